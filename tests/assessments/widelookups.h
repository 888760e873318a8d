#pragma once
// Look-ups into a narrower column, found in a shown window rather than
// listed by hand: every bound look-up combo whose list's column is wider
// than the column it writes (the sizes the schema declares, as the
// datasets read them) and whose list holds a value longer than that
// column. The officer picks the longest such value as he picks a row.
#include <QCoreApplication>
#include <QHash>
#include <QWidget>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/lookupcombo.h"
#include "support/testsql.h"

namespace assessments_test {

// Makes the value of `column` in the last row of `table` (by its key) as
// long as the column holds (`width`), through a connection of its own
// (`connStr`).
inline QString widenRow(const QString &connStr, const QString &table, const QString &column, int width) {
  QString value = QStringLiteral("ZZ WIDE ") + column + u' ';
  while (value.size() < width) value += QChar(char16_t(u'A' + value.size() % 26));
  value = value.left(width);
  hv::db::Connection c;
  c.setConnectionString(connStr);
  hv::test::ownSql([&] {
    return c.execute(
        QStringLiteral("UPDATE %1 SET %2 = :V WHERE UNIQUEKEY = (SELECT MAX(UNIQUEKEY) FROM %1)").arg(table, column),
        {{QStringLiteral("V"), value}});
  });
  return value;
}

// Per field written: the value its column holds after the pick (the long
// value cut to the column). Empty when the window has no such look-up.
inline QHash<QString, QString> pickWidestValues(QWidget *window) {
  QHash<QString, QString> expected;
  for (hv::ui::DBLookupCombo *combo : window->findChildren<hv::ui::DBLookupCombo *>()) {
    hv::db::DataSet *list = combo->lookupTable();
    const hv::db::Field *target = combo->link().field();
    if (list && !list->active()) list->open();
    if (!list || !list->active() || list->isEmpty() || !target) continue;
    const hv::db::Field *source = list->findField(combo->lookupField());
    if (!source) continue;
    const int narrow = target->columnSize();
    if (narrow <= 0 || source->columnSize() <= narrow) continue;
    int widest = -1;
    QString value;
    for (int r = 0; r < list->recordCount(); ++r) {
      const QString v = list->valueAt(r, source->index()).toString();
      if (v.size() > narrow && v.size() > value.size()) {
        widest = r;
        value = v;
      }
    }
    if (widest < 0) continue;
    combo->pick(widest);
    QCoreApplication::processEvents();
    expected.insert(target->fieldName().toUpper(), value.left(narrow));
  }
  return expected;
}

}  // namespace assessments_test
