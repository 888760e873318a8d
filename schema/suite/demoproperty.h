#pragma once
// Demo property of the demo booking (the first current adult one): a group
// at the default location with items in two containers, cash in a
// container and in the inmate account, an item kept by the inmate, an item
// with a photo and one released item, and a second, released group; the
// containers' availability follows.
#include "schema/suite/sqlitefile.h"

namespace hv::schema {

void generatePropertyDemoData(SqliteFile &jail);

}  // namespace hv::schema
