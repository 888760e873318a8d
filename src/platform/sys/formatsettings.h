#pragma once
// The program-wide date and time formats, and the reading and writing of
// dates and times as text with them. The formats use the suite's pattern
// letters, as the jail ini file's [SYSTEM] NVShortDateFormat and its
// siblings write them:
//   d dd ddd dddd   day, two-digit day, short and long day name
//   ddddd dddddd    the short and the long date format
//   m mm mmm mmmm   month, two-digit month, short and long month name
//                   (minutes when they follow an hour: "h:mm")
//   yy yyyy         two- and four-digit year
//   h hh n nn s ss  hour, minute, second; z zzz milliseconds
//   t tt            the short and the long time format
//   am/pm a/p ampm  12-hour clock with the marker ("ampm": AM/PM texts)
//   c               short date, then long time when not midnight
//   / :             the date and the time separator
//   "..." '...'     literal text
#include <QDateTime>
#include <QString>

#include <stdexcept>

namespace hv::sys {

struct FormatSettings {
  QString shortDateFormat = QStringLiteral("M/d/yyyy");
  QString longDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
  QString shortTimeFormat = QStringLiteral("h:mm AMPM");
  QString longTimeFormat = QStringLiteral("h:mm:ss AMPM");
  QChar dateSeparator = u'/';
  QChar timeSeparator = u':';
  QString timeAMString = QStringLiteral("AM");
  QString timePMString = QStringLiteral("PM");
  // A two-digit year is taken within this many years before now and the
  // years after.
  int twoDigitYearCenturyWindow = 50;
  // Amounts of money: the symbol, the decimals, the separators and where
  // the symbol and the sign go (the Windows codes: currencyFormat 0 "$1",
  // 1 "1$", 2 "$ 1", 3 "1 $"; negCurrFormat 0 "($1)", 1 "-$1", 2 "$-1",
  // 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-", 8 "-1 $", 9 "-$ 1",
  // 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)").
  QString currencyString = QStringLiteral("$");
  int currencyDecimals = 2;
  QChar decimalSeparator = u'.';
  QChar thousandSeparator = u',';
  int currencyFormat = 0;
  int negCurrFormat = 0;
};

// The formats the whole program uses (start-up may change them).
FormatSettings &formatSettings();

// A text that is not a date or time.
class ConvertError : public std::runtime_error {
 public:
  explicit ConvertError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &message() const { return message_; }
  // Name of the error class, as the exception reporter lists it.
  virtual const char *className() const { return "EConvertError"; }

 private:
  QString message_;
};

QString formatDateTime(const QString &format, const QDateTime &value, const FormatSettings &fs = formatSettings());
// An amount of money with thousand separators, in the currency formats.
QString formatCurrency(double value, const FormatSettings &fs = formatSettings());

// A date, optionally followed by a time ("3/4/2015 2:05 PM"), or a time
// alone (on 30 December 1899); the parts of the date in the order of the
// short date format, a four-digit first part read as year-month-day.
// ConvertError "'<text>' is not a valid date and time" otherwise.
QDateTime strToDateTime(const QString &text, const FormatSettings &fs = formatSettings());

}  // namespace hv::sys
