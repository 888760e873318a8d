#pragma once
// A record lock as a program on another computer holds it: the lock table
// of the row in tempdb with its holder row, named as a dataset of the suite
// names it. The lock is never taken over (its holder is not of this
// computer); drop it with dropForeignRecordLock.
#include <QString>

#include "platform/db/connection.h"
#include "support/testsql.h"

namespace hv::test {

inline QString foreignLockName(const QString &table, const QString &key) {
  return QStringLiteral("[tempdb].[dbo].[##LOCK-JAIL.%1.%2]").arg(table, key);
}

inline void plantForeignRecordLock(hv::db::Connection &jail, const QString &table, const QString &key,
                                   const QString &computer = QStringLiteral("WS-FRONTDESK")) {
  const TestOwnSql own;
  const QString name = foreignLockName(table, key);
  jail.execute(QStringLiteral("CREATE TABLE ") + name +
               QStringLiteral(" (DatabaseName VARCHAR(30), TableName VARCHAR(100), UniqueKey VARCHAR(22), ComputerName "
                              "VARCHAR(30), UserName VARCHAR(30), ProgramName VARCHAR(30), TimeLocked DateTime, "
                              "ProcessID BIGINT, ProcessStart VARCHAR(80))"));
  jail.execute(QStringLiteral("INSERT INTO ") + name +
                   QStringLiteral(" VALUES ('JAIL', :t, :k, :c, 'other', 'halvern', '2026-01-01 08:00:00', 4242, "
                                  "'other boot')"),
               {{QStringLiteral("t"), table}, {QStringLiteral("k"), key}, {QStringLiteral("c"), computer}});
}

inline void dropForeignRecordLock(hv::db::Connection &jail, const QString &table, const QString &key) {
  const TestOwnSql own;
  jail.execute(QStringLiteral("DROP TABLE IF EXISTS ") + foreignLockName(table, key));
}

}  // namespace hv::test
