// Scheduled visits and visitation restrictions on a current demo booking
// opened as the record view opens it: the proposed time, the three
// duplicate rules with no-shows and the row being edited, the past-time
// and deletion rules, and restrictions added, edited and cancelled with the
// booking's ALLOWVISIT, also while another program holds the booking row.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "booking_in_view.h"
#include "foundation/db/translog.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_actions/visits/scheduledvisits.h"
#include "record_actions/visits/visitrestriction.h"
#include "platform/sys/formatsettings.h"
#include "support/gridfit.h"
#include "support/uitest.h"

using namespace hv::ui;
using record_actions_test::Booking;

namespace {

// init inserts rows 1 and 2 with the same VECSOID and name but on different bookings, which is
// what the "same person for another inmate" cases in duplicateRules rest on; row 3 has its own
// VECSOID and ALLOWED 0.
const QString kRow1 = QStringLiteral("TestVisitRow0000000001");      // visitor A on the booking in view
const QString kRow2 = QStringLiteral("TestVisitRow0000000002");      // visitor A on another inmate's list
const QString kRow3 = QStringLiteral("TestVisitRow0000000003");      // visitor B on the booking in view
// duplicateRules passes this key as editedRow, so the stored visit is then the very row being
// edited and must not count against itself.
const QString kExisting = QStringLiteral("TestScheduled000000001");  // a stored scheduled visit
// Key of the Status 0 restriction row that secondActiveRestrictionIsRefused and
// bookingRowHeldElsewhere store directly with SQL.
const QString kActive = QStringLiteral("TestRestriction0000001");
// Compared word for word with the message box text, the double spaces included.
const QString kAlreadyActive =
    QStringLiteral("There is already an active restriction.  Only one restriction can be active at a time.");

// Read at each call, so a visit scheduled with it lies in the future and the past-time rule never
// refuses it.
QDate tomorrow() { return QDate::currentDate().addDays(1); }

}  // namespace

// s and b, set in init, are the suite and the current booking each test works on; every test
// starts from a new suite, so rows written in one test are not seen by the next.
class TestVisits : public record_actions_test::BookingActionTest {
  Q_OBJECT
  int audits(const QString &note2, TnvTransEventType event) {
    // NOTE2 is matched as a prefix (the pattern gets a trailing %), so a note such as "Add
    // Scheduled Visit Record for: " matches whatever follows it; the event type keeps add, edit,
    // delete and cancel rows apart.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 LIKE :n AND EVENT = :e"),
                  {{"n", note2 + u'%'}, {"e", int(event)}})
        .toInt();
  }
  // Reads the stored ALLOWVISIT, not tblKarrow's field, so it shows what was actually written;
  // bookingRowHeldElsewhere checks both against each other.
  int allowVisit() { return scalar(QStringLiteral("SELECT ALLOWVISIT FROM KARROW WHERE BOOKNO = :b"), {{"b", b.bookNo}}).toInt(); }
  // The tests read Status 0 after an add and Status 2 after a cancel.
  int restrictionsWithStatus(int status) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM KRVisitRestrictionLog WHERE BookNo = :b AND Status = :s"),
                  {{"b", b.bookNo}, {"s", status}})
        .toInt();
  }
  // Record locks left by this program (the other program's lock on the
  // booking row stays behind its killed process).
  int lockTables() {
    // The LIKE keeps only lock tables; instr(name, key) = 0 drops any lock whose name contains the
    // booking key, which leaves out the other program's lock on the booking row.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK-%' AND instr(name, :k) = 0"),
                  {{"k", b.key}})
        .toInt();
  }
  // Writes the visit with plain SQL, so it stands for a visit stored earlier or by another
  // workstation; noShow sets ConfirmedNoShow, which the duplicate rules must ignore.
  void schedule(const QString &key, const QString &visitRow, const QDateTime &at, bool noShow = false) {
    own(QStringLiteral("INSERT INTO KRVisitScheduled (KRVisitFKey, ScheduledDateTime, ConfirmedNoShow, UniqueKey) "
                       "VALUES (:v, :t, :n, :k)"),
        {{"v", visitRow}, {"t", at}, {"n", noShow ? 1 : 0}, {"k", key}});
  }
  void setOption(int option) {
    // The edit window takes its duplicate rule from this shared value; duplicateRules reads it
    // back through ScheduleMultipleVisitsOption() before using the window.
    dtmSharedINI->WriteIntegerValue(QStringLiteral("Karrow"), QStringLiteral("ScheduleMultipleVisitsOptions"), option);
  }
  void openVisitor(const QString &row) {
    // The query is closed before its SQL text changes, then reopened on the single visitor row
    // that ScheduleVisitsExecute acts on.
    dm().qryVisit.close();
    dm().qryVisit.setSqlText(QStringLiteral("SELECT * FROM KRVISIT WHERE UniqueKey = :K"));
    dm().qryVisit.paramByName(QStringLiteral("K")).value = row;
    dm().qryVisit.open();
  }
  // Fills the open edit window with a date and a time and presses Save;
  // then Cancel when the window stayed open.
  static void answerEditWindow(const QDate &date, const QTime &time, bool *stayedOpen = nullptr) {
    // The handler is registered before the action that opens the modal window is called, since
    // that call only returns once the window is closed.
    hv::test::whenModal([date, time, stayedOpen](QWidget *w) {
      auto *form = qobject_cast<TfrmScheduledVisitsEdit *>(w);
      QVERIFY(form);
      // An empty result means no two controls on the window share an Alt shortcut.
      QVERIFY(hv::ui::ambiguousShortcuts(form).isEmpty());
      // An invalid date clears the picker, which is how the "no date" row gets an empty date.
      if (date.isValid()) form->dtpVisitDate->setDate(date); else form->dtpVisitDate->clear();
      // An invalid time leaves the picker's time as it stands.
      if (time.isValid()) form->dtpVisitTime->setTime(time);
      hv::test::saveScreenshot(form, QStringLiteral("scheduled-visit"));
      form->btnSave->click();
      // Read right after Save: a refused Save leaves the window visible, and callers compare this
      // with their expected refusal.
      if (stayedOpen) *stayedOpen = form->isVisible();
      // Cancel ends the modal loop, so the action returns even after a refused Save.
      if (form->isVisible()) form->btnCancel->click();
    });
  }

 private slots:
  void init() {
    s = std::make_unique<karrow_test::KarrowSuite>();
    // The test cannot go on without a current booking, so the check stops it at once.
    b = record_actions_test::firstCurrentBooking(*s);
    QVERIFY(!b.bookNo.isEmpty());
    // Together with the next two statements, each test starts with no restriction rows, visits
    // allowed and no active visitors on the booking.
    own(QStringLiteral("DELETE FROM KRVisitRestrictionLog WHERE BookNo = :b"), {{"b", b.bookNo}});
    own(QStringLiteral("UPDATE KARROW SET ALLOWVISIT = 1 WHERE BOOKNO = :b"), {{"b", b.bookNo}});
    own(QStringLiteral("UPDATE KRVISIT SET ACTIVE = 0 WHERE INM_BOOKNO = :b"), {{"b", b.bookNo}});
    // The largest other booking number gives kRow2 an inmate other than the one in view.
    const QString other = scalar(QStringLiteral("SELECT MAX(BOOKNO) FROM KARROW WHERE BOOKNO <> :b"), {{"b", b.bookNo}}).toString();
    own(QStringLiteral("INSERT INTO KRVISIT (INM_BOOKNO, VECSOID, LNAME, FNAME, ALLOWED, STATUS, ACTIVE, UniqueKey) VALUES "
                       "(:b, 'TSTVISA', 'VISITOR', 'ANN', 1, 1, 0, :r1), (:o, 'TSTVISA', 'VISITOR', 'ANN', 1, 1, 0, :r2), "
                       "(:b, 'TSTVISB', 'CALLER', 'BEN', 0, 0, 0, :r3)"),
        {{"b", b.bookNo}, {"o", other}, {"r1", kRow1}, {"r2", kRow2}, {"r3", kRow3}});
    // Opens the booking as the record view does, before access level and queries are set on it.
    record_actions_test::openInView(dm(), b);
    // With classification FA the restriction and scheduling actions are enabled (see
    // restrictionRights), whatever right string a test passes.
    dm().xsKRCLASSIAccessLevel = QStringLiteral("FA");
    // The restriction list is opened here on the empty log, so secondActiveRestrictionIsRefused
    // can later store a row behind it.
    SetParamsAndOpen(&dm().qryKRVisitRestrictionLog, QStringLiteral("BookNo"), b.bookNo);
  }
  // Dropping the suite after each test means init builds everything again for the next one.
  void cleanup() { s.reset(); }

  // ---- Scheduled visits ------------------------------------------------------------

  void proposedStart_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("proposed");
    // A fixed date keeps the expected times independent of the clock.
    const QDate d(2026, 12, 13);
    // The proposed start is the next whole hour after now: 13:40 gives 14:00, and 23:30 gives 0:00
    // on the next day.
    QTest::newRow("13:40") << QDateTime(d, QTime(13, 40)) << QDateTime(d, QTime(14, 0));
    QTest::newRow("23:30") << QDateTime(d, QTime(23, 30)) << QDateTime(d.addDays(1), QTime(0, 0));
    // A time already on the hour still moves to the next one, 9:00 to 10:00, and 9:59:59.999 also
    // gives 10:00.
    QTest::newRow("on the hour") << QDateTime(d, QTime(9, 0)) << QDateTime(d, QTime(10, 0));
    QTest::newRow("seconds") << QDateTime(d, QTime(9, 59, 59, 999)) << QDateTime(d, QTime(10, 0));
  }
  void proposedStart() {
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, proposed);
    QCOMPARE(ProposedVisitStart(now), proposed);
  }

  // Which stored visit stands in the way of a visit of visitor row 1 on
  // tomorrow at 10:00, under each option.
  void duplicateRules_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("storedRow");
    QTest::addColumn<QTime>("storedTime");
    QTest::addColumn<bool>("noShow");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("editedRow");
    QTest::addColumn<bool>("refused");
    const QTime ten(10, 0), nine(9, 0);
    // Option 0 refuses the same person on the same day even for another inmate and at another hour
    // (9:00 against 10:00); option 1 only refuses the same visitor row on that day; option 2 only
    // refuses the same row at the same time.
    QTest::newRow("0: same person for another inmate, same day") << 0 << kRow2 << nine << false << 0 << "" << true;
    QTest::newRow("1: same person for another inmate, same day") << 1 << kRow2 << nine << false << 0 << "" << false;
    QTest::newRow("1: same visitor row, same day") << 1 << kRow1 << nine << false << 0 << "" << true;
    QTest::newRow("1: same visitor row, next day") << 1 << kRow1 << ten << false << 1 << "" << false;
    QTest::newRow("2: same visitor row, other time") << 2 << kRow1 << nine << false << 0 << "" << false;
    QTest::newRow("2: same visitor row, same time") << 2 << kRow1 << ten << false << 0 << "" << true;
    // Confirmed no-shows and the row being edited never count, under option 0 or 1; another
    // visitor row at the very same time does not count under option 0 either.
    QTest::newRow("1: confirmed no-show") << 1 << kRow1 << nine << true << 0 << "" << false;
    QTest::newRow("0: confirmed no-show") << 0 << kRow2 << nine << true << 0 << "" << false;
    QTest::newRow("1: the row being edited") << 1 << kRow1 << nine << false << 0 << kExisting << false;
    QTest::newRow("0: the row being edited") << 0 << kRow1 << nine << false << 0 << kExisting << false;
    QTest::newRow("0: another visitor") << 0 << kRow3 << ten << false << 0 << "" << false;
  }
  void duplicateRules() {
    QFETCH(int, option);
    QFETCH(QString, storedRow);
    QFETCH(QTime, storedTime);
    QFETCH(bool, noShow);
    QFETCH(int, dayOffset);
    QFETCH(QString, editedRow);
    QFETCH(bool, refused);
    // The stored visit is tomorrow (plus dayOffset) at storedTime, checked against a new visit of
    // kRow1 tomorrow at 10:00.
    schedule(kExisting, storedRow, QDateTime(tomorrow().addDays(dayOffset), storedTime), noShow);
    const QDateTime at(tomorrow(), QTime(10, 0));
    // First the counting function alone, with the option passed directly; any count above zero
    // means refused.
    QCOMPARE(CountConflictingScheduledVisits(dm(), TScheduleVisitsOption(option), kRow1, editedRow, at) > 0, refused);

    // The same through the edit window, with the shared setting.
    setOption(option);
    QCOMPARE(int(ScheduleMultipleVisitsOption()), option);
    // The list query on kRow1 must be open, so that in the edit case the stored row can be located
    // and made current.
    SetParamsAndOpen(&dm().qryScheduledVisits, QStringLiteral("KRVisitFKey"), kRow1);
    // Counted over the whole table, because the stored visit may belong to kRow2.
    const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM KRVisitScheduled")).toInt();
    bool stayedOpen = false;
    // Collects the texts of the message boxes shown until it is destroyed; here no answers are
    // given.
    ScopedMessageResponder boxes;
    answerEditWindow(tomorrow(), QTime(10, 0), &stayedOpen);
    if (editedRow.isEmpty()) {
      QCOMPARE(AddScheduledVisit(context(), kRow1), !refused);
    } else {
      // Making the stored row current is what lets EditScheduledVisit edit it and leave it out of
      // the duplicate count.
      QVERIFY(dm().qryScheduledVisits.locate(QStringLiteral("UniqueKey"), editedRow));
      QCOMPARE(EditScheduledVisit(context()), !refused);
    }
    QCOMPARE(stayedOpen, refused);
    QCOMPARE(boxes.texts(), refused ? QStringList{QStringLiteral(
                                          "The visitor already has a visitation scheduled for the selected time frame.")}
                                    : QStringList());
    // Only an accepted add adds a row; a refusal or an edit leaves the count as it was.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRVisitScheduled")).toInt(),
             before + (refused || !editedRow.isEmpty() ? 0 : 1));
    // An accepted add writes one etAdd audit row and an accepted edit one etUpdate row; a refusal
    // writes neither.
    QCOMPARE(audits(QStringLiteral("Add Scheduled Visit Record for: "), etAdd), !refused && editedRow.isEmpty() ? 1 : 0);
    QCOMPARE(audits(QStringLiteral("Edit Scheduled Visit Record for: "), etUpdate), !refused && !editedRow.isEmpty() ? 1 : 0);
  }

  void addedVisitIsStoredWithItsAuditRow() {
    // Option 1 with no stored visit, so nothing stands in the way of the new visit.
    setOption(1);
    ScopedMessageResponder boxes;
    answerEditWindow(tomorrow(), QTime(15, 30));
    QVERIFY(AddScheduledVisit(context(), kRow1));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(scalar(QStringLiteral("SELECT ScheduledDateTime FROM KRVisitScheduled WHERE KRVisitFKey = :v"), {{"v", kRow1}})
                 .toDateTime(),
             QDateTime(tomorrow(), QTime(15, 30)));
    // The audit row for the scheduled visit carries the visitor row key in KEY1.
    QCOMPARE(scalar(QStringLiteral("SELECT KEY1 FROM JAILTRANSLOG WHERE EVENT_TABLE = 'KRVISITSCHEDULED'")).toString(), kRow1);
  }

  // A visit another workstation changed while the edit window was open:
  // the Save is refused once and the window stays with the officer's date
  // and time, now over the row as stored; his second Save stores them with
  // their audit row.
  void editedVisitChangedElsewhereIsSavedOnTheRowAsStored() {
    setOption(1);
    // Stored at 9:00; the officer moves it to 16:00 on the day after tomorrow while another write
    // sets it to 11:00.
    schedule(kExisting, kRow1, QDateTime(tomorrow(), QTime(9, 0)));
    SetParamsAndOpen(&dm().qryScheduledVisits, QStringLiteral("KRVisitFKey"), kRow1);
    QVERIFY(dm().qryScheduledVisits.locate(QStringLiteral("UniqueKey"), kExisting));
    QStringList first, second;
    bool stayed = false;
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmScheduledVisitsEdit *>(w);
      QVERIFY(form);
      form->dtpVisitDate->setDate(tomorrow().addDays(1));
      form->dtpVisitTime->setTime(QTime(16, 0));
      // Runs while the window is open and filled in but before Save, so the stored row no longer
      // matches what the window loaded.
      own(QStringLiteral("UPDATE KRVisitScheduled SET ScheduledDateTime = :t WHERE UniqueKey = :k"),
          {{"t", QDateTime(tomorrow(), QTime(11, 0)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}, {"k", kExisting}});
      {
        ScopedMessageResponder boxes;
        form->btnSave->click();
        first = boxes.texts();
      }
      stayed = form->isVisible();
      ScopedMessageResponder boxes;
      if (form->isVisible()) form->btnSave->click();
      second = boxes.texts();
      if (form->isVisible()) form->btnCancel->click();
    });
    // True because the second Save stored the change.
    QVERIFY(EditScheduledVisit(context()));
    QCOMPARE(first, QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not saved.")});
    QVERIFY(stayed);
    QCOMPARE(second, QStringList());
    // The officer's date and time win over the 11:00 written elsewhere.
    QCOMPARE(scalar(QStringLiteral("SELECT ScheduledDateTime FROM KRVisitScheduled WHERE UniqueKey = :k"), {{"k", kExisting}})
                 .toDateTime(),
             QDateTime(tomorrow().addDays(1), QTime(16, 0)));
    // One etUpdate row only: the refused first Save writes none.
    QCOMPARE(audits(QStringLiteral("Edit Scheduled Visit Record for: "), etUpdate), 1);
  }

  void pastTimeFrames_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("message");
    const QString before = QStringLiteral("The scheduled time frame cannot be before ");
    // Yesterday at 23:00 is in the past at any hour of today.
    QTest::newRow("yesterday") << QDate::currentDate().addDays(-1) << QTime(23, 0) << before;
    // Today at 0:00 is only in the past once the clock is past 00:01, so the row is left out
    // during the first minute of the day.
    if (QTime::currentTime() > QTime(0, 1))
      QTest::newRow("earlier today") << QDate::currentDate() << QTime(0, 0) << before;
    // No date (and no time set) gives a prompt instead of the past-time message.
    QTest::newRow("no date") << QDate() << QTime() << QStringLiteral("Please enter a date and time.");
  }
  void pastTimeFrames() {
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, message);
    bool stayedOpen = false;
    ScopedMessageResponder boxes;
    answerEditWindow(date, time, &stayedOpen);
    QVERIFY(!AddScheduledVisit(context(), kRow1));
    QVERIFY(stayedOpen);
    QCOMPARE(boxes.texts().size(), 1);
    // The message is only the start of the box text, so startsWith is used; the full text is
    // printed on failure.
    QVERIFY2(boxes.texts().front().startsWith(message), qPrintable(boxes.texts().front()));
    // The refused Save stores no visit and no audit row.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRVisitScheduled WHERE KRVisitFKey = :v"), {{"v", kRow1}}).toInt(), 0);
    QCOMPARE(audits(QStringLiteral("Add Scheduled Visit"), etAdd), 0);
  }

  void deletion_data() {
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("deleted");
    const QString sure = QStringLiteral("Are you sure you want to delete the scheduled visitation?");
    // Deletion is judged by date: yesterday at 0:00 is refused with no question asked, while today
    // at 0:00 is still deleted after Yes.
    QTest::newRow("passed") << -1 << int(mrYes) << QStringList{QStringLiteral("The date has already passed and cannot be deleted.")} << false;
    QTest::newRow("earlier today") << 0 << int(mrYes) << QStringList{sure} << true;
    // Answering No to the question keeps the visit.
    QTest::newRow("tomorrow, No") << 1 << int(mrNo) << QStringList{sure} << false;
  }
  void deletion() {
    QFETCH(int, dayOffset);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, deleted);
    schedule(kExisting, kRow1, QDateTime(QDate::currentDate().addDays(dayOffset), QTime(0, 0)));
    // Built with false; listWindow shows that true disables Add, Edit and Delete.
    TfrmScheduledVisits w(context(), kRow1, false);
    QVERIFY(hv::ui::ambiguousShortcuts(&w).isEmpty());
    // The answer is given to the message boxes in turn as they appear.
    ScopedMessageResponder boxes({answer});
    // Called directly, on the visit current in the list.
    w.DeleteClick();
    QCOMPARE(boxes.texts(), messages);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRVisitScheduled WHERE UniqueKey = :k"), {{"k", kExisting}}).toInt(),
             deleted ? 0 : 1);
    QCOMPARE(audits(QStringLiteral("Delete Scheduled Visit Record for: "), etDelete), deleted ? 1 : 0);
  }

  void listWindow() {
    schedule(kExisting, kRow1, QDateTime(tomorrow(), QTime(11, 0)));
    // A visit two days past, linked to a visit log row by KRVSTLogFKey, so the list holds one
    // future and one past, logged visit.
    schedule(QStringLiteral("TestScheduled000000002"), kRow1, QDateTime(QDate::currentDate().addDays(-2), QTime(14, 0)));
    own(QStringLiteral("UPDATE KRVisitScheduled SET KRVSTLogFKey = 'TestVisitLog0000000001' WHERE UniqueKey = "
                       "'TestScheduled000000002'"));
    {
      TfrmScheduledVisits w(context(), kRow1, true);
      // The window in its own scope is gone before the second one is built.
      QVERIFY(!w.btnAdd->isEnabled() && !w.btnEdit->isEnabled() && !w.btnDelete->isEnabled());
    }
    TfrmScheduledVisits w(context(), kRow1, false);
    QCOMPARE(w.windowTitle(), QStringLiteral("Scheduled Visits"));
    // DEMO_FA holds both scheduling rights.
    QVERIFY(w.btnAdd->isEnabled() && w.btnEdit->isEnabled() && w.btnDelete->isEnabled());
    // VisitComplete must come back as a Boolean field.
    QCOMPARE(dm().qryScheduledVisits.fieldByName(QStringLiteral("VisitComplete")).dataType(), hv::db::FieldType::Boolean);
    // Both visits are listed, the past logged one too.
    QCOMPARE(dm().qryScheduledVisits.recordCount(), 2);
    QVERIFY(hv::ui::ambiguousShortcuts(&w).isEmpty());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Every column in sight, its title whole ("Visit Completed" too).
    QStringList titlesCut;
    // columnsCut reports problems as text; only cut titles and columns that end past the visible
    // edge are kept.
    for (const QString &p : hv::test::columnsCut(w.dbgScheduledVisits))
      if (p.startsWith(QLatin1String("title ")) || p.contains(QLatin1String(" ends at "))) titlesCut << p;
    QCOMPARE(titlesCut, QStringList{});
    hv::test::saveScreenshot(&w, QStringLiteral("scheduled-visits"));
    dm().qryScheduledVisits.close();
    dm().qryScheduledVisits.open();
  }

  void scheduleVisitsRefusals_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("message");
    // Row 3 was inserted with ALLOWED 0.
    QTest::newRow("disallowed") << kRow3
                                << "This person has been disallowed from visiting this Inmate and cannot be schedule for a visit.";
  }
  void scheduleVisitsRefusals() {
    QFETCH(QString, row);
    QFETCH(QString, message);
    openVisitor(row);
    // The action is enabled for a disallowed visitor; the refusal comes only when it runs.
    QVERIFY(ScheduleVisitsEnabled(context()));
    ScopedMessageResponder boxes;
    ScheduleVisitsExecute(context());
    QCOMPARE(boxes.texts(), QStringList{message});
    // Visits restricted: the action is off.
    own(QStringLiteral("UPDATE KARROW SET ALLOWVISIT = 0 WHERE BOOKNO = :b"), {{"b", b.bookNo}});
    // tblKarrow is refreshed so it carries the ALLOWVISIT 0 written by SQL, which turns the action
    // off.
    dm().tblKarrow.refresh();
    QVERIFY(!ScheduleVisitsEnabled(context()));
  }

  // ---- Restrictions -----------------------------------------------------------------

  void addRestriction() {
    ScopedMessageResponder boxes;
    hv::test::whenModal([](QWidget *w) {
      auto *form = qobject_cast<TfrmVisitRestriction *>(w);
      QVERIFY(form);
      QCOMPARE(form->windowTitle(), QStringLiteral("Inmate Visitation Restriction"));
      // Save stays disabled until a comment is typed.
      QVERIFY(!form->btnSave->isEnabled());
      QVERIFY(hv::ui::ambiguousShortcuts(form).isEmpty());
      form->mmComment->setPlainText(QStringLiteral("Contraband found after a visit."));
      QVERIFY(form->btnSave->isEnabled());
      hv::test::saveScreenshot(form, QStringLiteral("visit-restriction"));
      form->btnSave->click();
    });
    // "XX" is no restriction right; the FA classification set in init is what enables the action.
    QVERIFY(AddVisitRestrictionEnabled(context(), QStringLiteral("XX")));
    QVERIFY(AddVisitRestrictionExecute(context()));
    QCOMPARE(boxes.texts(), QStringList());
    // The add stores one Status 0 row and sets the booking's ALLOWVISIT to 0.
    QCOMPARE(restrictionsWithStatus(0), 1);
    QCOMPARE(allowVisit(), 0);
    QCOMPARE(audits(QStringLiteral("Add Visit Restriction"), etAdd), 1);
    // KEY3 of the audit row is the new restriction's UniqueKey.
    QCOMPARE(scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = 'Add Visit Restriction'")).toString(),
             scalar(QStringLiteral("SELECT UniqueKey FROM KRVisitRestrictionLog WHERE BookNo = :b"), {{"b", b.bookNo}}).toString());
    // The add leaves no record lock of this program behind.
    QCOMPARE(lockTables(), 0);
  }

  // As the officer does it: the expire date typed, a comment, Alt+S.
  void restrictionByKeyboard() {
    const QDate expire = QDate::currentDate().addDays(30);
    hv::test::whenModal([expire](QWidget *w) {
      auto *form = qobject_cast<TfrmVisitRestriction *>(w);
      QVERIFY(form);
      // A failed check below still closes the window.
      auto closeAnyway = qScopeGuard([form] {
        if (form->isVisible()) form->btnCancel->click();
      });
      QElapsedTimer clock;
      clock.start();
      // Keys are sent only once the window is active, waiting at most 3 seconds, so they reach the
      // focused control.
      form->activateWindow();
      while (!form->isActiveWindow() && clock.elapsed() < 3000) QTest::qWait(20);
      // The focus starts in the date picker.
      QVERIFY(form->dtpExpireDate->lineEdit()->hasFocus());
      // The date is typed in the text the program's own date format gives, not in a fixed pattern.
      QTest::keyClicks(form->dtpExpireDate->lineEdit(), hv::sys::formatDateTime(QStringLiteral("ddddd"), QDateTime(expire, QTime())));
      QTest::keyClick(form->dtpExpireDate->lineEdit(), Qt::Key_Tab);
      QVERIFY(form->mmComment->hasFocus());
      QTest::keyClicks(form->mmComment, QStringLiteral("Thirty days"));
      QVERIFY(form->btnSave->isEnabled());
      // Alt+S is Save's shortcut; the window then closes by itself.
      QTest::keyClick(form, Qt::Key_S, Qt::AltModifier);
      // The button's click follows its press.
      clock.restart();
      while (form->isVisible() && clock.elapsed() < 3000) QTest::qWait(20);
    });
    ScopedMessageResponder boxes;
    QVERIFY(AddVisitRestrictionExecute(context()));
    QCOMPARE(boxes.texts(), QStringList());
    const QVariant stored = scalar(QStringLiteral("SELECT ExpireDate FROM KRVisitRestrictionLog WHERE BookNo = :b"), {{"b", b.bookNo}});
    // Only the date part is compared; the stored value is printed on failure.
    QVERIFY2(stored.toDateTime().date() == expire, qPrintable(stored.toString()));
    QCOMPARE(scalar(QStringLiteral("SELECT Comment FROM KRVisitRestrictionLog WHERE BookNo = :b"), {{"b", b.bookNo}}).toString(),
             QStringLiteral("Thirty days"));
  }

  // The one-active check reads the log as stored, not as the list showed it.
  void secondActiveRestrictionIsRefused_data() {
    QTest::addColumn<bool>("storedAfterTheListOpened");
    QTest::newRow("in the list") << false;
    QTest::newRow("stored meanwhile elsewhere") << true;
  }
  void secondActiveRestrictionIsRefused() {
    QFETCH(bool, storedAfterTheListOpened);
    const auto store = [&] {
      own(QStringLiteral("INSERT INTO KRVisitRestrictionLog (BookNo, Status, EnteredOn, UniqueKey) VALUES (:b, 0, :t, :k)"),
          {{"b", b.bookNo}, {"t", QDateTime::currentDateTime()}, {"k", kActive}});
    };
    // In the first case the list is refreshed so it shows the stored row; in the second the list
    // is checked empty and the row is stored behind it.
    if (!storedAfterTheListOpened) {
      store();
      dm().qryKRVisitRestrictionLog.refresh();
    } else {
      QVERIFY(dm().qryKRVisitRestrictionLog.isEmpty());
      store();
    }
    ScopedMessageResponder boxes;
    // Refused in both cases, before any window opens, as no modal handler is registered.
    QVERIFY(!AddVisitRestrictionExecute(context()));
    QCOMPARE(boxes.texts(), QStringList{kAlreadyActive});
    QCOMPARE(restrictionsWithStatus(0), 1);
    // ALLOWVISIT stays 1 from init, since the refused add writes nothing.
    QCOMPARE(allowVisit(), 1);
    QCOMPARE(audits(QStringLiteral("Add Visit Restriction"), etAdd), 0);
  }

  void activeVisitorsStopARestriction() {
    // One active visitor on the booking is enough to refuse.
    own(QStringLiteral("UPDATE KRVISIT SET ACTIVE = 1 WHERE UniqueKey = :k"), {{"k", kRow1}});
    ScopedMessageResponder boxes;
    QVERIFY(!AddVisitRestrictionExecute(context()));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral(
                                "The inmate has active visitors.  Visits cannot be restricted while an inmate has active visitors")});
    // The refusal stores no restriction row.
    QCOMPARE(restrictionsWithStatus(0), 0);
  }

  void restrictionDialogRefusals_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("refused");
    // The expire date must be after today: today and yesterday are refused, tomorrow is accepted.
    QTest::newRow("today") << 0 << true;
    QTest::newRow("yesterday") << -1 << true;
    QTest::newRow("tomorrow") << 1 << false;
  }
  void restrictionDialogRefusals() {
    QFETCH(int, days);
    QFETCH(bool, refused);
    bool stayedOpen = false;
    ScopedMessageResponder boxes;
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmVisitRestriction *>(w);
      QVERIFY(form);
      // Only the date is set here; Save is still checked to be enabled.
      form->dtpExpireDate->setDate(QDate::currentDate().addDays(days));
      QVERIFY(form->btnSave->isEnabled());
      form->btnSave->click();
      stayedOpen = form->isVisible();
      if (stayedOpen) form->btnCancel->click();
    });
    QCOMPARE(AddVisitRestrictionExecute(context()), !refused);
    QCOMPARE(stayedOpen, refused);
    QCOMPARE(boxes.texts(), refused ? QStringList{QStringLiteral("The expire date must fall after today's date.")} : QStringList());
    QCOMPARE(restrictionsWithStatus(0), refused ? 0 : 1);
    // An accepted add sets ALLOWVISIT to 0; a refusal leaves the 1 from init.
    QCOMPARE(allowVisit(), refused ? 1 : 0);
    QCOMPARE(audits(QStringLiteral("Add Visit Restriction"), etAdd), refused ? 0 : 1);
  }

  // Add, edit and cancel while another program holds the booking row: the
  // restriction and the booking's ALLOWVISIT are written together or not at all.
  void bookingRowHeldElsewhere_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("written");
    // A held booking row refuses add and cancel, which both write ALLOWVISIT, but not edit; "free"
    // rows hold nothing, and "cancel no" holds nothing and is stopped by the No answer.
    QTest::newRow("add") << "add" << false;
    QTest::newRow("edit") << "edit" << true;
    QTest::newRow("cancel") << "cancel" << false;
    QTest::newRow("add, free row") << "add free" << true;
    QTest::newRow("cancel, free row") << "cancel free" << true;
    QTest::newRow("cancel, answer No") << "cancel no" << false;
  }
  void bookingRowHeldElsewhere() {
    QFETCH(QString, action);
    QFETCH(bool, written);
    const bool adding = action.startsWith(QLatin1String("add"));
    // Edit and cancel need a Status 0 restriction with ALLOWVISIT 0, refreshed into both datasets
    // before the action runs.
    if (!adding) {
      own(QStringLiteral("INSERT INTO KRVisitRestrictionLog (BookNo, Status, EnteredOn, Comment, UniqueKey) VALUES "
                         "(:b, 0, :t, 'first', :k)"),
          {{"b", b.bookNo}, {"t", QDateTime::currentDateTime()}, {"k", kActive}});
      own(QStringLiteral("UPDATE KARROW SET ALLOWVISIT = 0 WHERE BOOKNO = :b"), {{"b", b.bookNo}});
      dm().tblKarrow.refresh();
      dm().qryKRVisitRestrictionLog.refresh();
      QVERIFY(EditVisitRestrictionEnabled(context(), QStringLiteral("XX")));
    }
    // 1 for the add rows and 0 for the others, as init and the block above leave it.
    const int allowBefore = allowVisit();
    std::unique_ptr<record_actions_test::RowHeldElsewhere> held;
    if (!action.contains(QLatin1String("free")) && action != QLatin1String("cancel no")) {
      // Another process holds the KARROW row of this booking; ok() confirms it got the row before
      // the action runs.
      held = std::make_unique<record_actions_test::RowHeldElsewhere>(s->suite().jailConnectionString(),
                                                                     QStringLiteral("KARROW"), b.key);
      QVERIFY(held->ok());
    }
    // The first box is answered No for "cancel no" and Yes otherwise.
    ScopedMessageResponder boxes({action == QLatin1String("cancel no") ? int(mrNo) : int(mrYes)});
    hv::test::whenModal([](QWidget *w) {
      auto *form = qobject_cast<TfrmVisitRestriction *>(w);
      QVERIFY(form);
      // Every action that opens the window gets a changed comment and Save.
      form->mmComment->setPlainText(QStringLiteral("changed"));
      form->btnSave->click();
    });
    bool result = false;
    if (adding)
      result = AddVisitRestrictionExecute(context());
    else if (action == QLatin1String("edit"))
      result = EditVisitRestrictionExecute(context());
    else
      result = CancelVisitRestrictionExecute(context());
    QCOMPARE(result, written);
    const QStringList texts = boxes.texts();
    if (held && !written) {
      // A cancel refused on the held row shows two boxes, the question then the error; an add
      // shows only the error, which names KARROW.
      QCOMPARE(texts.size(), action == QLatin1String("cancel") ? 2 : 1);
      QVERIFY2(texts.last().contains(QLatin1String("KARROW"), Qt::CaseInsensitive), qPrintable(texts.last()));
    }
    // Ends the other program before the stored values are read back.
    held.reset();
    // Worked example: "cancel, free row" starts from 0 and must end at 1; "add, free row" starts
    // from 1 and ends at 0; every unwritten row and the edit keep their starting value.
    int allowAfter = allowBefore;
    if (written && adding) allowAfter = 0;
    if (written && action.startsWith(QLatin1String("cancel"))) allowAfter = 1;
    QCOMPARE(allowVisit(), allowAfter);
    // The dataset must agree with what is stored, so a refusal must not leave a changed ALLOWVISIT
    // in tblKarrow.
    QCOMPARE(dm().tblKarrow.fieldByName(QStringLiteral("ALLOWVISIT")).asBoolean(), allowAfter == 1);
    if (adding) {
      QCOMPARE(restrictionsWithStatus(0), written ? 1 : 0);
      QCOMPARE(audits(QStringLiteral("Add Visit Restriction"), etAdd), written ? 1 : 0);
    } else if (action == QLatin1String("edit")) {
      QCOMPARE(scalar(QStringLiteral("SELECT Comment FROM KRVisitRestrictionLog WHERE UniqueKey = :k"), {{"k", kActive}}).toString(),
               QStringLiteral("changed"));
      QCOMPARE(audits(QStringLiteral("Edit Visit Restriction"), etUpdate), 1);
    } else {
      // A written cancel turns the Status 0 row into Status 2; an unwritten one leaves it active.
      QCOMPARE(restrictionsWithStatus(2), written ? 1 : 0);
      QCOMPARE(restrictionsWithStatus(0), written ? 0 : 1);
      QCOMPARE(audits(QStringLiteral("Cancel Visit Restriction"), etCancel), written ? 1 : 0);
    }
    // Even after a refusal this program leaves no record lock behind.
    QCOMPARE(lockTables(), 0);
  }

  void visitationStatusDisplay() {
    QList<QPair<int, QString>> shown;
    // The callback gets the image index and caption each time the display shows something.
    TVisitationStatusDisplay display([&](int image, const QString &caption) { shown.append({image, caption}); });
    // Five calls but only three entries: a call showing the same state as the last one adds
    // nothing, so the second allowed call, the restricted booking and Refresh(false) after it each
    // add at most once.
    display.Refresh(context());
    display.Refresh(context());
    own(QStringLiteral("UPDATE KARROW SET ALLOWVISIT = 0 WHERE BOOKNO = :b"), {{"b", b.bookNo}});
    dm().tblKarrow.refresh();
    display.Refresh(context());
    display.Refresh(false);
    // Refresh(true) goes back to image 4 and "Visitation Allowed".
    display.Refresh(true);
    const QList<QPair<int, QString>> expected{{4, QStringLiteral("Visitation Allowed")},
                                              {3, QStringLiteral("Visitation Restricted")},
                                              {4, QStringLiteral("Visitation Allowed")}};
    QCOMPARE(shown, expected);
  }

  void restrictionRights_data() {
    QTest::addColumn<QString>("classification");
    QTest::addColumn<QString>("restrictionRight");
    QTest::addColumn<bool>("viewMode");
    QTest::addColumn<bool>("enabled");
    // Either classification FA or the restriction right FA enables the action; LA in both does
    // not, and view mode disables it even with both FA.
    QTest::newRow("classification") << "FA" << "XX" << false << true;
    QTest::newRow("restriction right") << "LA" << "FA" << false << true;
    QTest::newRow("neither") << "LA" << "LA" << false << false;
    QTest::newRow("view mode") << "FA" << "FA" << true << false;
  }
  void restrictionRights() {
    QFETCH(QString, classification);
    QFETCH(QString, restrictionRight);
    QFETCH(bool, viewMode);
    QFETCH(bool, enabled);
    dm().xsKRCLASSIAccessLevel = classification;
    dm().xbViewMode = viewMode;
    QCOMPARE(AddVisitRestrictionEnabled(context(), restrictionRight), enabled);
  }
};

RECORD_ACTIONS_TEST_MAIN(TestVisits)
#include "test_visits.moc"
