// The watch log report through ShowWatchLogReport, in dorm mode and for
// one watch, on the test facility of logs_fixture.h: the printed groups and
// texts, "ALL" for all dates, "No entry is available.", a watch of an
// inmate without a cell, the minute bounds of a range, the refusals and
// the audit row.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "logs_fixture.h"
#include "platform/report/devices.h"
#include "platform/report/preview.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/shortcutcheck.h"
#include "printoutcome.h"
#include "reports/logs/fmWatchLogRpt.h"
#include "platform/db/sqlcapturetap.h"
#include "support/boundvalues.h"
#include "support/uitest.h"

using hv::report::Document;
using hv::report::PreviewWindow;
using namespace logs_test;

namespace {

struct Run {
  QString caption;
  bool dormPanelShown = false;
  QStringList dormChoices;
  QStringList shortcuts;  // ambiguous keys
  QStringList messages;
  bool stayedOpen = false;
  std::vector<Document> printed;
  QStringList sent;  // the statements sent meanwhile
};

// What the officer does in the window.
struct Choice {
  QDate from, to;
  QTime fromTime, toTime;
  bool allDates = false;
  QString dormFrom, dormTo;
  bool clearFromDate = false, clearToTime = false;
  bool pressEnter = false;  // in place of a click on OK
};

}  // namespace

class TestWatchLogReport : public QObject {
  Q_OBJECT
  std::unique_ptr<LogSuite> s;

  Run run(const QString &dorm, const QString &watchKey, bool dormMode, const Choice &c,
          const QString &facility = QStringLiteral("TSTF"), const QString &screenshot = {}) {
    Run r;
    PreviewWindow::setInterceptor([&r, screenshot](PreviewWindow &w) {
      r.printed.push_back(*w.viewer().document());
      if (qEnvironmentVariableIsSet("HALVERN_SCREENSHOT_DIR") && r.printed.size() == 1 && !screenshot.isEmpty()) {
        const QImage page = hv::report::ImageDevice::renderPage(r.printed.front(), 0, 100);
        page.save(qEnvironmentVariable("HALVERN_SCREENSHOT_DIR") + QStringLiteral("/watch-log-report.png"));
      }
    });
    hv::ui::ScopedMessageResponder boxes;
    hv::test::whenModal([&](QWidget *w) {
      auto *f = qobject_cast<TfrmWatchLogRpt *>(w);
      if (!f) return;
      r.caption = f->windowTitle();
      r.dormPanelShown = f->pnlDorm->isVisible();
      for (int i = 0; i < f->edDormFrom->count(); ++i) r.dormChoices << f->edDormFrom->itemText(i);
      r.shortcuts = hv::ui::ambiguousShortcuts(f);
      if (c.from.isValid()) f->dtpFromDate->setDate(c.from);
      if (c.to.isValid()) f->dtpToDate->setDate(c.to);
      if (c.fromTime.isValid()) f->dtpFromTime->setTime(c.fromTime);
      if (c.toTime.isValid()) f->dtpToTime->setTime(c.toTime);
      if (c.clearFromDate) f->dtpFromDate->clear();
      if (c.clearToTime) f->dtpToTime->clear();
      if (c.allDates) QTest::mouseClick(f->ckAllDateTimes, Qt::LeftButton, {}, QPoint(5, f->ckAllDateTimes->height() / 2));
      if (!c.dormFrom.isEmpty()) f->edDormFrom->setCurrentText(c.dormFrom);
      if (!c.dormTo.isEmpty()) f->edDormTo->setCurrentText(c.dormTo);
      if (!screenshot.isEmpty()) hv::test::saveScreenshot(f, screenshot);
      if (c.pressEnter)
        QTest::keyClick(f->edDormTo->isVisible() ? static_cast<QWidget *>(f->edDormTo) : f->dtpToTime->lineEdit(), Qt::Key_Return);
      else
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
      if (f->isVisible()) {
        r.stayedOpen = true;
        f->btnCancel->click();
      }
    });
    {
      const hv::db::SqlCaptureTap tap([&r](const QString &sql) { r.sent << sql; });
      ShowWatchLogReport(facility, dorm, watchKey, QStringLiteral("DEMO_FA"), dormMode);
    }
    PreviewWindow::setInterceptor(nullptr);
    r.messages = boxes.texts();
    return r;
  }

  static QString allText(const Document &doc) { return doc.text(); }

 private slots:
  void init() { s = std::make_unique<LogSuite>(); }
  void cleanup() {
    PreviewWindow::setInterceptor(nullptr);
    s.reset();
  }

  void dormModeAllDatesPrintsEachOpenWatchOfTheDorms() {
    Choice c;
    c.allDates = true;
    c.dormFrom = QStringLiteral("A");
    c.dormTo = QStringLiteral("B");
    const Run r = run(QString(), QString(), true, c, QStringLiteral("TSTF"), QStringLiteral("watch-log-window"));
    QCOMPARE(r.caption, QStringLiteral("Select Dorm and Date/Time"));
    QVERIFY(r.dormPanelShown);
    QCOMPARE(r.dormChoices, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));  // the dorms of the facility's entries
    QCOMPARE(r.shortcuts, QStringList());
    QCOMPARE(r.messages, QStringList());
    QCOMPARE(r.printed.size(), size_t(1));
    const Document &doc = r.printed.front();
    // W1 (dorm A) and W4 (released inmate, dorm B), newest watch first; the
    // completed W3 and the cell-less W2 (no dorm) are left out.
    QCOMPARE(doc.pageCount(), 2);
    const QString p1 = doc.pageText(0), p2 = doc.pageText(1);
    QVERIFY2(p1.contains(QStringLiteral("Jail Watch/Confinement Log Report")), qPrintable(p1));
    QVERIFY(p1.contains(QStringLiteral("For Dorm: A Alpha dorm Test Facility")));
    QVERIFY2(p1.contains(QStringLiteral("From: ALL To: ALL")), qPrintable(p1));
    QVERIFY(p1.contains(QStringLiteral("Inmate: WATCHER JR, WALLY W Cell: A-101")));
    QVERIFY(p1.contains(QStringLiteral("Confinement/Watch Type: Suicide watch")));
    QVERIFY(p1.contains(QStringLiteral("Initial Date/Time of Confinement/Watch: 12/10/2026 8:00 AM")));
    // The four entries in date and time order, the dorm matched once (not
    // again for the other facility's dorm A).
    QCOMPARE(p1.count(QStringLiteral("Entry:")), 4);
    const int before = int(p1.indexOf(QStringLiteral("Before the range"))), calm = int(p1.indexOf(QStringLiteral("Inmate calm")));
    const int none = int(p1.indexOf(QStringLiteral("No entry is available."))), after = int(p1.indexOf(QStringLiteral("After the range")));
    QVERIFY(before > 0 && before < calm && calm < none && none < after);
    QVERIFY(p1.contains(QStringLiteral("12/10/2026 8:15 AM 12/10/2026 8:15 AM TEST WATCH ROUND Calm OFFICER ODELL")));
    QVERIFY(p1.contains(QStringLiteral("Printed On:")));
    QVERIFY(p1.contains(QStringLiteral("User Name: DEMO_FA")));
    QVERIFY(p1.contains(QStringLiteral("Page 1 of 1")));
    QVERIFY2(p2.contains(QStringLiteral("For Dorm: B Bravo dorm Test Facility")), qPrintable(p2));
    QVERIFY(p2.contains(QStringLiteral("Inmate: RELEASED, RITA R Cell: B-201")));
    QVERIFY(p2.contains(QStringLiteral("Released inmate's watch")));
    QVERIFY(p2.contains(QStringLiteral("Page 1 of 1")));
    // The dorms and the facility are bound: no statement writes them.
    QCOMPARE(hv::test::StatementsHolding(r.sent, {QStringLiteral("'A'"), QStringLiteral("'B'"), QStringLiteral("'TSTF'")}),
             QStringList());
    // "calm" prints bold.
    bool boldCalm = false;
    for (const auto &p : doc.pages[0].items)
      if (p.text == QLatin1String("calm")) boldCalm = p.font.bold();
    QVERIFY(boldCalm);
    QCOMPARE(s->printRows(QStringLiteral("KRWatchLog")),
             QStringList{QStringLiteral("|||DEMO_FA|Jail Reports Module|Watch Log Report|KRWatchLog|17")});
    const QString perNo = s->scalar(QStringLiteral("SELECT PerNo FROM EMPMAST.dbo.Users WHERE UserName = 'DEMO_FA'")).toString();
    QVERIFY(!perNo.isEmpty());
    QCOMPARE(s->scalar(QStringLiteral("SELECT USER_KEY FROM JAILTRANSLOG WHERE EVENT_TABLE = 'KRWatchLog'")).toString(), perNo);
  }

  void rangeBoundsAreWholeMinutes() {
    // 08:15 to 17:40: entries from 08:15:00 to 17:40:59 of the day.
    Choice c;
    c.from = c.to = QDate(2026, 12, 10);
    c.fromTime = QTime(8, 15);
    c.toTime = QTime(17, 40);
    c.dormFrom = c.dormTo = QStringLiteral("A");
    c.pressEnter = true;
    const Run r = run(QString(), QString(), true, c);
    QCOMPARE(r.messages, QStringList());
    QCOMPARE(r.printed.size(), size_t(1));
    const QString p = allText(r.printed.front());
    QVERIFY2(p.contains(QStringLiteral("From: 12/10/2026 08:15 To: 12/10/2026 17:40")), qPrintable(p));
    QVERIFY(!p.contains(QStringLiteral("Before the range")));  // 08:14:59
    QVERIFY(p.contains(QStringLiteral("Inmate calm")));        // 08:15:00
    QVERIFY(p.contains(QStringLiteral("No entry is available.")));  // 17:40:30
    QVERIFY(!p.contains(QStringLiteral("After the range")));   // 17:41:00
    QCOMPARE(p.count(QStringLiteral("Entry:")), 2);
  }

  void aWatchWithoutEntriesInTheRangeKeepsItsHeaders() {
    // The day before W1's entries: W1 still prints, with one empty entry.
    Choice c;
    c.from = c.to = QDate(2026, 12, 9);
    c.fromTime = QTime(0, 0);
    c.toTime = QTime(23, 59);
    c.dormFrom = c.dormTo = QStringLiteral("A");
    const Run r = run(QString(), QString(), true, c);
    QCOMPARE(r.printed.size(), size_t(1));
    const QString p = allText(r.printed.front());
    QVERIFY2(p.contains(QStringLiteral("Inmate: WATCHER JR, WALLY W")), qPrintable(p));
    QVERIFY(p.contains(QStringLiteral("Entry Date/Time Occurrence Date/Time Log Description Condition/Attitude Officer")));
    QVERIFY(p.contains(QStringLiteral("Entry: No entry is available.")));
    QVERIFY(!p.contains(QStringLiteral("12/10/2026 8:15 AM")));
  }

  void oneWatchOfAnInmateWithoutACell() {
    // The watch-log tab's call: facility, no dorm, the watch's key, no dorm
    // panel; the watch's flags do not matter.
    Choice c;  // today, the whole day
    const Run r = run(QString(), watch(2), false, c);
    QCOMPARE(r.caption, QStringLiteral("Select Date/Time Range"));
    QVERIFY(!r.dormPanelShown);
    QCOMPARE(r.shortcuts, QStringList());
    QCOMPARE(r.messages, QStringList());
    QCOMPARE(r.printed.size(), size_t(1));
    const QString p = allText(r.printed.front());
    QVERIFY2(p.contains(QStringLiteral("Inmate: CELLESS, CARL")), qPrintable(p));
    QVERIFY(p.contains(QStringLiteral("Confinement/Watch Type: Medical watch")));
    QVERIFY(p.contains(QStringLiteral("Entry: No entry is available.")));
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    QVERIFY(p.contains(QStringLiteral("From: %1 00:00 To: %1 23:59").arg(today)));
    QCOMPARE(hv::test::StatementsHolding(r.sent, {watch(2)}), QStringList());  // the watch's key is bound
    QCOMPARE(s->printRows(QStringLiteral("KRWatchLog")),
             QStringList{QStringLiteral("||%1|DEMO_FA|Jail Reports Module|Watch Log Report|KRWatchLog|17").arg(watch(2))});
    // A completed watch prints too when asked for by its key.
    Choice all;
    all.allDates = true;
    const Run done = run(QString(), watch(3), false, all);
    QCOMPARE(done.printed.size(), size_t(1));
    QVERIFY(allText(done.printed.front()).contains(QStringLiteral("Detox watch")));
  }

  // The audit row records only a report that printed: previewed, one row;
  // the printer's dialog cancelled, none; a preview that fails, none, and
  // the officer is told once.
  void auditedOnlyWhenPrinted_data() {
    addPrintOutcomeRows();
  }
  void auditedOnlyWhenPrinted() {
    QFETCH(QString, how);
    QFETCH(int, rows);
    const PrintOutcome out = printThroughWindow<TfrmWatchLogRpt>(how, &TfrmWatchLogRpt::rptWatchLog, [&] {
      ShowWatchLogReport(QStringLiteral("TSTF"), QString(), watch(2), QStringLiteral("DEMO_FA"), false);
    });
    QCOMPARE(s->printRows(QStringLiteral("KRWatchLog")).size(), rows);
    compareOutcome(out, how);
  }

  void eachCellOfAWatchStartsItsOwnPages() {
    // The inmate was moved during W1: a later entry names another cell.
    s->execute(QStringLiteral(
        "INSERT INTO KRLOG (JAILLOGNO, [DATE], [TIME], LOGENTRY, OFFICER, LOGCODE, CODEDESC, FACICODE, DOORMSCODE, CellNo, "
        "WatchLogFKey, UNIQUEKEY) VALUES ('TSTLOG0008', '2026-12-10 00:00:00', '1899-12-30 12:00:00', 'Moved to A-102', "
        "'OFFICER ODELL', 'TW', 'TEST WATCH ROUND', 'TSTF', 'A', 'A-102', :w, 'TestLogEntry0000000008')"),
        {{"w", watch(1)}});
    Choice c;
    c.allDates = true;
    const Run r = run(QString(), watch(1), false, c);
    QCOMPARE(r.printed.size(), size_t(1));
    const Document &doc = r.printed.front();
    // In time order the inmate stays in A-101, then A-102 at noon, then
    // A-101 again: three stays, each on its own pages.
    QCOMPARE(doc.pageCount(), 3);
    QVERIFY2(doc.pageText(0).contains(QStringLiteral("Cell: A-101")), qPrintable(doc.pageText(0)));
    QCOMPARE(doc.pageText(0).count(QStringLiteral("Entry:")), 2);
    QVERIFY(doc.pageText(1).contains(QStringLiteral("Cell: A-102")));
    QVERIFY(doc.pageText(1).contains(QStringLiteral("Entry: Moved to A-102")));
    QCOMPARE(doc.pageText(1).count(QStringLiteral("Entry:")), 1);
    QVERIFY(doc.pageText(2).contains(QStringLiteral("Cell: A-101")));
    QVERIFY(doc.pageText(2).contains(QStringLiteral("After the range")));
    // Every page carries the watch's heading and counts its own pages.
    for (int page : {0, 1, 2}) {
      QVERIFY(doc.pageText(page).contains(QStringLiteral("Jail Watch/Confinement Log Report")));
      QVERIFY(doc.pageText(page).contains(QStringLiteral("Page 1 of 1")));
    }
  }

  void rangeRulesOfThePickers() {
    TfrmWatchLogRpt f;
    f.dtpFromDate->setDate(QDate(2026, 12, 10));
    f.dtpToDate->setDate(QDate(2026, 12, 10));
    f.dtpFromTime->setTime(QTime(10, 0));
    f.dtpToTime->setTime(QTime(9, 0));
    QCOMPARE(f.dtpToTime->time(), QTime(10, 0));  // same day: the end is not before the start
    f.dtpToDate->setDate(QDate(2026, 12, 11));
    f.dtpToTime->setTime(QTime(9, 0));
    QCOMPARE(f.dtpToTime->time(), QTime(9, 0));  // the next day: left alone
    f.dtpToDate->setDate(QDate(2026, 12, 1));
    QCOMPARE(f.dtpToDate->date(), QDate(2026, 12, 10));
    f.show();
    QTest::mouseClick(f.ckAllDateTimes, Qt::LeftButton, {}, QPoint(5, f.ckAllDateTimes->height() / 2));
    for (auto *p : {f.dtpFromDate, f.dtpToDate, f.dtpFromTime, f.dtpToTime}) QVERIFY(!p->isEnabled());
    QTest::mouseClick(f.ckAllDateTimes, Qt::LeftButton, {}, QPoint(5, f.ckAllDateTimes->height() / 2));
    for (auto *p : {f.dtpFromDate, f.dtpToDate, f.dtpFromTime, f.dtpToTime}) QVERIFY(p->isEnabled());
  }

  void refusals_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("message");
    QTest::newRow("no from date") << 0 << QStringLiteral("Range of days must be entered.");
    QTest::newRow("no to time") << 1 << QStringLiteral("Range of times must be entered.");
    QTest::newRow("from dorm only") << 2 << QStringLiteral("A range of dorms must be entered.");
    QTest::newRow("to dorm only") << 3 << QStringLiteral("A range of dorms must be entered.");
    QTest::newRow("nothing found") << 4 << QStringLiteral("There are no records that match your search.");
  }
  void refusals() {
    QFETCH(int, which);
    QFETCH(QString, message);
    Choice c;
    c.dormFrom = which == 3 ? QString() : QStringLiteral("A");
    c.dormTo = which == 2 ? QString() : QStringLiteral("A");
    c.clearFromDate = which == 0;
    c.clearToTime = which == 1;
    if (which == 4) {
      // Dorm B's only watch suspended: nothing to print.
      c.dormFrom = c.dormTo = QStringLiteral("B");
      s->execute(QStringLiteral("UPDATE KRWatchLog SET Suspend = 1 WHERE UniqueKey = :k"), {{"k", watch(4)}});
    }
    const Run r = run(QString(), QString(), true, c);
    QCOMPARE(r.messages, QStringList{message});
    QVERIFY(r.stayedOpen);
    QVERIFY(r.printed.empty());
    QCOMPARE(s->printRows(QStringLiteral("KRWatchLog")), QStringList());
  }

  void noDormsToPrint() {
    // The window closes by itself after the message.
    hv::ui::ScopedMessageResponder boxes;
    int previews = 0;
    PreviewWindow::setInterceptor([&previews](PreviewWindow &) { ++previews; });
    ShowWatchLogReport(QStringLiteral("NOSUCHF"), QString(), QString(), QStringLiteral("DEMO_FA"), true);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("There are no dorms to print.")});
    QCOMPARE(previews, 0);
  }
};

QTEST_MAIN(TestWatchLogReport)
#include "test_watchlogreport.moc"
