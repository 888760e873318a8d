/*
 * Adapts a DataSet to a Qt table model for the grid. Each reset copies the configured columns (or,
 * when none are set, one column per visible field), resolves each to a field index and fills in
 * missing titles and widths. The row count follows the dataset's record count, and the dataset's
 * signals turn into model resets, row inserts, row removals and dataChanged. Shown text and masks
 * are read through a DisplayRow scoped to the row, so the field yields that row's value. Edits
 * through setData move the current record and set the field only when the value really changed.
 */
#include "platform/ui/datasetmodel.h"

#include "platform/ui/exceptions.h"
#include "platform/ui/shownvalue.h"

namespace hv::ui {

using hv::db::DataSet;
using hv::db::Field;
using hv::db::FieldType;

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

void DataSetModel::setDataSet(DataSet *ds) {
  // Old connections go first, so a model switched to another dataset stops hearing the previous
  // one.
  for (const auto &c : links_) disconnect(c);
  links_.clear();
  ds_ = ds;
  if (ds) {
    links_ << connect(ds, &DataSet::rowsReset, this, &DataSetModel::reset);
    links_ << connect(ds, &DataSet::rowChanged, this, &DataSetModel::rowChangedAt);
    links_ << connect(ds, &DataSet::rowInserted, this, &DataSetModel::rowInsertedAt);
    links_ << connect(ds, &DataSet::rowRemoved, this, &DataSetModel::rowRemovedAt);
    // On destruction the pointer is cleared before the reset, so the reset resolves no fields and
    // reports zero rows.
    links_ << connect(ds, &QObject::destroyed, this, [this] {
      ds_ = nullptr;
      reset();
    });
  }
  reset();
}

// configured_ keeps the caller's list as given; columns_ is rebuilt from it on every reset, with
// titles and widths filled in.
void DataSetModel::setColumns(const QList<DataColumn> &columns) {
  configured_ = columns;
  reset();
}

QList<DataColumn> DataSetModel::columns() const { return columns_; }

DataColumn DataSetModel::column(int col) const { return columns_.value(col); }

int DataSetModel::columnOfField(const QString &fieldName) const {
  for (int c = 0; c < columns_.size(); ++c)
    if (columns_[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

Field *DataSetModel::field(int col) const {
  // value(col, -1) gives -1 for a column outside the list, and the fieldCount check drops an index
  // that no longer fits the dataset.
  const int f = fieldIndexes_.value(col, -1);
  if (!ds_ || f < 0 || f >= ds_->fieldCount()) return nullptr;
  return &ds_->fieldAt(f);
}

bool DataSetModel::isCheckBoxColumn(int col) const {
  if (col < 0 || col >= columns_.size()) return false;
  switch (columns_[col].checkBox) {
    case CheckBoxMode::On: return true;
    case CheckBoxMode::Off: return false;
    // Auto gives a check box only to a column that resolves to a Boolean field; an unresolved
    // column gets none.
    case CheckBoxMode::Auto: {
      const Field *f = field(col);
      return f && f->dataType() == FieldType::Boolean;
    }
  }
  return false;
}

void DataSetModel::setMaskHandler(MaskHandler h) {
  mask_ = std::move(h);
  // Every cell is repainted because any of them may be masked now. An empty model is skipped,
  // since index(rows_ - 1, …) would be invalid there.
  if (rows_ > 0 && !columns_.isEmpty()) emit dataChanged(index(0, 0), index(rows_ - 1, int(columns_.size()) - 1));
}

void DataSetModel::resolveFields() {
  columns_ = configured_;
  if (columns_.isEmpty() && ds_)
    for (const auto &f : ds_->fields())
      if (f->visible()) columns_ << DataColumn(f->fieldName());
  fieldIndexes_.clear();
  for (DataColumn &c : columns_) {
    const Field *f = ds_ ? ds_->findField(c.fieldName) : nullptr;
    fieldIndexes_ << (f ? f->index() : -1);
    if (f && c.title.isEmpty()) c.title = f->displayLabel();
    // The width is the field size clamped to 4..40 characters. For example, size 100 gives 40,
    // size 2 gives 4, and size 0 falls back to 10.
    if (f && c.width <= 0) c.width = qBound(4, f->size() > 0 ? f->size() : 10, 40);
  }
}

void DataSetModel::reset() {
  beginResetModel();
  resolveFields();
  // An inactive dataset shows no rows, although its columns are still resolved.
  rows_ = (ds_ && ds_->active()) ? ds_->recordCount() : 0;
  endResetModel();
}

void DataSetModel::rowChangedAt(int row) {
  if (row < 0 || row >= rows_ || columns_.isEmpty()) return;
  emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

void DataSetModel::rowInsertedAt(int row) {
  beginInsertRows(QModelIndex(), row, row);
  // The count is read again from the dataset rather than incremented, so rows_ matches recordCount
  // after the insert.
  rows_ = ds_ ? ds_->recordCount() : 0;
  endInsertRows();
}

void DataSetModel::rowRemovedAt(int row) {
  if (row < 0 || row >= rows_) return;
  beginRemoveRows(QModelIndex(), row, row);
  rows_ = ds_ ? ds_->recordCount() : 0;
  endRemoveRows();
}

std::optional<QString> DataSetModel::maskText(int row, int col) const {
  Field *f = field(col);
  if (!mask_ || !f) return std::nullopt;
  // The handler reads the field while the dataset is held on `row`. nullopt means unmasked; any
  // string, even an empty one, masks the cell.
  DataSet::DisplayRow shown(*ds_, row);
  return mask_(*f);
}

bool DataSetModel::isMasked(int row, int col) const { return maskText(row, col).has_value(); }

QVariant DataSetModel::rowValue(int row, int col) const {
  const int f = fieldIndexes_.value(col, -1);
  if (!ds_ || f < 0) return {};
  return ds_->valueAt(row, f);
}

QString DataSetModel::displayText(int row, int col) const {
  if (const auto m = maskText(row, col)) return *m;
  // A check box column shows no text; its box comes from CheckStateRole.
  if (isCheckBoxColumn(col)) return {};
  Field *f = field(col);
  if (!f) return {};
  DataSet::DisplayRow shown(*ds_, row);
  return f->displayText();
}

bool DataSetModel::isChecked(int row, int col) const {
  const QVariant v = rowValue(row, col);
  if (!v.isValid() || v.isNull()) return false;
  const DataColumn &c = columns_[col];
  // With a checked value set, the comparison is textual and ignores case (checkedValue "Y" ticks a
  // stored "y"). Otherwise the value is converted to a boolean.
  if (c.checkBox == CheckBoxMode::On && c.checkedValue.isValid())
    return v.toString().compare(c.checkedValue.toString(), Qt::CaseInsensitive) == 0;
  return Field::convert(v, FieldType::Boolean).toBool();
}

int DataSetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows_; }

int DataSetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant DataSetModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_.size()) return {};
  const int row = index.row(), col = index.column();
  switch (role) {
    case FieldNameRole: return columns_[col].fieldName;
    case MaskedRole: return isMasked(row, col);
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return displayText(row, col);
    case Qt::EditRole:
    case RawValueRole:
      // A masked cell hides its value: EditRole gives the mask text, and RawValueRole gives an
      // invalid variant.
      if (const auto m = maskText(row, col)) return role == Qt::EditRole ? QVariant(*m) : QVariant();
      return rowValue(row, col);
    case Qt::CheckStateRole:
      if (!isCheckBoxColumn(col) || isMasked(row, col)) return {};
      return isChecked(row, col) ? Qt::Checked : Qt::Unchecked;
    default: return {};
  }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
    return QAbstractTableModel::headerData(section, orientation, role);
  switch (role) {
    case Qt::DisplayRole: return columns_[section].title;
    case GroupTitleRole: return columns_[section].groupTitle;
    case FieldNameRole: return columns_[section].fieldName;
    default: return {};
  }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // A cell is editable only when editing is on, the dataset is present and writable, and the
  // column exists. The field must be writable and not calculated, and the column must be neither
  // read-only, a check box column nor masked in that row.
  if (!editable_ || !ds_ || ds_->readOnly() || index.column() >= columns_.size()) return f;
  const hv::db::Field *fd = field(index.column());
  if (fd && !fd->readOnly() && !fd->calculated() && !columns_[index.column()].readOnly && !isCheckBoxColumn(index.column()) &&
      !isMasked(index.row(), index.column()))
    f |= Qt::ItemIsEditable;
  return f;
}

void DataSetModel::setEditable(bool on) { editable_ = on; }

namespace {
// A cell editor closed on the value its cell shows changed nothing (an
// empty text over an empty field alike). Not sameValueShown: that compares
// values read through the driver, typed by the field, while a cell editor
// hands back an empty text for a value never set, whatever the field's type.
bool unchanged(const Field &f, const QVariant &value) {
  if (f.isNull()) return !value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
  return f.value() == value;
}
}  // namespace

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  bool done = false;
  runGuarded([&] {
    // An editor opened and left without a change puts no browsing row
    // into edit.
    if (ds_->recNo() == index.row() && ds_->state() == hv::db::DataSetState::Browse &&
        unchanged(*field(index.column()), value)) {
      done = true;
      return;
    }
    if (ds_->recNo() != index.row()) ds_->setRecNo(index.row());
    // setRecNo may refuse to move, and then done stays false.
    if (ds_->recNo() != index.row()) return;  // the dataset refused to move
    // A browsing row needs editAsShown to agree before the value is written; when it does not,
    // nothing changes.
    if (ds_->state() == hv::db::DataSetState::Browse && !editAsShown(*ds_, columns_[index.column()].fieldName)) return;
    field(index.column())->setValue(value);
    done = true;
  });
  // Reports false when flags or the dataset refused the edit, or when runGuarded ended before done
  // was set.
  return done;
}

}  // namespace hv::ui
