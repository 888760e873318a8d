#include "schema/suite/unionrows.h"

#include <QRegularExpression>
#include <QStringList>

#include "schema/suite/sqlitefile.h"
#include "schema/suite/suiteerror.h"

namespace hv::schema {

namespace {
QString quoted(const QString &name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }
}  // namespace

void keepUnionViewAsRows(SqliteFile &db, const QString &view, const QString &first, const QString &second) {
  const auto ddl = db.select(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '%1' COLLATE NOCASE").arg(first));
  if (ddl.isEmpty()) throw SuiteError(QStringLiteral("%1: table %2 not found").arg(view, first));
  QStringList columns;
  for (const QStringList &c : db.select(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(first)))) columns << c.value(1);
  if (!columns.contains(QStringLiteral("UNIQUEKEY"), Qt::CaseInsensitive))
    throw SuiteError(QStringLiteral("%1: table %2 has no UNIQUEKEY").arg(view, first));

  // The column definitions of the first table, without its keys: the same
  // booking may stand in both tables for a moment while it moves.
  QString body = ddl.front().value(0);
  body = body.mid(body.indexOf(u'(') + 1);
  body.truncate(body.lastIndexOf(u')'));
  body.replace(QRegularExpression(QStringLiteral("\\bPRIMARY\\s+KEY\\b"), QRegularExpression::CaseInsensitiveOption), QString());
  body.replace(QRegularExpression(QStringLiteral("\\bUNIQUE\\b"), QRegularExpression::CaseInsensitiveOption), QString());

  const QString rows = view + QStringLiteral("_Rows");
  QStringList cols;
  for (const QString &c : columns) cols << quoted(c);
  const QString colList = cols.join(QStringLiteral(", "));
  QStringList sql;
  sql << QStringLiteral("DROP VIEW IF EXISTS %1").arg(quoted(view))
      << QStringLiteral("CREATE TABLE %1 (HV_SOURCE char(1) NOT NULL, HV_SOURCEKEY varchar(22) NOT NULL, %2)").arg(quoted(rows), body)
      << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (HV_SOURCE, HV_SOURCEKEY)").arg(quoted(QStringLiteral("IX_") + rows + QStringLiteral("_SOURCE")), quoted(rows));
  for (const char *idx : {"BOOKNO", "ECSOID", "LNAME, FNAME, MNAME"}) {
    const QString name = QStringLiteral("IX_%1_%2").arg(rows, QString::fromLatin1(idx).section(u',', 0, 0));
    sql << QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(quoted(name), quoted(rows), QLatin1String(idx));
  }
  sql << QStringLiteral("CREATE VIEW %1 AS SELECT %2 FROM %3").arg(quoted(view), colList, quoted(rows));
  const QString newCols = QStringLiteral("NEW.") + columns.join(QStringLiteral(", NEW."));
  for (const auto &[table, tag] : {qMakePair(first, QStringLiteral("K")), qMakePair(second, QStringLiteral("H"))}) {
    const QString insert = QStringLiteral("INSERT INTO %1 (HV_SOURCE, HV_SOURCEKEY, %2) VALUES ('%3', NEW.UNIQUEKEY, %4);")
                               .arg(quoted(rows), colList, tag, newCols);
    const QString remove = QStringLiteral("DELETE FROM %1 WHERE HV_SOURCE = '%2' AND HV_SOURCEKEY = OLD.UNIQUEKEY;").arg(quoted(rows), tag);
    const QString t = quoted(table);
    sql << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END").arg(quoted(table + QStringLiteral("_rows_ins")), t, insert)
        << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 BEGIN %3 %4 END").arg(quoted(table + QStringLiteral("_rows_upd")), t, remove, insert)
        << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 END").arg(quoted(table + QStringLiteral("_rows_del")), t, remove)
        << QStringLiteral("INSERT INTO %1 (HV_SOURCE, HV_SOURCEKEY, %2) SELECT '%3', UNIQUEKEY, %2 FROM %4")
               .arg(quoted(rows), colList, tag, t);
  }
  for (const QString &s : sql) db.exec(s, view);
}

}  // namespace hv::schema
