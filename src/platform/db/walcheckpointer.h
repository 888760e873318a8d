#pragma once
// Checkpoints of the embedded suite's write-ahead logs.
//
// A commit is durable once its log frames are synced (the connections run
// with synchronous FULL); copying the frames into the database file (the
// checkpoint) may come later. SQLite's own policy checkpoints inside the
// commit that brings the log past 1,000 pages, so that one commit pays
// for copying and syncing everything the log holds. The handles of the
// suite keep that policy for ordinary logs; a log grown large (a big
// attachment, an import) is checkpointed instead on a connection of its
// own on a background thread, after the commit has returned and the log
// has had no new request for half a second (the value just written is
// usually read again at once; the copy waits for a quiet moment). A crash
// before that checkpoint loses nothing: the next connection to open the
// file reads the log.
#include <QString>

struct sqlite3;

namespace hv::db {

// Installs the checkpoint policy on a connection (its main database and
// every database attached to it later).
void installWalCheckpointPolicy(sqlite3 *db);

// Log size, in frames, from which the checkpoint runs in the background.
constexpr int kBackgroundCheckpointFrames = 4096;

// Waits until every background checkpoint asked for so far has run (for
// tests and orderly shutdown); true when there was nothing left to wait for
// within `timeoutMs`.
bool waitForBackgroundCheckpoints(int timeoutMs = 30000);

// How many background checkpoints have run in this process.
int backgroundCheckpointsRun();

}  // namespace hv::db
