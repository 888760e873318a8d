#pragma once
// Small helpers shared by the tests.
#include <QString>

namespace hv::test {
// The source tree and the build tree (set by CTest for every test).
QString sourceDir();
QString binaryDir();
// Whether row `index` of a long data table belongs to this run. A table
// registered as several CTest tests side by side gives each of them
// HALVERN_TEST_SLICE="k/n" (k from 0): that test runs the rows whose
// index is k modulo n. Without it (a run by hand) every row runs.
bool inTestSlice(int index);
}  // namespace hv::test
