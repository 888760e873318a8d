/*
 * Builds and releases the demo suite used by the booking data tests. The constructor runs the
 * optional preparation, points the configuration search at the suite's application folder, then
 * creates the access, shared settings, jail configuration and booking modules in that order, and
 * finally connects the fixture's own jail connection. The destructor releases the modules in the
 * reverse order and then clears the search places. scalar and execute run a test's statements on
 * that connection, each under a TestOwnSql guard.
 */
#include "karrow_fixture.h"

#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "support/testsql.h"

namespace karrow_test {

KarrowSuite::KarrowSuite(const std::function<void(const hv::test::TempSuite &)> &prepare)
    : suite_(std::make_unique<hv::test::TempSuite>()) {
  if (prepare) prepare(*suite_);
  // The program runs from the suite's application folder, so that the
  // usual search finds its Nolvane.ini.
  hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
      suite_->root() + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), QStringLiteral("/"), {}});
  access_ = std::make_unique<TdtmAccess>();
  shared_ = std::make_unique<TdtmSharedINI>();
  jailCfg_ = std::make_unique<TdtmJAILCFG>();
  karrow_ = std::make_unique<TdtmKarrow>();
  jail_.setConnectionString(suite_->jailConnectionString());
}

// dtmJailMNI is deleted first; deleting a null pointer does nothing, so a suite whose test never
// made that module tears down the same way.
KarrowSuite::~KarrowSuite() {
  // Modules made on first use belong to this suite.
  delete dtmJailMNI;
  karrow_.reset();
  jailCfg_.reset();
  shared_.reset();
  access_.reset();
  // The search places are cleared only after every module is gone, which undoes what the
  // constructor set.
  hv::config::setSuiteSearchPlaces(std::nullopt);
}

QVariant KarrowSuite::scalar(const QString &sql, const hv::db::ParamValues &params) {
  const hv::test::TestOwnSql ownSql;
  const auto rs = jail_.select(sql, params);
  // Only the first column of the first row is returned; with no row, the result is a null
  // QVariant.
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}

void KarrowSuite::execute(const QString &sql, const hv::db::ParamValues &params) {
  const hv::test::TestOwnSql ownSql;
  jail_.execute(sql, params);
}

}  // namespace karrow_test
