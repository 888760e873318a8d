/*
 * Composes the SQL each booking layout needs, keyed by layout name. Most statements select the
 * shared kBooking columns from KARROW or KRHISTO for one :FACICODE. Filters are appended as text
 * starting with " AND " right after the facility and release tests. statements() builds the whole
 * table, and KarrowLayoutStatements caches it on first use. Brace entries fill the KarrowLayoutSql
 * fields in declaration order. A layout giving fewer entries leaves the later statements as empty
 * strings, which the loader skips.
 */
#include "reports/bookingreports/karrowreportsql.h"

#include <QHash>

namespace hv::bookingreports {

namespace {

// The booking columns the listings print.
const char *const kBooking =
    "k.BOOKNO, k.ECSOID, k.LNAME, k.FNAME, k.MNAME, k.TITLE, k.DOB, k.SEX, k.RACE, k.AGE, k.FACILITY, k.FACICODE, "
    "k.CELLKEY, k.CELLNO, k.POD, k.BOOKDATE, k.BOOKTIME, k.CLASSCODE, k.CLASSCODEDESC, "
    "k.TRUSTYSTATUS, k.JURISDICTION, k.WORKRELEASE, k.WORKRELTYPE, k.HOLD, k.RELDEMANDAGNCYDESC, k.KPFROM, "
    "k.KPFROMCOMMENTS, k.RELDATE, k.RELTIME, k.InmateReleaseTime, k.JUVENILE, k.INMATESTATUS, k.INMATESTATUSDESC";

// Builds a listing of current bookings, meaning NAMERELEAS null or 0. `where` is glued directly
// after that test, so it must be empty or begin with " AND ". For example, current(" AND k.HOLD =
// 1", kName) ends "...= 0 AND k.HOLD = 1 ORDER BY k.LNAME, k.FNAME, k.MNAME, k.BOOKNO".
QString current(const char *where, const char *order) {
  return QStringLiteral("SELECT %1 FROM KARROW k (READUNCOMMITTED) WHERE k.FACICODE = :FACICODE AND "
                        "IsNull(k.NAMERELEAS, 0) = 0%2 ORDER BY %3")
      .arg(QLatin1String(kBooking), QLatin1String(where), QLatin1String(order));
}

// Released bookings, with whether the person is in custody again.
QString released(const char *order) {
  // IsActiveInmate is '1' when any KARROW row shares the ECSOID, whatever its facility or release
  // flag.
  return QStringLiteral("SELECT %1, CASE WHEN EXISTS (SELECT 1 FROM KARROW a (READUNCOMMITTED) WHERE a.ECSOID = "
                        "k.ECSOID) THEN '1' ELSE '0' END AS IsActiveInmate FROM KRHISTO k (READUNCOMMITTED) WHERE "
                        "k.FACICODE = :FACICODE ORDER BY %2")
      .arg(QLatin1String(kBooking), QLatin1String(order));
}

// The cases and charges of the facility's bookings of `table`.
QString cases(const char *table, const char *where = "") {
  // `table` is pasted into the SQL text, so callers pass only the fixed names KARROW or KRHISTO.
  // Any extra filter must use the inner alias k.
  return QStringLiteral("SELECT c.* FROM KRCASE c (READUNCOMMITTED) WHERE c.BOOKNO IN (SELECT k.BOOKNO FROM %1 k "
                        "(READUNCOMMITTED) WHERE k.FACICODE = :FACICODE%2) ORDER BY c.BOOKNO, c.CASENO")
      .arg(QLatin1String(table), QLatin1String(where));
}
// Charges are ordered by booking, case and charge number, so they line up with the case order
// above.
QString charges(const char *table, const char *where = "") {
  return QStringLiteral("SELECT ch.* FROM KRCHARGE ch (READUNCOMMITTED) WHERE ch.BOOKNO IN (SELECT k.BOOKNO FROM %1 k "
                        "(READUNCOMMITTED) WHERE k.FACICODE = :FACICODE%2) ORDER BY ch.BOOKNO, ch.CASENO, ch.CHARGENO")
      .arg(QLatin1String(table), QLatin1String(where));
}

// Sorts by name, with BOOKNO last to order people who share a name.
const char *const kName = "k.LNAME, k.FNAME, k.MNAME, k.BOOKNO";

// The cell-listing rows: each inmate with the counts of the listing and
// of their cell (the inmates without a cell count together, as the listing
// groups them), then every cell of the facility that nobody occupies.
QString cellListing() {
  // The second UNION ALL branch must give a value for every column of the first, in the same
  // position. Any column added to kBooking therefore needs a matching entry there. Unoccupied
  // cells repeat the facility total but report 0 InmatesInCell. A cell counts as occupied when any
  // current KARROW row holds its CELLKEY.
  return QStringLiteral(
             "SELECT x.* FROM (SELECT %1, k.FACICODE AS FacilityID, k.TOWER AS Tower, k.FLOOR AS Floor, "
             "k.CELLNO AS CfgCellNo, k.BED AS BEDDESC, (SELECT COUNT(*) FROM KARROW t (READUNCOMMITTED) WHERE "
             "t.FACICODE = :FACICODE AND IsNull(t.NAMERELEAS, 0) = 0) AS TotalInmCount, (SELECT COUNT(*) FROM KARROW "
             "t (READUNCOMMITTED) WHERE t.FACICODE = :FACICODE AND IsNull(t.NAMERELEAS, 0) = 0 AND (t.CELLKEY = "
             "k.CELLKEY OR (t.CELLKEY IS NULL AND k.CELLKEY IS NULL))) AS InmatesInCell FROM KARROW k (READUNCOMMITTED) WHERE k.FACICODE = :FACICODE AND "
             "IsNull(k.NAMERELEAS, 0) = 0 "
             "UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, c.FACILITY, c.FACILITYID, "
             "c.CELLKEY, NULL, c.POD, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
             "NULL, NULL, NULL, NULL, NULL, c.FACILITYID, c.TOWER, c.FLOOR, c.CELLNO, c.BED, "
             "(SELECT COUNT(*) FROM KARROW t (READUNCOMMITTED) WHERE t.FACICODE = :FACICODE AND "
             "IsNull(t.NAMERELEAS, 0) = 0), 0 FROM CFGCELL c (READUNCOMMITTED) WHERE c.FACILITYID = :FACICODE AND NOT "
             "EXISTS (SELECT 1 FROM KARROW o (READUNCOMMITTED) WHERE o.CELLKEY = c.CELLKEY AND IsNull(o.NAMERELEAS, 0) "
             "= 0)) x ORDER BY x.POD, x.CELLKEY, x.LNAME, x.FNAME")
      .arg(QLatin1String(kBooking));
}

// A booking's cases with its charges, for the DOC lists (one row per
// charge, the case's bond and time fields on each).
QString docRows(const char *caseFilter) {
  // The inner join drops bookings with no case. The left join keeps a case without charges as one
  // row with null charge fields. `caseFilter` may refer to alias c.
  return QStringLiteral(
             "SELECT %1, c.CASENO, c.COURTCASENUM, c.COURT, c.BONDLEO AS BondLeo, c.BONDJUD AS BondJud, c.BONDNONE "
             "AS BondNone, c.BONDLEOAUTH AS BondLeoAuth, c.BONJUDNAME AS BonJudName, c.BONDLEOAMOUNT AS "
             "BondLeoAmount, c.BONDJUDGEAMOUNT AS BondJudgeAmount, c.CaseStartTime, c.CaseEndTime, c.CaseTimeServed, "
             "c.CaseLength, c.CaseCreditForTimeServed, c.CaseTimeCredited, c.CaseTimeRemaining, c.CaseTimeWorked, "
             "ch.CHARGENO, ch.FCICCODEV, ch.FSDESC, ch.BONDCHARGEAMOUNT FROM KARROW k (READUNCOMMITTED) INNER JOIN "
             "KRCASE c (READUNCOMMITTED) ON c.BOOKNO = k.BOOKNO LEFT OUTER JOIN KRCHARGE ch (READUNCOMMITTED) ON "
             "ch.BOOKNO = c.BOOKNO AND ch.CASENO = c.CASENO WHERE k.FACICODE = :FACICODE AND IsNull(k.NAMERELEAS, 0) "
             "= 0%2 ORDER BY k.LNAME, k.FNAME, k.BOOKNO, c.CASENO, ch.CHARGENO")
      .arg(QLatin1String(kBooking), QLatin1String(caseFilter));
}

// Builds one entry per layout name; a later insert with the same key would replace an earlier one.
QHash<QString, KarrowLayoutSql> statements() {
  QHash<QString, KarrowLayoutSql> s;
  s.insert(QStringLiteral("rptInmName"), {current("", kName), cases("KARROW"), charges("KARROW")});
  s.insert(QStringLiteral("rptInmCell"), {cellListing()});
  // Adds INMPICTURE by text replacement, which relies on kBooking containing exactly "k.BOOKNO,
  // k.ECSOID,". If that text changes, the replace finds nothing and the picture column silently
  // disappears.
  s.insert(QStringLiteral("rptInmCellPicture"),
           {current("", "k.CELLKEY, k.POD, k.BOOKNO").replace(QStringLiteral("k.BOOKNO, k.ECSOID,"),
                                                              QStringLiteral("k.BOOKNO, k.ECSOID, k.INMPICTURE,"))});
  s.insert(QStringLiteral("rptInmFacility"), {current("", "k.POD, k.CELLKEY, k.LNAME, k.FNAME")});
  s.insert(QStringLiteral("rptInmFacilityRel"), {released("k.POD, k.CELLKEY, k.LNAME, k.FNAME")});
  s.insert(QStringLiteral("rptInmDorm"), {current("", "k.POD, k.CELLKEY, k.LNAME, k.FNAME")});
  s.insert(QStringLiteral("rptInmDormNoCell"), {current("", "k.POD, k.LNAME, k.FNAME")});
  s.insert(QStringLiteral("rptInmRoster"), {current("", kName)});
  s.insert(QStringLiteral("rptWorkers"), {current(" AND k.WORKRELEASE = 1", "k.WORKRELTYPE, k.LNAME, k.FNAME")});
  // The hold filter is repeated in the cases and charges statements so they cover the same
  // bookings as the main rows.
  s.insert(QStringLiteral("rptOnHoldInmates"),
           {current(" AND k.HOLD = 1", kName), cases("KARROW", " AND k.HOLD = 1"), charges("KARROW", " AND k.HOLD = 1")});
  // Only the rows statement and the fourth entry are set. The fourth selects keep-from records for
  // the facility's bookings flagged KPFROM.
  s.insert(QStringLiteral("rptKeepFromRpt"),
           {current(" AND k.KPFROM = 1", kName), {}, {},
            QStringLiteral("SELECT f.* FROM KRKPFROM f (READUNCOMMITTED) WHERE f.BOOKNO IN (SELECT k.BOOKNO FROM "
                           "KARROW k (READUNCOMMITTED) WHERE k.FACICODE = :FACICODE AND k.KPFROM = 1) ORDER BY "
                           "f.BOOKNO, f.KPF_BOOKNO")});
  // Bookings with a first appearance still to be made.
  const char *pendingFA =
      " AND EXISTS (SELECT 1 FROM KRMOVE m (READUNCOMMITTED) WHERE m.BOOKNO = k.BOOKNO AND m.FIRSTAPPEAR = 1 AND "
      "IsNull(m.COMPLETE, 0) = 0 AND IsNull(m.CANCELED, 0) = 0)";
  // The same pending filter goes into all three statements, and the loader routes cases and
  // charges to the first-appearance pipelines for this name.
  s.insert(QStringLiteral("rptFirstAppearanceMain"),
           {current(pendingFA, kName), cases("KARROW", pendingFA), charges("KARROW", pendingFA)});
  // Reads arrests from the separate Arrest database by three-part name. The inner joins keep only
  // cases whose ARRESTNO matches an arrest row.
  s.insert(QStringLiteral("rptWarrant"),
           {QStringLiteral("SELECT %1, c.CASENO, c.ARR_DATE, c.ARR_TIME, c.AGENCY, c.ARROFFNAME, c.ARROFFNO, "
                           "a.WARRANTNO AS WarrantNo, a.ARRESTNO, a.SERVEBY, a.ARRESTTYPE AS ArrestType, a.WARSTATUS, "
                           "a.REPORTDATE, a.REPORTTIME FROM KARROW k (READUNCOMMITTED) INNER JOIN KRCASE c "
                           "(READUNCOMMITTED) ON c.BOOKNO = k.BOOKNO INNER JOIN Arrest..Arrest a (READUNCOMMITTED) ON "
                           "a.ARRESTNO = c.ARRESTNO WHERE k.FACICODE = :FACICODE AND IsNull(k.NAMERELEAS, 0) = 0 "
                           "ORDER BY k.LNAME, k.FNAME, k.BOOKNO, c.CASENO, a.REPORTDATE")
                .arg(QLatin1String(kBooking))});
  // Aliases columns for the head-count layout. Sorting on IsNull(k.JUVENILE, 0) puts null and 0
  // together ahead of higher values, before status, sex and name.
  s.insert(QStringLiteral("rptHeadCount"),
           {QStringLiteral("SELECT k.BOOKNO AS BookNo, k.ECSOID AS Ecsoid, k.FACILITY, k.LNAME, k.FNAME, k.MNAME, k.AGE AS Age, "
                           "k.SEX AS Sex, k.RACE AS Race, k.CELLNO AS CellNo, k.CLASSCODE AS ClassCode, "
                           "k.CLASSCODEDESC AS ClassCodeDesc, k.TRUSTYSTATUS AS TrustyStatus, k.WORKRELEASE AS "
                           "WorkRelease, k.WORKRELTYPE AS WorkRelType, IsNull(k.JUVENILE, 0) AS Juvenile, "
                           "k.INMATESTATUS AS Status, k.INMATESTATUSDESC AS StatusDesc FROM KARROW k (READUNCOMMITTED) "
                           "WHERE k.FACICODE = :FACICODE AND IsNull(k.NAMERELEAS, 0) = 0 ORDER BY IsNull(k.JUVENILE, "
                           "0), k.INMATESTATUS, k.SEX, k.LNAME, k.FNAME")});
  // Bookings the count cannot place: no cell assigned.
  s.insert(QStringLiteral("rptHeadCountDiscrep"),
           {current(" AND (k.CELLNO IS NULL OR k.CELLNO = '')", kName)});
  // Counts bookings per BOOKDATE from the view. Any sex other than 'M' or 'F', null included,
  // counts as Unknown. For example, one day with M, F and null rows gives Male 1, Female 1,
  // Unknown 1.
  s.insert(QStringLiteral("rptInmateCount"),
           {QStringLiteral("SELECT k.BOOKDATE AS BookDate, MAX(k.FACILITY) AS FACILITY, SUM(CASE WHEN k.SEX = 'M' THEN 1 ELSE 0 END) AS Male, "
                           "SUM(CASE WHEN k.SEX = 'F' THEN 1 ELSE 0 END) AS Female, SUM(CASE WHEN k.SEX = 'M' OR k.SEX "
                           "= 'F' THEN 0 ELSE 1 END) AS Unknown FROM Karrow_KRHisto_View k WHERE k.FACICODE = "
                           ":FACICODE GROUP BY k.BOOKDATE ORDER BY k.BOOKDATE")});
  s.insert(QStringLiteral("rptInmateCountAsofDate"), {current("", "k.SEX, k.LNAME, k.FNAME, k.BOOKNO")});
  s.insert(QStringLiteral("rptBookDateShort"), {current("", "k.BOOKDATE, k.BOOKTIME, k.LNAME, k.FNAME")});
  s.insert(QStringLiteral("rptBookDateRelShort"), {released("k.BOOKDATE, k.BOOKTIME, k.LNAME, k.FNAME")});
  s.insert(QStringLiteral("rptBookDateRelLong"),
           {released("k.BOOKDATE, k.BOOKNO"), cases("KRHISTO"), charges("KRHISTO")});
  // Returns every tracking row of the facility, with no test on release.
  s.insert(QStringLiteral("rptLocationHistory"),
           {QStringLiteral("SELECT t.* FROM INMATETRACKING t (READUNCOMMITTED) WHERE t.FACICODE = :FACICODE ORDER BY "
                           "t.BOOKNO, t.CHECKINDATE, t.CHECKINTIME")});
  // Both statements need :BOOKNO, and the fourth has no :FACICODE, so the loader binds only BOOKNO
  // to it. Reason code -1 shows 'Booked' and -2 shows 'Released'; any other code shows an empty
  // string.
  s.insert(QStringLiteral("rptInmCheckInOutLog"),
           {QStringLiteral("SELECT %1 FROM KARROW k (READUNCOMMITTED) WHERE k.FACICODE = :FACICODE AND k.BOOKNO = "
                           ":BOOKNO")
                .arg(QLatin1String(kBooking)),
            {}, {},
            QStringLiteral("SELECT c.*, CASE c.CheckInReasonCode WHEN -1 THEN 'Booked' ELSE '' END AS CheckInReason, "
                           "CASE c.CheckOutReasonCode WHEN -2 THEN 'Released' ELSE '' END AS CheckOutReason FROM "
                           "CheckInOut c (READUNCOMMITTED) WHERE c.BookNo = :BOOKNO ORDER BY c.CheckInTime")});
  // Returns only the single booking row; nothing else is opened for this layout.
  s.insert(QStringLiteral("rptInmXXTransHistory"),
           {QStringLiteral("SELECT %1 FROM KARROW k (READUNCOMMITTED) WHERE k.FACICODE = :FACICODE AND k.BOOKNO = "
                           ":BOOKNO")
                .arg(QLatin1String(kBooking))});
  // Refers to alias c, so it only fits statements where c is KRCASE, such as docRows.
  const char *doc = " AND c.CaseDOCFlag = 1";
  // The main rows are current bookings with any DOC-flagged case. The fourth entry gives one row
  // per charge of those cases.
  s.insert(QStringLiteral("rptSentDOC"),
           {current(" AND EXISTS (SELECT 1 FROM KRCASE c (READUNCOMMITTED) WHERE c.BOOKNO = k.BOOKNO AND "
                    "c.CaseDOCFlag = 1)",
                    kName),
            {}, {}, docRows(doc)});
  s.insert(QStringLiteral("rptSentDOC1"), {docRows(doc)});
  s.insert(QStringLiteral("rptSentDOCAll"), {docRows(doc)});
  // Restricts to bookings that have at least one sentence adjustment.
  const char *adjusted =
      " AND EXISTS (SELECT 1 FROM SENTENCEADJUSTMENTS a (READUNCOMMITTED) WHERE a.BOOKNO = k.BOOKNO)";
  // Gives rows and cases filtered to adjusted bookings and leaves charges empty. The case-list and
  // adjustment statements cover every KARROW booking of the facility, with no release test.
  const KarrowLayoutSql adjustments{
      current(adjusted, kName), cases("KARROW", adjusted), {},
      QStringLiteral("SELECT l.AdjustmentID AS AdjustmentId, l.BookNo, l.CaseNo, l.UNIQUEKEY FROM SENTENCEADJCASELIST l "
                     "(READUNCOMMITTED) WHERE l.BOOKNO IN (SELECT k.BOOKNO FROM KARROW k (READUNCOMMITTED) WHERE "
                     "k.FACICODE = :FACICODE) ORDER BY l.BookNo, l.CaseNo, l.AdjustmentID"),
      QStringLiteral("SELECT a.BookNo, a.AdjusterID AS AdjusterId, a.AdjusterName, a.AdjustmentAmount, "
                     "a.AdjustmentComments, a.AdjustmentID AS AdjustmentId, a.AdjustmentKind, a.AdjustmentTime, "
                     "a.UNIQUEKEY FROM SENTENCEADJUSTMENTS a (READUNCOMMITTED) WHERE a.BOOKNO IN (SELECT k.BOOKNO FROM "
                     "KARROW k (READUNCOMMITTED) WHERE k.FACICODE = :FACICODE) ORDER BY a.BookNo, a.AdjustmentKind, "
                     "a.AdjustmentID")};
  // Both adjustment layout names share one statement set.
  s.insert(QStringLiteral("rptInmCaseAdj"), adjustments);
  s.insert(QStringLiteral("rptInmCaseAdj_old"), adjustments);
  // Newest report dates come first, then category.
  s.insert(QStringLiteral("rptDOCSvc"),
           {QStringLiteral("SELECT d.* FROM DOCTotals d (READUNCOMMITTED) WHERE d.FACICODE = :FACICODE ORDER BY "
                           "d.REPORTDATE DESC, d.CATEGORY")});
  return s;
}

}  // namespace

// The static table is built once, on the first call. QHash::value returns a default
// KarrowLayoutSql for an unknown or differently cased name, so every statement is empty and the
// loader opens nothing.
KarrowLayoutSql KarrowLayoutStatements(const QString &layout) {
  static const QHash<QString, KarrowLayoutSql> all = statements();
  return all.value(layout);
}

}  // namespace hv::bookingreports
