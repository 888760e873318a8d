// An arrest report's charges, bond and victims imported into a booking's
// case, as the record view's arrest-report picker does it, on a demo suite.
#include <QTest>

#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/forms/jailwindows.h"
#include "platform/ui/progressbar.h"
#include "karrow_fixture.h"
#include "platform/ui/messagebox.h"
#include "record_details/dmJailArrest.h"
#include "support/testsql.h"

using hv::ui::ScopedMessageResponder;
using hv::db::DataSet;
using karrow_test::KarrowSuite;

namespace {

// Every row these tests add to the booking database carries this booking number, which init uses
// to clear them again.
const QString kBook = QStringLiteral("TIBOOK1");
const QString kCase = QStringLiteral("CASE0001");

}  // namespace

class TestKarrowImport : public QObject {
  Q_OBJECT
  std::unique_ptr<KarrowSuite> s;
  std::unique_ptr<TdtmJailGetNextNumber> numbers;
  // pickReport positions this module's report query on the chosen report before each import.
  std::unique_ptr<TdtmJailArrest> arrestDm;
  // A separate connection to the ARREST database for setting up and reading back report rows.
  hv::db::Connection arrest;
  QString person, arrestNo, victim;

  TdtmKarrow &dm() { return s->karrow(); }
  void exec(const QString &sql, const hv::db::ParamValues &p = {}) { s->execute(sql, p); }
  // Runs the statement on the test's own ARREST connection inside hv::test::ownSql.
  void execArrest(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { arrest.execute(sql, p); });
  }
  // Returns the first column of the first row, or a null QVariant when the query yields nothing.
  QVariant arrestScalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    const hv::test::TestOwnSql ownSql;
    const auto rs = arrest.select(sql, p);
    return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
  }
  // Binds :B to kBook, so the SQL passed in must use that parameter.
  int count(const QString &sql) { return s->scalar(sql, {{"B", kBook}}).toInt(); }
  // The column name is pasted into the SQL; the value comes from the first case row of the
  // booking.
  QVariant caseValue(const char *column) {
    return s->scalar(QStringLiteral("SELECT %1 FROM KRCASE WHERE BOOKNO = :B").arg(QLatin1String(column)),
                     {{"B", kBook}});
  }

  // The report's bond columns: every flag cleared, then `flags` set.
  void setBond(const QStringList &flags) {
    // Every bond flag is cleared and the fixed report values set: amounts of 500 and 2500, judge
    // and officer names, agency, court case number and OBTS.
    QString sets = QStringLiteral("JUDNONE = 0, JUDCASH = 0, JUDANY = 0, JUDPRO = 0, JUDPTRIQ = 0, JUDPTR = 0, "
                                  "JUDRORSIGN = 0, JUDOPTION8 = 0, JUDOPTION9 = 0, JUDOPTION10 = 0, LJBONDFLAG = 0, "
                                  "LEO_NONE = 0, LEO_ROR = 0, LEO_OPTION3 = 0, LEO_OPTION4 = 0, LEO_OPTION5 = 0, "
                                  "LEO_OPTION6 = 0, LEO_OPTION7 = 0, LEO_OPTION8 = 0, LEO_OPTION9 = 0, "
                                  "LEO_OPTION10 = 0, LEOBOND = 500, JUDBOND = 2500, SENTJUDGE = 'JUDGE SENT', "
                                  "RCVDJUDGE = 'JUDGE RCVD', ARROFFNAME = 'OFFICER ONE', REPOFFAGENCY = 'HCSO', "
                                  "COURTCASE = 'CR-26-77', OBTS = 'OBTS-9'");
    // Each name in flags is appended as "NAME = 1" after the list that set it to 0, e.g.
    // {"LEO_ROR"} adds ", LEO_ROR = 1".
    for (const QString &f : flags) sets += QStringLiteral(", ") + f + QStringLiteral(" = 1");
    execArrest(QStringLiteral("UPDATE Arrest SET %1 WHERE ARRESTNO = :A").arg(sets), {{"A", arrestNo}});
  }
  // Adds case CASE0001, active and not cancelled, with the given court case number; a null
  // QVariant stores no number.
  void addCase(const QVariant &courtCase) {
    exec(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, ACTIVE, CANCEL, COURTCASENUM, UNIQUEKEY)"
                        " VALUES (:C, 1, :B, :E, 1, 0, :N, :K)"),
         {{"C", kCase}, {"B", kBook}, {"E", person}, {"N", courtCase}, {"K", QStringLiteral("TICASEKEY")}});
  }
  // Sets the booking module's booking, person and user, reopens tblKarrow on the booking's keys
  // and marks it the table in use, then reopens the case list; tests call it again before a second
  // import so the module reads the saved case.
  void openBooking() {
    dm().xsKRNO = kBook;
    dm().xsKRMNINO = person;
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
  // The picker's progress window: six steps of one.
  void openProgress() {
    frmJail_Progress = new TfrmJail_Progress();
    frmJail_Progress->setAttribute(Qt::WA_DeleteOnClose);
    frmJail_Progress->prgJAIL->setMaximum(10);
    frmJail_Progress->prgJAIL->setStep(1);
    frmJail_Progress->prgJAIL->setPosition(0);
    frmJail_Progress->show();
  }
  // The officer's pick: the report current, both of its charges chosen.
  QList<int> pickReport() {
    SetParamsAndOpen(&arrestDm->qryArrest, QStringLiteral("ECSOID"), person);
    if (!arrestDm->qryArrest.locate(QStringLiteral("ARRESTNO"), arrestNo)) return {};
    return {0, 1};
  }

 private slots:
  // One suite for the whole run (the arrest module keeps the databases it
  // found first); each test starts from a booking without cases.
  void initTestCase() {
    s = std::make_unique<KarrowSuite>();
    numbers = std::make_unique<TdtmJailGetNextNumber>();
    arrestDm = std::make_unique<TdtmJailArrest>();
    arrest.setConnectionString(s->suite().connectionString(QStringLiteral("ARREST")));
  }
  // Released in the reverse order of creation.
  void cleanupTestCase() {
    arrestDm.reset();
    numbers.reset();
    s.reset();
  }
  // Child tables are cleared before KARROW, then the report is chosen, its charges replaced, and a
  // booking with no pending cases inserted.
  void init() {
    for (const char *table : {"KRCHARGE", "KRVICTIM", "KRCASE", "KARROW"})
      exec(QStringLiteral("DELETE FROM %1 WHERE BOOKNO = :B").arg(QLatin1String(table)), {{"B", kBook}});
    exec(QStringLiteral("DELETE FROM JAILTRANSLOG WHERE KEY1 = :B"), {{"B", kBook}});
    {
      const hv::test::TestOwnSql ownSql;
      const auto rs = arrest.select(QStringLiteral(
          "SELECT TOP 1 P.ECSOID, P.ARRESTNO, V.ECSOID FROM Arr_Per P INNER JOIN Arr_Per V ON V.ARRESTNO = P.ARRESTNO"
          " AND V.CODE = 'V' WHERE P.CODE = 'A' ORDER BY P.ARRESTNO"));
      // A QVERIFY failure in init returns at once and fails the test that follows.
      QVERIFY(!rs.rows.empty());
      person = rs.rows.front().value(0).toString();
      arrestNo = rs.rows.front().value(1).toString();
      victim = rs.rows.front().value(2).toString();
    }
    // Two charges on the report.
    execArrest(QStringLiteral("DELETE FROM Arr_Afss WHERE ARRESTNO = :A"), {{"A", arrestNo}});
    // i = 1 gives NUM1, FSN.1, a bond of 100 and key TIAFSS1; i = 2 gives NUM2, FSN.2, 200 and
    // TIAFSS2.
    for (int i = 1; i <= 2; ++i)
      execArrest(QStringLiteral("INSERT INTO Arr_Afss (ARRESTNO, CHARGENUM, GOC, FSN, COUNTS, FSDESC, DV, HC, BONDAMT, "
                                "UNIQUEKEY) VALUES (:A, :N, 'F', :F, 1, 'Charge text', 0, 1, :M, :K)"),
                 {{"A", arrestNo}, {"N", QStringLiteral("NUM%1").arg(i)}, {"F", QStringLiteral("FSN.%1").arg(i)},
                  {"M", 100 * i}, {"K", QStringLiteral("TIAFSS%1").arg(i)}});
    exec(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, FNAME, AGE, FACICODE, FACILITY, CASESPEND, "
                        "UNIQUEKEY) VALUES (:B, :E, 'IMPORT', 'FIRST', 33, 'MAIN', 'Main Jail', 0, :K)"),
         {{"B", kBook}, {"E", person}, {"K", QStringLiteral("K") + kBook}});
  }
  void cleanup() {
    // Removes the trigger failingChargeChangesNothing adds, clears the booking number the import
    // wrote into the report, and closes every dataset so openBooking starts fresh.
    exec(QStringLiteral("DROP TRIGGER IF EXISTS TI_REFUSE"));
    execArrest(QStringLiteral("UPDATE Arrest SET KARROWNO = NULL WHERE ARRESTNO = :A"), {{"A", arrestNo}});
    for (DataSet *ds : dm().DataSets()) ds->close();
  }

  // With both officer and judge flags set only the officer's bond is taken; with LEO_NONE the case
  // is marked no bond yet still gets the officer amount of 500; the judge name is the report's
  // SENTJUDGE.
  void bond_data() {
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<bool>("leo");
    QTest::addColumn<bool>("judge");
    QTest::addColumn<bool>("none");
    QTest::addColumn<double>("leoAmount");
    QTest::addColumn<double>("judgeAmount");
    QTest::addColumn<QString>("judgeName");
    QTest::newRow("officer") << QStringList{"LEO_ROR"} << true << false << false << 500.0 << 0.0 << QString();
    QTest::newRow("judge") << QStringList{"JUDCASH"} << false << true << false << 0.0 << 2500.0 << "JUDGE SENT";
    QTest::newRow("officer and judge: officer's only")
        << QStringList{"LEO_OPTION3", "JUDANY"} << true << false << false << 500.0 << 0.0 << QString();
    QTest::newRow("no bond") << QStringList{"LEO_NONE"} << false << false << true << 500.0 << 0.0 << QString();
    QTest::newRow("nothing") << QStringList{} << false << false << false << 0.0 << 0.0 << QString();
  }
  void bond() {
    QFETCH(QStringList, flags);
    QFETCH(bool, leo);
    QFETCH(bool, judge);
    QFETCH(bool, none);
    QFETCH(double, leoAmount);
    QFETCH(double, judgeAmount);
    QFETCH(QString, judgeName);
    setBond(flags);
    addCase(QVariant());
    openBooking();
    const QList<int> picked = pickReport();
    QCOMPARE(picked.size(), 2);
    ScopedMessageResponder answers;
    // On failure the texts of any message boxes are shown joined by '|'.
    const bool imported = dm().ImportArrestCharges(picked);
    QVERIFY2(imported, qPrintable(answers.texts().join(u'|')));
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(caseValue("BONDLEO").toBool(), leo);
    QCOMPARE(caseValue("BONDJUD").toBool(), judge);
    QCOMPARE(caseValue("BONDNONE").toBool(), none);
    QCOMPARE(caseValue("BONDLEOAMOUNT").toDouble(), leoAmount);
    QCOMPARE(caseValue("BONDJUDGEAMOUNT").toDouble(), judgeAmount);
    QCOMPARE(caseValue("BONJUDNAME").toString(), judgeName);
    QCOMPARE(caseValue("ARRESTNO").toString(), arrestNo);
    // The agency name is stored in its long form, not as the report's REPOFFAGENCY code HCSO.
    QCOMPARE(caseValue("AGENCYNAME").toString(), QStringLiteral("Halvern County Sheriff's Office"));
    QCOMPARE(caseValue("OBTS").toString(), QStringLiteral("OBTS-9"));
    // Both charges, numbered in the case, with the report's values.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :B AND CASENO = 'CASE0001'")), 2);
    // Charges are numbered CHRG0001 and CHRG0002 in report order: the second holds FSN.2 and the
    // first holds the report's bond of 100.
    QCOMPARE(s->scalar(QStringLiteral("SELECT FSN FROM KRCHARGE WHERE BOOKNO = :B AND CHARGENO = 'CHRG0002'"),
                       {{"B", kBook}})
                 .toString(),
             QStringLiteral("FSN.2"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT BONDCHARGEAMOUNT FROM KRCHARGE WHERE BOOKNO = :B AND CHARGENO = "
                                      "'CHRG0001'"),
                       {{"B", kBook}})
                 .toDouble(),
             100.0);
    // The report's victim, and one audit row for the case, each charge and the victim.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRVICTIM WHERE BOOKNO = :B AND CASENO = 'CASE0001'")), 1);
    // Four log rows: one for the case, one for each of the two charges and one for the victim.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE KEY1 = :B AND NOTE2 LIKE 'Import Arrest "
                                  "Reports:%'")),
             4);
    // The booking number went back into the report.
    QCOMPARE(arrestScalar(QStringLiteral("SELECT KARROWNO FROM Arrest WHERE ARRESTNO = :A"), {{"A", arrestNo}})
                 .toString(),
             kBook);
  }

  // A missing court case number or the 000-0000 placeholder is replaced by the report's CR-26-77;
  // any other number stays.
  void courtCaseNumber_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QVariant() << "CR-26-77";
    QTest::newRow("placeholder 000-0000") << QVariant(QStringLiteral("000-0000")) << "CR-26-77";
    QTest::newRow("a number of its own") << QVariant(QStringLiteral("CR-25-01")) << "CR-25-01";
  }
  void courtCaseNumber() {
    QFETCH(QVariant, stored);
    QFETCH(QString, expected);
    setBond({});
    addCase(stored);
    openBooking();
    ScopedMessageResponder answers;
    QVERIFY(dm().ImportArrestCharges(pickReport()));
    QCOMPARE(caseValue("COURTCASENUM").toString(), expected);
  }

  // A victim already on the case is updated rather than added: one row remains, its relationship
  // and release notice stay, VIC_UPDATE becomes true and ARRESTNO is filled.
  void listedVictimUpdated() {
    setBond({});
    addCase(QVariant());
    exec(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, VIC_UPDATE, NOTIFYOFREL,"
                        " UNIQUEKEY) VALUES (:B, :E, :C, :V, 'NEIGHBOR', 0, 1, 'TIVICKEY')"),
         {{"B", kBook}, {"E", person}, {"C", kCase}, {"V", victim}});
    openBooking();
    dm().qryVictims.close();
    // The Where macro names the booking and case as literals, which must match kBook and kCase.
    dm().qryVictims.macroByName(QStringLiteral("Where")).value =
        QStringLiteral("v.BookNo = 'TIBOOK1' AND v.CaseNo = 'CASE0001'");
    dm().qryVictims.open();
    ScopedMessageResponder answers;
    QVERIFY(dm().ImportArrestCharges(pickReport()));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRVICTIM WHERE BOOKNO = :B")), 1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT RELATIONSHIP FROM KRVICTIM WHERE UNIQUEKEY = 'TIVICKEY'")).toString(),
             QStringLiteral("NEIGHBOR"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT VIC_UPDATE FROM KRVICTIM WHERE UNIQUEKEY = 'TIVICKEY'")).toBool(), true);
    // The officer's "Notify of Release" stays.
    QCOMPARE(s->scalar(QStringLiteral("SELECT NOTIFYOFREL FROM KRVICTIM WHERE UNIQUEKEY = 'TIVICKEY'")).toBool(),
             true);
    QCOMPARE(s->scalar(QStringLiteral("SELECT ARRESTNO FROM KRVICTIM WHERE UNIQUEKEY = 'TIVICKEY'")).toString(),
             arrestNo);
  }

  // The same report imported again into its case: no charge twice, no
  // bond amount added twice, the victim listed once.
  void secondImportAddsNothing_data() {
    // caseBond sets xbCaseBond on the booking module; with either setting a second import must
    // leave the bond amount as the first import left it.
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<bool>("caseBond");
    QTest::addColumn<QString>("amountColumn");
    QTest::newRow("officer's bond added to the case's") << QStringList{"LEO_ROR"} << true << "BONDLEOAMOUNT";
    QTest::newRow("judge's bond") << QStringList{"JUDCASH"} << true << "BONDJUDGEAMOUNT";
    QTest::newRow("officer's bond set") << QStringList{"LEO_ROR"} << false << "BONDLEOAMOUNT";
  }
  void secondImportAddsNothing() {
    QFETCH(QStringList, flags);
    QFETCH(bool, caseBond);
    QFETCH(QString, amountColumn);
    setBond(flags);
    addCase(QVariant());
    openBooking();
    // Set after openBooking, just before the import.
    dm().xbCaseBond = caseBond;
    ScopedMessageResponder answers;
    QVERIFY(dm().ImportArrestCharges(pickReport()));
    // The first import must store a positive amount, which the second import must not change.
    const double amount = caseValue(amountColumn.toLatin1().constData()).toDouble();
    QVERIFY(amount > 0);
    // Reopened so the second import sees the case and charges the first one saved.
    openBooking();
    QVERIFY(dm().ImportArrestCharges(pickReport()));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :B")), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRVICTIM WHERE BOOKNO = :B")), 1);
    QCOMPARE(caseValue(amountColumn.toLatin1().constData()).toDouble(), amount);
    QCOMPARE(answers.texts(), QStringList());
  }

  // A new case, not yet saved, gets its number as it is stored with the import.
  void newCase() {
    setBond({});
    openBooking();
    {
      // AddCaseRec asks a question, answered Yes here; the new case is not stored until the import
      // saves it.
      ScopedMessageResponder yes({hv::ui::mrYes});
      QVERIFY(dm().AddCaseRec());
    }
    ScopedMessageResponder answers;
    openProgress();
    const int before = frmJail_Progress->prgJAIL->value();
    QVERIFY(dm().ImportArrestCharges(pickReport()));
    QVERIFY(frmJail_Progress);
    // A successful import advances the progress bar by six steps and leaves the window in place;
    // the test deletes it afterwards.
    QCOMPARE(frmJail_Progress->prgJAIL->value() - before, 6);
    delete frmJail_Progress;
    QCOMPARE(caseValue("CASENO").toString(), kCase);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :B AND CASENO = 'CASE0001'")), 2);
  }

  // The second charge refused by the database: nothing of the import stays.
  void failingChargeChangesNothing() {
    setBond({});
    openBooking();
    {
      ScopedMessageResponder yes({hv::ui::mrYes});
      QVERIFY(dm().AddCaseRec());
    }
    // The trigger aborts only the insert of the second charge, FSN.2, so the import fails part way
    // through.
    exec(QStringLiteral("CREATE TRIGGER TI_REFUSE BEFORE INSERT ON KRCHARGE WHEN NEW.FSN = 'FSN.2' "
                        "BEGIN SELECT RAISE(ABORT, 'charge refused'); END"));
    ScopedMessageResponder answers;
    openProgress();
    // The import returns false, leaves the progress window hidden or gone, and shows one message
    // with the database text ending in the procedure name.
    QVERIFY(!dm().ImportArrestCharges(pickReport()));
    QVERIFY(!frmJail_Progress || !frmJail_Progress->isVisible());
    delete frmJail_Progress;
    QCOMPARE(answers.texts().size(), 1);
    QVERIFY(answers.texts().front().contains(QStringLiteral("charge refused")));
    QVERIFY(answers.texts().front().endsWith(QStringLiteral(" Error On: TdtmKarrow.ImportArrestCharges")));
    // No case, charge, victim or log row stays, and the report does not get the booking number.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :B")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :B")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRVICTIM WHERE BOOKNO = :B")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE KEY1 = :B")), 0);
    QVERIFY(arrestScalar(QStringLiteral("SELECT KARROWNO FROM Arrest WHERE ARRESTNO = :A"), {{"A", arrestNo}})
                .toString() != kBook);
  }

  // The booking's case-related refresh opens the current report's charges
  // and persons when closed and shows rows added meanwhile.
  void caseRefreshKeepsTheReportCurrent() {
    // Both detail queries are closed first so the refresh must reopen them.
    arrestDm->qryArr_Afss.close();
    arrestDm->qryArr_Per.close();
    openBooking();
    dm().RefreshCaseReleatedTables();
    QVERIFY(arrestDm->qryArr_Afss.active());
    QVERIFY(arrestDm->qryArr_Per.active());
    // pickReport makes the report current; a size of 2 only means it was found.
    QCOMPARE(pickReport().size(), 2);
    QCOMPARE(arrestDm->qryArr_Afss.recordCount(), 2);
    const int persons = arrestDm->qryArr_Per.recordCount();
    QVERIFY(persons > 0);
    // A third charge added behind the module's back must appear after the next refresh, while the
    // person count stays the same.
    execArrest(QStringLiteral("INSERT INTO Arr_Afss (ARRESTNO, CHARGENUM, GOC, FSN, COUNTS, FSDESC, DV, HC, BONDAMT, "
                              "UNIQUEKEY) VALUES (:A, 'NUM3', 'F', 'FSN.3', 1, 'Charge text', 0, 1, 300, 'TIAFSS3')"),
               {{"A", arrestNo}});
    dm().RefreshCaseReleatedTables();
    QCOMPARE(arrestDm->qryArr_Afss.recordCount(), 3);
    QCOMPARE(arrestDm->qryArr_Per.recordCount(), persons);
  }
};

QTEST_MAIN(TestKarrowImport)
#include "test_karrowimport.moc"
