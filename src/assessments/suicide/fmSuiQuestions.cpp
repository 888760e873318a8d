#include "assessments/suicide/fmSuiQuestions.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <memory>
#include <utility>

#include "assessments/common/assessmentcommon.h"
#include "assessments/suicide/fmSuicideResults.h"
#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/translog.h"
#include "foundation/dialogs/choicedialogs.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/heldedit.h"
#include "platform/db/sqldialect.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "reports/inmatedetails/inmatedetails.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace hv::ui;

QDate SuicideTestDate;
QDateTime SuicideTestStart;
QDateTime SuicideTestEnd;
QString SuicideTestRunKey;
int SuicideTestTemplateId = 0;

namespace {
const QString kClass = QStringLiteral("TfrmSuiQuestions.");

TdtmKarrow &dm() { return *dtmKarrow; }
DataSet &questions() { return dtmJAILCFG->tblCFGCTQ; }
DataSet &selectedTest() { return dtmJAILCFG->qrySelectedSuicideTest; }
DataSet &answers() { return dm().qryAnswer; }
DataSet &history() { return dm().qrySuiSummary; }

bool flag(const DataSet &ds, const char *field) {
  const hv::db::Field *f = ds.active() && !ds.isEmpty() ? ds.findField(QLatin1String(field)) : nullptr;
  return f && !f->isNull() && f->asBoolean();
}
QString text(const DataSet &ds, const char *field) {
  const hv::db::Field *f = ds.active() && !ds.isEmpty() ? ds.findField(QLatin1String(field)) : nullptr;
  return f ? f->asString() : QString();
}

const QString kRunTable = QStringLiteral("KRSUISUM");
// The audit row of a run stamped finished, by Finish or by a confirmed
// Exit (the run under way, or an older one left unfinished).
const QString kFinishNote = QStringLiteral("Finish (Suicide Test)");
const QString kRunHeldElsewhere =
    QStringLiteral("This test is being given on another workstation. It is left as it is there.\r\n\r\n");
const QString kRunFinishedElsewhere =
    QStringLiteral("This test has been finished meanwhile by another user. Nothing was saved.");
const QString kRunDeletedElsewhere =
    QStringLiteral("This test no longer exists: another user has deleted it. Nothing was saved.");

// The run as stored, read inside the writing transaction with update
// locks (SQL Server: held to its end; the embedded suite holds the file's
// write lock from the transaction's start): empty while it is unfinished,
// otherwise why it can no longer be finished here.
QString RunNoLongerOpen(hv::db::Connection &db, const QString &key) {
  const auto rs = db.select(QStringLiteral("SELECT SURVEYTIMEEND FROM KRSUISUM WITH (UPDLOCK, HOLDLOCK) WHERE UNIQUEKEY = "
                                           ":UNIQUEKEY"),
                            {{QStringLiteral("UNIQUEKEY"), key}});
  if (rs.rows.empty()) return kRunDeletedElsewhere;
  if (!rs.rows.front().value(0).isNull()) return kRunFinishedElsewhere;
  return {};
}

// The time of day as the time format shows it (no seconds), on the
// suite's base day.
QDateTime shownTime(const QTime &t) {
  return QDateTime(hv::db::timeOnlyDate(), QTime(t.hour(), t.minute()));
}
}  // namespace

// ---- Template chooser ------------------------------------------------------------------

TfrmCFGSuicTestOptions::TfrmCFGSuicTestOptions(bool newTest, QWidget *parent) : TOrnThemeForm(parent), newTest_(newTest) {
  setObjectName(QStringLiteral("frmCFGSuicTestOptions"));
  setWindowTitle(QStringLiteral("Show Suicide Test"));
  auto *v = new QVBoxLayout(this);
  v->addWidget(new QLabel(QStringLiteral("Select a Suicide Questionnaire:"), this));
  cbTemplate = new DBLookupCombo(this);
  cbTemplate->setObjectName(QStringLiteral("cbTemplate"));
  if (dtmJAILCFG) {
    if (!dtmJAILCFG->tblCFGSUICTEST.active()) dtmJAILCFG->tblCFGSUICTEST.open();
    cbTemplate->setLookupTable(&dtmJAILCFG->tblCFGSUICTEST);
  }
  cbTemplate->setLookupField(QStringLiteral("SUIC_ID"));
  cbTemplate->setSelected({DataColumn(QStringLiteral("SUIC_TEST_DESC"), 40, QStringLiteral("Test")),
                           DataColumn(QStringLiteral("ACTIVE"), 6, QStringLiteral("Active"))});
  v->addWidget(cbTemplate);
  v->addLayout(okCancelButtons(bbOK, bbCancel, [this] { Button1Click(); }, [this] { setModalResult(mrCancel); }));
  resize(420, 110);
}

TfrmCFGSuicTestOptions::~TfrmCFGSuicTestOptions() {
  if (dtmJAILCFG) questions().close();
}

void TfrmCFGSuicTestOptions::Button1Click() {
  try {
    if (cbTemplate->lookupValue().isNull() || cbTemplate->currentText().isEmpty()) {
      warningBox(QStringLiteral("You must select a Questionaire to view."));
      return;
    }
    ViewSuicidalQuestions(cbTemplate->lookupValue().toInt(), newTest_);
    setModalResult(mrOk);
  } catch (const std::exception &e) {
    warningBox(exceptionText(e) + QStringLiteral(" / procedure: TfrmCFGSuicTestOptions.Button1Click"));
  }
}

int ShowSuicideTestOptions(bool newTest) {
  auto form = std::make_unique<TfrmCFGSuicTestOptions>(newTest);
  return form->exec();
}

// ---- Questionnaire ---------------------------------------------------------------------

TfrmSuiQuestions::TfrmSuiQuestions(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmSuiQuestions"));
  setWindowTitle(QStringLiteral("Suicide Test"));
  auto *v = new QVBoxLayout(this);
  auto *questionBox = new QGroupBox(QStringLiteral("Question"), this);
  auto *q = new QGridLayout(questionBox);
  lblQuestion = new QLabel(questionBox);
  lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
  lblQuestion->setWordWrap(true);
  QFont big = lblQuestion->font();
  big.setPointSizeF(big.pointSizeF() + 3);
  big.setBold(true);
  lblQuestion->setFont(big);
  lblQuestion->setMinimumHeight(60);
  q->addWidget(lblQuestion, 0, 0, 1, 6);
  auto *answerBox = new QGroupBox(QStringLiteral("Answer"), questionBox);
  auto *a = new QHBoxLayout(answerBox);
  rgAnswer = new QButtonGroup(this);
  rbYes = new QRadioButton(QStringLiteral("Yes"), answerBox);
  rbYes->setObjectName(QStringLiteral("rbYes"));
  rbNo = new QRadioButton(QStringLiteral("No"), answerBox);
  rbNo->setObjectName(QStringLiteral("rbNo"));
  rgAnswer->addButton(rbYes, 1);
  rgAnswer->addButton(rbNo, 0);
  a->addWidget(rbYes);
  a->addWidget(rbNo);
  a->addStretch(1);
  q->addWidget(answerBox, 1, 0, 1, 3);
  connect(rgAnswer, &QButtonGroup::idClicked, this, [this](int id) { AnswerClicked(id); });
  auto *numbers = new QHBoxLayout;
  numbers->addWidget(new QLabel(QStringLiteral("Question Number"), questionBox));
  lblQuestionNumber = new QLabel(QStringLiteral("1"), questionBox);
  lblQuestionNumber->setObjectName(QStringLiteral("lblQuestionNumber"));
  numbers->addWidget(lblQuestionNumber);
  numbers->addWidget(new QLabel(QStringLiteral("of"), questionBox));
  lblOf = new QLabel(QStringLiteral("?"), questionBox);
  lblOf->setObjectName(QStringLiteral("lblOf"));
  numbers->addWidget(lblOf);
  numbers->addStretch(1);
  q->addLayout(numbers, 1, 3, 1, 3);
  q->addWidget(new QLabel(QStringLiteral("Comments"), questionBox), 2, 0);
  dbmmoComments = new DBMemo(questionBox);
  dbmmoComments->setObjectName(QStringLiteral("dbmmoComments"));
  dbmmoComments->setClearSelectionOnChange(true);
  dbmmoComments->setMaximumHeight(80);
  q->addWidget(dbmmoComments, 3, 0, 1, 6);
  auto *nav = new QHBoxLayout;
  auto button = [&](const char *caption, const char *name) {
    auto *b = new QPushButton(QLatin1String(caption), this);
    b->setObjectName(QLatin1String(name));
    nav->addWidget(b);
    return b;
  };
  bbPrevious = button("&Previous", "bbPrevious");
  bbNext = button("&Next", "bbNext");
  pbNarrSpell = button("Spell Chec&k", "pbNarrSpell");
  nav->addStretch(1);
  bbStart = button("&Start", "bbStart");
  bbViewResults = button("&View Results", "bbViewResults");
  bbFinish = button("&Finish", "bbFinish");
  bbExit = button("E&xit", "bbExit");
  q->addLayout(nav, 4, 0, 1, 6);
  v->addWidget(questionBox);
  auto *historyBox = new QGroupBox(QStringLiteral("Test History"), this);
  auto *h = new QVBoxLayout(historyBox);
  dbgrdHistory = new DataGrid(historyBox);
  dbgrdHistory->setObjectName(QStringLiteral("dbgrdHistory"));
  h->addWidget(dbgrdHistory);
  v->addWidget(historyBox, 1);
  setCancelButton(bbExit);
  connect(bbStart, &QPushButton::clicked, this, [this] { bbStartClick(); });
  connect(bbNext, &QPushButton::clicked, this, [this] { bbNextClick(); });
  connect(bbPrevious, &QPushButton::clicked, this, [this] { bbPreviousClick(); });
  connect(bbFinish, &QPushButton::clicked, this, [this] { bbFinishClick(); });
  connect(bbViewResults, &QPushButton::clicked, this, [this] { bbViewResultsClick(); });
  connect(bbExit, &QPushButton::clicked, this, [this] { close(); });
  connect(pbNarrSpell, &QPushButton::clicked, this, [this] {
    try {
      hv::assessments::SpellCheckComments(dbmmoComments, dbmmoComments->toPlainText(), Running(), this);
    } catch (...) {
      hv::assessments::WarnHandlerError(kClass + QStringLiteral("pbNarrSpellClick"));
    }
  });
  connect(dbgrdHistory, &DataGrid::rowActivated, this, [this] { bbViewResultsClick(); });
  try {
    SetParamsAndOpenMany({&history(), &answers()}, QStringLiteral("BookNo"), dm().xsKRNO);
    history().first();
    answers().first();
    dbmmoComments->setDataField(QStringLiteral("COMMENTS"));
    dbgrdHistory->setDataSet(&history());
    dbgrdHistory->setColumns(
        {DataColumn(QStringLiteral("BOOKNO"), 12, QStringLiteral("Book No")),
         DataColumn(QStringLiteral("ECSOID"), 12, QStringLiteral("MNI No.")),
         DataColumn(QStringLiteral("SURVEYDATE"), 12, QStringLiteral("Date Given")),
         DataColumn(QStringLiteral("SURVEYTIMESTART"), 10, QStringLiteral("Test Start")),
         DataColumn(QStringLiteral("SURVEYTIMEEND"), 10, QStringLiteral("Test End")),
         DataColumn(QStringLiteral("HIGH_RISK"), 8, QStringLiteral("High Risk Test")),
         DataColumn(QStringLiteral("FullName"), 30, QStringLiteral("Full Name"), QStringLiteral("Completed By")),
         DataColumn(QStringLiteral("CompletedByNo"), 10, QStringLiteral("Per No."), QStringLiteral("Completed By"))});
    // "Completed By" stands over its two columns; each column is as wide as
    // its title and its numbers, so that the whole run reads without
    // scrolling sideways.
    dbgrdHistory->setTitleLines(2);
    dbgrdHistory->setFitColumnsToContents(true);
    connect(&answers(), &DataSet::currentChanged, this, [this] { ShowAnswer(); });
    connect(&answers(), &DataSet::rowsReset, this, [this] { ShowAnswer(); });
    setWindowTitle(QStringLiteral("Suicide Test For Inmate: [") + dm().xsInmateFullName + QStringLiteral("] Book No # [") +
                   dm().xsKRNO + QStringLiteral(" ]"));
  } catch (...) {
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("FormCreate"));
  }
  SetRunning(false);
  resize(868, 625);
}

TfrmSuiQuestions::~TfrmSuiQuestions() { ReleaseRunLock(); }

void TfrmSuiQuestions::ReleaseRunLock() {
  if (runLock_.isEmpty()) return;
  const QStringList held = std::exchange(runLock_, {});
  try {
    if (runLockOn_) UnlockRecords(runLockOn_, held);
  } catch (...) {
  }
}

void TfrmSuiQuestions::SetUp() {
  try {
    bbStart->setEnabled(FNewSuicidalTest);
    SetParamsAndOpenMany({&selectedTest(), &questions()}, QStringLiteral("TestId"), FTestID);
    // The answers shown stay; nothing of the test can be stored any more.
    following_.followBooking({&answers()}, [this] {
      for (QWidget *w :
           std::initializer_list<QWidget *>{bbStart, bbPrevious, bbNext, rbYes, rbNo, bbFinish, pbNarrSpell})
        w->setEnabled(false);
      dbmmoComments->setEditorReadOnly(true);
    });
  } catch (...) {
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("SetUp"));
  }
}

void TfrmSuiQuestions::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  if (shown_) return;
  shown_ = true;
  try {
    hv::assessments::AttachSpellChecker(dbmmoComments);
  } catch (...) {
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("FormShow"));
  }
}

void TfrmSuiQuestions::SetRunning(bool on) {
  for (QWidget *w : std::initializer_list<QWidget *>{bbPrevious, bbNext, rbYes, rbNo, bbFinish, pbNarrSpell})
    w->setEnabled(on);
  dbmmoComments->setEditorReadOnly(!on);
  // The comments are those of the run under way: an earlier run's are not
  // shown before Start or after Finish.
  dbmmoComments->setDataSet(on ? &answers() : nullptr);
  // A window held view-only (the booking gone meanwhile) starts no run.
  bbStart->setEnabled(!on && FNewSuicidalTest && !following_.holding());
}

void TfrmSuiQuestions::ShowQuestion() {
  lblQuestion->setText(text(questions(), "QUESTION"));
  lblQuestionNumber->setText(QString::number(iCurrentQuestion));
}

void TfrmSuiQuestions::ShowAnswer() {
  const DataSet &a = answers();
  const hv::db::Field *f = SameRunAnswer() ? a.findField(QStringLiteral("ANSWER")) : nullptr;
  rgAnswer->setExclusive(false);
  rbYes->setChecked(f && !f->isNull() && f->asBoolean());
  rbNo->setChecked(f && !f->isNull() && !f->asBoolean());
  rgAnswer->setExclusive(true);
}

bool TfrmSuiQuestions::SameRunAnswer() const {
  return Running() && answers().active() && !answers().isEmpty() && text(answers(), "SUISUM_FKEY") == runKey_;
}

void TfrmSuiQuestions::AnswerClicked(int id) {
  if (!SameRunAnswer()) return;
  try {
    DataSet &a = answers();
    if (a.state() != DataSetState::Edit && a.state() != DataSetState::Insert) a.edit();
    a.fieldByName(QStringLiteral("ANSWER")).setValue(id == 1);
  } catch (...) {
    // The answer could not be taken (the booking gone, the row held): it
    // is told, and the buttons show the answer as it stands.
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("rgAnswerClick"));
    ShowAnswer();
  }
}

void TfrmSuiQuestions::Audit(const QString &key1, const QString &key2, const QString &key3, const QString &note,
                             const QString &table, int event) {
  dm().WriteKarrowTransLog(key1, key2, key3, note, table, TnvTransEventType(event));
}

void TfrmSuiQuestions::LocateOrAddAnswer() {
  DataSet &a = answers();
  a.checkBrowseMode();
  const QString qid = text(questions(), "QID");
  if (a.locate(QStringLiteral("SUISUM_FKEY;QUESTION"), QVariantList{runKey_, qid})) return;
  a.append();
  a.fieldByName(QStringLiteral("BOOKNO")).setValue(FBookNo);
  a.fieldByName(QStringLiteral("ECSOID")).setValue(FMNINo);
  a.fieldByName(QStringLiteral("SURVEYDATE")).setValue(QDateTime(SuicideTestDate, QTime(0, 0)));
  a.fieldByName(QStringLiteral("SURVEYTIME")).setValue(SuicideTestStart);
  a.fieldByName(QStringLiteral("QUESTDESC")).setValue(text(questions(), "QUESTION"));
  a.fieldByName(QStringLiteral("QUESTION")).setValue(qid.toInt());
  a.fieldByName(QStringLiteral("SUISUM_FKEY")).setValue(runKey_);
  a.post();
}

void TfrmSuiQuestions::bbStartClick() {
  try {
    iCurrentQuestion = 1;
    SetRunning(true);
    bbStart->setEnabled(false);
    if (questions().isEmpty()) {
      informationBox(QStringLiteral("No questions have been configured for this Suicide Test Template."));
      SetRunning(false);
      return;
    }
    questions().first();
    lblOf->setText(QString::number(questions().recordCount()));
    SuicideTestDate = QDate::currentDate();
    SuicideTestStart = shownTime(QTime::currentTime());
    SuicideTestEnd = QDateTime();
    // The run and its audit row commit together. The run is this
    // window's from the start: its record lock is taken before it is
    // stored and held until it is finished, so that another workstation
    // sees it as being given here and leaves it.
    const QString key = GenerateUniqueKey();
    TNvSQLDatabase &db = dm().dbJAIL;
    runLockOn_ = &db;
    runLock_ = LockRecords(&db, kRunTable, {key});
    hv::inmatedetails::InOneTransaction(db, [&] {
      db.execute(QStringLiteral("INSERT INTO KRSUISUM (BOOKNO, ECSOID, SUIC_ID, SURVEYDATE, SURVEYTIMESTART, HIGH_RISK, "
                                "UNIQUEKEY) VALUES (:BOOKNO, :ECSOID, :SUIC_ID, :SURVEYDATE, :SURVEYTIMESTART, "
                                ":HIGH_RISK, :UNIQUEKEY)"),
                 {{QStringLiteral("BOOKNO"), FBookNo},
                  {QStringLiteral("ECSOID"), FMNINo},
                  {QStringLiteral("SUIC_ID"), FTestID},
                  {QStringLiteral("SURVEYDATE"), QDateTime(SuicideTestDate, QTime(0, 0))},
                  {QStringLiteral("SURVEYTIMESTART"), SuicideTestStart},
                  {QStringLiteral("HIGH_RISK"), flag(selectedTest(), "HIGHRISK")},
                  {QStringLiteral("UNIQUEKEY"), key}});
      hv::inmatedetails::WriteKarrowTransLogIn(db, FBookNo, FMNINo, QString(), QStringLiteral("Start (Suicide Test)"),
                                               QStringLiteral("KRSUISUM"), etAdd);
    });
    runKey_ = key;
    RefreshAndRelocate(&history());
    history().locate(QStringLiteral("UNIQUEKEY"), key);
    LocateOrAddAnswer();
    ShowQuestion();
    ShowAnswer();
  } catch (...) {
    // No run was stored: none is under way (nor locked), and Start is
    // offered again.
    if (!Running()) {
      ReleaseRunLock();
      try {
        SetRunning(false);
        lblOf->setText(QStringLiteral("?"));
      } catch (...) {
      }
    }
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("bbStartClick"));
  }
}

bool TfrmSuiQuestions::ScoreAnswer() {
  if (!SameRunAnswer()) return false;
  DataSet &a = answers();
  // The answer is scored against its own question, wherever the
  // question list stands.
  const QVariant qid = a.fieldByName(QStringLiteral("QUESTION")).value();
  DataSet &q = questions();
  const int at = q.recNo();
  if (!q.locate(QStringLiteral("QID"), qid)) return false;
  if (a.state() != DataSetState::Edit && a.state() != DataSetState::Insert) a.edit();
  if (flag(selectedTest(), "HIGHRISK")) {
    // A Yes or a No to a trigger question counts; a question left
    // unanswered (the test finished early) triggers nothing.
    const bool trigger = flag(q, "HIGHRISK") && !a.fieldByName(QStringLiteral("ANSWER")).isNull();
    a.fieldByName(QStringLiteral("CORRECT")).setValue(trigger);
    a.fieldByName(QStringLiteral("HIGHRISK")).setValue(trigger);
  } else if (flag(selectedTest(), "POINTS")) {
    const int low = q.fieldByName(QStringLiteral("LOWPOINTS")).asInteger();
    a.fieldByName(QStringLiteral("POINTS")).setValue(low);
    a.fieldByName(QStringLiteral("CORRECT")).setValue(low > 0);
  }
  if (at >= 0) q.setRecNo(at);
  return true;
}

void TfrmSuiQuestions::MoveQuestion(int step, bool score, const QString &note) {
  DataSet &q = questions();
  DataSet &a = answers();
  const int at = q.recNo();
  const QString fromKey = text(a, "UNIQUEKEY");
  if (score) ScoreAnswer();
  const bool pending = a.state() == DataSetState::Edit || a.state() == DataSetState::Insert;
  try {
    if (step > 0)
      q.next();
    else
      q.prior();
    TNvSQLDatabase &db = dm().dbJAIL;
    PostInTransaction(db, dm().qryAnswer, [&] {
      LocateOrAddAnswer();
      hv::inmatedetails::WriteKarrowTransLogIn(db, text(a, "BOOKNO"), text(a, "ECSOID"), text(a, "QUESTION"), note,
                                               QStringLiteral("KRSURRES"), etUpdate);
    });
  } catch (...) {
    // Nothing moved: the question shown stays, with the answer and
    // comments as the officer gave them (put back into edit when they
    // were being changed), its row as stored otherwise.
    try {
      if (at >= 0) q.setRecNo(at);
      if (!pending) {
        if (a.state() == DataSetState::Edit || a.state() == DataSetState::Insert) a.cancel();
        a.close();
        a.open();
        a.locate(QStringLiteral("UNIQUEKEY"), fromKey);
      }
      ShowAnswer();
    } catch (...) {
    }
    throw;
  }
  iCurrentQuestion += step;
  ShowQuestion();
  ShowAnswer();
}

void TfrmSuiQuestions::bbNextClick() {
  try {
    if (!SameRunAnswer()) return;
    if (answers().fieldByName(QStringLiteral("ANSWER")).isNull()) {
      warningBox(QStringLiteral("You must select an answer before continuing."));
      return;
    }
    if (lblOf->text().toInt() == iCurrentQuestion) {
      informationBox(QStringLiteral("This is the last question of this test. To complete the test, click Finish"));
      return;
    }
    // The answer is scored and stored as the next question is reached.
    MoveQuestion(1, true, QStringLiteral("Next (Suicide Test Question)"));
  } catch (...) {
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("bbNextClick"));
  }
}

void TfrmSuiQuestions::bbPreviousClick() {
  try {
    if (!Running()) return;
    const QString note = QStringLiteral("Previous (Suicide Test Question)");
    if (iCurrentQuestion > 1 && questions().recNo() > 0) {
      // A change of the answer shown is stored as it is left, unscored.
      MoveQuestion(-1, false, note);
      return;
    }
    if (iCurrentQuestion > 1) {
      --iCurrentQuestion;
      informationBox(QStringLiteral("This is the first question of the list"));
      ShowQuestion();
      ShowAnswer();
    }
    Audit(text(answers(), "BOOKNO"), text(answers(), "ECSOID"), text(answers(), "QUESTION"), note,
          QStringLiteral("KRSURRES"), etUpdate);
  } catch (...) {
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("bbPreviousClick"));
  }
}

bool TfrmSuiQuestions::FinishSuicidalTest(const QString &auditNote) {
  try {
    if (questions().isEmpty()) {
      informationBox(QStringLiteral("Cannot finish. \r\n\r\nNo test has been giveen to the inmate."));
      return false;
    }
    if (!Running()) return false;
    ScoreAnswer();
    // The last answer, the run's stamp and the audit row are stored
    // together; when that fails the run stays under way in the window with
    // the officer's answer and comments, to be finished again. The run is
    // read again inside the transaction, under its lock: one finished or
    // deleted elsewhere meanwhile (by a program that takes no lock) is
    // told, and nothing of this finish is stored.
    TNvSQLDatabase &db = dm().dbJAIL;
    const QString key = runKey_;
    QString over;
    try {
      PostInTransaction(db, dm().qryAnswer, [&] {
        over = RunNoLongerOpen(db, key);
        if (over.isEmpty() && StampRunFinished(key, false) != 1) over = kRunFinishedElsewhere;
        if (!over.isEmpty()) throw hv::db::RowNotChangedError(over);
        if (!auditNote.isEmpty())
          hv::inmatedetails::WriteKarrowTransLogIn(db, FBookNo, FMNINo, QString(), auditNote,
                                                   QStringLiteral("KRSUISUM"), etUpdate);
      });
    } catch (const hv::db::RowNotChangedError &) {
      if (over.isEmpty()) throw;
      // The run is no longer this window's: the answer given here is let
      // go with it, and the history shows the run as stored.
      setScreenCursor(Qt::ArrowCursor);
      if (answers().state() == DataSetState::Edit || answers().state() == DataSetState::Insert) answers().cancel();
      EndRun(key);
      warningBox(over);
      return false;
    }
    EndRun(key);
    return true;
  } catch (...) {
    setScreenCursor(Qt::ArrowCursor);
    // The answer as the officer gave it (put back into edit).
    try {
      ShowAnswer();
    } catch (...) {
    }
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("FinishSuicidalTest"));
    return false;
  }
}

void TfrmSuiQuestions::EndRun(const QString &key) {
  runKey_.clear();
  ReleaseRunLock();
  RefreshAndRelocate(&history());
  history().locate(QStringLiteral("UNIQUEKEY"), key);
  ShowAnswer();
  SetRunning(false);
  questions().first();
  iCurrentQuestion = 1;
  ShowQuestion();
  lblOf->setText(QStringLiteral("?"));
  rgAnswer->setExclusive(false);
  rbYes->setChecked(false);
  rbNo->setChecked(false);
  rgAnswer->setExclusive(true);
}

int TfrmSuiQuestions::StampRunFinished(const QString &key, bool reload) {
  const QString perNo = dtmAccess ? dtmAccess->GetLoginPERNO(dm().xsKRUserName) : QString();
  // A run another workstation finished meanwhile keeps its own stamp.
  const int changed = dm().dbJAIL.execute(
      QStringLiteral("UPDATE KRSUISUM SET SURVEYTIMEEND = :SURVEYTIMEEND, CompletedByNo = :CompletedByNo WHERE "
                     "UNIQUEKEY = :UNIQUEKEY AND SURVEYTIMEEND IS NULL"),
      {{QStringLiteral("SURVEYTIMEEND"), QDateTime(hv::db::timeOnlyDate(), QTime::currentTime())},
       {QStringLiteral("CompletedByNo"), perNo},
       {QStringLiteral("UNIQUEKEY"), key}});
  if (reload) {
    RefreshAndRelocate(&history());
    history().locate(QStringLiteral("UNIQUEKEY"), key);
  }
  return changed;
}

bool TfrmSuiQuestions::LeaveOlderRun() {
  const QString key = text(history(), "UNIQUEKEY");
  hv::db::Connection *c = history().connection();
  // Decided under the run's lock: a run another workstation holds is
  // being given there, and is told and left as stored, without asking.
  try {
    if (!LockRowByKey(c, kRunTable, key)) return true;  // deleted meanwhile: nothing to finish
  } catch (const ENvDBLockError &e) {
    setScreenCursor(Qt::ArrowCursor);
    warningBox(kRunHeldElsewhere + e.message());
    return true;
  }
  const auto unlock = qScopeGuard([&] {
    try {
      UnlockRowByKey(c, kRunTable, key);
    } catch (...) {
      hv::assessments::WarnHandlerError(kClass + QStringLiteral("FinishSuicidalTest"));
    }
  });
  // One finished elsewhere meanwhile is not asked about.
  if (!ExecuteScalar(c, QStringLiteral("SELECT SURVEYTIMEEND FROM KRSUISUM WHERE UNIQUEKEY = :UNIQUEKEY"), {key})
           .isNull())
    return true;
  if (messageDlg(QStringLiteral("Test is not complete. If you exit, only answered question will be saved. Exit "
                                "anyway?"),
                 MsgKind::Warning, mbYesNo) != mrYes)
    return false;
  // The stamp and its audit row are stored together; a run another
  // program finished meanwhile keeps its own stamp, with no row from here.
  try {
    const QString bookNo = text(history(), "BOOKNO"), mniNo = text(history(), "ECSOID");
    TNvSQLDatabase &db = dm().dbJAIL;
    hv::inmatedetails::InOneTransaction(db, [&] {
      if (StampRunFinished(key, false) == 1)
        hv::inmatedetails::WriteKarrowTransLogIn(db, bookNo, mniNo, QString(), kFinishNote, QStringLiteral("KRSUISUM"),
                                                 etUpdate);
    });
  } catch (...) {
    setScreenCursor(Qt::ArrowCursor);
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("FinishSuicidalTest"));
    return false;
  }
  try {
    RefreshAndRelocate(&history());
    history().locate(QStringLiteral("UNIQUEKEY"), key);
  } catch (...) {
    // The window closes: its history is read again when it next opens.
  }
  return true;
}

bool TfrmSuiQuestions::OlderRunOpen() const {
  const DataSet &h = history();
  return FNewSuicidalTest && !Running() && h.active() && !h.isEmpty() && h.state() == DataSetState::Browse &&
         h.fieldByName(QStringLiteral("SURVEYTIMEEND")).isNull();
}

void TfrmSuiQuestions::bbFinishClick() {
  try {
    if (!Running()) return;
    if (iCurrentQuestion < lblOf->text().toInt() &&
        messageDlg(QStringLiteral("There are questions remaining.\r\n\r\n  Do you still want to finish the test?"),
                   MsgKind::Confirmation, mbYesNo) == mrNo)
      return;
    setScreenCursor(Qt::WaitCursor);
    FinishSuicidalTest(kFinishNote);
    setScreenCursor(Qt::ArrowCursor);
  } catch (...) {
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("bbFinishClick"));
  }
}

void TfrmSuiQuestions::bbViewResultsClick() {
  try {
    DataSet &h = history();
    if (!h.active() || h.isEmpty()) {
      warningBox(QStringLiteral("This test has never been taken by this inmate. \r\n\r\n        No previous result are "
                                "available."));
      return;
    }
    if (h.fieldByName(QStringLiteral("SURVEYTIMEEND")).isNull()) {
      warningBox(QStringLiteral(
          "No statistical results can be generated. \r\n\r\nif you are running a new test, it is incomplete (not all "
          "questions \r\nhave been answered).     \r\n\r\nif you are viewing previous test results, the test was never "
          "\r\nfinished and is incomplete. "));
      return;
    }
    // The viewed run is the results window's only: a test under way keeps
    // its own date and start time for the answers still to come.
    const QDate ownDate = SuicideTestDate;
    const QDateTime ownStart = SuicideTestStart, ownEnd = SuicideTestEnd;
    const QString ownRun = SuicideTestRunKey;
    const int ownTemplate = SuicideTestTemplateId;
    const auto restore = qScopeGuard([&] {
      SuicideTestDate = ownDate;
      SuicideTestStart = ownStart;
      SuicideTestEnd = ownEnd;
      SuicideTestRunKey = ownRun;
      SuicideTestTemplateId = ownTemplate;
    });
    SuicideTestDate = h.fieldByName(QStringLiteral("SURVEYDATE")).asDateTime().date();
    SuicideTestStart = h.fieldByName(QStringLiteral("SURVEYTIMESTART")).asDateTime();
    SuicideTestEnd = h.fieldByName(QStringLiteral("SURVEYTIMEEND")).asDateTime();
    SuicideTestRunKey = text(h, "UNIQUEKEY");
    const hv::db::Field *t = h.findField(QStringLiteral("SUIC_ID"));
    SuicideTestTemplateId = t && !t->isNull() ? t->asInteger() : 0;
    const QString bookNo = text(h, "BOOKNO"), mniNo = text(h, "ECSOID");
    ShowSuicideResults();
    Audit(bookNo, mniNo, QString(), QStringLiteral("View Results (Suicide Test)"), QStringLiteral("KRSURRES"), etView);
  } catch (...) {
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("bbViewResultsClick"));
  }
}

bool TfrmSuiQuestions::LeaveWindow() {
  if (closing_) return true;
  try {
    // The run started here asks, and so does an older unfinished run that
    // is the current row of the history in a window that may run tests:
    // Yes finishes it now, with the finish's audit row in its transaction.
    // A window opened to look at earlier results leaves every run as it
    // was stored.
    if (following_.holding()) {
      // The booking was found released or deleted elsewhere meanwhile
      // (the officer was told): nothing more can be stored, the answers
      // stored before stay, the run unfinished.
    } else if (Running()) {
      if (messageDlg(QStringLiteral("Test is not complete. If you exit, only answered question will be saved. Exit "
                                    "anyway?"),
                     MsgKind::Warning, mbYesNo) != mrYes)
        return false;
      // A run finished elsewhere meanwhile was told and is over here too.
      if (!FinishSuicidalTest(kFinishNote) && Running()) return false;
    } else if (OlderRunOpen() && !LeaveOlderRun()) {
      return false;
    }
  } catch (...) {
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("FormClose"));
  }
  closing_ = true;
  // An answer held view-only since it was typed cannot be stored: it is
  // dropped, nothing asked and nothing written.
  if (hv::db::editHeld(answers())) answers().cancel();
  try {
    answers().checkBrowseMode();
  } catch (...) {
  }
  for (DataSet *d : {&questions(), &answers(), &history()}) d->close();
  return true;
}

void TfrmSuiQuestions::closeEvent(QCloseEvent *e) {
  if (!LeaveWindow()) {
    e->ignore();
    return;
  }
  TOrnThemeForm::closeEvent(e);
}

void TfrmSuiQuestions::reject() {
  if (LeaveWindow()) TOrnThemeForm::reject();
}

int ViewSuicidalQuestions(int testId, bool newTest) {
  try {
    auto form = std::make_unique<TfrmSuiQuestions>();
    form->FBookNo = dm().xsKRNO;
    form->FMNINo = dm().xsKRMNINO;
    form->FTestID = testId;
    form->FNewSuicidalTest = newTest;
    form->SetUp();
    return form->exec();
  } catch (const std::exception &e) {
    setScreenCursor(Qt::ArrowCursor);
    warningBox(exceptionText(e) + QStringLiteral(" / procedure: TfrmSuiQuestions.ViewSuicidalQuestions"));
    return 3;
  }
}

void RunSuicideTestCommand(bool mayStartNew) {
  if (!dtmJAILCFG) return;
  DataSet &templates = dtmJAILCFG->tblCFGSUICTEST;
  if (!templates.active()) templates.open();
  struct CloseAfter {
    DataSet &d;
    ~CloseAfter() { d.close(); }
  } closeAfter{templates};
  if (templates.isEmpty()) {
    warningBox(QStringLiteral("No questionaries have been setup. Please contact your Supervisor."));
    return;
  }
  QStringList buttons{QStringLiteral("Cancel")};
  if (mayStartNew) buttons << QStringLiteral("New Suicide Test");
  buttons << QStringLiteral("View Previous Test Results");
  const int choice = ShowButtonChoiceDialog(QStringLiteral("Suicide Test Options"),
                                            QStringLiteral("View Previous Results or start a New Test from a template?"),
                                            0, buttons);
  if (choice < 1 || choice > buttons.size()) return;
  const QString chosen = buttons[choice - 1];
  if (chosen == QLatin1String("New Suicide Test"))
    ShowSuicideTestOptions(true);
  else if (chosen == QLatin1String("View Previous Test Results"))
    ViewSuicidalQuestions(0, false);
}
