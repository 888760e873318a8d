#include "schema/suite/demojurisdiction.h"

#include "schema/suite/sqlitefile.h"

namespace hv::schema {

void generateJurisdictionDemoData(SqliteFile &jail) {
  const QString context = QStringLiteral("demo jurisdiction history");
  // Current bookings: two periods each; the second starts two days after
  // the booking and is still open.
  jail.exec(QStringLiteral(
                "CREATE TEMP TABLE demo_billed AS SELECT BOOKNO, ECSOID, BOOKDATE, BOOKTIME FROM KARROW "
                "WHERE FACICODE = 'MAIN' AND IFNULL(NAMERELEAS, 0) = 0 AND BOOKDATE IS NOT NULL ORDER BY BOOKNO LIMIT 2"),
            context);
  jail.exec(QStringLiteral(
                "INSERT INTO JURISDICTIONHISTORY (BookNo, MNINo, StartDate, StartTime, EndDate, EndTime, JurisdictionCode, "
                "  Jurisdiction, Comments, UNIQUEKEY) "
                "SELECT BOOKNO, ECSOID, BOOKDATE, IFNULL(BOOKTIME, '1899-12-30 00:00:00'), datetime(BOOKDATE, '+2 days'), "
                "  '1899-12-30 09:00:00', 'HCSO', 'Halvern County Sheriff''s Office', 'Held on the county''s own charges.', "
                "  substr('DJ' || BOOKNO || '000000000000000000', 1, 20) || 'A1' FROM demo_billed"),
            context);
  jail.exec(QStringLiteral(
                "INSERT INTO JURISDICTIONHISTORY (BookNo, MNINo, StartDate, StartTime, JurisdictionCode, Jurisdiction, "
                "  Comments, UNIQUEKEY) "
                "SELECT BOOKNO, ECSOID, datetime(BOOKDATE, '+2 days'), '1899-12-30 09:00:00', 'APD', "
                "  'Ashby Police Department', 'Held for Ashby on its warrant.', "
                "  substr('DJ' || BOOKNO || '000000000000000000', 1, 20) || 'B2' FROM demo_billed"),
            context);
  jail.exec(QStringLiteral("UPDATE KARROW SET JURISDICTIONCODE = 'APD', JURISDICTION = 'Ashby Police Department', "
                           "OTHERCOUNTY = 1 WHERE BOOKNO IN (SELECT BOOKNO FROM demo_billed)"),
            context);
  // A released booking: one period, ended at the release.
  jail.exec(QStringLiteral(
                "INSERT INTO JURISDICTIONHISTORY (BookNo, MNINo, StartDate, StartTime, EndDate, EndTime, JurisdictionCode, "
                "  Jurisdiction, Comments, UNIQUEKEY) "
                "SELECT BOOKNO, ECSOID, BOOKDATE, IFNULL(BOOKTIME, '1899-12-30 00:00:00'), RELDATE, RELTIME, 'APD', "
                "  'Ashby Police Department', 'Held for Ashby until released.', "
                "  substr('DJ' || BOOKNO || '000000000000000000', 1, 20) || 'C3' FROM "
                "  (SELECT * FROM KRHISTO WHERE FACICODE = 'MAIN' AND BOOKDATE IS NOT NULL AND RELDATE IS NOT NULL "
                "   ORDER BY BOOKNO LIMIT 1)"),
            context);
  jail.exec(QStringLiteral("UPDATE KRHISTO SET JURISDICTIONCODE = 'APD', JURISDICTION = 'Ashby Police Department', "
                           "OTHERCOUNTY = 1 WHERE UNIQUEKEY IN (SELECT k.UNIQUEKEY FROM KRHISTO k JOIN JURISDICTIONHISTORY j "
                           "ON j.BookNo = k.BOOKNO WHERE j.UNIQUEKEY LIKE 'DJ%C3')"),
            context);
  jail.exec(QStringLiteral("DROP TABLE demo_billed"), context);
  // Every other current booking is held by the county on its own charges,
  // with an inmate status (mostly pre-trial): the record view asks for
  // both before it closes.
  jail.exec(QStringLiteral("UPDATE KARROW SET JURISDICTIONCODE = 'HCSO', JURISDICTION = 'Halvern County Sheriff''s Office', "
                           "OTHERCOUNTY = 0 WHERE TRIM(IFNULL(JURISDICTION, '')) = ''"),
            context);
  jail.exec(QStringLiteral("UPDATE KARROW SET INMATESTATUS = CASE CAST(substr(BOOKNO, -1) AS INTEGER) "
                           "WHEN 6 THEN 'SN' WHEN 7 THEN 'SN' WHEN 8 THEN 'HD' WHEN 9 THEN 'WR' ELSE 'PT' END "
                           "WHERE TRIM(IFNULL(INMATESTATUS, '')) = ''"),
            context);
  jail.exec(QStringLiteral("UPDATE KARROW SET INMATESTATUSDESC = (SELECT s.INMATESTATUSDESC FROM CFGINMATESTATUS s "
                           "WHERE s.INMATESTATUS = KARROW.INMATESTATUS) WHERE TRIM(IFNULL(INMATESTATUSDESC, '')) = ''"),
            context);
  // An inmate on work release has the booking's work release flag and a
  // work release type.
  jail.exec(QStringLiteral("UPDATE KARROW SET WORKRELEASE = 1, WORKRELTYPE = CASE CAST(substr(BOOKNO, -2, 1) AS INTEGER) % 3 "
                           "WHEN 0 THEN 'DAY' WHEN 1 THEN 'NIGHT' ELSE 'WKND' END "
                           "WHERE INMATESTATUS = 'WR' AND IFNULL(WORKRELEASE, 0) = 0"),
            context);
}

}  // namespace hv::schema
