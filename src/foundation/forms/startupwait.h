#pragma once
// A program's start-up cannot go on without its writes (the sign-in
// history, the log-in audit row, repairs of interrupted releases): while
// one of these lives, a write waits up to a minute for a database another
// program is writing, instead of the few seconds of ordinary work, and the
// start-up window (the splash window, else the progress window) says what
// it is waiting for. After start-up the ordinary bound applies again.
#include <functional>
#include <memory>

#include <QString>

#include "platform/db/writewait.h"

class TStartupDatabaseWait {
 public:
  explicit TStartupDatabaseWait(int waitMs = hv::db::kStartupWriteWaitMs);
  ~TStartupDatabaseWait();
  TStartupDatabaseWait(const TStartupDatabaseWait &) = delete;
  TStartupDatabaseWait &operator=(const TStartupDatabaseWait &) = delete;

  // The text shown while a start-up write waits.
  QString WaitingText() const;

 private:
  int waitMs_;
  hv::db::ScopedWriteWait wait_;
  std::function<void(bool)> previousHook_;
};
