#pragma once
// An item model over a dataset: one row per record, one column per
// column definition (or per visible field when none is given). Texts are
// the fields' display texts of each row, formatted without moving the
// dataset; Boolean columns give a check state. A masking handler can put a
// text in place of a value: every role then gives that text only, so that
// neither the view nor a copy of the row shows what is hidden.
#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

#include "platform/db/dataset.h"

namespace hv::ui {

enum class CheckBoxMode {
  Auto,  // Boolean fields are check boxes
  On,    // checked when the value equals `checkedValue` (text comparison)
  Off
};

// How an editable grid edits a date-time column: date and time of day,
// the date alone (stored at midnight) or the time of day alone (stored on
// 1899-12-30, as the suite stores times).
enum class DateTimeEditor { DateTime, Date, Time };

// One column of a grid, a lookup list or a lookup dialog.
struct DataColumn {
  QString fieldName;
  int width = 0;       // in characters; 0: from the field's size
  QString title;       // empty: the field's display label
  QString groupTitle;  // title over neighbouring columns of the same group
  bool readOnly = false;
  CheckBoxMode checkBox = CheckBoxMode::Auto;
  QVariant checkedValue;
  DateTimeEditor dateTimeEditor = DateTimeEditor::DateTime;

  DataColumn() = default;
  DataColumn(QString field, int widthInChars = 0, QString title_ = {}, QString group = {})
      : fieldName(std::move(field)), width(widthInChars), title(std::move(title_)), groupTitle(std::move(group)) {}
};

class DataSetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Role {
    FieldNameRole = Qt::UserRole + 1,  // the column's field name
    GroupTitleRole,                    // header: the column's group title
    MaskedRole,                        // true when the cell's value is masked
    RawValueRole                       // the field's value in its own type (absent when masked)
  };

  // Text in place of the value of `field` on the row being shown (the
  // dataset shows that row through its fields while the handler runs);
  // nothing to show the value.
  using MaskHandler = std::function<std::optional<QString>(const hv::db::Field &field)>;

  explicit DataSetModel(QObject *parent = nullptr);

  void setDataSet(hv::db::DataSet *ds);
  hv::db::DataSet *dataSet() const { return ds_; }

  // Empty: every visible field of the dataset, titled by its display label.
  void setColumns(const QList<DataColumn> &columns);
  QList<DataColumn> columns() const;
  DataColumn column(int col) const;
  int columnOfField(const QString &fieldName) const;  // -1 when absent
  // The column's field while the dataset is open (null otherwise or when
  // the dataset has no such field).
  hv::db::Field *field(int col) const;
  bool isCheckBoxColumn(int col) const;

  void setMaskHandler(MaskHandler h);
  bool hasMaskHandler() const { return bool(mask_); }

  // What a cell shows: the mask text, or the field's display text on that
  // row; empty for check-box columns.
  QString displayText(int row, int col) const;
  bool isChecked(int row, int col) const;
  bool isMasked(int row, int col) const;

  // Cells of columns that are not read-only (nor their fields) can be
  // edited (off by default): a value set puts the dataset on the row and
  // in edit state; posting is left to the screen.
  void setEditable(bool on);
  bool editable() const { return editable_; }

  // QAbstractItemModel
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;

 private:
  void reset();
  void rowChangedAt(int row);
  void rowInsertedAt(int row);
  void rowRemovedAt(int row);
  void resolveFields();
  std::optional<QString> maskText(int row, int col) const;
  QVariant rowValue(int row, int col) const;

  QPointer<hv::db::DataSet> ds_;
  QList<DataColumn> configured_;
  QList<DataColumn> columns_;  // in effect
  QList<int> fieldIndexes_;    // per column, -1 when absent
  int rows_ = 0;
  MaskHandler mask_;
  QList<QMetaObject::Connection> links_;
  bool editable_ = false;
};

}  // namespace hv::ui
