#include "movement/reports/reportvalues.h"

#include "platform/db/sqldialect.h"

namespace hv::movement {

QDateTime ReportDateTime(const QVariant &value) {
  if (value.isNull() || !value.isValid()) return {};
  switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return value.toDate().startOfDay();
    case QMetaType::QTime: return QDateTime(hv::db::sqlServerBaseDate(), value.toTime());
    default: return hv::db::fromStorageText(value.toString().trimmed());
  }
}

bool IsEmptyTimeValue(const QVariant &value) {
  const QDateTime dt = ReportDateTime(value);
  if (!dt.isValid()) return true;
  return dt.time() == QTime(0, 0) && (dt.date() == QDate(1899, 12, 30) || dt.date() == hv::db::sqlServerBaseDate());
}

}  // namespace hv::movement
