#include "movement/searchcontrols.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "movement/filters/filter.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/lookupcombo.h"

namespace hv::movement {

QString SummaryToolTip(const QString &summary) {
  if (summary.isEmpty()) return {};
  QString text = summary;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return QStringLiteral("<pre style=\"font-family: 'Courier New', monospace\">") + text.toHtmlEscaped() +
         QStringLiteral("</pre>");
}

CheckBoxControl::CheckBoxControl(QCheckBox *box) : box_(box) {}

bool CheckBoxControl::isChecked() const { return box_ && box_->isChecked(); }

void CheckBoxControl::setChecked(bool checked) {
  if (!box_ || box_->isChecked() == checked) return;
  box_->setChecked(checked);
  emit box_->clicked(checked);
}

void CheckBoxControl::setCheckedSilently(bool checked) {
  if (!box_) return;
  const QSignalBlocker block(box_);
  box_->setChecked(checked);
}

LineEditControl::LineEditControl(QLineEdit *edit) : edit_(edit) {}

QString LineEditControl::text() const { return edit_ ? edit_->text() : QString(); }
void LineEditControl::setText(const QString &text) {
  if (edit_) edit_->setText(text);
}
void LineEditControl::setEnabled(bool enabled) {
  if (edit_) edit_->setEnabled(enabled);
}

LookupComboControl::LookupComboControl(hv::ui::DBLookupCombo *combo, std::function<void()> fill)
    : combo_(combo), fill_(std::move(fill)) {}

QString LookupComboControl::text() const {
  if (!combo_) return {};
  // The text a value shows is its row's: a combo not filled yet is filled
  // first (a value and the lookup value stand without the list).
  const QVariant v = combo_->lookupValue();
  if (fill_ && v.isValid() && !v.toString().isEmpty()) fill_();
  return combo_->currentText();
}

void LookupComboControl::setText(const QString &text) { setLookupValue(text); }

QString LookupComboControl::lookupValue() const {
  if (!combo_) return {};
  const QVariant v = combo_->lookupValue();
  return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

void LookupComboControl::setLookupValue(const QString &value) {
  if (combo_) combo_->setLookupValue(value.isEmpty() ? QVariant() : QVariant(value));
}

void LookupComboControl::setEnabled(bool enabled) {
  if (combo_) combo_->setEnabled(enabled);
}

PickerControl::PickerControl(hv::ui::DateTimePicker *picker) : picker_(picker) {}

bool PickerControl::take() const {
  if (!picker_) return true;
  refused_ = !picker_->commit();
  return !refused_;
}

bool PickerControl::isEmpty() const { return take() && (!picker_ || picker_->isEmpty()); }

QDateTime PickerControl::value() const {
  if (refused_ || !take()) {
    refused_ = false;
    throw FilterError(QStringLiteral("The date or time typed is not valid."));
  }
  return picker_ ? picker_->dateTime() : QDateTime();
}

void PickerControl::setValue(const QDateTime &value) {
  if (picker_) picker_->setDateTime(value);
}

void PickerControl::clear() {
  if (picker_) picker_->clear();
}

void PickerControl::setEnabled(bool enabled) {
  if (picker_) picker_->setEnabled(enabled);
}

}  // namespace hv::movement
