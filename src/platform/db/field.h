#pragma once
// A field of a dataset: one column of the current record, with its type,
// size, display settings and typed access to the value.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace hv::db {

class DataSet;

enum class FieldType { Unknown, String, Memo, Integer, LargeInt, Float, Boolean, DateTime, Blob };

// A declared ("persistent") field: fixes the type, size and display of a
// column whatever the backend reports.
struct FieldDef {
  QString name;
  FieldType type = FieldType::Unknown;
  int size = 0;
  bool readOnly = false;
  QString displayFormat;  // date-time: the suite's pattern letters ("ddddd" short date, "t" short time); numbers: "0.00"
  QString displayLabel;
  // A calculated field: no column of the statement, a value per record set
  // by the dataset's onCalcFields handler (see DataSet).
  bool calculated = false;
};

class Field {
 public:
  Field(DataSet *ds, int index, FieldDef def);
  virtual ~Field() = default;
  Field(const Field &) = delete;
  Field &operator=(const Field &) = delete;

  DataSet *dataSet() const { return ds_; }
  int index() const { return index_; }
  const QString &fieldName() const { return def_.name; }
  FieldType dataType() const { return def_.type; }
  int size() const { return def_.size; }
  bool readOnly() const { return def_.readOnly; }
  void setReadOnly(bool r) { def_.readOnly = r; }
  const QString &displayFormat() const { return def_.displayFormat; }
  void setDisplayFormat(const QString &f) { def_.displayFormat = f; }
  QString displayLabel() const { return def_.displayLabel.isEmpty() ? def_.name : def_.displayLabel; }
  void setDisplayLabel(const QString &l) { def_.displayLabel = l; }
  bool calculated() const { return def_.calculated; }
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }

  // Where the column comes from, for generated updates; empty for
  // expressions.
  const QString &originColumn() const { return originColumn_; }
  void setOriginColumn(const QString &c) { originColumn_ = c; }

  // The value in the field's own type (QDateTime for dates, bool for
  // Booleans, qint64/int, double, QString, QByteArray); null QVariant for NULL.
  QVariant value() const;
  void setValue(const QVariant &v);
  // The most characters (text) or bytes (binary) the field's column holds,
  // from its declared type; 0 for no limit or no column of a table.
  int columnSize() const;
  // Sets a value the program copies or picks from elsewhere (another
  // table's wider column, a look-up list): a text longer than the column
  // is cut to it, as the suite's other programs store it. A value the
  // officer typed is never cut: its editor takes no more than the column
  // holds, and a post still refuses anything longer.
  void setValueCutToColumn(const QVariant &v);
  bool isNull() const;
  void clear() { setValue(QVariant()); }

  QString asString() const;
  int asInteger() const;
  qint64 asLargeInt() const;
  double asFloat() const;
  bool asBoolean() const;
  QDateTime asDateTime() const;
  QByteArray asBytes() const;
  void setAsString(const QString &v) { setValue(v); }
  void setAsInteger(int v) { setValue(v); }
  void setAsFloat(double v) { setValue(v); }
  void setAsBoolean(bool v) { setValue(v); }
  void setAsDateTime(const QDateTime &v) { setValue(v); }

  // Display text: the text handler when one is set, else the value
  // formatted by displayFormat (dates by the program's short formats).
  QString displayText() const;
  std::function<QString(const Field &)> onGetText;

  // Converts a raw backend value to this field's type.
  static QVariant convert(const QVariant &raw, FieldType type);

 private:
  DataSet *ds_;
  int index_;
  FieldDef def_;
  bool visible_ = true;
  QString originColumn_;
};

// The program's default field class per field type: every field a dataset
// makes at run time for a column of that type is made by it (a plain
// Field when none is set). Start-up installs the classes; setting an empty
// one puts the plain field back.
using FieldClass = std::function<std::unique_ptr<Field>(DataSet *ds, int index, const FieldDef &def)>;
void setDefaultFieldClass(FieldType type, FieldClass make);
FieldClass defaultFieldClass(FieldType type);

}  // namespace hv::db
