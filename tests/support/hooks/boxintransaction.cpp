// Linked into every test program: a message box shown (or answered by a
// test's responder) while a connection of the program holds its own open
// transaction is reported on standard error, and fails the running test
// while a hv::test::NoBoxInTransaction lives (support/boxintransaction.h).
#include <QTest>

#include <cstdio>

#include "platform/db/sessioncheck.h"
#include "platform/ui/messagebox.h"
#include "support/boxintransaction.h"

namespace {

int strict = 0;

const bool installed = [] {
  hv::ui::setMessageGuard([](const hv::ui::MessageRequest &request) {
    const QString holder = hv::db::transactionHolder();
    if (holder.isEmpty()) return;
    const QString message = QStringLiteral("A message box was shown while connection \"%1\" holds an open transaction "
                                           "(other workstations wait for its locks while the box waits): %2")
                                .arg(holder, request.text.simplified());
    if (strict == 0 || !QTest::currentTestFunction() || QTest::currentTestFailed()) {
      std::fprintf(stderr, "box inside a transaction: %s\n", qPrintable(message));
      return;
    }
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
  });
  return true;
}();

}  // namespace

hv::test::NoBoxInTransaction::NoBoxInTransaction() { ++strict; }
hv::test::NoBoxInTransaction::~NoBoxInTransaction() { --strict; }
