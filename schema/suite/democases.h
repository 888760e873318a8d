#pragma once
// Demo court cases of two current adult bookings (the second and third by
// booking number): each case with charges, a disposition and a victim,
// one victim a juvenile, and for the second booking's inmate an arrest
// report ready for import (finished, not yet in a case, two charges, an
// officer's bond and a victim).
#include "schema/suite/sqlitefile.h"

namespace hv::schema {

void generateCaseDemoData(SqliteFile &jail, SqliteFile &arrest, SqliteFile &mni);

}  // namespace hv::schema
