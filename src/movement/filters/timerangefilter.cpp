#include "movement/filters/timerangefilter.h"

#include "movement/filters/filtercontrols.h"
#include "movement/filters/rangetext.h"

namespace hv::movement {

namespace {
// Milliseconds of the day; -1 for "no time".
int msOfDay(const QTime &t) { return t.isValid() ? t.msecsSinceStartOfDay() : -1; }
bool showsTime(const FilterDateTimePicker *p) { return p && !p->isEmpty(); }
}  // namespace

TTimeRangeFilter::TTimeRangeFilter(const QString &fieldName, const TTimeRange &defaultTimeRange)
    : TFilter(fieldName),
      fieldTimeRange_(defaultTimeRange),
      defaultTimeRange_(defaultTimeRange),
      oldTimeRange_(defaultTimeRange) {}

TTimeRangeFilter::TTimeRangeFilter(const QString &fieldName)
    : TTimeRangeFilter(fieldName, {QTime(0, 0, 0, 1), QTime(23, 59, 59, 999)}) {}

void TTimeRangeFilter::SetFieldTimeRange(const TTimeRange &range) {
  TTimeRange r = range;
  if (msOfDay(r.FromTime) > msOfDay(r.ToTime) || (showsTime(fromPicker_) && !showsTime(toPicker_))) {
    if (msOfDay(r.ToTime) == msOfDay(fieldTimeRange_.ToTime) || msOfDay(r.FromTime) != msOfDay(fieldTimeRange_.FromTime))
      r.ToTime = r.FromTime;
    else
      r.FromTime = r.ToTime;
  }
  storeRange(r);
}

void TTimeRangeFilter::storeRange(const TTimeRange &range) {
  fieldTimeRange_ = range;
  SetModified(true);
}

void TTimeRangeFilter::SetFromTimePicker(FilterDateTimePicker *picker) {
  fromPicker_ = picker;
  if (picker) picker->setEnabled(Enabled());
}

void TTimeRangeFilter::SetToTimePicker(FilterDateTimePicker *picker) {
  toPicker_ = picker;
  if (picker) picker->setEnabled(Enabled());
}

void TTimeRangeFilter::ResetFromValue() {
  storeRange({defaultTimeRange_.FromTime, fieldTimeRange_.ToTime});
  UpdateControls();
}

void TTimeRangeFilter::ResetToValue() {
  storeRange({fieldTimeRange_.FromTime, defaultTimeRange_.ToTime});
  UpdateControls();
}

void TTimeRangeFilter::SetModified(bool modified) {
  TFilter::SetModified(modified);
  if (!modified) oldTimeRange_ = fieldTimeRange_;
}

void TTimeRangeFilter::SetEnabled(bool enabled) {
  TFilter::SetEnabled(enabled);
  if (fromPicker_) fromPicker_->setEnabled(enabled);
  if (toPicker_) toPicker_->setEnabled(enabled);
}

QString TTimeRangeFilter::FilterStr() {
  TTimeRange &r = fieldTimeRange_;
  QString c;
  if (r.FromTime.isValid() || r.ToTime.isValid()) {
    r.FromTime = r.FromTime.isValid() ? QTime(r.FromTime.hour(), r.FromTime.minute(), 0, 0) : QTime(0, 0, 0, 0);
    r.ToTime = r.ToTime.isValid() ? QTime(r.ToTime.hour(), r.ToTime.minute(), 59, 999) : QTime(0, 0, 59, 999);
    // Without pickers the range alone decides.
    const bool anyShown = (fromPicker_ || toPicker_) ? showsTime(fromPicker_) || showsTime(toPicker_) : true;
    // The time of day alone counts: stored times lie on 1899-12-30, on
    // 1900-01-01 or on the day the row was entered.
    if (anyShown) c = wrapped(hv::db::timeOfDayBetween(dialect(), SqlFieldName(), r.FromTime, r.ToTime));
  }
  return withNullOption(c);
}

QString TTimeRangeFilter::StateStr() {
  QString s = TFilter::StateStr() + QChar(kStateItemSeparator) + QStringLiteral("FieldTimeRange=");
  if (fieldTimeRange_.FromTime.isValid() || fieldTimeRange_.ToTime.isValid())
    s += timeText(fieldTimeRange_.FromTime) + u',' + timeText(fieldTimeRange_.ToTime);
  return s;
}

QString TTimeRangeFilter::Summary() const {
  if (!fieldTimeRange_.FromTime.isValid() || !fieldTimeRange_.ToTime.isValid()) return {};
  return summaryLine(DisplayText());
}

bool TTimeRangeFilter::ApplyStateItem(const QString &name, const QString &value) {
  if (name.toUpper() != QLatin1String("FIELDTIMERANGE")) return TFilter::ApplyStateItem(name, value);
  TTimeRange r;
  if (splitRangeText(value, [&](const QString &from, const QString &to) {
        return readTimeText(from, &r.FromTime) && readTimeText(to, &r.ToTime);
      }))
    SetFieldTimeRange(r);
  return true;
}

QString TTimeRangeFilter::DisplayText() const {
  return timeText(fieldTimeRange_.FromTime) + QStringLiteral(" to ") + timeText(fieldTimeRange_.ToTime);
}

void TTimeRangeFilter::UndoChanges() {
  storeRange(oldTimeRange_);
  TFilter::UndoChanges();
}

void TTimeRangeFilter::ResetValue() {
  storeRange(defaultTimeRange_);
  UpdateControls();
}

void TTimeRangeFilter::UpdateFromControls() {
  TFilter::UpdateFromControls();
  const TTimeRange before = fieldTimeRange_;
  try {
    const bool from = showsTime(fromPicker_), to = showsTime(toPicker_);
    if (from && to)
      SetFieldTimeRange({fromPicker_->value().time(), toPicker_->value().time()});
    else if (from)
      SetFieldTimeRange({fromPicker_->value().time(), fieldTimeRange_.ToTime});
    else if (to)
      SetFieldTimeRange({fieldTimeRange_.FromTime, toPicker_->value().time()});
  } catch (const std::exception &) {
    fieldTimeRange_ = before;
    UpdateControls();
  }
}

void TTimeRangeFilter::UpdateControls() {
  TFilter::UpdateControls();
  auto show = [](FilterDateTimePicker *p, const QTime &t) {
    if (!p) return;
    if (t.isValid())
      p->setValue(QDateTime(hv::db::timeOnlyDate(), t));
    else
      p->clear();
  };
  show(fromPicker_, fieldTimeRange_.FromTime);
  show(toPicker_, fieldTimeRange_.ToTime);
}

}  // namespace hv::movement
