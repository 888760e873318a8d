#pragma once
// Demo data of the embedded suite: facilities, officers with their users and
// rights, persons with current and released bookings, keep-from pairs and
// movements, made deterministically from a seed and a reference time.
#include <QDateTime>
#include <QString>

namespace hv::schema {

class SqliteFile;

struct DemoSize {
  int facilities = 4;
  int movements = 4000;
  int currentBookings = 0;   // 0: follows from movements and facilities
  int releasedBookings = 0;  // 0: follows from movements and facilities
  int officers = 0;          // 0: follows from facilities
  quint64 seed = 1;
  QDateTime now;  // the demo's present; invalid: the current time (to the minute)
};

// The counts a DemoSize comes to.
struct DemoCounts {
  int facilities = 0;
  int movements = 0;
  int currentBookings = 0;
  int releasedBookings = 0;
  int officers = 0;
  int pastDays = 0;    // movements reach back this many days
  int futureDays = 0;  // and are scheduled up to this many days ahead
  QDateTime now;
};
DemoCounts demoCounts(const DemoSize &size);

// The databases the demo data goes into, with their tables already made.
struct DemoDatabases {
  SqliteFile *jail = nullptr;
  SqliteFile *empmast = nullptr;
  SqliteFile *userAccess = nullptr;
  SqliteFile *mni = nullptr;  // aliases and street names; none without it
};

void generateDemoData(const DemoDatabases &dbs, const DemoSize &size);

// A 22-character unique key in the suite's form, from 128 bits (the
// digits of a GUID).
QString uniqueKeyFromBits(quint64 high, quint64 low);

}  // namespace hv::schema
