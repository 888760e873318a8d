#pragma once
// Dates and times as the filters write them into state texts and summary
// lines: the program-wide short date and long time formats.
#include <QDateTime>
#include <QString>

#include <functional>

namespace hv::movement {

QString dateText(const QDateTime &date);
// Reads a date as the program reads typed dates (the parts in the order
// of the short date format); false when the text is no date.
bool readDateText(const QString &text, QDateTime *date);
// An invalid time (no time) gives an empty text, and is read back from one;
// false when the text is no time.
QString timeText(const QTime &time);
bool readTimeText(const QString &text, QTime *time);

// Splits "from,to" at the first comma whose two halves both read (a format
// may itself contain a comma). False when there is none.
bool splitRangeText(const QString &value, const std::function<bool(const QString &, const QString &)> &read);

}  // namespace hv::movement
