#pragma once
// A sweep over a window and every window it opens, keeping no list by
// hand: what the officer can set off in a window is found at run time
// (push, tool and check buttons, menu-bar and pop-up menu items, actions'
// shortcuts, a grid's check cells and its double click, each tab's page),
// and each enabled one is set off with real input events. The program's
// questions are answered Yes, or No, throughout one sweep. A window an
// action opens modally is swept in turn (once per window class and title,
// down to a depth), then left by its way out: each time it opens again by
// another of its ways out, so that every way out is taken once where the
// window opens often enough. File, print and font dialogs are cancelled
// (the sweep cannot choose a file headless); a plain input dialog is
// answered OK (Yes) or Cancel (No).
//
// The sweep checks one thing itself: that each key of every window it
// visits has one owner (hv::ui::ambiguousShortcuts), in each state it
// meets (as the window opens, each tab page turned to, after each of its
// targets); keyClashes() lists the keys that have two. Beyond that its
// hooks are told before and after each target, with the texts the
// program sent to the databases meanwhile (hv::db::SqlCaptureTap) and the
// message boxes it asked for.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QVariant>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

#include "platform/ui/messagebox.h"

#include "platform/db/dataset.h"

namespace hv::db {
class Connection;
}

class QAction;
class QMenu;
class QWidget;

namespace sweep_test {

enum class Answer { Yes, No };

// One thing the officer can set off.
struct Target {
  enum Kind { Button, CheckBox, MenuItem, Shortcut, CheckCell, DoubleClick, EnterKey, Input, CloseBox };
  Kind kind = Button;
  QPointer<QWidget> widget;  // the button, the grid
  QPointer<QAction> action;  // a menu item's or a shortcut's action
  QList<QPointer<QMenu>> menus;  // the menus down to the item, the outermost first
  int row = -1, column = -1;
  QString name;  // as the report names it
  bool wayOut = false;  // it leaves the window (Close, Cancel, Exit, OK, Save and Exit)
  // The window's close box (CloseBox), pressed as the officer leaves a
  // window whose ways out were all taken, or that its way out left open:
  // each press is an action of its own. `answersRefusal`: the press right
  // after a press of the close box that told the officer something (a
  // change made elsewhere, a save refused) and left the window open; it is
  // the officer's answer to what he was just told (he gives in, or insists
  // on his values), made at once: nothing happens elsewhere between the
  // two presses, and what it stores over what he was told is his own
  // decision.
  // So too a way out taken right after one that told him something and
  // left the window open (Save And Exit refused, then Cancel), and the
  // rest of a pick's keys after a key whose save was refused and told
  // (the pick carries on to its item as a target of its own).
  bool answersRefusal = false;
  // A way out set off right after the window's Save So Far
  // (saveSoFarBeforeWayOut): the record is browsing again as it begins.
  bool afterSaveSoFar = false;
  // An input into a control (driveInputs): "step" (a spin box's Up
  // arrow), "pick" (a combo box's longest other item), "type" (a line
  // edit's text, then Tab), "Delete" or "Backspace" (in a list, a grid's
  // first row, a combo box).
  QString input;
  // A pick that carries on after a refusal: the item it goes to (-1: the
  // longest other item, as a pick begins).
  int pickItem = -1;
};

// What one target did.
struct Outcome {
  QString path;    // the windows down to the target's, " > " between
  QString target;  // the target's name
  QStringList sent;     // the texts the target itself sent (not the windows it opened)
  QStringList sentAll;  // the texts sent meanwhile, the windows it opened included
  QList<hv::ui::MessageRequest> boxes;  // the boxes it asked for, the windows it opened included
  QList<hv::ui::MessageRequest> ownBoxes;  // the boxes the target itself asked for (not the windows it opened)
  bool windowStayed = true;  // its window is still up afterwards
  // The button's or item's caption as it was set off; for the close box,
  // "close box (presses X)" where the window's way out pressed its button
  // X (the caption X showed as the close box was pressed), else what
  // closeBoxCaption takes it for (the Cancel the window shows, if any).
  QString caption;
  // An input (driveInputs) or a radio button of a data-aware group: what
  // went wrong in the control itself ("" when nothing): an exception that
  // left its handler (the program would show its error-report window), a
  // value picked that the field holds as another (cut), an option picked
  // that no longer shows as chosen, a list whose choices offer no empty
  // one emptied while what came with its choice stays (the points of a
  // chosen answer: the choice the sweep picked in it before).
  QString inputFault;
  // The data-aware field whose record the input changed ("DataSet.FIELD"),
  // "" when none: under a condition that lets nothing change, a field that
  // took the input.
  QString inputTaken;
  // The program's error-report windows ("Send this error report") that
  // came up while the target itself ran (not the windows it opened), by
  // their message; an error reported with no window (a repeat the
  // reporter does not show again) is listed as such.
  QStringList errorReports;
  // What was on screen when whileAsked struck for this target ("" when it
  // did not: the target asked nothing and opened no window).
  QString askedAt;
  // oneTargetPerOpening: the target of the window this one opened that
  // ran this time ("" when none).
  QString firstInWindow;
};

class WindowSweep {
 public:
  explicit WindowSweep(Answer answer, int maxDepth = 3);
  ~WindowSweep();

  // Before each target of any window (`depth` 0: the top window's).
  std::function<void(QWidget *window, const Target &t, int depth)> beforeTarget;
  // After each target; `depth` as above.
  std::function<void(QWidget *window, const Target &t, const Outcome &o, int depth)> afterTarget;
  // Sends a target through the keyboard where it can (its action's
  // shortcut, its caption's Alt key) instead of the mouse.
  bool preferKeyboard = false;
  // Which tab pages of the top window are turned to (all when unset).
  std::function<bool(QWidget *page)> takePage;
  // After a window's targets ran, looks again for targets that came up
  // meanwhile (a Save enabled by Edit) and sets them off, until none is
  // new (a few rounds at most).
  bool rescan = false;
  // Beside a grid's double click, Enter on its first row (after a click
  // that selects it).
  bool pressEnterOnGrids = false;
  // Before each way out of a window that shows a Save So Far, that save
  // is set off first, as a target of its own (one that is off while the
  // record browses may come on with what the hooks type before it); the
  // way out follows with afterSaveSoFar set (so the hooks can act between
  // them: save, type, leave).
  bool saveSoFarBeforeWayOut = false;
  // Before each other target of a window whose Save So Far is on (its
  // record changed and not stored yet), that save is set off first, as a
  // target of its own; the target follows with afterSaveSoFar set, so
  // that the hooks can act between them: the officer saves, the window
  // stays as the save left it, something happens elsewhere, he acts.
  bool saveSoFarBeforeEach = false;
  // Every input control is stepped and typed into as a target of its own
  // (spin boxes, combo boxes, line edits, data-aware or plain), and
  // Delete and Backspace are pressed in its lists, grids and combo boxes
  // (inputTargets).
  bool driveInputs = false;
  // A lookup list (DBLookupCombo) is picked as the officer picks in its
  // open list: the list opened (Alt+Down), the arrows to the item, Enter;
  // one choice, however many rows the arrows pass (else the arrows on
  // the closed list, each row a pick).
  bool pickInOpenList = false;
  // What tells apart windows of one class and title that show different
  // things (a designed form, by its stored key; a list in another mode):
  // added to the window's class and title where the sweep keeps the
  // windows it visited, so that each is swept once ("" when nothing
  // tells them apart).
  std::function<QString(QWidget *window)> windowKey;
  // Of what a list's choice brought (Outcome::inputFault), the fields a
  // window keeps by its own rule when the list is emptied (`field` of the
  // control's record).
  std::function<bool(QWidget *control, const QString &field)> staysWhenEmptied;
  // Called as each question a target asks itself (a message box offering
  // a choice: the first, and the last before its write) and the first
  // window it opens (a picker, a dialog, an input or file dialog) is on
  // screen, before it is answered or swept: the hooks strike between the
  // question and the answer. `asking` names the box's text ("the question
  // ...") or the window ("the window ...").
  std::function<void(QWidget *window, const Target &t, int depth, const QString &asking)> whileAsked;
  // Each window a target of the top window opens runs one of its targets
  // each time it opens, as the first action there (its tab page turned to
  // first), then is left; the target that opened it is set off again
  // until every target of the window ran once (at most reopenLimit
  // times). With whileAsked striking as the window opens, every action of
  // the window is the first one after the strike.
  bool oneTargetPerOpening = false;
  int reopenLimit = 60;

  // Sets off every target of `w` (a shown window) that `take` accepts
  // (all when unset), sweeping the windows they open. The top window is
  // not left: its way-out targets run last, in the order found.
  void sweep(QWidget *w, const QString &name, const std::function<bool(const Target &)> &take = {});

  // The targets `w` offers now (visible, enabled), below `within` when given.
  static QList<Target> targets(QWidget *w, QWidget *within = nullptr);
  // The input controls of `w` that take input now, below `within` when
  // given, as targets (Target::Input).
  static QList<Target> inputTargets(QWidget *w, QWidget *within = nullptr);

  int windows() const { return int(visited_.size()); }
  int actions() const { return actions_; }
  // How many texts the program has sent since the sweep began: an
  // outcome's sentAll begins at the count as its target was set off.
  int sentCount() const { return int(sent_.size()); }
  // Windows that were answered without a sweep, and why; targets found
  // but not set off, and why.
  QStringList notDriven() const { return QStringList(notDriven_.begin(), notDriven_.end()); }
  QStringList windowNames() const { return QStringList(visited_.begin(), visited_.end()); }
  // The keys with two owners that can be in effect together, one line per
  // window and key: `TfrmX "Title": Alt+C: button "&Copy" (btnCopy); ...`,
  // with the way the window was reached.
  QStringList keyClashes() const;

 private:
  void sweepWindow(QWidget *w, const QString &path, int depth, const std::function<bool(const Target &)> &take);
  void run(QWidget *w, const Target &t, const QString &path, int depth);
  // A way out, after the window's Save So Far where saveSoFarBeforeWayOut.
  void runWayOut(QWidget *w, const Target &t, const QString &path, int depth);
  // Any other target, after the window's Save So Far where
  // saveSoFarBeforeEach and the save is on.
  void runAfterSave(QWidget *w, const Target &t, const QString &path, int depth);
  // The window's Save So Far as it offers it now (a button first, else a
  // menu item or a shortcut), with a button that is off while the record
  // browses where `evenOff`; false when it offers none.
  bool offeredSaveSoFar(QWidget *w, bool evenOff, Target &save) const;
  void fire(QWidget *w, const Target &t);
  // Sets off an input target; what went wrong in the control goes to `o`.
  void fireInput(QWidget *w, const Target &t, Outcome &o);
  static QWidget *keyReceiver(QWidget *w);
  // The window's class and title, and what windowKey adds: the key the
  // sweep keeps it by.
  QString keyOf(QWidget *w) const;
  void handleWindow(QWidget *m, const QString &path, int depth);
  void leave(QWidget *m, const QString &key);
  // Notes the keys of `w` (shown) that have two owners now.
  void checkKeys(QWidget *w, const QString &path);
  int reply(const hv::ui::MessageRequest &r);
  // The question or window `asking` is on screen for the innermost target
  // running: whileAsked strikes, once a target.
  void asked(const QString &asking);
  // An error-report window of the program: noted for the innermost target
  // and closed by its Continue (never Terminate).
  void answerErrorReport(QWidget *m);
  // oneTargetPerOpening: runs the next target of `m` not run yet, then
  // leaves it; true when it ran one.
  bool runNextTargetOnly(QWidget *m, const QString &key, const QString &path, int depth);
  // What came with the last choice picked in a data-aware list (pick):
  // the other fields of its record the pick changed, as it left them.
  struct ChoiceBrought {
    QPointer<hv::db::DataSet> ds;
    int recNo = -1;
    QHash<QString, QVariant> fields;
  };
  QHash<QWidget *, ChoiceBrought> choiceBrought_;
  // A pick whose key's save was refused and told stopped there: the item
  // it still goes to (-1 when none), carried on by run() as the officer's
  // answer.
  int pickAfterRefusal_ = -1;
  QHash<QString, QSet<QString>> openingsDone_;  // per window: the targets (and pages) done
  bool reopenWanted_ = false;

  Answer answer_;
  int maxDepth_;
  int actions_ = 0;
  QSet<QString> visited_;
  QSet<QString> notDriven_;
  QHash<QString, QSet<QString>> waysOutTaken_;
  QSet<QWidget *> handling_;
  // Each window's clashing keys (window, key and owners) with the way the
  // window was first reached.
  QMap<QString, QString> keyClashes_;
  // Every text and box since the sweep began; an outcome takes its slice.
  struct Sent {
    QString by;
    QString sql;
  };
  QList<Sent> sent_;
  QStringList running_;  // the targets running, the innermost last
  QList<hv::ui::MessageRequest> boxes_;
  QStringList boxBy_;  // the innermost target running as each box was asked for
  // Per target running (innermost last): where it is set off, whether
  // whileAsked struck for it and at what, the error reports it saw and
  // the reporter's count as it began, less its inner targets'.
  struct Running {
    QPointer<QWidget> window;
    Target target;
    int depth = 0;
    QString askedAt;
    QStringList errorReports;
    int errorsFrom = 0;
    int innerErrors = 0;
    bool windowStruck = false;
    QString firstInWindow;
  };
  QList<Running> runningInfo_;
  hv::ui::MessageResponder previousResponder_;
};

// A text that writes (INSERT, UPDATE, DELETE, MERGE, SELECT ... INTO) and
// the table it writes, as written in the text ("" when it writes none).
QString writtenTable(const QString &sql);
// Whether the first text of `sent`, from `from` on, that writes `column`
// of `table` comes after a read of `table` under an update lock (SELECT
// ... FROM table WITH (UPDLOCK ...)) made from `from` on: the write was
// decided on the row as stored then, in the write's own transaction (no
// transaction stays open while the officer is asked). False when no text
// from `from` on writes the column.
bool writtenAfterLockedRead(const QStringList &sent, int from, const QString &table, const QString &column);

// A table a window opened for viewing may write: the audit log (its rows
// are checked as stored), the record-lock tables, a connection's own
// temporary tables.
bool allowedViewingWrite(const QString &table);
// The texts of `sent` that write: a table other than those allowed for
// viewing, or (given `onlyTable`) that table.
QStringList writesOf(const QStringList &sent, const QString &onlyTable = {});
// A box text that shows a dataset's own refusal to the officer.
bool rawDatasetError(const QString &text);

// A digest of the rows of `table` that `where` keeps (all when empty), in
// whatever order they are stored: each cell as its text (a NULL apart
// from every text), a row held twice counting twice. SQLite works it out
// itself (functions of the sweep's own on every handle), so that reading
// the tables before and after every target stays quick.
QByteArray tableDigest(hv::db::Connection &c, const QString &table, const QString &where = {});
// The rows any connection of this process changed since the last call,
// by their table's name (in upper case) and rowid: a change is noted as it
// is made and again as its transaction commits (so that a handle that sees
// it only then reads it again too). Noting begins with the first call.
using ChangedRows = QHash<QString, QSet<qint64>>;
ChangedRows takeChangedRows();
// A table's digest (as tableDigest gives it) kept row by row: read whole
// once, then only the rows some connection changed since (takeChangedRows).
class KeptTableDigest {
 public:
  // Reads the rows `rowids` names (all of them when null, or when the
  // table was never read) of those `where` keeps.
  void read(hv::db::Connection &c, const QString &table, const QString &where, const QSet<qint64> *rowids);
  bool known() const { return known_; }
  QByteArray digest() const;

 private:
  bool known_ = false;
  QString expression_;
  QHash<qint64, quint64> rows_;
  quint64 a_ = 0, b_ = 0;
};

// A digest of every table of every database of the suite whose database
// files lie in `configDir` (tempdb aside), by "DATABASE.TABLE"; the audit
// log's rows of `auditEventsAside` are left out.
QMap<QString, QByteArray> tableDigests(const QString &configDir,
                                       const std::function<QString(const QString &database)> &connectionString,
                                       const QList<int> &auditEventsAside);
QStringList changedTables(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after);
// The same digests as tableDigests gives them, kept between calls: a
// database's tables are read again only after a change to it (SQLite's
// data_version and total_changes() on a connection of its own: the
// program's connections to the file share its handle, and a change made
// through another file's handle it is attached to counts in
// data_version), and then only the rows some connection changed
// (takeChangedRows, KeptTableDigest).
class SuiteDigests {
 public:
  SuiteDigests(QString configDir, std::function<QString(const QString &database)> connectionString,
               QList<int> auditEventsAside);
  ~SuiteDigests();
  QMap<QString, QByteArray> now();

 private:
  struct Database;
  QString configDir_;
  std::function<QString(const QString &database)> connectionString_;
  QString auditAside_;
  std::map<QString, std::unique_ptr<Database>> databases_;
};

// The target is a Cancel (or "... without saving"), by its caption as it
// was set off (its name as found when it shows no caption; the close box
// by the button its way out pressed, Outcome::caption): its press is
// the officer's own decision to give up the change, which asks no question
// and writes no audit row.
bool changeGivenUpByChoice(const Target &t, const Outcome &o);

// A value typed into one of a window's data fields and not left.
struct TypedValue {
  QPointer<QWidget> control;
  QString typed;
  QVariant expected;
  QString field, table, key, label;
  QPointer<hv::db::DataSet> ds;
  bool active = false;
  // No other turn typed this value, so finding it in another field of its
  // record means an action moved it there, not chance.
  bool ownValue = false;
};
// Types a value into the `turn`-th (modulo their number) editable data
// field of `w` (date, time, text, number; with `withGridCells` also the
// date or text cell of an editable grid's current row, in its cell
// editor), leaving the focus in it; an inactive value when `w` has none.
// With `ownValue` each turn's value differs from the turns' before it
// (but for a long run's wrap-around). With `linesOnly` the window's date
// and time pickers are taken (a tab turned to one where none is shown),
// else its one-line editors and grid cells, and its memos only where it
// has none of those.
TypedValue typeIntoField(QWidget *w, int turn, bool ownValue = false, bool linesOnly = false, bool withGridCells = false);
// The stored value matches the typed one.
bool sameValue(const QVariant &stored, const QVariant &expected);
// What went wrong with a typed value after target `t` ("" when nothing):
// it is neither stored (`stored`, read from the database) nor still in its
// field with the window (or, `ownValue`, in another field of its record),
// nor waiting in a record another window still edits, nor emptied by the
// rule of the check box `t` ticked or cleared; and no box told the
// officer, and the target was no Cancel (changeGivenUpByChoice) and no
// input into the same control (which types over it).
QString typedValueDropped(const TypedValue &v, const QVariant &stored, const Target &t, const Outcome &o);

// Whether row `index` of a sweep's rows belongs to this run (as
// hv::test::inTestSlice, HALVERN_TEST_SLICE="k/n"), for rows of unequal
// weight (`weights`, one a row, about what each takes): the rows are dealt
// to the slices heaviest first, each to the slice that holds the least so
// far (the lowest on a tie), so that the slices take about as long.
bool inWeightedSlice(int index, const QList<double> &weights);

// A slice's counts (windows, actions, conditions, findings), printed and
// kept for the test run's summary: a line in the folder
// HALVERN_SWEEP_COUNTS names (when set), one file a slice, named by the
// program, HALVERN_SWEEP and HALVERN_TEST_SLICE.
void writeSliceCounts(const QString &program, int windows, int actions, int conditions, int findings);

// Another workstation's change of every column a window shows or binds.
// A column another workstation changes, and how: a flag is flipped, a
// number moved by one, a date by a day (a time of day by a minute), a
// text given a value of its own that fits its size.
struct ChangeableColumn {
  enum Kind { Flag, Number, Date, Text };
  QString name;
  Kind kind = Text;
  int size = 0;  // a text's size (0: unbounded)
};
// The columns of `table` another workstation may change: every column but
// the row's keys and the columns that tie it to other rows or find it
// (UNIQUEKEY, record numbers and ids, LINK... and FK_... columns, codes and
// types, the booking's and facility's numbers), pictures aside.
QList<ChangeableColumn> changeableColumns(hv::db::Connection &c, const QString &table);
// Every other column of `all`: those of even place for an even `half`,
// of odd place for an odd one; so that of two columns side by side (a
// movement's COMPLETE and CANCELED) each is changed without the other in
// one of the two halves.
QList<ChangeableColumn> everyOtherColumn(const QList<ChangeableColumn> &all, int half);
// A number of its own for each target name (the half a target meets).
int nameHash(const QString &name);
// Changes `columns` of the rows `keys` of `table` through `c` (in the
// transaction it has open, if any; one statement), `turn` making the
// texts' value its own; by row key, the columns whose stored value
// changed, with their value as stored now (as valueText gives it).
QHash<QString, QHash<QString, QString>> changeRows(hv::db::Connection &c, const QString &table, const QStringList &keys,
                                                   const QList<ChangeableColumn> &columns, int turn);
// The same, but for one cell left as it is: `keepCell` (table, row key
// and column parted by U+001F; the control the officer sets off next
// shows it), whose row has every other column changed.
QHash<QString, QHash<QString, QString>> changeRowsBut(hv::db::Connection &c, const QString &table, const QStringList &keys,
                                                      const QList<ChangeableColumn> &columns, int turn,
                                                      const QString &keepCell);
// A stored value as the checks compare it.
QString valueText(const QVariant &v);
// The stored values of `columns` of the rows `keys`, by row key (a row
// gone is missing).
QHash<QString, QHash<QString, QString>> storedValues(hv::db::Connection &c, const QString &table, const QStringList &keys,
                                                     const QStringList &columns);
// The values `window` shows of `cells` (table, row key and column, parted
// by U+001F), by cell, as valueText gives them (a flag as 1 or 0): a
// cell's value is shown when at least one data-aware control of the
// window is bound to the cell's column of the record (its dataset's
// current row, known by its UNIQUEKEY, of the dataset's table), or writes
// that column along with its own (FieldLink::alsoWrites: its edit rests
// on it as shown), and every one that is holds the same value. A value shown only through a plain
// control, or by one control as stored and by another as it was before,
// is not shown. (A window that read the row again shows another
// workstation's value as stored: what the officer changes in it himself
// after, in the control bound to it (cellOfControl) or writing it along,
// is his decision on what he saw.)
QHash<QString, QString> valuesShown(QWidget *window, const QStringList &cells);
// The cell (as above, table and column as its dataset names them) a
// data-aware control is bound to, its record's current row; "" for a plain
// control or one with no row. A target's widget inside the control (a
// picker's line) counts as the control.
QString cellOfControl(QWidget *control);
// What the officer was shown of another workstation's values and then
// changed himself: a value the other workstation stored (`latest`, its
// last value by cell) that a window showed as stored before a target
// (valuesShown: the window read the row again), changed by an input of
// the officer's (a typed, picked or emptied value, a ticked box) in that
// cell's own control, and stored as the window showed it after his inputs
// (a rule of the window's that his input set off included), is his
// decision on what he saw. Stored otherwise (a save writing from an old
// read), never shown as stored, or changed by no input of his in it, it
// is still the other workstation's value overwritten.
class DecisionsOnShown {
 public:
  // Before each target, with the window it runs in.
  void beforeTarget(QWidget *window, const QHash<QString, QString> &latest);
  // After each target, with its window.
  void afterTarget(QWidget *window, const Target &t, const QHash<QString, QString> &latest);
  // Whether `now`, stored over the other workstation's `theirs`, is the
  // officer's decision.
  bool decided(const QString &cell, const QString &theirs, const QString &now) const;
  void clear();

 private:
  QHash<QString, QString> shown_;  // cell: the other workstation's value, shown as stored
  struct Decision {
    QString theirs, chosen;
  };
  QHash<QString, Decision> decided_;
};

// What the program showed the officer of a cell another workstation
// changed, the one look-up both judgements of a value shown as stored
// use (a cell the officer changed from what he saw, a flag of a list he
// switched from what it showed): the values the datasets `datasets`
// hold for column `column` (the column a field reads, calculated fields
// aside) of the row `key` (by UNIQUEKEY) of `table` (the table their
// statements write), in the order of `datasets`, one a dataset that
// holds the cell; a row being edited with its pending value; each as
// valueText gives a stored value but a flag as 0 or 1, a whole number
// without its point, a text without its trailing blanks.
// With `ownColumnOnly`, only a value the dataset reads from that column
// of the table itself (not a joined table's column under the same name).
QStringList shownValues(const QList<hv::db::DataSet *> &datasets, const QString &table, const QString &key,
                        const QString &column, bool ownColumnOnly = false);
// The value one dataset holds (as shownValues), a null text when it holds
// no such row or column.
QString shownValue(const hv::db::DataSet *ds, const QString &table, const QString &key, const QString &column,
                   bool ownColumnOnly = false);
// Whether a value shown (shownValues) is the value `stored` (valueText).
bool sameAsStored(const QString &shown, const QString &stored);
// Whether a flag shown (shownValues) and as stored (valueText of a bit)
// hold the same: ticked, or not (a null is not, as its check box shows
// it).
bool sameFlag(const QString &shown, const QString &stored);
// The record's last-update stamps, which every save of the record sets to
// the day and the signed-in officer: a save that began on the row as
// stored (its UPDATE among `sent` sets the stamp and compares it as read)
// and leaves `now` in `column` of `table` (today at midnight for the date,
// `officer` for the user name) stamped the record as the stamp means; the
// other workstation's stamp it replaced was no value of the officer's to
// keep. Any other column, value or write stays the check's.
bool stampedBySave(const QString &table, const QString &column, const QString &now, const QString &officer,
                   const QStringList &sent);

}  // namespace sweep_test
