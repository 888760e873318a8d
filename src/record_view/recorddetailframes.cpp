/*
 * Registers the record-details window's frames for property, medical screening, events, cases and
 * incidents through RegisterRecordDetailFrames. The property kind is built here. It titles the
 * window with the record, booking and inmate, hosts a property frame over the booking data
 * module's current property row with its configuration lookups opened, runs the window modally,
 * then drops any unsaved edit and closes the lookups.
 */
#include "record_view/recorddetailframes.h"

#include "booking_data/dmKarrow.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/dataset.h"
#include "record_details/dmKRIncident.h"
#include "record_details/incidents/fmKRIncident.h"
#include "record_details/property/faPropertyRec.h"
#include "record_view/casedetailframes.h"
#include "record_view/eventdetails.h"
#include "record_view/fmDetails.h"
#include "record_view/medicalscreeningdetail.h"
#include "record_view/recordentrypoints.h"

void RegisterRecordDetailFrames() {
  RegisterPropertyDetailFrame();
  RegisterMedicalScreeningDetail();
  InstallEventDetailFrame();
  RegisterCaseDetailFrames();
  RegisterIncidentScreens();
}

void RegisterIncidentScreens() {
  InstallIncidentReportForm();
  // The incident-from-event request is passed field by field to KRIncident().
  RegisterViewIncidentFromEvent([](const TIncidentFromEvent &r) {
    KRIncident().ViewIncidentFromEvent(r.userName, r.bookNo, r.personNo, r.facilityId, r.accessLevel, r.eventKey,
                                       r.incidentNo);
  });
}

void RegisterPropertyDetailFrame() {
  RegisterDetailFrame(dfkProperty, [](TfrmDetails &window, bool) {
    TdtmKarrow &dm = *dtmKarrow;
    hv::db::DataSet &prop = dm.qryProperty;
    dm.xsPROPERTYNO = prop.fieldByName(QStringLiteral("PROPERTYNO")).asString();
    window.setWindowTitle(QStringLiteral("Property Record # [") + dm.xsPROPERTYNO + QStringLiteral("] / Inmate: [") +
                          dm.xsInmateFullName + QStringLiteral("] Book No # [") + dm.xsKRNO + QStringLiteral(" ]"));
    auto *frame = new TfraPropertyRec(&window);
    window.FCreatedFrame = frame;
    QList<hv::db::DataSet *> lookups;
    // Without dtmJAILCFG the list stays empty, and the frame opens with no lookups prepared.
    // Lookups that are already open are refreshed rather than reopened.
    if (dtmJAILCFG) lookups = {&dtmJAILCFG->tblCFGPROPL, &dtmJAILCFG->tblCFGPROPC, &dtmJAILCFG->qryPropertyLocations};
    for (hv::db::DataSet *l : lookups) {
      if (l->active())
        l->refresh();
      else
        l->open();
    }
    window.HostFrame(frame);
    frame->InitializePropGUI();
    const int result = window.exec();
    // An edit or insert still pending after the window closes is cancelled, so the shared property
    // dataset is not left mid-edit.
    if (prop.state() == hv::db::DataSetState::Edit || prop.state() == hv::db::DataSetState::Insert) prop.cancel();
    for (hv::db::DataSet *l : lookups) l->close();
    window.FCreatedFrame = nullptr;
    return result;
  });
}
