// The work-log window on demo bookings: rights, adding a day or a range of
// days with the trusty status, the refusals, deleting one day or all of
// them, each change committed with its audit rows or not at all.
#include <QTest>

#include <QDate>
#include <QLineEdit>
#include <QTimer>

#include "booking_data/dmKarrow.h"
#include "foundation/forms/entrydialogs.h"
#include "inmatedetails_fixture.h"
#include "platform/ui/action.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "reports/worklog/dmWorkLog.h"
#include "reports/worklog/fmWorkLog.h"
#include "support/uitest.h"

using namespace inmate_test;
using hv::test::whenModal;

namespace {
// Answers the real dialogs that come up one after the other.
void answerInOrder(QList<std::function<void(QWidget *)>> steps, QWidget *after = nullptr) {
  // With no steps left nothing is registered, which ends the chain started by each test's list.
  if (steps.isEmpty()) return;
  // steps is taken by value, so removing the first step here leaves the caller's list untouched;
  // the captured copy holds only the steps still to come.
  auto step = steps.takeFirst();
  whenModal(
      [step, steps](QWidget *w) {
        // The next answer is registered, tied to the dialog just seen, before this step clicks OK,
        // so it is already waiting when the window opens the following dialog.
        answerInOrder(steps, w);
        step(w);
      },
      after);
}

// Fills the single-date dialog with day and accepts it; a different dialog fails the QVERIFY and
// the lambda returns without clicking.
std::function<void(QWidget *)> dateAnswer(const QDate &day) {
  return [day](QWidget *w) {
    auto *form = qobject_cast<TfrmDateEntry *>(w);
    QVERIFY(form);
    form->DateControl->setDate(day);
    form->bbOK->click();
  };
}

// Fills both ends of the date-range dialog and accepts it. Neither end is checked here, so a range
// that ends before it starts reaches the window unchanged.
std::function<void(QWidget *)> rangeAnswer(const QDate &first, const QDate &last) {
  return [first, last](QWidget *w) {
    auto *form = qobject_cast<TfrmDateRangeEntry *>(w);
    QVERIFY(form);
    form->StartingDateControl->setDate(first);
    form->EndingDateControl->setDate(last);
    form->bbOK->click();
  };
}

// Picks a trusty status by typing its code in the search box.
std::function<void(QWidget *)> statusAnswer(const QString &code) {
  // Also checks the title, so an unexpected lookup dialog fails instead of being answered with a
  // trusty code.
  return [code](QWidget *w) {
    auto *dialog = qobject_cast<hv::ui::LookupDialog *>(w);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Trusty Status"));
    // The typed code narrows the lookup list; OK then takes the matching status, for example
    // "LAU", which the window stores with its description "Laundry worker".
    QTest::keyClicks(dialog->searchEdit(), code);
    hv::test::saveScreenshot(dialog, QStringLiteral("work-log-trusty-status"));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
  };
}
}  // namespace

// Each test starts from a fresh InmateSuite and an open demo booking made in init, then drives the
// work-log window through its actions, the dialogs it raises and its message boxes, and checks the
// WorkLog and JAILTRANSLOG rows afterwards.
class TestWorkLog : public QObject {
  Q_OBJECT

  std::unique_ptr<InmateSuite> s;
  // Booking every helper query filters on; tests that need another booking overwrite it after
  // init.
  QString bookNo;

  // A released booking is read from KRHISTO because it has no KARROW row; the stored date-time is
  // cut to its date, so addDays offsets count whole days.
  QDate bookDate(bool released = false) {
    return s->scalar(QStringLiteral("SELECT BOOKDATE FROM %1 WHERE BOOKNO = :B")
                         .arg(released ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW")),
                     {{"B", bookNo}})
        .toDateTime()
        .date();
  }
  // Counts the rows stored for bookNo, independent of what the window's list query holds.
  int days() { return s->count(QStringLiteral("SELECT COUNT(*) FROM WorkLog WHERE BookNo = :B"), {{"B", bookNo}}); }
  std::unique_ptr<TfrmWorkLog> openWindow() {
    auto w = std::make_unique<TfrmWorkLog>();
    w->show();
    // The short wait lets the window finish handling the events queued by show before the actions
    // are checked.
    QTest::qWait(1);
    // Recomputes every action's enabled state and the window title; without it the rights checks
    // would see stale states.
    hv::ui::Action::updateAll();
    return w;
  }

 private slots:
  // The default booking from demoBooking(false) starts with no work-log days, which is why
  // addingOneDay expects exactly one row after one insert.
  void init() {
    s = std::make_unique<InmateSuite>();
    bookNo = s->demoBooking(false);
    s->openBooking(bookNo, false);
  }
  // Freeing the suite after each test function keeps one test's booking and triggers out of the
  // next.
  void cleanup() { s.reset(); }

  // Both the user's work-log right and the booking access level must allow it; losing either one
  // disables all four actions.
  void actionsFollowTheRights_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("bookingLevel");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("work-log right and full booking access") << "DEMO_FA" << "FA" << true;
    QTest::newRow("without the work-log right") << "DEMO_LA" << "FA" << false;
    QTest::newRow("limited booking access") << "DEMO_FA" << "LA" << false;
  }
  void actionsFollowTheRights() {
    QFETCH(QString, user);
    QFETCH(QString, bookingLevel);
    QFETCH(bool, enabled);
    bookNo = s->demoBooking(false, true);
    s->openBooking(bookNo, false, user);
    // Set after opening so it overrides the access level the booking was opened with.
    s->karrow().xsKRAccessLevel = bookingLevel;
    auto w = openWindow();
    // All four editing actions follow the same rights, so one comparison covers every one of them.
    for (QAction *a : {w->actInsertDate, w->actInsertDateRange, w->actDeleteSelectedDate, w->actDeleteAll})
      QCOMPARE(a->isEnabled(), enabled);
    // The list shows the days all the same.
    QCOMPARE(dtmWorkLog->qryWorkLog_Select.recordCount(), days());
    // Without this the count comparison above would also pass on an empty list.
    QVERIFY(days() > 0);
    const QString name = s->karrow().tblKarrow.fieldByName(QStringLiteral("FNAME")).asString() + u' ' +
                         s->karrow().tblKarrow.fieldByName(QStringLiteral("LNAME")).asString();
    // The title joins first and last name with a space and ends with the stored row count, for
    // example "Work Log for A B - 4 record(s).".
    QCOMPARE(w->windowTitle(), QStringLiteral("Work Log for %1 - %2 record(s).").arg(name).arg(days()));
    // No two controls of the window may share an Alt shortcut; keysOfTheWindow relies on Alt+A and
    // Alt+D each reaching one button.
    QCOMPARE(hv::ui::ambiguousShortcuts(w.get()), QStringList());
    if (enabled) hv::test::saveScreenshot(w.get(), QStringLiteral("work-log"));
  }

  void addingOneDay() {
    hv::ui::ScopedMessageResponder answers;
    auto w = openWindow();
    // One day after the book date, so the date is accepted and no stored day is hit.
    const QDate day = bookDate().addDays(1);
    answerInOrder({dateAnswer(day), statusAnswer(QStringLiteral("LAU"))});
    w->actInsertDateExecute();
    // The responder was given no answers, and an empty list shows that no message box came up.
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(days(), 1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT TrustyType FROM WorkLog WHERE BookNo = :B"), {{"B", bookNo}}).toString(),
             QStringLiteral("LAU"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT TrustyTypeDescription FROM WorkLog WHERE BookNo = :B"), {{"B", bookNo}})
                 .toString(),
             QStringLiteral("Laundry worker"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT WorkLogDate FROM WorkLog WHERE BookNo = :B"), {{"B", bookNo}})
                 .toDateTime(),
             QDateTime(day, QTime(0, 0)));
    // Both keys are 22 characters long and differ from each other, so WorkLogId and UniqueKey are
    // generated separately.
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM WorkLog WHERE BookNo = :B AND LENGTH(WorkLogId) = 22 AND "
                                     "LENGTH(UniqueKey) = 22 AND WorkLogId <> UniqueKey"),
                      {{"B", bookNo}}),
             1);
    // A single-day insert is audited under table WORKLOG with event 0; KEY2 holds the date as
    // month/day/year without leading zeros.
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT_TABLE = 'WORKLOG' AND NOTE2 = "
                                     "'Insert Date (Work Log)' AND EVENT = 0 AND KEY1 = :B AND KEY2 = :D"),
                      {{"B", bookNo}, {"D", day.toString(QStringLiteral("M/d/yyyy"))}}),
             1);
    // The title is only refreshed by updateAll, so it is called again before the count in the
    // title is checked.
    hv::ui::Action::updateAll();
    QVERIFY(w->windowTitle().endsWith(QStringLiteral(" - 1 record(s).")));
  }

  void refusedDays_data() {
    QTest::addColumn<bool>("released");
    QTest::addColumn<int>("firstAfterBooking");
    QTest::addColumn<int>("lastAfterBooking");
    QTest::addColumn<QString>("message");
    const QString oneDay = QStringLiteral(
        "The inmate has already been assigned a work log record for the selected date.  Please select another date.");
    const QString range = QStringLiteral(
        "The inmate has already been assigned a work log record between the selected dates.  Please select another date "
        "range.");
    const QString early = QStringLiteral(
        "A work log entry cannot be added before the inmate's book date.  Please ensure this is the correct inmate.");
    // Day 3 after booking already has a row.
    QTest::newRow("a day that has a row") << false << 3 << 3 << oneDay;
    // Days 1 to 3 include the stored day 3, so the range is refused with the range wording.
    QTest::newRow("a range touching it") << false << 1 << 3 << range;
    QTest::newRow("before the book date") << false << -1 << -1 << early;
    QTest::newRow("a range from before the book date") << false << -2 << 1 << early;
    // Read from the history row: a released booking has no KARROW row.
    QTest::newRow("before the book date of a released booking") << true << -1 << -1 << early;
  }
  void refusedDays() {
    QFETCH(bool, released);
    QFETCH(int, firstAfterBooking);
    QFETCH(int, lastAfterBooking);
    QFETCH(QString, message);
    // Reopened because some rows need a released booking instead of the one made in init.
    bookNo = s->demoBooking(released);
    s->openBooking(bookNo, released);
    const QDate booked = bookDate(released);
    // The stored row sits at book date plus three days and is the one row the refusals must leave
    // in place.
    s->exec(QStringLiteral("INSERT INTO WorkLog (BookNo, WorkLogDate, WorkLogId, TrustyType, UniqueKey) VALUES "
                           "(:B, :D, 'ID-EXISTING', 'KIT', 'KEY-EXISTING')"),
            {{"B", bookNo}, {"D", QDateTime(booked.addDays(3), QTime(0, 0))}});
    hv::ui::ScopedMessageResponder answers;
    auto w = openWindow();
    // Equal offsets use the single-date action and any others use the range action, so each
    // refusal is raised through its own entry point.
    if (firstAfterBooking == lastAfterBooking) {
      answerInOrder({dateAnswer(booked.addDays(firstAfterBooking))});
      w->actInsertDateExecute();
    } else {
      answerInOrder({rangeAnswer(booked.addDays(firstAfterBooking), booked.addDays(lastAfterBooking))});
      w->actInsertDateRangeExecute();
    }
    // Exactly one message, the refusal, so no status lookup or confirmation came up before it.
    QCOMPARE(answers.texts(), QStringList{message});
    // One row is the pre-inserted day, so no row was added.
    QCOMPARE(days(), 1);
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE KEY1 = :B AND NOTE2 LIKE '%Work Log%'"),
                      {{"B", bookNo}}),
             0);
  }

  void rangesOfThreeDaysAsk_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("inserted");
    QTest::newRow("one day, no question") << 1 << 0 << 1;
    QTest::newRow("two days, no question") << 2 << 0 << 2;
    QTest::newRow("three days, Yes") << 3 << int(hv::ui::mrYes) << 3;
    QTest::newRow("three days, Cancel") << 3 << int(hv::ui::mrCancel) << 0;
    QTest::newRow("a week, Yes") << 7 << int(hv::ui::mrYes) << 7;
  }
  void rangesOfThreeDaysAsk() {
    QFETCH(int, length);
    QFETCH(int, answer);
    QFETCH(int, inserted);
    // Only the three-day and longer rows queue an answer, because shorter ranges must insert
    // without asking.
    hv::ui::ScopedMessageResponder answers(answer ? QList<int>{answer} : QList<int>{});
    auto w = openWindow();
    const QDate first = bookDate().addDays(1);
    answerInOrder({rangeAnswer(first, first.addDays(length - 1)), statusAnswer(QStringLiteral("OUT"))});
    w->actInsertDateRangeExecute();
    // From three days on the window asks first and names the count and the chosen status with its
    // description.
    if (length > 2)
      QCOMPARE(answers.texts(), QStringList{QStringLiteral("You are about to give this inmate %1 new Work Log records and "
                                                           "they all will be of type \"OUT - Outside work crew\".\r\n\r\n"
                                                           "Continue?")
                                                .arg(length)});
    else
      QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(days(), inserted);
    // Range inserts are audited under table KRWORKLOG, unlike the single-day insert's WORKLOG,
    // with one row per day; a Cancel leaves none.
    QCOMPARE(s->auditRows(QStringLiteral("KRWORKLOG"), QStringLiteral("Insert Date Range (Work Log)")), inserted);
    // Counting distinct dates proves each day of the range got its own row, for example seven
    // dates for a week.
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(DISTINCT WorkLogDate) FROM WorkLog WHERE BookNo = :B AND "
                                     "TrustyType = 'OUT'"),
                      {{"B", bookNo}}),
             inserted);
  }

  void rangeEndingBeforeItStarts() {
    hv::ui::ScopedMessageResponder answers;
    auto w = openWindow();
    const QDate first = bookDate().addDays(5);
    // The end is one day before the start; the window refuses before the status lookup, so no
    // status answer is queued.
    answerInOrder({rangeAnswer(first, first.addDays(-1))});
    w->actInsertDateRangeExecute();
    // Window errors end with " / procedure: " and the handler's name.
    QCOMPARE(answers.texts(),
             QStringList{QStringLiteral("Starting Date must be less than Ending Date. / procedure: "
                                        "TfrmWorkLog.bbInsertRangeClick")});
    QCOMPARE(days(), 0);
  }

  // A day of the range that cannot be written leaves no day and no audit
  // row of the range.
  void aFailedRangeLeavesNothing() {
    const QDate first = bookDate().addDays(1);
    // The trigger aborts the insert of the range's third day, matched by its ISO date text inside
    // the stored value.
    s->exec(QStringLiteral("CREATE TRIGGER refuse_day BEFORE INSERT ON WorkLog WHEN NEW.WorkLogDate LIKE '%1%' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                .arg(first.addDays(2).toString(Qt::ISODate)));
    // Yes answers the question a five-day range raises; the second message is the trigger's error.
    hv::ui::ScopedMessageResponder answers({hv::ui::mrYes});
    auto w = openWindow();
    answerInOrder({rangeAnswer(first, first.addDays(4)), statusAnswer(QStringLiteral("KIT"))});
    w->actInsertDateRangeExecute();
    // Two messages: the confirmation and then the failure.
    QCOMPARE(answers.texts().size(), 2);
    QVERIFY(answers.texts().last().contains(QStringLiteral("disk full")));
    QVERIFY(answers.texts().last().endsWith(QStringLiteral(" / procedure: TfrmWorkLog.bbInsertRangeClick")));
    // Zero rows shows that the two days written before the refused one were rolled back with it.
    QCOMPARE(days(), 0);
    QCOMPARE(s->auditRows(QStringLiteral("KRWORKLOG"), QStringLiteral("Insert Date Range (Work Log)")), 0);
    QCOMPARE(dtmWorkLog->qryWorkLog_Select.recordCount(), 0);
  }

  void deletingOneDay() {
    bookNo = s->demoBooking(false, true);
    s->openBooking(bookNo, false);
    // More than one day is needed so that a row is still left after the single delete.
    const int before = days();
    QVERIFY(before > 1);
    auto w = openWindow();
    {
      // Scoped so the No answer applies only to the first attempt; a Yes responder takes over
      // after the block.
      hv::ui::ScopedMessageResponder no({hv::ui::mrNo});
      w->actDeleteSelectedDateExecute();
      QCOMPARE(no.texts(), QStringList{QStringLiteral("Are you sure you want to delete the selected Work Log record?")});
      QCOMPARE(days(), before);
    }
    // The row the list points at is the one the delete removes, so its date is read before the
    // delete.
    const QDateTime day = dtmWorkLog->qryWorkLog_Select.fieldByName(QStringLiteral("WorkLogDate")).asDateTime();
    hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
    w->actDeleteSelectedDateExecute();
    // Exactly one row is gone and one audit row with event 2 is written for it.
    QCOMPARE(days(), before - 1);
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM WorkLog WHERE BookNo = :B AND WorkLogDate = :D"),
                      {{"B", bookNo}, {"D", day}}),
             0);
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT_TABLE = 'KRWORKLOG' AND NOTE2 = "
                                     "'Delete Date (Work Log)' AND EVENT = 2 AND KEY1 = :B"),
                      {{"B", bookNo}}),
             1);
    QCOMPARE(dtmWorkLog->qryWorkLog_Select.recordCount(), before - 1);
  }

  // A day another officer deleted while the list showed it: the officer is
  // told, no audit row is written, and the list shows the days as stored.
  void deletingADayDeletedMeanwhile() {
    bookNo = s->demoBooking(false, true);
    s->openBooking(bookNo, false);
    const int before = days();
    auto w = openWindow();
    // Removes the list's current row behind the window's back, as another officer would.
    s->exec(QStringLiteral("DELETE FROM WorkLog WHERE UniqueKey = :K"),
            {{"K", dtmWorkLog->qryWorkLog_Select.fieldByName(QStringLiteral("UniqueKey")).asString()}});
    hv::ui::ScopedMessageResponder answers({hv::ui::mrYes});
    w->actDeleteSelectedDateExecute();
    // The confirmation, then the notice that the row is already gone.
    QCOMPARE(answers.texts().size(), 2);
    QCOMPARE(answers.texts().last(), QStringLiteral("The selected Work Log record was deleted meanwhile. / procedure: "
                                                    "TfrmWorkLog.bbDeleteClick"));
    QCOMPARE(s->auditRows(QStringLiteral("KRWORKLOG"), QStringLiteral("Delete Date (Work Log)")), 0);
    // The row count drops by the outside delete, not by the window; the list is reloaded to match.
    QCOMPARE(days(), before - 1);
    QCOMPARE(dtmWorkLog->qryWorkLog_Select.recordCount(), before - 1);
  }

  void deletingTheLastDayLeavesAnEmptyList() {
    // The only day of the default booking, so the delete empties the list.
    s->exec(QStringLiteral("INSERT INTO WorkLog (BookNo, WorkLogDate, WorkLogId, TrustyType, UniqueKey) VALUES "
                           "(:B, :D, 'ID-ONLY', 'KIT', 'KEY-ONLY')"),
            {{"B", bookNo}, {"D", QDateTime(bookDate().addDays(1), QTime(0, 0))}});
    auto w = openWindow();
    hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
    w->actDeleteSelectedDateExecute();
    // Refreshes the title, which must now read zero records.
    hv::ui::Action::updateAll();
    QCOMPARE(days(), 0);
    QVERIFY(w->windowTitle().endsWith(QStringLiteral(" - 0 record(s).")));
    // Nothing left: no question.
    w->actDeleteSelectedDateExecute();
    // Still one text: with no row selected the second delete raised no question.
    QCOMPARE(yes.texts().size(), 1);
  }

  void deletingAll_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("refuseOne");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("Yes") << int(hv::ui::mrYes) << false << true;
    QTest::newRow("Cancel") << int(hv::ui::mrCancel) << false << false;
    QTest::newRow("one audit row refused: none deleted") << int(hv::ui::mrYes) << true << false;
  }
  void deletingAll() {
    QFETCH(int, answer);
    QFETCH(bool, refuseOne);
    QFETCH(bool, deleted);
    bookNo = s->demoBooking(false, true);
    s->openBooking(bookNo, false);
    const int before = days();
    QVERIFY(before > 2);
    // The trigger refuses only the audit row of the latest day, so every earlier day is deleted
    // and audited before the failure.
    if (refuseOne)
      // The audit row of the last day cannot be written.
      s->exec(QStringLiteral("CREATE TRIGGER refuse_audit BEFORE INSERT ON JAILTRANSLOG WHEN NEW.NOTE2 = 'Delete Date "
                             "Range (Work Log)' AND NEW.KEY2 = '%1' BEGIN SELECT RAISE(ABORT, 'log full'); END")
                  .arg(s->scalar(QStringLiteral("SELECT MAX(WorkLogDate) FROM WorkLog WHERE BookNo = :B"), {{"B", bookNo}})
                           .toDateTime()
                           .toString(QStringLiteral("M/d/yyyy"))));
    // The responder holds one answer for the question; in the refusal row the error message
    // follows it.
    hv::ui::ScopedMessageResponder answers({answer});
    auto w = openWindow();
    w->actDeleteAllExecute();
    QCOMPARE(answers.texts().first(),
             QStringLiteral("You are about to remove ALL Work Log records for the inmate.\r\nContinue?"));
    // Either every day goes or none does; the refused audit row takes back the deletes done before
    // it.
    QCOMPARE(days(), deleted ? 0 : before);
    QCOMPARE(s->auditRows(QStringLiteral("KRWORKLOG"), QStringLiteral("Delete Date Range (Work Log)")),
             deleted ? before : 0);
    QCOMPARE(dtmWorkLog->qryWorkLog_Select.recordCount(), deleted ? 0 : before);
    if (refuseOne) QVERIFY(answers.texts().last().endsWith(QStringLiteral(" / procedure: TfrmWorkLog.bbDeleteAllClick")));
  }

  // A day another officer changed while the list showed it (its trusty
  // description): Delete Selected Date and Delete All, pressed in the
  // window, delete nothing, write no audit row and say so once; the list
  // shows the days as stored.
  void deletingADayChangedMeanwhile_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("procedure");
    QTest::newRow("Delete Selected Date") << "&Delete Selected Date" << "bbDeleteClick";
    QTest::newRow("Delete All") << "Delete &All" << "bbDeleteAllClick";
  }
  void deletingADayChangedMeanwhile() {
    QFETCH(QString, button);
    QFETCH(QString, procedure);
    bookNo = s->demoBooking(false, true);
    s->openBooking(bookNo, false);
    const int before = days();
    QVERIFY(before > 1);
    auto w = openWindow();
    // The key of the list's current row, used to change that row elsewhere and to read it back.
    const QString key = dtmWorkLog->qryWorkLog_Select.fieldByName(QStringLiteral("UniqueKey")).asString();
    // Only the description changes, and the window treats that as a change by another user.
    s->exec(QStringLiteral("UPDATE WorkLog SET TrustyTypeDescription = 'CHANGED ELSEWHERE' WHERE UniqueKey = :K"), {{"K", key}});
    hv::ui::ScopedMessageResponder answers({hv::ui::mrYes});
    // The button is found by its caption with its & mnemonic and clicked, so the test goes through
    // the button instead of calling the action directly.
    QTest::mouseClick(hv::test::findButton(w.get(), button), Qt::LeftButton);
    // The confirmation, then the conflict notice; no second notice for Delete All.
    QCOMPARE(answers.texts().size(), 2);
    QCOMPARE(answers.texts().last(),
             QStringLiteral("The record was changed by another user meanwhile. This change was not saved. / procedure: "
                            "TfrmWorkLog.") + procedure);
    QCOMPARE(days(), before);
    QCOMPARE(s->scalar(QStringLiteral("SELECT TrustyTypeDescription FROM WorkLog WHERE UniqueKey = :K"), {{"K", key}}).toString(),
             QStringLiteral("CHANGED ELSEWHERE"));
    // No delete audit row for any booking exists, so neither button wrote one before meeting the
    // conflict.
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT_TABLE = 'KRWORKLOG' AND EVENT = 2")), 0);
    QCOMPARE(dtmWorkLog->qryWorkLog_Select.recordCount(), before);
  }

  // The officer's keys: Alt+A asks before deleting all days, Alt+D before
  // deleting the selected one.
  void keysOfTheWindow_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("question");
    QTest::newRow("Alt+A") << int(Qt::Key_A)
                           << "You are about to remove ALL Work Log records for the inmate.\r\nContinue?";
    QTest::newRow("Alt+D") << int(Qt::Key_D) << "Are you sure you want to delete the selected Work Log record?";
  }
  void keysOfTheWindow() {
    QFETCH(int, key);
    QFETCH(QString, question);
    bookNo = s->demoBooking(false, true);
    s->openBooking(bookNo, false);
    const int before = days();
    auto w = openWindow();
    w->activateWindow();
    // Focus on the grid shows that the Alt keys work while the list has focus.
    w->dbgrdInmateWorkLogs->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(w->dbgrdInmateWorkLogs->hasFocus());
    // The first answer, No, declines the one question expected; the Cancel is left over unless a
    // second message appears.
    hv::ui::ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrCancel});
    // Alt plus A or D is sent to the window as the officer would press it.
    QTest::keyClick(w.get(), Qt::Key(key), Qt::AltModifier);
    QTRY_COMPARE(answers.texts(), QStringList{question});  // the button's click follows its press
    QCOMPARE(days(), before);
  }

  void withoutAnOpenBookingTheWindowSaysSo() {
    // With no jail table in use the window finds no open booking when it is shown.
    s->karrow().xsJailTableInUse = nullptr;
    hv::ui::ScopedMessageResponder answers;
    // The Close button is still clicked, so ShowWorkLog returns after the error instead of waiting
    // on the modal window.
    whenModal([](QWidget *w) { hv::test::findButton(w, QStringLiteral("&Close"))->click(); });
    ShowWorkLog();
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("No booking is open. / procedure: TfrmWorkLog.FormShow")});
  }

  void showWorkLogOpensAndFreesTheWindow() {
    whenModal([](QWidget *w) {
      // The modal window seen here is the one ShowWorkLog created and stored in frmWorkLog.
      QCOMPARE(w, frmWorkLog.data());
      QVERIFY(w->isVisible());
      hv::test::findButton(w, QStringLiteral("&Close"))->click();
    });
    // Closing with Close makes ShowWorkLog return mrOk.
    QCOMPARE(ShowWorkLog(), int(hv::ui::mrOk));
    // After returning, both the window and its data module have been freed, so a later call
    // creates them anew.
    QVERIFY(frmWorkLog.isNull());
    QVERIFY(dtmWorkLog == nullptr);
  }
};

QTEST_MAIN(TestWorkLog)
#include "test_worklog.moc"
