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

  virtual TDateRange defaultDateRange() const;
  virtual void setDefaultDateRange(const TDateRange &range);
  virtual TDateRange fieldDateRange() const;
  // When From is after To one end follows the other: To := From when To is
  // unchanged or From changed, else From := To.
  virtual void setFieldDateRange(const TDateRange &range);

  void setModified(bool modified) override;
  QString filterStr() override;
  QString stateStr() override;
  QString summary() const override;
  bool applyStateItem(const QString &name, const QString &value) override;
  QString displayText() const override;
  void undoChanges() override;
  void resetValue() override;

 protected:
  // Stores a range as it is (no adjustment, not marked modified).
  void restoreDateRange(const TDateRange &range) { fieldDateRange_ = range; }

 private:
  TDateRange defaultDateRange_, fieldDateRange_, oldDateRange_;
};

class TDateRangeFilter : public TBaseDateRangeFilter {
 public:
  using TBaseDateRangeFilter::TBaseDateRangeFilter;

  FilterDateTimePicker *fromDatePicker() const { return fromPicker_; }
  void setFromDatePicker(FilterDateTimePicker *picker);
  FilterDateTimePicker *toDatePicker() const { return toPicker_; }
  void setToDatePicker(FilterDateTimePicker *picker);

  void setEnabled(bool enabled) override;
  void updateFromControls() override;
  void updateControls() override;

 private:
  FilterDateTimePicker *fromPicker_ = nullptr, *toPicker_ = nullptr;
};

}  // namespace hv::movement
