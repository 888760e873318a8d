// The shared database helper routines.
#include <QSignalSpy>
#include <QTest>

#include "foundation/db/dbhelpers.h"
#include "support/testsql.h"
#include "foundation/db/nvdatasets.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlitebackend.h"

using namespace hv::db;

// Each slot works against one SQLite file made in a temporary directory, so the rows written by
// initTestCase and changed by later slots are shared by every slot in declaration order.
class TestDbHelpers : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  // A single connection is used by all slots; refreshAndRelocate puts the table back to its five
  // starting rows so that the lock tests after it see K1 to K5 as before.
  std::unique_ptr<Connection> conn;

  // Builds an unopened dataset on the shared connection; the object name shows up in error
  // messages, as the "DataSet: qryB" check shows.
  std::unique_ptr<DataSet> query(const QString &sql, const QString &name = QStringLiteral("qry")) {
    auto q = std::make_unique<DataSet>();
    q->setObjectName(name);
    q->setConnection(conn.get());
    q->setSqlText(sql);
    return q;
  }

 private slots:
  void initTestCase() {
    createSqliteDatabase(dir.filePath(QStringLiteral("JAIL.db")));
    conn = std::make_unique<Connection>();
    conn->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("JAIL.db")));
    hv::test::ownSql([&] {
      conn->execute(QStringLiteral("CREATE TABLE KRMOVE (BOOKNO varchar(15), MOVENO varchar(15), UNIQUEKEY varchar(22) PRIMARY KEY)"));
    });
    // Worked rows: i % 2 gives B1 for i = 1, 3, 5 and B0 for 2 and 4; the move number is
    // zero-padded to four digits (3 gives MOV0003); keys run K1 to K5.
    for (int i = 1; i <= 5; ++i)
      conn->execute(QStringLiteral("INSERT INTO KRMOVE VALUES (:b, :m, :k)"),
                    {{QStringLiteral("b"), QStringLiteral("B%1").arg(i % 2)},
                     {QStringLiteral("m"), QStringLiteral("MOV%1").arg(i, 4, 10, QChar(u'0'))},
                     {QStringLiteral("k"), QStringLiteral("K%1").arg(i)}});
  }

  void paramsSingleAndMany() {
    auto q = query(QStringLiteral("SELECT * FROM KRMOVE WHERE BOOKNO = :BOOKNO AND MOVENO >= :MOVENO"));
    // The names in the "; "-separated list take the values in order; B1 has MOV0001, MOV0003 and
    // MOV0005, and MOVENO >= MOV0003 keeps two of them, which works as a string comparison only
    // because of the zero padding.
    SetParamsAndOpen(q.get(), QStringLiteral("BOOKNO; MOVENO"), QVariantList{QStringLiteral("B1"), QStringLiteral("MOV0003")});
    QCOMPARE(q->recordCount(), 2);
    auto one = query(QStringLiteral("SELECT * FROM KRMOVE WHERE BOOKNO = :BOOKNO"));
    // The single-value form takes one name and one value; B0 matches K2 and K4.
    SetParamsAndOpen(one.get(), QStringLiteral("BOOKNO"), QStringLiteral("B0"));
    QCOMPARE(one->recordCount(), 2);
  }

  // qryB has no BOOKNO parameter, so the helper fails on the second dataset in the list: the first
  // is already open and the third is never touched.
  void manyStopsAtTheFailingDataSet() {
    auto a = query(QStringLiteral("SELECT * FROM KRMOVE WHERE BOOKNO = :BOOKNO"), QStringLiteral("qryA"));
    auto b = query(QStringLiteral("SELECT * FROM KRMOVE WHERE MOVENO = :OTHER"), QStringLiteral("qryB"));
    auto c = query(QStringLiteral("SELECT * FROM KRMOVE WHERE BOOKNO = :BOOKNO"), QStringLiteral("qryC"));
    try {
      SetParamsAndOpenMany({a.get(), b.get(), c.get()}, QStringLiteral("BOOKNO"), QStringLiteral("B1"));
      QFAIL("no error");
    } catch (const DbError &e) {
      QVERIFY(e.message().endsWith(QStringLiteral("\nDataSet: qryB")));
    }
    QVERIFY(a->active());
    QCOMPARE(a->recordCount(), 3);
    QVERIFY(!c->active());
    // An invalid value shows that the parameter was never assigned.
    QVERIFY(!c->paramByName(QStringLiteral("BOOKNO")).value.isValid());
  }

  void orderByRoutines_data() {
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected");
    // Normalizing trims, upper-cases and drops every space, so the spellings in this row and the
    // next give the same text and can be compared.
    QTest::newRow("normalize") << "normalize" << " M.SCHMOVDATE desc, M.SCHMOVTIME" << "" << "M.SCHMOVDATEDESC,M.SCHMOVTIME";
    QTest::newRow("normalize same") << "normalize" << "m.schmovdate DESC,m.schmovtime" << "" << "M.SCHMOVDATEDESC,M.SCHMOVTIME";
    // Each item of the list is flipped, and an item with no direction counts as ascending; the
    // items are joined by commas with no space.
    QTest::newRow("toggle list") << "toggleAll" << "LNAME, FNAME DESC" << "" << "LNAME DESC,FNAME ASC";
    QTest::newRow("toggle desc") << "toggle" << "LNAME DESC" << "" << "LNAME ASC";
    QTest::newRow("toggle asc") << "toggle" << "LNAME ASC" << "" << "LNAME DESC";
    QTest::newRow("toggle none") << "toggle" << "LNAME" << "" << "LNAME DESC";
    // Only the upper-case word is taken as a direction, so a lower-case desc gets DESC appended.
    QTest::newRow("toggle lower desc stays") << "toggle" << "LNAME desc" << "" << "LNAME desc DESC";
    QTest::newRow("strip") << "strip" << "LNAME DESC" << "" << "LNAME";
    // Items from the first list are upper-cased and kept; the second list adds only the columns
    // not already present, so its FNAME DESC is dropped and MNAME is appended.
    QTest::newRow("merge") << "merge" << "lname desc, fname" << "FNAME DESC, MNAME" << "LNAME DESC,FNAME,MNAME";
  }
  void orderByRoutines() {
    QFETCH(QString, routine);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    QString r;
    // The routine is picked by name; a name that matches none of them leaves r empty.
    if (routine == QLatin1String("normalize")) r = NormalizeOrderBy(a);
    if (routine == QLatin1String("toggleAll")) r = ToggleOrderByDirections(a);
    if (routine == QLatin1String("toggle")) r = ToggleSortDirection(a);
    if (routine == QLatin1String("strip")) r = StripSortDirection(a);
    if (routine == QLatin1String("merge")) r = MergeOrderBy(a, b);
    QCOMPARE(r, expected);
  }

  // The counter is set up after the first open, so it counts only reopens caused by the helper.
  void orderByChangesOnlyWhenDifferent() {
    auto q = query(QStringLiteral("SELECT * FROM KRMOVE M ORDER BY M.MOVENO desc, M.BOOKNO"));
    q->open();
    int opened = 0;
    q->afterOpen = [&](DataSet &) { ++opened; };
    // After normalization this equals the statement's "M.MOVENO desc, M.BOOKNO", so the dataset is
    // not reopened.
    SetOrderByIfChanged(q.get(), QStringLiteral("m.moveno DESC,m.bookno"));
    QCOMPARE(opened, 0);
    SetOrderByIfChanged(q.get(), QStringLiteral("M.MOVENO"));
    QCOMPARE(opened, 1);
    // Once reordered ascending and reopened, the first row is the lowest move number.
    QCOMPARE(q->fieldByName(QStringLiteral("MOVENO")).asString(), QStringLiteral("MOV0001"));
    QCOMPARE(GetOrderByTrimmed(q.get()), QStringLiteral("M.MOVENO"));
  }

  // An order the database refuses leaves the query as it was: its text,
  // its rows and its current row; the error goes to the caller.
  void aRefusedOrderLeavesTheQuery() {
    // The self-join gives the alias N, so the refused order can name a column of a table that is
    // part of the statement.
    auto q = query(QStringLiteral("SELECT M.* FROM KRMOVE M JOIN KRMOVE N ON N.UNIQUEKEY = M.UNIQUEKEY ORDER BY M.MOVENO"));
    q->open();
    // Row numbers start at zero: row 2 under MOVENO order is MOV0003, which is K3.
    q->setRecNo(2);
    const QString sql = q->sqlText();
    // SQLite refuses the unknown column when the reordered statement is run.
    QVERIFY_THROWS_EXCEPTION(DbError, SetOrderByIfChanged(q.get(), QStringLiteral("N.NO_SUCH_COLUMN")));
    QCOMPARE(q->sqlText(), sql);
    QVERIFY(q->active());
    QCOMPARE(q->recordCount(), 5);
    QCOMPARE(q->fieldByName(QStringLiteral("UNIQUEKEY")).asString(), QStringLiteral("K3"));
    // A successful reorder lands on the first row: B0's MOV0002 sorts before every B1 row.
    SetOrderByIfChanged(q.get(), QStringLiteral("M.BOOKNO, M.MOVENO"));
    QCOMPARE(q->fieldByName(QStringLiteral("MOVENO")).asString(), QStringLiteral("MOV0002"));
  }

  // Controls hear nothing while disabled, and the whole state once enabled.
  void disabledControlsHearOnceAtTheEnd() {
    auto q = query(QStringLiteral("SELECT * FROM KRMOVE ORDER BY MOVENO"));
    QSignalSpy resets(q.get(), &DataSet::rowsReset);
    QSignalSpy moves(q.get(), &DataSet::currentChanged);
    // Disabling is counted, so two disables need two enables before anything is heard.
    q->disableControls();
    q->disableControls();
    q->open();
    q->setRecNo(2);
    q->enableControls();
    QVERIFY(q->controlsDisabled());
    QCOMPARE(resets.size(), 0);
    QCOMPARE(moves.size(), 0);
    q->enableControls();
    QVERIFY(!q->controlsDisabled());
    QCOMPARE(resets.size(), 1);
    QCOMPARE(moves.size(), 1);
    // The first argument of the signal is the current row, 2.
    QCOMPARE(moves.front().front().toInt(), 2);
    q->next();
    QCOMPARE(moves.size(), 2);
  }

  void refreshAndRelocate() {
    auto q = query(QStringLiteral("SELECT * FROM KRMOVE ORDER BY MOVENO"));
    q->open();
    // Row 3 under MOVENO order is MOV0004, which is K4.
    q->setRecNo(3);
    // MOV0000 sorts first and pushes K4 from row 3 to row 4; relocation follows the row's values,
    // not its position.
    conn->execute(QStringLiteral("INSERT INTO KRMOVE VALUES ('B9', 'MOV0000', 'K0')"));
    RefreshAndRelocate(q.get());
    QCOMPARE(q->fieldByName(QStringLiteral("UNIQUEKEY")).asString(), QStringLiteral("K4"));
    QCOMPARE(q->recNo(), 4);
    // The remembered row has vanished: first row.
    conn->execute(QStringLiteral("DELETE FROM KRMOVE WHERE UNIQUEKEY = 'K4'"));
    RefreshAndRelocate(q.get());
    QCOMPARE(q->recNo(), 0);
    // These two statements put the table back to K1 to K5 for the slots that follow.
    conn->execute(QStringLiteral("INSERT INTO KRMOVE VALUES ('B0', 'MOV0004', 'K4')"));
    conn->execute(QStringLiteral("DELETE FROM KRMOVE WHERE UNIQUEKEY = 'K0'"));
    // A closed dataset only takes the new text.
    q->close();
    RefreshAndRelocate(q.get(), QStringLiteral("SELECT * FROM KRMOVE ORDER BY MOVENO DESC"));
    QVERIFY(!q->active());
    QVERIFY(q->sqlText().endsWith(QStringLiteral("DESC")));
    // Passing true leaves the closed query open.
    RefreshQueryAndRelocate(q.get(), true);
    QVERIFY(q->active());
  }

  void executeScalar() {
    // The positional list binds :B; B1 has three rows.
    QCOMPARE(ExecuteScalar(conn.get(), QStringLiteral("SELECT count(*) FROM KRMOVE WHERE BOOKNO = :B"), {QStringLiteral("B1")}).toInt(), 3);
    // A query that returns no row gives a null variant.
    QVERIFY(ExecuteScalar(conn.get(), QStringLiteral("SELECT MOVENO FROM KRMOVE WHERE 1 = 0")).isNull());
  }

  void rowLocksByKey() {
    QVERIFY(LockRowByKey(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("K1")));
    // A key with no row is not locked and returns false.
    QVERIFY(!LockRowByKey(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("NOPE")));
    // Held by this program already: refused like any other holder.
    QVERIFY_THROWS_EXCEPTION(ENvDBLockError, LockRowByKey(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("K1")));
    // A condition whose third row is held: nothing of this call stays locked.
    QStringList keys;
    // The ORDER BY sets the locking order K5, K3, K1, so the held K1 is met third and K5 and K3
    // are let go again.
    QVERIFY_THROWS_EXCEPTION(ENvDBLockError, LockRowsWhere(conn.get(), QStringLiteral("KRMOVE"),
                                                           QStringLiteral("UNIQUEKEY IN ('K3','K5','K1') ORDER BY UNIQUEKEY DESC"), &keys));
    QVERIFY(keys.isEmpty());
    // An empty table name still finds a lock by its key; K5 returns false because the failed call
    // kept no lock on it.
    QVERIFY(!UnlockRowByKey(conn.get(), QString(), QStringLiteral("K5")));
    QVERIFY(UnlockRowByKey(conn.get(), QString(), QStringLiteral("K1")));
    QVERIFY(!UnlockRowByKey(conn.get(), QString(), QStringLiteral("K1")));
    // B1 holds K1, K3 and K5, and none of them is locked after the unlock above, so all three are
    // locked.
    LockRowsWhere(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("BOOKNO = 'B1'"), &keys);
    QCOMPARE(keys.size(), 3);
    UnlockRowsWhere(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("BOOKNO = 'B1'"));
    QVERIFY(!UnlockRowByKey(conn.get(), QString(), keys.first()));
  }

  // At the program's end (or after a failed start) the registry's release
  // drops every lock it holds: no lock table is left for other programs.
  void releaseAllRowLocksLeavesNoLockTable() {
    // Each held lock shows up as one table named ##LOCK-… in the tempdb schema, so three locks
    // give three tables.
    auto lockTables = [&] {
      return conn->select(QStringLiteral("SELECT count(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK-%'"))
          .rows.front().value(0).toInt();
    };
    QCOMPARE(lockTables(), 0);
    QVERIFY(LockRowByKey(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("K1")));
    LockRowsWhere(conn.get(), QStringLiteral("KRMOVE"), QStringLiteral("UNIQUEKEY IN ('K3', 'K5')"));
    QCOMPARE(lockTables(), 3);
    ReleaseAllRowLocks();
    QCOMPARE(lockTables(), 0);
    QVERIFY(!UnlockRowByKey(conn.get(), QString(), QStringLiteral("K3")));
    // Editing and cancelling each of the released rows through a dataset does not leave a lock
    // table behind.
    TNvMSQuery other;
    other.setConnection(conn.get());
    other.setSqlText(QStringLiteral("SELECT MOVENO, UNIQUEKEY FROM KRMOVE WHERE UNIQUEKEY IN ('K1', 'K3', 'K5')"));
    other.open();
    for (; !other.eof(); other.next()) {
      other.edit();
      other.cancel();
    }
    QCOMPARE(lockTables(), 0);
  }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDbHelpers)
#include "test_dbhelpers.moc"
