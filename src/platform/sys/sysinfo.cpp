#include "platform/sys/sysinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QStorageInfo>

#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace hv::sys {

QString computerName() { return QHostInfo::localHostName(); }

QString userName() {
  if (const passwd *pw = getpwuid(geteuid())) return QString::fromLocal8Bit(pw->pw_name);
  return qEnvironmentVariable("USER");
}

QString programFilePath() {
  QString p = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
  if (p.isEmpty()) p = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  return p;
}

QString programFileName() { return QFileInfo(programFilePath()).fileName(); }

qint64 processId() { return static_cast<qint64>(getpid()); }

bool isProcessAlive(qint64 pid) {
  if (pid <= 0) return false;
  if (::kill(static_cast<pid_t>(pid), 0) == 0) return true;
  return errno == EPERM;
}

QString processStartIdentity(qint64 pid) {
  if (pid <= 0) return {};
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return {};
  const QByteArray line = stat.readAll();
  // "pid (command) state ppid ...": the command may hold blanks and
  // parentheses, so the fields are counted after its last ")".
  const qsizetype close = line.lastIndexOf(')');
  if (close < 0) return {};
  const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
  // Field 22 of the line (start time in clock ticks since boot) is the
  // 20th after the command.
  if (fields.size() < 20) return {};
  static const QString bootId = [] {
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().trimmed()) : QString();
  }();
  return bootId + u'/' + QString::fromLatin1(fields.at(19));
}

QList<MountEntry> mountedFileSystems() {
  QList<MountEntry> out;
  for (const QStorageInfo &s : QStorageInfo::mountedVolumes()) {
    if (!s.isValid() || !s.isReady()) continue;
    out << MountEntry{s.rootPath(), QString::fromLocal8Bit(s.device()), QString::fromLatin1(s.fileSystemType())};
  }
  return out;
}

bool isRemovableDevice(const QString &device, const QString &sysfsRoot) {
  if (!device.startsWith(QLatin1String("/dev/"))) return false;
  // /dev/disk/by-label/X, /dev/mapper/Y: the kernel's own name.
  const QString real = QFileInfo(device).canonicalFilePath();
  const QString name = QFileInfo(real.isEmpty() ? device : real).fileName();
  if (name.isEmpty()) return false;
  if (name.startsWith(QLatin1String("sr"))) return true;  // optical drives
  const QString blockDir = sysfsRoot + QStringLiteral("/class/block/") + name;
  QString entry = QFileInfo(blockDir).canonicalFilePath();
  if (entry.isEmpty()) entry = blockDir;
  // A partition's disk is the folder above it.
  if (QFileInfo::exists(entry + QStringLiteral("/partition"))) entry = QFileInfo(entry).path();
  QFile f(entry + QStringLiteral("/removable"));
  if (!f.open(QIODevice::ReadOnly)) return false;
  return f.readAll().trimmed() == "1";
}

QStringList fileSystemRoots(const QList<MountEntry> &mounts, const QString &sysfsRoot) {
  static const QStringList pseudo = {"proc", "sysfs", "tmpfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "overlay",
                                     "squashfs", "iso9660", "udf", "autofs", "mqueue", "debugfs", "tracefs",
                                     "securityfs", "pstore", "bpf", "configfs", "fusectl", "hugetlbfs", "binfmt_misc",
                                     "nsfs", "ramfs", "efivarfs", "rpc_pipefs"};
  const auto below = [](const QString &root, const char *folder) {
    const QLatin1String f(folder);
    return root == f || root.startsWith(f + QLatin1Char('/'));
  };
  QStringList roots;
  for (const MountEntry &m : mounts) {
    const QString root = m.rootPath;
    if (root.isEmpty() || root == QLatin1String("/")) continue;
    if (pseudo.contains(m.fileSystemType)) continue;
    if (below(root, "/proc") || below(root, "/sys") || below(root, "/dev") || below(root, "/run")) continue;
    if (below(root, "/media")) continue;  // removable media (also /run/media, above)
    if (isRemovableDevice(m.device, sysfsRoot)) continue;
    roots << root;
  }
  roots.sort();
  roots.removeDuplicates();
  roots.prepend(QStringLiteral("/"));
  return roots;
}

QStringList fileSystemRoots() { return fileSystemRoots(mountedFileSystems()); }

QString findEntryNoCase(const QString &dir, const QString &name) {
  QDir d(dir);
  if (!d.exists()) return {};
  if (QFileInfo::exists(d.filePath(name))) return d.filePath(name);
  const auto entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString &e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(e);
  return {};
}

QString resolvePathNoCase(const QString &base, const QString &relative) {
  QString cur = base.isEmpty() ? QStringLiteral(".") : base;
  const auto parts = QDir::fromNativeSeparators(relative).split(u'/', Qt::SkipEmptyParts);
  for (const QString &p : parts) {
    cur = findEntryNoCase(cur, p);
    if (cur.isEmpty()) return {};
  }
  return cur;
}

}  // namespace hv::sys
