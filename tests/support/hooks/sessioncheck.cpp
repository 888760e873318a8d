// Linked into every test program: a statement that one connection sends to
// a database while another connection of the program holds an open write
// transaction there fails the running test. On SQL Server the two are
// separate sessions and the statement would wait for a transaction that
// cannot end; the embedded suite the tests run on shares one handle and
// would never show it.
#include <QTest>

#include <cstdio>

#include "platform/db/connection.h"
#include "platform/db/sessioncheck.h"
#include "support/sessioncheckpause.h"

namespace {

int pauses = 0;

const bool installed = [] {
  hv::db::setSessionConflictHandler([](const hv::db::SessionConflict &c) {
    if (pauses > 0) return;
    const QString message =
        QStringLiteral("Connection \"%1\" sent a statement to database %2 while connection \"%3\" holds an open write "
                       "transaction on it (on SQL Server a second session, which would wait for that transaction): %4")
            .arg(c.sender, c.database, c.holder, c.statement.simplified());
    if (!QTest::currentTestFunction()) {
      std::fprintf(stderr, "FAIL (outside a test function): %s\n", qPrintable(message));
      std::fflush(stderr);
      std::abort();
    }
    if (QTest::currentTestFailed()) {
      std::fprintf(stderr, "also: %s\n", qPrintable(message));
      return;
    }
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
  });
  return true;
}();

}  // namespace

hv::test::SessionCheckPause::SessionCheckPause() { ++pauses; }
hv::test::SessionCheckPause::~SessionCheckPause() { --pauses; }
