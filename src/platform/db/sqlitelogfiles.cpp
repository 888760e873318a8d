#include "platform/db/sqlitelogfiles.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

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

std::function<bool(const char *, long long, int)> &writeFault() {
  static std::function<bool(const char *, long long, int)> fault;
  return fault;
}

struct LogState;

// What SQLite sees as a file of ours; SQLite's own file follows it in the
// same allocation.
struct LayerFile {
  sqlite3_file base;
  sqlite3_file *real;
  LogState *log;       // the log's blocks (logs only)
  LayerFile *logFile;  // a database's open log
  LayerFile *dbFile;   // a log's database
  const char *name;    // as SQLite opened it (valid until closed)
  int commitError;     // a database's commit whose log bytes could not be written when it was published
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

// Small writes in the zero-filled stretch are kept as they are.
constexpr int kMarkBytes = 64;

struct Mark {
  sqlite3_int64 off;
  int size;
  char bytes[kMarkBytes];
};

struct LogState {
  std::vector<std::unique_ptr<Block>> pool;  // at most kLogBlocks
  std::map<sqlite3_int64, Block *> held;      // the blocks in use, by offset
  std::vector<Block *> spare;                 // the blocks not in use
  unsigned clock = 0;
  sqlite3_int64 fileEnd = -1;   // the file's size as last known; -1: unknown
  // The zero-filled stretch: SQLite sizing a large value appends pages of
  // zeros (and their frame headers) that it overwrites before the commit.
  // While `tail` is set, the log from `tailFrom` to `tailEnd` is not in the
  // file: it is what the blocks hold there, else zeros but for the small
  // writes kept in `marks`. It reaches the file in order, before anything
  // after it and before the log is synced.
  bool tail = false;
  sqlite3_int64 tailFrom = 0, tailEnd = 0;
  std::vector<Mark> marks;  // in the order of the log (only ever added at its end)
  size_t firstMark = 0;     // marks before it are in the file
  std::unique_ptr<char[]> scratch;
  sqlite3_int64 lastWriteEnd = -1;  // where the last write ended
  bool lastWriteHeader = false;     // and whether it was a frame header
  sqlite3_int64 lastReadEnd = -1;
  int following = 0;
  sqlite3_int64 wbLo = 0, wbHi = 0;  // written to the file, not yet handed to the disk
  bool commitFramePending = false;
  sqlite3_int64 lastReadOff = -1;    // where the last read started
  sqlite3_int64 lastHeaderOff = -1;  // the frame header last appended in this transaction
  int fd = -1;                       // for starting write-back; -2: none to be had
  std::string path;
  ~LogState() {
    if (fd >= 0) ::close(fd);
  }
};

constexpr int kFrameHeaderBytes = 24;

const sqlite3_io_methods *realMethods(LayerFile *f) { return f->real->pMethods; }

bool faultyWrite(LayerFile *f, sqlite3_int64 off, sqlite3_int64 n) {
  return writeFault() && writeFault()(f->name ? f->name : "", off, int(n));
}

int realWrite(LayerFile *f, const char *p, sqlite3_int64 n, sqlite3_int64 off) {
  if (faultyWrite(f, off, n)) return SQLITE_FULL;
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

// Reads from the file; past its end, zeros and SQLite's short-read answer.
int realRead(LayerFile *f, char *out, int n, sqlite3_int64 off) {
  return n > 0 ? realMethods(f)->xRead(f->real, out, n, off) : SQLITE_OK;
}

bool allZero(const char *p, int n) { return n > 0 && p[0] == 0 && std::memcmp(p, p + 1, size_t(n - 1)) == 0; }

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

void addMark(LogState &s, sqlite3_int64 off, const char *bytes, int size) {
  Mark m;
  m.off = off;
  m.size = size;
  std::memcpy(m.bytes, bytes, size_t(size));
  s.marks.push_back(m);
}

// The zero-filled stretch's bytes from `lo` to `hi` (zeros past its end).
void tailBytes(const LogState &s, char *out, sqlite3_int64 lo, sqlite3_int64 hi) {
  std::memset(out, 0, size_t(hi - lo));
  auto it = std::lower_bound(s.marks.begin() + std::ptrdiff_t(s.firstMark), s.marks.end(), lo - kMarkBytes,
                             [](const Mark &m, sqlite3_int64 at) { return m.off < at; });
  for (; it != s.marks.end() && it->off < hi; ++it) {
    const sqlite3_int64 from = std::max(lo, it->off);
    const sqlite3_int64 to = std::min(hi, it->off + it->size);
    if (from < to) std::memcpy(out + (from - lo), it->bytes + (from - it->off), size_t(to - from));
  }
}

// Once the file has the whole stretch, it is gone.
void settleTail(LogState &s) {
  if (!s.tail) return;
  if (s.tailFrom >= s.tailEnd) {
    s.tail = false;
    s.marks.clear();
    s.firstMark = 0;
    return;
  }
  while (s.firstMark < s.marks.size() && s.marks[s.firstMark].off + s.marks[s.firstMark].size <= s.tailFrom)
    ++s.firstMark;
}

Block *findBlock(LogState &s, sqlite3_int64 off) {
  const auto it = s.held.find(off);
  if (it == s.held.end()) return nullptr;
  it->second->age = ++s.clock;
  return it->second;
}

// Makes the block hold the stretch's bytes from `from` to `to` that it
// does not hold yet, as bytes to be written; false (the block unchanged)
// when what it holds lies apart from them.
bool holdTail(LogState &s, Block &b, sqlite3_int64 from, sqlite3_int64 to) {
  const int lo = int(std::clamp<sqlite3_int64>(from - b.off, 0, kLogBlockBytes));
  const int hi = int(std::clamp<sqlite3_int64>(to - b.off, 0, kLogBlockBytes));
  if (lo >= hi) return false;
  if (b.vlo == b.vhi) b.vlo = b.vhi = lo;
  if (b.vlo > hi || b.vhi < lo) return false;
  if (b.vlo > lo) {
    tailBytes(s, b.data.get() + lo, b.off + lo, b.off + b.vlo);
    b.vlo = lo;
  }
  if (b.vhi < hi) {
    tailBytes(s, b.data.get() + b.vhi, b.off + b.vhi, b.off + hi);
    b.vhi = hi;
  }
  b.dlo = b.dirty() ? std::min(b.dlo, lo) : lo;
  b.dhi = std::max(b.dirty() ? b.dhi : lo, hi);
  return true;
}

int flushBlock(LayerFile *f, Block &b);

// Writes the zero-filled stretch into the file up to `upTo` (the blocks'
// bytes where they hold them), in order.
int writeTailTo(LayerFile *f, sqlite3_int64 upTo) {
  LogState &s = *f->log;
  while (s.tail && s.tailFrom < upTo) {
    const sqlite3_int64 boff = s.tailFrom / kLogBlockBytes * kLogBlockBytes;
    const sqlite3_int64 to = std::min(boff + kLogBlockBytes, s.tailEnd);
    Block *c = findBlock(s, boff);
    if (c && holdTail(s, *c, s.tailFrom, to)) {
      // The block holds what it holds; the rest of its part of the
      // stretch joins it, then it goes to the file.
      const int rc = flushBlock(f, *c);
      if (rc != SQLITE_OK) return rc;
      continue;
    }
    if (!s.scratch) {
      s.scratch.reset(new (std::nothrow) char[kLogBlockBytes]);
      if (!s.scratch) return SQLITE_NOMEM;
    }
    const sqlite3_int64 end = std::min(to, upTo);
    tailBytes(s, s.scratch.get(), s.tailFrom, end);
    const int rc = realWrite(f, s.scratch.get(), end - s.tailFrom, s.tailFrom);
    if (rc != SQLITE_OK) return rc;
    startWriteback(f, s.tailFrom, end);
    s.fileEnd = std::max(s.fileEnd, end);
    s.tailFrom = end;
    settleTail(s);
  }
  return SQLITE_OK;
}

int flushBlock(LayerFile *f, Block &b) {
  if (!b.dirty()) return SQLITE_OK;
  LogState &s = *f->log;
  if (s.tail && b.off + b.dlo > s.tailFrom) {
    // What of the stretch lies before the block's bytes reaches the file
    // first.
    if (b.off + b.dlo >= s.tailEnd) {
      const int rc = writeTailTo(f, s.tailEnd);
      if (rc != SQLITE_OK) return rc;
    } else {
      if (b.off > s.tailFrom) {
        const int rc = writeTailTo(f, b.off);
        if (rc != SQLITE_OK) return rc;
      }
      if (s.tail && b.off + b.dlo > s.tailFrom) holdTail(s, b, s.tailFrom, b.off + b.dlo);
    }
    if (!b.dirty()) return SQLITE_OK;
  }
  const int rc = realWrite(f, b.data.get() + b.dlo, b.dhi - b.dlo, b.off + b.dlo);
  if (rc != SQLITE_OK) return rc;
  s.fileEnd = std::max(s.fileEnd, b.off + b.dhi);
  startWriteback(f, b.off + b.dlo, b.off + b.dhi);
  if (s.tail && b.off + b.dlo <= s.tailFrom && s.tailFrom < b.off + b.dhi) s.tailFrom = b.off + b.dhi;
  b.dlo = b.dhi = 0;
  settleTail(s);
  return SQLITE_OK;
}

int flushAll(LayerFile *f) {
  if (!f || !f->log) return SQLITE_OK;
  LogState &s = *f->log;
  // In the order of the file, so that the zero-filled stretch goes out once.
  for (const auto &[off, b] : s.held) {
    const int rc = flushBlock(f, *b);
    if (rc != SQLITE_OK) return rc;
  }
  return s.tail ? writeTailTo(f, s.tailEnd) : SQLITE_OK;
}

void forget(LogState &s, Block &b) {
  if (b.off >= 0) {
    s.held.erase(b.off);
    s.spare.push_back(&b);
  }
  b.off = -1;
  b.vlo = b.vhi = b.dlo = b.dhi = 0;
}

// Lets go of every block (and its memory); what was not written is lost.
void dropAll(LayerFile *f) {
  if (!f || !f->log) return;
  LogState &s = *f->log;
  s.held.clear();
  s.spare.clear();
  s.pool.clear();
  s.fileEnd = -1;
  s.tail = false;
  s.tailFrom = s.tailEnd = 0;
  s.marks.clear();
  s.marks.shrink_to_fit();
  s.firstMark = 0;
  s.scratch.reset();
  s.lastWriteEnd = -1;
  s.lastWriteHeader = false;
  s.lastReadEnd = -1;
  s.following = 0;
  s.commitFramePending = false;
  s.lastReadOff = -1;
  s.lastHeaderOff = -1;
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

// Where the log ends, with what is not in the file yet.
sqlite3_int64 logicalEnd(const LogState &s) {
  sqlite3_int64 end = s.fileEnd;
  if (s.tail) end = std::max(end, s.tailEnd);
  for (auto it = s.held.rbegin(); it != s.held.rend(); ++it)
    if (it->second->dirty()) return std::max(end, it->first + it->second->dhi);
  return end;
}

// A block for `off`, empty; the least recently used one is written out
// first when all are taken.
int takeBlock(LayerFile *f, sqlite3_int64 off, Block **out) {
  LogState &s = *f->log;
  if (s.spare.empty()) {
    if (s.pool.size() < size_t(kLogBlocks)) {
      s.pool.push_back(std::make_unique<Block>());
      s.spare.push_back(s.pool.back().get());
    } else {
      Block *victim = nullptr;
      for (const auto &[o, b] : s.held)
        if (!victim || b->age < victim->age) victim = b;
      const int rc = flushBlock(f, *victim);
      if (rc != SQLITE_OK) return rc;
      forget(s, *victim);
    }
  }
  Block *b = s.spare.back();
  if (!b->data) {
    b->data.reset(new (std::nothrow) char[kLogBlockBytes]);
    if (!b->data) return SQLITE_NOMEM;
  }
  s.spare.pop_back();
  b->off = off;
  b->vlo = b->vhi = b->dlo = b->dhi = 0;
  b->age = ++s.clock;
  s.held[off] = b;
  *out = b;
  return SQLITE_OK;
}

// A block for `off` holding what the log has of the zero-filled stretch
// there and, with `withFilePart`, what the file has before the file's end.
int fillBlock(LayerFile *f, sqlite3_int64 off, bool withFilePart, Block **out) {
  sqlite3_int64 end = 0;
  int rc = knownFileEnd(f, &end);
  if (rc != SQLITE_OK) return rc;
  Block *b = nullptr;
  rc = takeBlock(f, off, &b);
  if (rc != SQLITE_OK) return rc;
  LogState &s = *f->log;
  const int fileBytes = int(std::clamp<sqlite3_int64>(end - off, 0, kLogBlockBytes));
  const int tailLo = s.tail ? int(std::clamp<sqlite3_int64>(s.tailFrom - off, 0, kLogBlockBytes)) : 0;
  const int tailHi = s.tail ? int(std::clamp<sqlite3_int64>(s.tailEnd - off, 0, kLogBlockBytes)) : 0;
  b->vlo = b->vhi = tailLo < tailHi ? tailLo : fileBytes;
  if (withFilePart && fileBytes > 0) {
    rc = realRead(f, b->data.get(), fileBytes, off);
    if (rc != SQLITE_OK) {
      forget(s, *b);
      return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_IOERR_READ : rc;
    }
    b->vlo = 0;
    b->vhi = fileBytes;
  }
  if (tailLo < tailHi) {
    if (b->vhi < tailLo) {
      // Nothing was ever written between (a hole): zeros.
      std::memset(b->data.get() + b->vhi, 0, size_t(tailLo - b->vhi));
    }
    tailBytes(s, b->data.get() + tailLo, off + tailLo, off + tailHi);
    b->vlo = std::min(b->vlo, tailLo);
    b->vhi = std::max(b->vhi, tailHi);
    b->dlo = tailLo;
    b->dhi = tailHi;
  }
  *out = b;
  return SQLITE_OK;
}

// ---- The log's methods.

// The block at `boff` no longer holds anything from `at` on.
int releaseFrom(LayerFile *f, sqlite3_int64 boff, int at) {
  LogState &s = *f->log;
  const auto it = s.held.find(boff);
  if (it == s.held.end()) return SQLITE_OK;
  Block &h = *it->second;
  if (h.vhi <= at) return SQLITE_OK;
  if (h.dirty() && h.dhi > at) {
    const int rc = flushBlock(f, h);
    if (rc != SQLITE_OK) return rc;
  }
  if (h.vlo >= at) forget(s, h);
  else h.vhi = at;
  return SQLITE_OK;
}

// A stretch of one block that no block holds: the file's bytes, but the
// zero-filled stretch's where it lies.
int readUnheld(LayerFile *f, char *out, int k, int n, sqlite3_int64 off) {
  LogState &s = *f->log;
  int done = 0;
  if (s.tail && off < s.tailEnd && off + k > s.tailFrom) {
    const int before = int(std::clamp<sqlite3_int64>(s.tailFrom - off, 0, k));
    const int upTo = int(std::clamp<sqlite3_int64>(s.tailEnd - off, 0, k));
    // Short of the stretch, past the file's end: never written, zeros.
    const int rc = realRead(f, out, before, off);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    tailBytes(s, out + before, off + before, off + upTo);
    done = upTo;
  }
  const int rc = realRead(f, out + done, k - done, off + done);
  if (rc == SQLITE_IOERR_SHORT_READ) std::memset(out + k, 0, size_t(n - k));
  return rc;
}

int repairChecksums(LayerFile *f, char *out, sqlite3_int64 off, bool *handled);

int logRead(LayerFile *f, char *out, int n, sqlite3_int64 off) {
  LogState &s = *f->log;
  if (n == 8) {
    bool handled = false;
    const int rc = repairChecksums(f, out, off, &handled);
    if (handled) return rc;
  }
  s.lastReadOff = off;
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
      forget(s, *b);
      b = nullptr;
    }
    if (!b) {
      sqlite3_int64 end = 0;
      int rc = knownFileEnd(f, &end);
      if (rc != SQLITE_OK) return rc;
      const bool inTail = s.tail && off < s.tailEnd && off + k > s.tailFrom;
      if (!inTail && s.following >= kFollowingReads && off < end) {
        rc = fillBlock(f, boff, true, &b);
        if (rc != SQLITE_OK) return rc;
      } else {
        // Not kept: the zero-filled stretch is about to be overwritten,
        // scattered reads are not read again.
        rc = readUnheld(f, out, k, n, off);
        if (rc != SQLITE_OK) return rc;
        out += k;
        off += k;
        n -= k;
        continue;
      }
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

// Puts bytes into the log as the file will have them (blocks, the
// zero-filled stretch); `newFrame`: a page appended right after its header.
int storeBytes(LayerFile *f, const char *in, int n, sqlite3_int64 off, bool newFrame) {
  LogState &s = *f->log;
  while (n > 0) {
    const sqlite3_int64 boff = off / kLogBlockBytes * kLogBlockBytes;
    const int at = int(off - boff);
    const int k = std::min(n, kLogBlockBytes - at);
    int rc = SQLITE_OK;
    // Pages of zeros appended to the log (a large value's pages hold the
    // number of the next one in their first bytes), and the frame headers
    // between them, are kept as such, not written out.
    const bool atTailEnd = s.tail && off == s.tailEnd;
    const bool toTail = (atTailEnd && k <= kMarkBytes) ||
                        ((atTailEnd || (newFrame && k >= 4096)) && k > kMarkBytes && allZero(in + kMarkBytes, k - kMarkBytes));
    if (toTail) {
      // A block holding what the file had from here on (an earlier log's
      // frames) lets go of it: the stretch says what the log is now.
      rc = releaseFrom(f, boff, at);
      if (rc != SQLITE_OK) return rc;
    }
    if (atTailEnd && k <= kMarkBytes) {
      addMark(s, off, in, k);
      s.tailEnd += k;
      in += k;
      off += k;
      n -= k;
      continue;
    }
    if (toTail) {
      if (!s.tail) {
        s.tail = true;
        s.tailFrom = s.tailEnd = off;
      }
      if (!allZero(in, kMarkBytes)) addMark(s, off, in, kMarkBytes);
      s.tailEnd += k;
      in += k;
      off += k;
      n -= k;
      continue;
    }
    Block *b = findBlock(s, boff);
    if (b && (at > b->vhi || at + k < b->vlo)) {
      rc = flushBlock(f, *b);
      if (rc != SQLITE_OK) return rc;
      forget(s, *b);
      b = nullptr;
    }
    if (!b) {
      sqlite3_int64 end = 0;
      rc = knownFileEnd(f, &end);
      if (rc != SQLITE_OK) return rc;
      const bool past = off >= end;
      rc = fillBlock(f, boff, !past && !(at == 0 && k == kLogBlockBytes), &b);
      if (rc != SQLITE_OK) return rc;
      if (b->vhi < at || b->vlo > at + k) {
        // Apart from what the block holds (past the file's end, a gap
        // left): the block starts where the write does.
        rc = flushBlock(f, *b);
        if (rc != SQLITE_OK) return rc;
        b->vlo = b->vhi = at;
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
    if (s.tail && off + k > s.tailEnd) s.tailEnd = off + k;
    in += k;
    off += k;
    n -= k;
  }
  return SQLITE_OK;
}

int logWrite(LayerFile *f, const char *in, int n, sqlite3_int64 off) {
  LogState &s = *f->log;
  const bool commitData = s.commitFramePending;
  s.commitFramePending = false;
  // A frame header whose second word is not zero ends a commit: the page
  // that follows it is the commit's last write. A header written over the
  // frame just read (SQLite filling in checksums at the commit) is itself
  // the last write of its frame.
  const bool header = n == kFrameHeaderBytes;
  const bool commitHeader = header && (in[4] | in[5] | in[6] | in[7]) != 0;
  const bool rewrite = header && off == s.lastReadOff;
  if (commitHeader && !rewrite) s.commitFramePending = true;
  if (header && !rewrite) s.lastHeaderOff = off;
  // A page right after its frame header is a new frame: nothing after it is
  // in the log yet (SQLite appends frames in order).
  const bool newFrame = !s.tail && !header && off == s.lastWriteEnd && s.lastWriteHeader;
  s.lastWriteEnd = off + n;
  s.lastWriteHeader = header;
  const int rc = storeBytes(f, in, n, off, newFrame);
  if (rc != SQLITE_OK) return rc;
  return commitData || (commitHeader && rewrite) ? flushAll(f) : SQLITE_OK;
}

// ---- Checksums of a commit that SQLite left without them.
//
// Each frame header holds the log's two salts and a running checksum over
// every frame of the log so far (its first 8 header bytes and its page);
// recovery after a crash keeps frames up to the last commit whose chain is
// whole. When a transaction rewrites a page it had already spilled to the
// log, SQLite writes the frames that follow without salts and checksums and
// fills them in at the commit, starting from the checksum of the frame
// before the first rewritten one, which it reads (8 bytes). Rolled back to
// a savepoint taken before that rewrite, SQLite 3.40 still starts from
// there: from a frame past the commit, or one written without checksums.
// The commit then reaches the file with frames recovery throws away.

std::uint32_t be32(const unsigned char *p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}
std::uint32_t le32(const unsigned char *p) {
  return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]);
}
void putBe32(unsigned char *p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

// The log format's checksum: the bytes as pairs of 32-bit words, in the
// byte order the log's magic number names.
void addChecksum(bool bigEndian, const unsigned char *p, int n, std::uint32_t sum[2]) {
  for (int i = 0; i + 8 <= n; i += 8) {
    sum[0] += (bigEndian ? be32(p + i) : le32(p + i)) + sum[1];
    sum[1] += (bigEndian ? be32(p + i + 4) : le32(p + i + 4)) + sum[0];
  }
}

// Reads the log as SQLite would, without counting as one of its reads.
int readQuietly(LayerFile *f, unsigned char *out, int n, sqlite3_int64 off) {
  LogState &s = *f->log;
  const sqlite3_int64 lastReadEnd = s.lastReadEnd, lastReadOff = s.lastReadOff;
  const int following = s.following;
  const int rc = logRead(f, reinterpret_cast<char *>(out), n, off);
  s.lastReadEnd = lastReadEnd;
  s.lastReadOff = lastReadOff;
  s.following = following;
  return rc;
}

// An 8-byte read of a frame's checksum at or past the commit just written,
// or of a frame written without one: the frames from the last one with a
// whole chain up to there get their salts and checksums, and the read
// answers the checksum of the last. Anything else is left to the ordinary
// read (`handled` false).
int repairChecksums(LayerFile *f, char *out, sqlite3_int64 off, bool *handled) {
  LogState &s = *f->log;
  *handled = false;
  if (s.lastHeaderOff < 0) return SQLITE_OK;  // no frame written in this transaction
  unsigned char walHeader[32];
  if (readQuietly(f, walHeader, 32, 0) != SQLITE_OK) return SQLITE_OK;
  const std::uint32_t magic = be32(walHeader);
  const std::uint32_t pageSize = be32(walHeader + 8);
  if ((magic & ~1u) != 0x377f0682u || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
    return SQLITE_OK;
  const bool bigEndian = (magic & 1u) != 0;
  const sqlite3_int64 frameBytes = kFrameHeaderBytes + sqlite3_int64(pageSize);
  auto frameOffset = [&](sqlite3_int64 frame) { return 32 + (frame - 1) * frameBytes; };
  if (off < 32 + 16 || (off - 32 - 16) % frameBytes != 0) return SQLITE_OK;
  const sqlite3_int64 asked = (off - 32 - 16) / frameBytes + 1;
  const sqlite3_int64 last = (s.lastHeaderOff - 32) / frameBytes + 1;
  if (s.lastHeaderOff < 32 || (s.lastHeaderOff - 32) % frameBytes != 0) return SQLITE_OK;
  unsigned char head[kFrameHeaderBytes];
  auto salted = [&](sqlite3_int64 frame, bool *yes) {
    const int rc = readQuietly(f, head, kFrameHeaderBytes, frameOffset(frame));
    *yes = rc == SQLITE_OK && std::memcmp(head + 8, walHeader + 16, 8) == 0;
    return rc;
  };
  bool whole = false;
  if (asked < last) {
    if (salted(asked, &whole) != SQLITE_OK || whole) return SQLITE_OK;
  }
  *handled = true;
  const sqlite3_int64 upTo = std::min(asked, last);
  sqlite3_int64 from = upTo;
  std::uint32_t sum[2] = {be32(walHeader + 24), be32(walHeader + 28)};
  for (; from >= 1; --from) {
    const int rc = salted(from, &whole);
    if (rc != SQLITE_OK) return rc;
    if (whole) {
      sum[0] = be32(head + 16);
      sum[1] = be32(head + 20);
      break;
    }
  }
  std::vector<unsigned char> frame(static_cast<size_t>(frameBytes));
  for (sqlite3_int64 i = std::max<sqlite3_int64>(from, 0) + 1; i <= upTo; ++i) {
    int rc = readQuietly(f, frame.data(), int(frameBytes), frameOffset(i));
    if (rc != SQLITE_OK) return rc;
    std::memcpy(frame.data() + 8, walHeader + 16, 8);
    addChecksum(bigEndian, frame.data(), 8, sum);
    addChecksum(bigEndian, frame.data() + kFrameHeaderBytes, int(pageSize), sum);
    putBe32(frame.data() + 16, sum[0]);
    putBe32(frame.data() + 20, sum[1]);
    rc = storeBytes(f, reinterpret_cast<const char *>(frame.data()), kFrameHeaderBytes, frameOffset(i), false);
    if (rc != SQLITE_OK) return rc;
  }
  // Nothing of the commit may wait for the barrier: a failure is the
  // commit's own.
  const int rc = flushAll(f);
  if (rc != SQLITE_OK) return rc;
  putBe32(reinterpret_cast<unsigned char *>(out), sum[0]);
  putBe32(reinterpret_cast<unsigned char *>(out) + 4, sum[1]);
  return SQLITE_OK;
}

int logFileSize(LayerFile *f, sqlite3_int64 *size) {
  sqlite3_int64 end = 0;
  const int rc = knownFileEnd(f, &end);
  if (rc != SQLITE_OK) return rc;
  *size = logicalEnd(*f->log);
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
  if (faultyWrite(f, off, n)) return SQLITE_FULL;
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
  if (op == SQLITE_FCNTL_COMMIT_PHASETWO) {
    // The commit is complete: its log bytes are in the file already.
    if (f->logFile && flushAll(f->logFile) == SQLITE_OK) dropAll(f->logFile);
    if (const int failed = f->commitError) {
      // They were not when it was published (see xShmBarrier).
      f->commitError = SQLITE_OK;
      return failed;
    }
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
  // The shared index is a file of its own ("-shm"), grown as it is mapped:
  // on a full disk SQLite's own layer answers SQLITE_IOERR_SHMSIZE.
  if (writeFault() && writeFault()((std::string(self(p)->name ? self(p)->name : "") + "-shm").c_str(),
                                   (long long)region * size, size))
    return SQLITE_IOERR_SHMSIZE;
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
// bytes are in the file before that. They are there already: the write of
// a commit's last frame (page, or header when SQLite fills in checksums
// afterwards) writes everything out and returns its failure, which fails
// the commit in every sync setting. Should anything be left here and not
// reach the file, the barrier cannot refuse: the commit then returns the
// error at its end (SQLite's second commit phase) instead of success.
void xShmBarrier(sqlite3_file *p) {
  LayerFile *f = self(p);
  const int rc = flushAll(f->logFile);
  if (rc != SQLITE_OK && !f->commitError) f->commitError = rc;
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
  f->name = name;
  f->commitError = SQLITE_OK;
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

void setFileWriteFaultForTesting(std::function<bool(const char *path, long long offset, int size)> fault) {
  writeFault() = std::move(fault);
}

const char *suiteFileLayerName() {
  static std::once_flag once;
  std::call_once(once, [] {
    // No memory statistics: nothing reads them, and keeping them takes a
    // global lock on every allocation of every statement. Refused, and so
    // left as it is, when SQLite was already started.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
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
