#include "platform/sys/processes.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>

#include <sys/types.h>

namespace hv::sys {

QList<qint64> processIdsByProgram(const QString &fileName) {
  QList<qint64> ids;
  if (fileName.trimmed().isEmpty()) return ids;
  const QDir proc(QStringLiteral("/proc"));
  for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool ok = false;
    const qint64 pid = entry.toLongLong(&ok);
    if (!ok) continue;
    const QString exe = QFileInfo(proc.filePath(entry + QStringLiteral("/exe"))).symLinkTarget();
    if (exe.isEmpty()) continue;
    if (exe.compare(fileName, Qt::CaseInsensitive) == 0 ||
        QFileInfo(exe).fileName().compare(fileName, Qt::CaseInsensitive) == 0)
      ids << pid;
  }
  return ids;
}

bool terminateProcess(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), SIGTERM) == 0; }

}  // namespace hv::sys
