#pragma once
// Demo rows of an event of several persons: on the third current adult
// booking an event with use of force, its inmate, a second inmate (who has
// the event's copy on his own booking), an officer and a visitor, and the
// incident report made from the event with the persons copied into it,
// and the event's disciplinary report and two minor infraction warnings.
#include "schema/suite/sqlitefile.h"

namespace hv::schema {

void generateEventDemoData(SqliteFile &jail);

}  // namespace hv::schema
