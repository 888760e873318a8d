#pragma once
// Time range filter: a time-of-day column BETWEEN two times, read from and
// written to a pair of time pickers. A bound without a time is "none".
#include "movement/filters/filter.h"

namespace hv::movement {

class FilterDateTimePicker;

class TTimeRangeFilter : public TFilter {
 public:
  TTimeRangeFilter(const QString &fieldName, const TTimeRange &defaultTimeRange);
  // 00:00:00.001 to 23:59:59.999 as default range.
  explicit TTimeRangeFilter(const QString &fieldName);

  TTimeRange fieldTimeRange() const { return fieldTimeRange_; }
  // One end follows the other when From is after To, or when the from
  // picker shows a time and the to picker none: a from time alone selects
  // its minute.
  void setFieldTimeRange(const TTimeRange &range);
  TTimeRange defaultTimeRange() const { return defaultTimeRange_; }
  void setDefaultTimeRange(const TTimeRange &range) { defaultTimeRange_ = range; }
  FilterDateTimePicker *fromTimePicker() const { return fromPicker_; }
  void setFromTimePicker(FilterDateTimePicker *picker);
  FilterDateTimePicker *toTimePicker() const { return toPicker_; }
  void setToTimePicker(FilterDateTimePicker *picker);

  // One bound back to its default, and the pickers refreshed.
  void resetFromValue();
  void resetToValue();

  void setModified(bool modified) override;
  void setEnabled(bool enabled) override;
  // Also trims the stored range to whole minutes (from hh:mm:00.000 to
  // hh:mm:59.999).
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
  void storeRange(const TTimeRange &range);

  TTimeRange fieldTimeRange_, defaultTimeRange_, oldTimeRange_;
  FilterDateTimePicker *fromPicker_ = nullptr, *toPicker_ = nullptr;
};

}  // namespace hv::movement
