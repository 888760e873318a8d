// Ending a booking's open billing period, alone and inside a caller's
// transaction (also at release, from the booking's history row), and the
// agency list module made on first use.
#include <QApplication>
#include <QtTest>

#include <memory>

#include "booking_data/dmJurisdictionHistory.h"
#include "booking_data/dmKarrow.h"
#include "karrow_fixture.h"
#include "platform/ui/messagebox.h"
#include "support/testsql.h"

namespace {
const QString kBook = QStringLiteral("TST26JUR000001");
const QDateTime kRelDate(QDate(2026, 11, 20), QTime(0, 0));
const QDateTime kRelTime(QDate(1899, 12, 30), QTime(14, 35, 10));
}  // namespace

class TestJurisdictionHistory : public QObject {
  Q_OBJECT
  std::unique_ptr<karrow_test::KarrowSuite> s;

  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { return s->jail().execute(sql, p); });
  }
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  QDateTime end(const char *column, const char *key) {
    return scalar(QStringLiteral("SELECT %1 FROM JURISDICTIONHISTORY WHERE UNIQUEKEY = :k").arg(QLatin1String(column)),
                  {{"k", QString::fromLatin1(key)}})
        .toDateTime();
  }
  bool open(const char *key) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JURISDICTIONHISTORY WHERE UNIQUEKEY = :k AND EndDate IS NULL"),
                  {{"k", QString::fromLatin1(key)}})
               .toInt() == 1;
  }
  // An earlier, closed period and the open one.
  void periods() {
    own(QStringLiteral("INSERT INTO JURISDICTIONHISTORY (BookNo, MNINo, StartDate, StartTime, EndDate, EndTime, "
                       "JurisdictionCode, Jurisdiction, UNIQUEKEY) VALUES "
                       "(:b, 'TST26MNI000001', '2026-10-01 00:00:00', '1899-12-30 08:00:00', '2026-10-15 00:00:00', "
                       "'1899-12-30 09:00:00', 'APD', 'Ashby Police Department', 'TestJurisdiction000001'),"
                       "(:b, 'TST26MNI000001', '2026-10-15 00:00:00', '1899-12-30 09:00:00', NULL, NULL, 'HCSO', "
                       "'Halvern County Sheriff''s Office', 'TestJurisdiction000002')"),
        {{"b", kBook}});
  }
  void releasedBooking() {
    own(QStringLiteral("INSERT INTO KRHISTO (BOOKNO, ECSOID, LNAME, RELDATE, RELTIME, UNIQUEKEY) VALUES (:b, "
                       "'TST26MNI000001', 'TESTER', :d, :t, 'TestJurisdictionBook01')"),
        {{"b", kBook}, {"d", kRelDate}, {"t", kRelTime}});
  }
  void failingUpdate() {
    own(QStringLiteral("CREATE TRIGGER TestFailBillingClose BEFORE UPDATE ON JURISDICTIONHISTORY "
                       "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
  }

 private slots:
  void init() {
    s = std::make_unique<karrow_test::KarrowSuite>();
    periods();
  }
  void cleanup() { s.reset(); }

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
    jail.rollback();
    QVERIFY(raised);
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(open("TestJurisdiction000002"));
  }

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

  void agencyListMadeOnFirstUse() {
    QVERIFY(!dtmJailCfg2);
    TdtmJailCfg2 &cfg = JailCfg2();
    QCOMPARE(&JailCfg2(), &cfg);
    cfg.qryCfgAgncy_Select.open();
    QStringList orgs;
    for (cfg.qryCfgAgncy_Select.first(); !cfg.qryCfgAgncy_Select.eof(); cfg.qryCfgAgncy_Select.next())
      orgs << cfg.qryCfgAgncy_Select.fieldByName(QStringLiteral("Org_Abbrev")).asString();
    QCOMPARE(orgs, (QStringList{"APD", "HCSO"}));
    delete &cfg;
    QVERIFY(!dtmJailCfg2);
  }
};

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  TestJurisdictionHistory t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_jurisdictionhistory.moc"
