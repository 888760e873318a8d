#include "support/windowsweep/windowsweep.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <QCryptographicHash>
#include <QMutex>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>

#include <algorithm>
#include <memory>
#include <utility>
#include <numeric>
#include <utility>
#include <stdexcept>

// Debian's SQLite is built with the pre-update hook; its header declares
// it only when asked.
#ifndef SQLITE_ENABLE_PREUPDATE_HOOK
#define SQLITE_ENABLE_PREUPDATE_HOOK
#endif
#include <sqlite3.h>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlcapturetap.h"
#include "platform/db/sqlitefunctions.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datetimepicker.h"
#include "support/testsql.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbchoices.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/exceptiondialog.h"
#include "platform/sys/exceptionreporter.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"

namespace sweep_test {

namespace {

QString plain(const QString &caption) { return QString(caption).remove(u'&').simplified(); }

bool isWayOutCaption(const QString &caption) {
  const QString c = plain(caption).toLower();
  return c == QLatin1String("close") || c == QLatin1String("cancel") || c == QLatin1String("exit") ||
         c == QLatin1String("ok") || c == QLatin1String("done") || c.startsWith(QLatin1String("save and exit")) ||
         c.startsWith(QLatin1String("save & exit")) || c == QLatin1String("exit without saving");
}

// Widgets of the platform's own make that are parts of other controls:
// a tab bar's scroll buttons, a combo box's list, a picker's calendar
// button, a scroll bar.
bool partOfAnotherControl(QWidget *b) {
  for (QWidget *p = b->parentWidget(); p; p = p->parentWidget()) {
    if (qobject_cast<QTabBar *>(p) || qobject_cast<QComboBox *>(p) || qobject_cast<QScrollBar *>(p)) return true;
    if (p->inherits("hv::ui::DateTimePicker")) return true;
    if (p->isWindow()) break;
  }
  return false;
}

// The window `o` lives in is `w` itself (not a window inside it).
bool inWindow(QWidget *o, QWidget *w) { return o->window() == w; }

// The key of a caption's Alt key ("Save &And Exit": A), 0 when none.
int mnemonicKey(const QString &caption) {
  for (int i = 0; i + 1 < caption.size(); ++i)
    if (caption.at(i) == u'&') {
      if (caption.at(i + 1) == u'&') {
        ++i;
        continue;
      }
      const QChar c = caption.at(i + 1).toUpper();
      if (c >= u'A' && c <= u'Z') return Qt::Key_A + (c.unicode() - u'A');
      if (c >= u'0' && c <= u'9') return Qt::Key_0 + (c.unicode() - u'0');
    }
  return 0;
}

void collectMenu(QMenu *menu, QList<QPointer<QMenu>> chain, QList<Target> &out, QSet<QAction *> &seen) {
  if (!menu) return;
  chain << QPointer<QMenu>(menu);
  for (QAction *a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    if (QMenu *sub = a->menu()) {
      if (a->isEnabled()) collectMenu(sub, chain, out, seen);
      continue;
    }
    if (!a->isEnabled() || seen.contains(a)) continue;
    seen.insert(a);
    Target t;
    t.kind = Target::MenuItem;
    t.action = a;
    t.menus = chain;
    QStringList names;
    for (const auto &m : chain) names << plain(m->title());
    names.removeAll(QString());
    names << plain(a->text());
    t.name = QStringLiteral("menu ") + names.join(QStringLiteral(" / "));
    t.wayOut = isWayOutCaption(a->text());
    out << t;
  }
}

// A caption's Alt key presses its button for a moment and clicks it as
// it comes up (after a text handed over, once the key was matched again):
// the click runs here, as part of the target, not in the next one's turn.
// False when a button is still down after the wait: its click never came.
bool waitForAltKeyClick() {
  QApplication::processEvents();
  const auto anyDown = [] {
    for (QWidget *top : QApplication::topLevelWidgets())
      for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isDown()) return true;
    return false;
  };
  return QTest::qWaitFor([&] { return !anyDown(); }, 5000);
}

}  // namespace

QString writtenTable(const QString &sql) {
  static const QRegularExpression write(
      QStringLiteral(R"(\b(?:INSERT\s+INTO|INSERT|UPDATE|DELETE\s+FROM|DELETE|MERGE\s+INTO|MERGE|INTO)\s+((?:\[[^\]]*\]|[\w#@$.]+)(?:\s*\.\s*(?:\[[^\]]*\]|[\w#@$]+))*))"),
      QRegularExpression::CaseInsensitiveOption);
  // SELECT ... INTO x writes x; INSERT/UPDATE/DELETE/MERGE write their
  // table. A text that reads only names no such table.
  static const QRegularExpression verb(QStringLiteral(R"(^\s*(?:WITH\b.*?\)\s*)?(INSERT|UPDATE|DELETE|MERGE)\b)"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression selectInto(QStringLiteral(R"(^\s*SELECT\b[^;]*?\bINTO\s+([\w#\[\].]+))"),
                                             QRegularExpression::CaseInsensitiveOption);
  for (const QString &part : sql.split(u';', Qt::SkipEmptyParts)) {
    if (const auto m = verb.match(part); m.hasMatch()) {
      const auto w = write.match(part, m.capturedStart(1));
      if (w.hasMatch()) return w.captured(1);
      return m.captured(1);
    }
    if (const auto m = selectInto.match(part); m.hasMatch()) return m.captured(1);
  }
  return QString();
}

bool writtenAfterLockedRead(const QStringList &sent, int from, const QString &table, const QString &column) {
  const QString name = QRegularExpression::escape(table);
  const QRegularExpression lockedRead(
      QStringLiteral(R"(^\s*SELECT\b(.*?)\bFROM\s+(?:\[?\w+\]?\s*\.\s*)*\[?%1\]?(?:\s+(?:AS\s+)?\w+)?\s+WITH\s*\(\s*UPDLOCK\b)")
          .arg(name),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpression names(QStringLiteral(R"((?:^|[^\w])\[?%1\]?\s*=)").arg(QRegularExpression::escape(column)),
                                 QRegularExpression::CaseInsensitiveOption);
  const QRegularExpression listed(QStringLiteral(R"((?:^|[^\w])(?:\*|\[?%1\]?)(?:$|[^\w]))").arg(QRegularExpression::escape(column)),
                                  QRegularExpression::CaseInsensitiveOption);
  bool read = false;
  for (int i = qMax(0, from); i < sent.size(); ++i) {
    const QString &sql = sent.at(i);
    // The read takes the column itself (by name, or every column).
    if (const auto m = lockedRead.match(sql); m.hasMatch()) {
      read = read || listed.match(m.captured(1)).hasMatch();
      continue;
    }
    const QString t = QString(writtenTable(sql)).remove(u'[').remove(u']').section(u'.', -1);
    if (t.compare(table, Qt::CaseInsensitive) != 0 || !sql.trimmed().startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive))
      continue;
    const int set = sql.indexOf(QLatin1String(" SET "), 0, Qt::CaseInsensitive);
    const int where = sql.indexOf(QLatin1String(" WHERE "), 0, Qt::CaseInsensitive);
    if (set < 0 || !names.match(sql.mid(set, where < 0 ? -1 : where - set)).hasMatch()) continue;
    return read;
  }
  return false;
}

bool allowedViewingWrite(const QString &table) {
  const QString t = QString(table).remove(u'[').remove(u']').toUpper();
  return t.isEmpty() || t.endsWith(QLatin1String("JAILTRANSLOG")) || t.contains(QLatin1String("##LOCK")) ||
         t.startsWith(u'#') || t.contains(QLatin1String(".#"));
}

QStringList writesOf(const QStringList &sent, const QString &onlyTable) {
  QStringList out;
  for (const QString &sql : sent) {
    const QString t = writtenTable(sql);
    if (t.isEmpty()) continue;
    if (onlyTable.isEmpty() ? !allowedViewingWrite(t)
                            : QString(t).remove(u'[').remove(u']').section(u'.', -1).compare(onlyTable, Qt::CaseInsensitive) == 0)
      out << sql.simplified().left(300);
  }
  out.removeDuplicates();
  return out;
}

bool rawDatasetError(const QString &text) {
  return text.contains(QLatin1String("refused while a record is being")) || text.contains(QLatin1String(": refused while"));
}

namespace {
// The digest's own SQLite functions, on every handle: a row's hash from
// its cells, and the rows' hashes added up (so that the order in which a
// table holds its rows does not count, and a row held twice counts twice).
constexpr quint64 kDigestA = 0x9e3779b97f4a7c15ULL, kDigestB = 0x632be59bd9b4e019ULL;
quint64 mix64(quint64 x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}
void rowHash(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  quint64 h = 0xcbf29ce484222325ULL;
  const auto add = [&h](unsigned char b) {
    h ^= b;
    h *= 0x100000001b3ULL;
  };
  for (int i = 0; i < argc; ++i) {
    // A cell as its text (a number and the text that spells it alike, as
    // the program reads them), a NULL apart from every text.
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
      add(0);
    } else {
      add(1);
      const auto *text = sqlite3_value_text(argv[i]);
      const int n = sqlite3_value_bytes(argv[i]);
      for (int k = 0; k < n; ++k) add(text[k]);
      h = mix64(h ^ quint64(n));
    }
    add(0x1f);
  }
  sqlite3_result_int64(ctx, qint64(mix64(h)));
}
struct RowsDigest {
  quint64 a = 0, b = 0, rows = 0;
};
void rowsDigestStep(sqlite3_context *ctx, int, sqlite3_value **argv) {
  auto *d = static_cast<RowsDigest *>(sqlite3_aggregate_context(ctx, sizeof(RowsDigest)));
  if (!d) return;
  const quint64 h = quint64(sqlite3_value_int64(argv[0]));
  d->a += mix64(h ^ kDigestA);
  d->b += mix64(h + kDigestB);
  ++d->rows;
}
void rowsDigestFinal(sqlite3_context *ctx) {
  const auto *d = static_cast<RowsDigest *>(sqlite3_aggregate_context(ctx, 0));
  const RowsDigest none;
  if (!d) d = &none;
  sqlite3_result_blob(ctx, d, int(sizeof(RowsDigest)), SQLITE_TRANSIENT);
}
void registerDigestFunctions() {
  static const bool registered = [] {
    hv::db::registerExtraSqliteFunctions([](sqlite3 *db) {
      if (sqlite3_create_function(db, "sweep_row_hash", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, rowHash, nullptr,
                                  nullptr) != SQLITE_OK ||
          sqlite3_create_function(db, "sweep_rows_digest", 1, SQLITE_UTF8, nullptr, nullptr, rowsDigestStep,
                                  rowsDigestFinal) != SQLITE_OK)
        throw std::runtime_error("the sweep's digest functions were refused");
    });
    return true;
  }();
  (void)registered;
}
}  // namespace

namespace {
// The rows changed, by table name: every handle's rows noted before each
// change (SQLite's pre-update hook, which also turns off the deletion of a
// whole table without its rows), and again as the handle commits.
QMutex changedMutex;
ChangedRows changedRows;
QHash<sqlite3 *, ChangedRows> uncommittedRows;
void noteRowChange(void *, sqlite3 *db, int, const char *, const char *table, sqlite3_int64 oldRow, sqlite3_int64 newRow) {
  const QString name = QString::fromUtf8(table).toUpper();
  QMutexLocker lock(&changedMutex);
  for (ChangedRows *rows : {&changedRows, &uncommittedRows[db]}) {
    QSet<qint64> &ids = (*rows)[name];
    ids.insert(oldRow);
    ids.insert(newRow);
  }
}
int noteCommit(void *handle) {
  QMutexLocker lock(&changedMutex);
  const ChangedRows rows = uncommittedRows.take(static_cast<sqlite3 *>(handle));
  for (auto it = rows.begin(); it != rows.end(); ++it) changedRows[it.key()].unite(it.value());
  return 0;
}
void noteRollback(void *handle) {
  QMutexLocker lock(&changedMutex);
  uncommittedRows.remove(static_cast<sqlite3 *>(handle));
}
}  // namespace

ChangedRows takeChangedRows() {
  static const bool noting = [] {
    hv::db::registerExtraSqliteFunctions([](sqlite3 *db) {
      sqlite3_preupdate_hook(db, noteRowChange, nullptr);
      sqlite3_commit_hook(db, noteCommit, db);
      sqlite3_rollback_hook(db, noteRollback, db);
    });
    return true;
  }();
  (void)noting;
  QMutexLocker lock(&changedMutex);
  return std::exchange(changedRows, {});
}

namespace {
// The expression of a row's hash (sweep_row_hash over its cells, in
// groups within SQLite's number of a function's arguments).
QString rowHashExpression(hv::db::Connection &c, const QString &table) {
  QStringList groups, group;
  const auto columns = c.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)).rows;
  for (const auto &r : columns) {
    group << QStringLiteral("\"%1\"").arg(r.value(1).toString());
    if (group.size() == 100) {
      groups << QStringLiteral("sweep_row_hash(%1)").arg(group.join(u','));
      group.clear();
    }
  }
  if (!group.isEmpty()) groups << QStringLiteral("sweep_row_hash(%1)").arg(group.join(u','));
  if (groups.isEmpty()) return {};
  return groups.size() == 1 ? groups.front() : QStringLiteral("sweep_row_hash(%1)").arg(groups.join(u','));
}
}  // namespace

void KeptTableDigest::read(hv::db::Connection &c, const QString &table, const QString &where, const QSet<qint64> *rowids) {
  registerDigestFunctions();
  const hv::test::TestOwnSql ownSql;
  if (!known_ || !rowids) {
    rows_.clear();
    a_ = b_ = 0;
    expression_ = rowHashExpression(c, table);
  }
  if (expression_.isEmpty()) {
    known_ = true;
    return;
  }
  QStringList conditions;
  if (!where.isEmpty()) conditions << u'(' + where + u')';
  QList<qint64> asked;
  if (known_ && rowids) {
    if (rowids->isEmpty()) return;
    asked = QList<qint64>(rowids->begin(), rowids->end());
    QStringList ids;
    for (qint64 id : asked) ids << QString::number(id);
    conditions << QStringLiteral("rowid IN (%1)").arg(ids.join(u','));
  }
  const auto rs = c.select(QStringLiteral("SELECT rowid, %1 FROM \"%2\"%3")
                               .arg(expression_, table,
                                    conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))));
  const auto drop = [this](qint64 id) {
    const auto it = rows_.find(id);
    if (it == rows_.end()) return;
    a_ -= mix64(it.value() ^ kDigestA);
    b_ -= mix64(it.value() + kDigestB);
    rows_.erase(it);
  };
  for (qint64 id : asked) drop(id);
  for (const auto &r : rs.rows) {
    const qint64 id = r.value(0).toLongLong();
    const quint64 h = quint64(r.value(1).toLongLong());
    drop(id);
    rows_.insert(id, h);
    a_ += mix64(h ^ kDigestA);
    b_ += mix64(h + kDigestB);
  }
  known_ = true;
}

QByteArray KeptTableDigest::digest() const {
  if (expression_.isEmpty()) return {};
  // As sweep_rows_digest gives it (tableDigest).
  const quint64 parts[3] = {a_, b_, quint64(rows_.size())};
  return QByteArray(reinterpret_cast<const char *>(parts), int(sizeof(parts)));
}

QByteArray tableDigest(hv::db::Connection &c, const QString &table, const QString &where) {
  registerDigestFunctions();
  const hv::test::TestOwnSql ownSql;
  const QString row = rowHashExpression(c, table);
  if (row.isEmpty()) return {};
  const auto rs = c.select(QStringLiteral("SELECT sweep_rows_digest(%1) FROM \"%2\"%3")
                               .arg(row, table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
  return rs.rows.empty() ? QByteArray() : rs.rows.front().value(0).toByteArray();
}

QMap<QString, QByteArray> tableDigests(const QString &configDir,
                                       const std::function<QString(const QString &database)> &connectionString,
                                       const QList<int> &auditEventsAside) {
  QMap<QString, QByteArray> out;
  const hv::test::TestOwnSql ownSql;
  QStringList aside;
  for (int e : auditEventsAside) aside << QString::number(e);
  for (const QString &file : QDir(configDir).entryList({QStringLiteral("*.db")}, QDir::Files)) {
    const QString db = QFileInfo(file).completeBaseName();
    if (db.compare(QLatin1String("tempdb"), Qt::CaseInsensitive) == 0) continue;
    hv::db::Connection c;
    c.setConnectionString(connectionString(db));
    const auto tables = c.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (const auto &t : tables.rows) {
      const QString table = t.value(0).toString();
      const QString where = table.compare(QLatin1String("JAILTRANSLOG"), Qt::CaseInsensitive) == 0 && !aside.isEmpty()
                                ? QStringLiteral("EVENT NOT IN (%1)").arg(aside.join(QStringLiteral(", ")))
                                : QString();
      out.insert(db + u'.' + table, tableDigest(c, table, where));
    }
  }
  return out;
}

struct SuiteDigests::Database {
  std::unique_ptr<hv::db::Connection> watch;
  QString version;
  QMap<QString, QByteArray> digests;
  std::map<QString, KeptTableDigest> kept;  // by table
};

SuiteDigests::SuiteDigests(QString configDir, std::function<QString(const QString &database)> connectionString,
                           QList<int> auditEventsAside)
    : configDir_(std::move(configDir)), connectionString_(std::move(connectionString)) {
  QStringList aside;
  for (int e : auditEventsAside) aside << QString::number(e);
  if (!aside.isEmpty()) auditAside_ = QStringLiteral("EVENT NOT IN (%1)").arg(aside.join(QStringLiteral(", ")));
  takeChangedRows();  // the noting begins
}

SuiteDigests::~SuiteDigests() = default;

QMap<QString, QByteArray> SuiteDigests::now() {
  const hv::test::TestOwnSql ownSql;
  QMap<QString, QByteArray> out;
  // Only the rows some connection changed since are read again.
  const ChangedRows changedRows = takeChangedRows();
  for (const QString &file : QDir(configDir_).entryList({QStringLiteral("*.db")}, QDir::Files)) {
    const QString db = QFileInfo(file).completeBaseName();
    if (db.compare(QLatin1String("tempdb"), Qt::CaseInsensitive) == 0) continue;
    std::unique_ptr<Database> &slot = databases_[db];
    if (!slot) slot = std::make_unique<Database>();
    Database &d = *slot;
    if (!d.watch) {
      d.watch = std::make_unique<hv::db::Connection>();
      d.watch->setConnectionString(connectionString_(db));
    }
    const QString version = d.watch->select(QStringLiteral("PRAGMA data_version")).rows.front().value(0).toString() + u'/' +
                            d.watch->select(QStringLiteral("SELECT total_changes()")).rows.front().value(0).toString();
    if (version != d.version) {
      d.digests.clear();
      std::map<QString, KeptTableDigest> kept;
      kept.swap(d.kept);
      for (const auto &t : d.watch->select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")).rows) {
        const QString table = t.value(0).toString();
        KeptTableDigest &k = d.kept[table];
        if (auto it = kept.find(table); it != kept.end()) k = it->second;
        const QString where =
            table.compare(QLatin1String("JAILTRANSLOG"), Qt::CaseInsensitive) == 0 ? auditAside_ : QString();
        // SQLite's own tables (an AUTOINCREMENT's counter) change without
        // the hook: read whole each time.
        const auto changed = changedRows.find(table.toUpper());
        if (!k.known() || table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
          k.read(*d.watch, table, where, nullptr);
        else if (changed != changedRows.end())
          k.read(*d.watch, table, where, &changed.value());
        d.digests.insert(db + u'.' + table, k.digest());
      }
      d.version = version;
    }
    for (auto it = d.digests.begin(); it != d.digests.end(); ++it) out.insert(it.key(), it.value());
  }
  return out;
}

QStringList changedTables(const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b) {
  QStringList out;
  for (auto it = b.begin(); it != b.end(); ++it)
    if (a.value(it.key()) != it.value()) out << it.key();
  for (auto it = a.begin(); it != a.end(); ++it)
    if (!b.contains(it.key())) out << it.key();
  return out;
}

namespace {
// The column of an editable grid's current row whose cell the sweep types
// into: a date (typed as its day) or a text; -1 when none takes typing.
int typedCellColumn(hv::ui::DataGrid *g) {
  if (g->editTriggers() == QAbstractItemView::NoEditTriggers || !g->dataSet() || !g->dataSet()->active() ||
      g->dataSet()->recNo() < 0)
    return -1;
  hv::ui::DataSetModel *m = g->dataModel();
  const int row = g->dataSet()->recNo();
  for (int c = 0; c < m->columnCount(); ++c) {
    if (!(m->flags(m->index(row, c)) & Qt::ItemIsEditable) || !m->field(c)) continue;
    const hv::db::FieldType type = m->field(c)->dataType();
    if ((type == hv::db::FieldType::DateTime && m->column(c).dateTimeEditor != hv::ui::DateTimeEditor::Time) ||
        type == hv::db::FieldType::String)
      return c;
  }
  return -1;
}

// Types into the cell of `g`'s current row in `column` through its cell
// editor, as the officer types over the value shown: a date's day, or a
// text.
TypedValue typeIntoCell(hv::ui::DataGrid *g, int column, int turn, bool ownValue) {
  TypedValue t;
  hv::ui::DataSetModel *m = g->dataModel();
  hv::db::DataSet *ds = g->dataSet();
  const QModelIndex cell = m->index(ds->recNo(), column);
  hv::db::Field *f = m->field(column);
  t.control = g;
  t.ds = ds;
  t.field = f->fieldName();
  t.table = ds->updatingTable();
  if (ds->findField(QStringLiteral("UNIQUEKEY"))) t.key = ds->fieldByName(QStringLiteral("UNIQUEKEY")).asString();
  t.label = QStringLiteral("%1.%2 (a cell of %3)").arg(ds->name(), t.field, g->objectName());
  g->setFocus();
  g->setCurrentIndex(cell);
  g->edit(cell);
  QApplication::processEvents();
  QWidget *editor = QApplication::focusWidget();
  if (!editor || editor == g || !g->isAncestorOf(editor)) return t;
  const int n = turn + 1;
  if (auto *d = qobject_cast<QDateTimeEdit *>(editor)) {
    const int day = ownValue ? 1 + n % 28 : 7;
    const QDate shown = d->date();
    d->setSelectedSection(QDateTimeEdit::DaySection);
    t.typed = QString::number(day);
    QTest::keyClicks(d, t.typed);
    t.expected = QDateTime(QDate(shown.year(), shown.month(), day), QTime(0, 0));
  } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
    const int size = f->size() > 0 ? f->size() : 8;
    t.typed = QStringLiteral("SWP%1").arg(n).left(qMax(1, size));
    t.expected = t.typed;
    line->selectAll();
    QTest::keyClicks(line, t.typed);
  } else {
    return t;
  }
  t.active = true;
  t.ownValue = ownValue;
  return t;
}
}  // namespace

namespace {
// Turns a tab control of `w` to a page that holds an editable bound date
// or time picker of the window's, as the officer clicks its tab, when no
// picker is shown now; true when it turned one.
bool turnToAPicker(QWidget *w) {
  const auto takes = [w](QWidget *in, bool shown) {
    for (auto *p : in->findChildren<hv::ui::DBDateTimePicker *>())
      if (p->window() == w && (!shown || p->isVisible()) && p->isEnabled() && !p->isReadOnly() && p->link().field())
        return true;
    return false;
  };
  if (takes(w, true)) return false;
  for (QTabWidget *tabs : w->findChildren<QTabWidget *>()) {
    if (tabs->window() != w || !tabs->isVisible()) continue;
    for (int i = 0; i < tabs->count(); ++i)
      if (i != tabs->currentIndex() && tabs->isTabEnabled(i) && tabs->isTabVisible(i) && takes(tabs->widget(i), false)) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        QApplication::processEvents();
        return tabs->currentIndex() == i;
      }
  }
  return false;
}
}  // namespace

TypedValue typeIntoField(QWidget *w, int turn, bool ownValue, bool linesOnly, bool withGridCells) {
  TypedValue t;
  // A picker on a page not shown is reached as the officer reaches it.
  if (linesOnly) turnToAPicker(w);
  QList<QWidget *> fields, pickers, lines, memos;
  for (QWidget *c : w->findChildren<QWidget *>()) {
    if (c->window() != w || !c->isVisible() || !c->isEnabled()) continue;
    if (auto *e = qobject_cast<hv::ui::DBEdit *>(c); e && !e->isReadOnly() && e->link().field()) lines << c;
    else if (auto *p = qobject_cast<hv::ui::DBDateTimePicker *>(c); p && !p->isReadOnly() && p->link().field()) pickers << c;
    else if (auto *m = qobject_cast<hv::ui::DBMemo *>(c); m && !m->isReadOnly() && m->link().field()) memos << c;
    else if (auto *g = qobject_cast<hv::ui::DataGrid *>(c); g && withGridCells && typedCellColumn(g) >= 0) lines << c;
    else continue;
    fields << c;
  }
  if (linesOnly) fields = !pickers.isEmpty() ? pickers : !lines.isEmpty() ? lines : memos;
  if (fields.isEmpty()) return t;
  QWidget *c = fields.at(turn % fields.size());
  if (auto *g = qobject_cast<hv::ui::DataGrid *>(c)) return typeIntoCell(g, typedCellColumn(g), turn, ownValue);
  hv::ui::FieldLink *link = nullptr;
  QWidget *line = c;
  if (auto *e = qobject_cast<hv::ui::DBEdit *>(c)) link = &e->link();
  if (auto *m = qobject_cast<hv::ui::DBMemo *>(c)) link = &m->link();
  auto *picker = qobject_cast<hv::ui::DBDateTimePicker *>(c);
  if (picker) {
    link = &picker->link();
    line = picker->lineEdit();
  }
  hv::db::Field *f = link->field();
  t.control = c;
  t.ds = link->dataSet();
  t.field = f->fieldName();
  t.table = t.ds->updatingTable();
  if (t.ds->findField(QStringLiteral("UNIQUEKEY"))) t.key = t.ds->fieldByName(QStringLiteral("UNIQUEKEY")).asString();
  t.label = QStringLiteral("%1.%2").arg(t.ds->name(), t.field);
  // Each turn's own value: one the field already holds (typed in an
  // earlier turn and stored) would make a save change nothing.
  const int n = turn + 1;
  if (picker) {
    const QDate d(2026, 11, ownValue ? 1 + n % 28 : 7);
    const QTime tm(7, ownValue ? n % 60 : 7);
    const QDateTime v = picker->kind() == hv::ui::PickerKind::Time   ? QDateTime(QDate(1899, 12, 30), tm)
                        : picker->kind() == hv::ui::PickerKind::Date ? QDateTime(d, QTime(0, 0))
                                                                     : QDateTime(d, tm);
    t.typed = hv::sys::formatDateTime(picker->displayFormat(), v);
    t.expected = v;
  } else {
    switch (f->dataType()) {
      case hv::db::FieldType::Integer:
      case hv::db::FieldType::LargeInt:
        t.expected = ownValue ? 2 + n % 50 : 7;
        t.typed = QString::number(t.expected.toInt());
        break;
      case hv::db::FieldType::Float:
        t.typed = QStringLiteral("%1.25").arg(ownValue ? 2 + n % 50 : 7);
        t.expected = (ownValue ? 2 + n % 50 : 7) + 0.25;
        break;
      case hv::db::FieldType::DateTime: {
        const QDateTime v(QDate(2026, 11, ownValue ? 1 + n % 28 : 7), QTime(0, 0));
        t.typed = hv::sys::formatDateTime(QStringLiteral("ddddd"), v);
        t.expected = v;
        break;
      }
      default: {
        const int size = f->size() > 0 ? f->size() : 8;
        t.typed = QStringLiteral("SWP%1").arg(n).left(qMax(1, size));
        t.expected = t.typed;
      }
    }
  }
  line->setFocus();
  QApplication::processEvents();
  if (auto *le = qobject_cast<QLineEdit *>(line)) le->selectAll();
  if (auto *pe = qobject_cast<QPlainTextEdit *>(line)) pe->selectAll();
  QTest::keyClicks(line, t.typed);
  t.active = true;
  t.ownValue = ownValue;
  return t;
}

bool sameValue(const QVariant &stored, const QVariant &expected) {
  if (!stored.isValid() || stored.isNull()) return false;
  if (expected.typeId() == QMetaType::QDateTime) {
    const QDateTime e = expected.toDateTime();
    QDateTime v = stored.toDateTime();
    if (!v.isValid()) v = QDateTime::fromString(stored.toString(), Qt::ISODate);
    if (!v.isValid()) return false;
    return e.date().year() == 1899 ? v.time().hour() == e.time().hour() && v.time().minute() == e.time().minute()
                                   : v.date() == e.date();
  }
  if (expected.typeId() == QMetaType::Double) return qAbs(stored.toDouble() - expected.toDouble()) < 0.001;
  if (expected.typeId() == QMetaType::Int) return stored.toInt() == expected.toInt();
  return stored.toString().trimmed() == expected.toString().trimmed();
}

namespace {
// A field's value as an emptying leaves it: none, an empty text, 0, false.
bool emptied(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return true;
  if (v.typeId() == QMetaType::QString) return v.toString().trimmed().isEmpty();
  return v.typeId() == QMetaType::Bool ? !v.toBool() : v.toDouble() == 0;
}
}  // namespace

// What the close box of a window answers where its way out presses no
// button (a window that decides by a rule of its own as it closes): a
// window that shows a Cancel (its Close turned into Cancel while a record
// is edited) is taken as meaning that Cancel. Empty for any other window.
// Where the way out presses a button, the close box is that button (run()
// watches the window's buttons while the close box is pressed).
static QString closeBoxCaption(QWidget *w) {
  if (!w) return {};
  for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
    if (b->window() == w && b->isVisible() && b->isEnabled() &&
        plain(b->text()).compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0)
      return QStringLiteral("close box (the window shows Cancel)");
  return {};
}

bool changeGivenUpByChoice(const Target &t, const Outcome &o) {
  // Its caption as the officer set it off (the typing itself may begin the
  // edit that turns a Close into Cancel; a Close that turns into Cancel
  // only as it is pressed gives up nothing), or its name as found when it
  // shows no caption.
  const QString cap = (o.caption.isEmpty() ? t.name : o.caption).toLower();
  return cap.contains(QLatin1String("cancel")) || cap.contains(QLatin1String("without saving"));
}

QString typedValueDropped(const TypedValue &v, const QVariant &stored, const Target &t, const Outcome &o) {
  if (!v.active) return {};
  // The target typed over the value itself (an input into the same
  // control): the officer's own later input replaced it.
  if (t.kind == Target::Input && t.widget && t.widget == v.control) return {};
  const bool stillRead = v.ds && v.ds->active() && v.ds->findField(v.field);
  bool kept = false;
  // A value handed to a record another window still edits (a memo dialog
  // over the opener's row, closed by OK) waits there for that window's
  // save or cancel.
  if (!o.windowStayed && stillRead &&
      (v.ds->state() == hv::db::DataSetState::Edit || v.ds->state() == hv::db::DataSetState::Insert))
    kept = sameValue(v.ds->fieldByName(v.field).value(), v.expected);
  if (o.windowStayed && v.control) {
    QString shown;
    // A grid's cell editor still open shows the value typed into it.
    if (auto *g = qobject_cast<QAbstractItemView *>(v.control.data()))
      for (QWidget *e : g->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!e->isVisible()) continue;
        if (auto *d = qobject_cast<QDateTimeEdit *>(e); d && sameValue(QDateTime(d->date(), QTime(0, 0)), v.expected))
          shown = v.typed;
        if (auto *line = qobject_cast<QLineEdit *>(e)) shown = line->text();
      }
    if (auto *e = qobject_cast<QLineEdit *>(v.control.data())) shown = e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(v.control.data())) shown = m->toPlainText();
    if (auto *p = qobject_cast<hv::ui::DateTimePicker *>(v.control.data())) shown = p->lineEdit()->text();
    kept = shown.contains(v.typed) || shown.trimmed() == v.typed.trimmed();
    if (!kept && stillRead) kept = sameValue(v.ds->fieldByName(v.field).value(), v.expected);
    // An action may move the value to another field of its record
    // (choosing the judge's bond takes the officer's amount over).
    if (!kept && v.ownValue && v.ds && v.ds->active() && v.expected.typeId() != QMetaType::QDateTime)
      for (int i = 0; !kept && i < v.ds->fieldCount(); ++i) kept = sameValue(v.ds->fields()[size_t(i)]->value(), v.expected);
  }
  // A box whose rule empties the field as it is ticked or cleared (stated
  // on the box, asked here): the value is cleared by the officer's choice,
  // not lost.
  if (!kept && t.kind == Target::CheckBox && stillRead)
    if (auto *box = qobject_cast<hv::ui::DBCheckBox *>(t.widget.data());
        box && box->link().dataSet() == v.ds && box->fieldsEmptied(box->isChecked()).contains(v.field, Qt::CaseInsensitive))
      kept = emptied(v.ds->fieldByName(v.field).value());
  if (sameValue(stored, v.expected) || kept || !o.boxes.isEmpty() || changeGivenUpByChoice(t, o)) return {};
  return QStringLiteral("typed \"%1\" into %2 (not left): dropped in silence%3")
      .arg(v.typed, v.label, o.windowStayed ? QString() : QStringLiteral(", the window closed"));
}

WindowSweep::WindowSweep(Answer answer, int maxDepth) : answer_(answer), maxDepth_(maxDepth) {
  previousResponder_ = hv::ui::setMessageResponder([this](const hv::ui::MessageRequest &r) {
    boxes_ << r;
    boxBy_ << running_.value(running_.size() - 1);
    // A question (a choice of answers) is on screen: the hooks strike
    // before it is answered.
    if (r.orderedButtons().size() > 1) asked(QStringLiteral("the question \"%1\"").arg(QString(r.text).simplified().left(120)));
    return reply(r);
  });
}

WindowSweep::~WindowSweep() { hv::ui::setMessageResponder(std::move(previousResponder_)); }

int WindowSweep::reply(const hv::ui::MessageRequest &r) {
  using namespace hv::ui;
  if (answer_ == Answer::Yes) {
    if (r.buttons & mbYes) return mrYes;
    if (r.buttons & mbOK) return mrOk;
    return modalResultOf(r.effectiveDefault());
  }
  if (r.buttons & mbNo) return mrNo;
  if (r.buttons & mbCancel) return mrCancel;
  return modalResultOf(r.effectiveDefault());
}

QList<Target> WindowSweep::targets(QWidget *w, QWidget *within) {
  QWidget *root = within ? within : w;
  QList<Target> out;
  QSet<QAction *> seenActions;
  // Buttons.
  for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
    if (!inWindow(b, w) || !b->isVisible() || !b->isEnabled() || partOfAnotherControl(b)) continue;
    Target t;
    t.widget = b;
    const bool box = qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b);
    t.kind = box ? Target::CheckBox : Target::Button;
    QString caption = plain(b->text());
    if (caption.isEmpty()) caption = b->toolTip().isEmpty() ? b->objectName() : plain(b->toolTip());
    t.name = (box ? QStringLiteral("box ") : QStringLiteral("button ")) + caption;
    t.wayOut = !box && isWayOutCaption(b->text());
    out << t;
  }
  // Grids: check cells of the first rows and a double click on the first.
  for (QAbstractItemView *g : root->findChildren<QAbstractItemView *>()) {
    if (!inWindow(g, w) || !g->isVisible() || !g->isEnabled() || !g->model() || partOfAnotherControl(g) ||
        qobject_cast<QHeaderView *>(g))
      continue;
    QAbstractItemModel *m = g->model();
    const QString gridName = g->objectName().isEmpty() ? QString::fromLatin1(g->metaObject()->className()) : g->objectName();
    const int rows = qMin(m->rowCount(), 2);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < m->columnCount(); ++c) {
        const QModelIndex i = m->index(r, c);
        if (!(m->flags(i) & Qt::ItemIsUserCheckable) && !m->data(i, Qt::CheckStateRole).isValid()) continue;
        if (g->visualRect(i).isEmpty()) continue;
        Target t;
        t.kind = Target::CheckCell;
        t.widget = g;
        t.row = r;
        t.column = c;
        t.name = QStringLiteral("check cell %1 [%2, %3]")
                     .arg(gridName, QString::number(r), m->headerData(c, Qt::Horizontal).toString().simplified());
        out << t;
      }
    if (m->rowCount() > 0) {
      Target t;
      t.kind = Target::DoubleClick;
      t.widget = g;
      t.row = 0;
      t.column = 0;
      t.name = QStringLiteral("double click %1").arg(gridName);
      out << t;
    }
  }
  if (within) return out;
  // Menus: the menu bar's, then the window's other menus (pop-ups).
  QSet<QMenu *> inBar;
  for (QMenuBar *bar : w->findChildren<QMenuBar *>()) {
    if (!inWindow(bar, w) || !bar->isVisible()) continue;
    for (QAction *a : bar->actions())
      if (QMenu *m = a->menu(); m && a->isVisible() && a->isEnabled()) {
        collectMenu(m, {}, out, seenActions);
        inBar.insert(m);
      }
  }
  for (QMenu *m : w->findChildren<QMenu *>()) {
    if (inBar.contains(m) || !m->menuAction()) continue;
    bool sub = false;
    for (QObject *o : m->menuAction()->associatedObjects())
      sub = sub || qobject_cast<QMenu *>(o) || qobject_cast<QMenuBar *>(o);
    if (!sub) collectMenu(m, {}, out, seenActions);
  }
  // Shortcuts of the window's actions.
  for (QAction *a : w->findChildren<QAction *>()) {
    if (a->shortcut().isEmpty() || !a->isEnabled() || a->menu()) continue;
    Target t;
    t.kind = Target::Shortcut;
    t.action = a;
    t.name = QStringLiteral("key %1 (%2)").arg(a->shortcut().toString(), plain(a->text()));
    t.wayOut = isWayOutCaption(a->text());
    out << t;
  }
  return out;
}

QWidget *WindowSweep::keyReceiver(QWidget *w) {
  // A window opened from a modal loop is not always the active one yet: a
  // key goes to the active window, so the officer's window is made so.
  if (QApplication::activeWindow() != w) {
    w->activateWindow();
    for (int i = 0; i < 10 && QApplication::activeWindow() != w; ++i) QApplication::processEvents();
  }
  QWidget *f = QApplication::focusWidget();
  return f && f->window() == w ? f : w;
}

void WindowSweep::fire(QWidget *w, const Target &t) {
  hv::ui::Action::updateAll();
  switch (t.kind) {
    case Target::Button:
    case Target::CheckBox: {
      auto *b = qobject_cast<QAbstractButton *>(t.widget.data());
      if (!b || !b->isVisible() || !b->isEnabled()) return;
      if (preferKeyboard && t.kind == Target::Button) {
        int key = mnemonicKey(b->text());
        QAction *act = nullptr;
        if (auto *ab = qobject_cast<hv::ui::ActionButton *>(b)) act = ab->action();
        if (act && !act->shortcut().isEmpty()) {
          QTest::keySequence(keyReceiver(w), act->shortcut());
          return;
        }
        if (key) {
          QTest::keyClick(keyReceiver(w), Qt::Key(key), Qt::AltModifier);
          if (!waitForAltKeyClick())
            QTest::qFail(qPrintable(QStringLiteral("%1: the button its Alt key pressed stayed down; its click never came")
                                        .arg(t.name)),
                         __FILE__, __LINE__);
          return;
        }
      }
      if (t.kind == Target::CheckBox)
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
      else
        QTest::mouseClick(b, Qt::LeftButton);
      return;
    }
    case Target::MenuItem: {
      QAction *a = t.action;
      if (!a || t.menus.isEmpty() || !t.menus.first()) return;
      QMenu *top = t.menus.first();
      QMenuBar *bar = nullptr;
      for (QObject *o : top->menuAction()->associatedObjects())
        if (auto *mb = qobject_cast<QMenuBar *>(o)) bar = mb;
      if (bar && bar->isVisible()) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top->menuAction()).center());
      } else {
        top->popup(w->mapToGlobal(w->rect().center()));
      }
      QApplication::processEvents();
      for (int i = 1; i < t.menus.size(); ++i) {
        QMenu *parent = t.menus.at(i - 1), *sub = t.menus.at(i);
        if (!parent || !sub || !parent->isVisible()) break;
        // A sub-menu opens as the officer's Right arrow opens it.
        parent->setActiveAction(sub->menuAction());
        QTest::keyClick(parent, Qt::Key_Right);
        QApplication::processEvents();
      }
      QMenu *last = t.menus.last();
      if (last && last->isVisible() && !last->actionGeometry(a).isEmpty()) {
        QTest::mouseClick(last, Qt::LeftButton, {}, last->actionGeometry(a).center());
      } else {
        // The menu did not come up as an officer's click brings it up.
        notDriven_.insert(QStringLiteral("%1: its menu did not open; the item was set off directly").arg(t.name));
        for (const auto &m : t.menus)
          if (m) m->close();
        a->trigger();
      }
      return;
    }
    case Target::Shortcut: {
      if (!t.action || !t.action->isEnabled()) return;
      w->activateWindow();
      QWidget *to = QApplication::focusWidget() && QApplication::focusWidget()->window() == w ? QApplication::focusWidget() : w;
      QTest::keySequence(to, t.action->shortcut());
      return;
    }
    case Target::CheckCell: {
      auto *g = qobject_cast<QAbstractItemView *>(t.widget.data());
      if (!g || !g->isVisible() || !g->model() || t.row >= g->model()->rowCount()) return;
      const QRect r = g->visualRect(g->model()->index(t.row, t.column));
      if (r.isEmpty()) return;
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
      QApplication::processEvents();
      if (g->isVisible()) QTest::keyClick(g->viewport(), Qt::Key_Space);
      return;
    }
    case Target::DoubleClick: {
      auto *g = qobject_cast<QAbstractItemView *>(t.widget.data());
      if (!g || !g->isVisible() || !g->model() || g->model()->rowCount() == 0) return;
      const QRect r = g->visualRect(g->model()->index(0, 0));
      if (r.isEmpty()) return;
      QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
      return;
    }
    case Target::CloseBox:
      w->close();
      return;
    case Target::EnterKey: {
      auto *g = qobject_cast<QAbstractItemView *>(t.widget.data());
      if (!g || !g->isVisible() || !g->model() || g->model()->rowCount() == 0) return;
      const QRect r = g->visualRect(g->model()->index(0, 0));
      if (r.isEmpty()) return;
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
      QApplication::processEvents();
      if (!g->isVisible()) return;
      keyReceiver(w);  // the grid's window takes the key
      QTest::keyClick(g, Qt::Key_Return);
      return;
    }
  }
}

void WindowSweep::run(QWidget *w, const Target &t, const QString &path, int depth) {
  if (beforeTarget) beforeTarget(w, t, depth);
  const int sentFrom = sent_.size(), boxesFrom = boxes_.size();
  QElapsedTimer clock;
  clock.start();
  ++actions_;
  // A window the target opens modally is handled from the loop it runs.
  QTimer watch;
  watch.setInterval(10);
  QPointer<QWidget> base(w);
  const QString inner = path + QStringLiteral(" : ") + t.name;
  running_ << inner;
  runningInfo_ << Running{QPointer<QWidget>(w), t, depth, {}, {}, hv::sys::ExceptionReporter::instance().errorCount(), 0, false, {}};
  // A menu that stays up a while (a tool button's, a pop-up the target
  // ran with a loop of its own) is closed: nothing chooses from it.
  auto popupTicks = std::make_shared<QHash<QWidget *, int>>();
  QObject::connect(&watch, &QTimer::timeout, [this, base, inner, depth, popupTicks] {
    if (QWidget *p = QApplication::activePopupWidget()) {
      if (++(*popupTicks)[p] > 30) {
        notDriven_.insert(QStringLiteral("%1: a menu it opened was closed unchosen").arg(inner));
        p->close();
      }
      return;
    }
    QWidget *m = QApplication::activeModalWidget();
    if (!m || m == base || !m->isVisible() || handling_.contains(m)) return;
    handleWindow(m, inner, depth + 1);
  });
  watch.start();
  const QSet<QWidget *> before = [] {
    const auto l = QApplication::topLevelWidgets();
    return QSet<QWidget *>(l.begin(), l.end());
  }();
  // The caption as the officer sees it as he sets the target off (update
  // handlers may have changed it since the target was found).
  hv::ui::Action::updateAll();
  QString caption;
  if (auto *b = qobject_cast<QAbstractButton *>(t.widget.data()))
    caption = plain(b->text());
  else if (t.action)
    caption = plain(t.action->text());
  else if (t.kind == Target::CloseBox)
    caption = closeBoxCaption(w);
  // The close box answers the button the window's way out presses (a
  // dialog's cancel button, a frame's Cancel or Close), as its caption
  // was as the close box was pressed.
  const auto pressed = std::make_shared<QString>();
  QList<QMetaObject::Connection> pressWatch;
  if (t.kind == Target::CloseBox && w)
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
      if (b->window() == w)
        pressWatch << QObject::connect(b, &QAbstractButton::pressed, b, [pressed, asSetOff = plain(b->text())] {
          if (pressed->isNull()) *pressed = asSetOff;
        });
  Outcome input;
  int pickAfterRefusal = -1;
  if (t.kind == Target::Input || t.kind == Target::CheckBox) {
    pickAfterRefusal_ = -1;
    fireInput(w, t, input);
    pickAfterRefusal = std::exchange(pickAfterRefusal_, -1);
  } else {
    fire(w, t);
  }
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  watch.stop();
  for (const auto &c : pressWatch) QObject::disconnect(c);
  if (!pressed->isNull()) caption = QStringLiteral("close box (presses %1)").arg(*pressed);
  if (QWidget *p = QApplication::activePopupWidget()) p->close();
  // A window shown without a modal loop of its own.
  for (QWidget *top : QApplication::topLevelWidgets())
    if (!before.contains(top) && top->isVisible() && !qobject_cast<QMenu *>(top) && !handling_.contains(top) &&
        top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip)
      handleWindow(top, inner, depth + 1);
  hv::ui::Action::updateAll();
  running_.removeLast();
  const Running mine = runningInfo_.takeLast();
  Outcome o;
  {
    // The errors the reporter counted while the target ran, less those of
    // the targets inside it; one shown by no window (a repeat) is named.
    const int all = hv::sys::ExceptionReporter::instance().errorCount() - mine.errorsFrom;
    if (!runningInfo_.isEmpty()) runningInfo_.last().innerErrors += all;
    o.errorReports = mine.errorReports;
    for (int i = int(mine.errorReports.size()); i < all - mine.innerErrors; ++i)
      o.errorReports << QStringLiteral("an error was reported with no window (a repeat of one reported before)");
    o.askedAt = mine.askedAt;
    o.firstInWindow = mine.firstInWindow;
  }
  o.path = path;
  o.target = t.name;
  for (int i = sentFrom; i < sent_.size(); ++i) {
    if (sent_.at(i).by == inner) o.sent << sent_.at(i).sql;
    o.sentAll << sent_.at(i).sql;
  }
  o.boxes = boxes_.mid(boxesFrom);
  for (int i = boxesFrom; i < boxes_.size(); ++i)
    if (boxBy_.at(i) == inner) o.ownBoxes << boxes_.at(i);
  o.windowStayed = base && base->isVisible();
  o.caption = caption;
  o.inputFault = input.inputFault;
  o.inputTaken = input.inputTaken;
  if (qEnvironmentVariableIsSet("HALVERN_SWEEP_VERBOSE")) {
    qInfo("sweep: %s : %s (%lld sent, %lld boxes, %lld ms)", qPrintable(path), qPrintable(t.name), qint64(o.sentAll.size()),
          qint64(o.boxes.size()), qint64(clock.elapsed()));
    if (t.kind == Target::CloseBox && !o.caption.isEmpty()) qInfo("sweep:   %s", qPrintable(o.caption));
    for (const auto &b : o.boxes)
      qInfo("sweep:   box \"%s\"", qPrintable(QString(b.text).replace(u'\r', u' ').replace(u'\n', u' ').left(200)));
    if (qEnvironmentVariableIsSet("HALVERN_SWEEP_SQL"))
      for (const QString &sql : o.sentAll) qInfo("sweep:   sent %s", qPrintable(sql.simplified().left(300)));
  }
  if (afterTarget) afterTarget(w, t, o, depth);
  // The keys after a key whose save was refused and told: the officer's
  // answer to what he was told, at once.
  if (pickAfterRefusal >= 0 && base && base->isVisible() && t.widget && t.widget->isVisible() && t.widget->isEnabled()) {
    Target answer = t;
    answer.name = t.name + QStringLiteral(", the keys after the refusal");
    answer.answersRefusal = true;
    answer.pickItem = pickAfterRefusal;
    run(w, answer, path, depth);
  }
}

void WindowSweep::handleWindow(QWidget *m, const QString &path, int depth) {
  if (qobject_cast<hv::ui::ExceptionDialog *>(m)) {
    handling_.insert(m);
    answerErrorReport(m);
    handling_.remove(m);
    return;
  }
  handling_.insert(m);
  const QString key = keyOf(m);
  QPointer<QWidget> alive(m);
  // A window (a picker, a dialog, a record's window) is on screen: the
  // hooks strike before it is answered or swept.
  asked(QStringLiteral("the window ") + key);
  if (!alive || !alive->isVisible()) {
    handling_.remove(m);
    return;
  }
  if (qobject_cast<QFileDialog *>(m) || qobject_cast<QPrintDialog *>(m) || qobject_cast<QFontDialog *>(m) ||
      qobject_cast<QColorDialog *>(m)) {
    notDriven_.insert(key + QStringLiteral(": a file, print, font or colour dialog is cancelled (no choice is made headless)"));
    static_cast<QDialog *>(m)->reject();
  } else if (auto *input = qobject_cast<QInputDialog *>(m)) {
    if (answer_ == Answer::Yes)
      input->accept();
    else
      input->reject();
  } else if (auto *box = qobject_cast<QMessageBox *>(m)) {
    // A box not asked through the program's message routine.
    notDriven_.insert(key + QStringLiteral(": a message box shown past the program's message routine"));
    QAbstractButton *b = box->button(answer_ == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    if (!b) b = box->escapeButton();
    if (!b) b = box->defaultButton();
    if (b)
      b->click();
    else
      box->reject();
  } else if (oneTargetPerOpening && depth == 1) {
    if (!visited_.contains(key)) checkKeys(m, path + QStringLiteral(" > ") + key);
    visited_.insert(key);
    if (runNextTargetOnly(m, key, path + QStringLiteral(" > ") + key, depth)) reopenWanted_ = true;
    if (alive && alive->isVisible()) leave(m, key);
  } else if (depth <= maxDepth_ && !visited_.contains(key)) {
    visited_.insert(key);
    sweepWindow(m, path + QStringLiteral(" > ") + key, depth, {});
    if (alive && alive->isVisible()) leave(m, key);
  } else {
    if (!visited_.contains(key)) checkKeys(m, path + QStringLiteral(" > ") + key);
    leave(m, key);
  }
  if (alive && alive->isVisible()) {
    if (auto *d = qobject_cast<QDialog *>(alive.data()))
      d->QDialog::done(hv::ui::mrCancel);
    else
      alive->hide();
  }
  handling_.remove(m);
}

namespace {
// The tab page `w` lies on ("tabs:index"), "" when none.
QString pageOf(QWidget *w) {
  for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
    if (auto *tabs = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr)) {
      const int i = tabs->indexOf(p);
      if (i >= 0) return tabs->objectName() + u':' + QString::number(i);
    }
  return {};
}
}  // namespace

bool WindowSweep::runNextTargetOnly(QWidget *m, const QString &key, const QString &path, int depth) {
  QSet<QString> &done = openingsDone_[key];
  QPointer<QWidget> window(m);
  // The window's page as it opens, then each tab page in turn.
  QList<QPair<QTabWidget *, int>> pages{{nullptr, -1}};
  for (QTabWidget *tabs : m->findChildren<QTabWidget *>())
    if (inWindow(tabs, m))
      for (int i = 0; i < tabs->count(); ++i) pages << qMakePair(tabs, i);
  for (const auto &[tabs, i] : pages) {
    if (!window || !window->isVisible()) return false;
    const QString pageId = tabs ? QStringLiteral("page ") + tabs->objectName() + u':' + QString::number(i) : QString();
    if (tabs) {
      if (done.contains(pageId) || !tabs->isVisible() || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) continue;
      if (tabs->currentIndex() != i) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        QApplication::processEvents();
      }
      if (!window || !window->isVisible()) return false;
      if (tabs->currentIndex() != i) continue;
    }
    hv::ui::Action::updateAll();
    for (const Target &t : targets(m)) {
      if (t.wayOut) continue;
      const QString id = t.name + u'@' + (t.widget ? pageOf(t.widget) : QString());
      if (done.contains(id)) continue;
      if (t.widget && (!t.widget->isVisible() || !t.widget->isEnabled())) continue;
      done.insert(id);
      if (!runningInfo_.isEmpty() && runningInfo_.last().firstInWindow.isEmpty())
        runningInfo_.last().firstInWindow = path.section(QStringLiteral(" > "), -1) + QStringLiteral(" : ") + t.name;
      run(m, t, path, depth);
      checkKeys(window, path);
      return true;
    }
    if (tabs) done.insert(pageId);
  }
  return false;
}

void WindowSweep::asked(const QString &asking) {
  if (runningInfo_.isEmpty()) return;
  Running &r = runningInfo_.last();
  // Each question of the target (the last one before its write as well as
  // the first), and the first window it opens.
  const bool window = asking.startsWith(QLatin1String("the window"));
  if (window && r.windowStruck) return;
  r.windowStruck = r.windowStruck || window;
  if (r.askedAt.isEmpty()) r.askedAt = asking;
  if (whileAsked && r.window) whileAsked(r.window, r.target, r.depth, asking);
}

void WindowSweep::answerErrorReport(QWidget *m) {
  auto *report = qobject_cast<hv::ui::ExceptionDialog *>(m);
  const auto *message = m->findChild<QLabel *>(QStringLiteral("message"));
  const QString text = QStringLiteral("the error-report window (\"Send this error report\") came up: ") +
                       (message ? message->text().simplified().left(300) : QString());
  if (!runningInfo_.isEmpty())
    runningInfo_.last().errorReports << text;
  else
    notDriven_.insert(text);
  // Continue, never Terminate: the sweep goes on.
  if (report && report->okButton() && report->isVisible())
    QTest::mouseClick(report->okButton(), Qt::LeftButton);
  if (m->isVisible()) static_cast<QDialog *>(m)->accept();
  QApplication::processEvents();
}

void WindowSweep::leave(QWidget *m, const QString &key) {
  QPointer<QWidget> alive(m);
  // Each time by a way out not taken yet; the close box when all were.
  // A window its way out leaves open (a save refused: the officer's
  // values stay) is left as the officer then leaves it: by its other ways
  // out, the close box, and last the close box with the other answer to
  // its question (he gives in), so that the program's own decision ends
  // it, never a close past the window.
  // Each action after one that told the officer something (a change
  // made elsewhere, a save refused) and left the window open answers it.
  QSet<QString> tried;
  bool told = false;
  const auto act = [&](const Target &t, bool wayOut) {
    const int boxesFrom = int(boxes_.size());
    if (wayOut)
      runWayOut(m, t, key, 0);
    else
      run(m, t, key, 0);
    told = false;
    for (int i = boxesFrom; i < boxes_.size(); ++i)
      told = told || boxes_.at(i).kind == hv::ui::MsgKind::Warning || boxes_.at(i).kind == hv::ui::MsgKind::Error;
    told = told && alive && alive->isVisible();
  };
  for (int round = 0; alive && alive->isVisible(); ++round) {
    const QList<Target> all = targets(m);
    const Target *way = nullptr;
    for (const Target &t : all)
      if (t.wayOut && !tried.contains(t.name) && (round > 0 || !waysOutTaken_[key].contains(t.name))) {
        way = &t;
        break;
      }
    if (way) {
      tried.insert(way->name);
      waysOutTaken_[key].insert(way->name);
      Target t = *way;
      t.answersRefusal = told;
      act(t, true);
      continue;
    }
    if (tried.contains(QStringLiteral(" close box, other answer"))) break;
    // The close box, each press an action of its own: the second with the
    // other answer to the window's question (the officer gives in).
    const bool giveIn = tried.contains(QStringLiteral(" close box"));
    tried.insert(giveIn ? QStringLiteral(" close box, other answer") : QStringLiteral(" close box"));
    Target close;
    close.kind = Target::CloseBox;
    close.wayOut = true;
    close.name = giveIn ? QStringLiteral("close box, other answer") : QStringLiteral("close box");
    close.answersRefusal = told;
    const Answer answer = answer_;
    if (giveIn) answer_ = answer == Answer::Yes ? Answer::No : Answer::Yes;
    act(close, false);
    answer_ = answer;
  }
}

void WindowSweep::checkKeys(QWidget *w, const QString &path) {
  if (!w || !w->isVisible()) return;
  const QString window = QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + w->windowTitle() + u'"';
  for (const QString &line : hv::ui::ambiguousShortcuts(w)) {
    const QString clash = window + QStringLiteral(": ") + line;
    if (!keyClashes_.contains(clash)) keyClashes_.insert(clash, path);
  }
}

QStringList WindowSweep::keyClashes() const {
  QStringList out;
  for (auto it = keyClashes_.cbegin(); it != keyClashes_.cend(); ++it)
    out << it.key() + QStringLiteral(" (reached by: ") + it.value() + u')';
  return out;
}

void WindowSweep::sweepWindow(QWidget *w, const QString &path, int depth, const std::function<bool(const Target &)> &take) {
  QPointer<QWidget> window(w);
  checkKeys(w, path);
  QSet<QString> done;
  QList<Target> waysOut;
  const auto runAll = [&](QWidget *within) {
    hv::ui::Action::updateAll();
    QList<Target> found = targets(w, within);
    if (driveInputs) found << inputTargets(w, within);
    if (pressEnterOnGrids)
      for (int i = int(found.size()) - 1; i >= 0; --i)
        if (found.at(i).kind == Target::DoubleClick) {
          Target enter = found.at(i);
          enter.kind = Target::EnterKey;
          enter.name.replace(QLatin1String("double click"), QLatin1String("Enter on"));
          found.insert(i + 1, enter);
        }
    for (const Target &t : found) {
      if (!window || !window->isVisible()) return;
      const QString id = t.name + QString::number(quintptr(t.widget.data()) ^ quintptr(t.action.data()), 16);
      if (done.contains(id)) continue;
      done.insert(id);
      if (take && !take(t)) continue;
      if (t.wayOut) {
        waysOut << t;
        continue;
      }
      // The target may have gone with what an earlier one did.
      if ((t.widget.isNull() && t.kind != Target::MenuItem && t.kind != Target::Shortcut) ||
          (t.action.isNull() && (t.kind == Target::MenuItem || t.kind == Target::Shortcut)))
        continue;
      if (t.widget && (!t.widget->isVisible() || !t.widget->isEnabled())) continue;
      if (t.action) {
        hv::ui::Action::updateAll();
        if (!t.action || !t.action->isEnabled()) continue;
      }
      reopenWanted_ = false;
      runAfterSave(w, t, path, depth);
      // One target of the window it opened each time it opens: the target
      // opens it again until each ran once.
      for (int n = 0; oneTargetPerOpening && depth == 0 && reopenWanted_ && n < reopenLimit && window && window->isVisible();
           ++n) {
        reopenWanted_ = false;
        hv::ui::Action::updateAll();
        if ((t.widget && (!t.widget->isVisible() || !t.widget->isEnabled())) || (t.action && !t.action->isEnabled())) break;
        run(w, t, path, depth);
      }
      reopenWanted_ = false;
      // The window as the target left it (an edit begun shows its Save).
      checkKeys(window, path);
    }
  };
  runAll(nullptr);
  if (rescan)
    for (int round = 0; round < 3 && window && window->isVisible(); ++round) {
      const int before = int(done.size());
      runAll(nullptr);
      if (done.size() == before) break;
    }
  // Each page of each tab control, as the officer turns to it.
  QSet<QPair<QTabWidget *, int>> turned;
  for (bool more = true; more && window && window->isVisible();) {
    more = false;
    for (QTabWidget *tabs : w->findChildren<QTabWidget *>()) {
      if (!window || !window->isVisible()) break;
      if (!inWindow(tabs, w) || !tabs->isVisible()) continue;
      for (int i = 0; i < tabs->count(); ++i) {
        if (turned.contains({tabs, i}) || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) continue;
        if (depth == 0 && takePage && !takePage(tabs->widget(i))) continue;
        turned.insert({tabs, i});
        more = true;
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        QApplication::processEvents();
        if (!window || !window->isVisible()) break;
        if (tabs->currentIndex() == i) {
          checkKeys(window, path);
          runAll(tabs->widget(i));
        }
        if (!window || !window->isVisible() || !tabs) break;
      }
    }
  }
  // The ways out last: a window opened by the sweep is left by the one its
  // opener chooses; the top window takes them all.
  if (depth == 0)
    for (const Target &t : waysOut) {
      if (!window || !window->isVisible()) break;
      runWayOut(w, t, path, depth);
    }
}

bool WindowSweep::offeredSaveSoFar(QWidget *w, bool evenOff, Target &save) const {
  hv::ui::Action::updateAll();
  QList<Target> offered = targets(w);
  if (evenOff)
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
      if (inWindow(b, w) && b->isVisible() && !b->isEnabled() && !partOfAnotherControl(b) &&
          plain(b->text()).toLower().contains(QLatin1String("save so far"))) {
        Target off;
        off.widget = b;
        off.name = QStringLiteral("button ") + plain(b->text());
        offered << off;
      }
  const Target *found = nullptr;
  for (const Target &o : offered)
    if (!o.wayOut && o.kind != Target::CheckBox && o.name.toLower().contains(QLatin1String("save so far")) &&
        (!found || (o.kind == Target::Button && found->kind != Target::Button)))
      found = &o;
  if (!found) return false;
  save = *found;
  return true;
}

void WindowSweep::runWayOut(QWidget *w, const Target &t, const QString &path, int depth) {
  // A button that is off while the record browses counts too: the value
  // the hooks type before it may begin the edit that turns it on.
  Target save;
  if ((saveSoFarBeforeWayOut || saveSoFarBeforeEach) && offeredSaveSoFar(w, saveSoFarBeforeWayOut, save)) {
    QPointer<QWidget> window(w);
    // Right after a refusal told, the save is the officer's answer too.
    save.answersRefusal = t.answersRefusal;
    run(w, save, path, depth);
    if (!window || !window->isVisible()) return;
    Target after = t;
    after.afterSaveSoFar = true;
    run(w, after, path, depth);
    return;
  }
  run(w, t, path, depth);
}

void WindowSweep::runAfterSave(QWidget *w, const Target &t, const QString &path, int depth) {
  Target save;
  if (saveSoFarBeforeEach && !t.name.toLower().contains(QLatin1String("save so far")) &&
      offeredSaveSoFar(w, false, save)) {
    QPointer<QWidget> window(w);
    save.answersRefusal = t.answersRefusal;
    run(w, save, path, depth);
    if (!window || !window->isVisible()) return;
    // The target may have gone, or turned off, with the save.
    if (t.widget && (!t.widget->isVisible() || !t.widget->isEnabled())) return;
    if (t.action) {
      hv::ui::Action::updateAll();
      if (!t.action->isEnabled()) return;
    }
    if ((t.widget.isNull() && t.kind != Target::MenuItem && t.kind != Target::Shortcut) ||
        (t.action.isNull() && (t.kind == Target::MenuItem || t.kind == Target::Shortcut)))
      return;
    Target after = t;
    after.afterSaveSoFar = true;
    run(w, after, path, depth);
    return;
  }
  run(w, t, path, depth);
}

QString WindowSweep::keyOf(QWidget *w) const {
  QString key = QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + w->windowTitle() + u'"';
  if (windowKey) {
    const QString own = windowKey(w);
    if (!own.isEmpty()) key += QStringLiteral(" (") + own + u')';
  }
  return key;
}

void WindowSweep::sweep(QWidget *w, const QString &name, const std::function<bool(const Target &)> &take) {
  hv::db::SqlCaptureTap tap([this](const QString &sql) { sent_ << Sent{running_.value(running_.size() - 1), sql}; });
  visited_.insert(keyOf(w));
  handling_.insert(w);
  sweepWindow(w, name, 0, take);
  handling_.remove(w);
}

// Inputs into every control (driveInputs): spin boxes, combo boxes, line
// edits, lists and grids, data-aware or plain.

namespace {

QString controlName(QWidget *c) {
  return c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName();
}

// The field link of a data-aware control (a radio button: its group's),
// null for a plain one.
hv::ui::FieldLink *linkOf(QWidget *c) {
  if (!c) return nullptr;
  if (auto *e = qobject_cast<hv::ui::DBEdit *>(c)) return &e->link();
  if (auto *e = qobject_cast<hv::ui::DBMemo *>(c)) return &e->link();
  if (auto *e = qobject_cast<hv::ui::DBCheckBox *>(c)) return &e->link();
  if (auto *e = qobject_cast<hv::ui::DBDateTimePicker *>(c)) return &e->link();
  if (auto *e = qobject_cast<hv::ui::DBComboBox *>(c)) return &e->link();
  if (auto *e = qobject_cast<hv::ui::DBLookupCombo *>(c)) return &e->link();
  if (auto *e = qobject_cast<hv::ui::DBRadioGroup *>(c)) return &e->link();
  if (qobject_cast<QRadioButton *>(c)) return linkOf(qobject_cast<hv::ui::DBRadioGroup *>(c->parentWidget()));
  return nullptr;
}

// A data-aware control's field as it was before an input.
struct FieldWatch {
  QPointer<hv::db::DataSet> ds;
  QString field, label;
  QVariant value;
  bool changed = false;  // its record was in edit or insert, changed
};
FieldWatch watchField(QWidget *c) {
  FieldWatch f;
  hv::ui::FieldLink *link = linkOf(c);
  if (!link || !link->field()) return f;
  f.ds = link->dataSet();
  f.field = link->fieldName();
  f.label = QStringLiteral("%1.%2").arg(f.ds->name(), f.field);
  f.value = link->field()->value();
  f.changed = f.ds->pendingEdit() && f.ds->modified();
  return f;
}
bool sameShown(const QVariant &a, const QVariant &b) {
  if (a.isNull() != b.isNull()) return false;
  return a.toString() == b.toString();
}
// The field took the input: its value changed, or its record went into
// an edit that changed it.
bool fieldTook(const FieldWatch &f) {
  if (!f.ds || !f.ds->active() || !f.ds->findField(f.field)) return false;
  return !sameShown(f.ds->fieldByName(f.field).value(), f.value) || (!f.changed && f.ds->pendingEdit() && f.ds->modified());
}

// The item a pick chooses: the longest text other than the one shown (a
// value that may not fit its column), -1 when there is none.
int itemToPick(QComboBox *combo) {
  int best = -1;
  for (int i = 0; i < combo->count(); ++i)
    if (i != combo->currentIndex() && !combo->itemText(i).isEmpty() &&
        (best < 0 || combo->itemText(i).size() > combo->itemText(best).size()))
      best = i;
  return best;
}

int typedInputs = 0;

// A data-aware control the officer sets himself (types or picks into: not
// read-only): the field it holds is his, not what a choice brought.
bool officerSets(QWidget *c) {
  if (!c->isEnabled()) return false;
  if (auto *e = qobject_cast<hv::ui::DBEdit *>(c)) return !e->editorReadOnly();
  if (auto *e = qobject_cast<hv::ui::DBMemo *>(c)) return !e->editorReadOnly();
  if (auto *e = qobject_cast<hv::ui::DBCheckBox *>(c)) return !e->editorReadOnly();
  if (auto *e = qobject_cast<hv::ui::DBDateTimePicker *>(c)) return !e->editorReadOnly();
  if (auto *e = qobject_cast<hv::ui::DBComboBox *>(c)) return !e->editorReadOnly();
  if (auto *e = qobject_cast<hv::ui::DBLookupCombo *>(c)) return !e->editorReadOnly();
  if (auto *e = qobject_cast<hv::ui::DBRadioGroup *>(c)) return !e->editorReadOnly();
  return false;
}

bool emptyValue(const QVariant &v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }

// A data-aware list or combo box whose choices offer no empty one: a
// drop-down list (nothing typed) of rows or items none of which is empty.
bool offersNoEmptyChoice(QWidget *c) {
  if (auto *lookup = qobject_cast<hv::ui::DBLookupCombo *>(c)) {
    if (lookup->comboStyle() != hv::ui::DBLookupCombo::Style::DropDownList) return false;
    const hv::db::DataSet *ds = lookup->lookupTable();
    const hv::db::Field *f = ds && ds->active() ? ds->findField(lookup->lookupField()) : nullptr;
    if (!f) return false;
    for (int r = 0; r < ds->recordCount(); ++r)
      if (emptyValue(ds->valueAt(r, f->index()))) return false;
    return true;
  }
  if (auto *combo = qobject_cast<hv::ui::DBComboBox *>(c)) {
    if (combo->isEditable()) return false;
    for (int i = 0; i < combo->count(); ++i)
      if (combo->itemText(i).trimmed().isEmpty()) return false;
    return true;
  }
  return false;
}

}  // namespace

QList<Target> WindowSweep::inputTargets(QWidget *w, QWidget *within) {
  QWidget *root = within ? within : w;
  QList<Target> out;
  const auto add = [&](QWidget *c, const QString &input) {
    Target t;
    t.kind = Target::Input;
    t.widget = c;
    t.input = input;
    t.name = QStringLiteral("%1 %2 %3").arg(input, input == QLatin1String("type") ? QStringLiteral("into") : QStringLiteral("in"),
                                           controlName(c));
    if (input == QLatin1String("step") || input == QLatin1String("pick")) t.name = input + u' ' + controlName(c);
    out << t;
  };
  const auto takes = [&](QWidget *c) { return inWindow(c, w) && c->isVisible() && c->isEnabled() && !partOfAnotherControl(c); };
  for (QAbstractSpinBox *b : root->findChildren<QAbstractSpinBox *>())
    if (takes(b) && !b->isReadOnly()) add(b, QStringLiteral("step"));
  for (QComboBox *b : root->findChildren<QComboBox *>()) {
    if (!takes(b)) continue;
    if (itemToPick(b) >= 0) add(b, QStringLiteral("pick"));
    if (!b->isEditable()) {
      add(b, QStringLiteral("Delete"));
      add(b, QStringLiteral("Backspace"));
    }
  }
  for (QLineEdit *e : root->findChildren<QLineEdit *>())
    if (takes(e) && !e->isReadOnly() && e->echoMode() == QLineEdit::Normal && !qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
      add(e, QStringLiteral("type"));
  for (QAbstractItemView *g : root->findChildren<QAbstractItemView *>())
    if (takes(g) && !qobject_cast<QHeaderView *>(g) && g->model() && g->model()->rowCount() > 0) {
      add(g, QStringLiteral("Delete"));
      add(g, QStringLiteral("Backspace"));
    }
  return out;
}

void WindowSweep::fireInput(QWidget *w, const Target &t, Outcome &o) {
  QWidget *c = t.widget;
  if (!c || !c->isVisible() || !c->isEnabled()) return;
  const FieldWatch before = watchField(c);
  const int boxesBefore = int(boxes_.size());
  // The other fields of its record, as they were (what a pick brings).
  QHash<QString, QVariant> otherFields;
  const auto readOthers = [&] {
    otherFields.clear();
    for (const auto &f : before.ds->fields()) otherFields.insert(f->fieldName(), f->value());
  };
  // A record that goes into edit during the input is read again as its
  // edit begins (another workstation's change comes in then): what the
  // input brought is counted from the last such start.
  QMetaObject::Connection editBegins;
  if (before.ds && before.ds->active()) {
    readOthers();
    editBegins = QObject::connect(before.ds, &hv::db::DataSet::stateChanged, before.ds,
                                  [&, pending = before.ds->pendingEdit()]() mutable {
                                    const bool now = before.ds && before.ds->pendingEdit();
                                    if (now && !pending) readOthers();
                                    pending = now;
                                  });
  }
  const auto stopWatching = qScopeGuard([&] { QObject::disconnect(editBegins); });
  auto *radioGroup = qobject_cast<QRadioButton *>(c) ? qobject_cast<hv::ui::DBRadioGroup *>(c->parentWidget()) : nullptr;
  int radioIndex = -1;
  if (radioGroup)
    for (int i = 0; radioGroup->button(i); ++i)
      if (radioGroup->button(i) == c) radioIndex = i;
  QString picked;
  try {
    if (t.kind == Target::CheckBox) {
      fire(w, t);
    } else {
      keyReceiver(w);
      QPointer<QWidget> alive(c);
      if (t.input == QLatin1String("step")) {
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Up);
      } else if (t.input == QLatin1String("pick")) {
        auto *combo = static_cast<QComboBox *>(c);
        const int to = t.pickItem >= 0 && t.pickItem < combo->count() ? t.pickItem : itemToPick(combo);
        picked = combo->itemText(to);
        c->setFocus();
        auto *lookup = qobject_cast<hv::ui::DBLookupCombo *>(c);
        if (pickInOpenList && lookup) {
          QTest::keyClick(c, Qt::Key_Down, Qt::AltModifier);
          QApplication::processEvents();
          QAbstractItemView *list = lookup->listView();
          const int boxesAt = int(boxes_.size());
          if (list->isVisible()) {
            for (int i = 0; i < 100 && list->isVisible() && list->currentIndex().row() != to; ++i)
              QTest::keyClick(list, list->currentIndex().row() < to ? Qt::Key_Down : Qt::Key_Up);
            if (list->isVisible()) QTest::keyClick(list, Qt::Key_Return);
            QApplication::processEvents();
          }
          // Refused and told: the officer's answer is the same choice
          // made again (run() carries the pick on).
          bool told = false;
          for (int b = boxesAt; b < boxes_.size(); ++b)
            told = told || boxes_.at(b).kind == hv::ui::MsgKind::Warning || boxes_.at(b).kind == hv::ui::MsgKind::Error;
          if (told && !t.answersRefusal && alive && alive->isVisible() && alive->isEnabled() && w->isVisible() &&
              combo->currentIndex() != to)
            pickAfterRefusal_ = to;
        }
        // As the officer picks with the arrows, one item a key. A key
        // whose save was refused and told, the control still up and the
        // item not reached, ends this target: the keys after it are his
        // answer (run() carries the pick on).
        for (int i = 0; i < 100 && !(pickInOpenList && lookup) && alive && alive->isVisible() && combo->currentIndex() != to;
             ++i) {
          const int at = combo->currentIndex();
          const int boxesAt = int(boxes_.size());
          QTest::keyClick(c, at < to ? Qt::Key_Down : Qt::Key_Up);
          QApplication::processEvents();
          if (!alive || combo->currentIndex() == at) break;
          bool told = false;
          for (int b = boxesAt; b < boxes_.size(); ++b)
            told = told || boxes_.at(b).kind == hv::ui::MsgKind::Warning || boxes_.at(b).kind == hv::ui::MsgKind::Error;
          if (told && !t.answersRefusal && alive->isVisible() && alive->isEnabled() && w->isVisible() &&
              combo->currentIndex() != to) {
            pickAfterRefusal_ = to;
            break;
          }
        }
      } else if (t.input == QLatin1String("type")) {
        auto *e = static_cast<QLineEdit *>(c);
        e->setFocus();
        e->selectAll();
        // As the officer types, a key at a time. A key whose change was
        // refused and told ends the typing: the box took the keys after it
        // (the editor shows the stored value, and nothing is left to hand
        // over).
        const QString typed = QStringLiteral("SWP%1").arg(++typedInputs);
        bool told = false;
        for (int i = 0; i < typed.size() && !told && alive && alive->isVisible(); ++i) {
          const int boxesAt = int(boxes_.size());
          QTest::keyClick(e, typed.at(i).toLatin1());
          QApplication::processEvents();
          for (int b = boxesAt; b < boxes_.size(); ++b)
            told = told || boxes_.at(b).kind == hv::ui::MsgKind::Warning || boxes_.at(b).kind == hv::ui::MsgKind::Error;
        }
        if (!told && alive && alive->isVisible()) QTest::keyClick(e, Qt::Key_Tab);
      } else {
        const Qt::Key key = t.input == QLatin1String("Delete") ? Qt::Key_Delete : Qt::Key_Backspace;
        if (auto *g = qobject_cast<QAbstractItemView *>(c)) {
          if (!g->model() || g->model()->rowCount() == 0) return;
          const QRect r = g->visualRect(g->model()->index(0, 0));
          if (!r.isEmpty()) QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
          QApplication::processEvents();
          if (alive && alive->isVisible()) QTest::keyClick(g, key);
        } else {
          c->setFocus();
          QTest::keyClick(c, key);
        }
      }
    }
  } catch (const std::exception &e) {
    o.inputFault = QStringLiteral("an error left the control's handler (the program's error-report window): ") +
                   QString::fromUtf8(e.what()).left(200);
  } catch (...) {
    o.inputFault = QStringLiteral("an error left the control's handler (the program's error-report window)");
  }
  QApplication::processEvents();
  if (!before.ds || !fieldTook(before)) return;
  o.inputTaken = before.label;
  const QVariant now = before.ds->fieldByName(before.field).value();
  if (!o.inputFault.isEmpty()) return;
  // What a pick in a list brought along (the other fields of the record it
  // changed); a list whose choices offer no empty one, emptied, takes it
  // along: a value chosen never stays without its choice.
  if (t.input == QLatin1String("pick") && offersNoEmptyChoice(c)) {
    // The fields the officer sets in other controls of the window are his
    // (a text typed there and handed over as the pick began), not the
    // choice's.
    QSet<QString> officers;
    for (QWidget *other : w->findChildren<QWidget *>())
      if (hv::ui::FieldLink *link = other != c ? linkOf(other) : nullptr;
          link && link->dataSet() == before.ds && officerSets(other))
        officers.insert(link->fieldName().toUpper());
    // What the choice brings is taken from its row of the list (a
    // lookup's points, a court's city); a value the pick's handler worked
    // out from other controls is not the choice's.
    QSet<QString> chosenRow;
    if (auto *lookup = qobject_cast<hv::ui::DBLookupCombo *>(c); lookup && lookup->lookupTable())
      if (const int row = lookup->lookupRow(); row >= 0)
        for (int i = 0; i < lookup->lookupTable()->fieldCount(); ++i)
          if (const QVariant v = lookup->lookupTable()->valueAt(row, i); !emptyValue(v)) chosenRow.insert(v.toString().trimmed());
    ChoiceBrought brought{before.ds, before.ds->recNo(), {}};
    for (const auto &f : before.ds->fields())
      if (f->fieldName() != before.field && !officers.contains(f->fieldName().toUpper()) &&
          !sameShown(f->value(), otherFields.value(f->fieldName())) && chosenRow.contains(f->value().toString().trimmed()))
        brought.fields.insert(f->fieldName(), f->value());
    choiceBrought_.insert(c, brought);
  } else if (!emptyValue(before.value) && emptyValue(now) && offersNoEmptyChoice(c)) {
    const ChoiceBrought brought = choiceBrought_.value(c);
    QStringList kept;
    if (brought.ds == before.ds && brought.recNo == before.ds->recNo())
      for (auto it = brought.fields.cbegin(); it != brought.fields.cend(); ++it)
        if (const hv::db::Field *f = before.ds->findField(it.key());
            f && !emptyValue(it.value()) && sameShown(f->value(), it.value()) &&
            !(staysWhenEmptied && staysWhenEmptied(c, it.key())))
          kept << QStringLiteral("%1 \"%2\"").arg(it.key(), it.value().toString());
    if (!kept.isEmpty()) {
      kept.sort();
      o.inputFault = QStringLiteral("%1 in %2 emptied %3, whose list offers no empty choice; what came with the choice "
                                    "stays: %4")
                         .arg(t.input, controlName(c), before.label, kept.join(QStringLiteral(", ")));
      return;
    }
  }
  // A chosen value never becomes another.
  // A pick refused (told in a box) leaves the value the arrows passed
  // over last: that is no other value made of the one picked (cut).
  const bool refusedAndTold = int(boxes_.size()) > boxesBefore && !picked.startsWith(now.toString());
  if (auto *combo = qobject_cast<hv::ui::DBComboBox *>(c);
      combo && !picked.isEmpty() && now.toString() != picked && !refusedAndTold)
    o.inputFault = QStringLiteral("picked \"%1\" in %2: the field holds \"%3\"").arg(picked, before.label, now.toString());
  if (radioGroup && radioIndex >= 0 && radioGroup->itemIndex() != radioIndex)
    o.inputFault = QStringLiteral("picked \"%1\" in %2: the field holds \"%3\", %4")
                       .arg(plain(static_cast<QAbstractButton *>(c)->text()), before.label, now.toString(),
                            radioGroup->itemIndex() < 0 ? QStringLiteral("no option shows as chosen")
                                                        : QStringLiteral("another option shows as chosen"));
}

bool inWeightedSlice(int index, const QList<double> &weights) {
  const QStringList slice = qEnvironmentVariable("HALVERN_TEST_SLICE").split(QLatin1Char('/'));
  bool okK = false, okN = false;
  const int k = slice.size() == 2 ? slice[0].toInt(&okK) : 0;
  const int n = slice.size() == 2 ? slice[1].toInt(&okN) : 0;
  if (!okK || !okN || n < 1 || k < 0 || k >= n) return true;
  QList<int> order(weights.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return weights[a] > weights[b]; });
  QList<double> load(n, 0.0);
  QList<int> sliceOf(weights.size(), 0);
  for (int row : order) {
    const int least = int(std::min_element(load.begin(), load.end()) - load.begin());
    sliceOf[row] = least;
    load[least] += weights[row];
  }
  return index >= 0 && index < sliceOf.size() && sliceOf[index] == k;
}

void writeSliceCounts(const QString &program, int windows, int actions, int conditions, int findings) {
  const QString slice = qEnvironmentVariable("HALVERN_TEST_SLICE").section(u'/', 0, 0);
  const QString name = QStringLiteral("%1 %2%3").arg(program, qEnvironmentVariable("HALVERN_SWEEP"), slice);
  const QString line = QStringLiteral("sweep slice %1: %2 windows, %3 actions, %4 conditions, %5 findings")
                           .arg(name)
                           .arg(windows)
                           .arg(actions)
                           .arg(conditions)
                           .arg(findings);
  qInfo("%s", qPrintable(line));
  const QString dir = qEnvironmentVariable("HALVERN_SWEEP_COUNTS");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  QFile f(QDir(dir).filePath(QString(name).replace(u' ', u'_') + QStringLiteral(".txt")));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(line.toUtf8() + '\n');
}

// ---------------------------------------------------------------------------
// Another workstation's change of every column.

QList<ChangeableColumn> changeableColumns(hv::db::Connection &c, const QString &table) {
  static const QRegularExpression tie(QStringLiteral("^FK_|LINK|(NO|INT|KEY|ID|CODE|TYPE)$"),
                                      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression length(QStringLiteral(R"(CHAR\((\d+)\))"), QRegularExpression::CaseInsensitiveOption);
  const hv::test::TestOwnSql own;
  QList<ChangeableColumn> out;
  for (const auto &r : c.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)).rows) {
    const QString name = r.value(1).toString(), type = r.value(2).toString().toUpper();
    if (tie.match(name).hasMatch() || name.contains(QLatin1String("UNIQUEKEY"), Qt::CaseInsensitive)) continue;
    ChangeableColumn col;
    col.name = name;
    if (type == QLatin1String("BIT") || type == QLatin1String("BOOLEAN"))
      col.kind = ChangeableColumn::Flag;
    else if (type.contains(QLatin1String("INT")) || type == QLatin1String("FLOAT") || type == QLatin1String("REAL") ||
             type == QLatin1String("MONEY") || type.startsWith(QLatin1String("NUMERIC")) || type.startsWith(QLatin1String("DECIMAL")))
      col.kind = ChangeableColumn::Number;
    else if (type.startsWith(QLatin1String("DATE")) || type.startsWith(QLatin1String("SMALLDATE")))
      col.kind = ChangeableColumn::Date;
    else if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT"))) {
      col.kind = ChangeableColumn::Text;
      if (const auto m = length.match(type); m.hasMatch()) col.size = m.captured(1).toInt();
    } else
      continue;  // pictures, binary values
    out << col;
  }
  return out;
}

QList<ChangeableColumn> everyOtherColumn(const QList<ChangeableColumn> &all, int half) {
  QList<ChangeableColumn> out;
  for (int i = qAbs(half) % 2; i < all.size(); i += 2) out << all.at(i);
  return out;
}

int nameHash(const QString &name) {
  uint h = 0;
  for (const QChar ch : name) h = h * 31 + ch.unicode();
  return int(h & 0x7fffffff);
}

QString valueText(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return QStringLiteral("<null>");
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return v.toString();
}

namespace {
// The cell a field link is bound to (table and column as the dataset
// names them), "" with no row.
QString cellOfLink(const hv::ui::FieldLink &link) {
  hv::db::DataSet *ds = link.dataSet();
  const hv::db::Field *f = link.field();
  if (!ds || !f || ds->isEmpty() || f->originColumn().isEmpty()) return {};
  const hv::db::Field *key = ds->findField(QStringLiteral("UNIQUEKEY"));
  if (!key) return {};
  const QChar sep(0x1f);
  return QString(ds->updatingTable()).remove(u'[').remove(u']').section(u'.', -1) + sep + key->asString() + sep +
         f->originColumn();
}
// The cell of the link's field, and those of the fields its input writes
// along (FieldLink::alsoWrites: its edit rests on them as shown too), with
// the values the record holds in them.
QList<QPair<QString, QVariant>> cellsOfLink(const hv::ui::FieldLink &link) {
  QList<QPair<QString, QVariant>> out;
  const QString own = cellOfLink(link);
  if (own.isEmpty()) return out;
  out << qMakePair(own, link.field()->value());
  const QString row = own.section(QChar(0x1f), 0, 1) + QChar(0x1f);
  for (const QString &name : link.alsoWrites())
    if (const hv::db::Field *f = link.dataSet()->findField(name); f && !f->originColumn().isEmpty())
      out << qMakePair(row + f->originColumn(), f->value());
  return out;
}
}  // namespace

QString cellOfControl(QWidget *control) {
  for (int up = 0; control && up < 3; ++up, control = control->parentWidget())
    if (const auto *link = control->findChild<hv::ui::FieldLink *>(QString(), Qt::FindDirectChildrenOnly))
      return cellOfLink(*link);
  return {};
}

QHash<QString, QString> valuesShown(QWidget *window, const QStringList &cells) {
  if (!window || cells.isEmpty()) return {};
  const QChar sep(0x1f);
  // Table and column as the database knows them, in any case; the row's
  // key as it is.
  const auto lookupKey = [sep](const QString &table, const QString &key, const QString &column) {
    return table.toUpper() + sep + key + sep + column.toUpper();
  };
  QHash<QString, QString> byLookup;
  for (const QString &cell : cells) {
    const QStringList parts = cell.split(sep);
    if (parts.size() == 3) byLookup.insert(lookupKey(parts.at(0), parts.at(1), parts.at(2)), cell);
  }
  QHash<QString, QString> shown;
  QSet<QString> disagree;  // two controls of the cell hold different values
  for (const hv::ui::FieldLink *link : window->findChildren<hv::ui::FieldLink *>())
    for (const auto &[linked, v] : cellsOfLink(*link)) {
      const QStringList parts = linked.split(sep);
      if (parts.size() != 3) continue;
      const QString cell = byLookup.value(lookupKey(parts.at(0), parts.at(1), parts.at(2)));
      if (cell.isEmpty()) continue;
      const QString text = v.typeId() == QMetaType::Bool ? QString::number(int(v.toBool())) : valueText(v);
      const auto at = shown.constFind(cell);
      if (at == shown.constEnd())
        shown.insert(cell, text);
      else if (at.value() != text)
        disagree.insert(cell);
    }
  for (const QString &cell : disagree) shown.remove(cell);
  return shown;
}

void DecisionsOnShown::beforeTarget(QWidget *window, const QHash<QString, QString> &latest) {
  if (latest.isEmpty()) return;
  const QHash<QString, QString> shown = valuesShown(window, latest.keys());
  for (auto it = shown.begin(); it != shown.end(); ++it)
    if (it.value() == latest.value(it.key())) shown_.insert(it.key(), it.value());
}

void DecisionsOnShown::afterTarget(QWidget *window, const Target &t, const QHash<QString, QString> &latest) {
  if ((t.kind != Target::Input && t.kind != Target::CheckBox) || !t.widget || !window) return;
  // The control's own cell and those its input writes along.
  QList<QStringList> bound;
  QWidget *c = t.widget;
  for (int up = 0; c && bound.isEmpty() && up < 3; ++up, c = c->parentWidget())
    if (const auto *link = c->findChild<hv::ui::FieldLink *>(QString(), Qt::FindDirectChildrenOnly))
      for (const auto &linked : cellsOfLink(*link)) bound << linked.first.split(QChar(0x1f));
  QStringList cells = decided_.keys();
  for (auto it = shown_.begin(); it != shown_.end(); ++it) {
    const QStringList cell = it.key().split(QChar(0x1f));
    for (const QStringList &b : bound)
      if (b.size() == 3 && cell.size() == 3 && cell.at(1) == b.at(1) && cell.at(0).compare(b.at(0), Qt::CaseInsensitive) == 0 &&
          cell.at(2).compare(b.at(2), Qt::CaseInsensitive) == 0 && latest.value(it.key()) == it.value() &&
          (!decided_.contains(it.key()) || decided_.value(it.key()).theirs != it.value())) {
        // A decision on a value the other workstation has since replaced
        // gives way to the one on the value shown now.
        decided_.insert(it.key(), Decision{it.value(), QString()});
        if (!cells.contains(it.key())) cells << it.key();
      }
  }
  // What the officer's inputs left, as the window shows it now.
  const QHash<QString, QString> shown = valuesShown(window, cells);
  for (auto it = shown.begin(); it != shown.end(); ++it) decided_[it.key()].chosen = it.value();
}

bool DecisionsOnShown::decided(const QString &cell, const QString &theirs, const QString &now) const {
  const auto it = decided_.constFind(cell);
  return it != decided_.constEnd() && it->theirs == theirs && it->chosen == now;
}

void DecisionsOnShown::clear() {
  shown_.clear();
  decided_.clear();
}

QHash<QString, QHash<QString, QString>> storedValues(hv::db::Connection &c, const QString &table, const QStringList &keys,
                                                     const QStringList &columns) {
  QHash<QString, QHash<QString, QString>> out;
  if (columns.isEmpty() || keys.isEmpty()) return out;
  QStringList quoted, params;
  hv::db::ParamValues values;
  for (const QString &col : columns) quoted << QStringLiteral("\"%1\"").arg(col);
  for (int i = 0; i < keys.size(); ++i) {
    params << QStringLiteral(":k%1").arg(i);
    values.append({QStringLiteral("k%1").arg(i), keys.at(i)});
  }
  const hv::test::TestOwnSql own;
  const auto rs = c.select(QStringLiteral("SELECT UNIQUEKEY, %1 FROM \"%2\" WHERE UNIQUEKEY IN (%3)")
                               .arg(quoted.join(u','), table, params.join(u',')),
                           values);
  for (const auto &r : rs.rows) {
    QHash<QString, QString> row;
    for (int i = 0; i < columns.size(); ++i) row.insert(columns.at(i), valueText(r.value(i + 1)));
    out.insert(r.value(0).toString(), row);
  }
  return out;
}

QHash<QString, QHash<QString, QString>> changeRows(hv::db::Connection &c, const QString &table, const QStringList &keys,
                                                   const QList<ChangeableColumn> &columns, int turn) {
  QStringList names;
  for (const ChangeableColumn &col : columns) names << col.name;
  if (names.isEmpty() || keys.isEmpty()) return {};
  const auto was = storedValues(c, table, keys, names);
  const hv::test::TestOwnSql own;
  QStringList sets, params;
  hv::db::ParamValues values;
  for (int i = 0; i < columns.size(); ++i) {
    const ChangeableColumn &col = columns.at(i);
    const QString q = QStringLiteral("\"%1\"").arg(col.name);
    switch (col.kind) {
      case ChangeableColumn::Flag:
        sets << QStringLiteral("%1 = CASE WHEN IFNULL(%1, 0) = 0 THEN 1 ELSE 0 END").arg(q);
        break;
      case ChangeableColumn::Number:
        sets << QStringLiteral("%1 = IFNULL(%1, 0) + 1").arg(q);
        break;
      case ChangeableColumn::Date:
        // A time of day (on 1899-12-30) by a minute, a date by a day.
        sets << QStringLiteral("%1 = CASE WHEN %1 IS NULL THEN NULL WHEN substr(%1, 1, 10) = '1899-12-30' THEN "
                               "strftime('%Y-%m-%d %H:%M:%S', %1, '+1 minute') ELSE strftime('%Y-%m-%d %H:%M:%S', %1, '+1 day') END")
                    .arg(q);
        break;
      case ChangeableColumn::Text: {
        static const QString digits = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        QString t = QStringLiteral("OWS%1").arg(turn % 10000, 4, 10, QChar(u'0'));
        if (col.size > 0 && col.size < t.size()) {
          t.clear();
          for (int k = 0, n = turn; k < col.size; ++k, n /= 36) t.prepend(digits.at(n % 36));
        }
        const QString other = t.left(t.size() - 1) + (t.endsWith(u'Z') ? u'Y' : u'Z');
        sets << QStringLiteral("%1 = CASE WHEN RTRIM(IFNULL(%1, '')) = :a%2 THEN :b%2 ELSE :c%2 END").arg(q).arg(i);
        values.append({QStringLiteral("a%1").arg(i), t});
        values.append({QStringLiteral("b%1").arg(i), other});
        values.append({QStringLiteral("c%1").arg(i), t});
        break;
      }
    }
  }
  for (int i = 0; i < keys.size(); ++i) {
    params << QStringLiteral(":k%1").arg(i);
    values.append({QStringLiteral("k%1").arg(i), keys.at(i)});
  }
  c.execute(QStringLiteral("UPDATE \"%1\" SET %2 WHERE UNIQUEKEY IN (%3)").arg(table, sets.join(QStringLiteral(", ")), params.join(u',')),
            values);
  QHash<QString, QHash<QString, QString>> out;
  const auto now = storedValues(c, table, keys, names);
  for (auto r = now.begin(); r != now.end(); ++r)
    for (auto it = r.value().begin(); it != r.value().end(); ++it)
      if (it.value() != was.value(r.key()).value(it.key())) out[r.key()].insert(it.key(), it.value());
  return out;
}

QHash<QString, QHash<QString, QString>> changeRowsBut(hv::db::Connection &c, const QString &table, const QStringList &keys,
                                                      const QList<ChangeableColumn> &columns, int turn,
                                                      const QString &keepCell) {
  const QStringList kept = keepCell.split(QChar(0x1f));
  QStringList others = keys;
  QHash<QString, QHash<QString, QString>> out;
  if (kept.size() == 3 && kept.at(0).compare(table, Qt::CaseInsensitive) == 0 && others.contains(kept.at(1))) {
    others.removeAll(kept.at(1));
    QList<ChangeableColumn> less;
    for (const auto &col : columns)
      if (col.name.compare(kept.at(2), Qt::CaseInsensitive) != 0) less << col;
    out = changeRows(c, table, {kept.at(1)}, less, turn);
  }
  if (!others.isEmpty()) out.insert(changeRows(c, table, others, columns, turn));
  return out;
}

namespace {
QString shownText(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return QStringLiteral("<null>");
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = v.toDouble();
      return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    case QMetaType::QString: {
      QString t = v.toString();
      while (t.endsWith(u' ')) t.chop(1);
      return t;
    }
    default: return valueText(v);
  }
}
QString bareName(const QString &name) { return QString(name).remove(u'[').remove(u']').section(u'.', -1); }
}  // namespace

QString shownValue(const hv::db::DataSet *ds, const QString &table, const QString &key, const QString &column,
                   bool ownColumnOnly) {
  if (!ds || !ds->active() || ds->isEmpty() || bareName(ds->updatingTable()).compare(table, Qt::CaseInsensitive) != 0)
    return {};
  int keyAt = -1, columnAt = -1;
  for (int i = 0; i < ds->fieldCount(); ++i) {
    const hv::db::Field &f = ds->fieldAt(i);
    if (f.calculated()) continue;
    const QString name = f.originColumn().isEmpty() ? f.fieldName() : f.originColumn();
    if (name.compare(QLatin1String("UNIQUEKEY"), Qt::CaseInsensitive) == 0) keyAt = i;
    if (ownColumnOnly && f.originColumn().isEmpty()) continue;
    if (name.compare(column, Qt::CaseInsensitive) == 0 && columnAt < 0) columnAt = i;
  }
  if (keyAt < 0 || columnAt < 0) return {};
  for (int row = 0; row < ds->recordCount(); ++row) {
    const bool current = row == ds->recNo() && ds->pendingEdit();
    if ((current ? ds->fieldAt(keyAt).value() : ds->valueAt(row, keyAt)).toString().trimmed() != key) continue;
    return shownText(current ? ds->fieldAt(columnAt).value() : ds->valueAt(row, columnAt));
  }
  return {};
}

QStringList shownValues(const QList<hv::db::DataSet *> &datasets, const QString &table, const QString &key,
                        const QString &column, bool ownColumnOnly) {
  QStringList out;
  for (const hv::db::DataSet *ds : datasets)
    if (const QString v = shownValue(ds, table, key, column, ownColumnOnly); !v.isNull()) out << v;
  return out;
}

bool sameAsStored(const QString &shown, const QString &stored) {
  if (shown == stored) return true;
  const auto trimmed = [](QString t) {
    while (t.endsWith(u' ')) t.chop(1);
    return t;
  };
  if (trimmed(shown) == trimmed(stored)) return true;
  bool a = false, b = false;
  const double x = shown.toDouble(&a), y = stored.toDouble(&b);
  return a && b && x == y;
}

bool sameFlag(const QString &shown, const QString &stored) {
  const auto ticked = [](const QString &v) {
    return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (v != QLatin1String("<null>") && v.toInt() != 0);
  };
  return ticked(shown) == ticked(stored);
}

bool stampedBySave(const QString &table, const QString &column, const QString &now, const QString &officer,
                   const QStringList &sent) {
  const bool date = column.compare(QLatin1String("LASTUPDDATE"), Qt::CaseInsensitive) == 0;
  const bool user = column.compare(QLatin1String("LASTUPDUSERNAME"), Qt::CaseInsensitive) == 0;
  if (!date && !user) return false;
  if (date) {
    // Today, at midnight (the day alone).
    const QString rest = now.mid(10).remove(u'T').trimmed();
    if (now.left(10) != QDate::currentDate().toString(Qt::ISODate) || !(rest.isEmpty() || rest.startsWith(QLatin1String("00:00:00"))))
      return false;
  }
  if (user && (officer.isEmpty() || now.trimmed().compare(officer.trimmed(), Qt::CaseInsensitive) != 0)) return false;
  const QRegularExpression update(QStringLiteral(R"(^\s*UPDATE\s+(\S+)\s+SET\s+(.*)\s+WHERE\s+(.*)$)"),
                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpression sets(QStringLiteral(R"((^|,)\s*\[?%1\]?\s*=)").arg(column), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpression compared(QStringLiteral(R"(\[?\b%1\]?\s*(=\s*:O|IS\s+NULL))").arg(column),
                                    QRegularExpression::CaseInsensitiveOption);
  for (const QString &sql : sent) {
    const auto m = update.match(sql.simplified());
    if (m.hasMatch() && bareName(m.captured(1)).compare(table, Qt::CaseInsensitive) == 0 &&
        sets.match(m.captured(2)).hasMatch() && compared.match(m.captured(3)).hasMatch())
      return true;
  }
  return false;
}

}  // namespace sweep_test
