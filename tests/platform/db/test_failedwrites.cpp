// Writes of the embedded suite that fail part-way: a COMMIT that fails
// (a deferred constraint, a full disk) is left to the caller's rollback,
// which then really ends the transaction; a full disk in the middle of a
// transaction is reported as itself, not as the rollback's complaint that
// SQLite had rolled it back already; nothing of either is stored. And a
// large transaction rolled back keeps, through a crash, the rows that
// commit on their own.
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include "support/failingwrites.h"
#include "support/sessioncheckpause.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlitebackend.h"
#include "platform/db/sqlitelogfiles.h"
#include "support/testsql.h"

using namespace hv::db;

namespace {

// Whether another program could write the file now (nobody holds its
// write lock).
bool writableByAnotherProgram(const QString &file) {
  sqlite3 *db = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  const bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
  return ok;
}

// Makes writes of the database's log fail, as on a full disk, from the
// `from`-th on, while it lives.
struct FullDisk {
  explicit FullDisk(int from) {
    setFileWriteFaultForTesting([this, from](const char *path, long long, int) {
      return QByteArray(path).endsWith("-wal") && ++writes >= from;
    });
  }
  ~FullDisk() { setFileWriteFaultForTesting({}); }
  int writes = 0;
};

// What a program finds after a crash: the file and its log copied while
// the writer is open, read afresh (recovery from the log file alone).
qint64 countAfterCrash(const QString &file, const QByteArray &sql) {
  const QString copy = file + QStringLiteral(".crash");
  for (const char *suffix : {"", "-wal", "-shm"}) QFile::remove(copy + QLatin1String(suffix));
  QFile::copy(file, copy);
  QFile::copy(file + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
  sqlite3 *db = nullptr;
  sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
  const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  return n;
}

}  // namespace

class TestFailedWrites : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  QString file, cs;

  qint64 count(Connection &c, const QString &table) {
    return hv::test::ownSql([&] { return c.select(QStringLiteral("SELECT count(*) FROM ") + table); })
        .rows.front()
        .value(0)
        .toLongLong();
  }

 private slots:
  void initTestCase() {
    file = dir.filePath(QStringLiteral("JAIL.db"));
    createSqliteDatabase(file);
    cs = QStringLiteral("Provider=SQLite;Data Source=") + file;
    Connection c;
    c.setConnectionString(cs);
    hv::test::ownSql([&] {
      c.execute(QStringLiteral("CREATE TABLE P (ID int PRIMARY KEY)"));
      c.execute(QStringLiteral("CREATE TABLE C (ID int, PID int REFERENCES P (ID) DEFERRABLE INITIALLY DEFERRED)"));
      c.execute(QStringLiteral("CREATE TABLE V (K varchar(22) PRIMARY KEY, Attachment image)"));
      hv::test::ownSql([&] { c.execute(QStringLiteral("CREATE TABLE LOG (TEXT varchar(40))")); });
      return 0;
    });
  }

  void init() {
    Connection c;
    c.setConnectionString(cs);
    hv::test::ownSql([&] {
      c.execute(QStringLiteral("DELETE FROM C"));
      c.execute(QStringLiteral("DELETE FROM V"));
      return 0;
    });
  }

  // A COMMIT that fails leaves the transaction open to the caller, whose
  // rollback ends it: the rows are not stored, other programs may write the
  // file again, and the next transaction commits.
  void aFailedCommitIsRolledBackByTheCaller_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("message");
    QTest::newRow("deferred foreign key") << QStringLiteral("foreign key") << QStringLiteral("FOREIGN KEY constraint failed");
    // Told plainly first, SQLite's own text after it.
    QTest::newRow("full disk at the commit")
        << QStringLiteral("full disk")
        << QStringLiteral("The database JAIL is full: nothing was saved. Ask the site's administrator to free space, then "
                          "try again.\r\n\r\ndatabase or disk is full");
  }
  void aFailedCommitIsRolledBackByTheCaller() {
    QFETCH(QString, cause);
    QFETCH(QString, message);
    Connection c;
    c.setConnectionString(cs);
    const hv::test::TestOwnSql own;
    c.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    c.startTransaction();
    c.execute(QStringLiteral("INSERT INTO C (ID, PID) VALUES (1, %1)").arg(cause == QLatin1String("foreign key") ? 99 : 0));
    c.execute(QStringLiteral("INSERT INTO P (ID) VALUES (0)"));
    QString seen;
    try {
      std::optional<FullDisk> full;
      if (cause == QLatin1String("full disk")) full.emplace(1);
      c.commit();
      QFAIL("the COMMIT succeeded");
    } catch (const DbError &e) {
      seen = e.message();
    }
    QVERIFY2(seen.contains(message), qPrintable(seen));
    QVERIFY(c.inTransaction());  // the caller's to roll back
    c.rollback();
    QVERIFY(!c.inTransaction());
    QVERIFY(writableByAnotherProgram(file));
    QCOMPARE(count(c, QStringLiteral("C")), 0);
    QCOMPARE(count(c, QStringLiteral("P")), 0);
    c.startTransaction();
    c.execute(QStringLiteral("INSERT INTO P (ID) VALUES (1)"));
    c.execute(QStringLiteral("INSERT INTO C (ID, PID) VALUES (2, 1)"));
    c.commit();
    QCOMPARE(count(c, QStringLiteral("C")), 1);
    c.execute(QStringLiteral("DELETE FROM C"));
    c.execute(QStringLiteral("DELETE FROM P"));
    c.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
  }

  // A full disk while a large value is written in place, in a transaction
  // of its own or in a caller's (a savepoint): the error the caller shows
  // after rolling back is the full disk, and nothing of it is stored.
  void aFullDiskIsReportedAsItself_data() {
    QTest::addColumn<bool>("nested");
    QTest::addColumn<int>("failingWrite");
    QTest::newRow("own transaction, first write") << false << 1;
    QTest::newRow("own transaction, later write") << false << 6;
    QTest::newRow("caller's transaction, first write") << true << 1;
    QTest::newRow("caller's transaction, later write") << true << 6;
  }
  void aFullDiskIsReportedAsItself() {
    // The caller's transaction and the module's share one handle on purpose.
    const hv::test::SessionCheckPause onPurpose;
    QFETCH(bool, nested);
    QFETCH(int, failingWrite);
    Connection caller, module;
    caller.setConnectionString(cs);
    module.setConnectionString(cs);
    const hv::test::TestOwnSql own;
    const qint64 size = 40 * 1024 * 1024;
    QString shown;
    if (nested) caller.startTransaction();
    try {
      if (nested) caller.execute(QStringLiteral("INSERT INTO P (ID) VALUES (7)"));
      module.startTransaction();
      try {
        module.execute(QStringLiteral("INSERT INTO V (K) VALUES ('big')"));
        FullDisk full(failingWrite);
        auto blob = module.openBlob(BlobLocation{QStringLiteral("V"), QStringLiteral("Attachment"), QStringLiteral("K"),
                                                 QStringLiteral("big")},
                                    true, size);
        const QByteArray piece(512000, 'x');
        for (qint64 at = 0; at < size; at += piece.size())
          blob->write(piece.constData(), qMin<qint64>(piece.size(), size - at), at);
        blob.reset();
        module.commit();
      } catch (...) {
        if (module.inTransaction()) module.rollback();
        throw;
      }
      if (nested) caller.commit();
      QFAIL("the value was stored on a full disk");
    } catch (const DbError &e) {
      if (nested && caller.inTransaction()) caller.rollback();
      shown = e.message();
    }
    QVERIFY2(shown.contains(QStringLiteral("database or disk is full")), qPrintable(shown));
    QVERIFY(!caller.inTransaction());
    QVERIFY(!module.inTransaction());
    QCOMPARE(count(module, QStringLiteral("V")), 0);
    QCOMPARE(count(module, QStringLiteral("P WHERE ID = 7")), 0);
    QVERIFY(writableByAnotherProgram(file));
    // The file is sound and takes the next write.
    module.execute(QStringLiteral("INSERT INTO V (K) VALUES ('after')"));
    QCOMPARE(count(module, QStringLiteral("V")), 1);
    QCOMPARE(module.select(QStringLiteral("PRAGMA integrity_check")).rows.front().value(0).toString(), QStringLiteral("ok"));
  }

  // A row written on its own (an audit row) while another module's large
  // transaction is open, which then rolls back: the handle rolls back to
  // the transaction's start, writes the row again and commits it. The
  // large value's pages had been spilled to the log and rewritten there
  // before; the row is in the file when the rollback returns.
  // A database first read while the disk is full: its shared index ("-shm")
  // cannot grow. That is told as a full database that could not be read
  // (nothing was being saved), never as a damaged file (which would send
  // the administrator to restore a sound one); the file is read as before
  // once there is room again.
  // A database the program may only read (a read-only file or share): a
  // write is refused with the file's name, saying that nothing was saved
  // and the file was left as it is, as for a damaged file; the
  // connection's own file and one a statement names alike.
  void aReadOnlyFileIsToldByItsName_data() {
    QTest::addColumn<bool>("attached");
    QTest::addRow("the connection's own file") << false;
    QTest::addRow("a file a statement names") << true;
  }
  void aReadOnlyFileIsToldByItsName() {
    QFETCH(bool, attached);
    hv::test::installFailingWrites();
    QTemporaryDir suite;
    const QString own = suite.filePath(QStringLiteral("JAIL.db"));
    const QString other = suite.filePath(QStringLiteral("EMPMAST.db"));
    for (const QString &f : {own, other}) {
      createSqliteDatabase(f);
      Connection c;
      c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + f);
      hv::test::ownSql([&] {
        c.execute(QStringLiteral("CREATE TABLE EMPMAST (PERNO varchar(10))"));
        c.execute(QStringLiteral("INSERT INTO EMPMAST VALUES ('9001')"));
        return 0;
      });
      c.close();
    }
    const QString readOnly = attached ? other : own;
    hv::test::openReadOnly(QFileInfo(readOnly).fileName());
    auto writable = qScopeGuard([] { hv::test::openReadOnly(QString()); });
    Connection c;
    c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + own);
    const QString sql = attached ? QStringLiteral("UPDATE EMPMAST.dbo.EMPMAST SET PERNO = '9002'")
                                 : QStringLiteral("UPDATE EMPMAST SET PERNO = '9002'");
    QString told;
    try {
      hv::test::ownSql([&] { return c.execute(sql); });
    } catch (const DbError &e) {
      told = e.message();
    }
    QCOMPARE(told, QStringLiteral("Cannot write to database \"%1\": the file is read-only; the program may not change "
                                  "it. Nothing was saved. It was left as it is.")
                       .arg(QDir::toNativeSeparators(QFileInfo(readOnly).absoluteFilePath())));
    c.close();
    hv::test::openReadOnly(QString());
    Connection check;
    check.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + readOnly);
    QCOMPARE(hv::test::ownSql([&] { return check.select(QStringLiteral("SELECT PERNO FROM EMPMAST")); })
                 .rows.front()
                 .value(0)
                 .toString(),
             QStringLiteral("9001"));
  }

  void aFullDiskAtTheFirstReadIsToldAsFull_data() {
    QTest::addColumn<bool>("attached");
    QTest::addRow("the connection's own file") << false;
    QTest::addRow("a file a statement names") << true;
  }
  void aFullDiskAtTheFirstReadIsToldAsFull() {
    QFETCH(bool, attached);
    QTemporaryDir suite;
    const QString own = suite.filePath(QStringLiteral("JAIL.db"));
    const QString other = suite.filePath(QStringLiteral("MBI.db"));
    for (const QString &file : {own, other}) {
      createSqliteDatabase(file);
      Connection c;
      c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + file);
      hv::test::ownSql([&] {
        c.execute(QStringLiteral("CREATE TABLE KRCASE (CASENO varchar(10))"));
        c.execute(QStringLiteral("INSERT INTO KRCASE VALUES ('CASE0001')"));
        return 0;
      });
      c.close();
      QFile::remove(file + QStringLiteral("-shm"));
    }
    const QString sql = attached ? QStringLiteral("SELECT count(*) FROM MBI.dbo.KRCASE")
                                 : QStringLiteral("SELECT count(*) FROM KRCASE");
    if (attached) {
      // The connection's own file was in use before the disk filled.
      Connection first;
      first.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + own);
      hv::test::ownSql([&] { return first.select(QStringLiteral("SELECT count(*) FROM KRCASE")); });
    }
    const QString full = attached ? other : own;
    Connection c;
    c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + own);
    if (attached) hv::test::ownSql([&] { return c.select(QStringLiteral("SELECT count(*) FROM KRCASE")); });
    {
      setFileWriteFaultForTesting([full](const char *path, long long, int) {
        return QString::fromLocal8Bit(path) == full + QStringLiteral("-shm");
      });
      auto noFault = qScopeGuard([] { setFileWriteFaultForTesting({}); });
      try {
        hv::test::ownSql([&] { return c.select(sql); });
        QFAIL("read on a full disk");
      } catch (const DbError &e) {
        // Nothing was being saved: the database could not be read, in
        // SQLite's words for a full disk. The connection's database is
        // named (the files of a suite share their disk).
        QCOMPARE(e.message(), QStringLiteral("The database JAIL is full: it could not be read. Ask the site's "
                                             "administrator to free space, then try again.\r\n\r\ndatabase or disk "
                                             "is full"));
      }
    }
    QCOMPARE(hv::test::ownSql([&] { return c.select(sql); }).rows.front().value(0).toInt(), 1);
  }

  void aRowThatCommitsOnItsOwnOutlivesACrashAfterALargeRollback() {
    Connection module, log;
    module.setConnectionString(cs);
    log.setConnectionString(cs);
    const hv::test::TestOwnSql own;
    module.startTransaction();
    module.execute(QStringLiteral("INSERT INTO V (K) VALUES ('big')"));
    {
      AutonomousWrites autonomous(&log);
      log.execute(QStringLiteral("INSERT INTO LOG (TEXT) VALUES ('kept')"));
    }
    {
      const qint64 size = 24 * 1024 * 1024;
      auto blob = module.openBlob(
          BlobLocation{QStringLiteral("V"), QStringLiteral("Attachment"), QStringLiteral("K"), QStringLiteral("big")}, true,
          size);
      const QByteArray piece(512000, 'y');
      for (qint64 at = 0; at < size; at += piece.size()) blob->write(piece.constData(), qMin<qint64>(piece.size(), size - at), at);
    }
    module.rollback();
    QCOMPARE(countAfterCrash(file, "SELECT count(*) FROM LOG WHERE TEXT = 'kept'"), qint64(1));
    QCOMPARE(countAfterCrash(file, "SELECT count(*) FROM V"), qint64(0));
    log.execute(QStringLiteral("DELETE FROM LOG"));
  }

  // When a full disk makes SQLite end the transaction by itself, the
  // statements that follow would each commit on their own: they are
  // refused until the transaction's owner rolls it back, and nothing of
  // the transaction is stored.
  void nothingRunsInATransactionSQLiteEnded() {
    Connection c;
    c.setConnectionString(cs);
    const hv::test::TestOwnSql own;
    c.execute(QStringLiteral("PRAGMA cache_size = 100"));
    c.startTransaction();
    c.execute(QStringLiteral("INSERT INTO V (K) VALUES ('a')"));
    QString failure;
    {
      FullDisk full(1);
      try {
        c.execute(QStringLiteral("INSERT INTO V (K, Attachment) VALUES ('b', randomblob(4000000))"));
      } catch (const DbError &e) {
        failure = e.message();
      }
    }
    QVERIFY2(failure.contains(QStringLiteral("database or disk is full")), qPrintable(failure));
    QVERIFY(c.inTransaction());
    try {
      c.execute(QStringLiteral("INSERT INTO V (K) VALUES ('c')"));
      QFAIL("a statement ran outside the transaction it was sent in");
    } catch (const DbError &e) {
      QVERIFY2(e.message().contains(QStringLiteral("was rolled back after an error")), qPrintable(e.message()));
    }
    QVERIFY_THROWS_EXCEPTION(DbError, c.commit());
    c.rollback();
    QVERIFY(!c.inTransaction());
    QCOMPARE(count(c, QStringLiteral("V")), 0);
    c.execute(QStringLiteral("PRAGMA cache_size = -65536"));
  }
};

QTEST_GUILESS_MAIN(TestFailedWrites)
#include "test_failedwrites.moc"
