// Lookup combos and the lookup dialog over datasets, through the real
// widgets: the combo's lookup value, bound and unbound, picking from the
// open list; the dialog's search box, OK with the chosen row, Cancel with
// nothing.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "grid_fixture.h"
#include "platform/ui/dbchoices.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "support/testsql.h"
#include "support/uitest.h"

using namespace hv::ui;
using hv::db::DataSet;

class TestLookups : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::GridFixture> fx;
  std::unique_ptr<DataSet> courts, facilities, moves;

  std::unique_ptr<DBLookupCombo> courtCombo() {
    auto c = std::make_unique<DBLookupCombo>();
    c->setLookupTable(courts.get());
    c->setLookupField(QStringLiteral("COURT"));
    c->setSelected({DataColumn(QStringLiteral("COURT"), 20), DataColumn(QStringLiteral("CITY"), 20),
                    DataColumn(QStringLiteral("STATE"), 4)});
    c->resize(200, c->sizeHint().height());
    c->show();
    return c;
  }

  std::unique_ptr<LookupDialog> facilityChooser() {
    auto d = std::make_unique<LookupDialog>();
    d->setWindowTitle(QStringLiteral("Select Your Facility"));
    d->setDataSet(facilities.get());
    d->setColumns({DataColumn(QStringLiteral("FACILITYID"), 10, QStringLiteral("Facility")),
                   DataColumn(QStringLiteral("FACILITYDESC"), 45, QStringLiteral("Description"))});
    return d;
  }

 private slots:
  void init() {
    fx = std::make_unique<hv::test::GridFixture>();
    courts = fx->query(QStringLiteral("SELECT * FROM CFGCOURT ORDER BY COURT"), QStringLiteral("tblCFGCOURT"));
    facilities = fx->query(QStringLiteral("SELECT * FROM CFGFACI ORDER BY FACILITYID"), QStringLiteral("tblCFGFACI"));
    moves = fx->movements();
    courts->open();
    moves->open();
  }
  void cleanup() {
    moves.reset();
    courts.reset();
    facilities.reset();
    fx.reset();
  }

  void unboundComboHasItsOwnLookupValue() {
    auto c = courtCombo();
    QVERIFY(c->currentText().isEmpty());
    c->setLookupValue(QStringLiteral("district"));
    QCOMPARE(c->currentText(), QStringLiteral("DISTRICT"));
    QCOMPARE(c->lookupRow(), 1);
    QSignalSpy closed(c.get(), &DBLookupCombo::closeUp);
    c->pick(0);
    QCOMPARE(c->lookupValue().toString(), QStringLiteral("CIRCUIT"));
    QCOMPARE(courts->recNo(), 0);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.first().first().toBool(), true);
    c->setLookupValue(QStringLiteral("NOSUCH"));
    QVERIFY(c->currentText().isEmpty());
    // The list's columns and titles.
    QCOMPARE(c->listModel()->columnCount(), 3);
    QVERIFY(!c->listView()->horizontalHeader()->isHidden());
  }

  void boundComboShowsAndWritesTheField() {
    auto c = courtCombo();
    c->setDataSet(moves.get());
    c->setDataField(QStringLiteral("COURT"));
    QCOMPARE(c->currentText(), QStringLiteral("CIRCUIT"));
    moves->setRecNo(1);  // no court
    QVERIFY(c->currentText().isEmpty());
    moves->setRecNo(2);
    QCOMPARE(c->currentText(), QStringLiteral("DISTRICT"));
    // The move record's court close-up copies the court's city.
    QString city;
    connect(c.get(), &DBLookupCombo::closeUp, this, [&](bool modified) {
      if (modified) city = courts->fieldByName(QStringLiteral("CITY")).asString();
    });
    // Pick from the open list with the mouse.
    c->showPopup();
    QTRY_VERIFY(c->listView()->isVisible());
    const QRect row0 = c->listView()->visualRect(c->listModel()->index(0, 1));
    QTest::mouseClick(c->listView()->viewport(), Qt::LeftButton, {}, row0.center());
    QTRY_COMPARE(city, QStringLiteral("Halvern"));
    QCOMPARE(moves->state(), hv::db::DataSetState::Edit);
    QCOMPARE(moves->fieldByName(QStringLiteral("COURT")).asString(), QStringLiteral("CIRCUIT"));
    QCOMPARE(c->currentText(), QStringLiteral("CIRCUIT"));
    moves->post();
    QCOMPARE(fx->scalar(QStringLiteral("SELECT COURT FROM KRMOVE WHERE UNIQUEKEY = 'K3'")).toString(), QStringLiteral("CIRCUIT"));
    // Moving on shows the next record's court.
    moves->setRecNo(3);
    QCOMPARE(c->currentText(), QStringLiteral("CIRCUIT"));
    moves->setRecNo(4);
    QVERIFY(c->currentText().isEmpty());
  }

  // A row clicked in the list over a court another workstation stored
  // meanwhile: the field refuses it (told once) and it is no pick. The
  // list's close reports nothing picked, the combo shows the stored court
  // and the courts stand on its row (a handler copying the current court's
  // columns copies the stored one's); the edit begun for the click is
  // given up, so nothing is left to store.
  void aRefusedPickIsNoPick() {
    auto c = courtCombo();
    c->setDataSet(moves.get());
    c->setDataField(QStringLiteral("COURT"));
    moves->setRecNo(1);  // no court shown
    QVERIFY(c->currentText().isEmpty());
    courts->setRecNo(0);
    {
      const hv::test::TestOwnSql own;
      fx->connection().execute(QStringLiteral("UPDATE KRMOVE SET COURT = 'DISTRICT' WHERE UNIQUEKEY = 'K2'"));
    }
    QList<bool> closed;
    connect(c.get(), &DBLookupCombo::closeUp, this, [&](bool modified) { closed << modified; });
    ScopedMessageResponder answers;
    c->showPopup();
    QTRY_VERIFY(c->listView()->isVisible());
    const QRect circuit = c->listView()->visualRect(c->listModel()->index(0, 0));
    QTest::mouseClick(c->listView()->viewport(), Qt::LeftButton, {}, circuit.center());
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(closed.first(), false);
    QCOMPARE(answers.texts(),
             QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not saved.")});
    QCOMPARE(c->currentText(), QStringLiteral("DISTRICT"));
    QCOMPARE(courts->recNo(), 1);
    QCOMPARE(moves->state(), hv::db::DataSetState::Browse);
    QCOMPARE(moves->fieldByName(QStringLiteral("COURT")).asString(), QStringLiteral("DISTRICT"));
    // The same click again rests on the court shown now, and is taken.
    c->showPopup();
    QTRY_VERIFY(c->listView()->isVisible());
    QTest::mouseClick(c->listView()->viewport(), Qt::LeftButton, {}, circuit.center());
    QTRY_COMPARE(closed.size(), 2);
    QCOMPARE(closed.last(), true);
    QCOMPARE(answers.texts().size(), 1);
    QCOMPARE(courts->recNo(), 0);
    QCOMPARE(moves->fieldByName(QStringLiteral("COURT")).asString(), QStringLiteral("CIRCUIT"));
    moves->cancel();
  }

  // Whichever way the officer chooses a row of the open list over a court
  // another workstation stored meanwhile, the choice is one pick: refused
  // once, told once, and nothing is picked after the box either. The
  // combo shows the stored court, the record stays as stored, in browse.
  void aRowChosenOverACourtStoredElsewhereIsRefusedOnce_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("chosen");  // Escape chooses nothing: no box
    QTest::newRow("Down, Enter") << "Down Enter" << true;
    QTest::newRow("Down, Tab") << "Down Tab" << true;
    QTest::newRow("Down, Escape") << "Down Escape" << false;
    QTest::newRow("letter, Enter") << "D Enter" << true;
    QTest::newRow("mouse click") << "click" << true;
    QTest::newRow("Down, mouse click") << "Down click" << true;
  }
  void aRowChosenOverACourtStoredElsewhereIsRefusedOnce() {
    QFETCH(QString, way);
    QFETCH(bool, chosen);
    auto c = courtCombo();
    c->setDataSet(moves.get());
    c->setDataField(QStringLiteral("COURT"));
    moves->setRecNo(1);  // no court shown
    QVERIFY(c->currentText().isEmpty());
    {
      const hv::test::TestOwnSql own;
      fx->connection().execute(QStringLiteral("UPDATE KRMOVE SET COURT = 'CIRCUIT' WHERE UNIQUEKEY = 'K2'"));
    }
    QList<bool> closed;
    connect(c.get(), &DBLookupCombo::closeUp, this, [&](bool modified) { closed << modified; });
    ScopedMessageResponder answers;
    c->setFocus();
    c->showPopup();
    QTRY_VERIFY(c->listView()->isVisible());
    QTableView *list = c->listView();
    const QStringList keys = way.split(QLatin1Char(' '));
    for (const QString &key : keys) {
      if (key == QLatin1String("Down"))
        QTest::keyClick(list, Qt::Key_Down);
      else if (key == QLatin1String("Enter"))
        QTest::keyClick(list, Qt::Key_Return);
      else if (key == QLatin1String("Tab"))
        QTest::keyClick(list, Qt::Key_Tab);
      else if (key == QLatin1String("Escape"))
        QTest::keyClick(list, Qt::Key_Escape);
      else if (key == QLatin1String("D"))
        QTest::keyClicks(list, QStringLiteral("D"));
      else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(c->listModel()->index(1, 0)).center());
      if (key != keys.last()) QCOMPARE(list->currentIndex().row(), 1);  // DISTRICT
    }
    hv::test::runEventLoop(100);
    QVERIFY(!list->isVisible());
    QCOMPARE(answers.texts(),
             chosen ? QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not saved.")}
                    : QStringList{});
    QVERIFY(!closed.contains(true));
    // Refused, the court stored now is shown; after Escape, the one shown.
    const QString shown = chosen ? QStringLiteral("CIRCUIT") : QString();
    QCOMPARE(c->currentText(), shown);
    QCOMPARE(c->lookupValue().toString(), shown);
    if (chosen) QCOMPARE(courts->fieldByName(QStringLiteral("COURT")).asString(), shown);
    QCOMPARE(moves->state(), hv::db::DataSetState::Browse);
    QCOMPARE(moves->fieldByName(QStringLiteral("COURT")).asString(), shown);
    QCOMPARE(fx->scalar(QStringLiteral("SELECT COURT FROM KRMOVE WHERE UNIQUEKEY = 'K2'")).toString(),
             QStringLiteral("CIRCUIT"));
  }

  // A pick whose handler writes another field along with its own (a
  // code's description) rests on both as shown: the other field changed
  // elsewhere refuses the pick as its own would; a column it does not
  // write, changed elsewhere, is shown beside the pick taken.
  void aPickRestsOnWhatItWritesAlong_data() {
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<bool>("taken");
    QTest::newRow("written along") << "DEST = 'ELSEWHERE'" << false;
    QTest::newRow("not written along") << "SEX = 'F'" << true;
  }
  void aPickRestsOnWhatItWritesAlong() {
    QFETCH(QString, elsewhere);
    QFETCH(bool, taken);
    auto c = courtCombo();
    c->setDataSet(moves.get());
    c->setDataField(QStringLiteral("COURT"));
    c->link().setAlsoWrites({QStringLiteral("DEST")});
    moves->setRecNo(1);  // no court shown
    courts->setRecNo(0);
    {
      const hv::test::TestOwnSql own;
      fx->connection().execute(QStringLiteral("UPDATE KRMOVE SET %1 WHERE UNIQUEKEY = 'K2'").arg(elsewhere));
    }
    QList<bool> closed;
    connect(c.get(), &DBLookupCombo::closeUp, this, [&](bool modified) {
      closed << modified;
      if (modified) moves->fieldByName(QStringLiteral("DEST")).setAsString(QStringLiteral("CIRCUIT COURT"));
    });
    ScopedMessageResponder answers;
    c->showPopup();
    QTRY_VERIFY(c->listView()->isVisible());
    const QRect circuit = c->listView()->visualRect(c->listModel()->index(0, 0));
    QTest::mouseClick(c->listView()->viewport(), Qt::LeftButton, {}, circuit.center());
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(closed.first(), taken);
    if (taken) {
      QCOMPARE(answers.texts(), QStringList());
      QCOMPARE(moves->fieldByName(QStringLiteral("COURT")).asString(), QStringLiteral("CIRCUIT"));
      QCOMPARE(moves->fieldByName(QStringLiteral("SEX")).asString(), QStringLiteral("F"));
      moves->cancel();
      return;
    }
    QCOMPARE(answers.texts(),
             QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not saved.")});
    QCOMPARE(moves->state(), hv::db::DataSetState::Browse);
    QCOMPARE(moves->fieldByName(QStringLiteral("DEST")).asString(), QStringLiteral("ELSEWHERE"));
    QVERIFY(c->currentText().isEmpty());
  }

  // A window command's key (Alt or Ctrl with a letter) pressed while a
  // list has the focus never picks a row by its letter, its command on or
  // off; a letter typed alone still does.
  void aCommandKeyPicksNothing() {
    auto c = courtCombo();
    c->setDataSet(moves.get());
    c->setDataField(QStringLiteral("COURT"));
    moves->setRecNo(1);  // no court shown
    QVERIFY(c->currentText().isEmpty());
    c->setFocus();
    for (Qt::KeyboardModifier m : {Qt::AltModifier, Qt::ControlModifier}) {
      QTest::keyClick(c.get(), Qt::Key_D, m);
      QCOMPARE(c->currentText(), QString());
      QCOMPARE(moves->state(), hv::db::DataSetState::Browse);
    }
    DBComboBox plain;
    plain.setComboStyle(DBComboBox::Style::DropDownList);
    plain.setItems({QStringLiteral("ALPHA"), QStringLiteral("DELTA")});
    plain.setCurrentIndex(0);
    QTest::keyClick(&plain, Qt::Key_D, Qt::AltModifier);
    QCOMPARE(plain.currentText(), QStringLiteral("ALPHA"));
    QTest::keyClick(&plain, Qt::Key_D);
    QCOMPARE(plain.currentText(), QStringLiteral("DELTA"));
  }

  // A list that takes typed text keeps its text's Ctrl keys, pressed as an
  // officer presses them into the focused list: Ctrl+A selects the text,
  // Ctrl+C copies it, Ctrl+V pastes over it. Alt with a letter (a window
  // command's key) still picks no row.
  void anEditableListKeepsItsTextsCtrlKeys_data() {
    QTest::addColumn<bool>("lookup");
    QTest::newRow("combo box") << false;
    QTest::newRow("lookup combo") << true;
  }
  void anEditableListKeepsItsTextsCtrlKeys() {
    QFETCH(bool, lookup);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QComboBox *list = nullptr;
    if (lookup) {
      auto *c = new DBLookupCombo(&window);
      c->setLookupTable(courts.get());
      c->setLookupField(QStringLiteral("COURT"));
      c->setComboStyle(DBLookupCombo::Style::DropDown);
      list = c;
    } else {
      auto *c = new DBComboBox(&window);
      c->setComboStyle(DBComboBox::Style::DropDown);
      c->setItems({QStringLiteral("CIRCUIT"), QStringLiteral("DISTRICT")});
      list = c;
    }
    layout->addWidget(list);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(list->isEditable() && list->lineEdit());
    list->setEditText(QStringLiteral("CIRCUIT"));
    const int row = list->currentIndex();
    list->setFocus();
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused == list || focused == list->lineEdit());
    QApplication::clipboard()->clear();
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(list->lineEdit()->selectedText(), QStringLiteral("CIRCUIT"));
    QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("CIRCUIT"));
    QApplication::clipboard()->setText(QStringLiteral("DIST"));
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(list->lineEdit()->text(), QStringLiteral("DIST"));
    // Alt with a letter: nothing typed, no row picked.
    list->setEditText(QStringLiteral("CIRCUIT"));
    QTest::keyClick(focused, Qt::Key_D, Qt::AltModifier);
    QCOMPARE(list->lineEdit()->text(), QStringLiteral("CIRCUIT"));
    QCOMPARE(list->currentIndex(), row);
  }

  // A value picked from a list wider than the bound column (a facility's
  // description of 45 characters into a movement's DEST of 40) is cut to
  // the column, as the suite's other programs store it: the record posts,
  // and the combo still shows the row it came from.
  void aPickedValueWiderThanTheColumnIsCut() {
    const QString description = QStringLiteral("Northern Regional Work Release Center, Bldg 7");  // 45
    QCOMPARE(description.size(), 45);
    hv::test::ownSql([&] {
      fx->connection().execute(QStringLiteral("UPDATE CFGFACI SET FACILITYDESC = :D WHERE UNIQUEKEY = 'F3'"),
                               {{QStringLiteral("D"), description}});
    });
    facilities->open();
    DBLookupCombo c;
    c.setLookupTable(facilities.get());
    c.setLookupField(QStringLiteral("FACILITYDESC"));
    c.setDataSet(moves.get());
    c.setDataField(QStringLiteral("DEST"));
    c.show();
    const int row = facilities->locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("F3")) ? facilities->recNo() : -1;
    QVERIFY(row >= 0);
    c.showPopup();
    QTRY_VERIFY(c.listView()->isVisible());
    QTest::mouseClick(c.listView()->viewport(), Qt::LeftButton, {},
                      c.listView()->visualRect(c.listModel()->index(row, 0)).center());
    QTRY_COMPARE(moves->fieldByName(QStringLiteral("DEST")).asString(), description.left(40));
    moves->post();
    QCOMPARE(fx->scalar(QStringLiteral("SELECT DEST FROM KRMOVE WHERE UNIQUEKEY = 'K1'")).toString(), description.left(40));
    moves->setRecNo(1);
    moves->setRecNo(0);
    QCOMPARE(c.currentText(), description);
    QCOMPARE(c.lookupRow(), row);
  }

  // Backspace and Delete clear a drop-down list's value, as they clear a
  // date picker; bound, the field is emptied; the close-up reports it.
  void backspaceOrDeleteClears_data() {
    QTest::addColumn<bool>("bound");
    QTest::addColumn<int>("key");
    QTest::newRow("unbound, Backspace") << false << int(Qt::Key_Backspace);
    QTest::newRow("unbound, Delete") << false << int(Qt::Key_Delete);
    QTest::newRow("bound, Backspace") << true << int(Qt::Key_Backspace);
    QTest::newRow("bound, Delete") << true << int(Qt::Key_Delete);
  }
  void backspaceOrDeleteClears() {
    QFETCH(bool, bound);
    QFETCH(int, key);
    auto c = courtCombo();
    if (bound) {
      c->setDataSet(moves.get());
      c->setDataField(QStringLiteral("COURT"));
      QCOMPARE(c->currentText(), QStringLiteral("CIRCUIT"));
    } else {
      c->setLookupValue(QStringLiteral("DISTRICT"));
    }
    QSignalSpy closed(c.get(), &DBLookupCombo::closeUp);
    c->setFocus();
    QTest::keyClick(c.get(), Qt::Key(key));
    QVERIFY(c->currentText().isEmpty());
    QVERIFY(c->lookupValue().isNull());
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.first().first().toBool(), true);
    if (bound) {
      QCOMPARE(moves->state(), hv::db::DataSetState::Edit);
      QVERIFY(moves->fieldByName(QStringLiteral("COURT")).isNull());
      moves->cancel();
    }
    // An empty combo stays empty and quiet.
    if (!bound) {
      QTest::keyClick(c.get(), Qt::Key(key));
      QCOMPARE(closed.size(), 1);
    }
  }

  // A stored value no row of the list shows (a court since taken off
  // the list): a box that does not show such a value shows nothing, and
  // Backspace or Delete there leave the value as stored: the officer sees
  // nothing to clear, so nothing is cleared. A box that shows it clears
  // what it shows.
  void theClearKeysKeepAValueTheBoxDoesNotShow_data() {
    QTest::addColumn<bool>("showsUnlisted");
    QTest::addColumn<int>("key");
    QTest::newRow("not shown, Backspace") << false << int(Qt::Key_Backspace);
    QTest::newRow("not shown, Delete") << false << int(Qt::Key_Delete);
    QTest::newRow("shown, Backspace") << true << int(Qt::Key_Backspace);
    QTest::newRow("shown, Delete") << true << int(Qt::Key_Delete);
  }
  void theClearKeysKeepAValueTheBoxDoesNotShow() {
    QFETCH(bool, showsUnlisted);
    QFETCH(int, key);
    fx->connection().execute(QStringLiteral("UPDATE KRMOVE SET COURT = 'MUNICIPAL' WHERE UNIQUEKEY = 'K1'"));
    moves->close();
    moves->open();
    auto c = courtCombo();
    c->setShowsUnlistedValue(showsUnlisted);
    c->setDataSet(moves.get());
    c->setDataField(QStringLiteral("COURT"));
    QCOMPARE(c->lookupRow(), -1);
    QCOMPARE(c->shownText(), showsUnlisted ? QStringLiteral("MUNICIPAL") : QString());
    QSignalSpy closed(c.get(), &DBLookupCombo::closeUp);
    c->setFocus();
    QTest::keyClick(c.get(), Qt::Key(key));
    if (showsUnlisted) {
      QVERIFY(c->lookupValue().isNull());
      QVERIFY(moves->fieldByName(QStringLiteral("COURT")).isNull());
      QCOMPARE(closed.size(), 1);
      moves->cancel();
    } else {
      QCOMPARE(c->lookupValue().toString(), QStringLiteral("MUNICIPAL"));
      QCOMPARE(moves->fieldByName(QStringLiteral("COURT")).asString(), QStringLiteral("MUNICIPAL"));
      QCOMPARE(moves->state(), hv::db::DataSetState::Browse);
      QCOMPARE(closed.size(), 0);
    }
  }

  void dropDownTakesTypedText() {
    auto c = courtCombo();
    c->setComboStyle(DBLookupCombo::Style::DropDown);
    c->setDataSet(moves.get());
    c->setDataField(QStringLiteral("DEST"));
    QCOMPARE(c->currentText(), QStringLiteral("COURT"));  // no court row shows it: the value itself
    c->lineEdit()->setFocus();
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), QStringLiteral("HOSPITAL"));
    QTest::keyClick(c->lineEdit(), Qt::Key_Return);
    QCOMPARE(c->lookupValue().toString(), QStringLiteral("HOSPITAL"));
    QCOMPARE(moves->fieldByName(QStringLiteral("DEST")).asString(), QStringLiteral("HOSPITAL"));
    // A typed text that a row shows picks that row.
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), QStringLiteral("district"));
    QTest::keyClick(c->lineEdit(), Qt::Key_Return);
    QCOMPARE(moves->fieldByName(QStringLiteral("DEST")).asString(), QStringLiteral("DISTRICT"));
    QCOMPARE(courts->recNo(), 1);
    moves->cancel();
  }

  void dialogReturnsTheChosenRow() {
    auto d = facilityChooser();
    QCOMPARE(facilities->active(), false);
    bool searchHadFocus = false;
    hv::test::whenModal([&](QWidget *w) {
      auto *dlg = qobject_cast<LookupDialog *>(w);
      // The focus arrives with the window's activation, later on a busy machine.
      searchHadFocus = QTest::qWaitFor([&] { return dlg->searchEdit()->hasFocus(); }, 5000);
      QTest::keyClicks(dlg->searchEdit(), QStringLiteral("wo"));
      QTest::keyClick(dlg->searchEdit(), Qt::Key_Return);
    });
    const std::optional<int> row = d->execute();
    QVERIFY(searchHadFocus);
    QCOMPARE(d->windowTitle(), QStringLiteral("Select Your Facility"));
    QVERIFY(row.has_value());
    QCOMPARE(*row, 2);
    QCOMPARE(facilities->recNo(), 2);
    QCOMPARE(facilities->fieldByName(QStringLiteral("FACILITYID")).asString(), QStringLiteral("WORK"));
  }

  // The chooser opens centred on the screen (before the main window is
  // up) or on the window it was opened from, and its titles fill its width
  // without an empty column beside the last.
  void dialogIsCentredWithoutAnEmptyColumn_data() {
    QTest::addColumn<bool>("withParent");
    QTest::newRow("on the screen") << false;
    QTest::newRow("on its window") << true;
  }
  void dialogIsCentredWithoutAnEmptyColumn() {
    QFETCH(bool, withParent);
    QWidget host;
    host.setGeometry(40, 30, 500, 380);
    if (withParent) {
      host.show();
      QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    LookupDialog d(withParent ? &host : nullptr);
    d.setWindowTitle(QStringLiteral("Select Your Facility"));
    d.setDataSet(facilities.get());
    d.setColumns({DataColumn(QStringLiteral("FACILITYID"), 10, QStringLiteral("Facility")),
                  DataColumn(QStringLiteral("FACILITYDESC"), 45, QStringLiteral("Description"))});
    QPoint centre, expected;
    int titlesWidth = 0, viewWidth = 0;
    hv::test::whenModal([&](QWidget *w) {
      auto *dlg = qobject_cast<LookupDialog *>(w);
      centre = dlg->frameGeometry().center();
      expected = withParent ? host.frameGeometry().center() : dlg->screen()->availableGeometry().center();
      QHeaderView *h = dlg->grid()->horizontalHeader();
      titlesWidth = h->length();
      viewWidth = h->viewport()->width();
      if (!withParent) hv::test::saveScreenshot(dlg, QStringLiteral("facility-chooser"));
      QTest::keyClick(dlg->searchEdit(), Qt::Key_Return);
    });
    QVERIFY(d.execute().has_value());
    QVERIFY2((centre - expected).manhattanLength() <= 4,
             qPrintable(QStringLiteral("centre %1,%2, expected %3,%4").arg(centre.x()).arg(centre.y()).arg(expected.x()).arg(expected.y())));
    QCOMPARE(titlesWidth, viewWidth);
  }

  void dialogSearchMovesAndArrowsBrowse() {
    facilities->open();
    auto d = facilityChooser();
    hv::test::whenModal([&](QWidget *w) {
      auto *dlg = qobject_cast<LookupDialog *>(w);
      QTest::keyClicks(dlg->searchEdit(), QStringLiteral("M"));
      QCOMPARE(facilities->fieldByName(QStringLiteral("FACILITYID")).asString(), QStringLiteral("MAIN"));
      QTest::keyClicks(dlg->searchEdit(), QStringLiteral("X"));  // "MX" matches nothing: stays
      QCOMPARE(facilities->fieldByName(QStringLiteral("FACILITYID")).asString(), QStringLiteral("MAIN"));
      QTest::keyClick(dlg->searchEdit(), Qt::Key_Up);
      QCOMPARE(facilities->fieldByName(QStringLiteral("FACILITYID")).asString(), QStringLiteral("ANNEX"));
      QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
    });
    QCOMPARE(d->execute(), std::optional<int>(0));
  }

  void searchTextInCapitals() {
    facilities->open();
    auto d = facilityChooser();
    d->setUpperCaseSearch(true);
    hv::test::whenModal([&](QWidget *w) {
      auto *dlg = qobject_cast<LookupDialog *>(w);
      QTest::keyClicks(dlg->searchEdit(), QStringLiteral("wo"));
      QCOMPARE(dlg->searchEdit()->text(), QStringLiteral("WO"));
      QCOMPARE(dlg->searchEdit()->cursorPosition(), 2);
      QCOMPARE(facilities->fieldByName(QStringLiteral("FACILITYID")).asString(), QStringLiteral("WORK"));
      QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
    });
    QCOMPARE(d->execute(), std::optional<int>(2));
  }

  void cancelReturnsNothingAndPutsTheRowBack() {
    facilities->open();
    facilities->setRecNo(1);
    auto d = facilityChooser();
    hv::test::whenModal([&](QWidget *w) {
      auto *dlg = qobject_cast<LookupDialog *>(w);
      QTest::keyClicks(dlg->searchEdit(), QStringLiteral("W"));
      QCOMPARE(facilities->recNo(), 2);
      QTest::mouseClick(dlg->cancelButton(), Qt::LeftButton);
    });
    QVERIFY(!d->execute().has_value());
    QCOMPARE(facilities->recNo(), 1);
    hv::test::whenModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    QVERIFY(!d->execute().has_value());
  }

  void severalRowsCanBeMarked() {
    auto d = facilityChooser();
    d->setMultiSelect(true);
    hv::test::whenModal([&](QWidget *w) {
      auto *dlg = qobject_cast<LookupDialog *>(w);
      DataGrid *g = dlg->grid();
      for (int r : {2, 0})
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, 1)).center());
      QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
    });
    QVERIFY(d->execute().has_value());
    QCOMPARE(d->selectedRows(), (QList<int>{0, 2}));
  }

  void anEmptyListCanOnlyBeCancelled() {
    facilities->setSqlText(QStringLiteral("SELECT * FROM CFGFACI WHERE 1 = 0"));
    auto d = facilityChooser();
    bool okEnabled = true;
    hv::test::whenModal([&](QWidget *w) {
      auto *dlg = qobject_cast<LookupDialog *>(w);
      okEnabled = dlg->okButton()->isEnabled();
      QTest::keyClick(dlg->searchEdit(), Qt::Key_Return);
      if (dlg->isVisible()) dlg->reject();
    });
    QVERIFY(!d->execute().has_value());
    QVERIFY(!okEnabled);
  }
};

QTEST_MAIN(TestLookups)
#include "test_lookups.moc"
