#include "foundation/db/nvmssearchquery.h"

#include <QMap>

#include "platform/db/dberror.h"
#include "platform/db/sqlcapture.h"
#include "platform/db/sqltokens.h"
#include "platform/db/tsqltranslator.h"

using hv::db::DbError;
using hv::db::Token;
using hv::db::TokenKind;

namespace {

// The dotted name starting at token `i` (trivia skipped), its parts
// unquoted; stops at the first token that does not continue it.
QStringList dottedName(const QVector<Token> &t, int i) {
  QStringList parts;
  bool wantName = true;
  for (; i < t.size(); ++i) {
    if (t[i].isTrivia()) {
      if (!parts.isEmpty()) break;
      continue;
    }
    if (wantName && (t[i].kind == TokenKind::Word || t[i].kind == TokenKind::QuotedName)) {
      parts << t[i].name();
      wantName = false;
    } else if (t[i].isSymbol(".")) {
      if (wantName) parts << QString();  // "db..table"
      wantName = true;
    } else {
      break;
    }
  }
  return parts;
}

// The parts of the first table of a statement's FROM clause.
QStringList firstTableParts(const QString &sql) {
  const auto t = hv::db::tokenize(sql);
  const auto c = hv::db::findClauses(t);
  return c.from < 0 ? QStringList() : dottedName(t, c.from + 1);
}

QString quotedName(const QString &name, QChar open, QChar close) {
  QString n = name;
  n.replace(close, QString(close) + close);
  return open + n + close;
}

}  // namespace

TNvMSSearchQuery::TNvMSSearchQuery(QObject *owner) : TNvCustomMSQuery(owner) {
  // Created in code: its settings are complete at once.
  Loaded();
}

void TNvMSSearchQuery::Loaded() {
  loading_ = false;
  if (AutoLoadIndexDefs) LoadIndexDefs();
}

QString TNvMSSearchQuery::FirstTableName(const QString &sql) { return firstTableParts(sql).join(u'.'); }

QString TNvMSSearchQuery::PSGetTableName() const { return FirstTableName(finalSql()); }

void TNvMSSearchQuery::SetTableName(const QString &value) {
  close();
  tableName_ = value.trimmed();
  if (tableName_.isEmpty()) return;
  if (sqlText().trimmed().isEmpty() || FirstTableName(finalSql()) != tableName_)
    setSql({QStringLiteral("SELECT *"), QStringLiteral("FROM ") + tableName_});
  LoadIndexDefs();
}

void TNvMSSearchQuery::SetIndexDefs(const QList<TIndexDef> &defs) {
  if (loading_) return;
  indexDefs_ = defs;
}

void TNvMSSearchQuery::LoadIndexDefs() {
  if (!connection() || tableName_.isEmpty()) return;
  const bool wasOpen = active();
  if (wasOpen) close();
  indexDefs_ = ReadIndexDefs();
  if (wasOpen) open();
}

QList<TIndexDef> TNvMSSearchQuery::ReadIndexDefs() {
  hv::db::Connection *conn = connection();
  // (index name, column name) rows, columns in key order.
  QList<QPair<QString, QString>> rows;
  QStringList parts = dottedName(hv::db::tokenize(tableName_), 0);
  if (conn->dialect() == hv::db::Dialect::SqlServer) {
    // The catalogue views of the table's own database.
    const QString catalog = parts.size() >= 3 && !parts.first().isEmpty()
                                ? quotedName(parts.first(), u'[', u']') + QStringLiteral(".")
                                : QString();
    const hv::db::ResultSet rs = conn->select(
        QStringLiteral("SELECT i.name AS IndexName, c.name AS ColumnName\n"
                       "FROM %1sys.indexes i\n"
                       "  JOIN %1sys.index_columns ic ON ic.object_id = i.object_id AND ic.index_id = i.index_id\n"
                       "  JOIN %1sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id\n"
                       "WHERE i.object_id = OBJECT_ID(:TableName) AND i.name IS NOT NULL AND ic.is_included_column = 0\n"
                       "ORDER BY i.index_id, ic.key_ordinal")
            .arg(catalog),
        {{QStringLiteral("TableName"), tableName_}});
    for (const auto &r : rs.rows) rows << qMakePair(r.value(0).toString(), r.value(1).toString());
  } else {
    // The embedded suite: the table as the translator places it (another
    // database is an attached schema, attached by the first statement).
    // SQLite's own catalogue, asked in its own dialect: not the program's
    // T-SQL, so kept out of the texts recorded for the T-SQL check.
    const hv::db::SqlCapturePause sqliteOwnSql;
    conn->select(QStringLiteral("SELECT * FROM ") + tableName_ + QStringLiteral(" WHERE 1 = 0"));
    const hv::db::Translation tr = hv::db::translateTSql(QStringLiteral("SELECT * FROM ") + tableName_,
                                                         hv::db::TranslateContext{conn->databaseName()});
    parts = firstTableParts(tr.sql);
    const QString name = parts.value(parts.size() - 1);
    const QString schema = parts.size() >= 2 ? quotedName(parts.value(parts.size() - 2), u'"', u'"') + u'.' : QString();
    const hv::db::ResultSet list = conn->select(
        QStringLiteral("PRAGMA %1index_list(%2)").arg(schema, quotedName(name, u'"', u'"')));
    // Listed newest first: read them in the order they were made.
    QMap<qint64, QString> indexes;
    for (const auto &r : list.rows) indexes.insert(-r.value(0).toLongLong(), r.value(1).toString());
    for (const QString &index : indexes) {
      const hv::db::ResultSet info = conn->select(
          QStringLiteral("PRAGMA %1index_info(%2)").arg(schema, quotedName(index, u'"', u'"')));
      QMap<qint64, QString> columns;
      for (const auto &r : info.rows) columns.insert(r.value(0).toLongLong(), r.value(2).toString());
      for (const QString &column : columns) rows << qMakePair(index, column);
    }
  }
  QList<TIndexDef> defs;
  for (const auto &r : rows) {
    if (defs.isEmpty() || defs.last().Name != r.first) {
      TIndexDef d;
      d.Name = r.first;
      d.CaseInsensitive = true;
      defs << d;
    }
    TIndexDef &d = defs.last();
    d.Fields += (d.Fields.isEmpty() ? QString() : QStringLiteral(";")) + r.second;
  }
  return defs;
}

void TNvMSSearchQuery::SetIndexName(const QString &value) {
  indexName_ = value;
  if (loading_) return;
  if (!value.isEmpty()) {
    const TIndexDef *match = nullptr;
    for (const TIndexDef &d : indexDefs_)
      if (d.Name.compare(value, Qt::CaseInsensitive) == 0) match = &d;
    if (!match) throw DbError(QStringLiteral("Index '%1' not found").arg(value));
    if (match->Name != value) throw DbError(QStringLiteral("IndexName entered is not in IndexDefs."));
  }
  ApplyIndexOrder();
}

void TNvMSSearchQuery::ApplyIndexOrder() {
  QStringList items;
  for (const TIndexDef &d : indexDefs_) {
    if (indexName_.isEmpty() || d.Name != indexName_) continue;
    for (QString column : d.Fields.split(u';', Qt::SkipEmptyParts)) {
      column.remove(u'"');
      items << column.trimmed() + (d.Descending ? QStringLiteral(" DESC") : QString());
    }
  }
  const bool wasOpen = active();
  const auto params = this->params();
  setSqlText(hv::db::replaceOrderBy(sqlText(), items.join(QStringLiteral(", "))));
  for (const auto &p : params)
    if (auto *np = findParam(p.name)) np->value = p.value;
  if (wasOpen) open();
}
