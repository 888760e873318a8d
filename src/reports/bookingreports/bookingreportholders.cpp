#include "reports/bookingreports/bookingreportholders.h"

#include "reports/bookingreports/eventreport.h"
#include "reports/bookingreports/genericlisting.h"

using hv::bookingreports::BuildGenericListing;
using hv::bookingreports::DefaultHeaderFields;
using hv::bookingreports::ListingBlock;

TdtmKRInmateDetailsMoveReports *dtmKRInmateDetailsMoveReports = nullptr;
TdtmKRInmateDetailsEventReport *dtmKRInmateDetailsEventReport = nullptr;
TdtmKRInmateDetailsVisitorsReport *dtmKRInmateDetailsVisitorsReport = nullptr;
TdtmKRInmateDetailsClassificationReport *dtmKRInmateDetailsClassificationReport = nullptr;
TdtmKRInmateDetailsCaseAdjustmentReport *dtmKRInmateDetailsCaseAdjustmentReport = nullptr;
TdtmKRInmateDetailsReleaseReport *dtmKRInmateDetailsReleaseReport = nullptr;
TfrmJailForms *frmJailForms = nullptr;

TdtmKRInmateDetailsMoveReports::TdtmKRInmateDetailsMoveReports(QObject *owner)
    : QObject(owner), ppKarrow(QStringLiteral("ppKarrow")), ppMove(QStringLiteral("ppMove")), rptMove(QStringLiteral("rptMove")) {
  BuildGenericListing(rptMove, QStringLiteral("Inmate Movements"), &ppKarrow, DefaultHeaderFields(),
                      {ListingBlock{QStringLiteral("Movements"), &ppMove, {}}});
}

TdtmKRInmateDetailsEventReport::TdtmKRInmateDetailsEventReport(QObject *owner)
    : QObject(owner), ppKarrow(QStringLiteral("ppKarrow")), ppEvent(QStringLiteral("ppEvent")),
      ppEvent1(QStringLiteral("ppEvent1")), rptEvent(QStringLiteral("rptEvent")) {
  hv::bookingreports::BuildEventReportLayout(*this);
}

TdtmKRInmateDetailsVisitorsReport::TdtmKRInmateDetailsVisitorsReport(QObject *owner)
    : QObject(owner), ppKarrow(QStringLiteral("ppKarrow")), ppVisit(QStringLiteral("ppVisit")),
      rptVisitors(QStringLiteral("rptVisitors")) {
  BuildGenericListing(rptVisitors, QStringLiteral("Inmate Visitor List"), &ppKarrow, DefaultHeaderFields(),
                      {ListingBlock{QStringLiteral("Visitors"), &ppVisit, {}}});
}

TdtmKRInmateDetailsClassificationReport::TdtmKRInmateDetailsClassificationReport(QObject *owner)
    : QObject(owner), ppKarrow(QStringLiteral("ppKarrow")), rptClassification(QStringLiteral("rptClassification")) {
  QStringList fields = DefaultHeaderFields();
  fields << QStringLiteral("CLASSCODE") << QStringLiteral("CLASSCODEDESC") << QStringLiteral("LASTRECLASSDATE")
         << QStringLiteral("ESCAPERISK") << QStringLiteral("HIGHPROF") << QStringLiteral("SUICIDEW")
         << QStringLiteral("ISOLATION") << QStringLiteral("VIOLENT") << QStringLiteral("SEXOFFENDER")
         << QStringLiteral("GENERALPOPULATION") << QStringLiteral("SPECIALSEGREGATION")
         << QStringLiteral("CLOSEOBSERVATION") << QStringLiteral("HIGHOBSERVATION") << QStringLiteral("LOWOBSERVATION")
         << QStringLiteral("TRUSTY") << QStringLiteral("JUVENILE") << QStringLiteral("ADULT");
  BuildGenericListing(rptClassification, QStringLiteral("Inmate Classification"), &ppKarrow, fields, {});
}

TdtmKRInmateDetailsCaseAdjustmentReport::TdtmKRInmateDetailsCaseAdjustmentReport(QObject *owner)
    : QObject(owner), ppKarrow(QStringLiteral("ppKarrow")), ppCases(QStringLiteral("ppCases")),
      ppSentAdjCaseList(QStringLiteral("ppSentAdjCaseList")), ppSentAdj(QStringLiteral("ppSentAdj")),
      rptCaseAdjustments(QStringLiteral("rptCaseAdjustments")) {
  const ListingBlock adjustments{QStringLiteral("Adjustment"), &ppSentAdj, {}};
  const ListingBlock caseList{QStringLiteral("Adjustments"), &ppSentAdjCaseList, {adjustments}};
  BuildGenericListing(rptCaseAdjustments, QStringLiteral("Case Adjustments"), &ppKarrow, DefaultHeaderFields(),
                      {ListingBlock{QStringLiteral("Case"), &ppCases, {caseList}}});
}

TdtmKRInmateDetailsReleaseReport::TdtmKRInmateDetailsReleaseReport(QObject *owner)
    : QObject(owner), ppInmateInfo(QStringLiteral("ppInmateInfo")), ppCases(QStringLiteral("ppCases")),
      ppCharges(QStringLiteral("ppCharges")), ppKRDispo(QStringLiteral("ppKRDispo")), rptRelease(QStringLiteral("rptRelease")) {
  QStringList fields = DefaultHeaderFields();
  fields << QStringLiteral("RELSUPNAME") << QStringLiteral("RELOFFNAME") << QStringLiteral("RELSTATUS")
         << QStringLiteral("RELCOMMENT");
  const ListingBlock charges{QStringLiteral("Charges"), &ppCharges, {}};
  const ListingBlock dispositions{QStringLiteral("Dispositions"), &ppKRDispo, {}};
  BuildGenericListing(rptRelease, QStringLiteral("Release Information"), &ppInmateInfo, fields,
                      {ListingBlock{QStringLiteral("Case"), &ppCases, {charges, dispositions}}});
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
