#include "foundation/appinfo/applicationinfo.h"

#include "platform/sys/sysinfo.h"

#include <QFileInfo>

#include <dlfcn.h>

TNvApplicationInfo::TNvApplicationInfo() = default;

TNvApplicationInfo &NvApplicationInfo() {
  static TNvApplicationInfo info;
  return info;
}

QString GetComputerNameStr() {
  try {
    const QString name = hv::sys::computerName();
    return name.isEmpty() ? QStringLiteral("unknown") : name;
  } catch (...) {
    return QStringLiteral("unknown");
  }
}

QString GetModuleFileNameStr(const void *address) {
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
  const QString name = QString::fromLocal8Bit(info.dli_fname);
  // The program itself is reported by the name it was started with.
  const QFileInfo fi(name);
  if (!fi.isAbsolute() || !fi.exists()) {
    const QString program = hv::sys::programFilePath();
    if (QFileInfo(program).fileName() == fi.fileName()) return program;
  }
  return fi.absoluteFilePath();
}

QString GetApplicationFileName() { return hv::sys::programFilePath(); }
