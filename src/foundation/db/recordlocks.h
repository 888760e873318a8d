#pragma once
// Where the record-lock tables of the suite's datasets are written, and
// the sweep of those left by killed programs (see nvdatasets.h).
#include <functional>

#include "platform/db/connection.h"

// The connection the record-lock tables of `data`'s rows are written
// through. On SQL Server `data` itself: a global temporary table lives as
// long as the session that made it, and creating or dropping one joins
// that session's transaction, atomic with the rest. In the embedded suite
// a connection of its own to the suite folder's tempdb file (a child of
// `data`): a transaction is atomic there only within one file, so the lock
// tables' writes stay out of the data transactions and commit on their own
// (a lock taken or dropped inside a transaction that rolls back stays
// taken or dropped; the dataset that holds it drops it on post, cancel or
// close).
hv::db::Connection *RecordLockConnection(hv::db::Connection *data);

// Drops the lock tables of the embedded suite whose holders (programs of
// this computer) no longer run: a program killed while it edited a row
// leaves its lock table behind. Answers how many were dropped. SQL Server
// drops a global temporary table itself when its session ends: nothing to
// do there.
int SweepAbandonedRecordLocks(hv::db::Connection *data);

// Sweeps once per suite folder and program run (the suite's connections
// call it when they connect).
void SweepAbandonedRecordLocksOnce(hv::db::Connection *data);

// Test aid: called while a lock left by a program that no longer runs is
// being taken over, after its holder was read and before its table is
// dropped (inside the lock connection's write transaction). Off in the
// program.
void SetRecordLockTakeOverHook(std::function<void(const QString &lockName)> hook);
