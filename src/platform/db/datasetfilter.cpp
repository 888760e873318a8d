/*
 * Turns a filter expression's text into a tree of nodes and tests records against it. tokenize
 * splits the text into tokens, and Parser builds the tree by recursive descent, with OR binding
 * loosest, then AND, then NOT, then comparisons and parentheses. evaluate walks the tree, reading
 * each field's value through the ValueOf callback the caller passes to matches. Text that is empty
 * or only blanks builds no tree and lets every record through. Bad text raises DbError when the
 * expression is constructed.
 */
#include "platform/db/datasetfilter.h"

#include <QDateTime>

#include "platform/db/dberror.h"

namespace hv::db {

// And and Or use both children, Not uses only left, and Compare holds op with two operand
// children. An operand is a Field (name) or a Literal (value).
struct FilterExpression::Node {
  enum Kind { And, Or, Not, Compare, Field, Literal } kind = Literal;
  QString op;    // comparison operator
  QString name;  // field name
  QVariant value;
  std::unique_ptr<Node> left, right;
};

namespace {

using Node = FilterExpression::Node;

struct Token {
  enum Type { Name, Number, Text, Op, Open, Close, End } type = End;
  QString text;
};

// The list always ends with an End token, so peek() in the parser never reads past it. Quoted text
// doubles a quote to hold one: 'O''Hara' gives O'Hara. A name in brackets, such as [Arrival Date],
// may contain blanks.
QList<Token> tokenize(const QString &s) {
  QList<Token> out;
  int i = 0;
  const int n = int(s.size());
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == u'(' || c == u')') {
      out.append(Token{c == u'(' ? Token::Open : Token::Close, QString(c)});
      ++i;
    } else if (c == u'\'') {
      QString text;
      ++i;
      for (;;) {
        // Reached when the text ends before the closing quote, as in Name = 'abc.
        if (i >= n) throw DbError(QStringLiteral("Filter expression: unterminated text in \"%1\"").arg(s));
        if (s[i] == u'\'') {
          if (i + 1 < n && s[i + 1] == u'\'') {
            text += u'\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += s[i++];
      }
      out.append(Token{Token::Text, text});
    } else if (c == u'<' || c == u'>' || c == u'=') {
      // Operators may carry blanks between their two signs ("> =").
      QString op(c);
      int j = i + 1;
      while (j < n && s[j].isSpace()) ++j;
      // Only <>, <= and >= are joined into one operator. In "= =" or "=>", the second sign becomes
      // its own Op token, which the parser then refuses.
      if (j < n && ((c == u'<' && (s[j] == u'>' || s[j] == u'=')) || (c == u'>' && s[j] == u'='))) {
        op += s[j];
        i = j + 1;
      } else {
        i = i + 1;
      }
      out.append(Token{Token::Op, op});
    } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
      int j = i;
      while (j < n && (s[j].isDigit() || s[j] == u'.')) ++j;
      out.append(Token{Token::Number, s.mid(i, j - i)});
      i = j;
    } else if (c.isLetter() || c == u'_' || c == u'[') {
      if (c == u'[') {
        // The name runs to the first ']' after the opening bracket, so a name cannot contain ']'.
        const int close = int(s.indexOf(u']', i));
        if (close < 0) throw DbError(QStringLiteral("Filter expression: unterminated name in \"%1\"").arg(s));
        out.append(Token{Token::Name, s.mid(i + 1, close - i - 1)});
        i = close + 1;
      } else {
        int j = i;
        while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_')) ++j;
        out.append(Token{Token::Name, s.mid(i, j - i)});
        i = j;
      }
    } else {
      throw DbError(QStringLiteral("Filter expression: unexpected '%1' in \"%2\"").arg(c).arg(s));
    }
  }
  out.append(Token{Token::End, {}});
  return out;
}

class Parser {
 public:
  Parser(const QString &text) : text_(text), tokens_(tokenize(text)) {}

  // The whole text must be used up: in "A = 1 B", parsing stops at B and fails there.
  std::unique_ptr<Node> parse() {
    auto node = orExpr();
    if (peek().type != Token::End) fail();
    return node;
  }

 private:
  const Token &peek() const { return tokens_[pos_]; }
  bool keyword(const char *word) const {
    return peek().type == Token::Name && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }
  [[noreturn]] void fail() const {
    throw DbError(QStringLiteral("Filter expression: cannot read \"%1\" near \"%2\"").arg(text_, peek().text));
  }
  static std::unique_ptr<Node> join(Node::Kind kind, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->left = std::move(l);
    node->right = std::move(r);
    return node;
  }
  // Because AND is parsed below OR, "A=1 OR B=2 AND C=3" reads as A=1 OR (B=2 AND C=3).
  std::unique_ptr<Node> orExpr() {
    auto node = andExpr();
    while (keyword("OR")) {
      ++pos_;
      node = join(Node::Or, std::move(node), andExpr());
    }
    return node;
  }
  std::unique_ptr<Node> andExpr() {
    auto node = notExpr();
    while (keyword("AND")) {
      ++pos_;
      node = join(Node::And, std::move(node), notExpr());
    }
    return node;
  }
  std::unique_ptr<Node> notExpr() {
    if (keyword("NOT")) {
      ++pos_;
      // Recursing here lets NOT repeat, as in NOT NOT A = 1.
      return join(Node::Not, notExpr(), nullptr);
    }
    return comparison();
  }
  // A bare operand is not a condition: "Active" alone fails, and it must be written "Active =
  // TRUE". A parenthesis starts a full OR expression again.
  std::unique_ptr<Node> comparison() {
    if (peek().type == Token::Open) {
      ++pos_;
      auto inner = orExpr();
      if (peek().type != Token::Close) fail();
      ++pos_;
      return inner;
    }
    auto left = operand();
    if (peek().type != Token::Op) fail();
    const QString op = tokens_[pos_++].text;
    auto node = join(Node::Compare, std::move(left), operand());
    node->op = op;
    return node;
  }
  // The words TRUE, FALSE and NULL become literals in any letter case. Every other name is a
  // field.
  std::unique_ptr<Node> operand() {
    auto node = std::make_unique<Node>();
    const Token t = peek();
    ++pos_;
    switch (t.type) {
      case Token::Number:
        node->value = t.text.contains(u'.') ? QVariant(t.text.toDouble()) : QVariant(t.text.toLongLong());
        break;
      case Token::Text:
        node->value = t.text;
        break;
      case Token::Name:
        if (t.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) node->value = true;
        else if (t.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) node->value = false;
        else if (t.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) node->value = QVariant();
        else {
          node->kind = Node::Field;
          node->name = t.text;
        }
        break;
      default:
        // Steps back so the failure message names the token that was not an operand.
        --pos_;
        fail();
    }
    return node;
  }

  QString text_;
  QList<Token> tokens_;
  int pos_ = 0;
};

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

bool isNumeric(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

// -1, 0, 1.
int compareValues(const QVariant &a, const QVariant &b) {
  if (isNumeric(a) && isNumeric(b)) {
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime) {
    const QDateTime x = a.toDateTime(), y = b.toDateTime();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (isNumeric(a) || isNumeric(b)) {
    bool okA = false, okB = false;
    const double x = a.toString().toDouble(&okA), y = b.toString().toDouble(&okB);
    if (okA && okB) return x < y ? -1 : (x > y ? 1 : 0);
    // TRUE/FALSE against a text such as "True".
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool) {
      const bool p = a.toBool(), q = b.toBool();
      return p == q ? 0 : (p ? 1 : -1);
    }
  }
  return QString::compare(a.toString(), b.toString());
}

QVariant valueOfOperand(const Node &n, const FilterExpression::ValueOf &valueOf) {
  return n.kind == Node::Field ? valueOf(n.name) : n.value;
}

// AND and OR stop as soon as the left side decides the result.
bool evaluate(const Node &n, const FilterExpression::ValueOf &valueOf) {
  switch (n.kind) {
    case Node::And:
      return evaluate(*n.left, valueOf) && evaluate(*n.right, valueOf);
    case Node::Or:
      return evaluate(*n.left, valueOf) || evaluate(*n.right, valueOf);
    case Node::Not:
      return !evaluate(*n.left, valueOf);
    case Node::Compare: {
      const bool nullLiteralLeft = n.left->kind == Node::Literal && isNull(n.left->value);
      const bool nullLiteralRight = n.right->kind == Node::Literal && isNull(n.right->value);
      const QVariant a = valueOfOperand(*n.left, valueOf), b = valueOfOperand(*n.right, valueOf);
      // A NULL literal only makes sense with = and <>. "Notes = NULL" is true when the other side
      // is null, and "Notes < NULL" is always false.
      if (nullLiteralLeft || nullLiteralRight) {
        const bool otherNull = nullLiteralRight ? isNull(a) : isNull(b);
        if (n.op == QLatin1String("=")) return otherNull;
        if (n.op == QLatin1String("<>")) return !otherNull;
        return false;
      }
      // A null field value makes every other comparison false, including <>. So a row whose Status
      // is null fails Status <> 'X'.
      if (isNull(a) || isNull(b)) return false;
      const int c = compareValues(a, b);
      if (n.op == QLatin1String("=")) return c == 0;
      if (n.op == QLatin1String("<>")) return c != 0;
      if (n.op == QLatin1String("<")) return c < 0;
      if (n.op == QLatin1String("<=")) return c <= 0;
      if (n.op == QLatin1String(">")) return c > 0;
      if (n.op == QLatin1String(">=")) return c >= 0;
      return false;
    }
    default:
      return !isNull(n.value) && n.value.toBool();
  }
}

}  // namespace

FilterExpression::FilterExpression(const QString &text) {
  // Errors from the tokenizer and parser come out of this constructor, so an expression that
  // exists is always readable.
  if (!text.trimmed().isEmpty()) root_ = Parser(text).parse();
}
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression &&) noexcept = default;
FilterExpression &FilterExpression::operator=(FilterExpression &&) noexcept = default;

// When there is no tree, matches returns true without calling valueOf.
bool FilterExpression::matches(const ValueOf &valueOf) const { return !root_ || evaluate(*root_, valueOf); }

}  // namespace hv::db
