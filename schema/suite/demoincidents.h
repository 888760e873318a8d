#pragma once
// Demo rows of the incident report screens on the record view's demo
// booking: its own incident, open, with persons (one with a statement), an
// institutional charge, an unfinished narrative and an attachment; and the
// incident he is named in, approved, with finished narratives and a charge.
// Beside the suite configuration, JailConfig.Ini gives the signing roles'
// captions: one role has an empty caption (not used at the demo site) and
// one has none (shown as "Not Applicable").
#include <QString>

#include "schema/suite/sqlitefile.h"

namespace hv::schema {

void generateIncidentDemoData(SqliteFile &jail);
void writeDemoJailConfigIni(const QString &configDir);

}  // namespace hv::schema
