#pragma once
// While it lives, the program finds its suite configuration file in a test
// suite, as a program installed in <suite>/NOLVANE.APP/Halvern does: data
// modules created meanwhile connect to that suite.
//
//   hv::test::TempSuite suite;
//   hv::test::ProgramInSuite place(suite);
//   TdtmSharedINI module;
#include <QString>

#include "foundation/config/nolvaneini.h"
#include "support/suite_fixture.h"

namespace hv::test {

class ProgramInSuite {
 public:
  explicit ProgramInSuite(const TempSuite &suite) {
    hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
        suite.root() + QStringLiteral("/NOLVANE.APP/Halvern/Halvern"), QStringLiteral("/"), {}});
  }
  ~ProgramInSuite() { hv::config::setSuiteSearchPlaces(std::nullopt); }
  ProgramInSuite(const ProgramInSuite &) = delete;
  ProgramInSuite &operator=(const ProgramInSuite &) = delete;
};

}  // namespace hv::test
