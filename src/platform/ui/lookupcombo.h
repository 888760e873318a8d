#pragma once
// Lookup combo: a drop-down list of the rows of a lookup dataset, shown in
// columns; the first column is the text in the box. It stands for a lookup
// value: the lookup field's value of the chosen row. Bound to a field of
// another dataset it shows that field's value and writes the chosen value
// to it; unbound, the lookup value is read and set directly (search
// fields). Picking a row also makes it the lookup dataset's current
// record, so that handlers of closeUp(true) can copy other columns of it.
// A pick the bound field refuses (the link told why) is no pick: closeUp
// reports none, and the lookup dataset stands again on the row of the
// value shown. A handler of closeUp acts only on a pick.
// A drop-down-list combo takes only values of the list; a drop-down combo
// also takes typed text, which becomes the value when no row shows it.
// Backspace or Delete on a drop-down-list combo clears its value, as they
// do in the date pickers (a drop-down combo edits its text with them),
// unless the combo has no clear key (setClearKey(false): a list whose
// value may not be emptied, once chosen); then they do nothing. They never
// clear a value the box does not show (a stored value no row of the list
// shows, without setShowsUnlistedValue): the officer sees nothing there.
// The row of the open list the officer reached with the keys (typing its
// first letters, the arrows) is his choice however he leaves the list:
// Enter, Tab or Shift+Tab (which then move on), a click elsewhere; only
// Escape leaves the value as it was.
// A drop-down combo tells when the officer is done with it (exited()), as
// DBEdit does: a screen's rule on the value typed belongs there.
#include <QComboBox>
#include <QPointer>

#include "platform/db/dataset.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datasetmodel.h"

class QTableView;

namespace hv::ui {

class DBLookupCombo : public DataAware<QComboBox> {
  Q_OBJECT
 public:
  enum class Style { DropDownList, DropDown };

  explicit DBLookupCombo(QWidget *parent = nullptr);
  ~DBLookupCombo() override;

  void setLookupTable(hv::db::DataSet *ds);
  hv::db::DataSet *lookupTable() const { return model_->dataSet(); }
  void setLookupField(const QString &name);
  QString lookupField() const { return lookupField_; }
  // The columns of the list; the first one is shown in the box. Empty:
  // the lookup field alone.
  void setSelected(const QList<DataColumn> &columns);
  void setComboStyle(Style s);
  Style comboStyle() const { return style_; }
  // A drop-down-list combo whose value no row of the list shows (a stored
  // name the list no longer holds) shows the value itself; the officer
  // still picks only rows of the list. Off by default: such a value shows
  // an empty box.
  void setShowsUnlistedValue(bool on);
  bool showsUnlistedValue() const { return showsUnlisted_; }
  // The text in the box: the chosen row's, a typed text, or an unlisted
  // value shown (see above).
  QString shownText() const;

  QVariant lookupValue() const { return value_; }
  void setLookupValue(const QVariant &v);
  // The row of the lookup dataset showing the value (-1 when none).
  int lookupRow() const;

  QTableView *listView() const { return view_; }
  DataSetModel *listModel() const { return model_; }

  // Chooses a row of the list as the officer does.
  void pick(int row);
  // Backspace and Delete empty the value of a drop-down-list combo (on by
  // default); off, the keys change nothing.
  void setClearKey(bool on) { clearKey_ = on; }
  bool clearKey() const { return clearKey_; }
  // Empties the value as the officer does with the clear key (the program
  // may, whether or not the combo has one).
  void clearValue();

  // The list drops only while the combo takes a value (bound: see
  // DataAware::editable); a read-only one is drawn as a read-only field.
  void showPopup() override;
  void hidePopup() override;

 signals:
  // The list closed; `modified` when a row was picked and taken (a
  // cleared value too). Without it nothing changed: no handler writes.
  void closeUp(bool modified);
  void lookupValueChanged();
  // The officer is done with the text he typed into a drop-down combo: he
  // left the combo (or pressed Enter), or set off an action without
  // leaving it (the action's trigger hands the typed text over and runs
  // this first), as DBEdit::exited(). Once for each typing: leaving the
  // combo again, or a row picked from its list (closeUp), repeats
  // nothing; the focus going to another window (a box) is no leaving. A
  // post started by the program runs none.
  void exited();

 protected:
  void keyPressEvent(QKeyEvent *e) override;
  void paintEvent(QPaintEvent *e) override;
  void focusOutEvent(QFocusEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  void syncFromValue();
  void showField();
  // A drop-down combo's text typed and not yet taken.
  bool holdsTypedText() const;
  // Takes it as the value; false when the field refused it (told).
  bool typed();
  // The officer typed into the combo's text.
  void textTyped();
  // Leaving the combo: the typed text taken, then the combo's exit.
  void left();
  int rowOf(const QVariant &v) const;

  DataSetModel *model_;
  QTableView *view_;
  QString lookupField_;
  QList<DataColumn> columns_;
  Style style_ = Style::DropDownList;
  QVariant value_;
  bool syncing_ = false;
  bool picked_ = false;
  bool closing_ = false;
  bool showsUnlisted_ = false;
  bool clearKey_ = true;
  // The open list's row was moved with the keys (and not given up with
  // Escape): closing the list takes it.
  bool rowKeyed_ = false;
  // The closing list took that row: the list's own report of the row it
  // closed on (Enter, a click) is the same choice and picks nothing more.
  bool choiceTaken_ = false;
  // Typed in since the exit last ran; the focus is going to another
  // window.
  bool exitOwed_ = false;
  bool focusToAnotherWindow_ = false;
};

}  // namespace hv::ui
