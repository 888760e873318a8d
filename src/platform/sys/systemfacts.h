#pragma once
// Facts about the computer, the operating system, the network and the
// running process that an error report carries. Each reader answers an
// empty text when Linux does not give the fact.
#include <QString>
#include <QStringList>

namespace hv::sys {

struct MemoryFacts {
  qint64 totalMb = 0;
  qint64 freeMb = 0;
};
MemoryFacts memoryFacts();
struct DiskFacts {
  qint64 totalMb = 0;
  qint64 freeMb = 0;
};
DiskFacts diskFacts(const QString &path);  // the file system holding path
QString systemUpTime();                    // "3 days, 04:05:06"
QString processorDescription();            // model name and count
QString osType();                          // distribution and version
QString osBuild();                         // kernel version
QString osUpdate();                        // distribution point release
QString osLanguage();                      // "en_US"

struct NetworkFacts {
  QString ip, submask, gateway, dns1, dns2, dhcp;
};
NetworkFacts networkFacts();

// Executable modules mapped into this process: "start-end size path".
QStringList loadedModules();
// Running processes of the computer: "pid name".
QStringList runningProcesses();

}  // namespace hv::sys
