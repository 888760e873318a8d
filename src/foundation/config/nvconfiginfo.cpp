#include "foundation/config/nvconfiginfo.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sqltokens.h"

namespace {
// A plain connection to the configuration database. The look-ups of one
// burst (the data modules' start-up asks a few dozen) share it; it is let
// go when the event loop next runs, so that later look-ups connect afresh.
// Without an application object each look-up has a connection of its own.
class LookupConnection {
 public:
  explicit LookupConnection(const QString &connStr) {
    QCoreApplication *app = QCoreApplication::instance();
    Kept &kept = keptConnection();
    if (app && kept.connection && kept.connStr == connStr) {
      conn_ = kept.connection;
      return;
    }
    owned_ = std::make_unique<hv::db::Connection>();
    owned_->setLockTimeout(-1);
    owned_->setLoginPrompt(false);
    owned_->setConnectionString(connStr);
    conn_ = owned_.get();
    if (!app) return;
    delete kept.connection;
    owned_->setParent(app);  // released with the application at the latest
    kept.connection = owned_.release();
    kept.connStr = connStr;
    QTimer::singleShot(0, app, [] {
      Kept &k = keptConnection();
      delete k.connection;
      k.connStr.clear();
    });
  }
  // After a failed look-up the next one connects afresh.
  void discard() {
    Kept &kept = keptConnection();
    if (kept.connection == conn_) {
      delete kept.connection;
      kept.connStr.clear();
    }
  }
  hv::db::Connection *get() const { return conn_; }

 private:
  struct Kept {
    QPointer<hv::db::Connection> connection;
    QString connStr;
  };
  static Kept &keptConnection() {
    static Kept kept;
    return kept;
  }
  std::unique_ptr<hv::db::Connection> owned_;
  hv::db::Connection *conn_ = nullptr;
};

// Runs a read of the ConnectLib table on the look-up connection.
template <typename Read>
auto readConfig(const QString &connStr, const QString &sql, Read read) {
  LookupConnection conn(connStr);
  try {
    hv::db::DataSet q;
    q.setConnection(conn.get());
    q.setReadOnly(true);
    q.setSqlText(sql);
    q.open();
    return read(q);
  } catch (...) {
    conn.discard();
    throw;
  }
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
  return readConfig(ConnectionString(),
                    QStringLiteral("SELECT ") + FieldName + QStringLiteral(", UseInitial ") +
                        QStringLiteral("FROM ConnectLib (readuncommitted) WHERE ProgramID = ") + hv::db::quotedSqlString(ProgramID),
                    [&Default](hv::db::DataSet &q) -> QString {
                      if (q.isEmpty()) return {};
                      if (q.fieldByName(QStringLiteral("UseInitial")).asBoolean()) return Default;
                      return q.fieldAt(0).asString();
                    });
}

void TNvConfigInfo::GetProgramList(QStringList &APrograms) {
  APrograms = readConfig(ConnectionString(), QStringLiteral("SELECT ProgramID FROM ConnectLib (readuncommitted) ORDER BY ProgramID"),
                         [](hv::db::DataSet &q) {
                           QStringList programs;
                           for (q.first(); !q.eof(); q.next()) programs << q.fieldAt(0).asString();
                           return programs;
                         });
}
