// Linked into every test program: a message box shown (or answered by a
// test's responder) while a connection of the program holds its own open
// transaction fails the running test. Outside a test function (or in one
// that failed already) it is reported on standard error.
#include <QTest>

#include <cstdio>

#include "platform/db/sessioncheck.h"
#include "platform/ui/messagebox.h"

namespace {

const bool installed = [] {
  hv::ui::setMessageGuard([](const hv::ui::MessageRequest &request) {
    const QString holder = hv::db::transactionHolder();
    if (holder.isEmpty()) return;
    const QString message = QStringLiteral("A message box was shown while connection \"%1\" holds an open transaction "
                                           "(other workstations wait for its locks while the box waits): %2")
                                .arg(holder, request.text.simplified());
    if (!QTest::currentTestFunction() || QTest::currentTestFailed()) {
      std::fprintf(stderr, "box inside a transaction: %s\n", qPrintable(message));
      return;
    }
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
  });
  return true;
}();

}  // namespace
