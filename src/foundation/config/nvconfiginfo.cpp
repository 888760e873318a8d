#include "foundation/config/nvconfiginfo.h"

#include <memory>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sqltokens.h"

namespace {
// The look-up connection of a TNvConfigLookupScope.
struct SharedLookup {
  std::unique_ptr<hv::db::Connection> connection;
  QString connStr;
  int scopes = 0;
};
thread_local SharedLookup sharedLookup;

// A plain connection to the configuration database: the scope's, or a
// temporary one.
class LookupConnection {
 public:
  explicit LookupConnection(const QString &connStr) {
    if (sharedLookup.scopes > 0 && sharedLookup.connection && sharedLookup.connStr == connStr) {
      conn_ = sharedLookup.connection.get();
      return;
    }
    auto c = std::make_unique<hv::db::Connection>();
    c->setLockTimeout(-1);
    c->setLoginPrompt(false);
    c->setConnectionString(connStr);
    conn_ = c.get();
    if (sharedLookup.scopes > 0) {
      sharedLookup.connection = std::move(c);
      sharedLookup.connStr = connStr;
    } else {
      owned_ = std::move(c);
    }
  }
  // After a failed look-up the next one connects afresh.
  void discard() {
    if (sharedLookup.connection.get() == conn_) {
      sharedLookup.connection.reset();
      sharedLookup.connStr.clear();
    }
  }
  hv::db::Connection *get() const { return conn_; }

 private:
  std::unique_ptr<hv::db::Connection> owned_;
  hv::db::Connection *conn_ = nullptr;
};

// Runs a read of the ConnectLib table on a look-up connection.
template <typename Read>
auto readConfig(const QString &connStr, const QString &sql, Read read, const hv::db::ParamValues &params = {}) {
  LookupConnection conn(connStr);
  try {
    hv::db::DataSet q;
    q.setConnection(conn.get());
    q.setReadOnly(true);
    q.setSqlText(sql);
    for (const auto &[name, value] : params) q.paramByName(name).value = value;
    q.open();
    return read(q);
  } catch (...) {
    conn.discard();
    throw;
  }
}
}  // namespace

TNvConfigLookupScope::TNvConfigLookupScope() { ++sharedLookup.scopes; }

TNvConfigLookupScope::~TNvConfigLookupScope() {
  if (--sharedLookup.scopes > 0) return;
  sharedLookup.connection.reset();
  sharedLookup.connStr.clear();
}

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
  return readConfig(ConnectionString(),
                    QStringLiteral("SELECT ") + FieldName + QStringLiteral(", UseInitial ") +
                        QStringLiteral("FROM ConnectLib (readuncommitted) WHERE ProgramID = :ProgramID"),
                    [&Default](hv::db::DataSet &q) -> QString {
                      if (q.isEmpty()) return {};
                      if (q.fieldByName(QStringLiteral("UseInitial")).asBoolean()) return Default;
                      return q.fieldAt(0).asString();
                    },
                    {{QStringLiteral("ProgramID"), ProgramID}});
}

void TNvConfigInfo::GetProgramList(QStringList &APrograms) {
  APrograms = readConfig(ConnectionString(), QStringLiteral("SELECT ProgramID FROM ConnectLib (readuncommitted) ORDER BY ProgramID"),
                         [](hv::db::DataSet &q) {
                           QStringList programs;
                           for (q.first(); !q.eof(); q.next()) programs << q.fieldAt(0).asString();
                           return programs;
                         });
}
