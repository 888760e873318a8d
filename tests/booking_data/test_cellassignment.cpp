// The cell assignment window on a booking prepared as the record view
// prepares it: placements and reservations with their movement rows, head
// counts, beds and audit rows; the refusals and questions; a placement that
// fails or meets a bed another officer took leaves nothing behind; a bed
// counted by its availability.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <memory>

#include "booking_data/dmCell.h"
#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/fmKRCellAssigment.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "karrow_fixture.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "support/foreignlock.h"
#include "support/testsql.h"
#include "tds/tdstestserver.h"
#include "support/uitest.h"

using namespace hv::ui;

namespace {

const QString kFacility = QStringLiteral("TSTF");
// Dorm T: cell 801 (room for 2, beds 8010101/8010102), 802 (room for 1,
// bed 8020101), 803 (maintenance hold, bed 8030101), 804 (no beds), 805
// (the suite's custody level 2, "Medium"; bed 8050101), 806 (allows many, room for 1,
// bed 8060101). Dorm E has no cells.
constexpr int k801 = 80101, k802 = 80201, k803 = 80301, k804 = 80401, k805 = 80501, k806 = 80601;
constexpr int kBed801a = 8010101, kBed801b = 8010102, kBed802 = 8020101, kBed805 = 8050101, kBed806 = 8060101;

QString book(int n) { return QStringLiteral("TST26CEL%1").arg(n, 6, 10, QLatin1Char('0')); }
QString person(int n) { return QStringLiteral("TST26CMN%1").arg(n, 6, 10, QLatin1Char('0')); }
QString bookKey(int n) { return QStringLiteral("TestCellBooking%1").arg(n, 7, 10, QLatin1Char('0')); }

// Child process: another officer's program changes the bed.
int otherOfficer(const QString &what, const QString &jailConnStr, int bedNo) {
  hv::db::Connection jail;
  jail.setConnectionString(jailConnStr);
  const QString sql = what == QLatin1String("--take-bed")
                          ? QStringLiteral("UPDATE CFGBED SET AVAILABLE = 0 WHERE BEDNO = :b")
                          : QStringLiteral("UPDATE CFGBED SET ReserveBookFKey = 'OtherOfficersBooking01' WHERE BEDNO = :b");
  return jail.execute(sql, {{QStringLiteral("b"), bedNo}}) == 1 ? 0 : 1;
}

}  // namespace

class TestCellAssignment : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server rows
  std::unique_ptr<karrow_test::KarrowSuite> s;
  std::unique_ptr<TdtmJailGetNextNumber> numbers;
  std::unique_ptr<TdtmJailEmpMast> empMast;
  std::unique_ptr<TdtmCell> cell;

  hv::db::Connection &jail() { return s->jail(); }
  TdtmKarrow &dm() { return s->karrow(); }
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { return jail().execute(sql, p); });
  }
  int onCell(int cellKey) {
    return scalar(QStringLiteral("SELECT ONCELL FROM CFGCELL WHERE CELLKEY = :c"), {{"c", cellKey}}).toInt();
  }
  int available(int bedNo) {
    return scalar(QStringLiteral("SELECT AVAILABLE FROM CFGBED WHERE BEDNO = :b"), {{"b", bedNo}}).toInt();
  }
  int moves(int n, const QString &destStart = QString()) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b AND DEST LIKE :d"),
                  {{"b", book(n)}, {"d", destStart + u'%'}})
        .toInt();
  }
  int audits(const QString &note2, TnvTransEventType event) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n AND EVENT = :e"),
                  {{"n", note2}, {"e", int(event)}})
        .toInt();
  }
  QVariant bookingValue(int n, const char *column) {
    return scalar(QStringLiteral("SELECT %1 FROM KARROW WHERE BOOKNO = :b").arg(QLatin1String(column)), {{"b", book(n)}});
  }
  // Everything a placement or reservation may change, as one text.
  QString snapshot() {
    QString out;
    for (const QString &sql :
         {QStringLiteral("SELECT GROUP_CONCAT(CELLKEY || ':' || ONCELL, ',') FROM CFGCELL WHERE FACILITYID = 'TSTF'"),
          QStringLiteral("SELECT GROUP_CONCAT(BEDNO || ':' || AVAILABLE || ':' || IFNULL(ReserveBookFKey, '-'), ',') FROM CFGBED "
                         "WHERE CELLKEY BETWEEN 80000 AND 80999"),
          QStringLiteral("SELECT GROUP_CONCAT(BOOKNO || ':' || IFNULL(CELLKEY, '-') || ':' || IFNULL(BED, '-'), ',') FROM KARROW "
                         "WHERE BOOKNO LIKE 'TST26CEL%'"),
          QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO LIKE 'TST26CEL%'"),
          QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 IN ('Assign (Cell Assignment)', "
                         "'Reserve (Cell Assignment)', 'Cancel Reservation (Cell Assignment)')")})
      out += scalar(sql).toString() + u'|';
    return out;
  }

  void storeBooking(int n, int cellKey = 0, int bed = 0, const char *observation = nullptr) {
    own(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, FNAME, MNAME, FACICODE, FACILITY, CELLKEY, BED, CELLNO, "
                       "NAMERELEAS, CITY, STATE, UNIQUEKEY) VALUES (:b, :e, 'TESTER', 'PAT', 'Q', 'TSTF', 'Test Facility', :c, "
                       ":bed, :cellno, 0, 'HALVERN', 'OH', :k)"),
        {{"b", book(n)}, {"e", person(n)}, {"c", cellKey ? QVariant(cellKey) : QVariant()},
         {"bed", bed ? QVariant(QString::number(bed)) : QVariant()},
         {"cellno", cellKey ? QVariant(QStringLiteral("old cell")) : QVariant()}, {"k", bookKey(n)}});
    if (cellKey) {
      own(QStringLiteral("UPDATE CFGCELL SET ONCELL = ONCELL + 1 WHERE CELLKEY = :c"), {{"c", cellKey}});
      own(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 0 WHERE BEDNO = :b"), {{"b", bed}});
    }
    if (observation)
      own(QStringLiteral("UPDATE KARROW SET %1 = 1 WHERE BOOKNO = :b").arg(QLatin1String(observation)), {{"b", book(n)}});
  }
  void reserve(int bedNo, int n) {
    own(QStringLiteral("INSERT INTO KRMOVE (MOVENO, BOOKNO, DEST, COMPLETE, CANCELED, MOVETYPE, UNIQUEKEY) VALUES "
                       "(:m, :b, 'Reserve Cell - test', 0, 0, 'C', :k)"),
        {{"m", QStringLiteral("TSTRES%1").arg(n)}, {"b", book(n)}, {"k", QStringLiteral("TestReserveMove%1").arg(n, 7, 10, QLatin1Char('0'))}});
    own(QStringLiteral("UPDATE CFGBED SET ReserveBookFKey = :k, ReserveMoveFKey = :m, ReservedByFKey = 'Officer', "
                       "ReserveDateTime = '2026-12-01 10:00:00' WHERE BEDNO = :b"),
        {{"k", bookKey(n)}, {"m", QStringLiteral("TestReserveMove%1").arg(n, 7, 10, QLatin1Char('0'))}, {"b", bedNo}});
  }

  // The booking in view, as the record view prepares it for the officer.
  void view(int n, const QString &login = QStringLiteral("DEMO_FA")) {
    dm().xsFacilityID = kFacility;
    dm().xsFacilityDesc = QStringLiteral("Test Facility");
    dm().FillBookingSideAccessLevels(login);
    dm().xsOverwriteReservedCellAccess =
        dtmAccess->GetAccessLevel(login, QStringLiteral("JAIL"), QStringLiteral("KARROW"), QStringLiteral("RESERVE_OVER"));
    dm().xsOverrideCellCustodyAssignmentsAccess =
        dtmAccess->GetAccessLevel(login, QStringLiteral("JAIL"), QStringLiteral("KARROW"), QStringLiteral("CELL_CUST_ASSIG"));
    dm().xsKRNO = book(n);
    dm().xsKRMNINO = person(n);
    dm().xsInmateFullName = QStringLiteral("TESTER, PAT Q");
    dm().tblKarrow.close();
    dm().tblKarrow.paramByName(QStringLiteral("BOOKNO")).value = book(n);
    dm().tblKarrow.paramByName(QStringLiteral("UNIQUEKEY")).value = bookKey(n);
    dm().tblKarrow.open();
    QVERIFY(!dm().tblKarrow.isEmpty());
    dm().xsJailTableInUse = &dm().tblKarrow;
  }

  std::unique_ptr<TfrmKRCellAssigment> window(CellViewMode mode, int answer = 3) {
    auto w = std::make_unique<TfrmKRCellAssigment>(mode);
    w->ChooseButton = [answer](const QString &, const QString &, const QStringList &) { return answer; };
    return w;
  }
  static QPoint centreOf(const DataGrid &grid, int row) {
    return grid.visualRect(grid.model()->index(row, 3)).center();
  }
  static void pick(TfrmKRCellAssigment &w, const QString &cellNo, int bedNo = 0, const QString &dorm = QStringLiteral("T")) {
    QVERIFY(w.qryCfgDorms.locate(QStringLiteral("DORMCODE"), dorm));
    if (cellNo.isEmpty()) return;
    QVERIFY(w.QryCfgCell.locate(QStringLiteral("CELLNO"), cellNo));
    if (bedNo) QVERIFY(w.qryCfgBed.locate(QStringLiteral("BEDNO"), bedNo));
  }

 private slots:
  void init() {
    KARROW_SUITE_FOR_ROW(s, server);
    numbers = std::make_unique<TdtmJailGetNextNumber>();
    empMast = std::make_unique<TdtmJailEmpMast>();
    cell = std::make_unique<TdtmCell>();
    own(QStringLiteral("INSERT INTO CFGDORMS (FACILITYID, DORMCODE, DORMDESC, UNIQUEKEY) VALUES "
                       "('TSTF', 'T', 'Test dorm', 'TestDormKey00000000001'), ('TSTF', 'E', 'Empty dorm', 'TestDormKey00000000002')"));
    own(QStringLiteral(
        "INSERT INTO CFGCELL (CELLKEY, FACILITYID, FACILITY, DORMCODE, PHASE, TOWER, FLOOR, POD, CELLNO, ALLOW, ALLOWMANY, "
        "ONCELL, MaintenanceHold, CfgCustodyLevelsFKey, UNIQUEKEY) VALUES "
        "(80101, 'TSTF', 'Test Facility', 'T', '1', 'N', '1', 'A', '801', 2, 0, 0, 0, NULL, 'TestCellKey00000080101'),"
        "(80201, 'TSTF', 'Test Facility', 'T', '1', 'N', '1', 'A', '802', 1, 0, 0, 0, NULL, 'TestCellKey00000080201'),"
        "(80301, 'TSTF', 'Test Facility', 'T', '1', 'N', '1', 'A', '803', 1, 0, 0, 1, NULL, 'TestCellKey00000080301'),"
        "(80401, 'TSTF', 'Test Facility', 'T', '1', 'N', '1', 'A', '804', 1, 0, 0, 0, NULL, 'TestCellKey00000080401'),"
        "(80501, 'TSTF', 'Test Facility', 'T', '1', 'N', '1', 'A', '805', 2, 0, 0, 0, '2', 'TestCellKey00000080501'),"
        "(80601, 'TSTF', 'Test Facility', 'T', '1', 'N', '1', 'A', '806', 1, 1, 1, 0, NULL, 'TestCellKey00000080601')"));
    own(QStringLiteral(
        "INSERT INTO CFGBED (CELLKEY, CELLNO, BEDNO, BEDDESC, AVAILABLE, UNIQUEKEY) VALUES "
        "(80101, '801', 8010101, 'Bed 1', 1, 'TestBedKey000008010101'), (80101, '801', 8010102, 'Bed 2', 1, 'TestBedKey000008010102'),"
        "(80201, '802', 8020101, 'Bed 1', 1, 'TestBedKey000008020101'), (80301, '803', 8030101, 'Bed 1', 1, 'TestBedKey000008030101'),"
        "(80501, '805', 8050101, 'Bed 1', 1, 'TestBedKey000008050101'), (80601, '806', 8060101, 'Bed 1', 1, 'TestBedKey000008060101')"));
  }
  void cleanup() {
    cell.reset();
    empMast.reset();
    numbers.reset();
    s.reset();
    server.reset();
  }

  // The count of a bed by its availability: the test cell's bed 1 is
  // available, so it counts as available and not as taken.
  void bedCountByAvailability_data() {
    QTest::addColumn<int>("bedNo");
    QTest::addColumn<bool>("available");
    QTest::addColumn<int>("count");
    QTest::newRow("available bed, asked available") << 8010101 << true << 1;
    QTest::newRow("available bed, asked taken") << 8010101 << false << 0;
    QTest::newRow("bed of another cell") << 8020101 << true << 0;
  }
  void bedCountByAvailability() {
    QFETCH(int, bedNo);
    QFETCH(bool, available);
    QFETCH(int, count);
    TNvMSQuery &q = cell->qryCfgBed_AvailableBedCount;
    q.close();
    q.paramByName(QStringLiteral("BedNo")).value = bedNo;
    q.paramByName(QStringLiteral("CellKey")).value = 80101;
    q.paramByName(QStringLiteral("Available")).value = available;
    q.open();
    QCOMPARE(q.fieldByName(QStringLiteral("AvailableBedCount")).asInteger(), count);
    q.close();
  }

  void firstPlacementWritesMoveRowCountsAndAudit() {
    storeBooking(1);
    view(1);
    auto w = window(CellViewMode::cvmAssigningCell);
    QCOMPARE(w->windowTitle(), QStringLiteral("Cell Assignment / Inmate: [TESTER, PAT Q] Book No # [%1 ]").arg(book(1)));
    QCOMPARE(w->bbAssignCell->text(), QStringLiteral("&Assign"));
    pick(*w, QStringLiteral("801"), kBed801b);
    hv::ui::ScopedMessageResponder boxes;
    w->bbAssignCellClick();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(w->result(), int(mrOk));
    QCOMPARE(onCell(k801), 1);
    QCOMPARE(available(kBed801b), 0);
    QCOMPARE(bookingValue(1, "CELLKEY").toInt(), k801);
    QCOMPARE(bookingValue(1, "BED").toString(), QStringLiteral("8010102"));
    QCOMPARE(moves(1), 1);
    QCOMPARE(moves(1, QStringLiteral("Move To Cell - ")), 1);
    QCOMPARE(audits(QStringLiteral("Assign (Cell Assignment)"), etAssign), 1);
    QCOMPARE(dm().xiGetCellKey, k801);
    // The booking row in view was read again.
    QCOMPARE(dm().tblKarrow.fieldByName(QStringLiteral("CELLKEY")).asInteger(), k801);
  }

  void moveWritesRemoveAndMoveRows() {
    storeBooking(1, k802, kBed802);
    view(1);
    auto w = window(CellViewMode::cvmAssigningCell);
    pick(*w, QStringLiteral("801"), kBed801a);
    hv::ui::ScopedMessageResponder boxes;
    w->bbAssignCellClick();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(w->result(), int(mrOk));
    QCOMPARE(onCell(k802), 0);
    QCOMPARE(available(kBed802), 1);
    QCOMPARE(onCell(k801), 1);
    QCOMPARE(available(kBed801a), 0);
    QCOMPARE(moves(1, QStringLiteral("Remove From Cell - old cell")), 1);
    QCOMPARE(moves(1, QStringLiteral("Move To Cell - ")), 1);
  }

  // The refusals that leave the window open and change nothing.
  void refusals_data() {
    QTest::addColumn<QString>("dorm");
    QTest::addColumn<QString>("cellNo");
    QTest::addColumn<int>("bed");
    QTest::addColumn<QString>("message");
    QTest::newRow("dorm without cells") << "E" << "" << 0 << "There are no records available to view.";
    QTest::newRow("maintenance hold") << "T" << "803" << 0 << "This Cell is currently on Maintenance Hold and can't be assign.";
    QTest::newRow("same cell and bed") << "T" << "801" << kBed801a << "Inmate is already assigned to this cell. Please pick another one.";
    QTest::newRow("full cell") << "T" << "802" << kBed802 << "Cell already full. Please pick another one.";
    QTest::newRow("cell without beds")
        << "T" << "804" << 0
        << "There is a discrepancy between the Beds configuration and current population, Please contact you Supervisor";
  }
  void refusals() {
    QFETCH(QString, dorm);
    QFETCH(QString, cellNo);
    QFETCH(int, bed);
    QFETCH(QString, message);
    storeBooking(1, k801, kBed801a);
    storeBooking(2, k802, kBed802);
    view(1);
    auto w = window(CellViewMode::cvmAssigningCell);
    pick(*w, cellNo, bed, dorm);
    const QString before = snapshot();
    hv::ui::ScopedMessageResponder boxes;
    w->bbAssignCellClick();
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(w->result(), 0);
    QCOMPARE(snapshot(), before);
  }

  void bedHeldWhileMarkedAvailableIsADiscrepancy() {
    storeBooking(1);
    storeBooking(2);
    own(QStringLiteral("UPDATE KARROW SET CELLKEY = 80101, BED = '8010102' WHERE BOOKNO = :b"), {{"b", book(2)}});
    view(1);
    auto w = window(CellViewMode::cvmAssigningCell);
    pick(*w, QStringLiteral("801"), kBed801b);
    hv::ui::ScopedMessageResponder boxes;
    w->bbAssignCellClick();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral(
        "There is a discrepancy between the Beds configuration and current population, Please contact you Supervisor")});
  }

  // Cell 801 holds the inmate and one more: another bed of it is no
  // more crowded than the inmate's own.
  void moveInsideOwnFullCellIsAllowed() {
    storeBooking(1, k801, kBed801a);
    own(QStringLiteral("UPDATE CFGCELL SET ONCELL = 2, ALLOW = 2 WHERE CELLKEY = 80101"));
    view(1);
    auto w = window(CellViewMode::cvmAssigningCell);
    pick(*w, QStringLiteral("801"), kBed801b);
    hv::ui::ScopedMessageResponder boxes;
    w->bbAssignCellClick();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(w->result(), int(mrOk));
    QCOMPARE(onCell(k801), 2);
    QCOMPARE(available(kBed801a), 1);
    QCOMPARE(available(kBed801b), 0);
    QCOMPARE(bookingValue(1, "BED").toString(), QStringLiteral("8010102"));
  }

  void allowManyHasRoom() {
    storeBooking(1);
    view(1);
    auto w = window(CellViewMode::cvmAssigningCell);
    pick(*w, QStringLiteral("806"), kBed806);
    hv::ui::ScopedMessageResponder boxes;
    w->bbAssignCellClick();
    QCOMPARE(w->result(), int(mrOk));
    QCOMPARE(onCell(k806), 2);
  }

  void custody_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("placed");
    const QString classified = QStringLiteral("This Inmate is classified as [Maximum]. This cell is classified as [Medium].");
    QTest::newRow("without the override") << "DEMO_LA" << 0
                                          << classified + "  You do not have permission to override and complete this assignment."
                                          << false;
    QTest::newRow("override, yes") << "DEMO_FA" << int(mrYes)
                                   << classified + " Do you still want to assign the Inmate to this cell?" << true;
    QTest::newRow("override, no") << "DEMO_FA" << int(mrNo)
                                  << classified + " Do you still want to assign the Inmate to this cell?" << false;
  }
  void custody() {
    QFETCH(QString, login);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, placed);
    storeBooking(1, 0, 0, "HIGHOBSERVATION");
    view(1, login);
    auto w = window(CellViewMode::cvmAssigningCell);
    pick(*w, QStringLiteral("805"), kBed805);
    hv::ui::ScopedMessageResponder boxes(answer ? QList<int>{answer} : QList<int>{});
    w->bbAssignCellClick();
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(onCell(k805), placed ? 1 : 0);
    QCOMPARE(w->result(), placed ? int(mrOk) : 0);
  }

  void inmateWithoutCustodyFlagsGoesAnywhere() {
    storeBooking(1);
    view(1, QStringLiteral("DEMO_LA"));
    auto w = window(CellViewMode::cvmAssigningCell);
    pick(*w, QStringLiteral("805"), kBed805);
    hv::ui::ScopedMessageResponder boxes;
    w->bbAssignCellClick();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(onCell(k805), 1);
  }

  void ownReservationIsCompletedByThePlacement() {
    storeBooking(1);
    reserve(kBed801a, 1);
    view(1);
    auto w = window(CellViewMode::cvmAssigningCell);
    pick(*w, QStringLiteral("801"), kBed801a);
    hv::ui::ScopedMessageResponder boxes;
    w->bbAssignCellClick();
    QCOMPARE(boxes.texts(), QStringList());  // no reservation question
    QCOMPARE(w->result(), int(mrOk));
    QVERIFY(scalar(QStringLiteral("SELECT ReserveBookFKey FROM CFGBED WHERE BEDNO = :b"), {{"b", kBed801a}}).isNull());
    QCOMPARE(scalar(QStringLiteral("SELECT COMPLETE FROM KRMOVE WHERE MOVENO = 'TSTRES1'")).toInt(), 1);
  }

  void otherInmatesReservation_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("placed");
    const QString question =
        QStringLiteral("The cell is already reserved for another inmate.  Do you want to cancel the previous reservation?");
    QTest::newRow("no") << "DEMO_FA" << int(mrNo) << QStringList{question} << false;
    QTest::newRow("yes without the right")
        << "DEMO_LA" << int(mrYes)
        << QStringList{question, QStringLiteral("You do not have access rights to overwrite reserved cells.")} << false;
    QTest::newRow("yes with the right") << "DEMO_FA" << int(mrYes) << QStringList{question} << true;
  }
  void otherInmatesReservation() {
    QFETCH(QString, login);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, placed);
    storeBooking(1);
    storeBooking(2);
    reserve(kBed801a, 2);
    view(1, login);
    auto w = window(CellViewMode::cvmAssigningCell);
    pick(*w, QStringLiteral("801"), kBed801a);
    const QString before = snapshot();
    hv::ui::ScopedMessageResponder boxes({answer});
    w->bbAssignCellClick();
    QCOMPARE(boxes.texts(), messages);
    if (!placed) {
      QCOMPARE(snapshot(), before);
      QCOMPARE(w->result(), 0);
      return;
    }
    QCOMPARE(w->result(), int(mrOk));
    QCOMPARE(audits(QStringLiteral("Cancel Reservation (Cell Assignment)"), etCancel), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT KEY1 FROM JAILTRANSLOG WHERE NOTE2 = 'Cancel Reservation (Cell Assignment)'")).toString(),
             book(2));
    QCOMPARE(scalar(QStringLiteral("SELECT CANCELED FROM KRMOVE WHERE MOVENO = 'TSTRES2'")).toInt(), 1);
    QCOMPARE(bookingValue(1, "CELLKEY").toInt(), k801);
  }

  void cancelAndResumeChoices_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("result");
    QTest::newRow("cancel and exit") << 1 << int(mrCancel);
    QTest::newRow("cancel and resume") << 2 << 0;
  }
  void cancelAndResumeChoices() {
    QFETCH(int, choice);
    QFETCH(int, result);
    storeBooking(1);
    view(1);
    auto w = window(CellViewMode::cvmAssigningCell, choice);
    pick(*w, QStringLiteral("801"), kBed801a);
    const QString before = snapshot();
    hv::ui::ScopedMessageResponder boxes;
    w->bbAssignCellClick();
    QCOMPARE(w->result(), result);
    QCOMPARE(snapshot(), before);
    QCOMPARE(audits(QStringLiteral("Cancel Assign (Cell Assignment)"), etCancel), choice == 1 ? 1 : 0);
  }

  // The last step of the placement fails: the earlier ones are undone.
  void failedPlacementWritesNothing() {
    storeBooking(1, k802, kBed802);
    view(1);
    own(QStringLiteral("CREATE TRIGGER TestFailMoveToCell BEFORE INSERT ON KRMOVE WHEN NEW.DEST LIKE 'Move To Cell%' "
                       "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    auto w = window(CellViewMode::cvmAssigningCell);
    pick(*w, QStringLiteral("801"), kBed801a);
    const QString before = snapshot();
    hv::ui::ScopedMessageResponder boxes;
    w->bbAssignCellClick();
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY(boxes.texts().front().contains(QStringLiteral("injected failure")));
    QVERIFY(boxes.texts().front().endsWith(QStringLiteral(" Location: TfrmKRCellAssigment.AssignCell")));
    QCOMPARE(w->result(), int(mrCancel));
    QCOMPARE(snapshot(), before);
    // The failure was told with its cause; no cancel row for an
    // assignment the officer did not cancel.
    QCOMPARE(audits(QStringLiteral("Cancel Assign (Cell Assignment)"), etCancel), 0);
    QCOMPARE(dm().tblKarrow.state(), hv::db::DataSetState::Browse);
  }

  // Another officer takes the bed while this one reads the question.
  void bedTakenByAnotherProcessIsRefused() {
    storeBooking(1, k802, kBed802);
    view(1);
    auto w = window(CellViewMode::cvmAssigningCell);
    const QString jailConn = s->suite().jailConnectionString();
    w->ChooseButton = [jailConn](const QString &, const QString &, const QStringList &) {
      QProcess other;
      other.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--take-bed"), jailConn, QString::number(kBed801a)});
      const bool ok = other.waitForFinished(30000) && other.exitCode() == 0;
      return ok ? 3 : 2;
    };
    pick(*w, QStringLiteral("801"), kBed801a);
    hv::ui::ScopedMessageResponder boxes;
    w->bbAssignCellClick();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("This cell bed is already taken. Please pick another one.")});
    QCOMPARE(w->result(), 0);
    QCOMPARE(onCell(k802), 1);
    QCOMPARE(available(kBed802), 0);
    QCOMPARE(onCell(k801), 0);
    QCOMPARE(bookingValue(1, "CELLKEY").toInt(), k802);
    QCOMPARE(moves(1), 0);
    QCOMPARE(audits(QStringLiteral("Assign (Cell Assignment)"), etAssign), 0);
  }

  // The keep-away question rests on who of the inmate's keep-from list is
  // housed in the cell as it is asked (or found nobody to ask about); the
  // placement decides on it again in its transaction, after the last
  // question. Someone of the list housed there since (a keep-from pair
  // added, or one of the list placed in the cell, while the Link choice was
  // up) refuses it once, nothing written; the next press asks.
  void keepAwayDecidedAgainWhereThePlacementIsWritten_data() {
    QTest::addColumn<bool>("pairBefore");      // person 2 on the inmate's list from the start
    QTest::addColumn<bool>("housedBefore");    // person 2 in cell 801 from the start
    QTest::addColumn<QString>("meanwhile");    // while the Link choice is up: pair, placed, left, none
    QTest::addColumn<bool>("placed");
    QTest::addColumn<bool>("reserving");  // Reserve, else Assign
    QTest::newRow("pair added meanwhile") << false << true << "pair" << false << false;
    QTest::newRow("one of the list placed in the cell meanwhile") << true << false << "placed" << false << false;
    QTest::newRow("asked and answered, nothing changed") << true << true << "none" << true << false;
    QTest::newRow("asked and answered, the other moved out") << true << true << "left" << true << false;
    QTest::newRow("nobody to ask about, nothing changed") << false << true << "none" << true << false;
    QTest::newRow("reservation, pair added meanwhile") << false << true << "pair" << false << true;
    QTest::newRow("reservation, one of the list placed meanwhile") << true << false << "placed" << false << true;
    QTest::newRow("reservation, one of the list reserved meanwhile") << true << false << "reserved" << false << true;
    // The same through FreeTDS.
    QTest::newRow("pair added meanwhile, SQL Server") << false << true << "pair" << false << false;
    QTest::newRow("asked and answered, nothing changed, SQL Server") << true << true << "none" << true << false;
    QTest::newRow("reservation, one of the list placed meanwhile, SQL Server") << true << false << "placed" << false << true;
    QTest::newRow("reservation, one of the list reserved meanwhile, SQL Server")
        << true << false << "reserved" << false << true;
  }
  void keepAwayDecidedAgainWhereThePlacementIsWritten() {
    QFETCH(bool, pairBefore);
    QFETCH(bool, housedBefore);
    QFETCH(QString, meanwhile);
    QFETCH(bool, placed);
    QFETCH(bool, reserving);
    storeBooking(1);
    storeBooking(2, housedBefore ? k801 : 0, housedBefore ? kBed801a : 0);
    const auto pair = [&] {
      own(QStringLiteral("INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, UNIQUEKEY) VALUES "
                         "(:b, :e, :ob, :oe, 'TESTER', 'PAT', 'TestCellKeepFrom000001')"),
          {{"b", book(1)}, {"e", person(1)}, {"ob", book(2)}, {"oe", person(2)}});
    };
    if (pairBefore) pair();
    view(1);
    auto w = window(reserving ? CellViewMode::cvmReservingCell : CellViewMode::cvmAssigningCell);
    QString before;
    w->ChooseButton = [&](const QString &, const QString &, const QStringList &) {
      if (meanwhile == QLatin1String("pair")) pair();
      if (meanwhile == QLatin1String("placed")) {
        own(QStringLiteral("UPDATE KARROW SET CELLKEY = :c, BED = :bed WHERE BOOKNO = :b"),
            {{"c", k801}, {"bed", QString::number(kBed801a)}, {"b", book(2)}});
        own(QStringLiteral("UPDATE CFGCELL SET ONCELL = ONCELL + 1 WHERE CELLKEY = :c"), {{"c", k801}});
        own(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 0 WHERE BEDNO = :b"), {{"b", kBed801a}});
      }
      if (meanwhile == QLatin1String("reserved")) reserve(kBed801a, 2);
      if (meanwhile == QLatin1String("left")) {
        own(QStringLiteral("UPDATE KARROW SET CELLKEY = NULL, BED = NULL WHERE BOOKNO = :b"), {{"b", book(2)}});
        own(QStringLiteral("UPDATE CFGCELL SET ONCELL = ONCELL - 1 WHERE CELLKEY = :c"), {{"c", k801}});
      }
      before = snapshot();
      return 3;
    };
    w->show();
    pick(*w, QStringLiteral("801"), kBed801b);
    const QString question =
        reserving ? QStringLiteral("There are Inmates on this dorm/cell that are on this Inmate Keep Away From List. Continue ?")
                  : QStringLiteral("There are Inmates on this dorm/cell that are on this Inmate Keep Away From List.\r\n\r\n Continue ?");
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk, hv::ui::mrNo});
    QTest::mouseClick(w->bbAssignCell, Qt::LeftButton);
    QApplication::processEvents();
    const bool asked = pairBefore && housedBefore;
    QStringList expected;
    if (asked) expected << question;
    if (placed) {
      QCOMPARE(boxes.texts(), expected);
      QCOMPARE(w->result(), int(mrOk));
      QCOMPARE(bookingValue(1, "CELLKEY").toInt(), k801);
      QCOMPARE(audits(QStringLiteral("Assign (Cell Assignment)"), etAssign), 1);
      HV_SERVER_LEFT_NOTHING_OPEN(server);
      return;
    }
    const QString reservedThere = QStringLiteral(
        "There are Inmates with reserved cells on this dorm/cell that are on this Inmate Keep Away From List.");
    expected << (meanwhile == QLatin1String("reserved")
                     ? reservedThere
                 : reserving ? QStringLiteral("Another user has housed someone on this Inmate Keep Away From List in this "
                                              "dorm/cell meanwhile. The cell was not reserved: reserve it again to decide on "
                                              "it as it is now.")
                             : QStringLiteral("Another user has housed someone on this Inmate Keep Away From List in this "
                                              "dorm/cell meanwhile. The cell was not assigned: assign it again to decide on "
                                              "it as it is now."));
    QCOMPARE(boxes.texts(), expected);
    QCOMPARE(boxes.requests().last().kind, hv::ui::MsgKind::Warning);
    QCOMPARE(w->result(), 0);
    QVERIFY(w->isVisible());
    QCOMPARE(snapshot(), before);
    QCOMPARE(bookingValue(1, "CELLKEY").toString(), QString());
    // Pressed again, the officer is asked about the cell as it is now.
    boxes.clear();
    pick(*w, QStringLiteral("801"), kBed801b);
    QTest::mouseClick(w->bbAssignCell, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(boxes.texts(), QStringList{meanwhile == QLatin1String("reserved") ? reservedThere : question});
    QCOMPARE(snapshot(), before);
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }

  // A placement takes the inmate out of the cell and bed he holds as
  // stored, read again where it is written: another workstation that
  // moved him since the record view read the booking (before the window
  // opened, or while the officer is asked to confirm) has its cell and bed
  // freed and named in the "Remove From Cell" row; one that put him in
  // the very bed chosen refuses it, as the same place is refused, nothing
  // written, the window staying.
  void placementTakesTheInmateOutOfTheCellAsStored_data() {
    QTest::addColumn<QString>("when");  // "before": before the window opens; "asked": while the choice is up
    QTest::addColumn<bool>("intoChosen");  // moved into the bed the officer chose
    QTest::newRow("moved before the window opened") << "before" << false;
    QTest::newRow("moved while asked") << "asked" << false;
    QTest::newRow("moved into the chosen bed while asked") << "asked" << true;
    QTest::newRow("moved before the window opened, SQL Server") << "before" << false;
  }
  void placementTakesTheInmateOutOfTheCellAsStored() {
    QFETCH(QString, when);
    QFETCH(bool, intoChosen);
    storeBooking(1, k802, kBed802);
    view(1);
    // Another workstation's placement: the booking's cell columns, the
    // counts and the beds together.
    const auto moveElsewhere = [&](int cellKey, int bedNo, const QString &cellNo) {
      own(QStringLiteral("UPDATE CFGCELL SET ONCELL = ONCELL - 1 WHERE CELLKEY = :c AND ONCELL <> 0"), {{"c", k802}});
      own(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 1 WHERE BEDNO = :b"), {{"b", kBed802}});
      own(QStringLiteral("UPDATE CFGCELL SET ONCELL = ONCELL + 1 WHERE CELLKEY = :c"), {{"c", cellKey}});
      own(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 0 WHERE BEDNO = :b"), {{"b", bedNo}});
      own(QStringLiteral("UPDATE KARROW SET CELLKEY = :c, BED = :bed, CELLNO = :no WHERE BOOKNO = :b"),
          {{"c", cellKey}, {"bed", QString::number(bedNo)}, {"no", cellNo}, {"b", book(1)}});
    };
    const QString movedTo = intoChosen ? QStringLiteral("T-805*Bed 1") : QStringLiteral("T-801*Bed 1");
    const int movedCell = intoChosen ? k805 : k801, movedBed = intoChosen ? kBed805 : kBed801a;
    if (when == QLatin1String("before")) moveElsewhere(movedCell, movedBed, movedTo);
    auto w = window(CellViewMode::cvmAssigningCell);
    QString before;
    w->ChooseButton = [&](const QString &, const QString &, const QStringList &) {
      if (when == QLatin1String("asked")) moveElsewhere(movedCell, movedBed, movedTo);
      before = snapshot();
      return 3;
    };
    w->show();
    pick(*w, QStringLiteral("805"), kBed805);
    hv::ui::ScopedMessageResponder boxes;
    QTest::mouseClick(w->bbAssignCell, Qt::LeftButton);
    QApplication::processEvents();
    if (intoChosen) {
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Inmate is already assigned to this cell. Please pick another one.")});
      QCOMPARE(boxes.requests().first().kind, hv::ui::MsgKind::Warning);
      QCOMPARE(snapshot(), before);
      QCOMPARE(w->result(), 0);
      QVERIFY(w->isVisible());
      HV_SERVER_LEFT_NOTHING_OPEN(server);
      return;
    }
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(w->result(), int(mrOk));
    QCOMPARE(QStringList({QString::number(onCell(k802)), QString::number(onCell(k801)), QString::number(onCell(k805)),
                          QString::number(available(kBed802)), QString::number(available(kBed801a)),
                          QString::number(available(kBed805))}),
             QStringList({"0", "0", "1", "1", "1", "0"}));
    QCOMPARE(scalar(QStringLiteral("SELECT DEST || '|' || CELLKEY FROM KRMOVE WHERE BOOKNO = :b AND DEST LIKE 'Remove From "
                                   "Cell%'"),
                    {{"b", book(1)}})
                 .toString(),
             QStringLiteral("Remove From Cell - T-801*Bed 1|%1").arg(k801));
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }

  // The booking or the chosen cell held by another workstation when the
  // placement or reservation is written: told once, in a Warning, as every
  // lock refusal is (no handler named); nothing written; the window stays,
  // and once the other workstation lets go the next press goes through.
  void lockHeldElsewhereToldAsEveryLock_data() {
    QTest::addColumn<bool>("reserving");
    QTest::addColumn<QString>("table");  // the record held elsewhere
    QTest::newRow("assign, the booking held") << false << "KARROW";
    QTest::newRow("assign, the new cell held") << false << "CFGCELL";
    QTest::newRow("reserve, the booking held") << true << "KARROW";
    QTest::newRow("reserve, the cell held") << true << "CFGCELL";
    QTest::newRow("assign, the booking held, SQL Server") << false << "KARROW";
    QTest::newRow("reserve, the cell held, SQL Server") << true << "CFGCELL";
  }
  void lockHeldElsewhereToldAsEveryLock() {
    QFETCH(bool, reserving);
    QFETCH(QString, table);
    storeBooking(1, k802, kBed802);
    view(1);
    const QString key = table == QLatin1String("KARROW") ? bookKey(1) : QStringLiteral("TestCellKey00000080101");
    hv::db::Connection other;
    other.setConnectionString(hv::test::connectionStringFor(server.get(), s->suite(), QStringLiteral("JAIL")));
    hv::test::plantForeignRecordLock(other, table, key);
    auto unlock = qScopeGuard([&] { hv::test::dropForeignRecordLock(other, table, key); });
    auto w = window(reserving ? CellViewMode::cvmReservingCell : CellViewMode::cvmAssigningCell);
    w->show();
    pick(*w, QStringLiteral("801"), kBed801a);
    const QString before = snapshot();
    hv::ui::ScopedMessageResponder boxes;
    QTest::mouseClick(w->bbAssignCell, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().front().contains(QStringLiteral("The record is already being edited.")),
             qPrintable(boxes.texts().front()));
    QVERIFY2(!boxes.texts().front().contains(QStringLiteral("TfrmKRCellAssigment")), qPrintable(boxes.texts().front()));
    QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Warning);
    QCOMPARE(w->result(), 0);
    QVERIFY(w->isVisible());
    QCOMPARE(snapshot(), before);
    QCOMPARE(audits(QStringLiteral("Cancel Assign (Cell Assignment)"), etCancel), 0);
    // Let go elsewhere: the next press places or reserves.
    hv::test::dropForeignRecordLock(other, table, key);
    boxes.clear();
    pick(*w, QStringLiteral("801"), kBed801a);
    QTest::mouseClick(w->bbAssignCell, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(w->result(), int(mrOk));
    if (reserving)
      QCOMPARE(scalar(QStringLiteral("SELECT ReserveBookFKey FROM CFGBED WHERE BEDNO = :b"), {{"b", kBed801a}}).toString(),
               bookKey(1));
    else
      QCOMPARE(bookingValue(1, "CELLKEY").toInt(), k801);
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
  }

  void reservationWritesMovementBedAndAudit() {
    storeBooking(1);
    view(1);
    auto w = window(CellViewMode::cvmReservingCell);
    QCOMPARE(w->windowTitle(), QStringLiteral("Cell Reservation / Inmate: [TESTER, PAT Q] Book No # [%1 ]").arg(book(1)));
    QCOMPARE(w->bbAssignCell->text(), QStringLiteral("&Reserve"));
    pick(*w, QStringLiteral("801"), kBed801b);
    hv::ui::ScopedMessageResponder boxes;
    w->bbAssignCellClick();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(w->result(), int(mrOk));
    QCOMPARE(scalar(QStringLiteral("SELECT ReserveBookFKey FROM CFGBED WHERE BEDNO = :b"), {{"b", kBed801b}}).toString(), bookKey(1));
    const QString moveKey = scalar(QStringLiteral("SELECT ReserveMoveFKey FROM CFGBED WHERE BEDNO = :b"), {{"b", kBed801b}}).toString();
    QCOMPARE(scalar(QStringLiteral("SELECT DEST FROM KRMOVE WHERE UNIQUEKEY = :k"), {{"k", moveKey}}).toString(),
             QStringLiteral("Reserve Cell - A-801*Bed 2"));
    QVERIFY(!scalar(QStringLiteral("SELECT ReservedByFKey FROM CFGBED WHERE BEDNO = :b"), {{"b", kBed801b}}).toString().isEmpty());
    QCOMPARE(audits(QStringLiteral("Reserve (Cell Assignment)"), etAdd), 1);
    QCOMPARE(onCell(k801), 0);  // a reservation places nobody
    // The bed grid shows the reservation.
    QCOMPARE(w->qryCfgBed.fieldByName(QStringLiteral("ReservedStatus")).asString(), QStringLiteral("Yes"));
  }

  void reservationRefusals_data() {
    QTest::addColumn<QString>("cellNo");
    QTest::addColumn<int>("bed");
    QTest::addColumn<QString>("message");
    QTest::newRow("cell without beds") << "804" << 0 << "The cell does not have any beds configured.";
    QTest::newRow("own bed") << "802" << kBed802 << "The inmate is already assinged to this cell.";
    QTest::newRow("already reserved for the inmate") << "801" << kBed801b << "The inmate is already reserved for this cell.";
  }
  void reservationRefusals() {
    QFETCH(QString, cellNo);
    QFETCH(int, bed);
    QFETCH(QString, message);
    storeBooking(1, k802, kBed802);
    reserve(kBed801b, 1);
    view(1);
    auto w = window(CellViewMode::cvmReservingCell);
    pick(*w, cellNo, bed);
    const QString before = snapshot();
    hv::ui::ScopedMessageResponder boxes;
    w->bbAssignCellClick();
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(w->result(), 0);
    QCOMPARE(snapshot(), before);
  }

  // Another officer reserves the bed while this one reads the question.
  void bedReservedMeanwhileIsRefused() {
    storeBooking(1);
    view(1);
    auto w = window(CellViewMode::cvmReservingCell);
    const QString jailConn = s->suite().jailConnectionString();
    w->ChooseButton = [jailConn](const QString &, const QString &, const QStringList &) {
      QProcess other;
      other.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--reserve-bed"), jailConn, QString::number(kBed801a)});
      return other.waitForFinished(30000) && other.exitCode() == 0 ? 3 : 2;
    };
    pick(*w, QStringLiteral("801"), kBed801a);
    hv::ui::ScopedMessageResponder boxes;
    w->bbAssignCellClick();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("The cell is already reserved for another inmate.")});
    QCOMPARE(w->result(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT ReserveBookFKey FROM CFGBED WHERE BEDNO = :b"), {{"b", kBed801a}}).toString(),
             QStringLiteral("OtherOfficersBooking01"));
    QCOMPARE(moves(1), 0);
    QCOMPARE(audits(QStringLiteral("Reserve (Cell Assignment)"), etAdd), 0);
  }

  void filters_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("allow many") << "Show Allow Many" << QStringList{"806"};
    QTest::newRow("available") << "Show Available Cells" << QStringList{"801", "803", "804", "805", "806"};
    QTest::newRow("full") << "Show Full Cells" << QStringList{"802", "806"};
    QTest::newRow("all") << "Show All Cells" << QStringList{"801", "802", "803", "804", "805", "806"};
  }
  void filters() {
    QFETCH(QString, item);
    QFETCH(QStringList, cells);
    storeBooking(1, k802, kBed802);
    view(1);
    auto w = window(CellViewMode::cvmAssigningCell);
    pick(*w, QString());
    QAction *action = nullptr;
    for (QAction *a : w->ppFilterCells->actions())
      if (a->text() == item) action = a;
    QVERIFY(action);
    action->trigger();
    QVERIFY(action->isChecked());
    QStringList shown;
    for (w->QryCfgCell.first(); !w->QryCfgCell.eof(); w->QryCfgCell.next())
      shown << w->QryCfgCell.fieldByName(QStringLiteral("CELLNO")).asString();
    QCOMPARE(shown, cells);
    QCOMPARE(w->dbgrdCells->model()->rowCount(), int(cells.size()));
  }

  void sortMenu_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("column");
    const QList<QPair<const char *, const char *>> items = {
        {"By Facility", "FACILITY"},
        {"By Phase", "PHASE"},
        {"By Tower", "TOWER"},
        {"By Floor", "FLOOR"},
        {"By Pod", "POD"},
        {"By Cell No", "CELLNO"},
        {"By Bed", "BED"},
        {"By Cell Type", "CELLTYPE"},
        {"By Maximum Inmates Allowed in Cell", "MAXALLOW"},
        {"By Inmates in Cell", "ONCELL"},
        {"By Sunday Visit Range", "SUNDAYVIS"},
        {"By Monday Visit Range", "MONDAYVIS"},
        {"By Tuesday Visit Range", "TUESVIS"},
        {"By Wednesday Visit Range", "WENDVIS"},
        {"By Thursday Visit Range", "THURSVIS"},
        {"By Friday Visit Range", "FRIDVIS"},
        {"By Saturday Visit Range", "SATVIS"}};
    for (const auto &[item, column] : items) QTest::newRow(item) << item << column;
  }
  // The hidden sort menu orders the configuration's cell table, not the
  // window's grids.
  void sortMenu() {
    QFETCH(QString, item);
    QFETCH(QString, column);
    storeBooking(1, k802, kBed802);
    storeBooking(2, k806, kBed806);
    view(1);
    auto w = window(CellViewMode::cvmAssigningCell);
    pick(*w, QString());
    QVERIFY(w->pldnSortButton);
    QVERIFY(w->pldnSortButton->isHidden());
    QCOMPARE(w->pldnSortButton->text(), QStringLiteral("Sort"));
    QCOMPARE(w->pldnSortButton->menu(), w->ppmSortCells);
    QCOMPARE(w->ppmSortCells->actions().size(), 17);
    QAction *action = nullptr;
    for (QAction *a : w->ppmSortCells->actions()) {
      QVERIFY(a->isCheckable());
      if (a->text() == item) action = a;
    }
    QVERIFY(action);
    hv::db::DataSet &cells = dtmJAILCFG->tblCFGCELL;
    cells.open();
    hv::ui::ScopedMessageResponder boxes({int(mrOk)});
    action->trigger();
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(action->isChecked());
    int checked = 0;
    for (QAction *a : w->ppmSortCells->actions()) checked += a->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    QCOMPARE(GetOrderByTrimmed(&cells), column);
    QVERIFY(cells.active());
    // The table's rows come in the column's order.
    QStringList values;
    for (cells.first(); !cells.eof(); cells.next())
      if (cells.fieldByName(QStringLiteral("FACILITYID")).asString() == kFacility)
        values << cells.fieldByName(column).asString();
    QStringList sorted = values;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
      bool na = false, nb = false;
      const int ia = a.toInt(&na), ib = b.toInt(&nb);
      return na && nb ? ia < ib : a < b;
    });
    QCOMPARE(values, sorted);
    // The window's cells keep their own order.
    QStringList shown;
    for (w->QryCfgCell.first(); !w->QryCfgCell.eof(); w->QryCfgCell.next())
      shown << w->QryCfgCell.fieldByName(QStringLiteral("CELLNO")).asString();
    QCOMPARE(shown, (QStringList{"801", "802", "803", "804", "805", "806"}));
  }

  // Each bed column is as wide as its title and the values it shows, and
  // no wider than the widest of them (the officer's name column is not 60
  // characters wide).
  void bedColumnsFitTitlesAndValues() {
    storeBooking(1);
    storeBooking(2, k801, kBed801b);
    storeBooking(3);
    reserve(kBed801a, 3);
    view(1);
    auto w = window(CellViewMode::cvmAssigningCell);
    pick(*w, QStringLiteral("801"), kBed801a);
    w->show();
    hv::test::runEventLoop(30);
    DataGrid &grid = *w->dbgrdBedAssigment;
    const auto *model = grid.dataModel();
    QCOMPARE(model->rowCount(), 2);
    const QFontMetrics titles(grid.horizontalHeader()->font());
    const int digit = grid.fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < model->columnCount(); ++c) {
      const QString title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      QVERIFY2(grid.columnWidth(c) >= titles.horizontalAdvance(title), qPrintable(title));
      for (int r = 0; r < model->rowCount(); ++r) {
        const QString value = model->displayText(r, c);
        if (model->isCheckBoxColumn(c) || value.isEmpty()) continue;
        const QFontMetrics shown(grid.cellStyle(r, c, false).font);
        QVERIFY2(grid.columnWidth(c) >= shown.horizontalAdvance(value) + 6, qPrintable(title + u':' + value));
      }
    }
    QVERIFY(grid.columnWidth(grid.columnOfField(QStringLiteral("Reserved By"))) < 30 * digit);
    // "Bed No" shows the whole bed number, "Reserved" the whole "Yes".
    QCOMPARE(model->displayText(0, grid.columnOfField(QStringLiteral("BEDNO"))), QStringLiteral("8010101"));
    QCOMPARE(model->displayText(0, grid.columnOfField(QStringLiteral("ReservedStatus"))), QStringLiteral("Yes"));
  }

  // Browsing the grids with clicks and arrow keys, over other inmates'
  // beds and reservations too, asks nothing and writes nothing.
  void browsingActsOnNothing() {
    storeBooking(1);
    storeBooking(2, k801, kBed801b);
    storeBooking(3);
    reserve(kBed801a, 3);
    view(1);
    auto w = window(CellViewMode::cvmAssigningCell);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    pick(*w, QStringLiteral("801"));
    const QString before = snapshot();
    hv::ui::ScopedMessageResponder boxes;
    DataGrid &cells = *w->dbgrdCells, &beds = *w->dbgrdBedAssigment;
    QTest::mouseClick(cells.viewport(), Qt::LeftButton, {}, centreOf(cells, 1));
    QTest::mouseClick(cells.viewport(), Qt::LeftButton, {}, centreOf(cells, 0));
    QCOMPARE(w->qryCfgBed.recordCount(), 2);
    QTest::mouseClick(beds.viewport(), Qt::LeftButton, {}, centreOf(beds, 1));
    QTest::keyClick(&beds, Qt::Key_Up);
    QTest::keyClick(&beds, Qt::Key_Down);
    cells.setFocus();
    QTest::keyClick(&cells, Qt::Key_Down);
    QTest::keyClick(&cells, Qt::Key_Down);
    QCOMPARE(w->QryCfgCell.fieldByName(QStringLiteral("CELLNO")).asString(), QStringLiteral("803"));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(w->result(), 0);
    QVERIFY(w->isVisible());
    QCOMPARE(snapshot(), before);
  }

  // A double click on a cell or bed row, or Enter in either grid, does
  // what the Assign button does.
  void doubleClickOrEnterAssigns_data() {
    QTest::addColumn<bool>("cellGrid");
    QTest::addColumn<bool>("enter");
    QTest::newRow("double click on the bed") << false << false;
    QTest::newRow("Enter on the bed") << false << true;
    QTest::newRow("double click on the cell") << true << false;
    QTest::newRow("Enter on the cell") << true << true;
  }
  void doubleClickOrEnterAssigns() {
    QFETCH(bool, cellGrid);
    QFETCH(bool, enter);
    storeBooking(1);
    view(1);
    auto w = window(CellViewMode::cvmAssigningCell);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    pick(*w, QStringLiteral("802"));
    DataGrid &grid = cellGrid ? *w->dbgrdCells : *w->dbgrdBedAssigment;
    hv::ui::ScopedMessageResponder boxes;
    if (enter) {
      grid.setFocus();
      QTest::keyClick(&grid, Qt::Key_Return);
    } else {
      QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centreOf(grid, cellGrid ? 1 : 0));
    }
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(w->result(), int(mrOk));
    QCOMPARE(available(kBed802), 0);
    QCOMPARE(bookingValue(1, "CELLKEY").toInt(), k802);
    QCOMPARE(audits(QStringLiteral("Assign (Cell Assignment)"), etAssign), 1);
  }

  void gridsFollowAndKeysHaveOneOwner() {
    storeBooking(1);
    storeBooking(2, k801, kBed801b);
    storeBooking(3);
    reserve(kBed801a, 3);
    view(1);
    for (auto mode : {CellViewMode::cvmAssigningCell, CellViewMode::cvmReservingCell}) {
      auto w = window(mode);
      QCOMPARE(w->lblDorms->text(), QStringLiteral("Dorms On Facility [ Test Facility ]"));
      pick(*w, QStringLiteral("801"), kBed801a);
      QCOMPARE(w->lblCells->text(), QStringLiteral("Cells On Dorm [ T - Test dorm ]"));
      QCOMPARE(w->lblBeds->text(), QStringLiteral("Beds On Cell [ 801 ]"));
      QCOMPARE(w->qryCfgBed.recordCount(), 2);
      QCOMPARE(w->qryCfgBed.fieldByName(QStringLiteral("AVAILABLE")).displayText(), QStringLiteral("Available"));
      QCOMPARE(w->qryCfgBed.fieldByName(QStringLiteral("ReservedStatus")).asString(), QStringLiteral("Yes"));
      QCOMPARE(w->qryCfgBed.fieldByName(QStringLiteral("BookNo")).asString(), book(3));
      w->qryCfgBed.next();
      QCOMPARE(w->qryCfgBed.fieldByName(QStringLiteral("AVAILABLE")).displayText(), QStringLiteral("In Use"));
      QCOMPARE(hv::ui::ambiguousShortcuts(w.get()), QStringList());
      w->show();
      hv::test::runEventLoop(50);
      hv::test::saveScreenshot(w.get(), mode == CellViewMode::cvmAssigningCell ? QStringLiteral("cell-assignment")
                                                                                 : QStringLiteral("cell-reservation"));
    }
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  QApplication app(argc, argv);
  if (argc >= 4 && (QByteArray(argv[1]) == "--take-bed" || QByteArray(argv[1]) == "--reserve-bed"))
    return otherOfficer(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
  TestCellAssignment t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_cellassignment.moc"
