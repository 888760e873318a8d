/*
 * Data-aware controls that show one field through a FieldLink: a text, a combo box and a radio
 * group. Each connects the link's changed signal to its showValue, so it redraws when the field
 * changes. The combo box and the radio group also write the user's choice back through the link;
 * when the control is not editable or the write fails, showValue puts the field's value back. The
 * combo box raises loading_ while it changes its own items or text, so that chosen and picked do
 * not write during that time.
 */
#include "platform/ui/dbchoices.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/ui/commandkey.h"

namespace hv::ui {

using hv::db::Field;

DBText::DBText(QWidget *parent) : DataAware(parent) {
  connect(&link_, &FieldLink::changed, this, &DBText::showValue);
  showValue();
}

void DBText::showValue() {
  const Field *f = link_.field();
  setText(f ? f->asString() : QString());
}

DBComboBox::DBComboBox(QWidget *parent) : DataAware(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  connect(&link_, &FieldLink::changed, this, &DBComboBox::showValue);
  connect(this, &QComboBox::textActivated, this, &DBComboBox::picked);
  connect(lineEdit(), &QLineEdit::textEdited, this, &DBComboBox::chosen);
  showValue();
}

void DBComboBox::keyPressEvent(QKeyEvent *e) {
  // A command's key never picks an item by its letter.
  if (isCommandKey(e, isEditable())) {
    e->ignore();
    return;
  }
  DataAware::keyPressEvent(e);
}

void DBComboBox::setItems(const QStringList &items) {
  // loading_ keeps chosen and picked from writing while the items are replaced; showValue then
  // looks up the field's value among the new items.
  loading_ = true;
  clear();
  addItems(items);
  loading_ = false;
  showValue();
}

void DBComboBox::setComboStyle(Style s) {
  style_ = s;
  loading_ = true;
  setEditable(s == Style::DropDown);
  if (isEditable()) {
    setInsertPolicy(QComboBox::NoInsert);
    // Switching to drop-down can give a new line edit with no connection yet; UniqueConnection
    // keeps a line edit that is already connected from getting a second connection.
    connect(lineEdit(), &QLineEdit::textEdited, this, &DBComboBox::chosen, Qt::UniqueConnection);
  }
  loading_ = false;
  showValue();
}

void DBComboBox::chosen(const QString &text) {
  if (loading_ || !bound()) return;
  // Typed text is written on each edit; a refused write puts the field's text back into the box.
  if (!editable() || !link_.write(text)) showValue();
}

void DBComboBox::picked(const QString &text) {
  if (loading_ || !bound()) return;
  // An item is stored whole or not at all; a typed text is free text.
  const bool item = findText(text, Qt::MatchExactly) >= 0;
  if (!editable() || !(item ? link_.writeWhole(text) : link_.write(text))) showValue();
}

void DBComboBox::showValue() {
  const Field *f = link_.field();
  const QString v = f ? f->asString() : QString();
  loading_ = true;
  // MatchFixedString ignores case, so "yes" selects the item "Yes"; -1 when no item matches clears
  // the selection of a list-style combo.
  const int i = findText(v, Qt::MatchFixedString);
  if (isEditable()) {
    // Typed text takes no more than the field's column, as any editor's.
    if (lineEdit()) lineEdit()->setMaxLength(link_.maxLength() > 0 ? link_.maxLength() : 32767);
    if (currentText() != v) setEditText(v);
    if (lineEdit()) lineEdit()->setReadOnly(bound() && !editable());
    if (bound()) showReadOnly(this, !editable());
  } else {
    setCurrentIndex(i);
  }
  loading_ = false;
}

DBRadioGroup::DBRadioGroup(QWidget *parent) : DataAware(parent), group_(new QButtonGroup(this)) {
  // Non-exclusive, so showValue can leave every button unchecked for a null field; the checks come
  // only from the field's value.
  group_->setExclusive(false);
  connect(group_, &QButtonGroup::idClicked, this, &DBRadioGroup::clicked);
  connect(&link_, &FieldLink::changed, this, &DBRadioGroup::showValue);
  new QGridLayout(this);
}

void DBRadioGroup::setItems(const QStringList &captions) {
  items_ = captions;
  rebuild();
}

void DBRadioGroup::setValues(const QStringList &values) {
  values_ = values;
  showValue();
}

void DBRadioGroup::setColumns(int columns) {
  columns_ = qMax(1, columns);
  rebuild();
}

QAbstractButton *DBRadioGroup::button(int index) const { return group_->button(index); }

int DBRadioGroup::itemIndex() const {
  for (QAbstractButton *b : group_->buttons())
    if (b->isChecked()) return group_->id(b);
  return -1;
}

QString DBRadioGroup::valueOf(int index) const {
  // An empty or missing value falls back to the caption: with items {"Yes","No"} and values {"Y"},
  // index 1 gives "No".
  return index < values_.size() && !values_.at(index).isEmpty() ? values_.at(index) : items_.value(index);
}

void DBRadioGroup::rebuild() {
  for (QAbstractButton *b : group_->buttons()) {
    group_->removeButton(b);
    delete b;
  }
  auto *grid = static_cast<QGridLayout *>(layout());
  // Rows rounded up and items filled down each column: 5 items in 2 columns give 3 rows, and item
  // 3 lands in row 0, column 1.
  const int rows = (int(items_.size()) + columns_ - 1) / columns_;
  for (int i = 0; i < items_.size(); ++i) {
    auto *b = new QRadioButton(items_.at(i), this);
    b->setAutoExclusive(false);
    group_->addButton(b, i);
    grid->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
  }
  showValue();
}

void DBRadioGroup::showValue() {
  const Field *f = link_.field();
  const QString v = f && !f->isNull() ? f->asString() : QString();
  for (QAbstractButton *b : group_->buttons()) {
    const int id = group_->id(b);
    b->setChecked(f && !f->isNull() && valueOf(id).compare(v, Qt::CaseInsensitive) == 0);
  }
}

void DBRadioGroup::clicked(int index) {
  // After any click, successful or not, the checks are set again from the field.
  if (!bound() || !editable() || !link_.writeWhole(valueOf(index))) {
    showValue();
    return;
  }
  showValue();
}

}  // namespace hv::ui
