#pragma once
// Writes of the embedded suite that fail as on a full disk or a failing
// drive: a layer over the suite's file layer, registered under its name, so
// that every database opened after installFailingWrites() goes through it.
// Until armed, every call passes through unchanged. Only the databases'
// write-ahead logs (where a commit is written) can be made to fail; a full
// disk fails them all, the lock database's (tempdb) included.
#include <QString>
#include <QStringList>

namespace hv::test {

// Installs the layer (once per process); call before the test opens its
// suite.
void installFailingWrites();
// The next `count` writes (-1: every write until stopFailingWrites) to the
// log of the database file whose name ends with `fileName` ("MNI.db")
// fail with `sqliteCode` (SQLITE_FULL when 0).
void failWritesTo(const QString &fileName, int count = -1, int sqliteCode = 0);
// The same for the logs of several files at once ({"JAIL.db", "tempdb.db"}:
// the data and the record locks on one full disk); `count` counts the
// writes refused to any of them.
void failWritesTo(const QStringList &fileNames, int count = -1, int sqliteCode = 0);
void stopFailingWrites();
// Databases whose file name ends with `fileName` are opened from now on as
// a file the program may only read (a read-only file or share), until
// called with an empty name.
void openReadOnly(const QString &fileName);
// Writes refused since the last failWritesTo.
int failedWrites();

}  // namespace hv::test
