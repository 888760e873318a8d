#include "movement/reports/reportvalues.h"

#include "platform/db/sqldialect.h"

namespace hv::movement {

QDateTime ReportDateTime(const QVariant &value) {
  if (value.isNull() || !value.isValid()) return {};
  switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return value.toDate().startOfDay();
    case QMetaType::QTime: return QDateTime(hv::db::timeOnlyDate(), value.toTime());
    default: return hv::db::fromStorageText(value.toString().trimmed());
  }
}

bool IsEmptyTimeValue(const QVariant &value) {
  const QDateTime dt = ReportDateTime(value);
  // The time of day decides, whatever date the value is stored on.
  return !dt.isValid() || dt.time() == QTime(0, 0);
}

}  // namespace hv::movement
