#pragma once
// Ending a child process of a test at once (kill -9), as a crash or a
// pulled plug would end a program.
#include <QProcess>

#include <csignal>

namespace hv::test {

// A process that never started or has already ended has no id (0), and
// kill(0, ...) would end the whole process group, the test runner with
// it: such a process is left alone.
inline void killAtOnce(QProcess &process) {
  const qint64 pid = process.processId();
  if (pid > 0) ::kill(pid_t(pid), SIGKILL);
}

}  // namespace hv::test
