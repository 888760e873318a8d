#pragma once
// The results of one finished suicide test run (the run in use of the
// questionnaire: SuicideTestRunKey with its date and start time): its
// answers, the high-risk count or the points score with the range of the
// run's own template, and the printed results (rptSuiResults).
#include <QPointer>

#include "foundation/db/nvdatasets.h"
#include "foundation/forms/themeforms.h"
#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace hv::ui {
class DataGrid;
class DBCheckBox;
class DBEdit;
}  // namespace hv::ui

class TfrmSuicideResults : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmSuicideResults(QWidget *parent = nullptr);
  ~TfrmSuicideResults() override;

  QLabel *lblTestType = nullptr, *lblNumberOfQuestions = nullptr, *lblTriggerAnswered = nullptr,
         *lblHighRiskTotal = nullptr, *lblLow = nullptr, *lblHigh = nullptr, *lblTestResults = nullptr;
  QGroupBox *gbHighRisk = nullptr, *gbPoints = nullptr;
  hv::ui::DataGrid *dbgrdSuicideQuestionResults = nullptr;
  QPushButton *bbPrint = nullptr, *bbClose = nullptr;

  // The run's answers (by its key; a run written without one by its
  // booking, date and start time).
  TNvMSQuery qryRunAnswers;
  hv::report::DataSetPipeline ppAnswers, ppRun;
  hv::report::Report rptSuiResults;

  bool HighRiskRun() const { return highRisk_; }
  int Score() const { return score_; }
  int LowRange() const { return low_; }
  int HighRange() const { return high_; }
  QString CustomText() const { return customText_; }

  void Print();

 protected:
  void closeEvent(QCloseEvent *e) override;

 private:
  void FormCreate();
  void build();
  QString SummaryScoreText() const;
  bool highRisk_ = false;
  int score_ = 0, low_ = 0, high_ = 0, triggers_ = 0, highRiskCount_ = 0;
  QString customText_;
};

extern QPointer<TfrmSuicideResults> frmSuicideResults;

// Shows the results of the run in use modally.
int ShowSuicideResults();
