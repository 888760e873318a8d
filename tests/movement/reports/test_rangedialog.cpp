// The range dialog of the movement reports through its widgets: its two
// modes, the checks of OK (a half-filled range is refused like an empty
// one), the texts it hands on, the destination look-up and entry.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "movement/reports/fmMoveDestDateRange.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "reports_fixture.h"
#include "support/uitest.h"

namespace {

// What one OK press did: the messages shown, whether the dialog stayed
// open, its close action; then the dialog's result.
struct OkOutcome {
  // All texts the responder has recorded by the moment after the OK press; the responder lives for
  // the whole test, so this is every message that test raised.
  QStringList messages;
  // Read right after the press: an accepted OK has hidden the dialog and a refused one has not.
  bool stayedOpen = false;
  // A copy of xaAction taken at the same moment; the tests expect "none" after a refused OK.
  QString action;
  // Stays -1 until exec returns, then holds exec's code (mrOk or mrCancel in these tests).
  int result = -1;
};

// Runs the dialog: `fill` enters the values once it is up, then OK is
// pressed; a refused OK leaves it open, and Cancel then closes it.
OkOutcome pressOk(TfrmMoveDestDateRange &d, const hv::ui::ScopedMessageResponder &answers,
                  const std::function<void()> &fill, bool withKey = false) {
  OkOutcome outcome;
  // The callback is registered before exec below, which blocks until the dialog closes, so all
  // filling and pressing must happen from inside it once the dialog is up.
  hv::test::whenModal([&](QWidget *) {
    fill();
    // With withKey, OK is pressed by the Space key on the focused button rather than by click(),
    // so the keyboard path to the same check is also run.
    if (withKey) QTest::keyClick(d.btnOk, Qt::Key_Space);
    else d.btnOk->click();
    outcome.messages = answers.texts();
    outcome.stayedOpen = d.isVisible();
    outcome.action = d.xaAction;
    // A refused OK leaves the dialog open, and without this Cancel exec would not return; it also
    // makes the result mrCancel, which the refusal checks expect.
    if (outcome.stayedOpen) d.btnCancel->click();
  });
  outcome.result = d.exec();
  return outcome;
}

}  // namespace

// Each private slot is one test run by QTest in order, and each *_data slot supplies the rows for
// the slot of the same name.
class TestRangeDialog : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::ReportSuite> suite;

 private slots:
  // Builds one demo suite for all tests, with 40 movements and one facility; it lives until
  // cleanupTestCase and supplies the movement table and lookup entries used below.
  void initTestCase() {
    hv::schema::DemoSize size = hv::test::TempSuite::defaultDemoSize();
    size.movements = 40;
    size.facilities = 1;
    suite = std::make_unique<hv::test::ReportSuite>(hv::test::TempSuite::Demo, size);
  }
  void cleanupTestCase() { suite.reset(); }

  // A new dialog starts in destination mode; SetDateOnlyMode switches it to the dates-only form,
  // and both are checked and saved as screenshots.
  void modes() {
    TfrmMoveDestDateRange destination;
    destination.show();
    QCOMPARE(destination.windowTitle(), QStringLiteral("Select Date/Time Range and Destination "));
    QCOMPARE(destination.size(), QSize(433, 258));
    QVERIFY(!destination.DateOnlyMode());
    QVERIFY(destination.edtDestination->isVisible());
    QCOMPARE(destination.chkbxPrintAllMovementsDestinationsThatInclude_X_Word->text(),
             QStringLiteral("Use \"LIKE\" search to generate report based on the destination."));
    QVERIFY(destination.btnOk->isDefault());
    QCOMPARE(destination.btnOk->text(), QStringLiteral("&Ok"));
    QCOMPARE(destination.btnCancel->text(), QStringLiteral("&Cancel"));
    QCOMPARE(destination.cursor().shape(), Qt::PointingHandCursor);
    // The time picker uses the "t" format and shows no calendar button, while the date edit keeps
    // its calendar button.
    QCOMPARE(destination.dtFromTime->displayFormat(), QStringLiteral("t"));
    QVERIFY(!destination.dtFromTime->calendarButton()->isVisible());
    QVERIFY(destination.edtFromDate->calendarButton()->isVisible());
    hv::test::saveScreenshot(&destination, QStringLiteral("reports/move-dest-date-range"));

    TfrmMoveDestDateRange dates;
    // SetDateOnlyMode takes a height and the dialog ends up 34 less than it, so 186 gives a height
    // of 152.
    dates.SetDateOnlyMode(186);
    dates.show();
    QCOMPARE(dates.windowTitle(), QStringLiteral("Select a Scheduled Move Date/Time Range"));
    QVERIFY(dates.DateOnlyMode());
    QCOMPARE(dates.height(), 186 - 34);
    // The casts give the braced list a single element type, so the loop can iterate it as QWidget
    // pointers.
    for (QWidget *w : {static_cast<QWidget *>(dates.edtDestination), static_cast<QWidget *>(dates.btnLookup),
                       static_cast<QWidget *>(dates.chkbxPrintAllMovementsDestinationsThatInclude_X_Word)})
      QVERIFY(!w->isVisible());
    QVERIFY(dates.btnOk->isVisible());
    // After shrinking, the bottom panel with the buttons must still lie fully inside the dialog.
    QVERIFY(dates.pnlBottom->geometry().bottom() < dates.height());
    hv::test::saveScreenshot(&dates, QStringLiteral("reports/move-date-range"));
  }

  // Each row says which of the four pickers get a value and what destination is typed; the message
  // column is the single warning expected, with an empty message meaning the OK is accepted.
  void okChecks_data() {
    QTest::addColumn<bool>("dateOnly");
    QTest::addColumn<bool>("fromDate");
    QTest::addColumn<bool>("toDate");
    QTest::addColumn<bool>("fromTime");
    QTest::addColumn<bool>("toTime");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("message");  // empty: accepted
    const QString dates = QStringLiteral("A range of dates must be entered.");
    const QString times = QStringLiteral("Range of times must be entered.");
    const QString dest = QStringLiteral("A destination must be entered.");
    // Rows are ordered to pin down the order of checks: dates are judged first, then times, then
    // the destination, so the first failing group decides the only message shown.
    QTest::newRow("dates: nothing") << true << false << false << false << false << "" << dates;
    // A date range with only one end gets the same message as no dates at all.
    QTest::newRow("dates: from date only") << true << true << false << true << true << "" << dates;
    QTest::newRow("dates: to date only") << true << false << true << true << true << "" << dates;
    QTest::newRow("dates: no times") << true << true << true << false << false << "" << times;
    QTest::newRow("dates: from time only") << true << true << true << true << false << "" << times;
    QTest::newRow("dates: to time only") << true << true << true << false << true << "" << times;
    // In dates-only mode an empty destination does not block OK.
    QTest::newRow("dates: complete") << true << true << true << true << true << "" << "";
    QTest::newRow("destination: nothing") << false << false << false << false << false << "" << dates;
    QTest::newRow("destination: no dates") << false << false << false << true << true << "COURT" << dates;
    QTest::newRow("destination: half the dates") << false << true << false << true << true << "COURT" << dates;
    QTest::newRow("destination: half the times") << false << true << true << false << true << "COURT" << times;
    // Two spaces count as no destination, so a blank-only text is refused like an empty one.
    QTest::newRow("destination: none") << false << true << true << true << true << "  " << dest;
    QTest::newRow("destination: complete") << false << true << true << true << true << "COURT" << "";
  }
  void okChecks() {
    QFETCH(bool, dateOnly);
    QFETCH(bool, fromDate);
    QFETCH(bool, toDate);
    QFETCH(bool, fromTime);
    QFETCH(bool, toTime);
    QFETCH(QString, destination);
    QFETCH(QString, message);
    // Records the text and kind of each message shown while it lives, read back through texts()
    // and requests().
    hv::ui::ScopedMessageResponder answers;
    TMoveReportRange fields;
    TfrmMoveDestDateRange d;
    // An accepted OK writes the range as text into these fields; a refused one must leave them
    // untouched.
    d.ReportFields = &fields;
    if (dateOnly) d.SetDateOnlyMode(186);
    const OkOutcome outcome = pressOk(d, answers, [&] {
      QVERIFY(d.isVisible());
      // Pickers without their flag are left empty, which is what the refusal rows rely on.
      if (fromDate) d.edtFromDate->setDate(QDate(2024, 3, 12));
      if (toDate) d.edtToDate->setDate(QDate(2024, 3, 14));
      if (fromTime) d.dtFromTime->setTime(QTime(8, 0));
      if (toTime) d.dtToTime->setTime(QTime(17, 30));
      d.edtDestination->setText(destination);
    });
    if (message.isEmpty()) {
      QVERIFY(outcome.messages.isEmpty());
      QVERIFY(!outcome.stayedOpen);
      QCOMPARE(outcome.result, int(hv::ui::mrOk));
      // Values are handed on as text without leading zeros and on a 12-hour clock: 12 March 2024
      // becomes "3/12/2024", 08:00 "8:00 AM" and 17:30 "5:30 PM".
      QCOMPARE(fields.xsDateStart, QStringLiteral("3/12/2024"));
      QCOMPARE(fields.xsDateEnd, QStringLiteral("3/14/2024"));
      QCOMPARE(fields.xsTimeStart, QStringLiteral("8:00 AM"));
      QCOMPARE(fields.xsTimeEnd, QStringLiteral("5:30 PM"));
      // The destination is passed on as typed; in the dates-only complete row it is empty.
      QCOMPARE(fields.xsDestToPrint, destination);
    } else {
      // Exactly one warning per refused press, with the expected text.
      QCOMPARE(outcome.messages, QStringList{message});
      QCOMPARE(answers.requests().front().kind, hv::ui::MsgKind::Warning);
      QVERIFY(outcome.stayedOpen);
      QCOMPARE(outcome.action, QStringLiteral("none"));
      QCOMPARE(outcome.result, int(hv::ui::mrCancel));
      // A refused OK writes nothing into the report fields.
      QVERIFY(fields.xsDateStart.isEmpty() && fields.xsDestToPrint.isEmpty());
    }
  }

  // A range must not end before it starts: such a range is refused as
  // bad input, not run as a report that finds nothing.
  void rangeOrder_data() {
    QTest::addColumn<bool>("dateOnly");
    QTest::addColumn<QDate>("fromDate");
    QTest::addColumn<QTime>("fromTime");
    QTest::addColumn<QDate>("toDate");
    QTest::addColumn<QTime>("toTime");
    QTest::addColumn<bool>("refused");
    const QDate d12(2024, 3, 12), d14(2024, 3, 14);
    QTest::newRow("end date before start") << true << d14 << QTime(8, 0) << d12 << QTime(17, 0) << true;
    QTest::newRow("same day, end time before start") << true << d12 << QTime(17, 0) << d12 << QTime(8, 0) << true;
    // Even one minute of reversal is refused, so times are compared to the minute.
    QTest::newRow("one minute back") << true << d12 << QTime(8, 1) << d12 << QTime(8, 0) << true;
    // Destination mode applies the same order check, with a valid destination filled in.
    QTest::newRow("with a destination") << false << d14 << QTime(8, 0) << d12 << QTime(8, 0) << true;
    // An end equal to its start is not before it, so this zero-length range is accepted.
    QTest::newRow("one minute") << true << d12 << QTime(8, 0) << d12 << QTime(8, 0) << false;
    // Date and time are compared together: an earlier end time on a later day is a valid range.
    QTest::newRow("later day, earlier time") << true << d12 << QTime(17, 0) << d14 << QTime(8, 0) << false;
  }
  void rangeOrder() {
    QFETCH(bool, dateOnly);
    QFETCH(QDate, fromDate);
    QFETCH(QTime, fromTime);
    QFETCH(QDate, toDate);
    QFETCH(QTime, toTime);
    QFETCH(bool, refused);
    hv::ui::ScopedMessageResponder answers;
    TMoveReportRange fields;
    TfrmMoveDestDateRange d;
    d.ReportFields = &fields;
    if (dateOnly) d.SetDateOnlyMode(186);
    const OkOutcome outcome = pressOk(
        d, answers,
        [&] {
          d.edtFromDate->setDate(fromDate);
          d.dtFromTime->setTime(fromTime);
          d.edtToDate->setDate(toDate);
          d.dtToTime->setTime(toTime);
          d.edtDestination->setText(QStringLiteral("COURT"));
        },
        true);
    if (refused) {
      // The expected text comes from the dialog's own accessor, and the next line checks its
      // wording.
      QCOMPARE(outcome.messages, QStringList{TfrmMoveDestDateRange::RangeEndsBeforeItStartsText()});
      QVERIFY(outcome.messages.front().contains(QLatin1String("ends before it starts")));
      QCOMPARE(answers.requests().front().kind, hv::ui::MsgKind::Warning);
      QVERIFY(outcome.stayedOpen);
      QCOMPARE(outcome.action, QStringLiteral("none"));
      QCOMPARE(outcome.result, int(hv::ui::mrCancel));
      QVERIFY(fields.xsDateStart.isEmpty());
    } else {
      QVERIFY(outcome.messages.isEmpty());
      QCOMPARE(outcome.result, int(hv::ui::mrOk));
    }
  }

  // Showing the dialog empties the report fields and opens the movements.
  void showingClearsTheFields() {
    // The fields are pre-filled so that their clearing on show can be seen.
    TMoveReportRange fields{QStringLiteral("1/1/2024"), QStringLiteral("1/2/2024"), QStringLiteral("8:00 AM"),
                            QStringLiteral("9:00 AM"), QStringLiteral("%X%")};
    // Closing the table first means that seeing it active after show proves that show opened it.
    suite->jailCfg->tblCFGMOVE.close();
    TfrmMoveDestDateRange d;
    d.ReportFields = &fields;
    // A new dialog takes the suite's movement table by default.
    QCOMPARE(d.tblCFGMOVE, &suite->jailCfg->tblCFGMOVE);
    d.show();
    QCOMPARE(fields.xsDateStart, QString());
    QCOMPARE(fields.xsDestToPrint, QString());
    QVERIFY(suite->jailCfg->tblCFGMOVE.active());
    QVERIFY(d.btnLookup->isEnabled());
    TfrmMoveDestDateRange without;
    // With no table the lookup cannot work, and show then disables its button.
    without.tblCFGMOVE = nullptr;
    without.show();
    QVERIFY(!without.btnLookup->isEnabled());
  }

  void destinationLookup() {
    hv::ui::ScopedMessageResponder answers;
    TfrmMoveDestDateRange d;
    d.show();
    QString title;
    // Handles the lookup dialog that btnLookup opens; typing HOSP and pressing OK picks the
    // HOSPITAL entry from the demo data, which is then written into the destination.
    hv::test::whenModal(
        [&](QWidget *w) {
          auto *lookup = qobject_cast<hv::ui::LookupDialog *>(w);
          QVERIFY(lookup);
          title = lookup->windowTitle();
          QTest::keyClicks(lookup->searchEdit(), QStringLiteral("HOSP"));
          lookup->okButton()->click();
        },
        &d);
    d.btnLookup->click();
    QCOMPARE(title, QStringLiteral("Lookup"));
    QCOMPARE(d.edtDestination->text(), QStringLiteral("HOSPITAL"));

    // Cancelling the lookup empties the destination instead of keeping the earlier HOSPITAL.
    hv::test::whenModal([](QWidget *w) { qobject_cast<hv::ui::LookupDialog *>(w)->cancelButton()->click(); }, &d);
    d.btnLookup->click();
    QCOMPARE(d.edtDestination->text(), QString());
  }

  void destinationIsUpperCase() {
    TfrmMoveDestDateRange d;
    d.show();
    d.edtDestination->setFocus();
    // Typed lower case letters end up in upper case in the destination field.
    QTest::keyClicks(d.edtDestination, QStringLiteral("circuit court"));
    QCOMPARE(d.edtDestination->text(), QStringLiteral("CIRCUIT COURT"));
  }

  void backspaceClearsATime() {
    TfrmMoveDestDateRange d;
    d.show();
    d.dtFromTime->setTime(QTime(8, 0));
    d.dtFromTime->lineEdit()->setFocus();
    // A single Backspace in the time's line edit empties the whole time, not just one character.
    QTest::keyClick(d.dtFromTime->lineEdit(), Qt::Key_Backspace);
    QVERIFY(d.dtFromTime->isEmpty());
  }
};

// QTEST_MAIN builds the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRangeDialog)
#include "test_rangedialog.moc"
