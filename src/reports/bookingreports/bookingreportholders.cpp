#include "reports/bookingreports/bookingreportholders.h"

#include "reports/bookingreports/eventreport.h"
#include "reports/bookingreports/genericlisting.h"

using hv::bookingreports::BuildGenericListing;
using hv::bookingreports::DefaultHeaderFields;
using hv::bookingreports::ListingBlock;

TdtmKRInmateDetailsEventReport *dtmKRInmateDetailsEventReport = nullptr;
TfrmJailForms *frmJailForms = nullptr;

TdtmKRInmateDetailsEventReport::TdtmKRInmateDetailsEventReport(QObject *owner)
    : QObject(owner), ppKarrow(QStringLiteral("ppKarrow")), ppEvent(QStringLiteral("ppEvent")),
      ppEvent1(QStringLiteral("ppEvent1")), rptEvent(QStringLiteral("rptEvent")) {
  hv::bookingreports::BuildEventReportLayout(*this);
}

TfrmJailForms::TfrmJailForms(QObject *owner)
    : QObject(owner), ppKarrow(QStringLiteral("ppKarrow")), rptClassScreen(QStringLiteral("rptClassScreen")),
      rptInmVisitorsList(QStringLiteral("rptInmVisitorsList")), rptPhysicalInfo(QStringLiteral("rptPhysicalInfo")),
      rptRecieveScreen(QStringLiteral("rptRecieveScreen")), rptIntRelInfo(QStringLiteral("rptIntRelInfo")), rptProtective(QStringLiteral("rptProtective")),
      rptAdministrative(QStringLiteral("rptAdministrative")) {
  BuildGenericListing(rptClassScreen, QStringLiteral("Classification Interview"), &ppKarrow, DefaultHeaderFields(), {});
  BuildGenericListing(rptInmVisitorsList, QStringLiteral("Inmate Visitation Form"), &ppKarrow, DefaultHeaderFields(), {});
  BuildGenericListing(rptPhysicalInfo, QStringLiteral("Physical Information"), &ppKarrow, {}, {});
  BuildGenericListing(rptRecieveScreen, QStringLiteral("Medical Receiving Screening"), &ppKarrow, DefaultHeaderFields(), {});
  BuildGenericListing(rptIntRelInfo, QStringLiteral("Intake/Release Information"), &ppKarrow, DefaultHeaderFields(), {});
  BuildGenericListing(rptProtective, QStringLiteral("Confinement Placement - Protective"), &ppKarrow, DefaultHeaderFields(), {});
  BuildGenericListing(rptAdministrative, QStringLiteral("Confinement Placement - Administrative"), &ppKarrow,
                      DefaultHeaderFields(), {});
}

TfrmJailForms::~TfrmJailForms() {
  if (frmJailForms == this) frmJailForms = nullptr;
}
