// State texts written and read back, summary lines and the texts saved
// with a search.
#include <QTest>

#include "filters_fixture.h"
#include "movement/filters/booleanfilter.h"
#include "movement/filters/daterangefilter.h"
#include "movement/filters/filterlist.h"
#include "movement/filters/stringfilter.h"
#include "movement/filters/subqueryfilter.h"
#include "movement/filters/timerangefilter.h"
#include "platform/sys/formatsettings.h"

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
  last->SetExactMatch(false);
  last->SetFieldTitle(QStringLiteral("Last Name"));
  auto *aka = list.addNew<TSubQueryFilter>(QStringLiteral("/*MNI_AKA*/B.ECSOID"));
  aka->SetConjunction(fcOr);
  aka->SubQueryFilterList().SetSQL({QStringLiteral("SELECT ECSOID FROM MNI.DBO.MNI_AKA WHERE &Where")});
  for (const char *n : {"/*MNI_AKA*/LName", "/*MNI_AKA*/FName"}) {
    auto *s = aka->SubQueryFilterList().addNew<TStringFilter>(QString::fromLatin1(n));
    s->SetExactMatch(false);
    s->SetDefaultEnabled(false);
  }
  auto *pending = list.addNew<TBooleanFilter>(QStringLiteral("/*Pending*/Complete"), false);
  pending->SetGroupIndex(4);
  auto *date = list.addNew<TDateRangeFilter>(QStringLiteral("SchMovDate"), TDateRange{});
  date->SetGroupIndex(2);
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
    f->SetStateStr(state);
    QVERIFY(!f->LoadingState());
    QCOMPARE(f->StateStr(), state);
  }

  void valuesReadBack() {
    TStringFilter s(QStringLiteral("Court"));
    s.SetStateStr("Enabled=1" + us() + "FieldString=KING'S BENCH" + us() + "UseSoundex=0");
    QCOMPARE(s.FieldString(), QStringLiteral("KING'S BENCH"));
    QVERIFY(s.Enabled());
    QCOMPARE(s.FilterStr(), QStringLiteral("(Court = 'KING''S BENCH')"));

    TDateRangeFilter d(QStringLiteral("Date"), TDateRange{});
    d.SetStateStr("ENABLED=true" + us() + "fielddaterange=3/10/2024,3/1/2024");  // names in any case
    QVERIFY(d.Enabled());
    QCOMPARE(d.FieldDateRange(), (TDateRange{day(2024, 3, 10), day(2024, 3, 10)}));

    TTimeRangeFilter t(QStringLiteral("Time"), TTimeRange{});
    t.SetStateStr("Enabled=1" + us() + "FieldTimeRange=8:15:00 AM,8:15:59 AM");
    QCOMPARE(t.FieldTimeRange(), (TTimeRange{QTime(8, 15), QTime(8, 15, 59)}));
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
    f->SetStateStr(state);
    QCOMPARE(f->StateStr(), fresh->StateStr());
  }

  // The jail's own date and time formats shape the state text and the
  // summary, never the SQL.
  void jailFormats() {
    auto &fs = hv::sys::formatSettings();
    const hv::sys::FormatSettings saved = fs;
    fs.shortDateFormat = QStringLiteral("yyyy-mm-dd");
    fs.dateSeparator = u'-';
    fs.longTimeFormat = QStringLiteral("hh:nn:ss");
    TDateRangeFilter d(QStringLiteral("Date"), TDateRange{day(2024, 3, 1), day(2024, 3, 10)});
    TTimeRangeFilter t(QStringLiteral("Time"), TTimeRange{QTime(17, 5), QTime(18, 0)});
    QCOMPARE(d.StateStr(), "Enabled=0" + us() + "FieldDateRange=2024-03-01,2024-03-10");
    QCOMPARE(t.StateStr(), "Enabled=0" + us() + "FieldTimeRange=17:05:00,18:00:00");
    QCOMPARE(d.DisplayText(), QStringLiteral("2024-03-01 to 2024-03-10"));
    QCOMPARE(d.FilterStr(), QStringLiteral("(Date BETWEEN '20240301 00:00:00' AND '20240310 00:00:00')"));
    d.SetStateStr("FieldDateRange=2024-03-02,2024-03-03");
    QCOMPARE(d.FieldDateRange(), (TDateRange{day(2024, 3, 2), day(2024, 3, 3)}));
    t.SetStateStr("FieldTimeRange=8:15:00 AM,17:30");  // any time the program reads
    QCOMPARE(t.FieldTimeRange(), (TTimeRange{QTime(8, 15), QTime(17, 30)}));
    fs = saved;
  }

  // A value cannot smuggle the structuring characters into a state text.
  void structuringCharactersLeftOut() {
    TStringFilter s(QStringLiteral("Court"));
    s.SetFieldString("A" + open2() + "B" + us() + "C" + close3());
    QCOMPARE(s.StateStr(), "Enabled=0" + us() + "FieldString=ABC" + us() + "UseSoundex=0");
  }

  void listState() {
    TFilterList list;
    addNameFilters(list);
    auto *last = static_cast<TStringFilter *>(list.GetItem(0));
    auto *aka = static_cast<TSubQueryFilter *>(list.GetItem(1));
    auto *akaLast = static_cast<TStringFilter *>(aka->SubQueryFilterList().GetItem(0));
    last->SetEnabled(true);
    last->SetFieldString(QStringLiteral("DOE"));
    akaLast->SetFieldString(QStringLiteral("DOE"));
    akaLast->SetEnabled(true);
    list.GetItem(2)->SetEnabled(false);  // disabled: not written
    list.GetItem(3)->SetEnabled(true);   // no condition: not written
    const QString lastState = "Enabled=1" + us() + "FieldString=DOE" + us() + "UseSoundex=0";
    const QString expected = open2() + "B.LName" + us() + lastState + close3() + open2() + "/*MNI_AKA*/B.ECSOID" +
                             us() + "Enabled=1" + us() + "SubQueryFilterList=" + open2() + "/*MNI_AKA*/LName" + us() +
                             lastState + close3() + close3();
    QCOMPARE(list.StateStr(), expected);

    // Read back into a new search: the inner filters come back too.
    TFilterList other;
    addNameFilters(other);
    other.SetStateStr(hv::movement::searchStateText(0, true, expected));
    auto *otherAka = static_cast<TSubQueryFilter *>(other.GetItem(1));
    auto *otherAkaLast = static_cast<TStringFilter *>(otherAka->SubQueryFilterList().GetItem(0));
    auto *otherAkaFirst = static_cast<TStringFilter *>(otherAka->SubQueryFilterList().GetItem(1));
    QCOMPARE(static_cast<TStringFilter *>(other.GetItem(0))->FieldString(), QStringLiteral("DOE"));
    QVERIFY(other.GetItem(0)->FilterInUse());
    QCOMPARE(otherAkaLast->FieldString(), QStringLiteral("DOE"));
    QVERIFY(otherAkaLast->Enabled());
    QVERIFY(!otherAkaFirst->Enabled());
    QCOMPARE(other.StateStr(), expected);
    QCOMPARE(other.FilterStr(), list.FilterStr());
    QCOMPARE(other.FilterStr(),
             QStringLiteral("((B.LName LIKE 'DOE%') OR (/*MNI_AKA*/B.ECSOID = ANY (SELECT ECSOID FROM MNI.DBO.MNI_AKA "
                            "WHERE ((/*MNI_AKA*/LName LIKE 'DOE%')))))"));
  }

  void loadingResetsValuesFirst() {
    TFilterList list;
    auto *court = list.addNew<TStringFilter>(QStringLiteral("Court"));
    auto *vehicle = list.addNew<TStringFilter>(QStringLiteral("Vehicle"), QStringLiteral("VAN"));
    auto *dest = list.addNew<TStringFilter>(QStringLiteral("Dest"));
    dest->SetMask(true);
    court->SetFieldString(QStringLiteral("OLD"));
    vehicle->SetFieldString(QStringLiteral("BUS"));
    vehicle->SetEnabled(true);
    vehicle->SetFilterInUse(true);
    dest->SetFieldString(QStringLiteral("KEPT"));
    list.SetStateStr("01" + open2() + "court" + us() + "FieldString=NEW" + close3() + "ignored" + open2() +
                     "NoSuchField" + us() + "Enabled=1" + close3() + open2() + "unclosed");
    QCOMPARE(court->FieldString(), QStringLiteral("NEW"));
    QVERIFY(court->FilterInUse());
    QCOMPARE(vehicle->FieldString(), QStringLiteral("VAN"));  // absent: back to its default
    QVERIFY(vehicle->Enabled());                             // Enabled left as it was
    QVERIFY(!vehicle->FilterInUse());
    QCOMPARE(dest->FieldString(), QStringLiteral("KEPT"));  // masked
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
    f.SetFieldDateRange({from, to});
    QCOMPARE(f.DisplayText(), display);
    QCOMPARE(f.Summary().isEmpty(), display.isEmpty());
  }

  void summaries() {
    TFilterList list;
    auto *last = list.addNew<TStringFilter>(QStringLiteral("B.LName"));
    last->SetFieldTitle(QStringLiteral("Last Name"));
    last->SetDisplayValue(QStringLiteral("DOE"));
    last->SetFieldString(QStringLiteral("DOE"));
    last->SetUseSoundex(true);
    auto *risk = list.addNew<TBooleanFilter>(QStringLiteral("B.EscapeRisk"), true);
    risk->SetFieldTitle(QStringLiteral("Escape Risk"));
    auto *time = list.addNew<TTimeRangeFilter>(QStringLiteral("SchMovTime"), TTimeRange{QTime(8, 0), QTime(9, 30)});
    time->SetFieldTitle(QStringLiteral("Scheduled Time"));
    auto *court = list.addNew<TStringFilter>(QStringLiteral("Court"));
    court->SetFieldTitle(QStringLiteral("Court"));
    auto *aka = list.addNew<TSubQueryFilter>(QStringLiteral("/*MNI_SNAM*/B.ECSOID"));
    auto *nick = aka->SubQueryFilterList().addNew<TStringFilter>(QStringLiteral("STREETNAME"));
    nick->SetFieldTitle(QStringLiteral("Nickname"));
    nick->SetDisplayValue(QStringLiteral("ACE"));
    nick->SetFieldString(QStringLiteral("ACE"));
    list.SetEnabled(true);
    const int w = TFilter::longestFieldTitleLength();
    QCOMPARE(w, 14);
    auto line = [&](const QString &title, const QString &text) {
      return title + QString(w - title.size() + 2, u' ') + ": " + text;
    };
    const QString summary = list.Summary();
    QCOMPARE(summary, QStringList({line("Last Name", "DOE (soundex)"), line("Escape Risk", "Yes"),
                                   line("Scheduled Time", "8:00:00 AM to 9:30:00 AM"), line("Nickname", "ACE")})
                          .join("\r\n"));
    QCOMPARE(list.MaxFieldTitleWidth(), 20);  // the sub-query filter's title is its field name
    risk->SetEnabled(false);
    QVERIFY(!list.Summary().contains(QStringLiteral("Escape")));

    QCOMPARE(searchSummaryText(QStringLiteral("Name (&1)"), summary),
             "NAME SEARCH\r\n" + QString(line("Scheduled Time", "8:00:00 AM to 9:30:00 AM").size(), u'=') + "\r\n" +
                 summary);
    QVERIFY(searchSummaryText(QStringLiteral("Advanced (&9)"), QString()).startsWith("ADVANCED SEARCH\r\n\r\n"));
  }
};

QTEST_GUILESS_MAIN(TestStateText)
#include "test_statetext.moc"
