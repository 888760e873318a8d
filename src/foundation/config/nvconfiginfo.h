#pragma once
// Per-program configuration: the suite configuration file plus the
// ConnectLib table of the database it points to, which gives each program
// id (JAIL, CFG, EMPMAST, MNI, ...) its connection string, help folder and
// log folder.
#include <QStringList>

#include "foundation/config/nolvaneini.h"

class TNvCustomConfigInfo : public TNolvaneIni {
  Q_OBJECT
 public:
  using TNolvaneIni::TNolvaneIni;
  // A switch for designer tools; look-ups of the running program ignore it.
  bool SkipLookups = false;

  virtual QString LookupConfigValue(const QString &ProgramID, const QString &FieldName, const QString &Default) = 0;
  virtual QString GetConnectString(const QString &AProgramID);
  virtual QString GetHelpPath(const QString &AProgramID);
  virtual QString GetLogPath(const QString &AProgramID);
  virtual void GetProgramList(QStringList &APrograms) = 0;
};

class TNvConfigInfo : public TNvCustomConfigInfo {
  Q_OBJECT
 public:
  using TNvCustomConfigInfo::TNvCustomConfigInfo;
  static constexpr const char *NvVersion = "2.1";
  // The column of the program's ConnectLib row: empty without a row, the
  // default when the row says UseInitial.
  QString LookupConfigValue(const QString &ProgramID, const QString &FieldName, const QString &Default) override;
  void GetProgramList(QStringList &APrograms) override;
};

// While one lives, the configuration look-ups of its thread share one
// connection to the configuration database: a program's start-up asks a
// few dozen in a row, and each would otherwise open the database (and read
// its table definitions) again. The connection closes with the last scope;
// look-ups outside a scope connect afresh each time.
class TNvConfigLookupScope {
 public:
  TNvConfigLookupScope();
  ~TNvConfigLookupScope();
  TNvConfigLookupScope(const TNvConfigLookupScope &) = delete;
  TNvConfigLookupScope &operator=(const TNvConfigLookupScope &) = delete;
};
