// Text typed into a control and not yet taken (a picker's date, a number
// that does not read, a drop-down combo's text, an unbound picker's date)
// reaches the action whatever starts it: a button's Alt key or click, a
// tool button, a menu-bar item, a menu item's shortcut, an Action, a
// grid's double click, Enter on the default button; a field's exit runs
// before the action, once. A text the control
// refuses is told once with the control's own message, and the action
// does not run. The window's save reads the record's state first, as the
// windows' saves do ("nothing changed, nothing saved").
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include "grid_fixture.h"
#include "platform/db/dberror.h"
#include "platform/sys/abort.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/typedinput.h"
#include "platform/ui/wayout.h"
#include "support/uitest.h"

using namespace hv::ui;
using hv::db::DataSet;
using hv::db::DataSetState;

namespace {

// A window with one control of each kind over the first movement, and a
// save reachable by every kind of trigger.
struct Window {
  QDialog dialog;
  QMenuBar *bar = nullptr;
  QAction *barSave = nullptr, *menuSave = nullptr, *toolSave = nullptr;
  Action *actSave = nullptr;
  DBDateTimePicker *date = nullptr;
  DBEdit *number = nullptr;
  DBLookupCombo *combo = nullptr;
  DateTimePicker *unbound = nullptr;
  QPushButton *button = nullptr;
  QToolButton *tool = nullptr;
  DataGrid *grid = nullptr;
  DataGrid *cells = nullptr;  // the movements, the name's cells editable
  int runs = 0;
  QDate seenUnbound;
  int exits = 0;        // the number field's exit, as a screen's check
  int exitsAtRun = -1;  // as the action found them
  int comboExits = 0;   // the combo's exit, likewise
  int comboExitsAtRun = -1;

  Window(DataSet *moves, DataSet *courts) {
    auto *v = new QVBoxLayout(&dialog);
    bar = new QMenuBar(&dialog);
    barSave = bar->addAction(QStringLiteral("Save &Now"));
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    menuSave = file->addAction(QStringLiteral("Save"));
    menuSave->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    dialog.addAction(menuSave);
    v->setMenuBar(bar);
    date = new DBDateTimePicker(PickerKind::Date, &dialog);
    date->setDataSet(moves);
    date->setDataField(QStringLiteral("SCHMOVDATE"));
    number = new DBEdit(&dialog);
    number->setDataSet(moves);
    number->setDataField(QStringLiteral("MOVEINT"));
    combo = new DBLookupCombo(&dialog);
    combo->setLookupTable(courts);
    combo->setLookupField(QStringLiteral("COURT"));
    combo->setComboStyle(DBLookupCombo::Style::DropDown);
    combo->setDataSet(moves);
    combo->setDataField(QStringLiteral("DEST"));
    unbound = new DateTimePicker(PickerKind::Date, &dialog);
    unbound->setDate(QDate(2026, 1, 1));
    for (QWidget *w : std::initializer_list<QWidget *>{date, number, combo, unbound}) v->addWidget(w);
    grid = new DataGrid(&dialog);
    grid->setDataSet(courts);
    grid->setColumns({DataColumn(QStringLiteral("COURT"), 20)});
    v->addWidget(grid);
    cells = new DataGrid(&dialog);
    cells->setDataSet(moves);
    cells->setColumns({DataColumn(QStringLiteral("LNAME"), 20)});
    cells->dataModel()->setEditable(true);
    cells->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    v->addWidget(cells);
    auto *row = new QHBoxLayout;
    button = new QPushButton(QStringLiteral("&Save"), &dialog);
    button->setAutoDefault(false);
    button->setDefault(true);
    tool = new QToolButton(&dialog);
    toolSave = new QAction(QStringLiteral("Save (tool)"), &dialog);
    tool->setDefaultAction(toolSave);
    row->addWidget(button);
    row->addWidget(tool);
    v->addLayout(row);
    actSave = new Action(QStringLiteral("Save (action)"), &dialog);
    actSave->setOnExecute([this, moves] { save(moves); });
    const auto run = [this, moves] { save(moves); };
    QObject::connect(button, &QPushButton::clicked, &dialog, run);
    QObject::connect(barSave, &QAction::triggered, &dialog, run);
    QObject::connect(menuSave, &QAction::triggered, &dialog, run);
    QObject::connect(toolSave, &QAction::triggered, &dialog, run);
    QObject::connect(grid, &DataGrid::rowActivated, &dialog, run);
    QObject::connect(number, &DBEdit::exited, &dialog, [this] { ++exits; });
    QObject::connect(combo, &DBLookupCombo::exited, &dialog, [this] { ++comboExits; });
    // Captions that follow the record, as the windows' do: taking the
    // typed text puts the record into edit and changes them, their Alt
    // keys with them.
    QObject::connect(moves, &DataSet::stateChanged, &dialog, [this, moves] {
      const bool editing = moves->pendingEdit();
      button->setText(editing ? QStringLiteral("&Save Changes") : QStringLiteral("&Save"));
      barSave->setText(editing ? QStringLiteral("Save Changes &Now") : QStringLiteral("Save &Now"));
    });
    dialog.resize(500, 500);
  }

  // As the windows save: nothing changed, nothing stored.
  void save(DataSet *moves) {
    ++runs;
    seenUnbound = unbound->date();
    exitsAtRun = exits;
    comboExitsAtRun = comboExits;
    if (moves->pendingEdit() && moves->modified()) moves->post();
  }
};

// A window whose Close turns into Cancel and whose record shows its edit
// as the record windows' do. Its date box is no data-aware one: the
// screen copies the date into the record as the box takes it, so typing
// into it begins no edit, and only its text handed over does.
// Its close box meets the way out, as the windows' does.
class WayOutDialog : public QDialog {
 protected:
  void closeEvent(QCloseEvent *e) override {
    if (runWayOut(this)) e->ignore();
  }
};

struct CopyingWindow {
  WayOutDialog dialog;
  DateTimePicker *copied = nullptr;
  Action *actClose = nullptr, *actSaveSoFar = nullptr;
  ActionButton *close = nullptr, *saveSoFar = nullptr;
  int closes = 0, saves = 0;

  explicit CopyingWindow(DataSet *moves) {
    auto *v = new QVBoxLayout(&dialog);
    copied = new DateTimePicker(PickerKind::Date, &dialog);
    copied->setDate(QDate(2026, 3, 1));
    v->addWidget(copied);
    QObject::connect(copied, &DateTimePicker::valueChanged, &dialog, [this, moves] {
      if (!moves->pendingEdit()) moves->edit();
      moves->fieldByName(QStringLiteral("SCHMOVDATE")).setValue(QDateTime(copied->date(), QTime(0, 0)));
    });
    actClose = new Action(QStringLiteral("&Close"), &dialog);
    actClose->setOnUpdate([this, moves] {
      actClose->setText(moves->pendingEdit() ? QStringLiteral("&Cancel") : QStringLiteral("&Close"));
    });
    // As the windows' Cancel: the change is given up, the window goes.
    actClose->setOnExecute([this, moves] {
      ++closes;
      if (moves->pendingEdit()) moves->cancel();
      dialog.hide();
    });
    actSaveSoFar = new Action(QStringLiteral("&Save So Far"), &dialog);
    actSaveSoFar->setOnExecute([this, moves] {
      ++saves;
      if (moves->pendingEdit() && moves->modified()) moves->post();
    });
    close = new ActionButton(actClose, &dialog);
    saveSoFar = new ActionButton(actSaveSoFar, &dialog);
    for (QPushButton *b : {static_cast<QPushButton *>(close), static_cast<QPushButton *>(saveSoFar)}) {
      b->setAutoDefault(false);
      v->addWidget(b);
    }
    setWayOut(&dialog, [this] { actClose->execute(); });
    handOverTypedInputOnClose(&dialog);
    dialog.resize(300, 200);
    moves_ = moves;
  }
  // A grid over the movements whose cells are edited in place (a double
  // click or F2), added to the window.
  DataGrid *addCells(const QList<DataColumn> &columns) {
    auto *cells = new DataGrid(&dialog);
    cells->setDataSet(moves_);
    cells->setColumns(columns);
    cells->dataModel()->setEditable(true);
    cells->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    dialog.layout()->addWidget(cells);
    return cells;
  }

 private:
  DataSet *moves_ = nullptr;
};

}  // namespace

class TestTypedInput : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::GridFixture> fx;
  std::unique_ptr<DataSet> moves, courts;

  QVariant stored(const QString &column) {
    return fx->scalar(QStringLiteral("SELECT %1 FROM KRMOVE WHERE UNIQUEKEY = 'K1'").arg(column));
  }

 private slots:
  void init() {
    hv::sys::formatSettings() = hv::sys::FormatSettings();
    fx = std::make_unique<hv::test::GridFixture>();
    moves = fx->movements();
    moves->open();
    courts = fx->query(QStringLiteral("SELECT COURT, CITY, UNIQUEKEY FROM CFGCOURT ORDER BY COURT"), QStringLiteral("qryCourts"));
    courts->open();
  }
  void cleanup() {
    moves.reset();
    courts.reset();
    fx.reset();
  }

  void typedTextReachesTheAction_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("control");
    const QStringList triggers{"button Alt key",       "button click", "tool button",       "menu-bar item",
                               "menu-bar item's Alt key", "menu item's shortcut", "Action", "grid double click",
                               "Enter (default button)"};
    const QStringList controls{"date",         "date before 1753", "number that does not read",
                               "combo text",   "unbound date",     "grid cell", "number (its exit)",
                               "combo text (its exit)"};
    for (const QString &t : triggers)
      for (const QString &c : controls) QTest::addRow("%s, %s", qPrintable(t), qPrintable(c)) << t << c;
  }
  void typedTextReachesTheAction() {
    QFETCH(QString, trigger);
    QFETCH(QString, control);
    // Answers every box, also those a control left holding text would
    // show as its window goes.
    ScopedMessageResponder boxes;
    Window w(moves.get(), courts.get());
    w.dialog.show();
    QApplication::setActiveWindow(&w.dialog);
    QVERIFY(QTest::qWaitForWindowActive(&w.dialog));

    // What is typed, into which box, and what the action must find.
    struct Case {
      std::function<QWidget *()> box;
      QString typed;
      QString refusal;  // the control's own message; empty when taken
    };
    const auto cellEditor = [&w] {
      const QModelIndex first = w.cells->model()->index(0, 0);
      w.cells->setCurrentIndex(first);
      w.cells->edit(first);
      return QApplication::focusWidget();
    };
    const QHash<QString, Case> cases{
        {"date", {[&w] { return w.date->lineEdit(); }, "3/20/2026", {}}},
        {"date before 1753",
         {[&w] { return w.date->lineEdit(); }, "1/1/1700",
          "'1/1/1700' is not a valid date: dates before 1/1/1753 or after 12/31/9999 cannot be stored."}},
        {"number that does not read", {[&w] { return w.number; }, "12x", "'12x' is not a valid integer value"}},
        {"number (its exit)", {[&w] { return w.number; }, "12", {}}},
        {"combo text", {[&w] { return w.combo->lineEdit(); }, "HOSPITAL", {}}},
        // Keys reach the combo, which has the focus, as the officer's do.
        {"combo text (its exit)", {[&w] { return w.combo; }, "HOSPITAL", {}}},
        {"unbound date", {[&w] { return w.unbound->lineEdit(); }, "3/21/2026", {}}},
        {"grid cell", {cellEditor, "ADAMSON", {}}},
    };
    const Case c = cases.value(control);
    const bool refused = !c.refusal.isEmpty();
    QWidget *box = c.box();
    QVERIFY(box);
    box->setFocus();
    QVERIFY(box->hasFocus());
    if (auto *line = qobject_cast<QLineEdit *>(box)) line->selectAll();
    if (box == w.combo) w.combo->lineEdit()->selectAll();
    QTest::keyClicks(box, c.typed);
    // Enter in a grid's cell ends the cell's edit, as the grids do.
    const int runsExpected = refused || (control == QLatin1String("grid cell") && trigger.startsWith(u"Enter")) ? 0 : 1;

    if (trigger == QLatin1String("button Alt key")) {
      QTest::keyClick(&w.dialog, Qt::Key_S, Qt::AltModifier);
      // The button's Alt key clicks it a moment later.
      hv::test::runEventLoop(300);
    } else if (trigger == QLatin1String("button click")) {
      QTest::mouseClick(w.button, Qt::LeftButton);
    } else if (trigger == QLatin1String("tool button")) {
      QTest::mouseClick(w.tool, Qt::LeftButton);
    } else if (trigger == QLatin1String("menu-bar item")) {
      QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.bar->actionGeometry(w.barSave).center());
    } else if (trigger == QLatin1String("menu-bar item's Alt key")) {
      QTest::keyClick(box, Qt::Key_N, Qt::AltModifier);
    } else if (trigger == QLatin1String("menu item's shortcut")) {
      QTest::keyClick(box, Qt::Key_F1, Qt::ShiftModifier);
    } else if (trigger == QLatin1String("Action")) {
      w.actSave->execute();
    } else if (trigger == QLatin1String("grid double click")) {
      const QPoint cell = w.grid->visualRect(w.grid->model()->index(0, 0)).center();
      QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, cell);
      QTest::mouseDClick(w.grid->viewport(), Qt::LeftButton, {}, cell);
    } else if (trigger == QLatin1String("Enter (default button)")) {
      QTest::keyClick(box, Qt::Key_Return);
    }
    QApplication::processEvents();

    QCOMPARE(boxes.texts(), refused ? QStringList{c.refusal} : QStringList{});
    QCOMPARE(w.runs, runsExpected);
    QVERIFY(w.dialog.isVisible());
    if (control == QLatin1String("date"))
      QCOMPARE(stored(QStringLiteral("SCHMOVDATE")).toString(), QStringLiteral("2026-03-20 00:00:00"));
    if (control.startsWith(QLatin1String("combo text")))
      QCOMPARE(stored(QStringLiteral("DEST")).toString(), QStringLiteral("HOSPITAL"));
    if (control == QLatin1String("combo text (its exit)")) {
      // The combo's exit ran before the action, once; leaving the combo
      // now repeats nothing.
      QCOMPARE(w.comboExitsAtRun, 1);
      w.date->lineEdit()->setFocus();
      QApplication::processEvents();
      QCOMPARE(w.comboExits, 1);
    }
    if (control == QLatin1String("unbound date")) QCOMPARE(w.seenUnbound, QDate(2026, 3, 21));
    if (control == QLatin1String("number (its exit)")) {
      // The field's exit ran before the action, once; leaving the field
      // now repeats nothing.
      QCOMPARE(w.exitsAtRun, 1);
      QCOMPARE(stored(QStringLiteral("MOVEINT")).toInt(), 12);
      w.date->lineEdit()->setFocus();
      QApplication::processEvents();
      QCOMPARE(w.exits, 1);
    }
    if (control == QLatin1String("grid cell")) {
      if (moves->pendingEdit()) moves->post();  // Enter left it to the window
      QCOMPARE(stored(QStringLiteral("LNAME")).toString(), QStringLiteral("ADAMSON"));
    }
    if (refused) {
      // Nothing stored; the control shows the value as it stands.
      QCOMPARE(stored(QStringLiteral("SCHMOVDATE")).toString(), QStringLiteral("2026-03-01 00:00:00"));
      QCOMPARE(stored(QStringLiteral("MOVEINT")).toInt(), 1);
      QCOMPARE(w.date->lineEdit()->text(), QStringLiteral("3/1/2026"));
      QCOMPARE(w.number->text(), QStringLiteral("1"));
      QCOMPARE(moves->fieldByName(QStringLiteral("MOVEINT")).asInteger(), 1);
    }
  }

  // Whatever posts a record takes what its controls hold typed: a post
  // with no trigger before it (a routine's own) stores the typed date, and
  // a text the control refuses stops the post (silently: the control told
  // the officer), the record still pending.
  void aPostTakesTheTypedText() {
    ScopedMessageResponder boxes;
    Window w(moves.get(), courts.get());
    w.dialog.show();
    moves->edit();
    w.date->lineEdit()->setFocus();
    w.date->lineEdit()->selectAll();
    QTest::keyClicks(w.date->lineEdit(), QStringLiteral("3/22/2026"));
    moves->post();
    QCOMPARE(stored(QStringLiteral("SCHMOVDATE")).toString(), QStringLiteral("2026-03-22 00:00:00"));
    moves->edit();
    w.number->setFocus();
    w.number->selectAll();
    QTest::keyClicks(w.number, QStringLiteral("7y"));
    QVERIFY_THROWS_EXCEPTION(hv::sys::EAbort, moves->post());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("'7y' is not a valid integer value")});
    QCOMPARE(moves->state(), DataSetState::Edit);
    QCOMPARE(stored(QStringLiteral("MOVEINT")).toInt(), 1);
  }

  // A drop-down list's row the officer reached by typing is his choice
  // whichever way he leaves the list: Tab and Shift+Tab take it as Enter
  // does and move on; a click elsewhere takes it too. Escape alone leaves
  // the value as it was.
  void aListRowReachedByTypingIsTakenOnLeaving_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("expected");
    QTest::addRow("Enter") << "Enter" << "DISTRICT";
    QTest::addRow("Tab") << "Tab" << "DISTRICT";
    QTest::addRow("Shift+Tab") << "Shift+Tab" << "DISTRICT";
    QTest::addRow("click elsewhere") << "click" << "DISTRICT";
    QTest::addRow("Escape") << "Escape" << "";
  }
  void aListRowReachedByTypingIsTakenOnLeaving() {
    QFETCH(QString, way);
    QFETCH(QString, expected);
    ScopedMessageResponder boxes;
    Window w(moves.get(), courts.get());
    w.combo->setComboStyle(DBLookupCombo::Style::DropDownList);
    int closeUps = 0;
    QObject::connect(w.combo, &DBLookupCombo::closeUp, &w.dialog, [&closeUps](bool modified) { closeUps += modified; });
    w.dialog.show();
    QApplication::setActiveWindow(&w.dialog);
    QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
    moves->edit();
    moves->fieldByName(QStringLiteral("DEST")).clear();
    w.combo->setFocus();
    QVERIFY(w.combo->hasFocus());
    QTest::keyClick(w.combo, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(w.combo->listView()->isVisible());
    QTest::keyClicks(w.combo->listView(), QStringLiteral("DIS"));
    QCOMPARE(w.combo->listView()->currentIndex().row(), 1);
    if (way == QLatin1String("Enter"))
      QTest::keyClick(w.combo->listView(), Qt::Key_Return);
    else if (way == QLatin1String("Tab"))
      QTest::keyClick(w.combo->listView(), Qt::Key_Tab);
    else if (way == QLatin1String("Shift+Tab"))
      QTest::keyClick(w.combo->listView(), Qt::Key_Backtab, Qt::ShiftModifier);
    else if (way == QLatin1String("Escape"))
      QTest::keyClick(w.combo->listView(), Qt::Key_Escape);
    else {
      QWidget *popup = QApplication::activePopupWidget();
      QVERIFY(popup);
      // A press outside the open list closes it, as the officer's click
      // on another control does.
      QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(-20, -20));
    }
    hv::test::runEventLoop(100);
    QVERIFY(!w.combo->listView()->isVisible());
    QCOMPARE(w.combo->lookupValue().toString(), expected);
    QCOMPARE(moves->fieldByName(QStringLiteral("DEST")).asString(), expected);
    QCOMPARE(closeUps, expected.isEmpty() ? 0 : 1);
    // Tab moves on as it does from the closed combo.
    if (way == QLatin1String("Tab")) QCOMPARE(w.dialog.focusWidget(), w.unbound->lineEdit());
    if (way == QLatin1String("Shift+Tab")) QCOMPARE(w.dialog.focusWidget(), w.number);
    QCOMPARE(boxes.texts(), QStringList{});
  }

  // A press whose typed text puts the record into edit only as it is
  // handed over would act on a window the officer saw browsing (a Close
  // that now cancels the change, a save he did not see come on): the
  // press is dropped, the window stays and shows the edit with the typed
  // value in the record, and the officer's next press decides.
  void aPressThatBeginsTheEditIsDropped_data() {
    QTest::addColumn<QString>("action");  // "close" or "save so far"
    QTest::addColumn<QString>("trigger");
    for (const char *t : {"button click", "button Alt key", "Action", "way out", "close box"})
      QTest::addRow("Close, %s", t) << "close" << t;
    for (const char *t : {"button click", "button Alt key", "Action"}) QTest::addRow("Save So Far, %s", t) << "save so far" << t;
  }
  void aPressThatBeginsTheEditIsDropped() {
    QFETCH(QString, action);
    QFETCH(QString, trigger);
    const bool closing = action == QLatin1String("close");
    ScopedMessageResponder boxes;
    CopyingWindow w(moves.get());
    w.dialog.show();
    QApplication::setActiveWindow(&w.dialog);
    QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
    Action::updateAll();
    QCOMPARE(w.close->text(), QStringLiteral("&Close"));
    QLineEdit *box = w.copied->lineEdit();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("3/20/2026"));
    Action::updateAll();
    QCOMPARE(moves->state(), DataSetState::Browse);  // the typing began nothing
    ActionButton *button = closing ? w.close : w.saveSoFar;
    const auto press = [&] {
      if (trigger == QLatin1String("button click")) {
        QTest::mouseClick(button, Qt::LeftButton);
      } else if (trigger == QLatin1String("button Alt key")) {
        QTest::keyClick(QApplication::focusWidget(), closing ? Qt::Key_C : Qt::Key_S, Qt::AltModifier);
        hv::test::runEventLoop(300);
      } else if (trigger == QLatin1String("Action")) {
        (closing ? w.actClose : w.actSaveSoFar)->execute();
      } else if (trigger == QLatin1String("way out")) {
        QVERIFY(runWayOut(&w.dialog));
      } else {
        w.dialog.close();
      }
      QApplication::processEvents();
      Action::updateAll();
    };
    press();
    // Dropped: the window shows the edit, the typed date waits in it.
    QCOMPARE(boxes.texts(), QStringList{});
    QCOMPARE(w.closes + w.saves, 0);
    QVERIFY(w.dialog.isVisible());
    QCOMPARE(moves->state(), DataSetState::Edit);
    QCOMPARE(moves->fieldByName(QStringLiteral("SCHMOVDATE")).asDateTime(), QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
    QCOMPARE(w.close->text(), QStringLiteral("&Cancel"));
    QCOMPARE(stored(QStringLiteral("SCHMOVDATE")).toString(), QStringLiteral("2026-03-01 00:00:00"));
    // The officer's next press decides, under what he sees.
    press();
    QCOMPARE(boxes.texts(), QStringList{});
    if (closing) {
      QCOMPARE(w.closes, 1);
      QVERIFY(!w.dialog.isVisible());
      QCOMPARE(moves->state(), DataSetState::Browse);
      QCOMPARE(stored(QStringLiteral("SCHMOVDATE")).toString(), QStringLiteral("2026-03-01 00:00:00"));
    } else {
      QCOMPARE(w.saves, 1);
      QVERIFY(w.dialog.isVisible());
      QCOMPARE(stored(QStringLiteral("SCHMOVDATE")).toString(), QStringLiteral("2026-03-20 00:00:00"));
    }
  }

  // The first change in a grid's cell editor (a key typed, a date's arrow
  // key) puts the row into edit, as the first key in any other data-aware
  // editor does: the window shows the edit while the value waits in the
  // editor, and a press takes the value without dropping anything. A
  // refused edit is told once and the editor closes on the stored value;
  // an editor opened and left without a change begins no edit.
  void aCellEditorsFirstChangeBeginsTheEdit_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("change");  // keys typed, "up" for the arrow key, "" for none
    QTest::addColumn<bool>("refused");    // another workstation holds the row
    QTest::addColumn<QString>("stored");  // afterwards; empty: as it was
    QTest::addRow("text") << "LNAME" << "ADAMSON" << false << "ADAMSON";
    QTest::addRow("number") << "MOVEINT" << "7" << false << "7";
    QTest::addRow("date, arrow key") << "SCHMOVDATE" << "up" << false << "changed";
    QTest::addRow("text, held elsewhere") << "LNAME" << "ADAMSON" << true << "";
    QTest::addRow("date, held elsewhere") << "SCHMOVDATE" << "up" << true << "";
    QTest::addRow("no change") << "LNAME" << "" << false << "";
  }
  void aCellEditorsFirstChangeBeginsTheEdit() {
    QFETCH(QString, field);
    QFETCH(QString, change);
    QFETCH(bool, refused);
    QFETCH(QString, stored);
    const QString lock = QStringLiteral("Record locked by another user. Please try again later.");
    if (refused) moves->beforeEdit = [lock](DataSet &) { throw hv::db::DbError(lock); };
    ScopedMessageResponder boxes;
    const QString before = this->stored(field).toString();
    CopyingWindow w(moves.get());
    DataColumn date(QStringLiteral("SCHMOVDATE"), 12);
    date.dateTimeEditor = DateTimeEditor::Date;
    DataGrid *cells = w.addCells({DataColumn(QStringLiteral("LNAME"), 20), DataColumn(QStringLiteral("MOVEINT"), 6), date});
    w.dialog.show();
    QApplication::setActiveWindow(&w.dialog);
    QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
    // A cell editor is open: a shown child of the grid's viewport.
    const auto editorOpen = [cells] {
      for (QWidget *c : cells->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c->isVisible()) return true;
      return false;
    };
    const QModelIndex cell = cells->model()->index(0, cells->columnOfField(field));
    cells->setCurrentIndex(cell);
    cells->edit(cell);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != cells && cells->isAncestorOf(editor));
    if (auto *line = qobject_cast<QLineEdit *>(editor)) line->selectAll();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor)) spin->selectAll();
    QDate shown;
    if (change == QLatin1String("up")) {
      QTest::keyClick(editor, Qt::Key_Up);
      if (auto *d = qobject_cast<QDateTimeEdit *>(editor); d && !refused) shown = d->date();
    } else if (!change.isEmpty()) {
      QTest::keyClick(editor, change.at(0).toLatin1());
    }
    Action::updateAll();
    if (refused) {
      // Told once; the editor closed, the cell shows the row as stored.
      QCOMPARE(boxes.texts(), QStringList{lock});
      QCOMPARE(moves->state(), DataSetState::Browse);
      QVERIFY(!editorOpen());
      QCOMPARE(cells->model()->data(cell, Qt::EditRole), moves->fieldByName(field).value());
    } else if (!change.isEmpty()) {
      // The first change put the row into edit: the window shows it.
      QCOMPARE(boxes.texts(), QStringList{});
      QCOMPARE(moves->state(), DataSetState::Edit);
      QCOMPARE(w.close->text(), QStringLiteral("&Cancel"));
      QVERIFY(editorOpen());
      if (change.size() > 1) QTest::keyClicks(QApplication::focusWidget(), change.mid(1));
    } else {
      QCOMPARE(moves->state(), DataSetState::Browse);
    }
    // Save So Far from the cell, its value not left: taken and stored.
    QTest::mouseClick(w.saveSoFar, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(w.saves, 1);
    QCOMPARE(boxes.texts(), refused ? QStringList{lock} : QStringList{});
    QCOMPARE(moves->state(), DataSetState::Browse);
    if (stored.isEmpty())
      QCOMPARE(this->stored(field).toString(), before);
    else if (stored == QLatin1String("changed"))
      QCOMPARE(this->stored(field).toDateTime().date(), shown);
    else
      QCOMPARE(this->stored(field).toString(), stored);
  }

  // A cell editor opened and left without a change begins no edit and
  // writes nothing, also over a value never set, which it shows empty.
  void aCellEditorLeftUntouchedWritesNothing_data() {
    QTest::addColumn<QString>("field");
    QTest::addRow("text") << "SEX";
    QTest::addRow("number") << "INJAIL";
  }
  void aCellEditorLeftUntouchedWritesNothing() {
    QFETCH(QString, field);
    ScopedMessageResponder boxes;
    CopyingWindow w(moves.get());
    DataColumn column(field, 10);
    column.checkBox = CheckBoxMode::Off;  // edited in a cell editor
    DataGrid *cells = w.addCells({column});
    w.dialog.show();
    QApplication::setActiveWindow(&w.dialog);
    QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
    const QModelIndex cell = cells->model()->index(4, 0);  // MOV0005: nothing set
    cells->setCurrentIndex(cell);
    QCOMPARE(moves->recNo(), 4);
    cells->edit(cell);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != cells && cells->isAncestorOf(editor));
    QTest::mouseClick(w.saveSoFar, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(w.saves, 1);
    QCOMPARE(boxes.texts(), QStringList{});
    QCOMPARE(moves->state(), DataSetState::Browse);
    QVERIFY(fx->scalar(QStringLiteral("SELECT %1 FROM KRMOVE WHERE UNIQUEKEY = 'K5'").arg(field)).isNull());
  }

  // Painting a grid over the record reads its fields and asks no control.
  void paintingAsksNothing() {
    ScopedMessageResponder boxes;
    Window w(moves.get(), courts.get());
    DataGrid moveGrid(&w.dialog);
    moveGrid.setDataSet(moves.get());
    moveGrid.setColumns(hv::test::GridFixture::movementColumns());
    w.dialog.show();
    w.number->setFocus();
    w.number->selectAll();
    QTest::keyClicks(w.number, QStringLiteral("9z"));
    moveGrid.grab();
    QCOMPARE(boxes.texts(), QStringList{});
    QCOMPARE(w.number->text(), QStringLiteral("9z"));
  }
};

QTEST_MAIN(TestTypedInput)
#include "test_typedinput.moc"
