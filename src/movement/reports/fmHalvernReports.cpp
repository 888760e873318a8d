#include "movement/reports/fmHalvernReports.h"

#include <QScopeGuard>

#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/text/textroutines.h"
#include "movement/reports/reportvalues.h"
#include "platform/db/dataset.h"
#include "platform/sys/formatsettings.h"

using namespace hv::report;

TfrmHalvernReports *frmHalvernReports = nullptr;

namespace {

// Letter paper less the side margins.
constexpr double kWidth = 215.9 - 2 * 6.35;
constexpr double kTallBottom = 19.05;
constexpr double kShortBottom = 6.35;
const QColor kShade(225, 225, 225);

Label &caption(Band &b, const QString &text, double left, double top, double width) {
  return b.label(text).at(left, top, width, 5).bold();
}

QString stripped(const QString &destination) { return QString(destination).remove(u'%'); }

}  // namespace

TfrmHalvernReports::TfrmHalvernReports(QObject *owner)
    : QObject(owner),
      dbpHalvern(QStringLiteral("dbpHalvern")),
      dbpKarrow(QStringLiteral("dbpKarrow")),
      dbpMoveGroup(QStringLiteral("dbpMoveGroup")) {
  setObjectName(QStringLiteral("frmHalvernReports"));
  setProperty("caption", QStringLiteral("Halvern Reports"));
  frmHalvernReports = this;
  buildMoveDate(rptMoveDate, false);
  buildMoveDate(rptMoveDateDest, true);
  buildFirstAppearance(rptFirstAppearanceCourt, true);
  buildFirstAppearance(rptAllFirstAppearanceDest, false);
  buildUnscheduled();
  buildInmateMoves();
  buildGrouped();
}

TfrmHalvernReports::~TfrmHalvernReports() {
  if (frmHalvernReports == this) frmHalvernReports = nullptr;
}

QList<Report *> TfrmHalvernReports::Layouts() {
  return {&rptMoveDate,  &rptMoveDateDest, &rptFirstAppearanceCourt, &rptAllFirstAppearanceDest,
          &rptUnschMove, &rptMoveInm,      &rptMoveGroup};
}

TextHandler TfrmHalvernReports::bind(void (TfrmHalvernReports::*handler)(const TextEvent &, QString &)) {
  return [this, handler](const TextEvent &e, QString &text) { (this->*handler)(e, text); };
}

void TfrmHalvernReports::SetTitle(Report &report, const QString &titleLabel, const QString &headerLabel,
                                  const QString &text) {
  for (const QString &name : {titleLabel, headerLabel})
    if (Label *l = report.find<Label>(name)) l->setCaption(text);
}

void TfrmHalvernReports::HideRangeLabels(Report &report) {
  for (const char *name : {"lblBySpecificTitle", "lblBySpecificHeader", "lblFrom", "lblTo", "pplblDateFrom",
                           "pplblTimeFrom", "pplblDateTo", "pplblTimeTo"})
    if (Item *item = report.findItem(QLatin1String(name))) item->setVisible(false);
}

// ---------------------------------------------------------------- common parts

void TfrmHalvernReports::setupPage(Report &r, const QString &name, const QString &caption, double bottomMargin) {
  r.setName(name);
  r.setDocumentTitle(caption);
  r.page().setPaper(Paper::Letter).setOrientation(Orientation::Portrait).setMargins(6.35, 6.35, 6.35, bottomMargin);
  // "Page x of y" is completed once the pages are known: one pass is enough.
  r.setTwoPass(false);
  r.setDefaultFont(QFont(QStringLiteral("Arial"), 9));
  r.beforePrint = [this](Report &rep) {
    locations_.clear();
    const QImage logo = dtmMastCfg ? dtmMastCfg->GetLogoAsJpeg() : QImage();
    for (const char *name : {"imgLogoLeft", "imgLogoRight"})
      if (auto *img = rep.find<Image>(QLatin1String(name))) img->picture(logo);
  };
}

double TfrmHalvernReports::titleBand(Report &r, Pipeline *facilityPipeline, const QString &titleLabel,
                                     const QString &title) {
  Band &t = r.title();
  t.image(QImage()).named(QStringLiteral("imgLogoLeft")).at(0, 0, 28, 22).fit(ImageFit::Stretch);
  t.image(QImage()).named(QStringLiteral("imgLogoRight")).at(kWidth - 28, 0, 28, 22).fit(ImageFit::Stretch);
  t.label(QString())
      .named(QStringLiteral("ppAgencyName"))
      .at(30, 1, kWidth - 60, 7)
      .size(14)
      .bold()
      .align(Qt::AlignHCenter)
      .onGetText(bind(&TfrmHalvernReports::ppAgencyNAmeGetText));
  t.label(title).named(titleLabel).at(30, 9, kWidth - 60, 6).size(12).bold().align(Qt::AlignHCenter);
  t.dbText(QStringLiteral("FACILITY"), facilityPipeline)
      .named(QStringLiteral("dbtFacility"))
      .at(30, 16, kWidth - 60, 5)
      .size(10)
      .align(Qt::AlignHCenter);
  return 23;
}

void TfrmHalvernReports::pageHeader(Report &r, const QString &headerLabel, const QString &title) {
  Band &h = r.pageHeader();
  h.setHeight(9).setPrintOnFirstPage(false);
  h.label(title).named(headerLabel).at(0, 1, kWidth, 6).size(11).bold().align(Qt::AlignHCenter);
  h.hLine(0, 8, kWidth, 0.3);
}

void TfrmHalvernReports::pageFooter(Report &r) {
  Band &f = r.pageFooter();
  f.setHeight(9);
  f.hLine(0, 1, kWidth, 0.3);
  caption(f, QStringLiteral("Printed On:"), 0, 2.5, 20);
  f.systemVar(SystemVar::PrintDateTime).named(QStringLiteral("ppSysPrintedOn")).format(QStringLiteral("ddddd t")).at(21, 2.5, 45, 5);
  caption(f, QStringLiteral("User Name:"), 75, 2.5, 20);
  f.label(QString())
      .named(QStringLiteral("ppvarUserName"))
      .at(96, 2.5, 50, 5)
      .onGetText(bind(&TfrmHalvernReports::ppvarUserNameGetText));
  f.systemVar(SystemVar::PageSetDesc)
      .named(QStringLiteral("ppSysPage"))
      .format(QStringLiteral("Page %1 of %2"))
      .at(kWidth - 45, 2.5, 45, 5)
      .align(Qt::AlignRight);
}

void TfrmHalvernReports::rangeLine(Band &band, double top) {
  band.label(QStringLiteral("From:")).named(QStringLiteral("lblFrom")).at(45, top, 12, 5).bold();
  band.label(QString()).named(QStringLiteral("pplblDateFrom")).at(58, top, 24, 5).onGetText(bind(&TfrmHalvernReports::pplblDateFromGetText));
  band.label(QString()).named(QStringLiteral("pplblTimeFrom")).at(83, top, 22, 5).onGetText(bind(&TfrmHalvernReports::pplblTimeFromGetText));
  band.label(QStringLiteral("To:")).named(QStringLiteral("lblTo")).at(110, top, 8, 5).bold();
  band.label(QString()).named(QStringLiteral("pplblDateTo")).at(119, top, 24, 5).onGetText(bind(&TfrmHalvernReports::pplblDateToGetText));
  band.label(QString()).named(QStringLiteral("pplblTimeTo")).at(144, top, 22, 5).onGetText(bind(&TfrmHalvernReports::pplblTimeToGetText));
}

void TfrmHalvernReports::rangeTitle(Report &r, double top, const QString &subtitle, const QString &headerLabel,
                                    const QString &title) {
  Band &t = r.title();
  t.label(subtitle).named(QStringLiteral("lblBySpecificTitle")).at(0, top, kWidth, 5).bold().align(Qt::AlignHCenter);
  rangeLine(t, top + 6);
  t.hLine(0, top + 12, kWidth, 0.4);
  t.setHeight(top + 13);
  pageHeader(r, headerLabel, title);
  pageFooter(r);
}

// The fields of one movement. `grouped` names the items after the grouped
// report's; without a movement number caption the block starts with the
// date (the inmate movement report, whose movement number heads its group).
void TfrmHalvernReports::moveDetail(Band &d, double top, bool grouped, const QString &moveNoCaption) {
  const QString p = grouped ? QStringLiteral("ppDB") : QStringLiteral("dbt");
  const bool dated = moveNoCaption.isEmpty();
  if (dated) {
    caption(d, QStringLiteral("Date:"), 2, top, 10);
    d.dbText(QStringLiteral("SCHMOVDATE")).named(QStringLiteral("dbtMoveDate")).format(QStringLiteral("ddddd")).at(13, top, 37, 5);
  } else {
    caption(d, moveNoCaption, 2, top, 23);
    d.dbText(QStringLiteral("MOVENO")).named(p + QStringLiteral("MoveNo")).at(26, top, 24, 5);
  }
  caption(d, QStringLiteral("Time:"), 52, top, 10);
  d.label(QString())
      .named(grouped ? QStringLiteral("ppVblMoveTime") : QStringLiteral("ppVarSchMoveTime"))
      .at(62, top, 22, 5)
      .onGetText(grouped ? ppVblMoveTimeGetText : ppVarSchMoveTimeGetText);
  caption(d, QStringLiteral("Destination:"), 86, top, 20);
  d.dbText(QStringLiteral("DEST"))
      .named(grouped ? QStringLiteral("ppDBDestination") : QStringLiteral("dbtMoveDestination"))
      .at(107, top, kWidth - 107, 5)
      .stretching()
      .onGetText(DestinationGetText);

  const double r2 = top + 6, r3 = top + 12, r4 = top + 18;
  caption(d, QStringLiteral("Judge:"), 2, r2, 12);
  d.dbText(QStringLiteral("JUDGE")).named(p + QStringLiteral("Judge")).at(15, r2, 38, 5).stretching().onGetText(NotAvailableGetText);
  caption(d, QStringLiteral("Vehicle Used:"), 55, r2, 23);
  d.dbText(QStringLiteral("VEHICLE")).named(p + QStringLiteral("Vehicle")).at(79, r2, 25, 5).stretching().onGetText(NotAvailableGetText);
  caption(d, QStringLiteral("Court:"), 106, r2, 12);
  d.dbText(QStringLiteral("COURT")).named(p + QStringLiteral("Court")).at(119, r2, kWidth - 119, 5).stretching().onGetText(CourtGetText);

  caption(d, QStringLiteral("City:"), 2, r3, 10);
  d.dbText(QStringLiteral("CITY")).named(p + QStringLiteral("City")).at(13, r3, 30, 5).stretching().onGetText(NotAvailableGetText);
  caption(d, QStringLiteral("State:"), 45, r3, 11);
  d.dbText(QStringLiteral("STATE")).named(p + QStringLiteral("State")).at(57, r3, 11, 5).stretching().onGetText(NotAvailableGetText);
  d.checkBox(QStringLiteral("COMPLETE")).named(QStringLiteral("chkCompleted")).caption(QStringLiteral("Completed")).at(70, r3, 25, 5);
  d.checkBox(QStringLiteral("CANCELED")).named(QStringLiteral("chkCanceled")).caption(QStringLiteral("Canceled")).at(96, r3, 23, 5);
  d.checkBox(QStringLiteral("FIRSTAPPEAR"))
      .named(QStringLiteral("chkFirstAppearance"))
      .caption(QStringLiteral("First Appearance"))
      .at(120, r3, 33, 5);
  d.checkBox(QStringLiteral("TRANSREQ"))
      .named(QStringLiteral("chkTransportation"))
      .caption(QStringLiteral("Transportation Required"))
      .at(154, r3, kWidth - 154, 5);

  caption(d, QStringLiteral("Comments:"), 2, r4, 18);
  d.dbMemo(QStringLiteral("COMMENTS"))
      .named(grouped ? QStringLiteral("ppDBRichText5") : QStringLiteral("dbrtMoveComments"))
      .at(21, r4, kWidth - 21, 5)
      .onGetText(grouped ? ppDBRichText5GetRichText : dbrtMoveCommentsGetRichText);
  d.hLine(0, r4 + 6, kWidth, 0.1).pen(Qt::gray, 0.1, Qt::DotLine);
  d.setHeight(r4 + 7);
}

// ---------------------------------------------------------------- layouts

void TfrmHalvernReports::buildMoveDate(Report &r, bool byDestination) {
  const QString titleLabel = byDestination ? QStringLiteral("lblByDestDateTitle") : QStringLiteral("pplblMoveTitle");
  const QString headerLabel = byDestination ? QStringLiteral("lblByDestDateHeader") : QStringLiteral("pplblMoveHeader");
  const QString title = byDestination ? QString() : QStringLiteral("Active Inmate Movement Report");
  setupPage(r, byDestination ? QStringLiteral("rptMoveDateDest") : QStringLiteral("rptMoveDate"),
            byDestination ? QStringLiteral("Inmate Movements by Destination") : QStringLiteral("Inmate Movements"),
            kTallBottom);
  r.setPipeline(&dbpHalvern);

  Band &t = r.title();
  double y = titleBand(r, &dbpHalvern, titleLabel, title);
  if (byDestination) {
    t.label(QString())
        .named(QStringLiteral("lblDestination"))
        .at(0, y, kWidth, 6)
        .size(12)
        .bold()
        .align(Qt::AlignHCenter)
        .onGetText(bind(&TfrmHalvernReports::lblDestinationGetText));
    y += 6;
  }
  rangeTitle(r, y,
             byDestination ? QStringLiteral("By Specific Movement and Date/Time")
                           : QStringLiteral("By Specific Date/Time of Movement"),
             headerLabel, title);

  Group &date = r.addGroup(QStringLiteral("SCHMOVDATE")).setKeepTogether();
  Band &dh = date.header();
  dh.setHeight(8);
  dh.shape(ShapeKind::Rectangle).at(0, 0.5, kWidth, 7).fill(kShade).pen(kShade, 0);
  dh.label(QStringLiteral("Date:")).at(2, 1.5, 12, 5).size(10).bold();
  dh.dbText(QStringLiteral("SCHMOVDATE"))
      .named(QStringLiteral("dbtSCHMOVDATE"))
      .format(QStringLiteral("ddddd"))
      .at(15, 1.5, kWidth - 17, 5)
      .size(10)
      .bold()
      .onGetText(dbtSCHMOVDATEGetText);

  Group &booking = r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
  Band &bh = booking.header();
  bh.setHeight(13);
  caption(bh, QStringLiteral("Name:"), 2, 1, 11);
  bh.label(QString()).named(QStringLiteral("ppvarHalvernName")).at(14, 1, 70, 5).bold().stretching().onGetText(PersonNameGetText);
  caption(bh, QStringLiteral("Booking No:"), 86, 1, 20);
  bh.dbText(QStringLiteral("BOOKNO")).named(QStringLiteral("dbtBookNo")).at(107, 1, 35, 5);
  caption(bh, QStringLiteral("MNI No:"), 144, 1, 14);
  bh.dbText(QStringLiteral("ECSOID")).named(QStringLiteral("dbtMNINo")).at(159, 1, kWidth - 159, 5);
  caption(bh, QStringLiteral("Cell No:"), 2, 7, 14);
  bh.dbText(QStringLiteral("CELLNO")).named(QStringLiteral("ppdbtHVCellno")).at(17, 7, 45, 5).stretching().onGetText(CellNoGetText);
  bh.label(QString())
      .named(QStringLiteral("pplblLocation"))
      .at(64, 7, kWidth - 64, 5)
      .onGetText(bind(&TfrmHalvernReports::LocationGetText));
  bh.hLine(0, 12.5, kWidth, 0.2);

  Group &move = r.addGroup(QStringLiteral("MOVENO")).setKeepTogether();
  move.header().setHeight(0);
  moveDetail(r.detail(), 1, false, byDestination ? QStringLiteral("Move No:") : QStringLiteral("Move Number:"));
}

void TfrmHalvernReports::buildFirstAppearance(Report &r, bool byCourt) {
  const QString titleLabel = byCourt ? QStringLiteral("lblFAByCourtTitle") : QStringLiteral("lblFAByDestTitle");
  const QString headerLabel = byCourt ? QStringLiteral("lblFAByCourtHeader") : QStringLiteral("lblFAByDestHeader");
  setupPage(r, byCourt ? QStringLiteral("rptFirstAppearanceCourt") : QStringLiteral("rptAllFirstAppearanceDest"),
            byCourt ? QStringLiteral("First Appearances by Court") : QStringLiteral("First Appearances by Destination"),
            byCourt ? kTallBottom : kShortBottom);
  r.setPipeline(&dbpHalvern);

  Band &t = r.title();
  const double y = titleBand(r, &dbpHalvern, titleLabel, QString());
  rangeLine(t, y);
  t.label(QStringLiteral("By Specific Date/Time of Movement"))
      .named(QStringLiteral("lblBySpecificTitle"))
      .at(0, y + 6, kWidth, 5)
      .bold()
      .align(Qt::AlignHCenter);
  t.label(byCourt ? QStringLiteral("Ordered By Court") : QStringLiteral("Ordered By Destination"))
      .named(QStringLiteral("lblOrderedBy"))
      .at(0, y + 12, kWidth, 5)
      .bold()
      .align(Qt::AlignHCenter);
  t.hLine(0, y + 18, kWidth, 0.4);
  t.setHeight(y + 19);
  pageHeader(r, headerLabel, QString());
  Band &h = r.pageHeader();
  h.setHeight(14);
  h.label(QStringLiteral("By Specific Date/Time of Movement"))
      .named(QStringLiteral("lblBySpecificHeader"))
      .at(0, 7.5, kWidth, 5)
      .align(Qt::AlignHCenter);
  h.hLine(0, 13, kWidth, 0.3);
  pageFooter(r);

  const QString field = byCourt ? QStringLiteral("COURT") : QStringLiteral("DEST");
  Group &g = r.addGroup(field).setKeepTogether();
  Band &gh = g.header();
  gh.setHeight(14);
  gh.shape(ShapeKind::Rectangle).at(0, 0.5, kWidth, 6.5).fill(kShade).pen(kShade, 0);
  if (byCourt) {
    gh.label(QStringLiteral("Court:")).at(2, 1.2, 13, 5).size(10).bold();
    gh.dbText(field).named(QStringLiteral("dbtCourt")).at(16, 1.2, kWidth - 18, 5).size(10).bold().onGetText(CourtGetText);
  } else {
    gh.label(QStringLiteral("Destination:")).at(2, 1.2, 23, 5).size(10).bold();
    gh.dbText(field)
        .named(QStringLiteral("dbtMoveDestination"))
        .at(26, 1.2, kWidth - 28, 5)
        .size(10)
        .bold()
        .onGetText(DestinationGetText);
  }
  const QString last = byCourt ? QStringLiteral("Destination") : QStringLiteral("Court");
  gh.label(QStringLiteral("Date")).at(0, 8, 22, 5).bold().underline();
  gh.label(QStringLiteral("Time")).at(23, 8, 20, 5).bold().underline();
  gh.label(QStringLiteral("Inmate's Name")).at(44, 8, 60, 5).bold().underline();
  gh.label(QStringLiteral("Booking No")).at(105, 8, 32, 5).bold().underline();
  gh.label(last).at(138, 8, kWidth - 138, 5).bold().underline();

  Band &d = r.detail();
  d.setHeight(5.5);
  d.dbText(QStringLiteral("SCHMOVDATE")).named(QStringLiteral("dbtMoveDate")).format(QStringLiteral("ddddd")).at(0, 0.5, 22, 5);
  d.label(QString()).named(QStringLiteral("ppVarSchMoveTime")).at(23, 0.5, 20, 5).onGetText(ppVarSchMoveTimeGetText);
  d.label(QString()).named(QStringLiteral("ppvarHalvernName")).at(44, 0.5, 60, 5).stretching().onGetText(PersonNameGetText);
  d.dbText(QStringLiteral("BOOKNO")).named(QStringLiteral("dbtBookNo")).at(105, 0.5, 32, 5);
  if (byCourt)
    d.dbMemo(QStringLiteral("DEST")).named(QStringLiteral("dbtMoveDestination")).at(138, 0.5, kWidth - 138, 5).onGetText(DestinationGetText);
  else
    d.dbMemo(QStringLiteral("COURT")).named(QStringLiteral("dbtCourt")).at(138, 0.5, kWidth - 138, 5).onGetText(CourtGetText);
}

void TfrmHalvernReports::buildUnscheduled() {
  Report &r = rptUnschMove;
  setupPage(r, QStringLiteral("rptUnschMove"), QStringLiteral("Unscheduled Inmate Moves"), kShortBottom);
  r.setPipeline(&dbpHalvern);
  const QString title = QStringLiteral("Unscheduled Inmate Moves");
  Band &t = r.title();
  const double y = titleBand(r, &dbpHalvern, QStringLiteral("lblUnschMoveTitle"), title);
  t.setHeight(y + 1);
  pageHeader(r, QStringLiteral("lblUnschMoveHeader"), title);
  pageFooter(r);

  Band &ch = r.columnHeader();
  ch.setHeight(11.5);
  ch.label(QStringLiteral("Inmate's Name")).at(0, 1, 44, 5).bold();
  ch.label(QStringLiteral("Booking No")).at(45, 1, 33, 5).bold();
  ch.label(QStringLiteral("Move No")).at(79, 1, 15, 5).bold();
  ch.label(QStringLiteral("Date/Time of Request")).at(95, 1, 34, 5).bold();
  ch.label(QStringLiteral("Transportation Required")).at(129, 1, 27, 9.5).bold().wrap().align(Qt::AlignHCenter);
  ch.label(QStringLiteral("Destination")).at(157, 1, kWidth - 157, 5).bold();
  ch.hLine(0, 11, kWidth, 0.3);

  Band &d = r.detail();
  d.label(QString()).named(QStringLiteral("ppvarHalvernName")).at(0, 0.5, 44, 5).stretching().onGetText(PersonNameGetText);
  d.dbText(QStringLiteral("BOOKNO")).named(QStringLiteral("dbtBookNo")).at(45, 0.5, 33, 5);
  d.dbText(QStringLiteral("MOVENO")).named(QStringLiteral("dbtMoveNo")).at(79, 0.5, 15, 5);
  d.dbText(QStringLiteral("DATE")).named(QStringLiteral("dbtEntryDate")).format(QStringLiteral("ddddd")).at(95, 0.5, 18, 5);
  d.label(QString()).named(QStringLiteral("ppVariable5")).at(114, 0.5, 15, 5).onGetText(ppVariable5GetText);
  d.checkBox(QStringLiteral("TRANSREQ")).named(QStringLiteral("chkTransportation")).at(140.5, 0.5, 4, 5);
  d.dbMemo(QStringLiteral("DEST")).named(QStringLiteral("dbtMoveDestination")).at(157, 0.5, kWidth - 157, 5).onGetText(DestinationGetText);
  caption(d, QStringLiteral("Comments:"), 45, 6, 18);
  d.dbMemo(QStringLiteral("COMMENTS")).named(QStringLiteral("dbrtMoveComments")).at(64, 6, kWidth - 64, 5).onGetText(dbrtMoveCommentsGetRichText);
  d.hLine(0, 11.5, kWidth, 0.1).pen(Qt::gray, 0.1, Qt::DotLine);
  d.setHeight(12);
}

void TfrmHalvernReports::buildInmateMoves() {
  Report &r = rptMoveInm;
  setupPage(r, QStringLiteral("rptMoveInm"), QStringLiteral("Movements of an Inmate"), kTallBottom);
  r.setPipeline(&dbpKarrow);

  Band &t = r.title();
  titleBand(r, &dbpHalvern, QStringLiteral("lblInmateMoveRptTitle"), QString());
  // The inmate's name under the title, the facility below it.
  if (Item *facility = r.findItem(QStringLiteral("dbtFacility"))) facility->setGeometry(QRectF(30, 23, kWidth - 60, 5));
  t.label(QString())
      .named(QStringLiteral("ppvarKarrowName"))
      .at(30, 16, kWidth - 60, 6)
      .size(11)
      .bold()
      .align(Qt::AlignHCenter)
      .onGetText(PersonNameGetText);
  t.hLine(0, 29.5, kWidth, 0.4);
  t.setHeight(30.5);
  pageHeader(r, QStringLiteral("lblInmateMoveRptHeader"), QString());
  pageFooter(r);

  Group &booking = r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
  Band &bh = booking.header();
  bh.setHeight(13);
  caption(bh, QStringLiteral("Booking No:"), 2, 1, 20);
  bh.dbText(QStringLiteral("BOOKNO")).named(QStringLiteral("dbtKRBookNo")).at(23, 1, 40, 5);
  caption(bh, QStringLiteral("MNI No:"), 70, 1, 14);
  bh.dbText(QStringLiteral("ECSOID")).named(QStringLiteral("dbtKRMNINo")).at(85, 1, 40, 5);
  caption(bh, QStringLiteral("Cell No:"), 130, 1, 14);
  bh.dbText(QStringLiteral("CELLNO")).named(QStringLiteral("ppdbtKRCellNo")).at(145, 1, kWidth - 145, 5).stretching().onGetText(CellNoGetText);
  bh.label(QString()).named(QStringLiteral("ppLabel88")).at(2, 7, kWidth - 2, 5).onGetText(bind(&TfrmHalvernReports::LocationGetText));
  bh.hLine(0, 12.5, kWidth, 0.2);

  Band &d = r.detail();
  d.setHeight(5);
  SubReport &moves = d.subReport(&dbpHalvern).named(QStringLiteral("srMoves")).at(0, 0, kWidth, 5);
  Section &s = moves.section();
  Group &move = s.addGroup(QStringLiteral("MOVENO")).setKeepTogether();
  Band &mh = move.header();
  mh.setHeight(7);
  mh.shape(ShapeKind::Rectangle).at(0, 0.5, kWidth, 6).fill(kShade).pen(kShade, 0);
  mh.label(QStringLiteral("Move Number:")).at(2, 1, 24, 5).bold();
  mh.dbText(QStringLiteral("MOVENO")).named(QStringLiteral("dbtMoveNo")).at(27, 1, 40, 5).bold();
  moveDetail(s.detail(), 1, false, QString());
}

void TfrmHalvernReports::buildGrouped() {
  Report &r = rptMoveGroup;
  setupPage(r, QStringLiteral("rptMoveGroup"), QStringLiteral("Inmate Movements by Movement"), kShortBottom);
  r.setPipeline(&dbpMoveGroup);

  const double y = titleBand(r, &dbpMoveGroup, QStringLiteral("lblDestAndDateTitle"), QString());
  rangeTitle(r, y, QStringLiteral("By Specific Movement and Date/Time "), QStringLiteral("lblDestAndDateHeader"), QString());

  Group &movement = r.addGroup(QStringLiteral("MOVEMENT")).setKeepTogether();
  Band &mh = movement.header();
  mh.setHeight(9);
  mh.shape(ShapeKind::Rectangle).at(0, 0.5, kWidth, 8).fill(kShade.darker(110)).pen(kShade, 0);
  mh.label(QStringLiteral("Movement")).at(2, 2, 20, 5).size(10).bold();
  mh.dbText(QStringLiteral("MOVEMENT"))
      .named(QStringLiteral("dbtMovement"))
      .at(23, 2, kWidth - 25, 5)
      .size(10)
      .bold()
      .onGetText([](const TextEvent &e, QString &text) {
        if (e.value.isNull()) text = UnconfiguredMovementText();
      });

  Group &date = r.addGroup(QStringLiteral("SCHMOVDATE")).setKeepTogether();
  Band &dh = date.header();
  dh.setHeight(7);
  dh.label(QStringLiteral("Date:")).at(4, 1, 11, 5).size(10).bold();
  dh.dbText(QStringLiteral("SCHMOVDATE")).named(QStringLiteral("ppDBSchMovDate")).format(QStringLiteral("ddddd")).at(16, 1, 60, 5).size(10).bold();
  dh.hLine(0, 6.5, kWidth, 0.2);

  Group &booking = r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
  Band &bh = booking.header();
  bh.setHeight(12);
  caption(bh, QStringLiteral("Name:"), 6, 1, 11);
  bh.label(QString()).named(QStringLiteral("ppVblName")).at(18, 1, 80, 5).bold().stretching().onGetText(PersonNameGetText);
  caption(bh, QStringLiteral("Cell No:"), 110, 1, 14);
  bh.dbText(QStringLiteral("CELLNO")).named(QStringLiteral("ppDBCellNo")).at(125, 1, kWidth - 125, 5).stretching().onGetText(CellNoGetText);
  caption(bh, QStringLiteral("Booking No:"), 6, 6.5, 20);
  bh.dbText(QStringLiteral("BOOKNO")).named(QStringLiteral("ppDBBookNo")).at(27, 6.5, 60, 5);
  caption(bh, QStringLiteral("MNI No:"), 110, 6.5, 14);
  bh.dbText(QStringLiteral("ECSOID")).named(QStringLiteral("ppDBMNINo")).at(125, 6.5, kWidth - 125, 5);

  Group &move = r.addGroup(QStringLiteral("MOVENO")).setKeepTogether();
  move.header().setHeight(0);
  moveDetail(r.detail(), 1, true, QStringLiteral("Move No:"));
}

// ---------------------------------------------------------------- text handlers

void TfrmHalvernReports::ppAgencyNAmeGetText(const TextEvent &, QString &text) {
  text = GetAgencyInfo(QStringLiteral("NAME")).trimmed();
}
void TfrmHalvernReports::pplblDateFromGetText(const TextEvent &, QString &text) { text = Texts.xsDateStart; }
void TfrmHalvernReports::pplblDateToGetText(const TextEvent &, QString &text) { text = Texts.xsDateEnd; }
void TfrmHalvernReports::pplblTimeFromGetText(const TextEvent &, QString &text) { text = Texts.xsTimeStart; }
void TfrmHalvernReports::pplblTimeToGetText(const TextEvent &, QString &text) { text = Texts.xsTimeEnd; }
void TfrmHalvernReports::lblDestinationGetText(const TextEvent &, QString &text) { text = stripped(Texts.xsDestToPrint); }
void TfrmHalvernReports::ppvarUserNameGetText(const TextEvent &, QString &text) { text = Texts.xsHVUsername; }

void TfrmHalvernReports::PersonNameGetText(const TextEvent &e, QString &text) {
  const Pipeline *p = e.item.pipeline();
  if (!p || !p->hasCurrentRecord()) return;
  auto part = [p](const char *field) { return p->value(QLatin1String(field)).toString(); };
  text = FormatPersonName(part("FNAME"), part("MNAME"), part("LNAME"), part("TITLE"));
}

void TfrmHalvernReports::DestinationGetText(const TextEvent &e, QString &text) {
  if (e.value.isNull()) text = QStringLiteral("Destination not available.");
}

void TfrmHalvernReports::dbtSCHMOVDATEGetText(const TextEvent &e, QString &text) {
  if (e.value.isNull()) text = QStringLiteral("No date has been set for the movements on this group.");
}

void TfrmHalvernReports::CourtGetText(const TextEvent &e, QString &text) {
  if (e.value.isNull()) text = QStringLiteral("No court available.");
}

void TfrmHalvernReports::NotAvailableGetText(const TextEvent &e, QString &text) {
  if (e.value.isNull()) text = QStringLiteral("N/A");
}

void TfrmHalvernReports::CellNoGetText(const TextEvent &e, QString &text) {
  if (e.value.isNull()) text = QStringLiteral("None assigned.");
}

void TfrmHalvernReports::dbrtMoveCommentsGetRichText(const TextEvent &e, QString &text) {
  if (e.value.isNull() || e.value.toString().trimmed().isEmpty()) text = QStringLiteral("No comments available.");
}

void TfrmHalvernReports::ppDBRichText5GetRichText(const TextEvent &e, QString &text) {
  if (e.value.isNull()) text = QStringLiteral("No comments available.");
}

namespace {
// The time of a field of the item's pipeline, in the given format; empty
// for a time that is not set.
QString timeText(const TextEvent &e, const char *field, const QString &format) {
  const Pipeline *p = e.item.pipeline();
  if (!p || !p->hasCurrentRecord()) return {};
  const QVariant v = p->value(QLatin1String(field));
  if (hv::movement::IsEmptyTimeValue(v)) return {};
  return hv::sys::formatDateTime(format, hv::movement::ReportDateTime(v));
}
}  // namespace

void TfrmHalvernReports::ppVarSchMoveTimeGetText(const TextEvent &e, QString &text) {
  text = timeText(e, "SCHMOVTIME", QStringLiteral("hh:nn AM/PM"));
}

void TfrmHalvernReports::ppVblMoveTimeGetText(const TextEvent &e, QString &text) {
  text = timeText(e, "SCHMOVTIME", QStringLiteral("h:nn AM/PM"));
}

void TfrmHalvernReports::ppVariable5GetText(const TextEvent &e, QString &text) {
  text = timeText(e, "TIME", QStringLiteral("hh:nn AM/PM"));
}

void TfrmHalvernReports::LocationGetText(const TextEvent &e, QString &text) {
  const Pipeline *p = e.item.pipeline();
  if (!p || !p->hasCurrentRecord()) return;
  const QString location = LocationText(p->value(QStringLiteral("BOOKNO")).toString());
  if (!location.isEmpty()) text = location;
}

QString TfrmHalvernReports::LocationText(const QString &bookNo) {
  if (!qryInmateTracking_Select) return {};
  const auto known = locations_.constFind(bookNo);
  if (known != locations_.constEnd()) return *known;
  hv::db::DataSet &q = *qryInmateTracking_Select;
  q.close();
  auto closeAgain = qScopeGuard([&q] { q.close(); });
  q.paramByName(QStringLiteral("BookingNumber")).value = bookNo;
  q.open();
  QString text;
  if (q.recordCount() == 1) {
    const hv::sys::FormatSettings &fs = hv::sys::formatSettings();
    auto dateTime = [&](const char *dateField, const char *timeField) {
      const QDateTime d = hv::movement::ReportDateTime(q.fieldByName(QLatin1String(dateField)).value());
      const QDateTime t = hv::movement::ReportDateTime(q.fieldByName(QLatin1String(timeField)).value());
      return (d.isValid() ? hv::sys::formatDateTime(fs.shortDateFormat, d) : QString()) + QStringLiteral("\" ") +
             (t.isValid() ? hv::sys::formatDateTime(fs.shortTimeFormat, t) : QString());
    };
    const int status = q.fieldByName(QStringLiteral("STATUS")).asInteger();
    if (status == 1)
      text = QStringLiteral("Location: Checked In at \"") + q.fieldByName(QStringLiteral("LOCATION")).asString() +
             QStringLiteral("\" ") + dateTime("CHECKINDATE", "CHECKINTIME");
    else if (status == 2)
      text = QStringLiteral("Location: Checked Out to \"") + q.fieldByName(QStringLiteral("NEXTLOCATION")).asString() +
             QStringLiteral("\" ") + dateTime("CHECKOUTDATE", "CHECKOUTTIME");
  }
  locations_.insert(bookNo, text);
  return text;
}

QString TfrmHalvernReports::UnconfiguredMovementText() {
  return QStringLiteral("Other destinations (not a configured movement)");
}
