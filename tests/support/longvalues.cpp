#include "support/longvalues.h"

#include "platform/db/connection.h"
#include "support/testsql.h"

namespace hv::test {

QString longValue(int size) { return QStringLiteral("WWWWWWWWW ").repeated(size / 10 + 1).left(size).trimmed(); }

int fillTextColumns(hv::db::Connection &c, const QString &table, const QString &where, const QRegularExpression &kept) {
  static const QRegularExpression sized(QStringLiteral("^(n?var)?char\\((\\d+)\\)$"),
                                        QRegularExpression::CaseInsensitiveOption);
  const TestOwnSql own;
  int filled = 0;
  for (const auto &col : c.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)).rows) {
    const QString column = col.value(1).toString();
    const auto m = sized.match(col.value(2).toString().trimmed());
    if (!m.hasMatch() || m.captured(2).toInt() < 3 || kept.match(column).hasMatch()) continue;
    c.execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = :v WHERE %3").arg(table, column, where),
              {{QStringLiteral("v"), longValue(m.captured(2).toInt())}});
    ++filled;
  }
  return filled;
}

}  // namespace hv::test
