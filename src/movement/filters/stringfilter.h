#pragma once
// Text filter: an edit or lookup combo compared with a column by equality,
// LIKE with a trailing wildcard, SOUNDEX, a LIKE mask or an IN list.
#include "movement/filters/filter.h"

namespace hv::movement {

class FilterEdit;

class TStringFilter : public TFilter {
 public:
  TStringFilter(const QString &fieldName, const QString &defaultString = QString());

  const QString &fieldString() const { return fieldString_; }
  void setFieldString(const QString &v);
  const QString &defaultString() const { return defaultString_; }
  void setDefaultString(const QString &v) { defaultString_ = v; }
  // Exact match compares with "="; otherwise LIKE with a trailing "%".
  bool exactMatch() const { return exactMatch_; }
  void setExactMatch(bool e) { exactMatch_ = e; }
  // The value is a ready list for "IN (...)": numbers and quoted texts
  // separated by commas; anything else is refused.
  bool multipleValues() const { return multipleValues_; }
  void setMultipleValues(bool m) { multipleValues_ = m; }
  // Without quotes the value goes into SQL as a number; anything but a
  // number is refused.
  bool useQuotes() const { return useQuotes_; }
  void setUseQuotes(bool q) { useQuotes_ = q; }
  // Read the lookup value of the control rather than its text.
  bool useLookupValue() const { return useLookupValue_; }
  void setUseLookupValue(bool u) { useLookupValue_ = u; }
  const QString &displayValue() const { return displayValue_; }
  void setDisplayValue(const QString &v) { displayValue_ = v; }
  // Reads (and writes, silently) the soundex box when there is one.
  bool useSoundex() const;
  void setUseSoundex(bool s);
  bool defaultUseSoundex() const { return defaultUseSoundex_; }
  void setDefaultUseSoundex(bool s) { defaultUseSoundex_ = s; }
  FilterCheckBox *soundexCheckBox() const { return soundexCheckBox_; }
  void setSoundexCheckBox(FilterCheckBox *box) { soundexCheckBox_ = box; }
  // A LIKE pattern in which "[VALUE]" stands for the value.
  const QString &formatMask() const { return formatMask_; }
  void setFormatMask(const QString &m) { formatMask_ = m; }
  FilterEdit *customEdit() const { return customEdit_; }
  void setCustomEdit(FilterEdit *edit);
  // Off for a filter that reads an edit another filter drives.
  bool canSetControlProperties() const { return canSetControlProperties_; }
  void setCanSetControlProperties(bool c) { canSetControlProperties_ = c; }
  bool excludeIfEmpty() const { return excludeIfEmpty_; }
  void setExcludeIfEmpty(bool e) { excludeIfEmpty_ = e; }

  void setModified(bool modified) override;
  void setEnabled(bool enabled) override;
  QString filterStr() override;
  QString stateStr() override;
  QString summary() const override;
  bool applyStateItem(const QString &name, const QString &value) override;
  QString displayText() const override;
  void undoChanges() override;
  void resetValue() override;
  void updateFromControls() override;
  void updateControls() override;

 private:
  QString literal(const QString &text) const;
  void checkValueList(const QString &list) const;

  QString fieldString_, defaultString_, oldString_, displayValue_, formatMask_;
  bool exactMatch_ = true, multipleValues_ = false, useQuotes_ = true, useLookupValue_ = false;
  bool useSoundex_ = false, defaultUseSoundex_ = false, canSetControlProperties_ = true, excludeIfEmpty_ = true;
  FilterCheckBox *soundexCheckBox_ = nullptr;
  FilterEdit *customEdit_ = nullptr;
};

}  // namespace hv::movement
