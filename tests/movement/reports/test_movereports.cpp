// The thirteen report commands and the two print actions on the demo suite:
// the rows each prints (against the same selection made directly on the
// database), its groups and texts, its audit row, its message when nothing
// is found, and the menu and caption rules the main window wires in.
#include <QMenu>
#include <QTest>

#include <algorithm>

#include "movement/reports/fmHalvernReports.h"
#include "platform/db/dataset.h"
#include "platform/ui/messagebox.h"
#include "reports_fixture.h"

using hv::test::addBooking;
using hv::test::addMove;
using hv::test::auditRow;
using hv::test::Move;
using hv::test::occurrences;
using Cmd = TMoveReportCommand;

// Registers the command enum with Qt's meta-type system, which QTest::addColumn<Cmd> and QFETCH
// need before a data row can carry a command.
Q_DECLARE_METATYPE(TMoveReportCommand)

namespace {

// The facility the shared commands object is built for in initTestCase, and the FACICODE that
// expectedInRange filters KRMOVE by.
const QString kFacility = QStringLiteral("MAIN");
// The range that run() answers into every range dialog; expectedInRange's default bounds
// "2024-03-12 08:00:00" and "2024-03-14 17:00:59" spell out the same range, with the end stretched
// to the last second of 17:00.
const QDate kFrom(2024, 3, 12), kTo(2024, 3, 14);
const QTime kFromTime(8, 0), kToTime(17, 0);

// Takes the list by value and sorts the copy, so comparisons ignore the order rows were printed in
// and the caller's list stays as it was.
QStringList sorted(QStringList l) {
  l.sort();
  return l;
}

// The selection a range report must print, made directly: pending
// movements of the facility in the range, of current (KARROW, not
// released) or released (KRHISTO) bookings.
QStringList expectedInRange(hv::test::ReportSuite &s, bool active, const QString &extra = {}, bool firstAppearances = false,
                            const QString &from = QStringLiteral("2024-03-12 08:00:00"),
                            const QString &to = QStringLiteral("2024-03-14 17:00:59")) {
  // First-appearance rows are keyed by the scheduled day instead of the movement number, matching
  // PrintedReport's BOOKNO|yyyy-MM-dd form; substr(..., 1, 10) keeps the date part, e.g.
  // "2024-03-13 00:00:00" gives "2024-03-13".
  const QString key = firstAppearances ? QStringLiteral("substr(m.SCHMOVDATE, 1, 10)") : QStringLiteral("m.MOVENO");
  QStringList out;
  // Joins the date part of SCHMOVDATE to characters 12-19 of SCHMOVTIME, so only the time of day
  // of the stored time counts: date "2024-01-05" with time "2023-12-30 17:00:30" becomes
  // "2024-01-05 17:00:30", inside a range ending "17:00:59". IFNULL turns a NULL flag into 0.
  // Active adds NAMERELEAS = 0 on KARROW, and %7 appends the caller's extra condition.
  for (const QStringList &r : s.select(
           QStringLiteral("SELECT m.BOOKNO || '|' || %1 FROM KRMOVE m JOIN %2 j ON j.BOOKNO = m.BOOKNO WHERE m.FACICODE = '%3' "
                          "AND IFNULL(m.COMPLETE, 0) = 0 AND IFNULL(m.CANCELED, 0) = 0 AND "
                          "substr(m.SCHMOVDATE, 1, 10) || ' ' || substr(m.SCHMOVTIME, 12, 8) BETWEEN '%4' AND '%5' %6 %7")
               .arg(key, active ? QStringLiteral("KARROW") : QStringLiteral("KRHISTO"), kFacility, from, to,
                    active ? QStringLiteral("AND j.NAMERELEAS = 0") : QString(), extra)))
    out << r.front();
  // Each entry is the single BOOKNO|key column of one result row.
  return out;
}

}  // namespace

// All slots share one ReportSuite and one commands object. Slots add movements to the shared
// database and several leave them in place. Comparisons still hold because the expected rows are
// always selected from that same database after the command has run.
class TestMoveReports : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::ReportSuite> suite;
  // Built for kFacility in initTestCase and destroyed before the suite in cleanupTestCase.
  std::unique_ptr<TMoveReportCommands> commands;

  // Runs a command, answering its range dialog when it has one.
  void run(Cmd command, bool withRange, const QString &destination = {}, bool contains = false) {
    // The answer is armed before Execute because answerRangeDialog answers the dialog only once it
    // is up, which happens inside the call.
    if (withRange) hv::test::answerRangeDialog(kFrom, kFromTime, kTo, kToTime, destination, contains);
    // Commands without a range dialog, such as the unscheduled report, are run with withRange
    // false, so nothing is armed for them.
    commands->Execute(command);
  }

 private slots:
  // Builds the demo suite and commands once, then adds two bookings and a released booking's
  // movement that later slots rely on.
  void initTestCase() {
    // The default kind and demo size of ReportSuite.
    suite = std::make_unique<hv::test::ReportSuite>();
    // The commands receive what the main window would hand them for MAIN.
    commands = std::make_unique<TMoveReportCommands>(suite->environment(kFacility));
    // The active booking (in KARROW, not released) that most of the movements added by later slots
    // belong to.
    addBooking(*suite, QStringLiteral("KARROW"), QStringLiteral("TESTKRN0001"), QStringLiteral("TESTER"),
               QStringLiteral("ALICE"), false);
    // A released booking in KRHISTO; together with the movement added below, it gives the inactive
    // range reports at least one row in kFrom..kTo.
    addBooking(*suite, QStringLiteral("KRHISTO"), QStringLiteral("TESTKRN0002"), QStringLiteral("FORMER"),
               QStringLiteral("BOB"), true);
    // A pending movement of the released booking in the range.
    addMove(*suite, {QStringLiteral("TESTKRN0002"), QStringLiteral("MOV0001"), QStringLiteral("2024-03-13"),
                     QStringLiteral("10:00:00")});
  }
  // The commands are reset first, so none of them outlives the suite whose environment they were
  // built from.
  void cleanupTestCase() {
    commands.reset();
    suite.reset();
  }

  // ------------------------------------------------------------ range reports

  void rangeReports_data() {
    // Columns: the command, whether it reads current bookings, the layout name, texts the preview
    // must contain, the caption printed once per row, the audit NOTE2, and a screenshot name,
    // where an empty name takes no picture.
    QTest::addColumn<Cmd>("command");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("moveCaption");
    QTest::addColumn<QString>("note2");
    QTest::addColumn<QString>("screenshot");
    // The by-date layout captions each row "Move Number:", and its heading line shows the range in
    // M/d/yyyy h:mm AP form.
    QTest::newRow("active by date") << Cmd::ActiveDateTime << true << "Inmate Movements"
                                    << QStringList{"Active Inmate Movement Report", "By Specific Date/Time of Movement",
                                                   "From: 3/12/2024 8:00 AM To: 3/14/2024 5:00 PM", "Date: 3/13/2024"}
                                    << "Move Number:" << "Print Active Specify Date/Time Report" << "rptMoveDate";
    // The inactive rows pass an empty screenshot name, so only the active layouts are pictured.
    QTest::newRow("inactive by date") << Cmd::InactiveDateTime << false << "Inmate Movements"
                                      << QStringList{"Inactive Inmate Movement Report",
                                                     "From: 3/12/2024 8:00 AM To: 3/14/2024 5:00 PM"}
                                      << "Move Number:" << "Print InActive Specify Date/Time Report" << "";
    // The grouped layout heads each group "Movement <name>" and captions rows "Move No:" rather
    // than "Move Number:".
    QTest::newRow("active, all destinations")
        << Cmd::ActiveAllDestinations << true << "Inmate Movements by Movement"
        << QStringList{"Active Inmate Movement Report", "By Specific Movement and Date/Time", "Movement ARRAIGNMENT"}
        << "Move No:" << "Print Active Specify Destination, Date/Time Report" << "rptMoveGroup";
    QTest::newRow("inactive, all destinations")
        << Cmd::InactiveAllDestinations << false << "Inmate Movements by Movement"
        << QStringList{"Inactive Inmate Movement Report", "By Specific Movement and Date/Time"} << "Move No:"
        << "Print Inactive Specify Destination, Date/Time Report" << "";
  }
  // For each row: one preview with the expected layout and rows, its texts, logos, page footers,
  // one audit row, and date headings that are not repeated.
  void rangeReports() {
    QFETCH(Cmd, command);
    QFETCH(bool, active);
    QFETCH(QString, layout);
    QFETCH(QStringList, texts);
    QFETCH(QString, moveCaption);
    QFETCH(QString, note2);
    QFETCH(QString, screenshot);
    // Records any message box the command raises instead of showing it; the check below requires
    // that none appeared.
    hv::ui::ScopedMessageResponder answers;
    // The catcher must live across the run so the preview is caught instead of shown.
    hv::test::PreviewCatcher catcher;
    catcher.screenshot = screenshot;
    // The count is taken before the run, so the later check proves exactly one audit row was
    // added.
    const int audits = suite->auditCount();
    run(command, true);
    QVERIFY2(answers.texts().isEmpty(), qPrintable(answers.texts().join(u'\n')));
    QCOMPARE(catcher.printed.size(), 1);
    const hv::test::PrintedReport &p = catcher.printed.front();
    QCOMPARE(p.name, layout);
    // Selected after the run from the same database the command read.
    const QStringList expected = expectedInRange(*suite, active);
    // Keeps the comparison from passing on two empty lists.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(sorted(p.rows), sorted(expected));
    const QString text = p.text();
    for (const QString &t : texts) QVERIFY2(text.contains(t), qPrintable(t));
    // Each printed row carries one move caption, so the caption count equals the number of
    // expected rows.
    QCOMPARE(occurrences(text, moveCaption), expected.size());
    QVERIFY(text.contains(QStringLiteral("User Name: JDOE")));
    // The agency line heads the text of the whole document.
    QVERIFY(text.startsWith(QStringLiteral("Halvern County Sheriff's Office\n")));
    // The agency's logo, left and right of the title.
    const auto &items = p.doc->pages.front().items;
    // Counts image primitives with a non-null picture on the first page; the agency logo appears
    // left and right of the title, giving 2.
    QCOMPARE(std::count_if(items.begin(), items.end(),
                           [](const hv::report::Primitive &i) { return i.kind == hv::report::Primitive::Kind::Image && !i.image.isNull(); }),
             2);
    // The footer reads "Page N of M": the first page is checked for "Page 1 of M" and the last for
    // "Page M of M".
    const int pages = p.doc->pageCount();
    QVERIFY(p.doc->pageText(0).contains(QStringLiteral("Page 1 of %1").arg(pages)));
    QVERIFY(p.doc->pageText(pages - 1).contains(QStringLiteral("Page %1 of %1").arg(pages)));
    // A printed report adds one audit row, whose keys are empty and whose NOTE2 names the report.
    QCOMPARE(suite->auditCount(), audits + 1);
    QCOMPARE(suite->lastAudit(), auditRow(note2));
    // Each date (and movement) heads its rows once.
    const QStringList dates = {QStringLiteral("Date: 3/12/2024"), QStringLiteral("Date: 3/13/2024"),
                               QStringLiteral("Date: 3/14/2024")};
    // Only the by-date layouts head rows with dates; a date may have no rows, so at most one
    // heading per date is required.
    if (command == Cmd::ActiveDateTime || command == Cmd::InactiveDateTime)
      for (const QString &d : dates) QVERIFY(occurrences(text, d) <= 1);
  }

  // A movement is pending when neither flag is true; a NULL flag is false.
  void pendingMeansNeitherFlagTrue() {
    // The first four pairs have neither flag "1" and must print; the last four have one flag "1"
    // and must not. "NULL" is written as SQL NULL.
    const QString flags[][2] = {{"NULL", "0"}, {"0", "NULL"}, {"NULL", "NULL"}, {"0", "0"},
                                {"1", "NULL"}, {"NULL", "1"}, {"1", "0"},       {"0", "1"}};
    // pending collects the first four movement keys and done collects the last four.
    QStringList pending, done;
    for (int i = 0; i < 8; ++i) {
      // Pads the index to three digits, e.g. i = 5 gives "MOV8005".
      const QString moveNo = QStringLiteral("MOV8%1").arg(i, 3, 10, QLatin1Char('0'));
      // 2024-03-12 09:00 lies inside the range starting 08:00 that run() answers.
      Move m{QStringLiteral("TESTKRN0001"), moveNo, QStringLiteral("2024-03-12"), QStringLiteral("09:00:00")};
      m.complete = flags[i][0];
      m.canceled = flags[i][1];
      // Each movement gets a new unique key because Move::key is left empty.
      addMove(*suite, m);
      (i < 4 ? pending : done) << QStringLiteral("TESTKRN0001|") + moveNo;
    }
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    // The active by-date report is enough here, since every flag combination is checked on one
    // booking.
    run(Cmd::ActiveDateTime, true);
    QCOMPARE(catcher.printed.size(), 1);
    const QStringList rows = catcher.printed.front().rows;
    for (const QString &r : pending) QVERIFY2(rows.contains(r), qPrintable(r));
    for (const QString &r : done) QVERIFY2(!rows.contains(r), qPrintable(r));
    // The name comes from the KARROW booking added in initTestCase.
    QVERIFY(catcher.printed.front().text().contains(QStringLiteral("Name: TESTER, ALICE")));
  }

  // The end of a range counts to the end of its minute; the time of day
  // counts, whatever date the stored time has.
  void rangeEndsAtTheEndOfItsMinute() {
    // 17:00:00 equals the end of the range, so it prints; 17:01:00 falls after the end minute and
    // 07:59:00 falls before 08:00, so neither prints.
    addMove(*suite, {QStringLiteral("TESTKRN0001"), QStringLiteral("MOV7001"), QStringLiteral("2024-01-05"),
                     QStringLiteral("17:00:00")});
    addMove(*suite, {QStringLiteral("TESTKRN0001"), QStringLiteral("MOV7002"), QStringLiteral("2024-01-05"),
                     QStringLiteral("17:01:00")});
    addMove(*suite, {QStringLiteral("TESTKRN0001"), QStringLiteral("MOV7003"), QStringLiteral("2024-01-05"),
                     QStringLiteral("07:59:00")});
    // The stored time carries a 1900-01-01 date; only its 16:59 counts, so it prints.
    addMove(*suite, {QStringLiteral("TESTKRN0001"), QStringLiteral("MOV7004"), QStringLiteral("2024-01-05"),
                     QStringLiteral("1900-01-01 16:59:00")});
    // 17:00:30 lies inside the end minute, so it prints even though the stored time's date is
    // 2023-12-30.
    addMove(*suite, {QStringLiteral("TESTKRN0001"), QStringLiteral("MOV7005"), QStringLiteral("2024-01-05"),
                     QStringLiteral("2023-12-30 17:00:30")});
    // 17:01:00 is past the end minute, so it does not print even though the stored time's date
    // equals the scheduled day.
    addMove(*suite, {QStringLiteral("TESTKRN0001"), QStringLiteral("MOV7006"), QStringLiteral("2024-01-05"),
                     QStringLiteral("2024-01-05 17:01:00")});
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    // A one-day range in January, far from the March movements of the other slots.
    hv::test::answerRangeDialog(QDate(2024, 1, 5), QTime(8, 0), QDate(2024, 1, 5), QTime(17, 0));
    commands->Execute(Cmd::ActiveDateTime);
    QCOMPARE(catcher.printed.size(), 1);
    const QStringList rows = catcher.printed.front().rows;
    QVERIFY(rows.contains(QStringLiteral("TESTKRN0001|MOV7001")));
    QVERIFY(!rows.contains(QStringLiteral("TESTKRN0001|MOV7002")));
    QVERIFY(!rows.contains(QStringLiteral("TESTKRN0001|MOV7003")));
    QVERIFY(rows.contains(QStringLiteral("TESTKRN0001|MOV7004")));
    QVERIFY(rows.contains(QStringLiteral("TESTKRN0001|MOV7005")));
    QVERIFY(!rows.contains(QStringLiteral("TESTKRN0001|MOV7006")));
    // Compared without sorting, so the printed order must equal the order in which the direct
    // query returns the rows.
    QCOMPARE(rows, expectedInRange(*suite, true, {}, false, QStringLiteral("2024-01-05 08:00:00"),
                                   QStringLiteral("2024-01-05 17:00:59")));
  }

  // ------------------------------------------------------------ destinations

  void destinationReports_data() {
    // Columns: the command, active or not, the "contains" option of the dialog, the LIKE pattern
    // expected from " COURT ", the title line, the audit NOTE2 and the screenshot name.
    QTest::addColumn<Cmd>("command");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("contains");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("note2");
    QTest::addColumn<QString>("screenshot");
    // Without "contains" the trimmed word becomes a prefix pattern, "COURT%".
    QTest::newRow("active, starts with") << Cmd::ActiveDestinationDateTime << true << false << "COURT%"
                                         << "Active Inmate Movement Report For"
                                         << "Print Active Specify Destination, Date/Time Report" << "";
    // With "contains" it is wrapped on both sides, "%COURT%".
    QTest::newRow("active, contains") << Cmd::ActiveDestinationDateTime << true << true << "%COURT%"
                                      << "Active Inmate Movement Report For"
                                      << "Print Active Specify Destination, Date/Time Report" << "rptMoveDateDest";
    QTest::newRow("inactive, contains") << Cmd::InactiveDestinationDateTime << false << true << "%COURT%"
                                        << "Inactive Inmate Movement Report For"
                                        << "Print Inactive Specify Destination, Date/Time Report" << "";
  }
  void destinationReports() {
    QFETCH(Cmd, command);
    QFETCH(bool, active);
    QFETCH(bool, contains);
    QFETCH(QString, pattern);
    QFETCH(QString, title);
    QFETCH(QString, note2);
    QFETCH(QString, screenshot);
    // Destinations that start with the word and that only contain it.
    const QString booking = active ? QStringLiteral("TESTKRN0001") : QStringLiteral("TESTKRN0002");
    // "COURT HOLDING CELL" starts with the word, so both patterns match it.
    addMove(*suite, {booking, QStringLiteral("MOV6001"), QStringLiteral("2024-03-13"), QStringLiteral("13:00:00"),
                     QStringLiteral("COURT HOLDING CELL")});
    // "TO CIRCUIT COURT" only contains the word, so only the "%COURT%" pattern matches it.
    addMove(*suite, {booking, QStringLiteral("MOV6002"), QStringLiteral("2024-03-13"), QStringLiteral("13:30:00"),
                     QStringLiteral("TO CIRCUIT COURT")});
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    catcher.screenshot = screenshot;
    // The destination is typed with spaces around it; the pattern check below shows they are
    // trimmed.
    run(command, true, QStringLiteral(" COURT "), contains);
    QCOMPARE(catcher.printed.size(), 1);
    const hv::test::PrintedReport &p = catcher.printed.front();
    // The pattern the command kept from the dialog, which is what it filters DEST with.
    QCOMPARE(commands->Range.xsDestToPrint, pattern);
    const QStringList expected =
        expectedInRange(*suite, active, QStringLiteral("AND m.DEST LIKE '%1'").arg(pattern));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(sorted(p.rows), sorted(expected));
    QVERIFY(p.rows.contains(booking + QStringLiteral("|MOV6001")));
    // MOV6002 appears exactly when the row uses "contains".
    QCOMPARE(p.rows.contains(booking + QStringLiteral("|MOV6002")), contains);
    const QString text = p.text();
    // The title is followed by the facility's name and then the bare destination word.
    QVERIFY(text.contains(title + u'\n' + QStringLiteral("Halvern County Main Jail\nCOURT\n")));
    // The wildcards of the pattern never reach the printed text.
    QVERIFY(!text.contains(u'%'));
    // One "Move No:" caption per printed row.
    QCOMPARE(occurrences(text, QStringLiteral("Move No:")), expected.size());
    QCOMPARE(suite->lastAudit(), auditRow(note2));
    // Each data row adds MOV6001 and MOV6002 again; deleting them keeps duplicates and these
    // destinations out of later rows and slots.
    suite->execute(QStringLiteral("DELETE FROM KRMOVE WHERE MOVENO IN ('MOV6001', 'MOV6002')"));
  }

  // ------------------------------------------------------------ grouped report

  // Every movement once: under its configured movement, cell moves under
  // theirs, and the others in a group of their own at the end.
  void groupedReportListsEveryMovementOnce() {
    // A cell move destination; the check below expects it under the single "MOVE TO CELL" group.
    addMove(*suite, {QStringLiteral("TESTKRN0001"), QStringLiteral("MOV5001"), QStringLiteral("2024-03-13"),
                     QStringLiteral("11:00:00"), QStringLiteral("Move To Cell - A-101-1")});
    // A destination with no configured movement, expected in the group for unconfigured movements.
    addMove(*suite, {QStringLiteral("TESTKRN0001"), QStringLiteral("MOV5002"), QStringLiteral("2024-03-13"),
                     QStringLiteral("11:30:00"), QStringLiteral("PAROLE OFFICE")});
    // A movement named twice in the configuration.
    suite->execute(QStringLiteral(
        "INSERT INTO CFGMOVE (MOVEMENT, DESCRIPT, IsMovement, UNIQUEKEY) VALUES ('HOSPITAL', 'Again', 1, 'TESTCFGMOVE00000000001')"));
    // HOSPITAL now has two CFGMOVE rows; the checks below require that a movement still prints
    // once and its heading appears at most once.
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    run(Cmd::ActiveAllDestinations, true);
    // Removed right after the run, before any check can fail, so later slots see the configuration
    // as it was.
    suite->execute(QStringLiteral("DELETE FROM CFGMOVE WHERE UNIQUEKEY = 'TESTCFGMOVE00000000001'"));
    QCOMPARE(catcher.printed.size(), 1);
    const hv::test::PrintedReport &p = catcher.printed.front();
    const QStringList expected = expectedInRange(*suite, true);
    // The size check catches a movement printed twice, once under each HOSPITAL entry.
    QCOMPARE(p.rows.size(), expected.size());
    QCOMPARE(sorted(p.rows), sorted(expected));
    const QString text = p.text();
    // The heading of the group for movements that match no configured movement.
    const QString other = QStringLiteral("Movement ") + TfrmHalvernReports::UnconfiguredMovementText();
    // One heading for that group and one for all cell moves together.
    QCOMPARE(occurrences(text, other), 1);
    QCOMPARE(occurrences(text, QStringLiteral("Movement MOVE TO CELL\n")), 1);
    // Each movement heads its group once, the unconfigured ones last.
    const int lastConfigured = text.lastIndexOf(QStringLiteral("\nMovement "), text.indexOf(other) - 1);
    QVERIFY(lastConfigured >= 0);
    // Everything from the unconfigured heading to the end, where both unmatched destinations must
    // appear.
    const QString otherPart = text.mid(text.indexOf(other));
    QVERIFY(otherPart.contains(QStringLiteral("Destination: PAROLE OFFICE")));
    QVERIFY(otherPart.contains(QStringLiteral("Destination: Disposition Move")));
    // Each configured movement name heads at most one group, including the name configured twice.
    for (const QStringList &m : suite->select(QStringLiteral("SELECT DISTINCT MOVEMENT FROM CFGMOVE")))
      QVERIFY(occurrences(text, QStringLiteral("Movement ") + m.front() + u'\n') <= 1);
    // The time prints by its value.
    QVERIFY(text.contains(QStringLiteral("Move No: MOV5001 Time: 11:00 AM")));
  }

  // ------------------------------------------------------------ first appearances

  void firstAppearancesInRange_data() {
    // Columns: the command, active or not, the layout, the group heading expected once, the title,
    // the audit NOTE2 and the screenshot name.
    QTest::addColumn<Cmd>("command");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("note2");
    QTest::addColumn<QString>("screenshot");
    // The court layout groups by the movement's court; the destination layout groups by DEST.
    QTest::newRow("active by court") << Cmd::FirstAppearActiveByCourt << true << "First Appearances by Court"
                                     << "Court: ASHBY MUNICIPAL COURT" << "Active Inmate First Appearance Movements"
                                     << "Print First Appear Active Date/Time Order By Court Report"
                                     << "rptFirstAppearanceCourt";
    QTest::newRow("active by destination")
        << Cmd::FirstAppearActiveByDestination << true << "First Appearances by Destination"
        << "Destination: FIRST APPEARANCE" << "Active Inmate First Appearance Movements"
        << "Print First Appear Active Date/Time Order By Destination Report" << "rptAllFirstAppearanceDest";
    QTest::newRow("inactive by court") << Cmd::FirstAppearInactiveByCourt << false << "First Appearances by Court"
                                       << "Court: ASHBY MUNICIPAL COURT" << "Inactive Inmate First Appearance Movements"
                                       << "Print First Appear InActive Date/Time Order By Court Report" << "";
    QTest::newRow("inactive by destination")
        << Cmd::FirstAppearInactiveByDestination << false << "First Appearances by Destination"
        << "Destination: FIRST APPEARANCE" << "Inactive Inmate First Appearance Movements"
        << "Print First Appear InActive Date/Time Order By Destination Report" << "";
  }
  void firstAppearancesInRange() {
    QFETCH(Cmd, command);
    QFETCH(bool, active);
    QFETCH(QString, layout);
    QFETCH(QString, group);
    QFETCH(QString, title);
    QFETCH(QString, note2);
    QFETCH(QString, screenshot);
    // The movement belongs to the booking whose kind (current or released) matches the command.
    Move m{active ? QStringLiteral("TESTKRN0001") : QStringLiteral("TESTKRN0002"), QStringLiteral("MOV4001"),
           QStringLiteral("2024-03-13"), QStringLiteral("08:30:00"), QStringLiteral("FIRST APPEARANCE")};
    // FIRSTAPPEAR = 1 is what puts the movement on these reports.
    m.firstAppear = QStringLiteral("1");
    m.court = QStringLiteral("ASHBY MUNICIPAL COURT");
    addMove(*suite, m);
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    catcher.screenshot = screenshot;
    run(command, true);
    QCOMPARE(catcher.printed.size(), 1);
    const hv::test::PrintedReport &p = catcher.printed.front();
    QCOMPARE(p.name, layout);
    // Rows here are keyed BOOKNO|scheduled date, and only first appearances count.
    const QStringList expected = expectedInRange(*suite, active, QStringLiteral("AND m.FIRSTAPPEAR = 1"), true);
    QCOMPARE(sorted(p.rows), sorted(expected));
    const QString text = p.text();
    QVERIFY(text.contains(title));
    QVERIFY(text.contains(QStringLiteral("By Specific Date/Time of Movement")));
    QVERIFY(text.contains(QStringLiteral("From: 3/12/2024 8:00 AM To: 3/14/2024 5:00 PM")));
    // The court or destination heads its group once.
    QCOMPARE(occurrences(text, group + u'\n'), 1);
    // A row prints the date, a two-digit hour ("08:30 AM"), the name as "LAST, FIRST" and the
    // booking number.
    QVERIFY(text.contains(QStringLiteral("3/13/2024 08:30 AM %1, %2 %3")
                              .arg(active ? QStringLiteral("TESTER") : QStringLiteral("FORMER"),
                                   active ? QStringLiteral("ALICE") : QStringLiteral("BOB"), m.bookNo)));
    QCOMPARE(suite->lastAudit(), auditRow(note2));
    // Removed so the next data row adds it afresh and other slots do not see it.
    suite->execute(QStringLiteral("DELETE FROM KRMOVE WHERE MOVENO = 'MOV4001'"));
  }

  // ------------------------------------------------------------ unscheduled

  void unscheduledMoves() {
    // Empty date and time are written as NULL, which makes the movement unscheduled; the entry
    // time has a 1900-01-01 date and 14:05 of day.
    Move m{QStringLiteral("TESTKRN0001"), QStringLiteral("MOV3001"), {}, {}, QStringLiteral("DENTAL")};
    m.entryTime = QStringLiteral("1900-01-01 14:05:00");
    addMove(*suite, m);
    // A NULL entry time.
    Move noTime{QStringLiteral("TESTKRN0001"), QStringLiteral("MOV3002"), {}, {}, QStringLiteral("DENTAL")};
    noTime.entryTime = QString();
    addMove(*suite, noTime);
    // As the move record window writes it: the moment of entry, date and all.
    Move entered{QStringLiteral("TESTKRN0001"), QStringLiteral("MOV3003"), {}, {}, QStringLiteral("DENTAL")};
    entered.entryTime = QStringLiteral("2024-03-01 16:20:00");
    addMove(*suite, entered);
    Move zero{QStringLiteral("TESTKRN0001"), QStringLiteral("MOV3004"), {}, {}, QStringLiteral("DENTAL")};
    // Midnight of 1899-12-30, the date that stored times use.
    zero.entryTime = QStringLiteral("1899-12-30 00:00:00");
    addMove(*suite, zero);
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    catcher.screenshot = QStringLiteral("rptUnschMove");
    const int audits = suite->auditCount();
    // The unscheduled report has no range dialog, so nothing is armed.
    commands->Execute(Cmd::ActiveUnscheduled);
    QCOMPARE(catcher.printed.size(), 1);
    const hv::test::PrintedReport &p = catcher.printed.front();
    QStringList expected;
    // Unscheduled means a NULL SCHMOVDATE on a current booking with neither flag true.
    for (const QStringList &r : suite->select(QStringLiteral(
             "SELECT m.BOOKNO || '|' || m.MOVENO FROM KRMOVE m JOIN KARROW j ON j.BOOKNO = m.BOOKNO WHERE m.FACICODE = "
             "'MAIN' AND j.NAMERELEAS = 0 AND m.SCHMOVDATE IS NULL AND IFNULL(m.COMPLETE, 0) = 0 AND IFNULL(m.CANCELED, 0) = 0")))
      expected << r.front();
    // More than the four added here, so demo rows are covered as well.
    QVERIFY(expected.size() > 10);
    // The command's rows match the direct selection.
    QCOMPARE(sorted(p.rows), sorted(expected));
    const QString text = p.text();
    QVERIFY(text.contains(QStringLiteral("Unscheduled Inmate Moves")));
    QVERIFY(text.contains(QStringLiteral("Date/Time of Request")));
    // Entry times print by their value; a missing one prints nothing.
    QVERIFY(text.contains(QStringLiteral("TESTER, ALICE TESTKRN0001 MOV3001 3/1/2024 02:05 PM [X] DENTAL")));
    // The date comes from the default entryDate "2024-03-01"; a NULL entry time prints no time, a
    // full date-time prints its time of day, and 1899-12-30 00:00 prints no time, like NULL.
    QVERIFY(text.contains(QStringLiteral("TESTER, ALICE TESTKRN0001 MOV3002 3/1/2024 [X] DENTAL")));
    QVERIFY(text.contains(QStringLiteral("TESTER, ALICE TESTKRN0001 MOV3003 3/1/2024 04:20 PM [X] DENTAL")));
    QVERIFY(text.contains(QStringLiteral("TESTER, ALICE TESTKRN0001 MOV3004 3/1/2024 [X] DENTAL")));
    // One audit row, with empty keys.
    QCOMPARE(suite->auditCount(), audits + 1);
    QCOMPARE(suite->lastAudit(), auditRow(QStringLiteral("Print Active Unscheduled Moves Report")));
  }

  // ------------------------------------------------------------ empty results and cancel

  void emptyResults_data() {
    // Columns: the command, whether it opens a range dialog, and the only message it may show.
    QTest::addColumn<Cmd>("command");
    QTest::addColumn<bool>("withRange");
    QTest::addColumn<QString>("message");
    // The by-date and by-destination commands share a message per kind; the grouped commands share
    // another.
    const QString activeNone = QStringLiteral("No moves were found for active inmates.");
    const QString inactiveNone = QStringLiteral("No moves were found for inactive inmates.");
    const QString groupNone = QStringLiteral("No inmate moves were found for this date range.");
    QTest::newRow("active by date") << Cmd::ActiveDateTime << true << activeNone;
    QTest::newRow("active by destination") << Cmd::ActiveDestinationDateTime << true << activeNone;
    QTest::newRow("active, all destinations") << Cmd::ActiveAllDestinations << true << groupNone;
    QTest::newRow("unscheduled") << Cmd::ActiveUnscheduled << false << QStringLiteral("There are no unscheduled moves.");
    QTest::newRow("inactive by date") << Cmd::InactiveDateTime << true << inactiveNone;
    QTest::newRow("inactive by destination") << Cmd::InactiveDestinationDateTime << true << inactiveNone;
    QTest::newRow("inactive, all destinations") << Cmd::InactiveAllDestinations << true << groupNone;
    QTest::newRow("today by court") << Cmd::FirstAppearTodayByCourt << false
                                    << QStringLiteral("There are no first appearances scheduled today.");
    QTest::newRow("today by destination") << Cmd::FirstAppearTodayByDestination << false
                                          << QStringLiteral("There are no first appearances scheduled today.");
    QTest::newRow("active first, court") << Cmd::FirstAppearActiveByCourt << true
                                         << QStringLiteral("There are no active inmates with first appearances.");
    QTest::newRow("active first, destination") << Cmd::FirstAppearActiveByDestination << true
                                               << QStringLiteral("There are no active inmates with first appearances.");
    QTest::newRow("inactive first, court") << Cmd::FirstAppearInactiveByCourt << true
                                           << QStringLiteral("There are no inactive inmates with first appearances.");
    QTest::newRow("inactive first, destination")
        << Cmd::FirstAppearInactiveByDestination << true
        << QStringLiteral("There are no inactive inmates with first appearances.");
  }
  void emptyResults() {
    QFETCH(Cmd, command);
    QFETCH(bool, withRange);
    QFETCH(QString, message);
    // A range without movements, at a facility without movements.
    TMoveReportCommands elsewhere(suite->environment(QStringLiteral("NOWHERE")));
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    const int audits = suite->auditCount();
    if (withRange)
      hv::test::answerRangeDialog(QDate(2001, 1, 1), kFromTime, QDate(2001, 1, 2), kToTime, QStringLiteral("COURT"));
    elsewhere.Execute(command);
    // Exactly one message, with the expected text.
    QCOMPARE(answers.texts(), QStringList{message});
    // Shown as information, not as a warning.
    QCOMPARE(answers.requests().front().kind, hv::ui::MsgKind::Information);
    QVERIFY(catcher.printed.isEmpty());
    // Nothing printed means nothing audited.
    QCOMPARE(suite->auditCount(), audits);
    // The shared queries are left closed after an empty result.
    QVERIFY(!suite->qryGeneric2.active());
    QVERIFY(!suite->dm->qryGeneric.active());
  }

  void cancelledDialogPrintsAndLogsNothing() {
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    const int audits = suite->auditCount();
    // Each of the three commands gets its own cancel answer, armed before it runs.
    for (Cmd c : {Cmd::ActiveDateTime, Cmd::ActiveDestinationDateTime, Cmd::InactiveAllDestinations}) {
      hv::test::cancelRangeDialog();
      commands->Execute(c);
    }
    QVERIFY(answers.texts().isEmpty());
    QVERIFY(catcher.printed.isEmpty());
    QCOMPARE(suite->auditCount(), audits);
  }

  void databaseErrorIsShownAndNothingLogged() {
    TMoveReportEnvironment env = suite->environment(kFacility);
    // A connection to a database file in a directory that does not exist under the suite's root.
    hv::db::Connection dead;
    dead.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + suite->suite.root() + QStringLiteral("/missing/JAIL.db"));
    TNvMSQuery broken;
    broken.setConnection(&dead);
    // Only qryGeneric2 is replaced; the test expects the unscheduled report to fail on it.
    env.qryGeneric2 = &broken;
    TMoveReportCommands failing(env);
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    const int audits = suite->auditCount();
    failing.Execute(Cmd::ActiveUnscheduled);
    // One warning with a text, and no preview or audit row.
    QCOMPARE(answers.requests().size(), 1);
    QCOMPARE(answers.requests().front().kind, hv::ui::MsgKind::Warning);
    QVERIFY(!answers.texts().front().isEmpty());
    QVERIFY(catcher.printed.isEmpty());
    QCOMPARE(suite->auditCount(), audits);
  }

  // ------------------------------------------------------------ print actions

  void printSelectedPrintsTheSelectedMovement() {
    // A demo movement MOV0003 of a current booking at MAIN; .front() needs the demo data to hold
    // such a row, and LIMIT 1 picks one if several match.
    const QStringList row = suite->select(QStringLiteral(
        "SELECT m.BOOKNO, m.ECSOID, m.MOVENO, m.UNIQUEKEY, j.LNAME, j.FNAME, j.MNAME FROM KRMOVE m JOIN KARROW j ON "
        "j.BOOKNO = m.BOOKNO WHERE m.FACICODE = 'MAIN' AND m.MOVENO = 'MOV0003' LIMIT 1")).front();
    // The fields in the order of the SELECT: BOOKNO, ECSOID, MOVENO, UNIQUEKEY, LNAME, FNAME,
    // MNAME.
    const TSelectedMove selected{row[0], row[1], row[2], row[3], row[4], row[5], row[6]};
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    catcher.screenshot = QStringLiteral("rptMoveInm");
    commands->PrintSelected(selected);
    QVERIFY2(answers.texts().isEmpty(), qPrintable(answers.texts().join(u'\n')));
    QCOMPARE(catcher.printed.size(), 1);
    const hv::test::PrintedReport &p = catcher.printed.front();
    QCOMPARE(p.name, QStringLiteral("Movements of an Inmate"));
    // Only the selected movement is printed.
    QCOMPARE(p.rows, QStringList{selected.BOOKNO + QStringLiteral("|MOV0003")});
    const QString text = p.text();
    QVERIFY(text.contains(QStringLiteral("Selected Movement Report")));
    QCOMPARE(occurrences(text, QStringLiteral("Move Number:")), 1);
    QVERIFY(text.contains(QStringLiteral("Move Number: MOV0003")));
    QVERIFY(text.contains(QStringLiteral("Booking No: ") + selected.BOOKNO));
    // The audit keys are the booking, ECSOID and movement number.
    QCOMPARE(suite->lastAudit(), auditRow(QStringLiteral("Print Inmate Selected Movement Report"),
                                                      selected.BOOKNO, selected.ECSOID, QStringLiteral("MOV0003")));
    // The queries are closed after printing.
    QVERIFY(!suite->qryGeneric.active());
    QVERIFY(!suite->qryGeneric2.active());
  }

  void printAllPrintsEveryMovementOfTheInmate() {
    // A demo booking with at least four movements at MAIN, so "every movement" means more than
    // one.
    const QString bookNo = suite->scalar(QStringLiteral(
        "SELECT BOOKNO FROM KRMOVE WHERE FACICODE = 'MAIN' AND BOOKNO LIKE 'HCSO%' GROUP BY BOOKNO HAVING COUNT(*) >= 4 LIMIT 1"));
    // The number of movements the report must print.
    const int moves = suite->scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = '%1' AND FACICODE = 'MAIN'").arg(bookNo)).toInt();
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    // The movement number passed is not used to limit the rows; the audit keeps only the booking
    // and "MNI".
    commands->PrintAll(TSelectedMove{bookNo, QStringLiteral("MNI"), QStringLiteral("MOV0002"), {}, {}, {}, {}});
    QCOMPARE(catcher.printed.size(), 1);
    const QString text = catcher.printed.front().text();
    QVERIFY(text.contains(QStringLiteral("All Movements Report")));
    // One caption and one query row per movement.
    QCOMPARE(occurrences(text, QStringLiteral("Move Number:")), moves);
    QCOMPARE(catcher.printed.front().rows.size(), moves);
    QCOMPARE(suite->lastAudit(),
             auditRow(QStringLiteral("Print Inmate All Movements Report"), bookNo, QStringLiteral("MNI")));
  }

  void printActionMessages_data() {
    QTest::addColumn<bool>("selectedOnly");
    QTest::addColumn<QString>("bookNo");
    QTest::addColumn<QString>("message");
    // NOSUCHKRN has no booking; the selected action and the all action word this differently.
    QTest::newRow("selected, no inmate") << true << "NOSUCHKRN" << "This is not an active inmate.";
    QTest::newRow("all, no inmate") << false << "NOSUCHKRN" << "There is no inmate by this name.";
    // TESTKRN0003 is a current booking without movements.
    QTest::newRow("selected, no movements") << true << "TESTKRN0003" << "This inmate does not have any scheduled moves.";
    QTest::newRow("all, no movements") << false << "TESTKRN0003" << "This inmate does not have any scheduled moves.";
  }
  void printActionMessages() {
    QFETCH(bool, selectedOnly);
    QFETCH(QString, bookNo);
    QFETCH(QString, message);
    // The booking is added once, by the first data row that finds it absent.
    if (suite->scalar(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE BOOKNO = 'TESTKRN0003'")) == QStringLiteral("0"))
      addBooking(*suite, QStringLiteral("KARROW"), QStringLiteral("TESTKRN0003"), QStringLiteral("NOMOVES"),
                 QStringLiteral("NED"), false);
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    const int audits = suite->auditCount();
    // A move whose key "NOKEY" matches no movement.
    const TSelectedMove move{bookNo, {}, QStringLiteral("MOV0001"), QStringLiteral("NOKEY"), {}, {}, {}};
    // Either action must show only its message, print nothing and audit nothing.
    selectedOnly ? commands->PrintSelected(move) : commands->PrintAll(move);
    QCOMPARE(answers.texts(), QStringList{message});
    QVERIFY(catcher.printed.isEmpty());
    QCOMPARE(suite->auditCount(), audits);
  }

  // The fields a movement leaves empty, and the location line.
  void emptyFieldsAndLocationLine() {
    // No time and an empty destination, both written as NULL.
    Move bare{QStringLiteral("TESTKRN0001"), QStringLiteral("MOV2001"), QStringLiteral("2024-03-20"), {}, QString()};
    // The key lets PrintSelected find this movement.
    const QString key = addMove(*suite, bare);
    suite->execute(QStringLiteral(
        "INSERT INTO INMATETRACKING (BOOKNO, LOCATION, CHECKINDATE, CHECKINTIME, STATUS, ACTIVE, UNIQUEKEY) VALUES "
        "('TESTKRN0001', 'MEDICAL UNIT', '2024-03-14 00:00:00', '1900-01-01 08:05:00', 1, 1, 'TESTTRACK0000000000001')"));
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    commands->PrintSelected(TSelectedMove{QStringLiteral("TESTKRN0001"), {}, QStringLiteral("MOV2001"), key, {}, {}, {}});
    QCOMPARE(catcher.printed.size(), 1);
    QString text = catcher.printed.front().text();
    // An empty time prints nothing after "Time:", and a missing destination prints a placeholder.
    QVERIFY(text.contains(QStringLiteral("Date: 3/20/2024 Time: Destination: Destination not available.")));
    QVERIFY(text.contains(QStringLiteral("Judge: N/A Vehicle Used: N/A Court: No court available.")));
    QVERIFY(text.contains(QStringLiteral("City: N/A State: N/A")));
    QVERIFY(text.contains(QStringLiteral("Comments: No comments available.")));
    QVERIFY(text.contains(QStringLiteral("Cell No: None assigned.")));
    // With one active tracking row, checked in (STATUS 1), the line shows LOCATION and the
    // check-in date and time.
    QVERIFY(text.contains(QStringLiteral("Location: Checked In at \"MEDICAL UNIT\" 3/14/2024\" 8:05 AM")));

    // Two active tracking rows: no location line.
    suite->execute(QStringLiteral(
        "INSERT INTO INMATETRACKING (BOOKNO, NEXTLOCATION, CHECKOUTDATE, CHECKOUTTIME, STATUS, ACTIVE, UNIQUEKEY) VALUES "
        "('TESTKRN0001', 'COURTHOUSE', '2024-03-14 00:00:00', '1900-01-01 09:00:00', 2, 1, 'TESTTRACK0000000000002')"));
    // Cleared so front() is the preview of the next print.
    catcher.printed.clear();
    commands->PrintSelected(TSelectedMove{QStringLiteral("TESTKRN0001"), {}, QStringLiteral("MOV2001"), key, {}, {}, {}});
    // Two active tracking rows give no location line.
    QVERIFY(!catcher.printed.front().text().contains(QStringLiteral("Location:")));

    // The one active row checked out.
    suite->execute(QStringLiteral("UPDATE INMATETRACKING SET ACTIVE = 0 WHERE UNIQUEKEY = 'TESTTRACK0000000000001'"));
    // The checked-out row (STATUS 2) is now the only active one, so the line shows its
    // NEXTLOCATION and check-out date and time.
    catcher.printed.clear();
    commands->PrintSelected(TSelectedMove{QStringLiteral("TESTKRN0001"), {}, QStringLiteral("MOV2001"), key, {}, {}, {}});
    QVERIFY(catcher.printed.front().text().contains(QStringLiteral("Location: Checked Out to \"COURTHOUSE\" 3/14/2024\" 9:00 AM")));
    // Clears this booking's tracking rows for other slots.
    suite->execute(QStringLiteral("DELETE FROM INMATETRACKING WHERE BOOKNO = 'TESTKRN0001'"));
  }

  // ------------------------------------------------------------ menu and captions

  void menuItems() {
    QMenu reports(QStringLiteral("Reports"));
    QList<Cmd> ran;
    // The callback records each command the menu triggers.
    AddMoveReportMenuItems(&reports, [&](Cmd c) { ran << c; });
    // The list of menu items holds thirteen entries, one per report command.
    QCOMPARE(MoveReportMenuItems().size(), 13);
    // Walks the menu by action texts; on a level the last matching action wins, and a missing
    // step, or a submenu step without a menu, gives null.
    auto find = [&](const QStringList &path) -> QAction * {
      QMenu *menu = &reports;
      for (int i = 0; i < path.size(); ++i) {
        QAction *hit = nullptr;
        for (QAction *a : menu->actions())
          if (a->text() == path[i]) hit = a;
        if (!hit) return nullptr;
        if (i + 1 == path.size()) return hit;
        menu = hit->menu();
        if (!menu) return nullptr;
      }
      return nullptr;
    };
    // The items hang from three top-level entries.
    QCOMPARE(reports.actions().size(), 3);
    for (const TMoveReportMenuItem &item : MoveReportMenuItems()) {
      // Each item is reached by its path, is named by its Name, and triggers its Command.
      QAction *a = find(item.Path);
      QVERIFY2(a, qPrintable(item.Path.join(QStringLiteral(" / "))));
      QCOMPARE(a->objectName(), item.Name);
      a->trigger();
      QCOMPARE(ran.last(), item.Command);
    }
    QVERIFY(find({"First Appearances", "Inactive", "Specify Date/Time", "Order By", "Destination"}));
    QVERIFY(find({"Inactive Inmates", "Specify Range", "All Destination and Date/Time"}));
    // The menu is enabled for "LA" and "FA" and disabled for "XX".
    QVERIFY(!MoveReportsMenuEnabled(QStringLiteral("XX")));
    QVERIFY(MoveReportsMenuEnabled(QStringLiteral("LA")));
    QVERIFY(MoveReportsMenuEnabled(QStringLiteral("FA")));
  }

  void printCaptions_data() {
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("all");
    // Spaces around the names are trimmed; a missing middle name leaves a space after the first
    // name, and blank names become "NO NAME".
    QTest::newRow("full") << " Smith " << "John" << " Q " << "Print [Smith,John Q] Selected Movement"
                          << "Print All [Smith,John Q] Movements";
    QTest::newRow("no middle") << "Smith" << "John" << "" << "Print [Smith,John ] Selected Movement"
                               << "Print All [Smith,John ] Movements";
    QTest::newRow("no name") << " " << "" << "" << "Print [NO NAME] Selected Movement" << "Print All [NO NAME] Movements";
  }
  void printCaptions() {
    QFETCH(QString, last);
    QFETCH(QString, first);
    QFETCH(QString, middle);
    QFETCH(QString, selected);
    QFETCH(QString, all);
    // Only the name fields matter to the captions.
    const TSelectedMove m{{}, {}, {}, {}, last, first, middle};
    QCOMPARE(PrintSelectedCaption(m), selected);
    QCOMPARE(PrintAllCaption(m), all);
  }

  void destinationPattern() {
    // The typed text is trimmed, then made a prefix pattern or wrapped on both sides for
    // "contains".
    QCOMPARE(TMoveReportCommands::DestinationPattern(QStringLiteral(" COURT "), false), QStringLiteral("COURT%"));
    QCOMPARE(TMoveReportCommands::DestinationPattern(QStringLiteral(" COURT "), true), QStringLiteral("%COURT%"));
  }
};

// Creates the application and runs the slots in declaration order, each data-driven slot once per
// row.
QTEST_MAIN(TestMoveReports)
#include "test_movereports.moc"
