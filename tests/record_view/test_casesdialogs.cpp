// The windows the case record frame opens, on a demo booking: the charge
// editor (level and degree texts, duplicate statutes, mandatory counts, a
// charge left without a statute), the arrest-report picker (reports that
// may not be imported, the imported report hidden until shown) and the
// victims list (its audit rows).
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_details/cases/fmKRArrestReports.h"
#include "record_details/cases/fmKRCharges.h"
#include "record_details/cases/fmKRVictimsList.h"
#include "record_details/dmJailArrest.h"
#include "record_view/fmDetails.h"
#include "recordview_fixture.h"
#include "support/testsql.h"
#include "support/uitest.h"

using hv::ui::ScopedMessageResponder;
using hv::db::DataSet;
using recordview_test::Mode;

namespace {
const QString kCase = QStringLiteral("CASE0092");
const QString kCaseKey = QStringLiteral("TCASEKEY00000000000092");
const QString kReport = QStringLiteral("TESTARR0001");
}  // namespace

class TestCasesDialogs : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  std::unique_ptr<TdtmJailArrest> arrestDm;
  std::unique_ptr<TfrmKRInmRecView> view;
  hv::db::Connection arrest;
  QString book, person;

  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { s->execute(sql, p); });
  }
  void ownArrest(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] {
      arrest.execute(sql, p);
      return 0;
    });
  }
  void addCharge(const QString &chargeNo, const QVariant &fsn, const QVariant &counts, const QString &acl = {},
                 const QString &acd = {}) {
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, CASENO, BOOKNO, ECSOID, FSN, FSDESC, COUNTS, ACL, "
                       "ACD, BONDCHARGEAMOUNT, PublicRecord, UNIQUEKEY) VALUES (:c, :i, :k, :b, :e, :f, 'TEST', :n, "
                       ":l, :d, 0, 1, :u)"),
        {{"c", chargeNo}, {"i", chargeNo.right(4).toInt()}, {"k", kCase}, {"b", book}, {"e", person}, {"f", fsn},
         {"n", counts}, {"l", acl}, {"d", acd}, {"u", (QStringLiteral("TCHG") + chargeNo).leftJustified(22, u'0')}});
  }
  void positionCase(const QString &chargeNo = QString()) {
    TdtmKarrow &d = s->dm();
    SetParamsAndOpen(&d.qryCases, QStringLiteral("BookNo"), book);
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    d.xsKRCASENO = kCase;
    SetParamsAndOpen(&d.qryCharges, QStringLiteral("BookNo;CaseNo"), QVariantList{book, kCase});
    if (!chargeNo.isEmpty()) QVERIFY(d.qryCharges.locate(QStringLiteral("CHARGENO"), chargeNo));
    d.xsKRCHARGENO = chargeNo;
  }
  void click(QWidget *w) {
    QVERIFY(w);
    QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
    hv::ui::Action::updateAll();
  }
  QWidget *child(QWidget *parent, const char *name) { return parent->findChild<QWidget *>(QLatin1String(name)); }

 private slots:
  void initTestCase() {
    s = std::make_unique<recordview_test::RecordViewSuite>();
    arrestDm = std::make_unique<TdtmJailArrest>();
    arrest.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("ARREST")));
    book = s->demoBooking();
    person = scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
  }
  void cleanupTestCase() {
    arrestDm.reset();
    s.reset();
  }
  void init() {
    own(QStringLiteral("DELETE FROM KRCHARGE WHERE CASENO = :c"), {{"c", kCase}});
    own(QStringLiteral("DELETE FROM KRCASE WHERE UNIQUEKEY = :k OR ARRESTNO = :a"), {{"k", kCaseKey}, {"a", kReport}});
    own(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, ACTIVE, CANCEL, STATUS, UNIQUEKEY) "
                       "VALUES (:c, 92, :b, :e, 1, 0, 'FEL', :k)"),
        {{"c", kCase}, {"b", book}, {"e", person}, {"k", kCaseKey}});
    view = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(view);
    // The Cases tab fills the officer's case rights.
    view->NavigateTabs(dfkCase);
  }
  void cleanup() {
    view.reset();
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("AllowDuplicateChargesOnCase"), true);
  }

  // ---- The charge editor ------------------------------------------------------------

  void levelAndDegree_data() {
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
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 1, acl, acd);
    positionCase(QStringLiteral("CHRG0001"));
    TfrmKRCharges form;
    form.show();
    QApplication::processEvents();
    QCOMPARE(form.lblACLDesc->text(), level);
    QCOMPARE(form.lblACDDesc->text(), degree);
    QCOMPARE(form.windowTitle(), QStringLiteral("Charge # [CHRG0001] / Inmate: [%1] Book No # [%2 ]")
                                     .arg(s->dm().xsInmateFullName, book));
    QVERIFY(hv::ui::ambiguousShortcuts(&form).isEmpty());
    if (acl == QLatin1String("F")) hv::test::saveScreenshot(&form, QStringLiteral("charge-editor"));
    form.done(hv::ui::mrCancel);
  }

  void duplicateStatute_data() {
    QTest::addColumn<int>("statute");  // which of the table's first three statutes is picked
    QTest::addColumn<bool>("allowed");
    QTest::newRow("another charge's statute") << 0 << false;
    QTest::newRow("its own statute") << 1 << true;
    QTest::newRow("a new statute") << 2 << true;
  }
  void duplicateStatute() {
    QFETCH(int, statute);
    QFETCH(bool, allowed);
    QStringList statutes;
    for (int i = 0; i < 3; ++i)
      statutes << scalar(QStringLiteral("SELECT FSN FROM CFG..FSS_AFIS WHERE ACTIVE = 1 ORDER BY FSN LIMIT 1 OFFSET %1").arg(i)).toString();
    QVERIFY(!statutes.contains(QString()));
    const QString picked = statutes[statute];
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("AllowDuplicateChargesOnCase"), false);
    addCharge(QStringLiteral("CHRG0001"), statutes[0], 1);
    addCharge(QStringLiteral("CHRG0002"), statutes[1], 1);
    positionCase(QStringLiteral("CHRG0002"));
    TfrmKRCharges form;
    form.show();
    QApplication::processEvents();
    click(child(&form, "btnEditChargeRecord"));
    hv::test::whenModal([&](QWidget *w) {
      auto *dialog = qobject_cast<hv::ui::LookupDialog *>(w);
      QVERIFY(dialog);
      QTest::keyClicks(dialog->searchEdit(), picked);
      QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    }, &form);
    ScopedMessageResponder answers;
    click(form.btnSelectCharge);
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
    answers.clear();
    click(child(&form, "btnSaveAndExit"));
    QVERIFY(!form.isVisible());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNTS FROM KRCHARGE WHERE CASENO = :c"), {{"c", kCase}}).toInt(), 2);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Save Charge Record CHRG0001'"))
                 .toInt(),
             1);
  }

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

  // ---- The arrest-report picker -------------------------------------------------------

  void importRefused_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("finished");
    QTest::addColumn<QString>("warStatus");
    QTest::addColumn<bool>("otherCase");
    QTest::addColumn<QString>("message");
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
    if (otherCase)
      own(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, ACTIVE, CANCEL, ARRESTNO, UNIQUEKEY) "
                         "VALUES ('CASE0093', 93, :b, :e, 1, 0, :a, 'TCASEKEY00000000000093')"),
          {{"b", book}, {"e", person}, {"a", kReport}});
    positionCase();
    SetParamsAndOpen(&arrestDm->qryArrest, QStringLiteral("ECSOID"), person);
    TfrmKRArrestReports form;
    form.show();
    QApplication::processEvents();
    QVERIFY(arrestDm->qryArrest.locate(QStringLiteral("ARRESTNO"), kReport));
    QTest::mouseClick(form.btnSelectAllCharges, Qt::LeftButton);
    QVERIFY(form.dbgCharges->markedCount() > 0);
    if (!otherCase && type == QLatin1String("A")) hv::test::saveScreenshot(&form, QStringLiteral("arrest-report-picker"));
    ScopedMessageResponder answers;
    QTest::mouseClick(form.BitBtnImportArrestCharges, Qt::LeftButton);
    QCOMPARE(answers.texts(), QStringList{message});
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE CASENO = :c"), {{"c", kCase}}).toInt(), 0);
    QVERIFY(hv::ui::ambiguousShortcuts(&form).isEmpty());
    form.done(hv::ui::mrAbort);
    own(QStringLiteral("DELETE FROM KRCASE WHERE UNIQUEKEY = 'TCASEKEY00000000000093'"));
  }

  // The report already imported into this case is hidden until "Show
  // Imported Records" is ticked; unticking hides it again, also after the
  // officer re-orders the reports by a column title.
  void importedReportHidden() {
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
    QVERIFY(q.locate(QStringLiteral("ARRESTNO"), reports[1]));
    titleClick();  // Arrest No ascending: the imported report comes first
    QVERIFY(q.locate(QStringLiteral("ARRESTNO"), reports[1]));
    const int picked = q.recNo();
    tick();
    QCOMPARE(q.fieldByName(QStringLiteral("ARRESTNO")).asString(), reports[1]);
    QCOMPARE(form.dbgArrests->currentIndex().row(), picked + 1);
    QCOMPARE(arrestDm->qryArr_Per_Victims.paramByName(QStringLiteral("ArrestNo")).value.toString(), reports[1]);
    form.done(hv::ui::mrAbort);
    QVERIFY(arrestDm->qryArrest.filter().isEmpty());
    for (const QString &no : reports) {
      ownArrest(QStringLiteral("DELETE FROM Arrest WHERE ARRESTNO = :a"), {{"a", no}});
      ownArrest(QStringLiteral("DELETE FROM Arr_Per WHERE ARRESTNO = :a"), {{"a", no}});
    }
  }

  // ---- The victims list -----------------------------------------------------------------

  void victimsListAudit() {
    TdtmKarrow &d = s->dm();
    own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, UNIQUEKEY) "
                       "VALUES (:b, :e, :c, 'SOMEONE', 'FRIEND', 0, 'TVICTIMKEY000000000002')"),
        {{"b", book}, {"e", person}, {"c", kCase}});
    auto edits = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Edit Victim Record' AND "
                                   "EVENT_TABLE = 'Victims' AND EVENT = 1"))
          .toInt();
    };
    const int before = edits();
    const int rowsBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    d.qryVictims.close();
    d.qryVictims.macroByName(QStringLiteral("Where")).value = QStringLiteral("v.BookNo = :VicBookNo");
    d.qryVictims.setSql(d.qryVictims.sql());
    d.qryVictims.paramByName(QStringLiteral("VicBookNo")).value = book;
    d.qryVictims.open();
    QVERIFY(d.qryVictims.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("TVICTIMKEY000000000002")));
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
      TfrmKRVictimsList form;
      form.show();
      QApplication::processEvents();
      QTest::mouseClick(form.btnEdit, Qt::LeftButton);
      QTest::mouseClick(form.btnEdit, Qt::LeftButton);
      QVERIFY(form.btnSpellCheck->isEnabled());
      QTest::mouseClick(form.btnClose, Qt::LeftButton);
    }
    QCOMPARE(edits(), before + 2);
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
    QCOMPARE(edits(), before + 2);
    own(QStringLiteral("DELETE FROM KRVICTIM WHERE UNIQUEKEY = 'TVICTIMKEY000000000002'"));
  }
};

QTEST_MAIN(TestCasesDialogs)
#include "test_casesdialogs.moc"
