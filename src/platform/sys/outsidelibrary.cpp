#include "platform/sys/outsidelibrary.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>

namespace hv::sys {

QString notLoadedText(const QString &nameOrPath) {
  QString name = nameOrPath.trimmed();
  name = name.mid(qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
  return platformLibraryName(name) + QStringLiteral(" could not be loaded.");
}

QString notLoadedAdviceText(const QString &nameOrPath) {
  return notLoadedText(nameOrPath) +
         QStringLiteral(" Ask your system administrator to install it in the suite's library folder.");
}

QString platformLibraryName(const QString &suiteName) {
  if (suiteName.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
    return suiteName.left(suiteName.size() - 4) + QLatin1String(".so");
  return suiteName;
}

bool isPlainLibraryName(const QString &name) {
  if (name.trimmed().isEmpty()) return false;
  if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':')) return false;
  if (name == QLatin1String(".") || name == QLatin1String("..")) return false;
  if (name.contains(QLatin1String(".."))) return false;
  return true;
}

QString libraryNameInFolder(const QString &nameOrPath, const QString &folder) {
  const QString name = nameOrPath.trimmed();
  if (isPlainLibraryName(name)) return name;
  const QFileInfo info(name);
  const QString canonicalFolder = QDir(folder).canonicalPath();
  if (folder.trimmed().isEmpty() || canonicalFolder.isEmpty() || !info.isAbsolute() ||
      !isPlainLibraryName(info.fileName()))
    return QString();
  return QDir(info.absolutePath()).canonicalPath() == canonicalFolder ? info.fileName() : QString();
}

QString libraryPathIn(const QString &folder, const QString &suiteName) {
  QString f = folder;
  while (f.size() > 1 && (f.endsWith(u'/') || f.endsWith(u'\\'))) f.chop(1);
  return f + u'/' + platformLibraryName(suiteName);
}

OutsideLibrary::~OutsideLibrary() { unload(); }

void OutsideLibrary::unload() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

bool OutsideLibrary::load(const QString &folder, const QString &suiteName) {
  unload();
  error_.clear();
  if (!isPlainLibraryName(suiteName)) {
    path_ = suiteName;
    error_ = QStringLiteral("%1 is not a plain library file name.").arg(suiteName);
    return false;
  }
  if (folder.trimmed().isEmpty()) {
    path_ = platformLibraryName(suiteName);
    error_ = QStringLiteral("No library folder is configured.");
    return false;
  }
  path_ = libraryPathIn(folder, suiteName);
  // An absolute path: the loader then never searches on its own.
  const QString absolute = QFileInfo(path_).absoluteFilePath();
  dlerror();
  handle_ = dlopen(QFile::encodeName(absolute).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char *e = dlerror();
    error_ = e ? QString::fromLocal8Bit(e) : QStringLiteral("%1 could not be loaded.").arg(path_);
    return false;
  }
  return true;
}

void *OutsideLibrary::symbol(const char *name) {
  if (!handle_) {
    error_ = QStringLiteral("%1 is not loaded.").arg(path_);
    return nullptr;
  }
  dlerror();
  void *p = dlsym(handle_, name);
  if (!p) {
    const char *e = dlerror();
    error_ = e ? QString::fromLocal8Bit(e) : QStringLiteral("%1 has no entry point %2.").arg(path_, QLatin1String(name));
  }
  return p;
}

}  // namespace hv::sys
