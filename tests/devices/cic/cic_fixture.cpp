/*
 * Builds the fixture for the CIC tests. CicSuite sets the officer's demo password variable,
 * creates a temporary suite and points the suite search at it, then copies the facade double
 * library into the program folder and loads it. It connects to the jail database, writes the
 * web-service address rows and then creates the data modules, which therefore see those rows.
 * FacadeDouble holds the dlopen handle of that copied library and calls its TestFacade_ exports by
 * name. The destructor releases everything in roughly the reverse order and resets the search
 * places.
 */
#include "cic_fixture.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>

#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "schema/suite/demosignin.h"
#include "support/testsql.h"
#include "support/testsupport.h"

namespace cic_test {

FacadeDouble::FacadeDouble(const QString &path) {
  // RTLD_NOW resolves every symbol while loading and RTLD_LOCAL keeps them out of the global
  // namespace; when loading fails handle_ stays null.
  handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
}
FacadeDouble::~FacadeDouble() {
  if (handle_) dlclose(handle_);
}
// Each call looks the name up again with dlsym, with no cache; a null handle gives a null pointer.
void *FacadeDouble::symbol(const char *name) const { return handle_ ? dlsym(handle_, name) : nullptr; }
QStringList FacadeDouble::calls() const {
  // The export returns one newline-separated log; SkipEmptyParts drops blank lines, so an empty
  // log gives an empty list.
  return QString::fromUtf8(fn<const char *(*)()>("TestFacade_Calls")()).split(u'\n', Qt::SkipEmptyParts);
}
void FacadeDouble::clearCalls() const { fn<void (*)()>("TestFacade_ClearCalls")(); }
void FacadeDouble::setLoginMode(int mode) const { fn<void (*)(int)>("TestFacade_SetLoginMode")(mode); }
// The C export takes an int, so the bool is passed as 1 or 0.
void FacadeDouble::setInitialized(bool value) const { fn<void (*)(int)>("TestFacade_SetInitialized")(value ? 1 : 0); }
void FacadeDouble::setQueryAnswer(const char *requestId) const {
  fn<void (*)(const char *)>("TestFacade_SetQueryAnswer")(requestId);
}
void FacadeDouble::addReplyAfterQuery(const char *requestId, const char *responseId) const {
  fn<void (*)(const char *, const char *)>("TestFacade_AddReplyAfterQuery")(requestId, responseId);
}
// ownThread is passed to the export as an int, and the export's int result is returned unchanged;
// the tests expect 0.
int FacadeDouble::raiseNewMessage(const char *requestId, const char *responseId, bool ownThread) const {
  return fn<int (*)(const char *, const char *, int)>("TestFacade_RaiseNewMessage")(requestId, responseId, ownThread);
}

CicSuite::CicSuite(bool withAddresses) {
  // Set before the temporary suite exists, so the suite and anything it signs in can already find
  // DEMO_FA's password.
  qputenv(qPrintable(hv::schema::demoPasswordVariable(QStringLiteral("DEMO_FA"))), kOfficerPassword.toUtf8());
  suite_ = std::make_unique<hv::test::TempSuite>();
  // The search places root at the temporary suite; the destructor resets them to std::nullopt.
  hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
      suite_->root() + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), QStringLiteral("/"), {}});
  QDir().mkpath(programFolder());
  facadePath_ = programFolder() + QStringLiteral("/Nolvane.CIC.Facade.so");
  // The library is copied into the program folder, and the double loads that copy, so the service
  // and the test share one loaded library and its recorded calls.
  QFile::copy(hv::test::binaryDir() + QStringLiteral("/testlibs/Nolvane.CIC.Facade.so"), facadePath_);
  double_ = std::make_unique<FacadeDouble>(facadePath_);
  // The connection must be set before setAddress, which writes through it.
  jail_.setConnectionString(suite_->jailConnectionString());
  if (withAddresses) {
    setAddress(QStringLiteral("CIC_WEB_SERVICE_URL"), QStringLiteral("https://cic.example/cic"));
    setAddress(QStringLiteral("CONFIG_WEB_SERVICE_URL"), QStringLiteral("https://cic.example/config"));
    setAddress(QStringLiteral("MESSAGING_WEB_SERVICE_URL"), QStringLiteral("https://cic.example/messaging"));
    setAddress(QStringLiteral("SWITCH_WEB_SERVICE_URL"), QStringLiteral("https://cic.example/switch"));
  }
  // The data modules come after the address rows, so anything they read at creation already sees
  // them.
  access_ = std::make_unique<TdtmAccess>();
  access_->SetUserName(QStringLiteral("DEMO_FA"), true);
  shared_ = std::make_unique<TdtmSharedINI>();
  jailCfg_ = std::make_unique<TdtmJAILCFG>();
  mastCfg_ = std::make_unique<TdtmMastCfg>();
  karrow_ = std::make_unique<TdtmKarrow>();
}

CicSuite::~CicSuite() {
  delete dtmJailMNI;
  // The booking query goes before karrow_, because it runs on dtmKarrow's dbJAIL connection.
  booking_.reset();
  karrow_.reset();
  mastCfg_.reset();
  jailCfg_.reset();
  shared_.reset();
  access_.reset();
  // The library is unloaded only after every data module that may have used it is gone.
  double_.reset();
  hv::config::setSuiteSearchPlaces(std::nullopt);
}

QString CicSuite::programFolder() const { return suite_->root() + QStringLiteral("/NOLVANE.APP/Halvern"); }

// Delete-then-insert keeps at most one row per service name, whether or not the row was there
// before.
void CicSuite::setAddress(const QString &serviceName, const QString &address) {
  const hv::test::TestOwnSql ownSql;
  jail_.execute(QStringLiteral("DELETE FROM CfgWebServices WHERE ServiceName = :n"), {{QStringLiteral("n"), serviceName}});
  jail_.execute(QStringLiteral("INSERT INTO CfgWebServices (ServiceName, ServiceAddress) VALUES (:n, :a)"),
             {{QStringLiteral("n"), serviceName}, {QStringLiteral("a"), address}});
}

void CicSuite::removeAddress(const QString &serviceName) {
  const hv::test::TestOwnSql ownSql;
  jail_.execute(QStringLiteral("DELETE FROM CfgWebServices WHERE ServiceName = :n"), {{QStringLiteral("n"), serviceName}});
}

void CicSuite::useBooking(const QString &bookNo) {
  // Any earlier booking query is replaced. xsJailTableInUse points into booking_, so it stays
  // valid only until the next useBooking or the destructor.
  booking_ = std::make_unique<TNvMSQuery>();
  booking_->setConnection(&dtmKarrow->dbJAIL);
  booking_->setSqlText(QStringLiteral("SELECT * FROM KARROW WHERE BOOKNO = :BOOKNO"));
  booking_->paramByName(QStringLiteral("BOOKNO")).value = bookNo;
  booking_->open();
  dtmKarrow->xsJailTableInUse = booking_.get();
}

QVariant CicSuite::scalar(const QString &sql, const hv::db::ParamValues &params) {
  const hv::test::TestOwnSql ownSql;
  const auto rs = jail_.select(sql, params);
  // Only the first column of the first row is used; no rows gives a null QVariant.
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}

}  // namespace cic_test
