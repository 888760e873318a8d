// The sweep over every window of the movement program: its main window on
// the demo suite (menus, tool bar, the time window and sort, the search and
// saved-search panes, the list's double click and Enter) and every window
// those open, down to three windows deep (the move record, the keep-from
// detail, the facility chooser, the reports), every enabled target found
// at run time and set off with real input, the program's questions
// answered Yes in one run and No in the other, under each adverse
// condition:
//  - limitedOfficer: an officer of the limited level (no right to edit or
//    mark a movement); the program writes no row but the audit log's, its
//    lock tables' and the officer's own saved searches;
//  - limitedLevelGiven: an officer who holds the full level, started by
//    the launching module at the limited level; as limitedOfficer;
//  - lockedElsewhere: another workstation holds the record lock of every
//    row the window shows of the facility (its movements and their
//    inmates' keep-from entries); none of them is written;
//  - changedElsewhere: before each target another workstation changes
//    every such row; its change stays stored;
//  - deletedElsewhere: before each target of the main window another
//    workstation deletes every such row (put back after it); none comes
//    back, and the target tells it at most once;
//  - typedNotLeft: before each target a value is typed into one of the
//    window's data fields (in turn) and the target is set off from the
//    keyboard; the value is stored, or still there with the window, or a
//    box told the officer.
// Always: an audit row only for a change stored; no raw dataset error
// reaches the officer; each key of every window has one owner.
//
// CMake runs each condition as tests of their own, in slices
// (HALVERN_SWEEP names the condition, HALVERN_TEST_SLICE the slice); a
// slice is one answer and one third of the main window's targets.
#include <QTest>

#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>

#include "booking_data/dmKarrow.h"
#include "mainwindow_fixture.h"
#include "movement/dmMove.h"
#include "movement/fmMoveMainMenu.h"
#include "platform/db/connection.h"
#include "platform/ui/messagebox.h"
#include "support/foreignlock.h"
#include "support/testsql.h"
#include "support/testsupport.h"
#include "support/windowsweep/windowsweep.h"
#include "foundation/errors/exceptionreportsetup.h"
#include "platform/sys/exceptionreporter.h"
#include "platform/ui/reportingapplication.h"

#include <QTemporaryDir>

using sweep_test::Answer;
using sweep_test::Outcome;
using sweep_test::Target;
using sweep_test::WindowSweep;

namespace {

enum class Cond { Limited, LimitedRun, Locked, Changed, Deleted, Typed, ChangedHalf, ChangedAll, AskChanged, AskDeleted, AskLocked,
                  SavedChanged };

// The conditions in which another workstation changes the facility's rows
// before the targets run (every target, or, after Save So Far, the one the
// officer sets off next).
bool changesElsewhere(Cond c) {
  return c == Cond::Changed || c == Cond::ChangedHalf || c == Cond::ChangedAll || c == Cond::SavedChanged;
}

const char *condName(Cond c) {
  switch (c) {
    case Cond::Limited: return "DEMO_LA";
    case Cond::LimitedRun: return "DEMO_FA at level LA";
    case Cond::Locked: return "locked elsewhere";
    case Cond::Changed: return "changed elsewhere";
    case Cond::Deleted: return "deleted elsewhere";
    case Cond::Typed: return "typed, not left";
    case Cond::ChangedHalf: return "changed elsewhere, every other column";
    case Cond::ChangedAll: return "changed elsewhere, every column";
    case Cond::AskChanged: return "changed elsewhere while asked";
    case Cond::AskDeleted: return "deleted elsewhere while asked";
    case Cond::AskLocked: return "locked elsewhere while asked";
    case Cond::SavedChanged: return "changed elsewhere after Save So Far";
  }
  return "";
}

const char *condKey(Cond c) {
  switch (c) {
    case Cond::Limited: return "limited";
    case Cond::LimitedRun: return "limitedrun";
    case Cond::Locked: return "locked";
    case Cond::Changed: return "changed";
    case Cond::Deleted: return "deleted";
    case Cond::Typed: return "typed";
    case Cond::ChangedHalf: return "changedhalf";
    case Cond::ChangedAll: return "changedall";
    case Cond::AskChanged: return "askchanged";
    case Cond::AskDeleted: return "askdeleted";
    case Cond::AskLocked: return "asklocked";
    case Cond::SavedChanged: return "savedchanged";
  }
  return "";
}

// The main window's targets fall into this many parts, by their names.
constexpr int kParts = 3;
int partOf(const QString &name) {
  uint h = 0;
  for (const QChar ch : name) h = h * 31 + ch.unicode();
  return int(h % kParts);
}

// The audit log's rows of printing, previewing, viewing, signing in and
// out record no change.
const QList<int> kReadingEvents{17, 18, 19, 24, 25};

struct Totals {
  QSet<QString> windows;
  int actions = 0;
  QSet<QString> conditions;
  int findings = 0;
};
Totals &totals() {
  static Totals t;
  return t;
}

// The rows the window shows of a facility: its movements and their
// inmates' keep-from entries; the text column another workstation changes.
struct ShownTable {
  const char *table;
  const char *marker;
  const char *where;  // on the facility, :f
};
const ShownTable kShown[] = {
    {"KRMOVE", "COMMENTS", "FACICODE = :f"},
    {"KRKPFROM", "KPFROM_COMMENTS", "ECSOID IN (SELECT ECSOID FROM KRMOVE WHERE FACICODE = :f)"},
};

// A row another workstation deleted, to put back.
struct DeletedRow {
  QString table;
  QString key;
  QStringList columns;
  QVariantList values;
};

}  // namespace

class TestMoveWindowSweep : public QObject {
  Q_OBJECT
  std::unique_ptr<mainwindow_test::MainWindowSuite> s;
  std::unique_ptr<TfrmHalvernMainMenu> w;
  std::unique_ptr<hv::db::Connection> other;  // the other workstation
  QStringList findings;
  int marker = 0;
  int typingTurn = 0;

  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    const hv::test::TestOwnSql own;
    const auto rs = s->jail().select(sql, p);
    return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
  }
  // Every table of every database, kept between the targets.
  std::unique_ptr<sweep_test::SuiteDigests> digests;
  QMap<QString, QByteArray> snapshot() {
    if (!digests) {
      const auto &suite = s->suite();
      digests = std::make_unique<sweep_test::SuiteDigests>(
          suite.configDir(), [&suite](const QString &db) { return suite.connectionString(db); }, kReadingEvents);
    }
    return digests->now();
  }
  // The movements of the facility the window shows: key and the row as
  // stored.
  QString facility() const { return dtmKarrow ? dtmKarrow->xsFacilityID : QString(); }
  // By "TABLE.KEY" (UNIQUEKEY is each table's last column).
  QMap<QString, QString> shownRows(const QString &faci) {
    const hv::test::TestOwnSql own;
    QMap<QString, QString> out;
    for (const ShownTable &t : kShown)
      for (const auto &r : s->jail().select(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(QLatin1String(t.table), QLatin1String(t.where)),
                                            {{QStringLiteral("f"), faci}}).rows) {
        QStringList values;
        for (const QVariant &v : r) values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out.insert(QLatin1String(t.table) + u'.' + r.value(r.size() - 1).toString(), values.join(u'|'));
      }
    return out;
  }

  void find(Cond c, const QString &path, const QString &target, const QString &what) {
    const QString f = QStringLiteral("[%1] %2 : %3 -- %4").arg(QLatin1String(condName(c)), path, target, what);
    if (!findings.contains(f)) findings << f;
  }

  // Another workstation changes every row the window shows: every column
  // together (`one` -1: each flag flipped, each number and date moved,
  // each text changed), every other one (`one` >= 0: the half
  // everyOtherColumn gives) or its text column of its own (-2);
  // the values it stored by cell ("TABLE", key, column joined by 0x1f).
  // `keepCell` (such a cell): left as it is (the control the officer sets
  // off next shows it).
  QHash<QString, QList<sweep_test::ChangeableColumn>> changeable;
  QHash<QString, QString> changeEverything(const QString &faci, int one = -1, const QString &keepCell = {}) {
    const hv::test::TestOwnSql own;
    ++marker;
    QHash<QString, QString> stored;
    const auto rows = shownRows(faci);
    QMap<QString, QStringList> keysOf;
    for (auto it = rows.begin(); it != rows.end(); ++it) keysOf[it.key().section(u'.', 0, 0)] << it.key().section(u'.', 1);
    other->startTransaction();
    for (auto t = keysOf.begin(); t != keysOf.end(); ++t) {
      const QString table = t.key();
      if (!changeable.contains(table)) changeable.insert(table, sweep_test::changeableColumns(*other, table));
      QList<sweep_test::ChangeableColumn> cols = changeable.value(table);
      // The text column of its own the other workstation changes (-2).
      if (one == -2)
        for (const ShownTable &st : kShown)
          if (table == QLatin1String(st.table)) cols = {{QLatin1String(st.marker), sweep_test::ChangeableColumn::Text, 0}};
      if (cols.isEmpty()) continue;
      if (one >= 0) cols = sweep_test::everyOtherColumn(cols, one);
      const auto changedRows = sweep_test::changeRowsBut(*other, table, t.value(), cols, marker, keepCell);
      for (auto r = changedRows.begin(); r != changedRows.end(); ++r)
        for (auto v = r.value().begin(); v != r.value().end(); ++v)
          stored.insert(table + QChar(0x1f) + r.key() + QChar(0x1f) + v.key(), v.value());
    }
    other->commit();
    for (auto it = stored.begin(); it != stored.end(); ++it) latestOther.insert(it.key(), it.value());
    if (qEnvironmentVariableIsSet("HALVERN_SWEEP_VERBOSE")) {
      QSet<QString> columns;
      for (auto it = stored.begin(); it != stored.end(); ++it) columns.insert(it.key().section(QChar(0x1f), 0, 0) + u'.' + it.key().section(QChar(0x1f), 2));
      QStringList names(columns.begin(), columns.end());
      names.sort();
      qInfo("sweep:   the other workstation changed %s", qPrintable(names.join(QStringLiteral(", "))));
    }
    return stored;
  }
  // The value the other workstation stored last in each cell it changed
  // (a strike of a target inside another changes them again).
  QHash<QString, QString> latestOther;
  // What a window read again and showed as stored of the other
  // workstation's change, and the officer then changed himself in its own
  // control: his decision on what he saw (savedchanged).
  sweep_test::DecisionsOnShown decisions;
  // The cells of `changed` whose stored value is not the other
  // workstation's.
  void checkChangedCells(Cond c, const Outcome &o, const QHash<QString, QString> &changed, const QString &suffix = {}) {
    QMap<QString, QStringList> byRow;
    for (auto it = changed.begin(); it != changed.end(); ++it)
      byRow[it.key().section(QChar(0x1f), 0, 1)] << it.key().section(QChar(0x1f), 2);
    QMap<QString, QStringList> keysOf, columnsOf;
    for (auto it = byRow.begin(); it != byRow.end(); ++it) {
      const QString table = it.key().section(QChar(0x1f), 0, 0);
      keysOf[table] << it.key().section(QChar(0x1f), 1);
      for (const QString &col : it.value())
        if (!columnsOf[table].contains(col)) columnsOf[table] << col;
    }
    QHash<QString, QHash<QString, QHash<QString, QString>>> stored;
    for (auto t = keysOf.begin(); t != keysOf.end(); ++t)
      stored.insert(t.key(), sweep_test::storedValues(s->jail(), t.key(), t.value(), columnsOf.value(t.key())));
    for (auto it = byRow.begin(); it != byRow.end(); ++it) {
      const QString table = it.key().section(QChar(0x1f), 0, 0), key = it.key().section(QChar(0x1f), 1);
      const QString sent = sweep_test::writesOf(o.sentAll, table).join(QStringLiteral(" / ")).left(400);
      const QHash<QString, QString> now = stored.value(table).value(key);
      if (now.isEmpty()) {
        find(c, o.path, o.target, QStringLiteral("deleted %1 %2, changed elsewhere: %3%4").arg(table, key, sent, suffix));
        continue;
      }
      QStringList overwritten;
      for (const QString &col : it.value()) {
        const QString cell = it.key() + QChar(0x1f) + col;
        const QString theirs = latestOther.value(cell, changed.value(cell));
        if (now.value(col) == theirs) continue;
        if (decisions.decided(cell, theirs, now.value(col))) {
          if (qEnvironmentVariableIsSet("HALVERN_SWEEP_VERBOSE"))
            qInfo("sweep:   %s (other workstation: %s, now: %s): changed by the officer as shown", qPrintable(cell),
                  qPrintable(theirs), qPrintable(now.value(col)));
          continue;
        }
        overwritten << QStringLiteral("%1 (other workstation: %2, now: %3)").arg(col, theirs, now.value(col));
      }
      if (!overwritten.isEmpty())
        find(c, o.path, o.target,
             QStringLiteral("overwrote the other workstation's %1 of %2 %3: %4%5")
                 .arg(overwritten.join(QStringLiteral(", ")), table, key, sent, suffix));
    }
  }
  // The officer's answer to what a close-box press, a way out or a key of
  // a pick told him (the action right after it, WindowSweep's
  // answersRefusal): what it stores over the
  // cells the other workstation changed is his own decision, and the
  // cells hold his values from then on.
  void decidedByTheOfficer(const QHash<QString, QString> &changed) {
    QMap<QString, QStringList> keysOf, columnsOf;
    for (auto it = changed.begin(); it != changed.end(); ++it) {
      const QString table = it.key().section(QChar(0x1f), 0, 0), key = it.key().section(QChar(0x1f), 1, 1);
      const QString col = it.key().section(QChar(0x1f), 2);
      if (!keysOf[table].contains(key)) keysOf[table] << key;
      if (!columnsOf[table].contains(col)) columnsOf[table] << col;
    }
    for (auto t = keysOf.begin(); t != keysOf.end(); ++t) {
      const auto stored = sweep_test::storedValues(s->jail(), t.key(), t.value(), columnsOf.value(t.key()));
      for (auto r = stored.begin(); r != stored.end(); ++r)
        for (auto v = r.value().begin(); v != r.value().end(); ++v)
          latestOther.insert(t.key() + QChar(0x1f) + r.key() + QChar(0x1f) + v.key(), v.value());
    }
  }
  QList<DeletedRow> deleteEverything(const QString &faci) {
    const hv::test::TestOwnSql own;
    QList<DeletedRow> out;
    other->startTransaction();
    // The keep-from entries first: they are found through the movements.
    for (int i = int(std::size(kShown)) - 1; i >= 0; --i) {
      const ShownTable &t = kShown[i];
      const QString table = QLatin1String(t.table);
      const auto rs = other->select(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, QLatin1String(t.where)),
                                    {{QStringLiteral("f"), faci}});
      QStringList columns;
      for (const auto &col : rs.columns) columns << col.name;
      for (const auto &r : rs.rows)
        out << DeletedRow{table, r.value(r.size() - 1).toString(), columns, QVariantList(r.begin(), r.end())};
      other->execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, QLatin1String(t.where)), {{QStringLiteral("f"), faci}});
    }
    other->commit();
    return out;
  }
  void putBack(const QList<DeletedRow> &rows) {
    const hv::test::TestOwnSql own;
    other->startTransaction();
    for (const DeletedRow &d : rows) {
      if (!other->select(QStringLiteral("SELECT 1 FROM %1 WHERE UNIQUEKEY = :k").arg(d.table), {{QStringLiteral("k"), d.key}}).rows.empty())
        continue;
      QStringList names, params;
      hv::db::ParamValues values;
      for (int i = 0; i < d.columns.size() && i < d.values.size(); ++i) {
        names << QStringLiteral("\"%1\"").arg(d.columns[i]);
        params << QStringLiteral(":p%1").arg(i);
        values.append({QStringLiteral("p%1").arg(i), d.values[i]});
      }
      try {
        other->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d.table, names.join(u','), params.join(u',')), values);
      } catch (const std::exception &e) {
        qInfo("sweep: %s %s not put back: %s", qPrintable(d.table), qPrintable(d.key), e.what());
      }
    }
    other->commit();
  }

  static int warningsAndErrors(const Outcome &o) {
    int told = 0;
    for (const auto &b : o.boxes) told += b.kind == hv::ui::MsgKind::Warning || b.kind == hv::ui::MsgKind::Error;
    return told;
  }
  // What the target itself told, not the windows it opened: each of their
  // targets (and each press of their ways out) is checked itself.
  static int ownWarningsAndErrors(const Outcome &o) {
    int told = 0;
    for (const auto &b : o.ownBoxes) told += b.kind == hv::ui::MsgKind::Warning || b.kind == hv::ui::MsgKind::Error;
    return told;
  }

  void runCondition(Cond c) {
    QFETCH(int, answer);
    QFETCH(int, part);
    const QString login = c == Cond::Limited ? QStringLiteral("DEMO_LA") : QStringLiteral("DEMO_FA");
    // The level the launching module passes on the command line.
    const QString level = c == Cond::LimitedRun ? QStringLiteral("LA") : QStringLiteral("FA");
    const bool viewing = c == Cond::Limited || c == Cond::LimitedRun;
    {
      hv::ui::ScopedMessageResponder opening;
      w = s->open({login, level});
    }
    QVERIFY(w && !w->TerminateRequested());
    QVERIFY(dtmMove->qryMove.active() && !dtmMove->qryMove.isEmpty());
    other = std::make_unique<hv::db::Connection>();
    other->setConnectionString(s->suite().jailConnectionString());
    // The changes of another workstation meet the list's movements pending
    // (neither completed nor cancelled), so that each mark decides on what
    // the list shows.
    if (c == Cond::ChangedAll || c == Cond::ChangedHalf || c == Cond::AskChanged || c == Cond::SavedChanged) {
      const hv::test::TestOwnSql own;
      other->execute(QStringLiteral("UPDATE KRMOVE SET COMPLETE = 0, CANCELED = 0 WHERE FACICODE = :f"),
                     {{QStringLiteral("f"), facility()}});
      dtmMove->qryMove.refresh();
      dtmMove->qryMove.first();
    }
    // Every inmate of the facility's movements keeps from another
    // booking, so that the move record's keep-from detail opens whichever
    // movement the list has first.
    {
      const hv::test::TestOwnSql own;
      other->execute(QStringLiteral(
                         "INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, KPFROM_COMMENTS, VIC_UPDATE, "
                         "UNIQUEKEY) SELECT MIN(M.BOOKNO), M.ECSOID, K.BOOKNO, K.ECSOID, K.LNAME, K.FNAME, 'Keep apart', 0, "
                         "printf('SWEEPKPF%014d', MIN(M.rowid)) FROM KRMOVE M, (SELECT BOOKNO, ECSOID, LNAME, FNAME FROM KARROW "
                         "ORDER BY BOOKNO LIMIT 1) K WHERE M.FACICODE = :f AND M.ECSOID <> K.ECSOID AND NOT EXISTS "
                         "(SELECT 1 FROM KRKPFROM P WHERE P.ECSOID = M.ECSOID) GROUP BY M.ECSOID"),
                     {{QStringLiteral("f"), facility()}});
    }

    WindowSweep sweep(answer == 0 ? Answer::Yes : Answer::No);
    sweep.preferKeyboard = c == Cond::Typed;
    sweep.rescan = true;
    sweep.pressEnterOnGrids = true;
    sweep.driveInputs = true;
    // Changed after Save So Far: each target of a window whose record the
    // officer changed is set off after the window's save, with the
    // facility's rows changed elsewhere between the two.
    sweep.saveSoFarBeforeEach = c == Cond::SavedChanged;
    // Where rows change elsewhere, a lookup list is picked in its open
    // list, as the officer picks with the keys: one choice, refused once.
    sweep.pickInOpenList = c == Cond::ChangedAll || c == Cond::ChangedHalf;
    // Deleted while asked: every action of a window the top window's
    // targets open is the first one after its record went (the window
    // opened again for each).
    sweep.oneTargetPerOpening = c == Cond::AskDeleted;
    const auto take = [&](const Target &t) { return partOf(t.name) == part; };

    // Locked: every row the window shows of the facility held by another
    // workstation (those of a facility chosen meanwhile too).
    QSet<QString> lockedFacilities;
    QList<QString> planted;
    QMap<QString, QString> lockedBefore;
    const auto lockFacility = [&](const QString &faci) {
      if (lockedFacilities.contains(faci)) return;
      lockedFacilities.insert(faci);
      const auto rows = shownRows(faci);
      for (auto it = rows.begin(); it != rows.end(); ++it) {
        hv::test::plantForeignRecordLock(s->jail(), it.key().section(u'.', 0, 0), it.key().section(u'.', 1));
        planted << it.key();
      }
    };
    auto dropLocks = qScopeGuard([&] {
      for (const QString &row : planted) hv::test::dropForeignRecordLock(s->jail(), row.section(u'.', 0, 0), row.section(u'.', 1));
    });
    if (c == Cond::Locked) lockFacility(facility());

    QMap<QString, QByteArray> before;
    qint64 auditFrom = 0;
    const auto newAuditRows = [&] {
      const hv::test::TestOwnSql own;
      QStringList out;
      for (const auto &r : s->jail().select(QStringLiteral("SELECT EVENT, NOTE2 FROM JAILTRANSLOG WHERE rowid > :r "
                                                           "AND EVENT NOT IN (17, 18, 19, 24, 25) ORDER BY rowid"),
                                            {{QStringLiteral("r"), auditFrom}}).rows)
        out << QStringLiteral("event %1 \"%2\"").arg(r.value(0).toString(), r.value(1).toString());
      return out.join(QStringLiteral(", "));
    };
    QString targetFacility;
    QHash<QString, QString> changed;
    QPointer<QWidget> changedIn;  // the window whose target the last change came before
    // What the other workstation did while a target's first question or
    // window was on screen (the strikes of the targets running, the
    // innermost last), undone as the target ends.
    struct Strike {
      QString at;
      QHash<QString, QString> changed;
      QList<DeletedRow> deleted;
      QStringList locked;
      QMap<QString, QString> lockedRows;
    };
    QList<Strike> strikes;
    QStringList notStruck;
    if (c == Cond::AskChanged || c == Cond::AskDeleted || c == Cond::AskLocked)
      sweep.whileAsked = [&](QWidget *, const Target &t, int, const QString &asking) {
        if (strikes.isEmpty()) return;
        Strike &st = strikes.last();
        if (st.at.isEmpty()) st.at = asking;
        try {
          // Again at each question of the target: what it did adds up.
          if (c == Cond::AskChanged) {
            const auto changedNow = changeEverything(facility());
            for (auto it = changedNow.begin(); it != changedNow.end(); ++it) st.changed.insert(it.key(), it.value());
          }
          if (c == Cond::AskDeleted) st.deleted += deleteEverything(facility());
          if (c == Cond::AskLocked) {
            const auto rows = shownRows(facility());
            // The other workstation takes its locks in one transaction: the
            // strike writes to the disk once, not twice a row shown.
            other->startTransaction();
            for (auto it = rows.begin(); it != rows.end(); ++it) {
              try {
                hv::test::plantForeignRecordLock(*other, it.key().section(u'.', 0, 0), it.key().section(u'.', 1));
              } catch (const std::exception &) {
                continue;  // held already
              }
              st.locked << it.key();
              st.lockedRows.insert(it.key(), it.value());
            }
            other->commit();
          }
        } catch (const std::exception &e) {
          if (other->inTransaction()) other->rollback();
          notStruck << QStringLiteral("%1 (%2): %3").arg(t.name, asking, QString::fromUtf8(e.what()).left(160));
        }
      };
    QList<DeletedRow> deleted;
    QHash<const QWidget *, sweep_test::TypedValue> typing;
    sweep.beforeTarget = [&](QWidget *win, const Target &t, int depth) {
      // What the window shows as stored of the other workstation's change
      // is the officer's to decide on from then on, in its own control.
      if (c == Cond::SavedChanged) decisions.beforeTarget(win, latestOther);
      if (depth == 0) {
        targetFacility = facility();
        if (c == Cond::Locked) {
          lockFacility(targetFacility);
          lockedBefore.clear();
          for (const QString &faci : lockedFacilities) {
            const auto rows = shownRows(faci);
            for (auto it = rows.begin(); it != rows.end(); ++it) lockedBefore.insert(it.key(), it.value());
          }
        }
        before = snapshot();
        auditFrom = scalar(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM JAILTRANSLOG")).toLongLong();
        if (c == Cond::Deleted) deleted = t.answersRefusal ? QList<DeletedRow>{} : deleteEverything(targetFacility);
      }
      // The officer's answer to what the close box just told him comes at
      // once: nothing happens elsewhere before it.
      if ((c == Cond::Changed || c == Cond::ChangedHalf || c == Cond::ChangedAll) && !t.answersRefusal)
        changed = changeEverything(targetFacility, c == Cond::ChangedHalf  ? sweep_test::nameHash(t.name) + answer
                                                   : c == Cond::ChangedAll ? -1
                                                                           : -2);
      // After Save So Far only: the save itself and the targets of a
      // window with nothing to save change nothing elsewhere, and are
      // judged on the last change (a control's edit begun on it is stored
      // by the next save). Every column but the one the control set off
      // shows: its own field kept as shown while the fields it takes along
      // changed.
      if (c == Cond::SavedChanged && t.afterSaveSoFar && !t.answersRefusal) {
        changed = changeEverything(targetFacility, -1, sweep_test::cellOfControl(t.widget));
        changedIn = win;
      } else if (c == Cond::SavedChanged && win != changedIn) {
        // Another window (the one that opened it, read again as it came
        // back) judges nothing on the change.
        changed.clear();
      }
      if (c == Cond::AskChanged || c == Cond::AskDeleted || c == Cond::AskLocked) strikes << Strike{};
      if (c == Cond::Typed && !t.answersRefusal) typing[win] = sweep_test::typeIntoField(win, typingTurn++);
    };
    sweep.afterTarget = [&](QWidget *win, const Target &t, const Outcome &o, int depth) {
      if (c == Cond::SavedChanged) decisions.afterTarget(win, t, latestOther);
      for (const auto &b : o.boxes)
        if (sweep_test::rawDatasetError(b.text))
          find(c, o.path, o.target, QStringLiteral("raw dataset error shown: ") + b.text.left(200));
      // An input into a control (driveInputs): no error leaves its
      // handler, a value picked is stored as picked, and at a level that
      // lets nothing change no field takes it.
      if (!o.inputFault.isEmpty()) find(c, o.path, o.target, o.inputFault);
      if (viewing && !o.inputTaken.isEmpty())
        find(c, o.path, o.target, QStringLiteral("%1 took the input where nothing may change").arg(o.inputTaken));
      // The program's own error-report window is a fault wherever it shows.
      for (const QString &e : o.errorReports) find(c, o.path, o.target, e);
      if (!strikes.isEmpty() && (c == Cond::AskChanged || c == Cond::AskDeleted || c == Cond::AskLocked)) {
        const Strike st = strikes.takeLast();
        if (!st.at.isEmpty()) {
          const QString suffix =
              QStringLiteral(" (struck while %1 was on screen%2)")
                  .arg(st.at, o.firstInWindow.isEmpty() ? QString() : QStringLiteral("; the window's action: ") + o.firstInWindow);
          if (c == Cond::AskChanged) checkChangedCells(c, o, st.changed, suffix);
          if (c == Cond::AskDeleted) {
            QSet<QString> stored;
            {
              const hv::test::TestOwnSql own;
              for (const ShownTable &sh : kShown)
                for (const auto &r : s->jail().select(QStringLiteral("SELECT UNIQUEKEY FROM %1").arg(QLatin1String(sh.table))).rows)
                  stored.insert(QLatin1String(sh.table) + u'.' + r.value(0).toString());
            }
            for (const DeletedRow &d : st.deleted)
              if (stored.contains(d.table + u'.' + d.key))
                find(c, o.path, o.target, QStringLiteral("%1 %2, deleted elsewhere, is stored again%3").arg(d.table, d.key, suffix));
          }
          if (c == Cond::AskLocked) {
            QMap<QString, QString> now = shownRows(facility());
            for (const QString &row : st.locked)
              if (now.contains(row) && now.value(row) != st.lockedRows.value(row))
                find(c, o.path, o.target,
                     QStringLiteral("wrote %1, held by another workstation: %2%3")
                         .arg(row, sweep_test::writesOf(o.sentAll, row.section(u'.', 0, 0)).join(QStringLiteral(" / ")), suffix));
          }
          int told = 0;
          for (const auto &b : o.ownBoxes)
            told += (b.kind == hv::ui::MsgKind::Warning || b.kind == hv::ui::MsgKind::Error) && b.orderedButtons().size() <= 1;
          if (told > 1) find(c, o.path, o.target, QStringLiteral("%1 messages for one action%2").arg(told).arg(suffix));
          if (!st.deleted.isEmpty()) putBack(st.deleted);
          if (!st.locked.isEmpty()) {
            other->startTransaction();
            for (const QString &row : st.locked)
              hv::test::dropForeignRecordLock(*other, row.section(u'.', 0, 0), row.section(u'.', 1));
            other->commit();
          }
        }
      }
      if (viewing) {
        for (const QString &sql : sweep_test::writesOf(o.sent))
          if (!sweep_test::writtenTable(sql).contains(QLatin1String("SavedSearches"), Qt::CaseInsensitive))
            find(c, o.path, o.target, QStringLiteral("sent: ") + sql);
      }
      if (changesElsewhere(c)) {
        if (t.answersRefusal)
          decidedByTheOfficer(changed);
        else
          checkChangedCells(c, o, changed);
        if (const int told = ownWarningsAndErrors(o); told > 1)
          find(c, o.path, o.target, QStringLiteral("%1 messages for one action").arg(told));
      }
      if (c == Cond::Typed) {
        const sweep_test::TypedValue ty = typing.take(win);
        if (ty.active) {
          QVariant stored;
          if (!ty.table.isEmpty() && !ty.key.isEmpty())
            stored = scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE UNIQUEKEY = :k")
                                .arg(ty.field, QString(ty.table).remove(u'[').remove(u']').section(u'.', -1)),
                            {{QStringLiteral("k"), ty.key}});
          if (const QString what = sweep_test::typedValueDropped(ty, stored, t, o); !what.isEmpty()) find(c, o.path, o.target, what);
        }
      }
      if (depth != 0) return;
      const QStringList changedTables = sweep_test::changedTables(before, snapshot());
      if (viewing) {
        for (const QString &table : changedTables) {
          if (table == QLatin1String("EMPMAST.SavedSearches")) continue;  // the officer's own searches
          find(c, o.path, o.target,
               table == QLatin1String("JAIL.JAILTRANSLOG")
                   ? QStringLiteral("wrote the audit row(s) %1").arg(newAuditRows())
                   : QStringLiteral("changed %1 (%2)").arg(table, sweep_test::writesOf(o.sentAll).join(QStringLiteral(" / ")).left(400)));
        }
      }
      // An audit row only for a change stored.
      if (changedTables.contains(QStringLiteral("JAIL.JAILTRANSLOG")) && c != Cond::Deleted && c != Cond::Changed) {
        QStringList others = changedTables;
        others.removeAll(QStringLiteral("JAIL.JAILTRANSLOG"));
        others.removeAll(QStringLiteral("EMPMAST.SavedSearches"));
        if (others.isEmpty()) find(c, o.path, o.target, QStringLiteral("an audit row with no change stored: ") + newAuditRows());
      }
      if (c == Cond::Locked) {
        QMap<QString, QString> now;
        for (const QString &faci : lockedFacilities) {
          const auto rows = shownRows(faci);
          for (auto it = rows.begin(); it != rows.end(); ++it) now.insert(it.key(), it.value());
        }
        for (auto it = lockedBefore.begin(); it != lockedBefore.end(); ++it)
          if (now.value(it.key()) != it.value()) {
            const QString table = it.key().section(u'.', 0, 0);
            find(c, o.path, o.target,
                 QStringLiteral("wrote %1 %2, held by another workstation: %3")
                     .arg(table, it.key().section(u'.', 1), sweep_test::writesOf(o.sentAll, table).join(QStringLiteral(" / "))));
          }
      }
      if (c == Cond::Deleted) {
        QSet<QString> stored;
        {
          const hv::test::TestOwnSql own;
          for (const ShownTable &st : kShown)
            for (const auto &r : s->jail().select(QStringLiteral("SELECT UNIQUEKEY FROM %1").arg(QLatin1String(st.table))).rows)
              stored.insert(QLatin1String(st.table) + u'.' + r.value(0).toString());
        }
        for (const DeletedRow &d : deleted)
          if (stored.contains(d.table + u'.' + d.key))
            find(c, o.path, o.target, QStringLiteral("%1 %2, deleted elsewhere, is stored again").arg(d.table, d.key));
        if (const int told = warningsAndErrors(o); told > 1)
          find(c, o.path, o.target, QStringLiteral("%1 messages for one action").arg(told));
        putBack(deleted);
        deleted.clear();
      }
    };
    QElapsedTimer clock;
    clock.start();
    const QString name = QStringLiteral("movement list, part %1").arg(part);
    sweep.sweep(w.get(), name, take);
    // One owner for each key of every window met.
    for (const QString &k : sweep.keyClashes()) find(c, name, QStringLiteral("keys"), QStringLiteral("two owners of one key: ") + k);
    Totals &all = totals();
    for (const QString &n : sweep.windowNames()) all.windows.insert(n);
    all.actions += sweep.actions();
    all.conditions.insert(QStringLiteral("%1, %2").arg(QLatin1String(condName(c)), answer == 0 ? "Yes" : "No"));
    all.findings += int(findings.size());
    qInfo("sweep: %s, %s, %s: %d windows, %d actions, 1 condition, %lld ms", condName(c), answer == 0 ? "Yes" : "No",
          qPrintable(name), sweep.windows(), sweep.actions(), clock.elapsed());
    for (const QString &n : sweep.notDriven()) qInfo("sweep: not driven: %s", qPrintable(n));
    for (const QString &n : notStruck) qInfo("sweep: not struck while asked: %s", qPrintable(n));
    if (qEnvironmentVariableIsSet("HALVERN_SWEEP_VERBOSE"))
      for (const QString &n : sweep.windowNames()) qInfo("sweep: window %s", qPrintable(n));
    for (const QString &f : findings) qWarning("sweep finding: %s", qPrintable(f));
    // The digests kept between the targets are those of a full read.
    const auto &suite = s->suite();
    QVERIFY(snapshot() ==
            sweep_test::tableDigests(
                suite.configDir(), [&suite](const QString &db) { return suite.connectionString(db); }, kReadingEvents));
    QVERIFY2(findings.isEmpty(), qPrintable(QStringLiteral("%1 findings, first: %2").arg(findings.size()).arg(findings.value(0))));
  }

  // The rows of one condition: both answers, each part of the main
  // window's targets; none where HALVERN_SWEEP names another condition.
  static void addRows(Cond c) {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("part");
    const QString only = qEnvironmentVariable("HALVERN_SWEEP");
    if (!only.isEmpty() && only != QLatin1String(condKey(c))) return;
    int row = 0;
    for (int part = 0; part < kParts; ++part)
      for (int answer : {0, 1})
        if (hv::test::inTestSlice(row++))
          QTest::newRow(qPrintable(QStringLiteral("%1, part %2").arg(answer == 0 ? QStringLiteral("Yes") : QStringLiteral("No"),
                                                                     QString::number(part))))
              << answer << part;
  }

 private slots:
  void init() {
    s = std::make_unique<mainwindow_test::MainWindowSuite>();
    findings.clear();
  }
  void cleanup() {
    digests.reset();
    latestOther.clear();
    decisions.clear();
    other.reset();
    w.reset();
    QApplication::processEvents();
    s.reset();
  }
  void cleanupTestCase() {
    const Totals &t = totals();
    qInfo("sweep: %lld windows, %d actions, %lld conditions, %d findings", qint64(t.windows.size()), t.actions,
          qint64(t.conditions.size()), t.findings);
    sweep_test::writeSliceCounts(QStringLiteral("movement"), int(t.windows.size()), t.actions, int(t.conditions.size()), t.findings);
  }

  void limitedOfficer_data() { addRows(Cond::Limited); }
  void limitedOfficer() { runCondition(Cond::Limited); }
  void limitedLevelGiven_data() { addRows(Cond::LimitedRun); }
  void limitedLevelGiven() { runCondition(Cond::LimitedRun); }
  void lockedElsewhere_data() { addRows(Cond::Locked); }
  void lockedElsewhere() { runCondition(Cond::Locked); }
  void changedElsewhere_data() { addRows(Cond::Changed); }
  void changedElsewhere() { runCondition(Cond::Changed); }
  void deletedElsewhere_data() { addRows(Cond::Deleted); }
  void deletedElsewhere() { runCondition(Cond::Deleted); }
  void typedNotLeft_data() { addRows(Cond::Typed); }
  void typedNotLeft() { runCondition(Cond::Typed); }
  void changedEveryOtherColumn_data() { addRows(Cond::ChangedHalf); }
  void changedEveryOtherColumn() { runCondition(Cond::ChangedHalf); }
  void changedEveryColumn_data() { addRows(Cond::ChangedAll); }
  void changedEveryColumn() { runCondition(Cond::ChangedAll); }
  void changedWhileAsked_data() { addRows(Cond::AskChanged); }
  void changedWhileAsked() { runCondition(Cond::AskChanged); }
  void deletedWhileAsked_data() { addRows(Cond::AskDeleted); }
  void deletedWhileAsked() { runCondition(Cond::AskDeleted); }
  void lockedWhileAsked_data() { addRows(Cond::AskLocked); }
  void lockedWhileAsked() { runCondition(Cond::AskLocked); }
  void changedAfterSaveSoFar_data() { addRows(Cond::SavedChanged); }
  void changedAfterSaveSoFar() { runCondition(Cond::SavedChanged); }
};

// The program's own application object, as the movement program runs
// under: an error that escapes a handler opens its error-report window
// ("Send this error report"), which the sweep counts as a finding of the
// target that was running.
HALVERN_TEST_MAIN(argc, argv) {
  hv::ui::ReportingApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  QTemporaryDir reports;
  InitializeExceptionReportSetup([path = reports.path()] { return path; });
  hv::sys::ExceptionReporter::instance().setLogFolder(reports.path());
  TestMoveWindowSweep t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_windowsweep.moc"
