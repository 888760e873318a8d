#pragma once
// The booking reports' container: never shown, it holds the booking
// layouts and their pipelines over the booking data module. Created on
// first use into frmKarrowReports and kept for the run. The layouts
// printed here are the card-count card and the property tag.
#include <QObject>

#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"

class TfrmKarrowReports : public QObject {
  Q_OBJECT
 public:
  explicit TfrmKarrowReports(QObject *owner = nullptr);
  ~TfrmKarrowReports() override;

  // Whether the warrant listing shows its date and time range.
  bool xbUseInputDateRange = false;

  // The booking row (the current booking table unless a caller points it
  // elsewhere) and the booking's cases.
  hv::report::DataSetPipeline ppKarrow{QStringLiteral("ppKarrow")};
  hv::report::DataSetPipeline ppCases{QStringLiteral("ppCases")};

  hv::report::Report rptCardCount{QStringLiteral("rptCardCount")};
  hv::report::Report rptPropertyTag{QStringLiteral("rptPropertyTag")};

  // The agency's name, read once per container.
  QString AgencyName();

 private:
  void FormCreate();
  void buildCardCount();
  void buildPropertyTag();
  void ruleError(const QString &rule, const QString &message);

  QString FAgencyName;
  bool FAgencyNameRead = false;
};

extern TfrmKarrowReports *frmKarrowReports;
