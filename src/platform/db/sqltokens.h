#pragma once
// Lexical view of a T-SQL text: the pieces the data platform needs to find
// keywords, names, parameters and macros without touching string literals
// or comments.
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv::db {

enum class TokenKind {
  Whitespace,   // blanks, tabs, line breaks
  Comment,      // -- to end of line, or /* ... */
  Word,         // identifier or keyword: letters, digits, _, @, #, $
  QuotedName,   // [name] or "name"
  String,       // 'text' or N'text' (quotes inside doubled)
  Number,       // 12, 1.5, 0x1F
  Param,        // :name   (text holds the whole token, name() the name)
  Macro,        // &name
  QuestionMark,  // ? (a positional parameter)
  Symbol        // any other character or operator (<=, <>, !=, >=, ||)
};

struct Token {
  TokenKind kind;
  QString text;
  int pos = 0;  // offset in the source text

  bool isWord(const char *w) const {
    return kind == TokenKind::Word && text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }
  bool isSymbol(const char *s) const { return kind == TokenKind::Symbol && text == QLatin1String(s); }
  bool isTrivia() const { return kind == TokenKind::Whitespace || kind == TokenKind::Comment; }
  // The name of a Param/Macro token, or the unquoted name of a Word/QuotedName.
  QString name() const;
};

QVector<Token> tokenize(const QString &sql);
QString joinTokens(const QVector<Token> &tokens);

// Quotes a text as a T-SQL string literal, quotes inside doubled.
QString quotedSqlString(const QString &s);

// Clause positions of the outermost SELECT statement (parenthesis depth 0),
// as token indexes; -1 when the clause is absent.
struct SelectClauses {
  int select = -1, from = -1, where = -1, groupBy = -1, having = -1, orderBy = -1, union_ = -1;
};
SelectClauses findClauses(const QVector<Token> &tokens);

// The ORDER BY clause of the outermost statement (without the keywords).
QString orderByClause(const QString &sql);
// Replaces (or adds, or with an empty text removes) that clause.
QString replaceOrderBy(const QString &sql, const QString &orderBy);
// Adds a condition to the WHERE clause of the outermost statement:
// "WHERE (old) AND (cond)", or a new WHERE before GROUP BY / ORDER BY.
QString addWhereCondition(const QString &sql, const QString &condition);

// Parameter names (":name") in order of appearance; duplicates kept once.
QStringList parameterNames(const QString &sql);

}  // namespace hv::db
