// The index-ordered query on the embedded suite: index definitions read
// from the database's index list, the order of a named index, and the
// table name that keeps or replaces the statement.
#include <QTest>

#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvmssearchquery.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlitebackend.h"
#include "support/testsql.h"

using hv::db::DbError;

namespace {
// A SQL Server as the catalogue views answer for a table of another
// database with two indexes; what it was asked is kept.
class CatalogueServer : public hv::db::Backend {
 public:
  // Every SQL text that select received, in order, so a test can check which catalogue was asked.
  QStringList asked;
  hv::db::Dialect dialect() const override { return hv::db::Dialect::SqlServer; }
  QString databaseName() const override { return QStringLiteral("JAIL"); }
  // Only statements that name sys.indexes get columns; rows come only when the first bound value
  // is the full three-part table name, one row per key column, in key order.
  hv::db::ResultSet select(const QString &sql, const hv::db::ParamValues &params) override {
    asked << sql;
    hv::db::ResultSet rs;
    if (!sql.contains(QLatin1String("sys.indexes"))) return rs;
    for (const char *c : {"IndexName", "ColumnName"})
      rs.columns.push_back(hv::db::ResultColumn{QLatin1String(c), QStringLiteral("varchar(128)"), {}, {}});
    if (params.value(0).second.toString() != QLatin1String("CFG.dbo.CFGGOC")) return rs;
    rs.rows.push_back({QStringLiteral("PK_CFGGOC"), QStringLiteral("GOC")});
    rs.rows.push_back({QStringLiteral("IX_GOC_DESC"), QStringLiteral("DESCRIPT")});
    // IX_GOC_DESC takes two rows, which end up joined as "DESCRIPT;GOC".
    rs.rows.push_back({QStringLiteral("IX_GOC_DESC"), QStringLiteral("GOC")});
    return rs;
  }
  int execute(const QString &, const hv::db::ParamValues &) override { return 0; }
  void startTransaction() override {}
  void commit() override {}
  void rollback() override {}
  bool inTransaction() const override { return false; }
  QStringList primaryKey(const QString &) override { return {}; }
  hv::db::ResultSet callProcedure(const QString &, QVector<hv::db::Param> &, QVariant *) override { return {}; }
};

// Connecting installs the fake backend in place of a real one; server points into the backend the
// connection now owns and stays null until a connect happens.
class CatalogueConnection : public hv::db::Connection {
 public:
  CatalogueServer *server = nullptr;
  // The catalog in the string is JAIL, while the table asked for belongs to CFG.
  CatalogueConnection() { setConnectionString(QStringLiteral("Data Source=server;Initial Catalog=JAIL")); }

 protected:
  void doConnect() override {
    auto backend = std::make_unique<CatalogueServer>();
    server = backend.get();
    setBackend(std::move(backend));
  }
};
}  // namespace

class TestNvMSSearchQuery : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  std::unique_ptr<hv::db::Connection> conn;

  // Reads MOVEMENT from the current row, which after an open or a reorder is the first row.
  QString firstMovement(TNvMSSearchQuery &q) { return q.fieldByName(QStringLiteral("MOVEMENT")).asString(); }

 private slots:
  void initTestCase() {
    hv::db::createSqliteDatabase(dir.filePath(QStringLiteral("JAIL.db")));
    hv::db::createSqliteDatabase(dir.filePath(QStringLiteral("CFG.db")));
    conn = std::make_unique<hv::db::Connection>();
    conn->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("JAIL.db")));
    const hv::test::TestOwnSql ownSql;
    conn->execute(QStringLiteral("CREATE TABLE CFGMOVE (MOVEMENT varchar(10) PRIMARY KEY, DESCRIPT varchar(30),"
                                 " IsMovement bit, UNIQUEKEY varchar(22))"));
    // The primary key gives SQLite's own sqlite_autoindex_CFGMOVE_1, so with this index the table
    // has two.
    conn->execute(QStringLiteral("CREATE INDEX IX_CFGMOVE_DESC ON CFGMOVE (DESCRIPT, MOVEMENT)"));
    // By description the order is Cell move, Court appearance, Zoom arraignment; by MOVEMENT it is
    // ARRAIGN, CELL, COURT.
    conn->execute(QStringLiteral("INSERT INTO CFGMOVE VALUES ('COURT', 'Court appearance', 1, 'U1'),"
                                 " ('ARRAIGN', 'Zoom arraignment', 1, 'U2'), ('CELL', 'Cell move', 0, 'U3')"));
    conn->execute(QStringLiteral("CREATE TABLE CFG.dbo.CFGGOC (GOC varchar(10), DESCRIPT varchar(30))"));
    conn->execute(QStringLiteral("CREATE UNIQUE INDEX CFG.IX_GOC ON CFGGOC (GOC)"));
  }

  void indexDefinitionsComeFromTheDatabase() {
    TNvMSSearchQuery q;
    QCOMPARE(QString::fromLatin1(TNvMSSearchQuery::NvVersion), QStringLiteral("2.1"));
    QVERIFY(q.AutoLoadIndexDefs);
    // Nothing is read until both a connection and a table name are set.
    QVERIFY(q.IndexDefs().isEmpty());
    q.setConnection(conn.get());
    // The name is trimmed, and a new table name gives the statement "SELECT *" / "FROM table".
    q.SetTableName(QStringLiteral(" CFGMOVE "));
    QCOMPARE(q.TableName(), QStringLiteral("CFGMOVE"));
    QCOMPARE(q.sql(), (QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM CFGMOVE")}));
    QCOMPARE(q.IndexDefs().size(), 2);
    QCOMPARE(q.IndexDefs().at(0).Name, QStringLiteral("sqlite_autoindex_CFGMOVE_1"));
    QCOMPARE(q.IndexDefs().at(0).Fields, QStringLiteral("MOVEMENT"));
    QCOMPARE(q.IndexDefs().at(1).Name, QStringLiteral("IX_CFGMOVE_DESC"));
    // The columns of an index are joined with semicolons in key order.
    QCOMPARE(q.IndexDefs().at(1).Fields, QStringLiteral("DESCRIPT;MOVEMENT"));
    QVERIFY(q.IndexDefs().at(1).CaseInsensitive);
    QVERIFY(!q.IndexDefs().at(1).Descending);
    QCOMPARE(q.PSGetTableName(), QStringLiteral("CFGMOVE"));
    // A table of another database.
    TNvMSSearchQuery goc;
    goc.setConnection(conn.get());
    // The part of the name before the table picks the database whose index list is read.
    goc.SetTableName(QStringLiteral("CFG.dbo.CFGGOC"));
    QCOMPARE(goc.IndexDefs().size(), 1);
    QCOMPARE(goc.IndexDefs().at(0).Name, QStringLiteral("IX_GOC"));
    QCOMPARE(goc.IndexDefs().at(0).Fields, QStringLiteral("GOC"));
  }

  // On SQL Server the index definitions come from the catalogue views of
  // the table's own database, key columns in order.
  void indexDefinitionsFromSqlServersCatalogue() {
    CatalogueConnection server;
    TNvMSSearchQuery q;
    q.setConnection(&server);
    q.SetTableName(QStringLiteral("CFG.dbo.CFGGOC"));
    QCOMPARE(q.IndexDefs().size(), 2);
    QCOMPARE(q.IndexDefs().at(0).Name, QStringLiteral("PK_CFGGOC"));
    QCOMPARE(q.IndexDefs().at(0).Fields, QStringLiteral("GOC"));
    QCOMPARE(q.IndexDefs().at(1).Name, QStringLiteral("IX_GOC_DESC"));
    QCOMPARE(q.IndexDefs().at(1).Fields, QStringLiteral("DESCRIPT;GOC"));
    QVERIFY(server.server);
    QVERIFY(!server.server->asked.isEmpty());
    // The catalogue query is made against the table's own database, CFG, not the connection's
    // JAIL.
    QVERIFY2(server.server->asked.first().contains(QLatin1String("FROM [CFG].sys.indexes i")), qPrintable(server.server->asked.first()));
  }

  void theIndexNameOrdersTheQuery() {
    TNvMSSearchQuery q;
    q.setConnection(conn.get());
    q.SetTableName(QStringLiteral("CFGMOVE"));
    q.open();
    // On an open query, setting the index rewrites ORDER BY and leaves it open, so the first row
    // follows the new order.
    q.SetIndexName(QStringLiteral("IX_CFGMOVE_DESC"));
    QVERIFY(q.active());
    QCOMPARE(GetOrderByTrimmed(&q), QStringLiteral("DESCRIPT, MOVEMENT"));
    // Cell move sorts first by description, and under the primary key ARRAIGN sorts first.
    QCOMPARE(firstMovement(q), QStringLiteral("CELL"));
    q.SetIndexName(QStringLiteral("sqlite_autoindex_CFGMOVE_1"));
    QCOMPARE(firstMovement(q), QStringLiteral("ARRAIGN"));
    // No name: no order. A closed query stays closed.
    q.close();
    q.SetIndexName(QString());
    QVERIFY(!q.active());
    QCOMPARE(GetOrderByTrimmed(&q), QString());
    // A definition given by the program, descending, with quoted columns.
    q.SetIndexDefs({TIndexDef{QStringLiteral("ByDesc"), QStringLiteral("\"DESCRIPT\";MOVEMENT"), true, true}});
    q.SetIndexName(QStringLiteral("ByDesc"));
    QCOMPARE(GetOrderByTrimmed(&q), QStringLiteral("DESCRIPT DESC, MOVEMENT DESC"));
    q.open();
    // Descending by description puts Zoom arraignment, ARRAIGN, first.
    QCOMPARE(firstMovement(q), QStringLiteral("ARRAIGN"));
  }

  void unknownIndexNamesAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown") << "IX_NOPE" << "Index 'IX_NOPE' not found";
    // A name that differs only in case is not matched, and it is refused with the other message.
    QTest::newRow("other case") << "ix_cfgmove_desc" << "IndexName entered is not in IndexDefs.";
  }
  void unknownIndexNamesAreRefused() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    TNvMSSearchQuery q;
    q.setConnection(conn.get());
    q.SetTableName(QStringLiteral("CFGMOVE"));
    try {
      q.SetIndexName(name);
      QFAIL("no error");
    } catch (const DbError &e) {
      QCOMPARE(e.message(), message);
    }
    // A refused name leaves the statement without any ORDER BY.
    QCOMPARE(GetOrderByTrimmed(&q), QString());
  }

  void theSameTableKeepsTheStatement() {
    TNvMSSearchQuery q;
    q.setConnection(conn.get());
    const QStringList sql{QStringLiteral("SELECT *"), QStringLiteral("FROM CFGMOVE"), QStringLiteral("WHERE"),
                          QStringLiteral("  1=1"), QStringLiteral("  &Where"), QStringLiteral("ORDER BY Movement")};
    // The statement includes a macro, a condition and its own ORDER BY, all of which survive the
    // same table name being set again.
    q.setSql(sql);
    q.macroByName(QStringLiteral("Where")).value = QStringLiteral(" AND IsMovement = 1");
    q.open();
    q.SetTableName(QStringLiteral("CFGMOVE"));
    // Setting the name closes the query even when the text is kept, and the index definitions are
    // read again.
    QVERIFY(!q.active());
    QCOMPARE(q.sql(), sql);
    QCOMPARE(q.IndexDefs().size(), 2);
    q.open();
    // The macro kept its value: IsMovement = 1 leaves COURT and ARRAIGN.
    QCOMPARE(q.recordCount(), 2);
    // Another spelling is another table name: the statement is replaced.
    q.SetTableName(QStringLiteral("cfgmove"));
    QCOMPARE(q.sql(), (QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM cfgmove")}));
    QCOMPARE(q.IndexDefs().size(), 2);
    // An empty name only closes.
    q.open();
    q.SetTableName(QStringLiteral("  "));
    QVERIFY(!q.active());
    QCOMPARE(q.TableName(), QString());
    // A blank name clears TableName, but the index definitions read before stay in place.
    QCOMPARE(q.IndexDefs().size(), 2);
  }

  void withoutConnectionNothingIsRead() {
    TNvMSSearchQuery q;
    q.SetTableName(QStringLiteral("CFGMOVE"));
    QVERIFY(q.IndexDefs().isEmpty());
    q.setConnection(conn.get());
    // Loaded() reads the definitions that could not be read while there was no connection.
    q.Loaded();
    QCOMPARE(q.IndexDefs().size(), 2);
    q.AutoLoadIndexDefs = false;
    q.SetIndexDefs({});
    // With AutoLoadIndexDefs off, Loaded() does not fill the emptied list.
    q.Loaded();
    QVERIFY(q.IndexDefs().isEmpty());
  }
};

QTEST_MAIN(TestNvMSSearchQuery)
#include "test_nvmssearchquery.moc"
