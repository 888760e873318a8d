// The record locks of the rows an UPDATE or DELETE of a suite connection
// reaches: which rows a statement reaches, a row another workstation holds
// refusing the statement unsent, the program's own held rows passing, and
// the locks let go after the statement or when its transaction ends.
#include <QTemporaryDir>
#include <QTest>

#include "foundation/db/changelocks.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/db/connection.h"
#include "platform/db/sqlitebackend.h"
#include "support/otherworkstation.h"
#include "support/sessioncheckpause.h"
#include "support/testsql.h"

using namespace hv::db;

// Each test runs on a fresh JAIL.db with KRMOVE, whose rows have UniqueKeys, and NOKEY, which has
// none; lock tables are found in the tempdb schema.
class TestChangeLocks : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  // Every connection built from this string, including the other workstation's, opens the same
  // JAIL.db in the test folder.
  QString jail() const { return QStringLiteral("Provider=SQLite;Data Source=%1/JAIL.db").arg(dir_.path()); }
  // Reads COMPLETE of the row with the given UniqueKey; the first row of the result is used, so
  // the key must exist.
  int stored(Connection &c, const QString &key) {
    return c.select(QStringLiteral("SELECT COMPLETE FROM KRMOVE WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), key}})
        .rows.front()
        .value(0)
        .toInt();
  }
  // Lists the tempdb tables whose names start with ##LOCK, sorted by name; the expected values
  // show names of the form ##LOCK-database.table.UniqueKey.
  QStringList lockTables(Connection &c) {
    QStringList names;
    for (const auto &row : c.select(QStringLiteral("SELECT name FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%' "
                                                   "ORDER BY name"))
                               .rows)
      names << row.value(0).toString();
    return names;
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    // Removing both files first means no rows or lock tables from the previous test remain.
    QFile::remove(dir_.filePath(QStringLiteral("JAIL.db")));
    QFile::remove(dir_.filePath(QStringLiteral("tempdb.db")));
    createSqliteDatabase(dir_.filePath(QStringLiteral("JAIL.db")));
    Connection c;
    c.setConnectionString(jail());
    hv::test::ownSql([&] {
      c.execute(QStringLiteral("CREATE TABLE KRMOVE (MOVENO varchar(15), COMPLETE bit, UNIQUEKEY varchar(22) PRIMARY KEY)"));
      c.execute(QStringLiteral("CREATE TABLE NOKEY (ID int PRIMARY KEY, NAME varchar(10))"));
    });
    // Three KRMOVE rows start with COMPLETE 0; the later UPDATE with LIKE 'MOV%' reaches all
    // three.
    c.execute(QStringLiteral("INSERT INTO KRMOVE VALUES ('MOV0001', 0, 'MOVEONE'), ('MOV0002', 0, 'MOVETWO'), "
                             "('MOV0003', 0, 'MOVETHREE')"));
    c.execute(QStringLiteral("INSERT INTO NOKEY VALUES (1, 'a')"));
  }

  // Which table a statement changes and how its rows are read.
  void rowsAStatementReaches_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("reached");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("select");
    QTest::addColumn<int>("skip");
    QTest::addRow("update") << "UPDATE KRMOVE SET COMPLETE = :C WHERE MOVENO = :M" << true << "KRMOVE"
                            << "SELECT UNIQUEKEY FROM KRMOVE WHERE MOVENO = :M" << 0;
    QTest::addRow("update, lines") << "UPDATE KRMove\nSET COMPLETE = 1\nWHERE BOOKNO = :B AND X IN (SELECT Y FROM Z)"
                                   << true << "KRMove"
                                   << "SELECT UNIQUEKEY FROM KRMove WHERE BOOKNO = :B AND X IN (SELECT Y FROM Z)" << 0;
    // The sub-query in SET goes away with the SET clause, and only the outer WHERE is kept.
    QTest::addRow("update, a sub-query in SET")
        << "UPDATE T SET A = (SELECT MAX(A) FROM U WHERE U.K = T.K) WHERE K = :K" << true << "T"
        << "SELECT UNIQUEKEY FROM T WHERE K = :K" << 0;
    // For UPDATE ... FROM, the alias m resolves to KRMOVE, and the select keeps the FROM and the
    // join, reading m.UNIQUEKEY.
    QTest::addRow("update from, alias") << "UPDATE m SET COMPLETE = 1 FROM KRMOVE m JOIN KARROW k ON k.B = m.B WHERE k.X = 1"
                                        << true << "KRMOVE"
                                        << "SELECT m.UNIQUEKEY FROM KRMOVE m JOIN KARROW k ON k.B = m.B WHERE k.X = 1" << 0;
    QTest::addRow("update, whole table") << "UPDATE CFGPROPL SET AVAILABLE = 1" << true << "CFGPROPL"
                                         << "SELECT UNIQUEKEY FROM CFGPROPL" << 0;
    // The select keeps only the WHERE part, so skipPositional 1 says the first ?, the one for SET,
    // is not passed to it.
    QTest::addRow("update, positional") << "UPDATE T SET A = ? WHERE K = ?" << true << "T"
                                        << "SELECT UNIQUEKEY FROM T WHERE K = ?" << 1;
    QTest::addRow("delete from") << "delete from KREVENT WHERE LINK_TO_KREVNPER = :K or UNIQUEKEY = :K" << true << "KREVENT"
                                 << "SELECT UNIQUEKEY FROM KREVENT WHERE LINK_TO_KREVNPER = :K or UNIQUEKEY = :K" << 0;
    // [JAIL] is the connection's own database, so database stays empty, as for an unqualified
    // name.
    QTest::addRow("delete, own database") << "DELETE [JAIL].[dbo].[KRINCPER] WHERE UNIQUEKEY = :K" << true << "KRINCPER"
                                          << "SELECT UNIQUEKEY FROM [JAIL].[dbo].[KRINCPER] WHERE UNIQUEKEY = :K" << 0;
    // Only the statement before the ';' becomes the select.
    QTest::addRow("delete, first statement") << "DELETE FROM T WHERE K = 1; SELECT @@ROWCOUNT" << true << "T"
                                             << "SELECT UNIQUEKEY FROM T WHERE K = 1" << 0;
    QTest::addRow("another database") << "UPDATE MNI.dbo.MNI SET KARROW = 1 WHERE ECSOID = :E" << true << "MNI"
                                      << "SELECT UNIQUEKEY FROM MNI.dbo.MNI WHERE ECSOID = :E" << 0;
    QTest::addRow("another database, ..") << "UPDATE Cfg..CfgIPCamera SET A = 1" << true << "CfgIPCamera"
                                          << "SELECT UNIQUEKEY FROM Cfg..CfgIPCamera" << 0;
    QTest::addRow("another database, from") << "UPDATE m SET KARROW = 0 FROM [MNI].[dbo].[MNI] m WHERE m.E = :E"
                                             << true << "MNI"
                                             << "SELECT m.UNIQUEKEY FROM [MNI].[dbo].[MNI] m WHERE m.E = :E" << 0;
    // A #table, DELETE TOP and INSERT are not reached: the call returns false, and the rest of the
    // row goes unchecked.
    QTest::addRow("temporary table") << "DELETE FROM #work WHERE A = 1" << false << "" << "" << 0;
    QTest::addRow("top") << "DELETE TOP (1) FROM T WHERE A = 1" << false << "" << "" << 0;
    QTest::addRow("insert") << "INSERT INTO T (A) VALUES (1)" << false << "" << "" << 0;
  }
  void rowsAStatementReaches() {
    QFETCH(QString, sql);
    QFETCH(bool, reached);
    QFETCH(QString, table);
    QFETCH(QString, select);
    QFETCH(int, skip);
    ChangedRowsQuery q;
    QCOMPARE(ChangedRowsQueryOf(sql, QStringLiteral("JAIL"), &q), reached);
    if (!reached) return;
    QCOMPARE(q.table, table);
    QCOMPARE(q.select.simplified(), select.simplified());
    QCOMPARE(q.skipPositional, skip);
    // Rows of another database are locked under that database's name.
    const QString named = QString(QTest::currentDataTag()).startsWith(QLatin1String("another database"))
                              ? (q.table == QLatin1String("CfgIPCamera") ? QStringLiteral("Cfg") : QStringLiteral("MNI"))
                              : QString();
    QCOMPARE(q.database, named);
  }

  // A row of another database that another workstation holds (the person
  // index's row the release marks out of jail) refuses the statement as
  // one of the connection's own database does.
  void aRowOfAnotherDatabaseHeldElsewhereRefusesTheStatement() {
    // MNI.db is made beside JAIL.db, and the statement below reaches MNI.dbo.MNI through the JAIL
    // connection. The inner block ends the setup connection before the other workstation opens
    // one.
    createSqliteDatabase(dir_.filePath(QStringLiteral("MNI.db")));
    const QString mni = QStringLiteral("Provider=SQLite;Data Source=%1/MNI.db").arg(dir_.path());
    {
      Connection c;
      c.setConnectionString(mni);
      hv::test::ownSql([&] {
        c.execute(QStringLiteral("CREATE TABLE MNI (ECSOID varchar(22), KARROW bit, UNIQUEKEY varchar(22) PRIMARY KEY)"));
      });
      c.execute(QStringLiteral("INSERT INTO MNI VALUES ('PERSON1', 1, 'MNIONE')"));
    }
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    hv::test::OtherWorkstation other(mni, QStringLiteral("MNI"), QStringLiteral("MNIONE"));
    QVERIFY(other.edit());
    TNvSQLDatabase db;
    db.setConnectionString(jail());
    const QString release = QStringLiteral("UPDATE MNI.dbo.MNI SET KARROW = 0 WHERE ECSOID = :E");
    const ParamValues person{{QStringLiteral("E"), QStringLiteral("PERSON1")}};
    // The refusal comes before the UPDATE is sent: KARROW stays 1, and the one lock table left is
    // the other workstation's, named after MNI.
    QVERIFY_THROWS_EXCEPTION(ENvDBLockError, db.execute(release, person));
    QCOMPARE(db.select(QStringLiteral("SELECT KARROW FROM MNI.dbo.MNI")).rows.front().value(0).toInt(), 1);
    QCOMPARE(lockTables(db), QStringList{QStringLiteral("##LOCK-MNI.MNI.MNIONE")});
    other.change(QStringLiteral("KARROW"), 1);
    // Once the other workstation has saved, the same statement changes its one row and leaves no
    // lock table.
    QCOMPARE(db.execute(release, person), 1);
    QCOMPARE(lockTables(db), QStringList{});
    // MNI.db is removed here because init deletes only JAIL.db and tempdb.db.
    QFile::remove(dir_.filePath(QStringLiteral("MNI.db")));
  }

  // A row another workstation holds refuses the statement unsent, whether
  // in a transaction or not; the rows it reached are not left locked.
  void aRowHeldElsewhereRefusesTheStatement_data() {
    QTest::addColumn<bool>("inTransaction");
    QTest::addRow("on its own") << false;
    QTest::addRow("in a transaction") << true;
  }
  // MOVETWO is held elsewhere, so the UPDATE over all three rows throws ENvDBLockError. Every
  // COMPLETE stays 0, and only the other workstation's lock remains, so MOVEONE and MOVETHREE are
  // not left locked. After the other save, the UPDATE changes 3 rows, and its locks go with it.
  void aRowHeldElsewhereRefusesTheStatement() {
    QFETCH(bool, inTransaction);
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    hv::test::OtherWorkstation other(jail(), QStringLiteral("KRMOVE"), QStringLiteral("MOVETWO"));
    QVERIFY(other.edit());
    TNvSQLDatabase db;
    db.setConnectionString(jail());
    if (inTransaction) db.startTransaction();
    QVERIFY_THROWS_EXCEPTION(ENvDBLockError, db.execute(QStringLiteral("UPDATE KRMOVE SET COMPLETE = 1 WHERE MOVENO "
                                                                       "LIKE 'MOV%'")));
    if (inTransaction) db.rollback();
    for (const char *key : {"MOVEONE", "MOVETWO", "MOVETHREE"}) QCOMPARE(stored(db, QLatin1String(key)), 0);
    QCOMPARE(lockTables(db), QStringList{QStringLiteral("##LOCK-JAIL.KRMOVE.MOVETWO")});
    // The other workstation's save goes through; then the statement does.
    other.change(QStringLiteral("COMPLETE"), 0);
    QCOMPARE(db.execute(QStringLiteral("UPDATE KRMOVE SET COMPLETE = 1 WHERE MOVENO LIKE 'MOV%'")), 3);
    QCOMPARE(lockTables(db), QStringList{});
  }

  // The locks a change takes last as long as its transaction: another
  // workstation cannot edit those rows before the commit or rollback, and
  // can after it. A row the program's own edit holds passes under that
  // lock, which stays the edit's. A table without a UniqueKey has no locks.
  void locksLastAsLongAsTheTransaction_data() {
    QTest::addColumn<bool>("commit");
    QTest::addRow("committed") << true;
    QTest::addRow("rolled back") << false;
  }
  void locksLastAsLongAsTheTransaction() {
    QFETCH(bool, commit);
    hv::test::SessionCheckPause pause;
    TNvSQLDatabase db;
    db.setConnectionString(jail());
    // The program's own edit locks MOVEONE before the transaction starts.
    TNvMSQuery own;
    own.setConnection(&db);
    own.setSqlText(QStringLiteral("SELECT * FROM KRMOVE WHERE UNIQUEKEY = 'MOVEONE'"));
    own.open();
    own.edit();
    // This workstation never calls edit(), so it only tests with couldEdit and holds nothing.
    hv::test::OtherWorkstation other(jail(), QStringLiteral("KRMOVE"), QStringLiteral("MOVETWO"));
    db.startTransaction();
    // The DELETE reaches MOVEONE and MOVETWO; NOKEY's update adds no lock table because that table
    // has no UniqueKey.
    QCOMPARE(db.execute(QStringLiteral("DELETE FROM KRMOVE WHERE UNIQUEKEY IN ('MOVEONE', 'MOVETWO')")), 2);
    QCOMPARE(db.execute(QStringLiteral("UPDATE NOKEY SET NAME = 'b'")), 1);
    QCOMPARE(lockTables(db), (QStringList{QStringLiteral("##LOCK-JAIL.KRMOVE.MOVEONE"),
                                          QStringLiteral("##LOCK-JAIL.KRMOVE.MOVETWO")}));
    // During the transaction MOVETWO's lock keeps the other workstation out.
    QVERIFY(!other.couldEdit());
    if (commit)
      db.commit();
    else
      db.rollback();
    // After either ending only MOVEONE's lock stays, still the edit's, until cancel() lets it go.
    QCOMPARE(lockTables(db), QStringList{QStringLiteral("##LOCK-JAIL.KRMOVE.MOVEONE")});
    // After a commit MOVETWO is deleted, so couldEdit is checked only after the rollback, when the
    // row still exists.
    if (!commit) QVERIFY(other.couldEdit());
    own.cancel();
    QCOMPARE(lockTables(db), QStringList{});
  }
};

QTEST_MAIN(TestChangeLocks)
#include "test_changelocks.moc"
