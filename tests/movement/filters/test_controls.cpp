// Range adjustments, reading and writing the search controls, undo and
// reset.
#include <QtTest>

#include "filters_fixture.h"
#include "movement/filters/booleanfilter.h"
#include "movement/filters/daterangefilter.h"
#include "movement/filters/filterlist.h"
#include "movement/filters/stringfilter.h"
#include "movement/filters/subqueryfilter.h"
#include "movement/filters/timerangefilter.h"

using namespace hv::movement;
using hv::test::day;
using hv::test::FakeCheckBox;
using hv::test::FakeEdit;
using hv::test::FakePicker;

class TestControls : public QObject {
  Q_OBJECT
 private slots:
  void dateAdjustment_data() {
    QTest::addColumn<QDateTime>("curFrom");
    QTest::addColumn<QDateTime>("curTo");
    QTest::addColumn<QDateTime>("newFrom");
    QTest::addColumn<QDateTime>("newTo");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    const QDateTime m1 = day(2024, 3, 1), m10 = day(2024, 3, 10), m20 = day(2024, 3, 20);
    QTest::newRow("from changed past to") << m1 << m1 << m10 << m1 << m10 << m10;
    QTest::newRow("to changed before from") << m10 << m20 << m10 << m1 << m1 << m1;
    QTest::newRow("both changed") << day(2024, 1, 1) << day(2024, 1, 2) << m10 << m1 << m10 << m10;
    QTest::newRow("in order") << m1 << m1 << m1 << m20 << m1 << m20;
  }
  void dateAdjustment() {
    QFETCH(QDateTime, curFrom);
    QFETCH(QDateTime, curTo);
    QFETCH(QDateTime, newFrom);
    QFETCH(QDateTime, newTo);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    TDateRangeFilter f(QStringLiteral("Date"), TDateRange{curFrom, curTo});
    f.setModified(false);
    f.setFieldDateRange({newFrom, newTo});
    QCOMPARE(f.fieldDateRange().FromDate, from);
    QCOMPARE(f.fieldDateRange().ToDate, to);
    QVERIFY(f.modified());
  }

  void timeAdjustment_data() {
    QTest::addColumn<QTime>("curFrom");
    QTest::addColumn<QTime>("curTo");
    QTest::addColumn<QTime>("newFrom");
    QTest::addColumn<QTime>("newTo");
    QTest::addColumn<bool>("fromShown");
    QTest::addColumn<bool>("toShown");
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::newRow("from past to") << QTime(8, 0) << QTime(9, 0) << QTime(10, 0) << QTime(9, 0) << true << true
                                  << QTime(10, 0) << QTime(10, 0);
    QTest::newRow("to before from") << QTime(8, 0) << QTime(9, 0) << QTime(8, 0) << QTime(7, 0) << true << true
                                    << QTime(7, 0) << QTime(7, 0);
    QTest::newRow("from alone, no times before") << QTime() << QTime() << QTime(8, 15, 42) << QTime() << true
                                                 << false << QTime(8, 15, 42) << QTime(8, 15, 42);
    QTest::newRow("from alone, default range") << QTime(0, 0, 0, 1) << QTime(23, 59, 59, 999) << QTime(8, 15)
                                               << QTime(23, 59, 59, 999) << true << false << QTime(8, 15)
                                               << QTime(8, 15);
    QTest::newRow("both shown, in order") << QTime(0, 0, 0, 1) << QTime(23, 59, 59, 999) << QTime(8, 15)
                                          << QTime(23, 59, 59, 999) << true << true << QTime(8, 15)
                                          << QTime(23, 59, 59, 999);
  }
  void timeAdjustment() {
    QFETCH(QTime, curFrom);
    QFETCH(QTime, curTo);
    QFETCH(QTime, newFrom);
    QFETCH(QTime, newTo);
    QFETCH(bool, fromShown);
    QFETCH(bool, toShown);
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    FakePicker fromPicker, toPicker;
    if (fromShown) fromPicker.showTime(1, 0);
    if (toShown) toPicker.showTime(2, 0);
    TTimeRangeFilter f(QStringLiteral("Time"), TTimeRange{curFrom, curTo});
    f.setFromTimePicker(&fromPicker);
    f.setToTimePicker(&toPicker);
    f.setFieldTimeRange({newFrom, newTo});
    QCOMPARE(f.fieldTimeRange().FromTime, from);
    QCOMPARE(f.fieldTimeRange().ToTime, to);
  }

  void timePickers_data() {
    QTest::addColumn<QTime>("fromShown");  // invalid: picker empty
    QTest::addColumn<QTime>("toShown");
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    const QTime cf(6, 0), ct(7, 0);  // range before
    QTest::newRow("both empty") << QTime() << QTime() << cf << ct;
    QTest::newRow("both") << QTime(9, 0) << QTime(10, 0) << QTime(9, 0) << QTime(10, 0);
    QTest::newRow("from only") << QTime(9, 0) << QTime() << QTime(9, 0) << QTime(9, 0);
    QTest::newRow("to only") << QTime() << QTime(6, 30) << cf << QTime(6, 30);
  }
  void timePickers() {
    QFETCH(QTime, fromShown);
    QFETCH(QTime, toShown);
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    FakePicker fp, tp;
    TTimeRangeFilter f(QStringLiteral("Time"), TTimeRange{QTime(6, 0), QTime(7, 0)});
    f.setFromTimePicker(&fp);
    f.setToTimePicker(&tp);
    if (fromShown.isValid()) fp.shown = QDateTime(QDate(1900, 1, 1), fromShown);
    if (toShown.isValid()) tp.shown = QDateTime(QDate(1900, 1, 1), toShown);
    f.updateFromControls();
    QCOMPARE(f.fieldTimeRange().FromTime, from);
    QCOMPARE(f.fieldTimeRange().ToTime, to);
  }

  void badPickerTextPutsTheRangeBack() {
    FakePicker fp, tp;
    TTimeRangeFilter t(QStringLiteral("Time"), TTimeRange{QTime(6, 0), QTime(7, 0)});
    t.setFromTimePicker(&fp);
    t.setToTimePicker(&tp);
    fp.badText = true;
    tp.showTime(8, 0);
    t.updateFromControls();
    QCOMPARE(t.fieldTimeRange(), (TTimeRange{QTime(6, 0), QTime(7, 0)}));
    QCOMPARE(fp.shown.time(), QTime(6, 0));  // pickers refreshed
    QCOMPARE(tp.shown.time(), QTime(7, 0));

    FakePicker df, dt;
    TDateRangeFilter d(QStringLiteral("Date"), TDateRange{day(2024, 1, 1), day(2024, 1, 31)});
    d.setFromDatePicker(&df);
    d.setToDatePicker(&dt);
    df.shown = day(2024, 2, 1);
    dt.badText = true;
    d.updateFromControls();
    QCOMPARE(d.fieldDateRange(), (TDateRange{day(2024, 1, 1), day(2024, 1, 31)}));
    QCOMPARE(df.shown, day(2024, 1, 1));
    QCOMPARE(dt.shown, day(2024, 1, 31));
  }

  void datePickers() {
    FakePicker df, dt;
    TDateRangeFilter d(QStringLiteral("Date"), TDateRange{});
    d.setFromDatePicker(&df);
    d.setToDatePicker(&dt);
    df.shown = day(2024, 3, 1);
    d.updateFromControls();  // to picker empty: the zero date, and the to date follows the from date
    QCOMPARE(d.fieldDateRange(), (TDateRange{day(2024, 3, 1), day(2024, 3, 1)}));
    d.resetValue();
    d.updateControls();
    QVERIFY(df.isEmpty() && dt.isEmpty());
    d.setEnabled(true);
    QVERIFY(df.enabled && dt.enabled);
    d.setEnabled(false);
    QVERIFY(!df.enabled && !dt.enabled);
  }

  void timeResets() {
    FakePicker fp, tp;
    TTimeRangeFilter f(QStringLiteral("Time"), TTimeRange{});
    f.setFromTimePicker(&fp);
    f.setToTimePicker(&tp);
    f.setFieldTimeRange({QTime(8, 0), QTime(9, 0)});
    f.resetToValue();
    QCOMPARE(f.fieldTimeRange(), (TTimeRange{QTime(8, 0), QTime()}));
    QCOMPARE(fp.shown.time(), QTime(8, 0));
    QVERIFY(tp.isEmpty());
    f.resetFromValue();
    QVERIFY(fp.isEmpty());
    QCOMPARE(f.filterStr(), QString());  // nothing shown, nothing searched
  }

  void textControls() {
    FakeEdit edit, combo;
    FakeCheckBox soundex;
    combo.isLookup = true;
    TStringFilter name(QStringLiteral("B.LName"));
    name.setCustomEdit(&edit);
    name.setSoundexCheckBox(&soundex);
    QVERIFY(!edit.enabled);  // follows Enabled
    name.setEnabled(true);
    QVERIFY(edit.enabled);
    edit.shown = QStringLiteral("DOE");
    soundex.checked = true;
    name.updateFromControls();
    QCOMPARE(name.fieldString(), QStringLiteral("DOE"));
    QVERIFY(name.useSoundex());
    name.resetValue();  // default value and soundex off, box set silently
    QVERIFY(!soundex.checked);
    QCOMPARE(soundex.clicks, 0);
    name.updateControls();
    QCOMPARE(edit.shown, QString());

    TStringFilter sex(QStringLiteral("B.Sex"));
    sex.setCustomEdit(&combo);
    sex.setUseLookupValue(true);
    combo.shown = QStringLiteral("Female");
    combo.value = QStringLiteral("F");
    sex.updateFromControls();
    QCOMPARE(sex.fieldString(), QStringLiteral("F"));
    QCOMPARE(sex.displayText(), QStringLiteral("Female"));
    sex.setFieldString(QStringLiteral("M"));
    sex.updateControls();
    QCOMPARE(combo.value, QStringLiteral("M"));

    // A filter that reads an edit another filter drives never writes it.
    TStringFilter alias(QStringLiteral("/*MNI_AKA*/LName"));
    alias.setCanSetControlProperties(false);
    alias.setCustomEdit(&edit);
    edit.enabled = true;
    alias.setEnabled(false);
    alias.setFieldString(QStringLiteral("X"));
    alias.updateControls();
    QVERIFY(edit.enabled);
    QCOMPARE(edit.shown, QString());
  }

  void enabledCheckBox() {
    FakeCheckBox box;
    TBooleanFilter f(QStringLiteral("B.EscapeRisk"), true);
    f.setEnabledCheckBox(&box);
    box.checked = true;
    f.updateFromControls();
    QVERIFY(f.enabled() && f.filterInUse());
    f.setEnabled(false);
    f.updateControls();  // in use: the box follows, as a click
    QVERIFY(!box.checked);
    QCOMPARE(box.clicks, 1);
    f.setFilterInUse(false);
    f.setEnabled(true);
    f.updateControls();
    QVERIFY(!box.checked);
    f.setDefaultEnabled(false);
    box.checked = true;
    f.setEnabledCheckBoxToDefault(true);
    QVERIFY(!box.checked);
    f.setDefaultEnabled(true);
    f.setEnabledCheckBoxToDefault(true);
    QVERIFY(box.checked);
    f.setEnabledCheckBoxToDefault(false);
    QVERIFY(!box.checked);
    QCOMPARE(box.clicks, 1);
    int fired = 0;
    f.onUpdateControls = [&](TFilter &) { ++fired; };
    f.onUpdateFromControls = [&](TFilter &) { fired += 10; };
    f.updateControls();
    f.updateFromControls();
    QCOMPARE(fired, 11);
  }

  void undo() {
    TStringFilter s(QStringLiteral("Court"));
    s.setFieldString(QStringLiteral("A"));
    s.setEnabled(true);
    s.setModified(false);
    s.setFieldString(QStringLiteral("B"));
    s.setEnabled(false);
    QVERIFY(s.modified());
    s.undoChanges();
    QCOMPARE(s.fieldString(), QStringLiteral("A"));
    QVERIFY(s.enabled());
    QVERIFY(!s.modified());

    TBooleanFilter b(QStringLiteral("Canceled"), true);
    b.setModified(false);
    b.setFieldBoolean(false);
    b.undoChanges();
    QVERIFY(b.fieldBoolean());

    TDateRangeFilter d(QStringLiteral("Date"), TDateRange{day(2024, 1, 1), day(2024, 1, 2)});
    d.setModified(false);
    d.setFieldDateRange({day(2025, 1, 1), day(2025, 1, 2)});
    d.undoChanges();
    QCOMPARE(d.fieldDateRange(), (TDateRange{day(2024, 1, 1), day(2024, 1, 2)}));

    TTimeRangeFilter t(QStringLiteral("Time"), TTimeRange{});
    t.setModified(false);
    t.setFieldTimeRange({QTime(1, 0), QTime(2, 0)});
    t.undoChanges();
    QCOMPARE(t.fieldTimeRange(), TTimeRange{});
  }

  void defaultRanges() {
    TDateRangeFilter d(QStringLiteral("Date"));
    const int year = QDate::currentDate().year();
    QCOMPARE(d.fieldDateRange(), (TDateRange{day(year, 1, 1), day(year, 12, 31)}));
    TTimeRangeFilter t(QStringLiteral("Time"));
    QCOMPARE(t.fieldTimeRange(), (TTimeRange{QTime(0, 0, 0, 1), QTime(23, 59, 59, 999)}));
  }

  void subQueryEnabled() {
    FakeCheckBox akas;
    TSubQueryFilter f(QStringLiteral("/*MNI_AKA*/B.ECSOID"));
    auto *last = f.subQueryFilterList().addNew<TStringFilter>(QStringLiteral("/*MNI_AKA*/LName"));
    auto *first = f.subQueryFilterList().addNew<TStringFilter>(QStringLiteral("/*MNI_AKA*/FName"));
    first->setDefaultEnabled(false);
    last->setEnabledCheckBox(&akas);
    QVERIFY(!f.enabled());
    f.setEnabled(true);  // the sub-filters to their defaults
    QVERIFY(f.enabled() && last->enabled() && !first->enabled());
    f.setEnabled(false);
    QVERIFY(!f.enabled() && !last->enabled());
    f.setModified(false);
    QVERIFY(!f.modified());
    first->setFieldString(QStringLiteral("JO"));
    QVERIFY(f.modified());
    f.resetValue();
    QCOMPARE(first->fieldString(), QString());
    akas.checked = true;
    f.updateFromControls();  // the sub-filters read their boxes
    QVERIFY(last->enabled());
    f.setEnabledCheckBoxToDefault(false);
    QVERIFY(!akas.checked);
  }
};

QTEST_GUILESS_MAIN(TestControls)
#include "test_controls.moc"
