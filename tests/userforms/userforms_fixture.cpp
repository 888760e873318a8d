/*
 * Reads one column of one row from the jail database on a connection of its own, selecting the row
 * by its UNIQUEKEY.
 */
#include "userforms_fixture.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

namespace userforms_test {

QVariant JailValue(const hv::test::TempSuite &suite, const QString &table, const QString &column, const QString &key) {
  hv::db::Connection c;
  c.setConnectionString(suite.jailConnectionString());
  hv::db::DataSet q;
  q.setConnection(&c);
  // Column and table go into the SQL text; only the key is bound as a parameter.
  q.setSqlText(QStringLiteral("SELECT %1 FROM %2 WHERE UNIQUEKEY = :K").arg(column, table));
  q.paramByName(QStringLiteral("K")).value = key;
  q.open();
  // When no row matches, a null QVariant is returned instead of a field value.
  return q.isEmpty() ? QVariant() : q.fieldByName(column).value();
}

}  // namespace userforms_test
