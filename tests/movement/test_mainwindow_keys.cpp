// The main window's keys, pressed as an officer presses them (real key
// events on the window): every key of the window has one owner in each of
// the window's states, each key runs its command wherever the focus is, the
// list opens a movement on a double click, Space is Find's key except where
// it is typed, and Tab walks the visible controls and leaves the list.
#include <QTest>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>

#include "mainwindow_fixture.h"
#include "movement/dmMove.h"
#include "movement/faHalvernSearch.h"
#include "movement/faSavedSearches.h"
#include "movement/fmMoveMainMenu.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/shortcutcheck.h"

using hv::ui::ScopedMessageResponder;

namespace {
// While it lives, View Record is enabled and counts its runs (the record
// window itself belongs to another screen).
class ViewCounter {
 public:
  // Enables View Record and replaces its handler with one that counts runs. The handler captures
  // this, so the counter must live longer than any key press or click the test expects to count.
  explicit ViewCounter(hv::ui::Action *a) : a_(a) {
    a_->setEnabled(true);
    a_->setOnExecute([this] { ++runs; });
  }
  ~ViewCounter() {
    // The handler is cleared first, so a later run of View Record cannot reach this object once it
    // is gone.
    a_->setOnExecute({});
    // Leaves View Record disabled, whatever it was before, so the tests that follow see it off.
    a_->setEnabled(false);
  }
  // Runs of View Record while this counter lives; the tests expect exactly 1 after a single press
  // or double click.
  int runs = 0;

 private:
  hv::ui::Action *a_;
};
}  // namespace

// One suite and one window serve every test function, so each test puts back what it changes: the
// search page, the time window, pane visibility and the search fields.
class TestMainWindowKeys : public QObject {
  Q_OBJECT
  std::unique_ptr<mainwindow_test::MainWindowSuite> suite;
  // Destroyed before the suite in cleanupTestCase, the reverse of the order in which they are
  // made.
  std::unique_ptr<TfrmHalvernMainMenu> w;

  // The window is activated first because focus only counts inside the active window. QTRY_VERIFY
  // waits because activation and focus arrive as events.
  void focusList() {
    w->activateWindow();
    w->dbgHALVERN->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(w->dbgHALVERN->hasFocus());
  }
  // True when the focused widget is the search frame or lies anywhere inside it; false when no
  // widget has the focus.
  bool focusInSearch() const {
    QWidget *f = QApplication::focusWidget();
    return f && w->fraHalvernSearch->isAncestorOf(f);
  }
  // Keys go to the window, not to the focused control, so each command must be reached through the
  // window whichever child has the focus. Data rows carry the key as a plain int, so it is cast
  // back to Qt::Key here.
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(w.get(), Qt::Key(key), modifiers);
  }
  // Empty when no key has two owners; otherwise one line made of the state's label and every clash
  // joined with " | ", e.g. "page 2: Alt+X: ... | ...".
  QString checkAmbiguous(const QString &state) {
    const QStringList lines = hv::ui::ambiguousShortcuts(w.get());
    return lines.isEmpty() ? QString() : state + QStringLiteral(": ") + lines.join(QStringLiteral(" | "));
  }

 private slots:
  // Needs more than 20 rows in the movement list, because the tests click rows and search from
  // real records.
  void initTestCase() {
    suite = std::make_unique<mainwindow_test::MainWindowSuite>();
    w = suite->openOnAll(QStringLiteral("DEMO_FA"));
    QVERIFY(w);
    QVERIFY(dtmMove->qryMove.recordCount() > 20);
  }
  void cleanupTestCase() {
    w.reset();
    suite.reset();
  }
  // Runs before each test, so every test starts with the list focused. The responder answers any
  // box that shows up while focusing, and it ends with init.
  void init() {
    ScopedMessageResponder ignore;
    focusList();
  }

  // Every key of the window has one owner, on each search page, with the
  // advanced search, and with the panes and the tool bar hidden.
  void everyKeyHasOneOwner() {
    // One entry per state checked; states with no clash add an empty string, which is removed
    // before the verdict.
    QStringList found;
    QTabWidget *pages = w->fraHalvernSearch->pcSearch;
    // Five search pages are walked. Labels count from 1, so index 0 is reported as "page 1".
    for (int page = 0; page < 5; ++page) {
      pages->setCurrentIndex(page);
      // Lets the page switch take effect, hiding one page's controls and showing the next page's,
      // before owners are counted.
      QApplication::processEvents();
      found << checkAmbiguous(QStringLiteral("page %1").arg(page + 1));
    }
    // Advanced search is checked with page 0 showing, then switched off again before the next
    // state.
    pages->setCurrentIndex(0);
    w->fraHalvernSearch->SetAdvancedSearchEnabled(true);
    found << checkAmbiguous(QStringLiteral("advanced search"));
    w->fraHalvernSearch->SetAdvancedSearchEnabled(false);
    // Each hidden state is undone right after its check, so each check differs from the normal
    // window in one respect only and later tests get the window back whole.
    w->setToolbarVisible(false);
    found << checkAmbiguous(QStringLiteral("tool bar hidden"));
    w->setToolbarVisible(true);
    w->setSavedSearchesVisible(false);
    w->setSearchBarVisible(false);
    found << checkAmbiguous(QStringLiteral("panes hidden"));
    w->setSearchBarVisible(true);
    w->setSavedSearchesVisible(true);
    // A non-empty list fails the test and prints each state's clashes on its own line.
    found.removeAll(QString());
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
  }

  // The check finds two owners of one key.
  void aSecondOwnerIsFound() {
    // The mnemonic "&x" gives the button Alt+X, which actExit already owns. The button is shown
    // because only visible controls take part in the check.
    auto *extra = new QPushButton(QStringLiteral("E&xtra"), w->pnlToolBar);
    extra->show();
    const QStringList lines = hv::ui::ambiguousShortcuts(w.get());
    // The button is deleted before any comparison, because a failing QCOMPARE returns at once and
    // would leave it in the shared window.
    delete extra;
    // Exactly one clash is reported. It starts with the key and names both owners.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().startsWith(QStringLiteral("Alt+X: ")), qPrintable(lines.front()));
    QVERIFY(lines.front().contains(QStringLiteral("E&xtra")));
    QVERIFY(lines.front().contains(QStringLiteral("actExit")));
    // With the button gone the window is clear again, which shows that the extra button was the
    // only cause.
    QVERIFY(hv::ui::ambiguousShortcuts(w.get()).isEmpty());
  }

  // Each row gives a key, its modifiers as an int, and a command word that selects the check to
  // run. For "window N" and "page N", the trailing digit is the expected button id or page index.
  void keysRunTheirCommands_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command");
    // Kept as plain ints because the modifiers column is typed int.
    const int alt = int(Qt::AltModifier), none = 0;
    QTest::newRow("Alt+X: Exit") << int(Qt::Key_X) << alt << "exit";
    QTest::newRow("F1: Help") << int(Qt::Key_F1) << none << "help";
    QTest::newRow("F4: Change Sort Order") << int(Qt::Key_F4) << none << "sort menu";
    QTest::newRow("F8: Search") << int(Qt::Key_F8) << none << "search";
    QTest::newRow("F9: Save Search") << int(Qt::Key_F9) << none << "save search";
    QTest::newRow("F10: Clear") << int(Qt::Key_F10) << none << "clear";
    QTest::newRow("Alt+F: Find") << int(Qt::Key_F) << alt << "find";
    QTest::newRow("Space: Find") << int(Qt::Key_Space) << none << "find";
    QTest::newRow("Alt+V: View Record") << int(Qt::Key_V) << alt << "view";
    QTest::newRow("Alt+P: Mark Completed") << int(Qt::Key_P) << alt << "mark completed";
    QTest::newRow("Alt+N: Mark Cancelled") << int(Qt::Key_N) << alt << "mark cancelled";
    // Alt+T should check the time button with id 0, Alt+A the one with id 4.
    QTest::newRow("Alt+T: 24 Hrs") << int(Qt::Key_T) << alt << "window 0";
    QTest::newRow("Alt+A: All") << int(Qt::Key_A) << alt << "window 4";
    // Alt+1 to Alt+5 select pages by index from 0: Alt+3 shows index 2.
    QTest::newRow("Alt+1: Name page") << int(Qt::Key_1) << alt << "page 0";
    QTest::newRow("Alt+3: Date and Time page") << int(Qt::Key_3) << alt << "page 2";
    QTest::newRow("Alt+5: Status page") << int(Qt::Key_5) << alt << "page 4";
    QTest::newRow("Alt+H: Help menu") << int(Qt::Key_H) << alt << "help menu";
  }
  // Every spy is set up before the press, but each row checks only the spy for its own command.
  void keysRunTheirCommands() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, command);
    QSignalSpy help(w->miHelp, &QAction::triggered);
    QSignalSpy search(w->fraHalvernSearch->actApply, &QAction::triggered);
    QSignalSpy save(w->fraHalvernSearch->actSave, &QAction::triggered);
    QSignalSpy clear(w->fraHalvernSearch->actClearAll, &QAction::triggered);
    QSignalSpy completed(w->actMarkCompleted, &QAction::triggered);
    QSignalSpy cancelled(w->actMarkCanceled, &QAction::triggered);
    // View Record is enabled and counted only for this row.
    ViewCounter viewed(w->actViewRecord);
    // The start state is set so the key has something to change: "window 0" starts from button 4
    // and "window 4" from button 0. Page rows start on index 1, so Alt+1, Alt+3 and Alt+5 each
    // move away from it.
    if (command == QLatin1String("window 0")) w->rgLastXTimeItems->button(4)->setChecked(true);
    if (command == QLatin1String("window 4")) w->rgLastXTimeItems->button(0)->setChecked(true);
    if (command.startsWith(QLatin1String("page"))) w->fraHalvernSearch->pcSearch->setCurrentIndex(1);
    // The focus goes back to the list after these changes, so every key is pressed with the list
    // focused.
    focusList();

    // Boxes are answered No, so Exit's confirmation keeps the window open for the remaining rows.
    ScopedMessageResponder boxes({hv::ui::mrNo});
    press(key, Qt::KeyboardModifiers(modifiers));

    if (command == QLatin1String("exit")) {
      // The confirmation must be the only box shown, and with No answered the window stays
      // visible.
      QTRY_COMPARE(boxes.texts(), QStringList{QStringLiteral("Are you sure you want to exit Halvern?")});
      QVERIFY(w->isVisible());
    } else if (command == QLatin1String("help")) {
      QCOMPARE(help.size(), 1);
    } else if (command == QLatin1String("sort menu")) {
      QTRY_VERIFY(w->pmSort->isVisible());
      // Closed here so the open menu does not take the next row's keys.
      w->pmSort->close();
    } else if (command == QLatin1String("search")) {
      QCOMPARE(search.size(), 1);
    } else if (command == QLatin1String("save search")) {
      QCOMPARE(save.size(), 1);
    } else if (command == QLatin1String("clear")) {
      QCOMPARE(clear.size(), 1);
    } else if (command == QLatin1String("find")) {
      // Find moves the focus into the search frame and leaves the search bar shown.
      QTRY_VERIFY(focusInSearch());
      QVERIFY(w->SearchBarVisible());
    } else if (command == QLatin1String("view")) {
      QTRY_COMPARE(viewed.runs, 1);
    } else if (command == QLatin1String("mark completed")) {
      QTRY_COMPARE(completed.size(), 1);
    } else if (command == QLatin1String("mark cancelled")) {
      QTRY_COMPARE(cancelled.size(), 1);
    } else if (command.startsWith(QLatin1String("window"))) {
      // The expected id comes from the command's last character: "window 4" gives 4.
      QTRY_COMPARE(w->rgLastXTimeItems->checkedId(), command.back().digitValue());
    } else if (command.startsWith(QLatin1String("page"))) {
      QTRY_COMPARE(w->fraHalvernSearch->pcSearch->currentIndex(), command.back().digitValue());
      // Page 0 is put back for the rows and tests that follow.
      w->fraHalvernSearch->pcSearch->setCurrentIndex(0);
    } else if (command == QLatin1String("help menu")) {
      // The help menu is taken as the first object associated with miHelp. It is null when there
      // is none or when that object is not a QMenu, and the QVERIFY below then fails.
      QMenu *helpMenu = w->miHelp->associatedObjects().isEmpty() ? nullptr : qobject_cast<QMenu *>(w->miHelp->associatedObjects().front());
      QVERIFY(helpMenu);
      QTRY_VERIFY(helpMenu->isVisible());
      helpMenu->close();
    } else {
      QFAIL("unknown command");
    }
    // The time window goes back to button 4 (Alt+A, "All") for the next row. click(), unlike
    // setChecked(), also emits clicked, so the window reacts as it would to a user.
    w->rgLastXTimeItems->button(4)->click();
  }

  // F8 searches with what the search fields hold while the list has the
  // focus.
  void f8SearchesFromTheList() {
    auto *frame = w->fraHalvernSearch;
    frame->pcSearch->setCurrentIndex(0);
    // Uses the current record's last name, so the search is sure to find at least that record.
    const QString last = dtmMove->qryMove.fieldByName(QStringLiteral("LNAME")).asString();
    QVERIFY(!last.isEmpty());
    frame->edtLastName->setText(last);
    focusList();
    press(Qt::Key_F8);
    // The expected count comes from the database with the same filter: names starting with the
    // text, at the current record's facility. Single quotes are doubled for SQL, so O'NEIL becomes
    // O''NEIL.
    const int expected = suite->scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE M JOIN Karrow_KRHisto_View B ON B.BOOKNO = M.BOOKNO "
                                                      "WHERE B.LNAME LIKE '%1%' AND M.FACICODE = '%2'")
                                           .arg(QString(last).replace(u'\'', QLatin1String("''")),
                                                     dtmMove->qryMove.fieldByName(QStringLiteral("FACICODE")).asString()))
                             .toInt();
    // Compared with the database count capped at 1000, the most rows the list is expected to hold
    // after a search.
    QTRY_COMPARE(dtmMove->qryMove.recordCount(), qMin(expected, 1000));
    // Every row found must start with the name, which shows that the filter was a prefix match on
    // LNAME.
    for (dtmMove->qryMove.first(); !dtmMove->qryMove.eof(); dtmMove->qryMove.next())
      QVERIFY(dtmMove->qryMove.fieldByName(QStringLiteral("LNAME")).asString().startsWith(last));
    // The field is emptied and F8 is pressed again with the list still focused, so later tests see
    // the unfiltered list.
    frame->edtLastName->clear();
    press(Qt::Key_F8);
  }

  // Space types into the search fields and presses the focused button; on
  // the list it is Find's key again.
  void spaceIsTypedInTheSearchAndFindsFromTheList() {
    QLineEdit *edit = w->fraHalvernSearch->edtLastName;
    edit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    // While the edit has the focus, Find has no shortcut, so Space reaches the edit as a typed
    // character.
    QVERIFY(w->miFind->shortcut().isEmpty());
    QTest::keyClicks(edit, QStringLiteral("DE LA"));
    QCOMPARE(edit->text(), QStringLiteral("DE LA"));
    edit->clear();
    focusList();
    // With the list focused, Space is Find's shortcut again.
    QCOMPARE(w->miFind->shortcut(), QKeySequence(Qt::Key_Space));
    press(Qt::Key_Space);
    QTRY_VERIFY(focusInSearch());
  }

  void doubleClickOpensTheMovement() {
    ViewCounter viewed(w->actViewRecord);
    hv::ui::DataGrid *g = w->dbgHALVERN;
    // Row 2, LNAME column: the initial check for more than 20 rows guarantees that the row exists.
    const QRect cell = g->visualRect(g->model()->index(2, g->columnOfField(QStringLiteral("LNAME"))));
    // A single click first selects the row, then the double click opens it, which should run View
    // Record once.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(viewed.runs, 1);
    // Disabled, it opens nothing.
    w->actViewRecord->setEnabled(false);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(viewed.runs, 1);
  }

  // Tab from the first search field walks visible controls only, reaches
  // the list, leaves it with the next Tab and comes back round.
  void tabWalksTheVisibleControls() {
    QLineEdit *first = w->fraHalvernSearch->edtLastName;
    first->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(first->hasFocus());
    QStringList chain;
    bool sawList = false, sawToolbar = false, backAtStart = false;
    // At most 60 Tabs; the loop stops as soon as the focus returns to the first search field.
    for (int i = 0; i < 60 && !backAtStart; ++i) {
      // Each Tab goes to whichever widget has the focus, as a real key press would.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget *f = QApplication::focusWidget();
      QVERIFY(f);
      // Records each stop by object name, or by class name when unnamed, for the failure messages.
      chain << (f->objectName().isEmpty() ? QString::fromLatin1(f->metaObject()->className()) : f->objectName());
      // Every stop must be visible and not wholly clipped, e.g. not a control inside a hidden
      // pane.
      QVERIFY2(f->isVisible() && !f->visibleRegion().isEmpty(), qPrintable(chain.join(QStringLiteral(" > "))));
      if (f == w->dbgHALVERN) {
        sawList = true;
        // From the list, one more Tab must move the focus out instead of being used inside the
        // grid.
        QTest::keyClick(f, Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() != w->dbgHALVERN, "Tab stays in the list");
        QWidget *next = QApplication::focusWidget();
        chain << (next->objectName().isEmpty() ? QString::fromLatin1(next->metaObject()->className()) : next->objectName());
      }
      if (w->pnlToolBar->isAncestorOf(QApplication::focusWidget())) sawToolbar = true;
      // Checked after every step, including the extra step taken from the list.
      backAtStart = QApplication::focusWidget() == first;
    }
    QVERIFY2(sawList, qPrintable(chain.join(QStringLiteral(" > "))));
    QVERIFY2(sawToolbar, qPrintable(chain.join(QStringLiteral(" > "))));
    QVERIFY2(backAtStart, qPrintable(chain.join(QStringLiteral(" > "))));
    // The search controls come before the list, the list before the time
    // window and the tool bar.
    const int list = int(chain.indexOf(QStringLiteral("dbgHALVERN")));
    QVERIFY2(chain.indexOf(QStringLiteral("btnApply")) < list, qPrintable(chain.join(QStringLiteral(" > "))));
    // The tool bar's exit button must come after the list in the walk.
    QVERIFY2(list < chain.indexOf(QStringLiteral("btnExit")), qPrintable(chain.join(QStringLiteral(" > "))));
  }
};

QTEST_MAIN(TestMainWindowKeys)
#include "test_mainwindow_keys.moc"
