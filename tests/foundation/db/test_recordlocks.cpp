// Record locks of the suite's datasets: who may edit a row, and what the
// others are told.
#include <QtTest>

#include <csignal>

#include "foundation/db/nvdatasets.h"
#include "platform/db/connection.h"
#include "platform/db/sqlitebackend.h"
#include "platform/sys/sysinfo.h"
#include "support/testsql.h"

using namespace hv::db;

namespace {
QString connStr(const QString &folder) { return QStringLiteral("Provider=SQLite;Data Source=%1/JAIL.db").arg(folder); }

void makeJail(const QString &folder) {
  createSqliteDatabase(folder + QStringLiteral("/JAIL.db"));
  Connection c;
  c.setConnectionString(connStr(folder));
  c.execute(QStringLiteral("CREATE TABLE KRMOVE (MOVENO varchar(15), COMPLETE bit, CANCELED bit, UNIQUEKEY varchar(22) PRIMARY KEY)"));
  c.execute(QStringLiteral("CREATE TABLE NOKEY (ID int PRIMARY KEY, NAME varchar(10))"));
  c.execute(QStringLiteral("INSERT INTO KRMOVE VALUES ('MOV0001', 0, 0, '0AB{|c'), ('MOV0002', NULL, NULL, '1XYZ')"));
  c.execute(QStringLiteral("INSERT INTO NOKEY VALUES (1, 'a')"));
}

std::unique_ptr<TNvMSQuery> moveQuery(Connection &c) {
  auto q = std::make_unique<TNvMSQuery>();
  q->setObjectName(QStringLiteral("qryMove"));
  q->setConnection(&c);
  q->setSql({QStringLiteral("SELECT M.MOVENO, M.COMPLETE, M.CANCELED, M.UNIQUEKEY"), QStringLiteral("FROM KRMOVE M"),
             QStringLiteral("ORDER BY M.MOVENO")});
  q->open();
  return q;
}

bool lockExists(Connection &c, const QString &key) {
  const auto rs = c.select(QStringLiteral("SELECT count(*) FROM tempdb.sqlite_master WHERE name = :n"),
                           {{QStringLiteral("n"), QStringLiteral("##LOCK-JAIL.KRMOVE.") + key}});
  return rs.rows.front().value(0).toInt() > 0;
}

// Child process: holds the lock of the first movement until killed.
int holdLock(const QString &folder) {
  Connection c;
  c.setConnectionString(connStr(folder));
  auto q = moveQuery(c);
  q->edit();
  QTextStream(stdout) << "locked" << Qt::endl;
  QThread::sleep(120);
  return 0;
}
}  // namespace

class TestRecordLocks : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  std::unique_ptr<Connection> conn;

 private slots:
  void init() {
    conn.reset();
    for (const QString &f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(dir.filePath(f));
    makeJail(dir.path());
    conn = std::make_unique<Connection>();
    conn->setConnectionString(connStr(dir.path()));
  }

  void editPostAndCancelTakeAndDropTheLock() {
    auto q = moveQuery(*conn);
    q->edit();
    QCOMPARE(q->HeldLockName(), QStringLiteral("[tempdb].[dbo].[##LOCK-JAIL.KRMOVE.0AB{|c]"));
    QVERIFY(lockExists(*conn, QStringLiteral("0AB{|c")));
    q->fieldByName(QStringLiteral("COMPLETE")).setAsBoolean(true);
    q->post();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
    QCOMPARE(conn->select(QStringLiteral("SELECT COMPLETE FROM KRMOVE WHERE UNIQUEKEY = '0AB{|c'")).rows.front().value(0).toInt(), 1);

    q->edit();
    q->cancel();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
    q->edit();
    q->close();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
  }

  void insertTakesNoLock() {
    auto q = moveQuery(*conn);
    q->append();
    q->fieldByName(QStringLiteral("MOVENO")).setAsString(QStringLiteral("MOV0003"));
    q->fieldByName(QStringLiteral("UNIQUEKEY")).setAsString(QStringLiteral("2NEW"));
    QVERIFY(q->HeldLockName().isEmpty());
    q->post();
    QVERIFY(!lockExists(*conn, QStringLiteral("2NEW")));
    QCOMPARE(conn->select(QStringLiteral("SELECT count(*) FROM KRMOVE")).rows.front().value(0).toInt(), 3);
  }

  void secondDatasetOfTheSameProgramIsRefused() {
    auto a = moveQuery(*conn);
    auto b = moveQuery(*conn);
    a->edit();
    try {
      b->edit();
      QFAIL("the second edit was allowed");
    } catch (const ENvDBLockError &e) {
      QVERIFY(e.message().startsWith(QStringLiteral("The requested lock could not be granted.\r\n\r\nThe record is already being edited.\r\n     User Name: ")));
      QVERIFY(e.message().contains(QStringLiteral("\r\n     Computer Name: ") + hv::sys::computerName()));
      QVERIFY(e.message().contains(QStringLiteral("\r\n     Program Name: ") + hv::sys::programFileName()));
      QVERIFY(e.message().contains(QStringLiteral("\r\n     Time Locked: ")));
      QVERIFY(e.message().endsWith(QStringLiteral("\r\n     Table Name: KRMOVE")));
      QCOMPARE(e.UniqueKey, QStringLiteral("0AB{|c"));
      QVERIFY(qAbs(e.TimeLocked.secsTo(QDateTime::currentDateTime())) < 60);
    }
    QCOMPARE(b->state(), DataSetState::Browse);
    QVERIFY(b->HeldLockName().isEmpty());
    a->cancel();
    b->edit();  // free again
    b->cancel();
  }

  void deleteLocksAndReleases() {
    auto a = moveQuery(*conn);
    auto b = moveQuery(*conn);
    a->edit();
    QVERIFY_THROWS_EXCEPTION(ENvDBLockError, b->deleteRecord());
    a->cancel();
    b->deleteRecord();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
    QCOMPARE(conn->select(QStringLiteral("SELECT count(*) FROM KRMOVE")).rows.front().value(0).toInt(), 1);
  }

  void noLockWithoutUniqueKeyOrWhenSwitchedOff() {
    TNvMSQuery q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT ID, NAME FROM NOKEY"));
    q.open();
    q.edit();
    QVERIFY(q.HeldLockName().isEmpty());
    q.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("b"));
    q.post();
    QCOMPARE(conn->select(QStringLiteral("SELECT NAME FROM NOKEY")).rows.front().value(0).toString(), QStringLiteral("b"));

    auto a = moveQuery(*conn);
    a->SetRecordLocksMake(false);
    a->edit();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
    a->cancel();
  }

  void switchingLocksOffWhileHeldStillDropsOnClose() {
    auto a = moveQuery(*conn);
    a->edit();
    a->SetRecordLocksMake(false);
    a->close();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
  }

  void otherFailureIsADatabaseErrorNotALockError() {
    auto a = moveQuery(*conn);
    hv::test::ownSql([&] { return conn->execute(QStringLiteral("PRAGMA query_only = 1")); });
    try {
      a->edit();
      QFAIL("edit succeeded");
    } catch (const ENvDBLockError &) {
      QFAIL("reported as a lock error");
    } catch (const DbError &e) {
      QVERIFY(e.message().contains(QStringLiteral("readonly")));
    }
    hv::test::ownSql([&] { return conn->execute(QStringLiteral("PRAGMA query_only = 0")); });
    QCOMPARE(a->state(), DataSetState::Browse);
  }

  void anotherProcessHoldsTheRowUntilItDies() {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), dir.path()});
    QVERIFY(child.waitForReadyRead(20000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("locked"));
    auto q = moveQuery(*conn);
    try {
      q->edit();
      QFAIL("edit allowed while another program holds the row");
    } catch (const ENvDBLockError &e) {
      QVERIFY(e.message().contains(QStringLiteral("The record is already being edited.")));
      QCOMPARE(e.ComputerName, hv::sys::computerName().left(30));
      QCOMPARE(e.TableName, QStringLiteral("KRMOVE"));
    }
    // The holder crashes: its lock is taken over.
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    q->edit();
    QCOMPARE(q->state(), DataSetState::Edit);
    q->cancel();
  }

  void refreshBeforeEditSeesOtherWriters() {
    auto q = moveQuery(*conn);
    conn->execute(QStringLiteral("UPDATE KRMOVE SET CANCELED = 1 WHERE UNIQUEKEY = '0AB{|c'"));
    QCOMPARE(q->fieldByName(QStringLiteral("CANCELED")).asBoolean(), false);
    q->edit();
    QCOMPARE(q->fieldByName(QStringLiteral("CANCELED")).asBoolean(), true);
    q->cancel();
  }

  void storedIndexSettingsAreRefused() {
    TNvMSQuery q;
    q.setObjectName(QStringLiteral("qryOld"));
    q.TableName = QStringLiteral("KRMOVE");
    try {
      q.Loaded();
      QFAIL("no error");
    } catch (const DbError &e) {
      QCOMPARE(e.message(), QStringLiteral("TNvMSQuery 'qryOld' must be converted to TNvMSSearchQuery"));
    }
  }
};

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (argc >= 3 && QByteArray(argv[1]) == "--hold-lock") return holdLock(QString::fromLocal8Bit(argv[2]));
  TestRecordLocks t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_recordlocks.moc"
