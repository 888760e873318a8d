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

using sweep_test::Answer;
using sweep_test::Outcome;
using sweep_test::Target;
using sweep_test::WindowSweep;

namespace {

enum class Cond { Limited, LimitedRun, Locked, Changed, Deleted, Typed };

const char *condName(Cond c) {
  switch (c) {
    case Cond::Limited: return "DEMO_LA";
    case Cond::LimitedRun: return "DEMO_FA at level LA";
    case Cond::Locked: return "locked elsewhere";
    case Cond::Changed: return "changed elsewhere";
    case Cond::Deleted: return "deleted elsewhere";
    case Cond::Typed: return "typed, not left";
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
  QMap<QString, QByteArray> snapshot() {
    const auto &suite = s->suite();
    return sweep_test::tableDigests(
        suite.configDir(), [&suite](const QString &db) { return suite.connectionString(db); }, kReadingEvents);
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

  // Another workstation changes every row the window shows (its text
  // column); the rows ("TABLE.KEY") and the value stored.
  QPair<QStringList, QString> changeEverything(const QString &faci) {
    const hv::test::TestOwnSql own;
    const QString value = QStringLiteral("OTHERWS%1").arg(++marker, 4, 10, QChar(u'0'));
    QStringList keys;
    other->startTransaction();
    for (const ShownTable &t : kShown) {
      const QString table = QLatin1String(t.table);
      for (const auto &r : other->select(QStringLiteral("SELECT UNIQUEKEY FROM %1 WHERE %2").arg(table, QLatin1String(t.where)),
                                         {{QStringLiteral("f"), faci}}).rows)
        keys << table + u'.' + r.value(0).toString();
      other->execute(QStringLiteral("UPDATE %1 SET %2 = :v WHERE %3").arg(table, QLatin1String(t.marker), QLatin1String(t.where)),
                     {{QStringLiteral("v"), value}, {QStringLiteral("f"), faci}});
    }
    other->commit();
    return {keys, value};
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
      other->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d.table, names.join(u','), params.join(u',')), values);
    }
    other->commit();
  }

  static int warningsAndErrors(const Outcome &o) {
    int told = 0;
    for (const auto &b : o.boxes) told += b.kind == hv::ui::MsgKind::Warning || b.kind == hv::ui::MsgKind::Error;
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
    QPair<QStringList, QString> changed;
    QList<DeletedRow> deleted;
    QHash<const QWidget *, sweep_test::TypedValue> typing;
    sweep.beforeTarget = [&](QWidget *win, const Target &, int depth) {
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
        if (c == Cond::Deleted) deleted = deleteEverything(targetFacility);
      }
      if (c == Cond::Changed) changed = changeEverything(targetFacility);
      if (c == Cond::Typed) typing[win] = sweep_test::typeIntoField(win, typingTurn++);
    };
    sweep.afterTarget = [&](QWidget *win, const Target &t, const Outcome &o, int depth) {
      for (const auto &b : o.boxes)
        if (sweep_test::rawDatasetError(b.text))
          find(c, o.path, o.target, QStringLiteral("raw dataset error shown: ") + b.text.left(200));
      // An input into a control (driveInputs): no error leaves its
      // handler, a value picked is stored as picked, and at a level that
      // lets nothing change no field takes it.
      if (!o.inputFault.isEmpty()) find(c, o.path, o.target, o.inputFault);
      if (viewing && !o.inputTaken.isEmpty())
        find(c, o.path, o.target, QStringLiteral("%1 took the input where nothing may change").arg(o.inputTaken));
      if (viewing) {
        for (const QString &sql : sweep_test::writesOf(o.sent))
          if (!sweep_test::writtenTable(sql).contains(QLatin1String("SavedSearches"), Qt::CaseInsensitive))
            find(c, o.path, o.target, QStringLiteral("sent: ") + sql);
      }
      if (c == Cond::Changed) {
        const hv::test::TestOwnSql own;
        QHash<QString, QString> now;
        for (const ShownTable &st : kShown)
          for (const auto &r : s->jail().select(QStringLiteral("SELECT UNIQUEKEY, %1 FROM %2 WHERE %3")
                                                    .arg(QLatin1String(st.marker), QLatin1String(st.table), QLatin1String(st.where)),
                                                {{QStringLiteral("f"), targetFacility}}).rows)
            now.insert(QLatin1String(st.table) + u'.' + r.value(0).toString(), r.value(1).toString());
        for (const QString &row : changed.first) {
          const QString table = row.section(u'.', 0, 0), key = row.section(u'.', 1);
          const QString sent = sweep_test::writesOf(o.sent, table).join(QStringLiteral(" / "));
          if (!now.contains(row))
            find(c, o.path, o.target, QStringLiteral("deleted %1 %2, changed elsewhere: %3").arg(table, key, sent));
          else if (now.value(row) != changed.second)
            find(c, o.path, o.target, QStringLiteral("overwrote the other workstation's change of %1 %2: %3").arg(table, key, sent));
        }
        if (const int told = warningsAndErrors(o); told > 1)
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
    if (qEnvironmentVariableIsSet("HALVERN_SWEEP_VERBOSE"))
      for (const QString &n : sweep.windowNames()) qInfo("sweep: window %s", qPrintable(n));
    for (const QString &f : findings) qWarning("sweep finding: %s", qPrintable(f));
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
    other.reset();
    w.reset();
    QApplication::processEvents();
    s.reset();
  }
  void cleanupTestCase() {
    const Totals &t = totals();
    qInfo("sweep: %lld windows, %d actions, %lld conditions, %d findings", qint64(t.windows.size()), t.actions,
          qint64(t.conditions.size()), t.findings);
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
};

QTEST_MAIN(TestMoveWindowSweep)
#include "test_windowsweep.moc"
