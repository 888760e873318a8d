#include "platform/db/sqltokens.h"

namespace hv::db {

namespace {
bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }
}  // namespace

QString Token::name() const {
  switch (kind) {
    case TokenKind::Param:
    case TokenKind::Macro: return text.mid(1);
    case TokenKind::QuotedName: return text.mid(1, text.size() - 2).replace(QStringLiteral("]]"), QStringLiteral("]"));
    default: return text;
  }
}

QVector<Token> tokenize(const QString &s) {
  QVector<Token> out;
  const int n = s.size();
  int i = 0;
  auto push = [&](TokenKind k, int start, int end) { out.push_back(Token{k, s.mid(start, end - start), start}); };
  while (i < n) {
    const QChar c = s[i];
    const int start = i;
    if (c.isSpace()) {
      while (i < n && s[i].isSpace()) ++i;
      push(TokenKind::Whitespace, start, i);
    } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
      while (i < n && s[i] != u'\n') ++i;
      push(TokenKind::Comment, start, i);
    } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
      i += 2;
      while (i < n && !(s[i] == u'*' && i + 1 < n && s[i + 1] == u'/')) ++i;
      i = qMin(n, i + 2);
      push(TokenKind::Comment, start, i);
    } else if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'')) {
      i += (c == u'\'') ? 1 : 2;
      while (i < n) {
        if (s[i] == u'\'') {
          if (i + 1 < n && s[i + 1] == u'\'') { i += 2; continue; }
          ++i;
          break;
        }
        ++i;
      }
      push(TokenKind::String, start, i);
    } else if (c == u'[') {
      ++i;
      while (i < n) {
        if (s[i] == u']') {
          if (i + 1 < n && s[i + 1] == u']') { i += 2; continue; }
          ++i;
          break;
        }
        ++i;
      }
      push(TokenKind::QuotedName, start, i);
    } else if (c == u'"') {
      ++i;
      while (i < n && s[i] != u'"') ++i;
      i = qMin(n, i + 1);
      push(TokenKind::QuotedName, start, i);
    } else if (c == u':' && i + 1 < n && isWordStart(s[i + 1]) && s[i + 1] != u'@') {
      ++i;
      while (i < n && isWordChar(s[i])) ++i;
      push(TokenKind::Param, start, i);
    } else if (c == u'&' && i + 1 < n && isWordStart(s[i + 1])) {
      ++i;
      while (i < n && isWordChar(s[i])) ++i;
      push(TokenKind::Macro, start, i);
    } else if (c == u'?') {
      ++i;
      push(TokenKind::QuestionMark, start, i);
    } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
      if (c == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        i += 2;
        while (i < n && isWordChar(s[i])) ++i;
      } else {
        while (i < n && (s[i].isDigit() || s[i] == u'.')) ++i;
        if (i < n && (s[i] == u'e' || s[i] == u'E') && i + 1 < n &&
            (s[i + 1].isDigit() || ((s[i + 1] == u'+' || s[i + 1] == u'-') && i + 2 < n && s[i + 2].isDigit()))) {
          i += 2;
          while (i < n && s[i].isDigit()) ++i;
        }
      }
      push(TokenKind::Number, start, i);
    } else if (isWordStart(c)) {
      while (i < n && isWordChar(s[i])) ++i;
      push(TokenKind::Word, start, i);
    } else {
      static const char *two[] = {"<=", ">=", "<>", "!=", "!<", "!>", "||", "::"};
      ++i;
      if (i < n) {
        const QString pair = s.mid(start, 2);
        for (const char *t : two)
          if (pair == QLatin1String(t)) { ++i; break; }
      }
      push(TokenKind::Symbol, start, i);
    }
  }
  return out;
}

QString joinTokens(const QVector<Token> &tokens) {
  QString r;
  for (const Token &t : tokens) r += t.text;
  return r;
}

QString quotedSqlString(const QString &s) {
  QString r = s;
  r.replace(u'\'', QStringLiteral("''"));
  return u'\'' + r + u'\'';
}

namespace {
// Index of the next non-trivia token after i, or -1.
int nextSignificant(const QVector<Token> &t, int i) {
  for (int j = i + 1; j < t.size(); ++j)
    if (!t[j].isTrivia()) return j;
  return -1;
}
}  // namespace

SelectClauses findClauses(const QVector<Token> &t) {
  SelectClauses c;
  int depth = 0;
  for (int i = 0; i < t.size(); ++i) {
    const Token &k = t[i];
    if (k.isSymbol("(")) { ++depth; continue; }
    if (k.isSymbol(")")) { --depth; continue; }
    if (depth != 0 || k.kind != TokenKind::Word) continue;
    if (k.isWord("SELECT") && c.select < 0) c.select = i;
    else if (k.isWord("FROM") && c.from < 0 && c.select >= 0) c.from = i;
    else if (k.isWord("WHERE") && c.where < 0) c.where = i;
    else if (k.isWord("GROUP")) { int j = nextSignificant(t, i); if (j > 0 && t[j].isWord("BY") && c.groupBy < 0) c.groupBy = i; }
    else if (k.isWord("HAVING") && c.having < 0) c.having = i;
    else if (k.isWord("ORDER")) { int j = nextSignificant(t, i); if (j > 0 && t[j].isWord("BY")) c.orderBy = i; }
    else if (k.isWord("UNION") && c.union_ < 0) c.union_ = i;
  }
  // An ORDER BY inside a UNION applies to the whole statement: keep it.
  return c;
}

QString orderByClause(const QString &sql) {
  const auto t = tokenize(sql);
  const auto c = findClauses(t);
  if (c.orderBy < 0) return {};
  int by = nextSignificant(t, c.orderBy);
  QVector<Token> rest(t.begin() + by + 1, t.end());
  return joinTokens(rest).trimmed();
}

QString replaceOrderBy(const QString &sql, const QString &orderBy) {
  const auto t = tokenize(sql);
  const auto c = findClauses(t);
  QString head = c.orderBy < 0 ? sql : joinTokens(QVector<Token>(t.begin(), t.begin() + c.orderBy));
  if (orderBy.trimmed().isEmpty()) return c.orderBy < 0 ? sql : head.trimmed();
  if (c.orderBy < 0) {
    head = sql;
    while (!head.isEmpty() && head.back().isSpace()) head.chop(1);
    return head + QStringLiteral("\nORDER BY ") + orderBy.trimmed();
  }
  return head + QStringLiteral("ORDER BY ") + orderBy.trimmed();
}

QString addWhereCondition(const QString &sql, const QString &condition) {
  const auto t = tokenize(sql);
  const auto c = findClauses(t);
  int end = t.size();
  for (int idx : {c.groupBy, c.having, c.orderBy, c.union_})
    if (idx >= 0 && idx < end && (c.where < 0 || idx > c.where)) end = idx;
  auto slice = [&](int a, int b) { return joinTokens(QVector<Token>(t.begin() + a, t.begin() + b)); };
  if (c.where >= 0) {
    const QString old = slice(c.where + 1, end).trimmed();
    return slice(0, c.where) + QStringLiteral("WHERE (") + old + QStringLiteral(") AND (") + condition +
           QStringLiteral(")\n") + slice(end, t.size());
  }
  QString head = slice(0, end);
  while (!head.isEmpty() && head.back().isSpace()) head.chop(1);
  return head + QStringLiteral("\nWHERE ") + condition + u'\n' + slice(end, t.size());
}

QStringList parameterNames(const QString &sql) {
  QStringList names;
  for (const Token &t : tokenize(sql)) {
    if (t.kind != TokenKind::Param) continue;
    bool seen = false;
    for (const QString &n : names)
      if (n.compare(t.name(), Qt::CaseInsensitive) == 0) seen = true;
    if (!seen) names << t.name();
  }
  return names;
}

}  // namespace hv::db
