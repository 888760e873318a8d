#include "record_details/dmJailArrest.h"

#include "booking_data/dmKarrow.h"
#include "booking_data/karrowroutines.h"
#include "foundation/app/applicationterminate.h"
#include "foundation/db/dbhelpers.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"

using hv::db::DataSet;

TdtmJailArrest *dtmJailArrest = nullptr;

namespace {

// The persons of one report with the report's date and the juvenile test;
// the victims add their condition after the WHERE line.
QStringList personsSql(const char *extraCondition) {
  QStringList sql = SqlLines({
      "SELECT P.ARRESTNO, P.ARRESTNOB, P.ARRESTTYPE, P.WARSTATUS, P.CODE, P.SHOWCODE, P.ECSOID, P.LNAME, P.FNAME,",
      "  P.MNAME, P.TITLE, P.DOB, P.APPROX_AGE, P.RACE, P.SEX, P.HISPANIC, P.HEIGHT, P.WEIGHT, P.HAIR,",
      "  P.EYES, P.SSN, P.OCA, P.IDNO, P.IDSTATE, P.IDTYPE, P.BIRTHPLACE, P.NATION, P.HOUSENU, P.QUAD,",
      "  P.STREET, P.HOUSESU, P.CITY, P.STATE, P.ZIP, P.DISTGRID, P.ECSO_BAK, P.ECSOIDBAK, P.GENAPPEAR,",
      "  P.DEMEANOR, P.WEAPON, P.WEAPFEAT, P.CLOTHING, P.C01, P.C02, P.C03, P.C04, P.C05, P.C06, P.C07,",
      "  P.C08, P.C09, P.C10, P.C11, P.C12, P.C13, P.C14, P.C15, P.DESCRIPT1, P.DESCRIPT2, P.ARREST,",
      "  P.STATEMENT, P.ETHNICITY, P.RESIDENTSTATUS, P.DISPOSITION, P.DRUGTYPE1, P.DRUGTYPE2, P.DRUGTYPE3,",
      "  P.DRUGQUANTITY1, P.DRUGQUANTITY2, P.DRUGQUANTITY3, P.DRUGMEASUREMENT1, P.DRUGMEASUREMENT2,",
      "  P.DRUGMEASUREMENT3, P.UNIQUEKEY, A.REPORTDATE,",
      "  CFG.DBO.FNNV_IsJuvenile2(P.DOB, A.OCCUR_DATE, GETDATE(), 'V') AS IsJuvenile",
      "FROM Arrest..vwnv_Arr_Per P (READUNCOMMITTED)",
      "LEFT JOIN Arrest..Arrest A (READUNCOMMITTED) ON P.ARRESTNO = A.ARRESTNO",
      "WHERE P.ARRESTNO = :ArrestNo",
  });
  if (*extraCondition) sql << QString::fromUtf8(extraCondition);
  sql << QStringLiteral("ORDER BY P.LName, P.FName");
  return sql;
}

}  // namespace

QStringList TdtmJailArrest::NoBondColumns() { return {QStringLiteral("JUDNONE"), QStringLiteral("LEO_NONE")}; }

QStringList TdtmJailArrest::JudgeBondColumns() {
  return {QStringLiteral("JUDNONE"),     QStringLiteral("JUDCASH"),    QStringLiteral("JUDANY"),
          QStringLiteral("JUDPRO"),      QStringLiteral("JUDPTRIQ"),   QStringLiteral("JUDPTR"),
          QStringLiteral("JUDRORSIGN"),  QStringLiteral("JUDOPTION8"), QStringLiteral("JUDOPTION9"),
          QStringLiteral("JUDOPTION10"), QStringLiteral("LJBONDFLAG")};
}

QStringList TdtmJailArrest::LEOBondColumns() {
  QStringList c{QStringLiteral("LEO_NONE"), QStringLiteral("LEO_ROR")};
  for (int i = 3; i <= 10; ++i) c << QStringLiteral("LEO_OPTION%1").arg(i);
  return c;
}

TdtmJailArrest::TdtmJailArrest(QObject *owner) : QObject(owner), NvConfigInfo(this), dbArrest(this) {
  dtmJailArrest = this;
  setObjectName(QStringLiteral("dtmJailArrest"));
  RegisterKarrowSuiteRoutines();
  // The booking module's case-related refresh keeps these current.
  SetArrestCaseQueries(&qryArr_Afss, &qryArr_Per);

  dbArrest.setObjectName(QStringLiteral("dbArrest"));
  dbArrest.Options.Provider = QStringLiteral("SQLOLEDB.1");
  dbArrest.setLoginPrompt(false);
  dbArrest.SetNvConfigInfo(&NvConfigInfo);
  dbArrest.SetProgramName(QStringLiteral("ARREST"));

  auto define = [this](DataSet &q, const char *name, const QStringList &sql) {
    q.setObjectName(QLatin1String(name));
    q.setConnection(&dbArrest);
    q.setSql(sql);
  };
  auto source = [](hv::db::DataSource &s, const char *name, DataSet &q) {
    s.setObjectName(QLatin1String(name));
    s.setDataSet(&q);
  };

  // The report is the first table, so that the booking number an import
  // writes back (KARROWNO) goes to Arrest..Arrest.
  define(
      qryArrest, "qryArrest",
      SqlLines(
          {"SELECT Arr.*,",
           "  CASE WHEN Arr.OTTIC = 1 THEN CA3.ShortDescription ELSE CA1.ShortDescription END AS ArrTypeShortLookup,",
           "  CASE WHEN Arr.OTTIC = 1 THEN CA3.LongDescription ELSE CA1.LongDescription END AS ArrTypeLongLookup,",
           "  CASE WHEN CA1.BasePaperType NOT IN ('A', 'N') THEN CA2.LongDescription ELSE '' END AS WarStatusLookup,",
           "  CONCAT(vw.FNAME, ' ', vw.MNAME, ' ', vw.LNAME, ' ', vw.TITLE) AS NameCalcForward,",
           "  CONCAT(vw.LNAME, ' ', vw.TITLE, ', ', vw.FNAME, ' ', vw.MNAME) AS NameCalcReverse,",
           "  CA1.BasePaperType,",
           "  CC1.LongDescr AS AlcoholTypeLookup, CC2.LongDescr AS DrugTypeLookup, CC3.LongDescr AS ResidencyLookup,",
           "  CC4.LongDescr AS WeaponIDLookup, CC5.LongDescr AS InjuryLookup, CC6.LongDescr AS InjuryLExtentLookup,",
           "  CC7.LongDescr AS ResistTypeLookup, CC8.LongDescr AS ArrestJurisdictionTypeLookup,",
           "  CC9.LongDescr AS ArrestPriorLookup, CC10.LongDescr AS OffenseJurisdictionTypeLookup",
           "FROM Arrest..Arrest Arr (READUNCOMMITTED)",
           "INNER JOIN vwnv_Arr_Per vw (READUNCOMMITTED) ON vw.ArrestReportUniqueFKey = Arr.UniqueKey",
           "LEFT OUTER JOIN Arrest..CfgArrType CA1 (READUNCOMMITTED) ON Arr.ARRESTTYPE = CA1.ArrestType AND "
           "CA1.GroupID = 1",
           "LEFT OUTER JOIN Arrest..CfgArrType CA2 (READUNCOMMITTED) ON Arr.WARSTATUS = CA2.WarStatus AND CA2.GroupID "
           "= 2",
           "LEFT OUTER JOIN Arrest..CfgArrType CA3 (READUNCOMMITTED) ON CA1.ArrestType = CA3.ArrestType AND "
           "CA3.GroupID = 3",
           "LEFT OUTER JOIN CFG..CfgChoices CC1 (READUNCOMMITTED) ON CC1.CHOICEID = Arr.ALCOHOLTYPE",
           "LEFT OUTER JOIN CFG..CfgChoices CC2 (READUNCOMMITTED) ON CC2.CHOICEID = Arr.DRUGTYPE",
           "LEFT OUTER JOIN CFG..CfgChoices CC3 (READUNCOMMITTED) ON CC3.CHOICEID = Arr.Residency",
           "LEFT OUTER JOIN CFG..CfgChoices CC4 (READUNCOMMITTED) ON CC4.CHOICEID = Arr.WeaponID",
           "LEFT OUTER JOIN CFG..CfgChoices CC5 (READUNCOMMITTED) ON CC5.CHOICEID = Arr.Injury",
           "LEFT OUTER JOIN CFG..CfgChoices CC6 (READUNCOMMITTED) ON CC6.CHOICEID = Arr.InjuryExtent",
           "LEFT OUTER JOIN CFG..CfgChoices CC7 (READUNCOMMITTED) ON CC7.CHOICEID = Arr.ResistType",
           "LEFT OUTER JOIN CFG..CfgChoices CC8 (READUNCOMMITTED) ON CC8.CHOICEID = Arr.ArrestJurisdiction",
           "LEFT OUTER JOIN CFG..CfgChoices CC9 (READUNCOMMITTED) ON CC9.CHOICEID = Arr.ArrestedPrior",
           "LEFT OUTER JOIN CFG..CfgChoices CC10 (READUNCOMMITTED) ON CC10.CHOICEID = Arr.OffenseJurisdiction",
           "WHERE vw.ECSOID = :ECSOID",
           "ORDER BY Arr.ARR_DATE, Arr.ARR_TIME"}));
  qryArrest.afterScroll = [this](DataSet &ds) { qryArrestAfterScroll(ds); };
  source(dtsArrest, "dtsArrest", qryArrest);

  define(qryArr_Afss, "qryArr_Afss",
         SqlLines({"SELECT ARRESTNO, ARRESTNOB, CHARGENUM, GOC, ACL, ACD, AON, FSN, COUNTS, FCICCODEV, FSDESC, ADN, "
                   "DV, HC, UCR,",
                   "  NCIC, UCRTYPE, NIBRSTYPE, PRIORITY, BONDAMT, CriminalGangActivity1, CriminalGangActivity2,",
                   "  CriminalGangActivity3, LocationType, UNIQUEKEY", "FROM Arrest..Arr_Afss (READUNCOMMITTED)",
                   "WHERE ArrestNo = :ArrestNo", "ORDER BY FSN"}));
  qryArr_Afss.setReadOnly(true);
  source(dtsArr_Afss, "dtsArr_Afss", qryArr_Afss);

  define(qryArr_Per, "qryArr_Per", personsSql(""));
  qryArr_Per.setReadOnly(true);

  define(qryArr_Per_Victims, "qryArr_Per_Victims", personsSql("  AND ISNULL(A.ArrestNo, '') <> '' AND P.Code = 'V'"));
  qryArr_Per_Victims.setReadOnly(true);
  source(dtsArr_Per_Victims, "dtsArr_Per_Victims", qryArr_Per_Victims);

  define(
      qryBondInfo, "qryBondInfo",
      SqlLines(
          {"SELECT ARRESTNO, KARROWNO, ECSOID, JUDBOND, JUDNONE, JUDCASH, JUDANY, JUDPRO, JUDPTRIQ, JUDPTR, "
           "JUDRORSIGN,",
           "  JUDOPTION8, JUDOPTION9, JUDOPTION10, LJBONDFLAG, LEOBOND, LEO_NONE, LEO_ROR, LEO_OPTION3, LEO_OPTION4,",
           "  LEO_OPTION5, LEO_OPTION6, LEO_OPTION7, LEO_OPTION8, LEO_OPTION9, LEO_OPTION10", "FROM ARREST..Arrest",
           "WHERE ARRESTNO = :ARRESTNO"}));
  qryBondInfo.setReadOnly(true);
  source(dtsBondInfo, "dtsBondInfo", qryBondInfo);

  define(
      tblCfgArrType, "tblCfgArrType",
      SqlLines(
          {"SELECT GroupId, TypeID, ArrestType, WarStatus, LongDescription, ShortDescription, Comment, LinkToOffense,",
           "  Include, BasePaperType", "FROM Arrest..CfgArrType (READUNCOMMITTED)", "WHERE GroupID = 1 AND Include = 1",
           "ORDER BY LongDescription"}));
  tblCfgArrType.setReadOnly(true);

  DataModuleCreate();
}

TdtmJailArrest::~TdtmJailArrest() {
  if (dtmJailArrest == this) {
    dtmJailArrest = nullptr;
    SetArrestCaseQueries(nullptr, nullptr);
  }
}

void TdtmJailArrest::DataModuleCreate() { xbBuiltWithDBConnected = dbArrest.connected(); }

void TdtmJailArrest::qryArrestAfterScroll(DataSet &dataSet) {
  try {
    if (xbBuiltWithDBConnected) {
      hv::ui::messageDlg(
          QStringLiteral("You build the Application with the DB connected, please close \r\nand rebuild with "
                         "DB disconnected !!"),
          hv::ui::MsgKind::Warning, hv::ui::mbOK);
      TerminateApplication();
    }
    // A person without reports leaves the lists on the report they showed.
    if (dataSet.isEmpty()) return;
    const QVariant arrestNo = dataSet.fieldByName(QStringLiteral("ArrestNo")).value();
    for (DataSet *detail : {static_cast<DataSet *>(&qryArr_Afss), static_cast<DataSet *>(&qryArr_Per),
                            static_cast<DataSet *>(&qryArr_Per_Victims)})
      SetParamsAndOpenMany({detail}, QStringLiteral("ArrestNo"), arrestNo);
  } catch (...) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(std::current_exception(), QStringLiteral(" / procedure: TdtmJailArrest.qryArrestAfterScroll"));
  }
}

bool TdtmJailArrest::AnyBondColumnSet(const QString &sArrestNo, const QStringList &columns) {
  // A database that cannot answer is reported to the caller as the error it
  // is, never taken for "no bond"; the query is left closed either way.
  try {
    qryBondInfo.close();
    qryBondInfo.paramByName(QStringLiteral("ARRESTNO")).value = sArrestNo;
    qryBondInfo.open();
    bool set = false;
    if (!qryBondInfo.isEmpty())
      for (const QString &c : columns)
        if (qryBondInfo.fieldByName(c).asBoolean()) {
          set = true;
          break;
        }
    qryBondInfo.close();
    return set;
  } catch (...) {
    try {
      qryBondInfo.close();
    } catch (...) {
      // already closed as far as it can be
    }
    throw;
  }
}

bool TdtmJailArrest::HasNoBond(const QString &sArrestNo) { return AnyBondColumnSet(sArrestNo, NoBondColumns()); }

bool TdtmJailArrest::HasJudgeBondInfo(const QString &sArrestNo) {
  return AnyBondColumnSet(sArrestNo, JudgeBondColumns());
}

bool TdtmJailArrest::HasLEOBondInfo(const QString &sArrestNo) { return AnyBondColumnSet(sArrestNo, LEOBondColumns()); }
