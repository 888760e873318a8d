#include "platform/db/tsqlvalues.h"

#include <QRegularExpression>

#include <cmath>

namespace hv::db::tsql {

namespace {

constexpr qint64 kMsPerDay = 86400000;
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const kMonthNames[] = {"january", "february", "march",     "april",   "may",      "june",
                                   "july",    "august",   "september", "october", "november", "december"};

int monthFromName(const QString &name) {
  if (name.size() < 3) return 0;
  const QString n = name.toLower();
  for (int m = 0; m < 12; ++m)
    if (QLatin1String(kMonthNames[m]).startsWith(n)) return m + 1;
  return 0;
}

int expandYear(const QString &digits) {
  const int y = digits.toInt();
  if (digits.size() > 2) return y;
  return y < 50 ? 2000 + y : 1900 + y;  // SQL Server's two-digit year cut-off
}

bool inRange(const QDate &d) { return d.isValid() && d.year() >= 1753 && d.year() <= 9999; }

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Characters of a text as the readers below see them: a QString's UTF-16
// units or a UTF-8 text's bytes (whose non-ASCII bytes are no digits).
inline char16_t unitAt(const QString &t, int i) { return t[i].unicode(); }
inline char16_t unitAt(const char *t, int i) { return char16_t(static_cast<unsigned char>(t[i])); }
inline bool isDigitUnit(const QString &t, int i) { return t[i].isDigit(); }
inline bool isDigitUnit(const char *t, int i) { return t[i] >= '0' && t[i] <= '9'; }

template <typename Text>
bool isDigitAt(const Text &t, int n, int i) { return i < n && isDigitUnit(t, i); }
template <typename Text>
int twoDigits(const Text &t, int i) { return (unitAt(t, i) - u'0') * 10 + (unitAt(t, i + 1) - u'0'); }

// The stored form, read without regular expressions: most values are in it.
template <typename Text>
std::optional<DateTime> parseStorageForm(const Text &t, int n) {
  if (n < 10 || n > 23) return std::nullopt;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!isDigitAt(t, n, i)) return std::nullopt;
  if (unitAt(t, 4) != u'-' || unitAt(t, 7) != u'-') return std::nullopt;
  const QDate date(twoDigits(t, 0) * 100 + twoDigits(t, 2), twoDigits(t, 5), twoDigits(t, 8));
  if (!date.isValid()) return std::nullopt;
  if (n == 10) return DateTime{date, QTime(0, 0)};
  if (n < 16 || (unitAt(t, 10) != u' ' && unitAt(t, 10) != u'T') || !isDigitAt(t, n, 11) || !isDigitAt(t, n, 12) ||
      unitAt(t, 13) != u':' || !isDigitAt(t, n, 14) || !isDigitAt(t, n, 15))
    return std::nullopt;
  int sec = 0, ms = 0;
  if (n > 16) {
    if (n < 19 || unitAt(t, 16) != u':' || !isDigitAt(t, n, 17) || !isDigitAt(t, n, 18)) return std::nullopt;
    sec = twoDigits(t, 17);
    if (n > 19) {
      if (unitAt(t, 19) != u'.' || n == 20) return std::nullopt;
      int scale = 100;
      for (int i = 20; i < n; ++i, scale /= 10) {
        if (!isDigitUnit(t, i)) return std::nullopt;
        ms += (unitAt(t, i) - u'0') * scale;
      }
    }
  }
  const QTime time(twoDigits(t, 11), twoDigits(t, 14), sec, ms);
  if (!time.isValid()) return std::nullopt;
  return DateTime{date, time};
}

}  // namespace

std::optional<DateTime> parseDateTime(const QString &text, DateOrder order) {
  if (auto fast = parseStorageForm(text, int(text.size()))) return fast;
  QString rest = text.trimmed();
  if (rest.isEmpty()) return DateTime{baseDate(), QTime(0, 0)};

  // The time of day at the end of the text.
  static const QRegularExpression timeRe(
      QStringLiteral(R"((?:^|(?<=[\sT]))(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:([.:])(\d{1,9}))?)?\s*([AP]M)?$)"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression hourRe(QStringLiteral(R"((?:^|(?<=\s))(\d{1,2})\s*([AP]M)$)"),
                                         QRegularExpression::CaseInsensitiveOption);
  QTime time(0, 0);
  QRegularExpressionMatch m = timeRe.match(rest);
  if (!m.hasMatch()) m = hourRe.match(rest);
  if (m.hasMatch()) {
    const bool hourOnly = m.regularExpression() == hourRe;
    int h = m.captured(1).toInt();
    const int mi = hourOnly ? 0 : m.captured(2).toInt();
    const int s = hourOnly ? 0 : m.captured(3).toInt();
    int ms = 0;
    if (!hourOnly && !m.captured(5).isEmpty()) {
      const QString f = m.captured(5);
      ms = m.captured(4) == QLatin1String(".") ? qRound(QString(QStringLiteral("0.") + f).toDouble() * 1000)
                                               : f.toInt();
      if (ms > 999) return std::nullopt;
    }
    const QString ampm = m.captured(hourOnly ? 2 : 6).toUpper();
    if (!ampm.isEmpty()) {
      if (h < 1 || h > 12) return std::nullopt;
      h = (h % 12) + (ampm == QLatin1String("PM") ? 12 : 0);
    }
    time = QTime(h, mi, s, ms);
    if (!time.isValid()) return std::nullopt;
    rest = rest.left(m.capturedStart(0)).trimmed();
    if (rest.endsWith(u'T')) rest.chop(1);
  }
  if (rest.isEmpty()) return DateTime{baseDate(), time};

  static const QRegularExpression ymdRe(QStringLiteral(R"(^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})$)"));
  static const QRegularExpression compactRe(QStringLiteral(R"(^(\d{4})(\d{2})(\d{2})$)"));
  static const QRegularExpression numericRe(QStringLiteral(R"(^(\d{1,2})[-/.](\d{1,2})[-/.](\d{4}|\d{2})$)"));
  static const QRegularExpression monthFirstRe(QStringLiteral(R"(^([A-Za-z]+)\.?\s+(\d{1,2}),?\s+(\d{4}|\d{2})$)"));
  static const QRegularExpression dayFirstRe(QStringLiteral(R"(^(\d{1,2})\s+([A-Za-z]+)\.?,?\s+(\d{4}|\d{2})$)"));
  QDate date;
  if ((m = ymdRe.match(rest)).hasMatch() || (m = compactRe.match(rest)).hasMatch()) {
    date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  } else if ((m = numericRe.match(rest)).hasMatch()) {
    const int a = m.captured(1).toInt(), b = m.captured(2).toInt();
    const int year = expandYear(m.captured(3));
    date = order == DateOrder::MonthDayYear ? QDate(year, a, b) : QDate(year, b, a);
  } else if ((m = monthFirstRe.match(rest)).hasMatch()) {
    date = QDate(expandYear(m.captured(3)), monthFromName(m.captured(1)), m.captured(2).toInt());
  } else if ((m = dayFirstRe.match(rest)).hasMatch()) {
    date = QDate(expandYear(m.captured(3)), monthFromName(m.captured(2)), m.captured(1).toInt());
  }
  if (!date.isValid()) return std::nullopt;
  return DateTime{date, time};
}

DateTime dateTimeFromDays(double days) {
  double whole = std::floor(days);
  qint64 ms = std::llround((days - whole) * double(kMsPerDay));
  if (ms >= kMsPerDay) {
    whole += 1;
    ms -= kMsPerDay;
  }
  return DateTime{baseDate().addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(ms))};
}

std::optional<DateTime> parseStorageText(const char *utf8, int size) {
  if (!utf8) return std::nullopt;
  return parseStorageForm(utf8, size);
}

bool writeStorageText(const DateTime &v, char *out) {
  const int year = v.date.year();
  if (!v.date.isValid() || !v.time.isValid() || year < 0 || year > 9999) return false;
  auto put = [&out](int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10) out[i] = char('0' + value % 10);
    out += digits;
  };
  put(year, 4);
  *out++ = '-';
  put(v.date.month(), 2);
  *out++ = '-';
  put(v.date.day(), 2);
  *out++ = ' ';
  put(v.time.hour(), 2);
  *out++ = ':';
  put(v.time.minute(), 2);
  *out++ = ':';
  put(v.time.second(), 2);
  return true;
}

QString storageText(const DateTime &v) {
  char text[kStorageTextLength];
  if (writeStorageText(v, text)) return QString::fromLatin1(text, kStorageTextLength);
  return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", v.date.year(), v.date.month(), v.date.day(),
                           v.time.hour(), v.time.minute(), v.time.second());
}

std::optional<DatePart> datePartFromName(const QString &name) {
  static const struct {
    const char *names[4];
    DatePart part;
  } parts[] = {
      {{"year", "yy", "yyyy", nullptr}, DatePart::Year},      {{"quarter", "qq", "q", nullptr}, DatePart::Quarter},
      {{"month", "mm", "m", nullptr}, DatePart::Month},       {{"dayofyear", "dy", "y", nullptr}, DatePart::DayOfYear},
      {{"day", "dd", "d", nullptr}, DatePart::Day},           {{"week", "wk", "ww", nullptr}, DatePart::Week},
      {{"weekday", "dw", "w", nullptr}, DatePart::Weekday},   {{"hour", "hh", nullptr, nullptr}, DatePart::Hour},
      {{"minute", "mi", "n", nullptr}, DatePart::Minute},     {{"second", "ss", "s", nullptr}, DatePart::Second},
      {{"millisecond", "ms", nullptr, nullptr}, DatePart::Millisecond},
  };
  const QString n = name.trimmed();
  for (const auto &p : parts)
    for (const char *candidate : p.names)
      if (candidate && n.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0) return p.part;
  return std::nullopt;
}

namespace {
qint64 unitMs(DatePart part) {
  switch (part) {
    case DatePart::Hour: return 3600000;
    case DatePart::Minute: return 60000;
    case DatePart::Second: return 1000;
    default: return 1;
  }
}
qint64 dayNumber(const DateTime &v) { return v.date.toJulianDay(); }
qint64 msNumber(const DateTime &v) { return dayNumber(v) * kMsPerDay + v.time.msecsSinceStartOfDay(); }
}  // namespace

std::optional<DateTime> dateAdd(DatePart part, qint64 number, const DateTime &v) {
  constexpr qint64 kMaxMonths = 12 * 10000;
  DateTime r = v;
  switch (part) {
    case DatePart::Year:
    case DatePart::Quarter:
    case DatePart::Month: {
      const qint64 months = number * (part == DatePart::Year ? 12 : part == DatePart::Quarter ? 3 : 1);
      if (number > kMaxMonths || number < -kMaxMonths) return std::nullopt;
      r.date = v.date.addMonths(int(months));
      break;
    }
    case DatePart::DayOfYear:
    case DatePart::Day:
    case DatePart::Weekday:
    case DatePart::Week: {
      const qint64 days = number * (part == DatePart::Week ? 7 : 1);
      if (days > 4000000 || days < -4000000) return std::nullopt;
      r.date = v.date.addDays(days);
      break;
    }
    default: {
      const qint64 unit = unitMs(part);
      if (number > 4000000LL * kMsPerDay / unit || number < -4000000LL * kMsPerDay / unit) return std::nullopt;
      const qint64 total = msNumber(v) + number * unit;
      const qint64 days = floorDiv(total, kMsPerDay);
      r.date = QDate::fromJulianDay(days);
      r.time = QTime::fromMSecsSinceStartOfDay(int(total - days * kMsPerDay));
    }
  }
  if (!inRange(r.date)) return std::nullopt;
  return r;
}

qint64 dateDiff(DatePart part, const DateTime &a, const DateTime &b) {
  switch (part) {
    case DatePart::Year: return b.date.year() - a.date.year();
    case DatePart::Quarter:
      return (b.date.year() * 4 + (b.date.month() - 1) / 3) - (a.date.year() * 4 + (a.date.month() - 1) / 3);
    case DatePart::Month: return (b.date.year() * 12 + b.date.month()) - (a.date.year() * 12 + a.date.month());
    case DatePart::DayOfYear:
    case DatePart::Day:
    case DatePart::Weekday: return dayNumber(b) - dayNumber(a);
    case DatePart::Week:  // Julian day 0 is a Monday: weeks begin on the day that is 6 modulo 7
      return floorDiv(dayNumber(b) + 1, 7) - floorDiv(dayNumber(a) + 1, 7);
    default: {
      const qint64 unit = unitMs(part);
      return floorDiv(msNumber(b), unit) - floorDiv(msNumber(a), unit);
    }
  }
}

std::optional<QString> formatDateTime(const DateTime &v, int style) {
  const int y = v.date.year(), mo = v.date.month(), d = v.date.day();
  const int h = v.time.hour(), mi = v.time.minute(), s = v.time.second(), ms = v.time.msec();
  const int h12 = h % 12 == 0 ? 12 : h % 12;
  const char *ampm = h < 12 ? "AM" : "PM";
  const char *mon = kMonths[mo - 1];
  auto year = [&](bool century) {
    return century ? QString::asprintf("%04d", y) : QString::asprintf("%02d", y % 100);
  };
  const bool century = style >= 100;
  switch (style) {
    case 0:
    case 100: return QString::asprintf("%s %2d %04d %2d:%02d%s", mon, d, y, h12, mi, ampm);
    case 1:
    case 101: return QString::asprintf("%02d/%02d/", mo, d) + year(century);
    case 2:
    case 102: return year(century) + QString::asprintf(".%02d.%02d", mo, d);
    case 3:
    case 103: return QString::asprintf("%02d/%02d/", d, mo) + year(century);
    case 4:
    case 104: return QString::asprintf("%02d.%02d.", d, mo) + year(century);
    case 5:
    case 105: return QString::asprintf("%02d-%02d-", d, mo) + year(century);
    case 6:
    case 106: return QString::asprintf("%02d %s ", d, mon) + year(century);
    case 7:
    case 107: return QString::asprintf("%s %02d, ", mon, d) + year(century);
    case 8:
    case 108: return QString::asprintf("%02d:%02d:%02d", h, mi, s);
    case 9:
    case 109: return QString::asprintf("%s %2d %04d %2d:%02d:%02d:%03d%s", mon, d, y, h12, mi, s, ms, ampm);
    case 10:
    case 110: return QString::asprintf("%02d-%02d-", mo, d) + year(century);
    case 11:
    case 111: return year(century) + QString::asprintf("/%02d/%02d", mo, d);
    case 12:
    case 112: return year(century) + QString::asprintf("%02d%02d", mo, d);
    case 13:
    case 113: return QString::asprintf("%02d %s %04d %02d:%02d:%02d:%03d", d, mon, y, h, mi, s, ms);
    case 14:
    case 114: return QString::asprintf("%02d:%02d:%02d:%03d", h, mi, s, ms);
    case 20:
    case 120: return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    case 21:
    case 121: return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, d, h, mi, s, ms);
    case 126:
      return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, h, mi, s) +
             (ms ? QString::asprintf(".%03d", ms) : QString());
    default: return std::nullopt;
  }
}

DateOrder dateOrderOfStyle(int style) {
  switch (style % 100) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 13: return DateOrder::DayMonthYear;
    default: return DateOrder::MonthDayYear;
  }
}

std::optional<TypeName> parseTypeName(const QString &text) {
  static const QRegularExpression re(
      QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_]*(?:\s+[A-Za-z_][A-Za-z0-9_]*)?)\s*(?:\(\s*(\d+|max)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  TypeName t;
  t.base = m.captured(1).toLower().simplified();
  if (m.capturedLength(2) > 0)
    t.length = m.captured(2).compare(QLatin1String("max"), Qt::CaseInsensitive) == 0 ? -2 : m.captured(2).toInt();
  if (m.capturedLength(3) > 0) t.scale = m.captured(3).toInt();
  return t;
}

namespace {
// Soundex digit of a letter: 0 for vowels and Y (they separate equal
// codes), -1 for H and W (ignored), -2 for anything that is no letter.
int soundexCode(QChar c) {
  const char16_t u = c.toLower().unicode();
  if (u < u'a' || u > u'z') return c.isLetter() ? 0 : -2;
  static const char codes[] = "01230120022455012623010202";  // a..z
  const int code = codes[u - u'a'] - '0';
  return (u == u'h' || u == u'w') ? -1 : code;
}
}  // namespace

QString soundex(const QString &text) {
  int i = 0;
  while (i < text.size() && !text[i].isLetter()) ++i;
  if (i >= text.size()) return QStringLiteral("0000");
  QString r(text[i].toUpper());
  int last = soundexCode(text[i]);
  for (++i; i < text.size() && r.size() < 4; ++i) {
    const int code = soundexCode(text[i]);
    if (code == -2) break;
    if (code == -1) continue;
    if (code != 0 && code != last) r += QChar(u'0' + code);
    last = code;
  }
  while (r.size() < 4) r += u'0';
  return r;
}

int difference(const QString &a, const QString &b) {
  const QString sa = soundex(a), sb = soundex(b);
  int same = 0;
  for (int i = 0; i < 4; ++i)
    if (sa[i] == sb[i]) ++same;
  return same;
}

}  // namespace hv::db::tsql
