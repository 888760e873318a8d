// The movement program's main window on the demo suite, through its real
// widgets: sign-in, the facility choice, the list with its time windows,
// colours and masking, marking, refresh and exit.
#include <QTest>

#include <QButtonGroup>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QStatusBar>
#include <csignal>
#include <optional>

#include "support/boundvalues.h"
#include "support/killchild.h"

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "movement/dmMove.h"
#include "movement/fmMoveMainMenu.h"
#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/db/sqlcapturetap.h"
#include "platform/db/sqldialect.h"
#include "platform/report/preview.h"
#include "platform/report/reporterror.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/statuspanels.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/uitest.h"
#include "support/testsql.h"

using hv::ui::ScopedMessageResponder;

namespace {
// The message a refused sign-in must show. Two rows of signInByArguments_data expect it: one for a
// user without the run right and one where a higher level is asked for.
const QString kRights = QStringLiteral("You have insufficient rights to access this module. Contact your System Administrator.");

// Child process: holds the record lock of one movement until killed.
int holdLock(const QString &connStr, const QString &key) {
  // The connection string and movement key both come from the command line that
  // aRowLockedByAnotherProgram passes to the child process.
  hv::db::Connection c;
  c.setConnectionString(connStr);
  TNvMSQuery q;
  q.setConnection(&c);
  q.setSqlText(QStringLiteral("SELECT M.COMPLETE, M.UNIQUEKEY FROM KRMOVE M WHERE M.UNIQUEKEY = '%1'").arg(key));
  q.open();
  // Putting the opened row into edit is the step that holds the lock. The line written to stdout
  // comes only after it, so when the parent sees output, the lock is in place.
  q.edit();
  QTextStream(stdout) << "locked" << Qt::endl;
  // Sleeping keeps the process, and with it the lock, alive. The parent kills it long before the
  // 120 seconds end.
  QThread::sleep(120);
  return 0;
}

// Runs one query with a TestOwnSql guard alive and returns the first column of the first row.
QVariant scalar(hv::db::Connection &c, const QString &sql) {
  const hv::test::TestOwnSql ownSql;
  const auto rs = c.select(sql);
  // An empty result gives an invalid QVariant. Callers then read 0 from toInt or an empty string
  // from toString.
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}

// Picks facility row `row` in the chooser when it comes up while `run`
// runs (-1: cancel).
void withFacilityChoice(int row, const std::function<void()> &run) {
  // Polls every 10 ms instead of waiting on a signal. The chooser is modal and opens inside run(),
  // so only a timer served by the dialog's own event loop can reach it.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&poll, row] {
    auto *dialog = qobject_cast<hv::ui::LookupDialog *>(QApplication::activeModalWidget());
    // Ticks before the chooser is up do nothing. If no chooser ever comes, the timer just dies
    // when this function returns.
    if (!dialog || !dialog->isVisible()) return;
    // Stopped first, so the dialog is answered exactly once.
    poll.stop();
    if (row < 0) {
      dialog->reject();
      return;
    }
    // The row is made current before accepting, so it is the current facility row when the dialog
    // closes.
    dtmJAILCFG->tblCFGFACI.setRecNo(row);
    dialog->accept();
  });
  poll.start();
  run();
}
}  // namespace

// One fixture is shared by every test slot: a demo suite, the program running in it, the movement
// data modules, and a direct connection used to read and change stored rows behind the program's
// back.
class TestMainWindow : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TempSuite> suite;
  std::unique_ptr<hv::test::ProgramInSuite> program;
  // Parent of the data modules that CreateMovementDataModules makes. Resetting it destroys them.
  std::unique_ptr<QObject> modules;
  // Separate from the program's own connection, so checks read what was actually stored.
  hv::db::Connection jail;

  // Builds a main window with the given arguments and answers the facility chooser with
  // facilityRow (-1 cancels). The window is shown and awaited only when it did not ask to
  // terminate, so refused sign-ins come back hidden.
  std::unique_ptr<TfrmHalvernMainMenu> open(const QStringList &args, int facilityRow = 0) {
    // The facility table is closed first, so every window starts from a closed table, whatever the
    // previous test left open.
    if (dtmJAILCFG->tblCFGFACI.active()) dtmJAILCFG->tblCFGFACI.close();
    std::unique_ptr<TfrmHalvernMainMenu> w;
    withFacilityChoice(facilityRow, [&] { w = std::make_unique<TfrmHalvernMainMenu>(args); });
    if (!w->TerminateRequested()) {
      w->show();
      if (!QTest::qWaitForWindowExposed(w.get())) qWarning("the main window was not shown");
    }
    return w;
  }
  // The WHERE fragment is pasted into the SQL as is. Callers pass "1 = 1" to count every log row.
  int logRows(const QString &where) {
    return scalar(jail, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE ") + where).toInt();
  }

 private slots:
  void initTestCase() {
    hv::schema::DemoSize size = hv::test::TempSuite::defaultDemoSize();
    size.now = QDateTime();  // the present, so that the time windows hold movements
    suite = std::make_unique<hv::test::TempSuite>(hv::test::TempSuite::Demo, size);
    program = std::make_unique<hv::test::ProgramInSuite>(*suite);
    modules = std::make_unique<QObject>();
    // The modules are created under `modules`, so cleanupTestCase can destroy them before the
    // program.
    CreateMovementDataModules(modules.get());
    jail.setConnectionString(suite->jailConnectionString());
  }
  // The modules go before the program. The suite itself is left to the fixture's destructor.
  void cleanupTestCase() {
    modules.reset();
    program.reset();
  }

  // Each row gives the arguments, whether the window runs, the access level it should end with,
  // and the one box text expected (empty means no box at all).
  void signInByArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("message");
    QTest::newRow("full access") << QStringList{"DEMO_FA", "FA"} << true << "FA" << "";
    QTest::newRow("no run right") << QStringList{"DEMO_XX", "XX"} << false << "" << kRights;
    // Asking for FA with a user that holds LA still runs, with the level lowered to LA.
    QTest::newRow("level above what is held") << QStringList{"DEMO_LA", "FA"} << true << "LA" << "";
    // Asking for a high level does not rescue a user with no run right.
    QTest::newRow("held level given too high for XX") << QStringList{"DEMO_XX", "FA"} << false << "" << kRights;
    QTest::newRow("unknown user") << QStringList{"BOB", "FA"} << false << "" << "User 'BOB' does not exist.";
    // A blank name ends the program without showing any box.
    QTest::newRow("blank name") << QStringList{"  "} << false << "" << "";
  }
  void signInByArguments() {
    QFETCH(QStringList, args);
    QFETCH(bool, runs);
    QFETCH(QString, level);
    QFETCH(QString, message);
    ScopedMessageResponder boxes;
    auto w = open(args);
    // TerminateRequested is the inverse of "runs".
    QCOMPARE(!w->TerminateRequested(), runs);
    // An empty expectation demands that no box appeared, not merely that no matching one did.
    if (message.isEmpty())
      QVERIFY(boxes.texts().isEmpty());
    else
      QVERIFY2(boxes.texts().contains(message), qPrintable(boxes.texts().join(u'|')));
    // A refused sign-in has no status bar or timer worth checking.
    if (!runs) return;
    QCOMPARE(w->xsKRMoveAccessLevel, level);
    // Status panels 0 to 3 hold user name, level, agency and version, each in square brackets.
    QCOMPARE(hv::ui::statusPanelText(w->barHVRecord, 0), QStringLiteral("User Name: [%1]").arg(args[0]));
    QCOMPARE(hv::ui::statusPanelText(w->barHVRecord, 1), QStringLiteral("User Access Level: [%1]").arg(level));
    QVERIFY(hv::ui::statusPanelText(w->barHVRecord, 2).startsWith(QStringLiteral("Agency: [")));
    QCOMPARE(hv::ui::statusPanelText(w->barHVRecord, 3), QStringLiteral("Version: [%1]").arg(QStringLiteral(HALVERN_VERSION)));
    QVERIFY(w->MoveRefresh.isActive());
    // The title starts with the chosen facility's id.
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Halvern (Inmate Movements) For Facility [ ") + dtmKarrow->xsFacilityID));
  }

  // Empties the log, signs in, and expects exactly one row: event 24 against KRMOVE, with empty
  // keys and NOTE3, and the user's PERNO as USER_KEY.
  void logInRowHasItsColumns() {
    jail.execute(QStringLiteral("DELETE FROM JAILTRANSLOG"));
    auto w = open({QStringLiteral("DEMO_FA"), QStringLiteral("FA")});
    const auto rs = jail.select(QStringLiteral("SELECT KEY1, KEY2, KEY3, NOTE1, NOTE2, NOTE3, USER_ID, USER_KEY, EVENT, EVENT_TABLE FROM JAILTRANSLOG"));
    QCOMPARE(rs.rows.size(), size_t(1));
    const auto &r = rs.rows.front();
    // Indexes 0 to 2 are KEY1 to KEY3, following the column order of the select above.
    for (int i : {0, 1, 2}) QVERIFY(r[i].toString().isEmpty());
    QCOMPARE(r[3].toString(), QStringLiteral("Halvern Module"));
    QCOMPARE(r[4].toString(), QStringLiteral("Log In Halvern"));
    QVERIFY(r[5].toString().isEmpty());
    QCOMPARE(r[6].toString(), QStringLiteral("DEMO_FA"));
    QCOMPARE(r[7].toString(), dtmAccess->GetLoginPERNO(QStringLiteral("DEMO_FA")));
    // Checked separately, so two empty values cannot pass the comparison above.
    QVERIFY(!r[7].toString().isEmpty());
    QCOMPARE(r[8].toInt(), 24);
    QCOMPARE(r[9].toString(), QStringLiteral("KRMOVE"));
  }

  void facilityChoice() {
    // Cancelling the chooser ends the program.
    {
      // Row -1 makes the chooser be rejected.
      auto w = open({QStringLiteral("DEMO_FA"), QStringLiteral("FA")}, -1);
      QVERIFY(w->TerminateRequested());
    }
    // The second facility is taken.
    {
      auto w = open({QStringLiteral("DEMO_FA"), QStringLiteral("FA")}, 1);
      // Row 1 is made current again before reading it, because the window may have moved the
      // table's cursor after the choice.
      dtmJAILCFG->tblCFGFACI.setRecNo(1);
      QCOMPARE(dtmKarrow->xsFacilityID, dtmJAILCFG->tblCFGFACI.fieldByName(QStringLiteral("FACILITYID")).asString());
      // Every movement listed must belong to the chosen facility.
      for (dtmMove->qryMove.first(); !dtmMove->qryMove.eof(); dtmMove->qryMove.next())
        QCOMPARE(dtmMove->qryMove.fieldByName(QStringLiteral("FACICODE")).asString(), dtmKarrow->xsFacilityID);
    }
  }

  // Cuts the facilities down to one and then to none. A one-facility suite takes that facility
  // without a chooser; an empty one shows a notice and runs with no facility.
  void oneAndNoFacility() {
    // The facilities are put back whatever happens below.
    hv::test::ownSql([&] { jail.execute(QStringLiteral("CREATE TABLE CFGFACI_SAVED AS SELECT * FROM CFGFACI")); });
    // A scope guard, so the facilities come back even when a check fails and returns early from
    // the function.
    auto restore = qScopeGuard([this] {
      const hv::test::TestOwnSql own;
      jail.execute(QStringLiteral("DELETE FROM CFGFACI"));
      jail.execute(QStringLiteral("INSERT INTO CFGFACI SELECT * FROM CFGFACI_SAVED"));
      jail.execute(QStringLiteral("DROP TABLE CFGFACI_SAVED"));
    });
    // The facility with the lowest id is the one kept.
    const QString keep = scalar(jail, QStringLiteral("SELECT TOP 1 FACILITYID FROM CFGFACI ORDER BY FACILITYID")).toString();
    jail.execute(QStringLiteral("DELETE FROM CFGFACI WHERE FACILITYID <> :f"), {{QStringLiteral("f"), keep}});
    {
      ScopedMessageResponder boxes;
      // Row 5 does not exist once only one facility is left. The test relies on no chooser
      // appearing at all.
      auto w = open({QStringLiteral("DEMO_FA"), QStringLiteral("FA")}, 5);  // no chooser comes
      QVERIFY(!w->TerminateRequested());
      QCOMPARE(dtmKarrow->xsFacilityID, keep);
      QVERIFY(boxes.texts().isEmpty());
      // Actions are updated before their enabled state is read, as everywhere in this fixture.
      w->actChangeFacility->update();
      QVERIFY(!w->actChangeFacility->isEnabled());
    }
    jail.execute(QStringLiteral("DELETE FROM CFGFACI"));
    {
      // Answers the notice with Ok and any following question with No.
      ScopedMessageResponder boxes({hv::ui::mrOk, hv::ui::mrNo});
      auto w = open({QStringLiteral("DEMO_FA"), QStringLiteral("FA")}, 5);
      QVERIFY(!w->TerminateRequested());
      QCOMPARE(boxes.texts().value(0), QStringLiteral("No Facilities had been configure. Please contact you administrator"));
      QVERIFY(dtmKarrow->xsFacilityID.isEmpty());
    }
  }

  // The movements of a facility scheduled at or after a moment, counted
  // here from the stored values: the scheduled day and the time of day,
  // whatever date the stored time carries.
  int scheduledSince(const QString &faci, const QDateTime &since) {
    // Counts in C++ from the stored text rather than in SQL. The date comes from SCHMOVDATE and
    // only the time of day from SCHMOVTIME.
    int n = 0;
    const auto rs = jail.select(QStringLiteral("SELECT SCHMOVDATE, SCHMOVTIME FROM KRMOVE WHERE FACICODE = :f"),
                                {{QStringLiteral("f"), faci}});
    for (const auto &r : rs.rows) {
      const QDateTime day = hv::db::fromStorageText(r.value(0).toString());
      const QDateTime time = hv::db::fromStorageText(r.value(1).toString());
      // A time stored as 09:30 under any date counts as 09:30 on the scheduled day. Rows with
      // either value unreadable are not counted.
      if (day.isValid() && time.isValid() && QDateTime(day.date(), time.time()) >= since) ++n;
    }
    return n;
  }

  void timeWindowsAndTheNotFoundQuestion() {
    auto w = open({QStringLiteral("DEMO_FA"), QStringLiteral("FA")});
    const QString faci = dtmKarrow->xsFacilityID;
    // Radio items 0 to 3 are these windows in days. Item 4 lists everything.
    static const int days[] = {1, 2, 7, 14};
    // The facility is bound in every list read: no statement writes it as
    // a literal.
    QStringList sent;
    // Held in an optional, so the capture can be stopped before the test's own literal-bearing
    // query below.
    std::optional<hv::db::SqlCaptureTap> tap(std::in_place, [&sent](const QString &sql) { sent << sql; });
    for (int item = 0; item < 4; ++item) {
      // Taken before the click, so every movement the query selects is at or after it.
      const QDateTime since = QDateTime::currentDateTime().addDays(-days[item]);
      w->rgLastXTimeItems->button(item)->click();
      const int expected = scheduledSince(faci, since);
      QVERIFY(expected > 0);
      // The list is expected to stop at 1000 rows. A difference of one is allowed for a movement
      // crossing the boundary between the click and the count. For example, 1500 expected rows are
      // compared with 1000.
      QVERIFY(qAbs(dtmMove->qryMove.recordCount() - qMin(expected, 1000)) <= 1);
      // Every row listed lies in the window.
      for (dtmMove->qryMove.first(); !dtmMove->qryMove.eof(); dtmMove->qryMove.next()) {
        const QDateTime at(dtmMove->qryMove.fieldByName(QStringLiteral("SCHMOVDATE")).asDateTime().date(),
                           dtmMove->qryMove.fieldByName(QStringLiteral("SCHMOVTIME")).asDateTime().time());
        // Five seconds of slack covers time-of-day rounding at the window's edge.
        QVERIFY2(at >= since.addSecs(-5), qPrintable(at.toString(Qt::ISODate)));
      }
    }
    w->rgLastXTimeItems->button(4)->click();
    // Stopped here because the count below writes the facility as a quoted literal, which the
    // check at the end would otherwise catch.
    tap.reset();
    QCOMPARE(dtmMove->qryMove.recordCount(),
             qMin(1000, scalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE FACICODE = '%1'").arg(faci)).toInt()));
    QVERIFY(!sent.isEmpty());
    // StatementsHolding returns the captured statements containing the quoted facility id. None
    // may remain.
    QCOMPARE(hv::test::StatementsHolding(sent, {u'\'' + faci + u'\''}), QStringList());

    // Nothing in the last two days: the next larger window is offered.
    hv::test::ownSql([&] {
      // The keys and original dates of the last two days' movements are saved first, so the guard
      // below can put them back.
      jail.execute(QStringLiteral("CREATE TABLE MOVED_BACK AS SELECT UNIQUEKEY, SCHMOVDATE FROM KRMOVE WHERE FACICODE = :f "
                                  "AND SCHMOVDATE >= dbo.JustTheDate(DATEADD(day, -2, GETDATE()))"),
                   {{QStringLiteral("f"), faci}});
    });
    // Moving those movements five days back leaves the 24-hour and 48-hour windows empty, while
    // the 7-day window still has rows.
    jail.execute(QStringLiteral("UPDATE KRMOVE SET SCHMOVDATE = dbo.JustTheDate(DATEADD(day, -5, GETDATE())) "
                                "WHERE UNIQUEKEY IN (SELECT UNIQUEKEY FROM MOVED_BACK)"));
    // The guard restores each moved date from the saved table and then drops that table.
    auto restore = qScopeGuard([this] {
      jail.execute(QStringLiteral("UPDATE KRMOVE SET SCHMOVDATE = (SELECT B.SCHMOVDATE FROM MOVED_BACK B WHERE B.UNIQUEKEY = KRMOVE.UNIQUEKEY) "
                                  "WHERE UNIQUEKEY IN (SELECT UNIQUEKEY FROM MOVED_BACK)"));
      hv::test::ownSql([&] { jail.execute(QStringLiteral("DROP TABLE MOVED_BACK")); });
    });
    // Yes accepts the offered 48-hour window, which is also empty. All then answers the second
    // question and ends on the whole list.
    ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrAll});
    w->rgLastXTimeItems->button(0)->click();
    // QTRY because the questions can come after the click returns.
    QTRY_COMPARE(boxes.requests().size(), 2);
    QVERIFY(boxes.texts().front().startsWith(
        QStringLiteral("Match not found for the search criteria.\r\n\r\nNOTE: You are currently looking at the last 24 Hrs ( Default )")));
    QVERIFY(boxes.texts().at(1).contains(QStringLiteral("looking at the last 48 Hrs of")));
    // Checked id 4 is the "everything" item.
    QTRY_COMPARE(w->rgLastXTimeItems->checkedId(), 4);
    QVERIFY(dtmMove->qryMove.recordCount() > 0);
  }

  void coloursAndJuvenileMasking() {
    // Runs as DEMO_NOJUV, under whom juvenile movements are masked and reports are unavailable.
    auto w = open({QStringLiteral("DEMO_NOJUV"), QStringLiteral("FA")});
    w->rgLastXTimeItems->button(4)->click();
    hv::db::DataSet &q = dtmMove->qryMove;
    // Make sure a juvenile's movement is in the list.
    q.setRecNo(3);
    const QString juvenileBooking = q.fieldByName(QStringLiteral("BOOKNO")).asString();
    const QVariant wasJuvenile = scalar(jail, QStringLiteral("SELECT JUVENILE FROM KARROW WHERE BOOKNO = '%1'").arg(juvenileBooking));
    jail.execute(QStringLiteral("UPDATE KARROW SET JUVENILE = 1 WHERE BOOKNO = :b"), {{QStringLiteral("b"), juvenileBooking}});
    auto restore = qScopeGuard([&] {
      jail.execute(QStringLiteral("UPDATE KARROW SET JUVENILE = :j WHERE BOOKNO = :b"),
                   {{QStringLiteral("j"), wasJuvenile}, {QStringLiteral("b"), juvenileBooking}});
    });
    // Called directly to reload the list with the changed juvenile flag.
    w->MoveRefreshTimer();
    hv::ui::DataGrid *g = w->dbgHALVERN;
    const int done = g->columnOfField(QStringLiteral("COMPLETE"));
    const int cancelled = g->columnOfField(QStringLiteral("CANCELED"));
    const int last = g->columnOfField(QStringLiteral("LNAME"));
    bool sawDone = false, sawCancelled = false, sawJuvenile = false;
    for (int r = 0; r < q.recordCount(); ++r) {
      hv::db::DataSet::DisplayRow show(q, r);
      const bool juvenile = q.fieldByName(QStringLiteral("JUVENILE")).asBoolean();
      const bool isDone = q.fieldByName(QStringLiteral("COMPLETE")).asBoolean();
      const bool isCancelled = q.fieldByName(QStringLiteral("CANCELED")).asBoolean();
      const QString shown = g->model()->index(r, last).data().toString();
      // A juvenile row shows "[JUVENILE]" for the last name and an empty completion cell, and its
      // colours are not checked.
      if (juvenile) {
        sawJuvenile = true;
        QCOMPARE(shown, QStringLiteral("[JUVENILE]"));
        QCOMPARE(g->model()->index(r, done).data().toString(), QString());
        continue;
      }
      QCOMPARE(shown, q.fieldByName(QStringLiteral("LNAME")).asString());
      // Cancellation is tested before completion, so a row that is both is checked as cancelled:
      // grey, struck out, and never the cyan of a completed row.
      if (isCancelled) {
        sawCancelled = true;
        const auto style = g->cellStyle(r, cancelled, false);
        QCOMPARE(style.background, QColor(0xC0, 0xC0, 0xC0));
        QVERIFY(style.font.strikeOut());
        QVERIFY(g->cellStyle(r, done, false).background != QColor(0x00, 0xFF, 0xFF));
      } else if (isDone) {
        sawDone = true;
        QCOMPARE(g->cellStyle(r, done, false).background, QColor(0x00, 0xFF, 0xFF));
      }
    }
    // Each kind must appear at least once, or the loop above would have proved nothing.
    QVERIFY(sawDone);
    QVERIFY(sawCancelled);
    QVERIFY(sawJuvenile);
    w->actReports->update();
    // The reports action is off for this user.
    QVERIFY(!w->actReports->isEnabled());
  }

  void markingCompletedAndCancelled() {
    auto w = open({QStringLiteral("DEMO_FA"), QStringLiteral("FA")});
    w->rgLastXTimeItems->button(4)->click();
    hv::db::DataSet &q = dtmMove->qryMove;
    // The first row not yet completed is the one marked.
    QVERIFY(q.locate(QStringLiteral("COMPLETE"), false));
    const QString key = q.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    w->actMarkCompleted->update();
    QVERIFY(w->actMarkCompleted->isEnabled());
    ScopedMessageResponder boxes;
    w->actMarkCompleted->execute();
    QVERIFY(boxes.texts().isEmpty());
    // Read back from storage through the test's own connection.
    QCOMPARE(scalar(jail, QStringLiteral("SELECT COMPLETE FROM KRMOVE WHERE UNIQUEKEY = '%1'").arg(key)).toInt(), 1);
    // One event-13 log row is expected, with the movement number as KEY3.
    QCOMPARE(logRows(QStringLiteral("EVENT = 13 AND NOTE2 = 'Mark Completed Move Record' AND KEY3 = '%1'")
                         .arg(q.fieldByName(QStringLiteral("MOVENO")).asString())),
             1);
    // The refresh timer is running again after the action.
    QVERIFY(w->MoveRefresh.isActive());
    // A second mark is refused.
    w->actMarkCompleted->execute();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("The status of a completed move cannot be changed.")});
    // The count covers the whole log, so the refused second mark added no event-13 row.
    QCOMPARE(logRows(QStringLiteral("EVENT = 13")), 1);
    // Cancelling the completed movement clears its completion.
    boxes.clear();
    w->actMarkCanceled->execute();
    QVERIFY(boxes.texts().isEmpty());
    // CONCAT of the two flags gives "01": completion cleared, cancellation set.
    QCOMPARE(scalar(jail, QStringLiteral("SELECT CONCAT(COMPLETE, CANCELED) FROM KRMOVE WHERE UNIQUEKEY = '%1'").arg(key)).toString(),
             QStringLiteral("01"));
    QCOMPARE(logRows(QStringLiteral("EVENT = 14 AND NOTE2 = 'Mark Move Record Cancelled'")), 1);
    // No table named like ##LOCK may be left in the temporary database once the marks are done.
    QCOMPARE(scalar(jail, QStringLiteral("SELECT group_concat(name) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toString(), QString());
  }

  void marksAreRefusedWithoutTheRights() {
    auto w = open({QStringLiteral("DEMO_LA"), QStringLiteral("LA")});
    w->actMarkCompleted->update();
    w->actMarkCanceled->update();
    // A user with the LA level gets neither mark action.
    QVERIFY(!w->actMarkCompleted->isEnabled());
    QVERIFY(!w->actMarkCanceled->isEnabled());
  }

  void aRowLockedByAnotherProgram() {
    auto w = open({QStringLiteral("DEMO_FA"), QStringLiteral("FA")});
    w->rgLastXTimeItems->button(4)->click();
    hv::db::DataSet &q = dtmMove->qryMove;
    QVERIFY(q.locate(QStringLiteral("COMPLETE"), false));
    const QString key = q.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    QProcess child;
    // The child is this same test program, started in its --hold-lock mode on the chosen row.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), suite->jailConnectionString(), key});
    // Waits up to 20 seconds for the child's "locked" line.
    QVERIFY(child.waitForReadyRead(20000));
    // Kills the child and clears its lock even when a check fails, so later tests can edit the
    // row.
    auto stop = qScopeGuard([&child, &q, key] {
      hv::test::killAtOnce(child);
      child.waitForFinished();
      // The lock the dead program left is taken over by the next edit.
      if (q.locate(QStringLiteral("UNIQUEKEY"), key)) {
        q.edit();
        q.cancel();
      }
    });
    // Snapshots of the whole log and the row's two flags, compared at the end.
    const int before = logRows(QStringLiteral("1 = 1"));
    const QString flags = QStringLiteral("SELECT CONCAT(IFNULL(COMPLETE, 0), IFNULL(CANCELED, 0)) FROM KRMOVE WHERE UNIQUEKEY = '%1'").arg(key);
    const QString stored = scalar(jail, flags).toString();
    // Both marks must show the lock message and leave the refresh timer running. A fresh responder
    // is used for each, so each shows exactly one box.
    for (hv::ui::Action *a : {w->actMarkCompleted, w->actMarkCanceled}) {
      ScopedMessageResponder boxes;
      a->execute();
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Record locked by another user. Please try again later.")});
      QVERIFY(w->MoveRefresh.isActive());
    }
    QCOMPARE(scalar(jail, flags).toString(), stored);
    QCOMPARE(logRows(QStringLiteral("1 = 1")), before);
  }

  // Turns the program's own connection read-only for one mark and expects the failure to change
  // nothing: not storage, the log, the list's size, its current row, or the in-memory flag.
  void aDatabaseThatRefusesWritesLosesNothing() {
    auto w = open({QStringLiteral("DEMO_FA"), QStringLiteral("FA")});
    w->rgLastXTimeItems->button(4)->click();
    hv::db::DataSet &q = dtmMove->qryMove;
    QVERIFY(q.locate(QStringLiteral("COMPLETE"), false));
    const QString key = q.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const int rows = q.recordCount();
    const int before = logRows(QStringLiteral("1 = 1"));
    hv::test::ownSql([&] { return dtmMove->dbJail.execute(QStringLiteral("PRAGMA query_only = 1")); });
    ScopedMessageResponder boxes;
    w->actMarkCompleted->execute();
    // Writes are switched back on at once, before any check can end the test early.
    hv::test::ownSql([&] { return dtmMove->dbJail.execute(QStringLiteral("PRAGMA query_only = 0")); });
    QCOMPARE(boxes.requests().size(), 1);
    // The box carries the database's own error text, which contains "readonly".
    QVERIFY2(boxes.texts().front().contains(QStringLiteral("readonly")), qPrintable(boxes.texts().front()));
    QCOMPARE(scalar(jail, QStringLiteral("SELECT IFNULL(COMPLETE, 0) FROM KRMOVE WHERE UNIQUEKEY = '%1'").arg(key)).toInt(), 0);
    QCOMPARE(logRows(QStringLiteral("1 = 1")), before);
    QCOMPARE(q.recordCount(), rows);
    QCOMPARE(q.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), key);
    QVERIFY(!q.fieldByName(QStringLiteral("COMPLETE")).asBoolean());
    QVERIFY(w->MoveRefresh.isActive());
  }

  void refreshKeepsTheSelectedMovement() {
    auto w = open({QStringLiteral("DEMO_FA"), QStringLiteral("FA")});
    w->rgLastXTimeItems->button(4)->click();
    hv::db::DataSet &q = dtmMove->qryMove;
    // Row 5 is selected so the test can see whether the cursor stays put after a refresh.
    q.setRecNo(5);
    const QString key = q.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    // A new movement for this facility, scheduled one minute from now, appears on refresh without
    // moving the cursor.
    jail.execute(QStringLiteral("INSERT INTO KRMOVE (MOVENO, BOOKNO, FACICODE, SCHMOVDATE, SCHMOVTIME, DEST, UNIQUEKEY) "
                                "VALUES ('MOV9999', 'X', :f, dbo.JustTheDate(GETDATE()), dbo.JustTheTime(DATEADD(minute, 1, GETDATE())), 'NEW', 'ZZZNEWROW')"),
                 {{QStringLiteral("f"), dtmKarrow->xsFacilityID}});
    w->MoveRefreshTimer();
    QCOMPARE(q.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), key);
    QVERIFY(q.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("ZZZNEWROW")));
    // Removed by hand afterwards, with no guard around it.
    jail.execute(QStringLiteral("DELETE FROM KRMOVE WHERE UNIQUEKEY = 'ZZZNEWROW'"));
  }

  void reportsMenu() {
    auto w = open({QStringLiteral("DEMO_FA"), QStringLiteral("FA")});
    w->rgLastXTimeItems->button(4)->click();
    // At least 15 actions sit in the reports menu.
    QCOMPARE(w->mnuReports->findChildren<QAction *>().size() >= 15, true);
    w->actPrintSelected->update();
    QVERIFY(w->actPrintSelected->text().startsWith(QStringLiteral("Print [")));
    // The print-selected text names something between "Print [" and "] Selected Movement".
    QVERIFY(w->actPrintSelected->text().endsWith(QStringLiteral("] Selected Movement")));
    int previews = 0;
    // The interceptor counts previews instead of showing them. The guard clears it again.
    hv::report::PreviewWindow::setInterceptor([&](hv::report::PreviewWindow &) { ++previews; });
    auto reset = qScopeGuard([] { hv::report::PreviewWindow::setInterceptor({}); });
    const int before = logRows(QStringLiteral("EVENT = 17"));
    ScopedMessageResponder boxes;
    w->actPrintSelected->execute();
    QCOMPARE(previews, 1);
    // Printing the selected movement writes one event-17 row.
    QCOMPARE(logRows(QStringLiteral("EVENT = 17")), before + 1);
    QVERIFY(w->MoveRefresh.isActive());
  }

  // A movement report's audit row says it printed: written once the report
  // was previewed, none for a preview that fails (the failure told once).
  void reportsAuditedOnlyWhenPrinted_data() {
    // Each action is tried twice: once with a working preview and once with a preview that throws.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("fails");
    const std::pair<const char *, const char *> actions[] = {
        {"actPrintSelected", "Print Inmate Selected Movement Report"},
        {"actPrintAll", "Print Inmate All Movements Report"},
        {"miActiveUnscheduledMoves", "Print Active Unscheduled Moves Report"}};
    for (const auto &[action, note] : actions) {
      QTest::newRow((QByteArray(action) + ": previewed").constData()) << action << note << false;
      QTest::newRow((QByteArray(action) + ": preview fails").constData()) << action << note << true;
    }
  }
  // Expects an audit row only after a successful preview, and exactly one box naming the error
  // when the preview throws.
  void reportsAuditedOnlyWhenPrinted() {
    QFETCH(QString, action);
    QFETCH(QString, note);
    QFETCH(bool, fails);
    auto w = open({QStringLiteral("DEMO_FA"), QStringLiteral("FA")});
    w->rgLastXTimeItems->button(4)->click();
    int previews = 0;
    hv::report::PreviewWindow::setInterceptor([&](hv::report::PreviewWindow &) {
      // Throwing from the interceptor makes the preview fail the way a real ReportError would.
      if (fails) throw hv::report::ReportError(QStringLiteral("preview refused by the test"));
      ++previews;
    });
    auto reset = qScopeGuard([] { hv::report::PreviewWindow::setInterceptor({}); });
    const QString where = QStringLiteral("EVENT = 17 AND NOTE2 = '") + note + QStringLiteral("'");
    const int before = logRows(where);
    ScopedMessageResponder boxes;
    // The action is looked up by object name.
    QAction *a = w->findChild<QAction *>(action);
    QVERIFY(a);
    // Actions of the platform type run through execute(); a plain QAction is triggered instead.
    if (auto *act = qobject_cast<hv::ui::Action *>(a)) act->execute();
    else a->trigger();
    QCOMPARE(previews, fails ? 0 : 1);
    QCOMPARE(logRows(where), before + (fails ? 0 : 1));
    if (fails) {
      QCOMPARE(boxes.texts().size(), 1);
      QVERIFY2(boxes.texts().front().contains(QStringLiteral("preview refused by the test")), qPrintable(boxes.texts().front()));
    } else {
      QCOMPARE(boxes.texts(), QStringList{});
    }
  }

  // Answering No to the exit question keeps the window and writes nothing. Yes on Close hides it
  // and writes one "Exit Halvern" row for KRMOVE.
  void exitAsksAndLogsOut() {
    auto w = open({QStringLiteral("DEMO_FA"), QStringLiteral("FA")});
    const int before = logRows(QStringLiteral("EVENT = 25"));
    {
      // The exit action asks its question once and stays open on No.
      ScopedMessageResponder no({hv::ui::mrNo});
      w->actExit->execute();
      QCOMPARE(no.texts(), QStringList{QStringLiteral("Are you sure you want to exit Halvern?")});
      QVERIFY(w->isVisible());
      QCOMPARE(logRows(QStringLiteral("EVENT = 25")), before);
    }
    ScopedMessageResponder yes({hv::ui::mrYes});
    // Close goes through the same question, here answered Yes.
    w->actClose->execute();
    QVERIFY(!w->isVisible());
    QCOMPARE(logRows(QStringLiteral("EVENT = 25 AND NOTE2 = 'Exit Halvern' AND EVENT_TABLE = 'KRMOVE'")), before + 1);
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  // In the child mode, argv[2] is the connection string and argv[3] the movement key. No window is
  // needed, so a QCoreApplication is enough.
  if (argc >= 4 && QByteArray(argv[1]) == "--hold-lock") {
    QCoreApplication app(argc, argv);
    return holdLock(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  // Every other start runs the test slots under a full QApplication, because the main window needs
  // widgets.
  QApplication app(argc, argv);
  TestMainWindow t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_mainwindow.moc"
