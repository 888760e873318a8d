/*
 * Builds the SQL text for the booking reports, one function per statement; each function only
 * builds a string, and the caller binds BOOKNO and, where named, FACICODE. Statements that take a
 * booking table splice in the result of CheckedBookingTable rather than the raw argument. Most of
 * them restrict detail rows through an IN subquery on that table, so a booking that is not in the
 * chosen table yields no detail rows. Every table reference carries READUNCOMMITTED except
 * KRDISPO, so reads do not wait on locks held by writers.
 */
#include "reports/bookingreports/bookingsql.h"

#include <QStringList>

#include "reports/inmatedetails/inmatedetails.h"
#include "reports/labels/bookingheaderquery.h"

namespace hv::bookingreports {

namespace {

// Turns a space-separated name list into a bracketed, comma-separated column list. For example,
// "CASENO  BOOKNO" becomes "[CASENO], [BOOKNO]". Runs of spaces are skipped, and an empty input
// gives an empty string.
QString Bracketed(const QString &spaced) {
  QStringList out;
  for (const QString &c : spaced.split(u' ', Qt::SkipEmptyParts)) out << u'[' + c + u']';
  return out.join(QStringLiteral(", "));
}

}  // namespace

// removeAll drops every VIC_UPDATE entry from the shared booking column list before the list is
// bracketed. The filter needs both FACICODE and BOOKNO, so the same booking number under another
// facility code is not returned.
QString MovementsHeaderSql(const QString &bookingTable) {
  QStringList columns = hv::inmatedetails::BookingColumns();
  columns.removeAll(QStringLiteral("VIC_UPDATE"));
  return QStringLiteral("SELECT ") + hv::inmatedetails::BracketedBookingColumns(columns) + QStringLiteral(" FROM ") +
         CheckedBookingTable(bookingTable) + QStringLiteral(" (READUNCOMMITTED) WHERE FACICODE = :FACICODE") +
         QStringLiteral(" AND BOOKNO = :BOOKNO");
}

// This statement takes no booking table. It always joins KRMOVE to the history view by booking
// number. Because the join is LEFT, a movement still comes back when the view has no row for it,
// with the j columns null. Rows are ordered by MOVENO.
QString MovementsSql() {
  return QStringLiteral(
      "SELECT m.[MOVENO], m.[MOVEINT], m.BOOKNO, m.ECSOID, m.[ADDITIONALKEY], j.SSN, j.LNAME,j.FNAME, j.MNAME, j.TITLE, "
      "j.RACE, j.SEX, j.DOB, m.[APPROX_AGE], m.[COMPLETE],m.[TRANSREQ], m.[DATE], m.[TIME], m.[SCHMOVDATE], "
      "m.[SCHMOVTIME], m.[DEST], m.[JUDGE],m.[VEHICLE], m.[COMMENTS], m.[CANCELED], j.ESCAPERISK, j.MEDICATION, "
      "m.[COURT],m.[FIRSTAPPEAR], j.NAMERELEAS AS RELEASED, j.SUICIDEW AS SUICIDERISK, m.[UPDATE], m.FACICODE, "
      "m.CITY,j.FACILITY, j.STATE, m.[MOVETYPE], m.CELLKEY, m.[MOVELINK], m.[UNIQUEKEY] FROM KRMOVE m "
      "(READUNCOMMITTED) LEFT JOIN Karrow_KRHisto_View J (ReadUncommitted) ON j.Bookno = m.bookno  WHERE m.Bookno = "
      ":BOOKNO  ORDER BY m.MOVENO");
}

// LOCATION comes from the event's own LOCATION when FK_CFGMOVE is null or empty. Otherwise it
// comes from the joined CFGMOVE description, which is null when no CFGMOVE row has that key.
QString EventsSql(const QString &bookingTable) {
  return QStringLiteral(
             "SELECT [EVENTNO], [EVENTINT], [BOOKNO], [ECSOID], [INFO], [INCIDENT],[DISCIPLINE], [GAIN], [REPORTDATE], "
             "[REPORTTIME], [OCCURFROMD],[OCCURFROMT], [OCCURTOD], [OCCURTOT], [COMMENTS], [GAINYEARS],[GAINMONTHS], "
             "[GAINDAYS], [LOSSYEARS], [LOSSMONTHS], [LOSSDAYS],[REPOFFNO], [REPOFFNAME], [SUPOFFNO], [SUPOFFNAME], "
             "CASE WHEN FK_CFGMOVE IS NULL OR FK_CFGMOVE = '' THEN e.LOCATION ELSE CM.DESCRIPT END AS LOCATION,"
             "[USEOFFORCEJUSTIF], [INMATEINTERVIEW], [STAFFINJURIES], [INMATEINJURIES],"
             "[PRIORINMATEINJURIES], [MEDICALTREATMENTTYPE], [JAILHOSPITAL], [HOSPITAL_ER],[EMS], [MEDICALCLINIC], "
             "[MEDICALTREATMENTOFFERED], [TREATMENTPERSONAL],[INJURIESPICTURE], [USEOFFORCE], [VIC_UPDATE], e.[UNIQUEKEY] "
             "FROM KREVENT e (READUNCOMMITTED) LEFT OUTER JOIN CFGMOVE CM (READUNCOMMITTED) ON e.FK_CFGMOVE = "
             "CM.UNIQUEKEY WHERE e.BOOKNO IN (SELECT j.BOOKNO FROM ") +
         CheckedBookingTable(bookingTable) +
         QStringLiteral(" j (READUNCOMMITTED) WHERE j.BOOKNO = :BOOKNO) ORDER BY e.EVENTNO");
}

// Keep-from rows are matched on the ECSOID of the chosen booking, not on its BOOKNO. Rows for that
// person recorded under another booking number are therefore included. UNIQUEKEY breaks ties
// between equal names so the order is stable.
QString KeepFromSql(const QString &bookingTable) {
  return QStringLiteral(
             "SELECT K.BOOKNO, K.ECSOID, K.KPF_BOOKNO, K.KPF_MNINO, K.LNAME, K.FNAME, K.MNAME, K.FACILITY, K.CELLNO, "
             "K.KPFROM_COMMENTS, K.UNIQUEKEY FROM KRKPFROM K (READUNCOMMITTED) WHERE K.ECSOID IN (SELECT j.ECSOID FROM ") +
         CheckedBookingTable(bookingTable) +
         QStringLiteral(" j (READUNCOMMITTED) WHERE j.BOOKNO = :BOOKNO) ORDER BY K.LNAME, K.FNAME, K.UNIQUEKEY");
}

// The outer join to the MNI database adds the visitor's WARACT as WARRANT. A visitor with no MNI
// row is still listed, with WARRANT null. Rows are ordered by visitor last name, then visit
// number.
QString VisitorsSql(const QString &bookingTable) {
  return QStringLiteral(
             "SELECT   JV.INM_BOOKNO,JV.INM_ECSOID,JV.VECSOID,JV.LNAME,JV.FNAME,JV.MNAME,JV.ALLOWED,JV.DATE,JV.TIMEIN,"
             "JV.TIMEOUT,JV.CELLKEY,JV.CELLASSIGN,JV.DOB,JV.SSN,JV.RACE,JV.SEX,JV.WEIGHT,JV.HEIGHT,JV.EYES,JV.HAIR,"
             "JV.ACTIVE,JV.BOOTH,JV.PASSID,JV.COMMENT,JV.TIME,JV.VPICTURE,JV.COMPLETED,JV.AGE,JV.HOUSENU,JV.STREET,"
             "JV.CITY,JV.STATE,JV.ZIP,JV.PHONENUMBER,JV.PHYSICALADDRESS,JV.VIC_UPDATE,JV.SID,JV.FBI_ID,JV.OCA_ID,"
             "JV.CITIZENSHIP,JV.PLACEOFBIRTH,JV.DRIVERLICENSENO,JV.STATE_ID,JV.PRINTS,JV.HENRY,JV.FACICODE,JV.FACILITY,"
             "JV.DLIMAGE,JV.MNIIMAGE,JV.VISITNO,JV.UNIQUEKEY,JV.RELATIONSHIP,M.WARACT AS WARRANT FROM KRVISIT JV "
             "(READUNCOMMITTED) LEFT OUTER JOIN MNI..MNI M (READUNCOMMITTED) ON M.ECSOID = JV.VECSOID WHERE "
             "JV.INM_BOOKNO IN (SELECT j.BOOKNO FROM ") +
         CheckedBookingTable(bookingTable) +
         QStringLiteral(" j (READUNCOMMITTED) WHERE j.BOOKNO = :BOOKNO) ORDER BY JV.LNAME ASC, VISITNO ASC");
}

// The bracketed column list is built by the first call and reused by every later call, because it
// is a function-local static.
QString CasesSql(const QString &bookingTable) {
  static const QString columns = Bracketed(QStringLiteral(
      "CASENO BOOKNO ECSOID COMMENTS CANCEL COURT JUDGE AGENCY AGENCYNO AGENCYNAME CLASS LEVEL BONDNONE BONDAMOUNT "
      "SENTSTART SENTEND SENTGAINDAYS ACTIVE BONDLEO BONDLEOAUTH BONDLEOAMOUNT BONDJUD BONJUDNAME BONDJUDGEAMOUNT "
      "BONDCASH BONDFIRSTAPPEAMOUNT BONDROR BONDCONDNVL BONDCONDNOTVIOLAW BONDCONDNOTALCOHOL BONDCONDNOTOPVEH "
      "BONDCONDNOTVICTIM BONDCONDNOTLEAVE_C BONDCONDNOTLEAVE_S BONDCONDPUBDEFEND BONDCONDOTHER BONDCONDCOMMENTS "
      "GIVESUPATTORNEY RETAINPRIVATEATTORNEY STATESUNABLEAFFORDATTOR NOTQUALIFYFORATTORN UNDECIDEDONATTORN "
      "PROBABLECAUSE NOPROBABLECAUSE ARRAIGCOUNTYCOURT ARRAIGCIRCUITCOURT ARRAIGCIRCUITCOURTDATE ARRAIGCIRCUITCOURTTIME "
      "ARRAIGCOUNTYCOURTDATE CITIZENSHIP ARRAIGCOUNTYCOURTTIME MARITALSTATUS COURTCASENUM OFFENSENO ARRESTNO ARROFFNO "
      "ARROFFNAME ARR_DATE ARR_TIME SENTCOMMENTS CREDITTIMESERVDAYS BONDPTR BONDPTRIQ BONDPURGE BONDPRO BONDANY "
      "SENTDAYS BONDSURETY OBTS ADDBY ADDBYNO PRINTBY PRINTBYNO STATUS STATUSDESC SENTENDESTIMATED APPLYGAINDAYS CIVIL "
      "RULINGDATE PUBLICDEFENDERASSIGNED VIC_UPDATE CaseID CaseGroup CaseOrder CaseLength CaseStartTime CaseEndTime "
      "CaseCreditForTimeServed CasePartTimeFlag CaseScheduleIn CaseScheduleOut CaseTimePerWeek CaseTimeServed "
      "CaseTimeWorked CaseTimeCredited CaseTimeRemaining CaseGCGainTimeFlag CaseExtraGainTimeFlag CaseCivilFlag "
      "CaseDOCFlag CaseCompleteFlag CaseRulingTime CASEINT CaseEstimatedEndTime UNIQUEKEY "
      "CaseAwardGCGainTimeUpFrontFlag"));
  // Cases are returned only when the booking exists in the chosen table, ordered by CASENO.
  return QStringLiteral("SELECT ") + columns +
         QStringLiteral(" FROM KRCASE c (READUNCOMMITTED) WHERE c.BOOKNO IN (SELECT j.BOOKNO FROM ") +
         CheckedBookingTable(bookingTable) +
         QStringLiteral(" j (READUNCOMMITTED) WHERE j.BOOKNO = :BOOKNO) ORDER BY c.CASENO");
}

// List rows come back only when SENTENCEADJUSTMENTS has at least one row for the booking. They are
// ordered by case number, so a caller can group them under each case.
QString AdjustmentCaseListSql() {
  return QStringLiteral(
      "SELECT l.[AdjustmentID], l.[BookNo],l.[CaseNo], l.[UNIQUEKEY] FROM SENTENCEADJCASELIST l (READUNCOMMITTED) "
      "WHERE l.BOOKNO IN (SELECT a.BOOKNO FROM SENTENCEADJUSTMENTS a (READUNCOMMITTED) WHERE a.BOOKNO = :BOOKNO) "
      "ORDER BY l.CASENO");
}

// Each adjustment once: joined to its case list an adjustment of several
// cases came back once per case, and printed that often under each case.
QString AdjustmentsSql() {
  // Reads SENTENCEADJUSTMENTS alone, so each adjustment is one row no matter how many cases it
  // covers. Rows are in AdjustmentTime order.
  return QStringLiteral(
      "SELECT a.[BookNo], a.[AdjusterID], a.[AdjusterName],a.[AdjustmentAmount], a.[AdjustmentComments], "
      "a.[AdjustmentID], a.[AdjustmentKind],a.[AdjustmentTime], a.[UNIQUEKEY] FROM SENTENCEADJUSTMENTS a "
      "(READUNCOMMITTED) WHERE a.BOOKNO = :BOOKNO ORDER BY a.AdjustmentTime");
}

// Charges are returned only when KRCASE has a case for the booking. Rows are ordered by case, then
// charge, so each case's charges arrive together.
QString ReleaseChargesSql() {
  return QStringLiteral(
      "SELECT [CHARGENO], [CASENO], [BOOKNO], [ECSOID], [ADDITIONALKEY],[COMMENTS], [FSN], [FSDESC], [COUNTS], [GOC], "
      "[ACL], [ACD],[AON], [ADN], [DV], [HC], [UCR], [NCIC], [FCICCODEV], [OBTS],[GOCDESC], [CHRGDISPO], [STATUSDESC], "
      "[VIC_UPDATE], [GROUPID],[CHARGECATNUM], [CHARGEINT], [UNIQUEKEY], [BONDCHARGEAMOUNT] FROM KRCHARGE ch "
      "(READUNCOMMITTED) WHERE ch.BOOKNO IN (SELECT c.BOOKNO FROM KRCASE c (READUNCOMMITTED) WHERE c.BOOKNO = :BOOKNO) "
      "ORDER BY ch.CASENO,ch.CHARGENO");
}

// Like the charges, dispositions need a KRCASE row for the booking. They are ordered by case
// number only.
QString ReleaseDispositionsSql() {
  return QStringLiteral(
      "SELECT [CASENO], [BOOKNO], [MNINO], [DISPONO], [ADDITIONALKEY],[DISPOCODE], [DISPOCODEDESC], [DISPODESC], "
      "[ENTRYDATE],[ENTRYTIME], [OFFICERNO], [ENTRYBYOFF], [DISPOCOMMENTS],[NEXTDISPODAY], [NEXTDISPOTIME], "
      "[VIC_UPDATE], [UNIQUEKEY] FROM KRDISPO d WHERE d.BOOKNO IN (SELECT c.BOOKNO FROM KRCASE c (READUNCOMMITTED) "
      "WHERE c.BOOKNO = :BOOKNO) ORDER BY d.CASENO");
}

// Unlike the other header reads, this one takes no table argument and always reads KARROW,
// filtered by both facility code and booking number.
QString PhysicalInformationSql() {
  return QStringLiteral(
      "SELECT [BOOKNO], [LNAME], [FNAME], [MNAME], [TITLE], [SSN], [OCCUPATION], [EMPLOYER], [HOUSENO], [CITY], "
      "[STATE], [ZIP], [STREET], [QUAD], [PLACEOFBIRTH], [PHONE], [CITIZENSHIP] FROM KARROW (READUNCOMMITTED) WHERE "
      "(FACICODE = :FACICODE) AND (BOOKNO = :BOOKNO)");
}

}  // namespace hv::bookingreports
