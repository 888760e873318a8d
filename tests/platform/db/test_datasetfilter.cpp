// A dataset's filter: the rows it keeps after fetching, null tests, AND
// before OR, a change of filter fetching again, malformed expressions.
#include <QTest>

#include "platform/db/connection.h"
#include "support/testsql.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetfilter.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlitebackend.h"

using namespace hv::db;

class TestDataSetFilter : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  std::unique_ptr<Connection> conn;

  QStringList cellsOf(DataSet &q) {
    QStringList out;
    for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QStringLiteral("CELLNO")).asString();
    return out;
  }

 private slots:
  void initTestCase() {
    createSqliteDatabase(dir.filePath(QStringLiteral("JAIL.db")));
    conn = std::make_unique<Connection>();
    conn->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("JAIL.db")));
    hv::test::ownSql([&] {
      conn->execute(QStringLiteral("CREATE TABLE CFGCELL (CELLNO varchar(10), ALLOWMANY bit, ALLOW int, ONCELL int)"));
    });
    // C1 room left, C2 full, C3 allows many (and is over), C4 no limits
    // known, C5 full by more, C6 nothing known about many.
    conn->execute(QStringLiteral("INSERT INTO CFGCELL VALUES ('C1', 0, 2, 1), ('C2', 0, 2, 2), ('C3', 1, 1, 3),"
                                 " ('C4', 0, NULL, NULL), ('C5', 0, 1, 4), ('C6', NULL, 4, 1)"));
  }

  void keepsRows_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("allow many") << "ALLOWMANY <> NULL AND ALLOWMANY = TRUE" << QStringList{"C3"};
    // AND before OR: C3 passes by its second half alone.
    QTest::newRow("available") << "ALLOW <> NULL AND ONCELL <> NULL AND ALLOWMANY <> NULL AND ONCELL < ALLOW OR ALLOWMANY = TRUE"
                               << QStringList{"C1", "C3"};
    QTest::newRow("full") << "ONCELL <> NULL AND ALLOW <> NULL AND ONCELL >= ALLOW" << QStringList{"C2", "C3", "C5"};
    QTest::newRow("none") << "" << QStringList{"C1", "C2", "C3", "C4", "C5", "C6"};
    QTest::newRow("is null") << "ALLOW = NULL" << QStringList{"C4"};
    QTest::newRow("not, brackets, text") << "NOT (CELLNO = 'C1' OR CELLNO = 'C2') AND ONCELL > 2" << QStringList{"C3", "C5"};
    QTest::newRow("split operator") << "ONCELL > = 4" << QStringList{"C5"};
  }
  void keepsRows() {
    QFETCH(QString, expression);
    QFETCH(QStringList, cells);
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT CELLNO, ALLOWMANY, ALLOW, ONCELL FROM CFGCELL ORDER BY CELLNO"));
    q.setFilter(expression);
    q.setFiltered(true);
    q.open();
    QCOMPARE(cellsOf(q), cells);
    QCOMPARE(q.recordCount(), int(cells.size()));
  }

  void changingTheFilterFetchesAgain() {
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT CELLNO, ALLOWMANY, ALLOW, ONCELL FROM CFGCELL ORDER BY CELLNO"));
    q.open();
    QCOMPARE(q.recordCount(), 6);
    q.setFilter(QStringLiteral("ALLOWMANY = TRUE"));
    QCOMPARE(q.recordCount(), 6);  // not switched on yet
    q.setFiltered(true);
    QCOMPARE(cellsOf(q), QStringList{"C3"});
    q.setFilter(QStringLiteral("ONCELL = 1"));
    QCOMPARE(cellsOf(q), (QStringList{"C1", "C6"}));
    q.setFiltered(false);
    QCOMPARE(q.recordCount(), 6);
  }

  // Switching the filter on or off keeps the current row current while it
  // is listed, though rows before it came or went; a row the filter hides
  // leaves the position where it was.
  void switchingKeepsTheCurrentRow_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rows before it hidden") << "CELLNO <> 'C1' AND CELLNO <> 'C2'" << true << "C4" << "C4";
    QTest::newRow("rows before it shown again") << "CELLNO <> 'C1' AND CELLNO <> 'C2'" << false << "C4" << "C4";
    QTest::newRow("itself hidden") << "CELLNO <> 'C4'" << true << "C4" << "C5";
  }
  void switchingKeepsTheCurrentRow() {
    QFETCH(QString, filter);
    QFETCH(bool, on);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    hv::test::ownSql(
        [&] { conn->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS KEYEDCELL (CELLNO varchar(10), UNIQUEKEY varchar(22))")); });
    conn->execute(QStringLiteral("DELETE FROM KEYEDCELL"));
    conn->execute(QStringLiteral("INSERT INTO KEYEDCELL VALUES ('C1', 'K1'), ('C2', 'K2'), ('C3', 'K3'), ('C4', 'K4'),"
                                 " ('C5', 'K5')"));
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT CELLNO, UNIQUEKEY FROM KEYEDCELL ORDER BY CELLNO"));
    q.setFilter(filter);
    q.setFiltered(!on);
    q.open();
    QVERIFY(q.locate(QStringLiteral("CELLNO"), current));
    int scrolls = 0;
    q.afterScroll = [&](DataSet &) { ++scrolls; };
    q.setFiltered(on);
    QCOMPARE(q.fieldByName(QStringLiteral("CELLNO")).asString(), expected);
    QCOMPARE(scrolls, 1);  // the lists that follow it are told
  }

  void malformedOrUnknown() {
    DataSet q;
    QVERIFY_THROWS_EXCEPTION(DbError, q.setFilter(QStringLiteral("ALLOW <")));
    QVERIFY_THROWS_EXCEPTION(DbError, q.setFilter(QStringLiteral("(ALLOW = 1")));
    QVERIFY_THROWS_EXCEPTION(DbError, q.setFilter(QStringLiteral("CELLNO = 'C1")));
    QVERIFY(q.filter().isEmpty());
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT CELLNO FROM CFGCELL"));
    q.setFilter(QStringLiteral("NOSUCH = 1"));
    q.setFiltered(true);
    QVERIFY_THROWS_EXCEPTION(DbError, q.open());
  }
};

QTEST_GUILESS_MAIN(TestDataSetFilter)
#include "test_datasetfilter.moc"
