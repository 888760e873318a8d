/*
 * Exercises the modal date and time entry windows, mostly through their Get functions and once
 * through TfrmDateTimeEntry directly. Each test registers a callback with hv::test::whenModal
 * before the call that opens the window; while exec blocks, the callback drives the window as an
 * officer would (typing into pickers, clicking OK or Cancel). The test then checks the returned
 * modal result and the values written back. ScopedMessageResponder collects the message boxes
 * raised meanwhile, so their kinds and texts can be compared.
 */
#include <QTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/forms/entrydialogs.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/messagebox.h"
#include "support/uitest.h"

using namespace hv::ui;

namespace {
// Types a value into a picker as the officer would.
void type(DateTimePicker *p, const QString &text) {
  // Selecting everything first makes the typed text replace whatever the picker already shows
  // instead of being appended to it.
  p->lineEdit()->selectAll();
  QTest::keyClicks(p->lineEdit(), text);
  // The Tab and the commit() both happen before the caller clicks a button, so the typed text has
  // reached the picker's value by the time the dialog reads it.
  QTest::keyClick(p->lineEdit(), Qt::Key_Tab);
  p->commit();
}
}  // namespace

class TestEntryDialogs : public QObject {
  Q_OBJECT
 private slots:
  // Future times refused: a value one minute ahead shows the message and
  // the window stays; the current minute closes it with OK.
  void timeStampRefusesTheFuture() {
    ScopedMessageResponder boxes;
    const QDateTime now = QDateTime::currentDateTime();
    // Seconds and milliseconds are dropped, e.g. 14:37:52.310 becomes 14:37:00; the final
    // comparison with the returned value relies on this minute-exact value.
    const QDateTime thisMinute(now.date(), QTime(now.time().hour(), now.time().minute()));
    bool stayed = false;
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmTimeStampEntry *>(w);
      QVERIFY(form);
      QCOMPARE(form->windowTitle(), QStringLiteral("Booking Date"));
      QCOMPARE(form->lbInstructions->text(), QStringLiteral("Enter the new booking date and time."));
      // One minute past the start of the current minute is later than now whatever the seconds
      // are, so the check must refuse it.
      form->DateTimeControl->setDateTime(thisMinute.addSecs(60));
      hv::test::saveScreenshot(form, QStringLiteral("timestamp-entry"));
      form->bbOK->click();
      // Read right after the refused OK: the window must still be open at that point.
      stayed = form->isVisible();
      form->DateTimeControl->setDateTime(thisMinute);
      form->bbOK->click();
    });
    QDateTime value;
    const int r = GetTimeStampEntry(QStringLiteral("Booking Date"), QStringLiteral("Enter the new booking date and time."),
                                    value, now.addDays(-1), false);
    QVERIFY(stayed);
    QCOMPARE(r, int(mrOk));
    QCOMPARE(value, thisMinute);
    // Exactly one message, the one from the first, refused click; the second click raises none.
    QCOMPARE(boxes.texts(), QStringList{"Entered Date/Time cannot be in the future"});
    // The global form pointer is empty once the function returns.
    QVERIFY(!frmTimeStampEntry);
  }

  // The short form starts empty and allows the future; the value is
  // written back also when cancelled.
  void timeStampShortForm() {
    ScopedMessageResponder boxes;
    hv::test::whenModal([](QWidget *w) {
      auto *form = qobject_cast<TfrmTimeStampEntry *>(w);
      QVERIFY(form->DateTimeControl->isEmpty());
      // A two-digit year of 49 is read as 2049, as the comparison below shows.
      type(form->DateTimeControl, QStringLiteral("1/2/49 8:30 PM"));
      form->bbCancel->click();
    });
    QDateTime value;
    QCOMPARE(GetTimeStampEntry(QStringLiteral("Time"), QString(), value), int(mrCancel));
    // The typed value comes back although the window was cancelled.
    QCOMPARE(value, QDateTime(QDate(2049, 1, 2), QTime(20, 30)));
    // No message at all, so this form does not refuse a future time.
    QVERIFY(boxes.requests().isEmpty());
  }

  // A date typed without time takes the current time.
  void timeStampFillsTheTime() {
    hv::test::whenModal([](QWidget *w) {
      auto *form = qobject_cast<TfrmTimeStampEntry *>(w);
      type(form->DateTimeControl, QStringLiteral("3/4/2021"));
      // Return in the picker's line edit accepts the window, giving mrOk.
      QTest::keyClick(form->DateTimeControl->lineEdit(), Qt::Key_Return);
    });
    QDateTime value;
    QCOMPARE(GetTimeStampEntry(QStringLiteral("Time"), QString(), value), int(mrOk));
    QCOMPARE(value.date(), QDate(2021, 3, 4));
    // The filled-in time is the clock time when the date was taken; two minutes of slack cover the
    // time passing before this check.
    QVERIFY(qAbs(value.time().secsTo(QTime::currentTime())) < 120);
  }

  void dateEntry_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QDate>("result");
    QTest::newRow("typed and OK") << "7/4/24" << true << QDate(2024, 7, 4);
    // Nothing typed: the date passed in is returned unchanged.
    QTest::newRow("given date kept") << "" << true << QDate(2023, 2, 1);
    // Cancelling returns a null QDate rather than the typed date.
    QTest::newRow("cancelled") << "7/4/24" << false << QDate();
  }
  void dateEntry() {
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QDate, result);
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmDateEntry *>(w);
      QCOMPARE(form->windowTitle(), QStringLiteral("Release Date"));
      if (!typed.isEmpty()) type(form->DateControl, typed);
      hv::test::saveScreenshot(form, QStringLiteral("date-entry"));
      (ok ? form->bbOK : form->bbCancel)->click();
    });
    QCOMPARE(GetDateEntry(QStringLiteral("Release Date"), QStringLiteral("Enter the release date."), QDate(2023, 2, 1)),
             result);
  }

  // Both dates come back whatever the result.
  void dateRangeEntry() {
    hv::test::whenModal([](QWidget *w) {
      auto *form = qobject_cast<TfrmDateRangeEntry *>(w);
      // The start picker shows the start passed in.
      QCOMPARE(form->StartingDateControl->date(), QDate(2024, 1, 1));
      // The end passed in is a null QDate, and the end picker starts at today.
      QCOMPARE(form->EndingDateControl->date(), QDate::currentDate());
      type(form->EndingDateControl, QStringLiteral("1/31/2024"));
      hv::test::saveScreenshot(form, QStringLiteral("date-range-entry"));
      form->bbCancel->click();
    });
    QDate start(2024, 1, 1), end;
    QCOMPARE(GetDateRangeEntry(QStringLiteral("Days Worked"),
                               QStringLiteral("Select the first and the last day of the period to print."), start, end),
             int(mrCancel));
    // Both values are written back even though the window was cancelled.
    QCOMPARE(start, QDate(2024, 1, 1));
    QCOMPARE(end, QDate(2024, 1, 31));
  }

  // The date-and-time range window's checks and results.
  void dateTimeRange_data() {
    QTest::addColumn<bool>("timeRow");
    QTest::addColumn<QStringList>("values");  // from date, to date, from time, to time
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("results");
    // Dates are checked before times: with no dates, the given times do not matter.
    QTest::newRow("no dates") << true << QStringList{"", "", "8:00 AM", "5:00 PM"} << "Range of days must be entered."
                              << QStringList();
    QTest::newRow("one date") << true << QStringList{"1/2/2024", "", "", ""} << "Range of days must be entered."
                              << QStringList();
    QTest::newRow("no times") << true << QStringList{"1/2/2024", "1/3/2024", "", ""}
                              << "Range of times must be entered." << QStringList();
    // Years 29 and 30 fall on opposite sides of the two-digit year pivot: 2029 and 1930. A bare
    // 8:00 comes back as 8:00 AM, and dates are zero-padded to MM/dd/yyyy.
    QTest::newRow("from-time only") << true << QStringList{"1/2/29", "1/3/30", "8:00", ""} << ""
                                    << QStringList{"01/02/2029", "01/03/1930", "8:00 AM", ""};
    // A 24-hour entry such as 17:30 comes back in 12-hour form, 5:30 PM.
    QTest::newRow("both times") << true << QStringList{"1/2/2024", "1/3/2024", "8:00 AM", "17:30"} << ""
                                << QStringList{"01/02/2024", "01/03/2024", "8:00 AM", "5:30 PM"};
    // With the time row hidden, no time is asked for and both time strings stay empty.
    QTest::newRow("date-only layout") << false << QStringList{"12/1/2023", "12/31/2023", "", ""} << ""
                                      << QStringList{"12/01/2023", "12/31/2023", "", ""};
  }
  void dateTimeRange() {
    QFETCH(bool, timeRow);
    QFETCH(QStringList, values);
    QFETCH(QString, message);
    QFETCH(QStringList, results);
    ScopedMessageResponder boxes;
    TfrmDateTimeEntry form;
    form.setTimeRowVisible(timeRow);
    QCOMPARE(form.windowTitle(), QStringLiteral("Select a Date and Time Range"));
    bool stayed = false;
    // The widget argument is ignored because the form is the local object.
    hv::test::whenModal([&](QWidget *) {
      DateTimePicker *pickers[] = {form.edtFromDate, form.edtToDate, form.edtFromTime, form.edtToTime};
      for (int i = 0; i < 4; ++i)
        if (!values[i].isEmpty()) type(pickers[i], values[i]);
      if (QTest::currentDataTag() == QLatin1String("both times"))
        hv::test::saveScreenshot(&form, QStringLiteral("date-time-range-entry"));
      form.btnOK->click();
      stayed = form.isVisible();
      // A refused window is cancelled so that exec can return.
      if (stayed) form.btnCancel->click();
    });
    const int r = form.exec();
    if (message.isEmpty()) {
      QCOMPARE(r, int(mrOk));
      QVERIFY(boxes.requests().isEmpty());
      QCOMPARE((QStringList{form.xsDateStart, form.xsDateEnd, form.xsTimeStart, form.xsTimeEnd}), results);
    } else {
      QVERIFY(stayed);
      QCOMPARE(r, int(mrCancel));
      QCOMPARE(boxes.requests().size(), 1);
      QCOMPARE(boxes.requests()[0].kind, MsgKind::Warning);
      QCOMPARE(boxes.requests()[0].text, message);
      // A refused OK leaves the result strings unset.
      QVERIFY(form.xsDateStart.isEmpty());
    }
  }
};

QTEST_MAIN(TestEntryDialogs)
#include "test_entrydialogs.moc"
