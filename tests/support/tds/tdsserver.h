#pragma once
// The TDS test server: a stand-in for SQL Server on the loopback address,
// for the FreeTDS ODBC driver. It runs what it is sent on a suite's
// embedded databases through the project's T-SQL translation and answers
// in SQL Server's forms, keeping the server rules a client must respect
// (docs/ARCHITECTURE.md, "The TDS test server"). A test fixture, not a
// product: tests start it through hv::test::TdsTestServer.
#include <QString>

#include <functional>

namespace hv::test::tds {

struct ServerOptions {
  QString dataFolder;  // the folder of the suite's <DATABASE>.db files
  QString logFile;     // every request, one line each, appended
  int port = 0;        // 0: a free port, printed as "PORT <n>" on standard output
  // Starts with tempdb made anew, as SQL Server does at its start: the
  // ##LOCK tables of sessions of an earlier run (ended without a word,
  // TdsTestServer::stop) are dropped.
  bool newTempdb = false;
  // Registers the procedures and functions beyond the suite's own, in each
  // session's process.
  std::function<void()> registerRoutines;
};

// Listens on 127.0.0.1 and serves each connection in a process of its own
// (a session of its own, as on the server), until the process is ended.
// Returns non-zero when it cannot listen.
int runServer(const ServerOptions &options);

}  // namespace hv::test::tds
