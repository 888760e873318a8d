/*
 * Shows one suicide-test run as a read-only window and as a printed report. The window's edits and
 * the report's run fields read the current row of the booking's run history, while the answers
 * come from qryRunAnswers, which selects them by the shared run globals SuicideTestRunKey,
 * SuicideTestDate and SuicideTestStart. The constructor sets up the answers query, the widgets and
 * the report, then calls FormCreate. FormCreate loads the answers and sets highRiskCount_ and
 * triggers_ for a high-risk run, or score_, triggers_ and the template's low_ to high_ range for a
 * points run. The report's text handlers read these members later, so FormCreate has to run before
 * Print.
 */
#include "assessments/suicide/fmSuicideResults.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "assessments/common/assessmentcommon.h"
#include "assessments/suicide/fmSuiQuestions.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "reports/inmatedetails/inmatedetails.h"

using hv::db::DataSet;
using namespace hv::ui;
using namespace hv::report;

// The window being shown, if any. QPointer reads null once the window is destroyed, and the
// destructor clears it as well.
QPointer<TfrmSuicideResults> frmSuicideResults;

namespace {
// Prefix for the handler names passed to WarnHandlerError, so each warning names the method that
// failed.
const QString kClass = QStringLiteral("TfrmSuicideResults.");
// Key under which Print looks up the custom text that the report's summary prints last.
const QString kCustomTextKey = QStringLiteral("0KAgzCFC11kvEjQcXGg1SK");

TdtmKarrow &dm() { return *dtmKarrow; }
// The booking's run history. Its current row is the run shown, both by the window's edits and by
// the report's ppRun pipeline.
DataSet &history() { return dm().qrySuiSummary; }

// The run's answers: by the run's key, or, for a run another program
// wrote without one, by its booking, date and start time. The start time
// as read is held within the steps of SQL Server's datetime (1/300 s): a
// datetime read through the driver and bound again as a datetime2 need
// not equal the stored value to the millisecond.
const QString kRunCondition = QStringLiteral(
    "(SUISUM_FKEY = :RUNKEY OR (SUISUM_FKEY IS NULL AND BOOKNO = :BOOKNO AND SURVEYDATE = :SURVEYDATE AND "
    "SURVEYTIME >= :SURVEYTIMEFROM AND SURVEYTIME <= :SURVEYTIMETO))");

// Binds kRunCondition for the run in use. SURVEYDATE is bound as midnight of the run's date. The
// start time is bound as a window of 3 ms either side: a start read as 10:15:00.007 matches stored
// times from 10:15:00.004 to 10:15:00.010, which covers one datetime step each way.
hv::db::ParamValues runParams() {
  return {{QStringLiteral("RUNKEY"), SuicideTestRunKey},
          {QStringLiteral("BOOKNO"), dm().xsKRNO},
          {QStringLiteral("SURVEYDATE"), QDateTime(SuicideTestDate, QTime(0, 0))},
          {QStringLiteral("SURVEYTIMEFROM"), SuicideTestStart.addMSecs(-3)},
          {QStringLiteral("SURVEYTIMETO"), SuicideTestStart.addMSecs(3)}};
}

// Wraps a report text handler so that GuardedHandler runs it under the name
// "TfrmSuicideResults.<handler>". The body is captured by copy, so the handler stays usable after
// this call returns.
TextHandler guarded(const char *handler, std::function<void(const TextEvent &, QString &)> body) {
  return [name = QStringLiteral("TfrmSuicideResults.") + QLatin1String(handler), body](const TextEvent &e, QString &t) {
    hv::inmatedetails::GuardedHandler(name, [&] { body(e, t); });
  };
}
}  // namespace

// Order matters: the answers query exists before the grid and the report pipeline bind to it, and
// FormCreate runs last, once the labels it fills exist.
TfrmSuicideResults::TfrmSuicideResults(QWidget *parent)
    : TOrnThemeForm(parent), ppAnswers(QStringLiteral("ppAnswers")), ppRun(QStringLiteral("ppRun")), rptSuiResults(QStringLiteral("rptSuiResults")) {
  setObjectName(QStringLiteral("frmSuicideResults"));
  setWindowTitle(QStringLiteral("Suicide Results"));
  qryRunAnswers.setObjectName(QStringLiteral("qryRunAnswers"));
  qryRunAnswers.setConnection(&dm().dbJAIL);
  // Answers are ordered by question, so row n (0-based) of the query is printed as "Question n+1".
  qryRunAnswers.setSqlText(QStringLiteral("Select [BOOKNO], [ECSOID], [SURVEYDATE], [SURVEYTIME], [QUESTION], [QUESTDESC], "
                                          "[ANSWER], [HIGHRISK], [CORRECT], [POINTS], [COMMENTS], [UNIQUEKEY] From "
                                          "KRSuRRes Where ") +
                           kRunCondition + QStringLiteral(" order by question"));
  qryRunAnswers.setReadOnly(true);
  // A "No" answer, for the printed "No" box.
  hv::db::FieldDef no{QStringLiteral("ANSWERNO"), hv::db::FieldType::Boolean, 0, true, {}, {}};
  // Calculated: onCalcFields computes ANSWERNO for each row rather than reading it from KRSuRRes.
  no.calculated = true;
  qryRunAnswers.addFieldDef(no);
  qryRunAnswers.onCalcFields = [](DataSet &ds) {
    const hv::db::Field &a = ds.fieldByName(QStringLiteral("ANSWER"));
    // ANSWER true gives ANSWERNO false, and ANSWER false gives true. A null ANSWER gives false, so
    // the "Yes" and "No" boxes stay apart and a question left unanswered ticks neither.
    ds.fieldByName(QStringLiteral("ANSWERNO")).setValue(!a.isNull() && !a.asBoolean());
  };
  ppAnswers.setDataSet(&qryRunAnswers);

  auto *v = new QVBoxLayout(this);
  auto *run = new QGroupBox(this);
  auto *rg = new QGridLayout(run);
  // One caption and one edit per field, in grid columns 0 to 4. After the loop c is 5, the column
  // of the High Risk check box.
  const struct {
    const char *caption, *field;
  } runFields[] = {{"Book No", "BOOKNO"}, {"MNI No", "ECSOID"}, {"Survey Date", "SURVEYDATE"},
                   {"Start Time", "SURVEYTIMESTART"}, {"End Time", "SURVEYTIMEEND"}};
  int c = 0;
  for (const auto &f : runFields) {
    rg->addWidget(new QLabel(QLatin1String(f.caption), run), 0, c);
    auto *e = new DBEdit(run);
    e->setObjectName(QStringLiteral("dbedt") + QLatin1String(f.field));
    // Each edit reads the history's current row, so the window shows whichever run that row holds.
    e->setDataSet(&history());
    e->setDataField(QLatin1String(f.field));
    e->setEditorReadOnly(true);
    rg->addWidget(e, 1, c++);
  }
  auto *hr = new DBCheckBox(QStringLiteral("High Risk Test Type?"), run);
  hr->setObjectName(QStringLiteral("dbchkHighRisk"));
  hr->setDataSet(&history());
  hr->setDataField(QStringLiteral("HIGH_RISK"));
  hr->setEditorReadOnly(true);
  rg->addWidget(hr, 1, c);
  v->addWidget(run);
  lblTestType = new QLabel(QStringLiteral("Test Type [ ]"), this);
  lblTestType->setObjectName(QStringLiteral("lblTestType"));
  QFont bold = lblTestType->font();
  bold.setBold(true);
  lblTestType->setFont(bold);
  v->addWidget(lblTestType);
  auto *counts = new QGridLayout;
  counts->addWidget(new QLabel(QStringLiteral("Number of Questions:"), this), 0, 0);
  lblNumberOfQuestions = new QLabel(QStringLiteral("0"), this);
  lblNumberOfQuestions->setObjectName(QStringLiteral("lblNumberOfQuestions"));
  counts->addWidget(lblNumberOfQuestions, 0, 1);
  counts->addWidget(new QLabel(QStringLiteral("Total Of Trigger Question Answered:"), this), 1, 0);
  lblTriggerAnswered = new QLabel(QStringLiteral("0"), this);
  lblTriggerAnswered->setObjectName(QStringLiteral("lblTriggerAnswered"));
  counts->addWidget(lblTriggerAnswered, 1, 1);
  gbHighRisk = new QGroupBox(QStringLiteral("If test based on high risk"), this);
  gbHighRisk->setObjectName(QStringLiteral("gbHighRisk"));
  auto *h = new QHBoxLayout(gbHighRisk);
  h->addWidget(new QLabel(QStringLiteral("Total of High Risk Questions :"), gbHighRisk));
  lblHighRiskTotal = new QLabel(QStringLiteral("0"), gbHighRisk);
  lblHighRiskTotal->setObjectName(QStringLiteral("lblHighRiskTotal"));
  h->addWidget(lblHighRiskTotal);
  h->addStretch(1);
  counts->addWidget(gbHighRisk, 0, 2, 2, 1);
  gbPoints = new QGroupBox(QStringLiteral("If test based on points"), this);
  gbPoints->setObjectName(QStringLiteral("gbPoints"));
  auto *p = new QGridLayout(gbPoints);
  p->addWidget(new QLabel(QStringLiteral("Scores within this range indicate Suicidal tendencies :"), gbPoints), 0, 0);
  lblLow = new QLabel(QStringLiteral("0"), gbPoints);
  lblLow->setObjectName(QStringLiteral("lblLow"));
  p->addWidget(lblLow, 0, 1);
  p->addWidget(new QLabel(QStringLiteral("to"), gbPoints), 0, 2);
  lblHigh = new QLabel(QStringLiteral("0"), gbPoints);
  lblHigh->setObjectName(QStringLiteral("lblHigh"));
  p->addWidget(lblHigh, 0, 3);
  p->addWidget(new QLabel(QStringLiteral("Test Results :"), gbPoints), 1, 0);
  lblTestResults = new QLabel(QStringLiteral("0"), gbPoints);
  lblTestResults->setObjectName(QStringLiteral("lblTestResults"));
  p->addWidget(lblTestResults, 1, 1);
  counts->addWidget(gbPoints, 0, 3, 2, 1);
  v->addLayout(counts);
  // Both groups start disabled; FormCreate enables only the one that matches the run's type.
  gbHighRisk->setEnabled(false);
  gbPoints->setEnabled(false);
  dbgrdSuicideQuestionResults = new DataGrid(this);
  dbgrdSuicideQuestionResults->setObjectName(QStringLiteral("dbgrdSuicideQuestionResults"));
  v->addWidget(dbgrdSuicideQuestionResults, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  bbPrint = new QPushButton(QStringLiteral("&Print"), this);
  bbPrint->setObjectName(QStringLiteral("bbPrint"));
  bbClose = new QPushButton(QStringLiteral("&Close"), this);
  bbClose->setObjectName(QStringLiteral("bbClose"));
  buttons->addWidget(bbPrint);
  buttons->addWidget(bbClose);
  v->addLayout(buttons);
  setCancelButton(bbClose);
  connect(bbPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(bbClose, &QPushButton::clicked, this, [this] { close(); });
  // A Yes answer is painted green, and a Yes in CORRECT or HIGHRISK red. Null cells keep their
  // default look. A failure is reported through WarnHandlerError instead of escaping the grid's
  // painting.
  dbgrdSuicideQuestionResults->onCalcCellColors = [](DataGrid &, const CellInfo &cell, CellStyle &style) {
    try {
      if (!cell.field || cell.field->isNull()) return;
      const QString name = cell.fieldName.toUpper();
      if (name == QLatin1String("ANSWER") && cell.field->asBoolean()) style.background = QColor(0, 255, 0);
      if ((name == QLatin1String("CORRECT") || name == QLatin1String("HIGHRISK")) && cell.field->asBoolean())
        style.background = QColor(Qt::red);
      if (name == QLatin1String("POINTS")) style.foreground = QColor(Qt::black);
    } catch (...) {
      hv::assessments::WarnHandlerError(kClass + QStringLiteral("dbgrdSuicideQuestionResultsCalcCellColors"));
    }
  };
  resize(868, 625);
  build();
  FormCreate();
}

// Clears the global only while it still points here, so a pointer to a newer window is left alone.
TfrmSuicideResults::~TfrmSuicideResults() {
  if (frmSuicideResults == this) frmSuicideResults = nullptr;
}

void TfrmSuicideResults::FormCreate() {
  setScreenCursor(Qt::WaitCursor);
  TNvMSQuery counts;
  counts.setConnection(&dm().dbJAIL);
  try {
    setWindowTitle(QStringLiteral("Suicide Results For Inmate: [") + dm().xsInmateFullName +
                   QStringLiteral("] Book No # [") + dm().xsKRNO + QStringLiteral(" ]"));
    // The history is opened only when it is closed, so one that is already open keeps its current
    // row, the run chosen elsewhere.
    if (!history().active()) SetParamsAndOpen(&history(), QStringLiteral("BookNo"), dm().xsKRNO);
    // Closed before the new parameter values are bound, so that open() runs with them.
    qryRunAnswers.close();
    for (const auto &p : runParams()) qryRunAnswers.paramByName(p.first).value = p.second;
    qryRunAnswers.open();
    const hv::db::Field *hr = history().findField(QStringLiteral("HIGH_RISK"));
    // A run counts as high-risk only when the HIGH_RISK field exists, the history has a row and
    // the value is non-null and true. Any other case is shown as a points run.
    highRisk_ = hr && !history().isEmpty() && !hr->isNull() && hr->asBoolean();
    lblNumberOfQuestions->setText(QString::number(qryRunAnswers.recordCount()));
    hv::db::ParamValues params = runParams();
    // YES is bound as true for the Yes filters of both count queries.
    params.append({QStringLiteral("YES"), true});
    if (highRisk_) {
      dbgrdSuicideQuestionResults->setColumns({DataColumn(QStringLiteral("QUESTDESC"), 60, QStringLiteral("Question")),
                                               DataColumn(QStringLiteral("ANSWER"), 6, QStringLiteral("Yes?")),
                                               DataColumn(QStringLiteral("HIGHRISK"), 8, QStringLiteral("High Risk"))});
      // Among the run's answers, counts those whose HIGHRISK and CORRECT are both Yes; the two
      // counts go to the high-risk total and to the trigger count.
      OpenScratchQuery(counts,
                       QStringLiteral("SELECT COUNT(HIGHRISK), COUNT(CORRECT) FROM KRSURRES WHERE ") + kRunCondition +
                           QStringLiteral(" AND HIGHRISK = :YES AND CORRECT = :YES"),
                       params);
      highRiskCount_ = counts.fieldAt(0).asInteger();
      triggers_ = counts.fieldAt(1).asInteger();
      lblTestType->setText(QStringLiteral("Results For Test Type [ High Risk ]"));
      lblHighRiskTotal->setText(QString::number(highRiskCount_));
      lblTriggerAnswered->setText(QString::number(triggers_));
      gbHighRisk->setEnabled(true);
    } else {
      dbgrdSuicideQuestionResults->setColumns({DataColumn(QStringLiteral("QUESTDESC"), 60, QStringLiteral("Question")),
                                               DataColumn(QStringLiteral("ANSWER"), 6, QStringLiteral("Yes?")),
                                               DataColumn(QStringLiteral("POINTS"), 8, QStringLiteral("Points"))});
      // Sums the points of the run's Yes answers that are marked CORRECT, and counts them. With
      // answers worth 2, 0 and 5 the score is 7 and the trigger count 3. SUM gives null when no
      // row matches.
      OpenScratchQuery(counts,
                       QStringLiteral("SELECT SUM(POINTS), COUNT(CORRECT), COUNT(*) FROM KRSURRES WHERE ") +
                           kRunCondition + QStringLiteral(" AND CORRECT = :YES AND ANSWER = :YES"),
                       params);
      // A null sum, with no scoring answers, shows as 0.
      score_ = counts.fieldAt(0).isNull() ? 0 : counts.fieldAt(0).asInteger();
      triggers_ = counts.fieldAt(1).asInteger();
      lblTestType->setText(QStringLiteral("Test Type [ Based On Points ]"));
      lblTestResults->setText(QString::number(score_));
      lblTriggerAnswered->setText(QString::number(triggers_));
      // The range of the run's own template; a run stored without one
      // takes the template chosen in the list.
      DataSet *range = nullptr;
      TNvMSQuery own;
      // The run's own template, when one is recorded and the configuration module exists, is read
      // on the connection of the selected-test query.
      if (SuicideTestTemplateId != 0 && dtmJAILCFG) {
        own.setConnection(dtmJAILCFG->qrySelectedSuicideTest.connection());
        OpenScratchQuery(own, QStringLiteral("SELECT LOW_RANGE, HIGH_RANGE FROM CFGSUICTEST WHERE SUIC_ID = :SUIC_ID"),
                         {{QStringLiteral("SUIC_ID"), SuicideTestTemplateId}});
        if (!own.isEmpty()) range = &own;
      }
      // Otherwise the range falls back to the current row of tblCFGSUICTEST, if that table is open
      // and not empty.
      if (!range && dtmJAILCFG && dtmJAILCFG->tblCFGSUICTEST.active() && !dtmJAILCFG->tblCFGSUICTEST.isEmpty())
        range = &dtmJAILCFG->tblCFGSUICTEST;
      // With neither available, the range shows as 0 to 0.
      low_ = range ? range->fieldByName(QStringLiteral("LOW_RANGE")).asInteger() : 0;
      high_ = range ? range->fieldByName(QStringLiteral("HIGH_RANGE")).asInteger() : 0;
      lblLow->setText(QString::number(low_));
      lblHigh->setText(QString::number(high_));
      gbPoints->setEnabled(true);
    }
    // The grid is bound only after its columns are chosen for the run's type.
    dbgrdSuicideQuestionResults->setDataSet(&qryRunAnswers);
    counts.close();
    setScreenCursor(Qt::ArrowCursor);
  } catch (...) {
    counts.close();
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("FormCreate"));
    // Queued, so the close happens once the window's event loop runs rather than inside the
    // constructor, before the window is shown.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
  }
}

// With score 7 and range 5 to 10 this gives "Score: 7.  Scores with the range of 5 to 10 indicate
// Suicidal Tendencies".
QString TfrmSuicideResults::SummaryScoreText() const {
  return QStringLiteral("Score: ") + QString::number(score_) + QStringLiteral(".  Scores with the range of ") +
         QString::number(low_) + QStringLiteral(" to ") + QString::number(high_) +
         QStringLiteral(" indicate Suicidal Tendencies");
}

// The report prints one detail band per answer from ppAnswers. The title, page header and footer
// read the run's summary row through ppRun, and the summary band prints the totals.
void TfrmSuicideResults::build() {
  Report &r = rptSuiResults;
  r.setDocumentTitle(QStringLiteral("Suicide Test Results"));
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 12.7);
  r.setTwoPass(true);
  r.setPipeline(&ppAnswers);

  Band &t = r.title();
  t.setHeight(40);
  const QImage logo = hv::inmatedetails::AgencyLogo();
  // The agency logo is placed in both top corners of the title.
  t.image(logo).at(0, 0, 25, 25);
  t.image(logo).at(178.3, 0, 25, 25);
  t.label(QString()).named(QStringLiteral("lblTitle")).at(27, 1, 149.3, 7).size(14).bold().align(Qt::AlignHCenter)
      .onGetText(guarded("lblTitleGetText", [this](const TextEvent &, QString &s) {
        s = highRisk_ ? QStringLiteral("Suicide Test - High Risk") : QStringLiteral("Suicide Test - Based On Points");
      }));
  t.label(QString()).at(27, 9, 149.3, 6).size(12).bold().align(Qt::AlignHCenter)
      .onGetText(guarded("lblInmateGetText", [](const TextEvent &, QString &s) { s = dm().xsInmateFullName; }));
  t.label(QString()).at(27, 16, 149.3, 6).align(Qt::AlignHCenter)
      .onGetText(guarded("lblAgencyGetText", [](const TextEvent &, QString &s) { s = hv::inmatedetails::AgencyName(); }));
  DataSetPipeline *run = &ppRun;
  run->setDataSet(&history());
  // Limited to the history's current record, so the run fields print once, from the same row the
  // window shows.
  run->setRange(Range::CurrentRecord);
  t.label(QStringLiteral("Survey Date:")).at(0, 28, 25, 5).bold();
  t.dbText(QStringLiteral("SURVEYDATE"), run).at(26, 28, 30, 5).format(QStringLiteral("ddddd"));
  t.label(QStringLiteral("Start Time:")).at(60, 28, 22, 5).bold();
  t.dbText(QStringLiteral("SURVEYTIMESTART"), run).at(83, 28, 25, 5).format(QStringLiteral("t"));
  t.label(QStringLiteral("End Time:")).at(112, 28, 20, 5).bold();
  t.dbText(QStringLiteral("SURVEYTIMEEND"), run).at(133, 28, 25, 5).format(QStringLiteral("t"));
  t.hLine(0, 36, 203.3);

  Band &ph = r.pageHeader();
  ph.setHeight(8);
  ph.label(QStringLiteral("Booking No:")).at(0, 1, 24, 5).bold();
  ph.dbText(QStringLiteral("BOOKNO"), run).at(25, 1, 40, 5);
  ph.label(QStringLiteral("MNI No:")).at(70, 1, 18, 5).bold();
  ph.dbText(QStringLiteral("ECSOID"), run).at(89, 1, 40, 5);

  Band &d = r.detail();
  d.setHeight(26);
  d.label(QString()).named(QStringLiteral("lblQuestionNo")).at(0, 1, 30, 5).bold()
      .onGetText(guarded("lblQuestionNoGetText", [this](const TextEvent &, QString &s) {
        // The pipeline moves the answers' own cursor: its row is the number.
        s = QStringLiteral("Question ") + QString::number(qryRunAnswers.recNo() + 1);
      }));
  d.dbMemo(QStringLiteral("QUESTDESC")).at(31, 1, 172, 5);
  d.label(QStringLiteral("Answer:")).at(0, 8, 18, 5).bold();
  // The box of the answer given is ticked; an answer never given ticks
  // neither.
  d.checkBox(QStringLiteral("ANSWER")).named(QStringLiteral("chkYes")).caption(QStringLiteral("Yes")).at(19, 8, 18, 5);
  d.checkBox(QStringLiteral("ANSWERNO")).named(QStringLiteral("chkNo")).caption(QStringLiteral("No")).at(38, 8, 18, 5);
  d.label(QString()).named(QStringLiteral("lblScore")).at(70, 8, 60, 5)
      .onGetText(guarded("lblScoreGetText", [this](const TextEvent &, QString &s) {
        if (highRisk_) {
          const bool correct = ppAnswers.value(QStringLiteral("CORRECT")).toBool();
          const bool trigger = ppAnswers.value(QStringLiteral("HIGHRISK")).toBool();
          s = correct && trigger ? QStringLiteral("High Risk") : QString();
        } else {
          s = QStringLiteral("Point Value: ") + ppAnswers.value(QStringLiteral("POINTS")).toString();
        }
      }));
  d.label(QStringLiteral("Comment:")).at(0, 15, 20, 5).bold();
  d.dbMemo(QStringLiteral("COMMENTS")).named(QStringLiteral("dbmComments")).at(21, 15, 182, 5)
      .onGetText(guarded("dbmCommentsGetText", [](const TextEvent &e, QString &s) {
        // A null comment prints as a fixed placeholder, and any stored comment prints as it is.
        if (e.value.isNull()) s = QStringLiteral("No Comment Entered.");
      }));
  d.hLine(0, 24, 203.3);

  Band &s = r.summary();
  s.setHeight(30);
  s.label(QStringLiteral("Total Questions:")).at(0, 2, 35, 5).bold();
  // Counts the detail records printed, one per answer.
  s.count().at(36, 2, 20, 5);
  s.label(QString()).named(QStringLiteral("lblTriggers")).at(0, 8, 120, 5)
      .onGetText(guarded("lblTriggersGetText", [this](const TextEvent &, QString &t) {
        // The count the window shows: in a high-risk run the trigger
        // questions answered (Yes or No alike), in a points run the Yes
        // answers that score.
        t = QStringLiteral("Total of Trigger Questions Answered: ") + QString::number(triggers_);
      }));
  s.label(QString()).named(QStringLiteral("lblSummaryScore")).at(0, 14, 203.3, 5)
      .onGetText(guarded("lblSummaryScoreGetText", [this](const TextEvent &, QString &t) {
        // Recounts from the answers themselves instead of using highRiskCount_, walking the
        // query's own cursor through to its end.
        if (highRisk_) {
          int n = 0;
          for (qryRunAnswers.first(); !qryRunAnswers.eof(); qryRunAnswers.next())
            if (qryRunAnswers.fieldByName(QStringLiteral("HIGHRISK")).asBoolean() &&
                qryRunAnswers.fieldByName(QStringLiteral("CORRECT")).asBoolean())
              ++n;
          t = QStringLiteral("Total of High Risk Questions Triggered: ") + QString::number(n);
        } else {
          t = SummaryScoreText();
        }
      }));
  s.memo(QString()).named(QStringLiteral("mmCustomText")).at(0, 21, 203.3, 5)
      .onGetText(guarded("mmCustomTextGetText", [this](const TextEvent &, QString &t) { t = customText_; }));

  Band &f = r.pageFooter();
  f.setHeight(15);
  f.systemVar(SystemVar::PageSetDesc).at(0, 2, 30, 5);
  f.label(QStringLiteral("Printed On:")).at(32, 2, 22, 5).bold();
  f.systemVar(SystemVar::PrintDateTime).at(55, 2, 38, 5).format(QStringLiteral("ddddd t"));
  f.label(QStringLiteral("Printed By:")).at(95, 2, 22, 5).bold();
  f.label(QString()).at(118, 2, 30, 5)
      .onGetText(guarded("lblPrintedByGetText", [](const TextEvent &, QString &t) { t = dm().xsKRUserName; }));
  // Who completed the test, whole, on a line of its own.
  f.label(QStringLiteral("Completed By:")).at(95, 8, 26, 5).bold();
  // FullName is read from the history's current row, the run being printed.
  f.dbText(QStringLiteral("FullName"), run).at(122, 8, 81.3, 5);
}

// The custom text is read again on each print, so the report shows its current value. Any failure
// is reported instead of being passed on.
void TfrmSuicideResults::Print() {
  try {
    customText_ = hv::inmatedetails::CustomReportPlainText(kCustomTextKey);
    rptSuiResults.print(this);
  } catch (...) {
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("bbPrintClick"));
  }
}

// The answers query is closed before the base class handles the close. A failure there is
// reported, and the close still goes ahead.
void TfrmSuicideResults::closeEvent(QCloseEvent *e) {
  try {
    qryRunAnswers.close();
  } catch (...) {
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("FormClose"));
  }
  TOrnThemeForm::closeEvent(e);
}

// The global is set before exec, so it names the window while it is modal. The unique_ptr destroys
// the window on return, and its destructor clears the global. Returns exec's result.
int ShowSuicideResults() {
  auto form = std::make_unique<TfrmSuicideResults>();
  frmSuicideResults = form.get();
  return form->exec();
}
