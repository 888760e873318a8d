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
  return dateTimeLiteral(d, QDateTime(sqlServerBaseDate(), QTime(time.hour(), time.minute(), time.second())));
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
  QString t = text;
  if (t.size() > 10) t[10] = u'T';
  if (t.size() == 10) return QDateTime(QDate::fromString(t, Qt::ISODate), QTime(0, 0));
  QDateTime r = QDateTime::fromString(t, Qt::ISODateWithMs);
  if (!r.isValid()) r = QDateTime::fromString(t, Qt::ISODate);
  return r;
}

}  // namespace hv::db
