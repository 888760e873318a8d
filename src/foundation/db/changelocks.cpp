#include "foundation/db/changelocks.h"

#include <QHash>
#include <QPointer>

#include "foundation/db/nvdatasets.h"
#include "platform/db/dberror.h"
#include "platform/db/sqltokens.h"

using hv::db::Token;
using hv::db::TokenKind;

namespace {

bool isName(const Token &t) { return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName; }
bool isDots(const Token &t) {
  return t.kind == TokenKind::Symbol && !t.text.isEmpty() && t.text.count(u'.') == t.text.size();
}

// A dotted name starting at significant token `at` ("DB.dbo.T", "DB..T",
// "[dbo].[T]", "T"): its parts (an empty one for "..") and the index after
// it.
QStringList dottedName(const QVector<Token> &tokens, const QVector<int> &sig, int &at) {
  QStringList parts;
  while (at < sig.size() && isName(tokens[sig[at]])) {
    parts << tokens[sig[at]].name();
    ++at;
    if (at >= sig.size() || !isDots(tokens[sig[at]])) break;
    for (int d = 1; d < tokens[sig[at]].text.size(); ++d) parts << QString();
    ++at;
    while (at < sig.size() && isDots(tokens[sig[at]])) {
      for (int d = 0; d < tokens[sig[at]].text.size(); ++d) parts << QString();
      ++at;
    }
  }
  return parts;
}

// Whether `table` of `data`'s database has a UniqueKey column, asked once
// per database and table.
bool HasUniqueKey(hv::db::Connection *data, const QString &database, const QString &table) {
  static QHash<QString, bool> known;
  const QString id = data->connectionString() + u'|' + database.toUpper() + u'|' + table.toUpper();
  const auto it = known.constFind(id);
  if (it != known.cend()) return it.value();
  bool has = false;
  try {
    const QString named = database.isEmpty() ? table : database + QStringLiteral("..") + table;
    const auto rs = data->select(QStringLiteral("SELECT * FROM ") + named + QStringLiteral(" WHERE 1 = 0"));
    for (const auto &c : rs.columns)
      if (c.name.compare(QLatin1String("UniqueKey"), Qt::CaseInsensitive) == 0) has = true;
  } catch (const hv::db::DbConnectionLostError &) {
    throw;
  } catch (const hv::db::DbError &) {
    return false;  // the statement meets the same error itself
  }
  known.insert(id, has);
  return has;
}

// The locks a change took inside its connection's transaction, let go when
// that transaction ends.
const char *const kChangeLocks = "halvernChangeLocks";
const char *const kChangeLocksWatched = "halvernChangeLocksWatched";

void KeepUntilTransactionEnds(hv::db::Connection *data, const QStringList &names) {
  QStringList kept = data->property(kChangeLocks).toStringList();
  kept << names;
  data->setProperty(kChangeLocks, kept);
  if (data->property(kChangeLocksWatched).toBool()) return;
  data->setProperty(kChangeLocksWatched, true);
  const QPointer<hv::db::Connection> target(data);
  auto take = [target] {
    const QStringList held = target ? target->property(kChangeLocks).toStringList() : QStringList();
    if (target) target->setProperty(kChangeLocks, QVariant());
    return held;
  };
  QObject::connect(data, &hv::db::Connection::afterCommit, data, [target, take] {
    try {
      if (target) UnlockRecords(target, take());
    } catch (...) {
    }
  });
  QObject::connect(data, &hv::db::Connection::afterRollback, data, [target, take] {
    try {
      if (!target) return;
      const QStringList held = take();
      if (target->dialect() == hv::db::Dialect::SqlServer) {
        // Made inside the transaction, the lock tables went with it; a
        // table of that name now is another holder's. Only forgotten.
        ForgetRecordLocks(held);
        return;
      }
      // The embedded suite's lock tables committed on their own.
      UnlockRecords(target, held);
    } catch (...) {
    }
  });
}

}  // namespace

bool ChangedRowsQueryOf(const QString &sql, const QString &ownDatabase, ChangedRowsQuery *out) {
  const QVector<Token> tokens = hv::db::tokenize(sql);
  QVector<int> sig;
  for (int i = 0; i < tokens.size(); ++i) {
    if (tokens[i].isTrivia()) continue;
    if (tokens[i].isSymbol(";")) break;  // the first statement of the text
    sig << i;
  }
  if (sig.isEmpty()) return false;
  const bool update = tokens[sig[0]].isWord("UPDATE");
  if (!update && !tokens[sig[0]].isWord("DELETE")) return false;
  int at = 1;
  if (at < sig.size() && tokens[sig[at]].isWord("TOP")) return false;  // which rows, the server alone decides
  if (!update && at < sig.size() && tokens[sig[at]].isWord("FROM")) ++at;
  const int nameStart = at;
  const QStringList parts = dottedName(tokens, sig, at);
  if (parts.isEmpty() || parts.last().isEmpty()) return false;
  const QString target = parts.last();
  if (target.startsWith(u'#')) return false;
  // Another database's rows ("MNI.dbo.MNI", "Cfg..CfgIPCamera") are held
  // under that database's name, as its own programs lock them.
  QString database;
  if (parts.size() >= 3 && !parts.first().isEmpty() &&
      parts.first().compare(ownDatabase, Qt::CaseInsensitive) != 0)
    database = parts.first();
  QString targetText;
  for (int i = sig[nameStart]; i <= sig[at - 1]; ++i) targetText += tokens[i].text;
  // The clauses at the statement's own level after the target: FROM (an
  // UPDATE's after its SET) and WHERE.
  int depth = 0, from = -1, where = -1;
  bool afterSet = !update;
  for (int k = at; k < sig.size(); ++k) {
    const Token &t = tokens[sig[k]];
    if (t.isSymbol("(")) ++depth;
    else if (t.isSymbol(")")) --depth;
    else if (depth == 0 && t.isWord("SET")) afterSet = true;
    else if (depth == 0 && afterSet && from < 0 && where < 0 && t.isWord("FROM")) from = k;
    else if (depth == 0 && where < 0 && t.isWord("WHERE")) where = k;
  }
  const int end = sig.last() + 1;
  auto textFrom = [&](int k) {
    QString s;
    for (int i = sig[k]; i < end; ++i) s += tokens[i].text;
    return s;
  };
  ChangedRowsQuery q;
  q.table = target;
  q.database = database;
  int kept = end;
  if (from >= 0) {
    // The target may be an alias the FROM clause gives a table.
    for (int k = from + 1; k < sig.size(); ++k) {
      int n = k;
      const QStringList name = dottedName(tokens, sig, n);
      if (name.isEmpty()) continue;
      int a = n;
      if (a < sig.size() && tokens[sig[a]].isWord("AS")) ++a;
      if (a < sig.size() && isName(tokens[sig[a]]) &&
          tokens[sig[a]].name().compare(target, Qt::CaseInsensitive) == 0 && !name.last().isEmpty()) {
        q.table = name.last();
        q.database = name.size() >= 3 && !name.first().isEmpty() &&
                             name.first().compare(ownDatabase, Qt::CaseInsensitive) != 0
                         ? name.first()
                         : QString();
        break;
      }
    }
    q.select = QStringLiteral("SELECT ") + targetText + QStringLiteral(".UNIQUEKEY ") + textFrom(from);
    kept = sig[from];
  } else {
    q.select = QStringLiteral("SELECT UNIQUEKEY FROM ") + targetText;
    if (where >= 0) {
      q.select += u' ' + textFrom(where);
      kept = sig[where];
    }
  }
  for (int i = 0; i < kept && i < tokens.size(); ++i)
    if (tokens[i].kind == TokenKind::QuestionMark) ++q.skipPositional;
  if (q.table.startsWith(u'#')) return false;
  *out = q;
  return true;
}

namespace {

std::function<void()> LockRowsOfChangeOn(hv::db::Connection *data, const QString &ownDatabase, const QString &sql,
                                         const hv::db::ParamValues &params) {
  ChangedRowsQuery q;
  if (!ChangedRowsQueryOf(sql, ownDatabase, &q)) return {};
  const QString database = q.database.isEmpty() ? ownDatabase : q.database;
  if (!HasUniqueKey(data, q.database, q.table)) return {};
  hv::db::ParamValues values = params;
  if (q.skipPositional > 0) values.remove(0, std::min<int>(q.skipPositional, values.size()));
  const auto rows = data->select(q.select, values);
  QStringList keys;
  for (const auto &row : rows.rows) {
    const QString key = row.value(0).toString();
    if (key.isEmpty() || keys.contains(key)) continue;
    // A row this program holds (its own edit, rows it locked together)
    // is changed under that lock.
    if (HeldByThisProgram(TNvRecordLock::LockTableName(database, q.table, key))) continue;
    keys << key;
  }
  if (keys.isEmpty()) return {};
  const QStringList names = LockRecords(data, q.table, keys, q.database);
  if (data->ownsTransaction()) {
    KeepUntilTransactionEnds(data, names);
    return {};
  }
  const QPointer<hv::db::Connection> target(data);
  return [target, names] {
    if (target) UnlockRecords(target, names);
  };
}

}  // namespace

std::function<void()> LockRowsOfChange(hv::db::Connection *data, const QString &sql, const hv::db::ParamValues &params) {
  if (!data || sql.contains(QLatin1String("##LOCK-"), Qt::CaseInsensitive)) return {};
  const QString database = data->databaseName();
  try {
    return LockRowsOfChangeOn(data, database, sql, params);
  } catch (const hv::db::DbConnectionLostError &) {
    // Told as the statement's own loss: the database it was meant for,
    // nothing sent (a new session the reads tried may have failed on
    // another database, the one its connection string comes from).
    throw hv::db::DbConnectionLostError(hv::db::connectionLostMessage(database, QString()).trimmed());
  }
}
