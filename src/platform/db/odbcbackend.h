#pragma once
// SQL Server over ODBC (FreeTDS): T-SQL passes unchanged.
#include "platform/db/connection.h"

namespace hv::db {
std::unique_ptr<Backend> createOdbcBackend(const QString &odbcConnStr, int lockTimeoutMs);
}
