/*
 * Sets up the signature tests on a temporary suite and takes it down in reverse order. The
 * constructor points suite search at the temporary suite before any data module exists. It then
 * creates TdtmAccess, TdtmSharedINI, TdtmJAILCFG and TdtmKarrow in that order and binds the jail
 * and cfg connections to the suite's databases. Test statements go through scalar and exec, each
 * holding a TestOwnSql guard for the call. TestReportHolder builds a one-row booking receipt whose
 * summary draws two signature images, each from its own signature data set.
 */
#include "signature_fixture.h"

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "support/testsql.h"

namespace signature_test {

SignatureSuite::SignatureSuite() : suite_(std::make_unique<hv::test::TempSuite>()) {
  hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
      suite_->root() + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), QStringLiteral("/"), {}});
  access_ = std::make_unique<TdtmAccess>();
  shared_ = std::make_unique<TdtmSharedINI>();
  jailCfg_ = std::make_unique<TdtmJAILCFG>();
  karrow_ = std::make_unique<TdtmKarrow>();
  jail_.setConnectionString(suite_->jailConnectionString());
  cfg_.setConnectionString(suite_->cfgConnectionString());
}

// Frees dtmSignatures first, then the data modules in the reverse of the order they were made. The
// search places are cleared last, so later lookups no longer resolve into the temporary suite.
SignatureSuite::~SignatureSuite() {
  delete dtmSignatures;
  karrow_.reset();
  jailCfg_.reset();
  shared_.reset();
  access_.reset();
  hv::config::setSuiteSearchPlaces(std::nullopt);
}

QVariant SignatureSuite::scalar(hv::db::Connection &db, const QString &sql, const hv::db::ParamValues &params) {
  const hv::test::TestOwnSql own;
  const auto rs = db.select(sql, params);
  // With no row the result is a null QVariant, so a caller's toString() yields an empty string.
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}

void SignatureSuite::exec(hv::db::Connection &db, const QString &sql, const hv::db::ParamValues &params) {
  const hv::test::TestOwnSql own;
  db.execute(sql, params);
}

QString SignatureSuite::bookNo() {
  // Returns the lowest BOOKNO in KARROW, or an empty string when the table has no rows.
  return scalar(jail_, QStringLiteral("SELECT BOOKNO FROM KARROW ORDER BY BOOKNO LIMIT 1")).toString();
}

void SignatureSuite::setCaptureSignatures(bool on) {
  dtmSharedINI->WriteBooleanValue(QStringLiteral("JailReports"), QStringLiteral("CaptureSignatures"), on);
}

void SignatureSuite::setReleasedBooking(bool released) {
  // Only repoints the booking module's data source in use, to its history set or its KARROW set;
  // nothing is reopened here.
  dtmKarrow->xsJailDataSourceInUse = released ? &dtmKarrow->dtsJailHistory : &dtmKarrow->dtsKarrow;
}

TestReportHolder::TestReportHolder()
    : report(QStringLiteral("rptBookingReceipt")),
      booking(QStringLiteral("ppBooking"), {QStringLiteral("BOOKNO"), QStringLiteral("NAME")}),
      officer(QStringLiteral("cdsOfficerSignature"), 1, 1),
      inmate(QStringLiteral("cdsInmateSignature"), 2, 2) {
  // Adds the receipt's single booking row; the detail band prints its BOOKNO and NAME.
  booking.addRow({QStringLiteral("HCSO26KRN500001"), QStringLiteral("DOE, JOHN")});
  report.setDocumentTitle(QStringLiteral("Booking Receipt"));
  report.page().setPaper(hv::report::Paper::Letter).setMargins(10, 10, 10, 10);
  report.setPipeline(&booking);
  report.title().setHeight(14);
  report.title().label(QStringLiteral("Booking Receipt")).at(0, 2, 190, 8).size(14).bold().align(Qt::AlignHCenter);
  report.detail().setHeight(12);
  report.detail().label(QStringLiteral("Booking:")).at(0, 2, 25, 6);
  report.detail().dbText(QStringLiteral("BOOKNO")).at(26, 2, 60, 6);
  report.detail().dbText(QStringLiteral("NAME")).at(90, 2, 80, 6);
  hv::report::Band &s = report.summary();
  s.setHeight(40);
  s.label(QStringLiteral("Officer signature:")).at(0, 2, 60, 6);
  // Both images read the same SIGNATUREIMAGE field and differ only in their data set, so which
  // signature appears depends on the set each image is bound to.
  s.dbImage(QStringLiteral("SIGNATUREIMAGE"), &officer).named(QStringLiteral("imgOfficer")).at(0, 10, 80, 14);
  s.label(QStringLiteral("Inmate signature:")).at(100, 2, 60, 6);
  s.dbImage(QStringLiteral("SIGNATUREIMAGE"), &inmate).named(QStringLiteral("imgInmate")).at(100, 10, 80, 14);
  // The sets are registered with the signature store before they are opened. They are members of
  // the holder, so they live as long as the report that draws from them.
  Signatures().AddSignatureDataSets({&officer, &inmate});
  officer.Open();
  inmate.Open();
}

}  // namespace signature_test
