// The related officer-log report and the officer-log viewer on the test
// facility of logs_fixture.h, with bookings prepared as the record view
// prepares them: the selection window's choices (dates, log codes, order),
// its refusals, the log-code grid's marks, counter and sort, a released
// booking, the viewer and its one-entry print with the audit rows.
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

#include "booking_data/dmKarrow.h"
#include "logs_fixture.h"
#include "platform/report/devices.h"
#include "platform/report/preview.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/shortcutcheck.h"
#include "printoutcome.h"
#include "reports/logs/fmOfficerLogView.h"
#include "reports/logs/fmRelatedOfficerLogRpt.h"
#include "platform/db/sqlcapturetap.h"
#include "support/boundvalues.h"
#include "support/uitest.h"

using hv::report::Document;
using hv::report::PreviewWindow;
using namespace logs_test;

namespace {

// Collects what one run of a window leaves behind: the message-box texts, the ambiguous shortcuts,
// whether OK failed to close it, every previewed document and every SQL statement sent during the
// run.
struct Run {
  QStringList messages;
  QStringList shortcuts;
  // Set when the window is still visible after OK, which is how a refusal shows; Cancel is then
  // clicked so that the modal call returns.
  bool stayedOpen = false;
  std::vector<Document> printed;
  QStringList sent;  // the statements sent meanwhile
};

// The jail log numbers a document prints, in order (not the heading's).
QStringList logNumbers(const Document &doc) {
  QStringList out;
  // The lookbehind skips the viewer's heading "For Jail Log No: X", so "For Jail Log No: A … Jail
  // Log No: A" yields one match, not two; being static, the pattern is built once for all calls.
  static const QRegularExpression number(QStringLiteral("(?<!For )Jail Log No: (\\S+)"));
  // globalMatch walks the matches in document order; group 1 is the run of non-space characters
  // after the label.
  for (auto it = number.globalMatch(doc.text()); it.hasNext();) out << it.next().captured(1);
  return out;
}

// Scans qryLogCodes in its current record order for the LogCode value and returns that record's
// index, or -1 when no record holds the code.
int rowOfCode(TfrmRelatedOfficerLogRpt &f, const QString &code) {
  const int field = f.qryLogCodes.fieldByName(QStringLiteral("LogCode")).index();
  for (int r = 0; r < f.qryLogCodes.recordCount(); ++r)
    if (f.qryLogCodes.valueAt(r, field).toString() == code) return r;
  return -1;
}

// Scrolls the row into view first, so that visualRect gives a point on screen; the click goes to
// column 1, away from the "Selected" title column 0, and each click toggles that row's mark.
void clickRow(TfrmRelatedOfficerLogRpt &f, int row) {
  hv::ui::DataGrid *g = f.dgrLogCodes;
  g->scrollTo(g->model()->index(row, 1));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 1)).center());
}

}  // namespace

// init builds a fresh LogSuite for every test, so audit rows and rows inserted by one test never
// reach another.
class TestOfficerLogReport : public QObject {
  Q_OBJECT
  std::unique_ptr<LogSuite> s;

  // The Karrow data module of the suite, which both the selection window and the viewer read.
  TdtmKarrow &dm() { return s->karrow().karrow(); }

  // The booking in view, as the record view prepares it.
  void view(int n, bool released, const QString &login = QStringLiteral("DEMO_FA")) {
    // The login is set before the access levels are filled for it, since both describe the same
    // user.
    dm().xsKRUserName = login;
    dm().FillBookingSideAccessLevels(login);
    // A released booking is read through the history query and a current one through tblKarrow;
    // both take the same BOOKNO and UNIQUEKEY parameters.
    TNvMSQuery &table = released ? dm().qryKRHisto : dm().tblKarrow;
    // Closed before the parameters change, so that open() reruns the query with the new ones.
    table.close();
    table.paramByName(QStringLiteral("BOOKNO")).value = book(n);
    // The key is padded to eight digits, for example n = 3 gives "TestLogBooking00000003".
    table.paramByName(QStringLiteral("UNIQUEKEY")).value = QStringLiteral("TestLogBooking%1").arg(n, 8, 10, QLatin1Char('0'));
    table.open();
    // A failure here returns from view() only; the test is still marked failed.
    QVERIFY(!table.isEmpty());
    // These globals tell the viewer which booking, table and matching data source are in use; a
    // released booking pairs the history query with dtsJailHistory.
    dm().xsKRNO = book(n);
    dm().xsJailTableInUse = &table;
    dm().xsJailDataSourceInUse = released ? &dm().dtsJailHistory : &dm().dtsKarrow;
  }
  // Positions qryOfficerLog on the single entry with the given JailLogNo, which is the row the
  // viewer shows.
  void officerLogRow(int n) {
    dm().qryOfficerLog.close();
    dm().qryOfficerLog.paramByName(QStringLiteral("JailLogNo")).value = logNo(n);
    dm().qryOfficerLog.open();
    QVERIFY(!dm().qryOfficerLog.isEmpty());
  }

  // The interceptor keeps a reference to r, so it must be cleared before r goes away; it copies
  // the previewed document and renders page 0 only when a name is given and the screenshot
  // directory is set.
  void intercept(Run &r, const QString &screenshot = {}) {
    PreviewWindow::setInterceptor([&r, screenshot](PreviewWindow &w) {
      r.printed.push_back(*w.viewer().document());
      if (!screenshot.isEmpty() && qEnvironmentVariableIsSet("HALVERN_SCREENSHOT_DIR"))
        hv::report::ImageDevice::renderPage(r.printed.back(), 0, 100)
            .save(qEnvironmentVariable("HALVERN_SCREENSHOT_DIR") + u'/' + screenshot + QStringLiteral(".png"));
    });
  }

  // The selection window for a booking; `act` chooses, then OK is pressed.
  Run select(const QString &bookNo, bool history, const std::function<void(TfrmRelatedOfficerLogRpt &)> &act,
             const QString &screenshot = {}) {
    Run r;
    // The "-report" suffix keeps the report's image apart from the window's screenshot of the same
    // name.
    intercept(r, screenshot.isEmpty() ? QString() : screenshot + QStringLiteral("-report"));
    // Answers and records every message box until it goes out of scope, so its texts are read
    // before select returns.
    hv::ui::ScopedMessageResponder boxes;
    // Runs for each modal widget; widgets other than the selection window are ignored.
    hv::test::whenModal([&](QWidget *w) {
      auto *f = qobject_cast<TfrmRelatedOfficerLogRpt *>(w);
      if (!f) return;
      // Read before `act` changes anything, so it reflects the window as it opened.
      r.shortcuts = hv::ui::ambiguousShortcuts(f);
      if (act) act(*f);
      if (!screenshot.isEmpty()) hv::test::saveScreenshot(f, screenshot);
      QTest::mouseClick(f->btnOK, Qt::LeftButton);
      // A window that is still visible after OK has refused; clicking Cancel ends its modal loop
      // so that CreateRelatedOfficerLogRpt returns.
      if (f->isVisible()) {
        r.stayedOpen = true;
        f->btnCancel->click();
      }
    });
    {
      // Scoped to the braces, so only the statements sent while the window runs are captured.
      const hv::db::SqlCaptureTap tap([&r](const QString &sql) { r.sent << sql; });
      TfrmRelatedOfficerLogRpt::CreateRelatedOfficerLogRpt(bookNo, QStringLiteral("DEMO_FA"), history);
    }
    // Cleared before returning, because the interceptor holds a reference to this local r.
    PreviewWindow::setInterceptor(nullptr);
    r.messages = boxes.texts();
    return r;
  }

 private slots:
  void init() { s = std::make_unique<LogSuite>(); }
  // Clears the interceptor even when a test stopped early, before its own reset, since the
  // interceptor's captured references point at that test's locals.
  void cleanup() {
    PreviewWindow::setInterceptor(nullptr);
    s.reset();
  }

  void everyLinkedEntryByLogCodeAtFirst() {
    bool startState = false;
    // The start state can only be read inside the callback, while the modal window exists.
    const Run r = select(book(1), false, [&](TfrmRelatedOfficerLogRpt &f) {
      // Expected defaults: both "all" boxes checked, the grid and the from date disabled, the from
      // date set to today, ordering by log code, and every code counted as selected; more than
      // four codes are required.
      startState = f.windowTitle() == QLatin1String("Select Date and Log Code") && f.ckAllDates->isChecked() &&
                   f.ckAllLogCodes->isChecked() && !f.dgrLogCodes->isEnabled() && f.rbOrderLogCode->isChecked() &&
                   !f.dtpFromDate->isEnabled() && f.dtpFromDate->date() == QDate::currentDate() &&
                   f.SelectedCount() == f.qryLogCodes.recordCount() && f.qryLogCodes.recordCount() > 4;
    }, QStringLiteral("related-officer-log-window"));
    QVERIFY(startState);
    QCOMPARE(r.shortcuts, QStringList());
    QCOMPARE(r.messages, QStringList());
    QCOMPARE(r.printed.size(), size_t(1));
    const Document &doc = r.printed.front();
    const QString text = doc.text();
    QVERIFY2(text.contains(QStringLiteral("Related Jail Log Entries")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("WATCHER JR, WALLY W")));  // fnnv_MakeFullName
    QVERIFY(text.contains(QStringLiteral("From: ALL To: ALL Log Code/Description: ALL")));
    QVERIFY(!text.contains(QStringLiteral("For Jail Log No:")));
    QVERIFY(text.contains(QStringLiteral("Booking No: TST26LOG000001 MNI No: TSTMNI000001")));
    // By log code, date and time; the released booking's entry is not there.
    QCOMPARE(logNumbers(doc), (QStringList{logNo(7), logNo(6), logNo(1), logNo(2), logNo(3), logNo(4)}));
    QVERIFY(text.contains(QStringLiteral("Log Code/Description: T'Q ZZ QUOTED CODE")));
    QVERIFY(text.contains(QStringLiteral("Dorm: A Alpha dorm Officer: OFFICER ODELL")));
    QVERIFY(text.contains(QStringLiteral("Entry: No entry is available.")));
    QVERIFY(text.contains(QStringLiteral("Entry: Inmate calm")));
    QVERIFY(text.contains(QStringLiteral("User Name: DEMO_FA")));
    // Fields are joined by '|'; the third field is empty because no single entry was chosen,
    // unlike the viewer's row.
    QCOMPARE(s->printRows(QStringLiteral("JL_KR_XREF")),
             QStringList{QStringLiteral("%1|%2||DEMO_FA|Inmate Reports, Related Officer Log||JL_KR_XREF|17").arg(book(1), person(1))});
  }

  // The audit row records only a report that printed: previewed, one row;
  // the printer's dialog cancelled, none; a preview that fails, none, and
  // the officer is told once.
  void auditedOnlyWhenPrinted_data() {
    // Shared rows give each way of ending the print (`how`) and the number of audit rows it should
    // leave.
    addPrintOutcomeRows();
  }
  void auditedOnlyWhenPrinted() {
    QFETCH(QString, how);
    QFETCH(int, rows);
    // The window is driven according to `how` through its rptJailLogEntries report; the lambda
    // opens the window.
    const PrintOutcome out = printThroughWindow<TfrmRelatedOfficerLogRpt>(how, &TfrmRelatedOfficerLogRpt::rptJailLogEntries, [&] {
      TfrmRelatedOfficerLogRpt::CreateRelatedOfficerLogRpt(book(1), QStringLiteral("DEMO_FA"), false);
    });
    QCOMPARE(s->printRows(QStringLiteral("JL_KR_XREF")).size(), rows);
    compareOutcome(out, how);
  }

  void orderByLogDescription() {
    const Run r = select(book(1), false, [](TfrmRelatedOfficerLogRpt &f) { f.rbOrderLogDescription->setChecked(true); });
    QCOMPARE(r.printed.size(), size_t(1));
    // By description, logNo(7) (code T'Q, "ZZ QUOTED CODE") moves from first to last, where it sat
    // first when ordered by code.
    QCOMPARE(logNumbers(r.printed.front()), (QStringList{logNo(6), logNo(1), logNo(2), logNo(3), logNo(4), logNo(7)}));
  }

  void chosenDatesAndCodes_data() {
    // Empty codes keep "all codes" and also select the one-day range below.
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<bool>("allDates");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("one code with a quote") << QStringList{QStringLiteral("T'Q")} << true
                                           << QStringLiteral("From: ALL To: ALL Log Code/Description: T'Q / ZZ QUOTED CODE")
                                           << QStringList{logNo(7)};
    QTest::newRow("two codes, three days")
        << QStringList{QStringLiteral("TW"), QStringLiteral("T'Q")} << false
        << QStringLiteral("From: 12/10/2026 To: 12/12/2026 Log Code/Description: MULTIPLE SELECTED")
        << QStringList{logNo(7), logNo(1), logNo(2), logNo(3), logNo(4)};
    QTest::newRow("all codes, one day") << QStringList() << false
                                        << QStringLiteral("From: 12/11/2026 To: 12/11/2026 Log Code/Description: ALL")
                                        << QStringList{logNo(6)};
  }
  void chosenDatesAndCodes() {
    QFETCH(QStringList, codes);
    QFETCH(bool, allDates);
    QFETCH(QString, header);
    QFETCH(QStringList, printed);
    QString footer;
    const Run r = select(book(1), false, [&](TfrmRelatedOfficerLogRpt &f) {
      if (!allDates) {
        // Clicking at x = 5 halfway down lands on the check indicator, not the label.
        QTest::mouseClick(f.ckAllDates, Qt::LeftButton, {}, QPoint(5, f.ckAllDates->height() / 2));
        const bool oneDay = codes.isEmpty();
        // The two-code row uses 12/10 to 12/12; the all-codes row uses 12/11 alone.
        f.dtpFromDate->setDate(oneDay ? QDate(2026, 12, 11) : QDate(2026, 12, 10));
        f.dtpToDate->setDate(oneDay ? QDate(2026, 12, 11) : QDate(2026, 12, 12));
      }
      if (!codes.isEmpty()) {
        // Unchecking "all codes" enables the grid with nothing marked, so each listed code is
        // clicked once to mark it.
        QTest::mouseClick(f.ckAllLogCodes, Qt::LeftButton, {}, QPoint(5, f.ckAllLogCodes->height() / 2));
        for (const QString &c : codes) clickRow(f, rowOfCode(f, c));
        // Read inside the callback, while the grid still exists.
        footer = f.dgrLogCodes->footerText(QStringLiteral("Selected"));
      }
      if (codes.size() == 2) hv::test::saveScreenshot(&f, QStringLiteral("related-officer-log-window-codes"));
    });
    QCOMPARE(r.messages, QStringList());
    QCOMPARE(r.printed.size(), size_t(1));
    QVERIFY2(r.printed.front().text().contains(header), qPrintable(r.printed.front().text()));
    QCOMPARE(logNumbers(r.printed.front()), printed);
    // For example, two marked codes give the footer "2".
    if (!codes.isEmpty()) QCOMPARE(footer, QString::number(codes.size()));  // the counter in the footer
    // The booking and the codes are bound: no statement writes them.
    QStringList values = codes;
    // "T'Q" stays bare, while "TW" becomes "'TW'"; book(1) is then added to the values searched
    // for.
    for (QString &c : values)
      if (!c.contains(u'\'')) c = u'\'' + c + u'\'';  // a short code is looked for as a literal
    values << book(1);
    // StatementsHolding returns the captured statements that contain any of the values, so an
    // empty list means none was written into the SQL text.
    QCOMPARE(hv::test::StatementsHolding(r.sent, values), QStringList());
  }

  void refusals_data() {
    // 0 unchecks all dates and clears the from date, 1 unchecks all codes and leaves none marked,
    // and 2 uses book(2), which has nothing linked.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("message");
    QTest::newRow("no from date") << 0 << QStringLiteral("A date range must be entered.");
    QTest::newRow("no code chosen") << 1 << QStringLiteral("At least one log entry must be selected.");
    QTest::newRow("nothing linked") << 2 << QStringLiteral("There are no records that match your search.");
  }
  void refusals() {
    QFETCH(int, which);
    QFETCH(QString, message);
    const Run r = select(which == 2 ? book(2) : book(1), false, [which](TfrmRelatedOfficerLogRpt &f) {
      if (which == 0) {
        QTest::mouseClick(f.ckAllDates, Qt::LeftButton, {}, QPoint(5, f.ckAllDates->height() / 2));
        f.dtpFromDate->clear();
      }
      if (which == 1) QTest::mouseClick(f.ckAllLogCodes, Qt::LeftButton, {}, QPoint(5, f.ckAllLogCodes->height() / 2));
    });
    QCOMPARE(r.messages, QStringList{message});
    // A refusal keeps the window open, previews nothing and writes no audit row.
    QVERIFY(r.stayedOpen);
    QVERIFY(r.printed.empty());
    QCOMPARE(s->printRows(QStringLiteral("JL_KR_XREF")), QStringList());
  }

  void sortingTheCodesKeepsTheMarks() {
    QStringList before, after, current, afterSelectedTitle;
    QString footer, currentBefore;
    select(book(1), false, [&](TfrmRelatedOfficerLogRpt &f) {
      QTest::mouseClick(f.ckAllLogCodes, Qt::LeftButton, {}, QPoint(5, f.ckAllLogCodes->height() / 2));
      QVERIFY(f.dgrLogCodes->isEnabled());
      QCOMPARE(f.SelectedCount(), 0);
      // TV, T'Q and TW are marked and TW is unmarked again, leaving two marks.
      clickRow(f, rowOfCode(f, QStringLiteral("TV")));
      clickRow(f, rowOfCode(f, QStringLiteral("T'Q")));
      clickRow(f, rowOfCode(f, QStringLiteral("TW")));
      clickRow(f, rowOfCode(f, QStringLiteral("TW")));  // unmarked again
      // The current record before sorting, compared after the sort.
      currentBefore = f.qryLogCodes.fieldByName(QStringLiteral("LogCode")).asString();
      before = f.dgrLogCodes->markedValues(QStringLiteral("LogCode"));
      footer = f.dgrLogCodes->footerText(QStringLiteral("Selected"));
      // A click on the "Log Description" title sorts by it, descending on the second click.
      QWidget *titles = f.dgrLogCodes->horizontalHeader()->viewport();
      // The first click sorts ascending and the second sorts descending.
      QTest::mouseClick(titles, Qt::LeftButton, {}, f.dgrLogCodes->titleRect(2).center());
      QTest::mouseClick(titles, Qt::LeftButton, {}, f.dgrLogCodes->titleRect(2).center());
      after = f.dgrLogCodes->markedValues(QStringLiteral("LogCode"));
      // Descending by description puts "ZZ QUOTED CODE" in record 0.
      QCOMPARE(f.qryLogCodes.valueAt(0, f.qryLogCodes.fieldByName(QStringLiteral("CodeDesc")).index()).toString(),
               QStringLiteral("ZZ QUOTED CODE"));
      current << f.qryLogCodes.fieldByName(QStringLiteral("LogCode")).asString();
      // The "Selected" title has no order of its own: the marks stay.
      QTest::mouseClick(titles, Qt::LeftButton, {}, f.dgrLogCodes->titleRect(0).center());
      afterSelectedTitle = f.dgrLogCodes->markedValues(QStringLiteral("LogCode"));
    });
    QCOMPARE(footer, QStringLiteral("2"));
    QCOMPARE(before, (QStringList{QStringLiteral("T'Q"), QStringLiteral("TV")}));
    // Descending by description: the quoted code first, then the visit.
    QCOMPARE(after, (QStringList{QStringLiteral("T'Q"), QStringLiteral("TV")}));
    // The sort keeps the same current record.
    QCOMPARE(current, QStringList{currentBefore});
    QCOMPARE(afterSelectedTitle.size(), 2);
  }

  void aReleasedBookingIsJoinedWithTheHistory() {
    const Run r = select(book(3), true, {});
    QCOMPARE(r.printed.size(), size_t(1));
    QVERIFY(r.printed.front().text().contains(QStringLiteral("RELEASED, RITA R")));
    QCOMPARE(logNumbers(r.printed.front()), QStringList{logNo(5)});
    // Taken for a current booking it has no row in KARROW.
    const Run current = select(book(3), false, {});
    QCOMPARE(current.messages, QStringList{QStringLiteral("There are no records that match your search.")});
  }

  void viewerShowsTheRowAndPrintsItsEntry_data() {
    QTest::addColumn<bool>("released");
    QTest::newRow("current booking") << false;
    QTest::newRow("released booking") << true;
  }
  void viewerShowsTheRowAndPrintsItsEntry() {
    QFETCH(bool, released);
    // Current booking 1 pairs with entry 6, released booking 3 with entry 5.
    const int booking = released ? 3 : 1, entry = released ? 5 : 6;
    // DEMO_LA differs from the DEMO_FA used by select(), so "User Name: DEMO_LA" shows that the
    // viewer's login reached the report.
    view(booking, released, QStringLiteral("DEMO_LA"));
    officerLogRow(entry);
    Run r;
    intercept(r, released ? QString() : QStringLiteral("related-officer-log-entry-report"));
    QString dormDescription, logDescription, memo, caption;
    QStringList shortcuts;
    // The value stays -1 if the interceptor never ran, so comparing it with 0 also proves that a
    // preview happened.
    int windowsWhilePrinting = -1;
    hv::ui::ScopedMessageResponder boxes;
    hv::test::whenModal([&](QWidget *w) {
      auto *v = qobject_cast<TfrmOfficerLogView *>(w);
      if (!v) return;
      caption = v->windowTitle();
      // Fields are found by object name and read as the viewer displays them.
      dormDescription = v->findChild<hv::ui::DBEdit *>(QStringLiteral("dbDOORMSDESC"))->text();
      logDescription = v->findChild<hv::ui::DBEdit *>(QStringLiteral("dbCODEDESC"))->text();
      memo = v->memLogEntry->toPlainText();
      shortcuts = hv::ui::ambiguousShortcuts(v);
      if (!released) hv::test::saveScreenshot(v, QStringLiteral("officer-log-view"));
      // Installed inside the callback so that it counts the windows open at print time.
      PreviewWindow::setInterceptor([&](PreviewWindow &pw) {
        // No selection window: only the viewer is up while the report prints.
        windowsWhilePrinting = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
          if (top->isVisible() && qobject_cast<TfrmRelatedOfficerLogRpt *>(top)) ++windowsWhilePrinting;
        r.printed.push_back(*pw.viewer().document());
        if (!released && qEnvironmentVariableIsSet("HALVERN_SCREENSHOT_DIR"))
          hv::report::ImageDevice::renderPage(r.printed.back(), 0, 100)
              .save(qEnvironmentVariable("HALVERN_SCREENSHOT_DIR") + QStringLiteral("/related-officer-log-entry-report.png"));
      });
      QTest::mouseClick(v->bbPrintOfficerLog, Qt::LeftButton);
      QTest::keyClick(v->memLogEntry, Qt::Key_Escape);  // Escape in the memo closes the viewer
    });
    // Blocks until the viewer closes.
    ShowOfficerLogView();
    PreviewWindow::setInterceptor(nullptr);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(caption, QStringLiteral("Officer Log Info"));
    QCOMPARE(shortcuts, QStringList());
    QCOMPARE(dormDescription, released ? QStringLiteral("Bravo dorm") : QStringLiteral("Alpha dorm"));
    QCOMPARE(logDescription, released ? QStringLiteral("TEST WATCH ROUND") : QStringLiteral("TEST VISIT"));
    QCOMPARE(memo, released ? QStringLiteral("Released inmate's watch") : QStringLiteral("O'Brien's visit"));
    QCOMPARE(windowsWhilePrinting, 0);
    QCOMPARE(r.printed.size(), size_t(1));
    const QString text = r.printed.front().text();
    // The singular title followed by a newline sets this print apart from the plural selection
    // report.
    QVERIFY2(text.contains(QStringLiteral("Related Jail Log Entry\n")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Related Jail Log Entries")));
    QVERIFY(text.contains(QStringLiteral("For Jail Log No: ") + logNo(entry)));
    QVERIFY(!text.contains(QStringLiteral("From:")));
    QVERIFY(text.contains(QStringLiteral("User Name: DEMO_LA")));
    QCOMPARE(logNumbers(r.printed.front()), QStringList{logNo(entry)});
    // The third field holds the entry's log number here.
    QCOMPARE(s->printRows(QStringLiteral("JL_KR_XREF")),
             QStringList{QStringLiteral("%1|%2|%3|DEMO_LA|Inmate Reports, Related Officer Log||JL_KR_XREF|17")
                             .arg(book(booking), person(booking), logNo(entry))});
  }

  void anEmptyLogNumberPrintsNothing() {
    Run r;
    intercept(r);
    // The overload with an empty log number previews nothing and writes no audit row.
    TfrmRelatedOfficerLogRpt::CreateRelatedOfficerLogRpt(book(1), QString(), QStringLiteral("DEMO_FA"), false);
    QVERIFY(r.printed.empty());
    QCOMPARE(s->printRows(QStringLiteral("JL_KR_XREF")), QStringList());
  }

  void fullNameFunctionOfThePersonIndex_data() {
    // Arguments come in the order first, middle, last, suffix, and the result reads "Last Suffix,
    // First Middle".
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all parts") << QStringLiteral("'Wally', 'W', 'Watcher', 'Jr'") << QStringLiteral("Watcher Jr, Wally W");
    // NULL parts are dropped along with their separating spaces.
    QTest::newRow("no middle name or title") << QStringLiteral("'CARL', NULL, 'CELLESS', NULL") << QStringLiteral("CELLESS, CARL");
    // Spaces are trimmed, and parts that are empty or all spaces are dropped.
    QTest::newRow("blanks trimmed") << QStringLiteral("' ANN ', '', ' LEE ', ' '") << QStringLiteral("LEE, ANN");
  }
  void fullNameFunctionOfThePersonIndex() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    TfrmRelatedOfficerLogRpt form;  // registers the function
    // The function runs through the suite's own connection, qualified by the MNI database.
    QCOMPARE(s->scalar(QStringLiteral("SELECT MNI.dbo.fnnv_MakeFullName(%1)").arg(sql)).toString(), expected);
  }
};

// Builds the application and runs each private slot, with init and cleanup around each one.
QTEST_MAIN(TestOfficerLogReport)
#include "test_officerlogreport.moc"
