#include "inmatedetails_fixture.h"

#include <QDir>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/report/devices.h"
#include "platform/report/preview.h"
#include "reports/dmSignatures.h"
#include "support/testsql.h"

namespace inmate_test {

InmateSuite::InmateSuite() : suite_(std::make_unique<hv::test::TempSuite>()) {
  hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
      suite_->root() + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), QStringLiteral("/"), {}});
  access_ = std::make_unique<TdtmAccess>();
  shared_ = std::make_unique<TdtmSharedINI>();
  mastCfg_ = std::make_unique<TdtmMastCfg>();
  jailCfg_ = std::make_unique<TdtmJAILCFG>();
  karrow_ = std::make_unique<TdtmKarrow>();
  jail_.setConnectionString(suite_->jailConnectionString());
  mni_.setConnectionString(suite_->connectionString(QStringLiteral("MNI")));
  cfg_.setConnectionString(suite_->cfgConnectionString());
}

InmateSuite::~InmateSuite() {
  delete dtmSignatures;
  jail_.close();
  mni_.close();
  cfg_.close();
  karrow_.reset();
  jailCfg_.reset();
  mastCfg_.reset();
  shared_.reset();
  access_.reset();
  hv::config::setSuiteSearchPlaces(std::nullopt);
}

QVariant InmateSuite::scalar(const QString &sql, const hv::db::ParamValues &params) {
  const hv::test::TestOwnSql own;
  const auto rs = jail_.select(sql, params);
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}

void InmateSuite::exec(const QString &sql, const hv::db::ParamValues &params) {
  const hv::test::TestOwnSql own;
  jail_.execute(sql, params);
}

void InmateSuite::execMni(const QString &sql, const hv::db::ParamValues &params) {
  const hv::test::TestOwnSql own;
  mni_.execute(sql, params);
}

void InmateSuite::execCfg(const QString &sql, const hv::db::ParamValues &params) {
  const hv::test::TestOwnSql own;
  cfg_.execute(sql, params);
}

QString InmateSuite::demoBooking(bool released, bool worker) {
  const QString table = released ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW");
  return scalar(QStringLiteral("SELECT BOOKNO FROM %1 WHERE %2 EXISTS (SELECT 1 FROM WorkLog W WHERE W.BookNo = "
                               "%1.BOOKNO) AND FNAME IS NOT NULL AND CELLNO IS NOT NULL ORDER BY BOOKNO LIMIT 1")
                    .arg(table, worker ? QString() : QStringLiteral("NOT")))
      .toString();
}

void InmateSuite::openBooking(const QString &bookNo, bool released, const QString &user) {
  TdtmKarrow &k = *karrow_;
  const QString table = released ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW");
  const QString key =
      scalar(QStringLiteral("SELECT UNIQUEKEY FROM %1 WHERE BOOKNO = :B").arg(table), {{"B", bookNo}}).toString();
  k.FillBookingSideAccessLevels(user);
  k.xsKRUserName = user;
  k.xsKRAccessLevel = dtmAccess->GetAccessLevel(user, QStringLiteral("JAIL"), QStringLiteral("KARROW"), QStringLiteral("RUN"));
  k.xsFacilityID = scalar(QStringLiteral("SELECT FACICODE FROM %1 WHERE BOOKNO = :B").arg(table), {{"B", bookNo}}).toString();
  k.xsKRNO = bookNo;
  k.xsKRMNINO = scalar(QStringLiteral("SELECT ECSOID FROM %1 WHERE BOOKNO = :B").arg(table), {{"B", bookNo}}).toString();
  k.xbIsRelease = released;
  TNvMSQuery &row = released ? k.qryKRHisto : k.tblKarrow;
  row.close();
  row.paramByName(QStringLiteral("BOOKNO")).value = bookNo;
  row.paramByName(QStringLiteral("UNIQUEKEY")).value = key;
  row.open();
  k.xsJailTableInUse = &row;
  k.xsJailDataSourceInUse = released ? &k.dtsJailHistory : &k.dtsKarrow;
}

int InmateSuite::auditRows(const QString &table, const QString &note) {
  return count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT_TABLE = :T AND NOTE2 = :N"),
               {{"T", table}, {"N", note}});
}

int registeredSignatureSets() {
  int n = 0;
  for (const auto &set : Signatures().signatureDataSets())
    if (set) ++n;
  return int(Signatures().signatureDataSets().size()) == n ? n : -1;
}

PreviewCatcher::PreviewCatcher() {
  hv::report::PreviewWindow::setInterceptor([this](hv::report::PreviewWindow &w) {
    auto doc = w.viewer().document();
    docs.push_back(doc);
    if (whileOpen) whileOpen();
    const QString dir = qEnvironmentVariable("HALVERN_SCREENSHOT_DIR");
    if (!dir.isEmpty() && !screenshot.isEmpty() && doc) {
      QDir().mkpath(dir + QStringLiteral("/reports"));
      hv::report::ImageDevice::renderPage(*doc, 0, 110).save(dir + QStringLiteral("/reports/") + screenshot +
                                                             QStringLiteral(".png"));
    }
  });
}

PreviewCatcher::~PreviewCatcher() { hv::report::PreviewWindow::setInterceptor({}); }

QString PreviewCatcher::pageText(int doc, int page) const {
  if (doc >= int(docs.size()) || !docs[size_t(doc)]) return {};
  return docs[size_t(doc)]->pageText(page);
}

}  // namespace inmate_test
