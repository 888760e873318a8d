/*
 * Defines the global event-report holder pointer, which stays null until a holder is made, and the
 * holder's constructor, which names its pipelines and report before laying out the report.
 */
#include "reports/bookingreports/bookingreportholders.h"

#include "reports/bookingreports/eventreport.h"

TdtmKRInmateDetailsEventReport *dtmKRInmateDetailsEventReport = nullptr;

TdtmKRInmateDetailsEventReport::TdtmKRInmateDetailsEventReport(QObject *owner)
    : QObject(owner), ppKarrow(QStringLiteral("ppKarrow")), ppEvent(QStringLiteral("ppEvent")),
      ppEvent1(QStringLiteral("ppEvent1")), rptEvent(QStringLiteral("rptEvent")) {
  hv::bookingreports::BuildEventReportLayout(*this);
}
