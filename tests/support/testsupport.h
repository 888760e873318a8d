#pragma once
// Small helpers shared by the tests.
#include <QString>

namespace hv::test {
// The source tree and the build tree (set by CTest for every test).
QString sourceDir();
QString binaryDir();
}  // namespace hv::test
