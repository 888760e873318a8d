#pragma once
// Demo housing, made after the bookings: a few current bookings of the main
// jail placed in its configured cells and beds (the booking rows' cell
// columns, the beds in use and the cells' head counts agree), one bed
// reserved for another current booking whose pending reservation movement
// names it, and a keep-from pair between two inmates of one dorm. The same
// bookings give the same rows; the number of movements stays as asked.
#include "schema/suite/demodata.h"

namespace hv::schema {

class SqliteFile;

void generateHousingDemoData(SqliteFile &jail, SqliteFile &empmast, const DemoSize &size);

// The beds the demo places bookings in, in order, and the bed it reserves.
inline constexpr int kDemoHousedBeds[] = {1010101, 1010102, 1010201, 1110101, 1210101};
inline constexpr int kDemoReservedBed = 1010202;

}  // namespace hv::schema
