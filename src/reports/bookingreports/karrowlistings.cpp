// The container's inmate listings: rosters, listings by cell, dorm and
// facility, work release, inmates on hold, keep-from relations, pending
// first appearances and warrants.
#include "booking_data/dmKarrow.h"
#include "platform/report/format.h"
#include "platform/report/report.h"
#include "platform/report/sharedbands.h"
#include "reports/bookingreports/karrowframe.h"
#include "reports/bookingreports/layoutrules.h"
#include "reports/labels/fmKarrowReports.h"

using namespace hv::report;
using namespace hv::bookingreports;

namespace {

// This is the date format handed to date Values as their format; every listing below shares it.
const QString kD = QStringLiteral("ddddd");

// Returns empty both when the pipeline lacks the field and when its value is null, so a caller
// tests one isEmpty for either case.
QString str(const Pipeline &p, const char *field) {
  const QString f = QLatin1String(field);
  return p.hasField(f) && !isNullValue(p.value(f)) ? p.value(f).toString() : QString();
}

// The parts of a row's cell location (facility, tower, pod, floor, cell
// and, when asked, bed).
QStringList locationParts(const Pipeline &p, bool bed) {
  // The order is facility, tower, pod, floor, cell, then bed when asked. Missing or null parts
  // stay in place as empty strings, so every part keeps its position.
  QStringList parts{str(p, "FacilityID"), str(p, "Tower"), str(p, "POD"), str(p, "Floor"), str(p, "CfgCellNo")};
  if (bed) parts << str(p, "BEDDESC");
  return parts;
}

// The detail of the facility and dorm listings, with its column captions.
QVector<Value> inmateColumns(TfrmKarrowReports &c, Pipeline *rows, bool released) {
  // The widths sum to 183 mm, with seven 1.5 mm gaps, so from left 8 the last column ends at
  // 201.5. A released listing swaps in the italic name rule and prints the stored cell number
  // without CellBlank.
  return {{QStringLiteral("Name"), {}, 55, released ? ReleasedNameRule(c, rows) : NameRule(c, rows)},
          {QStringLiteral("Booking No"), QStringLiteral("BOOKNO"), 28},
          {QStringLiteral("MNI No"), QStringLiteral("ECSOID"), 27},
          // A released booking's cell prints as stored.
          {QStringLiteral("Cell No"), QStringLiteral("CELLNO"), 24, released ? TextHandler() : CellBlank(c)},
          {QStringLiteral("Classification"), QStringLiteral("CLASSCODEDESC"), 26, NotAvailable(c, QStringLiteral("CLASSCODEDESC"))},
          {QStringLiteral("Sex"), QStringLiteral("SEX"), 7},
          {QStringLiteral("Race"), QStringLiteral("RACE"), 8},
          {QStringLiteral("Age"), QStringLiteral("AGE"), 8}};
}

// A listing grouped by dorm and cell (facility and dorm listings).
void dormListing(TfrmKarrowReports &c, Report &r, const QString &title, Pipeline *rows, bool released,
                 const QString &totalTitle, const QString &groupTotal, const QString &summaryTotal, bool cellGroup) {
  // Portrait with the tall bottom margin; the facility line and the repeated title keep their
  // defaults.
  double top = BuildKarrowFrame(c, r, {title, rows, false, true});
  Band &t = r.title();
  RecordCount(c, t, totalTitle, 0, top, rows);
  t.setHeight(top + 6);
  const QVector<Value> cols = inmateColumns(c, rows, released);

  // The dorm group is added before the optional cell group. Its header prints the dorm and, when
  // there is no cell group, also the column captions.
  Group &dorm = r.addGroup(QStringLiteral("POD")).setKeepTogether();
  Band &dh = dorm.header();
  double x = captionAt(dh, QStringLiteral("Dorm:"), 0, 1.5, 4.5);
  dh.dbText(QStringLiteral("POD")).named(QStringLiteral("dbtDorm")).at(x, 1.5, 160, 4.5).size(9).bold().onGetText(Dorm(c));
  dh.setHeight(7);
  Band *captions = &dh;
  if (cellGroup) {
    Group &cell = r.addGroup(QStringLiteral("CELLKEY")).setKeepTogether();
    Band &ch = cell.header();
    const double cx = captionAt(ch, QStringLiteral("Cell No:"), 4, 1, 4.2);
    ch.dbText(QStringLiteral("CELLNO")).named(QStringLiteral("dbtCellGroup")).at(cx, 1, 60, 4.2).onGetText(BedCut(c));
    ch.setHeight(6);
    captions = &ch;
    cell.footer().setHeight(2);
  }
  // Captions go below what the header already holds: at 7 in the dorm header, at 6 in the cell
  // header. The rule sits 4.5 below them and the band grows by 5.5, to 12.5 or 11.5 mm.
  const double ct = captions->height();
  ColumnCaptions(*captions, 8, ct, cols);
  captions->hLine(8, ct + 4.5, bodyWidth(r) - 8);
  captions->setHeight(ct + 5.5);

  Band &d = r.detail();
  d.setHeight(5);
  // Uses the same left 8 and the same vector as the captions, so values fall under their headings.
  ColumnValues(d, 8, 0.4, cols);

  Band &df = dorm.footer();
  df.setHeight(7);
  // Reset on each dorm, this counts one dorm's rows. The summary count below has no reset and
  // counts every row.
  RowCount(df, groupTotal, 8, 1).resetOnGroup(dorm).named(QStringLiteral("varGroupCount"));
  Band &s = r.summary();
  s.setHeight(8);
  s.hLine(0, 0.5, bodyWidth(r));
  RowCount(s, summaryTotal, 0, 2).named(QStringLiteral("varRunningCount"));
}

}  // namespace

// Each block lays out one report against the container's pipelines. Blocks with subreports link
// the child pipelines to their masters in beforePrint, so the links are set each time that report
// prints, not while it is built.
void TfrmKarrowReports::buildListings() {
  TfrmKarrowReports &c = *this;

  // ---- Inmate roster with cases and charges
  {
    Report &r = rptInmName;
    // Landscape with the tall bottom margin. Each booking is a kept-together group: its header
    // holds two caption rows 5 mm apart, its detail holds the cases subreport, and each case's
    // detail holds the charges subreport.
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Inmate Roster with Cases/Charges"), &ppKarrow2, true, true});
    RecordCount(c, r.title(), QStringLiteral("Total Inmates:"), 0, top, &ppKarrow2);
    r.title().setHeight(top + 6);
    const double width = bodyWidth(r);
    Group &g = r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
    Band &h = g.header();
    CaptionRow(h, 0, 1.5,
               {{QStringLiteral("Name:"), {}, 70, NameRule(c, &ppKarrow2)},
                {QStringLiteral("Booking No:"), QStringLiteral("BOOKNO"), 28},
                {QStringLiteral("MNI No:"), QStringLiteral("ECSOID"), 27},
                {QStringLiteral("Cell:"), QStringLiteral("CELLNO"), 30, CellBlank(c)},
                {QStringLiteral("DOB:"), QStringLiteral("DOB"), 18, {}, kD}});
    // In this second row, an empty caption places the class description right after the class
    // code.
    CaptionRow(h, 0, 6.5,
               {{QStringLiteral("Sex:"), QStringLiteral("SEX"), 5},
                {QStringLiteral("Race:"), QStringLiteral("RACE"), 5},
                {QStringLiteral("Age:"), QStringLiteral("AGE"), 6},
                {QStringLiteral("Jurisdiction:"), QStringLiteral("JURISDICTION"), 30, NotAvailable(c, QStringLiteral("JURISDICTION"))},
                {QStringLiteral("Class:"), QStringLiteral("CLASSCODE"), 10, NotAvailable(c, QStringLiteral("CLASSCODE"))},
                {QString(), QStringLiteral("CLASSCODEDESC"), 35},
                {QStringLiteral("Trusty:"), QStringLiteral("TRUSTYSTATUS"), 22, NotAvailable(c, QStringLiteral("TRUSTYSTATUS"))},
                {QStringLiteral("Work Release:"), QStringLiteral("WORKRELTYPE"), 30, NotAvailable(c, QStringLiteral("WORKRELTYPE"))}});
    h.setHeight(12);
    g.footer().setHeight(2.5);
    g.footer().hLine(0, 1, width);
    Band &d = r.detail();
    d.setHeight(1);
    // Cases are indented 6 mm. Charges sit inside them a further 6 mm in, 5 mm below the case row,
    // and 12 mm narrower than the body.
    SubReport &cases = d.subReport(&ppCases).named(QStringLiteral("srCases")).at(6, 0, width - 6, 1);
    Band &cd = cases.section().detail();
    cd.setHeight(5);
    CaptionRow(cd, 0, 0.4,
               {{QStringLiteral("Case No:"), QStringLiteral("CASENO"), 28},
                {QStringLiteral("Agency:"), QStringLiteral("AGENCYNAME"), 60},
                {QString(), QStringLiteral("AGENCY"), 18},
                {QStringLiteral("Status:"), QStringLiteral("STATUS"), 8},
                {QString(), QStringLiteral("STATUSDESC"), 50}});
    SubReport &charges = cd.subReport(&ppCharges).named(QStringLiteral("srCharges")).at(6, 5, width - 12, 1);
    const QVector<Value> cc = {{QStringLiteral("Statute"), QStringLiteral("FSN"), 30},
                               {QStringLiteral("Charge Code"), QStringLiteral("FCICCODEV"), 30},
                               {QStringLiteral("Charge Description"), QStringLiteral("FSDESC"), 110},
                               {QStringLiteral("Disposition"), QStringLiteral("CHRGDISPO"), 50}};
    // The charge captions sit in the charges subreport's title band, above its detail rows, and
    // share the vector with the values so the columns align.
    charges.section().title().setHeight(5);
    ColumnCaptions(charges.section().title(), 0, 0.3, cc);
    charges.section().detail().setHeight(4.6);
    ColumnValues(charges.section().detail(), 0, 0.2, cc);
    // Cases follow the booking by BOOKNO. Charges follow the case by both BOOKNO and CASENO, so
    // each list holds only the charges of that booking's case.
    r.beforePrint = [this](Report &) {
      ppCases.setMaster(&ppKarrow2, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
      ppCharges.setMaster(&ppCases, {FieldLink{QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")},
                                     FieldLink{QStringLiteral("CASENO"), QStringLiteral("CASENO")}});
    };
  }

  // ---- Listing by cell, with the empty cells
  {
    Report &r = rptInmCell;
    // Portrait with the tall bottom margin. Rows here include empty cells that have no inmate,
    // which is why the name, cell and count rules below test ECSOID.
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Inmate Listing by Cell"), &ppKarrow2, false, true});
    Band &t = r.title();
    // Reads one range member of the global dtmKarrow when the text is fetched; the text is empty
    // while dtmKarrow is null.
    auto rangeText = [this](const char *name, QString TdtmKarrow::*part) {
      return rule(QLatin1String(name), [part](const TextEvent &, QString &s) { s = dtmKarrow ? dtmKarrow->*part : QString(); });
    };
    // The total comes from the TotalInmCount field of the data, not from a count of rows, because
    // rows of empty cells are in the data too.
    CaptionRow(t, 0, top,
               {{QStringLiteral("From Cell:"), {}, 30, rangeText("varFromCellGetText", &TdtmKarrow::xsCellNORangeStart)},
                {QStringLiteral("To Cell:"), {}, 30, rangeText("varToCellGetText", &TdtmKarrow::xsCellNORangeEnd)},
                {QStringLiteral("Total Inmates:"), QStringLiteral("TotalInmCount"), 20}});
    t.setHeight(top + 6);
    Group &pod = r.addGroup(QStringLiteral("POD")).setKeepTogether();
    Band &ph = pod.header();
    double x = captionAt(ph, QStringLiteral("POD:"), 0, 1.5, 4.5);
    // A null pod prints nothing; any other pod value is trimmed.
    ph.dbText(QStringLiteral("POD")).at(x, 1.5, 80, 4.5).size(9).bold().onGetText(
        [](const TextEvent &e, QString &s) { s = isNullValue(e.value) ? QString() : e.value.toString().trimmed(); });
    ph.setHeight(7);
    Group &cell = r.addGroup(QStringLiteral("CELLKEY")).setKeepTogether();
    Band &ch = cell.header();
    x = captionAt(ch, QStringLiteral("Cell No:"), 4, 1, 4.2);
    ch.label(QString()).named(QStringLiteral("varCellLocation")).at(x, 1, 90, 4.2).onGetText(
        rule(QStringLiteral("varCellLocationGetText"), [this](const TextEvent &, QString &s) {
          const QString cellNo = str(ppKarrow2, "CELLNO");
          if (!cellNo.isEmpty()) {
            // When there is a cell number, this prints the part before its last '*': "A12*3" gives
            // "A12", and "A*1*2" gives "A*1".
            s = cellNo.left(qMax<qsizetype>(0, cellNo.lastIndexOf(u'*')));
            return;
          }
          // When there is no cell number, a blank key or "0" means no cell is assigned. Otherwise
          // the location is built from the row's parts, without the bed.
          const QString key = str(ppKarrow2, "CELLKEY").trimmed();
          s = key.isEmpty() || key == u"0" ? QStringLiteral("Cell not assigned.")
                                            : CellLocation(locationParts(ppKarrow2, false));
        }));
    const QVector<Value> cols = {
        // An empty cell's row has no inmate and prints no name.
        {QStringLiteral("Name"), {}, 45,
         rule(QStringLiteral("varInmateNameGetText"),
              [this](const TextEvent &, QString &s) {
                // A row belongs to an empty cell when ECSOID is null and both name fields are
                // blank after trimming.
                s = isNullValue(ppKarrow2.value(QStringLiteral("ECSOID"))) && str(ppKarrow2, "LNAME").trimmed().isEmpty() &&
                            str(ppKarrow2, "FNAME").trimmed().isEmpty()
                        ? QString()
                        : PersonNameOf(ppKarrow2, true);
              })},
        {QStringLiteral("Booking No"), QStringLiteral("BOOKNO"), 28},
        {QStringLiteral("Cell No"), QStringLiteral("CELLNO"), 34,
         rule(QStringLiteral("dbtCellNoGetText"), [this](const TextEvent &e, QString &s) {
           // A non-empty cell number prints as is. Otherwise, a row without ECSOID is an empty
           // cell and shows its full location with the bed, while an inmate row without a cell
           // shows "Cell not assigned.".
           if (!isNullValue(e.value) && !e.value.toString().isEmpty()) return;
           s = isNullValue(ppKarrow2.value(QStringLiteral("ECSOID"))) ? CellLocation(locationParts(ppKarrow2, true))
                                                                     : QStringLiteral("Cell not assigned.");
         })},
        {QStringLiteral("Class"), QStringLiteral("CLASSCODE"), 9, NotAvailable(c, QStringLiteral("CLASSCODE"))},
        {QStringLiteral("Description"), QStringLiteral("CLASSCODEDESC"), 28},
        {QStringLiteral("Sex"), QStringLiteral("SEX"), 6},
        {QStringLiteral("Race"), QStringLiteral("RACE"), 7},
        {QStringLiteral("Age"), QStringLiteral("AGE"), 6},
        {QStringLiteral("Book Date"), QStringLiteral("BOOKDATE"), 17, {}, kD}};
    // The column captions sit 6 mm down in the cell header, under the location line, so every cell
    // repeats them.
    ColumnCaptions(ch, 8, 6, cols);
    ch.setHeight(11);
    Band &d = r.detail();
    d.setHeight(5);
    ColumnValues(d, 8, 0.4, cols);
    Band &cf = cell.footer();
    cf.setHeight(6);
    // InmatesInCell is a field of the data, not a running count.
    CaptionRow(cf, 8, 0.5, {{QStringLiteral("Inmates In Cell:"), QStringLiteral("InmatesInCell"), 15}});
    Band &pf = pod.footer();
    pf.setHeight(7);
    // The pod counts its inmates, not the rows of its empty cells.
    RowCount(pf, QStringLiteral("Inmates In Pod:"), 0, 1, QStringLiteral("ECSOID")).resetOnGroup(pod);
    Band &s = r.summary();
    s.setHeight(7);
    // Uses the same TotalInmCount field as the title line, so the two totals match.
    CaptionRow(s, 0, 1.5, {{QStringLiteral("Total Inmates:"), QStringLiteral("TotalInmCount"), 20}});
  }

  // ---- Listing by cell with pictures
  {
    Report &r = rptInmCellPicture;
    // Keeps the defaults: portrait, normal bottom margin, and the facility line and repeated
    // title.
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Inmate Listing by Cell"), &ppKarrow2});
    Band &t = r.title();
    CaptionRow(t, 0, top,
               {{QStringLiteral("From Cell:"), {}, 30,
                 rule(QStringLiteral("varFromCellGetText"),
                      [](const TextEvent &, QString &s) { s = dtmKarrow ? dtmKarrow->xsCellNORangeStart : QString(); })},
                {QStringLiteral("To Cell:"), {}, 30,
                 rule(QStringLiteral("varToCellGetText"),
                      [](const TextEvent &, QString &s) { s = dtmKarrow ? dtmKarrow->xsCellNORangeEnd : QString(); })}});
    // The count is placed at x 140 on the same line as the cell range.
    RecordCount(c, t, QStringLiteral("Total Inmates:"), 140, top, &ppKarrow2);
    t.setHeight(top + 6);
    Group &cell = r.addGroup(QStringLiteral("CELLKEY")).setKeepTogether();
    Band &ch = cell.header();
    const double x = captionAt(ch, QStringLiteral("Cell No:"), 0, 1.5, 4.5);
    ch.dbText(QStringLiteral("CELLNO")).named(QStringLiteral("dbtCellGroup")).at(x, 1.5, 80, 4.5).size(9).bold().onGetText(BedCut(c));
    ch.setHeight(7);
    // The pod and booking groups get no bands of their own here.
    r.addGroup(QStringLiteral("POD"));
    r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
    Band &d = r.detail();
    // Each row is 34 mm tall. The photo keeps its aspect in a 26 by 31 frame at the left, the text
    // starts at 34 to its right, the booking barcode sits at 150, and a thin rule at 33 closes the
    // row.
    d.setHeight(34);
    d.dbImage(QStringLiteral("INMPICTURE")).at(4, 1, 26, 31).fit(ImageFit::KeepAspect).frame();
    CaptionRow(d, 34, 1.5, {{QStringLiteral("Name:"), {}, 90, NameRule(c, &ppKarrow2)}});
    d.barcode(QStringLiteral("BOOKNO")).at(150, 1, 48, 9);
    CaptionRow(d, 34, 7, {{QStringLiteral("Booking No:"), QStringLiteral("BOOKNO"), 30}, {QStringLiteral("Book Date:"), QStringLiteral("BOOKDATE"), 18, {}, kD}});
    CaptionRow(d, 34, 12.5,
               {{QStringLiteral("Gender:"), QStringLiteral("SEX"), 6},
                {QStringLiteral("Race:"), QStringLiteral("RACE"), 6},
                {QStringLiteral("Age:"), QStringLiteral("AGE"), 8},
                {QStringLiteral("Cell Assigned"), QStringLiteral("CELLNO"), 40, CellBlank(c)}});
    CaptionRow(d, 34, 18,
               {{QStringLiteral("Classification Code/Description"), QStringLiteral("CLASSCODE"), 10},
                {QString(), QStringLiteral("CLASSCODEDESC"), 60}});
    d.hLine(0, 33, bodyWidth(r), 0.1);
    Band &cf = cell.footer();
    cf.setHeight(6);
    // Reset per cell; the summary count below has no reset and counts every row.
    RowCount(cf, QStringLiteral("Inmates In Cell:"), 0, 1).resetOnGroup(cell);
    Band &s = r.summary();
    s.setHeight(7);
    RowCount(s, QStringLiteral("Total Inmates:"), 0, 1.5).named(QStringLiteral("varRunningCount"));
  }

  // The four dorm listings differ in pipeline, captions and grouping. The inactive one reads
  // dbpJailHistory with the released name rule and raw cell numbers. The last one leaves out the
  // cell group, so its captions go in the dorm header.
  dormListing(c, rptInmFacility, QStringLiteral("Active Inmate Listing by Facility"), &ppKarrow2, false,
              QStringLiteral("Total Inmates:"), QStringLiteral("Inmates In Dorm:"), QStringLiteral("Inmates In Jail:"), true);
  dormListing(c, rptInmFacilityRel, QStringLiteral("Inactive Inmate Listing by Facility"), &dbpJailHistory, true,
              QStringLiteral("Total Inmates:"), QStringLiteral("Inmates Released:"), QStringLiteral("Inmates Released:"), true);
  dormListing(c, rptInmDorm, QStringLiteral("Inmate Listing by Dorm"), &ppKarrow2, false,
              QStringLiteral("Total Inmates In Jail:"), QStringLiteral("Inmates In Dorm:"),
              QStringLiteral("Total Inmates In Jail:"), true);
  dormListing(c, rptInmDormNoCell, QStringLiteral("Inmate Listing by Dorm"), &ppKarrow2, false,
              QStringLiteral("Total Inmates In Jail:"), QStringLiteral("Inmates In Dorm:"),
              QStringLiteral("Total Inmates In Jail:"), false);

  // ---- Roster
  {
    Report &r = rptInmRoster;
    // Landscape with the normal bottom margin. The widths total 251 mm plus ten 1.5 mm gaps, so
    // the columns end at 266 from left 0. Hold and Work Rel have check set and print as check
    // boxes, their captions cleared by ColumnValues.
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Inmate Roster"), &ppKarrow2, true});
    RecordCount(c, r.title(), QStringLiteral("Total Inmates:"), 0, top, &ppKarrow2);
    const QVector<Value> cols = {
        {QStringLiteral("Name"), {}, 55, NameRule(c, &ppKarrow2)},
        {QStringLiteral("MNI No"), QStringLiteral("ECSOID"), 27},
        {QStringLiteral("Booking No"), QStringLiteral("BOOKNO"), 28},
        {QStringLiteral("Cell No"), QStringLiteral("CELLNO"), 25, CellBlank(c)},
        {QStringLiteral("Hold"), QStringLiteral("HOLD"), 7, {}, {}, true},
        {QStringLiteral("Demanding Agency"), QStringLiteral("RELDEMANDAGNCYDESC"), 34, NotAvailable(c, QStringLiteral("RELDEMANDAGNCYDESC"))},
        {QStringLiteral("Class"), QStringLiteral("CLASSCODE"), 10, NotAvailable(c, QStringLiteral("CLASSCODE"))},
        {QStringLiteral("Trusty"), QStringLiteral("TRUSTYSTATUS"), 20, NotAvailable(c, QStringLiteral("TRUSTYSTATUS"))},
        {QStringLiteral("DOB"), QStringLiteral("DOB"), 16, {}, kD},
        {QStringLiteral("Work Rel"), QStringLiteral("WORKRELEASE"), 12, {}, {}, true},
        {QStringLiteral("Book Date"), QStringLiteral("BOOKDATE"), 17, {}, kD}};
    r.title().setHeight(top + 6);
    // The captions go in the column header band, with a rule at 5, rather than in the title band.
    ColumnCaptions(r.columnHeader(), 0, 0.5, cols);
    r.columnHeader().hLine(0, 5, bodyWidth(r));
    r.columnHeader().setHeight(6);
    Band &d = r.detail();
    d.setHeight(5);
    ColumnValues(d, 0, 0.4, cols);
  }

  // ---- Work release
  {
    Report &r = rptWorkers;
    // The title band ends at top, with no extra line below the frame.
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Work Release Report"), &ppKarrow2, false, true});
    r.title().setHeight(top);
    // One kept-together group per work release type: the type comes first, then the column
    // captions 7 mm down, indented 6 like the values.
    Group &g = r.addGroup(QStringLiteral("WORKRELTYPE")).setKeepTogether();
    Band &h = g.header();
    CaptionRow(h, 0, 1.5, {{QStringLiteral("Type:"), QStringLiteral("WORKRELTYPE"), 80, NotAvailable(c, QStringLiteral("WORKRELTYPE"))}});
    const QVector<Value> cols = {{QStringLiteral("Name"), {}, 62, NameRule(c, &ppKarrow2)},
                                 {QStringLiteral("Booking No"), QStringLiteral("BOOKNO"), 28},
                                 {QStringLiteral("MNI No"), QStringLiteral("ECSOID"), 27},
                                 {QStringLiteral("Cell No"), QStringLiteral("CELLNO"), 30, CellBlank(c)},
                                 {QStringLiteral("Sex"), QStringLiteral("SEX"), 7},
                                 {QStringLiteral("Race"), QStringLiteral("RACE"), 8},
                                 {QStringLiteral("Age"), QStringLiteral("AGE"), 8}};
    ColumnCaptions(h, 6, 7, cols);
    h.setHeight(12);
    r.detail().setHeight(5);
    ColumnValues(r.detail(), 6, 0.4, cols);
    g.footer().setHeight(3);
  }

  // ---- Inmates on hold
  {
    Report &r = rptOnHoldInmates;
    // Landscape with the tall bottom margin.
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Inmates On Hold Report"), &ppKarrow2, true, true});
    r.title().setHeight(top);
    const double width = bodyWidth(r);
    const QVector<Value> cols = {
        {QStringLiteral("Name"), {}, 50, NameRule(c, &ppKarrow2)},
        {QStringLiteral("Booking No"), QStringLiteral("BOOKNO"), 28},
        {QStringLiteral("MNI No"), QStringLiteral("ECSOID"), 27},
        {QStringLiteral("Cell No"), QStringLiteral("CELLNO"), 25},
        {QStringLiteral("Class"), QStringLiteral("CLASSCODE"), 9},
        {QStringLiteral("Description"), QStringLiteral("CLASSCODEDESC"), 28},
        {QStringLiteral("Demanding Agency"), QStringLiteral("RELDEMANDAGNCYDESC"), 36, NotAvailable(c, QStringLiteral("RELDEMANDAGNCYDESC"))},
        {QStringLiteral("DOB"), QStringLiteral("DOB"), 16, {}, kD},
        {QStringLiteral("Sex"), QStringLiteral("SEX"), 6},
        {QStringLiteral("Race"), QStringLiteral("RACE"), 7},
        {QStringLiteral("Age"), QStringLiteral("AGE"), 6}};
    // Two groups break on the same BOOKNO field. The outer one keeps each booking together and
    // carries the captions and the closing rule. The inner header carries the booking's row of
    // values, so the captions repeat above every booking.
    Group &g1 = r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
    ColumnCaptions(g1.header(), 0, 1.5, cols);
    g1.header().setHeight(6);
    Group &g2 = r.addGroup(QStringLiteral("BOOKNO"));
    ColumnValues(g2.header(), 0, 0.4, cols);
    g2.header().setHeight(5.5);
    g1.footer().setHeight(2.5);
    g1.footer().hLine(0, 1, width);
    Band &d = r.detail();
    d.setHeight(1);
    SubReport &cases = d.subReport(&ppCases).named(QStringLiteral("srCases")).at(6, 0, width - 6, 1);
    Section &cs = cases.section();
    // Cases are grouped by case number inside the subreport. Each case header lists the case, and
    // its charges print in the case detail with no caption row.
    Group &cg = cs.addGroup(QStringLiteral("CASENO")).setKeepTogether();
    CaptionRow(cg.header(), 0, 0.5,
               {{QStringLiteral("Case No:"), QStringLiteral("CASENO"), 28},
                {QStringLiteral("Charge Location:"), QStringLiteral("AGENCY"), 40},
                {QStringLiteral("Court:"), QStringLiteral("COURT"), 60, Court(c)},
                {QStringLiteral("Release Date:"), QStringLiteral("SENTEND"), 18, {}, kD}});
    cg.header().setHeight(5.5);
    Band &cd = cs.detail();
    cd.setHeight(1);
    SubReport &charges = cd.subReport(&ppCharges).named(QStringLiteral("srCharges")).at(6, 0, width - 12, 1);
    const QVector<Value> cc = {{QStringLiteral("Charge Code"), QStringLiteral("FCICCODEV"), 30},
                               {QStringLiteral("Charge Description"), QStringLiteral("FSDESC"), 150}};
    charges.section().detail().setHeight(4.6);
    ColumnValues(charges.section().detail(), 0, 0.2, cc);
    Band &cf = cg.footer();
    const double x = captionAt(cf, QStringLiteral("Comments:"), 0, 0.5, 4.2);
    // The memo runs from the end of its caption to 6 mm short of the body width; a null comment
    // prints "No comments available.".
    cf.dbMemo(QStringLiteral("COMMENTS")).named(QStringLiteral("dbmCaseComments")).at(x, 0.5, width - 6 - x, 4.2).onGetText(
        Comments(c, QStringLiteral("dbmCaseCommentsGetText")));
    cf.setHeight(6);
    // These are the same links as the roster with cases: cases by BOOKNO, charges by BOOKNO and
    // CASENO.
    r.beforePrint = [this](Report &) {
      ppCases.setMaster(&ppKarrow2, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
      ppCharges.setMaster(&ppCases, {FieldLink{QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")},
                                     FieldLink{QStringLiteral("CASENO"), QStringLiteral("CASENO")}});
    };
  }

  // ---- Keep-from relations
  {
    Report &r = rptKeepFromRpt;
    // Portrait with the tall bottom margin.
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Inmates Keep From Report"), &ppKarrow2, false, true});
    r.title().setHeight(top);
    const double width = bodyWidth(r);
    Group &g = r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
    Band &h = g.header();
    CaptionRow(h, 0, 1.5,
               {{QStringLiteral("Name:"), {}, 60, NameRule(c, &ppKarrow2)},
                {QStringLiteral("Booking No:"), QStringLiteral("BOOKNO"), 28},
                {QStringLiteral("MNI No:"), QStringLiteral("ECSOID"), 27}});
    CaptionRow(h, 0, 6.5, {{QStringLiteral("Cell No:"), QStringLiteral("CELLNO"), 40, CellBlank(c)}});
    // This heading introduces the keep-from subreport in the detail; the header height of 17
    // leaves room under it.
    h.label(QStringLiteral("Keep From:")).bold().at(0, 12, 30, 4.2);
    h.setHeight(17);
    Band &d = r.detail();
    const double x = captionAt(d, QStringLiteral("Comments:"), 4, 0.5, 4.2);
    d.dbMemo(QStringLiteral("KPFROMCOMMENTS")).named(QStringLiteral("dbmKeepFromComments")).at(x, 0.5, width - x, 4.2).onGetText(
        Comments(c, QStringLiteral("dbmKeepFromCommentsGetText")));
    // The keep-from subreport sits below the booking's comments memo, which takes the first 6 mm
    // of the detail; the detail height of 8 covers both.
    SubReport &kf = d.subReport(&ppKeepFrom).named(QStringLiteral("srKeepFrom")).at(4, 6, width - 4, 1);
    d.setHeight(8);
    Section &ks = kf.section();
    Group &kg = ks.addGroup(QStringLiteral("KPF_BOOKNO")).setKeepTogether();
    // Related persons are grouped by their own booking. NameRule reads ppKeepFrom and leaves out
    // the suffix, under the rule name varNameNoSuffixGetText.
    CaptionRow(kg.header(), 0, 0.5,
               {{QStringLiteral("Name:"), {}, 60, NameRule(c, &ppKeepFrom, false)},
                {QStringLiteral("Booking No:"), QStringLiteral("KPF_BOOKNO"), 28},
                {QStringLiteral("MNI No:"), QStringLiteral("KPF_MNINO"), 27}});
    kg.header().setHeight(5.5);
    Band &kd = ks.detail();
    // The related person's cell uses CellNull, as the first-appearance header does.
    CaptionRow(kd, 4, 0.3,
               {{QStringLiteral("Facility:"), QStringLiteral("FACILITY"), 60},
                {QStringLiteral("Cell Assigned:"), QStringLiteral("CELLNO"), 40, CellNull(c)}});
    const double kx = captionAt(kd, QStringLiteral("Comments:"), 4, 5.3, 4.2);
    kd.dbMemo(QStringLiteral("KPFROM_COMMENTS")).named(QStringLiteral("dbmKeepFromRowComments")).at(kx, 5.3, width - 8 - kx, 4.2)
        .onGetText(Comments(c, QStringLiteral("dbmKeepFromRowCommentsGetText")));
    kd.setHeight(10.5);
    g.footer().setHeight(2.5);
    g.footer().hLine(0, 1, width);
    // Keep-from rows follow the booking by BOOKNO only; no second link field is given.
    r.beforePrint = [this](Report &) {
      ppKeepFrom.setMaster(&ppKarrow2, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
    };
  }

  // ---- Pending first appearances
  {
    Report &r = rptFirstAppearanceMain;
    // Reads the first-appearance pipelines ppKarrowFA, ppCasesFA and ppChargesFA instead of the
    // general ones.
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Inmates With First Appearance Pending"), &ppKarrowFA, false, true});
    r.title().setHeight(top);
    const double width = bodyWidth(r);
    Group &g = r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
    Band &h = g.header();
    CaptionRow(h, 0, 1.5,
               {{QStringLiteral("Name:"), {}, 62, NameRule(c, &ppKarrowFA)},
                {QStringLiteral("Gender:"), QStringLiteral("SEX"), 5},
                {QStringLiteral("Race:"), QStringLiteral("RACE"), 5}});
    CaptionRow(h, 0, 6.5,
               {{QStringLiteral("Booking No:"), QStringLiteral("BOOKNO"), 28},
                {QStringLiteral("MNI No:"), QStringLiteral("ECSOID"), 27},
                {QStringLiteral("Cell Assigned:"), QStringLiteral("CELLNO"), 40, CellNull(c)}});
    h.setHeight(12);
    g.footer().setHeight(2.5);
    g.footer().hLine(0, 1, width);
    Band &d = r.detail();
    d.setHeight(1);
    SubReport &cases = d.subReport(&ppCasesFA).named(QStringLiteral("srCases")).at(6, 0, width - 6, 1);
    Section &cs = cases.section();
    Group &cg = cs.addGroup(QStringLiteral("CASENO")).setKeepTogether();
    CaptionRow(cg.header(), 0, 0.5,
               {{QStringLiteral("Case No:"), QStringLiteral("CASENO"), 28},
                {QStringLiteral("Arrest Date/Time:"), QStringLiteral("ARR_DATE"), 17, {}, kD},
                {QString(), QStringLiteral("ARR_TIME"), 14, {}, QStringLiteral("t")}});
    const QVector<Value> cc = {{QStringLiteral("Charge No"), QStringLiteral("CHARGENO"), 22},
                               {QStringLiteral("Counts"), QStringLiteral("COUNTS"), 12},
                               {QStringLiteral("Charge Code"), QStringLiteral("FCICCODEV"), 30},
                               {QStringLiteral("Charge Description"), QStringLiteral("FSDESC"), 110}};
    // The charge captions sit 5.5 mm down in the case header, indented 6 to match the charges
    // subreport's offset, so each case repeats them.
    ColumnCaptions(cg.header(), 6, 5.5, cc);
    cg.header().setHeight(10.5);
    Band &cd = cs.detail();
    cd.setHeight(1);
    SubReport &charges = cd.subReport(&ppChargesFA).named(QStringLiteral("srCharges")).at(6, 0, width - 12, 1);
    charges.section().detail().setHeight(4.6);
    ColumnValues(charges.section().detail(), 0, 0.2, cc);
    // The links mirror the other case reports but on the first-appearance pipelines.
    r.beforePrint = [this](Report &) {
      ppCasesFA.setMaster(&ppKarrowFA, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
      ppChargesFA.setMaster(&ppCasesFA, {FieldLink{QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")},
                                         FieldLink{QStringLiteral("CASENO"), QStringLiteral("CASENO")}});
    };
  }

  // ---- Warrants
  {
    Report &r = rptWarrant;
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Warrant Report"), &ppKarrow2, false, true});
    // The range line includes times; its six items are shown or hidden in beforePrint below.
    RangeLine(c, r.title(), 0, top, true);
    r.title().setHeight(top + 6);
    const double width = bodyWidth(r);
    Group &g = r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
    Band &h = g.header();
    CaptionRow(h, 0, 1.5,
               {{QStringLiteral("Name:"), {}, 62, NameRule(c, &ppKarrow2)},
                {QStringLiteral("Booking No:"), QStringLiteral("BOOKNO"), 28},
                {QStringLiteral("MNI No:"), QStringLiteral("ECSOID"), 27}});
    CaptionRow(h, 0, 6.5,
               {{QStringLiteral("Gender:"), QStringLiteral("SEX"), 5},
                {QStringLiteral("Race:"), QStringLiteral("RACE"), 5},
                {QStringLiteral("Age:"), QStringLiteral("AGE"), 6},
                {QStringLiteral("DOB:"), QStringLiteral("DOB"), 17, {}, kD},
                {QStringLiteral("Booking Date/Time:"), QStringLiteral("BOOKDATE"), 17, {}, kD},
                {QString(), QStringLiteral("BOOKTIME"), 14, {}, QStringLiteral("t")}});
    h.setHeight(12);
    g.footer().setHeight(2.5);
    g.footer().hLine(0, 1, width);
    // Bookings and cases here are groups of the main pipeline, not subreports, so each detail row
    // is one warrant and beforePrint needs no pipeline links.
    Group &cg = r.addGroup(QStringLiteral("CASENO")).setKeepTogether();
    Band &ch = cg.header();
    CaptionRow(ch, 4, 0.5,
               {{QStringLiteral("Case No:"), QStringLiteral("CASENO"), 28},
                {QStringLiteral("Arrest Date/Time:"), QStringLiteral("ARR_DATE"), 17, {}, kD},
                {QString(), QStringLiteral("ARR_TIME"), 14, {}, QStringLiteral("t")},
                {QStringLiteral("Arresting Agency:"), QStringLiteral("AGENCY"), 30}});
    CaptionRow(ch, 4, 5.5,
               {{QStringLiteral("Arresting Officer:"), QStringLiteral("ARROFFNAME"), 50},
                {QStringLiteral("Arresting Officer No:"), QStringLiteral("ARROFFNO"), 20}});
    ch.label(QStringLiteral("Warrants Reports:")).bold().at(4, 10.5, 40, 4.2);
    // Replaces only a null or whitespace-only value with "N/A"; any other value keeps its own
    // text.
    auto na = [this](const char *name) {
      return rule(QLatin1String(name), [](const TextEvent &e, QString &s) {
        if (isNullValue(e.value) || e.value.toString().trimmed().isEmpty()) s = QStringLiteral("N/A");
      });
    };
    // The status Value also fills the positional format and check fields so that its item can be
    // named dbtWarrantStatus.
    const QVector<Value> cols = {
        {QStringLiteral("Warrant No"), QStringLiteral("WarrantNo"), 28, na("dbtWarrantNoGetText")},
        {QStringLiteral("Arrest No"), QStringLiteral("ARRESTNO"), 24, na("dbtArrestNoGetText")},
        {QStringLiteral("Served By"), QStringLiteral("SERVEBY"), 34, na("dbtServeByGetText")},
        {QStringLiteral("Type"), QStringLiteral("ArrestType"), 24,
         rule(QStringLiteral("dbtArrestTypeGetText"), [](const TextEvent &e, QString &s) { s = ArrestTypeText(e.value); })},
        {QStringLiteral("Status"), QStringLiteral("WARSTATUS"), 36,
         rule(QStringLiteral("dbtWarrantStatusGetText"), [](const TextEvent &e, QString &s) { s = WarrantStatusText(e.value); }),
         {}, false, QStringLiteral("dbtWarrantStatus")},
        {QStringLiteral("Date"), QStringLiteral("REPORTDATE"), 17, {}, kD},
        {QStringLiteral("Time"), QStringLiteral("REPORTTIME"), 14, {}, QStringLiteral("t")}};
    ColumnCaptions(ch, 8, 15.5, cols);
    ch.setHeight(20.5);
    Band &d = r.detail();
    d.setHeight(5);
    ColumnValues(d, 8, 0.4, cols);
    cg.footer().setHeight(2);
    // Shows the range items only when xbUseInputDateRange is set. The result of findItem is used
    // without a check, so these names must stay the same as the ones RangeLine gives.
    r.beforePrint = [this](Report &rep) {
      for (const char *name : {"lblFrom", "lblTo", "varFromDate", "varToDate", "varFromTime", "varToTime"})
        rep.findItem(QLatin1String(name))->setVisible(xbUseInputDateRange);
    };
  }
}
