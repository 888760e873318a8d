/*
 * Shows an event record in the details window; InstallEventDetailFrame registers it for dfkEvent.
 * viewEvent reads the current event from dtmKarrow's qryEvent, opens its disciplinary, person and
 * ticket queries, titles the window and hosts a TfraEvents frame, then runs the window modally.
 * After the window closes, it cancels any unsaved edit or insert on the event and its persons,
 * closes the queries it opened and returns the window's result.
 */
#include "record_view/eventdetails.h"

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/ui/modalresult.h"
#include "record_details/dmKRIncident.h"
#include "record_details/events/eventwindows.h"
#include "record_details/events/faEvents.h"
#include "record_view/fmDetails.h"

namespace {

QString text(hv::db::DataSet &ds, const char *field) { return ds.fieldByName(QLatin1String(field)).asString(); }

int viewEvent(TfrmDetails &window, bool addMode) {
  TdtmKarrow &dm = *dtmKarrow;
  if (dtmJAILCFG) {
    hv::db::DataSet &locations = dtmJAILCFG->tblCFGMOVE;
    locations.close();
    // The Where macro is emptied before reopening, so the locations table comes back without a
    // filter left by earlier use.
    locations.macroByName(QStringLiteral("Where")).value.clear();
    locations.open();
  }
  dm.xsKREVNNO = text(dm.qryEvent, "EVENTNO");
  SetParamsAndOpen(&dm.qryKRDispln, QStringLiteral("BookNo;EventNo"), QVariantList{dm.xsKRNO, dm.xsKREVNNO});
  // A copy made for another person shows the persons of its source event.
  const QString source = text(dm.qryEvent, "LINK_TO_KREVNPER").trimmed();
  // A LINK_TO_KREVNPER of only spaces trims to empty, so the event's own UNIQUEKEY is used.
  dm.xsEVNT_UNIQUEKEY = source.isEmpty() ? text(dm.qryEvent, "UNIQUEKEY") : source;
  SetParamsAndOpen(&dm.qryEvnPer, QStringLiteral("EVNT_UNIQUEKEY"), dm.xsEVNT_UNIQUEKEY);
  SetParamsAndOpen(&dm.qryKRTickets, QStringLiteral("BookNo;EventNo"), QVariantList{dm.xsKRNO, dm.xsKREVNNO});
  window.setWindowTitle(QStringLiteral("Event Record # [") + dm.xsKREVNNO + QStringLiteral("] / Inmate: [") +
                        dm.xsInmateFullName + QStringLiteral("] Book No # [") + dm.xsKRNO + QStringLiteral(" ]"));
  auto *frame = new TfraEvents(&window);
  window.HostFrame(frame);
  // The frame's close request ends exec() with its code, which viewEvent returns.
  QObject::connect(frame, &TfraEvents::closeRequested, &window, [&window](int r) { window.done(r); });
  frame->RefreshTicketsCaption();
  frame->InitializeEventRecordSecurity();
  // A new event opens ready for its details.
  if (addMode && frame->FullRights()) frame->SetEventEdit();
  const int result = window.exec();
  for (hv::db::DataSet *ds : {static_cast<hv::db::DataSet *>(&dm.qryEvent), static_cast<hv::db::DataSet *>(&dm.qryEvnPer)})
    if (ds->active() && (ds->state() == hv::db::DataSetState::Edit || ds->state() == hv::db::DataSetState::Insert))
      ds->cancel();
  dm.qryEvnPer.close();
  dm.qryKRDispln.close();
  dm.qryKRTickets.close();
  // This goes through the raw pointer, so the cleanup never creates the incident module.
  if (dtmKRIncident) {
    dtmKRIncident->tblIncide.close();
    dtmKRIncident->qryIncPer.close();
    dtmKRIncident->qryIncNar.close();
  }
  return result;
}

}  // namespace

void InstallEventDetailFrame() {
  RegisterDetailFrame(dfkEvent, &viewEvent);
  InstallEventListWindows();
}
