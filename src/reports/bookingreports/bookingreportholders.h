#pragma once
// The report holders of the record view's Reports menu (the printed forms
// are the forms holder's, reports/jailforms/fmKarrowForms.h). Each exposes its report and the pipelines the record view points at its
// scratch queries (the header pipeline and the detail pipelines with their
// master-detail links). The inmate-details modules (movements, visitors,
// classification, case adjustments, release sheet) print their own layouts
// (inmatedetailslayouts.cpp).
#include <QObject>

#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"
#include "reports/inmatedetails/inmatedetailsmodule.h"

class TdtmKRInmateDetailsMoveReports : public TInmateDetailsReportModule {
  Q_OBJECT
 public:
  explicit TdtmKRInmateDetailsMoveReports(QObject *owner = nullptr);
  hv::report::DataSetPipeline ppKarrow, ppMove;
  hv::report::Report rptMove;
};

class TdtmKRInmateDetailsEventReport : public QObject {
  Q_OBJECT
 public:
  explicit TdtmKRInmateDetailsEventReport(QObject *owner = nullptr);
  hv::report::DataSetPipeline ppKarrow, ppEvent, ppEvent1;
  hv::report::Report rptEvent;
};

class TdtmKRInmateDetailsVisitorsReport : public TInmateDetailsReportModule {
  Q_OBJECT
 public:
  explicit TdtmKRInmateDetailsVisitorsReport(QObject *owner = nullptr);
  hv::report::DataSetPipeline ppKarrow, ppVisit;
  hv::report::Report rptVisitors;
};

class TdtmKRInmateDetailsClassificationReport : public TInmateDetailsReportModule {
  Q_OBJECT
 public:
  explicit TdtmKRInmateDetailsClassificationReport(QObject *owner = nullptr);
  hv::report::DataSetPipeline ppKarrow;
  // The booking's keep-from rows (the booking module's keep-from data),
  // linked to the booking row by its MNI number.
  hv::report::DataSetPipeline ppKeepFrom;
  hv::report::Report rptClassification;
};

class TdtmKRInmateDetailsCaseAdjustmentReport : public TInmateDetailsReportModule {
  Q_OBJECT
 public:
  explicit TdtmKRInmateDetailsCaseAdjustmentReport(QObject *owner = nullptr);
  hv::report::DataSetPipeline ppKarrow, ppCases, ppSentAdjCaseList, ppSentAdj;
  hv::report::Report rptCaseAdjustments;
};

class TdtmKRInmateDetailsReleaseReport : public TInmateDetailsReportModule {
  Q_OBJECT
 public:
  explicit TdtmKRInmateDetailsReleaseReport(QObject *owner = nullptr);
  hv::report::DataSetPipeline ppInmateInfo, ppCases, ppCharges, ppKRDispo;
  hv::report::Report rptRelease;
};

extern TdtmKRInmateDetailsMoveReports *dtmKRInmateDetailsMoveReports;
extern TdtmKRInmateDetailsEventReport *dtmKRInmateDetailsEventReport;
extern TdtmKRInmateDetailsVisitorsReport *dtmKRInmateDetailsVisitorsReport;
extern TdtmKRInmateDetailsClassificationReport *dtmKRInmateDetailsClassificationReport;
extern TdtmKRInmateDetailsCaseAdjustmentReport *dtmKRInmateDetailsCaseAdjustmentReport;
extern TdtmKRInmateDetailsReleaseReport *dtmKRInmateDetailsReleaseReport;
