#include "movement/movenumbers.h"

#include "foundation/db/nvsqldatabase.h"

namespace {
QString nextNumber(TNvSQLDatabase &db, const QString &bookNo, int &nextMoveInt, bool locked) {
  const auto rs = db.select(QStringLiteral("Select Max(MoveInt) As MaxMoveInt From KRMove%1 Where BookNo = :BookNo")
                                .arg(locked ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : QString()),
                            {{QStringLiteral("BookNo"), bookNo}});
  const QVariant max = rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
  nextMoveInt = (max.isNull() ? 0 : max.toInt()) + 1;
  return QStringLiteral("MOV%1").arg(nextMoveInt, 4, 10, QChar(u'0'));
}
}  // namespace

QString PeekNextMoveNo(TNvSQLDatabase &db, const QString &bookNo, int &nextMoveInt) {
  return nextNumber(db, bookNo, nextMoveInt, false);
}

QString TakeNextMoveNo(TNvSQLDatabase &db, const QString &bookNo, int &nextMoveInt) {
  return nextNumber(db, bookNo, nextMoveInt, true);
}
