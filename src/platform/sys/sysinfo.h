#pragma once
// Operating-system facts the program reports or relies on: who runs it,
// on which computer, from which file, and which file systems exist.
#include <QString>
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
// Roots of the mounted file systems that can hold the suite's files
// (local disks and network shares, not pseudo or removable media), in a
// fixed order: "/" first, then the others sorted by path.
QStringList fileSystemRoots();
// The entry of folder `dir` whose name equals `name` without regard to
// case (the exact name wins); empty when there is none.
QString findEntryNoCase(const QString &dir, const QString &name);
// Resolves a relative path below `base` one component at a time without
// regard to case; empty when some component does not exist.
QString resolvePathNoCase(const QString &base, const QString &relative);

}  // namespace hv::sys
