#pragma once
// Text filter: an edit or lookup combo compared with a column by equality,
// LIKE with a trailing wildcard, SOUNDEX, a LIKE mask or an IN list.
#include "movement/filters/filter.h"

namespace hv::movement {

class FilterEdit;

class TStringFilter : public TFilter {
 public:
  TStringFilter(const QString &fieldName, const QString &defaultString = QString());

  const QString &FieldString() const { return fieldString_; }
  void SetFieldString(const QString &v);
  const QString &DefaultString() const { return defaultString_; }
  void SetDefaultString(const QString &v) { defaultString_ = v; }
  // Exact match compares with "="; otherwise LIKE with a trailing "%".
  bool ExactMatch() const { return exactMatch_; }
  void SetExactMatch(bool e) { exactMatch_ = e; }
  // The value is a ready list for "IN (...)": numbers and quoted texts
  // separated by commas; anything else is refused.
  bool MultipleValues() const { return multipleValues_; }
  void SetMultipleValues(bool m) { multipleValues_ = m; }
  // Without quotes the value goes into SQL as a number; anything but a
  // number is refused.
  bool UseQuotes() const { return useQuotes_; }
  void SetUseQuotes(bool q) { useQuotes_ = q; }
  // Read the lookup value of the control rather than its text.
  bool UseLookupValue() const { return useLookupValue_; }
  void SetUseLookupValue(bool u) { useLookupValue_ = u; }
  const QString &DisplayValue() const { return displayValue_; }
  void SetDisplayValue(const QString &v) { displayValue_ = v; }
  // Reads (and writes, silently) the soundex box when there is one.
  bool UseSoundex() const;
  void SetUseSoundex(bool s);
  bool DefaultUseSoundex() const { return defaultUseSoundex_; }
  void SetDefaultUseSoundex(bool s) { defaultUseSoundex_ = s; }
  FilterCheckBox *SoundexCheckBox() const { return soundexCheckBox_; }
  void SetSoundexCheckBox(FilterCheckBox *box) { soundexCheckBox_ = box; }
  // A LIKE pattern in which "[VALUE]" stands for the value.
  const QString &FormatMask() const { return formatMask_; }
  void SetFormatMask(const QString &m) { formatMask_ = m; }
  FilterEdit *CustomEdit() const { return customEdit_; }
  void SetCustomEdit(FilterEdit *edit);
  // Off for a filter that reads an edit another filter drives.
  bool CanSetControlProperties() const { return canSetControlProperties_; }
  void SetCanSetControlProperties(bool c) { canSetControlProperties_ = c; }
  bool ExcludeIfEmpty() const { return excludeIfEmpty_; }
  void SetExcludeIfEmpty(bool e) { excludeIfEmpty_ = e; }

  void SetModified(bool modified) override;
  void SetEnabled(bool enabled) override;
  QString FilterStr() override;
  QString StateStr() override;
  QString Summary() const override;
  bool ApplyStateItem(const QString &name, const QString &value) override;
  QString DisplayText() const override;
  void UndoChanges() override;
  void ResetValue() override;
  void UpdateFromControls() override;
  void UpdateControls() override;

 private:
  QString literal(const QString &text) const;
  // A text value: bound while the list writes its query, else quoted.
  QString textValue(const QString &text) const;
  void checkValueList(const QString &list) const;

  QString fieldString_, defaultString_, oldString_, displayValue_, formatMask_;
  bool exactMatch_ = true, multipleValues_ = false, useQuotes_ = true, useLookupValue_ = false;
  bool useSoundex_ = false, defaultUseSoundex_ = false, canSetControlProperties_ = true, excludeIfEmpty_ = true;
  FilterCheckBox *soundexCheckBox_ = nullptr;
  FilterEdit *customEdit_ = nullptr;
};

}  // namespace hv::movement
