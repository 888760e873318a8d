// Range adjustments, reading and writing the search controls, undo and
// reset.
#include <QTest>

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
    f.SetModified(false);
    f.SetFieldDateRange({newFrom, newTo});
    QCOMPARE(f.FieldDateRange().FromDate, from);
    QCOMPARE(f.FieldDateRange().ToDate, to);
    QVERIFY(f.Modified());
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
    f.SetFromTimePicker(&fromPicker);
    f.SetToTimePicker(&toPicker);
    f.SetFieldTimeRange({newFrom, newTo});
    QCOMPARE(f.FieldTimeRange().FromTime, from);
    QCOMPARE(f.FieldTimeRange().ToTime, to);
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
    f.SetFromTimePicker(&fp);
    f.SetToTimePicker(&tp);
    if (fromShown.isValid()) fp.shown = QDateTime(QDate(1900, 1, 1), fromShown);
    if (toShown.isValid()) tp.shown = QDateTime(QDate(1900, 1, 1), toShown);
    f.UpdateFromControls();
    QCOMPARE(f.FieldTimeRange().FromTime, from);
    QCOMPARE(f.FieldTimeRange().ToTime, to);
  }

  void badPickerTextPutsTheRangeBack() {
    FakePicker fp, tp;
    TTimeRangeFilter t(QStringLiteral("Time"), TTimeRange{QTime(6, 0), QTime(7, 0)});
    t.SetFromTimePicker(&fp);
    t.SetToTimePicker(&tp);
    fp.badText = true;
    tp.showTime(8, 0);
    t.UpdateFromControls();
    QCOMPARE(t.FieldTimeRange(), (TTimeRange{QTime(6, 0), QTime(7, 0)}));
    QCOMPARE(fp.shown.time(), QTime(6, 0));  // pickers refreshed
    QCOMPARE(tp.shown.time(), QTime(7, 0));

    FakePicker df, dt;
    TDateRangeFilter d(QStringLiteral("Date"), TDateRange{day(2024, 1, 1), day(2024, 1, 31)});
    d.SetFromDatePicker(&df);
    d.SetToDatePicker(&dt);
    df.shown = day(2024, 2, 1);
    dt.badText = true;
    d.UpdateFromControls();
    QCOMPARE(d.FieldDateRange(), (TDateRange{day(2024, 1, 1), day(2024, 1, 31)}));
    QCOMPARE(df.shown, day(2024, 1, 1));
    QCOMPARE(dt.shown, day(2024, 1, 31));
  }

  void datePickers() {
    FakePicker df, dt;
    TDateRangeFilter d(QStringLiteral("Date"), TDateRange{});
    d.SetFromDatePicker(&df);
    d.SetToDatePicker(&dt);
    df.shown = day(2024, 3, 1);
    d.UpdateFromControls();  // to picker empty: the zero date, and the to date follows the from date
    QCOMPARE(d.FieldDateRange(), (TDateRange{day(2024, 3, 1), day(2024, 3, 1)}));
    d.ResetValue();
    d.UpdateControls();
    QVERIFY(df.isEmpty() && dt.isEmpty());
    d.SetEnabled(true);
    QVERIFY(df.enabled && dt.enabled);
    d.SetEnabled(false);
    QVERIFY(!df.enabled && !dt.enabled);
  }

  void timeResets() {
    FakePicker fp, tp;
    TTimeRangeFilter f(QStringLiteral("Time"), TTimeRange{});
    f.SetFromTimePicker(&fp);
    f.SetToTimePicker(&tp);
    f.SetFieldTimeRange({QTime(8, 0), QTime(9, 0)});
    f.ResetToValue();
    QCOMPARE(f.FieldTimeRange(), (TTimeRange{QTime(8, 0), QTime()}));
    QCOMPARE(fp.shown.time(), QTime(8, 0));
    QVERIFY(tp.isEmpty());
    f.ResetFromValue();
    QVERIFY(fp.isEmpty());
    QCOMPARE(f.FilterStr(), QString());  // nothing shown, nothing searched
  }

  void textControls() {
    FakeEdit edit, combo;
    FakeCheckBox soundex;
    combo.isLookup = true;
    TStringFilter name(QStringLiteral("B.LName"));
    name.SetCustomEdit(&edit);
    name.SetSoundexCheckBox(&soundex);
    QVERIFY(!edit.enabled);  // follows Enabled
    name.SetEnabled(true);
    QVERIFY(edit.enabled);
    edit.shown = QStringLiteral("DOE");
    soundex.checked = true;
    name.UpdateFromControls();
    QCOMPARE(name.FieldString(), QStringLiteral("DOE"));
    QVERIFY(name.UseSoundex());
    name.ResetValue();  // default value and soundex off, box set silently
    QVERIFY(!soundex.checked);
    QCOMPARE(soundex.clicks, 0);
    name.UpdateControls();
    QCOMPARE(edit.shown, QString());

    TStringFilter sex(QStringLiteral("B.Sex"));
    sex.SetCustomEdit(&combo);
    sex.SetUseLookupValue(true);
    combo.shown = QStringLiteral("Female");
    combo.value = QStringLiteral("F");
    sex.UpdateFromControls();
    QCOMPARE(sex.FieldString(), QStringLiteral("F"));
    QCOMPARE(sex.DisplayText(), QStringLiteral("Female"));
    sex.SetFieldString(QStringLiteral("M"));
    sex.UpdateControls();
    QCOMPARE(combo.value, QStringLiteral("M"));

    // A filter that reads an edit another filter drives never writes it.
    TStringFilter alias(QStringLiteral("/*MNI_AKA*/LName"));
    alias.SetCanSetControlProperties(false);
    alias.SetCustomEdit(&edit);
    edit.enabled = true;
    alias.SetEnabled(false);
    alias.SetFieldString(QStringLiteral("X"));
    alias.UpdateControls();
    QVERIFY(edit.enabled);
    QCOMPARE(edit.shown, QString());
  }

  void EnabledCheckBox() {
    FakeCheckBox box;
    TBooleanFilter f(QStringLiteral("B.EscapeRisk"), true);
    f.SetEnabledCheckBox(&box);
    box.checked = true;
    f.UpdateFromControls();
    QVERIFY(f.Enabled() && f.FilterInUse());
    f.SetEnabled(false);
    f.UpdateControls();  // in use: the box follows, as a click
    QVERIFY(!box.checked);
    QCOMPARE(box.clicks, 1);
    f.SetFilterInUse(false);
    f.SetEnabled(true);
    f.UpdateControls();
    QVERIFY(!box.checked);
    f.SetDefaultEnabled(false);
    box.checked = true;
    f.SetEnabledCheckBoxToDefault(true);
    QVERIFY(!box.checked);
    f.SetDefaultEnabled(true);
    f.SetEnabledCheckBoxToDefault(true);
    QVERIFY(box.checked);
    f.SetEnabledCheckBoxToDefault(false);
    QVERIFY(!box.checked);
    QCOMPARE(box.clicks, 1);
    int fired = 0;
    f.OnUpdateControls = [&](TFilter &) { ++fired; };
    f.OnUpdateFromControls = [&](TFilter &) { fired += 10; };
    f.UpdateControls();
    f.UpdateFromControls();
    QCOMPARE(fired, 11);
  }

  void undo() {
    TStringFilter s(QStringLiteral("Court"));
    s.SetFieldString(QStringLiteral("A"));
    s.SetEnabled(true);
    s.SetModified(false);
    s.SetFieldString(QStringLiteral("B"));
    s.SetEnabled(false);
    QVERIFY(s.Modified());
    s.UndoChanges();
    QCOMPARE(s.FieldString(), QStringLiteral("A"));
    QVERIFY(s.Enabled());
    QVERIFY(!s.Modified());

    TBooleanFilter b(QStringLiteral("Canceled"), true);
    b.SetModified(false);
    b.SetFieldBoolean(false);
    b.UndoChanges();
    QVERIFY(b.FieldBoolean());

    TDateRangeFilter d(QStringLiteral("Date"), TDateRange{day(2024, 1, 1), day(2024, 1, 2)});
    d.SetModified(false);
    d.SetFieldDateRange({day(2025, 1, 1), day(2025, 1, 2)});
    d.UndoChanges();
    QCOMPARE(d.FieldDateRange(), (TDateRange{day(2024, 1, 1), day(2024, 1, 2)}));

    TTimeRangeFilter t(QStringLiteral("Time"), TTimeRange{});
    t.SetModified(false);
    t.SetFieldTimeRange({QTime(1, 0), QTime(2, 0)});
    t.UndoChanges();
    QCOMPARE(t.FieldTimeRange(), TTimeRange{});
  }

  void defaultRanges() {
    TDateRangeFilter d(QStringLiteral("Date"));
    const int year = QDate::currentDate().year();
    QCOMPARE(d.FieldDateRange(), (TDateRange{day(year, 1, 1), day(year, 12, 31)}));
    TTimeRangeFilter t(QStringLiteral("Time"));
    QCOMPARE(t.FieldTimeRange(), (TTimeRange{QTime(0, 0, 0, 1), QTime(23, 59, 59, 999)}));
  }

  void subQueryEnabled() {
    FakeCheckBox akas;
    TSubQueryFilter f(QStringLiteral("/*MNI_AKA*/B.ECSOID"));
    auto *last = f.SubQueryFilterList().addNew<TStringFilter>(QStringLiteral("/*MNI_AKA*/LName"));
    auto *first = f.SubQueryFilterList().addNew<TStringFilter>(QStringLiteral("/*MNI_AKA*/FName"));
    first->SetDefaultEnabled(false);
    last->SetEnabledCheckBox(&akas);
    QVERIFY(!f.Enabled());
    f.SetEnabled(true);  // the sub-filters to their defaults
    QVERIFY(f.Enabled() && last->Enabled() && !first->Enabled());
    f.SetEnabled(false);
    QVERIFY(!f.Enabled() && !last->Enabled());
    f.SetModified(false);
    QVERIFY(!f.Modified());
    first->SetFieldString(QStringLiteral("JO"));
    QVERIFY(f.Modified());
    f.ResetValue();
    QCOMPARE(first->FieldString(), QString());
    akas.checked = true;
    f.UpdateFromControls();  // the sub-filters read their boxes
    QVERIFY(last->Enabled());
    f.SetEnabledCheckBoxToDefault(false);
    QVERIFY(!akas.checked);
  }
};

QTEST_GUILESS_MAIN(TestControls)
#include "test_controls.moc"
