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

  TTimeRange FieldTimeRange() const { return fieldTimeRange_; }
  // One end follows the other when From is after To, or when the from
  // picker shows a time and the to picker none: a from time alone selects
  // its minute.
  void SetFieldTimeRange(const TTimeRange &range);
  TTimeRange DefaultTimeRange() const { return defaultTimeRange_; }
  void SetDefaultTimeRange(const TTimeRange &range) { defaultTimeRange_ = range; }
  FilterDateTimePicker *FromTimePicker() const { return fromPicker_; }
  void SetFromTimePicker(FilterDateTimePicker *picker);
  FilterDateTimePicker *ToTimePicker() const { return toPicker_; }
  void SetToTimePicker(FilterDateTimePicker *picker);

  // One bound back to its default, and the pickers refreshed.
  void ResetFromValue();
  void ResetToValue();

  void SetModified(bool modified) override;
  void SetEnabled(bool enabled) override;
  // Also trims the stored range to whole minutes (from hh:mm:00.000 to
  // hh:mm:59.999).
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
  void storeRange(const TTimeRange &range);

  TTimeRange fieldTimeRange_, defaultTimeRange_, oldTimeRange_;
  FilterDateTimePicker *fromPicker_ = nullptr, *toPicker_ = nullptr;
};

}  // namespace hv::movement
