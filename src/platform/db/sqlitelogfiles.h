#pragma once
// The file layer the embedded suite's databases are opened through.
//
// SQLite writes its write-ahead log a frame at a time: a 24-byte header and
// a page, two system calls per 4 KB page, and reads it back a page at a
// time. For a large transaction (a 100 MB attachment is 25,600 pages,
// sized first and then written in place, so that every page passes the log
// twice) those calls cost more than the bytes they move. This layer sits
// between SQLite and the operating system's files (it wraps SQLite's own
// file layer) and changes nothing but how the log's bytes travel:
//
// - writes to the log collect in a few 256 KB blocks and reach the file a
//   block at a time; reads that follow each other through the log read a
//   block at a time; scattered reads go straight to the file;
// - pages of zeros appended as new frames (a value being sized) are kept as
//   a record of their frame headers and first bytes, not written and read
//   back; they reach the file in order, filled from the record, where they
//   were not overwritten first;
// - everything collected reaches the file before the log is synced,
//   truncated or closed, before a commit is made visible to other
//   connections (the shared-memory barrier and locks of the database) and
//   before the write of a commit frame returns, so a commit is in the file,
//   and synced, exactly when it was without the layer;
// - the blocks are dropped whenever the database's locks change (the end of
//   a transaction), so a block never outlives the snapshot it was read in;
// - once 8 MB of a transaction's log has reached the file, the system is
//   asked to start writing it to the disk, so that the commit's sync waits
//   for little more than the last part.
//
// Database files, journals and temporary files pass through unchanged.
//
// One more thing the layer does for the log: SQLite 3.40 can write the
// frames of a commit without their checksums when, earlier in the same
// transaction, pages it had already spilled to the log were rewritten and
// then rolled back to a savepoint (it means to fill the checksums in at the
// commit and forgets to). Such a commit is seen by every connection but
// lost to a crash. When SQLite reads the checksum to start from, the layer
// writes the missing checksums of the commit's frames itself (the log's
// file format says how) and answers with the commit's last checksum.
#include <functional>

struct sqlite3_vfs;

namespace hv::db {

// The layer's name for sqlite3_open_v2 (registered on first use; SQLite's
// default stays the default for everybody else).
const char *suiteFileLayerName();

// Block size and number of blocks per open log.
constexpr int kLogBlockBytes = 256 * 1024;
constexpr int kLogBlocks = 8;
// Bytes of a transaction's log written to the file after which the system
// is asked to start writing them to the disk.
constexpr long long kLogWritebackBytes = 8LL * 1024 * 1024;

// Tests only: called before every write of a file opened through the
// layer (its path, the offset and size) and before every mapping of a
// database's shared index (the path of its "-shm" file, the region's
// offset and size); answering true makes that write or mapping fail as on
// a full disk. An empty function ends it.
void setFileWriteFaultForTesting(std::function<bool(const char *path, long long offset, int size)> fault);

}  // namespace hv::db
