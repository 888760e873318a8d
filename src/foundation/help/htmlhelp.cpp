#include "foundation/help/htmlhelp.h"

#include "platform/sys/sysinfo.h"
#include "platform/ui/apphelp.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::unique_ptr<TNvHtmlHelp> &instance() {
  static std::unique_ptr<TNvHtmlHelp> h;
  return h;
}

QString quotedStr(const QString &s) {
  QString q = s;
  q.replace(u'\'', QStringLiteral("''"));
  return u'\'' + q + u'\'';
}

}  // namespace

TNvHtmlHelp::TNvHtmlHelp() = default;

TNvHtmlHelp::~TNvHtmlHelp() {
  for (const auto &entry : slTempFiles) QFile::remove(entry.second.TempFileName);
  slTempFiles.clear();
}

bool TNvHtmlHelp::ApplicationOnHelp(int command, qintptr data, bool &callHelp) {
  const QString file = hv::ui::applicationHelpFile();
  if (QFileInfo(file).suffix().toUpper() == QLatin1String("HLP")) {
    callHelp = true;
    return true;
  }
  callHelp = false;
  OpenHTMLHelpFile(QApplication::activeWindow(), file, command == hv::ui::HelpContext ? 0 : 1, data);
  return true;
}

void TNvHtmlHelp::OpenHTMLHelpFile(QWidget *, const QString &helpFileName, int command, qintptr data) {
  const QString full = QFileInfo(helpFileName).absoluteFilePath();
  if (helpFileName.isEmpty() || !QFileInfo(full).isFile()) {
    hv::ui::errorBox(QStringLiteral("Help file ") + quotedStr(full) + QStringLiteral(" not found."));
    return;
  }
  if (ShowCopiedHelpFile(full, command, data)) return;
  if (CopyAndShowHelpFile(full, command, data)) return;
  ShowOrReport(full, command, data);
}

void TNvHtmlHelp::ShowOrReport(const QString &path, int command, qintptr data) {
  if (!ShowHelpFile(path, command, data))
    hv::ui::errorBox(QStringLiteral("Help file ") + quotedStr(path) +
                     QStringLiteral(" cannot be shown: no viewer for this kind of file is installed."));
}

bool TNvHtmlHelp::ShowCopiedHelpFile(const QString &fullPath, int command, qintptr data) {
  for (int i = 0; i < slTempFiles.size(); ++i) {
    if (slTempFiles[i].first.compare(fullPath, Qt::CaseInsensitive) != 0) continue;
    const QString copy = slTempFiles[i].second.TempFileName;
    if (QFileInfo::exists(copy)) {
      ShowOrReport(copy, command, data);
      return true;
    }
    slTempFiles.removeAt(i);
    return false;
  }
  return false;
}

bool TNvHtmlHelp::CopyAndShowHelpFile(const QString &fullPath, int command, qintptr data) {
  const QFileInfo fi(fullPath);
  if (fi.suffix().toUpper() != QLatin1String("CHM") || !fi.exists() || !IsOnNetworkDrive(fullPath)) return false;
  const QString temp = GetTempDirectory(true);
  if (temp.isEmpty()) return false;
  QString candidate = temp + fi.fileName();
  for (int n = 0; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
    candidate = temp + fi.completeBaseName() + QString::number(n) + QStringLiteral(".CHM");
  if (CopyFileKeepDate(fullPath, candidate) != 0) return false;
  slTempFiles.append({fullPath, TNvTempHelpInfo{candidate}});
  ShowOrReport(candidate, command, data);
  return true;
}

bool TNvHtmlHelp::IsOnNetworkDrive(const QString &path) const { return IsNetworkDrive(path); }

bool TNvHtmlHelp::ShowHelpFile(const QString &path, int, qintptr) { return hv::ui::openWithDesktopViewer(path); }

TNvHtmlHelp *NvHtmlHelp() { return instance().get(); }

void InstallHtmlHelp(std::unique_ptr<TNvHtmlHelp> handler) {
  instance() = handler ? std::move(handler) : std::make_unique<TNvHtmlHelp>();
  hv::ui::setHelpHandler([](int command, qintptr data) {
    TNvHtmlHelp *h = NvHtmlHelp();
    if (!h) return false;
    bool callHelp = false;
    h->ApplicationOnHelp(command, data, callHelp);
    return !callHelp;
  });
}

void UninstallHtmlHelp() {
  hv::ui::setHelpHandler({});
  instance().reset();
}

QString GetTempDirectory(bool includeDelimiter) {
  // One folder per user below the system's temporary folder, which all
  // users share: made private to the user and checked to be the user's
  // own real folder before anything is written into it.
  const QString dir = QDir::tempPath() + QStringLiteral("/nolvane-") + QString::number(geteuid());
  const QByteArray native = QFile::encodeName(dir);
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
      (st.st_mode & 0077) != 0)
    return {};
  return includeDelimiter ? dir + u'/' : dir;
}

int CopyFileKeepDate(const QString &source, const QString &destination) {
  const QFileInfo srcInfo(source);
  if (!srcInfo.exists()) return 1;
  const QFileDevice::Permissions perms = srcInfo.permissions();
  QFile src(source);
  if (!src.open(QIODevice::ReadOnly)) return 1;
  QFile dst(destination);
  if (!dst.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return 2;
  int result = 0;
  char buffer[4096];
  for (;;) {
    const qint64 n = src.read(buffer, sizeof buffer);
    if (n < 0) {
      result = 3;
      break;
    }
    if (n > 0 && dst.write(buffer, n) != n) {
      result = 4;
      break;
    }
    if (n < qint64(sizeof buffer)) break;
  }
  QDateTime modified;
  if (result == 0) {
    modified = srcInfo.lastModified();
    if (!modified.isValid()) result = 5;
  }
  if (result == 0 && !dst.flush()) result = 4;
  if (result == 0) dst.setFileTime(modified, QFileDevice::FileModificationTime);
  dst.close();
  src.close();
  if (result == 0) {
    QFile::setPermissions(destination, perms);
  } else {
    QFile::remove(destination);
  }
  return result;
}

bool IsNetworkDrive(const QString &path) {
  static const QStringList network = {"nfs",        "nfs4",  "cifs",      "smb3",           "smbfs",
                                      "ncpfs",      "afs",   "9p",        "fuse.sshfs",     "sshfs",
                                      "davfs",      "fuse.davfs2",        "glusterfs",      "fuse.glusterfs",
                                      "ceph",       "fuse.ceph",          "lustre",         "fuse.gvfsd-fuse",
                                      "fuse.rclone", "beegfs", "gpfs",    "ocfs2",          "orangefs"};
  const QStorageInfo info(QFileInfo(path).absolutePath());
  if (!info.isValid()) return false;
  const QString type = QString::fromLatin1(info.fileSystemType()).toLower();
  if (network.contains(type)) return true;
  const QString device = QString::fromLocal8Bit(info.device());
  return device.startsWith(QLatin1String("//")) || (device.contains(QLatin1String(":/")) && !device.startsWith(u'/'));
}
