// Unique keys and the audit log.
#include <QTest>

#include <QSet>

#include "foundation/db/nvdatasets.h"
#include "foundation/db/translog.h"
#include "platform/db/sqlitebackend.h"
#include "platform/db/uniquekey.h"
#include "support/testsql.h"

using namespace hv::db;

namespace {
// Sixty-four symbols, so each key symbol carries 6 bits; the key tests check every generated
// symbol against this set.
const QString kAlphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz{|");
// WriteTransLog is given this SELECT text and must cope with it. The writesThroughAClosedDataSet
// test checks the query's SQL is still equal to this list afterwards.
const QStringList kLogSql = {QStringLiteral("SELECT top 5 [KEY1], [KEY2], [KEY3], [NOTE1], [NOTE2], [NOTE3], [USER_ID], "),
                             QStringLiteral("[USER_KEY], [EVENT], [EVENT_TABLE], [EVENT_STAMP], [EVENT_DATE], "),
                             QStringLiteral("[EVENT_TIME], [UNIQUEKEY]"), QStringLiteral("FROM JAILTRANSLOG (ReadUnCommitted)")};
}  // namespace

class TestTransLog : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  // Shared by every slot in declaration order, so row counts carry over from one test to the next
  // unless a test deletes rows first.
  std::unique_ptr<Connection> conn;
  // Collects the texts passed to TransLogErrorHandler, so tests can check exactly which messages
  // were shown and in what order.
  QStringList shown;

  TnvTransEvent event(TnvTransEventType kind) {
    TnvTransEvent e;
    e.sKEY1 = QStringLiteral("B100");
    e.sKEY2 = QStringLiteral("P200");
    e.sKEY3 = QStringLiteral("MOV0001");
    e.nvEVENT = kind;
    e.sEVENT_TABLE = QStringLiteral("KRMOVE");
    e.sUSER_ID = QStringLiteral("JSMITH");
    e.sUSER_KEY = QStringLiteral("1234");
    e.sNOTE1 = QStringLiteral("Halvern Module");
    e.sNOTE2 = QStringLiteral("Mark Completed Move Record");
    return e;
  }
  // Counts through conn and reads the first cell of the single aggregate row.
  int logRows() { return conn->select(QStringLiteral("SELECT count(*) FROM JAILTRANSLOG")).rows.front().value(0).toInt(); }

 private slots:
  void initTestCase() {
    createSqliteDatabase(dir.filePath(QStringLiteral("JAIL.db")));
    conn = std::make_unique<Connection>();
    conn->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("JAIL.db")));
    hv::test::ownSql([&] {
      conn->execute(QStringLiteral(
          "CREATE TABLE JAILTRANSLOG (KEY1 varchar(50), KEY2 varchar(50), KEY3 varchar(50), NOTE1 text, NOTE2 text, NOTE3 text,"
          " USER_ID varchar(25), USER_KEY varchar(25), EVENT int, EVENT_TABLE varchar(50), EVENT_STAMP datetime,"
          " EVENT_DATE datetime, EVENT_TIME datetime, UNIQUEKEY varchar(22) PRIMARY KEY)"));
    });
    // Routes shown messages into the shown list so tests can compare them.
    TransLogErrorHandler = [this](const QString &t) { shown << t; };
  }

  // Draws 10000 keys and expects all distinct, each 22 symbols from kAlphabet's 64, with a first
  // symbol of 0 to 3. That gives 2 + 21 × 6 = 128 bits, one GUID's worth.
  void keysHaveTheirForm() {
    QSet<QString> keys;
    for (int i = 0; i < 10000; ++i) {
      const QString k = GenerateUniqueKey();
      QCOMPARE(k.size(), 22);
      QVERIFY(QStringLiteral("0123").contains(k[0]));
      for (QChar c : k) QVERIFY(kAlphabet.contains(c));
      keys.insert(k);
    }
    QCOMPARE(keys.size(), 10000);
    QCOMPARE(uniqueKeyFromGuidText(QStringLiteral("{00000000-0000-0000-0000-000000000000}")), QString(22, u'0'));
    // An all-ones GUID fills every bit: the 2-bit first symbol tops out at '3' and each later
    // 6-bit symbol at index 63, the last alphabet symbol '|'.
    QCOMPARE(uniqueKeyFromGuidText(QStringLiteral("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}")), u'3' + QString(21, u'|'));
  }

  // The query is never opened here: the write must succeed on a closed data set, leave it closed
  // and add exactly one row.
  void writesThroughAClosedDataSet() {
    TNvMSQuery log;
    log.setConnection(conn.get());
    log.setSql(kLogSql);
    const int before = logRows();
    QVERIFY(WriteTransLog(&log, event(etFinish)));
    QVERIFY(!log.active());
    QCOMPARE(log.sql(), kLogSql);
    QCOMPARE(logRows(), before + 1);
    const auto rs = hv::test::ownSql([&] {
      return conn->select(QStringLiteral(
          "SELECT EVENT, EVENT_DATE, EVENT_TIME, EVENT_STAMP, KEY1, KEY2, KEY3, NOTE1, NOTE2, USER_ID, USER_KEY, EVENT_TABLE, "
          "length(UNIQUEKEY) FROM JAILTRANSLOG ORDER BY rowid DESC LIMIT 1"));
    });
    const auto &r = rs.rows.front();
    QCOMPARE(r[0].toInt(), 13);
    // EVENT_DATE, EVENT_TIME and EVENT_STAMP all hold the same value.
    QCOMPARE(r[1], r[2]);
    QCOMPARE(r[1], r[3]);
    QCOMPARE(r[4].toString(), QStringLiteral("B100"));
    QCOMPARE(r[8].toString(), QStringLiteral("Mark Completed Move Record"));
    // Column 12 is length(UNIQUEKEY), so the stored key keeps its 22 symbols.
    QCOMPARE(r[12].toInt(), 22);
  }

  // Each row pairs an event kind with the integer expected in the EVENT column.
  void ordinals_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("stored");
    QTest::newRow("etAdd") << int(etAdd) << 0;
    QTest::newRow("etFinish") << int(etFinish) << 13;
    QTest::newRow("etUnfinish") << int(etUnfinish) << 14;
    QTest::newRow("etPrint") << int(etPrint) << 17;
    QTest::newRow("etView") << int(etView) << 19;
    QTest::newRow("etLogIn") << int(etLogIn) << 24;
    QTest::newRow("etLogOut") << int(etLogOut) << 25;
    QTest::newRow("etUnarchive") << int(etUnarchive) << 37;
  }
  void ordinals() {
    QFETCH(int, kind);
    QFETCH(int, stored);
    TNvMSQuery log;
    log.setConnection(conn.get());
    log.setSql(kLogSql);
    // Opened first, the data set stays active after the write, and its current record exposes the
    // stored EVENT.
    log.open();
    QVERIFY(WriteTransLog(&log, event(TnvTransEventType(kind))));
    QVERIFY(log.active());
    QCOMPARE(log.fieldByName(QStringLiteral("EVENT")).asInteger(), stored);
  }

  // An audit row written on the log module's connection while another
  // module's transaction is open commits on its own: it is found after
  // that transaction rolls back. A row written in the log connection's own
  // transaction goes with that transaction.
  void auditRowOutlivesAnotherModulesRollback() {
    // Clears the table so the later counts of 1 are exact.
    conn->execute(QStringLiteral("DELETE FROM JAILTRANSLOG"));
    Connection other;
    other.setConnectionString(conn->connectionString());
    hv::test::ownSql([&] { other.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS WORK (A int)")); });
    TNvMSQuery log;
    log.setConnection(conn.get());
    log.setSql(kLogSql);
    // The row is written on conn while other's transaction is open. Rolling back other removes the
    // WORK insert but not the log row.
    other.startTransaction();
    other.execute(QStringLiteral("INSERT INTO WORK VALUES (1)"));
    QVERIFY(WriteTransLog(&log, event(etView)));
    other.rollback();
    QCOMPARE(logRows(), 1);
    QCOMPARE(conn->select(QStringLiteral("SELECT count(*) FROM WORK")).rows.front().value(0).toInt(), 0);
    QCOMPARE(conn->select(QStringLiteral("SELECT EVENT FROM JAILTRANSLOG")).rows.front().value(0).toInt(), int(etView));

    // Written inside conn's own transaction, the row goes away with that rollback, so the count
    // stays at 1.
    conn->startTransaction();
    QVERIFY(WriteTransLog(&log, event(etFinish)));
    conn->rollback();
    QCOMPARE(logRows(), 1);
  }

  void failuresAreShownOrReturned() {
    shown.clear();
    DataSet broken;
    broken.setConnection(conn.get());
    broken.setSqlText(QStringLiteral("SELECT * FROM NOSUCHTABLE"));
    // On a failing data set the plain form returns false and shows only the generic message.
    QVERIFY(!WriteTransLog(&broken, event(etView)));
    QCOMPARE(shown, QStringList{QStringLiteral("Error updating transaction log, please contact your system administrator.")});

    shown.clear();
    StoredProc proc;
    proc.setConnection(conn.get());
    // A StoredProc is not a type it writes through: two messages are shown, the type error before
    // the generic one.
    QVERIFY(!WriteTransLog(&proc, event(etView)));
    QCOMPARE(shown, (QStringList{QStringLiteral("Fatal error.  WriteTransLog() called with an unexpected data set type."),
                                 QStringLiteral("Error updating transaction log, please contact your system administrator.")}));

    shown.clear();
    QString error;
    // This form reports failure through error, holding the cause with the table name, and shows
    // nothing.
    QVERIFY(!WriteTransLogToOpenDataSet(&broken, event(etView), &error));
    QVERIFY(error.contains(QStringLiteral("NOSUCHTABLE")));
    QVERIFY(shown.isEmpty());

    // Not opened beforehand, yet after a successful write this data set is active.
    DataSet open;
    open.setConnection(conn.get());
    open.setSql(kLogSql);
    QVERIFY(WriteTransLogToOpenDataSet(&open, event(etView), &error));
    QVERIFY(open.active());
  }

  // The raising form shows nothing and gives the audit-log message with its
  // cause; a busy database stays a busy-database error.
  void failuresRaisedWithTheirCause() {
    shown.clear();
    DataSet broken;
    broken.setConnection(conn.get());
    broken.setSqlText(QStringLiteral("SELECT * FROM NOSUCHTABLE"));
    try {
      WriteTransLogOrRaise(&broken, event(etView));
      QFAIL("no error");
    } catch (const DbBusyError &) {
      QFAIL("not a busy database");
    } catch (const DbError &e) {
      // The raised message starts with the audit-log text and also names the cause.
      QVERIFY2(e.message().startsWith(QStringLiteral("Error updating transaction log, please contact your system administrator.")),
               qPrintable(e.message()));
      QVERIFY2(e.message().contains(QStringLiteral("NOSUCHTABLE")), qPrintable(e.message()));
    }
    DataSet busy;
    busy.setConnection(conn.get());
    busy.setSql(kLogSql);
    busy.open();
    // The beforePost hook throws a busy error during posting. It must come out still typed as
    // DbBusyError, and its message must end with the original text.
    busy.beforePost = [](DataSet &) { throw DbBusyError(QStringLiteral("the database is busy")); };
    try {
      WriteTransLogOrRaise(&busy, event(etView));
      QFAIL("no error");
    } catch (const DbBusyError &e) {
      QVERIFY(e.message().endsWith(QStringLiteral("the database is busy")));
    }
    // On success the raising form adds one row, and nothing has been shown across this test.
    const int before = logRows();
    DataSet log;
    log.setConnection(conn.get());
    log.setSql(kLogSql);
    WriteTransLogOrRaise(&log, event(etView));
    QCOMPARE(logRows(), before + 1);
    QVERIFY(shown.isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestTransLog)
#include "test_translog.moc"
