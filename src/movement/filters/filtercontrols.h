#pragma once
// What a filter needs of the search control it reads and writes: a check
// box, an edit (or lookup combo), a date or time picker. The search frames
// bind their widgets to these; the filters never see a widget.
#include <QDateTime>
#include <QString>

namespace hv::movement {

class FilterCheckBox {
 public:
  virtual ~FilterCheckBox() = default;
  virtual bool isChecked() const = 0;
  // Ticks or unticks the box as a click would: its click handler runs.
  virtual void setChecked(bool checked) = 0;
  // The same without running the click handler.
  virtual void setCheckedSilently(bool checked) = 0;
};

class FilterEdit {
 public:
  virtual ~FilterEdit() = default;
  // The text shown in the control.
  virtual QString text() const = 0;
  virtual void setText(const QString &text) = 0;
  // The value behind the shown text: the key column of a lookup combo, the
  // value of a combo box; a plain edit has only its text.
  virtual QString lookupValue() const { return text(); }
  virtual void setLookupValue(const QString &value) { setText(value); }
  virtual void setEnabled(bool enabled) = 0;
};

class FilterDateTimePicker {
 public:
  virtual ~FilterDateTimePicker() = default;
  // True when the picker shows no date (or no time).
  virtual bool isEmpty() const = 0;
  // The date and time shown; throws FilterError when the typed text is no
  // valid date or time.
  virtual QDateTime value() const = 0;
  virtual void setValue(const QDateTime &value) = 0;
  virtual void clear() = 0;
  virtual void setEnabled(bool enabled) = 0;
};

}  // namespace hv::movement
