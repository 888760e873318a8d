#pragma once
// A test's own statements (a fixture's set-up, checks read straight from the
// embedded suite, often in SQLite's dialect) are not the program's T-SQL:
// sent inside ownSql(...) or while a TestOwnSql lives, they are recorded
// apart from the program's texts for the T-SQL check (HALVERN_SQL_CAPTURE,
// marked "tests": not counted as the program's, not refused), and pass
// while the program holds its writes back.
#include <utility>

#include "platform/db/sqlcapture.h"
#include "platform/db/writehold.h"

namespace hv::test {

// Nor does a hold of the program's writes (writehold.h) refuse them, nor
// does a tap (sqlcapturetap.h) hear them.
struct TestOwnSql {
  hv::db::SqlCaptureTestsOwn capture;
  hv::db::WriteHoldPause holds;
};

template <class F>
decltype(auto) ownSql(F &&f) {
  const TestOwnSql own;
  return std::forward<F>(f)();
}

}  // namespace hv::test
