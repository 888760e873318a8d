#pragma once
// Data-aware editors: each shows one field of a dataset's current record
// and follows it as the record, its values or the dataset's state change.
// Typing or clicking puts the dataset into edit (taking its record lock)
// and writes the value to the field at once; an edit the dataset refuses
// (a read-only dataset or field, a lock held elsewhere) is reported and
// the editor shows the field's value again.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <utility>

#include "platform/db/dataset.h"
#include "platform/ui/datetimepicker.h"

namespace hv::ui {

// A data-aware control that takes no input (a read-only field, dataset or
// editor, a record held for viewing only) is drawn with the window's
// colour behind its value, as read-only fields are, instead of the white
// of one that takes input. A colour the screen gave the control itself
// (a required field, a marked score) is left as it is.
void showReadOnly(QWidget *control, bool readOnly);

// The binding of one editor to one field. The link is one of its
// dataset's pending inputs: before the dataset posts, `handOver` (set by
// an editor that holds typed text until it is left) takes that text into
// the field, or refuses it with the editor's own message.
class FieldLink : public QObject, public hv::db::PendingInput {
  Q_OBJECT
 public:
  explicit FieldLink(QObject *owner = nullptr);
  ~FieldLink() override;

  void setDataSet(hv::db::DataSet *ds);
  hv::db::DataSet *dataSet() const { return ds_; }
  void setFieldName(const QString &name);
  QString fieldName() const { return fieldName_; }
  // The field while the dataset is open and has it.
  hv::db::Field *field() const;

  // The editor may write: an open, writable dataset with the field, not
  // held for viewing only (hv::db::changeHeld: the record's own
  // hold or the booking's), and a field that is not read-only (read-only
  // fields take values only in a new record).
  bool canModify() const;
  bool editing() const;
  // Puts the dataset into edit when it browses; false (reported) when
  // that is refused: unless onEditFailed says otherwise, a refusal of the
  // database (a record lock held elsewhere, the record changed or deleted
  // meanwhile) is told once in a Warning box.
  bool edit();
  // Reports why the dataset could not be put into edit; unset, the
  // application's error box reports it.
  std::function<void(const std::exception &)> onEditFailed;
  // Writes a value to the field (editing first); false when refused. A
  // text longer than the field's column (free text, a name picked from a
  // wider lookup list, as the suite's other programs store it) is cut to
  // the column. An empty text written over a field that
  // held no value (NULL) when its record went into edit gives it back its
  // NULL: a key typed and erased changes nothing.
  bool write(const QVariant &value);
  // Writes a value the officer chose from a list a site designed (a combo
  // box's item, a radio button's value): it is stored whole or not at
  // all. One longer than the field's column would be stored cut, as
  // another value, so it is refused in one Warning box naming the
  // column's length, nothing stored and no edit begun.
  bool writeWhole(const QVariant &value);
  // The most characters the officer may type into the field: its column's
  // size for a text column of a table, else the field's declared size for
  // a text field; 0 for no limit. Every editor bound to a field takes no
  // more than this.
  int maxLength() const;
  // Takes the editor's typed text into the field; false when refused (the
  // officer was told). Unset: the editor holds no typed text.
  std::function<bool()> handOver;
  bool handOverPendingInput() override { return !handOver || handOver(); }

 signals:
  // The value to show may have changed (record, values or state).
  void changed();

 private:
  void notify();
  QPointer<hv::db::DataSet> ds_;
  QString fieldName_;
  bool writing_ = false;
  bool nullWhenEditBegan_ = false;
  QList<QMetaObject::Connection> links_;
};

// What every data-aware editor has: its link to the field and a read-only
// setting of its own (beside the dataset's and the field's). The editor
// shows the field again whenever the link says so.
template <class Base>
class DataAware : public Base {
 public:
  template <class... Args>
  explicit DataAware(Args &&...args) : Base(std::forward<Args>(args)...), link_(this) {}
  Q_DISABLE_COPY_MOVE(DataAware)
  FieldLink &link() { return link_; }
  void setDataSet(hv::db::DataSet *ds) { link_.setDataSet(ds); }
  void setDataField(const QString &name) { link_.setFieldName(name); }
  void setEditorReadOnly(bool on) {
    ownReadOnly_ = on;
    emit link_.changed();
  }
  bool editorReadOnly() const { return ownReadOnly_; }
  // Off: the editor never puts its dataset into edit itself; it takes
  // input only while the record is being edited or inserted (a window's
  // Edit button, or another editor, began it) and shows the value
  // read-only meanwhile. On by default.
  void setAutoEdit(bool on) {
    autoEdit_ = on;
    emit link_.changed();
  }
  bool autoEdit() const { return autoEdit_; }

 protected:
  // Bound to a field (else the editor is a plain one).
  bool bound() const { return link_.dataSet() && !link_.fieldName().isEmpty(); }
  // The officer may change the value now.
  bool editable() const { return !ownReadOnly_ && link_.canModify() && (autoEdit_ || link_.editing()); }
  // Shows the editor as one that takes input, or as a read-only one (see
  // showReadOnly in dataeditors.cpp).
  void showEditable() { showReadOnly(this, !editable()); }

  FieldLink link_;
  bool ownReadOnly_ = false;
  bool autoEdit_ = true;
  bool loading_ = false;  // the editor is being given the field's value
};

// One-line editor. String fields take what is typed; number and date
// fields take a text that reads as their type (checked when the editor is
// left: a text that does not read is refused with a message and the
// field's value comes back).
class DBEdit : public DataAware<QLineEdit> {
  Q_OBJECT
 public:
  explicit DBEdit(QWidget *parent = nullptr);
  ~DBEdit() override;
  // The text shown while the editor does not have the focus (an amount as
  // money, say); the field's own display text when not set. The editor
  // with the focus shows the plain value to type over.
  using DisplayText = std::function<QString(const hv::db::Field &field)>;
  void setDisplayText(DisplayText f) {
    displayText_ = std::move(f);
    showValue();
  }
  // The field's value before the officer's last typing in the editor began
  // (invalid when he has typed nothing in it): what a value refused after
  // the typing goes back to.
  QVariant valueBeforeTyping() const { return before_; }

 signals:
  // The officer is done with the field: he left it (or pressed Enter),
  // or, after typing in it, set off an action without leaving it (the
  // action's trigger hands the typed value over and runs this first).
  // Once for each time: leaving the field afterwards without typing again
  // does not repeat it. A screen's field-exit check belongs here, not on
  // editingFinished, which an action started from the keyboard misses.
  void exited();
  // The officer typed `text` and the record took it for the field (after
  // QLineEdit::textEdited, which also comes for a key the record refused:
  // a screen reacting to what was typed listens here).
  void typedIn(const QString &text);

 protected:
  void focusInEvent(QFocusEvent *e) override;
  void focusOutEvent(QFocusEvent *e) override;

 private:
  void showValue();
  void typed(const QString &text);
  // Takes a typed text that does not read as the field's type: refused
  // with its message, the field's value shown again (false).
  bool finished();
  // Leaving the editor: the typed text taken, then the field's exit.
  void left();
  bool pending_ = false;
  // Typed in since the field's exit last ran; the exit ran for a trigger
  // and the officer is still in the field (leaving it now repeats nothing).
  bool exitOwed_ = false;
  bool exitedForTrigger_ = false;  // a typed text that does not read as the field's type
  DisplayText displayText_;
  // The field's value before the officer began typing: a text refused at
  // the end puts it back, not the last part of the text that did read.
  QVariant before_;
  bool typing_ = false;
};

// Multi-line plain-text editor.
class DBMemo : public DataAware<QPlainTextEdit> {
  Q_OBJECT
 public:
  explicit DBMemo(QWidget *parent = nullptr);
  // No text stays selected after a change of the text.
  void setClearSelectionOnChange(bool on) { clearSelection_ = on; }

 private:
  void showValue();
  bool clearSelection_ = false;
};

// Check box: checked when the field's text is one of the checked values
// ("True" unless set; several separated by ";"), written as the first
// checked or unchecked value ("False" unless set). A click (mouse, Space,
// its Alt key) first takes the record into edit: when that is refused (the
// row's record lock held by another workstation, say) the link has told
// the officer, and the click goes no further: the value stays, and no
// handler of the box's clicked or toggled signals runs.
class DBCheckBox : public DataAware<QCheckBox> {
  Q_OBJECT
 public:
  explicit DBCheckBox(QWidget *parent = nullptr);
  explicit DBCheckBox(const QString &caption, QWidget *parent = nullptr);
  void setValueChecked(const QString &v);
  void setValueUnchecked(const QString &v);
  QString valueChecked() const { return valueChecked_; }
  QString valueUnchecked() const { return valueUnchecked_; }
  // The fields of the box's record that the officer's click empties as it
  // leaves the box ticked (`ticked`) or cleared, when the screen's rule
  // has a choice clear others (a side chosen clears the other side's
  // amount): stated here once, emptied by the click's handler through
  // emptyFields(), and asked by whoever must tell a value the rule
  // cleared from one lost.
  void setFieldsEmptied(bool ticked, const QStringList &fields) { (ticked ? emptiedTicked_ : emptiedCleared_) = fields; }
  QStringList fieldsEmptied(bool ticked) const { return ticked ? emptiedTicked_ : emptiedCleared_; }
  // Empties the fields stated for `ticked`, in the order stated: a text
  // takes an empty text, a flag false, a number 0, a date none.
  void emptyFields(bool ticked);

 protected:
  void nextCheckState() override;
  bool event(QEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void keyReleaseEvent(QKeyEvent *e) override;

 private:
  void showValue();
  // Whether a click may go on: the record is in edit, or the box writes
  // nothing (unbound, read-only); false when the edit was refused or the
  // record is held view-only.
  bool clickTakesEdit();
  QString valueChecked_ = QStringLiteral("True");
  QString valueUnchecked_ = QStringLiteral("False");
  QStringList emptiedTicked_, emptiedCleared_;
};

// Date, time or date-and-time picker over a date-time field; an empty
// picker (Backspace) clears the field. A date picker keeps the time the
// field holds and a time picker its date (time-only values lie on the
// suite's base day 1 January 1900).
class DBDateTimePicker : public DataAware<DateTimePicker> {
  Q_OBJECT
 public:
  explicit DBDateTimePicker(PickerKind kind = PickerKind::Date, QWidget *parent = nullptr);
  // Also false when the field did not take the value (the record lock
  // held elsewhere, a read-only record: told by the link).
  bool handOverTypedText() override;

 signals:
  // The officer is done with the date or time he gave (typed or picked):
  // he left the picker or pressed Enter, or set off an action without
  // leaving it (its trigger hands the typed value over and runs this
  // first), as DBEdit::exited(). A post started by the program runs none.
  void exited();

 protected:
  void left() override;

 private:
  void showValue();
  void picked();
  bool writeRefused_ = false;
  // Given a value since the exit last ran.
  bool exitOwed_ = false;
};

}  // namespace hv::ui
