#include "platform/db/sqlitebackend.h"

#include "platform/db/sqlitelogfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <vector>

#include "platform/db/dberror.h"
#include "platform/db/rowstore.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqlitefunctions.h"
#include "platform/db/sqltokens.h"
#include "platform/db/tsqltranslator.h"
#include "platform/db/walcheckpointer.h"
#include "platform/db/writewait.h"
#include "platform/sys/sysinfo.h"

namespace hv::db {

namespace {

bool isBusy(int code) { return (code & 0xff) == SQLITE_BUSY; }

bool isDamage(int code) { return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB; }

// Whether SQLite's own check finds the database `schema` of the handle
// damaged (it stops at its first finding).
bool databaseDamaged(sqlite3 *db, const QByteArray &schema) {
  QByteArray quoted = schema;
  quoted.replace('"', "\"\"");
  sqlite3_stmt *check = nullptr;
  bool damaged = false;
  // A check that cannot run for another cause (a full disk, the file
  // held, a read failing) finds no damage: the caller tells that cause.
  if (sqlite3_prepare_v2(db, "PRAGMA \"" + quoted + "\".quick_check(1)", -1, &check, nullptr) != SQLITE_OK) {
    damaged = isDamage(sqlite3_extended_errcode(db));
  } else if (const int rc = sqlite3_step(check); rc == SQLITE_ROW) {
    damaged = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok") != 0;
  } else {
    damaged = isDamage(sqlite3_extended_errcode(db));
  }
  sqlite3_finalize(check);
  return damaged;
}

// The file SQLite reported damaged pages of (a file of full length whose
// pages hold something else than what the database wrote): the handle's
// own file or one attached to it, each checked by SQLite until its first
// finding. Empty when none is found damaged.
// The handle's databases with a file: schema name and file, its own first.
QList<std::pair<QByteArray, QString>> databaseFiles(sqlite3 *db) {
  QList<std::pair<QByteArray, QString>> databases;
  sqlite3_stmt *list = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &list, nullptr) == SQLITE_OK) {
    while (sqlite3_step(list) == SQLITE_ROW) {
      const char *file = reinterpret_cast<const char *>(sqlite3_column_text(list, 2));
      if (file && *file)
        databases.append({QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(list, 1))), QString::fromUtf8(file)});
    }
  }
  sqlite3_finalize(list);
  return databases;
}

QString damagedFile(sqlite3 *db) {
  for (const auto &[schema, file] : databaseFiles(db))
    if (databaseDamaged(db, schema)) return file;
  return {};
}

QString damagedFileMessage(const QString &file) {
  return QStringLiteral("Cannot read database \"%1\": the file is damaged; it is not a database of the suite. It was left "
                        "as it is.")
      .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

// Whether an error already names the damaged file it met.
bool namesDamagedFile(const DbError &e) {
  return isDamage(e.nativeCode()) && e.message().startsWith(QLatin1String("Cannot read database"));
}

bool isReadOnly(int code) { return (code & 0xff) == SQLITE_READONLY; }

// The file of the handle the program may only read (its own or one
// attached to it); empty when none is.
QString readOnlyFile(sqlite3 *db) {
  for (const auto &[schema, file] : databaseFiles(db))
    if (sqlite3_db_readonly(db, schema.constData()) == 1) return file;
  return {};
}

QString readOnlyFileMessage(const QString &file) {
  return QStringLiteral("Cannot write to database \"%1\": the file is read-only; the program may not change it. "
                        "Nothing was saved. It was left as it is.")
      .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

// Whether an error already names the read-only file it met.
bool namesReadOnlyFile(const DbError &e) {
  return isReadOnly(e.nativeCode()) && e.message().startsWith(QLatin1String("Cannot write to database"));
}

// An error of the handle: a full database is told with the name of the
// handle's own database ("JAIL" for JAIL.db); a damaged file with its name.
// `reading`: met while opening, or for a statement that only reads
// (nothing was being saved).
[[noreturn]] void throwError(sqlite3 *db, QString msg, int code, bool reading = false) {
  // The shared index could not grow: on a full disk (its only common
  // cause) it is told as full, in SQLite's words for a full disk.
  if (code == SQLITE_IOERR_SHMSIZE) {
    code = SQLITE_FULL;
    msg = QString::fromUtf8(sqlite3_errstr(SQLITE_FULL));
  }
  if (db && isDamage(code))
    if (const QString file = damagedFile(db); !file.isEmpty()) throw DbError(damagedFileMessage(file), code);
  if (db && isReadOnly(code))
    if (const QString file = readOnlyFile(db); !file.isEmpty()) throw DbError(readOnlyFileMessage(file), code);
  const char *file = db ? sqlite3_db_filename(db, "main") : nullptr;
  const QString name = file && *file ? QFileInfo(QString::fromUtf8(file)).completeBaseName() : QString();
  throw DbError(databaseErrorMessage(msg, code, {}, name, reading), code);
}

[[noreturn]] void fail(sqlite3 *db, const QString &context = {}) {
  QString msg = QString::fromUtf8(sqlite3_errmsg(db));
  const int code = sqlite3_extended_errcode(db);
  if (!context.isEmpty()) msg = context + QStringLiteral(": ") + msg;
  throwError(db, msg, code);
}

void exec(sqlite3 *db, const QString &sql) {
  char *err = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    const QString msg = QString::fromUtf8(err ? err : "SQLite error");
    sqlite3_free(err);
    throwError(db, msg, sqlite3_extended_errcode(db));
  }
}

// A write of an autonomous scope made inside a transaction: run again
// after that transaction (or the savepoint it was made in) is rolled back.
struct AutonomousWrite {
  QByteArray sql;
  ParamValues params;
  int level;  // transaction depth it belongs to
};

// One open file with the databases attached to it.
struct Handle {
  sqlite3 *db = nullptr;
  QString folder;
  QString mainName;
  QString mainFile;
  QStringList attached;              // upper-case names
  QHash<QString, QString> files;     // upper-case name -> file
  QHash<QString, quint64> lastUse;   // upper-case name -> use counter
  quint64 useCounter = 0;
  int txDepth = 0;
  const Connection *txOwner = nullptr;  // the logical connection that began the transaction
  // The bounded wait for the write lock (ms), set from the connection
  // that runs the statement.
  int writeWaitMs = kDefaultWriteWaitMs;
  QElapsedTimer busySince;
  bool busyShown = false;
  int autonomousDepth = 0;
  std::vector<AutonomousWrite> autonomous;
  // Prepared statements of texts that run again and again (the list's
  // refresh, the look-ups), by their text; a statement in use is not here.
  QHash<QByteArray, sqlite3_stmt *> statements;
  ~Handle() {
    for (sqlite3_stmt *st : std::as_const(statements)) sqlite3_finalize(st);
    if (db) sqlite3_close_v2(db);
  }
};

QMutex registryMutex;
std::map<QString, std::weak_ptr<Handle>> &registry() {
  static std::map<QString, std::weak_ptr<Handle>> r;
  return r;
}

// Registrars of functions from outside the platform (guarded by registryMutex).
std::vector<std::function<void(sqlite3 *)>> &extraFunctions() {
  static std::vector<std::function<void(sqlite3 *)>> r;
  return r;
}

QString quoteIdent(const QString &s) {
  QString r = s;
  r.replace(u'"', QStringLiteral("\"\""));
  return u'"' + r + u'"';
}

}  // namespace

QStringList sqlitePerformancePragmas() {
  // A page cache large enough for the working set of the movement list,
  // and temporary tables in memory. No memory map: a page read through a
  // map brings its neighbours into the program's memory with it (the
  // kernel maps the pages around a fault), so that the thousand scattered
  // rows of the start-up list held 32 MB of the jail database where the
  // cache holds the 10 MB of pages actually read.
  return {QStringLiteral("PRAGMA cache_size = -65536"), QStringLiteral("PRAGMA mmap_size = 0"),
          QStringLiteral("PRAGMA temp_store = MEMORY")};
}

namespace {

std::function<void(bool)> &busyHook() {
  static std::function<void(bool)> hook;
  return hook;
}

// Waits for a write lock held by another program, at most the handle's
// bound; the hook (the busy cursor) is told when the wait begins and ends.
int busyHandler(void *arg, int count) {
  Handle *h = static_cast<Handle *>(arg);
  if (count == 0) {
    h->busySince.start();
    if (!h->busyShown && busyHook()) {
      h->busyShown = true;
      busyHook()(true);
    }
  }
  if (h->busySince.elapsed() >= h->writeWaitMs) return 0;
  sqlite3_sleep(count < 4 ? 5 : 20);
  return 1;
}

// Ends the busy cursor of a wait when the statement is done.
struct BusyScope {
  explicit BusyScope(Handle &h, int waitMs) : h_(h) { h.writeWaitMs = waitMs; }
  ~BusyScope() {
    if (h_.busyShown) {
      h_.busyShown = false;
      if (busyHook()) busyHook()(false);
    }
  }
  Handle &h_;
};

// The files of the handle that another program holds for writing now:
// each is tried with a write transaction of its own that does not wait.
// Files this process holds (the main file of a handle with an open
// transaction) are left out.
QStringList busyFiles(const Handle &h) {
  QStringList ownHeld;
  {
    QMutexLocker lock(&registryMutex);
    for (const auto &[key, weak] : registry())
      if (auto other = weak.lock(); other && other->txDepth > 0) ownHeld << other->mainFile;
  }
  QStringList all{h.mainFile};
  for (const QString &n : h.attached) all << h.files.value(n);
  QStringList busy;
  for (const QString &file : std::as_const(all)) {
    if (file.isEmpty() || ownHeld.contains(file)) continue;
    sqlite3 *probe = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &probe, SQLITE_OPEN_READWRITE, suiteFileLayerName()) == SQLITE_OK) {
      sqlite3_busy_timeout(probe, 0);
      if (isBusy(sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr))) busy << file;
      else sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(probe);
  }
  return busy;
}

[[noreturn]] void failBusy(const Handle &h, int code) {
  QStringList files = busyFiles(h);
  if (files.isEmpty()) files << h.mainFile;
  for (QString &f : files) f = QDir::toNativeSeparators(f);
  throw DbBusyError(QStringLiteral("The database %1 is being written by another program and could not be written "
                                   "within %2 seconds. Nothing was changed; please try again in a moment.")
                        .arg(QStringLiteral("\"%1\"").arg(files.join(QStringLiteral("\", \""))))
                        .arg(QString::number(h.writeWaitMs / 1000.0, 'g', 3)),
                    code);
}

[[noreturn]] void fail(const Handle &h) {
  const int code = sqlite3_extended_errcode(h.db);
  if (isBusy(code)) failBusy(h, code);
  fail(h.db);
}

// `reading`: a statement of the connection's opening, or one run for a
// statement that only reads (nothing is being saved).
void exec(const Handle &h, const QString &sql, bool reading = false) {
  char *err = nullptr;
  if (sqlite3_exec(h.db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    const QString msg = QString::fromUtf8(err ? err : "SQLite error");
    sqlite3_free(err);
    const int code = sqlite3_extended_errcode(h.db);
    if (isBusy(code)) failBusy(h, code);
    throwError(h.db, msg, code, reading);
  }
}

// SQLite ends a transaction by itself when a write fails in certain ways (a
// full disk, an I/O error): the handle still counts it as open, but nothing
// of it is left to commit or to undo.
bool transactionLost(const Handle &h) { return h.txDepth > 0 && sqlite3_get_autocommit(h.db) != 0; }

// A statement in a transaction SQLite has ended would commit on its own:
// refused until the transaction's owner rolls it back.
void refuseInLostTransaction(const Handle &h) {
  if (transactionLost(h))
    throw DbError(QStringLiteral("The transaction on \"%1\" was rolled back after an error; nothing of it was stored. "
                                 "Start it again.")
                      .arg(QDir::toNativeSeparators(h.mainFile)));
}

void finalizeKeptStatements(Handle &h) {
  for (sqlite3_stmt *st : std::as_const(h.statements)) sqlite3_finalize(st);
  h.statements.clear();
}

// Makes room for one more attached database: SQLite allows only a few per
// handle (10 in Debian's build) while the suite has more. Outside a
// transaction the database used longest ago is detached (never tempdb,
// which holds the record locks); it is attached again when a statement
// names it.
void makeRoomToAttach(Handle &h, const QString &name) {
  const int limit = sqlite3_limit(h.db, SQLITE_LIMIT_ATTACHED, -1);
  if (h.attached.size() < limit) return;
  if (h.txDepth > 0)
    throw DbError(QStringLiteral("Database '%1' cannot be opened inside a transaction: the connection to \"%2\" already "
                                 "has %3 databases attached, the most it can hold.")
                      .arg(name, QDir::toNativeSeparators(h.mainFile))
                      .arg(limit));
  QString oldest;
  for (const QString &n : std::as_const(h.attached)) {
    if (n == QLatin1String("TEMPDB")) continue;
    if (oldest.isEmpty() || h.lastUse.value(n) < h.lastUse.value(oldest)) oldest = n;
  }
  // Statements kept for their next run may name it.
  finalizeKeptStatements(h);
  exec(h, QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(oldest)));
  h.attached.removeAll(oldest);
  h.files.remove(oldest);
  h.lastUse.remove(oldest);
}

// A file of the suite that is empty, holds something else than a database
// or was cut short (copied or restored in part) is refused with its name
// before SQLite opens it: SQLite would make an empty file a new, empty
// database (and the program then miss its tables), and read a cut file
// until a query reaches its missing pages; nothing here writes a file it
// did not create.
void checkSuiteDatabaseFile(const QString &file) {
  const QFileInfo f(file);
  const QString shown = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
  const auto refuse = [&shown](const char *why) {
    throw DbError(QStringLiteral("Cannot open database \"%1\": the file %2 a database of the suite. It was left as it is.")
                      .arg(shown, QLatin1String(why)));
  };
  // Pages still in the database's log (or in a journal a failed write
  // left) are no damage: SQLite puts them into the file.
  const bool pagesElsewhere = QFileInfo(file + QStringLiteral("-wal")).size() > 0 ||
                              QFileInfo(file + QStringLiteral("-journal")).size() > 0;
  if (f.size() == 0) {
    if (pagesElsewhere) return;
    refuse("is empty; it is not");
  }
  static const QByteArray kHeader("SQLite format 3\0", 16);
  // Read through SQLite's own file layer: a descriptor of our own, once
  // closed, would end every lock this program's other handles hold on the
  // file (POSIX locks belong to the process); SQLite keeps such a
  // descriptor open until its locks are gone.
  sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
  std::vector<char> space(size_t(vfs->szOsFile));
  auto *handle = reinterpret_cast<sqlite3_file *>(space.data());
  const QByteArray path = QFile::encodeName(QFileInfo(file).absoluteFilePath());
  int flags = 0;
  if (vfs->xOpen(vfs, path.constData(), handle, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READONLY, &flags) != SQLITE_OK)
    throw DbError(QStringLiteral("Cannot open database \"%1\": the file cannot be read.").arg(shown));
  // The database header: its first 100 bytes.
  QByteArray head(100, '\0');
  const int read = handle->pMethods->xRead(handle, head.data(), int(head.size()), 0);
  sqlite3_int64 size = 0;
  const int sized = handle->pMethods->xFileSize(handle, &size);
  handle->pMethods->xClose(handle);
  if ((read != SQLITE_OK && read != SQLITE_IOERR_SHORT_READ) || !head.startsWith(kHeader)) refuse("is not");
  const auto big = [&head](int at, int bytes) {
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | quint8(head.at(at + i));
    return v;
  };
  // The page size: a power of two from 512 to 65536 (stored as 1).
  const quint32 pageSize = big(16, 2) == 1 ? 65536u : big(16, 2);
  if (read != SQLITE_OK || pageSize < 512 || (pageSize & (pageSize - 1)) != 0) refuse("is not");
  // The page count the header gives, valid when its change counter matches
  // the one the count was written with: a shorter file lost its end.
  const quint32 pages = big(28, 4);
  if (pagesElsewhere || sized != SQLITE_OK || pages == 0 || big(24, 4) != big(92, 4)) return;
  if (size < sqlite3_int64(pages) * pageSize) refuse("is cut short; it is not");
}

// `reading`: for a statement that only reads (nothing is being saved).
void attach(Handle &h, const QString &name, bool reading = false) {
  const QString upper = name.toUpper();
  if (upper == h.mainName.toUpper() || upper == QLatin1String("MAIN") || upper == QLatin1String("TEMP")) return;
  if (h.attached.contains(upper)) {
    h.lastUse[upper] = ++h.useCounter;
    return;
  }
  QString file = hv::sys::findEntryNoCase(h.folder, name + QStringLiteral(".db"));
  if (file.isEmpty()) {
    if (upper != QLatin1String("TEMPDB"))
      throw DbError(QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.").arg(name), 911);
    file = QDir(h.folder).filePath(QStringLiteral("tempdb.db"));
    createSqliteDatabase(file);
  } else {
    checkSuiteDatabaseFile(file);
  }
  if (h.txDepth > 0)
    throw DbError(QStringLiteral("Database '%1' cannot be opened inside a transaction that began without it.").arg(name));
  makeRoomToAttach(h, name);
  try {
    exec(h, QStringLiteral("ATTACH DATABASE %1 AS %2").arg(quotedSqlString(file), quoteIdent(name)), reading);
    h.attached << upper;
    h.files.insert(upper, QFileInfo(file).canonicalFilePath());
    h.lastUse[upper] = ++h.useCounter;
    exec(h, QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(quoteIdent(name)), reading);
    exec(h, QStringLiteral("PRAGMA %1.cache_size = -16384").arg(quoteIdent(name)), reading);
  } catch (const DbBusyError &) {
    throw;
  } catch (const DbError &e) {
    if (namesDamagedFile(e) || namesReadOnlyFile(e) || e.nativeCode() == SQLITE_FULL) throw;
    // A file whose table of tables is damaged cannot be attached at all
    // ("unable to open database"): checked on a handle of its own.
    if (!h.attached.contains(upper)) {
      sqlite3 *probe = nullptr;
      const bool damaged = sqlite3_open_v2(QFile::encodeName(file).constData(), &probe, SQLITE_OPEN_READWRITE,
                                           suiteFileLayerName()) == SQLITE_OK &&
                           databaseDamaged(probe, "main");
      sqlite3_close_v2(probe);
      if (damaged) throw DbError(damagedFileMessage(file), SQLITE_CORRUPT);
    }
    throw DbError(QStringLiteral("Database '%1' (\"%2\"): %3").arg(name, QDir::toNativeSeparators(file), e.message()),
                  e.nativeCode());
  }
}

std::shared_ptr<Handle> openHandle(const QString &file, int writeWaitMs) {
  QFileInfo fi(file);
  if (!fi.exists())
    throw DbError(QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(file), 4060);
  const QString key = fi.canonicalFilePath();
  QMutexLocker lock(&registryMutex);
  if (auto h = registry()[key].lock()) return h;
  checkSuiteDatabaseFile(file);
  auto h = std::make_shared<Handle>();
  if (sqlite3_open_v2(key.toUtf8().constData(), &h->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                      suiteFileLayerName()) !=
      SQLITE_OK) {
    const QString msg = h->db ? QString::fromUtf8(sqlite3_errmsg(h->db)) : QStringLiteral("out of memory");
    throw DbError(QStringLiteral("Cannot open database \"%1\": %2").arg(file, msg));
  }
  h->writeWaitMs = writeWaitMs;
  sqlite3_busy_handler(h->db, busyHandler, h.get());
  sqlite3_extended_result_codes(h->db, 1);
  h->folder = fi.absolutePath();
  h->mainName = fi.completeBaseName();
  h->mainFile = key;
  try {
    exec(*h, QStringLiteral("PRAGMA journal_mode=WAL"), true);
    for (const QString &p : sqlitePerformancePragmas()) exec(*h, p, true);
    installWalCheckpointPolicy(h->db);
  } catch (const DbBusyError &) {
    throw;
  } catch (const DbError &e) {
    if (namesDamagedFile(e) || namesReadOnlyFile(e) || e.nativeCode() == SQLITE_FULL) throw;
    // "file is not a database" and the like: say which file.
    throw DbError(QStringLiteral("Cannot open database \"%1\": %2").arg(QDir::toNativeSeparators(file), e.message()),
                  e.nativeCode());
  }
  try {
    registerSuiteFunctions(h->db);
    for (const auto &registrar : extraFunctions()) registrar(h->db);
  } catch (const std::exception &e) {
    throw DbError(QString::fromUtf8(e.what()));
  }
  lock.unlock();
  attach(*h, QStringLiteral("tempdb"));
  lock.relock();
  if (auto other = registry()[key].lock()) return other;
  registry()[key] = h;
  return h;
}

void bindValue(sqlite3_stmt *st, int i, const QVariant &v) {
  if (!v.isValid() || v.isNull()) {
    sqlite3_bind_null(st, i);
    return;
  }
  switch (v.typeId()) {
    case QMetaType::Bool: sqlite3_bind_int(st, i, v.toBool() ? 1 : 0); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long: sqlite3_bind_int64(st, i, v.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(st, i, v.toDouble()); break;
    case QMetaType::QDateTime: {
      const QByteArray t = toStorageText(v.toDateTime()).toUtf8();
      sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
      break;
    }
    case QMetaType::QDate: {
      const QByteArray t = toStorageText(QDateTime(v.toDate(), QTime(0, 0))).toUtf8();
      sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
      break;
    }
    case QMetaType::QTime: {
      const QByteArray t = toStorageText(QDateTime(timeOnlyDate(), v.toTime())).toUtf8();
      sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
      break;
    }
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      const QByteArray t = v.toString().toUtf8();
      sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
  }
}

class Statement {
 public:
  // Prepares the first statement of `sql` at `offset`; `next` receives
  // the offset of the rest (the text's end when there is none).
  Statement(Handle &h, const QByteArray &sql, int offset = 0, int *next = nullptr) : h_(h) {
    if (offset == 0) {
      if (sqlite3_stmt *kept = h.statements.take(sql)) {
        st_ = kept;
        key_ = sql;
        if (next) *next = int(sql.size());
        return;
      }
    }
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(h.db, sql.constData() + offset, int(sql.size()) - offset, &st_, &tail) != SQLITE_OK) fail(h);
    const int end = tail ? int(tail - sql.constData()) : int(sql.size());
    if (next) *next = end;
    // A text that is one statement whole is kept for its next run.
    if (offset == 0 && st_ && QByteArrayView(sql).sliced(end).trimmed().isEmpty()) key_ = sql;
  }
  bool empty() const { return st_ == nullptr; }
  ~Statement() {
    if (key_.isEmpty() || !st_) {
      sqlite3_finalize(st_);
      return;
    }
    // Reset, so that it holds no read transaction while it waits.
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    if (h_.statements.contains(key_)) {
      sqlite3_finalize(st_);
      return;
    }
    if (h_.statements.size() >= kKeptStatements) {
      auto oldest = h_.statements.begin();
      sqlite3_finalize(oldest.value());
      h_.statements.erase(oldest);
    }
    h_.statements.insert(key_, st_);
  }
  void bind(const ParamValues &params) {
    const int n = sqlite3_bind_parameter_count(st_);
    int positional = 0;
    for (int i = 1; i <= n; ++i) {
      const char *nm = sqlite3_bind_parameter_name(st_, i);
      QVariant v;
      bool found = false;
      if (nm && (nm[0] == ':' || nm[0] == '@' || nm[0] == '$')) {
        const QString name = QString::fromUtf8(nm + 1);
        for (const auto &p : params)
          if (p.first.compare(name, Qt::CaseInsensitive) == 0) { v = p.second; found = true; break; }
        if (!found) throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
      } else {
        if (positional >= params.size()) throw DbError(QStringLiteral("Not enough parameter values"));
        v = params[positional++].second;
      }
      bindValue(st_, i, v);
    }
  }
  bool step() {
    if (!st_) return false;
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(h_);
  }
  sqlite3_stmt *get() const { return st_; }

 private:
  static constexpr int kKeptStatements = 64;
  // GETDATE() is one moment for the whole statement.
  StatementClock clock_;
  Handle &h_;
  sqlite3_stmt *st_ = nullptr;
  QByteArray key_;
};

QVariant columnValue(sqlite3_stmt *st, int c) {
  switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT:
      return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                        sqlite3_column_bytes(st, c)));
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)));
    default: return QVariant();
  }
}

QString text(const char *s) { return s ? QString::fromUtf8(s) : QString(); }

// True when `value` is a text equal to the ASCII text `utf8` (false for
// any other text, which is simply read again).
bool sameAscii(const QVariant &value, const char *utf8, int size) {
  if (value.typeId() != QMetaType::QString) return false;
  const QString &s = *static_cast<const QString *>(value.constData());
  if (s.size() != size) return false;
  const char16_t *u = reinterpret_cast<const char16_t *>(s.constData());
  for (int i = 0; i < size; ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b >= 0x80 || u[i] != b) return false;
  }
  return true;
}

// A stored value opened for reading or writing in place.
// While it is open the file's page cache is kept small and the file is not
// mapped, so that a large value passes through a few megabytes of memory.
class SqliteBlob : public BlobStream {
 public:
  SqliteBlob(std::shared_ptr<Handle> h, sqlite3_blob *b, QString schema, QString restore)
      : h_(std::move(h)), b_(b), schema_(std::move(schema)), restore_(std::move(restore)) {}
  ~SqliteBlob() override {
    sqlite3_blob_close(b_);
    sqlite3_exec(h_->db, restore_.toUtf8().constData(), nullptr, nullptr, nullptr);
  }
  qint64 size() const override { return sqlite3_blob_bytes(b_); }
  void read(char *buffer, qint64 length, qint64 offset) override {
    check(length, offset);
    if (sqlite3_blob_read(b_, buffer, int(length), int(offset)) != SQLITE_OK) fail(*h_);
  }
  void write(const char *buffer, qint64 length, qint64 offset) override {
    check(length, offset);
    if (sqlite3_blob_write(b_, buffer, int(length), int(offset)) != SQLITE_OK) fail(*h_);
  }

 private:
  void check(qint64 length, qint64 offset) const {
    if (length < 0 || offset < 0 || offset + length > size())
      throw DbError(QStringLiteral("Read or write beyond the end of a stored value (%1 bytes at %2 of %3).")
                        .arg(length).arg(offset).arg(size()));
  }
  std::shared_ptr<Handle> h_;
  sqlite3_blob *b_;
  QString schema_, restore_;
};

class SqliteBackend : public Backend {
 public:
  SqliteBackend(std::shared_ptr<Handle> h, Connection *owner) : h_(std::move(h)), owner_(owner) {}
  Dialect dialect() const override { return Dialect::Sqlite; }
  QString databaseName() const override { return h_->mainName; }

  int writeWait() const {
    return std::max(owner_ ? owner_->writeWait() : kDefaultWriteWaitMs, ScopedWriteWait::current());
  }

  Translation prepare(const QString &sql) {
    Translation t = translateTSql(sql, TranslateContext{h_->mainName});
    const bool reading = sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    for (const QString &d : t.databases) attach(*h_, d, reading);
    return t;
  }

  // A write of an autonomous scope inside a transaction this connection
  // did not begin is kept, to be run again if that transaction rolls back.
  void remember(Statement &st, const ParamValues &params) {
    if (h_->autonomousDepth == 0 || h_->txDepth == 0 || h_->txOwner == owner_) return;
    if (sqlite3_stmt_readonly(st.get())) return;
    h_->autonomous.push_back(AutonomousWrite{QByteArray(sqlite3_sql(st.get())), params, h_->txDepth});
  }

  ResultSet select(const QString &sql, const ParamValues &params) override {
    const bool packed = PackedSelect::take(owner_, sql);
    BusyScope busy(*h_, writeWait());
    refuseInLostTransaction(*h_);
    const Translation t = prepare(sql);
    if (t.isProcedureCall) return runCall(t, params);
    // Several statements run in order; the rows are the last result's.
    const QByteArray text = t.sql.toUtf8();
    int offset = 0;
    ResultSet rs;
    while (offset < text.size()) {
      int next = 0;
      Statement st(*h_, text, offset, &next);
      offset = next;
      if (st.empty()) continue;
      st.bind(params);
      if (sqlite3_column_count(st.get()) == 0) {
        while (st.step()) {
        }
        remember(st, params);
        continue;
      }
      rs = packed ? readPacked(st) : readRows(st);
      remember(st, params);
    }
    return rs;
  }

  // The columns of a statement that has taken its first step: a statement
  // kept from an earlier run is compiled again there when a table changed.
  static QVector<ResultColumn> columnsOf(Statement &st) {
    QVector<ResultColumn> columns;
    const int n = sqlite3_column_count(st.get());
    columns.reserve(n);
    for (int c = 0; c < n; ++c) {
      columns.push_back(ResultColumn{text(sqlite3_column_name(st.get(), c)), text(sqlite3_column_decltype(st.get(), c)),
                                     text(sqlite3_column_table_name(st.get(), c)),
                                     text(sqlite3_column_origin_name(st.get(), c))});
    }
    return columns;
  }

  static ResultSet readPacked(Statement &st) {
    ResultSet rs;
    bool row = st.step();
    rs.columns = columnsOf(st);
    const int n = int(rs.columns.size());
    auto store = std::make_shared<RowStore>(n);
    sqlite3_stmt *s = st.get();
    for (; row; row = st.step()) {
      for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(s, c)) {
          case SQLITE_INTEGER: store->addInteger(sqlite3_column_int64(s, c)); break;
          case SQLITE_FLOAT: store->addFloat(sqlite3_column_double(s, c)); break;
          case SQLITE_TEXT: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
            store->addText(text, sqlite3_column_bytes(s, c));
            break;
          }
          case SQLITE_BLOB: {
            const void *blob = sqlite3_column_blob(s, c);
            store->addBlob(blob, sqlite3_column_bytes(s, c));
            break;
          }
          default: store->addNull(); break;
        }
      }
    }
    std::shared_ptr<const RowStore> rows = std::move(store);
    rs.rows.reserve(size_t(rows->rowCount()));
    for (int r = 0; r < rows->rowCount(); ++r) rs.rows.push_back(packedRowValues(rows, r));
    return rs;
  }

  static ResultSet readRows(Statement &st) {
    ResultSet rs;
    bool row = st.step();
    rs.columns = columnsOf(st);
    const int n = int(rs.columns.size());
    // A text equal to the one above it in its column shares that one's
    // storage: lists repeat facilities, dates, destinations row after row.
    QVector<QVariant> previous(n);
    for (; row; row = st.step()) {
      QVector<QVariant> values;
      values.reserve(n);
      for (int c = 0; c < n; ++c) {
        if (sqlite3_column_type(st.get(), c) == SQLITE_TEXT) {
          const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st.get(), c));
          const int size = sqlite3_column_bytes(st.get(), c);
          QVariant &above = previous[c];
          if (!sameAscii(above, text, size)) above = QVariant(QString::fromUtf8(text, size));
          values.append(above);
        } else {
          values.emplaceBack(columnValue(st.get(), c));
        }
      }
      rs.rows.push_back(std::move(values));
    }
    return rs;
  }

  int execute(const QString &sql, const ParamValues &params) override {
    BusyScope busy(*h_, writeWait());
    refuseInLostTransaction(*h_);
    const Translation t = prepare(sql);
    if (t.isProcedureCall) {
      runCall(t, params);
      return 0;
    }
    const QByteArray text = t.sql.toUtf8();
    int offset = 0, changes = 0;
    while (offset < text.size()) {
      int next = 0;
      Statement st(*h_, text, offset, &next);
      offset = next;
      if (st.empty()) continue;
      st.bind(params);
      while (st.step()) {
      }
      changes = sqlite3_changes(h_->db);
      remember(st, params);
    }
    return changes;
  }

  // Runs the kept autonomous writes of levels above `level` again (after
  // their transaction part was rolled back); they now belong to `level`.
  void replayAutonomous(int level) {
    for (AutonomousWrite &w : h_->autonomous) {
      if (w.level <= level) continue;
      Statement st(*h_, w.sql);
      st.bind(w.params);
      while (st.step()) {
      }
      w.level = level;
    }
  }

  void useDatabase(const QString &name) override {
    BusyScope busy(*h_, writeWait());
    attach(*h_, name);
  }

  void startTransaction() override {
    BusyScope busy(*h_, writeWait());
    if (h_->txDepth == 0) {
      // Only the main file is locked for writing here (BEGIN IMMEDIATE
      // would lock every attached database, so that a transaction on JAIL
      // kept other programs from taking record locks in tempdb or numbers
      // in CFG); an attached database is locked when first written. A
      // write of the main file's header to the value it has takes the
      // lock at once, waiting at most the bounded wait.
      int version = 0;
      {
        Statement read(*h_, QByteArrayLiteral("PRAGMA main.user_version"));
        if (read.step()) version = sqlite3_column_int(read.get(), 0);
      }
      exec(*h_, QStringLiteral("BEGIN"));
      try {
        exec(*h_, QStringLiteral("PRAGMA main.user_version = %1").arg(version));
        exec(*h_, QStringLiteral("SAVEPOINT hv_base"));
      } catch (...) {
        sqlite3_exec(h_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
      }
      h_->txOwner = owner_;
      h_->autonomous.clear();
    } else {
      refuseInLostTransaction(*h_);
      exec(*h_, QStringLiteral("SAVEPOINT sp%1").arg(h_->txDepth));
    }
    ++h_->txDepth;
  }
  void commit() override {
    BusyScope busy(*h_, writeWait());
    if (h_->txDepth == 0) throw DbError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    refuseInLostTransaction(*h_);
    // The depth goes down only once the COMMIT (or RELEASE) succeeded: a
    // COMMIT that fails with the transaction still open (a deferred
    // constraint, a full disk) leaves it to the caller's rollback.
    const int level = h_->txDepth - 1;
    exec(*h_, level == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE sp%1").arg(level));
    h_->txDepth = level;
    if (h_->txDepth == 0) {
      h_->txOwner = nullptr;
      h_->autonomous.clear();
    } else {
      for (AutonomousWrite &w : h_->autonomous) w.level = std::min(w.level, h_->txDepth);
    }
  }
  void rollback() override {
    BusyScope busy(*h_, writeWait());
    if (h_->txDepth == 0) return;
    if (transactionLost(*h_)) {
      // SQLite rolled it back already: nothing to undo, and no error of
      // its own to put in place of the one that ended it.
      --h_->txDepth;
      if (h_->txDepth > 0) return;
      h_->txOwner = nullptr;
      std::vector<AutonomousWrite> kept;
      kept.swap(h_->autonomous);
      if (kept.empty()) return;
      // The rows that commit on their own are written again.
      if (sqlite3_exec(h_->db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return;
      try {
        h_->autonomous.swap(kept);
        replayAutonomous(0);
        h_->autonomous.clear();
        exec(*h_, QStringLiteral("COMMIT"));
      } catch (...) {
        h_->autonomous.clear();
        if (!sqlite3_get_autocommit(h_->db)) sqlite3_exec(h_->db, "ROLLBACK", nullptr, nullptr, nullptr);
      }
      return;
    }
    --h_->txDepth;
    if (h_->txDepth == 0) {
      h_->txOwner = nullptr;
      std::vector<AutonomousWrite> kept;
      kept.swap(h_->autonomous);
      if (kept.empty()) {
        exec(*h_, QStringLiteral("ROLLBACK"));
        return;
      }
      // The lock is still held: undo the transaction back to its start,
      // write the autonomous rows again and commit them, so that no other
      // program comes in between.
      try {
        exec(*h_, QStringLiteral("ROLLBACK TO hv_base"));
        h_->autonomous.swap(kept);
        replayAutonomous(0);
        h_->autonomous.clear();
        exec(*h_, QStringLiteral("COMMIT"));
      } catch (...) {
        h_->autonomous.clear();
        sqlite3_exec(h_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
      }
    } else {
      exec(*h_, QStringLiteral("ROLLBACK TO sp%1").arg(h_->txDepth));
      exec(*h_, QStringLiteral("RELEASE sp%1").arg(h_->txDepth));
      replayAutonomous(h_->txDepth);
    }
  }
  bool inTransaction() const override { return h_->txDepth > 0; }
  bool ownsTransaction() const override { return h_->txDepth > 0 && h_->txOwner == owner_; }

  void beginAutonomous() override { ++h_->autonomousDepth; }
  void endAutonomous() override {
    if (h_->autonomousDepth > 0) --h_->autonomousDepth;
  }

  QStringList primaryKey(const QString &table) override {
    const Translation t = prepare(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
    // The translated table reference: schema-qualified or plain.
    QString ref = t.sql.mid(14);
    ref.chop(12);  // " WHERE 1 = 0"
    QString schema, name = ref.trimmed();
    const int dot = name.indexOf(QStringLiteral("\"."));
    if (dot > 0) {
      schema = name.left(dot + 1);
      name = name.mid(dot + 2);
    }
    const QString pragma = schema.isEmpty() ? QStringLiteral("PRAGMA table_info(%1)").arg(name)
                                            : QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, name);
    Statement st(*h_, pragma.toUtf8());
    QMap<int, QString> keys;
    while (st.step()) {
      const int pk = sqlite3_column_int(st.get(), 5);
      if (pk > 0) keys.insert(pk, text(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1))));
    }
    return keys.values();
  }

  ResultSet callProcedure(const QString &name, QVector<Param> &params, QVariant *returnValue) override {
    QString n = name;
    const int semi = n.indexOf(u';');
    if (semi >= 0) n = n.left(semi);
    n.remove(u'[').remove(u']');
    // "JAIL.dbo.proc", "JAIL..proc" and "dbo.proc" all name "proc".
    n = n.section(u'.', -1);
    ProcedureFn fn = findProcedure(n);
    if (!fn) throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(n), 2812);
    ProcedureCall call;
    call.connection = owner_;
    call.name = n;
    call.params = &params;
    fn(call);
    if (returnValue) *returnValue = call.returnValue;
    return call.result;
  }

  bool hasBlobStreams() const override { return true; }

  std::unique_ptr<BlobStream> openBlob(const BlobLocation &where, bool writable, qint64 resizeTo) override {
    BusyScope busy(*h_, writeWait());
    refuseInLostTransaction(*h_);
    // "DB..T", "DB.dbo.T", "[DB].[dbo].[T]" or "T".
    QStringList parts = where.table.split(u'.');
    for (QString &p : parts) p = p.trimmed().remove(u'[').remove(u']');
    const QString table = parts.last();
    QString schema = QStringLiteral("main");
    if (parts.size() > 1 && parts.first().compare(h_->mainName, Qt::CaseInsensitive) != 0) {
      attach(*h_, parts.first());
      schema = parts.first();
    }
    const QString target = quoteIdent(schema) + u'.' + quoteIdent(table);
    sqlite3_int64 rowid = 0;
    {
      Statement find(*h_, QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ?").arg(target, quoteIdent(where.keyColumn)).toUtf8());
      bindValue(find.get(), 1, where.key);
      if (!find.step()) throw DbError(QStringLiteral("Row not found: %1 = %2 in %3").arg(where.keyColumn, where.key.toString(), where.table));
      rowid = sqlite3_column_int64(find.get(), 0);
    }
    QString restore;
    {
      const QString s = quoteIdent(schema);
      Statement cache(*h_, QStringLiteral("PRAGMA %1.cache_size").arg(s).toUtf8());
      if (cache.step()) restore += QStringLiteral("PRAGMA %1.cache_size = %2;").arg(s).arg(sqlite3_column_int64(cache.get(), 0));
      Statement map(*h_, QStringLiteral("PRAGMA %1.mmap_size").arg(s).toUtf8());
      if (map.step()) restore += QStringLiteral("PRAGMA %1.mmap_size = %2;").arg(s).arg(sqlite3_column_int64(map.get(), 0));
      exec(*h_, QStringLiteral("PRAGMA %1.cache_size = -4096; PRAGMA %1.mmap_size = 0").arg(s));
    }
    try {
      if (resizeTo >= 0) {
        Statement size(*h_, QStringLiteral("UPDATE %1 SET %2 = zeroblob(?) WHERE rowid = ?").arg(target, quoteIdent(where.column)).toUtf8());
        sqlite3_bind_int64(size.get(), 1, resizeTo);
        sqlite3_bind_int64(size.get(), 2, rowid);
        while (size.step()) {
        }
      }
    } catch (...) {
      sqlite3_exec(h_->db, restore.toUtf8().constData(), nullptr, nullptr, nullptr);
      throw;
    }
    sqlite3_blob *blob = nullptr;
    const int rc = sqlite3_blob_open(h_->db, schema.toUtf8().constData(), table.toUtf8().constData(),
                                     where.column.toUtf8().constData(), rowid, writable ? 1 : 0, &blob);
    if (rc != SQLITE_OK) {
      const QString message = QString::fromUtf8(sqlite3_errmsg(h_->db));
      sqlite3_blob_close(blob);
      sqlite3_exec(h_->db, restore.toUtf8().constData(), nullptr, nullptr, nullptr);
      throw DbError(message, rc);
    }
    return std::make_unique<SqliteBlob>(h_, blob, schema, restore);
  }

  ResultSet runCall(const Translation &t, const ParamValues &values) {
    QVector<Param> params;
    auto valueOf = [&](const QString &sqlText, int index) -> QVariant {
      const QString s = sqlText.trimmed();
      if (s.startsWith(u':')) {
        for (const auto &v : values)
          if (v.first.compare(s.mid(1), Qt::CaseInsensitive) == 0) return v.second;
        return {};
      }
      if (s == QLatin1String("?")) return index < values.size() ? values[index].second : QVariant();
      if (s.startsWith(u'\'')) return s.mid(1, s.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
      if (s.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return {};
      bool ok = false;
      const qlonglong i = s.toLongLong(&ok);
      if (ok) return i;
      return s;
    };
    for (int i = 0; i < t.args.size(); ++i) {
      const ProcedureArg &a = t.args[i];
      Param p;
      p.name = a.name.isEmpty() ? QStringLiteral("@%1").arg(i + 1) : a.name;
      p.value = valueOf(a.valueSql, i);
      p.output = a.output;
      params << p;
    }
    QVariant ret;
    return callProcedure(t.procedure, params, &ret);
  }

 private:
  std::shared_ptr<Handle> h_;
  Connection *owner_;
};

}  // namespace

void registerExtraSqliteFunctions(std::function<void(sqlite3 *)> registrar) {
  QMutexLocker lock(&registryMutex);
  for (const auto &[key, weak] : registry())
    if (auto h = weak.lock()) registrar(h->db);
  extraFunctions().push_back(std::move(registrar));
}

std::unique_ptr<Backend> createSqliteBackend(const QString &file, int writeWaitMs, Connection *owner) {
  return std::make_unique<SqliteBackend>(openHandle(file, std::max(writeWaitMs, ScopedWriteWait::current())), owner);
}

void setBusyWaitHook(std::function<void(bool waiting)> hook) { busyHook() = std::move(hook); }
std::function<void(bool waiting)> busyWaitHook() { return busyHook(); }

namespace {
std::atomic<int> g_scopedWriteWait{0};
}  // namespace

ScopedWriteWait::ScopedWriteWait(int ms) : previous_(g_scopedWriteWait.load()) {
  g_scopedWriteWait = std::max(previous_, ms);
}
ScopedWriteWait::~ScopedWriteWait() { g_scopedWriteWait = previous_; }
int ScopedWriteWait::current() { return g_scopedWriteWait.load(); }

void createSqliteDatabase(const QString &file) {
  sqlite3 *db = nullptr;
  const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 suiteFileLayerName());
  if (rc != SQLITE_OK) {
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    sqlite3_close_v2(db);
    throw DbError(QStringLiteral("Cannot create database \"%1\": %2").arg(file, msg));
  }
  try {
    exec(db, QStringLiteral("PRAGMA journal_mode=WAL"));
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  sqlite3_close_v2(db);
}

}  // namespace hv::db
