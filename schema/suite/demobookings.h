#pragma once
// Demo data of the booking records, made after the bookings: the persons of
// the master name index behind every booking (with addresses, phones and
// occupations), court cases with charges, dispositions and victims, arrest
// reports with their charges, persons and bond decisions, events with the
// persons involved, medical screenings, property groups, visitors with
// their visit log and scheduled visits, check-ins, location tracking,
// officer-log entries, watches, special requirements, skills, sentence
// adjustments and crime-information-center requests with their replies.
// The same bookings and the same seed give the same rows.
#include "schema/suite/demodata.h"

namespace hv::schema {

class SqliteFile;

struct BookingDemoDatabases {
  SqliteFile *jail = nullptr;     // with its bookings and officers' movements made
  SqliteFile *empmast = nullptr;  // with its officers
  SqliteFile *mni = nullptr;
  SqliteFile *mbi = nullptr;
  SqliteFile *arrest = nullptr;
  SqliteFile *quentar = nullptr;
};

void generateBookingDemoData(const BookingDemoDatabases &dbs, const DemoSize &size);

}  // namespace hv::schema
