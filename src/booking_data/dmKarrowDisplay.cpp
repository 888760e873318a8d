// How the booking data module's fields are shown: times, dates, durations
// in whole days, release times, cells and property items.
#include <cmath>

#include "booking_data/dmKarrow.h"
#include "foundation/jail/durations.h"
#include "platform/sys/formatsettings.h"

using hv::db::DataSet;
using hv::db::Field;

namespace {

// Shared by both release-time handlers, which call it only after nullOrZero has ruled out blank
// and zero values.
QString dateAndTime(const Field &field) { return hv::sys::formatDateTime(QStringLiteral("c"), field.asDateTime()); }

// Returns true for a null or blank field, for a DateTime field whose date is invalid or is the
// zero date, and for text that parses as the number zero. For example, "0.00" parses with ok true
// and value 0, so it returns true, while "abc" fails to parse and returns false. DateTime fields
// return before the numeric check.
bool nullOrZero(const Field &field) {
  if (field.isNull() || field.asString().trimmed().isEmpty()) return true;
  if (field.dataType() == hv::db::FieldType::DateTime) {
    const QDateTime d = field.asDateTime();
    // The zero date of the suite's date numbers.
    return !d.isValid() || d.date() == QDate(1899, 12, 30);
  }
  bool ok = false;
  const double v = field.asString().toDouble(&ok);
  return ok && v == 0;
}

// Gives `handler` to the field `name` of `query` each time it opens.
void bindText(DataSet &query, const char *name, std::function<QString(const Field &)> handler) {
  // Keeps the query's earlier afterOpen so several bindings on one query all run. The newest
  // handler is assigned first, then the previous chain runs. If the field is absent from the
  // opened dataset, nothing is assigned and the chain still continues.
  auto previous = query.afterOpen;
  const QString fieldName = QLatin1String(name);
  query.afterOpen = [previous, fieldName, handler](DataSet &ds) {
    if (Field *f = ds.findField(fieldName)) f->onGetText = handler;
    if (previous) previous(ds);
  };
}

}  // namespace

// Blank text shows as empty instead of being formatted as a time.
QString TdtmKarrow::PFieldTimeDisplay(const Field &field) {
  if (field.asString().trimmed().isEmpty()) return {};
  return hv::sys::formatDateTime(hv::sys::formatSettings().longTimeFormat, field.asDateTime());
}

QString TdtmKarrow::PFieldDateDisplay(const Field &field) {
  if (field.asString().trimmed().isEmpty()) return {};
  return hv::sys::formatDateTime(hv::sys::formatSettings().shortDateFormat, field.asDateTime());
}

// Only the whole days from SplitDaysHoursMinutes are shown; its hours and minutes are dropped.
QString TdtmKarrow::DaysText(double duration) {
  int days = 0, hours = 0, minutes = 0;
  SplitDaysHoursMinutes(duration, days, hours, minutes);
  return QStringLiteral("%1d").arg(days);
}

// A value that cannot be read as a float shows as empty instead of raising an error.
QString TdtmKarrow::DaysTextGetText(const Field &field) {
  try {
    return DaysText(field.asFloat());
  } catch (const std::exception &) {
    return {};
  }
}

// Null shows as empty; every other value goes through DaysTextGetText.
QString TdtmKarrow::DaysTextOrEmptyGetText(const Field &field) {
  if (field.isNull()) return {};
  return DaysTextGetText(field);
}

// Null or zero release times read "Unknown/Unsentenced", and a formatting error shows as empty.
QString TdtmKarrow::qryKarrow_MainGridInmateReleaseTimeGetText(const Field &field) {
  try {
    if (nullOrZero(field)) return QStringLiteral("Unknown/Unsentenced");
    return dateAndTime(field);
  } catch (const std::exception &) {
    return {};
  }
}

// Unlike the main grid handler, null or zero shows as "0", and errors are not caught here.
QString TdtmKarrow::ReleaseDateGetText(const Field &field) {
  if (nullOrZero(field)) return QStringLiteral("0");
  return dateAndTime(field);
}

// Only null counts as unassigned; an empty string is shown as it is.
QString TdtmKarrow::CellNoGetText(const Field &field) {
  if (field.isNull()) return QStringLiteral("NOT ASSIGNED");
  return field.asString();
}

// Ignores its own field's value and reads the warrantlkp flag from the same dataset's current row.
QString TdtmKarrow::tblKarrowwarrantlkpGetText(const Field &field) {
  Field *warrant = field.dataSet() ? field.dataSet()->findField(QStringLiteral("warrantlkp")) : nullptr;
  return warrant && warrant->asBoolean() ? QStringLiteral("WAR") : QStringLiteral("N/A");
}

namespace {
// Reads the CASH flag of the current row. It is false when there is no dataset or when the dataset
// is closed or empty.
bool isCashItem(const Field &field) {
  DataSet *ds = field.dataSet();
  if (!ds || !ds->active() || ds->isEmpty()) return false;
  Field *cash = ds->findField(QStringLiteral("CASH"));
  return cash && cash->asBoolean();
}
}  // namespace

QString TdtmKarrow::qryPropItemsLOCATIONGetText(const Field &field) {
  if (isCashItem(field)) return QStringLiteral("N/A");
  return field.asString();
}

QString TdtmKarrow::qryPropItemsCASHAMOUNTGetText(const Field &field) {
  if (!isCashItem(field)) return QStringLiteral("N/A");
  // Rounds to cents before formatting: 12.3456 becomes 1234.56, which rounds to 1235 and gives
  // 12.35.
  return hv::sys::formatCurrency(std::round(field.asFloat() * 100) / 100);
}

QString TdtmKarrow::ZeroAsEmptyGetText(const Field &field) {
  if (nullOrZero(field)) return {};
  return field.displayText();
}

// Handlers are installed in afterOpen, so they take effect at each dataset's next open. Calling
// this twice stacks a second copy of every handler.
void TdtmKarrow::BindDisplayHandlers() {
  for (DataSet *q : {static_cast<DataSet *>(&qryKarrow_MainGrid), static_cast<DataSet *>(&QryKarrow_SelectOne)}) {
    bindText(*q, "RELTIME", &TdtmKarrow::PFieldTimeDisplay);
    bindText(*q, "InmateTimeServed", &TdtmKarrow::DaysTextGetText);
    bindText(*q, "InmateTimeWorked", &TdtmKarrow::DaysTextGetText);
    bindText(*q, "InmateReleaseTime", &TdtmKarrow::qryKarrow_MainGridInmateReleaseTimeGetText);
  }
  for (const char *f : {"CaseLength", "CaseCreditForTimeServed", "CaseTimePerWeek", "CaseTimeServed", "CaseTimeWorked",
                        "CaseTimeCredited", "CaseTimeRemaining"})
    bindText(qryCases, f, &TdtmKarrow::DaysTextOrEmptyGetText);
  bindText(qryPrevBookings, "InmateTimeServed", &TdtmKarrow::DaysTextOrEmptyGetText);
  bindText(qryKRHisto, "InmateTimeServed", &TdtmKarrow::DaysTextGetText);
  bindText(tblKarrow, "InmateTimeWorked", &TdtmKarrow::DaysTextGetText);
  bindText(qryKRHisto, "RELDATE", &TdtmKarrow::ReleaseDateGetText);
  bindText(tblKarrow, "RELDATE", &TdtmKarrow::ReleaseDateGetText);
}
