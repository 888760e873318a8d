#pragma once
// The access data module: signs the officer in against the suite's users
// (login dialog, a name handed over by the calling program, or the
// operating-system account where the site allows it), keeps the signed-in
// login name and session, answers access levels per person number and
// right (suite, module, section), and looks up employee facts.
//
// Databases: "EmpMast" (Users, EMPMAST, the sign-in routines), "UserAccess"
// (AccessV4, UAMODULES, Access_Map) and "Cfg" (CFGAGNCY). Suite
// configuration file, section [UserAccess]: AllowAllAgencyAccess (default
// 1), UseWindowsAuthentication (default 0: sign-in by the operating-system
// account is off), PermissionCaching (default 1).
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/access/nvuseraccesslib.h"
#include "platform/db/params.h"
#include "foundation/access/useraccesshelper.h"
#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/ui/versioninfo.h"

// A refused sign-in or a misconfigured access data module.
class ENvAccessError : public std::runtime_error {
 public:
  explicit ENvAccessError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &message() const { return message_; }
  virtual const char *className() const { return "Exception"; }

 private:
  QString message_;
};

// An after-login notification: called with the data module as Sender.
using TNotifyEvent = std::function<void(QObject *Sender)>;

class TdtmAccess : public QObject {
  Q_OBJECT
 public:
  explicit TdtmAccess(QObject *AOwner = nullptr);
  // The three connections sign in to SQL Server with the [SQL] Username and
  // Password of AFilename (see Creation in the .cpp).
  TdtmAccess(QObject *AOwner, const QString &AFilename);
  // The connections use ConnectionStringOverlay; with
  // RaiseProgramNameSetException, creation fails when a connection already
  // has a program name.
  TdtmAccess(QObject *AOwner, const QString &ConnectionStringOverlay, bool RaiseProgramNameSetException);
  ~TdtmAccess() override;

  // Configuration and connections.
  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase *dbEmpMast;
  TNvSQLDatabase *dbUserAccess;
  TNvSQLDatabase *dbCFG;

  // Datasets.
  TNvMSQuery *sqlUsers_SelectAll;
  TNvMSQuery *sqlEmpMast_Select;
  TNvMSQuery *qryFindEmployeeByUserName;
  TNvMSQuery *qryFindUserByWindowsUserName;
  TNvMSQuery *qryMaxFieldLength;
  TNvMSQuery *qryCheckPassword;
  TNvMSQuery *qryUpdatePassword;
  TNvMSStoredProc *nvsp_Login;
  TNvMSStoredProc *nvsp_Logout;
  TNvMSStoredProc *nvsp_WriteLoginHistory;
  TNvMSStoredProc *nvsp_CheckPasswordStrength;
  TNvMSQuery *qryAccessV4_SelectAll;
  TNvMSQuery *qryModules;
  TNvMSQuery *qryCfgAgncy;

  // Signed-in officer.
  QString UserName() const { return FUserName; }
  QString xsUserName() const { return FUserName; }
  QString Password() const { return FPassword; }
  QString LoginSessionKey() const { return FLoginSessionKey; }
  QString Telephone();
  QString xsAgencyAbbrev;
  bool AllowAllAgencyAccess() const { return FAllowAllAgencyAccess; }
  void SetAllowAllAgencyAccess(bool AValue) { FAllowAllAgencyAccess = AValue; }
  bool UseWindowsAuthentication() const { return FUseWindowsAuthentication; }
  void SetUseWindowsAuthentication(bool AValue) { FUseWindowsAuthentication = AValue; }
  bool CanViewJuvenileInfo() const { return FCanViewJuvenileInfo; }
  QString LibPath() const { return GetLibPath(); }
  // The program file's name and file version (its version block) that the
  // sign-in routines record.
  QString ModuleName() const;
  QString ModuleVersion() const;
  bool PermissionCaching() const { return FPermissionCaching; }

  // Sign-in and session.
  // Signs in interactively (or by the operating-system account); returns
  // the login name, empty when cancelled or failed. Errors are handed to
  // the exception reporter, never raised.
  QString Login(const QString &ADialogCaption, bool APrimaryLogin);
  // Whether the last Login ended by an error (told to the officer), not by
  // the officer's own Cancel or a completed sign-in.
  bool LoginFailed() const { return FLoginFailed; }
  // Signs in a name given by the caller (the command line), without a
  // password: only a name with a Users row (ENvAccessError "User 'X' does
  // not exist." otherwise, recorded as a refused attempt).
  void SetUserName(const QString &ACommandLineLoginName, bool APrimaryLogin);
  void Logout();
  void AddAfterLoginEvent(const TNotifyEvent &AAfterLoginEvent, QObject *AReceiver = nullptr);
  template <class T>
  void AddAfterLoginEvent(T *AReceiver, void (T::*AMethod)(QObject *)) {
    AddAfterLoginEvent([AReceiver, AMethod](QObject *Sender) { (AReceiver->*AMethod)(Sender); }, AReceiver);
  }

  // Access levels ("FA", "LA" or "XX").
  QString GetAccessLevel(const QString &ALoginName, const QString &ASuite, const QString &AModule, const QString &ASection);
  QString GetAccessLevelByPerNo(const QString &APerNo, const QString &ASuite, const QString &AModule,
                                const QString &ASection);
  QString GetAccessLevelByAgency(const QString &sLoginName, const QString &sSuite, const QString &sModule,
                                 const QString &sSection, const QString &sAgency);
  QString GetAccessLevelByReportNumber(const QString &sLoginName, const QString &sSuite, const QString &sModule,
                                       const QString &sSection, const QString &sReportNumber);
  void AddAccessLevel(const QString &sSuite, const QString &sModule, const QString &sSection, const QString &sLevel,
                      const QString &sModuleDesc, const QString &sSectionDesc, const QString &sLevelDesc);
  void DeleteAccessLevel(const QString &sSuite, const QString &sModule, const QString &sSection, const QString &sLevel);
  void AddUserAccess(const QString &sSuite, const QString &sModule, const QString &sSection, const QString &sLevel,
                     const QString &sPerno);

  // Users and employees (empty when not found).
  QString GetLoginPERNO(const QString &ALoginName);
  QString GetLoginName(const QString &sPerno);
  QString GetLoginOFFNAME(const QString &sLoginName);
  QString GetLoginOFFRANK(const QString &sLoginName);
  QString GetLoginRank(const QString &sLoginName);
  QString GetLoginSSN(const QString &sLoginName);
  QString GetUserUnit(const QString &sLoginName);
  QString GetLoginOFFBADGE(const QString &sLoginName);
  QString GetUserLongName(const QString &sLoginName, bool bLastNameFirst);
  QString GetEmployeeNameByPerNo(const QString &APerNo);
  QString GetWindowsUserName() const;
  QString GetLibPath() const;
  bool CheckUserExists(const QString &sLoginName);
  bool CheckUserPassWord(const QString &sLoginName, const QString &sPassWord);
  bool CheckPasswordStrength(const QString &LoginName, const QString &NewPassword, QString &ErrorMessage);
  bool UpdateUserPassword(const QString &LoginName, const QString &NewPassword, QString &ErrorMessage);

  // Agencies.
  QString GetUserPrimaryAgency(const QString &sUserName);
  QString GetPrimaryAgency();
  QString GetAgencyNameFromAbrev(const QString &sAgencyAbrev);
  QString GetPrimaryAgencyState(const QString &sAgencyAbbrev);

  // Refills the exception reporter's custom fields for the signed-in officer.
  void GetCustomFieldValuePairs();

  // The text of the user query (two blanks before FROM).
  QString xsUsersSql;

 private:
  struct AfterLoginEvent {
    TNotifyEvent handler;
    QPointer<QObject> receiver;
    bool hasReceiver = false;
  };

  void Create();
  void RaiseIfProgramNamesSet();
  void AfterSignIn();
  void RunAfterLoginEvents();
  void ReadJuvenileRight();
  // Opens sqlUsers_SelectAll for one "where ..." line with its values
  // bound; true with a row.
  bool OpenUsersWhere(const QString &AWhereLine, const hv::db::ParamValues &AValues);
  // The column of the employee of a login name (trimmed), by way of
  // sqlUsers_SelectAll and sqlEmpMast_Select.
  QString EmployeeValue(const QString &ALoginName, const std::function<QString(hv::db::DataSet &)> &AValue);
  void CloseSession(const QString &ASessionKey);
  void ExecLogin(const QString &AUserName, const QString &APassword, bool APrimaryLogin, bool &AAccepted,
                 bool &APasswordExpired, QString &AErrorMessage, QString &ASessionKey);

  QString FUserName;
  QString FPassword;
  QString FTelephone;
  QString FLoginSessionKey;
  bool FLoginFailed = false;
  bool FAllowAllAgencyAccess = true;
  bool FUseWindowsAuthentication = false;
  bool FPermissionCaching = true;
  bool FCanViewJuvenileInfo = false;
  bool FCreateOverride = false;
  QString FConfigFilename;
  QString FConnectionStringOverlay;
  bool FRaiseProgramNameSetException = false;
  std::vector<AfterLoginEvent> FAfterLoginEvents;
  std::unique_ptr<TUserAccessHelper> FUserAccessHelper;
  hv::ui::VersionInfo FVersionInfo;
};

extern TdtmAccess *dtmAccess;

// Routines over the global dtmAccess.
QString AccessLogin(const QString &ADialogCaption, bool APrimaryLogin);
QString AccessGetLoginPERNO(const QString &ALoginName);
QString AccessGetUserLongName(const QString &sLoginName);
QString AccessGetLevelByLegacyColumn(const QString &ALoginName, const QString &ALegacyColumn);

// How a refused sign-in is shown: the routine's message for `seconds`
// seconds under `caption` (ShowTimedMessage by default; tests replace it).
extern std::function<void(const QString &caption, const QString &text, int seconds)> InvalidLoginMessageHandler;
// Where the errors the module catches during sign-in and sign-out go: a
// database that cannot be opened or read is told in one Error box; any
// other error goes to the exception reporter, which shows and sends it
// (tests replace it).
extern std::function<void(const std::exception_ptr &)> AccessExceptionHandler;
