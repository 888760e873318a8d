// Record locks of the suite's datasets: who may edit a row, and what the
// others are told.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <optional>

#include "support/killchild.h"

#include <sqlite3.h>

#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/recordlocks.h"
#include "platform/db/connection.h"
#include "platform/db/sqlcapturetap.h"
#include "platform/db/sqlitebackend.h"
#include "platform/sys/sysinfo.h"
#include "support/failingwrites.h"
#include "support/testsql.h"
#include "support/serverdouble.h"

using namespace hv::db;

namespace {
QString connStr(const QString &folder) { return QStringLiteral("Provider=SQLite;Data Source=%1/JAIL.db").arg(folder); }

void makeJail(const QString &folder) {
  createSqliteDatabase(folder + QStringLiteral("/JAIL.db"));
  Connection c;
  c.setConnectionString(connStr(folder));
  hv::test::ownSql([&] {
    c.execute(QStringLiteral("CREATE TABLE KRMOVE (MOVENO varchar(15), COMPLETE bit, CANCELED bit, UNIQUEKEY varchar(22) PRIMARY KEY)"));
  });
  hv::test::ownSql([&] { c.execute(QStringLiteral("CREATE TABLE NOKEY (ID int PRIMARY KEY, NAME varchar(10))")); });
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

// Child process: edits the first movement once and says how it went.
int editOnce(const QString &folder) {
  Connection c;
  c.setConnectionString(connStr(folder));
  auto q = moveQuery(c);
  try {
    q->edit();
    q->cancel();
    QTextStream(stdout) << "edited" << Qt::endl;
  } catch (const DbError &e) {
    QTextStream(stdout) << "refused: " << e.message() << Qt::endl;
  }
  return 0;
}

QString runEditOnce(const QString &folder) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--edit-once"), folder});
  if (!child.waitForFinished(30000)) return QStringLiteral("no answer");
  return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}

// Puts a lock table for the first movement in place as another holder
// would have left it.
void plantLock(Connection &c, const QString &computer, qint64 pid, const QString &start, bool withStart,
               const QString &key = QStringLiteral("0AB{|c")) {
  const QString name = QStringLiteral("[tempdb].[dbo].[##LOCK-JAIL.KRMOVE.%1]").arg(key);
  c.execute(QStringLiteral("CREATE TABLE ") + name +
            QStringLiteral(" (DatabaseName VARCHAR(30), TableName VARCHAR(100), UniqueKey VARCHAR(22), ComputerName VARCHAR(30),"
                           " UserName VARCHAR(30), ProgramName VARCHAR(30), TimeLocked DateTime, ProcessID BIGINT%1)")
                .arg(withStart ? QStringLiteral(", ProcessStart VARCHAR(80)") : QString()));
  c.execute(QStringLiteral("INSERT INTO ") + name +
                QStringLiteral(" VALUES ('JAIL', 'KRMOVE', '%1', :computer, 'other', 'halvern', '2026-01-01 08:00:00', :pid%2)")
                    .arg(key, withStart ? QStringLiteral(", :start") : QString()),
            withStart ? ParamValues{{QStringLiteral("computer"), computer}, {QStringLiteral("pid"), pid}, {QStringLiteral("start"), start}}
                      : ParamValues{{QStringLiteral("computer"), computer}, {QStringLiteral("pid"), pid}});
}

// A handle of its own on the folder's tempdb file, as another program
// would have: whether it can take tempdb's write lock now.
struct RawTempdb {
  sqlite3 *db = nullptr;
  explicit RawTempdb(const QString &folder) {
    sqlite3_open_v2((folder + QStringLiteral("/tempdb.db")).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 0);
  }
  ~RawTempdb() { sqlite3_close_v2(db); }
  int exec(const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// A SQL Server that already has the lock table of every row: a double of
// the server's side, refusing the lock's CREATE TABLE with error 2714 in
// the form a test row gives.
class RefusingServer : public hv::test::ServerDouble {
 public:
  explicit RefusingServer(DbError refusal, bool refuses = true) : refusal_(std::move(refusal)), refuses_(refuses) {}
  // The statements the server was sent to run, in order.
  static QStringList &sent() {
    static QStringList s;
    return s;
  }
  // The values bound to them, statement by statement.
  static QList<ParamValues> &sentValues() {
    static QList<ParamValues> v;
    return v;
  }
  ResultSet select(const QString &sql, const ParamValues &) override {
    ResultSet rs;
    if (sql.contains(QLatin1String("##LOCK-"))) {
      for (const char *c : {"DatabaseName", "TableName", "UniqueKey", "ComputerName", "UserName", "ProgramName"})
        rs.columns.push_back(ResultColumn{QLatin1String(c), QStringLiteral("varchar(30)"), {}, {}});
      rs.columns.push_back(ResultColumn{QStringLiteral("TimeLocked"), QStringLiteral("datetime"), {}, {}});
      rs.rows.push_back({QStringLiteral("JAIL"), QStringLiteral("KRMOVE"), QStringLiteral("0AB{|c"), QStringLiteral("BOOKING-2"),
                         QStringLiteral("jdoe"), QStringLiteral("Bastrel.exe"), QDateTime(QDate(2026, 3, 1), QTime(9, 30))});
      return rs;
    }
    if (sql.startsWith(QLatin1String("SELECT UniqueKey FROM"))) {
      rs.columns.push_back(ResultColumn{QStringLiteral("UniqueKey"), QStringLiteral("varchar(22)"), QStringLiteral("KRMOVE"),
                                        QStringLiteral("UNIQUEKEY")});
      rs.rows.push_back({QStringLiteral("0AB{|c")});
      return rs;
    }
    for (const char *c : {"MOVENO", "COMPLETE", "CANCELED", "UNIQUEKEY"})
      rs.columns.push_back(ResultColumn{QLatin1String(c), QStringLiteral("varchar(22)"), QStringLiteral("KRMOVE"), QLatin1String(c)});
    rs.rows.push_back({QStringLiteral("MOV0001"), 0, 0, QStringLiteral("0AB{|c")});
    return rs;
  }
  int execute(const QString &sql, const ParamValues &params) override {
    sent() << sql;
    sentValues() << params;
    if (refuses_ && sql.startsWith(QLatin1String("CREATE TABLE [tempdb].[dbo].[##LOCK-"))) throw refusal_;
    return 0;
  }

 private:
  DbError refusal_;
  bool refuses_;
};

class ServerConnection : public Connection {
 public:
  explicit ServerConnection(DbError refusal, bool refuses = true) : refusal_(std::move(refusal)), refuses_(refuses) {
    setConnectionString(QStringLiteral("Data Source=server;Initial Catalog=JAIL"));
  }

 protected:
  void doConnect() override { setBackend(std::make_unique<RefusingServer>(refusal_, refuses_)); }

 private:
  DbError refusal_;
  bool refuses_;
};

// A SQL Server whose log can be full: it keeps the lock tables made on it,
// refuses a second CREATE of one (2714) and, while full, every DROP (9002).
class FullLogServer : public RefusingServer {
 public:
  FullLogServer() : RefusingServer(DbError(QString()), false) {}
  static bool &full() {
    static bool f = false;
    return f;
  }
  static QSet<QString> &tables() {
    static QSet<QString> t;
    return t;
  }
  int execute(const QString &sql, const ParamValues &params) override {
    RefusingServer::execute(sql, params);
    static const QString create = QStringLiteral("CREATE TABLE "), drop = QStringLiteral("DROP TABLE ");
    if (sql.startsWith(create)) {
      const QString name = sql.mid(create.size()).section(u'(', 0, 0);
      if (tables().contains(name))
        throw DbError(QStringLiteral("There is already an object named '%1' in the database.").arg(name), 2714);
      tables().insert(name);
    } else if (sql.startsWith(drop)) {
      const QString name = sql.mid(drop.size());
      if (full()) throw DbError(QStringLiteral("The transaction log for database 'tempdb' is full due to 'ACTIVE_TRANSACTION'."), 9002);
      if (!tables().remove(name))
        throw DbError(QStringLiteral("Cannot drop the table '%1', because it does not exist or you do not have permission.").arg(name), 3701);
    }
    return 0;
  }
};

class FullLogConnection : public Connection {
 public:
  FullLogConnection() { setConnectionString(QStringLiteral("Data Source=server;Initial Catalog=JAIL")); }

 protected:
  void doConnect() override { setBackend(std::make_unique<FullLogServer>()); }
};

// Child process: tries once to lock the first movement, waiting at most a
// moment for tempdb, and says how it went; a lock it gets is held until it
// is killed.
int tryLock(const QString &folder) {
  Connection c;
  c.setConnectionString(connStr(folder));
  c.setWriteWait(300);
  auto q = moveQuery(c);
  try {
    q->edit();
  } catch (const DbError &e) {
    QTextStream(stdout) << "refused: " << e.message() << Qt::endl;
    return 0;
  }
  QTextStream(stdout) << "locked" << Qt::endl;
  QThread::sleep(120);
  return 0;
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

  void initTestCase() { hv::test::installFailingWrites(); }
  void cleanup() { hv::test::stopFailingWrites(); }

  // A lock let go of on a full lock database (its drop cannot be written)
  // stays this program's: another program is refused meanwhile, this
  // program edits (or locks) the row again under it, and the next lock,
  // unlock or commit made once there is space again drops it.
  void lockThatCannotBeDroppedStaysOwnUntilTheNextAction_data() {
    QTest::addColumn<bool>("together");  // rows locked together, or a dataset's edit
    QTest::addColumn<QString>("next");   // what the program does once there is space
    for (const bool together : {false, true})
      for (const char *next : {"lock", "unlock", "commit", "disconnect"})
        QTest::addRow("%s, then %s", together ? "rows locked together" : "edit", next) << together << QString::fromLatin1(next);
  }
  void lockThatCannotBeDroppedStaysOwnUntilTheNextAction() {
    QFETCH(bool, together);
    QFETCH(QString, next);
    const QString key = QStringLiteral("0AB{|c");
    auto q = moveQuery(*conn);
    QStringList keys;
    auto take = [&] {
      if (together)
        LockRowsWhere(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("UNIQUEKEY = '0AB{|c'"), &keys);
      else
        q->edit();
    };
    auto letGo = [&] {
      if (together)
        UnlockRowsByKeys(conn.get(), QStringLiteral("KRMOVE"), keys);
      else
        q->cancel();
    };
    // A lock of another row, to let go of later.
    QStringList otherKeys;
    if (next == QLatin1String("unlock"))
      LockRowsWhere(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("UNIQUEKEY = '1XYZ'"), &otherKeys);
    take();
    // Let go of on a full disk: nothing is said, the table stays.
    hv::test::failWritesTo(QStringLiteral("tempdb.db"));
    letGo();
    QVERIFY(hv::test::failedWrites() > 0);
    QVERIFY(lockExists(*conn, key));
    QVERIFY(q->HeldLockName().isEmpty());
    QVERIFY(runEditOnce(dir.path()).startsWith(QStringLiteral("refused: The requested lock could not be granted.")));
    // The program takes its own lock again, the disk still full, and lets
    // go of it once more.
    take();
    QCOMPARE(q->HeldLockName().isEmpty(), together);
    QCOMPARE(q->state(), together ? DataSetState::Browse : DataSetState::Edit);
    letGo();
    QVERIFY(lockExists(*conn, key));
    // Space again: the next action drops it, whatever it is.
    hv::test::stopFailingWrites();
    QVERIFY(lockExists(*conn, key));
    if (next == QLatin1String("lock")) {
      auto other = moveQuery(*conn);
      QVERIFY(other->locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("1XYZ")));
      other->edit();
      QVERIFY(!lockExists(*conn, key));
      other->cancel();
    } else if (next == QLatin1String("unlock")) {
      UnlockRowsByKeys(conn.get(), QStringLiteral("KRMOVE"), otherKeys);
    } else if (next == QLatin1String("commit")) {
      conn->startTransaction();
      conn->execute(QStringLiteral("UPDATE KRMOVE SET CANCELED = 1 WHERE UNIQUEKEY = '1XYZ'"));
      QVERIFY(lockExists(*conn, key));
      conn->commit();
    } else {
      q->close();
      conn->close();
    }
    QVERIFY(!lockExists(*conn, key));
    QVERIFY(!lockExists(*conn, QStringLiteral("1XYZ")));
    QCOMPARE(runEditOnce(dir.path()), QStringLiteral("edited"));
  }

  // A program nobody uses sends nothing to drop a lock it could not drop:
  // the drop waits for the program's next action.
  void undroppedLockWaitsForTheNextAction() {
    auto q = moveQuery(*conn);
    q->edit();
    hv::test::failWritesTo(QStringLiteral("tempdb.db"));
    q->cancel();
    hv::test::stopFailingWrites();
    QCoreApplication::processEvents();  // nothing of the lock moves
    QVERIFY(lockExists(*conn, QStringLiteral("0AB{|c")));
    q->edit();
    q->cancel();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
  }

  // A one-press action that failed on a full disk (a delete, a release)
  // takes no lock after its failure: the locks it could not let go of go at
  // the officer's next key or click in the program, once there is space
  // again; before that, his input tries and they stay.
  void undroppedLockGoesAtTheOfficersNextInput_data() {
    QTest::addColumn<int>("input");
    QTest::newRow("key") << int(QEvent::KeyPress);
    QTest::newRow("click") << int(QEvent::MouseButtonPress);
  }
  void undroppedLockGoesAtTheOfficersNextInput() {
    QFETCH(int, input);
    const QString key = QStringLiteral("0AB{|c");
    QObject control;  // what the officer types into or clicks
    const auto touch = [&] {
      if (input == QEvent::KeyPress) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&control, &e);
      } else {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&control, &e);
      }
      QCoreApplication::processEvents();
    };
    auto q = moveQuery(*conn);
    q->edit();
    hv::test::failWritesTo(QStringLiteral("tempdb.db"));
    q->cancel();
    QVERIFY(lockExists(*conn, key));
    touch();  // the disk still full
    QVERIFY(lockExists(*conn, key));
    QVERIFY(runEditOnce(dir.path()).startsWith(QStringLiteral("refused: The requested lock could not be granted.")));
    hv::test::stopFailingWrites();
    QCoreApplication::processEvents();  // nobody touches it: nothing moves
    QVERIFY(lockExists(*conn, key));
    touch();
    QVERIFY(!lockExists(*conn, key));
    QCOMPARE(runEditOnce(dir.path()), QStringLiteral("edited"));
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
    // Closing over the edit is refused: the edit and its lock stay until
    // the edit is cancelled (or posted).
    q->edit();
    QVERIFY_THROWS_EXCEPTION(hv::db::DbPendingEditError, q->close());
    QVERIFY(lockExists(*conn, QStringLiteral("0AB{|c")));
    q->cancel();
    q->close();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
  }

  // In the embedded suite a transaction is atomic within one file only: a
  // lock taken or dropped inside a transaction on JAIL commits on its own
  // in tempdb, so the transaction never holds tempdb and its commit never
  // has a tempdb part that could fail after JAIL's part is stored.
  void lockTablesStayOutOfDataTransactions() {
    conn->setWriteWait(200);
    auto q = moveQuery(*conn);
    conn->startTransaction();
    conn->execute(QStringLiteral("UPDATE KRMOVE SET CANCELED = 1 WHERE UNIQUEKEY = '1XYZ'"));
    q->edit();
    RawTempdb other(dir.path());
    // The lock is committed (another program sees it) and tempdb is free.
    QCOMPARE(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(other.db, "SELECT count(*) FROM sqlite_master WHERE name = '##LOCK-JAIL.KRMOVE.0AB{|c'", -1, &st, nullptr);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    // While another program writes tempdb, the post and the commit of the
    // data still succeed: nothing of them lives in tempdb.
    q->fieldByName(QStringLiteral("COMPLETE")).setAsBoolean(true);
    q->post();
    conn->commit();
    QCOMPARE(other.exec("ROLLBACK"), SQLITE_OK);
    Connection reader;
    reader.setConnectionString(connStr(dir.path()));
    QCOMPARE(reader.select(QStringLiteral("SELECT COMPLETE FROM KRMOVE WHERE UNIQUEKEY = '0AB{|c'")).rows.front().value(0).toInt(), 1);
    QCOMPARE(reader.select(QStringLiteral("SELECT CANCELED FROM KRMOVE WHERE UNIQUEKEY = '1XYZ'")).rows.front().value(0).toInt(), 1);
    // The drop that could not be written leaves a lock of this program;
    // dropping it again is all it takes.
    DropRecordLock(conn.get(), QStringLiteral("[tempdb].[dbo].[##LOCK-JAIL.KRMOVE.0AB{|c]"));
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
  }

  // A lock that cannot be taken because tempdb cannot be written refuses
  // the edit with a message that says so, and the open transaction on JAIL
  // loses nothing: it goes on and commits what it wrote.
  void lockThatCannotBeWrittenLeavesTheTransactionWhole() {
    conn->setWriteWait(200);
    auto q = moveQuery(*conn);
    RawTempdb other(dir.path());
    QCOMPARE(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    conn->startTransaction();
    conn->execute(QStringLiteral("UPDATE KRMOVE SET CANCELED = 1 WHERE UNIQUEKEY = '1XYZ'"));
    try {
      q->edit();
      QFAIL("edit allowed without its lock");
    } catch (const DbBusyError &e) {
      QVERIFY2(e.message().contains(QStringLiteral("tempdb")), qPrintable(e.message()));
    }
    QCOMPARE(q->state(), DataSetState::Browse);
    QVERIFY(q->HeldLockName().isEmpty());
    QVERIFY(conn->inTransaction());
    conn->commit();
    QCOMPARE(other.exec("ROLLBACK"), SQLITE_OK);
    QCOMPARE(conn->select(QStringLiteral("SELECT CANCELED FROM KRMOVE WHERE UNIQUEKEY = '1XYZ'")).rows.front().value(0).toInt(), 1);
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
  }

  // A lock taken in a transaction that rolls back is still held by its
  // dataset, and dropped when the dataset leaves its edit.
  void lockOutlivesARolledBackTransactionUntilTheEditEnds() {
    auto q = moveQuery(*conn);
    conn->startTransaction();
    q->edit();
    conn->rollback();
    QVERIFY(lockExists(*conn, QStringLiteral("0AB{|c")));
    QVERIFY(runEditOnce(dir.path()).startsWith(QStringLiteral("refused: ")));
    q->cancel();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
  }

  // The lock tables of killed programs are swept when a program starts;
  // those of live holders and other computers stay.
  void sweepDropsOnlyLocksOfHoldersThatAreGone() {
    QProcess live;
    live.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(live.waitForStarted());
    auto stop = qScopeGuard([&] {
      live.kill();
      live.waitForFinished();
    });
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    QVERIFY(ended.waitForFinished());
    const QString here = hv::sys::computerName().left(30);
    plantLock(*conn, here, ended.processId() > 0 ? ended.processId() : 999999999, QStringLiteral("earlier/1"), true, QStringLiteral("DEAD"));
    plantLock(*conn, here, live.processId(), hv::sys::processStartIdentity(live.processId()), true, QStringLiteral("LIVE"));
    plantLock(*conn, QStringLiteral("OTHER-WORKSTATION"), 1, QStringLiteral("x"), true, QStringLiteral("ELSEWHERE"));
    QCOMPARE(SweepAbandonedRecordLocks(conn.get()), 1);
    QVERIFY(!lockExists(*conn, QStringLiteral("DEAD")));
    QVERIFY(lockExists(*conn, QStringLiteral("LIVE")));
    QVERIFY(lockExists(*conn, QStringLiteral("ELSEWHERE")));
    // A held lock of this program stays too.
    auto q = moveQuery(*conn);
    q->edit();
    QCOMPARE(SweepAbandonedRecordLocks(conn.get()), 0);
    QVERIFY(lockExists(*conn, QStringLiteral("0AB{|c")));
    q->cancel();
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
    // Closing waits for the edit to end; cancelled, the lock goes with it.
    QVERIFY_THROWS_EXCEPTION(hv::db::DbPendingEditError, a->close());
    QVERIFY(lockExists(*conn, QStringLiteral("0AB{|c")));
    a->cancel();
    a->close();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
  }

  void otherFailureIsADatabaseErrorNotALockError() {
    auto a = moveQuery(*conn);
    // The lock tables are written through their own connection to tempdb.
    Connection *locks = RecordLockConnection(conn.get());
    hv::test::ownSql([&] { return locks->execute(QStringLiteral("PRAGMA query_only = 1")); });
    try {
      a->edit();
      QFAIL("edit succeeded");
    } catch (const ENvDBLockError &) {
      QFAIL("reported as a lock error");
    } catch (const DbError &e) {
      QVERIFY(e.message().contains(QStringLiteral("readonly")));
    }
    hv::test::ownSql([&] { return locks->execute(QStringLiteral("PRAGMA query_only = 0")); });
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
    hv::test::killAtOnce(child);
    QVERIFY(child.waitForFinished(10000));
    q->edit();
    QCOMPARE(q->state(), DataSetState::Edit);
    q->cancel();
  }

  // A dataset freed while it edits drops its lock: another program edits
  // the row at once.
  void freedDatasetInEditDropsItsLock() {
    auto q = moveQuery(*conn);
    q->edit();
    QVERIFY(lockExists(*conn, QStringLiteral("0AB{|c")));
    QVERIFY(runEditOnce(dir.path()).startsWith(QStringLiteral("refused: The requested lock could not be granted.")));
    q.reset();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
    QCOMPARE(runEditOnce(dir.path()), QStringLiteral("edited"));
  }

  // A connection closed (or freed) under a dataset in edit takes the lock
  // with it, as the server does for its global temporary tables.
  void closingTheConnectionDropsItsLocks() {
    auto other = std::make_unique<Connection>();
    other->setConnectionString(connStr(dir.path()));
    auto q = moveQuery(*other);
    q->edit();
    QVERIFY(lockExists(*conn, QStringLiteral("0AB{|c")));
    other.reset();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
    QVERIFY(q->HeldLockName().isEmpty());
    q.reset();
    QCOMPARE(runEditOnce(dir.path()), QStringLiteral("edited"));
  }

  // The holder's process is recorded with the moment it started, so a
  // leftover lock whose process id another program has since been given
  // is taken over, while a live holder keeps its lock.
  void leftoverLocksAreTakenOverOnlyFromProcessesThatAreGone_data() {
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("withStart");
    QTest::addColumn<bool>("takenOver");
    QTest::newRow("live holder") << "child" << true << false;
    QTest::newRow("live holder, start not recorded") << "child" << false << false;
    QTest::newRow("id now of another program") << "child-other-start" << true << true;
    QTest::newRow("id now of this program") << "self-other-start" << true << true;
    QTest::newRow("holder gone") << "gone" << true << true;
    QTest::newRow("holder gone, start not recorded") << "gone" << false << true;
    QTest::newRow("holder on another computer") << "elsewhere" << true << false;
  }

  void leftoverLocksAreTakenOverOnlyFromProcessesThatAreGone() {
    QFETCH(QString, holder);
    QFETCH(bool, withStart);
    QFETCH(bool, takenOver);
    QProcess live;
    live.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(live.waitForStarted());
    auto stop = qScopeGuard([&] {
      live.kill();
      live.waitForFinished();
    });
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    QVERIFY(ended.waitForFinished());
    const qint64 livePid = live.processId();
    QString computer = hv::sys::computerName().left(30);
    qint64 pid = livePid;
    QString start = hv::sys::processStartIdentity(livePid);
    QVERIFY(!start.isEmpty());
    if (holder == QLatin1String("child-other-start")) start = QStringLiteral("earlier-boot/1");
    if (holder == QLatin1String("self-other-start")) {
      pid = hv::sys::processId();
      start = QStringLiteral("earlier-boot/1");
    }
    if (holder == QLatin1String("gone")) pid = ended.processId() > 0 ? ended.processId() : 999999999;
    if (holder == QLatin1String("elsewhere")) computer = QStringLiteral("OTHER-WORKSTATION");
    plantLock(*conn, computer, pid, start, withStart);
    auto q = moveQuery(*conn);
    if (takenOver) {
      q->edit();
      const auto rs = conn->select(QStringLiteral("SELECT ProcessID, ProcessStart, UserName FROM [tempdb].[dbo].[##LOCK-JAIL.KRMOVE.0AB{|c]"));
      QCOMPARE(rs.rows.front().value(0).toLongLong(), hv::sys::processId());
      QCOMPARE(rs.rows.front().value(1).toString(), hv::sys::processStartIdentity(hv::sys::processId()));
      QCOMPARE(rs.rows.front().value(2).toString(), hv::sys::userName().left(30));
      q->cancel();
      QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
    } else {
      QVERIFY_THROWS_EXCEPTION(ENvDBLockError, q->edit());
      QVERIFY(lockExists(*conn, QStringLiteral("0AB{|c")));
      conn->execute(QStringLiteral("DROP TABLE [tempdb].[dbo].[##LOCK-JAIL.KRMOVE.0AB{|c]"));
    }
  }

  // Two programs that meet the lock of a program that is gone cannot both
  // take it over: while this one takes it over (its holder read, its table
  // not yet dropped) another program tries the same row. The holder is read
  // and the table dropped in one write transaction, so the other waits and
  // gives up, and afterwards finds this program holding the row.
  void takingOverALeftoverLockIsAtomic_data() {
    QTest::addColumn<bool>("together");  // rows locked together, or a row edited alone
    QTest::newRow("edit") << false;
    QTest::newRow("rows locked together") << true;
  }

  void takingOverALeftoverLockIsAtomic() {
    QFETCH(bool, together);
    plantLock(*conn, hv::sys::computerName().left(30), 999999999, QStringLiteral("earlier/1"), true);
    QProcess other;
    QString otherSaid;
    int takeOvers = 0;
    SetRecordLockTakeOverHook([&](const QString &) {
      ++takeOvers;
      other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--try-lock"), dir.path()});
      if (other.waitForReadyRead(30000)) otherSaid = QString::fromUtf8(other.readLine()).trimmed();
    });
    auto cleanup = qScopeGuard([&] {
      SetRecordLockTakeOverHook({});
      other.kill();
      other.waitForFinished();
    });
    auto q = moveQuery(*conn);
    QStringList keys;
    if (together)
      LockRowsWhere(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("UNIQUEKEY = '0AB{|c'"), &keys);
    else
      q->edit();
    SetRecordLockTakeOverHook({});
    QCOMPARE(takeOvers, 1);
    QVERIFY2(otherSaid.startsWith(QStringLiteral("refused: ")), qPrintable(otherSaid));
    const auto rs = conn->select(QStringLiteral("SELECT ProcessID FROM [tempdb].[dbo].[##LOCK-JAIL.KRMOVE.0AB{|c]"));
    QCOMPARE(rs.rows.size(), size_t(1));
    QCOMPARE(rs.rows.front().value(0).toLongLong(), hv::sys::processId());
    QVERIFY(runEditOnce(dir.path()).startsWith(QStringLiteral("refused: The requested lock could not be granted.")));
    if (together)
      UnlockRowsByKeys(conn.get(), QStringLiteral("KRMOVE"), keys);
    else
      q->cancel();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
  }

  // Rows locked together (one transaction of lock tables) are locked as
  // a row edited alone is: another program is refused, and a row another
  // program holds refuses the lot, leaving none of them locked; a lock
  // left by a program that is gone is taken over.
  void rowsLockedTogether_data() {
    QTest::addColumn<QString>("holder");  // of the second movement's lock beforehand
    QTest::newRow("no holder") << "";
    QTest::newRow("a running program") << "live";
    QTest::newRow("a program that is gone") << "gone";
    QTest::newRow("a running program that lets go as it is read") << "let go";
  }
  void rowsLockedTogether() {
    QFETCH(QString, holder);
    QProcess live;
    live.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(live.waitForStarted());
    auto stop = qScopeGuard([&] {
      live.kill();
      live.waitForFinished();
    });
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    QVERIFY(ended.waitForFinished());
    const QString here = hv::sys::computerName().left(30);
    if (holder == QLatin1String("live") || holder == QLatin1String("let go"))
      plantLock(*conn, here, live.processId(), hv::sys::processStartIdentity(live.processId()), true, QStringLiteral("1XYZ"));
    // The holder lets go as the program reads who holds the row it was
    // refused: the rows are free by then, and locked.
    bool letGo = false;
    std::optional<SqlCaptureTap> tap;
    if (holder == QLatin1String("let go"))
      tap.emplace([&](const QString &tsql) {
        const QString lock = QStringLiteral("[tempdb].[dbo].[##LOCK-JAIL.KRMOVE.1XYZ]");
        if (letGo || !tsql.startsWith(QStringLiteral("SELECT * FROM ") + lock)) return;
        letGo = true;
        hv::test::ownSql([&] { conn->execute(QStringLiteral("DROP TABLE ") + lock); });
      });
    if (holder == QLatin1String("gone"))
      plantLock(*conn, here, ended.processId() > 0 ? ended.processId() : 999999999, QStringLiteral("earlier/1"), true,
                QStringLiteral("1XYZ"));
    QStringList keys;
    if (holder == QLatin1String("live")) {
      try {
        LockRowsWhere(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("1 = 1 ORDER BY MOVENO"), &keys);
        QFAIL("locked");
      } catch (const ENvDBLockError &e) {
        QCOMPARE(e.UniqueKey, QStringLiteral("1XYZ"));
        QVERIFY(e.message().contains(QStringLiteral("The record is already being edited.\r\n     User Name: other")));
      }
      QVERIFY(keys.isEmpty());
      QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
      QVERIFY(lockExists(*conn, QStringLiteral("1XYZ")));
      QCOMPARE(runEditOnce(dir.path()), QStringLiteral("edited"));
      QVERIFY(!UnlockRowByKey(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("0AB{|c")));
      return;
    }
    LockRowsWhere(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("1 = 1 ORDER BY MOVENO"), &keys);
    QCOMPARE(letGo, holder == QLatin1String("let go"));
    tap.reset();
    QCOMPARE(keys, (QStringList{QStringLiteral("0AB{|c"), QStringLiteral("1XYZ")}));
    QVERIFY(lockExists(*conn, QStringLiteral("0AB{|c")));
    const auto rs = conn->select(QStringLiteral("SELECT ProcessID, UserName FROM [tempdb].[dbo].[##LOCK-JAIL.KRMOVE.1XYZ]"));
    QCOMPARE(rs.rows.front().value(0).toLongLong(), hv::sys::processId());
    QCOMPARE(rs.rows.front().value(1).toString(), hv::sys::userName().left(30));
    QVERIFY(runEditOnce(dir.path()).startsWith(QStringLiteral("refused: The requested lock could not be granted.")));
    // This program's own dataset is refused as well, as for a row locked alone.
    auto q = moveQuery(*conn);
    QVERIFY_THROWS_EXCEPTION(ENvDBLockError, q->edit());
    UnlockRowsByKeys(conn.get(), QStringLiteral("KRMOVE"), keys);
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
    QVERIFY(!lockExists(*conn, QStringLiteral("1XYZ")));
    QCOMPARE(runEditOnce(dir.path()), QStringLiteral("edited"));
    QVERIFY(!UnlockRowByKey(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("1XYZ")));
  }

  // A connection that closes drops the lock tables taken for it; the
  // rows are let go without error afterwards.
  void rowsLockedTogetherGoWithTheirConnection() {
    Connection other;
    other.setConnectionString(connStr(dir.path()));
    LockRowsWhere(&other, QStringLiteral("KRMOVE"), QStringLiteral("1 = 1"));
    QVERIFY(lockExists(*conn, QStringLiteral("1XYZ")));
    other.close();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
    QVERIFY(!lockExists(*conn, QStringLiteral("1XYZ")));
    QVERIFY(UnlockRowByKey(&other, QStringLiteral("KRMOVE"), QStringLiteral("1XYZ")));
    ReleaseAllRowLocks();
    QVERIFY(!UnlockRowByKey(&other, QStringLiteral("KRMOVE"), QStringLiteral("0AB{|c")));
  }

  // The lock's row names its holder (computer, user, program) with the
  // names bound: none of them is written into a statement's text, and
  // the row holds them as they are.
  void lockHolderNamesAreBound_data() {
    QTest::addColumn<bool>("together");
    QTest::newRow("edit") << false;
    QTest::newRow("rows locked together") << true;
  }
  void lockHolderNamesAreBound() {
    QFETCH(bool, together);
    QStringList sent;
    std::unique_ptr<hv::db::DataSet> q;
    QStringList keys;
    {
      const SqlCaptureTap tap([&sent](const QString &tsql) { sent << tsql; });
      if (together) {
        LockRowsWhere(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("1 = 1"), &keys);
      } else {
        q = moveQuery(*conn);
        q->edit();
      }
    }
    const QStringList names{hv::sys::computerName().left(30), hv::sys::userName().left(30),
                            hv::sys::programFileName().left(30), hv::sys::processStartIdentity(hv::sys::processId())};
    QStringList inserts;
    for (const QString &tsql : std::as_const(sent)) {
      if (!tsql.startsWith(QLatin1String("INSERT INTO [tempdb].[dbo].[##LOCK-"))) continue;
      inserts << tsql;
      for (const QString &name : names)
        QVERIFY2(!tsql.contains(u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + u'\''), qPrintable(tsql));
    }
    QCOMPARE(inserts.size(), together ? 2 : 1);
    const auto rs = conn->select(QStringLiteral(
        "SELECT ComputerName, UserName, ProgramName, ProcessStart FROM [tempdb].[dbo].[##LOCK-JAIL.KRMOVE.0AB{|c]"));
    QCOMPARE(rs.rows.size(), size_t(1));
    QStringList stored;
    for (const QVariant &v : rs.rows.front()) stored << v.toString();
    QCOMPARE(stored, names);
    if (together)
      UnlockRowsByKeys(conn.get(), QStringLiteral("KRMOVE"), keys);
    else
      q->cancel();
    QVERIFY(!lockExists(*conn, QStringLiteral("0AB{|c")));
  }

  // On SQL Server a lock is a global temporary table of the data
  // connection's session: made, its holder written, dropped when the edit
  // ends (a row edited alone, or rows locked together).
  void locksTakenAndDroppedOnSqlServer_data() {
    QTest::addColumn<bool>("together");
    QTest::newRow("edit") << false;
    QTest::newRow("rows locked together") << true;
  }
  void locksTakenAndDroppedOnSqlServer() {
    QFETCH(bool, together);
    RefusingServer::sent().clear();
    RefusingServer::sentValues().clear();
    ServerConnection server(DbError(QString()), false);
    if (together) {
      QStringList keys;
      LockRowsWhere(&server, QStringLiteral("KRMOVE"), QStringLiteral("1 = 1"), &keys);
      QCOMPARE(keys, QStringList{QStringLiteral("0AB{|c")});
      UnlockRowsByKeys(&server, QStringLiteral("KRMOVE"), keys);
    } else {
      auto q = moveQuery(server);
      q->edit();
      q->cancel();
    }
    const QString name = QStringLiteral("[tempdb].[dbo].[##LOCK-JAIL.KRMOVE.0AB{|c]");
    const QStringList &sent = RefusingServer::sent();
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[0], QStringLiteral("CREATE TABLE ") + name +
                          QStringLiteral("(  DatabaseName VARCHAR(30),  TableName    VARCHAR(100),  UniqueKey    VARCHAR(22),"
                                         "  ComputerName VARCHAR(30),  UserName     VARCHAR(30),  ProgramName  VARCHAR(30),"
                                         "  TimeLocked   DateTime)"));
    // The holder's names are bound, not written into the statement.
    QVERIFY2(sent[1].startsWith(QStringLiteral("INSERT INTO ") + name +
                                QStringLiteral("  (DatabaseName, TableName, UniqueKey, ComputerName, UserName, ProgramName, "
                                               "TimeLocked) VALUES   (:DatabaseName, :TableName, :UniqueKey, :ComputerName, "
                                               ":UserName, :ProgramName, ")),
             qPrintable(sent[1]));
    const ParamValues holder{{QStringLiteral("DatabaseName"), QStringLiteral("JAIL")},
                             {QStringLiteral("TableName"), QStringLiteral("KRMOVE")},
                             {QStringLiteral("UniqueKey"), QStringLiteral("0AB{|c")},
                             {QStringLiteral("ComputerName"), hv::sys::computerName().left(30)},
                             {QStringLiteral("UserName"), hv::sys::userName().left(30)},
                             {QStringLiteral("ProgramName"), hv::sys::programFileName().left(30)}};
    QCOMPARE(RefusingServer::sentValues().value(1), holder);
    QCOMPARE(sent[2], QStringLiteral("DROP TABLE ") + name);
  }

  // On SQL Server the lock tables are taken one after the other on the
  // session; another holder's table refuses the lot with its holder named.
  // SQL Server with a full log: the lock whose DROP is refused stays the
  // program's (its edit holds it again without a second CREATE's error),
  // and the first commit once the log takes writes drops it.
  void lockThatSqlServerCannotDropIsDroppedAtTheNextCommit() {
    RefusingServer::sent().clear();
    FullLogServer::tables().clear();
    FullLogServer::full() = false;
    FullLogConnection server;
    const QString name = QStringLiteral("[tempdb].[dbo].[##LOCK-JAIL.KRMOVE.0AB{|c]");
    auto q = moveQuery(server);
    q->edit();
    FullLogServer::full() = true;
    q->cancel();
    QVERIFY(FullLogServer::tables().contains(name));
    q->edit();
    QCOMPARE(q->state(), DataSetState::Edit);
    QCOMPARE(q->HeldLockName(), name);
    q->cancel();
    QVERIFY(FullLogServer::tables().contains(name));
    FullLogServer::full() = false;
    const qsizetype before = RefusingServer::sent().size();
    server.startTransaction();
    server.execute(QStringLiteral("UPDATE KRMOVE SET CANCELED = 1"));
    QCOMPARE(RefusingServer::sent().size(), before + 1);  // nothing of the lock inside the transaction
    server.commit();
    QVERIFY(!FullLogServer::tables().contains(name));
    QCOMPARE(RefusingServer::sent().last(), QStringLiteral("DROP TABLE ") + name);
  }

  void rowsLockedTogetherRefusedBySqlServer() {
    ServerConnection server(DbError(QStringLiteral("There is already an object named '##LOCK-JAIL.KRMOVE.0AB{|c' in the "
                                                   "database."),
                                    2714, QString()));
    QStringList keys;
    try {
      LockRowsWhere(&server, QStringLiteral("KRMOVE"), QStringLiteral("1 = 1"), &keys);
      QFAIL("locked");
    } catch (const ENvDBLockError &e) {
      QCOMPARE(e.UserName, QStringLiteral("jdoe"));
      QVERIFY(e.message().contains(QStringLiteral("The record is already being edited.\r\n     User Name: jdoe")));
    }
    QVERIFY(keys.isEmpty());
  }

  // On SQL Server another holder's lock table makes the CREATE TABLE fail
  // with error 2714; the driver gives the number as an integer, as text
  // (alone or among several) or only inside its message.
  void lockRefusedBySqlServer_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("codeText");
    QTest::addColumn<bool>("lockError");
    const QString serverText = QStringLiteral(
        "[FreeTDS][SQL Server]There is already an object named '##LOCK-JAIL.KRMOVE.0AB{|c' in the database.");
    QTest::newRow("integer") << serverText << 2714 << QString() << true;
    QTest::newRow("text") << serverText << 0 << QStringLiteral("2714") << true;
    QTest::newRow("among several") << QStringLiteral("error") << 0 << QStringLiteral("2714;3701") << true;
    QTest::newRow("message only") << serverText << 0 << QString() << true;
    QTest::newRow("another failure") << QStringLiteral("CREATE TABLE permission denied in database 'tempdb'.") << 262
                                     << QStringLiteral("262") << false;
  }

  void lockRefusedBySqlServer() {
    QFETCH(QString, message);
    QFETCH(int, code);
    QFETCH(QString, codeText);
    QFETCH(bool, lockError);
    ServerConnection server(DbError(message, code, codeText));
    auto q = moveQuery(server);
    try {
      q->edit();
      QFAIL("edit allowed");
    } catch (const ENvDBLockError &e) {
      QVERIFY(lockError);
      QCOMPARE(e.UserName, QStringLiteral("jdoe"));
      QCOMPARE(e.ComputerName, QStringLiteral("BOOKING-2"));
      QVERIFY(e.message().contains(QStringLiteral("The record is already being edited.\r\n     User Name: jdoe")));
    } catch (const DbError &e) {
      QVERIFY(!lockError);
      QCOMPARE(e.message(), message);
    }
    QCOMPARE(q->state(), DataSetState::Browse);
    QVERIFY(q->HeldLockName().isEmpty());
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

HALVERN_TEST_MAIN(argc, argv) {
  QCoreApplication app(argc, argv);
  if (argc >= 3 && QByteArray(argv[1]) == "--hold-lock") return holdLock(QString::fromLocal8Bit(argv[2]));
  if (argc >= 3 && QByteArray(argv[1]) == "--edit-once") return editOnce(QString::fromLocal8Bit(argv[2]));
  if (argc >= 3 && QByteArray(argv[1]) == "--try-lock") return tryLock(QString::fromLocal8Bit(argv[2]));
  TestRecordLocks t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_recordlocks.moc"
