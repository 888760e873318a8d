#include "foundation/config/nvconfiginfo.h"

#include <memory>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sqltokens.h"

namespace {
// A temporary plain connection to the configuration database.
std::unique_ptr<hv::db::Connection> lookupConnection(const QString &connStr) {
  auto c = std::make_unique<hv::db::Connection>();
  c->setLockTimeout(-1);
  c->setLoginPrompt(false);
  c->setConnectionString(connStr);
  return c;
}
}  // namespace

QString TNvCustomConfigInfo::GetConnectString(const QString &AProgramID) {
  const QString base = ConnectionString();
  if (base.isEmpty() || AProgramID.isEmpty()) return {};
  const QString value = LookupConfigValue(AProgramID, QStringLiteral("ConnString"), base);
  if (value.isEmpty()) return value;
  return ApplyConnectionStringOverlay(value, ConnectionStringOverlay());
}

QString TNvCustomConfigInfo::GetHelpPath(const QString &AProgramID) {
  if (ConnectionString().isEmpty() || AProgramID.isEmpty()) return {};
  return LookupConfigValue(AProgramID, QStringLiteral("HelpFile"), HelpFilePath());
}

QString TNvCustomConfigInfo::GetLogPath(const QString &AProgramID) {
  if (ConnectionString().isEmpty() || AProgramID.isEmpty()) return {};
  return LookupConfigValue(AProgramID, QStringLiteral("LogFile"), LogFilePath());
}

QString TNvConfigInfo::LookupConfigValue(const QString &ProgramID, const QString &FieldName, const QString &Default) {
  auto conn = lookupConnection(ConnectionString());
  hv::db::DataSet q;
  q.setConnection(conn.get());
  q.setReadOnly(true);
  q.setSqlText(QStringLiteral("SELECT ") + FieldName + QStringLiteral(", UseInitial ") +
               QStringLiteral("FROM ConnectLib (readuncommitted) WHERE ProgramID = ") + hv::db::quotedSqlString(ProgramID));
  q.open();
  if (q.isEmpty()) return {};
  if (q.fieldByName(QStringLiteral("UseInitial")).asBoolean()) return Default;
  return q.fieldAt(0).asString();
}

void TNvConfigInfo::GetProgramList(QStringList &APrograms) {
  auto conn = lookupConnection(ConnectionString());
  hv::db::DataSet q;
  q.setConnection(conn.get());
  q.setReadOnly(true);
  q.setSqlText(QStringLiteral("SELECT ProgramID FROM ConnectLib (readuncommitted) ORDER BY ProgramID"));
  q.open();
  APrograms.clear();
  for (q.first(); !q.eof(); q.next()) APrograms << q.fieldAt(0).asString();
}
