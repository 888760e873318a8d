// The suicide screening test on the demo templates (1: high-risk, four
// questions, two of them triggers; 3: points, six questions worth 4, 3,
// 2, 1, 1 and 0, range 5 to 10), run through the questionnaire window's
// buttons: the scoring of each kind, the last question, two runs started
// in one minute, leaving a window that browses an unfinished run, an
// older unfinished run stamped finished only under its lock and left to
// the workstation that gives it, a run stamped on Exit only with its
// audit row, the run under way held under its lock
// and told when another program finished it meanwhile, an earlier run's
// comment kept out of the comments box, Previous, and the results of
// both kinds with their printed report and answer boxes.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTest>

#include "../booking_for_assessments.h"
#include "assessments/suicide/fmSuiQuestions.h"
#include "assessments/suicide/fmSuicideResults.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/devices.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "support/foreignlock.h"
#include "support/otherworkstation.h"
#include "support/testsql.h"
#include "support/uitest.h"

using namespace hv::ui;

class TestSuicideTest : public assessments_test::AssessmentTest {
  Q_OBJECT

  std::unique_ptr<ScopedMessageResponder> quiet;
  std::unique_ptr<TfrmSuiQuestions> window(int testId, bool newTest) {
    auto w = std::make_unique<TfrmSuiQuestions>();
    w->FBookNo = dm().xsKRNO;
    w->FMNINo = dm().xsKRMNINO;
    w->FTestID = testId;
    w->FNewSuicidalTest = newTest;
    w->SetUp();
    w->setModal(true);
    w->show();
    return w;
  }
  // Answers the questions in turn (true Yes, false No), Next between them.
  void answerAll(TfrmSuiQuestions &w, const QList<bool> &answers) {
    for (int i = 0; i < answers.size(); ++i) {
      QRadioButton *choice = answers[i] ? w.rbYes : w.rbNo;
      QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
      if (i + 1 < answers.size()) QTest::mouseClick(w.bbNext, Qt::LeftButton);
    }
  }
  // The printed "Answer:" lines, blanks made single.
  static QStringList answerLines(const QString &printed) {
    QStringList lines;
    for (const QString &line : printed.split(u'\n'))
      if (line.startsWith(QStringLiteral("Answer:"))) lines << line.simplified();
    return lines;
  }
  // One column of the run's answers in question order, "null" for none.
  QString storedOfRun(const QString &run, const char *column) {
    return scalar(QStringLiteral("SELECT GROUP_CONCAT(v, ',') FROM (SELECT IFNULL(%1, 'null') AS v FROM KRSURRES WHERE "
                                 "SUISUM_FKEY = :r ORDER BY QUESTION)")
                      .arg(QLatin1String(column)),
                  {{"r", run}})
        .toString();
  }

 private slots:
  void init() {
    // No box of an unexpected question waits for a click.
    quiet = std::make_unique<ScopedMessageResponder>();
    openBooking();
  }
  void cleanup() {
    s.reset();
    quiet.reset();
  }

  void scoring_data() {
    QTest::addColumn<int>("testId");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QString>("highRisk");
    // A points test takes the question's low points for Yes and No alike.
    QTest::newRow("points") << 3 << QList<bool>{true, false, true, false, true, true} << "4,3,2,1,1,0" << "1,1,1,1,1,0"
                            << "null,null,null,null,null,null";
    // A high-risk test marks a trigger question high-risk and correct,
    // answered Yes or No.
    QTest::newRow("high risk") << 1 << QList<bool>{false, true, true, false} << "null,null,null,null" << "1,1,0,0"
                               << "1,1,0,0";
  }
  void scoring() {
    QFETCH(int, testId);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, points);
    QFETCH(QString, correct);
    QFETCH(QString, highRisk);
    auto w = window(testId, true);
    ScopedMessageResponder boxes;
    QTest::mouseClick(w->bbStart, Qt::LeftButton);
    QVERIFY(w->Running());
    const QString run = w->RunKey();
    QCOMPARE(w->lblOf->text(), QString::number(answers.size()));
    answerAll(*w, answers);
    QTest::mouseClick(w->bbFinish, Qt::LeftButton);
    QVERIFY(boxes.texts().isEmpty());
    QVERIFY(!w->Running());
    QCOMPARE(storedOfRun(run, "POINTS"), points);
    QCOMPARE(storedOfRun(run, "CORRECT"), correct);
    QCOMPARE(storedOfRun(run, "HIGHRISK"), highRisk);
    QVERIFY(!scalar(QStringLiteral("SELECT SURVEYTIMEEND FROM KRSUISUM WHERE UNIQUEKEY = :r"), {{"r", run}}).isNull());
    QCOMPARE(audits(QStringLiteral("Start (Suicide Test)")), 1);
    QCOMPARE(audits(QStringLiteral("Finish (Suicide Test)")), 1);
    QCOMPARE(audits(QStringLiteral("Next (Suicide Test Question)")), answers.size() - 1);
    w->close();
  }

  // A high-risk test finished with a trigger question left unanswered:
  // that question is stored as not triggered, so the results do not
  // count it; the trigger answered (No) before it counts.
  void unansweredTriggerAtFinishTriggersNothing() {
    auto w = window(1, true);
    ScopedMessageResponder boxes({mrYes});
    QTest::mouseClick(w->bbStart, Qt::LeftButton);
    const QString run = w->RunKey();
    answerAll(*w, {false});
    QTest::mouseClick(w->bbNext, Qt::LeftButton);
    QTest::mouseClick(w->bbFinish, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("There are questions remaining.\r\n\r\n  Do you still want to "
                                                       "finish the test?")});
    QVERIFY(!w->Running());
    QCOMPARE(storedOfRun(run, "ANSWER"), QStringLiteral("0,null"));
    QCOMPARE(storedOfRun(run, "CORRECT"), QStringLiteral("1,0"));
    QCOMPARE(storedOfRun(run, "HIGHRISK"), QStringLiteral("1,0"));
    w->close();
  }

  void nextOnTheLastQuestionSavesNothing() {
    auto w = window(1, true);
    QTest::mouseClick(w->bbStart, Qt::LeftButton);
    const QString run = w->RunKey();
    answerAll(*w, {true, true, true, true});
    ScopedMessageResponder boxes;
    QTest::mouseClick(w->bbNext, Qt::LeftButton);
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("This is the last question of this test. To complete the test, click Finish")});
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("4"));
    QCOMPARE(storedOfRun(run, "CORRECT"), QStringLiteral("1,1,0,null"));
    boxes.addAnswer(mrYes);
    w->close();
    // Leaving finishes the run of this window, and scores its answer.
    QCOMPARE(boxes.texts().last(),
             QStringLiteral("Test is not complete. If you exit, only answered question will be saved. Exit anyway?"));
    QCOMPARE(storedOfRun(run, "CORRECT"), QStringLiteral("1,1,0,0"));
  }

  void nextNeedsAnAnswer() {
    auto w = window(3, true);
    QTest::mouseClick(w->bbStart, Qt::LeftButton);
    ScopedMessageResponder boxes({mrYes});
    QTest::mouseClick(w->bbNext, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("You must select an answer before continuing.")});
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("1"));
    w->close();
  }

  void twoRunsInOneMinuteKeepTheirAnswers() {
    auto w = window(3, true);
    ScopedMessageResponder boxes({mrYes, mrYes});
    QTest::mouseClick(w->bbStart, Qt::LeftButton);
    const QString first = w->RunKey();
    answerAll(*w, {true, true});
    QTest::mouseClick(w->bbFinish, Qt::LeftButton);
    QTest::mouseClick(w->bbStart, Qt::LeftButton);
    const QString second = w->RunKey();
    QVERIFY(first != second);
    answerAll(*w, {false});
    QTest::mouseClick(w->bbFinish, Qt::LeftButton);
    QCOMPARE(storedOfRun(first, "ANSWER"), QStringLiteral("1,1"));
    QCOMPARE(storedOfRun(second, "ANSWER"), QStringLiteral("0"));
    // The answers still carry their run's booking, date and start time.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRSURRES r JOIN KRSUISUM s ON s.UNIQUEKEY = r.SUISUM_FKEY AND "
                                   "s.BOOKNO = r.BOOKNO AND s.SURVEYDATE = r.SURVEYDATE AND s.SURVEYTIMESTART = "
                                   "r.SURVEYTIME WHERE s.UNIQUEKEY IN (:a, :b)"),
                    {{"a", first}, {"b", second}})
                 .toInt(),
             3);
    w->close();
  }

  // Looking at an earlier run's results in the middle of a test leaves the
  // test's own date and start time on the answers given after it.
  void earlierResultsViewedMidTest() {
    own(QStringLiteral("INSERT INTO KRSUISUM (BOOKNO, ECSOID, SUIC_ID, SURVEYDATE, SURVEYTIMESTART, SURVEYTIMEEND, "
                       "HIGH_RISK, UNIQUEKEY) VALUES (:b, :m, 3, '2026-11-30 00:00:00', '1899-12-30 08:00:00', "
                       "'1899-12-30 08:10:00', 0, 'earlierrunxxxxxxxxxxxx')"),
        {{"b", b.bookNo}, {"m", b.ecsoid}});
    auto w = window(3, true);
    ScopedMessageResponder boxes({mrYes, mrYes});
    QTest::mouseClick(w->bbStart, Qt::LeftButton);
    const QString run = w->RunKey();
    answerAll(*w, {true});
    QTest::mouseClick(w->bbNext, Qt::LeftButton);
    QVERIFY(w->dbgrdHistory->dataSet()->locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("earlierrunxxxxxxxxxxxx")));
    bool shown = false;
    hv::test::whenModal([&](QWidget *results) {
      shown = true;
      results->close();
    });
    QVERIFY(w->bbViewResults->isEnabled());
    QTest::mouseClick(w->bbViewResults, Qt::LeftButton);
    QVERIFY(shown);
    answerAll(*w, {false, true});
    QTest::mouseClick(w->bbFinish, Qt::LeftButton);
    QCOMPARE(storedOfRun(run, "ANSWER"), QStringLiteral("1,0,1"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRSURRES r JOIN KRSUISUM s ON s.UNIQUEKEY = r.SUISUM_FKEY AND "
                                   "s.BOOKNO = r.BOOKNO AND s.SURVEYDATE = r.SURVEYDATE AND s.SURVEYTIMESTART = "
                                   "r.SURVEYTIME WHERE s.UNIQUEKEY = :r"),
                    {{"r", run}})
                 .toInt(),
             3);
    w->close();
  }

  // A run another program wrote without its run key is found by its
  // booking, date and start time, the start time held to the value read
  // within the steps of SQL Server's datetime (1/300 s), as the program's
  // other checks of a value read hold it: its answers stored 2 ms from the
  // start time as read are the run's; those of a run a second later are not.
  void runWithoutItsKeyFoundWithinDatetimeSteps() {
    own(QStringLiteral("INSERT INTO KRSUISUM (BOOKNO, ECSOID, SUIC_ID, SURVEYDATE, SURVEYTIMESTART, SURVEYTIMEEND, "
                       "HIGH_RISK, UNIQUEKEY) VALUES (:b, :m, 3, '2026-11-30 00:00:00', '1899-12-30 08:00:00.997', "
                       "'1899-12-30 08:10:00', 0, 'keptrunxxxxxxxxxxxxxxx')"),
        {{"b", b.bookNo}, {"m", b.ecsoid}});
    const char *answer = "INSERT INTO KRSURRES (BOOKNO, ECSOID, SURVEYDATE, SURVEYTIME, QUESTION, QUESTDESC, ANSWER, HIGHRISK, "
                         "CORRECT, POINTS, UNIQUEKEY) VALUES (:b, :m, '2026-11-30 00:00:00', :t, :q, 'Question', 1, 0, 1, 2, :k)";
    own(QLatin1String(answer), {{"b", b.bookNo}, {"m", b.ecsoid}, {"t", QStringLiteral("1899-12-30 08:00:00.995")}, {"q", 1},
                                {"k", QStringLiteral("keptanswer1xxxxxxxxxxx")}});
    own(QLatin1String(answer), {{"b", b.bookNo}, {"m", b.ecsoid}, {"t", QStringLiteral("1899-12-30 08:00:00.999")}, {"q", 2},
                                {"k", QStringLiteral("keptanswer2xxxxxxxxxxx")}});
    own(QLatin1String(answer), {{"b", b.bookNo}, {"m", b.ecsoid}, {"t", QStringLiteral("1899-12-30 08:00:02")}, {"q", 1},
                                {"k", QStringLiteral("otheranswerxxxxxxxxxxx")}});
    auto w = window(3, true);
    QVERIFY(w->dbgrdHistory->dataSet()->locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("keptrunxxxxxxxxxxxxxxx")));
    QString questions, total;
    hv::test::whenModal([&](QWidget *m) {
      auto *r = qobject_cast<TfrmSuicideResults *>(m);
      if (!r) return;
      questions = r->lblNumberOfQuestions->text();
      total = r->lblTestResults->text();
      r->close();
    });
    QTest::mouseClick(w->bbViewResults, Qt::LeftButton);
    QCOMPARE(questions, QStringLiteral("2"));
    QCOMPARE(total, QStringLiteral("4"));
    w->close();
  }

  void browsingAnUnfinishedRunCanBeLeft() {
    own(QStringLiteral("INSERT INTO KRSUISUM (BOOKNO, ECSOID, SUIC_ID, SURVEYDATE, SURVEYTIMESTART, HIGH_RISK, UNIQUEKEY) "
                       "VALUES (:b, :m, 3, '2026-11-30 00:00:00', '1899-12-30 08:00:00', 0, 'unfinishedrunxxxxxxxxx')"),
        {{"b", b.bookNo}, {"m", b.ecsoid}});
    auto w = window(0, false);
    QVERIFY(!w->bbStart->isEnabled());
    ScopedMessageResponder boxes;
    w->close();
    QVERIFY(boxes.texts().isEmpty());
    QVERIFY(!w->isVisible());
    QVERIFY(scalar(QStringLiteral("SELECT SURVEYTIMEEND FROM KRSUISUM WHERE UNIQUEKEY = 'unfinishedrunxxxxxxxxx'")).isNull());
    QVERIFY(scalar(QStringLiteral("SELECT CompletedByNo FROM KRSUISUM WHERE UNIQUEKEY = 'unfinishedrunxxxxxxxxx'")).isNull());
  }

  // Leaving a window that may run tests while an older unfinished run is
  // the history's current row asks, and Yes stamps that run finished,
  // under its lock. A run another workstation holds is being given there:
  // the window says so, once, without asking about a test it did not
  // start, leaves the run as stored and closes all the same; so with a
  // lock of another computer and with a second connection's edit (another
  // workstation of this one).
  void olderRunIsStampedUnderItsLock_data() {
    QTest::addColumn<QString>("holder");
    QTest::newRow("free") << "";
    QTest::newRow("held by another computer") << "computer";
    QTest::newRow("held by another workstation") << "workstation";
  }
  void olderRunIsStampedUnderItsLock() {
    QFETCH(QString, holder);
    const bool held = !holder.isEmpty();
    const QString run = QStringLiteral("unfinishedrunxxxxxxxxx");
    own(QStringLiteral("INSERT INTO KRSUISUM (BOOKNO, ECSOID, SUIC_ID, SURVEYDATE, SURVEYTIMESTART, HIGH_RISK, UNIQUEKEY) "
                       "VALUES (:b, :m, 3, '2026-11-30 00:00:00', '1899-12-30 08:00:00', 0, :k)"),
        {{"b", b.bookNo}, {"m", b.ecsoid}, {"k", run}});
    std::unique_ptr<hv::test::OtherWorkstation> other;
    if (holder == QLatin1String("computer")) hv::test::plantForeignRecordLock(s->jail(), QStringLiteral("KRSUISUM"), run);
    if (holder == QLatin1String("workstation")) {
      other = std::make_unique<hv::test::OtherWorkstation>(s->suite().jailConnectionString(), QStringLiteral("KRSUISUM"),
                                                           run);
      QVERIFY(other->edit());
    }
    auto release = qScopeGuard([&] {
      other.reset();
      hv::test::dropForeignRecordLock(s->jail(), QStringLiteral("KRSUISUM"), run);
    });
    auto w = window(3, true);
    QCOMPARE(dm().qrySuiSummary.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), run);
    ScopedMessageResponder boxes({mrYes});
    w->close();
    QVERIFY(!w->isVisible());
    const QStringList told = boxes.texts();
    QCOMPARE(told.size(), 1);
    if (held) {
      QVERIFY2(told.first().startsWith(QLatin1String("This test is being given on another workstation.")),
               qPrintable(told.first()));
      if (holder == QLatin1String("computer"))
        QVERIFY2(told.first().contains(QLatin1String("WS-FRONTDESK")), qPrintable(told.first()));
    } else {
      QVERIFY(told.first().startsWith(QLatin1String("Test is not complete.")));
    }
    QCOMPARE(scalar(QStringLiteral("SELECT SURVEYTIMEEND FROM KRSUISUM WHERE UNIQUEKEY = :k"), {{"k", run}}).isNull(), held);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(),
             held ? 1 : 0);
    // The stamp is recorded; a run left as stored is not.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Finish (Suicide Test)' AND KEY1 = "
                                   ":b AND KEY2 = :m AND EVENT_TABLE = 'KRSUISUM'"),
                    {{"b", b.bookNo}, {"m", b.ecsoid}})
                 .toInt(),
             held ? 0 : 1);
  }

  // Exit with Yes stamps a run finished (the run under way, or an older
  // unfinished one) together with its audit row: an audit row that
  // cannot be written stamps nothing, is told once and keeps the window.
  void exitStampsARunWithItsAuditRow_data() {
    QTest::addColumn<bool>("older");
    QTest::addColumn<bool>("auditRefused");
    QTest::newRow("run under way") << false << false;
    QTest::newRow("run under way, audit refused") << false << true;
    QTest::newRow("older run") << true << false;
    QTest::newRow("older run, audit refused") << true << true;
  }
  void exitStampsARunWithItsAuditRow() {
    QFETCH(bool, older);
    QFETCH(bool, auditRefused);
    QString run = QStringLiteral("unfinishedrunxxxxxxxxx");
    if (older)
      own(QStringLiteral("INSERT INTO KRSUISUM (BOOKNO, ECSOID, SUIC_ID, SURVEYDATE, SURVEYTIMESTART, HIGH_RISK, "
                         "UNIQUEKEY) VALUES (:b, :m, 3, '2026-11-30 00:00:00', '1899-12-30 08:00:00', 0, :k)"),
          {{"b", b.bookNo}, {"m", b.ecsoid}, {"k", run}});
    auto w = window(3, true);
    if (!older) {
      ScopedMessageResponder started;
      QTest::mouseClick(w->bbStart, Qt::LeftButton);
      QVERIFY(w->Running());
      run = w->RunKey();
      answerAll(*w, {true, false});
    }
    QCOMPARE(dm().qrySuiSummary.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), run);
    if (auditRefused)
      own(QStringLiteral("CREATE TRIGGER test_refuse_finish_audit BEFORE INSERT ON JAILTRANSLOG WHEN NEW.NOTE2 LIKE "
                         "'Finish %' BEGIN SELECT RAISE(ABORT, 'audit refused by the test'); END"));
    QStringList told;
    {
      ScopedMessageResponder boxes({mrYes});
      QTest::mouseClick(w->bbExit, Qt::LeftButton);
      told = boxes.texts();
    }
    if (auditRefused) own(QStringLiteral("DROP TRIGGER test_refuse_finish_audit"));
    QVERIFY2(!told.isEmpty() && told.first().startsWith(QLatin1String("Test is not complete.")),
             qPrintable(told.join(u'|')));
    QCOMPARE(told.size(), auditRefused ? 2 : 1);
    if (auditRefused)
      QVERIFY2(told.last().contains(QLatin1String("audit refused by the test")), qPrintable(told.last()));
    QCOMPARE(w->isVisible(), auditRefused);
    QCOMPARE(scalar(QStringLiteral("SELECT SURVEYTIMEEND FROM KRSUISUM WHERE UNIQUEKEY = :k"), {{"k", run}}).isNull(),
             auditRefused);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Finish (Suicide Test)' AND KEY1 = "
                                   ":b AND KEY2 = :m AND EVENT_TABLE = 'KRSUISUM' AND EVENT = 1"),
                    {{"b", b.bookNo}, {"m", b.ecsoid}})
                 .toInt(),
             auditRefused ? 0 : 1);
    if (auditRefused) {
      // Exit again, the row written this time: the run is finished.
      ScopedMessageResponder boxes({mrYes});
      QTest::mouseClick(w->bbExit, Qt::LeftButton);
      QVERIFY(!w->isVisible());
      QVERIFY(!scalar(QStringLiteral("SELECT SURVEYTIMEEND FROM KRSUISUM WHERE UNIQUEKEY = :k"), {{"k", run}}).isNull());
      QCOMPARE(audits(QStringLiteral("Finish (Suicide Test)")), 1);
    }
  }

  // The run under way is this window's from Start to Finish: another
  // workstation (a second connection) cannot take its record lock while
  // it is given, and can once it is finished.
  void runUnderWayIsHeldAgainstOtherWorkstations() {
    auto w = window(3, true);
    ScopedMessageResponder boxes({mrYes});
    QTest::mouseClick(w->bbStart, Qt::LeftButton);
    QVERIFY(w->Running());
    const QString run = w->RunKey();
    hv::test::OtherWorkstation other(s->suite().jailConnectionString(), QStringLiteral("KRSUISUM"), run);
    QVERIFY(!other.couldEdit());
    answerAll(*w, {true, false});
    QVERIFY(!other.couldEdit());
    QTest::mouseClick(w->bbFinish, Qt::LeftButton);
    QVERIFY(!w->Running());
    QVERIFY(other.couldEdit());
    QCOMPARE(audits(QStringLiteral("Finish (Suicide Test)")), 1);
    w->close();
  }

  // A run under way that another program finished (or deleted) meanwhile,
  // through a second connection that takes no lock: Finish, or leaving
  // with Yes, reads the run again as it stores, tells the officer once,
  // and stores nothing of its own (no stamp over the other's, no last
  // answer, no "Finish" row); the run is no longer under way here, its
  // lock is let go and the window closes when it was being left.
  void runFinishedElsewhereIsToldAndLeft_data() {
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("leaving");
    QTest::addColumn<QString>("told");
    const QString finished = QStringLiteral("This test has been finished meanwhile by another user. Nothing was saved.");
    const QString gone = QStringLiteral("This test no longer exists: another user has deleted it. Nothing was saved.");
    QTest::newRow("finished elsewhere, Finish") << false << false << finished;
    QTest::newRow("finished elsewhere, Exit") << false << true << finished;
    QTest::newRow("deleted elsewhere, Finish") << true << false << gone;
  }
  void runFinishedElsewhereIsToldAndLeft() {
    QFETCH(bool, deleted);
    QFETCH(bool, leaving);
    QFETCH(QString, told);
    auto w = window(3, true);
    ScopedMessageResponder boxes({mrYes, mrYes});
    QTest::mouseClick(w->bbStart, Qt::LeftButton);
    const QString run = w->RunKey();
    answerAll(*w, {true, false});
    {
      hv::db::Connection other;
      other.setConnectionString(s->suite().jailConnectionString());
      hv::test::ownSql([&] {
        return deleted ? other.execute(QStringLiteral("DELETE FROM KRSUISUM WHERE UNIQUEKEY = :k"), {{"k", run}})
                       : other.execute(QStringLiteral("UPDATE KRSUISUM SET SURVEYTIMEEND = '1899-12-30 09:15:00', "
                                                      "CompletedByNo = '9002' WHERE UNIQUEKEY = :k"),
                                       {{"k", run}});
      });
    }
    boxes.clear();
    if (leaving)
      QTest::mouseClick(w->bbExit, Qt::LeftButton);
    else
      QTest::mouseClick(w->bbFinish, Qt::LeftButton);
    QCOMPARE(boxes.texts(), (QStringList{leaving ? QStringLiteral("Test is not complete. If you exit, only answered "
                                                                  "question will be saved. Exit anyway?")
                                                 : QStringLiteral("There are questions remaining.\r\n\r\n  Do you "
                                                                  "still want to finish the test?"),
                                         told}));
    QVERIFY(!w->Running());
    QCOMPARE(w->isVisible(), !leaving);
    if (!leaving) QVERIFY(w->bbStart->isEnabled());
    QCOMPARE(audits(QStringLiteral("Finish (Suicide Test)")), 0);
    if (!deleted) {
      QCOMPARE(scalar(QStringLiteral("SELECT SURVEYTIMEEND || '|' || CompletedByNo FROM KRSUISUM WHERE UNIQUEKEY = :k"),
                      {{"k", run}})
                   .toString(),
               QStringLiteral("1899-12-30 09:15:00|9002"));
    }
    // The first answer went with Next; the second, given on the question
    // shown, was not stored.
    QCOMPARE(storedOfRun(run, "ANSWER"), QStringLiteral("1,null"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
    w->close();
  }

  // A high-risk run: Previous goes back a question with its answer and,
  // on the first question, moves nothing; the results window counts the
  // trigger questions answered Yes or No and prints them as high risk.
  void highRiskResultsAndPrevious() {
    auto w = window(1, true);
    ScopedMessageResponder boxes;
    QTest::mouseClick(w->bbStart, Qt::LeftButton);
    answerAll(*w, {false, true});
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("2"));
    QTest::mouseClick(w->bbPrevious, Qt::LeftButton);
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("1"));
    QVERIFY(w->rbNo->isChecked());
    QVERIFY(!w->rbYes->isChecked());
    QTest::mouseClick(w->bbPrevious, Qt::LeftButton);
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("1"));
    QCOMPARE(audits(QStringLiteral("Previous (Suicide Test Question)")), 2);
    QTest::mouseClick(w->bbNext, Qt::LeftButton);
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("2"));
    QVERIFY(w->rbYes->isChecked());
    QTest::mouseClick(w->bbNext, Qt::LeftButton);
    answerAll(*w, {true, false});
    QTest::mouseClick(w->bbFinish, Qt::LeftButton);
    QVERIFY(boxes.texts().isEmpty());
    QString type, highRisk, triggers, questions, printed;
    bool highRiskGroup = false, pointsGroup = true;
    QStringList titles;
    hv::test::whenModal([&](QWidget *m) {
      auto *r = qobject_cast<TfrmSuicideResults *>(m);
      if (!r) return;
      type = r->lblTestType->text();
      highRisk = r->lblHighRiskTotal->text();
      triggers = r->lblTriggerAnswered->text();
      questions = r->lblNumberOfQuestions->text();
      highRiskGroup = r->gbHighRisk->isEnabled();
      pointsGroup = r->gbPoints->isEnabled();
      for (int c = 0; c < r->dbgrdSuicideQuestionResults->model()->columnCount(); ++c)
        titles << r->dbgrdSuicideQuestionResults->model()->headerData(c, Qt::Horizontal).toString();
      auto doc = r->rptSuiResults.generate();
      for (int p = 0; p < doc.pageCount(); ++p) printed += doc.pageText(p);
      QTest::mouseClick(r->bbClose, Qt::LeftButton);
    });
    QTest::mouseClick(w->bbViewResults, Qt::LeftButton);
    QCOMPARE(type, QStringLiteral("Results For Test Type [ High Risk ]"));
    QCOMPARE(questions, QStringLiteral("4"));
    // Both trigger questions count, the one answered No as well.
    QCOMPARE(highRisk, QStringLiteral("2"));
    QCOMPARE(triggers, QStringLiteral("2"));
    QVERIFY(highRiskGroup);
    QVERIFY(!pointsGroup);
    QCOMPARE(titles, (QStringList{QStringLiteral("Question"), QStringLiteral("Yes?"), QStringLiteral("High Risk")}));
    QVERIFY2(printed.contains(QStringLiteral("Suicide Test - High Risk")), qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("Total of High Risk Questions Triggered: 2")));
    QVERIFY(printed.contains(QStringLiteral("Total of Trigger Questions Answered: 2")));
    // Who completed the test, whole: last, first and middle name as the
    // employee table holds them.
    const QString officer =
        scalar(QStringLiteral("SELECT TRIM(E.LNAME) || ' ' || TRIM(E.FNAME) || ' ' || TRIM(IFNULL(E.MNAME, '')) FROM "
                              "KRSuiSum S JOIN EMPMAST..EMPMAST E ON E.PERNO = S.CompletedByNo ORDER BY S.SURVEYDATE "
                              "DESC, S.SURVEYTIMESTART DESC LIMIT 1"))
            .toString()
            .trimmed();
    QVERIFY(officer.size() > 14);
    QVERIFY2(printed.contains(QStringLiteral("Completed By:")), qPrintable(printed));
    QVERIFY2(printed.contains(officer), qPrintable(officer + QStringLiteral(" in ") + printed));
    QCOMPARE(answerLines(printed), (QStringList{QStringLiteral("Answer: [ ] Yes [X] No High Risk"),
                                       QStringLiteral("Answer: [X] Yes [ ] No High Risk"),
                                       QStringLiteral("Answer: [X] Yes [ ] No"), QStringLiteral("Answer: [ ] Yes [X] No")}));
    w->close();
  }

  // The comments box shows the comment of the run under way only: an
  // earlier run's comment is not there before Start or after Finish.
  void earlierCommentNotShown() {
    {
      auto w = window(3, true);
      ScopedMessageResponder boxes({mrYes});
      QTest::mouseClick(w->bbStart, Qt::LeftButton);
      answerAll(*w, {true});
      w->dbmmoComments->setFocus();
      QTest::keyClicks(w->dbmmoComments, QStringLiteral("Tearful at intake"));
      QTest::mouseClick(w->bbFinish, Qt::LeftButton);
      QCOMPARE(w->dbmmoComments->toPlainText(), QString());
      w->close();
    }
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRSURRES WHERE COMMENTS = 'Tearful at intake'")).toInt(), 1);
    auto w = window(3, true);
    QCOMPARE(w->dbmmoComments->toPlainText(), QString());
    QVERIFY(!w->rbYes->isChecked() && !w->rbNo->isChecked());
    ScopedMessageResponder boxes({mrYes});
    QTest::mouseClick(w->bbStart, Qt::LeftButton);
    QCOMPARE(w->dbmmoComments->toPlainText(), QString());
    w->close();
  }

  void results_data() {
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("scoreLine");
    // The trigger questions of a points run: those answered Yes that
    // score; the window and its printout count the same.
    QTest::addColumn<QString>("triggers");
    QTest::newRow("Yes to 4 and 3 points") << QList<bool>{true, true, false, false, false, false} << "7"
                                           << "Score: 7.  Scores with the range of 5 to 10 indicate Suicidal Tendencies"
                                           << "2";
    QTest::newRow("Yes only to the 0-point question") << QList<bool>{false, false, false, false, false, true} << "0"
                                                      << "Score: 0.  Scores with the range of 5 to 10 indicate Suicidal "
                                                         "Tendencies"
                                                      << "0";
  }
  void results() {
    QFETCH(QList<bool>, answers);
    QFETCH(QString, total);
    QFETCH(QString, scoreLine);
    QFETCH(QString, triggers);
    auto w = window(3, true);
    ScopedMessageResponder boxes;
    QTest::mouseClick(w->bbStart, Qt::LeftButton);
    answerAll(*w, answers);
    w->dbmmoComments->setPlainText(QStringLiteral("Calm, answered every question."));
    hv::test::saveScreenshot(w.get(), QStringLiteral("suicide-test"));
    QTest::mouseClick(w->bbFinish, Qt::LeftButton);
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("1"));
    // Another template is current in the template list meanwhile.
    dtmJAILCFG->tblCFGSUICTEST.close();
    dtmJAILCFG->tblCFGSUICTEST.open();
    dtmJAILCFG->tblCFGSUICTEST.first();
    QString shownTotal, shownLow, shownHigh, shownTriggers, printed;
    hv::test::whenModal([&](QWidget *m) {
      auto *r = qobject_cast<TfrmSuicideResults *>(m);
      if (!r) return;
      shownTotal = r->lblTestResults->text();
      shownTriggers = r->lblTriggerAnswered->text();
      shownLow = r->lblLow->text();
      shownHigh = r->lblHigh->text();
      auto doc = r->rptSuiResults.generate();
      for (int p = 0; p < doc.pageCount(); ++p) printed += doc.pageText(p);
      hv::test::saveScreenshot(r, QStringLiteral("suicide-results"));
      if (!qEnvironmentVariable("HALVERN_SCREENSHOT_DIR").isEmpty())
        hv::report::ImageDevice::renderPage(doc, 0, 96)
            .save(qEnvironmentVariable("HALVERN_SCREENSHOT_DIR") + QStringLiteral("/reports/suicide-results.png"));
      QTest::mouseClick(r->bbClose, Qt::LeftButton);
    });
    QTest::mouseClick(w->bbViewResults, Qt::LeftButton);
    QCOMPARE(shownTotal, total);
    QCOMPARE(shownLow, QStringLiteral("5"));
    QCOMPARE(shownHigh, QStringLiteral("10"));
    QVERIFY2(printed.contains(scoreLine), qPrintable(printed));
    QCOMPARE(shownTriggers, triggers);
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("Total of Trigger Questions Answered: ") + triggers +
                                                 QStringLiteral("(?!\\d)"))),
             qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("Suicide Test - Based On Points")));
    QVERIFY(printed.contains(QStringLiteral("Question 6")));
    // Each answer prints with the box of the answer given ticked.
    QStringList expected;
    const int points[] = {4, 3, 2, 1, 1, 0};
    for (int i = 0; i < answers.size(); ++i)
      expected << (answers[i] ? QStringLiteral("Answer: [X] Yes [ ] No Point Value: %1")
                              : QStringLiteral("Answer: [ ] Yes [X] No Point Value: %1"))
                      .arg(points[i]);
    QCOMPARE(answerLines(printed), expected);
    QCOMPARE(audits(QStringLiteral("View Results (Suicide Test)")), 1);
    // The booking's answers are all there again.
    QCOMPARE(dm().qryAnswer.recordCount(),
             scalar(QStringLiteral("SELECT COUNT(*) FROM KRSURRES WHERE BOOKNO = :b"), {{"b", b.bookNo}}).toInt());
    w->close();
  }
};

QTEST_MAIN(TestSuicideTest)
#include "test_suicidetest.moc"
