#pragma once
// Small fixtures for the report engine tests: a movement-like pipeline
// and helpers that generate a report and read back its text.
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/report/pipeline.h"
#include "platform/report/report.h"

namespace hv::test {

// Movements: BOOKNO, NAME, MOVENO, DEST, COURT, COMMENTS, COMPLETE, AMOUNT,
// SCHMOVDATE; rows sorted by BOOKNO then MOVENO. `perBooking` movements for
// each of `bookings` bookings ("B001", "B002", ...), each of amount 10.
std::unique_ptr<hv::report::MemoryPipeline> movements(int bookings, int perBooking);

// Page texts of a generated document.
QStringList pageTexts(hv::report::Report &report);

}  // namespace hv::test
