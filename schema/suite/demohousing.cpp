#include "schema/suite/demohousing.h"

#include <QDateTime>
#include <QStringList>

#include <iterator>

#include "schema/suite/sqlitefile.h"

namespace hv::schema {

namespace {

QString quoted(const QString &s) { return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }

}  // namespace

void generateHousingDemoData(SqliteFile &jail, SqliteFile &empmast, const DemoSize &size) {
  const QDateTime now = demoCounts(size).now;
  // The officer who reserved the bed: the first employee with a user.
  const auto officers = empmast.select(
      QStringLiteral("SELECT e.UniqueKey FROM EMPMAST e JOIN Users u ON u.PerNo = e.PERNO ORDER BY e.PERNO LIMIT 1"));
  const QString officer = officers.isEmpty() ? QString() : officers.front().value(0);

  QStringList beds;
  int slot = 0;
  for (int bed : kDemoHousedBeds) beds << QStringLiteral("(%1, %2)").arg(++slot).arg(bed);

  // The first current bookings of the main jail in booking order, each
  // with its bed.
  jail.exec(QStringLiteral(
                "CREATE TEMP TABLE demo_housing AS "
                "WITH b AS (SELECT BOOKNO, UNIQUEKEY, ECSOID, ROW_NUMBER() OVER (ORDER BY BOOKNO) AS n FROM KARROW "
                "           WHERE FACICODE = 'MAIN' AND IFNULL(NAMERELEAS, 0) = 0), "
                "     s(n, bedno) AS (VALUES %1) "
                "SELECT b.n AS n, b.BOOKNO AS BOOKNO, b.UNIQUEKEY AS BOOKKEY, b.ECSOID AS ECSOID, d.BEDNO AS BEDNO, "
                "  d.CELLKEY AS CELLKEY, c.PHASE AS PHASE, c.TOWER AS TOWER, c.FLOOR AS FLOOR, c.POD AS POD, "
                "  c.POD || '-' || c.CELLNO || '*' || d.BEDDESC AS SHORTTEXT, "
                "  c.FACILITY || ' | Phase ' || c.PHASE || ' | Tower ' || c.TOWER || ' | Floor ' || c.FLOOR || "
                "  ' | Pod ' || c.POD || ' | Cell ' || c.CELLNO || ' | ' || d.BEDDESC AS LONGTEXT "
                "FROM b JOIN s ON s.n = b.n JOIN CFGBED d ON d.BEDNO = s.bedno JOIN CFGCELL c ON c.CELLKEY = d.CELLKEY")
                .arg(beds.join(QStringLiteral(", "))),
            QStringLiteral("demo housing"));
  const int housed = int(std::size(kDemoHousedBeds));
  jail.exec(QStringLiteral(
                "UPDATE KARROW SET "
                "  CELLKEY = (SELECT CELLKEY FROM demo_housing h WHERE h.BOOKNO = KARROW.BOOKNO), "
                "  BED = (SELECT CAST(BEDNO AS TEXT) FROM demo_housing h WHERE h.BOOKNO = KARROW.BOOKNO), "
                "  PHASE = (SELECT PHASE FROM demo_housing h WHERE h.BOOKNO = KARROW.BOOKNO), "
                "  TOWER = (SELECT TOWER FROM demo_housing h WHERE h.BOOKNO = KARROW.BOOKNO), "
                "  FLOOR = (SELECT FLOOR FROM demo_housing h WHERE h.BOOKNO = KARROW.BOOKNO), "
                "  POD = (SELECT POD FROM demo_housing h WHERE h.BOOKNO = KARROW.BOOKNO), "
                "  CELLNO = (SELECT SHORTTEXT FROM demo_housing h WHERE h.BOOKNO = KARROW.BOOKNO), "
                "  CELLLOCATION = (SELECT LONGTEXT FROM demo_housing h WHERE h.BOOKNO = KARROW.BOOKNO) "
                "WHERE BOOKNO IN (SELECT BOOKNO FROM demo_housing WHERE n <= %1);"
                "UPDATE CFGBED SET AVAILABLE = 0 WHERE BEDNO IN (SELECT BEDNO FROM demo_housing WHERE n <= %1);"
                "UPDATE CFGCELL SET ONCELL = (SELECT COUNT(*) FROM KARROW k WHERE k.CELLKEY = CFGCELL.CELLKEY AND "
                "  IFNULL(k.NAMERELEAS, 0) = 0) "
                "WHERE CELLKEY IN (SELECT CELLKEY FROM CFGBED);")
                .arg(housed),
            QStringLiteral("demo housing"));

  // The reserved bed: for the first other current booking of the main jail
  // with a pending reservation movement, which now names that bed (the
  // demo keeps its number of movements).
  const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  jail.exec(QStringLiteral(
                "CREATE TEMP TABLE demo_reservation AS "
                "SELECT k.UNIQUEKEY AS BOOKKEY, m.UNIQUEKEY AS MOVEKEY FROM KARROW k JOIN KRMOVE m ON m.BOOKNO = k.BOOKNO "
                "WHERE k.FACICODE = 'MAIN' AND IFNULL(k.NAMERELEAS, 0) = 0 AND m.MOVETYPE = 'C' "
                "  AND m.DEST LIKE 'Reserve Cell - %' AND IFNULL(m.COMPLETE, 0) = 0 AND IFNULL(m.CANCELED, 0) = 0 "
                "  AND k.BOOKNO NOT IN (SELECT BOOKNO FROM demo_housing WHERE n <= %1) "
                "ORDER BY k.BOOKNO, m.MOVEINT LIMIT 1;"
                "UPDATE KRMOVE SET DEST = (SELECT 'Reserve Cell - ' || c.POD || '-' || c.CELLNO || '*' || d.BEDDESC "
                "    FROM CFGBED d JOIN CFGCELL c ON c.CELLKEY = d.CELLKEY WHERE d.BEDNO = %2), "
                "  CELLKEY = (SELECT CELLKEY FROM CFGBED WHERE BEDNO = %2) "
                "WHERE UNIQUEKEY IN (SELECT MOVEKEY FROM demo_reservation);"
                "UPDATE CFGBED SET ReserveBookFKey = (SELECT BOOKKEY FROM demo_reservation), "
                "  ReserveMoveFKey = (SELECT MOVEKEY FROM demo_reservation), ReservedByFKey = %3, ReserveDateTime = %4 "
                "WHERE BEDNO = %2 AND EXISTS (SELECT 1 FROM demo_reservation);"
                "DROP TABLE demo_reservation;")
                .arg(housed)
                .arg(kDemoReservedBed)
                .arg(officer.isEmpty() ? QStringLiteral("NULL") : quoted(officer), quoted(stamp)),
            QStringLiteral("demo housing"));

  // Two inmates of dorm A kept apart (the first and the third placed).
  jail.exec(QStringLiteral(
                "INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, MNAME, FACILITY, CELLNO, "
                "  VIC_UPDATE, KPFROM_COMMENTS, AddedOn, UNIQUEKEY) "
                "SELECT a.BOOKNO, a.ECSOID, b.BOOKNO, b.ECSOID, k.LNAME, k.FNAME, k.MNAME, k.FACILITY, k.CELLNO, NULL, "
                "  'Fought in the dorm', %1, %2 "
                "FROM demo_housing a, demo_housing b JOIN KARROW k ON k.BOOKNO = b.BOOKNO WHERE a.n = 1 AND b.n = 3 "
                "UNION ALL "
                "SELECT b.BOOKNO, b.ECSOID, a.BOOKNO, a.ECSOID, k.LNAME, k.FNAME, k.MNAME, k.FACILITY, k.CELLNO, NULL, "
                "  'Fought in the dorm', %1, %3 "
                "FROM demo_housing a, demo_housing b JOIN KARROW k ON k.BOOKNO = a.BOOKNO WHERE a.n = 1 AND b.n = 3;"
                "UPDATE KARROW SET KPFROM = 1 WHERE BOOKNO IN (SELECT BOOKNO FROM demo_housing WHERE n IN (1, 3));"
                "DROP TABLE demo_housing;")
                .arg(quoted(stamp), quoted(QStringLiteral("DemoDormKeepFromPair01")),
                     quoted(QStringLiteral("DemoDormKeepFromPair02"))),
            QStringLiteral("demo housing"));
}

}  // namespace hv::schema
