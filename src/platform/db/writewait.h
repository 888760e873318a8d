#pragma once
// How long a write of the embedded suite waits for a database another
// program is writing, beyond the connection's own bound (Connection::
// writeWait, 5 s): a program's start-up cannot go on without its writes and
// waits longer while a ScopedWriteWait lives.
#include <functional>

namespace hv::db {

// How long a write waits for such a database while a program starts (ms).
constexpr int kStartupWriteWaitMs = 60000;

// While one lives, every write of the embedded suite waits at least `ms`
// for a database another program is writing, instead of its connection's
// own bound.
class ScopedWriteWait {
 public:
  explicit ScopedWriteWait(int ms);
  ~ScopedWriteWait();
  ScopedWriteWait(const ScopedWriteWait &) = delete;
  ScopedWriteWait &operator=(const ScopedWriteWait &) = delete;
  // The longest wait in force now (0: none).
  static int current();

 private:
  int previous_;
};

// The hook setBusyWaitHook installed last, for a caller that adds to it for
// a while and puts it back afterwards.
std::function<void(bool waiting)> busyWaitHook();

}  // namespace hv::db
