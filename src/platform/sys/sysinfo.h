#pragma once
// Operating-system facts the program reports or relies on: who runs it,
// on which computer, from which file, and which file systems exist.
#include <QString>
#include <QList>
#include <QStringList>

namespace hv::sys {

QString computerName();      // host name
QString userName();          // account name of the process
QString programFilePath();   // full path of the running program
QString programFileName();   // its file name without folder
qint64 processId();
// True while a process with that id runs on this computer.
bool isProcessAlive(qint64 pid);
// Who a process id stands for: the boot the computer is in and the moment
// the process started in it ("<boot id>/<start ticks>"). A process id used
// again by a later process gives another identity; empty when the process
// does not run (or the system does not tell).
QString processStartIdentity(qint64 pid);
// One mounted file system.
struct MountEntry {
  QString rootPath;        // where it is mounted
  QString device;          // "/dev/sdb1", "server:/share", "tmpfs", ...
  QString fileSystemType;  // "ext4", "nfs", "cifs", "vfat", ...
};
QList<MountEntry> mountedFileSystems();

// Roots of the mounted file systems that can hold the suite's files (fixed
// disks and network shares), in a fixed order: "/" first, then the others
// sorted by path. Left out: pseudo and memory file systems, the system's
// own folders (/proc, /sys, /dev, /run), removable and optical media:
// whatever is mounted below the desktop's removable-media folders (/media,
// /run/media) and every disk the kernel marks removable
// (<sysfs>/class/block/<disk>/removable) or that is an optical drive
// (sr*). /mnt, where administrators mount disks and shares, is searched.
QStringList fileSystemRoots();
QStringList fileSystemRoots(const QList<MountEntry> &mounts, const QString &sysfsRoot = QStringLiteral("/sys"));
// True when the block device (a path below /dev, links followed) is on a
// disk the kernel marks removable, or is an optical drive.
bool isRemovableDevice(const QString &device, const QString &sysfsRoot = QStringLiteral("/sys"));
// The entry of folder `dir` whose name equals `name` without regard to
// case (the exact name wins); empty when there is none.
QString findEntryNoCase(const QString &dir, const QString &name);
// Resolves a relative path below `base` one component at a time without
// regard to case; empty when some component does not exist.
QString resolvePathNoCase(const QString &base, const QString &relative);

}  // namespace hv::sys
