// Writes held back: what a statement changes is read from its text, and
// while a hold lives the writes it covers are refused before they reach
// the database, whether a dataset or a statement of a connection sends
// them; what it does not cover, and every read, goes on.
#include <QTemporaryDir>
#include <QTest>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlitebackend.h"
#include "platform/db/writehold.h"
#include "support/testsql.h"

using namespace hv::db;

// Two things are checked against one SQLite file made once in initTestCase: that writeTargets
// reads a statement's text into verb, database and object triples, and that while a WriteHold is
// in scope, heldWriteReason gives its reason for each target its predicate refuses, so that every
// write path of Connection and DataSet throws a DbError carrying that reason. The metatype
// declaration lets the data-driven test carry an expected QVector<WriteTarget> as a column. The
// setup statements go through hv::test::ownSql.
Q_DECLARE_METATYPE(QVector<hv::db::WriteTarget>)

namespace {
// Fields are in the order verb, database, object; an empty string stands where the text names no
// database or object.
WriteTarget target(const char *verb, const char *database, const char *object) {
  return {QLatin1String(verb), QLatin1String(database), QLatin1String(object)};
}
// Refuses every write but those of temporary tables.
bool allButTemporary(const WriteTarget &t) { return !t.object.startsWith(u'#') && t.database != QLatin1String("TEMPDB"); }
}  // namespace

class TestWriteHold : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  // Connection string of the shared JAIL.db, set in initTestCase and used by every later slot.
  QString cs;

  // Takes the first column of the first row, so it relies on COUNT(*) returning exactly one row.
  int rows(Connection &c) {
    return hv::test::ownSql([&] { return c.select(QStringLiteral("SELECT COUNT(*) FROM T")); }).rows.front().value(0).toInt();
  }

 private slots:
  void initTestCase() {
    // QtTest runs this once before the other slots, so T starts with the single row K1 with A = 1,
    // which the hold test checks is still there.
    createSqliteDatabase(dir.filePath(QStringLiteral("JAIL.db")));
    cs = QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("JAIL.db"));
    Connection c;
    c.setConnectionString(cs);
    hv::test::ownSql([&] {
      c.execute(QStringLiteral("CREATE TABLE T (UNIQUEKEY varchar(22) PRIMARY KEY, A int)"));
      c.execute(QStringLiteral("INSERT INTO T VALUES ('K1', 1)"));
    });
  }

  void targetsOfAText_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVector<WriteTarget>>("targets");
    // Each row pairs a text with the targets expected, in order; brackets and the owner part are
    // dropped, so [JAIL]..[KRKPFROM] yields JAIL and KRKPFROM.
    QTest::newRow("select") << "SELECT * FROM KARROW WHERE BOOKNO = :B" << QVector<WriteTarget>{};
    QTest::newRow("words in strings and comments")
        << "SELECT 'DELETE FROM KARROW' AS T /* UPDATE KARROW */ FROM X -- INSERT INTO Y" << QVector<WriteTarget>{};
    QTest::newRow("insert") << "INSERT INTO WorkLog (BookNo) VALUES (:B)" << QVector{target("INSERT", "", "WorkLog")};
    QTest::newRow("insert without INTO") << "insert KRAttachments VALUES (1)" << QVector{target("INSERT", "", "KRAttachments")};
    QTest::newRow("update, other database")
        << "UPDATE MNI.dbo.MNI SET KARROW = 1 WHERE ECSOID = :E" << QVector{target("UPDATE", "MNI", "MNI")};
    // The object expected is the alias k, not the KARROW named in FROM.
    QTest::newRow("update through an alias") << "UPDATE TOP (1) k SET AGE = 3 FROM KARROW k"
                                             << QVector{target("UPDATE", "", "k")};
    QTest::newRow("delete") << "DELETE FROM [JAIL]..[KRKPFROM] WHERE UNIQUEKEY = :K"
                            << QVector{target("DELETE", "JAIL", "KRKPFROM")};
    QTest::newRow("delete without FROM") << "DELETE KRCASE WHERE 1 = 2" << QVector{target("DELETE", "", "KRCASE")};
    // Of the three statements of the batch only the UPDATE yields a target.
    QTest::newRow("a batch") << "SET NOCOUNT ON; UPDATE CfgBed SET Available = 0; SELECT @@ROWCOUNT"
                             << QVector{target("UPDATE", "", "CfgBed")};
    // SELECT INTO is expected with the verb INTO on the new table.
    QTest::newRow("select into") << "SELECT * INTO #Rows FROM KARROW" << QVector{target("INTO", "", "#Rows")};
    // The database tempdb is expected upper-cased as TEMPDB.
    QTest::newRow("record lock") << "CREATE TABLE [tempdb].[dbo].[##LOCK-JAIL.KARROW.K1] (A int)"
                                 << QVector{target("CREATE", "TEMPDB", "##LOCK-JAIL.KARROW.K1")};
    QTest::newRow("table variable") << "DECLARE @t TABLE (A int); INSERT INTO @t VALUES (1); SELECT * FROM @t"
                                    << QVector<WriteTarget>{};
    // WRITETEXT is expected as an UPDATE of the table named before the dot.
    QTest::newRow("writetext") << "WRITETEXT KRAttachments.Attachment :Pointer :Bytes"
                               << QVector{target("UPDATE", "", "KRAttachments")};
    QTest::newRow("procedure") << "EXEC JAIL.dbo.spnv_DeleteKeepFromRecord;1 @Key = :K"
                               << QVector{target("EXEC", "JAIL", "spnv_DeleteKeepFromRecord")};
    // The procedure name is expected without its ;1 suffix.
    QTest::newRow("call escape") << "{:RETURN_VALUE = call nvsp_GetNextNumber;1(:a)}"
                                 << QVector{target("EXEC", "", "nvsp_GetNextNumber")};
    // A dynamic EXEC names no object, so the target's object is empty.
    QTest::newRow("dynamic") << "EXEC (@sql)" << QVector{target("EXEC", "", "")};
    QTest::newRow("merge") << "MERGE INTO KRWATCH AS w USING X ON 1 = 1 WHEN MATCHED THEN UPDATE SET A = 1 "
                              "WHEN NOT MATCHED THEN INSERT (A) VALUES (1);"
                           << QVector{target("MERGE", "", "KRWATCH")};
  }
  void targetsOfAText() {
    QFETCH(QString, sql);
    QFETCH(QVector<WriteTarget>, targets);
    const QVector<WriteTarget> got = writeTargets(sql);
    QStringList shown;
    for (const WriteTarget &t : got) shown << t.verb + u' ' + t.database + u'.' + t.object;
    // On failure the message lists what was found, each as verb database.object.
    QVERIFY2(got == targets, qPrintable(shown.join(QStringLiteral(", "))));
  }

  // While the hold lives nothing it covers is written, by any path; reads,
  // temporary tables and what it does not cover go on; ended, all is as
  // before.
  void aHoldRefusesEveryPathOfAWrite() {
    Connection c;
    c.setConnectionString(cs);
    auto *ds = c.createDataSet(&c);
    ds->setObjectName(QStringLiteral("qryT"));
    ds->setSqlText(QStringLiteral("SELECT * FROM T"));
    ds->open();
    {
      // The hold lasts to the end of this block; allButTemporary refuses any target not starting
      // with # and not in TEMPDB.
      const WriteHold hold(QStringLiteral("the booking was opened read-only"), allButTemporary);
      QCOMPARE(heldWriteReason(target("DELETE", "JAIL", "T")), QStringLiteral("the booking was opened read-only"));
      QCOMPARE(heldWriteReason(target("INSERT", "TEMPDB", "##LOCK-x")), QString());
      // The select path sends a DELETE, so the refusal is expected from the statement's text, not
      // from which method sent it.
      const QList<std::function<void()>> paths{
          [&] { c.execute(QStringLiteral("INSERT INTO T VALUES ('K2', 2)")); },
          [&] { c.executeOneRow(QStringLiteral("UPDATE T SET A = 5 WHERE UNIQUEKEY = 'K1'")); },
          [&] { c.select(QStringLiteral("DELETE FROM T WHERE UNIQUEKEY = 'K1'")); },
          [&] { ds->edit(); },
          [&] { ds->insert(); },
          [&] { ds->deleteRecord(); },
      };
      for (const auto &path : paths) {
        QString refused;
        try {
          path();
        } catch (const DbError &e) {
          refused = e.message();
        }
        // Each path must throw; a path that ran would leave refused empty and fail here.
        QVERIFY2(refused.contains(QLatin1String("This record is open for viewing only: the booking was opened read-only. "
                                                "Nothing was changed.")),
                 qPrintable(refused));
      }
      // The refused edit and insert are expected to leave the dataset in Browse.
      QCOMPARE(ds->state(), DataSetState::Browse);
      QCOMPARE(rows(c), 1);
      QCOMPARE(c.select(QStringLiteral("SELECT A FROM T")).rows.front().value(0).toInt(), 1);
      // A temporary table of the session is not covered.
      QCOMPARE(heldWriteReason(target("INSERT", "JAIL", "#Scratch")), QString());
      // The test's own statements pass beside it.
      hv::test::ownSql([&] { c.execute(QStringLiteral("INSERT INTO T VALUES ('K3', 3)")); });
    }
    // With the hold gone the same dataset path writes; the count is now 2 because K3 was inserted
    // beside the hold.
    ds->edit();
    ds->fieldByName(QStringLiteral("A")).setValue(7);
    ds->post();
    QCOMPARE(c.select(QStringLiteral("SELECT A FROM T WHERE UNIQUEKEY = 'K1'")).rows.front().value(0).toInt(), 7);
    QCOMPARE(rows(c), 2);
  }
};

QTEST_MAIN(TestWriteHold)
#include "test_writehold.moc"
