// The main window's sorting and colours through its real widgets: the
// sort menu (order of its items, the stored sort name, the highlighted
// columns), a click on every column title (the list sorted by the column
// it shows, on the embedded suite too), the menu item a title click checks,
// a sort the database refuses, the title images, the show/hide commands
// and the colour rules of the list's cells.
#include <QTest>

#include <QActionGroup>
#include <QButtonGroup>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QSplitter>

#include "foundation/db/dbhelpers.h"
#include "foundation/grid/nvgridsorter.h"
#include "mainwindow_fixture.h"
#include "movement/dmMove.h"
#include "movement/faHalvernSearch.h"
#include "movement/fmMoveMainMenu.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"

using hv::ui::ScopedMessageResponder;

namespace {
// The background of the cells in the columns the current sort uses.
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);

// The values a column shows, row by row, as text or as a sortable key.
QList<QVariant> columnValues(hv::db::DataSet &q, const QString &field) {
  // The field is found by name without regard to case, and values are read by row index, one per
  // record.
  QList<QVariant> r;
  const int f = [&] {
    for (int i = 0; i < q.fieldCount(); ++i)
      if (q.fieldAt(i).fieldName().compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }();
  for (int row = 0; row < q.recordCount(); ++row) r << q.valueAt(row, f);
  return r;
}

// -1, 0, 1 as the database orders two values (NULL first, text without
// regard to case).
int order(const QVariant &a, const QVariant &b) {
  // NULLs sort first. Both NULL gives 0, only a NULL gives -1, only b NULL gives 1.
  if (a.isNull() || b.isNull()) return int(b.isNull()) - int(a.isNull());
  // The type of a decides the comparison. Date-times compare in time order.
  if (a.typeId() == QMetaType::QDateTime) return a.toDateTime() < b.toDateTime() ? -1 : a.toDateTime() > b.toDateTime();
  // Bools and integers compare as 64-bit integers, so false (0) comes before true (1).
  if (a.typeId() == QMetaType::Bool || a.typeId() == QMetaType::Int || a.typeId() == QMetaType::LongLong)
    return a.toLongLong() < b.toLongLong() ? -1 : a.toLongLong() > b.toLongLong();
  // Any other type compares as text without regard to case, so "smith" and "SMITH" are equal.
  return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive) < 0 ? -1
         : QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive) > 0 ? 1
                                                                                  : 0;
}

// The first pair of rows out of order, or -1.
int outOfOrder(const QList<QVariant> &values, bool descending) {
  // Returns the index of the second row of the first pair out of order. Equal neighbours always
  // pass. Ascending [3, 1, 2] gives 1, because 3 comes before 1.
  for (int i = 1; i < values.size(); ++i) {
    const int o = order(values[i - 1], values[i]);
    // When descending, a rising pair is the fault; otherwise a falling one is.
    if (descending ? o < 0 : o > 0) return i;
  }
  return -1;
}
}  // namespace

// One suite and one window serve every test, so each sort or pane change here starts from whatever
// the previous test left behind.
class TestMainWindowSort : public QObject {
  Q_OBJECT
  std::unique_ptr<mainwindow_test::MainWindowSuite> suite;
  std::unique_ptr<TfrmHalvernMainMenu> w;

  // The data module's movement query: the rows the list shows and the query each sort reopens.
  hv::db::DataSet &list() { return dtmMove->qryMove; }
  // Index of the checked sort menu item, or -1 when none is checked.
  int checkedSortItem() const {
    for (int i = 0; i < w->sortItems.size(); ++i)
      if (w->sortItems[i]->isChecked()) return i;
    return -1;
  }
  // A field title is looked up by field name. When group is set and the name is no field, the
  // first column whose group title matches is used.
  void clickTitle(const QString &name, bool group) {
    hv::ui::DataGrid *g = w->dbgHALVERN;
    int column = g->columnOfField(name);
    if (group)
      for (int c = 0; c < g->columns().size() && column < 0; ++c)
        if (g->columns()[c].groupTitle == name) column = c;
    QVERIFY2(column >= 0, qPrintable(name));
    // Scrolls the column into view so that its title has a place on screen to click.
    g->scrollTo(g->model()->index(0, column));
    QApplication::processEvents();
    // Inside the column's own part of the title (a group title's middle may
    // be the border between two columns, where a press resizes).
    const QRect own = g->titleRect(column);
    const QRect r = group ? g->groupTitleRect(column) : own;
    // x is the middle of the column's own title. y is the row of the group title when group is
    // set, otherwise of the field title.
    const QPoint at(own.left() + own.width() / 2, r.center().y());
    QTest::mouseClick(g->titleHeader()->viewport(), Qt::LeftButton, {}, at);
  }

 private slots:
  // Needs more than 100 rows so the order checks cover a real spread of values.
  void initTestCase() {
    suite = std::make_unique<mainwindow_test::MainWindowSuite>();
    w = suite->openOnAll(QStringLiteral("DEMO_FA"));
    QVERIFY(w);
    QVERIFY(list().recordCount() > 100);
  }
  void cleanupTestCase() {
    w.reset();
    suite.reset();
  }

  // Each row gives the menu item, its caption, the sort name stored on the window, the fields
  // whose cells are highlighted, the field whose values are checked for order, and whether that
  // field runs newest first.
  void sortMenu_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("highlighted");
    QTest::addColumn<QString>("sortedField");
    QTest::addColumn<bool>("descending");
    QTest::newRow("1") << 0 << "1) By Scheduled Date/Time" << "SCHEDULE" << QStringList{"SCHMOVDATE", "SCHMOVTIME"} << "SCHMOVDATE" << true;
    QTest::newRow("2") << 1 << "2) By Last Name" << "LNAME" << QStringList{"LNAME"} << "LNAME" << false;
    QTest::newRow("3") << 2 << "3) By First Name" << "FNAME" << QStringList{"FNAME"} << "FNAME" << false;
    QTest::newRow("4") << 3 << "4) By Middle Name" << "MNAME" << QStringList{"MNAME"} << "MNAME" << false;
    QTest::newRow("5") << 4 << "5) By Full Name" << "FULLNAME" << QStringList{"LNAME", "FNAME", "MNAME"} << "FULLNAME" << false;
    QTest::newRow("6") << 5 << "6) By Destination" << "DEST" << QStringList{"DEST"} << "DEST" << false;
    QTest::newRow("7") << 6 << "7) By Court" << "COURT" << QStringList{"COURT"} << "COURT" << false;
    QTest::newRow("8") << 7 << "8) By Vehicle" << "VEHICLE" << QStringList{"VEHICLE"} << "VEHICLE" << false;
    QTest::newRow("9") << 8 << "9) By Entry Date/Time" << "ENTRY" << QStringList{"DATE", "TIME"} << "DATE" << true;
    QTest::newRow("A") << 9 << "A) By Booking No" << "BOOKNO" << QStringList{"BOOKNO"} << "BOOKNO" << false;
  }
  void sortMenu() {
    QFETCH(int, item);
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QFETCH(QStringList, highlighted);
    QFETCH(QString, sortedField);
    QFETCH(bool, descending);
    // The menu holds the ten sorts followed by "X) Cancel Sort".
    QCOMPARE(w->pmSort->actions().size(), 11);
    QCOMPARE(w->pmSort->actions().last()->text(), QStringLiteral("X) Cancel Sort"));
    QAction *a = w->pmSort->actions().at(item);
    QCOMPARE(a->text(), caption);
    const int rows = list().recordCount();
    // Collects the texts of any boxes; a sort from the menu must show none.
    ScopedMessageResponder boxes;
    a->trigger();
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'|')));
    // Sorting changes the order of the rows, never their number.
    QCOMPARE(list().recordCount(), rows);
    QCOMPARE(w->xsCurrentOrderBy, name);
    QCOMPARE(checkedSortItem(), item);
    QCOMPARE(outOfOrder(columnValues(list(), sortedField), descending), -1);
    hv::ui::DataGrid *g = w->dbgHALVERN;
    for (const hv::ui::DataColumn &c : g->columns()) {
      const int column = g->columnOfField(c.fieldName);
      // Row 1 as drawn unselected.
      const auto style = g->cellStyle(1, column, false);
      const bool lit = highlighted.contains(c.fieldName.toUpper());
      // CANCELED and COMPLETE are left out of the highlight and title image checks.
      if (c.fieldName.toUpper() == QLatin1String("CANCELED") || c.fieldName.toUpper() == QLatin1String("COMPLETE")) continue;
      QCOMPARE(style.font.bold(), lit);
      if (lit) QCOMPARE(style.background, kSkyBlue);
      // Title image 0 on highlighted columns, -1 on the five flag and sex columns, 1 on every
      // other column.
      QCOMPARE(g->titleImageOf(column), lit ? 0 : (QStringList{"ESCAPERISK", "SUICIDERISK", "MEDICATION", "FIRSTAPPEAR", "SEX"}.contains(c.fieldName.toUpper()) ? -1 : 1));
    }
    // A search afterwards keeps the order.
    w->fraHalvernSearch->actApply->trigger();
    QCOMPARE(list().recordCount(), rows);
    QCOMPARE(outOfOrder(columnValues(list(), sortedField), descending), -1);
  }

  // A click on each column title sorts the list by what the column shows,
  // a second click reverses it; the sort menu shows the sort the click
  // chose; searches go on working.
  void titleClickOnEveryColumn_data() {
    // Each field title's row says which menu item the click should check, or -1 when no item has
    // that sort. The three group titles map to the schedule, name and entry items.
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("group");
    QTest::addColumn<QString>("sortedField");
    QTest::addColumn<int>("menuItem");
    const QStringList fields = {"InJail", "SCHMOVDATE", "SCHMOVTIME", "LNAME", "FNAME", "MNAME", "ESCAPERISK",
                                "SUICIDERISK", "MEDICATION", "COMPLETE", "CANCELED", "FIRSTAPPEAR", "DEST", "SEX",
                                "COURT", "VEHICLE", "DATE", "TIME", "BOOKNO", "CreatedBy"};
    const QMap<QString, int> items = {{"LNAME", 1}, {"FNAME", 2}, {"MNAME", 3}, {"DEST", 5}, {"COURT", 6}, {"VEHICLE", 7}, {"BOOKNO", 9}};
    for (const QString &f : fields) QTest::newRow(qPrintable(f)) << f << false << f << items.value(f, -1);
    QTest::newRow("group Schedule") << "Schedule" << true << "SCHMOVDATE" << 0;
    QTest::newRow("group Name") << "Name" << true << "FULLNAME" << 4;
    QTest::newRow("group Entry") << "Entry" << true << "DATE" << 8;
  }
  void titleClickOnEveryColumn() {
    QFETCH(QString, title);
    QFETCH(bool, group);
    QFETCH(QString, sortedField);
    QFETCH(int, menuItem);
    const int rows = list().recordCount();
    ScopedMessageResponder boxes;
    // The named schedule and entry sorts are newest first unless reversed.
    const bool newestFirst = group && title != QLatin1String("Name");
    clickTitle(title, group);
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(list().recordCount(), rows);
    // A newest-first sort counts as descending when the sorter reports ascending. Schedule:
    // newestFirst is true, SortDescending false, so the values must run descending.
    const bool firstDescending = newestFirst != w->GridSorter->SortDescending();
    QCOMPARE(outOfOrder(columnValues(list(), sortedField), firstDescending), -1);
    QCOMPARE(checkedSortItem(), menuItem);
    // The sorter keeps the clicked title itself: the field name, or the group title.
    QCOMPARE(w->GridSorter->SortFieldName(), title);
    // A second click on the same title must reverse the order.
    clickTitle(title, group);
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(list().recordCount(), rows);
    QCOMPARE(outOfOrder(columnValues(list(), sortedField), !firstDescending), -1);
    // Searching afterwards keeps the rows and the order.
    w->fraHalvernSearch->actApply->trigger();
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(list().recordCount(), rows);
    QCOMPARE(outOfOrder(columnValues(list(), sortedField), !firstDescending), -1);
  }

  // Titles that name no sortable column say so and change nothing.
  void groupTitlesWithoutASort() {
    // Risk and Flags are group titles with no sort behind them.
    for (const QString &title : {QStringLiteral("Risk"), QStringLiteral("Flags")}) {
      // The order is read again for each title, so each click is checked against the state just
      // before it.
      const QString orderBy = GetOrderByTrimmed(&list());
      ScopedMessageResponder boxes;
      clickTitle(title, true);
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("This column cannot be sorted.")});
      QCOMPARE(GetOrderByTrimmed(&list()), orderBy);
    }
  }

  // The sorter's name checks the menu item of the same sort; other names
  // check none.
  void gridAfterSortMapping_data() {
    // Each row gives the sorter name set, the menu item it should check (-1 for none), and the
    // name stored on the window, e.g. "Name" gives item 4 and FULLNAME.
    QTest::addColumn<QString>("sortName");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("orderName");
    QTest::newRow("Schedule") << "Schedule" << 0 << "SCHEDULE";
    QTest::newRow("LNAME") << "LNAME" << 1 << "LNAME";
    QTest::newRow("FNAME") << "FNAME" << 2 << "FNAME";
    QTest::newRow("MNAME") << "MNAME" << 3 << "MNAME";
    QTest::newRow("Name") << "Name" << 4 << "FULLNAME";
    QTest::newRow("DEST") << "DEST" << 5 << "DEST";
    QTest::newRow("COURT") << "COURT" << 6 << "COURT";
    QTest::newRow("VEHICLE") << "VEHICLE" << 7 << "VEHICLE";
    QTest::newRow("Entry") << "Entry" << 8 << "ENTRY";
    QTest::newRow("BOOKNO") << "BOOKNO" << 9 << "BOOKNO";
    QTest::newRow("Event") << "Event" << -1 << "EVENT";
    QTest::newRow("SEX") << "SEX" << -1 << "SEX";
    QTest::newRow("SCHMOVDATE") << "SCHMOVDATE" << -1 << "SCHMOVDATE";
  }
  void gridAfterSortMapping() {
    QFETCH(QString, sortName);
    QFETCH(int, item);
    QFETCH(QString, orderName);
    // Set on the sorter directly, not through the menu, so the menu must follow the sorter.
    w->GridSorter->SetSortOrder(sortName, false);
    QCOMPARE(checkedSortItem(), item);
    QCOMPARE(w->xsCurrentOrderBy, orderName);
  }

  // An order the database refuses leaves the list, its order, the sorter
  // and the next search as they were.
  void aRefusedSortLeavesTheList() {
    // Starts from the last name sort with record 7 current, so the checks below can see whether
    // the current record moved.
    w->sortItems[1]->trigger();
    list().setRecNo(7);
    const QString key = list().fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const int rows = list().recordCount();
    const QString orderBy = GetOrderByTrimmed(&list());
    const QString sorted = w->GridSorter->SortFieldName();
    // Adds a sort definition naming a column the query lacks. The scope guard removes it even when
    // a check fails and returns early.
    w->GridSorter->AltSortDefs << QStringLiteral("Broken=NO_SUCH_COLUMN");
    auto restore = qScopeGuard([this] { w->GridSorter->AltSortDefs.removeLast(); });
    // The refused sort must throw, and afterwards the rows, the current record, the ORDER BY, the
    // sorter's name and the grid's row count must all be as before.
    QVERIFY_THROWS_EXCEPTION(std::exception, w->GridSorter->SetSortOrder(QStringLiteral("Broken"), false));
    QCOMPARE(list().recordCount(), rows);
    QCOMPARE(list().fieldByName(QStringLiteral("UNIQUEKEY")).asString(), key);
    QCOMPARE(GetOrderByTrimmed(&list()), orderBy);
    QCOMPARE(w->GridSorter->SortFieldName(), sorted);
    QCOMPARE(w->dbgHALVERN->model()->rowCount(), rows);
    // The next search must show no box and keep the same rows.
    ScopedMessageResponder boxes;
    w->fraHalvernSearch->actApply->trigger();
    QVERIFY(boxes.texts().isEmpty());
    QCOMPARE(list().recordCount(), rows);
  }

  // While a sort reads the rows again the list hears nothing; it is told
  // once, afterwards.
  void theListIsToldOncePerSort() {
    bool disabledWhileOpening = false;
    // Records whether the dataset's controls are disabled while it reopens for the sort.
    list().afterOpen = [&disabledWhileOpening](hv::db::DataSet &ds) { disabledWhileOpening = ds.controlsDisabled(); };
    auto restore = qScopeGuard([this] { list().afterOpen = nullptr; });
    // Two sorts must reset the list's model twice: once after each reopen, never during it.
    QSignalSpy resets(w->dbgHALVERN->model(), &QAbstractItemModel::modelReset);
    w->GridSorter->SetSortOrder(QStringLiteral("DEST"), false);
    w->GridSorter->SetSortOrder(QStringLiteral("DEST"), true);
    QVERIFY(disabledWhileOpening);
    QCOMPARE(resets.size(), 2);
    // Controls are enabled again once the sorts are done.
    QVERIFY(!list().controlsDisabled());
  }

  void showHideCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("search bar") << "search bar";
    QTest::newRow("saved searches") << "saved searches";
    QTest::newRow("tool bar") << "tool bar";
  }
  void showHideCommands() {
    QFETCH(QString, command);
    // Each command's menu item, its visible property, its real on-screen state and its pair of
    // captions are chosen together.
    QAction *item = command == QLatin1String("search bar")       ? w->miShowHideSearchBar
                    : command == QLatin1String("saved searches") ? w->miShowHideSavedSearches
                                                                 : w->miShowHideToolbar;
    auto visible = [&] {
      return command == QLatin1String("search bar")       ? w->SearchBarVisible()
             : command == QLatin1String("saved searches") ? w->SavedSearchesVisible()
                                                          : w->ToolbarVisible();
    };
    // Shown means the search bar's pane (index 0) or the saved searches' pane (index 1) has
    // height, or the tool bar widget is visible.
    auto shown = [&] {
      return command == QLatin1String("search bar")       ? w->SplitSearchBar->sizes().value(0) > 0
             : command == QLatin1String("saved searches") ? w->SplitSavedSearches->sizes().value(1) > 0
                                                          : w->pnlToolBar->isVisible();
    };
    const QStringList captions = command == QLatin1String("search bar")
                                     ? QStringList{"Hide &Search Bar", "Show &Search Bar"}
                                 : command == QLatin1String("saved searches") ? QStringList{"Hide Saved Sea&rches", "Show Saved Sea&rches"}
                                                                              : QStringList{"Hide &Toolbar", "Show &Toolbar"};
    // Two triggers go from shown to hidden and back, and the caption follows each time: Hide while
    // shown, Show while hidden.
    QVERIFY(visible());
    QVERIFY(shown());
    QCOMPARE(item->text(), captions[0]);
    item->trigger();
    QVERIFY(!visible());
    QVERIFY(!shown());
    QCOMPARE(item->text(), captions[1]);
    item->trigger();
    QVERIFY(visible());
    QVERIFY(shown());
    QCOMPARE(item->text(), captions[0]);
  }

  // Moving a splitter sets the pane's property from the splitter.
  void movingTheSplitters() {
    // setSizes does not emit splitterMoved, so the signal is emitted by hand, as a drag of the
    // handle would emit it.
    w->SplitSearchBar->setSizes({0, 500});
    emit w->SplitSearchBar->splitterMoved(0, 1);
    QVERIFY(!w->SearchBarVisible());
    QCOMPARE(w->miShowHideSearchBar->text(), QStringLiteral("Show &Search Bar"));
    // Showing the search bar again must give its pane height, which undoes the collapse for later
    // tests.
    w->setSearchBarVisible(true);
    QVERIFY(w->SplitSearchBar->sizes().value(0) > 0);
  }

  // The colour rules of the list's cells, later rules over earlier ones.
  void cellColours() {
    // Starts from the schedule sort, which is also the order the other tests leave least
    // disturbed.
    w->sortItems[0]->trigger();
    hv::ui::DataGrid *g = w->dbgHALVERN;
    hv::db::DataSet &q = list();
    const QColor red(0xFF, 0, 0), aqua(0, 0xFF, 0xFF), yellow(0xFF, 0xFF, 0), lime(0, 0xFF, 0), green(0, 0x80, 0),
        navy(0, 0, 0x80);
    // Counts, per rule, the rows where it applied. Each must be above 0 so the data exercises
    // every rule.
    int seen[6] = {};
    for (int r = 0; r < q.recordCount(); ++r) {
      // show is held for the whole body; the field reads and the cellStyle calls for row r below
      // are all made inside it.
      hv::db::DataSet::DisplayRow show(q, r);
      auto flag = [&q](const char *f) { return q.fieldByName(QLatin1String(f)).asBoolean(); };
      auto bg = [&](const char *f) { return g->cellStyle(r, g->columnOfField(QLatin1String(f)), false).background; };
      if (flag("ESCAPERISK")) {
        QCOMPARE(bg("ESCAPERISK"), red);
        ++seen[0];
      }
      if (flag("SUICIDERISK")) {
        QCOMPARE(bg("SUICIDERISK"), red);
        ++seen[1];
      }
      if (flag("MEDICATION")) {
        QCOMPARE(bg("MEDICATION"), aqua);
        ++seen[2];
      }
      if (flag("FIRSTAPPEAR")) {
        QCOMPARE(bg("FIRSTAPPEAR"), yellow);
        ++seen[3];
      }
      // InJail is checked for NULL before it is read as an integer; only the value 1 paints the
      // cell.
      if (!q.fieldByName(QStringLiteral("InJail")).isNull() && q.fieldByName(QStringLiteral("InJail")).asInteger() == 1) {
        QCOMPARE(bg("InJail"), lime);
        ++seen[4];
      }
      const QString sex = q.fieldByName(QStringLiteral("SEX")).asString();
      // The DEST cell's text colour follows SEX: F is green, M navy, empty or U black. Other
      // values are not checked.
      const QColor font = g->cellStyle(r, g->columnOfField(QStringLiteral("DEST")), false).foreground;
      if (sex == QLatin1String("F")) QCOMPARE(font, green);
      if (sex == QLatin1String("M")) QCOMPARE(font, navy);
      if (sex.isEmpty() || sex == QLatin1String("U")) QCOMPARE(font, QColor(Qt::black));
      if (sex == QLatin1String("F")) ++seen[5];
      // The selected row: aqua, bold.
      const auto selected = g->cellStyle(r, g->columnOfField(QStringLiteral("DEST")), true);
      QCOMPARE(selected.foreground, aqua);
      QVERIFY(selected.font.bold());
      // Plain cells are not painted.
      if (!flag("ESCAPERISK")) QVERIFY(bg("ESCAPERISK") != red);
    }
    // The index of a rule that never applied is printed on failure.
    for (int i = 0; i < 6; ++i) QVERIFY2(seen[i] > 0, qPrintable(QString::number(i)));
  }
};

QTEST_MAIN(TestMainWindowSort)
#include "test_mainwindow_sort.moc"
