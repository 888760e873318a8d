#pragma once
// A site's SQL Server as a test double: its dialect, the jail database's
// name, no transactions of its own and rows keyed by UNIQUEKEY. A test
// says what its statements answer (select, execute).
#include "platform/db/connection.h"

namespace hv::test {

class ServerDouble : public hv::db::Backend {
 public:
  hv::db::Dialect dialect() const override { return hv::db::Dialect::SqlServer; }
  QString databaseName() const override { return QStringLiteral("JAIL"); }
  void startTransaction() override {}
  void commit() override {}
  void rollback() override {}
  bool inTransaction() const override { return false; }
  QStringList primaryKey(const QString &) override { return {QStringLiteral("UNIQUEKEY")}; }
  hv::db::ResultSet callProcedure(const QString &, QVector<hv::db::Param> &, QVariant *) override { return {}; }
};

}  // namespace hv::test
