#pragma once
// Demo rows that give one current booking (the first adult one, whose
// keep-from entries and mug shots the record view demo already made) a row
// on every tab of the inmate record view: two medical screenings, a housing
// and needs interview and a PREA interview (made from the booking as the
// assessment records' Add makes them), property,
// issued property, an event, a visitor, a victim, an officer-log entry, a
// watch, a special requirement, skills and incidents (one of the inmate's
// own, one he is named in, one of another inmate).
#include "schema/suite/sqlitefile.h"

namespace hv::schema {

void generateRecordTabsDemoData(SqliteFile &jail, SqliteFile &cfg);

// Gives one released booking (the first whose property went back to the
// inmate at the release) what an inmate's stay leaves on the record view's
// tabs beside his property group: the group's items, handed back with it,
// a medical screening, a person on his visitor list, allowed, with a visit
// he had, and an event with his own person row, all within the stay.
void generateReleasedRecordTabsDemoData(SqliteFile &jail);

}  // namespace hv::schema
