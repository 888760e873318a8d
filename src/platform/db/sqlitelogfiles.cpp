#include "platform/db/sqlitelogfiles.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

namespace hv::db {

namespace {

// SQLite's own file layer writes at most 128 KB - 1 per system call and
// mistakes a write of an exact multiple of 128 KB for a full disk: the
// layer hands it pieces of 64 KB.
constexpr int kWritePiece = 64 * 1024;
// A read that starts at most this far after the previous one ended follows
// it (a log frame's 24-byte header lies between two pages).
constexpr sqlite3_int64 kFollowingGap = 64;
// Reads in a row that follow each other before the log is read by blocks.
constexpr int kFollowingReads = 2;

sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_layer;

struct LogState;

// What SQLite sees as a file of ours; SQLite's own file follows it in the
// same allocation.
struct LayerFile {
  sqlite3_file base;
  sqlite3_file *real;
  LogState *log;       // the log's blocks (logs only)
  LayerFile *logFile;  // a database's open log
  LayerFile *dbFile;   // a log's database
};

// Where SQLite's own file starts within ours.
constexpr size_t kRealFileOffset =
    (sizeof(LayerFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

struct Block {
  sqlite3_int64 off = -1;       // file offset of the block; -1: free
  int vlo = 0, vhi = 0;         // bytes held, as the file has them or will
  int dlo = 0, dhi = 0;         // bytes not yet in the file (within vlo..vhi)
  unsigned age = 0;             // for choosing which block to reuse
  std::unique_ptr<char[]> data;
  bool dirty() const { return dhi > dlo; }
};

struct LogState {
  std::array<Block, kLogBlocks> blocks;
  unsigned clock = 0;
  sqlite3_int64 fileEnd = -1;   // the file's size as last known; -1: unknown
  sqlite3_int64 lastReadEnd = -1;
  int following = 0;
  sqlite3_int64 wbLo = 0, wbHi = 0;  // written to the file, not yet handed to the disk
  bool commitFramePending = false;
  int fd = -1;                       // for starting write-back; -2: none to be had
  std::string path;
  ~LogState() {
    if (fd >= 0) ::close(fd);
  }
};

const sqlite3_io_methods *realMethods(LayerFile *f) { return f->real->pMethods; }

int realWrite(LayerFile *f, const char *p, sqlite3_int64 n, sqlite3_int64 off) {
  while (n > 0) {
    const int k = int(std::min<sqlite3_int64>(n, kWritePiece));
    const int rc = realMethods(f)->xWrite(f->real, p, k, off);
    if (rc != SQLITE_OK) return rc;
    p += k;
    n -= k;
    off += k;
  }
  return SQLITE_OK;
}

// Asks the system to start writing the log's flushed bytes to the disk once
// enough of them have gathered; the commit's sync then waits for less.
void startWriteback(LayerFile *f, sqlite3_int64 lo, sqlite3_int64 hi) {
  LogState &s = *f->log;
  if (s.wbHi <= s.wbLo) {
    s.wbLo = lo;
    s.wbHi = hi;
  } else {
    s.wbLo = std::min(s.wbLo, lo);
    s.wbHi = std::max(s.wbHi, hi);
  }
  if (s.wbHi - s.wbLo < kLogWritebackBytes) return;
  if (s.fd == -1) {
    s.fd = ::open(s.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (s.fd < 0) s.fd = -2;
  }
  if (s.fd >= 0) ::sync_file_range(s.fd, s.wbLo, s.wbHi - s.wbLo, SYNC_FILE_RANGE_WRITE);
  s.wbLo = s.wbHi = 0;
}

int flushBlock(LayerFile *f, Block &b) {
  if (!b.dirty()) return SQLITE_OK;
  const int rc = realWrite(f, b.data.get() + b.dlo, b.dhi - b.dlo, b.off + b.dlo);
  if (rc != SQLITE_OK) return rc;
  LogState &s = *f->log;
  s.fileEnd = std::max(s.fileEnd, b.off + b.dhi);
  startWriteback(f, b.off + b.dlo, b.off + b.dhi);
  b.dlo = b.dhi = 0;
  return SQLITE_OK;
}

int flushAll(LayerFile *f) {
  if (!f || !f->log) return SQLITE_OK;
  for (Block &b : f->log->blocks) {
    const int rc = flushBlock(f, b);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

void forget(Block &b) {
  b.off = -1;
  b.vlo = b.vhi = b.dlo = b.dhi = 0;
}

// Lets go of every block (and its memory); what was not written is lost.
void dropAll(LayerFile *f) {
  if (!f || !f->log) return;
  LogState &s = *f->log;
  for (Block &b : s.blocks) {
    forget(b);
    b.data.reset();
  }
  s.fileEnd = -1;
  s.lastReadEnd = -1;
  s.following = 0;
  s.commitFramePending = false;
}

int knownFileEnd(LayerFile *f, sqlite3_int64 *end) {
  LogState &s = *f->log;
  if (s.fileEnd < 0) {
    sqlite3_int64 size = 0;
    const int rc = realMethods(f)->xFileSize(f->real, &size);
    if (rc != SQLITE_OK) return rc;
    s.fileEnd = size;
  }
  *end = s.fileEnd;
  return SQLITE_OK;
}

Block *findBlock(LogState &s, sqlite3_int64 off) {
  for (Block &b : s.blocks)
    if (b.off == off) {
      b.age = ++s.clock;
      return &b;
    }
  return nullptr;
}

// A block for `off`, empty; the least recently used one is written out
// first when all are taken.
int takeBlock(LayerFile *f, sqlite3_int64 off, Block **out) {
  LogState &s = *f->log;
  Block *victim = nullptr;
  for (Block &b : s.blocks) {
    if (b.off == -1) {
      victim = &b;
      break;
    }
    if (!victim || b.age < victim->age) victim = &b;
  }
  const int rc = flushBlock(f, *victim);
  if (rc != SQLITE_OK) return rc;
  forget(*victim);
  if (!victim->data) {
    victim->data.reset(new (std::nothrow) char[kLogBlockBytes]);
    if (!victim->data) return SQLITE_NOMEM;
  }
  victim->off = off;
  victim->age = ++s.clock;
  *out = victim;
  return SQLITE_OK;
}

// A block for `off` holding what the file has there.
int loadBlock(LayerFile *f, sqlite3_int64 off, Block **out) {
  sqlite3_int64 end = 0;
  int rc = knownFileEnd(f, &end);
  if (rc != SQLITE_OK) return rc;
  Block *b = nullptr;
  rc = takeBlock(f, off, &b);
  if (rc != SQLITE_OK) return rc;
  const int have = int(std::clamp<sqlite3_int64>(end - off, 0, kLogBlockBytes));
  if (have > 0) {
    rc = realMethods(f)->xRead(f->real, b->data.get(), have, off);
    if (rc != SQLITE_OK) {
      forget(*b);
      return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_IOERR_READ : rc;
    }
  }
  b->vlo = 0;
  b->vhi = have;
  *out = b;
  return SQLITE_OK;
}

// ---- The log's methods.

int logRead(LayerFile *f, char *out, int n, sqlite3_int64 off) {
  LogState &s = *f->log;
  const bool follows = s.lastReadEnd >= 0 && off >= s.lastReadEnd && off - s.lastReadEnd <= kFollowingGap;
  s.following = follows ? s.following + 1 : 0;
  s.lastReadEnd = off + n;
  while (n > 0) {
    const sqlite3_int64 boff = off / kLogBlockBytes * kLogBlockBytes;
    const int at = int(off - boff);
    const int k = std::min(n, kLogBlockBytes - at);
    Block *b = findBlock(s, boff);
    if (b && (at < b->vlo || at + k > b->vhi)) {
      // Partly held: the file gets what the block has, then is read.
      int rc = flushBlock(f, *b);
      if (rc != SQLITE_OK) return rc;
      forget(*b);
      b = nullptr;
    }
    if (!b && s.following >= kFollowingReads) {
      const int rc = loadBlock(f, boff, &b);
      if (rc != SQLITE_OK) return rc;
    }
    if (!b) {
      // Neither held nor read by blocks: straight from the file.
      const int rc = realMethods(f)->xRead(f->real, out, k, off);
      if (rc == SQLITE_IOERR_SHORT_READ) {
        std::memset(out + k, 0, size_t(n - k));
        return rc;
      }
      if (rc != SQLITE_OK) return rc;
      out += k;
      off += k;
      n -= k;
      continue;
    }
    if (at + k > b->vhi) {
      // The end of the file: what there is, then zeros, as SQLite expects.
      const int have = std::max(0, b->vhi - at);
      if (have > 0) std::memcpy(out, b->data.get() + at, size_t(have));
      std::memset(out + have, 0, size_t(n - have));
      return SQLITE_IOERR_SHORT_READ;
    }
    std::memcpy(out, b->data.get() + at, size_t(k));
    out += k;
    off += k;
    n -= k;
  }
  return SQLITE_OK;
}

int logWrite(LayerFile *f, const char *in, int n, sqlite3_int64 off) {
  LogState &s = *f->log;
  const bool commitData = s.commitFramePending;
  s.commitFramePending = false;
  // A frame header (24 bytes) whose second word is not zero ends a commit:
  // the page that follows it is the commit's last write.
  if (n == 24 && (in[4] | in[5] | in[6] | in[7]) != 0) s.commitFramePending = true;
  while (n > 0) {
    const sqlite3_int64 boff = off / kLogBlockBytes * kLogBlockBytes;
    const int at = int(off - boff);
    const int k = std::min(n, kLogBlockBytes - at);
    Block *b = findBlock(s, boff);
    if (b && (at > b->vhi || at + k < b->vlo)) {
      int rc = flushBlock(f, *b);
      if (rc != SQLITE_OK) return rc;
      forget(*b);
      b = nullptr;
    }
    if (!b) {
      sqlite3_int64 end = 0;
      int rc = knownFileEnd(f, &end);
      if (rc != SQLITE_OK) return rc;
      if (off >= end || (at == 0 && k == kLogBlockBytes)) {
        // Past the end of the file, or the whole block: nothing to read.
        rc = takeBlock(f, boff, &b);
        if (rc != SQLITE_OK) return rc;
        b->vlo = b->vhi = at;
      } else {
        rc = loadBlock(f, boff, &b);
        if (rc != SQLITE_OK) return rc;
      }
    }
    std::memcpy(b->data.get() + at, in, size_t(k));
    b->vlo = std::min(b->vlo, at);
    b->vhi = std::max(b->vhi, at + k);
    if (b->dirty()) {
      b->dlo = std::min(b->dlo, at);
      b->dhi = std::max(b->dhi, at + k);
    } else {
      b->dlo = at;
      b->dhi = at + k;
    }
    in += k;
    off += k;
    n -= k;
  }
  return commitData ? flushAll(f) : SQLITE_OK;
}

int logFileSize(LayerFile *f, sqlite3_int64 *size) {
  sqlite3_int64 end = 0;
  const int rc = knownFileEnd(f, &end);
  if (rc != SQLITE_OK) return rc;
  for (const Block &b : f->log->blocks)
    if (b.off >= 0 && b.dirty()) end = std::max(end, b.off + b.dhi);
  *size = end;
  return SQLITE_OK;
}

// ---- One method table for every file; a log's own behaviour where it
// differs, and the database's locks and barrier pass the log's bytes on.

LayerFile *self(sqlite3_file *p) { return reinterpret_cast<LayerFile *>(p); }

int xClose(sqlite3_file *p) {
  LayerFile *f = self(p);
  int rc = SQLITE_OK;
  if (f->log) {
    rc = flushAll(f);
    if (f->dbFile && f->dbFile->logFile == f) f->dbFile->logFile = nullptr;
    delete f->log;
    f->log = nullptr;
  }
  if (f->logFile) {
    f->logFile->dbFile = nullptr;
    f->logFile = nullptr;
  }
  const int closed = realMethods(f)->xClose(f->real);
  return rc != SQLITE_OK ? rc : closed;
}

int xRead(sqlite3_file *p, void *buf, int n, sqlite3_int64 off) {
  LayerFile *f = self(p);
  if (f->log) return logRead(f, static_cast<char *>(buf), n, off);
  return realMethods(f)->xRead(f->real, buf, n, off);
}

int xWrite(sqlite3_file *p, const void *buf, int n, sqlite3_int64 off) {
  LayerFile *f = self(p);
  if (f->log) return logWrite(f, static_cast<const char *>(buf), n, off);
  return realMethods(f)->xWrite(f->real, buf, n, off);
}

int xTruncate(sqlite3_file *p, sqlite3_int64 size) {
  LayerFile *f = self(p);
  if (f->log) {
    const int rc = flushAll(f);
    if (rc != SQLITE_OK) return rc;
    dropAll(f);
  }
  return realMethods(f)->xTruncate(f->real, size);
}

int xSync(sqlite3_file *p, int flags) {
  LayerFile *f = self(p);
  const int rc = flushAll(f->log ? f : f->logFile);
  if (rc != SQLITE_OK) return rc;
  if (f->log) f->log->wbLo = f->log->wbHi = 0;
  return realMethods(f)->xSync(f->real, flags);
}

int xFileSize(sqlite3_file *p, sqlite3_int64 *size) {
  LayerFile *f = self(p);
  if (f->log) return logFileSize(f, size);
  return realMethods(f)->xFileSize(f->real, size);
}

int xLock(sqlite3_file *p, int level) { return realMethods(self(p))->xLock(self(p)->real, level); }
int xUnlock(sqlite3_file *p, int level) { return realMethods(self(p))->xUnlock(self(p)->real, level); }
int xCheckReservedLock(sqlite3_file *p, int *out) {
  return realMethods(self(p))->xCheckReservedLock(self(p)->real, out);
}

int xFileControl(sqlite3_file *p, int op, void *arg) {
  LayerFile *f = self(p);
  if (f->log) {
    const int rc = flushAll(f);
    if (rc != SQLITE_OK) return rc;
  }
  if (op == SQLITE_FCNTL_COMMIT_PHASETWO && f->logFile) {
    // The commit is complete: its log bytes are in the file already.
    if (flushAll(f->logFile) == SQLITE_OK) dropAll(f->logFile);
  }
  return realMethods(f)->xFileControl(f->real, op, arg);
}

int xSectorSize(sqlite3_file *p) { return realMethods(self(p))->xSectorSize(self(p)->real); }
int xDeviceCharacteristics(sqlite3_file *p) {
  return realMethods(self(p))->xDeviceCharacteristics(self(p)->real);
}

bool hasShm(LayerFile *f) { return realMethods(f)->iVersion >= 2 && realMethods(f)->xShmMap; }

int xShmMap(sqlite3_file *p, int region, int size, int extend, void volatile **out) {
  if (!hasShm(self(p))) return SQLITE_IOERR_SHMMAP;
  return realMethods(self(p))->xShmMap(self(p)->real, region, size, extend, out);
}

// A lock of the shared index changes what this connection may see of the
// log: the log's bytes go to the file first, and blocks read before it are
// not used after it.
int xShmLock(sqlite3_file *p, int offset, int n, int flags) {
  LayerFile *f = self(p);
  if (!hasShm(f)) return SQLITE_IOERR_SHMLOCK;
  if (LayerFile *log = f->logFile) {
    const int rc = flushAll(log);
    if (rc != SQLITE_OK && (flags & SQLITE_SHM_LOCK)) return rc;
    // Unlocking: what could not be written belongs to a transaction that
    // failed (a commit's bytes are written before it returns).
    dropAll(log);
  }
  return realMethods(f)->xShmLock(f->real, offset, n, flags);
}

// Other connections see a commit once the shared index says so: the log's
// bytes are in the file before that.
void xShmBarrier(sqlite3_file *p) {
  LayerFile *f = self(p);
  flushAll(f->logFile);
  if (hasShm(f)) realMethods(f)->xShmBarrier(f->real);
}

int xShmUnmap(sqlite3_file *p, int deleteFlag) {
  LayerFile *f = self(p);
  if (f->logFile && flushAll(f->logFile) == SQLITE_OK) dropAll(f->logFile);
  if (!hasShm(f)) return SQLITE_OK;
  return realMethods(f)->xShmUnmap(f->real, deleteFlag);
}

int xFetch(sqlite3_file *p, sqlite3_int64 off, int n, void **out) {
  if (realMethods(self(p))->iVersion < 3) {
    *out = nullptr;
    return SQLITE_OK;
  }
  return realMethods(self(p))->xFetch(self(p)->real, off, n, out);
}
int xUnfetch(sqlite3_file *p, sqlite3_int64 off, void *ptr) {
  if (realMethods(self(p))->iVersion < 3) return SQLITE_OK;
  return realMethods(self(p))->xUnfetch(self(p)->real, off, ptr);
}

const sqlite3_io_methods kMethods = {
    3,         xClose,          xRead,    xWrite,  xTruncate,  xSync,       xFileSize,
    xLock,     xUnlock,         xCheckReservedLock,          xFileControl, xSectorSize,
    xDeviceCharacteristics,     xShmMap,  xShmLock, xShmBarrier, xShmUnmap, xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs *, const char *name, sqlite3_file *p, int flags, int *outFlags) {
  LayerFile *f = self(p);
  f->base.pMethods = nullptr;
  f->real = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(p) + kRealFileOffset);
  f->log = nullptr;
  f->logFile = nullptr;
  f->dbFile = nullptr;
  const int rc = g_real->xOpen(g_real, name, f->real, flags, outFlags);
  if (rc != SQLITE_OK) return rc;
  if ((flags & SQLITE_OPEN_WAL) && name) {
    f->log = new (std::nothrow) LogState;
    if (f->log) {
      f->log->path = name;
      sqlite3_file *db = sqlite3_database_file_object(name);
      if (db && db->pMethods == &kMethods) {
        f->dbFile = self(db);
        f->dbFile->logFile = f;
      }
    }
  }
  p->pMethods = &kMethods;
  return rc;
}

}  // namespace

const char *suiteFileLayerName() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_initialize();
    g_real = sqlite3_vfs_find(nullptr);
    g_layer = *g_real;
    g_layer.iVersion = std::min(g_real->iVersion, 3);
    g_layer.szOsFile = int(kRealFileOffset) + g_real->szOsFile;
    g_layer.zName = "halvern-logblocks";
    g_layer.pNext = nullptr;
    g_layer.xOpen = xOpen;
    sqlite3_vfs_register(&g_layer, 0);
  });
  return g_layer.zName;
}

}  // namespace hv::db
