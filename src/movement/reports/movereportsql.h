#pragma once
// The statements of the movement reports. Each is written so that SQL
// Server and the embedded suite both run it: the scheduled date and time
// combine with DATEADD, dates go in as literals of the connection's dialect
// (GetSQLTimeStamp), and a movement is pending when neither its completed
// nor its cancelled flag is true (a NULL flag reads as false).
#include <QString>

namespace hv::movement {

// A scheduled range, both ends included: the start (seconds :00) and the
// end (seconds :59) as the quoted date-time literals GetSQLTimeStamp writes.
struct TScheduleRange {
  QString Start, End;
};

// Neither completed nor cancelled.
QString PendingMoveCondition();
// The scheduled date and time of a movement (alias m) as one date-time.
QString ScheduleExpression();
// Scheduled within the range (both ends included).
QString ScheduleRangeCondition(const TScheduleRange &range);

// Pending movements of active (KARROW, :RELEASED) or inactive (KRHISTO)
// inmates at :FACICODE in the range; with a destination (:DEST, a LIKE
// pattern) ordered by schedule, otherwise by date and name.
QString MovesInRangeSql(const TScheduleRange &range, bool active, bool byDestination);
// Pending first appearances of active or inactive inmates at :FACICODE in
// the range, ordered by court or by destination, then name.
QString FirstAppearancesInRangeSql(const TScheduleRange &range, bool active, bool byCourt);
// Pending first appearances of active inmates at :FACICODE on the day
// :SCHMOVDATE, ordered by court or by destination, then name.
QString FirstAppearancesOfDaySql(bool byCourt);
// Pending unscheduled movements of active inmates at :FACICODE.
QString UnscheduledMovesSql();
// Pending movements of active or inactive inmates (:Released) at
// :FACICODE in the range, each with the configured movement its
// destination belongs to (MOVEMENT; cell moves under "MOVE TO CELL" and
// "REMOVE FROM CELL"; NULL, last, for a destination that is no configured
// movement), ordered by movement, date, name and movement number.
QString GroupedMovesSql(const TScheduleRange &range, bool active);

// The inmate of a booking (:BOOKNO) at the facility (:FACICODE), current or
// released.
QString InmateOfBookingSql();
// A booking's movements at the facility (:BOOKNO, :FACICODE) by movement
// number; `selectedOnly` limits them to the movement :UNIQUEKEY.
QString InmateMovesSql(bool selectedOnly);

}  // namespace hv::movement
