#include "platform/db/writehold.h"

#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sessioncheck.h"
#include "platform/db/sqltokens.h"

namespace hv::db {

namespace {

std::vector<WriteHold *> &holds() {
  static std::vector<WriteHold *> h;  // main thread only, as every database call
  return h;
}
thread_local int pauses = 0;  // WriteHoldPause

// Token positions that are not blanks or comments.
struct Words {
  QVector<Token> t;
  std::vector<int> at;  // indexes of meaningful tokens
  const Token &operator[](int i) const { return t[at[size_t(i)]]; }
  int size() const { return int(at.size()); }
  bool word(int i, const char *w) const { return i >= 0 && i < size() && (*this)[i].isWord(w); }
  bool symbol(int i, const char *s) const { return i >= 0 && i < size() && (*this)[i].isSymbol(s); }
  bool isName(int i) const {
    return i >= 0 && i < size() && ((*this)[i].kind == TokenKind::Word || (*this)[i].kind == TokenKind::QuotedName);
  }
};

// "TOP (n)" / "TOP n" / "TOP (n) PERCENT" after UPDATE, DELETE, INSERT or MERGE.
int skipTop(const Words &w, int i) {
  if (!w.word(i, "TOP")) return i;
  ++i;
  if (w.symbol(i, "(")) {
    int depth = 0;
    for (; i < w.size(); ++i) {
      if (w.symbol(i, "(")) ++depth;
      if (w.symbol(i, ")") && --depth == 0) return w.word(i + 1, "PERCENT") ? i + 2 : i + 1;
    }
    return i;
  }
  ++i;  // the number
  return w.word(i, "PERCENT") ? i + 1 : i;
}

// A dotted name starting at `i`: its parts ("" for a part left out, as in
// DB..T). Empty when no name stands there.
QStringList dottedName(const Words &w, int i) {
  QStringList parts;
  if (w.symbol(i, ".")) return parts;
  if (!w.isName(i)) return parts;
  parts << w[i].name();
  ++i;
  while (w.symbol(i, ".")) {
    ++i;
    if (w.symbol(i, ".")) {
      parts << QString();
      continue;
    }
    if (!w.isName(i)) break;
    parts << w[i].name();
    ++i;
  }
  return parts;
}

// A table's name: its database (upper case) and its object. A table
// variable (@t) is the batch's own: nothing is stored.
bool tableTarget(const QStringList &parts, const QString &verb, QVector<WriteTarget> &out, int columnParts = 0) {
  const int n = int(parts.size()) - columnParts;
  if (n <= 0) return false;
  const QString object = parts[n - 1];
  if (object.startsWith(u'@')) return true;
  const QString database = n >= 3 ? parts[n - 3].toUpper() : QString();
  out.append(WriteTarget{verb, database, object});
  return true;
}

}  // namespace

QVector<WriteTarget> writeTargets(const QString &sql) {
  Words w;
  w.t = tokenize(sql);
  for (int i = 0; i < w.t.size(); ++i)
    if (!w.t[i].isTrivia()) w.at.push_back(i);
  QVector<WriteTarget> out;
  for (int i = 0; i < w.size(); ++i) {
    if (w[i].kind != TokenKind::Word) continue;
    // "ON DELETE CASCADE" / "ON UPDATE ..." of a table's definition, and
    // "UPDATE(column)" of a trigger, change nothing of themselves.
    const bool afterOn = w.word(i - 1, "ON");
    if (w[i].isWord("INSERT") || w[i].isWord("MERGE")) {
      const QString verb = w[i].text.toUpper();
      int j = skipTop(w, i + 1);
      if (w.word(j, "INTO")) ++j;
      if (w.word(j, "EXEC") || w.word(j, "EXECUTE")) continue;  // INSERT ... EXEC: the EXEC is seen next
      tableTarget(dottedName(w, j), verb, out);
      i = j;
    } else if (w[i].isWord("UPDATE") && !afterOn && !w.symbol(i + 1, "(")) {
      const int j = skipTop(w, i + 1);
      // MERGE's "WHEN MATCHED THEN UPDATE SET": the MERGE names the table.
      if (w.word(j, "STATISTICS") || w.word(j, "SET")) continue;
      tableTarget(dottedName(w, j), QStringLiteral("UPDATE"), out);
      i = j;
    } else if (w[i].isWord("DELETE") && !afterOn) {
      int j = skipTop(w, i + 1);
      if (w.word(j, "FROM")) ++j;
      // MERGE's "THEN DELETE": the MERGE names the table.
      if (w.word(j, "WHEN") || w.word(j, "OUTPUT")) continue;
      tableTarget(dottedName(w, j), QStringLiteral("DELETE"), out);
      i = j;
    } else if (w[i].isWord("INTO") && !w.word(i - 1, "INSERT") && !w.word(i - 1, "MERGE")) {
      // SELECT ... INTO t, OUTPUT ... INTO t.
      tableTarget(dottedName(w, i + 1), QStringLiteral("INTO"), out);
    } else if (w[i].isWord("TRUNCATE") && w.word(i + 1, "TABLE")) {
      tableTarget(dottedName(w, i + 2), QStringLiteral("TRUNCATE"), out);
      i += 2;
    } else if (w[i].isWord("CREATE") || w[i].isWord("DROP") || w[i].isWord("ALTER")) {
      const QString verb = w[i].text.toUpper();
      int j = i + 1;
      // CREATE [UNIQUE] [CLUSTERED | NONCLUSTERED] INDEX i ON t: the table.
      while (w.word(j, "UNIQUE") || w.word(j, "CLUSTERED") || w.word(j, "NONCLUSTERED")) ++j;
      if (w.word(j, "INDEX")) {
        int k = j + 1;
        while (k < w.size() && !w.word(k, "ON")) ++k;
        tableTarget(dottedName(w, k + 1), verb, out);
        i = k;
        continue;
      }
      if (w.isName(j)) ++j;  // TABLE, VIEW, PROCEDURE, ...
      if (w.word(j, "IF") && w.word(j + 1, "EXISTS")) j += 2;
      tableTarget(dottedName(w, j), verb, out);
      i = j;
    } else if (w[i].isWord("WRITETEXT") || w[i].isWord("UPDATETEXT")) {
      tableTarget(dottedName(w, i + 1), QStringLiteral("UPDATE"), out, 1);
      i += 1;
    } else if (w[i].isWord("EXEC") || w[i].isWord("EXECUTE") ||
               (w[i].isWord("CALL") && (w.symbol(i - 1, "{") || w.symbol(i - 1, "=")))) {
      int j = i + 1;
      // EXEC @result = name
      if (w.isName(j) && w[j].text.startsWith(u'@') && w.symbol(j + 1, "=")) j += 2;
      const QStringList parts = dottedName(w, j);
      if (parts.isEmpty() || parts.last().startsWith(u'@')) {
        // A statement or procedure chosen while the batch runs: what it
        // changes cannot be told.
        out.append(WriteTarget{QStringLiteral("EXEC"), QString(), QString()});
      } else {
        QString name = parts.last();
        if (const int semi = name.indexOf(u';'); semi >= 0) name.truncate(semi);
        out.append(WriteTarget{QStringLiteral("EXEC"), parts.size() >= 3 ? parts[parts.size() - 3].toUpper() : QString(),
                               name});
      }
      i = j;
    }
  }
  return out;
}

WriteHold::WriteHold(const QString &reason, Covers covers) : reason_(reason), covers_(std::move(covers)) {
  holds().push_back(this);
}

WriteHold::~WriteHold() { std::erase(holds(), this); }

QString heldWriteReason(const WriteTarget &target) {
  if (pauses > 0) return {};
  const auto &all = holds();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if ((*it)->covers_ && (*it)->covers_(target)) return (*it)->reason_;
  return {};
}

bool writesHeld() { return !holds().empty() && pauses == 0; }

namespace {
std::vector<WriteCheck *> &checks() {
  static std::vector<WriteCheck *> c;  // main thread only, as every database call
  return c;
}
}  // namespace

WriteCheck::WriteCheck(Check check) : check_(std::move(check)) { checks().push_back(this); }

WriteCheck::~WriteCheck() { std::erase(checks(), this); }

void checkWrites(Connection &sender, const QVector<WriteTarget> &targets) {
  if (pauses > 0 || targets.isEmpty() || checks().empty()) return;
  const std::vector<WriteCheck *> now = checks();
  for (WriteCheck *c : now)
    if (c->check_) c->check_(sender, targets);
}

bool writeChecked() { return pauses == 0 && !checks().empty(); }

WriteHoldPause::WriteHoldPause() { ++pauses; }
WriteHoldPause::~WriteHoldPause() { --pauses; }

void refuseHeldWrites(const QVector<WriteTarget> &targets, const QString &database, const QString &what) {
  Q_UNUSED(what);
  if (!writesHeld()) return;
  for (WriteTarget t : targets) {
    if (t.database.isEmpty()) t.database = database.toUpper();
    if (const QString reason = heldWriteReason(t); !reason.isEmpty())
      // The officer's own words: `what` (the program's name of the
      // connection or dataset) stays out of them.
      throw DbError(QStringLiteral("This record is open for viewing only: %1. Nothing was changed.").arg(reason));
  }
}

void refuseOrCheckWrites(Connection &sender, const std::function<QVector<WriteTarget>()> &targets,
                         const QString &what) {
  const bool held = writesHeld();
  if (!held && !writeChecked()) return;
  const QVector<WriteTarget> written = targets();
  if (held) refuseHeldWrites(written, sender.databaseName(), what.isEmpty() ? connectionDisplayName(&sender) : what);
  checkWrites(sender, written);
}

}  // namespace hv::db
