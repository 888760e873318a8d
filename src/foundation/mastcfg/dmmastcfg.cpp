/*
 * Builds the master configuration module: six database connections, the tables and queries over
 * agencies, employees, dispatch geography and code tables, the number service, the shared settings
 * and the agency facts other modules ask for. Both constructors run Setup and then
 * DataModuleCreate. Setup wires every object and publishes the instance as dtmMastCfg.
 * DataModuleCreate then reads the optional sign-in overlay, the juvenile ages from the shared
 * settings, the table orders and the dispatch area names. The free function GetAgencyInfo answers
 * through that global pointer, and the area names live in one function-local static that
 * MastCfgAreaNames exposes read-only.
 */
#include "foundation/mastcfg/dmmastcfg.h"

#include <QCoreApplication>
#include <QDateTime>

#include "foundation/access/dmaccess.h"
#include "foundation/config/inifile.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "foundation/settings/sharedinitable.h"
#include "platform/sys/abort.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/messagebox.h"
#include "schema/suite/procedures.h"

using hv::db::DataSet;
using hv::db::DbError;

// Set by Setup and cleared when creation throws or the registered instance is destroyed; while it
// is null GetAgencyInfo answers "XXXX".
TdtmMastCfg *dtmMastCfg = nullptr;

namespace {
// A function-local static exists on first use whatever the order of static initialisation;
// ReadAreaNames resets and refills it.
TMastCfgAreaNames &areaNames() {
  static TMastCfgAreaNames names;
  return names;
}
}  // namespace

// Holds default-constructed names until ReadAreaNames has run, and on a mobile terminal it stays
// that way.
const TMastCfgAreaNames &MastCfgAreaNames() { return areaNames(); }

TdtmMastCfg::TdtmMastCfg(QObject *owner) : QObject(owner), NvConfigInfo(this) { Create(); }

// FOverride makes DataModuleCreate take the SQL user name and password from AFilename's [SQL]
// section.
TdtmMastCfg::TdtmMastCfg(QObject *owner, const QString &AFilename)
    : QObject(owner), NvConfigInfo(this), FOverride(true), FConfigFilename(AFilename) {
  Create();
}

// Setup must come first: DataModuleCreate reads shared settings through qrySharedIni and opens
// tables that only exist, wired to their connections, after Setup.
void TdtmMastCfg::Create() {
  Setup();
  try {
    DataModuleCreate();
  } catch (...) {
    // Setup already published this object; without clearing the pointer, callers would reach an
    // object whose construction failed.
    if (dtmMastCfg == this) dtmMastCfg = nullptr;
    throw;
  }
}

TdtmMastCfg::~TdtmMastCfg() {
  // Only the registered instance clears the pointer, so destroying another instance leaves it
  // pointing at the live one.
  if (dtmMastCfg == this) dtmMastCfg = nullptr;
}

void TdtmMastCfg::Setup() {
  setObjectName(QStringLiteral("dtmMastCfg"));
  // Published before the rest of creation, so code reached during DataModuleCreate (GetAgencyInfo,
  // for one) can find this module.
  dtmMastCfg = this;
  // The number service runs as a stored procedure; in the embedded suite
  // the procedures are the suite's own routines.
  hv::schema::registerSuiteProcedures();
  NvConfigInfo.setObjectName(QStringLiteral("NvConfigInfo"));

  // The program name is what NvConfigInfo.GetConnectString is asked with (see ReadAreaNames);
  // dbCAD and dbCADMain both use "CAD".
  const struct {
    TNvSQLDatabase &db;
    const char *name;
    const char *program;
  } connections[] = {{dbCFG, "dbCFG", "CFG"},         {dbEmpMast, "dbEmpMast", "EMPMAST"}, {dbCAD, "dbCAD", "CAD"},
                     {dbCADMain, "dbCADMain", "CAD"}, {dbMCT_WEB, "dbMCT_WEB", "MCT_WEB"}, {dbOffense, "dbOffense", "OFFENSE"}};
  for (const auto &c : connections) {
    c.db.setParent(this);
    c.db.setObjectName(QLatin1String(c.name));
    c.db.Options.Provider = QStringLiteral("SQLOLEDB.1");
    c.db.SetNvConfigInfo(&NvConfigInfo);
    c.db.SetProgramName(QLatin1String(c.program));
  }

  // Every table and query made by the two helpers below gets this after-insert handler: a new row
  // receives a generated UniqueKey, and datasets without that field are left alone.
  auto newKey = [](DataSet &ds) {
    if (hv::db::Field *f = ds.findField(QStringLiteral("UniqueKey"))) f->setAsString(GenerateUniqueKey());
  };
  auto table = [&](TNvMSTable &t, const char *name, TNvSQLDatabase &db, const char *tableName) {
    t.setParent(this);
    t.setObjectName(QLatin1String(name));
    t.setConnection(&db);
    t.setTableName(QLatin1String(tableName));
    t.afterInsert = newKey;
  };
  auto query = [&](TNvMSQuery &q, const char *name, TNvSQLDatabase &db, const QStringList &sql) {
    q.setParent(this);
    q.setObjectName(QLatin1String(name));
    q.setConnection(&db);
    q.setSql(sql);
    q.afterInsert = newKey;
  };

  table(tblCFGAGNCY, "tblCFGAGNCY", dbCFG, "CFGAGNCY");
  table(tblEmpMast, "tblEmpMast", dbEmpMast, "EMPMAST");
  // A query despite its name: the WHERE on A.[Primary] drops logos whose agency is missing or not
  // primary, so only the primary agency's logos remain.
  query(tblCFGLOGO, "tblCFGLOGO", dbCFG,
        {QStringLiteral("SELECT L.* FROM CFGLOGO L LEFT JOIN CFGAGNCY A ON L.AGENCY = A.UNIQUEKEY WHERE A.[Primary] = 1")});
  query(qryGetOrgFromOrg_Abbrev, "qryGetOrgFromOrg_Abbrev", dbCFG,
        {QStringLiteral("Select ORG From CfgAgncy Where Org_Abbrev = :Org_Abbrev")});
  query(qrySharedIni, "qrySharedIni", dbCFG,
        {QStringLiteral("SELECT /* 000046-000000 */ /* TdtmMastCfg.qrySharedIni to be used only by TdtmMastCfg.SharedIni "
                        "functions */ VariableValue FROM SHAREDINI WHERE VariableGroup = :VariableGroup AND VariableId = "
                        ":VariableId")});
  // Read-only because it only feeds the SharedIni read functions.
  qrySharedIni.setReadOnly(true);
  // Group and id are written back to the values they are matched on, so only VariableValue
  // changes.
  query(qryUpdateSharedIni, "qryUpdateSharedIni", dbCFG,
        {QStringLiteral("UPDATE SharedIni SET VariableGroup = :VariableGroup, VariableId = :VariableId, VariableValue = "
                        ":VariableValue WHERE VariableGroup = :VariableGroup AND VariableId = :VariableId")});
  // The UniqueKey comes from the server function in the statement.
  query(qryInsertSharedIni, "qryInsertSharedIni", dbCFG,
        {QStringLiteral("INSERT INTO SharedIni (VariableGroup, VariableId, VariableValue,UniqueKey) VALUES (:VariableGroup, "
                        ":VariableId, :VariableValue, zadavov.dbo.fnnv_GetUniqueID(NEWID()))")});
  // GetNextNumber fills the three inputs and reads the return value and @NextNumber after each
  // call.
  scsp_GetNextNum.setParent(this);
  scsp_GetNextNum.setObjectName(QStringLiteral("scsp_GetNextNum"));
  scsp_GetNextNum.setConnection(&dbCFG);
  scsp_GetNextNum.setStoredProcName(QStringLiteral("nvsp_GetNextNumber;1"));
  scsp_GetNextNum.param(QStringLiteral("@NumberType"));
  scsp_GetNextNum.param(QStringLiteral("@Agency"));
  scsp_GetNextNum.param(QStringLiteral("@ServerKey"));
  // The number, or the reason there is none.
  scsp_GetNextNum.outputParam(QStringLiteral("@NextNumber"), QMetaType::QString, 255);
  // Its CurrentAgency parameter is set by tblCFGAGNCY's after-scroll handler below.
  query(qryCFGLOGOList, "qryCFGLOGOList", dbCFG, {QStringLiteral("SELECT * FROM CFGLOGO WHERE AGENCY = :CurrentAgency")});

  // The catalogue of configuration tables.
  table(tblCFGRACE, "tblCFGRACE", dbCFG, "CFGRACE");
  table(tblCFGGEND, "tblCFGGEND", dbCFG, "CFGGEND");
  table(tblCFGUNIT, "tblCFGUNIT", dbCFG, "CFGUNIT");
  table(tblCFGGNXTN, "tblCFGGNXTN", dbCFG, "CFGGNXTN");
  table(tblCADGEO, "tblCADGEO", dbCADMain, "CADGEO");
  // A view on the dispatch database; ReadAreaNames reads its first row.
  table(tblCFG_CAD, "tblCFG_CAD", dbCAD, "vwnv_CfgGeoAreaNames");
  table(tblCFGRANK, "tblCFGRANK", dbCFG, "CFGRANK");
  table(tblCFGPUNIT, "tblCFGPUNIT", dbCFG, "CFGPUNIT");
  table(tblCFGPOSIT, "tblCFGPOSIT", dbCFG, "CFGPOSIT");
  table(tblAREACODE, "tblAREACODE", dbCFG, "AREACODE");
  table(tblCFGINTEL, "tblCFGINTEL", dbCFG, "CFGINTEL");
  table(tblCFGHAIR, "tblCFGHAIR", dbCFG, "CFGHAIR");
  table(tblCFGEYES, "tblCFGEYES", dbCFG, "CFGEYES");
  table(tblGANGCFG, "tblGANGCFG", dbCFG, "GANGCFG");
  table(tblCFGSTATE, "tblCFGSTATE", dbCFG, "CFGSTATE");
  table(tblNCICCODE, "tblNCICCODE", dbCFG, "NCICCODE");
  table(tblVEHCLR, "tblVEHCLR", dbCFG, "VEHCLR");
  table(tblVEHSTYLE, "tblVEHSTYLE", dbCFG, "VEHSTYLE");
  table(tblPAGE_GTW, "tblPAGE_GTW", dbMCT_WEB, "PAGE_GTW");
  table(tblPAGE_TXQ, "tblPAGE_TXQ", dbMCT_WEB, "PAGE_TXQ");
  table(tblCFG_PGEO, "tblCFG_PGEO", dbCAD, "CFG_PGEO");
  table(tblCfgChoices, "tblCfgChoices", dbCFG, "CfgChoices");
  table(tblCfgNextNumber, "tblCfgNextNumber", dbCFG, "CfgNextNumber");
  table(tblCFGRACE_FBI, "tblCFGRACE_FBI", dbCFG, "CFGRACE_FBI");
  table(tblCFGHAIR_FBI, "tblCFGHAIR_FBI", dbCFG, "CFGHAIR_FBI");
  table(tblCFGEYES_FBI, "tblCFGEYES_FBI", dbCFG, "CFGEYES_FBI");
  table(tblCFGGEND_FBI, "tblCFGGEND_FBI", dbCFG, "CFGGEND_FBI");
  table(tblCfgServer, "tblCfgServer", dbCFG, "CfgServer");
  table(tblCfgAGNCYAPP, "tblCfgAGNCYAPP", dbCFG, "CfgAGNCYAPP");
  table(tblCFGIBRS, "tblCFGIBRS", dbCFG, "CFGIBRS");
  table(tblCFGDIVISIONS, "tblCFGDIVISIONS", dbCFG, "CFGDIVISIONS");
  table(tblCfgTerminateReason, "tblCfgTerminateReason", dbEmpMast, "CfgTerminateReason");
  table(tblCFG_EMPMAST_ID_TYPE, "tblCFG_EMPMAST_ID_TYPE", dbEmpMast, "dbo.CFG_EMPMAST_ID_TYPE");
  table(tblCfgEmpMastHistType, "tblCfgEmpMastHistType", dbEmpMast, "CfgEmpMastHistType");
  table(tblCfgEmpMastHistFields, "tblCfgEmpMastHistFields", dbEmpMast, "CfgEmpMastHistFields");
  table(tblCFGSTATES, "tblCFGSTATES", dbCFG, "CFGSTATES");
  table(tblCfgSolvabilityQuestions, "tblCfgSolvabilityQuestions", dbOffense, "CfgSolvabilityQuestions");

  // The READUNCOMMITTED hints let these reads skip waiting on locks, at the cost of possibly
  // seeing uncommitted rows.
  query(qryCfgChoices, "qryCfgChoices", dbCFG,
        {QStringLiteral("SELECT * FROM CfgChoices (READUNCOMMITTED)"), QStringLiteral("WHERE GroupID = :GroupID"),
         QStringLiteral("ORDER BY Priority, LongDescr")});
  query(qryCADGEO, "qryCADGEO", dbCADMain,
        {QStringLiteral("SELECT * FROM CADGEO (READUNCOMMITTED)"), QStringLiteral("WHERE STREET LIKE :Street"),
         QStringLiteral("ORDER BY STREET, LOWADDR")});
  query(qryCfgServer, "qryCfgServer", dbCFG,
        {QStringLiteral("SELECT * FROM CfgServer (READUNCOMMITTED) WHERE ServerKey = :ServerKey")});
  query(qryCFGIBRSChoices, "qryCFGIBRSChoices", dbCFG,
        {QStringLiteral("SELECT * FROM CFGIBRSChoices (READUNCOMMITTED)"), QStringLiteral("WHERE GroupID = :GroupID"),
         QStringLiteral("ORDER BY Code")});
  query(qryGenderIBRS, "qryGenderIBRS", dbCFG,
        {QStringLiteral("SELECT G.GENDER, G.DESCRIPT, G.IBRSCODE, C.Description AS IBRSDescription, G.UNIQUEKEY"),
         QStringLiteral("FROM CFGGEND G (READUNCOMMITTED)"),
         QStringLiteral("LEFT JOIN CFGIBRSChoices C (READUNCOMMITTED) ON C.GroupID = 'Sex' AND C.Code = G.IBRSCODE"),
         QStringLiteral("ORDER BY G.GENDER")});
  query(qryRaceIBRS, "qryRaceIBRS", dbCFG,
        {QStringLiteral("SELECT R.RACE, R.DESCRIPT, R.IBRSCODE, C.Description AS IBRSDescription, R.UNIQUEKEY"),
         QStringLiteral("FROM CFGRACE R (READUNCOMMITTED)"),
         QStringLiteral("LEFT JOIN CFGIBRSChoices C (READUNCOMMITTED) ON C.GroupID = 'Race' AND C.Code = R.IBRSCODE"),
         QStringLiteral("ORDER BY R.RACE")});
  // The NIBRS flag of the primary agency only.
  query(qryUseNIBRS, "qryUseNIBRS", dbCFG,
        {QStringLiteral("SELECT UseNIBRS FROM CFGAGNCY (READUNCOMMITTED) WHERE [PRIMARY] = 1")});
  qryUseNIBRS.setReadOnly(true);
  // CALLNOTRIM gives the call number without surrounding blanks; DataModuleCreate sets the CALLNO
  // order again through SetOrderByIfChanged.
  query(qryEmpMast, "qryEmpMast", dbEmpMast,
        {QStringLiteral("SELECT UNIQUEKEY, NAME, CALLNO, RTRIM(LTRIM(CALLNO)) AS CALLNOTRIM, UNIT, PERNO, HIDE, LNAME, "
                        "FNAME, MNAME, AGENCY, TITLE, ISAPPARATUS"),
         QStringLiteral("FROM EMPMAST (READUNCOMMITTED)"), QStringLiteral("ORDER BY CALLNO")});
  query(qryCfgCourt, "qryCfgCourt", dbCFG,
        {QStringLiteral("SELECT CourtCode, CourtDesc, UniqueKey FROM CfgCourtTypes"), QStringLiteral("ORDER BY CourtCode")});
  query(qryCfgSubjectResistanceChoices, "qryCfgSubjectResistanceChoices", dbCFG,
        {QStringLiteral("SELECT * FROM CfgSubjectResistanceChoices"), QStringLiteral("ORDER BY Priority, Description")});
  query(qryRMSSectionCfg, "qryRMSSectionCfg", dbCFG,
        {QStringLiteral("SELECT VariableGroup, VariableId, VariableValue, UniqueKey FROM SHAREDINI"),
         QStringLiteral("WHERE VariableGroup = 'RMS_SectionCfg'"), QStringLiteral("ORDER BY VariableId")});
  query(qryProperty, "qryProperty", dbCFG,
        {QStringLiteral("SELECT * FROM CFG..CfgPropertyType"), QStringLiteral("ORDER BY PropertyType")});
  query(qryCfgCountry, "qryCfgCountry", dbCFG, {QStringLiteral("SELECT * FROM CfgCountry"), QStringLiteral("ORDER BY Description")});
  query(qryCfgBusinessTypeStandard, "qryCfgBusinessTypeStandard", dbCFG,
        {QStringLiteral("SELECT * FROM CfgBusinessTypeStandard"), QStringLiteral("ORDER BY Description")});
  query(qryCfgBusinessType, "qryCfgBusinessType", dbCFG,
        {QStringLiteral("SELECT T.*, S.Description AS StandardDescription"), QStringLiteral("FROM CfgBusinessType T"),
         QStringLiteral("LEFT JOIN CfgBusinessTypeStandard S ON S.UniqueKey = T.StandardFKey"),
         QStringLiteral("ORDER BY T.Description")});
  query(qryCfgCaseRoles, "qryCfgCaseRoles", dbOffense,
        {QStringLiteral("SELECT * FROM CfgCaseRoles"), QStringLiteral("ORDER BY Description")});
  query(qryCfgCaseActivity, "qryCfgCaseActivity", dbOffense,
        {QStringLiteral("SELECT * FROM CfgCaseActivity"), QStringLiteral("ORDER BY Description")});
  query(qrySolvabilityRecommendations, "qrySolvabilityRecommendations", dbOffense,
        {QStringLiteral("SELECT * FROM CfgSolvabilityRecommendations"), QStringLiteral("ORDER BY LowScore")});
  // InUse is 1 when any employee in the EMPMAST database has UNIT equal to the unit's ORG_UNIT,
  // else 0.
  query(qryUnitList, "qryUnitList", dbCFG,
        {QStringLiteral("SELECT U.ORG_ABBREV, U.ORG_UNIT, U.DESCRIPTION, U.GEO_PRIMARY_AREA, U.UNIQUEKEY,"),
         QStringLiteral("  CASE WHEN EXISTS (SELECT 1 FROM EMPMAST.dbo.EMPMAST E (READUNCOMMITTED) WHERE E.UNIT = U.ORG_UNIT)"),
         QStringLiteral("    THEN 1 ELSE 0 END AS InUse"), QStringLiteral("FROM CFGUNIT U (READUNCOMMITTED)"),
         QStringLiteral("ORDER BY U.ORG_ABBREV, U.ORG_UNIT")});
  // The employee record's columns, for the choice of the fields whose
  // changes the employee history keeps.
  query(qryEmpMastColumns, "qryEmpMastColumns", dbEmpMast,
        {QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH"),
         QStringLiteral("FROM INFORMATION_SCHEMA.COLUMNS"), QStringLiteral("WHERE TABLE_NAME = 'EMPMAST'"),
         QStringLiteral("ORDER BY COLUMN_NAME")});
  qryEmpMastColumns.setReadOnly(true);
  spGetPropertyItemUCRConfiguration.setParent(this);
  spGetPropertyItemUCRConfiguration.setObjectName(QStringLiteral("spGetPropertyItemUCRConfiguration"));
  spGetPropertyItemUCRConfiguration.setConnection(&dbCFG);
  spGetPropertyItemUCRConfiguration.setStoredProcName(QStringLiteral("nvsp_GetPropertyItemUCRConfiguration;1"));

  // Moving in the agencies shows that agency's logos.
  tblCFGAGNCY.afterScroll = [this](DataSet &ds) {
    // On an empty agency table the logo list keeps whatever it showed before.
    if (ds.isEmpty()) return;
    // Closed before the parameter changes so the reopen runs with the new agency key.
    qryCFGLOGOList.close();
    qryCFGLOGOList.paramByName(QStringLiteral("CurrentAgency")).value = ds.fieldByName(QStringLiteral("UniqueKey")).asString();
    qryCFGLOGOList.open();
  };
  // LastModified is always stamped; ModifiedBy only when the access module exists.
  qryProperty.beforePost = [](DataSet &ds) {
    ds.fieldByName(QStringLiteral("LastModified")).setAsDateTime(QDateTime::currentDateTime());
    if (dtmAccess) ds.fieldByName(QStringLiteral("ModifiedBy")).setAsString(dtmAccess->GetLoginPERNO(dtmAccess->UserName()));
  };
  // For example, a blank code with the name "District" gives "Court Code cannot be blank".
  qryCfgCourt.beforePost = [](DataSet &ds) {
    const bool noCode = ds.fieldByName(QStringLiteral("CourtCode")).asString().trimmed().isEmpty();
    const bool noName = ds.fieldByName(QStringLiteral("CourtDesc")).asString().trimmed().isEmpty();
    QString text;
    if (noCode && noName)
      text = QStringLiteral("Court Code and Court Name cannot be blank");
    else if (noCode)
      text = QStringLiteral("Court Code cannot be blank");
    else if (noName)
      text = QStringLiteral("Court Name cannot be blank");
    if (text.isEmpty()) return;
    hv::ui::informationBox(text);
    // Called after the message, so the post is stopped and the row stays in edit.
    hv::sys::Abort();
  };
}

void TdtmMastCfg::DataModuleCreate() {
  // 1. Sign-in from the configuration file given to the constructor.
  if (FOverride) {
    const hv::config::IniFile file(FConfigFilename);
    NvConfigInfo.setConnectionStringOverlay(QStringLiteral("Integrated Security=;User ID=") +
                                            file.readString(QStringLiteral("SQL"), QStringLiteral("Username")) +
                                            QStringLiteral(";Password=") +
                                            file.readString(QStringLiteral("SQL"), QStringLiteral("Password")));
  }
  // 2. Juvenile ages.
  const QString group = QStringLiteral("JuvenileAges");
  // Group JuvenileAges, keys S, V and General; each falls back to 18 when missing or not an
  // integer.
  FJuvenileSuspectAge = SharedIniReadInteger(group, QStringLiteral("S"), 18);
  FJuvenileVictimAge = SharedIniReadInteger(group, QStringLiteral("V"), 18);
  FJuvenileAge = SharedIniReadInteger(group, QStringLiteral("General"), 18);
  // 3.
  tblEMPMAST_TableName = tblEmpMast.tableName();
  // 4. Orders.
  SetTableOrderFields(&tblCFGAGNCY, QStringLiteral("[Primary], ORG_ABBREV"));
  SetTableOrderFields(&tblCfgNextNumber, QStringLiteral("TYPE"));
  SetTableOrderFields(&tblCFGUNIT, QStringLiteral("ORG_ABBREV, ORG_UNIT, GEO_PRIMARY_AREA"));
  SetTableOrderFields(&tblCFG_PGEO, QStringLiteral("GEO_PRIMARY_AREA"));
  SetTableOrderFields(&tblCFGRANK, QStringLiteral("RANK"));
  SetTableOrderFields(&tblCFGPUNIT, QStringLiteral("UNITPOS"));
  SetTableOrderFields(&tblCFGPOSIT, QStringLiteral("POSITION"));
  SetTableOrderFields(&tblCfgTerminateReason, QStringLiteral("Description"));
  SetTableOrderFields(&tblCfgEmpMastHistType, QStringLiteral("Description"));
  SetTableOrderFields(&tblCFGHAIR, QStringLiteral("CODE"));
  SetTableOrderFields(&tblCFGEYES, QStringLiteral("CODE"));
  SetTableOrderFields(&tblCFGSTATE, QStringLiteral("CODE"));
  SetTableOrderFields(&tblCFGSTATES, QStringLiteral("State"));
  SetTableOrderFields(&tblCFGRACE_FBI, QStringLiteral("FBI_RACECODE"));
  SetTableOrderFields(&tblCFGHAIR_FBI, QStringLiteral("FBI_HAIRCODE"));
  SetTableOrderFields(&tblCFGEYES_FBI, QStringLiteral("FBI_EYESCODE"));
  SetTableOrderFields(&tblNCICCODE, QStringLiteral("DESCRIPT"));
  SetTableOrderFields(&tblGANGCFG, QStringLiteral("NAME"));
  SetTableOrderFields(&tblVEHCLR, QStringLiteral("DESCRIPT"));
  SetTableOrderFields(&tblVEHSTYLE, QStringLiteral("BODYSTYLE"));
  SetTableOrderFields(&tblCADGEO, QStringLiteral("STREET"));
  SetTableOrderFields(&tblEmpMast, QStringLiteral("CALLNO"));
  SetTableOrderFields(&tblPAGE_GTW, QStringLiteral("GATEWAY"));
  SetTableOrderFields(&tblCfgChoices, QStringLiteral("GroupID, Priority, LongDescr"));
  SetOrderByIfChanged(&qryEmpMast, QStringLiteral("CALLNO"));
  // 5. Area code and area names of the dispatch system.
  if (!NvConfigInfo.IsMobile()) ReadAreaNames();
}

void TdtmMastCfg::ReadAreaNames() {
  TMastCfgAreaNames &names = areaNames();
  // Reset on every call so names from an earlier read cannot survive a later one that finds less.
  names = TMastCfgAreaNames();
  tblAREACODE.open();
  // Only the first row's AREACODE is used.
  if (!tblAREACODE.isEmpty()) names.AreaCode = tblAREACODE.fieldByName(QStringLiteral("AREACODE")).asString();
  tblAREACODE.close();
  // A site without the dispatch system has no CAD connection: its names
  // keep their defaults. A CAD database that is configured must open.
  if (NvConfigInfo.GetConnectString(dbCAD.ProgramName()).trimmed().isEmpty()) return;
  tblCFG_CAD.open();
  // When the view does not open, only AreaCode has been set.
  if (!tblCFG_CAD.active()) return;
  if (!tblCFG_CAD.isEmpty()) {
    auto text = [this](const QString &column) { return tblCFG_CAD.fieldByName(column).asString(); };
    names.GeoPrimaryName = text(QStringLiteral("GEO_PRIMARY_NAME"));
    // Three names per service: for i = 1 the columns are GEO_LAW_SUB2_NAME, GEO_FIRE_SUB2_NAME and
    // GEO_EMS_SUB2_NAME.
    for (int i = 0; i < 3; ++i) {
      const QString n = QString::number(i + 1);
      names.GeoLawSubName[i] = text(QStringLiteral("GEO_LAW_SUB%1_NAME").arg(n));
      names.GeoFireSubName[i] = text(QStringLiteral("GEO_FIRE_SUB%1_NAME").arg(n));
      names.GeoEmsSubName[i] = text(QStringLiteral("GEO_EMS_SUB%1_NAME").arg(n));
    }
    // Zone, district and grid are the first three law sub-area names under other labels.
    names.ZoneName = names.GeoLawSubName[0];
    names.DistrictName = names.GeoLawSubName[1];
    names.GridName = names.GeoLawSubName[2];
  }
  tblCFG_CAD.close();
}

// Agency facts

QString GetAgencyInfo(const QString &AItem) {
  // "XXXX" is the answer to every failure: no module, no matching agency, an unknown item or a
  // std::exception.
  const QString unknown = QStringLiteral("XXXX");
  if (!dtmMastCfg) return unknown;
  try {
    TNvMSTable &t = dtmMastCfg->tblCFGAGNCY;
    // Refreshed when already open, so agency edits made since it was opened are seen.
    if (t.active())
      t.refresh();
    else
      t.open();
    // The agency: the workstation's own on a mobile terminal, else the
    // signed-in officer's primary agency, else the primary one.
    QString abbrev;
    if (dtmMastCfg->NvConfigInfo.IsMobile())
      abbrev = hv::config::IniFile(dtmMastCfg->NvConfigInfo.NolvaneIni())
                   .readString(QStringLiteral("USER_DATA"), QStringLiteral("Agency"))
                   .trimmed();
    if (abbrev.isEmpty() && dtmAccess && !dtmAccess->UserName().isEmpty())
      abbrev = dtmAccess->GetUserPrimaryAgency(dtmAccess->UserName()).trimmed();
    // Without an abbreviation the first row whose PRIMARY is true is used; otherwise ORG_ABBREV is
    // matched without regard to case, so "sheriff" finds "SHERIFF".
    const hv::db::Field *key = abbrev.isEmpty() ? t.findField(QStringLiteral("PRIMARY")) : t.findField(QStringLiteral("ORG_ABBREV"));
    if (!key) return unknown;
    int row = -1;
    // The loop stops at the first match, so duplicate abbreviations or primaries resolve to the
    // earliest row.
    for (int r = 0; r < t.recordCount() && row < 0; ++r) {
      const QVariant v = t.valueAt(r, key->index());
      if (abbrev.isEmpty() ? v.toBool() : v.toString().compare(abbrev, Qt::CaseInsensitive) == 0) row = r;
    }
    if (row < 0) return unknown;

    // Keywords are compared with the upper-cased item; STATE and ORG_STATEA both read ORG_STATEA.
    static const QList<QPair<QString, QString>> columns = {
        {QStringLiteral("NAME"), QStringLiteral("ORG")},          {QStringLiteral("ABBREV"), QStringLiteral("ORG_ABBREV")},
        {QStringLiteral("ORGCOUNTY"), QStringLiteral("ORG_COUNTY")}, {QStringLiteral("ORGSTATE"), QStringLiteral("ORG_STATE")},
        {QStringLiteral("ORG_STATEA"), QStringLiteral("ORG_STATEA")}, {QStringLiteral("BOSS"), QStringLiteral("ORG_HEAD")},
        {QStringLiteral("BOSS_TITLE"), QStringLiteral("ORG_TITLE")}, {QStringLiteral("STREET"), QStringLiteral("ORG_ADD")},
        {QStringLiteral("CITY"), QStringLiteral("ORG_CITY")},     {QStringLiteral("STATE"), QStringLiteral("ORG_STATEA")},
        {QStringLiteral("ZIP"), QStringLiteral("ORG_ZIP")},       {QStringLiteral("MSTREET"), QStringLiteral("ORG_MADD")},
        {QStringLiteral("MCITY"), QStringLiteral("ORG_MCITY")},   {QStringLiteral("MSTATE"), QStringLiteral("ORG_MSTATE")},
        {QStringLiteral("MZIP"), QStringLiteral("ORG_MZIP")},     {QStringLiteral("PHONE"), QStringLiteral("ORG_PHONE")},
        {QStringLiteral("ORI"), QStringLiteral("ORI")},           {QStringLiteral("UNIQUEKEY"), QStringLiteral("UNIQUEKEY")},
    };
    const QString item = AItem.toUpper();
    // Pop_Served is returned as a whole number; a null converts to "0".
    if (item == QLatin1String("POPULATION"))
      return QString::number(t.valueAt(row, t.fieldByName(QStringLiteral("Pop_Served")).index()).toLongLong());
    for (const auto &[keyword, column] : columns)
      if (keyword == item) return t.valueAt(row, t.fieldByName(column).index()).toString();
    return unknown;
  } catch (const std::exception &) {
    return unknown;
  }
}

QString TdtmMastCfg::GetAgencyName() { return GetAgencyInfo(QStringLiteral("NAME")); }

// The employee table

TEmpMastTable::TEmpMastTable(QObject *owner) : TNvMSTable(owner) {
  // A failed re-read is ignored, since the post itself has already succeeded.
  afterPost = [this](hv::db::DataSet &) {
    // The row is written; a row that cannot be read again keeps the values
    // it was posted with.
    try {
      refreshCurrentRecord();
    } catch (const hv::db::DbError &) {
    }
  };
}

// Only a statement starting "SELECT * FROM " is changed: "SELECT * FROM EMPMAST" becomes "SELECT
// *, RTRIM(LTRIM(CALLNO)) AS CALLNOTRIM FROM EMPMAST"; the CALLNOTRIM check stops a reopen from
// adding it twice.
void TEmpMastTable::internalOpen() {
  // The table's statement with the calculated column after its own; the
  // row re-read before an edit gets it too.
  static const QString whole = QStringLiteral("SELECT * FROM ");
  if (sqlText().startsWith(whole, Qt::CaseInsensitive) && !sqlText().contains(QLatin1String("CALLNOTRIM")))
    setSqlText(QStringLiteral("SELECT *, RTRIM(LTRIM(CALLNO)) AS CALLNOTRIM FROM ") + sqlText().mid(whole.size()));
  TNvMSTable::internalOpen();
  // Calculated: never part of a generated update.
  if (hv::db::Field *f = findField(QStringLiteral("CALLNOTRIM"))) {
    // Without an origin column and with read-only set, the field is left out of the generated
    // updates.
    f->setOriginColumn(QString());
    f->setReadOnly(true);
  }
}

// Next numbers

QString TdtmMastCfg::GetNextNumber(const QString &sWhatType, const QString &sAgency) {
  // An empty agency means the current agency's abbreviation, which can be "XXXX" when none is
  // found.
  const QString agency = sAgency.isEmpty() ? GetAgencyInfo(QStringLiteral("ABBREV")) : sAgency;
  const QString serverKey = NvConfigInfo.ServerKey();
  // The administrator's message, whatever went wrong: a refusal of the
  // number service (its code and text) or a failure on the way to it (the
  // error's code and text).
  const auto failure = [&](int code, const QString &description) {
    return ENextNumberError(
        QStringLiteral("Could not obtain next number for ") + QCoreApplication::applicationName() +
            QStringLiteral(".  \r\n") + QStringLiteral("Please contact your administrator with the following information:  \r\n") +
            QStringLiteral("Error returned by nvsp_GetNextNumber.  \r\n") + QStringLiteral("Code: %1\r\n").arg(code) +
            QStringLiteral("Description: ") + description + QStringLiteral("\r\nNumber Type: ") + sWhatType +
            QStringLiteral("\r\nAgency: ") + agency + QStringLiteral("\r\nServer Key: ") + serverKey,
        code);
  };
  int code = 0;
  QString number;
  try {
    scsp_GetNextNum.param(QStringLiteral("@NumberType")).value = sWhatType;
    scsp_GetNextNum.param(QStringLiteral("@Agency")).value = agency;
    scsp_GetNextNum.param(QStringLiteral("@ServerKey")).value = serverKey;
    // Cleared so a value left from an earlier call cannot be read back as this call's number.
    scsp_GetNextNum.param(QStringLiteral("@NextNumber"), true).value = QVariant();
    scsp_GetNextNum.execProc();
    // A non-zero return is the service's refusal; @NextNumber then holds its reason, which goes
    // into the message.
    code = scsp_GetNextNum.returnValue().toInt();
    number = scsp_GetNextNum.param(QStringLiteral("@NextNumber"), true).value.toString();
  } catch (const DbError &e) {
    // A database error becomes ENextNumberError with its native code; other exception types pass
    // unchanged.
    throw failure(e.nativeCode(), e.message());
  }
  // Success needs both a zero code and a non-blank number; a zero code with a blank number still
  // throws, with code 0.
  if (code == 0 && !number.trimmed().isEmpty()) return number.trimmed();
  throw failure(code, number);
}

QString TdtmMastCfg::GetServerKey(const QString &AAgencyAbbrev) {
  // Without an abbreviation the primary agency's key is used, and none gives an empty string; a
  // named agency that is not found throws instead.
  if (AAgencyAbbrev.isEmpty()) {
    const hv::db::ResultSet rs = dbCFG.select(QStringLiteral("SELECT TOP 1 ServerKey FROM CfgAgncy WHERE [Primary] = 1"));
    return rs.rows.empty() ? QString() : rs.rows.front().value(0).toString();
  }
  const hv::db::ResultSet rs = dbCFG.select(QStringLiteral("SELECT TOP 1 ServerKey FROM CfgAgncy WHERE Org_Abbrev = :AgencyAbbrev"),
                                            {{QStringLiteral("AgencyAbbrev"), AAgencyAbbrev}});
  if (rs.rows.empty()) throw DbError(QStringLiteral("Agency '%1' does not exist in table CfgAgncy.").arg(AAgencyAbbrev));
  return rs.rows.front().value(0).toString();
}

// Shared settings

QString TdtmMastCfg::SharedIniReadString(const QString &ASection, const QString &AIdent, const QString &ADefault) {
  // The stored value when the group and id exist, otherwise the default.
  return hv::settings::readSharedIniValue(qrySharedIni, ASection, AIdent).value_or(ADefault);
}

int TdtmMastCfg::SharedIniReadInteger(const QString &ASection, const QString &AIdent, int ADefault) {
  bool ok = false;
  // The default goes in as text, so a missing key yields it unchanged; a stored " 21 " gives 21,
  // while "abc" gives the default.
  const int value = SharedIniReadString(ASection, AIdent, QString::number(ADefault)).trimmed().toInt(&ok);
  return ok ? value : ADefault;
}

bool TdtmMastCfg::SharedIniReadBool(const QString &ASection, const QString &AIdent, bool ADefault) {
  // Any integer counts, non-zero meaning true ("-1" or "1"); "True" and "False" match in any case;
  // anything else, such as "yes", throws ConvertError.
  const QString text = SharedIniReadString(ASection, AIdent, ADefault ? QStringLiteral("-1") : QStringLiteral("0")).trimmed();
  bool ok = false;
  const qlonglong number = text.toLongLong(&ok);
  if (ok) return number != 0;
  if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  throw hv::sys::ConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

bool TdtmMastCfg::SharedIniCheckIfExist(const QString &VariableGroup, const QString &VariableId) {
  return hv::settings::readSharedIniValue(qrySharedIni, VariableGroup, VariableId).has_value();
}

void TdtmMastCfg::SharedIniWriteString(const QString &VariableGroup, const QString &VariableId,
                                       const QString &VariableValue) {
  try {
    // The existence check decides between the update and the insert statement; a database error is
    // shown in a box and not passed on.
    hv::settings::writeSharedIniValue(qryUpdateSharedIni, qryInsertSharedIni, SharedIniCheckIfExist(VariableGroup, VariableId),
                                      VariableGroup, VariableId, VariableValue);
  } catch (const DbError &e) {
    hv::ui::errorBox(e.message() + QStringLiteral(" / Procedure : TdtmMastCfg.SharedIniWriteString"));
  }
}

// Employees

QString TdtmMastCfg::GetEmployeeDivision(const QString &sPerno) {
  // EMPMAST.DIVISION holds a CFGDivisions UNIQUEKEY, and the division's own DIVISION column is
  // what is returned.
  const hv::db::ResultSet emp = dbEmpMast.select(QStringLiteral("SELECT DIVISION FROM EMPMAST (READUNCOMMITTED) WHERE PERNO = :PERNO"),
                                                 {{QStringLiteral("PERNO"), sPerno}});
  const QString key = emp.rows.empty() ? QString() : emp.rows.front().value(0).toString();
  // No employee, or a blank key, gives an empty string without the second query.
  if (key.trimmed().isEmpty()) return {};
  const hv::db::ResultSet div = dbCFG.select(
      QStringLiteral("SELECT DIVISION FROM CFGDivisions (READUNCOMMITTED) WHERE UNIQUEKEY = :DIVISIONFOREIGNKEY"),
      {{QStringLiteral("DIVISIONFOREIGNKEY"), key}});
  return div.rows.empty() ? QString() : div.rows.front().value(0).toString();
}

// Logo

const QImage &TdtmMastCfg::GetLogoAsJpeg() {
  // Cached only after an image actually loaded; a null or unreadable logo leaves FLogoLoaded
  // false, so the next call tries again.
  if (FLogoLoaded) return FPrimaryAgencyLogo;
  const bool wasOpen = tblCFGLOGO.active();
  if (!wasOpen) tblCFGLOGO.open();
  // Only the first row counts, the first primary-agency logo of tblCFGLOGO's statement.
  tblCFGLOGO.first();
  if (!tblCFGLOGO.isEmpty()) {
    const hv::db::Field &logo = tblCFGLOGO.fieldByName(QStringLiteral("AgencyLogo"));
    if (!logo.isNull()) {
      const QByteArray bytes = logo.asBytes();
      FPrimaryAgencyLogo = QImage();
      // Decoded as JPEG; bytes in another format leave the image null.
      if (!bytes.isEmpty()) FPrimaryAgencyLogo.loadFromData(bytes, "JPG");
      FLogoLoaded = !FPrimaryAgencyLogo.isNull();
    }
  }
  // Closed again only if this call opened it, so a caller's open dataset keeps its state.
  if (!wasOpen) tblCFGLOGO.close();
  return FPrimaryAgencyLogo;
}
