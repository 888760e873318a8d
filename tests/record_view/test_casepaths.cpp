// The main paths of a case through the real windows of the record view: a
// case added with the Cases tab's Add Record is open (it takes a charge, an
// import and a delete, and counts as pending); "FAD" in the case window,
// and "First Appearance Done" of the Cases tab, complete the booking's open
// first appearances only with the case's save, each with its audit row, and
// a save that cannot complete them (an audit row refused, a movement
// another workstation edits) changes nothing; the case bond that follows
// its charges never passes the largest amount the case screens take.
#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QMenu>
#include <QToolButton>
#include <QTabBar>
#include <QTest>

#include <functional>

#include <QScopeGuard>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_details/cases/faCases.h"
#include "record_details/cases/fmKRCharges.h"
#include "record_details/dmJailArrest.h"
#include "record_view/casedetailframes.h"
#include "record_view/fmDetails.h"
#include "lookuppick.h"
#include "recordview_fixture.h"
#include "support/longvalues.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

using recordview_test::Mode;

namespace {

const QString kCase = QStringLiteral("CASE0093");
const QString kCaseKey = QStringLiteral("TCASEKEY00000000000093");
const QString kClosedCaseMessage = QStringLiteral(
    "A change can't be made to a canceled, closed or dismissed case. To do so, contact \r\nyour Supervisor.");
const QString kMovesCompleted = QStringLiteral("Related First Appearance Pending Movements have been set as Completed");

// Answers the boxes in place of the officer: Yes to the questions that
// start with one of `yes`, the default button to the others; every text is
// kept.
class Officer {
 public:
  explicit Officer(QStringList yes) : yes_(std::move(yes)) {
    previous_ = hv::ui::setMessageResponder([this](const hv::ui::MessageRequest &r) {
      texts << r.text;
      if (onMessage) onMessage(r.text);
      for (const QString &start : yes_)
        if (r.text.startsWith(start)) return int(hv::ui::mrYes);
      return r.buttons.testFlag(hv::ui::mbNo) ? int(hv::ui::mrNo) : int(hv::ui::mrOk);
    });
  }
  ~Officer() { hv::ui::setMessageResponder(previous_); }
  QStringList texts;
  std::function<void(const QString &)> onMessage;  // runs while the message is up

 private:
  QStringList yes_;
  hv::ui::MessageResponder previous_;
};

}  // namespace

class TestCasePaths : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server rows
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  std::unique_ptr<TfrmKRInmRecView> view;
  QString book, person;

  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { s->execute(sql, p); });
  }
  int audits(const QString &note) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note}}).toInt();
  }
  // Opens the record view on `bookNo`, on its Cases tab.
  void openOn(const QString &bookNo) {
    view.reset();
    view = s->open(QStringLiteral("DEMO_FA"), Mode::Current, bookNo);
    QVERIFY(view);
    book = bookNo;
    person = scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    view->NavigateTabs(dfkCase);
  }
  // The test's own case of the booking, open, without charges.
  void addTestCase(const QString &columns = QString(), const QString &values = QString()) {
    own(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, ACTIVE, CANCEL, Seal, STATUS, COURTCASENUM, "
                       "OBTS, TransmitStatusKey, FIRSTAPPEARANCEDONE, UNIQUEKEY%1) VALUES (:c, 93, :b, :e, 1, 0, 0, "
                       "'FEL', 'CC-3', 'OBTS3', 1, 0, :k%2)")
            .arg(columns, values),
        {{"c", kCase}, {"b", book}, {"e", person}, {"k", kCaseKey}});
    view->NavigateTabs(dfkCase);
  }
  void onCaseWindow(QAbstractButton *button, const std::function<void(QWidget *, TfraCases *)> &act) {
    QVERIFY(recordview_test::OnCaseWindow(button, act));
  }
  TfraRecViewButtons *caseButtons() { return view->fraKRInmRecView1->fraCasesGenericGrid.buttons; }
  // The test case's charge CHRG0001 (key `key`), statute 810.02, counted
  // once, public; `columns` set to `values` besides (each list starting
  // with a comma).
  void addTestCharge(const QString &key, const QString &columns, const QString &values) {
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, CASENO, BOOKNO, ECSOID, FSN, FSDESC, COUNTS, PublicRecord, "
                       "UNIQUEKEY%1) VALUES ('CHRG0001', 1, :c, :b, :e, '810.02', 'BURGLARY', 1, 1, :k%2)")
            .arg(columns, values),
        {{"c", kCase}, {"b", book}, {"e", person}, {"k", key}});
    QVERIFY(s->dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
  }
  // The case window (View Record) on the test case, and in it the charge
  // editor (View Charge) on its charge: `act` runs in the editor.
  void onChargeEditor(const std::function<void(TfrmKRCharges *)> &act) {
    onCaseWindow(caseButtons()->bbViewRecord, [&](QWidget *w, TfraCases *f) {
      hv::test::whenModal(
          [&](QWidget *editor) {
            auto *form = qobject_cast<TfrmKRCharges *>(editor);
            QVERIFY(form);
            act(form);
          },
          w);
      click(f->findChild<QWidget *>(QStringLiteral("btnViewCharge")));
    });
  }
  static void click(QWidget *w) { recordview_test::ClickEnabled(w); }
  static void type(QLineEdit *box, const QString &text) { recordview_test::TypeInto(box, text); }
  static void fillCharge(QWidget *editor, const QString &bond, const char *leave) {
    recordview_test::FillCharge(editor, bond, leave);
  }
  void addKRMove(const QString &moveNo, const QString &bookNo, int complete, int canceled) {
    own(QStringLiteral("INSERT INTO KRMOVE (BOOKNO, MOVENO, MOVEINT, FIRSTAPPEAR, COMPLETE, CANCELED, UNIQUEKEY) VALUES "
                       "(:b, :m, :i, 1, :c, :x, :k)"),
        {{"b", bookNo},
         {"m", moveNo},
         {"i", 900 + moveNo.right(1).toInt()},
         {"c", complete},
         {"x", canceled},
         {"k", (QStringLiteral("TFAMOVE") + moveNo).leftJustified(22, u'0')}});
  }
  QString moveState(const QString &moveNo) {
    return scalar(QStringLiteral("SELECT COMPLETE || '|' || CANCELED FROM KRMOVE WHERE MOVENO = :m"), {{"m", moveNo}})
        .toString();
  }

 private slots:
  void init() {
    RECORDVIEW_SUITE_FOR_ROW(s, server);
    RegisterCaseDetailFrames();
    // The charges of these cases need no case level.
    BookingIniProvider::SetCaseLevelMandatory(false);
  }
  void cleanup() {
    view.reset();
    RegisterDetailFrame(dfkCase, nullptr);
    RegisterDetailFrame(dfkAllVictims, nullptr);
    s.reset();
    server.reset();
  }

  // ---- A new case --------------------------------------------------------------------

  // Added through the Cases tab and its real window, a case is open: the
  // tab lists it "Active", the booking has pending cases, and the case
  // window takes a charge, an import of the inmate's arrest report and the
  // delete of a charge without the closed-case message.
  void aNewCaseIsOpenAndTakesCharges() {
    TdtmJailArrest arrestModule;
    const QString reportPerson = hv::test::ownSql([&] {
      hv::db::Connection arrest;
      arrest.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("ARREST")));
      const auto rs = arrest.select(QStringLiteral("SELECT ECSOID FROM Arrest WHERE ARRESTNO = 'DEMOARR0001'"));
      return rs.rows.empty() ? QString() : rs.rows.front().value(0).toString();
    });
    const QString other = scalar(QStringLiteral("SELECT BOOKNO FROM KARROW WHERE ECSOID = :e"), {{"e", reportPerson}}).toString();
    QVERIFY(!other.isEmpty());
    // The booking's other cases closed: only the new one can make it pending.
    own(QStringLiteral("UPDATE KRCASE SET ACTIVE = 0 WHERE BOOKNO = :b"), {{"b", other}});
    own(QStringLiteral("UPDATE KARROW SET CASESPEND = 0 WHERE BOOKNO = :b"), {{"b", other}});
    openOn(other);
    TdtmKarrow &d = s->dm();
    Officer officer({QStringLiteral("Add new"), QStringLiteral("Delete Charge Record")});

    // Add Record: the case window, an offense number, Save And Exit.
    onCaseWindow(caseButtons()->bbAddRecord, [&](QWidget *, TfraCases *f) {
      type(f->dbedtOffenseNo, QStringLiteral("OFF-NEW-93"));
      click(f->btnSaveAndExit);
    });
    const QString key = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRCASE WHERE BOOKNO = :b AND OFFENSENO = "
                                              "'OFF-NEW-93'"),
                               {{"b", other}})
                            .toString();
    QVERIFY(!key.isEmpty());
    QCOMPARE(scalar(QStringLiteral("SELECT ACTIVE || '|' || CANCEL FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", key}})
                 .toString(),
             QStringLiteral("1|0"));
    QCOMPARE(scalar(QStringLiteral("SELECT CASESPEND FROM KARROW WHERE BOOKNO = :b"), {{"b", other}}).toInt(), 1);
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), key));
    QCOMPARE(d.qryCases.fieldByName(QStringLiteral("CASE_STATE")).asString(), QStringLiteral("Active"));
    const QString caseNo = d.qryCases.fieldByName(QStringLiteral("CASENO")).asString();
    auto charges = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = :c"),
                    {{"b", other}, {"c", caseNo}})
          .toInt();
    };

    // View Record on it: Add Charge, Import Arrest Charges, Delete Charge.
    int added = -1, imported = -1;
    bool picker = false;
    onCaseWindow(caseButtons()->bbViewRecord, [&](QWidget *w, TfraCases *f) {
      hv::test::whenModal([&](QWidget *editor) { fillCharge(editor, QString(), "btnSaveAndExit"); }, w);
      click(f->findChild<QWidget *>(QStringLiteral("btnAddCharge")));
      added = charges();
      hv::test::whenModal(
          [&](QWidget *reports) {
            picker = true;
            QTest::mouseClick(hv::test::findButton(reports, QStringLiteral("Select ALL Charges")), Qt::LeftButton);
            QTest::mouseClick(hv::test::findButton(reports, QStringLiteral("Import Arrest Charges")), Qt::LeftButton);
          },
          w);
      click(f->btnImportArrestCharges);
      imported = charges();
      QVERIFY(d.qryCharges.active() && !d.qryCharges.isEmpty());
      d.qryCharges.first();
      click(f->findChild<QWidget *>(QStringLiteral("btnDeleteCharge")));
    });
    QVERIFY2(!officer.texts.contains(kClosedCaseMessage), qPrintable(officer.texts.join(u'|')));
    QCOMPARE(added, 1);
    QVERIFY(picker);
    QCOMPARE(imported, 3);
    QCOMPARE(charges(), 2);
  }

  // Every text a new case, its first appearance, a new charge (the statute
  // picked) and an import of the arrest report copy into a narrower column
  // is cut to it, and stored: the columns are found from the schema (each
  // column the source has by the same name, wider), each source filled to
  // its own width; the statute's number goes into CHARGECATNUM.
  void addCutsEveryCopyToItsColumn() {
    TdtmJailArrest arrestModule;
    auto connection = [&](const char *db) {
      auto c = std::make_unique<hv::db::Connection>();
      c->setConnectionString(s->karrow().suite().connectionString(QLatin1String(db)));
      return c;
    };
    auto jail = connection("JAIL"), cfg = connection("CFG"), arrest = connection("ARREST");
    const QString reportPerson = hv::test::ownSql([&] {
      const auto rs = arrest->select(QStringLiteral("SELECT ECSOID FROM Arrest WHERE ARRESTNO = 'DEMOARR0001'"));
      return rs.rows.empty() ? QString() : rs.rows.front().value(0).toString();
    });
    const QString other = scalar(QStringLiteral("SELECT BOOKNO FROM KARROW WHERE ECSOID = :e"), {{"e", reportPerson}}).toString();
    QVERIFY(!other.isEmpty());
    // Each source, the rows of it the paths read, and the new rows' table.
    struct Copy {
      hv::db::Connection *db;
      QString table, where, into;
      QStringList columns;
      QHash<QString, int> widths, intoWidths;
    };
    const QStringList keys{QStringLiteral("BOOKNO"), QStringLiteral("ECSOID"), QStringLiteral("ARRESTNO"),
                           QStringLiteral("UNIQUEKEY")};
    QList<Copy> copies{{cfg.get(), QStringLiteral("FSS_AFIS"), QStringLiteral("1 = 1"), QStringLiteral("KRCHARGE")},
                       {jail.get(), QStringLiteral("KARROW"), QStringLiteral("BOOKNO = '%1'").arg(other), QStringLiteral("KRCASE")},
                       {jail.get(), QStringLiteral("KARROW"), QStringLiteral("BOOKNO = '%1'").arg(other), QStringLiteral("KRMOVE")},
                       {arrest.get(), QStringLiteral("Arrest"), QStringLiteral("ARRESTNO = 'DEMOARR0001'"), QStringLiteral("KRCASE")},
                       {arrest.get(), QStringLiteral("Arr_Afss"), QStringLiteral("ARRESTNO = 'DEMOARR0001'"), QStringLiteral("KRCHARGE")}};
    int wider = 0;
    for (Copy &c : copies) {
      c.widths = hv::test::textColumnWidths(*c.db, c.table);
      c.intoWidths = hv::test::textColumnWidths(*jail, c.into);
      c.columns = hv::test::widerColumns(c.widths, c.intoWidths, keys);
      wider += int(c.columns.size());
      for (const QString &column : c.columns)
        hv::test::ownSql([&] {
          c.db->execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = :v WHERE %3").arg(c.table, column, c.where),
                        {{"v", hv::test::namedValue(column, c.widths.value(column))}});
        });
    }
    QVERIFY(wider > 0);
    const QString chargeNum = hv::test::namedValue(QStringLiteral("CHARGENUM"), 20);
    hv::test::ownSql([&] { cfg->execute(QStringLiteral("UPDATE FSS_AFIS SET CHARGENUM = :v"), {{"v", chargeNum}}); });
    own(QStringLiteral("UPDATE KRCASE SET ACTIVE = 0 WHERE BOOKNO = :b"), {{"b", other}});
    own(QStringLiteral("DELETE FROM KRMOVE WHERE BOOKNO = :b AND FIRSTAPPEAR = 1"), {{"b", other}});
    openOn(other);
    Officer officer({QStringLiteral("Add new")});

    // Add Record and Save And Exit; View Record: Add Charge with the
    // statute picked, then Import Arrest Charges.
    onCaseWindow(caseButtons()->bbAddRecord, [&](QWidget *, TfraCases *f) {
      type(f->dbedtOffenseNo, QStringLiteral("OFF-CUT-93"));
      click(f->btnSaveAndExit);
    });
    const QString key = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRCASE WHERE BOOKNO = :b AND OFFENSENO = 'OFF-CUT-93'"),
                               {{"b", other}})
                            .toString();
    QVERIFY2(!key.isEmpty(), qPrintable(officer.texts.join(u'|')));
    const QString caseNo = scalar(QStringLiteral("SELECT CASENO FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", key}}).toString();
    QVERIFY(s->dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), key));
    auto charges = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = :c"), {{"b", other}, {"c", caseNo}})
          .toInt();
    };
    int picked = -1;
    onCaseWindow(caseButtons()->bbViewRecord, [&](QWidget *w, TfraCases *f) {
      hv::test::whenModal(
          [&](QWidget *editor) {
            auto *form = qobject_cast<TfrmKRCharges *>(editor);
            QVERIFY(form);
            click(form->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
            hv::test::whenModal(
                [&](QWidget *d) {
                  if (auto *statutes = qobject_cast<hv::ui::LookupDialog *>(d)) statutes->okButton()->click();
                },
                editor);
            QTest::mouseClick(form->btnSelectCharge, Qt::LeftButton);
            type(form->dbedtCounts, QStringLiteral("1"));
            click(form->findChild<QWidget *>(QStringLiteral("btnSaveAndExit")));
            if (form->isVisible()) form->done(hv::ui::mrCancel);  // its save refused: the test goes no further
          },
          w);
      click(f->findChild<QWidget *>(QStringLiteral("btnAddCharge")));
      picked = charges();
      if (picked != 1) return;
      hv::test::whenModal(
          [&](QWidget *reports) {
            QTest::mouseClick(hv::test::findButton(reports, QStringLiteral("Select ALL Charges")), Qt::LeftButton);
            QTest::mouseClick(hv::test::findButton(reports, QStringLiteral("Import Arrest Charges")), Qt::LeftButton);
          },
          w);
      click(f->btnImportArrestCharges);
    });
    QCOMPARE(picked, 1);
    QVERIFY2(charges() > 1, qPrintable(officer.texts.join(u'|')));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = :c AND CHARGECATNUM = :n"),
                    {{"b", other}, {"c", caseNo}, {"n", chargeNum.left(15)}})
                 .toInt(),
             1);
    // Each new row holds each such column cut, or nothing where the path
    // does not fill it.
    // The rows of each copy: the picked charge, the case, its first
    // appearance, the case again, the imported charges.
    const QString charge = QStringLiteral("BOOKNO = '%1' AND CASENO = '%2' AND CHARGECATNUM %3 '%4'");
    const QString where[] = {charge.arg(other, caseNo, QStringLiteral("="), chargeNum.left(15)),
                             QStringLiteral("UNIQUEKEY = '%1'").arg(key), QStringLiteral("MOVELINK = '%1'").arg(key),
                             QStringLiteral("UNIQUEKEY = '%1'").arg(key),
                             charge.arg(other, caseNo, QStringLiteral("<>"), chargeNum.left(15))};
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE %1").arg(where[2])).toInt(), 1);
    for (qsizetype i = 0; i < copies.size(); ++i) {
      const Copy &c = copies[i];
      const QString &rows = where[i];
      for (const QString &column : c.columns) {
        const QString cut = hv::test::namedValue(column, c.widths.value(column)).left(c.intoWidths.value(column));
        const int wrong = scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND IFNULL(\"%3\", '') NOT IN ('', :v)")
                                     .arg(c.into, rows, column),
                                 {{"v", cut}})
                              .toInt();
        QVERIFY2(wrong == 0, qPrintable(c.table + u'.' + column + QStringLiteral(" into ") + c.into));
      }
    }
    QCOMPARE(scalar(QStringLiteral("SELECT ACL FROM KRCHARGE WHERE %1").arg(where[0])).toString(),
             hv::test::namedValue(QStringLiteral("ACL"), 5).left(2));
  }

  // A new case is stored whatever another workstation did to the booking's
  // other rows meanwhile: its cases, charges, dispositions and victims
  // deleted elsewhere while its window is open leave Save And Exit to store it
  // without a box.
  void aNewCaseSavesWhateverWasDeletedElsewhere_data() {
    QTest::addColumn<QString>("deleted");  // the tables another workstation empties for the booking
    QTest::addColumn<bool>("stored");
    QTest::newRow("nothing") << QString() << true;
    QTest::newRow("its cases, charges, dispositions and victims") << QStringLiteral("KRCASE KRCHARGE KRDISPO KRVICTIM")
                                                                   << true;
  }
  void aNewCaseSavesWhateverWasDeletedElsewhere() {
    QFETCH(QString, deleted);
    QFETCH(bool, stored);
    openOn(s->demoBooking());
    addTestCase();
    const int before = audits(QStringLiteral("Add Case Record"));
    Officer officer({QStringLiteral("Add new")});
    QStringList told;
    onCaseWindow(caseButtons()->bbAddRecord, [&](QWidget *w, TfraCases *f) {
      for (const QString &table : deleted.split(u' ', Qt::SkipEmptyParts))
        own(QStringLiteral("DELETE FROM %1 WHERE BOOKNO = :b").arg(table), {{"b", book}});
      officer.texts.clear();
      type(f->dbedtOffenseNo, QStringLiteral("OFF-NEW-94"));
      click(f->btnSaveAndExit);
      told = officer.texts;
      // A refused save leaves the window open: the officer gives it up.
      if (w->isVisible()) {
        hv::ui::ScopedMessageResponder giveUp({hv::ui::mrYes, hv::ui::mrOk, hv::ui::mrOk});
        QTest::mouseClick(f->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
      }
    });
    officer.texts = told;
    const int cases = scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :b AND OFFENSENO = 'OFF-NEW-94'"),
                             {{"b", book}})
                          .toInt();
    if (stored) {
      QVERIFY2(officer.texts.isEmpty(), qPrintable(officer.texts.join(u'|')));
      QCOMPARE(cases, 1);
      QCOMPARE(audits(QStringLiteral("Add Case Record")), before + 1);
    } else {
      QCOMPARE(officer.texts.size(), 1);
      QVERIFY2(officer.texts.front().contains(QStringLiteral("booking")), qPrintable(officer.texts.front()));
      QCOMPARE(cases, 0);
      QCOMPARE(audits(QStringLiteral("Add Case Record")), before);
    }
  }

  // ---- Browse after a save ----------------------------------------------------------------

  // After Save So Far the case is in browse and its text boxes take no key
  // (they look read-only): a key typed into one begins no edit, changes
  // nothing and leaves Save So Far disabled. Edit Case Record, or a check
  // box, puts the case into edit again; then the boxes take input, and the
  // Cancel button drops what was typed after the save.
  void afterSaveSoFarTheCaseTakesNoKeyUntilEdit_data() {
    QTest::addColumn<QString>("reEdit");  // what puts the case into edit again
    QTest::newRow("Edit Case Record") << QStringLiteral("btnEditCaseRecord");
    QTest::newRow("a check box") << QStringLiteral("dbchkCivilCase");
  }
  void afterSaveSoFarTheCaseTakesNoKeyUntilEdit() {
    QFETCH(QString, reEdit);
    openOn(s->demoBooking());
    addTestCase();
    TdtmKarrow &d = s->dm();
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    Officer officer({});
    const auto stored = [&] {
      return scalar(QStringLiteral("SELECT OFFENSENO FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}}).toString();
    };
    const int savesBefore = audits(QStringLiteral("Save Case Record - Case Record Window"));
    QString afterSave, afterKey, afterReEdit;
    bool browseAfterSave = false, browseAfterKey = false, saveEnabledAfterKey = true, readOnlyLook = false;
    onCaseWindow(caseButtons()->bbViewRecord, [&](QWidget *w, TfraCases *f) {
      click(f->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")));
      type(f->dbedtOffenseNo, QStringLiteral("OFF-SAVED-93"));
      click(f->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
      afterSave = stored();
      browseAfterSave = d.qryCases.state() == hv::db::DataSetState::Browse;
      readOnlyLook = f->dbedtOffenseNo->palette().color(QPalette::Base) ==
                     f->dbedtOffenseNo->palette().color(QPalette::Window);
      // A plain key in the text box.
      f->dbedtOffenseNo->setFocus();
      f->dbedtOffenseNo->end(false);
      QTest::keyClicks(f->dbedtOffenseNo, QStringLiteral("XYZ"));
      QApplication::processEvents();
      hv::ui::Action::updateAll();
      browseAfterKey = d.qryCases.state() == hv::db::DataSetState::Browse;
      afterKey = f->dbedtOffenseNo->text();
      saveEnabledAfterKey = f->findChild<QWidget *>(QStringLiteral("btnSaveSoFar"))->isEnabled();
      hv::test::saveScreenshot(w, QStringLiteral("case-after-save-so-far"));
      // Back into edit the Part's ways; the box takes the key again.
      click(f->findChild<QWidget *>(reEdit));
      QCOMPARE(d.qryCases.state(), hv::db::DataSetState::Edit);
      type(f->dbedtOffenseNo, QStringLiteral("OFF-LATER-93"));
      afterReEdit = d.qryCases.fieldByName(QStringLiteral("OFFENSENO")).asString();
      QVERIFY(w->isVisible());
      // The window's Cancel drops what came after the save.
    });
    QCOMPARE(afterSave, QStringLiteral("OFF-SAVED-93"));
    QVERIFY(browseAfterSave);
    QVERIFY(browseAfterKey);
    QCOMPARE(afterKey, QStringLiteral("OFF-SAVED-93"));
    QVERIFY(!saveEnabledAfterKey);
    QVERIFY(readOnlyLook);
    QCOMPARE(afterReEdit, QStringLiteral("OFF-LATER-93"));
    QCOMPARE(stored(), QStringLiteral("OFF-SAVED-93"));
    QCOMPARE(audits(QStringLiteral("Save Case Record - Case Record Window")), savesBefore + 1);
  }

  // Edit Case Record, then the Disposition tab's Add New Disposition (Yes):
  // a case in which the officer typed something is saved first, with its
  // "Save Case Record" audit row; a case in which nothing was typed is not
  // written and gets no row. Either way a new disposition is begun.
  void addNewDispositionSavesOnlyAChangedCase_data() {
    QTest::addColumn<QString>("typed");  // into Offense #; empty: nothing
    QTest::newRow("nothing changed") << QString();
    QTest::newRow("offense number typed") << QStringLiteral("OFF-DISPO-93");
  }
  void addNewDispositionSavesOnlyAChangedCase() {
    QFETCH(QString, typed);
    openOn(s->demoBooking());
    addTestCase(QStringLiteral(", OFFENSENO"), QStringLiteral(", 'OFF-93'"));
    TdtmKarrow &d = s->dm();
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    Officer officer({QStringLiteral("Are You Sure You Want To Add A Disposition?")});
    const QString note = QStringLiteral("Save Case Record - Case Record Window");
    const int savesBefore = audits(note);
    bool dispositionBegun = false;
    onCaseWindow(caseButtons()->bbViewRecord, [&](QWidget *, TfraCases *f) {
      click(f->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")));
      if (!typed.isEmpty()) type(f->dbedtOffenseNo, typed);
      QTabBar *tabs = f->pgctrlCaseRecordEdit->tabBar();
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
      QApplication::processEvents();
      click(f->findChild<QWidget *>(QStringLiteral("btnAddNewDisposition")));
      dispositionBegun = d.qryKRDispo.state() == hv::db::DataSetState::Insert;
      click(f->findChild<QWidget *>(QStringLiteral("btnCancelDisposition")));
    });
    QVERIFY(dispositionBegun);
    QCOMPARE(audits(note), savesBefore + (typed.isEmpty() ? 0 : 1));
    QCOMPARE(scalar(QStringLiteral("SELECT OFFENSENO FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}}).toString(),
             typed.isEmpty() ? QStringLiteral("OFF-93") : typed);
  }

  // The disposition and victim panels likewise: after Save So Far (or on a
  // case just opened, before Edit Case Record) a key typed into a
  // disposition's or a victim's box, a Down key on one of their pickers, a
  // click on the victim's Notify of Release or Phone Type begins no edit of
  // it and changes nothing; Edit Case Record opens them to input again.
  void afterSaveSoFarDispositionAndVictimTakeNoKeyUntilEdit_data() {
    QTest::addColumn<bool>("victim");
    QTest::addColumn<QString>("control");  // the editor's object name
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how");  // type, down, click
    QTest::addColumn<bool>("saved");   // Edit Case Record and Save So Far first
    QTest::newRow("disposition") << false << "dbedtDispoDesc" << "DISPODESC" << "type" << true;
    QTest::newRow("disposition officer") << false << "dblcEntryByOff" << "ENTRYBYOFF" << "down" << true;
    QTest::newRow("disposition officer, just opened") << false << "dblcEntryByOff" << "ENTRYBYOFF" << "down" << false;
    QTest::newRow("disposition code") << false << "dblcDispoCode" << "DISPOCODE" << "down" << true;
    QTest::newRow("victim") << true << "dbedtVictimEmail" << "EMAIL_ADDRESS" << "type" << true;
    QTest::newRow("victim relationship") << true << "dblcRelationship" << "RELATIONSHIP" << "down" << true;
    QTest::newRow("victim notify of release") << true << "dbchkNotifyOfRelease" << "NOTIFYOFREL" << "click" << true;
    QTest::newRow("victim phone type") << true << "rbPager" << "VICTIMPHONETYPE" << "click" << true;
  }
  void afterSaveSoFarDispositionAndVictimTakeNoKeyUntilEdit() {
    QFETCH(bool, victim);
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(QString, how);
    QFETCH(bool, saved);
    openOn(s->demoBooking());
    addTestCase();
    const QString dispoKey = QStringLiteral("TDISPOKEY0000000000093"), victimKey = QStringLiteral("TVICTIMKEY000000000093");
    own(QStringLiteral("INSERT INTO KRDISPO (CASENO, BOOKNO, MNINO, DISPODESC, ENTRYBYOFF, DISPOCODE, UNIQUEKEY) VALUES "
                       "(:c, :b, :e, 'FIRST HEARING', 'SGT. DEMO', 'GLTY', :k)"),
        {{"c", kCase}, {"b", book}, {"e", person}, {"k", dispoKey}});
    own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, CASENO, ECSOID, EMAIL_ADDRESS, RELATIONSHIP, NOTIFYOFREL, "
                       "VICTIMPHONETYPE, UNIQUEKEY) VALUES (:b, :c, :e, 'kept@example.org', 'FRIEND', 0, 0, :k)"),
        {{"c", kCase}, {"b", book}, {"e", person}, {"k", victimKey}});
    TdtmKarrow &d = s->dm();
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    Officer officer({});
    hv::db::DataSet &rows = victim ? static_cast<hv::db::DataSet &>(d.qryVictims) : d.qryKRDispo;
    const QString key = victim ? victimKey : dispoKey;
    const auto stored = [&] {
      return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE UNIQUEKEY = :k")
                        .arg(field, victim ? QStringLiteral("KRVICTIM") : QStringLiteral("KRDISPO")),
                    {{"k", key}})
          .toString();
    };
    const QString before = stored();
    QString shown, afterKey, afterReEdit;
    bool browseAfterKey = false, saveEnabledAfterKey = true;
    onCaseWindow(caseButtons()->bbViewRecord, [&](QWidget *, TfraCases *f) {
      if (saved) {
        click(f->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")));
        click(f->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
      }
      QTabBar *tabs = f->pgctrlCaseRecordEdit->tabBar();
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(victim ? 4 : 3).center());
      QApplication::processEvents();
      QVERIFY(rows.locate(QStringLiteral("UNIQUEKEY"), key));
      auto *editor = f->findChild<QWidget *>(control);
      QVERIFY2(editor && editor->isVisible() && editor->isEnabled(), qPrintable(control));
      shown = rows.fieldByName(field).asString();
      // What the officer does to the editor: text typed at its end, the
      // next entry of its list, or a click on it.
      const auto act = [&](const QString &text) {
        editor->setFocus();
        if (how == QLatin1String("type")) {
          auto *box = qobject_cast<QLineEdit *>(editor);
          box->end(false);
          QTest::keyClicks(box, text);
        } else if (how == QLatin1String("down")) {
          QTest::keyClick(editor, Qt::Key_Down);
        } else {
          QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(6, editor->height() / 2));
        }
        QApplication::processEvents();
      };
      act(QStringLiteral("XYZ"));
      hv::ui::Action::updateAll();
      browseAfterKey = rows.state() == hv::db::DataSetState::Browse;
      afterKey = rows.fieldByName(field).asString();
      saveEnabledAfterKey = f->findChild<QWidget *>(QStringLiteral("btnSaveSoFar"))->isEnabled();
      // Edit Case Record: the editor takes input again (the window's
      // Cancel drops it).
      click(f->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")));
      if (how == QLatin1String("type"))
        type(qobject_cast<QLineEdit *>(editor), QStringLiteral("AFTER EDIT"));
      else
        act(QString());
      afterReEdit = rows.fieldByName(field).asString();
    });
    QVERIFY(!shown.isNull());
    QVERIFY(browseAfterKey);
    QCOMPARE(afterKey, shown);
    QVERIFY(!saveEnabledAfterKey);
    if (how == QLatin1String("type"))
      QCOMPARE(afterReEdit, QStringLiteral("AFTER EDIT"));
    else
      QVERIFY2(afterReEdit != shown, qPrintable(afterReEdit));
    QCOMPARE(stored(), before);
  }

  // A disposition's code or officer picked from its list over one another
  // workstation changed since it was shown (the pick's own column, or the
  // one it writes along: the code's description, the officer's number):
  // the pick is refused once, the description and number stay as stored,
  // and the disposition's Save So Far stores nothing: no audit row, no
  // movement. Over a change of another column the pick goes through, the
  // column written along follows it, and the other change stays.
  void refusedDispositionPickWritesNothing_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("elsewhere");  // the other workstation's SET
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("saved");      // code|description|officer|number stored; empty: refused
    QTest::newRow("Dispo Code") << "dblcDispoCode" << "DISPOCODE = 'GLTY', DISPOCODEDESC = 'Guilty'" << "DISM" << "";
    QTest::newRow("Entry by Officer") << "dblcEntryByOff" << "ENTRYBYOFF = 'HERNANDEZ, ANTHONY J', OFFICERNO = '1005'"
                                      << "ABBOTT, KEVIN" << "";
    QTest::newRow("Dispo Code, its description changed")
        << "dblcDispoCode" << "DISPOCODEDESC = 'Set elsewhere'" << "DISM" << "";
    QTest::newRow("Entry by Officer, his number changed") << "dblcEntryByOff" << "OFFICERNO = '4242'" << "ABBOTT, KEVIN"
                                                          << "";
    QTest::newRow("Dispo Code, another column changed")
        << "dblcDispoCode" << "DISPODESC = 'SET ELSEWHERE'" << "DISM" << "DISM|Dismissed|SHOWN, OFFICER|1001";
    QTest::newRow("Entry by Officer, another column changed")
        << "dblcEntryByOff" << "DISPODESC = 'SET ELSEWHERE'" << "ABBOTT, KEVIN" << "||ABBOTT, KEVIN|%1";
  }
  void refusedDispositionPickWritesNothing() {
    QFETCH(QString, combo);
    QFETCH(QString, elsewhere);
    QFETCH(QString, picked);
    QFETCH(QString, saved);
    if (saved.contains(QLatin1String("%1"))) {
      // The officer's number as the employee list holds it.
      hv::db::Connection emp;
      emp.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("EMPMAST")));
      const auto rs = hv::test::ownSql(
          [&] { return emp.select(QStringLiteral("SELECT PERNO FROM EMPMAST WHERE NAME = :n"), {{QStringLiteral("n"), picked}}); });
      QVERIFY(!rs.rows.empty());
      saved = saved.arg(rs.rows.front().value(0).toString());
    }
    openOn(s->demoBooking());
    addTestCase();
    const QString dispoKey = QStringLiteral("TDISPOKEY0000000000094");
    own(QStringLiteral("INSERT INTO KRDISPO (CASENO, BOOKNO, MNINO, DISPONO, DISPODESC, ENTRYBYOFF, OFFICERNO, UNIQUEKEY) "
                       "VALUES (:c, :b, :e, 'DISPO0001', 'ARRAIGNMENT SET', 'SHOWN, OFFICER', '1001', :k)"),
        {{"c", kCase}, {"b", book}, {"e", person}, {"k", dispoKey}});
    TdtmKarrow &d = s->dm();
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    Officer officer({});
    const auto stored = [&] {
      return scalar(QStringLiteral("SELECT CONCAT(DISPOCODE, '|', DISPOCODEDESC, '|', ENTRYBYOFF, '|', OFFICERNO) FROM "
                                   "KRDISPO WHERE UNIQUEKEY = :k"),
                    {{"k", dispoKey}})
          .toString();
    };
    const auto count = [&](const char *table) {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    };
    QString storedAfterElsewhere;
    int logRows = 0, moves = 0, logRowsAfter = -1, movesAfter = -1;
    QStringList told;
    onCaseWindow(caseButtons()->bbViewRecord, [&](QWidget *, TfraCases *f) {
      click(f->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")));
      QTabBar *tabs = f->pgctrlCaseRecordEdit->tabBar();
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
      QApplication::processEvents();
      QVERIFY(d.qryKRDispo.locate(QStringLiteral("UNIQUEKEY"), dispoKey));
      own(QStringLiteral("UPDATE KRDISPO SET %1 WHERE UNIQUEKEY = :k").arg(elsewhere), {{"k", dispoKey}});
      storedAfterElsewhere = stored();
      logRows = count("JAILTRANSLOG");
      moves = count("KRMOVE");
      auto *lookup = f->findChild<hv::ui::DBLookupCombo *>(combo);
      QVERIFY(lookup && lookup->isEnabled());
      hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrNo));
      recordview_test::PickFromTheList(lookup, picked);
      auto *save = f->findChild<QWidget *>(QStringLiteral("btnSaveDispo"));
      if (save && save->isEnabled()) click(save);
      QApplication::processEvents();
      told = boxes.texts();
      logRowsAfter = count("JAILTRANSLOG");
      movesAfter = count("KRMOVE");
    });
    if (!saved.isEmpty()) {
      // Through: the pick and what it writes along stored, the other
      // workstation's change kept beside them.
      QVERIFY2(told.filter(QStringLiteral("another user")).isEmpty(), qPrintable(told.join(u'|')));
      QVERIFY2(stored() == saved, qPrintable(told.join(u'|')));
      QCOMPARE(scalar(QStringLiteral("SELECT DISPODESC FROM KRDISPO WHERE UNIQUEKEY = :k"), {{"k", dispoKey}}).toString(),
               QStringLiteral("SET ELSEWHERE"));
      return;
    }
    QVERIFY2(told.size() >= 1 && told.first() == QStringLiteral("The record was changed by another user meanwhile. This "
                                                                "change was not saved."),
             qPrintable(told.join(u'|')));
    QCOMPARE(stored(), storedAfterElsewhere);
    QCOMPARE(logRowsAfter, logRows);
    QCOMPARE(movesAfter, moves);
  }

  // A pick that writes another field along with its own (the case level
  // its description, an officer his number, a disposition code its
  // description) rests on both as the window showed them: after a Save So
  // Far the case window's controls stay open with the case in browse, and
  // the pick begins the edit. Another workstation's change of the field
  // written along refuses the pick, told once, nothing stored, no audit
  // row; a change of a column the pick does not write is kept beside it.
  void pickRestsOnWhatItWritesAlong_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("table");      // KRCASE or KRDISPO
    QTest::addColumn<QString>("elsewhere");  // the other workstation's SET
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("column");     // the pick's own column
    QTest::addColumn<QString>("expected");   // its stored value afterwards
    QTest::newRow("case level, its description changed") << "dblcCaseLevel" << "KRCASE"
                                                         << "STATUSDESC = 'Set elsewhere'" << "MIS" << "STATUS" << "FEL";
    QTest::newRow("case level, another column changed") << "dblcCaseLevel" << "KRCASE" << "OBTS = 'OBTS-ELSEWHERE'"
                                                        << "MIS" << "STATUS" << "MIS";
    QTest::newRow("arresting officer, his number changed") << "dblcArrOffName" << "KRCASE" << "ARROFFNO = '4242'"
                                                           << "ABBOTT, KEVIN" << "ARROFFNO" << "4242";
  }
  void pickRestsOnWhatItWritesAlong() {
    QFETCH(QString, combo);
    QFETCH(QString, table);
    QFETCH(QString, elsewhere);
    QFETCH(QString, picked);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    openOn(s->demoBooking());
    addTestCase(QStringLiteral(", STATUSDESC, ARROFFNAME, ARROFFNO"), QStringLiteral(", 'Felony', 'SHOWN, OFFICER', '1001'"));
    const QString dispoKey = QStringLiteral("TDISPOKEY0000000000095");
    own(QStringLiteral("INSERT INTO KRDISPO (CASENO, BOOKNO, MNINO, DISPONO, DISPODESC, DISPOCODEDESC, OFFICERNO, "
                       "UNIQUEKEY) VALUES (:c, :b, :e, 'DISPO0001', 'ARRAIGNMENT SET', 'Shown', '1001', :k)"),
        {{"c", kCase}, {"b", book}, {"e", person}, {"k", dispoKey}});
    TdtmKarrow &d = s->dm();
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    const bool onCase = table == QLatin1String("KRCASE");
    const QString key = onCase ? kCaseKey : dispoKey;
    const QString setColumn = elsewhere.section(u' ', 0, 0);
    const auto stored = [&](const QString &c) {
      return scalar(QStringLiteral("SELECT IFNULL(%1, '') FROM %2 WHERE UNIQUEKEY = :k").arg(c, table), {{"k", key}})
          .toString();
    };
    const auto count = [&](const char *t) {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt();
    };
    QString otherValue;
    int logRows = 0, logRowsAfter = -1;
    QStringList told;
    Officer officer({});
    onCaseWindow(caseButtons()->bbViewRecord, [&](QWidget *, TfraCases *f) {
      click(f->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")));
      // Saved so far: the window stays open for more, the case in browse.
      click(f->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
      QCOMPARE(d.qryCases.state(), hv::db::DataSetState::Browse);
      if (!onCase) {
        QTabBar *tabs = f->pgctrlCaseRecordEdit->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
        QApplication::processEvents();
        QVERIFY(d.qryKRDispo.locate(QStringLiteral("UNIQUEKEY"), dispoKey));
        QCOMPARE(d.qryKRDispo.state(), hv::db::DataSetState::Browse);
      }
      own(QStringLiteral("UPDATE %1 SET %2 WHERE UNIQUEKEY = :k").arg(table, elsewhere), {{"k", key}});
      otherValue = stored(setColumn);
      logRows = count("JAILTRANSLOG");
      auto *lookup = f->findChild<hv::ui::DBLookupCombo *>(combo);
      QVERIFY(lookup && lookup->isEnabled());
      officer.texts.clear();
      recordview_test::PickFromTheList(lookup, picked);
      QApplication::processEvents();
      told = officer.texts;
      logRowsAfter = count("JAILTRANSLOG");
      for (const char *b : {"btnCancelEdit", "btnCancel"})
        if (auto *cancel = f->findChild<QWidget *>(QLatin1String(b)); cancel && cancel->isEnabled()) {
          click(cancel);
          break;
        }
    });
    // The other workstation's value stays, whatever the pick did.
    QCOMPARE(stored(setColumn), otherValue);
    const bool alongChanged = !elsewhere.startsWith(QStringLiteral("OBTS"));
    if (alongChanged) {
      QCOMPARE(told, QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not "
                                                "saved.")});
      QCOMPARE(logRowsAfter, logRows);
      QCOMPARE(stored(column), expected);
    } else {
      QVERIFY2(told.filter(QStringLiteral("another user")).isEmpty(), qPrintable(told.join(u'|')));
      QCOMPARE(stored(column), expected);
      QCOMPARE(stored(QStringLiteral("STATUSDESC")), QStringLiteral("Misdemeanor"));
    }
  }

  // A box that clears other fields as it is ticked or left (a bond side
  // its options, amounts, authority and judge; one of an exclusive pair the
  // other; the last of the attorney pair the attorney's name) rests on them
  // as the window showed them: after a Save So Far the case is in browse
  // and the click begins the edit. Another workstation's change of a field
  // the box clears refuses the click, told once, nothing stored, no audit
  // row. A change of a field it does not touch is kept beside the click,
  // and the attorney's name is never emptied for flags changed elsewhere.
  void boxRestsOnWhatItClearsAlong_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("elsewhere");  // the other workstation's SET
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("column");     // the box's own column
    QTest::addColumn<QString>("expected");   // its stored value afterwards
    QTest::addColumn<QString>("name");       // AttorneyName stored afterwards
    QTest::newRow("Bond By LEO left, its authority changed")
        << "dbchkBondByLEO" << 1 << "BONDLEOAUTH = 'SET ELSEWHERE'" << true << "BONDLEO" << "1" << "SHOWN ATTORNEY";
    QTest::newRow("Bond By Judge, the officer's amount changed")
        << "dbchkBondByJudge" << 1 << "BONDLEOAMOUNT = 300" << true << "BONDJUD" << "0" << "SHOWN ATTORNEY";
    QTest::newRow("No Bond, the judge's name changed")
        << "dbchkNoBond" << 1 << "BONJUDNAME = 'SET ELSEWHERE'" << true << "BONDNONE" << "0" << "SHOWN ATTORNEY";
    QTest::newRow("No probable cause, probable cause set")
        << "dbchkNoProbableCause" << 2 << "PROBABLECAUSE = 1" << true << "NOPROBABLECAUSE" << "0" << "SHOWN ATTORNEY";
    QTest::newRow("Public Defender left, the name changed")
        << "dbchkPublicDefender" << 2 << "AttorneyName = 'SET ELSEWHERE'" << true << "PUBLICDEFENDERASSIGNED" << "1"
        << "SET ELSEWHERE";
    QTest::newRow("Gives up right to attorney, the defender left elsewhere")
        << "dbchkGivesUpAttorney" << 2 << "PUBLICDEFENDERASSIGNED = 0" << false << "GIVESUPATTORNEY" << "1"
        << "SHOWN ATTORNEY";
    QTest::newRow("Bond By Judge, another column changed")
        << "dbchkBondByJudge" << 1 << "OBTS = 'OBTS-ELSEWHERE'" << false << "BONDJUD" << "1" << "SHOWN ATTORNEY";
  }
  void boxRestsOnWhatItClearsAlong() {
    QFETCH(QString, box);
    QFETCH(int, tab);
    QFETCH(QString, elsewhere);
    QFETCH(bool, refused);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    QFETCH(QString, name);
    openOn(s->demoBooking());
    addTestCase(QStringLiteral(", BONDLEO, BONDJUD, BONDNONE, BONDLEOAUTH, BONDLEOAMOUNT, BONDAMOUNT, GIVESUPATTORNEY, "
                               "PUBLICDEFENDERASSIGNED, RETAINPRIVATEATTORNEY, AttorneyName, PROBABLECAUSE, NOPROBABLECAUSE"),
                QStringLiteral(", 1, 0, 0, 'SHOWN AUTH', 250, 250, 0, 1, 0, 'SHOWN ATTORNEY', 0, 0"));
    TdtmKarrow &d = s->dm();
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    const QString setColumn = elsewhere.section(u' ', 0, 0);
    const auto stored = [&](const QString &c) {
      return scalar(QStringLiteral("SELECT IFNULL(%1, '') FROM KRCASE WHERE UNIQUEKEY = :k").arg(c), {{"k", kCaseKey}})
          .toString();
    };
    const auto logCount = [&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(); };
    QString otherValue;
    int logRows = 0, logRowsAfter = -1;
    QStringList told;
    Officer officer({});
    onCaseWindow(caseButtons()->bbViewRecord, [&](QWidget *, TfraCases *f) {
      click(f->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")));
      QTabBar *tabs = f->pgctrlCaseRecordEdit->tabBar();
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
      QApplication::processEvents();
      // Saved so far: the window stays open for more, the case in browse.
      click(f->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
      QCOMPARE(d.qryCases.state(), hv::db::DataSetState::Browse);
      own(QStringLiteral("UPDATE KRCASE SET %1 WHERE UNIQUEKEY = :k").arg(elsewhere), {{"k", kCaseKey}});
      otherValue = stored(setColumn);
      logRows = logCount();
      auto *check = f->findChild<QCheckBox *>(box);
      QVERIFY(check && check->isVisible() && check->isEnabled());
      officer.texts.clear();
      QTest::mouseClick(check, Qt::LeftButton);
      QApplication::processEvents();
      if (refused) logRowsAfter = logCount();
      if (d.qryCases.state() != hv::db::DataSetState::Browse) click(f->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
      QApplication::processEvents();
      told = officer.texts;
      if (!refused) logRowsAfter = logCount();
      if (refused) QCOMPARE(check->isChecked(), expected == QLatin1String("1"));
    });
    // The other workstation's value stays, whatever the click did.
    QCOMPARE(stored(setColumn), otherValue);
    QCOMPARE(stored(QStringLiteral("AttorneyName")), name);
    QCOMPARE(stored(column), expected);
    if (refused) {
      QCOMPARE(told, QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not "
                                                "saved.")});
      QCOMPARE(logRowsAfter, logRows);
    } else {
      QVERIFY2(told.filter(QStringLiteral("another user")).isEmpty(), qPrintable(told.join(u'|')));
      QVERIFY(logRowsAfter > logRows);
    }
  }

  // The statute pick of the charge editor ("Select Charge", Ctrl+S)
  // writes the statute's columns into the charge it begins to edit: the
  // pick rests on the statute the editor showed. Another workstation's
  // change of them since refuses the pick, told once, nothing written; a
  // change of another column is kept beside the statute picked.
  void statutePickRestsOnTheChargeAsShown_data() {
    QTest::addColumn<QString>("elsewhere");  // the other workstation's SET
    QTest::addColumn<QString>("key");        // Select Charge, or the key Ctrl+S
    QTest::addColumn<bool>("refused");
    QTest::newRow("its statute changed, Select Charge") << "FSN = '999.99', FSDESC = 'SET ELSEWHERE'" << "button" << true;
    QTest::newRow("its level changed, Ctrl+S") << "ACL = 'M', ACD = 'A'" << "Ctrl+S" << true;
    QTest::newRow("its comments changed") << "COMMENTS = 'set elsewhere'" << "button" << false;
  }
  void statutePickRestsOnTheChargeAsShown() {
    QFETCH(QString, elsewhere);
    QFETCH(QString, key);
    QFETCH(bool, refused);
    openOn(s->demoBooking());
    addTestCase();
    const QString chargeKey = QStringLiteral("TCHGPATHS0000000000002");
    addTestCharge(chargeKey, QStringLiteral(", FCICCODEV, CHARGECATNUM, ACL, ACD, AON"),
                  QStringLiteral(", '2202', '810.02A', 'F', 'B', 'A'"));
    const auto stored = [&](const char *column) {
      return scalar(QStringLiteral("SELECT IFNULL(%1, '') FROM KRCHARGE WHERE UNIQUEKEY = :k").arg(QLatin1String(column)),
                    {{"k", chargeKey}})
          .toString();
    };
    QString picked, otherRow;
    QStringList told;
    int logRows = -1, logRowsAfter = -2;
    Officer officer({QStringLiteral("Synchonize")});
    onChargeEditor([&](TfrmKRCharges *form) {
      click(form->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
      own(QStringLiteral("UPDATE KRCHARGE SET %1 WHERE UNIQUEKEY = :k").arg(elsewhere), {{"k", chargeKey}});
      otherRow = hv::test::ownSql([&] {
        return recordview_test::RowsText(*s, QStringLiteral("SELECT * FROM KRCHARGE WHERE UNIQUEKEY = :k"),
                                         {{QStringLiteral("k"), chargeKey}});
      });
      logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
      // The first statute of the list is chosen.
      hv::test::whenModal(
          [&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Select A Charge"));
            picked = dtmJAILCFG->tblFSS_AFIS.fieldByName(QStringLiteral("FSN")).asString();
            for (auto *b : dialog->findChildren<QPushButton *>())
              if (b->text() == QLatin1String("OK")) click(b);
          },
          form);
      officer.texts.clear();
      if (key == QLatin1String("Ctrl+S"))
        QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier);
      else
        click(form->findChild<QWidget *>(QStringLiteral("btnSelectCharge")));
      QApplication::processEvents();
      told = officer.texts;
      logRowsAfter = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
      click(form->findChild<QWidget *>(refused ? QStringLiteral("btnCancel") : QStringLiteral("btnSaveAndExit")));
    });
    QVERIFY(!picked.isEmpty());
    if (refused) {
      QCOMPARE(told, QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not "
                                                "saved.")});
      QCOMPARE(logRowsAfter, logRows);
      // The other workstation's charge stays as it stored it.
      QCOMPARE(hv::test::ownSql([&] {
                 return recordview_test::RowsText(*s, QStringLiteral("SELECT * FROM KRCHARGE WHERE UNIQUEKEY = :k"),
                                                  {{QStringLiteral("k"), chargeKey}});
               }),
               otherRow);
    } else {
      QVERIFY2(told.filter(QStringLiteral("another user")).isEmpty(), qPrintable(told.join(u'|')));
      QCOMPARE(stored("FSN").trimmed(), picked.trimmed());
      QCOMPARE(stored("COMMENTS"), QStringLiteral("set elsewhere"));
    }
  }

  // The test case with a judge bond of 500 and its one charge of 500: the
  // charge editor's first save (600) follows without a question; then,
  // in the same editor or in one of the case window opened again, the
  // bond typed (700), another workstation's `elsewhere` on the case, and
  // Save So Far twice.
  void bondFollowedThenChangedElsewhere(const QString &elsewhere, bool openedAgain) {
    addTestCase(QStringLiteral(", BONDJUD, BONDJUDGEAMOUNT"), QStringLiteral(", 1, 500"));
    const QString chargeKey = QStringLiteral("TCHGPATHS0000000000005");
    addTestCharge(chargeKey, QStringLiteral(", BONDCHARGEAMOUNT"), QStringLiteral(", 500"));
    const auto stored = [&] {
      return scalar(QStringLiteral("SELECT (SELECT CAST(BONDCHARGEAMOUNT AS INT) FROM KRCHARGE WHERE UNIQUEKEY = :c) "
                                   "|| '|' || (SELECT CAST(BONDJUDGEAMOUNT AS INT) FROM KRCASE WHERE UNIQUEKEY = :k)"),
                    {{"c", chargeKey}, {"k", kCaseKey}})
          .toString();
    };
    const int caseBondRows = audits(QStringLiteral("Save Case Bond - Charge Record Window"));
    Officer officer({});  // No to every question
    QStringList first, refused, again;
    QString afterFirst, afterRefusal;
    const auto saveSoFar = [&](TfrmKRCharges *form, const QString &bond, QStringList &told) {
      click(form->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
      if (!bond.isEmpty()) recordview_test::TypeInto(form->dbedtBondAmount, bond);
      officer.texts.clear();
      click(form->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
      told = officer.texts;
    };
    const auto changedThenSavedTwice = [&](TfrmKRCharges *form) {
      click(form->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
      recordview_test::TypeInto(form->dbedtBondAmount, QStringLiteral("700"));
      own(QStringLiteral("UPDATE KRCASE SET %1 WHERE UNIQUEKEY = :k").arg(elsewhere), {{"k", kCaseKey}});
      officer.texts.clear();
      click(form->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
      refused = officer.texts;
      afterRefusal = stored();
      // Saved again: the case as now shown does not agree with the charges.
      officer.texts.clear();
      click(form->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
      again = officer.texts;
      if (form->isVisible()) form->done(hv::ui::mrCancel);
    };
    onChargeEditor([&](TfrmKRCharges *form) {
      saveSoFar(form, QStringLiteral("600"), first);
      afterFirst = stored();
      if (!openedAgain)
        changedThenSavedTwice(form);
      else
        click(form->findChild<QWidget *>(QStringLiteral("btnCancel")));
    });
    if (openedAgain) onChargeEditor(changedThenSavedTwice);
    // The first save followed the agreeing case without a question.
    QCOMPARE(first, QStringList());
    QCOMPARE(afterFirst, QStringLiteral("600|600"));
    // The save over the bond changed elsewhere: refused, told once,
    // nothing stored.
    QCOMPARE(refused, QStringList{hv::db::rowChangedMessage()});
    QCOMPARE(afterRefusal, QStringLiteral("600|2005"));
    // The next save asks; No stores the charge alone.
    QCOMPARE(again, QStringList{QStringLiteral("Synchonize bond amount totals??")});
    QCOMPARE(stored(), QStringLiteral("700|2005"));
    QCOMPARE(audits(QStringLiteral("Save Case Bond - Charge Record Window")), caseBondRows + 1);
  }

  // The officer's own save leaves the charge as the editor shows it: after
  // Save So Far his next Select Charge picks without a word, whatever the
  // driver gives back for what he stored.
  void statutePickAfterItsOwnSave_data() {
    QTest::addColumn<int>("unused");
    QTest::newRow("embedded suite") << 0;
    QTest::newRow("SQL Server") << 0;
  }
  void statutePickAfterItsOwnSave() {
    openOn(s->demoBooking());
    addTestCase();
    const QString chargeKey = QStringLiteral("TCHGPATHS0000000000007");
    addTestCharge(chargeKey, QStringLiteral(", FCICCODEV, CHARGECATNUM, ACL, ACD, AON"),
                  QStringLiteral(", '2202', '810.02A', 'F', 'B', 'A'"));
    Officer officer({QStringLiteral("Synchonize")});
    QString picked;
    onChargeEditor([&](TfrmKRCharges *form) {
      for (const char *bond : {"25.1", "37.45"}) {
        click(form->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
        hv::test::whenModal(
            [&](QWidget *dialog) {
              picked = dtmJAILCFG->tblFSS_AFIS.fieldByName(QStringLiteral("FSN")).asString();
              for (auto *b : dialog->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("OK")) click(b);
            },
            form);
        click(form->findChild<QWidget *>(QStringLiteral("btnSelectCharge")));
        type(form->dbedtBondAmount, QLatin1String(bond));
        click(form->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
      }
      if (form->isVisible()) form->done(hv::ui::mrCancel);
    });
    QVERIFY(!picked.isEmpty());
    QVERIFY2(officer.texts.filter(QStringLiteral("another user")).isEmpty(), qPrintable(officer.texts.join(u'|')));
    QCOMPARE(scalar(QStringLiteral("SELECT FSN FROM KRCHARGE WHERE UNIQUEKEY = :k"), {{"k", chargeKey}}).toString().trimmed(),
             picked.trimmed());
    QCOMPARE(scalar(QStringLiteral("SELECT BONDCHARGEAMOUNT FROM KRCHARGE WHERE UNIQUEKEY = :k"), {{"k", chargeKey}}).toDouble(),
             37.45);
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }

  // "Exclude from Livescan" ticked on a charge clears the case's own box
  // as the case window showed it: a case another workstation excluded
  // since is told once and shown as stored, the tick given up (the charge
  // not excluded), and the save keeps the other workstation's exclusion. A
  // change of another column of the case is kept beside the box cleared.
  void livescanTickRestsOnTheCaseAsShown_data() {
    QTest::addColumn<QString>("elsewhere");  // the other workstation's SET
    QTest::addColumn<bool>("refused");
    QTest::newRow("the case excluded") << "ExcludeFromLivescan = 1" << true;
    QTest::newRow("another column changed") << "OBTS = 'OBTS-ELSEWHERE'" << false;
  }
  void livescanTickRestsOnTheCaseAsShown() {
    QFETCH(QString, elsewhere);
    QFETCH(bool, refused);
    openOn(s->demoBooking());
    addTestCase(QStringLiteral(", ExcludeFromLivescan"), QStringLiteral(", 0"));
    const QString chargeKey = QStringLiteral("TCHGPATHS0000000000008");
    addTestCharge(chargeKey, QStringLiteral(", ExcludeFromLiveScan"), QStringLiteral(", 0"));
    Officer officer({QStringLiteral("Synchonize")});
    QStringList told;
    bool tickShown = !refused;
    onChargeEditor([&](TfrmKRCharges *form) {
      click(form->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
      own(QStringLiteral("UPDATE KRCASE SET %1 WHERE UNIQUEKEY = :k").arg(elsewhere), {{"k", kCaseKey}});
      officer.texts.clear();
      QTest::mouseClick(form->dbchkExcludeFromLivescan, Qt::LeftButton);
      QApplication::processEvents();
      told = officer.texts;
      tickShown = form->dbchkExcludeFromLivescan->isChecked();
      click(form->findChild<QWidget *>(QStringLiteral("btnSaveAndExit")));
      if (form->isVisible()) form->done(hv::ui::mrCancel);
    });
    const auto stored = [&](const char *table, const QString &key) {
      return scalar(QStringLiteral("SELECT IFNULL(%1, 0) FROM %2 WHERE UNIQUEKEY = :k")
                        .arg(QLatin1String(table) == QLatin1String("KRCASE") ? "ExcludeFromLivescan" : "ExcludeFromLiveScan",
                             QLatin1String(table)),
                    {{"k", key}})
          .toInt();
    };
    if (refused) {
      QCOMPARE(told, QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not "
                                                "saved.")});
      QVERIFY(!tickShown);
      QCOMPARE(stored("KRCASE", kCaseKey), 1);
      QCOMPARE(stored("KRCHARGE", chargeKey), 0);
    } else {
      QVERIFY2(told.filter(QStringLiteral("another user")).isEmpty(), qPrintable(told.join(u'|')));
      QVERIFY(tickShown);
      QCOMPARE(stored("KRCASE", kCaseKey), 0);
      QCOMPARE(stored("KRCHARGE", chargeKey), 1);
      QCOMPARE(scalar(QStringLiteral("SELECT OBTS FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}}).toString(),
               QStringLiteral("OBTS-ELSEWHERE"));
    }
  }

  // "Synchonize bond amount totals??" asks whether the case's judge bond,
  // as the window showed it, follows the charges' total: another
  // workstation's change of that amount while the question is up refuses
  // the save (told once, nothing stored, the charge kept in edit with the
  // officer's values); the next save asks again over the amount as
  // stored. A change of another column of the case is kept beside the
  // amount followed.
  //
  // A case whose judge bond agreed with its charges' bonds follows them
  // without the question; once another workstation changed that bond
  // (before the save: the save is refused, told once, and the case read
  // again) the case no longer agrees, and the next save asks (answered No
  // here: the other workstation's bond stays). So too when the agreeing
  // save was made in a case window since closed and opened again.
  //
  // With "Exclude from Livescan" ticked first (the case in edit under its
  // lock from then on), a writer that does not wait for the suite's record
  // locks changes the judge bond while the question is up: the refusal
  // gives up the amount the answer followed, not the tick, and the next
  // save asks again over the amount as stored.
  void bondSyncRestsOnTheCaseAsShown_data() {
    QTest::addColumn<QString>("elsewhere");  // the other workstation's SET while asked
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("agreedFirst");  // "": the case's bond does not agree with its charges
    QTest::addColumn<bool>("livescanFirst");   // "Exclude from Livescan" ticked before the bond is typed
    QTest::newRow("the judge bond changed") << "BONDJUDGEAMOUNT = 2005" << true << "" << false;
    QTest::newRow("another column changed") << "OBTS = 'OBTS-ELSEWHERE'" << false << "" << false;
    QTest::newRow("agreeing, changed before the next save") << "BONDJUDGEAMOUNT = 2005" << true << "same window" << false;
    QTest::newRow("agreeing, case window opened again") << "BONDJUDGEAMOUNT = 2005" << true << "opened again" << false;
    QTest::newRow("agreeing, changed before the next save, SQL Server")
        << "BONDJUDGEAMOUNT = 2005" << true << "same window" << false;
    QTest::newRow("the judge bond changed, Livescan ticked first") << "BONDJUDGEAMOUNT = 2005" << true << "" << true;
    QTest::newRow("the judge bond changed, Livescan ticked first, SQL Server")
        << "BONDJUDGEAMOUNT = 2005" << true << "" << true;
  }
  void bondSyncRestsOnTheCaseAsShown() {
    QFETCH(QString, elsewhere);
    QFETCH(bool, refused);
    QFETCH(QString, agreedFirst);
    QFETCH(bool, livescanFirst);
    openOn(s->demoBooking());
    if (!agreedFirst.isEmpty()) {
      bondFollowedThenChangedElsewhere(elsewhere, agreedFirst == QLatin1String("opened again"));
      return;
    }
    addTestCase(QStringLiteral(", BONDJUD, BONDJUDGEAMOUNT, ExcludeFromLivescan"), QStringLiteral(", 1, 700, 1"));
    const QString chargeKey = QStringLiteral("TCHGPATHS0000000000003");
    addTestCharge(chargeKey, QStringLiteral(", BONDCHARGEAMOUNT"), QStringLiteral(", 500"));
    const auto caseValue = [&](const char *column) {
      return scalar(QStringLiteral("SELECT %1 FROM KRCASE WHERE UNIQUEKEY = :k").arg(QLatin1String(column)), {{"k", kCaseKey}});
    };
    const auto chargeBond = [&] {
      return scalar(QStringLiteral("SELECT BONDCHARGEAMOUNT FROM KRCHARGE WHERE UNIQUEKEY = :k"), {{"k", chargeKey}}).toDouble();
    };
    Officer officer({QStringLiteral("Synchonize")});
    int asked = 0;
    officer.onMessage = [&](const QString &text) {
      if (!text.startsWith(QLatin1String("Synchonize")) || asked++ > 0) return;
      own(QStringLiteral("UPDATE KRCASE SET %1 WHERE UNIQUEKEY = :k").arg(elsewhere), {{"k", kCaseKey}});
    };
    QStringList firstSave;
    bool upAfterFirst = false;
    double bondAfterFirst = -1, caseAfterFirst = -1;
    onChargeEditor([&](TfrmKRCharges *form) {
      click(form->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
      if (livescanFirst) {
        QTest::mouseClick(form->dbchkExcludeFromLivescan, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(form->dbchkExcludeFromLivescan->isChecked());
      }
      recordview_test::TypeInto(form->dbedtBondAmount, QStringLiteral("600"));
      officer.texts.clear();
      click(form->findChild<QWidget *>(QStringLiteral("btnSaveAndExit")));
      firstSave = officer.texts;
      upAfterFirst = form->isVisible();
      bondAfterFirst = chargeBond();
      caseAfterFirst = caseValue("BONDJUDGEAMOUNT").toDouble();
      // Saved again: asked again over the case as stored.
      if (form->isVisible()) click(form->findChild<QWidget *>(QStringLiteral("btnSaveAndExit")));
      if (form->isVisible()) form->done(hv::ui::mrCancel);
    });
    if (refused) {
      QCOMPARE(firstSave, (QStringList{QStringLiteral("Synchonize bond amount totals??"),
                                       QStringLiteral("The record was changed by another user meanwhile. This change "
                                                      "was not saved.")}));
      QVERIFY(upAfterFirst);
      QCOMPARE(bondAfterFirst, 500.0);
      QCOMPARE(caseAfterFirst, 2005.0);
      QCOMPARE(asked, 2);
    } else {
      QCOMPARE(firstSave, QStringList{QStringLiteral("Synchonize bond amount totals??")});
      QVERIFY(!upAfterFirst);
      QCOMPARE(caseValue("OBTS").toString(), QStringLiteral("OBTS-ELSEWHERE"));
    }
    // In the end the charge and the case's bond are stored together.
    QCOMPARE(chargeBond(), 600.0);
    QCOMPARE(caseValue("BONDJUDGEAMOUNT").toDouble(), 600.0);
    // The tick went with them.
    const int caseExcluded = caseValue("IFNULL(ExcludeFromLivescan, 0)").toInt();
    const int chargeExcluded =
        scalar(QStringLiteral("SELECT IFNULL(ExcludeFromLiveScan, 0) FROM KRCHARGE WHERE UNIQUEKEY = :k"), {{"k", chargeKey}})
            .toInt();
    QCOMPARE(caseExcluded, livescanFirst ? 0 : 1);
    QCOMPARE(chargeExcluded, livescanFirst ? 1 : 0);
  }

  // A charge saved with nothing of it changed (its edit begun, a typed
  // amount refused) stores nothing: no audit row says it was saved, and
  // its lock is let go.
  void chargeSavedUnchangedWritesNoAuditRow() {
    openOn(s->demoBooking());
    addTestCase();
    const QString chargeKey = QStringLiteral("TCHGPATHS0000000000009");
    addTestCharge(chargeKey, QStringLiteral(", BONDCHARGEAMOUNT"), QStringLiteral(", 500"));
    const auto chargeAudits = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE1 LIKE 'Save Charge Record%' OR NOTE2 LIKE "
                                   "'Save Charge Record%' OR NOTE3 LIKE 'Save Charge Record%'"))
          .toInt();
    };
    const int before = chargeAudits();
    Officer officer({});
    bool stillEditing = true, editBegun = false;
    onChargeEditor([&](TfrmKRCharges *form) {
      click(form->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
      type(form->dbedtBondAmount, QStringLiteral("SWP10"));
      QApplication::processEvents();
      editBegun = s->dm().qryCharges.pendingEdit();
      click(form->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
      stillEditing = s->dm().qryCharges.pendingEdit();
      if (form->isVisible()) form->done(hv::ui::mrCancel);
    });
    QVERIFY(editBegun);
    QVERIFY(!stillEditing);
    QCOMPARE(chargeAudits(), before);
    QCOMPARE(scalar(QStringLiteral("SELECT BONDCHARGEAMOUNT FROM KRCHARGE WHERE UNIQUEKEY = :k"), {{"k", chargeKey}}).toDouble(),
             500.0);
  }

  // The charge editor's "Exclude from Livescan" tick clears the case's own
  // mark, putting the case into edit: that edit rests on the case as the
  // window showed it. Another workstation's change of the case since (its
  // bond) refuses the tick's edit, told once, and the case shows the bond
  // as stored (what the save's follow then asks about); nothing of the
  // case is written.
  void livescanTickRestsOnTheCaseBondAsShown() {
    openOn(s->demoBooking());
    addTestCase(QStringLiteral(", BONDJUD, BONDJUDGEAMOUNT, BONDAMOUNT"), QStringLiteral(", 1, 700, 700"));
    const QString chargeKey = QStringLiteral("TCHGPATHS0000000000005");
    addTestCharge(chargeKey, QStringLiteral(", BONDCHARGEAMOUNT"), QStringLiteral(", 500"));
    const auto caseBond = [&] {
      return scalar(QStringLiteral("SELECT BONDJUDGEAMOUNT FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}}).toDouble();
    };
    Officer officer({QStringLiteral("Synchonize")});
    QStringList toldAtTick;
    bool caseInEdit = true;
    double shownBond = -1;
    onChargeEditor([&](TfrmKRCharges *form) {
      click(form->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
      own(QStringLiteral("UPDATE KRCASE SET BONDJUDGEAMOUNT = 2026, BONDAMOUNT = 2026 WHERE UNIQUEKEY = :k"),
          {{"k", kCaseKey}});
      officer.texts.clear();
      QTest::mouseClick(form->dbchkExcludeFromLivescan, Qt::LeftButton);
      QApplication::processEvents();
      toldAtTick = officer.texts;
      caseInEdit = s->dm().qryCases.pendingEdit();
      shownBond = s->dm().qryCases.fieldByName(QStringLiteral("BONDJUDGEAMOUNT")).asFloat();
      form->done(hv::ui::mrCancel);
    });
    QCOMPARE(toldAtTick, QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not "
                                                    "saved.")});
    QVERIFY(!caseInEdit);
    QCOMPARE(shownBond, 2026.0);
    QCOMPARE(caseBond(), 2026.0);
  }

  // "Case Bond Amount and type have not been set. Do you wish to set now?"
  // rests on a case with no bond side, as shown: another workstation that
  // set one while the question is up refuses the save (told once, its
  // bond kept, the charge kept in edit). The next save asks whether the
  // case's bond as now shown follows the charges, also where an earlier
  // save (in a case window since closed, the case's bond then cleared
  // elsewhere) had found the case agreeing with its charges.
  void bondSideChosenRestsOnTheCaseAsShown_data() {
    QTest::addColumn<bool>("agreedFirst");
    QTest::newRow("no bond before") << false;
    QTest::newRow("agreeing before, case window opened again") << true;
  }
  void bondSideChosenRestsOnTheCaseAsShown() {
    QFETCH(bool, agreedFirst);
    openOn(s->demoBooking());
    const QString chargeKey = QStringLiteral("TCHGPATHS0000000000004");
    if (agreedFirst) {
      addTestCase(QStringLiteral(", BONDJUD, BONDLEO, BONDJUDGEAMOUNT"), QStringLiteral(", 1, 0, 500"));
      addTestCharge(chargeKey, QStringLiteral(", BONDCHARGEAMOUNT"), QStringLiteral(", 500"));
      Officer quiet({});
      onChargeEditor([&](TfrmKRCharges *form) {
        click(form->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
        recordview_test::TypeInto(form->dbedtBondAmount, QStringLiteral("550"));
        click(form->findChild<QWidget *>(QStringLiteral("btnSaveAndExit")));
        if (form->isVisible()) form->done(hv::ui::mrCancel);
      });
      // Followed without a question (the case window asks about the
      // court transmission as it closes).
      QVERIFY2(quiet.texts.filter(QStringLiteral("transmit")).size() == quiet.texts.size(),
               qPrintable(quiet.texts.join(u'|')));
      QCOMPARE(scalar(QStringLiteral("SELECT BONDJUDGEAMOUNT FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}}).toDouble(),
               550.0);
      // Another workstation takes the case's bond away.
      own(QStringLiteral("UPDATE KRCASE SET BONDJUD = 0, BONDLEO = 0, BONDJUDGEAMOUNT = 0 WHERE UNIQUEKEY = :k"),
          {{"k", kCaseKey}});
      view->NavigateTabs(dfkCase);
      QVERIFY(s->dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    } else {
      addTestCase(QStringLiteral(", BONDJUD, BONDLEO"), QStringLiteral(", 0, 0"));
      addTestCharge(chargeKey, QStringLiteral(", BONDCHARGEAMOUNT"), QStringLiteral(", 500"));
    }
    const double storedBefore = agreedFirst ? 550 : 500;
    Officer officer({QStringLiteral("Case Bond Amount")});
    QPointer<QWidget> editorUp;
    QStringList chosen;
    officer.onMessage = [&](const QString &text) {
      if (!text.startsWith(QLatin1String("Case Bond Amount"))) return;
      own(QStringLiteral("UPDATE KRCASE SET BONDLEO = 1, BONDLEOAMOUNT = 2005 WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
      // The officer chooses a judge bond.
      hv::test::whenModal(
          [&](QWidget *choice) {
            chosen << choice->windowTitle();
            for (auto *b : choice->findChildren<QPushButton *>())
              if (b->text() == QLatin1String(" Judge Bond")) click(b);
            // A judge is picked only where the save goes on to ask for one.
            hv::test::whenModal(
                [&](QWidget *judges) {
                  if (judges->windowTitle() != QLatin1String("select a Judge")) return;
                  chosen << judges->windowTitle();
                  for (auto *b : judges->findChildren<QPushButton *>())
                    if (b->text() == QLatin1String("OK")) click(b);
                },
                editorUp);
          },
          editorUp);
    };
    QStringList told, toldAgain;
    bool upAfter = false;
    double storedAfterRefusal = 0;
    onChargeEditor([&](TfrmKRCharges *form) {
      editorUp = form;
      click(form->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
      recordview_test::TypeInto(form->dbedtBondAmount, QStringLiteral("600"));
      officer.texts.clear();
      click(form->findChild<QWidget *>(QStringLiteral("btnSaveAndExit")));
      told = officer.texts;
      upAfter = form->isVisible();
      if (!upAfter) return;
      storedAfterRefusal =
          scalar(QStringLiteral("SELECT BONDCHARGEAMOUNT FROM KRCHARGE WHERE UNIQUEKEY = :k"), {{"k", chargeKey}}).toDouble();
      // Saved again, the charge meets the bond now stored: the case's
      // bond side as read again is asked to follow (answered No here).
      officer.texts.clear();
      click(form->findChild<QWidget *>(QStringLiteral("btnSaveAndExit")));
      toldAgain = officer.texts;
      if (form->isVisible()) form->done(hv::ui::mrCancel);
    });
    const auto rs = hv::test::ownSql([&] {
      return recordview_test::RowsText(*s, QStringLiteral("SELECT BONDLEO, BONDLEOAMOUNT, BONDJUD, IFNULL(BONDJUDGEAMOUNT, 0) "
                                                          "FROM KRCASE WHERE UNIQUEKEY = :k"),
                                       {{QStringLiteral("k"), kCaseKey}});
    });
    QCOMPARE(rs, recordview_test::RowsText(*s, QStringLiteral("SELECT 1, 2005, 0, 0")));
    QCOMPARE(toldAgain, QStringList{QStringLiteral("Synchonize bond amount totals??")});
    // Refused before a judge is asked for.
    QCOMPARE(chosen, QStringList{QStringLiteral("Bond Selection")});
    QCOMPARE(told, (QStringList{QStringLiteral("Case Bond Amount and type have not been set. Do you wish to set now?"),
                                QStringLiteral("The record was changed by another user meanwhile. This change was not saved.")}));
    QVERIFY(upAfter);
    QCOMPARE(storedAfterRefusal, storedBefore);
    // The second save stored the charge alone, as the officer answered.
    QCOMPARE(scalar(QStringLiteral("SELECT BONDCHARGEAMOUNT FROM KRCHARGE WHERE UNIQUEKEY = :k"), {{"k", chargeKey}}).toDouble(),
             600.0);
  }

  // The case's bond follows its charges' total save after save in one
  // charge editor: the amount the first save stored (a total made of other
  // amounts, 150.15) is the one the case window shows, whatever the driver
  // gives back for it (money to four places through FreeTDS), so the
  // second save follows the new total without a word of another user.
  void caseBondFollowsTheChargesSaveAfterSave_data() {
    QTest::addColumn<int>("unused");
    QTest::newRow("embedded suite") << 0;
    QTest::newRow("SQL Server") << 0;
  }
  void caseBondFollowsTheChargesSaveAfterSave() {
    openOn(s->demoBooking());
    addTestCase(QStringLiteral(", BONDLEO, BONDLEOAMOUNT"), QStringLiteral(", 1, 300.3"));
    const QString chargeKey = QStringLiteral("TCHGPATHS0000000000005");
    addTestCharge(chargeKey, QStringLiteral(", BONDCHARGEAMOUNT"), QStringLiteral(", 200.2"));
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, CASENO, BOOKNO, ECSOID, FSN, FSDESC, COUNTS, "
                       "BONDCHARGEAMOUNT, PublicRecord, UNIQUEKEY) VALUES ('CHRG0002', 2, :c, :b, :e, '812.014', "
                       "'THEFT', 1, 100.1, 1, 'TCHGPATHS0000000000006')"),
        {{"c", kCase}, {"b", book}, {"e", person}});
    QVERIFY(s->dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    const auto caseBond = [&] {
      return scalar(QStringLiteral("SELECT BONDLEOAMOUNT FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}}).toDouble();
    };
    Officer officer({QStringLiteral("Synchonize")});
    double afterFirst = 0;
    onChargeEditor([&](TfrmKRCharges *form) {
      QCOMPARE(form->dbedtBondAmount->text().remove(u',').remove(u'$'), QStringLiteral("200.20"));
      for (const char *bond : {"50.05", "60"}) {
        click(form->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
        type(form->dbedtBondAmount, QLatin1String(bond));
        click(form->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
        if (!afterFirst) afterFirst = caseBond();
      }
      click(form->findChild<QWidget *>(QStringLiteral("btnSaveAndExit")));
      if (form->isVisible()) form->done(hv::ui::mrCancel);
    });
    QCOMPARE(afterFirst, 150.15);
    QVERIFY2(officer.texts.filter(QStringLiteral("another user")).isEmpty(), qPrintable(officer.texts.join(u'|')));
    QCOMPARE(scalar(QStringLiteral("SELECT BONDCHARGEAMOUNT FROM KRCHARGE WHERE UNIQUEKEY = :k"), {{"k", chargeKey}}).toDouble(),
             60.0);
    QCOMPARE(caseBond(), 160.1);
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }

  // ---- First appearance done ------------------------------------------------------------

  // Ticking "FAD" changes no movement; the case's save completes the
  // booking's first appearances still open, in its transaction, each with
  // its audit row, and says so; a cancelled or completed one, or another
  // booking's, stays as it is. Cancel keeps every movement as it was;
  // with nothing open nothing is said.
  void firstAppearanceDoneWithTheSave_data() {
    QTest::addColumn<QString>("how");  // save, cancel
    QTest::addColumn<bool>("openMove");
    QTest::newRow("saved") << "save" << true;
    QTest::newRow("cancelled") << "cancel" << true;
    QTest::newRow("saved, none open") << "save" << false;
  }
  void firstAppearanceDoneWithTheSave() {
    QFETCH(QString, how);
    QFETCH(bool, openMove);
    openOn(s->demoBooking());
    const QString otherBook =
        scalar(QStringLiteral("SELECT MIN(BOOKNO) FROM KARROW WHERE BOOKNO <> :b"), {{"b", book}}).toString();
    own(QStringLiteral("DELETE FROM KRMOVE WHERE FIRSTAPPEAR = 1 AND BOOKNO IN (:b, :o)"), {{"b", book}, {"o", otherBook}});
    if (openMove) addKRMove(QStringLiteral("FA-OPEN1"), book, 0, 0);
    addKRMove(QStringLiteral("FA-CANC2"), book, 0, 1);
    addKRMove(QStringLiteral("FA-DONE3"), book, 1, 0);
    addKRMove(QStringLiteral("FA-OTHR4"), otherBook, 0, 0);
    addTestCase();
    QVERIFY(s->dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    Officer officer({});
    // While the officer reads that the movements were completed, no
    // movement is still locked against other workstations.
    int movesLockedAtTheMessage = -1;
    officer.onMessage = [&](const QString &text) {
      if (text == kMovesCompleted)
        movesLockedAtTheMessage =
            scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK-JAIL.KRMOVE.%'"))
                .toInt();
    };
    QString atTheTick;
    onCaseWindow(caseButtons()->bbViewRecord, [&](QWidget *, TfraCases *f) {
      click(f->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")));
      QVERIFY(f->dbchkFAD->isEnabled());
      QTest::mouseClick(f->dbchkFAD, Qt::LeftButton, {}, QPoint(8, f->dbchkFAD->height() / 2));
      QApplication::processEvents();
      QVERIFY(f->dbchkFAD->isChecked());
      atTheTick = moveState(QStringLiteral("FA-OPEN1")) + QStringLiteral("/") + moveState(QStringLiteral("FA-CANC2"));
      if (how == QLatin1String("save"))
        click(f->btnSaveAndExit);
      else
        click(f->fraJailCloseCancelBtn->bbButton);
    });
    const bool saved = how == QLatin1String("save");
    QCOMPARE(atTheTick, (openMove ? QStringLiteral("0|0") : QString()) + QStringLiteral("/0|1"));
    QCOMPARE(scalar(QStringLiteral("SELECT FIRSTAPPEARANCEDONE FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}}).toInt(),
             saved ? 1 : 0);
    if (openMove) QCOMPARE(moveState(QStringLiteral("FA-OPEN1")), saved ? QStringLiteral("1|0") : QStringLiteral("0|0"));
    QCOMPARE(moveState(QStringLiteral("FA-CANC2")), QStringLiteral("0|1"));
    QCOMPARE(moveState(QStringLiteral("FA-DONE3")), QStringLiteral("1|0"));
    QCOMPARE(moveState(QStringLiteral("FA-OTHR4")), QStringLiteral("0|0"));
    const bool completed = saved && openMove;
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Mark Completed Move Record' AND "
                                   "EVENT_TABLE = 'KRMOVE' AND KEY1 = :b AND KEY3 = 'FA-OPEN1' AND EVENT = :e"),
                    {{"b", book}, {"e", int(etFinish)}})
                 .toInt(),
             completed ? 1 : 0);
    QCOMPARE(audits(QStringLiteral("Mark Completed Move Record")), completed ? 1 : 0);
    QCOMPARE(officer.texts.count(kMovesCompleted), completed ? 1 : 0);
    QCOMPARE(movesLockedAtTheMessage, completed ? 0 : -1);
  }

  // "First Appearance Done" of the Cases tab's menu: the case and the
  // booking's open first appearances are stored together, each movement
  // with its audit row; a cancelled one stays cancelled.
  void firstAppearanceDoneFromTheCasesTab() {
    openOn(s->demoBooking());
    own(QStringLiteral("DELETE FROM KRMOVE WHERE FIRSTAPPEAR = 1 AND BOOKNO = :b"), {{"b", book}});
    addKRMove(QStringLiteral("FA-OPEN1"), book, 0, 0);
    addKRMove(QStringLiteral("FA-CANC2"), book, 0, 1);
    addTestCase();
    QVERIFY(s->dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    Officer officer({});
    QAction *item = nullptr;
    for (QAction *a : view->pmCases->actions())
      if (a->text().remove(u'&') == QLatin1String("First Appearance Done")) item = a;
    QVERIFY(item);
    hv::ui::Action::updateAll();
    QVERIFY(item->isEnabled());
    item->trigger();
    QCOMPARE(scalar(QStringLiteral("SELECT FIRSTAPPEARANCEDONE FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}}).toInt(),
             1);
    QCOMPARE(moveState(QStringLiteral("FA-OPEN1")), QStringLiteral("1|0"));
    QCOMPARE(moveState(QStringLiteral("FA-CANC2")), QStringLiteral("0|1"));
    QCOMPARE(audits(QStringLiteral("Mark Completed Move Record")), 1);
    QCOMPARE(officer.texts, QStringList{kMovesCompleted});
  }

  // The first appearance and its movements are one change: when the audit
  // row of the movement cannot be written, or another workstation is
  // editing the movement, neither the case nor the movement changes, the
  // officer is told, and his tick stays for another try.
  void firstAppearanceFailingSaveChangesNothing_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("told");
    QTest::newRow("audit row refused") << "audit" << "audit refused";
    QTest::newRow("movement edited elsewhere") << "locked" << "already being edited";
  }
  void firstAppearanceFailingSaveChangesNothing() {
    QFETCH(QString, failure);
    QFETCH(QString, told);
    openOn(s->demoBooking());
    own(QStringLiteral("DELETE FROM KRMOVE WHERE FIRSTAPPEAR = 1 AND BOOKNO = :b"), {{"b", book}});
    addKRMove(QStringLiteral("FA-OPEN1"), book, 0, 0);
    addTestCase();
    QVERIFY(s->dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    hv::db::Connection other;
    other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
    if (failure == QLatin1String("audit"))
      own(QStringLiteral("CREATE TRIGGER test_refuse_move_audit BEFORE INSERT ON JAILTRANSLOG WHEN NEW.EVENT_TABLE = "
                         "'KRMOVE' BEGIN SELECT RAISE(ABORT, 'audit refused'); END"));
    else
      LockRowsWhere(&other, QStringLiteral("KRMOVE"), QStringLiteral("MOVENO = 'FA-OPEN1'"));
    auto unlock = qScopeGuard([&] { UnlockRowsWhere(&other, QStringLiteral("KRMOVE"), QStringLiteral("1 = 1")); });
    Officer officer({});
    bool stillTicked = false;
    onCaseWindow(caseButtons()->bbViewRecord, [&](QWidget *, TfraCases *f) {
      click(f->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")));
      QTest::mouseClick(f->dbchkFAD, Qt::LeftButton, {}, QPoint(8, f->dbchkFAD->height() / 2));
      click(f->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
      stillTicked = f->dbchkFAD->isChecked() && s->dm().qryCases.state() == hv::db::DataSetState::Edit;
      click(f->fraJailCloseCancelBtn->bbButton);
    });
    QVERIFY2(officer.texts.join(u'|').contains(told), qPrintable(officer.texts.join(u'|')));
    QVERIFY(stillTicked);
    QCOMPARE(moveState(QStringLiteral("FA-OPEN1")), QStringLiteral("0|0"));
    QCOMPARE(scalar(QStringLiteral("SELECT FIRSTAPPEARANCEDONE FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}}).toInt(),
             0);
    QVERIFY(!officer.texts.contains(kMovesCompleted));
    if (failure == QLatin1String("audit")) own(QStringLiteral("DROP TRIGGER test_refuse_move_audit"));
  }

  // ---- The bond that follows the charges ----------------------------------------------------

  // A case with a LEO bond and a charge of $999,999,999,000.00: a new
  // charge that brings the total to the largest amount makes the case's
  // bond follow it exactly; one past it is refused before any question,
  // with nothing stored, whether or not the case's amount agreed with its
  // charges.
  void caseBondFollowsChargesUpToTheLimit_data() {
    QTest::addColumn<QString>("caseAmount");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("stored");
    QTest::newRow("to the limit") << "999999999000" << "999.99" << true;
    QTest::newRow("past the limit") << "999999999000" << "1000" << false;
    QTest::newRow("past the limit, amounts disagreed") << "5" << "1000" << false;
  }
  void caseBondFollowsChargesUpToTheLimit() {
    QFETCH(QString, caseAmount);
    QFETCH(QString, typed);
    QFETCH(bool, stored);
    openOn(s->demoBooking());
    addTestCase(QStringLiteral(", BONDLEO, BONDLEOAMOUNT"), QStringLiteral(", 1, ") + caseAmount);
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, CASENO, BOOKNO, ECSOID, FSN, FSDESC, COUNTS, "
                       "BONDCHARGEAMOUNT, PublicRecord, UNIQUEKEY) VALUES ('CHRG0001', 1, :c, :b, :e, '810.02', "
                       "'BURGLARY', 1, 999999999000, 1, 'TCHGPATHS0000000000001')"),
        {{"c", kCase}, {"b", book}, {"e", person}});
    QVERIFY(s->dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    Officer officer({QStringLiteral("Add new"), QStringLiteral("Synchonize")});
    QStringList inEditor;
    bool editorUp = false;
    QString shownAmount;
    onCaseWindow(caseButtons()->bbViewRecord, [&](QWidget *w, TfraCases *f) {
      hv::test::whenModal(
          [&](QWidget *editor) {
            const int before = officer.texts.size();
            fillCharge(editor, typed, "btnSaveAndExit");
            inEditor = officer.texts.mid(before);
            editorUp = editor->isVisible();
            if (editorUp) qobject_cast<TfrmKRCharges *>(editor)->done(hv::ui::mrCancel);
          },
          w);
      click(f->findChild<QWidget *>(QStringLiteral("btnAddCharge")));
      f->pgctrlCaseRecordEdit->setCurrentIndex(1);
      QApplication::processEvents();
      shownAmount = f->dbedtBondAmountLEO->text();
    });
    const auto charges = scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE CASENO = :c AND BOOKNO = :b"),
                                {{"c", kCase}, {"b", book}})
                             .toInt();
    const double amount =
        scalar(QStringLiteral("SELECT BONDLEOAMOUNT FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}}).toDouble();
    if (stored) {
      QCOMPARE(inEditor, QStringList());
      QVERIFY(!editorUp);
      QCOMPARE(charges, 2);
      QCOMPARE(amount, 999999999999.99);
      QCOMPARE(shownAmount, QStringLiteral("$999,999,999,999.99"));
    } else {
      QCOMPARE(inEditor, QStringList{QStringLiteral("The bond amounts of this case's charges would total "
                                                    "$1,000,000,000,000.00; a case's bond can be at most "
                                                    "$999,999,999,999.99.")});
      QVERIFY(editorUp);
      QCOMPARE(charges, 1);
      QCOMPARE(amount, caseAmount.toDouble());
    }
  }
};

QTEST_MAIN(TestCasePaths)
#include "test_casepaths.moc"
