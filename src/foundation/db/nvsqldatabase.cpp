#include "foundation/db/nvsqldatabase.h"

#include "foundation/db/changelocks.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/recordlocks.h"
#include "platform/db/dberror.h"
#include "platform/db/writewait.h"

#include <algorithm>

namespace {
// The lock time-out of a session, when it connects and before each
// statement. The program's
// connections are sessions of their own on the server: one that waited
// without end for a lock another workstation (or another of this program's
// connections) holds would freeze the window. So -1 (the option's default)
// waits as long as a write of the embedded suite waits for another program
// (5 s; a minute while start-up waits for its writes), then fails with the
// server's lock time-out (1222), which the program tells like a locked row.
int sessionLockTimeout(int configured, int writeWait) {
  if (configured >= 0) return configured;
  return std::max(writeWait, hv::db::ScopedWriteWait::current());
}
}  // namespace

TNvSQLDatabase::TNvSQLDatabase(QObject *owner) : Connection(owner) {
  setConnectionString(QString());
  setLoginPrompt(false);
  setLockTimeout(Options.DefaultLockTimeout);
}

void TNvSQLDatabase::applyConnectString() {
  if (!config_) return;
  setConnectionString(config_->GetConnectString(programName_));
  setLoginPrompt(false);
}

void TNvSQLDatabase::SetProgramName(const QString &name) {
  const QString old = programName_;
  programName_ = name;
  if (!name.isEmpty()) {
    applyConnectString();
  } else if (!old.isEmpty()) {
    setConnectionString(QString());
    setLoginPrompt(false);
  }
}

void TNvSQLDatabase::SetNvConfigInfo(TNvCustomConfigInfo *config) {
  config_ = config;
  if (programName_.isEmpty()) return;
  if (config)
    applyConnectString();
  else
    setConnectionString(QString());
}

void TNvSQLDatabase::doConnect() {
  applyConnectString();
  setLockTimeout(sessionLockTimeout(Options.DefaultLockTimeout, writeWait()));
  if (connectionString().trimmed().isEmpty())
    throw hv::db::DbError(QStringLiteral("Connection string is empty for program id \"%1\": the suite's ConnectLib table "
                                         "gives it none (or the suite configuration file names no configuration database).")
                              .arg(programName_));
  try {
    Connection::doConnect();
  } catch (const hv::db::DbBusyError &) {
    throw;
  } catch (const hv::db::DbConnectionLostError &e) {
    throw hv::db::DbConnectionLostError(QStringLiteral("Program id \"%1\": %2").arg(programName_, e.message()), e.nativeCode(),
                                        e.nativeCodeText());
  } catch (const hv::db::DbError &e) {
    // Which program's connection failed, and to what.
    throw hv::db::DbError(QStringLiteral("Program id \"%1\": %2").arg(programName_, e.message()), e.nativeCode(),
                          e.nativeCodeText());
  }
  // The lock tables of programs killed while they edited a row, once per
  // suite folder and program run.
  SweepAbandonedRecordLocksOnce(this);
}

int TNvSQLDatabase::lockTimeoutInForce() {
  // Taken anew for every statement, so that a session made while start-up
  // waited a minute for its writes waits the normal bound afterwards.
  setLockTimeout(sessionLockTimeout(Options.DefaultLockTimeout, writeWait()));
  return lockTimeout();
}

std::function<void()> TNvSQLDatabase::beforeRowsChange(const QString &sql, const hv::db::ParamValues &params) {
  return LockRowsOfChange(this, sql, params);
}

hv::db::DataSet *TNvSQLDatabase::createDataSet(QObject *owner) {
  auto *q = new TNvMSQuery(owner);
  q->setConnection(this);
  return q;
}

void SetupSuiteConnection(TNvSQLDatabase &db, const QString &objectName, TNvCustomConfigInfo *config,
                          const QString &programName) {
  db.setObjectName(objectName);
  db.Options.Provider = QStringLiteral("SQLOLEDB.1");
  db.setLoginPrompt(false);
  db.SetNvConfigInfo(config);
  db.SetProgramName(programName);
}
