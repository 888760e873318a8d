#pragma once
// Demo rows of the assessment instruments for the first current adult
// booking: one finished initial custody classification (scored on the
// demo points and thresholds, MEDIUM) and one finished suicide test run of
// the points template with its answers.
#include "schema/suite/sqlitefile.h"

namespace hv::schema {

void generateAssessmentDemoData(SqliteFile &jail, SqliteFile &empmast);

}  // namespace hv::schema
