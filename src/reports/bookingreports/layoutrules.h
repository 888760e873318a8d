#pragma once
// The text rules the booking's printed reports share: names, cells, dorms,
// "N/A" for missing values, durations of sentenced time, adjustment kinds,
// warrant statuses and arrest types, money, and the guard every rule runs
// in (a rule that fails logs its error, warns the officer and the report
// prints on).
#include <QString>
#include <QVariant>

#include <functional>

#include "platform/report/items.h"

namespace hv::report {
class Pipeline;
}

namespace hv::bookingreports {

// "Last Title, First Middle" of the current row's LNAME, FNAME, MNAME (and
// TITLE when `withSuffix`); empty without a row.
QString PersonNameOf(const hv::report::Pipeline &row, bool withSuffix = true);

// The cell rules: "Cell not assigned." for a cell that is NULL or empty
// (blank rule) or only NULL (null rule); the bed cut prints the cell up to
// its last "*" (nothing without one), "Cell not assigned." when empty.
QString CellBlankRule(const QVariant &cellNo);
QString CellNullRule(const QVariant &cellNo);
QString BedCutRule(const QVariant &cellNo);
// A cell's location from its parts: the facility, then "*" and each other
// part that is not empty (trimmed).
QString CellLocation(const QStringList &parts);

// POD, or "These cells are not assigned to a dorm or a cell has not been
// assigned." when NULL.
QString DormRule(const QVariant &pod);
// The value's text, or "N/A" when NULL.
QString NotAvailableRule(const QVariant &value);
// COURT, or "No court assigned." when NULL.
QString CourtRule(const QVariant &court);
// The text, or "No comments available." when NULL.
QString CommentsRule(const QVariant &comments);

// Durations in days: "%dd %dh %dm" after rounding to whole minutes, and
// the hours-minutes form "%dh %dm" (days counted as hours).
QString DaysHoursMinutes(const QVariant &days);
QString HoursMinutes(const QVariant &days);
// The adjustment kinds 1 to 5 in words; any other as its number.
QString AdjustmentKindText(const QVariant &kind);
// Warrant statuses and arrest types in words; "N/A" for unknown codes.
QString WarrantStatusText(const QVariant &code);
QString ArrestTypeText(const QVariant &code);
// Money as "$#,0.00;-$#,0.00"; "$0.00" for NULL.
QString Currency(const QVariant &amount);

// Runs a rule of `procedure` ("Holder.RuleName"). An error it raises is
// written to the error log (" / procedure : " and the procedure), the
// cursor is set back to the arrow and a warning shows the error with
// " / procedure: " and the procedure; the report prints on.
void RunRule(const QString &procedure, const std::function<void()> &rule);
// A text handler run that way.
hv::report::TextHandler Rule(const QString &procedure, hv::report::TextHandler rule);

}  // namespace hv::bookingreports
