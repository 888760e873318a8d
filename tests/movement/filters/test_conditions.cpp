// The SQL condition of every filter kind.
#include <QTest>

#include "filters_fixture.h"
#include "movement/filters/booleanfilter.h"
#include "movement/filters/daterangefilter.h"
#include "movement/filters/filterlist.h"
#include "movement/filters/stringfilter.h"
#include "movement/filters/subqueryfilter.h"
#include "movement/filters/timerangefilter.h"

using namespace hv::movement;
using hv::db::Dialect;
using hv::test::day;

Q_DECLARE_METATYPE(hv::db::Dialect)
Q_DECLARE_METATYPE(hv::movement::TNvFilterNullOptions)

namespace {
// Options of a text filter, written as letters: E exact match, S soundex,
// R raw (no quotes), K keep when empty (ExcludeIfEmpty off), M multiple
// values.
void applyOptions(TStringFilter &f, const QString &options) {
  f.SetExactMatch(options.contains(u'E'));
  f.SetUseSoundex(options.contains(u'S'));
  f.SetUseQuotes(!options.contains(u'R'));
  f.SetExcludeIfEmpty(!options.contains(u'K'));
  f.SetMultipleValues(options.contains(u'M'));
}
}  // namespace

class TestConditions : public QObject {
  Q_OBJECT
 private slots:
  void text_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<TNvFilterNullOptions>("nulls");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const char *field, const char *value, const char *options, const char *mask,
                  TNvFilterNullOptions nulls, const char *expected) {
      QTest::newRow(name) << QString(field) << QString(value) << QString(options) << QString(mask) << nulls
                          << QString(expected);
    };
    row("last name like", "B.LName", "DOE", "", "", fnoIgnoreNulls, "(B.LName LIKE 'DOE%')");
    row("soundex", "B.LName", "DOE", "S", "", fnoIgnoreNulls, "(SOUNDEX(B.LName) = SOUNDEX('DOE'))");
    row("exact with quote", "Court", "KING'S BENCH", "E", "", fnoIgnoreNulls, "(Court = 'KING''S BENCH')");
    row("typed quote stays text", "B.LName", "x' OR 1=1 --", "", "", fnoIgnoreNulls,
        "(B.LName LIKE 'x'' OR 1=1 --%')");
    row("empty excluded", "Court", "", "E", "", fnoIgnoreNulls, "");
    row("empty like kept is still nothing", "B.LName", "", "K", "", fnoIgnoreNulls, "");
    row("empty exact kept", "Court", "", "EK", "", fnoIgnoreNulls, "((Court = '') or (Court IS NULL))");
    row("empty exact kept raw", "MOVEINT", "", "EKR", "", fnoIgnoreNulls, "(MOVEINT IS NULL)");
    row("empty soundex kept", "B.LName", "", "EKS", "", fnoIgnoreNulls,
        "((B.LName LIKE '%') OR (B.LName IS NULL))");
    row("mask", "SSN", "123", "", "[VALUE]-%", fnoIgnoreNulls, "(SSN LIKE '123-%')");
    row("mask quoted", "DEST", "O'B", "", "%[VALUE]%", fnoIsNull_Or, "(DEST LIKE '%O''B%')");
    row("mask empty kept", "SSN", "", "EK", "[VALUE]-%", fnoIgnoreNulls, "(SSN LIKE '%')");
    row("list of numbers", "MOVEINT", "1, 2,3", "M", "", fnoIsNull_Or, "(MOVEINT IN (1, 2,3))");
    row("list of texts", "MOVETYPE", "'C','D', N'O''K'", "M", "", fnoIgnoreNulls,
        "(MOVETYPE IN ('C','D', N'O''K'))");
    row("raw number", "MOVEINT", "42", "ER", "", fnoIgnoreNulls, "(MOVEINT = 42)");
    row("null or", "B.LName", "DOE", "", "", fnoIsNull_Or, "((B.LName LIKE 'DOE%' OR (B.LName IS NULL)))");
    row("not null or", "Court", "X", "E", "", fnoIsNotNull_Or, "((Court = 'X' OR (Court IS NOT NULL)))");
    row("null only", "Court", "X", "E", "", fnoIsNull_Only, "((Court IS NULL))");
    row("not null only", "Court", "X", "E", "", fnoIsNotNull_Only, "((Court IS NOT NULL))");
    row("commented key", "/*MNI_AKA*/LName", "SM", "", "", fnoIgnoreNulls, "(/*MNI_AKA*/LName LIKE 'SM%')");
  }
  void text() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, options);
    QFETCH(QString, mask);
    QFETCH(TNvFilterNullOptions, nulls);
    QFETCH(QString, expected);
    TStringFilter f(field);
    applyOptions(f, options);
    f.SetFormatMask(mask);
    f.SetNullOption(nulls);
    f.SetFieldString(value);
    QCOMPARE(f.FilterStr(), expected);
  }

  void prefixAndSuffix() {
    TStringFilter f(QStringLiteral("B.LName"));
    f.SetExactMatch(false);
    f.SetFieldString(QStringLiteral("DOE"));
    f.SetFilterStrPrefix(QStringLiteral("B.JUVENILE = 0 AND "));
    f.SetFilterStrSuffix(QStringLiteral(" AND 1 = 1"));
    QCOMPARE(f.FilterStr(), QStringLiteral("(B.JUVENILE = 0 AND B.LName LIKE 'DOE%' AND 1 = 1)"));
  }

  // Values that would go into the statement unquoted are refused unless
  // they are numbers or complete quoted texts.
  void refusedRawValues_data() {
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("value");
    QTest::newRow("raw text") << "ER" << "1 OR 1=1";
    QTest::newRow("raw with wildcard") << "R" << "42";
    QTest::newRow("raw comment") << "ER" << "1--";
    QTest::newRow("list closing the bracket") << "M" << "1); DELETE FROM KRMOVE; --";
    QTest::newRow("list without commas") << "M" << "'a' 'b'";
    QTest::newRow("list ends with comma") << "M" << "1,";
    QTest::newRow("list unclosed text") << "M" << "'abc";
    QTest::newRow("list text closed by doubled quote") << "M" << "'ab''";
    QTest::newRow("list with a name") << "M" << "1, UNIQUEKEY";
  }
  void refusedRawValues() {
    QFETCH(QString, options);
    QFETCH(QString, value);
    TStringFilter f(QStringLiteral("MOVEINT"));
    f.SetFieldTitle(QStringLiteral("Move Number"));
    applyOptions(f, options);
    f.SetFieldString(value);
    try {
      f.FilterStr();
      QFAIL("value accepted");
    } catch (const FilterError &e) {
      QVERIFY(e.message().contains(QStringLiteral("Move Number")));
    }
  }

  void boolean_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("value");
    QTest::addColumn<TNvFilterNullOptions>("nulls");
    QTest::addColumn<QString>("expected");
    QTest::newRow("true") << "B.EscapeRisk" << true << fnoIgnoreNulls << "(B.EscapeRisk = 1)";
    QTest::newRow("pending") << "/*Pending*/Complete" << false << fnoIgnoreNulls << "(/*Pending*/Complete = 0)";
    QTest::newRow("null only") << "Canceled" << true << fnoIsNull_Only << "(Canceled IS NULL)";
    QTest::newRow("not null only") << "Canceled" << true << fnoIsNotNull_Only << "(Canceled IS NOT NULL)";
    QTest::newRow("null or") << "Complete" << false << fnoIsNull_Or << "((Complete = 0) OR (Complete IS NULL))";
    QTest::newRow("not null or") << "Complete" << true << fnoIsNotNull_Or
                                 << "((Complete = 1) OR (Complete IS NOT NULL))";
  }
  void boolean() {
    QFETCH(QString, field);
    QFETCH(bool, value);
    QFETCH(TNvFilterNullOptions, nulls);
    QFETCH(QString, expected);
    TBooleanFilter f(field, !value);
    f.SetFieldBoolean(value);
    f.SetNullOption(nulls);
    QCOMPARE(f.FilterStr(), expected);
  }

  void dateRange_data() {
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<TNvFilterNullOptions>("nulls");
    QTest::addColumn<Dialect>("dialect");
    QTest::addColumn<QString>("expected");
    QTest::newRow("server") << day(2024, 3, 1) << day(2024, 3, 10) << fnoIgnoreNulls << Dialect::SqlServer
                            << "(SchMovDate BETWEEN '20240301 00:00:00' AND '20240310 00:00:00')";
    QTest::newRow("embedded") << day(2024, 3, 1) << day(2024, 3, 10) << fnoIgnoreNulls << Dialect::Sqlite
                              << "(SchMovDate BETWEEN '2024-03-01 00:00:00' AND '2024-03-10 00:00:00')";
    QTest::newRow("times dropped") << QDateTime(QDate(2024, 3, 1), QTime(14, 30))
                                   << QDateTime(QDate(2024, 3, 1), QTime(18, 0)) << fnoIgnoreNulls << Dialect::Sqlite
                                   << "(SchMovDate BETWEEN '2024-03-01 00:00:00' AND '2024-03-01 00:00:00')";
    QTest::newRow("before") << QDateTime() << day(2024, 3, 10) << fnoIgnoreNulls << Dialect::SqlServer
                            << "(SchMovDate BETWEEN '18991230 00:00:00' AND '20240310 00:00:00')";
    QTest::newRow("none") << QDateTime() << QDateTime() << fnoIgnoreNulls << Dialect::SqlServer << "";
    QTest::newRow("none, nulls only") << QDateTime() << QDateTime() << fnoIsNull_Only << Dialect::SqlServer
                                      << "(SchMovDate IS NULL)";
    QTest::newRow("none, or nulls") << QDateTime() << QDateTime() << fnoIsNull_Or << Dialect::SqlServer << "";
    QTest::newRow("or nulls") << day(2024, 3, 1) << day(2024, 3, 2) << fnoIsNull_Or << Dialect::Sqlite
                              << "((SchMovDate BETWEEN '2024-03-01 00:00:00' AND '2024-03-02 00:00:00') OR "
                                 "(SchMovDate IS NULL))";
  }
  void dateRange() {
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(TNvFilterNullOptions, nulls);
    QFETCH(Dialect, dialect);
    QFETCH(QString, expected);
    TFilterList list;
    list.setDialect(dialect);
    auto *f = list.addNew<TDateRangeFilter>(QStringLiteral("SchMovDate"), TDateRange{});
    f->SetFieldDateRange({from, to});
    f->SetNullOption(nulls);
    QCOMPARE(f->FilterStr(), expected);
  }

  void timeRange_data() {
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<Dialect>("dialect");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QTime>("storedFrom");
    QTest::addColumn<QTime>("storedTo");
    QTest::newRow("from alone") << QTime(8, 15, 42) << QTime() << Dialect::SqlServer
                                << "(CONVERT(time, Time) BETWEEN '08:15:00.000' AND '08:15:59.999')" << QTime(8, 15)
                                << QTime(8, 15, 59, 999);
    QTest::newRow("range") << QTime(8, 0) << QTime(17, 30, 20) << Dialect::Sqlite
                           << "(CONVERT(time, Time) BETWEEN '1900-01-01 08:00:00' AND '1900-01-01 17:30:59')" << QTime(8, 0)
                           << QTime(17, 30, 59, 999);
    QTest::newRow("to alone") << QTime() << QTime(9, 10) << Dialect::Sqlite
                              << "(CONVERT(time, Time) BETWEEN '1900-01-01 00:00:00' AND '1900-01-01 09:10:59')" << QTime(0, 0)
                              << QTime(9, 10, 59, 999);
    QTest::newRow("none") << QTime() << QTime() << Dialect::SqlServer << "" << QTime() << QTime();
  }
  void timeRange() {
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(Dialect, dialect);
    QFETCH(QString, expected);
    QFETCH(QTime, storedFrom);
    QFETCH(QTime, storedTo);
    TFilterList list;
    list.setDialect(dialect);
    auto *f = list.addNew<TTimeRangeFilter>(QStringLiteral("Time"), TTimeRange{});
    f->SetFieldTimeRange({from, to});
    QCOMPARE(f->FilterStr(), expected);
    QCOMPARE(f->FieldTimeRange().FromTime, storedFrom);
    QCOMPARE(f->FieldTimeRange().ToTime, storedTo);
  }

  // With pickers, only a picker that shows a time makes a condition.
  void timeRangeNeedsAShownTime() {
    hv::test::FakePicker from, to;
    TTimeRangeFilter f(QStringLiteral("SchMovTime"));
    f.SetFromTimePicker(&from);
    f.SetToTimePicker(&to);
    QCOMPARE(f.FilterStr(), QString());
    QCOMPARE(f.FieldTimeRange().FromTime, QTime(0, 0));  // still trimmed to the minute
    to.showTime(23, 59);
    QCOMPARE(f.FilterStr(), QStringLiteral("(CONVERT(time, SchMovTime) BETWEEN '00:00:00.000' AND '23:59:59.999')"));
  }

  void subQuery_data() {
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<bool>("subFilterEnabled");
    QTest::addColumn<QString>("finalSql");
    QTest::addColumn<QString>("expected");
    const QString where = QStringLiteral("((/*MNI_AKA*/LName LIKE 'DOE%'))");
    QTest::newRow("alias") << QStringList{"SELECT ECSOID FROM MNI.DBO.MNI_AKA WHERE &Where"} << true
                           << "SELECT ECSOID FROM MNI.DBO.MNI_AKA WHERE " + where
                           << "(/*MNI_AKA*/B.ECSOID = ANY (SELECT ECSOID FROM MNI.DBO.MNI_AKA WHERE " + where + "))";
    QTest::newRow("lines, any case") << QStringList{"  SELECT ECSOID", "FROM MNI.DBO.MNI_AKA", "WHERE &WHERE", ""}
                                     << true << "SELECT ECSOID\nFROM MNI.DBO.MNI_AKA\nWHERE " + where
                                     << "(/*MNI_AKA*/B.ECSOID = ANY (SELECT ECSOID\nFROM MNI.DBO.MNI_AKA\nWHERE " +
                                            where + "))";
    QTest::newRow("nothing to say") << QStringList{"SELECT ECSOID FROM MNI.DBO.MNI_AKA WHERE &Where"} << false << ""
                                    << "";
  }
  void subQuery() {
    QFETCH(QStringList, sql);
    QFETCH(bool, subFilterEnabled);
    QFETCH(QString, finalSql);
    QFETCH(QString, expected);
    TSubQueryFilter f(QStringLiteral("/*MNI_AKA*/B.ECSOID"));
    f.SubQueryFilterList().SetSQL(sql);
    auto *name = f.SubQueryFilterList().addNew<TStringFilter>(QStringLiteral("/*MNI_AKA*/LName"));
    name->SetExactMatch(false);
    name->SetFieldString(QStringLiteral("DOE"));
    name->SetEnabled(subFilterEnabled);
    QCOMPARE(f.SubQueryFilterList().FinalSQL(), finalSql);
    QCOMPARE(f.FilterStr(), expected);
    QCOMPARE(f.Enabled(), subFilterEnabled);
  }

  // Dates inside a sub-query follow the dialect of the outer list's query.
  void subQueryDialect() {
    TFilterList list;
    list.setDialect(Dialect::Sqlite);
    auto *sub = list.addNew<TSubQueryFilter>(QStringLiteral("M.BOOKNO"));
    sub->SubQueryFilterList().SetSQL({QStringLiteral("SELECT BOOKNO FROM KRHISTO WHERE &Where")});
    auto *d = sub->SubQueryFilterList().addNew<TDateRangeFilter>(QStringLiteral("RELDATE"));
    d->SetFieldDateRange({day(2024, 1, 2), day(2024, 1, 3)});
    d->SetEnabled(true);
    QCOMPARE(sub->FilterStr(),
             QStringLiteral("(M.BOOKNO = ANY (SELECT BOOKNO FROM KRHISTO WHERE "
                            "((RELDATE BETWEEN '2024-01-02 00:00:00' AND '2024-01-03 00:00:00'))))"));
  }
};

QTEST_GUILESS_MAIN(TestConditions)
#include "test_conditions.moc"
