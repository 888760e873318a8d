#include "platform/ui/lookupcombo.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStylePainter>
#include <QTableView>

#include <utility>

#include "platform/ui/commandkey.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/typedinput.h"

namespace hv::ui {

using hv::db::DataSet;

DBLookupCombo::DBLookupCombo(QWidget *parent)
    : DataAware(parent), model_(new DataSetModel(this)), view_(new QTableView(this)) {
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->verticalHeader()->setVisible(false);
  view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  view_->setShowGrid(false);
  view_->setWordWrap(false);
  view_->horizontalHeader()->setStretchLastSection(true);
  setModel(model_);
  setView(view_);
  setModelColumn(0);
  setInsertPolicy(QComboBox::NoInsert);
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    view_->horizontalHeader()->setVisible(model_->columnCount() > 1);
    syncFromValue();
  });
  // Rows coming or going must not change the value shown.
  connect(model_, &QAbstractItemModel::rowsInserted, this, &DBLookupCombo::syncFromValue);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, &DBLookupCombo::syncFromValue);
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int row) {
    // The list reports the row it closed on after closing; a row the
    // closing took already was the officer's one choice, whatever came
    // of it (a refused pick stays refused): the combo shows its value.
    if (closing_ && choiceTaken_) {
      syncFromValue();
      return;
    }
    pick(row);
  });
  connect(&link_, &FieldLink::changed, this, &DBLookupCombo::showField);
  // A drop-down combo's typed text becomes its value when the combo is
  // left; an action, or the record's post, takes it first. An action's
  // trigger also runs the exit the officer owes the combo by typing.
  registerTypedInput(
      this,
      [this] {
        const QWidget *focus = window()->focusWidget();
        return holdsTypedText() || (exitOwed_ && focus && (focus == this || focus == lineEdit()));
      },
      [this] {
        if (!typed()) return false;
        if (std::exchange(exitOwed_, false)) emit exited();
        return true;
      });
  link_.handOver = [this] { return !holdsTypedText() || typed(); };
}

DBLookupCombo::~DBLookupCombo() { unregisterTypedInput(this); }

void DBLookupCombo::setLookupTable(DataSet *ds) { model_->setDataSet(ds); }

void DBLookupCombo::setLookupField(const QString &name) {
  lookupField_ = name;
  setSelected(columns_);
}

void DBLookupCombo::setSelected(const QList<DataColumn> &columns) {
  columns_ = columns;
  model_->setColumns(columns.isEmpty() && !lookupField_.isEmpty() ? QList<DataColumn>{DataColumn(lookupField_)} : columns);
}

void DBLookupCombo::setComboStyle(Style s) {
  style_ = s;
  setEditable(s == Style::DropDown);
  if (QLineEdit *e = lineEdit()) {
    connect(e, &QLineEdit::editingFinished, this, &DBLookupCombo::left, Qt::UniqueConnection);
    connect(e, &QLineEdit::textEdited, this, &DBLookupCombo::textTyped, Qt::UniqueConnection);
  }
  syncFromValue();
}

void DBLookupCombo::setShowsUnlistedValue(bool on) {
  showsUnlisted_ = on;
  update();
}

QString DBLookupCombo::shownText() const {
  const QString text = currentText();
  if (!text.isEmpty() || isEditable() || !showsUnlisted_ || currentIndex() >= 0) return text;
  return value_.isValid() && !value_.isNull() ? value_.toString() : QString();
}

void DBLookupCombo::paintEvent(QPaintEvent *e) {
  const QString unlisted = isEditable() || currentIndex() >= 0 ? QString() : shownText();
  // A drop-down combo that takes no value is drawn so too: its text box
  // (which shows the value) lies over the field.
  const bool readOnly = bound() && !editable();
  // A bound drop-down list that takes a value is drawn as an input field
  // with its drop arrow, as the other editors that take input are, never
  // as a button.
  const bool asField = readOnly || (bound() && !isEditable());
  if (unlisted.isEmpty() && !asField) {
    DataAware::paintEvent(e);
    return;
  }
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  if (!unlisted.isEmpty()) opt.currentText = unlisted;
  if (asField) {
    // Drawn as the other editors are: a field's frame with the colour
    // showReadOnly gave it behind the value (the window's while it takes
    // no input), and a drop arrow that is off while it takes none.
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.state |= QStyle::State_Sunken;
    if (readOnly) frame.state |= QStyle::State_ReadOnly;
    painter.drawPrimitive(QStyle::PE_PanelLineEdit, frame);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    if (!isEditable())
      painter.drawItemText(field.adjusted(frame.lineWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                           isEnabled(), painter.fontMetrics().elidedText(opt.currentText, Qt::ElideRight, field.width()),
                           QPalette::Text);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
    if (readOnly) {
      // In the colours of a control that takes nothing, as the date
      // pickers' drop button is then.
      arrow.state &= ~QStyle::State_Enabled;
      arrow.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
    return;
  }
  painter.drawComplexControl(QStyle::CC_ComboBox, opt);
  painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

int DBLookupCombo::rowOf(const QVariant &v) const {
  const DataSet *ds = lookupTable();
  if (!ds || !ds->active() || !v.isValid() || v.isNull()) return -1;
  const hv::db::Field *f = ds->findField(lookupField_);
  if (!f) return -1;
  const QString wanted = v.toString().trimmed();
  for (int r = 0; r < ds->recordCount(); ++r)
    if (ds->valueAt(r, f->index()).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return r;
  // A row whose value is longer than the bound field's column was stored
  // cut to the column: the first row that stores so shows it.
  const int most = bound() ? link_.maxLength() : 0;
  if (most <= 0 || v.toString().size() != most) return -1;
  for (int r = 0; r < ds->recordCount(); ++r) {
    const QString value = ds->valueAt(r, f->index()).toString();
    if (value.size() > most && value.left(most).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return r;
  }
  return -1;
}

int DBLookupCombo::lookupRow() const { return rowOf(value_); }

void DBLookupCombo::syncFromValue() {
  if (syncing_) return;
  syncing_ = true;
  const int row = rowOf(value_);
  setCurrentIndex(row);
  if (row < 0 && isEditable()) setEditText(value_.isValid() ? value_.toString() : QString());
  syncing_ = false;
  if (showsUnlisted_) update();
}

void DBLookupCombo::setLookupValue(const QVariant &v) {
  const bool changed = v != value_;
  value_ = v;
  syncFromValue();
  if (changed) emit lookupValueChanged();
}

void DBLookupCombo::showField() {
  if (!bound()) return;
  const hv::db::Field *f = link_.field();
  setLookupValue(f ? f->value() : QVariant());
  if (QLineEdit *e = lineEdit()) {
    e->setReadOnly(!editable());
    const int most = link_.maxLength();
    e->setMaxLength(most > 0 ? most : 32767);
  }
  showEditable();
  update();
}

void DBLookupCombo::pick(int row) {
  DataSet *ds = lookupTable();
  const hv::db::Field *f = ds && ds->active() ? ds->findField(lookupField_) : nullptr;
  if (!f || row < 0 || row >= ds->recordCount()) return;
  if (bound() && !editable()) {
    showField();
    return;
  }
  const QVariant v = ds->valueAt(row, f->index());
  const int before = ds->recNo();
  runGuarded([&] { ds->setRecNo(row); });
  if (bound() && !link_.write(v)) {
    // Refused (told by the link): no pick was made. The combo shows the
    // field's value and the lookup dataset stands on its row again, so
    // nothing of the row clicked can be copied from it.
    showField();
    const int back = lookupRow() >= 0 ? lookupRow() : before;
    if (back >= 0 && back < ds->recordCount()) runGuarded([&] { ds->setRecNo(back); });
    return;
  }
  setLookupValue(v);
  // Picked from the open list: the list's closing reports it.
  if (closing_)
    picked_ = true;
  else
    emit closeUp(true);
}

void DBLookupCombo::clearValue() {
  if (!value_.isValid() || value_.isNull()) return;
  if (bound() && (!editable() || !link_.write(QVariant()))) {
    showField();
    return;
  }
  setLookupValue(QVariant());
  emit closeUp(true);
}

void DBLookupCombo::keyPressEvent(QKeyEvent *e) {
  // A command's key (a mnemonic, a shortcut) never picks a row by its
  // letter, also when its command is off.
  if (isCommandKey(e, isEditable())) {
    e->ignore();
    return;
  }
  const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
  if (!isEditable() && plain && (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)) {
    // Without a clear key the keys are the combo's all the same: they
    // change nothing and set off nothing of the window. They clear only a
    // value the box shows: a stored value no row of the list shows, in a
    // box that does not show such a value, is no value the officer sees
    // to clear, and stays.
    if (clearKey_ && (lookupRow() >= 0 || !shownText().isEmpty())) clearValue();
    e->accept();
    return;
  }
  DataAware::keyPressEvent(e);
}

bool DBLookupCombo::holdsTypedText() const {
  return style_ == Style::DropDown && lineEdit() && lineEdit()->isModified() && !lineEdit()->isReadOnly();
}

bool DBLookupCombo::typed() {
  if (style_ != Style::DropDown || syncing_) return true;
  if (QLineEdit *e = lineEdit()) e->setModified(false);
  const QString text = currentText();
  // A text that a row shows picks that row; any other text is the value.
  for (int r = 0; r < model_->rowCount(); ++r)
    if (model_->displayText(r, 0).compare(text, Qt::CaseInsensitive) == 0) {
      if (r != lookupRow()) pick(r);
      return true;
    }
  const QVariant v = text.isEmpty() ? QVariant() : QVariant(text);
  if (v.toString() == value_.toString()) return true;
  if (bound() && (!editable() || !link_.write(v))) {
    showField();
    return false;
  }
  setLookupValue(v);
  return true;
}

void DBLookupCombo::textTyped() {
  if (style_ != Style::DropDown) return;
  exitOwed_ = true;
  // The first key typed puts the record into edit, as in any other
  // editor; a refused edit is told by the link and the value shows again.
  if (!bound() || !editable() || link_.edit()) return;
  const int row = lookupRow();
  setEditText(row >= 0 ? itemText(row) : value_.isValid() ? value_.toString() : QString());
  if (QLineEdit *e = lineEdit()) e->setModified(false);
}

void DBLookupCombo::left() {
  if (!typed()) return;
  // Another window taking the focus (a box, the combo's own list) is no
  // leaving of the combo: its exit comes when the officer leaves it. The
  // combo's text set by a pick or by the list's Enter is no typing either.
  if (focusToAnotherWindow_ || !std::exchange(exitOwed_, false)) return;
  emit exited();
}

void DBLookupCombo::focusOutEvent(QFocusEvent *e) {
  focusToAnotherWindow_ = e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
  DataAware::focusOutEvent(e);
  focusToAnotherWindow_ = false;
}

void DBLookupCombo::showPopup() {
  // A combo that takes no value offers no list to choose from.
  if (bound() && !editable()) return;
  int width = 0;
  const int digit = view_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  const auto cols = model_->columns();
  for (int c = 0; c < cols.size(); ++c) {
    const int w = cols[c].width * digit + 8;
    view_->setColumnWidth(c, w);
    width += w;
  }
  view_->setMinimumWidth(qMax(width + 4, this->width()));
  const int row = rowOf(value_);
  if (row >= 0) view_->selectRow(row);
  rowKeyed_ = false;
  choiceTaken_ = false;
  QComboBox::showPopup();
  // Ahead of the list's own handling of the keys.
  view_->installEventFilter(this);
}

bool DBLookupCombo::eventFilter(QObject *watched, QEvent *e) {
  if (watched != view_ || (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) ||
      !view_->isVisible())
    return DataAware::eventFilter(watched, e);
  const auto *k = static_cast<QKeyEvent *>(e);
  // Escape closes the list through its shortcut.
  if (e->type() == QEvent::ShortcutOverride) {
    if (k->matches(QKeySequence::Cancel)) rowKeyed_ = false;
    return DataAware::eventFilter(watched, e);
  }
  switch (k->key()) {
    case Qt::Key_Escape:
      rowKeyed_ = false;
      break;
    case Qt::Key_Enter:
    case Qt::Key_Return:
      // The list picks the row itself.
      rowKeyed_ = false;
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      // Taken as with Enter, and the officer moves on.
      hidePopup();
      focusNextPrevChild(k->key() == Qt::Key_Tab);
      return true;
    }
    default:
      if (!(k->modifiers() & Qt::AltModifier) && k->key() != Qt::Key_F4) rowKeyed_ = true;
      break;
  }
  return DataAware::eventFilter(watched, e);
}

void DBLookupCombo::hidePopup() {
  const bool wasOpen = view_->isVisible();
  const int keyed = std::exchange(rowKeyed_, false) ? view_->currentIndex().row() : -1;
  QComboBox::hidePopup();
  if (!wasOpen) return;
  // A click on a row closes the list before the row is taken.
  closing_ = true;
  // The row reached with the keys is taken however the list closes.
  if (keyed >= 0 && keyed != lookupRow()) {
    choiceTaken_ = true;
    pick(keyed);
  }
  QMetaObject::invokeMethod(
      this,
      [this] {
        closing_ = false;
        choiceTaken_ = false;
        const bool modified = picked_;
        picked_ = false;
        emit closeUp(modified);
      },
      Qt::QueuedConnection);
}

}  // namespace hv::ui
