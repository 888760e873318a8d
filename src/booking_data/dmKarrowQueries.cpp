// The statements of the booking data module's queries, by the screens that
// use them.
#include "booking_data/dmKarrow.h"
#include "booking_data/propertyitemtypes.h"
#include "foundation/db/dbhelpers.h"

using hv::db::DataSet;
using hv::db::FieldDef;
using hv::db::FieldType;

namespace {

// "Last First Middle" of a row, each part trimmed, as the suite's lists show
// a name (written with CONCAT so that the embedded suite runs it too).
QString fullNameSql(const QString &alias = {}) {
  // An alias prefixes each column: "E" gives E.LName, E.FName and E.MName. No alias uses the bare
  // names. NULL parts become empty text, so a missing middle name still leaves the separating
  // space after the first name.
  const QString a = alias.isEmpty() ? QString() : alias + u'.';
  return QStringLiteral(
             "CONCAT(RTrim(LTrim(IsNull(%1LName, ''))), ' ', RTrim(LTrim(IsNull(%1FName, ''))), ' ', "
             "RTrim(LTrim(IsNull(%1MName, ''))))")
      .arg(a);
}

// One booking row with its full name and its days of confinement up to
// `until` (today for a current booking, the release for a released one).
QStringList bookingRowSql(const char *table, const char *until, const char *conjunction) {
  // Builds four lines: the columns with FullName, the confinement days, the FROM, and a WHERE
  // matching both BOOKNO and UNIQUEKEY, joined by `conjunction`. The day count includes both ends:
  // a booking on the same day as `until` gives 1, and two days before gives 3. The columns are
  // passed as raw SQL text.
  return {QStringLiteral("SELECT *, ") + fullNameSql() + QStringLiteral(" AS FullName,"),
          QStringLiteral("  (DATEDIFF(day, dbo.JustTheDate(BOOKDATE), dbo.JustTheDate(%1)) + 1) AS ConfinmentDays")
              .arg(QLatin1String(until)),
          QStringLiteral("FROM %1").arg(QLatin1String(table)),
          QStringLiteral("WHERE [BOOKNO]= :BOOKNO %1 [UNIQUEKEY]= :UNIQUEKEY").arg(QLatin1String(conjunction))};
}

}  // namespace

// Text for the &AdditionalFields macro of the main grid. It ends with a comma and space because
// the macro sits in the middle of the column list, before the imgflag line. The count includes
// both ends, as in bookingRowSql.
QString TdtmKarrow::KarrowMainGridAdditionalFields() {
  return QStringLiteral("(DATEDIFF(day,dbo.JustTheDate(BOOKDATE),dbo.JustTheDate(GETDATE())) + 1) as ConfinmentDays, ");
}

// The inner SELECT is wrapped so that the outer Where and Order By can use computed columns such
// as FullName. &TableName appears both in the FROM and in the correlated counts and look-ups. "1 =
// 1" keeps the Where valid when &UserFilter adds nothing. typeofinmate is 'JUV' only for ADULT = 0
// with a DOB or the JUVENILE flag; an ADULT of NULL gives ''. custodylevel takes the first
// matching flag in the order close, high, low.
QStringList TdtmKarrow::KarrowMainGridSql() {
  // The search filters need the statement to begin with its SELECT and put
  // their condition on the line after "Where": keep the line structure.
  return {
      QStringLiteral("Select * from ( Select ") + fullNameSql() +
          QStringLiteral(
              " AS FullName,BOOKNO, BookNo as sBookNo, BookNo as caseBookNo, ECSOID, LNAME, FNAME, MNAME, "
              "TITLE, DOB, HEIGHT, WEIGHT, AGE, SSN, LOCATION, FACICODE, FACILITY, CELLNO, ESCAPERISK, HOLD, "
              "SUICIDEW, NAMERELEAS, TRUSTY,TRUSTYSTATUS, BOOKDATE, BOOKTIME, TOTALSENTDAYS, RELDATE, RELTIME, "
              "RELTIMESERVED, SUICCLASS, CELLLOCATION, JUVENILE, ADULT, SEXOFFENDER, VIOLENT, FEDERAL, "
              "OTHERCOUNTY, DAYSSERVED, CLASSCODE, CLASSCODEDESC, LASTUPDUSERNAME, LASTUPDDATE, "
              "LASTUPDFULLNAME, ACCOUNT, INSNUMBER, INMATESTATUS, INMATESTATUSDESC, ARCHIVED, "
              "JURISDICTIONCODE, JURISDICTION, InmateTimeServed, InmateTimeWorked, InmateReleaseTime, "
              "CHECKEDIN, BOOKTIMESTAMP, SexualPredator, SexualOffense, WARRANT, WEEKENER,WORKRELEASE,"
              "WORKRELTYPE,SEX,OCA_ID,UNIQUEKEY,CASESPEND,CELLKEY,PHASE,FLOOR,BED,TOWER,POD,DOCNumber,"),
      QStringLiteral("  jail.dbo.fnnv_MedScreeningDue (bookno, GETDATE()) AS \"ScreeningDue\","),
      QStringLiteral("  (SELECT COUNT(ECSOID) FROM KRHISTO (READUNCOMMITTED) WHERE ECSOID = &TableName.ECSOID) AS "
                     "\"TimesInJail\","),
      QStringLiteral("  Race, Ins, Doc, &AdditionalFields"),
      QStringLiteral("  CASE WHEN DATALENGTH(inmpicture) > 0 THEN 1 ELSE 0 END AS imgflag,"),
      QStringLiteral("  CASE WHEN ADULT = 1 THEN '' WHEN ADULT = 0 AND (DOB IS NOT NULL OR JUVENILE = 1) THEN 'JUV' "
                     "ELSE '' END AS typeofinmate,"),
      QStringLiteral("  CASE WHEN CLOSEOBSERVATION = 1 THEN 'MEDIUM' WHEN HIGHOBSERVATION = 1 THEN 'MAXIMUM' "
                     "WHEN LOWOBSERVATION = 1 THEN 'MINIMUM' ELSE '' END AS custodylevel,"),
      // The colour of the work-release type, looked up by its code.
      QStringLiteral(
          "  (SELECT MAX(W.COLOR) FROM CFGWORKREL W (READUNCOMMITTED) WHERE W.WORKRELTYPE = &TableName.WORKRELTYPE) "
          "AS workrelcolor"),
      QStringLiteral("From &TableName (READUNCOMMITTED) ) as KarrowMainGrid"),
      QStringLiteral("Where"),
      QStringLiteral("  1 = 1"),
      QStringLiteral("  &UserFilter"),
      QStringLiteral("Order By FullName, BookNo"),
  };
}

// Defines the booking datasets, their cases, charges, dispositions, victims, movements, events,
// medical screenings, property and visitors. It wires each dataset's event handlers and data
// source. The order matters only in that each dataset is defined before its handlers and source
// are attached.
void TdtmKarrow::DefineBookingQueries() {
  // ---- Bookings ----------------------------------------------------------
  Define(qryKarrow_MainGrid, "qryKarrow_MainGrid", KarrowMainGridSql());
  // The grid's three macros are named here; none gets a value in this function.
  qryKarrow_MainGrid.macroByName(QStringLiteral("TableName"));
  qryKarrow_MainGrid.macroByName(QStringLiteral("AdditionalFields"));
  qryKarrow_MainGrid.macroByName(QStringLiteral("UserFilter"));
  // The grid only lists bookings; changes go through tblKarrow and the other booking datasets.
  qryKarrow_MainGrid.setReadOnly(true);
  // Each scroll of the grid runs qryKarrow_MainGridAfterScroll.
  qryKarrow_MainGrid.afterScroll = [this](DataSet &ds) { qryKarrow_MainGridAfterScroll(ds); };
  // Days served of each listed booking, from its booking and release dates.
  {
    // daysserve is calculated, not read from the statement. qryKarrow_MainGridCalcFields fills it
    // on each calculation pass.
    FieldDef days{QStringLiteral("daysserve"), FieldType::Integer, 0, true, {}, QStringLiteral("Days Served")};
    days.calculated = true;
    qryKarrow_MainGrid.addFieldDef(days);
  }
  qryKarrow_MainGrid.onCalcFields = [this](DataSet &ds) { qryKarrow_MainGridCalcFields(ds); };
  Source(dtsKarrow_MainGrid, "dtsKarrow_MainGrid", qryKarrow_MainGrid);

  // The current booking row is looked up by BOOKNO and UNIQUEKEY together, with days counted up to
  // today. NewKeys is given for its new rows.
  Define(tblKarrow, "tblKarrow", bookingRowSql("KARROW", "GETDATE()", "AND"), nullptr, nullptr, NewKeys);
  tblKarrow.afterScroll = [this](DataSet &ds) { tblKarrowAfterScroll(ds); };
  // The same before-post handler serves tblKarrow, qryKRHisto and QryKarrow_SelectOne, so a rule
  // added there applies to all three booking rows.
  tblKarrow.beforePost = [this](DataSet &ds) { BookingRowBeforePost(ds); };
  Source(dtsKarrow, "dtsKarrow", tblKarrow);

  // A released booking: the days of confinement run up to its release date instead of today.
  Define(qryKRHisto, "qryKRHisto", bookingRowSql("KRHISTO", "RELDATE", "and"));
  qryKRHisto.afterScroll = [this](DataSet &ds) { qryKRHistoAfterScroll(ds); };
  qryKRHisto.beforePost = [this](DataSet &ds) { BookingRowBeforePost(ds); };
  Source(dtsJailHistory, "dtsJailHistory", qryKRHisto);

  // Looked up by booking number alone, with no days of confinement.
  Define(QryKarrow_SelectOne, "QryKarrow_SelectOne",
         {QStringLiteral("SELECT *, ") + fullNameSql() + QStringLiteral(" AS FullName"), QStringLiteral("FROM KARROW"),
          QStringLiteral("WHERE BOOKNO = :BookNo")});
  QryKarrow_SelectOne.afterScroll = [this](DataSet &ds) { QryKarrow_SelectOneAfterScroll(ds); };
  QryKarrow_SelectOne.beforePost = [this](DataSet &ds) { BookingRowBeforePost(ds); };
  Source(dtsKarrow_SelectOne, "dtsKarrow_SelectOne", QryKarrow_SelectOne);

  // ---- Cases, charges, dispositions, victims -------------------------------
  Define(
      qryCases, "qryCases",
      SqlLines(
          {"SELECT c.*,",
           "  CASE WHEN CHARINDEX('MBI', c.BondPaidByNo) > 0",
           "         THEN (SELECT MAX(RTrim(LTrim(b.BUSINESSNAME))) FROM MBI..MBI b (READUNCOMMITTED) WHERE b.ECSOBID "
           "= c.BondPaidByNo)",
           "       WHEN CHARINDEX('MNI', c.BondPaidByNo) > 0",
           "         THEN (SELECT MAX(CONCAT(RTrim(LTrim(IsNull(p.LNAME, ''))), ' ', RTrim(LTrim(IsNull(p.FNAME, "
           "''))), ' ',"
           " RTrim(LTrim(IsNull(p.MNAME, ''))))) FROM MNI..MNI p (READUNCOMMITTED) WHERE p.ECSOID = c.BondPaidByNo)",
           "       ELSE '' END AS BondPaidBy,",
           "  CASE c.TransmitStatusKey WHEN 2 THEN 'Pending' WHEN 3 THEN 'Sent' ELSE 'Unsent' END AS "
           "TransmitStatusKeyDescription,",
           "  CASE WHEN IsNull(c.PROBABLECAUSE, 0) = 0 AND IsNull(c.NOPROBABLECAUSE, 0) = 0 THEN 'Unknown'",
           "       WHEN c.PROBABLECAUSE = 1 THEN 'Yes' WHEN c.NOPROBABLECAUSE = 1 THEN 'No' ELSE 'Unknown' END AS "
           "Probable_Cause,",
           "  CASE WHEN IsNull(c.CASEGROUP, 0) = 0 THEN 'Unsentenced'",
           "       WHEN c.CASEGROUP > 0 AND c.CASETIMEREMAINING > 0 THEN 'Sentenced'",
           "       WHEN c.CASEGROUP > 0 AND c.CASETIMEREMAINING = 0 THEN 'Time Served' END AS SENTENCE_STATUS,",
           "  CASE WHEN c.FINESATISFIED = 1 AND c.CASEGROUP > 0 AND c.CASETIMEREMAINING = 0 THEN 'Closed'",
           "       WHEN c.ACTIVE = 1 AND c.CANCEL = 1 AND c.BONDSATISFIED = 1 AND c.FINESATISFIED = 1 THEN NULL",
           "       WHEN c.ACTIVE = 1 THEN 'Active'",
           "       WHEN IsNull(c.CANCEL, 0) = 0 AND IsNull(c.BONDSATISFIED, 0) = 0 AND c.FINESATISFIED = 1 THEN NULL",
           "       WHEN IsNull(c.CANCEL, 0) = 0 THEN 'Closed'",
           "       ELSE 'Dismissed' END AS CASE_STATE,",
           "  CASE WHEN c.Seal = 1 THEN 'Sealed' ELSE '' END AS IsSealed",
           "FROM KRCASE c",
           "WHERE c.BookNo = :BookNo",
           "ORDER BY c.CaseInt"}),
      &dtsCases, "dtsCases", NewKeys);

  // Charges of one case of a booking, in charge order.
  Define(qryCharges, "qryCharges",
         SqlLines({"SELECT * FROM KRCHARGE", "WHERE BookNo = :BookNo And CaseNo = :CaseNo", "ORDER BY ChargeNo"}),
         &dtsCharges, "dtsCharges", NewKeys);

  // Dispositions of one case, the latest next disposition first. Unlike most of the lists, it gets
  // no NewKeys option here.
  Define(qryKRDispo, "qryKRDispo",
         SqlLines({"SELECT * FROM KRDISPO", "WHERE BookNo = :BookNo And CaseNo = :CaseNo",
                   "ORDER BY dbo.JustTheDate(NEXTDISPODAY) DESC, dbo.JustTheTime(NEXTDISPOTIME) DESC"}));
  // The dispositions' after-insert handler; qryKeepFromTypes uses the same one.
  qryKRDispo.afterInsert = &TdtmKarrow::qryKRDispoAfterInsert;
  Source(dtsKRDispo, "dtsKRDispo", qryKRDispo);

  // Victims of a booking with their person-index details. The phone is the best of three phone
  // types: primary numbers first, then type 104000, then 104002, then the rest, the newest of a
  // tie winning. The address is the newest current one. AGE subtracts one while this year's
  // birthday is still ahead and is NULL for a missing or future DOB. The picture is the newest
  // frontal one.
  Define(
      qryVictims, "qryVictims",
      SqlLines(
          {"SELECT v.UNIQUEKEY, v.VICTIMID, v.BOOKNO, v.ECSOID, v.CASENO, v.VICECSOID, v.RELATIONSHIP, v.NOTIFYOFREL,"
           " v.MESSAGE, v.VICTIMPINCODE, v.EMAIL_ADDRESS, v.VICTIMLANGUAGE, v.VICTIMPHONETYPE, v.INFOTOTELL, "
           "v.ARRESTNO,"
           " v.OTHERNAME, v.VIC_UPDATE, v.ENTRYDATE, v.ENTRYTIME,",
           "  m.LNAME AS VICLNAME, m.FNAME AS VICFNAME, m.MNAME AS VICMNAME,",
           "  RTrim(LTrim(CONCAT(a.HOUSENU, ' ', a.QUAD, ' ', a.STREET))) AS ADDRESS, a.CITY, a.STATE, a.ZIP,",
           "  (SELECT TOP 1 ph.PHONE FROM MNI..MNI_PHONE ph (READUNCOMMITTED)",
           "    WHERE ph.ECSOID = v.VICECSOID AND ph.PHONETYPE IN (104000, 104002, 104001)",
           "    ORDER BY ph.PRIMARYNUMBER DESC, CASE ph.PHONETYPE WHEN 104000 THEN 1 WHEN 104002 THEN 2 ELSE 3 END,"
           " ph.[DATE] DESC) AS PHONE,",
           "  m.HAIR, m.EYES, m.SEX, m.RACE, m.SSN, m.HEIGHT, m.WEIGHT, m.IDNO AS DRIVERLICENSENO, m.SID, m.FBI AS "
           "FBI_ID,"
           " m.OCA AS OCA_ID, m.B_COUNTY AS PLACEOFBIRTH, m.CITIZEN_OF AS CITIZENSHIP, m.DOB, m.IDSTATE AS STATE_ID,"
           " m.NCIC_FPC AS PRINTS,",
           "  CASE WHEN m.DOB IS NULL OR m.DOB > GETDATE() THEN NULL",
           "       ELSE DATEDIFF(year, m.DOB, GETDATE()) - CASE WHEN DATEADD(year, DATEDIFF(year, m.DOB, GETDATE()), "
           "m.DOB)"
           " > GETDATE() THEN 1 ELSE 0 END END AS AGE,",
           "  CFG.DBO.fnnv_IsJuvenile2(m.DOB, v.ENTRYDATE, GETDATE(), 'V') AS IsJuvenile,",
           "  CASE WHEN IsNull(m.HENRY_TOP, '') = '' AND IsNull(m.HENRY_BOT, '') = '' THEN ''",
           "       ELSE CONCAT(m.HENRY_TOP, '/', m.HENRY_BOT) END AS HENRY,",
           "  (SELECT TOP 1 mg.IMAGE01 FROM MNI..MNI_MUG mg (READUNCOMMITTED)",
           "    WHERE mg.ECSOID = v.VICECSOID AND mg.IMAGE_TYPE = 'F'",
           "    ORDER BY dbo.JustTheDate(mg.[DATE]) DESC, dbo.JustTheTime(mg.[TIME]) DESC) AS VICIMAGE",
           "FROM KRVICTIM v",
           "  LEFT OUTER JOIN MNI..MNI m (READUNCOMMITTED) ON m.ECSOID = v.VICECSOID",
           "  LEFT OUTER JOIN MNI..MNI_ADD a (READUNCOMMITTED) ON a.UNIQUEKEY =",
           "    (SELECT TOP 1 a2.UNIQUEKEY FROM MNI..MNI_ADD a2 (READUNCOMMITTED)",
           "      WHERE a2.ECSOID = v.VICECSOID AND a2.CURRENTADD = 1 ORDER BY a2.[DATE] DESC)",
           "WHERE",
           "  &Where",
           "ORDER BY m.LNAME, m.FNAME"}));
  // No victims until the case frame names its booking and case.
  qryVictims.macroByName(QStringLiteral("Where")).value = QStringLiteral("1 = 0");
  // Keys for new victim rows are given by NewKey, since Define here gets no options.
  NewKey(qryVictims);
  Source(dtsVictims, "dtsVictims", qryVictims);

  // RELEASED is the booking's (the inmate released); the movement's own
  // flag of that name, which the release sets on every movement of the
  // booking, is MOVERELEASED, so that a movement added here stores it.
  Define(
      qryKRMove, "qryKRMove",
      SqlLines(
          {"Select M.MOVENO, M.MOVEINT, M.BOOKNO, M.ECSOID, M.ADDITIONALKEY, J.SSN, J.LNAME, J.FNAME, J.MNAME, J.TITLE,"
           " J.RACE, J.SEX, J.DOB, M.APPROX_AGE, M.COMPLETE, M.TRANSREQ, M.DATE, M.TIME, M.SCHMOVDATE, M.SCHMOVTIME,"
           " M.DEST, M.JUDGE, M.VEHICLE, M.COMMENTS, M.CANCELED, M.COURT, J.MEDICATION, J.ESCAPERISK,"
           " J.SUICIDEW AS SUICIDERISK, M.FIRSTAPPEAR, J.NAMERELEAS AS RELEASED, M.[UPDATE], M.FACICODE, M.CITY,"
           " M.FACILITY, M.STATE, M.MOVETYPE, M.CELLKEY, M.MOVELINK, M.UNIQUEKEY, M.FK_DISPO, Emp.[Name],"
           " M.CreatedByFKey, M.RELEASED AS MOVERELEASED, M.VIC_UPDATE",
           "From KRMove M", "LEFT JOIN Karrow_KRHisto_View J ON j.Bookno = m.bookno",
           "LEFT JOIN [EMPMAST].dbo.[EMPMAST] Emp on M.[CreatedByFKey] = emp.UniqueKey", "Order By M.MoveNo"}),
      &dtsMove, "dtsMove", NewKeys);

  // ---- Events ------------------------------------------------------------
  Define(qryEvent, "qryEvent",
         SqlLines(
             {"Select e.*,",
              "  CASE WHEN fk_CfgMove IS NULL OR fk_CfgMove = '' THEN e.Location ELSE cm.Descript END AS Location_Disp",
              "From KREvent e", "LEFT OUTER JOIN CfgMove cm ON Fk_CfgMove = cm.UniqueKey", "Where BookNo = :BookNo",
              "Order By EventNo"}),
         nullptr, nullptr, NewKeys);
  // Each posted event runs qryEventAfterPost.
  qryEvent.afterPost = [this](DataSet &ds) { qryEventAfterPost(ds); };
  Source(dtsEvent, "dtsEvent", qryEvent);

  // People of one event. imgflag is NULL when neither an event nor an incident was generated, 11
  // when an incident was (whatever the event flag), and 12 for an event alone. NULLs count as 0 in
  // each test.
  Define(qryEvnPer, "qryEvnPer",
         SqlLines({"Select p.*,",
                   "  CASE WHEN IsNull(p.EVNT_GENERATED, 0) <= 0 AND IsNull(p.INCDNT_GENERATED, 0) <= 0 THEN NULL",
                   "       WHEN IsNull(p.INCDNT_GENERATED, 0) <= 0 AND p.EVNT_GENERATED > 0 THEN 12",
                   "       WHEN p.INCDNT_GENERATED > 0 THEN 11 ELSE 0 END AS imgflag", "From KREVNPER p",
                   "Where p.EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY", "Order By p.IncidentNo"}),
         &dtsEVNPer, "dtsEVNPer", NewKeys);

  // Tickets of one event of the booking, matched by booking and event number.
  Define(qryKRTickets, "qryKRTickets",
         SqlLines({"Select * From KRTICKET", "Where BookNo = :BookNo And EventNo = :EventNo", "Order By TicketNo"}),
         &dtsKRTickets, "dtsKRTickets", NewKeys);

  // Discipline rows of one event, matched the same way as the tickets.
  Define(qryKRDispln, "qryKRDispln",
         SqlLines({"Select * From KRDISPLN", "Where BookNo = :BookNo And EventNo = :EventNo", "Order By DisplnNo"}),
         &dtsKRDispln, "dtsKRDispln", NewKeys);

  // ---- Medical screenings, property, visitors ----------------------------
  Define(qryMedical, "qryMedical", SqlLines({"Select * From KRMEDI", "Where BookNo = :BookNo", "Order By MedicalNo"}),
         &dtsMedical, "dtsMedical", NewKeys);

  // The booking's property records; their items are in qryPropItems.
  Define(qryProperty, "qryProperty",
         SqlLines({"Select * From KRIPROP", "Where BOOKNO = :BOOKNO", "Order By PROPERTYNO"}), nullptr, nullptr,
         NewKeys);
  // Each scroll runs qryPropertyAfterScroll.
  qryProperty.afterScroll = [this](DataSet &ds) { qryPropertyAfterScroll(ds); };
  Source(dtsProperty, "dtsProperty", qryProperty);

  // Items of one property record of the booking. PIMAGE is the earliest added 'Property' picture
  // of the item, so a later photo does not replace it in the list.
  Define(
      qryPropItems, "qryPropItems",
      SqlLines({"Select i.*,", "  (SELECT TOP 1 im.PIMAGE FROM KRIMAGES im (READUNCOMMITTED)",
                "    WHERE im.FK_UNIQUEKEY = i.UNIQUEKEY AND im.IMAGE_TYPE = 'Property' ORDER BY im.AddedOn) AS PIMAGE",
                "From KRPITEMS i", "Where i.BookNo = :BookNo And i.PropertyNo = :PropertyNo", "Order By i.PROPITEMNO"}),
      &dtsPropItems, "dtsPropItems", NewKeys);
  // The item's type as the officer reads it (the long description of its
  // property-type choice) and whether it has a photo.
  qryPropItems.addFieldDef({QStringLiteral("Type"), hv::db::FieldType::String, 60, true, {}, QStringLiteral("Type"),
                            true});
  // Photo is three characters, enough for "Yes".
  qryPropItems.addFieldDef({QStringLiteral("Photo"), hv::db::FieldType::String, 3, true, {}, QStringLiteral("Photo"),
                            true});
  // Type comes from PropertyItemTypeText on the item's GROUPID. Photo is "Yes" when PIMAGE is not
  // NULL and empty otherwise.
  qryPropItems.onCalcFields = [](DataSet &ds) {
    ds.fieldByName(QStringLiteral("Type")).setValue(::PropertyItemTypeText(ds.fieldByName(QStringLiteral("GROUPID")).asString()));
    ds.fieldByName(QStringLiteral("Photo")).setValue(ds.fieldByName(QStringLiteral("PIMAGE")).isNull() ? QString()
                                                                                                       : QStringLiteral("Yes"));
  };

  // Visitors of a booking. CanVisit is true only for STATUS = 1. ISVICTIM is true when the visitor
  // is a victim on the same booking. WaitingList is true when the visit has any waiting-list row.
  // ScheduledDate and ScheduledTime come from the earliest scheduled visit from the start of today
  // that has no visit log yet; with none, both are NULL.
  Define(qryVisit, "qryVisit",
         SqlLines({"Select V.*, M.WARACT AS WARRANT,",
                   "  CASE WHEN V.STATUS = 1 THEN CAST(1 AS BIT) ELSE CAST(0 AS BIT) END AS CanVisit,",
                   "  CASE WHEN EXISTS (SELECT VI.UNIQUEKEY FROM KRVICTIM VI (READUNCOMMITTED)",
                   "    WHERE VI.BOOKNO = V.INM_BOOKNO AND VI.VICECSOID = V.VECSOID) THEN CAST(1 AS BIT) ELSE CAST(0 "
                   "AS BIT) END AS ISVICTIM,",
                   "  CASE WHEN EXISTS (SELECT W.UNIQUEKEY FROM KRVisitWaiting W (READUNCOMMITTED)",
                   "    WHERE W.KRVisitFKey = V.UNIQUEKEY) THEN CAST(1 AS BIT) ELSE CAST(0 AS BIT) END AS WaitingList,",
                   "  dbo.JustTheDate((SELECT MIN(S.ScheduledDateTime) FROM KRVisitScheduled S (READUNCOMMITTED)",
                   "    WHERE S.KRVisitFKey = V.UNIQUEKEY AND S.ScheduledDateTime >= dbo.JustTheDate(GETDATE())",
                   "      AND IsNull(S.KRVSTLogFKey, '') = '')) AS ScheduledDate,",
                   "  dbo.JustTheTime((SELECT MIN(S.ScheduledDateTime) FROM KRVisitScheduled S (READUNCOMMITTED)",
                   "    WHERE S.KRVisitFKey = V.UNIQUEKEY AND S.ScheduledDateTime >= dbo.JustTheDate(GETDATE())",
                   "      AND IsNull(S.KRVSTLogFKey, '') = '')) AS ScheduledTime", "From KRVISIT V",
                   "LEFT OUTER JOIN MNI..MNI M (READUNCOMMITTED) ON M.ECSOID = V.VECSOID",
                   "Where V.INM_BOOKNO = :BOOKNO", "Order By V.VisitNo"}),
         nullptr, nullptr, NewKeys);
  // Each scroll runs qryVisitAfterScroll.
  qryVisit.afterScroll = [this](DataSet &ds) { qryVisitAfterScroll(ds); };
  Source(dtsVisit, "dtsVisit", qryVisit);

  // The booking's visit log, the latest visit date and time-in first.
  Define(qryVstLog, "qryVstLog",
         SqlLines({"Select * From KRVSTLOG", "Where BookNo = :BookNo",
                   "Order By dbo.JustTheDate(VISITDATE) DESC, dbo.JustTheTime(TIMEIN) DESC"}),
         &dtsVstLog, "dtsVstLog", NewKeys);
}

// Defines the keep-from lists, the record view's booking lists, the delete statements, the scratch
// queries and the assessment datasets. qryKpFrom and qryDeletedKeepFrom share their column lines,
// so a column added to keepFromColumns reaches both.
void TdtmKarrow::DefineListQueries() {
  // ---- Keep-from -----------------------------------------------------------
  const QStringList keepFromColumns = SqlLines(
      {"Select K.[BOOKNO], K.[ECSOID], K.KPF_BOOKNO, K.[KPF_MNINO], K.[LNAME], K.[FNAME], K.[MNAME], K.[FACILITY],"
       " K.[CELLNO], K.[KPFROM_INM_PIC], K.[KPFROM_COMMENTS], K.[VIC_UPDATE], K.[UNIQUEKEY], J.JUVENILE,"
       " K.KeepFromType, K.AddedByPerno, E.NAME, K.AddedOn,",
       // Whether the other person has a current booking.
       " CASE WHEN EXISTS (SELECT 1 FROM KARROW IJ (READUNCOMMITTED) WHERE IJ.ECSOID = K.KPF_MNINO) THEN 1 ELSE 0 END"
       " AS calcInJail"});
  // The person's keep-from list by MNI number. The view join supplies JUVENILE for the row's
  // booking and the EMPMAST join supplies the name of the officer who added it. calcInJail is 1
  // when the other person has any current booking.
  Define(qryKpFrom, "qryKpFrom",
         keepFromColumns + SqlLines({"From KRKpFrom K", "LEFT OUTER JOIN Karrow_KRHisto_View J ON J.BOOKNO = K.BOOKNO",
                                     "LEFT OUTER JOIN EMPMAST.dbo.EMPMAST E ON K.AddedByPerno = E.Perno",
                                     "Where K.ECSOID = :ECSOID", "Order By K.LName, K.FName"}),
         &dtsKpFrom, "dtsKpFrom", NewKeys);

  // The same columns over the deleted rows in KeepFromHistory, plus their comment and delete date.
  // The column list has exactly two lines, so first and last together are the whole list.
  Define(qryDeletedKeepFrom, "qryDeletedKeepFrom",
         QStringList{keepFromColumns.first(), keepFromColumns.last() + QStringLiteral(", K.Comment, K.DeleteDate")} +
             SqlLines({"From [KeepFromHistory] as K", "LEFT OUTER JOIN Karrow_KRHisto_View J ON J.BOOKNO = K.BOOKNO",
                       "LEFT OUTER JOIN EMPMAST.dbo.EMPMAST E ON K.AddedByPerno = E.Perno", "Where K.ECSOID = :ECSOID",
                       "Order By K.LName, K.FName"}),
         &dtsDeletedKeepFrom, "dtsDeletedKeepFrom", ReadOnly);
  // calcInJail is declared as a boolean on both lists, over the 1 or 0 the statement gives.
  for (DataSet *q : {&qryKpFrom, &qryDeletedKeepFrom})
    q->addFieldDef(FieldDef{QStringLiteral("calcInJail"), FieldType::Boolean, 0, true, {}, {}});

  // ---- Booking lists of the record view -----------------------------------
  Define(qryInmatesCharges, "qryInmatesCharges",
         SqlLines(
             {"SELECT CH.BOOKNO, CH.ECSOID, CH.CASENO, CH.CHARGENO, CH.FSN, CH.FSDESC, CH.FCICCODEV, C.ACTIVE, C.SEAL,",
              "  CASE WHEN CH.BondChargeAmount < 0 THEN '' ELSE CAST (CH.BondChargeAmount AS VarChar (15)) END AS "
              "BondAmount",
              "FROM KRCHARGE CH (READUNCOMMITTED)",
              "INNER join KRCASE C (READUNCOMMITTED) on CH.CASENO = C.CASENO and CH.BOOKNO = C.BOOKNO and CH.BOOKNO= "
              ":BOOKNO",
              "order by C.CaseNo, CH.ChargeNo"}),
         &dtsInmatesCharges, "dtsInmatesCharges", ReadOnly);

  // Released bookings of a person, the latest release first, with the confinement days counted up
  // to the release.
  Define(qryPrevBookings, "qryPrevBookings",
         SqlLines({"SELECT BOOKNO, ECSOID, UNIQUEKEY, InmateTimeServed, dbo.JustTheDate(RELDATE) AS RELDATE,"
                   " dbo.JustTheTime(RELTIME) AS RELTIME, dbo.JustTheDate(BOOKDATE) AS BOOKDATE,",
                   "  (DATEDIFF(day,dbo.JustTheDate(BOOKDATE),dbo.JustTheDate(RELDATE)) + 1) as ConfinmentDays",
                   "FROM KRHisto (READUNCOMMITTED)", "WHERE ECSOID = :ECSOID",
                   "ORDER BY dbo.JustTheDate(RELDATE) DESC, dbo.JustTheTime(RELTIME) DESC"}),
         &dtsPrevBookings, "dtsPrevBookings", ReadOnly);

  // Opened only so that audit rows can be appended to it.
  Define(qryJailTransLog, "qryJailTransLog",
         SqlLines({"Select top 5 [KEY1], [KEY2], [KEY3], [NOTE1], [NOTE2], [NOTE3], [USER_ID], [USER_KEY], [EVENT],"
                   " [EVENT_TABLE], [EVENT_STAMP], [EVENT_DATE], [EVENT_TIME], [UNIQUEKEY]",
                   "From JailTransLog (READUNCOMMITTED)"}));

  // Only the booking's active tracking rows.
  Define(qryInmateTracking_Select, "qryInmateTracking_Select",
         SqlLines({"SELECT * FROM INMATETRACKING WHERE BOOKNO = :BookingNumber AND ACTIVE = 1"}),
         &dtsInmateTracking_Select, "dtsInmateTracking_Select", ReadOnly);

  // The booking's full name, current or released, from the combined view.
  Define(qryGetInmateFullName, "qryGetInmateFullName",
         {QStringLiteral("Select ") + fullNameSql() + QStringLiteral(" AS FullName"),
          QStringLiteral("From Karrow_KRHisto_View"), QStringLiteral("Where BookNo = :BookNo")},
         nullptr, nullptr, ReadOnly);

  // Cell moves (MOVETYPE 'C') of a booking, newest first, with the creator's full name. The name
  // is empty text, not NULL, when the creator is not found.
  Define(
      qryCellHistory, "qryCellHistory",
      {QStringLiteral("Select dbo.JustTheDate(DATE) AS DATE, dbo.JustTheTime(TIME) AS TIME, DEST, Complete, Canceled,"),
       QStringLiteral("  ") + fullNameSql(QStringLiteral("E")) + QStringLiteral(" AS CreatedByFullName"),
       QStringLiteral("From KRMove (ReadUncommitted)"),
       QStringLiteral("LEFT JOIN Empmast.dbo.Empmast E (ReadUncommitted) ON CreatedByFKey = E.UniqueKey"),
       QStringLiteral("Where BookNo = :BookNo AND ECSOID = :ECSOID AND MOVETYPE = 'C'"),
       QStringLiteral("Order By dbo.JustTheDate(DATE) DESC, dbo.JustTheTime(TIME) DESC")},
      &dtsCellHistory, "dtsCellHistory", ReadOnly);

  // Removes the movements linked to a disposition through MOVELINK.
  Define(qryDeleteDispo_Movement_Link, "qryDeleteDispo_Movement_Link",
         SqlLines({"DELETE KRMove WHERE MOVELINK = :MOVELINK"}));
  // Removes every victim of one case of a booking.
  Define(qryDeleteCaseVictims, "qryDeleteCaseVictims",
         SqlLines({"DELETE KRVICTIM WHERE BOOKNO = :BOOKNO AND CASENO = :CASENO"}));
  // Removes every charge of one case of a booking.
  Define(qryDeleteCaseCharges, "qryDeleteCaseCharges",
         SqlLines({"DELETE KRCHARGE WHERE BOOKNO = :BOOKNO AND CASENO = :CASENO"}));

  // Requests of an inmate, the latest first. The outer join keeps a request without a reply,
  // showing "<No Reply Received from CIC>" as its text.
  Define(qryCicReplies, "qryCicReplies",
         SqlLines({"SELECT jc.UniqueKey, jc.CICRequest_FKey, jc.EmpMast_FKey, jc.Inmate_FKey, jc.RequestDate,",
                   "  cr.[DATETIME] AS ReplyDate, cr.MessageType,",
                   "  IsNull(cr.MessageText, '<No Reply Received from CIC>') AS CicText",
                   "FROM CICRequest jc (READUNCOMMITTED)",
                   "LEFT OUTER JOIN [Quentar].[dbo].CicReplies cr (READUNCOMMITTED) ON jc.CICRequest_FKey = "
                   "cr.RequestUniqueFKey",
                   "WHERE jc.Inmate_FKey = :inmateUniqueKey", "ORDER BY jc.RequestDate DESC"}),
         &dtsCicReplies, "dtsCicReplies", ReadOnly);

  // ---- Scratch queries -------------------------------------------------------
  Define(qryGeneric, "qryGeneric", {});
  // qryGeneric, qryGeneric2, qryGeneric3 and qryGeneric4 start with no statement; their users set
  // the text, open and close them in turn.
  Define(qryGeneric2, "qryGeneric2", {});
  Define(qryGeneric3, "qryGeneric3", {});
  Define(qryGeneric4, "qryGeneric4", {});
  Source(dtsGeneric, "dtsGeneric", qryGeneric);
  Source(dtsGeneric2, "dtsGeneric2", qryGeneric2);
  Source(dtsGeneric3, "dtsGeneric3", qryGeneric3);
  // Each scratch query has its own data source.
  Source(dtsGeneric4, "dtsGeneric4", qryGeneric4);

  // ---- Assessments and suicide screening ------------------------------------
  Define(
      qryAnswer, "qryAnswer",
      SqlLines({"Select [BOOKNO], [ECSOID], [OFFICERID], [SURVEYDATE], [SURVEYTIME], [QUESTION], [QUESTDESC], [ANSWER],"
                " [HIGHRISK], [CORRECT], [POINTS], [COMMENTS], [SUISUM_FKEY], [UNIQUEKEY]",
                "From KRSuRRes", "Where BookNo = :BookNo", "order by question"}),
      &dtsAnswer, "dtsAnswer", NewKeys);

  // The booking's assessments in date order.
  Define(qryAsses, "qryAsses", SqlLines({"Select * From KRAsses", "Where BookNo = :BookNo", "Order By AssessDate"}),
         &dsAsses, "dsAsses", NewKeys);

  // The booking's suicide screenings with the full name of the officer who completed each one.
  // They are ordered by date ascending, then start time descending within a day.
  Define(
      qrySuiSummary, "qrySuiSummary",
      {QStringLiteral("Select S.[UNIQUEKEY], S.[BOOKNO], S.[ECSOID], S.[SURVEYDATE], S.[SURVEYTIMESTART],"
                      " S.[SURVEYTIMEEND], S.[HIGH_RISK], S.[CompletedByNo], S.[SUIC_ID], ") +
           fullNameSql(QStringLiteral("E")) + QStringLiteral(" AS FullName"),
       QStringLiteral("From KRSuiSum S"),
       QStringLiteral("LEFT OUTER JOIN EmpMast.dbo.EMPMAST E ON S.CompletedByNo = E.Perno"),
       QStringLiteral("Where BookNo = :BookNo"), QStringLiteral("Order By S.SurveyDate, S.SURVEYTIMESTART DESC")},
      &dsSuiSummary, "dsSuiSummary", NewKeys);

  // No statement yet; its users set it.
  Define(qrySuicidalTest, "qrySuicidalTest", {});

  // The booking's custody assessments, the latest first.
  Define(qryKRCUSTODYASSESS, "qryKRCUSTODYASSESS",
         SqlLines({"Select * From KRCUSTODYASSESS", "Where BOOKNO = :BookNo", "Order By CUSTASSESSDATETIME DESC"}),
         &dtsKRCUSTODYASSESS, "dtsKRCUSTODYASSESS", NewKeys);
  // Gives CUSTASSESSDATETIME a display format of date, hours, minutes and AM/PM.
  qryKRCUSTODYASSESS.addFieldDef(
      FieldDef{QStringLiteral("CUSTASSESSDATETIME"), FieldType::Unknown, 0, false, QStringLiteral("mm/dd/yy  hh:mm AM/PM"), {}});

  // All the booking's charges, ordered by case and then charge.
  Define(qryAllCurrentCharges, "qryAllCurrentCharges",
         SqlLines({"Select * From KRCHARGE (READUNCOMMITTED)", "Where BookNo = :BookNo", "Order By CASENO, ChargeNo"}),
         &dtsAllCurrentCharges, "dtsAllCurrentCharges", ReadOnly);

  // Charges of a person's released bookings that count as prior. The charge status must be flagged
  // IncludeOnPriorCharges, the case must not be cancelled and it must have a start time. The inner
  // join on CfgChrSt drops charges whose status code has no configuration row.
  Define(qryPriorConvictions, "qryPriorConvictions",
         SqlLines({"Select H.BOOKDATE, H.RELDATE, C.CASENO, CH.CHARGENO, CH.FSN, CH.FSDESC, CH.FCICCODEV, H.JUVENILE",
                   "From KRHISTO H (READUNCOMMITTED)", "Inner Join KRCASE C (READUNCOMMITTED) On C.BOOKNO = H.BOOKNO",
                   "Inner Join KRCHARGE CH (READUNCOMMITTED) On CH.BOOKNO = C.BOOKNO And CH.CASENO = C.CASENO",
                   "Inner Join CfgChrSt S (READUNCOMMITTED) On S.CHARGE_STATUS_CODE = CH.CHRGDISPO",
                   "Where H.ECSOID = :ECSOID And S.IncludeOnPriorCharges = 1",
                   "  And IsNull(C.CANCEL, 0) = 0 And C.CaseStartTime IS NOT NULL",
                   "Order By H.BOOKDATE DESC, C.CASENO, CH.CHARGENO"}),
         &dtsPriorConvictions, "dtsPriorConvictions", ReadOnly);
}

// Defines the record view's counts, sentencing, fines, bond checks, officer log, tracking,
// check-in and check-out, look-ups, event scratch datasets, property pictures and issued property.
void TdtmKarrow::DefineRecordViewQueries() {
  // ---- Head counts and booking counts ----------------------------------------
  Define(qryHeadCount, "qryHeadCount", {}, &dsHeadCount, "dsHeadCount");

  // The booking's case with the highest CASEINT, or no row when it has none.
  Define(qryHighestCase, "qryHighestCase",
         SqlLines({"Select TOP 1 CASENO, CASEINT From KRCASE (READUNCOMMITTED)", "Where BOOKNO = :BookNo",
                   "Order By CASEINT DESC"}),
         nullptr, nullptr, ReadOnly);

  // Counts bookings of one facility by released and checked-in state; EXPR is the count.
  Define(qryInmateCountRefresh, "qryInmateCountRefresh",
         SqlLines(
             {"SELECT COUNT(BOOKNO) AS EXPR FROM KARROW (READUNCOMMITTED) WHERE NAMERELEAS =:NAMERELEAS AND CHECKEDIN ="
              " :CHECKEDIN AND FACICODE = :FACICODE"}),
         nullptr, nullptr, ReadOnly);

  // No statement yet; its users set it.
  Define(qryGetTimesInJail, "qryGetTimesInJail", {});

  // Unreleased, checked-in inmates of a facility with no cell: a NULL cell key counts as 0.
  Define(qryHeadCountDescrepancy, "qryHeadCountDescrepancy",
         SqlLines({"Select BOOKNO, ECSOID, LNAME, FNAME, MNAME, TITLE, CELLNO, DOB, BOOKDATE, FACILITY",
                   "From KARROW (READUNCOMMITTED)",
                   "Where FACICODE = :FaciCode And NAMERELEAS = 0 And CHECKEDIN = 1 And IsNull(CELLKEY, 0) = 0",
                   "Order By LNAME, FNAME, MNAME"}),
         nullptr, nullptr, ReadOnly);

  // ---- Sentencing ----------------------------------------------------------------
  Define(qrySentenceAdjustments, "qrySentenceAdjustments",
         SqlLines({"Select BookNo, AdjusterID, AdjusterName, AdjustmentAmount, AdjustmentComments, AdjustmentID,"
                   " AdjustmentKind, AdjustmentScope, AdjustmentTime, UNIQUEKEY",
                   "From SentenceAdjustments", "Where BookNo = :BookNo", "Order By AdjustmentTime"}),
         &dtsSentenceAdjustments, "dtsSentenceAdjustments", NewKeys);

  // The cases each sentence adjustment applies to, for one booking.
  Define(qrySentenceAdjCaseList, "qrySentenceAdjCaseList",
         SqlLines({"Select AdjustmentID, BookNo, CaseNo, UNIQUEKEY", "From SentenceAdjCaseList",
                   "Where BookNo = :BookNo", "Order By CaseNo"}),
         &dtsSentenceAdjCaseList, "dtsSentenceAdjCaseList", NewKeys);

  // No statement yet; its users set it.
  Define(qryCalculateBonds, "qryCalculateBonds", {});

  // Cases of a released booking in CASEINT order.
  Define(qryReleasedCases, "qryReleasedCases",
         SqlLines({"Select * From KRCASE (READUNCOMMITTED)", "Where BOOKNO = :BookNo", "Order By CASEINT"}), nullptr,
         nullptr, ReadOnly);

  // The released booking's history row.
  Define(qryReleasedKR, "qryReleasedKR",
         SqlLines({"Select * From KRHISTO (READUNCOMMITTED)", "Where BOOKNO = :BookNo"}), nullptr, nullptr, ReadOnly);

  // Unreleased inmates of a facility with the DOC flag set.
  Define(qryDOCTemp, "qryDOCTemp",
         SqlLines({"Select BOOKNO, ECSOID, LNAME, FNAME, MNAME, TITLE, CELLNO, BOOKDATE, BOOKTIME, InmateReleaseTime,"
                   " DOCNumber, FACILITY",
                   "From KARROW (READUNCOMMITTED)", "Where FACICODE = :FaciCode And DOC = 1 And NAMERELEAS = 0",
                   "Order By LNAME, FNAME, MNAME"}),
         nullptr, nullptr, ReadOnly);

  // DOC totals of a facility, the latest report first.
  Define(qryDOCTotals, "qryDOCTotals",
         SqlLines({"Select * From DOCTotals (READUNCOMMITTED)", "Where FACICODE = :FaciCode",
                   "Order By REPORTDATE DESC, CATEGORY"}),
         &dtsDOCTotals, "dtsDOCTotals", ReadOnly);

  // Fines per case of a booking. Each SUM is turned to 0 when all its fines are NULL.
  Define(qryCalculateFines, "qryCalculateFines",
         SqlLines({"Select CASENO, IsNull(SUM(FINE), 0) AS TotalFines", "From KRCHARGE (READUNCOMMITTED)",
                   "Where BOOKNO = :BookNo", "Group By CASENO", "Order By CASENO"}),
         nullptr, nullptr, ReadOnly);

  // All fines of a booking in one sum: 0 when it has no charges or only NULL fines.
  Define(qryCalcTotalFines, "qryCalcTotalFines",
         SqlLines({"Select IsNull(SUM(FINE), 0) AS TotalFines", "From KRCHARGE (READUNCOMMITTED)",
                   "Where BOOKNO = :BookNo"}),
         nullptr, nullptr, ReadOnly);

  // Fines and bonds of one case. A negative BondChargeAmount is added into the bond sum as stored.
  Define(qryGetTotalFinesAndBonds, "qryGetTotalFinesAndBonds",
         SqlLines({"SELECT IsNull(SUM(FINE), 0) AS TotalFines, IsNull(SUM(BondChargeAmount), 0) AS TotalBonds",
                   "FROM KRCHARGE (READUNCOMMITTED)", "WHERE BOOKNO = :BOOKNO AND CASENO = :CASENO"}),
         nullptr, nullptr, ReadOnly);

  // Active, uncancelled cases of a booking marked as having no bond.
  Define(qryHasNoBondCases, "qryHasNoBondCases",
         SqlLines({"Select CASENO From KRCASE (READUNCOMMITTED)",
                   "Where BOOKNO = :BookNo And ACTIVE = 1 And IsNull(CANCEL, 0) = 0 And BONDNONE = 1"}),
         nullptr, nullptr, ReadOnly);

  // Active, uncancelled cases with none of the three bond kinds set. A NULL flag counts as not
  // set.
  Define(qryHasIncompleteBondInfo, "qryHasIncompleteBondInfo",
         SqlLines({"Select CASENO From KRCASE (READUNCOMMITTED)",
                   "Where BOOKNO = :BookNo And ACTIVE = 1 And IsNull(CANCEL, 0) = 0",
                   "  And IsNull(BONDNONE, 0) = 0 And IsNull(BONDLEO, 0) = 0 And IsNull(BONDJUD, 0) = 0"}),
         nullptr, nullptr, ReadOnly);

  // Charges of one case, read only, in charge order.
  Define(qrySelectedCharges, "qrySelectedCharges",
         SqlLines({"Select * From KRCHARGE (READUNCOMMITTED)", "Where BookNo = :BookNo And CaseNo = :CaseNo",
                   "Order By ChargeNo"}),
         &dtsSelectedCharges, "dtsSelectedCharges", ReadOnly);

  // ---- Officer log, tracking, check-in and check-out --------------------------
  Define(
      qryOfficerLog, "qryOfficerLog",
      SqlLines({"Select JAILLOGNO, [DATE], [TIME], LOGENTRY, OFFICER, PERNO, USERNAME, PRIORITY, LOGCODE, CODEDESC,"
                " FACICODE, FACILITY, DOORMSCODE, DOORMSDESC, VIC_UPDATE, UNIQUEKEY, OccurrenceDateTime, WatchLogFKey,"
                " CellNo, runningcount",
                "From KRLOG", "Where JailLogNo = :JailLogNo"}),
      &dtsOfficerLog, "dtsOfficerLog", NewKeys);

  // Log entries linked to a booking through JL_KR_XREF. The outer join keeps a link whose log row
  // is missing, with NULL log columns.
  Define(
      qryJL_KR_XRef, "qryJL_KR_XRef",
      SqlLines(
          {"Select X.BOOKNO, X.MNINO, X.JAILOGNO, X.UNIQUEKEY, L.LOGCODE, L.CODEDESC, L.[DATE], L.[TIME], L.FACILITY,"
           " L.DOORMSCODE, L.DOORMSDESC, L.PERNO, L.OFFICER, L.FACICODE",
           "From JL_KR_XREF X", "Left Outer Join KRLOG L (READUNCOMMITTED) On L.JAILLOGNO = X.JAILOGNO",
           "Where X.BOOKNO = :BookNo", "Order By X.JAILOGNO"}),
      &dtsJL_KR_XRef, "dtsJL_KR_XRef", NewKeys);

  // Tracking rows of a booking, the latest check-in first.
  Define(qryInmateTracking, "qryInmateTracking",
         SqlLines({"Select * From INMATETRACKING (READUNCOMMITTED)", "Where BOOKNO = :BookNo",
                   "Order By dbo.JustTheDate(CHECKINDATE) DESC, dbo.JustTheTime(CHECKINTIME) DESC"}),
         &dtsInmateTracking, "dtsInmateTracking", ReadOnly);

  // Tracking rows of a person across bookings, by MNI number.
  Define(qryTrackingHist, "qryTrackingHist",
         SqlLines({"Select * From INMATETRACKING (READUNCOMMITTED)", "Where MNINO = :MNINo",
                   "Order By dbo.JustTheDate(CHECKINDATE) DESC, dbo.JustTheTime(CHECKINTIME) DESC"}),
         nullptr, nullptr, ReadOnly);

  // Check-ins and check-outs of a booking, the latest check-in first.
  Define(qryCheckInOut, "qryCheckInOut",
         SqlLines({"Select * From CheckInOut", "Where BookNo = :BookNo", "Order By CheckInTime DESC"}), &dtsCheckInOut,
         "dtsCheckInOut", NewKeys);

  // The same rows read-only, in time order. Only reason codes -1 and -2 get a text; any other code
  // shows empty.
  Define(qryCheckInOutLog, "qryCheckInOutLog",
         SqlLines({"Select C.*, CASE C.CheckInReasonCode WHEN -1 THEN 'Booked' ELSE '' END AS CheckInReason,",
                   "  CASE C.CheckOutReasonCode WHEN -2 THEN 'Released' ELSE '' END AS CheckOutReason",
                   "From CheckInOut C (READUNCOMMITTED)", "Where C.BookNo = :BookNo", "Order By C.CheckInTime"}),
         &dtsCheckInOutLog, "dtsCheckInOutLog", ReadOnly);

  // Unreleased inmates of a facility with their checked-in state, for group check-in and
  // check-out.
  Define(qryGroupCheckInOut, "qryGroupCheckInOut",
         SqlLines({"Select BOOKNO, ECSOID, LNAME, FNAME, MNAME, TITLE, CELLNO, CHECKEDIN, UNIQUEKEY",
                   "From KARROW (READUNCOMMITTED)", "Where FACICODE = :FaciCode And NAMERELEAS = 0",
                   "Order By LNAME, FNAME, MNAME"}),
         nullptr, nullptr, ReadOnly);

  // Opened only to take new error rows; TOP 5 keeps the read small.
  Define(qryErrorLog, "qryErrorLog",
         SqlLines({"Select top 5 [DATE], [TIME], [DESCRIPTION], [MODULE], [ERRORPLACE], [UNIQUEKEY] From ErrorLog"
                   " (READUNCOMMITTED)"}),
         nullptr, nullptr, NewKeys);

  // ---- Look-ups -------------------------------------------------------------------
  Define(
      qryLookupWorkReleaseColor, "qryLookupWorkReleaseColor",
      SqlLines({"Select WORKRELTYPE, COLOR AS WORKRELCOLOR From CFGWORKREL (READUNCOMMITTED)", "Order By WORKRELTYPE"}),
      nullptr, nullptr, ReadOnly);

  // The keep-from types, with Description and UniqueKey declared as fields.
  Define(qryKeepFromTypes, "qryKeepFromTypes", SqlLines({"Select * from CfgKeepFromTypes (READUNCOMMITTED)"}));
  qryKeepFromTypes.addFieldDef(FieldDef{QStringLiteral("Description"), FieldType::String, 20, false, {}, {}});
  qryKeepFromTypes.addFieldDef(FieldDef{QStringLiteral("UniqueKey"), FieldType::String, 25, false, {}, {}});
  // The keep-from types share the dispositions' after-insert handler.
  qryKeepFromTypes.afterInsert = &TdtmKarrow::qryKRDispoAfterInsert;
  Source(dtsKeepFromTypes, "dtsKeepFromTypes", qryKeepFromTypes);

  // Beds of one cell in bed order.
  Define(qryBedStatus, "qryBedStatus",
         SqlLines({"Select * From CFGBED (READUNCOMMITTED)", "Where CELLKEY = :CellKey", "Order By BEDNO"}), nullptr,
         nullptr, ReadOnly);

  // Beds reserved for a booking, found by the booking's unique key.
  Define(qryReservedCells, "qryReservedCells",
         SqlLines({"Select * From CFGBED (READUNCOMMITTED)", "Where ReserveBookFKey = :BookUniqueKey",
                   "Order By CELLNO, BEDNO"}),
         nullptr, nullptr, ReadOnly);

  // Description of a property type: on the configuration database of the
  // jail configuration module (DataModuleCreate).
  Define(qryGetPropertyType, "qryGetPropertyType",
         SqlLines({"SELECT LongDescr FROM CFGCHOICES (READUNCOMMITTED) WHERE CHOICEID = :CHOICEID"}), nullptr, nullptr,
         ReadOnly);

  // ---- Events: scratch and append datasets ----------------------------------
  Define(qryKarrowInm, "qryKarrowInm",
         SqlLines(
             {"SELECT BOOKNO,ECSOID,LNAME,FNAME,MNAME,FACILITY,CELLNO,INMPICTURE,CELLKEY FROM KARROW (READUNCOMMITTED)"
              " WHERE BOOKNO <> :BookNo"}),
         nullptr, nullptr, ReadOnly);
  // No statement yet; its users set it.
  Define(qryEvntPersonSelect, "qryEvntPersonSelect", {}, &dtsqryEvntPersonSelect, "dtsqryEvntPersonSelect");
  // One event by its unique key.
  Define(qryInsertEvent, "qryInsertEvent", SqlLines({"Select * From KREVENT", "Where UNIQUEKEY = :UNIQUEKEY"}), nullptr,
         nullptr, NewKeys);
  // "1 = 0" opens with no rows, so the dataset only takes appended events; the same holds for
  // qryAddEventPer.
  Define(qryAddEvent, "qryAddEvent", SqlLines({"Select * From KREVENT", "Where 1 = 0"}), nullptr, nullptr, NewKeys);
  Define(qryAddEventPer, "qryAddEventPer", SqlLines({"Select * From KREVNPER", "Where 1 = 0"}), nullptr, nullptr,
         NewKeys);
  // The booking and person of an event, found by its unique key.
  Define(qryGetOrigialFromKREvent, "qryGetOrigialFromKREvent",
         SqlLines(
             {"Select ECSOID, BOOKNO, UNIQUEKEY From KREVENT (READUNCOMMITTED)", "Where UNIQUEKEY = :EVNT_UNIQUEKEY"}),
         nullptr, nullptr, ReadOnly);
  // Finds a booking by unique key in either the current or the released bookings. UNION drops a
  // row present in both.
  Define(qryGetBookNoFromKRAndKRHisto, "qryGetBookNoFromKRAndKRHisto",
         SqlLines({"Select BOOKNO, ECSOID From KARROW (READUNCOMMITTED) Where UNIQUEKEY = :UniqueKey", "UNION",
                   "Select BOOKNO, ECSOID From KRHISTO (READUNCOMMITTED) Where UNIQUEKEY = :UniqueKey"}),
         nullptr, nullptr, ReadOnly);

  // ---- Property pictures and issued property -----------------------------------
  Define(qryKRImages, "qryKRImages",
         SqlLines({"Select * From KRIMAGES", "Where FK_UNIQUEKEY = :FK_UNIQUEKEY", "Order By AddedOn"}), &dtsKRImages,
         "dtsKRImages", NewKeys);

  // Issued property of a booking with item, size and officer names from the look-ups. IssuedOnDisp
  // is 'Unknown' when no issue date is stored. ReceivedOnDisp is 'Unknown' only when the item is
  // returned but has no receive date; an unreturned item without a date gives NULL.
  Define(
      qryKRIssuedProp, "qryKRIssuedProp",
      SqlLines(
          {"Select I.UniqueKey, I.BookNo, I.CfgIssuePropFKey, I.CfgIssuePropSizeFKey, I.Returned, I.Quantity,"
           " I.IssuedOn, I.IssuedByPerNo, I.ReceivedOn, I.ReceivedByPerNo,",
           // The row's own item and size texts, unshown: a delete rests on
           // the whole row as read.
           "  I.Item AS StoredItem, I.Size AS StoredSize,",
           "  CASE WHEN I.IssuedOn IS NULL THEN 'Unknown' ELSE CONVERT(varchar(10), I.IssuedOn, 101) END AS "
           "IssuedOnDisp,",
           "  CASE WHEN I.IssuedOn IS NULL THEN '' ELSE CONVERT(varchar(12), I.IssuedOn, 114) END AS IssuedOnTimeDisp,",
           "  CASE WHEN I.ReceivedOn IS NULL AND I.Returned = 1 THEN 'Unknown' ELSE CONVERT(varchar(10), I.ReceivedOn, "
           "101)"
           " END AS ReceivedOnDisp,",
           "  EI.NAME AS IssuedByName, ER.NAME AS ReceivedByName, P.Description AS Item, S.Description AS Size",
           "From KRIssuedProp I",
           "Left Outer Join CfgIssueProp P (READUNCOMMITTED) On P.UniqueKey = I.CfgIssuePropFKey",
           "Left Outer Join CfgIssuePropSize S (READUNCOMMITTED) On S.UniqueKey = I.CfgIssuePropSizeFKey",
           "Left Outer Join EMPMAST.dbo.EMPMAST EI (READUNCOMMITTED) On EI.PERNO = I.IssuedByPerNo",
           "Left Outer Join EMPMAST.dbo.EMPMAST ER (READUNCOMMITTED) On ER.PERNO = I.ReceivedByPerNo",
           "Where I.BookNo = :BookNo", "Order By I.IssuedOn DESC, P.Description, S.Description"}),
      &dtsKRIssuedProp, "dtsKRIssuedProp", NewKeys);
}

// Defines the special requirement, watch, visitation restriction, scheduled visit and skill
// datasets, and three stored procedure calls with their parameters named in order.
void TdtmKarrow::DefineSchedulingQueries() {
  // ---- Special requirements, watches, visitation restrictions ------------------
  Define(
      qrySpecialRequirements, "qrySpecialRequirements",
      SqlLines(
          {"Select R.UniqueKey, R.FK_KRUniqueKey, R.FK_SRUniqueKey, R.StartDate, R.EndDate, R.Comments, R.AddedByPerno,"
           " R.AddedOn, R.LastModifiedBy, R.LastModifiedOn, C.Description, C.MealService,",
           "  EA.NAME AS AddedByName, EM.NAME AS ModifiedLastName", "From KRSpecialRequirements R",
           "Left Outer Join CfgSpecialRequirements C (READUNCOMMITTED) On C.UniqueKey = R.FK_SRUniqueKey",
           "Left Outer Join EMPMAST.dbo.EMPMAST EA (READUNCOMMITTED) On EA.PERNO = R.AddedByPerno",
           "Left Outer Join EMPMAST.dbo.EMPMAST EM (READUNCOMMITTED) On EM.PERNO = R.LastModifiedBy",
           "Where R.FK_KRUniqueKey IN (Select UNIQUEKEY From Karrow_KRHisto_View Where BOOKNO = :BookNo)",
           "  And CASE WHEN IsNull(dbo.JustTheDate(R.StartDate), dbo.JustTheDate(GETDATE())) <= "
           "dbo.JustTheDate(GETDATE())",
           "             And IsNull(dbo.JustTheDate(R.EndDate), dbo.JustTheDate(GETDATE())) >= "
           "dbo.JustTheDate(GETDATE())",
           "           THEN 0 ELSE 1 END = :ActiveIndex",
           "Order By IsNull(dbo.JustTheDate(R.EndDate), dbo.JustTheDate(GETDATE())),",
           "  IsNull(dbo.JustTheDate(R.StartDate), dbo.JustTheDate(GETDATE()))"}),
      &dtsSpecialRequirements, "dtsSpecialRequirements", NewKeys);

  // Watches of a booking. StatusFlag is 2 for complete, 1 for suspended and -1 for running.
  // Running watches sort before complete ones, suspended first among the incomplete, then by start
  // time descending.
  Define(qryKRWatchLog, "qryKRWatchLog",
         SqlLines(
             {"Select W.UniqueKey, W.BookNo, W.EcsoId, W.WatchTypeFKey, W.WatchStart, W.WatchStartPerNo, W.WatchEnd,"
              " W.WatchEndPerNo, W.Suspend, W.Complete, T.Description AS WatchDesc,",
              "  CASE WHEN W.Complete = 1 THEN 2 WHEN W.Suspend = 1 THEN 1 ELSE -1 END AS StatusFlag",
              "From KRWatchLog W", "Left Outer Join CfgWatchType T (READUNCOMMITTED) On T.UniqueKey = W.WatchTypeFKey",
              "Where W.BookNo = :BookNo", "Order By W.Complete, W.Suspend DESC, W.WatchStart DESC"}),
         &dtsKRWatchLog, "dtsKRWatchLog", NewKeys);

  // Visitation restrictions of a booking. ExpireDateDisp shows 'Indefinite' for a missing expiry
  // date and an mm/dd/yyyy text otherwise. The order uses that text, not the date.
  Define(
      qryKRVisitRestrictionLog, "qryKRVisitRestrictionLog",
      SqlLines(
          {"Select R.UniqueKey, R.BookNo, R.Status, R.EnteredOn, R.EnteredByPerNo, R.ExpireDate, R.Comment, R.CancelOn,"
           " R.CancelByPerNo,",
           "  CASE WHEN R.ExpireDate IS NULL THEN 'Indefinite' ELSE CONVERT(varchar(10), R.ExpireDate, 101) END AS"
           " ExpireDateDisp,",
           "  EE.NAME AS EnteredByName, EC.NAME AS CancelByName", "From KRVisitRestrictionLog R",
           "Left Outer Join EMPMAST.dbo.EMPMAST EE (READUNCOMMITTED) On EE.PERNO = R.EnteredByPerNo",
           "Left Outer Join EMPMAST.dbo.EMPMAST EC (READUNCOMMITTED) On EC.PERNO = R.CancelByPerNo",
           "Where R.BookNo = :BookNo", "Order By R.Status, ExpireDateDisp DESC"}),
      &dtsKRVisitRestrictionLog, "dtsKRVisitRestrictionLog", NewKeys);

  // ---- Scheduled visits -------------------------------------------------------------
  Define(qryScheduledVisits, "qryScheduledVisits",
         SqlLines(
             {"SELECT UniqueKey, KRVisitFKey, KRVSTLogFKey, ScheduledDateTime, dbo.JustTheDate (ScheduledDateTime) AS"
              " ScheduledDate, CASE WHEN (KRVSTLogFKey IS NOT NULL) AND (KRVSTLogFKey <> '') THEN CAST (1 AS BIT) ELSE"
              " CAST (0 AS BIT) END AS VisitComplete, ConfirmedNoShow",
              "FROM KRVisitScheduled (READUNCOMMITTED)", "WHERE KRVisitFKey = :KRVisitFKey",
              "ORDER BY ScheduledDateTime DESC"}),
         &dtsScheduledVisits, "dtsScheduledVisits", NewKeys);

  // Unreleased inmates of a facility allowed visits, each with the count of its visitors of status
  // 1.
  Define(qryGroupScheduleVisitInmates, "qryGroupScheduleVisitInmates",
         SqlLines({"Select K.BOOKNO, K.ECSOID, K.LNAME, K.FNAME, K.MNAME, K.TITLE, K.CELLNO, K.UNIQUEKEY,",
                   "  (SELECT COUNT(V.UNIQUEKEY) FROM KRVISIT V (READUNCOMMITTED) WHERE V.INM_BOOKNO = K.BOOKNO"
                   " AND V.STATUS = 1) AS AllowedVisitors",
                   "From KARROW K (READUNCOMMITTED)",
                   "Where K.FACICODE = :FaciCode And K.NAMERELEAS = 0 And K.ALLOWVISIT = 1",
                   "Order By K.LNAME, K.FNAME, K.MNAME"}),
         &dtsGroupScheduleVisitInmates, "dtsGroupScheduleVisitInmates", ReadOnly);

  // Scheduled visits of a booking's visitors in time order.
  Define(
      qryGroupScheduleVisitVisitors, "qryGroupScheduleVisitVisitors",
      SqlLines({"Select S.UniqueKey, S.KRVisitFKey, S.KRVSTLogFKey, S.ScheduledDateTime, V.VECSOID, V.LNAME, V.FNAME,"
                " V.MNAME, V.RELATIONSHIP, V.INM_BOOKNO",
                "From KRVisitScheduled S", "Inner Join KRVISIT V (READUNCOMMITTED) On V.UNIQUEKEY = S.KRVisitFKey",
                "Where V.INM_BOOKNO = :BookNo", "Order By S.ScheduledDateTime"}),
      &dtsGroupScheduleVisitVisitors, "dtsGroupScheduleVisitVisitors", NewKeys);

  // ---- Skills --------------------------------------------------------------------------
  Define(qryInmateSkills, "qryInmateSkills",
         SqlLines({"Select X.UniqueKey, X.SkillFKey AS SkillKey, S.Description",
                   "From InmateSkillsXRef X (READUNCOMMITTED)",
                   "Inner Join CfgProgramSkills S (READUNCOMMITTED) On S.UniqueKey = X.SkillFKey",
                   "Where X.InmateFKey = :InmateID", "Order By S.Description"}),
         &dtsInmateSkills, "dtsInmateSkills", ReadOnly);

  // Active skills not yet linked to the inmate, the counterpart of qryInmateSkills.
  Define(qryInmateAvailibleSkills, "qryInmateAvailibleSkills",
         SqlLines({"Select S.UniqueKey AS SkillKey, S.Description", "From CfgProgramSkills S (READUNCOMMITTED)",
                   "Where S.Active = 1",
                   "  And S.UniqueKey NOT IN (Select X.SkillFKey From InmateSkillsXRef X (READUNCOMMITTED)"
                   " Where X.InmateFKey = :InmateID)",
                   "Order By S.Description"}),
         &dtsInmateAvailibleSkills, "dtsInmateAvailibleSkills", ReadOnly);

  // ---- Stored procedures --------------------------------------------------------------
  Define(spnvProgramUnassignJMS, "spnvProgramUnassignJMS", {});
  // Called by its three-part name with a ;1 suffix, unlike the other two procedures.
  spnvProgramUnassignJMS.setStoredProcName(QStringLiteral("JAIL.dbo.spnv_ProgramUnassignJMS;1"));
  // The parameters are named in order and get no values here.
  for (const char *p : {"@Uniquekey", "@InmateFkey", "@RemovedBy", "@RemovedDateTime", "@RemovalReason"})
    spnvProgramUnassignJMS.param(QLatin1String(p));

  Define(spnvDeleteCheckInOutRecord, "spnvDeleteCheckInOutRecord", {});
  spnvDeleteCheckInOutRecord.setStoredProcName(QStringLiteral("spnv_DeleteCheckInOutRecord"));
  // The parameters are named in order and get no values here.
  for (const char *p : {"@CheckInOutUniqueKey", "@BookNo", "@CheckOutTime"})
    spnvDeleteCheckInOutRecord.param(QLatin1String(p));

  Define(spnvCopyToKeepFromHistory, "spnvCopyToKeepFromHistory", {});
  spnvCopyToKeepFromHistory.setStoredProcName(QStringLiteral("spnv_DeleteKeepFromRecord"));
  // @Comment and @DeleteDate carry the names of the columns qryDeletedKeepFrom reads from
  // KeepFromHistory.
  for (const char *p : {"@DeletedByPerno", "@KeepFromKey", "@Comment", "@DeleteDate"})
    spnvCopyToKeepFromHistory.param(QLatin1String(p));
}
