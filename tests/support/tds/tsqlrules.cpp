/*
 * Stands in for SQL Server's judgement over T-SQL that the embedded SQLite suite would otherwise
 * accept, or compute differently. TSqlRules::check tokenizes the text into an Analysis: blocks for
 * the statement and each SELECT, their clauses and tables, and the column references resolved
 * through the types_ callback. It then runs its rules in a fixed order and returns the first
 * RuleError found; some rules send probe queries through probe_ to look at stored rows.
 * TSqlRules::asServerComputes rewrites the text instead, so that date literals, times of day,
 * string comparisons, integer AVG and ISNULL replacements come out as the server gives them. Each
 * rewrite that needs token offsets builds a fresh Analysis of the text it changes.
 */
#include "tds/tsqlrules.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QMap>
#include <QSet>
#include <QVector>

#include "platform/db/dberror.h"
#include "platform/db/sqltokens.h"
#include "platform/db/tsqlvalues.h"

#include <tuple>

namespace hv::test::tds {

namespace {

using hv::db::Token;
using hv::db::TokenKind;

// A token that is not blank, with its parenthesis depth ("(" and its ")"
// at the depth outside them).
struct Tok {
  // Token kind from hv::db::tokenize; the Analysis constructor drops trivia, so blanks and
  // comments never become a Tok.
  TokenKind kind;
  QString text;
  // Character offset of the token in the SQL text; Analysis::text and the rewriters slice and
  // insert at these offsets, so they hold only for the text the Analysis was built from.
  int pos;
  // Count of unclosed "(" before the token: in "f(a)", f, "(" and ")" have depth 0 and a has depth
  // 1.
  int depth;
  // A case-insensitive keyword test that matches Word tokens only, never quoted names or strings.
  bool is(const char *w) const { return kind == TokenKind::Word && text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
  bool sym(const char *s) const { return kind == TokenKind::Symbol && text == QLatin1String(s); }
  // A name is a bare word not starting with '@', which leaves out parameters and variables, or a
  // quoted name; keywords still pass, so callers test keywords() separately.
  bool name() const { return (kind == TokenKind::Word && !text.startsWith(u'@')) || kind == TokenKind::QuotedName; }
  QString bare() const {
    // Drops the first and last character of a quoted name, its brackets or quotes: "[ORDER]" gives
    // ORDER.
    if (kind == TokenKind::QuotedName) return text.mid(1, text.size() - 2);
    return text;
  }
};

struct TableRef {
  QString name;   // as written ("JAIL.dbo.KRBOOK"); empty for a derived table
  QString alias;  // as written, or the name's last part
};

// One SELECT, or the whole statement in block 0, with the token indexes of its clause keywords; an
// index is -1 for a clause the block lacks.
struct Block {
  int start = 0, end = 0;  // token indexes [start, end)
  int depth = 0;
  // Index of the nearest enclosing block, -1 for block 0; column references are resolved outward
  // along this chain.
  int parent = -1;
  bool select = true;  // false: the statement's own block
  int open = -1;       // the "(" it stands in, -1 at the top
  QVector<TableRef> tables;
  bool derived = false;  // a derived table among its tables
  // Index of each clause's first keyword (GROUP and ORDER, not BY); set is only filled in the own
  // block of an UPDATE.
  int from = -1, where = -1, groupBy = -1, having = -1, orderBy = -1, set = -1;
  // The select list as token indexes [listStart, listEnd): after SELECT, DISTINCT or ALL and TOP,
  // up to the first clause or INTO.
  int listStart = -1, listEnd = -1;
  // topOne holds only for TOP 1 or TOP (1). union_ holds when a UNION, EXCEPT or INTERSECT without
  // ALL follows the block, or UNION stands right before its SELECT.
  bool distinct = false, top = false, topOne = false, offset = false, forXml = false, union_ = false;
};

// A column reference found in the text: the tokens it spans, the block whose table supplied it,
// that table's name, the qualifier written (or the table's alias when none was), the column as
// written and its declared type.
struct Ref {
  int first = -1, last = -1;  // token indexes (qualifier .. column)
  int block = -1;             // the block whose table it names
  QString table, qualifier, column, type;
};

// Upper-case words never taken as column names or aliases; readTable, findRefs and the rules
// compare t.text.toUpper() against this set.
const QSet<QString> &keywords() {
  static const QSet<QString> k = {
      QStringLiteral("SELECT"), QStringLiteral("FROM"),   QStringLiteral("WHERE"),    QStringLiteral("AND"),   QStringLiteral("OR"),
      QStringLiteral("NOT"),    QStringLiteral("NULL"),   QStringLiteral("IS"),       QStringLiteral("IN"),    QStringLiteral("LIKE"),
      QStringLiteral("BETWEEN"), QStringLiteral("CASE"),  QStringLiteral("WHEN"),     QStringLiteral("THEN"),  QStringLiteral("ELSE"),
      QStringLiteral("END"),    QStringLiteral("AS"),     QStringLiteral("DISTINCT"), QStringLiteral("TOP"),   QStringLiteral("ON"),
      QStringLiteral("JOIN"),   QStringLiteral("LEFT"),   QStringLiteral("RIGHT"),    QStringLiteral("INNER"), QStringLiteral("OUTER"),
      QStringLiteral("FULL"),   QStringLiteral("CROSS"),  QStringLiteral("GROUP"),    QStringLiteral("BY"),    QStringLiteral("ORDER"),
      QStringLiteral("ASC"),    QStringLiteral("DESC"),   QStringLiteral("HAVING"),   QStringLiteral("UNION"), QStringLiteral("ALL"),
      QStringLiteral("EXISTS"), QStringLiteral("SET"),    QStringLiteral("VALUES"),   QStringLiteral("INTO"),  QStringLiteral("UPDATE"),
      QStringLiteral("DELETE"), QStringLiteral("INSERT"), QStringLiteral("WITH"),     QStringLiteral("NOLOCK"), QStringLiteral("OVER"),
      QStringLiteral("APPLY"),  QStringLiteral("OPTION"), QStringLiteral("EXCEPT"),   QStringLiteral("INTERSECT"), QStringLiteral("OFFSET")};
  return k;
}

// True only for a Word naming an aggregate; callers still check that "(" follows it and, through
// insideAggregate, whether OVER makes it a window.
bool isAggregate(const Tok &t) {
  static const QSet<QString> a = {QStringLiteral("COUNT"), QStringLiteral("COUNT_BIG"), QStringLiteral("SUM"),
                                  QStringLiteral("MIN"),   QStringLiteral("MAX"),       QStringLiteral("AVG"),
                                  QStringLiteral("STDEV"), QStringLiteral("STDEVP"),    QStringLiteral("VAR"),
                                  QStringLiteral("VARP"),  QStringLiteral("STRING_AGG"), QStringLiteral("CHECKSUM_AGG")};
  return t.kind == TokenKind::Word && a.contains(t.text.toUpper());
}

// A type's name without its size, lowered: "VarChar(22)" gives "varchar"; the type tests below all
// go through it.
QString base(const QString &type) { return type.section(u'(', 0, 0).trimmed().toLower(); }
bool isBlob(const QString &type) {
  const QString b = base(type);
  return b == QLatin1String("text") || b == QLatin1String("ntext") || b == QLatin1String("image");
}
bool isString(const QString &type) {
  const QString b = base(type);
  return b == QLatin1String("char") || b == QLatin1String("varchar") || b == QLatin1String("nchar") || b == QLatin1String("nvarchar");
}
bool isInteger(const QString &type) {
  const QString b = base(type);
  return b == QLatin1String("int") || b == QLatin1String("bigint") || b == QLatin1String("smallint") || b == QLatin1String("tinyint");
}
bool isDateTime(const QString &type) {
  const QString b = base(type);
  return b == QLatin1String("datetime") || b == QLatin1String("smalldatetime");
}
// The length of a (n)(var)char(n) column; -1 for max or another type.
int stringLength(const QString &type) {
  // Matches at the start of the lowered type: "nvarchar(50)" gives 50 and "char(1)" gives 1, while
  // "varchar(max)", "text" and "int" give -1.
  static const QRegularExpression sized(QStringLiteral(R"(^n?(?:var)?char\s*\(\s*(\d+)\s*\))"));
  const auto m = sized.match(type.trimmed().toLower());
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}
// A string literal's value.
QString literal(const Tok &t) {
  // Drops an N prefix and the outer quotes and undoubles inner quotes: N'it''s' gives it's.
  QString s = t.text;
  if (s.startsWith(u'N') || s.startsWith(u'n')) s = s.mid(1);
  return s.mid(1, s.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
}
// SQL Server reads '' and blanks around digits as a number.
bool convertsToInteger(const QString &value) {
  // Accepts an optional sign and digits between blanks, so '', ' 12 ' and '+5' pass while '1.5'
  // and '12a' do not.
  static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?\d*\s*$)"));
  return number.match(value).hasMatch();
}
// The year of a date literal in the forms the suite writes; 0 when none.
int literalYear(const QString &value) {
  // '2027-01-02', '20270102 08:15' and '1/2/1752' give 2027, 2027 and 1752; the date must be
  // followed by a blank, a T or the end of the text.
  static const QRegularExpression iso(QStringLiteral(R"(^\s*(\d{4})-?\d{1,2}-?\d{1,2}(\s|T|$))"));
  static const QRegularExpression us(QStringLiteral(R"(^\s*\d{1,2}/\d{1,2}/(\d{4})(\s|$))"));
  if (const auto m = iso.match(value); m.hasMatch()) return m.captured(1).toInt();
  if (const auto m = us.match(value); m.hasMatch()) return m.captured(1).toInt();
  return 0;
}
QString operatorName(const QString &op) {
  // Names the comparison operators for error 402's message; an empty result is also how the rules
  // tell that a symbol is no comparison.
  if (op == QLatin1String("=")) return QStringLiteral("equal to");
  if (op == QLatin1String("<>") || op == QLatin1String("!=")) return QStringLiteral("not equal to");
  if (op == QLatin1String("<")) return QStringLiteral("less than");
  if (op == QLatin1String(">")) return QStringLiteral("greater than");
  if (op == QLatin1String("<=")) return QStringLiteral("less than or equal to");
  if (op == QLatin1String(">=")) return QStringLiteral("greater than or equal to");
  return QString();
}

// Builders for errors several rules share: 8152 for a text too long for its column, 245 for a
// failed conversion (from type, value, to type) and 242 for a date out of range.
RuleError truncated() { return {8152, 16, QStringLiteral("String or binary data would be truncated.")}; }
RuleError notConverted(const QString &fromType, const QString &value, const QString &toType) {
  return {245, 16, QStringLiteral("Conversion failed when converting the %1 value '%2' to data type %3.").arg(fromType, value, toType)};
}
RuleError outOfRange(const QString &type) {
  return {242, 16, QStringLiteral("The conversion of a varchar data type to a %1 data type resulted in an out-of-range value.").arg(base(type))};
}

// One text taken apart: its blocks (the statement and each SELECT) and the
// columns it names.
class Analysis {
 public:
  // Tokenizes once, then works in this order: depths, enclosing parentheses, blocks, each block's
  // clauses and tables, and the references last. findRefs depends on the tables and on the marks
  // that readTable and readClauses leave, so the order cannot change.
  Analysis(const QString &sql, const TSqlRules::ColumnTypes &types) : sql_(sql), types_(types) {
    int depth = 0;
    for (const Token &t : hv::db::tokenize(sql)) {
      if (t.isTrivia()) continue;
      // The depth drops before a ")" is stored and rises after a "(" is stored, which is how both
      // get the depth outside them.
      if (t.isSymbol(")")) --depth;
      toks_.push_back(Tok{t.kind, t.text, t.pos, depth});
      if (t.isSymbol("(")) ++depth;
    }
    n_ = int(toks_.size());
    // Every token belongs to block 0 until buildBlocks hands it to the innermost SELECT holding
    // it.
    owner_.fill(0, n_);
    enclosing_.fill(-1, n_);
    QVector<int> opens;
    // A stack of open "(" indexes: each token records the innermost "(" around it, or -1 at top
    // level. A ")" pops before recording, so it gets the same enclosing "(" as its match.
    for (int i = 0; i < n_; ++i) {
      if (toks_[i].sym(")") && !opens.isEmpty()) opens.removeLast();
      enclosing_[i] = opens.isEmpty() ? -1 : opens.last();
      if (toks_[i].sym("(")) opens << i;
    }
    marked_.fill(false, n_);
    buildBlocks();
    for (int b = 0; b < blocks_.size(); ++b) readClauses(b);
    findRefs();
  }

  const QVector<Tok> &toks() const { return toks_; }
  const QVector<Block> &blocks() const { return blocks_; }
  const QVector<Ref> &refs() const { return refs_; }
  int owner(int i) const { return owner_[i]; }
  bool marked(int i) const { return marked_[i]; }
  int enclosingOpen(int i) const { return enclosing_[i]; }
  int size() const { return n_; }

  // The source text from token a to token b, both included.
  QString text(int a, int b) const {
    if (a > b || a < 0 || b >= n_) return QString();
    return sql_.mid(toks_[a].pos, toks_[b].pos + toks_[b].text.size() - toks_[a].pos);
  }
  // Where a clause of block b that starts at `at` ends (the next clause
  // of the block, or the block's end), exclusive.
  int clauseEnd(int b, int at) const {
    // Example: in "SELECT a FROM t WHERE x = 1 ORDER BY a;" the WHERE clause ends at ORDER. Only
    // block b's own clause markers are consulted, never those of nested blocks.
    const Block &k = blocks_[b];
    int end = k.end;
    for (int c : {k.from, k.where, k.groupBy, k.having, k.orderBy, k.set})
      if (c > at && c < end) end = c;
    while (end > at + 1 && toks_[end - 1].sym(";")) --end;
    return end;
  }
  // The function whose "(" encloses token i within its block, if any.
  int enclosingCall(int i) const {
    // open - 1 is only the token before the "(", which may be a keyword rather than a function
    // name.
    const int open = enclosing_[i];
    return open > 0 ? open - 1 : -1;
  }
  bool insideAggregate(int i, int block) const {
    // Climbs the enclosing parentheses only while they belong to the same block, so an aggregate
    // in an outer query does not count for a subquery's tokens.
    for (int open = enclosing_[i]; open >= 0 && owner_[open] == block; open = enclosing_[open]) {
      if (open > 0 && isAggregate(toks_[open - 1])) {
        // A window's aggregate (OVER) is no grouping.
        int close = open + 1;
        while (close < n_ && !(toks_[close].sym(")") && toks_[close].depth == toks_[open].depth)) ++close;
        // The ")" is found by depth; when OVER follows it the call is a window function, and the
        // search goes on to the next outer "(".
        if (close + 1 < n_ && toks_[close + 1].is("OVER")) continue;
        return true;
      }
    }
    return false;
  }
  // The column a token names: itself, or the column after "q.".
  std::optional<Ref> refAt(int i) const {
    // A linear search matching either the qualifier or the column token, so "k.NAME" is found from
    // k as well as from NAME.
    for (const Ref &r : refs_)
      if (r.first == i || r.last == i) return r;
    return std::nullopt;
  }
  // types_ is only called for a non-empty name, so a derived table's empty name yields no columns.
  QHash<QString, QString> typesOf(const QString &table) const { return table.isEmpty() ? QHash<QString, QString>() : types_(table); }
  bool statementIs(const char *w) const { return n_ > 0 && toks_[0].is(w); }

 private:
  // Block 0 is the whole statement, and one block per SELECT keyword follows in text order, so a
  // block's parent always has a lower index.
  void buildBlocks() {
    Block statement;
    statement.start = 0;
    statement.end = n_;
    statement.select = false;
    blocks_ << statement;
    for (int i = 0; i < n_; ++i) {
      if (!toks_[i].is("SELECT")) continue;
      Block b;
      b.start = i;
      b.depth = toks_[i].depth;
      int j = i + 1;
      // The block runs while tokens stay at or inside its depth: a ")" below it ends a subquery,
      // and a set operator, ";" or another SELECT at its own depth ends it too.
      while (j < n_ && toks_[j].depth >= b.depth) {
        const Tok &t = toks_[j];
        if (t.depth == b.depth && (t.is("UNION") || t.is("EXCEPT") || t.is("INTERSECT") || t.sym(";") || t.is("SELECT"))) break;
        ++j;
      }
      b.end = j;
      // A UNION, EXCEPT or INTERSECT without ALL after the block sets union_; "UNION ALL SELECT"
      // leaves the next block unset, since ALL rather than UNION stands before its SELECT.
      if (j < n_ && toks_[j].depth == b.depth && (toks_[j].is("UNION") || toks_[j].is("EXCEPT") || toks_[j].is("INTERSECT")))
        b.union_ = !(j + 1 < n_ && toks_[j + 1].is("ALL"));
      if (i > 0 && toks_[i - 1].is("UNION")) b.union_ = true;
      // A nested block records the "(" it stands in: the nearest earlier "(" one level out, as in
      // "IN (SELECT ...".
      if (b.depth > 0)
        for (int k = i - 1; k >= 0; --k)
          if (toks_[k].sym("(") && toks_[k].depth == b.depth - 1) {
            b.open = k;
            break;
          }
      blocks_ << b;
    }
    // The innermost block holds a token.
    for (int b = 0; b < blocks_.size(); ++b) {
      // The nearest earlier block whose range holds this block's start is its parent. Owners are
      // written in block order, so a nested block overwrites its parent's tokens later and each
      // token ends up with the innermost block.
      for (int p = b - 1; p >= 0; --p)
        if (blocks_[p].start <= blocks_[b].start && blocks_[b].start < blocks_[p].end) {
          blocks_[b].parent = p;
          break;
        }
      for (int i = blocks_[b].start; i < blocks_[b].end; ++i) owner_[i] = b;
    }
  }

  // A table named at token i of block b ("db.dbo.t [AS] alias"); returns
  // the index after it.
  int readTable(int b, int i) {
    TableRef ref;
    // A derived table: its parentheses are skipped by depth and no TableRef is kept, but the
    // derived flag stops unqualified names from being looked up further out.
    if (toks_[i].sym("(")) {
      int close = i + 1;
      while (close < n_ && !(toks_[close].sym(")") && toks_[close].depth == toks_[i].depth)) ++close;
      i = close + 1;
      blocks_[b].derived = true;
    } else {
      QStringList parts;
      // Collects the dotted parts and marks each part and dot so findRefs never reads them as
      // columns: "JAIL.dbo.KRBOOK k" gives the name JAIL.dbo.KRBOOK and alias k, and without k the
      // alias is KRBOOK.
      while (i < n_ && (toks_[i].name() || toks_[i].sym("."))) {
        if (toks_[i].name()) parts << toks_[i].bare();
        marked_[i] = true;
        ++i;
        if (!(i < n_ && toks_[i].sym("."))) break;
        marked_[i] = true;
        ++i;
      }
      ref.name = parts.join(u'.');
      ref.alias = parts.isEmpty() ? QString() : parts.last();
    }
    if (i < n_ && toks_[i].is("AS")) ++i;
    // A following name is an alias unless it is a keyword, so "t LEFT JOIN", "t WITH (NOLOCK)" and
    // "t WHERE" add none.
    if (i < n_ && toks_[i].name() && !keywords().contains(toks_[i].text.toUpper())) {
      ref.alias = toks_[i].bare();
      marked_[i] = true;
      ++i;
    }
    if (!ref.name.isEmpty()) blocks_[b].tables << ref;
    return i;
  }

  // Walks a FROM clause at the FROM's own depth and block: after FROM, a comma, JOIN or APPLY, the
  // next name or "(" is read as a table. Names in ON conditions and in nested parentheses are
  // passed over.
  void readFrom(int b, int from, int end) {
    bool expect = true;
    for (int i = from + 1; i < end;) {
      const Tok &t = toks_[i];
      if (owner_[i] != b || t.depth != toks_[from].depth) {
        ++i;
        continue;
      }
      if (expect && (t.name() || t.sym("("))) {
        i = readTable(b, i);
        expect = false;
        continue;
      }
      if (t.sym(",") || t.is("JOIN") || t.is("APPLY")) expect = true;
      ++i;
    }
  }

  void readClauses(int b) {
    Block &k = blocks_[b];
    const int d = k.depth;
    auto own = [&](int i) { return owner_[i] == b && toks_[i].depth == d; };
    // Block 0: for UPDATE, DELETE and INSERT the target table comes first, after an optional FROM
    // or INTO, and the statement's own SET, FROM and WHERE are looked for at depth 0.
    if (!k.select) {
      if (n_ == 0) return;
      // UPDATE t SET ... [FROM ...] [WHERE ...]; DELETE [FROM] t ...;
      // INSERT [INTO] t (columns) ...
      int i = 1;
      if (toks_[0].is("UPDATE") || toks_[0].is("DELETE") || toks_[0].is("INSERT")) {
        if (i < n_ && (toks_[i].is("FROM") || toks_[i].is("INTO"))) ++i;
        if (i < n_ && toks_[i].name()) {
          const int after = readTable(b, i);
          // An INSERT's column list is marked, because those columns are written, not read.
          if (toks_[0].is("INSERT") && after < n_ && toks_[after].sym("(")) {
            for (int j = after + 1; j < n_ && toks_[j].depth > 0; ++j) marked_[j] = true;
          }
        }
      }
      for (int j = 0; j < n_; ++j) {
        if (!own(j)) continue;
        // SET only counts for UPDATE. A FROM at index 1 is DELETE's own and already read as the
        // target, so only a later FROM opens a join list.
        if (toks_[j].is("SET") && k.set < 0 && toks_[0].is("UPDATE")) k.set = j;
        else if (toks_[j].is("FROM") && j > 1 && k.from < 0) k.from = j;
        else if (toks_[j].is("WHERE") && k.where < 0) k.where = j;
      }
      if (k.from >= 0) readFrom(b, k.from, clauseEnd(b, k.from));
      // SET's targets are written, not compared.
      if (k.set >= 0)
        for (int j = k.set + 1; j < clauseEnd(b, k.set); ++j)
          if (own(j) && (toks_[j - 1].is("SET") || toks_[j - 1].sym(",")) && toks_[j].name()) {
            // Each SET target is the name after SET or a comma: dotted qualifiers are marked on
            // the way, and the last part only when "=" follows, so "SET k.NAME = ..." marks k, the
            // dot and NAME.
            int c = j;
            while (c + 2 < n_ && toks_[c + 1].sym(".")) {
              marked_[c] = marked_[c + 1] = true;
              c += 2;
            }
            if (c + 1 < n_ && toks_[c + 1].sym("=")) marked_[c] = true;
          }
      return;
    }
    int i = k.start + 1;
    if (i < k.end && toks_[i].is("DISTINCT")) {
      k.distinct = true;
      ++i;
    } else if (i < k.end && toks_[i].is("ALL")) {
      ++i;
    }
    // TOP n and TOP (n) are stepped over, with PERCENT and WITH TIES; topOne holds only for a
    // literal 1.
    if (i < k.end && toks_[i].is("TOP")) {
      k.top = true;
      ++i;
      if (i < k.end && toks_[i].sym("(")) {
        k.topOne = i + 2 < k.end && toks_[i + 1].text == QLatin1String("1") && toks_[i + 2].sym(")");
        while (i < k.end && !(toks_[i].sym(")") && toks_[i].depth == d)) ++i;
      } else {
        k.topOne = i < k.end && toks_[i].text == QLatin1String("1");
      }
      // Steps past the number or the closing ")", so in "SELECT TOP (1) a" i ends on a.
      ++i;
      if (i < k.end && toks_[i].is("PERCENT")) ++i;
      if (i + 1 < k.end && toks_[i].is("WITH") && toks_[i + 1].is("TIES")) i += 2;
    }
    k.listStart = i;
    for (int j = i; j < k.end; ++j) {
      if (!own(j)) continue;
      const Tok &t = toks_[j];
      // Only this block's tokens at its depth count: the first FROM and WHERE are kept, a later
      // GROUP BY, HAVING or ORDER BY replaces an earlier one, and INTO ends the select list.
      if (t.is("FROM") && k.from < 0) k.from = j;
      else if (t.is("WHERE") && k.where < 0) k.where = j;
      else if (t.is("GROUP") && j + 1 < k.end && toks_[j + 1].is("BY")) k.groupBy = j;
      else if (t.is("HAVING")) k.having = j;
      else if (t.is("ORDER") && j + 1 < k.end && toks_[j + 1].is("BY")) k.orderBy = j;
      else if (t.is("OFFSET")) k.offset = true;
      else if (t.is("FOR") && j + 1 < k.end && toks_[j + 1].is("XML")) k.forXml = true;
      else if (t.is("INTO") && k.listEnd < 0) k.listEnd = j;
    }
    // Without INTO, the list ends at the first clause after its start or at the block's end; the
    // loop below pulls it back before any clause found earlier.
    if (k.listEnd < 0) k.listEnd = clauseEnd(b, k.listStart - 1);
    for (int c : {k.from, k.where, k.groupBy, k.having, k.orderBy})
      if (c >= 0 && c < k.listEnd) k.listEnd = c;
    if (k.from >= 0) readFrom(b, k.from, clauseEnd(b, k.from));
  }

  // Looks for the column in each block from the token's owner outward, so a subquery sees its
  // outer query's tables. A qualifier must match a table's alias or the last part of its name, and
  // column keys are upper case.
  std::optional<Ref> resolve(int first, const QString &qualifier, const QString &column) const {
    for (int b = owner_[first]; b >= 0; b = blocks_[b].parent) {
      const Block &k = blocks_[b];
      for (const TableRef &t : k.tables) {
        if (!qualifier.isEmpty() && t.alias.compare(qualifier, Qt::CaseInsensitive) != 0 &&
            t.name.section(u'.', -1).compare(qualifier, Qt::CaseInsensitive) != 0)
          continue;
        const QHash<QString, QString> types = types_(t.name);
        const auto it = types.find(column.toUpper());
        // A qualified column missing from its table is not looked for elsewhere; an unqualified
        // one goes on to the next table.
        if (it == types.end()) {
          if (!qualifier.isEmpty()) return std::nullopt;
          continue;
        }
        Ref r;
        r.block = b;
        r.table = t.name;
        r.qualifier = qualifier.isEmpty() ? t.alias : qualifier;
        r.column = column;
        r.type = *it;
        return r;
      }
      // A name this block's derived table may give: not looked for outside.
      if (k.derived && qualifier.isEmpty()) return std::nullopt;
    }
    return std::nullopt;
  }

  // Records every column reference that resolve can place, skipping marked tokens, keywords,
  // aliases after AS, function names, and the type or datepart that opens CONVERT, DATEADD and the
  // like.
  void findRefs() {
    static const QSet<QString> typeFirst = {QStringLiteral("CONVERT"), QStringLiteral("TRY_CONVERT"), QStringLiteral("DATEADD"),
                                            QStringLiteral("DATEDIFF"), QStringLiteral("DATEPART"), QStringLiteral("DATENAME")};
    for (int i = 0; i < n_; ++i) {
      const Tok &t = toks_[i];
      if (!t.name() || marked_[i] || keywords().contains(t.text.toUpper())) continue;
      // A name after "." is a later part of a qualified name, handled from its qualifier; a name
      // after AS is an alias.
      if (i > 0 && (toks_[i - 1].sym(".") || toks_[i - 1].is("AS"))) continue;
      if (i + 1 < n_ && toks_[i + 1].sym("(")) continue;
      if (i > 1 && toks_[i - 1].sym("(") && toks_[i - 2].kind == TokenKind::Word && typeFirst.contains(toks_[i - 2].text.toUpper()))
        continue;
      QString qualifier;
      int last = i;
      if (i + 2 < n_ && toks_[i + 1].sym(".")) {
        // A three-part "a.b.c" is never resolved: its first part stops here, and its later parts
        // each follow a dot.
        if (!toks_[i + 2].name() || (i + 3 < n_ && toks_[i + 3].sym("."))) continue;
        qualifier = t.bare();
        last = i + 2;
      }
      if (auto r = resolve(i, qualifier, toks_[last].bare())) {
        r->first = i;
        r->last = last;
        refs_ << *r;
      }
      // Steps over the column token of "q.c" so it is not read a second time.
      i = last;
    }
  }

  QString sql_;
  // Called as types_(table) for a table's column types keyed by upper-case column name; held by
  // reference, so the callback must outlive the Analysis.
  const TSqlRules::ColumnTypes &types_;
  QVector<Tok> toks_;
  int n_ = 0;
  QVector<Block> blocks_;
  QVector<int> owner_;
  QVector<int> enclosing_;
  QVector<bool> marked_;  // table names, aliases, written columns
  QVector<Ref> refs_;
};

// The type SQL Server gives the other side of a comparison.
QString operandType(const Analysis &a, int i, const QHash<QString, QString> &paramTypes) {
  // The type of a comparison's other side: string and number literals by their form, a parameter
  // by its wire type (nvarchar when unknown), a column by its declared type, and anything else
  // empty.
  const Tok &t = a.toks()[i];
  if (t.kind == TokenKind::String) return t.text.startsWith(u'N') ? QStringLiteral("nvarchar") : QStringLiteral("varchar");
  if (t.kind == TokenKind::Number) return t.text.contains(u'.') ? QStringLiteral("numeric") : QStringLiteral("int");
  if (t.kind == TokenKind::Param) return base(paramTypes.value(t.text.mid(1).toUpper(), QStringLiteral("nvarchar")));
  if (const auto r = a.refAt(i)) return base(r->type);
  return QString();
}

// Looks up a parameter's value by name, ignoring case; a missing name gives an invalid QVariant.
QVariant paramValue(const hv::db::ParamValues &params, const QString &name) {
  for (const auto &p : params)
    if (p.first.compare(name, Qt::CaseInsensitive) == 0) return p.second;
  return QVariant();
}

// What SQL Server refuses by the words alone, though the embedded suite
// runs it: SQLite's own forms (LIMIT, ||, its functions, rowid, its
// catalogue), SQL Server's functions given the wrong number of arguments
// (174), a division by a literal 0 (8134) and a column standing alone where
// a condition is expected (4145).
std::optional<RuleError> refusedByTheWords(const Analysis &a) {
  // Checks that need no data, in token order, followed by the bare-column check; the first finding
  // is returned, so an earlier token's error wins.
  const QVector<Tok> &t = a.toks();
  const int n = a.size();
  static const QSet<QString> sqliteFunctions = {
      QStringLiteral("IFNULL"),   QStringLiteral("SUBSTR"),       QStringLiteral("INSTR"),     QStringLiteral("LENGTH"),
      QStringLiteral("PRINTF"),   QStringLiteral("GROUP_CONCAT"), QStringLiteral("JULIANDAY"), QStringLiteral("STRFTIME"),
      QStringLiteral("TYPEOF"),   QStringLiteral("TOTAL"),        QStringLiteral("RANDOM"),    QStringLiteral("RANDOMBLOB"),
      QStringLiteral("ZEROBLOB"), QStringLiteral("GLOB"),         QStringLiteral("CHANGES"),   QStringLiteral("LAST_INSERT_ROWID"),
      QStringLiteral("SQLITE_VERSION"), QStringLiteral("UNLIKELY"), QStringLiteral("LIKELIHOOD")};
  // SQL Server's built-in functions by their number of arguments (least, most).
  static const QHash<QString, QPair<int, int>> arity = {
      {QStringLiteral("SUBSTRING"), {3, 3}}, {QStringLiteral("LEN"), {1, 1}},        {QStringLiteral("DATEADD"), {3, 3}},
      {QStringLiteral("DATEDIFF"), {3, 3}},  {QStringLiteral("DATEPART"), {2, 2}},   {QStringLiteral("DATENAME"), {2, 2}},
      {QStringLiteral("ISNULL"), {2, 2}},    {QStringLiteral("LEFT"), {2, 2}},       {QStringLiteral("RIGHT"), {2, 2}},
      {QStringLiteral("LTRIM"), {1, 1}},     {QStringLiteral("RTRIM"), {1, 1}},      {QStringLiteral("UPPER"), {1, 1}},
      {QStringLiteral("LOWER"), {1, 1}},     {QStringLiteral("REPLACE"), {3, 3}},    {QStringLiteral("YEAR"), {1, 1}},
      {QStringLiteral("MONTH"), {1, 1}},     {QStringLiteral("DAY"), {1, 1}},        {QStringLiteral("ABS"), {1, 1}},
      {QStringLiteral("CHARINDEX"), {2, 3}}, {QStringLiteral("ROUND"), {2, 3}},      {QStringLiteral("NULLIF"), {2, 2}},
      {QStringLiteral("GETDATE"), {0, 0}},   {QStringLiteral("NEWID"), {0, 0}},      {QStringLiteral("SOUNDEX"), {1, 1}},
      {QStringLiteral("DIFFERENCE"), {2, 2}}, {QStringLiteral("DATALENGTH"), {1, 1}}, {QStringLiteral("REPLICATE"), {2, 2}},
      {QStringLiteral("SPACE"), {1, 1}},     {QStringLiteral("STUFF"), {4, 4}},      {QStringLiteral("PATINDEX"), {2, 2}},
      {QStringLiteral("ISNUMERIC"), {1, 1}}, {QStringLiteral("REVERSE"), {1, 1}}};
  static const QSet<QString> sqliteCatalogue = {QStringLiteral("SQLITE_MASTER"), QStringLiteral("SQLITE_SCHEMA"),
                                                QStringLiteral("SQLITE_SEQUENCE"), QStringLiteral("SQLITE_TEMP_MASTER")};
  auto syntax = [](const QString &near) {
    return RuleError{102, 15, QStringLiteral("Incorrect syntax near '%1'.").arg(near)};
  };
  for (int i = 0; i < n; ++i) {
    const Tok &k = t[i];
    // A call is a word before "(" that does not follow ".", so "x.LEFT(" is none.
    const bool call = i + 1 < n && t[i + 1].sym("(") && !(i > 0 && t[i - 1].sym("."));
    const QString upper = k.kind == TokenKind::Word ? k.text.toUpper() : QString();
    // Any symbol starting with "||" is SQLite's concatenation.
    if (k.kind == TokenKind::Symbol && k.text.startsWith(QLatin1String("||"))) return syntax(QStringLiteral("|"));
    // LIMIT only counts when a number or parameter follows it.
    if (k.is("LIMIT") && i + 1 < n && (t[i + 1].kind == TokenKind::Number || t[i + 1].kind == TokenKind::Param))
      return syntax(QStringLiteral("LIMIT"));
    if (call && sqliteFunctions.contains(upper))
      return RuleError{195, 15, QStringLiteral("'%1' is not a recognized built-in function name.").arg(k.text)};
    // Arguments are counted by the commas one level inside the call's "(": "SUBSTRING(a, 1)" has 2
    // against 3 and gives "The substring function requires 3 argument(s).", while "CHARINDEX(a)"
    // names "2 to 3".
    if (call && arity.contains(upper)) {
      const int close = [&] {
        for (int j = i + 2; j < n; ++j)
          if (t[j].sym(")") && t[j].depth == t[i + 1].depth) return j;
        return -1;
      }();
      if (close > 0) {
        // Empty parentheses mean no argument, so GETDATE() counts 0 and one argument has no comma.
        int args = close == i + 2 ? 0 : 1;
        for (int j = i + 2; j < close; ++j)
          if (t[j].sym(",") && t[j].depth == t[i + 1].depth + 1) ++args;
        const auto [least, most] = arity.value(upper);
        if (args < least || args > most)
          return RuleError{174, 15, QStringLiteral("The %1 function requires %2 argument(s).")
                                        .arg(k.text.toLower())
                                        .arg(least == most ? QString::number(least) : QStringLiteral("%1 to %2").arg(least).arg(most))};
      }
    }
    // ROWID or _ROWID_ that no table's column explains.
    if (!call && k.kind == TokenKind::Word && (upper == QLatin1String("ROWID") || upper == QLatin1String("_ROWID_")) &&
        !a.refAt(i))
      return RuleError{207, 16, QStringLiteral("Invalid column name '%1'.").arg(k.text)};
    if (k.name() && sqliteCatalogue.contains(k.bare().toUpper()))
      return RuleError{208, 16, QStringLiteral("Invalid object name '%1'.").arg(k.bare())};
    // Only a literal divisor that reads as 0 counts, as in "/ 0" or "% 0.0"; a column or parameter
    // divisor is not judged here.
    if ((k.sym("/") || k.sym("%")) && i + 1 < n && t[i + 1].kind == TokenKind::Number && t[i + 1].text.toDouble() == 0.0)
      return RuleError{8134, 16, QStringLiteral("Divide by zero error encountered.")};
  }
  // A column alone where a condition is expected: "WHERE M.COMPLETE AND
  // ...". The AND of a BETWEEN is no condition's.
  auto conditionStart = [&](int i) {
    if (i < 0) return false;
    if (t[i].is("WHERE") || t[i].is("OR") || t[i].is("NOT") || t[i].is("ON") || t[i].is("HAVING")) return true;
    if (!t[i].is("AND")) return false;
    // Scans back at the AND's depth: a BETWEEN met before any other AND, OR, WHERE, ON, HAVING or
    // WHEN makes the AND belong to BETWEEN, so "WHERE x BETWEEN 1 AND c" does not read c as a
    // condition.
    for (int j = i - 1; j >= 0 && t[j].depth >= t[i].depth; --j) {
      if (t[j].depth != t[i].depth) continue;
      if (t[j].is("BETWEEN")) return false;
      if (t[j].is("AND") || t[j].is("OR") || t[j].is("WHERE") || t[j].is("ON") || t[j].is("HAVING") || t[j].is("WHEN")) break;
    }
    return true;
  };
  // A condition ends at the text's end or at AND, OR, ORDER, GROUP, HAVING, UNION, ";" or ")".
  auto conditionEnd = [&](int i) {
    if (i >= n) return true;
    return t[i].is("AND") || t[i].is("OR") || t[i].is("ORDER") || t[i].is("GROUP") || t[i].is("HAVING") || t[i].is("UNION") ||
           t[i].sym(";") || t[i].sym(")");
  };
  for (const Ref &r : a.refs()) {
    // Steps back over grouping "(" so that "WHERE (M.COMPLETE)" is judged like the bare form; a
    // "(" after a non-keyword word belongs to a call and stops the step.
    int before = r.first - 1;
    // "(" opening a condition: "WHERE (M.COMPLETE) ..." is as bare.
    while (before >= 0 && t[before].sym("(") && !(before > 0 && t[before - 1].kind == TokenKind::Word && !keywords().contains(t[before - 1].text.toUpper())))
      --before;
    // When no "(" was stepped over, a ")" right after the column does not complete the bare form;
    // with one stepped over it does. The message names the token after the column, or the column
    // itself at the text's end.
    if (conditionStart(before) && conditionEnd(r.last + 1) && !(r.last + 1 < n && t[r.last + 1].sym(")") && before == r.first - 1))
      return RuleError{4145, 15, QStringLiteral("An expression of non-boolean type specified in a context where a condition is "
                                                "expected, near '%1'.")
                                     .arg(r.last + 1 < n ? t[r.last + 1].text : t[r.last].text)};
  }
  return std::nullopt;
}

// A select-list item: its tokens without the alias, and the alias.
struct ListItem {
  // Token indexes of the item without its alias, both included.
  int first = -1, last = -1;
  QString alias;
  QString text;  // upper case, no blanks
};
// Splits block bi's select list at commas of its own depth and block, and takes off an alias in
// one of three forms: "expr AS a", "expr a" or "a = expr". "COUNT(*) AS n" gives the text COUNT(*)
// and the alias n.
QVector<ListItem> listItems(const Analysis &a, int bi) {
  const QVector<Tok> &t = a.toks();
  const Block &b = a.blocks()[bi];
  QVector<ListItem> items;
  int start = b.listStart;
  for (int i = b.listStart; i <= b.listEnd; ++i) {
    // i == listEnd closes the last item, so a list without commas still gives one item.
    if (i < b.listEnd && !(t[i].sym(",") && t[i].depth == b.depth && a.owner(i) == bi)) continue;
    ListItem item;
    item.first = start;
    item.last = i - 1;
    if (item.last - 1 >= start && t[item.last - 1].is("AS")) {
      item.alias = t[item.last].bare();
      item.last -= 2;
    } else if (item.last - 1 >= start && t[item.last].name() && !keywords().contains(t[item.last].text.toUpper()) &&
               !t[item.last - 1].sym(".") && t[item.last - 1].depth == b.depth &&
               (t[item.last - 1].name() || t[item.last - 1].sym(")") || t[item.last - 1].kind == TokenKind::String ||
                t[item.last - 1].kind == TokenKind::Number)) {
      // A bare alias is a non-keyword name after a name, ")", string or number at the list's depth
      // and not after ".", so "k.NAME" keeps NAME as its column while "k.NAME nm" takes nm.
      item.alias = t[item.last].bare();
      item.last -= 1;
    } else if (item.last - 1 > start && t[start + 1].sym("=") && t[start].name()) {
      item.alias = t[start].bare();
      item.first += 2;
    }
    // Tokens are joined upper case without blanks, so "count( * )" and "COUNT(*)" compare equal.
    for (int k = item.first; k <= item.last; ++k) item.text += t[k].text.toUpper();
    items << item;
    start = i + 1;
  }
  return items;
}

}  // namespace

// Runs SQL Server's rules over one statement with its parameter values and wire types, and returns
// the first error the server would raise, or nullopt. Rules that look at stored data query them
// through probe_, so the result can depend on the rows present.
std::optional<RuleError> TSqlRules::check(const QString &sql, const hv::db::ParamValues &params,
                                          const QHash<QString, QString> &wireTypes) {
  // A parameter's type as the server names it (the wire's "intn(4)" is an int).
  QHash<QString, QString> paramTypes;
  for (auto it = wireTypes.begin(); it != wireTypes.end(); ++it) {
    static const QHash<QString, QString> intn = {{QStringLiteral("intn(1)"), QStringLiteral("tinyint")},
                                                 {QStringLiteral("intn(2)"), QStringLiteral("smallint")},
                                                 {QStringLiteral("intn(4)"), QStringLiteral("int")},
                                                 {QStringLiteral("intn(8)"), QStringLiteral("bigint")}};
    // Wire names stay keyed as given; intn(1), intn(2), intn(4) and intn(8) become tinyint,
    // smallint, int and bigint, and other names pass unchanged.
    paramTypes.insert(it.key(), intn.value(it.value(), it.value()));
  }
  const Analysis a(sql, types_);
  const QVector<Tok> &t = a.toks();
  const int n = a.size();
  // The word-only checks come first, before any probe query runs.
  if (auto e = refusedByTheWords(a)) return e;
  // A cache for this call only: for each TABLE.COLUMN, the first stored value that is no number,
  // or an empty string when there is none.
  QHash<QString, QString> notNumeric_;  // table.column: a stored value that is no number

  // A value as a column would take it: its length, its number, its date.
  auto valueFor = [&](const QString &type, int i) -> std::optional<RuleError> {
    // A text parameter into an integer column: converted, and refused when
    // it is no number.
    if (i >= 0 && i < n && t[i].kind == TokenKind::Param && isInteger(type)) {
      // A string parameter, or one of unknown type, whose text is no number fails conversion into
      // an integer column; the message names the parameter's type, or nvarchar when it is unknown.
      const QString pt = base(paramTypes.value(t[i].text.mid(1).toUpper()));
      const QVariant v = paramValue(params, t[i].text.mid(1));
      if ((isString(pt) || pt.isEmpty()) && v.typeId() == QMetaType::QString && !convertsToInteger(v.toString()))
        return notConverted(pt.isEmpty() ? QStringLiteral("nvarchar") : pt, v.toString(), base(type));
    }
    // Everything else is judged only for a string literal; numbers, names and expressions pass.
    if (i < 0 || i >= n || t[i].kind != TokenKind::String) return std::nullopt;
    const QString v = literal(t[i]);
    // Too long for a sized text column: 'abcdef' into varchar(5) gives 8152.
    if (const int limit = stringLength(type); limit >= 0 && v.size() > limit) return truncated();
    if (isInteger(type) && !convertsToInteger(v)) return notConverted(operandType(a, i, paramTypes), v, base(type));
    if (isDateTime(type)) {
      const int year = literalYear(v);
      // A year below 1753, or below 1900 for smalldatetime, is out of range: '1752-12-31' gives
      // 242.
      if (year > 0 && year < (base(type) == QLatin1String("smalldatetime") ? 1900 : 1753)) return outOfRange(type);
      // A text that is no date (241), or a date of SQL Server's own forms
      // whose day, month or time does not exist (242).
      if (!v.trimmed().isEmpty() && !hv::db::tsql::parseDateTime(v)) {
        // A text in one of these date forms that parseDateTime refuses is a date out of range
        // (242); any other refused text is no date at all (241). A blank text is not checked.
        static const QRegularExpression dateForm(QStringLiteral(R"(^\s*\d{4}-?\d{2}-?\d{2}(\s|T|$)|^\s*\d{1,2}/\d{1,2}/\d{4})"));
        if (dateForm.match(v).hasMatch()) return outOfRange(type);
        return RuleError{241, 16, QStringLiteral("Conversion failed when converting date and/or time from character string.")};
      }
    }
    return std::nullopt;
  };

  // Literals written into columns: INSERT ... VALUES and UPDATE ... SET.
  const Block &statement = a.blocks().front();
  // INSERT: the column list is the first "(" at depth 0, VALUES must follow it at depth 0, and
  // values are matched to columns by position.
  if (a.statementIs("INSERT")) {
    int open = -1, values = -1;
    for (int i = 1; i < n && values < 0; ++i) {
      if (t[i].sym("(") && t[i].depth == 0 && open < 0) open = i;
      if (t[i].is("VALUES") && t[i].depth == 0) values = i;
    }
    // Needs a column list, a VALUES after it and a target table; without a column list nothing is
    // checked here.
    if (open >= 0 && values > open && values + 1 < n && !statement.tables.isEmpty()) {
      QStringList columns;
      for (int i = open + 1; i < n && t[i].depth > 0; ++i)
        if (t[i].name()) columns << t[i].bare();
      QVector<QPair<int, int>> items;  // first, last token of each value
      // values + 2 skips VALUES and its "("; only the first row is read, because the loop stops at
      // that row's ")".
      int first = values + 2;
      for (int i = values + 2; i < n; ++i) {
        const bool close = t[i].sym(")") && t[i].depth == 0;
        // A comma at depth 1 ends a value, while one inside a call sits deeper and stays within
        // the value.
        if (close || (t[i].depth == 1 && t[i].sym(","))) {
          items << qMakePair(first, i - 1);
          first = i + 1;
        }
        if (close) break;
      }
      const QHash<QString, QString> types = a.typesOf(statement.tables.front().name);
      // Only single-token values are judged: 'x' and N'x' are, while -5 or a CAST(...) spans
      // several tokens and is passed over.
      for (int k = 0; k < items.size() && k < columns.size(); ++k)
        if (items[k].first == items[k].second)
          if (auto e = valueFor(types.value(columns[k].toUpper()), items[k].first)) return e;
    }
    // INSERT ... SELECT: SQL Server checks each value the SELECT gives
    // against its column (blanks at the end of a text aside).
    int close = -1;
    // The column list's ")" at depth 0, looked for only when the INSERT has a "(" at depth 0.
    for (int i = open + 1; open >= 0 && i < n; ++i)
      if (t[i].sym(")") && t[i].depth == 0) {
        close = i;
        break;
      }
    // INSERT (columns) SELECT ...: run only when some target column has a string length, since
    // only lengths are checked.
    if (values < 0 && close >= 0 && close + 1 < n && t[close + 1].is("SELECT") && !statement.tables.isEmpty()) {
      const QHash<QString, QString> types = a.typesOf(statement.tables.front().name);
      QVector<int> limits;
      bool sized = false;
      for (int i = open + 1; i < close; ++i)
        if (t[i].name()) {
          // limits lines up with the column list by position, with -1 for a column that has no
          // length.
          limits << stringLength(types.value(t[i].bare().toUpper()));
          sized = sized || limits.back() >= 0;
        }
      if (sized) {
        const QString select = a.text(close + 1, n - 1);
        hv::db::ParamValues used;
        for (const QString &name : hv::db::parameterNames(select)) used << qMakePair(name, paramValue(params, name));
        // The SELECT runs through probe_ with the parameters it names. Each non-null value has
        // trailing blanks cut and is compared with its column's limit, so 'abc  ' fits a char(3);
        // a probe that returns nothing raises no error.
        if (const auto rs = probe_(select, used))
          for (const auto &row : rs->rows)
            for (int k = 0; k < limits.size() && k < row.size(); ++k) {
              if (limits[k] < 0 || row.value(k).isNull()) continue;
              QString v = row.value(k).toString();
              while (v.endsWith(u' ')) v.chop(1);
              if (v.size() > limits[k]) return truncated();
            }
      }
    }
  }
  // UPDATE ... SET: each "col = value" of the statement's own block at depth 0 is judged when the
  // value is one token, as in "SET NAME = 'x', AGE = 3".
  if (statement.set >= 0 && !statement.tables.isEmpty()) {
    const int end = a.clauseEnd(0, statement.set);
    for (int i = statement.set + 1; i + 2 < end; ++i) {
      if (a.owner(i) != 0 || t[i].depth != 0 || !t[i].name() || !t[i + 1].sym("=") || a.owner(i + 2) != 0) continue;
      // The target follows SET, a comma, or the dot of "k.NAME".
      if (!(t[i - 1].is("SET") || t[i - 1].sym(",") || t[i - 1].sym("."))) continue;
      // The value must be the clause's last token or be followed by a comma, so "SET A = B + 1" is
      // passed over.
      const bool single = i + 3 >= end || t[i + 3].sym(",");
      if (!single) continue;
      QString type;
      // The first table listing the column gives its type; an unknown column leaves the type
      // empty, and valueFor passes an empty type.
      for (const TableRef &ref : statement.tables) {
        type = a.typesOf(ref.name).value(t[i].bare().toUpper());
        if (!type.isEmpty()) break;
      }
      if (auto e = valueFor(type, i + 2)) return e;
    }
  }

  // CONVERT(datetime, '...') of a date SQL Server's datetime cannot hold.
  for (int i = 0; i + 5 < n; ++i)
    if (t[i].is("CONVERT") && t[i + 1].sym("(") && (t[i + 2].is("datetime") || t[i + 2].is("smalldatetime")) && t[i + 3].sym(",") &&
        t[i + 5].sym(")"))
      if (auto e = valueFor(t[i + 2].text.toLower(), i + 4)) return e;

  // For each column reference: the text, ntext and image rules first, then conversions between
  // strings and integers, then literals compared with datetime columns.
  for (const Ref &r : a.refs()) {
    const int owner = a.owner(r.first);
    const Block &b = a.blocks()[owner];
    // Compared: "r op x", "x op r", "r IN (...)".
    int op = -1, other = -1;
    // "r op x": an operator symbol right after the column, and the token after the operator as the
    // other side.
    if (r.last + 2 < n && !operatorName(t[r.last + 1].text).isEmpty() && t[r.last + 1].kind == TokenKind::Symbol) {
      op = r.last + 1;
      other = r.last + 2;
    } else if (r.first >= 2 && t[r.first - 1].kind == TokenKind::Symbol && !operatorName(t[r.first - 1].text).isEmpty()) {
      // "x op r": the token before the operator is the other side; for "k.A = r" the step over the
      // dot moves other from A to k, where refAt still finds k.A.
      op = r.first - 1;
      other = r.first - 2;
      if (other >= 2 && t[other - 1].sym(".")) other -= 2;
    }
    // An assignment (SET col = r, SELECT @v = r) compares nothing.
    if (op >= 0 && (a.marked(other) || (t[other].kind == TokenKind::Word && t[other].text.startsWith(u'@')))) op = -1;
    const bool in = r.last + 1 < n && (t[r.last + 1].is("IN") || (t[r.last + 1].is("NOT") && r.last + 2 < n && t[r.last + 2].is("IN")));
    if (isBlob(r.type)) {
      // A text, ntext or image column compared with anything but NULL gives 402; an other side of
      // unknown type is named varchar.
      if (op >= 0 && !t[other].is("NULL"))
        return RuleError{402, 16, QStringLiteral("The data types %1 and %2 are incompatible in the %3 operator.")
                                      .arg(base(r.type), operandType(a, other, paramTypes).isEmpty() ? QStringLiteral("varchar")
                                                                                                     : operandType(a, other, paramTypes),
                                           operatorName(t[op].text))};
      // IN against a large type is reported as the equal to operator, as in "NOTES IN ('a')".
      if (in)
        return RuleError{402, 16, QStringLiteral("The data types %1 and varchar are incompatible in the equal to operator.").arg(base(r.type))};
      const auto inClause = [&](int clause) { return clause >= 0 && r.first > clause && r.first < a.clauseEnd(owner, clause); };
      // Sorted or grouped by the column itself (not by a function of it).
      const bool itself = a.enclosingOpen(r.first) < (b.orderBy >= 0 && r.first > b.orderBy ? b.orderBy : b.groupBy);
      if (b.select && itself && (inClause(b.orderBy) || inClause(b.groupBy)))
        return RuleError{306, 16, QStringLiteral("The text, ntext, and image data types cannot be compared or sorted, except when "
                                                 "using IS NULL or LIKE operator.")};
    }
    if (op < 0) continue;
    const Tok &o = t[other];
    // A string column compared with an integer: SQL Server converts the
    // column's values, and a stored value that is no number fails.
    const bool integerOther =
        (o.kind == TokenKind::Number && !o.text.contains(u'.') && !o.text.startsWith(QLatin1String("0x"))) ||
        (o.kind == TokenKind::Param && isInteger(paramTypes.value(o.text.mid(1).toUpper())));
    // A string column against an integer literal (no decimal point, no 0x form) or an integer
    // parameter: SQL Server converts each stored value of the column, so one bad row is enough.
    if (isString(r.type) && integerOther) {
      const QString key = r.table.toUpper() + u'.' + r.column.toUpper();
      if (!notNumeric_.contains(key)) {
        QString found;
        // Asks once per table and column for the distinct non-null stored values and keeps the
        // first that is no number; an empty kept value means none was found, so no error.
        if (const auto rs = probe_(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL").arg(r.column, r.table), {}))
          for (const auto &row : rs->rows)
            if (!convertsToInteger(row.value(0).toString())) {
              found = row.value(0).toString();
              break;
            }
        notNumeric_.insert(key, found);
      }
      // With a bad value stored, 245 names the column's type, that value, and int or the
      // parameter's type.
      if (const QString v = notNumeric_.value(key); !v.isEmpty())
        return notConverted(base(r.type),
                            v, o.kind == TokenKind::Number ? QStringLiteral("int") : base(paramTypes.value(o.text.mid(1).toUpper())));
    }
    if (isInteger(r.type)) {
      // An integer column against a string literal or string parameter that is no number: "AGE =
      // 'abc'" gives 245 from varchar to int.
      if (o.kind == TokenKind::String && !convertsToInteger(literal(o))) return notConverted(operandType(a, other, paramTypes), literal(o), base(r.type));
      if (o.kind == TokenKind::Param) {
        const QString pt = base(paramTypes.value(o.text.mid(1).toUpper()));
        const QVariant v = paramValue(params, o.text.mid(1));
        if ((isString(pt) || pt.isEmpty()) && v.typeId() == QMetaType::QString && !convertsToInteger(v.toString()))
          return notConverted(pt.isEmpty() ? QStringLiteral("nvarchar") : pt, v.toString(), base(r.type));
      }
    }
    // The other side of a datetime comparison is judged as if written into the column, so a year
    // before 1753 or a text that is no date is refused.
    if (isDateTime(r.type))
      if (auto e = valueFor(r.type, other); e && (e->number == 242 || e->number == 241)) return e;
  }

  // Rules per SELECT block, each returning its error: DISTINCT over a large type (421), ORDER BY
  // in a nested block without TOP, OFFSET or FOR XML (1033), a select alias used in WHERE (207),
  // ORDER BY under DISTINCT (145) and grouping (8120, 8121, 8127).
  for (int bi = 1; bi < a.blocks().size(); ++bi) {
    const Block &b = a.blocks()[bi];
    // DISTINCT (a UNION's too) over a text, ntext or image column.
    if (b.distinct || b.union_) {
      // Only the list's own tokens at its depth count: a "*" brings in each large column of the
      // tables, or of the named alias's table for "k.*", and a column counts only when it stands
      // alone as an item.
      for (int i = b.listStart; i < b.listEnd; ++i) {
        if (a.owner(i) != bi || t[i].depth != b.depth) continue;
        QString blob;
        if (t[i].sym("*")) {
          const bool qualified = i >= 2 && t[i - 1].sym(".");
          for (const TableRef &ref : b.tables) {
            if (qualified && ref.alias.compare(t[i - 2].bare(), Qt::CaseInsensitive) != 0) continue;
            for (const QString &type : a.typesOf(ref.name))
              if (isBlob(type)) blob = base(type);
          }
        } else if (const auto r = a.refAt(i); r && r->first == i && isBlob(r->type)) {
          // The item is the column itself (not a function of it).
          const bool alone = (i == b.listStart || t[i - 1].sym(",")) &&
                             (r->last + 1 >= b.listEnd || t[r->last + 1].sym(",") || t[r->last + 1].is("AS") || t[r->last + 1].name());
          // The column must start its item and be followed by the list's end, a comma, AS or an
          // alias, so "SELECT DISTINCT NOTES" is refused and "SELECT DISTINCT LEFT(NOTES, 5)" is
          // not.
          if (alone) blob = base(r->type);
        }
        if (!blob.isEmpty())
          return RuleError{421, 16, QStringLiteral("The %1 data type cannot be selected as DISTINCT because it is not comparable.").arg(blob)};
      }
    }
    // ORDER BY in a subquery or derived table, without TOP.
    if (b.depth > 0 && b.orderBy >= 0 && !b.top && !b.offset && !b.forXml)
      return RuleError{1033, 15, QStringLiteral("The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, "
                                                "and common table expressions, unless TOP, OFFSET or FOR XML is also specified.")};
    // A select list's alias is no column of the WHERE clause (SQLite
    // reads it as the expression it names).
    bool known = !b.tables.isEmpty();
    // Judged only when every table's columns are known and no derived table supplies others;
    // otherwise a name in WHERE may still be a real column.
    for (const TableRef &ref : b.tables) known = known && !a.typesOf(ref.name).isEmpty();
    if (b.where >= 0 && !b.derived && known) {
      QSet<QString> aliases;
      for (const ListItem &item : listItems(a, bi))
        if (!item.alias.isEmpty()) aliases << item.alias.toUpper();
      const int end = a.clauseEnd(bi, b.where);
      for (int k = b.where + 1; k < end && !aliases.isEmpty(); ++k) {
        // Names of this block only; calls, qualifiers, later qualified parts, aliases after AS and
        // resolved columns are not taken for aliases.
        if (a.owner(k) != bi || !t[k].name() || keywords().contains(t[k].text.toUpper())) continue;
        if ((k + 1 < n && (t[k + 1].sym("(") || t[k + 1].sym("."))) || t[k - 1].sym(".") || t[k - 1].is("AS") || a.refAt(k)) continue;
        // A type or a datepart: CONVERT(time, ...), DATEADD(day, ...).
        static const QSet<QString> typeFirst = {QStringLiteral("CONVERT"), QStringLiteral("TRY_CONVERT"), QStringLiteral("DATEADD"),
                                                QStringLiteral("DATEDIFF"), QStringLiteral("DATEPART"), QStringLiteral("DATENAME")};
        if (k >= 2 && t[k - 1].sym("(") && t[k - 2].kind == TokenKind::Word && typeFirst.contains(t[k - 2].text.toUpper())) continue;
        // A WHERE name matching a select alias: "SELECT AGE * 2 AS a2 FROM t WHERE a2 > 4" gives
        // 207.
        if (aliases.contains(t[k].bare().toUpper()))
          return RuleError{207, 16, QStringLiteral("Invalid column name '%1'.").arg(t[k].bare())};
      }
    }
    // SELECT DISTINCT sorts by what it selects: an ORDER BY item is a
    // select-list item, its alias or its position.
    if (b.distinct && b.orderBy >= 0) {
      // Keys for each item: its joined text, its alias and, for a plain column, "#TABLE.COLUMN",
      // the "#" keeping those keys apart from texts. A "*" item turns the check off.
      const QVector<ListItem> items = listItems(a, bi);
      QSet<QString> listed;
      bool star = false;
      for (const ListItem &item : items) {
        listed << item.text;
        if (!item.alias.isEmpty()) listed << item.alias.toUpper();
        if (item.text.endsWith(u'*')) star = true;
        if (item.first == item.last || (item.last == item.first + 2 && t[item.first + 1].sym(".")))
          if (const auto r = a.refAt(item.last)) listed << QStringLiteral("#") + r->table.toUpper() + u'.' + r->column.toUpper();
      }
      const int end = a.clauseEnd(bi, b.orderBy);
      int first = b.orderBy + 2;
      for (int i = b.orderBy + 2; i <= end && !star; ++i) {
        if (i < end && !(t[i].sym(",") && t[i].depth == b.depth)) continue;
        int last = i - 1;
        // ASC or DESC after an item is dropped before comparing.
        if (last > first && (t[last].is("ASC") || t[last].is("DESC"))) --last;
        QString item;
        for (int k = first; k <= last; ++k) item += t[k].text.toUpper();
        // An ORDER BY item passes when it equals an item's text or alias, is a position number, or
        // names the same table column as a plain list item, so "SELECT DISTINCT k.NAME ... ORDER
        // BY NAME" passes through the "#" key.
        bool found = listed.contains(item) || (first == last && t[first].kind == TokenKind::Number);
        if (!found && (first == last || (last == first + 2 && t[first + 1].sym("."))))
          if (const auto r = a.refAt(last)) found = listed.contains(QStringLiteral("#") + r->table.toUpper() + u'.' + r->column.toUpper());
        if (!found)
          return RuleError{145, 15, QStringLiteral("ORDER BY items must appear in the select list if SELECT DISTINCT is specified.")};
        first = i + 1;
      }
    }
    // A grouped select list takes grouped columns and aggregates only.
    bool aggregated = false;
    // A list aggregate counts only when its argument lies inside a non-window aggregate, so a
    // COUNT(*) OVER () alone does not make the block grouped.
    for (int i = b.listStart; i < b.listEnd; ++i)
      if (a.owner(i) == bi && isAggregate(t[i]) && i + 1 < n && t[i + 1].sym("(") && a.insideAggregate(i + 2, bi)) aggregated = true;
    if (b.groupBy >= 0 || aggregated) {
      QSet<QString> grouped;  // table.column, and whole expressions
      // grouped holds each GROUP BY expression's joined text and TABLE.COLUMN for each column
      // reference inside the clause.
      if (b.groupBy >= 0) {
        const int end = a.clauseEnd(bi, b.groupBy);
        int first = b.groupBy + 2;
        for (int i = b.groupBy + 2; i <= end; ++i) {
          if (i == end || (t[i].sym(",") && t[i].depth == b.depth)) {
            QString e;
            for (int k = first; k < i; ++k) e += t[k].text.toUpper();
            grouped << e;
            first = i + 1;
          }
          if (i < end)
            if (const auto r = a.refAt(i); r && r->first == i) grouped << r->table.toUpper() + u'.' + r->column.toUpper();
        }
      }
      int itemStart = b.listStart;
      for (int i = b.listStart; i <= b.listEnd; ++i) {
        if (i < b.listEnd && !(t[i].sym(",") && t[i].depth == b.depth && a.owner(i) == bi)) continue;
        QString item;
        int itemEnd = i;
        // The item without its alias.
        if (itemEnd - 2 >= itemStart && t[itemEnd - 2].is("AS")) itemEnd -= 2;
        for (int k = itemStart; k < itemEnd; ++k) item += t[k].text.toUpper();
        // Otherwise each column of this block outside an aggregate must be grouped; columns of an
        // outer block and those inside subqueries are left alone. "SELECT k.NAME, COUNT(*) FROM
        // KRBOOK k" gives 8120 for k.NAME.
        if (!grouped.contains(item)) {
          for (int k = itemStart; k < itemEnd; ++k) {
            const auto r = a.refAt(k);
            if (!r || r->first != k || r->block != bi || a.owner(k) != bi || a.insideAggregate(k, bi)) continue;
            if (grouped.contains(r->table.toUpper() + u'.' + r->column.toUpper())) continue;
            return RuleError{8120, 16, QStringLiteral("Column '%1.%2' is invalid in the select list because it is not contained in "
                                                      "either an aggregate function or the GROUP BY clause.")
                                           .arg(r->qualifier, r->column)};
          }
        }
        itemStart = i + 1;
      }
      // So do HAVING (8121) and ORDER BY (8127), beside the select list's
      // aliases and positions.
      QSet<QString> aliases;
      for (const ListItem &item : listItems(a, bi))
        if (!item.alias.isEmpty()) aliases << item.alias.toUpper();
      // HAVING is judged as one whole condition and ORDER BY item by item after its two keywords;
      // a grouped expression, a select alias or a position number passes whole.
      for (const auto &[clause, number, name] :
           {std::tuple{b.having, 8121, QStringLiteral("HAVING")}, std::tuple{b.orderBy, 8127, QStringLiteral("ORDER BY")}}) {
        if (clause < 0) continue;
        const int end = a.clauseEnd(bi, clause);
        // Item by item (ORDER BY's; HAVING's whole condition is one).
        int first = clause + (clause == b.orderBy ? 2 : 1);
        for (int i = first; i <= end; ++i) {
          if (i < end && !(clause == b.orderBy && t[i].sym(",") && t[i].depth == b.depth)) continue;
          int last = i - 1;
          if (last > first && (t[last].is("ASC") || t[last].is("DESC"))) --last;
          QString item;
          for (int k = first; k <= last; ++k) item += t[k].text.toUpper();
          const bool whole = grouped.contains(item) || aliases.contains(item) || (first == last && t[first].kind == TokenKind::Number);
          for (int k = first; k <= last && !whole; ++k) {
            const auto r = a.refAt(k);
            if (!r || r->first != k || r->block != bi || a.owner(k) != bi || a.insideAggregate(k, bi)) continue;
            if (grouped.contains(r->table.toUpper() + u'.' + r->column.toUpper())) continue;
            return RuleError{number, 16, QStringLiteral("Column \"%1.%2\" is invalid in the %3 clause because it is not contained "
                                                        "in either an aggregate function or the GROUP BY clause.")
                                             .arg(r->qualifier, r->column, name)};
          }
          first = i + 1;
        }
      }
    }
  }

  // ISNULL's replacement converted to the first argument's type.
  for (int i = 0; i + 3 < n; ++i) {
    // ISNULL(intcol, 'text') converts the replacement to the column's integer type, so a text that
    // is no number gives 245.
    if (!t[i].is("ISNULL") || !t[i + 1].sym("(")) continue;
    const auto r = a.refAt(i + 2);
    // The first argument must be exactly one column reference followed by a comma, and the
    // replacement a single string literal right before ")".
    if (!r || r->first != i + 2 || r->last + 2 >= n || !t[r->last + 1].sym(",")) continue;
    const int arg = r->last + 2;
    if (isInteger(r->type) && t[arg].kind == TokenKind::String && t[arg + 1].sym(")") && !convertsToInteger(literal(t[arg])))
      return notConverted(QStringLiteral("varchar"), literal(t[arg]), base(r->type));
  }

  // A subquery where one value is expected returns at most one row.
  for (int bi = 1; bi < a.blocks().size(); ++bi) {
    // Error 512: a nested SELECT with FROM, in parentheses, neither TOP 1 nor union_, used where
    // one value is expected; a probe query tells whether it returns more than one row for any
    // outer row.
    const Block &b = a.blocks()[bi];
    if (b.depth == 0 || b.open <= 0 || b.from < 0 || b.topOne || b.union_) continue;
    const Tok &before = t[b.open - 1];
    // Places that take many rows are passed over: IN, EXISTS, FROM, JOIN, ANY, ALL, SOME, a CTE's
    // "AS (", APPLY, a ")" before the "(", and a function or other non-keyword name.
    if (before.is("IN") || before.is("EXISTS") || before.is("FROM") || before.is("JOIN") || before.is("ANY") || before.is("ALL") ||
        before.is("SOME") || before.is("AS") || before.is("APPLY") || before.sym(")") ||
        (before.name() && !keywords().contains(before.text.toUpper())))
      continue;
    // After a comma or "(", the subquery is passed over inside an IN or EXISTS list, or when it is
    // a derived table in the parent's FROM at the parent's depth.
    if (before.sym(",") || before.sym("(")) {
      // In a list: an IN list's or a derived table's place is no scalar.
      const int list = a.enclosingOpen(b.open);
      if (list > 0 && (t[list - 1].is("IN") || t[list - 1].is("EXISTS"))) continue;
      const Block &p = a.blocks()[a.owner(b.open)];
      if (p.from >= 0 && b.open > p.from && b.open < a.clauseEnd(a.owner(b.open), p.from) && t[b.open].depth == p.depth) continue;
    }
    bool aggregated = false;
    for (int i = b.listStart; i < b.listEnd; ++i)
      if (a.owner(i) == bi && isAggregate(t[i])) aggregated = true;
    // An aggregate without GROUP BY returns a single row.
    if (aggregated && b.groupBy < 0) continue;
    const int stop = b.orderBy >= 0 ? b.orderBy - 1 : b.end - 1;
    // The row count: "SELECT COUNT(*)" over the block's own FROM up to before ORDER BY; with GROUP
    // BY or DISTINCT the block becomes the derived table hv_rows, so groups or distinct rows are
    // counted instead.
    const QString count = b.groupBy < 0 && !b.distinct
                              ? QStringLiteral("SELECT COUNT(*) ") + a.text(b.from, stop)
                              : QStringLiteral("SELECT COUNT(*) FROM (%1) AS hv_rows").arg(a.text(b.start, stop));
    const int pi = b.parent;
    const Block &p = a.blocks()[pi];
    QString probe;
    QString fromText;
    if (p.from >= 0) {
      // The outer rows come from the parent's FROM clause, or from an UPDATE or DELETE target with
      // its alias, so correlated names in the count resolve for each outer row.
      fromText = a.text(p.from + 1, a.clauseEnd(pi, p.from) - 1);
    } else if (!p.select && !p.tables.isEmpty() && (a.statementIs("UPDATE") || a.statementIs("DELETE"))) {
      fromText = p.tables.front().name + u' ' + p.tables.front().alias;
    }
    if (fromText.isEmpty()) {
      // Without outer rows the count stands alone, and the probe gives 1 when it exceeds 1.
      probe = QStringLiteral("SELECT CASE WHEN (%1) > 1 THEN 1 ELSE 0 END").arg(count);
    } else {
      // The outer WHERE stays as a filter, unless the subquery is itself part of it.
      const bool inWhere = p.where >= 0 && b.open > p.where && b.open < a.clauseEnd(pi, p.where);
      QString where = QStringLiteral("(%1) > 1").arg(count);
      if (!inWhere && p.where >= 0) where = QStringLiteral("(%1) AND %2").arg(a.text(p.where + 1, a.clauseEnd(pi, p.where) - 1), where);
      probe = QStringLiteral("SELECT TOP 1 1 FROM %1 WHERE %2").arg(fromText, where);
    }
    hv::db::ParamValues used;
    for (const QString &name : hv::db::parameterNames(probe)) used << qMakePair(name, paramValue(params, name));
    const auto rs = probe_(probe, used);
    // A 1 from the probe means some count exceeds 1 and gives 512; a probe that does not run gives
    // no error.
    if (rs && !rs->rows.empty() && rs->rows.front().value(0).toInt() == 1)
      return RuleError{512, 16, QStringLiteral("Subquery returned more than 1 value. This is not permitted when the subquery follows "
                                               "=, !=, <, <= , >, >= or when the subquery is used as an expression.")};
  }
  return std::nullopt;
}

// The time of day of a value compared with time literals, as SQL Server
// compares them ('08:15:59.999'): the embedded suite's CONVERT(time, ...)
// gives the time of day on 1900-01-01 in whole seconds.
static QString embeddedTimesOfDay(QString sql) {
  // Matches "CONVERT(time, x) BETWEEN 'hh:mm:ss[.f]' AND 'hh:mm:ss[.f]'" with x free of
  // parentheses.
  static const QRegularExpression between(
      QStringLiteral(R"((CONVERT\s*\(\s*time\s*,[^()]*\)\s+BETWEEN\s+)'(\d\d:\d\d:\d\d)(?:\.\d+)?'(\s+AND\s+)'(\d\d:\d\d:\d\d)(?:\.\d+)?')"),
      QRegularExpression::CaseInsensitiveOption);
  // Each bound gets the date 1900-01-01 and loses its fraction, so '08:15:59.999' becomes
  // '1900-01-01 08:15:59'.
  sql.replace(between, QStringLiteral("\\1'1900-01-01 \\2'\\3'1900-01-01 \\4'"));
  return sql;
}

// SQL Server reads its unambiguous date-time literal ('20270102 08:15:00',
// 'yyyyMMdd hh:mm[:ss[.fff]]') as a date wherever it meets a date: the
// embedded suite stores and compares 'yyyy-MM-dd hh:mm:ss', so such a
// literal is given in that form (a text compared as text would be ordered
// by its digits and match nothing stored).
static QString embeddedDateLiterals(const QString &sql) {
  // A text without a quote cannot hold such a literal and comes back unchanged.
  if (!sql.contains(u'\'')) return sql;
  static const QRegularExpression form(
      QStringLiteral(R"(^N?'(\d{4})(\d{2})(\d{2}) (\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?'$)"),
      QRegularExpression::CaseInsensitiveOption);
  // The output is rebuilt from every token, trivia included, so only the matching literals change.
  const QVector<Token> tokens = hv::db::tokenize(sql);
  QString out;
  out.reserve(sql.size());
  for (const Token &tok : tokens) {
    const auto m = tok.kind == TokenKind::String ? form.match(tok.text) : QRegularExpressionMatch();
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // A fraction is right-padded to milliseconds: '.5' reads as 500.
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                  m.captured(7).leftJustified(3, u'0').toInt());
    // A non-match, or a date or time that does not exist such as '20270230 08:15', keeps its text.
    if (!m.hasMatch() || !d.isValid() || !t.isValid()) {
      out += tok.text;
      continue;
    }
    // '20270102 08:15' becomes '2027-01-02 08:15:00', and milliseconds are written only when they
    // are not zero.
    out += hv::db::quotedSqlString(QDateTime(d, t).toString(t.msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                                      : QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  }
  return out;
}

// SQL Server compares texts by the database's collation, without regard
// to case, and pads the shorter with blanks: 'Active ' = 'ACTIVE'. A
// string column compared with a string literal (=, <>, <, >, ..., IN of
// literals) is compared so here; and AVG of an integer column is an
// integer, cut toward zero, as the server computes it.
static QString serverComparisons(const QString &sql, const TSqlRules::ColumnTypes &types) {
  // Without a quote or AVG there is nothing to rewrite.
  if (!sql.contains(u'\'') && !sql.contains(QLatin1String("AVG"), Qt::CaseInsensitive)) return sql;
  const Analysis a(sql, types);
  const QVector<Tok> &t = a.toks();
  const int n = a.size();
  // Insertions keyed by source position; texts at one position add up, so several wraps opening or
  // closing at the same spot stay nested.
  QMap<int, QString> inserts;  // source position -> text put before it (in order)
  auto wrap = [&](int first, int last) {
    inserts[t[first].pos] += QStringLiteral("UPPER(RTRIM(");
    const int end = t[last].pos + int(t[last].text.size());
    // The closing text is prepended, so it lands before any opening already waiting at the same
    // position.
    inserts[end] = QStringLiteral("))") + inserts.value(end);
  };
  QSet<int> wrapped;
  for (const Ref &r : a.refs()) {
    // AVG over an integer column becomes CAST(AVG(AGE) AS int), which turns the average into an
    // integer cut toward zero.
    if (isInteger(r.type) && r.first >= 2 && t[r.first - 1].sym("(") && t[r.first - 2].is("AVG") && r.last + 1 < n &&
        t[r.last + 1].sym(")")) {
      inserts[t[r.first - 2].pos] += QStringLiteral("CAST(");
      const int end = t[r.last + 1].pos + 1;
      inserts[end] = QStringLiteral(" AS int)") + inserts.value(end);
      continue;
    }
    if (!isString(r.type)) continue;
    // A select list's "name = value" names its column: no comparison.
    const Block &b = a.blocks()[a.owner(r.first)];
    // A column that starts a select-list item is left alone, since "NAME = 'x'" there names the
    // column.
    if (b.select && r.first >= b.listStart && r.first < b.listEnd && r.first > 0 &&
        (t[r.first - 1].is("SELECT") || t[r.first - 1].is("DISTINCT") || t[r.first - 1].sym(",")))
      continue;
    QVector<int> literals;
    // "col op 'literal'", unless a "+" or "." follows the literal, which makes it part of a longer
    // expression.
    const bool after = r.last + 2 < n && t[r.last + 1].kind == TokenKind::Symbol && !operatorName(t[r.last + 1].text).isEmpty() &&
                       t[r.last + 2].kind == TokenKind::String && !(r.last + 3 < n && (t[r.last + 3].sym("+") || t[r.last + 3].sym(".")));
    // "'literal' op col", unless a "+" precedes the literal.
    const bool before = r.first >= 2 && t[r.first - 1].kind == TokenKind::Symbol && !operatorName(t[r.first - 1].text).isEmpty() &&
                        t[r.first - 2].kind == TokenKind::String && !(r.first >= 3 && t[r.first - 3].sym("+"));
    // "'Alias' = column" in a select list names its column too.
    const int lit = r.first - 2;
    // "'Alias' = column" at an item's start names the column, so nothing is wrapped.
    const bool named = before && b.select && lit >= b.listStart && lit < b.listEnd &&
                       (lit == b.listStart || t[lit - 1].is("SELECT") || t[lit - 1].is("DISTINCT") || t[lit - 1].sym(","));
    if (named) continue;
    if (after) literals << r.last + 2;
    if (before) literals << lit;
    int in = r.last + 1;
    if (in < n && t[in].is("NOT")) ++in;
    // "col [NOT] IN (...)": wrapped only when the list holds nothing but string literals and
    // commas.
    if (in + 1 < n && t[in].is("IN") && t[in + 1].sym("(")) {
      bool onlyLiterals = true;
      QVector<int> list;
      int j = in + 2;
      for (; j < n && !(t[j].sym(")") && t[j].depth == t[in + 1].depth); ++j) {
        if (t[j].kind == TokenKind::String) list << j;
        else if (!t[j].sym(",")) onlyLiterals = false;
      }
      if (onlyLiterals && !list.isEmpty()) literals += list;
    }
    // Each reference is wrapped once: "k.STATUS = 'Active '" becomes "UPPER(RTRIM(k.STATUS)) =
    // UPPER(RTRIM('Active '))".
    if (literals.isEmpty() || wrapped.contains(r.first)) continue;
    wrapped << r.first;
    wrap(r.first, r.last);
    for (int l : std::as_const(literals)) wrap(l, l);
  }
  if (inserts.isEmpty()) return sql;
  QString out = sql;
  // Inserted from the last position back, so earlier offsets stay valid.
  for (auto it = inserts.constEnd(); it != inserts.constBegin();) {
    --it;
    out.insert(it.key(), it.value());
  }
  return out;
}

// Applies the rewrites in order (date literals, then times of day, then comparisons). It then cuts
// ISNULL replacements of sized text columns to the column's length, analysing the rewritten text
// afresh so the token offsets match it.
QString TSqlRules::asServerComputes(const QString &text) {
  const QString sql = serverComparisons(embeddedTimesOfDay(embeddedDateLiterals(text)), types_);
  if (!sql.contains(QLatin1String("ISNULL"), Qt::CaseInsensitive)) return sql;
  const Analysis a(sql, types_);
  const QVector<Tok> &t = a.toks();
  const int n = a.size();
  QVector<QPair<int, int>> cuts;  // [from, to) source positions, the length
  QVector<int> lengths;
  // ISNULL(col, replacement) with col a text column of known length: "ISNULL(k.NAME, 'unknown
  // value')" on a varchar(5) becomes "ISNULL(k.NAME, SUBSTRING('unknown value', 1, 5))".
  for (int i = 0; i + 3 < n; ++i) {
    if (!t[i].is("ISNULL") || !t[i + 1].sym("(")) continue;
    const auto r = a.refAt(i + 2);
    if (!r || r->first != i + 2 || r->last + 2 >= n || !t[r->last + 1].sym(",")) continue;
    const int limit = stringLength(r->type);
    if (limit < 0) continue;
    const int arg = r->last + 2;
    int close = arg;
    while (close < n && !(t[close].sym(")") && t[close].depth == t[i + 1].depth)) ++close;
    // The replacement runs up to the call's ")" at the depth of its "("; an empty replacement is
    // left alone.
    if (close >= n || close == arg) continue;
    cuts << qMakePair(t[arg].pos, t[close - 1].pos + int(t[close - 1].text.size()));
    lengths << limit;
  }
  QString out = sql;
  // Cuts are applied from the last one back, and each end is inserted before its start, so no
  // insertion shifts a position still to come.
  for (int k = int(cuts.size()) - 1; k >= 0; --k) {
    out.insert(cuts[k].second, QStringLiteral(", 1, %1)").arg(lengths[k]));
    out.insert(cuts[k].first, QStringLiteral("SUBSTRING("));
  }
  return out;
}

}  // namespace hv::test::tds
