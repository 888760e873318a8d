#include "platform/db/sqldialect.h"

#include "platform/db/rowstore.h"
#include "platform/db/sqltokens.h"

namespace hv::db {

QString dateTimeLiteral(Dialect d, const QDateTime &dt) {
  if (d == Dialect::SqlServer)
    return quotedSqlString(dt.toString(QStringLiteral("yyyyMMdd HH:mm:ss")));
  return quotedSqlString(toStorageText(dt));
}

QString dateLiteral(Dialect d, const QDate &date) { return dateTimeLiteral(d, QDateTime(date, QTime(0, 0))); }

QString timeLiteral(Dialect d, const QTime &time) {
  return dateTimeLiteral(d, QDateTime(timeOnlyDate(), QTime(time.hour(), time.minute(), time.second())));
}

QString timeOfDayBetween(Dialect d, const QString &expression, const QTime &from, const QTime &to) {
  const auto bound = [d](const QTime &t) {
    if (d == Dialect::SqlServer) return quotedSqlString(t.toString(QStringLiteral("HH:mm:ss.zzz")));
    // The embedded suite keeps whole seconds: a bound within a second
    // matches that second, as the server's comparison does for them.
    return quotedSqlString(toStorageText(QDateTime(sqlServerBaseDate(), QTime(t.hour(), t.minute(), t.second()))));
  };
  return QStringLiteral("CONVERT(time, %1) BETWEEN %2 AND %3").arg(expression, bound(from), bound(to));
}

QVariant storedParameterValue(const QVariant &v) {
  if (v.typeId() == QMetaType::QTime && !v.isNull()) return QVariant(QDateTime(timeOnlyDate(), v.toTime()));
  return v;
}

QString toStorageText(const QDateTime &dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

namespace {

// The stored form read from code units: QChar for a text, char for ASCII
// bytes (whose code units are the same).
inline bool isDigitUnit(QChar c) { return c.isDigit(); }
inline bool isDigitUnit(char c) { return c >= '0' && c <= '9'; }
inline int unitValue(QChar c) { return c.unicode(); }
inline int unitValue(char c) { return static_cast<unsigned char>(c); }

template <class Text>
bool looksLikeStorage(const Text &t) {
  // yyyy-MM-dd, optionally followed by ' HH:mm[:ss[.zzz]]' or 'THH:mm...'
  const qsizetype size = t.size();
  if (size < 10 || size > 26) return false;
  auto dig = [&](int i) { return i < size && isDigitUnit(t[i]); };
  auto is = [&](int i, char c) { return unitValue(t[i]) == c; };
  if (!(dig(0) && dig(1) && dig(2) && dig(3) && is(4, '-') && dig(5) && dig(6) && is(7, '-') && dig(8) && dig(9)))
    return false;
  if (size == 10) return true;
  return (is(10, ' ') || is(10, 'T')) && size >= 16 && dig(11) && dig(12) && is(13, ':') && dig(14) && dig(15);
}

template <class Text>
QDateTime readStorage(const Text &text) {
  if (!looksLikeStorage(text)) return {};
  const qsizetype size = text.size();
  // The stored form has fixed positions: read the digits directly.
  auto num = [&](int pos, int len) {
    int v = 0;
    for (int i = pos; i < pos + len; ++i) v = v * 10 + (unitValue(text[i]) - '0');
    return v;
  };
  const QDate date(num(0, 4), num(5, 2), num(8, 2));
  if (!date.isValid()) return {};
  if (size == 10) return QDateTime(date, QTime(0, 0));
  int sec = 0, ms = 0;
  if (size >= 19 && unitValue(text[16]) == ':' && isDigitUnit(text[17]) && isDigitUnit(text[18])) sec = num(17, 2);
  if (size >= 21 && unitValue(text[19]) == '.') {
    int digits = 0;
    for (int i = 20; i < size && isDigitUnit(text[i]) && digits < 3; ++i, ++digits) ms = ms * 10 + (unitValue(text[i]) - '0');
    while (digits++ < 3) ms *= 10;
  }
  const QTime time(num(11, 2), num(14, 2), sec, ms);
  if (!time.isValid()) return {};
  return QDateTime(date, time);
}

}  // namespace

bool looksLikeStorageDateTime(const QString &t) { return looksLikeStorage(t); }

QDateTime fromStorageText(const QString &text) { return readStorage(text); }

QDateTime fromStorageText(QByteArrayView utf8) {
  // A text of other than ASCII is read as text (a digit of another script
  // is a digit there).
  for (const char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x80) return readStorage(QString::fromUtf8(utf8));
  return readStorage(utf8);
}

}  // namespace hv::db
