#pragma once
// Date range filters: a column BETWEEN two dates; the second kind reads
// and writes a pair of date pickers.
#include "movement/filters/filter.h"

namespace hv::movement {

class FilterDateTimePicker;

class TBaseDateRangeFilter : public TFilter {
 public:
  TBaseDateRangeFilter(const QString &fieldName, const TDateRange &defaultDateRange);
  // The current calendar year as default range.
  explicit TBaseDateRangeFilter(const QString &fieldName);

  virtual TDateRange DefaultDateRange() const;
  virtual void SetDefaultDateRange(const TDateRange &range);
  virtual TDateRange FieldDateRange() const;
  // When From is after To one end follows the other: To := From when To is
  // unchanged or From changed, else From := To.
  virtual void SetFieldDateRange(const TDateRange &range);

  void SetModified(bool modified) override;
  QString FilterStr() override;
  QString StateStr() override;
  QString Summary() const override;
  bool ApplyStateItem(const QString &name, const QString &value) override;
  QString DisplayText() const override;
  void UndoChanges() override;
  void ResetValue() override;

 protected:
  // Stores a range as it is (no adjustment, not marked modified).
  void restoreDateRange(const TDateRange &range) { fieldDateRange_ = range; }

 private:
  TDateRange defaultDateRange_, fieldDateRange_, oldDateRange_;
};

class TDateRangeFilter : public TBaseDateRangeFilter {
 public:
  using TBaseDateRangeFilter::TBaseDateRangeFilter;

  FilterDateTimePicker *FromDatePicker() const { return fromPicker_; }
  void SetFromDatePicker(FilterDateTimePicker *picker);
  FilterDateTimePicker *ToDatePicker() const { return toPicker_; }
  void SetToDatePicker(FilterDateTimePicker *picker);

  void SetEnabled(bool enabled) override;
  void UpdateFromControls() override;
  void UpdateControls() override;

 private:
  FilterDateTimePicker *fromPicker_ = nullptr, *toPicker_ = nullptr;
};

}  // namespace hv::movement
