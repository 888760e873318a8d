#pragma once
// Running processes of this computer, found by their program file.
#include <QList>
#include <QString>

namespace hv::sys {

// The ids of the processes whose program file has that file name, or that
// full path, without regard to case.
QList<qint64> processIdsByProgram(const QString &fileName);
// Asks the process to end; true when the request was delivered.
bool terminateProcess(qint64 pid);

}  // namespace hv::sys
