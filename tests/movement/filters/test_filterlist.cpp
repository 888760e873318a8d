// Joining conditions, writing them into the movement list query, and
// running a search on the embedded suite.
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "filters_fixture.h"
#include "support/testsql.h"
#include "movement/dmMove.h"
#include "movement/filters/booleanfilter.h"
#include "movement/filters/daterangefilter.h"
#include "movement/filters/filterlist.h"
#include "movement/filters/stringfilter.h"
#include "movement/filters/timerangefilter.h"
#include "platform/db/sqlitebackend.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

using namespace hv::movement;
using hv::test::day;

namespace {
// Filters named A, B, C ... each saying "(X = 1)", described as
// "A0", "B1|" (group 1, joined with OR) or "-C0" (disabled).
void addDescribed(TBaseFilterList &list, const QString &description) {
  // Parses each token. For example, "-B1|" becomes disabled, s = "B1|", name "B", group 1 and
  // conjunction OR. A token with no digit gets group 0 from toInt.
  for (const QString &d : description.split(u' ', Qt::SkipEmptyParts)) {
    const bool disabled = d.startsWith(u'-');
    const QString s = disabled ? d.mid(1) : d;
    // The value true makes each enabled filter read "(X = 1)" in the expected strings.
    auto *f = list.addNew<TBooleanFilter>(s.left(1), true);
    f->SetGroupIndex(s.mid(1, 1).toInt());
    f->SetConjunction(s.endsWith(u'|') ? fcOr : fcAnd);
    f->SetEnabled(!disabled);
  }
}
}  // namespace

class TestFilterList : public QObject {
  Q_OBJECT
 private slots:
  // Each group is wrapped in parentheses and joined to the one before by its first filter's
  // conjunction. Groups are runs of adjacent filters with the same index, so "A0 B1 C0" makes
  // three groups. Disabled filters drop out along with their conjunction. An OR on the first
  // filter appears before the second only when the second is enabled.
  void joining_data() {
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("expected");
    QTest::newRow("groups") << "A0 B0 C1" << "((A = 1) AND (B = 1)) AND ((C = 1))";
    QTest::newRow("or") << "A0 B0| C0|" << "((A = 1) OR (B = 1) OR (C = 1))";
    QTest::newRow("first says or") << "A0| B0 C0" << "((A = 1) OR (B = 1) AND (C = 1))";
    QTest::newRow("first disabled says or") << "-A0| B0 C0" << "((B = 1) AND (C = 1))";
    QTest::newRow("first or, second disabled") << "A0| -B0 C0" << "((A = 1) AND (C = 1))";
    QTest::newRow("groups are runs") << "A0 B1 C0" << "((A = 1)) AND ((B = 1)) AND ((C = 1))";
    QTest::newRow("or between groups") << "A3 B4|" << "((A = 1)) OR ((B = 1))";
    QTest::newRow("one") << "-A0 B2" << "((B = 1))";
    QTest::newRow("none") << "-A0 -B1" << "";
  }
  // Both lists must build the same text. When nothing is enabled, TFilterList gives "1 = 1" where
  // the subquery list gives an empty string.
  void joining() {
    QFETCH(QString, filters);
    QFETCH(QString, expected);
    TSubQueryFilterList base;
    addDescribed(base, filters);
    QCOMPARE(base.FilterStr(), expected);
    TFilterList list;
    addDescribed(list, filters);
    QCOMPARE(list.FilterStr(), expected.isEmpty() ? QStringLiteral("1 = 1") : expected);
  }

  // The condition replaces the line after a WHERE that stands alone on its line; case and trailing
  // spaces are ignored. When WHERE is the last line, the condition is appended. A WHERE inside a
  // longer line throws FilterError.
  void whereLine() {
    const QStringList sql = withWhereCondition(TdtmMove::MoveListSql(), QStringLiteral("((Court = 'A'))"));
    QCOMPARE(sql.size(), 23);
    QCOMPARE(sql[19], QStringLiteral("WHERE"));
    QCOMPARE(sql[20], QStringLiteral("((Court = 'A'))"));
    // The macro line after the replaced line is left in place.
    QCOMPARE(sql[21], QStringLiteral("  &UserFilter"));
    QCOMPARE(withWhereCondition({"Select K.BOOKNO", "From KRKpFrom K", "Where ", "  K.ECSOID = :ECSOID"}, "1 = 2")[3],
             QStringLiteral("1 = 2"));
    QCOMPARE(withWhereCondition({"SELECT a FROM t", "where"}, "1 = 2"), (QStringList{"SELECT a FROM t", "where", "1 = 2"}));
    QVERIFY_THROWS_EXCEPTION(FilterError, withWhereCondition({"SELECT a FROM t WHERE a = 1"}, "1 = 2"));
  }

  // A positive limit inserts TOP n unless a TOP is already there; a TOP of another size is kept. A
  // limit of 0 or below removes any TOP. The keyword is matched case-insensitively, and leading
  // spaces are dropped. TOPIC is not taken for TOP, and lines that are not a SELECT are untouched.
  void topClause_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("expected");
    const QString move = TdtmMove::MoveListSql().first();
    // The rest keeps its leading space, so "SELECT TOP 1000 " + rest has two spaces before RTrim.
    const QString rest = move.mid(6);  // " RTrim(..."
    QTest::newRow("inserted") << move << 1000 << "SELECT TOP 1000 " + rest;
    QTest::newRow("inserted once") << "SELECT TOP 1000 " + rest << 1000 << "SELECT TOP 1000 " + rest;
    QTest::newRow("own top kept") << "SELECT top 5 [KEY1], [KEY2]," << 1000 << "SELECT top 5 [KEY1], [KEY2],";
    QTest::newRow("removed") << "SELECT TOP 1000 " + rest << 0 << "SELECT " + rest;
    QTest::newRow("own top removed") << "SELECT top 5 [KEY1]," << -1 << "SELECT [KEY1],";
    QTest::newRow("nothing to remove") << move << 0 << move;
    QTest::newRow("keyword alone") << "SELECT" << 50 << "SELECT TOP 50 ";
    // The rest " *" keeps its own space after the inserted "TOP 10 ", which gives two spaces.
    QTest::newRow("indented") << "  select *" << 10 << "SELECT TOP 10  *";
    QTest::newRow("column named like top") << "SELECT TOPIC FROM t" << 10 << "SELECT TOP 10  TOPIC FROM t";
    QTest::newRow("not a select") << "EXEC spnv_x" << 10 << "EXEC spnv_x";
  }
  void topClause() {
    QFETCH(QString, first);
    QFETCH(int, limit);
    QFETCH(QString, expected);
    // Only the first line is rewritten; the FROM line must come back unchanged.
    const QStringList sql = withResultsLimit({first, "FROM t"}, limit);
    QCOMPARE(sql[0], expected);
    QCOMPARE(sql[1], QStringLiteral("FROM t"));
  }

  void listOperations() {
    hv::test::FakeCheckBox box;
    TFilterList list;
    auto *a = list.addNew<TStringFilter>(QStringLiteral("B.LName"));
    auto *b = list.addNew<TBooleanFilter>(QStringLiteral("Canceled"), true);
    b->SetGroupIndex(4);
    b->SetFilterType(ftSearch);
    // Field names match case-insensitively, and an unknown name gives nullptr.
    QCOMPARE(list.FindByFieldName(QStringLiteral("b.lname")), a);
    QCOMPARE(list.FindByFieldName(QStringLiteral("x")), nullptr);
    // Neither filter has been enabled yet, so no type counts as filtered.
    QVERIFY(!list.IsFiltered({ftFilter, ftSearch}));
    b->SetEnabled(true);
    QVERIFY(list.IsFiltered({ftSearch}) && !list.IsFiltered({ftFilter}));
    // Group 4 is on through b; groups 0 and 1 are not, because a is still disabled.
    QVERIFY(list.GetGroupsEnabled({4}) && !list.GetGroupsEnabled({0, 1}));
    list.SetGroupsEnabled({0}, true);
    QVERIFY(a->Enabled());
    b->SetDefaultEnabled(false);
    // Only group 4 returns to its default, so b turns off and a stays on.
    list.SetGroupsEnabledToDefault({4});
    QVERIFY(!b->Enabled() && a->Enabled());
    b->SetFieldBoolean(false);
    // The type set excludes b, so its false survives. Resetting group 4 then returns b to the true
    // it was built with.
    list.ResetAllValues({ftFilter});  // b is ftSearch
    QVERIFY(!b->FieldBoolean());
    list.ResetGroupsValues({4});
    QVERIFY(b->FieldBoolean());
    list.SetModified(false);
    QVERIFY(!list.Modified());
    a->SetFieldString(QStringLiteral("X"));
    QVERIFY(list.Modified());
    // Brings a's text back to the empty string it had.
    list.UndoAllChanges();
    QCOMPARE(a->FieldString(), QString());

    // A click handler that calls back into the list while it writes the
    // controls is ignored.
    int reentered = 0;
    a->SetEnabledCheckBox(&box);
    a->SetFilterInUse(true);
    a->OnUpdateControls = [&](TFilter &) {
      list.UpdateAllControls();
      list.UpdateAllFromControls();
      ++reentered;
    };
    list.UpdateAllControls();
    // The outer pass ran the handler once. The nested UpdateAllControls inside it did not run the
    // handler again.
    QCOMPARE(reentered, 1);
    QVERIFY(!list.UpdatingControls());

    // Remove returns the index the filter had, and -1 once it is no longer in the list.
    QCOMPARE(list.Remove(a), 0);
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list.IndexOf(b), 0);
    QCOMPARE(list.Remove(a), -1);
    list.Insert(0, std::make_unique<TStringFilter>(QStringLiteral("Court")));
    QCOMPARE(list.GetItem(0)->FieldName(), QStringLiteral("Court"));
    // Inserting sets the new filter's owner to the list.
    QCOMPARE(list.GetItem(0)->ownerList(), &list);
    QVERIFY_THROWS_EXCEPTION(FilterError, list.Add(nullptr));
  }

  // A search on the embedded suite: conditions in its dialect, the
  // placeholder line replaced, the facility macro kept.
  void searchOnEmbeddedSuite() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("JAIL.db"));
    // Creates both database files, although the connection string names only JAIL.db.
    for (const QString &name : {file, dir.filePath(QStringLiteral("tempdb.db"))}) hv::db::createSqliteDatabase(name);
    hv::db::Connection db;
    db.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + file);
    // The fixture's table, in SQLite's dialect: not the program's T-SQL.
    auto own = std::make_unique<hv::test::TestOwnSql>();
    db.execute(QStringLiteral("CREATE TABLE KRMOVE (MOVENO TEXT, COURT TEXT, SCHMOVDATE TEXT, SCHMOVTIME TEXT, "
                              "COMPLETE INTEGER, FACICODE TEXT, UNIQUEKEY TEXT PRIMARY KEY)"));
    // MOV0005 belongs to facility B, which the facility macro shuts out. MOV0004 is the only row
    // with another court.
    const char *rows[][6] = {
        {"MOV0001", "KING'S BENCH", "2024-03-01 00:00:00", "1900-01-01 08:15:10", "0", "A"},
        {"MOV0002", "KING'S BENCH", "2024-03-10 00:00:00", "1900-01-01 09:00:00", "1", "A"},
        {"MOV0003", "KING'S BENCH", "2024-03-11 00:00:00", "1900-01-01 08:15:59", "0", "A"},
        {"MOV0004", "DISTRICT", "2024-03-05 00:00:00", "1900-01-01 08:15:30", "0", "A"},
        {"MOV0005", "KING'S BENCH", "2024-03-05 00:00:00", "1900-01-01 08:15:30", "0", "B"},
    };
    for (const auto &r : rows)
      db.execute(QStringLiteral("INSERT INTO KRMOVE VALUES (:m, :c, :d, :t, :x, :f, :m)"),
                 {{"m", r[0]}, {"c", r[1]}, {"d", r[2]}, {"t", r[3]}, {"x", QString(r[4]).toInt()}, {"f", r[5]}});
    own.reset();

    hv::db::DataSet qry;
    qry.setConnection(&db);
    // The standalone WHERE line is followed by "1 = 1", the line that ApplyFilter replaces with
    // the built condition.
    qry.setSql({"SELECT M.MOVENO, M.COURT, M.SCHMOVDATE", "FROM KRMOVE M", "WHERE", "  1 = 1", "  &UserFilter",
                "ORDER BY M.MOVENO"});
    qry.macroByName(QStringLiteral("UserFilter")).value = QStringLiteral(" AND M.FACICODE = 'A'");
    TFilterList list;
    list.SetDataSet(&qry);
    list.SetResultsLimit(0);
    // The dialect follows the data set's SQLite connection.
    QCOMPARE(list.dialect(), hv::db::Dialect::Sqlite);
    auto moves = [&] {
      QStringList r;
      for (qry.first(); !qry.eof(); qry.next()) r << qry.fieldByName(QStringLiteral("MOVENO")).asString();
      return r;
    };

    list.ApplyFilter();  // nothing set: everything of the facility
    QCOMPARE(moves(), (QStringList{"MOV0001", "MOV0002", "MOV0003", "MOV0004"}));

    auto *court = list.addNew<TStringFilter>(QStringLiteral("Court"));
    court->SetFieldString(QStringLiteral("KING'S BENCH"));
    court->SetEnabled(true);
    auto *date = list.addNew<TDateRangeFilter>(QStringLiteral("SchMovDate"), TDateRange{});
    date->SetFieldDateRange({day(2024, 3, 1), day(2024, 3, 10)});
    date->SetEnabled(true);
    // Court and date together keep MOV0001 (3/1) and MOV0002 (3/10 at midnight). MOV0003 (3/11)
    // and MOV0004 (DISTRICT) drop out.
    list.ApplyFilter();
    QCOMPARE(moves(), (QStringList{"MOV0001", "MOV0002"}));
    // The typed text goes into the query bound; the condition shown keeps it
    // quoted.
    QCOMPARE(qry.sql()[3], QStringLiteral("((Court = :SearchText1) AND (SchMovDate BETWEEN '2024-03-01 00:00:00' "
                                          "AND '2024-03-10 00:00:00'))"));
    QCOMPARE(qry.paramByName(QStringLiteral("SearchText1")).value.toString(), QStringLiteral("KING'S BENCH"));
    QCOMPARE(list.FilterStr(), QStringLiteral("((Court = 'KING''S BENCH') AND (SchMovDate BETWEEN '2024-03-01 00:00:00' "
                                              "AND '2024-03-10 00:00:00'))"));

    auto *time = list.addNew<TTimeRangeFilter>(QStringLiteral("SchMovTime"), TTimeRange{});
    // With no end time, 8:15:42 covers the whole minute, 8:15:00 to 8:15:59. With the date off,
    // the court still applies. MOV0002 fails both time and Complete = 0, leaving MOV0001 (8:15:10)
    // and MOV0003 (8:15:59).
    time->SetFieldTimeRange({QTime(8, 15, 42), QTime()});
    time->SetEnabled(true);
    auto *pending = list.addNew<TBooleanFilter>(QStringLiteral("/*Pending*/Complete"), false);
    pending->SetEnabled(true);
    date->SetEnabled(false);
    list.ApplyFilter();
    QCOMPARE(moves(), (QStringList{"MOV0001", "MOV0003"}));

    list.OpenEmptyDataSet();
    QVERIFY(qry.active());
    QCOMPARE(qry.recordCount(), 0);
    QCOMPARE(qry.fieldCount(), 3);
    // The "1 = 2" condition opens the query with its three columns and no rows.
    QCOMPARE(qry.sql()[3], QStringLiteral("1 = 2"));

    hv::db::DataSet noWhere;
    noWhere.setConnection(&db);
    noWhere.setSql({"SELECT MOVENO FROM KRMOVE"});
    list.SetDataSet(&noWhere);
    // This SQL has no standalone WHERE line to write the condition into.
    QVERIFY_THROWS_EXCEPTION(FilterError, list.ApplyFilter());
  }
};

QTEST_GUILESS_MAIN(TestFilterList)
#include "test_filterlist.moc"
