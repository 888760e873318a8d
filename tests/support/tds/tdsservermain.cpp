// halvern-tdsserver: the TDS test server on its own, for trying a driver by
// hand. halvern-tdsserver <suite data folder> <log file> [port [--new-tempdb]]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "booking_data/karrowroutines.h"
#include "foundation/access/signinroutines.h"
#include "tds/tdsserver.h"

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: halvern-tdsserver <folder of the suite's .db files> <log file> [port [--new-tempdb]]\n");
    return 2;
  }
  hv::test::tds::ServerOptions options;
  options.dataFolder = QString::fromLocal8Bit(argv[1]);
  options.logFile = QString::fromLocal8Bit(argv[2]);
  options.port = argc > 3 ? std::atoi(argv[3]) : 0;
  options.newTempdb = argc > 4 && std::strcmp(argv[4], "--new-tempdb") == 0;
  // A site's server holds these procedures and functions.
  options.registerRoutines = [] {
    hv::access::RegisterSignInRoutines();
    RegisterKarrowSuiteRoutines();
  };
  return hv::test::tds::runServer(options);
}
