#include "support/testsupport.h"

#include <QtGlobal>

namespace hv::test {
QString sourceDir() { return qEnvironmentVariable("HALVERN_SOURCE_DIR", QStringLiteral(HALVERN_TEST_SOURCE_DIR)); }
QString binaryDir() { return qEnvironmentVariable("HALVERN_BINARY_DIR", QStringLiteral(HALVERN_TEST_BINARY_DIR)); }
}  // namespace hv::test
