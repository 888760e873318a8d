#include "foundation/db/nvsqldatabase.h"

#include "foundation/db/nvdatasets.h"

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
  setLockTimeout(Options.DefaultLockTimeout);
  Connection::doConnect();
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
