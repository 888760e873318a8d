#pragma once
// The zipped error report: the report text and, when taken, the screenshot,
// each entry encrypted (AES-256) when a password is given.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace hv::sys {

using ArchiveEntry = QPair<QString, QByteArray>;  // name in the archive, contents

// Writes the archive to `path` (replacing it). False with `error` set when
// the file cannot be written.
bool writeReportArchive(const QString &path, const QList<ArchiveEntry> &entries, const QString &password,
                        QString *error = nullptr);
// Reads every entry back (password needed for encrypted ones). Empty list
// with `error` set when the archive cannot be opened or read.
QList<ArchiveEntry> readReportArchive(const QString &path, const QString &password, QString *error = nullptr);

}  // namespace hv::sys
