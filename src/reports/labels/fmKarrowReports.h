#pragma once
// The booking reports' container: never shown, it holds the booking
// layouts and their pipelines over the booking data module. Created on
// first use into frmKarrowReports and kept for the run. The record view
// prints the card-count card and the property tag; the listings, counts,
// histories, sentencing and DOC layouts are printed by callers that fill
// the booking module's scratch query with the rows to list (the statements
// of karrowreportsql.h do, for a facility), and by the record-view tool.
#include <QObject>
#include <QStringList>

#include "platform/report/datasetpipeline.h"
#include "platform/report/items.h"
#include "platform/report/report.h"
#include "reports/dmSignatures.h"

// The range a listing was chosen for (the booking main window's dates and
// times as texts); empty when none was chosen.
struct TKarrowReportRange {
  QString StartDate, EndDate, StartTime, EndTime;
};

class TfrmKarrowReports : public QObject {
  Q_OBJECT
 public:
  explicit TfrmKarrowReports(QObject *owner = nullptr);
  ~TfrmKarrowReports() override;

  // Whether the warrant listing shows its date and time range.
  bool xbUseInputDateRange = false;
  // The from/to date and time texts of the range layouts.
  TKarrowReportRange xRange;

  // The booking row (the current booking table unless a caller points it
  // elsewhere) and the booking's cases.
  hv::report::DataSetPipeline ppKarrow{QStringLiteral("ppKarrow")};
  hv::report::DataSetPipeline ppCases{QStringLiteral("ppCases")};
  // The rows a listing prints (the booking module's scratch query), the
  // released bookings, and the other data of the layouts.
  hv::report::DataSetPipeline ppKarrow2{QStringLiteral("ppKarrow2")};
  hv::report::DataSetPipeline ppKarrowFA{QStringLiteral("ppKarrowFA")};
  hv::report::DataSetPipeline ppCasesFA{QStringLiteral("ppCasesFA")};
  hv::report::DataSetPipeline ppChargesFA{QStringLiteral("ppChargesFA")};
  hv::report::DataSetPipeline ppCharges{QStringLiteral("ppCharges")};
  hv::report::DataSetPipeline ppKeepFrom{QStringLiteral("ppKeepFrom")};
  hv::report::DataSetPipeline dbpJailHistory{QStringLiteral("dbpJailHistory")};
  hv::report::DataSetPipeline ppHeadCount{QStringLiteral("ppHeadCount")};
  hv::report::DataSetPipeline ppInmateTracking{QStringLiteral("ppInmateTracking")};
  hv::report::DataSetPipeline dbpCOMATS{QStringLiteral("dbpCOMATS")};
  hv::report::DataSetPipeline dbpCOMTRN{QStringLiteral("dbpCOMTRN")};
  hv::report::DataSetPipeline ppSentAdjCaseList{QStringLiteral("ppSentAdjCaseList")};
  hv::report::DataSetPipeline ppSentAdj{QStringLiteral("ppSentAdj")};
  hv::report::DataSetPipeline ppDOC{QStringLiteral("ppDOC")};
  hv::report::DataSetPipeline ppCHECKINOUT{QStringLiteral("ppCHECKINOUT")};
  hv::report::DataSetPipeline ppqryGeneric{QStringLiteral("ppqryGeneric")};
  // The inmate's signature (the transaction history prints it).
  TSignatureDataSet dsInmateSig;

  hv::report::Report rptCardCount{QStringLiteral("rptCardCount")};
  hv::report::Report rptPropertyTag{QStringLiteral("rptPropertyTag")};
  // Inmate listings.
  hv::report::Report rptInmName{QStringLiteral("rptInmName")}, rptInmCell{QStringLiteral("rptInmCell")},
      rptInmCellPicture{QStringLiteral("rptInmCellPicture")}, rptInmFacility{QStringLiteral("rptInmFacility")},
      rptInmFacilityRel{QStringLiteral("rptInmFacilityRel")}, rptInmDorm{QStringLiteral("rptInmDorm")},
      rptInmDormNoCell{QStringLiteral("rptInmDormNoCell")}, rptInmRoster{QStringLiteral("rptInmRoster")},
      rptWorkers{QStringLiteral("rptWorkers")}, rptOnHoldInmates{QStringLiteral("rptOnHoldInmates")},
      rptKeepFromRpt{QStringLiteral("rptKeepFromRpt")}, rptFirstAppearanceMain{QStringLiteral("rptFirstAppearanceMain")},
      rptWarrant{QStringLiteral("rptWarrant")};
  // Counts, booking dates and histories.
  hv::report::Report rptHeadCount{QStringLiteral("rptHeadCount")},
      rptHeadCountDiscrep{QStringLiteral("rptHeadCountDiscrep")}, rptInmateCount{QStringLiteral("rptInmateCount")},
      rptInmateCountAsofDate{QStringLiteral("rptInmateCountAsofDate")},
      rptBookDateShort{QStringLiteral("rptBookDateShort")}, rptBookDateRelShort{QStringLiteral("rptBookDateRelShort")},
      rptBookDateRelLong{QStringLiteral("rptBookDateRelLong")},
      rptInmXXTransHistory{QStringLiteral("rptInmXXTransHistory")},
      rptLocationHistory{QStringLiteral("rptLocationHistory")},
      rptInmCheckInOutLog{QStringLiteral("rptInmCheckInOutLog")};
  // Sentencing, case adjustments and DOC.
  hv::report::Report rptSentDOC{QStringLiteral("rptSentDOC")}, rptSentDOC1{QStringLiteral("rptSentDOC1")},
      rptSentDOCAll{QStringLiteral("rptSentDOCAll")}, rptInmCaseAdj{QStringLiteral("rptInmCaseAdj")},
      rptInmCaseAdj_old{QStringLiteral("rptInmCaseAdj_old")}, rptDOC{QStringLiteral("rptDOC")},
      rptDOCSvc{QStringLiteral("rptDOCSvc")};

  // Every layout of the container, and one by its name (nullptr when none).
  QList<hv::report::Report *> layouts();
  hv::report::Report *layout(const QString &name);

  // Fills the booking module's scratch queries with a layout's rows for a
  // facility (and, for the one-booking layouts, a booking) by the
  // statements of karrowreportsql.h and points the layout's pipelines at
  // them. Returns the layout; raises for a name the container does not hold.
  hv::report::Report &OpenLayoutData(const QString &layout, const QString &facility, const QString &bookNo = {});
  // Closes the scratch queries OpenLayoutData opened.
  void CloseLayoutData();

  // The agency's name, read once per container.
  QString AgencyName();

  // A rule of the container ("TfrmKarrowReports." + name) in the rules' guard.
  hv::report::TextHandler rule(const QString &name, hv::report::TextHandler body) const;

 private:
  void FormCreate();
  void buildCardCount();
  void buildPropertyTag();
  void buildListings();
  void buildCounts();
  void buildSentencing();
  void ruleError(const QString &rule, const QString &message);

  QString FAgencyName;
  bool FAgencyNameRead = false;
};

extern TfrmKarrowReports *frmKarrowReports;
