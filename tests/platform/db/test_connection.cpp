// Connections: the shared handle of the embedded suite, transactions,
// stored procedures and the SQL Server connection strings.
#include <QTest>

#include <QRandomGenerator>
#include <QThread>

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sessioncheck.h"
#include "platform/db/sqlitebackend.h"
#include "platform/db/sqlitefunctions.h"

#include <sqlite3.h>
#include "support/sessioncheckpause.h"
#include "support/testsql.h"

using namespace hv::db;

class TestConnection : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  QString cs;

 private slots:
  void initTestCase() {
    createSqliteDatabase(dir.filePath(QStringLiteral("CFG.db")));
    cs = QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("CFG.db"));
    Connection c;
    c.setConnectionString(cs);
    hv::test::ownSql([&] { c.execute(QStringLiteral("CREATE TABLE T (A int)")); });
  }

  void logicalConnectionsShareOneTransaction() {
    const hv::test::SessionCheckPause onPurpose;
    Connection a, b;
    a.setConnectionString(cs);
    b.setConnectionString(cs);
    QCOMPARE(a.databaseName(), QStringLiteral("CFG"));
    QCOMPARE(a.dialect(), Dialect::Sqlite);
    a.startTransaction();
    a.execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    // Not blocked by the other module's open transaction, and part of it.
    b.execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    a.rollback();
    QCOMPARE(b.select(QStringLiteral("SELECT count(*) FROM T")).rows.front().value(0).toInt(), 0);
    a.startTransaction();
    a.startTransaction();
    a.execute(QStringLiteral("INSERT INTO T VALUES (3)"));
    a.rollback();  // inner
    a.execute(QStringLiteral("INSERT INTO T VALUES (4)"));
    a.commit();
    QCOMPARE(hv::test::ownSql([&] { return b.select(QStringLiteral("SELECT group_concat(A) FROM T")); }).rows.front().value(0).toString(),
             QStringLiteral("4"));
  }

  // The first third of a database of a few hundred pages: a file copied or
  // restored in part, whose header is whole.
  static QByteArray databaseCutToAThird() {
    QTemporaryDir d;
    const QByteArray file = QFile::encodeName(d.filePath(QStringLiteral("whole.db")));
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.constData(), &db) != SQLITE_OK) return {};
    const int rc = sqlite3_exec(db,
                                "CREATE TABLE EMPMAST (PERNO varchar(10), NAME varchar(72)); "
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                "INSERT INTO EMPMAST SELECT printf('%06d', i), printf('OFFICER %06d', i) || hex(zeroblob(100)) FROM n",
                                nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (rc != SQLITE_OK) return {};
    QFile f(QFile::decodeName(file));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray whole = f.readAll();
    return whole.size() > 100 * 1024 ? whole.left(whole.size() / 3) : QByteArray();
  }

  // A file of the suite that is empty, holds no database or was cut short
  // is refused with a message naming it and left byte for byte as it was
  // (SQLite would make an empty file a new database, and read a cut one
  // until a query reached its missing pages), whether it is the
  // connection's own file or one a statement names.
  void aFileThatIsNoDatabaseIsNamedAndLeftAlone_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("attached");
    QTest::addColumn<QString>("says");
    QTest::newRow("empty JAIL.db") << QByteArray() << false << QStringLiteral("the file is empty");
    QTest::newRow("text JAIL.db") << QByteArray("not a database\n") << false << QStringLiteral("not a database of the suite");
    QTest::newRow("8 KB of something else") << QByteArray(8192, '\x5a') << false << QStringLiteral("not a database of the suite");
    QTest::newRow("empty MNI.db named by a statement") << QByteArray() << true << QStringLiteral("the file is empty");
    QTest::newRow("other MNI.db named by a statement")
        << QByteArray("SQLite format 2\0 and more") << true << QStringLiteral("not a database of the suite");
    const QByteArray cut = databaseCutToAThird();
    QVERIFY(!cut.isEmpty());
    const QString cutShort = QStringLiteral("the file is cut short; it is not a database of the suite. It was left as it is.");
    QTest::newRow("JAIL.db cut to a third") << cut << false << cutShort;
    QTest::newRow("MNI.db cut to a third, named by a statement") << cut << true << cutShort;
    // The header's page count, the rest of the file of random bytes.
    QByteArray header = cut.left(100);
    QByteArray random(cut.size() - 100, '\0');
    QRandomGenerator bytes(56);
    for (char &c : random) c = char(bytes.bounded(256));
    QTest::newRow("JAIL.db of a header and random bytes") << header + random << false << cutShort;
  }
  void aFileThatIsNoDatabaseIsNamedAndLeftAlone() {
    QFETCH(QByteArray, content);
    QFETCH(bool, attached);
    QFETCH(QString, says);
    QTemporaryDir suite;
    const QString bad = suite.filePath(attached ? QStringLiteral("MNI.db") : QStringLiteral("JAIL.db"));
    {
      QFile f(bad);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    const QString own = attached ? suite.filePath(QStringLiteral("JAIL.db")) : bad;
    if (attached) createSqliteDatabase(own);
    Connection c;
    c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + own);
    try {
      c.select(attached ? QStringLiteral("SELECT * FROM MNI.dbo.KARROW") : QStringLiteral("SELECT * FROM CFGMOVE"));
      QFAIL("the file was read as a database");
    } catch (const DbError &e) {
      QVERIFY2(e.message().contains(QDir::toNativeSeparators(bad)), qPrintable(e.message()));
      QVERIFY2(e.message().contains(says), qPrintable(e.message()));
    }
    c.close();
    QFile f(bad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), content);
    QVERIFY(!QFile::exists(bad + QStringLiteral("-wal")));
    QVERIFY(!QFile::exists(bad + QStringLiteral("-shm")));
  }

  // A database file of its full length whose pages were damaged (a disk
  // fault, a copy overwritten in part): the header and the page count are
  // right, and SQLite finds the damage only when a query reaches it. The
  // query is refused with the named message the other files get, whether
  // it is the connection's own file or one a statement names, and the
  // file is left byte for byte as it was.
  void aDamagedFileOfFullLengthIsNamedAndLeftAlone_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("attached");
    for (const bool attached : {false, true}) {
      const char *where = attached ? "MNI.db named by a statement" : "JAIL.db";
      QTest::addRow("%s, its table of tables damaged", where) << QStringLiteral("first page") << attached;
      QTest::addRow("%s, its rows' pages damaged", where) << QStringLiteral("row pages") << attached;
    }
  }
  void aDamagedFileOfFullLengthIsNamedAndLeftAlone() {
    QFETCH(QString, damage);
    QFETCH(bool, attached);
    QTemporaryDir suite;
    const QString bad = suite.filePath(attached ? QStringLiteral("MNI.db") : QStringLiteral("JAIL.db"));
    {
      // A database as the suite keeps them (with its write-ahead log).
      sqlite3 *db = nullptr;
      QCOMPARE(sqlite3_open(QFile::encodeName(bad).constData(), &db), SQLITE_OK);
      const int rc = sqlite3_exec(db,
                                  "PRAGMA journal_mode=WAL; PRAGMA page_size=4096; "
                                  "CREATE TABLE EMPMAST (PERNO varchar(10), NAME varchar(72)); "
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                  "INSERT INTO EMPMAST SELECT printf('%06d', i), printf('OFFICER %06d', i) || hex(zeroblob(100)) FROM n",
                                  nullptr, nullptr, nullptr);
      sqlite3_close(db);
      QCOMPARE(rc, SQLITE_OK);
      QVERIFY(!QFile::exists(bad + QStringLiteral("-wal")));
    }
    QFile f(bad);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    QVERIFY(size > 100 * 4096);
    // Random bytes over the first page after its header, or over every
    // page after the first: the file keeps its length.
    const qint64 from = damage == QLatin1String("first page") ? 100 : 4096;
    const qint64 to = damage == QLatin1String("first page") ? 4096 : size;
    QByteArray random(to - from, '\0');
    QRandomGenerator bytes(56);
    for (char &c : random) c = char(bytes.bounded(256));
    QVERIFY(f.seek(from));
    QCOMPARE(f.write(random), random.size());
    QVERIFY(f.seek(0));
    const QByteArray content = f.readAll();
    f.close();
    QCOMPARE(qint64(content.size()), size);

    const QString own = attached ? suite.filePath(QStringLiteral("JAIL.db")) : bad;
    if (attached) createSqliteDatabase(own);
    Connection c;
    c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + own);
    try {
      c.select(attached ? QStringLiteral("SELECT * FROM MNI.dbo.EMPMAST") : QStringLiteral("SELECT * FROM EMPMAST"));
      QFAIL("the damaged file was read");
    } catch (const DbError &e) {
      QCOMPARE(e.message(), QStringLiteral("Cannot read database \"%1\": the file is damaged; it is not a database of the suite. "
                                           "It was left as it is.")
                                .arg(QDir::toNativeSeparators(bad)));
    }
    c.close();
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), content);
    QVERIFY(!QFile::exists(bad + QStringLiteral("-wal")));
    QVERIFY(!QFile::exists(bad + QStringLiteral("-shm")));
  }

  // Texts that run again reuse their prepared statement: with new values,
  // after the table changed shape, and without keeping the database busy
  // for other programs while they wait.
  // While one connection's own transaction has written a database, a
  // statement another connection sends there is reported (on SQL Server it
  // would wait for that transaction): the statement, the database and both
  // connections. Writes that commit on their own, the record-lock tables,
  // other databases and a transaction that has only read are left alone.
  void statementsOfAnotherSessionInsideAWriteTransaction() {
    createSqliteDatabase(dir.filePath(QStringLiteral("EMPMAST.db")));
    const QString emp = QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("EMPMAST.db"));
    {
      Connection e;
      e.setConnectionString(emp);
      hv::test::ownSql([&] { e.execute(QStringLiteral("CREATE TABLE EMPMAST (Name varchar(72))")); });
    }
    QStringList seen;
    const auto former = sessionConflictHandler();
    setSessionConflictHandler([&](const SessionConflict &c) {
      seen << QStringLiteral("%1 | %2 | %3 | %4").arg(c.sender, c.holder, c.database, c.statement);
    });
    auto restore = qScopeGuard([&] { setSessionConflictHandler(former); });
    QObject module;
    module.setObjectName(QStringLiteral("dtmCell"));
    Connection a, b(&module), empmast;
    a.setObjectName(QStringLiteral("dbJAIL"));
    b.setObjectName(QStringLiteral("dbJail"));
    empmast.setObjectName(QStringLiteral("dbEmpMast"));
    a.setConnectionString(cs);
    b.setConnectionString(cs);
    empmast.setConnectionString(emp);
    a.useDatabase(QStringLiteral("EMPMAST"));

    a.startTransaction();
    a.select(QStringLiteral("SELECT count(*) FROM T"));
    b.select(QStringLiteral("SELECT A FROM T"));
    QCOMPARE(seen, QStringList());  // nothing written yet
    a.execute(QStringLiteral("INSERT INTO T VALUES (7)"));
    b.select(QStringLiteral("SELECT A FROM T"));
    QCOMPARE(seen, QStringList{QStringLiteral("dtmCell.dbJail | dbJAIL | CFG | SELECT A FROM T")});
    seen.clear();
    {
      AutonomousWrites own(&b);
      b.execute(QStringLiteral("INSERT INTO T VALUES (8)"));
    }
    b.select(QStringLiteral("SELECT count(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK-%'"));
    empmast.select(QStringLiteral("SELECT Name FROM EMPMAST"));
    a.select(QStringLiteral("SELECT A FROM T"));  // its own transaction
    QCOMPARE(seen, QStringList());
    a.execute(QStringLiteral("UPDATE [EMPMAST].[dbo].[EMPMAST] SET Name = 'x'"));
    empmast.select(QStringLiteral("SELECT Name FROM EMPMAST"));
    QCOMPARE(seen, QStringList{QStringLiteral("dbEmpMast | dbJAIL | EMPMAST | SELECT Name FROM EMPMAST")});
    seen.clear();
    a.rollback();
    b.select(QStringLiteral("SELECT A FROM T"));
    empmast.select(QStringLiteral("SELECT Name FROM EMPMAST"));
    QCOMPARE(seen, QStringList());
  }

  void repeatedTexts() {
    Connection c;
    c.setConnectionString(cs);
    hv::test::ownSql([&] { c.execute(QStringLiteral("CREATE TABLE R (A int, B varchar(5))")); });
    c.execute(QStringLiteral("INSERT INTO R VALUES (1, 'one')"));
    c.execute(QStringLiteral("INSERT INTO R VALUES (2, 'two')"));
    const QString byA = QStringLiteral("SELECT B FROM R WHERE A = :A");
    for (const auto &[a, b] : {std::pair{1, "one"}, std::pair{2, "two"}, std::pair{1, "one"}})
      QCOMPARE(c.select(byA, {{QStringLiteral("A"), a}}).rows.front().value(0).toString(), QLatin1String(b));
    const QString all = QStringLiteral("SELECT * FROM R ORDER BY A");
    QCOMPARE(c.select(all).columns.size(), 2);
    hv::test::ownSql([&] { c.execute(QStringLiteral("DROP TABLE R")); });
    hv::test::ownSql([&] { c.execute(QStringLiteral("CREATE TABLE R (A int, B varchar(5), C int)")); });
    c.execute(QStringLiteral("INSERT INTO R VALUES (3, 'three', 9)"));
    const auto rows = c.select(all);
    QCOMPARE(rows.columns.size(), 3);
    QCOMPARE(rows.rows.size(), 1);
    hv::test::ownSql([&] { c.execute(QStringLiteral("DROP TABLE R")); });
    QVERIFY_THROWS_EXCEPTION(DbError, c.select(all));

    // Another program can write and fold the journal back at once.
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open_v2(dir.filePath(QStringLiteral("CFG.db")).toUtf8().constData(), &other, SQLITE_OPEN_READWRITE,
                             nullptr),
             SQLITE_OK);
    auto closeOther = qScopeGuard([other] { sqlite3_close_v2(other); });
    QCOMPARE(sqlite3_exec(other, "INSERT INTO T VALUES (5)", nullptr, nullptr, nullptr), SQLITE_OK);
    int busy = -1;
    sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(other, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) busy = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    QCOMPARE(busy, 0);
    QCOMPARE(c.select(QStringLiteral("SELECT count(*) FROM T WHERE A = 5")).rows.front().value(0).toInt(), 1);
    c.execute(QStringLiteral("DELETE FROM T WHERE A = 5"));
  }

  // GETDATE() is one moment for a whole statement, as on SQL Server: a
  // statement that runs across a second boundary does not judge its first
  // and its last rows by different nows. The same statement run again
  // later reads the clock again.
  void getDateIsOneMomentForAStatement() {
    // A function that waits, so that the statement's rows lie apart in time.
    registerExtraSqliteFunctions([](sqlite3 *db) {
      sqlite3_create_function_v2(
          db, "WaitForTest", 1, SQLITE_UTF8, nullptr,
          [](sqlite3_context *ctx, int, sqlite3_value **argv) {
            QThread::msleep(quint64(sqlite3_value_int(argv[0])));
            sqlite3_result_int(ctx, 0);
          },
          nullptr, nullptr, nullptr);
    });
    Connection c;
    c.setConnectionString(cs);
    hv::test::ownSql([&] {
      c.execute(QStringLiteral("CREATE TABLE CLOCKROWS (A int)"));
      c.execute(QStringLiteral("INSERT INTO CLOCKROWS VALUES (1)"));
      c.execute(QStringLiteral("INSERT INTO CLOCKROWS VALUES (2)"));
    });
    auto dropRows = qScopeGuard([&] { hv::test::ownSql([&] { c.execute(QStringLiteral("DROP TABLE CLOCKROWS")); }); });
    const QString rowsApart =
        QStringLiteral("SELECT GETDATE() AS Now1, DATEADD(day, -1, GETDATE()) AS DayBefore, WaitForTest(1100) AS Waited, "
                       "GETDATE() AS Now2 FROM CLOCKROWS ORDER BY A");
    const ResultSet rows = hv::test::ownSql([&] { return c.select(rowsApart); });
    QCOMPARE(rows.rows.size(), size_t(2));
    const QString now = rows.rows[0].value(0).toString();
    QVERIFY(!now.isEmpty());
    for (const auto &row : rows.rows) {
      QCOMPARE(row.value(0).toString(), now);
      QCOMPARE(row.value(3).toString(), now);
      QCOMPARE(row.value(1).toString(), rows.rows[0].value(1).toString());
    }
    // Run again (the kept statement), it sees the later time.
    const ResultSet again = hv::test::ownSql([&] { return c.select(rowsApart); });
    QVERIFY2(again.rows[0].value(0).toString() > now, qPrintable(again.rows[0].value(0).toString() + u' ' + now));
  }

  // The catalogue view of columns, of the connection's database and of
  // another one named in front of it.
  void informationSchemaColumns_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("this database")
        << "SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS "
           "WHERE TABLE_NAME = 'Hist' ORDER BY ORDINAL_POSITION"
        << QStringList{"PerNo|varchar|15|NO", "Changed|datetime||YES", "Amount|decimal||YES"};
    QTest::newRow("another database, an alias")
        << "SELECT C.TABLE_CATALOG, C.COLUMN_NAME FROM [Staff].INFORMATION_SCHEMA.COLUMNS C (READUNCOMMITTED) "
           "WHERE C.TABLE_NAME = 'People' ORDER BY C.ORDINAL_POSITION"
        << QStringList{"Staff|Name", "Staff|Rank"};
  }
  void informationSchemaColumns() {
    QFETCH(QString, sql);
    QFETCH(QStringList, rows);
    Connection c;
    c.setConnectionString(cs);
    hv::test::ownSql([&] {
      c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Hist (PerNo varchar(15) NOT NULL, Changed datetime, Amount decimal(10, 2))"));
    });
    if (!QFile::exists(dir.filePath(QStringLiteral("Staff.db")))) {
      createSqliteDatabase(dir.filePath(QStringLiteral("Staff.db")));
      Connection staff;
      staff.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("Staff.db")));
      hv::test::ownSql([&] { staff.execute(QStringLiteral("CREATE TABLE People (Name varchar(30), Rank char(4))")); });
    }
    QStringList got;
    for (const auto &r : c.select(sql).rows) {
      QStringList values;
      for (const QVariant &v : r) values << v.toString();
      got << values.join(u'|');
    }
    QCOMPARE(got, rows);
  }

  void storedProcedures() {
    registerProcedure(QStringLiteral("nvsp_Echo"), [](ProcedureCall &call) {
      call.setParam(QStringLiteral("@Out"), call.param(QStringLiteral("@In")).toString() + QStringLiteral("!"));
      call.returnValue = 7;
    });
    Connection c;
    c.setConnectionString(cs);
    QVector<Param> params{{QStringLiteral("@In"), QStringLiteral("hi"), false}, {QStringLiteral("@Out"), {}, true}};
    QVariant ret;
    c.callProcedure(QStringLiteral("dbo.nvsp_Echo;1"), params, &ret);
    QCOMPARE(params[1].value.toString(), QStringLiteral("hi!"));
    QCOMPARE(ret.toInt(), 7);
    for (const char *qualified : {"JAIL.dbo.nvsp_Echo;1", "[JAIL]..[nvsp_Echo]"}) {
      params[1].value.clear();
      c.callProcedure(QLatin1String(qualified), params, &ret);
      QCOMPARE(params[1].value.toString(), QStringLiteral("hi!"));
    }
    QVERIFY_THROWS_EXCEPTION(DbError, c.callProcedure(QStringLiteral("nvsp_Missing"), params));
  }

  void connectionStrings_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("odbc");
    QTest::newRow("odbc kept") << "Driver={FreeTDS};Server=s;Database=JAIL" << "Driver={FreeTDS};Server=s;Database=JAIL";
    QTest::newRow("ole db") << "Provider=SQLOLEDB.1;Data Source=SRV,1433;Initial Catalog=JAIL;User ID=u;Password=p"
                            << "DRIVER={FreeTDS};SERVER=SRV,1433;DATABASE=JAIL;UID=u;PWD=p;TDS_Version=7.4;ClientCharset=UTF-8";
  }
  void connectionStrings() {
    QFETCH(QString, in);
    QFETCH(QString, odbc);
    QCOMPARE(odbcConnectionString(in), odbc);
    QVERIFY(!isSqliteConnectionString(in));
  }

  void unreachableServerIsADatabaseError() {
    Connection c;
    c.setConnectionString(QStringLiteral("Provider=SQLOLEDB.1;Data Source=127.0.0.1,1;Initial Catalog=JAIL;User ID=u;Password=p;Connect Timeout=2"));
    QVERIFY_THROWS_EXCEPTION(DbError, c.open());
    QVERIFY(!c.connected());
    Connection empty;
    QVERIFY_THROWS_EXCEPTION(DbError, empty.open());
  }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
