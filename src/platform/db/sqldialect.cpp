#include "platform/db/sqldialect.h"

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

bool looksLikeStorageDateTime(const QString &t) {
  // yyyy-MM-dd, optionally followed by ' HH:mm[:ss[.zzz]]' or 'THH:mm...'
  if (t.size() < 10 || t.size() > 26) return false;
  auto dig = [&](int i) { return i < t.size() && t[i].isDigit(); };
  if (!(dig(0) && dig(1) && dig(2) && dig(3) && t[4] == u'-' && dig(5) && dig(6) && t[7] == u'-' && dig(8) && dig(9)))
    return false;
  if (t.size() == 10) return true;
  return (t[10] == u' ' || t[10] == u'T') && t.size() >= 16 && dig(11) && dig(12) && t[13] == u':' && dig(14) && dig(15);
}

QDateTime fromStorageText(const QString &text) {
  if (!looksLikeStorageDateTime(text)) return {};
  // The stored form has fixed positions: read the digits directly.
  auto num = [&](int pos, int len) {
    int v = 0;
    for (int i = pos; i < pos + len; ++i) v = v * 10 + (text[i].unicode() - '0');
    return v;
  };
  const QDate date(num(0, 4), num(5, 2), num(8, 2));
  if (!date.isValid()) return {};
  if (text.size() == 10) return QDateTime(date, QTime(0, 0));
  int sec = 0, ms = 0;
  if (text.size() >= 19 && text[16] == u':' && text[17].isDigit() && text[18].isDigit()) sec = num(17, 2);
  if (text.size() >= 21 && text[19] == u'.') {
    int digits = 0;
    for (int i = 20; i < text.size() && text[i].isDigit() && digits < 3; ++i, ++digits) ms = ms * 10 + (text[i].unicode() - '0');
    while (digits++ < 3) ms *= 10;
  }
  const QTime time(num(11, 2), num(14, 2), sec, ms);
  if (!time.isValid()) return {};
  return QDateTime(date, time);
}

}  // namespace hv::db
