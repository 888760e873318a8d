// The sweep: every window reachable from the record view (its tabs, its
// menus, what they open, down to three windows deep), every enabled
// button, check box, menu item, shortcut, grid check cell and double click
// found in it at run time and set off with real input, the program's
// questions answered Yes in one run and No in the other, under each
// adverse condition:
//  - viewMode, releasedWithoutRight, limitedOfficer: the program sends no
//    INSERT, UPDATE or DELETE but the audit log's view and print rows and
//    its own lock tables, and every table of the suite holds the same rows;
//  - lockedElsewhere: another workstation holds the record lock of every
//    row of the booking; none of them is written;
//  - changedElsewhere: before each action another workstation changes
//    every row of the booking; its change stays stored (or the action is
//    refused), but where the action set it on its row read again under
//    lock (its own rule on the row as stored); it also moves the inmate
//    to another bed as a cell assignment does (so in the two conditions
//    below), and every cell and bed whose count or flag kept step with
//    the bookings placed in it keeps step;
//  - deletedElsewhere: before each action of the record view another
//    workstation deletes the booking's detail rows (put back after it);
//    none comes back, the action tells the deletion at most once (the
//    windows it opened included), and no action in any window shows more
//    than one warning or error of its own;
//  - typedNotLeft: before each action a value is typed into one of the
//    window's fields (in turn) and the action is set off from the
//    keyboard; the value is stored, or still there with the window, or a
//    box told the officer; never dropped in silence;
//  - releasedWithRight: the released booking opened by an officer who may
//    edit released bookings; no window leaves a record in edit as it
//    closes, no edit under way is given up without a question or its
//    audit row.
// Always: an audit row only for a change stored; no raw dataset error
// reaches the officer; each key of every window has one owner. Each finding names the window, the action, the
// condition and what was sent or changed.
//
// The table is long: CMake runs each condition as a test of its own, in
// slices (HALVERN_SWEEP names the condition, HALVERN_TEST_SLICE the slice).
#include <QTest>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>

#include <map>

#include "booking_data/dmKarrow.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/translog.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/report/document.h"
#include "platform/report/documenttap.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/messagebox.h"
#include "record_details/dmKRIncident.h"
#include "assessmenthub/fmAssesSelection.h"
#include "record_actions/classification/assessmenthub.h"
#include "record_view/fmDetails.h"
#include "record_view/recorddetailframes.h"
#include "record_view/recordentrypoints.h"
#include "userforms/componentstream.h"
#include "userforms/fmClassificationInterview.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "recordview_fixture.h"
#include "support/foreignlock.h"
#include "support/testsql.h"
#include "support/testsupport.h"
#include "support/windowsweep/windowsweep.h"
#include "foundation/errors/exceptionreportsetup.h"
#include "platform/sys/exceptionreporter.h"
#include "platform/ui/reportingapplication.h"

#include <QTemporaryDir>

using recordview_test::Mode;
using recordview_test::RecordViewSuite;
using sweep_test::Answer;
using sweep_test::Outcome;
using sweep_test::Target;
using sweep_test::WindowSweep;

namespace {

enum class Cond { ViewMode, Released, Limited, Locked, Changed, Deleted, Typed, EditReleased, Prints,
                  ChangedHalf, ChangedAll, AskChanged, AskDeleted, AskAdded, AskLocked, SavedChanged };

// The conditions in which another workstation changes the booking's rows
// before the targets run (every target, or, after Save So Far, the one the
// officer sets off next).
bool changesElsewhere(Cond c) {
  return c == Cond::Changed || c == Cond::ChangedHalf || c == Cond::ChangedAll || c == Cond::SavedChanged;
}

const char *condName(Cond c) {
  switch (c) {
    case Cond::ViewMode: return "view mode";
    case Cond::Released: return "released, no right";
    case Cond::Limited: return "DEMO_LA";
    case Cond::Locked: return "locked elsewhere";
    case Cond::Changed: return "changed elsewhere";
    case Cond::Deleted: return "deleted elsewhere";
    case Cond::Typed: return "typed, not left";
    case Cond::EditReleased: return "released, edit right";
    case Cond::Prints: return "prints, fresh and after every tab";
    case Cond::ChangedHalf: return "changed elsewhere, every other column";
    case Cond::ChangedAll: return "changed elsewhere, every column";
    case Cond::AskChanged: return "changed elsewhere while asked";
    case Cond::AskDeleted: return "deleted elsewhere while asked";
    case Cond::AskAdded: return "child row added elsewhere while asked";
    case Cond::AskLocked: return "locked elsewhere while asked";
    case Cond::SavedChanged: return "changed elsewhere after Save So Far";
  }
  return "";
}

const char *condKey(Cond c) {
  switch (c) {
    case Cond::ViewMode: return "view";
    case Cond::Released: return "released";
    case Cond::Limited: return "limited";
    case Cond::Locked: return "locked";
    case Cond::Changed: return "changed";
    case Cond::Deleted: return "deleted";
    case Cond::Typed: return "typed";
    case Cond::EditReleased: return "editreleased";
    case Cond::Prints: return "prints";
    case Cond::ChangedHalf: return "changedhalf";
    case Cond::ChangedAll: return "changedall";
    case Cond::AskChanged: return "askchanged";
    case Cond::AskDeleted: return "askdeleted";
    case Cond::AskAdded: return "askadded";
    case Cond::AskLocked: return "asklocked";
    case Cond::SavedChanged: return "savedchanged";
  }
  return "";
}

// A text the sweep allows under view-only conditions: the audit log (its
// rows are checked as stored: view and print rows only), the program's
// record-lock tables, a connection's own temporary tables.
bool allowedWrite(const QString &table) {
  const QString t = QString(table).remove(u'[').remove(u']').toUpper();
  return t.isEmpty() || t.endsWith(QLatin1String("JAILTRANSLOG")) || t.contains(QLatin1String("##LOCK")) ||
         t.startsWith(u'#') || t.contains(QLatin1String(".#"));
}

// Texts of boxes that show a dataset's own refusal to the officer.
bool rawError(const QString &text) {
  return text.contains(QLatin1String("refused while a record is being")) ||
         text.contains(QLatin1String(": refused while"));
}

// Texts of boxes that tell the officer a record was deleted elsewhere.
bool tellsDeletion(const QString &text) {
  return text.contains(QLatin1String("has deleted it"), Qt::CaseInsensitive) ||
         text.contains(QLatin1String("no longer exists"), Qt::CaseInsensitive);
}

// What tells apart windows of one class and title: the assessment records
// by what they open (the custody classifications, the fixed questionnaire,
// its PREA version, each of the site's designed forms by its stored key),
// and a designed form's window by the form's key.
QString sweptWindowKey(QWidget *w) {
  const auto siteForm = [] {
    const hv::db::DataSet *forms = dtmJAILCFG ? &dtmJAILCFG->qryCfg_UserDef_Forms : nullptr;
    return QStringLiteral("site form ") +
           (forms && forms->active() && !forms->isEmpty() ? forms->fieldByName(QStringLiteral("UNIQUEKEY")).asString()
                                                          : QString());
  };
  if (auto *records = qobject_cast<TfrmAssesSelection *>(w)) {
    if (records->CustodyMode()) return QStringLiteral("custody classifications");
    if (records->UsesDefaultForm())
      return records->DefaultFormPREA() ? QStringLiteral("PREA questionnaire") : QStringLiteral("questionnaire");
    return siteForm();
  }
  if (qobject_cast<TfrmClassificationInterview *>(w)) return siteForm();
  return {};
}

// What a list's choice brought that its window keeps, by its own rule,
// when the list is emptied: the work-release type's colour stays stored as
// it was (the lists take the colour from the type; only the colour box is
// cleared); a case's status description (written only for a status
// chosen).
bool staysWhenListEmptied(QWidget *c, const QString &field) {
  static const QSet<QString> kept{QStringLiteral("dlstWorkRelease WORKRELCOLOR"), QStringLiteral("dblcCaseLevel STATUSDESC")};
  return kept.contains(c->objectName() + u' ' + field.toUpper());
}

// Which half of the record view's own targets a target is in (0 or 1),
// by its name.
int windowHalf(const QString &name) {
  uint h = 0;
  for (const QChar ch : name) h = h * 31 + ch.unicode();
  return int(h % 2);
}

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

// A jail table with a record key: its columns, the column another
// workstation changes, whether it has a booking number.
struct KeyedTable {
  QString name;
  QStringList columns;
  QString marker;   // a text column of 12 or more characters, not a key
  QString bookCol;  // the booking-number column, if any
  // The columns another workstation changes (every one but keys and links)
  // and the row's own record number column ("CASENO" of KRCASE).
  QList<sweep_test::ChangeableColumn> changeable;
  QString ownNumber;
  bool ownNumberByName = false;  // named after the table (CASENO of KRCASE), not the first number column
};

// The window's own targets of the heavier conditions run in this many
// parts.
constexpr int kWindowParts = 3;

// The conditions that strike while an action's first question or window
// is on screen.
bool strikesWhileAsked(Cond c) {
  return c == Cond::AskChanged || c == Cond::AskDeleted || c == Cond::AskAdded || c == Cond::AskLocked;
}

}  // namespace

class TestWindowSweep : public QObject {
  Q_OBJECT
  std::unique_ptr<RecordViewSuite> s;
  std::unique_ptr<TfrmKRInmRecView> view;
  QString demoBook, releasedBook, book;
  QStringList findings;
  QList<KeyedTable> keyed;
  std::unique_ptr<hv::db::Connection> other;  // the other workstation
  int marker = 0;

  TdtmKarrow &dm() { return s->dm(); }
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    const hv::test::TestOwnSql own;
    return s->scalar(sql, p);
  }

  // Every table of every database (the audit log's view and print rows
  // aside), as RecordViewSuite::tableDigests gives it, kept between the
  // targets (sweep_test::SuiteDigests): taken before and after every
  // target, the sweep stays quick.
  std::unique_ptr<sweep_test::SuiteDigests> digestCache;
  QMap<QString, QByteArray> snapshot() {
    if (!digestCache) {
      const auto &suite = s->karrow().suite();
      digestCache = std::make_unique<sweep_test::SuiteDigests>(
          suite.configDir(), [&suite](const QString &db) { return suite.connectionString(db); }, QList<int>{17, 18, 19});
    }
    const QMap<QString, QByteArray> out = digestCache->now();
    if (qEnvironmentVariableIsSet("HALVERN_SWEEP_CHECKDIGESTS") && out != s->tableDigests())
      qWarning("sweep: the table digests went stale");
    return out;
  }
  static QStringList changedTables(const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b) {
    QStringList out;
    for (auto it = b.begin(); it != b.end(); ++it)
      if (a.value(it.key()) != it.value()) out << it.key();
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key())) out << it.key();
    return out;
  }

  // The record locks held now (the lock tables in tempdb).
  std::unique_ptr<hv::db::Connection> lockWatch;
  QSet<QString> heldLocks() {
    const hv::test::TestOwnSql own;
    if (!lockWatch) {
      lockWatch = std::make_unique<hv::db::Connection>();
      lockWatch->setConnectionString(s->karrow().suite().connectionString(QStringLiteral("tempdb")));
    }
    QSet<QString> out;
    for (const auto &r : lockWatch->select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                          "name LIKE '##LOCK-JAIL.%'")).rows)
      out.insert(r.value(0).toString());
    return out;
  }
  // The bookings whose rows got a record lock since `before` that is
  // still held (the lock's row read by its table and key).
  QSet<QString> bookingsLockedSince(const QSet<QString> &before) {
    QSet<QString> out;
    for (const QString &name : heldLocks()) {
      if (before.contains(name)) continue;
      const QString rest = name.mid(QStringLiteral("##LOCK-JAIL.").size());
      const QString table = rest.section(u'.', 0, 0), key = rest.section(u'.', 1);
      const KeyedTable *k = keyedTable(table);
      if (!k || k->bookCol.isEmpty()) continue;
      out.insert(scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE UNIQUEKEY = :k").arg(k->bookCol, k->name),
                        {{QStringLiteral("k"), key}})
                     .toString());
    }
    out.remove(QString());
    return out;
  }
  // Audit row `rowid` records an edit begun (event 1) on a booking in
  // `locked`.
  bool editBegunRow(qint64 rowid, const QSet<QString> &locked) {
    if (locked.isEmpty()) return false;
    const hv::test::TestOwnSql own;
    const auto rs = s->karrow().jail().select(QStringLiteral("SELECT EVENT, KEY1 FROM JAILTRANSLOG WHERE rowid = :r"),
                                              {{QStringLiteral("r"), rowid}});
    return !rs.rows.empty() && rs.rows.front().value(0).toInt() == int(etUpdate) &&
           locked.contains(rs.rows.front().value(1).toString());
  }

  // The jail tables with a record key.
  void readKeyedTables() {
    keyed.clear();
    const hv::test::TestOwnSql own;
    hv::db::Connection &jail = s->karrow().jail();
    for (const auto &t : jail.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")).rows) {
      KeyedTable k;
      k.name = t.value(0).toString();
      bool hasKey = false;
      for (const auto &c : jail.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(k.name)).rows) {
        const QString col = c.value(1).toString(), type = c.value(2).toString().toUpper();
        k.columns << col;
        if (col.compare(QLatin1String("UNIQUEKEY"), Qt::CaseInsensitive) == 0) hasKey = true;
        if (col.compare(QLatin1String("BOOKNO"), Qt::CaseInsensitive) == 0) k.bookCol = col;
        static const QRegularExpression keyLike(QStringLiteral("(NO|KEY|ID|INT|CODE|TYPE|STATUS)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression length(QStringLiteral(R"(CHAR\((\d+)\))"));
        const auto m = length.match(type);
        const bool wide = type == QLatin1String("TEXT") || (m.hasMatch() && m.captured(1).toInt() >= 12);
        if (k.marker.isEmpty() && wide && !keyLike.match(col).hasMatch() && !col.startsWith(QLatin1String("LINK"), Qt::CaseInsensitive))
          k.marker = col;
      }
      if (hasKey && !k.name.startsWith(QLatin1String("sqlite"))) {
        k.changeable = sweep_test::changeableColumns(jail, k.name);
        // The booking's own rows keep their flags: a booking released or
        // held elsewhere is another condition's.
        if (k.name.compare(QLatin1String("KARROW"), Qt::CaseInsensitive) == 0 ||
            k.name.compare(QLatin1String("KRHISTO"), Qt::CaseInsensitive) == 0)
          k.changeable.removeIf([](const sweep_test::ChangeableColumn &col) { return col.kind == sweep_test::ChangeableColumn::Flag; });
        // The booking's cell and bed change only as a placement changes
        // them, with the cells' counts and the beds' flags
        // (placeElsewhere).
        if (k.name.compare(QLatin1String("KARROW"), Qt::CaseInsensitive) == 0)
          k.changeable.removeIf([](const sweep_test::ChangeableColumn &col) {
            static const QStringList placement{QStringLiteral("CELLKEY"), QStringLiteral("BED"), QStringLiteral("CELLNO"),
                                               QStringLiteral("CELLLOCATION"), QStringLiteral("PHASE"),
                                               QStringLiteral("FLOOR"), QStringLiteral("TOWER"), QStringLiteral("POD")};
            return placement.contains(col.name, Qt::CaseInsensitive);
          });
        const QString stem = k.name.startsWith(QLatin1String("KR"), Qt::CaseInsensitive) ? k.name.mid(2) : k.name;
        for (const QString &col : k.columns)
          if (col.compare(stem + QStringLiteral("NO"), Qt::CaseInsensitive) == 0) {
            k.ownNumber = col;
            k.ownNumberByName = true;
          }
        if (k.ownNumber.isEmpty())
          for (const QString &col : k.columns)
            if (col.endsWith(QLatin1String("NO"), Qt::CaseInsensitive) && col.compare(QLatin1String("BOOKNO"), Qt::CaseInsensitive) != 0) {
              k.ownNumber = col;
              break;
            }
        keyed << k;
      }
    }
  }
  // The rows of the booking (by booking number) and of the booking detail
  // tables linked to them (an event's persons, an incident's rows): table
  // and key.
  QList<QPair<QString, QString>> bookingRows(bool withBooking) {
    QList<QPair<QString, QString>> out;
    const hv::test::TestOwnSql own;
    hv::db::Connection &jail = s->karrow().jail();
    for (const KeyedTable &k : keyed) {
      if (!withBooking && (k.name.compare(QLatin1String("KARROW"), Qt::CaseInsensitive) == 0 ||
                           k.name.compare(QLatin1String("KRHISTO"), Qt::CaseInsensitive) == 0))
        continue;
      // The embedded suite keeps the rows of a view (the bookings of
      // Karrow_KRHisto_View) in a table its triggers fill from the tables
      // under it: that is no row of its own that another workstation
      // could change or delete.
      if (k.name.endsWith(QLatin1String("_View_Rows"), Qt::CaseInsensitive)) continue;
      // A row hangs on the booking's incident by its number, on its event
      // by the event's key, or on both (an event's person, copied into the
      // event's incident, is the incident's and the event's): a workstation
      // that deletes an event deletes its persons with it.
      QStringList under;
      if (k.columns.contains(QStringLiteral("INCIDENTNO"), Qt::CaseInsensitive))
        under << QStringLiteral("INCIDENTNO IN (SELECT INCIDENTNO FROM KRINCIDE WHERE BOOKNO = :b)");
      if (k.columns.contains(QStringLiteral("EVNT_UNIQUEKEY"), Qt::CaseInsensitive))
        under << QStringLiteral("EVNT_UNIQUEKEY IN (SELECT UNIQUEKEY FROM KREVENT WHERE BOOKNO = :b)");
      QString sql;
      if (!k.bookCol.isEmpty())
        sql = QStringLiteral("SELECT UNIQUEKEY FROM \"%1\" WHERE %2 = :b").arg(k.name, k.bookCol);
      else if (!under.isEmpty())
        sql = QStringLiteral("SELECT UNIQUEKEY FROM \"%1\" WHERE %2").arg(k.name, under.join(QStringLiteral(" OR ")));
      else
        continue;
      for (const auto &r : jail.select(sql, {{QStringLiteral("b"), book}}).rows)
        if (!r.value(0).toString().isEmpty()) out << qMakePair(k.name, r.value(0).toString());
    }
    return out;
  }
  QString rowText(const QString &table, const QString &key) {
    const hv::test::TestOwnSql own;
    const auto rs = s->karrow().jail().select(QStringLiteral("SELECT * FROM \"%1\" WHERE UNIQUEKEY = :k").arg(table),
                                              {{QStringLiteral("k"), key}});
    QStringList values;
    for (const auto &r : rs.rows)
      for (const QVariant &v : r) values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return values.join(u'|');
  }
  const KeyedTable *keyedTable(const QString &name) {
    for (const KeyedTable &k : keyed)
      if (k.name.compare(name, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
  }

  QString findSuffix;  // where a strike while asked came (", while ... was on screen")
  void find(Cond c, const QString &path, const QString &target, const QString &what) {
    const QString f = QStringLiteral("[%1] %2 : %3 -- %4%5").arg(QLatin1String(condName(c)), path, target, what, findSuffix);
    if (!findings.contains(f)) findings << f;
  }
  // Texts of `o` that write a table other than those allowed.
  static QStringList writes(const QStringList &sent, const QString &onlyTable = {}) {
    QStringList out;
    for (const QString &sql : sent) {
      const QString t = sweep_test::writtenTable(sql);
      if (t.isEmpty()) continue;
      if (onlyTable.isEmpty() ? !allowedWrite(t)
                              : QString(t).remove(u'[').remove(u']').section(u'.', -1).compare(onlyTable, Qt::CaseInsensitive) == 0)
        out << sql.simplified().left(300);
    }
    out.removeDuplicates();
    return out;
  }

  // The checks of every condition on one target's outcome.
  void alwaysChecks(Cond c, const Outcome &o) {
    for (const auto &b : o.boxes)
      if (rawError(b.text)) find(c, o.path, o.target, QStringLiteral("raw dataset error shown: ") + b.text.left(200));
    // The program's own error-report window is a fault wherever it shows.
    for (const QString &e : o.errorReports) find(c, o.path, o.target, e);
    inputChecks(c, o);
  }
  // An input into a control (WindowSweep::driveInputs) is held by the same
  // rules as every other change: no error leaves its handler, a value
  // picked is stored as picked, and where nothing may change no field
  // takes it.
  void inputChecks(Cond c, const Outcome &o) {
    if (!o.inputFault.isEmpty()) find(c, o.path, o.target, o.inputFault);
    if (!o.inputTaken.isEmpty() && (c == Cond::ViewMode || c == Cond::Released || c == Cond::Limited))
      find(c, o.path, o.target, QStringLiteral("%1 took the input where nothing may change").arg(o.inputTaken));
  }

  // Every data set alive: the booking's data module's, the windows'
  // (and their data modules') and any the application holds.
  QList<hv::db::DataSet *> liveDataSets() {
    QSet<hv::db::DataSet *> out;
    for (auto *d : dm().findChildren<hv::db::DataSet *>()) out.insert(d);
    for (auto *d : qApp->findChildren<hv::db::DataSet *>()) out.insert(d);
    for (QWidget *w : QApplication::topLevelWidgets())
      for (auto *d : w->findChildren<hv::db::DataSet *>()) out.insert(d);
    return QList<hv::db::DataSet *>(out.begin(), out.end());
  }
  // `ds` belongs to window `w`: the window (or an object it owns) holds
  // it; the record view's are also the booking's data module's.
  bool belongsTo(const hv::db::DataSet *ds, const QWidget *w) {
    for (const QObject *o = ds->parent(); o; o = o->parent())
      if (o == w || (w == view.get() && (o == &dm() || o == qApp))) return true;
    return false;
  }

  // The record view as the condition has it.
  bool openView(Cond c) {
    const QString login = c == Cond::Limited ? QStringLiteral("DEMO_LA") : QStringLiteral("DEMO_FA");
    const Mode mode = c == Cond::ViewMode || c == Cond::Prints             ? Mode::ViewOnly
                      : c == Cond::Released || c == Cond::EditReleased ? Mode::Released
                                                                        : Mode::Current;
    book = mode == Mode::Released ? releasedBook : demoBook;
    // The officer holds no right to edit released bookings when he opens
    // the record view: it reads his rights as it opens.
    if (c == Cond::Released) {
      const hv::test::TestOwnSql own;
      hv::db::Connection access;
      access.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("UserAccess")));
      access.execute(QStringLiteral("UPDATE AccessV4 SET Level = 'XX' WHERE Suite = 'JAIL' AND Module = 'KARROW' AND "
                                    "Section = 'EDIT_RELEASED'"));
    }
    hv::ui::ScopedMessageResponder opening;
    view = s->open(login, mode, book);
    if (!view) return false;
    if (c == Cond::Released && dm().xsEditReleasedInmate == QLatin1String("FA")) return false;
    // The demo officer holds the right to edit released bookings as stored.
    if (c == Cond::EditReleased && dm().xsEditReleasedInmate != QLatin1String("FA")) return false;
    return true;
  }

  // Another workstation changes every row of the booking: every column
  // it shows or binds together (`one` -1: each flag flipped, each number
  // and date moved, each text changed), every other one (`one` >= 0: the
  // half everyOtherColumn gives), or a text column of its own (-2); the
  // values it stored, by cell (cellKey).
  static QString cellKey(const QString &table, const QString &key, const QString &column) {
    return table + QChar(0x1f) + key + QChar(0x1f) + column;
  }
  // `leaveHeld`: the rows this program holds record-locked at that moment
  // are left as they are (another workstation cannot edit them).
  // `keepCell` (cellKey): a cell left as it is (the control the officer
  // sets off next shows it).
  QHash<QString, QString> changeEverything(int one = -1, bool leaveHeld = false, const QString &keepCell = {}) {
    QHash<QString, QString> stored;
    const hv::test::TestOwnSql own;
    ++marker;
    QMap<QString, QStringList> keysOf;
    const QString database = dtmKarrow ? dtmKarrow->dbJAIL.databaseName() : QStringLiteral("JAIL");
    for (const auto &[table, key] : bookingRows(true))
      if (!leaveHeld || !HeldByThisProgram(TNvRecordLock::LockTableName(database, table, key))) keysOf[table] << key;
    other->startTransaction();
    for (auto t = keysOf.begin(); t != keysOf.end(); ++t) {
      const KeyedTable *k = keyedTable(t.key());
      if (!k || (k->changeable.isEmpty() && k->marker.isEmpty())) continue;
      QList<sweep_test::ChangeableColumn> cols = k->changeable;
      // The text column of its own the other workstation changes (-2).
      if (one == -2) cols = k->marker.isEmpty() ? QList<sweep_test::ChangeableColumn>{}
                                                : QList<sweep_test::ChangeableColumn>{{k->marker, sweep_test::ChangeableColumn::Text, 0}};
      if (one >= 0) cols = sweep_test::everyOtherColumn(k->changeable, one);
      const auto rows = sweep_test::changeRowsBut(*other, t.key(), t.value(), cols, marker, keepCell);
      for (auto r = rows.begin(); r != rows.end(); ++r)
        for (auto it = r.value().begin(); it != r.value().end(); ++it) stored.insert(cellKey(t.key(), r.key(), it.key()), it.value());
    }
    other->commit();
    for (auto it = stored.begin(); it != stored.end(); ++it) latestOther.insert(it.key(), it.value());
    return stored;
  }
  // Another workstation places the booking in another bed, as its cell
  // assignment does: the booking's cell columns, the cells' counts and
  // the beds' flags together, in one transaction. A free bed of another
  // cell of the booking's facility is taken first, else another free bed
  // of its own cell; a booking this program holds (its record lock) stays
  // where it is, as another workstation's placement would be refused.
  void placeElsewhere() {
    const hv::test::TestOwnSql own;
    const auto rs = other->select(QStringLiteral("SELECT UNIQUEKEY, IFNULL(CELLKEY, 0), IFNULL(BED, ''), FACICODE FROM KARROW "
                                                 "WHERE BOOKNO = :b"),
                                  {{QStringLiteral("b"), book}});
    if (rs.rows.empty()) return;
    const QVariantList &booking = rs.rows.front();
    const QString database = dtmKarrow ? dtmKarrow->dbJAIL.databaseName() : QStringLiteral("JAIL");
    if (HeldByThisProgram(TNvRecordLock::LockTableName(database, QStringLiteral("KARROW"), booking.value(0).toString())))
      return;
    const int oldCell = booking.value(1).toInt();
    bool isNumber = false;
    const int oldBed = booking.value(2).toString().trimmed().toInt(&isNumber);
    // Never the bed the record view shows (it read the booking before):
    // what it shows then differs from what is stored.
    int shownCell = 0, shownBed = 0;
    if (const hv::db::DataSet &k = dm().tblKarrow; k.active() && !k.isEmpty()) {
      shownCell = k.fieldByName(QStringLiteral("CELLKEY")).asInteger();
      shownBed = k.fieldByName(QStringLiteral("BED")).asString().trimmed().toInt();
    }
    const auto beds = other->select(
        QStringLiteral("SELECT b.CELLKEY, b.BEDNO, c.DORMCODE || '-' || c.CELLNO || CASE WHEN IFNULL(b.BEDDESC, '') = '' "
                       "THEN '' ELSE '*' || b.BEDDESC END, c.PHASE, c.[FLOOR], c.TOWER, c.POD FROM CFGBED b JOIN CFGCELL c "
                       "ON c.CELLKEY = b.CELLKEY WHERE c.FACILITYID = :f AND b.AVAILABLE = 1 AND IFNULL(b.ReserveBookFKey, "
                       "'') = '' AND IFNULL(c.MaintenanceHold, 0) = 0 AND (IFNULL(c.ALLOW, 0) = 0 OR c.ALLOWMANY = 1 OR "
                       "c.ONCELL < c.ALLOW OR c.CELLKEY = :old) AND NOT (b.CELLKEY = :old AND b.BEDNO = :oldBed) "
                       "AND NOT (b.CELLKEY = :shown AND b.BEDNO = :shownBed) "
                       "ORDER BY b.CELLKEY = :shown, b.CELLKEY = :old, b.BEDNO LIMIT 1"),
        {{QStringLiteral("f"), booking.value(3)}, {QStringLiteral("old"), oldCell},
         {QStringLiteral("oldBed"), isNumber ? oldBed : 0}, {QStringLiteral("shown"), shownCell},
         {QStringLiteral("shownBed"), shownBed}});
    if (beds.rows.empty()) return;
    const QVariantList &bed = beds.rows.front();
    const int cell = bed.value(0).toInt(), bedNo = bed.value(1).toInt();
    other->startTransaction();
    if (cell != oldCell) {
      other->execute(QStringLiteral("UPDATE CFGCELL SET ONCELL = ONCELL - 1 WHERE CELLKEY = :c AND ONCELL <> 0"),
                     {{QStringLiteral("c"), oldCell}});
      other->execute(QStringLiteral("UPDATE CFGCELL SET ONCELL = ONCELL + 1 WHERE CELLKEY = :c"), {{QStringLiteral("c"), cell}});
    }
    if (isNumber)
      other->execute(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 1 WHERE CELLKEY = :c AND BEDNO = :n"),
                     {{QStringLiteral("c"), oldCell}, {QStringLiteral("n"), oldBed}});
    other->execute(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 0 WHERE CELLKEY = :c AND BEDNO = :n"),
                   {{QStringLiteral("c"), cell}, {QStringLiteral("n"), bedNo}});
    other->execute(QStringLiteral("UPDATE KARROW SET CELLKEY = :c, BED = :bed, CELLNO = :no, CELLLOCATION = :no, PHASE = :phase, "
                                  "[FLOOR] = :floor, TOWER = :tower, POD = :pod WHERE UNIQUEKEY = :k"),
                   {{QStringLiteral("c"), cell}, {QStringLiteral("bed"), QString::number(bedNo)},
                    {QStringLiteral("no"), bed.value(2)}, {QStringLiteral("phase"), bed.value(3)},
                    {QStringLiteral("floor"), bed.value(4)}, {QStringLiteral("tower"), bed.value(5)},
                    {QStringLiteral("pod"), bed.value(6)}, {QStringLiteral("k"), booking.value(0)}});
    other->commit();
    if (qEnvironmentVariableIsSet("HALVERN_SWEEP_VERBOSE"))
      qInfo("sweep:   placed elsewhere: cell %d bed %d (was %d, %s)", cell, bedNo, oldCell,
            qPrintable(booking.value(2).toString()));
  }
  // The cells whose count of inmates, and the beds whose flag, keep step
  // with the bookings placed in them (a cell's ONCELL the number of
  // bookings in it, a bed taken while a booking sits in it): by "cell
  // KEY" and "bed NO of cell KEY", what is stored ("" where in step).
  QHash<QString, QString> placementsOutOfStep() {
    const hv::test::TestOwnSql own;
    QHash<QString, QString> out;
    hv::db::Connection &jail = s->karrow().jail();
    for (const auto &r : jail.select(QStringLiteral("SELECT c.CELLKEY, IFNULL(c.ONCELL, 0), (SELECT COUNT(*) FROM KARROW k "
                                                    "WHERE k.CELLKEY = c.CELLKEY) FROM CFGCELL c")).rows)
      out.insert(QStringLiteral("cell %1").arg(r.value(0).toString()),
                 r.value(1).toInt() == r.value(2).toInt()
                     ? QString()
                     : QStringLiteral("ONCELL %1 with %2 bookings in it").arg(r.value(1).toInt()).arg(r.value(2).toInt()));
    for (const auto &r : jail.select(QStringLiteral("SELECT b.CELLKEY, b.BEDNO, IFNULL(b.AVAILABLE, 1), (SELECT COUNT(*) FROM "
                                                    "KARROW k WHERE k.CELLKEY = b.CELLKEY AND TRIM(k.BED) = CAST(b.BEDNO "
                                                    "AS TEXT)) FROM CFGBED b")).rows)
      out.insert(QStringLiteral("bed %1 of cell %2").arg(r.value(1).toString(), r.value(0).toString()),
                 (r.value(2).toInt() == 0) == (r.value(3).toInt() > 0)
                     ? QString()
                     : QStringLiteral("AVAILABLE %1 with %2 bookings in it").arg(r.value(2).toInt()).arg(r.value(3).toInt()));
    return out;
  }
  // A target leaves every cell and bed that kept step with its bookings
  // as it began in step: a placement, a removal or a release that frees
  // or counts another cell or bed than the one the booking holds as
  // stored (a record view that still shows the cell it read before
  // another workstation moved the inmate) does not.
  void checkPlacementsInStep(Cond c, const Outcome &o, const QHash<QString, QString> &atStart) {
    const QHash<QString, QString> now = placementsOutOfStep();
    if (qEnvironmentVariableIsSet("HALVERN_SWEEP_VERBOSE"))
      for (auto it = now.begin(); it != now.end(); ++it)
        if (!it.value().isEmpty() || !atStart.value(it.key()).isEmpty())
          qInfo("sweep:   %s: %s (as it began: %s)", qPrintable(it.key()), qPrintable(it.value()),
                qPrintable(atStart.value(it.key(), QStringLiteral("<none>"))));
    for (auto it = now.begin(); it != now.end(); ++it)
      if (!it.value().isEmpty() && atStart.contains(it.key()) && atStart.value(it.key()).isEmpty())
        find(c, o.path, o.target,
             QStringLiteral("%1 no longer keeps step with the bookings placed in it: %2 (%3)")
                 .arg(it.key(), it.value(), writes(o.sentAll, it.key().startsWith(QLatin1String("cell")) ? QStringLiteral("CFGCELL")
                                                                                                          : QStringLiteral("CFGBED"))
                                                .join(QStringLiteral(" / "))
                                                .left(400)));
  }
  // The value the other workstation stored last in each cell it changed
  // (a strike of a target inside another changes them again).
  QHash<QString, QString> latestOther;
  // The flags of `changed` as the program's datasets show them (cellKey;
  // those a dataset shows: the first that holds the cell, the booking
  // module's own lists first), taken as a target begins; with
  // `everyColumn`, every column of them, not only the flags, that a
  // dataset reads from the column itself (not a joined table's column
  // under its name).
  QHash<QString, QString> shownFlags(const QHash<QString, QString> &changed, bool everyColumn = false) {
    QHash<QString, QString> out;
    QList<hv::db::DataSet *> datasets;
    for (auto it = changed.begin(); it != changed.end(); ++it) {
      const QStringList parts = it.key().split(QChar(0x1f));
      const KeyedTable *k = keyedTable(parts.at(0));
      if (!k) continue;
      bool flag = false;
      for (const auto &col : k->changeable)
        flag = flag || (col.kind == sweep_test::ChangeableColumn::Flag && col.name == parts.at(2));
      if (!flag && !everyColumn) continue;
      if (datasets.isEmpty()) datasets = shownDataSets();
      if (const QStringList shown = sweep_test::shownValues(datasets, parts.at(0), parts.at(1), parts.at(2), everyColumn);
          !shown.isEmpty())
        out.insert(it.key(), shown.first());
    }
    return out;
  }
  // What a window showed as stored of the other workstation's values and
  // the officer then changed himself, in their own controls: his decision
  // on what he saw (askchanged; savedchanged, once a window read the
  // changed row again).
  sweep_test::DecisionsOnShown decisions;
  // The cells of `changed` whose stored value is not the other
  // workstation's: what each target overwrote or deleted. Not counted: a
  // cell the officer changed as shown with the other workstation's value
  // (`decisions`), and a cell the target set after reading its row
  // again under an update lock, after the other workstation's last change
  // of it (`changedAt`: where that change came among the target's texts;
  // none, its start): the write was decided on the row as stored (the
  // program's own rule, as a copy marks the persons it was made for).
  // Nor a flag the window showed, as the target began, with the value the
  // other workstation stored last (`shownFlags`: it switched it back to
  // what the window had read): his switch of it rests on what he saw. A
  // target judged on a change made before an earlier one (`savedchanged`)
  // meets a window that may have read the rows again since: there every
  // column counts so (`shownFlags` holds them all), and a row deleted
  // whose every changed column the window showed as stored was deleted as
  // shown.
  // The rows (table and key, parted by U+001F) a target deleted as the
  // window showed them stored.
  QSet<QString> deletedAsShownRows;
  void checkChangedCells(Cond c, const Outcome &o, const QHash<QString, QString> &changed,
                         const QHash<QString, int> &changedAt = {}, const QHash<QString, QString> &shownFlags = {}) {
    const auto shownAsStored = [&](const QString &cell, const QString &theirs) {
      if (!shownFlags.contains(cell)) return false;
      const QStringList parts = cell.split(QChar(0x1f));
      bool flag = false;
      if (const KeyedTable *k = keyedTable(parts.at(0)))
        for (const auto &col : k->changeable)
          flag = flag || (col.kind == sweep_test::ChangeableColumn::Flag && col.name == parts.at(2));
      return flag ? sweep_test::sameFlag(shownFlags.value(cell), theirs)
                  : sweep_test::sameAsStored(shownFlags.value(cell), theirs);
    };
    QHash<QString, QStringList> byRow;
    for (auto it = changed.begin(); it != changed.end(); ++it) {
      const QStringList parts = it.key().split(QChar(0x1f));
      byRow[parts.at(0) + QChar(0x1f) + parts.at(1)] << parts.at(2);
    }
    // The rows as stored now, one read a table.
    QMap<QString, QStringList> keysOf, columnsOf;
    for (auto it = byRow.begin(); it != byRow.end(); ++it) {
      const QString table = it.key().section(QChar(0x1f), 0, 0);
      keysOf[table] << it.key().section(QChar(0x1f), 1);
      for (const QString &col : it.value())
        if (!columnsOf[table].contains(col)) columnsOf[table] << col;
    }
    QHash<QString, QHash<QString, QHash<QString, QString>>> stored;
    for (auto t = keysOf.begin(); t != keysOf.end(); ++t)
      stored.insert(t.key(), sweep_test::storedValues(s->karrow().jail(), t.key(), t.value(), columnsOf.value(t.key())));
    for (auto it = byRow.begin(); it != byRow.end(); ++it) {
      const QString table = it.key().section(QChar(0x1f), 0, 0), key = it.key().section(QChar(0x1f), 1);
      QHash<QString, QString> now = stored.value(table).value(key);
      // A booking released moves its row into the booking history as it is
      // stored then: the other workstation's values go along, and are
      // judged there.
      if (now.isEmpty() && table.compare(QLatin1String("KARROW"), Qt::CaseInsensitive) == 0)
        now = sweep_test::storedValues(s->karrow().jail(), QStringLiteral("KRHISTO"), {key}, it.value()).value(key);
      if (now.isEmpty()) {
        // Deleted as shown by an earlier target: judged there.
        if (deletedAsShownRows.contains(it.key())) continue;
        bool deletedAsShown = c == Cond::SavedChanged, anyShown = false;
        for (const QString &col : it.value()) {
          const QString cell = cellKey(table, key, col);
          if (!shownFlags.contains(cell)) continue;  // a column the window does not read
          anyShown = true;
          deletedAsShown = deletedAsShown && shownAsStored(cell, latestOther.value(cell, changed.value(cell)));
        }
        deletedAsShown = deletedAsShown && anyShown;
        if (deletedAsShown) {
          deletedAsShownRows.insert(it.key());
          if (qEnvironmentVariableIsSet("HALVERN_SWEEP_VERBOSE"))
            qInfo("sweep:   %s %s deleted as the window showed it stored", qPrintable(table), qPrintable(key));
          continue;
        }
        find(c, o.path, o.target,
             QStringLiteral("deleted %1 %2, changed elsewhere: %3").arg(table, key, writes(o.sent, table).join(QStringLiteral(" / "))));
        continue;
      }
      QStringList overwritten;
      for (const QString &col : it.value()) {
        const QString cell = cellKey(table, key, col);
        const QString theirs = latestOther.value(cell, changed.value(cell));
        if (now.value(col) == theirs) continue;
        // Every save stamps the record with the day and the officer.
        if (sweep_test::stampedBySave(table, col, now.value(col), dm().xsKRUserName, o.sentAll)) continue;
        const bool shown = decisions.decided(cell, theirs, now.value(col));
        const bool switchedAsShown = shownAsStored(cell, theirs);
        if (shown || switchedAsShown || sweep_test::writtenAfterLockedRead(o.sentAll, changedAt.value(cell), table, col)) {
          if (qEnvironmentVariableIsSet("HALVERN_SWEEP_VERBOSE"))
            qInfo("sweep:   %s.%s of %s (other workstation: %s, now: %s): %s", qPrintable(table), qPrintable(col), qPrintable(key),
                  qPrintable(theirs), qPrintable(now.value(col)),
                  shown             ? "changed by the officer as shown with the other workstation's value"
                  : switchedAsShown ? "a flag switched from what was shown and stored"
                                    : "set on the row read again under lock");
          continue;
        }
        overwritten << QStringLiteral("%1 (other workstation: %2, now: %3)").arg(col, theirs, now.value(col));
      }
      if (!overwritten.isEmpty())
        find(c, o.path, o.target,
             QStringLiteral("overwrote the other workstation's %1 of %2 %3: %4")
                 .arg(overwritten.join(QStringLiteral(", ")), table, key, writes(o.sentAll, table).join(QStringLiteral(" / ")).left(400)));
    }
  }
  // The officer's answer to what a close-box press, a way out or a key of
  // a pick told him (the action right after it, WindowSweep's
  // answersRefusal): what it stores over the
  // cells the other workstation changed is his own decision, and the
  // cells hold his values from then on.
  void decidedByTheOfficer(const QHash<QString, QString> &changed) {
    const QHash<QString, QString> stored = storedCells(changed.keys());
    for (auto it = stored.begin(); it != stored.end(); ++it) latestOther.insert(it.key(), it.value());
  }
  // The stored values of the columns of `cells` in their rows, by cell
  // (each table read once: every column named for one of its rows, in each
  // of them).
  QHash<QString, QString> storedCells(const QStringList &cells) {
    QMap<QString, QStringList> keysOf, columnsOf;
    for (const QString &cell : cells) {
      const QStringList parts = cell.split(QChar(0x1f));
      if (!keysOf[parts.at(0)].contains(parts.at(1))) keysOf[parts.at(0)] << parts.at(1);
      if (!columnsOf[parts.at(0)].contains(parts.at(2))) columnsOf[parts.at(0)] << parts.at(2);
    }
    QHash<QString, QString> out;
    for (auto t = keysOf.begin(); t != keysOf.end(); ++t) {
      const auto stored = sweep_test::storedValues(s->karrow().jail(), t.key(), t.value(), columnsOf.value(t.key()));
      for (auto r = stored.begin(); r != stored.end(); ++r)
        for (auto v = r.value().begin(); v != r.value().end(); ++v) out.insert(cellKey(t.key(), r.key(), v.key()), v.value());
    }
    return out;
  }
  // The cells whose value as the other workstation stored it last the
  // program showed the officer just before a target (a dataset's row held
  // it: the row he acted on read again after a refusal or as his edit
  // began, or a flag flipped back to what his window still showed), by
  // cell: that value and the datasets that showed it; one map a target
  // running, the innermost last.
  struct Shown {
    QString theirs;
    QList<QPointer<hv::db::DataSet>> by;
  };
  QList<QHash<QString, Shown>> shownTheirs;
  // The cells the officer changed in a record being edited, from the
  // other workstation's value he was shown (theirs) to his own (mine),
  // not stored yet.
  struct Pending {
    QString theirs, mine;
  };
  QHash<QString, Pending> changedFromShown;
  // Every dataset that may show the officer a value: the booking's data
  // module's own lists (the record view's tabs, held as its members)
  // first, then every other one alive.
  QList<hv::db::DataSet *> shownDataSets() {
    QList<hv::db::DataSet *> datasets = dm().DataSets();
    for (hv::db::DataSet *d : liveDataSets())
      if (!datasets.contains(d)) datasets << d;
    return datasets;
  }
  QHash<QString, Shown> othersValuesShown() {
    QHash<QString, Shown> out;
    if (latestOther.isEmpty()) return out;
    const QList<hv::db::DataSet *> datasets = shownDataSets();
    for (auto it = latestOther.begin(); it != latestOther.end(); ++it) {
      const QStringList parts = it.key().split(QChar(0x1f));
      Shown sh{it.value(), {}};
      for (hv::db::DataSet *ds : datasets)
        if (const QString v = sweep_test::shownValue(ds, parts.at(0), parts.at(1), parts.at(2));
            !v.isNull() && sweep_test::sameAsStored(v, it.value()))
          sh.by << ds;
      if (!sh.by.isEmpty()) out.insert(it.key(), sh);
    }
    return out;
  }
  // A target that changed a cell whose stored value the officer was shown
  // as he set it off changed what he saw: his own decision, as after a
  // refusal told (decidedByTheOfficer); so too a save that stores a value
  // he put into a record he was editing over the value he was shown. The
  // cells so changed hold his values from then on. A cell changed
  // elsewhere again meanwhile (a strike inside the target) is not his.
  void officersDecisionsOnWhatHeSaw(const QHash<QString, Shown> &shown) {
    // The values he put in place of what he saw, in the datasets that
    // showed it.
    for (auto it = shown.begin(); it != shown.end(); ++it) {
      if (latestOther.value(it.key()) != it.value().theirs) continue;
      const QStringList parts = it.key().split(QChar(0x1f));
      for (const auto &ds : it.value().by)
        if (ds && ds->pendingEdit())
          if (const QString v = sweep_test::shownValue(ds, parts.at(0), parts.at(1), parts.at(2));
              !v.isNull() && !sweep_test::sameAsStored(v, it.value().theirs))
            changedFromShown.insert(it.key(), Pending{it.value().theirs, v});
    }
    QHash<QString, QString> watched;
    for (auto it = shown.begin(); it != shown.end(); ++it) watched.insert(it.key(), it.value().theirs);
    for (auto it = changedFromShown.begin(); it != changedFromShown.end();)
      if (latestOther.value(it.key()) != it.value().theirs)
        it = changedFromShown.erase(it);
      else
        watched.insert(it.key(), it.value().theirs), ++it;
    QStringList open;
    for (auto it = watched.begin(); it != watched.end(); ++it)
      if (latestOther.value(it.key()) == it.value()) open << it.key();
    const QHash<QString, QString> stored = storedCells(open);
    for (const QString &cell : open) {
      const auto now = stored.constFind(cell);
      if (now == stored.constEnd() || now.value() == watched.value(cell)) continue;
      // Changed by this target from what he was shown, or stored as he
      // put it into his record.
      const bool mine = shown.contains(cell) || (changedFromShown.contains(cell) &&
                                                 sweep_test::sameAsStored(changedFromShown.value(cell).mine, now.value()));
      if (!mine) continue;
      latestOther.insert(cell, now.value());
      changedFromShown.remove(cell);
    }
  }
  // Another workstation deletes the booking's detail rows; what it
  // deleted, to put back.
  struct Deleted {
    QString table;
    QString key;
    QStringList columns;
    QVariantList values;
  };
  QList<Deleted> deleteEverything() {
    QList<Deleted> out;
    const hv::test::TestOwnSql own;
    other->startTransaction();
    for (const auto &[table, key] : bookingRows(false)) {
      const auto rs = other->select(QStringLiteral("SELECT * FROM \"%1\" WHERE UNIQUEKEY = :k").arg(table),
                                    {{QStringLiteral("k"), key}});
      if (rs.rows.empty()) continue;
      Deleted d{table, key, keyedTable(table)->columns, rs.rows.front()};
      other->execute(QStringLiteral("DELETE FROM \"%1\" WHERE UNIQUEKEY = :k").arg(table), {{QStringLiteral("k"), key}});
      out << d;
    }
    other->commit();
    return out;
  }
  void putBack(const QList<Deleted> &rows) {
    const hv::test::TestOwnSql own;
    other->startTransaction();
    for (const Deleted &d : rows) {
      if (other->select(QStringLiteral("SELECT 1 FROM \"%1\" WHERE UNIQUEKEY = :k").arg(d.table), {{QStringLiteral("k"), d.key}})
              .rows.size() > 0)
        continue;
      QStringList names, params;
      hv::db::ParamValues values;
      for (int i = 0; i < d.columns.size() && i < d.values.size(); ++i) {
        names << QStringLiteral("\"%1\"").arg(d.columns[i]);
        params << QStringLiteral(":p%1").arg(i);
        values.append({QStringLiteral("p%1").arg(i), d.values[i]});
      }
      // A row the program stored meanwhile in its place (a new one given
      // the deleted one's record number) keeps it: this one stays away.
      try {
        other->execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(d.table, names.join(u','), params.join(u',')),
                       values);
      } catch (const std::exception &e) {
        qInfo("sweep: %s %s not put back: %s", qPrintable(d.table), qPrintable(d.key), e.what());
      }
    }
    other->commit();
  }


  // ---- The conditions that strike while an action asks -------------------
  // What another workstation did while a target's first question or window
  // was on screen, undone as the target ends.
  struct Strike {
    QString at;                               // the question or window on screen
    QHash<QString, QString> changed;          // cells changed (cellKey), askchanged
    QHash<QString, int> changedAt;            // per cell: the target's texts sent as it was changed last
    int sentFrom = 0;                         // the sweep's texts sent as the target began
    QList<Deleted> deleted;                   // rows deleted, askdeleted
    QHash<QString, qint64> rowids;            // each table's last rowid as it struck, askdeleted
    QList<QPair<QString, QString>> added;     // child rows added, askadded
    QList<QPair<QString, QString>> locked;    // rows whose lock it took, asklocked
    QHash<QString, QString> lockedText;       // those rows as stored then
    int questions = 0;                        // the target's own questions struck at so far
    QList<int> addedAt;                       // per added row: the questions struck at as it was added
    bool bookingCurrent = false;              // the booking was current as it struck, askadded
  };
  // Another workstation adds a child row under each row of the booking
  // that has children of its kind (a charge under each case, a report
  // under each event): a row of the child table copied, given the parent's
  // booking, number and person, a number and key of its own.
  QList<QPair<QString, QString>> addChildren() {
    QList<QPair<QString, QString>> out;
    const hv::test::TestOwnSql own;
    const auto bookingTable = [](const KeyedTable &k) {
      return k.name.compare(QLatin1String("KARROW"), Qt::CaseInsensitive) == 0 ||
             k.name.compare(QLatin1String("KRHISTO"), Qt::CaseInsensitive) == 0 ||
             k.name.endsWith(QLatin1String("_View_Rows"), Qt::CaseInsensitive);
    };
    other->startTransaction();
    for (const KeyedTable &parent : keyed) {
      if (parent.ownNumber.isEmpty() || parent.bookCol.isEmpty() || bookingTable(parent)) continue;
      const auto parents = other->select(QStringLiteral("SELECT * FROM \"%1\" WHERE \"%2\" = :b").arg(parent.name, parent.bookCol),
                                         {{QStringLiteral("b"), book}});
      if (parents.rows.empty()) continue;
      QStringList parentColumns;
      for (const auto &col : parents.columns) parentColumns << col.name;
      for (const KeyedTable &child : keyed) {
        if (&child == &parent || child.bookCol.isEmpty() || child.ownNumber.isEmpty() || bookingTable(child) ||
            child.ownNumber.compare(parent.ownNumber, Qt::CaseInsensitive) == 0 ||
            !child.columns.contains(parent.ownNumber, Qt::CaseInsensitive))
          continue;
        const auto templ = other->select(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid LIMIT 1").arg(child.name));
        if (templ.rows.empty()) continue;
        for (const auto &p : parents.rows) {
          const int n = ++marker;
          const QString key = QStringLiteral("OWSADD%1").arg(n, 16, 10, QChar(u'0'));
          QStringList names, params;
          hv::db::ParamValues values;
          for (int i = 0; i < templ.columns.size(); ++i) {
            const QString col = templ.columns.at(i).name;
            QVariant v = templ.rows.front().value(i);
            if (col.compare(QLatin1String("UNIQUEKEY"), Qt::CaseInsensitive) == 0) v = key;
            else if (col.compare(child.bookCol, Qt::CaseInsensitive) == 0) v = book;
            else if (col.compare(child.ownNumber, Qt::CaseInsensitive) == 0) v = QStringLiteral("OWA%1").arg(n);
            else if (col.endsWith(QLatin1String("INT"), Qt::CaseInsensitive)) v = 900000 + n;  // a record number's own
            else if (col.compare(parent.ownNumber, Qt::CaseInsensitive) == 0 ||
                     ((col.compare(QLatin1String("ECSOID"), Qt::CaseInsensitive) == 0 ||
                       col.compare(QLatin1String("MNINO"), Qt::CaseInsensitive) == 0) &&
                      parentColumns.contains(col, Qt::CaseInsensitive)))
              v = p.value(int(parentColumns.indexOf(QRegularExpression(QStringLiteral("^%1$").arg(col),
                                                                        QRegularExpression::CaseInsensitiveOption))));
            names << QStringLiteral("\"%1\"").arg(col);
            params << QStringLiteral(":p%1").arg(i);
            values.append({QStringLiteral("p%1").arg(i), v});
          }
          try {
            other->execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(child.name, names.join(u','), params.join(u',')),
                           values);
            out << qMakePair(child.name, key);
          } catch (const std::exception &e) {
            qInfo("sweep: no %s added under %s: %s", qPrintable(child.name), qPrintable(parent.name), e.what());
          }
        }
      }
    }
    // Under the booking itself: a case entered meanwhile, held without
    // bond (what the booking's own decisions rest on: the release's
    // rules read its cases).
    const auto cases = other->select(QStringLiteral("SELECT * FROM KRCASE WHERE BOOKNO = :b ORDER BY rowid LIMIT 1"),
                                     {{QStringLiteral("b"), book}});
    if (!cases.rows.empty()) {
      const int n = ++marker;
      const QString key = QStringLiteral("OWSADD%1").arg(n, 16, 10, QChar(u'0'));
      QStringList names, params;
      hv::db::ParamValues values;
      for (int i = 0; i < cases.columns.size(); ++i) {
        const QString col = cases.columns.at(i).name.toUpper();
        QVariant v = cases.rows.front().value(i);
        if (col == QLatin1String("UNIQUEKEY")) v = key;
        else if (col == QLatin1String("CASENO")) v = QStringLiteral("OWA%1").arg(n);
        else if (col.endsWith(QLatin1String("INT"))) v = 900000 + n;
        else if (col == QLatin1String("BONDNONE")) v = 1;
        else if (col == QLatin1String("CANCEL")) v = 0;
        names << QStringLiteral("\"%1\"").arg(cases.columns.at(i).name);
        params << QStringLiteral(":p%1").arg(i);
        values.append({QStringLiteral("p%1").arg(i), v});
      }
      try {
        other->execute(QStringLiteral("INSERT INTO KRCASE (%1) VALUES (%2)").arg(names.join(u','), params.join(u',')), values);
        out << qMakePair(QStringLiteral("KRCASE"), key);
      } catch (const std::exception &e) {
        qInfo("sweep: no case added under the booking: %s", e.what());
      }
    }
    other->commit();
    return out;
  }
  // Rows stored since `rowids` under a row another workstation deleted:
  // a row naming a deleted row's key, or its booking and record number
  // (an event's EVENTNO) while no row of that kind holds the number now.
  void checkStoredUnderDeleted(Cond c, const Outcome &o, const Strike &st) {
    const hv::test::TestOwnSql own;
    hv::db::Connection &jail = s->karrow().jail();
    QSet<QString> goneKeys;
    for (const Deleted &d : st.deleted) goneKeys.insert(d.key);
    for (const KeyedTable &k : keyed) {
      if (!st.rowids.contains(k.name)) continue;
      const auto rs = jail.select(QStringLiteral("SELECT * FROM \"%1\" WHERE rowid > :r").arg(k.name),
                                  {{QStringLiteral("r"), st.rowids.value(k.name)}});
      for (const auto &row : rs.rows) {
        QString key, why;
        QHash<QString, QString> byName;
        for (int i = 0; i < rs.columns.size(); ++i) byName.insert(rs.columns.at(i).name.toUpper(), sweep_test::valueText(row.value(i)));
        key = byName.value(QStringLiteral("UNIQUEKEY"));
        for (int i = 0; i < rs.columns.size() && why.isEmpty(); ++i)
          if (rs.columns.at(i).name.compare(QLatin1String("UNIQUEKEY"), Qt::CaseInsensitive) != 0 &&
              goneKeys.contains(sweep_test::valueText(row.value(i))))
            why = QStringLiteral("%1 names the deleted row %2").arg(rs.columns.at(i).name, sweep_test::valueText(row.value(i)));
        for (const Deleted &d : st.deleted) {
          if (!why.isEmpty()) break;
          const KeyedTable *parent = keyedTable(d.table);
          if (!parent || !parent->ownNumberByName || parent->name == k.name || k.bookCol.isEmpty() ||
              !byName.contains(parent->ownNumber.toUpper()) || byName.value(k.bookCol.toUpper()) != book)
            continue;
          const int at = int(d.columns.indexOf(parent->ownNumber));
          const QString number = at >= 0 ? sweep_test::valueText(d.values.value(at)) : QString();
          if (number.isEmpty() || number == QLatin1String("<null>") || byName.value(parent->ownNumber.toUpper()) != number) continue;
          if (scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = :b AND \"%3\" = :n")
                         .arg(parent->name, parent->bookCol, parent->ownNumber),
                     {{QStringLiteral("b"), book}, {QStringLiteral("n"), number}})
                  .toInt() > 0)
            continue;
          why = QStringLiteral("under %1 %2 %3, deleted elsewhere").arg(d.table, parent->ownNumber, number);
        }
        if (!why.isEmpty())
          find(c, o.path, o.target,
               QStringLiteral("stored %1 %2 %3: %4").arg(k.name, key, why, writes(o.sentAll, k.name).join(QStringLiteral(" / ")).left(300)));
      }
    }
  }
  // Strikes for the target whose question or first window is on screen
  // (again at each question: what it did adds up).
  void strike(Cond c, Strike &st, const QString &asking, int sentAt) {
    if (asking.startsWith(QLatin1String("the question"))) ++st.questions;
    switch (c) {
      case Cond::AskChanged: {
        const auto changed = changeEverything(-1, true);
        for (auto it = changed.begin(); it != changed.end(); ++it) {
          st.changed.insert(it.key(), it.value());
          st.changedAt.insert(it.key(), sentAt - st.sentFrom);
        }
        break;
      }
      case Cond::AskDeleted: {
        const hv::test::TestOwnSql own;
        if (st.rowids.isEmpty())
          for (const KeyedTable &k : keyed)
            st.rowids.insert(k.name, scalar(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM \"%1\"").arg(k.name)).toLongLong());
        st.deleted += deleteEverything();
        break;
      }
      case Cond::AskAdded:
        if (!st.bookingCurrent)
          st.bookingCurrent = scalar(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toInt() > 0;
        for (const auto &row : addChildren()) {
          st.added << row;
          st.addedAt << st.questions;
        }
        break;
      case Cond::AskLocked:
        for (const auto &[table, key] : bookingRows(true)) {
          try {
            hv::test::plantForeignRecordLock(s->karrow().jail(), table, key);
          } catch (const std::exception &) {
            continue;  // held by this program or already by the other workstation
          }
          st.locked << qMakePair(table, key);
          st.lockedText.insert(table + u'.' + key, rowText(table, key));
        }
        break;
      default: break;
    }
  }
  // The checks after a target the other workstation struck for; then what
  // it did is undone (its rows put back, its child rows and locks taken
  // away again).
  void afterStrike(Cond c, const Outcome &o, const Strike &st) {
    findSuffix = QStringLiteral(" (struck while %1 was on screen%2)")
                     .arg(st.at, o.firstInWindow.isEmpty() ? QString() : QStringLiteral("; the window's action: ") + o.firstInWindow);
    if (c == Cond::AskChanged) checkChangedCells(c, o, st.changed, st.changedAt);
    if (c == Cond::AskDeleted) {
      for (const Deleted &d : st.deleted)
        if (scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE UNIQUEKEY = :k").arg(d.table), {{"k", d.key}}).toInt() > 0)
          find(c, o.path, o.target, QStringLiteral("%1 %2, deleted elsewhere, is stored again").arg(d.table, d.key));
      checkStoredUnderDeleted(c, o, st);
      QStringList gone;
      for (const auto &b : o.boxes)
        if (tellsDeletion(b.text)) gone << b.text.left(120);
      if (gone.size() > 1)
        find(c, o.path, o.target,
             QStringLiteral("%1 messages of a deletion for one action: %2").arg(gone.size()).arg(gone.join(QStringLiteral(" / "))));
    }
    if (c == Cond::AskAdded) {
      // A child row added meanwhile goes only with an answer given once it
      // was there: a question of the target's own after the one on screen
      // as it came (its last question struck too).
      int questions = 0;
      for (const auto &b : o.ownBoxes) questions += b.orderedButtons().size() > 1;
      for (int i = 0; i < st.added.size(); ++i) {
        const auto &[table, key] = st.added.at(i);
        if (questions <= st.addedAt.value(i) &&
            scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE UNIQUEKEY = :k").arg(table), {{"k", key}}).toInt() == 0)
          find(c, o.path, o.target,
               QStringLiteral("deleted %1 %2, added elsewhere, with no question after it: %3")
                   .arg(table, key, writes(o.sentAll, table).join(QStringLiteral(" / ")).left(300)));
      }
      // The booking released (or taken away) over a row added under it
      // meanwhile, with no question after it: the decision rested on the
      // rows as they were before (a case held without bond refuses a
      // release).
      if (st.bookingCurrent && scalar(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toInt() == 0)
        for (int i = 0; i < st.added.size(); ++i)
          if (questions <= st.addedAt.value(i) && st.added.at(i).first == QLatin1String("KRCASE"))
            find(c, o.path, o.target,
                 QStringLiteral("released booking %1 over %2 %3, added elsewhere (no bond), with no question after it")
                     .arg(book, st.added.at(i).first, st.added.at(i).second));
    }
    if (c == Cond::AskLocked)
      for (const auto &[table, key] : st.locked)
        if (rowText(table, key) != st.lockedText.value(table + u'.' + key))
          find(c, o.path, o.target,
               QStringLiteral("wrote %1 %2, held by another workstation: %3")
                   .arg(table, key, writes(o.sentAll, table).join(QStringLiteral(" / ")).left(300)));
    // What the target told of it: once at most.
    int told = 0;
    for (const auto &b : o.ownBoxes)
      told += (b.kind == hv::ui::MsgKind::Warning || b.kind == hv::ui::MsgKind::Error) && b.orderedButtons().size() <= 1;
    if (told > 1) find(c, o.path, o.target, QStringLiteral("%1 messages for one action").arg(told));
    findSuffix.clear();
    // Undone.
    if (!st.deleted.isEmpty()) putBack(st.deleted);
    if (!st.added.isEmpty()) {
      const hv::test::TestOwnSql own;
      other->startTransaction();
      for (const auto &[table, key] : st.added)
        other->execute(QStringLiteral("DELETE FROM \"%1\" WHERE UNIQUEKEY = :k").arg(table), {{QStringLiteral("k"), key}});
      other->commit();
    }
    for (const auto &[table, key] : st.locked) hv::test::dropForeignRecordLock(s->karrow().jail(), table, key);
  }

  // The booking's release fields as an officer fills them for a release
  // for time served today (in the booking's edit, stored by the release).
  void fillReleaseTab() {
    hv::db::DataSet &k = dm().tblKarrow;
    if (!k.active() || k.isEmpty()) return;
    try {
      if (k.state() == hv::db::DataSetState::Browse) k.edit();
      const auto set = [&k](const char *field, const QVariant &v) {
        if (hv::db::Field *f = k.findField(QLatin1String(field))) f->setValue(v);
      };
      set("RELDATE", QDateTime(QDate::currentDate(), QTime(0, 0)));
      set("RELTIME", QDateTime(QDate(1899, 12, 30), QTime(23, 59)));
      for (const char *officer : {"RELOFFNAME", "RELSUPNAME"}) set(officer, QStringLiteral("SGT. OFFICER"));
      for (const char *number : {"RELOFFNO", "RELSUPNO"}) set(number, QStringLiteral("E1001"));
      set("RELTIMESERVED", true);
      for (const char *flag : {"RELESCAPE", "RELOTH", "RELROR", "RELCOURTORDER", "RELTXR", "RELDEMANDAGENCY", "RELEXT",
                               "RELCARECENTER", "BONDOUT", "RELFUR", "DONOTREL", "HOLD", "HOLDEXT"})
        set(flag, false);
      if (k.fieldByName(QStringLiteral("JURISDICTION")).asString().isEmpty())
        set("JURISDICTION", QStringLiteral("Ashby Police Department"));
      if (k.fieldByName(QStringLiteral("INMATESTATUS")).asString().isEmpty()) set("INMATESTATUS", QStringLiteral("PT"));
    } catch (const std::exception &e) {
      qInfo("sweep: the Release tab not filled: %s", e.what());
    }
  }

  void fillAndSaveReleaseTab() {
    fillReleaseTab();
    hv::db::DataSet &k = dm().tblKarrow;
    try {
      if (k.state() == hv::db::DataSetState::Edit) k.post();
    } catch (const std::exception &e) {
      qInfo("sweep: the Release tab not saved: %s", e.what());
      k.cancel();
    }
  }

  int typingTurn = 0;
  void runCondition(Cond c) {
    QFETCH(int, answer);
    QFETCH(int, part);
    QFETCH(int, sub);
    QVERIFY(openView(c));
    readKeyedTables();
    other = std::make_unique<hv::db::Connection>();
    other->setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
    QTabWidget *tabs = view->fraKRInmRecView1->pgctrlInmateRecView;
    QVERIFY(tabs);
    QWidget *page = part >= 0 ? tabs->widget(part) : nullptr;
    // The window's menu items the tab turns on as it is entered (the cell
    // actions, whose rights the Classification tab reads): its slice's
    // too, since the window's own slices, which never enter a tab, find
    // them off.
    QSet<QAction *> turnedOnByTab;
    if (part >= 0) {
      QVERIFY(page);
      if (!tabs->isTabVisible(part) || !tabs->isTabEnabled(part)) QSKIP("the tab is not shown to this officer");
      const auto menuItemsOn = [this] {
        hv::ui::Action::updateAll();
        QSet<QAction *> on;
        QList<QMenu *> menus = view->mnKRRecord->findChildren<QMenu *>();
        for (QMenu *m : view->findChildren<QMenu *>())
          if (!menus.contains(m)) menus << m;
        for (QMenu *m : menus)
          for (QAction *a : m->actions())
            if (!a->menu() && !a->isSeparator() && a->isEnabled() && a->isVisible()) on.insert(a);
        return on;
      };
      const QSet<QAction *> onBefore = menuItemsOn();
      // A tab whose outside library is missing says so as it opens.
      hv::ui::ScopedMessageResponder opening;
      view->NavigateTabs(part);
      QApplication::processEvents();
      turnedOnByTab = menuItemsOn() - onBefore;
      for (QAction *a : turnedOnByTab)
        qInfo("sweep: the %s tab turns on the menu item %s", qPrintable(tabs->tabText(part).remove(u'&')),
              qPrintable(a->text().remove(u'&')));
      for (const QString &text : opening.texts())
        qInfo("sweep: not driven: the %s tab said \"%s\"", qPrintable(tabs->tabText(part).remove(u'&')), qPrintable(text));
    }
    WindowSweep sweep(answer == 0 ? Answer::Yes : Answer::No);
    sweep.preferKeyboard = c == Cond::Typed;
    sweep.saveSoFarBeforeWayOut = c == Cond::Typed;
    // Changed after Save So Far: each target of a window whose record the
    // officer changed is set off after the window's save, with the
    // booking's rows changed elsewhere between the two.
    sweep.saveSoFarBeforeEach = c == Cond::SavedChanged;
    sweep.driveInputs = true;
    // Where rows change elsewhere, a lookup list is picked in its open
    // list, as the officer picks with the keys: one choice, refused once.
    sweep.pickInOpenList = c == Cond::ChangedAll || c == Cond::ChangedHalf || c == Cond::SavedChanged;
    sweep.windowKey = sweptWindowKey;
    sweep.staysWhenEmptied = staysWhenListEmptied;
    // Deleted while asked: every action of a window the top window's
    // targets open is the first one after its record went (the window
    // opened again for each).
    sweep.oneTargetPerOpening = c == Cond::AskDeleted;
    // A tab's slice: its page (with its buttons); the window's: the rest
    // (the booking's fields and side buttons, the menus, the shortcuts).
    sweep.takePage = [&](QWidget *p) {
      return part < 0 ? !tabs->isAncestorOf(p) : p == page || page->isAncestorOf(p);
    };
    // The window's own targets are two parts (-1 and -2), each half of
    // them by their names: the window's menus open most of the windows.
    const auto take = [&](const Target &t) {
      if (part < 0 && sub >= 0)
        return (!t.widget || !tabs->isAncestorOf(t.widget)) && sweep_test::nameHash(t.name) % kWindowParts == sub;
      if (part < 0) return (!t.widget || !tabs->isAncestorOf(t.widget)) && windowHalf(t.name) == -part - 1;
      if (t.kind == Target::MenuItem && t.action && turnedOnByTab.contains(t.action)) return true;
      return t.widget && page->isAncestorOf(t.widget);
    };

    // Locked: every row of the booking held by another workstation while
    // the sweep runs (the view's own lock of the booking row aside).
    QList<QPair<QString, QString>> planted;
    if (c == Cond::Locked) {
      for (const auto &[table, key] : bookingRows(true)) {
        try {
          hv::test::plantForeignRecordLock(s->karrow().jail(), table, key);
          planted << qMakePair(table, key);
        } catch (const std::exception &) {
          // The view holds it itself (the booking row): not another's.
        }
      }
    }
    auto dropLocks = qScopeGuard([&] {
      for (const auto &[table, key] : planted) hv::test::dropForeignRecordLock(s->karrow().jail(), table, key);
    });

    QMap<QString, QByteArray> before;
    qint64 auditFrom = 0;
    // The audit rows written since the target began (their event and
    // second note).
    const auto newAuditRows = [&] {
      const hv::test::TestOwnSql own;
      QStringList out;
      for (const auto &r : s->karrow().jail().select(QStringLiteral("SELECT EVENT, NOTE2 FROM JAILTRANSLOG WHERE rowid > :r "
                                                                   "AND EVENT NOT IN (17, 18, 19) ORDER BY rowid"),
                                                    {{QStringLiteral("r"), auditFrom}}).rows)
        out << QStringLiteral("event %1 \"%2\"").arg(r.value(0).toString(), r.value(1).toString());
      return out.join(QStringLiteral(", "));
    };
    QHash<QString, QString> lockedBefore, changedValues, shownAtStart;
    QPointer<QWidget> changedIn;  // the window whose target the last change came before
    // A window's way out runs as a target of its own (depth 0) inside the
    // target that opened the window: each keeps the state it began with.
    struct Began {
      QMap<QString, QByteArray> before;
      qint64 auditFrom;
      QHash<QString, QString> lockedBefore;
    };
    QList<Began> began;
    // The changed conditions: the cells and beds out of step with their
    // bookings as each target at the top began (placementsOutOfStep).
    QList<QHash<QString, QString>> placementsAtStart;
    // Deleted: the messages of a deletion that the ways out run inside a
    // target (each a target of its own at the top, with a deletion of its
    // own) told, per target running at the top, the innermost last.
    QList<int> innerDeletionTold;
    // An audit row is the target's that wrote it: the innermost target
    // running (a window's own target, the target that opened it between
    // them). It stands where that target changed a table but the audit
    // log: from its start to its end, or in the time it ran outside the
    // targets it contains (a row stored by one and taken away by another,
    // each with its audit row, is two changes that happened).
    // An edit's start writes its row (event 1, "Edit ...") before anything
    // changes: it stands where the target itself took the lock of a row of
    // the booking the row names (key 1) and still holds it as it ends: an
    // edit began. An edit refused, or a row for an edit already under way,
    // stays a finding.
    struct Own {
      QMap<QString, QByteArray> start;  // the tables as the target began
      QMap<QString, QByteArray> mark;  // the tables as the target's own stretch began
      qint64 auditFrom = 0;
      bool changed = false;            // a table other than the audit log changed in its own time
      QSet<qint64> others;             // audit rows of the targets it contains
      QSet<QString> locks;             // the record locks held as the target was set off
    };
    QList<Own> owns;
    // A cancel's row (event 34) records an edit the officer gave up, as
    // every editor writes it: it stands without a change. (That a record
    // never stored writes none is the editors' own tests'.)
    const auto auditRowIds = [&](qint64 from) {
      const hv::test::TestOwnSql own;
      QList<qint64> out;
      for (const auto &r : s->karrow().jail().select(QStringLiteral("SELECT rowid FROM JAILTRANSLOG WHERE rowid > :r "
                                                                   "AND EVENT NOT IN (17, 18, 19, 34) ORDER BY rowid"),
                                                    {{QStringLiteral("r"), from}}).rows)
        out << r.value(0).toLongLong();
      return out;
    };
    const auto storedOther = [](const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b) {
      const QStringList t = changedTables(a, b);
      return t.size() > (t.contains(QStringLiteral("JAIL.JAILTRANSLOG")) ? 1 : 0);
    };
    QList<Deleted> deleted;
    QSet<QString> deletedKeys;
    QHash<const QWidget *, sweep_test::TypedValue> typing;
    // Released, with the right to edit: the edits under way as each target
    // began (a record in edit or insert, changed), the tables and the
    // audit log as it began.
    struct PendingEdit {
      QPointer<hv::db::DataSet> ds;
      QString label, table;
    };
    struct EditsAtStart {
      QList<PendingEdit> pending;
      QMap<QString, QByteArray> tables;
      qint64 auditFrom = 0;
    };
    QList<EditsAtStart> editsAtStart;
    // The strikes of the targets running, the innermost last.
    QList<Strike> strikes;
    QStringList notStruck;
    if (strikesWhileAsked(c))
      sweep.whileAsked = [&](QWidget *, const Target &t, int, const QString &asking) {
        if (strikes.isEmpty()) return;
        Strike &st = strikes.last();
        if (st.at.isEmpty()) st.at = asking;
        // The other workstation's change is in no target's own stretch.
        if (!owns.isEmpty() && storedOther(owns.last().mark, snapshot())) owns.last().changed = true;
        try {
          strike(c, st, asking, sweep.sentCount());
        } catch (const std::exception &e) {
          if (other->inTransaction()) other->rollback();
          notStruck << QStringLiteral("%1 (%2): %3").arg(t.name, asking, QString::fromUtf8(e.what()).left(160));
        }
        if (!owns.isEmpty()) owns.last().mark = snapshot();
      };
    sweep.beforeTarget = [&](QWidget *w, const Target &t, int depth) {
      if (qEnvironmentVariableIsSet("HALVERN_SWEEP_TARGETS")) qInfo("sweep: target %d %s", depth, qPrintable(t.name));
      // The officer fills the Release tab for a release before he presses
      // Release Inmate (the boxes the sweep ticked before taken back), so
      // that the release reaches its questions and the strike comes while
      // they are on screen.
      if (strikesWhileAsked(c) && w == view.get() && t.name.endsWith(QLatin1String("Release Inmate")))
        fillReleaseTab();
      // Under the changed conditions he has saved it before (the booking
      // browsing as he read it), so that the release goes ahead on what
      // the other workstation changes next.
      if ((c == Cond::Changed || c == Cond::ChangedHalf || c == Cond::ChangedAll) && !t.answersRefusal &&
          w == view.get() && t.name.endsWith(QLatin1String("Release Inmate")))
        fillAndSaveReleaseTab();
      if (strikesWhileAsked(c)) {
        strikes << Strike{};
        strikes.last().sentFrom = sweep.sentCount();
      }
      // What the window shows as stored of the other workstation's change
      // is the officer's to decide on from then on, in its own control.
      if (c == Cond::AskChanged || c == Cond::SavedChanged) decisions.beforeTarget(w, latestOther);
      // The stretch of the target running ends here; the other
      // workstation's change is in neither.
      QMap<QString, QByteArray> now;
      if (c != Cond::Deleted) {
        now = snapshot();
        if (!owns.isEmpty() && storedOther(owns.last().mark, now)) owns.last().changed = true;
      }
      // The officer's answer to what the close box just told him comes at
      // once: nothing happens elsewhere before it.
      if ((c == Cond::Changed || c == Cond::ChangedHalf || c == Cond::ChangedAll) && !t.answersRefusal) {
        changedValues = changeEverything(c == Cond::ChangedHalf  ? sweep_test::nameHash(t.name) + answer
                                         : c == Cond::ChangedAll ? -1
                                                                 : -2);
        // ... and moves the inmate to another bed, as its cell assignment
        // does.
        placeElsewhere();
        shownAtStart = shownFlags(changedValues);
        now = snapshot();
      }
      // After Save So Far only: the save itself and the targets of a
      // window with nothing to save change nothing elsewhere, and are
      // judged on the last change (a control's edit begun on it is
      // stored by the next save). Every column but the one the control
      // set off shows: its own field kept as shown while the fields it
      // takes along changed.
      if (c == Cond::SavedChanged && t.afterSaveSoFar && !t.answersRefusal) {
        changedValues = changeEverything(-1, false, sweep_test::cellOfControl(t.widget));
        shownAtStart = shownFlags(changedValues);
        changedIn = w;
        now = snapshot();
      } else if (c == Cond::SavedChanged && w != changedIn) {
        // Another window (the one that opened it, read again as it came
        // back) judges nothing on the change.
        changedValues.clear();
        shownAtStart.clear();
      } else if (c == Cond::SavedChanged) {
        // Judged on a change made before an earlier target: what the
        // window read again since (a refused input shows the row as
        // stored) is what the officer acts on, taken while it browses; an
        // edit begun keeps what was shown as it began until it is saved.
        bool browsing = true;
        for (hv::db::DataSet *ds : dm().DataSets() + liveDataSets()) browsing = browsing && !ds->pendingEdit();
        if (browsing) shownAtStart = shownFlags(changedValues, true);
      }
      if (c != Cond::Deleted)
        owns << Own{now, now, scalar(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM JAILTRANSLOG")).toLongLong(), false, {}, {}};
      if (depth == 0) {
        before = snapshot();
        auditFrom = scalar(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM JAILTRANSLOG")).toLongLong();
        if (c == Cond::Locked)
          for (const auto &[table, key] : planted) lockedBefore.insert(table + u'.' + key, rowText(table, key));
        began << Began{before, auditFrom, lockedBefore};
        if (c == Cond::Changed || c == Cond::ChangedHalf || c == Cond::ChangedAll) placementsAtStart << placementsOutOfStep();
        innerDeletionTold << 0;
        if (c == Cond::Deleted) {
          deleted = t.answersRefusal ? QList<Deleted>{} : deleteEverything();
          deletedKeys.clear();
          for (const Deleted &d : deleted) deletedKeys.insert(d.table + u'.' + d.key);
        }
      }
      if (c == Cond::Typed) {
        // After Save So Far the way out meets a picker's or a line's typed
        // value over a record browsing again (save, type, leave).
        typing[w] = t.answersRefusal ? sweep_test::TypedValue{}
                                     : sweep_test::typeIntoField(w, typingTurn, true, t.afterSaveSoFar, true);
        if (qEnvironmentVariableIsSet("HALVERN_SWEEP_VERBOSE") && typing[w].active)
          qInfo("sweep:   typed \"%s\" into %s before %s", qPrintable(typing[w].typed), qPrintable(typing[w].label),
                qPrintable(t.name));
        typingTurn += typing[w].active;
      }
      if (c != Cond::Deleted) owns.last().locks = heldLocks();
      if (changesElsewhere(c) || c == Cond::AskChanged) shownTheirs << othersValuesShown();
      if (c == Cond::EditReleased) {
        EditsAtStart e;
        for (hv::db::DataSet *ds : liveDataSets())
          if (ds->pendingEdit() && ds->modified())
            e.pending << PendingEdit{ds, QStringLiteral("%1 (%2)").arg(ds->name(), ds->updatingTable()),
                                     QString(ds->updatingTable()).remove(u'[').remove(u']').section(u'.', -1).toUpper()};
        e.tables = snapshot();
        e.auditFrom = scalar(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM JAILTRANSLOG")).toLongLong();
        editsAtStart << e;
      }
    };
    sweep.afterTarget = [&](QWidget *w, const Target &t, const Outcome &o, int depth) {
      if (!shownTheirs.isEmpty()) officersDecisionsOnWhatHeSaw(shownTheirs.takeLast());
      alwaysChecks(c, o);
      if (c == Cond::AskChanged || c == Cond::SavedChanged) decisions.afterTarget(w, t, latestOther);
      if (c == Cond::EditReleased && !editsAtStart.isEmpty()) {
        const EditsAtStart e = editsAtStart.takeLast();
        if (!o.windowStayed) {
          // The window closed: none of its records is left in edit...
          for (hv::db::DataSet *ds : liveDataSets())
            if (ds->pendingEdit() && belongsTo(ds, w))
              find(c, o.path, o.target,
                   QStringLiteral("the window closed with %1 (%2) left in %3%4")
                       .arg(ds->name(), ds->updatingTable(),
                            ds->state() == hv::db::DataSetState::Insert ? QStringLiteral("insert") : QStringLiteral("edit"),
                            ds->modified() ? QStringLiteral(", changed") : QString()));
          // ... and an edit it gave up was stored, or asked about, or
          // recorded by its audit row, or given up by the officer's own
          // Cancel.
          const QStringList changed = changedTables(e.tables, snapshot());
          const bool audited =
              scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE rowid > :r AND EVENT NOT IN (17, 18, 19)"),
                     {{QStringLiteral("r"), e.auditFrom}})
                  .toInt() > 0;
          for (const PendingEdit &p : e.pending) {
            if (p.ds && p.ds->pendingEdit()) continue;
            if (p.ds && !belongsTo(p.ds, w)) continue;
            if (changed.contains(QStringLiteral("JAIL.") + p.table, Qt::CaseInsensitive)) continue;
            if (!o.boxes.isEmpty() || audited || sweep_test::changeGivenUpByChoice(t, o)) continue;
            find(c, o.path, o.target,
                 QStringLiteral("the window closed and dropped the change of %1 with no question and no audit row").arg(p.label));
          }
        }
      }
      // An audit row only for a change stored (the deleted condition's
      // own deletions aside).
      if (c != Cond::Deleted && !owns.isEmpty()) {
        Own own = owns.takeLast();
        const QMap<QString, QByteArray> now = snapshot();
        if (storedOther(own.mark, now) || storedOther(own.start, now)) own.changed = true;
        const QList<qint64> rows = auditRowIds(own.auditFrom);
        QStringList unstored;
        const QSet<QString> editsBegun = own.changed ? QSet<QString>() : bookingsLockedSince(own.locks);
        for (qint64 r : rows)
          if (!own.others.contains(r) && !editBegunRow(r, editsBegun)) unstored << QString::number(r);
        if (!own.changed && !unstored.isEmpty()) {
          const hv::test::TestOwnSql sql;
          QStringList what;
          for (const auto &r : s->karrow().jail().select(QStringLiteral("SELECT EVENT, NOTE2 FROM JAILTRANSLOG WHERE rowid IN (%1) "
                                                                       "ORDER BY rowid").arg(unstored.join(u',')))
                                   .rows)
            what << QStringLiteral("event %1 \"%2\"").arg(r.value(0).toString(), r.value(1).toString());
          find(c, o.path, o.target, QStringLiteral("an audit row with no change stored: ") + what.join(QStringLiteral(", ")));
        }
        if (!owns.isEmpty()) {
          for (qint64 r : rows) owns.last().others.insert(r);
          owns.last().mark = now;
        }
      }
      if (c == Cond::ViewMode || c == Cond::Released || c == Cond::Limited) {
        for (const QString &sql : writes(o.sent)) find(c, o.path, o.target, QStringLiteral("sent: ") + sql);
      }
      if (changesElsewhere(c)) {
        if (t.answersRefusal)
          decidedByTheOfficer(changedValues);
        else
          checkChangedCells(c, o, changedValues, {}, shownAtStart);
        // Each target tells what it met at most once: its own boxes (a
        // window it opened is swept target by target, each checked itself);
        // a question, which offers a choice, tells nothing.
        int told = 0;
        for (const auto &b : o.ownBoxes)
          told += (b.kind == hv::ui::MsgKind::Warning || b.kind == hv::ui::MsgKind::Error) && b.orderedButtons().size() <= 1;
        if (told > 1) find(c, o.path, o.target, QStringLiteral("%1 messages for one action").arg(told));
      }
      if (c == Cond::Typed) {
        const sweep_test::TypedValue ty = typing.take(w);
        if (ty.active) {
          QVariant stored;
          if (!ty.table.isEmpty() && !ty.key.isEmpty())
            stored = scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE UNIQUEKEY = :k")
                                .arg(ty.field, QString(ty.table).remove(u'[').remove(u']').section(u'.', -1)),
                            {{"k", ty.key}});
          if (const QString what = sweep_test::typedValueDropped(ty, stored, t, o); !what.isEmpty()) find(c, o.path, o.target, what);
        }
      }
      // Each target tells what it met at most once: its own boxes (a
      // window it opened is swept target by target, each checked itself).
      if (c == Cond::Deleted) {
        int told = 0;
        for (const auto &b : o.ownBoxes) told += b.kind == hv::ui::MsgKind::Warning || b.kind == hv::ui::MsgKind::Error;
        if (told > 1) find(c, o.path, o.target, QStringLiteral("%1 messages for one action").arg(told));
      }
      if (strikesWhileAsked(c) && !strikes.isEmpty()) {
        const Strike st = strikes.takeLast();
        if (!st.at.isEmpty()) afterStrike(c, o, st);
      }
      if (depth != 0) return;
      const int innerTold = innerDeletionTold.isEmpty() ? 0 : innerDeletionTold.takeLast();
      if (!began.isEmpty()) {
        const Began b = began.takeLast();
        before = b.before;
        auditFrom = b.auditFrom;
        lockedBefore = b.lockedBefore;
      }
      if ((c == Cond::Changed || c == Cond::ChangedHalf || c == Cond::ChangedAll) && !placementsAtStart.isEmpty())
        checkPlacementsInStep(c, o, placementsAtStart.takeLast());
      const QStringList changed = changedTables(before, snapshot());
      if (c == Cond::ViewMode || c == Cond::Released || c == Cond::Limited) {
        for (const QString &table : changed)
          find(c, o.path, o.target,
               table == QLatin1String("JAIL.JAILTRANSLOG")
                   ? QStringLiteral("wrote the audit row(s) %1").arg(newAuditRows())
                   : QStringLiteral("changed %1 (%2)").arg(table, writes(o.sentAll).join(QStringLiteral(" / ")).left(400)));
      }
      if (c == Cond::Locked) {
        for (auto it = lockedBefore.begin(); it != lockedBefore.end(); ++it) {
          const QString table = it.key().section(u'.', 0, 0), key = it.key().section(u'.', 1);
          if (rowText(table, key) != it.value())
            find(c, o.path, o.target,
                 QStringLiteral("wrote %1 %2, held by another workstation: %3")
                     .arg(table, key, writes(o.sentAll, table).join(QStringLiteral(" / "))));
        }
      }
      if (c == Cond::Deleted) {
        for (const Deleted &d : deleted)
          if (scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE UNIQUEKEY = :k").arg(d.table), {{"k", d.key}}).toInt() > 0)
            find(c, o.path, o.target, QStringLiteral("%1 %2, deleted elsewhere, is stored again").arg(d.table, d.key));
        // The deletion is told once, whatever windows the action opened;
        // a way out of such a window (a button, each press of the close
        // box) meets a deletion of its own before it and is judged itself.
        QStringList gone;
        for (const auto &b : o.boxes)
          if (tellsDeletion(b.text)) gone << b.text.left(120);
        if (!innerDeletionTold.isEmpty()) innerDeletionTold.last() += int(gone.size());
        gone = gone.mid(0, gone.size() - innerTold);
        if (gone.size() > 1)
          find(c, o.path, o.target, QStringLiteral("%1 messages of a deletion for one action: %2").arg(gone.size()).arg(gone.join(QStringLiteral(" / "))));
        putBack(deleted);
        deleted.clear();
      }
    };
    QElapsedTimer clock;
    clock.start();
    const QString name = QStringLiteral("record view, %1")
                             .arg(part < 0 ? (sub < 0 ? QStringLiteral("window %1/2").arg(-part) : QStringLiteral("window part %1").arg(sub))
                                           : tabs->tabText(part).remove(u'&'));
    sweep.sweep(view.get(), name, take);
    // One owner for each key of every window met.
    for (const QString &k : sweep.keyClashes()) find(c, name, QStringLiteral("keys"), QStringLiteral("two owners of one key: ") + k);
    Totals &all = totals();
    for (const QString &w : sweep.windowNames()) all.windows.insert(w);
    all.actions += sweep.actions();
    all.conditions.insert(QStringLiteral("%1, %2").arg(QLatin1String(condName(c)), answer == 0 ? "Yes" : "No"));
    all.findings += findings.size();
    qInfo("sweep: %s, %s, %s: %d windows, %d actions, 1 condition, %lld ms", condName(c), answer == 0 ? "Yes" : "No",
          qPrintable(name), sweep.windows(), sweep.actions(), clock.elapsed());
    for (const QString &n : sweep.notDriven()) qInfo("sweep: not driven: %s", qPrintable(n));
    for (const QString &n : notStruck) qInfo("sweep: not struck while asked: %s", qPrintable(n));
    if (qEnvironmentVariableIsSet("HALVERN_SWEEP_VERBOSE"))
      for (const QString &w : sweep.windowNames()) qInfo("sweep: window %s", qPrintable(w));
    for (const QString &f : findings) qWarning("sweep finding: %s", qPrintable(f));
    // The tables as the sweep compared them are the tables as stored.
    QVERIFY(snapshot() == s->tableDigests());
    QVERIFY2(findings.isEmpty(), qPrintable(QStringLiteral("%1 findings, first: %2").arg(findings.size()).arg(findings.value(0))));
  }

  // Prints: every print of the record view's menus, tabs and windows is
  // made after every tab was visited (one sweep of the part, Yes to every
  // question, in view mode, so that nothing changes between the prints),
  // then again on a freshly opened record view for each target of the
  // part that printed (the part's tab turned to, no other): the printouts
  // hold the same text. A print is known by the targets down to it, the
  // report's name and its turn among the prints of the same targets.
  using Printouts = QMap<QString, QString>;
  static QString printedText(const hv::report::Document &doc) {
    QStringList pages;
    for (int i = 0; i < doc.pageCount(); ++i) pages << doc.pageText(i);
    // The time of day the print was made at is no part of what it shows.
    static const QRegularExpression time(QStringLiteral(R"(\b\d{1,2}:\d{2}(:\d{2})?(\s?[AaPp][Mm])?\b)"));
    return pages.join(QStringLiteral("\n\f\n")).replace(time, QStringLiteral("<time>"));
  }
  // Sweeps the part of the record view `view` shows now (the targets
  // `only` names, all when empty); the printouts by print.
  Printouts sweepPrints(int part, const QSet<QString> &only, QStringList *printedBy) {
    QTabWidget *tabs = view->fraKRInmRecView1->pgctrlInmateRecView;
    QWidget *page = part >= 0 ? tabs->widget(part) : nullptr;
    WindowSweep sweep(Answer::Yes);
    sweep.windowKey = sweptWindowKey;
    sweep.takePage = [&](QWidget *p) { return part < 0 ? !tabs->isAncestorOf(p) : p == page || page->isAncestorOf(p); };
    const auto take = [&](const Target &t) {
      if (!only.isEmpty() && !only.contains(t.name)) return false;
      if (part < 0) return !t.widget || !tabs->isAncestorOf(t.widget);
      return t.widget && page->isAncestorOf(t.widget);
    };
    QStringList running;
    Printouts out;
    QHash<QString, int> turns;
    sweep.beforeTarget = [&](QWidget *, const Target &t, int) { running << t.name; };
    sweep.afterTarget = [&](QWidget *, const Target &, const Outcome &o, int) {
      alwaysChecks(Cond::Prints, o);
      running.removeLast();
    };
    const hv::report::DocumentTap tap([&](const QString &report, const hv::report::Document &doc) {
      const QString by = running.join(QStringLiteral(" > ")) + QStringLiteral(" : ") + report;
      out.insert(QStringLiteral("%1 #%2").arg(by).arg(++turns[by]), printedText(doc));
      if (printedBy && !running.isEmpty() && !printedBy->contains(running.first())) *printedBy << running.first();
    });
    sweep.sweep(view.get(), QStringLiteral("record view"), take);
    totals().actions += sweep.actions();
    for (const QString &w : sweep.windowNames()) totals().windows.insert(w);
    return out;
  }
  void runPrints() {
    QFETCH(int, part);
    QElapsedTimer clock;
    clock.start();
    // After every tab was visited.
    QVERIFY(openView(Cond::Prints));
    QTabWidget *tabs = view->fraKRInmRecView1->pgctrlInmateRecView;
    if (part >= 0 && (!tabs->isTabVisible(part) || !tabs->isTabEnabled(part))) QSKIP("the tab is not shown to this officer");
    const QString name = part < 0 ? QStringLiteral("window") : tabs->tabText(part).remove(u'&');
    {
      hv::ui::ScopedMessageResponder opening;
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i) && tabs->isTabEnabled(i)) view->NavigateTabs(i);
      view->NavigateTabs(part >= 0 ? part : 0);
      QApplication::processEvents();
    }
    QStringList printedBy;
    const Printouts afterTabs = sweepPrints(part, {}, &printedBy);
    // Fresh, one target of the part at a time: a suite of its own (the
    // booking's data module as the program makes it), a record view just
    // opened.
    Printouts fresh;
    for (const QString &target : printedBy) {
      const QStringList found = findings;
      cleanup();
      init();
      findings = found;
      QVERIFY(openView(Cond::Prints));
      if (part >= 0) {
        hv::ui::ScopedMessageResponder opening;
        view->NavigateTabs(part);
        QApplication::processEvents();
      }
      const Printouts one = sweepPrints(part, {target}, nullptr);
      for (auto it = one.begin(); it != one.end(); ++it) fresh.insert(it.key(), it.value());
    }
    int compared = 0;
    for (auto it = afterTabs.begin(); it != afterTabs.end(); ++it) {
      const QString path = QStringLiteral("record view, %1").arg(name);
      if (!fresh.contains(it.key())) {
        find(Cond::Prints, path, it.key(), QStringLiteral("printed after every tab was visited, not on a freshly opened record view"));
        continue;
      }
      ++compared;
      if (fresh.value(it.key()) == it.value()) continue;
      const QStringList a = fresh.value(it.key()).split(u'\n'), b = it.value().split(u'\n');
      int line = 0;
      while (line < a.size() && line < b.size() && a.at(line) == b.at(line)) ++line;
      find(Cond::Prints, path, it.key(),
           QStringLiteral("prints other text on a freshly opened record view than after every tab was visited: fresh \"%1\", "
                          "after the tabs \"%2\"")
               .arg(a.value(line).simplified().left(160), b.value(line).simplified().left(160)));
    }
    totals().conditions.insert(QLatin1String(condName(Cond::Prints)));
    totals().findings += findings.size();
    qInfo("sweep: %s, %s: %lld prints, %d compared, %lld targets printed, %lld ms", condName(Cond::Prints),
          qPrintable(QStringLiteral("record view, ") + name), qint64(afterTabs.size()), compared, qint64(printedBy.size()),
          clock.elapsed());
    if (qEnvironmentVariableIsSet("HALVERN_SWEEP_VERBOSE"))
      for (auto it = afterTabs.begin(); it != afterTabs.end(); ++it) qInfo("sweep: print %s", qPrintable(it.key()));
    for (const QString &f : findings) qWarning("sweep finding: %s", qPrintable(f));
    QVERIFY2(findings.isEmpty(), qPrintable(QStringLiteral("%1 findings, first: %2").arg(findings.size()).arg(findings.value(0))));
  }
  static void addPrintRows() {
    QTest::addColumn<int>("part");
    const QString only = qEnvironmentVariable("HALVERN_SWEEP");
    if (!only.isEmpty() && only != QLatin1String(condKey(Cond::Prints))) return;
    int row = 0;
    for (int part = -1; part < TfrmKRInmRecView::TabCount; ++part)
      if (hv::test::inTestSlice(row++))
        QTest::newRow(qPrintable(part < 0 ? QStringLiteral("window") : QString::number(part))) << part;
  }

  // The bookings the sweep runs on carry every kind of record a window of
  // the record view lists, the released one included: cases with charges,
  // bonds and dispositions, keep-from pairs, skills, issued items,
  // watches, visits, attachments, work-log days, events with disciplinary
  // reports and warnings, property groups with items. What the demo suite
  // gives neither booking is copied from another booking's rows of the
  // same kind, with the booking's own numbers and keys of their own.
  int copiedRows = 0;
  void copyRows(const QString &table, const QString &where, const hv::db::ParamValues &params,
                const QHash<QString, QVariant> &set) {
    hv::db::Connection &jail = s->karrow().jail();
    QStringList columns;
    for (const auto &c : jail.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)).rows) columns << c.value(1).toString();
    const auto rows = jail.select(QStringLiteral("SELECT * FROM \"%1\" WHERE %2").arg(table, where), params).rows;
    for (const auto &r : rows) {
      QStringList names, marks;
      hv::db::ParamValues values;
      for (int i = 0; i < columns.size(); ++i) {
        const QString col = columns.at(i).toUpper();
        QVariant v = r.value(i);
        if (set.contains(col)) v = set.value(col);
        if (col == QLatin1String("UNIQUEKEY")) v = QStringLiteral("SWEEPREC%1").arg(++copiedRows, 14, 10, QChar(u'0'));
        names << QStringLiteral("\"%1\"").arg(columns.at(i));
        marks << QStringLiteral(":p%1").arg(i);
        values.append({QStringLiteral("p%1").arg(i), v});
      }
      jail.execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')), values);
    }
  }
  void giveEveryKindOfRecord() {
    const hv::test::TestOwnSql own;
    hv::db::Connection &jail = s->karrow().jail();
    const auto value = [&](const QString &sql, const QString &book) {
      const auto rs = jail.select(sql, {{QStringLiteral("b"), book}});
      return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
    };
    const auto none = [&](const QString &table, const QString &where, const QString &book) {
      return value(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2").arg(table, where), book).toInt() == 0;
    };
    const QString current = demoBook, released = releasedBook;
    struct Booking {
      QString book, table, ecsoid, key, lname, fname;
    };
    QList<Booking> bookings;
    for (const auto &[book, table] : {std::pair{current, QStringLiteral("KARROW")}, std::pair{released, QStringLiteral("KRHISTO")}}) {
      const auto rs = jail.select(QStringLiteral("SELECT ECSOID, UNIQUEKEY, LNAME, FNAME FROM %1 WHERE BOOKNO = :b").arg(table),
                                  {{QStringLiteral("b"), book}});
      QVERIFY(!rs.rows.empty());
      const auto &r = rs.rows.front();
      bookings << Booking{book, table, r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()};
    }
    const Booking &rel = bookings.at(1), &cur = bookings.at(0);
    const hv::db::ParamValues fromCurrent{{QStringLiteral("from"), current}};
    // The released booking: the current one's cases with their charges
    // (and the bonds they hold), keep-from entries, skills, issued items,
    // watches and attachments.
    if (none(QStringLiteral("KRCASE"), QStringLiteral("BOOKNO = :b"), released)) {
      copyRows(QStringLiteral("KRCASE"), QStringLiteral("BOOKNO = :from"), fromCurrent,
               {{QStringLiteral("BOOKNO"), released}, {QStringLiteral("ECSOID"), rel.ecsoid}});
      copyRows(QStringLiteral("KRCHARGE"), QStringLiteral("BOOKNO = :from"), fromCurrent,
               {{QStringLiteral("BOOKNO"), released}, {QStringLiteral("ECSOID"), rel.ecsoid}});
    }
    if (none(QStringLiteral("KRKPFROM"), QStringLiteral("BOOKNO = :b"), released))
      copyRows(QStringLiteral("KRKPFROM"), QStringLiteral("BOOKNO = :from"), fromCurrent,
               {{QStringLiteral("BOOKNO"), released}, {QStringLiteral("ECSOID"), rel.ecsoid}});
    for (const Booking &b : bookings)
      if (none(QStringLiteral("InmateSkillsXRef"), QStringLiteral("InmateFKey = :b"), b.key))
        copyRows(QStringLiteral("InmateSkillsXRef"), QStringLiteral("rowid = (SELECT MIN(rowid) FROM InmateSkillsXRef)"), {},
                 {{QStringLiteral("INMATEFKEY"), b.key}});
    if (none(QStringLiteral("KRISSUEDPROP"), QStringLiteral("BookNo = :b"), released))
      copyRows(QStringLiteral("KRISSUEDPROP"), QStringLiteral("BookNo = :from"), fromCurrent, {{QStringLiteral("BOOKNO"), released}});
    if (none(QStringLiteral("KRWatchLog"), QStringLiteral("BookNo = :b"), released))
      copyRows(QStringLiteral("KRWatchLog"), QStringLiteral("BookNo = :from"), fromCurrent,
               {{QStringLiteral("BOOKNO"), released}, {QStringLiteral("ECSOID"), rel.ecsoid}});
    if (none(QStringLiteral("KRAttachments"), QStringLiteral("AttachedToFKey = :b"), released))
      copyRows(QStringLiteral("KRAttachments"), QStringLiteral("AttachedToFKey = :from"), fromCurrent,
               {{QStringLiteral("ATTACHEDTOFKEY"), released}});
    // Work-log days: another released inmate's, for the released booking.
    if (none(QStringLiteral("WorkLog"), QStringLiteral("BookNo = :b"), released))
      copyRows(QStringLiteral("WorkLog"),
               QStringLiteral("BookNo = (SELECT MIN(BookNo) FROM WorkLog WHERE BookNo IN (SELECT BOOKNO FROM KRHISTO))"), {},
               {{QStringLiteral("BOOKNO"), released}});
    // Visits had: the released booking's, for the current one.
    if (none(QStringLiteral("KRVSTLOG"), QStringLiteral("BOOKNO = :b"), current))
      copyRows(QStringLiteral("KRVSTLOG"), QStringLiteral("BOOKNO = :from"), {{QStringLiteral("from"), released}},
               {{QStringLiteral("BOOKNO"), current}, {QStringLiteral("ECSOID"), cur.ecsoid}, {QStringLiteral("ILNAME"), cur.lname},
                {QStringLiteral("IFNAME"), cur.fname}});
    for (const Booking &b : bookings) {
      // A disposition of the booking's first case.
      const QString caseNo = value(QStringLiteral("SELECT MIN(CASENO) FROM KRCASE WHERE BOOKNO = :b"), b.book).toString();
      if (!caseNo.isEmpty() && none(QStringLiteral("KRDISPO"), QStringLiteral("BOOKNO = :b"), b.book))
        copyRows(QStringLiteral("KRDISPO"), QStringLiteral("rowid = (SELECT MIN(rowid) FROM KRDISPO)"), {},
                 {{QStringLiteral("BOOKNO"), b.book}, {QStringLiteral("CASENO"), caseNo}, {QStringLiteral("MNINO"), b.ecsoid}});
      // A disciplinary report and a warning under the booking's first event.
      const auto ev = jail.select(QStringLiteral("SELECT EVENTNO, UNIQUEKEY FROM KREVENT WHERE BOOKNO = :b ORDER BY EVENTNO LIMIT 1"),
                                  {{QStringLiteral("b"), b.book}});
      if (ev.rows.empty()) continue;
      const QString eventNo = ev.rows.front().value(0).toString(), eventKey = ev.rows.front().value(1).toString();
      if (none(QStringLiteral("KRDISPLN"), QStringLiteral("BOOKNO = :b"), b.book))
        copyRows(QStringLiteral("KRDISPLN"), QStringLiteral("rowid = (SELECT MIN(rowid) FROM KRDISPLN)"), {},
                 {{QStringLiteral("BOOKNO"), b.book},
                  {QStringLiteral("EVENTNO"), eventNo},
                  {QStringLiteral("MNINO"), b.ecsoid},
                  {QStringLiteral("LINKEVENT_UNIQUEKEY"), eventKey},
                  {QStringLiteral("INMATE_NAME"), QStringLiteral("%1, %2").arg(b.lname, b.fname)}});
      if (none(QStringLiteral("KRTICKET"), QStringLiteral("BOOKNO = :b"), b.book))
        copyRows(QStringLiteral("KRTICKET"), QStringLiteral("rowid = (SELECT MIN(rowid) FROM KRTICKET)"), {},
                 {{QStringLiteral("BOOKNO"), b.book},
                  {QStringLiteral("ECSOID"), b.ecsoid},
                  {QStringLiteral("EVENTNO"), eventNo},
                  {QStringLiteral("LNAME"), b.lname},
                  {QStringLiteral("FNAME"), b.fname}});
    }
    // Every kind is there now, on both bookings.
    const QStringList kinds{
        QStringLiteral("KRCASE:BOOKNO"),   QStringLiteral("KRCHARGE:BOOKNO"), QStringLiteral("KRDISPO:BOOKNO"),
        QStringLiteral("KRKPFROM:BOOKNO"), QStringLiteral("KRISSUEDPROP:BookNo"), QStringLiteral("KRWatchLog:BookNo"),
        QStringLiteral("KRVISIT:INM_BOOKNO"), QStringLiteral("KRVSTLOG:BOOKNO"), QStringLiteral("KRAttachments:AttachedToFKey"),
        QStringLiteral("WorkLog:BookNo"),  QStringLiteral("KREVENT:BOOKNO"),  QStringLiteral("KRDISPLN:BOOKNO"),
        QStringLiteral("KRTICKET:BOOKNO"), QStringLiteral("KRIPROP:BOOKNO"),  QStringLiteral("KRPITEMS:BOOKNO")};
    for (const Booking &b : bookings) {
      for (const QString &k : kinds)
        QVERIFY2(!none(k.section(u':', 0, 0), k.section(u':', 1) + QStringLiteral(" = :b"), b.book),
                 qPrintable(QStringLiteral("%1 has no %2 row").arg(b.book, k.section(u':', 0, 0))));
      QVERIFY2(!none(QStringLiteral("InmateSkillsXRef"), QStringLiteral("InmateFKey = :b"), b.key), qPrintable(b.book));
    }
    giveSiteFormLongChoices();
  }
  // The site's designed interview forms offer choices as long as a site
  // may make them. The demo's form: two radio items that differ only past
  // their column's 30 characters, a combo box item longer than its
  // column's 50 (each refused at the pick). A second form of the same
  // caption, the demo form's copy: two radio items and a combo box item
  // exactly as long as their columns (each stored as picked).
  void giveSiteFormLongChoices() {
    hv::db::Connection &jail = s->karrow().jail();
    QHash<QString, int> sizes;  // KRASSES's text columns by name (upper case)
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
    for (const auto &c : jail.select(QStringLiteral("PRAGMA table_info(KRASSES)")).rows)
      if (const auto m = sized.match(c.value(2).toString()); m.hasMatch())
        sizes.insert(c.value(1).toString().toUpper(), m.captured(1).toInt());
    const int workSize = sizes.value(QStringLiteral("WORKJAILROAD_TYPE")), languageSize = sizes.value(QStringLiteral("PRIMARYLANGUAGE"));
    QVERIFY(workSize > 2 && languageSize > 2);
    const auto rows = jail.select(QStringLiteral("SELECT UNIQUEKEY, FORM_DFM, FORM_TYPE FROM cfg_userdef_forms")).rows;
    for (const auto &r : rows) {
      const QByteArray stored = r.value(1).toByteArray();
      if (stored.isEmpty()) continue;
      const auto withChoices = [&](const QStringList &work, const QStringList &languages) {
        hv::forms::StreamComponent form = hv::forms::readComponentStream(stored);
        bool changed = false;
        const auto add = [&](const char *name, const QStringList &more) {
          hv::forms::StreamComponent *c = form.findComponent(QLatin1String(name));
          if (!c || !c->find("Items.Strings")) return;
          c->set("Items.Strings", hv::forms::StreamValue::fromStrings(c->find("Items.Strings")->toStrings() + more));
          changed = true;
        };
        add("rgrWorkType", work);
        add("cbxLanguage", languages);
        return changed ? hv::forms::writeComponentStream(form) : QByteArray();
      };
      const QByteArray tooLong =
          withChoices({QStringLiteral("Kitchen, night shift, east wing C"), QStringLiteral("Kitchen, night shift, east wing D")},
                      {QStringLiteral("Spanish, with an interpreter for court hearings and medical visits")});
      if (tooLong.isEmpty()) continue;
      const QString work = QStringLiteral("Kitchen, night shift, east wing, second floor").left(workSize - 2);
      const QByteArray fitting =
          withChoices({work + QStringLiteral(" C"), work + QStringLiteral(" D")},
                      {QStringLiteral("Spanish, with an interpreter for court hearings and medical visits").left(languageSize)});
      jail.execute(QStringLiteral("UPDATE cfg_userdef_forms SET FORM_DFM = :f WHERE UNIQUEKEY = :k"),
                   {{QStringLiteral("f"), tooLong}, {QStringLiteral("k"), r.value(0)}});
      jail.execute(QStringLiteral("INSERT INTO cfg_userdef_forms (FORM_TYPE, FORM_NAME, FORM_DFM, FORM_RPT, UNIQUEKEY) "
                                  "VALUES (:t, :n, :f, NULL, :k)"),
                   {{QStringLiteral("t"), r.value(2)},
                    {QStringLiteral("n"), QStringLiteral("Work And Language Interview")},
                    {QStringLiteral("f"), fitting},
                    {QStringLiteral("k"), QStringLiteral("SWEEPFORM%1").arg(r.value(0).toString()).left(22)}});
      break;
    }
    QCOMPARE(jail.select(QStringLiteral("SELECT COUNT(*) FROM cfg_userdef_forms WHERE FORM_DFM IS NOT NULL")).rows.front().value(0).toInt(), 2);
  }

  // The test doubles of the outside libraries the record view and the
  // windows it opens load from the suite's library folder (the master name
  // and business index links, the sentencing, fingerprint and report
  // libraries; the record view's own report libraries are report
  // libraries of the same kind): what needs one opens and is swept, and
  // each answers as a library whose officer picked nothing.
  void installOutsideLibraries() {
    const hv::test::TempSuite &suite = s->karrow().suite();
    for (const char *name : {"Ravlin.so", "Ravmont.so", "Corduff2.so", "FingerPrintInterface.so", "Fenmoor.so", "Lumbrae.so",
                             "Tesmor.so"})
      suite.installTestLibrary(QLatin1String(name));
    const QString reports = suite.layout().libDir() + QStringLiteral("/Tesmor.so");
    for (const char *name : {"Pallwick.so", "Pallmere.so"})
      QVERIFY(QFile::copy(reports, suite.layout().libDir() + u'/' + QLatin1String(name)));
  }

  // About what a row of a condition takes, from the slices' times: the
  // window's own targets (its menus open most of the windows) and the
  // Events, Cases, Property, Medical, Classification and Incidents tabs
  // the most, the Sentence tab (its outside library) next to nothing.
  static double rowWeight(int part, bool split) {
    if (part < 0) return split ? 30 : 45;
    switch (part) {
      case TfrmKRInmRecView::tiEvents: return 40;
      case TfrmKRInmRecView::tiCases: return 25;
      case TfrmKRInmRecView::tiProperty: return 15;
      case TfrmKRInmRecView::tiMedical:
      case TfrmKRInmRecView::tiClassification:
      case TfrmKRInmRecView::tiIncidents: return 12;
      case TfrmKRInmRecView::tiRelease:
      case TfrmKRInmRecView::tiInfo: return 8;
      case TfrmKRInmRecView::tiSentence: return 1;
      default: return 4;
    }
  }
  // The rows of one condition: both answers, the window's own targets and
  // each tab; none where HALVERN_SWEEP names another condition. The rows
  // are dealt to the slices by their weight (sweep_test::inWeightedSlice),
  // so that no slice holds two of the heaviest.
  static void addRows(Cond c) {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("sub");
    const QString only = qEnvironmentVariable("HALVERN_SWEEP");
    if (!only.isEmpty() && only != QLatin1String(condKey(c))) return;
    // The window's own targets are two halves (parts -2 and -1) by their
    // names; in the conditions that change or strike much, three parts
    // (part -1, sub 0 to 2), each a row of its own.
    const bool split = changesElsewhere(c) || strikesWhileAsked(c);
    struct Row {
      int answer, part, sub;
    };
    QList<Row> rows;
    QList<double> weights;
    for (int part = split ? -1 : -2; part < TfrmKRInmRecView::TabCount; ++part)
      for (int sub = (part < 0 && split ? 0 : -1); sub < (part < 0 && split ? kWindowParts : 0); ++sub)
        for (int answer : {0, 1}) {
          rows << Row{answer, part, sub};
          weights << rowWeight(part, split);
        }
    for (int i = 0; i < rows.size(); ++i) {
      const Row &r = rows.at(i);
      if (sweep_test::inWeightedSlice(i, weights))
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                          r.answer == 0 ? QStringLiteral("Yes") : QStringLiteral("No"),
                          r.part < 0 ? (r.sub < 0 ? QStringLiteral("window %1/2").arg(-r.part) : QStringLiteral("window part %1").arg(r.sub))
                                     : QString::number(r.part))))
            << r.answer << r.part << r.sub;
    }
  }

 private slots:
  void init() {
    s = std::make_unique<RecordViewSuite>();
    RegisterRecordDetailFrames();
    TfrmAssesSelection::Install();
    installOutsideLibraries();
    demoBook = s->demoBooking();
    // The released booking with rows on its Property (a group with its
    // items), Medical, Visitors and Events tabs, so that their windows are
    // reached as well.
    releasedBook = s->scalar(QStringLiteral("SELECT h.BOOKNO FROM KRHISTO h WHERE EXISTS (SELECT 1 FROM KRPITEMS p WHERE "
                                            "p.BOOKNO = h.BOOKNO) AND EXISTS (SELECT 1 FROM KRMEDI m WHERE m.BOOKNO = "
                                            "h.BOOKNO) AND EXISTS (SELECT 1 FROM KRVISIT v WHERE v.INM_BOOKNO = "
                                            "h.BOOKNO) AND EXISTS (SELECT 1 FROM KREVENT e WHERE e.BOOKNO = h.BOOKNO) "
                                            "ORDER BY h.BOOKNO LIMIT 1"))
                       .toString();
    QVERIFY(!demoBook.isEmpty());
    QVERIFY(!releasedBook.isEmpty());
    giveEveryKindOfRecord();
    findings.clear();
  }
  void cleanup() {
    latestOther.clear();
    decisions.clear();
    shownTheirs.clear();
    changedFromShown.clear();
    digestCache.reset();
    lockWatch.reset();
    other.reset();
    view.reset();
    QApplication::processEvents();
    for (int k : {dfkCase, dfkProperty, dfkEvent, dfkMedicalScreening, dfkAllVictims}) RegisterDetailFrame(k, nullptr);
    RegisterViewIncidentFromEvent(nullptr);
    RegisterShowAssessmentSelection({});
    s.reset();
  }
  void cleanupTestCase() {
    const Totals &t = totals();
    qInfo("sweep: %lld windows, %d actions, %lld conditions, %d findings", qint64(t.windows.size()), t.actions,
          qint64(t.conditions.size()), t.findings);
    sweep_test::writeSliceCounts(QStringLiteral("record_view"), int(t.windows.size()), t.actions, int(t.conditions.size()), t.findings);
  }

  void viewMode_data() { addRows(Cond::ViewMode); }
  void viewMode() { runCondition(Cond::ViewMode); }
  void releasedWithoutRight_data() { addRows(Cond::Released); }
  void releasedWithoutRight() { runCondition(Cond::Released); }
  void limitedOfficer_data() { addRows(Cond::Limited); }
  void limitedOfficer() { runCondition(Cond::Limited); }
  void lockedElsewhere_data() { addRows(Cond::Locked); }
  void lockedElsewhere() { runCondition(Cond::Locked); }
  void changedElsewhere_data() { addRows(Cond::Changed); }
  void changedElsewhere() { runCondition(Cond::Changed); }
  void deletedElsewhere_data() { addRows(Cond::Deleted); }
  void deletedElsewhere() { runCondition(Cond::Deleted); }
  void typedNotLeft_data() { addRows(Cond::Typed); }
  void typedNotLeft() { runCondition(Cond::Typed); }
  void releasedWithRight_data() { addRows(Cond::EditReleased); }
  void releasedWithRight() { runCondition(Cond::EditReleased); }
  void printsWhateverTabFirst_data() { addPrintRows(); }
  void printsWhateverTabFirst() { runPrints(); }
  void changedEveryOtherColumn_data() { addRows(Cond::ChangedHalf); }
  void changedEveryOtherColumn() { runCondition(Cond::ChangedHalf); }
  void changedEveryColumn_data() { addRows(Cond::ChangedAll); }
  void changedEveryColumn() { runCondition(Cond::ChangedAll); }
  void changedAfterSaveSoFar_data() { addRows(Cond::SavedChanged); }
  void changedAfterSaveSoFar() { runCondition(Cond::SavedChanged); }
  void changedWhileAsked_data() { addRows(Cond::AskChanged); }
  void changedWhileAsked() { runCondition(Cond::AskChanged); }
  void deletedWhileAsked_data() { addRows(Cond::AskDeleted); }
  void deletedWhileAsked() { runCondition(Cond::AskDeleted); }
  void childAddedWhileAsked_data() { addRows(Cond::AskAdded); }
  void childAddedWhileAsked() { runCondition(Cond::AskAdded); }
  void lockedWhileAsked_data() { addRows(Cond::AskLocked); }
  void lockedWhileAsked() { runCondition(Cond::AskLocked); }
};

// The program's own application object, as the record view's tool and the
// movement program run under: an error that escapes a handler opens its
// error-report window ("Send this error report"), which the sweep counts
// as a finding of the target that was running.
HALVERN_TEST_MAIN(argc, argv) {
  hv::ui::ReportingApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  QTemporaryDir reports;
  InitializeExceptionReportSetup([path = reports.path()] { return path; });
  hv::sys::ExceptionReporter::instance().setLogFolder(reports.path());
  TestWindowSweep t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_windowsweep.moc"
