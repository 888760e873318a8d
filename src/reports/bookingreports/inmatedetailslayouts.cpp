// The layouts of the inmate-details report modules: movements, visitors,
// classification, case adjustments and the release sheet.
#include "booking_data/dmKarrow.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/report/format.h"
#include "platform/report/sharedbands.h"
#include "reports/bookingreports/bookingreportholders.h"
#include "reports/bookingreports/layoutrules.h"

using namespace hv::report;
namespace br = hv::bookingreports;

// Each module instance lives in one of these globals; all five start null, and nothing in this
// file assigns them.
TdtmKRInmateDetailsMoveReports *dtmKRInmateDetailsMoveReports = nullptr;
TdtmKRInmateDetailsVisitorsReport *dtmKRInmateDetailsVisitorsReport = nullptr;
TdtmKRInmateDetailsClassificationReport *dtmKRInmateDetailsClassificationReport = nullptr;
TdtmKRInmateDetailsCaseAdjustmentReport *dtmKRInmateDetailsCaseAdjustmentReport = nullptr;
TdtmKRInmateDetailsReleaseReport *dtmKRInmateDetailsReleaseReport = nullptr;

namespace {

// Key handed to the jail configuration's GetCustomReportText when the release sheet prints;
// whatever text that lookup returns fills the rtReleaseText paragraph in the summary band.
const QString kReleaseTextKey = QStringLiteral("1y7FHY0XfBqOhDNQR0Qo9O");

// A null source leaves the pipeline on whatever dataset it already had, so a missing data module
// yields an unpointed pipeline instead of a dereference of null.
void pointAt(DataSetPipeline &p, hv::db::DataSource *source) {
  if (source) p.setDataSet(source->dataSet());
}

// "Booking No:", "MNI No:" and "Cell No:" of the booking row across the
// top of every page; returns where the next item may start.
double bookingLine(Band &h, Pipeline *booking, double top, TextHandler cellRule = {}) {
  // Each captionAt returns the x where its caption ends, which becomes the value's left edge. The
  // next caption starts 2 units past the value's width: the 36-wide BOOKNO value is followed by
  // "MNI No:" at x + 38, the 30-wide ECSOID by "Cell No:" at x + 32.
  double x = captionAt(h, QStringLiteral("Booking No:"), 0, top);
  h.dbText(QStringLiteral("BOOKNO"), booking).at(x, top, 36, 4.5);
  x = captionAt(h, QStringLiteral("MNI No:"), x + 38, top);
  h.dbText(QStringLiteral("ECSOID"), booking).at(x, top, 30, 4.5);
  x = captionAt(h, QStringLiteral("Cell No:"), x + 32, top);
  // The cell value is named dbtCellNo so a caller's text rule can hang on it; only callers that
  // pass a cellRule change what it prints, and the visitors report is the one that does.
  DbText &cell = h.dbText(QStringLiteral("CELLNO"), booking).named(QStringLiteral("dbtCellNo")).at(x, top, 52, 4.5);
  if (cellRule) cell.onGetText(std::move(cellRule));
  // The cell value's right edge plus the same 2-unit gap used between the earlier pairs, so a
  // caller can place the next item without overlapping the cell number.
  return x + 54;
}

// A comments field printed as rich text, or "No comments available.".
RichText &commentsText(Band &b, const QString &field, double left, double top, double width, TextHandler rule) {
  // Returns the rich text itself so callers can chain named() on it; the handler passed in is the
  // only text rule installed, and callers build it from commentsRule.
  return b.dbRichText(field).at(left, top, width, 4.5).onGetText(std::move(rule));
}

TextHandler commentsRule() {
  return [](const TextEvent &e, QString &t) {
    // The placeholder is written only when isNullValue reports the comments field as null; any
    // other value keeps the text the band would print.
    if (isNullValue(e.value)) t = QStringLiteral("No comments available.");
  };
}

}  // namespace

// ---- Movements --------------------------------------------------------------------------------

TdtmKRInmateDetailsMoveReports::TdtmKRInmateDetailsMoveReports(QObject *owner)
    : TInmateDetailsReportModule(QStringLiteral("TdtmKRInmateDetailsMoveReports"), true, owner),
      ppKarrow(QStringLiteral("ppKarrow")),
      ppMove(QStringLiteral("ppMove")),
      rptMove(QStringLiteral("rptMove")) {
  // The object name is set apart from the name given to the base class, and pipelines are pointed
  // only when the booking data module exists; without it the layout is still built, over pipelines
  // left with no dataset.
  setObjectName(QStringLiteral("dtmKRInmateDetailsMoveReports"));
  if (dtmKarrow) {
    pointAt(ppKarrow, &dtmKarrow->dtsKarrow);
    pointAt(ppMove, &dtmKarrow->dtsMove);
  }
  Report &r = rptMove;
  // The frame's title and booking fields read ppKarrow, while the report's rows come from ppMove
  // set on the next line, so the frame shows whichever booking row ppKarrow is on and one detail
  // prints per movement.
  buildFrame(r, {QStringLiteral("Movements Report"), &ppKarrow});
  r.setPipeline(&ppMove);
  const double width = bodyWidth(r);

  Band &h = r.pageHeader();
  h.setHeight(8);
  const double x = bookingLine(h, &ppKarrow, 1);
  // Escape Risk is placed in the last 30 units of the body but never left of where the booking
  // line ended, so it can't overlap the cell number. Example: width 190 with the booking line
  // ending at 150 puts it at 160; ending at 170 puts it at 170.
  h.checkBox(QStringLiteral("ESCAPERISK")).caption(QStringLiteral("Escape Risk")).at(qMax(x, width - 30), 1, 30, 4.5);
  h.hLine(0, 6.5, width);

  // One group per movement number, kept together so its header (number, complete and
  // first-appearance flags) and its rows don't split across a page; the group footer's line closes
  // each movement.
  Group &g = r.addGroup(QStringLiteral("MOVENO")).setKeepTogether();
  Band &gh = g.header();
  gh.setHeight(7);
  double gx = captionAt(gh, QStringLiteral("Move Number:"), 0, 1.5);
  gh.dbText(QStringLiteral("MOVENO")).at(gx, 1.5, 40, 4.5);
  gh.checkBox(QStringLiteral("COMPLETE")).caption(QStringLiteral("Movement Complete")).at(80, 1.5, 40, 4.5);
  gh.checkBox(QStringLiteral("FIRSTAPPEAR")).caption(QStringLiteral("First Appearance")).at(130, 1.5, 40, 4.5);

  // The detail band is 24 high for four stacked rows at 0.5, 6, 11.5 and 17, each 4.5 high, with
  // the rest left below the comments.
  Band &d = r.detail();
  d.setHeight(24);
  d.label(QStringLiteral("Scheduled")).bold().at(5, 0.5, 20, 4.5);
  double dx = captionAt(d, QStringLiteral("Date:"), 28, 0.5);
  d.dbText(QStringLiteral("SCHMOVDATE")).format(QStringLiteral("ddddd")).at(dx, 0.5, 25, 4.5);
  dx = captionAt(d, QStringLiteral("Time:"), 70, 0.5);
  d.dbText(QStringLiteral("SCHMOVTIME")).format(QStringLiteral("t")).at(dx, 0.5, 25, 4.5);
  dx = captionAt(d, QStringLiteral("Destination:"), 5, 6);
  // Destination, court and comments values all run from their caption's end to the body's right
  // edge, so their width is width - dx.
  d.dbText(QStringLiteral("DEST")).at(dx, 6, width - dx, 4.5);
  dx = captionAt(d, QStringLiteral("Court:"), 5, 11.5);
  d.dbText(QStringLiteral("COURT")).at(dx, 11.5, width - dx, 4.5);
  dx = captionAt(d, QStringLiteral("Comments:"), 5, 17);
  // The rule name ppDBRichText1GetText is used again by the visitors report; each module builds
  // its own handler from commentsRule, so the two don't share state.
  commentsText(d, QStringLiteral("COMMENTS"), dx, 17, width - dx,
               rule(QStringLiteral("ppDBRichText1GetText"), commentsRule()))
      .named(QStringLiteral("rtComments"));
  g.footer().setHeight(2.5);
  g.footer().hLine(0, 1, width);
}

// ---- Visitors ---------------------------------------------------------------------------------

TdtmKRInmateDetailsVisitorsReport::TdtmKRInmateDetailsVisitorsReport(QObject *owner)
    : TInmateDetailsReportModule(QStringLiteral("TdtmKRInmateDetailsVisitorsReport"), true, owner),
      ppKarrow(QStringLiteral("ppKarrow")),
      ppVisit(QStringLiteral("ppVisit")),
      rptVisitors(QStringLiteral("rptVisitors")) {
  setObjectName(QStringLiteral("dtmKRInmateDetailsVisitorsReport"));
  if (dtmKarrow) {
    pointAt(ppKarrow, &dtmKarrow->dtsKarrow);
    pointAt(ppVisit, &dtmKarrow->dtsVisit);
  }
  Report &r = rptVisitors;
  buildFrame(r, {QStringLiteral("Visitor Report"), &ppKarrow});
  r.setPipeline(&ppVisit);
  const double width = bodyWidth(r);

  Band &h = r.pageHeader();
  h.setHeight(8);
  // Unlike the movements header, a null cell number here is replaced by a sentence, so a booking
  // without a cell prints an explanation instead of a blank.
  bookingLine(h, &ppKarrow, 1, rule(QStringLiteral("dbtCellNoGetText"), [](const TextEvent &e, QString &t) {
                if (isNullValue(e.value)) t = QStringLiteral("No Cell Number is available.");
              }));
  h.hLine(0, 6.5, width);

  // Grouped by the visitor's MNI number, so each visitor's header (allowed and warrant flags,
  // name, MNI number) prints once above that visitor's rows, kept together on one page.
  Group &g = r.addGroup(QStringLiteral("VECSOID")).setKeepTogether();
  Band &gh = g.header();
  gh.setHeight(7);
  gh.checkBox(QStringLiteral("ALLOWED")).caption(QStringLiteral("Visitor Allowed")).at(0, 1.5, 32, 4.5);
  gh.checkBox(QStringLiteral("WARRANT")).caption(QStringLiteral("Warrant")).at(34, 1.5, 22, 4.5);
  double x = captionAt(gh, QStringLiteral("Name:"), 58, 1.5);
  // The name label has no fixed text; at print time it is filled from ppVisit's current row by
  // PersonNameOf, with false as its second argument, so it follows the visitor rather than the
  // booking.
  gh.label(QString()).named(QStringLiteral("varVisitorName")).at(x, 1.5, 85, 4.5).onGetText(
      rule(QStringLiteral("varVisitorNameGetText"),
           [this](const TextEvent &, QString &t) { t = br::PersonNameOf(ppVisit, false); }));
  x = captionAt(gh, QStringLiteral("MNI No:"), 158, 1.5);
  gh.dbText(QStringLiteral("VECSOID")).at(x, 1.5, width - x, 4.5);

  // The detail holds three rows at 0.5, 6 and 11.5, with the separator line at 18 inside the
  // 21-high band.
  Band &d = r.detail();
  d.setHeight(21);
  double dx = captionAt(d, QStringLiteral("Race:"), 5, 0.5);
  d.dbText(QStringLiteral("RACE")).at(dx, 0.5, 15, 4.5);
  dx = captionAt(d, QStringLiteral("Gender:"), 35, 0.5);
  d.dbText(QStringLiteral("SEX")).at(dx, 0.5, 12, 4.5);
  dx = captionAt(d, QStringLiteral("Age:"), 65, 0.5);
  d.dbText(QStringLiteral("AGE")).at(dx, 0.5, 12, 4.5);
  dx = captionAt(d, QStringLiteral("Phone Number"), 95, 0.5);
  d.dbText(QStringLiteral("PHONENUMBER")).at(dx, 0.5, width - dx, 4.5);
  dx = captionAt(d, QStringLiteral("Address:"), 5, 6);
  // House number, street, city and state sit at fixed offsets from the caption's end with a 1-unit
  // gap after each; ZIP starts at dx + 138 and takes the rest, width - dx - 138, so it is the only
  // address part whose width depends on the page.
  d.dbText(QStringLiteral("HOUSENU")).at(dx, 6, 14, 4.5);
  d.dbText(QStringLiteral("STREET")).at(dx + 15, 6, 70, 4.5);
  d.dbText(QStringLiteral("CITY")).at(dx + 87, 6, 40, 4.5);
  d.dbText(QStringLiteral("STATE")).at(dx + 128, 6, 9, 4.5);
  d.dbText(QStringLiteral("ZIP")).at(dx + 138, 6, width - dx - 138, 4.5);
  dx = captionAt(d, QStringLiteral("Comments:"), 5, 11.5);
  commentsText(d, QStringLiteral("COMMENT"), dx, 11.5, width - dx,
               rule(QStringLiteral("ppDBRichText1GetText"), commentsRule()))
      .named(QStringLiteral("rtComments"));
  // A line under every visitor row, named lnVisitor, separates the rows inside the visitor's
  // group.
  d.hLine(0, 18, width).named(QStringLiteral("lnVisitor"));
}

// ---- Classification ---------------------------------------------------------------------------

TdtmKRInmateDetailsClassificationReport::TdtmKRInmateDetailsClassificationReport(QObject *owner)
    : TInmateDetailsReportModule(QStringLiteral("TdtmKRInmateDetailsClassificationReport"), true, owner),
      ppKarrow(QStringLiteral("ppKarrow")),
      ppKeepFrom(QStringLiteral("ppKeepFrom")),
      rptClassification(QStringLiteral("rptClassification")) {
  setObjectName(QStringLiteral("dtmKRInmateDetailsClassificationReport"));
  if (dtmKarrow) {
    pointAt(ppKarrow, &dtmKarrow->dtsKarrow);
    pointAt(ppKeepFrom, &dtmKarrow->dtsKpFrom);
  }
  // The keep-from rows are the module's own: the sub-report prints them
  // whether or not the booking reports' container exists.
  ppKeepFrom.setMaster(&ppKarrow, QStringLiteral("ECSOID"), QStringLiteral("ECSOID"));
  // The master link set above ties ppKeepFrom to the booking pipeline by ECSOID, so the sub-report
  // below lists only the keep-from rows of the booking being printed.
  Report &r = rptClassification;
  // buildFrame returns where the title band's free space starts; every classification field below
  // is stacked by moving top down from there, and the band's height is set from the final top.
  double top = buildFrame(r, {QStringLiteral("Classification Report"), &ppKarrow});
  // Unlike the movements and visitors reports, this one runs over the booking pipeline itself, so
  // the title fields read the booking row and the detail prints once per booking.
  r.setPipeline(&ppKarrow);
  const double width = bodyWidth(r);

  Band &t = r.title();
  top += 1;
  double x = captionAt(t, QStringLiteral("Cell Assigned: "), 0, top);
  t.dbText(QStringLiteral("CELLNO")).at(x, top, 45, 4.5);
  x = captionAt(t, QStringLiteral("Booking No: "), 70, top);
  t.dbText(QStringLiteral("BOOKNO")).at(x, top, 36, 4.5);
  x = captionAt(t, QStringLiteral("MNI No: "), 140, top);
  t.dbText(QStringLiteral("ECSOID")).at(x, top, width - x, 4.5);
  t.hLine(0, top + 6, width);
  top += 8;
  struct Box {
    const char *field, *caption;
  };
  // Lays a bold heading and then its check boxes four to a row, moving the shared top down as it
  // goes. Example: the nine "Specific Information" boxes wrap after the 4th and 8th, then 9 % 4 !=
  // 0 adds one more row, giving three rows of 5.5 plus 1.5 of space.
  auto boxes = [&t, &top, width](const char *heading, std::initializer_list<Box> list) {
    t.label(QLatin1String(heading)).bold().at(0, top, 60, 4.5);
    top += 5.5;
    // Each quarter of the body is one column; a box starts 5 into its column and is 6 narrower
    // than it, so it ends 1 before the next column's boundary and 6 before the next box.
    const double each = width / 4;
    int i = 0;
    for (const Box &b : list) {
      t.checkBox(QLatin1String(b.field)).caption(QLatin1String(b.caption)).at(5 + each * (i % 4), top, each - 6, 4.5);
      if (++i % 4 == 0) top += 5.5;
    }
    // Closes a partly filled last row only; a full last row already moved top inside the loop, so
    // it isn't counted twice.
    if (i % 4 != 0) top += 5.5;
    top += 1.5;
  };
  // Three boxes fill one row: the loop never reaches a multiple of four, so only this closing step
  // advances top.
  boxes("Security Housing Level:", {{"CLOSEOBSERVATION", "Close Observation"},
                                    {"HIGHOBSERVATION", "High Observation"},
                                    {"LOWOBSERVATION", "Low Observation"}});
  boxes("Confinement Level:",
        {{"SPECIALSEGREGATION", "Special Segregation"}, {"GENERALPOPULATION", "General Population"}});
  boxes("Specific Information:", {{"ESCAPERISK", "Escape Risk"},
                                  {"ALLOWVISIT", "Allowed Visits"},
                                  {"HIGHPROF", "High Profile"},
                                  {"ISOLATION", "Isolation"},
                                  {"SUICIDEW", "Suicide"},
                                  {"SEXOFFENDER", "Sex Offender"},
                                  {"VIOLENT", "Violent"},
                                  {"TRUSTY", "Trusty"},
                                  {"KPFROM", "Keep From"}});
  // The keep-from comments memo follows the last box row at the same top, spanning to the body's
  // right edge.
  x = captionAt(t, QStringLiteral("Keep From Comments:"), 0, top);
  t.dbMemo(QStringLiteral("KPFROMCOMMENTS"))
      .named(QStringLiteral("dbmKeepFromComments"))
      .at(x, top, width - x, 4.5)
      .onGetText(rule(QStringLiteral("dbmKeepFromCommentsGetText"), commentsRule()));
  // The title's height follows the final top: the memo row's 4.5 plus 2.5 below it.
  t.setHeight(top + 7);

  Band &d = r.detail();
  d.setHeight(6);
  // The detail band holds only the keep-from sub-report, 6 high and full width; the sub-report's
  // own title prints "Keep From List:" above its rows.
  SubReport &sub = d.subReport(&ppKeepFrom).named(QStringLiteral("srKeepFrom")).at(0, 0, width, 6);
  Section &s = sub.section();
  s.title().setHeight(7);
  s.title().label(QStringLiteral("Keep From List:")).bold().size(10).at(0, 1, 60, 5);
  // Grouped by the kept-from person's MNI number, so each person's name, booking number and MNI
  // number print once above that person's facility and comment rows.
  Group &g = s.addGroup(QStringLiteral("KPF_MNINO")).setKeepTogether();
  Band &gh = g.header();
  gh.setHeight(6);
  double gx = captionAt(gh, QStringLiteral("Name:"), 0, 1);
  // The name is read from ppKeepFrom's current row, not the booking's, so each group header names
  // the person kept from.
  gh.label(QString()).named(QStringLiteral("varKeepFromName")).at(gx, 1, 80, 4.5).onGetText(
      rule(QStringLiteral("varKeepFromNameGetText"),
           [this](const TextEvent &, QString &t) { t = br::PersonNameOf(ppKeepFrom, false); }));
  gx = captionAt(gh, QStringLiteral("Booking No:"), 95, 1);
  gh.dbText(QStringLiteral("KPF_BOOKNO")).at(gx, 1, 36, 4.5);
  gx = captionAt(gh, QStringLiteral("MNI No:"), 155, 1);
  gh.dbText(QStringLiteral("KPF_MNINO")).at(gx, 1, width - gx, 4.5);
  // Each keep-from detail is 13 high: facility and cell at 0.5, comments at 6, and a separator
  // line at 11.5.
  Band &kd = s.detail();
  kd.setHeight(13);
  double kx = captionAt(kd, QStringLiteral("Facility:"), 5, 0.5);
  kd.dbText(QStringLiteral("FACILITY")).at(kx, 0.5, 80, 4.5);
  kx = captionAt(kd, QStringLiteral("Cell Assigned:"), 105, 0.5);
  kd.dbText(QStringLiteral("CELLNO")).at(kx, 0.5, width - kx, 4.5);
  kx = captionAt(kd, QStringLiteral("Comments:"), 5, 6);
  kd.dbMemo(QStringLiteral("KPFROM_COMMENTS"))
      .named(QStringLiteral("dbmKeepFromRowComments"))
      .at(kx, 6, width - kx, 4.5)
      .onGetText(rule(QStringLiteral("dbmKeepFromRowCommentsGetText"), commentsRule()));
  kd.hLine(0, 11.5, width);
}

// ---- Case adjustments -------------------------------------------------------------------------

TdtmKRInmateDetailsCaseAdjustmentReport::TdtmKRInmateDetailsCaseAdjustmentReport(QObject *owner)
    : TInmateDetailsReportModule(QStringLiteral("TdtmKRInmateDetailsCaseAdjustmentReport"), true, owner),
      ppKarrow(QStringLiteral("ppKarrow")),
      ppCases(QStringLiteral("ppCases")),
      ppSentAdjCaseList(QStringLiteral("ppSentAdjCaseList")),
      ppSentAdj(QStringLiteral("ppSentAdj")),
      rptCaseAdjustments(QStringLiteral("rptCaseAdjustments")) {
  setObjectName(QStringLiteral("dtmKRInmateDetailsCaseAdjustmentReport"));
  if (dtmKarrow) {
    pointAt(ppKarrow, &dtmKarrow->dtsKarrow);
    pointAt(ppCases, &dtmKarrow->dtsCases);
    pointAt(ppSentAdjCaseList, &dtmKarrow->dtsSentenceAdjCaseList);
    pointAt(ppSentAdj, &dtmKarrow->dtsSentenceAdjustments);
  }
  // This constructor sets no master links for its case and adjustment pipelines, unlike the
  // classification report, so the rows each nested sub-report shows come from how those datasets
  // are already filled.
  Report &r = rptCaseAdjustments;
  buildFrame(r, {QStringLiteral("Case Adjustment Report"), &ppKarrow, true, 6.35});
  r.setPipeline(&ppKarrow);
  const double width = bodyWidth(r);

  Band &h = r.pageHeader();
  h.setHeight(8);
  bookingLine(h, &ppKarrow, 1);
  h.hLine(0, 6.5, width);

  Band &d = r.detail();
  d.setHeight(6);
  // Nesting runs booking detail, then srCases per case, then the adjustment case list inside each
  // case's detail, then srAdjustments inside that list's detail.
  SubReport &cases = d.subReport(&ppCases).named(QStringLiteral("srCases")).at(0, 0, width, 6);
  Section &cs = cases.section();
  Group &cg = cs.addGroup(QStringLiteral("CASENO")).setKeepTogether();
  Band &ch = cg.header();
  // Wraps a handler with rule under the given name; besides the duration fields it is also used
  // for the adjustment kind, which is not a duration.
  auto duration = [this](const char *name, TextHandler dflt) { return rule(QLatin1String(name), std::move(dflt)); };
  auto dhm = [](const TextEvent &e, QString &t) { t = br::DaysHoursMinutes(e.value); };
  auto hm = [](const TextEvent &e, QString &t) { t = br::HoursMinutes(e.value); };
  struct Cell {
    const char *caption, *field, *name;
    int kind;  // 0 date and time, 1 days-hours-minutes, 2 hours-minutes, 3 text
  };
  // The case header is three equal columns, filled left to right with a new row after every third
  // cell. Example: nine cells give rows at y 1.5, 7 and 12.5, leaving y at 18 for the per-week
  // row.
  const double col = width / 3;
  const Cell cells[] = {
      {"Case No:", "CASENO", "dbtCaseNo", 3},
      {"Start Date/Time:", "CaseStartTime", "dbtCaseStartTime", 0},
      {"End Date/Time:", "CaseEndTime", "dbtCaseEndTime", 0},
      {"Actual Time Served:", "CaseTimeServed", "dbtCaseTimeServedGetText", 1},
      {"Length:", "CaseLength", "dbtCaseLengthGetText", 1},
      {"Time Worked in Jail:", "CaseTimeWorked", "dbtCaseTimeWorkedGetText", 2},
      {"CTS:", "CaseCreditForTimeServed", "dbtCaseCreditForTimeServedGetText", 1},
      {"Gain Time Credit:", "CaseTimeCredited", "dbtCaseTimeCreditedGetText", 1},
      {"Time Remaining:", "CaseTimeRemaining", "dbtCaseTimeRemainingGetText", 1},
  };
  double y = 1.5;
  int i = 0;
  // kind picks how the value prints: 0 gets a date-time format, 1 and 2 a duration handler under
  // the cell's name, and 3 nothing, printing the field as is.
  for (const Cell &c : cells) {
    const double left = col * (i % 3);
    const double x = captionAt(ch, QLatin1String(c.caption), left, y);
    // Each value ends 2 units short of its column's right edge, whatever its caption's length: its
    // width is left + col - x - 2.
    DbText &v = ch.dbText(QLatin1String(c.field)).at(x, y, left + col - x - 2, 4.5);
    if (c.kind == 0) v.format(QStringLiteral("ddddd t"));
    if (c.kind == 1) v.onGetText(duration(c.name, dhm));
    if (c.kind == 2) v.onGetText(duration(c.name, hm));
    if (++i % 3 == 0) y += 5.5;
  }
  // Weekender cases: their time served per week.
  double x = captionAt(ch, QStringLiteral("Time Served Per Week:"), 0, y, 4.5, QStringLiteral("lblCaseTimePerWeek"));
  // The per-week caption and value share the first column and are both named, so onBeforePrint
  // below can find them and hide them on cases that are not weekender cases.
  ch.dbText(QStringLiteral("CaseTimePerWeek"))
      .named(QStringLiteral("dbtCaseTimePerWeek"))
      .at(x, y, col - x - 2, 4.5)
      .onGetText(duration("dbtCaseTimePerWeekGetText", dhm));
  // The flags reuse Cell with kind left unused; name becomes each check box's object name.
  const Cell flags[] = {{"Weekender", "CasePartTimeFlag", "cbWeekender", 0},
                        {"Dept of Corrections", "CaseDOCFlag", "cbDOC", 0},
                        {"Good Conduct Gain Time", "CaseGCGainTimeFlag", "cbGCGainTime", 0},
                        {"Extra Gain Time", "CaseExtraGainTimeFlag", "cbExtraGainTime", 0}};
  // The flags start at the second column on the per-week row and step 46 (45 wide plus 1 gap), so
  // the four flags reach 184 past col.
  double fx = col;
  for (const Cell &f : flags) {
    ch.checkBox(QLatin1String(f.field)).named(QLatin1String(f.name)).caption(QLatin1String(f.caption)).at(fx, y, 45, 4.5);
    fx += 46;
  }
  y += 6.5;
  ch.label(QStringLiteral("Adjustment Information:")).bold().at(0, y, 60, 4.5);
  y += 5.5;
  struct Column {
    const char *caption;
    double left, width;
  };
  const Column columns[] = {{"Date/Time", 0, 34},      {"Amount", 35, 24},       {"Type", 60, 78},
                            {"Adjuster Name", 139, 45}, {"Adjuster No", 185, 22}, {"Comments", 208, 0}};
  // These headings share the x positions of the adjustment detail values further down; Comments
  // has width 0, which here means it runs to the body's right edge.
  for (const Column &c : columns)
    ch.label(QLatin1String(c.caption)).bold().at(c.left, y, c.width > 0 ? c.width : width - c.left, 4.5);
  ch.hLine(0, y + 5, width);
  // The header's height follows the computed y: headings at y, the line at y + 5, one unit below
  // it.
  ch.setHeight(y + 6);
  // Runs before each case header prints, reading the weekender flag from ppCases' current row, so
  // the per-week pair shows only for cases whose flag isTrueValue accepts.
  ch.onBeforePrint([this](Band &b) {
    const bool weekender = isTrueValue(ppCases.value(QStringLiteral("CasePartTimeFlag")));
    b.findItem(QStringLiteral("lblCaseTimePerWeek"))->setVisible(weekender);
    b.findItem(QStringLiteral("dbtCaseTimePerWeek"))->setVisible(weekender);
  });
  cg.footer().setHeight(3);
  cg.footer().hLine(0, 1.5, width, 0.3);

  Band &cd = cs.detail();
  cd.setHeight(1);
  SubReport &list = cd.subReport(&ppSentAdjCaseList).named(QStringLiteral("srAdjustmentList")).at(0, 0, width, 1);
  Section &ls = list.section();
  // The adjustment case list is grouped by CaseNo with no group bands set up here; its detail
  // holds only the adjustments sub-report.
  ls.addGroup(QStringLiteral("CaseNo"));
  Band &ld = ls.detail();
  ld.setHeight(1);
  SubReport &adj = ld.subReport(&ppSentAdj).named(QStringLiteral("srAdjustments")).at(0, 0, width, 1);
  Section &as = adj.section();
  Group &ag = as.addGroup(QStringLiteral("AdjustmentId"));
  // A hidden AdjustmentId value in the group header; the group splits adjustments without printing
  // anything visible.
  ag.header().dbText(QStringLiteral("AdjustmentId")).named(QStringLiteral("dbtAdjustmentId")).visible(false).at(0, 0, 30, 4);
  Band &ad = as.detail();
  ad.setHeight(5.5);
  ad.dbText(QStringLiteral("AdjustmentTime")).format(QStringLiteral("ddddd t")).at(0, 0.5, 34, 4.5);
  ad.dbText(QStringLiteral("AdjustmentAmount")).at(35, 0.5, 24, 4.5).onGetText(duration("dbtAdjustmentAmountGetText", dhm));
  // The kind prints through AdjustmentKindText rather than its raw value, and it is the only
  // adjustment value marked stretching.
  ad.dbText(QStringLiteral("AdjustmentKind"))
      .named(QStringLiteral("dbtAdjustmentKind"))
      .at(60, 0.5, 78, 4.5)
      .stretching()
      .onGetText(duration("dbtAdjustmentKindGetText",
                          [](const TextEvent &e, QString &t) { t = br::AdjustmentKindText(e.value); }));
  ad.dbText(QStringLiteral("AdjusterName")).at(139, 0.5, 45, 4.5);
  ad.dbText(QStringLiteral("AdjusterId")).at(185, 0.5, 22, 4.5);
  ad.dbMemo(QStringLiteral("AdjustmentComments"))
      .named(QStringLiteral("dbmAdjustmentComments"))
      .at(208, 0.5, width - 208, 4.5)
      .onGetText(rule(QStringLiteral("dbmAdjustmentCommentsGetText"), commentsRule()));
}

// ---- Release sheet ----------------------------------------------------------------------------

TdtmKRInmateDetailsReleaseReport::TdtmKRInmateDetailsReleaseReport(QObject *owner)
    : TInmateDetailsReportModule(QStringLiteral("TdtmKRInmateDetailsReleaseReport"), false, owner),
      ppInmateInfo(QStringLiteral("ppInmateInfo")),
      ppCases(QStringLiteral("ppCases")),
      ppCharges(QStringLiteral("ppCharges")),
      ppKRDispo(QStringLiteral("ppKRDispo")),
      rptRelease(QStringLiteral("rptRelease")) {
  setObjectName(QStringLiteral("dtmKRInmateDetailsReleaseReport"));
  if (dtmKarrow) {
    // The release sheet's own rows come from the jail history dataset rather than the booking
    // dataset the other modules use.
    pointAt(ppInmateInfo, &dtmKarrow->dtsJailHistory);
    pointAt(ppCases, &dtmKarrow->dtsCases);
    pointAt(ppCharges, &dtmKarrow->dtsCharges);
    pointAt(ppKRDispo, &dtmKarrow->dtsKRDispo);
  }
  Report &r = rptRelease;
  buildFrame(r, {QStringLiteral("Release Sheet"), &ppInmateInfo});
  r.setPipeline(&ppInmateInfo);
  const double width = bodyWidth(r);

  Band &h = r.pageHeader();
  struct Pair {
    const char *caption, *field, *format;
    double left;
  };
  // Six caption and value pairs in a three-by-two grid, columns starting at 0, 70 and 135, with a
  // new row after every third pair.
  const Pair pairs[] = {{"Booking No:", "BOOKNO", "", 0},         {"Booking Date:", "BOOKDATE", "ddddd", 70},
                        {"Release Date:", "RELDATE", "ddddd", 135}, {"MNI No:", "ECSOID", "", 0},
                        {"Cell Assigned:", "CELLNO", "", 70},        {"Release Time:", "RELTIME", "t", 135}};
  double y = 1;
  int n = 0;
  for (const Pair &p : pairs) {
    const double x = captionAt(h, QLatin1String(p.caption), p.left, y);
    // Values in the first two columns end at left + 63, 7 before the next column starts; the third
    // column runs to the body's right edge.
    DbText &v = h.dbText(QLatin1String(p.field), &ppInmateInfo).at(x, y, (p.left == 135 ? width : p.left + 63) - x, 4.5);
    // An empty format string leaves the value unformatted.
    if (*p.format) v.format(QLatin1String(p.format));
    if (++n % 3 == 0) y += 5.5;
  }
  // After the grid, y is 12 (two rows of 5.5 from 1), so comments sit at 12, the line at 18 and
  // the header is 19.5 high.
  const double cx = captionAt(h, QStringLiteral("Comments:"), 0, y);
  h.dbMemo(QStringLiteral("RELCOMMENT"), &ppInmateInfo)
      .named(QStringLiteral("dbmReleaseComments"))
      .at(cx, y, width - cx, 4.5)
      .onGetText(rule(QStringLiteral("dbmReleaseCommentsGetText"), commentsRule()));
  h.hLine(0, y + 6, width);
  h.setHeight(y + 7.5);

  Band &d = r.detail();
  d.setHeight(1);
  SubReport &cases = d.subReport(&ppCases).named(QStringLiteral("srCases")).at(0, 0, width, 1);
  Section &cs = cases.section();
  Group &cg = cs.addGroup(QStringLiteral("CASENO")).setKeepTogether();
  Band &ch = cg.header();
  ch.label(QStringLiteral("Case:")).bold().size(10).at(0, 1, 14, 5);
  double x = captionAt(ch, QStringLiteral("Case No:"), 16, 1.5);
  ch.dbText(QStringLiteral("CASENO")).at(x, 1.5, 36, 4.5);
  ch.checkBox(QStringLiteral("ACTIVE")).caption(QStringLiteral("Active")).at(80, 1.5, 20, 4.5);
  // cbClosed is bound to no field; its checked state comes only from the onBeforePrint handler set
  // below.
  ch.checkBox({}).named(QStringLiteral("cbClosed")).caption(QStringLiteral("Closed")).at(102, 1.5, 20, 4.5);
  ch.checkBox(QStringLiteral("CANCEL")).caption(QStringLiteral("Canceled")).at(124, 1.5, 24, 4.5);
  x = captionAt(ch, QStringLiteral("Court Case No:"), 0, 7);
  ch.dbText(QStringLiteral("COURTCASENUM")).at(x, 7, 60, 4.5);
  // Two court rows at fixed heights 12.5 and 18, each a check box followed by that court's date
  // and time.
  const struct {
    const char *court, *flag, *date, *time;
    double y;
  } courts[] = {{"County Court", "ARRAIGCOUNTYCOURT", "ARRAIGCOUNTYCOURTDATE", "ARRAIGCOUNTYCOURTTIME", 12.5},
                {"Circuit Court", "ARRAIGCIRCUITCOURT", "ARRAIGCIRCUITCOURTDATE", "ARRAIGCIRCUITCOURTTIME", 18}};
  for (const auto &c : courts) {
    ch.checkBox(QLatin1String(c.flag)).caption(QLatin1String(c.court)).at(0, c.y, 32, 4.5);
    double cx2 = captionAt(ch, QStringLiteral("Court Date:"), 40, c.y);
    ch.dbText(QLatin1String(c.date)).format(QStringLiteral("ddddd")).at(cx2, c.y, 25, 4.5);
    cx2 = captionAt(ch, QStringLiteral("Court Time:"), 100, c.y);
    ch.dbText(QLatin1String(c.time)).format(QStringLiteral("t")).at(cx2, c.y, 25, 4.5);
  }
  // The charge headings at 29.5 share the charges detail's x positions; the header's height of 36
  // leaves room below the line at 34.5.
  ch.label(QStringLiteral("Charge(s):")).bold().at(0, 24, 30, 4.5);
  const struct {
    const char *caption;
    double left, width;
  } cols[] = {{"Counts", 5, 14}, {"Statute", 20, 30}, {"Bond Amount", 51, 26}, {"Charge Code", 78, 40},
              {"Charge Description", 119, 0}};
  for (const auto &c : cols)
    ch.label(QLatin1String(c.caption)).bold().at(c.left, 29.5, c.width > 0 ? c.width : width - c.left, 4.5);
  ch.hLine(5, 34.5, width - 5);
  ch.setHeight(36);
  ch.onBeforePrint([this](Band &b) {
    // Closed: a case neither cancelled nor active.
    const bool closed = !isTrueValue(ppCases.value(QStringLiteral("CANCEL"))) &&
                        !isTrueValue(ppCases.value(QStringLiteral("ACTIVE")));
    // Example: CANCEL and ACTIVE both not true gives a checked Closed; either one true clears it.
    static_cast<CheckBox *>(b.findItem(QStringLiteral("cbClosed")))->checked(closed);
  });

  Band &cd = cs.detail();
  cd.setHeight(1);
  SubReport &charges = cd.subReport(&ppCharges).named(QStringLiteral("srCharges")).at(0, 0, width, 1);
  Band &gd = charges.section().detail();
  gd.setHeight(5.5);
  gd.dbText(QStringLiteral("COUNTS")).at(5, 0.5, 14, 4.5);
  gd.dbText(QStringLiteral("FSN")).at(20, 0.5, 30, 4.5);
  // The bond prints as money; a charge without a bond prints $0.00 (no
  // guard of its own).
  gd.dbText(QStringLiteral("BONDCHARGEAMOUNT")).named(QStringLiteral("dbtBondChargeAmount")).at(51, 0.5, 26, 4.5)
      .onGetText([](const TextEvent &e, QString &t) {
        t = br::Currency(e.value);
      });
  gd.dbMemo(QStringLiteral("FCICCODEV")).at(78, 0.5, 40, 4.5);
  gd.dbMemo(QStringLiteral("FSDESC")).at(119, 0.5, width - 119, 4.5);

  // A second group on CASENO whose footer carries the dispositions sub-report, so each case's
  // dispositions print after its charges, above a thin line at 2.
  Group &dg = cs.addGroup(QStringLiteral("CASENO"));
  Band &df = dg.footer();
  df.setHeight(3);
  SubReport &dispos = df.subReport(&ppKRDispo).named(QStringLiteral("srDispositions")).at(0, 0.5, width, 1);
  Section &ds = dispos.section();
  ds.title().setHeight(6);
  ds.title().label(QStringLiteral("Disposition(s)")).bold().at(0, 1, 40, 4.5);
  Band &dd = ds.detail();
  dd.setHeight(5.5);
  const double dx = captionAt(dd, QStringLiteral("Disposition Description:"), 5, 0.5);
  dd.dbMemo(QStringLiteral("DISPODESC")).at(dx, 0.5, width - dx, 4.5);
  df.hLine(0, 2, width, 0.3);

  // The release paragraph the site writes, before the signatures.
  Band &s = r.summary();
  // Moves every item already in the summary down 12 and grows the band by 12, so the release
  // paragraph added next at y 2 (5 high) sits above them; adding it first would have moved it as
  // well.
  for (const auto &item : s.items()) item->setGeometry(item->geometry().translated(0, 12));
  s.setHeight(s.height() + 12);
  s.richText(QString()).named(QStringLiteral("rtReleaseText")).at(0, 2, width, 5);
  // Keeps any beforePrint handler already on the report and runs it after the paragraph is filled.
  // Without the jail configuration module, the paragraph gets an empty text.
  auto before = r.beforePrint;
  r.beforePrint = [before](Report &rep) {
    const QString text = dtmJAILCFG ? dtmJAILCFG->GetCustomReportText(kReleaseTextKey) : QString();
    rep.find<RichText>(QStringLiteral("rtReleaseText"))->setFixedText(text);
    if (before) before(rep);
  };
}
