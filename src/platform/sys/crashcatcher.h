#pragma once
// What the exception reporter needs at the level of signals and threads:
// the fatal-signal handler that writes a crash file with async-signal-safe
// calls only, the reading of such a file at the next start, and the stack
// of another thread (taken by a signal sent to it).
#include "platform/sys/exceptionreporter.h"

#include <pthread.h>

namespace hv::sys {

// Installs the handlers of SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT
// (once); a later call only changes the crash file's path.
void installFatalSignalHandlers(const QString &crashFilePath);
// After a fatal error has been reported the normal way, a following abort
// writes no crash file.
void markFatalErrorReported();
// True when `path` is a crash file name written by this process family
// ("<program>_crash_<pid>.txt"); `pid` gets the writer's process id.
bool isCrashFileName(const QString &fileName, qint64 *pid);
// Turns a crash file into the error it describes.
bool readCrashFile(const QString &path, ExceptionInfo *info);
// The call stack of `thread` (a thread of this process), empty when the
// thread does not answer within `timeoutMs`.
QStringList stackOfThread(pthread_t thread, int timeoutMs);

}  // namespace hv::sys
