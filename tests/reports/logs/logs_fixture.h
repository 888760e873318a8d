#pragma once
// The officer-log and watch-log reports' suite: the booking module's demo
// fixture with the master configuration, and a test facility (TSTF) with
// its own dorms, cells, bookings, watches, log codes and officer-log
// entries:
//
//   dorms   TSTF A "Alpha dorm" (cell A-101), TSTF B "Bravo dorm" (cell
//           B-201); OTHF A "Other facility dorm" (same code, another
//           facility)
//   bookings 1 current, WATCHER WALLY W JR, in A-101; 2 current, CELLESS
//           CARL, no cell; 3 released (KRHISTO), RELEASED RITA R, in B-201
//   watches W1 booking 1, suicide watch, open; W2 booking 2, medical watch,
//           open, no entries; W3 booking 1, completed; W4 booking 3, open
//   entries (KRLOG, code TW unless said) linked to booking 1:
//           L1 2026-12-10 08:14:59 "Before the range" (W1)
//           L2 2026-12-10 08:15:00 RTF "Inmate calm" with "calm" bold (W1)
//           L3 2026-12-10 17:40:30 no entry text (W1), high priority
//           L4 2026-12-10 17:41:00 "After the range" (W1)
//           L6 2026-12-11 12:00:00 code TV "O'Brien's visit" (no watch)
//           L7 2026-12-12 09:00:00 code T'Q "Quoted code"
//           linked to booking 3: L5 2026-12-08 09:30:00 "Released inmate's
//           watch" (W4)
//   log codes TW "TEST WATCH ROUND", TV "TEST VISIT", T'Q "ZZ QUOTED CODE",
//           TX "TEST UNUSED"
#include <QString>
#include <QVariant>

#include <memory>

#include "karrow_fixture.h"

class TdtmMastCfg;

namespace logs_test {

QString book(int n);    // "TST26LOG00000n"
QString person(int n);  // "TSTMNI00000n"
QString watch(int n);   // UniqueKey of Wn
QString logNo(int n);   // "TSTLOG000n"

class LogSuite {
 public:
  LogSuite();
  ~LogSuite();
  karrow_test::KarrowSuite &karrow() { return *karrow_; }
  QVariant scalar(const QString &sql, const hv::db::ParamValues &params = {});
  void execute(const QString &sql, const hv::db::ParamValues &params = {});
  // Audit rows of a print: "KEY1|KEY2|KEY3|USER_ID|NOTE1|NOTE2|EVENT_TABLE|EVENT" per row.
  QStringList printRows(const QString &eventTable);

 private:
  std::unique_ptr<karrow_test::KarrowSuite> karrow_;
  std::unique_ptr<TdtmMastCfg> mastCfg_;
};

}  // namespace logs_test
