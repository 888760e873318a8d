// Data-aware editors through the real widgets: they show the current
// record, follow it, write what is typed or clicked to the dataset, and
// refuse what the dataset or the field does not take.
#include <QTest>

#include <functional>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>

#include "grid_fixture.h"
#include "support/uitest.h"
#include "platform/db/dberror.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"

using namespace hv::ui;
using hv::db::DataSet;
using hv::db::DataSetState;

class TestDataEditors : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::GridFixture> fx;
  std::unique_ptr<DataSet> ds;
  std::unique_ptr<QWidget> form;

  template <class W>
  W *add(W *w, const QString &field) {
    w->setParent(form.get());
    w->setDataSet(ds.get());
    w->setDataField(field);
    w->show();
    return w;
  }
  QVariant stored(const QString &column, const QString &key) {
    return fx->scalar(QStringLiteral("SELECT %1 FROM KRMOVE WHERE UNIQUEKEY = '%2'").arg(column, key));
  }

 private slots:
  void init() {
    hv::sys::formatSettings() = hv::sys::FormatSettings();
    fx = std::make_unique<hv::test::GridFixture>();
    ds = fx->movements();
    ds->open();
    form = std::make_unique<QWidget>();
    form->resize(400, 300);
    form->show();
  }
  void cleanup() {
    form.reset();
    ds.reset();
    fx.reset();
  }

  void editShowsFollowsAndWrites() {
    auto *edit = add(new DBEdit, QStringLiteral("LNAME"));
    QCOMPARE(edit->text(), QStringLiteral("ADAMS"));
    QCOMPARE(edit->maxLength(), 30);
    ds->setRecNo(1);
    QCOMPARE(edit->text(), QStringLiteral("BAKER"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("BAKERS"));
    QCOMPARE(ds->state(), DataSetState::Edit);
    QCOMPARE(ds->fieldByName(QStringLiteral("LNAME")).asString(), QStringLiteral("BAKERS"));
    QCOMPARE(edit->text(), QStringLiteral("BAKERS"));
    ds->post();
    QCOMPARE(stored(QStringLiteral("LNAME"), QStringLiteral("K2")).toString(), QStringLiteral("BAKERS"));
    ds->setRecNo(2);
    QCOMPARE(edit->text(), QStringLiteral("CLARK"));
  }

  // A text that does not read as a number is refused when the officer
  // leaves it or presses Enter: the box names it and the field keeps the
  // value it held before the typing began, not the part that did read.
  void editRefusesTextThatIsNoNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("whileTyping");
    QTest::addColumn<QString>("message");
    QTest::newRow("a letter") << "12x" << 12 << "'12x' is not a valid integer value";
    QTest::newRow("past the largest integer") << "2147483648" << 214748364
                                              << "'2147483648' is not a valid integer value";
    QTest::newRow("a sign alone") << "-" << 1 << "'-' is not a valid integer value";
  }
  void editRefusesTextThatIsNoNumber() {
    QFETCH(QString, typed);
    QFETCH(int, whileTyping);
    QFETCH(QString, message);
    auto *edit = add(new DBEdit, QStringLiteral("MOVEINT"));
    auto *other = add(new DBEdit, QStringLiteral("LNAME"));
    other->move(0, 40);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(edit->text(), QStringLiteral("1"));
    ScopedMessageResponder answers;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(ds->fieldByName(QStringLiteral("MOVEINT")).asInteger(), whileTyping);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(answers.texts(), QStringList{message});
    QCOMPARE(ds->fieldByName(QStringLiteral("MOVEINT")).asInteger(), 1);
    QCOMPARE(edit->text(), QStringLiteral("1"));
    // Saved, the row keeps its value.
    if (ds->state() != DataSetState::Browse) ds->post();
    QCOMPARE(stored(QStringLiteral("MOVEINT"), QStringLiteral("K1")).toInt(), 1);
    // The same refused by leaving the editor.
    answers.clear();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    other->setFocus();
    QCOMPARE(answers.texts(), QStringList{message});
    QCOMPARE(ds->fieldByName(QStringLiteral("MOVEINT")).asInteger(), 1);
    QCOMPARE(edit->text(), QStringLiteral("1"));
  }

  void readOnlyDataSetsAndFieldsAreNotEdited() {
    auto *edit = add(new DBEdit, QStringLiteral("LNAME"));
    QVERIFY(!edit->isReadOnly());
    ds->setReadOnly(true);
    ds->setRecNo(1);
    QVERIFY(edit->isReadOnly());
    ds->setReadOnly(false);
    ds->fieldByName(QStringLiteral("LNAME")).setReadOnly(true);
    ds->setRecNo(2);
    QVERIFY(edit->isReadOnly());
    ds->setRecNo(0);
    auto *memo = add(new DBMemo, QStringLiteral("COMMENTS"));
    memo->setEditorReadOnly(true);
    QVERIFY(memo->isReadOnly());
  }

  // With no row (the list read again after its rows went) the editors
  // take no typing: nothing starts a new record, nothing is said.
  void editorsOverNoRowStartNothing() {
    auto *edit = add(new DBEdit, QStringLiteral("LNAME"));
    auto *memo = add(new DBMemo, QStringLiteral("COMMENTS"));
    ds->connection()->execute(QStringLiteral("DELETE FROM KRMOVE"));
    ds->refresh();
    QVERIFY(ds->isEmpty());
    ScopedMessageResponder answers;
    int inserted = 0;
    ds->afterInsert = [&](DataSet &) { ++inserted; };
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("NEW"));
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("NEW"));
    QApplication::processEvents();
    QCOMPARE(ds->state(), DataSetState::Browse);
    QCOMPARE(ds->recordCount(), 0);
    QCOMPARE(inserted, 0);
    QVERIFY(edit->isReadOnly());
    QVERIFY2(answers.texts().isEmpty(), qPrintable(answers.texts().join(u'|')));
    QCOMPARE(fx->scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).toInt(), 0);
  }

  // An editor that takes no input looks read-only: the window's colour
  // behind its value, whatever makes it so (its own setting, a read-only
  // dataset or field, a view-only hold, a browsing record of an editor
  // without auto-edit); one that takes input is white again (a lookup
  // combo too, drawn as a field). A colour the
  // screen gave the control stays. A lookup combo that takes no value is
  // drawn so too (as a field, not as a button) and drops no list.
  void editorsTakingNoInputLookReadOnly_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("cause");
    for (const char *editor : {"edit", "memo", "picker", "lookup", "typed lookup"})
      for (const char *cause : {"own setting", "read-only dataset", "read-only field", "view-only hold", "no auto-edit"})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(editor), QLatin1String(cause))))
            << QString::fromLatin1(editor) << QString::fromLatin1(cause);
  }
  void editorsTakingNoInputLookReadOnly() {
    QFETCH(QString, editor);
    QFETCH(QString, cause);
    QWidget *w = nullptr;
    std::function<void(bool)> ownReadOnly, autoEdit;
    QString field;
    const auto bind = [&](auto *e, const QString &name) {
      add(e, name);
      ownReadOnly = [e](bool on) { e->setEditorReadOnly(on); };
      autoEdit = [e](bool on) { e->setAutoEdit(on); };
      field = name;
      w = e;
    };
    if (editor == QLatin1String("edit")) bind(new DBEdit, QStringLiteral("LNAME"));
    if (editor == QLatin1String("memo")) bind(new DBMemo, QStringLiteral("COMMENTS"));
    if (editor == QLatin1String("picker")) bind(new DBDateTimePicker(PickerKind::Date), QStringLiteral("SCHMOVDATE"));
    std::unique_ptr<DataSet> courts;
    DBLookupCombo *lookup = nullptr;
    if (editor == QLatin1String("lookup") || editor == QLatin1String("typed lookup")) {
      courts = fx->query(QStringLiteral("SELECT * FROM CFGCOURT ORDER BY COURT"), QStringLiteral("tblCFGCOURT"));
      courts->open();
      QVERIFY(courts->recordCount() > 0);
      lookup = new DBLookupCombo;
      lookup->setLookupTable(courts.get());
      lookup->setLookupField(QStringLiteral("COURT"));
      // A drop-down one also takes a typed name.
      if (editor == QLatin1String("typed lookup")) lookup->setComboStyle(DBLookupCombo::Style::DropDown);
      bind(lookup, QStringLiteral("LNAME"));
      lookup->resize(200, lookup->sizeHint().height());
    }
    const QColor white = form->palette().color(QPalette::Base), face = form->palette().color(QPalette::Window);
    QVERIFY(white != face);
    const auto base = [&] { return w->palette().color(QPalette::Base); };
    // The lookup combo as drawn (just inside its frame) and whether its
    // list drops when asked.
    const auto lookupShows = [&](bool readOnly) {
      if (!lookup) return;
      // Behind its value, and behind its drop arrow (not drawn on a
      // button).
      const QColor inside = hv::test::mostDrawnColour(lookup, 4, -24), arrow = hv::test::mostDrawnColour(lookup, -20, -3);
      QVERIFY2((inside == face) == readOnly, qPrintable(inside.name()));
      QVERIFY2((arrow == face) == readOnly, qPrintable(arrow.name()));
      // Taking input, it looks as an input field does: white behind its
      // value, not a button's face.
      if (!readOnly) QVERIFY2(inside == white, qPrintable(inside.name()));
      lookup->showPopup();
      const bool dropped = lookup->listView()->isVisible();
      lookup->hidePopup();
      QCOMPARE(dropped, !readOnly);
    };
    QCOMPARE(base(), white);
    lookupShows(false);
    std::unique_ptr<DataSet::ViewOnlyHold> hold;
    const auto setCause = [&](bool on) {
      if (cause == QLatin1String("own setting")) ownReadOnly(on);
      if (cause == QLatin1String("read-only dataset")) {
        ds->setReadOnly(on);
        ds->setRecNo(on ? 1 : 0);  // the controls hear of it with the next change
      }
      if (cause == QLatin1String("read-only field")) {
        ds->fieldByName(field).setReadOnly(on);
        ds->setRecNo(on ? 1 : 0);
      }
      if (cause == QLatin1String("view-only hold")) {
        if (on) hold = std::make_unique<DataSet::ViewOnlyHold>(*ds, QStringLiteral("viewing only"));
        else hold.reset();
      }
      if (cause == QLatin1String("no auto-edit")) autoEdit(!on);
    };
    setCause(true);
    QCOMPARE(base(), face);
    lookupShows(true);
    setCause(false);
    QCOMPARE(base(), white);
    lookupShows(false);
    if (cause == QLatin1String("no auto-edit")) {
      // Once something else put the record into edit, it takes input.
      autoEdit(false);
      QCOMPARE(base(), face);
      ds->edit();
      QCOMPARE(base(), white);
      ds->cancel();
      QCOMPARE(base(), face);
      autoEdit(true);
    }
    // The screen's own colour stays, read-only or not.
    QPalette own = w->palette();
    own.setColor(QPalette::Base, Qt::cyan);
    w->setPalette(own);
    setCause(true);
    QCOMPARE(base(), QColor(Qt::cyan));
    setCause(false);
    QCOMPARE(base(), QColor(Qt::cyan));
  }

  // A lookup combo follows the rule of the other data-aware editors as a
  // whole: while it takes no value (its record browsing for an editor
  // without auto-edit, a read-only dataset) it shows the window colour
  // behind its value and its drop arrow in the colour of a control that
  // takes nothing, as a date picker's drop button shows it; while it takes
  // one, white and a dark arrow, as an input field with its list.
  void lookupComboLooksAsItTakesInput_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("takesInput");
    for (const char *style : {"list", "typed"}) {
      const auto row = [&](const char *record, bool takes) {
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(style), QLatin1String(record))))
            << QString::fromLatin1(style) << QString::fromLatin1(record) << takes;
      };
      row("browse, no auto-edit", false);
      row("edit, no auto-edit", true);
      row("read-only dataset", false);
      row("browse, auto-edit", true);
    }
  }
  void lookupComboLooksAsItTakesInput() {
    QFETCH(QString, style);
    QFETCH(QString, record);
    QFETCH(bool, takesInput);
    std::unique_ptr<DataSet> courts = fx->query(QStringLiteral("SELECT * FROM CFGCOURT ORDER BY COURT"),
                                                QStringLiteral("tblCFGCOURT"));
    courts->open();
    auto *lookup = new DBLookupCombo;
    lookup->setLookupTable(courts.get());
    lookup->setLookupField(QStringLiteral("COURT"));
    if (style == QLatin1String("typed")) lookup->setComboStyle(DBLookupCombo::Style::DropDown);
    add(lookup, QStringLiteral("LNAME"));
    lookup->resize(200, lookup->sizeHint().height());
    if (record != QLatin1String("browse, auto-edit")) lookup->setAutoEdit(false);
    if (record == QLatin1String("edit, no auto-edit")) ds->edit();
    if (record == QLatin1String("read-only dataset")) {
      ds->setReadOnly(true);
      ds->setRecNo(1);  // heard with the next change
    }
    QApplication::processEvents();
    const QPalette standard = QApplication::palette();
    const QColor inside = hv::test::mostDrawnColour(lookup, 4, -24);
    QCOMPARE(inside, takesInput ? form->palette().color(QPalette::Base) : form->palette().color(QPalette::Window));
    // The arrow: no darker than the text of a control that takes nothing
    // where it takes nothing; well darker than that where it takes a
    // value.
    const int arrow = hv::test::darkestDrawnColour(lookup, -20, -3).lightness();
    const int off = standard.color(QPalette::Disabled, QPalette::ButtonText).lightness();
    const int on = standard.color(QPalette::Active, QPalette::ButtonText).lightness();
    QVERIFY2(off - on > 60, qPrintable(QStringLiteral("%1 %2").arg(off).arg(on)));
    if (takesInput)
      QVERIFY2(arrow <= off - 60, qPrintable(QStringLiteral("%1 (off %2)").arg(arrow).arg(off)));
    else
      QVERIFY2(arrow >= off - 10, qPrintable(QStringLiteral("%1 (off %2)").arg(arrow).arg(off)));
    if (ds->state() == DataSetState::Edit) ds->cancel();
    ds->setReadOnly(false);
  }

  // On a designed form whose box and field are both painted white (the
  // field's window colour is its input colour), an editor that takes no
  // input shows the standard window colour behind its value, and its white
  // again once it takes input.
  void whitePaintedEditorsStillLookReadOnly_data() {
    QTest::addColumn<QString>("editor");
    QTest::newRow("edit") << "edit";
    QTest::newRow("memo") << "memo";
  }
  void whitePaintedEditorsStillLookReadOnly() {
    QFETCH(QString, editor);
    QPalette white = form->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    form->setPalette(white);
    QWidget *w = editor == QLatin1String("edit") ? static_cast<QWidget *>(add(new DBEdit, QStringLiteral("LNAME")))
                                                 : static_cast<QWidget *>(add(new DBMemo, QStringLiteral("COMMENTS")));
    w->setPalette(white);
    w->show();
    const QColor face = QApplication::palette().color(QPalette::Window);
    QVERIFY(face != QColor(Qt::white));
    const auto base = [&] { return w->palette().color(QPalette::Base); };
    QCOMPARE(base(), QColor(Qt::white));
    auto hold = std::make_unique<DataSet::ViewOnlyHold>(*ds, QStringLiteral("viewing only"));
    QCOMPARE(base(), face);
    hold.reset();
    QCOMPARE(base(), QColor(Qt::white));
  }

  // Without auto-edit a key begins no edit while the record browses.
  void withoutAutoEditAKeyBeginsNoEdit() {
    auto *edit = add(new DBEdit, QStringLiteral("LNAME"));
    edit->setAutoEdit(false);
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("XY"));
    QCOMPARE(ds->state(), DataSetState::Browse);
    QCOMPARE(edit->text(), QStringLiteral("ADAMS"));
    ds->edit();
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("XY"));
    QCOMPARE(ds->fieldByName(QStringLiteral("LNAME")).asString(), QStringLiteral("ADAMSXY"));
    ds->cancel();
  }

  void aRefusedEditIsReportedAndTheValueComesBack() {
    auto *edit = add(new DBEdit, QStringLiteral("LNAME"));
    ds->beforeEdit = [](DataSet &) {
      throw hv::db::DbError(QStringLiteral("Record locked by another user. Please try again later."));
    };
    ScopedMessageResponder answers;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_S);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Record locked by another user. Please try again later.")});
    QCOMPARE(ds->state(), DataSetState::Browse);
    QCOMPARE(edit->text(), QStringLiteral("ADAMS"));
  }

  // Control characters typed (with and without Ctrl) or pasted into a
  // one-line editor reach neither the editor nor the field; the rest of
  // what was pasted goes in where the cursor was.
  void editKeepsControlCharactersOut() {
    auto *edit = add(new DBEdit, QStringLiteral("LNAME"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("AB"));
    for (const QChar c : {QChar(0x07), QChar(0x1b), QChar(0x7f), QChar(0x0b)})
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(edit, Qt::Key_J, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("C"));
    QCOMPARE(edit->text(), QStringLiteral("ABC"));
    QTest::keyClick(edit, Qt::Key_Left);
    QGuiApplication::clipboard()->setText(QStringLiteral("x\r\ny\tz\x01\u0085"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("ABxyzC"));
    QCOMPARE(edit->cursorPosition(), 5);
    QCOMPARE(ds->fieldByName(QStringLiteral("LNAME")).asString(), QStringLiteral("ABxyzC"));
    ds->post();
    QCOMPARE(stored(QStringLiteral("LNAME"), QStringLiteral("K1")).toString(), QStringLiteral("ABxyzC"));
  }

  // An editor bound to a text column takes no more than the column holds
  // (LNAME holds 30), typed or pasted, a memo as a one-line editor: the
  // record posts instead of being refused at the save.
  void editorsTakeNoMoreThanTheColumnHolds_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("paste");
    QTest::newRow("one-line editor, typed") << "one-line" << false;
    QTest::newRow("one-line editor, pasted") << "one-line" << true;
    QTest::newRow("memo, typed") << "memo" << false;
    QTest::newRow("memo, pasted") << "memo" << true;
    QTest::newRow("grid cell, typed") << "grid cell" << false;
    QTest::newRow("grid cell, pasted") << "grid cell" << true;
  }
  void editorsTakeNoMoreThanTheColumnHolds() {
    QFETCH(QString, editor);
    QFETCH(bool, paste);
    const bool memo = editor == QLatin1String("memo");
    QWidget *box = nullptr;
    std::function<QString()> shown;
    if (editor == QLatin1String("grid cell")) {
      auto *grid = new DataGrid(form.get());
      grid->setDataSet(ds.get());
      grid->setColumns({DataColumn(QStringLiteral("LNAME"), 20)});
      grid->dataModel()->setEditable(true);
      grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
      grid->show();
      const QModelIndex cell = grid->model()->index(ds->recNo(), 0);
      grid->setCurrentIndex(cell);
      grid->edit(cell);
      box = grid->viewport()->findChild<QLineEdit *>();
      QVERIFY(box);
      shown = [box] { return static_cast<QLineEdit *>(box)->text(); };
    } else if (memo) {
      auto *m = add(new DBMemo, QStringLiteral("LNAME"));
      box = m;
      shown = [m] { return m->toPlainText(); };
    } else {
      auto *e = add(new DBEdit, QStringLiteral("LNAME"));
      box = e;
      shown = [e] { return e->text(); };
    }
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End, memo ? Qt::ControlModifier : Qt::NoModifier);
    const QString more = QStringLiteral("-SMITHSON-WHITTINGTON-BRADFORD");  // 30 more after "ADAMS"
    if (paste) {
      QGuiApplication::clipboard()->setText(more);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(box, more);
    }
    const QString kept = (QStringLiteral("ADAMS") + more).left(30);
    QCOMPARE(shown(), kept);
    // A cell's text is the field's once the cell is left.
    if (editor == QLatin1String("grid cell")) {
      QTest::keyClick(box, Qt::Key_Return);
      QApplication::processEvents();
    }
    QCOMPARE(ds->fieldByName(QStringLiteral("LNAME")).asString(), kept);
    ds->post();
    QCOMPARE(stored(QStringLiteral("LNAME"), QStringLiteral("K1")).toString(), kept);
  }

  // A memo keeps its line breaks and tabs, pasted as typed.
  void memoKeepsLineBreaksAndTabs() {
    auto *memo = add(new DBMemo, QStringLiteral("COMMENTS"));
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral("\nline two\tcell"));
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ds->fieldByName(QStringLiteral("COMMENTS")).asString(), QStringLiteral("to court\nline two\tcell"));
  }

  void memoWritesEveryChange() {
    auto *memo = add(new DBMemo, QStringLiteral("COMMENTS"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("to court"));
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("escort of two"));
    QCOMPARE(ds->fieldByName(QStringLiteral("COMMENTS")).asString(), QStringLiteral("to court\nescort of two"));
    ds->post();
    QCOMPARE(stored(QStringLiteral("COMMENTS"), QStringLiteral("K1")).toString(), QStringLiteral("to court\nescort of two"));
  }

  // Marks painted over the text (the spelling underline) change no value:
  // the record stays as it is.
  void memoFormatsAreNoEdit() {
    auto *memo = add(new DBMemo, QStringLiteral("COMMENTS"));
    QTextCursor all(memo->document());
    all.select(QTextCursor::Document);
    QTextCharFormat underline;
    underline.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    all.mergeCharFormat(underline);
    QCOMPARE(ds->state(), DataSetState::Browse);
    QCOMPARE(memo->toPlainText(), QStringLiteral("to court"));
  }

  void checkBoxWritesTrueAndFalse() {
    auto *done = add(new DBCheckBox(QStringLiteral("Completed")), QStringLiteral("COMPLETE"));
    auto *cancelled = add(new DBCheckBox(QStringLiteral("Canceled")), QStringLiteral("CANCELED"));
    QVERIFY(done->isChecked());
    QVERIFY(!cancelled->isChecked());
    ds->setRecNo(4);  // NULL flags
    QVERIFY(!done->isChecked());
    QTest::mouseClick(done, Qt::LeftButton);
    QVERIFY(done->isChecked());
    QCOMPARE(ds->fieldByName(QStringLiteral("COMPLETE")).value(), QVariant(true));
    ds->post();
    QCOMPARE(stored(QStringLiteral("COMPLETE"), QStringLiteral("K5")).toInt(), 1);
    QTest::mouseClick(done, Qt::LeftButton);
    QCOMPARE(ds->fieldByName(QStringLiteral("COMPLETE")).value(), QVariant(false));
    ds->post();
    QCOMPARE(stored(QStringLiteral("COMPLETE"), QStringLiteral("K5")).toInt(), 0);
    // Other values on a text field.
    auto *sex = add(new DBCheckBox(QStringLiteral("Female")), QStringLiteral("SEX"));
    sex->setValueChecked(QStringLiteral("F"));
    sex->setValueUnchecked(QStringLiteral("M"));
    ds->setRecNo(1);
    QVERIFY(sex->isChecked());
    QTest::mouseClick(sex, Qt::LeftButton);
    QCOMPARE(ds->fieldByName(QStringLiteral("SEX")).asString(), QStringLiteral("M"));
    QVERIFY(!sex->isChecked());
    ds->cancel();
    // A read-only dataset keeps the box as it is.
    ds->setReadOnly(true);
    QTest::mouseClick(cancelled, Qt::LeftButton);
    QVERIFY(cancelled->isChecked());  // BAKER is cancelled
    QCOMPARE(ds->state(), DataSetState::Browse);
    QCOMPARE(ds->fieldByName(QStringLiteral("CANCELED")).asBoolean(), true);
  }

  // A box whose choice clears other fields states them for each of its
  // states; its click's handler empties them, each as its type is empty.
  void checkBoxEmptiesTheFieldsItStates() {
    auto *done = add(new DBCheckBox(QStringLiteral("Completed")), QStringLiteral("COMPLETE"));
    done->setFieldsEmptied(false, {QStringLiteral("LNAME"), QStringLiteral("CANCELED"), QStringLiteral("SCHMOVDATE"),
                                   QStringLiteral("INJAIL")});
    QObject::connect(done, &QCheckBox::clicked, done, [done](bool on) { done->emptyFields(on); });
    QCOMPARE(done->fieldsEmptied(true), QStringList());
    ds->setRecNo(2);  // CLARK: completed, cancelled, a date, in jail
    QVERIFY(done->isChecked());
    QTest::mouseClick(done, Qt::LeftButton, {}, QPoint(4, done->height() / 2));
    QVERIFY(!done->isChecked());
    QCOMPARE(ds->fieldByName(QStringLiteral("LNAME")).asString(), QString());
    QCOMPARE(ds->fieldByName(QStringLiteral("CANCELED")).value(), QVariant(false));
    QVERIFY(ds->fieldByName(QStringLiteral("SCHMOVDATE")).isNull());
    QCOMPARE(ds->fieldByName(QStringLiteral("INJAIL")).asInteger(), 0);
    // Ticked again: nothing is stated for that state, nothing emptied.
    ds->fieldByName(QStringLiteral("LNAME")).setValue(QStringLiteral("CLARK"));
    QTest::mouseClick(done, Qt::LeftButton, {}, QPoint(4, done->height() / 2));
    QVERIFY(done->isChecked());
    QCOMPARE(ds->fieldByName(QStringLiteral("LNAME")).asString(), QStringLiteral("CLARK"));
  }

  void pickersShowClearAndRefuse() {
    auto *date = add(new DBDateTimePicker(PickerKind::Date), QStringLiteral("SCHMOVDATE"));
    auto *time = add(new DBDateTimePicker(PickerKind::Time), QStringLiteral("SCHMOVTIME"));
    QCOMPARE(date->date(), QDate(2026, 3, 1));
    QCOMPARE(time->time(), QTime(9, 30));
    ds->setRecNo(3);
    QVERIFY(time->isEmpty());
    ds->setRecNo(0);
    // Backspace empties the picker and clears the field.
    date->lineEdit()->setFocus();
    QTest::keyClick(date->lineEdit(), Qt::Key_Backspace);
    QVERIFY(date->isEmpty());
    QCOMPARE(ds->state(), DataSetState::Edit);
    QVERIFY(ds->fieldByName(QStringLiteral("SCHMOVDATE")).isNull());
    ds->post();
    QVERIFY(!stored(QStringLiteral("SCHMOVDATE"), QStringLiteral("K1")).isValid());
    // A text that is no date is refused with a message: the field keeps
    // its value.
    ds->setRecNo(1);
    date->lineEdit()->setFocus();
    for (const QString &typed : {QStringLiteral("13/45/2026"), QStringLiteral("02/30/2026")}) {
      ScopedMessageResponder answers;
      date->lineEdit()->selectAll();
      QTest::keyClicks(date->lineEdit(), typed);
      QTest::keyClick(date->lineEdit(), Qt::Key_Return);
      QCOMPARE(answers.texts(), QStringList{QStringLiteral("'%1' is not a valid date").arg(typed)});
      QCOMPARE(date->lineEdit()->text(), QStringLiteral("3/2/2026"));
    }
    QCOMPARE(date->date(), QDate(2026, 3, 2));
    QCOMPARE(ds->fieldByName(QStringLiteral("SCHMOVDATE")).asDateTime(), QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    // The first key typed put the record into edit, as typing into any
    // editor does; nothing of the refused texts reached the field or the
    // table.
    QCOMPARE(ds->state(), DataSetState::Edit);
    QCOMPARE(stored(QStringLiteral("SCHMOVDATE"), QStringLiteral("K2")).toString(), QStringLiteral("2026-03-02 00:00:00"));
    // A good date is written; the time picker keeps the stored time on the
    // zero date.
    date->lineEdit()->selectAll();
    QTest::keyClicks(date->lineEdit(), QStringLiteral("3/20/2026"));
    QTest::keyClick(date->lineEdit(), Qt::Key_Return);
    QCOMPARE(ds->fieldByName(QStringLiteral("SCHMOVDATE")).asDateTime(), QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
    time->lineEdit()->setFocus();
    time->lineEdit()->selectAll();
    QTest::keyClicks(time->lineEdit(), QStringLiteral("2:45 PM"));
    QTest::keyClick(time->lineEdit(), Qt::Key_Return);
    QCOMPARE(ds->fieldByName(QStringLiteral("SCHMOVTIME")).asDateTime(), QDateTime(QDate(1899, 12, 30), QTime(14, 45)));
    ds->post();
    QCOMPARE(stored(QStringLiteral("SCHMOVTIME"), QStringLiteral("K2")).toString(), QStringLiteral("1899-12-30 14:45:00"));
    QCOMPARE(stored(QStringLiteral("SCHMOVDATE"), QStringLiteral("K2")).toString(), QStringLiteral("2026-03-20 00:00:00"));
  }

  // A key typed and erased in an empty text changes nothing: a field that
  // held no value (NULL) when its record went into edit holds none again.
  // A stored empty text stays as stored, and a value erased is stored
  // empty, as the suite's programs store it; a real change of another
  // field is stored with them.
  void anEmptiedTextKeepsTheFieldAsItWas_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<bool>("nullAfter");
    QTest::newRow("line, NULL, key typed and erased") << "line" << "COURT" << QVariant() << true;
    QTest::newRow("memo, NULL, key typed and erased") << "memo" << "COMMENTS" << QVariant() << true;
    QTest::newRow("line, empty text, key typed and erased") << "line" << "DEST" << QVariant(QString()) << false;
    QTest::newRow("line, value erased") << "line" << "DEST" << QVariant(QStringLiteral("C")) << false;
  }
  void anEmptiedTextKeepsTheFieldAsItWas() {
    QFETCH(QString, editor);
    QFETCH(QString, field);
    QFETCH(QVariant, before);
    QFETCH(bool, nullAfter);
    fx->connection().execute(QStringLiteral("UPDATE KRMOVE SET %1 = :v WHERE UNIQUEKEY = 'K2'").arg(field),
                             {{QStringLiteral("v"), before}});
    ds->refresh();
    ds->setRecNo(1);
    QCOMPARE(ds->fieldByName(field).isNull(), before.isNull());
    auto *other = add(new DBEdit, QStringLiteral("FNAME"));
    QWidget *box = editor == QLatin1String("memo") ? static_cast<QWidget *>(add(new DBMemo, field))
                                                   : static_cast<QWidget *>(add(new DBEdit, field));
    box->setFocus();
    if (before.toString().isEmpty()) {
      QTest::keyClick(box, Qt::Key_X);
      QTest::keyClick(box, Qt::Key_Backspace);
    } else {
      QTest::keyClick(box, Qt::Key_End);
      for (int i = 0; i < before.toString().size(); ++i) QTest::keyClick(box, Qt::Key_Backspace);
    }
    QCOMPARE(ds->state(), DataSetState::Edit);
    QCOMPARE(ds->fieldByName(field).isNull(), nullAfter);
    other->setFocus();
    other->end(false);
    QTest::keyClicks(other, QStringLiteral("Z"));
    ds->post();
    const QVariant after = stored(field, QStringLiteral("K2"));
    QCOMPARE(after.isNull(), nullAfter);
    if (!nullAfter) QCOMPARE(after.toString(), QString());
    QCOMPARE(stored(QStringLiteral("FNAME"), QStringLiteral("K2")).toString(), QStringLiteral("MARYZ"));
  }

  // A first key the record refuses (held elsewhere) is told once: the
  // refusal's box takes the focus, and the picker losing it reads nothing
  // of the key; the stored value shows again.
  void aRefusedFirstKeyInAPickerIsToldOnce_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date") << int(PickerKind::Date) << "SCHMOVDATE" << "3/1/2026";
    QTest::newRow("time") << int(PickerKind::Time) << "SCHMOVTIME" << "9:30 AM";
  }
  void aRefusedFirstKeyInAPickerIsToldOnce() {
    QFETCH(int, kind);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    auto *picker = add(new DBDateTimePicker(PickerKind(kind)), field);
    auto *other = add(new DBEdit, QStringLiteral("FNAME"));
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(picker->lineEdit()->text(), shown);
    const QString locked = QStringLiteral("The requested lock could not be granted. The record is already being edited.");
    ds->beforeEdit = [other, locked](DataSet &) {
      other->setFocus();  // as the refusal's box takes it
      throw hv::db::DbError(locked);
    };
    ScopedMessageResponder answers;
    picker->lineEdit()->setFocus();
    picker->lineEdit()->selectAll();
    QTest::keyClick(picker->lineEdit(), Qt::Key_1);
    QApplication::processEvents();
    QCOMPARE(answers.texts(), QStringList{locked});
    QCOMPARE(ds->state(), DataSetState::Browse);
    QCOMPARE(picker->lineEdit()->text(), shown);
    QVERIFY(!picker->holdsTypedText());
    // Taken into edit, the same key stays typed until the picker takes it.
    ds->beforeEdit = nullptr;
    picker->lineEdit()->setFocus();
    picker->lineEdit()->selectAll();
    QTest::keyClick(picker->lineEdit(), Qt::Key_1);
    QCOMPARE(ds->state(), DataSetState::Edit);
    QCOMPARE(picker->lineEdit()->text(), QStringLiteral("1"));
    QCOMPARE(picker->lineEdit()->cursorPosition(), 1);
    QCOMPARE(answers.texts(), QStringList{locked});
    ds->cancel();
  }

  // A first key typed over a value another workstation changed since it
  // was shown is refused once, whatever the field's type and whether the
  // key reads as it or not: the refusal's box takes the focus from the
  // window as it comes up (as a shown box does), and the editor losing it
  // hands over nothing of the key. The editor shows the stored value, the
  // record holds it unchanged (a post writes nothing), and no field exit
  // runs for the refused key.
  void aRefusedFirstKeyInAnEditIsToldOnce_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("elsewhere");  // stored by another workstation
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");  // the stored value, in the focused editor
    QTest::newRow("date, empty before") << "SCHMOVDATE" << 4 << "2026-12-01 00:00:00" << "1" << "12/1/2026";
    QTest::newRow("date") << "SCHMOVDATE" << 0 << "2026-12-01 00:00:00" << "1" << "12/1/2026";
    QTest::newRow("time") << "SCHMOVTIME" << 0 << "1899-12-30 14:45:00" << "1" << "2:45:00 PM";
    QTest::newRow("number, a sign") << "MOVEINT" << 0 << "7" << "-" << "7";
    QTest::newRow("number, a digit") << "MOVEINT" << 0 << "7" << "5" << "7";
    QTest::newRow("text") << "LNAME" << 0 << "ADAMSON" << "Z" << "ADAMSON";
  }
  void aRefusedFirstKeyInAnEditIsToldOnce() {
    QFETCH(QString, field);
    QFETCH(int, row);
    QFETCH(QString, elsewhere);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    ds->setRecNo(row);
    const QString rowKey = ds->fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    auto *edit = add(new DBEdit, field);
    auto *other = add(new DBEdit, QStringLiteral("FNAME"));
    other->move(0, 40);
    int exits = 0;
    connect(edit, &DBEdit::exited, this, [&exits] { ++exits; });
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    fx->connection().execute(QStringLiteral("UPDATE KRMOVE SET %1 = :v WHERE UNIQUEKEY = :k").arg(field),
                             {{QStringLiteral("v"), elsewhere}, {QStringLiteral("k"), rowKey}});
    QStringList told;
    // Each box, answered OK, is a window of its own that takes the focus
    // while it is up and gives it back as it goes.
    const MessageResponder previous = setMessageResponder([&told, this](const MessageRequest &r) {
      told << r.text;
      QWidget box;
      box.show();
      QApplication::setActiveWindow(&box);
      QApplication::processEvents();
      box.hide();
      QApplication::setActiveWindow(form.get());
      QApplication::processEvents();
      return modalResultOf(r.effectiveDefault());
    });
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, key.at(0).toLatin1());
    QApplication::processEvents();
    const QString afterKey = edit->text();
    // The officer leaves the field.
    other->setFocus();
    QApplication::processEvents();
    setMessageResponder(previous);
    QCOMPARE(told, QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not saved.")});
    QCOMPARE(afterKey, shown);
    QCOMPARE(exits, 0);
    // Nothing of the key was taken: the edit begun for it is given up.
    QCOMPARE(ds->state(), DataSetState::Browse);
    QVERIFY(!ds->modified());
    QCOMPARE(ds->fieldByName(field).asString(), shown);
    QCOMPARE(stored(field, rowKey).toString(), elsewhere);
  }

  void aDatePickerKeepsTheTimeTheFieldHolds() {
    fx->connection().execute(QStringLiteral("UPDATE KRMOVE SET SCHMOVDATE = '2026-03-05 16:20:00' WHERE UNIQUEKEY = 'K3'"));
    ds->refresh();
    ds->setRecNo(2);
    auto *date = add(new DBDateTimePicker(PickerKind::Date), QStringLiteral("SCHMOVDATE"));
    date->setDate(QDate(2026, 3, 6));
    QCOMPARE(ds->fieldByName(QStringLiteral("SCHMOVDATE")).asDateTime(), QDateTime(QDate(2026, 3, 6), QTime(16, 20)));
  }
};

QTEST_MAIN(TestDataEditors)
#include "test_dataeditors.moc"
