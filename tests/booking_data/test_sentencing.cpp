// The booking side's sentencing, person-index, employee and bond routines:
// weekender flag, expected release time, phones and address, universal
// precautions, the employee key of the signed-in officer, bond totals and
// the test clock.
#include <QApplication>
#include <QFile>
#include <QTest>

#include <memory>

#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/dmSentencingNew.h"
#include "booking_data/krmainmenu.h"
#include "foundation/db/translog.h"
#include "karrow_fixture.h"
#include "platform/ui/messagebox.h"
#include "support/testsql.h"

namespace {

// Booking number and person id shared by every KRCASE, KARROW, phone, address and person row the
// tests insert, so each lookup by these keys finds only this test's rows.
const QString kBook = QStringLiteral("TST26KRN000010");
const QString kPerson = QStringLiteral("TST26MNI000010");

// Holds the settable columns of one KRCASE row. The QVariant fields can carry a default QVariant,
// which is stored as SQL NULL; the bond and release cases depend on that. n becomes both CASEINT
// and the padded CASENO.
struct CaseRow {
  int n;
  QVariant active, cancel, seal, partTime, start, complete, end;
  QVariant judgeFlag, judgeAmount, leoFlag, leoAmount;
};

}  // namespace

// Registers CaseRow as a meta-type so QList<CaseRow> can serve as a QTest data column in
// bondTotals_data.
Q_DECLARE_METATYPE(CaseRow)

namespace {

// Returns the moment that many days from today at the current hour and minute, with seconds and
// milliseconds dropped. A negative count gives a past time, e.g. -3 for a part-time sentence that
// has already started.
QDateTime daysFromNow(int days) {
  const QDateTime now = QDateTime::currentDateTime();
  return QDateTime(now.date().addDays(days), QTime(now.time().hour(), now.time().minute()));
}

}  // namespace

class TestSentencing : public QObject {
  Q_OBJECT
  std::unique_ptr<karrow_test::KarrowSuite> s;
  std::unique_ptr<TdtmSentencingNew> sentencing;
  std::unique_ptr<TdtmJailMNI> mni;
  std::unique_ptr<TdtmJailEmpMast> empMast;
  // Separate connection to the MNI database, which holds the phone, address and person rows. It is
  // set from the suite's MNI connection string in init and closed in cleanup.
  hv::db::Connection mniDb;

  // Inserts one case for kBook and kPerson with a fresh unique key. CASENO is "CASE" plus n padded
  // to four digits, so n = 7 gives CASE0007.
  void storeCase(const CaseRow &c) {
    s->jail().execute(
        QStringLiteral("INSERT INTO KRCASE (BOOKNO, ECSOID, CASENO, CASEINT, ACTIVE, CANCEL, Seal, CasePartTimeFlag,"
                       " CaseStartTime, CaseCompleteFlag, CaseEndTime, BONDJUD, BONDJUDGEAMOUNT, BONDLEO, BONDLEOAMOUNT,"
                       " UNIQUEKEY) VALUES (:b, :e, :no, :n, :a, :c, :s, :p, :st, :cf, :en, :jf, :ja, :lf, :la, :k)"),
        {{"b", kBook}, {"e", kPerson}, {"no", QStringLiteral("CASE%1").arg(c.n, 4, 10, QLatin1Char('0'))}, {"n", c.n},
         {"a", c.active}, {"c", c.cancel}, {"s", c.seal}, {"p", c.partTime}, {"st", c.start}, {"cf", c.complete},
         {"en", c.end}, {"jf", c.judgeFlag}, {"ja", c.judgeAmount}, {"lf", c.leoFlag}, {"la", c.leoAmount},
         {"k", GenerateUniqueKey()}});
  }
  // Reads one column of the test booking's KARROW row. The column name is pasted into the SQL
  // text, so only the fixed names used in this file are passed.
  QVariant bookingValue(const char *column) {
    return s->scalar(QStringLiteral("SELECT %1 FROM KARROW WHERE BOOKNO = :b").arg(QLatin1String(column)), {{"b", kBook}});
  }

 private slots:
  // Runs before each test function and builds a new suite and new data modules. The KARROW row
  // starts with WEEKENER set and a release time in 2030, so a test can tell whether the routine
  // under test rewrote them.
  void init() {
    s = std::make_unique<karrow_test::KarrowSuite>();
    sentencing = std::make_unique<TdtmSentencingNew>();
    mni = std::make_unique<TdtmJailMNI>();
    empMast = std::make_unique<TdtmJailEmpMast>();
    mniDb.setConnectionString(s->suite().connectionString(QStringLiteral("MNI")));
    s->jail().execute(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, WEEKENER, InmateReleaseTime, UNIQUEKEY) "
                                     "VALUES (:b, :e, 'TESTER', 1, '2030-01-01 00:00:00', :k)"),
                      {{"b", kBook}, {"e", kPerson}, {"k", GenerateUniqueKey()}});
  }
  // Releases in reverse order of creation: the MNI connection closes first and the suite is
  // released last.
  void cleanup() {
    mniDb.close();
    empMast.reset();
    mni.reset();
    sentencing.reset();
    s.reset();
  }

  // Each row lists the kinds of case to store. Only a part-time case that has started and is not
  // complete should leave the weekender flag set.
  void weekender_data() {
    QTest::addColumn<QList<int>>("kinds");  // 0 completed part-time, 1 future part-time, 2 started part-time, 3 full-time
    QTest::addColumn<bool>("expected");
    QTest::newRow("no case") << QList<int>{} << false;
    QTest::newRow("completed part-time") << QList<int>{0} << false;
    QTest::newRow("future part-time") << QList<int>{1} << false;
    QTest::newRow("completed and future") << QList<int>{0, 1} << false;
    QTest::newRow("started part-time") << QList<int>{2} << true;
    QTest::newRow("started among others") << QList<int>{0, 3, 2} << true;
    QTest::newRow("full-time only") << QList<int>{3} << false;
  }
  void weekender() {
    QFETCH(QList<int>, kinds);
    QFETCH(bool, expected);
    int n = 0;
    for (int k : kinds) {
      ++n;
      // Maps a kind to columns. Every kind but 3 is part-time. Kind 1 starts three days ahead and
      // the others three days back. Only kind 0 is complete, and every end is 30 days ahead. For
      // {0, 3, 2} the cases are numbered 1, 2 and 3.
      storeCase({n, true, false, false, k != 3, k == 1 ? daysFromNow(3) : daysFromNow(-3), k == 0, daysFromNow(30),
                 {}, {}, {}, {}});
    }
    // WEEKENER starts true from init, so a false result shows the routine cleared it.
    sentencing->UpdateWeekenderStatus(kBook);
    QCOMPARE(bookingValue("WEEKENER").toBool(), expected);
    // The routine's case query must have fetched every stored case for the booking.
    QCOMPARE(sentencing->qryKRCase_SelectAll.recordCount(), int(kinds.size()));
  }

  // The release time is expected to be the latest end time of the sentenced cases. It stays null
  // while any active, uncancelled case has no end, and also when there are no cases.
  void releaseTime_data() {
    QTest::addColumn<QList<int>>("kinds");  // 0 sentenced (end time), 1 unsentenced active, 2 unsentenced cancelled, 3 unsentenced inactive
    QTest::addColumn<bool>("expectNull");
    QTest::newRow("no case") << QList<int>{} << true;
    QTest::newRow("all sentenced") << QList<int>{0, 0} << false;
    QTest::newRow("one unsentenced active") << QList<int>{0, 1, 0} << true;
    QTest::newRow("unsentenced but cancelled") << QList<int>{0, 2} << false;
    QTest::newRow("unsentenced but inactive") << QList<int>{0, 3} << false;
  }
  void releaseTime() {
    QFETCH(QList<int>, kinds);
    QFETCH(bool, expectNull);
    int n = 0;
    QDateTime newest;
    for (int k : kinds) {
      ++n;
      // Each end is 9:30 on day n of January 2027, so a later case always ends later and newest
      // keeps the last kind-0 end. For {0, 2}, newest is 2027-01-01 09:30.
      const QDateTime end = QDateTime(QDate(2027, 1, n), QTime(9, 30));
      if (k == 0) newest = end;
      // Kind 3 stores an inactive case and kind 2 a cancelled one. Only kind 0 gets an end time;
      // the other kinds leave it NULL.
      storeCase({n, k != 3, k == 2, false, false, daysFromNow(-40), false, k == 0 ? QVariant(end) : QVariant(), {}, {}, {}, {}});
    }
    sentencing->UpdateWeekenderStatus(kBook);
    const QVariant v = bookingValue("InmateReleaseTime");
    if (expectNull) {
      QVERIFY(v.isNull());
    } else {
      // Compared as text in the database's date format, e.g. "2027-01-01 09:30:00".
      QCOMPARE(v.toString(), newest.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
  }

  // Each row string holds phone, type code, primary flag and date, split on semicolons in
  // phones(). A primary number wins both lookups whatever its date. Otherwise the main phone takes
  // the 104000 number even though it is older, the business phone takes the 104001 number, and the
  // newest of a type wins. Type 104009 matches neither lookup.
  void phones_data() {
    QTest::addColumn<QStringList>("rows");  // "phone;type;primary;date"
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("business");
    QTest::newRow("none") << QStringList{} << "" << "";
    QTest::newRow("home before cell and work")
        << QStringList{"555-0003;104001;0;2020-01-01", "555-0002;104002;0;2020-01-01", "555-0001;104000;0;2019-01-01"}
        << "555-0001" << "555-0003";
    QTest::newRow("primary first")
        << QStringList{"555-0001;104000;0;2020-01-01", "555-0003;104001;1;2018-01-01"} << "555-0003" << "555-0003";
    QTest::newRow("newest of a type")
        << QStringList{"555-0010;104001;0;2018-01-01", "555-0011;104001;0;2021-01-01"} << "555-0011" << "555-0011";
    QTest::newRow("other types only") << QStringList{"555-0099;104009;1;2021-01-01"} << "" << "";
  }
  void phones() {
    QFETCH(QStringList, rows);
    QFETCH(QString, main);
    QFETCH(QString, business);
    for (const QString &r : rows) {
      const QStringList p = r.split(u';');
      mniDb.execute(QStringLiteral("INSERT INTO MNI_PHONE (ECSOID, PHONE, PHONETYPE, PRIMARYNUMBER, [DATE], UNIQUEKEY) "
                                   "VALUES (:e, :p, :t, :pr, :d, :k)"),
                    {{"e", kPerson}, {"p", p[0]}, {"t", p[1].toInt()}, {"pr", p[2].toInt()},
                     {"d", p[3] + QStringLiteral(" 00:00:00")}, {"k", GenerateUniqueKey()}});
    }
    // Captures message boxes instead of showing them, so an error the lookup reports shows up as a
    // request and fails the isEmpty check.
    hv::ui::ScopedMessageResponder boxes;
    // Pre-filled with "stale" so each comparison proves the call overwrote the output, and emptied
    // it when no phone matched.
    QString phone = QStringLiteral("stale");
    mni->GetMNIMainPhone(kPerson, phone);
    QCOMPARE(phone, main);
    phone = QStringLiteral("stale");
    mni->GetMNIBusinessPhone(kPerson, phone);
    QCOMPARE(phone, business);
    QVERIFY(boxes.requests().isEmpty());
  }

  // With MNI_PHONE dropped the lookup's query fails. The routine must clear the output and raise
  // exactly one Error box whose text ends with its procedure name.
  void phoneLookupFails() {
    hv::test::ownSql([&] { mniDb.execute(QStringLiteral("DROP TABLE MNI_PHONE")); });
    hv::ui::ScopedMessageResponder boxes;
    QString phone = QStringLiteral("stale");
    mni->GetMNIMainPhone(kPerson, phone);
    QCOMPARE(phone, QString());
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY(boxes.texts().front().endsWith(QStringLiteral(" / Procedure: TdtmJailMNI.GetMNIMainPhone")));
    QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Error);
  }

  // The two current addresses and one newer former address show that CURRENTADD filters before the
  // date picks: the expected result is the 2022 current row, 22 NEW ST, not the 2024 former one.
  void addressAndPerson() {
    mniDb.execute(QStringLiteral("INSERT INTO MNI (ECSOID, LNAME, FNAME, I_UNIVPRE, UNIQUEKEY) VALUES (:e, 'DOE', 'JANE', 1, :k)"),
                  {{"e", kPerson}, {"k", GenerateUniqueKey()}});
    const char *ins = "INSERT INTO MNI_ADD (ECSOID, HOUSENU, QUAD, STREET, CITY, STATE, ZIP, CURRENTADD, [DATE], UNIQUEKEY) "
                      "VALUES (:e, :h, 'NW', :s, 'HALVERN', 'OH', '45000', :c, :d, :k)";
    mniDb.execute(QLatin1String(ins), {{"e", kPerson}, {"h", "1"}, {"s", "OLD ST"}, {"c", 1}, {"d", "2019-01-01 00:00:00"}, {"k", GenerateUniqueKey()}});
    mniDb.execute(QLatin1String(ins), {{"e", kPerson}, {"h", "22"}, {"s", "NEW ST"}, {"c", 1}, {"d", "2022-01-01 00:00:00"}, {"k", GenerateUniqueKey()}});
    mniDb.execute(QLatin1String(ins), {{"e", kPerson}, {"h", "333"}, {"s", "FORMER ST"}, {"c", 0}, {"d", "2024-01-01 00:00:00"}, {"k", GenerateUniqueKey()}});
    QString house, zip, state, city, street, quad;
    mni->GetMNIPersonAddress(kPerson, house, zip, state, city, street, quad);
    QCOMPARE(QStringList({house, zip, state, city, street, quad}),
             QStringList({"22", "45000", "OH", "HALVERN", "NEW ST", "NW"}));
    QVERIFY(mni->InmateIsInMNITable(kPerson));
    QVERIFY(!mni->InmateIsInMNITable(QStringLiteral("NOBODY")));
    // I_UNIVPRE was stored as 1, so the flag reads true; an id with no MNI row gives false.
    QVERIFY(mni->GetMNIUniversalPrecautions(kPerson));
    QVERIFY(!mni->GetMNIUniversalPrecautions(QStringLiteral("NOBODY")));
    mni->GetMNIPersonAddress(QStringLiteral("NOBODY"), house, zip, state, city, street, quad);
    // For an unknown person all six outputs must come back empty, not keep the values from the
    // earlier call.
    QCOMPARE(house + zip + state + city + street + quad, QString());
  }

  void bondTotals_data() {
    QTest::addColumn<QList<CaseRow>>("cases");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("judge");
    QTest::addColumn<double>("leo");
    // n, active, cancel, seal, part-time, start, complete, end, judge flag, judge amount, leo flag, leo amount
    auto c = [](int n, QVariant cancel, QVariant seal, QVariant jf, QVariant ja, QVariant lf, QVariant la) {
      // Every helper row is active and full-time with no start or end time; only cancel, seal and
      // the four bond columns vary.
      return CaseRow{n, true, cancel, seal, false, {}, false, {}, jf, ja, lf, la};
    };
    QTest::newRow("none") << QList<CaseRow>{} << 0.0 << 0.0 << 0.0;
    // The overall total adds the judge amount only where the judge flag is set and the LEO amount
    // only where the LEO flag is set: 1000 + 250 + 500 = 1750. The judge and LEO totals add their
    // amounts whatever the flag: 1500 and 350.
    QTest::newRow("flags set") << QList<CaseRow>{c(1, 0, 0, 1, 1000.0, 1, 250.0), c(2, 0, 0, 1, 500.0, 0, 100.0)}
                               << 1750.0 << 1500.0 << 350.0;
    QTest::newRow("cancelled and sealed never count")
        << QList<CaseRow>{c(1, 0, 0, 1, 1000.0, 1, 250.0), c(2, 1, 0, 1, 7000.0, 1, 7000.0), c(3, 0, 1, 1, 9000.0, 1, 9000.0)}
        << 1250.0 << 1000.0 << 250.0;
    // A null judge flag leaves only the 200 LEO amount in the overall total, while the judge total
    // still counts 800.
    QTest::newRow("judge flag null: 0 overall, full in the judge total")
        << QList<CaseRow>{c(1, 0, 0, QVariant(), 800.0, 1, 200.0)} << 200.0 << 800.0 << 200.0;
    // A null cancel or seal counts as not set. Case 1 counts and case 2 is excluded as sealed, so
    // the total is 300 + 50 = 350.
    QTest::newRow("null cancel and seal count as 0")
        << QList<CaseRow>{c(1, QVariant(), QVariant(), 1, 300.0, 1, 50.0), c(2, QVariant(), 1, 1, 900.0, 1, 900.0)}
        << 350.0 << 300.0 << 50.0;
    QTest::newRow("null amounts") << QList<CaseRow>{c(1, 0, 0, 1, QVariant(), 1, QVariant())} << 0.0 << 0.0 << 0.0;
  }
  void bondTotals() {
    QFETCH(QList<CaseRow>, cases);
    QFETCH(double, total);
    QFETCH(double, judge);
    QFETCH(double, leo);
    for (const CaseRow &c : cases) storeCase(c);
    hv::ui::ScopedMessageResponder boxes;
    QCOMPARE(KRMainMenu::CalculateBondTotal(kBook, kPerson), total);
    QCOMPARE(KRMainMenu::CalculateJUDGEBondTotal(kBook, kPerson), judge);
    QCOMPARE(KRMainMenu::CalculateLEOBondTotal(kBook, kPerson), leo);
    // The same booking under another person id totals 0, so the totals filter on both keys.
    QCOMPARE(KRMainMenu::CalculateBondTotal(kBook, QStringLiteral("SOMEONE ELSE")), 0.0);
    QVERIFY(boxes.requests().isEmpty());
    // The shared qryCalculateBonds query must be closed and its SQL cleared after each
    // calculation.
    QVERIFY(!s->karrow().qryCalculateBonds.active());
    QVERIFY(s->karrow().qryCalculateBonds.sql().isEmpty());
    KRMainMenu::SelectMainMenuTab(4);  // no main window: nothing happens
  }

  void bondTotalFails() {
    // With KRCASE renamed, the bond query fails. The result must be 0.0 with a single error box,
    // and the shared query must be closed even on this path.
    hv::test::ownSql([&] { return s->jail().execute(QStringLiteral("ALTER TABLE KRCASE RENAME TO KRCASE_GONE")); });
    hv::ui::ScopedMessageResponder boxes;
    QCOMPARE(KRMainMenu::CalculateLEOBondTotal(kBook, kPerson), 0.0);
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY(boxes.texts().front().endsWith(QStringLiteral(" / procedure: TfrmKRMainMenu.CalculateLEOBondTotal")));
    QVERIFY(!s->karrow().qryCalculateBonds.active());
  }

  // The employee key is the signed-in officer's, whatever the caller
  // passes; none for an officer without an employee row.
  void employeeKey() {
    hv::db::Connection emp;
    emp.setConnectionString(s->suite().empmastConnectionString());
    // Picks the first user by name that has an EMPMAST row joined on PerNo. That gives both the
    // name to sign in with and the key expected back.
    const auto rs = emp.select(QStringLiteral("SELECT TOP 1 u.UserName, e.UniqueKey FROM Users u JOIN EMPMAST e ON e.PERNO = u.PerNo "
                                              "ORDER BY u.UserName"));
    QVERIFY(!rs.rows.empty());
    // The signed-in officer is set through the karrow module's xsKRUserName; the argument given to
    // GetEmployeeUniqueKey plays no part.
    s->karrow().xsKRUserName = rs.rows[0][0].toString();
    hv::ui::ScopedMessageResponder boxes;
    QCOMPARE(empMast->GetEmployeeUniqueKey(QStringLiteral("ignored")), rs.rows[0][1].toString());
    s->karrow().xsKRUserName = QStringLiteral("NO_SUCH_USER");
    QCOMPARE(empMast->GetEmployeeUniqueKey(QString()), QString());
    QVERIFY(boxes.requests().isEmpty());
    // The global JailEmpMast() accessor must return the instance this test created.
    QCOMPARE(&JailEmpMast(), empMast.get());
  }

  // A null content means no file is written. A missing file, a missing key, an unparsable value
  // and a broken file all yield the same default time.
  void testClock_data() {
    QTest::addColumn<QByteArray>("content");  // null: no file
    QTest::addColumn<QDateTime>("expected");
    const QDateTime def(QDate(1973, 9, 26), QTime(7, 11));
    QTest::newRow("no file") << QByteArray() << def;
    // TestTime under Section1 is read as month/day/year with a 12-hour clock: 1/2/2020 3:04:00 PM
    // gives 2 January 2020 at 15:04.
    QTest::newRow("set") << QByteArray("[Section1]\r\nTestTime=1/2/2020 3:04:00 PM\r\n")
                         << QDateTime(QDate(2020, 1, 2), QTime(15, 4));
    QTest::newRow("no key") << QByteArray("[Section1]\r\nOther=1\r\n") << def;
    QTest::newRow("not a date") << QByteArray("[Section1]\r\nTestTime=tomorrow\r\n") << def;
    QTest::newRow("broken file") << QByteArray("\x01\x02[[[\n=\n") << def;
  }
  void testClock() {
    QFETCH(QByteArray, content);
    QFETCH(QDateTime, expected);
    const QString folder = s->suite().configDir();
    if (!content.isNull()) {
      QFile f(folder + QStringLiteral("/sentencingtest.ini"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    QCOMPARE(TdtmSentencingNew::ReadTestTime(folder), expected);
    // A module constructed afterwards must carry the same value in TestTime as the static read.
    TdtmSentencingNew fresh;
    QCOMPARE(fresh.TestTime, expected);
  }

  void unreadableTestClock() {
    const QString folder = s->suite().configDir();
    // A directory at the ini path cannot be read as a file, so ReadTestTime must fall back to
    // DefaultTestTime.
    QVERIFY(QDir(folder).mkdir(QStringLiteral("SentencingTest.Ini")));  // a folder, not a file
    QCOMPARE(TdtmSentencingNew::ReadTestTime(folder), TdtmSentencingNew::DefaultTestTime());
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  // A full QApplication exists before the test object's slots run with the command-line arguments.
  QApplication app(argc, argv);
  TestSentencing t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_sentencing.moc"
