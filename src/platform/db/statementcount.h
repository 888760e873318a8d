#pragma once
// How many requests the program's connections have sent to their
// databases since it started (statements, procedure calls, transaction
// starts, stored values opened): one a call, counted before it is sent.
// Lets a test or a benchmark tell that a window nobody touches sends
// nothing.
#include <QtGlobal>

namespace hv::db {

quint64 statementsSent();

}  // namespace hv::db
