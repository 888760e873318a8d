#include "platform/db/dberror.h"

#include <QRegularExpression>

namespace hv::db {

namespace {
constexpr int kSqlServerObjectExists = 2714;
}

bool isObjectAlreadyExistsError(const DbError &e) {
  if (e.nativeCode() == kSqlServerObjectExists) return true;
  // The native numbers as text: "2714", " 2714 ", "2714;3701", "[2714]".
  static const QRegularExpression number(QStringLiteral("\\d+"));
  for (auto it = number.globalMatch(e.nativeCodeText()); it.hasNext();)
    if (it.next().captured().toInt() == kSqlServerObjectExists) return true;
  const QString &m = e.message();
  if (m.contains(QLatin1String("There is already an object named"), Qt::CaseInsensitive)) return true;
  // The number inside the message: "Msg 2714, Level 16", "Error 2714:",
  // "native error 2714", "(2714)".
  static const QRegularExpression inText(
      QStringLiteral("(?:\\b(?:msg|error|native(?:\\s+error)?|code|number)\\s*[:#=]?\\s*|\\()2714\\b"),
      QRegularExpression::CaseInsensitiveOption);
  if (inText.match(m).hasMatch()) return true;
  // SQLite: table "..." already exists.
  static const QRegularExpression sqlite(QStringLiteral("\\b(?:table|index|view)\\b.*\\balready exists\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
  return sqlite.match(m).hasMatch();
}

}  // namespace hv::db
