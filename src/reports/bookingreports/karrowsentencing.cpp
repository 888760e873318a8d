// The container's layouts about sentenced time: inmates sentenced to the
// Department of Corrections with their cases, time, bonds and charges,
// inmates whose cases have time adjustments, and the population-data forms
// of DOC inspections.
#include "booking_data/dmKarrow.h"
#include "platform/report/format.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/sharedbands.h"
#include "reports/bookingreports/karrowframe.h"
#include "reports/bookingreports/layoutrules.h"
#include "reports/labels/fmKarrowReports.h"

using namespace hv::report;
using namespace hv::bookingreports;

namespace {

// Display formats passed to the value rows: a date alone, and a date followed by its time.
const QString kD = QStringLiteral("ddddd");
const QString kDT = QStringLiteral("ddddd t");

// The inmate block of the DOC and adjustment lists; returns its height.
double inmateBlock(TfrmKarrowReports &c, Band &b, Pipeline *rows, bool courtCase, bool releaseDateOnly) {
  // The name value has no field of its own. NameRule builds its text from the given pipeline's
  // current row. The booking and MNI numbers follow on the same row at y 1.
  CaptionRow(b, 0, 1,
             {{QStringLiteral("Name:"), {}, 62, NameRule(c, rows)},
              {QStringLiteral("Booking No:"), QStringLiteral("BOOKNO"), 28},
              {QStringLiteral("MNI No:"), QStringLiteral("ECSOID"), 27}});
  // releaseDateOnly narrows the release value from 28 to 16 and formats it as a date without the
  // time.
  QVector<Value> second = {{QStringLiteral("Cell Assigned:"), QStringLiteral("CELLNO"), 26, CellBlank(c)},
                           {QStringLiteral("Booking Date/Time:"), QStringLiteral("BOOKDATE"), 16, {}, kD},
                           {QString(), QStringLiteral("BOOKTIME"), 13, {}, QStringLiteral("t")},
                           {QStringLiteral("Release Date:"), QStringLiteral("InmateReleaseTime"), releaseDateOnly ? 16.0 : 28.0, {},
                            releaseDateOnly ? kD : kDT}};
  CaptionRow(b, 0, 5.8, second);
  // bottom is the top of the next free row. The optional court case row moves it down by 4.8, so
  // the block is 11.1 high without that row and 10.6 + 4.8 + 0.5 = 15.9 with it.
  double bottom = 10.6;
  if (courtCase) {
    CaptionRow(b, 0, bottom, {{QStringLiteral("Court Case No:"), QStringLiteral("COURTCASENUM"), 40}});
    bottom += 4.8;
  }
  return bottom + 0.5;
}

// The case time block from `top`; returns its bottom.
double caseTimeBlock(TfrmKarrowReports &c, Band &b, double left, double top, Pipeline *from = nullptr) {
  // Three rows, at top, top + 4.8 and top + 9.6. Each duration gets its text from a named rule:
  // time worked from HoursMinutesRule, the others from DaysHoursMinutesRule. `from` is passed to
  // every value unchanged.
  CaptionRow(b, left, top,
             {{QStringLiteral("Start Date:"), QStringLiteral("CaseStartTime"), 28, {}, kDT, false, {}, from},
              {QStringLiteral("End Date:"), QStringLiteral("CaseEndTime"), 28, {}, kDT, false, {}, from},
              {QStringLiteral("Actual Time Served:"), QStringLiteral("CaseTimeServed"), 22,
               DaysHoursMinutesRule(c, QStringLiteral("dbtCaseTimeServedGetText")), {}, false, {}, from}});
  CaptionRow(b, left, top + 4.8,
             {{QStringLiteral("Length:"), QStringLiteral("CaseLength"), 22,
               DaysHoursMinutesRule(c, QStringLiteral("dbtCaseLengthGetText")), {}, false, {}, from},
              {QStringLiteral("Credit for Time Served:"), QStringLiteral("CaseCreditForTimeServed"), 22,
               DaysHoursMinutesRule(c, QStringLiteral("dbtCaseCreditForTimeServedGetText")), {}, false, {}, from},
              {QStringLiteral("Gain Time Credit:"), QStringLiteral("CaseTimeCredited"), 22,
               DaysHoursMinutesRule(c, QStringLiteral("dbtCaseTimeCreditedGetText")), {}, false, {}, from}});
  CaptionRow(b, left, top + 9.6,
             {{QStringLiteral("Time Remaining:"), QStringLiteral("CaseTimeRemaining"), 22,
               DaysHoursMinutesRule(c, QStringLiteral("dbtCaseTimeRemainingGetText")), {}, false, {}, from},
              {QStringLiteral("Time Worked in Jail:"), QStringLiteral("CaseTimeWorked"), 22,
               HoursMinutesRule(c, QStringLiteral("dbtCaseTimeWorkedGetText")), {}, false, {}, from}});
  // The bottom is 14.4 below the first row. With the usual top of 5.3, the next row starts at
  // 19.7.
  return top + 14.4;
}

// The DOC lists with a case group of their own (rptSentDOC1, rptSentDOCAll).
void docCaseListing(TfrmKarrowReports &c, Report &r, bool range) {
  // The booking group, the case group and the charge detail all read this one pipeline, so no
  // sub-report or master link is needed.
  Pipeline *rows = &c.ppKarrow2;
  const double top = BuildKarrowFrame(c, r, {QStringLiteral("DOC Inmates"), rows});
  if (range) RangeLine(c, r.title(), 0, top, true);
  // The title grows by 6 only when the range line was added beneath the frame.
  r.title().setHeight(top + (range ? 6 : 0));
  const double width = bodyWidth(r);
  Group &g = r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
  // courtCase is on, so this header is 15.9 high.
  g.header().setHeight(inmateBlock(c, g.header(), rows, true, false));
  g.footer().setHeight(2.5);
  g.footer().hLine(0, 1, width, 0.3);
  Group &cg = r.addGroup(QStringLiteral("CASENO")).setKeepTogether();
  Band &ch = cg.header();
  // The three bond flags are given the sixth slot as true, unlike the captions around them.
  CaptionRow(ch, 4, 0.5,
             {{QStringLiteral("Case No:"), QStringLiteral("CASENO"), 28},
              {QStringLiteral("Court:"), QStringLiteral("COURT"), 50, Court(c)},
              {QStringLiteral("Bond by Leo"), QStringLiteral("BondLeo"), 22, {}, {}, true},
              {QStringLiteral("Bond by Judge"), QStringLiteral("BondJud"), 24, {}, {}, true},
              {QStringLiteral("No Bond"), QStringLiteral("BondNone"), 18, {}, {}, true}});
  // Starting at 5.3, y comes back as 19.7, where the bond row goes.
  double y = caseTimeBlock(c, ch, 4, 5.3);
  CaptionRow(ch, 4, y,
             {{QStringLiteral("Bond Given:"), {}, 60,
               c.rule(QStringLiteral("varBondGivenGetText"),
                      [rows](const TextEvent &, QString &s) {
                        // The officer's bond is tested first, so if both flags are set it wins.
                        // With neither set, the text is "No Bond".
                        if (isTrueValue(rows->value(QStringLiteral("BondLeo"))))
                          s = rows->displayText(QStringLiteral("BondLeoAuth"));
                        else if (isTrueValue(rows->value(QStringLiteral("BondJud"))))
                          s = rows->displayText(QStringLiteral("BonJudName"));
                        else
                          s = QStringLiteral("No Bond");
                      }),
               {}, false, QStringLiteral("varBondGiven")},
              {QStringLiteral("Bond Amount:"), {}, 30,
               c.rule(QStringLiteral("varBondAmountGetText"),
                      [rows](const TextEvent &, QString &s) {
                        // This follows the same order of tests as the bond-given rule, so the
                        // amount always belongs to the bond named beside it. With neither flag
                        // set, it shows $0.00.
                        if (isTrueValue(rows->value(QStringLiteral("BondLeo"))))
                          s = Currency(rows->value(QStringLiteral("BondLeoAmount")));
                        else if (isTrueValue(rows->value(QStringLiteral("BondJud"))))
                          s = Currency(rows->value(QStringLiteral("BondJudgeAmount")));
                        else
                          s = QStringLiteral("$0.00");
                      }),
               {}, false, QStringLiteral("varBondAmount")}});
  const QVector<Value> cols = {{QStringLiteral("Charge Code"), QStringLiteral("FCICCODEV"), 30},
                               {QStringLiteral("Charge Description"), QStringLiteral("FSDESC"), 120},
                               {QStringLiteral("Bond Amount"), QStringLiteral("BONDCHARGEAMOUNT"), 30,
                                c.rule(QStringLiteral("dbtBondChargeAmountGetText"),
                                       [](const TextEvent &e, QString &s) { s = Currency(e.value); })}};
  // The column captions sit 5.3 below the bond row, at 25.0 when y is 19.7. The header then ends 5
  // lower, at 30.0.
  ColumnCaptions(ch, 8, y + 5.3, cols);
  ch.setHeight(y + 10.3);
  Band &d = r.detail();
  d.setHeight(4.8);
  // The detail values use the same column list and left edge as the captions, so each charge lines
  // up under its heading.
  ColumnValues(d, 8, 0.3, cols);
  Band &cf = cg.footer();
  cf.setHeight(6);
  // A short rule over the spot where the case total prints.
  cf.hLine(161, 0.3, 30);
  // captionAt returns the x where the caption ends, and the sum is placed there.
  const double x = captionAt(cf, QStringLiteral("Case Bond Total:"), 125, 1, 4.2);
  // The sum resets at each case group, so the total covers only the charges of that case.
  cf.sum(QStringLiteral("BONDCHARGEAMOUNT")).named(QStringLiteral("varCaseBondTotal")).resetOnGroup(cg).at(x, 1, 30, 4.2)
      .format(QStringLiteral("$#,0.00;-$#,0.00"));
}

// The adjustment lists (rptInmCaseAdj and the one grouped by kind).
void adjustmentListing(TfrmKarrowReports &c, Report &r, bool byKind) {
  // The booking rows list the inmates. Cases and adjustments come through three nested
  // sub-reports, chained in beforePrint.
  Pipeline *rows = &c.ppKarrow2;
  const double top = BuildKarrowFrame(c, r, {QStringLiteral("Inmates with Case Adjustments"), rows, true});
  RangeLine(c, r.title(), 0, top, false);
  r.title().setHeight(top + 6);
  const double width = bodyWidth(r);
  Group &g = r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
  // The list without kinds shows the release date only. The list grouped by kind shows its date
  // and time.
  g.header().setHeight(inmateBlock(c, g.header(), rows, false, !byKind));
  g.footer().setHeight(2.5);
  g.footer().hLine(0, 1, width, 0.3);
  Band &d = r.detail();
  d.setHeight(1);
  // A detail band 1 high that only carries the cases sub-report. It grows with what that
  // sub-report prints.
  SubReport &cases = d.subReport(&c.ppCases).named(QStringLiteral("srCases")).at(4, 0, width - 4, 1);
  Section &cs = cases.section();
  cs.addGroup(QStringLiteral("BOOKNO"));
  Group &cg = cs.addGroup(QStringLiteral("CASENO")).setKeepTogether();
  Band &ch = cg.header();
  CaptionRow(ch, 0, 0.5, {{QStringLiteral("Case No:"), QStringLiteral("CASENO"), 30}});
  // The adjustment caption goes at the block's bottom, and the column captions go 4.8 below it.
  double y = caseTimeBlock(c, ch, 0, 5.3);
  ch.label(QStringLiteral("Adjustment Information:")).bold().at(0, y, 50, 4.2);
  y += 4.8;
  QVector<Value> cols = {{QStringLiteral("Date/Time"), QStringLiteral("AdjustmentTime"), 28, {}, kDT},
                         {QStringLiteral("Amount"), QStringLiteral("AdjustmentAmount"), 20,
                          DaysHoursMinutesRule(c, QStringLiteral("dbtAdjustmentAmountGetText"))},
                         {QStringLiteral("Type"), QStringLiteral("AdjustmentKind"), 72,
                          c.rule(QStringLiteral("dbtAdjustmentKindGetText"),
                                 [](const TextEvent &e, QString &s) { s = AdjustmentKindText(e.value); })},
                         {QStringLiteral("Adjuster Name"), QStringLiteral("AdjusterName"), 40},
                         {QStringLiteral("Adjuster No"), QStringLiteral("AdjusterId"), 18},
                         {QStringLiteral("Comments"), QStringLiteral("AdjustmentComments"), 70,
                          Comments(c, QStringLiteral("dbmAdjustmentCommentsGetText"))}};
  // Grouped by kind: no type column; the adjuster, the comments, then the
  // time and the amount.
  if (byKind) cols = {cols[3], cols[4], cols[5], cols[0], cols[1]};
  ColumnCaptions(ch, 4, y, cols);
  // The case header ends 5 below the column captions.
  ch.setHeight(y + 5);
  Band &cd = cs.detail();
  cd.setHeight(1);
  // Per case, the list of its adjustments, grouped by booking, case and adjustment id. Its own
  // detail band carries the next sub-report.
  SubReport &list = cd.subReport(&c.ppSentAdjCaseList).named(QStringLiteral("srAdjustmentList")).at(4, 0, width - 8, 1);
  Section &ls = list.section();
  ls.addGroup(QStringLiteral("BookNo"));
  ls.addGroup(QStringLiteral("CaseNo"));
  ls.addGroup(QStringLiteral("AdjustmentId"));
  Band &ld = ls.detail();
  ld.setHeight(1);
  // The innermost level prints the adjustment rows themselves, using the column list built above.
  SubReport &adj = ld.subReport(&c.ppSentAdj).named(QStringLiteral("srAdjustments")).at(0, 0, width - 8, 1);
  Section &as = adj.section();
  as.addGroup(QStringLiteral("BookNo"));
  if (byKind) {
    // Grouped by kind, each kind gets a bold heading that uses the same kind text as the type
    // column.
    Group &kind = as.addGroup(QStringLiteral("AdjustmentKind"));
    kind.header().dbText(QStringLiteral("AdjustmentKind")).bold().at(0, 0.5, 150, 4.2).onGetText(
        c.rule(QStringLiteral("dbtAdjustmentKindGetText"), [](const TextEvent &e, QString &s) { s = AdjustmentKindText(e.value); }));
    kind.header().setHeight(5);
  }
  as.addGroup(QStringLiteral("AdjustmentId"));
  Band &ad = as.detail();
  ad.setHeight(4.8);
  // ColumnValues hands back no items, so the loop below finds the comments value by its field
  // name.
  ColumnValues(ad, 0, 0.3, cols);
  // The comments wrap under their caption.
  for (const auto &item : ad.items())
    if (auto *t = dynamic_cast<DbText *>(item.get()); t && t->field() == u"AdjustmentComments") t->setStretch(true);
  // The masters are set each time the report prints. Cases follow the inmate by BOOKNO, the case
  // list follows the case by booking and case number, and the adjustments follow the case list by
  // booking and adjustment id.
  r.beforePrint = [&c, rows](Report &) {
    c.ppCases.setMaster(rows, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
    c.ppSentAdjCaseList.setMaster(&c.ppCases, {FieldLink{QStringLiteral("BookNo"), QStringLiteral("BOOKNO")},
                                               FieldLink{QStringLiteral("CaseNo"), QStringLiteral("CASENO")}});
    c.ppSentAdj.setMaster(&c.ppSentAdjCaseList, {FieldLink{QStringLiteral("BookNo"), QStringLiteral("BookNo")},
                                                 FieldLink{QStringLiteral("AdjustmentId"), QStringLiteral("AdjustmentId")}});
  };
}

// The population-data forms: their headings only.
void populationForm(TfrmKarrowReports &c, Report &r, const QString &title, Pipeline *rows, bool times,
                    bool facilityDescription) {
  // The population forms print headings only: a centred title, the range, and a page header of
  // column captions.
  const double top = BuildKarrowFrame(c, r, {title, rows, true, false, false});
  const double width = bodyWidth(r);
  Band &t = r.title();
  centredText(t, QStringLiteral("Inspection Report -- Population Data"), width, top, 6, 11);
  double y = top + 7;
  // The facility description is read from dtmKarrow at print time. If dtmKarrow is null, the text
  // is empty.
  if (facilityDescription)
    t.label(QString()).named(QStringLiteral("varFacilityDesc")).bold().at(0, y, 120, 4.5).onGetText(
        c.rule(QStringLiteral("varFacilityDescGetText"),
               [](const TextEvent &, QString &s) { s = dtmKarrow ? dtmKarrow->xsFacilityDesc : QString(); }));
  // With the description shown, the range line moves right to x 130 so it sits beside the
  // description.
  RangeLine(c, t, facilityDescription ? 130 : 0, y, times);
  t.setHeight(y + 6);
  Band &h = r.pageHeader();
  // The page header also prints on the first page, so the headings appear from the start.
  h.setPrintOnFirstPage(true);
  h.setHeight(18);
  // findItem can return null, so the shared page title is hidden only when the frame has one.
  for (Item *i : {h.findItem(QStringLiteral("lblPageTitle"))})
    if (i) i->setVisible(false);
  const struct {
    const char *caption;
    double left, width;
  } heads[] = {{"Adults", 0, 40}, {"Status", 42, 40}, {"Total Status", 84, 30}, {"Gender", 116, 60}, {"Race", 178, 0}};
  for (const auto &hd : heads)
    h.label(QLatin1String(hd.caption)).bold().size(9).at(hd.left, 1, hd.width > 0 ? hd.width : width - hd.left, 5);
  const char *genders[] = {"F", "M", "U"};
  // F, M and U sit 20 apart at 116, 136 and 156, each 18 wide, under the Gender heading that spans
  // 116 to 176.
  for (int i = 0; i < 3; ++i) h.label(QLatin1String(genders[i])).bold().at(116 + i * 20, 7, 18, 4.5).align(Qt::AlignHCenter);
  h.hLine(0, 13, width);
  // A detail height of 0 makes each row print nothing.
  r.detail().setHeight(0);
}

}  // namespace

// Builds the report with its own sub-report first. The shared helpers then build the two DOC
// lists, the two adjustment lists and the two population forms.
void TfrmKarrowReports::buildSentencing() {
  TfrmKarrowReports &c = *this;

  // ---- DOC inmates with their cases read through the booking pipeline
  {
    Report &r = rptSentDOC;
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("DOC Inmates"), &ppKarrow2});
    RangeLine(c, r.title(), 0, top, true);
    r.title().setHeight(top + 6);
    const double width = bodyWidth(r);
    Group &g = r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
    // No court case row here, because the case header of the sub-report shows the court case
    // number.
    g.header().setHeight(inmateBlock(c, g.header(), &ppKarrow2, false, false));
    g.footer().setHeight(2.5);
    g.footer().hLine(0, 1, width, 0.3);
    Band &d = r.detail();
    d.setHeight(1);
    // The cases and charges come from ppKarrow, a second pipeline that follows ppKarrow2 by BOOKNO
    // only while this report prints.
    SubReport &cases = d.subReport(&ppKarrow).named(QStringLiteral("srCases")).at(4, 0, width - 4, 1);
    Section &cs = cases.section();
    Group &cg = cs.addGroup(QStringLiteral("CASENO")).setKeepTogether();
    Band &ch = cg.header();
    CaptionRow(ch, 0, 0.5,
               {{QStringLiteral("Case No:"), QStringLiteral("CASENO"), 28},
                {QStringLiteral("Court Case No:"), QStringLiteral("COURTCASENUM"), 30},
                {QStringLiteral("Court:"), QStringLiteral("COURT"), 60, Court(c)}});
    const double y = caseTimeBlock(c, ch, 0, 5.3);
    const QVector<Value> cols = {{QStringLiteral("Bond Amount"), QStringLiteral("BONDCHARGEAMOUNT"), 28,
                                  rule(QStringLiteral("dbtBondChargeAmountGetText"),
                                       [](const TextEvent &e, QString &s) { s = Currency(e.value); })},
                                 {QStringLiteral("Charge Code"), QStringLiteral("FCICCODEV"), 30},
                                 {QStringLiteral("Charge Description"), QStringLiteral("FSDESC"), 120}};
    ColumnCaptions(ch, 4, y, cols);
    ch.setHeight(y + 5);
    cs.detail().setHeight(4.8);
    ColumnValues(cs.detail(), 4, 0.3, cols);
    r.beforePrint = [this](Report &) { ppKarrow.setMaster(&ppKarrow2, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")); };
    // The booking pipeline is the card's and tag's booking again after this print.
    r.afterPrint = [this](Report &, const QString &) { ppKarrow.clearMaster(); };
  }
  // rptSentDOC1 shows the range line under its title; rptSentDOCAll does not.
  docCaseListing(c, rptSentDOC1, true);
  docCaseListing(c, rptSentDOCAll, false);
  adjustmentListing(c, rptInmCaseAdj, false);
  // The adjustment list grouped by kind.
  adjustmentListing(c, rptInmCaseAdj_old, true);
  // The generic query form shows the facility description and a range with times. The JailService
  // form shows neither.
  populationForm(c, rptDOC, QStringLiteral("DOC Report"), &ppqryGeneric, true, true);
  populationForm(c, rptDOCSvc, QStringLiteral("DOC Report (Based on DOC JailService)"), &ppDOC, false, false);
}
