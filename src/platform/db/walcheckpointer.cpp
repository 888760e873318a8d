#include "platform/db/walcheckpointer.h"

#include "platform/db/sqlitelogfiles.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace hv::db {

namespace {

// SQLite's own automatic checkpoint threshold.
constexpr int kInlineCheckpointFrames = 1000;
// The background checkpoint waits for this long without a new request, so
// that it does not compete with what the program does right after the
// large write (reading the value back, the next rows of an import).
constexpr std::chrono::milliseconds kQuietBeforeCheckpoint(500);

class Checkpointer {
 public:
  ~Checkpointer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void request(const std::string &file) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      lastRequest_ = std::chrono::steady_clock::now();
      bool known = false;
      for (const std::string &f : pending_)
        if (f == file) known = true;  // already asked for: one run covers both
      if (!known) pending_.push_back(file);
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
  }

  bool waitIdle(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return pending_.empty() && !busy_; });
  }

  int runs() {
    std::lock_guard<std::mutex> lock(mutex_);
    return runs_;
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
      if (pending_.empty()) return;  // stopping with nothing left
      // A quiet moment first (not when the program ends).
      while (!stop_) {
        const auto due = lastRequest_ + kQuietBeforeCheckpoint;
        if (std::chrono::steady_clock::now() >= due) break;
        wake_.wait_until(lock, due);
      }
      const std::string file = pending_.front();
      pending_.pop_front();
      busy_ = true;
      lock.unlock();
      checkpoint(file);
      lock.lock();
      busy_ = false;
      ++runs_;
      if (pending_.empty()) idle_.notify_all();
    }
  }

  // A passive checkpoint: copies what no reader still needs, never blocks
  // a writer; the database file is synced before the log may be reused.
  static void checkpoint(const std::string &file) {
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, suiteFileLayerName()) == SQLITE_OK) {
      sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
      int logFrames = 0, copied = 0;
      sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    }
    // The last connection to close would remove the log after a final
    // checkpoint; the program's own handles are still open, so this one
    // only lets go of the file.
    sqlite3_close_v2(db);
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::string> pending_;
  std::thread thread_;
  std::chrono::steady_clock::time_point lastRequest_;
  bool stop_ = false;
  bool busy_ = false;
  int runs_ = 0;
};

Checkpointer &checkpointer() {
  static Checkpointer instance;
  return instance;
}

int walHook(void *, sqlite3 *db, const char *schema, int frames) {
  if (frames >= kBackgroundCheckpointFrames) {
    const char *file = sqlite3_db_filename(db, schema);
    if (file && *file) {
      checkpointer().request(file);
      return SQLITE_OK;
    }
  }
  // What SQLite's automatic checkpoint does.
  if (frames >= kInlineCheckpointFrames) sqlite3_wal_checkpoint(db, schema);
  return SQLITE_OK;
}

}  // namespace

void installWalCheckpointPolicy(sqlite3 *db) {
  checkpointer();  // made before any handle, so it outlives them all
  sqlite3_wal_hook(db, walHook, nullptr);
}

bool waitForBackgroundCheckpoints(int timeoutMs) { return checkpointer().waitIdle(timeoutMs); }

int backgroundCheckpointsRun() { return checkpointer().runs(); }

}  // namespace hv::db
