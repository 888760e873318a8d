/*
 * Tests TNvReportList, which reads report rows for a group and a list of report types from a
 * configuration or jail database, builds menu items for them and prints through the report
 * library. The suite here is not empty, so both databases hold report rows. A SqlCaptureTap
 * records the SQL sent, to check that the group and types travel as bound values. Print runs
 * BeforePrint, then the library, then AfterPrint, with the menu disabled meanwhile and enabled
 * again after success, cancel or failure. The Lumbrae.so test double logs each library call, and
 * is held with LoadedDouble so its log can be read.
 */
#include <QTest>

#include <QAction>
#include <QMenu>

#include "devices/reports/nvreportlist.h"
#include "platform/db/connection.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/db/sqlcapturetap.h"
#include "support/boundvalues.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/testdouble.h"

using hv::test::LoadedDouble;

namespace {
// The report types passed to BuildReportsMenu, one type per list.
const QStringList kStateBond{QStringLiteral("STATEBONDFORM")};
const QStringList kSuperiorBond{QStringLiteral("SUPERIORBONDFORM")};

// Menu captions in order, for comparing what BuildReportsMenu added.
QStringList captions(const QMenu &menu) {
  QStringList out;
  for (QAction *a : menu.actions()) out << a->text();
  return out;
}
// Runs Print and returns the exception text, or "(no error)"; it catches std::exception so any
// error type shows.
QString printError(TNvReportInfo &info) {
  try {
    info.Print();
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  }
  return QStringLiteral("(no error)");
}
}  // namespace

class TestNvReportList : public QObject {
  Q_OBJECT
  hv::test::TempSuite suite_;
  std::unique_ptr<hv::test::ProgramInSuite> place_;
  // Connections to the suite's two databases; bondMenusFromTheConfiguration runs against each, and
  // the other tests use cfg_.
  hv::db::Connection cfg_;
  hv::db::Connection jail_;

  QString lumbrae() const { return suite_.layout().libDir() + QStringLiteral("/Lumbrae.so"); }
  QString log() const { return LoadedDouble(lumbrae()).textOf("TestDouble_Log"); }
  // Where a report file resolves: the REPORTS folder beside the running test program.
  QString report(const QString &file) const { return QCoreApplication::applicationDirPath() + QStringLiteral("/REPORTS/") + file; }

 private slots:
  void initTestCase() {
    place_ = std::make_unique<hv::test::ProgramInSuite>(suite_);
    cfg_.setConnectionString(suite_.cfgConnectionString());
    jail_.setConnectionString(suite_.jailConnectionString());
  }
  void cleanupTestCase() { place_.reset(); }

  void bondMenusFromTheConfiguration_data() {
    QTest::addColumn<bool>("onJail");
    QTest::newRow("configuration database") << false;
    QTest::newRow("jail database") << true;
  }
  void bondMenusFromTheConfiguration() {
    QFETCH(bool, onJail);
    hv::db::Connection *c = onJail ? &jail_ : &cfg_;
    QMenu state, superior;
    TNvReportList stateList, superiorList;
    // Numbers set before the build go into the reports it creates.
    stateList.SetReportNum(QStringLiteral("CASE-17"));
    stateList.SetUniqueKey(QStringLiteral("0CaseKey00000000000017"));
    QStringList sent;
    {
      // The tap records only while this block lasts, so only the two builds are captured.
      const hv::db::SqlCaptureTap tap([&sent](const QString &sql) { sent << sql; });
      stateList.BuildReportsMenu(c, QStringLiteral("JAIL"), kStateBond, &state, rkSingleRecord);
      superiorList.BuildReportsMenu(c, QStringLiteral("JAIL"), kSuperiorBond, &superior, rkSingleRecord);
    }
    // The group and the report types are bound: no statement writes them.
    QVERIFY(!sent.isEmpty());
    // No captured statement contains either type's text, so both were sent as bound values.
    QCOMPARE(hv::test::StatementsHolding(sent, {kStateBond.front(), kSuperiorBond.front()}), QStringList());
    QCOMPARE(captions(state), QStringList({QStringLiteral("State Bond - Cash"), QStringLiteral("State Bond - Surety"),
                                           QStringLiteral("State Bond Notice to Court")}));
    // Each action's data is its report's index in the list, so the third item holds 2.
    QCOMPARE(state.actions().at(2)->data().toInt(), 2);
    // Two rows are marked default: the first by title wins.
    QVERIFY(stateList.DefaultReport());
    QCOMPARE(stateList.DefaultReport()->Title, QStringLiteral("State Bond - Cash"));
    // Each report takes the unique key or the report number according to its parameter: item 0
    // gets the key and item 1 the case number.
    QCOMPARE(stateList.Report(0)->ParamValues.toString(), QStringLiteral("0CaseKey00000000000017"));
    QCOMPARE(stateList.Report(1)->ParamValues.toString(), QStringLiteral("CASE-17"));
    // FullFileName resolves the stored relative name under the program's folder.
    QCOMPARE(stateList.Report(1)->FullFileName(), report(QStringLiteral("StateBondSurety.rpt")));
    // The multi-record register is not a single-record report.
    QCOMPARE(captions(superior), QStringList{QStringLiteral("Superior Court Bond")});
    QCOMPARE(superiorList.DefaultReport()->Title, QStringLiteral("Superior Court Bond"));
    TNvReportList all;
    // Without a menu, rkAll builds both superior-bond reports and rkMultiRecord only the register,
    // and no menu item is made.
    all.BuildReportsMenu(c, QStringLiteral("JAIL"), kSuperiorBond, nullptr, rkAll);
    QCOMPARE(all.Count(), 2);
    all.BuildReportsMenu(c, QStringLiteral("JAIL"), kSuperiorBond, nullptr, rkMultiRecord);
    QCOMPARE(all.Count(), 1);
    QCOMPARE(all.Report(0)->Title, QStringLiteral("Superior Court Bond Register"));
    QVERIFY(!all.Report(0)->MenuItem());
    // An empty type list applies no type filter, so all five rows of the group come back.
    all.BuildReportsMenu(c, QStringLiteral("JAIL"), {}, nullptr, rkAll);
    QCOMPARE(all.Count(), 5);
    // A type with a quote in it is a value, not SQL.
    all.BuildReportsMenu(c, QStringLiteral("JAIL"), {QStringLiteral("X') OR ('1'='1")}, nullptr, rkAll);
    // The quoted text matches no type at all instead of every row.
    QCOMPARE(all.Count(), 0);
    QVERIFY(!all.DefaultReport());
    // With no default report, printing the default does nothing and raises nothing.
    all.PrintDefaultReport();  // nothing to print
  }

  void settingNumbersAfterTheBuild() {
    TNvReportList list;
    // Builds with no numbers set, then sets them to check they reach the reports already built.
    list.BuildReportsMenu(&cfg_, QStringLiteral("JAIL"), kStateBond, nullptr, rkSingleRecord);
    list.SetReportNum(QStringLiteral("CASE-9"));
    // Item 0 takes the unique key, so setting the report number leaves it empty.
    QCOMPARE(list.Report(0)->ParamValues.toString(), QString());
    QCOMPARE(list.Report(1)->ParamValues.toString(), QStringLiteral("CASE-9"));
    list.SetUniqueKey(QStringLiteral("KEY9"));
    QCOMPARE(list.Report(0)->ParamValues.toString(), QStringLiteral("KEY9"));
    // Item 2 takes the key as well, while item 1 keeps its number.
    QCOMPARE(list.Report(2)->ParamValues.toString(), QStringLiteral("KEY9"));
    QCOMPARE(list.Report(1)->ParamValues.toString(), QStringLiteral("CASE-9"));
    // A copy takes everything but the cancel check.
    TNvReportInfo copy(QString(), QString(), QString(), false, nullptr);
    copy.Assign(*list.Report(1));
    QCOMPARE(copy.Title, QStringLiteral("State Bond - Surety"));
    // FileName keeps the stored backslash form; only FullFileName resolves it to a path.
    QCOMPARE(copy.FileName, QStringLiteral("REPORTS\\StateBondSurety.rpt"));
    QCOMPARE(copy.ParamNames, QStringLiteral("CaseNo"));
    QCOMPARE(copy.ParamValues.toString(), QStringLiteral("CASE-9"));
    QVERIFY(copy.SingleRecordRpt);
    QVERIFY(copy.BeforePrint && copy.AfterPrint);
    QVERIFY(!copy.CancelPrint);
  }

  void menuClickPrintsTheReport() {
    suite_.installTestLibrary(QStringLiteral("Lumbrae.so"));
    // Holds the double loaded so its log survives the list's own load and unload.
    LoadedDouble hold(lumbrae(), true);
    hold.fn<void (*)()>("TestDouble_ClearLog")();
    QMenu menu;
    TNvReportList list;
    QStringList events;
    // BeforePrint gets the report as sender and checks that every menu item is disabled while it
    // prints.
    list.BeforePrint = [&](QObject *sender) {
      events << QStringLiteral("before ") + static_cast<TNvReportInfo *>(sender)->Title;
      for (QAction *a : menu.actions()) QVERIFY(!a->isEnabled());
    };
    // AfterPrint receives the title and the parameter value, here the unique key.
    list.AfterPrint = [&](QObject *, const QString &description, const QString &reportNo) {
      events << QStringLiteral("after %1 %2").arg(description, reportNo);
    };
    list.SetUniqueKey(QStringLiteral("0CaseKey00000000000017"));
    list.BuildReportsMenu(&cfg_, QStringLiteral("JAIL"), kStateBond, &menu, rkSingleRecord);
    // Triggering the action prints its report, as a user's click would.
    menu.actions().at(0)->trigger();
    QCOMPARE(events, QStringList({QStringLiteral("before State Bond - Cash"),
                                  QStringLiteral("after State Bond - Cash 0CaseKey00000000000017")}));
    // Before showing the report, the list turns off the summary and the printer choice, then
    // passes the full file path and the UniqueKey parameter.
    QCOMPARE(hold.textOf("TestDouble_Log"),
             QStringLiteral("SetShowSummary|0\nSetSelectPrinter|0\nPassParametersAndShow|0|noproc|nocontext|") +
                 report(QStringLiteral("StateBondCash.rpt")) + QStringLiteral("|UniqueKey=0CaseKey00000000000017\r\n\n"));
    // Every item is enabled again once printing is over.
    for (QAction *a : menu.actions()) QVERIFY(a->isEnabled());
  }

  void emptyNumberOfASingleRecordReport() {
    suite_.installTestLibrary(QStringLiteral("Lumbrae.so"));
    LoadedDouble hold(lumbrae(), true);
    hold.fn<void (*)()>("TestDouble_ClearLog")();
    QMenu menu;
    TNvReportList list;
    bool before = false;
    list.BeforePrint = [&](QObject *) { before = true; };
    list.BuildReportsMenu(&cfg_, QStringLiteral("JAIL"), kStateBond, &menu, rkSingleRecord);
    // Item 1 takes the report number, which is unset, so the single-record report refuses to print
    // before BeforePrint or the library runs.
    QCOMPARE(printError(*list.Report(1)),
             QStringLiteral("Report number parameter cannot be blank for a single-record report"));
    QVERIFY(!before);
    QCOMPARE(hold.textOf("TestDouble_Log"), QString());  // the library was not opened
    // All items are enabled after the refusal.
    for (QAction *a : menu.actions()) QVERIFY(a->isEnabled());
  }

  void beforePrintCancels() {
    suite_.installTestLibrary(QStringLiteral("Lumbrae.so"));
    LoadedDouble hold(lumbrae(), true);
    hold.fn<void (*)()>("TestDouble_ClearLog")();
    QMenu menu;
    TNvReportList list;
    int after = 0;
    // Setting CancelPrint in BeforePrint skips the library but still runs AfterPrint once.
    list.BeforePrint = [&](QObject *) { list.CancelPrint = true; };
    list.AfterPrint = [&](QObject *, const QString &, const QString &) {
      ++after;
      QVERIFY(list.CancelPrint);  // cleared after the handler
    };
    list.SetReportNum(QStringLiteral("CASE-1"));
    list.BuildReportsMenu(&cfg_, QStringLiteral("JAIL"), kStateBond, &menu, rkSingleRecord);
    list.Report(1)->Print();
    QCOMPARE(after, 1);
    // The list clears CancelPrint after AfterPrint, so the next print is not cancelled.
    QVERIFY(!list.CancelPrint);
    QVERIFY(!hold.textOf("TestDouble_Log").contains(QStringLiteral("PassParametersAndShow")));
    for (QAction *a : menu.actions()) QVERIFY(a->isEnabled());
  }

  void rebuildRemovesThePreviousItems() {
    QMenu menu;
    // An item the caller added stays; only items the list added are removed.
    menu.addAction(QStringLiteral("Caller's own item"));
    TNvReportList list;
    list.BuildReportsMenu(&cfg_, QStringLiteral("JAIL"), kStateBond, &menu, rkSingleRecord);
    // One caller item plus the three state-bond items.
    QCOMPARE(menu.actions().size(), 4);
    list.BuildReportsMenu(&cfg_, QStringLiteral("JAIL"), kSuperiorBond, &menu, rkSingleRecord);
    QCOMPARE(captions(menu), QStringList({QStringLiteral("Caller's own item"), QStringLiteral("Superior Court Bond")}));
    // Clear removes the list's own items too.
    list.Clear();
    QCOMPARE(captions(menu), QStringList{QStringLiteral("Caller's own item")});
  }

  void failingPrintGivesTheMenuBack() {
    // With no library file, printing throws the load error.
    QFile::remove(lumbrae());
    QMenu menu;
    TNvReportList list;
    bool after = false;
    list.BeforePrint = [&](QObject *) { list.CancelPrint = false; };
    list.AfterPrint = [&](QObject *, const QString &, const QString &) { after = true; };
    list.SetReportNum(QStringLiteral("CASE-1"));
    list.BuildReportsMenu(&cfg_, QStringLiteral("JAIL"), kStateBond, &menu, rkSingleRecord);
    // Captures any message box the failed load shows.
    hv::ui::ScopedMessageResponder boxes;
    // The error leaves Print, AfterPrint does not run and the menu items are enabled again.
    QCOMPARE(printError(*list.Report(1)), lumbrae() + QStringLiteral(" Could not be loaded."));
    QVERIFY(!after);
    QVERIFY(!list.CancelPrint);
    for (QAction *a : menu.actions()) QVERIFY(a->isEnabled());
    // A menu click hands the error to the program's handler.
    QString handled;
    // Swaps in a handler to catch what the menu click raises, and puts the previous one back
    // afterwards.
    auto previous = hv::ui::setApplicationExceptionHandler(
        [&](const std::exception_ptr &e) { handled = hv::ui::exceptionText(e); });
    // The click catches the exception and hands it to the handler instead of letting it leave
    // trigger().
    menu.actions().at(1)->trigger();
    hv::ui::setApplicationExceptionHandler(previous);
    QCOMPARE(handled, lumbrae() + QStringLiteral(" Could not be loaded."));
    for (QAction *a : menu.actions()) QVERIFY(a->isEnabled());
  }

  void exportWritesItsFile() {
    suite_.installTestLibrary(QStringLiteral("Lumbrae.so"));
    QTemporaryDir dir;
    TNvReportList list;
    QString afterNo;
    list.AfterPrint = [&](QObject *, const QString &, const QString &reportNo) { afterNo = reportNo; };
    list.SetUniqueKey(QStringLiteral("KEY5"));
    list.BuildReportsMenu(&cfg_, QStringLiteral("JAIL"), kSuperiorBond, nullptr, rkSingleRecord);
    const QString file = dir.filePath(QStringLiteral("bond.pdf"));
    // The superior bond report takes the unique key, and AdobeAcrobatPDF reaches the library as 0,
    // as the export file shows.
    list.Report(0)->SaveToFile(file, AdobeAcrobatPDF);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("TEST DOUBLE EXPORT\n") +
                                                 report(QStringLiteral("SuperiorBond.rpt")) +
                                                 QStringLiteral("\n0\nUniqueKey=KEY5\r\n"));
    // Saving runs AfterPrint too, with the key as the report number.
    QCOMPARE(afterNo, QStringLiteral("KEY5"));
  }
};

QTEST_MAIN(TestNvReportList)
#include "test_nvreportlist.moc"
