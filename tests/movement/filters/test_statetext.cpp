// State texts written and read back, summary lines and the texts saved
// with a search.
#include <QtTest>

#include "filters_fixture.h"
#include "movement/filters/booleanfilter.h"
#include "movement/filters/daterangefilter.h"
#include "movement/filters/filterlist.h"
#include "movement/filters/stringfilter.h"
#include "movement/filters/subqueryfilter.h"
#include "movement/filters/timerangefilter.h"

using namespace hv::movement;
using hv::test::close3;
using hv::test::day;
using hv::test::open2;
using hv::test::us;

namespace {
// A filter of each kind, as the movement search sets them up.
std::unique_ptr<TFilter> makeFilter(const QString &kind) {
  if (kind == QLatin1String("text")) {
    auto f = std::make_unique<TStringFilter>(QStringLiteral("Court"));
    return f;
  }
  if (kind == QLatin1String("boolean")) return std::make_unique<TBooleanFilter>(QStringLiteral("B.EscapeRisk"), true);
  if (kind == QLatin1String("date")) return std::make_unique<TDateRangeFilter>(QStringLiteral("Date"), TDateRange{});
  if (kind == QLatin1String("time")) return std::make_unique<TTimeRangeFilter>(QStringLiteral("Time"), TTimeRange{});
  return nullptr;
}

// The movement search's name filters: last name, and the alias sub-query.
void addNameFilters(TBaseFilterList &list) {
  auto *last = list.addNew<TStringFilter>(QStringLiteral("B.LName"));
  last->setExactMatch(false);
  last->setFieldTitle(QStringLiteral("Last Name"));
  auto *aka = list.addNew<TSubQueryFilter>(QStringLiteral("/*MNI_AKA*/B.ECSOID"));
  aka->setConjunction(fcOr);
  aka->subQueryFilterList().setSql({QStringLiteral("SELECT ECSOID FROM MNI.DBO.MNI_AKA WHERE &Where")});
  for (const char *n : {"/*MNI_AKA*/LName", "/*MNI_AKA*/FName"}) {
    auto *s = aka->subQueryFilterList().addNew<TStringFilter>(QString::fromLatin1(n));
    s->setExactMatch(false);
    s->setDefaultEnabled(false);
  }
  auto *pending = list.addNew<TBooleanFilter>(QStringLiteral("/*Pending*/Complete"), false);
  pending->setGroupIndex(4);
  auto *date = list.addNew<TDateRangeFilter>(QStringLiteral("SchMovDate"), TDateRange{});
  date->setGroupIndex(2);
}
}  // namespace

class TestStateText : public QObject {
  Q_OBJECT
 private slots:
  void filterState_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("state");  // as written, and read back into a new filter
    QTest::newRow("text with quote") << "text"
                                     << "Enabled=1" + us() + "FieldString=KING'S BENCH" + us() + "UseSoundex=0";
    QTest::newRow("text with soundex and =") << "text"
                                             << "Enabled=0" + us() + "FieldString=A=B" + us() + "UseSoundex=1";
    QTest::newRow("boolean") << "boolean" << "Enabled=1" + us() + "FieldBoolean=0";
    QTest::newRow("date range") << "date" << "Enabled=1" + us() + "FieldDateRange=3/1/2024,3/10/2024";
    QTest::newRow("no dates") << "date" << "Enabled=0" + us() + "FieldDateRange=12/30/1899,12/30/1899";
    QTest::newRow("time range") << "time" << "Enabled=1" + us() + "FieldTimeRange=8:15:00 AM,5:30:59 PM";
    QTest::newRow("no times") << "time" << "Enabled=1" + us() + "FieldTimeRange=";
    QTest::newRow("to time only") << "time" << "Enabled=1" + us() + "FieldTimeRange=,12:00:00 AM";
  }
  void filterState() {
    QFETCH(QString, kind);
    QFETCH(QString, state);
    auto f = makeFilter(kind);
    f->setStateStr(state);
    QVERIFY(!f->loadingState());
    QCOMPARE(f->stateStr(), state);
  }

  void valuesReadBack() {
    TStringFilter s(QStringLiteral("Court"));
    s.setStateStr("Enabled=1" + us() + "FieldString=KING'S BENCH" + us() + "UseSoundex=0");
    QCOMPARE(s.fieldString(), QStringLiteral("KING'S BENCH"));
    QVERIFY(s.enabled());
    QCOMPARE(s.filterStr(), QStringLiteral("(Court = 'KING''S BENCH')"));

    TDateRangeFilter d(QStringLiteral("Date"), TDateRange{});
    d.setStateStr("ENABLED=true" + us() + "fielddaterange=3/10/2024,3/1/2024");  // names in any case
    QVERIFY(d.enabled());
    QCOMPARE(d.fieldDateRange(), (TDateRange{day(2024, 3, 10), day(2024, 3, 10)}));

    TTimeRangeFilter t(QStringLiteral("Time"), TTimeRange{});
    t.setStateStr("Enabled=1" + us() + "FieldTimeRange=8:15:00 AM,8:15:59 AM");
    QCOMPARE(t.fieldTimeRange(), (TTimeRange{QTime(8, 15), QTime(8, 15, 59)}));
  }

  // Unknown or malformed items change nothing and break nothing.
  void malformedItems_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("state");
    QTest::newRow("no value") << "text" << "Enabled" + us() + "FieldString";
    QTest::newRow("unknown names") << "text" << "Colour=red" + us() + "=x" + us() + us();
    QTest::newRow("not a Boolean") << "boolean" << "Enabled=maybe" + us() + "FieldBoolean=yes";
    QTest::newRow("not dates") << "date" << "FieldDateRange=13/45/2024,1/1/2024";
    QTest::newRow("one date") << "date" << "FieldDateRange=3/1/2024";
    QTest::newRow("not times") << "time" << "FieldTimeRange=25:99,xx";
    QTest::newRow("stray level characters") << "text" << close3() + close3() + "FieldString" + open2() + "=X";
    QTest::newRow("control characters only") << "time" << open2() + us() + close3() + us();
  }
  void malformedItems() {
    QFETCH(QString, kind);
    QFETCH(QString, state);
    auto fresh = makeFilter(kind);
    auto f = makeFilter(kind);
    f->setStateStr(state);
    QCOMPARE(f->stateStr(), fresh->stateStr());
  }

  // A value cannot smuggle the structuring characters into a state text.
  void structuringCharactersLeftOut() {
    TStringFilter s(QStringLiteral("Court"));
    s.setFieldString("A" + open2() + "B" + us() + "C" + close3());
    QCOMPARE(s.stateStr(), "Enabled=0" + us() + "FieldString=ABC" + us() + "UseSoundex=0");
  }

  void listState() {
    TFilterList list;
    addNameFilters(list);
    auto *last = static_cast<TStringFilter *>(list.getItem(0));
    auto *aka = static_cast<TSubQueryFilter *>(list.getItem(1));
    auto *akaLast = static_cast<TStringFilter *>(aka->subQueryFilterList().getItem(0));
    last->setEnabled(true);
    last->setFieldString(QStringLiteral("DOE"));
    akaLast->setFieldString(QStringLiteral("DOE"));
    akaLast->setEnabled(true);
    list.getItem(2)->setEnabled(false);  // disabled: not written
    list.getItem(3)->setEnabled(true);   // no condition: not written
    const QString lastState = "Enabled=1" + us() + "FieldString=DOE" + us() + "UseSoundex=0";
    const QString expected = open2() + "B.LName" + us() + lastState + close3() + open2() + "/*MNI_AKA*/B.ECSOID" +
                             us() + "Enabled=1" + us() + "SubQueryFilterList=" + open2() + "/*MNI_AKA*/LName" + us() +
                             lastState + close3() + close3();
    QCOMPARE(list.stateStr(), expected);

    // Read back into a new search: the inner filters come back too.
    TFilterList other;
    addNameFilters(other);
    other.setStateStr(hv::movement::searchStateText(0, true, expected));
    auto *otherAka = static_cast<TSubQueryFilter *>(other.getItem(1));
    auto *otherAkaLast = static_cast<TStringFilter *>(otherAka->subQueryFilterList().getItem(0));
    auto *otherAkaFirst = static_cast<TStringFilter *>(otherAka->subQueryFilterList().getItem(1));
    QCOMPARE(static_cast<TStringFilter *>(other.getItem(0))->fieldString(), QStringLiteral("DOE"));
    QVERIFY(other.getItem(0)->filterInUse());
    QCOMPARE(otherAkaLast->fieldString(), QStringLiteral("DOE"));
    QVERIFY(otherAkaLast->enabled());
    QVERIFY(!otherAkaFirst->enabled());
    QCOMPARE(other.stateStr(), expected);
    QCOMPARE(other.filterStr(), list.filterStr());
    QCOMPARE(other.filterStr(),
             QStringLiteral("((B.LName LIKE 'DOE%') OR (/*MNI_AKA*/B.ECSOID = ANY (SELECT ECSOID FROM MNI.DBO.MNI_AKA "
                            "WHERE ((/*MNI_AKA*/LName LIKE 'DOE%')))))"));
  }

  void loadingResetsValuesFirst() {
    TFilterList list;
    auto *court = list.addNew<TStringFilter>(QStringLiteral("Court"));
    auto *vehicle = list.addNew<TStringFilter>(QStringLiteral("Vehicle"), QStringLiteral("VAN"));
    auto *dest = list.addNew<TStringFilter>(QStringLiteral("Dest"));
    dest->setMask(true);
    court->setFieldString(QStringLiteral("OLD"));
    vehicle->setFieldString(QStringLiteral("BUS"));
    vehicle->setEnabled(true);
    vehicle->setFilterInUse(true);
    dest->setFieldString(QStringLiteral("KEPT"));
    list.setStateStr("01" + open2() + "court" + us() + "FieldString=NEW" + close3() + "ignored" + open2() +
                     "NoSuchField" + us() + "Enabled=1" + close3() + open2() + "unclosed");
    QCOMPARE(court->fieldString(), QStringLiteral("NEW"));
    QVERIFY(court->filterInUse());
    QCOMPARE(vehicle->fieldString(), QStringLiteral("VAN"));  // absent: back to its default
    QVERIFY(vehicle->enabled());                             // Enabled left as it was
    QVERIFY(!vehicle->filterInUse());
    QCOMPARE(dest->fieldString(), QStringLiteral("KEPT"));  // masked
  }

  void searchHeader_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("advanced");
    QTest::newRow("date page") << "20" << 2 << false;
    QTest::newRow("advanced") << "41" + open2() + close3() << 4 << true;
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("garbage") << "x?" << 0 << false;
  }
  void searchHeader() {
    QFETCH(QString, state);
    QFETCH(int, page);
    QFETCH(bool, advanced);
    const SearchStateHeader h = searchStateHeader(state);
    QCOMPARE(h.pageIndex, page);
    QCOMPARE(h.advancedSearch, advanced);
  }

  void searchStateNeedsOneDigit() {
    QCOMPARE(searchStateText(9, false, QStringLiteral("x")), QStringLiteral("90x"));
    QVERIFY_THROWS_EXCEPTION(FilterError, searchStateText(10, false, QString()));
  }

  void dateDisplay_data() {
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("display");
    QTest::newRow("none") << QDateTime() << QDateTime() << "";
    QTest::newRow("before") << QDateTime() << day(2024, 3, 10) << "Before 3/10/2024";
    QTest::newRow("after") << day(2024, 3, 1) << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999))
                           << "After 3/1/2024";
    QTest::newRow("one day") << QDateTime(QDate(2024, 3, 1), QTime(0, 0))
                             << QDateTime(QDate(2024, 3, 1), QTime(23, 0)) << "3/1/2024";
    QTest::newRow("range") << day(2024, 3, 1) << day(2024, 3, 10) << "3/1/2024 to 3/10/2024";
  }
  void dateDisplay() {
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QString, display);
    TDateRangeFilter f(QStringLiteral("Date"), TDateRange{});
    f.setFieldDateRange({from, to});
    QCOMPARE(f.displayText(), display);
    QCOMPARE(f.summary().isEmpty(), display.isEmpty());
  }

  void summaries() {
    TFilterList list;
    auto *last = list.addNew<TStringFilter>(QStringLiteral("B.LName"));
    last->setFieldTitle(QStringLiteral("Last Name"));
    last->setDisplayValue(QStringLiteral("DOE"));
    last->setFieldString(QStringLiteral("DOE"));
    last->setUseSoundex(true);
    auto *risk = list.addNew<TBooleanFilter>(QStringLiteral("B.EscapeRisk"), true);
    risk->setFieldTitle(QStringLiteral("Escape Risk"));
    auto *time = list.addNew<TTimeRangeFilter>(QStringLiteral("SchMovTime"), TTimeRange{QTime(8, 0), QTime(9, 30)});
    time->setFieldTitle(QStringLiteral("Scheduled Time"));
    auto *court = list.addNew<TStringFilter>(QStringLiteral("Court"));
    court->setFieldTitle(QStringLiteral("Court"));
    auto *aka = list.addNew<TSubQueryFilter>(QStringLiteral("/*MNI_SNAM*/B.ECSOID"));
    auto *nick = aka->subQueryFilterList().addNew<TStringFilter>(QStringLiteral("STREETNAME"));
    nick->setFieldTitle(QStringLiteral("Nickname"));
    nick->setDisplayValue(QStringLiteral("ACE"));
    nick->setFieldString(QStringLiteral("ACE"));
    list.setEnabled(true);
    const int w = TFilter::longestFieldTitleLength();
    QCOMPARE(w, 14);
    auto line = [&](const QString &title, const QString &text) {
      return title + QString(w - title.size() + 2, u' ') + ": " + text;
    };
    const QString summary = list.summary();
    QCOMPARE(summary, QStringList({line("Last Name", "DOE (soundex)"), line("Escape Risk", "Yes"),
                                   line("Scheduled Time", "8:00:00 AM to 9:30:00 AM"), line("Nickname", "ACE")})
                          .join("\r\n"));
    QCOMPARE(list.maxFieldTitleWidth(), 20);  // the sub-query filter's title is its field name
    risk->setEnabled(false);
    QVERIFY(!list.summary().contains(QStringLiteral("Escape")));

    QCOMPARE(searchSummaryText(QStringLiteral("Name (&1)"), summary),
             "NAME SEARCH\r\n" + QString(line("Scheduled Time", "8:00:00 AM to 9:30:00 AM").size(), u'=') + "\r\n" +
                 summary);
    QVERIFY(searchSummaryText(QStringLiteral("Advanced (&9)"), QString()).startsWith("ADVANCED SEARCH\r\n\r\n"));
  }
};

QTEST_GUILESS_MAIN(TestStateText)
#include "test_statetext.moc"
