// The cell data module: placing a booking in a cell and bed (counts, beds
// and booking row together or not at all), cell movement rows with their
// numbers, bed reservations (also inside a caller's transaction),
// keep-from conflicts at cell and dorm level, and the cell and bed texts.
#include <QApplication>
#include <QProcess>
#include <QTest>

#include <memory>

#include "booking_data/dmCell.h"
#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/translog.h"
#include "karrow_fixture.h"
#include "platform/ui/messagebox.h"
#include "platform/db/sqlcapturetap.h"
#include "support/boundvalues.h"
#include "support/testsql.h"

namespace {

// Facility code that start() sets as the officer's facility; bookings default to it, and the
// module is expected to write it into bookings and movement rows.
const QString kFacility = QStringLiteral("MAIN");
// Facility description that start() sets for the officer; an assignment is expected to replace a
// booking's FACILITY text ('Old facility') with it.
const QString kFacilityDesc = QStringLiteral("Halvern County Main Jail");
// Two cells of dorm T, one of dorm U; beds 9010101, 9010102 (cell 90101),
// 9010201, 9010202 without a description (cell 90102), 9020101 (cell 90201).
constexpr int kCellA = 90101, kCellB = 90102, kCellU = 90201;
// Each bed number is its cell key followed by a two-digit bed suffix, so cell 90101 holds 9010101
// and 9010102. The keys are compared as ints, and as strings where KARROW.BED stores text.
constexpr int kBedA1 = 9010101, kBedA2 = 9010102, kBedB1 = 9010201, kBedB2 = 9010202, kBedU1 = 9020101;
// Long text of cell A as GetCellLongDescription returns it, with its trailing space. Bed texts
// start with "| ", so kLongA + "| Bed 1" is the full location. Cell B's text is built by dropping
// the last four characters "901 " and appending "902 | Bed 1".
const QString kLongA = QStringLiteral("Halvern County Main Jail | Phase 9 | Tower NORTH | Floor 3 | Pod T | Cell 901 ");

// Numbers are zero-padded to six digits by arg(n, 6, 10, '0'), so book(1) ends in "000001".
// person(n) uses the same padding, and the two stay paired by n.
QString book(int n) { return QStringLiteral("TST26KRN%1").arg(n, 6, 10, QLatin1Char('0')); }
QString person(int n) { return QStringLiteral("TST26MNI%1").arg(n, 6, 10, QLatin1Char('0')); }
// The booking row's UNIQUEKEY, padded to eight digits. Reservations (CFGBED.ReserveBookFKey),
// UnreserveCell, ReserveComplete and the reserved-bed text are keyed on it, not on the booking
// number.
QString bookKey(int n) { return QStringLiteral("TestBookingKey%1").arg(n, 8, 10, QLatin1Char('0')); }

// Child process: another program marks the bed taken.
int takeBed(const QString &jailConnStr, int bedNo) {
  // Runs in a separate process on its own connection, so the bed is already taken and committed
  // before the module's assignment starts.
  hv::db::Connection jail;
  jail.setConnectionString(jailConnStr);
  // Exit code 0 only when exactly one CFGBED row was updated, so the parent can tell that the bed
  // really existed and was marked taken.
  return jail.execute(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 0 WHERE BEDNO = :b"), {{QStringLiteral("b"), bedNo}}) == 1
             ? 0
             : 1;
}

}  // namespace

// Each test slot calls start() to build a fresh suite with the test cells. cleanup() destroys the
// data modules before the suite, so no state is carried from one slot to the next.
class TestCell : public QObject {
  Q_OBJECT
  std::unique_ptr<karrow_test::KarrowSuite> s;
  // Created in start() just before cell and destroyed in cleanup() after it.
  std::unique_ptr<TdtmJailGetNextNumber> numbers;
  std::unique_ptr<TdtmJailEmpMast> empMast;
  std::unique_ptr<TdtmCell> cell;
  // EMPMAST UniqueKey of the user that start() makes the officer. A movement row's CreatedByFKey
  // is expected to equal it.
  QString officerKey;

  hv::db::Connection &jail() { return s->jail(); }
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) { return s->scalar(sql, p); }
  // The ONCELL head count the module keeps in CFGCELL. It is separate from the number of bookings
  // that name the cell.
  int onCell(int cellKey) {
    return scalar(QStringLiteral("SELECT ONCELL FROM CFGCELL WHERE CELLKEY = :c"), {{"c", cellKey}}).toInt();
  }
  // 1 when the bed is free, 0 when it is taken.
  int available(int bedNo) {
    return scalar(QStringLiteral("SELECT AVAILABLE FROM CFGBED WHERE BEDNO = :b"), {{"b", bedNo}}).toInt();
  }
  // One digit per bed, in the order A1 A2 B1 B2 U1. For example, "01111" means only A1 is taken
  // and "11011" means only B1 is taken.
  QString availability() {
    QString a;
    for (int b : {kBedA1, kBedA2, kBedB1, kBedB2, kBedU1}) a += QString::number(available(b));
    return a;
  }
  // The column name is pasted into the SQL text rather than bound, so only literal column names
  // are passed to it.
  QVariant bookingValue(int n, const char *column) {
    return scalar(QStringLiteral("SELECT %1 FROM KARROW WHERE BOOKNO = :b").arg(QLatin1String(column)), {{"b", book(n)}});
  }
  // A current booking of the facility, placed where given (no cell: 0).
  void storeBooking(int n, int cellKey = 0, const QVariant &bed = QVariant(), const QString &facility = kFacility,
                    bool released = false) {
    // CELLNO 'stale' and FACILITY 'Old facility' are values that a successful assignment must
    // overwrite, so a test can tell whether the booking row was rewritten. cellKey 0 is stored as
    // NULL, and released goes into NAMERELEAS.
    jail().execute(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, FACICODE, FACILITY, CELLKEY, BED, CELLNO, "
                                  "NAMERELEAS, CITY, STATE, UNIQUEKEY) VALUES (:b, :e, 'TESTER', :f, 'Old facility', :c, "
                                  ":bed, 'stale', :r, 'HALVERN', 'OH', :k)"),
                   {{"b", book(n)}, {"e", person(n)}, {"f", facility}, {"c", cellKey ? QVariant(cellKey) : QVariant()},
                    {"bed", bed}, {"r", released}, {"k", bookKey(n)}});
  }
  // Booking 1 sits in bed A1, as the suite counts it.
  void placeBookingOneInBedA1() {
    // Sets the head count and the bed by hand to what an assignment of booking 1 to A1 would
    // leave, so a refused move can be checked against them.
    storeBooking(1, kCellA, QStringLiteral("9010101"));
    jail().execute(QStringLiteral("UPDATE CFGCELL SET ONCELL = 1 WHERE CELLKEY = 90101"));
    jail().execute(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 0 WHERE BEDNO = 9010101"));
  }
  // The refused assignment of booking 1 to bed B1 changed nothing.
  void expectNothingChanged(const hv::ui::ScopedMessageResponder &boxes) {
    // Exactly one message box, whose text ends with the procedure that failed.
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY(boxes.texts().front().endsWith(QStringLiteral(" / Procedure : TdtmCell.AssignInmateToCell")));
    QCOMPARE(onCell(kCellA), 1);
    QCOMPARE(onCell(kCellB), 0);
    QCOMPARE(bookingValue(1, "CELLKEY").toInt(), kCellA);
    QCOMPARE(bookingValue(1, "BED").toString(), QStringLiteral("9010101"));
    // CELLNO still 'stale' shows that the booking row was never rewritten, not merely put back to
    // its old cell.
    QCOMPARE(bookingValue(1, "CELLNO").toString(), QStringLiteral("stale"));
  }
  // Puts other's person id (KPF_MNINO) on holder's keep-from list, as a row of the holder's
  // booking with a fresh unique key.
  void keepFrom(int holder, int other) {
    jail().execute(QStringLiteral("INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_MNINO, LNAME, UNIQUEKEY) VALUES (:b, :e, :o, "
                                  "'OTHER', :k)"),
                   {{"b", book(holder)}, {"e", person(holder)}, {"o", person(other)}, {"k", GenerateUniqueKey()}});
  }
  // Fills the bed's reservation columns as a reservation would. ReservedByFKey 'Officer' is later
  // checked to survive a cleared reservation.
  void reserve(int bedNo, int n, const QString &moveKey) {
    jail().execute(QStringLiteral("UPDATE CFGBED SET ReserveBookFKey = :k, ReserveMoveFKey = :m, ReservedByFKey = 'Officer', "
                                  "ReserveDateTime = '2026-12-01 10:00:00' WHERE BEDNO = :b"),
                   {{"k", bookKey(n)}, {"m", moveKey}, {"b", bedNo}});
  }

  // The suite with the test cells; keep-from conflicts count in the cell
  // (or in the whole dorm).
  void start(bool keepFromAtCellLevel = true) {
    // The callback runs while the suite is built. It deletes any existing KeepFromAtCellLevel row
    // before inserting, so exactly one value is there to be read.
    s = std::make_unique<karrow_test::KarrowSuite>([keepFromAtCellLevel](const hv::test::TempSuite &suite) {
      hv::db::Connection cfg;
      cfg.setConnectionString(suite.cfgConnectionString());
      cfg.execute(QStringLiteral("DELETE FROM SharedINI WHERE VariableGroup = 'Booking' AND VariableId = 'KeepFromAtCellLevel'"));
      cfg.execute(QStringLiteral("INSERT INTO SharedINI (VariableGroup, VariableId, VariableValue, UniqueKey) VALUES "
                                 "('Booking', 'KeepFromAtCellLevel', :v, 'TestKeepFromLevel00001')"),
                  {{"v", keepFromAtCellLevel ? QStringLiteral("1") : QStringLiteral("0")}});
    });
    // Confirms that the booking module picked up the setting, so a keep-from result reflects the
    // level the test asked for.
    QCOMPARE(s->karrow().KeepFromAtCellLevel(), keepFromAtCellLevel);
    numbers = std::make_unique<TdtmJailGetNextNumber>();
    empMast = std::make_unique<TdtmJailEmpMast>();
    cell = std::make_unique<TdtmCell>();
    // Officer context the module writes into bookings and movement rows. BedAvailable also uses it
    // to limit its check to this facility.
    s->karrow().xsFacilityID = kFacility;
    s->karrow().xsFacilityDesc = kFacilityDesc;
    hv::db::Connection emp;
    emp.setConnectionString(s->suite().empmastConnectionString());
    // Takes the first user by name who has an EMPMAST row. rows.at(0) requires the suite to hold
    // at least one such user.
    const auto rs = emp.select(QStringLiteral("SELECT TOP 1 u.UserName, e.UniqueKey FROM Users u JOIN EMPMAST e ON e.PERNO = u.PerNo "
                                              "ORDER BY u.UserName"));
    s->karrow().xsKRUserName = rs.rows.at(0).at(0).toString();
    officerKey = rs.rows.at(0).at(1).toString();
    // Cell A allows two inmates with ALLOWMANY 1, and cell B allows one with ALLOWMANY 0. Cell U
    // is in dorm U and has no POD, so its short text uses the dorm. All cells start with an ONCELL
    // count of 0.
    jail().execute(QStringLiteral(
        "INSERT INTO CFGCELL (CELLKEY, FACILITYID, FACILITY, DORMCODE, PHASE, TOWER, FLOOR, POD, CELLNO, ALLOW, ALLOWMANY, "
        "ONCELL, UNIQUEKEY) VALUES "
        "(90101, 'MAIN', 'Halvern County Main Jail', 'T', '9', 'NORTH', '3', 'T', '901', 2, 1, 0, 'TestCellKey00000090101'),"
        "(90102, 'MAIN', 'Halvern County Main Jail', 'T', '9', 'NORTH', '3', 'T', '902', 1, 0, 0, 'TestCellKey00000090102'),"
        "(90201, 'MAIN', 'Halvern County Main Jail', 'U', '9', 'SOUTH', '3', NULL, '951', 1, 0, 0, 'TestCellKey00000090201')"));
    // All beds start free. B2 has no BEDDESC, so its short text leaves the bed out and its long
    // text uses the bed number instead.
    jail().execute(QStringLiteral(
        "INSERT INTO CFGBED (CELLKEY, CELLNO, BEDNO, BEDDESC, AVAILABLE, UNIQUEKEY) VALUES "
        "(90101, '901', 9010101, 'Bed 1', 1, 'TestBedKey000009010101'), (90101, '901', 9010102, 'Bed 2', 1, 'TestBedKey000009010102'),"
        "(90102, '902', 9010201, 'Bed 1', 1, 'TestBedKey000009010201'), (90102, '902', 9010202, NULL, 1, 'TestBedKey000009010202'),"
        "(90201, '951', 9020101, 'Bed 1', 1, 'TestBedKey000009020101')"));
  }

 private slots:
  // Destroys the modules before the suite, in the reverse order of their creation in start().
  void cleanup() {
    cell.reset();
    empMast.reset();
    numbers.reset();
    s.reset();
  }

  // Each row gives the booking's start (cell, bed text and bed digits) and the expected counts,
  // bed digits and texts after the assignment. For example, in "other cell", booking 1 in A1 moves
  // to B1: ONCELL of A goes 1→0, B goes 0→1, and the beds go "01111"→"11011".
  void assignment_data() {
    QTest::addColumn<int>("startCell");  // 0: no cell
    QTest::addColumn<QVariant>("startBed");
    QTest::addColumn<QString>("startBeds");  // availability of A1 A2 B1 B2 U1 before
    QTest::addColumn<int>("cellKey");
    QTest::addColumn<int>("bedNo");
    QTest::addColumn<int>("onCellA");
    QTest::addColumn<int>("onCellB");
    QTest::addColumn<QString>("beds");  // after
    QTest::addColumn<QString>("cellNo");
    QTest::addColumn<QString>("location");
    const QString a1 = QStringLiteral("T-901*Bed 1"), longA1 = kLongA + QStringLiteral("| Bed 1");
    QTest::newRow("first placement") << 0 << QVariant() << "11111" << kCellA << kBedA1 << 1 << 0 << "01111" << a1 << longA1;
    QTest::newRow("same cell and bed") << kCellA << QVariant("9010101") << "01111" << kCellA << kBedA1 << 1 << 0 << "01111"
                                       << a1 << longA1;
    QTest::newRow("other bed, same cell") << kCellA << QVariant("9010101") << "01111" << kCellA << kBedA2 << 1 << 0
                                          << "10111" << "T-901*Bed 2" << kLongA + "| Bed 2";
    QTest::newRow("other cell") << kCellA << QVariant("9010101") << "01111" << kCellB << kBedB1 << 0 << 1 << "11011"
                                << "T-902*Bed 1" << kLongA.left(kLongA.size() - 4) + "902 | Bed 1";
    // The booking is in cell A with an empty bed, but A1 is marked taken. Moving it to B1 leaves
    // A1 taken ("01011"), because there is no bed of the booking to free.
    QTest::newRow("cell without bed frees no bed") << kCellA << QVariant("") << "01111" << kCellB << kBedB1 << 0 << 1
                                                   << "01011" << "T-902*Bed 1" << kLongA.left(kLongA.size() - 4) + "902 | Bed 1";
    // B2 has no description, so the short text is just "T-902" with no "*" part, and the long text
    // ends "| Bed 9010202".
    QTest::newRow("bed without description") << 0 << QVariant() << "11111" << kCellB << kBedB2 << 0 << 1 << "11101"
                                             << "T-902" << kLongA.left(kLongA.size() - 4) + "902 | Bed 9010202";
  }
  void assignment() {
    QFETCH(int, startCell);
    QFETCH(QVariant, startBed);
    QFETCH(QString, startBeds);
    QFETCH(int, cellKey);
    QFETCH(int, bedNo);
    QFETCH(int, onCellA);
    QFETCH(int, onCellB);
    QFETCH(QString, beds);
    QFETCH(QString, cellNo);
    QFETCH(QString, location);
    start();
    storeBooking(1, startCell, startBed);
    // ONCELL is raised only when the booking starts in a cell, matching the first-placement rows
    // that start with all counts at 0.
    if (startCell) jail().execute(QStringLiteral("UPDATE CFGCELL SET ONCELL = 1 WHERE CELLKEY = :c"), {{"c", startCell}});
    const int bedKeys[] = {kBedA1, kBedA2, kBedB1, kBedB2, kBedU1};
    // Applies startBeds digit by digit to the beds, in the same order that availability() reads
    // them back.
    for (int i = 0; i < 5; ++i)
      jail().execute(QStringLiteral("UPDATE CFGBED SET AVAILABLE = :a WHERE BEDNO = :b"),
                     {{"a", startBeds.mid(i, 1).toInt()}, {"b", bedKeys[i]}});
    // Collects the message boxes raised while it lives. A successful assignment must raise none,
    // and a failure prints their texts.
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(cell->AssignInmateToCell(book(1), cellKey, bedNo));
    QVERIFY2(boxes.requests().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    QCOMPARE(onCell(kCellA), onCellA);
    QCOMPARE(onCell(kCellB), onCellB);
    QCOMPARE(availability(), beds);
    // Besides the cell and bed, the assignment copies the facility and the cell's PHASE, TOWER,
    // FLOOR and POD into the booking row.
    QCOMPARE(bookingValue(1, "CELLKEY").toInt(), cellKey);
    QCOMPARE(bookingValue(1, "BED").toString(), QString::number(bedNo));
    QCOMPARE(bookingValue(1, "CELLNO").toString(), cellNo);
    QCOMPARE(bookingValue(1, "CELLLOCATION").toString(), location);
    QCOMPARE(bookingValue(1, "FACICODE").toString(), kFacility);
    QCOMPARE(bookingValue(1, "FACILITY").toString(), kFacilityDesc);
    QCOMPARE(bookingValue(1, "PHASE").toString(), QStringLiteral("9"));
    QCOMPARE(bookingValue(1, "TOWER").toString(), QStringLiteral("NORTH"));
    QCOMPARE(bookingValue(1, "FLOOR").toString(), QStringLiteral("3"));
    QCOMPARE(bookingValue(1, "POD").toString(), QStringLiteral("T"));
    // No tempdb table named like ##LOCK may remain after the assignment.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
  }

  void assignmentAtAnotherFacility() {
    start();
    storeBooking(1);
    // The given facility code and description are written instead of the officer's own.
    QVERIFY(cell->AssignInmateToCellWithFacility(book(1), kCellU, kBedU1, QStringLiteral("ANNEX"), QStringLiteral("Annex")));
    QCOMPARE(bookingValue(1, "FACICODE").toString(), QStringLiteral("ANNEX"));
    QCOMPARE(bookingValue(1, "CELLNO").toString(), QStringLiteral("U-951*Bed 1"));  // no pod: the dorm
  }

  // Another program took the bed: the assignment is refused and nothing
  // changes, neither the old cell and bed nor the booking row.
  void bedTakenByAnotherProcess() {
    start();
    placeBookingOneInBedA1();
    // Starts this same executable with --take-bed, which main() hands to takeBed, so B1 is taken
    // by another connection before the assignment.
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--take-bed"), s->suite().jailConnectionString(), QString::number(kBedB1)});
    // Allows the child up to 60 seconds. Exit code 0 means it marked exactly one bed taken.
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitCode(), 0);
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!cell->AssignInmateToCell(book(1), kCellB, kBedB1));
    expectNothingChanged(boxes);
    // A1 is still taken by booking 1 and B1 by the other program; the refused assignment freed
    // nothing.
    QCOMPARE(availability(), QStringLiteral("01011"));
    // The refusal also leaves no ##LOCK table behind.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
  }

  // The booking row is locked by another editor after the old cell and
  // bed were given up: the whole assignment is rolled back.
  void failedAssignmentRolledBackWhole() {
    start();
    placeBookingOneInBedA1();
    // A second connection opens booking 1's row for editing and holds it. The module's write of
    // the booking row then fails after A1 was freed and B1 taken.
    hv::db::Connection editorConnection;
    editorConnection.setConnectionString(s->suite().jailConnectionString());
    TNvMSQuery editor;
    editor.setConnection(&editorConnection);
    editor.setSqlText(QStringLiteral("SELECT BOOKNO, CELLNO, UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"));
    editor.paramByName(QStringLiteral("b")).value = book(1);
    editor.open();
    editor.edit();
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!cell->AssignInmateToCell(book(1), kCellB, kBedB1));
    expectNothingChanged(boxes);
    // "01111" shows that freeing A1 and taking B1 were undone together with the failed booking
    // write.
    QCOMPARE(availability(), QStringLiteral("01111"));
    // Releases the editor's hold. The module's connection must be left with no open transaction.
    editor.cancel();
    QVERIFY(!jail().inTransaction());
  }

  void occupancyEdgeCases() {
    start();
    hv::ui::ScopedMessageResponder boxes;
    // Subtracting from a count of 0 leaves 0.
    cell->SubtracInmateFromCell(kCellA);
    QCOMPARE(onCell(kCellA), 0);  // never below 0
    // Two adds and one subtract give a count of 1, so the count is kept as a plain counter.
    cell->AddInmateToCell(kCellA);
    cell->AddInmateToCell(kCellA);
    cell->SubtracInmateFromCell(kCellA);
    QCOMPARE(onCell(kCellA), 1);
    // A cell or bed of 0 makes the call do nothing; no bed changes.
    cell->UpdateBedOccupancy(0, kBedA1, QStringLiteral("ADD"));
    cell->UpdateBedOccupancy(kCellA, 0, QStringLiteral("ADD"));
    QCOMPARE(availability(), QStringLiteral("11111"));
    cell->UpdateBedOccupancy(kCellA, kBedA1, QStringLiteral("ADD"));
    QCOMPARE(availability(), QStringLiteral("01111"));
    // Any text other than exactly "ADD" frees the bed, so lowercase "add" makes A1 available
    // again.
    cell->UpdateBedOccupancy(kCellA, kBedA1, QStringLiteral("add"));  // only "ADD" takes a bed
    QCOMPARE(availability(), QStringLiteral("11111"));
    QVERIFY(boxes.requests().isEmpty());
    // The first ADD takes A1 again. The second finds it already taken, raises one message naming
    // UpdateBedOccupancy, and changes nothing.
    cell->UpdateBedOccupancy(kCellA, kBedA1, QStringLiteral("ADD"));
    cell->UpdateBedOccupancy(kCellA, kBedA1, QStringLiteral("ADD"));  // taken already
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY(boxes.texts().front().endsWith(QStringLiteral(" Location : UpdateBedOccupancy")));
    QCOMPARE(availability(), QStringLiteral("01111"));
  }

  // Inside a caller's transaction a failure reaches the caller, which
  // rolls back everything, instead of a message and going on.
  void failuresReachTheCallersTransaction() {
    // A1 is taken before the transaction starts, so it is the only change expected to remain.
    start();
    cell->UpdateBedOccupancy(kCellA, kBedA1, QStringLiteral("ADD"));
    hv::ui::ScopedMessageResponder boxes;
    // The module's own connection is used as the caller's transaction. Passing it makes failures
    // throw instead of showing a message.
    hv::db::Connection &tx = cell->dbJail;
    tx.startTransaction();
    // Subtracting at 0 and taking A2 happen inside the transaction. Re-taking A1 then throws
    // BedTakenError, and the rollback undoes the A2 change, leaving "01111".
    cell->SubtracInmateFromCell(kCellB, &tx);
    cell->UpdateBedOccupancy(kCellA, kBedA2, QStringLiteral("ADD"), &tx);
    QVERIFY_THROWS_EXCEPTION(BedTakenError, cell->UpdateBedOccupancy(kCellA, kBedA1, QStringLiteral("ADD"), &tx));
    tx.rollback();
    QVERIFY(boxes.requests().isEmpty());
    QCOMPARE(availability(), QStringLiteral("01111"));
  }

  void cellMovementRow() {
    start();
    storeBooking(1, kCellA, QStringLiteral("9010101"));
    // Seeds two movement rows with MOVEINT 1 and 2. The module's row is expected as the third:
    // MOVEINT 3 and MOVENO MOV0003.
    for (int i = 1; i <= 2; ++i)
      jail().execute(QStringLiteral("INSERT INTO KRMOVE (MOVENO, MOVEINT, BOOKNO, UNIQUEKEY) VALUES (:n, :i, :b, :k)"),
                     {{"n", QStringLiteral("MOV000%1").arg(i)}, {"i", i}, {"b", book(1)}, {"k", GenerateUniqueKey()}});
    hv::ui::ScopedMessageResponder boxes;
    cell->AddCellMovementToMoveTable(book(1), QStringLiteral("Move To Cell"), QStringLiteral("T-901*Bed 1"), kCellA);
    QVERIFY(boxes.requests().isEmpty());
    const auto rs = jail().select(
        QStringLiteral("SELECT MOVENO, MOVEINT, ECSOID, DEST, COMPLETE, CANCELED, TRANSREQ, MOVETYPE, CELLKEY, JUDGE, "
                       "VEHICLE, COURT, FACICODE, FACILITY, CITY, STATE, CreatedByFKey, TIME, SCHMOVDATE, SCHMOVTIME, DATE "
                       "FROM KRMOVE WHERE BOOKNO = :b AND MOVEINT = 3"),
        {{"b", book(1)}});
    QCOMPARE(int(rs.rows.size()), 1);
    const auto &r = rs.rows[0];
    QCOMPARE(r[0].toString(), QStringLiteral("MOV0003"));
    QCOMPARE(r[2].toString(), person(1));
    // DEST is the movement text, " - ", and the cell text.
    QCOMPARE(r[3].toString(), QStringLiteral("Move To Cell - T-901*Bed 1"));
    // The row is written as finished: COMPLETE 1, CANCELED 0, TRANSREQ 1, MOVETYPE "C". JUDGE,
    // VEHICLE and COURT are filled with "NONE".
    QCOMPARE(r[4].toInt(), 1);
    QCOMPARE(r[5].toInt(), 0);
    QCOMPARE(r[6].toInt(), 1);
    QCOMPARE(r[7].toString(), QStringLiteral("C"));
    QCOMPARE(r[8].toInt(), kCellA);
    QCOMPARE(QStringList({r[9].toString(), r[10].toString(), r[11].toString()}), QStringList({"NONE", "NONE", "NONE"}));
    QCOMPARE(r[12].toString(), kFacility);
    QCOMPARE(r[13].toString(), kFacilityDesc);
    // CITY and STATE come from the booking row, while FACICODE and FACILITY come from the
    // officer's facility.
    QCOMPARE(r[14].toString(), QStringLiteral("HALVERN"));
    QCOMPARE(r[15].toString(), QStringLiteral("OH"));
    QCOMPARE(r[16].toString(), officerKey);
    QVERIFY(r[17].toString().startsWith(QStringLiteral("1899-12-30 ")));  // a time of day as the suite stores it
    // SCHMOVDATE is today's date at midnight.
    QCOMPARE(r[18].toString(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
    QVERIFY(r[19].toString().startsWith(QStringLiteral("1899-12-30 ")));
  }

  // With the caller's connection the row goes with the caller's rollback;
  // a row that cannot be written leaves a warning and no row.
  void cellMovementInCallersTransaction() {
    start();
    storeBooking(1);
    hv::db::Connection caller;
    caller.setConnectionString(s->suite().jailConnectionString());
    caller.startTransaction();
    // Passing the caller's connection writes the row inside the caller's transaction. It is
    // visible there, and it is gone after the rollback.
    cell->AddCellMovementToMoveTable(book(1), QStringLiteral("Remove From Cell"), QStringLiteral("T-901"), kCellA, &caller);
    QCOMPARE(caller.select(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{"b", book(1)}}).rows[0][0].toInt(), 1);
    caller.rollback();
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{"b", book(1)}}).toInt(), 0);
    // After the call the movement query is back on the module's own connection, so later calls
    // without a connection do not use the caller's.
    QCOMPARE(cell->qryKRMove.connection(), &cell->dbJail);

    // The trigger aborts every insert into KRMOVE, so each following movement write fails.
    hv::test::ownSql([&] { return jail().execute(QStringLiteral("CREATE TRIGGER refuse_move BEFORE INSERT ON KRMOVE BEGIN SELECT RAISE(ABORT, 'refused'); END")); });
    hv::ui::ScopedMessageResponder boxes;
    // Without a caller connection, a failed row shows one warning and writes nothing.
    cell->AddCellMovementToMoveTable(book(1), QStringLiteral("Move To Cell"), QStringLiteral("T-901"), kCellA);
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Warning);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{"b", book(1)}}).toInt(), 0);
    // The reserve variant returns an empty key on failure and shows its own message, naming
    // itself.
    QCOMPARE(cell->AddReserveCellMovementRecord(book(1), QStringLiteral("T-901"), kCellA), QString());
    QCOMPARE(boxes.requests().size(), 2);
    QVERIFY(boxes.texts().back().endsWith(QStringLiteral(" / Procedure : TdtmCell.AddReserveCellMovementRecord")));
  }

  void reservationCompleteAndCancel_data() {
    QTest::addColumn<bool>("complete");
    QTest::newRow("completed") << true;
    QTest::newRow("cancelled") << false;
  }
  // Runs once with ReserveComplete and once with UnreserveCell. Either one should finish the
  // reservation movement and clear the bed.
  void reservationCompleteAndCancel() {
    QFETCH(bool, complete);
    start();
    storeBooking(1);
    // The reserve movement's key is returned so that the bed can point at it through
    // ReserveMoveFKey.
    const QString moveKey = cell->AddReserveCellMovementRecord(book(1), QStringLiteral("T-901*Bed 2"), kCellA);
    QVERIFY(!moveKey.isEmpty());
    QCOMPARE(scalar(QStringLiteral("SELECT DEST FROM KRMOVE WHERE UNIQUEKEY = :k"), {{"k", moveKey}}).toString(),
             QStringLiteral("Reserve Cell - T-901*Bed 2"));
    // A reserve movement has no scheduled date and is not complete until it is finished.
    QVERIFY(scalar(QStringLiteral("SELECT SCHMOVDATE FROM KRMOVE WHERE UNIQUEKEY = :k"), {{"k", moveKey}}).isNull());
    QCOMPARE(scalar(QStringLiteral("SELECT COMPLETE FROM KRMOVE WHERE UNIQUEKEY = :k"), {{"k", moveKey}}).toInt(), 0);
    reserve(kBedA2, 1, moveKey);
    // The reserved bed's short text is found through the booking key on the bed.
    QCOMPARE(cell->GetReservedCellAndBedShortDescription(bookKey(1)), QStringLiteral("T-901*Bed 2"));
    QVERIFY(complete ? cell->ReserveComplete(bookKey(1)) : cell->UnreserveCell(bookKey(1)));
    // Completing sets COMPLETE, and cancelling sets CANCELED; the other flag stays off.
    QCOMPARE(scalar(QStringLiteral("SELECT COMPLETE FROM KRMOVE WHERE UNIQUEKEY = :k"), {{"k", moveKey}}).toBool(), complete);
    QCOMPARE(scalar(QStringLiteral("SELECT CANCELED FROM KRMOVE WHERE UNIQUEKEY = :k"), {{"k", moveKey}}).toBool(), !complete);
    const auto bed = jail().select(QStringLiteral("SELECT ReserveBookFKey, ReserveMoveFKey, ReserveDateTime, ReservedByFKey "
                                                  "FROM CFGBED WHERE BEDNO = :b"),
                                   {{"b", kBedA2}});
    // The booking key, movement key and time are cleared, but ReservedByFKey is left as it was.
    QVERIFY(bed.rows[0][0].isNull() && bed.rows[0][1].isNull() && bed.rows[0][2].isNull());
    QCOMPARE(bed.rows[0][3].toString(), QStringLiteral("Officer"));  // kept
    QCOMPARE(cell->GetReservedCellAndBedShortDescription(bookKey(1)), QString());
    // With the bed cleared, nothing is reserved for the booking, so UnreserveCell reports false.
    QVERIFY(!cell->UnreserveCell(bookKey(1)));  // nothing reserved any more
  }

  void unreserveWithoutReservationOrWithTwo() {
    start();
    storeBooking(1);
    // An UnreserveCell with nothing reserved returns false and must not add a KRMOVE row.
    const QString before = scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).toString();
    QVERIFY(!cell->UnreserveCell(bookKey(1)));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).toString(), before);
    // Two beds reserved for the same booking, each with its own reserve movement.
    const QString m1 = cell->AddReserveCellMovementRecord(book(1), QStringLiteral("T-901*Bed 1"), kCellA);
    const QString m2 = cell->AddReserveCellMovementRecord(book(1), QStringLiteral("T-902*Bed 1"), kCellB);
    reserve(kBedA1, 1, m1);
    reserve(kBedB1, 1, m2);
    // One call clears exactly one bed and cancels exactly one of the two movements; the other
    // reservation stays.
    QVERIFY(cell->UnreserveCell(bookKey(1)));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM CFGBED WHERE ReserveBookFKey = :k"), {{"k", bookKey(1)}}).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE UNIQUEKEY IN (:a, :b) AND CANCELED = 1"),
                    {{"a", m1}, {"b", m2}}).toInt(), 1);
  }

  // Finished inside the caller's transaction, which then rolls back: bed
  // and movement row stay as they were.
  void reservationInRolledBackTransaction() {
    start();
    storeBooking(1);
    const QString moveKey = cell->AddReserveCellMovementRecord(book(1), QStringLiteral("T-901*Bed 2"), kCellA);
    reserve(kBedA2, 1, moveKey);
    hv::db::Connection caller;
    caller.setConnectionString(s->suite().jailConnectionString());
    caller.startTransaction();
    // The bed is cleared and the movement finished inside the caller's transaction. The rollback
    // then restores both the bed's keys and the movement's flags.
    QVERIFY(cell->UnreserveCell(bookKey(1), &caller));
    caller.rollback();
    QCOMPARE(scalar(QStringLiteral("SELECT ReserveBookFKey FROM CFGBED WHERE BEDNO = :b"), {{"b", kBedA2}}).toString(), bookKey(1));
    QCOMPARE(scalar(QStringLiteral("SELECT ReserveMoveFKey FROM CFGBED WHERE BEDNO = :b"), {{"b", kBedA2}}).toString(), moveKey);
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(CANCELED, 0) FROM KRMOVE WHERE UNIQUEKEY = :k"), {{"k", moveKey}}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(COMPLETE, 0) FROM KRMOVE WHERE UNIQUEKEY = :k"), {{"k", moveKey}}).toInt(), 0);
    // The query that clears the bed is back on the module's own connection after the call.
    QCOMPARE(cell->qryCfgBed_ClearReserve.connection(), &cell->dbJail);
  }

  // housed is the expected conflict when booking 1's keep-from person is housed relative to cell
  // A. reserved is the expected conflict when a bed is reserved for that person. At cell level
  // only cell A counts; at dorm level cells A and B count, since both are in dorm T.
  void keepFromConflicts_data() {
    QTest::addColumn<bool>("cellLevel");
    QTest::addColumn<int>("enemyCell");  // where the person to keep away from is housed (0: nowhere)
    QTest::addColumn<QString>("enemyFacility");
    QTest::addColumn<bool>("enemyReleased");
    QTest::addColumn<int>("reservedBed");  // a bed reserved for that person (0: none)
    QTest::addColumn<bool>("housed");      // conflict in cell A
    QTest::addColumn<bool>("reserved");
    QTest::newRow("cell level, same cell") << true << kCellA << kFacility << false << 0 << true << false;
    QTest::newRow("cell level, same dorm") << true << kCellB << kFacility << false << 0 << false << false;
    QTest::newRow("dorm level, same dorm") << false << kCellB << kFacility << false << 0 << true << false;
    QTest::newRow("dorm level, other dorm") << false << kCellU << kFacility << false << 0 << false << false;
    // A released booking, or one at another facility, is no conflict even in the same cell.
    QTest::newRow("released") << true << kCellA << kFacility << true << 0 << false << false;
    QTest::newRow("other facility") << true << kCellA << QStringLiteral("ANNEX") << false << 0 << false << false;
    // At cell level only a bed in cell A counts (A2); at dorm level B1 in dorm T also counts, but
    // not U1.
    QTest::newRow("cell level, bed reserved in the cell") << true << 0 << kFacility << false << kBedA2 << false << true;
    QTest::newRow("cell level, bed reserved in the dorm") << true << 0 << kFacility << false << kBedB1 << false << false;
    QTest::newRow("dorm level, bed reserved in the dorm") << false << 0 << kFacility << false << kBedB1 << false << true;
    QTest::newRow("dorm level, bed reserved elsewhere") << false << 0 << kFacility << false << kBedU1 << false << false;
  }
  void keepFromConflicts() {
    QFETCH(bool, cellLevel);
    QFETCH(int, enemyCell);
    QFETCH(QString, enemyFacility);
    QFETCH(bool, enemyReleased);
    QFETCH(int, reservedBed);
    QFETCH(bool, housed);
    QFETCH(bool, reserved);
    start(cellLevel);
    storeBooking(1);
    // A housed enemy gets the bed text "1". With enemyCell 0 the booking has no cell, so only a
    // reservation can make a conflict.
    storeBooking(2, enemyCell, enemyCell ? QVariant("1") : QVariant(), enemyFacility, enemyReleased);
    // Booking 3 in A1 is on nobody's list but booking 2's, so it must not make a conflict for
    // booking 1.
    storeBooking(3, kCellA, QStringLiteral("9010101"));  // someone not on the list
    keepFrom(1, 2);
    keepFrom(2, 3);  // another person's list does not count
    // The bed is reserved under booking 2's key, tying the reservation to the person on the list.
    if (reservedBed) reserve(reservedBed, 2, QStringLiteral("SomeMovementKey0000001"));
    hv::ui::ScopedMessageResponder boxes;
    QCOMPARE(cell->InmateEnemyHouseOnDormCell(kCellA, person(1), book(1), QString()), housed);
    QCOMPARE(cell->InmateEnemyReserveOnDormCell(kCellA, person(1)), reserved);
    QVERIFY(boxes.requests().isEmpty());
  }

  void keepFromExcludedBedAndFailures() {
    start();
    storeBooking(1);
    // The person to keep away from is in A2, so cell A has a conflict unless that bed is left out.
    storeBooking(2, kCellA, QStringLiteral("9010102"));
    keepFrom(1, 2);
    QVERIFY(cell->InmateEnemyHouseOnDormCell(kCellA, person(1), book(1), QString()));
    QStringList sent;
    {
      // The bed left out is bound: no statement holds it.
      const hv::db::SqlCaptureTap tap([&sent](const QString &sql) { sent << sql; });
      // Leaving out A2 removes the only conflict. A text that matches no bed leaves the conflict
      // in place.
      QVERIFY(!cell->InmateEnemyHouseOnDormCell(kCellA, person(1), book(1), QStringLiteral("9010102")));
      QVERIFY(cell->InmateEnemyHouseOnDormCell(kCellA, person(1), book(1), QStringLiteral("x' OR '1'='1")));
    }
    QCOMPARE(sent.size(), 2);
    // Neither bed text appears in the statements' SQL text, so the value is bound as a parameter.
    QCOMPARE(hv::test::StatementsHolding(sent, {QStringLiteral("9010102"), QStringLiteral("x' OR '1'='1")}), QStringList());
    // With KRKPFROM renamed, both checks fail. A failed check counts as a conflict and shows one
    // message naming the method.
    hv::test::ownSql([&] { return jail().execute(QStringLiteral("ALTER TABLE KRKPFROM RENAME TO KRKPFROM_GONE")); });
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(cell->InmateEnemyHouseOnDormCell(kCellU, person(1), book(1), QString()));  // a failed check is a conflict
    QVERIFY(cell->InmateEnemyReserveOnDormCell(kCellU, person(1)));
    QCOMPARE(boxes.requests().size(), 2);
    QVERIFY(boxes.texts()[0].endsWith(QStringLiteral(" On: InmateEnemyHouseOnDormCell")));
    QVERIFY(boxes.texts()[1].endsWith(QStringLiteral(" On: InmateEnemyReserveOnDormCell")));
  }

  void keepFromRowsFollowTheInmate() {
    start();
    storeBooking(1);
    // Persons 2 and 3 both list person 1. Person 3 also lists person 2, and that row must stay
    // untouched.
    keepFrom(2, 1);
    keepFrom(3, 1);
    keepFrom(3, 2);
    cell->UpdateKeepFromListInmateCell(person(1), kFacilityDesc, QStringLiteral("T-901*Bed 1"));
    // Every row that names person 1 gets the new cell text and facility, so the count is 2.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM WHERE KPF_MNINO = :p AND CELLNO = 'T-901*Bed 1' AND "
                                   "FACILITY = :f"),
                    {{"p", person(1)}, {"f", kFacilityDesc}}).toInt(), 2);
    QVERIFY(scalar(QStringLiteral("SELECT CELLNO FROM KRKPFROM WHERE KPF_MNINO = :p"), {{"p", person(2)}}).isNull());
  }

  void textsAndCounts() {
    start();
    storeBooking(1, kCellA, QStringLiteral("9010101"));
    // Booking 2 is in cell A with an empty bed, booking 3 has no cell, and booking 4 has a
    // non-numeric bed text.
    storeBooking(2, kCellA, QStringLiteral(""));
    storeBooking(3);
    storeBooking(4, kCellB, QStringLiteral("x"));
    // The short text is dorm code and cell number joined by "-". Unknown cell or bed keys give
    // empty text.
    QCOMPARE(cell->GetCellShortDescription(kCellA), QStringLiteral("T-901"));
    QCOMPARE(cell->GetCellShortDescription(12345), QString());
    QCOMPARE(cell->GetCellLongDescription(kCellA), kLongA);
    QCOMPARE(cell->GetBedLongDescription(kBedA1), QStringLiteral("| Bed 1"));
    QCOMPARE(cell->GetBedLongDescription(4242), QString());
    QCOMPARE(cell->GetCellAndBedShortDescription(kBedB2), QStringLiteral("T-902"));
    QCOMPARE(cell->GetCellAndBedShortDescription(4242), QString());
    QCOMPARE(cell->GetCellAndBedLongDescription(kBedA1), kLongA + QStringLiteral("| Bed 1"));
    // The cell is 0 for a booking with no cell and -1 when no booking matches.
    QCOMPARE(cell->GetAssignedCell(book(1)), kCellA);
    QCOMPARE(cell->GetAssignedCell(book(3)), 0);
    QCOMPARE(cell->GetAssignedCell(QStringLiteral("NO BOOKING")), -1);
    QCOMPARE(cell->GetAssignedBed(book(1)), kBedA1);
    // The bed is -1 when its text is empty or not a number, and also when no booking matches.
    QCOMPARE(cell->GetAssignedBed(book(2)), -1);
    QCOMPARE(cell->GetAssignedBed(book(4)), -1);
    QCOMPARE(cell->GetAssignedBed(QStringLiteral("NO BOOKING")), -1);
    QCOMPARE(cell->GetAssignedCellAndBedLongDescription(book(1)), kLongA + QStringLiteral("| Bed 1"));
    // An empty bed gives "| No Bed Assigned" after the cell text. No cell at all gives "Cell not
    // assigned".
    QCOMPARE(cell->GetAssignedCellAndBedLongDescription(book(2)), kLongA + QStringLiteral("| No Bed Assigned"));
    QCOMPARE(cell->GetAssignedCellAndBedLongDescription(book(3)), QStringLiteral("Cell not assigned"));
    // Counts the bookings that name the cell. Here it is 2, although ONCELL is still 0.
    QCOMPARE(cell->InmatesInCellCount(kCellA), 2);
    QCOMPARE(cell->InmatesInCellCount(12345), 0);
    // Cell A holds 2 bookings against ALLOW 2. Cell B is reported available with booking 4 in it;
    // it has ALLOWMANY 0. An unknown cell is not available.
    QVERIFY(!cell->CellAvailable(kCellA));  // two of two
    QVERIFY(cell->CellAvailable(kCellB));   // one at a time, no count kept
    QVERIFY(!cell->CellAvailable(12345));
    QVERIFY(!cell->BedAvailable(QStringLiteral("9010101"), kCellA));
    QVERIFY(cell->BedAvailable(QStringLiteral("9010102"), kCellA));
    // With the officer moved to another facility, A1 counts as free, because only bookings of the
    // officer's facility are checked.
    s->karrow().xsFacilityID = QStringLiteral("ANNEX");
    QVERIFY(cell->BedAvailable(QStringLiteral("9010101"), kCellA));  // the officer's facility only
  }

  // The demo suite's housing agrees with itself through the module: the
  // placed bookings' cells and beds, the beds in use, the head counts, the
  // reserved bed with its pending movement, and the keep-from pair of dorm A.
  void demoHousing() {
    // Uses the suite's own demo housing with keep-from checked at dorm level.
    start(false);
    // Pairs each booking with the bed its cell and BED text name, ordered by bed number. Five such
    // placements are expected.
    const auto placed = jail().select(QStringLiteral(
        "SELECT K.BOOKNO, K.CELLKEY, B.BEDNO, B.AVAILABLE, K.ECSOID FROM KARROW K JOIN CFGBED B "
        "ON B.CELLKEY = K.CELLKEY AND CAST(B.BEDNO AS TEXT) = K.BED ORDER BY B.BEDNO"));
    QCOMPARE(int(placed.rows.size()), 5);
    for (const auto &r : placed.rows) {
      // For each placement, the module's cell and bed must match the row, the bed must be taken,
      // and the booking count must equal ONCELL.
      QCOMPARE(cell->GetAssignedCell(r[0].toString()), r[1].toInt());
      QCOMPARE(cell->GetAssignedBed(r[0].toString()), r[2].toInt());
      QCOMPARE(r[3].toInt(), 0);
      QCOMPARE(cell->InmatesInCellCount(r[1].toInt()), onCell(r[1].toInt()));
      QVERIFY(!cell->BedAvailable(QString::number(r[2].toInt()), r[1].toInt()));
    }
    // The first placement by bed number has this long text.
    QCOMPARE(cell->GetAssignedCellAndBedLongDescription(placed.rows[0][0].toString()),
             QStringLiteral("Halvern County Main Jail | Phase 1 | Tower EAST | Floor 1 | Pod A | Cell 101 | Bed 1"));
    // Dorm A: the first placed inmate keeps away from the one in cell 10102.
    QVERIFY(cell->InmateEnemyHouseOnDormCell(10101, placed.rows[0][4].toString(), placed.rows[0][0].toString(), QString()));
    // At dorm level, the inmate's keep-from person in cell 10102 makes 10101 a conflict, but 11101
    // is not one.
    QVERIFY(!cell->InmateEnemyHouseOnDormCell(11101, placed.rows[0][4].toString(), placed.rows[0][0].toString(), QString()));

    // Takes a booking key that has a reserved bed. Its movement must carry the matching "Reserve
    // Cell" text.
    const QString reservedFor =
        scalar(QStringLiteral("SELECT ReserveBookFKey FROM CFGBED WHERE ReserveBookFKey IS NOT NULL")).toString();
    QVERIFY(!reservedFor.isEmpty());
    QCOMPARE(cell->GetReservedCellAndBedShortDescription(reservedFor), QStringLiteral("A-102*Bed 2"));
    const QString moveKey = scalar(QStringLiteral("SELECT ReserveMoveFKey FROM CFGBED WHERE ReserveBookFKey = :k"),
                                   {{"k", reservedFor}}).toString();
    QCOMPARE(scalar(QStringLiteral("SELECT DEST FROM KRMOVE WHERE UNIQUEKEY = :k"), {{"k", moveKey}}).toString(),
             QStringLiteral("Reserve Cell - A-102*Bed 2"));
    // Completing the reservation marks its movement complete.
    QVERIFY(cell->ReserveComplete(reservedFor));
    QCOMPARE(scalar(QStringLiteral("SELECT COMPLETE FROM KRMOVE WHERE UNIQUEKEY = :k"), {{"k", moveKey}}).toInt(), 1);
  }

  void globalInstance() {
    start();
    // Both the accessor and the global pointer refer to the TdtmCell that start() created.
    QCOMPARE(&Cell(), cell.get());
    QCOMPARE(dtmCell, cell.get());
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  // The application object is built before either mode runs.
  QApplication app(argc, argv);
  // With --take-bed and its two arguments, the process only takes the bed and exits with takeBed's
  // code; otherwise it runs the TestCell slots.
  if (argc >= 4 && QByteArray(argv[1]) == "--take-bed")
    return takeBed(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
  TestCell t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_cell.moc"
