/*
 * Checks how dates and times are read from text and how the picker widget behaves. readPickerText
 * is checked on its own against tables of texts, kinds, formats and century starts. DateTimePicker
 * is driven by simulated keys, focus moves and its calendar pop-up, with valueChanged and
 * inputRefused watched through signal spies. Refusal messages are caught by a
 * ScopedMessageResponder and compared through its texts(). Most slots first set a known value,
 * then select it and type over it, and commit by Enter, by moving the focus away, or by calling
 * commit().
 */
#include <QTest>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

#include "platform/ui/datetimepicker.h"
#include "platform/ui/messagebox.h"

using namespace hv::ui;

// Needed so that PickerKind can be a QTest data column and be read back by QFETCH.
Q_DECLARE_METATYPE(hv::ui::PickerKind)

class TestDateTimePicker : public QObject {
  Q_OBJECT
 private slots:
  void reading_data() {
    QTest::addColumn<PickerKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("centuryStart");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    const auto D = PickerKind::Date, T = PickerKind::Time, DT = PickerKind::DateTime;
    QTest::newRow("four-digit year") << D << "12/31/1999" << 1950 << true << QDate(1999, 12, 31) << QTime();
    // A two-digit year is placed in the hundred years that start at centuryStart: from 1950, 49
    // gives 2049 and 50 gives 1950.
    QTest::newRow("49 is 2049") << D << "1/2/49" << 1950 << true << QDate(2049, 1, 2) << QTime();
    QTest::newRow("50 is 1950") << D << "1/2/50" << 1950 << true << QDate(1950, 1, 2) << QTime();
    // From 1930 the turning point moves: 29 gives 2029 and 30 gives 1930.
    QTest::newRow("from 1930: 29 is 2029") << D << "6/7/29" << 1930 << true << QDate(2029, 6, 7) << QTime();
    QTest::newRow("from 1930: 30 is 1930") << D << "6/7/30" << 1930 << true << QDate(1930, 6, 7) << QTime();
    QTest::newRow("dashes") << D << "3-4-2021" << 1950 << true << QDate(2021, 3, 4) << QTime();
    // The expected year is taken at run time, so this row stays right in any year.
    QTest::newRow("no year") << D << "3/4" << 1950 << true << QDate(QDate::currentDate().year(), 3, 4) << QTime();
    QTest::newRow("30 February") << D << "2/30/2020" << 1950 << false << QDate() << QTime();
    QTest::newRow("month 13") << D << "13/1/2020" << 1950 << false << QDate() << QTime();
    // A year must have two or four digits; a three-digit year is refused.
    QTest::newRow("three-digit year") << D << "1/2/202" << 1950 << false << QDate() << QTime();
    QTest::newRow("letters") << D << "next week" << 1950 << false << QDate() << QTime();
    // A date reading refuses a time, even one that is itself valid.
    QTest::newRow("a time is no date") << D << "10:30 PM" << 1950 << false << QDate() << QTime();
    QTest::newRow("pm") << T << "10:30 PM" << 1950 << true << QDate() << QTime(22, 30);
    // With a marker, 12 AM is hour 0 and 12 PM is hour 12.
    QTest::newRow("midnight") << T << "12:00 AM" << 1950 << true << QDate() << QTime(0, 0);
    QTest::newRow("noon") << T << "12:05 pm" << 1950 << true << QDate() << QTime(12, 5);
    QTest::newRow("24-hour") << T << "17:45" << 1950 << true << QDate() << QTime(17, 45);
    QTest::newRow("seconds") << T << "7:05:09" << 1950 << true << QDate() << QTime(7, 5, 9);
    QTest::newRow("hour 25") << T << "25:00" << 1950 << false << QDate() << QTime();
    // An hour above 12 next to an AM/PM marker is refused, although 13 would be a valid 24-hour
    // hour.
    QTest::newRow("13 PM") << T << "13:00 PM" << 1950 << false << QDate() << QTime();
    QTest::newRow("minute 60") << T << "10:60" << 1950 << false << QDate() << QTime();
    QTest::newRow("date and time") << DT << "3/4/21 10:15 AM" << 1950 << true << QDate(2021, 3, 4) << QTime(10, 15);
    QTest::newRow("date alone") << DT << "3/4/2021" << 1950 << true << QDate(2021, 3, 4) << QTime();
    // A date-and-time reading takes a time on its own and leaves the date invalid;
    // timeOnAShownDate shows how the picker then fills in a date.
    QTest::newRow("time alone") << DT << "10:15 PM" << 1950 << true << QDate() << QTime(22, 15);
    QTest::newRow("bad time") << DT << "3/4/2021 10:75" << 1950 << false << QDate() << QTime();
    // Blank text reads as ok, with neither a date nor a time, so it stands for an empty value.
    QTest::newRow("empty") << DT << "  " << 1950 << true << QDate() << QTime();
  }
  void reading() {
    QFETCH(PickerKind, kind);
    QFETCH(QString, text);
    QFETCH(int, centuryStart);
    QFETCH(bool, ok);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    // Time kinds are read with a time format and all other kinds with the month-first date format;
    // the format decides the order of the numbers, as fieldOrderFromFormat shows.
    const QString format = kind == PickerKind::Time ? QStringLiteral("h:mm AP") : QStringLiteral("M/d/yyyy");
    const PickerReading r = readPickerText(text, kind, format, centuryStart);
    QCOMPARE(r.ok, ok);
    // A refused reading's date and time are not checked.
    if (!ok) return;
    QCOMPARE(r.date, date);
    QCOMPARE(r.time, time);
  }

  // Day-month-year formats read the numbers in their order.
  void fieldOrderFromFormat() {
    // The same text as the "dashes" row, read day first: 3 is the day and 4 the month.
    const PickerReading r = readPickerText(QStringLiteral("3/4/2021"), PickerKind::Date, QStringLiteral("dd/MM/yyyy"), 1950);
    QVERIFY(r.ok);
    QCOMPARE(r.date, QDate(2021, 4, 3));
  }

  // Typing a value and pressing Enter takes it; the picker shows it in
  // its display format.
  void typing_data() {
    QTest::addColumn<PickerKind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date") << PickerKind::Date << "1/2/49" << "1/2/2049";
    QTest::newRow("time") << PickerKind::Time << "22:30" << "10:30 PM";
    QTest::newRow("date and time") << PickerKind::DateTime << "7/4/2024 9:05 am" << "7/4/2024 9:05 AM";
  }
  void typing() {
    QFETCH(PickerKind, kind);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // The picker starts empty, so the keys go into an empty line edit and need no selection.
    DateTimePicker p(kind);
    QSignalSpy changed(&p, &DateTimePicker::valueChanged);
    QTest::keyClicks(p.lineEdit(), typed);
    QTest::keyClick(p.lineEdit(), Qt::Key_Return);
    // After Enter the text is shown again in the display format: 1/2/49 becomes 1/2/2049, and
    // 22:30 becomes 10:30 PM.
    QCOMPARE(p.text(), shown);
    QCOMPARE(p.lineEdit()->text(), shown);
    QVERIFY(!p.isEmpty());
    // Exactly one valueChanged is sent for the value taken on Enter.
    QCOMPARE(changed.count(), 1);
  }

  // A text that is no valid value is refused with a message naming it:
  // the previous value stays.
  void refusing_data() {
    QTest::addColumn<PickerKind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("30 February") << PickerKind::Date << "2/30/2020" << "'2/30/2020' is not a valid date";
    QTest::newRow("30 February, two digits") << PickerKind::Date << "02/30/2026" << "'02/30/2026' is not a valid date";
    QTest::newRow("incomplete") << PickerKind::Date << "7/" << "'7/' is not a valid date";
    QTest::newRow("hour 25") << PickerKind::Time << "25:10" << "'25:10' is not a valid time";
    QTest::newRow("date and time") << PickerKind::DateTime << "2/30/2026 10:00"
                                   << "'2/30/2026 10:00' is not a valid date and time";
    // The message quotes the text as the officer typed it, AM/PM marker
    // and all, also where the picker takes no time.
    QTest::newRow("date: time with a marker") << PickerKind::Date << "9:15 PM" << "'9:15 PM' is not a valid date";
    QTest::newRow("date: lower-case marker") << PickerKind::Date << "9:15 am" << "'9:15 am' is not a valid date";
    QTest::newRow("date: hour and marker") << PickerKind::Date << "9 PM" << "'9 PM' is not a valid date";
    QTest::newRow("date: one-letter marker") << PickerKind::Date << "7 p" << "'7 p' is not a valid date";
    QTest::newRow("date: date and time with a marker") << PickerKind::Date << "3/4/2024 9:15 PM"
                                                       << "'3/4/2024 9:15 PM' is not a valid date";
    QTest::newRow("time: hour 13 with a marker") << PickerKind::Time << "13:15 PM" << "'13:15 PM' is not a valid time";
    QTest::newRow("date and time: 30 February with a marker")
        << PickerKind::DateTime << "2/30/2026 9:15 PM" << "'2/30/2026 9:15 PM' is not a valid date and time";
  }
  void refusing() {
    QFETCH(PickerKind, kind);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // A second line edit in the same window gives the focus somewhere to go, and the window must
    // be active before focus changes are delivered.
    QWidget form;
    auto *p = new DateTimePicker(kind, &form);
    auto *next = new QLineEdit(&form);
    next->move(0, 40);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // A known value is set first so that a refusal can be seen to keep it.
    p->setDateTime(QDateTime(QDate(2024, 5, 6), QTime(8, 15)));
    const QString before = p->text();
    QSignalSpy refused(p, &DateTimePicker::inputRefused);
    // Refused on Enter.
    ScopedMessageResponder answers;
    p->lineEdit()->setFocus();
    // Selecting all makes the typed text replace the shown value instead of adding to it.
    p->lineEdit()->selectAll();
    QTest::keyClicks(p->lineEdit(), typed);
    QTest::keyClick(p->lineEdit(), Qt::Key_Return);
    QCOMPARE(answers.texts(), QStringList{message});
    QCOMPARE(refused.count(), 1);
    // inputRefused carries the text exactly as typed as its first argument.
    QCOMPARE(refused.first().first().toString(), typed);
    QCOMPARE(p->text(), before);
    QCOMPARE(p->lineEdit()->text(), before);
    // Refused on leaving the picker, once.
    answers.clear();
    p->lineEdit()->selectAll();
    QTest::keyClicks(p->lineEdit(), typed);
    next->setFocus();
    QCOMPARE(answers.texts(), QStringList{message});
    QCOMPARE(p->lineEdit()->text(), before);
  }

  // What a date picker makes of a typed text: every date form it reads
  // gives its date; a time (with its AM/PM marker) or anything else is
  // refused with the usual message, quoting it as typed, and the date
  // shown before stays.
  void typedIntoADate_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("taken");  // invalid: refused
    QTest::addColumn<QString>("message");
    // The current year is read at run time for the "no year" row.
    const int year = QDate::currentDate().year();
    QTest::newRow("slashes") << "12/01/2026" << QDate(2026, 12, 1) << "";
    QTest::newRow("two-digit year") << "1/2/49" << QDate(2049, 1, 2) << "";
    QTest::newRow("dashes") << "3-4-2021" << QDate(2021, 3, 4) << "";
    QTest::newRow("dots") << "7.4.2024" << QDate(2024, 7, 4) << "";
    QTest::newRow("blanks") << "7 4 2024" << QDate(2024, 7, 4) << "";
    QTest::newRow("no year") << "3/4" << QDate(year, 3, 4) << "";
    QTest::newRow("time with a marker") << "9:15 PM" << QDate() << "'9:15 PM' is not a valid date";
    QTest::newRow("time, lower-case marker") << "9:15 am" << QDate() << "'9:15 am' is not a valid date";
    QTest::newRow("time alone") << "9:15" << QDate() << "'9:15' is not a valid date";
    QTest::newRow("24-hour time") << "21:15" << QDate() << "'21:15' is not a valid date";
    QTest::newRow("time with seconds") << "9:15:30" << QDate() << "'9:15:30' is not a valid date";
    QTest::newRow("date and time") << "3/4/2024 9:15" << QDate() << "'3/4/2024 9:15' is not a valid date";
    QTest::newRow("month 13") << "13/1/2020" << QDate() << "'13/1/2020' is not a valid date";
  }
  void typedIntoADate() {
    QFETCH(QString, typed);
    QFETCH(QDate, taken);
    QFETCH(QString, message);
    DateTimePicker p(PickerKind::Date);
    const QDate before(2024, 5, 6);
    p.setDate(before);
    ScopedMessageResponder answers;
    p.lineEdit()->selectAll();
    QTest::keyClicks(p.lineEdit(), typed);
    QTest::keyClick(p.lineEdit(), Qt::Key_Return);
    // An empty message in the row means no message box may appear at all.
    QCOMPARE(answers.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // On a refusal the date set before stays.
    QCOMPARE(p.date(), taken.isValid() ? taken : before);
    // Whether the text was taken or refused, the line edit ends up showing the picker's own text.
    QCOMPARE(p.lineEdit()->text(), p.text());
  }

  // Only dates a datetime column holds (1/1/1753 to 12/31/9999) are
  // taken: an earlier one is refused once, on Enter or on leaving the
  // picker, with the range named, and the value shown before shows again
  // (the window stores what it shows).
  void datesADatetimeColumnHolds_data() {
    QTest::addColumn<PickerKind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDateTime>("taken");  // invalid: refused
    QTest::addColumn<QString>("message");
    // This suffix is added to the usual message whenever the date falls outside the range.
    const QString range = QStringLiteral(": dates before 1/1/1753 or after 12/31/9999 cannot be stored.");
    QTest::newRow("12/31/1752") << PickerKind::Date << "12/31/1752" << QDateTime()
                                << "'12/31/1752' is not a valid date" + range;
    // The lower bound itself is taken, at midnight, since a date picker carries no time.
    QTest::newRow("1/1/1753") << PickerKind::Date << "1/1/1753" << QDateTime(QDate(1753, 1, 1), QTime(0, 0)) << "";
    QTest::newRow("1/1/1700") << PickerKind::Date << "1/1/1700" << QDateTime() << "'1/1/1700' is not a valid date" + range;
    QTest::newRow("a date of today's kind") << PickerKind::Date << "11/2/2026" << QDateTime(QDate(2026, 11, 2), QTime(0, 0))
                                            << "";
    QTest::newRow("1/1/1700 with a time") << PickerKind::DateTime << "1/1/1700 10:00" << QDateTime()
                                          << "'1/1/1700 10:00' is not a valid date and time" + range;
  }
  void datesADatetimeColumnHolds() {
    QFETCH(PickerKind, kind);
    QFETCH(QString, typed);
    QFETCH(QDateTime, taken);
    QFETCH(QString, message);
    // Each row runs twice, committed once by Enter and once by focus leaving, with a new form each
    // time.
    for (const bool byEnter : {true, false}) {
      QWidget form;
      auto *p = new DateTimePicker(kind, &form);
      auto *next = new QLineEdit(&form);
      next->move(0, 40);
      form.show();
      form.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&form));
      const QDateTime before(QDate(2024, 5, 6), QTime(0, 0));
      p->setDateTime(before);
      QSignalSpy refused(p, &DateTimePicker::inputRefused);
      ScopedMessageResponder answers;
      p->lineEdit()->setFocus();
      p->lineEdit()->selectAll();
      QTest::keyClicks(p->lineEdit(), typed);
      if (byEnter)
        QTest::keyClick(p->lineEdit(), Qt::Key_Return);
      else
        next->setFocus();
      QCOMPARE(answers.texts(), message.isEmpty() ? QStringList() : QStringList{message});
      // Only refused rows send inputRefused, and they send it exactly once.
      QCOMPARE(refused.count(), message.isEmpty() ? 0 : 1);
      QCOMPARE(p->dateTime(), taken.isValid() ? taken : before);
      // After a refusal the line edit shows the previous value again, not the refused text.
      if (!taken.isValid()) QCOMPARE(p->lineEdit()->text(), p->text());
      p->setDateTime(before);
    }
  }

  // A time without a date is refused only on an empty date-and-time
  // picker; with a date there it takes the new time.
  void timeOnAShownDate() {
    DateTimePicker p(PickerKind::DateTime);
    p.setDateTime(QDateTime(QDate(2024, 5, 6), QTime(8, 15)));
    // setText puts the text in without the key filter, and commit() returns whether the picker
    // took it.
    p.lineEdit()->setText(QStringLiteral("9:30 PM"));
    QVERIFY(p.commit());
    // The typed time replaces 8:15 while the shown date, 2024-05-06, stays.
    QCOMPARE(p.dateTime(), QDateTime(QDate(2024, 5, 6), QTime(21, 30)));
    // On an empty picker a time alone has no date to go with.
    p.clear();
    p.lineEdit()->setText(QStringLiteral("9:30 PM"));
    {
      ScopedMessageResponder answers;
      // With no date to pair the time with, commit() returns false and the message names the
      // date-and-time kind.
      QVERIFY(!p.commit());
      QCOMPARE(answers.texts(), QStringList{QStringLiteral("'9:30 PM' is not a valid date and time")});
    }
    QVERIFY(p.isEmpty());
    // Unless the picker fills in today.
    p.setAutoFillDateAndTime(true);
    p.lineEdit()->setText(QStringLiteral("9:30 PM"));
    QVERIFY(p.commit());
    QCOMPARE(p.date(), QDate::currentDate());
  }

  // Characters that no date or time has are not taken at all.
  void lettersAreNotTyped() {
    DateTimePicker p(PickerKind::Date);
    // x and q are dropped as they are typed, so only the digits and slashes reach the line edit.
    QTest::keyClicks(p.lineEdit(), QStringLiteral("1x/2q/2020"));
    QCOMPARE(p.lineEdit()->text(), QStringLiteral("1/2/2020"));
  }

  // Typed with real keys: letters are taken only as far as one AM/PM
  // marker needs them (in a date picker too, whose reading then refuses
  // it).
  void lettersOnlyForTheMarker_data() {
    QTest::addColumn<PickerKind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken");
    QTest::newRow("time with a marker") << PickerKind::Time << "5:00 PM" << "5:00 PM";
    QTest::newRow("lower-case marker") << PickerKind::Time << "5:00 pm" << "5:00 pm";
    // Once a full marker is typed, further letters are dropped.
    QTest::newRow("marker and more") << PickerKind::Time << "5:00 PMaam" << "5:00 PM";
    // The letters of a second marker are dropped, but the blank before them is kept.
    QTest::newRow("second marker") << PickerKind::Time << "5:00 AM PM" << "5:00 AM ";
    // x and q are no marker letters at these places, so they are dropped while P and M are kept.
    QTest::newRow("other letters") << PickerKind::Time << "5:x0 PqM" << "5:0 PM";
    QTest::newRow("one-letter marker") << PickerKind::Time << "7 p" << "7 p";
    // The a after 4 is taken as a marker letter, so the later am, which would be a second marker,
    // is dropped while the blank stays.
    QTest::newRow("date: letters of one marker") << PickerKind::Date << "3/4a/2024 am" << "3/4a/2024 ";
    // x cannot begin a marker, so it is dropped.
    QTest::newRow("date: other letters") << PickerKind::Date << "3/4x/2024" << "3/4/2024";
    QTest::newRow("date and time") << PickerKind::DateTime << "3/4/2024 9:05 amx" << "3/4/2024 9:05 am";
  }
  void lettersOnlyForTheMarker() {
    QFETCH(PickerKind, kind);
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    DateTimePicker p(kind);
    QTest::keyClicks(p.lineEdit(), typed);
    QCOMPARE(p.lineEdit()->text(), taken);
  }

  // Backspace on a shown value empties the picker; while typing it
  // removes one character.
  void backspaceClears_data() {
    QTest::addColumn<PickerKind>("kind");
    QTest::newRow("date") << PickerKind::Date;
    QTest::newRow("time") << PickerKind::Time;
    QTest::newRow("date and time") << PickerKind::DateTime;
  }
  void backspaceClears() {
    QFETCH(PickerKind, kind);
    DateTimePicker p(kind);
    p.setDateTime(QDateTime(QDate(2024, 5, 6), QTime(8, 15)));
    QVERIFY(!p.isEmpty());
    QSignalSpy changed(&p, &DateTimePicker::valueChanged);
    // The cursor goes to the end without selecting, so Backspace acts as a single key on the shown
    // value.
    p.lineEdit()->end(false);
    // On a shown value, Backspace clears the whole value rather than one character, and sends one
    // valueChanged.
    QTest::keyClick(p.lineEdit(), Qt::Key_Backspace);
    QVERIFY(p.isEmpty());
    QVERIFY(!p.dateTime().isValid());
    QCOMPARE(p.lineEdit()->text(), QString());
    QCOMPARE(changed.count(), 1);
    // Typing, then correcting a character.
    QTest::keyClicks(p.lineEdit(), QStringLiteral("12"));
    QTest::keyClick(p.lineEdit(), Qt::Key_Backspace);
    QCOMPARE(p.lineEdit()->text(), QStringLiteral("1"));
  }

  // Empty text taken on Enter empties the picker.
  void emptyIsAValue() {
    DateTimePicker p(PickerKind::Date);
    p.setDate(QDate(2020, 1, 1));
    // Emptying the line edit and committing takes the empty text as a value.
    p.lineEdit()->clear();
    QVERIFY(p.commit());
    QVERIFY(p.isEmpty());
    QCOMPARE(p.date(), QDate());
  }

  // Time pickers carry their time on the suite's day zero.
  void timeValue() {
    DateTimePicker p(PickerKind::Time);
    // A time picker has no date to pick, so its calendar button is hidden.
    QVERIFY(!p.calendarButton()->isVisibleTo(&p));
    p.setTime(QTime(18, 0));
    // The stored time sits on the date 1899-12-30.
    QCOMPARE(p.dateTime(), QDateTime(QDate(1899, 12, 30), QTime(18, 0)));
    QCOMPARE(p.text(), QStringLiteral("6:00 PM"));
    // A stored time shows its time of day whatever date it carries.
    for (const QDate &day : {QDate(1900, 1, 1), QDate(2026, 3, 4), QDate(1899, 12, 30)}) {
      p.setDateTime(QDateTime(day, QTime(7, 45)));
      QCOMPARE(p.text(), QStringLiteral("7:45 AM"));
      QCOMPARE(p.dateTime(), QDateTime(QDate(1899, 12, 30), QTime(7, 45)));
    }
  }

  // The calendar pop-up sets the date (a date-and-time picker keeps its time).
  void calendar() {
    DateTimePicker p(PickerKind::DateTime);
    p.setDateTime(QDateTime(QDate(2024, 5, 6), QTime(8, 15)));
    p.show();
    // The picker must be shown for the button click to open the pop-up.
    QTest::mouseClick(p.calendarButton(), Qt::LeftButton);
    QCalendarWidget *cal = p.calendarPopup();
    QVERIFY(cal);
    QCOMPARE(cal->selectedDate(), QDate(2024, 5, 6));
    // Emitting activated stands for the user choosing a day in the pop-up.
    emit cal->activated(QDate(2024, 5, 20));
    // QTRY_VERIFY keeps checking until the pop-up is gone, since it may close only after the event
    // loop has run.
    QTRY_VERIFY(!p.calendarPopup());
    // Only the date changes; the time 8:15 stays.
    QCOMPARE(p.dateTime(), QDateTime(QDate(2024, 5, 20), QTime(8, 15)));
  }
};

QTEST_MAIN(TestDateTimePicker)
#include "test_datetimepicker.moc"
