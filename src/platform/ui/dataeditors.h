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

#include "platform/db/dataset.h"
#include "platform/ui/datetimepicker.h"

namespace hv::ui {

// The binding of one editor to one field.
class FieldLink : public QObject {
  Q_OBJECT
 public:
  explicit FieldLink(QObject *owner = nullptr);

  void setDataSet(hv::db::DataSet *ds);
  hv::db::DataSet *dataSet() const { return ds_; }
  void setFieldName(const QString &name);
  QString fieldName() const { return fieldName_; }
  // The field while the dataset is open and has it.
  hv::db::Field *field() const;

  // The editor may write: an open, writable dataset with the field, and
  // a field that is not read-only (read-only fields take values only in
  // a new record).
  bool canModify() const;
  bool editing() const;
  // Puts the dataset into edit when it browses; false (reported) when
  // that is refused.
  bool edit();
  // Writes a value to the field (editing first); false when refused.
  bool write(const QVariant &value);

 signals:
  // The value to show may have changed (record, values or state).
  void changed();

 private:
  void notify();
  QPointer<hv::db::DataSet> ds_;
  QString fieldName_;
  bool writing_ = false;
  QList<QMetaObject::Connection> links_;
};

// One-line editor. String fields take what is typed; number and date
// fields take a text that reads as their type (checked when the editor is
// left: a text that does not read is refused with a message and the
// field's value comes back).
class DBEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit DBEdit(QWidget *parent = nullptr);
  FieldLink &link() { return link_; }
  void setDataSet(hv::db::DataSet *ds) { link_.setDataSet(ds); }
  void setDataField(const QString &name) { link_.setFieldName(name); }
  // The editor's own read-only setting (beside the dataset's).
  void setEditorReadOnly(bool on);

 protected:
  void focusInEvent(QFocusEvent *e) override;
  void focusOutEvent(QFocusEvent *e) override;

 private:
  void showValue();
  void typed(const QString &text);
  void finished();
  FieldLink link_;
  bool ownReadOnly_ = false;
  bool loading_ = false;
  bool pending_ = false;  // a typed text that does not read as the field's type
};

// Multi-line plain-text editor.
class DBMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit DBMemo(QWidget *parent = nullptr);
  FieldLink &link() { return link_; }
  void setDataSet(hv::db::DataSet *ds) { link_.setDataSet(ds); }
  void setDataField(const QString &name) { link_.setFieldName(name); }
  void setEditorReadOnly(bool on);

 private:
  void showValue();
  FieldLink link_;
  bool ownReadOnly_ = false;
  bool loading_ = false;
};

// Check box: checked when the field's text is one of the checked values
// ("True" unless set; several separated by ";"), written as the first
// checked or unchecked value ("False" unless set).
class DBCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit DBCheckBox(QWidget *parent = nullptr);
  explicit DBCheckBox(const QString &caption, QWidget *parent = nullptr);
  FieldLink &link() { return link_; }
  void setDataSet(hv::db::DataSet *ds) { link_.setDataSet(ds); }
  void setDataField(const QString &name) { link_.setFieldName(name); }
  void setValueChecked(const QString &v);
  void setValueUnchecked(const QString &v);
  QString valueChecked() const { return valueChecked_; }
  QString valueUnchecked() const { return valueUnchecked_; }
  void setEditorReadOnly(bool on);

 protected:
  void nextCheckState() override;

 private:
  void showValue();
  FieldLink link_;
  QString valueChecked_ = QStringLiteral("True");
  QString valueUnchecked_ = QStringLiteral("False");
  bool ownReadOnly_ = false;
};

// Date, time or date-and-time picker over a date-time field; an empty
// picker (Backspace) clears the field. A date picker keeps the time the
// field holds and a time picker its date (time-only values lie on the
// suite's base day 1 January 1900).
class DBDateTimePicker : public DateTimePicker {
  Q_OBJECT
 public:
  explicit DBDateTimePicker(PickerKind kind = PickerKind::Date, QWidget *parent = nullptr);
  FieldLink &link() { return link_; }
  void setDataSet(hv::db::DataSet *ds) { link_.setDataSet(ds); }
  void setDataField(const QString &name) { link_.setFieldName(name); }
  void setEditorReadOnly(bool on);

 private:
  void showValue();
  void picked();
  FieldLink link_;
  bool ownReadOnly_ = false;
  bool loading_ = false;
};

}  // namespace hv::ui
