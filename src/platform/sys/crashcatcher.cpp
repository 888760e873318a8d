#include "platform/sys/crashcatcher.h"

#include "platform/sys/stacktrace.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <thread>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

namespace hv::sys {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 64;
constexpr size_t kAltStackSize = 64 * 1024;

char gCrashPath[4096];
volatile sig_atomic_t gFatalReported = 0;
volatile sig_atomic_t gInFatalHandler = 0;

// --- async-signal-safe writing -------------------------------------------

void put(int fd, const char *s) {
  size_t n = strlen(s);
  while (n > 0) {
    const ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= size_t(w);
  }
}

void putNumber(int fd, unsigned long long v, int base, int width = 0) {
  char buf[32];
  int i = 0;
  do {
    const int digit = int(v % unsigned(base));
    buf[i++] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
    v /= unsigned(base);
  } while (v && i < 30);
  while (i < width && i < 30) buf[i++] = '0';
  char out[32];
  for (int j = 0; j < i; ++j) out[j] = buf[i - 1 - j];
  out[i] = 0;
  put(fd, out);
}

void putHex(int fd, unsigned long long v) {
  put(fd, "0x");
  putNumber(fd, v, 16, 16);
}

const char *signalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

void writeRegisters(int fd, void *context) {
#if defined(__x86_64__)
  const auto *uc = static_cast<const ucontext_t *>(context);
  if (!uc) return;
  static const struct {
    const char *name;
    int reg;
  } regs[] = {{"RIP", REG_RIP}, {"RSP", REG_RSP}, {"RBP", REG_RBP}, {"RAX", REG_RAX}, {"RBX", REG_RBX},
              {"RCX", REG_RCX}, {"RDX", REG_RDX}, {"RSI", REG_RSI}, {"RDI", REG_RDI}, {"R8", REG_R8},
              {"R9", REG_R9},   {"R10", REG_R10}, {"R11", REG_R11}, {"R12", REG_R12}, {"R13", REG_R13},
              {"R14", REG_R14}, {"R15", REG_R15}, {"EFL", REG_EFL}};
  for (const auto &r : regs) {
    put(fd, "CPU: ");
    put(fd, r.name);
    put(fd, " ");
    putHex(fd, static_cast<unsigned long long>(uc->uc_mcontext.gregs[r.reg]));
    put(fd, "\n");
  }
  // The code bytes at the faulting instruction; reading them through the
  // kernel cannot fault again.
  const auto rip = static_cast<unsigned long long>(uc->uc_mcontext.gregs[REG_RIP]);
  unsigned char code[32];
  iovec local{code, sizeof code};
  iovec remote{reinterpret_cast<void *>(rip - 16), sizeof code};
  if (syscall(SYS_process_vm_readv, getpid(), &local, 1, &remote, 1, 0) == long(sizeof code)) {
    put(fd, "Code: ");
    putHex(fd, rip - 16);
    for (unsigned char b : code) {
      put(fd, " ");
      putNumber(fd, b, 16, 2);
    }
    put(fd, "\n");
  }
#else
  (void)fd;
  (void)context;
#endif
}

void copyFile(int fd, const char *path, const char *prefix) {
  const int in = ::open(path, O_RDONLY);
  if (in < 0) return;
  char buf[4096];
  bool lineStart = true;
  ssize_t n;
  while ((n = ::read(in, buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (lineStart) put(fd, prefix);
      const ssize_t w = ::write(fd, buf + i, 1);
      (void)w;
      lineStart = buf[i] == '\n';
    }
  }
  ::close(in);
}

void restoreAndRaise(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);
}

void onFatalSignal(int sig, siginfo_t *si, void *context) {
  if (gFatalReported || gInFatalHandler || !gCrashPath[0]) {
    restoreAndRaise(sig);
    return;
  }
  gInFatalHandler = 1;
  const int fd = ::open(gCrashPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    put(fd, "Signal: ");
    putNumber(fd, unsigned(sig), 10);
    put(fd, " ");
    put(fd, signalName(sig));
    put(fd, "\nAddress: ");
    putHex(fd, reinterpret_cast<unsigned long long>(si ? si->si_addr : nullptr));
    put(fd, "\nTime: ");
    putNumber(fd, static_cast<unsigned long long>(time(nullptr)), 10);
    put(fd, "\nThread: ");
    putNumber(fd, static_cast<unsigned long long>(syscall(SYS_gettid)), 10);
    put(fd, getpid() == syscall(SYS_gettid) ? " (main)\n" : "\n");
    writeRegisters(fd, context);
    void *frames[kMaxFrames];
    const int n = backtrace(frames, kMaxFrames);
    put(fd, "Stack:\n");
    backtrace_symbols_fd(frames, n, fd);
    copyFile(fd, "/proc/self/maps", "Map: ");
    ::close(fd);
  }
  restoreAndRaise(sig);
}

// --- stacks of other threads ---------------------------------------------

std::atomic<int> gStackFrames{-1};
void *gStackBuffer[kMaxFrames];
std::mutex gStackMutex;
const int kStackSignal = SIGRTMIN + 7;

void onStackRequest(int) {
  const int n = backtrace(gStackBuffer, kMaxFrames);
  gStackFrames.store(n, std::memory_order_release);
}

QString demangleFrame(const QString &line) {
  // backtrace_symbols_fd writes "module(mangled+0x1f) [0x...]".
  static const QRegularExpression re(QStringLiteral("^(.*)\\(([^+)]*)(\\+0x[0-9a-f]+)?\\)\\s*\\[(0x[0-9a-f]+)\\]$"));
  const auto m = re.match(line.trimmed());
  if (!m.hasMatch()) return line.trimmed();
  QString symbol = m.captured(2);
  if (!symbol.isEmpty()) {
    int status = 0;
    char *name = abi::__cxa_demangle(symbol.toLatin1().constData(), nullptr, nullptr, &status);
    if (status == 0 && name) symbol = QString::fromLatin1(name);
    std::free(name);
  }
  return QStringLiteral("%1 %2 %3%4").arg(m.captured(4), m.captured(1), symbol, m.captured(3)).trimmed();
}

}  // namespace

void installFatalSignalHandlers(const QString &crashFilePath) {
  const QByteArray path = QFile::encodeName(crashFilePath);
  const size_t n = std::min(size_t(path.size()), sizeof gCrashPath - 1);
  memcpy(gCrashPath, path.constData(), n);
  gCrashPath[n] = 0;

  static bool installed = false;
  if (installed) return;
  installed = true;
  void *warm[2];
  backtrace(warm, 2);  // loads the unwinder now, not inside a signal handler
  static char *altStack = new char[kAltStackSize];
  stack_t ss{};
  ss.ss_sp = altStack;
  ss.ss_size = kAltStackSize;
  sigaltstack(&ss, nullptr);
  for (int sig : kFatalSignals) {
    struct sigaction sa {};
    sa.sa_sigaction = onFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

void markFatalErrorReported() { gFatalReported = 1; }

bool isCrashFileName(const QString &fileName, qint64 *pid) {
  static const QRegularExpression re(QStringLiteral("^.+_crash_(\\d+)\\.txt$"));
  const auto m = re.match(fileName);
  if (!m.hasMatch()) return false;
  if (pid) *pid = m.captured(1).toLongLong();
  return true;
}

bool readCrashFile(const QString &path, ExceptionInfo *info) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QStringList lines = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'));
  ExceptionInfo e;
  e.kind = ExceptionKind::FatalSignal;
  e.fatal = false;  // that run has ended already
  QString signal, address;
  bool inStack = false;
  QStringList modules;
  for (const QString &line : lines) {
    if (line.startsWith(QLatin1String("Signal: "))) {
      signal = line.mid(8).section(QLatin1Char(' '), 1, 1);
    } else if (line.startsWith(QLatin1String("Address: "))) {
      address = line.mid(9).trimmed();
    } else if (line.startsWith(QLatin1String("Time: "))) {
      e.time = QDateTime::fromSecsSinceEpoch(line.mid(6).trimmed().toLongLong());
    } else if (line.startsWith(QLatin1String("Thread: "))) {
      e.thread = line.mid(8).trimmed();
    } else if (line.startsWith(QLatin1String("CPU: "))) {
      e.cpu << line.mid(5).trimmed();
    } else if (line.startsWith(QLatin1String("Code: "))) {
      e.assembler << line.mid(6).trimmed();
    } else if (line == QLatin1String("Stack:")) {
      inStack = true;
    } else if (line.startsWith(QLatin1String("Map: "))) {
      inStack = false;
    } else if (inStack && !line.trimmed().isEmpty()) {
      e.stack << demangleFrame(line);
    }
  }
  if (signal.isEmpty()) return false;
  bool ok = false;
  e.address = address.toULongLong(&ok, 16);
  e.className = signal;
  e.message = QStringLiteral("The program ended on %1 (%2) at address %3 in an earlier run.")
                  .arg(signal, QString::fromLocal8Bit(strsignal(lines.value(0).mid(8).section(QLatin1Char(' '), 0, 0).toInt())),
                       address);
  *info = e;
  return true;
}

QStringList stackOfThread(pthread_t thread, int timeoutMs) {
  std::lock_guard<std::mutex> lock(gStackMutex);
  static bool installed = false;
  if (!installed) {
    struct sigaction sa {};
    sa.sa_handler = onStackRequest;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(kStackSignal, &sa, nullptr);
    void *warm[2];
    backtrace(warm, 2);
    installed = true;
  }
  gStackFrames.store(-1);
  if (pthread_kill(thread, kStackSignal) != 0) return {};
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (gStackFrames.load(std::memory_order_acquire) < 0) {
    if (std::chrono::steady_clock::now() > until) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const int n = gStackFrames.load();
  // Frame 0 is the request handler, frame 1 the kernel's return trampoline.
  return symbolise(gStackBuffer + std::min(n, 2), n - std::min(n, 2));
}

}  // namespace hv::sys
