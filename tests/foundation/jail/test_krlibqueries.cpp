// The jail helper routines that work on queries and the database: a WHERE
// part replaced in a query, a query reopened, a choice's description and
// the officer log's newest running count, with their failures.
#include <QTest>

#include "foundation/db/nvdatasets.h"
#include "foundation/jail/krlib.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"

using hv::test::TempSuite;
using namespace hv::ui;

class TestKrLibQueries : public QObject {
  Q_OBJECT
  std::unique_ptr<TempSuite> suite_;
  // Keeps the program pointed at the temporary suite for the routines under test.
  // runningCountFails drops it for one call and then builds it again, the same way initTestCase
  // does.
  std::unique_ptr<hv::test::ProgramInSuite> place_;
  // Connections to the suite's jail and configuration databases. The jail one seeds the officer
  // log and backs the query tests; the configuration one holds the choices.
  hv::db::Connection jail_, cfg_;

  // Walks the query from its first row to the end and gathers the first column as text, leaving
  // the query past its last row. The list keeps row order, so expectations are in ORDER BY order.
  QStringList column(TNvMSQuery &q) {
    QStringList out;
    for (q.first(); !q.eof(); q.next()) out << q.fields().at(0)->asString();
    return out;
  }

 private slots:
  void initTestCase() {
    // An empty suite, so the officer log and choice rows seeded below are the only ones the
    // expectations depend on.
    suite_ = std::make_unique<TempSuite>(TempSuite::Empty);
    place_ = std::make_unique<hv::test::ProgramInSuite>(*suite_);
    jail_.setConnectionString(suite_->jailConnectionString());
    cfg_.setConnectionString(suite_->cfgConnectionString());
    // Officer-log entries: facility, dorm, entry time and running count,
    // written out of time order.
    const char *rows[][5] = {
        {"L1", "MAIN", "A", "2024-03-12 08:00:00", "4"},  {"L2", "MAIN", "A", "2024-03-12 10:00:00", "7"},
        {"L3", "MAIN", "A", "2024-03-12 09:00:00", "5"},  {"L4", "MAIN", "B", "2024-03-11 09:00:00", "2"},
        {"L5", "ANNEX", "A", "2024-03-12 11:00:00", "9"}, {"L6", "MAIN", "C", "2024-03-12 11:00:00", nullptr},
    };
    // Gives each row a 22-character unique key made of "KRLOGKEY" and a 14-digit zero-padded
    // number; the first row gets KRLOGKEY00000000000001.
    int key = 0;
    // A null count in the table becomes a null QVariant binding, so L6 is stored without a running
    // count.
    for (const auto &r : rows)
      jail_.execute(QStringLiteral("INSERT INTO KRLOG (JAILLOGNO, FACICODE, DOORMSCODE, EntryDateTime, runningcount, UNIQUEKEY) "
                                   "VALUES (:n, :f, :d, :t, :c, :k)"),
                    {{QStringLiteral("n"), QString::fromLatin1(r[0])},
                     {QStringLiteral("f"), QString::fromLatin1(r[1])},
                     {QStringLiteral("d"), QString::fromLatin1(r[2])},
                     {QStringLiteral("t"), QString::fromLatin1(r[3])},
                     {QStringLiteral("c"), r[4] ? QVariant(QString::fromLatin1(r[4]).toInt()) : QVariant()},
                     {QStringLiteral("k"), QStringLiteral("KRLOGKEY%1").arg(++key, 14, 10, QChar(u'0'))}});
    // The table is emptied first, so choices 101 to 103 are the only ones and id 999 finds
    // nothing.
    cfg_.execute(QStringLiteral("DELETE FROM CfgChoices"));
    cfg_.execute(QStringLiteral("INSERT INTO CfgChoices (ChoiceID, GroupID, ShortDescr, LongDescr, UniqueKey) VALUES "
                                "(101, 'PROPTYPE', 'CLOTH', 'Clothing', 'CHOICEKEY0000000000001'), "
                                "(102, 'PROPTYPE', 'JEWEL', 'Jewelry', 'CHOICEKEY0000000000002'), "
                                "(103, 'PROPTYPE', 'NONE', NULL, 'CHOICEKEY0000000000003')"));
  }
  // Only place_ is released here; the suite goes with the test object.
  void cleanupTestCase() { place_.reset(); }

  void addWhereToQuery_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("rows");
    // The old ANNEX condition alone would give L5. Getting L4 shows the old condition was dropped
    // rather than joined with the new one.
    QTest::newRow("replaces the condition") << "SELECT JAILLOGNO FROM KRLOG WHERE FACICODE = 'ANNEX' ORDER BY JAILLOGNO"
                                            << "DOORMSCODE = 'B'" << QStringList{"L4"};
    QTest::newRow("adds one") << "SELECT JAILLOGNO FROM KRLOG ORDER BY JAILLOGNO" << "FACICODE = 'ANNEX'"
                              << QStringList{"L5"};
    // An empty condition leaves no filter, so all six log rows come back in order.
    QTest::newRow("removes it") << "SELECT JAILLOGNO FROM KRLOG WHERE FACICODE = 'ANNEX' ORDER BY JAILLOGNO" << ""
                                << QStringList{"L1", "L2", "L3", "L4", "L5", "L6"};
    // The condition brings its own lower-case where and still yields just L6.
    QTest::newRow("condition with WHERE") << "SELECT JAILLOGNO FROM KRLOG ORDER BY JAILLOGNO"
                                          << "where DOORMSCODE = 'C'" << QStringList{"L6"};
  }
  void addWhereToQuery() {
    QFETCH(QString, sql);
    QFETCH(QString, condition);
    QFETCH(QStringList, rows);
    TNvMSQuery q;
    q.setConnection(&jail_);
    q.setSqlText(sql);
    // The query is already open when its condition is replaced; active() afterwards checks that
    // the routine opened it again.
    q.open();
    AddWhereToQuery(&q, condition);
    QVERIFY(q.active());
    // The expected text comes from AddWhereToSQL with the same inputs, so the two routines must
    // agree rather than match a fixed string.
    QCOMPARE(q.sqlText(), AddWhereToSQL(sql, condition));
    QCOMPARE(column(q), rows);
    // Afterwards the screen cursor has to be the arrow again.
    QCOMPARE(screenCursor(), Qt::ArrowCursor);
  }

  // A condition the database refuses: the error reaches the caller, the
  // cursor is back and the query stays closed.
  void addWhereToQueryFails() {
    TNvMSQuery q;
    q.setConnection(&jail_);
    // Not opened beforehand, so the failure comes from the routine's own open with the refused
    // column.
    q.setSqlText(QStringLiteral("SELECT JAILLOGNO FROM KRLOG ORDER BY JAILLOGNO"));
    QVERIFY_THROWS_EXCEPTION(hv::db::DbError, AddWhereToQuery(&q, QStringLiteral("NOSUCHCOLUMN = 1")));
    QVERIFY(!q.active());
    QCOMPARE(screenCursor(), Qt::ArrowCursor);
  }

  void reopenQuery_data() {
    QTest::addColumn<QString>("newSql");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("fails");
    // An empty new statement keeps the current one: MAIN dorm A gives L1, L2 and L3.
    QTest::newRow("same statement") << "" << QStringList{"L1", "L2", "L3"} << false;
    QTest::newRow("new statement") << "SELECT JAILLOGNO FROM KRLOG WHERE DOORMSCODE = 'B'" << QStringList{"L4"} << false;
    // SELECT FROM is refused by the database, so the call throws DbError.
    QTest::newRow("broken statement") << "SELECT FROM" << QStringList{} << true;
  }
  void reopenQuery() {
    QFETCH(QString, newSql);
    QFETCH(QStringList, rows);
    QFETCH(bool, fails);
    TNvMSQuery q;
    q.setConnection(&jail_);
    q.setSqlText(QStringLiteral("SELECT JAILLOGNO FROM KRLOG WHERE FACICODE = 'MAIN' AND DOORMSCODE = 'A' ORDER BY JAILLOGNO"));
    q.open();
    // The query sits on its last row, so a row number of 0 after reopening shows the position was
    // dropped.
    q.last();
    if (fails) {
      QVERIFY_THROWS_EXCEPTION(hv::db::DbError, ReopenQuery(&q, newSql));
      QVERIFY(!q.active());
    } else {
      ReopenQuery(&q, newSql);
      QVERIFY(q.active());
      QCOMPARE(q.recNo(), 0);  // the current row is not kept
      QCOMPARE(column(q), rows);
    }
    QCOMPARE(screenCursor(), Qt::ArrowCursor);
  }

  void propertyType_data() {
    QTest::addColumn<QString>("choiceId");
    QTest::addColumn<QString>("description");
    QTest::newRow("a choice") << "101" << "Clothing";
    QTest::newRow("another") << "102" << "Jewelry";
    // Choice 103 has a NULL long description, which comes back as empty text, the same as for the
    // missing choice 999.
    QTest::newRow("no description") << "103" << "";
    QTest::newRow("no such choice") << "999" << "";
  }
  void propertyType() {
    QFETCH(QString, choiceId);
    QFETCH(QString, description);
    // Records any message box the routine raises; a found or missing choice must raise none.
    ScopedMessageResponder boxes;
    TNvMSQuery q;
    q.setConnection(&cfg_);
    QCOMPARE(GetPropertyType(&q, choiceId), description);
    // The routine closes the query it used after reading the description.
    QVERIFY(!q.active());
    QVERIFY(boxes.requests().isEmpty());
  }

  // An empty id leaves the query as it was.
  void propertyTypeOfNothing() {
    TNvMSQuery q;
    q.setConnection(&cfg_);
    // The query has its own statement and is open; the empty id must leave both as they are.
    const QString sql = QStringLiteral("SELECT GroupID FROM CfgChoices");
    q.setSqlText(sql);
    q.open();
    QCOMPARE(GetPropertyType(&q, QString()), QString());
    QVERIFY(q.active());
    QCOMPARE(q.sqlText(), sql);
  }

  // A query without a database: an error box naming the routine, an
  // empty text, the query closed.
  void propertyTypeFails() {
    ScopedMessageResponder boxes;
    hv::db::Connection nowhere;
    // The database file is placed in a folder path under the suite root that the suite does not
    // create, so opening the query fails.
    nowhere.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + suite_->root() +
                                QStringLiteral("/no/such/folder/CFG.db"));
    TNvMSQuery q;
    q.setConnection(&nowhere);
    QCOMPARE(GetPropertyType(&q, QStringLiteral("101")), QString());
    QVERIFY(!q.active());
    // The failure is caught inside the routine. The result is one error box whose text ends with
    // the routine's name and an empty result, not an exception.
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests()[0].kind, MsgKind::Error);
    QVERIFY2(boxes.texts()[0].endsWith(QLatin1String(" On utKR_Lib - Funtion: GetPropertyType")),
             qPrintable(boxes.texts()[0]));
  }

  void runningCount_data() {
    QTest::addColumn<QString>("facility");
    QTest::addColumn<QString>("dorm");
    QTest::addColumn<int>("count");
    // MAIN dorm A was written at 08:00 (count 4), 10:00 (count 7) and 09:00 (count 5). The routine
    // must pick the 10:00 entry, 7, not the last row written, 5.
    QTest::newRow("the newest entry, not the last written") << "MAIN" << "A" << 7;
    QTest::newRow("another dorm") << "MAIN" << "B" << 2;
    QTest::newRow("another facility") << "ANNEX" << "A" << 9;
    // L6 has no running count, and that null comes back as 0.
    QTest::newRow("entry without a count") << "MAIN" << "C" << 0;
    QTest::newRow("no entry") << "MAIN" << "Z" << 0;
    // The quote has to stay part of the facility value, so no facility matches and the count is 0.
    QTest::newRow("a quote in a code") << "MAIN' OR '1'='1" << "A" << 0;
  }
  void runningCount() {
    QFETCH(QString, facility);
    QFETCH(QString, dorm);
    QFETCH(int, count);
    // No connection is passed; the routine finds the jail database itself. Any box it raises
    // appears in the failure message.
    ScopedMessageResponder boxes;
    QCOMPARE(GetLastJailLogRunningCountForSpecificFacilityDorm(facility, dorm), count);
    QVERIFY2(boxes.requests().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
  }

  // Without the suite configuration file there is no database: an error
  // box naming the routine, and 0.
  void runningCountFails() {
    ScopedMessageResponder boxes;
    {
      // The program leaves the suite before the search places change, so the routine finds no
      // suite configuration file.
      place_.reset();
      hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
          suite_->root() + QStringLiteral("/elsewhere/Halvern"), suite_->root() + QStringLiteral("/elsewhere"), {}});
      const int count = GetLastJailLogRunningCountForSpecificFacilityDorm(QStringLiteral("MAIN"), QStringLiteral("A"));
      // Built again before the comparison, because a failed QCOMPARE returns from the slot and
      // later slots still need the program in the suite.
      place_ = std::make_unique<hv::test::ProgramInSuite>(*suite_);
      QCOMPARE(count, 0);
    }
    // Checked after the inner block, once the program is back in the suite.
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests()[0].kind, MsgKind::Error);
    QVERIFY2(boxes.texts()[0].endsWith(
                 QLatin1String(" On utKR_Lib - Funtion: GetLastJailLogRunningCountForSpecificFacilityDorm")),
             qPrintable(boxes.texts()[0]));
  }
};

// QTEST_MAIN runs the private slots in declaration order between initTestCase and cleanupTestCase,
// all on the one suite set up there.
QTEST_MAIN(TestKrLibQueries)
#include "test_krlibqueries.moc"
