/*
 * Builds a throwaway demo suite with the data modules that the Identifications items need, opens a
 * booking the way the record window does, and catches report previews. LabelSuite points the
 * configuration search at the temporary suite before it creates the modules, and the destructor
 * clears that search only after every module is gone. The query helpers run the test's own SQL on
 * the jail connection. booking() feeds view(), which loads the booking into the booking data
 * module. PreviewCatcher collects each previewed document, and the free functions locate text and
 * shapes on its pages.
 */
#include "labels_fixture.h"

#include <QDir>

#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/report/devices.h"
#include "platform/report/preview.h"
#include "support/testsql.h"

namespace labels_test {

// suite_ is built in the initializer list, so its root exists before the search places below are
// pointed into it.
LabelSuite::LabelSuite() : suite_(std::make_unique<hv::test::TempSuite>()) {
  hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
      suite_->root() + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), QStringLiteral("/"), {}});
  // The modules are created only after the search places point into the temporary suite, and they
  // are created in this order; the destructor releases them in reverse.
  access_ = std::make_unique<TdtmAccess>();
  shared_ = std::make_unique<TdtmSharedINI>();
  mastCfg_ = std::make_unique<TdtmMastCfg>();
  jailCfg_ = std::make_unique<TdtmJAILCFG>();
  karrow_ = std::make_unique<TdtmKarrow>();
  jail_.setConnectionString(suite_->jailConnectionString());
}

LabelSuite::~LabelSuite() {
  // dtmJailMNI is a global pointer that no member owns, so it is deleted here by hand before the
  // owned modules are released.
  delete dtmJailMNI;
  karrow_.reset();
  jailCfg_.reset();
  mastCfg_.reset();
  shared_.reset();
  access_.reset();
  // Clearing the search places comes last, after every module is reset. jail_ and then suite_ are
  // destroyed afterwards as ordinary members.
  hv::config::setSuiteSearchPlaces(std::nullopt);
}

QVariant LabelSuite::scalar(const QString &sql, const hv::db::ParamValues &params) {
  // The guard is held for the whole statement, so it covers the select and ends with this scope.
  const hv::test::TestOwnSql own;
  const auto rs = jail_.select(sql, params);
  // An empty result gives a null QVariant. Callers that use toInt() or toString() then get 0 or an
  // empty string.
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}

QStringList LabelSuite::row(const QString &sql, const hv::db::ParamValues &params) {
  const hv::test::TestOwnSql own;
  const auto rs = jail_.select(sql, params);
  QStringList out;
  // Only the first row is used, with every column turned into text. No row gives an empty list,
  // which booking() treats as "not found".
  if (!rs.rows.empty())
    for (const QVariant &v : rs.rows.front()) out << v.toString();
  return out;
}

void LabelSuite::execute(const QString &sql, const hv::db::ParamValues &params) {
  const hv::test::TestOwnSql own;
  jail_.execute(sql, params);
}

Booking LabelSuite::booking(const QString &table, const QString &condition) {
  // The table and condition are spliced into the SQL text, not bound, so the condition must be
  // valid SQL for that table. ORDER BY BOOKNO LIMIT 1 picks the lowest booking number that
  // matches.
  const QStringList r = row(QStringLiteral("SELECT BOOKNO, ECSOID, UNIQUEKEY, FACICODE, LNAME, FNAME, MNAME, TITLE FROM %1 "
                                           "WHERE %2 ORDER BY BOOKNO LIMIT 1")
                                .arg(table, condition));
  Booking b;
  // With no matching row, the result is a default Booking whose bookNo is empty; the tests check
  // for that.
  if (r.size() < 8) return b;
  // released is true only when the table name is exactly KRHISTO. view() uses it to pick the
  // history query over the current table.
  b = {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], table == QLatin1String("KRHISTO")};
  return b;
}

Booking LabelSuite::currentBooking() {
  // IFNULL lets a NAMERELEAS of NULL count as 0, so a booking with a picture and no release flag
  // qualifies.
  return booking(QStringLiteral("KARROW"), QStringLiteral("INMPICTURE IS NOT NULL AND IFNULL(NAMERELEAS, 0) = 0"));
}

Booking LabelSuite::releasedBooking() { return booking(QStringLiteral("KRHISTO"), QStringLiteral("RELDATE IS NOT NULL")); }

void LabelSuite::view(const Booking &b, const QString &login) {
  TdtmKarrow &k = *karrow_;
  k.xsFacilityID = b.facility;
  k.xsKRUserName = login;
  // Called after the facility and user name are set on the module.
  k.FillBookingSideAccessLevels(login);
  k.xsKRNO = b.bookNo;
  k.xsKRMNINO = b.mniNo;
  k.xbIsRelease = b.released;
  // A released booking is read through qryKRHisto, seen through its DataSet base; a current one
  // uses tblKarrow.
  hv::db::DataSet &row = b.released ? static_cast<hv::db::DataSet &>(k.qryKRHisto) : k.tblKarrow;
  // The dataset is closed before its BOOKNO and UNIQUEKEY parameters change, and open() then
  // reruns it for this booking.
  row.close();
  row.paramByName(QStringLiteral("BOOKNO")).value = b.bookNo;
  row.paramByName(QStringLiteral("UNIQUEKEY")).value = b.uniqueKey;
  row.open();
  // These two pointers are what the prints read the booking through. The tests null one or the
  // other to act as if no booking were open.
  k.xsJailTableInUse = &row;
  k.xsJailDataSourceInUse = b.released ? &k.dtsJailHistory : &k.dtsKarrow;
}

int LabelSuite::audits(const QString &note2) {
  // COUNT(*) always yields one row, so this is 0 when no audit row has that note.
  return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{QStringLiteral("n"), note2}}).toInt();
}

QStringList LabelSuite::lastAudit(const QString &note2) {
  // The newest row by EVENT_STAMP is the one returned. A NULL KEY3 comes back as an empty string,
  // not as a null.
  return row(QStringLiteral("SELECT KEY1, KEY2, IFNULL(KEY3, ''), EVENT_TABLE, EVENT, USER_ID FROM JAILTRANSLOG WHERE NOTE2 = :n "
                            "ORDER BY EVENT_STAMP DESC LIMIT 1"),
             {{QStringLiteral("n"), note2}});
}

PreviewCatcher::PreviewCatcher() {
  // Only one interceptor is held at a time, and the lambda captures this. The destructor removes
  // it so it cannot outlive the catcher.
  hv::report::PreviewWindow::setInterceptor([this](hv::report::PreviewWindow &w) {
    auto doc = w.viewer().document();
    const QString dir = qEnvironmentVariable("HALVERN_SCREENSHOT_DIR");
    // A picture is written only when the variable is set, screenshot is non-empty and a document
    // exists. Page 0 is rendered with 150 as the renderPage argument.
    if (!dir.isEmpty() && !screenshot.isEmpty() && doc) {
      QDir().mkpath(dir);
      hv::report::ImageDevice::renderPage(*doc, 0, 150).save(QDir(dir).filePath(screenshot + QStringLiteral(".png")));
    }
    // Every intercepted preview is recorded, even one without a document, so documents.size()
    // counts the previews shown.
    documents << doc;
  });
}

PreviewCatcher::~PreviewCatcher() { hv::report::PreviewWindow::setInterceptor({}); }

QList<hv::report::Primitive> textsOf(const hv::report::Document &doc, int page, const QString &text) {
  QList<hv::report::Primitive> out;
  // A page at or past the page count gives an empty list rather than indexing out of range.
  if (page >= doc.pageCount()) return out;
  for (const hv::report::Primitive &p : doc.pages[size_t(page)].items)
    if (p.kind == hv::report::Primitive::Kind::Text && p.text == text) out << p;
  return out;
}

QString textRightOf(const hv::report::Document &doc, int page, const QString &caption) {
  const auto captions = textsOf(doc, page, caption);
  if (captions.isEmpty()) return {};
  // Only the first match of the caption is used if the text appears more than once.
  const QRectF c = captions.first().rect;
  const hv::report::Primitive *next = nullptr;
  // A candidate must share the caption's top within 0.01 and start further right. The nearest one
  // wins: with the caption at left 10 and texts at 40 and 25 on that line, 25 is returned. textsOf
  // has already returned empty for a page past the end.
  for (const hv::report::Primitive &p : doc.pages[size_t(page)].items)
    if (p.kind == hv::report::Primitive::Kind::Text && qAbs(p.rect.top() - c.top()) < 0.01 && p.rect.left() > c.left() &&
        (!next || p.rect.left() < next->rect.left()))
      next = &p;
  return next ? next->text : QString();
}

const hv::report::Primitive *firstFilledShape(const hv::report::Document &doc, int page) {
  if (page >= doc.pageCount()) return nullptr;
  for (const hv::report::Primitive &p : doc.pages[size_t(page)].items)
    if (p.kind == hv::report::Primitive::Kind::Rect && p.brushColor.isValid()) return &p;
  return nullptr;
}

}  // namespace labels_test
