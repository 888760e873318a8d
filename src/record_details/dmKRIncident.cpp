#include "record_details/dmKRIncident.h"

#include <QLabel>
#include <memory>
#include <stdexcept>

#include "booking_data/dmKarrow.h"
#include "booking_data/ondemandmodule.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/jail/errorlog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "platform/db/copiedvalue.h"
#include "platform/sys/abort.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/progressbar.h"
#include "platform/ui/refusal.h"
#include "record_details/incidents/incidentscommon.h"

using hv::db::DataSet;
using hv::db::setCopied;

TdtmKRIncident *dtmKRIncident = nullptr;

namespace {

// The export of the event's other persons failed: the new incident is
// taken back, then the officer is told `text`.
struct TExportFailed : std::runtime_error {
  explicit TExportFailed(const QString &t) : std::runtime_error(t.toStdString()), text(t) {}
  QString text;
};

TdtmKRIncident::TIncidentFormRoutine &incidentForm() {
  static TdtmKRIncident::TIncidentFormRoutine routine;
  return routine;
}

// A number the number service gives back when it could not make one.
const QString kFailedNumber = QStringLiteral("ERRORERRORERROR");

const QStringList kIncidentColumns = {
    "INCIDENTNO", "ECSOID", "BOOKNO", "PRIMARYTYPE", "LINK_EVNTNO", "EVNT_UNIQUEKEY", "FACICODE", "FACILITY",
    "INCDATE", "INCTIME", "INCDATE2", "INCTIMETO", "REPTONDATE", "REPORTONTIME", "INCIDENTDATE", "RPTCOMPDATE",
    "RPTCOMPTIME", "SHORTDESC", "INCLOCATION", "FK_CfgMove", "FK_IncidentType", "NARRATIVE", "COMPLETED",
    "SUPAPPROVE", "REPOFFNAME", "REPOFFICERALLNAME", "OFFPERNO", "REPTOFFLNAME", "REPTOFFFNAME", "REPTOFFMNAME",
    "REPTSUPALLNAME", "SUPPERNO", "REPSUPLNAME", "REPSUPFNAME", "REPSUPMNAME", "SECURITYSGTPERNO",
    "SECURITYSGTLNAME", "SECURITYSGTFNAME", "SECURITYSGTMNAME", "SECURITYSGTALLNAME", "SHIFTCOMMANDERPERNO",
    "SHIFTCOMMANDERLNAME", "SHIFTCOMMANDERFNAME", "SHIFTCOMMANDERMNAME", "SHIFTCOMMANDERALLNAME", "LIEUTENANTPERNO",
    "LIEUTENANTLNAME", "LIEUTENANTFNAME", "LIEUTENANTMNAME", "LIEUTENANTALLNAME", "DIVISIONCOMMANDERPERNO",
    "DIVISIONCOMMANDERLNAME", "DIVISIONCOMMANDERFNAME", "DIVISIONCOMMANDERMNAME", "DIVISIONCOMMANDERALLNAME",
    "DEPARTMENTDIRECTORPERNO", "DEPARTMENTDIRECTORLNAME", "DEPARTMENTDIRECTORFNAME", "DEPARTMENTDIRECTORMNAME",
    "DEPARTMENTDIRECTORALLNAME", "APPROVEDBYPERNO", "APPROVEDBYLNAME", "APPROVEDBYFNAME", "APPROVEDBYMNAME",
    "APPROVEDBYALLNAME", "WITNESS1", "WITNESS2", "INMATELNAME", "INMATEFNAME", "INMATEMNAME", "INMATEALLNAME",
    "SIGNATURE", "CONTRABAND", "ATTACHED", "SO_CONTACTED", "VICTIMWILLCHARGE", "DISCIPLINARYHEARING", "CASENO",
    "VIC_UPDATE", "UNIQUEKEY"};

const char *const kPersonColumns =
    "[INCIDENTNO], [LINKTOEVN], [LINKTOKR], [LINKINMNI], [PERECSOID], [LNAME], [FNAME], [MNAME], [STATEMENT], "
    "[ST_DATE], [ST_TIME], [PERSONTYPE], [ADDRESS], [CITY], [STATE], [PHONE], [ZIP], [HAIR], [EYES], [SEX], [RACE], "
    "[SSN], [HEIGHT], [WEIGHT], [VIC_UPDATE], [UNIQUEKEY], [INVOVLED_BOOKNO], [EVNT_UNIQUEKEY]";

QString trimmedName(const char *column) {
  return QStringLiteral("LTRIM(RTRIM(ISNULL(%1, '')))").arg(QLatin1String(column));
}

void define(TNvMSQuery &q, const char *name, hv::db::Connection *db, const QStringList &sql, hv::db::DataSource *src,
            const char *srcName) {
  q.setObjectName(QLatin1String(name));
  q.setConnection(db);
  if (!sql.isEmpty()) q.setSql(sql);
  if (src) {
    src->setObjectName(QLatin1String(srcName));
    src->setDataSet(&q);
  }
}

QString text(DataSet &ds, const char *name) { return ds.fieldByName(QLatin1String(name)).asString(); }

QString quoted(const QString &s) { return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }

bool confirm(const QString &question) {
  return hv::ui::messageDlg(question, hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) == hv::ui::mrYes;
}

// Copies the columns an incident person takes from an event person row
// (KREVNPER spells the booking number column INVOVLED_BOOKNO).
void copyEventPerson(DataSet &to, const hv::db::ResultSet &rs, const QVector<QVariant> &row) {
  for (int c = 0; c < rs.columns.size(); ++c) {
    const QString name = rs.columns[c].name.toUpper();
    if (name == QLatin1String("UNIQUEKEY") || name == QLatin1String("INCIDENTNO") || name == QLatin1String("VIC_UPDATE"))
      continue;
    const QString target = name == QLatin1String("INVOVLED_BOOKNO") ? QStringLiteral("INVOLVED_BOOKNO") : name;
    if (hv::db::Field *f = to.findField(target)) f->setValueCutToColumn(row[c]);
  }
}

}  // namespace

QStringList TdtmKRIncident::MainGridIncidentsSql() {
  return {
      QStringLiteral("SELECT I.INCIDENTNO, I.BOOKNO, I.ECSOID, I.EVNT_UNIQUEKEY, I.PRIMARYTYPE, I.LINK_EVNTNO,"),
      QStringLiteral("  dbo.JustTheDate(I.INCDATE) AS INCDATE, dbo.JustTheTime(I.INCTIME) AS INCTIME,"),
      QStringLiteral("  dbo.JustTheDate(I.REPTONDATE) AS REPTONDATE, dbo.JustTheTime(I.REPORTONTIME) AS REPORTONTIME,"),
      QStringLiteral("  I.SHORTDESC, IT.DESCRIPTION, I.INCLOCATION, I.INMATELNAME, I.INMATEFNAME, I.INMATEMNAME,"),
      QStringLiteral("  I.REPOFFICERALLNAME, I.COMPLETED, I.FACICODE, I.FACILITY, I.UNIQUEKEY,"),
      QStringLiteral("  CASE WHEN D.LINKEVENT_UNIQUEKEY IS NULL THEN 0 ELSE 1 END AS HasDispln"),
      QStringLiteral("FROM KRINCIDE I (READUNCOMMITTED) LEFT OUTER JOIN (SELECT DISTINCT (LINKEVENT_UNIQUEKEY) FROM "
                     "KRDISPLN (READUNCOMMITTED)) D ON D.LINKEVENT_UNIQUEKEY = I.EVNT_UNIQUEKEY"),
      // The incident's type names it, as on the incident form.
      QStringLiteral("  LEFT OUTER JOIN CFGINCIDENTTYPES IT (READUNCOMMITTED) ON IT.UNIQUEKEY = I.FK_INCIDENTTYPE"),
      QStringLiteral("WHERE"),
      QStringLiteral("  I.INCIDENTNO IS NOT NULL  "),
      QStringLiteral("  &KarrowFilter"),
      QStringLiteral("  &UserFilter"),
      QStringLiteral("ORDER BY I.[REPTONDATE] DESC, I.[REPORTONTIME] DESC"),
  };
}

TdtmKRIncident::TdtmKRIncident(QObject *owner)
    : QObject(owner), NvConfigInfo(this), dbJail(this), dbEmpMast(this), tblIncide(this), qryIncPer(this),
      qryIncChrg(this), qryIncNar(this), tblCFGINCHRG(this), tblEVNPer(this), tblEventx(this), qryInmateEvents(this),
      qryJailHistory(this), tblKarrow(this), tblEmpMast(this), qrySelectVisitorNames(this), qryJailTransLog(this),
      qryMainGridDispln(this), tblCfgIncidentTypes(this), tblCfgIncidentTypesForSearch(this), qryCfgMove(this),
      qryMainGridIncidents(this), QryGeneric(this), qryGeneric2(this), qryGeneric3(this), qryGeneric4(this),
      dsIncide(this), dsIncPer(this), dsIncChrg(this), dsIncNar(this), dsCFGINCHRG(this), dsEVNPer(this),
      dsInmateEvents(this), dsKarrow(this), dtsJailHistory(this), dtsqryGeneric(this), dtsqryGeneric2(this),
      dtsqryGeneric3(this), dtsqryGeneric4(this), dsJailTransLog(this), dsEmpMast(this), dsqrySelectVisitorNames(this),
      dtsMainGridIncidents(this), dtsMainGridDispln(this), dsCfgMove(this), dtstblCfgincidentTypes(this),
      dtsCfgIncidentTypesForSearch(this) {
  dtmKRIncident = this;
  setObjectName(QStringLiteral("dtmKRIncident"));
  SetupSuiteConnection(dbJail, QStringLiteral("dbJail"), &NvConfigInfo, QStringLiteral("JAIL"));
  SetupSuiteConnection(dbEmpMast, QStringLiteral("dbEmpMast"), &NvConfigInfo, QStringLiteral("EMPMAST"));
  hv::db::Connection *jail = &dbJail;

  QStringList columns;
  for (const QString &c : kIncidentColumns) columns << QStringLiteral("I.[%1]").arg(c);
  define(tblIncide, "tblIncide", jail,
         {QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(","),
          QStringLiteral("  IT.Description,"),
          QStringLiteral("  (SELECT TOP 1 J.JUVENILE FROM (SELECT BOOKNO, JUVENILE FROM KARROW (READUNCOMMITTED) UNION "
                         "SELECT BOOKNO, JUVENILE FROM KRHISTO (READUNCOMMITTED)) J WHERE J.BOOKNO = I.BOOKNO) AS JUVENILE,"),
          QStringLiteral("  CONCAT(%1, ' ', %2, ' ', %3) AS INMATE_FULLNAME,")
              .arg(trimmedName("I.INMATELNAME"), trimmedName("I.INMATEFNAME"), trimmedName("I.INMATEMNAME")),
          QStringLiteral("  CONCAT(%1, ' ', %2, ' ', %3) AS REPTOFF_FULLNAME")
              .arg(trimmedName("I.REPTOFFLNAME"), trimmedName("I.REPTOFFFNAME"), trimmedName("I.REPTOFFMNAME")),
          QStringLiteral("FROM KRINCIDE I"),
          QStringLiteral("LEFT OUTER JOIN CFGINCIDENTTYPES IT ON IT.UNIQUEKEY = I.FK_INCIDENTTYPE"),
          QStringLiteral("WHERE I.INCIDENTNO = :INCIDENTNO")},
         &dsIncide, "dsIncide");
  define(qryIncPer, "qryIncPer", jail,
         {QStringLiteral("SELECT I.* FROM KRINCPER I"),
          QStringLiteral("WHERE I.INCIDENTNO IS NOT NULL AND I.INCIDENTNO = :INCIDENTNO"),
          QStringLiteral("ORDER BY I.[LNAME], I.[FNAME], I.[MNAME]")},
         &dsIncPer, "dsIncPer");
  define(qryIncChrg, "qryIncChrg", jail,
         {QStringLiteral("SELECT * FROM KRINCCHG"), QStringLiteral("WHERE INCIDENTNO IS NOT NULL AND INCIDENTNO = :INCIDENTNO"),
          QStringLiteral("ORDER BY INCIDENTNO, TYPEOFCHARGE")},
         &dsIncChrg, "dsIncChrg");
  define(qryIncNar, "qryIncNar", jail,
         {QStringLiteral("SELECT * FROM krinc_nar"), QStringLiteral("WHERE incidentno IS NOT NULL AND incidentno = :INCIDENTNO"),
          QStringLiteral("ORDER BY incidentno, adddate, addtime")},
         &dsIncNar, "dsIncNar");
  define(tblCFGINCHRG, "tblCFGINCHRG", jail, {QStringLiteral("SELECT * FROM CFGINCHG ORDER BY CHARGECODE")}, &dsCFGINCHRG,
         "dsCFGINCHRG");
  define(tblEVNPer, "tblEVNPer", jail, {QStringLiteral("SELECT * FROM KREVNPER")}, &dsEVNPer, "dsEVNPer");
  define(tblEventx, "tblEventx", jail, {QStringLiteral("SELECT * FROM KREVENT")}, nullptr, nullptr);
  define(qryInmateEvents, "qryInmateEvents", jail,
         {QStringLiteral("SELECT E.EVENTNO, E.BOOKNO, E.ECSOID, E.LOCATION, E.COMMENTS, E.UNIQUEKEY,"),
          QStringLiteral("  dbo.JustTheDate(E.REPORTDATE) AS REPORTDATE, dbo.JustTheTime(E.REPORTTIME) AS REPORTTIME,"),
          QStringLiteral("  dbo.JustTheDate(E.OCCURFROMD) AS OCCURFROMD, dbo.JustTheTime(E.OCCURFROMT) AS OCCURFROMT"),
          QStringLiteral("FROM KREVENT E (READUNCOMMITTED)"),
          QStringLiteral("WHERE BOOKNO = :BOOKNO AND ECSOID = :ECSOID AND EVENTNO NOT IN (SELECT isnull(LINK_EVNTNO, '') "
                         "FROM KRINCIDE (READUNCOMMITTED) WHERE BOOKNO = E.BOOKNO)"),
          QStringLiteral("ORDER BY EVENTNO")},
         &dsInmateEvents, "dsInmateEvents");
  define(qryJailHistory, "qryJailHistory", jail, {QStringLiteral("SELECT * FROM KRHISTO (READUNCOMMITTED) ORDER BY BOOKDATE")},
         &dtsJailHistory, "dtsJailHistory");
  define(tblKarrow, "tblKarrow", jail, {}, &dsKarrow, "dsKarrow");
  define(tblEmpMast, "tblEmpMast", &dbEmpMast,
         {QStringLiteral("SELECT [PERNO], [HIDE], [NAME], [LNAME], [FNAME], [MNAME], [CALLNO], [RANK], [IsApparatus], [UNIQUEKEY] "
                         "FROM EMPMAST (READUNCOMMITTED) ORDER BY LNAME, FNAME, MNAME")},
         &dsEmpMast, "dsEmpMast");
  define(qrySelectVisitorNames, "qrySelectVisitorNames", jail,
         {QStringLiteral("SELECT DISTINCT(VECSOID),FNAME,LNAME,MNAME FROM KRVISIT (READUNCOMMITTED) ORDER BY LNAME")},
         &dsqrySelectVisitorNames, "dsqrySelectVisitorNames");
  define(qryJailTransLog, "qryJailTransLog", jail,
         {QStringLiteral("SELECT TOP 5 [KEY1], [KEY2], [KEY3], [NOTE1], [NOTE2], [NOTE3], [USER_ID], [USER_KEY], "
                         "[EVENT], [EVENT_TABLE], [EVENT_STAMP], [EVENT_DATE], [EVENT_TIME], [UNIQUEKEY] FROM "
                         "JAILTRANSLOG (READUNCOMMITTED)")},
         &dsJailTransLog, "dsJailTransLog");
  define(qryMainGridDispln, "qryMainGridDispln", jail,
         {QStringLiteral("SELECT EVENTNO, RULE_NUM, RULE_CHARGE,"),
          QStringLiteral("  CASE WHEN INMATE_PLEA_GUILTY = 1 THEN 'Guilty' WHEN INMATE_PLEA_NOTGUILTY = 1 THEN 'Not Guilty' "
                         "WHEN INMATE_PLEA_NOCONTEST = 1 THEN 'No Contest' ELSE 'No Answer' END AS InmatePlea,"),
          QStringLiteral("  CASE WHEN COMMITTEE_FIND_GUILTY = 1 THEN 'Guilty' WHEN COMMITTEE_FIND_NOTGUILTY = 1 THEN "
                         "'Not Guilty' WHEN COMMITTEE_FIND_CHARGEDISMISSED = 1 THEN 'Charge Dismissed' ELSE 'No Answer' "
                         "END AS CommitteeFind"),
          QStringLiteral("FROM KRDISPLN (Readuncommitted) WHERE LINKEVENT_UNIQUEKEY = :LINKEVENT_UNIQUEKEY")},
         &dtsMainGridDispln, "dtsMainGridDispln");
  define(tblCfgIncidentTypes, "tblCfgIncidentTypes", jail,
         {QStringLiteral("SELECT * FROM CfgIncidentTypes WHERE UNIQUEKEY = :UNIQUEKEY")}, &dtstblCfgincidentTypes,
         "dtstblCfgincidentTypes");
  define(tblCfgIncidentTypesForSearch, "tblCfgIncidentTypesForSearch", jail,
         {QStringLiteral("SELECT Description FROM CfgIncidentTypes ORDER BY Description")},
         &dtsCfgIncidentTypesForSearch, "dtsCfgIncidentTypesForSearch");
  define(qryCfgMove, "qryCfgMove", jail, {QStringLiteral("SELECT UniqueKey, Descript FROM CfgMove ORDER BY Descript")},
         &dsCfgMove, "dsCfgMove");
  define(qryMainGridIncidents, "qryMainGridIncidents", jail, MainGridIncidentsSql(), &dtsMainGridIncidents,
         "dtsMainGridIncidents");
  qryMainGridIncidents.macroByName(QStringLiteral("KarrowFilter"));
  qryMainGridIncidents.macroByName(QStringLiteral("UserFilter"));
  define(QryGeneric, "QryGeneric", jail, {}, &dtsqryGeneric, "dtsqryGeneric");
  define(qryGeneric2, "qryGeneric2", jail, {}, &dtsqryGeneric2, "dtsqryGeneric2");
  define(qryGeneric3, "qryGeneric3", jail, {}, &dtsqryGeneric3, "dtsqryGeneric3");
  define(qryGeneric4, "qryGeneric4", jail, {}, &dtsqryGeneric4, "dtsqryGeneric4");
}

TdtmKRIncident::~TdtmKRIncident() {
  if (dtmKRIncident == this) dtmKRIncident = nullptr;
}

TdtmKRIncident &KRIncident() { return OnDemandModule(dtmKRIncident); }

QString TdtmKRIncident::InmateAllName(const QString &LName, const QString &FName, const QString &MName) {
  return LName + QLatin1Char(',') + FName + QLatin1Char(' ') + MName;
}

void TdtmKRIncident::RegisterIncidentForm(TIncidentFormRoutine routine) { incidentForm() = std::move(routine); }
bool TdtmKRIncident::IncidentFormAvailable() { return bool(incidentForm()); }

void TdtmKRIncident::ViewIncidentReport() {
  if (!incidentForm()) {
    hv::ui::informationBox(QStringLiteral("The incident report window is not available in this version."));
    return;
  }
  incidentForm()(*this);
  emit IncidentFormClosed();
}

void TdtmKRIncident::ReadJuvenileAccess() {
  QString level;
  try {
    if (dtmAccess && !xsUserName.trimmed().isEmpty())
      level = dtmAccess->GetAccessLevel(xsUserName.trimmed(), QStringLiteral("JAIL"), QStringLiteral("ALL_APPS"),
                                        QStringLiteral("VIEWJUV"));
  } catch (const std::exception &e) {
    WriteErrorLog(QStringLiteral("N/A"),
                  hv::ui::exceptionText(e) + QStringLiteral(" / Procedure : TdtmKRIncident.ReadJuvenileAccess"), 0);
  }
  level = level.trimmed().toUpper();
  xsJuvenileAccess = (level == QLatin1String("FA") || level == QLatin1String("LA")) ? level : QStringLiteral("XX");
}

void TdtmKRIncident::ReadRoleCaptions() {
  const QString notApplicable = QStringLiteral("Not Applicable");
  const struct {
    const char *key;
    QString *caption;
  } roles[] = {
      {"ReportingOfficerSignatureLabel", &xsReportingOfficerLabel},
      {"SupervisorSignatureLabel", &xsSupervisorLabel},
      {"SecuritySergeantSignatureLabel", &xsSecuritySergeantLabel},
      {"ShiftCommanderSignatureLabel", &xsShiftCommanderLabel},
      {"LieutenantSignatureLabel", &xsLieutenantLabel},
      {"DivisionCommanderSignatureLabel", &xsDivisionCommanderLabel},
      {"DepartmentDirectorSignatureLabel", &xsDepartmentDirectorLabel},
      {"BureauSupervisorSignatureLabel", &xsBureauSupervisorLabel},
  };
  for (const auto &role : roles)
    *role.caption = dtmJAILCFG ? dtmJAILCFG->ReadJailConfigString(QStringLiteral("REPORTS"),
                                                                   QLatin1String(role.key), notApplicable)
                               : notApplicable;
}

bool TdtmKRIncident::IncidentMaskedForJuvenile() {
  if (!tblIncide.active() || tblIncide.isEmpty()) return false;
  hv::db::Field *juvenile = tblIncide.findField(QStringLiteral("JUVENILE"));
  return juvenile && juvenile->asBoolean() && xsJuvenileAccess != QLatin1String("FA") &&
         xsJuvenileAccess != QLatin1String("LA");
}

void TdtmKRIncident::SetTablesActive() {
  try {
    if (!qryIncChrg.active()) SetParamsAndOpen(&qryIncChrg, QStringLiteral("INCIDENTNO"), xsIncidentNo);
    if (!tblCFGINCHRG.active()) tblCFGINCHRG.open();
    if (!tblEmpMast.active()) {
      tblEmpMast.open();
      tblEmpMast.setFilter(QStringLiteral("(HIDE <> TRUE) AND (ISAPPARATUS = False)"));
      tblEmpMast.setFiltered(true);
    }
    if (dtmMastCfg && !dtmMastCfg->tblEmpMast.active()) {
      SetTableOrderFields(&dtmMastCfg->tblEmpMast, QStringLiteral("LNAME,FNAME,MNAME"));
      dtmMastCfg->tblEmpMast.open();
      dtmMastCfg->tblEmpMast.setFilter(QStringLiteral("HIDE <> TRUE"));
      dtmMastCfg->tblEmpMast.setFiltered(true);
    }
  } catch (const std::exception &e) {
    WriteErrorLog(QStringLiteral("N/A"),
                  hv::ui::exceptionText(e) + QStringLiteral(" / Procedure : TdtmKRIncident.SetTablesActive"), 0);
  }
}

void TdtmKRIncident::LoadInmateSearchList(bool AllBookings) {
  tblKarrow.close();
  tblKarrow.setSql(
      {QStringLiteral("SELECT BOOKNO, ECSOID, LNAME, FNAME, MNAME, RACE, SEX, HEIGHT, WEIGHT, HAIR, EYES, SSN, "),
       QStringLiteral("PHYSICALADDRESS, PHONE, CITY, STATE, ZIP, "),
       QStringLiteral("'STATUS' = CASE WHEN NAMERELEAS = 0 AND CHECKEDIN = 1 THEN 'CHECKED IN' "),
       QStringLiteral("WHEN NAMERELEAS = 1 AND CHECKEDIN = 0 THEN 'CHECKED OUT' END"),
       AllBookings ? QStringLiteral(" FROM Karrow_KRHisto_View (READUNCOMMITTED)") : QStringLiteral(" FROM KARROW (READUNCOMMITTED)"),
       QStringLiteral(" WHERE FACICODE = :FACICODE"),
       // Names are joined with CONCAT, which both backends read as text.
       QStringLiteral(" AND CONCAT(IsNull(LNAME,''), IsNull(FNAME, ''), IsNull(MNAME, '')) NOT LIKE '%EXPUNGE%'"),
       QStringLiteral(" ORDER BY LNAME, FNAME, MNAME")});
  tblKarrow.paramByName(QStringLiteral("FACICODE")).value = xsFacilityCode;
  tblKarrow.open();
}

bool TdtmKRIncident::CheckIfInmateEventIsLinkToAInmate(const QString &EventUniqueKey, QString &IncidentNo) {
  try {
    const auto rs = dbJail.select(
        QStringLiteral("SELECT INCIDENTNO FROM KRINCIDE (READUNCOMMITTED) WHERE EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY"),
        {{QStringLiteral("EVNT_UNIQUEKEY"), EventUniqueKey}});
    if (rs.rows.empty()) return false;
    IncidentNo = rs.rows.front().value(0).toString();
    return true;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKRIncident.CheckIfInmateEventIsLinkToAInmate"));
    return false;
  }
}

void TdtmKRIncident::openIncidentSets() {
  SetParamsAndOpen(&tblIncide, QStringLiteral("INCIDENTNO"), xsIncidentNo);
  SetParamsAndOpen(&qryIncPer, QStringLiteral("INCIDENTNO"), xsIncidentNo);
  SetParamsAndOpen(&qryIncNar, QStringLiteral("INCIDENTNO"), xsIncidentNo);
}

QString TdtmKRIncident::newIncidentNumber() {
  if (!dtmMastCfg) throw hv::db::DbError(QStringLiteral("The master configuration is not open; no incident number."));
  const QString number = dtmMastCfg->GetNextNumber(QStringLiteral("JIN"), QString()).trimmed();
  // A number the service could not make never becomes an incident's.
  if (number.isEmpty() || number == kFailedNumber)
    throw hv::db::DbError(QStringLiteral("No incident number could be obtained for the new incident report."));
  return number;
}

bool TdtmKRIncident::AddIncidentFromOutside(const TIncidentFromEventData &d,
                                            const std::function<void(hv::db::Connection &)> &inTransaction,
                                            const std::function<void()> &decided) {
  hv::ui::setScreenCursor(Qt::WaitCursor);
  xbFromOutside = true;
  xsBookNo = d.BookNo;
  xsMNINo = d.MNINo;
  xsEventNo = d.EventNo;
  xsUserName = d.UserName;
  xsAccessLevel = d.AccessLevel;
  xsFacilityCode = d.FacilityID;
  ReadJuvenileAccess();
  try {
    QString existing;
    if (CheckIfInmateEventIsLinkToAInmate(d.EventUniqueKey, existing)) {
      xsIncidentNo = existing;
      if (decided) decided();
      hv::ui::setScreenCursor(Qt::ArrowCursor);
      if (!confirm(QStringLiteral("This incident is linked to the Global Incident Reports.\r\n\r\nDo you want to view "
                                  "this report for edit?")))
        return false;
      openIncidentSets();
      ViewIncidentReport();
      return true;
    }
    // The officer says whether the event's other persons go along before
    // anything is written, so that the incident and its persons are stored
    // together or not at all.
    const auto others = dbJail.select(
        QStringLiteral("SELECT COUNT(*) FROM KREVNPER (READUNCOMMITTED) WHERE PERECSOID <> :PERECSOID AND "
                       "EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY"),
        {{QStringLiteral("PERECSOID"), d.MNINo}, {QStringLiteral("EVNT_UNIQUEKEY"), d.EventUniqueKey}});
    bool exportOthers = false;
    if (!others.rows.empty() && others.rows.front().value(0).toInt() > 0) {
      hv::ui::setScreenCursor(Qt::ArrowCursor);
      exportOthers = confirm(QStringLiteral("There are other persons involved on this Event in addition to the primary "
                                            "one \r\n do you want to export them to the Incident Report?"));
      hv::ui::setScreenCursor(Qt::WaitCursor);
    }
    const QString number = newIncidentNumber();
    // The reporting officer's names, from the employee with that name;
    // none when no employee has it.
    QString lname, fname, mname;
    const auto officer = dbEmpMast.select(
        QStringLiteral("SELECT LNAME, FNAME, MNAME FROM EMPMAST (READUNCOMMITTED) WHERE NAME = :NAME"),
        {{QStringLiteral("NAME"), d.RepOffName}});
    if (!d.RepOffName.trimmed().isEmpty() && !officer.rows.empty()) {
      lname = officer.rows.front().value(0).toString();
      fname = officer.rows.front().value(1).toString();
      mname = officer.rows.front().value(2).toString();
    }
    dbJail.startTransaction();
    try {
      // At most one incident per event, whichever program makes it.
      const auto made = dbJail.select(QStringLiteral("SELECT INCIDENTNO FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY"),
                                      {{QStringLiteral("EVNT_UNIQUEKEY"), d.EventUniqueKey}});
      if (!made.rows.empty())
        throw hv::db::DbError(QStringLiteral("Another user has just made the incident report %1 of this event: no "
                                             "second one was made.")
                                  .arg(made.rows.front().value(0).toString().trimmed()));
      xsIncidentNo = number;
      SetParamsAndOpen(&tblIncide, QStringLiteral("INCIDENTNO"), xsIncidentNo);
      tblIncide.append();
      setCopied(tblIncide, "UNIQUEKEY", GenerateUniqueKey());
      setCopied(tblIncide, "INCIDENTNO", xsIncidentNo);
      setCopied(tblIncide, "BOOKNO", d.BookNo);
      setCopied(tblIncide, "EVNT_UNIQUEKEY", d.EventUniqueKey);
      setCopied(tblIncide, "ECSOID", d.MNINo);
      setCopied(tblIncide, "PRIMARYTYPE", QStringLiteral("I"));
      setCopied(tblIncide, "LINK_EVNTNO", d.EventNo);
      setCopied(tblIncide, "INMATEFNAME", d.FName);
      setCopied(tblIncide, "INMATEMNAME", d.MName);
      setCopied(tblIncide, "INMATELNAME", d.LName);
      setCopied(tblIncide, "INMATEALLNAME", InmateAllName(d.LName, d.FName, d.MName));
      setCopied(tblIncide, "COMPLETED", false);
      setCopied(tblIncide, "FACICODE", d.FacilityID);
      setCopied(tblIncide, "FACILITY", d.FacilityDesc);
      setCopied(tblIncide, "NARRATIVE", d.Narrative);
      setCopied(tblIncide, "REPTONDATE", d.ReportedOnDate);
      setCopied(tblIncide, "REPORTONTIME", d.ReportedOnTime);
      setCopied(tblIncide, "INCDATE", d.OccurFromDate);
      setCopied(tblIncide, "INCTIME", d.OccurFromTime);
      setCopied(tblIncide, "INCDATE2", d.OccurToDate);
      setCopied(tblIncide, "INCTIMETO", d.OccurToTime);
      setCopied(tblIncide, "INCLOCATION", d.Location);
      setCopied(tblIncide, "FK_CfgMove", d.FK_CfgMove);
      setCopied(tblIncide, "REPOFFICERALLNAME", d.RepOffName);
      setCopied(tblIncide, "REPTOFFLNAME", lname);
      setCopied(tblIncide, "REPTOFFFNAME", fname);
      setCopied(tblIncide, "REPTOFFMNAME", mname);
      setCopied(tblIncide, "OFFPERNO", d.RepOffNo);
      setCopied(tblIncide, "REPTSUPALLNAME", d.SupOffName);
      setCopied(tblIncide, "SUPPERNO", d.SupOffNo);
      tblIncide.post();
      ExportInmateAsDefaultPersonInvolve(d, xsIncidentNo);
      if (exportOthers) ExportPersonsInvolveOnEventToIncident(d.BookNo, d.EventUniqueKey, d.MNINo, xsIncidentNo);
      if (inTransaction) inTransaction(dbJail);
      dbJail.commit();
    } catch (...) {
      try {
        dbJail.rollback();
      } catch (...) {
      }
      if (tblIncide.state() != hv::db::DataSetState::Browse && tblIncide.active()) tblIncide.cancel();
      tblIncide.close();
      qryIncPer.close();
      throw;
    }
    if (decided) {
      // The incident is stored: what the caller lets go of cannot undo it.
      try {
        decided();
      } catch (const std::exception &e) {
        hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKRIncident.AddIncidentFromOutside"));
      }
    }
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    if (exportOthers)
      hv::ui::informationBox(
          QStringLiteral("The export is complete. The new Incident Report will be open for edit now."));
    openIncidentSets();
    ViewIncidentReport();
    return true;
  } catch (const hv::sys::EAbort &) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    return false;
  } catch (const TExportFailed &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::informationBox(e.text);
    return false;
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKRIncident.AddIncidentFromOutside"));
    return false;
  }
}

void TdtmKRIncident::ExportInmateAsDefaultPersonInvolve(const TIncidentFromEventData &d, const QString &IncidentNo) {
  try {
    const hv::db::ParamValues key{{QStringLiteral("EVNT_UNIQUEKEY"), d.EventUniqueKey},
                                  {QStringLiteral("PERSONTYPE"), QStringLiteral("I")}};
    const auto rs = dbJail.select(QStringLiteral("SELECT %1, [INCDNT_GENERATED] FROM KREVNPER WHERE EVNT_UNIQUEKEY = "
                                                 ":EVNT_UNIQUEKEY AND PERSONTYPE = :PERSONTYPE")
                                      .arg(QLatin1String(kPersonColumns)),
                                  key);
    if (rs.rows.empty()) return;
    const auto &row = rs.rows.front();
    auto column = [&](const char *name) {
      for (int c = 0; c < rs.columns.size(); ++c)
        if (rs.columns[c].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return row[c];
      return QVariant();
    };
    dbJail.execute(QStringLiteral("UPDATE KREVNPER SET INCIDENTNO = :INCIDENTNO, INCDNT_GENERATED = 1 WHERE UNIQUEKEY = "
                                  ":UNIQUEKEY"),
                   {{QStringLiteral("INCIDENTNO"), IncidentNo}, {QStringLiteral("UNIQUEKEY"), column("UNIQUEKEY")}});
    SetParamsAndOpen(&qryIncPer, QStringLiteral("INCIDENTNO"), IncidentNo);
    qryIncPer.append();
    setCopied(qryIncPer, "UNIQUEKEY", GenerateUniqueKey());
    setCopied(qryIncPer, "PERSONTYPE", column("PERSONTYPE"));
    setCopied(qryIncPer, "INCIDENTNO", IncidentNo);
    setCopied(qryIncPer, "LINKTOEVN", column("LINKTOEVN"));
    setCopied(qryIncPer, "STATEMENT", column("STATEMENT"));
    setCopied(qryIncPer, "ST_DATE", column("ST_DATE"));
    setCopied(qryIncPer, "ST_TIME", column("ST_TIME"));
    setCopied(qryIncPer, "EVNT_UNIQUEKEY", column("EVNT_UNIQUEKEY"));
    setCopied(qryIncPer, "INVOLVED_BOOKNO", column("INVOVLED_BOOKNO"));
    setCopied(qryIncPer, "VIC_UPDATE", false);
    setCopied(qryIncPer, "LINKTOKR", d.BookNo);
    setCopied(qryIncPer, "LINKINMNI", d.MNINo);
    setCopied(qryIncPer, "PERECSOID", d.MNINo);
    setCopied(qryIncPer, "LNAME", d.LName);
    setCopied(qryIncPer, "FNAME", d.FName);
    setCopied(qryIncPer, "MNAME", d.MName);
    setCopied(qryIncPer, "ADDRESS", d.PhysicalAddress);
    setCopied(qryIncPer, "CITY", d.City);
    setCopied(qryIncPer, "STATE", d.State);
    setCopied(qryIncPer, "ZIP", d.Zip);
    setCopied(qryIncPer, "PHONE", d.Phone);
    setCopied(qryIncPer, "RACE", d.Race);
    setCopied(qryIncPer, "SEX", d.Sex);
    setCopied(qryIncPer, "HEIGHT", d.Height);
    setCopied(qryIncPer, "WEIGHT", d.Weight);
    setCopied(qryIncPer, "HAIR", d.Hair);
    setCopied(qryIncPer, "EYES", d.Eyes);
    setCopied(qryIncPer, "SSN", d.SSN);
    qryIncPer.post();
  } catch (const std::exception &e) {
    if (qryIncPer.active() && qryIncPer.state() != hv::db::DataSetState::Browse) qryIncPer.cancel();
    WriteErrorLog(QStringLiteral("N/A"),
                  hv::ui::exceptionText(e) + QStringLiteral(" / Procedure : TdtmKRIncident.ExportInmateAsDefaultPersonInvolve"),
                  0);
    throw;
  }
}

void TdtmKRIncident::ExportPersonsInvolveOnEventToIncident(const QString &BookNo, const QString &EventUniqueKey,
                                                           const QString &MNINo, const QString &IncidentNo) {
  const QString where = QStringLiteral("EVNT_UNIQUEKEY = ") + quoted(EventUniqueKey);
  auto progress = std::make_unique<TfrmJail_Progress>();
  progress->lblProcess->setText(
      QStringLiteral("Please wait while exporting persons involved to the new Global Incident Report."));
  progress->prgJAIL->setMaximum(100);
  progress->prgJAIL->setStep(10);
  progress->show();
  try {
    LockRowsWhere(&dbJail, QStringLiteral("KREVNPER"), where);
    dbJail.execute(QStringLiteral("UPDATE KREVNPER SET INCIDENTNO = :INCIDENTNO , INCDNT_GENERATED = :INCDNT_GENERATED "
                                  "WHERE PERECSOID <> :INMMNINO AND EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY"),
                   {{QStringLiteral("INCIDENTNO"), IncidentNo},
                    {QStringLiteral("INCDNT_GENERATED"), true},
                    {QStringLiteral("INMMNINO"), MNINo},
                    {QStringLiteral("EVNT_UNIQUEKEY"), EventUniqueKey}});
    UnlockRowsWhere(&dbJail, QStringLiteral("KREVNPER"), where);
    // Every person just marked is copied (an older row may name another
    // booking as the event's); each takes the event's booking and inmate.
    const auto rs = dbJail.select(
        QStringLiteral("SELECT %1 FROM KREVNPER (READUNCOMMITTED) WHERE INCIDENTNO = :INCIDENTNO AND PERECSOID <> "
                       ":INMMNINO AND EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY")
            .arg(QLatin1String(kPersonColumns)),
        {{QStringLiteral("INCIDENTNO"), IncidentNo},
         {QStringLiteral("INMMNINO"), MNINo},
         {QStringLiteral("EVNT_UNIQUEKEY"), EventUniqueKey}});
    if (!qryIncPer.active()) SetParamsAndOpen(&qryIncPer, QStringLiteral("INCIDENTNO"), IncidentNo);
    for (const auto &row : rs.rows) {
      qryIncPer.append();
      copyEventPerson(qryIncPer, rs, row);
      setCopied(qryIncPer, "LINKTOKR", BookNo);
      setCopied(qryIncPer, "LINKINMNI", MNINo);
      setCopied(qryIncPer, "UNIQUEKEY", GenerateUniqueKey());
      setCopied(qryIncPer, "INCIDENTNO", IncidentNo);
      setCopied(qryIncPer, "VIC_UPDATE", false);
      qryIncPer.post();
      progress->prgJAIL->stepIt();
      progress->prgJAIL->stepIt();
    }
  } catch (const std::exception &e) {
    try {
      UnlockRowsWhere(&dbJail, QStringLiteral("KREVNPER"), where);
    } catch (...) {
    }
    if (qryIncPer.active() && qryIncPer.state() != hv::db::DataSetState::Browse) qryIncPer.cancel();
    progress.reset();
    // Told once the new incident is taken back (no box waits while the
    // transaction holds the rows), without a second message.
    throw TExportFailed(hv::ui::exceptionText(e) +
                        QStringLiteral(" / Procedure : TdtmKRIncident.ExportPersonsInvolveOnEventToIncident"));
  }
}

TdtmKRIncident::TIncidentView TdtmKRIncident::ViewIncidentFromEvent(const QString &UserName, const QString &BookNo,
                                                                    const QString &MNINo, const QString &FacilityID,
                                                                    const QString &AccessLevel,
                                                                    const QString &EventUniqueKey,
                                                                    const QString &IncidentNo) {
  try {
    xbFromOutside = true;
    // View mode and the edit-released right bind every record of the
    // booking in view, its incidents too.
    xbViewOnly = dtmKarrow && dtmKarrow->xsKRNO == BookNo && !BookingRecordsViewOnlyReason(*dtmKarrow).isEmpty();
    xsFacilityCode = FacilityID;
    xsBookNo = BookNo;
    xsMNINo = MNINo;
    xsUserName = UserName;
    xsAccessLevel = AccessLevel;
    ReadJuvenileAccess();
    // Without its window nothing is opened and no view is recorded.
    if (!IncidentFormAvailable()) {
      ViewIncidentReport();
      return TIncidentView::NotShown;
    }
    SetTablesActive();
    if (!EventUniqueKey.isEmpty()) {
      qryMainGridIncidents.close();
      QStringList sql = qryMainGridIncidents.sql();
      const int where = sql.indexOf(QStringLiteral("WHERE"));
      if (where >= 0 && where + 1 < sql.size()) sql[where + 1] = QStringLiteral("1 = 1");
      qryMainGridIncidents.setSql(sql);
      qryMainGridIncidents.macroByName(QStringLiteral("UserFilter")).value.clear();
      qryMainGridIncidents.macroByName(QStringLiteral("KarrowFilter")).value =
          QStringLiteral(" AND I.EVNT_UNIQUEKEY = ") + quoted(EventUniqueKey) + QStringLiteral(" AND I.BookNo = ") +
          quoted(xsBookNo);
      qryMainGridIncidents.open();
      xsIncidentNo = qryMainGridIncidents.isEmpty() ? QString() : text(qryMainGridIncidents, "INCIDENTNO");
      qryMainGridIncidents.close();
      qryMainGridIncidents.setSql(MainGridIncidentsSql());
      qryMainGridIncidents.macroByName(QStringLiteral("KarrowFilter")).value.clear();
    } else {
      xsIncidentNo = IncidentNo;
    }
    SetParamsAndOpen(&tblIncide, QStringLiteral("INCIDENTNO"), xsIncidentNo);
    // An incident another workstation has deleted is told, and no report
    // opens: an empty one would take persons and narratives of no
    // incident, and its view would be recorded with no keys.
    if (xsIncidentNo.isEmpty() || tblIncide.isEmpty()) {
      tblIncide.close();
      hv::ui::warningBox(QLatin1String(incidents_ui::kIncidentGone));
      return TIncidentView::Gone;
    }
    const QString key = tblIncide.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    ViewIncidentReport();
    WriteJailIncidentTransLog(xsIncidentNo, QString(), QString(),
                              QStringLiteral("View Incident Record From Karrow Linked Event"), QStringLiteral("KRINCIDE"),
                              etView);
    // Deleted elsewhere while it was shown (the report told it): the
    // event offers it no more.
    const bool gone = tblIncide.active() && RowGone(tblIncide, key);
    tblIncide.close();
    return gone ? TIncidentView::ShownThenGone : TIncidentView::Shown;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QString(), hv::ui::MsgKind::Custom);
    return TIncidentView::NotShown;
  }
}

bool TdtmKRIncident::GoUpdatePrimaryInmateOnIncidentReport(const QString &ECSOID, const QString &BookNo,
                                                           const QString &LName, const QString &FName,
                                                           const QString &MName, const QString &PrimaryType,
                                                           const QString &IncidentNo) {
  try {
    // Every value is bound: an empty one stores an empty text, a quote in
    // a name is stored as it is.
    auto nonNull = [](const QString &s) { return s.isNull() ? QStringLiteral("") : s; };
    dbJail.execute(QStringLiteral("UPDATE KRINCIDE SET ECSOID = :ECSOID, BOOKNO = :BOOKNO, INMATELNAME = :INMATELNAME, "
                                  "INMATEFNAME = :INMATEFNAME, INMATEMNAME = :INMATEMNAME, PRIMARYTYPE = :PRIMARYTYPE "
                                  "WHERE INCIDENTNO = :INCIDENTNO"),
                   {{QStringLiteral("ECSOID"), nonNull(ECSOID)},
                    {QStringLiteral("BOOKNO"), nonNull(BookNo)},
                    {QStringLiteral("INMATELNAME"), nonNull(LName)},
                    {QStringLiteral("INMATEFNAME"), nonNull(FName)},
                    {QStringLiteral("INMATEMNAME"), nonNull(MName)},
                    {QStringLiteral("PRIMARYTYPE"), nonNull(PrimaryType)},
                    {QStringLiteral("INCIDENTNO"), IncidentNo}});
    return true;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKRIncident.GoUpdatePrimaryInmateOnIncidentReport"), hv::ui::MsgKind::Error);
    return false;
  }
}

bool TdtmKRIncident::GoUpdateIncidentPersonsLink(const QString &IncidentNo, const QString &MNINo, const QString &BookNo) {
  try {
    auto nonNull = [](const QString &s) { return s.isNull() ? QStringLiteral("") : s; };
    dbJail.execute(
        QStringLiteral("UPDATE KRINCPER SET LINKINMNI = :LINKINMNI, LINKTOKR = :LINKTOKR WHERE INCIDENTNO = :INCIDENTNO"),
        {{QStringLiteral("LINKINMNI"), nonNull(MNINo)},
         {QStringLiteral("LINKTOKR"), nonNull(BookNo)},
         {QStringLiteral("INCIDENTNO"), IncidentNo}});
    return true;
  } catch (const hv::db::DbError &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKRIncident.GoUpdateIncidentPersonsLink"), hv::ui::MsgKind::Error);
    return false;
  }
}

TnvTransEvent TdtmKRIncident::IncidentEvent(const QString &Key1, const QString &Key2, const QString &Key3,
                                            const QString &Note2, const QString &EventTable, TnvTransEventType Event) {
  TnvTransEvent e;
  e.sKEY1 = Key1;
  e.sKEY2 = Key2;
  e.sKEY3 = Key3;
  e.sEVENT_TABLE = EventTable;
  e.sNOTE1 = QStringLiteral("Jail Incident Module");
  e.sNOTE2 = Note2;
  e.sNOTE3 = QString();
  e.sUSER_ID = xsUserName;
  e.sUSER_KEY = AccessGetLoginPERNO(xsUserName);
  e.nvEVENT = Event;
  return e;
}

void TdtmKRIncident::WriteJailIncidentTransLogIn(hv::db::Connection &tx, const QString &Key1, const QString &Key2,
                                                 const QString &Key3, const QString &Note2, const QString &EventTable,
                                                 TnvTransEventType Event) {
  const TnvTransEvent e = IncidentEvent(Key1, Key2, Key3, Note2, EventTable, Event);
  // The audit dataset on the transaction's connection.
  ConnectionSwitch use(qryJailTransLog, &tx);
  WriteTransLogOrRaise(&qryJailTransLog, e);
}

void TdtmKRIncident::WriteJailIncidentTransLog(const QString &Key1, const QString &Key2, const QString &Key3,
                                               const QString &Note2, const QString &EventTable, TnvTransEventType Event) {
  try {
    WriteTransLog(&qryJailTransLog, IncidentEvent(Key1, Key2, Key3, Note2, EventTable, Event));
  } catch (const std::exception &e) {
    WriteErrorLog(QStringLiteral("N/A"),
                  hv::ui::exceptionText(e) + QStringLiteral(" / Procedure : TdtmJailLog.WriteJailIncidentTransLog"), 0);
  }
}
