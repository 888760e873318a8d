#include "movement/filters/daterangefilter.h"

#include "movement/filters/filtercontrols.h"
#include "movement/filters/rangetext.h"

namespace hv::movement {

namespace {
// Dates on or before the zero date (or none at all) are the zero date.
QDateTime normalDate(const QDateTime &d) { return d.isValid() && d > zeroDateTime() ? d : zeroDateTime(); }
TDateRange normalRange(const TDateRange &r) { return {normalDate(r.FromDate), normalDate(r.ToDate)}; }
bool isZero(const QDateTime &d) { return d == zeroDateTime(); }

// The end of time: a to date there means "no upper end".
bool isEndOfTime(const QDateTime &d) { return d >= QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)); }

TDateRange currentYear() {
  const int year = QDate::currentDate().year();
  return {QDateTime(QDate(year, 1, 1), QTime(0, 0)), QDateTime(QDate(year, 12, 31), QTime(0, 0))};
}
}  // namespace

TBaseDateRangeFilter::TBaseDateRangeFilter(const QString &fieldName, const TDateRange &defaultDateRange)
    : TFilter(fieldName),
      defaultDateRange_(normalRange(defaultDateRange)),
      fieldDateRange_(defaultDateRange_),
      oldDateRange_(defaultDateRange_) {}

TBaseDateRangeFilter::TBaseDateRangeFilter(const QString &fieldName) : TBaseDateRangeFilter(fieldName, currentYear()) {}

TDateRange TBaseDateRangeFilter::DefaultDateRange() const { return defaultDateRange_; }

void TBaseDateRangeFilter::SetDefaultDateRange(const TDateRange &range) { defaultDateRange_ = normalRange(range); }

TDateRange TBaseDateRangeFilter::FieldDateRange() const { return fieldDateRange_; }

void TBaseDateRangeFilter::SetFieldDateRange(const TDateRange &range) {
  TDateRange r = normalRange(range);
  if (r.FromDate > r.ToDate) {
    if (r.ToDate == fieldDateRange_.ToDate || r.FromDate != fieldDateRange_.FromDate)
      r.ToDate = r.FromDate;
    else
      r.FromDate = r.ToDate;
  }
  fieldDateRange_ = r;
  SetModified(true);
}

void TBaseDateRangeFilter::SetModified(bool modified) {
  TFilter::SetModified(modified);
  if (!modified) oldDateRange_ = fieldDateRange_;
}

QString TBaseDateRangeFilter::FilterStr() {
  const TDateRange r = FieldDateRange();
  QString c;
  if (!isZero(r.FromDate) || !isZero(r.ToDate)) {
    const hv::db::Dialect d = dialect();
    c = wrapped(SqlFieldName() + QStringLiteral(" BETWEEN ") + hv::db::dateLiteral(d, r.FromDate.date()) +
                QStringLiteral(" AND ") + hv::db::dateLiteral(d, r.ToDate.date()));
  }
  return withNullOption(c);
}

QString TBaseDateRangeFilter::StateStr() {
  const TDateRange r = FieldDateRange();
  return TFilter::StateStr() + QChar(kStateItemSeparator) + QStringLiteral("FieldDateRange=") + dateText(r.FromDate) +
         u',' + dateText(r.ToDate);
}

QString TBaseDateRangeFilter::Summary() const {
  const TDateRange r = FieldDateRange();
  if (isZero(r.FromDate) && isZero(r.ToDate)) return {};
  return summaryLine(DisplayText());
}

bool TBaseDateRangeFilter::ApplyStateItem(const QString &name, const QString &value) {
  if (name.toUpper() != QLatin1String("FIELDDATERANGE")) return TFilter::ApplyStateItem(name, value);
  TDateRange r;
  if (splitRangeText(value, [&](const QString &from, const QString &to) {
        return readDateText(from, &r.FromDate) && readDateText(to, &r.ToDate);
      }))
    SetFieldDateRange(r);
  return true;
}

QString TBaseDateRangeFilter::DisplayText() const {
  const TDateRange r = FieldDateRange();
  if (isZero(r.FromDate) && isZero(r.ToDate)) return {};
  if (isZero(r.FromDate)) return QStringLiteral("Before ") + dateText(r.ToDate);
  if (isEndOfTime(r.ToDate)) return QStringLiteral("After ") + dateText(r.FromDate);
  if (r.FromDate.date() == r.ToDate.date()) return dateText(r.FromDate);
  return dateText(r.FromDate) + QStringLiteral(" to ") + dateText(r.ToDate);
}

void TBaseDateRangeFilter::UndoChanges() {
  SetFieldDateRange(oldDateRange_);
  TFilter::UndoChanges();
}

void TBaseDateRangeFilter::ResetValue() { SetFieldDateRange(DefaultDateRange()); }

void TDateRangeFilter::SetFromDatePicker(FilterDateTimePicker *picker) {
  fromPicker_ = picker;
  if (picker) picker->setEnabled(Enabled());
}

void TDateRangeFilter::SetToDatePicker(FilterDateTimePicker *picker) {
  toPicker_ = picker;
  if (picker) picker->setEnabled(Enabled());
}

void TDateRangeFilter::SetEnabled(bool enabled) {
  TBaseDateRangeFilter::SetEnabled(enabled);
  if (fromPicker_) fromPicker_->setEnabled(enabled);
  if (toPicker_) toPicker_->setEnabled(enabled);
}

void TDateRangeFilter::UpdateFromControls() {
  TBaseDateRangeFilter::UpdateFromControls();
  if (!fromPicker_ || !toPicker_) return;
  const TDateRange before = FieldDateRange();
  auto read = [](const FilterDateTimePicker *p) { return p->isEmpty() ? zeroDateTime() : p->value(); };
  try {
    SetFieldDateRange({read(fromPicker_), read(toPicker_)});
  } catch (const std::exception &) {
    restoreDateRange(before);
    UpdateControls();
  }
}

void TDateRangeFilter::UpdateControls() {
  TBaseDateRangeFilter::UpdateControls();
  if (!fromPicker_ || !toPicker_) return;
  const TDateRange r = FieldDateRange();
  auto show = [](FilterDateTimePicker *p, const QDateTime &d) { isZero(d) ? p->clear() : p->setValue(d); };
  show(fromPicker_, r.FromDate);
  show(toPicker_, r.ToDate);
}

}  // namespace hv::movement
