#pragma once
// The search frames' widgets as the filters see them: a check box, a line
// edit, a lookup combo and a date or time picker behind the control
// interfaces of the filters.
#include <QPointer>
#include <QString>

#include <functional>

#include "movement/filters/filtercontrols.h"

class QCheckBox;
class QLineEdit;

namespace hv::ui {
class DBLookupCombo;
class DateTimePicker;
}  // namespace hv::ui

namespace hv::movement {

// A search summary as a tip: its lines in Courier New, so that the aligned
// columns stay aligned. Empty for an empty summary.
QString SummaryToolTip(const QString &summary);

class CheckBoxControl : public FilterCheckBox {
 public:
  explicit CheckBoxControl(QCheckBox *box);
  bool isChecked() const override;
  // A change of state runs the box's click handlers (its clicked signal).
  void setChecked(bool checked) override;
  void setCheckedSilently(bool checked) override;

 private:
  QPointer<QCheckBox> box_;
};

class LineEditControl : public FilterEdit {
 public:
  explicit LineEditControl(QLineEdit *edit);
  QString text() const override;
  void setText(const QString &text) override;
  void setEnabled(bool enabled) override;

 private:
  QPointer<QLineEdit> edit_;
};

// The text is what the box shows (or what was typed into a combo that
// takes typing); the lookup value the key of the chosen row.
// `fill` runs before the text of a value is read (a combo whose list is
// filled only when first wanted).
class LookupComboControl : public FilterEdit {
 public:
  explicit LookupComboControl(hv::ui::DBLookupCombo *combo, std::function<void()> fill = {});
  QString text() const override;
  void setText(const QString &text) override;
  QString lookupValue() const override;
  void setLookupValue(const QString &value) override;
  void setEnabled(bool enabled) override;

 private:
  QPointer<hv::ui::DBLookupCombo> combo_;
  std::function<void()> fill_;
};

// Reading a picker first takes what is typed into it; a text that is no
// date (or time) is refused by the picker, which shows its value again,
// and reading it throws FilterError.
class PickerControl : public FilterDateTimePicker {
 public:
  explicit PickerControl(hv::ui::DateTimePicker *picker);
  bool isEmpty() const override;
  QDateTime value() const override;
  void setValue(const QDateTime &value) override;
  void clear() override;
  void setEnabled(bool enabled) override;

 private:
  // Takes the typed text; false when the picker refused it.
  bool take() const;
  QPointer<hv::ui::DateTimePicker> picker_;
  mutable bool refused_ = false;
};

}  // namespace hv::movement
