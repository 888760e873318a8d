#include "support/testsupport.h"

#include <QStringList>
#include <QtGlobal>

namespace hv::test {
QString sourceDir() { return qEnvironmentVariable("HALVERN_SOURCE_DIR", QStringLiteral(HALVERN_TEST_SOURCE_DIR)); }
QString binaryDir() { return qEnvironmentVariable("HALVERN_BINARY_DIR", QStringLiteral(HALVERN_TEST_BINARY_DIR)); }
bool inTestSlice(int index) {
  const QStringList slice = qEnvironmentVariable("HALVERN_TEST_SLICE").split(QLatin1Char('/'));
  bool okK = false, okN = false;
  const int k = slice.size() == 2 ? slice[0].toInt(&okK) : 0;
  const int n = slice.size() == 2 ? slice[1].toInt(&okN) : 0;
  if (!okK || !okN || n < 1 || k < 0 || k >= n) return true;
  return index % n == k;
}
}  // namespace hv::test
