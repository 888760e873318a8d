#include "foundation/jailcfg/dmjailcfg.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include "foundation/db/boundmacro.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "foundation/jail/krlib.h"
#include "platform/db/sqltokens.h"
#include "platform/sys/abort.h"
#include "platform/sys/formatsettings.h"
#include "platform/sys/processes.h"
#include "platform/sys/sysinfo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"

using hv::db::DataSet;
using hv::db::DbError;
using hv::db::Field;

TdtmJAILCFG *dtmJAILCFG = nullptr;

namespace {

QString errorText(const std::exception &e) {
  if (const auto *db = dynamic_cast<const DbError *>(&e)) return db->message();
  return QString::fromUtf8(e.what());
}

bool isBaseTime(const QVariant &v) {
  const QDateTime dt = v.toDateTime();
  if (!dt.isValid()) return false;
  return dt.time() == QTime(0, 0) && (dt.date() == QDate(1899, 12, 30) || dt.date() == QDate(1900, 1, 1));
}

}  // namespace

TdtmJAILCFG::TdtmJAILCFG(QObject *owner) : QObject(owner), NvConfigInfo(this), dbJail(this), dbCFG(this) {
  setObjectName(QStringLiteral("dtmJAILCFG"));
  dtmJAILCFG = this;
  NvConfigInfo.setObjectName(QStringLiteral("NvConfigInfo"));
  for (auto [db, name, program] : {std::tuple{&dbJail, "dbJail", "JAIL"}, std::tuple{&dbCFG, "dbCFG", "CFG"}}) {
    db->setObjectName(QLatin1String(name));
    db->Options.Provider = QStringLiteral("SQLOLEDB.1");
    db->SetNvConfigInfo(&NvConfigInfo);
    db->SetProgramName(QLatin1String(program));
  }

  auto newKey = [](DataSet &ds) {
    if (Field *f = ds.findField(QStringLiteral("UNIQUEKEY"))) f->setAsString(GenerateUniqueKey());
  };
  auto table = [&](TNvMSTable &t, const char *name, const char *tableName, TNvSQLDatabase &db) {
    t.setParent(this);
    t.setObjectName(QLatin1String(name));
    t.setConnection(&db);
    t.setTableName(QLatin1String(tableName));
    t.afterInsert = newKey;
  };
  // Queries without a unique key of their own on insert pass keyed = false.
  auto query = [&](TNvCustomMSQuery &q, const char *name, const QStringList &sql, TNvSQLDatabase &db, bool keyed = true) {
    q.setParent(this);
    q.setObjectName(QLatin1String(name));
    q.setConnection(&db);
    q.setSql(sql);
    if (keyed) q.afterInsert = newKey;
  };
  auto S = [](const char *s) { return QString::fromUtf8(s); };

  table(tblCFGCOURT, "tblCFGCOURT", "CFGCOURT", dbJail);
  table(tblCFGCPR, "tblCFGCPR", "CFGCPR", dbJail);
  table(tblCFGVEH, "tblCFGVEH", "CFGVEH", dbJail);
  table(tblCFGJUDGE, "tblCFGJUDGE", "CFGJUDGE", dbJail);
  table(tblCFGPROPC, "tblCFGPROPC", "CFGPROPC", dbJail);
  table(tblCFGLOGCODE, "tblCFGLOGCODE", "CFGLOG", dbJail);
  table(tblCFGCASST, "tblCFGCASST", "CFGCASST", dbJail);
  table(tblCFGCHRST, "tblCFGCHRST", "CFGCHRST", dbJail);
  table(tblCFGDOORMS, "tblCFGDOORMS", "CFGDORMS", dbJail);
  table(tblCFGFACI, "tblCFGFACI", "CFGFACI", dbJail);
  table(tblCFGGOC, "tblCFGGOC", "CFGGOC", dbCFG);
  table(tblCFGMEDSVC, "tblCFGMEDSVC", "CFGMEDSVC", dbJail);
  table(tblCFGMedication, "tblCFGMedication", "CFGMEDICATION", dbJail);
  table(tblCFGBED, "tblCFGBED", "CFGBED", dbJail);
  table(tblCFGWORKREL, "tblCFGWORKREL", "CFGWORKREL", dbJail);
  table(tblCFGGlobalFees, "tblCFGGlobalFees", "CFGGlobalFees", dbJail);
  table(tblINSCountryCodes, "tblINSCountryCodes", "CFGINSCOUNTRYCODE", dbJail);
  tblINSCountryCodes.setOrderFields(QStringLiteral("COUNTRY"));
  table(tblImateStatus, "tblImateStatus", "CFGINMATESTATUS", dbJail);
  table(tblCFGDispoCodes, "tblCFGDispoCodes", "CFGDISPOcodes", dbJail);
  table(tblCFGFINGERPRINT, "tblCFGFINGERPRINT", "CFGFINGERPRINT", dbJail);
  table(tblCFGCHARGECODES_FBI, "tblCFGCHARGECODES_FBI", "CFGCHARGECODES_FBI", dbJail);
  table(tblCfgRelationship, "tblCfgRelationship", "CFGRELATIONSHIP", dbJail);
  tblCfgRelationship.setOrderFields(QStringLiteral("RELATIONSHIP"));
  table(tblCFGMedInteract, "tblCFGMedInteract", "CFGMEDINTERACTION", dbJail);
  table(tblCFGMedLab, "tblCFGMedLab", "CFGMEDLAB", dbJail);
  table(tblCFGDLL, "tblCFGDLL", "CFGDLL", dbJail);
  tblCFGDLL.afterInsert = nullptr;
  table(tblCFGInmatesIDTemplates, "tblCFGInmatesIDTemplates", "CFGINMATEIDTEMPLATES", dbJail);
  tblCFGInmatesIDTemplates.afterInsert = nullptr;
  tblCFGInmatesIDTemplates.setOrderFields(QStringLiteral("TITLE"));
  table(tblCFGEducationLevel, "tblCFGEducationLevel", "CFGEDUCATIONLEVEL", dbJail);
  table(tblCfgSpecialRequirements, "tblCfgSpecialRequirements", "CFGSPECIALREQUIREMENTS", dbJail);
  tblCfgSpecialRequirements.setOrderFields(QStringLiteral("Description"));
  table(tblCfgKeepFromTypes, "tblCfgKeepFromTypes", "CFGKEEPFROMTYPES", dbJail);
  tblCfgKeepFromTypes.setOrderFields(QStringLiteral("Description"));
  table(tblCfgLabelPrinters, "tblCfgLabelPrinters", "CFGLABELPRINTERS", dbJail);
  tblCfgLabelPrinters.setOrderFields(QStringLiteral("Description"));
  table(tblCfgIssueProp, "tblCfgIssueProp", "CFGISSUEPROP", dbJail);
  tblCfgIssueProp.setOrderFields(QStringLiteral("Description"));
  table(tblCfgIssuePropSize, "tblCfgIssuePropSize", "CFGISSUEPROPSIZE", dbJail);
  tblCfgIssuePropSize.setOrderFields(QStringLiteral("Description"));
  table(tblCfgCustodyLevels, "tblCfgCustodyLevels", "CFGCUSTODYLEVELS", dbJail);
  tblCfgCustodyLevels.setOrderFields(QStringLiteral("LevelName"));

  query(tblCFGVendor, "tblCFGVendor",
        {S("SELECT [VENDORNO], [VENDORNAME], [STREET], [CITY], [STATE], [ZIP], [PHONENO], [EMAIL], [COMMISSION],"),
         S("  [VENDORTAX], [PRIMARYVENDOR], [INTERFACETYPE], [INTERFACE_DLL], [ACTIVE], [FILEPATH], [UNIQUEKEY]"),
         S("FROM CFGVENDOR")},
        dbJail);
  query(tblCFGPROPL, "tblCFGPROPL",
        {S("SELECT [LOCKEY], [FACILITYID], [LOCATIONCODE], [LOCATION], [ALLOW], [ONLOC], [AVAILABLE],"),
         S("  [DEFAULTLOCATION], [UNIQUEKEY]"), S("FROM CFGPROPL")},
        dbJail);
  query(tblCFGINCHG, "tblCFGINCHG", {S("SELECT [CHARGECODE], [CHARGEDESC], [PENALTY], [UNIQUEKEY]"), S("FROM CFGINCHG")},
        dbJail);
  tblCFGINCHG.beforePost = [this](DataSet &ds) { tblCFGINCHGBeforePost(ds); };
  query(tblCFGCLASS, "tblCFGCLASS", {S("SELECT [CLASSCODE], [CLASSDESC], [UNIQUEKEY]"), S("FROM CFGCLASS")}, dbJail);
  query(tblCFGCHECKINOUTREASONS, "tblCFGCHECKINOUTREASONS",
        {S("SELECT [CheckInOutReasonString], [CheckOutReason], [UNIQUEKEY]"), S("FROM CFGCHECKINOUTREASONS")}, dbJail);
  query(tblCheckedOutReasons, "tblCheckedOutReasons",
        {S("SELECT [CheckInOutReasonString], [CheckOutReason], [UNIQUEKEY]"), S("FROM CFGCHECKINOUTREASONS (READUNCOMMITTED)"),
         S("WHERE CheckOutReason = 1"), S("ORDER BY CheckInOutReasonString")},
        dbJail);
  query(tblFSS_AFIS, "tblFSS_AFIS",
        {S("SELECT [FSN], [FSDESC], [FCICCODEV], [CHARGENUM], [ACL], [ACD], [AON], [ACTIVE], [UNIQUEKEY]"),
         S("FROM FSS_AFIS"), S("WHERE ACTIVE = 1")},
        dbCFG, false);
  query(tblCFGMOVE, "tblCFGMOVE", {S("SELECT *"), S("FROM CFGMOVE"), S("WHERE"), S("  1=1"), S("  &Where"), S("ORDER BY Movement")},
        dbJail);
  tblCFGMOVE.macroByName(QStringLiteral("Where"));
  query(tblCFGCELL, "tblCFGCELL",
        {S("SELECT c.*, cl.LevelName"), S("FROM CFGCELL c"),
         S("LEFT OUTER JOIN CfgCustodyLevels cl ON c.CfgCustodyLevelsFKey = cl.UniqueKey"),
         S("ORDER BY FACILITY, CELLNO")},
        dbJail);
  query(tblCFGSUICTEST, "tblCFGSUICTEST",
        {S("SELECT SUIC_ID ,SUIC_TEST_DESC ,HIGHRISK ,POINTS ,ACTIVE ,LOW_RANGE ,HIGH_RANGE ,UNIQUEKEY FROM CFGSUICTEST "
           "WHERE ACTIVE = 1")},
        dbJail);
  query(qrySelectedSuicideTest, "qrySelectedSuicideTest",
        {S("SELECT SUIC_ID ,SUIC_TEST_DESC ,HIGHRISK ,POINTS ,ACTIVE ,LOW_RANGE ,HIGH_RANGE ,UNIQUEKEY FROM CFGSUICTEST "
           "WHERE SUIC_ID = :TestId")},
        dbJail);
  query(tblCFGCTQ, "tblCFGCTQ",
        {S("SELECT [MODULE_NUM] ,[QID] ,[ACTIVE] ,[QUESTION] ,[ANSWER] ,[HIGHRISK] ,[LOWPOINTS] ,[HIGHPOINTS] ,[UNIQUEKEY] "
           "FROM [CFGCTQ] WHERE [MODULE_NUM] = :TestId ORDER BY [MODULE_NUM], [QID]")},
        dbJail);
  query(qryCFGCount, "qryCFGCount",
        {S("SELECT COUNT(*) AS CFGCOUNT"), S("FROM &TableName (READUNCOMMITTED)"), S("WHERE"), S("  1 = 1"), S("  &Where")},
        dbJail, false);
  qryCFGCount.macroByName(QStringLiteral("TableName")).value = QStringLiteral("CFGFACI");
  qryCFGCount.macroByName(QStringLiteral("Where"));
  qryCFGCount.setReadOnly(true);
  query(QryCell, "QryCell",
        {S("SELECT [CELLKEY], [FACILITYID], [FACILITY], [DORMCODE], [ALLOWMANY], [ALLOW], [ONCELL], [PHASE], [TOWER],"),
         S("  [FLOOR], [POD], [CELLNO], [CELLTYPE], [SUN_FROM], [SUN_TO], [MON_FROM], [MON_TO], [TUE_FROM], [TUE_TO],"),
         S("  [WED_FROM], [WED_TO], [THU_FROM], [THU_TO], [FRI_FROM], [FRI_TO], [SAT_FROM], [SAT_TO], [AVAILABLE],"),
         S("  [MaintenanceHold], [CfgCustodyLevelsFKey], [UNIQUEKEY]"), S("FROM CFGCELL"),
         S("WHERE FACILITYID = :FACILITYID AND DORMCODE = :DORMCODE"), S("ORDER BY CELLNO")},
        dbJail);
  query(qryBed, "qryBed",
        {S("SELECT [CELLKEY], [CELLNO], [BEDNO], [BEDDESC], [AVAILABLE], [ReserveBookFKey], [ReserveMoveFKey],"),
         S("  [ReservedByFKey], [ReserveDateTime], [UNIQUEKEY]"), S("FROM CFGBED"), S("WHERE CELLKEY = :CELLKEY"),
         S("ORDER BY BEDDESC")},
        dbJail);
  query(qryContainers, "qryContainers",
        {S("SELECT [CONTAINERID], [LOCKEY], [LOCATIONCODE], [CONTAINER], [AVAILABLE], [UNIQUEKEY]"), S("FROM CFGPROPC"),
         S("WHERE LOCKEY = :LOCKEY"), S("ORDER BY CONTAINERID")},
        dbJail);
  query(qryCFGGeneric, "qryCFGGeneric", {}, dbJail);
  query(QryGeneric, "QryGeneric", {}, dbJail);
  query(qryPropertyLocationFull, "qryPropertyLocationFull",
        {S("SELECT [CONTAINERID], [LOCKEY],[LOCATIONCODE], [CONTAINER], [AVAILABLE], [UNIQUEKEY] FROM CFGPROPC "
           "(READUNCOMMITTED) WHERE LOCKEY = :LOCKEY AND AVAILABLE = :AVAILABLE")},
        dbJail);
  qryPropertyLocationFull.setReadOnly(true);
  query(qryDorm, "qryDorm",
        {S("SELECT [FACILITYID], [DORMCODE], [DORMDESC], [UNIQUEKEY]"), S("FROM CFGDORMS"), S("WHERE FACILITYID = :FACILITYID"),
         S("ORDER BY DORMCODE")},
        dbJail);
  // A location is full when every container on it is in use.
  query(qryPropertyLocations, "qryPropertyLocations",
        {S("SELECT L.LOCKEY, L.LOCATION, L.LOCATIONCODE, L.ALLOW, L.ONLOC, L.AVAILABLE, L.UNIQUEKEY,"),
         S("  (SELECT COUNT(C.CONTAINERID) FROM CFGPROPC C (READUNCOMMITTED) WHERE C.LOCKEY = L.LOCKEY) AS ContainersOnLocation,"),
         S("  (SELECT COUNT(C.CONTAINERID) FROM CFGPROPC C (READUNCOMMITTED) WHERE C.LOCKEY = L.LOCKEY AND C.AVAILABLE = 0) "
           "AS AmountUse2,"),
         S("  CASE WHEN (SELECT COUNT(C.CONTAINERID) FROM CFGPROPC C (READUNCOMMITTED) WHERE C.LOCKEY = L.LOCKEY AND "
           "C.AVAILABLE = 0)"),
         S("    >= (SELECT COUNT(C.CONTAINERID) FROM CFGPROPC C (READUNCOMMITTED) WHERE C.LOCKEY = L.LOCKEY)"),
         S("    THEN 'Yes' ELSE 'No' END AS [Full]"),
         S("FROM CFGPROPL L (READUNCOMMITTED)"), S("ORDER BY L.LOCATIONCODE")},
        dbJail);
  qryPropertyLocations.setReadOnly(true);
  query(qryCustAssessPoints, "qryCustAssessPoints",
        {S("SELECT QUESTION, ANSWER, POINTS, UNIQUEKEY FROM CFGCUSTASSESSPOINTS"), S("ORDER BY QUESTION, POINTS")}, dbJail);
  query(qryCFGPopulationAssigment, "qryCFGPopulationAssigment",
        {S("SELECT POPULATION_ASSIGMENT_CODE, POPULATION_ASSIGMENT_DESC, UNIQUEKEY FROM CFGPOPULATIONASSIGMENT"),
         S("ORDER BY POPULATION_ASSIGMENT_CODE, POPULATION_ASSIGMENT_DESC")},
        dbJail);
  query(qryCfg_UserDef_Forms, "qryCfg_UserDef_Forms", {S("SELECT * FROM cfg_userdef_forms WHERE FORM_TYPE = :FORM_TYPE")},
        dbJail);
  query(qryCfgIncidentTypes, "qryCfgIncidentTypes",
        {S("SELECT Description, UniqueKey FROM CFGIncidentTypes"), S("ORDER BY Description")}, dbJail);
  query(qryCfgConditionAttitude, "qryCfgConditionAttitude",
        {S("SELECT Description, UniqueKey FROM CfgConditionAttitude"), S("ORDER BY Description")}, dbJail);
  query(qryCfgWatchType, "qryCfgWatchType", {S("SELECT Description, UniqueKey FROM CfgWatchType"), S("ORDER BY Description")},
        dbJail);
  query(qryCFGCustomReportText, "qryCFGCustomReportText",
        {S("SELECT "), S("  UniqueKey, ReportName, ReportSection, Pos, ReportText"), S("FROM "),
         S("  CFG.dbo.CFGCustomReportText (READUNCOMMITTED)"), S("WHERE"), S("  OwnerModule = 'Jail'"), S("  &Where"),
         S("Order By"), S("  ReportName, Pos")},
        dbJail);
  qryCFGCustomReportText.macroByName(QStringLiteral("Where"));
  query(qryCfgBooths, "qryCfgBooths",
        {S("SELECT FACILITYID, BOOTH, DESCRIPTION, ACTIVE, UNIQUEKEY FROM CFGBOOTHS"), S("WHERE FACILITYID = :FACILITYID"),
         S("ORDER BY BOOTH")},
        dbJail);
  query(qryGenericCellInfo, "qryGenericCellInfo",
        {S("SELECT c.*, cl.LevelName"), S("FROM CFGCELL c (READUNCOMMITTED)"),
         S("LEFT OUTER JOIN CfgCustodyLevels cl ON c.CfgCustodyLevelsFKey = cl.UniqueKey"), S("WHERE c.CELLKEY = :CELLKEY")},
        dbJail);
  query(qryAvailabileSupervisors, "qryAvailabileSupervisors",
        {S("SELECT E.PERNO, E.NAME, E.UNIT, E.RANK"), S("FROM EMPMAST.dbo.EMPMAST E (READUNCOMMITTED)"),
         S("WHERE IsNull(E.HIDE, 0) = 0"),
         S("  AND E.PERNO NOT IN (SELECT S.PerNo FROM CFGPROGRAMSUPERVISORS S WHERE S.ProgramTypeFKey = :ProgramTypeFKey)"),
         S("ORDER BY E.NAME")},
        dbJail, false);
  query(qryAssignedSupervisors, "qryAssignedSupervisors",
        {S("SELECT S.UniqueKey, S.ProgramTypeFKey, S.PerNo, E.NAME, E.UNIT, E.RANK"), S("FROM CFGPROGRAMSUPERVISORS S"),
         S("LEFT JOIN EMPMAST.dbo.EMPMAST E (READUNCOMMITTED) ON E.PERNO = S.PerNo"),
         S("WHERE S.ProgramTypeFKey = :ProgramTypeFKey"), S("ORDER BY E.NAME")},
        dbJail, false);
  query(qryProgramTypes, "qryProgramTypes",
        {S("SELECT ProgramType, Description, UniqueKey FROM CFGPROGRAMTYPES"), S("ORDER BY Description")}, dbJail, false);
  query(qryCFGTRUSTYSTATUS, "qryCFGTRUSTYSTATUS",
        {S("SELECT TRUSTY_STATUS, TRUSTY_STATUS_DESC, ACTIVE, UNIQUEKEY FROM CFGTRUSTYSTATUS"), S("ORDER BY TRUSTY_STATUS")},
        dbJail);
  query(qryFilteredCFGTRUSTYSTATUS, "qryFilteredCFGTRUSTYSTATUS",
        {S("SELECT TRUSTY_STATUS, TRUSTY_STATUS_DESC, ACTIVE, UNIQUEKEY FROM CFGTRUSTYSTATUS"), S("WHERE ACTIVE = 1"),
         S("ORDER BY TRUSTY_STATUS")},
        dbJail);
  query(qryCfgProgramAvailableSkills, "qryCfgProgramAvailableSkills",
        {S("SELECT Description, Active, UniqueKey FROM CFGPROGRAMSKILLS"), S("WHERE Active = 1"), S("ORDER BY Description")},
        dbJail);
  query(qryGetEmbassyInfo, "qryGetEmbassyInfo",
        {S("SELECT C.COUNTRY AS Country, C.COUNTRYCODE, C.PhoneNumber, C.Email, C.FaxNumber, C.FirstName, C.MiddleName,"),
         S("  C.LastName"), S("FROM Karrow_KRHisto_View K (READUNCOMMITTED)"),
         S("JOIN CFGINSCOUNTRYCODE C (READUNCOMMITTED) ON C.COUNTRYCODE = K.INSCOUNTRYCODE"), S("WHERE K.BOOKNO = :BookNo")},
        dbJail, false);
  qryGetEmbassyInfo.setReadOnly(true);

  // Display texts.
  auto bedAvailable = [](DataSet &ds) {
    if (Field *f = ds.findField(QStringLiteral("AVAILABLE")))
      f->onGetText = [](const Field &fld) {
        if (fld.dataSet()->isEmpty() || fld.isNull()) return QString();
        return fld.asBoolean() ? QStringLiteral("Available") : QStringLiteral("In Use");
      };
  };
  tblCFGBED.afterOpen = bedAvailable;
  qryBed.afterOpen = bedAvailable;
  QryCell.afterOpen = [](DataSet &ds) {
    static const char *days[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    for (const char *day : days)
      for (const char *end : {"_FROM", "_TO"})
        if (Field *f = ds.findField(QLatin1String(day) + QLatin1String(end)))
          f->onGetText = [](const Field &fld) {
            const QVariant v = fld.value();
            if (v.isNull() || fld.asString().trimmed().isEmpty() || fld.asString() == QLatin1String("0") || isBaseTime(v))
              return QString();
            return hv::sys::formatDateTime(hv::sys::formatSettings().longTimeFormat, fld.asDateTime());
          };
  };
  tblCFGLOGCODE.beforePost = [this](DataSet &ds) { tblCFGLOGCODEConsulateNotificationLogCodeChange(ds); };
  // A program built with its connections open would show the developer's
  // data: it is told to end.
  tblCFGFACI.afterScroll = [this](DataSet &) {
    if (!xbBuildIWthDBConnected) return;
    hv::ui::warningBox(QStringLiteral("You build the Application with the DB connected, please close ") + u'\n' +
                       QStringLiteral("and rebuild with DB disconnected !!"));
    QCoreApplication::quit();
  };

  DataModuleCreate();
}

TdtmJAILCFG::~TdtmJAILCFG() {
  xfJailCFGini.reset();
  if (dtmJAILCFG == this) dtmJAILCFG = nullptr;
}

QString TdtmJAILCFG::JailConfigFolder() const {
  const QString ini = NvConfigInfo.NolvaneIni();
  return ini.isEmpty() ? QString() : QFileInfo(ini).absolutePath() + u'/';
}

void TdtmJAILCFG::DataModuleCreate() {
  try {
    xbBuildIWthDBConnected = dbJail.connected() || dbCFG.connected();
    // The jail ini file's date and time formats become the program's.
    const QString folder = JailConfigFolder();
    const QString file = folder.isEmpty() ? QString() : hv::sys::findEntryNoCase(folder, QStringLiteral("JAILCONFIG.ini"));
    if (!file.isEmpty()) {
      xfJailCFGini = std::make_unique<hv::config::IniFile>();
      QString error;
      if (!xfJailCFGini->load(file, &error)) throw std::runtime_error(error.toStdString());
      const QString section = QStringLiteral("SYSTEM");
      xsNVShortDateFormat = xfJailCFGini->readString(section, QStringLiteral("NVShortDateFormat"));
      xsNVLongDateFormat = xfJailCFGini->readString(section, QStringLiteral("NVLongDateFormat"));
      xsNVShortTimeFormat = xfJailCFGini->readString(section, QStringLiteral("NVShortTimeFormat"));
      xsNVLongTimeFormat = xfJailCFGini->readString(section, QStringLiteral("NVLongTimeFormat"));
      hv::sys::FormatSettings &fs = hv::sys::formatSettings();
      if (!xsNVShortDateFormat.isEmpty()) fs.shortDateFormat = xsNVShortDateFormat;
      if (!xsNVLongDateFormat.isEmpty()) fs.longDateFormat = xsNVLongDateFormat;
      if (!xsNVShortTimeFormat.isEmpty()) fs.shortTimeFormat = xsNVShortTimeFormat;
      if (!xsNVLongTimeFormat.isEmpty()) fs.longTimeFormat = xsNVLongTimeFormat;
    }
    // Sort orders.
    SetOrderByIfChanged(&tblCFGVendor, QStringLiteral("VENDORNO"));
    SetOrderByIfChanged(&tblCFGPROPL, QStringLiteral("LOCATIONCODE"));
    SetOrderByIfChanged(&tblCFGINCHG, QStringLiteral("CHARGECODE"));
    SetOrderByIfChanged(&tblCFGCLASS, QStringLiteral("CLASSDESC"));
    SetOrderByIfChanged(&tblCFGCHECKINOUTREASONS, QStringLiteral("CheckInOutReasonString"));
    SetOrderByIfChanged(&tblFSS_AFIS, QStringLiteral("FSN"));
    SetTableOrderFields(&tblCFGFACI, QStringLiteral("FACILITYID"));
    SetTableOrderFields(&tblCFGDOORMS, QStringLiteral("FACILITYID, DORMCODE"));
    SetTableOrderFields(&tblCFGBED, QStringLiteral("BEDDESC"));
    SetTableOrderFields(&tblCFGCASST, QStringLiteral("CASE_STATUS_CODE"));
    SetTableOrderFields(&tblCFGGOC, QStringLiteral("GOC"));
    SetTableOrderFields(&tblCFGCHRST, QStringLiteral("CHARGE_STATUS_CODE"));
    SetTableOrderFields(&tblCFGCHARGECODES_FBI, QStringLiteral("FBI_CHARGECODE"));
    SetTableOrderFields(&tblCFGVEH, QStringLiteral("VEHICLE"));
    SetTableOrderFields(&tblCFGCOURT, QStringLiteral("COURT"));
    SetTableOrderFields(&tblCFGCPR, QStringLiteral("CLASS"));
    SetTableOrderFields(&tblCFGPROPC, QStringLiteral("LOCATIONCODE"));
    SetTableOrderFields(&tblCFGJUDGE, QStringLiteral("JUDGE"));
    SetTableOrderFields(&tblCFGLOGCODE, QStringLiteral("LOGCODE"));
    SetTableOrderFields(&tblCFGMedication, QStringLiteral("MEDICATIONNAME, MEDICATIONNO"));
  } catch (const std::exception &e) {
    hv::ui::errorBox(errorText(e) + u'\t' + QStringLiteral("On: TdtmJAILCFG.DataModuleCreate"));
  }
}

void TdtmJAILCFG::TurnKRCFGTalesOn() {
  for (DataSet *ds : std::initializer_list<DataSet *>{
           &tblCFGDOORMS, &tblCFGCELL, &tblCFGCASST, &tblCFGCHRST, &tblCFGVEH, &tblCFGCOURT, &tblCFGCPR, &tblImateStatus,
           &tblCFGPROPL, &tblCFGPROPC, &tblCFGJUDGE, &tblCFGMOVE, &tblCFGINCHG, &tblCFGCLASS, &tblCFGLOGCODE,
           &tblCFGCHECKINOUTREASONS, &tblCFGFACI, &tblCFGGOC, &tblCFGMEDSVC, &tblCFGBED, &tblCFGWORKREL, &tblCFGMedication,
           &tblCFGVendor, &tblINSCountryCodes, &tblCFGDispoCodes, &tblCFGFINGERPRINT, &tblCFGDLL})
    if (!ds->active()) ds->open();
}

// Local ini files

bool TdtmJAILCFG::ReadJailConfigBoolean(const QString &Section, const QString &Key, bool DefaultValue) {
  return ReadJailIniFileBol(JailConfigFolder(), QStringLiteral("JailConfig.Ini"), Section, Key, DefaultValue);
}

QString TdtmJAILCFG::ReadJailConfigString(const QString &Section, const QString &Key, const QString &DefaultValue) {
  return ReadJailIniFileStr(JailConfigFolder(), QStringLiteral("JailConfig.Ini"), Section, Key, DefaultValue);
}

int TdtmJAILCFG::ReadJailConfigInteger(const QString &Section, const QString &Key, int DefaultValue) {
  return ReadJailIniFileInt(JailConfigFolder(), QStringLiteral("JailConfig.Ini"), Section, Key, DefaultValue);
}

QString TdtmJAILCFG::ReadJailUISettingsString(const QString &Section, const QString &Key, const QString &DefaultValue) {
  return ReadJailIniFileStr(JailConfigFolder(), QStringLiteral("KarrowUISettings.ini"), Section, Key, DefaultValue);
}

// Report texts

QString TdtmJAILCFG::GetCustomReportText(const QString &UniqueKey) {
  qryCFGCustomReportText.close();
  SetBoundMacro(qryCFGCustomReportText, QStringLiteral("Where"), QStringLiteral(" AND UniqueKey = :ReportTextKey"),
                {{QStringLiteral("ReportTextKey"), UniqueKey}});
  qryCFGCustomReportText.open();
  const QString text =
      qryCFGCustomReportText.isEmpty() ? QString() : qryCFGCustomReportText.fieldByName(QStringLiteral("ReportText")).asString();
  qryCFGCustomReportText.close();
  qryCFGCustomReportText.macroByName(QStringLiteral("Where")).value.clear();
  return text;
}

// Facilities

QString TdtmJAILCFG::FacilityCondition(const QStringList &facilityIds) {
  QString condition = QStringLiteral("AND (");
  for (int i = 0; i < facilityIds.size(); ++i)
    condition += (i == 0 ? QStringLiteral(" FaciCode = ") : QStringLiteral(" OR FaciCode = ")) +
                 hv::db::quotedSqlString(facilityIds[i]);
  return condition + u')';
}

namespace {
// A look-up dialog over a dataset, made once.
hv::ui::LookupDialog &lookupDialog(std::unique_ptr<hv::ui::LookupDialog> &dialog, const char *name, const QString &caption,
                                   DataSet &dataSet, const QList<hv::ui::DataColumn> &columns, bool multiSelect,
                                   bool *made = nullptr) {
  if (made) *made = !dialog;
  if (!dialog) {
    dialog = std::make_unique<hv::ui::LookupDialog>();
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(caption);
    dialog->setMultiSelect(multiSelect);
    dialog->setDataSet(&dataSet);
    dialog->setColumns(columns);
  }
  return *dialog;
}

QList<hv::ui::DataColumn> facilityColumns() {
  return {hv::ui::DataColumn(QStringLiteral("FACILITYID"), 10, QStringLiteral("Facility")),
          hv::ui::DataColumn(QStringLiteral("FACILITYDESC"), 45, QStringLiteral("Description"))};
}
}  // namespace

hv::ui::LookupDialog &TdtmJAILCFG::dlstSelectFaci() {
  return lookupDialog(FSelectFaci, "dlstSelectFaci", QStringLiteral("Select Your Facility"), tblCFGFACI, facilityColumns(),
                      false);
}

hv::ui::LookupDialog &TdtmJAILCFG::dlstSelectMultiFaci() {
  return lookupDialog(FSelectMultiFaci, "dlstSelectMultiFaci", QStringLiteral("Select Your Facility"), tblCFGFACI,
                      facilityColumns(), true);
}

hv::ui::LookupDialog &TdtmJAILCFG::dlgInmateIDTemplates() {
  bool made = false;
  hv::ui::LookupDialog &dialog =
      lookupDialog(FInmateIDTemplates, "dlgInmateIDTemplates", QStringLiteral("Select an ID template layout"),
                   tblCFGInmatesIDTemplates,
                   {hv::ui::DataColumn(QStringLiteral("TITLE"), 50, QStringLiteral("Title")),
                    hv::ui::DataColumn(QStringLiteral("IDLAYOUT"), 12, QStringLiteral("Layout"))},
                   false, &made);
  if (made) {
    // The search text is shown in capitals.
    dialog.setUpperCaseSearch(true);
  }
  return dialog;
}

QString TdtmJAILCFG::CreateFacilityString() {
  try {
    if (!tblCFGFACI.active()) tblCFGFACI.open();
    xsFacilityString = QStringLiteral("AND (");
    hv::ui::LookupDialog &dialog = dlstSelectMultiFaci();
    dialog.grid()->clearSelection();  // no marks of an earlier choice
    if (!dialog.execute()) return {};
    QList<int> rows = dialog.selectedRows();
    if (rows.isEmpty() && !tblCFGFACI.isEmpty()) rows << 0;
    const int id = tblCFGFACI.fieldByName(QStringLiteral("FACILITYID")).index();
    QStringList ids;
    for (int row : rows) ids << tblCFGFACI.valueAt(row, id).toString();
    const QString condition = FacilityCondition(ids);
    xsFacilityString = condition.left(condition.size() - 1);
    return condition;
  } catch (const std::exception &e) {
    hv::ui::warningBox(errorText(e) + QStringLiteral(" Error On Procedure: TdtmJAILCFG.CreateFacilityString"));
    return {};
  }
}

// Commissary, fees and property locations

QString TdtmJAILCFG::GetPrimaryVendor() {
  try {
    OpenScratchQuery(QryGeneric, QStringLiteral("SELECT VENDORNO FROM CFGVENDOR WHERE PRIMARYVENDOR = 1"), {});
    const QString vendor = QryGeneric.isEmpty() ? QString() : QryGeneric.fieldByName(QStringLiteral("VENDORNO")).asString();
    QryGeneric.close();
    return vendor;
  } catch (const std::exception &e) {
    hv::ui::warningBox(errorText(e) + QStringLiteral(" Error On Procedure: TdtmJAILCFG.GetPrimaryVendor"));
    return {};
  }
}

double TdtmJAILCFG::GetFees(const QString &sFieldName) {
  try {
    // The fee is picked from the row by its column name; the name never
    // becomes part of a statement.
    OpenScratchQuery(QryGeneric, QStringLiteral("SELECT * FROM CFGGlobalFees"), {});
    const double fee = QryGeneric.isEmpty() ? 0.0 : QryGeneric.fieldByName(sFieldName).asFloat();
    QryGeneric.close();
    return fee;
  } catch (const std::exception &e) {
    QryGeneric.close();
    hv::ui::warningBox(errorText(e) + QStringLiteral(" TdtmJAILCFG.GetFees"));
    return 0;
  }
}

int TdtmJAILCFG::GetCurrentPropertyLocation_Key(const QString &sLocationCode) {
  try {
    OpenScratchQuery(qryCFGGeneric, QStringLiteral("SELECT LOCKEY FROM CFGPROPL (READUNCOMMITTED) WHERE LOCATIONCODE = :LOCATIONCODE"),
                {{QStringLiteral("LOCATIONCODE"), sLocationCode}});
    const int key = qryCFGGeneric.isEmpty() ? 0 : qryCFGGeneric.fieldByName(QStringLiteral("LOCKEY")).asInteger();
    qryCFGGeneric.close();
    return key;
  } catch (const std::exception &e) {
    qryCFGGeneric.close();
    hv::ui::warningBox(errorText(e) + QStringLiteral(" TdtmJAILCFG.LaodPropertyLocations"));
    return 0;
  }
}

bool TdtmJAILCFG::PropertyLocationFull(int iLocationKey) {
  try {
    qryPropertyLocationFull.close();
    qryPropertyLocationFull.paramByName(QStringLiteral("LOCKEY")).value = iLocationKey;
    qryPropertyLocationFull.paramByName(QStringLiteral("AVAILABLE")).value = true;
    qryPropertyLocationFull.open();
    const bool full = qryPropertyLocationFull.isEmpty();
    qryPropertyLocationFull.close();
    return full;
  } catch (const std::exception &e) {
    hv::ui::warningBox(errorText(e) + QStringLiteral(" TdtmJAILCFG.PropertyLocationFull"));
    return false;
  }
}

void TdtmJAILCFG::UpdateContainerStatus(int iLocationKey, int iContainerKey, const QString &sStatus,
                                        const QString &sBookNo, hv::db::Connection *aConnection, bool *ok) {
  try {
    Q_UNUSED(sBookNo);
    bool available = false;
    if (sStatus != QLatin1String("INUSE")) {
      try {
        available = !HasUnreleasedItems(iLocationKey, iContainerKey, aConnection);
      } catch (const std::exception &e) {
        // A container whose items could not be counted stays as it is.
        if (ok) *ok = false;
        hv::ui::errorBox(errorText(e) + QStringLiteral(" On TdtmJailCFG.RemainingInmateItemsOnContainer"));
        return;
      }
    }
    WriteContainerAvailable(iLocationKey, iContainerKey, available, aConnection);
  } catch (const std::exception &e) {
    if (ok) *ok = false;
    hv::ui::warningBox(errorText(e) + QStringLiteral(" TdtmJAILCFG.UpdateContainerStatus"));
  }
}

void TdtmJAILCFG::SetContainerStatus(int iLocationKey, int iContainerKey, const QString &sStatus, const QString &sBookNo,
                                     hv::db::Connection *aConnection) {
  Q_UNUSED(sBookNo);
  const bool available =
      sStatus == QLatin1String("INUSE") ? false : !HasUnreleasedItems(iLocationKey, iContainerKey, aConnection);
  WriteContainerAvailable(iLocationKey, iContainerKey, available, aConnection);
}

bool TdtmJAILCFG::HasUnreleasedItems(int iLocationKey, int iContainerKey, hv::db::Connection *aConnection) {
  ConnectionSwitch use(QryGeneric, aConnection);
  OpenScratchQuery(QryGeneric,
                   QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE LOCKEY = :LOCKEY AND CONTAINERID = :CONTAINERID "
                                  "AND (RELEASE = 0 OR RELEASE IS NULL)"),
                   {{QStringLiteral("LOCKEY"), iLocationKey}, {QStringLiteral("CONTAINERID"), iContainerKey}});
  const bool any = QryGeneric.fieldAt(0).asInteger() > 0;
  QryGeneric.close();
  return any;
}

void TdtmJAILCFG::WriteContainerAvailable(int iLocationKey, int iContainerKey, bool available,
                                          hv::db::Connection *aConnection) {
  ConnectionSwitch use(qryCFGGeneric, aConnection);
  qryCFGGeneric.close();
  qryCFGGeneric.setSqlText(
      QStringLiteral("UPDATE CFGPROPC SET AVAILABLE = :AVAILABLE WHERE LOCKEY = :LOCKEY AND CONTAINERID = :CONTAINERID"));
  qryCFGGeneric.paramByName(QStringLiteral("AVAILABLE")).value = available;
  qryCFGGeneric.paramByName(QStringLiteral("LOCKEY")).value = iLocationKey;
  qryCFGGeneric.paramByName(QStringLiteral("CONTAINERID")).value = iContainerKey;
  ExecSQL(&qryCFGGeneric);
}

bool TdtmJAILCFG::RemainingInmateItemsOnContainer(const QString &sBookNo, int iLocationKey, int iContainerKey,
                                                  hv::db::Connection *aConnection, bool *ok) {
  try {
    return HasRemainingInmateItems(sBookNo, iLocationKey, iContainerKey, aConnection);
  } catch (const std::exception &e) {
    if (ok) *ok = false;
    hv::ui::errorBox(errorText(e) + QStringLiteral(" On TdtmJailCFG.RemainingInmateItemsOnContainer"));
    return false;
  }
}

bool TdtmJAILCFG::HasRemainingInmateItems(const QString &sBookNo, int iLocationKey, int iContainerKey,
                                          hv::db::Connection *aConnection) {
  ConnectionSwitch use(QryGeneric, aConnection);
  OpenScratchQuery(QryGeneric,
                   QStringLiteral("SELECT [PROPITEMNO], [PROPITEMINT], [PROPERTYNO], [BOOKNO], [ECSOID],[GROUPID], [QTY], "
                                  "[DESCRIPTION], [LOCATION], [COMMENTS],[CASH], [CASHAMOUNT], [CHECK], [MONEYORDER], "
                                  "[CHECKNUMBER],[MONEYORDERNUM], [RELEASE], [RELEASENAME], [RELEASETOMNI],[CONTAINERID], "
                                  "[VIC_UPDATE], [LOCKEY], [UNIQUEKEY] from KRPITEMS (READUNCOMMITTED) WHERE BOOKNO = :BOOKNO AND "
                                  "LOCKEY = :LOCKEY AND RELEASE = :RELEASE AND CONTAINERID = :CONTAINERID"),
                   {{QStringLiteral("BOOKNO"), sBookNo},
                    {QStringLiteral("LOCKEY"), iLocationKey},
                    {QStringLiteral("RELEASE"), false},
                    {QStringLiteral("CONTAINERID"), iContainerKey}});
  return !QryGeneric.isEmpty();
}

bool TdtmJAILCFG::CountsUnreleasedItems(const QString &sql, const hv::db::ParamValues &params, const char *procedure) {
  try {
    OpenScratchQuery(QryGeneric, sql, params);
    const bool found = QryGeneric.fieldAt(0).asInteger() > 0;
    QryGeneric.close();
    return found;
  } catch (const std::exception &e) {
    QryGeneric.close();
    hv::ui::warningBox(errorText(e) + QStringLiteral(" / procedure: TdtmJAILCFG.") + QLatin1String(procedure));
    return false;
  }
}

bool TdtmJAILCFG::InmateIsUsingContainersOnThisLocation(const QString &sBookNo, int iLocKey) {
  return CountsUnreleasedItems(QStringLiteral("Select Count(LocKey) From KRPItems (ReadUncommitted) where BookNo = :BookNo and "
                                              "LocKey = :LocKey and ContainerID <> 0 and Release = 0"),
                               {{QStringLiteral("BookNo"), sBookNo}, {QStringLiteral("LocKey"), iLocKey}},
                               "InmateIsUsingContainersOnThisLocation");
}

bool TdtmJAILCFG::InmateIsUsingThisContainer(const QString &sBookNo, int iLocKey, int iContainerID) {
  return CountsUnreleasedItems(QStringLiteral("Select Count(LocKey) From KRPItems (ReadUncommitted) where BookNo = :BookNo and "
                                              "LocKey = :LocKey and ContainerID = :ContainerID and Release = 0"),
                               {{QStringLiteral("BookNo"), sBookNo},
                                {QStringLiteral("LocKey"), iLocKey},
                                {QStringLiteral("ContainerID"), iContainerID}},
                               "InmateIsAlreadyUsingThisContainer");
}

// Keyboard and processes

bool TdtmJAILCFG::CtrlDown() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); }
bool TdtmJAILCFG::ShiftDown() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); }
bool TdtmJAILCFG::AltDown() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); }

int TdtmJAILCFG::KillTask(const QString &FileName) {
  int result = 0;
  for (qint64 pid : hv::sys::processIdsByProgram(FileName)) result = hv::sys::terminateProcess(pid) ? 1 : 0;
  return result;
}

// Handlers

void TdtmJAILCFG::tblCFGLOGCODEConsulateNotificationLogCodeChange(DataSet &dataSet) {
  Field &flag = dataSet.fieldByName(QStringLiteral("ConsulateNotificationLogCode"));
  if (!flag.asBoolean()) return;
  bool taken = false;
  try {
    // Another row already carries the flag.
    OpenScratchQuery(qryCFGGeneric,
                QStringLiteral("SELECT LogCode, ConsulateNotificationLogCode FROM CFGLog (READUNCOMMITTED)  WHERE "
                               "ConsulateNotificationLogCode = 1 AND UniqueKey <> :UniqueKey"),
                {{QStringLiteral("UniqueKey"), dataSet.fieldByName(QStringLiteral("UNIQUEKEY")).asString()}});
    taken = !qryCFGGeneric.isEmpty();
    qryCFGGeneric.close();
  } catch (const std::exception &e) {
    qryCFGGeneric.close();
    hv::ui::showMessage(errorText(e) +
                        QStringLiteral(": Error On : function TdtmJAILCFG.tblCFGLOGCODEConsulateNotificationLogCodeChange"));
    return;
  }
  if (!taken) return;
  hv::ui::errorBox(QStringLiteral("There can only be one Consulate Notification Log Code"));
  dataSet.cancel();
  hv::sys::Abort();
}

void TdtmJAILCFG::tblCFGINCHGBeforePost(DataSet &dataSet) {
  OpenScratchQuery(qryCFGGeneric,
              QStringLiteral("SELECT ChargeCode, ChargeDesc, Penalty FROM CFGINCHG (READUNCOMMITTED)  WHERE ChargeCode = "
                             ":ChargeCode AND UniqueKey <> :UniqueKey"),
              {{QStringLiteral("ChargeCode"), dataSet.fieldByName(QStringLiteral("CHARGECODE")).asString()},
               {QStringLiteral("UniqueKey"), dataSet.fieldByName(QStringLiteral("UNIQUEKEY")).asString()}});
  const bool duplicate = !qryCFGGeneric.isEmpty();
  qryCFGGeneric.close();
  if (!duplicate) return;
  hv::ui::errorBox(QStringLiteral("Duplicate Charge Codes are not allowed!"));
  hv::sys::Abort();
}
