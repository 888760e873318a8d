// The suite's connection at a site: TNvSQLDatabase through the real FreeTDS
// ODBC driver against the TDS test server (tests/support/tds) over an
// empty suite. The session's lock time-out after start-up, and a row's
// record lock when the server's session is lost.
#include <QTest>

#include <optional>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "foundation/db/posttransaction.h"
#include "platform/db/dberror.h"
#include "platform/db/writewait.h"
#include "support/otherworkstation.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/testsql.h"
#include "tds/tdstestserver.h"

using hv::test::TdsTestServer;
using hv::test::TempSuite;

class TestNvSqlServer : public QObject {
  Q_OBJECT
  std::unique_ptr<TempSuite> suite_;
  std::unique_ptr<hv::test::ProgramInSuite> place_;
  std::unique_ptr<TdsTestServer> server_;
  std::unique_ptr<TNvConfigInfo> config_;

  // The test's movement K1 opened on the server's jail database.
  void openMovement(TNvSQLDatabase &db, TNvMSQuery &q) {
    SetupSuiteConnection(db, QStringLiteral("dbJAIL"), config_.get(), QStringLiteral("JAIL"));
    q.setConnection(&db);
    q.setSqlText(QStringLiteral("SELECT * FROM KRMOVE WHERE UNIQUEKEY = 'K1'"));
    q.open();
  }
  QVariant stored(const QString &sql) {
    const hv::test::TestOwnSql ownSql;
    hv::db::Connection local;
    local.setConnectionString(suite_->jailConnectionString());
    const auto rs = local.select(sql);
    return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
  }

 private slots:
  void init() {
    suite_ = std::make_unique<TempSuite>(TempSuite::Empty);
    {
      const hv::test::TestOwnSql ownSql;
      hv::db::Connection local;
      local.setConnectionString(suite_->jailConnectionString());
      local.execute(QStringLiteral("INSERT INTO KRMOVE (MOVENO, BOOKNO, DEST, UNIQUEKEY) VALUES ('M1', 'B1', 'Court', 'K1')"));
    }
    server_ = std::make_unique<TdsTestServer>(QFileInfo(suite_->databaseFile(QStringLiteral("JAIL"))).absolutePath());
    HV_NEED_TDS_SERVER(*server_);
    const QString notServed = server_->serveSuite(*suite_);
    QVERIFY2(notServed.isEmpty(), qPrintable(notServed));
    place_ = std::make_unique<hv::test::ProgramInSuite>(*suite_);
    config_ = std::make_unique<TNvConfigInfo>();
  }
  void cleanup() {
    config_.reset();
    place_.reset();
    server_.reset();
    suite_.reset();
  }

  // A session made while start-up waits a minute for its writes waits
  // only the normal bound once the wait scope has ended: the time-out in
  // force is the scope's, not the one at connect time.
  void lockTimeOutAfterStartUp() {
    TNvSQLDatabase db;
    SetupSuiteConnection(db, QStringLiteral("dbJAIL"), config_.get(), QStringLiteral("JAIL"));
    {
      hv::db::ScopedWriteWait startup(hv::db::kStartupWriteWaitMs);
      db.open();
      QCOMPARE(db.select(QStringLiteral("SELECT @@LOCK_TIMEOUT")).rows.front().value(0).toInt(), 60000);
    }
    QCOMPARE(db.select(QStringLiteral("SELECT @@LOCK_TIMEOUT")).rows.front().value(0).toInt(), hv::db::kDefaultWriteWaitMs);
    QVERIFY2(server_->requests().contains(QStringLiteral("BATCH SET LOCK_TIMEOUT 5000")), qPrintable(server_->log().join(u'\n')));
  }

  // A row edited under its lock when the server's session is lost: the
  // save is told plainly and the values stay; once the server is back the
  // lock is taken again on the new session before the row is written, or
  // the save is refused while another workstation holds the row.
  void lockAfterLostSession_data() {
    QTest::addColumn<bool>("otherTakesRow");
    QTest::newRow("lock taken again") << false;
    QTest::newRow("another workstation holds the row") << true;
  }
  void lockAfterLostSession() {
    QFETCH(bool, otherTakesRow);
    TNvSQLDatabase db;
    TNvMSQuery q;
    openMovement(db, q);
    q.edit();
    const QString lock = q.HeldLockName();
    QVERIFY(!lock.isEmpty());
    q.fieldByName(QStringLiteral("DEST")).setValue(QStringLiteral("Hospital"));
    server_->stop();
    try {
      q.post();
      QFAIL("saved with the server down");
    } catch (const hv::db::DbConnectionLostError &e) {
      QVERIFY2(e.message().startsWith(QLatin1String("The connection to the database JAIL was lost: nothing was saved.")),
               qPrintable(e.message()));
    }
    QCOMPARE(q.state(), hv::db::DataSetState::Edit);
    QCOMPARE(q.fieldByName(QStringLiteral("DEST")).asString(), QStringLiteral("Hospital"));
    QVERIFY(server_->restart());
    std::optional<hv::test::OtherWorkstation> other;
    if (otherTakesRow) {
      other.emplace(server_->connectionString(QStringLiteral("JAIL")), QStringLiteral("KRMOVE"), QStringLiteral("K1"));
      QVERIFY(other->edit());
    }
    server_->clearLog();
    if (otherTakesRow) {
      QVERIFY_THROWS_EXCEPTION(ENvDBLockError, q.post());
      QCOMPARE(q.state(), hv::db::DataSetState::Edit);
      QCOMPARE(stored(QStringLiteral("SELECT DEST FROM KRMOVE WHERE UNIQUEKEY = 'K1'")).toString(), QStringLiteral("Court"));
      // The other workstation's lock stays its own.
      QVERIFY2(!server_->log().join(u'\n').contains(QLatin1String("DROP TABLE")), qPrintable(server_->log().join(u'\n')));
      q.cancel();
      return;
    }
    q.post();
    QCOMPARE(stored(QStringLiteral("SELECT DEST FROM KRMOVE WHERE UNIQUEKEY = 'K1'")).toString(), QStringLiteral("Hospital"));
    const QStringList requests = server_->requests();
    int created = -1, updated = -1;
    for (int i = 0; i < requests.size(); ++i) {
      if (created < 0 && requests[i].contains(QLatin1String("CREATE TABLE")) && requests[i].contains(lock)) created = i;
      if (updated < 0 && requests[i].contains(QLatin1String("UPDATE")) && requests[i].contains(QLatin1String("KRMOVE"))) updated = i;
    }
    QVERIFY2(created >= 0 && updated > created, qPrintable(requests.join(u'\n')));
  }

  // A lock taken before a transaction and let go of inside it is gone
  // once the transaction ends, committed or rolled back (a drop inside it
  // would come back with the rollback, held by nobody): another
  // workstation can edit the row. Edited again inside the transaction, the
  // row stays this program's through the rollback until its edit ends.
  void lockLetGoInsideATransactionGoesWithItsEnd_data() {
    QTest::addColumn<bool>("commit");
    QTest::addColumn<bool>("editedAgain");
    QTest::newRow("committed") << true << false;
    QTest::newRow("rolled back") << false << false;
    QTest::newRow("edited again inside it, rolled back") << false << true;
  }
  void lockLetGoInsideATransactionGoesWithItsEnd() {
    QFETCH(bool, commit);
    QFETCH(bool, editedAgain);
    TNvSQLDatabase db;
    TNvMSQuery q;
    openMovement(db, q);
    const QString otherConn = server_->connectionString(QStringLiteral("JAIL"));
    q.edit();
    db.startTransaction();
    q.cancel();
    if (editedAgain) q.edit();
    if (commit)
      db.commit();
    else
      db.rollback();
    if (editedAgain) {
      QCOMPARE(q.state(), hv::db::DataSetState::Edit);
      hv::test::OtherWorkstation other(otherConn, QStringLiteral("KRMOVE"), QStringLiteral("K1"));
      QVERIFY(!other.edit());
      q.cancel();
    }
    hv::test::OtherWorkstation other(otherConn, QStringLiteral("KRMOVE"), QStringLiteral("K1"));
    QVERIFY(other.edit());
    other.cancel();
    HV_SERVER_LEFT_NOTHING_OPEN(server_, 2714);
  }

  // A lock table made inside a transaction that is then rolled back went
  // with the rollback. After a lost session the save takes the row's lock
  // again inside its transaction; rolled back (its audit row refused), the
  // row is locked again at once as the officer's values are put back, and
  // saved by the next save. A row edited inside a transaction rolled back
  // is locked again before it is written, or the save is refused while
  // another workstation took the row meanwhile, whose lock stays its own
  // (this program never drops it).
  void lockTableOfARolledBackTransaction_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("save after a lost session rolled back") << QStringLiteral("lost session");
    QTest::newRow("edited in a transaction rolled back, saved") << QStringLiteral("saved");
    QTest::newRow("edited in a transaction rolled back, another workstation took the row")
        << QStringLiteral("other workstation");
  }
  void lockTableOfARolledBackTransaction() {
    QFETCH(QString, path);
    TNvSQLDatabase db;
    TNvMSQuery q;
    openMovement(db, q);
    const QString stmtDest = QStringLiteral("SELECT DEST FROM KRMOVE WHERE UNIQUEKEY = 'K1'");
    auto dropsSent = [&] { return server_->log().join(u'\n').count(QLatin1String("DROP TABLE")); };
    const QString otherConn = server_->connectionString(QStringLiteral("JAIL"));
    if (path == QLatin1String("lost session")) {
      q.edit();
      q.fieldByName(QStringLiteral("DEST")).setValue(QStringLiteral("Hospital"));
      server_->stop();
      QVERIFY_THROWS_EXCEPTION(hv::db::DbConnectionLostError, PostInTransaction(db, q));
      QVERIFY(server_->restart());
      QVERIFY_THROWS_EXCEPTION(hv::db::DbError, PostInTransaction(db, q, [] {
        throw hv::db::DbError(QStringLiteral("The audit row was refused."));
      }));
      QCOMPARE(q.state(), hv::db::DataSetState::Edit);
      QCOMPARE(q.fieldByName(QStringLiteral("DEST")).asString(), QStringLiteral("Hospital"));
      QCOMPARE(stored(stmtDest).toString(), QStringLiteral("Court"));
      {
        hv::test::OtherWorkstation other(otherConn, QStringLiteral("KRMOVE"), QStringLiteral("K1"));
        QVERIFY(!other.edit());
      }
      PostInTransaction(db, q);
      QCOMPARE(stored(stmtDest).toString(), QStringLiteral("Hospital"));
      hv::test::OtherWorkstation other(otherConn, QStringLiteral("KRMOVE"), QStringLiteral("K1"));
      QVERIFY(other.edit());
      other.cancel();
      return;
    }
    db.startTransaction();
    q.edit();
    const QString lock = q.HeldLockName();
    QVERIFY(!lock.isEmpty());
    db.rollback();
    q.fieldByName(QStringLiteral("DEST")).setValue(QStringLiteral("Hospital"));
    std::optional<hv::test::OtherWorkstation> other;
    if (path == QLatin1String("other workstation")) {
      other.emplace(otherConn, QStringLiteral("KRMOVE"), QStringLiteral("K1"));
      QVERIFY(other->edit());
    }
    server_->clearLog();
    if (other) {
      QVERIFY_THROWS_EXCEPTION(ENvDBLockError, q.post());
      QCOMPARE(q.state(), hv::db::DataSetState::Edit);
      QCOMPARE(stored(stmtDest).toString(), QStringLiteral("Court"));
      q.cancel();
      QCOMPARE(dropsSent(), 0);
      // Still the other workstation's.
      hv::test::OtherWorkstation third(otherConn, QStringLiteral("KRMOVE"), QStringLiteral("K1"));
      QVERIFY(!third.edit());
      return;
    }
    q.post();
    QCOMPARE(stored(stmtDest).toString(), QStringLiteral("Hospital"));
    const QStringList requests = server_->requests();
    int created = -1, updated = -1;
    for (int i = 0; i < requests.size(); ++i) {
      if (created < 0 && requests[i].contains(QLatin1String("CREATE TABLE")) && requests[i].contains(lock)) created = i;
      if (updated < 0 && requests[i].contains(QLatin1String("KRMOVE")) && !requests[i].contains(QLatin1String("##LOCK")))
        updated = i;
    }
    QVERIFY2(created >= 0 && updated > created, qPrintable(requests.join(u'\n')));
  }
};

QTEST_GUILESS_MAIN(TestNvSqlServer)
#include "test_nvsqlserver.moc"
