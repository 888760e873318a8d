#pragma once
// Demo billing periods, made after the bookings: the first two current
// bookings of the main jail are held for the Ashby police (a closed period
// billed to the sheriff's office, then an open one billed to Ashby, and
// the booking rows name Ashby), and the first released booking of the main
// jail has one period that ended at its release.
namespace hv::schema {

class SqliteFile;

void generateJurisdictionDemoData(SqliteFile &jail);

}  // namespace hv::schema
