#include "platform/sys/stacktrace.h"

#include <QFileInfo>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace hv::sys {

namespace {

constexpr int kMaxFrames = 64;

// Where the last exception of this thread was thrown.
struct ThrowRecord {
  void *frames[kMaxFrames];
  int count = 0;
  const std::type_info *type = nullptr;
};
thread_local ThrowRecord tThrow;

}  // namespace

QString demangledName(const std::type_info &type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}

const std::type_info *currentExceptionType() { return abi::__cxa_current_exception_type(); }

QString describeAddress(const void *address, QString *module) {
  Dl_info info{};
  // The address is a return address: look up the byte before it so that a
  // call that is the last instruction of a routine is named correctly.
  const auto *lookup = static_cast<const char *>(address) - 1;
  if (dladdr(lookup, &info) == 0 || !info.dli_fname) {
    if (module) module->clear();
    return QStringLiteral("0x%1").arg(quintptr(address), 0, 16);
  }
  const QString mod = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
  if (module) *module = mod;
  const auto offset = quintptr(address) - quintptr(info.dli_fbase);
  return QStringLiteral("%1+0x%2").arg(mod).arg(offset, 0, 16);
}

QStringList symbolise(void *const *frames, int count) {
  QStringList out;
  for (int i = 0; i < count; ++i) {
    const void *addr = frames[i];
    QString line = QStringLiteral("%1 0x%2 %3")
                       .arg(i, 2, 10, QLatin1Char('0'))
                       .arg(quintptr(addr), 16, 16, QLatin1Char('0'))
                       .arg(describeAddress(addr));
    Dl_info info{};
    if (dladdr(static_cast<const char *>(addr) - 1, &info) != 0 && info.dli_sname) {
      int status = 0;
      std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                                   std::free);
      const QString symbol = QString::fromLatin1(status == 0 && name ? name.get() : info.dli_sname);
      line += QStringLiteral(" %1+0x%2").arg(symbol).arg(quintptr(addr) - quintptr(info.dli_saddr), 0, 16);
    }
    out << line;
  }
  return out;
}

QStringList captureStack(int skip) {
  void *frames[kMaxFrames];
  const int n = backtrace(frames, kMaxFrames);
  const int first = qMin(n, skip + 1);
  return symbolise(frames + first, n - first);
}

ThrowSite currentThrowSite() {
  ThrowSite site;
  const std::type_info *now = currentExceptionType();
  if (!now || tThrow.count == 0 || !tThrow.type || *tThrow.type != *now) return site;
  site.stack = symbolise(tThrow.frames, tThrow.count);
  site.address = quintptr(tThrow.frames[0]);
  describeAddress(tThrow.frames[0], &site.module);
  return site;
}

}  // namespace hv::sys

// Every throw passes here first: the stack is recorded while it still shows
// where the error arose, then the runtime's own routine throws as usual.
namespace __cxxabiv1 {
extern "C" {
using ThrowFn = void (*)(void *, std::type_info *, void (*)(void *));

[[noreturn]] void __cxa_throw(void *thrown, std::type_info *type, void (*destructor)(void *)) {
  static ThrowFn next = reinterpret_cast<ThrowFn>(dlsym(RTLD_NEXT, "__cxa_throw"));
  auto &rec = hv::sys::tThrow;
  void *frames[hv::sys::kMaxFrames];
  const int n = backtrace(frames, hv::sys::kMaxFrames);
  // Frame 0 is this routine: keep the thrower and its callers.
  rec.count = n > 1 ? n - 1 : 0;
  std::memcpy(rec.frames, frames + 1, sizeof(void *) * size_t(rec.count));
  rec.type = type;
  next(thrown, type, destructor);
  std::abort();  // the runtime's routine never returns
}
}
}  // namespace __cxxabiv1
