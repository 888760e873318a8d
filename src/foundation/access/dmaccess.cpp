#include "foundation/access/dmaccess.h"

#include <QFileInfo>
#include <QHash>
#include <QScopedValueRollback>

#include "foundation/access/fmchangepassworddlg.h"
#include "foundation/access/fmlogindialog.h"
#include "foundation/access/signedinofficer.h"
#include "foundation/access/signinroutines.h"
#include "foundation/config/inifile.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "foundation/dialogs/choicedialogs.h"
#include "foundation/errors/exceptionreportsetup.h"
#include "foundation/text/reportnumber.h"
#include "platform/db/dberror.h"
#include "platform/db/sqltokens.h"
#include "platform/sys/sysinfo.h"
#include "platform/ui/messagebox.h"

TdtmAccess *dtmAccess = nullptr;

std::function<void(const QString &, const QString &, int)> InvalidLoginMessageHandler =
    [](const QString &caption, const QString &text, int seconds) { ShowTimedMessage(caption, text, 0, seconds); };

// A database that cannot be opened or read as the officer signs in (the
// sign-in database damaged, cut short, out of reach) is told plainly, once,
// as a start with the name given tells it: the officer's site mends the
// file, no error report helps. Anything else, and whatever fails as the
// program signs out on its way out, goes to the error report.
static bool gTellingSignIn = false;

std::function<void(const std::exception_ptr &)> AccessExceptionHandler = [](const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const hv::db::DbError &e) {
    if (gTellingSignIn)
      hv::ui::errorBox(QString::fromUtf8(e.what()));
    else
      hv::sys::ExceptionReporter::instance().reportCurrentException();
  } catch (...) {
    hv::sys::ExceptionReporter::instance().reportCurrentException();
  }
};

namespace {

// The SQL Server login of the connections when the configuration file given
// at creation names none and the suite configuration file's [SQL] section
// names none either.
const QString kDefaultSqlUserName = QStringLiteral("hubportsvc");
const QString kDefaultSqlPassword = QStringLiteral("plumb4re");

const QString kNoAccess = QStringLiteral("XX");

// One level of one section of a module, its values bound.
const QString kOfLevel = QStringLiteral("SUITE = :SUITE AND MODULE = :MODULE AND SECTION = :SECTION AND LEVEL = :LEVEL");
hv::db::ParamValues levelValues(const QString &suite, const QString &module, const QString &section,
                                const QString &level) {
  return {{QStringLiteral("SUITE"), suite},
          {QStringLiteral("MODULE"), module},
          {QStringLiteral("SECTION"), section},
          {QStringLiteral("LEVEL"), level}};
}

template <class T>
T *makeDataSet(QObject *owner, const char *name, TNvSQLDatabase *db) {
  auto *ds = new T(owner);
  ds->setObjectName(QString::fromLatin1(name));
  ds->setConnection(db);
  return ds;
}

TNvSQLDatabase *makeDatabase(QObject *owner, const char *name, TNvConfigInfo *config) {
  auto *db = new TNvSQLDatabase(owner);
  db->setObjectName(QString::fromLatin1(name));
  db->Options.Provider = QStringLiteral("SQLOLEDB.1");
  db->SetNvConfigInfo(config);
  return db;
}

// The officers read for each access module since its last sign-in or
// sign-out, by login name.
QHash<const TdtmAccess *, QHash<QString, TSignedInOfficer>> &keptOfficers() {
  static QHash<const TdtmAccess *, QHash<QString, TSignedInOfficer>> kept;
  return kept;
}
void ForgetOfficers(const TdtmAccess *access) { keptOfficers().remove(access); }

}  // namespace

// ---- creation --------------------------------------------------------------

TdtmAccess::TdtmAccess(QObject *AOwner) : QObject(AOwner) { Create(); }

TdtmAccess::TdtmAccess(QObject *AOwner, const QString &AFilename)
    : QObject(AOwner), FCreateOverride(true), FConfigFilename(AFilename) {
  Create();
}

TdtmAccess::TdtmAccess(QObject *AOwner, const QString &ConnectionStringOverlay, bool RaiseProgramNameSetException)
    : QObject(AOwner),
      FConnectionStringOverlay(ConnectionStringOverlay),
      FRaiseProgramNameSetException(RaiseProgramNameSetException) {
  Create();
}

void TdtmAccess::Create() {
  setObjectName(QStringLiteral("dtmAccess"));
  hv::access::RegisterSignInRoutines();

  dbEmpMast = makeDatabase(this, "dbEmpMast", &NvConfigInfo);
  dbUserAccess = makeDatabase(this, "dbUserAccess", &NvConfigInfo);
  dbCFG = makeDatabase(this, "dbCFG", &NvConfigInfo);
  dbCFG->setLoginPrompt(false);

  sqlUsers_SelectAll = makeDataSet<TNvMSQuery>(this, "sqlUsers_SelectAll", dbEmpMast);
  sqlEmpMast_Select = makeDataSet<TNvMSQuery>(this, "sqlEmpMast_Select", dbEmpMast);
  sqlEmpMast_Select->setSqlText(QStringLiteral(
      "SELECT PERNO, SSN, FNAME, MNAME, LNAME, UNIT, RANK, NAME, EMPID,BADGE_NUMBER FROM EMPMAST WHERE PERNO = :PerNo"));
  qryFindEmployeeByUserName = makeDataSet<TNvMSQuery>(this, "qryFindEmployeeByUserName", dbEmpMast);
  qryFindEmployeeByUserName->setSqlText(QStringLiteral(
      "SELECT Users.UserName, EmpMast.* FROM Users LEFT JOIN EmpMast ON (Users.PerNo = EmpMast.PerNo) WHERE UserName = "
      ":UserName"));
  qryFindUserByWindowsUserName = makeDataSet<TNvMSQuery>(this, "qryFindUserByWindowsUserName", dbEmpMast);
  qryFindUserByWindowsUserName->setSqlText(QStringLiteral("SELECT * FROM Users WHERE WindowsUserName = :WindowsUserName"));
  qryMaxFieldLength = makeDataSet<TNvMSQuery>(this, "qryMaxFieldLength", dbEmpMast);
  qryMaxFieldLength->setSqlText(
      QStringLiteral("SELECT COLUMNPROPERTY(OBJECT_ID('USERS'), :Field, 'PRECISION') AS LENGTH"));
  qryCheckPassword = makeDataSet<TNvMSQuery>(this, "qryCheckPassword", dbEmpMast);
  qryCheckPassword->setSqlText(QStringLiteral("SELECT dbo.fnnv_CheckPassword (:UserName, :Password) AS Valid"));
  qryUpdatePassword = makeDataSet<TNvMSQuery>(this, "qryUpdatePassword", dbEmpMast);
  qryUpdatePassword->setSql({QStringLiteral("UPDATE Users SET EncryptedPassword = dbo.fnnv_EncryptPassword (:Password), "
                                            "PwdLastChanged = GETDATE(), PwdChangeNow = 0 WHERE UserName = :UserName"),
                             QStringLiteral("SELECT @@ROWCOUNT AS Successful")});

  nvsp_Login = makeDataSet<TNvMSStoredProc>(this, "nvsp_Login", dbEmpMast);
  nvsp_Login->setStoredProcName(QStringLiteral("nvsp_Login"));
  nvsp_Login->param(QStringLiteral("@UserName"));
  nvsp_Login->param(QStringLiteral("@Password"));
  nvsp_Login->outputParam(QStringLiteral("@PasswordExpired"), QMetaType::Bool);
  nvsp_Login->outputParam(QStringLiteral("@ErrorMessage"), QMetaType::QString, 300);
  nvsp_Login->param(QStringLiteral("@PrimaryLogin"));
  nvsp_Login->param(QStringLiteral("@ModuleName"));
  nvsp_Login->param(QStringLiteral("@ModuleVersion"));
  nvsp_Login->outputParam(QStringLiteral("@LoginSessionKey"), QMetaType::QString, 22);
  nvsp_Logout = makeDataSet<TNvMSStoredProc>(this, "nvsp_Logout", dbEmpMast);
  nvsp_Logout->setStoredProcName(QStringLiteral("nvsp_Logout"));
  nvsp_Logout->param(QStringLiteral("@LoginSessionKey"));
  nvsp_WriteLoginHistory = makeDataSet<TNvMSStoredProc>(this, "nvsp_WriteLoginHistory", dbEmpMast);
  nvsp_WriteLoginHistory->setStoredProcName(QStringLiteral("nvsp_WriteLoginHistory"));
  nvsp_WriteLoginHistory->param(QStringLiteral("@UserName"));
  nvsp_WriteLoginHistory->param(QStringLiteral("@Success"));
  nvsp_WriteLoginHistory->param(QStringLiteral("@PrimaryLogin"));
  nvsp_WriteLoginHistory->param(QStringLiteral("@ModuleName"));
  nvsp_WriteLoginHistory->param(QStringLiteral("@ModuleVersion"));
  nvsp_WriteLoginHistory->outputParam(QStringLiteral("@LoginSessionKey"), QMetaType::QString, 22);
  nvsp_CheckPasswordStrength = makeDataSet<TNvMSStoredProc>(this, "nvsp_CheckPasswordStrength", dbEmpMast);
  nvsp_CheckPasswordStrength->setStoredProcName(QStringLiteral("nvsp_CheckPasswordStrength"));
  nvsp_CheckPasswordStrength->param(QStringLiteral("@UserName"));
  nvsp_CheckPasswordStrength->param(QStringLiteral("@Password"));
  nvsp_CheckPasswordStrength->outputParam(QStringLiteral("@ErrorMessage"), QMetaType::QString, 300);

  qryAccessV4_SelectAll = makeDataSet<TNvMSQuery>(this, "qryAccessV4_SelectAll", dbUserAccess);
  qryAccessV4_SelectAll->setSqlText(QStringLiteral("SELECT * FROM ACCESSv4"));
  qryModules = makeDataSet<TNvMSQuery>(this, "qryModules", dbUserAccess);
  qryModules->setSqlText(QStringLiteral("SELECT * FROM UAMODULES"));
  qryCfgAgncy = makeDataSet<TNvMSQuery>(this, "qryCfgAgncy", dbCFG);
  qryCfgAgncy->setSqlText(QStringLiteral("SELECT ORG_STATEA FROM CFGAGNCY WHERE ORG_ABBREV = :AGCY_ABBREVIATION"));
  qryCfgAgncy->setReadOnly(true);

  // 1. Program names must come from here, not from a stored definition.
  if (FRaiseProgramNameSetException) RaiseIfProgramNamesSet();
  // 2. Connection-string overlay.
  if (!FConnectionStringOverlay.isEmpty()) {
    NvConfigInfo.setOverrideSettings(true);
    NvConfigInfo.setConnectionStringOverlay(FConnectionStringOverlay);
  }
  // 3. Program names.
  dbCFG->SetProgramName(QStringLiteral("Cfg"));
  dbEmpMast->SetProgramName(QStringLiteral("EmpMast"));
  dbUserAccess->SetProgramName(QStringLiteral("UserAccess"));
  // 4. The program's own version block names the module at sign-in.
  FVersionInfo.setFilePath(hv::sys::programFilePath());
  FAfterLoginEvents.clear();
  FCanViewJuvenileInfo = false;

  const hv::config::IniFile suiteIni(NvConfigInfo.NolvaneIni());
  // 5. The SQL Server login of a configuration file: its [SQL] Username and
  // Password; when either is empty or the file cannot be read, those of the
  // suite configuration file's [SQL] section, else the suite's service login.
  if (FCreateOverride) {
    QString user, password;
    hv::config::IniFile config;
    if (config.load(FConfigFilename)) {
      user = config.readString(QStringLiteral("SQL"), QStringLiteral("Username"));
      password = config.readString(QStringLiteral("SQL"), QStringLiteral("Password"));
    }
    if (user.isEmpty() || password.isEmpty()) {
      user = suiteIni.readString(QStringLiteral("SQL"), QStringLiteral("Username"), kDefaultSqlUserName);
      password = suiteIni.readString(QStringLiteral("SQL"), QStringLiteral("Password"), kDefaultSqlPassword);
      if (user.isEmpty() || password.isEmpty()) {
        user = kDefaultSqlUserName;
        password = kDefaultSqlPassword;
      }
    }
    NvConfigInfo.setConnectionStringOverlay(QStringLiteral("Integrated Security=;User ID=") + user +
                                            QStringLiteral(";Password=") + password);
  }
  // 6. [UserAccess] options.
  FUserName.clear();
  ForgetOfficers(this);
  FPassword.clear();
  FAllowAllAgencyAccess = suiteIni.readBool(QStringLiteral("UserAccess"), QStringLiteral("AllowAllAgencyAccess"), true);
  FUseWindowsAuthentication =
      suiteIni.readBool(QStringLiteral("UserAccess"), QStringLiteral("UseWindowsAuthentication"), false);
  FPermissionCaching = suiteIni.readBool(QStringLiteral("UserAccess"), QStringLiteral("PermissionCaching"), true);
  // 7. The look-up helper.
  if (FPermissionCaching)
    FUserAccessHelper = std::make_unique<TUserAccessCachingHelper>(dbEmpMast, dbUserAccess);
  else
    FUserAccessHelper = std::make_unique<TUserAccessHelper>(dbEmpMast, dbUserAccess);
  // 8.
  xsUsersSql = QStringLiteral("SELECT /* 000042-000000 */ UserName, PerNo  FROM USERS (readuncommitted)");

  dtmAccess = this;
}

void TdtmAccess::RaiseIfProgramNamesSet() {
  for (TNvSQLDatabase *db : findChildren<TNvSQLDatabase *>(QString(), Qt::FindDirectChildrenOnly))
    if (!db->ProgramName().isEmpty())
      throw ENvAccessError(QStringLiteral(
          "One of the dmAccess.TNvSQLDatabase components has the ProgramName field set at Design Time.  Please remove."));
}

TdtmAccess::~TdtmAccess() {
  try {
    Logout();
  } catch (...) {
    AccessExceptionHandler(std::current_exception());
  }
  ForgetOfficers(this);
  FAfterLoginEvents.clear();
  FUserAccessHelper.reset();
  if (dtmAccess == this) dtmAccess = nullptr;
}

QString TdtmAccess::ModuleName() const { return QFileInfo(FVersionInfo.filePath()).fileName(); }

QString TdtmAccess::ModuleVersion() const { return FVersionInfo.itemOrNotAvailable(hv::ui::VersionItem::FileVersion); }

// ---- sign-in ---------------------------------------------------------------

void TdtmAccess::ExecLogin(const QString &AUserName, const QString &APassword, bool APrimaryLogin, bool &AAccepted,
                           bool &APasswordExpired, QString &AErrorMessage, QString &ASessionKey) {
  nvsp_Login->param(QStringLiteral("@UserName")).value = AUserName;
  nvsp_Login->param(QStringLiteral("@Password")).value = APassword;
  nvsp_Login->param(QStringLiteral("@PasswordExpired")).value = false;
  nvsp_Login->param(QStringLiteral("@ErrorMessage")).value = QString();
  nvsp_Login->param(QStringLiteral("@PrimaryLogin")).value = APrimaryLogin;
  nvsp_Login->param(QStringLiteral("@ModuleName")).value = ModuleName();
  nvsp_Login->param(QStringLiteral("@ModuleVersion")).value = ModuleVersion();
  nvsp_Login->param(QStringLiteral("@LoginSessionKey")).value = QString();
  nvsp_Login->execProc();
  AAccepted = nvsp_Login->returnValue().toInt() != 0;
  APasswordExpired = nvsp_Login->param(QStringLiteral("@PasswordExpired")).value.toBool();
  AErrorMessage = nvsp_Login->param(QStringLiteral("@ErrorMessage")).value.toString();
  ASessionKey = nvsp_Login->param(QStringLiteral("@LoginSessionKey")).value.toString().trimmed();
}

QString TdtmAccess::Login(const QString &ADialogCaption, bool APrimaryLogin) {
  QString result;
  QString openedSession;  // a session opened for a sign-in that has not succeeded yet
  FLoginFailed = false;
  try {
    const QString windowsName = GetWindowsUserName();
    if (APrimaryLogin) Logout();
    bool signedIn = false;

    if (APrimaryLogin && FUseWindowsAuthentication && !windowsName.isEmpty()) {
      SetParamsAndOpen(qryFindUserByWindowsUserName, QStringLiteral("WindowsUserName"), windowsName);
      QString name;
      if (!qryFindUserByWindowsUserName->isEmpty() &&
          qryFindUserByWindowsUserName->fieldByName(QStringLiteral("UseWindowsAuthentication")).asBoolean())
        name = qryFindUserByWindowsUserName->fieldByName(QStringLiteral("UserName")).asString();
      qryFindUserByWindowsUserName->close();
      if (!name.isEmpty()) {
        SetUserName(name, false);
        signedIn = true;
        result = name;
      }
    }

    if (!signedIn) {
      qryMaxFieldLength->close();
      qryMaxFieldLength->paramByName(QStringLiteral("Field")).value = QStringLiteral("USERNAME");
      qryMaxFieldLength->open();
      const int width = qryMaxFieldLength->fieldByName(QStringLiteral("Length")).asInteger();
      qryMaxFieldLength->close();

      for (;;) {
        QString userName, password;
        bool requestChange = false;
        if (!ShowLoginDialog(ADialogCaption, true, userName, requestChange, password)) break;
        if (width > 0) userName = userName.left(width);
        bool accepted = false, expired = false;
        QString message, sessionKey;
        ExecLogin(userName, password, APrimaryLogin, accepted, expired, message, sessionKey);
        if (!accepted) {
          InvalidLoginMessageHandler(QStringLiteral("Invalid Login Attempt"), message, 5);
          continue;
        }
        openedSession = sessionKey;
        bool changed = true;
        if (expired)
          changed = ShowChangePasswordDialog(userName, false, QStringLiteral("Your password has expired and must be changed."));
        else if (requestChange)
          changed = ShowChangePasswordDialog(userName, false, QString());
        if (changed) {
          if (APrimaryLogin) {
            FUserName = userName;
            ForgetOfficers(this);
            FPassword = password;
            FLoginSessionKey = sessionKey;
          }
          openedSession.clear();
          result = userName;
          signedIn = true;
        }
        break;
      }
    }
    // A session the routine opened for a sign-in that then failed (the new
    // password was not set) is closed again.
    if (!openedSession.isEmpty()) {
      const QString key = openedSession;
      openedSession.clear();
      CloseSession(key);
    }
    if (signedIn) AfterSignIn();
  } catch (...) {
    result.clear();
    FLoginFailed = true;
    if (!openedSession.isEmpty()) {
      try {
        CloseSession(openedSession);
      } catch (...) {
      }
    }
    const QScopedValueRollback<bool> telling(gTellingSignIn, true);
    AccessExceptionHandler(std::current_exception());
  }
  return result;
}

void TdtmAccess::AfterSignIn() {
  SetExceptionReportUserName(FUserName);
  xsAgencyAbbrev = GetUserPrimaryAgency(FUserName).trimmed();
  if (xsAgencyAbbrev.isEmpty()) xsAgencyAbbrev = GetPrimaryAgency();
  SetExceptionReportAgencyName(GetAgencyNameFromAbrev(xsAgencyAbbrev));
  GetCustomFieldValuePairs();
  ReadJuvenileRight();
  RunAfterLoginEvents();
}

void TdtmAccess::ReadJuvenileRight() {
  FCanViewJuvenileInfo =
      GetAccessLevel(FUserName, QStringLiteral("RMS"), QStringLiteral("ALL_APPS"), QStringLiteral("VIEWJUV")) ==
      QLatin1String("FA");
}

void TdtmAccess::RunAfterLoginEvents() {
  const auto events = FAfterLoginEvents;  // a handler may register further ones
  for (const AfterLoginEvent &e : events) {
    if (!e.handler) continue;
    if (e.hasReceiver && !e.receiver) continue;  // its object is gone
    e.handler(this);
  }
}

void TdtmAccess::AddAfterLoginEvent(const TNotifyEvent &AAfterLoginEvent, QObject *AReceiver) {
  FAfterLoginEvents.push_back(AfterLoginEvent{AAfterLoginEvent, AReceiver, AReceiver != nullptr});
}

void TdtmAccess::SetUserName(const QString &ACommandLineLoginName, bool APrimaryLogin) {
  if (APrimaryLogin) Logout();
  if (ACommandLineLoginName.isEmpty()) return;
  const bool exists = CheckUserExists(ACommandLineLoginName);
  sqlUsers_SelectAll->close();
  nvsp_WriteLoginHistory->param(QStringLiteral("@UserName")).value = ACommandLineLoginName;
  nvsp_WriteLoginHistory->param(QStringLiteral("@Success")).value = exists;
  nvsp_WriteLoginHistory->param(QStringLiteral("@PrimaryLogin")).value = APrimaryLogin;
  nvsp_WriteLoginHistory->param(QStringLiteral("@ModuleName")).value = ModuleName();
  nvsp_WriteLoginHistory->param(QStringLiteral("@ModuleVersion")).value = ModuleVersion();
  nvsp_WriteLoginHistory->param(QStringLiteral("@LoginSessionKey")).value = QString();
  nvsp_WriteLoginHistory->execProc();
  const QString sessionKey = nvsp_WriteLoginHistory->param(QStringLiteral("@LoginSessionKey")).value.toString().trimmed();
  if (!exists) {
    if (!sessionKey.isEmpty()) CloseSession(sessionKey);
    throw ENvAccessError(QStringLiteral("User '%1' does not exist.").arg(ACommandLineLoginName.trimmed().toUpper()));
  }
  if (APrimaryLogin) FLoginSessionKey = sessionKey;
  FUserName = ACommandLineLoginName;
  ForgetOfficers(this);
  FPassword.clear();
  ReadJuvenileRight();
  RunAfterLoginEvents();
}

void TdtmAccess::CloseSession(const QString &ASessionKey) {
  nvsp_Logout->param(QStringLiteral("@LoginSessionKey")).value = ASessionKey;
  nvsp_Logout->execProc();
}

void TdtmAccess::Logout() {
  if (!FLoginSessionKey.isEmpty()) CloseSession(FLoginSessionKey);
  FLoginSessionKey.clear();
  FUserName.clear();
  ForgetOfficers(this);
  FPassword.clear();
  FTelephone.clear();
  FCanViewJuvenileInfo = false;
}

// ---- access levels -----------------------------------------------------------

QString TdtmAccess::GetAccessLevel(const QString &ALoginName, const QString &ASuite, const QString &AModule,
                                   const QString &ASection) {
  if (ALoginName.isEmpty()) return kNoAccess;
  return GetAccessLevelByPerNo(GetLoginPERNO(ALoginName), ASuite, AModule, ASection);
}

QString TdtmAccess::GetAccessLevelByPerNo(const QString &APerNo, const QString &ASuite, const QString &AModule,
                                          const QString &ASection) {
  return FUserAccessHelper->GetAccessLevelByPerNo(APerNo.trimmed().toUpper(), ASuite.trimmed().toUpper(),
                                                  AModule.trimmed().toUpper(), ASection.trimmed().toUpper());
}

QString TdtmAccess::GetAccessLevelByAgency(const QString &sLoginName, const QString &sSuite, const QString &sModule,
                                           const QString &sSection, const QString &sAgency) {
  const QString level = GetAccessLevel(sLoginName, sSuite, sModule, sSection);
  if (FAllowAllAgencyAccess) return level;
  if (sAgency.trimmed().isEmpty() || sAgency.toUpper() == GetUserPrimaryAgency(sLoginName).toUpper()) return level;
  return level == kNoAccess ? kNoAccess : QStringLiteral("LA");
}

QString TdtmAccess::GetAccessLevelByReportNumber(const QString &sLoginName, const QString &sSuite,
                                                 const QString &sModule, const QString &sSection,
                                                 const QString &sReportNumber) {
  if (sReportNumber.trimmed().isEmpty()) return GetAccessLevel(sLoginName, sSuite, sModule, sSection);
  return GetAccessLevelByAgency(sLoginName, sSuite, sModule, sSection, GetReportNumberPrefix(sReportNumber));
}

namespace {

// Opens `ds` with a statement of its own for the time of `body`; the
// dataset's text is restored and it is closed afterwards, also after an
// error (a pending change is cancelled first).
void WithTemporarySql(hv::db::DataSet *ds, const QString &sql, const std::function<void()> &body,
                      const hv::db::ParamValues &values = {}) {
  const QStringList remembered = ds->sql();
  auto restore = [&] {
    if (ds->active() && ds->state() != hv::db::DataSetState::Browse) ds->cancel();
    ds->close();
    ds->setSql(remembered);
  };
  try {
    ds->close();
    ds->setSqlText(sql);
    for (const auto &[name, value] : values) ds->paramByName(name).value = value;
    ds->open();
    body();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void SetStrings(hv::db::DataSet *ds, std::initializer_list<std::pair<const char *, QString>> values) {
  for (const auto &[name, value] : values) ds->fieldByName(QString::fromLatin1(name)).setAsString(value);
}

}  // namespace

void TdtmAccess::AddAccessLevel(const QString &sSuite, const QString &sModule, const QString &sSection,
                                const QString &sLevel, const QString &sModuleDesc, const QString &sSectionDesc,
                                const QString &sLevelDesc) {
  const QString sql =
      QStringLiteral("SELECT SUITE, MODULE, SECTION, LEVEL, MODULEDESC, SECTIONDESC, LEVELDESC, AVAILABLE, UNIQUEKEY "
                     "FROM UAMODULES WHERE ") +
      kOfLevel;
  WithTemporarySql(qryModules, sql, [&] {
    if (!qryModules->isEmpty()) return;
    qryModules->append();
    SetStrings(qryModules, {{"SUITE", sSuite},
                            {"MODULE", sModule},
                            {"SECTION", sSection},
                            {"LEVEL", sLevel},
                            {"MODULEDESC", sModuleDesc},
                            {"SECTIONDESC", sSectionDesc},
                            {"LEVELDESC", sLevelDesc},
                            {"UNIQUEKEY", GenerateUniqueKey()}});
    qryModules->fieldByName(QStringLiteral("AVAILABLE")).setAsBoolean(true);
    qryModules->post();
  }, levelValues(sSuite, sModule, sSection, sLevel));
}

void TdtmAccess::DeleteAccessLevel(const QString &sSuite, const QString &sModule, const QString &sSection,
                                   const QString &sLevel) {
  const hv::db::ParamValues values = levelValues(sSuite, sModule, sSection, sLevel);
  for (const char *table : {"UAMODULES", "ACCESSv4"})
    dbUserAccess->execute(QStringLiteral("DELETE FROM ") + QLatin1String(table) + QStringLiteral(" WHERE ") + kOfLevel,
                          values);
}

void TdtmAccess::AddUserAccess(const QString &sSuite, const QString &sModule, const QString &sSection,
                               const QString &sLevel, const QString &sPerno) {
  const QString sql = QStringLiteral("SELECT SUITE, MODULE, SECTION, LEVEL, PERNO, UNIQUEKEY FROM ACCESSv4 WHERE SUITE = "
                                     ":SUITE AND MODULE = :MODULE AND SECTION = :SECTION AND PERNO = :PERNO");
  auto *ds = qryAccessV4_SelectAll;
  WithTemporarySql(
      ds, sql, [&] {
    // An existing right gets the level asked for.
    if (!ds->isEmpty()) {
      ds->edit();
      SetStrings(ds, {{"LEVEL", sLevel}});
    } else {
      ds->append();
      SetStrings(ds, {{"SUITE", sSuite},
                      {"MODULE", sModule},
                      {"SECTION", sSection},
                      {"LEVEL", sLevel},
                      {"PERNO", sPerno},
                      {"UNIQUEKEY", GenerateUniqueKey()}});
    }
    ds->post();
      },
      {{QStringLiteral("SUITE"), sSuite},
       {QStringLiteral("MODULE"), sModule},
       {QStringLiteral("SECTION"), sSection},
       {QStringLiteral("PERNO"), sPerno}});
}

// ---- users and employees -------------------------------------------------------

QString TdtmAccess::GetLoginPERNO(const QString &ALoginName) {
  return FUserAccessHelper->GetLoginPerNo(ALoginName.trimmed().toUpper());
}

bool TdtmAccess::OpenUsersWhere(const QString &AWhereLine, const hv::db::ParamValues &AValues) {
  sqlUsers_SelectAll->close();
  sqlUsers_SelectAll->setSql({xsUsersSql, AWhereLine});
  for (const auto &[name, value] : AValues) sqlUsers_SelectAll->paramByName(name).value = value;
  sqlUsers_SelectAll->open();
  return !sqlUsers_SelectAll->isEmpty();
}

QString TdtmAccess::EmployeeValue(const QString &ALoginName, const std::function<QString(hv::db::DataSet &)> &AValue) {
  QString result;
  try {
    if (OpenUsersWhere(QStringLiteral("where USERNAME = :USERNAME"), {{QStringLiteral("USERNAME"), ALoginName}})) {
      SetParamsAndOpen(sqlEmpMast_Select, QStringLiteral("PerNo"),
                       sqlUsers_SelectAll->fieldByName(QStringLiteral("PERNO")).asString().trimmed());
      if (!sqlEmpMast_Select->isEmpty()) result = AValue(*sqlEmpMast_Select);
    }
  } catch (...) {
    sqlUsers_SelectAll->close();
    throw;
  }
  sqlUsers_SelectAll->close();
  return result;
}

namespace {
QString trimmedField(hv::db::DataSet &ds, const char *name) {
  return ds.fieldByName(QString::fromLatin1(name)).asString().trimmed();
}
}  // namespace

TSignedInOfficer SignedInOfficer(TdtmAccess &access, const QString &loginName) {
  auto &kept = keptOfficers()[&access];
  const QString key = loginName.trimmed().toUpper();
  const auto it = kept.constFind(key);
  if (it != kept.constEnd()) return it.value();
  const TSignedInOfficer officer{access.GetLoginPERNO(loginName), access.GetLoginOFFNAME(loginName)};
  kept.insert(key, officer);
  return officer;
}

QString TdtmAccess::GetLoginOFFNAME(const QString &sLoginName) {
  return EmployeeValue(sLoginName, [](hv::db::DataSet &ds) { return trimmedField(ds, "NAME"); });
}

QString TdtmAccess::GetLoginOFFRANK(const QString &sLoginName) {
  return EmployeeValue(sLoginName, [](hv::db::DataSet &ds) { return trimmedField(ds, "RANK"); });
}

QString TdtmAccess::GetLoginRank(const QString &sLoginName) { return GetLoginOFFRANK(sLoginName); }

QString TdtmAccess::GetLoginSSN(const QString &sLoginName) {
  return EmployeeValue(sLoginName, [](hv::db::DataSet &ds) { return trimmedField(ds, "SSN"); });
}

QString TdtmAccess::GetUserUnit(const QString &sLoginName) {
  return EmployeeValue(sLoginName, [](hv::db::DataSet &ds) { return trimmedField(ds, "UNIT"); });
}

QString TdtmAccess::GetLoginOFFBADGE(const QString &sLoginName) {
  return EmployeeValue(sLoginName, [](hv::db::DataSet &ds) {
    return trimmedField(ds, "EMPID") + QStringLiteral("/") + trimmedField(ds, "BADGE_NUMBER");
  });
}

QString TdtmAccess::GetUserLongName(const QString &sLoginName, bool bLastNameFirst) {
  return EmployeeValue(sLoginName, [bLastNameFirst](hv::db::DataSet &ds) {
    const QString first = trimmedField(ds, "FNAME"), middle = trimmedField(ds, "MNAME"), last = trimmedField(ds, "LNAME");
    const QString firstMiddle = middle.isEmpty() ? first : first + u' ' + middle;
    return bLastNameFirst ? last + QStringLiteral(", ") + firstMiddle : firstMiddle + u' ' + last;
  });
}

QString TdtmAccess::GetLoginName(const QString &sPerno) {
  QString result;
  try {
    if (OpenUsersWhere(QStringLiteral("where PERNO = :PERNO"), {{QStringLiteral("PERNO"), sPerno}}))
      result = sqlUsers_SelectAll->fieldByName(QStringLiteral("USERNAME")).asString();
  } catch (...) {
    sqlUsers_SelectAll->close();
    throw;
  }
  sqlUsers_SelectAll->close();
  return result;
}

bool TdtmAccess::CheckUserExists(const QString &sLoginName) {
  return OpenUsersWhere(QStringLiteral("where USERNAME = :USERNAME"), {{QStringLiteral("USERNAME"), sLoginName}});
}

QString TdtmAccess::GetEmployeeNameByPerNo(const QString &APerNo) {
  return ExecuteScalar(dbEmpMast, QStringLiteral("SELECT TOP 1 [Name] FROM EmpMast WITH (NOLOCK) WHERE PerNo = :PerNo"),
                       {APerNo})
      .toString();
}

QString TdtmAccess::Telephone() {
  if (FTelephone.isEmpty())
    FTelephone = ExecuteScalar(dbEmpMast,
                               QStringLiteral("SELECT ISNULL((SELECT Office_No FROM EmpMast JOIN Users ON Users.PerNo = "
                                              "EmpMast.PerNo WHERE UserName = :UserName), '')"),
                               {FUserName})
                     .toString();
  return FTelephone;
}

QString TdtmAccess::GetWindowsUserName() const { return hv::sys::userName().left(30); }

QString TdtmAccess::GetLibPath() const { return NvConfigInfo.LibPath(); }

// ---- passwords ---------------------------------------------------------------------

bool TdtmAccess::CheckUserPassWord(const QString &sLoginName, const QString &sPassWord) {
  qryCheckPassword->close();
  qryCheckPassword->paramByName(QStringLiteral("UserName")).value = sLoginName;
  qryCheckPassword->paramByName(QStringLiteral("Password")).value = sPassWord;
  bool valid = false;
  try {
    qryCheckPassword->open();
    valid = !qryCheckPassword->isEmpty() && qryCheckPassword->fieldByName(QStringLiteral("Valid")).asBoolean();
  } catch (...) {
    qryCheckPassword->close();
    throw;
  }
  qryCheckPassword->close();
  return valid;
}

bool TdtmAccess::CheckPasswordStrength(const QString &LoginName, const QString &NewPassword, QString &ErrorMessage) {
  ErrorMessage.clear();
  nvsp_CheckPasswordStrength->param(QStringLiteral("@UserName")).value = LoginName;
  nvsp_CheckPasswordStrength->param(QStringLiteral("@Password")).value = NewPassword;
  nvsp_CheckPasswordStrength->param(QStringLiteral("@ErrorMessage")).value = QString();
  nvsp_CheckPasswordStrength->execProc();
  if (!nvsp_CheckPasswordStrength->returnValue().toBool()) {
    ErrorMessage = nvsp_CheckPasswordStrength->param(QStringLiteral("@ErrorMessage")).value.toString();
    return false;
  }
  return true;
}

bool TdtmAccess::UpdateUserPassword(const QString &LoginName, const QString &NewPassword, QString &ErrorMessage) {
  ErrorMessage.clear();
  if (!CheckPasswordStrength(LoginName, NewPassword, ErrorMessage)) return false;
  qryUpdatePassword->close();
  qryUpdatePassword->paramByName(QStringLiteral("Password")).value = NewPassword;
  qryUpdatePassword->paramByName(QStringLiteral("UserName")).value = LoginName;
  bool ok = false;
  try {
    qryUpdatePassword->open();
    ok = !qryUpdatePassword->isEmpty() && qryUpdatePassword->fieldByName(QStringLiteral("Successful")).asInteger() != 0;
  } catch (...) {
    qryUpdatePassword->close();
    throw;
  }
  qryUpdatePassword->close();
  if (!ok) ErrorMessage = QStringLiteral("Unable to update password.");
  return ok;
}

// ---- agencies ----------------------------------------------------------------------

QString TdtmAccess::GetUserPrimaryAgency(const QString &sUserName) {
  if (sUserName.trimmed().isEmpty()) return {};
  QString result;
  try {
    SetParamsAndOpen(qryFindEmployeeByUserName, QStringLiteral("UserName"), sUserName);
    if (!qryFindEmployeeByUserName->isEmpty())
      result = qryFindEmployeeByUserName->fieldByName(QStringLiteral("PrimaryAgency")).asString().trimmed();
  } catch (...) {
    qryFindEmployeeByUserName->close();
    throw;
  }
  qryFindEmployeeByUserName->close();
  return result;
}

QString TdtmAccess::GetPrimaryAgency() {
  try {
    TNvMSQuery query;
    query.setConnection(dbCFG);
    query.setSqlText(QStringLiteral("SELECT ORG_ABBREV FROM CFGAGNCY WHERE [PRIMARY] = 1"));
    query.open();
    return query.isEmpty() ? QString() : query.fieldByName(QStringLiteral("ORG_ABBREV")).asString().trimmed();
  } catch (...) {
    return {};
  }
}

QString TdtmAccess::GetAgencyNameFromAbrev(const QString &sAgencyAbrev) {
  try {
    TNvMSQuery query;
    query.setConnection(dbCFG);
    query.setSqlText(QStringLiteral("SELECT ORG FROM CFGAGNCY WHERE ORG_ABBREV = :OrgAbbrev"));
    query.paramByName(QStringLiteral("OrgAbbrev")).value = sAgencyAbrev;
    query.open();
    return query.isEmpty() ? QString() : query.fieldByName(QStringLiteral("ORG")).asString().trimmed();
  } catch (...) {
    return {};
  }
}

QString TdtmAccess::GetPrimaryAgencyState(const QString &sAgencyAbbrev) {
  if (sAgencyAbbrev.trimmed().isEmpty()) return {};
  QString result;
  try {
    SetParamsAndOpen(qryCfgAgncy, QStringLiteral("AGCY_ABBREVIATION"), sAgencyAbbrev);
    if (!qryCfgAgncy->isEmpty()) result = qryCfgAgncy->fieldByName(QStringLiteral("ORG_STATEA")).asString().trimmed();
  } catch (...) {
    qryCfgAgncy->close();
    throw;
  }
  qryCfgAgncy->close();
  return result;
}

void TdtmAccess::GetCustomFieldValuePairs() {
  QStringList names;
  for (const TNvCustomErrorField &f : NvCustomErrorFields) names << QString::fromLatin1(f.Name);
  const QStringList values{GetLoginPERNO(FUserName),
                           FUserName,
                           GetUserLongName(FUserName, false),
                           ExceptionReportAgencyName(),
                           xsAgencyAbbrev,
                           GetPrimaryAgencyState(xsAgencyAbbrev)};
  SetExceptionReportCustomFields(names, values);
}

// ---- routines over the global module ----------------------------------------------

QString AccessLogin(const QString &ADialogCaption, bool APrimaryLogin) {
  return dtmAccess->Login(ADialogCaption, APrimaryLogin);
}

QString AccessGetLoginPERNO(const QString &ALoginName) { return dtmAccess->GetLoginPERNO(ALoginName); }

QString AccessGetUserLongName(const QString &sLoginName) { return dtmAccess->GetUserLongName(sLoginName, false); }

QString AccessGetLevelByLegacyColumn(const QString &ALoginName, const QString &ALegacyColumn) {
  std::unique_ptr<hv::db::DataSet> ds(dtmAccess->dbUserAccess->createDataSet(nullptr));
  ds->setSqlText(QStringLiteral("SELECT TOP 1 Suite, Module, Section FROM Access_Map WHERE Access_Column = :LegacyColumn"));
  ds->paramByName(QStringLiteral("LegacyColumn")).value = ALegacyColumn.trimmed().toUpper();
  ds->open();
  if (ds->isEmpty()) return QStringLiteral("XX");
  return dtmAccess->GetAccessLevel(ALoginName, ds->fieldByName(QStringLiteral("SUITE")).asString(),
                                   ds->fieldByName(QStringLiteral("MODULE")).asString(),
                                   ds->fieldByName(QStringLiteral("SECTION")).asString());
}
