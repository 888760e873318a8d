// Watches and special requirements on a current demo booking opened as the
// record view opens it: adding a watch with its type, suspending and
// resuming with the officer-log entry (written with the watch's flag or not
// at all), completing; requirements added, edited and deleted, with the
// checks of the requirement window.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "booking_in_view.h"
#include "foundation/db/translog.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/formposition.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_actions/watches/officerlog.h"
#include "record_actions/watches/specialrequirements.h"
#include "reports/logs/fmOfficerLogView.h"
#include "reports/logs/fmWatchLogRpt.h"
#include "record_actions/watches/watchlog.h"
#include "support/foreignlock.h"
#include "support/testsql.h"
#include "platform/db/rowchangederror.h"
#include "support/uitest.h"

using namespace hv::ui;
using record_actions_test::Booking;

namespace {

// Each test slot drives one watch or special-requirement action of a booking against a database,
// through the action's Enabled, Caption and Execute functions. init gives every test a fresh suite
// and the first current booking, with its watches and requirements deleted and both log codes
// written. Rows a test needs are inserted directly with SQL, and the matching query is reopened on
// them. An answer for the modal window an action opens is registered with whenModal before the
// Execute call, because Execute does not return until that window closes. Message-box texts are
// collected by a ScopedMessageResponder, and the result is then checked in the rows, the officer
// log and the JAILTRANSLOG audit rows. kWatch is the fixed UniqueKey of the watch that storeWatch
// inserts, so the helpers can find its rows.
const QString kWatch = QStringLiteral("TestWatch0000000000001");
// setCodes writes these two keys into the shared settings. init writes both, so suspending and
// resuming each find their code unless a test clears one.
const QString kSuspendCode = QStringLiteral("0tqV0XC5JqGSQLaB8{QXRG");  // WSUSP
const QString kResumeCode = QStringLiteral("3y82FMdPyUn2QKXNCw|wji");   // WRES
// Two distinct requirement keys picked from the requirement combo through rowOf. The second one
// shows that a different requirement active at the same time is not treated as a duplicate.
const QString kDiabetic = QStringLiteral("2t|MVk5V|dLVddxGgaO9et");
const QString kWheelchair = QStringLiteral("2ServGOkjF0QSUjWy|wawU");
// Key of the row that storeRequirement inserts; the lock, audit and column lookups of the
// requirement tests match on it.
const QString kStored = QStringLiteral("TestRequirement0000001");
// Compared whole against the message box text, including the two trailing spaces, so it must match
// character for character.
const QString kNoCode = QStringLiteral(
    "The watch suspension status cannot be changed.  The log code to use for suspension/unsuspension has not been set "
    "in Jail Configuration.  ");
// Expected exactly once when a new requirement is refused as a duplicate of one active today.
const QString kDuplicate =
    QStringLiteral("Duplicate active requirements are not allowed.  Please select another requirement.");

// Evaluated on every call; the requirement data rows give their dates as day offsets from it.
QDate today() { return QDate::currentDate(); }

}  // namespace

// QTest runs init before and cleanup after every private slot, so no test sees rows or settings
// left by another.
class TestWatches : public record_actions_test::BookingActionTest {
  Q_OBJECT
  std::unique_ptr<TdtmMastCfg> mastCfg;
  // Counts audit rows by the table they name. Tests compare the result with 0 or 1 to show that an
  // action wrote exactly one audit row, or none at all.
  int audits(const QString &table) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT_TABLE = :t"), {{"t", table}}).toInt();
  }
  // Officer-log entries linked to the test watch: 0 after a refused or cancelled suspension, 1
  // after a suspension, 2 after a suspension and a resumption.
  int logRows() {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM KRLOG WHERE WatchLogFKey = :w"), {{"w", kWatch}}).toInt();
  }
  // The watch's Suspend flag read as an int: 1 while suspended, 0 otherwise.
  int suspended() { return scalar(QStringLiteral("SELECT Suspend FROM KRWatchLog WHERE UniqueKey = :w"), {{"w", kWatch}}).toInt(); }
  // Inserts the test watch, started an hour ago and not complete, with the given Suspend flag. It
  // then leaves the watch query positioned on that row, which is the row the watch actions act on.
  void storeWatch(bool isSuspended) {
    own(QStringLiteral("INSERT INTO KRWatchLog (BookNo, EcsoId, WatchTypeFKey, WatchStart, Suspend, Complete, UniqueKey) "
                       "VALUES (:b, :e, '3IkVo1IKpHJqqnLDKn|db1', :t, :s, 0, :k)"),
        {{"b", b.bookNo}, {"e", b.ecsoid}, {"t", QDateTime::currentDateTime().addSecs(-3600)}, {"s", isSuspended ? 1 : 0}, {"k", kWatch}});
    // Closing before reopening makes the query read the table again, so the row just inserted is
    // among its records.
    dm().qryKRWatchLog.close();
    SetParamsAndOpen(&dm().qryKRWatchLog, QStringLiteral("BookNo"), b.bookNo);
    // Fails the test when the inserted watch is not among the reopened query's records.
    QVERIFY(dm().qryKRWatchLog.locate(QStringLiteral("UniqueKey"), kWatch));
  }
  // An empty string counts as not set: withoutLogCode clears one of the two keys this way and
  // expects the action to be refused.
  void setCodes(const QString &suspend, const QString &resume) {
    dtmSharedINI->WriteStringValue(QStringLiteral("Karrow"), QStringLiteral("WatchSuspendLogCodeKey"), suspend);
    dtmSharedINI->WriteStringValue(QStringLiteral("Karrow"), QStringLiteral("WatchUnsuspendLogCodeKey"), resume);
  }
  // A null QVariant for start or end stores NULL, which the tests use as an open end. The Comments
  // value 'stored' is what the held-lock case checks is still there afterwards.
  void storeRequirement(const QString &requirement, const QVariant &start, const QVariant &end) {
    own(QStringLiteral("INSERT INTO KRSpecialRequirements (FK_KRUniqueKey, FK_SRUniqueKey, StartDate, EndDate, Comments, "
                       "UniqueKey) VALUES (:b, :r, :s, :e, 'stored', :k)"),
        {{"b", b.key}, {"r", requirement}, {"s", start}, {"e", end}, {"k", kStored}});
  }
  // Counts the booking's rows of one requirement whatever their dates, so stored rows and rows
  // added by the window are counted together.
  int requirementsOf(const QString &requirement) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM KRSpecialRequirements WHERE FK_KRUniqueKey = :b AND FK_SRUniqueKey = :r"),
                  {{"b", b.key}, {"r", requirement}})
        .toInt();
  }
  // Walks the combo's lookup table by setting its record number and returns the 0-based row whose
  // UniqueKey matches the key, or -1 when none does. It leaves the lookup table on the last row it
  // visited.
  static int rowOf(DBLookupCombo *combo, const QString &key) {
    hv::db::DataSet *t = combo->lookupTable();
    for (int i = 0; i < t->recordCount(); ++i) {
      t->setRecNo(i);
      if (t->fieldByName(QStringLiteral("UniqueKey")).asString() == key) return i;
    }
    return -1;
  }
  // Fills the open requirement window and presses Save; Cancel when it stayed open.
  static void answerRequirement(const QString &requirement, const QDate &start, const QDate &end, bool *stayedOpen,
                                const QString &screenshot = QString()) {
    // The lambda captures by value, and stayedOpen is a pointer copied into it. The caller's bool
    // therefore receives the result, and it must still exist when the window opens inside the
    // caller's Execute call.
    hv::test::whenModal([=](QWidget *w) {
      auto *form = qobject_cast<TfrmSpecialRequirement *>(w);
      QVERIFY(form);
      QCOMPARE(form->windowTitle(), QStringLiteral("Special Requirement"));
      // Save starts disabled; the steps below must enable it before it is clicked.
      QVERIFY(!form->btnSave->isEnabled());
      QVERIFY(hv::ui::ambiguousShortcuts(form).isEmpty());
      // An empty requirement leaves the combo unpicked, and invalid dates leave the pickers as
      // they opened. requirementMissingFields relies on this to reach each missing-field message.
      if (!requirement.isEmpty()) form->cbRequirement->pick(rowOf(form->cbRequirement, requirement));
      if (start.isValid()) form->dtpStartDate->setDate(start);
      if (end.isValid()) form->dtpEndDate->setDate(end);
      // The comment is typed in every case, so Save is enabled even when no requirement or date
      // was entered.
      form->mmComments->setPlainText(QStringLiteral("given"));
      if (!screenshot.isEmpty()) hv::test::saveScreenshot(form, screenshot);
      QVERIFY(form->btnSave->isEnabled());
      form->btnSave->click();
      *stayedOpen = form->isVisible();
      // A save refused by a check leaves the window up; Cancel closes it so the Execute call can
      // return.
      if (form->isVisible()) form->btnCancel->click();
    });
  }

 private slots:
  // The watch and requirement rows are deleted before openInView, so the queries it opens show
  // none from earlier runs.
  void init() {
    s = std::make_unique<karrow_test::KarrowSuite>();
    mastCfg = std::make_unique<TdtmMastCfg>();
    b = record_actions_test::firstCurrentBooking(*s);
    QVERIFY(!b.bookNo.isEmpty());
    own(QStringLiteral("DELETE FROM KRWatchLog WHERE BookNo = :b"), {{"b", b.bookNo}});
    own(QStringLiteral("DELETE FROM KRSpecialRequirements WHERE FK_KRUniqueKey = :k"), {{"k", b.key}});
    record_actions_test::openInView(dm(), b);
    // Both codes are written, so only withoutLogCode has a suspension or resumption without its
    // code.
    setCodes(kSuspendCode, kResumeCode);
  }
  // The configuration object is released before the suite it was created after.
  void cleanup() {
    mastCfg.reset();
    s.reset();
  }

  // ---- Watches ------------------------------------------------------------------------

  void addWatch_data() {
    // In both rows a save is first tried with no type chosen; the row decides only how the window
    // is finally left.
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("cancelled") << false;
  }
  // Execute returns true only when the window was closed by Save. The row count and the audit
  // count are then 1 for "saved" and 0 for "cancelled".
  void addWatch() {
    QFETCH(bool, save);
    QVERIFY(AddWatchEnabled(context()));
    ScopedMessageResponder boxes;
    hv::test::whenModal([save](QWidget *w) {
      auto *form = qobject_cast<TfrmWatchType *>(w);
      QVERIFY(form);
      QCOMPARE(form->windowTitle(), QStringLiteral("Watch Types"));
      QVERIFY(!form->btnSave->isEnabled());
      QVERIFY(hv::ui::ambiguousShortcuts(form).isEmpty());
      // Save with no type chosen is refused.
      form->SaveClick();
      QVERIFY(form->isVisible());
      // Picks a watch type by its key; after this Save is enabled.
      form->cbWatchType->pick(rowOf(form->cbWatchType, QStringLiteral("3MAzanmGhsL5eYSPun8R9a")));
      QVERIFY(form->btnSave->isEnabled());
      hv::test::saveScreenshot(form, QStringLiteral("watch-type"));
      (save ? form->btnSave : form->btnCancel)->click();
    });
    // The handler above has run by the time this returns, because the watch-type window is modal
    // inside Execute.
    QCOMPARE(AddWatchExecute(context()), save);
    // The single message comes from the save tried with no type, so it is expected in both rows.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("A watch type must be selected to save the record.")});
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRWatchLog WHERE BookNo = :b AND WatchTypeFKey = "
                                   "'3MAzanmGhsL5eYSPun8R9a' AND Suspend = 0 AND Complete = 0"),
                    {{"b", b.bookNo}})
                 .toInt(),
             save ? 1 : 0);
    QCOMPARE(audits(QStringLiteral("KRWatchLog")), save ? 1 : 0);
    // init removed the booking's other watches, so the only watch of the booking is the one just
    // added, and the Add Watch audit row must name its key in KEY3.
    if (save)
      QCOMPARE(scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = 'Add Watch'")).toString(),
               scalar(QStringLiteral("SELECT UniqueKey FROM KRWatchLog WHERE BookNo = :b"), {{"b", b.bookNo}}).toString());
  }

  // A suspension or resumption without its log code changes nothing.
  void withoutLogCode_data() {
    // "suspend" stores a watch that is not suspended, so the action is a suspension; "resume"
    // stores a suspended one, so the action is a resumption.
    QTest::addColumn<bool>("isSuspended");
    QTest::newRow("suspend") << false;
    QTest::newRow("resume") << true;
  }
  void withoutLogCode() {
    QFETCH(bool, isSuspended);
    storeWatch(isSuspended);
    // Clears only the code the action needs. For isSuspended == true the resume code is emptied
    // and the suspend code kept; for false it is the reverse.
    setCodes(isSuspended ? kSuspendCode : QString(), isSuspended ? QString() : kResumeCode);
    ScopedMessageResponder boxes;
    QVERIFY(!SuspendWatchExecute(context()));
    // Neither the flag nor the log changes, and this one message is the only thing shown.
    QCOMPARE(boxes.texts(), QStringList{kNoCode});
    QCOMPARE(suspended(), isSuspended ? 1 : 0);
    QCOMPARE(logRows(), 0);
  }

  // Cancelling the reason window leaves the watch untouched and shows no message box.
  void suspendReasonCancelled() {
    storeWatch(false);
    hv::test::whenModal([](QWidget *w) {
      auto *memo = qobject_cast<TfrmSuspendWatchLogMemo *>(w);
      QVERIFY(memo);
      QCOMPARE(memo->windowTitle(), QStringLiteral("Suspend Watch Log Reason"));
      QVERIFY(hv::ui::ambiguousShortcuts(memo).isEmpty());
      // The whole title shows in the window manager's title bar.
      QVERIFY2(memo->width() >= hv::ui::titleWidth(memo),
               qPrintable(QStringLiteral("%1 < %2").arg(memo->width()).arg(hv::ui::titleWidth(memo))));
      // A reason is typed before Cancel, so a refusal here cannot be caused by an empty reason.
      memo->mmReason->setPlainText(QStringLiteral("never mind"));
      memo->btnCancel->click();
    });
    ScopedMessageResponder boxes;
    QVERIFY(!SuspendWatchExecute(context()));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(suspended(), 0);
    QCOMPARE(logRows(), 0);
    // Browse shows that the watch query was not left in an edit after the cancel.
    QVERIFY(dm().qryKRWatchLog.state() == hv::db::DataSetState::Browse);
  }

  void suspendAndResume_data() {
    QTest::addColumn<bool>("inCell");
    QTest::newRow("in a cell") << true;
    QTest::newRow("without a cell") << false;
  }
  // Runs one suspension and one resumption of the same watch. The "without a cell" row clears the
  // booking's cell first, so the log entry must carry no dorm code and a null cell number.
  void suspendAndResume() {
    QFETCH(bool, inCell);
    if (!inCell) {
      own(QStringLiteral("UPDATE KARROW SET CELLKEY = NULL, CELLNO = NULL WHERE BOOKNO = :b"), {{"b", b.bookNo}});
      // Refreshing makes the opened booking row show the cleared cell before the suspension reads
      // it.
      dm().tblKarrow.refresh();
    }
    // Read after the optional update, so in the "without a cell" row the cell key is null and the
    // expected dorm code stays empty.
    const QVariant cellKey = scalar(QStringLiteral("SELECT CELLKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", b.bookNo}});
    const QString dorm = inCell ? scalar(QStringLiteral("SELECT DORMCODE FROM CFGCELL WHERE CELLKEY = :c"), {{"c", cellKey}}).toString()
                                : QString();
    storeWatch(false);
    QVERIFY(SuspendWatchEnabled(context(), QStringLiteral("FA")));
    // With true the caption follows the watch's state: S&uspend here, UnS&uspend once the watch is
    // suspended.
    QCOMPARE(SuspendWatchCaption(context(), true), QStringLiteral("S&uspend"));
    hv::test::whenModal([](QWidget *w) {
      auto *memo = qobject_cast<TfrmSuspendWatchLogMemo *>(w);
      QVERIFY(memo);
      memo->mmReason->setPlainText(QStringLiteral("Taken to court"));
      memo->btnOk->click();
    });
    ScopedMessageResponder boxes;
    // The reason window is answered with OK, so the suspension goes through and writes one log
    // entry.
    QVERIFY(SuspendWatchExecute(context()));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(suspended(), 1);
    QCOMPARE(logRows(), 1);
    // Reads a column of the watch's first log entry in JAILLOGNO order; until the resumption it is
    // the only entry.
    const auto row = [&](const char *column) {
      return scalar(QStringLiteral("SELECT %1 FROM KRLOG WHERE WatchLogFKey = :w ORDER BY JAILLOGNO").arg(QLatin1String(column)),
                    {{"w", kWatch}});
    };
    // The entry carries the suspend code, and the reason typed in the window is its text.
    QCOMPARE(row("LOGCODE").toString(), QStringLiteral("WSUSP"));
    QCOMPARE(row("LOGENTRY").toString(), QStringLiteral("Taken to court"));
    QVERIFY2(row("JAILLOGNO").toString().contains(QLatin1String("JLG")) || !row("JAILLOGNO").toString().isEmpty(),
             qPrintable(row("JAILLOGNO").toString()));
    QCOMPARE(row("FACICODE").toString(), dm().xsFacilityID);
    QCOMPARE(row("DOORMSCODE").toString(), dorm);
    QCOMPARE(row("CellNo").isNull(), !inCell);
    // The TIME column holds a time of day alone, so its date part reads as 30 December 1899.
    QCOMPARE(row("TIME").toDateTime().date(), QDate(1899, 12, 30));
    QCOMPARE(SuspendWatchCaption(context(), true), QStringLiteral("UnS&uspend"));
    // With false the caption stays S&uspend even though the watch is suspended.
    QCOMPARE(SuspendWatchCaption(context(), false), QStringLiteral("S&uspend"));

    // Resuming asks nothing.
    QVERIFY(SuspendWatchExecute(context()));
    // boxes has collected texts since before the suspension, so an empty list means neither step
    // showed a message.
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(suspended(), 0);
    // The resumption adds a second entry; the next check shows it carries the resume code.
    QCOMPARE(logRows(), 2);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRLOG WHERE WatchLogFKey = :w AND LOGCODE = 'WRES'"), {{"w", kWatch}}).toInt(), 1);
    // No audit row and no cross-reference for a suspension or resumption.
    QCOMPARE(audits(QStringLiteral("KRWatchLog")), 0);
    // Counts cross-reference rows of the booking that point at either of the watch's log entries;
    // none may exist.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JL_KR_XREF WHERE BOOKNO = :b AND JAILOGNO IN (SELECT JAILLOGNO FROM "
                                   "KRLOG WHERE WatchLogFKey = :w)"),
                    {{"b", b.bookNo}, {"w", kWatch}})
                 .toInt(),
             0);
  }

  // The officer's name of his employee row longer than the log's column
  // is stored cut to it, and the watch is suspended; the reason he typed
  // is stored as typed.
  void officerNameCutToTheLogColumn() {
    // 72 characters, longer than the 60 the OFFICER column keeps, so the expected value below is
    // the first 60.
    const QString name = QStringLiteral("N").repeated(72);
    // The name is changed in the EMPMAST database through a separate connection, on the employee
    // row 9001.
    hv::test::ownSql([&] {
      hv::db::Connection employees;
      employees.setConnectionString(s->suite().connectionString(QStringLiteral("EMPMAST")));
      return employees.execute(QStringLiteral("UPDATE EMPMAST SET NAME = :n WHERE PERNO = '9001'"),
                               {{QStringLiteral("n"), name}});
    });
    storeWatch(false);
    hv::test::whenModal([](QWidget *w) {
      auto *memo = qobject_cast<TfrmSuspendWatchLogMemo *>(w);
      QVERIFY(memo);
      memo->mmReason->setPlainText(QStringLiteral("Taken to court"));
      memo->btnOk->click();
    });
    ScopedMessageResponder boxes;
    // On failure the message texts are printed, so the reason for the refusal shows in the test
    // output.
    QVERIFY2(SuspendWatchExecute(context()), qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(suspended(), 1);
    // Both columns are joined with '|' and checked in one comparison: 60 'N's, then "|Taken to
    // court".
    QCOMPARE(scalar(QStringLiteral("SELECT OFFICER || '|' || LOGENTRY FROM KRLOG WHERE WatchLogFKey = :w"), {{"w", kWatch}})
                 .toString(),
             name.left(60) + QStringLiteral("|Taken to court"));
  }

  // The officer-log entry and the watch's flag are written together: when
  // the watch cannot be written, no entry stays behind.
  void failedFlagLeavesNoLogEntry() {
    // The stored watch is suspended, so the action is a resumption, which opens no reason window.
    storeWatch(true);
    // The trigger makes every update of KRWatchLog fail with the text 'watch refused', so the flag
    // can never be written.
    own(QStringLiteral("CREATE TRIGGER refuse_watch BEFORE UPDATE ON KRWatchLog BEGIN SELECT RAISE(ABORT, 'watch refused'); END"));
    ScopedMessageResponder boxes;
    QVERIFY(!SuspendWatchExecute(context()));
    // The database error is shown in exactly one message box, and that box contains the trigger's
    // text.
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().front().contains(QLatin1String("watch refused")), qPrintable(boxes.texts().front()));
    QCOMPARE(suspended(), 1);
    // No officer-log entry stays behind, although the entry and the flag were written in the same
    // action.
    QCOMPARE(logRows(), 0);
    QVERIFY(dm().qryKRWatchLog.state() == hv::db::DataSetState::Browse);
    // The dataset returns to Browse with its Suspend field still true, as in the table.
    QVERIFY(dm().qryKRWatchLog.fieldByName(QStringLiteral("Suspend")).asBoolean());
  }

  void completeWatch() {
    storeWatch(false);
    // Enabled with "FA" but not with "LA" for the same watch.
    QVERIFY(CompleteWatchEnabled(context(), QStringLiteral("FA")));
    QVERIFY(!CompleteWatchEnabled(context(), QStringLiteral("LA")));
    QVERIFY(CompleteWatchExecute(context()));
    // Completion sets Complete, records an end time and records the officer's employee number from
    // context() as WatchEndPerNo.
    QCOMPARE(scalar(QStringLiteral("SELECT Complete FROM KRWatchLog WHERE UniqueKey = :w"), {{"w", kWatch}}).toInt(), 1);
    QVERIFY(!scalar(QStringLiteral("SELECT WatchEnd FROM KRWatchLog WHERE UniqueKey = :w"), {{"w", kWatch}}).isNull());
    QCOMPARE(scalar(QStringLiteral("SELECT WatchEndPerNo FROM KRWatchLog WHERE UniqueKey = :w"), {{"w", kWatch}}).toString(),
             context().officerPerNo);
    // Completing a watch writes no audit row.
    QCOMPARE(audits(QStringLiteral("KRWatchLog")), 0);
    // A complete watch is no longer edited, suspended or completed.
    QVERIFY(dm().qryKRWatchLog.locate(QStringLiteral("UniqueKey"), kWatch));
    QVERIFY(!EditWatchEnabled(context()));
    QVERIFY(!SuspendWatchEnabled(context(), QStringLiteral("FA")));
    QVERIFY(!CompleteWatchEnabled(context(), QStringLiteral("FA")));
  }

  void printWatch() {
    // Disabled while the booking has no watch.
    QVERIFY(!PrintWatchEnabled(context()));
    storeWatch(false);
    QVERIFY(PrintWatchEnabled(context()));
    QString facility, watchKey;
    // Starts true, so the check at the end fails if the report window never opened and the handler
    // never ran.
    bool dormSelection = true;
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmWatchLogRpt *>(w);
      QVERIFY(form);
      facility = form->xsFaciCode;
      watchKey = form->xsWatchLogPKey;
      dormSelection = form->ShowDormSelection();
      // The window is closed without printing; only the values handed to it are checked.
      w->close();
    });
    // The return value is not checked; the test looks only at what the report window received.
    PrintWatchExecute(context());
    QCOMPARE(facility, dm().xsFacilityID);
    QCOMPARE(watchKey, kWatch);
    QVERIFY(!dormSelection);
  }

  // The view of a linked officer-log entry is logged once the entry was
  // shown; a link whose entry is gone says so.
  void viewOfficerLog_data() {
    // "linked" inserts the cross-reference; "entryStored" inserts the officer-log entry it points
    // at.
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("entryStored");
    QTest::newRow("entry shown") << true << true;
    QTest::newRow("no linked entry") << false << false;
    QTest::newRow("link without entry") << true << false;
  }
  void viewOfficerLog() {
    QFETCH(bool, linked);
    QFETCH(bool, entryStored);
    // The same log number is used for the link, the entry and the audit row's KEY3.
    const QString logNo = QStringLiteral("TSTJLG0000001");
    if (linked)
      own(QStringLiteral("INSERT INTO JL_KR_XREF (JAILOGNO, MNINO, BOOKNO, UNIQUEKEY) VALUES (:n, :m, :b, 'TestXRef00000000000001')"),
          {{"n", logNo}, {"m", b.ecsoid}, {"b", b.bookNo}});
    if (entryStored)
      own(QStringLiteral("INSERT INTO KRLOG (JAILLOGNO, LOGENTRY, LOGCODE, CODEDESC, UNIQUEKEY) VALUES (:n, 'Moved to holding', "
                         "'GEN', 'General entry', 'TestLogEntry0000000001')"),
          {{"n", logNo}});
    // Removes every other link of the booking, so the reopened cross-reference query holds at most
    // the test's own link.
    own(QStringLiteral("DELETE FROM JL_KR_XREF WHERE BOOKNO = :b AND JAILOGNO <> :n"), {{"b", b.bookNo}, {"n", logNo}});
    dm().qryJL_KR_XRef.close();
    SetParamsAndOpen(&dm().qryJL_KR_XRef, QStringLiteral("BookNo"), b.bookNo);
    // (Answered only where the viewer is to open: a waiting answer would
    // close the next test's window.)
    bool viewerShown = false;
    // The viewer handler is registered only in the row where the viewer opens.
    if (entryStored)
      hv::test::whenModal([&](QWidget *w) {
        viewerShown = qobject_cast<TfrmOfficerLogView *>(w) != nullptr;
        w->close();
      });
    ScopedMessageResponder boxes;
    // Returns true only when the entry was found and shown; both other rows end with a message
    // box.
    QCOMPARE(ViewOfficerLogExecute(context()), entryStored);
    QCOMPARE(viewerShown, entryStored);
    QStringList told;
    if (!linked) told << QStringLiteral("There are no records available to view.");
    else if (!entryStored) told << QStringLiteral("This officer log entry no longer exists: another user has deleted it.");
    QCOMPARE(boxes.texts(), told);
    // One view audit row, matched by note, log number and the view event, and only when the entry
    // was shown.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'View Related Officer Log Record' AND KEY3 = :n "
                                   "AND EVENT = :e"),
                    {{"n", logNo}, {"e", int(etView)}})
                 .toInt(),
             entryStored ? 1 : 0);
    // The officer-log query is closed again in every row.
    QVERIFY(!dm().qryOfficerLog.active());
  }

  // ---- Special requirements ---------------------------------------------------------

  void requirementDuplicates_data() {
    QTest::addColumn<QString>("stored");
    // Offsets are in days from today; 99 stands for no date (NULL), for the stored row and for the
    // new one alike.
    QTest::addColumn<int>("storedStart");  // days from today; 99: none
    QTest::addColumn<int>("storedEnd");
    QTest::addColumn<int>("newStart");
    QTest::addColumn<int>("newEnd");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same, active today") << kDiabetic << -3 << 99 << 0 << 99 << true;
    // The new requirement would start after the stored one ends, yet it is refused: the stored one
    // is active today.
    QTest::newRow("same, active today, new one next month") << kDiabetic << -3 << 5 << 30 << 40 << true;
    // The stored one ended yesterday and the one in the next row starts tomorrow; neither is
    // active today, so both saves go through.
    QTest::newRow("same, ended yesterday") << kDiabetic << -10 << -1 << 0 << 99 << false;
    QTest::newRow("same, starts tomorrow") << kDiabetic << 1 << 99 << 0 << 99 << false;
    QTest::newRow("other requirement active") << kWheelchair << -3 << 99 << 0 << 99 << false;
  }
  void requirementDuplicates() {
    QFETCH(QString, stored);
    QFETCH(int, storedStart);
    QFETCH(int, storedEnd);
    QFETCH(int, newStart);
    QFETCH(int, newEnd);
    QFETCH(bool, refused);
    // Turns an offset into midnight of that day, or a null QVariant for 99. For example, -3 gives
    // midnight three days ago.
    const auto day = [](int d) { return d == 99 ? QVariant() : QVariant(QDateTime(today().addDays(d), QTime(0, 0))); };
    storeRequirement(stored, day(storedStart), day(storedEnd));
    // Reloads the requirement list after the direct insert, so the duplicate check can see the
    // stored row.
    RefreshSpecialRequirements(context(), 0);
    QVERIFY(AddSpecialRequirementEnabled(context()));
    bool stayedOpen = false;
    ScopedMessageResponder boxes;
    // newEnd 99 becomes an invalid QDate, so the end picker is left as it opened.
    answerRequirement(kDiabetic, today().addDays(newStart), newEnd == 99 ? QDate() : today().addDays(newEnd), &stayedOpen,
                      QStringLiteral("special-requirement"));
    QCOMPARE(AddSpecialRequirementExecute(context()), !refused);
    QCOMPARE(stayedOpen, refused);
    QCOMPARE(boxes.texts(), refused ? QStringList{kDuplicate} : QStringList());
    // Rows of kDiabetic: 1 when the stored row is kDiabetic, plus 1 when the new one was saved.
    // "same, ended yesterday" gives 2; "other requirement active" gives 1; a refusal leaves 1.
    QCOMPARE(requirementsOf(kDiabetic), (stored == kDiabetic ? 1 : 0) + (refused ? 0 : 1));
    // Requirement audit rows are filed under the table name KRSpecReq.
    QCOMPARE(audits(QStringLiteral("KRSpecReq")), refused ? 0 : 1);
    // The new row is the only one with the comment 'given' typed by answerRequirement; its
    // AddedByPerno is the employee number of the logged-in user.
    if (!refused)
      QCOMPARE(scalar(QStringLiteral("SELECT AddedByPerno FROM KRSpecialRequirements WHERE Comments = 'given'")).toString(),
               dtmAccess->GetLoginPERNO(dm().xsKRUserName));
  }

  void requirementMissingFields_data() {
    QTest::addColumn<QString>("requirement");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("message");
    // Today is given as the start date, so the only field left empty is the requirement.
    QTest::newRow("no requirement") << QString() << today() << "A requirement must be selected to save the record.";
    // The start picker is left as it opened, so this message shows that the window opens with no
    // start date.
    QTest::newRow("no start date") << kDiabetic << QDate() << "A start date must be selected to save the record.";
  }
  void requirementMissingFields() {
    QFETCH(QString, requirement);
    QFETCH(QDate, start);
    QFETCH(QString, message);
    RefreshSpecialRequirements(context(), 0);
    bool stayedOpen = false;
    ScopedMessageResponder boxes;
    answerRequirement(requirement, start, QDate(), &stayedOpen);
    QVERIFY(!AddSpecialRequirementExecute(context()));
    QVERIFY(stayedOpen);
    QCOMPARE(boxes.texts(), QStringList{message});
    // Neither refusal writes a row.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRSpecialRequirements WHERE FK_KRUniqueKey = :b"), {{"b", b.key}}).toInt(), 0);
  }

  // Editing from the Inactive list changes the comment alone and skips the
  // checks; it is allowed in view mode (not on a released booking).
  void editInactiveInViewMode() {
    // The stored requirement ran from ten days ago to yesterday, so it is inactive today.
    storeRequirement(kDiabetic, QDateTime(today().addDays(-10), QTime(0, 0)), QDateTime(today().addDays(-1), QTime(0, 0)));
    // Turns view mode on before the list is loaded and before Enabled is asked.
    dm().xbViewMode = true;
    RefreshSpecialRequirements(context(), 1);
    QCOMPARE(dm().qrySpecialRequirements.recordCount(), 1);
    QVERIFY(EditSpecialRequirementEnabled(context()));
    // In view mode Edit is enabled and Add is not.
    QVERIFY(!AddSpecialRequirementEnabled(context()));
    ScopedMessageResponder boxes;
    hv::test::whenModal([](QWidget *w) {
      auto *form = qobject_cast<TfrmSpecialRequirement *>(w);
      QVERIFY(form);
      // The requirement and both dates are locked, so only the comment can change.
      QVERIFY(!form->cbRequirement->isEnabled());
      QVERIFY(!form->dtpStartDate->isEnabled() && !form->dtpEndDate->isEnabled());
      form->mmComments->setPlainText(QStringLiteral("edited"));
      form->btnSave->click();
    });
    // The window shows no message, and the change is saved with one audit row.
    QVERIFY(EditSpecialRequirementExecute(context(), false));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(scalar(QStringLiteral("SELECT Comments FROM KRSpecialRequirements WHERE UniqueKey = :k"), {{"k", kStored}}).toString(),
             QStringLiteral("edited"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Update Special Req Record' AND KEY3 = :k"),
                    {{"k", kStored}})
                 .toInt(),
             1);
    // Once the booking is marked released, Edit is disabled even in view mode.
    dm().xbIsRelease = true;
    QVERIFY(!EditSpecialRequirementEnabled(context()));
  }

  // Builds the window directly on a newly appended record, without Execute, to test DatePickerExit
  // on its own.
  void endDatePulledUpToStart() {
    RefreshSpecialRequirements(context(), 0);
    hv::db::DataSet &r = dm().qrySpecialRequirements;
    r.append();
    TfrmSpecialRequirement form(r, b.key, true, true);
    form.dtpStartDate->setDate(today().addDays(5));
    form.dtpEndDate->setDate(today().addDays(2));
    // End date 2 days ahead and start 5 days ahead: the end is raised to the start, so EndDate
    // reads today + 5.
    form.DatePickerExit();
    QCOMPARE(r.fieldByName(QStringLiteral("EndDate")).asDateTime().date(), today().addDays(5));
    form.dtpEndDate->setDate(today().addDays(9));
    // An end date after the start is left as it is: today + 9.
    form.DatePickerExit();
    QCOMPARE(r.fieldByName(QStringLiteral("EndDate")).asDateTime().date(), today().addDays(9));
    // Discards the appended record, so nothing is stored.
    r.cancel();
  }

  // The end date's check runs however the officer goes on from the typed
  // date: leaving the picker, Enter, or the Save button's Alt key without
  // leaving it. The date stored is the start date, never one before it.
  void typedEndDateBeforeStartPulledUpWhateverSaves_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Tab, then Save") << "tab";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Save's Alt key") << "alt";
  }
  // Types an end date 2 days ahead into a requirement that starts 5 days ahead, then saves in the
  // row's way; the stored end must be the start date.
  void typedEndDateBeforeStartPulledUpWhateverSaves() {
    QFETCH(QString, way);
    RefreshSpecialRequirements(context(), 0);
    const QDate start = today().addDays(5);
    ScopedMessageResponder boxes;
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmSpecialRequirement *>(w);
      QVERIFY(form);
      form->cbRequirement->pick(rowOf(form->cbRequirement, kDiabetic));
      form->dtpStartDate->setDate(start);
      // The window must be active before keys are sent to it, or the typed keys and the Alt
      // shortcut may not reach it.
      form->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(form));
      QLineEdit *end = form->dtpEndDate->lineEdit();
      end->setFocus();
      end->selectAll();
      // The end date is typed in the MM/dd/yyyy form.
      QTest::keyClicks(end, today().addDays(2).toString(QStringLiteral("MM/dd/yyyy")));
      if (way == QLatin1String("tab")) {
        QTest::keyClick(end, Qt::Key_Tab);
        // Tab leaves the picker first, then Save is clicked with the mouse.
        QTest::mouseClick(form->btnSave, Qt::LeftButton);
      } else if (way == QLatin1String("enter")) {
        // Enter saves with the focus still in the end date.
        QTest::keyClick(end, Qt::Key_Return);
      } else {
        QTest::keyClick(end, Qt::Key_S, Qt::AltModifier);
        // The key is matched again once the typed date was taken.
        QTRY_VERIFY(!form->isVisible());
      }
      // Lets any pending close finish. A window still up is cancelled so Execute can return, and
      // then the check after it fails.
      QApplication::processEvents();
      if (form->isVisible()) form->btnCancel->click();
    });
    QVERIFY(AddSpecialRequirementExecute(context()));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(scalar(QStringLiteral("SELECT EndDate FROM KRSpecialRequirements WHERE FK_KRUniqueKey = :b"), {{"b", b.key}})
                 .toDateTime()
                 .date(),
             start);
  }

  // A requirement stored without its type (its save asks for one) offers
  // the list on Edit: given a type, it is stored with it.
  void untypedRequirementGivenItsTypeOnEdit() {
    // Stored with an empty requirement key and no end date.
    storeRequirement(QString(), QDateTime(today().addDays(-3), QTime(0, 0)), QVariant());
    RefreshSpecialRequirements(context(), 0);
    QVERIFY(dm().qrySpecialRequirements.locate(QStringLiteral("UniqueKey"), kStored));
    bool enabled = false;
    ScopedMessageResponder boxes;
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmSpecialRequirement *>(w);
      QVERIFY(form);
      // Recorded before the pick, so the test fails if the combo is locked for this row.
      enabled = form->cbRequirement->isEnabled();
      if (enabled) form->cbRequirement->pick(rowOf(form->cbRequirement, kDiabetic));
      QTest::mouseClick(form->btnSave, Qt::LeftButton);
      if (form->isVisible()) form->btnCancel->click();
    });
    // No message is shown, and the row is stored with the type picked in the window.
    QVERIFY(EditSpecialRequirementExecute(context(), true));
    QVERIFY(enabled);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(scalar(QStringLiteral("SELECT FK_SRUniqueKey FROM KRSpecialRequirements WHERE UniqueKey = :k"), {{"k", kStored}})
                 .toString(),
             kDiabetic);
  }

  // A save of an edited requirement that meets the row as another program
  // left it while the window was up. "changed elsewhere" (the comment the
  // officer changed, and the start date): refused once, the window stays
  // under the row's lock with the officer's comment and end date; Save
  // then stores them over the row as stored, the other's start date kept.
  // "other column changed" (the start date only): saved at once, the
  // other's start date kept. "held elsewhere": Edit is refused once, no
  // window.
  void requirementSaveMeetsTheRowAsStored_data() {
    QTest::addColumn<QString>("cause");
    QTest::newRow("changed elsewhere") << "changed";
    QTest::newRow("other column changed") << "other column";
    QTest::newRow("held elsewhere") << "held";
  }
  void requirementSaveMeetsTheRowAsStored() {
    QFETCH(QString, cause);
    storeRequirement(kDiabetic, QDateTime(today().addDays(-3), QTime(0, 0)), QVariant());
    RefreshSpecialRequirements(context(), 0);
    QVERIFY(dm().qrySpecialRequirements.locate(QStringLiteral("UniqueKey"), kStored));
    // Reads one column of the stored requirement straight from the table.
    const auto stored = [&](const char *column) {
      return scalar(QStringLiteral("SELECT %1 FROM KRSpecialRequirements WHERE UniqueKey = :k").arg(QLatin1String(column)),
                    {{"k", kStored}});
    };
    // A row lock shows as an object in the temporary schema whose name starts with ##LOCK- and
    // ends with "." and the row key; the count tells whether the row is held.
    const auto locks = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE :n"),
                    {{"n", QStringLiteral("##LOCK-%.") + kStored}})
          .toInt();
    };
    // Update audit rows of the stored requirement; 0 until a save actually writes it.
    const auto updates = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Update Special Req Record' AND KEY3 = :k"),
                    {{"k", kStored}})
          .toInt();
    };
    const QDate end = today().addDays(5);
    const QDate otherStart = today().addDays(-2);
    // Only the held row plants another workstation's lock before Edit is tried.
    if (cause == QLatin1String("held")) hv::test::plantForeignRecordLock(s->jail(), QStringLiteral("KRSpecialRequirements"), kStored);
    bool opened = false, stayedOpen = false, saveOffered = false, lockKept = false, endKept = false;
    QString commentShown;
    QStringList toldFirst;
    ScopedMessageResponder boxes;
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmSpecialRequirement *>(w);
      QVERIFY(form);
      opened = true;
      form->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(form));
      form->mmComments->setFocus();
      form->mmComments->selectAll();
      // selectAll first, so the typed text replaces the stored comment and the comment becomes
      // "mine".
      QTest::keyClicks(form->mmComments, QStringLiteral("mine"));
      form->dtpEndDate->setDate(end);
      // Always moves StartDate to two days ago; :c is 1 only in the changed row, so only there the
      // Comments column becomes 'theirs' as well.
      own(QStringLiteral("UPDATE KRSpecialRequirements SET StartDate = :d, Comments = CASE WHEN :c = 1 THEN 'theirs' "
                         "ELSE Comments END WHERE UniqueKey = :k"),
          {{"d", QDateTime(otherStart, QTime(0, 0))}, {"c", cause == QLatin1String("changed") ? 1 : 0}, {"k", kStored}});
      // First save. In the changed row it is refused with the row-changed message; in the
      // other-column row it closes the window.
      QTest::mouseClick(form->btnSave, Qt::LeftButton);
      toldFirst = boxes.texts();
      stayedOpen = form->isVisible();
      // The other-column row ends here, with the window already closed by the save.
      if (!stayedOpen) return;
      saveOffered = form->btnSave->isEnabled();
      commentShown = form->mmComments->toPlainText();
      endKept = dm().qrySpecialRequirements.fieldByName(QStringLiteral("EndDate")).asDateTime().date() == end;
      lockKept = locks() == 1;
      // After the refusal nothing has been written yet: EndDate is still null and there is no
      // update audit row.
      QVERIFY(stored("EndDate").isNull());
      QCOMPARE(updates(), 0);
      // Seen as stored, the same Save stores it.
      QTest::mouseClick(form->btnSave, Qt::LeftButton);
      if (form->isVisible()) form->btnCancel->click();
    });
    // The handler above has run by the time this returns. In the held row the window never opens
    // and Execute returns false.
    const bool saved = EditSpecialRequirementExecute(context(), true);
    if (cause == QLatin1String("held")) {
      QVERIFY(!saved);
      QVERIFY(!opened);
      QCOMPARE(boxes.texts().size(), 1);
      // One message about the lock; the row keeps its stored comment and the lock stays the other
      // workstation's.
      QVERIFY2(boxes.texts().first().contains(QStringLiteral("lock")), qPrintable(boxes.texts().first()));
      QCOMPARE(stored("Comments").toString(), QStringLiteral("stored"));
      QCOMPARE(updates(), 0);
      QCOMPARE(locks(), 1);  // still the other workstation's
      // The planted lock is dropped so that it cannot block a later test.
      hv::test::dropForeignRecordLock(s->jail(), QStringLiteral("KRSpecialRequirements"), kStored);
      return;
    }
    const bool changed = cause == QLatin1String("changed");
    QVERIFY(opened);
    // The changed row shows the row-changed message once; the other-column row shows none.
    QCOMPARE(toldFirst, changed ? QStringList{hv::db::rowChangedMessage()} : QStringList());
    QCOMPARE(stayedOpen, changed);
    if (changed) {
      QVERIFY(saveOffered);
      QCOMPARE(commentShown, QStringLiteral("mine"));
      QVERIFY(endKept);
      QVERIFY(lockKept);
    }
    // Told once in all; stored once, with one audit row.
    QVERIFY(saved);
    QCOMPARE(boxes.texts(), toldFirst);
    QCOMPARE(stored("Comments").toString(), QStringLiteral("mine"));
    QCOMPARE(stored("EndDate").toDateTime().date(), end);
    // The start date the other write set survives in both rows, next to the officer's comment and
    // end date.
    QCOMPARE(stored("StartDate").toDateTime().date(), otherStart);
    QCOMPARE(updates(), 1);
    // The save releases the row's lock.
    QCOMPARE(locks(), 0);
  }

  void deleteRequirement_data() {
    QTest::addColumn<int>("answer");
    // The answer is handed to ScopedMessageResponder, which gives it to the confirmation box.
    QTest::newRow("Yes") << int(mrYes);
    QTest::newRow("No") << int(mrNo);
  }
  void deleteRequirement() {
    QFETCH(int, answer);
    // A requirement starting today with no end, so Delete is enabled on it.
    storeRequirement(kDiabetic, QDateTime(today(), QTime(0, 0)), QVariant());
    RefreshSpecialRequirements(context(), 0);
    QVERIFY(DeleteSpecialRequirementEnabled(context()));
    ScopedMessageResponder boxes({answer});
    // Execute returns true only when the answer is Yes, and the confirmation box is the only
    // message either way.
    QCOMPARE(DeleteSpecialRequirementExecute(context()), answer == mrYes);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Are you sure you want to delete the selected record?")});
    QCOMPARE(requirementsOf(kDiabetic), answer == mrYes ? 0 : 1);
    // A Yes removes the row and writes one delete audit row; a No leaves both the row and the
    // audit log unchanged.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Delete Special Req Record' AND KEY3 = :k"),
                    {{"k", kStored}})
                 .toInt(),
             answer == mrYes ? 1 : 0);
  }
};

RECORD_ACTIONS_TEST_MAIN(TestWatches)
#include "test_watches.moc"
