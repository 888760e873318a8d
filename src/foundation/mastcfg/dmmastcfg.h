#pragma once
// The suite's master configuration: the agencies with the current agency's
// facts and logo, the agency-wide next numbers, typed reads and an upserting
// write of the shared settings, the juvenile age limits, and the
// configuration tables of CFG, EMPMAST and the other suite databases that
// the screens show in look-ups.
#include <QImage>
#include <QObject>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/db/dberror.h"

// What report code needs of the primary agency, without depending on the
// master configuration module.
class IPrimaryAgencyInfoProvider {
 public:
  virtual ~IPrimaryAgencyInfoProvider() = default;
  // The logo of the primary agency; owned by the provider (empty when the
  // agency has none).
  virtual const QImage &GetLogoAsJpeg() = 0;
  virtual QString GetAgencyName() = 0;
};

// A number that the number service refused or could not give. Its text is
// the message for the administrator ("Could not obtain next number for
// <program>. Please contact your administrator with the following
// information: ..." with the code, the description, the number type, the
// agency and the server key): callers show it as it is, in an error box,
// where they stop for want of a number. No caller may go on as if it had
// a number.
class ENextNumberError : public hv::db::DbError {
 public:
  using DbError::DbError;
  const char *className() const override { return "ENextNumberError"; }
};

// The area code and the names of the dispatch system's area levels, read
// when the module is created.
struct TMastCfgAreaNames {
  QString AreaCode;
  QString GeoPrimaryName;
  QString GeoLawSubName[3];
  QString GeoFireSubName[3];
  QString GeoEmsSubName[3];
  QString ZoneName = QStringLiteral("ZONE");
  QString DistrictName = QStringLiteral("DIST");
  QString GridName = QStringLiteral("GRID");
};
const TMastCfgAreaNames &MastCfgAreaNames();

// The employee table with its calculated field CALLNOTRIM, the trimmed
// CALLNO of each row read (read-only; never written to the table; a
// posted row is read again, so that it follows a changed CALLNO).
class TEmpMastTable : public TNvMSTable {
 public:
  explicit TEmpMastTable(QObject *owner = nullptr);

 protected:
  void internalOpen() override;
};

class TdtmMastCfg : public QObject, public IPrimaryAgencyInfoProvider {
  Q_OBJECT
 public:
  explicit TdtmMastCfg(QObject *owner = nullptr);
  // The connections sign in with [SQL] Username and Password of AFilename.
  TdtmMastCfg(QObject *owner, const QString &AFilename);
  ~TdtmMastCfg() override;

  // Connections.
  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbCFG, dbEmpMast, dbCAD, dbCADMain, dbMCT_WEB, dbOffense;

  // Datasets the program's code uses.
  TNvMSTable tblCFGAGNCY;
  TEmpMastTable tblEmpMast;
  TNvMSQuery tblCFGLOGO;
  TNvMSQuery qryGetOrgFromOrg_Abbrev;
  TNvMSQuery qrySharedIni;
  TNvMSQuery qryUpdateSharedIni;
  TNvMSQuery qryInsertSharedIni;
  TNvMSStoredProc scsp_GetNextNum;
  TNvMSQuery qryCFGLOGOList;

  // Configuration tables of the look-ups and configuration screens.
  TNvMSTable tblCFGRACE, tblCFGGEND, tblCFGUNIT, tblCFGGNXTN, tblCADGEO, tblCFG_CAD, tblCFGRANK, tblCFGPUNIT,
      tblCFGPOSIT, tblAREACODE, tblCFGINTEL, tblCFGHAIR, tblCFGEYES, tblGANGCFG, tblCFGSTATE, tblNCICCODE, tblVEHCLR,
      tblVEHSTYLE, tblPAGE_GTW, tblPAGE_TXQ, tblCFG_PGEO, tblCfgChoices, tblCfgNextNumber, tblCFGRACE_FBI,
      tblCFGHAIR_FBI, tblCFGEYES_FBI, tblCFGGEND_FBI, tblCfgServer, tblCfgAGNCYAPP, tblCFGIBRS, tblCFGDIVISIONS,
      tblCfgTerminateReason, tblCFG_EMPMAST_ID_TYPE, tblCfgEmpMastHistType, tblCfgEmpMastHistFields, tblCFGSTATES,
      tblCfgSolvabilityQuestions;
  TNvMSQuery qryCfgChoices, qryCADGEO, qryCfgServer, qryCFGIBRSChoices, qryGenderIBRS, qryRaceIBRS, qryUseNIBRS,
      qryEmpMast, qryCfgCourt, qryCfgSubjectResistanceChoices, qryRMSSectionCfg, qryProperty, qryCfgCountry,
      qryCfgBusinessTypeStandard, qryCfgBusinessType, qryCfgCaseRoles, qryCfgCaseActivity,
      qrySolvabilityRecommendations, qryUnitList, qryEmpMastColumns;
  TNvMSStoredProc spGetPropertyItemUCRConfiguration;

  // The table name of tblEmpMast, taken at creation.
  QString tblEMPMAST_TableName;

  int JuvenileSuspectAge() const { return FJuvenileSuspectAge; }
  int JuvenileVictimAge() const { return FJuvenileVictimAge; }
  int JuvenileAge() const { return FJuvenileAge; }

  // The next number of a number type ("KRN", "JLG", "JIN", ...) of the
  // agency (the current agency when empty). ENextNumberError when the
  // number service refuses (its code and text in the message) or cannot
  // be reached.
  QString GetNextNumber(const QString &sWhatType, const QString &sAgency);
  // The server key of an agency (the primary one when empty); a DbError
  // "Agency '...' does not exist in table CfgAgncy." for an unknown one.
  QString GetServerKey(const QString &AAgencyAbbrev = QString());

  // Shared settings. Reads let database errors pass; the write reports
  // them in an error box and raises nothing.
  QString SharedIniReadString(const QString &ASection, const QString &AIdent, const QString &ADefault);
  int SharedIniReadInteger(const QString &ASection, const QString &AIdent, int ADefault);
  // A number (non-zero true) or "True"/"False" in any case;
  // hv::sys::ConvertError for any other text.
  bool SharedIniReadBool(const QString &ASection, const QString &AIdent, bool ADefault);
  bool SharedIniCheckIfExist(const QString &VariableGroup, const QString &VariableId);
  void SharedIniWriteString(const QString &VariableGroup, const QString &VariableId, const QString &VariableValue);

  // The division of the employee with that person number; empty when none.
  QString GetEmployeeDivision(const QString &sPerno);

  const QImage &GetLogoAsJpeg() override;
  QString GetAgencyName() override;

 private:
  void Create();
  void Setup();
  void DataModuleCreate();
  void ReadAreaNames();

  bool FOverride = false;
  QString FConfigFilename;
  int FJuvenileSuspectAge = 18;
  int FJuvenileVictimAge = 18;
  int FJuvenileAge = 18;
  QImage FPrimaryAgencyLogo;
  bool FLogoLoaded = false;
};

extern TdtmMastCfg *dtmMastCfg;

// One fact of the current agency by keyword ("NAME", "ABBREV", "STATE",
// "POPULATION", ...; see the table in the source); "XXXX" for an unknown
// keyword, a missing agency or a database error.
QString GetAgencyInfo(const QString &AItem);
