#pragma once
// A test's own statements (a fixture's set-up, checks read straight from the
// embedded suite, often in SQLite's dialect) are not the program's T-SQL:
// sent inside ownSql(...) or while a TestOwnSql lives, they are kept out of
// the texts recorded for the T-SQL check (HALVERN_SQL_CAPTURE).
#include <utility>

#include "platform/db/sqlcapture.h"

namespace hv::test {

using TestOwnSql = hv::db::SqlCapturePause;

template <class F>
decltype(auto) ownSql(F &&f) {
  const TestOwnSql own;
  return std::forward<F>(f)();
}

}  // namespace hv::test
