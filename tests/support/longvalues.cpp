#include "support/longvalues.h"

#include "platform/db/connection.h"
#include "support/testsql.h"

namespace hv::test {

QString longValue(int size) { return QStringLiteral("WWWWWWWWW ").repeated(size / 10 + 1).left(size).trimmed(); }

int fillTextColumns(hv::db::Connection &c, const QString &table, const QString &where, const QRegularExpression &kept) {
  const TestOwnSql own;
  int filled = 0;
  const QHash<QString, int> widths = textColumnWidths(c, table);
  for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
    if (it.value() < 3 || kept.match(it.key()).hasMatch()) continue;
    c.execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = :v WHERE %3").arg(table, it.key(), where),
              {{QStringLiteral("v"), longValue(it.value())}});
    ++filled;
  }
  return filled;
}

QHash<QString, int> textColumnWidths(hv::db::Connection &c, const QString &table) {
  static const QRegularExpression sized(QStringLiteral("^(n?var)?char\\((\\d+)\\)$"),
                                        QRegularExpression::CaseInsensitiveOption);
  const TestOwnSql own;
  QHash<QString, int> widths;
  for (const auto &col : c.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)).rows)
    if (const auto m = sized.match(col.value(2).toString().trimmed()); m.hasMatch())
      widths.insert(col.value(1).toString().toUpper(), m.captured(2).toInt());
  return widths;
}

QStringList widerColumns(const QHash<QString, int> &from, const QHash<QString, int> &to, const QStringList &skipped) {
  QStringList wider;
  for (auto it = from.cbegin(); it != from.cend(); ++it)
    if (to.value(it.key()) > 0 && it.value() > to.value(it.key()) && !skipped.contains(it.key(), Qt::CaseInsensitive))
      wider << it.key();
  wider.sort();
  return wider;
}

QString namedValue(const QString &column, int width) {
  QString v = column + u' ';
  while (v.size() < width) v += QChar(char16_t(u'A' + v.size() % 26));
  return v.left(width);
}

}  // namespace hv::test
