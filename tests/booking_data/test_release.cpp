// Releasing an inmate as the record view's release action runs it: one
// transaction on the jail connection with the property release, the
// issued-property return, the release to history and the billing close.
// What each step closes, a failure at any step leaving the jail database
// and the person index as they were, the recovery row around the
// transaction and its repair when the jail database opens, and numbers of
// the master configuration drawn while the transaction is open.
#include <QApplication>
#include <QProcess>
#include <QTest>

#include <csignal>

#include "support/killchild.h"

#include <functional>
#include <memory>

#include "booking_data/dmCell.h"
#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmJurisdictionHistory.h"
#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/db/translog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "karrow_fixture.h"
#include "platform/sys/sysinfo.h"
#include "platform/ui/messagebox.h"
#include "support/failingwrites.h"
#include "support/otherworkstation.h"
#include "support/sessioncheckpause.h"
#include "support/testsql.h"
#include "tds/tdstestserver.h"

namespace {

const QString kBook = QStringLiteral("TST26REL000001");
const QString kPerson = QStringLiteral("TSTRELMNI1");
const QString kBookingKey = QStringLiteral("TestReleaseBooking0001");
const QString kOtherBook = QStringLiteral("TST26REL000002");
constexpr int kCell = 70101, kBedA = 7010101, kBedB = 7010102;
const QDateTime kBookDate(QDate(2026, 12, 1), QTime(0, 0));

// Child process: another run of the program that begins the release of the
// booking on the suite under `root` and stops dead before its commit (the
// parent kills it once it says "ready").
int releaseAndHang(const QString &root) {
  hv::config::setSuiteSearchPlaces(
      hv::config::SuiteSearchPlaces{root + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), QStringLiteral("/"), {}});
  hv::ui::ScopedMessageResponder boxes;
  TdtmAccess access;
  TdtmSharedINI shared;
  TdtmJAILCFG jailCfg;
  TdtmKarrow karrow;
  TdtmMastCfg mastCfg;
  TdtmJailEmpMast empMast;
  TdtmCell cell;
  karrow.xsKRUserName = QStringLiteral("DEMO_FA");
  karrow.xsKRNO = kBook;
  karrow.xsKRMNINO = kPerson;
  karrow.tblKarrow.paramByName(QStringLiteral("BOOKNO")).value = kBook;
  karrow.tblKarrow.paramByName(QStringLiteral("UNIQUEKEY")).value = kBookingKey;
  karrow.tblKarrow.open();
  karrow.xsJailTableInUse = &karrow.tblKarrow;
  karrow.BeginReleaseTransaction();
  cell.ReleasePropertyOnInmateRelease(kBook, kPerson, QStringLiteral("SGT. OFFICER"), QStringLiteral("E1001"),
                                      QStringLiteral("RELEASE, ROBIN Q"), &karrow.dbJAIL);
  karrow.ReturnIssuedPropertyOnInmateRelease(kBook);
  karrow.GoReleaseInmate();
  CloseBillingRecord(kBook, &karrow.dbJAIL);
  QTextStream(stdout) << "ready" << Qt::endl;
  QThread::sleep(120);
  return 0;
}

}  // namespace

class TestRelease : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server rows
  std::unique_ptr<karrow_test::KarrowSuite> s;
  std::unique_ptr<TdtmMastCfg> mastCfg;
  std::unique_ptr<TdtmJailEmpMast> empMast;
  std::unique_ptr<TdtmCell> cell;
  hv::db::Connection mni;
  QString failure;  // the text the release action would show

  TdtmKarrow &dm() { return s->karrow(); }
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) { return s->scalar(sql, p); }
  void own(const QString &sql, const hv::db::ParamValues &p = {}) { s->execute(sql, p); }
  void ownMni(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { return mni.execute(sql, p); });
  }
  QVariant mniValue(const char *column) {
    return hv::test::ownSql([&] {
      const auto rs = mni.select(QStringLiteral("SELECT %1 FROM MNI WHERE ECSOID = :e").arg(QLatin1String(column)),
                                 {{QStringLiteral("e"), kPerson}});
      return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
    });
  }
  QString mniFlags() { return mniValue("KARROW").toString() + u'/' + mniValue("JAILHIST").toString(); }

  // Every row of the tables a release may change, as one text.
  QString snapshot() {
    QString out;
    for (const char *table : {"KARROW", "KRHISTO", "KRMOVE", "KRWatchLog", "KRLOG", "KRVISIT", "KRVSTLOG", "CFGCELL",
                              "CFGBED", "KRIPROP", "KRPITEMS", "KRISSUEDPROP", "CheckInOut", "JURISDICTIONHISTORY",
                              "JAILTRANSLOG", "ReleaseRecovery"}) {
      const auto rs = hv::test::ownSql([&] {
        return s->jail().select(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
      });
      out += QLatin1String(table) + u':';
      for (const auto &row : rs.rows) {
        for (const QVariant &v : row) out += v.isNull() ? QStringLiteral("~") : v.toString() + u'|';
        out += u';';
      }
      out += u'\n';
    }
    return out + QStringLiteral("MNI:") + mniFlags();
  }

  // The booking: in cell 701 bed A (unless told otherwise), with a
  // property group and item, an issued item, an open check-in, a visit and
  // its log, an open billing period, and the release columns filled as the
  // record view fills them.
  void storeBooking(bool withCell = true, bool withBed = true, const QVariant &account = true,
                    const QVariant &nameReleas = false) {
    own(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, FNAME, MNAME, FACICODE, FACILITY, CELLKEY, BED, CELLNO, "
                       "NAMERELEAS, ACCOUNT, CHECKEDIN, BOOKDATE, RELDATE, RELTIME, RELOFFNAME, RELOFFNO, UNIQUEKEY) VALUES "
                       "(:b, :e, 'RELEASE', 'ROBIN', 'Q', 'TSTF', 'Test Facility', :c, :bed, :cellno, :nr, :acc, 1, :bd, "
                       ":rd, :rt, 'SGT. OFFICER', 'E1001', :k)"),
        {{"b", kBook}, {"e", kPerson}, {"c", withCell ? QVariant(kCell) : QVariant()},
         {"bed", withCell && withBed ? QVariant(QString::number(kBedA)) : QVariant()},
         {"cellno", withCell ? QVariant(QStringLiteral("701")) : QVariant()}, {"nr", nameReleas}, {"acc", account},
         {"bd", kBookDate}, {"rd", QDateTime(QDate(2026, 12, 12), QTime(0, 0))},
         {"rt", QDateTime(QDate(1899, 12, 30), QTime(9, 30))}, {"k", kBookingKey}});
    if (withCell) {
      own(QStringLiteral("UPDATE CFGCELL SET ONCELL = 2 WHERE CELLKEY = :c"), {{"c", kCell}});
      if (withBed) own(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 0 WHERE BEDNO = :b"), {{"b", kBedA}});
    }
    own(QStringLiteral("INSERT INTO KRMOVE (MOVENO, BOOKNO, ECSOID, DEST, COMPLETE, CANCELED, RELEASED, UNIQUEKEY) VALUES "
                       "('MOVE0001', :b, :e, 'Court', 0, 0, 0, 'TestReleaseMove0000001')"),
        {{"b", kBook}, {"e", kPerson}});
    own(QStringLiteral("INSERT INTO KRIPROP (PROPERTYNO, PROPERTYINT, BOOKNO, ECSOID, PROPRELEASE, UNIQUEKEY) VALUES "
                       "('PROP0001', 1, :b, :e, 0, 'TestReleaseProperty001')"),
        {{"b", kBook}, {"e", kPerson}});
    own(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, PROPITEMINT, PROPERTYNO, BOOKNO, ECSOID, RELEASE, UNIQUEKEY) "
                       "VALUES ('PROPITEM0001', 1, 'PROP0001', :b, :e, 0, 'TestReleasePropItem001')"),
        {{"b", kBook}, {"e", kPerson}});
    own(QStringLiteral("INSERT INTO KRISSUEDPROP (BookNo, Item, Returned, Quantity, UniqueKey) VALUES (:b, 'Blanket', 0, "
                       "1, 'TestReleaseIssued00001')"),
        {{"b", kBook}});
    own(QStringLiteral("INSERT INTO CheckInOut (BookNo, CheckInOutId, CheckInTime, CheckInReasonCode, UniqueKey) VALUES "
                       "(:b, 'TestReleaseCheckIn0001', '2026-12-01 08:00:00', -1, 'TestReleaseCheckIn0001')"),
        {{"b", kBook}});
    own(QStringLiteral("INSERT INTO KRVISIT (VisitNo, INM_BOOKNO, INM_ECSOID, VECSOID, ACTIVE, COMPLETED, UNIQUEKEY) VALUES "
                       "(1, :b, :e, 'VISITOR1', 1, 0, 'TestReleaseVisit000001')"),
        {{"b", kBook}, {"e", kPerson}});
    own(QStringLiteral("INSERT INTO JURISDICTIONHISTORY (BookNo, MNINo, StartDate, StartTime, JurisdictionCode, "
                       "Jurisdiction, UNIQUEKEY) VALUES (:b, :e, '2026-12-01 00:00:00', '1899-12-30 08:00:00', 'APD', "
                       "'Ashby Police Department', 'TestReleaseJurisdic001')"),
        {{"b", kBook}, {"e", kPerson}});
  }
  void storeVisitorLog(const QTime &timeIn) {
    own(QStringLiteral("INSERT INTO KRVSTLOG (BOOKNO, ECSOID, VECSOID, TIMEIN, ACTIVE, COMPLETED, UNIQUEKEY) VALUES (:b, :e, "
                       "'VISITOR1', :t, 1, 0, 'TestReleaseVisitLog001')"),
        {{"b", kBook}, {"e", kPerson}, {"t", QDateTime(QDate(1899, 12, 30), timeIn)}});
  }
  void storeWatches(int count) {
    for (int i = 1; i <= count; ++i)
      own(QStringLiteral("INSERT INTO KRWatchLog (BookNo, EcsoId, WatchStart, Suspend, Complete, UniqueKey) VALUES (:b, :e, "
                         "'2026-12-02 10:00:00', 1, 0, :k)"),
          {{"b", kBook}, {"e", kPerson}, {"k", QStringLiteral("TestReleaseWatch%1").arg(i, 5, 10, QLatin1Char('0'))}});
  }
  void reserveBedB() {
    own(QStringLiteral("INSERT INTO KRMOVE (MOVENO, BOOKNO, ECSOID, DEST, COMPLETE, CANCELED, MOVETYPE, UNIQUEKEY) VALUES "
                       "('MOVE0002', :b, :e, 'Reserve Cell - 701*Bed 2', 0, 0, 'C', 'TestReleaseReserve0001')"),
        {{"b", kBook}, {"e", kPerson}});
    own(QStringLiteral("UPDATE CFGBED SET ReserveBookFKey = :k, ReserveMoveFKey = 'TestReleaseReserve0001', "
                       "ReservedByFKey = 'Officer', ReserveDateTime = '2026-12-10 10:00:00' WHERE BEDNO = :b"),
        {{"k", kBookingKey}, {"b", kBedB}});
  }

  // The booking in view, as the record view prepares it for the release.
  void view() {
    dm().xsKRUserName = QStringLiteral("DEMO_FA");
    dm().xsFacilityID = QStringLiteral("TSTF");
    dm().xsFacilityDesc = QStringLiteral("Test Facility");
    dm().xsKRNO = kBook;
    dm().xsKRMNINO = kPerson;
    dm().xsInmateRecordUniqueKey = kBookingKey;
    dm().xbIsRelease = false;
    dm().tblKarrow.close();
    dm().tblKarrow.paramByName(QStringLiteral("BOOKNO")).value = kBook;
    dm().tblKarrow.paramByName(QStringLiteral("UNIQUEKEY")).value = kBookingKey;
    dm().tblKarrow.open();
    QVERIFY(!dm().tblKarrow.isEmpty());
    dm().xsJailTableInUse = &dm().tblKarrow;
  }

  // The release as the record view's action runs it; false (with the
  // text it would show in `failure`) when it was rolled back.
  // `beforeCommit` runs just before the commit.
  bool release(bool commit = true, const std::function<void()> &beforeCommit = {}) {
    failure.clear();
    dm().BeginReleaseTransaction();
    try {
      if (!cell->ReleasePropertyOnInmateRelease(kBook, kPerson, QStringLiteral("SGT. OFFICER"), QStringLiteral("E1001"),
                                                QStringLiteral("RELEASE, ROBIN Q"), &dm().dbJAIL)) {
        dm().EndReleaseTransaction(false);
        // The cause is told once the transaction rolled back.
        if (!cell->FailureText.isEmpty()) hv::ui::warningBox(cell->FailureText);
        failure = QStringLiteral("property");
        return false;
      }
      if (!dm().ReturnIssuedPropertyOnInmateRelease(kBook)) {
        dm().EndReleaseTransaction(false);
        failure = QStringLiteral("issued property");
        return false;
      }
      dm().GoReleaseInmate();
      dm().xbIsRelease = true;
      CloseBillingRecord(kBook, &dm().dbJAIL);
      if (beforeCommit) beforeCommit();
      dm().EndReleaseTransaction(commit);
      return commit;
    } catch (const std::exception &e) {
      dm().EndReleaseTransaction(false);
      dm().xbIsRelease = false;
      failure = QString::fromUtf8(e.what());
      return false;
    }
  }

  void storeRecoveryRow(const QString &key, qint64 pid, const QString &started, bool inJail, bool booked) {
    own(QStringLiteral("INSERT INTO ReleaseRecovery (UniqueKey, BookNo, ECSOID, BookingKey, MniKarrow, MniJailHist, "
                       "ComputerName, ProcessID, ProcessStart, TimeStarted) VALUES (:k, :b, :e, :bk, :i, :h, :c, :p, :s, "
                       "'2026-12-12 10:00:00')"),
        {{"k", key}, {"b", kBook}, {"e", kPerson}, {"bk", kBookingKey}, {"i", inJail}, {"h", booked},
         {"c", hv::sys::computerName().left(30)}, {"p", pid}, {"s", started}});
  }
  // The jail database opened again (as at the next start of the program).
  void reopenJail() {
    dm().dbJAIL.close();
    dm().dbJAIL.open();
  }

 private slots:
  void initTestCase() { hv::test::installFailingWrites(); }
  void init() {
    KARROW_SUITE_FOR_ROW(s, server);
    mastCfg = std::make_unique<TdtmMastCfg>();
    empMast = std::make_unique<TdtmJailEmpMast>();
    cell = std::make_unique<TdtmCell>();
    mni.setConnectionString(s->suite().connectionString(QStringLiteral("MNI")));
    ownMni(QStringLiteral("INSERT INTO MNI (ECSOID, LNAME, FNAME, MNAME, KARROW, JAILHIST, UNIQUEKEY) VALUES (:e, 'RELEASE', "
                          "'ROBIN', 'Q', 1, 0, 'TestReleasePerson00001')"),
           {{"e", kPerson}});
    own(QStringLiteral("INSERT INTO CFGDORMS (FACILITYID, DORMCODE, DORMDESC, UNIQUEKEY) VALUES ('TSTF', 'R', 'Release dorm', "
                       "'TestReleaseDorm0000001')"));
    own(QStringLiteral("INSERT INTO CFGCELL (CELLKEY, FACILITYID, FACILITY, DORMCODE, PHASE, TOWER, FLOOR, POD, CELLNO, ALLOW, "
                       "ALLOWMANY, ONCELL, MaintenanceHold, UNIQUEKEY) VALUES (70101, 'TSTF', 'Test Facility', 'R', '1', "
                       "'N', '1', 'A', '701', 2, 0, 0, 0, 'TestReleaseCell0070101')"));
    own(QStringLiteral("INSERT INTO CFGBED (CELLKEY, CELLNO, BEDNO, BEDDESC, AVAILABLE, UNIQUEKEY) VALUES (70101, '701', "
                       "7010101, 'Bed 1', 1, 'TestReleaseBed00701011'), (70101, '701', 7010102, 'Bed 2', 1, "
                       "'TestReleaseBed00701012')"));
    own(QStringLiteral("INSERT INTO CFGLOG (LOGCODE, CODEDESC, UNIQUEKEY) VALUES ('WCLOSE', 'Watch closed', "
                       "'TestReleaseLogCode0001')"));
  }
  void cleanup() {
    mni.close();
    cell.reset();
    empMast.reset();
    mastCfg.reset();
    s.reset();
    server.reset();
  }

  // The same through the FreeTDS driver, on SQL Server.
  void releaseMovesTheBookingToHistory_data() {
    QTest::addColumn<bool>("sqlServer");  // the row's name says it; init makes the suite
    QTest::newRow("embedded suite") << false;
    QTest::newRow("SQL Server") << true;
  }
  void releaseMovesTheBookingToHistory() {
    storeBooking();
    storeVisitorLog(QTime(0, 0, 1));
    view();
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY2(release(), qPrintable(failure + boxes.texts().join(u'|')));
    QCOMPARE(boxes.texts(), QStringList());
    HV_SERVER_LEFT_NOTHING_OPEN(server);
    QVERIFY(dm().xbIsRelease);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE BOOKNO = :b"), {{"b", kBook}}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT LNAME FROM KRHISTO WHERE BOOKNO = :b AND UNIQUEKEY = :k"),
                    {{"b", kBook}, {"k", kBookingKey}}).toString(),
             QStringLiteral("RELEASE"));
    QCOMPARE(mniFlags(), QStringLiteral("0/1"));
    QCOMPARE(scalar(QStringLiteral("SELECT RELEASED FROM KRMOVE WHERE MOVENO = 'MOVE0001'")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT PROPRELEASE FROM KRIPROP WHERE BOOKNO = :b"), {{"b", kBook}}).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT RELEASE FROM KRPITEMS WHERE BOOKNO = :b"), {{"b", kBook}}).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT Returned FROM KRISSUEDPROP WHERE BookNo = :b"), {{"b", kBook}}).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT CheckOutReasonCode FROM CheckInOut WHERE BookNo = :b"), {{"b", kBook}}).toInt(), -2);
    QCOMPARE(scalar(QStringLiteral("SELECT CHECKEDIN FROM KRHISTO WHERE BOOKNO = :b"), {{"b", kBook}}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT ACTIVE || '/' || COMPLETED FROM KRVISIT WHERE INM_BOOKNO = :b"), {{"b", kBook}})
                 .toString(),
             QStringLiteral("0/1"));
    QCOMPARE(scalar(QStringLiteral("SELECT ACTIVE || '/' || COMPLETED FROM KRVSTLOG WHERE BOOKNO = :b"), {{"b", kBook}})
                 .toString(),
             QStringLiteral("0/1"));
    // The billing period ends at the release moment of the history row.
    QCOMPARE(scalar(QStringLiteral("SELECT EndDate FROM JURISDICTIONHISTORY WHERE BookNo = :b"), {{"b", kBook}})
                 .toDateTime()
                 .date(),
             QDate(2026, 12, 12));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ReleaseRecovery")).toInt(), 0);
  }

  // What the release closes, case by case.
  void edgeCases_data() {
    QTest::addColumn<int>("watches");
    QTest::addColumn<QString>("logCodeKey");  // the setting's value
    QTest::addColumn<QString>("logCode");      // expected on the log rows
    QTest::addColumn<bool>("reserved");
    QTest::addColumn<bool>("withCell");
    QTest::addColumn<bool>("withBed");
    QTest::addColumn<bool>("visitLater");  // the visitor came in later in the day than now
    QTest::addColumn<QVariant>("account");
    QTest::addColumn<QVariant>("nameReleas");
    QTest::newRow("no watches, no reservation") << 0 << QString() << QString() << false << true << true << false
                                                << QVariant(true) << QVariant(false);
    QTest::newRow("three watches, log code found") << 3 << QStringLiteral("TestReleaseLogCode0001") << QStringLiteral("WCLOSE")
                                                   << false << true << true << false << QVariant(false) << QVariant(true);
    QTest::newRow("one watch, no setting") << 1 << QString() << QString() << false << true << true << false
                                           << QVariant() << QVariant();
    QTest::newRow("one watch, unknown log code") << 1 << QStringLiteral("NoSuchLogCode000000001") << QString() << false
                                                 << true << true << false << QVariant(true) << QVariant(false);
    QTest::newRow("reserved bed") << 0 << QString() << QString() << true << true << true << false << QVariant(true)
                                  << QVariant(false);
    QTest::newRow("no cell") << 0 << QString() << QString() << false << false << false << false << QVariant(true)
                             << QVariant(false);
    QTest::newRow("cell without bed") << 0 << QString() << QString() << false << true << false << false << QVariant(true)
                                      << QVariant(false);
    QTest::newRow("visitor in later in the day") << 0 << QString() << QString() << false << true << true << true
                                                 << QVariant(true) << QVariant(false);
  }
  void edgeCases() {
    QFETCH(int, watches);
    QFETCH(QString, logCodeKey);
    QFETCH(QString, logCode);
    QFETCH(bool, reserved);
    QFETCH(bool, withCell);
    QFETCH(bool, withBed);
    QFETCH(bool, visitLater);
    QFETCH(QVariant, account);
    QFETCH(QVariant, nameReleas);
    if (!logCodeKey.isEmpty())
      dtmSharedINI->WriteStringValue(QStringLiteral("Karrow"), QStringLiteral("WatchReleaseCompleteLogCodeKey"), logCodeKey);
    storeBooking(withCell, withBed, account, nameReleas);
    storeWatches(watches);
    if (reserved) reserveBedB();
    const QTime timeIn = visitLater ? QTime(23, 59, 59) : QTime(0, 0, 1);
    storeVisitorLog(timeIn);
    view();
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY2(release(), qPrintable(failure + boxes.texts().join(u'|')));
    QCOMPARE(boxes.texts(), QStringList());

    // One officer-log row per open watch, each with its own number.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRLOG WHERE WatchLogFKey LIKE 'TestReleaseWatch%'")).toInt(), watches);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT JAILLOGNO) FROM KRLOG WHERE JAILLOGNO LIKE '%JLG%' AND "
                                   "WatchLogFKey LIKE 'TestReleaseWatch%'")).toInt(),
             watches);
    for (int i = 1; i <= watches; ++i) {
      const QString watch = QStringLiteral("TestReleaseWatch%1").arg(i, 5, 10, QLatin1Char('0'));
      QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(LOGCODE, '') || '|' || LOGENTRY || '|' || DOORMSCODE || '|' || CellNo "
                                     "FROM KRLOG WHERE WatchLogFKey = :w"),
                      {{"w", watch}})
                   .toString(),
               logCode + QStringLiteral("|Watch Closed Automatically Due To Inmate Release|R|701"));
    }
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRWatchLog WHERE Complete = 1 AND Suspend = 0 AND WatchEnd IS NOT "
                                   "NULL")).toInt(),
             watches);

    // The reservation: cancelled with one audit row, none without one.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Cancel Reservation (Cell Assignment)' "
                                   "AND EVENT = :e AND KEY1 = :b AND EVENT_TABLE = 'Karrow/KRHisto'"),
                    {{"e", int(etCancel)}, {"b", kBook}})
                 .toInt(),
             reserved ? 1 : 0);
    QVERIFY(scalar(QStringLiteral("SELECT ReserveBookFKey FROM CFGBED WHERE BEDNO = :b"), {{"b", kBedB}}).isNull());

    // Cell count and bed.
    QCOMPARE(scalar(QStringLiteral("SELECT ONCELL FROM CFGCELL WHERE CELLKEY = :c"), {{"c", kCell}}).toInt(),
             withCell ? 1 : 0);
    QCOMPARE(scalar(QStringLiteral("SELECT AVAILABLE FROM CFGBED WHERE BEDNO = :b"), {{"b", kBedA}}).toInt(),
             1);

    // The visitor log: never a negative span.
    const QDateTime out = scalar(QStringLiteral("SELECT TIMEOUT FROM KRVSTLOG WHERE BOOKNO = :b"), {{"b", kBook}}).toDateTime();
    const QString total = scalar(QStringLiteral("SELECT TOTALTIME FROM KRVSTLOG WHERE BOOKNO = :b"), {{"b", kBook}}).toString();
    if (visitLater) {
      QCOMPARE(out.time(), timeIn);
      QCOMPARE(total, QStringLiteral("00:00:00"));
    } else {
      QCOMPARE(total, QTime(0, 0).addSecs(timeIn.secsTo(out.time())).toString(QStringLiteral("hh:mm:ss")));
    }

    // The history row: released, no account, both days counted.
    QCOMPARE(scalar(QStringLiteral("SELECT NAMERELEAS || '/' || ACCOUNT FROM KRHISTO WHERE BOOKNO = :b"), {{"b", kBook}})
                 .toString(),
             QStringLiteral("1/0"));
    QCOMPARE(dm().qryKRHisto.fieldByName(QStringLiteral("ConfinmentDays")).asInteger(),
             int(kBookDate.date().daysTo(QDate(2026, 12, 12))) + 1);
  }

  // A step that fails rolls everything back: the jail database and the
  // person index are as they were, and the officer gets one message.
  void failureAtAnyStepChangesNothing_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("expected");  // in the failure text
    QTest::addColumn<int>("boxes");         // messages shown on the way (the caller shows the failure)
    QTest::newRow("item release") << QStringLiteral("BEFORE UPDATE ON KRPITEMS") << QStringLiteral("property") << 1;
    QTest::newRow("reservation clear") << QStringLiteral("BEFORE UPDATE ON CFGBED WHEN NEW.ReserveBookFKey IS NULL")
                                       << QStringLiteral("injected failure On: TdtmKarrow.GoReleaseInmate") << 0;
    QTest::newRow("movements") << QStringLiteral("BEFORE UPDATE ON KRMOVE WHEN NEW.RELEASED = 1")
                               << QStringLiteral("injected failure On: TdtmKarrow.GoReleaseInmate") << 0;
    QTest::newRow("cell count") << QStringLiteral("BEFORE UPDATE ON CFGCELL")
                                << QStringLiteral("injected failure On: TdtmKarrow.GoReleaseInmate") << 0;
    QTest::newRow("bed freed") << QStringLiteral("BEFORE UPDATE ON CFGBED WHEN NEW.AVAILABLE = 1 AND OLD.AVAILABLE = 0")
                               << QStringLiteral("injected failure On: TdtmKarrow.GoReleaseInmate") << 0;
    QTest::newRow("visitor log") << QStringLiteral("BEFORE UPDATE ON KRVSTLOG")
                                 << QStringLiteral("injected failure On: TdtmKarrow.GoReleaseInmate") << 0;
    QTest::newRow("check-out") << QStringLiteral("BEFORE UPDATE ON CheckInOut")
                               << QStringLiteral("injected failure On: TdtmKarrow.GoReleaseInmate") << 0;
    QTest::newRow("checked-in flag") << QStringLiteral("BEFORE UPDATE ON KARROW WHEN NEW.CHECKEDIN = 0")
                                     << QStringLiteral("injected failure On: TdtmKarrow.GoReleaseInmate") << 0;
    QTest::newRow("officer log") << QStringLiteral("BEFORE INSERT ON KRLOG")
                                 << QStringLiteral("injected failure On: TdtmKarrow.GoReleaseInmate") << 0;
    QTest::newRow("history insert") << QStringLiteral("BEFORE INSERT ON KRHISTO")
                                    << QStringLiteral("injected failure On: TdtmKarrow.GoReleaseInmate") << 0;
    QTest::newRow("booking delete") << QStringLiteral("BEFORE DELETE ON KARROW")
                                    << QStringLiteral("injected failure On: TdtmKarrow.GoReleaseInmate") << 0;
    QTest::newRow("billing close") << QStringLiteral("BEFORE UPDATE ON JURISDICTIONHISTORY")
                                   << QStringLiteral("injected failure") << 0;
  }
  void failureAtAnyStepChangesNothing() {
    QFETCH(QString, trigger);
    QFETCH(QString, expected);
    QFETCH(int, boxes);
    storeBooking();
    storeWatches(2);
    reserveBedB();
    storeVisitorLog(QTime(0, 0, 1));
    view();
    const QString before = snapshot();
    own(QStringLiteral("CREATE TRIGGER TestReleaseFails %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END").arg(trigger));
    hv::ui::ScopedMessageResponder shown;
    QVERIFY(!release());
    QVERIFY2(failure.contains(expected), qPrintable(failure));
    QVERIFY2(shown.texts().size() == boxes, qPrintable(shown.texts().join(u'|')));
    QVERIFY(!dm().xbIsRelease);
    QVERIFY(!frmJail_Progress);  // the progress window is gone
    const QString after = snapshot();
    if (after != before) {
      const QStringList a = after.split(u'\n'), b = before.split(u'\n');
      for (int i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) qWarning().noquote() << "changed:" << a[i].left(40) << a[i].right(300) << "\nwas:" << b[i].right(300);
    }
    QCOMPARE(after, before);
    QCOMPARE(mniFlags(), QStringLiteral("1/0"));
  }

  // Another workstation holds the person's row of the person index (a
  // database of its own) under its record lock: the release, which marks
  // him out of jail there, is refused with the lock's message and nothing
  // of it stays; once the other workstation lets go, the release goes
  // through. On SQL Server the lock is the person index's own, in tempdb.
  void personIndexRowHeldElsewhereChangesNothing_data() { releaseMovesTheBookingToHistory_data(); }
  void personIndexRowHeldElsewhereChangesNothing() {
    storeBooking();
    storeWatches(1);
    view();
    const QString before = snapshot();
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    hv::test::OtherWorkstation other(hv::test::connectionStringFor(server.get(), s->suite(), QStringLiteral("MNI")),
                                     QStringLiteral("MNI"), QStringLiteral("TestReleasePerson00001"));
    QVERIFY(other.edit());
    {
      hv::ui::ScopedMessageResponder shown;
      QVERIFY(!release());
      QVERIFY2(failure.contains(QStringLiteral("The record is already being edited.")), qPrintable(failure));
      QCOMPARE(shown.texts(), QStringList());
    }
    QVERIFY(!dm().xbIsRelease);
    QCOMPARE(snapshot(), before);
    QCOMPARE(mniFlags(), QStringLiteral("1/0"));
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
    if (server) QCOMPARE(server->errorsBut().size(), 1);  // the lock refused, once
    other.cancel();
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY2(release(), qPrintable(failure + boxes.texts().join(u'|')));
    QCOMPARE(mniFlags(), QStringLiteral("0/1"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE BOOKNO = :b"), {{"b", kBook}}).toInt(), 0);
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
  }

  // The person index refuses its update: nothing of the release stays.
  void personIndexFailureChangesNothing() {
    storeBooking();
    storeWatches(1);
    view();
    const QString before = snapshot();
    ownMni(QStringLiteral("CREATE TRIGGER TestReleaseMniFails BEFORE UPDATE ON MNI BEGIN SELECT RAISE(ABORT, 'injected "
                          "failure'); END"));
    hv::ui::ScopedMessageResponder shown;
    QVERIFY(!release());
    QVERIFY2(failure.contains(QStringLiteral("injected failure On: TdtmKarrow.GoReleaseInmate")), qPrintable(failure));
    QCOMPARE(snapshot(), before);
  }

  void rolledBackByTheCallerChangesNothing() {
    storeBooking();
    storeWatches(1);
    view();
    const QString before = snapshot();
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!release(false));
    QCOMPARE(snapshot(), before);
  }

  // A transaction open on the jail connection with the master
  // configuration attached to its handle still lets the number service
  // write its next numbers.
  void numbersAreDrawnWithTheConfigurationAttached() {
    storeBooking();
    storeWatches(2);
    view();
    dm().dbJAIL.useDatabase(QStringLiteral("CFG"));
    dm().dbJAIL.setWriteWait(500);
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY2(release(), qPrintable(failure + boxes.texts().join(u'|')));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT JAILLOGNO) FROM KRLOG WHERE JAILLOGNO LIKE '%JLG%' AND "
                                   "WatchLogFKey LIKE 'TestReleaseWatch%'")).toInt(),
             2);
  }

  // The recovery row is written before the transaction and is there while
  // it runs.
  void recoveryRowLivesAsLongAsTheTransaction() {
    storeBooking();
    view();
    dm().BeginReleaseTransaction();
    QCOMPARE(scalar(QStringLiteral("SELECT BookNo || '|' || ECSOID || '|' || MniKarrow || '|' || MniJailHist || '|' || "
                                   "ProcessID FROM ReleaseRecovery"))
                 .toString(),
             QStringLiteral("%1|%2|1|0|%3").arg(kBook, kPerson).arg(hv::sys::processId()));
    dm().EndReleaseTransaction(false);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ReleaseRecovery")).toInt(), 0);
  }

  // A program that stopped in the middle of the commit: the flags follow
  // the person's jail rows, whatever the row recorded (a person booked
  // again since is in custody).
  void halfCommittedReleaseIsRepairedAtOpen_data() {
    QTest::addColumn<bool>("bookingInHistory");  // the jail part was kept
    QTest::addColumn<bool>("bookedAgain");       // a new current booking of the person since
    QTest::addColumn<QString>("flagsBefore");     // what the person index kept
    QTest::addColumn<QString>("flagsAfter");
    QTest::newRow("jail kept, person index lost") << true << false << QStringLiteral("1/0") << QStringLiteral("0/1");
    QTest::newRow("person index kept, jail lost") << false << false << QStringLiteral("0/1") << QStringLiteral("1/0");
    QTest::newRow("released, then booked again") << true << true << QStringLiteral("1/0") << QStringLiteral("1/0");
    QTest::newRow("released, booked again, index says released")
        << true << true << QStringLiteral("0/1") << QStringLiteral("1/0");
  }
  void halfCommittedReleaseIsRepairedAtOpen() {
    QFETCH(bool, bookingInHistory);
    QFETCH(bool, bookedAgain);
    QFETCH(QString, flagsBefore);
    QFETCH(QString, flagsAfter);
    storeBooking();
    if (bookingInHistory) {
      own(QStringLiteral("INSERT INTO KRHISTO SELECT * FROM KARROW WHERE BOOKNO = :b"), {{"b", kBook}});
      own(QStringLiteral("DELETE FROM KARROW WHERE BOOKNO = :b"), {{"b", kBook}});
    }
    if (bookedAgain)
      own(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, FNAME, NAMERELEAS, BOOKDATE, UNIQUEKEY) VALUES (:b, "
                         ":e, 'RELEASE', 'ROBIN', 0, '2026-12-13 00:00:00', 'TestReleaseBookedAgain')"),
          {{"b", kOtherBook}, {"e", kPerson}});
    ownMni(QStringLiteral("UPDATE MNI SET KARROW = :k, JAILHIST = :h WHERE ECSOID = :e"),
           {{"k", flagsBefore.left(1).toInt()}, {"h", flagsBefore.right(1).toInt()}, {"e", kPerson}});
    // Gone two ways: a process id that runs nothing, and one that another
    // process has taken since.
    storeRecoveryRow(QStringLiteral("TestRecoveryGone000001"), 2147480000, QString(), true, false);
    reopenJail();
    QCOMPARE(mniFlags(), flagsAfter);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ReleaseRecovery")).toInt(), 0);

    ownMni(QStringLiteral("UPDATE MNI SET KARROW = :k, JAILHIST = :h WHERE ECSOID = :e"),
           {{"k", flagsBefore.left(1).toInt()}, {"h", flagsBefore.right(1).toInt()}, {"e", kPerson}});
    storeRecoveryRow(QStringLiteral("TestRecoveryReused0001"), hv::sys::processId(), QStringLiteral("another-boot/1"), true,
                     false);
    reopenJail();
    QCOMPARE(mniFlags(), flagsAfter);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ReleaseRecovery")).toInt(), 0);
  }

  // Another run of the program stops dead in the middle of a release:
  // while it runs its recovery row is left alone; once it is gone the next
  // open puts the person index right and removes the row.
  void programStoppedInTheMiddleOfARelease() {
    storeBooking();
    const QString before = snapshot();
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--release-and-hang"), s->suite().root()});
    QVERIFY(other.waitForReadyRead(30000));
    QCOMPARE(other.readAll().trimmed(), QByteArray("ready"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ReleaseRecovery WHERE ProcessID = :p"), {{"p", other.processId()}})
                 .toInt(),
             1);
    reopenJail();  // the holder runs
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ReleaseRecovery")).toInt(), 1);
    hv::test::killAtOnce(other);
    QVERIFY(other.waitForFinished(10000));
    // Its uncommitted work is gone; as if the person index had kept its
    // part of a commit, its flags say released.
    ownMni(QStringLiteral("UPDATE MNI SET KARROW = 0, JAILHIST = 1 WHERE ECSOID = :e"), {{"e", kPerson}});
    reopenJail();
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ReleaseRecovery")).toInt(), 0);
    QCOMPARE(snapshot(), before);
  }

  // The commit writes the jail database's log first, then the person
  // index's. A write that fails in between keeps the booking's part: the
  // person index follows at once, or, while the disk stays full, at the
  // next start, and the release stands. A write that fails on the jail
  // database's log keeps nothing.
  void commitThatFailsPartWay_data() {
    QTest::addColumn<QString>("file");  // whose log refuses writes
    QTest::addColumn<int>("writes");    // how many fail (-1: until the disk has room again)
    QTest::addColumn<bool>("released");
    QTest::newRow("person index, one write") << "MNI.db" << 1 << true;
    QTest::newRow("person index, disk stays full") << "MNI.db" << -1 << true;
    QTest::newRow("jail database, one write") << "JAIL.db" << 1 << false;
  }
  void commitThatFailsPartWay() {
    QFETCH(QString, file);
    QFETCH(int, writes);
    QFETCH(bool, released);
    storeBooking();
    storeWatches(1);
    view();
    const QString before = snapshot();
    hv::ui::ScopedMessageResponder boxes;
    const bool done = release(true, [&] { hv::test::failWritesTo(file, writes); });
    const int refused = hv::test::failedWrites();
    hv::test::stopFailingWrites();
    QVERIFY(refused > 0);
    QCOMPARE(done, released);
    const auto recoveryRows = [this] { return scalar(QStringLiteral("SELECT COUNT(*) FROM ReleaseRecovery")).toInt(); };
    if (!released) {
      QVERIFY2(failure.contains(QStringLiteral("disk is full")), qPrintable(failure));
      QVERIFY(!dm().xbIsRelease);
      QCOMPARE(snapshot(), before);
      // The booking's datasets read it as stored.
      QCOMPARE(dm().tblKarrow.fieldByName(QStringLiteral("BOOKNO")).asString(), kBook);
      QVERIFY(!dm().qryKRHisto.active());
      return;
    }
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE BOOKNO = :b"), {{"b", kBook}}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRHISTO WHERE BOOKNO = :b"), {{"b", kBook}}).toInt(), 1);
    if (writes == 1) {
      QCOMPARE(mniFlags(), QStringLiteral("0/1"));
      QCOMPARE(recoveryRows(), 0);
      QCOMPARE(boxes.texts(), QStringList());
      return;
    }
    // The disk stays full: the officer is told what is left undone, the
    // person index still says in custody and the row waits.
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().front().endsWith(QStringLiteral(" On: TdtmKarrow.EndReleaseTransaction")),
             qPrintable(boxes.texts().front()));
    QCOMPARE(mniFlags(), QStringLiteral("1/0"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ReleaseRecovery WHERE BookNo = :b AND ProcessID = :p"),
                    {{"b", kBook}, {"p", hv::sys::processId()}})
                 .toInt(),
             1);
    // The next run of the program (this run's process is over).
    own(QStringLiteral("UPDATE ReleaseRecovery SET ProcessStart = 'another-boot/1'"));
    reopenJail();
    QCOMPARE(mniFlags(), QStringLiteral("0/1"));
    QCOMPARE(recoveryRows(), 0);
  }

  void liveHoldersRowIsLeftAlone() {
    storeBooking();
    ownMni(QStringLiteral("UPDATE MNI SET KARROW = 0, JAILHIST = 1 WHERE ECSOID = :e"), {{"e", kPerson}});
    const qint64 pid = hv::sys::processId();
    storeRecoveryRow(QStringLiteral("TestRecoveryLive000001"), pid, hv::sys::processStartIdentity(pid), true, false);
    reopenJail();
    QCOMPARE(mniFlags(), QStringLiteral("0/1"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ReleaseRecovery")).toInt(), 1);
  }

  // The history row is released and without account whatever case the
  // source gives the two column names.
  void releasedAndAccountWhateverTheirCase() {
    storeBooking();
    view();
    hv::db::DataSet source;
    source.setConnection(&dm().dbJAIL);
    source.setSqlText(QStringLiteral("SELECT BOOKNO, ECSOID, UNIQUEKEY, LNAME, NAMERELEAS AS NameReleas, ACCOUNT AS Account "
                                     "FROM KARROW WHERE BOOKNO = :b"));
    source.paramByName(QStringLiteral("b")).value = kBook;
    source.open();
    dm().xbToBeRelease = kBookingKey;
    dm().MoveReleaseInmateToHistory(source, dm().qryKRHisto);
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(LNAME, '|', NAMERELEAS, '|', ACCOUNT) FROM KRHISTO WHERE BOOKNO = :b"),
                    {{"b", kBook}})
                 .toString(),
             QStringLiteral("RELEASE|1|0"));
  }

  // The checks the record view asks before a release.
  void checksBeforeTheRelease() {
    storeBooking();
    view();
    own(QStringLiteral("INSERT INTO KRCASE (BOOKNO, CASENO, SEAL, CANCEL, ACTIVE, BONDNONE, UNIQUEKEY) VALUES (:b, 'CASE0001', "
                       "0, 0, 1, 0, 'TestReleaseCase0000001')"),
        {{"b", kBook}});
    QVERIFY(!dm().InmateHasSealedCases(kBook));
    QVERIFY(!dm().AnyCaseNoBond());
    own(QStringLiteral("UPDATE KRCASE SET SEAL = 1, BONDNONE = 1 WHERE BOOKNO = :b"), {{"b", kBook}});
    QVERIFY(dm().InmateHasSealedCases(kBook));
    QVERIFY(dm().AnyCaseNoBond());
    own(QStringLiteral("UPDATE KRCASE SET CANCEL = 1 WHERE BOOKNO = :b"), {{"b", kBook}});
    QVERIFY(!dm().AnyCaseNoBond());
    QVERIFY(!dm().InmateHasWarrants(kPerson));
    ownMni(QStringLiteral("UPDATE MNI SET WARACT = 1 WHERE ECSOID = :e"), {{"e", kPerson}});
    QVERIFY(dm().InmateHasWarrants(kPerson));
    QVERIFY(!dm().InmateHasWarrants(QStringLiteral("NOSUCHPERSON")));
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  QApplication app(argc, argv);
  if (argc >= 3 && QByteArray(argv[1]) == "--release-and-hang") return releaseAndHang(QString::fromLocal8Bit(argv[2]));
  TestRelease t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_release.moc"
