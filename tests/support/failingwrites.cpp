#include "support/failingwrites.h"

#include <sqlite3.h>

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/db/sqlitelogfiles.h"

namespace hv::test {
namespace {

// A log file opened through the layer: the suite layer's file follows this
// header in the same allocation.
struct LogFile {
  sqlite3_file base;
  sqlite3_file *inner;
  const char *name;  // valid until the file is closed
};
constexpr int kInnerOffset = int((sizeof(LogFile) + 15) & ~size_t(15));

sqlite3_vfs *g_inner = nullptr;
sqlite3_vfs g_layer;

QMutex g_mutex;
QList<QByteArray> g_targets;  // "<file>-wal"
int g_remaining = 0;
int g_code = SQLITE_FULL;
int g_failed = 0;
QByteArray g_readOnly;  // a database file opened read-only

sqlite3_file *inner(sqlite3_file *p) { return reinterpret_cast<LogFile *>(p)->inner; }
const sqlite3_io_methods *methods(sqlite3_file *p) { return inner(p)->pMethods; }

bool refuse(sqlite3_file *p, int *code) {
  QMutexLocker lock(&g_mutex);
  if (g_remaining == 0 || g_targets.isEmpty()) return false;
  const char *name = reinterpret_cast<LogFile *>(p)->name;
  const size_t n = name ? std::strlen(name) : 0;
  auto endsWith = [&](const QByteArray &target) {
    return n >= size_t(target.size()) &&
           std::memcmp(name + n - size_t(target.size()), target.constData(), size_t(target.size())) == 0;
  };
  if (std::none_of(g_targets.cbegin(), g_targets.cend(), endsWith)) return false;
  if (g_remaining > 0) --g_remaining;
  ++g_failed;
  *code = g_code;
  return true;
}

int xClose(sqlite3_file *p) {
  const int rc = methods(p)->xClose(inner(p));
  p->pMethods = nullptr;
  return rc;
}
int xRead(sqlite3_file *p, void *buf, int n, sqlite3_int64 off) { return methods(p)->xRead(inner(p), buf, n, off); }
int xWrite(sqlite3_file *p, const void *buf, int n, sqlite3_int64 off) {
  int code = SQLITE_OK;
  if (refuse(p, &code)) return code;
  return methods(p)->xWrite(inner(p), buf, n, off);
}
int xTruncate(sqlite3_file *p, sqlite3_int64 size) { return methods(p)->xTruncate(inner(p), size); }
int xSync(sqlite3_file *p, int flags) { return methods(p)->xSync(inner(p), flags); }
int xFileSize(sqlite3_file *p, sqlite3_int64 *size) { return methods(p)->xFileSize(inner(p), size); }
int xLock(sqlite3_file *p, int level) { return methods(p)->xLock(inner(p), level); }
int xUnlock(sqlite3_file *p, int level) { return methods(p)->xUnlock(inner(p), level); }
int xCheckReservedLock(sqlite3_file *p, int *out) { return methods(p)->xCheckReservedLock(inner(p), out); }
int xFileControl(sqlite3_file *p, int op, void *arg) { return methods(p)->xFileControl(inner(p), op, arg); }
int xSectorSize(sqlite3_file *p) { return methods(p)->xSectorSize(inner(p)); }
int xDeviceCharacteristics(sqlite3_file *p) { return methods(p)->xDeviceCharacteristics(inner(p)); }
int xShmMap(sqlite3_file *p, int region, int size, int extend, void volatile **out) {
  return methods(p)->xShmMap(inner(p), region, size, extend, out);
}
int xShmLock(sqlite3_file *p, int offset, int n, int flags) { return methods(p)->xShmLock(inner(p), offset, n, flags); }
void xShmBarrier(sqlite3_file *p) { methods(p)->xShmBarrier(inner(p)); }
int xShmUnmap(sqlite3_file *p, int deleteFlag) { return methods(p)->xShmUnmap(inner(p), deleteFlag); }
int xFetch(sqlite3_file *p, sqlite3_int64 off, int n, void **out) { return methods(p)->xFetch(inner(p), off, n, out); }
int xUnfetch(sqlite3_file *p, sqlite3_int64 off, void *ptr) { return methods(p)->xUnfetch(inner(p), off, ptr); }

const sqlite3_io_methods kMethods = {3,        xClose,        xRead,     xWrite,          xTruncate,   xSync,
                                     xFileSize, xLock,        xUnlock,   xCheckReservedLock, xFileControl, xSectorSize,
                                     xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch,
                                     xUnfetch};

int xOpen(sqlite3_vfs *, const char *name, sqlite3_file *p, int flags, int *outFlags) {
  // Database files, journals and temporary files are the suite layer's
  // own, in place.
  if ((flags & SQLITE_OPEN_MAIN_DB) && name) {
    // As SQLite's own layer opens a file it may not write: read-only.
    QMutexLocker lock(&g_mutex);
    const size_t n = std::strlen(name);
    if (!g_readOnly.isEmpty() && n >= size_t(g_readOnly.size()) &&
        std::memcmp(name + n - size_t(g_readOnly.size()), g_readOnly.constData(), size_t(g_readOnly.size())) == 0)
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  if (!(flags & SQLITE_OPEN_WAL)) return g_inner->xOpen(g_inner, name, p, flags, outFlags);
  auto *f = reinterpret_cast<LogFile *>(p);
  f->inner = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(p) + kInnerOffset);
  f->inner->pMethods = nullptr;
  f->name = name;
  const int rc = g_inner->xOpen(g_inner, name, f->inner, flags, outFlags);
  p->pMethods = f->inner->pMethods ? &kMethods : nullptr;
  return rc;
}

}  // namespace

void installFailingWrites() {
  static std::once_flag once;
  std::call_once(once, [] {
    const char *name = hv::db::suiteFileLayerName();
    g_inner = sqlite3_vfs_find(name);
    g_layer = *g_inner;
    g_layer.szOsFile = kInnerOffset + g_inner->szOsFile;
    g_layer.pNext = nullptr;
    g_layer.xOpen = xOpen;
    // Not the default: found first by the suite layer's name.
    sqlite3_vfs_register(&g_layer, 0);
  });
}

void failWritesTo(const QString &fileName, int count, int sqliteCode) {
  failWritesTo(QStringList{fileName}, count, sqliteCode);
}

void failWritesTo(const QStringList &fileNames, int count, int sqliteCode) {
  QMutexLocker lock(&g_mutex);
  g_targets.clear();
  for (const QString &f : fileNames) g_targets << f.toUtf8() + "-wal";
  g_remaining = count;
  g_code = sqliteCode ? sqliteCode : SQLITE_FULL;
  g_failed = 0;
}

void stopFailingWrites() {
  QMutexLocker lock(&g_mutex);
  g_remaining = 0;
  g_targets.clear();
}

void openReadOnly(const QString &fileName) {
  QMutexLocker lock(&g_mutex);
  g_readOnly = fileName.toUtf8();
}

int failedWrites() {
  QMutexLocker lock(&g_mutex);
  return g_failed;
}

}  // namespace hv::test
