// The container's counts, booking-date listings and histories: the head
// count and its discrepancies, counts by booking date and by gender,
// bookings by date (current and released), an inmate's account
// transactions, location history and check-in/check-out log.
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

// Formats shared by the listings below; kMoney has separate sections for positive and negative
// amounts, split at the semicolon.
const QString kD = QStringLiteral("ddddd");
const QString kT = QStringLiteral("t");
const QString kMoney = QStringLiteral("$#,0.00;-$#,0.00");

// Reads a numeric field as a double, counting a null as 0 so the sums below still work on rows
// with missing counts. Example: Male 3 and Female null add up to 3.
double number(const Pipeline &p, const char *field) {
  const QVariant v = p.value(QLatin1String(field));
  return isNullValue(v) ? 0.0 : v.toDouble();
}

// The booking-date listings of current and released bookings.
void bookDateListing(TfrmKarrowReports &c, Report &r, const QString &title, Pipeline *rows, bool released, bool tall,
                     bool withCases) {
  // Lays out one booking-date listing over rows. Released listings name through ReleasedNameRule,
  // print the cell as is and add a Release Date column; current listings use NameRule and blank
  // cells through CellBlank.
  const double top = BuildKarrowFrame(c, r, {title, rows, true, tall});
  RangeLine(c, r.title(), 0, top, true);
  r.title().setHeight(top + 6);
  const double width = bodyWidth(r);
  QVector<Value> cols = {{QStringLiteral("Name"), {}, 58, released ? ReleasedNameRule(c, rows) : NameRule(c, rows)},
                         {QStringLiteral("Booking No"), QStringLiteral("BOOKNO"), 28},
                         {QStringLiteral("MNI No"), QStringLiteral("ECSOID"), 27},
                         {QStringLiteral("Cell No"), QStringLiteral("CELLNO"), 28, released ? TextHandler() : CellBlank(c)},
                         {QStringLiteral("Classification"), QStringLiteral("CLASSCODEDESC"), 34,
                          NotAvailable(c, QStringLiteral("CLASSCODEDESC"))},
                         {QStringLiteral("Book Time"), QStringLiteral("BOOKTIME"), 16, {}, kT},
                         {QStringLiteral("Sex"), QStringLiteral("SEX"), 7},
                         {QStringLiteral("Race"), QStringLiteral("RACE"), 8},
                         {QStringLiteral("Age"), QStringLiteral("AGE"), 8}};
  if (released) cols.push_back({QStringLiteral("Release Date"), QStringLiteral("RELDATE"), 20, {}, kD});
  Group &date = r.addGroup(QStringLiteral("BOOKDATE")).setKeepTogether();
  Band &dh = date.header();
  CaptionRow(dh, 0, 1.5, {{QStringLiteral("Booking Date:"), QStringLiteral("BOOKDATE"), 25, {}, kD}});
  // Without cases, the column captions go in the booking-date header at 7. With cases, a BOOKNO
  // group is added and the captions move to its header at 0.5, so they repeat above every booking
  // and its cases.
  Band *captions = &dh;
  double ct = 7;
  if (withCases) {
    Group &book = r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
    captions = &book.header();
    ct = 0.5;
  }
  ColumnCaptions(*captions, 4, ct, cols);
  captions->hLine(4, ct + 4.5, width - 4);
  // Captions band height is ct + 5.5: 7 gives 12.5, the same height the date header gets when it
  // holds them; with cases the date header keeps only its 7-high date row.
  captions->setHeight(ct + 5.5);
  dh.setHeight(withCases ? 7 : 12.5);
  Band &d = r.detail();
  d.setHeight(5);
  ColumnValues(d, 4, 0.4, cols);
  if (withCases) {
    // The case sub-report starts below the booking row at y 5, indented 12, and the detail grows
    // to 6.5 to hold it; charges nest inside each case, indented 8 more.
    SubReport &cases = d.subReport(&c.ppCases).named(QStringLiteral("srCases")).at(12, 5, width - 12, 1);
    d.setHeight(6.5);
    Band &cd = cases.section().detail();
    cd.setHeight(5);
    CaptionRow(cd, 0, 0.4, {{QStringLiteral("Case No:"), QStringLiteral("CASENO"), 30}});
    SubReport &charges = cd.subReport(&c.ppCharges).named(QStringLiteral("srCharges")).at(8, 5, width - 20, 1);
    Band &chd = charges.section().detail();
    chd.setHeight(4.8);
    CaptionRow(chd, 0, 0.3,
               {{QStringLiteral("Charge Code:"), QStringLiteral("FCICCODEV"), 30},
                {QStringLiteral("Charge Description:"), QStringLiteral("FSDESC"), 150}});
    // ppCases and ppCharges belong to the holder c, so they are linked only when this report
    // prints; the assignment replaces any beforePrint set on r earlier. Cases follow the listing
    // row's BOOKNO, charges both the booking's and the case's numbers.
    r.beforePrint = [&c, rows](Report &) {
      c.ppCases.setMaster(rows, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
      c.ppCharges.setMaster(&c.ppCases, {FieldLink{QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")},
                                         FieldLink{QStringLiteral("CASENO"), QStringLiteral("CASENO")}});
    };
  }
  Band &df = date.footer();
  df.setHeight(7);
  df.hLine(4, 0.5, width - 4, 0.1);
  // The Inmates Booked count resets with each booking-date group, so each date's footer counts
  // only that date's rows.
  RowCount(df, QStringLiteral("Inmates Booked:"), 4, 1.5).resetOnGroup(date).named(QStringLiteral("varInmatesBooked"));
}

}  // namespace

// Builds the count, listing and history layouts on the holder's own reports and pipelines; c names
// the holder for the shared helpers.
void TfrmKarrowReports::buildCounts() {
  TfrmKarrowReports &c = *this;

  // ---- Head count
  {
    Report &r = rptHeadCount;
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Head Count Report"), &ppHeadCount});
    RangeLine(c, r.title(), 0, top, false);
    r.title().setHeight(top + 6);
    const double width = bodyWidth(r);
    // Groups nest Juvenile, then Status, then Sex, in the order added; each footer count resets on
    // its own group, so the gender count is per gender within a status within an age category.
    Group &age = r.addGroup(QStringLiteral("Juvenile")).setKeepTogether();
    age.header().label(QString()).named(QStringLiteral("lblAgeCategory")).bold().size(10).at(0, 1, 60, 5).onGetText(
        rule(QStringLiteral("lblAgeCategoryGetText"), [this](const TextEvent &, QString &s) {
          // The heading is chosen from the Juvenile field of the current row: true prints
          // "Juveniles", anything else "Adults".
          s = isTrueValue(ppHeadCount.value(QStringLiteral("Juvenile"))) ? QStringLiteral("Juveniles")
                                                                          : QStringLiteral("Adults");
        }));
    age.header().setHeight(7);
    Group &status = r.addGroup(QStringLiteral("Status")).setKeepTogether();
    CaptionRow(status.header(), 2, 0.5,
               {{QStringLiteral("Status:"), QStringLiteral("Status"), 12}, {QString(), QStringLiteral("StatusDesc"), 60}});
    status.header().setHeight(5.5);
    Group &sex = r.addGroup(QStringLiteral("Sex"));
    Band &d = r.detail();
    // Three caption rows per inmate at 0.4, 5 and 9.6, with a thin line at 14.2 in a 15-high band.
    CaptionRow(d, 6, 0.4,
               {{QStringLiteral("Book No:"), QStringLiteral("BookNo"), 28},
                {QStringLiteral("MNI No:"), QStringLiteral("Ecsoid"), 27},
                {QStringLiteral("Name:"), {}, 55, NameRule(c, &ppHeadCount, false)},
                {QStringLiteral("Age:"), QStringLiteral("Age"), 6}});
    CaptionRow(d, 6, 5,
               {{QStringLiteral("Sex:"), QStringLiteral("Sex"), 5},
                {QStringLiteral("Race:"), QStringLiteral("Race"), 5},
                {QStringLiteral("Cell No:"), QStringLiteral("CellNo"), 28, CellNull(c)},
                {QStringLiteral("Class:"), QStringLiteral("ClassCode"), 8},
                {QString(), QStringLiteral("ClassCodeDesc"), 30},
                {QStringLiteral("Trusty:"), QStringLiteral("TrustyStatus"), 16, NotAvailable(c, QStringLiteral("TrustyStatus"))}});
    CaptionRow(d, 6, 9.6,
               {{QStringLiteral("Work Release"), QStringLiteral("WorkRelease"), 24, {}, {}, true},
                {QString(), QStringLiteral("WorkRelType"), 40}});
    d.hLine(6, 14.2, width - 6, 0.1);
    d.setHeight(15);
    // Gives a footer a height of 6 and a row count at 0.8 that resets on the given group, named so
    // it can be found.
    auto footerCount = [](Band &f, Group &g, const QString &caption, const QString &name, double left) {
      f.setHeight(6);
      RowCount(f, caption, left, 0.8).resetOnGroup(g).named(name);
    };
    footerCount(sex.footer(), sex, QStringLiteral("Gender Count:"), QStringLiteral("varGenderCount"), 6);
    footerCount(status.footer(), status, QStringLiteral("Status Count:"), QStringLiteral("varStatusCount"), 2);
    footerCount(age.footer(), age, QStringLiteral("Total Count:"), QStringLiteral("varAgeCount"), 0);
    // The inmates counted up to the page's last row: each print counts
    // from 0 (the footer prints with the rows at the page's last one).
    Band &f = r.pageFooter();
    const double fh = f.height();
    f.setHeight(fh + 5);
    const double tx = captionAt(f, QStringLiteral("Total Inmate Count :"), 0, fh, 4.2);
    f.label(QString()).named(QStringLiteral("varTotalCount")).at(tx, fh, 20, 4.2).onGetText(
        rule(QStringLiteral("varTotalCountGetText"), [this](const TextEvent &, QString &s) {
          // The current row's bookmark counts from 0, so a page whose last row has bookmark 41
          // prints 42; an inactive or empty pipeline prints 0 (-1 + 1).
          const int at = ppHeadCount.active() && ppHeadCount.recordCount() > 0 ? ppHeadCount.bookmark() : -1;
          s = QString::number(at + 1);
        }));
  }

  // ---- Head count discrepancies
  {
    Report &r = rptHeadCountDiscrep;
    r.title();
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Head Count Discrepancy Report"), &ppKarrow2, true});
    r.title().setHeight(top);
    const QVector<Value> cols = {{QStringLiteral("Name"), {}, 70, NameRule(c, &ppKarrow2)},
                                 {QStringLiteral("MNI No"), QStringLiteral("ECSOID"), 27},
                                 {QStringLiteral("Booking No"), QStringLiteral("BOOKNO"), 30},
                                 {QStringLiteral("Cell Assigned"), QStringLiteral("CELLNO"), 40},
                                 {QStringLiteral("DOB"), QStringLiteral("DOB"), 20, {}, kD},
                                 {QStringLiteral("Bookdate"), QStringLiteral("BOOKDATE"), 20, {}, kD}};
    // The discrepancy report puts its captions in the column header rather than a group, so they
    // repeat on every page above the rows.
    ColumnCaptions(r.columnHeader(), 0, 0.5, cols);
    r.columnHeader().hLine(0, 5, bodyWidth(r));
    r.columnHeader().setHeight(6);
    r.detail().setHeight(5);
    ColumnValues(r.detail(), 0, 0.4, cols);
  }

  // ---- Count by booking date (three columns)
  {
    Report &r = rptInmateCount;
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Inmate Count By Booking Date"), &ppKarrow2});
    // Three page columns 67.733 wide; the header line and footer line are 62 long from 1, inside
    // each column.
    r.page().setColumns(3, 67.733);
    Band &t = r.title();
    // Returns a calc handler that adds the named field of the current row, null as 0, into the
    // variable each time it is calculated.
    auto total = [this](const char *field) {
      return [this, field](QVariant &v) { v = addValues(v, number(ppKarrow2, field)); };
    };
    double x = captionAt(t, QStringLiteral("Total Inmates Booked:"), 0, top, 4.2);
    // The title prints before any row, so the totals are marked lookAhead; each calculation adds
    // the row's Male, Female and Unknown counts.
    t.variable().named(QStringLiteral("varTotalBooked")).lookAhead().at(x, top, 14, 4.2).onCalc([this](QVariant &v) {
      v = addValues(v, number(ppKarrow2, "Male") + number(ppKarrow2, "Female") + number(ppKarrow2, "Unknown"));
    });
    const struct {
      const char *caption, *field, *name;
    } sums[] = {{"Total Males:", "Male", "varTotalMales"},
                {"Total Females:", "Female", "varTotalFemales"},
                {"Total Unknown:", "Unknown", "varTotalUnknown"}};
    // Each total value is 14 wide, and the next caption starts 18 past the value's left edge, 4
    // past its right.
    x += 18;
    for (const auto &s : sums) {
      x = captionAt(t, QLatin1String(s.caption), x, top, 4.2);
      t.variable().named(QLatin1String(s.name)).lookAhead().at(x, top, 14, 4.2).onCalc(total(s.field));
      x += 18;
    }
    t.setHeight(top + 7);
    r.addGroup(QStringLiteral("BOOKDATE"));
    // # Booked has no field of its own; its text is the sum of the row's three counts. Example:
    // Male 3, Female 2, Unknown null prints "5".
    const QVector<Value> cols = {{QStringLiteral("Booking Date"), QStringLiteral("BookDate"), 19, {}, kD},
                                 {QStringLiteral("# Booked"), {}, 13,
                                  rule(QStringLiteral("varBookedGetText"), [this](const TextEvent &, QString &s) {
                                    s = QString::number(number(ppKarrow2, "Male") + number(ppKarrow2, "Female") +
                                                        number(ppKarrow2, "Unknown"));
                                  })},
                                 {QStringLiteral("M"), QStringLiteral("Male"), 8},
                                 {QStringLiteral("F"), QStringLiteral("Female"), 8},
                                 {QStringLiteral("U"), QStringLiteral("Unknown"), 8}};
    ColumnCaptions(r.columnHeader(), 1, 0.5, cols);
    r.columnHeader().hLine(1, 5, 62);
    r.columnHeader().setHeight(6);
    r.detail().setHeight(4.8);
    ColumnValues(r.detail(), 1, 0.3, cols);
    Band &cf = r.columnFooter();
    cf.setHeight(6);
    cf.hLine(1, 0.3, 62);
    x = captionAt(cf, QStringLiteral("Total:"), 1, 1, 4.2);
    // The column total resets with every page column, so each column's footer sums only the rows
    // printed in that column.
    cf.variable().named(QStringLiteral("varColumnTotal")).resetOn(Reset::Column).at(x, 1, 20, 4.2).onCalc([this](QVariant &v) {
      v = addValues(v, number(ppKarrow2, "Male") + number(ppKarrow2, "Female") + number(ppKarrow2, "Unknown"));
    });
  }

  // ---- Count by gender as of a date (two columns)
  {
    Report &r = rptInmateCountAsofDate;
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Inmate Count As Of Date"), &ppKarrow2});
    // Two page columns 101.6 wide, each holding gender groups with their own captions and counts.
    r.page().setColumns(2, 101.6);
    RecordCount(c, r.title(), QStringLiteral("Total:"), 0, top, &ppKarrow2);
    r.title().setHeight(top + 6);
    Group &g = r.addGroup(QStringLiteral("SEX")).setKeepTogether();
    Band &h = g.header();
    CaptionRow(h, 0, 1, {{QStringLiteral("Gender"), QStringLiteral("SEX"), 8,
                          rule(QStringLiteral("dbtGenderGetText"), [](const TextEvent &e, QString &s) {
                            // A null gender prints as "U", so those rows head their group the way
                            // the U count does elsewhere.
                            if (isNullValue(e.value)) s = QStringLiteral("U");
                          }), {}, false, QStringLiteral("dbtGender")}});
    const QVector<Value> cols = {{QStringLiteral("Name"), {}, 50, NameRule(c, &ppKarrow2)},
                                 {QStringLiteral("Booking #"), QStringLiteral("BOOKNO"), 28},
                                 {QStringLiteral("MNI No"), QStringLiteral("ECSOID"), 27}};
    ColumnCaptions(h, 2, 6, cols);
    h.setHeight(11);
    r.detail().setHeight(4.8);
    ColumnValues(r.detail(), 2, 0.3, cols);
    g.footer().setHeight(7);
    RowCount(g.footer(), QStringLiteral("Total Gender Count:"), 2, 1).resetOnGroup(g).named(QStringLiteral("varGenderCount"));
  }

  // The active listing reads ppKarrow2; both inactive listings read dbpJailHistory, and only the
  // last one is tall and lists each booking's cases and charges.
  bookDateListing(c, rptBookDateShort, QStringLiteral("Active Inmates By Booking Date/Time"), &ppKarrow2, false,
                  false, false);
  bookDateListing(c, rptBookDateRelShort, QStringLiteral("Inactive Inmates By Booking Date/Time"), &dbpJailHistory,
                  true, false, false);
  bookDateListing(c, rptBookDateRelLong, QStringLiteral("Inactive Inmates By Booking Date/Time with Cases/Charges"),
                  &dbpJailHistory, true, true, true);

  // ---- Account transactions of one inmate
  {
    Report &r = rptInmXXTransHistory;
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Transaction History"), &ppKarrow, false, true, false, false, false});
    const double width = bodyWidth(r);
    // The inmate's name is centred across the body just under the frame, filled by NameRule from
    // ppKarrow.
    centredText(r.title(), QString(), width, top, 6, 12).named(QStringLiteral("varInmateName")).onGetText(NameRule(c, &ppKarrow));
    r.title().setHeight(top + 7);
    Band &h = r.pageHeader();
    h.setHeight(7);
    CaptionRow(h, 0, 1, {{QStringLiteral("Booking No:"), QStringLiteral("BOOKNO"), 30, {}, {}, false, {}, &ppKarrow},
                         {QStringLiteral("MNI No:"), QStringLiteral("ECSOID"), 27, {}, {}, false, {}, &ppKarrow}});
    h.hLine(0, 6, width);
    Band &d = r.detail();
    d.setHeight(1);
    SubReport &accounts = d.subReport(&dbpCOMATS).named(QStringLiteral("srAccounts")).at(0, 0, width, 1);
    Section &as = accounts.section();
    Group &ag = as.addGroup(QStringLiteral("ACCTNO")).setKeepTogether();
    CaptionRow(ag.header(), 0, 1, {{QStringLiteral("Account No:"), QStringLiteral("ACCTNO"), 40}});
    ag.header().setHeight(6.5);
    Band &ad = as.detail();
    ad.setHeight(1);
    SubReport &trns = ad.subReport(&dbpCOMTRN).named(QStringLiteral("srTransactions")).at(4, 0, width - 4, 1);
    Section &ts = trns.section();
    Group &tg = ts.addGroup(QStringLiteral("TRNNO")).setKeepTogether();
    Band &th = tg.header();
    double x = CaptionRow(th, 0, 0.5, {{QStringLiteral("TRN No:"), QStringLiteral("TRNNO"), 30}});
    // The amount, or the bond paid out when the transaction has one.
    const double ax = captionAt(th, QStringLiteral("Amount:"), x, 0.5, 4.2, QStringLiteral("lblAmount"));
    th.dbText(QStringLiteral("TRNAMT")).named(QStringLiteral("dbtAmount")).format(kMoney).at(ax, 0.5, 25, 4.2);
    // Amount and bond-out amount share the same left x after the TRN number; onBeforePrint shows
    // only one pair per transaction.
    const double bx = captionAt(th, QStringLiteral("Bond Out Amount:"), x, 0.5, 4.2, QStringLiteral("lblBondOutAmount"));
    th.dbText(QStringLiteral("BONDAMT")).named(QStringLiteral("dbtBondOutAmount")).format(kMoney).at(bx, 0.5, 25, 4.2);
    th.setHeight(5.5);
    th.onBeforePrint([this](Band &b) {
      // A transaction with a non-null BONDAMT shows the bond-out pair and hides the amount;
      // otherwise the reverse.
      const bool bond = !isNullValue(dbpCOMTRN.value(QStringLiteral("BONDAMT")));
      for (const char *name : {"lblAmount", "dbtAmount"}) b.findItem(QLatin1String(name))->setVisible(!bond);
      for (const char *name : {"lblBondOutAmount", "dbtBondOutAmount"}) b.findItem(QLatin1String(name))->setVisible(bond);
    });
    Band &td = ts.detail();
    CaptionRow(td, 4, 0.3,
               {{QStringLiteral("Date:"), QStringLiteral("TRNDATE"), 18, {}, kD},
                {QStringLiteral("Time:"), QStringLiteral("TRNTIME"), 14, {}, kT},
                {QStringLiteral("Type:"), QStringLiteral("TRNTYPE"), 20},
                {QStringLiteral("MNI No:"), QStringLiteral("RCVDFROM_NO"), 22}});
    CaptionRow(td, 4, 5,
               {{QStringLiteral("Paid To:"), QStringLiteral("PAIDTO"), 60},
                {QStringLiteral("Received From:"), QStringLiteral("RCVDFROM"), 60}});
    CaptionRow(td, 4, 9.7, {{QStringLiteral("Description:"), QStringLiteral("TRNDESC"), 150}});
    const double cx = captionAt(td, QStringLiteral("Comments:"), 4, 14.4, 4.2);
    td.dbMemo(QStringLiteral("COMMENT")).at(cx, 14.4, width - 8 - cx, 4.2);
    td.setHeight(19.5);
    Band &af = ag.footer();
    // The account balance prints once per account, in the footer after all its transactions.
    CaptionRow(af, 0, 1, {{QStringLiteral("Account Balance:"), QStringLiteral("BALANCE"), 30, {}, kMoney}});
    af.hLine(0, 6, width);
    af.setHeight(7);
    Band &s = r.summary();
    // The inmate's signature image from dsInmateSig is kept to its aspect in a 70 by 14 box above
    // the signature line at 21.
    s.dbImage(QStringLiteral("SIGNATUREIMAGE"), &dsInmateSig).named(QStringLiteral("sigInmateImage")).at(0, 6, 70, 14).fit(ImageFit::KeepAspect);
    s.hLine(0, 21, 70).named(QStringLiteral("sigInmateLine"));
    s.label(QStringLiteral("(Inmate Signature)")).named(QStringLiteral("sigInmateCaption")).at(0, 22, 70, 4.5).align(Qt::AlignHCenter);
    s.setHeight(28);
    // Linked when printing: accounts follow the booking's BOOKNO and transactions follow the
    // current account's ACCTNO; this assignment replaces any earlier beforePrint on r.
    r.beforePrint = [this](Report &) {
      dbpCOMATS.setMaster(&ppKarrow, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
      dbpCOMTRN.setMaster(&dbpCOMATS, QStringLiteral("ACCTNO"), QStringLiteral("ACCTNO"));
    };
  }

  // ---- Location history
  {
    Report &r = rptLocationHistory;
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Inmate Location History"), &ppInmateTracking, true, false, false});
    r.title().setHeight(top);
    const double width = bodyWidth(r);
    // One group per booking number, kept together, with the inmate's name, booking and MNI numbers
    // above that booking's locations.
    Group &g = r.addGroup(QStringLiteral("BookNo")).setKeepTogether();
    CaptionRow(g.header(), 0, 1,
               {{QStringLiteral("Name:"), {}, 70, NameRule(c, &ppInmateTracking)},
                {QStringLiteral("Book No:"), QStringLiteral("BOOKNO"), 30},
                {QStringLiteral("MNI No:"), QStringLiteral("MNINO"), 27}});
    g.header().hLine(0, 6, width);
    g.header().setHeight(7);
    Band &d = r.detail();
    CaptionRow(d, 4, 0.5,
               {{QStringLiteral("Location:"), QStringLiteral("LOCATION"), 60},
                {QStringLiteral("Status:"), QStringLiteral("STATUS"), 25},
                {QStringLiteral("Active"), QStringLiteral("ACTIVE"), 15, {}, {}, true},
                {QStringLiteral("Next Location:"), QStringLiteral("NEXTLOCATION"), 60}});
    CaptionRow(d, 4, 5.2,
               {{QStringLiteral("Check In Date/Time:"), QStringLiteral("CHECKINDATE"), 17, {}, kD},
                {QString(), QStringLiteral("CHECKINTIME"), 14, {}, kT},
                {QStringLiteral("Check In Officer Name/No:"), QStringLiteral("CheckInOfficerName"), 50},
                {QString(), QStringLiteral("CHECKINOFFICERNO"), 15}});
    CaptionRow(d, 4, 9.9,
               {{QStringLiteral("Check Out Date/Time:"), QStringLiteral("CHECKOUTDATE"), 17, {}, kD},
                {QString(), QStringLiteral("CHECKOUTTIME"), 14, {}, kT},
                {QStringLiteral("Check Out Officer Name/No:"), QStringLiteral("CheckOutOfficerName"), 50},
                {QString(), QStringLiteral("CHECKOUTOFFICERNO"), 15}});
    d.hLine(4, 14.8, width - 4, 0.1);
    d.setHeight(15.5);
  }

  // ---- Check-in/check-out log of one inmate
  {
    Report &r = rptInmCheckInOutLog;
    const double top = BuildKarrowFrame(c, r, {QStringLiteral("Check-In/Check-Out Log"), &ppKarrow, true, false, true, false});
    const double width = bodyWidth(r);
    Band &t = r.title();
    centredText(t, QString(), width, top, 6, 12).named(QStringLiteral("varInmateName")).onGetText(NameRule(c, &ppKarrow));
    // The date range sits below the centred name at top + 7, and the title grows to top + 13 to
    // hold both.
    RangeLine(c, t, 0, top + 7, true);
    t.setHeight(top + 13);
    Band &h = r.pageHeader();
    h.setHeight(7);
    CaptionRow(h, 0, 1, {{QStringLiteral("Booking No:"), QStringLiteral("BOOKNO"), 30, {}, {}, false, {}, &ppKarrow},
                         {QStringLiteral("MNI No:"), QStringLiteral("ECSOID"), 27, {}, {}, false, {}, &ppKarrow}});
    h.hLine(0, 6, width);
    Band &d = r.detail();
    d.setHeight(1);
    SubReport &log = d.subReport(&ppCHECKINOUT).named(QStringLiteral("srCheckInOut")).at(0, 0, width, 1);
    Section &ls = log.section();
    ls.addGroup(QStringLiteral("CheckInOutId")).setKeepTogether();
    Band &ld = ls.detail();
    const struct {
      const char *heading, *time, *reason, *officer, *number;
      double top;
    } sides[] = {{"Check-In", "CheckInTime", "CheckInReason", "CheckInOfficerName", "CheckInOfficerNumber", 0.5},
                 {"Check-Out", "CheckOutTime", "CheckOutReason", "CheckOutOfficerName", "CheckOutOfficerNumber", 5.3}};
    // Check-in and check-out print as two rows at 0.5 and 5.3, each with its own bold heading,
    // above a thin line at 10.2 in an 11-high band.
    for (const auto &side : sides) {
      ld.label(QLatin1String(side.heading)).bold().at(0, side.top, 16, 4.2);
      CaptionRow(ld, 18, side.top,
                 {{QStringLiteral("Date/Time:"), QLatin1String(side.time), 30, ShortDateTime()},
                  {QStringLiteral("Reason:"), QLatin1String(side.reason), 70},
                  {QStringLiteral("Officer Name:"), QLatin1String(side.officer), 50},
                  {QStringLiteral("Officer No:"), QLatin1String(side.number), 18}});
    }
    ld.hLine(0, 10.2, width, 0.1);
    ld.setHeight(11);
    // Check-in/check-out rows are linked to the booking's BOOKNO when the report prints, replacing
    // any beforePrint set on r earlier.
    r.beforePrint = [this](Report &) {
      ppCHECKINOUT.setMaster(&ppKarrow, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
    };
  }
}
