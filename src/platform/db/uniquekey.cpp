#include "platform/db/uniquekey.h"

#include <QUuid>

namespace hv::db {

QString uniqueKeyFromGuidText(const QString &guidText) {
  QString digits;
  digits.reserve(32);
  for (QChar c : guidText) {
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')) digits += c.toUpper();
  }
  if (digits.size() != 32) return {};

  // Groups of three from the right; the leftmost group keeps the rest.
  QString key;
  key.reserve(kUniqueKeyLength);
  const int first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  for (int start = 0, len = first; start < digits.size(); start += len, len = 3) {
    const int value = digits.mid(start, len).toInt(nullptr, 16);
    key += QLatin1Char(kUniqueKeyAlphabet[value / 64]);
    key += QLatin1Char(kUniqueKeyAlphabet[value % 64]);
  }
  return key;
}

QString newGuidText() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

}  // namespace hv::db
