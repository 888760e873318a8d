#pragma once
// The suicide screening test: the template chooser and the questionnaire
// window that puts a template's Yes/No questions to the inmate one at a
// time. A run is one KRSUISUM row (start and end time, completing
// officer) with one KRSURRES row per question asked; each answer row
// carries its run's key (SUISUM_FKEY), so that runs started within the
// same minute keep their own answers, beside the run's booking, date and
// start time that the suite's other programs link them by.
#include <QDateTime>
#include <QPointer>
#include <QStringList>

#include "booking_data/viewonlyholds.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/forms/themeforms.h"
#include "platform/db/connection.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace hv::ui {
class DataGrid;
class DBLookupCombo;
class DBMemo;
}  // namespace hv::ui

// The run in use, shared with the results window: its start date, start
// time (as the time format shows it, on the suite's base day), end time,
// its key and its template.
extern QDate SuicideTestDate;
extern QDateTime SuicideTestStart;
extern QDateTime SuicideTestEnd;
extern QString SuicideTestRunKey;
extern int SuicideTestTemplateId;

class TfrmCFGSuicTestOptions : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmCFGSuicTestOptions(bool newTest, QWidget *parent = nullptr);
  ~TfrmCFGSuicTestOptions() override;

  hv::ui::DBLookupCombo *cbTemplate = nullptr;
  QPushButton *bbOK = nullptr, *bbCancel = nullptr;

 private:
  void Button1Click();
  bool newTest_;
};

class TfrmSuiQuestions : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmSuiQuestions(QWidget *parent = nullptr);
  ~TfrmSuiQuestions() override;

  QString FBookNo, FMNINo;
  int FTestID = 0;
  bool FNewSuicidalTest = false;
  int iCurrentQuestion = 0;

  QLabel *lblQuestion = nullptr, *lblQuestionNumber = nullptr, *lblOf = nullptr;
  QButtonGroup *rgAnswer = nullptr;
  QRadioButton *rbYes = nullptr, *rbNo = nullptr;
  hv::ui::DBMemo *dbmmoComments = nullptr;
  QPushButton *bbPrevious = nullptr, *bbNext = nullptr, *bbStart = nullptr, *bbViewResults = nullptr,
              *bbFinish = nullptr, *bbExit = nullptr, *pbNarrSpell = nullptr;
  hv::ui::DataGrid *dbgrdHistory = nullptr;

  void SetUp();
  // Scores the run's current answer against its question (no post);
  // false when there is none to score.
  bool ScoreAnswer();
  // Finishes the run under way (its last answer posted, its end stamped,
  // the audit row `auditNote` when given, all in one transaction).
  bool FinishSuicidalTest(const QString &auditNote = QString());
  // A run started in this window is under way.
  bool Running() const { return !runKey_.isEmpty(); }
  QString RunKey() const { return runKey_; }

  void bbStartClick();
  void bbNextClick();
  void bbPreviousClick();
  void bbFinishClick();
  void bbViewResultsClick();

 protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

 private:
  bool LeaveWindow();
  // Stamps the run `key` finished now by the signed-in officer, unless it
  // is finished already (answers the rows changed), and makes it the
  // history's current row when `reload`.
  int StampRunFinished(const QString &key, bool reload = true);
  // An older unfinished run is the history's current row of a window that
  // may run tests, with no run of its own under way.
  bool OlderRunOpen() const;
  // Leaving with that older run current: under its lock, a run still
  // unfinished asks, and Yes stamps it finished now with its audit row,
  // in one transaction. A run another workstation holds (it is being
  // given there) is told and left as stored, without the question; so is
  // one finished or deleted meanwhile, silently. True: the window may
  // close.
  bool LeaveOlderRun();
  // The run under way is over in this window (finished here or
  // elsewhere): its lock let go, the history on it, the window back to
  // its start state.
  void EndRun(const QString &key);
  void ReleaseRunLock();
  void ShowQuestion();
  void ShowAnswer();
  void AnswerClicked(int id);
  void SetRunning(bool on);
  void LocateOrAddAnswer();
  // Goes `step` questions on (1) or back (-1): the answer shown (scored
  // first when `score`), the answer row of the question reached (added
  // when it has none) and the audit row `note` are stored in one
  // transaction. When that fails nothing has moved and the error passes
  // on: the question stays with the officer's answer and comments.
  void MoveQuestion(int step, bool score, const QString &note);
  bool SameRunAnswer() const;
  void Audit(const QString &key1, const QString &key2, const QString &key3, const QString &note, const QString &table,
             int event);
  QString runKey_;
  // The record lock of the run under way, held from Start until it is
  // finished: other workstations see the run as being given here.
  QStringList runLock_;
  QPointer<hv::db::Connection> runLockOn_;
  bool closing_ = false;
  bool shown_ = false;
  // The test follows the booking in view: none is started or answered
  // here once the booking is found released or deleted elsewhere.
  TViewOnlyHolds following_{this};
};

// Shows the template chooser; `newTest`: a new test may be started.
int ShowSuicideTestOptions(bool newTest);
// Shows the questionnaire for the booking in use (xsKRNO, xsKRMNINO):
// template 0 and no new test browses earlier runs. 3 after an error it
// reported.
int ViewSuicidalQuestions(int testId, bool newTest);

// The record view's "Suicide Test" command: new test from a template, or
// the earlier runs.
void RunSuicideTestCommand(bool mayStartNew);
