#include "platform/db/tsqltranslator.h"

#include <QHash>

#include <initializer_list>
#include <optional>

#include "platform/db/dberror.h"
#include "platform/db/sqlcapture.h"
#include "platform/db/sqltokens.h"

namespace hv::db {

namespace {

using Tokens = QVector<Token>;

Token make(TokenKind kind, const QString &text) { return Token{kind, text, -1}; }
Token blank() { return make(TokenKind::Whitespace, QStringLiteral(" ")); }
Token word(const QString &text) { return make(TokenKind::Word, text); }
Token symbol(const QString &text) { return make(TokenKind::Symbol, text); }

void insertTokens(Tokens &t, int at, const Tokens &add) {
  for (int k = 0; k < add.size(); ++k) t.insert(at + k, add[k]);
}

int nextSig(const Tokens &t, int i) {
  for (int j = i + 1; j < t.size(); ++j)
    if (!t[j].isTrivia()) return j;
  return -1;
}

int prevSig(const Tokens &t, int i) {
  for (int j = i - 1; j >= 0; --j)
    if (!t[j].isTrivia()) return j;
  return -1;
}

int closingParen(const Tokens &t, int open) {
  int depth = 0;
  for (int j = open; j < t.size(); ++j) {
    if (t[j].isSymbol("(")) ++depth;
    else if (t[j].isSymbol(")") && --depth == 0) return j;
  }
  return -1;
}

int openingParen(const Tokens &t, int close) {
  int depth = 0;
  for (int j = close; j >= 0; --j) {
    if (t[j].isSymbol(")")) ++depth;
    else if (t[j].isSymbol("(") && --depth == 0) return j;
  }
  return -1;
}

bool isWordIn(const Token &k, std::initializer_list<const char *> words) {
  for (const char *w : words)
    if (k.isWord(w)) return true;
  return false;
}

bool isNamePart(const Token &k) { return k.kind == TokenKind::Word || k.kind == TokenKind::QuotedName; }

// A name without its brackets or double quotes.
QString bareName(const Token &k) {
  if (k.kind != TokenKind::QuotedName) return k.text;
  QString inner = k.text.mid(1, k.text.size() - 2);
  return k.text.startsWith(u'[') ? inner.replace(QStringLiteral("]]"), QStringLiteral("]"))
                                 : inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

QString quotedName(const QString &name) {
  QString n = name;
  n.replace(u'"', QStringLiteral("\"\""));
  return u'"' + n + u'"';
}

QString textOf(const Tokens &t, int from, int to) {
  QString r;
  for (int j = qMax(0, from); j < qMin(to, int(t.size())); ++j) r += t[j].text;
  return r;
}

// Some text around a token, for messages.
QString around(const Tokens &t, int i) { return textOf(t, i - 8, i + 9).simplified(); }

// ---- procedure calls ------------------------------------------------------

// The database named by a name's parts (DB.dbo.X, DB..X), or empty.
QString databaseOf(const QVector<int> &parts, const Tokens &t) {
  if (parts.size() < 3) return {};
  const bool schema = parts[1] < 0 || bareName(t[parts[1]]).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
  return schema ? bareName(t[parts[0]]) : QString();
}

void addDatabase(QStringList &list, const QString &db, const TranslateContext &ctx) {
  if (db.isEmpty() || db.compare(ctx.mainDatabase, Qt::CaseInsensitive) == 0) return;
  for (const QString &d : list)
    if (d.compare(db, Qt::CaseInsensitive) == 0) return;
  list << db;
}

// The parts of a dotted name starting at i (-1 for the empty part of
// "DB..T"); last receives the index of its last token.
QVector<int> nameParts(const Tokens &t, int i, int *last) {
  QVector<int> parts{i};
  int j = i;
  while (j + 1 < t.size() && t[j + 1].isSymbol(".")) {
    if (j + 2 < t.size() && isNamePart(t[j + 2])) {
      parts << j + 2;
      j += 2;
    } else if (j + 3 < t.size() && t[j + 2].isSymbol(".") && isNamePart(t[j + 3])) {
      parts << -1 << j + 3;
      j += 3;
    } else {
      break;
    }
  }
  *last = j;
  return parts;
}

QVector<ProcedureArg> callArguments(const Tokens &t, int from, int to, bool named) {
  QVector<ProcedureArg> args;
  auto addArg = [&](int a, int b) {
    int f = a;
    while (f < b && t[f].isTrivia()) ++f;
    int l = b - 1;
    while (l >= f && t[l].isTrivia()) --l;
    if (f > l) return;
    ProcedureArg arg;
    const int eq = nextSig(t, f);
    if (named && t[f].kind == TokenKind::Word && t[f].text.startsWith(u'@') && eq >= 0 && eq <= l &&
        t[eq].isSymbol("=")) {
      arg.name = t[f].text;
      f = nextSig(t, eq);
    }
    if (f >= 0 && f <= l && isWordIn(t[l], {"OUTPUT", "OUT"})) {
      arg.output = true;
      l = prevSig(t, l);
    }
    if (f >= 0) arg.valueSql = textOf(t, f, l + 1).trimmed();
    args << arg;
  };
  int depth = 0, start = from;
  for (int j = from; j < to; ++j) {
    if (t[j].isSymbol("(")) ++depth;
    else if (t[j].isSymbol(")")) --depth;
    else if (depth == 0 && t[j].isSymbol(",")) {
      addArg(start, j);
      start = j + 1;
    }
  }
  addArg(start, to);
  return args;
}

std::optional<Translation> procedureCall(const Tokens &t, const TranslateContext &ctx) {
  int k = nextSig(t, -1);
  if (k < 0) return std::nullopt;
  const bool escape = t[k].isSymbol("{");
  if (!escape && !isWordIn(t[k], {"EXEC", "EXECUTE"})) return std::nullopt;
  Translation r;
  r.isProcedureCall = true;
  int end = int(t.size());
  if (escape) {
    end = prevSig(t, int(t.size()));
    if (!t[end].isSymbol("}")) throw DbError(QStringLiteral("The call escape has no closing brace: %1").arg(around(t, k)));
  }
  k = nextSig(t, k);
  const bool returnTarget = k >= 0 && (t[k].kind == TokenKind::Param || t[k].kind == TokenKind::QuestionMark ||
                                       (t[k].kind == TokenKind::Word && t[k].text.startsWith(u'@')));
  if (returnTarget && nextSig(t, k) >= 0 && t[nextSig(t, k)].isSymbol("=")) {
    r.returnParam = t[k].text;
    k = nextSig(t, nextSig(t, k));
  }
  if (escape) {
    if (k < 0 || !t[k].isWord("CALL")) throw DbError(QStringLiteral("A call escape needs CALL: %1").arg(around(t, k)));
    k = nextSig(t, k);
  }
  if (k < 0 || k >= end || !isNamePart(t[k])) throw DbError(QStringLiteral("The procedure call names no procedure."));
  int last = k;
  const QVector<int> parts = nameParts(t, k, &last);
  r.procedure = bareName(t[parts.last()]);
  addDatabase(r.databases, databaseOf(parts, t), ctx);
  int next = nextSig(t, last);
  if (next >= 0 && next < end && t[next].isSymbol(";") && nextSig(t, next) >= 0 &&
      t[nextSig(t, next)].kind == TokenKind::Number) {  // the procedure's group number, ";1"
    next = nextSig(t, nextSig(t, next));
  }
  if (escape) {
    if (next >= 0 && next < end && t[next].isSymbol("(")) {
      const int close = closingParen(t, next);
      if (close < 0 || close > end) throw DbError(QStringLiteral("Unbalanced parentheses in: %1").arg(around(t, next)));
      r.args = callArguments(t, next + 1, close, false);
      next = nextSig(t, close);
    }
    if (next != end) throw DbError(QStringLiteral("Unexpected text in the call escape: %1").arg(around(t, next)));
  } else {
    int stop = int(t.size());
    for (int j = next < 0 ? stop : next, depth = 0; j < t.size(); ++j) {
      if (t[j].isSymbol("(")) ++depth;
      else if (t[j].isSymbol(")")) --depth;
      else if (depth == 0 && t[j].isSymbol(";")) {
        stop = j;
        break;
      }
    }
    if (stop < t.size() && nextSig(t, stop) >= 0)
      throw DbError(QStringLiteral("A procedure call must be the only statement of its text: %1").arg(around(t, stop)));
    r.args = callArguments(t, next < 0 ? stop : next, stop, true);
  }
  return r;
}

// ---- token rewrites -------------------------------------------------------

// N'x', the "!<" / "!>" operators, operators written with a blank inside
// ("> ="), and the identity and row-count values.
Tokens normalize(const Tokens &in) {
  Tokens out;
  out.reserve(in.size());
  for (int i = 0; i < in.size(); ++i) {
    Token k = in[i];
    if (k.kind == TokenKind::String && (k.text.startsWith(u'N') || k.text.startsWith(u'n'))) {
      k.text.remove(0, 1);
    } else if (k.isSymbol("!<")) {
      k.text = QStringLiteral(">=");
    } else if (k.isSymbol("!>")) {
      k.text = QStringLiteral("<=");
    } else if (k.isSymbol("<") || k.isSymbol(">") || k.isSymbol("!")) {
      int j = i + 1;
      while (j < in.size() && in[j].kind == TokenKind::Whitespace) ++j;
      if (j > i + 1 && j < in.size() && in[j].isSymbol("=")) {
        k.text += u'=';
        i = j;
      }
    } else if (k.isWord("@@IDENTITY") || k.isWord("@@ROWCOUNT")) {
      out << word(k.isWord("@@IDENTITY") ? QStringLiteral("last_insert_rowid") : QStringLiteral("changes"))
          << symbol(QStringLiteral("(")) << symbol(QStringLiteral(")"));
      continue;
    } else if (k.isWord("SCOPE_IDENTITY")) {
      k.text = QStringLiteral("last_insert_rowid");
    }
    out << k;
  }
  return out;
}

// Table hints: "(READUNCOMMITTED)", "WITH (NOLOCK, INDEX(ix))", ...
bool isHintList(const Tokens &t, int open, int close) {
  static const std::initializer_list<const char *> hints = {
      "NOLOCK",     "READUNCOMMITTED", "READCOMMITTED", "READCOMMITTEDLOCK", "REPEATABLEREAD", "SERIALIZABLE",
      "HOLDLOCK",   "UPDLOCK",         "XLOCK",         "ROWLOCK",           "PAGLOCK",        "TABLOCK",
      "TABLOCKX",   "NOWAIT",          "READPAST",      "NOEXPAND",          "FORCESEEK",      "FORCESCAN"};
  bool expectHint = true, any = false;
  for (int k = open + 1; k < close; ++k) {
    if (t[k].isTrivia()) continue;
    if (!expectHint) {
      if (!t[k].isSymbol(",")) return false;
      expectHint = true;
      continue;
    }
    if (t[k].isWord("INDEX")) {
      const int n = nextSig(t, k);
      if (n < 0 || n >= close) return false;
      if (t[n].isSymbol("(")) k = closingParen(t, n);
      else if (t[n].isSymbol("=")) k = nextSig(t, n);
      else return false;
      if (k < 0 || k >= close) return false;
    } else if (!isWordIn(t[k], hints)) {
      return false;
    }
    any = true;
    expectHint = false;
  }
  return any && !expectHint;
}

void removeHints(Tokens &t) {
  for (int i = 0; i < t.size(); ++i) {
    if (!t[i].isSymbol("(")) continue;
    const int close = closingParen(t, i);
    if (close < 0 || !isHintList(t, i, close)) continue;
    int from = i;
    const int p = prevSig(t, i);
    if (p >= 0 && t[p].isWord("WITH")) from = p;
    else if (p < 0 || !(isNamePart(t[p]) || t[p].kind == TokenKind::Macro) || isWordIn(t[p], {"IN", "VALUES", "EXISTS", "AND", "OR", "NOT", "ON", "WHERE", "SELECT"}))
      continue;
    while (from > 0 && t[from - 1].kind == TokenKind::Whitespace) --from;
    t.remove(from, close - from + 1);
    i = from - 1;
  }
}

// T-SQL runs statements one after another without ";"; SQLite needs it.
void separateStatements(Tokens &t) {
  static const std::initializer_list<const char *> starters = {"SELECT", "INSERT", "UPDATE", "DELETE",
                                                               "CREATE", "DROP",   "EXEC",   "EXECUTE"};
  QString kind;  // first word of the current statement
  bool insertBody = false;
  int depth = 0, last = -1;
  for (int i = 0; i < t.size(); ++i) {
    const Token &k = t[i];
    if (k.isTrivia()) continue;
    if (k.isSymbol("(")) {
      ++depth;
    } else if (k.isSymbol(")")) {
      --depth;
    } else if (depth == 0 && k.isSymbol(";")) {
      kind.clear();
    } else if (depth == 0 && k.kind == TokenKind::Word) {
      const bool starter = isWordIn(k, starters);
      if (starter && !kind.isEmpty()) {
        const Token *prev = last >= 0 ? &t[last] : nullptr;
        bool continues = prev && prev->isWord("ON");  // ON DELETE / ON UPDATE of a key
        if (k.isWord("SELECT"))
          continues = continues || kind == QLatin1String("CREATE") || (kind == QLatin1String("INSERT") && !insertBody) ||
                      (prev && isWordIn(*prev, {"UNION", "ALL", "EXCEPT", "INTERSECT", "AS"}));
        if (kind == QLatin1String("CREATE") && !(prev && prev->isSymbol(")"))) continues = true;
        if (!continues) {
          t.insert(last + 1, symbol(QStringLiteral(";")));
          ++i;
          kind.clear();
        }
      }
      if (kind.isEmpty() && starter) {
        kind = k.text.toUpper();
        insertBody = false;
      } else if (kind == QLatin1String("INSERT") && isWordIn(k, {"VALUES", "SELECT"})) {
        insertBody = true;
      }
    }
    last = i;
  }
}

// INFORMATION_SCHEMA.COLUMNS (of the connection's database, or DB.INFORMATION_SCHEMA.COLUMNS
// of another) as a derived table over SQLite's own catalogue, with the
// columns SQL Server's view has that a caller reads. One token, so that no
// later rewrite looks into it.
Token informationSchemaColumns(const QString &schema, const QString &catalog, bool aliased) {
  const QString s = quotedName(schema);
  QString sql = QStringLiteral(
                    "(SELECT %1 AS TABLE_CATALOG, 'dbo' AS TABLE_SCHEMA, m.name AS TABLE_NAME, p.name AS COLUMN_NAME, "
                    "p.cid + 1 AS ORDINAL_POSITION, p.dflt_value AS COLUMN_DEFAULT, "
                    "CASE WHEN p.\"notnull\" = 1 THEN 'NO' ELSE 'YES' END AS IS_NULLABLE, "
                    "lower(trim(CASE WHEN instr(p.type, '(') > 0 THEN substr(p.type, 1, instr(p.type, '(') - 1) ELSE p.type END)) "
                    "AS DATA_TYPE, "
                    "CASE WHEN instr(p.type, '(') > 0 AND (p.type LIKE '%char%' OR p.type LIKE '%binary%') "
                    "THEN CAST(substr(p.type, instr(p.type, '(') + 1) AS INTEGER) END AS CHARACTER_MAXIMUM_LENGTH "
                    "FROM %2.sqlite_master m JOIN pragma_table_info(m.name, %3) p "
                    "WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite%')")
                    .arg(quotedSqlString(catalog), s, quotedSqlString(schema));
  if (!aliased) sql += QStringLiteral(" AS COLUMNS");
  return word(sql);
}

bool isInformationSchemaColumns(const Tokens &t, const QVector<int> &parts, int from) {
  if (parts.size() != from + 2 || parts[from] < 0 || parts[from + 1] < 0) return false;
  return bareName(t[parts[from]]).compare(QLatin1String("INFORMATION_SCHEMA"), Qt::CaseInsensitive) == 0 &&
         bareName(t[parts[from + 1]]).compare(QLatin1String("COLUMNS"), Qt::CaseInsensitive) == 0;
}

// A call of one of the suite's own functions that names it in a database
// that does not own it (dbo.JustTheDate on ARREST): SQL Server's error 4121.
void refuseFunctionOfAnotherDatabase(const Tokens &t, const QVector<int> &parts, const QString &db,
                                     const TranslateContext &ctx) {
  const QString name = bareName(t[parts.last()]);
  const QStringList owners = functionDatabases(name);
  const QString in = db.isEmpty() ? ctx.mainDatabase : db;
  if (owners.isEmpty() || in.isEmpty() || owners.contains(in.toUpper())) return;
  QStringList written;
  for (int p : parts) written << (p < 0 ? QString() : bareName(t[p]));
  throw DbError(QStringLiteral("Cannot find either column \"%1\" or the user-defined function or aggregate \"%2\", or "
                               "the name is ambiguous.")
                    .arg(written.first(), written.join(u'.')));
}

// Multi-part names: "dbo." dropped, other databases as schemas, brackets as
// double quotes; a function's database and schema dropped.
Tokens rewriteNames(const Tokens &in, const TranslateContext &ctx, QStringList &databases) {
  Tokens out;
  out.reserve(in.size());
  for (int i = 0; i < in.size();) {
    if (!isNamePart(in[i])) {
      out << in[i++];
      continue;
    }
    int last = i;
    const QVector<int> parts = nameParts(in, i, &last);
    auto asWritten = [&](int p) {
      if (p < 0) return Token{TokenKind::Word, QString(), -1};
      const Token &k = in[p];
      return k.kind == TokenKind::QuotedName && k.text.startsWith(u'[') ? make(TokenKind::QuotedName, quotedName(bareName(k)))
                                                                      : k;
    };
    // The catalogue view of columns, of this database or a named one.
    const int catalogFrom = parts.size() == 3 ? 1 : 0;
    if (isInformationSchemaColumns(in, parts, catalogFrom) && (catalogFrom == 0 || parts[0] >= 0)) {
      const QString named = catalogFrom ? bareName(in[parts[0]]) : QString();
      const bool other = !named.isEmpty() && named.compare(ctx.mainDatabase, Qt::CaseInsensitive) != 0;
      const int next = nextSig(in, last);
      const bool aliased =
          next >= 0 && (in[next].kind == TokenKind::QuotedName ||
                        (in[next].kind == TokenKind::Word &&
                         !isWordIn(in[next], {"WHERE", "ORDER", "GROUP", "HAVING", "JOIN", "INNER", "LEFT", "RIGHT", "FULL",
                                              "CROSS", "OUTER", "ON", "UNION", "EXCEPT", "INTERSECT", "LIMIT", "OPTION"})));
      if (other) addDatabase(databases, named, ctx);
      out << informationSchemaColumns(other ? named : QStringLiteral("main"), other ? named : ctx.mainDatabase, aliased);
      i = last + 1;
      continue;
    }
    const QString db = databaseOf(parts, in);
    const bool dboFirst = parts.size() >= 2 && bareName(in[parts[0]]).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
    const int first = !db.isEmpty() ? 2 : dboFirst ? 1 : 0;
    if (first == 0) {
      for (int n = 0; n < parts.size(); ++n) {
        if (n > 0) out << symbol(QStringLiteral("."));
        out << asWritten(parts[n]);
      }
    } else {
      const int next = nextSig(in, last), prev = prevSig(in, i);
      const bool call = next >= 0 && in[next].isSymbol("(") &&
                        !(prev >= 0 && isWordIn(in[prev], {"INTO", "TABLE", "UPDATE", "FROM", "JOIN", "EXEC", "EXECUTE"}));
      if (call) {
        refuseFunctionOfAnotherDatabase(in, parts, db, ctx);
        out << word(bareName(in[parts.last()]));
      } else {
        QStringList names;
        if (!db.isEmpty() && db.compare(ctx.mainDatabase, Qt::CaseInsensitive) != 0) names << quotedName(db);
        for (int n = first; n < parts.size(); ++n)
          names << (db.isEmpty() ? asWritten(parts[n]).text : quotedName(bareName(in[parts[n]])));
        addDatabase(databases, db, ctx);
        out << make(TokenKind::QuotedName, names.join(u'.'));
      }
    }
    i = last + 1;
  }
  return out;
}

// The type of CONVERT and CAST, and the datepart of DATEADD, DATEDIFF,
// DATEPART and DATENAME,
// become text arguments; ISNULL becomes IFNULL; "= ANY (" becomes "IN (";
// "DELETE t" gets its FROM.
void rewriteFunctions(Tokens &t) {
  for (int i = 0; i < t.size(); ++i) {
    if (t[i].isSymbol("=")) {
      const int any = nextSig(t, i);
      if (any >= 0 && isWordIn(t[any], {"ANY", "SOME"}) && nextSig(t, any) >= 0 && t[nextSig(t, any)].isSymbol("(")) {
        t[i] = word(QStringLiteral("IN"));
        t.remove(i + 1, any - i);
      }
      continue;
    }
    if (t[i].isWord("DELETE")) {
      const int n = nextSig(t, i), p = prevSig(t, i);
      if (n >= 0 && isNamePart(t[n]) && !t[n].isWord("FROM") && !t[n].isWord("ON") && !(p >= 0 && t[p].isWord("ON")))
        insertTokens(t, n, {word(QStringLiteral("FROM")), blank()});
      continue;
    }
    if (t[i].kind != TokenKind::Word) continue;
    const int open = nextSig(t, i);
    if (open < 0 || !t[open].isSymbol("(")) continue;
    const int prev = prevSig(t, i);
    if (prev >= 0 && t[prev].isSymbol(".")) continue;
    if (t[i].isWord("ISNULL")) {
      t[i].text = QStringLiteral("IFNULL");
    } else if (t[i].isWord("DATALENGTH")) {
      // The length of a stored binary value of a column is read without
      // reading the value (a large attachment stays on disk).
      const int close = closingParen(t, open);
      if (close < 0) continue;
      bool column = close > open + 1;
      for (int j = open + 1; j < close && column; ++j)
        column = t[j].isTrivia() || t[j].isSymbol(".") || t[j].kind == TokenKind::Word ||
                 t[j].kind == TokenKind::QuotedName;
      if (!column) continue;
      const Tokens arg = t.mid(open, close - open + 1);
      Tokens repl{symbol(QStringLiteral("(")), word(QStringLiteral("CASE")), blank(), word(QStringLiteral("typeof"))};
      repl += arg;
      repl += Tokens{blank(), word(QStringLiteral("WHEN")), blank(), make(TokenKind::String, QStringLiteral("'blob'")), blank(),
                     word(QStringLiteral("THEN")), blank(), word(QStringLiteral("length"))};
      repl += arg;
      repl += Tokens{blank(), word(QStringLiteral("ELSE")), blank(), word(QStringLiteral("HV_DATALENGTH"))};
      repl += arg;
      repl += Tokens{blank(), word(QStringLiteral("END")), symbol(QStringLiteral(")"))};
      t.remove(i, close - i + 1);
      insertTokens(t, i, repl);
      i += int(repl.size()) - 1;
    } else if (isWordIn(t[i], {"DATEADD", "DATEDIFF", "DATEPART", "DATENAME"})) {
      const int part = nextSig(t, open);
      if (part >= 0 && t[part].kind == TokenKind::Word && nextSig(t, part) >= 0 && t[nextSig(t, part)].isSymbol(","))
        t[part] = make(TokenKind::String, quotedSqlString(t[part].text));
    } else if (t[i].isWord("CONVERT")) {
      const int close = closingParen(t, open);
      int comma = -1;
      for (int j = open + 1, depth = 0; j < close && comma < 0; ++j) {
        if (t[j].isSymbol("(")) ++depth;
        else if (t[j].isSymbol(")")) --depth;
        else if (depth == 0 && t[j].isSymbol(",")) comma = j;
      }
      const int type = nextSig(t, open);
      if (comma < 0 || t[type].kind == TokenKind::String) continue;
      QString typeText;
      for (int j = type; j < comma; ++j)
        if (!t[j].isTrivia()) typeText += t[j].text;
      t.remove(type, comma - type);
      t.insert(type, make(TokenKind::String, quotedSqlString(typeText)));
    } else if (t[i].isWord("CAST")) {
      const int close = closingParen(t, open);
      int as = -1;
      for (int j = open + 1, depth = 0; j < close; ++j) {
        if (t[j].isSymbol("(")) ++depth;
        else if (t[j].isSymbol(")")) --depth;
        else if (depth == 0 && t[j].isWord("AS")) as = j;
      }
      if (close < 0 || as < 0) throw DbError(QStringLiteral("CAST without AS: %1").arg(around(t, i)));
      QString typeText;
      for (int j = as + 1; j < close; ++j)
        if (!t[j].isTrivia()) typeText += t[j].text;
      const int exprFirst = nextSig(t, open), exprLast = prevSig(t, as);
      Tokens args{make(TokenKind::String, quotedSqlString(typeText)), symbol(QStringLiteral(",")), blank()};
      args += t.mid(exprFirst, exprLast - exprFirst + 1);
      t[i].text = QStringLiteral("CONVERT");
      t.remove(open + 1, close - open - 1);
      insertTokens(t, open + 1, args);
    }
  }
}

// SELECT TOP n ... -> SELECT ... LIMIT n, at the end of that same SELECT.
void rewriteTop(Tokens &t) {
  for (int i = 0; i < t.size(); ++i) {
    if (!t[i].isWord("SELECT")) continue;
    int top = nextSig(t, i);
    if (top >= 0 && isWordIn(t[top], {"DISTINCT", "ALL"})) top = nextSig(t, top);
    if (top < 0 || !t[top].isWord("TOP")) continue;
    const int n = nextSig(t, top);
    if (n < 0) continue;
    QString limit;
    int topEnd = n;
    if (t[n].kind == TokenKind::Number || t[n].kind == TokenKind::Param || t[n].kind == TokenKind::QuestionMark) {
      limit = t[n].text;
    } else if (t[n].isSymbol("(")) {
      topEnd = closingParen(t, n);
      if (topEnd < 0) continue;
      limit = textOf(t, n + 1, topEnd).trimmed();
    } else {
      continue;
    }
    const int after = nextSig(t, topEnd);
    if (after >= 0 && isWordIn(t[after], {"PERCENT", "WITH"}))
      throw DbError(QStringLiteral("TOP ... PERCENT and TOP ... WITH TIES cannot run on the embedded suite: %1").arg(around(t, top)));

    // Where this SELECT ends: its closing parenthesis, ";", or the next
    // member of a UNION.
    int end = int(t.size());
    bool memberBefore = false, memberAfter = false;
    for (int k = i + 1, depth = 0; k < t.size(); ++k) {
      if (t[k].isSymbol("(")) ++depth;
      else if (t[k].isSymbol(")") && depth-- == 0) end = k;
      else if (depth == 0 && t[k].isSymbol(";")) end = k;
      else if (depth == 0 && isWordIn(t[k], {"UNION", "EXCEPT", "INTERSECT"})) end = k, memberAfter = true;
      if (end == k) break;
    }
    const int before = prevSig(t, i);
    memberBefore = before >= 0 && isWordIn(t[before], {"UNION", "ALL", "EXCEPT", "INTERSECT"});
    const bool wrap = memberBefore || memberAfter;  // SQLite takes LIMIT only after the last member
    if (memberBefore && !memberAfter) {  // the last member's ORDER BY orders the whole UNION
      for (int k = i + 1, depth = 0; k < end; ++k) {
        if (t[k].isSymbol("(")) ++depth;
        else if (t[k].isSymbol(")")) --depth;
        else if (depth == 0 && t[k].isWord("ORDER") && nextSig(t, k) >= 0 && t[nextSig(t, k)].isWord("BY")) {
          end = k;
          break;
        }
      }
    }
    Tokens tail{blank(), word(QStringLiteral("LIMIT")), blank(), word(limit)};
    if (wrap) tail << symbol(QStringLiteral(")"));
    const int at = prevSig(t, end) + 1;
    insertTokens(t, at, tail);
    int removeEnd = topEnd + 1;
    while (removeEnd < t.size() && t[removeEnd].kind == TokenKind::Whitespace) ++removeEnd;
    t.remove(top, removeEnd - top);
    if (wrap) {
      const Tokens head{word(QStringLiteral("SELECT")), blank(), symbol(QStringLiteral("*")), blank(),
                        word(QStringLiteral("FROM")),   blank(), symbol(QStringLiteral("("))};
      insertTokens(t, i, head);
      i += int(head.size());
    }
  }
}

// "A.COL [NOT] LIKE 'text'" -> "(A.COL [NOT] LIKE 'text' AND A.COL = A.COL)".
// Both are false for a missing row and the same for any other, but SQLite
// reads only the comparison as excluding the rows that an outer join adds:
// with it, a LEFT JOIN filtered by a column of its right table becomes an
// inner join, and the planner may start from that table's index (a search
// by last name starts from the name index, not from every movement of the
// facility). Only plain conditions are rewritten: a qualified column, a
// text pattern or a named parameter (a search's bound text), nothing but AND, OR, NOT, a parenthesis or a clause keyword
// around them.
void rewriteLikeConditions(Tokens &t) {
  for (int i = 0; i < t.size(); ++i) {
    if (!t[i].isWord("LIKE")) continue;
    int colEnd = prevSig(t, i);
    if (colEnd >= 0 && t[colEnd].isWord("NOT")) colEnd = prevSig(t, colEnd);
    if (colEnd < 0 || !isNamePart(t[colEnd])) continue;
    int colStart = colEnd;
    while (true) {
      const int dot = prevSig(t, colStart);
      if (dot < 0 || !t[dot].isSymbol(".")) break;
      const int part = prevSig(t, dot);
      if (part < 0 || !isNamePart(t[part])) break;
      colStart = part;
    }
    if (colStart == colEnd) continue;  // not qualified
    const int before = prevSig(t, colStart);
    if (before >= 0 && !t[before].isSymbol("(") && !isWordIn(t[before], {"AND", "OR", "NOT", "WHERE", "ON", "HAVING", "WHEN"}))
      continue;
    const int pattern = nextSig(t, i);
    if (pattern < 0 || (t[pattern].kind != TokenKind::String && t[pattern].kind != TokenKind::Param)) continue;
    const int after = nextSig(t, pattern);
    if (after >= 0 && !t[after].isSymbol(")") && !t[after].isSymbol(";") &&
        !isWordIn(t[after], {"AND", "OR", "ORDER", "GROUP", "HAVING", "UNION", "EXCEPT", "INTERSECT", "THEN", "LIMIT"}))
      continue;
    Tokens column;
    for (int k = colStart; k <= colEnd; ++k)
      if (!t[k].isTrivia()) column << t[k];
    Tokens tail{blank(), word(QStringLiteral("AND")), blank()};
    tail += column;
    tail << blank() << symbol(QStringLiteral("=")) << blank();
    tail += column;
    tail << symbol(QStringLiteral(")"));
    insertTokens(t, pattern + 1, tail);
    t.insert(colStart, symbol(QStringLiteral("(")));
    i = pattern + 1 + int(tail.size());
  }
}

// A select-list item "Alias = expr" or "'Alias' = expr" -> expr AS "Alias".
void rewriteAliasItem(Tokens &t, int a, int b) {
  int f = a;
  while (f < b && t[f].isTrivia()) ++f;
  int eq = f + 1;
  while (eq < b && t[eq].isTrivia()) ++eq;
  if (f >= b || eq >= b || !t[eq].isSymbol("=")) return;
  QString alias;
  const Token &name = t[f];
  if (name.kind == TokenKind::String) alias = name.text.mid(1, name.text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
  else if (name.kind == TokenKind::QuotedName) alias = bareName(name);
  else if (name.kind == TokenKind::Word && !name.text.startsWith(u'@')) alias = name.text;
  else return;
  int e = eq + 1;
  while (e < b && t[e].isTrivia()) ++e;
  int last = b - 1;
  while (last > e && t[last].isTrivia()) --last;
  if (e >= b) return;
  Tokens expr = t.mid(e, last - e + 1);
  expr << blank() << word(QStringLiteral("AS")) << blank() << make(TokenKind::QuotedName, quotedName(alias));
  t.remove(f, last - f + 1);
  insertTokens(t, f, expr);
}

void rewriteAliases(Tokens &t) {
  for (int i = 0; i < t.size(); ++i) {
    if (!t[i].isWord("SELECT")) continue;
    int start = i + 1;
    const int first = nextSig(t, i);
    if (first >= 0 && isWordIn(t[first], {"DISTINCT", "ALL"})) start = first + 1;
    QVector<QPair<int, int>> items;
    int k = start, itemStart = start;
    for (int depth = 0; k < t.size(); ++k) {
      const Token &x = t[k];
      if (x.isSymbol("(")) {
        ++depth;
      } else if (x.isSymbol(")")) {
        if (depth-- == 0) break;
      } else if (depth == 0) {
        if (x.isSymbol(",")) {
          items << qMakePair(itemStart, k);
          itemStart = k + 1;
        } else if (x.isSymbol(";") ||
                   isWordIn(x, {"FROM", "INTO", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "EXCEPT", "INTERSECT", "LIMIT"})) {
          break;
        }
      }
    }
    items << qMakePair(itemStart, k);
    for (int n = int(items.size()) - 1; n >= 0; --n) rewriteAliasItem(t, items[n].first, items[n].second);
  }
}

// The argument of the call whose "(" is at `open` is a column (name, or
// alias "." name).
bool isColumnArgument(const Tokens &t, int open, int close) {
  QVector<int> parts;
  for (int j = nextSig(t, open); j >= 0 && j < close; j = nextSig(t, j)) parts << j;
  return (parts.size() == 1 && isNamePart(t[parts[0]])) ||
         (parts.size() == 3 && isNamePart(t[parts[0]]) && t[parts[1]].isSymbol(".") && isNamePart(t[parts[2]]));
}

// Where the ORDER BY clause that begins at `order` ends (exclusive): a
// closing parenthesis of an enclosing expression, ";", or the next clause.
int orderByEnd(const Tokens &t, int order) {
  int depth = 0;
  for (int j = order; j < t.size(); ++j) {
    if (t[j].isSymbol("(")) {
      ++depth;
    } else if (t[j].isSymbol(")")) {
      if (depth-- == 0) return j;
    } else if (depth == 0 && (t[j].isSymbol(";") || isWordIn(t[j], {"LIMIT", "OFFSET", "UNION", "EXCEPT", "INTERSECT", "FOR"}))) {
      return j;
    }
  }
  return int(t.size());
}

// dbo.JustTheDate of a stored column is written with SQLite's own date
// function, which gives the same value for the stored form; in an ORDER BY,
// dbo.JustTheTime of a column sorts as SQLite's time of day (the same order
// whatever day the stored time lies on). An index on those expressions then
// serves the movement list's window and order, and tools without the
// suite's functions (the sqlite3 shell) can still write the table and check
// the file.
void rewriteDayAndTimeOfColumns(Tokens &t) {
  QVector<QPair<int, int>> orderBys;
  for (int i = 0; i < t.size(); ++i) {
    if (t[i].isWord("ORDER") && nextSig(t, i) >= 0 && t[nextSig(t, i)].isWord("BY")) orderBys << qMakePair(i, orderByEnd(t, nextSig(t, i) + 1));
  }
  auto inOrderBy = [&orderBys](int i) {
    for (const auto &r : orderBys)
      if (i > r.first && i < r.second) return true;
    return false;
  };
  // From the end, so that the ranges above stay valid while tokens are added.
  for (int i = int(t.size()) - 1; i >= 0; --i) {
    const bool date = t[i].isWord("JustTheDate");
    if (!date && !t[i].isWord("JustTheTime")) continue;
    const int open = nextSig(t, i);
    if (open < 0 || !t[open].isSymbol("(")) continue;
    const int prev = prevSig(t, i);
    if (prev >= 0 && t[prev].isSymbol(".")) continue;
    const int close = closingParen(t, open);
    if (close < 0 || !isColumnArgument(t, open, close)) continue;
    if (date) {
      t[i].text = QStringLiteral("datetime");
      insertTokens(t, close, {symbol(QStringLiteral(",")), blank(), make(TokenKind::String, QStringLiteral("'start of day'"))});
    } else if (inOrderBy(i)) {
      t[i].text = QStringLiteral("time");
    }
  }
}

// Calls whose value is a date-time: + and - next to them are date
// arithmetic.
bool isDateCall(const Tokens &t, int name) {
  if (name < 0 || t[name].kind != TokenKind::Word) return false;
  const int open = nextSig(t, name);
  if (open < 0 || !t[open].isSymbol("(")) return false;
  if (isWordIn(t[name], {"GETDATE", "JustTheDate", "JustTheTime", "DATEADD", "datetime", "time"})) return true;
  if (!t[name].isWord("CONVERT")) return false;
  const int type = nextSig(t, open);
  return type >= 0 && t[type].kind == TokenKind::String &&
         (t[type].text.startsWith(QLatin1String("'date"), Qt::CaseInsensitive) ||
          t[type].text.startsWith(QLatin1String("'smalldatetime"), Qt::CaseInsensitive));
}

void refuseUntranslatableArithmetic(const Tokens &t) {
  for (int i = 0; i < t.size(); ++i) {
    const bool plus = t[i].isSymbol("+");
    if (!plus && !t[i].isSymbol("-")) continue;
    const int p = prevSig(t, i), n = nextSig(t, i);
    if (plus && ((p >= 0 && t[p].kind == TokenKind::String) || (n >= 0 && t[n].kind == TokenKind::String)))
      throw DbError(QStringLiteral("Text joined with \"+\" cannot run on the embedded suite; write CONCAT(...): %1").arg(around(t, i)));
    const bool dateBefore = p >= 0 && t[p].isSymbol(")") && isDateCall(t, prevSig(t, openingParen(t, p)));
    if (dateBefore || isDateCall(t, n))
      throw DbError(
          QStringLiteral("Date arithmetic with \"+\" or \"-\" cannot run on the embedded suite; write DATEADD(...): %1")
              .arg(around(t, i)));
  }
}

Translation translate(const QString &tsql, const TranslateContext &ctx) {
  Tokens t = normalize(tokenize(tsql));
  if (auto call = procedureCall(t, ctx)) return *call;
  Translation r;
  removeHints(t);
  separateStatements(t);
  t = rewriteNames(t, ctx, r.databases);
  rewriteFunctions(t);
  rewriteDayAndTimeOfColumns(t);
  rewriteTop(t);
  rewriteAliases(t);
  rewriteLikeConditions(t);
  refuseUntranslatableArithmetic(t);
  r.sql = joinTokens(t);
  return r;
}

}  // namespace

Translation translateTSql(const QString &tsql, const TranslateContext &ctx) {
  captureTSql(tsql, Dialect::Sqlite);
  // Datasets translate their text at every open; most texts repeat.
  thread_local QHash<QString, Translation> cache;
  const QString key = ctx.mainDatabase.toUpper() + QChar(0x1F) + tsql;
  const auto hit = cache.constFind(key);
  if (hit != cache.constEnd()) return *hit;
  Translation r = translate(tsql, ctx);
  if (cache.size() >= 512) cache.clear();
  cache.insert(key, r);
  return r;
}

}  // namespace hv::db
