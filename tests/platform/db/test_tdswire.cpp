// The SQL Server backend on the TDS wire: the real FreeTDS ODBC driver,
// through Qt's ODBC plugin and hv::db::Connection with the connection
// string the program builds, against the TDS test server
// (tests/support/tds) over an empty suite. What goes on the wire for
// transactions and session settings, and the types the columns are read
// with.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/rowchangederror.h"
#include "platform/db/sqlcapture.h"
#include "platform/db/table.h"
#include "support/sessioncheckpause.h"
#include "support/suite_fixture.h"
#include "tds/tdstestserver.h"

using namespace hv::db;
using hv::test::TdsTestServer;
using hv::test::TempSuite;

namespace {

// A table of every column type the suite declares.
const char *const kTable =
    "CREATE TABLE KRWIRE (KEYCOL varchar(22) NOT NULL PRIMARY KEY, FLAG bit, LVL tinyint, SMALL smallint, N int, "
    "BIG bigint, AMOUNT money, PETTY smallmoney, RATE decimal(9,2), RATIO numeric(5,3), WEIGHT float, "
    "STAMP datetime, SHORTSTAMP smalldatetime, CODE char(3), NAME varchar(30), WIDE nvarchar(40), WIDECODE nchar(2), "
    "NOTES text, WIDENOTES ntext, RAW binary(4), VARRAW varbinary(16), PICTURE image, "
    "ROWID uniqueidentifier)";

}  // namespace

class TestTdsWire : public QObject {
  Q_OBJECT
  std::unique_ptr<TempSuite> suite_;
  std::unique_ptr<TdsTestServer> server_;
  std::unique_ptr<Connection> conn_;

  QString dataFolder() const { return QFileInfo(suite_->databaseFile(QStringLiteral("JAIL"))).absolutePath(); }

  // The suite's rows as stored (read directly from the embedded suite).
  ResultSet stored(const QString &sql) {
    SqlCapturePause pause;
    Connection local;
    local.setConnectionString(suite_->jailConnectionString());
    return local.select(sql);
  }
  int storedCount(const QString &where) {
    return stored(QStringLiteral("SELECT COUNT(*) FROM KRWIRE WHERE ") + where).rows.front().value(0).toInt();
  }
  QStringList requests() const { return server_->requests(); }
  QString serverLog() const { return server_->log().join(u'\n'); }

  // The configuration database's counter of booking numbers at 42, and
  // `sp` the number service's call for it on `cfg`, through the server.
  void numberServiceAt42(Connection &cfg, StoredProc &sp) {
    {
      SqlCapturePause pause;
      Connection local;
      local.setConnectionString(suite_->cfgConnectionString());
      local.execute(QStringLiteral("DELETE FROM CfgNextNumber"));
      local.execute(QStringLiteral("INSERT INTO CfgNextNumber (TYPE, AGENCY, NUMBERFORMAT, NEXTNUMBER, UNIQUEKEY) "
                                   "VALUES ('KRN', 'HCSO', 'KRN[NNNNNN]', 42, 'K1')"));
    }
    cfg.setConnectionString(server_->connectionString(QStringLiteral("CFG")));
    sp.setConnection(&cfg);
    sp.setStoredProcName(QStringLiteral("nvsp_GetNextNumber;1"));
    sp.param(QStringLiteral("@NumberType")).value = QStringLiteral("KRN");
    sp.param(QStringLiteral("@Agency")).value = QStringLiteral("HCSO");
    sp.param(QStringLiteral("@ServerKey")).value = QStringLiteral("SRV1");
    sp.outputParam(QStringLiteral("@NextNumber"), QMetaType::QString, 255);
  }

 private slots:
  void init() {
    suite_ = std::make_unique<TempSuite>(TempSuite::Empty);
    {
      SqlCapturePause pause;
      Connection local;
      local.setConnectionString(suite_->jailConnectionString());
      local.execute(QString::fromLatin1(kTable));
      local.execute(QStringLiteral("INSERT INTO KRWIRE (KEYCOL, FLAG, LVL, N, NAME) VALUES ('A', 1, 3, 7, 'first')"));
    }
    server_ = std::make_unique<TdsTestServer>(dataFolder());
    HV_NEED_TDS_SERVER(*server_);
    conn_ = std::make_unique<Connection>();
    conn_->setConnectionString(server_->connectionString(QStringLiteral("JAIL")));
    conn_->setLockTimeout(3000);
    conn_->open();
  }
  void cleanup() {
    conn_.reset();
    server_.reset();
    suite_.reset();
  }

  // The session's settings are language batches: SQL Server undoes a SET
  // made inside an RPC (a prepared statement) when the RPC returns.
  void sessionSettingsStay() {
    QVERIFY2(requests().contains(QStringLiteral("BATCH SET LOCK_TIMEOUT 3000")), qPrintable(serverLog()));
    QCOMPARE(conn_->select(QStringLiteral("SELECT @@LOCK_TIMEOUT")).rows.front().value(0).toInt(), 3000);
  }

  // A transaction through the driver's own calls: begun, committed and
  // rolled back as the transaction manager's requests, never a BEGIN or
  // COMMIT inside an RPC (error 266); the server and the connection agree
  // on whether one is open.
  void transactions_data() {
    QTest::addColumn<bool>("commit");
    QTest::addColumn<bool>("nested");
    QTest::addColumn<int>("storedRows");
    QTest::newRow("committed") << true << false << 1;
    QTest::newRow("rolled back") << false << false << 0;
    QTest::newRow("nested, committed") << true << true << 1;
    QTest::newRow("nested, rolled back") << false << true << 0;
  }
  void transactions() {
    QFETCH(bool, commit);
    QFETCH(bool, nested);
    QFETCH(int, storedRows);
    server_->clearLog();
    conn_->startTransaction();
    QVERIFY(conn_->inTransaction());
    if (nested) conn_->startTransaction();
    QCOMPARE(conn_->select(QStringLiteral("SELECT @@TRANCOUNT")).rows.front().value(0).toInt(), 1);
    conn_->execute(QStringLiteral("INSERT INTO KRWIRE (KEYCOL, FLAG, N) VALUES (:Key, :Flag, :N)"),
                   {{QStringLiteral("Key"), QStringLiteral("B")}, {QStringLiteral("Flag"), true}, {QStringLiteral("N"), 2}});
    if (nested) {
      conn_->commit();
      QVERIFY(conn_->inTransaction());
    }
    commit ? conn_->commit() : conn_->rollback();
    QVERIFY(!conn_->inTransaction());
    QCOMPARE(conn_->select(QStringLiteral("SELECT @@TRANCOUNT")).rows.front().value(0).toInt(), 0);
    QCOMPARE(storedCount(QStringLiteral("KEYCOL = 'B'")), storedRows);
    const QString log = serverLog();
    QVERIFY2(!log.contains(QLatin1String("ERROR")), qPrintable(log));
    QVERIFY2(requests().contains(QStringLiteral("TM BEGIN (isolation 0)")), qPrintable(log));
    QVERIFY2(!log.contains(QLatin1String("TRANSACTION")), qPrintable(log));
  }

  // A BEGIN or COMMIT the server refuses: the server's message, no
  // transaction left open on either side, nothing of the transaction
  // stored; the next write commits on its own as it says.
  void refusedTransactionRequests_data() {
    QTest::addColumn<QString>("request");
    QTest::newRow("begin") << "BEGIN";
    QTest::newRow("commit") << "COMMIT";
  }
  void refusedTransactionRequests() {
    QFETCH(QString, request);
    const QString message = QStringLiteral("The transaction log for database 'JAIL' is full due to 'LOG_BACKUP'.");
    server_->failNext(request, 9002, message);
    bool refused = false;
    try {
      conn_->startTransaction();
      conn_->execute(QStringLiteral("INSERT INTO KRWIRE (KEYCOL, N) VALUES (:Key, 1)"), {{QStringLiteral("Key"), QStringLiteral("C")}});
      conn_->commit();
    } catch (const DbError &e) {
      refused = true;
      QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    QVERIFY(refused);
    QVERIFY(!conn_->inTransaction());
    QCOMPARE(conn_->select(QStringLiteral("SELECT @@TRANCOUNT")).rows.front().value(0).toInt(), 0);
    QCOMPARE(storedCount(QStringLiteral("KEYCOL = 'C'")), 0);
    conn_->execute(QStringLiteral("INSERT INTO KRWIRE (KEYCOL, N) VALUES (:Key, 2)"), {{QStringLiteral("Key"), QStringLiteral("D")}});
    QCOMPARE(storedCount(QStringLiteral("KEYCOL = 'D'")), 1);
  }

  // The server ends the transaction with a failing statement (XACT_ABORT):
  // the connection knows it is over, its commit refuses instead of
  // reporting as stored what the server rolled back, the rollback in the
  // caller's catch sends nothing, and nothing of it is stored.
  void transactionTheServerEnded() {
    {
      SqlCapturePause pause;  // the test's own setting, not the program's
      conn_->execute(QStringLiteral("SET XACT_ABORT ON"));
    }
    conn_->startTransaction();
    conn_->execute(QStringLiteral("INSERT INTO KRWIRE (KEYCOL, N) VALUES (:Key, 1)"), {{QStringLiteral("Key"), QStringLiteral("E")}});
    try {
      conn_->execute(QStringLiteral("INSERT INTO KRWIRE (KEYCOL, N) VALUES (:Key, 2)"), {{QStringLiteral("Key"), QStringLiteral("A")}});
      QFAIL("no error");
    } catch (const DbError &e) {
      QCOMPARE(e.nativeCode(), 2627);
    }
    QVERIFY(!conn_->inTransaction());
    QVERIFY_THROWS_EXCEPTION(DbError, conn_->commit());
    conn_->rollback();
    QCOMPARE(conn_->select(QStringLiteral("SELECT @@TRANCOUNT")).rows.front().value(0).toInt(), 0);
    QCOMPARE(storedCount(QStringLiteral("KEYCOL = 'E'")), 0);
  }

  // Each column's type as the driver describes it, not as the value
  // Qt reads it with.
  void columnTypes_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("declType");
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<int>("size");
    const auto row = [](const char *column, const char *decl, FieldType type, int size) {
      QTest::newRow(column) << QString::fromLatin1(column) << QString::fromLatin1(decl) << int(type) << size;
    };
    row("KEYCOL", "varchar(22)", FieldType::String, 22);
    row("FLAG", "bit", FieldType::Boolean, 0);
    row("LVL", "tinyint", FieldType::Integer, 0);
    row("SMALL", "smallint", FieldType::Integer, 0);
    row("N", "int", FieldType::Integer, 0);
    row("BIG", "bigint", FieldType::LargeInt, 0);
    row("AMOUNT", "decimal(19,4)", FieldType::Float, 19);
    row("PETTY", "decimal(10,4)", FieldType::Float, 10);
    // FreeTDS reports decimal as numeric (the same type), money and
    // smallmoney as decimal(19,4) and decimal(10,4).
    row("RATE", "numeric(9,2)", FieldType::Float, 9);
    row("RATIO", "numeric(5,3)", FieldType::Float, 5);
    row("WEIGHT", "float", FieldType::Float, 0);
    row("STAMP", "datetime", FieldType::DateTime, 0);
    row("SHORTSTAMP", "smalldatetime", FieldType::DateTime, 0);
    row("CODE", "char(3)", FieldType::String, 3);
    row("NAME", "varchar(30)", FieldType::String, 30);
    row("WIDE", "nvarchar(40)", FieldType::String, 40);
    row("WIDECODE", "nchar(2)", FieldType::String, 2);
    row("NOTES", "text", FieldType::Memo, 0);
    row("WIDENOTES", "ntext", FieldType::Memo, 0);
    row("RAW", "binary(4)", FieldType::Blob, 4);
    row("VARRAW", "varbinary(16)", FieldType::Blob, 16);
    row("PICTURE", "image", FieldType::Blob, 0);
    row("ROWID", "uniqueidentifier", FieldType::String, 0);
  }
  void columnTypes() {
    QFETCH(QString, column);
    QFETCH(QString, declType);
    QFETCH(int, fieldType);
    QFETCH(int, size);
    const ResultSet rs = conn_->select(QStringLiteral("SELECT * FROM KRWIRE"));
    int at = -1;
    for (int i = 0; i < rs.columns.size(); ++i)
      if (rs.columns[i].name == column) at = i;
    QVERIFY(at >= 0);
    QCOMPARE(rs.columns[at].declType, declType);
    DataSet ds;
    ds.setConnection(conn_.get());
    ds.setSqlText(QStringLiteral("SELECT * FROM KRWIRE"));
    ds.open();
    QCOMPARE(int(ds.fieldByName(column).dataType()), fieldType);
    QCOMPARE(ds.fieldByName(column).size(), size);
  }

  // Each column's value as stored comes back through the driver as the
  // value of its type.
  void columnValues() {
    {
      SqlCapturePause pause;
      Connection local;
      local.setConnectionString(suite_->jailConnectionString());
      local.execute(QStringLiteral(
          "INSERT INTO KRWIRE (KEYCOL, FLAG, LVL, SMALL, N, BIG, AMOUNT, PETTY, RATE, RATIO, WEIGHT, STAMP, SHORTSTAMP, CODE, "
          "NAME, WIDE, WIDECODE, NOTES, WIDENOTES, RAW, VARRAW, PICTURE, ROWID) VALUES ('V', 0, 255, -32768, -2147483647, "
          "9007199254740993, 1234.5678, -12.5, 1234567.89, 12.345, 0.25, '2026-03-01 09:30:15', '2026-03-01 09:31:00', 'AB', "
          "'Main Jail', 'Zoë ’s', 'X', 'long text', 'wide text', x'00ff1020', x'0102', x'89504e47', "
          "'{6F9619FF-8B86-D011-B42D-00C04FC964FF}')"));
    }
    const ResultSet rs = conn_->select(QStringLiteral("SELECT * FROM KRWIRE WHERE KEYCOL = 'V'"));
    QCOMPARE(rs.rows.size(), size_t(1));
    const QVariantList expected = {QStringLiteral("V"),
                                   false,
                                   255,
                                   -32768,
                                   -2147483647,
                                   qlonglong(9007199254740993LL),
                                   1234.5678,
                                   -12.5,
                                   1234567.89,
                                   12.345,
                                   0.25,
                                   QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15)),
                                   QDateTime(QDate(2026, 3, 1), QTime(9, 31)),
                                   QStringLiteral("AB "),
                                   QStringLiteral("Main Jail"),
                                   QStringLiteral("Zoë ’s"),
                                   QStringLiteral("X "),
                                   QStringLiteral("long text"),
                                   QStringLiteral("wide text"),
                                   QByteArray::fromHex("00ff1020"),
                                   QByteArray::fromHex("0102"),
                                   QByteArray::fromHex("89504e47"),
                                   // as the driver gives a uniqueidentifier: no braces
                                   QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")};
    QCOMPARE(rs.columns.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
      const QVariant got = rs.rows.front().value(i);
      const QVariant &want = expected[i];
      if (want.typeId() == QMetaType::Double)
        QVERIFY2(qAbs(got.toDouble() - want.toDouble()) < 1e-9, qPrintable(rs.columns[i].name + u' ' + got.toString()));
      else if (want.typeId() == QMetaType::QString)
        QCOMPARE(got.toString().toUpper(), want.toString().toUpper());
      else if (want.typeId() == QMetaType::QDateTime)
        QCOMPARE(got.toDateTime(), want.toDateTime());
      else if (want.typeId() == QMetaType::QByteArray)
        QCOMPARE(got.toByteArray(), want.toByteArray());
      else
        QVERIFY2(got == want, qPrintable(rs.columns[i].name + QStringLiteral(": ") + got.toString() + u' ' + got.typeName()));
    }
  }

  // A dataset's UPDATE holds the columns it changes to their values as
  // read, its DELETE the whole row as fetched, through the driver's values
  // of every column type (money, decimal, float, datetime and
  // smalldatetime within what the driver's passage may move, char padded,
  // nulls as IS NULL; long texts and binary columns left out): an untouched
  // row is written, one changed on the server meanwhile is refused as
  // changed, one deleted as deleted.
  void writesRestOnTheRowAsRead_data() {
    QTest::addColumn<QString>("write");      // update, delete, post then delete
    QTest::addColumn<QString>("elsewhere");  // SQL the other workstation runs after the read
    QTest::addColumn<QString>("outcome");    // saved, changed, gone
    QTest::addColumn<bool>("computed");      // the list shows a computed column beside the table's
    QTest::newRow("update") << "update" << "" << "saved" << false;
    QTest::newRow("delete") << "delete" << "" << "saved" << false;
    QTest::newRow("update, the amount changed elsewhere")
        << "update" << "UPDATE KRWIRE SET AMOUNT = 1234.5679 WHERE KEYCOL = 'V'" << "changed" << false;
    QTest::newRow("update, a long text changed elsewhere")
        << "update" << "UPDATE KRWIRE SET NOTES = 'other' WHERE KEYCOL = 'V'" << "saved" << false;
    QTest::newRow("update, deleted elsewhere") << "update" << "DELETE FROM KRWIRE WHERE KEYCOL = 'V'" << "gone" << false;
    QTest::newRow("delete, deleted elsewhere") << "delete" << "DELETE FROM KRWIRE WHERE KEYCOL = 'V'" << "gone" << false;
    QTest::newRow("delete, the time changed elsewhere")
        << "delete" << "UPDATE KRWIRE SET STAMP = '2026-03-01 09:30:16' WHERE KEYCOL = 'V'" << "changed" << false;
    QTest::newRow("delete, a null set elsewhere")
        << "delete" << "UPDATE KRWIRE SET LVL = NULL WHERE KEYCOL = 'V'" << "changed" << false;
    QTest::newRow("delete, a flag changed elsewhere")
        << "delete" << "UPDATE KRWIRE SET FLAG = 1 WHERE KEYCOL = 'V'" << "changed" << false;
    QTest::newRow("delete, a long text changed elsewhere")
        << "delete" << "UPDATE KRWIRE SET NOTES = 'other' WHERE KEYCOL = 'V'" << "changed" << false;
    QTest::newRow("delete, a wide long text changed elsewhere")
        << "delete" << "UPDATE KRWIRE SET WIDENOTES = N'other' WHERE KEYCOL = 'V'" << "changed" << false;
    QTest::newRow("delete from a list with a computed column") << "delete" << "" << "saved" << true;
    QTest::newRow("delete from a list with a computed column, the amount changed elsewhere")
        << "delete" << "UPDATE KRWIRE SET AMOUNT = 1234.5679 WHERE KEYCOL = 'V'" << "changed" << true;
    // After its own post the list holds the values it wrote in their
    // typed form, the others as the driver gave them.
    QTest::newRow("delete of a row the list posted") << "post then delete" << "" << "saved" << false;
    QTest::newRow("delete of a row the list posted, the name changed elsewhere")
        << "post then delete" << "UPDATE KRWIRE SET NAME = 'Other' WHERE KEYCOL = 'V'" << "changed" << false;
    // A row the list inserted is read back as stored: a column the insert
    // did not write, changed elsewhere, refuses the delete too.
    QTest::newRow("delete of a row the list inserted") << "insert then delete" << "" << "saved" << false;
    QTest::newRow("delete of a row the list inserted, a column it did not write changed elsewhere")
        << "insert then delete" << "UPDATE KRWIRE SET LVL = 7 WHERE KEYCOL = 'V'" << "changed" << false;
    QTest::newRow("delete of a row the list inserted, its name changed elsewhere")
        << "insert then delete" << "UPDATE KRWIRE SET NAME = 'Other' WHERE KEYCOL = 'V'" << "changed" << true;
  }
  void writesRestOnTheRowAsRead() {
    QFETCH(QString, write);
    QFETCH(QString, elsewhere);
    QFETCH(QString, outcome);
    QFETCH(bool, computed);
    const bool inserting = write == QLatin1String("insert then delete");
    if (!inserting) {
      SqlCapturePause pause;
      Connection local;
      local.setConnectionString(suite_->jailConnectionString());
      local.execute(QStringLiteral(
          "INSERT INTO KRWIRE (KEYCOL, FLAG, LVL, SMALL, N, BIG, AMOUNT, PETTY, RATE, RATIO, WEIGHT, STAMP, SHORTSTAMP, CODE, "
          "NAME, WIDE, WIDECODE, NOTES, WIDENOTES, RAW, VARRAW, PICTURE) VALUES ('V', 0, 255, -32768, -2147483647, "
          "9007199254740993, 1234.5678, -12.5, 1234567.89, 12.345, 0.1, '2026-03-01 09:30:15', '2026-03-01 09:31:00', 'AB', "
          "'Main Jail', 'Zoë ’s', 'X', 'long text', 'wide text', x'00ff1020', x'0102', x'89504e47')"));
    }
    DataSet ds;
    ds.setConnection(conn_.get());
    ds.setSqlText(computed ? QStringLiteral("SELECT *, CASE WHEN FLAG = 1 THEN 'Yes' ELSE 'No' END AS FLAGTEXT FROM KRWIRE "
                                            "WHERE KEYCOL = 'V'")
                           : QStringLiteral("SELECT * FROM KRWIRE WHERE KEYCOL = 'V'"));
    ds.open();
    if (inserting) {
      ds.append();
      ds.fieldByName(QStringLiteral("KEYCOL")).setAsString(QStringLiteral("V"));
      ds.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("Main Jail"));
      ds.fieldByName(QStringLiteral("AMOUNT")).setValue(1234.5678);
      ds.fieldByName(QStringLiteral("STAMP")).setValue(QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15)));
      ds.fieldByName(QStringLiteral("FLAG")).setAsBoolean(false);
      ds.post();
    } else if (write != QLatin1String("delete")) {
      ds.edit();
      // Columns of each kind change: each one's value as read holds the
      // UPDATE to the row.
      ds.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("Annex"));
      ds.fieldByName(QStringLiteral("AMOUNT")).setValue(99.5);
      ds.fieldByName(QStringLiteral("WEIGHT")).setValue(0.3);
      ds.fieldByName(QStringLiteral("RATE")).setValue(7.25);
      ds.fieldByName(QStringLiteral("STAMP")).setValue(QDateTime(QDate(2026, 4, 1), QTime(10, 0)));
      ds.fieldByName(QStringLiteral("SHORTSTAMP")).setValue(QDateTime(QDate(2026, 4, 1), QTime(10, 1)));
      ds.fieldByName(QStringLiteral("CODE")).setAsString(QStringLiteral("CD"));
      ds.fieldByName(QStringLiteral("FLAG")).setAsBoolean(true);
      ds.fieldByName(QStringLiteral("BIG")).setValue(qlonglong(5));
      ds.fieldByName(QStringLiteral("ROWID")).setAsString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
      if (write == QLatin1String("post then delete")) ds.post();
    }
    if (!elsewhere.isEmpty()) {
      SqlCapturePause pause;
      Connection local;
      local.setConnectionString(suite_->jailConnectionString());
      local.execute(elsewhere);
    }
    server_->clearLog();
    QString told;
    bool changedError = false;
    try {
      if (write == QLatin1String("update"))
        ds.post();
      else
        ds.deleteRecord();
    } catch (const RowChangedError &e) {
      told = e.message();
      changedError = true;
    } catch (const RowNotChangedError &e) {
      told = e.message();
    }
    const int left = storedCount(QStringLiteral("KEYCOL = 'V'"));
    if (outcome == QLatin1String("saved")) {
      QVERIFY2(told.isEmpty(), qPrintable(told + u'\n' + serverLog()));
      if (write == QLatin1String("update"))
        QCOMPARE(storedCount(QStringLiteral("KEYCOL = 'V' AND NAME = 'Annex' AND CODE = 'CD'")), 1);
      else
        QCOMPARE(left, 0);
    } else if (outcome == QLatin1String("changed")) {
      QVERIFY2(changedError, qPrintable(told));
      QCOMPARE(told, QStringLiteral("The record was changed by another user meanwhile. This change was not saved."));
      QCOMPARE(left, 1);
      if (write == QLatin1String("update"))
        QCOMPARE(storedCount(QStringLiteral("KEYCOL = 'V' AND NAME = 'Main Jail'")), 1);
    } else {
      QVERIFY(!changedError);
      QCOMPARE(told, QStringLiteral("The record was not found: another user has deleted it meanwhile. This change was "
                                    "not saved."));
    }
  }

  // A bit column reads as a Boolean: a stored 1 is true, and a changed
  // flag posts as a bit the server takes.
  void bitColumns() {
    DataSet ds;
    ds.setConnection(conn_.get());
    ds.setSqlText(QStringLiteral("SELECT KEYCOL, FLAG, LVL FROM KRWIRE WHERE KEYCOL = 'A'"));
    ds.open();
    QCOMPARE(ds.fieldByName(QStringLiteral("FLAG")).value(), QVariant(true));
    QVERIFY(ds.fieldByName(QStringLiteral("FLAG")).asBoolean());
    QCOMPARE(ds.fieldByName(QStringLiteral("LVL")).value().toInt(), 3);
    server_->clearLog();
    ds.edit();
    ds.fieldByName(QStringLiteral("FLAG")).setAsBoolean(false);
    ds.post();
    QCOMPARE(stored(QStringLiteral("SELECT FLAG FROM KRWIRE WHERE KEYCOL = 'A'")).rows.front().value(0).toInt(), 0);
    QVERIFY2(serverLog().contains(QLatin1String(" bit = false")), qPrintable(serverLog()));
  }

  // SQL Server's refusals reach the caller with their numbers; a lock
  // time-out is a DbBusyError; nothing of the statement is stored.
  void serverErrors_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("code");
    QTest::newRow("duplicate key") << "INSERT INTO KRWIRE (KEYCOL, N) VALUES (:V, 1)" << QVariant("A") << 2627;
    QTest::newRow("string truncation") << "UPDATE KRWIRE SET NAME = :V WHERE KEYCOL = 'A'" << QVariant(QString(31, u'x')) << 8152;
    QTest::newRow("arithmetic overflow") << "UPDATE KRWIRE SET LVL = :V WHERE KEYCOL = 'A'" << QVariant(300) << 8115;
    QTest::newRow("bit other than 0 or 1") << "UPDATE KRWIRE SET FLAG = :V WHERE KEYCOL = 'A'" << QVariant("True!") << 245;
    QTest::newRow("datetime before 1753") << "UPDATE KRWIRE SET STAMP = :V WHERE KEYCOL = 'A'"
                                          << QVariant(QDateTime(QDate(1700, 1, 1), QTime(0, 0))) << 242;
    QTest::newRow("smalldatetime before 1900") << "UPDATE KRWIRE SET SHORTSTAMP = :V WHERE KEYCOL = 'A'"
                                               << QVariant(QDateTime(QDate(1899, 12, 30), QTime(9, 15))) << 242;
    QTest::newRow("missing table") << "UPDATE KRNOSUCH SET N = :V" << QVariant(1) << 208;
    // The record locks' clean-up tells a table dropped already by this number.
    QTest::newRow("drop of a missing table") << "DROP TABLE KRNOSUCH" << QVariant() << 3701;
  }
  void serverErrors() {
    QFETCH(QString, sql);
    QFETCH(QVariant, value);
    QFETCH(int, code);
    const ResultSet before = stored(QStringLiteral("SELECT * FROM KRWIRE ORDER BY KEYCOL"));
    try {
      conn_->execute(sql, {{QStringLiteral("V"), value}});
      QFAIL("no error");
    } catch (const DbError &e) {
      QCOMPARE(e.nativeCode(), code);
    }
    QCOMPARE(stored(QStringLiteral("SELECT * FROM KRWIRE ORDER BY KEYCOL")).rows, before.rows);
    // The session answers its own statements after the refusal.
    QCOMPARE(conn_->select(QStringLiteral("SELECT NAME FROM KRWIRE WHERE KEYCOL = 'A'")).rows.front().value(0).toString(),
             QStringLiteral("first"));
  }

  // Texts the embedded translation runs but SQL Server refuses, from the
  // columns' declared types, each beside a form SQL Server takes: the
  // refusal comes with SQL Server's number, nothing is stored, and the
  // accepted form runs. Two rows: 'A' (N 7, NAME 'first', FLAG 1) and
  // 'B' (N 8, NAME 'second', FLAG 1).
  void serverRules_data() {
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QVariant>("refusedValue");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<QVariant>("acceptedValue");
    const QVariant none;
    QTest::newRow("text compared") << "SELECT KEYCOL FROM KRWIRE WHERE NOTES = 'x'" << none << 402
                                   << "SELECT KEYCOL FROM KRWIRE WHERE NOTES LIKE 'x'" << none;
    QTest::newRow("text compared with a parameter") << "SELECT KEYCOL FROM KRWIRE W WHERE W.NOTES <> :V" << QVariant("x") << 402
                                                    << "SELECT KEYCOL FROM KRWIRE W WHERE CONVERT(varchar(8000), W.NOTES) <> :V"
                                                    << QVariant("x");
    QTest::newRow("text in a list") << "SELECT KEYCOL FROM KRWIRE WHERE NOTES IN ('x', 'y')" << none << 402
                                    << "SELECT KEYCOL FROM KRWIRE WHERE NOTES LIKE 'x' OR NOTES LIKE 'y'" << none;
    QTest::newRow("ntext sorted") << "SELECT KEYCOL FROM KRWIRE ORDER BY WIDENOTES" << none << 306
                                  << "SELECT KEYCOL FROM KRWIRE ORDER BY CONVERT(nvarchar(4000), WIDENOTES)" << none;
    QTest::newRow("text grouped") << "SELECT COUNT(*) FROM KRWIRE GROUP BY NOTES" << none << 306
                                  << "SELECT COUNT(*) FROM KRWIRE GROUP BY CONVERT(varchar(8000), NOTES)" << none;
    QTest::newRow("image selected DISTINCT") << "SELECT DISTINCT KEYCOL, PICTURE FROM KRWIRE" << none << 421
                                             << "SELECT DISTINCT KEYCOL FROM KRWIRE" << none;
    QTest::newRow("DISTINCT over every column") << "SELECT DISTINCT * FROM KRWIRE" << none << 421
                                                << "SELECT * FROM KRWIRE" << none;
    QTest::newRow("text in a UNION") << "SELECT NOTES FROM KRWIRE UNION SELECT NOTES FROM KRWIRE" << none << 421
                                     << "SELECT NOTES FROM KRWIRE UNION ALL SELECT NOTES FROM KRWIRE" << none;
    QTest::newRow("column neither grouped nor aggregated") << "SELECT NAME, COUNT(*) FROM KRWIRE GROUP BY KEYCOL" << none << 8120
                                                           << "SELECT NAME, COUNT(*) FROM KRWIRE GROUP BY NAME" << none;
    QTest::newRow("column beside an aggregate") << "SELECT K.NAME, MAX(K.N) FROM KRWIRE K" << none << 8120
                                                << "SELECT MAX(K.NAME), MAX(K.N) FROM KRWIRE K" << none;
    QTest::newRow("ORDER BY in a derived table") << "SELECT Q.KEYCOL FROM (SELECT KEYCOL FROM KRWIRE ORDER BY N) Q" << none << 1033
                                                 << "SELECT Q.KEYCOL FROM (SELECT TOP 10 KEYCOL FROM KRWIRE ORDER BY N) Q" << none;
    QTest::newRow("ORDER BY in a subquery")
        << "SELECT KEYCOL FROM KRWIRE WHERE KEYCOL IN (SELECT KEYCOL FROM KRWIRE ORDER BY N)" << none << 1033
        << "SELECT KEYCOL FROM KRWIRE WHERE KEYCOL IN (SELECT KEYCOL FROM KRWIRE)" << none;
    QTest::newRow("string column compared with a number") << "SELECT KEYCOL FROM KRWIRE WHERE NAME = 5" << none << 245
                                                          << "SELECT KEYCOL FROM KRWIRE WHERE NAME = '5'" << none;
    QTest::newRow("string column compared with an integer parameter") << "SELECT KEYCOL FROM KRWIRE WHERE NAME = :V" << QVariant(5)
                                                                      << 245 << "SELECT KEYCOL FROM KRWIRE WHERE NAME = :V"
                                                                      << QVariant("5");
    QTest::newRow("integer column compared with a text") << "SELECT KEYCOL FROM KRWIRE WHERE N = 'first'" << none << 245
                                                         << "SELECT KEYCOL FROM KRWIRE WHERE N = '7'" << none;
    QTest::newRow("integer column compared with a text parameter") << "SELECT KEYCOL FROM KRWIRE WHERE N = :V" << QVariant("A")
                                                                   << 245 << "SELECT KEYCOL FROM KRWIRE WHERE N = :V" << QVariant(7);
    QTest::newRow("several rows where one is expected")
        << "SELECT KEYCOL FROM KRWIRE WHERE N = (SELECT N FROM KRWIRE)" << none << 512
        << "SELECT KEYCOL FROM KRWIRE WHERE N = (SELECT MAX(N) FROM KRWIRE)" << none;
    QTest::newRow("several rows for a select list's value")
        << "SELECT K.KEYCOL, (SELECT O.NAME FROM KRWIRE O WHERE O.FLAG = K.FLAG) FROM KRWIRE K" << none << 512
        << "SELECT K.KEYCOL, (SELECT O.NAME FROM KRWIRE O WHERE O.KEYCOL = K.KEYCOL) FROM KRWIRE K" << none;
    QTest::newRow("several rows for a value written")
        << "UPDATE KRWIRE SET N = (SELECT N FROM KRWIRE) WHERE KEYCOL = 'A'" << none << 512
        << "UPDATE KRWIRE SET N = (SELECT N FROM KRWIRE WHERE KEYCOL = 'B') WHERE KEYCOL = 'A'" << none;
    QTest::newRow("literal longer than its column, added")
        << "INSERT INTO KRWIRE (KEYCOL, CODE, NAME) VALUES ('C', 'ABCD', 'x')" << none << 8152
        << "INSERT INTO KRWIRE (KEYCOL, CODE, NAME) VALUES ('C', 'ABC', 'x')" << none;
    QTest::newRow("literal longer than its column, changed")
        << "UPDATE KRWIRE SET N = 1, CODE = 'ABCD' WHERE KEYCOL = 'A'" << none << 8152
        << "UPDATE KRWIRE SET N = 1, CODE = 'ABC' WHERE KEYCOL = 'A'" << none;
    QTest::newRow("value longer than its column, copied")
        << "INSERT INTO KRWIRE (KEYCOL, CODE) SELECT 'C', W.NAME FROM KRWIRE W WHERE W.KEYCOL = :V" << QVariant("A") << 8152
        << "INSERT INTO KRWIRE (KEYCOL, CODE) SELECT 'C', SUBSTRING(W.NAME, 1, 3) FROM KRWIRE W WHERE W.KEYCOL = :V"
        << QVariant("A");
    QTest::newRow("datetime literal before 1753, written") << "UPDATE KRWIRE SET STAMP = '17000101' WHERE KEYCOL = 'A'" << none
                                                           << 242 << "UPDATE KRWIRE SET STAMP = '18991230' WHERE KEYCOL = 'A'" << none;
    QTest::newRow("datetime literal before 1753, compared") << "SELECT KEYCOL FROM KRWIRE WHERE STAMP > '1700-01-01'" << none << 242
                                                            << "SELECT KEYCOL FROM KRWIRE WHERE STAMP > '1753-01-01'" << none;
    QTest::newRow("datetime literal before 1753, converted") << "SELECT CONVERT(datetime, '16991231')" << none << 242
                                                             << "SELECT CONVERT(datetime, '17530101')" << none;
    QTest::newRow("ISNULL's text replacement of a number") << "SELECT ISNULL(LVL, 'none') FROM KRWIRE" << none << 245
                                                           << "SELECT ISNULL(LVL, 0) FROM KRWIRE" << none;
    QTest::newRow("ORDER BY item not in a DISTINCT list") << "SELECT DISTINCT NAME FROM KRWIRE ORDER BY N" << none << 145
                                                          << "SELECT DISTINCT NAME, N FROM KRWIRE ORDER BY N" << none;
    QTest::newRow("HAVING on a column neither grouped nor aggregated")
        << "SELECT NAME, COUNT(*) FROM KRWIRE GROUP BY NAME HAVING N > 1" << none << 8121
        << "SELECT NAME, COUNT(*) FROM KRWIRE GROUP BY NAME HAVING MAX(N) > 1" << none;
    QTest::newRow("ORDER BY a column neither grouped nor aggregated")
        << "SELECT NAME, COUNT(*) FROM KRWIRE GROUP BY NAME ORDER BY N" << none << 8127
        << "SELECT NAME, COUNT(*) AS Times FROM KRWIRE GROUP BY NAME ORDER BY Times, NAME" << none;
    QTest::newRow("text that is no date compared with a datetime") << "SELECT KEYCOL FROM KRWIRE WHERE STAMP > 'yesterday'" << none
                                                                   << 241 << "SELECT KEYCOL FROM KRWIRE WHERE STAMP > '20260101 00:00:00'"
                                                                   << none;
    QTest::newRow("a day that does not exist") << "SELECT KEYCOL FROM KRWIRE WHERE STAMP < '20270231 00:00:00'" << none << 242
                                               << "SELECT KEYCOL FROM KRWIRE WHERE STAMP < '20270228 00:00:00'" << none;
    QTest::newRow("text parameter into an integer column") << "UPDATE KRWIRE SET N = :V WHERE KEYCOL = 'A'" << QVariant("x") << 245
                                                           << "UPDATE KRWIRE SET N = :V WHERE KEYCOL = 'A'" << QVariant(8);
    QTest::newRow("a column alone as a condition") << "SELECT KEYCOL FROM KRWIRE WHERE FLAG AND N = 7" << none << 4145
                                                   << "SELECT KEYCOL FROM KRWIRE WHERE FLAG = 1 AND N = 7" << none;
    QTest::newRow("a function given too few arguments") << "SELECT SUBSTRING(NAME, 1) FROM KRWIRE" << none << 174
                                                         << "SELECT SUBSTRING(NAME, 1, 3) FROM KRWIRE" << none;
    QTest::newRow("SQLite's IFNULL") << "SELECT IFNULL(NAME, 'x') FROM KRWIRE" << none << 195
                                     << "SELECT ISNULL(NAME, 'x') FROM KRWIRE" << none;
    QTest::newRow("SQLite's LIMIT") << "SELECT KEYCOL FROM KRWIRE ORDER BY KEYCOL LIMIT 1" << none << 102
                                    << "SELECT TOP 1 KEYCOL FROM KRWIRE ORDER BY KEYCOL" << none;
    QTest::newRow("SQLite's ||") << "SELECT NAME || 'x' FROM KRWIRE" << none << 102 << "SELECT CONCAT(NAME, 'x') FROM KRWIRE" << none;
    QTest::newRow("an alias in WHERE") << "SELECT N * 2 AS Twice FROM KRWIRE WHERE Twice > 1" << none << 207
                                       << "SELECT N * 2 AS Twice FROM KRWIRE WHERE N * 2 > 1" << none;
    QTest::newRow("SQLite's rowid") << "SELECT _rowid_ FROM KRWIRE" << none << 207 << "SELECT KEYCOL FROM KRWIRE" << none;
    QTest::newRow("SQLite's catalogue") << "SELECT name FROM sqlite_master" << none << 208 << "SELECT OBJECT_ID('KRWIRE')" << none;
    QTest::newRow("a division by zero") << "SELECT N / 0 FROM KRWIRE" << none << 8134 << "SELECT N / 2 FROM KRWIRE" << none;
  }

  // What SQL Server computes otherwise than the embedded suite: texts
  // compared without regard to case and trailing blanks, the program's
  // date-time literals compared as dates, AVG of an integer an integer,
  // DATEPART and DATENAME as SQL Server gives them (us_english: weeks from
  // Sunday). Rows 'A' (N 7, NAME 'first', STAMP 2 January 2027 08:15) and
  // 'B' (N 8, NAME 'Second ').
  void computedAsTheServerComputes_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("case of a literal") << "SELECT COUNT(*) FROM KRWIRE WHERE NAME = 'FIRST'" << QVariant(1);
    QTest::newRow("trailing blanks") << "SELECT COUNT(*) FROM KRWIRE WHERE NAME = 'second'" << QVariant(1);
    QTest::newRow("a literal on the left") << "SELECT COUNT(*) FROM KRWIRE WHERE 'First  ' = NAME" << QVariant(1);
    QTest::newRow("IN of literals") << "SELECT COUNT(*) FROM KRWIRE WHERE NAME IN ('FIRST', 'SECOND')" << QVariant(2);
    QTest::newRow("NOT IN of literals") << "SELECT COUNT(*) FROM KRWIRE WHERE NAME NOT IN ('FIRST')" << QVariant(1);
    QTest::newRow("ordered as texts") << "SELECT COUNT(*) FROM KRWIRE WHERE NAME < 'S'" << QVariant(1);
    QTest::newRow("a date range") << "SELECT COUNT(*) FROM KRWIRE WHERE STAMP BETWEEN '20270101 00:00:00' AND '20270102 23:59:59'"
                                   << QVariant(1);
    QTest::newRow("a date range that ends before") << "SELECT COUNT(*) FROM KRWIRE WHERE STAMP BETWEEN '20270101 00:00:00' AND "
                                                      "'20270102 00:00:00'"
                                                   << QVariant(0);
    QTest::newRow("a date compared") << "SELECT COUNT(*) FROM KRWIRE WHERE STAMP > '20261231 23:59:59.997'" << QVariant(1);
    QTest::newRow("AVG of an integer") << "SELECT AVG(N) FROM KRWIRE" << QVariant(7);
    QTest::newRow("DATEPART week") << "SELECT DATEPART(week, STAMP) FROM KRWIRE WHERE KEYCOL = 'A'" << QVariant(1);
    QTest::newRow("DATEPART week of the first Sunday") << "SELECT DATEPART(wk, DATEADD(day, 1, STAMP)) FROM KRWIRE WHERE KEYCOL = 'A'"
                                                       << QVariant(2);
    QTest::newRow("DATEPART weekday") << "SELECT DATEPART(weekday, STAMP) FROM KRWIRE WHERE KEYCOL = 'A'" << QVariant(7);
    QTest::newRow("DATEPART hour") << "SELECT DATEPART(hh, STAMP) FROM KRWIRE WHERE KEYCOL = 'A'" << QVariant(8);
    QTest::newRow("DATEPART quarter") << "SELECT DATEPART(quarter, STAMP) FROM KRWIRE WHERE KEYCOL = 'A'" << QVariant(1);
    QTest::newRow("DATENAME month") << "SELECT DATENAME(month, STAMP) FROM KRWIRE WHERE KEYCOL = 'A'" << QVariant("January");
    QTest::newRow("DATENAME weekday") << "SELECT DATENAME(dw, STAMP) FROM KRWIRE WHERE KEYCOL = 'A'" << QVariant("Saturday");
    QTest::newRow("DATENAME year") << "SELECT DATENAME(year, STAMP) FROM KRWIRE WHERE KEYCOL = 'A'" << QVariant("2027");
  }
  void computedAsTheServerComputes() {
    QFETCH(QString, sql);
    QFETCH(QVariant, expected);
    {
      SqlCapturePause pause;
      Connection local;
      local.setConnectionString(suite_->jailConnectionString());
      local.execute(QStringLiteral("UPDATE KRWIRE SET STAMP = '2027-01-02 08:15:00' WHERE KEYCOL = 'A'"));
      local.execute(QStringLiteral("INSERT INTO KRWIRE (KEYCOL, FLAG, LVL, N, NAME) VALUES ('B', 1, 4, 8, 'Second ')"));
    }
    try {
      const ResultSet rs = conn_->select(sql);
      QCOMPARE(rs.rows.front().value(0).toString(), expected.toString());
    } catch (const DbError &e) {
      QFAIL(qPrintable(e.message()));
    }
  }
  void serverRules() {
    QFETCH(QString, refused);
    QFETCH(QVariant, refusedValue);
    QFETCH(int, code);
    QFETCH(QString, accepted);
    QFETCH(QVariant, acceptedValue);
    {
      SqlCapturePause pause;
      Connection local;
      local.setConnectionString(suite_->jailConnectionString());
      local.execute(QStringLiteral("UPDATE KRWIRE SET NOTES = 'x', WIDENOTES = 'y' WHERE KEYCOL = 'A'"));
      local.execute(QStringLiteral("INSERT INTO KRWIRE (KEYCOL, FLAG, LVL, N, NAME) VALUES ('B', 1, 4, 8, 'second')"));
    }
    auto run = [&](const QString &sql, const QVariant &value) {
      ParamValues params;
      if (sql.contains(QLatin1String(":V"))) params << qMakePair(QStringLiteral("V"), value);
      if (sql.startsWith(QLatin1String("SELECT"))) conn_->select(sql, params);
      else conn_->execute(sql, params);
    };
    const ResultSet before = stored(QStringLiteral("SELECT * FROM KRWIRE ORDER BY KEYCOL"));
    try {
      run(refused, refusedValue);
      QFAIL("no error");
    } catch (const DbError &e) {
      QVERIFY2(e.nativeCode() == code, qPrintable(e.message()));
    }
    QCOMPARE(stored(QStringLiteral("SELECT * FROM KRWIRE ORDER BY KEYCOL")).rows, before.rows);
    try {
      run(accepted, acceptedValue);
    } catch (const DbError &e) {
      QFAIL(qPrintable(e.message()));
    }
  }

  // ISNULL gives the type of its first argument: a replacement longer
  // than that column is cut to it.
  void isNullCutsToTheFirstArgument() {
    const ResultSet rs = conn_->select(QStringLiteral("SELECT ISNULL(CODE, 'ABCDEF'), ISNULL(NAME, :V), ISNULL(N, 0) FROM KRWIRE "
                                                      "WHERE KEYCOL = 'A'"),
                                       {{QStringLiteral("V"), QString(40, u'n')}});
    QCOMPARE(rs.rows.front().value(0).toString(), QStringLiteral("ABC"));
    QCOMPARE(rs.rows.front().value(1).toString(), QStringLiteral("first"));
    QCOMPARE(conn_->select(QStringLiteral("SELECT ISNULL(WIDE, :V) FROM KRWIRE WHERE KEYCOL = 'A'"), {{QStringLiteral("V"), QString(50, u'w')}})
                 .rows.front().value(0).toString(),
             QString(40, u'w'));
  }

  // A second session that writes what the first one's open transaction
  // holds waits at most its lock time-out, then gets SQL Server's 1222.
  void lockTimeOut() {
    hv::test::SessionCheckPause pause;  // two sessions on one row on purpose
    Connection other;
    other.setConnectionString(server_->connectionString(QStringLiteral("JAIL")));
    other.setLockTimeout(200);
    conn_->startTransaction();
    conn_->execute(QStringLiteral("UPDATE KRWIRE SET N = :N WHERE KEYCOL = 'A'"), {{QStringLiteral("N"), 8}});
    try {
      other.execute(QStringLiteral("UPDATE KRWIRE SET N = :N WHERE KEYCOL = 'A'"), {{QStringLiteral("N"), 9}});
      QFAIL("no lock time-out");
    } catch (const DbBusyError &e) {
      QCOMPARE(e.nativeCode(), 1222);
      // Told plainly first, the driver's text after it.
      QVERIFY2(e.message().startsWith(QStringLiteral(
                   "The database JAIL is being changed by another workstation, which holds what this change needs: "
                   "nothing was changed. Please try again in a moment.\r\n\r\n[FreeTDS]")),
               qPrintable(e.message()));
    }
    conn_->commit();
    QCOMPARE(stored(QStringLiteral("SELECT N FROM KRWIRE WHERE KEYCOL = 'A'")).rows.front().value(0).toInt(), 8);
  }

  // A transaction that cannot begin within the session's lock time-out,
  // because another session's transaction writes the database, is refused
  // with SQL Server's 1222; the session stays, and begins once the other
  // transaction has ended.
  void beginAfterLockTimeOut() {
    hv::test::SessionCheckPause pause;  // two sessions on one database on purpose
    Connection other;
    other.setConnectionString(server_->connectionString(QStringLiteral("JAIL")));
    other.setLockTimeout(200);
    other.open();
    conn_->startTransaction();
    conn_->execute(QStringLiteral("UPDATE KRWIRE SET N = :N WHERE KEYCOL = 'A'"), {{QStringLiteral("N"), 8}});
    try {
      other.startTransaction();
      QFAIL("no lock time-out");
    } catch (const DbBusyError &e) {
      QCOMPARE(e.nativeCode(), 1222);
    }
    QVERIFY(!other.inTransaction());
    conn_->commit();
    other.startTransaction();
    other.execute(QStringLiteral("UPDATE KRWIRE SET N = :N WHERE KEYCOL = 'A'"), {{QStringLiteral("N"), 9}});
    other.commit();
    QCOMPARE(stored(QStringLiteral("SELECT N FROM KRWIRE WHERE KEYCOL = 'A'")).rows.front().value(0).toInt(), 9);
    const QString log = serverLog();
    QVERIFY2(log.contains(QLatin1String("-> ERROR 1222")), qPrintable(log));
    QVERIFY2(!log.contains(QLatin1String("CLOSED")), qPrintable(log));
  }

  // A NULL written into, or compared with, a column of every type the
  // suite declares: Qt's driver binds a value without a type as varbinary,
  // which SQL Server converts to no date, time, text or ntext (206) and
  // not implicitly to a float (257), even for a NULL. The backend sends
  // the keyword instead; a binary column takes it as well.
  void nullParameters_data() {
    QTest::addColumn<QString>("column");
    for (const char *c : {"D", "T", "NOTES", "WIDENOTES", "WEIGHT", "STAMP", "RAW", "NAME"}) QTest::newRow(c) << QString::fromLatin1(c);
  }
  void nullParameters() {
    QFETCH(QString, column);
    {
      SqlCapturePause pause;
      Connection local;
      local.setConnectionString(suite_->jailConnectionString());
      local.execute(QStringLiteral("CREATE TABLE KRNULLS (KEYCOL varchar(22) NOT NULL PRIMARY KEY, D date, T time, NOTES text, "
                                   "WIDENOTES ntext, WEIGHT float, STAMP datetime, RAW varbinary(16), NAME varchar(10))"));
      local.execute(QStringLiteral("INSERT INTO KRNULLS VALUES ('A', '2026-01-02', '1899-12-30 10:11:12', 'n', 'w', 1.5, "
                                   "'2026-01-02 10:00:00', X'01', 'x')"));
    }
    const QVariant null;
    conn_->execute(QStringLiteral("UPDATE KRNULLS SET %1 = :V WHERE KEYCOL = :K").arg(column),
                   {{QStringLiteral("V"), null}, {QStringLiteral("K"), QStringLiteral("A")}});
    conn_->execute(QStringLiteral("INSERT INTO KRNULLS (KEYCOL, %1) VALUES (:K, :V)").arg(column),
                   {{QStringLiteral("K"), QStringLiteral("B")}, {QStringLiteral("V"), null}});
    QCOMPARE(conn_->select(QStringLiteral("SELECT COUNT(*) FROM KRNULLS WHERE %1 = :V").arg(column), {{QStringLiteral("V"), null}})
                 .rows.front()
                 .value(0)
                 .toInt(),
             0);
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM KRNULLS WHERE %1 IS NULL").arg(column)).rows.front().value(0).toInt(), 2);
    QVERIFY2(!serverLog().contains(QLatin1String("-> ERROR")), qPrintable(serverLog()));
  }

  // The server stopped, then back: the failure is told plainly first (the
  // driver's text after it), the open transaction is over (refused until
  // rolled back, nothing of it stored), and once the server is back the
  // connection works on a new session without being reopened by hand.
  void lostConnection() {
    conn_->startTransaction();
    conn_->execute(QStringLiteral("UPDATE KRWIRE SET N = :N WHERE KEYCOL = 'A'"), {{QStringLiteral("N"), 8}});
    server_->stop();
    const QString told = QStringLiteral("The connection to the database JAIL was lost: nothing was saved. Check the network or "
                                        "ask the site's administrator, then try again.");
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        if (attempt == 0)
          conn_->execute(QStringLiteral("UPDATE KRWIRE SET NAME = :V WHERE KEYCOL = 'A'"), {{QStringLiteral("V"), QStringLiteral("x")}});
        else
          conn_->commit();
        QFAIL("no error");
      } catch (const DbConnectionLostError &e) {
        QVERIFY2(e.message().startsWith(told + QStringLiteral("\r\n\r\n[FreeTDS]")), qPrintable(e.message()));
        QCOMPARE(e.message().count(QLatin1String("was lost")), 1);
      }
      QVERIFY(conn_->inTransaction());
    }
    conn_->rollback();
    QVERIFY(!conn_->inTransaction());
    try {
      conn_->select(QStringLiteral("SELECT N FROM KRWIRE"));
      QFAIL("the server is down");
    } catch (const DbConnectionLostError &e) {
      QVERIFY2(e.message().startsWith(told), qPrintable(e.message()));
    }
    QVERIFY(server_->restart());
    conn_->startTransaction();
    conn_->execute(QStringLiteral("UPDATE KRWIRE SET N = :N WHERE KEYCOL = 'A'"), {{QStringLiteral("N"), 9}});
    conn_->commit();
    QCOMPARE(stored(QStringLiteral("SELECT N FROM KRWIRE WHERE KEYCOL = 'A'")).rows.front().value(0).toInt(), 9);
    // The new session has the connection's settings.
    QCOMPARE(conn_->select(QStringLiteral("SELECT @@LOCK_TIMEOUT")).rows.front().value(0).toInt(), 3000);
    // An idle session found gone on a read: read again on a new one.
    server_->stop();
    QVERIFY(server_->restart());
    QCOMPARE(conn_->select(QStringLiteral("SELECT N FROM KRWIRE WHERE KEYCOL = 'A'")).rows.front().value(0).toInt(), 9);
  }

  // A sign-in the server refuses is told as such, not as a lost network:
  // the officer is sent to the administrator for the connection's sign-in.
  void refusedSignIn() {
    server_->failNext(QStringLiteral("LOGIN"), 18456, QStringLiteral("Login failed for user 'jail'."));
    Connection other;
    other.setConnectionString(server_->connectionString(QStringLiteral("JAIL")));
    try {
      other.open();
      QFAIL("signed in");
    } catch (const DbConnectionLostError &e) {
      QFAIL(qPrintable(QStringLiteral("told as lost: ") + e.message()));
    } catch (const DbError &e) {
      QVERIFY2(e.message().startsWith(QStringLiteral(
                   "The database server refused to sign in to the database JAIL with the user name and password of the "
                   "connection: nothing was read or saved. Ask the site's administrator to check the connection's "
                   "sign-in.\r\n\r\n")),
               qPrintable(e.message()));
      QVERIFY2(e.message().contains(QLatin1String("Login failed for user 'jail'.")), qPrintable(e.message()));
      QVERIFY2(!e.message().contains(QLatin1String("was lost")), qPrintable(e.message()));
    }
  }

  // A site's connection string that asks for Windows authentication,
  // which this program does not support (it signs in with a user name and
  // password only): the officer is told so, naming the database, and
  // nothing goes to the server; not a lost connection, nor a refused
  // sign-in. With a SQL Server sign-in of its own, the string signs in.
  void windowsAuthenticationIsToldAsSuch_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("refused");
    QTest::newRow("Integrated Security=SSPI") << "Integrated Security=SSPI;Persist Security Info=False" << true;
    QTest::newRow("Trusted_Connection=yes") << "Trusted_Connection=yes" << true;
    QTest::newRow("Integrated Security=true, case aside") << "integrated security=True" << true;
    QTest::newRow("with a user name and password of its own") << "Integrated Security=SSPI;User ID=halvern;Password=test"
                                                               << false;
  }
  void windowsAuthenticationIsToldAsSuch() {
    QFETCH(QString, asked);
    QFETCH(bool, refused);
    const QString string = QStringLiteral("Provider=SQLOLEDB.1;Data Source=127.0.0.1,%1;Initial Catalog=JAIL;%2").arg(server_->port()).arg(asked);
    server_->clearLog();
    Connection other;
    other.setConnectionString(string);
    try {
      other.open();
      QVERIFY2(!refused, "signed in");
      QCOMPARE(other.select(QStringLiteral("SELECT 2")).rows.front().value(0).toInt(), 2);
    } catch (const DbConnectionLostError &e) {
      QFAIL(qPrintable(QStringLiteral("told as lost: ") + e.message()));
    } catch (const DbError &e) {
      QVERIFY2(refused, qPrintable(e.message()));
      QCOMPARE(e.message(), QStringLiteral("The connection to the database JAIL asks for Windows authentication (Integrated "
                                           "Security or Trusted_Connection in its connection string), which this program "
                                           "does not support: nothing was read or saved. Ask the site's administrator to give "
                                           "the connection a SQL Server user name and password (User ID and Password)."));
      QVERIFY(!other.connected());
      QCOMPARE(requests().filter(QStringLiteral("LOGIN")), QStringList());
    }
  }

  // The server restarted while the connection sat idle for longer than it
  // waits before asking: the write, the transaction or the procedure call
  // goes to a new session at the first try, stored once; the old session
  // is known gone (its record locks with it). Asked only then: a session
  // that answered a moment ago is written at once.
  void writeAfterAnIdleRestart_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("update") << QStringLiteral("update");
    QTest::newRow("transaction") << QStringLiteral("transaction");
    QTest::newRow("procedure call") << QStringLiteral("procedure");
  }
  void writeAfterAnIdleRestart() {
    QFETCH(QString, way);
    Connection cfg;
    StoredProc sp;
    numberServiceAt42(cfg, sp);
    Connection &conn = way == QLatin1String("procedure") ? cfg : *conn_;
    conn.select(QStringLiteral("SELECT 2"));
    // A session that answered a moment ago: nothing asked before the write.
    server_->clearLog();
    conn_->execute(QStringLiteral("UPDATE KRWIRE SET N = 10 WHERE KEYCOL = 'A'"));
    QVERIFY2(!requests().join(u'\n').contains(QLatin1String("SELECT 1")), qPrintable(serverLog()));
    conn.setIdleCheckAfter(0);
    const quint64 session = conn.sessionNumber();
    server_->stop();
    QVERIFY(server_->restart());
    if (way == QLatin1String("update")) {
      QCOMPARE(conn.execute(QStringLiteral("UPDATE KRWIRE SET N = N + 1 WHERE KEYCOL = 'A'")), 1);
    } else if (way == QLatin1String("transaction")) {
      conn.startTransaction();
      conn.execute(QStringLiteral("UPDATE KRWIRE SET N = N + 1 WHERE KEYCOL = 'A'"));
      conn.commit();
    } else {
      sp.execProc();
      QCOMPARE(sp.param(QStringLiteral("@NextNumber")).value.toString(), QStringLiteral("KRN000042"));
    }
    QVERIFY(conn.sessionNumber() != session);
    QCOMPARE(stored(QStringLiteral("SELECT N FROM KRWIRE WHERE KEYCOL = 'A'")).rows.front().value(0).toInt(),
             way == QLatin1String("procedure") ? 10 : 11);
    SqlCapturePause pause;
    Connection local;
    local.setConnectionString(suite_->cfgConnectionString());
    QCOMPARE(local.select(QStringLiteral("SELECT NEXTNUMBER FROM CfgNextNumber WHERE TYPE = 'KRN'")).rows.front().value(0).toInt(),
             way == QLatin1String("procedure") ? 43 : 42);
  }

  // Text goes in the server's code page (Windows-1252): a value with a
  // character it has no place for is refused before it is sent, naming
  // the characters once each, and nothing is changed; the code page's own
  // characters are stored.
  void charactersOutsideTheCodePage_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusedFor");  // empty: stored
    QTest::newRow("accented Latin") << QStringLiteral("Caf\u00e9 \u00d1o\u00f1o") << QString();
    QTest::newRow("the code page's own signs") << QStringLiteral("\u20ac50 \u2013 \u201cquoted\u201d") << QString();
    QTest::newRow("Polish letter, twice") << QStringLiteral("\u0141ukasz \u0141") << QStringLiteral("\u0141");
    QTest::newRow("Chinese") << QStringLiteral("\u738b\u82b3") << QStringLiteral("\u738b\u82b3");
    QTest::newRow("beyond the first plane") << QStringLiteral("ok \U0001F600") << QStringLiteral("\U0001F600");
  }
  void charactersOutsideTheCodePage() {
    QFETCH(QString, value);
    QFETCH(QString, refusedFor);
    const auto update = [&] {
      conn_->execute(QStringLiteral("UPDATE KRWIRE SET NAME = :V WHERE KEYCOL = 'A'"), {{QStringLiteral("V"), value}});
    };
    if (refusedFor.isEmpty()) {
      update();
      QCOMPARE(stored(QStringLiteral("SELECT NAME FROM KRWIRE WHERE KEYCOL = 'A'")).rows.front().value(0).toString(), value);
      QCOMPARE(conn_->select(QStringLiteral("SELECT NAME FROM KRWIRE WHERE KEYCOL = 'A'")).rows.front().value(0).toString(),
               value);
      return;
    }
    // Refused inside a save's transaction: the session stays in step, the
    // transaction rolls back, and the statements after it answer their own.
    conn_->startTransaction();
    conn_->execute(QStringLiteral("UPDATE KRWIRE SET N = 8 WHERE KEYCOL = 'A'"));
    try {
      update();
      QFAIL("sent");
    } catch (const DbError &e) {
      QCOMPARE(e.message(), QStringLiteral("The text \"%1\" holds characters the database JAIL cannot store: %2. Nothing was "
                                           "sent to the database: change them, then try again.")
                                .arg(value, refusedFor));
    }
    conn_->rollback();
    QCOMPARE(storedCount(QStringLiteral("NAME = 'first' AND N = 7")), 1);
    QVERIFY(!serverLog().contains(QLatin1String("SET NAME")));
    QCOMPARE(conn_->select(QStringLiteral("SELECT N FROM KRWIRE WHERE KEYCOL = 'A'")).rows.front().value(0).toInt(), 7);
    QCOMPARE(conn_->select(QStringLiteral("SELECT N, NAME FROM KRWIRE WHERE 1 = 2")).rows.size(), 0);
    QCOMPARE(conn_->select(QStringLiteral("SELECT NAME FROM KRWIRE WHERE KEYCOL = 'A'")).rows.front().value(0).toString(),
             QStringLiteral("first"));
  }

  // The server rules the old backend broke, kept by the test server: a
  // BEGIN TRANSACTION inside an RPC ends with error 266 and leaves the
  // transaction open; a SET inside an RPC is undone when it returns.
  void rulesOfAnRpc() {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("tdswire-raw"));
      db.setDatabaseName(odbcConnectionString(server_->connectionString(QStringLiteral("JAIL"))));
      QVERIFY2(db.open(), qPrintable(db.lastError().text()));
      QSqlQuery q(db);
      q.setForwardOnly(true);
      QVERIFY(q.prepare(QStringLiteral("SET LOCK_TIMEOUT 100")));
      QVERIFY(q.exec());
      QVERIFY(q.exec(QStringLiteral("SELECT @@LOCK_TIMEOUT")) && q.next());
      QCOMPARE(q.value(0).toInt(), -1);
      QVERIFY(q.prepare(QStringLiteral("BEGIN TRANSACTION")));
      QVERIFY(!q.exec());
      QVERIFY2(q.lastError().databaseText().contains(
                   QLatin1String("Transaction count after EXECUTE indicates a mismatching number of BEGIN and COMMIT "
                                 "statements. Previous count = 0, current count = 1.")),
               qPrintable(q.lastError().text()));
      QVERIFY(q.exec(QStringLiteral("SELECT @@TRANCOUNT")) && q.next());
      QCOMPARE(q.value(0).toInt(), 1);
      q.finish();
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tdswire-raw"));
    QVERIFY(serverLog().contains(QLatin1String("-> ERROR 266 (severity 16)")));
  }

  // A large value written in place with .WRITE, as SQL Server documents
  // it: the expression replaces `length` bytes at `offset` (counted from
  // 0); a NULL offset appends; a NULL length replaces everything from the
  // offset on; a NULL expression cuts the value at the offset; an offset
  // beyond the value, a negative offset, a NULL value and a column without
  // the method are refused, the value left as it was; a missing row is no
  // row written.
  // An integer put into a binary column stores its four bytes.
  void writeClause_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("before");  // the stored value; null for NULL
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("expression");
    QTest::addColumn<QVariant>("offset");
    QTest::addColumn<QVariant>("length");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("error");  // SQL Server's number; 0 when written
    QTest::addColumn<int>("rows");
    QTest::addColumn<QVariant>("after");
    const QString write = QStringLiteral("UPDATE KRWRITE SET %1 .WRITE(:V, :O, :L) WHERE KEYCOL = :K");
    const QVariant bytes(QMetaType::fromType<QByteArray>()), number(QMetaType::fromType<qint64>());
    const QVariant abcdef(QByteArray("abcdef"));
    auto b = [](const char *s) { return QVariant(QByteArray(s)); };
    auto n = [](qint64 v) { return QVariant(v); };
    QTest::newRow("replaced in the middle") << "DATA" << abcdef << write << b("XY") << n(2) << n(2) << "W" << 0 << 1 << b("abXYef");
    QTest::newRow("replaced from the start, NULL length") << "DATA" << abcdef << write << b("XY") << n(0) << number << "W" << 0 << 1 << b("XY");
    QTest::newRow("NULL length from the middle") << "DATA" << abcdef << write << b("X") << n(2) << number << "W" << 0 << 1 << b("abX");
    QTest::newRow("NULL offset appends") << "DATA" << abcdef << write << b("gh") << number << n(1) << "W" << 0 << 1 << b("abcdefgh");
    QTest::newRow("offset at the end appends") << "DATA" << abcdef << write << b("g") << n(6) << n(0) << "W" << 0 << 1 << b("abcdefg");
    QTest::newRow("length beyond the end") << "DATA" << abcdef << write << b("XY") << n(4) << n(10) << "W" << 0 << 1 << b("abcdXY");
    QTest::newRow("inserted, length 0") << "DATA" << abcdef << write << b("XY") << n(1) << n(0) << "W" << 0 << 1 << b("aXYbcdef");
    QTest::newRow("NULL expression cuts") << "DATA" << abcdef << write << bytes << n(3) << n(1) << "W" << 0 << 1 << b("abc");
    QTest::newRow("offset beyond the value") << "DATA" << abcdef << write << b("X") << n(7) << n(0) << "W" << 7124 << 0 << abcdef;
    QTest::newRow("negative offset") << "DATA" << abcdef << write << b("X") << n(-1) << n(0) << "W" << 5303 << 0 << abcdef;
    QTest::newRow("NULL value") << "DATA" << QVariant() << write << b("X") << n(0) << number << "W" << 5302 << 0 << QVariant();
    QTest::newRow("image column") << "PICTURE" << abcdef << write << b("X") << n(0) << number << "W" << 258 << 0 << abcdef;
    QTest::newRow("no such row") << "DATA" << abcdef << write << b("X") << n(0) << number << "NONE" << 0 << 0 << abcdef;
    QTest::newRow("integer into varbinary(max)") << "DATA" << abcdef << "UPDATE KRWRITE SET %1 = 42 WHERE KEYCOL = :K" << QVariant()
                                                 << QVariant() << QVariant() << "W" << 0 << 1 << QVariant(QByteArray::fromHex("0000002A"));
  }
  void writeClause() {
    QFETCH(QString, column);
    QFETCH(QVariant, before);
    QFETCH(QString, sql);
    QFETCH(QVariant, expression);
    QFETCH(QVariant, offset);
    QFETCH(QVariant, length);
    QFETCH(QString, key);
    QFETCH(int, error);
    QFETCH(int, rows);
    QFETCH(QVariant, after);
    {
      SqlCapturePause pause;
      Connection local;
      local.setConnectionString(suite_->jailConnectionString());
      local.execute(QStringLiteral("CREATE TABLE KRWRITE (KEYCOL varchar(22) NOT NULL PRIMARY KEY, DATA varbinary, PICTURE image)"));
      local.execute(QStringLiteral("INSERT INTO KRWRITE (KEYCOL, %1) VALUES ('W', :V)").arg(column), {{QStringLiteral("V"), before}});
    }
    server_->declareColumn(QStringLiteral("KRWRITE"), QStringLiteral("DATA"), QStringLiteral("varbinary(max)"));
    ParamValues params{{QStringLiteral("K"), key}};
    if (sql.contains(QLatin1String(":V")))
      params << ParamValues{{QStringLiteral("V"), expression}, {QStringLiteral("O"), offset}, {QStringLiteral("L"), length}};
    int written = -1;
    try {
      written = conn_->execute(sql.arg(column), params);
      QCOMPARE(error, 0);
    } catch (const DbError &e) {
      QVERIFY2(error != 0, qPrintable(e.message()));
      QCOMPARE(e.nativeCode(), error);
      written = 0;
    }
    QCOMPARE(written, rows);
    const QVariant stored = this->stored(QStringLiteral("SELECT %1 FROM KRWRITE WHERE KEYCOL = 'W'").arg(column)).rows.front().value(0);
    QCOMPARE(stored.isNull(), after.isNull());
    QCOMPARE(stored.toByteArray(), after.toByteArray());
  }

  // A statement the driver cancels: after a failed statement in a
  // transaction the backend asks the server for @@TRANCOUNT and closes
  // that query before its end, which FreeTDS does with an attention. The
  // server answers it; the session goes on: the transaction is as the
  // server left it (open, or ended with XACT_ABORT), the caller's rollback
  // ends it, no transaction stays open and the next write is stored on
  // its own.
  void cancelledStatement_data() {
    QTest::addColumn<bool>("xactAbort");
    QTest::newRow("transaction kept") << false;
    QTest::newRow("transaction ended by the server (XACT_ABORT)") << true;
  }
  void cancelledStatement() {
    QFETCH(bool, xactAbort);
    if (xactAbort) {
      SqlCapturePause pause;  // the test's own setting, not the program's
      conn_->execute(QStringLiteral("SET XACT_ABORT ON"));
    }
    server_->clearLog();
    conn_->startTransaction();
    conn_->execute(QStringLiteral("INSERT INTO KRWIRE (KEYCOL, N) VALUES (:Key, 1)"), {{QStringLiteral("Key"), QStringLiteral("F")}});
    QVERIFY_THROWS_EXCEPTION(DbError, conn_->execute(QStringLiteral("INSERT INTO KRWIRE (KEYCOL, N) VALUES (:Key, 2)"),
                                                     {{QStringLiteral("Key"), QStringLiteral("A")}}));
    const QStringList wire = requests();
    const qsizetype asked = wire.indexOf(QStringLiteral("BATCH SELECT @@TRANCOUNT"));
    QVERIFY2(asked >= 0 && wire.indexOf(QStringLiteral("ATTENTION"), asked) > asked, qPrintable(serverLog()));
    QCOMPARE(conn_->inTransaction(), !xactAbort);
    QCOMPARE(conn_->select(QStringLiteral("SELECT @@TRANCOUNT")).rows.front().value(0).toInt(), xactAbort ? 0 : 1);
    conn_->rollback();
    QVERIFY(!conn_->inTransaction());
    QCOMPARE(conn_->select(QStringLiteral("SELECT @@TRANCOUNT")).rows.front().value(0).toInt(), 0);
    QCOMPARE(storedCount(QStringLiteral("KEYCOL = 'F'")), 0);
    conn_->execute(QStringLiteral("INSERT INTO KRWIRE (KEYCOL, N) VALUES (:Key, 3)"), {{QStringLiteral("Key"), QStringLiteral("G")}});
    QCOMPARE(storedCount(QStringLiteral("KEYCOL = 'G'")), 1);
    QCOMPARE(conn_->select(QStringLiteral("SELECT N FROM KRWIRE WHERE KEYCOL = 'A'")).rows.front().value(0).toInt(), 7);
  }

  // The number service as the master configuration calls it: the
  // procedure's RPC with its parameters, the number in @NextNumber, the
  // counter moved on in the configuration database.
  void numberService() {
    Connection cfg;
    StoredProc sp;
    numberServiceAt42(cfg, sp);
    sp.execProc();
    QVERIFY2(serverLog().contains(QLatin1String("RPC nvsp_GetNextNumber [")), qPrintable(serverLog()));
    QCOMPARE(sp.returnValue().toInt(), 0);
    QCOMPARE(sp.param(QStringLiteral("@NextNumber")).value.toString(), QStringLiteral("KRN000042"));
    SqlCapturePause pause;
    Connection local;
    local.setConnectionString(suite_->cfgConnectionString());
    QCOMPARE(local.select(QStringLiteral("SELECT NEXTNUMBER FROM CfgNextNumber WHERE TYPE = 'KRN'")).rows.front().value(0).toInt(), 43);
    // The server restarted while the connection was idle: the first call
    // on the old session is told as a lost connection (FreeTDS's own text
    // for it is only "Unknown error"), nothing was numbered, and the next
    // call numbers on a new session.
    server_->stop();
    QVERIFY(server_->restart());
    try {
      sp.execProc();
      QFAIL("the old session is gone");
    } catch (const DbConnectionLostError &e) {
      QVERIFY2(e.message().startsWith(QStringLiteral("The connection to the database CFG was lost: nothing was saved. "
                                                     "Check the network or ask the site's administrator, then try again.")),
               qPrintable(e.message()));
    }
    QCOMPARE(local.select(QStringLiteral("SELECT NEXTNUMBER FROM CfgNextNumber WHERE TYPE = 'KRN'")).rows.front().value(0).toInt(), 43);
    sp.execProc();
    QCOMPARE(sp.param(QStringLiteral("@NextNumber")).value.toString(), QStringLiteral("KRN000043"));
  }
};

QTEST_GUILESS_MAIN(TestTdsWire)
#include "test_tdswire.moc"
