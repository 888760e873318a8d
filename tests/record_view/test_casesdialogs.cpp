// The windows the case record frame opens, on a demo booking: the charge
// editor (level and degree texts, duplicate statutes, mandatory counts, a
// charge left without a statute), the arrest-report picker (reports that
// may not be imported, the imported report hidden until shown) and the
// victims list (its audit rows).
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "devices/links/linklibraries.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_details/cases/fmChargeSelect.h"
#include "record_details/cases/fmKRArrestReports.h"
#include "record_details/cases/fmKRCharges.h"
#include "record_details/cases/fmKRVictimsList.h"
#include "record_details/dmJailArrest.h"
#include "record_view/fmDetails.h"
#include "recordview_fixture.h"
#include "support/failingwrites.h"
#include "support/gridfit.h"
#include "support/testsql.h"
#include "support/uitest.h"

using hv::ui::ScopedMessageResponder;
using hv::db::DataSet;
using recordview_test::Mode;

namespace {
// Case number that init writes afresh for every test; each charge the helpers add, and the
// charges() count, are tied to it together with the demo booking.
const QString kCase = QStringLiteral("CASE0092");
// UNIQUEKEY of that case row: positionCase locates the case by it, and init deletes by it before
// inserting the row again.
const QString kCaseKey = QStringLiteral("TCASEKEY00000000000092");
// Arrest number of the report the picker tests plant in the ARREST database; init also deletes any
// case whose ARRESTNO points at it, which clears a second case a failed importRefused row may
// leave behind.
const QString kReport = QStringLiteral("TESTARR0001");
}  // namespace

// QtTest suite over the case windows: initTestCase builds the shared suite, data module and arrest
// connection once; init rewrites case kCase and opens a record view before each test function (and
// before each data row); cleanup drops that view and turns the duplicate-charge setting back on.
// Rows that tests insert directly are removed by the tests themselves or by init's deletes;
// JAILTRANSLOG is never cleared, so audit checks compare counts taken before and after.
class TestCasesDialogs : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  // Data module whose qryArrest the tests open and position for the arrest-report picker; its
  // filter and the qryArr_Per_Victims parameter are read back to see what the picker did with it.
  std::unique_ptr<TdtmJailArrest> arrestDm;
  // Record view opened by init and reset by cleanup, so each test has its own.
  std::unique_ptr<TfrmKRInmRecView> view;
  // Direct connection to the ARREST database, used to plant and delete reports, persons and
  // charges outside any data module.
  hv::db::Connection arrest;
  // Demo booking number and the inmate's ECSOID, read once in initTestCase and used in every row
  // the tests insert.
  QString book, person;

  // First value of a query on the suite's connection; like every statement the test issues itself,
  // it goes through hv::test::ownSql.
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  // Statement with no result on the suite's connection, through ownSql as well.
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { s->execute(sql, p); });
  }
  // Statement on the arrest connection; the lambda returns 0 and the value is dropped.
  void ownArrest(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] {
      arrest.execute(sql, p);
      return 0;
    });
  }
  // Inserts charge chargeNo on kCase for the booking. CHARGEINT is the last four characters as a
  // number ("CHRG0002" gives 2), and UNIQUEKEY is "TCHG" plus chargeNo padded with '0' to 22
  // characters ("TCHGCHRG0001" is 12 long, so ten zeros follow). A null QVariant for fsn or counts
  // stores the charge without statute or counts.
  void addCharge(const QString &chargeNo, const QVariant &fsn, const QVariant &counts, const QString &acl = {},
                 const QString &acd = {}) {
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, CASENO, BOOKNO, ECSOID, FSN, FSDESC, COUNTS, ACL, "
                       "ACD, BONDCHARGEAMOUNT, PublicRecord, UNIQUEKEY) VALUES (:c, :i, :k, :b, :e, :f, 'TEST', :n, "
                       ":l, :d, 0, 1, :u)"),
        {{"c", chargeNo}, {"i", chargeNo.right(4).toInt()}, {"k", kCase}, {"b", book}, {"e", person}, {"f", fsn},
         {"n", counts}, {"l", acl}, {"d", acd}, {"u", (QStringLiteral("TCHG") + chargeNo).leftJustified(22, u'0')}});
  }
  // Makes case kCase current in the data module: its cases for the booking, then its charges, and
  // optionally charge chargeNo. xsKRCHARGENO is set even when chargeNo is empty. A failed QVERIFY
  // here records the failure and returns from this helper only.
  void positionCase(const QString &chargeNo = QString()) {
    TdtmKarrow &d = s->dm();
    SetParamsAndOpen(&d.qryCases, QStringLiteral("BookNo"), book);
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    d.xsKRCASENO = kCase;
    SetParamsAndOpen(&d.qryCharges, QStringLiteral("BookNo;CaseNo"), QVariantList{book, kCase});
    if (!chargeNo.isEmpty()) QVERIFY(d.qryCharges.locate(QStringLiteral("CHARGENO"), chargeNo));
    d.xsKRCHARGENO = chargeNo;
  }
  // Clicks a widget only after checking it exists and is enabled (the failure names it), lets
  // pending events run, then updates the actions so the enabled states a following check reads
  // come after this click.
  void click(QWidget *w) {
    QVERIFY(w);
    QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
    hv::ui::Action::updateAll();
  }
  // Any descendant widget with that objectName, or null, which click's QVERIFY reports.
  QWidget *child(QWidget *parent, const char *name) { return parent->findChild<QWidget *>(QLatin1String(name)); }
  // True while the dataset holds an unsaved record, whether an edited one or a new one.
  static bool editing(const DataSet &ds) {
    return ds.state() == hv::db::DataSetState::Edit || ds.state() == hv::db::DataSetState::Insert;
  }
  // A new charge of the case in the charge editor, edited, with a statute,
  // counts and a bond typed as the officer types them.
  void newChargeTyped(TfrmKRCharges &form, const QString &bond, const QString &counts = QStringLiteral("1")) {
    // Case current, no charge chosen.
    positionCase();
    {
      // AddCharges is answered Yes; the responder lives only for this block, so the boxes that
      // follow go to the later responders.
      ScopedMessageResponder answers({hv::ui::mrYes});
      QVERIFY(s->dm().AddCharges());
    }
    form.show();
    QApplication::processEvents();
    // Edit has to be pressed before a statute can be applied to the new charge.
    click(child(&form, "btnEditChargeRecord"));
    // Statute 812.014 with its description and codes applied as if picked; the FSN asserted later
    // in newChargeWhoseCommitFails comes from here.
    QVERIFY(form.ApplyStatute(QStringLiteral("812.014"), QStringLiteral("THEFT"), QStringLiteral("1234"),
                              QStringLiteral("1"), QStringLiteral("F"), QStringLiteral("C"), QString()));
    // (A bond below the one stored is warned about as it is left.)
    ScopedMessageResponder warned;
    // Counts first, then bond: each box takes the focus, its text is selected so the typed keys
    // replace it, and Tab leaves it, which is what runs the field's exit checks.
    for (auto [box, text] : {std::pair{form.dbedtCounts, counts}, std::pair{form.dbedtBondAmount, bond}}) {
      box->setFocus();
      box->selectAll();
      QTest::keyClicks(box, text);
      QTest::keyClick(box, Qt::Key_Tab);
    }
    // Lets events queued by the last Tab run before the caller continues.
    QApplication::processEvents();
  }
  // The victims list's rows: the booking's victims, on the one with `key`;
  // false when it is not among them.
  bool openBookingVictimsOn(const QString &key) {
    // The victims dataset is closed and its Where macro replaced so it lists the whole booking's
    // victims; the :VicBookNo parameter comes from the macro's text, so it is bound only after
    // setSql.
    DataSet &v = s->dm().qryVictims;
    v.close();
    v.macroByName(QStringLiteral("Where")).value = QStringLiteral("v.BookNo = :VicBookNo");
    v.setSql(v.sql());
    v.paramByName(QStringLiteral("VicBookNo")).value = book;
    v.open();
    return v.locate(QStringLiteral("UNIQUEKEY"), key);
  }
  // The picker open on the inmate's reports, the test's report current.
  void showTheReport(TfrmKRArrestReports &form) {
    // The inmate's reports are opened before the form shows; the test's report is located after it
    // shows, and events run on both sides so the form has followed the current report before the
    // caller acts.
    SetParamsAndOpen(&arrestDm->qryArrest, QStringLiteral("ECSOID"), person);
    form.show();
    QApplication::processEvents();
    QVERIFY(arrestDm->qryArrest.locate(QStringLiteral("ARRESTNO"), kReport));
    QApplication::processEvents();
  }
  // Charges stored on kCase for the booking; the tests use it to tell whether a save or import
  // wrote anything.
  int charges() {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE CASENO = :c AND BOOKNO = :b"),
                  {{"c", kCase}, {"b", book}})
        .toInt();
  }

  // The test's arrest report kReport of the inmate, made anew under
  // `reportKey` with its offense number and the inmate as its person, no
  // charges yet.
  void putReport(const QString &reportKey, const QVariant &offenseNo, const QString &personKey) {
    // Any earlier rows of kReport are removed from all three tables, so the report has exactly the
    // person and charges the caller then adds.
    ownArrest(QStringLiteral("DELETE FROM Arrest WHERE ARRESTNO = :a"), {{"a", kReport}});
    ownArrest(QStringLiteral("DELETE FROM Arr_Per WHERE ARRESTNO = :a"), {{"a", kReport}});
    ownArrest(QStringLiteral("DELETE FROM Arr_Afss WHERE ARRESTNO = :a"), {{"a", kReport}});
    // FINISHED 'X', type 'A' and WARSTATUS 'N' are the values that importRefused shows pass the
    // finished and served checks, so a report made here can be imported.
    ownArrest(QStringLiteral("INSERT INTO Arrest (ARRESTTYPE, WARSTATUS, ARRESTNO, ECSOID, FINISHED, ARR_DATE, "
                             "OFFENSENO, UNIQUEKEY) VALUES ('A', 'N', :a, :e, 'X', '2026-12-01 00:00:00', :o, :k)"),
              {{"a", kReport}, {"e", person}, {"o", offenseNo}, {"k", reportKey}});
    // The person row is tied to the report by ArrestReportUniqueFKey = reportKey and carries
    // personKey as its own key.
    ownArrest(QStringLiteral("INSERT INTO Arr_Per (ArrestReportUniqueFKey, ARRESTNO, ARRESTTYPE, CODE, ECSOID, LNAME, "
                             "UNIQUEKEY) VALUES (:k, :a, 'A', 'A', :e, 'INMATE', :p)"),
              {{"k", reportKey}, {"a", kReport}, {"e", person}, {"p", personKey}});
  }

 private slots:
  // Installed once for the whole run; newChargeWhoseCommitFails turns refusals on for one database
  // file and off again.
  void initTestCase() {
    hv::test::installFailingWrites();
    s = std::make_unique<recordview_test::RecordViewSuite>();
    arrestDm = std::make_unique<TdtmJailArrest>();
    // Same ARREST database the suite's forms read, so rows planted here show up in the picker.
    arrest.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("ARREST")));
    book = s->demoBooking();
    // The inmate of the demo booking; the cases, charges, victims and reports all carry this
    // ECSOID.
    person = scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
  }
  // Released in reverse order of creation.
  void cleanupTestCase() {
    arrestDm.reset();
    s.reset();
  }
  void init() {
    // Charges first, then any copy of the case or any case pointing at kReport, then the case
    // again: ACTIVE 1, CANCEL 0, CASEINT 92.
    own(QStringLiteral("DELETE FROM KRCHARGE WHERE CASENO = :c"), {{"c", kCase}});
    own(QStringLiteral("DELETE FROM KRCASE WHERE UNIQUEKEY = :k OR ARRESTNO = :a"), {{"k", kCaseKey}, {"a", kReport}});
    own(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, ACTIVE, CANCEL, STATUS, UNIQUEKEY) "
                       "VALUES (:c, 92, :b, :e, 1, 0, 'FEL', :k)"),
        {{"c", kCase}, {"b", book}, {"e", person}, {"k", kCaseKey}});
    // A new view for each test; the case row already exists when it opens.
    view = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(view);
    // The Cases tab fills the officer's case rights.
    view->NavigateTabs(dfkCase);
  }
  void cleanup() {
    view.reset();
    // duplicateStatute turns this setting off; it is put back here because cleanup runs even when
    // a test stops on a failed check.
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("AllowDuplicateChargesOnCase"), true);
  }

  // ---- The charge editor ------------------------------------------------------------

  void levelAndDegree_data() {
    // Level and degree codes against the texts the two labels show: F is FELONY, M MISDEMEANOR, A,
    // B and C the first, second and third degree; an unknown level code leaves its label empty,
    // and empty codes leave both empty.
    QTest::addColumn<QString>("acl");
    QTest::addColumn<QString>("acd");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("degree");
    QTest::newRow("F B") << "F" << "B" << "FELONY" << "SECOND DEGREE";
    QTest::newRow("M A") << "M" << "A" << "MISDEMEANOR" << "FIRST DEGREE";
    QTest::newRow("other C") << "X" << "C" << "" << "THIRD DEGREE";
    QTest::newRow("none") << "" << "" << "" << "";
  }
  void levelAndDegree() {
    QFETCH(QString, acl);
    QFETCH(QString, acd);
    QFETCH(QString, level);
    QFETCH(QString, degree);
    // The charge is stored with the row's codes, then made current before the form opens.
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 1, acl, acd);
    positionCase(QStringLiteral("CHRG0001"));
    TfrmKRCharges form;
    form.show();
    QApplication::processEvents();
    QCOMPARE(form.lblACLDesc->text(), level);
    QCOMPARE(form.lblACDDesc->text(), degree);
    // The title has a space before the closing bracket after the book number, and the expected
    // text keeps it.
    QCOMPARE(form.windowTitle(), QStringLiteral("Charge # [CHRG0001] / Inmate: [%1] Book No # [%2 ]")
                                     .arg(s->dm().xsInmateFullName, book));
    // No Alt key may be shared by two controls of the form.
    QVERIFY(hv::ui::ambiguousShortcuts(&form).isEmpty());
    // The screenshot is taken once, on the felony row, at a fixed size.
    if (acl == QLatin1String("F")) {
      form.resize(1024, 740);
      hv::test::saveScreenshot(&form, QStringLiteral("charge-editor"));
    }
    // The form lives on the stack; done closes it with Cancel before the test ends.
    form.done(hv::ui::mrCancel);
  }

  void duplicateStatute_data() {
    QTest::addColumn<int>("statute");  // which of the table's first three statutes is picked
    QTest::addColumn<bool>("allowed");
    // Charges CHRG0001 and CHRG0002 carry the first two statutes and CHRG0002 is edited: picking
    // CHRG0001's statute is refused, picking its own or an unused third is accepted.
    QTest::newRow("another charge's statute") << 0 << false;
    QTest::newRow("its own statute") << 1 << true;
    QTest::newRow("a new statute") << 2 << true;
  }
  void duplicateStatute() {
    QFETCH(int, statute);
    QFETCH(bool, allowed);
    QStringList statutes;
    // The i-th active statute in FSN order, one query per offset.
    for (int i = 0; i < 3; ++i)
      statutes << scalar(QStringLiteral("SELECT FSN FROM CFG..FSS_AFIS WHERE ACTIVE = 1 ORDER BY FSN LIMIT 1 OFFSET %1").arg(i)).toString();
    // The test needs three active statutes; an empty entry stops it here.
    QVERIFY(!statutes.contains(QString()));
    const QString picked = statutes[statute];
    // False switches the duplicate check on for this test.
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("AllowDuplicateChargesOnCase"), false);
    addCharge(QStringLiteral("CHRG0001"), statutes[0], 1);
    addCharge(QStringLiteral("CHRG0002"), statutes[1], 1);
    positionCase(QStringLiteral("CHRG0002"));
    TfrmKRCharges form;
    form.show();
    QApplication::processEvents();
    click(child(&form, "btnEditChargeRecord"));
    // The handler for the next modal over the form is registered before the clicks that reach it:
    // it types the picked statute into the lookup's search box and presses OK.
    hv::test::whenModal([&](QWidget *w) {
      auto *dialog = qobject_cast<hv::ui::LookupDialog *>(w);
      QVERIFY(dialog);
      QTest::keyClicks(dialog->searchEdit(), picked);
      QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    }, &form);
    // Records every box raised while the statute is applied.
    ScopedMessageResponder answers;
    click(form.btnSelectCharge);
    // Accepted: no box, and the charge's FSN is the picked one. Refused: one box, and the FSN
    // stays CHRG0002's own.
    if (allowed) {
      QCOMPARE(answers.texts(), QStringList());
      QCOMPARE(s->dm().qryCharges.fieldByName(QStringLiteral("FSN")).asString(), picked);
    } else {
      QCOMPARE(answers.texts(), QStringList{QStringLiteral("This Charge has already been added to this Case.\r\nPlease "
                                                          "choose another Charge.")});
      QCOMPARE(s->dm().qryCharges.fieldByName(QStringLiteral("FSN")).asString(), statutes[1]);
    }
    form.done(hv::ui::mrCancel);
  }

  // A charge stored with COUNTS NULL is edited and saved unchanged: the save is refused with a
  // box, the form stays and the counts box is marked yellow.
  void countsAreMandatory() {
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), QVariant());
    positionCase(QStringLiteral("CHRG0001"));
    TfrmKRCharges form;
    form.show();
    QApplication::processEvents();
    click(child(&form, "btnEditChargeRecord"));
    ScopedMessageResponder answers;
    click(child(&form, "btnSaveAndExit"));
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Charge counts are mandatory.")});
    QVERIFY(form.isVisible());
    QVERIFY(form.dbedtCounts->styleSheet().contains(QStringLiteral("yellow")));
    // With counts the charge saves and its audit row is written.
    form.dbedtCounts->setFocus();
    QTest::keyClicks(form.dbedtCounts, QStringLiteral("2"));
    QTest::keyClick(form.dbedtCounts, Qt::Key_Tab);
    // Cleared so the second save is judged on its own boxes; none are checked, only that the form
    // closed and what was stored.
    answers.clear();
    click(child(&form, "btnSaveAndExit"));
    QVERIFY(!form.isVisible());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNTS FROM KRCHARGE WHERE CASENO = :c"), {{"c", kCase}}).toInt(), 2);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Save Charge Record CHRG0001'"))
                 .toInt(),
             1);
  }

  // CHRG0002 has no statute; Add Another Charge while it is current is refused with a box naming
  // it.
  void chargeWithoutStatuteHoldsTheNext() {
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 1);
    addCharge(QStringLiteral("CHRG0002"), QVariant(), 1);
    positionCase(QStringLiteral("CHRG0002"));
    TfrmKRCharges form;
    form.show();
    QApplication::processEvents();
    click(child(&form, "btnEditChargeRecord"));
    ScopedMessageResponder answers;
    click(form.btnAddAnotherCharge);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("You must enter a Charge for this \r\nCharge # : CHRG0002 "
                                                        "before entering another.")});
    form.done(hv::ui::mrCancel);
  }


  // A new charge whose save fails at the commit stays new, with what the
  // officer entered, nothing stored; the next Save So Far stores it once.
  void newChargeWhoseCommitFails() {
    // Bond 0, so no case bond amount changes with the new charge.
    TfrmKRCharges form;
    newChargeTyped(form, QStringLiteral("0"));
    DataSet &ch = s->dm().qryCharges;
    QCOMPARE(ch.state(), hv::db::DataSetState::Insert);
    // The new charge's number, kept to find its audit row after the second save.
    const QString chargeNo = ch.fieldByName(QStringLiteral("CHARGENO")).asString();
    ScopedMessageResponder answers;
    // Writes to JAIL.db are refused while Save So Far runs; failedWrites is read before turning it
    // off, and a count above 0 shows the save reached the database and was refused there.
    hv::test::failWritesTo(QStringLiteral("JAIL.db"));
    click(child(&form, "btnSaveSoFar"));
    const int refused = hv::test::failedWrites();
    hv::test::stopFailingWrites();
    QVERIFY(refused > 0);
    QCOMPARE(answers.texts().size(), 1);
    // One box, whose text ends with the name of the procedure that failed.
    QVERIFY2(answers.texts().first().endsWith(QStringLiteral(" / procedure: SaveRecord")), qPrintable(answers.texts().first()));
    // Nothing stored, and the record is still new with the statute applied and the counts typed.
    QCOMPARE(charges(), 0);
    QCOMPARE(ch.state(), hv::db::DataSetState::Insert);
    QCOMPARE(ch.fieldByName(QStringLiteral("FSN")).asString(), QStringLiteral("812.014"));
    QCOMPARE(ch.fieldByName(QStringLiteral("COUNTS")).asString(), QStringLiteral("1"));
    answers.clear();
    // With writes allowed again the same Save So Far stores the charge with no box, and exactly
    // one "Add Charge Record" row for its number, so the failed attempt left none.
    click(child(&form, "btnSaveSoFar"));
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(charges(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"),
                    {{"n", QStringLiteral("Add Charge Record ") + chargeNo}})
                 .toInt(),
             1);
    form.done(hv::ui::mrCancel);
  }

  // The charge and the case bond that follows it are stored together: when
  // the case cannot be written, neither is the charge.
  void chargeAndCaseBondTogether() {
    // The case has a LEO bond of 0, and the data module is told case bonds are kept per case with
    // the LEO bond; the trigger aborts any change of BONDLEOAMOUNT.
    own(QStringLiteral("UPDATE KRCASE SET BONDLEO = 1, BONDLEOAMOUNT = 0 WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
    s->dm().xbCaseBond = true;
    s->dm().xbLeoBond = true;
    s->dm().xbJudgeBond = false;
    own(QStringLiteral("CREATE TRIGGER test_refuse_case_bond BEFORE UPDATE OF BONDLEOAMOUNT ON KRCASE BEGIN SELECT "
                       "RAISE(ABORT, 'case refused'); END"));
    TfrmKRCharges form;
    // A new charge with bond 750, which the save also carries into the case's LEO bond.
    newChargeTyped(form, QStringLiteral("750"));
    ScopedMessageResponder answers;
    click(child(&form, "btnSaveSoFar"));
    // The trigger's text reaches a box, no charge is stored and the charge is still being edited.
    QVERIFY2(answers.texts().join(u'|').contains(QStringLiteral("case refused")), qPrintable(answers.texts().join(u'|')));
    QCOMPARE(charges(), 0);
    QVERIFY(editing(s->dm().qryCharges));
    own(QStringLiteral("DROP TRIGGER test_refuse_case_bond"));
    answers.clear();
    // Without the trigger the retry stores the charge, and the case's LEO bond goes from 0 to 750.
    click(child(&form, "btnSaveSoFar"));
    QCOMPARE(charges(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT BONDLEOAMOUNT FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}}).toDouble(),
             750.0);
    form.done(hv::ui::mrCancel);
  }

  // A charge bond is refused below 0 and beyond what the money column
  // holds, with a message, nothing stored; a good one shows as money.
  void chargeBondAmounts_data() {
    // Typed bonds against the box expected on Save And Exit: -5 and anything past
    // 999,999,999,999.99 are refused ("1e20" is read as a number and refused at the limit;
    // 1000000000000 is one cent past), while 1500 and the limit itself are stored.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative") << "-5" << "Negative values are not allowed";
    QTest::newRow("1e20") << "1e20" << "Bond Amount can be at most $999,999,999,999.99.";
    QTest::newRow("money") << "1500" << "";
    QTest::newRow("the largest") << "999999999999.99" << "";
    QTest::newRow("a cent more") << "1000000000000" << "Bond Amount can be at most $999,999,999,999.99.";
  }
  void chargeBondAmounts() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TfrmKRCharges form;
    newChargeTyped(form, typed);
    // A No is ready for the first box the save raises; in the refused rows the limit or negative
    // box must be the only one.
    ScopedMessageResponder answers({hv::ui::mrNo});
    click(child(&form, "btnSaveAndExit"));
    // Accepted rows: one charge stored and the form closed, so nothing is left to close.
    if (message.isEmpty()) {
      QCOMPARE(charges(), 1);
      QVERIFY(!form.isVisible());
      return;
    }
    QCOMPARE(answers.texts(), QStringList{message});
    QCOMPARE(charges(), 0);
    QVERIFY(form.isVisible());
    form.done(hv::ui::mrCancel);
  }

  // A charge is counted once or more: Counts below 1 are refused with a
  // message as the charge is saved, the window stays with the typed value
  // and nothing is stored.
  void chargeCounts_data() {
    // Counts typed against the box and the value stored: -3 and 0 are refused, 1 and 12 stored as
    // typed.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stored");
    QTest::newRow("-3") << "-3" << "Counts must be 1 or more." << 0;
    QTest::newRow("0") << "0" << "Counts must be 1 or more." << 0;
    QTest::newRow("1") << "1" << "" << 1;
    QTest::newRow("12") << "12" << "" << 12;
  }
  void chargeCounts() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, stored);
    TfrmKRCharges form;
    // Bond 100, so only the counts decide the outcome.
    newChargeTyped(form, QStringLiteral("100"), typed);
    ScopedMessageResponder answers({hv::ui::mrNo});
    click(child(&form, "btnSaveAndExit"));
    if (message.isEmpty()) {
      QCOMPARE(charges(), 1);
      QCOMPARE(scalar(QStringLiteral("SELECT COUNTS FROM KRCHARGE WHERE CASENO = :c AND BOOKNO = :b"),
                      {{"c", kCase}, {"b", book}})
                   .toInt(),
               stored);
      QVERIFY(!form.isVisible());
      return;
    }
    QCOMPARE(answers.texts(), QStringList{message});
    QCOMPARE(charges(), 0);
    QVERIFY(form.isVisible());
    // The refused value stays in the record as typed and the focus goes back to the counts box;
    // either focus check is accepted.
    QCOMPARE(s->dm().qryCharges.fieldByName(QStringLiteral("COUNTS")).asString(), typed);
    QVERIFY(form.dbedtCounts->hasFocus() || QApplication::focusWidget() == form.dbedtCounts);
    form.done(hv::ui::mrCancel);
  }

  // BONDCHARGEAMOUNT 1500 is written straight to the table; the bond box shows it with a dollar
  // sign, thousands separator and two decimals.
  void chargeBondShownAsMoney() {
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 1);
    own(QStringLiteral("UPDATE KRCHARGE SET BONDCHARGEAMOUNT = 1500 WHERE CASENO = :c"), {{"c", kCase}});
    positionCase(QStringLiteral("CHRG0001"));
    TfrmKRCharges form;
    form.show();
    QApplication::processEvents();
    QCOMPARE(form.dbedtBondAmount->text(), QStringLiteral("$1,500.00"));
    form.done(hv::ui::mrCancel);
  }

  // A bond amount lowered and not left: the save set off by its Alt key
  // runs the field's exit first (the warning), and only once: leaving the
  // field afterwards warns no more.
  // The charge CHRG0001, its bond stored at 1500, in edit in `form`.
  void editChargeWithABond(TfrmKRCharges &form) {
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 1);
    own(QStringLiteral("UPDATE KRCHARGE SET BONDCHARGEAMOUNT = 1500 WHERE CASENO = :c"), {{"c", kCase}});
    positionCase(QStringLiteral("CHRG0001"));
    form.show();
    // Activated and waited for, since the Alt-key saves of the tests that use this helper go
    // through the window's shortcuts, which act only in the active window.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    click(child(&form, "btnEditChargeRecord"));
  }
  // The stored bond is 1500 and 500 is typed in its place; nothing is warned while the box keeps
  // the focus.
  void lowerBondWarnedWhenTheSaveStartsFromTheField() {
    TfrmKRCharges form;
    editChargeWithABond(form);
    // The warning, then the case's bond is left unset.
    ScopedMessageResponder answers({hv::ui::mrOk, hv::ui::mrNo});
    form.dbedtBondAmount->setFocus();
    form.dbedtBondAmount->selectAll();
    QTest::keyClicks(form.dbedtBondAmount, QStringLiteral("500"));
    QVERIFY(answers.texts().isEmpty());
    // The bond as stored, read after the save.
    const auto bond = [&] {
      return scalar(QStringLiteral("SELECT BONDCHARGEAMOUNT FROM KRCHARGE WHERE CASENO = :c AND CHARGENO = 'CHRG0001'"),
                    {{"c", kCase}})
          .toDouble();
    };
    // "&Save So Far": its button comes up and clicks after a moment.
    QTest::keyClick(form.dbedtBondAmount, Qt::Key_S, Qt::AltModifier);
    // The save runs a moment after the key press, so the test waits until the charge has left
    // edit.
    QVERIFY(QTest::qWaitFor([&] { return !editing(s->dm().qryCharges); }));
    QCOMPARE(bond(), 500.0);
    // The decrease warning comes first and only once, and Tab out of the box afterwards adds no
    // further box.
    const QStringList told = answers.texts();
    QCOMPARE(told.value(0), QStringLiteral("Bond amount has been decreased."));
    QCOMPARE(told.count(QStringLiteral("Bond amount has been decreased.")), 1);
    QTest::keyClick(form.dbedtBondAmount, Qt::Key_Tab);
    QApplication::processEvents();
    QCOMPARE(answers.texts(), told);
    form.done(hv::ui::mrCancel);
  }

  // The warning's box takes the focus while it is shown, and under a
  // window manager the window's activation comes back a moment after the
  // box closes (the responder below does both): the save started from the
  // field still runs, and the warning comes once.
  void lowerBondWarningKeepsTheSaveStarted_data() {
    // Alt+S runs Save So Far and keeps the window; Alt+X runs Save And Exit and closes it.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Alt+S, Save So Far") << int(Qt::Key_S) << false;
    QTest::newRow("Alt+X, Save And Exit") << int(Qt::Key_X) << true;
  }
  void lowerBondWarningKeepsTheSaveStarted() {
    QFETCH(int, key);
    QFETCH(bool, closes);
    TfrmKRCharges form;
    editChargeWithABond(form);
    QStringList told;
    // Records every text; boxes other than the warning get No. For the warning a real dialog runs
    // modally and accepts itself after 50 ms, the active window is cleared, and the form is made
    // active again 150 ms later.
    const hv::ui::MessageResponder before = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      told << r.text;
      if (r.text != QLatin1String("Bond amount has been decreased.")) return int(hv::ui::mrNo);
      // A window of its own takes the focus while it is shown.
      QDialog box(&form);
      QTimer::singleShot(50, &box, &QDialog::accept);
      box.exec();
      // The form is inactive when the responder returns, and comes back only through the timer.
      QApplication::setActiveWindow(nullptr);
      QTimer::singleShot(150, &form, [&form] { QApplication::setActiveWindow(&form); });
      return int(hv::ui::mrOk);
    });
    // The previous responder comes back when the test function returns, also when a check fails.
    auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(before); });
    form.dbedtBondAmount->setFocus();
    form.dbedtBondAmount->selectAll();
    QTest::keyClicks(form.dbedtBondAmount, QStringLiteral("500"));
    QTest::keyClick(form.dbedtBondAmount, Qt::Key(key), Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return !editing(s->dm().qryCharges); }));
    QCOMPARE(scalar(QStringLiteral("SELECT BONDCHARGEAMOUNT FROM KRCHARGE WHERE CASENO = :c AND CHARGENO = 'CHRG0001'"),
                    {{"c", kCase}})
                 .toDouble(),
             500.0);
    QCOMPARE(form.isVisible(), !closes);
    // After Save So Far the form is active again once the timer has fired; Edit and Tab out of the
    // unchanged bond box must not warn a second time.
    if (!closes) {
      QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
      click(child(&form, "btnEditChargeRecord"));
      QTest::keyClick(form.dbedtBondAmount, Qt::Key_Tab);
      QApplication::processEvents();
    }
    QCOMPARE(told.count(QStringLiteral("Bond amount has been decreased.")), 1);
    // Save And Exit has already closed the window.
    if (form.isVisible()) form.done(hv::ui::mrCancel);
  }

  // Esc is Cancel (the edit thrown away, the window closed), except while
  // the comments have the focus.
  void escIsCancel() {
    // The comments page gets the focus and an x is typed; Esc there leaves the window open.
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 1);
    positionCase(QStringLiteral("CHRG0001"));
    TfrmKRCharges form;
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    click(child(&form, "btnEditChargeRecord"));
    form.pgcCharges->setCurrentWidget(form.tsChargeComments);
    form.dbmemComments->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(form.dbmemComments, QStringLiteral("x"));
    QTest::keyClick(form.dbmemComments, Qt::Key_Escape);
    QVERIFY(form.isVisible());
    // Back on the record page, Esc from the counts box closes the form with Cancel, leaves the
    // charge out of edit and stores no comments, so the x typed before is thrown away.
    form.pgcCharges->setCurrentWidget(form.tsChargeRecord);
    form.dbedtCounts->setFocus();
    QApplication::processEvents();
    // Records any box the cancel raises.
    ScopedMessageResponder answers;
    QTest::keyClick(form.dbedtCounts, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(hv::ui::mrCancel));
    QVERIFY(!editing(s->dm().qryCharges));
    QVERIFY(scalar(QStringLiteral("SELECT COALESCE(COMMENTS, '') FROM KRCHARGE WHERE CASENO = :c"), {{"c", kCase}})
                .toString()
                .isEmpty());
  }

  // The Public Record label works as soon as the window shows, under the
  // rights, without Edit.
  void publicRecordLabelAtShowing() {
    // The charge is stored as public record (PublicRecord 1); xsMakeRecordPublic is set before the
    // form is built.
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 1);
    positionCase(QStringLiteral("CHRG0001"));
    s->dm().xsMakeRecordPublic = QStringLiteral("FA");
    TfrmKRCharges form;
    form.show();
    QApplication::processEvents();
    QVERIFY(form.lblPublicRecord->isEnabled());
    // A double click on the label, with no Edit pressed, stores PublicRecord 0 at once and changes
    // the label's text.
    QTest::mouseDClick(form.lblPublicRecord, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(scalar(QStringLiteral("SELECT PublicRecord FROM KRCHARGE WHERE CASENO = :c"), {{"c", kCase}}).toInt(), 0);
    QCOMPARE(form.lblPublicRecord->text(), QStringLiteral("Not Public Record"));
    form.done(hv::ui::mrCancel);
  }

  // The bond forms' charge picker: a check column; a click picks one
  // charge, Ctrl+click adds one.
  void chargePickerClicks() {
    // Two charges for the picker built on the booking and case.
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 1);
    addCharge(QStringLiteral("CHRG0002"), QStringLiteral("843.02"), 1);
    TfrmChargeSelect picker(nullptr, book, kCase);
    picker.show();
    QApplication::processEvents();
    hv::ui::DataGrid *grid = picker.findChild<hv::ui::DataGrid *>(QStringLiteral("dbgCharges"));
    QVERIFY(grid);
    // The grid's mark field is one of its columns.
    QVERIFY(grid->columnOfField(grid->markColumn()) >= 0);
    // Clicks the centre of the row's cell in column 2, with optional modifiers.
    auto clickRow = [&](int row, Qt::KeyboardModifiers mods = {}) {
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, grid->visualRect(grid->model()->index(row, 2)).center());
      QApplication::processEvents();
    };
    // A plain click replaces the selection (row 0, then row 1 leaves only row 1); Ctrl+click on
    // row 0 adds it, and Submit hands back a key for each of the two.
    clickRow(0);
    clickRow(1);
    QCOMPARE(grid->selectedRows(), QList<int>{1});
    clickRow(0, Qt::ControlModifier);
    QCOMPARE(grid->selectedRows(), (QList<int>{0, 1}));
    QTest::mouseClick(picker.btnSubmit, Qt::LeftButton);
    QCOMPARE(picker.FChargeKeys.size(), 2);
  }

  // The picker imports nothing while no report is shown (the case's own
  // report hidden), whatever the charges list still holds.
  void importWithNoReportShown() {
    // Every other report of the inmate is deleted, so kReport, with one charge, is the only one;
    // the case is given it as its own report and an offense number of its own.
    const QString reportKey = QStringLiteral("TESTARRKEY000000000009");
    // The inmate's only report is the case's own.
    ownArrest(QStringLiteral("DELETE FROM Arrest WHERE ECSOID = :e"), {{"e", person}});
    putReport(reportKey, QStringLiteral("OFF-9"), QStringLiteral("TESTARRPER00000000009"));
    ownArrest(QStringLiteral("INSERT INTO Arr_Afss (ARRESTNO, CHARGENUM, FSN, COUNTS, FSDESC, BONDAMT, UNIQUEKEY) "
                             "VALUES (:a, '1', '812.014', 1, 'THEFT', 500, 'TESTAFSS00000000000009')"),
              {{"a", kReport}});
    own(QStringLiteral("UPDATE KRCASE SET ARRESTNO = :a, OFFENSENO = 'KEEP-OFF' WHERE UNIQUEKEY = :k"),
        {{"a", kReport}, {"k", kCaseKey}});
    positionCase();
    SetParamsAndOpen(&arrestDm->qryArrest, QStringLiteral("ECSOID"), person);
    // The report is current in the dataset before the form opens, yet the grid lists nothing
    // because it is the case's report.
    QVERIFY(arrestDm->qryArrest.locate(QStringLiteral("ARRESTNO"), kReport));
    TfrmKRArrestReports form;
    form.show();
    QApplication::processEvents();
    QCOMPARE(form.dbgArrests->model()->rowCount(), 0);
    // Nor the hidden report's charges and victims.
    auto rows = [](hv::ui::DataGrid *g) { return g->model() ? g->model()->rowCount() : 0; };
    QCOMPARE(rows(form.dbgCharges), 0);
    QCOMPARE(rows(form.dbgVictims), 0);
    // Clicked 8 pixels in from the left edge at half height.
    QTest::mouseClick(form.chkShowImported, Qt::LeftButton, {}, QPoint(8, form.chkShowImported->height() / 2));
    QApplication::processEvents();
    // Ticked, the report's one charge is listed; unticked, the list is empty again.
    QCOMPARE(rows(form.dbgCharges), 1);
    QTest::mouseClick(form.chkShowImported, Qt::LeftButton, {}, QPoint(8, form.chkShowImported->height() / 2));
    QApplication::processEvents();
    QCOMPARE(rows(form.dbgCharges), 0);
    // Everything the empty list holds is marked before Import.
    form.dbgCharges->markAllRows();
    // Baseline of all audit rows, since the import must add none.
    const int audits = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    ScopedMessageResponder answers;
    QTest::mouseClick(form.BitBtnImportArrestCharges, Qt::LeftButton);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("No Charges to import available on selected Arrest report."
                                                        "\r\n\nPlease select another report from top grid.")});
    QCOMPARE(charges(), 0);
    // The case keeps its own offense number and report: "KEEP-OFF|" followed by kReport.
    QCOMPARE(scalar(QStringLiteral("SELECT OFFENSENO || '|' || ARRESTNO FROM KRCASE WHERE UNIQUEKEY = :k"),
                    {{"k", kCaseKey}})
                 .toString(),
             QStringLiteral("KEEP-OFF|") + kReport);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), audits);
    form.done(hv::ui::mrAbort);
  }

  // Charges imported from a report are numbered in the order they were
  // marked.
  void importedChargesInMarkedOrder() {
    // The report has no offense number; its three charges all carry CHARGENUM '1', and the list
    // orders them 810.02, 812.014, 843.02.
    const QString reportKey = QStringLiteral("TESTARRKEY000000000008");
    putReport(reportKey, QVariant(), QStringLiteral("TESTARRPER00000000008"));
    for (const auto &[fsn, key] : {std::pair{"810.02", "TESTAFSS00000000000081"}, std::pair{"812.014", "TESTAFSS00000000000082"},
                                   std::pair{"843.02", "TESTAFSS00000000000083"}})
      ownArrest(QStringLiteral("INSERT INTO Arr_Afss (ARRESTNO, CHARGENUM, FSN, COUNTS, FSDESC, BONDAMT, UNIQUEKEY) "
                               "VALUES (:a, '1', :f, 1, 'CHARGE', 0, :u)"),
                {{"a", kReport}, {"f", QLatin1String(fsn)}, {"u", QLatin1String(key)}});
    positionCase();
    TfrmKRArrestReports form;
    showTheReport(form);
    hv::ui::DataGrid *grid = form.dbgCharges;
    QCOMPARE(grid->model()->rowCount(), 3);
    // Marked: the last, then the first (the list is ordered by statute).
    for (int row : {2, 0}) {
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
      QApplication::processEvents();
    }
    QCOMPARE(grid->selectedRows(), (QList<int>{0, 2}));
    ScopedMessageResponder answers;
    QTest::mouseClick(form.BitBtnImportArrestCharges, Qt::LeftButton);
    // Statute of the n-th stored charge in CHARGEINT order.
    auto numbered = [&](int n) {
      return scalar(QStringLiteral("SELECT FSN FROM KRCHARGE WHERE CASENO = :c AND BOOKNO = :b ORDER BY CHARGEINT "
                                   "LIMIT 1 OFFSET %1").arg(n),
                    {{"c", kCase}, {"b", book}})
          .toString();
    };
    // Two charges stored: 843.02 numbered first, then 810.02.
    QCOMPARE(charges(), 2);
    QCOMPARE(numbered(0), QStringLiteral("843.02"));
    QCOMPARE(numbered(1), QStringLiteral("810.02"));
  }

  // The import's "Start" and "End" rows say what happened: an import that
  // stored nothing (rolled back) leaves neither; one stored whose reports
  // could not be read again afterwards has both, tells the failure, and
  // counts as done.
  void importAuditRowsSayWhatHappened_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("stored");  // charges, and each of the two rows
    // Each row gives its failure kind, whether the import reports done, and the count expected for
    // stored charges and for each of the Start and End rows: 1 for a stored import, 0 for a
    // rolled-back one.
    QTest::newRow("stored") << "" << true << 1;
    QTest::newRow("a charge refused: rolled back") << "charge" << false << 0;
    QTest::newRow("stored, the reports not read again") << "reports" << true << 1;
  }
  void importAuditRowsSayWhatHappened() {
    QFETCH(QString, fault);
    QFETCH(bool, done);
    QFETCH(int, stored);
    putReport(QStringLiteral("TESTARRKEY000000000006"), QStringLiteral("OFF-6"), QStringLiteral("TESTARRPER00000000006"));
    // The report starts with no booking number, so the watch below can tell when the import has
    // written it.
    ownArrest(QStringLiteral("UPDATE Arrest SET KARROWNO = NULL WHERE ARRESTNO = :a"), {{"a", kReport}});
    ownArrest(QStringLiteral("INSERT INTO Arr_Afss (ARRESTNO, CHARGENUM, FSN, COUNTS, FSDESC, BONDAMT, UNIQUEKEY) "
                             "VALUES (:a, '1', '812.014', 1, 'THEFT', 0, 'TESTAFSS00000000000006')"),
              {{"a", kReport}});
    positionCase();
    TfrmKRArrestReports form;
    showTheReport(form);
    QTest::mouseClick(form.btnSelectAllCharges, Qt::LeftButton);
    // The report's one charge is marked.
    QCOMPARE(form.dbgCharges->markedCount(), 1);
    const auto rows = [&](const char *note) {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", QLatin1String(note)}})
          .toInt();
    };
    // JAILTRANSLOG is not cleared between tests, so the Start and End rows are checked as
    // differences from these counts.
    const int starts = rows("Import Arrest Reports - Start"), ends = rows("Import Arrest Reports - End");
    // The trigger refuses every new charge; the guard drops it IF EXISTS at scope end, which does
    // nothing in the rows that never made it.
    if (fault == QLatin1String("charge"))
      own(QStringLiteral("CREATE TRIGGER test_refuse_import BEFORE INSERT ON KRCHARGE BEGIN SELECT RAISE(ABORT, "
                         "'charge refused'); END"));
    auto dropTrigger = qScopeGuard([&] { own(QStringLiteral("DROP TRIGGER IF EXISTS test_refuse_import")); });
    // The reports become unreadable once the import has written the
    // booking number back into the report: only their reading again fails.
    bool viewDropped = false;
    QMetaObject::Connection watch;
    if (fault == QLatin1String("reports"))
      watch = connect(&arrestDm->qryArrest, &DataSet::stateChanged, this, [&] {
        if (viewDropped || editing(arrestDm->qryArrest)) return;
        const QVariant written = hv::test::ownSql([&] {
          return arrest.select(QStringLiteral("SELECT KARROWNO FROM Arrest WHERE ARRESTNO = :a"), {{"a", kReport}})
              .rows.front()
              .value(0);
        });
        if (written.toString().trimmed() != book.trimmed()) return;
        ownArrest(QStringLiteral("DROP VIEW vwnv_Arr_Per"));
        viewDropped = true;
      });
    bool viewBack = false;
    // Stops the watch and recreates the view if it was dropped; viewBack makes it run once, as the
    // responder and the scope guard may both call it.
    const auto restoreView = [&] {
      disconnect(watch);
      if (viewDropped && !viewBack) ownArrest(QStringLiteral("CREATE VIEW vwnv_Arr_Per AS SELECT * FROM Arr_Per"));
      viewBack = true;
    };
    auto restoreAtEnd = qScopeGuard(restoreView);
    // Every box is answered; the reports are readable again once a failure
    // has been told.
    QStringList told;
    // Records each box, makes the reports readable again as soon as a failure is told, and answers
    // each box with its default button.
    const hv::ui::MessageResponder before =
        hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &request) {
          told << request.text;
          restoreView();
          return hv::ui::modalResultOf(request.effectiveDefault());
        });
    auto responderBack = qScopeGuard([&] { hv::ui::setMessageResponder(before); });
    // The click handler is called directly so its return value can be compared with done.
    QCOMPARE(form.BitBtnImportArrestChargesClick(), done);
    QCOMPARE(charges(), stored);
    // Start and End rows follow what was stored: both for a stored import, neither for a
    // rolled-back one.
    QCOMPARE(rows("Import Arrest Reports - Start") - starts, stored);
    QCOMPARE(rows("Import Arrest Reports - End") - ends, stored);
    if (fault.isEmpty()) {
      QCOMPARE(told, QStringList());
    } else {
      // The failure is told, once.
      QCOMPARE(told.size(), 1);
      // The single box names the data module's import procedure.
      QVERIFY2(told.first().contains(QLatin1String("Error On: TdtmKarrow.ImportArrestCharges")), qPrintable(told.first()));
    }
    // Shows the reports failure really happened in that row.
    if (fault == QLatin1String("reports")) QVERIFY(viewDropped);
  }

  // Moving the victims list's grid (or View From MNI, which reads the list
  // again) saves the victim being edited with its "Save Victim Record"
  // row; the next victim waits for Edit. A victim that cannot be saved
  // keeps the grid where it is, with the change.
  void victimsListMovingSavesTheVictim_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("viewFromMNI");  // View From MNI reads the list again
    QTest::addColumn<bool>("typed");        // false: Edit, nothing typed: no row
    // Rows vary one thing each: the save refused by a trigger, the move made with View From MNI
    // instead of a grid click, and Edit with nothing typed, which must write no save row.
    QTest::newRow("saved") << false << false << true;
    QTest::newRow("refused") << true << false << true;
    QTest::newRow("View From MNI") << false << true << true;
    QTest::newRow("nothing typed") << false << false << false;
  }
  void victimsListMovingSavesTheVictim() {
    QFETCH(bool, refused);
    QFETCH(bool, viewFromMNI);
    QFETCH(bool, typed);
    // IF EXISTS clears a trigger left by an earlier refused row that stopped before dropping it.
    own(QStringLiteral("DROP TRIGGER IF EXISTS test_refuse_victim"));
    own(QStringLiteral("DELETE FROM KRVICTIM WHERE VICECSOID IN ('VICTIM-41', 'VICTIM-42')"));
    // Victims VICTIM-41 and VICTIM-42 on kCase, keys ending 041 and 042, both with the message
    // "stored".
    for (int i = 1; i <= 2; ++i)
      own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, "
                         "ENTRYDATE, MESSAGE, UNIQUEKEY) VALUES (:b, :e, :c, :v, 'FRIEND', 0, '2026-12-01 00:00:00', "
                         "'stored', :k)"),
          {{"b", book}, {"e", person}, {"c", kCase}, {"v", QStringLiteral("VICTIM-4%1").arg(i)},
           {"k", QStringLiteral("TVICTIMKEY00000000004%1").arg(i)}});
    // Every update of a victim is aborted.
    if (refused)
      own(QStringLiteral("CREATE TRIGGER test_refuse_victim BEFORE UPDATE ON KRVICTIM BEGIN SELECT RAISE(ABORT, "
                         "'victim refused'); END"));
    // For the View From MNI row the link libraries are unloaded and the test library named here
    // installed before the dialog opens.
    if (viewFromMNI) {
      // The person index's link library (its stand-in shows nothing).
      UnloadLinkLibraries();
      s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so"));
    }
    TdtmKarrow &d = s->dm();
    d.xsAddVictimAccessLevel = QStringLiteral("FA");
    // Victim 041 is current when the dialog opens.
    QVERIFY(openBookingVictimsOn(QStringLiteral("TVICTIMKEY000000000041")));
    TfrmKRVictimsList dialog;
    dialog.show();
    QApplication::processEvents();
    click(dialog.btnEdit);
    dialog.dbmemMessage->setFocus();
    dialog.dbmemMessage->selectAll();
    // The message is selected so the typed text replaces it; without typing, the record is in edit
    // but unchanged.
    if (typed) QTest::keyClicks(dialog.dbmemMessage, QStringLiteral("typed"));
    QVERIFY(editing(d.qryVictims));
    auto saves = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Save Victim Record' AND "
                                   "EVENT_TABLE = 'Victims'"))
          .toInt();
    };
    const int before = saves();
    hv::ui::DataGrid *grid = dialog.dbgVictims;
    // Of the two rows, the one that is not current.
    const int other = d.qryVictims.recNo() == 0 ? 1 : 0;
    ScopedMessageResponder answers;
    if (viewFromMNI)
      click(dialog.btnViewFromMNI);
    else
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(other, 1)).center());
    QApplication::processEvents();
    // Victim 041's message as stored after the move.
    const QString message =
        scalar(QStringLiteral("SELECT MESSAGE FROM KRVICTIM WHERE UNIQUEKEY = 'TVICTIMKEY000000000041'")).toString();
    if (refused) {
      // Refused: one box with the trigger's text, nothing stored or logged, and the grid stays on
      // 041 in edit with the typed message and its panel enabled. The edit is cancelled after the
      // trigger is dropped, so closing has nothing left to save.
      QCOMPARE(answers.texts().size(), 1);
      QVERIFY2(answers.texts().first().contains(QStringLiteral("victim refused")), qPrintable(answers.texts().first()));
      QCOMPARE(message, QStringLiteral("stored"));
      QCOMPARE(saves(), before);
      QVERIFY(editing(d.qryVictims));
      QCOMPARE(d.qryVictims.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), QStringLiteral("TVICTIMKEY000000000041"));
      QCOMPARE(d.qryVictims.fieldByName(QStringLiteral("MESSAGE")).asString(), QStringLiteral("typed"));
      QVERIFY(dialog.pnlVictim->isEnabled());
      own(QStringLiteral("DROP TRIGGER test_refuse_victim"));
      d.qryVictims.cancel();
    } else {
      // Saved: no box, the typed message stored with one save row (none when nothing was typed),
      // the edit ended, and the panel and spell check disabled. The grid is on 042 after a click;
      // View From MNI leaves it on 041.
      QVERIFY2(answers.texts().isEmpty(), qPrintable(answers.texts().join(u'|')));
      QCOMPARE(message, typed ? QStringLiteral("typed") : QStringLiteral("stored"));
      QCOMPARE(saves(), before + (typed ? 1 : 0));
      QVERIFY(!editing(d.qryVictims));
      QCOMPARE(d.qryVictims.fieldByName(QStringLiteral("UNIQUEKEY")).asString(),
               viewFromMNI ? QStringLiteral("TVICTIMKEY000000000041") : QStringLiteral("TVICTIMKEY000000000042"));
      QVERIFY(!dialog.pnlVictim->isEnabled());
      QVERIFY(!dialog.btnSpellCheck->isEnabled());
    }
    // Victim 042 still holds "stored" in every row, since moving onto it writes nothing.
    click(dialog.btnClose);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(scalar(QStringLiteral("SELECT MESSAGE FROM KRVICTIM WHERE UNIQUEKEY = 'TVICTIMKEY000000000042'")).toString(),
             QStringLiteral("stored"));
  }

  // Edit on a victim another workstation deleted after the dialog read it:
  // told once that it was deleted (no change was made, so none is said to
  // be lost), no audit row, and the dialog shows the victims as stored;
  // Edit then edits a victim still stored.
  void victimsListEditOfAVictimDeletedElsewhere() {
    // Victims 051 and 052 on kCase.
    own(QStringLiteral("DELETE FROM KRVICTIM WHERE VICECSOID IN ('VICTIM-51', 'VICTIM-52')"));
    for (int i = 1; i <= 2; ++i)
      own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, "
                         "ENTRYDATE, MESSAGE, UNIQUEKEY) VALUES (:b, :e, :c, :v, 'FRIEND', 0, '2026-12-01 00:00:00', "
                         "'stored', :k)"),
          {{"b", book}, {"e", person}, {"c", kCase}, {"v", QStringLiteral("VICTIM-5%1").arg(i)},
           {"k", QStringLiteral("TVICTIMKEY00000000005%1").arg(i)}});
    TdtmKarrow &d = s->dm();
    d.xsAddVictimAccessLevel = QStringLiteral("FA");
    QVERIFY(openBookingVictimsOn(QStringLiteral("TVICTIMKEY000000000051")));
    TfrmKRVictimsList dialog;
    dialog.show();
    QApplication::processEvents();
    // Victim 051 is deleted after the dialog has read it, as another workstation would.
    own(QStringLiteral("DELETE FROM KRVICTIM WHERE UNIQUEKEY = 'TVICTIMKEY000000000051'"));
    // Baseline of "Edit Victim Record" rows.
    const int edits = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Edit Victim Record'")).toInt();
    {
      ScopedMessageResponder answers;
      click(dialog.btnEdit);
      QApplication::processEvents();
      QCOMPARE(answers.texts(), QStringList{QStringLiteral("This victim no longer exists: another user has deleted it.")});
    }
    // After the box the dialog is out of edit with its panel disabled, 051 is no longer among the
    // rows it holds, and no Edit row was written.
    QVERIFY(!editing(d.qryVictims));
    QVERIFY(!dialog.pnlVictim->isEnabled());
    QVERIFY(!d.qryVictims.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("TVICTIMKEY000000000051")));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Edit Victim Record'")).toInt(), edits);
    // The next Edit is of a victim stored.
    QVERIFY(d.qryVictims.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("TVICTIMKEY000000000052")));
    {
      ScopedMessageResponder answers;
      // Actions are updated after the locate, because click checks that Edit is enabled before it
      // clicks and its own update runs only afterwards.
      hv::ui::Action::updateAll();
      click(dialog.btnEdit);
      QApplication::processEvents();
      QCOMPARE(answers.texts(), QStringList());
    }
    // Edit on 052 gives no box, puts it in edit and writes one Edit row.
    QVERIFY(editing(d.qryVictims));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Edit Victim Record'")).toInt(),
             edits + 1);
    click(dialog.btnClose);
  }

  // When the victim cannot be saved on closing, the officer may throw the
  // change away and close instead of being held in the dialog.
  void victimsListCancelAfterAFailedSave() {
    // Victim 031 on kCase, and a trigger that refuses every update of a victim.
    own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, ENTRYDATE, "
                       "MESSAGE, UNIQUEKEY) VALUES (:b, :e, :c, 'VICTIM-31', 'FRIEND', 0, '2026-12-01 00:00:00', "
                       "'stored', 'TVICTIMKEY000000000031')"),
        {{"b", book}, {"e", person}, {"c", kCase}});
    own(QStringLiteral("CREATE TRIGGER test_refuse_victim BEFORE UPDATE ON KRVICTIM BEGIN SELECT RAISE(ABORT, "
                       "'victim refused'); END"));
    TdtmKarrow &d = s->dm();
    d.xsAddVictimAccessLevel = QStringLiteral("FA");
    QVERIFY(openBookingVictimsOn(QStringLiteral("TVICTIMKEY000000000031")));
    TfrmKRVictimsList dialog;
    dialog.show();
    QApplication::processEvents();
    click(child(&dialog, "btnEdit"));
    QVERIFY(editing(d.qryVictims));
    // The message is changed in the dataset directly, without typing.
    d.qryVictims.fieldByName(QStringLiteral("MESSAGE")).setValue(QStringLiteral("changed"));
    {
      // Stay: the dialog keeps the change.
      ScopedMessageResponder answers({hv::ui::mrOk, hv::ui::mrNo});
      // Close: the first box gets Ok and the second No; the dialog stays open with the change
      // still in edit.
      click(child(&dialog, "btnClose"));
      QVERIFY(dialog.isVisible());
      QVERIFY(editing(d.qryVictims));
    }
    // Close again: Ok to the first box and Yes to the question, which is the second box recorded;
    // the dialog closes, the edit is thrown away and the stored message is unchanged.
    ScopedMessageResponder answers({hv::ui::mrOk, hv::ui::mrYes});
    click(child(&dialog, "btnClose"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(answers.texts().value(1), QStringLiteral("The victim could not be saved. Close without saving the changes?"));
    QVERIFY(!editing(d.qryVictims));
    own(QStringLiteral("DROP TRIGGER test_refuse_victim"));
    QCOMPARE(scalar(QStringLiteral("SELECT MESSAGE FROM KRVICTIM WHERE UNIQUEKEY = 'TVICTIMKEY000000000031'")).toString(),
             QStringLiteral("stored"));
  }

  // ---- The arrest-report picker -------------------------------------------------------

  void importRefused_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("finished");
    QTest::addColumn<QString>("warStatus");
    QTest::addColumn<bool>("otherCase");
    QTest::addColumn<QString>("message");
    // Each row plants one report: an arrest with FINISHED empty, a warrant with WARSTATUS 'N', or
    // a finished arrest already held by another active case of the booking; each expects one box
    // and nothing imported.
    QTest::newRow("unfinished arrest") << "A" << "" << "N" << false << "Report has to be finished before import.";
    QTest::newRow("unserved warrant") << "W" << "X" << "N" << false << "Report has to be served before import";
    QTest::newRow("in another active case")
        << "A" << "X" << "N" << true
        << "Arrest No TESTARR0001has been previously \r\nimported into another Inmate Case. \r\n\nImport Aborted!";
  }
  void importRefused() {
    QFETCH(QString, type);
    QFETCH(QString, finished);
    QFETCH(QString, warStatus);
    QFETCH(bool, otherCase);
    QFETCH(QString, message);
    const QString reportKey = QStringLiteral("TESTARRKEY000000000001");
    // The report is written here instead of through putReport, because its type, WARSTATUS and
    // FINISHED come from the row.
    ownArrest(QStringLiteral("DELETE FROM Arrest WHERE ARRESTNO = :a"), {{"a", kReport}});
    ownArrest(QStringLiteral("DELETE FROM Arr_Per WHERE ARRESTNO = :a"), {{"a", kReport}});
    ownArrest(QStringLiteral("DELETE FROM Arr_Afss WHERE ARRESTNO = :a"), {{"a", kReport}});
    ownArrest(QStringLiteral("INSERT INTO Arrest (ARRESTTYPE, WARSTATUS, ARRESTNO, ECSOID, FINISHED, ARR_DATE, "
                             "UNIQUEKEY) VALUES (:t, :w, :a, :e, :f, '2026-12-01 00:00:00', :k)"),
              {{"t", type}, {"w", warStatus}, {"a", kReport}, {"e", person}, {"f", finished}, {"k", reportKey}});
    ownArrest(QStringLiteral("INSERT INTO Arr_Per (ArrestReportUniqueFKey, ARRESTNO, ARRESTTYPE, CODE, ECSOID, LNAME, "
                             "UNIQUEKEY) VALUES (:k, :a, :t, 'A', :e, 'INMATE', 'TESTARRPER00000000001')"),
              {{"k", reportKey}, {"a", kReport}, {"t", type}, {"e", person}});
    ownArrest(QStringLiteral("INSERT INTO Arr_Afss (ARRESTNO, CHARGENUM, FSN, COUNTS, FSDESC, BONDAMT, UNIQUEKEY) "
                             "VALUES (:a, '1', '812.014', 1, 'THEFT', 500, 'TESTAFSS00000000000001')"),
              {{"a", kReport}});
    // Case CASE0093, active and not cancelled, already holding kReport; it is deleted at the end,
    // and init's delete by ARRESTNO also clears it if a check stops the row first.
    if (otherCase)
      own(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, ACTIVE, CANCEL, ARRESTNO, UNIQUEKEY) "
                         "VALUES ('CASE0093', 93, :b, :e, 1, 0, :a, 'TCASEKEY00000000000093')"),
          {{"b", book}, {"e", person}, {"a", kReport}});
    positionCase();
    SetParamsAndOpen(&arrestDm->qryArrest, QStringLiteral("ECSOID"), person);
    TfrmKRArrestReports form;
    form.show();
    QApplication::processEvents();
    // The report is located after the form shows; Select All then marks its charges.
    QVERIFY(arrestDm->qryArrest.locate(QStringLiteral("ARRESTNO"), kReport));
    QTest::mouseClick(form.btnSelectAllCharges, Qt::LeftButton);
    QVERIFY(form.dbgCharges->markedCount() > 0);
    // The screenshot is taken once, on the unfinished-arrest row.
    if (!otherCase && type == QLatin1String("A")) hv::test::saveScreenshot(&form, QStringLiteral("arrest-report-picker"));
    ScopedMessageResponder answers;
    QTest::mouseClick(form.BitBtnImportArrestCharges, Qt::LeftButton);
    QCOMPARE(answers.texts(), QStringList{message});
    // Nothing stored on kCase in any row.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE CASENO = :c"), {{"c", kCase}}).toInt(), 0);
    QVERIFY(hv::ui::ambiguousShortcuts(&form).isEmpty());
    form.done(hv::ui::mrAbort);
    own(QStringLiteral("DELETE FROM KRCASE WHERE UNIQUEKEY = 'TCASEKEY00000000000093'"));
  }

  // The report's LEO or judge bond (added to the case's own when bonds are
  // added up per case) past what a case's bond holds: Import Arrest Charges
  // is refused with the bond box's limit message, nothing written.
  void importedBondPastTheLimit_data() {
    // Limits worked through: LEO 999999999999.99 added to the case's 0.01 is 1000000000000.00,
    // refused; 999999999999.98 plus 0.01 is exactly 999999999999.99, imported and stored on the
    // case. The judge bond row does not add up, and 1e15 alone is refused. The charge's own bond
    // is refused one cent past the limit or below 0, with its statute named.
    QTest::addColumn<QString>("flag");         // the report's bond kind
    QTest::addColumn<QString>("bondColumn");   // the report's amount
    QTest::addColumn<double>("reportBond");
    QTest::addColumn<QString>("caseColumn");
    QTest::addColumn<double>("caseBond");
    QTest::addColumn<bool>("addedUp");         // xbCaseBond
    QTest::addColumn<double>("chargeBond");    // the report's charge's BONDAMT
    QTest::addColumn<QString>("message");      // empty: imported
    QTest::newRow("LEO bond added to the case's, a cent past")
        << "LEO_ROR" << "LEOBOND" << 999999999999.99 << "BONDLEOAMOUNT" << 0.01 << true << 0.0
        << "LEO Bond Amount can be at most $999,999,999,999.99.";
    QTest::newRow("LEO bond added to the case's, at the limit")
        << "LEO_ROR" << "LEOBOND" << 999999999999.98 << "BONDLEOAMOUNT" << 0.01 << true << 0.0 << "";
    QTest::newRow("judge bond alone past the limit")
        << "JUDCASH" << "JUDBOND" << 1e15 << "BONDJUDGEAMOUNT" << 5.0 << false << 0.0
        << "Judge Bond Amount can be at most $999,999,999,999.99.";
    QTest::newRow("the charge's bond a cent past the limit")
        << "LEO_ROR" << "LEOBOND" << 999999999999.98 << "BONDLEOAMOUNT" << 0.01 << true << 1000000000000.0
        << "The Bond Amount of charge 812.014 can be at most $999,999,999,999.99.";
    QTest::newRow("the charge's bond at the limit")
        << "LEO_ROR" << "LEOBOND" << 999999999999.98 << "BONDLEOAMOUNT" << 0.01 << true << 999999999999.99 << "";
    QTest::newRow("the charge's bond negative")
        << "LEO_ROR" << "LEOBOND" << 999999999999.98 << "BONDLEOAMOUNT" << 0.01 << true << -5.0
        << "Negative values are not allowed";
  }
  void importedBondPastTheLimit() {
    QFETCH(QString, flag);
    QFETCH(QString, bondColumn);
    QFETCH(double, reportBond);
    QFETCH(QString, caseColumn);
    QFETCH(double, caseBond);
    QFETCH(bool, addedUp);
    QFETCH(double, chargeBond);
    QFETCH(QString, message);
    putReport(QStringLiteral("TESTARRKEY000000000007"), QStringLiteral("OFF-7"), QStringLiteral("TESTARRPER00000000007"));
    // The row's bond kind column is set to 1 and its amount column to reportBond; both column
    // names come from the data table.
    ownArrest(QStringLiteral("UPDATE Arrest SET %1 = 1, %2 = :v WHERE ARRESTNO = :a").arg(flag, bondColumn),
              {{"v", reportBond}, {"a", kReport}});
    ownArrest(QStringLiteral("INSERT INTO Arr_Afss (ARRESTNO, CHARGENUM, FSN, COUNTS, FSDESC, BONDAMT, UNIQUEKEY) "
                             "VALUES (:a, '1', '812.014', 1, 'THEFT', :b, 'TESTAFSS00000000000007')"),
              {{"a", kReport}, {"b", chargeBond}});
    // The case's own bond of the same kind before the import.
    own(QStringLiteral("UPDATE KRCASE SET %1 = :v WHERE UNIQUEKEY = :k").arg(caseColumn), {{"v", caseBond}, {"k", kCaseKey}});
    positionCase();
    // Whether bonds are added up per case; reset to false at the end of the row.
    s->dm().xbCaseBond = addedUp;
    TfrmKRArrestReports form;
    showTheReport(form);
    QTest::mouseClick(form.btnSelectAllCharges, Qt::LeftButton);
    QVERIFY(form.dbgCharges->markedCount() > 0);
    const int audits = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    // Case report, offense number and both bond amounts joined into one string, NULLs as empty, so
    // any change to them shows.
    const auto storedCase = [&] {
      return scalar(QStringLiteral("SELECT COALESCE(ARRESTNO, '') || '|' || COALESCE(OFFENSENO, '') || '|' || "
                                   "COALESCE(BONDLEOAMOUNT, '') || '|' || COALESCE(BONDJUDGEAMOUNT, '') FROM KRCASE "
                                   "WHERE UNIQUEKEY = :k"),
                    {{"k", kCaseKey}})
          .toString();
    };
    const QString before = storedCase();
    ScopedMessageResponder answers;
    QTest::mouseClick(form.BitBtnImportArrestCharges, Qt::LeftButton);
    // Imported rows: one charge, the case's bond at exactly the limit, and the charge's bond as
    // the report gave it.
    if (message.isEmpty()) {
      QCOMPARE(charges(), 1);
      QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM KRCASE WHERE UNIQUEKEY = :k").arg(caseColumn), {{"k", kCaseKey}})
                   .toDouble(),
               999999999999.99);
      QCOMPARE(scalar(QStringLiteral("SELECT BONDCHARGEAMOUNT FROM KRCHARGE WHERE FSN = '812.014' AND CASENO = "
                                     "(SELECT CASENO FROM KRCASE WHERE UNIQUEKEY = :k)"),
                      {{"k", kCaseKey}})
                   .toDouble(),
               chargeBond);
    } else {
      // Refused rows: the one box, no charge, the case as it was, and no audit row.
      QCOMPARE(answers.texts(), QStringList{message});
      QCOMPARE(charges(), 0);
      QCOMPARE(storedCase(), before);
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), audits);
      QVERIFY(form.isVisible());  // the officer may choose again
      form.done(hv::ui::mrAbort);
    }
    s->dm().xbCaseBond = false;
  }

  // The current report reads clearly whether it is finished or not (the
  // selection's white text on an unfinished report's silver did not), an
  // unfinished report is silver, and the current row stands out from the
  // others; the buttons' captions stand clear of their edges.
  void currentReportReadsClearly() {
    // Two reports: the first unfinished (FINISHED empty), the second finished, with different
    // arrest dates; keys are "TESTARRKEY" or "TESTARRPER" plus the last four characters, padded
    // with zeros to 22.
    const QStringList reports{QStringLiteral("TESTARR0001"), QStringLiteral("TESTARR0002")};
    const QStringList finished{QString(), QStringLiteral("X")};
    for (int i = 0; i < reports.size(); ++i) {
      const QString no = reports[i], key = (QStringLiteral("TESTARRKEY") + no.right(4)).leftJustified(22, u'0');
      ownArrest(QStringLiteral("DELETE FROM Arrest WHERE ARRESTNO = :a"), {{"a", no}});
      ownArrest(QStringLiteral("INSERT INTO Arrest (ARRESTTYPE, WARSTATUS, ARRESTNO, ECSOID, FINISHED, ARR_DATE, "
                               "UNIQUEKEY) VALUES ('A', 'N', :a, :e, :f, :d, :k)"),
                {{"a", no}, {"e", person}, {"f", finished[i]}, {"d", QStringLiteral("2026-12-0%1 00:00:00").arg(i + 1)},
                 {"k", key}});
      ownArrest(QStringLiteral("DELETE FROM Arr_Per WHERE ARRESTNO = :a"), {{"a", no}});
      ownArrest(QStringLiteral("INSERT INTO Arr_Per (ArrestReportUniqueFKey, ARRESTNO, ARRESTTYPE, CODE, ECSOID, "
                               "LNAME, UNIQUEKEY) VALUES (:k, :a, 'A', 'A', :e, 'INMATE', :u)"),
                {{"k", key}, {"a", no}, {"e", person}, {"u", (QStringLiteral("TESTARRPER") + no.right(4)).leftJustified(22, u'0')}});
    }
    positionCase();
    SetParamsAndOpen(&arrestDm->qryArrest, QStringLiteral("ECSOID"), person);
    TfrmKRArrestReports form;
    form.show();
    QApplication::processEvents();
    hv::ui::DataGrid *grid = form.dbgArrests;
    // Column of the arrest number; rowOf finds a report's row by the text the grid displays in it,
    // or -1.
    const int column = grid->columnOfField(QStringLiteral("ARRESTNO"));
    auto rowOf = [&](const QString &no) {
      for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->dataModel()->displayText(r, column) == no) return r;
      return -1;
    };
    // Each report in turn is made current: the drawn text of both its cell and the other's must
    // reach a contrast of 3.0, their backgrounds must differ, and when the other is the unfinished
    // report its background is silver (192, 192, 192).
    for (int current = 0; current < reports.size(); ++current) {
      QVERIFY(arrestDm->qryArrest.locate(QStringLiteral("ARRESTNO"), reports[current]));
      QApplication::processEvents();
      const int row = rowOf(reports[current]), other = rowOf(reports[1 - current]);
      QVERIFY(row >= 0 && other >= 0);
      const hv::test::DrawnCell shown = hv::test::drawnCell(grid, row, column);
      const hv::test::DrawnCell beside = hv::test::drawnCell(grid, other, column);
      QVERIFY2(shown.textContrast >= 3.0, qPrintable(QStringLiteral("%1 current: text contrast %2 on %3")
                                                         .arg(reports[current])
                                                         .arg(shown.textContrast)
                                                         .arg(shown.background.name())));
      QVERIFY2(beside.textContrast >= 3.0, qPrintable(reports[1 - current]));
      QVERIFY2(shown.background != beside.background, qPrintable(reports[current]));
      if (finished[1 - current].isEmpty()) QCOMPARE(beside.background, QColor(192, 192, 192));
    }
    // Each button's caption stands at least 8 pixels clear of its edges.
    for (QPushButton *b : {form.BitBtnImportArrestCharges, form.btnSelectAllCharges, form.btnClose}) {
      const QString caption = b->text().remove(u'&');
      QVERIFY2((b->width() - b->fontMetrics().horizontalAdvance(caption)) / 2 >= 8,
               qPrintable(QStringLiteral("%1: %2 px").arg(caption).arg(b->width())));
    }
    form.done(hv::ui::mrAbort);
  }

  // The report already imported into this case is hidden until "Show
  // Imported Records" is ticked; unticking hides it again, also after the
  // officer re-orders the reports by a column title.
  void importedReportHidden() {
    // Two finished reports, dated in order, so the second is newer.
    const QStringList reports{QStringLiteral("TESTARR0001"), QStringLiteral("TESTARR0002")};
    for (int i = 0; i < reports.size(); ++i) {
      const QString no = reports[i], key = (QStringLiteral("TESTARRKEY") + no.right(4)).leftJustified(22, u'0');
      ownArrest(QStringLiteral("DELETE FROM Arrest WHERE ARRESTNO = :a"), {{"a", no}});
      ownArrest(QStringLiteral("DELETE FROM Arr_Per WHERE ARRESTNO = :a"), {{"a", no}});
      ownArrest(QStringLiteral("DELETE FROM Arr_Afss WHERE ARRESTNO = :a"), {{"a", no}});
      ownArrest(QStringLiteral("INSERT INTO Arrest (ARRESTTYPE, WARSTATUS, ARRESTNO, ECSOID, FINISHED, ARR_DATE, "
                               "UNIQUEKEY) VALUES ('A', 'N', :a, :e, 'X', :d, :k)"),
                {{"a", no}, {"e", person}, {"d", QStringLiteral("2026-12-0%1 00:00:00").arg(i + 1)}, {"k", key}});
      ownArrest(QStringLiteral("INSERT INTO Arr_Per (ArrestReportUniqueFKey, ARRESTNO, ARRESTTYPE, CODE, ECSOID, "
                               "LNAME, UNIQUEKEY) VALUES (:k, :a, 'A', 'A', :e, 'INMATE', :u)"),
                {{"k", key}, {"a", no}, {"e", person}, {"u", (QStringLiteral("TESTARRPER") + no.right(4)).leftJustified(22, u'0')}});
    }
    // The first report is the case's own, the one the picker treats as imported.
    own(QStringLiteral("UPDATE KRCASE SET ARRESTNO = :a WHERE UNIQUEKEY = :k"), {{"a", reports[0]}, {"k", kCaseKey}});
    positionCase();
    SetParamsAndOpen(&arrestDm->qryArrest, QStringLiteral("ECSOID"), person);
    TfrmKRArrestReports form;
    form.show();
    QApplication::processEvents();
    auto listed = [&] {
      // As the grid shows them, newest first unless re-ordered.
      QStringList shown;
      QAbstractItemModel *m = form.dbgArrests->model();
      for (int r = 0; r < m->rowCount(); ++r) {
        // Only the test's reports are counted, read from column 0; any other report of the inmate
        // is ignored.
        const QString no = m->index(r, 0).data().toString();
        if (no.startsWith(QLatin1String("TESTARR"))) shown << no;
      }
      return shown;
    };
    auto tick = [&] {
      // On the box itself, not the empty width of its row.
      QVERIFY(form.chkShowImported->isEnabled());
      QTest::mouseClick(form.chkShowImported, Qt::LeftButton, {}, QPoint(8, form.chkShowImported->height() / 2));
      QApplication::processEvents();
    };
    auto titleClick = [&] {
      QHeaderView *h = form.dbgArrests->horizontalHeader();
      QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
      QApplication::processEvents();
    };
    // Unticked, only the newer report is listed; ticked, both, newest first; unticked again, one.
    // A title click sorts by arrest number ascending, and the imported report stays hidden until
    // ticked, then comes first; a second title click sorts descending, and unticking still hides
    // it.
    QVERIFY(!form.chkShowImported->isChecked());
    QCOMPARE(listed(), QStringList{reports[1]});
    tick();
    QVERIFY(form.chkShowImported->isChecked());
    QCOMPARE(listed(), (QStringList{reports[1], reports[0]}));
    tick();
    QVERIFY(!form.chkShowImported->isChecked());
    QCOMPARE(listed(), QStringList{reports[1]});
    titleClick();  // Arrest No ascending
    QCOMPARE(listed(), QStringList{reports[1]});
    tick();
    QCOMPARE(listed(), (QStringList{reports[0], reports[1]}));
    titleClick();  // Arrest No descending
    QCOMPARE(listed(), (QStringList{reports[1], reports[0]}));
    tick();
    QCOMPARE(listed(), QStringList{reports[1]});
    // The report the officer picked stays picked when the imported one
    // comes back into the list above it; the victims follow it.
    DataSet &q = arrestDm->qryArrest;
    // The newer report is located again after the ascending sort, while it is the only row listed;
    // picked is its position then.
    QVERIFY(q.locate(QStringLiteral("ARRESTNO"), reports[1]));
    titleClick();  // Arrest No ascending: the imported report comes first
    QVERIFY(q.locate(QStringLiteral("ARRESTNO"), reports[1]));
    const int picked = q.recNo();
    tick();
    // Once ticking brings the imported report back above it, the same report is still current, the
    // grid's current row is one further down, and the victims query is bound to its arrest number.
    QCOMPARE(q.fieldByName(QStringLiteral("ARRESTNO")).asString(), reports[1]);
    QCOMPARE(form.dbgArrests->currentIndex().row(), picked + 1);
    QCOMPARE(arrestDm->qryArr_Per_Victims.paramByName(QStringLiteral("ArrestNo")).value.toString(), reports[1]);
    form.done(hv::ui::mrAbort);
    // Closing the form leaves no filter on the reports dataset.
    QVERIFY(arrestDm->qryArrest.filter().isEmpty());
    // Both reports and their persons are removed; init does not clear the ARREST tables.
    for (const QString &no : reports) {
      ownArrest(QStringLiteral("DELETE FROM Arrest WHERE ARRESTNO = :a"), {{"a", no}});
      ownArrest(QStringLiteral("DELETE FROM Arr_Per WHERE ARRESTNO = :a"), {{"a", no}});
    }
  }

  // ---- The victims list -----------------------------------------------------------------

  // The victim's person, arrest and case numbers show whole, in the record
  // panel as in the list above it.
  void victimsListShowsNumbersWhole() {
    // A victim with long person, arrest and case numbers and long names.
    own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, VICLNAME, VICFNAME, RELATIONSHIP, "
                       "NOTIFYOFREL, ARRESTNO, UNIQUEKEY) VALUES (:b, :e, :c, 'HCSO24MNI999999', 'WASHINGTON-MOORE', "
                       "'MAXIMILIAN', 'NEIGHBOR', 1, 'HCSO24ARR999999', 'TVICTIMKEY000000000051')"),
        {{"b", book}, {"e", person}, {"c", kCase}});
    QVERIFY(openBookingVictimsOn(QStringLiteral("TVICTIMKEY000000000051")));
    TfrmKRVictimsList dialog;
    dialog.show();
    QApplication::processEvents();
    // Columns of the grid whose text is cut, plus each of the three record-panel labels (named
    // "lbl" plus the field) whose text is wider than its contents rectangle.
    QStringList cut = hv::test::columnsCut(dialog.dbgVictims);
    for (const char *field : {"VICECSOID", "ARRESTNO", "CASENO"}) {
      auto *box = dialog.findChild<QLabel *>(QStringLiteral("lbl") + QLatin1String(field));
      QVERIFY2(box && !box->text().isEmpty(), field);
      if (box->fontMetrics().horizontalAdvance(box->text()) > box->contentsRect().width())
        cut << QStringLiteral("%1 \"%2\" in %3 px").arg(QLatin1String(field), box->text()).arg(box->contentsRect().width());
    }
    // The screenshot is saved before the check, so it exists when the check fails.
    hv::test::saveScreenshot(&dialog, QStringLiteral("victims-list"));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    QTest::mouseClick(dialog.btnClose, Qt::LeftButton);
  }

  void victimsListAudit() {
    TdtmKarrow &d = s->dm();
    own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, UNIQUEKEY) "
                       "VALUES (:b, :e, :c, 'SOMEONE', 'FRIEND', 0, 'TVICTIMKEY000000000002')"),
        {{"b", book}, {"e", person}, {"c", kCase}});
    // "Edit Victim Record" rows for victims with EVENT 1.
    auto edits = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Edit Victim Record' AND "
                                   "EVENT_TABLE = 'Victims' AND EVENT = 1"))
          .toInt();
    };
    const int before = edits();
    // Every audit row, to show the first dialog writes none.
    const int rowsBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    QVERIFY(openBookingVictimsOn(QStringLiteral("TVICTIMKEY000000000002")));
    {
      // Closing without Edit writes nothing.
      TfrmKRVictimsList form;
      form.show();
      QApplication::processEvents();
      QVERIFY(hv::ui::ambiguousShortcuts(&form).isEmpty());
      QTest::mouseClick(form.btnClose, Qt::LeftButton);
      QVERIFY(!form.isVisible());
    }
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), rowsBefore);
    {
      // Edit twice: the second click finds the victim being edited and
      // begins nothing again.
      TfrmKRVictimsList form;
      form.show();
      QApplication::processEvents();
      // Plain mouse clicks, not click(): the second Edit may be disabled, which click would fail
      // on, and a click on a disabled button does nothing.
      QTest::mouseClick(form.btnEdit, Qt::LeftButton);
      QTest::mouseClick(form.btnEdit, Qt::LeftButton);
      // Spell check is enabled while the victim is in edit.
      QVERIFY(form.btnSpellCheck->isEnabled());
      QTest::mouseClick(form.btnClose, Qt::LeftButton);
    }
    QCOMPARE(edits(), before + 1);
    // A view-only record cannot be edited.
    d.xbViewMode = true;
    {
      TfrmKRVictimsList form;
      form.show();
      QApplication::processEvents();
      QVERIFY(!form.btnEdit->isEnabled());
      QTest::mouseClick(form.btnClose, Qt::LeftButton);
    }
    d.xbViewMode = false;
    QCOMPARE(edits(), before + 1);
    // The victim is removed; init does not clear KRVICTIM.
    own(QStringLiteral("DELETE FROM KRVICTIM WHERE UNIQUEKEY = 'TVICTIMKEY000000000002'"));
  }

  // Edit is not offered while the victim is being edited: one "Edit Victim
  // Record" row for the edit, however often the officer presses it. Once
  // the edit is saved (another victim chosen) Edit is offered again.
  void victimEditNotOfferedWhileEditing() {
    // Two victims on kCase, keys ending 061 and 062, with 061 current when the dialog opens.
    own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, VICLNAME, RELATIONSHIP, NOTIFYOFREL, "
                       "UNIQUEKEY) VALUES (:b, :e, :c, 'SOMEONE', 'AAA FIRST', 'FRIEND', 0, 'TVICTIMKEY000000000061'), "
                       "(:b, :e, :c, 'SOMEONE2', 'ZZZ SECOND', 'FRIEND', 0, 'TVICTIMKEY000000000062')"),
        {{"b", book}, {"e", person}, {"c", kCase}});
    // Audit rows of the victims table with the given note.
    auto rows = [&](const char *note) {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n AND EVENT_TABLE = 'Victims'"),
                    {{"n", QLatin1String(note)}})
          .toInt();
    };
    const int edits = rows("Edit Victim Record"), saves = rows("Save Victim Record");
    QVERIFY(openBookingVictimsOn(QStringLiteral("TVICTIMKEY000000000061")));
    TfrmKRVictimsList form;
    form.show();
    QApplication::processEvents();
    QVERIFY(form.btnEdit->isEnabled());
    // The first Edit writes its row and disables Edit; the second press on the disabled button
    // adds none.
    QTest::mouseClick(form.btnEdit, Qt::LeftButton);
    QVERIFY(editing(s->dm().qryVictims));
    QVERIFY(!form.btnEdit->isEnabled());
    QTest::mouseClick(form.btnEdit, Qt::LeftButton);
    QCOMPARE(rows("Edit Victim Record"), edits + 1);
    // A message typed, then the other victim chosen: saved, Edit offered.
    form.dbmemMessage->setFocus();
    QTest::keyClicks(form.dbmemMessage, QStringLiteral("call first"));
    DataSet &victims = s->dm().qryVictims;
    // The other victim's row is found by its key in the dataset, so no order of the list is
    // assumed.
    int otherRow = -1;
    for (int r = 0; r < victims.recordCount(); ++r)
      if (victims.valueAt(r, victims.fieldByName(QStringLiteral("UNIQUEKEY")).index()).toString() ==
          QLatin1String("TVICTIMKEY000000000062"))
        otherRow = r;
    QVERIFY(otherRow >= 0);
    const QModelIndex other = form.dbgVictims->model()->index(otherRow, 0);
    // Choosing it saves the typed message with one save row, ends the edit and enables Edit again,
    // whose next press writes a second Edit row.
    QTest::mouseClick(form.dbgVictims->viewport(), Qt::LeftButton, {}, form.dbgVictims->visualRect(other).center());
    QApplication::processEvents();
    QCOMPARE(rows("Save Victim Record"), saves + 1);
    QVERIFY(!editing(s->dm().qryVictims));
    QCOMPARE(s->dm().qryVictims.fieldByName(QStringLiteral("UNIQUEKEY")).asString(),
             QStringLiteral("TVICTIMKEY000000000062"));
    QVERIFY(form.btnEdit->isEnabled());
    QTest::mouseClick(form.btnEdit, Qt::LeftButton);
    QCOMPARE(rows("Edit Victim Record"), edits + 2);
    QTest::mouseClick(form.btnClose, Qt::LeftButton);
    // Both victims are removed.
    own(QStringLiteral("DELETE FROM KRVICTIM WHERE UNIQUEKEY IN ('TVICTIMKEY000000000061', 'TVICTIMKEY000000000062')"));
  }
};

// QTEST_MAIN creates the application and runs the private slots in order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestCasesDialogs)
#include "test_casesdialogs.moc"
