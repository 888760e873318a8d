#include "platform/ui/dataeditors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>

#include <memory>
#include <utility>
#include <vector>

#include "platform/db/dberror.h"
#include "platform/db/heldchange.h"
#include "platform/db/readagain.h"
#include "platform/db/rowchangederror.h"
#include "platform/db/sqldialect.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/shownvalue.h"
#include "platform/ui/textlimit.h"
#include "platform/ui/typedinput.h"

namespace hv::ui {

using hv::db::DataSet;
using hv::db::DataSetState;
using hv::db::Field;
using hv::db::FieldType;

// ---------------------------------------------------------------------------
// The read-only look

namespace {
const char *const kReadOnlyShown = "hvReadOnlyShown";        // the window's colour is ours
const char *const kOwnPaletteBefore = "hvOwnPaletteBefore";  // the control had a palette of its own
const char *const kBaseBefore = "hvBaseBefore";              // its Base colour then
const char *const kBaseShown = "hvBaseShown";                // the colour shown behind the value
constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
}  // namespace

void showReadOnly(QWidget *control, bool readOnly) {
  if (!control || control->property(kReadOnlyShown).toBool() == readOnly) return;
  QPalette p = control->palette();
  if (readOnly) {
    // Only the standard white of an input field is replaced.
    const QPalette standard =
        control->parentWidget() ? control->parentWidget()->palette() : QApplication::palette(control);
    if (p.color(QPalette::Active, QPalette::Base) != standard.color(QPalette::Active, QPalette::Base)) return;
    control->setProperty(kOwnPaletteBefore, control->testAttribute(Qt::WA_SetPalette));
    control->setProperty(kBaseBefore, QVariant::fromValue(p.brush(QPalette::Active, QPalette::Base)));
    // A control whose window colour is its input colour (a designed form
    // that paints its fields and their boxes white) shows the standard
    // window colour instead: otherwise nothing would tell it takes no input.
    const QPalette face = QApplication::palette(control);
    const bool ownFace = p.color(QPalette::Active, QPalette::Window) != p.color(QPalette::Active, QPalette::Base);
    for (QPalette::ColorGroup g : kGroups)
      p.setBrush(g, QPalette::Base, ownFace ? p.brush(g, QPalette::Window) : face.brush(g, QPalette::Window));
    control->setPalette(p);
    control->setProperty(kBaseShown, p.color(QPalette::Active, QPalette::Base));
    control->setProperty(kReadOnlyShown, true);
    return;
  }
  control->setProperty(kReadOnlyShown, false);
  // A colour the screen gave the control meanwhile stays.
  if (p.color(QPalette::Active, QPalette::Base) != control->property(kBaseShown).value<QColor>()) return;
  if (!control->property(kOwnPaletteBefore).toBool()) {
    control->setPalette(QPalette());
    return;
  }
  const QBrush before = control->property(kBaseBefore).value<QBrush>();
  for (QPalette::ColorGroup g : kGroups) p.setBrush(g, QPalette::Base, before);
  control->setPalette(p);
}

// ---------------------------------------------------------------------------
// FieldLink

FieldLink::FieldLink(QObject *owner) : QObject(owner) {}

FieldLink::~FieldLink() {
  if (ds_) ds_->removePendingInput(this);
}

void FieldLink::setDataSet(DataSet *ds) {
  for (const auto &c : links_) disconnect(c);
  links_.clear();
  if (ds_) ds_->removePendingInput(this);
  ds_ = ds;
  if (ds) {
    ds->addPendingInput(this);
    links_ << connect(ds, &DataSet::rowsReset, this, &FieldLink::notify);
    links_ << connect(ds, &DataSet::currentChanged, this, &FieldLink::notify);
    links_ << connect(ds, &DataSet::stateChanged, this, [this] {
      if (editing()) {
        const Field *f = field();
        nullWhenEditBegan_ = f && f->isNull();
      }
      notify();
    });
    links_ << connect(ds, &DataSet::rowChanged, this, [this](int row) {
      if (ds_ && row == ds_->recNo()) notify();
    });
    links_ << connect(ds, &QObject::destroyed, this, &FieldLink::notify);
  }
  notify();
}

void FieldLink::setFieldName(const QString &name) {
  fieldName_ = name;
  notify();
}

void FieldLink::notify() {
  if (!writing_) emit changed();
}

Field *FieldLink::field() const {
  if (!ds_ || !ds_->active() || fieldName_.isEmpty()) return nullptr;
  return ds_->findField(fieldName_);
}

bool FieldLink::editing() const {
  return ds_ && (ds_->state() == DataSetState::Edit || ds_->state() == DataSetState::Insert);
}

bool FieldLink::canModify() const {
  const Field *f = field();
  // Nor while the record may only be read: the dataset held view-only, or
  // the booking it belongs to (a write hold over its table).
  if (!f || ds_->readOnly() || hv::db::changeHeld(*ds_)) return false;
  // With no row there is nothing to type into: a new record is started
  // only by the window's own add.
  if (ds_->isEmpty()) return false;
  return !f->readOnly() || ds_->state() == DataSetState::Insert;
}

namespace {
// The row of a dataset whose edit found it deleted by another workstation:
// told once, at the first key or click that tried it; the editors bound to
// the dataset then refuse it without a word (each shows the stored value
// again) until the dataset moves to another row or reads its rows again.
constexpr char kGoneRow[] = "hvEditFoundRowGone";

bool knownGone(const DataSet &ds) {
  const QVariant at = ds.property(kGoneRow);
  return at.isValid() && at.toInt() == ds.recNo();
}

void markGone(DataSet &ds) {
  ds.setProperty(kGoneRow, ds.recNo());
  const auto forget = [ds = &ds] { ds->setProperty(kGoneRow, QVariant()); };
  QObject::connect(&ds, &DataSet::rowsReset, &ds, forget, Qt::SingleShotConnection);
  QObject::connect(&ds, &DataSet::currentChanged, &ds, forget, Qt::SingleShotConnection);
}
}  // namespace

bool sameValueShown(FieldType type, const QVariant &shown, const QVariant &stored) {
  const bool shownNull = shown.isNull() || !shown.isValid();
  const bool storedNull = stored.isNull() || !stored.isValid();
  switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
      QString a = shownNull ? QString() : shown.toString();
      QString b = storedNull ? QString() : stored.toString();
      while (a.endsWith(u' ')) a.chop(1);
      while (b.endsWith(u' ')) b.chop(1);
      return a == b;
    }
    case FieldType::Boolean:
      return (!shownNull && shown.toBool()) == (!storedNull && stored.toBool());
    default: break;
  }
  if (shownNull || storedNull) return shownNull == storedNull;
  switch (type) {
    case FieldType::DateTime:
      return qAbs(shown.toDateTime().msecsTo(stored.toDateTime())) < 1000;
    case FieldType::Float: {
      const double a = shown.toDouble();
      return qAbs(a - stored.toDouble()) <= qMax(qAbs(a) * 1e-12, 0.00005);
    }
    case FieldType::Integer:
    case FieldType::LargeInt: return shown.toLongLong() == stored.toLongLong();
    default: return shown == stored;
  }
}

QVariantList shownValues(const DataSet &ds, const QStringList &fields) {
  QVariantList shown;
  for (const QString &name : fields) shown << ds.fieldByName(name).value();
  return shown;
}

bool stillAsShown(const DataSet &ds, const QStringList &fields, const QVariantList &shown) {
  for (int i = 0; i < fields.size(); ++i) {
    const Field &f = ds.fieldByName(fields[i]);
    if (!sameValueShown(f.dataType(), shown.value(i), f.value())) return false;
  }
  return true;
}

ShownValue::ShownValue(DataSet &ds, const QString &fieldName) {
  const Field *f = ds.findField(fieldName);
  if (!f) return;
  shown_ = f->value();
  stored_ = shown_;
  type_ = f->dataType();
  reread_ = QObject::connect(&ds, &DataSet::rowChanged, &ds, [this, ds = &ds, fieldName](int row) {
    if (row == ds->recNo())
      if (const Field *read = ds->findField(fieldName)) stored_ = read->value();
  });
}

ShownValue::~ShownValue() { QObject::disconnect(reread_); }

bool ShownValue::stillStored() const { return sameValueShown(type_, shown_, stored_); }

bool editAsShown(DataSet &ds, const QString &fieldName) { return editRecordAsShown(ds, QStringList{fieldName}); }

bool editRecordAsShown(DataSet &ds, const std::function<bool()> &edit) {
  QStringList fields;
  for (const auto &f : ds.fields())
    if (!f->calculated() && !f->originColumn().isEmpty() && f->dataType() != FieldType::Blob) fields << f->fieldName();
  return editRecordAsShown(ds, fields, edit);
}

bool editRecordAsShown(DataSet &ds, const QStringList &fields, const std::function<bool()> &edit,
                       const std::function<void()> &afterRefusal) {
  if (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert) return true;
  const QVariantList shown = shownValues(ds, fields);
  if (edit) {
    if (!edit()) return false;
  } else {
    ds.edit();
  }
  if (stillAsShown(ds, fields, shown)) return true;
  ds.cancel();
  refusalBox(hv::db::rowChangedMessage());
  if (afterRefusal) afterRefusal();
  return false;
}

bool FieldLink::edit() {
  if (!canModify()) return false;
  if (editing()) return true;
  if (knownGone(*ds_)) {
    emit changed();
    return false;
  }
  // The editor keeps what is being typed while the dataset goes into edit.
  bool ok = false;
  bool gone = false;
  const bool wasWriting = writing_;
  writing_ = true;
  // The value the officer saw when he typed, ticked or picked, against the
  // one the edit's read of the row finds stored; so too the values the
  // input writes along with it.
  const ShownValue shown(*ds_, fieldName_);
  std::vector<std::unique_ptr<ShownValue>> along;
  for (const QString &name : std::as_const(alsoWrites_)) along.push_back(std::make_unique<ShownValue>(*ds_, name));
  runGuarded([&] {
    try {
      try {
        const BeginningEdit beginning;
        ds_->edit();
      } catch (const hv::db::RowNotChangedError &) {
        if (ds_) markGone(*ds_);
        gone = true;
        throw;
      }
      ok = true;
    } catch (const std::exception &e) {
      if (onEditFailed) {
        onEditFailed(e);
        return;
      }
      // The change could not begin (the record held for viewing only, its
      // lock held by another workstation, the row changed or gone): news
      // for the officer, not a fault of the program, told once, in the
      // Warning box every refusal comes in. Nothing was changed.
      if (!dynamic_cast<const hv::db::DbError *>(&e)) throw;
      refusalBox(exceptionText(e));
    }
  });
  bool asShown = shown.stillStored();
  for (const auto &value : along) asShown = asShown && value->stillStored();
  writing_ = wasWriting;
  // Another workstation changed this value after it was shown: the input
  // rests on a value no longer stored. It is refused once, and the editor
  // shows the stored value. The edit was begun for this input alone and
  // took nothing of the officer's: it is given up (its lock let go), so
  // that the record, read again, is as stored and a save finds nothing to
  // store.
  if (ok && !asShown) {
    ok = false;
    runGuarded([&] {
      if (ds_) ds_->cancel();
    });
    refusalBox(hv::db::rowChangedMessage());
  }
  // Once told, the list is read again so the officer sees the row is gone
  // (should the read fail, the row stays marked and refuses edits quietly).
  // A dataset the news turned view-only (the booking of the record view)
  // keeps its row as it was read.
  if (gone && ds_ && !ds_->readOnly()) ReadListAgain(*ds_);
  if (!ok) emit changed();
  return ok && canModify();
}

bool FieldLink::write(const QVariant &value) {
  if (!edit()) return false;
  const bool emptied = nullWhenEditBegan_ && value.typeId() == QMetaType::QString && value.toString().isEmpty();
  bool ok = false;
  writing_ = true;
  runGuarded([&] {
    field()->setValueCutToColumn(emptied ? QVariant() : value);
    ok = true;
  });
  writing_ = false;
  if (!ok) emit changed();
  return ok;
}

bool FieldLink::writeWhole(const QVariant &value) {
  const int limit = maxLength();
  if (limit > 0 && value.typeId() == QMetaType::QString && value.toString().size() > limit) {
    warningBox(QStringLiteral("\"%1\" cannot be chosen: it has %2 characters, more than the %3 the field %4 holds. "
                              "Nothing was stored.")
                   .arg(value.toString())
                   .arg(value.toString().size())
                   .arg(limit)
                   .arg(fieldName_));
    emit changed();
    return false;
  }
  return write(value);
}

int FieldLink::maxLength() const { return textLimit(field()); }

// ---------------------------------------------------------------------------
// DBEdit

namespace {

// Reads a typed text as a value of the field's type; false when it does
// not read, with the message to show.
bool readTyped(const Field &f, const QString &text, QVariant *out, QString *message) {
  const QString t = text.trimmed();
  if (f.dataType() == FieldType::String || f.dataType() == FieldType::Memo || f.dataType() == FieldType::Unknown) {
    *out = text;
    return true;
  }
  if (t.isEmpty()) {
    *out = QVariant();
    return true;
  }
  bool ok = false;
  switch (f.dataType()) {
    case FieldType::Integer: *out = t.toInt(&ok); break;
    case FieldType::LargeInt: *out = t.toLongLong(&ok); break;
    case FieldType::Float: {
      *out = QLocale::c().toDouble(QString(t).remove(u','), &ok);
      break;
    }
    case FieldType::Boolean: {
      const QString u = t.toUpper();
      ok = u == QLatin1String("TRUE") || u == QLatin1String("FALSE") || u == QLatin1String("T") || u == QLatin1String("F");
      *out = u.startsWith(u'T');
      if (!ok) *message = QStringLiteral("'%1' is not a valid boolean value").arg(t);
      return ok;
    }
    case FieldType::DateTime:
      try {
        *out = hv::sys::strToDateTime(t);
        *message = unstorableDateMessage(t, out->toDateTime().date(), QStringLiteral("date and time"));
        return message->isEmpty();
      } catch (const hv::sys::ConvertError &e) {
        *message = e.message();
        return false;
      }
    default: *out = text; return true;
  }
  if (!ok)
    *message = f.dataType() == FieldType::Float ? QStringLiteral("'%1' is not a valid floating point value").arg(t)
                                                : QStringLiteral("'%1' is not a valid integer value").arg(t);
  return ok;
}

}  // namespace

namespace {
// The editor whose focus is going to another window while its focus-out
// runs.
const DBEdit *focusToAnotherWindow = nullptr;
}  // namespace

DBEdit::DBEdit(QWidget *parent) : DataAware(parent) {
  connect(&link_, &FieldLink::changed, this, &DBEdit::showValue);
  connect(this, &QLineEdit::textEdited, this, &DBEdit::typed);
  connect(this, &QLineEdit::editingFinished, this, &DBEdit::left);
  // A text that does not read is held until the editor is left: an
  // action, or the record's post, takes it first. An action's trigger
  // also runs the field's exit the officer owes it by typing (exited()).
  const auto holds = [this] { return pending_ && !isReadOnly(); };
  registerTypedInput(
      this, [this, holds] { return holds() || (exitOwed_ && window()->focusWidget() == this); },
      [this] {
        if (!finished()) return false;
        if (std::exchange(exitOwed_, false)) {
          exitedForTrigger_ = true;
          emit exited();
        }
        return true;
      });
  link_.handOver = [this, holds] { return !holds() || finished(); };
  showValue();
}

DBEdit::~DBEdit() { unregisterTypedInput(this); }

void DBEdit::showValue() {
  const Field *f = link_.field();
  loading_ = true;
  pending_ = false;
  typing_ = false;
  QString t;
  if (f)
    t = hasFocus() && !displayWithFocus_ ? f->asString()
        : displayText_ && !f->isNull()   ? displayText_(*f)
        : hasFocus()                     ? f->asString()
                                         : f->displayText();
  if (text() != t) setText(t);
  setReadOnly(!editable());
  showEditable();
  const int most = link_.maxLength();
  setMaxLength(most > 0 ? most : 32767);
  loading_ = false;
}

void DBEdit::typed(const QString &typedText) {
  if (loading_) return;
  // Control characters (a pasted line break or tab, a bell) have no place
  // in a one-line value: they are kept out of the editor and the field.
  QString text;
  text.reserve(typedText.size());
  int cursor = cursorPosition();
  for (int i = 0; i < typedText.size(); ++i) {
    if (typedText.at(i).category() == QChar::Other_Control) {
      if (i < cursorPosition()) --cursor;
      continue;
    }
    text += typedText.at(i);
  }
  if (text != typedText) {
    loading_ = true;
    setText(text);
    setCursorPosition(cursor);
    loading_ = false;
  }
  if (!link_.field()) return;
  // The first key puts the record into edit (its lock taken, its row read
  // again). Meanwhile the editor shows the field's value: a refusal's box
  // takes the focus, and the editor losing it must find no typed text to
  // hand over. A refused key reaches nothing: the editor shows the stored
  // value, and leaving it owes no exit (none of the officer's typing was
  // taken for the field's check to look at).
  if (!link_.editing()) {
    const int at = cursorPosition();
    loading_ = true;
    setText(link_.field()->asString());
    loading_ = false;
    if (!link_.edit()) {
      exitOwed_ = false;
      exitedForTrigger_ = true;
      showValue();
      return;
    }
    loading_ = true;
    setText(text);
    setCursorPosition(at);
    loading_ = false;
  }
  const Field *f = link_.field();
  if (!f) return;
  exitOwed_ = true;
  if (!typing_) {
    before_ = f->value();
    typing_ = true;
  }
  QVariant v;
  QString message;
  pending_ = !readTyped(*f, text, &v, &message);
  if (pending_) {
    link_.edit();
    emit typedIn(text);
    return;
  }
  link_.write(v);
  emit typedIn(text);
}

bool DBEdit::finished() {
  const Field *f = link_.field();
  if (!pending_ || !f) {
    typing_ = false;
    return true;
  }
  QVariant v;
  QString message;
  if (!readTyped(*f, text(), &v, &message)) {
    pending_ = false;
    // The value read from the text's first characters ("214748364" of
    // "2147483648") is no value the officer meant: the field gets back
    // what it held before the typing began.
    const QVariant before = before_;
    const bool restore = typing_ && f->value() != before;
    typing_ = false;
    errorBox(message);
    if (restore) link_.write(before);
    showValue();
    return false;
  }
  typing_ = false;
  return true;
}

void DBEdit::left() {
  if (!finished()) return;
  // Another window taking the focus (a box, a pop-up) is no leaving of the
  // field: its exit comes when the officer leaves it.
  if (focusToAnotherWindow == this) return;
  const bool owed = std::exchange(exitOwed_, false);
  if (std::exchange(exitedForTrigger_, false) && !owed) return;
  emit exited();
}

void DBEdit::focusInEvent(QFocusEvent *e) {
  // The field's exit an action ran is owed again once the officer comes
  // back to the field, not when the window gets the focus back from a box.
  if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) exitedForTrigger_ = false;
  QLineEdit::focusInEvent(e);
  if (!pending_) showValue();
}

void DBEdit::focusOutEvent(QFocusEvent *e) {
  const bool anotherWindow = e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
  if (anotherWindow) focusToAnotherWindow = this;
  QLineEdit::focusOutEvent(e);
  if (anotherWindow) focusToAnotherWindow = nullptr;
  if (!pending_) showValue();
}

// ---------------------------------------------------------------------------
// DBMemo

DBMemo::DBMemo(QWidget *parent) : DataAware(parent) {
  connect(&link_, &FieldLink::changed, this, &DBMemo::showValue);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (clearSelection_) {
      QTextCursor c = textCursor();
      if (c.hasSelection()) {
        c.clearSelection();
        setTextCursor(c);
      }
    }
    if (loading_) return;
    // The memo takes no more than its column holds: what was typed or
    // pasted beyond it is left out, as a one-line editor leaves it out.
    if (const int most = link_.maxLength(); most > 0 && toPlainText().size() > most) {
      const int excess = int(toPlainText().size()) - most;
      QTextCursor c = textCursor();
      const int end = c.position();
      c.setPosition(qMax(0, end - excess));
      c.setPosition(qMax(0, end - excess) + qMin(excess, end), QTextCursor::KeepAnchor);
      loading_ = true;
      c.removeSelectedText();
      if (toPlainText().size() > most) {  // the cursor stood too near the start
        c.movePosition(QTextCursor::End);
        c.setPosition(most, QTextCursor::KeepAnchor);
        c.removeSelectedText();
      }
      loading_ = false;
      setTextCursor(c);
    }
    // Only a change of the text is an edit: a new format (the spelling
    // marks) leaves the record as it is.
    if (const Field *f = link_.field(); f && f->asString() == toPlainText()) return;
    if (!link_.write(toPlainText())) showValue();
  });
  showValue();
}

void DBMemo::showValue() {
  const Field *f = link_.field();
  loading_ = true;
  const QString t = f ? f->asString() : QString();
  if (toPlainText() != t) setPlainText(t);
  setReadOnly(!editable());
  showEditable();
  loading_ = false;
}

// ---------------------------------------------------------------------------
// DBCheckBox

DBCheckBox::DBCheckBox(QWidget *parent) : DBCheckBox(QString(), parent) {}

DBCheckBox::DBCheckBox(const QString &caption, QWidget *parent) : DataAware(caption, parent) {
  connect(&link_, &FieldLink::changed, this, &DBCheckBox::showValue);
  showValue();
}

void DBCheckBox::setValueChecked(const QString &v) {
  valueChecked_ = v;
  showValue();
}

void DBCheckBox::setValueUnchecked(const QString &v) {
  valueUnchecked_ = v;
  showValue();
}

void DBCheckBox::showValue() {
  const Field *f = link_.field();
  bool on = false;
  if (f && !f->isNull()) {
    const QString v = f->asString();
    for (const QString &c : valueChecked_.split(u';'))
      if (v.compare(c, Qt::CaseInsensitive) == 0) on = true;
  }
  setChecked(on);
  if (bound()) showEditable();
}

bool DBCheckBox::clickTakesEdit() {
  // A record held view-only takes no click at all: nothing the click
  // would start (the box's own handlers) runs on it.
  if (bound() && link_.dataSet() && hv::db::changeHeld(*link_.dataSet())) return false;
  if (!bound() || !editable() || link_.editing()) return true;
  return link_.edit();
}

bool DBCheckBox::event(QEvent *e) {
  if (e->type() == QEvent::Shortcut && isEnabled() && !clickTakesEdit()) return true;
  return DataAware::event(e);
}

void DBCheckBox::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton && isDown() && hitButton(e->position().toPoint()) && !clickTakesEdit()) {
    setDown(false);
    e->accept();
    return;
  }
  DataAware::mouseReleaseEvent(e);
}

void DBCheckBox::keyReleaseEvent(QKeyEvent *e) {
  if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Select) && !e->isAutoRepeat() && isDown() &&
      !clickTakesEdit()) {
    setDown(false);
    e->accept();
    return;
  }
  DataAware::keyReleaseEvent(e);
}

void DBCheckBox::emptyFields(bool ticked) {
  hv::db::DataSet *ds = link_.dataSet();
  if (!ds) return;
  for (const QString &name : fieldsEmptied(ticked)) {
    Field &f = ds->fieldByName(name);
    switch (f.dataType()) {
      case hv::db::FieldType::String:
      case hv::db::FieldType::Memo: f.setValue(QString()); break;
      case hv::db::FieldType::Boolean: f.setValue(false); break;
      case hv::db::FieldType::Integer:
      case hv::db::FieldType::LargeInt:
      case hv::db::FieldType::Float: f.setValue(0); break;
      default: f.setValue(QVariant()); break;
    }
  }
}

void DBCheckBox::nextCheckState() {
  if (!bound()) {
    QCheckBox::nextCheckState();
    return;
  }
  if (!editable()) return;
  const QString value = (isChecked() ? valueUnchecked_ : valueChecked_).section(u';', 0, 0);
  link_.write(value);
  showValue();
}

// ---------------------------------------------------------------------------
// DBSpinEdit

DBSpinEdit::DBSpinEdit(QWidget *parent) : DataAware(parent) {
  connect(&link_, &FieldLink::changed, this, &DBSpinEdit::showValue);
  connect(this, &QSpinBox::valueChanged, this, &DBSpinEdit::stepped);
  showValue();
}

void DBSpinEdit::showValue() {
  const Field *f = link_.field();
  loading_ = true;
  const int v = f && !f->isNull() ? f->asInteger() : minimum();
  if (value() != v) setValue(v);
  setReadOnly(bound() && !editable());
  if (bound()) showEditable();
  loading_ = false;
}

void DBSpinEdit::stepped(int v) {
  if (loading_ || !bound()) return;
  // A refused step (told by the link) shows the field's value again: the
  // stored one when another workstation changed it.
  if (!editable() || !link_.write(v)) showValue();
}

// ---------------------------------------------------------------------------
// DBDateTimePicker

DBDateTimePicker::DBDateTimePicker(PickerKind kind, QWidget *parent) : DataAware(kind, parent) {
  connect(&link_, &FieldLink::changed, this, &DBDateTimePicker::showValue);
  connect(this, &DateTimePicker::valueChanged, this, &DBDateTimePicker::picked);
  // The first key typed puts the record into edit (its lock taken), as
  // typing into any other editor does: the window shows the edit while
  // the text waits to be taken. A refused edit (a lock held elsewhere)
  // is told by the link, and the value shows again. While the record goes
  // into edit the picker shows its value: the refusal's box takes the
  // focus, and the picker losing it must find no typed text to read.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
    if (loading_ || !bound() || !editable()) return;
    if (link_.editing()) {
      link_.edit();
      return;
    }
    QLineEdit *typing = lineEdit();
    const QString typed = typing->text();
    const int at = typing->cursorPosition();
    loading_ = true;
    typing->setText(text());
    loading_ = false;
    if (!link_.edit()) return;
    typing->setText(typed);
    typing->setCursorPosition(at);
  });
  link_.handOver = [this] { return !holdsTypedText() || handOverTypedText(); };
  // An action's trigger takes the typed text and runs the exit the
  // officer owes by giving a value (a date picked from the calendar too).
  registerTypedInput(
      this,
      [this] { return holdsTypedText() || (exitOwed_ && window()->focusWidget() == lineEdit()); },
      [this] {
        if (!handOverTypedText()) return false;
        if (std::exchange(exitOwed_, false)) emit exited();
        return true;
      });
  showValue();
}

void DBDateTimePicker::left() {
  if (std::exchange(exitOwed_, false)) emit exited();
}

bool DBDateTimePicker::handOverTypedText() {
  writeRefused_ = false;
  const bool taken = DateTimePicker::handOverTypedText();
  return taken && !std::exchange(writeRefused_, false);
}

void DBDateTimePicker::showValue() {
  const Field *f = link_.field();
  loading_ = true;
  const QDateTime v = f ? f->asDateTime() : QDateTime();
  if (!v.isValid())
    clear();
  else
    setDateTime(v);
  setReadOnly(!editable());
  showEditable();
  loading_ = false;
}

void DBDateTimePicker::picked() {
  if (loading_) return;
  const Field *f = link_.field();
  if (!f) return;
  QVariant value;
  if (!isEmpty()) {
    const QDateTime held = f->asDateTime();
    switch (kind()) {
      case PickerKind::Date:
        value = QDateTime(date(), held.isValid() ? held.time() : QTime(0, 0));
        break;
      case PickerKind::Time:
        // A new time lies on the zero date, as the suite stores time-only
        // values; a stored one keeps its date part.
        value = QDateTime(held.isValid() ? held.date() : hv::db::timeOnlyDate(), time());
        break;
      case PickerKind::DateTime: value = dateTime(); break;
    }
  }
  if (!link_.write(value)) {
    writeRefused_ = true;
    showValue();
    return;
  }
  exitOwed_ = true;
}

}  // namespace hv::ui
