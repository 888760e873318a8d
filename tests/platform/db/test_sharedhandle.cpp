// The embedded suite's shared handle: writes that commit on their own while
// another connection's transaction is open, the bounded wait for a database
// another program is writing, and a handle that reaches every database of
// the suite.
#include <QProcess>
#include <QTest>

#include <csignal>

#include "support/killchild.h"

#include "support/sessioncheckpause.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlitebackend.h"
#include "support/testsql.h"

using namespace hv::db;

namespace {

// The suite's databases besides the one a connection opens (tempdb is
// made on first use).
const QStringList kOthers = {QStringLiteral("ARREST"),  QStringLiteral("CAD"),     QStringLiteral("CFG"),
                             QStringLiteral("EMPMAST"), QStringLiteral("MBI"),     QStringLiteral("MCT_WEB"),
                             QStringLiteral("MNI"),     QStringLiteral("OFFENSE"), QStringLiteral("Quentar"),
                             QStringLiteral("UserAccess")};

QString connStr(const QString &folder) { return QStringLiteral("Provider=SQLite;Data Source=%1/JAIL.db").arg(folder); }

int count(Connection &c, const QString &sql) { return c.select(sql).rows.front().value(0).toInt(); }

// Child process: holds a write transaction on JAIL.db until killed.
int holdWrite(const QString &folder) {
  Connection c;
  c.setConnectionString(connStr(folder));
  c.startTransaction();
  c.execute(QStringLiteral("INSERT INTO LOG (TEXT) VALUES ('held')"));
  QTextStream(stdout) << "held" << Qt::endl;
  QThread::sleep(120);
  return 0;
}

}  // namespace

class TestSharedHandle : public QObject {
  Q_OBJECT
  QTemporaryDir dir;

 private slots:
  void initTestCase() {
    createSqliteDatabase(dir.filePath(QStringLiteral("JAIL.db")));
    for (const QString &db : kOthers) {
      createSqliteDatabase(dir.filePath(db + QStringLiteral(".db")));
      Connection c;
      c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1/%2.db").arg(dir.path(), db));
      hv::test::ownSql([&] { c.execute(QStringLiteral("CREATE TABLE T (NAME varchar(20))")); });
      c.execute(QStringLiteral("INSERT INTO T VALUES (:n)"), {{QStringLiteral("n"), db}});
    }
    Connection c;
    c.setConnectionString(connStr(dir.path()));
    hv::test::ownSql([&] { c.execute(QStringLiteral("CREATE TABLE LOG (TEXT varchar(40))")); });
    hv::test::ownSql([&] { c.execute(QStringLiteral("CREATE TABLE WORK (A int)")); });
  }

  void init() {
    Connection c;
    c.setConnectionString(connStr(dir.path()));
    c.execute(QStringLiteral("DELETE FROM LOG"));
    c.execute(QStringLiteral("DELETE FROM WORK"));
  }

  // A row written on a connection of its own survives the rollback of the
  // transaction another module's connection had open at the time.
  void autonomousWriteOutlivesAnotherConnectionsRollback() {
    Connection module, log;
    module.setConnectionString(connStr(dir.path()));
    log.setConnectionString(connStr(dir.path()));
    module.startTransaction();
    module.execute(QStringLiteral("INSERT INTO WORK VALUES (1)"));
    {
      AutonomousWrites own(&log);
      log.execute(QStringLiteral("INSERT INTO LOG VALUES (:t)"), {{QStringLiteral("t"), QStringLiteral("refused")}});
    }
    module.execute(QStringLiteral("INSERT INTO WORK VALUES (2)"));
    module.rollback();
    QCOMPARE(count(log, QStringLiteral("SELECT count(*) FROM WORK")), 0);
    QCOMPARE(log.select(QStringLiteral("SELECT TEXT FROM LOG")).rows.size(), size_t(1));
    QCOMPARE(log.select(QStringLiteral("SELECT TEXT FROM LOG")).rows.front().value(0).toString(), QStringLiteral("refused"));
    QVERIFY(!log.inTransaction());
  }

  // An inner part rolled back keeps the autonomous row; the outer commit
  // keeps it once.
  void autonomousWriteInsideARolledBackSavepoint() {
    Connection module, log;
    module.setConnectionString(connStr(dir.path()));
    log.setConnectionString(connStr(dir.path()));
    module.startTransaction();
    module.startTransaction();
    module.execute(QStringLiteral("INSERT INTO WORK VALUES (1)"));
    {
      AutonomousWrites own(&log);
      log.execute(QStringLiteral("INSERT INTO LOG VALUES ('inner')"));
    }
    module.rollback();
    module.execute(QStringLiteral("INSERT INTO WORK VALUES (2)"));
    module.commit();
    QCOMPARE(hv::test::ownSql([&] { return log.select(QStringLiteral("SELECT group_concat(A) FROM WORK")); })
                 .rows.front()
                 .value(0)
                 .toString(),
             QStringLiteral("2"));
    QCOMPARE(count(log, QStringLiteral("SELECT count(*) FROM LOG WHERE TEXT = 'inner'")), 1);
  }

  // In the connection's own transaction the write belongs to that
  // transaction (a change and its audit row go together).
  void writeInTheConnectionsOwnTransactionJoinsIt() {
    Connection c;
    c.setConnectionString(connStr(dir.path()));
    c.startTransaction();
    c.execute(QStringLiteral("INSERT INTO WORK VALUES (1)"));
    {
      AutonomousWrites own(&c);
      c.execute(QStringLiteral("INSERT INTO LOG VALUES ('with the change')"));
    }
    c.rollback();
    QCOMPARE(count(c, QStringLiteral("SELECT count(*) FROM LOG")), 0);
    QCOMPARE(count(c, QStringLiteral("SELECT count(*) FROM WORK")), 0);
  }

  // One handle reads and writes every database of the suite, in any
  // order, more than SQLite lets a handle attach at once.
  void oneHandleTouchesEveryDatabaseOfTheSuite() {
    Connection c;
    c.setConnectionString(connStr(dir.path()));
    QStringList order = kOthers;
    for (int round = 0; round < 3; ++round) {
      for (const QString &db : std::as_const(order)) {
        const auto rs = c.select(QStringLiteral("SELECT NAME FROM %1.dbo.T").arg(db));
        QCOMPARE(rs.rows.front().value(0).toString(), db);
      }
      c.execute(QStringLiteral("INSERT INTO LOG VALUES ('round')"));
      c.execute(QStringLiteral("CREATE TABLE [tempdb].[dbo].[##LOCK-round%1] (A int)").arg(round));
      c.execute(QStringLiteral("DROP TABLE [tempdb].[dbo].[##LOCK-round%1]").arg(round));
      std::reverse(order.begin(), order.end());
      if (round == 1) std::rotate(order.begin(), order.begin() + 3, order.end());
    }
    // A database needed inside a transaction that the handle no longer
    // holds is refused with a message that names it.
    for (const QString &db : std::as_const(kOthers)) c.select(QStringLiteral("SELECT NAME FROM %1.dbo.T").arg(db));
    c.startTransaction();
    try {
      for (const QString &db : std::as_const(kOthers)) c.select(QStringLiteral("SELECT NAME FROM %1.dbo.T").arg(db));
      QFAIL("all databases at once inside one transaction");
    } catch (const DbError &e) {
      QVERIFY2(e.message().contains(QStringLiteral("cannot be opened inside a transaction")), qPrintable(e.message()));
      QVERIFY(kOthers.contains(e.message().section(u'\'', 1, 1)));
    }
    c.rollback();
  }

  // While another program holds JAIL.db for writing, a write gives up
  // within its bounded wait, names the file and changes nothing; reads
  // and record locks in tempdb go on.
  void busyDatabaseGivesUpWithinTheBoundedWait() {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-write"), dir.path()});
    QVERIFY(child.waitForReadyRead(20000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("held"));
    auto stop = qScopeGuard([&] {
      hv::test::killAtOnce(child);
      child.waitForFinished(10000);
    });
    QList<bool> hook;
    setBusyWaitHook([&](bool waiting) { hook << waiting; });
    auto unhook = qScopeGuard([] { setBusyWaitHook({}); });

    Connection c;
    c.setConnectionString(connStr(dir.path()));
    c.setWriteWait(300);
    QElapsedTimer waited;
    waited.start();
    try {
      c.execute(QStringLiteral("INSERT INTO WORK VALUES (7)"));
      QFAIL("the write went through while another program held the database");
    } catch (const DbBusyError &e) {
      QVERIFY2(e.message().contains(QDir::toNativeSeparators(QFileInfo(dir.filePath(QStringLiteral("JAIL.db"))).canonicalFilePath())),
               qPrintable(e.message()));
      QVERIFY(e.message().contains(QStringLiteral("Nothing was changed")));
    }
    // Far below the minute the old wait took.
    QVERIFY(waited.elapsed() < 30000);
    QCOMPARE(hook, (QList<bool>{true, false}));
    QVERIFY_THROWS_EXCEPTION(DbBusyError, c.startTransaction());
    QVERIFY(!c.inTransaction());
    QCOMPARE(count(c, QStringLiteral("SELECT count(*) FROM WORK")), 0);
    // Another database, and the record-lock database, are not held.
    c.execute(QStringLiteral("CREATE TABLE [tempdb].[dbo].[##LOCK-JAIL.WORK.x] (A int)"));
    c.execute(QStringLiteral("DROP TABLE [tempdb].[dbo].[##LOCK-JAIL.WORK.x]"));
    c.execute(QStringLiteral("INSERT INTO CFG.dbo.T VALUES ('while busy')"));
    QCOMPARE(count(c, QStringLiteral("SELECT count(*) FROM CFG.dbo.T WHERE NAME = 'while busy'")), 1);

    stop.dismiss();
    hv::test::killAtOnce(child);
    QVERIFY(child.waitForFinished(10000));
    c.execute(QStringLiteral("INSERT INTO WORK VALUES (8)"));
    QCOMPARE(count(c, QStringLiteral("SELECT count(*) FROM WORK")), 1);
    QCOMPARE(count(c, QStringLiteral("SELECT count(*) FROM LOG WHERE TEXT = 'held'")), 0);
  }

  void fileThatIsNoDatabaseIsNamed() {
    QTemporaryDir other;
    QFile f(other.filePath(QStringLiteral("JAIL.db")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    Connection c;
    c.setConnectionString(connStr(other.path()));
    try {
      c.open();
      QFAIL("opened");
    } catch (const DbError &e) {
      QVERIFY2(e.message().contains(QStringLiteral("not a database")), qPrintable(e.message()));
      QVERIFY2(e.message().contains(QDir::toNativeSeparators(other.filePath(QStringLiteral("JAIL.db")))), qPrintable(e.message()));
    }
  }

  // A module that opens and closes a connection of its own to the same file
  // (a look-up) leaves the transaction another module has open alone.
  void closingAnotherConnectionKeepsTheTransaction() {
    // Two connections of the shared handle, on purpose.
    const hv::test::SessionCheckPause onPurpose;
    Connection module;
    module.setConnectionString(connStr(dir.path()));
    module.startTransaction();
    module.execute(QStringLiteral("INSERT INTO WORK VALUES (1)"));
    {
      Connection lookup;
      lookup.setConnectionString(connStr(dir.path()));
      QCOMPARE(count(lookup, QStringLiteral("SELECT COUNT(*) FROM WORK")), 1);
      lookup.close();
    }
    QVERIFY(module.inTransaction());
    module.execute(QStringLiteral("INSERT INTO WORK VALUES (2)"));
    module.rollback();
    QCOMPARE(count(module, QStringLiteral("SELECT COUNT(*) FROM WORK")), 0);
  }

  // Another database a transaction will write is made reachable before it
  // begins; inside the transaction it could not be attached.
  void databaseUsedBeforeTheTransactionIsWrittenInIt_data() {
    QTest::addColumn<bool>("usedBefore");
    QTest::addColumn<bool>("commit");
    QTest::newRow("not used before") << false << true;
    QTest::newRow("used before, committed") << true << true;
    QTest::newRow("used before, rolled back") << true << false;
  }
  void databaseUsedBeforeTheTransactionIsWrittenInIt() {
    QFETCH(bool, usedBefore);
    QFETCH(bool, commit);
    Connection jail, mni;
    jail.setConnectionString(connStr(dir.path()));
    mni.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1/MNI.db").arg(dir.path()));
    mni.execute(QStringLiteral("DELETE FROM T WHERE NAME = 'released'"));
    if (usedBefore) jail.useDatabase(QStringLiteral("MNI"));
    jail.startTransaction();
    jail.execute(QStringLiteral("INSERT INTO WORK VALUES (1)"));
    try {
      jail.execute(QStringLiteral("INSERT INTO MNI.dbo.T VALUES ('released')"));
      QVERIFY(usedBefore);
    } catch (const DbError &e) {
      QVERIFY(!usedBefore);
      QVERIFY(e.message().contains(QStringLiteral("'MNI' cannot be opened inside a transaction")));
    }
    commit ? jail.commit() : jail.rollback();
    QCOMPARE(count(mni, QStringLiteral("SELECT COUNT(*) FROM T WHERE NAME = 'released'")), usedBefore && commit ? 1 : 0);
    QCOMPARE(count(jail, QStringLiteral("SELECT COUNT(*) FROM WORK")), commit ? 1 : 0);
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  QCoreApplication app(argc, argv);
  if (argc >= 3 && QByteArray(argv[1]) == "--hold-write") return holdWrite(QString::fromLocal8Bit(argv[2]));
  TestSharedHandle t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_sharedhandle.moc"
