/*
 * Registers SQL Server style scalar functions on a SQLite connection so that translated statements
 * can call them by their SQL Server names. Each function reads its sqlite3_value arguments through
 * shared helpers such as dateArg, intArg and datePartArg, computes with the tsql helpers, and sets
 * either a result or an error that carries SQL Server's message. A thread-local chain of
 * StatementClock objects lets GETDATE give one moment for each statement. A mutex-guarded table
 * maps function names to database names. registerSuiteFunctions must run on each connection before
 * its statements use these names.
 */
#include "platform/db/sqlitefunctions.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QString>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "platform/db/tsqlvalues.h"
#include "platform/db/uniquekey.h"

namespace hv::db {

namespace {

using tsql::DateTime;

// ---- argument and result helpers ----------------------------------------

bool isNull(sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// True when at least one argument is NULL; the functions that give NULL for any NULL argument
// check this first.
bool anyNull(int argc, sqlite3_value **argv) {
  for (int i = 0; i < argc; ++i)
    if (isNull(argv[i])) return true;
  return false;
}

// The text is fetched before its byte count, so the count is that of the UTF-8 form; passing the
// length keeps embedded NUL bytes, and a null pointer gives a null QString.
QString textOf(sqlite3_value *v) {
  const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
  return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context *ctx, const QString &s) {
  const QByteArray b = s.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is destroyed when this
  // returns.
  sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// A date-time result in the stored form.
void resultDate(sqlite3_context *ctx, const DateTime &d) {
  // writeStorageText fills the fixed buffer without a terminating NUL, so the explicit length is
  // required; when it reports failure, the slower QString form is used instead.
  char text[tsql::kStorageTextLength];
  if (tsql::writeStorageText(d, text)) return sqlite3_result_text(ctx, text, tsql::kStorageTextLength, SQLITE_TRANSIENT);
  resultText(ctx, tsql::storageText(d));
}

void resultError(sqlite3_context *ctx, const QString &message) {
  const QByteArray b = message.toUtf8();
  // SQLite copies the message, so the local buffer may go away afterwards.
  sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

const QString kDateConversionError =
    QStringLiteral("Conversion failed when converting date and/or time from character string.");

// A datetime argument: a text in one of the readable forms, or a number of
// days since 1900-01-01. Sets the error and gives nothing when unreadable.
std::optional<DateTime> dateArg(sqlite3_context *ctx, sqlite3_value *v,
                                tsql::DateOrder order = tsql::DateOrder::MonthDayYear) {
  // Numbers (integer or real) go to the day-count reading; every other type, text included, takes
  // the text readings below.
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return tsql::dateTimeFromDays(sqlite3_value_double(v));
    default: {
      // Stored values are read straight from their bytes.
      if (auto stored = tsql::parseStorageText(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v)))
        return stored;
      auto d = tsql::parseDateTime(textOf(v), order);
      if (!d) resultError(ctx, kDateConversionError);
      return d;
    }
  }
}

// A whole-number argument (a decimal is cut towards zero, as SQL Server does).
std::optional<qint64> intArg(sqlite3_context *ctx, sqlite3_value *v) {
  // The numeric type applies numeric affinity, so the text '12' counts as an integer and '-2.7' as
  // a float cut to -2; text that is no number gets the error quoting it.
  switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_INTEGER: return sqlite3_value_int64(v);
    case SQLITE_FLOAT: return qint64(std::trunc(sqlite3_value_double(v)));
    default:
      resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.")
                           .arg(textOf(v)));
      return std::nullopt;
  }
}

// The first argument's datepart. The statement's text names it (the
// translator writes it as a text), so it is read once for the statement
// and kept with it, not once a row.
std::optional<tsql::DatePart> datePartArg(sqlite3_context *ctx, sqlite3_value **argv, const char *function) {
  // Auxdata slot 0 belongs to argument 0; SQLite hands it back only while that argument stays the
  // same for the statement, otherwise this is null and the name is read again.
  if (const auto *kept = static_cast<const tsql::DatePart *>(sqlite3_get_auxdata(ctx, 0))) return *kept;
  const QString name = textOf(argv[0]);
  auto part = tsql::datePartFromName(name);
  if (!part) {
    resultError(ctx, QStringLiteral("'%1' is not a recognized %2 option.").arg(name, QLatin1String(function)));
    // The error is already set here; returning the empty part makes the caller return without a
    // result of its own.
    return part;
  }
  // SQLite owns the copy and calls the deleter once the argument changes or the statement ends;
  // the local part is returned, so nothing depends on whether SQLite kept the copy.
  sqlite3_set_auxdata(ctx, 0, new tsql::DatePart(*part), [](void *p) { delete static_cast<tsql::DatePart *>(p); });
  return part;
}

// ---- dates -----------------------------------------------------------------

void fnJustTheDate(sqlite3_context *ctx, int, sqlite3_value **argv) {
  // NULL gives NULL; otherwise the same date at midnight. When the date cannot be read, dateArg
  // has already set the error.
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  if (auto d = dateArg(ctx, argv[0])) resultDate(ctx, {d->date, QTime(0, 0)});
}

// The time of day of a value stored as 'YYYY-MM-DD HH:MM:SS' (or with
// 'T'), as 'HH:MM:SS', read straight from its bytes; false for a value in
// another form or not a valid date and time (the full reading decides those).
bool storedTimeOfDay(sqlite3_value *v, char *time) {
  // Only a TEXT value whose byte length is exactly the stored length is handled here; every other
  // value falls back to the full reading.
  if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
  const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
  if (!t || sqlite3_value_bytes(v) != tsql::kStorageTextLength) return false;
  // These are the digit places of 'YYYY-MM-DD HH:MM:SS'; the places skipped hold the separators
  // checked next.
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
    if (t[i] < '0' || t[i] > '9') return false;
  if (t[4] != '-' || t[7] != '-' || (t[10] != ' ' && t[10] != 'T') || t[13] != ':' || t[16] != ':') return false;
  auto number = [t](int i, int digits) {
    int n = 0;
    for (int k = 0; k < digits; ++k) n = n * 10 + (t[i + k] - '0');
    return n;
  };
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  // Year 0 and impossible months are refused; the day is checked against the month's length,
  // adding one to February in a leap year.
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Leap rule: divisible by 4 but not by 100, or divisible by 400. So 1900 is not a leap year, and
  // a 29th day in its February is refused.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > days[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
  if (number(11, 2) > 23 || number(14, 2) > 59 || number(17, 2) > 59) return false;
  // Copies the 8 bytes 'HH:MM:SS' from place 11; the caller's buffer must have room for them.
  std::memcpy(time, t + 11, 8);
  return true;
}

void fnJustTheTime(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  // Lists call this for every row: the stored form is answered from its
  // bytes without building a date.
  char text[tsql::kStorageTextLength] = {'1', '9', '0', '0', '-', '0', '1', '-', '0', '1', ' '};
  if (storedTimeOfDay(argv[0], text + 11)) return sqlite3_result_text(ctx, text, tsql::kStorageTextLength, SQLITE_TRANSIENT);
  // Any other readable form is read in full; the date is replaced by the base date and the time is
  // kept.
  if (auto d = dateArg(ctx, argv[0])) resultDate(ctx, {tsql::baseDate(), d->time});
}

}  // namespace

// The innermost live StatementClock of this thread; each thread has its own chain, so clocks on
// different threads do not interfere.
static thread_local StatementClock *innermostClock = nullptr;

struct StatementClockAccess {
  // The moment GETDATE() gives now.
  static QDateTime now() {
    // Without a clock, every call reads the wall clock.
    StatementClock *clock = innermostClock;
    if (!clock) return QDateTime::currentDateTime();
    // The first call within a clock's life fixes the moment, and every later call under the same
    // clock gives that same moment.
    if (!clock->taken_) {
      clock->msecsSinceEpoch_ = QDateTime::currentMSecsSinceEpoch();
      clock->taken_ = true;
    }
    return QDateTime::fromMSecsSinceEpoch(clock->msecsSinceEpoch_);
  }
};

// Construction pushes the clock onto this thread's chain and destruction restores the outer one,
// so clocks must end in the reverse order of their creation on the same thread.
StatementClock::StatementClock() : outer_(innermostClock) { innermostClock = this; }
StatementClock::~StatementClock() { innermostClock = outer_; }

namespace {

void fnGetDate(sqlite3_context *ctx, int, sqlite3_value **) {
  const QDateTime now = StatementClockAccess::now();
  resultDate(ctx, {now.date(), now.time()});
}

void fnDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv) {
  // The datepart is read first, so an unknown part is an error even when the other arguments are
  // NULL.
  const auto part = datePartArg(ctx, argv, "dateadd");
  if (!part) return;
  if (isNull(argv[1]) || isNull(argv[2])) return sqlite3_result_null(ctx);
  // The count is read after the NULL check; a decimal is cut towards zero.
  const auto n = intArg(ctx, argv[1]);
  if (!n) return;
  const auto d = dateArg(ctx, argv[2]);
  if (!d) return;
  const auto r = tsql::dateAdd(*part, *n, *d);
  // An empty result from dateAdd is reported with SQL Server's overflow message.
  if (!r) return resultError(ctx, QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
  resultDate(ctx, *r);
}

void fnDateDiff(sqlite3_context *ctx, int, sqlite3_value **argv) {
  const auto part = datePartArg(ctx, argv, "datediff");
  if (!part) return;
  if (isNull(argv[1]) || isNull(argv[2])) return sqlite3_result_null(ctx);
  const auto a = dateArg(ctx, argv[1]);
  if (!a) return;
  const auto b = dateArg(ctx, argv[2]);
  if (!b) return;
  sqlite3_result_int64(ctx, tsql::dateDiff(*part, *a, *b));
}

// DATEPART's number of a part, as SQL Server gives it under us_english
// (DATEFIRST 7: weeks start on Sunday, Sunday is weekday 1; week 1 holds
// 1 January).
qint64 datePartNumber(tsql::DatePart part, const DateTime &d) {
  using P = tsql::DatePart;
  // Qt numbers Monday 1 to Sunday 7; taking it modulo 7 turns Sunday into 0.
  const int sundayBased = d.date.dayOfWeek() % 7;  // Sunday 0 ... Saturday 6
  switch (part) {
    case P::Year: return d.date.year();
    case P::Quarter: return (d.date.month() - 1) / 3 + 1;
    case P::Month: return d.date.month();
    case P::DayOfYear: return d.date.dayOfYear();
    case P::Day: return d.date.day();
    case P::Week: {
      const int firstDay = QDate(d.date.year(), 1, 1).dayOfWeek() % 7;
      // firstDay shifts the count so that weeks break on Sundays. Example: 1 January on a
      // Wednesday gives firstDay 3; day of year 5, a Sunday, gives (4 + 3) / 7 + 1 = 2.
      return (d.date.dayOfYear() - 1 + firstDay) / 7 + 1;
    }
    case P::Weekday: return sundayBased + 1;
    case P::Hour: return d.time.hour();
    case P::Minute: return d.time.minute();
    case P::Second: return d.time.second();
    case P::Millisecond: return d.time.msec();
  }
  // Reached only for a value outside the listed parts.
  return 0;
}

void fnDatePart(sqlite3_context *ctx, int, sqlite3_value **argv) {
  const auto part = datePartArg(ctx, argv, "datepart");
  if (!part) return;
  if (isNull(argv[1])) return sqlite3_result_null(ctx);
  if (const auto d = dateArg(ctx, argv[1])) sqlite3_result_int64(ctx, datePartNumber(*part, *d));
}

// DATENAME: the month's and the weekday's English names, any other part's
// number as text.
void fnDateName(sqlite3_context *ctx, int, sqlite3_value **argv) {
  const auto part = datePartArg(ctx, argv, "datename");
  if (!part) return;
  if (isNull(argv[1])) return sqlite3_result_null(ctx);
  const auto d = dateArg(ctx, argv[1]);
  if (!d) return;
  static const char *const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  // Indexed by Qt's dayOfWeek - 1, so Monday comes first here, unlike the Sunday-based numbers of
  // datePartNumber.
  static const char *const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  if (*part == tsql::DatePart::Month) return resultText(ctx, QLatin1String(months[d->date.month() - 1]));
  if (*part == tsql::DatePart::Weekday) return resultText(ctx, QLatin1String(days[d->date.dayOfWeek() - 1]));
  resultText(ctx, QString::number(datePartNumber(*part, *d)));
}

// A pointer to a QDate member function lets YEAR, MONTH and DAY share one body.
void datePartOf(sqlite3_context *ctx, sqlite3_value *v, int (QDate::*part)() const) {
  if (isNull(v)) return sqlite3_result_null(ctx);
  if (auto d = dateArg(ctx, v)) sqlite3_result_int(ctx, (d->date.*part)());
}
void fnYear(sqlite3_context *ctx, int, sqlite3_value **argv) { datePartOf(ctx, argv[0], &QDate::year); }
void fnMonth(sqlite3_context *ctx, int, sqlite3_value **argv) { datePartOf(ctx, argv[0], &QDate::month); }
void fnDay(sqlite3_context *ctx, int, sqlite3_value **argv) { datePartOf(ctx, argv[0], &QDate::day); }

// ---- CONVERT ---------------------------------------------------------------

bool isOneOf(const QString &s, std::initializer_list<const char *> names) {
  for (const char *n : names)
    if (s == QLatin1String(n)) return true;
  return false;
}

QString plainText(sqlite3_value *v) {
  // Reals are printed with 15 significant digits, so 0.1 shows as '0.1' rather than its binary
  // rounding digits; all other values go through their text.
  if (sqlite3_value_type(v) == SQLITE_FLOAT) return QString::number(sqlite3_value_double(v), 'g', 15);
  return textOf(v);
}

void convertToText(sqlite3_context *ctx, const tsql::TypeName &type, sqlite3_value *v, int style) {
  QString s;
  // A style applies only to a text argument: the text is read as a date in the order the style
  // implies and formatted in that style, and if either step fails the text is kept as it is.
  if (style >= 0 && sqlite3_value_type(v) == SQLITE_TEXT) {
    // A date-time text takes the style; any other text stays as it is.
    const QString text = textOf(v);
    const auto d = tsql::parseDateTime(text, tsql::dateOrderOfStyle(style));
    const auto formatted = d ? tsql::formatDateTime(*d, style) : std::nullopt;
    s = formatted ? *formatted : text;
  } else {
    s = plainText(v);
  }
  // A length of -2, like text and ntext, is never cut.
  const bool unlimited = type.length == -2 || isOneOf(type.base, {"text", "ntext"});
  // With no length given, the result is cut to 30 characters, so CONVERT(varchar, x) keeps at most
  // 30.
  const int length = type.length > 0 ? type.length : 30;
  if (!unlimited) {
    s.truncate(length);
    // char and nchar are padded with blanks to exactly the length: char(5) of 'ab' gives 'ab   '.
    if (isOneOf(type.base, {"char", "nchar"})) s = s.leftJustified(length, u' ');
  }
  resultText(ctx, s);
}

void convertToDateTime(sqlite3_context *ctx, const tsql::TypeName &type, sqlite3_value *v, int style) {
  // With no style (below 0), the text is read in the order of style 0.
  auto d = dateArg(ctx, v, tsql::dateOrderOfStyle(style < 0 ? 0 : style));
  if (!d) return;
  if (type.base == QLatin1String("date")) d->time = QTime(0, 0);
  if (type.base == QLatin1String("time")) d->date = tsql::baseDate();
  if (type.base == QLatin1String("smalldatetime")) {
    // Adding 29999 ms before dividing rounds up from just over 30 seconds. Example: 23:59:45 gives
    // (86385000 + 29999) / 60000 = 1440 minutes, so it becomes 00:00 on the next day.
    const int minutes = (d->time.msecsSinceStartOfDay() + 29999) / 60000;  // to the nearest minute
    if (minutes >= 24 * 60) d->date = d->date.addDays(1);
    d->time = QTime::fromMSecsSinceStartOfDay((minutes % (24 * 60)) * 60000);
  }
  resultDate(ctx, *d);
}

void convertToInteger(sqlite3_context *ctx, const tsql::TypeName &type, sqlite3_value *v) {
  // bit also accepts 'true' and 'false' in any case, and any nonzero value becomes 1.
  const bool bit = type.base == QLatin1String("bit");
  qint64 n = 0;
  if (sqlite3_value_type(v) == SQLITE_TEXT) {
    const QString t = textOf(v).trimmed();
    bool ok = true;
    if (bit && t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) n = 1;
    else if (bit && t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) n = 0;
    else if (!t.isEmpty()) n = t.toLongLong(&ok);
    if (!ok)
      return resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
                                  .arg(textOf(v), type.base));
  } else if (sqlite3_value_type(v) == SQLITE_FLOAT) {
    const double x = sqlite3_value_double(v);
    // A real is cut towards zero: -2.9 gives -2.
    n = bit ? (x != 0) : qint64(std::trunc(x));
  } else {
    n = sqlite3_value_int64(v);
  }
  sqlite3_result_int64(ctx, bit ? (n != 0) : n);
}

void convertToNumber(sqlite3_context *ctx, const tsql::TypeName &type, sqlite3_value *v) {
  double x = 0;
  if (sqlite3_value_type(v) == SQLITE_TEXT) {
    bool ok = true;
    const QString t = textOf(v).trimmed();
    // Blank text gives 0; text that does not read as a number gets the error naming the target
    // type.
    if (!t.isEmpty()) x = t.toDouble(&ok);
    if (!ok) return resultError(ctx, QStringLiteral("Error converting data type varchar to %1.").arg(type.base));
  } else {
    x = sqlite3_value_double(v);
  }
  // A scale of -1 means no rounding, which is what float and real get.
  int scale = -1;
  if (isOneOf(type.base, {"decimal", "numeric"})) scale = type.scale >= 0 ? type.scale : 0;
  if (isOneOf(type.base, {"money", "smallmoney"})) scale = 4;
  // A scale of 0 gives an integer, with halves rounded away from zero: 2.5 gives 3 and -2.5 gives
  // -3.
  if (scale == 0) return sqlite3_result_int64(ctx, qint64(std::round(x)));
  if (scale > 0) {
    const double f = std::pow(10.0, scale);
    // Example: money 1.23456 gives round(12345.6) / 10000 = 1.2346.
    x = std::round(x * f) / f;
  }
  sqlite3_result_double(ctx, x);
}

// CONVERT(time, d) of a value in the stored form 'YYYY-MM-DD HH:MM:SS...':
// its time of day on 1900-01-01, read at fixed places. The time conditions
// of the searches run it on every row they pass, so it skips the general
// reading; any other value takes the general way. False when not taken.
bool convertStoredToTime(sqlite3_context *ctx, sqlite3_value *type, sqlite3_value *v) {
  // Taken only when both arguments are text and the type reads 'time' in any case.
  if (sqlite3_value_type(v) != SQLITE_TEXT || sqlite3_value_type(type) != SQLITE_TEXT) return false;
  const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(type));
  if (!t || sqlite3_stricmp(t, "time") != 0) return false;
  const auto *s = reinterpret_cast<const char *>(sqlite3_value_text(v));
  const int n = sqlite3_value_bytes(v);
  // At least 19 bytes are needed; anything after the seconds, such as a fraction, is dropped.
  if (!s || n < 19) return false;
  const auto digits = [s](int at, int count) {
    int value = 0;
    for (int i = at; i < at + count; ++i) {
      // -1 marks a non-digit, and the range checks below then refuse it.
      if (s[i] < '0' || s[i] > '9') return -1;
      value = value * 10 + (s[i] - '0');
    }
    return value;
  };
  const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  const int hour = digits(11, 2), minute = digits(14, 2), second = digits(17, 2);
  if (s[4] != '-' || s[7] != '-' || (s[10] != ' ' && s[10] != 'T') || s[13] != ':' || s[16] != ':') return false;
  // QDate::isValid checks the day against its month, leap years included.
  if (year < 0 || !QDate::isValid(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59)
    return false;
  // 19 characters plus the terminating NUL; the time is copied over the zeros from place 11.
  char out[20] = "1900-01-01 00:00:00";
  std::memcpy(out + 11, s + 11, 8);
  sqlite3_result_text(ctx, out, 19, SQLITE_TRANSIENT);
  return true;
}

void fnConvert(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  // The fast path runs before the type is parsed, and only when no style is given.
  if (argc == 2 && convertStoredToTime(ctx, argv[0], argv[1])) return;
  const QString typeText = textOf(argv[0]);
  const auto type = tsql::parseTypeName(typeText);
  // An unknown type is an error even when the value is NULL.
  if (!type) return resultError(ctx, QStringLiteral("Type %1 is not a defined system type.").arg(typeText));
  if (isNull(argv[1])) return sqlite3_result_null(ctx);
  int style = -1;
  // A NULL style counts as no style.
  if (argc > 2 && !isNull(argv[2])) {
    const auto s = intArg(ctx, argv[2]);
    if (!s) return;
    style = int(*s);
  }
  const QString &b = type->base;
  if (isOneOf(b, {"varchar", "nvarchar", "char", "nchar", "text", "ntext", "sysname", "uniqueidentifier"}))
    return convertToText(ctx, *type, argv[1], style);
  if (isOneOf(b, {"datetime", "smalldatetime", "datetime2", "date", "time"}))
    return convertToDateTime(ctx, *type, argv[1], style);
  if (isOneOf(b, {"int", "bigint", "smallint", "tinyint", "bit"})) return convertToInteger(ctx, *type, argv[1]);
  if (isOneOf(b, {"decimal", "numeric", "money", "smallmoney", "float", "real"}))
    return convertToNumber(ctx, *type, argv[1]);
  // Reached for a type that parses but belongs to none of the groups above.
  resultError(ctx, QStringLiteral("Type %1 is not a defined system type.").arg(typeText));
}

// ---- text ------------------------------------------------------------------

// CONCAT's arguments joined as their bytes, when each is a whole number or
// a text of plain ASCII (a list's names and codes); false for any other
// (a decimal number, other characters), which the full join reads.
bool concatBytes(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  // Up to 256 bytes are kept inline; longer joins grow onto the heap.
  QVarLengthArray<char, 256> out;
  for (int i = 0; i < argc; ++i) {
    const int type = sqlite3_value_type(argv[i]);
    // NULL arguments add nothing, as in CONCAT.
    if (type == SQLITE_NULL) continue;
    if (type != SQLITE_TEXT && type != SQLITE_INTEGER) return false;
    // An integer's text is its decimal form, which is always ASCII.
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(argv[i]));
    const int n = sqlite3_value_bytes(argv[i]);
    if (!p && n > 0) return false;
    for (int k = 0; k < n; ++k)
      if (static_cast<unsigned char>(p[k]) >= 0x80) return false;
    out.append(p, n);
  }
  // An empty join must pass "" rather than a null pointer, because a null pointer would make the
  // result SQL NULL; so CONCAT of only NULLs gives ''.
  sqlite3_result_text(ctx, out.isEmpty() ? "" : out.constData(), int(out.size()), SQLITE_TRANSIENT);
  return true;
}

void fnConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  if (concatBytes(ctx, argc, argv)) return;
  QString r;
  for (int i = 0; i < argc; ++i)
    if (!isNull(argv[i])) r += plainText(argv[i]);
  resultText(ctx, r);
}

void fnCharIndex(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  // Any NULL argument, the start included, gives NULL.
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const QString find = textOf(argv[0]), in = textOf(argv[1]);
  qint64 start = 1;
  if (argc > 2) {
    const auto s = intArg(ctx, argv[2]);
    if (!s) return;
    // A start below 1 counts as 1.
    start = qMax<qint64>(1, *s);
  }
  // An empty search text, or a start past the end, gives 0.
  if (find.isEmpty() || start > in.size()) return sqlite3_result_int(ctx, 0);
  // The search ignores case; indexOf's -1 for no match becomes 0, and a match becomes 1-based:
  // CHARINDEX('b', 'abc') gives 2.
  sqlite3_result_int64(ctx, in.indexOf(find, int(start - 1), Qt::CaseInsensitive) + 1);
}

void fnLen(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  const QString s = plainText(argv[0]);
  // Trailing blanks are not counted but leading ones are: 'ab  ' gives 2 and '  ab' gives 4.
  int n = int(s.size());
  while (n > 0 && s[n - 1] == u' ') --n;
  sqlite3_result_int(ctx, n);
}

// ISNUMERIC: 1 when the text reads as a number of SQL Server's kinds (an
// optional currency sign and sign, digits with thousands separators and
// one decimal point, an optional exponent), else 0; NULL is 0.
void fnIsNumeric(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (isNull(argv[0])) return sqlite3_result_int(ctx, 0);
  // Values stored as integers or reals always count as numeric.
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER || sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
    return sqlite3_result_int(ctx, 1);
  // Compiled once. It matches '$1,000.50', '.5', '1e5' and '1d3', but not a lone '-'.
  static const QRegularExpression number(QStringLiteral(
      "^\\s*[+-]?\\$?\\s*[+-]?(\\d[\\d,]*(\\.\\d*)?|\\.\\d+)([eEdD][+-]?\\d+)?\\s*$"));
  sqlite3_result_int(ctx, number.match(plainText(argv[0])).hasMatch() ? 1 : 0);
}

// The stored size in bytes: a picture's length, a text's bytes (trailing
// blanks included, unlike LEN).
void fnDataLength(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_BLOB) return sqlite3_result_int64(ctx, sqlite3_value_bytes(argv[0]));
  // Text is counted in the local 8-bit encoding of its printed form; a blob is counted by its
  // bytes.
  sqlite3_result_int64(ctx, plainText(argv[0]).toLocal8Bit().size());
}

void fnSubstring(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const QString s = plainText(argv[0]);
  const auto start = intArg(ctx, argv[1]);
  if (!start) return;
  const auto length = intArg(ctx, argv[2]);
  if (!length) return;
  if (*length < 0) return resultError(ctx, QStringLiteral("Invalid length parameter passed to the substring function."));
  // Positions before the first character count but return nothing.
  const qint64 from = qMax<qint64>(1, *start), to = qMin<qint64>(s.size(), *start + *length - 1);
  resultText(ctx, to < from ? QString() : s.mid(int(from - 1), int(to - from + 1)));
}

// STR(number [, length [, decimals]]): the number rounded to `decimals`
// places (0 by default), right-aligned in `length` characters (10 by
// default); decimals that do not fit are given up, a whole part that does
// not fit gives `length` asterisks.
void fnStr(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const double x = sqlite3_value_double(argv[0]);
  const qint64 length = argc > 1 ? sqlite3_value_int64(argv[1]) : 10;
  // Decimals are capped at 16.
  const qint64 decimals = qMin<qint64>(argc > 2 ? sqlite3_value_int64(argv[2]) : 0, 16);
  // A length outside 1 to 8000, or negative decimals, gives NULL.
  if (length <= 0 || length > 8000 || decimals < 0) return sqlite3_result_null(ctx);
  QString s = QString::number(x, 'f', int(decimals));
  // Example: STR(123.456, 5, 2) first gives '123.46', which is too wide; the whole part '123'
  // leaves room 5 - 3 - 1 = 1, so the result is '123.5'. STR(12345.6, 3) gives '***'.
  if (s.size() > length) {
    const QString whole = QString::number(x, 'f', 0);
    if (whole.size() > length) return resultText(ctx, QString(int(length), u'*'));
    const qint64 room = length - whole.size() - 1;
    // With no room for a decimal point and a digit, the whole part alone is used: length 4 and
    // '123' give ' 123'.
    s = room > 0 ? QString::number(x, 'f', int(room)) : whole;
  }
  resultText(ctx, s.rightJustified(int(length), u' '));
}

void fnSoundex(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  resultText(ctx, tsql::soundex(textOf(argv[0])));
}

void fnDifference(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, tsql::difference(textOf(argv[0]), textOf(argv[1])));
}

// ---- keys ------------------------------------------------------------------

void fnNewId(sqlite3_context *ctx, int, sqlite3_value **) { resultText(ctx, newGuidText()); }

void fnGetUniqueId(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  const QString key = uniqueKeyFromGuidText(textOf(argv[0]));
  // An empty key means the text did not read as a uniqueidentifier.
  if (key.isEmpty())
    return resultError(ctx, QStringLiteral("Conversion failed when converting from a character string to uniqueidentifier."));
  resultText(ctx, key);
}

// ---- catalogue -------------------------------------------------------------

// Runs a one-row query with two text parameters on the function's own
// connection; false when there is no row.
bool catalogueRow(sqlite3_context *ctx, const char *sql, const QString &a, const QString &b,
                  QString *first, int *second = nullptr) {
  sqlite3_stmt *stmt = nullptr;
  // A failed prepare may leave stmt null, and finalizing null does nothing.
  if (sqlite3_prepare_v2(sqlite3_context_db_handle(ctx), sql, -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return false;
  }
  const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
  // SQLITE_STATIC holds because ua and ub outlive the statement, which is finalized before return.
  sqlite3_bind_text(stmt, 1, ua.constData(), int(ua.size()), SQLITE_STATIC);
  // The second parameter is bound only when the query has one.
  if (sqlite3_bind_parameter_count(stmt) > 1) sqlite3_bind_text(stmt, 2, ub.constData(), int(ub.size()), SQLITE_STATIC);
  const bool found = sqlite3_step(stmt) == SQLITE_ROW;
  if (found) {
    *first = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    if (second) *second = sqlite3_column_int(stmt, 1);
  }
  sqlite3_finalize(stmt);
  return found;
}

// OBJECT_ID: the table's or view's own name (standing for SQL Server's
// object number; COLUMNPROPERTY takes it back), NULL when there is none.
void fnObjectId(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  // Only the last dot-separated part is kept, and brackets are stripped: 'dbo.[Items]' becomes
  // 'Items'.
  QString name = textOf(argv[0]).section(u'.', -1);
  if (name.startsWith(u'[') && name.endsWith(u']')) name = name.mid(1, name.size() - 2);
  QString found;
  // The name matches regardless of case, and the result is the name as the schema stores it.
  if (!catalogueRow(ctx, "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE",
                    name, QString(), &found))
    return sqlite3_result_null(ctx);
  resultText(ctx, found);
}

// COLUMNPROPERTY: 'PRECISION' (the declared length of a text column, the
// digits of a number) and 'AllowsNull'; NULL for anything else.
void fnColumnProperty(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  QString declared;
  int notNull = 0;
  // The first argument is the table name as OBJECT_ID gives it, the second is the column name.
  if (!catalogueRow(ctx, "SELECT type, \"notnull\" FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE",
                    textOf(argv[0]), textOf(argv[1]), &declared, &notNull))
    return sqlite3_result_null(ctx);
  const QString property = textOf(argv[2]);
  if (property.compare(QLatin1String("AllowsNull"), Qt::CaseInsensitive) == 0)
    return sqlite3_result_int(ctx, notNull ? 0 : 1);
  if (property.compare(QLatin1String("PRECISION"), Qt::CaseInsensitive) != 0) return sqlite3_result_null(ctx);
  const auto type = tsql::parseTypeName(declared);
  if (!type) return sqlite3_result_null(ctx);
  const QString &b = type->base;
  if (isOneOf(b, {"varchar", "nvarchar", "char", "nchar"}))
    return sqlite3_result_int(ctx, type->length == -2 ? -1 : type->length > 0 ? type->length : 1);
  static const struct {
    const char *type;
    int precision;
  } fixed[] = {{"text", 2147483647}, {"ntext", 1073741823}, {"int", 10},    {"integer", 10}, {"bigint", 19},
               {"smallint", 5},      {"tinyint", 3},        {"bit", 1},     {"datetime", 23}, {"smalldatetime", 16},
               {"date", 10},         {"float", 53},         {"real", 24},   {"money", 19},   {"smallmoney", 10}};
  for (const auto &f : fixed)
    if (b == QLatin1String(f.type)) return sqlite3_result_int(ctx, f.precision);
  // For decimal and numeric the parsed length is the precision, defaulting to 18.
  if (isOneOf(b, {"decimal", "numeric"})) return sqlite3_result_int(ctx, type->length > 0 ? type->length : 18);
  sqlite3_result_null(ctx);
}

// ---- registration ----------------------------------------------------------

using Fn = void (*)(sqlite3_context *, int, sqlite3_value **);

void define(sqlite3 *db, const char *name, int argc, Fn fn, bool deterministic) {
  // SQLITE_DETERMINISTIC lets SQLite evaluate a call with constant arguments once for a statement.
  const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
  if (sqlite3_create_function_v2(db, name, argc, flags, nullptr, fn, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("Could not register the SQL function ") + name + ": " + sqlite3_errmsg(db));
}

}  // namespace

namespace {
// Guards the table, since it may be set and read from different threads.
QMutex ownersMutex;
// A function-local static built once, keyed and filled with uppercase names.
QHash<QString, QStringList> &owners() {
  static QHash<QString, QStringList> o{{QStringLiteral("JUSTTHEDATE"), {QStringLiteral("JAIL")}},
                                       {QStringLiteral("JUSTTHETIME"), {QStringLiteral("JAIL")}},
                                       {QStringLiteral("FNNV_GETUNIQUEID"), {QStringLiteral("ZADAVOV"), QStringLiteral("SCADMIN")}}};
  return o;
}
}  // namespace

void setFunctionDatabases(const QString &function, const QStringList &databases) {
  QStringList upper;
  for (const QString &d : databases) upper << d.toUpper();
  QMutexLocker lock(&ownersMutex);
  // Names are upper-cased so lookups ignore case; a later call replaces the earlier list.
  owners().insert(function.toUpper(), upper);
}

QStringList functionDatabases(const QString &function) {
  QMutexLocker lock(&ownersMutex);
  // An unknown function gives an empty list.
  return owners().value(function.toUpper());
}

void registerSuiteFunctions(sqlite3 *db) {
  if (!db) throw std::runtime_error("Could not register the SQL functions: no connection.");
  // pure registers a function as deterministic; varying does not.
  constexpr bool pure = true, varying = false;
  define(db, "JustTheDate", 1, fnJustTheDate, pure);
  define(db, "JustTheTime", 1, fnJustTheTime, pure);
  define(db, "fnnv_GetUniqueID", 1, fnGetUniqueId, pure);
  // NEWID is varying so that each row gets a fresh value.
  define(db, "NEWID", 0, fnNewId, varying);
  define(db, "SOUNDEX", 1, fnSoundex, pure);
  define(db, "DIFFERENCE", 2, fnDifference, pure);
  define(db, "CONCAT", -1, fnConcat, pure);
  // One moment for a statement (StatementClock): SQLite may then take a
  // call and what is made of it alone (DATEADD(day, -1, GETDATE())) once
  // when the statement starts, instead of once a row.
  define(db, "GETDATE", 0, fnGetDate, pure);
  define(db, "DATEADD", 3, fnDateAdd, pure);
  define(db, "DATEDIFF", 3, fnDateDiff, pure);
  define(db, "DATEPART", 2, fnDatePart, pure);
  define(db, "DATENAME", 2, fnDateName, pure);
  define(db, "CONVERT", 2, fnConvert, pure);
  // Each arity is registered on its own; argc tells fnConvert whether a style was given.
  define(db, "CONVERT", 3, fnConvert, pure);
  define(db, "CHARINDEX", 2, fnCharIndex, pure);
  define(db, "CHARINDEX", 3, fnCharIndex, pure);
  define(db, "YEAR", 1, fnYear, pure);
  define(db, "MONTH", 1, fnMonth, pure);
  define(db, "DAY", 1, fnDay, pure);
  define(db, "LEN", 1, fnLen, pure);
  define(db, "ISNUMERIC", 1, fnIsNumeric, pure);
  define(db, "DATALENGTH", 1, fnDataLength, pure);
  // The same body under a second name.
  define(db, "HV_DATALENGTH", 1, fnDataLength, pure);
  define(db, "SUBSTRING", 3, fnSubstring, pure);
  define(db, "STR", 1, fnStr, pure);
  define(db, "STR", 2, fnStr, pure);
  define(db, "STR", 3, fnStr, pure);
  // The catalogue functions are varying because their answer depends on the schema, not only on
  // the arguments.
  define(db, "OBJECT_ID", 1, fnObjectId, varying);
  define(db, "COLUMNPROPERTY", 3, fnColumnProperty, varying);
}

}  // namespace hv::db
