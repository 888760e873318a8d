// The event report printed from the event frame.
#include <QCoreApplication>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "record_details/events/eventsinternal.h"
#include "record_details/events/faEvents.h"
#include "reports/bookingreports/bookingreportholders.h"
#include "reports/bookingreports/bookingsql.h"
#include "reports/bookingreports/eventreport.h"
#include "reports/dmSignatures.h"
#include "reports/fmSignatureReporting.h"
#include "reports/labels/bookingheaderquery.h"

using namespace events_detail;

// Keeps the step that makes the signature report as a function-local static, built on first use.
// It is returned by reference, so assigning to it changes the step for every later print.
TfraEvents::TSignatureStep &TfraEvents::SignatureStep() {
  static TSignatureStep step = [](const QString &caption, const QString &reportKey, hv::report::Report *report) {
    CreateRBSignatureReport(caption, reportKey, report);
  };
  return step;
}

// Prints the inmate's events report. `finish` frees the report holder, closes the three scratch
// queries and restores the cursor, and it runs on both the normal and the error path.
void TfraEvents::actPrintEventExecute() {
  TdtmKarrow &dm = *dtmKarrow;
  auto finish = [&dm] {
    delete dtmKRInmateDetailsEventReport;
    dtmKRInmateDetailsEventReport = nullptr;
    dm.qryGeneric.close();
    dm.qryGeneric2.close();
    dm.qryGeneric3.close();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
  };
  try {
    // The report reads the events as stored: the officer's open edit is
    // stored first, as Save So Far stores it. A refused save ends here with
    // its one message: nothing prints, no audit row.
    SaveEventAndPerson(QStringLiteral("Save So Far"));
    hv::ui::setScreenCursor(Qt::WaitCursor);
    // The report holder is created lazily with the application as its parent, and deleted again in
    // `finish`.
    if (!dtmKRInmateDetailsEventReport)
      dtmKRInmateDetailsEventReport = new TdtmKRInmateDetailsEventReport(QCoreApplication::instance());
    TdtmKRInmateDetailsEventReport &h = *dtmKRInmateDetailsEventReport;
    // A booking shown from the history data source is treated as released, and its header and
    // events are read from KRHISTO instead of KARROW.
    const bool released = dm.xsJailDataSourceInUse == &dm.dtsJailHistory;
    const QString table = released ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW");
    const QString bookNo = BookingText("BOOKNO");
    OpenBookingHeader(dm.qryGeneric, table, dm.xsFacilityID, bookNo);
    // No booking header found: nothing prints, and no message is shown.
    if (!dm.qryGeneric.isEmpty()) {
      OpenScratchQuery(dm.qryGeneric2, hv::bookingreports::EventsSql(table), {{QStringLiteral("BOOKNO"), bookNo}});
      if (dm.qryGeneric2.isEmpty()) {
        // The cursor is restored before the message box, so the message is not shown under the
        // wait cursor.
        hv::ui::setScreenCursor(Qt::ArrowCursor);
        hv::ui::informationBox(QStringLiteral("No events were found for this inmate."));
      } else {
        hv::bookingreports::PointEventReportAt(h, dm.qryGeneric, dm.qryGeneric2);
        const QString ecsoId = BookingText("ECSOID");
        hv::ui::setScreenCursor(Qt::ArrowCursor);
        // The first step reports whether printing went ahead. Taking the signature path counts as
        // printed. The second step writes the print audit row.
        PrintThenAudit(
            [&] {
              // A released booking always prints directly.
              if (!released && dm.xsJailDataSourceInUse == &dm.dtsKarrow && SignatureStepApplies(QStringLiteral("5"))) {
                Signatures().setAttachedToFKey(bookNo);
                SignatureStep()(QStringLiteral("Jail Signature Reports"), QStringLiteral("5"), &h.rptEvent);
                return true;
              }
              return h.rptEvent.print(this);
            },
            [&] {
              dm.WriteKarrowTransLog(bookNo, ecsoId, QString(), QStringLiteral("Inmate Reports, Incidents"),
                                     QStringLiteral("KRINCIDE"), etPrint);
            });
      }
    }
  } catch (const std::exception &e) {
    // Cleans up before the error box, so the wait cursor and the open queries do not remain while
    // the message is shown.
    finish();
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfraEvents.actPrintEventExecute"));
    return;
  }
  finish();
}
