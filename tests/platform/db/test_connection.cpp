// Connections: the shared handle of the embedded suite, transactions,
// stored procedures and the SQL Server connection strings.
#include <QtTest>

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlitebackend.h"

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
    c.execute(QStringLiteral("CREATE TABLE T (A int)"));
  }

  void logicalConnectionsShareOneTransaction() {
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
    QCOMPARE(b.select(QStringLiteral("SELECT group_concat(A) FROM T")).rows.front().value(0).toString(), QStringLiteral("4"));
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
