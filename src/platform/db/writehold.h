#pragma once
// Writes held back for a while, whatever window, dataset or helper sends
// them: while a WriteHold lives, every write of the program that it covers
// is refused before it reaches the database. Every write passes here: a
// dataset's edit, insert, post and delete (refused before the officer
// types), and each statement a connection sends (INSERT, UPDATE, DELETE,
// MERGE, SELECT ... INTO, TRUNCATE, CREATE, DROP, ALTER, WRITETEXT,
// UPDATETEXT, EXEC and a procedure call, also inside a batch) and a
// stored value opened for writing.
#include <QString>
#include <QVector>

#include <functional>

namespace hv::db {

class Connection;

// One thing a statement changes: what it does (upper case: "INSERT",
// "UPDATE", "DELETE", "MERGE", "INTO" for SELECT ... INTO, "TRUNCATE",
// "CREATE", "DROP", "ALTER", "EXEC"), the database it names (upper case;
// empty: the connection's own) and the table, procedure or other object
// (without brackets; for an UPDATE or DELETE through an alias, the alias).
struct WriteTarget {
  QString verb;
  QString database;
  QString object;
  bool operator==(const WriteTarget &) const = default;
};

// What a T-SQL text changes; empty for a text that only reads. String
// literals and comments are not looked into.
QVector<WriteTarget> writeTargets(const QString &sql);

class WriteHold {
 public:
  // Whether the hold refuses `target` (its database filled in with the
  // sending connection's own where the text names none).
  using Covers = std::function<bool(const WriteTarget &target)>;
  WriteHold(const QString &reason, Covers covers);
  ~WriteHold();
  WriteHold(const WriteHold &) = delete;
  WriteHold &operator=(const WriteHold &) = delete;
  QString reason() const { return reason_; }

 private:
  QString reason_;
  Covers covers_;
  friend QString heldWriteReason(const WriteTarget &target);
};

// The reason of the latest hold that refuses `target`; empty when none
// does. Reads nothing: update handlers may ask it.
QString heldWriteReason(const WriteTarget &target);
// Whether any hold lives (and is not paused).
bool writesHeld();

// A look at every write before it is sent, for a rule that must read the
// database to decide (a write that the holds let pass): while a WriteCheck
// lives, each statement or procedure call that writes, each stored value
// opened for writing, and a dataset's edit, insert, post or delete as it
// starts (before the officer types), is shown to it first, with the
// connection that sends it; it refuses the write by throwing. A check that reads through a
// connection is not shown its own reads (they write nothing).
class WriteCheck {
 public:
  using Check = std::function<void(Connection &sender, const QVector<WriteTarget> &targets)>;
  explicit WriteCheck(Check check);
  ~WriteCheck();
  WriteCheck(const WriteCheck &) = delete;
  WriteCheck &operator=(const WriteCheck &) = delete;

 private:
  Check check_;
  friend void checkWrites(Connection &sender, const QVector<WriteTarget> &targets);
};

// Shows `targets` (what `sender` is about to write) to every live
// WriteCheck; nothing while a WriteHoldPause lives or when empty.
void checkWrites(Connection &sender, const QVector<WriteTarget> &targets);
// Whether a WriteCheck lives (and holds are not paused).
bool writeChecked();

// A test aid: while one lives on this thread, no hold refuses anything
// (and no WriteCheck is asked), so that a test's own statements (its
// set-up rows, a second workstation's writes) pass beside the program's.
class WriteHoldPause {
 public:
  WriteHoldPause();
  ~WriteHoldPause();
  WriteHoldPause(const WriteHoldPause &) = delete;
  WriteHoldPause &operator=(const WriteHoldPause &) = delete;
};

// Raises DbError when a hold refuses one of `targets` ("<what>: This
// record is open for viewing only: <reason>. Nothing was changed.").
// `database` is put in where a target names none.
void refuseHeldWrites(const QVector<WriteTarget> &targets, const QString &database, const QString &what);

// The one door every write of the program passes before anything of it is
// sent: a statement or procedure call, a stored value opened for writing,
// a dataset's edit, insert, post or delete as it starts. Nothing while no
// hold or check lives; otherwise `targets` is asked what `sender` is about
// to write, a hold that covers one of them refuses it (refuseHeldWrites,
// in the sender's database) and the WriteChecks are shown it. `what`: the
// program's name of the writer (empty: the sender's).
void refuseOrCheckWrites(Connection &sender, const std::function<QVector<WriteTarget>()> &targets,
                         const QString &what = QString());

}  // namespace hv::db
