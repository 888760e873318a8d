#pragma once
// The suite's database connection: it knows only its program id and its
// configuration component, and fetches its connection string from them at
// every connect.
#include <QPointer>

#include "foundation/config/nvconfiginfo.h"
#include "platform/db/connection.h"

struct TNvSQLDatabaseOptions {
  int DefaultLockTimeout = -1;      // the server waits for locks without limit
  bool KeepDesignConnected = false; // stored "connected" states are not restored
  QString Provider;                 // as stored: "SQLOLEDB.1", "SQLNCLI.1" or a provider kind
};

class TNvSQLDatabase : public hv::db::Connection {
  Q_OBJECT
 public:
  explicit TNvSQLDatabase(QObject *owner = nullptr);
  static constexpr const char *NvVersion = "2.1";

  QString ProgramName() const { return programName_; }
  void SetProgramName(const QString &name);
  TNvCustomConfigInfo *NvConfigInfo() const { return config_; }
  void SetNvConfigInfo(TNvCustomConfigInfo *config);
  TNvSQLDatabaseOptions Options;

  QString HelpFilePath() const { return config_ ? config_->GetHelpPath(programName_) : QString(); }
  QString LogFilePath() const { return config_ ? config_->GetLogPath(programName_) : QString(); }

  // Datasets made by the suite's connection take record locks.
  hv::db::DataSet *createDataSet(QObject *owner) override;

 protected:
  void doConnect() override;
  // Every UPDATE and DELETE first takes the record locks of the rows it
  // reaches (changelocks.h): a row another workstation holds refuses it.
  std::function<void()> beforeRowsChange(const QString &sql, const hv::db::ParamValues &params) override;
  // The write wait in force now (a minute inside a start-up wait scope,
  // the connection's own bound afterwards) when the option is -1.
  int lockTimeoutInForce() override;

 private:
  void applyConnectString();
  QString programName_;
  QPointer<TNvCustomConfigInfo> config_;
};

// Sets up a data module's connection to one suite database as the suite's
// modules do: object name, provider "SQLOLEDB.1", no login prompt, the
// module's configuration component and the program id whose ConnectLib row
// gives the connection string.
void SetupSuiteConnection(TNvSQLDatabase &db, const QString &objectName, TNvCustomConfigInfo *config,
                          const QString &programName);
