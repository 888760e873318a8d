// Cases, charges, dispositions and their movements through the booking data
// module on a demo suite.
#include <QPushButton>
#include <QTest>

#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "karrow_fixture.h"
#include "tds/tdstestserver.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "devices/links/linklibraries.h"
#include "support/testdouble.h"
#include "support/testsql.h"
#include "support/uitest.h"

using hv::ui::ScopedMessageResponder;
using karrow_test::KarrowSuite;

namespace {

// The booking and person numbers every helper writes. rows(), the CASESPEND reads and several
// inserts spell 'TCBOOK1' and 'TCMNI1' as SQL literals, so those strings must change together with
// these constants.
const QString kBook = QStringLiteral("TCBOOK1");
const QString kPerson = QStringLiteral("TCMNI1");

}  // namespace

// Runs each test function, and each data row, against a fresh suite. init() builds it with one
// booking row, and cleanup() tears it down, so no rows carry over from one row to the next.
class TestKarrowCases : public QObject {
  Q_OBJECT
  std::unique_ptr<KarrowSuite> s;
  // The two helper modules are built after the suite and reset before it, here, in
  // serveThroughTds() and in cleanup(), so neither outlives the suite it was created with.
  std::unique_ptr<TdtmJailGetNextNumber> numbers;
  std::unique_ptr<TdtmJailEmpMast> employees;
  // Stays null unless serveThroughTds() ran. noServerErrors() returns early on null, and cleanup()
  // resets it after the suite.
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server rows

  // A reference into the suite. It dangles once s is reset, so it is never held across
  // serveThroughTds().
  TdtmKarrow &dm() { return s->karrow(); }
  void exec(const QString &sql, const hv::db::ParamValues &p = {}) { s->execute(sql, p); }
  // Reads the first value of the query as an int. QVariant::toInt gives 0 for a null or
  // non-numeric result.
  int count(const QString &sql) { return s->scalar(sql).toInt(); }
  // Rows of a table on the test's booking.
  int rows(const char *table, const QString &where = QStringLiteral("1 = 1")) {
    // The extra condition is wrapped in parentheses so an OR inside it stays limited to the test
    // booking. For example, rows("KRMOVE", "MOVENO = 'MOV0004'") runs SELECT COUNT(*) FROM KRMOVE
    // WHERE BOOKNO = 'TCBOOK1' AND (MOVENO = 'MOV0004').
    return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BOOKNO = 'TCBOOK1' AND (%2)").arg(QLatin1String(table), where));
  }

  // Inserts the test's single booking row with AGE 33, which later comes back as APPROX_AGE on a
  // movement, and with CASESPEND 0. Its UNIQUEKEY is "K" + kBook, the value openBooking() binds.
  // An empty facility code or description is bound as SQL NULL.
  void addBooking(const QString &facility = QStringLiteral("MAIN"), const QString &desc = QStringLiteral("Main Jail")) {
    exec(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, FNAME, MNAME, AGE, FACICODE, FACILITY, CASESPEND, "
                        "UNIQUEKEY) VALUES (:B, :E, 'CASELAST', 'FIRST', 'M', 33, :FC, :F, 0, :K)"),
         {{"B", kBook}, {"E", kPerson}, {"FC", facility.isEmpty() ? QVariant() : QVariant(facility)},
          {"F", desc.isEmpty() ? QVariant() : QVariant(desc)}, {"K", QStringLiteral("K") + kBook}});
  }
  // Null QVariant arguments bind NULL columns, which caseState uses. The unique key is "CK" +
  // caseNo, so CASE0001 gets CKCASE0001, the link that deletesACase gives to MOV0003.
  void addCase(const QString &caseNo, int caseInt, const QVariant &active, const QVariant &cancel,
               const QVariant &bondSat = QVariant(), const QVariant &fineSat = QVariant(), int caseGroup = 0,
               int remaining = 0) {
    exec(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, ACTIVE, CANCEL, BONDSATISFIED, "
                        "FINESATISFIED, CASEGROUP, CASETIMEREMAINING, UNIQUEKEY) VALUES (:C, :I, :B, :E, :A, :X, :BS, "
                        ":FS, :G, :R, :K)"),
         {{"C", caseNo}, {"I", caseInt}, {"B", kBook}, {"E", kPerson}, {"A", active}, {"X", cancel}, {"BS", bondSat},
          {"FS", fineSat}, {"G", caseGroup}, {"R", remaining}, {"K", QStringLiteral("CK") + caseNo}});
  }
  // Sets the module's current booking, person and user. It then reopens tblKarrow on the booking's
  // number and key, makes it the table in use, and reopens qryCases. Call it after inserting rows,
  // because the queries only see what exists when they open.
  void openBooking() {
    dm().xsKRNO = kBook;
    dm().xsKRMNINO = kPerson;
    dm().xsKRUserName = QStringLiteral("DEMO_FA");
    dm().tblKarrow.close();
    dm().tblKarrow.paramByName(QStringLiteral("BOOKNO")).value = kBook;
    dm().tblKarrow.paramByName(QStringLiteral("UNIQUEKEY")).value = QStringLiteral("K") + kBook;
    dm().tblKarrow.open();
    dm().xsJailTableInUse = &dm().tblKarrow;
    dm().qryCases.close();
    dm().qryCases.paramByName(QStringLiteral("BookNo")).value = kBook;
    dm().qryCases.open();
  }
  // Reopens the disposition query for one case of the test booking. Its current row is the one
  // DeleteDispo and AddDispositionMove act on.
  void openDispositions(const QString &caseNo) {
    dm().qryKRDispo.close();
    dm().qryKRDispo.paramByName(QStringLiteral("BookNo")).value = kBook;
    dm().qryKRDispo.paramByName(QStringLiteral("CaseNo")).value = caseNo;
    dm().qryKRDispo.open();
  }
  // Every disposition has description 'Continued' and comments 'Back to court', which later
  // assertions look for. A next time is stored only with a next day, as a time on the 1899-12-30
  // date.
  void addDispo(const QString &caseNo, const QString &key, const QVariant &nextDay) {
    exec(QStringLiteral("INSERT INTO KRDISPO (BOOKNO, CASENO, DISPODESC, DISPOCOMMENTS, NEXTDISPODAY, NEXTDISPOTIME, "
                        "UNIQUEKEY) VALUES (:B, :C, 'Continued', 'Back to court', :D, :T, :K)"),
         {{"B", kBook}, {"C", caseNo}, {"D", nextDay},
          {"T", nextDay.isNull() ? QVariant() : QVariant(QStringLiteral("1899-12-30 09:30:00"))}, {"K", key}});
  }
  // Inserts a movement of type 'D' with DEST 'Old', so tests can tell untouched movements from
  // ones rewritten to 'Disposition Move'. The key is "MK" + no. An empty fkDispo binds NULL.
  void addMove(const QString &no, int moveInt, const QString &link, const QString &fkDispo = QString()) {
    exec(QStringLiteral("INSERT INTO KRMOVE (MOVENO, MOVEINT, BOOKNO, ECSOID, MOVETYPE, MOVELINK, FK_DISPO, DEST, "
                        "UNIQUEKEY) VALUES (:N, :I, :B, :E, 'D', :L, :F, 'Old', :K)"),
         {{"N", no}, {"I", moveInt}, {"B", kBook}, {"E", kPerson}, {"L", link},
          {"F", fkDispo.isEmpty() ? QVariant() : QVariant(fkDispo)}, {"K", QStringLiteral("MK") + no}});
  }
  // Runs `answer` on the modal look-up dialog once it shows.
  void onDialog(std::function<void(hv::ui::LookupDialog &)> answer) {
    // A zero-delay timer fires only when an event loop runs, which here is the modal dialog's own
    // loop, so the active modal widget is the dialog. Call this before the code that opens the
    // dialog. A failing QVERIFY leaves only the lambda, not the test.
    QTimer::singleShot(0, this, [answer] {
      auto *dialog = qobject_cast<hv::ui::LookupDialog *>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      answer(*dialog);
    });
  }

  // The suite again, with every suite connection through the FreeTDS driver
  // to the TDS test server (tests/support/tds), as at a site.
  void serveThroughTds() {
    // Tears down in the same order as cleanup() before building a suite whose connections go
    // through the TDS server. The server and any setup error are reported back through the two
    // arguments.
    employees.reset();
    numbers.reset();
    s.reset();
    QString notServed;
    s = std::make_unique<KarrowSuite>(hv::test::TdsTestServer::serving(server, &notServed));
    HV_NEED_TDS_SERVER(*server);
    QVERIFY2(notServed.isEmpty(), qPrintable(notServed));
    numbers = std::make_unique<TdtmJailGetNextNumber>();
    employees = std::make_unique<TdtmJailEmpMast>();
    // The booking row is inserted again on the new connections before any test data.
    addBooking();
    // Confirms the rebuilt module really talks the SQL Server dialect, so the test row is not
    // silently run on the embedded suite.
    QCOMPARE(dm().dbJAIL.dialect(), hv::db::Dialect::SqlServer);
  }
  void noServerErrors() {
    if (!server) return;
    // Any server log line containing "-> ERROR" fails the test, and all such lines are shown in
    // the failure message.
    const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
  }

 private slots:
  // A new suite per row, with only the booking row present.
  void init() {
    s = std::make_unique<KarrowSuite>();
    numbers = std::make_unique<TdtmJailGetNextNumber>();
    employees = std::make_unique<TdtmJailEmpMast>();
    addBooking();
  }
  void cleanup() {
    employees.reset();
    numbers.reset();
    s.reset();
    server.reset();
  }

  // Each row gives a case's flags and the CASE_STATE the cases query must compute, with "<null>"
  // where it yields no value. For instance, active with cancel, bond and fine all set is expected
  // null. Active and cancelled with only the bond satisfied still reads "Active".
  void caseState_data() {
    QTest::addColumn<QVariant>("active");
    QTest::addColumn<QVariant>("cancel");
    QTest::addColumn<QVariant>("bondSat");
    QTest::addColumn<QVariant>("fineSat");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<QString>("state");  // "<null>" for no value
    const QVariant on(1), off(0), none;
    QTest::newRow("fine paid, sentence served") << on << off << off << on << 2 << 0 << "Closed";
    QTest::newRow("active") << on << off << off << off << 0 << 0 << "Active";
    QTest::newRow("active, cancelled, bond paid") << on << on << on << off << 0 << 0 << "Active";
    QTest::newRow("active with all three set") << on << on << on << on << 0 << 0 << "<null>";
    QTest::newRow("inactive, not cancelled") << off << off << off << off << 0 << 0 << "Closed";
    QTest::newRow("inactive, nulls") << none << none << none << none << 0 << 0 << "Closed";
    QTest::newRow("inactive, fine paid, bond not") << off << off << off << on << 0 << 0 << "<null>";
    QTest::newRow("inactive, fine and bond paid") << off << off << on << on << 0 << 0 << "Closed";
    QTest::newRow("dismissed") << off << on << off << off << 0 << 0 << "Dismissed";
    QTest::newRow("sentenced, time left") << off << on << off << on << 2 << 5 << "Dismissed";
  }
  void caseState() {
    QFETCH(QVariant, active);
    QFETCH(QVariant, cancel);
    QFETCH(QVariant, bondSat);
    QFETCH(QVariant, fineSat);
    QFETCH(int, group);
    QFETCH(int, remaining);
    QFETCH(QString, state);
    // One case only, so the query's single row is the one under test.
    addCase(QStringLiteral("CASE0001"), 1, active, cancel, bondSat, fineSat, group, remaining);
    openBooking();
    QCOMPARE(dm().qryCases.recordCount(), 1);
    const hv::db::Field &f = dm().qryCases.fieldByName(QStringLiteral("CASE_STATE"));
    // A null field is mapped to the "<null>" marker so it can be compared with the data column.
    QCOMPARE(f.isNull() ? QStringLiteral("<null>") : f.asString(), state);
  }

  // Refused whenever the case is inactive or cancelled. Only active and not cancelled lets the add
  // question through.
  void closedCaseGuard_data() {
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("cancel");
    QTest::addColumn<bool>("refused");
    QTest::newRow("closed") << 0 << 0 << true;
    QTest::newRow("dismissed") << 0 << 1 << true;
    QTest::newRow("active but cancelled") << 1 << 1 << true;
    QTest::newRow("active") << 1 << 0 << false;
  }
  void closedCaseGuard() {
    QFETCH(int, active);
    QFETCH(int, cancel);
    QFETCH(bool, refused);
    addCase(QStringLiteral("CASE0001"), 1, active, cancel);
    openBooking();
    // Answering No means AddCharges returns false on both paths: after the refusal notice, or
    // after declining the add question.
    ScopedMessageResponder answers({hv::ui::mrNo});
    QVERIFY(!dm().AddCharges());
    const QString guard = QStringLiteral("A change can't be made to a canceled, closed or dismissed case. To do so, "
                                         "contact \r\nyour Supervisor.");
    // value(0) gives an empty string when no message was shown, so a missing refusal reads as not
    // refused.
    QCOMPARE(answers.texts().value(0) == guard, refused);
    if (!refused) QCOMPARE(answers.texts().value(0), QStringLiteral("Add new CHARGE record?"));
    // For a refused case DeleteCharges must also return false. For the active case either result
    // passes.
    QVERIFY(!dm().DeleteCharges() || !refused);
  }

  void chargeNumbersStartPerCase_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("embedded suite") << false;
    QTest::newRow("SQL Server") << true;
  }
  // CASE0001 already holds CHRG0001 and CHRG0002. A new charge on CASE0002 must still be CHRG0001
  // with CHARGEINT 1, which shows that charge numbers restart for each case.
  void chargeNumbersStartPerCase() {
    QFETCH(bool, sqlServer);
    if (sqlServer) serveThroughTds();
    addCase(QStringLiteral("CASE0001"), 1, 1, 0);
    addCase(QStringLiteral("CASE0002"), 2, 1, 0);
    exec(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, CASENO, BOOKNO, ECSOID, UNIQUEKEY) VALUES "
                        "('CHRG0001', 1, 'CASE0001', :B, :E, 'CH1'), ('CHRG0002', 2, 'CASE0001', :B, :E, 'CH2')"),
         {{"B", kBook}, {"E", kPerson}});
    openBooking();
    // Makes CASE0002 the current case, the one AddCharges adds to.
    QVERIFY(dm().qryCases.locate(QStringLiteral("CASENO"), QStringLiteral("CASE0002")));
    ScopedMessageResponder answers({hv::ui::mrYes});
    QVERIFY(dm().AddCharges());
    QCOMPARE(dm().xsKRCHARGENO, QStringLiteral("CHRG0001"));
    QCOMPARE(dm().qryCharges.fieldByName(QStringLiteral("PublicRecord")).asBoolean(), true);
    // Posts the new charge with its number. The row check then confirms its case, number and int,
    // with DV and HC stored as 0 and not NULL.
    PostWithRecordNumber(dm().qryCharges, TRecordNumberKind::Charge);
    QCOMPARE(rows("KRCHARGE", QStringLiteral("CASENO = 'CASE0002' AND CHARGENO = 'CHRG0001' AND CHARGEINT = 1 AND DV = 0 AND HC = 0")),
             1);
    noServerErrors();
  }

  void addsACase_data() { chargeNumbersStartPerCase_data(); }
  // With CASE0001 present the next case must be CASE0002 with CASEINT 2. CaseID copies UNIQUEKEY
  // and TransmitStatusKey starts at 1.
  void addsACase() {
    QFETCH(bool, sqlServer);
    if (sqlServer) serveThroughTds();
    addCase(QStringLiteral("CASE0001"), 1, 1, 0);
    openBooking();
    ScopedMessageResponder answers({hv::ui::mrYes});
    QVERIFY(dm().AddCaseRec());
    QCOMPARE(answers.texts().value(0), QStringLiteral("Add new CASE record?"));
    QCOMPARE(dm().xsKRCASENO, QStringLiteral("CASE0002"));
    QCOMPARE(dm().qryCases.fieldByName(QStringLiteral("CaseID")).asString(),
             dm().qryCases.fieldByName(QStringLiteral("UNIQUEKEY")).asString());
    QCOMPARE(dm().qryCases.fieldByName(QStringLiteral("TransmitStatusKey")).asInteger(), 1);
    PostWithRecordNumber(dm().qryCases, TRecordNumberKind::Case);
    QCOMPARE(rows("KRCASE", QStringLiteral("CASENO = 'CASE0002' AND CASEINT = 2")), 1);
    noServerErrors();
  }

  // answers feeds the message boxes in order, and questions is how many must be shown. A nonzero
  // group (3) means a sentence, which refuses after one notice. With charges three questions are
  // asked, without charges two, and any No stops the deletion.
  void deletesACase_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("charges");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("deleted");
    const int y = hv::ui::mrYes, n = hv::ui::mrNo;
    QTest::newRow("sentence refused") << 3 << true << QList<int>{} << 1 << false;
    QTest::newRow("No to the charges question") << 0 << true << QList<int>{n} << 1 << false;
    QTest::newRow("No to the first delete question") << 0 << true << QList<int>{y, n} << 2 << false;
    QTest::newRow("No to the second delete question") << 0 << true << QList<int>{y, y, n} << 3 << false;
    QTest::newRow("all Yes") << 0 << true << QList<int>{y, y, y} << 3 << true;
    QTest::newRow("without charges, two questions") << 0 << false << QList<int>{y, y} << 2 << true;
  }
  void deletesACase() {
    QFETCH(int, group);
    QFETCH(bool, charges);
    QFETCH(QList<int>, answers);
    QFETCH(int, questions);
    QFETCH(bool, deleted);
    // CASE0001 is the one deleted. CASE0002 stays active, so the booking must still count as
    // having pending cases afterwards.
    addCase(QStringLiteral("CASE0001"), 1, 1, 0, QVariant(), QVariant(), group, 10);
    addCase(QStringLiteral("CASE0002"), 2, 1, 0);
    if (charges)
      exec(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, CASENO, BOOKNO, UNIQUEKEY) VALUES "
                          "('CHRG0001', 1, 'CASE0001', :B, 'CH1')"),
           {{"B", kBook}});
    exec(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, CASENO, VICECSOID, UNIQUEKEY) VALUES (:B, 'CASE0001', 'V1', "
                        "'VIC1')"),
         {{"B", kBook}});
    // Two dispositions of CASE0001, one with a next day and one without. Both must go with the
    // case.
    addDispo(QStringLiteral("CASE0001"), QStringLiteral("DISPO1"), QStringLiteral("2030-01-02 00:00:00"));
    addDispo(QStringLiteral("CASE0001"), QStringLiteral("DISPO2"), QVariant());
    // MOV0001 and MOV0002 hang off the dispositions, and MOV0003 links to the case's key
    // CKCASE0001. MOV0004's link 'OTHER' ties it to none of them, so it alone must survive a full
    // deletion.
    addMove(QStringLiteral("MOV0001"), 1, QStringLiteral("DISPO1"), QStringLiteral("DISPO1"));
    addMove(QStringLiteral("MOV0002"), 2, QStringLiteral("DISPO2"), QStringLiteral("DISPO2"));
    addMove(QStringLiteral("MOV0003"), 3, QStringLiteral("CKCASE0001"));
    addMove(QStringLiteral("MOV0004"), 4, QStringLiteral("OTHER"));
    openBooking();
    // Moves to the first case row before the deletion.
    dm().qryCases.first();
    ScopedMessageResponder responder(answers);
    QCOMPARE(dm().DeleteCaseRecord(kBook, QStringLiteral("CASE0001")), deleted);
    // On failure, shows every message text, joined by '|'.
    QVERIFY2(responder.requests().size() == questions, qPrintable(responder.texts().join(u'|')));
    if (group != 0)
      QCOMPARE(responder.texts().value(0),
               QStringLiteral("This Case has a Sentence.\r\nYou must delete the Sentence before deleting the Case."));
    // A refused or stopped deletion must leave every row. A full one leaves only MOV0004 and
    // CASE0002.
    const int expectRemaining = deleted ? 0 : 1;
    QCOMPARE(rows("KRCASE", QStringLiteral("CASENO = 'CASE0001'")), expectRemaining);
    QCOMPARE(rows("KRCHARGE"), deleted || !charges ? 0 : 1);
    QCOMPARE(rows("KRVICTIM"), expectRemaining);
    QCOMPARE(rows("KRDISPO"), deleted ? 0 : 2);
    QCOMPARE(rows("KRMOVE"), deleted ? 1 : 4);
    QCOMPARE(rows("KRMOVE", QStringLiteral("MOVENO = 'MOV0004'")), 1);
    QCOMPARE(rows("KRCASE", QStringLiteral("CASENO = 'CASE0002'")), 1);
    // CASESPEND is re-derived after the deletion and stays 1 because CASE0002 is active.
    if (deleted) {
      // The other case is still active: the booking keeps pending cases.
      QCOMPARE(count(QStringLiteral("SELECT CASESPEND FROM KARROW WHERE BOOKNO = 'TCBOOK1'")), 1);
    }
  }

  // Deleting needs Yes to two questions. No to either keeps the disposition and its movement.
  void deletesADispositionWithItsMovements_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("Yes, Yes") << QList<int>{hv::ui::mrYes, hv::ui::mrYes} << true;
    QTest::newRow("No") << QList<int>{hv::ui::mrNo} << false;
    QTest::newRow("Yes, No") << QList<int>{hv::ui::mrYes, hv::ui::mrNo} << false;
  }
  void deletesADispositionWithItsMovements() {
    QFETCH(QList<int>, answers);
    QFETCH(bool, deleted);
    addCase(QStringLiteral("CASE0001"), 1, 1, 0);
    addDispo(QStringLiteral("CASE0001"), QStringLiteral("DISPO1"), QVariant());
    addMove(QStringLiteral("MOV0001"), 1, QStringLiteral("DISPO1"), QStringLiteral("DISPO1"));
    openBooking();
    openDispositions(QStringLiteral("CASE0001"));
    ScopedMessageResponder responder(answers);
    // Acts on the current row of the disposition query. The first question quotes its DISPODESC,
    // 'Continued'.
    QCOMPARE(dm().DeleteDispo(), deleted);
    QCOMPARE(responder.texts().value(0), QStringLiteral("Delete Disposition: Continued from the list?"));
    QCOMPARE(rows("KRDISPO"), deleted ? 0 : 1);
    // The movement whose FK_DISPO is DISPO1 is removed together with the disposition.
    QCOMPARE(rows("KRMOVE"), deleted ? 0 : 1);
  }

  // Three rows run on the embedded suite and one on SQL Server through TDS.
  void dispositionMovement_data() {
    QTest::addColumn<bool>("nextDay");
    QTest::addColumn<bool>("facility");
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("with next day") << true << true << false;
    QTest::newRow("without next day") << false << true << false;
    QTest::newRow("booking without facility") << true << false << false;
    QTest::newRow("with next day, SQL Server") << true << true << true;
  }
  void dispositionMovement() {
    QFETCH(bool, nextDay);
    QFETCH(bool, facility);
    QFETCH(bool, sqlServer);
    if (sqlServer) serveThroughTds();
    // No WHERE is needed since the booking is the only KARROW row. Clearing its facility makes the
    // module ask for one.
    if (!facility) exec(QStringLiteral("UPDATE KARROW SET FACICODE = NULL, FACILITY = NULL"));
    addCase(QStringLiteral("CASE0001"), 1, 1, 0);
    // An existing movement with link 'X', so the new one must be numbered MOV0002 with MOVEINT 2.
    addMove(QStringLiteral("MOV0001"), 1, QStringLiteral("X"));
    addDispo(QStringLiteral("CASE0001"), QStringLiteral("DISPO1"),
             nextDay ? QVariant(QStringLiteral("2030-01-02 00:00:00")) : QVariant());
    openBooking();
    openDispositions(QStringLiteral("CASE0001"));
    // The OK answers cover the facility notice. With a facility, no message may appear at all.
    ScopedMessageResponder responder({hv::ui::mrOk, hv::ui::mrOk});
    QString chosen;
    // The test expects the look-up to open on the facility table's first row, so clicking OK picks
    // this FACILITYID.
    if (!facility) {
      dtmJAILCFG->tblCFGFACI.open();
      dtmJAILCFG->tblCFGFACI.first();
      chosen = dtmJAILCFG->tblCFGFACI.fieldByName(QStringLiteral("FACILITYID")).asString();
      onDialog([](hv::ui::LookupDialog &d) { d.okButton()->click(); });
    }
    QVERIFY(dm().AddDispositionMove(kBook, kPerson));
    // The new movement copies the disposition's comments and the booking's age (33), and uses
    // 'Disposition Move' as DEST and 'NONE' as COURT.
    QCOMPARE(rows("KRMOVE", QStringLiteral("MOVENO = 'MOV0002' AND MOVEINT = 2 AND MOVETYPE = 'D' AND MOVELINK = 'DISPO1' AND FK_DISPO = 'DISPO1' AND DEST = 'Disposition Move' AND COURT = 'NONE' AND APPROX_AGE = 33 AND COMMENTS = 'Back to court' AND COMPLETE = 0 AND CANCELED = 0")),
             1);
    // Its flags stored, none left NULL: not released, no victim update.
    QCOMPARE(rows("KRMOVE", QStringLiteral("MOVENO = 'MOV0002' AND RELEASED = 0 AND VIC_UPDATE = 0 AND [UPDATE] = 0 AND "
                                          "FIRSTAPPEAR = 0")),
             1);
    // A scheduled date is stored only when the disposition has a next day.
    QCOMPARE(rows("KRMOVE", QStringLiteral("MOVENO = 'MOV0002' AND SCHMOVDATE IS NOT NULL")),
             nextDay ? 1 : 0);
    if (facility) {
      QCOMPARE(rows("KRMOVE", QStringLiteral("MOVENO = 'MOV0002' AND FACICODE = 'MAIN'")), 1);
      QVERIFY(responder.requests().isEmpty());
    } else {
      QCOMPARE(responder.texts().value(0),
               QStringLiteral("This inmate has not been assigned to a facility.  Please select one."));
      QCOMPARE(s->scalar(QStringLiteral("SELECT FACICODE FROM KRMOVE WHERE MOVENO = 'MOV0002'")).toString(), chosen);
      // The booking row carries the facility too, left for its owner to save.
      QCOMPARE(dm().tblKarrow.fieldByName(QStringLiteral("FACICODE")).asString(), chosen);
      // The chosen facility is written into tblKarrow and left in Edit state, not posted.
      QVERIFY(dm().tblKarrow.state() == hv::db::DataSetState::Edit);
    }
    noServerErrors();
  }

  // Cancelling the facility choice must make AddDispositionMove fail without storing any movement.
  // One OK answer covers the notice shown first.
  void facilityChooserCancelled() {
    exec(QStringLiteral("UPDATE KARROW SET FACICODE = NULL, FACILITY = NULL"));
    addCase(QStringLiteral("CASE0001"), 1, 1, 0);
    addDispo(QStringLiteral("CASE0001"), QStringLiteral("DISPO1"), QVariant());
    openBooking();
    openDispositions(QStringLiteral("CASE0001"));
    ScopedMessageResponder responder({hv::ui::mrOk});
    onDialog([](hv::ui::LookupDialog &d) { d.cancelButton()->click(); });
    QVERIFY(!dm().AddDispositionMove(kBook, kPerson));
    QCOMPARE(rows("KRMOVE"), 0);
  }

  // Only a disposition with exactly one linked movement has that movement rewritten. With none or
  // two, nothing is created or changed, yet the call still returns true.
  void editDispositionMove_data() {
    QTest::addColumn<int>("moves");
    QTest::newRow("one") << 1;
    QTest::newRow("none") << 0;
    QTest::newRow("two") << 2;
  }
  void editDispositionMove() {
    QFETCH(int, moves);
    addCase(QStringLiteral("CASE0001"), 1, 1, 0);
    addDispo(QStringLiteral("CASE0001"), QStringLiteral("DISPO1"), QStringLiteral("2030-03-04 00:00:00"));
    for (int i = 1; i <= moves; ++i)
      addMove(QStringLiteral("MOV000%1").arg(i), i, QStringLiteral("DISPO1"), QStringLiteral("DISPO1"));
    openBooking();
    openDispositions(QStringLiteral("CASE0001"));
    // No answers are queued here.
    ScopedMessageResponder responder;
    QVERIFY(dm().EditDispositionMove(QStringLiteral("DISPO1")));
    QCOMPARE(rows("KRMOVE", QStringLiteral("DEST = 'Disposition Move' AND COMMENTS = 'Back to court' AND SCHMOVDATE IS NOT NULL")),
             moves == 1 ? 1 : 0);
    // With two movements both keep DEST 'Old'. With one, that movement is rewritten, so none is
    // left with 'Old'.
    QCOMPARE(rows("KRMOVE", QStringLiteral("DEST = 'Old'")), moves == 1 ? 0 : moves);
  }

  // Pending only for an active, uncancelled case. The result is also stored in CASESPEND, with no
  // message shown.
  void casesPending_data() {
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("cancel");
    QTest::addColumn<bool>("pending");
    QTest::newRow("active") << 1 << 0 << true;
    QTest::newRow("closed") << 0 << 0 << false;
    QTest::newRow("active, cancelled") << 1 << 1 << false;
  }
  void casesPending() {
    QFETCH(int, active);
    QFETCH(int, cancel);
    QFETCH(bool, pending);
    addCase(QStringLiteral("CASE0001"), 1, active, cancel);
    openBooking();
    ScopedMessageResponder responder;
    QCOMPARE(dm().CheckIfCasesPending(), pending);
    QVERIFY2(responder.requests().isEmpty(), qPrintable(responder.texts().join(u'|')));
    QCOMPARE(count(QStringLiteral("SELECT CASESPEND FROM KARROW WHERE BOOKNO = 'TCBOOK1'")), pending ? 1 : 0);
  }

  // The case's victims as the case frame opens them.
  void openVictims() {
    dm().qryVictims.close();
    // The Where macro filters on the booking only, not on a case.
    dm().qryVictims.macroByName(QStringLiteral("Where")).value = QStringLiteral("v.BookNo = 'TCBOOK1'");
    dm().qryVictims.open();
  }

  // An empty chosen value means the search returns nobody. Only the "LA" right is refused for a
  // visitor. Every path that adds a victim first shows the relationship dialog.
  void victimFromThePersonIndex_data() {
    QTest::addColumn<QString>("chosen");     // the person the search gives back
    QTest::addColumn<bool>("visitor");       // the person is on the inmate's visitor list
    QTest::addColumn<bool>("victim");        // the person is already a victim
    QTest::addColumn<QString>("right");      // add-visitor-as-victim right
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("message");
    const QString onVisitors = QStringLiteral(
        "This person is on the visitors list of the inmate.  Do\r\nyou still wish to add this person as a victim?");
    QTest::newRow("nobody chosen") << "" << false << false << "FA" << QList<int>{} << false << "";
    QTest::newRow("a new victim") << "TCVIC1" << false << false << "FA" << QList<int>{} << true << "";
    QTest::newRow("already a victim") << "TCVIC1" << false << true << "FA" << QList<int>{} << false
                                      << "This person is already on the victims list.";
    QTest::newRow("a visitor, no right")
        << "TCVIC1" << true << false << "LA" << QList<int>{} << false
        << "This person is on the visitor list of the inmate.\r\n You do not have access rights to add a Visitor to "
           "the Victims list.";
    QTest::newRow("a visitor, Yes") << "TCVIC1" << true << false << "FA" << QList<int>{hv::ui::mrYes} << true << onVisitors;
    QTest::newRow("a visitor, No") << "TCVIC1" << true << false << "FA" << QList<int>{hv::ui::mrNo} << false << onVisitors;
  }
  // A victim picked in the person index, with a relationship that must be
  // chosen, on the case in view.
  void victimFromThePersonIndex() {
    QFETCH(QString, chosen);
    QFETCH(bool, visitor);
    QFETCH(bool, victim);
    QFETCH(QString, right);
    QFETCH(QList<int>, answers);
    QFETCH(bool, added);
    QFETCH(QString, message);
    // The case gets an ARRESTNO so the stored victim row can be checked for it.
    addCase(QStringLiteral("CASE0001"), 1, true, false);
    exec(QStringLiteral("UPDATE KRCASE SET ARRESTNO = 'TCARREST1' WHERE BOOKNO = 'TCBOOK1'"));
    if (visitor)
      exec(QStringLiteral("INSERT INTO KRVISIT (VisitNo, INM_BOOKNO, VECSOID, STATUS, UNIQUEKEY) VALUES (1, 'TCBOOK1', "
                          "'TCVIC1', 1, 'TCVISIT1')"));
    if (victim)
      exec(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, UNIQUEKEY) VALUES "
                          "('TCBOOK1', 'TCMNI1', 'CASE0001', 'TCVIC1', 'OTHER', 'TCVICTIM1')"));
    // Loads the test double link library. TestDouble_SetAnswer sets the person number that the
    // person search returns.
    hv::test::LoadedDouble link(s->suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    QVERIFY(link.isLoaded());
    link.fn<void (*)(const char *)>("TestDouble_SetAnswer")(chosen.toUtf8().constData());
    openBooking();
    openVictims();
    dm().xsKRCASENO = QStringLiteral("CASE0001");
    dm().xsAddVisitorAsVictim = right;
    const int before = rows("KRVICTIM");
    // The relationship dialog has no Cancel: closing it shows it again.
    QString relationship;
    int shown = 0;
    hv::test::whenModal([&](QWidget *w) {
      auto *d = qobject_cast<hv::ui::LookupDialog *>(w);
      if (!d) return;
      ++shown;
      QVERIFY(!d->cancelButton()->isVisible());
      d->reject();
      hv::test::whenModal([&](QWidget *again) {
        auto *d2 = qobject_cast<hv::ui::LookupDialog *>(again);
        if (!d2) return;
        ++shown;
        d2->dataSet()->last();
        relationship = d2->dataSet()->fieldByName(QStringLiteral("RELATIONSHIP")).asString();
        d2->okButton()->click();
      });
    }, nullptr, 2000);
    ScopedMessageResponder responder(answers);
    QCOMPARE(dm().AddVictimFromMNI(), added);
    // Briefly runs the event loop so any pending modal handler finishes before the libraries are
    // unloaded.
    hv::test::runEventLoop(20);
    UnloadLinkLibraries();
    // The search must be called with description 'Inmate Victims List' and no number.
    QCOMPARE(link.textOf("TestDouble_LastDescription"), QStringLiteral("Inmate Victims List"));
    QCOMPARE(link.textOf("TestDouble_LastNumber"), QString());
    QCOMPARE(responder.texts().value(0), message);
    QCOMPARE(rows("KRVICTIM") - before, added ? 1 : 0);
    // A refused or cancelled add must never reach the relationship dialog.
    QVERIFY(added ? shown >= 2 : shown == 0);  // shown again after the refusal
    if (!added) return;
    QVERIFY(!relationship.isEmpty());
    // The stored victim carries the booking, person, case, arrest number and chosen relationship,
    // with VIC_UPDATE 1 and NOTIFYOFREL 0.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRVICTIM WHERE BOOKNO = 'TCBOOK1' AND ECSOID = 'TCMNI1' AND "
                                  "CASENO = 'CASE0001' AND VICECSOID = 'TCVIC1' AND ARRESTNO = 'TCARREST1' AND "
                                  "VIC_UPDATE = 1 AND NOTIFYOFREL = 0 AND RELATIONSHIP = '%1'")
                       .arg(relationship)),
             1);
    QCOMPARE(dm().xsVICMNINO, QStringLiteral("TCVIC1"));
  }

  // A null victimNo inserts no row. An empty string inserts a victim with an empty VICECSOID.
  void viewVictim_data() {
    QTest::addColumn<QVariant>("victimNo");  // null: no victim row
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("calls");
    QTest::newRow("no victim") << QVariant() << "There are no records available to view." << 0;
    QTest::newRow("no person number") << QVariant(QString()) << "There is no MNI No on the record you want to view." << 0;
    QTest::newRow("shown") << QVariant(QStringLiteral("TCVIC2")) << "" << 1;
  }
  // The victim's person record shown through the link library.
  void viewVictim() {
    QFETCH(QVariant, victimNo);
    QFETCH(QString, message);
    QFETCH(int, calls);
    if (victimNo.isValid())
      exec(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, UNIQUEKEY) VALUES ('TCBOOK1', "
                          "'TCMNI1', 'CASE0001', :V, 'TCVICTIM2')"),
           {{"V", victimNo}});
    hv::test::LoadedDouble link(s->suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    openBooking();
    openVictims();
    ScopedMessageResponder responder;
    // ViewVictimMNIRecord returns false in every row, even when the record is shown. The double's
    // call count tells the cases apart.
    QVERIFY(!dm().ViewVictimMNIRecord());
    UnloadLinkLibraries();
    QCOMPARE(responder.texts().value(0), message);
    QCOMPARE(link.intOf("TestDouble_Calls"), calls);
    if (calls) {
      QCOMPARE(link.textOf("TestDouble_LastNumber"), QStringLiteral("TCVIC2"));
      QCOMPARE(link.textOf("TestDouble_LastDescription"), QStringLiteral("Jail Booking"));
      // The victims query must still be open after the record is viewed.
      QVERIFY(dm().qryVictims.active());
    }
  }
};

// The generated main runs the slots. The moc include that follows is needed because Q_OBJECT is
// declared in this source file.
QTEST_MAIN(TestKarrowCases)
#include "test_karrow_cases.moc"
