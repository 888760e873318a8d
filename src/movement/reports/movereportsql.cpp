#include "movement/reports/movereportsql.h"

namespace hv::movement {

namespace {

const QString kMoveColumns = QStringLiteral(
    "m.BOOKNO,m.ECSOID,j.LNAME,j.FNAME, j.MNAME,j.TITLE,m.DEST,m.COURT,m.MOVENO,m.COMMENTS,m.COMPLETE,m.CANCELED, "
    "m.SCHMOVTIME,m.SCHMOVDATE,m.FACILITY,m.JUDGE,m.CITY,m.STATE,m.VEHICLE, m.FIRSTAPPEAR,m.TRANSREQ,j.CELLNO");
const QString kFirstAppearanceColumns =
    QStringLiteral("m.BOOKNO,m.ECSOID,j.LNAME,j.FNAME,j.MNAME,j.TITLE,m.DEST,m.COURT, m.SCHMOVTIME,m.SCHMOVDATE,m.FACILITY");
const QString kNameOrder = QStringLiteral("j.LNAME,j.FNAME,j.MNAME");

QString bookings(bool active) { return active ? QStringLiteral("KARROW") : QStringLiteral("KRHISTO"); }

}  // namespace

QString PendingMoveCondition() { return QStringLiteral("ISNULL(m.COMPLETE, 0) = 0 AND ISNULL(m.CANCELED, 0) = 0"); }

QString ScheduleExpression() {
  return QStringLiteral("DATEADD(second, DATEDIFF(second, 0, dbo.JustTheTime(m.SCHMOVTIME)), dbo.JustTheDate(m.SCHMOVDATE))");
}

QString ScheduleRangeCondition(const TScheduleRange &range) {
  // The condition on the date alone lets the schedule index narrow the rows.
  const QString start = range.Start.trimmed(), end = range.End.trimmed();
  return QStringLiteral("(dbo.JustTheDate(m.SCHMOVDATE) BETWEEN dbo.JustTheDate(%1) AND dbo.JustTheDate(%2) AND %3 BETWEEN %1 AND %2)")
      .arg(start, end, ScheduleExpression());
}

QString MovesInRangeSql(const TScheduleRange &range, bool active, bool byDestination) {
  QString sql = QStringLiteral("SELECT ") + kMoveColumns + QStringLiteral(" FROM KRMOVE m (READUNCOMMITTED), ") +
                bookings(active) + QStringLiteral(" j (READUNCOMMITTED) WHERE ");
  if (active) sql += QStringLiteral("j.NAMERELEAS = :RELEASED AND ");
  sql += QStringLiteral("m.FACICODE = :FACICODE AND ");
  if (byDestination) sql += QStringLiteral("m.DEST LIKE :DEST AND ");
  sql += QStringLiteral("m.BOOKNO = j.BOOKNO AND ") + PendingMoveCondition() + QStringLiteral(" AND ") +
         ScheduleRangeCondition(range);
  if (byDestination)
    sql += QStringLiteral(" ORDER BY dbo.JustTheDate(m.SCHMOVDATE),dbo.JustTheTime(m.SCHMOVTIME),") + kNameOrder +
           QStringLiteral(",m.MOVENO");
  else
    sql += QStringLiteral(" ORDER BY m.SCHMOVDATE,") + kNameOrder + QStringLiteral(",m.BOOKNO,m.MOVENO");
  return sql;
}

namespace {
QString firstAppearances(bool active, const QString &when, bool byCourt) {
  QString sql = QStringLiteral("SELECT ") + kFirstAppearanceColumns + QStringLiteral(" FROM KRMOVE m (READUNCOMMITTED), ") +
                bookings(active) + QStringLiteral(" j (READUNCOMMITTED) WHERE m.BOOKNO = j.BOOKNO AND ");
  if (active) sql += QStringLiteral("j.NAMERELEAS = 0 AND ");
  sql += QStringLiteral("m.FIRSTAPPEAR = 1 AND m.FACICODE = :FACICODE AND ") + PendingMoveCondition() +
         QStringLiteral(" AND ") + when;
  sql += byCourt ? QStringLiteral(" ORDER BY m.COURT,") : QStringLiteral(" ORDER BY m.DEST,");
  return sql + kNameOrder;
}
}  // namespace

QString FirstAppearancesInRangeSql(const TScheduleRange &range, bool active, bool byCourt) {
  return firstAppearances(active, ScheduleRangeCondition(range), byCourt);
}

QString FirstAppearancesOfDaySql(bool byCourt) {
  return firstAppearances(true, QStringLiteral("dbo.JustTheDate(m.SCHMOVDATE) = :SCHMOVDATE"), byCourt);
}

QString UnscheduledMovesSql() {
  return QStringLiteral(
             "SELECT m.BOOKNO,m.ECSOID,j.LNAME,j.FNAME,j.MNAME, j.TITLE,m.DEST,m.TRANSREQ,m.COMMENTS,m.TIME,m.SCHMOVDATE,"
             "m.FACILITY,m.DATE,m.MOVENO FROM KRMOVE m (READUNCOMMITTED),karrow j (READUNCOMMITTED) WHERE m.BOOKNO = "
             "j.BOOKNO AND j.NAMERELEAS = 0 AND m.FACICODE = :FACICODE AND m.SCHMOVDATE IS NULL AND ") +
         PendingMoveCondition() + QStringLiteral(" ORDER BY ") + kNameOrder;
}

QString GroupedMovesSql(const TScheduleRange &range, bool active) {
  // Each movement once, under its configured movement or, when its
  // destination is none, in a group of its own at the end.
  return QStringLiteral(
             "SELECT cfg.MOVEMENT, m.BOOKNO, m.ECSOID, j.LNAME, j.FNAME, j.MNAME, j.TITLE, m.DEST, m.COURT, m.MOVENO, "
             "m.COMMENTS, m.COMPLETE, m.CANCELED, dbo.JustTheTime(m.SCHMOVTIME) as SCHMOVTIME, m.SCHMOVDATE, m.FACILITY, "
             "m.JUDGE, m.CITY, m.STATE, m.VEHICLE, m.FIRSTAPPEAR, m.TRANSREQ, j.CELLNO FROM KRMOVE m (READUNCOMMITTED) "
             "INNER JOIN ") +
         (active ? QStringLiteral("Karrow") : QStringLiteral("KRHisto")) +
         QStringLiteral(
             " j (READUNCOMMITTED) ON m.BOOKNO = j.BOOKNO"
             " LEFT OUTER JOIN (SELECT DISTINCT MOVEMENT FROM CFGMOVE (READUNCOMMITTED)) cfg"
             " ON ((cfg.MOVEMENT = m.DEST) OR (m.DEST LIKE 'MOVE TO CELL%') AND (cfg.MOVEMENT = 'MOVE TO CELL')"
             " OR (m.DEST LIKE 'REMOVE FROM CELL%') AND (cfg.MOVEMENT = 'REMOVE FROM CELL'))"
             " WHERE j.NAMERELEAS = :Released AND m.FACICODE = :FACICODE AND ") +
         PendingMoveCondition() + QStringLiteral(" AND ") + ScheduleRangeCondition(range) +
         QStringLiteral(" ORDER BY CASE WHEN cfg.MOVEMENT IS NULL THEN 1 ELSE 0 END, cfg.MOVEMENT, m.SCHMOVDATE, ") +
         kNameOrder + QStringLiteral(", m.BOOKNO, m.MOVENO");
}

QString InmateOfBookingSql() {
  return QStringLiteral(
      "SELECT BOOKNO, ECSOID, CELLNO, LNAME, FNAME, MNAME, TITLE FROM KARROW_KRHISTO_VIEW (READUNCOMMITTED) WHERE "
      "FACICODE = :FACICODE AND BOOKNO = :BOOKNO ");
}

QString InmateMovesSql(bool selectedOnly) {
  const QString columns =
      selectedOnly
          ? QStringLiteral("m.BOOKNO,m.ECSOID,j.LNAME,j.FNAME,j.MNAME, j.TITLE,m.DEST,m.MOVENO,m.COMMENTS,m.COMPLETE,"
                           "m.CANCELED,m.SCHMOVTIME,m.TRANSREQ, m.SCHMOVDATE,m.FACILITY,m.COURT,m.JUDGE,m.CITY,m.STATE,"
                           "m.VEHICLE,m.FIRSTAPPEAR, j.CELLNO")
          : QStringLiteral("m.BOOKNO,m.ECSOID,j.LNAME,j.FNAME,j.MNAME, j.TITLE,m.DEST,m.MOVENO,m.COMMENTS,m.COMPLETE,"
                           "m.CANCELED,m.SCHMOVTIME,m.SCHMOVDATE, m.FACILITY,m.COURT,m.JUDGE,m.CITY,m.STATE,m.VEHICLE,"
                           "m.FIRSTAPPEAR,m.TRANSREQ");
  return QStringLiteral("SELECT ") + columns +
         QStringLiteral(" FROM KRMOVE m (READUNCOMMITTED) LEFT OUTER JOIN KARROW_KRHISTO_VIEW j (READUNCOMMITTED) ON "
                        "m.BookNo = j.BookNo WHERE m.BOOKNO = :BOOKNO AND m.FACICODE = :FACICODE ") +
         (selectedOnly ? QStringLiteral("AND m.UNIQUEKEY = :UNIQUEKEY ") : QString()) +
         QStringLiteral("ORDER BY m.MOVENO");
}

}  // namespace hv::movement
