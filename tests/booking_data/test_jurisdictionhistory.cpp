// The jurisdiction billing window: a new period, clearing the
// jurisdiction, deleting periods, each with its audit row or not at all;
// ending a booking's open billing period, alone and inside a caller's
// transaction (also at release, from the booking's history row), and the
// agency list module made on first use.
#include <QApplication>
#include <QDateTimeEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <memory>

#include "booking_data/dmJurisdictionHistory.h"
#include "booking_data/fmChangeJurisdiction.h"
#include "foundation/db/translog.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "support/uitest.h"
#include "booking_data/dmKarrow.h"
#include "karrow_fixture.h"
#include "platform/ui/messagebox.h"
#include "support/foreignlock.h"
#include "support/testsql.h"
#include "tds/tdstestserver.h"

namespace {
// The booking every row in these tests belongs to.
const QString kBook = QStringLiteral("TST26JUR000001");
// Release date and time stored on the booking's history row; CloseBillingRecord must copy them
// into the open period's end. The time is held on the same fixed date part that the time columns
// in this file's SQL use.
const QDateTime kRelDate(QDate(2026, 11, 20), QTime(0, 0));
const QDateTime kRelTime(QDate(1899, 12, 30), QTime(14, 35, 10));

// Another workstation's new period: the open one ended, an APD period
// begun, the booking billed to APD.
QStringList aPeriodBegunElsewhere() {
  // Runs as another workstation would. The open period is ended before the new APD period is
  // inserted; in the reverse order the UPDATE's "EndDate IS NULL" filter would end the new period
  // too.
  return {QStringLiteral("UPDATE JURISDICTIONHISTORY SET EndDate = '2026-11-01 00:00:00', EndTime = "
                         "'1899-12-30 08:00:00' WHERE BookNo = 'TST26JUR000001' AND EndDate IS NULL"),
          QStringLiteral("INSERT INTO JURISDICTIONHISTORY (BookNo, MNINo, StartDate, StartTime, JurisdictionCode, "
                         "Jurisdiction, UniqueKey) VALUES ('TST26JUR000001', 'TST26MNI000001', '2026-11-01 00:00:00', "
                         "'1899-12-30 08:00:00', 'APD', 'Ashby Police Department', 'TestJurisdiction000009')"),
          QStringLiteral("UPDATE KARROW SET JURISDICTIONCODE = 'APD', JURISDICTION = 'Ashby Police Department' WHERE "
                         "BOOKNO = 'TST26JUR000001'")};
}
}  // namespace

// init fills the suite for the running data row and stores two periods for the booking; each case
// then builds the booking and the window it needs.
class TestJurisdictionHistory : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server rows
  std::unique_ptr<karrow_test::KarrowSuite> s;

  // Runs a statement on the suite's jail connection through ownSql.
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { return s->jail().execute(sql, p); });
  }
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  // The column name is spliced into the SQL text, so only column names written in these tests
  // belong there.
  QDateTime end(const char *column, const char *key) {
    return scalar(QStringLiteral("SELECT %1 FROM JURISDICTIONHISTORY WHERE UNIQUEKEY = :k").arg(QLatin1String(column)),
                  {{"k", QString::fromLatin1(key)}})
        .toDateTime();
  }
  // True only when the period with this key exists and has no EndDate; a missing key also gives
  // false.
  bool open(const char *key) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JURISDICTIONHISTORY WHERE UNIQUEKEY = :k AND EndDate IS NULL"),
                  {{"k", QString::fromLatin1(key)}})
               .toInt() == 1;
  }
  // An earlier, closed period and the open one.
  void periods() {
    // The history every case starts from: an earlier, closed APD period and the open HCSO period,
    // which begins when the APD one ends, so periodsText() starts as "APD:<its end>,HCSO:open".
    own(QStringLiteral("INSERT INTO JURISDICTIONHISTORY (BookNo, MNINo, StartDate, StartTime, EndDate, EndTime, "
                       "JurisdictionCode, Jurisdiction, UNIQUEKEY) VALUES "
                       "(:b, 'TST26MNI000001', '2026-10-01 00:00:00', '1899-12-30 08:00:00', '2026-10-15 00:00:00', "
                       "'1899-12-30 09:00:00', 'APD', 'Ashby Police Department', 'TestJurisdiction000001'),"
                       "(:b, 'TST26MNI000001', '2026-10-15 00:00:00', '1899-12-30 09:00:00', NULL, NULL, 'HCSO', "
                       "'Halvern County Sheriff''s Office', 'TestJurisdiction000002')"),
        {{"b", kBook}});
  }
  void releasedBooking() {
    // The booking as it looks after release, a history row carrying the release date and time that
    // the period's end must take.
    own(QStringLiteral("INSERT INTO KRHISTO (BOOKNO, ECSOID, LNAME, RELDATE, RELTIME, UNIQUEKEY) VALUES (:b, "
                       "'TST26MNI000001', 'TESTER', :d, :t, 'TestJurisdictionBook01')"),
        {{"b", kBook}, {"d", kRelDate}, {"t", kRelTime}});
  }
  void failingUpdate() {
    // Aborts every UPDATE of the history with 'injected failure', so ending the open period fails.
    own(QStringLiteral("CREATE TRIGGER TestFailBillingClose BEFORE UPDATE ON JURISDICTIONHISTORY "
                       "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
  }

  // A current booking billed to HCSO since the open period began, in view
  // as the record view shows it.
  void view(const QString &login = QStringLiteral("DEMO_FA")) {
    // Stores the current booking billed to HCSO with OTHERCOUNTY 1, then points the booking data
    // module at it: the login's access levels, the booking keys, the booking table reopened on
    // this row and set as the table in use. DEMO_FA is the default login;
    // withoutTheRightNothingIsEnabled passes DEMO_LA.
    own(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, BOOKDATE, JURISDICTIONCODE, JURISDICTION, OTHERCOUNTY, "
                       "UNIQUEKEY) VALUES (:b, 'TST26MNI000001', 'TESTER', '2026-10-01 00:00:00', 'HCSO', "
                       "'Halvern County Sheriff''s Office', 1, 'TestJurisdictionBook01')"),
        {{"b", kBook}});
    TdtmKarrow &k = s->karrow();
    k.FillBookingSideAccessLevels(login);
    k.xsKRNO = kBook;
    k.xsKRMNINO = QStringLiteral("TST26MNI000001");
    // The table is closed before its parameters change so that open() reads this booking's row.
    k.tblKarrow.close();
    k.tblKarrow.paramByName(QStringLiteral("BOOKNO")).value = kBook;
    k.tblKarrow.paramByName(QStringLiteral("UNIQUEKEY")).value = QStringLiteral("TestJurisdictionBook01");
    k.tblKarrow.open();
    k.xsJailTableInUse = &k.tblKarrow;
  }
  // "code|name|othercounty", e.g. "HCSO|Halvern County Sheriff's Office|1"; a cleared jurisdiction
  // reads "||0".
  QString booking() {
    return scalar(QStringLiteral("SELECT CONCAT(JURISDICTIONCODE, '|', JURISDICTION, '|', OTHERCOUNTY) FROM KARROW WHERE "
                                 "BOOKNO = :b"),
                  {{"b", kBook}})
        .toString();
  }
  // Each period as "code:EndDate", or "code:open" while it has no end, comma-joined in start
  // order. With no periods left, the NULL aggregate reads as an empty string, which deletePeriods
  // expects.
  QString periodsText() {
    return scalar(QStringLiteral("SELECT GROUP_CONCAT(JurisdictionCode || ':' || IFNULL(EndDate, 'open'), ',') FROM "
                                 "(SELECT * FROM JURISDICTIONHISTORY WHERE BookNo = :b ORDER BY StartDate, StartTime)"),
                  {{"b", kBook}})
        .toString();
  }
  // When `held`, another workstation holds the first period's record lock
  // until the answer goes.
  auto heldElsewhereWhileAlive(bool held) {
    // When `held`, the first period's record lock is planted as another workstation's, and the
    // returned guard drops it when destroyed; when not held, both steps are skipped. The caller
    // must keep the guard in a named variable for the lock to last.
    const QString table = QStringLiteral("JURISDICTIONHISTORY"), key = QStringLiteral("TestJurisdiction000001");
    if (held) hv::test::plantForeignRecordLock(s->jail(), table, key);
    return qScopeGuard([this, held, table, key] {
      if (held) hv::test::dropForeignRecordLock(s->jail(), table, key);
    });
  }
  // Counts the audit-log rows whose NOTE2 is the given action text.
  int audits(const QString &note2) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note2}}).toInt();
  }
  // UpdateActions runs after the choice so the buttons' enabled state reflects it before a test
  // checks them.
  void choose(TfrmChangeJurisdiction &w, const QString &code, const QDate &date, const QTime &time) {
    w.cbJurisdiction->setLookupValue(code);
    w.edtEffectiveDate->setDate(date);
    w.edtEffectiveTime->setTime(time);
    w.UpdateActions();
  }

 private slots:
  void init() {
    KARROW_SUITE_FOR_ROW(s, server);
    periods();
  }
  // The suite goes before the test server.
  void cleanup() {
    s.reset();
    server.reset();
  }

  // With no history row for the booking, the period ends now: EndDate is today at midnight and
  // EndTime carries the time of day on the fixed date part.
  void currentBookingClosesAtNow() {
    own(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, UNIQUEKEY) VALUES (:b, 'TST26MNI000001', 'TESTER', "
                       "'TestJurisdictionBook01')"),
        {{"b", kBook}});
    const QDateTime before = QDateTime::currentDateTime();
    hv::ui::ScopedMessageResponder boxes;
    CloseBillingRecord(kBook);
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!open("TestJurisdiction000002"));
    QCOMPARE(end("EndDate", "TestJurisdiction000002"), QDateTime(before.date(), QTime(0, 0)));
    const QDateTime endTime = end("EndTime", "TestJurisdiction000002");
    QCOMPARE(endTime.date(), QDate(1899, 12, 30));
    // The lower bound is one second before the time read ahead of the call.
    QVERIFY(endTime.time() >= before.time().addSecs(-1));
    // The earlier period keeps its end.
    QCOMPARE(end("EndDate", "TestJurisdiction000001"), QDateTime(QDate(2026, 10, 15), QTime(0, 0)));
    QVERIFY(!dtmJurisdictionHistory);  // the module is freed after the call
  }

  void releaseClosesAtTheHistoryRowsReleaseInsideTheTransaction_data() {
    QTest::addColumn<bool>("commit");
    QTest::newRow("committed") << true;
    QTest::newRow("rolled back") << false;
  }
  // The history row is written inside the caller's transaction and CloseBillingRecord is given
  // that connection. On commit the period's end equals the release date and time; on rollback the
  // period is open again, so the close was inside the same transaction.
  void releaseClosesAtTheHistoryRowsReleaseInsideTheTransaction() {
    QFETCH(bool, commit);
    hv::db::Connection &jail = s->karrow().dbJAIL;
    jail.startTransaction();
    releasedBooking();  // the release moved the row to the history
    CloseBillingRecord(kBook, &jail);
    if (commit) jail.commit();
    else jail.rollback();
    QCOMPARE(open("TestJurisdiction000002"), !commit);
    if (commit) {
      QCOMPARE(end("EndDate", "TestJurisdiction000002"), kRelDate);
      QCOMPARE(end("EndTime", "TestJurisdiction000002"), kRelTime);
    }
  }

  // Given the caller's connection, a failure is thrown to the caller rather than shown, and the
  // caller's rollback leaves the period open.
  void failureInsideTheCallersTransactionReachesIt() {
    failingUpdate();
    hv::db::Connection &jail = s->karrow().dbJAIL;
    jail.startTransaction();
    hv::ui::ScopedMessageResponder boxes;
    bool raised = false;
    try {
      CloseBillingRecord(kBook, &jail);
    } catch (const std::exception &e) {
      raised = QString::fromUtf8(e.what()).contains(QStringLiteral("injected failure"));
    }
    // The rollback runs before the checks, so a failed check returns with the transaction already
    // ended.
    jail.rollback();
    QVERIFY(raised);
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(open("TestJurisdiction000002"));
  }

  // Without a caller's connection the same failure becomes a single warning naming the method, the
  // period stays open and the module is still freed.
  void failureAloneIsAWarning() {
    failingUpdate();
    hv::ui::ScopedMessageResponder boxes;
    CloseBillingRecord(kBook);
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY(boxes.texts().front().contains(QStringLiteral("injected failure")));
    QVERIFY(boxes.texts().front().endsWith(QStringLiteral(" / procedure: TfrmChangeJurisdiction.CloseBillingRecord")));
    QVERIFY(open("TestJurisdiction000002"));
    QVERIFY(!dtmJurisdictionHistory);
  }

  // The whole new-period path: no ambiguous shortcuts, Save enabled once a choice is made, spell
  // check enabled only once comments are typed; the save ends HCSO at the effective date, opens
  // APD with its time and comments, bills the booking to APD and writes one audit row.
  void newPeriod() {
    view();
    TfrmChangeJurisdiction w;
    QCOMPARE(hv::ui::ambiguousShortcuts(&w), QStringList());
    QVERIFY(w.btnEdit->isEnabled());
    choose(w, QStringLiteral("APD"), QDate(2026, 11, 1), QTime(10, 30));
    QVERIFY(w.btnSave->isEnabled());
    QVERIFY(!w.btnSpellCheck->isEnabled());
    w.mmNewJurisdictionComments->setPlainText(QStringLiteral("Held for Ashby on its warrant."));
    QVERIFY(w.btnSpellCheck->isEnabled());
    hv::ui::ScopedMessageResponder boxes;
    w.actSaveExecute();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(w.result(), int(hv::ui::mrOk));
    QCOMPARE(booking(), QStringLiteral("APD|Ashby Police Department|1"));
    QCOMPARE(periodsText(), QStringLiteral("APD:2026-10-15 00:00:00,HCSO:2026-11-01 00:00:00,APD:open"));
    QCOMPARE(scalar(QStringLiteral("SELECT StartTime FROM JURISDICTIONHISTORY WHERE BookNo = :b AND EndDate IS NULL"),
                    {{"b", kBook}})
                 .toDateTime(),
             QDateTime(QDate(1899, 12, 30), QTime(10, 30)));
    QCOMPARE(audits(QStringLiteral("Save (Change Jurisdiction)")), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT Comments FROM JURISDICTIONHISTORY WHERE BookNo = :b AND EndDate IS NULL"),
                    {{"b", kBook}})
                 .toString(),
             QStringLiteral("Held for Ashby on its warrant."));
  }

  // A new period decided on the history as the window showed it: another
  // workstation's change meanwhile (a period begun, the billing ended) is
  // told once and nothing written; the window then shows the history as
  // stored and keeps the officer's choice.
  void newPeriodOnAHistoryChangedElsewhere_data() {
    // elsewhere holds another workstation's statements; storedPeriods and storedBooking are what
    // must remain after the refused save; afterSecondSave is the history after Save is pressed
    // again.
    QTest::addColumn<QStringList>("elsewhere");
    QTest::addColumn<QString>("storedPeriods");
    QTest::addColumn<QString>("storedBooking");
    QTest::addColumn<QString>("afterSecondSave");  // the periods after Save pressed again
    // The booking is already billed to APD after the change elsewhere, so the second save finds
    // nothing to do and writes no audit row.
    QTest::newRow("a period begun meanwhile")
        << aPeriodBegunElsewhere()
        << "APD:2026-10-15 00:00:00,HCSO:2026-11-01 00:00:00,APD:open" << "APD|Ashby Police Department|1"
        // The choice is now the jurisdiction billed: nothing to do.
        << "APD:2026-10-15 00:00:00,HCSO:2026-11-01 00:00:00,APD:open";
    // With the billing ended elsewhere, the second save begins a new APD period after HCSO's end,
    // taking two periods to three.
    QTest::newRow("the billing ended meanwhile")
        << QStringList{QStringLiteral("UPDATE JURISDICTIONHISTORY SET EndDate = '2026-11-01 00:00:00', EndTime = "
                                      "'1899-12-30 08:00:00' WHERE BookNo = 'TST26JUR000001' AND EndDate IS NULL"),
                       QStringLiteral("UPDATE KARROW SET JURISDICTIONCODE = '', JURISDICTION = '', OTHERCOUNTY = 0 "
                                      "WHERE BOOKNO = 'TST26JUR000001'")}
        << "APD:2026-10-15 00:00:00,HCSO:2026-11-01 00:00:00" << "||0"
        << "APD:2026-10-15 00:00:00,HCSO:2026-11-01 00:00:00,APD:open";
  }
  void newPeriodOnAHistoryChangedElsewhere() {
    QFETCH(QStringList, elsewhere);
    QFETCH(QString, storedPeriods);
    QFETCH(QString, storedBooking);
    QFETCH(QString, afterSecondSave);
    view();
    TfrmChangeJurisdiction w;
    w.show();
    choose(w, QStringLiteral("APD"), QDate(2026, 11, 2), QTime(10, 30));
    // The change elsewhere comes after the window read the history and the choice was made, so the
    // save is decided on a history that is now stale.
    for (const QString &sql : elsewhere) own(sql);
    {
      hv::ui::ScopedMessageResponder boxes;
      QTest::mouseClick(w.btnSave, Qt::LeftButton);
      QCOMPARE(boxes.texts(),
               QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not saved.")});
    }
    QVERIFY(w.isVisible());
    QCOMPARE(periodsText(), storedPeriods);
    QCOMPARE(booking(), storedBooking);
    QCOMPARE(audits(QStringLiteral("Save (Change Jurisdiction)")), 0);
    QCOMPARE(w.cbJurisdiction->lookupValue().toString(), QStringLiteral("APD"));
    // The grid is reloaded to the stored history: n commas in periodsText mean n + 1 rows.
    QCOMPARE(w.dbgJurisdictionHistory->model()->rowCount(), storedPeriods.count(u',') + 1);
    // Pressed again, on the history now shown.
    hv::ui::ScopedMessageResponder boxes;
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(periodsText(), afterSecondSave);
    // An audit row is written only when the second save changed the history.
    QCOMPARE(audits(QStringLiteral("Save (Change Jurisdiction)")), afterSecondSave == storedPeriods ? 0 : 1);
  }

  // Clear Jurisdiction and Terminate Billing ends the billing the window
  // showed: a period another workstation began since is refused once,
  // nothing written, the history shown as stored.
  void clearOnAHistoryChangedElsewhere() {
    // The window read two periods; the APD period begun elsewhere makes Clear refuse once, and the
    // grid then shows the three stored periods.
    view();
    TfrmChangeJurisdiction w;
    w.show();
    QVERIFY(w.btnClear->isEnabled());
    for (const QString &sql : aPeriodBegunElsewhere()) own(sql);
    hv::ui::ScopedMessageResponder boxes;
    QTest::mouseClick(w.btnClear, Qt::LeftButton);
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not saved.")});
    QVERIFY(w.isVisible());
    QCOMPARE(periodsText(), QStringLiteral("APD:2026-10-15 00:00:00,HCSO:2026-11-01 00:00:00,APD:open"));
    QCOMPARE(booking(), QStringLiteral("APD|Ashby Police Department|1"));
    QCOMPARE(audits(QStringLiteral("Clear Jurisdiction and Terminate Billing")), 0);
    QCOMPARE(w.dbgJurisdictionHistory->model()->rowCount(), 3);
  }

  // A new period and Clear Jurisdiction through the FreeTDS driver on SQL
  // Server: the open period read again under the booking's lock, in the
  // transaction that writes, on the server. A period another workstation
  // began meanwhile is refused there too, nothing written; the window then
  // clears the billing as stored.
  void newPeriodAndClearOnSqlServer_data() {
    QTest::addColumn<bool>("begunElsewhere");
    QTest::newRow("SQL Server") << false;
    QTest::newRow("a period begun elsewhere, SQL Server") << true;
  }
  void newPeriodAndClearOnSqlServer() {
    QFETCH(bool, begunElsewhere);
    // Fails the case when the suite built no test server.
    QVERIFY(server);
    view();
    // The open period as stored, read in the transaction.
    const auto readInTheTransaction = [&] {
      const QStringList sent = server->requests();
      int began = -1;
      for (int i = 0; i < sent.size() && began < 0; ++i)
        if (sent[i].startsWith(QLatin1String("TM BEGIN"))) began = i;
      return began >= 0 && !sent.mid(began)
                                .filter(QStringLiteral("UniqueKey, JurisdictionCode FROM JURISDICTIONHISTORY WHERE BookNo = @"))
                                .filter(QStringLiteral("EndDate IS NULL"))
                                .isEmpty();
    };
    TfrmChangeJurisdiction w;
    w.show();
    choose(w, QStringLiteral("APD"), QDate(2026, 11, 2), QTime(10, 30));
    if (begunElsewhere)
      for (const QString &sql : aPeriodBegunElsewhere()) own(sql);
    // Clears the server log so only the save's requests are inspected.
    server->clearLog();
    {
      hv::ui::ScopedMessageResponder boxes;
      QTest::mouseClick(w.btnSave, Qt::LeftButton);
      QCOMPARE(boxes.texts(), begunElsewhere ? QStringList{QStringLiteral("The record was changed by another user "
                                                                          "meanwhile. This change was not saved.")}
                                             : QStringList());
    }
    HV_SERVER_LEFT_NOTHING_OPEN(server);
    QVERIFY2(readInTheTransaction(), qPrintable(server->requests().join(u'\n')));
    QCOMPARE(audits(QStringLiteral("Save (Change Jurisdiction)")), begunElsewhere ? 0 : 1);
    if (begunElsewhere) {
      QVERIFY(w.isVisible());
      QCOMPARE(periodsText(), QStringLiteral("APD:2026-10-15 00:00:00,HCSO:2026-11-01 00:00:00,APD:open"));
    } else {
      QCOMPARE(w.result(), int(hv::ui::mrOk));
      // On success HCSO ends at the chosen effective date; when refused, the other workstation's
      // history stays as it was.
      QCOMPARE(periodsText(), QStringLiteral("APD:2026-10-15 00:00:00,HCSO:2026-11-02 00:00:00,APD:open"));
    }
    // APD either way: written by this save, or by the other workstation.
    QCOMPARE(booking(), QStringLiteral("APD|Ashby Police Department|1"));
    // Clear Jurisdiction on the history now shown (a window opened anew
    // after the save).
    std::unique_ptr<TfrmChangeJurisdiction> shown;
    TfrmChangeJurisdiction *clearing = &w;
    if (!begunElsewhere) {
      shown = std::make_unique<TfrmChangeJurisdiction>();
      shown->show();
      clearing = shown.get();
    }
    QVERIFY(clearing->btnClear->isEnabled());
    server->clearLog();
    {
      hv::ui::ScopedMessageResponder boxes;
      QTest::mouseClick(clearing->btnClear, Qt::LeftButton);
      QCOMPARE(boxes.texts(), QStringList());
    }
    HV_SERVER_LEFT_NOTHING_OPEN(server);
    QVERIFY2(readInTheTransaction(), qPrintable(server->requests().join(u'\n')));
    QCOMPARE(booking(), QStringLiteral("||0"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JURISDICTIONHISTORY WHERE BookNo = :b AND EndDate IS NULL"),
                    {{"b", kBook}})
                 .toInt(),
             0);
    QCOMPARE(audits(QStringLiteral("Clear Jurisdiction and Terminate Billing")), 1);
  }

  // Choosing the jurisdiction already billed is refused without a box; a start before the booking
  // date or before the open period's start is refused with a message giving that bound in the
  // locale's short format.
  void refusedStarts_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("message");
    QTest::newRow("same jurisdiction") << "HCSO" << QDate(2026, 11, 1) << "";
    QTest::newRow("before the booking date")
        << "APD" << QDate(2026, 9, 30)
        << "The effective date must be same or later than the booking date of " + QLocale().toString(QDate(2026, 10, 1), QLocale::ShortFormat) + ".";
    QTest::newRow("before the open period")
        << "APD" << QDate(2026, 10, 10)
        << "The effective date must be same or later than the start of the current jurisdiction of " +
               QLocale().toString(QDateTime(QDate(2026, 10, 15), QTime(9, 0)), QLocale::ShortFormat) + ".";
  }
  void refusedStarts() {
    QFETCH(QString, code);
    QFETCH(QDate, date);
    QFETCH(QString, message);
    view();
    TfrmChangeJurisdiction w;
    choose(w, code, date, QTime(10, 0));
    hv::ui::ScopedMessageResponder boxes;
    w.actSaveExecute();
    // An empty message means no box at all.
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(booking(), QStringLiteral("HCSO|Halvern County Sheriff's Office|1"));
    QCOMPARE(periodsText(), QStringLiteral("APD:2026-10-15 00:00:00,HCSO:open"));
    QCOMPARE(audits(QStringLiteral("Save (Change Jurisdiction)")), 0);
  }

  // The insert trigger makes the new period fail; the one warning names actSaveExecute, nothing is
  // stored, and the booking table's field in memory still reads HCSO.
  void failedSaveChangesNothing() {
    view();
    own(QStringLiteral("CREATE TRIGGER TestFailNewPeriod BEFORE INSERT ON JURISDICTIONHISTORY "
                       "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    TfrmChangeJurisdiction w;
    choose(w, QStringLiteral("APD"), QDate(2026, 11, 1), QTime(10, 30));
    hv::ui::ScopedMessageResponder boxes;
    w.actSaveExecute();
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY(boxes.texts().front().endsWith(QStringLiteral(" / procedure: TfrmChangeJurisdiction.actSaveExecute")));
    QCOMPARE(booking(), QStringLiteral("HCSO|Halvern County Sheriff's Office|1"));
    QCOMPARE(periodsText(), QStringLiteral("APD:2026-10-15 00:00:00,HCSO:open"));
    QCOMPARE(audits(QStringLiteral("Save (Change Jurisdiction)")), 0);
    QCOMPARE(s->karrow().tblKarrow.fieldByName(QStringLiteral("JURISDICTIONCODE")).asString(), QStringLiteral("HCSO"));
  }

  // Leaving the window by its Cancel (the button, Esc, the close box)
  // writes the cancel row only for a change given up: a new jurisdiction
  // chosen and not saved. An officer who only looked (in view mode always)
  // leaves no row, and nothing else is stored either way.
  void cancelRowOnlyForAChangeGivenUp_data() {
    // Three ways out times three states; only a jurisdiction chosen outside view mode should leave
    // one cancel row.
    QTest::addColumn<bool>("viewMode");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("rows");
    for (const char *way : {"Cancel", "Esc", "close box"}) {
      QTest::addRow("view mode, %s", way) << true << false << way << 0;
      QTest::addRow("nothing changed, %s", way) << false << false << way << 0;
      QTest::addRow("jurisdiction chosen, %s", way) << false << true << way << 1;
    }
  }
  void cancelRowOnlyForAChangeGivenUp() {
    QFETCH(bool, viewMode);
    QFETCH(bool, chosen);
    QFETCH(QString, way);
    QFETCH(int, rows);
    view();
    // View mode is set on the booking module before the window is made, so the window opens in
    // view mode.
    s->karrow().xbViewMode = viewMode;
    // All audit rows are counted, so the later check also proves no other row was written.
    const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    TfrmChangeJurisdiction w;
    w.setWindowModality(Qt::ApplicationModal);  // as the record view shows it
    w.show();
    // Waits until the window is on screen so the click and key reach it.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (chosen) choose(w, QStringLiteral("APD"), QDate(2026, 11, 1), QTime(10, 30));
    hv::ui::ScopedMessageResponder boxes;
    if (way == QLatin1String("Cancel"))
      QTest::mouseClick(w.btnCancel, Qt::LeftButton);
    else if (way == QLatin1String("Esc"))
      QTest::keyClick(&w, Qt::Key_Escape);
    else
      w.close();
    // Lets the close finish before the window's state is checked.
    QApplication::processEvents();
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(hv::ui::mrCancel));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(audits(QStringLiteral("Cancel (Change Jurisdiction)")), rows);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), before + rows);
    QCOMPARE(booking(), QStringLiteral("HCSO|Halvern County Sheriff's Office|1"));
    QCOMPARE(periodsText(), QStringLiteral("APD:2026-10-15 00:00:00,HCSO:open"));
  }

  void clearJurisdiction() {
    view();
    TfrmChangeJurisdiction w;
    QVERIFY(w.btnClear->isEnabled());
    hv::ui::ScopedMessageResponder boxes;
    // Called directly: no box, the booking cleared to "||0", the open period ended and one audit
    // row.
    w.ClearJurisdiction();
    QCOMPARE(boxes.texts().join(u'/'), QString());
    QCOMPARE(booking(), QStringLiteral("||0"));
    QVERIFY(!open("TestJurisdiction000002"));
    QCOMPARE(audits(QStringLiteral("Clear Jurisdiction and Terminate Billing")), 1);
  }

  void deletePeriods() {
    view();
    TfrmChangeJurisdiction w;
    // Both answers are Yes: the first confirms the first delete, the second confirms the
    // last-record warning of the second delete.
    hv::ui::ScopedMessageResponder boxes({int(hv::ui::mrYes), int(hv::ui::mrYes)});
    w.DeleteRecord();  // the first row, the earlier APD period
    QCOMPARE(periodsText(), QStringLiteral("HCSO:open"));
    QCOMPARE(booking(), QStringLiteral("HCSO|Halvern County Sheriff's Office|1"));
    // The audit row's KEY1 holds the deleted period's code.
    QCOMPARE(scalar(QStringLiteral("SELECT KEY1 FROM JAILTRANSLOG WHERE NOTE2 = 'Delete Jurisdiction Record'")).toString(),
             QStringLiteral("APD"));
    w.DeleteRecord();  // the last one clears the jurisdiction
    QCOMPARE(periodsText(), QString());
    QCOMPARE(booking(), QStringLiteral("||0"));
    // Two deletes asked one question each; the second question is the last-record warning, since
    // HCSO was the only period left.
    QCOMPARE(boxes.requests().size(), 2);
    QVERIFY(boxes.texts().at(1).startsWith(QStringLiteral("You are about to delete the last Jurisdiction record")));
    QCOMPARE(audits(QStringLiteral("Delete Jurisdiction Record")), 2);
  }

  // Delete Record rests on the period as shown: one another workstation
  // changed or deleted meanwhile is refused once, nothing deleted, no
  // audit row, the history shown as stored.
  void deleteOfAPeriodChangedElsewhere_data() {
    // elsewhere is the other workstation's change to the first period, told the expected refusal
    // and stored the history that must remain.
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("stored");
    // A changed comment counts as a change too, not only the dates.
    QTest::newRow("its comment changed")
        << "UPDATE JURISDICTIONHISTORY SET Comments = 'changed elsewhere' WHERE UNIQUEKEY = 'TestJurisdiction000001'"
        << "The record was changed by another user meanwhile. This change was not saved."
        << "APD:2026-10-15 00:00:00,HCSO:open";
    QTest::newRow("its end moved")
        << "UPDATE JURISDICTIONHISTORY SET EndDate = '2026-10-16 00:00:00' WHERE UNIQUEKEY = 'TestJurisdiction000001'"
        << "The record was changed by another user meanwhile. This change was not saved."
        << "APD:2026-10-16 00:00:00,HCSO:open";
    // A period deleted elsewhere gets the not-found message instead.
    QTest::newRow("deleted")
        << "DELETE FROM JURISDICTIONHISTORY WHERE UNIQUEKEY = 'TestJurisdiction000001'"
        << "The record was not found: another user has deleted it meanwhile. This change was not saved."
        << "HCSO:open";
  }
  void deleteOfAPeriodChangedElsewhere() {
    QFETCH(QString, elsewhere);
    QFETCH(QString, told);
    QFETCH(QString, stored);
    view();
    TfrmChangeJurisdiction w;
    w.show();
    const int shown = w.dbgJurisdictionHistory->model()->rowCount();
    QCOMPARE(shown, 2);
    own(elsewhere);
    // Yes confirms the delete, OK answers the refusal that follows.
    hv::ui::ScopedMessageResponder boxes({int(hv::ui::mrYes), int(hv::ui::mrOk)});
    QTest::mouseClick(w.btnDelete, Qt::LeftButton);  // the first row, the earlier APD period
    QCOMPARE(boxes.texts().size(), 2);
    QCOMPARE(boxes.texts().at(1), told);
    QCOMPARE(periodsText(), stored);
    QCOMPARE(audits(QStringLiteral("Delete Jurisdiction Record")), 0);
    QCOMPARE(w.dbgJurisdictionHistory->model()->rowCount(), stored.count(u',') + 1);
    QCOMPARE(booking(), QStringLiteral("HCSO|Halvern County Sheriff's Office|1"));
  }
  // Delete Record decides whether the period is the booking's last (which
  // clears the jurisdiction) on the history as stored, read again under the
  // booking's lock: a period another workstation added or deleted since the
  // window read the history is refused once, nothing deleted, no audit row,
  // the history shown as stored; pressed again, the delete rests on it.
  void deleteOnAHistoryChangedElsewhere_data() {
    // before shapes the history the window reads, elsewhere changes it after, and
    // afterSecondDelete is "periods|booking" once Delete is pressed again.
    QTest::addColumn<QStringList>("before");     // the history the window reads
    QTest::addColumn<QStringList>("elsewhere");  // another workstation's change since
    QTest::addColumn<QString>("storedPeriods");
    QTest::addColumn<QString>("storedBooking");
    QTest::addColumn<QString>("afterSecondDelete");  // periods|booking
    // The window shows only HCSO, so the first question is the last-record warning; with APD begun
    // elsewhere HCSO is no longer last, and the second delete removes HCSO, leaving APD open and
    // billed.
    QTest::newRow("a period added after the last one shown")
        << QStringList{QStringLiteral("DELETE FROM JURISDICTIONHISTORY WHERE UNIQUEKEY = 'TestJurisdiction000001'")}
        << aPeriodBegunElsewhere()
        << "HCSO:2026-11-01 00:00:00,APD:open" << "APD|Ashby Police Department|1"
        << "APD:open|APD|Ashby Police Department|1";
    // An earlier APD period added elsewhere makes HCSO no longer the last; after the reload that
    // earlier period is the first row, so the second delete removes it and HCSO stays billed.
    QTest::newRow("an earlier period added, the booking unchanged")
        << QStringList{QStringLiteral("DELETE FROM JURISDICTIONHISTORY WHERE UNIQUEKEY = 'TestJurisdiction000001'")}
        << QStringList{QStringLiteral("INSERT INTO JURISDICTIONHISTORY (BookNo, MNINo, StartDate, StartTime, EndDate, "
                                      "EndTime, JurisdictionCode, Jurisdiction, UniqueKey) VALUES ('TST26JUR000001', "
                                      "'TST26MNI000001', '2026-10-05 00:00:00', '1899-12-30 08:00:00', '2026-10-10 "
                                      "00:00:00', '1899-12-30 08:00:00', 'APD', 'Ashby Police Department', "
                                      "'TestJurisdiction000009')")}
        << "APD:2026-10-10 00:00:00,HCSO:open" << "HCSO|Halvern County Sheriff's Office|1"
        << "HCSO:open|HCSO|Halvern County Sheriff's Office|1";
    // Both rows carry the same data and differ only in name. With HCSO deleted elsewhere, APD is
    // now the last period, so the second delete clears the booking: "" + "|" + "||0" gives "|||0".
    for (const char *server : {"", ", SQL Server"})
      QTest::addRow("the other period deleted%s", server)
          << QStringList()
          << QStringList{QStringLiteral("DELETE FROM JURISDICTIONHISTORY WHERE UNIQUEKEY = 'TestJurisdiction000002'")}
          << "APD:2026-10-15 00:00:00" << "HCSO|Halvern County Sheriff's Office|1"
          // Now the last one: deleting it clears the jurisdiction.
          << "|||0";
  }
  void deleteOnAHistoryChangedElsewhere() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, elsewhere);
    QFETCH(QString, storedPeriods);
    QFETCH(QString, storedBooking);
    QFETCH(QString, afterSecondDelete);
    // Runs before view() so the window reads this history.
    for (const QString &sql : before) own(sql);
    view();
    TfrmChangeJurisdiction w;
    w.show();
    // Counted before the change elsewhere, as the window showed it.
    const int shown = w.dbgJurisdictionHistory->model()->rowCount();
    for (const QString &sql : elsewhere) own(sql);
    {
      hv::ui::ScopedMessageResponder boxes({int(hv::ui::mrYes), int(hv::ui::mrOk)});
      QTest::mouseClick(w.btnDelete, Qt::LeftButton);  // the first row shown
      QCOMPARE(boxes.texts().size(), 2);
      // The confirmation is the last-record warning exactly when the window showed a single
      // period.
      QCOMPARE(boxes.texts().at(0).startsWith(QStringLiteral("You are about to delete the last Jurisdiction record")),
               shown == 1);
      QCOMPARE(boxes.texts().at(1),
               QStringLiteral("The record was changed by another user meanwhile. This change was not saved."));
    }
    QVERIFY(w.isVisible());
    QCOMPARE(periodsText(), storedPeriods);
    QCOMPARE(booking(), storedBooking);
    QCOMPARE(audits(QStringLiteral("Delete Jurisdiction Record")), 0);
    QCOMPARE(w.dbgJurisdictionHistory->model()->rowCount(), storedPeriods.count(u',') + 1);
    // Pressed again, on the history now shown: deleted, told nothing more.
    hv::ui::ScopedMessageResponder boxes({int(hv::ui::mrYes)});
    QTest::mouseClick(w.btnDelete, Qt::LeftButton);
    QCOMPARE(boxes.texts().size(), 1);
    QCOMPARE(periodsText() + u'|' + booking(), afterSecondDelete);
    QCOMPARE(audits(QStringLiteral("Delete Jurisdiction Record")), 1);
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }
  // ... and one another workstation holds under its record lock is refused
  // in one plain box naming the holder, nothing deleted, no audit row.
  void deleteOfAPeriodHeldElsewhere() {
    view();
    TfrmChangeJurisdiction w;
    w.show();
    // The guard keeps the other workstation's lock until the case returns.
    const auto letGo = heldElsewhereWhileAlive(true);
    hv::ui::ScopedMessageResponder boxes({int(hv::ui::mrYes), int(hv::ui::mrOk)});
    QTest::mouseClick(w.btnDelete, Qt::LeftButton);  // the first row, the earlier APD period
    QCOMPARE(boxes.texts().size(), 2);
    // The refusal mentions the lock and carries no procedure name, unlike the failure warnings in
    // other cases.
    QVERIFY2(boxes.texts().at(1).contains(QStringLiteral("locked"), Qt::CaseInsensitive) &&
                 !boxes.texts().at(1).contains(QStringLiteral("procedure")),
             qPrintable(boxes.texts().at(1)));
    QCOMPARE(periodsText(), QStringLiteral("APD:2026-10-15 00:00:00,HCSO:open"));
    QCOMPARE(audits(QStringLiteral("Delete Jurisdiction Record")), 0);
    QCOMPARE(booking(), QStringLiteral("HCSO|Halvern County Sheriff's Office|1"));
  }

  void editPeriods_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("periods");
    QTest::addColumn<QString>("bookingAfter");
    const QString hcso = QStringLiteral("HCSO|Halvern County Sheriff's Office|1");
    // Changing a past period's code leaves the booking billed to HCSO, changing the open period's
    // code bills it to APD, and a start before the booking date is refused before the question is
    // asked.
    QTest::newRow("past period") << 0 << QDate(2026, 10, 2) << ""
                                 << "APD:2026-10-15 00:00:00,HCSO:open" << hcso;
    QTest::newRow("open period") << 1 << QDate(2026, 10, 15) << ""
                                 << "APD:2026-10-15 00:00:00,APD:open" << "APD|Ashby Police Department|1";
    QTest::newRow("before the booking")
        << 1 << QDate(2026, 9, 1)
        << "The effective date must be same or later than the booking date of " +
               QLocale().toString(QDate(2026, 10, 1), QLocale::ShortFormat) + "."
        << "APD:2026-10-15 00:00:00,HCSO:open" << hcso;
  }
  void editPeriods() {
    QFETCH(int, row);
    QFETCH(QDate, start);
    QFETCH(QString, message);
    QFETCH(QString, periods);
    QFETCH(QString, bookingAfter);
    view();
    TfrmChangeJurisdiction w;
    // The history rows of the module the window uses; row `row` is made current before EditRecord.
    hv::db::DataSet &rows = dtmJurisdictionHistory->qryJurisdictionHistory_Select;
    rows.setRecNo(row);
    QVERIFY(!w.btnSaveChanges->isEnabled());
    w.EditRecord();
    QVERIFY(w.btnSaveChanges->isEnabled());
    QCOMPARE(audits(QStringLiteral("Edit Jurisdiction Record")), 0);  // written with the change saved
    // The test itself puts the row into edit and changes the code and the start.
    rows.edit();
    rows.fieldByName(QStringLiteral("JurisdictionCode")).setAsString(QStringLiteral("APD"));
    rows.fieldByName(QStringLiteral("StartDate")).setValue(QDateTime(start, QTime(0, 0)));
    // Yes answers the change question when it is asked.
    hv::ui::ScopedMessageResponder boxes({int(hv::ui::mrYes)});
    w.SaveChanges();
    const QString question = QStringLiteral(
        "You are about to make a change to an existing\r\n Jurisdiction Billing record.  Continue with change?");
    // Exactly one box: the question for an allowed change, or only the refusal.
    QCOMPARE(boxes.texts(), QStringList{message.isEmpty() ? question : message});
    QCOMPARE(periodsText(), periods);
    QCOMPARE(booking(), bookingAfter);
    // A saved change writes both an update row and an edit row; a refused one writes neither.
    QCOMPARE(audits(QStringLiteral("Update Jurisdiction Record")), message.isEmpty() ? 1 : 0);
    QCOMPARE(audits(QStringLiteral("Edit Jurisdiction Record")), message.isEmpty() ? 1 : 0);
    // After the save no transaction is left open, the rows are back in browse state and Save
    // Changes is disabled again.
    QVERIFY(!s->karrow().dbJAIL.inTransaction());
    QCOMPARE(rows.state(), hv::db::DataSetState::Browse);
    QVERIFY(!w.btnSaveChanges->isEnabled());
  }

  // Edit Record opens the grid for input and writes nothing: an edit left
  // unchanged (the window left by Cancel) has no audit row, also on a
  // period another workstation holds (whose first key is refused). The
  // edit's row comes with the change saved (editPeriods).
  void editLeftUnchangedWritesNoAuditRow_data() {
    QTest::addColumn<bool>("heldElsewhere");
    QTest::newRow("free") << false;
    QTest::newRow("held elsewhere") << true;
  }
  void editLeftUnchangedWritesNoAuditRow() {
    QFETCH(bool, heldElsewhere);
    view();
    TfrmChangeJurisdiction w;
    hv::db::DataSet &rows = dtmJurisdictionHistory->qryJurisdictionHistory_Select;
    rows.setRecNo(0);
    // Refreshes the buttons for row 0 before Edit is checked.
    w.UpdateActions();
    // The lock is planted before Edit is clicked; Edit stays enabled and raises no box, since the
    // lock is only met at the first key typed.
    const auto letGo = heldElsewhereWhileAlive(heldElsewhere);
    const int before = audits(QStringLiteral("Edit Jurisdiction Record"));
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(w.btnEdit->isEnabled());
    QTest::mouseClick(w.btnEdit, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(w.btnSaveChanges->isEnabled());
    QCOMPARE(audits(QStringLiteral("Edit Jurisdiction Record")), before);
    QTest::mouseClick(w.btnCancel, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(audits(QStringLiteral("Edit Jurisdiction Record")), before);
    QCOMPARE(rows.state(), hv::db::DataSetState::Browse);
    QCOMPARE(periodsText(), QStringLiteral("APD:2026-10-15 00:00:00,HCSO:open"));
  }

  // The date-time editor of the first row's cell of `field`, opened in the
  // grid (none while the grid is read-only).
  static QDateTimeEdit *editDateCell(hv::ui::DataGrid *grid, const QString &field) {
    // Returns the first row's editor for `field`, found by object name after events are processed,
    // or null when the grid did not open one.
    const QModelIndex index = grid->model()->index(0, grid->columnOfField(field));
    grid->setCurrentIndex(index);
    grid->edit(index);
    QApplication::processEvents();
    return grid->viewport()->findChild<QDateTimeEdit *>(QStringLiteral("gridDateTimeEditor"));
  }

  // Double-clicking a cell of the history grid, as the officer does.
  static void doubleClick(TfrmChangeJurisdiction &w, int row, const QString &field) {
    // Scrolls first so the cell's centre lies inside the viewport; the single click makes it
    // current before the double click.
    hv::ui::DataGrid *grid = w.dbgJurisdictionHistory;
    const QModelIndex index = grid->model()->index(row, grid->columnOfField(field));
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  }

  void codeLookupDialog_data() {
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("periods");
    QTest::addColumn<QString>("bookingAfter");
    QTest::newRow("chosen") << true << "APD:2026-10-15 00:00:00,APD:open" << "APD|Ashby Police Department|1";
    QTest::newRow("cancelled") << false << "APD:2026-10-15 00:00:00,HCSO:open"
                               << "HCSO|Halvern County Sheriff's Office|1";
  }
  // The open period's code chosen from the agency list by a double click
  // on its code, then saved.
  void codeLookupDialog() {
    // Row 1 is the open HCSO period. Before EditRecord a double click on its code must open no
    // dialog; after it, the agency list opens, and choosing APD puts the row into edit while
    // Cancel leaves it in browse.
    QFETCH(bool, choose);
    QFETCH(QString, periods);
    QFETCH(QString, bookingAfter);
    view();
    TfrmChangeJurisdiction w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    hv::db::DataSet &rows = dtmJurisdictionHistory->qryJurisdictionHistory_Select;
    QVERIFY(w.dlgJurisdictionCode->isEnabled());
    // Read-only grid: a double click on the code opens nothing.
    bool opened = false;
    hv::test::whenModal([&](QWidget *d) {
      opened = true;
      d->close();
    }, nullptr, 300);
    doubleClick(w, 1, QStringLiteral("JurisdictionCode"));
    hv::test::runEventLoop(350);
    QVERIFY(!opened);
    QCOMPARE(rows.state(), hv::db::DataSetState::Browse);

    w.EditRecord();
    QStringList titles;
    QString caption;
    hv::test::whenModal([&](QWidget *d) {
      auto *dialog = qobject_cast<hv::ui::LookupDialog *>(d);
      // Any dialog other than the lookup list is closed and ignored.
      if (!dialog) {
        d->close();
        return;
      }
      caption = dialog->objectName();
      QCOMPARE(hv::ui::ambiguousShortcuts(dialog), QStringList());
      for (const auto &c : dialog->grid()->columns()) titles << c.title;
      // The list stands on the row's own code when it opens.
      titles << dialog->dataSet()->fieldByName(QStringLiteral("Org_Abbrev")).asString();
      if (choose) {
        dialog->dataSet()->locate(QStringLiteral("Org_Abbrev"), QStringLiteral("APD"));
        hv::test::saveScreenshot(dialog, QStringLiteral("jurisdiction-code"));
        dialog->accept();
      } else {
        dialog->reject();
      }
    }, &w);
    doubleClick(w, 1, QStringLiteral("JurisdictionCode"));
    hv::test::runEventLoop(50);
    QCOMPARE(caption, QStringLiteral("dlgJurisdictionCode"));
    // The two column titles, followed by the code the list stood on when it opened.
    QCOMPARE(titles, (QStringList{"Organization", "Abbreviation", "HCSO"}));
    QCOMPARE(rows.state() == hv::db::DataSetState::Edit, choose);
    QCOMPARE(rows.fieldByName(QStringLiteral("JurisdictionCode")).asString(), choose ? "APD" : "HCSO");
    // With no change, SaveChanges stores nothing and writes no audit row.
    hv::ui::ScopedMessageResponder boxes({int(hv::ui::mrYes)});
    w.SaveChanges();
    QCOMPARE(periodsText(), periods);
    QCOMPARE(booking(), bookingAfter);
    QCOMPARE(audits(QStringLiteral("Update Jurisdiction Record")), choose ? 1 : 0);
  }

  void commentsViewer_data() {
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("stored");
    QTest::newRow("read-only grid") << false << "Held for the county court.";
    QTest::newRow("editable grid") << true << "Transferred back on the judge's order.";
  }
  // "Comments (double-click to view)": read-only, or the row's comments
  // edited while the grid is editable.
  void commentsViewer() {
    // With a read-only grid the viewer is read-only and closed by Close; with an editable grid the
    // text is replaced, OK puts the row into edit, and SaveChanges stores the new comment.
    QFETCH(bool, editable);
    QFETCH(QString, stored);
    own(QStringLiteral("UPDATE JURISDICTIONHISTORY SET Comments = 'Held for the county court.' WHERE UNIQUEKEY = "
                       "'TestJurisdiction000002'"));
    view();
    TfrmChangeJurisdiction w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    hv::db::DataSet &rows = dtmJurisdictionHistory->qryJurisdictionHistory_Select;
    rows.setRecNo(1);  // moving to another row ends editing
    if (editable) w.EditRecord();
    QString shown, caption;
    bool readOnly = false;
    hv::test::whenModal([&](QWidget *d) {
      caption = d->windowTitle();
      QCOMPARE(hv::ui::ambiguousShortcuts(d), QStringList());
      auto *text = d->findChild<QPlainTextEdit *>(QStringLiteral("mmComments"));
      if (text) {
        shown = text->toPlainText();
        readOnly = text->isReadOnly();
        if (!readOnly) text->setPlainText(QStringLiteral("Transferred back on the judge's order."));
      }
      // The button is found by its text; without it the dialog is closed directly.
      QAbstractButton *b = hv::test::findButton(d, readOnly ? QStringLiteral("Close") : QStringLiteral("OK"));
      if (b) b->click();
      else d->close();
    }, &w);
    doubleClick(w, 1, QStringLiteral("Comments"));
    hv::test::runEventLoop(50);
    QCOMPARE(caption, QStringLiteral("Comments"));
    QCOMPARE(shown, QStringLiteral("Held for the county court."));
    QCOMPARE(readOnly, !editable);
    QCOMPARE(rows.state() == hv::db::DataSetState::Edit, editable);
    hv::ui::ScopedMessageResponder boxes({int(hv::ui::mrYes)});
    w.SaveChanges();
    QCOMPARE(scalar(QStringLiteral("SELECT Comments FROM JURISDICTIONHISTORY WHERE UNIQUEKEY = 'TestJurisdiction000002'"))
                 .toString(),
             stored);
  }

  // "Edit Record": the period's dates and times edited in the grid, then
  // saved; before it the grid edits nothing.
  void editDatesInTheGrid() {
    view();
    TfrmChangeJurisdiction w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    hv::ui::DataGrid *grid = w.dbgJurisdictionHistory;
    hv::db::DataSet &rows = dtmJurisdictionHistory->qryJurisdictionHistory_Select;
    rows.setRecNo(0);
    const auto editCell = [&](const char *field) { return editDateCell(grid, QLatin1String(field)); };
    // Before EditRecord no date editor opens and the first row's cell is not editable.
    QVERIFY(!editCell("StartDate"));
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable));
    w.EditRecord();
    // The code and the comments are not edited in place.
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, grid->columnOfField(QStringLiteral("JurisdictionCode")))) &
              Qt::ItemIsEditable));
    // The start date opens a date-only editor and the start time a time-only one; Return commits
    // the value to the row, which enters edit.
    QDateTimeEdit *date = editCell("StartDate");
    QVERIFY(date);
    QVERIFY(qobject_cast<QDateEdit *>(date));
    QCOMPARE(date->date(), QDate(2026, 10, 1));
    date->setDate(QDate(2026, 10, 3));
    QTest::keyClick(date, Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(rows.state(), hv::db::DataSetState::Edit);
    QDateTimeEdit *time = editCell("StartTime");
    QVERIFY(qobject_cast<QTimeEdit *>(time));
    QCOMPARE(time->time(), QTime(8, 0));
    time->setTime(QTime(10, 15));
    QTest::keyClick(time, Qt::Key_Return);
    QApplication::processEvents();
    hv::ui::ScopedMessageResponder boxes({int(hv::ui::mrYes)});
    w.SaveChanges();
    QCOMPARE(boxes.texts().size(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(StartDate, '|', StartTime) FROM JURISDICTIONHISTORY WHERE UNIQUEKEY = "
                                   "'TestJurisdiction000001'"))
                 .toString(),
             QStringLiteral("2026-10-03 00:00:00|1899-12-30 10:15:00"));
    // The first period is not the open one, so the booking keeps HCSO.
    QCOMPARE(booking(), QStringLiteral("HCSO|Halvern County Sheriff's Office|1"));
  }

  // Typing into a period's date in the grid puts the period into edit at
  // the first key, its record lock taken, as typing into any other editor
  // does; Save Changes by its Alt key from the cell, not left, stores the
  // date. A period another workstation holds refuses the first key with
  // the holder's message, once, and the cell keeps its stored date. A
  // date another workstation changed since the grid showed it refuses the
  // first key once, the cell then showing the stored date; a change
  // elsewhere to another cell of the period does not.
  void typingIntoAGridCellBeginsTheEdit_data() {
    // heldElsewhere plants another workstation's lock; changedElsewhere names a column of the
    // first period that is updated to storedThere after the window read it.
    QTest::addColumn<bool>("heldElsewhere");
    QTest::addColumn<QString>("changedElsewhere");  // the column, and the value stored there
    QTest::addColumn<QString>("storedThere");
    QTest::newRow("free") << false << QString() << QString();
    QTest::newRow("held elsewhere") << true << QString() << QString();
    QTest::newRow("its date changed elsewhere") << false << "StartDate" << "2026-10-03 00:00:00";
    QTest::newRow("another date changed elsewhere") << false << "EndDate" << "2026-10-14 00:00:00";
  }
  void typingIntoAGridCellBeginsTheEdit() {
    QFETCH(bool, heldElsewhere);
    QFETCH(QString, changedElsewhere);
    QFETCH(QString, storedThere);
    view();
    TfrmChangeJurisdiction w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    hv::ui::DataGrid *grid = w.dbgJurisdictionHistory;
    hv::db::DataSet &rows = dtmJurisdictionHistory->qryJurisdictionHistory_Select;
    rows.setRecNo(0);
    w.EditRecord();
    // EditRecord only opens the grid for input; the row stays in browse until a key is typed.
    QCOMPARE(rows.state(), hv::db::DataSetState::Browse);
    const bool itsDate = changedElsewhere == QLatin1String("StartDate");
    if (!changedElsewhere.isEmpty())
      own(QStringLiteral("UPDATE JURISDICTIONHISTORY SET %1 = :v WHERE UNIQUEKEY = 'TestJurisdiction000001'")
              .arg(changedElsewhere),
          {{"v", storedThere}});
    // Counts lock entries for the first period; 1 means a lock is held, whether this window's or
    // the other workstation's.
    const auto locks = [this] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE :n"),
                    {{"n", QStringLiteral("##LOCK-%JURISDICTIONHISTORY.TestJurisdiction000001")}})
          .toInt();
    };
    const auto letGo = heldElsewhereWhileAlive(heldElsewhere);
    // When its own date changed elsewhere, OK answers the refusal and Yes the save question;
    // otherwise only the question is answered.
    hv::ui::ScopedMessageResponder boxes(itsDate ? QList<int>{hv::ui::mrOk, hv::ui::mrYes} : QList<int>{hv::ui::mrYes});
    if (heldElsewhere) {
      // The officer types into the cell: the key opens its editor and is
      // handed on to it; the refusal comes in the real box, answered by
      // its OK key.
      const QModelIndex cell = grid->model()->index(0, grid->columnOfField(QStringLiteral("StartDate")));
      grid->setCurrentIndex(cell);
      grid->setFocus();
      // The recording responder is swapped for an empty one so the real box appears; the guard
      // restores it if a check returns early, and it is restored by hand once the key is handled.
      const hv::ui::MessageResponder recording = hv::ui::setMessageResponder({});
      auto answered = qScopeGuard([&] { hv::ui::setMessageResponder(recording); });
      QStringList told;
      hv::test::whenModal([&](QWidget *box) {
        if (auto *m = qobject_cast<QMessageBox *>(box)) told << m->text();
        QTest::keyClick(box, Qt::Key_Return);
      });
      QTest::keyClick(grid, Qt::Key_7);
      QApplication::processEvents();
      answered.dismiss();
      hv::ui::setMessageResponder(recording);
      QCOMPARE(told.size(), 1);
      QVERIFY2(told.first().contains(QStringLiteral("locked"), Qt::CaseInsensitive), qPrintable(told.first()));
      QCOMPARE(boxes.texts(), QStringList{});
      QCOMPARE(rows.state(), hv::db::DataSetState::Browse);
      QVERIFY(!grid->viewport()->findChild<QDateTimeEdit *>(QStringLiteral("gridDateTimeEditor")) ||
              !grid->viewport()->findChild<QDateTimeEdit *>(QStringLiteral("gridDateTimeEditor"))->isVisible());
      // The cell and the row keep the stored start, and the only lock is the other workstation's.
      QCOMPARE(cell.data(Qt::EditRole).toDateTime().date(), QDate(2026, 10, 1));
      QCOMPARE(rows.fieldByName(QStringLiteral("StartDate")).asDateTime().date(), QDate(2026, 10, 1));
      QCOMPARE(locks(), 1);  // the other workstation's
      // The window goes on: the officer moves in the grid.
      QTest::keyClick(grid, Qt::Key_Down);
      QApplication::processEvents();
      QCOMPARE(grid->currentIndex().row(), 1);
      return;
    }
    QDateTimeEdit *date = editDateCell(grid, QStringLiteral("StartDate"));
    QVERIFY(date);
    QCOMPARE(date->date(), QDate(2026, 10, 1));
    // The officer types the day over the one shown.
    date->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(date, Qt::Key_7);
    QApplication::processEvents();
    // Its own date changed elsewhere: the key is refused once, the editor closes and the cell
    // shows the stored date from elsewhere.
    if (itsDate) {
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral(
                                  "The record was changed by another user meanwhile. This change was not saved.")});
      QVERIFY(!grid->viewport()->findChild<QDateTimeEdit *>(QStringLiteral("gridDateTimeEditor")) ||
              !grid->viewport()->findChild<QDateTimeEdit *>(QStringLiteral("gridDateTimeEditor"))->isVisible());
      const QModelIndex cell = grid->model()->index(0, grid->columnOfField(QStringLiteral("StartDate")));
      QCOMPARE(cell.data(Qt::EditRole).toDateTime().date(), QDate(2026, 10, 3));
      // Typed again over the date now shown, the key is taken.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor
      date = editDateCell(grid, QStringLiteral("StartDate"));
      QVERIFY(date);
      QCOMPARE(date->date(), QDate(2026, 10, 3));
      date->setSelectedSection(QDateTimeEdit::DaySection);
      QTest::keyClick(date, Qt::Key_7);
      QApplication::processEvents();
      // The second key raises no further box; the list is cleared so the later checks start empty.
      QCOMPARE(boxes.texts().size(), 1);
      boxes.clear();
    }
    // At the first key: the period is being edited, its lock held, the
    // date still waiting in the cell; it cannot be deleted meanwhile.
    QCOMPARE(boxes.texts(), QStringList{});
    QCOMPARE(rows.state(), hv::db::DataSetState::Edit);
    QCOMPARE(locks(), 1);
    QVERIFY(!w.btnDelete->isEnabled());
    QCOMPARE(date->date(), QDate(2026, 10, 7));
    // The typed day waits in the editor while the row's field still holds the date it had before,
    // the 3rd when it changed elsewhere and the 1st otherwise.
    QCOMPARE(rows.fieldByName(QStringLiteral("StartDate")).asDateTime().date(), QDate(2026, 10, itsDate ? 3 : 1));
    // Alt+A triggers Save Changes from inside the editor, which commits the typed date, asks once
    // and releases the lock.
    QTest::keyClick(date, Qt::Key_A, Qt::AltModifier);  // S&ave Changes
    hv::test::runEventLoop(300);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("You are about to make a change to an existing\r\n Jurisdiction "
                                                       "Billing record.  Continue with change?")});
    QCOMPARE(scalar(QStringLiteral("SELECT StartDate FROM JURISDICTIONHISTORY WHERE UNIQUEKEY = 'TestJurisdiction000001'"))
                 .toString(),
             QStringLiteral("2026-10-07 00:00:00"));
    QCOMPARE(audits(QStringLiteral("Update Jurisdiction Record")), 1);
    QCOMPARE(rows.state(), hv::db::DataSetState::Browse);
    QCOMPARE(locks(), 0);
    // The other workstation's change to another date stays.
    if (changedElsewhere == QLatin1String("EndDate"))
      QCOMPARE(end("EndDate", "TestJurisdiction000001"), QDateTime(QDate(2026, 10, 14), QTime(0, 0)));
  }

  // A period changed in the grid and left for another row is saved as
  // Save Changes saves it, with its question and audit row, never posted
  // on the way unasked; Cancel keeps the row and the change, nothing
  // stored.
  void movingOffAChangedPeriodSavesItAsSaveChanges_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(hv::ui::mrYes);
    QTest::newRow("Cancel") << int(hv::ui::mrCancel);
  }
  // The start date is committed to the row, which is in edit, and then a cell of row 1 is clicked.
  // Yes stores the date with its audit row and moves to row 1; Cancel stores nothing and keeps row
  // 0 in edit with the changed date.
  void movingOffAChangedPeriodSavesItAsSaveChanges() {
    QFETCH(int, answer);
    view();
    TfrmChangeJurisdiction w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    hv::ui::DataGrid *grid = w.dbgJurisdictionHistory;
    hv::db::DataSet &rows = dtmJurisdictionHistory->qryJurisdictionHistory_Select;
    rows.setRecNo(0);
    w.EditRecord();
    QDateTimeEdit *date = editDateCell(grid, QStringLiteral("StartDate"));
    QVERIFY(date);
    date->setDate(QDate(2026, 10, 3));
    QTest::keyClick(date, Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(rows.state(), hv::db::DataSetState::Edit);
    hv::ui::ScopedMessageResponder boxes({answer});
    const QModelIndex other = grid->model()->index(1, grid->columnOfField(QStringLiteral("JurisdictionCode")));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(other).center());
    QApplication::processEvents();
    const bool yes = answer == int(hv::ui::mrYes);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("You are about to make a change to an existing\r\n Jurisdiction "
                                                       "Billing record.  Continue with change?")});
    QCOMPARE(scalar(QStringLiteral("SELECT StartDate FROM JURISDICTIONHISTORY WHERE UNIQUEKEY = 'TestJurisdiction000001'"))
                 .toString(),
             yes ? QStringLiteral("2026-10-03 00:00:00") : QStringLiteral("2026-10-01 00:00:00"));
    QCOMPARE(audits(QStringLiteral("Update Jurisdiction Record")), yes ? 1 : 0);
    QCOMPARE(rows.recNo(), yes ? 1 : 0);
    QCOMPARE(rows.state(), yes ? hv::db::DataSetState::Browse : hv::db::DataSetState::Edit);
    if (!yes) {
      QCOMPARE(rows.fieldByName(QStringLiteral("StartDate")).asDateTime().date(), QDate(2026, 10, 3));
      // Discards the kept change before the window is destroyed.
      rows.cancel();
    }
  }

  void withoutTheRightNothingIsEnabled() {
    // Under the DEMO_LA login every editing control stays disabled even after a choice, and
    // EditJurisdictionCode returns false.
    view(QStringLiteral("DEMO_LA"));
    TfrmChangeJurisdiction w;
    choose(w, QStringLiteral("APD"), QDate(2026, 11, 1), QTime(10, 30));
    QVERIFY(!w.btnSave->isEnabled());
    QVERIFY(!w.btnClear->isEnabled());
    QVERIFY(!w.btnDelete->isEnabled());
    QVERIFY(!w.btnEdit->isEnabled());
    QVERIFY(!w.cbJurisdiction->isEnabled());
    QVERIFY(!w.dlgJurisdictionCode->isEnabled());
    QVERIFY(!w.EditJurisdictionCode());
  }

  void screenshot() {
    view();
    TfrmChangeJurisdiction w;
    w.cbJurisdiction->setLookupValue(QStringLiteral("APD"));
    w.show();
    hv::test::runEventLoop(50);
    hv::test::saveScreenshot(&w, QStringLiteral("jurisdiction"));
  }

  void agencyListMadeOnFirstUse() {
    // Deleting the instance left from an earlier case clears the global pointer, so JailCfg2()
    // below makes a new one and returns it again on the next call.
    delete dtmJailCfg2;  // made for an earlier case
    QVERIFY(!dtmJailCfg2);
    TdtmJailCfg2 &cfg = JailCfg2();
    QCOMPARE(&JailCfg2(), &cfg);
    cfg.qryCfgAgncy_Select.open();
    QStringList orgs;
    for (cfg.qryCfgAgncy_Select.first(); !cfg.qryCfgAgncy_Select.eof(); cfg.qryCfgAgncy_Select.next())
      orgs << cfg.qryCfgAgncy_Select.fieldByName(QStringLiteral("Org_Abbrev")).asString();
    // The agency list in the suite holds APD and HCSO, in this order.
    QCOMPARE(orgs, (QStringList{"APD", "HCSO"}));
    // Deleting it clears the global pointer again.
    delete &cfg;
    QVERIFY(!dtmJailCfg2);
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  QApplication app(argc, argv);
  TestJurisdictionHistory t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_jurisdictionhistory.moc"
