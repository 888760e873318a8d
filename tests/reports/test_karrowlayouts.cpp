// Every layout of the booking reports' container printed for a facility
// the test fills: the common frame (title, facility, page header from the
// second page, footer with the officer), each layout's groups, counts and
// text rules, the statements that fill them on the embedded suite, and the
// room between the texts of every first page on the screen and in a PDF
// file.
#include <QImage>
#include <QPageLayout>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "inmatedetails_fixture.h"
#include "platform/report/devices.h"
#include "platform/report/document.h"
#include "platform/report/pdffile.h"
#include "platform/ui/messagebox.h"
#include "reports/labels/fmKarrowReports.h"
#include "support/longvalues.h"
#include "support/reportdevices.h"
#include "support/testsql.h"

using namespace inmate_test;
using hv::report::Document;

namespace {
// The facility code every inserted row carries and every print of the container asks for, so the
// listings select the test's rows and not the demo booking's.
const QString kFacility = QStringLiteral("TSTF");
// Builds a 22-character unique key: the prefix, a hyphen, then the number right-aligned and padded
// with zeros to fill the rest. For key("CASE", 1) the prefix "CASE-" takes 5 characters, so the
// number is padded to 17 and the result is "CASE-00000000000000001".
QString key(const char *prefix, int n) {
  const QString p = QLatin1String(prefix) + u'-';
  return p + QStringLiteral("%1").arg(n, 22 - int(p.size()), 10, QLatin1Char('0'));
}
// Joins every page's text with a newline, so a search covers the whole document; pages are
// searched as a whole while line matches still stay within one printed line.
QString textOf(const Document &d) {
  QStringList pages;
  for (int i = 0; i < d.pageCount(); ++i) pages << d.pageText(i);
  return pages.join(u'\n');
}
// Returns the first line holding the part, with its runs of blanks collapsed to one, or an empty
// string when no line holds it; a missing line then fails the caller's startsWith or contains
// checks.
QString lineWith(const QString &text, const QString &part) {
  for (const QString &line : text.split(u'\n'))
    if (line.contains(part)) return line.simplified();
  return {};
}
}  // namespace

// The rows are inserted once in initTestCase and shared by every test; tests that change a row
// restore it right after printing and before their checks, because a failing check leaves the slot
// early and would leave the change for the tests after it.
class TestKarrowLayouts : public QObject {
  Q_OBJECT

  std::unique_ptr<InmateSuite> s;
  // A second connection, to the suite's ARREST database, which holds the warrant row the warrant
  // listing prints.
  hv::db::Connection arrest;

  // A row for addBooking; a null cell, pod or sex pointer is written as SQL NULL, and status goes
  // to INMATESTATUS.
  struct Booking {
    const char *bookNo, *mni, *last, *first, *cell, *pod, *sex;
    int juvenile;
    const char *status;
  };
  // Inserts into KARROW or KRHISTO. The number n gives CELLKEY 9000+n, a booking day of 10 + n%3
  // in March 2024, and the unique key. For n = 2 that is CELLKEY 9002 and 2024-03-12. NAMERELEAS
  // is 1 only for KRHISTO. A non-empty bookNo replaces both the booking and the MNI numbers of the
  // struct.
  void addBooking(const char *table, const Booking &b, int n, const QString &bookNo = {}) {
    s->exec(QStringLiteral("INSERT INTO %1 (BOOKNO, ECSOID, LNAME, FNAME, MNAME, TITLE, FACICODE, FACILITY, CELLNO, "
                           "CELLKEY, POD, SEX, RACE, AGE, DOB, BOOKDATE, BOOKTIME, NAMERELEAS, JUVENILE, INMATESTATUS, "
                           "INMATESTATUSDESC, WORKRELEASE, HOLD, KPFROM, CLASSCODE, RELDATE, UNIQUEKEY) VALUES (:B, :M, "
                           ":L, :F, 'Q', NULL, :FAC, 'TEST FACILITY', :C, :CK, :P, :S, 'W', 30, '1994-05-06 00:00:00', "
                           ":BD, '1899-12-30 08:15:00', :R, :J, :ST, 'SENTENCED', 1, 1, 1, NULL, NULL, :K)")
                .arg(QLatin1String(table)),
            {{"B", bookNo.isEmpty() ? QString(QLatin1String(b.bookNo)) : bookNo},
             {"M", bookNo.isEmpty() ? QString(QLatin1String(b.mni)) : bookNo}, {"L", QLatin1String(b.last)},
             {"F", QLatin1String(b.first)}, {"FAC", kFacility},
             {"C", b.cell ? QVariant(QLatin1String(b.cell)) : QVariant()}, {"CK", 9000 + n},
             {"P", b.pod ? QVariant(QLatin1String(b.pod)) : QVariant()},
             {"S", b.sex ? QVariant(QLatin1String(b.sex)) : QVariant()},
             {"BD", QStringLiteral("2024-03-%1 00:00:00").arg(10 + n % 3, 2, 10, QLatin1Char('0'))},
             {"R", QLatin1String(table) == u"KRHISTO" ? 1 : 0}, {"J", b.juvenile}, {"ST", QLatin1String(b.status)},
             {"K", key(table, n)}});
  }

  // Prints a layout of the container for the test facility; its first
  // page goes to docs/screenshots/reports when pictures are asked for.
  std::shared_ptr<const Document> print(const QString &layout, bool picture = false) {
    // Opens the layout's data for the test facility and booking HCSO24KRN900001, which the
    // per-inmate layouts print. Each call must be paired with CloseLayoutData.
    hv::report::Report &r = frmKarrowReports->OpenLayoutData(layout, kFacility, QStringLiteral("HCSO24KRN900001"));
    // Collects the documents the print hands to the preview, so the print returns a Document
    // instead of showing a window.
    PreviewCatcher catcher;
    // Pictures are named "booking-" plus the layout name.
    if (picture) catcher.screenshot = QStringLiteral("booking-") + layout;
    r.print();
    // Closed before returning, so the next print opens its data anew; when nothing reached the
    // preview, the result is nullptr.
    frmKarrowReports->CloseLayoutData();
    return catcher.docs.empty() ? nullptr : catcher.docs.front();
  }

 private slots:
  // One suite for the whole class, so every test prints the same facility rows.
  void initTestCase() {
    s = std::make_unique<InmateSuite>();
    const QString demo = s->demoBooking(false);
    s->openBooking(demo, false);
    // The cell range the listing by cell prints as "From Cell:" and "To Cell:".
    s->karrow().xsCellNORangeStart = QStringLiteral("A*A*1");
    s->karrow().xsCellNORangeEnd = QStringLiteral("A*Z*9");
    // ADAMS has cell A*B*3 and no pod. BAKER is in cell 101 of pod EAST with no sex. COLE is a
    // juvenile in EAST with an empty cell and status P. Between them they cover the "not assigned"
    // rules and the head count groups.
    const Booking current[] = {{"HCSO24KRN900001", "HCSO24MNI900001", "ADAMS", "ALAN", "A*B*3", nullptr, "M", 0, "S"},
                               {"HCSO24KRN900002", "HCSO24MNI900002", "BAKER", "BETH", "101", "EAST", nullptr, 0, "S"},
                               {"HCSO24KRN900003", "HCSO24MNI900003", "COLE", "CARL", "", "EAST", "M", 1, "P"}};
    // The counter runs on into the released booking, so it gets n = 4, CELLKEY 9004, and keys
    // distinct from the three current rows.
    int n = 0;
    for (const Booking &b : current) addBooking("KARROW", b, ++n);
    addBooking("KRHISTO", {"HCSO24KRN900009", "HCSO24MNI900009", "DAVIS", "DORA", "C*1*2", "WEST", "F", 0, "R"}, ++n);
    // The release date and the 22:45 booking time, which the released listing by booking date
    // prints as "10:45 PM".
    s->exec(QStringLiteral("UPDATE KRHISTO SET RELDATE = '2024-03-20 00:00:00', BOOKTIME = '1899-12-30 22:45:00' WHERE "
                           "BOOKNO = 'HCSO24KRN900009'"));
    // An empty cell of the facility.
    s->exec(QStringLiteral("INSERT INTO CFGCELL (CELLKEY, FACILITYID, FACILITY, TOWER, FLOOR, POD, CELLNO, BED, UNIQUEKEY) "
                           "VALUES (9100, :F, 'TEST FACILITY', 'T1', '', 'WEST', '7', 'B2', :K)"),
            {{"F", kFacility}, {"K", key("CELL", 1)}});
    // A DOC case without a bond, of 1.5 days remaining, a charge without a
    // bond amount, adjustments, a pending first appearance, a warrant.
    s->exec(QStringLiteral("INSERT INTO KRCASE (CASENO, BOOKNO, ECSOID, ACTIVE, COURT, CaseDOCFlag, BONDLEO, BONDJUD, "
                           "CaseTimeRemaining, CaseTimeServed, ARRESTNO, ARR_DATE, COMMENTS, UNIQUEKEY) VALUES ('TC0001', "
                           "'HCSO24KRN900001', 'HCSO24MNI900001', 1, NULL, 1, 0, 0, 1.5, 0.5, 'AR0001', '2024-03-09 00:00:00', NULL, :K)"),
            {{"K", key("CASE", 1)}});
    // An inactive case of the released booking, expected in the released listing with cases.
    s->exec(QStringLiteral("INSERT INTO KRCASE (CASENO, BOOKNO, ECSOID, ACTIVE, UNIQUEKEY) VALUES ('TC0009', 'HCSO24KRN900009', "
                           "'HCSO24MNI900009', 0, :K)"),
            {{"K", key("CASE", 9)}});
    // A charge with a NULL bond amount; the DOC layouts are expected to print it as $0.00.
    s->exec(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CASENO, BOOKNO, ECSOID, COUNTS, FSN, FCICCODEV, FSDESC, "
                           "BONDCHARGEAMOUNT, UNIQUEKEY) VALUES ('TCH1', 'TC0001', 'HCSO24KRN900001', 'HCSO24MNI900001', 1, '812.014', "
                           "'THEFT', 'PETIT THEFT', NULL, :K)"),
            {{"K", key("CHG", 1)}});
    // An adjustment of 1.5 days, which prints as "1d 12h 0m" (1.5 × 24 = 36 hours, that is one day
    // and 12 hours), with the adjuster's name and number.
    s->exec(QStringLiteral("INSERT INTO SENTENCEADJUSTMENTS (AdjustmentID, BookNo, AdjustmentTime, AdjustmentKind, "
                           "AdjustmentAmount, AdjusterName, AdjusterID, UNIQUEKEY) VALUES (77, 'HCSO24KRN900001', '2024-03-11 "
                           "09:00:00', 6, 1.5, 'SGT PEPPER', '9001', :K)"),
            {{"K", key("ADJ", 1)}});
    // Links adjustment 77 to case TC0001 of the same booking.
    s->exec(QStringLiteral("INSERT INTO SENTENCEADJCASELIST (AdjustmentID, BookNo, CaseNo, UNIQUEKEY) VALUES (77, "
                           "'HCSO24KRN900001', 'TC0001', :K)"),
            {{"K", key("ADJL", 1)}});
    // FIRSTAPPEAR 1 with COMPLETE 0 makes ADAMS's first appearance pending.
    s->exec(QStringLiteral("INSERT INTO KRMOVE (MOVENO, BOOKNO, ECSOID, FIRSTAPPEAR, COMPLETE, DEST, UNIQUEKEY) VALUES "
                           "('TMV1', 'HCSO24KRN900001', 'HCSO24MNI900001', 1, 0, 'COURT', :K)"),
            {{"K", key("MOVE", 1)}});
    // ADAMS is kept from BAKER. The NULL cell and comments give the expected "Cell not assigned."
    // and "No comments available.".
    s->exec(QStringLiteral("INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, MNAME, FACILITY, "
                           "CELLNO, KPFROM_COMMENTS, UNIQUEKEY) VALUES ('HCSO24KRN900001', 'HCSO24MNI900001', 'HCSO24KRN900002', 'HCSO24MNI900002', 'BAKER', "
                           "'BETH', 'Q', 'TEST FACILITY', NULL, NULL, :K)"),
            {{"K", key("KEEP", 1)}});
    // The title SR here makes the location history print "ADAMS SR, ALAN Q", while the booking row
    // itself has no title.
    s->exec(QStringLiteral("INSERT INTO INMATETRACKING (BOOKNO, MNINO, LNAME, FNAME, MNAME, TITLE, FACICODE, LOCATION, "
                           "STATUS, ACTIVE, CHECKINDATE, CHECKINTIME, CheckInOfficerName, CHECKINOFFICERNO, UNIQUEKEY) "
                           "VALUES ('HCSO24KRN900001', 'HCSO24MNI900001', 'ADAMS', 'ALAN', 'Q', 'SR', :F, 'INFIRMARY', 1, 1, '2024-03-12 "
                           "00:00:00', '1899-12-30 07:00:00', 'OFC KEEN', '4411', :K)"),
            {{"F", kFacility}, {"K", key("TRK", 1)}});
    // A check-in with reason code -1, expected to print as "Reason: Booked".
    s->exec(QStringLiteral("INSERT INTO CheckInOut (BookNo, CheckInOutId, CheckInTime, CheckInReasonCode, "
                           "CheckInOfficerName, CheckInOfficerNumber, UniqueKey) VALUES ('HCSO24KRN900001', :I, '2024-03-10 "
                           "08:20:00', -1, 'OFC KEEN', '4411', :K)"),
            {{"I", key("CIO", 1)}, {"K", key("CIOK", 1)}});
    // A DOC total of 3 adults for the facility on March 12.
    s->exec(QStringLiteral("INSERT INTO DOCTotals (FACICODE, REPORTDATE, CATEGORY, TOTAL, UNIQUEKEY) VALUES (:F, "
                           "'2024-03-12 00:00:00', 'ADULT', 3, :K)"),
            {{"F", kFacility}, {"K", key("DOC", 1)}});
    // The ARREST connection string comes from the same suite as the jail database.
    arrest.setConnectionString(s->suite().connectionString(QStringLiteral("ARREST")));
    {
      // The insert runs inside this scope object, which ends with the block.
      const hv::test::TestOwnSql own;
      // Warrant W-55 is linked by ARRESTNO AR0001 to case TC0001. Its status '7' is the value
      // unknownWarrantStatus puts back.
      arrest.execute(QStringLiteral("INSERT INTO Arrest (ARRESTNO, WARRANTNO, ARRESTTYPE, WARSTATUS, SERVEBY, REPORTDATE, "
                                    "REPORTTIME, ECSOID, UniqueKey) VALUES ('AR0001', 'W-55', 'W', '7', NULL, '2024-03-09 "
                                    "00:00:00', '10:30', 'HCSO24MNI900001', :K)"),
                     {{"K", key("ARR", 1)}});
    }
    // The global container every print uses; it is deleted in cleanupTestCase.
    frmKarrowReports = new TfrmKarrowReports();
    // The date and time range in the order from date, to date, from time, to time. It prints as
    // "From: 3/1/2024 8:00 AM To: 3/31/2024 5:00 PM".
    frmKarrowReports->xRange = {QStringLiteral("3/1/2024"), QStringLiteral("3/31/2024"), QStringLiteral("8:00 AM"),
                                QStringLiteral("5:00 PM")};
  }
  // The container goes first, before the ARREST connection and the suite its data comes from.
  void cleanupTestCase() {
    delete frmKarrowReports;
    arrest.close();
    s.reset();
  }

  // Each layout with texts its first pages must show.
  void everyLayoutPrints_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("texts");
    // Each row is named after its layout, so a failure names the layout.
    const auto row = [](const char *layout, const char *title, QStringList texts) {
      QTest::newRow(layout) << QString::fromLatin1(layout) << QString::fromLatin1(title) << texts;
    };
    // The text the dorm groups are expected to print for bookings with no pod, or with no cell.
    const QString dorm = QStringLiteral("These cells are not assigned to a dorm or a cell has not been assigned.");
    // "Total Inmates: 3" counts the three KARROW bookings; the released KRHISTO booking is not
    // among them.
    row("rptInmName", "Inmate Roster with Cases/Charges",
        {"Total Inmates: 3", "ADAMS, ALAN Q", "Case No: TC0001", "PETIT THEFT", "Jurisdiction: N/A"});
    row("rptInmCell", "Inmate Listing by Cell",
        {"From Cell: A*A*1", "To Cell: A*Z*9", "Cell No: A*B", "TSTF*T1*WEST*7*B2", "Inmates In Pod:"});
    row("rptInmCellPicture", "Inmate Listing by Cell", {"Total Inmates: 3", "Cell No: A*B", "Inmates In Cell: 1"});
    // EAST holds BAKER and COLE, hence two in the dorm and three in the jail.
    row("rptInmFacility", "Active Inmate Listing by Facility",
        {"Dorm: " + dorm, "Cell No: A*B", "Cell No: Cell not assigned.", "Inmates In Dorm: 2", "Inmates In Jail: 3"});
    row("rptInmFacilityRel", "Inactive Inmate Listing by Facility",
        {"DAVIS, DORA Q", "Dorm: WEST", "Inmates Released: 1"});
    row("rptInmDorm", "Inmate Listing by Dorm", {"Total Inmates In Jail: 3", "Dorm: EAST", "Total Inmates In Jail: 3"});
    row("rptInmDormNoCell", "Inmate Listing by Dorm", {"Dorm: " + dorm, "Inmates In Dorm: 1"});
    row("rptInmRoster", "Inmate Roster", {"Total Inmates: 3", "BAKER, BETH Q"});
    row("rptWorkers", "Work Release Report", {"Type: N/A", "COLE, CARL Q"});
    row("rptOnHoldInmates", "Inmates On Hold Report",
        {"Case No: TC0001", "Court: No court assigned.", "Comments: No comments available."});
    row("rptKeepFromRpt", "Inmates Keep From Report",
        {"Keep From:", "BAKER, BETH Q", "Cell Assigned: Cell not assigned.", "Comments: No comments available."});
    row("rptFirstAppearanceMain", "Inmates With First Appearance Pending", {"ADAMS, ALAN Q", "Case No: TC0001", "THEFT"});
    row("rptWarrant", "Warrant Report", {"Warrants Reports:", "W-55", "Permanent Not Served", "Warrant/Ottic"});
    row("rptHeadCount", "Head Count Report",
        {"Adults", "Juveniles", "Status: P", "Gender Count: 1", "Total Count: 2", "Total Inmate Count : 3"});
    row("rptHeadCountDiscrep", "Head Count Discrepancy Report", {"COLE, CARL Q"});
    row("rptInmateCount", "Inmate Count By Booking Date", {"Total Inmates Booked:", "Total Males:", "Total:"});
    row("rptInmateCountAsofDate", "Inmate Count As Of Date", {"Total: 3", "Gender U", "Total Gender Count: 1"});
    row("rptBookDateShort", "Active Inmates By Booking Date/Time",
        {"From: 3/1/2024 8:00 AM To: 3/31/2024 5:00 PM", "Inmates Booked: 1"});
    row("rptBookDateRelShort", "Inactive Inmates By Booking Date/Time", {"DAVIS, DORA Q", "10:45 PM", "Inmates Booked: 1"});
    row("rptBookDateRelLong", "Inactive Inmates By Booking Date/Time with Cases/Charges", {"Case No: TC0009"});
    row("rptInmXXTransHistory", "Transaction History", {"ADAMS, ALAN Q", "Booking No: HCSO24KRN900001", "(Inmate Signature)"});
    row("rptLocationHistory", "Inmate Location History", {"ADAMS SR, ALAN Q", "Location: INFIRMARY", "OFC KEEN"});
    row("rptInmCheckInOutLog", "Check-In/Check-Out Log", {"Check-In", "Reason: Booked", "Officer No: 4411"});
    // The case's 1.5 days remaining print as "1d 12h 0m", and the NULL bond amount as $0.00.
    row("rptSentDOC", "DOC Inmates", {"Case No: TC0001", "Time Remaining: 1d 12h 0m", "$0.00"});
    row("rptSentDOC1", "DOC Inmates",
        {"Bond Given: No Bond", "Bond Amount: $0.00", "Time Remaining: 1d 12h 0m", "Case Bond Total: $0.00"});
    row("rptSentDOCAll", "DOC Inmates", {"Bond Given: No Bond", "Bond Amount: $0.00"});
    row("rptInmCaseAdj", "Inmates with Case Adjustments", {"Adjustment Information:", "1d 12h 0m 6 SGT PEPPER"});
    row("rptInmCaseAdj_old", "Inmates with Case Adjustments", {"SGT PEPPER 9001"});
    row("rptDOC", "DOC Report", {"Inspection Report -- Population Data", "Total Status"});
    row("rptDOCSvc", "DOC Report (Based on DOC JailService)", {"Inspection Report -- Population Data", "Race"});
  }
  // Prints with a picture of the first page, then checks the title, the expected texts, the
  // officer in the footer, the room between texts, and the margins.
  void everyLayoutPrints() {
    QFETCH(QString, layout);
    QFETCH(QString, title);
    QFETCH(QStringList, texts);
    hv::ui::ScopedMessageResponder boxes;
    const auto doc = print(layout, true);
    QVERIFY(doc);
    // Any message box shown during the print fails the row, and its texts are printed.
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    QCOMPARE(doc->title, title);
    const QString text = textOf(*doc);
    QVERIFY2(text.contains(title), qPrintable(text));
    for (const QString &t : texts) QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral("\n---\n") + text));
    // The footer names the user the demo session runs as.
    QVERIFY2(lineWith(text, QStringLiteral("User Name:")).contains(QStringLiteral("User Name: DEMO_FA")), qPrintable(text));
    // Room between every two texts of a line, on the screen and in a PDF.
    const hv::test::ReportDevices devices;
    // An empty list means no two texts of a line touch when measured with that device's fonts.
    const QStringList onScreen = hv::report::touchingTexts(*doc, devices.screen());
    QVERIFY2(onScreen.isEmpty(), qPrintable(onScreen.join(u'\n')));
    const QStringList inPdf = hv::report::touchingTexts(*doc, devices.pdf());
    QVERIFY2(inPdf.isEmpty(), qPrintable(inPdf.join(u'\n')));
    // Every text stays within the page's margins.
    const hv::report::PageSetup &ps = doc->pageSetup;
    // The right edge allowed, with half a millimetre of slack on each side. With Letter paper
    // (215.9 mm wide) and a 10 mm right margin, for example, the edge is 206.4 mm.
    const double right = ps.paperSize().width() - ps.marginRight() + 0.5;
    for (int page = 0; page < doc->pageCount(); ++page)
      for (const auto &t : hv::report::printedTexts(doc->pages[size_t(page)], devices.pdf()))
        QVERIFY2(t.box.left() >= ps.marginLeft() - 0.5 && t.box.right() <= right,
                 qPrintable(QStringLiteral("\"%1\" at %2..%3 mm").arg(t.text).arg(t.box.left()).arg(t.box.right())));
  }

  // The listing by cell prints an empty cell's row with its location and
  // no name (no lone comma of an empty name).
  void anEmptyCellPrintsNoName() {
    // A cell with no booking in it still gets a row, keyed by its location path.
    const QString text = textOf(*print(QStringLiteral("rptInmCell")));
    const QString line = lineWith(text, QStringLiteral("TSTF*T1*WEST*7*B2"));
    QVERIFY2(!line.isEmpty(), qPrintable(text));
    QVERIFY2(line.startsWith(QStringLiteral("TSTF*T1*WEST*7*B2")), qPrintable(line));
    QVERIFY2(!line.contains(u','), qPrintable(line));
    // A filled row starts with the inmate's name, and the booking number is on the same line.
    QVERIFY2(lineWith(text, QStringLiteral("HCSO24KRN900001")).startsWith(QStringLiteral("ADAMS, ALAN Q")), qPrintable(text));
  }

  // The listing by cell counts inmates: a pod of one empty cell holds none,
  // and the inmates without a cell are counted together under "Cell not
  // assigned.", as they are listed.
  void cellListingCountsInmates() {
    // Collects, in print order, the number after each occurrence of the caption. "Inmates In Pod:
    // 2" yields "2".
    auto counts = [](const QString &text, const QString &caption) {
      QStringList found;
      const QRegularExpression re(QRegularExpression::escape(caption) + QStringLiteral("\\s*(\\d+)"));
      for (auto it = re.globalMatch(text); it.hasNext();) found << it.next().captured(1);
      return found;
    };
    // Pods in order: none (ADAMS), EAST (BAKER, COLE), WEST (its empty cell only).
    const QString text = textOf(*print(QStringLiteral("rptInmCell")));
    QCOMPARE(counts(text, QStringLiteral("Inmates In Pod:")), (QStringList{"1", "2", "0"}));
    // Cells in order: ADAMS's, BAKER's, COLE's, then the empty WEST cell.
    QCOMPARE(counts(text, QStringLiteral("Inmates In Cell:")), (QStringList{"1", "1", "1", "0"}));

    // With no cell key, BAKER and COLE fall together under "Cell not assigned.", so the cell
    // counts become 1, 2, 0 while the pod counts stay the same.
    s->exec(QStringLiteral("UPDATE KARROW SET CELLKEY = NULL WHERE BOOKNO IN ('HCSO24KRN900002', 'HCSO24KRN900003')"));
    const QString unassigned = textOf(*print(QStringLiteral("rptInmCell")));
    // The keys 9002 and 9003 are the ones addBooking gave these rows, restored before the checks.
    s->exec(QStringLiteral("UPDATE KARROW SET CELLKEY = 9002 WHERE BOOKNO = 'HCSO24KRN900002'"));
    s->exec(QStringLiteral("UPDATE KARROW SET CELLKEY = 9003 WHERE BOOKNO = 'HCSO24KRN900003'"));
    QCOMPARE(counts(unassigned, QStringLiteral("Inmates In Pod:")), (QStringList{"1", "2", "0"}));
    QCOMPARE(counts(unassigned, QStringLiteral("Inmates In Cell:")), (QStringList{"1", "2", "0"}));
  }

  // A released booking's cell prints as stored in its row: the released
  // listings' rows have no "Cell not assigned." rule (their cell groups keep
  // the bed cut).
  void releasedListingsPrintTheCellAsStored_data() {
    QTest::addColumn<QString>("layout");
    QTest::newRow("by facility") << QStringLiteral("rptInmFacilityRel");
    QTest::newRow("by booking date") << QStringLiteral("rptBookDateRelShort");
    QTest::newRow("with cases") << QStringLiteral("rptBookDateRelLong");
  }
  void releasedListingsPrintTheCellAsStored() {
    QFETCH(QString, layout);
    // Prints once with an empty cell and once with the stored one, restoring the stored cell
    // before any check.
    s->exec(QStringLiteral("UPDATE KRHISTO SET CELLNO = '' WHERE BOOKNO = 'HCSO24KRN900009'"));
    const QString empty = textOf(*print(layout));
    s->exec(QStringLiteral("UPDATE KRHISTO SET CELLNO = 'C*1*2' WHERE BOOKNO = 'HCSO24KRN900009'"));
    const QString stored = textOf(*print(layout));
    QVERIFY2(empty.contains(QStringLiteral("DAVIS, DORA Q")), qPrintable(empty));
    // An empty stored cell prints as nothing, not as the current listings' "Cell not assigned.".
    QVERIFY2(!lineWith(empty, QStringLiteral("DAVIS, DORA Q")).contains(QStringLiteral("Cell not assigned.")),
             qPrintable(empty));
    QVERIFY2(lineWith(stored, QStringLiteral("DAVIS, DORA Q")).contains(QStringLiteral("C*1*2")), qPrintable(stored));
  }

  // The adjustments grouped by kind: under the kind, the adjuster's name and
  // number, the comments, then the time and the amount, each under its
  // caption.
  void adjustmentsByKindPrintTheAdjusterFirst() {
    // The old adjustments layout: the caption line must read in this order, and no caption "Type"
    // may appear anywhere in it.
    const QString text = textOf(*print(QStringLiteral("rptInmCaseAdj_old")));
    QVERIFY2(text.contains(QStringLiteral("Adjuster Name Adjuster No Comments Date/Time Amount")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Type")), qPrintable(text));
    const QString line = lineWith(text, QStringLiteral("SGT PEPPER"));
    // A NULL comment prints "No comments available.", and the time and the 1.5-day amount end the
    // line.
    QVERIFY2(line.startsWith(QStringLiteral("SGT PEPPER 9001 No comments available.")), qPrintable(line));
    QVERIFY2(line.endsWith(QStringLiteral("3/11/2024 9:00 AM 1d 12h 0m")), qPrintable(line));
  }

  // The title repeats at the top of every page but the first.
  void pageHeaderFromThePageTwoOn() {
    // Seventy more EAST bookings, numbered HCSO24KRN800000 to HCSO24KRN800069, push the listing
    // past one page. Their n of 100 and up keeps their keys apart from the first rows.
    for (int i = 0; i < 70; ++i)
      addBooking("KARROW", {"", "", "ROSTER", "ROW", "A*A*1", "EAST", "F", 0, "S"}, 100 + i,
                 QStringLiteral("HCSO24KRN8%1").arg(i, 5, 10, QLatin1Char('0')));
    const auto doc = print(QStringLiteral("rptInmFacility"));
    // The extra rows are deleted before the checks, so later tests again see three current
    // bookings.
    s->exec(QStringLiteral("DELETE FROM KARROW WHERE LNAME = 'ROSTER'"));
    QVERIFY(doc);
    QVERIFY(doc->pageCount() >= 2);
    // The first printed line of a page, with blanks collapsed.
    const auto firstLine = [&doc](int page) { return doc->pageText(page).split(u'\n').first().simplified(); };
    // Page one opens with the title band, whose first line is not the bare title; every later page
    // opens with the page header's title.
    QVERIFY2(firstLine(0) != QStringLiteral("Active Inmate Listing by Facility"), qPrintable(firstLine(0)));
    for (int p = 1; p < doc->pageCount(); ++p) QCOMPARE(firstLine(p), QStringLiteral("Active Inmate Listing by Facility"));
  }

  // Each print of the head count counts from 0.
  void aSecondHeadCountStartsAtZero() {
    // Equal totals from two prints in a row show the count does not carry over from one print to
    // the next.
    const auto first = print(QStringLiteral("rptHeadCount"));
    const auto second = print(QStringLiteral("rptHeadCount"));
    QVERIFY(first && second);
    QCOMPARE(lineWith(textOf(*second), QStringLiteral("Total Inmate Count :")),
             lineWith(textOf(*first), QStringLiteral("Total Inmate Count :")));
    QVERIFY(textOf(*second).contains(QStringLiteral("Total Inmate Count : 3")));
  }

  // The warrant listing shows its range only when asked to.
  void warrantRangeOnlyWhenAsked() {
    // With the flag off the range is left out; the flag is set back to false for the other tests.
    frmKarrowReports->xbUseInputDateRange = false;
    QVERIFY(!textOf(*print(QStringLiteral("rptWarrant"))).contains(QStringLiteral("From:")));
    frmKarrowReports->xbUseInputDateRange = true;
    QVERIFY(textOf(*print(QStringLiteral("rptWarrant"))).contains(QStringLiteral("From: 3/1/2024 8:00 AM")));
    frmKarrowReports->xbUseInputDateRange = false;
  }

  // A warrant status outside the codes prints "N/A".
  void unknownWarrantStatus() {
    {
      const hv::test::TestOwnSql own;
      // A status outside the codes, put back to '7' after the print and before the check.
      arrest.execute(QStringLiteral("UPDATE Arrest SET WARSTATUS = 'Q' WHERE ARRESTNO = 'AR0001'"));
    }
    const QString text = textOf(*print(QStringLiteral("rptWarrant")));
    {
      const hv::test::TestOwnSql own;
      arrest.execute(QStringLiteral("UPDATE Arrest SET WARSTATUS = '7' WHERE ARRESTNO = 'AR0001'"));
    }
    QVERIFY2(lineWith(text, QStringLiteral("W-55")).contains(QStringLiteral("Warrant/Ottic N/A")), qPrintable(text));
  }

  // The transaction history: a transaction with a bond paid out shows the
  // bond line in place of its amount; each account ends with its balance.
  void transactionsShowTheBondInPlaceOfTheAmount() {
    // The commissary's accounts and transactions, as a caller supplies them.
    s->exec(QStringLiteral("CREATE TABLE TestAccounts (BOOKNO varchar(15), ACCTNO varchar(10), BALANCE money)"));
    // The tables are created here by the test and fed to the layout through its two data
    // pipelines.
    s->exec(QStringLiteral("CREATE TABLE TestTransactions (ACCTNO varchar(10), TRNNO varchar(10), TRNAMT money, "
                           "BONDAMT money, TRNDATE datetime, TRNTYPE varchar(10), TRNDESC varchar(40))"));
    s->exec(QStringLiteral("INSERT INTO TestAccounts VALUES ('HCSO24KRN900001', 'AC1', 12.5)"));
    // T1 is a plain deposit. T2 carries both a negative amount and a bond amount of 500, so the
    // check shows which one prints.
    s->exec(QStringLiteral("INSERT INTO TestTransactions VALUES ('AC1', 'T1', 20, NULL, '2024-03-11 00:00:00', 'DEP', "
                           "'DEPOSIT'), ('AC1', 'T2', -7.5, 500, '2024-03-12 00:00:00', 'BOND', 'BOND OUT')"));
    // Opened by hand so the pipelines can be pointed at the test's queries between opening and
    // printing.
    hv::report::Report &r =
        frmKarrowReports->OpenLayoutData(QStringLiteral("rptInmXXTransHistory"), kFacility, QStringLiteral("HCSO24KRN900001"));
    TdtmKarrow &k = s->karrow();
    OpenScratchQuery(k.qryGeneric2, QStringLiteral("SELECT * FROM TestAccounts ORDER BY ACCTNO"));
    OpenScratchQuery(k.qryGeneric3, QStringLiteral("SELECT * FROM TestTransactions ORDER BY ACCTNO, TRNNO"));
    // The two pipelines now read the test's accounts and transactions instead of the layout's own
    // statements.
    frmKarrowReports->dbpCOMATS.setDataSet(&k.qryGeneric2);
    frmKarrowReports->dbpCOMTRN.setDataSet(&k.qryGeneric3);
    PreviewCatcher catcher;
    r.print();
    frmKarrowReports->CloseLayoutData();
    QCOMPARE(catcher.docs.size(), size_t(1));
    const QString text = textOf(*catcher.docs.front());
    // T1 has no bond, so its amount prints and there is no bond line.
    QVERIFY2(lineWith(text, QStringLiteral("TRN No: T1")).contains(QStringLiteral("Amount: $20.00")), qPrintable(text));
    QVERIFY(!lineWith(text, QStringLiteral("TRN No: T1")).contains(QStringLiteral("Bond Out")));
    // T2's bond line takes the place of its -$7.50 amount.
    QVERIFY2(lineWith(text, QStringLiteral("TRN No: T2")).contains(QStringLiteral("Bond Out Amount: $500.00")), qPrintable(text));
    QVERIFY(!lineWith(text, QStringLiteral("TRN No: T2")).contains(QStringLiteral("-$7.50")));
    QVERIFY(text.contains(QStringLiteral("Account Balance: $12.50")));
  }

  // A name the layout rules cannot read warns with the rule and the
  // listing still prints.
  void aFailingRuleWarnsAndPrintingGoesOn() {
    // The message boxes are recorded instead of shown, so the warnings can be read after the
    // print.
    hv::ui::ScopedMessageResponder boxes;
    hv::report::Report &r = frmKarrowReports->OpenLayoutData(QStringLiteral("rptDOCSvc"), kFacility);
    PreviewCatcher catcher;
    // The facility description rule runs on rptDOC; here the range rule's
    // container is gone mid-print: use an unknown layout field instead.
    r.title().label(QString()).named(QStringLiteral("lblBroken")).at(0, 40, 50, 4).onGetText(
        frmKarrowReports->rule(QStringLiteral("lblBrokenGetText"),
                               [](const hv::report::TextEvent &, QString &) { throw std::runtime_error("Field LNAME not found"); }));
    // The thrown error reaches a message box as "<message> / procedure: TfrmKarrowReports.<rule
    // name>", and the document is still produced.
    r.print();
    frmKarrowReports->CloseLayoutData();
    QCOMPARE(catcher.docs.size(), size_t(1));
    // One warning for each pass over the pages.
    QVERIFY(!boxes.texts().isEmpty());
    // Every warning, however many passes there are, carries the same text.
    for (const QString &text : boxes.texts())
      QCOMPARE(text, QStringLiteral("Field LNAME not found / procedure: TfrmKarrowReports.lblBrokenGetText"));
  }

  // Every text column of the test facility's rows filled to its width (the
  // keys, the facility and the cell the listings select by keep their
  // values): no text of any layout prints over another, on the screen and
  // in a PDF file. Last: it changes the rows the other tests print.
  void longValuesNeverPrintOverTheirNeighbours() {
    // Columns that match keep their values: keys, identifiers, the facility and the cell. Every
    // other text column is filled to its width.
    const QRegularExpression kept(QStringLiteral("^(BOOKNO|ECSOID|MNINO|KPF_BOOKNO|KPF_MNINO|CASENO|CHARGENO|MOVENO|"
                                                 "FACICODE|FACILITYID|CELLNO|.*KEY|.*ID)$"),
                                  QRegularExpression::CaseInsensitiveOption);
    // Each table must have at least one column filled, or the row names the table.
    auto fill = [&](hv::db::Connection &c, const QString &table, const QString &where) {
      QVERIFY2(hv::test::fillTextColumns(c, table, where, kept) > 0, qPrintable(table));
    };
    // Matches only the test's bookings, numbered from HCSO24KRN9; the demo booking's rows keep
    // their values.
    const QString bookings = QStringLiteral("BOOKNO LIKE 'HCSO24KRN9%'");
    for (const char *table : {"KARROW", "KRHISTO", "KRCASE", "KRCHARGE", "KRKPFROM", "KRMOVE", "INMATETRACKING"})
      fill(s->jail(), QLatin1String(table), bookings);
    fill(s->jail(), QStringLiteral("CheckInOut"), bookings);
    fill(s->jail(), QStringLiteral("SENTENCEADJUSTMENTS"), bookings);
    fill(arrest, QStringLiteral("Arrest"), QStringLiteral("ECSOID = 'HCSO24MNI900001'"));
    // ARRESTNO matches no kept name, so it must now hold the 15-character long value, which shows
    // the filling reached KRCASE.
    QCOMPARE(s->scalar(QStringLiteral("SELECT ARRESTNO FROM KRCASE WHERE CASENO = 'TC0001'")).toString(),
             hv::test::longValue(15));

    // Collects the overlaps of all 30 layouts before a single check, so one run lists every fault.
    const hv::test::ReportDevices devices;
    QStringList faults;
    int printedLong = 0;
    hv::ui::ScopedMessageResponder boxes;
    for (const char *layout : {"rptInmName", "rptInmCell", "rptInmCellPicture", "rptInmFacility", "rptInmFacilityRel",
                               "rptInmDorm", "rptInmDormNoCell", "rptInmRoster", "rptWorkers", "rptOnHoldInmates",
                               "rptKeepFromRpt", "rptFirstAppearanceMain", "rptWarrant", "rptHeadCount",
                               "rptHeadCountDiscrep", "rptInmateCount", "rptInmateCountAsofDate", "rptBookDateShort",
                               "rptBookDateRelShort", "rptBookDateRelLong", "rptInmXXTransHistory", "rptLocationHistory",
                               "rptInmCheckInOutLog", "rptSentDOC", "rptSentDOC1", "rptSentDOCAll", "rptInmCaseAdj",
                               "rptInmCaseAdj_old", "rptDOC", "rptDOCSvc"}) {
      // Pictures are taken only of the warrant listing and the roster with cases.
      const auto doc = print(QLatin1String(layout), !qstrcmp(layout, "rptWarrant") || !qstrcmp(layout, "rptInmName"));
      if (!doc) {
        faults << QStringLiteral("%1: nothing printed").arg(QLatin1String(layout));
        continue;
      }
      // A layout counts as printing a long value when its text holds nine W's in a row. At least
      // 20 of the 30 layouts must do so.
      if (doc->text().contains(QStringLiteral("WWWWWWWWW"))) ++printedLong;
      for (const QString &f : devices.overlaps(*doc)) faults << QStringLiteral("%1: %2").arg(QLatin1String(layout), f);
    }
    // Every fault is logged, and the check then reports only their count.
    for (const QString &f : faults) qWarning("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts print over another").arg(faults.size())));
    QVERIFY2(printedLong >= 20, qPrintable(QString::number(printedLong)));
  }
};

// Runs the slots in declaration order, so the slot that fills the rows with long values runs last.
QTEST_MAIN(TestKarrowLayouts)
#include "test_karrowlayouts.moc"
