/*
 * Lays out the booking reports' container in code and binds it to the booking data module. On
 * construction it points each pipeline at its booking-module source, registers and opens the
 * signature data set, and then builds every layout group. Layout errors go through ruleError to
 * the rules' guard under "TfrmKarrowReports." names. The layouts are found by name through
 * layouts() and layout(). The card-count card clears ppCases' master before it prints, so it reads
 * whatever cases the caller loaded into that pipeline.
 */
#include "reports/labels/fmKarrowReports.h"

#include <QFont>

#include "booking_data/dmKarrow.h"
#include "reports/inmatedetails/inmatedetails.h"
#include "platform/report/format.h"
#include "platform/report/items.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "reports/bookingreports/layoutrules.h"
#include "reports/labels/inmatetagcommon.h"

using namespace hv::report;

// Set by callers that create the container on first use; the destructor clears it only when it
// still points at this instance.
TfrmKarrowReports *frmKarrowReports = nullptr;

namespace {
// The page margin used on all four sides of both the card-count card and the property tag.
constexpr double kMargin = 6.35;
}

TfrmKarrowReports::TfrmKarrowReports(QObject *owner)
    : QObject(owner), dsInmateSig(QStringLiteral("dsInmateSig"), 1, -1, this) {
  setObjectName(QStringLiteral("frmKarrowReports"));
  FormCreate();
}

TfrmKarrowReports::~TfrmKarrowReports() {
  // Another instance being destroyed leaves the global untouched.
  if (frmKarrowReports == this) frmKarrowReports = nullptr;
}

void TfrmKarrowReports::FormCreate() {
  FAgencyName.clear();
  try {
    // Without the booking module the pipelines stay unbound, but the signature set is still opened
    // and every layout is still built.
    if (dtmKarrow) {
      TdtmKarrow &k = *dtmKarrow;
      const std::pair<DataSetPipeline *, hv::db::DataSource *> sources[] = {
          {&ppKarrow, &k.dtsKarrow},
          {&ppCases, &k.dtsCases},
          {&ppKarrow2, &k.dtsGeneric},
          {&ppKarrowFA, &k.dtsKarrow},
          {&ppCasesFA, &k.dtsCases},
          {&ppChargesFA, &k.dtsCharges},
          {&ppCharges, &k.dtsCharges},
          {&ppKeepFrom, &k.dtsKpFrom},
          {&dbpJailHistory, &k.dtsJailHistory},
          {&ppHeadCount, &k.dsHeadCount},
          {&ppInmateTracking, &k.dtsInmateTracking},
          {&ppSentAdjCaseList, &k.dtsSentenceAdjCaseList},
          {&ppSentAdj, &k.dtsSentenceAdjustments},
          {&ppDOC, &k.dtsDOCTotals}};
      // Several pipelines share a source: ppKarrowFA reads dtsKarrow like ppKarrow, and ppCharges
      // and ppChargesFA both read dtsCharges. dbpCOMATS, dbpCOMTRN, ppCHECKINOUT and ppqryGeneric
      // get no data set here.
      for (const auto &[pipeline, source] : sources) pipeline->setDataSet(source->dataSet());
    }
    Signatures().AddSignatureDataSets({&dsInmateSig});
    dsInmateSig.Open();
  } catch (const std::exception &e) {
    // A failure here is reported, but construction goes on, so the layouts exist even when the
    // data could not be bound.
    ruleError(QStringLiteral("FormCreate"), hv::ui::exceptionText(e));
  }
  buildCardCount();
  buildPropertyTag();
  buildListings();
  buildCounts();
  buildSentencing();
  // The card reads the cases of the booking in view, whatever a listing
  // linked them to.
  rptCardCount.beforePrint = [this](Report &) { ppCases.clearMaster(); };
}

QList<Report *> TfrmKarrowReports::layouts() {
  return {&rptCardCount,        &rptPropertyTag,     &rptInmName,          &rptInmCell,
          &rptInmCellPicture,   &rptInmFacility,     &rptInmFacilityRel,   &rptInmDorm,
          &rptInmDormNoCell,    &rptInmRoster,       &rptWorkers,          &rptOnHoldInmates,
          &rptKeepFromRpt,      &rptFirstAppearanceMain, &rptWarrant,      &rptHeadCount,
          &rptHeadCountDiscrep, &rptInmateCount,     &rptInmateCountAsofDate, &rptBookDateShort,
          &rptBookDateRelShort, &rptBookDateRelLong, &rptInmXXTransHistory, &rptLocationHistory,
          &rptInmCheckInOutLog, &rptSentDOC,         &rptSentDOC1,         &rptSentDOCAll,
          &rptInmCaseAdj,       &rptInmCaseAdj_old,  &rptDOC,              &rptDOCSvc};
}

Report *TfrmKarrowReports::layout(const QString &name) {
  for (Report *r : layouts())
    if (r->name().compare(name, Qt::CaseInsensitive) == 0) return r;
  return nullptr;
}

TextHandler TfrmKarrowReports::rule(const QString &name, TextHandler body) const {
  return hv::bookingreports::Rule(QStringLiteral("TfrmKarrowReports.") + name, std::move(body));
}

QString TfrmKarrowReports::AgencyName() {
  // The flag, not an empty name, marks the value as read, so an agency with no name is not looked
  // up again.
  if (!FAgencyNameRead) {
    FAgencyName = hv::inmatedetails::AgencyName();
    FAgencyNameRead = true;
  }
  return FAgencyName;
}

void TfrmKarrowReports::ruleError(const QString &rule, const QString &message) {
  // Hands the message to the rules' guard as a failure of rule "TfrmKarrowReports.<rule>", by
  // running a body that throws it.
  hv::bookingreports::RunRule(QStringLiteral("TfrmKarrowReports.") + rule,
                              [&message] { throw std::runtime_error(message.toStdString()); });
}

void TfrmKarrowReports::buildCardCount() {
  Report &r = rptCardCount;
  r.setDocumentTitle(QStringLiteral("Card Count"));
  // Two-pass, with the booking row in ppKarrow; the record view sets that pipeline to its current
  // record.
  r.setTwoPass(true);
  r.setDefaultFont(QFont(QStringLiteral("Arial"), 8));
  r.page().setPaperSize(144.78, 76.2).setMargins(kMargin, kMargin, kMargin, kMargin);
  r.setPipeline(&ppKarrow);
  r.setErrorHandler([this](const QString &source, const QString &message) { ruleError(source, message); });

  Band &d = r.detail();
  d.setHeight(62.971);
  d.label(QString())
      .named(QStringLiteral("lblInmateName"))
      .at(0, 0, 96, 5.5)
      .size(11)
      .bold()
      .onGetText([this](const TextEvent &, QString &text) {
        // The name is built from the ppKarrow row rather than taken from a single field.
        text = InmateNameOf(ppKarrow);
      });
  // The picture sits in the top-right box and keeps its aspect ratio inside 32 by 38; the
  // DOA/DOI/DOR rows start below it at y 41.
  d.dbImage(QStringLiteral("INMPICTURE")).named(QStringLiteral("dbiPicture")).at(100, 0, 32, 38).fit(ImageFit::KeepAspect).frame();

  d.label(QStringLiteral("Booking No:")).bold().at(0, 7, 18, 4);
  d.dbText(QStringLiteral("BOOKNO")).named(QStringLiteral("dbtBookNo")).at(18.5, 7, 28, 4);
  // Each barcode is drawn under its own text field and encodes the same column.
  d.barcode(QStringLiteral("BOOKNO")).named(QStringLiteral("bcBookNo")).at(0, 11.2, 45, 7);
  d.label(QStringLiteral("MNI No:")).bold().at(50, 7, 13, 4);
  d.dbText(QStringLiteral("ECSOID")).named(QStringLiteral("dbtMNINo")).at(63.5, 7, 32, 4);
  d.barcode(QStringLiteral("ECSOID")).named(QStringLiteral("bcMNINo")).at(50, 11.2, 45, 7);

  d.checkBox(QStringLiteral("ESCAPERISK")).caption(QStringLiteral("Escape Risk")).at(0, 19.6, 23, 4);
  d.checkBox(QStringLiteral("SUICIDEW")).caption(QStringLiteral("Suicidal")).at(25, 19.6, 20, 4);
  d.checkBox(QStringLiteral("SEXOFFENDER")).caption(QStringLiteral("Sex Offender")).at(46, 19.6, 25, 4);
  d.checkBox(QStringLiteral("VIOLENT")).caption(QStringLiteral("Violent")).at(73, 19.6, 20, 4);

  d.label(QStringLiteral("DOB:")).bold().at(0, 25, 8, 4);
  d.dbText(QStringLiteral("DOB")).format(QStringLiteral("ddddd")).at(8.5, 25, 21, 4);
  d.label(QStringLiteral("Race:")).bold().at(31, 25, 9, 4);
  d.dbText(QStringLiteral("RACE")).at(40.5, 25, 12, 4);
  d.label(QStringLiteral("Gender:")).bold().at(54, 25, 12, 4);
  d.dbText(QStringLiteral("SEX")).at(66.5, 25, 8, 4);
  d.checkBox(QStringLiteral("TRUSTY")).caption(QStringLiteral("Trusty")).at(77, 24.3, 18, 4);

  // Lines the officer fills in by hand.
  const struct {
    const char *caption;
    double width;
  } blanks[] = {{"Charge(s):", 17}, {"Property Bag No:", 26}, {"Action Taken:", 22},
                {"Judge:", 11},     {"Counselor:", 17},       {"Ptr Disposition:", 25}};
  // The rows are 5.2 apart: 31, 36.2, 41.4, 46.6, 51.8, 57. Each rule starts 0.5 past its caption
  // and ends at x 95. For "Charge(s):" (width 17), the rule runs from 17.5 with length 77.5 at y
  // 34.9.
  double y = 31;
  for (const auto &b : blanks) {
    d.label(QLatin1String(b.caption)).bold().at(0, y, b.width, 4);
    d.hLine(b.width + 0.5, y + 3.9, 95 - b.width - 0.5, 0.15);
    y += 5.2;
  }

  d.label(QStringLiteral("DOA:")).bold().at(100, 41, 9, 4);
  // The arrest date of the booking's first case (the print reads the
  // booking's cases into ppCases itself; none when it has no case).
  d.label(QString())
      .named(QStringLiteral("dbtArrestDate"))
      .at(109.5, 41, 22.5, 4)
      .onGetText([this](const TextEvent &, QString &text) {
        text.clear();
        // Stays empty when the case pipeline is closed, has no rows, or lacks ARR_DATE.
        if (!ppCases.active() || ppCases.eof() || !ppCases.hasField(QStringLiteral("ARR_DATE"))) return;
        const QVariant v = ppCases.value(QStringLiteral("ARR_DATE"));
        // A null arrest date prints nothing.
        if (!v.isNull()) text = hv::report::formatDateTime(v.toDateTime(), QStringLiteral("ddddd"));
      });
  d.label(QStringLiteral("DOI:")).bold().at(100, 46, 9, 4);
  d.dbText(QStringLiteral("BOOKDATE")).named(QStringLiteral("dbtBookDate")).format(QStringLiteral("ddddd")).at(109.5, 46, 22.5, 4);
  d.label(QStringLiteral("DOR:")).bold().at(100, 51, 9, 4);
  d.dbText(QStringLiteral("RELDATE"))
      .named(QStringLiteral("dbtReleaseDate"))
      .format(QStringLiteral("ddddd"))
      .at(109.5, 51, 22.5, 4)
      .onGetText([](const TextEvent &e, QString &text) {
        // Only a null release date is replaced; otherwise the formatted date is kept.
        if (e.value.isNull()) text = QStringLiteral("N/A");
      });
}

void TfrmKarrowReports::buildPropertyTag() {
  Report &r = rptPropertyTag;
  r.setDocumentTitle(QStringLiteral("Property Tag"));
  r.setTwoPass(true);
  r.setDefaultFont(QFont(QStringLiteral("Arial"), 8));
  r.page().setPaperSize(81.28, 48.26).setMargins(kMargin, kMargin, kMargin, kMargin);
  r.setPipeline(&ppKarrow);
  r.setErrorHandler([this](const QString &source, const QString &message) { ruleError(source, message); });

  // 81.28 − 2 × 6.35 = 68.58. The booking number fills the left half (34.29) and the booking date
  // is right-aligned in the other half.
  const double width = 81.28 - 2 * kMargin;
  Band &d = r.detail();
  d.setHeight(16.404);
  d.label(QString())
      .named(QStringLiteral("lblInmateName"))
      .at(0, 0, width, 4.4)
      .size(9)
      .bold()
      .onGetText([this](const TextEvent &, QString &text) {
        text = InmateNameOf(ppKarrow);
      });
  d.dbText(QStringLiteral("BOOKNO")).named(QStringLiteral("dbtBookNo")).at(0, 4.7, width / 2, 3.6);
  d.dbText(QStringLiteral("BOOKDATE")).named(QStringLiteral("dbtBookDate")).format(QStringLiteral("ddddd")).at(width / 2, 4.7, width / 2, 3.6).align(Qt::AlignRight);
  // The barcode spans the full width under the number and the date.
  d.barcode(QStringLiteral("BOOKNO")).named(QStringLiteral("bcBookNo")).at(0, 8.6, width, 7.6);
}
