// The case record frame in the record-details window, on a demo booking
// with a case of the test's own: the court case number saved as
// "000-0000", transmitting to court by status, Cancel that always works,
// sealing by right, the bond side and amounts, dispositions and their
// movement, juvenile victims, the audit rows of each save and cancel, and
// the keys of every page. Opening a case from the record view's Cases tab
// goes through the real window.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QFontMetrics>
#include <QTest>
#include <QToolButton>

#include "booking_data/dmKarrow.h"
#include "devices/links/linklibraries.h"
#include "devices/reports/nvreportlist.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/dberror.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_details/cases/faCases.h"
#include "record_details/cases/fmKRCharges.h"
#include "record_details/dmJailArrest.h"
#include "record_view/casedetailframes.h"
#include "record_view/fmDetails.h"
#include "recordview_fixture.h"
#include "support/failingwrites.h"
#include "support/foreignlock.h"
#include "support/testdouble.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "support/uitest.h"

using hv::ui::ScopedMessageResponder;
using recordview_test::Mode;

namespace {
// Case number of the one case init() inserts for the demo booking; the charges, dispositions and
// victims the helpers add carry it in CASENO, so queries by CASENO find only the test's own rows.
const QString kCase = QStringLiteral("CASE0091");
// UNIQUEKEY of that case row, 22 characters like every other key the test writes; caseValue() and
// the UPDATEs that prepare each test select the case by it.
const QString kCaseKey = QStringLiteral("TCASEKEY00000000000091");
}  // namespace

// Each slot starts from init(), which gives it a new suite, the demo booking, one case "CASE0091"
// and a record view on the Cases tab. cleanup() takes these down in reverse order. The private
// helpers open the case window, press its buttons and read the database behind it.
class TestCasesFrame : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  // Record view opened by init() for DEMO_FA on the demo booking. Some tests reset it and open it
  // again on another booking.
  std::unique_ptr<TfrmKRInmRecView> view;
  // Record-details window that OpenCaseWindow fills. frame points into it, so the two are always
  // set and cleared together.
  std::unique_ptr<TfrmDetails> window;
  // Non-owning pointer to the case frame inside window, or nullptr until openFrame() runs.
  TfraCases *frame = nullptr;
  // book is the demo booking's number. person is that booking's ECSOID, read in init() and stored
  // in every row the helpers insert.
  QString book, person;

  // Single-value query on the suite's jail database, run through hv::test::ownSql like every
  // direct read or write of this test. An empty ParamValues suits queries without placeholders.
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  // Same as scalar() for statements with no result: the UPDATEs, INSERTs, DELETEs and test
  // triggers that set the scene.
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { s->execute(sql, p); });
  }
  // The column name is pasted into the SQL text, so an expression works too;
  // excludeFromLivescanFollowsTheCaseSave passes "COALESCE(ExcludeFromLivescan, 0)" to read NULL
  // as 0.
  QVariant caseValue(const QString &column) {
    return scalar(QStringLiteral("SELECT %1 FROM KRCASE WHERE UNIQUEKEY = :k").arg(column), {{"k", kCaseKey}});
  }
  // Counts audit rows whose NOTE2 matches the note exactly, not by prefix. A note with extra text,
  // such as the add's "Add Case Record", counts apart from "Save Case Record - Case Record
  // Window".
  int audits(const QString &note) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note}}).toInt();
  }
  // CHARGEINT is the number's last four characters read as an int, e.g. "CHRG0002" gives 2.
  // UNIQUEKEY is "TCHG" plus the number, padded with '0' to 22 characters, e.g. "TCHGCHRG0002"
  // becomes "TCHGCHRG00020000000000", the key that deleteOfAChargeChangedElsewhere and
  // stateBondFormParameters build again. Every charge is stored public (PublicRecord = 1) with one
  // count.
  void addCharge(const QString &chargeNo, const QString &fsn, double bond) {
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, CASENO, BOOKNO, ECSOID, FSN, FSDESC, COUNTS, "
                       "BONDCHARGEAMOUNT, PublicRecord, UNIQUEKEY) VALUES (:c, :i, :k, :b, :e, :f, 'TEST CHARGE', 1, "
                       ":m, 1, :u)"),
        {{"c", chargeNo},
         {"i", chargeNo.right(4).toInt()},
         {"k", kCase},
         {"b", book},
         {"e", person},
         {"f", fsn},
         {"m", bond},
         {"u", (QStringLiteral("TCHG") + chargeNo).leftJustified(22, u'0')}});
  }
  // The test case's disposition DISPO0001, "HEARING".
  void addHearing() {
    // The fixed key TDISPOKEY0000000000001 is the one editCaseOnDisposition,
    // movementLookUpLeavesTheSharedQueryClosed and deleteDispositionWithItsRow locate. The row has
    // an officer, so it can be saved without the officer message.
    own(QStringLiteral("INSERT INTO KRDISPO (CASENO, BOOKNO, MNINO, DISPONO, DISPODESC, ENTRYBYOFF, OFFICERNO, "
                       "UNIQUEKEY) VALUES (:c, :b, :e, 'DISPO0001', 'HEARING', 'DEPUTY HALE', '411', "
                       "'TDISPOKEY0000000000001')"),
        {{"b", book}, {"e", person}, {"c", kCase}});
  }
  // Victims "VICTIM-1" ... of the test's case.
  void addVictims(int n) {
    // Victim i gets person "VICTIM-i" and key "TVICTIMKEY00000000001" followed by i, so the first
    // victim's key is TVICTIMKEY000000000011, the key that victimsPageKeepsThePendingVictim reads
    // back. None is to be notified of the release.
    for (int i = 1; i <= n; ++i)
      own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, "
                         "ENTRYDATE, UNIQUEKEY) VALUES (:b, :e, :c, :v, 'FRIEND', 0, '2026-12-01 00:00:00', :k)"),
          {{"b", book}, {"e", person}, {"c", kCase}, {"v", QStringLiteral("VICTIM-%1").arg(i)},
           {"k", QStringLiteral("TVICTIMKEY00000000001%1").arg(i)}});
  }
  // Clicks the title of the grid's column over `field`.
  void clickTitle(hv::ui::DataGrid *grid, const QString &field) {
    // columnOfField returns a negative value when no column shows the field. The QVERIFY then ends
    // this helper, and its caller, before a click lands on a wrong place.
    const int col = grid->columnOfField(field);
    QVERIFY(col >= 0);
    // The point is the centre of the title's rectangle in header coordinates, so the click goes to
    // the header viewport and not to the grid.
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, grid->titleRect(col).center());
    // Lets the click's handling, a sort or the refusal message, finish before the caller reads the
    // order or the messages.
    QApplication::processEvents();
  }
  void setShared(const QString &group, const QString &key, const QString &value) {
    // Writes to the shared settings read when the case window opens, so callers set them before
    // openFrame().
    dtmSharedINI->WriteStringValue(group, key, value);
  }
  // The case frame in a record-details window, on the test's case.
  void openFrame() { recordview_test::OpenCaseWindow(s->dm(), book, kCaseKey, window, frame); }
  void click(QWidget *w) { recordview_test::ClickEnabled(w); }
  // Finds a descendant of the frame by object name. It returns nullptr for a name the frame lacks.
  QWidget *button(const char *name) { return frame->findChild<QWidget *>(QLatin1String(name)); }
  // Both Edit and Insert count as a pending change: the tests ask only whether something typed is
  // still unsaved.
  static bool editing(const hv::db::DataSet &ds) {
    return ds.state() == hv::db::DataSetState::Edit || ds.state() == hv::db::DataSetState::Insert;
  }
  // processEvents lets the page change's handlers run. Action::updateAll then recomputes which
  // actions are enabled, because several buttons depend on the page shown.
  void showPage(int index) {
    frame->pgctrlCaseRecordEdit->setCurrentIndex(index);
    QApplication::processEvents();
    hv::ui::Action::updateAll();
  }
  // Select all and Delete empty the box even when text is empty. Tab leaves the box so the editor
  // writes its text to the field before the caller checks the data set or saves.
  void typeInto(QLineEdit *e, const QString &text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    // An empty text types nothing, so the box is left empty and the field gets what an emptied box
    // writes.
    if (!text.isEmpty()) QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
  }

  // The case window on its Disposition page, Edit Case Record pressed.
  void editCaseOnDispositions() {
    // Page 3 is the Disposition page; opensFromTheCasesTab checks the tab order Case Record, Bond
    // Options, First Appearance, Disposition, Victims List, Comments.
    openFrame();
    showPage(3);
    click(button("btnEditCaseRecord"));
  }
  // The same, the stored disposition `key` current.
  void editCaseOnDisposition(const QString &key) {
    editCaseOnDispositions();
    // Makes the given disposition current once the case is in edit, for tests that then edit that
    // row.
    QVERIFY(s->dm().qryKRDispo.locate(QStringLiteral("UNIQUEKEY"), key));
  }
  // The case frame on its Disposition page, in edit, with a new
  // disposition described as `desc`.
  void newDisposition(const QString &desc) {
    editCaseOnDispositions();
    {
      // The Yes answers the question that Add New Disposition may ask before it inserts the row.
      ScopedMessageResponder answers({hv::ui::mrYes});
      click(button("btnAddNewDisposition"));
    }
    // The disposition is left in Insert with only its description typed and no officer, which the
    // officer tests rely on.
    typeInto(frame->dbedtDispoDesc, desc);
  }

  // Opens the case window on the Victims page, Edit Case Record, and types
  // an e-mail address into the first victim (a victim being edited).
  void typeVictimEmail() {
    openFrame();
    TdtmKarrow &d = s->dm();
    // Gives the officer the right to act on victims, so the victim actions can be enabled once the
    // page is shown and actions are updated.
    d.xsAddVictimAccessLevel = QStringLiteral("FA");
    // Page 4 is the Victims List page.
    showPage(4);
    click(button("btnEditCaseRecord"));
    hv::ui::Action::updateAll();
    typeInto(frame->dbedtVictimEmail, QStringLiteral("typed@example.org"));
    // Typing must have put the victim row in edit; the callers rely on that pending row.
    QVERIFY(editing(d.qryVictims));
  }

 private slots:
  // Called once for the whole run. Single tests then switch failing writes on with failWritesTo
  // and off with stopFailingWrites.
  void initTestCase() { hv::test::installFailingWrites(); }
  void init() {
    // A new suite for each test, so rows written by one test do not reach the next.
    s = std::make_unique<recordview_test::RecordViewSuite>();
    // The case detail frames are registered before any view opens; cleanup() registers nullptr
    // again.
    RegisterCaseDetailFrames();
    book = s->demoBooking();
    // The booking's person, stored as ECSOID in every row the test inserts for this booking.
    person = scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    // The test case is active, not cancelled or sealed, level 'FEL', with court number 'CC-1',
    // OBTS 'OBTS1', transmit status 1 and both bond sides off with 0 amounts. Tests change single
    // columns by UPDATE before openFrame().
    own(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, ACTIVE, CANCEL, Seal, STATUS, "
                       "COURTCASENUM, OBTS, TransmitStatusKey, BONDLEO, BONDLEOAMOUNT, BONDJUD, BONDJUDGEAMOUNT, "
                       "UNIQUEKEY) VALUES (:c, 91, :b, :e, 1, 0, 0, 'FEL', 'CC-1', 'OBTS1', 1, 0, 0, 0, 0, :k)"),
        {{"c", kCase}, {"b", book}, {"e", person}, {"k", kCaseKey}});
    // s->open returns an empty pointer when the view cannot open, which the QVERIFY then stops on.
    view = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(view);
    // The Cases tab fills the officer's case rights.
    view->NavigateTabs(dfkCase);
  }
  // Tear-down order: the window first, since the frame lives in it; then the global frmDetails and
  // frame, so nothing points at the freed window; then the view, the registrations and the suite.
  void cleanup() {
    window.reset();
    // The global pointer to the details window is cleared so the next test does not find the freed
    // one.
    frmDetails = nullptr;
    frame = nullptr;
    view.reset();
    // Undoes RegisterCaseDetailFrames for both kinds, so each test's init() registers them anew.
    RegisterDetailFrame(dfkCase, nullptr);
    RegisterDetailFrame(dfkAllVictims, nullptr);
    s.reset();
  }

  // ---- Opening from the Cases tab ----------------------------------------------------

  void opensFromTheCasesTab() {
    // Opening the Cases tab loads qryCases; locate then makes the test's case the current row that
    // View Cases opens.
    view->NavigateTabs(dfkCase);
    TdtmKarrow &d = s->dm();
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    QString caption;
    QStringList tabs;
    // whenModal runs the handler when the next modal window shows. execute() below blocks in that
    // window until the handler closes it.
    hv::test::whenModal([&](QWidget *w) {
      caption = w->windowTitle();
      auto *f = w->findChild<TfraCases *>();
      QVERIFY(f);
      for (int i = 0; i < f->pgctrlCaseRecordEdit->count(); ++i) tabs << f->pgctrlCaseRecordEdit->tabText(i);
      // The frame's close button, labelled Close here since nothing was edited, ends the modal
      // window.
      QTest::mouseClick(f->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
    });
    // No is ready for a question that may follow the window's close.
    ScopedMessageResponder answers({hv::ui::mrNo});
    QVERIFY(view->actViewCases->execute());
    // The caption names case, inmate and booking, with a space before the closing bracket after
    // the booking number.
    QCOMPARE(caption, QStringLiteral("Case Record # [%1] / Inmate: [%2] Book No # [%3 ]")
                          .arg(kCase, s->dm().xsInmateFullName, book));
    QCOMPARE(tabs, QStringList({QStringLiteral("Case Record"), QStringLiteral("Bond Options"),
                                QStringLiteral("First Appearance"), QStringLiteral("Disposition"),
                                QStringLiteral("Victims List"), QStringLiteral("Comments")}));
    // After the window closes, the Cases tab's query is still on the case that was opened.
    QCOMPARE(s->dm().qryCases.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), kCaseKey);
  }


  // The case window opened from the Cases tab fits a 1024 x 768 screen,
  // every button of its right-hand column inside it with its caption (the
  // import button's longest, "Import Arrest Charges", too) at least 8
  // pixels clear of its edges, and needs no more room at its second and
  // third opening than at its first.
  void caseWindowFitsTheScreen() {
    // sizes keeps each opening's actual size and least its minimum size hint, one entry per round.
    QList<QSize> sizes, least;
    QStringList outside, cramped;
    // Three openings of the same case; a window that grew each time it opened would show as a
    // larger hint in rounds 2 and 3.
    for (int round = 0; round < 3; ++round) {
      view->NavigateTabs(dfkCase);
      QVERIFY(s->dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
      hv::test::whenModal([&](QWidget *w) {
        auto *f = w->findChild<TfraCases *>();
        QApplication::processEvents();
        sizes << w->size();
        least << w->minimumSizeHint();
        // On a 1024 x 768 screen below a 30-pixel panel, with a title bar.
        w->resize(1024, 708);
        QApplication::processEvents();
        if (f)
          for (QWidget *b : f->findChild<QWidget *>(QStringLiteral("pnlCaseButtons"))->findChildren<QAbstractButton *>()) {
            if (!b->isVisible()) continue;
            // The button's rectangle in window coordinates, to compare with the window's own
            // rectangle.
            const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
            if (!w->rect().contains(r)) outside << b->objectName();
            // The & that marks a mnemonic is drawn as an underline, not as a character, so it is
            // removed before measuring.
            QStringList captions{static_cast<QAbstractButton *>(b)->text().remove(u'&')};
            // The import button's caption can change with the case and settings, so its longest
            // caption is measured too.
            if (b->objectName() == QLatin1String("btnImportArrestCharges")) captions << QStringLiteral("Import Arrest Charges");
            for (const QString &caption : captions)
              if ((b->width() - b->fontMetrics().horizontalAdvance(caption)) / 2 < 8)
                cramped << QStringLiteral("%1 (%2 px)").arg(caption).arg(b->width());
          }
        if (f) QTest::mouseClick(f->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
      });
      ScopedMessageResponder answers({hv::ui::mrNo});
      QVERIFY(view->actViewCases->execute());
    }
    QCOMPARE(sizes.size(), 3);
    for (int i = 0; i < 3; ++i) {
      // The minimum hint must fit 1024 × 708; the message shows the round and the size hinted.
      QVERIFY2(least[i].width() <= 1024 && least[i].height() <= 708,
               qPrintable(QStringLiteral("%1: %2x%3").arg(i).arg(least[i].width()).arg(least[i].height())));
      // Rounds 2 and 3 must need exactly the room of round 1.
      QCOMPARE(least[i], least[0]);
    }
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u',')));
    QVERIFY2(cramped.isEmpty(), qPrintable(cramped.join(u',')));
  }

  // A bond set in the case window shows in the bond totals under the cases
  // as soon as the window is left with Save And Exit, without leaving the tab.
  void savedBondShowsInTheCaseTotals() {
    // With the officer side on, the officer's amount box takes input once the case is edited.
    own(QStringLiteral("UPDATE KRCASE SET BONDLEO = 1 WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
    view->NavigateTabs(dfkCase);
    TdtmKarrow &d = s->dm();
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    bool shown = false;
    hv::test::whenModal([&](QWidget *w) {
      auto *f = w->findChild<TfraCases *>();
      QVERIFY(f);
      shown = true;
      hv::ui::Action::updateAll();
      // Edit Case Record, clicked by its object name.
      QTest::mouseClick(f->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")), Qt::LeftButton);
      QTabBar *tabs = f->pgctrlCaseRecordEdit->tabBar();
      // Tab 1, Bond Options, clicked on the tab bar as an officer would.
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
      QLineEdit *amount = f->dbedtBondAmountLEO;
      amount->setFocus();
      amount->selectAll();
      // Select all, then typing, replaces what the box held with 1234.
      QTest::keyClicks(amount, QStringLiteral("1234"));
      QTest::keyClick(amount, Qt::Key_Tab);
      hv::ui::Action::updateAll();
      // Save And Exit stores the case and closes the window, returning to the record view.
      QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Save And Exit")), Qt::LeftButton);
    });
    // No is ready for the transmit question a save can ask (see caseSettings).
    ScopedMessageResponder answers({hv::ui::mrNo});
    TfraRecViewButtons *buttons = view->fraKRInmRecView1->fraCasesGenericGrid.buttons;
    hv::ui::Action::updateAll();
    // View Record on the Cases tab opens the case window; the handler above runs in it.
    QTest::mouseClick(buttons->bbViewRecord, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(shown);
    QCOMPARE(caseValue(QStringLiteral("BONDLEOAMOUNT")).toDouble(), 1234.0);
    // Money as the grid and label show it: US format, "$" and two decimals, e.g. 1234 gives
    // "$1,234.00".
    auto money = [](double v) {
      return QLocale(QLocale::English, QLocale::UnitedStates).toCurrencyString(v, QStringLiteral("$"), 2);
    };
    // The grid's footer totals cases that are neither cancelled nor sealed, with NULL cancel read
    // as 0 and a NULL seal counted as not sealed.
    const double counted = scalar(QStringLiteral("SELECT SUM(BONDLEOAMOUNT) FROM KRCASE WHERE BOOKNO = :b AND "
                                                 "IFNULL(CANCEL, 0) = 0 AND IFNULL(Seal, 0) <> 1"),
                                  {{"b", book}})
                               .toDouble();
    // The label under the grid totals the officer amounts of every case of the booking.
    const double all =
        scalar(QStringLiteral("SELECT SUM(BONDLEOAMOUNT) FROM KRCASE WHERE BOOKNO = :b"), {{"b", book}}).toDouble();
    hv::ui::DataGrid *grid = view->fraKRInmRecView1->fraCasesGenericGrid.grid->wwDBGrid1;
    QCOMPARE(grid->footerText(QStringLiteral("BONDLEOAMOUNT")), money(counted));
    QCOMPARE(buttons->lblLEOBondAmount->text(), money(all));
  }

  // The demo inmate with an arrest report ready: Import Arrest Charges on
  // the case opens the picker, both charges are chosen and imported with
  // the report's bond; a second import of the report adds nothing. The
  // report's victim, already listed on the case to be notified of the
  // release, stays so, with the date and time first entered.
  void importsTheDemoArrestReport() {
    // Reads the demo report's person from the arrest database with a separate connection; an empty
    // result leaves the string empty for the QVERIFY to catch.
    const QString reportPerson = hv::test::ownSql([&] {
      hv::db::Connection arrest;
      arrest.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("ARREST")));
      const auto rs = arrest.select(QStringLiteral("SELECT ECSOID FROM Arrest WHERE ARRESTNO = 'DEMOARR0001'"));
      return rs.rows.empty() ? QString() : rs.rows.front().value(0).toString();
    });
    QVERIFY(!reportPerson.isEmpty());
    // The booking of that person, on which the record view is opened again.
    const QString other =
        scalar(QStringLiteral("SELECT BOOKNO FROM KARROW WHERE ECSOID = :e"), {{"e", reportPerson}}).toString();
    QVERIFY(!other.isEmpty());
    // The first view is released before another opens on the same suite's data module.
    view.reset();
    // The arrest data module lives on the stack until the test ends, across both imports.
    TdtmJailArrest arrestModule;
    view = s->open(QStringLiteral("DEMO_FA"), Mode::Current, other);
    QVERIFY(view);
    view->NavigateTabs(dfkCase);
    TdtmKarrow &d = s->dm();
    // The other booking's case CASE0001 is the one the imports go to; its key is kept for the
    // checks at the end.
    QVERIFY(d.qryCases.locate(QStringLiteral("CASENO"), QStringLiteral("CASE0001")));
    const QString caseKey = d.qryCases.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    // The report's victim is the person whose code on the report is 'V'.
    const QString victim = hv::test::ownSql([&] {
      hv::db::Connection arrest;
      arrest.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("ARREST")));
      const auto rs =
          arrest.select(QStringLiteral("SELECT ECSOID FROM Arr_Per WHERE ARRESTNO = 'DEMOARR0001' AND CODE = 'V'"));
      return rs.rows.empty() ? QString() : rs.rows.front().value(0).toString();
    });
    QVERIFY(!victim.isEmpty());
    // Any earlier row of that victim on the case is removed, then it is listed once, to be
    // notified, with its own entry date and time, which the import must keep.
    own(QStringLiteral("DELETE FROM KRVICTIM WHERE BOOKNO = :b AND CASENO = 'CASE0001' AND VICECSOID = :v"),
        {{"b", other}, {"v", victim}});
    own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, ENTRYDATE, "
                       "ENTRYTIME, UNIQUEKEY) VALUES (:b, :e, 'CASE0001', :v, 'FRIEND', 1, '2026-11-02 00:00:00', "
                       "'1899-12-30 08:15:00', 'TVICTIMNOTIFIED0000001')"),
        {{"b", other}, {"e", reportPerson}, {"v", victim}});
    // Number of charges on CASE0001 of the other booking; both rounds compare it with the count
    // before the first import.
    auto charges = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = 'CASE0001'"),
                    {{"b", other}})
          .toInt();
    };
    const int before = charges();
    // Round 0 imports the demo report; round 1 lists it again with Show Imported Records and
    // imports it a second time, which must add no charges.
    for (int round = 0; round < 2; ++round) {
      QStringList seen;
      hv::test::whenModal([&](QWidget *w) {
        // The window must be the one for CASE0001.
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Case Record # [CASE0001]")));
        auto *f = w->findChild<TfraCases *>();
        hv::ui::Action::updateAll();
        // The import action is enabled only when the inmate has reports to import.
        QVERIFY(f->actImportArrestCharges->isEnabled());
        // Nested handler, scoped to the case window w, for the picker that Import Arrest Charges
        // opens.
        hv::test::whenModal([&](QWidget *picker) {
          seen << picker->windowTitle();
          auto *grid = picker->findChild<hv::ui::DataGrid *>(QStringLiteral("dbgArrests"));
          QVERIFY(grid);
          hv::db::DataSet *reports = grid->dataSet();
          // The report this case holds is hidden: first the one it came
          // with, then the demo report once imported; ticking "Show
          // Imported Records" lists it so that it can be imported again.
          auto *box = picker->findChild<QCheckBox *>(QStringLiteral("chkShowImported"));
          QVERIFY(!box->isChecked());
          // Round 0: the report the case came with is hidden. Round 1: the demo report, imported
          // in round 0, is hidden.
          QVERIFY(!reports->locate(QStringLiteral("ARRESTNO"), round == 0 ? QStringLiteral("HCSO24ARR000003")
                                                                          : QStringLiteral("DEMOARR0001")));
          if (round == 1) {
            // The click lands 8 pixels from the left, where the box's indicator is, so it ticks
            // the box rather than only focusing its text.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            QVERIFY(box->isChecked());
          }
          // The demo report must then be listed and becomes the current report.
          QVERIFY(reports->locate(QStringLiteral("ARRESTNO"), QStringLiteral("DEMOARR0001")));
          QTest::mouseClick(hv::test::findButton(picker, QStringLiteral("Select ALL Charges")), Qt::LeftButton);
          QTest::mouseClick(hv::test::findButton(picker, QStringLiteral("Import Arrest Charges")), Qt::LeftButton);
        }, w);
        // The import button opens the picker handled above; once the picker closes, the window is
        // closed.
        QTest::mouseClick(f->btnImportArrestCharges, Qt::LeftButton);
        QTest::mouseClick(f->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
      });
      // Three No answers for questions the import and the close may ask.
      ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo});
      QVERIFY(view->actViewCases->execute());
      // One picker opened per round, none other with a title.
      QCOMPARE(seen, QStringList{QStringLiteral("Arrest Reports")});
      // Both rounds end two charges above the count before: the second import adds none.
      QCOMPARE(charges(), before + 2);
    }
    // The case takes the imported report's number.
    QCOMPARE(scalar(QStringLiteral("SELECT ARRESTNO FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", caseKey}}).toString(),
             QStringLiteral("DEMOARR0001"));
    // The report's bond puts the case on the officer side.
    QCOMPARE(scalar(QStringLiteral("SELECT BONDLEO FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", caseKey}}).toInt(), 1);
    // The victim is listed once, still to be notified, with the date and time first entered, and
    // now carries the report's number; one row makes each MAX its only value.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) || '|' || MAX(NOTIFYOFREL) || '|' || MAX(ENTRYDATE) || '|' || "
                                   "MAX(ENTRYTIME) || '|' || MAX(ARRESTNO) FROM KRVICTIM WHERE BOOKNO = :b AND CASENO = "
                                   "'CASE0001' AND VICECSOID = :v"),
                    {{"b", other}, {"v", victim}})
                 .toString(),
             QStringLiteral("1|1|2026-11-02 00:00:00|1899-12-30 08:15:00|DEMOARR0001"));
  }

  // Import Arrest Charges in the case window takes the report's arrest
  // date, and its arrest time, which the arrest program keeps as text, as
  // the case's time of day; a report without them, or with a text that
  // reads as no date or time, leaves the case's own. The imported charge's
  // bond shows as money in the window's grid.
  void importTakesTheArrestDateAndTime_data() {
    // reportDate and reportTime go into the report as they stand; a QVariant() stores NULL.
    QTest::addColumn<QVariant>("reportDate");
    QTest::addColumn<QVariant>("reportTime");
    QTest::addColumn<QString>("caseDate");  // stored afterwards
    // caseTime holds a time of day stored on the 1899-12-30 date, as the case keeps its times.
    QTest::addColumn<QString>("caseTime");
    // The values init()'s case receives before each row's import; they must stay when the report's
    // value is missing or unreadable.
    const QString keptDate = QStringLiteral("2026-11-20 00:00:00"), keptTime = QStringLiteral("1899-12-30 19:41:00");
    const QVariant date(QStringLiteral("2026-12-01 00:00:00"));
    const QString taken = QStringLiteral("2026-12-01 00:00:00");
    // Adds one data row under the given name.
    auto row = [&](const char *name, const QVariant &d, const QVariant &t, const QString &cd, const QString &ct) {
      QTest::newRow(name) << d << t << cd << ct;
    };
    // "0215", "2:15" and "02:15" all read as 02:15.
    row("02:15", date, QStringLiteral("02:15"), taken, QStringLiteral("1899-12-30 02:15:00"));
    row("2:15", date, QStringLiteral("2:15"), taken, QStringLiteral("1899-12-30 02:15:00"));
    row("0215", date, QStringLiteral("0215"), taken, QStringLiteral("1899-12-30 02:15:00"));
    // PM adds 12 hours, with or without a space: "2:15 PM" gives 14:15.
    row("2:15 PM", date, QStringLiteral("2:15 PM"), taken, QStringLiteral("1899-12-30 14:15:00"));
    row("2:15PM", date, QStringLiteral("2:15PM"), taken, QStringLiteral("1899-12-30 14:15:00"));
    // 12 AM is the hour 0, so "12:05AM" gives 00:05.
    row("12:05AM", date, QStringLiteral("12:05AM"), taken, QStringLiteral("1899-12-30 00:05:00"));
    row("23:59", date, QStringLiteral("23:59"), taken, QStringLiteral("1899-12-30 23:59:00"));
    // Empty, blank or NULL times keep the case's 19:41, while the date is still taken.
    row("time empty", date, QStringLiteral(""), taken, keptTime);
    row("time blank", date, QStringLiteral("  "), taken, keptTime);
    row("time null", date, QVariant(), taken, keptTime);
    // An hour past 23 or minutes past 59 is unreadable: 25:99 and 2515 keep the case's time.
    row("25:99", date, QStringLiteral("25:99"), taken, keptTime);
    row("2515", date, QStringLiteral("2515"), taken, keptTime);
    row("NOON", date, QStringLiteral("NOON"), taken, keptTime);
    // An hour of 13 with PM reads as no time; the row's name has a space the typed value lacks.
    row("13:00 PM", date, QStringLiteral("13:00PM"), taken, keptTime);
    // With the date NULL or unreadable the case keeps its own date but still takes the time 02:15.
    row("date null", QVariant(), QStringLiteral("02:15"), keptDate, QStringLiteral("1899-12-30 02:15:00"));
    row("date unreadable", QStringLiteral("UNKNOWN"), QStringLiteral("02:15"), keptDate,
        QStringLiteral("1899-12-30 02:15:00"));
  }
  void importTakesTheArrestDateAndTime() {
    QFETCH(QVariant, reportDate);
    QFETCH(QVariant, reportTime);
    QFETCH(QString, caseDate);
    QFETCH(QString, caseTime);
    // The case's own date and time, which the kept rows expect back.
    own(QStringLiteral("UPDATE KRCASE SET ARR_DATE = '2026-11-20 00:00:00', ARR_TIME = '1899-12-30 19:41:00' "
                       "WHERE UNIQUEKEY = :k"),
        {{"k", kCaseKey}});
    // Report and key made for this test, so the picker can find the report by number.
    const QString report = QStringLiteral("TESTARR0091"), reportKey = QStringLiteral("TESTARRKEY000000000091");
    hv::test::ownSql([&] {
      hv::db::Connection arrest;
      arrest.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("ARREST")));
      // The arrest report of the test's person, finished, with the row's date and time.
      arrest.execute(QStringLiteral("INSERT INTO Arrest (ARRESTTYPE, WARSTATUS, ARRESTNO, ECSOID, FINISHED, ARR_DATE, "
                                    "ARR_TIME, UNIQUEKEY) VALUES ('A', 'N', :a, :e, 'X', :d, :t, :k)"),
                     {{"a", report}, {"e", person}, {"d", reportDate}, {"t", reportTime}, {"k", reportKey}});
      // The report's person with code 'A', the inmate, linked by the report's key.
      arrest.execute(QStringLiteral("INSERT INTO Arr_Per (ArrestReportUniqueFKey, ARRESTNO, ARRESTTYPE, CODE, ECSOID, "
                                    "LNAME, UNIQUEKEY) VALUES (:k, :a, 'A', 'A', :e, 'INMATE', 'TESTARRPER00000000091')"),
                     {{"k", reportKey}, {"a", report}, {"e", person}});
      // The report's one charge, 812.014 with a bond of 500, which must come in once and show as
      // "$500.00".
      arrest.execute(QStringLiteral("INSERT INTO Arr_Afss (ARRESTNO, CHARGENUM, FSN, COUNTS, FSDESC, BONDAMT, "
                                    "UNIQUEKEY) VALUES (:a, '1', '812.014', 1, 'THEFT', 500, 'TESTAFSS00000000000091')"),
                     {{"a", report}});
      return 0;
    });
    // The arrest data module lives until the test ends.
    TdtmJailArrest arrestModule;
    openFrame();
    bool picked = false;
    hv::test::whenModal([&](QWidget *picker) {
      auto *grid = picker->findChild<hv::ui::DataGrid *>(QStringLiteral("dbgArrests"));
      QVERIFY(grid);
      // The report must be listed; locate makes it current, so Select ALL Charges picks its
      // charge.
      QVERIFY(grid->dataSet()->locate(QStringLiteral("ARRESTNO"), report));
      QApplication::processEvents();
      QTest::mouseClick(hv::test::findButton(picker, QStringLiteral("Select ALL Charges")), Qt::LeftButton);
      QTest::mouseClick(hv::test::findButton(picker, QStringLiteral("Import Arrest Charges")), Qt::LeftButton);
      picked = true;
    });
    {
      // Three No answers for questions that may come with the import.
      ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo});
      click(button("btnImportArrestCharges"));
    }
    // The picker opened and was answered.
    QVERIFY(picked);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE CASENO = :c AND BOOKNO = :b AND FSN = "
                                   "'812.014'"),
                    {{"c", kCase}, {"b", book}})
                 .toInt(),
             1);
    // Dates and times are read back as the database stores them.
    QCOMPARE(caseValue(QStringLiteral("ARR_DATE")).toString(), caseDate);
    QCOMPARE(caseValue(QStringLiteral("ARR_TIME")).toString(), caseTime);
    // The grid of the window shows the imported charge's bond as money.
    QAbstractItemModel *m = frame->dbgCharges->model();
    const int column = frame->dbgCharges->columnOfField(QStringLiteral("BONDCHARGEAMOUNT"));
    QVERIFY(column >= 0);
    QStringList shown;
    for (int r = 0; r < m->rowCount(); ++r) shown << m->data(m->index(r, column)).toString();
    QCOMPARE(shown, QStringList{QStringLiteral("$500.00")});
  }

  // ---- Saving ----------------------------------------------------------------------------

  void emptyCourtCaseNumberSavesAsDefault() {
    openFrame();
    click(button("btnEditCaseRecord"));
    // An emptied court case number.
    typeInto(frame->dbedtCourtCaseNum, QString());
    // Without answers the responder only records the messages.
    ScopedMessageResponder answers;
    click(button("btnSaveSoFar"));
    // The empty number is stored as "000-0000".
    QCOMPARE(caseValue(QStringLiteral("COURTCASENUM")).toString(), QStringLiteral("000-0000"));
    // One save, one audit row.
    QCOMPARE(audits(QStringLiteral("Save Case Record - Case Record Window")), 1);
  }

  // The agency number goes with the agency's name: typed as listed, the
  // agency's own; a name typed that no listed agency has keeps none (the
  // number of the agency picked before would name another agency).
  void agencyNumberFollowsTheTypedName_data() {
    QTest::addColumn<bool>("listed");
    QTest::newRow("a listed agency typed") << true;
    QTest::newRow("an agency not listed") << false;
  }
  void agencyNumberFollowsTheTypedName() {
    QFETCH(bool, listed);
    openFrame();
    click(button("btnEditCaseRecord"));
    hv::ui::DBLookupCombo *agency = frame->dblcAgencyName;
    // The combo's list of agencies. Two with different abbreviations are needed so that a number
    // left from the first pick would show.
    hv::db::DataSet *agencies = agency->lookupTable();
    QVERIFY(agencies && agencies->recordCount() >= 2);
    // Reads a column of a row of that list, trimmed of the padding the stored values may carry.
    const auto column = [&](int row, const char *name) {
      return agencies->valueAt(row, agencies->fieldByName(QLatin1String(name)).index()).toString().trimmed();
    };
    QVERIFY(column(0, "ORG_ABBREV") != column(1, "ORG_ABBREV"));
    // Picking row 0 puts its abbreviation in AGENCY before any name is typed.
    agency->pick(0);
    QCOMPARE(s->dm().qryCases.fieldByName(QStringLiteral("AGENCY")).asString().trimmed(), column(0, "ORG_ABBREV"));
    // The other listed agency's name, or a name no agency has.
    const QString name = listed ? column(1, "ORG") : QStringLiteral("OTHER AGENCY");
    typeInto(agency->lineEdit(), name);
    ScopedMessageResponder answers;
    click(button("btnSaveSoFar"));
    // The save tells nothing.
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(caseValue(QStringLiteral("AGENCYNAME")).toString().trimmed(), name);
    // The number follows the typed name: the second agency's abbreviation, or empty for a name not
    // listed, never row 0's.
    QCOMPARE(caseValue(QStringLiteral("AGENCY")).toString().trimmed(), listed ? column(1, "ORG_ABBREV") : QString());
  }

  void cancelAlwaysWorks() {
    // Charges and no case level: saving is refused, Cancel throws the edits away.
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 0);
    own(QStringLiteral("UPDATE KRCASE SET STATUS = NULL WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
    openFrame();
    click(button("btnEditCaseRecord"));
    typeInto(frame->dbedtOffenseNo, QStringLiteral("OFF-77"));
    {
      ScopedMessageResponder answers;
      // done(mrAbort) runs the window's close check; the save it tries is refused, so the window
      // stays open.
      window->done(hv::ui::mrAbort);
      QVERIFY(window->isVisible());
      QVERIFY(answers.texts().join(u'|').contains(QStringLiteral("Case Level is required")));
    }
    // The close button reads Cancel while the case is being edited.
    QCOMPARE(frame->fraJailCloseCancelBtn->ButtonType(), TButtonType::btCancel);
    ScopedMessageResponder answers;
    // Cancel closes the window although the save was refused.
    QTest::mouseClick(frame->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(!window->isVisible());
    // The window's result is mrCancel.
    QCOMPARE(window->result(), int(hv::ui::mrCancel));
    // The typed offense number never reached the database: the column is still NULL.
    QVERIFY(caseValue(QStringLiteral("OFFENSENO")).isNull());
    QCOMPARE(audits(QStringLiteral("Cancel Case Record - Case Record Window")), 1);
    QCOMPARE(audits(QStringLiteral("Save Case Record - Case Record Window")), 0);
  }

  // ---- Transmitting to court -------------------------------------------------------------

  void transmit_data() {
    // status is the TransmitStatusKey before, where QVariant() stores NULL.
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<QString>("obts");
    // answer is what the responder gives to the message; after is the status read back.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("after");
    const QString ask = QStringLiteral("Are you sure you have added all the charges for this case?");
    // Status 0 is handled as 1: the charges question, and Yes sets status 2.
    QTest::newRow("0 as 1, yes") << QVariant(0) << "OBTS1" << int(hv::ui::mrYes) << ask << 2;
    // Answered No, nothing is written; the key stays NULL, which toInt() reads as 0.
    QTest::newRow("empty as 1, no") << QVariant() << "OBTS1" << int(hv::ui::mrNo) << ask << 0;
    QTest::newRow("1, yes") << QVariant(1) << "OBTS1" << int(hv::ui::mrYes) << ask << 2;
    // Status 2 asks whether to retransmit; Yes keeps it at 2.
    QTest::newRow("2, retransmit") << QVariant(2) << "OBTS1" << int(hv::ui::mrYes)
                                   << "This Case had already been transmitted to the Court; do you really want to "
                                      "retransmit?"
                                   << 2;
    // Status 3 refuses with a message and stays at 3.
    QTest::newRow("3 refuses") << QVariant(3) << "OBTS1" << int(hv::ui::mrOk)
                               << "This Case is in the process of being transmitted to the Court and can not be "
                                  "retransmitted."
                               << 3;
    // Without an OBTS number nothing is asked; the officer is told and status 1 stays.
    QTest::newRow("no OBTS") << QVariant(1) << "" << int(hv::ui::mrOk)
                             << "OBTS number must be provided before transmitting the case to the court." << 1;
  }
  void transmit() {
    QFETCH(QVariant, status);
    QFETCH(QString, obts);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(int, after);
    // An empty OBTS is stored as NULL rather than as an empty string.
    own(QStringLiteral("UPDATE KRCASE SET TransmitStatusKey = :s, OBTS = :o WHERE UNIQUEKEY = :k"),
        {{"s", status}, {"o", obts.isEmpty() ? QVariant() : QVariant(obts)}, {"k", kCaseKey}});
    openFrame();
    ScopedMessageResponder answers({answer});
    click(frame->btnTransmitToCourt);
    // Exactly one message per row: the question or the refusal.
    QCOMPARE(answers.texts().size(), 1);
    // startsWith, so longer wording after the expected text still passes; the message is printed
    // on failure.
    QVERIFY2(answers.texts().first().startsWith(message), qPrintable(answers.texts().first()));
    QCOMPARE(caseValue(QStringLiteral("TransmitStatusKey")).toInt(), after);
  }

  // Transmit To Court decides on the transmit status shown: one the court
  // interface or another workstation changed since (the case now being
  // transmitted) is told once and not written over, no audit row.
  void transmitOverAStatusChangedElsewhere() {
    // Status 2 when the window opens.
    own(QStringLiteral("UPDATE KRCASE SET TransmitStatusKey = 2, OBTS = 'OBTS1' WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
    openFrame();
    // Changed to 3 after the window read the case, so the window still asks the retransmit
    // question of status 2.
    own(QStringLiteral("UPDATE KRCASE SET TransmitStatusKey = 3 WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
    const int rows = audits(QStringLiteral("Transmit Case To Court - Case Record Window"));
    // Yes to the retransmit question, Ok to the message that the row was changed.
    ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrOk});
    click(frame->btnTransmitToCourt);
    QCOMPARE(answers.texts(),
             (QStringList{QStringLiteral("This Case had already been transmitted to the Court; do you really want to "
                                         "retransmit?"),
                          QStringLiteral("The record was changed by another user meanwhile. This change was not saved.")}));
    // The status set elsewhere is not written over.
    QCOMPARE(caseValue(QStringLiteral("TransmitStatusKey")).toInt(), 3);
    // The audit count before the click is the count after.
    QCOMPARE(audits(QStringLiteral("Transmit Case To Court - Case Record Window")), rows);
  }

  // Transmit To Court writes the transmit status it sets: a bond total
  // another workstation stored while the question was on screen stays.
  void transmitKeepsABondTotalChangedWhileAsked() {
    own(QStringLiteral("UPDATE KRCASE SET TransmitStatusKey = 1, OBTS = 'OBTS1', BONDAMOUNT = 0 WHERE UNIQUEKEY = :k"),
        {{"k", kCaseKey}});
    openFrame();
    QStringList told;
    // The responder records each message, and while the question is on screen stores a bond total
    // of 999 as another workstation would, then answers Yes.
    const auto previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      told << r.text;
      own(QStringLiteral("UPDATE KRCASE SET BONDAMOUNT = 999 WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
      return int(hv::ui::mrYes);
    });
    // The button reads the case at status 1 and asks the charges question.
    click(frame->btnTransmitToCourt);
    // The earlier responder is put back.
    hv::ui::setMessageResponder(previous);
    QCOMPARE(told.size(), 1);
    // Status 1 becomes 2.
    QCOMPARE(caseValue(QStringLiteral("TransmitStatusKey")).toInt(), 2);
    // The 999 stored while the question was up stays, so the transmit writes its status without
    // the rest of the row.
    QCOMPARE(caseValue(QStringLiteral("BONDAMOUNT")).toDouble(), 999.0);
  }

  // Transmit To Court stores the case being edited first: a value typed
  // over with the one the case holds is no change, so nothing is stored
  // and no audit row says it was; another value is stored with its row.
  void transmitStoresOnlyAChange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("saveRows");
    QTest::newRow("the value it holds") << "OFF-HELD" << 0;
    QTest::newRow("another value") << "OFF-NEW" << 1;
  }
  void transmitStoresOnlyAChange() {
    QFETCH(QString, typed);
    QFETCH(int, saveRows);
    // Status 3 makes the transmit refuse after it stored the case's edit; the case already holds
    // OFF-HELD.
    own(QStringLiteral("UPDATE KRCASE SET TransmitStatusKey = 3, OBTS = 'OBTS1', OFFENSENO = 'OFF-HELD' WHERE "
                       "UNIQUEKEY = :k"),
        {{"k", kCaseKey}});
    openFrame();
    click(button("btnEditCaseRecord"));
    typeInto(frame->dbedtOffenseNo, typed);
    // Ok answers the refusal.
    ScopedMessageResponder answers({hv::ui::mrOk});
    click(frame->btnTransmitToCourt);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral(
                                  "This Case is in the process of being transmitted to the Court and can not be "
                                  "retransmitted.")});
    // Either way the database holds the typed value.
    QCOMPARE(caseValue(QStringLiteral("OFFENSENO")).toString(), typed);
    // 0 save rows when the typed value equals the stored one, 1 otherwise.
    QCOMPARE(audits(QStringLiteral("Save Case Record - Case Record Window")), saveRows);
    // The refused transmit leaves status 3.
    QCOMPARE(caseValue(QStringLiteral("TransmitStatusKey")).toInt(), 3);
  }

  // ---- Sealing ---------------------------------------------------------------------------------

  void seal_data() {
    QTest::addColumn<bool>("right");
    QTest::newRow("with the seal right") << true;
    QTest::newRow("without it") << false;
  }
  void seal() {
    QFETCH(bool, right);
    // With Seal Cases on the button shows for every officer; the right decides whether it is
    // enabled.
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("Seal Cases"), true);
    // DEMO_FA (person 9001) with or without the seal right.
    hv::test::ownSql([&] {
      hv::db::Connection c;
      c.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("UserAccess")));
      // Any seal right of DEMO_FA is removed first, then given at level 'FA' only for the row that
      // has it.
      c.execute(QStringLiteral("DELETE FROM AccessV4 WHERE PerNo = '9001' AND Suite = 'JAIL' AND Module = 'KARROW' AND "
                               "Section = 'SEAL'"));
      if (right)
        c.execute(QStringLiteral("INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) VALUES "
                                 "('9001', 'JAIL', 'KARROW', 'SEAL', 'FA', '9001SEAL00000000000000')"));
      return 0;
    });
    openFrame();
    QVERIFY(frame->btnSealCase->isVisible());
    // Visible in both rows, enabled only with the right.
    QCOMPARE(frame->btnSealCase->isEnabled(), right);
    // Without the right there is nothing more to try.
    if (!right) return;
    click(frame->btnSealCase);
    // Sealing turns the button into Unseal Case and shows the sealed label before anything is
    // stored.
    QCOMPARE(frame->btnSealCase->text(), QStringLiteral("Unseal Case"));
    QVERIFY(frame->lblSealed->isVisible());
    ScopedMessageResponder answers;
    click(button("btnSaveSoFar"));
    // Save So Far stores Seal = 1.
    QCOMPARE(caseValue(QStringLiteral("Seal")).toInt(), 1);
  }

  // ---- Bond ----------------------------------------------------------------------------------

  void bondWithoutCharges() {
    // Officer side on with 750 and no charges on the case.
    own(QStringLiteral("UPDATE KRCASE SET BONDLEO = 1, BONDLEOAMOUNT = 750 WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
    openFrame();
    // The flag is cleared so the check shows the Bond Options page computes it again.
    s->dm().xbCaseBond = false;
    showPage(1);
    // With no charges to compare, the bond counts as agreeing, and the box is drawn cyan
    // (#00ffff).
    QVERIFY(s->dm().xbCaseBond);
    QVERIFY(frame->dbedtBondAmountLEO->styleSheet().contains(QStringLiteral("#00ffff")));
  }

  void bondAgainstCharges_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("agrees");
    // The charges total 1000 + 500 = 1500, so 1500 agrees and 900 does not.
    QTest::newRow("equal to the charges") << 1500.0 << true;
    QTest::newRow("different") << 900.0 << false;
  }
  void bondAgainstCharges() {
    QFETCH(double, amount);
    QFETCH(bool, agrees);
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 1000);
    addCharge(QStringLiteral("CHRG0002"), QStringLiteral("843.02"), 500);
    own(QStringLiteral("UPDATE KRCASE SET BONDLEO = 1, BONDLEOAMOUNT = :a WHERE UNIQUEKEY = :k"),
        {{"a", amount}, {"k", kCaseKey}});
    openFrame();
    // The flag is computed as the window opens, without showing the Bond Options page.
    QCOMPARE(s->dm().xbCaseBond, agrees);
    // Cyan (#00ffff) when the amounts agree, red (#ff0000) when not.
    QVERIFY(frame->dbedtBondAmountLEO->styleSheet().contains(agrees ? QStringLiteral("#00ffff")
                                                                    : QStringLiteral("#ff0000")));
  }

  // A negative amount is refused: the box shows again the amount it held.
  void negativeAmountKeepsTheStoredAmount() {
    // The judge side on, holding 8734.56.
    own(QStringLiteral("UPDATE KRCASE SET BONDJUD = 1, BONDJUDGEAMOUNT = 8734.56 WHERE UNIQUEKEY = :k"),
        {{"k", kCaseKey}});
    openFrame();
    showPage(1);
    click(button("btnEditCaseRecord"));
    ScopedMessageResponder answers;
    // The refusal comes when Tab leaves the box.
    typeInto(frame->OvcDbBondAmountJudge, QStringLiteral("-5000"));
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Negative values are not allowed")});
    // The field keeps the stored amount.
    QCOMPARE(s->dm().qryCases.fieldByName(QStringLiteral("BONDJUDGEAMOUNT")).asFloat(), 8734.56);
    // The box shows it again as money with thousands separators.
    QCOMPARE(frame->OvcDbBondAmountJudge->text(), QStringLiteral("$8,734.56"));
  }

  // Choosing or leaving a side (the three boxes) empties what the other
  // side held and keeps the rest, as stored by the save that follows.
  void sideBoxesEmptyWhatTheChoiceLeaves_data() {
    // stored is pasted as the SET list of an UPDATE, so each row sets the case's columns before
    // the window opens.
    QTest::addColumn<QString>("stored");  // SET list of the case before
    QTest::addColumn<QString>("box");
    QTest::addColumn<QVariantMap>("expected");  // column: value after the save
    // The judge side filled in: name, 500, surety and cash.
    const QString judge = QStringLiteral("BONDJUD = 1, BONJUDNAME = 'JUDGE A', BONDJUDGEAMOUNT = 500, BONDSURETY = 1, "
                                         "BONDCASH = 1");
    // The officer side filled in: authoriser, 300, release on recognizance and option 7.
    const QString leo = QStringLiteral("BONDLEO = 1, BONDLEOAUTH = 'SGT X', BONDLEOAMOUNT = 300, LEO_ROR = 1, LEO_OPTION7 = 1");
    // Ticking No Bond empties both sides: the side flags, names, amounts and options.
    QTest::newRow("no bond ticked") << judge + u',' + leo << "dbchkNoBond"
                                    << QVariantMap{{"BONDNONE", 1},   {"BONDJUD", 0},      {"BONDLEO", 0},
                                                   {"BONJUDNAME", ""}, {"BONDJUDGEAMOUNT", 0}, {"BONDSURETY", 0},
                                                   {"BONDCASH", 0},    {"BONDLEOAUTH", ""},    {"BONDLEOAMOUNT", 0},
                                                   {"LEO_ROR", 0},     {"LEO_OPTION7", 0}};
    // Unticking a stored No Bond empties the judge's name, amount and surety; BONDCASH and LEO_ROR
    // stay as stored.
    QTest::newRow("no bond cleared") << judge + QStringLiteral(", BONDNONE = 1, LEO_ROR = 1") << "dbchkNoBond"
                                     << QVariantMap{{"BONDNONE", 0},        {"BONDJUD", 0},    {"BONJUDNAME", ""},
                                                    {"BONDJUDGEAMOUNT", 0}, {"BONDSURETY", 0}, {"BONDCASH", 1},
                                                    {"LEO_ROR", 1}};
    // Ticking the judge over the officer carries the officer's 300 to the judge, empties the
    // officer's authoriser, amount and release option, and keeps LEO_OPTION7.
    QTest::newRow("judge over the officer") << leo << "dbchkBondByJudge"
                                            << QVariantMap{{"BONDJUD", 1},       {"BONDJUDGEAMOUNT", 300},
                                                           {"BONDLEO", 0},       {"BONDLEOAUTH", ""},
                                                           {"BONDLEOAMOUNT", 0}, {"LEO_ROR", 0},
                                                           {"LEO_OPTION7", 1}};
    // Unticking the judge empties the judge's fields; LEO_ROR stays.
    QTest::newRow("judge left") << judge + QStringLiteral(", LEO_ROR = 1") << "dbchkBondByJudge"
                                << QVariantMap{{"BONDJUD", 0},    {"BONJUDNAME", ""}, {"BONDJUDGEAMOUNT", 0},
                                               {"BONDSURETY", 0}, {"BONDCASH", 0},    {"LEO_ROR", 1}};
    // Ticking the officer over the judge empties the judge's fields and the amount 300 already
    // stored for the officer.
    QTest::newRow("officer over the judge") << judge + QStringLiteral(", BONDLEOAMOUNT = 300") << "dbchkBondByLEO"
                                            << QVariantMap{{"BONDLEO", 1},         {"BONDJUD", 0},
                                                           {"BONJUDNAME", ""},     {"BONDJUDGEAMOUNT", 0},
                                                           {"BONDLEOAMOUNT", 0},   {"BONDSURETY", 0},
                                                           {"BONDCASH", 0}};
    // Unticking the officer empties its fields except LEO_OPTION7.
    QTest::newRow("officer left") << leo << "dbchkBondByLEO"
                                  << QVariantMap{{"BONDLEO", 0},    {"BONDLEOAUTH", ""}, {"BONDLEOAMOUNT", 0},
                                                 {"LEO_ROR", 0},    {"LEO_OPTION7", 1}};
  }
  void sideBoxesEmptyWhatTheChoiceLeaves() {
    QFETCH(QString, stored);
    QFETCH(QString, box);
    QFETCH(QVariantMap, expected);
    own(QStringLiteral("UPDATE KRCASE SET %1 WHERE UNIQUEKEY = :k").arg(stored), {{"k", kCaseKey}});
    openFrame();
    showPage(1);
    click(button("btnEditCaseRecord"));
    click(frame->findChild<QWidget *>(box));
    // Yes answers a question the save may ask.
    ScopedMessageResponder answers({hv::ui::mrYes});
    click(button("btnSaveSoFar"));
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      const QVariant now = caseValue(it.key());
      // Text expectations compare as text (empty names); numbers must be non-NULL and equal as
      // doubles, so a NULL where 0 is expected fails.
      if (it.value().typeId() == QMetaType::QString)
        QCOMPARE(now.toString(), it.value().toString());
      else
        QVERIFY2(!now.isNull() && now.toDouble() == it.value().toDouble(), qPrintable(it.key() + u' ' + now.toString()));
    }
  }

  void switchingSidesKeepsTheCents() {
    // The site's label for officer option 7.
    setShared(QStringLiteral("UserStrings"), QStringLiteral("BondLEOOption7"), QStringLiteral("Cash only"));
    own(QStringLiteral("UPDATE KRCASE SET BONDLEO = 1, BONDLEOAMOUNT = 1250.75, LEO_OPTION7 = 1, LEO_ROR = 1 "
                       "WHERE UNIQUEKEY = :k"),
        {{"k", kCaseKey}});
    openFrame();
    showPage(1);
    click(button("btnEditCaseRecord"));
    // chkLEOOptions[5] is the box that shows that label.
    QVERIFY(frame->chkLEOOptions[5]->isVisible());
    QCOMPARE(frame->chkLEOOptions[5]->text(), QStringLiteral("Cash only"));
    // Switching to the judge side while editing.
    click(frame->dbchkBondByJudge);
    TdtmKarrow &d = s->dm();
    // The amount moves whole, cents included (1250.75), and the officer's amount becomes 0.
    QCOMPARE(d.qryCases.fieldByName(QStringLiteral("BONDJUDGEAMOUNT")).asFloat(), 1250.75);
    QCOMPARE(d.qryCases.fieldByName(QStringLiteral("BONDLEOAMOUNT")).asFloat(), 0.0);
    // The officer's options go, except options 7 and 8, which stay as they are.
    QVERIFY(d.qryCases.fieldByName(QStringLiteral("LEO_OPTION7")).asBoolean());
    QVERIFY(!d.qryCases.fieldByName(QStringLiteral("LEO_ROR")).asBoolean());
    // The switch sets the judge flag, and the case bond still agrees (no charges).
    QVERIFY(d.xbJudgeBond);
    QVERIFY(d.xbCaseBond);
  }

  void bondFormsWaitForWhoPosted() {
    // Shows the Bond Forms button.
    dtmSharedINI->WriteBooleanValue(QStringLiteral("JailReports"), QStringLiteral("EnableCaseBondFormsButton"), true);
    // A charge on the case, so that only the missing payer keeps the button disabled.
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 0);
    openFrame();
    QVERIFY(frame->btnBondForms->isVisible());
    // Disabled while the case has no BondPaidByNo.
    QVERIFY(!frame->btnBondForms->isEnabled());
    own(QStringLiteral("UPDATE KRCASE SET BondPaidByNo = 'HCSO26MBI000001' WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
    // The window's query reads the row again and stays on it; updateAll lets the action see the
    // payer.
    RefreshAndRelocate(&s->dm().qryCases);
    hv::ui::Action::updateAll();
    QVERIFY(frame->btnBondForms->isEnabled());
  }

  void bondFormChargePickerCancelCancelsThePrint() {
    dtmSharedINI->WriteBooleanValue(QStringLiteral("JailReports"), QStringLiteral("EnableCaseBondFormsButton"), true);
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 0);
    openFrame();
    QVERIFY(frame->NvSuperiorBondRpt);
    // Cleared first, so the test shows the picker's Cancel sets it.
    frame->NvSuperiorBondRpt->CancelPrint = false;
    hv::test::whenModal([](QWidget *w) {
      // The county question, then the charge picker: cancelled.
      if (auto *county = qobject_cast<QDialog *>(w); county && w->objectName() == QLatin1String("dlgBondFormCounty")) {
        county->accept();
        hv::test::whenModal([](QWidget *picker) {
          QTest::mouseClick(hv::test::findButton(picker, QStringLiteral("Cancel")), Qt::LeftButton);
        }, w);
      }
    }, window.get());
    ScopedMessageResponder answers;
    // Runs the form's preparation directly, without the menu.
    frame->PrepareSuperiorBondForm();
    QVERIFY(frame->NvSuperiorBondRpt->CancelPrint);
  }

  // The state bond form's parameters as the report bridge receives them:
  // the case key, the court time ("DEFAULT" for the form's own text), the
  // county and the chosen charges' keys, each followed by ",".
  void stateBondFormParameters() {
    dtmSharedINI->WriteBooleanValue(QStringLiteral("JailReports"), QStringLiteral("EnableCaseBondFormsButton"), true);
    hv::test::ownSql([&] {
      hv::db::Connection cfg;
      cfg.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("CFG")));
      // Names the report's four parameters, so the bridge logs each as name=value.
      cfg.execute(QStringLiteral("UPDATE CfgReports SET ReportNumParamName = 'CaseKey;CourtTime;County;ChargeKeys' "
                                 "WHERE UniqueKey = '0RptStateBondCash00001'"));
      return 0;
    });
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 0);
    addCharge(QStringLiteral("CHRG0002"), QStringLiteral("843.02"), 0);
    // With a payer the Bond Forms button is enabled.
    own(QStringLiteral("UPDATE KRCASE SET BondPaidByNo = 'HCSO26MBI000001' WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
    // The test library stands in for the report bridge and keeps a log of what it receives.
    s->karrow().suite().installTestLibrary(QStringLiteral("Lumbrae.so"));
    const QString lumbrae = s->karrow().suite().layout().libDir() + QStringLiteral("/Lumbrae.so");
    hv::test::LoadedDouble hold(lumbrae, true);
    // The log is emptied so only this print's parameters are found.
    hold.fn<void (*)()>("TestDouble_ClearLog")();
    openFrame();
    QVERIFY(frame->btnBondForms->isEnabled());
    // Three nested handlers in the order the dialogs open: court date and time, then the county,
    // then the charge picker. Each is registered before the step that opens the next.
    hv::test::whenModal([this](QWidget *court) {
      hv::test::whenModal([this](QWidget *county) {
        hv::test::whenModal([](QWidget *picker) {
          QTest::mouseClick(hv::test::findButton(picker, QStringLiteral("Select All")), Qt::LeftButton);
          QTest::mouseClick(hv::test::findButton(picker, QStringLiteral("Submit")), Qt::LeftButton);
        }, county);
        auto *input = qobject_cast<QInputDialog *>(county);
        QVERIFY(input);
        QCOMPARE(input->windowTitle(), QStringLiteral("State Bond Form Court County"));
        // The county typed into the input dialog.
        input->setTextValue(QStringLiteral("HALVERN"));
        input->accept();
      }, court);
      QCOMPARE(court->windowTitle(), QStringLiteral("State Bond Form Court Date and Time"));
      // Use Default passes "DEFAULT" as the court time.
      QTest::mouseClick(court->findChild<QPushButton *>(QStringLiteral("btnUseDefault")), Qt::LeftButton);
    }, window.get());
    ScopedMessageResponder answers;
    // The menu's first action prints the state bond form.
    frame->pmBondForms->actions().at(0)->trigger();
    const QString log = hold.textOf("TestDouble_Log");
    QVERIFY2(log.contains(QStringLiteral("CaseKey=%1").arg(kCaseKey)), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("CourtTime=DEFAULT")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("County=HALVERN")), qPrintable(log));
    // Both charges' keys, as addCharge builds them, each followed by a comma, the last too.
    QVERIFY2(log.contains(QStringLiteral("ChargeKeys=TCHGCHRG00010000000000,TCHGCHRG00020000000000,")), qPrintable(log));
  }

  // ---- Dispositions ---------------------------------------------------------------------------

  void dispositionMovement() {
    // A new disposition with its description typed and no officer yet.
    newDisposition(QStringLiteral("HEARING"));
    TdtmKarrow &d = s->dm();
    {
      // No officer yet: refused with the Part's text, nothing written.
      ScopedMessageResponder answers;
      click(button("btnSaveDispo"));
      QCOMPARE(answers.texts(), QStringList{QStringLiteral("Officer Name is Needed for a disposition, please enter "
                                                          "info under Disposition tab.")});
    }
    // The first officer of the list.
    frame->dblcEntryByOff->pick(0);
    d.qryKRDispo.fieldByName(QStringLiteral("NEXTDISPODAY")).setValue(QDateTime(QDate(2027, 1, 5), QTime(0, 0)));
    // The time of day is stored on the 1899-12-30 date, as the case keeps its times.
    d.qryKRDispo.fieldByName(QStringLiteral("NEXTDISPOTIME")).setValue(QDateTime(QDate(1899, 12, 30), QTime(9, 30)));
    {
      ScopedMessageResponder answers;
      click(button("btnSaveDispo"));
      // The save tells the officer that a movement was made.
      QVERIFY(answers.texts().join(u'|').contains(QStringLiteral("A movement record has been created")));
    }
    // The disposition's key, which the movement carries in FK_DISPO and MOVELINK.
    const QString key = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRDISPO WHERE BOOKNO = :b AND CASENO = :c"),
                               {{"b", book}, {"c", kCase}})
                            .toString();
    QVERIFY(!key.isEmpty());
    auto moves = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE FK_DISPO = :k"), {{"k", key}}).toInt();
    };
    // One movement for the disposition.
    QCOMPARE(moves(), 1);
    // The movement's destination, court, type and link to the disposition.
    QCOMPARE(scalar(QStringLiteral("SELECT DEST || '|' || COURT || '|' || MOVETYPE || '|' || MOVELINK FROM KRMOVE "
                                   "WHERE FK_DISPO = :k"),
                    {{"k", key}})
                 .toString(),
             QStringLiteral("Disposition Move|NONE|D|") + key);
    // Every flag of the movement is stored, none left NULL: a new movement
    // is not released, and carries no victim update.
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(RELEASED, 'null') || '|' || IFNULL(VIC_UPDATE, 'null') || '|' || "
                                   "IFNULL(FIRSTAPPEAR, 'null') || '|' || IFNULL([UPDATE], 'null') || '|' || "
                                   "IFNULL(COMPLETE, 'null') || '|' || IFNULL(CANCELED, 'null') FROM KRMOVE WHERE "
                                   "FK_DISPO = :k"),
                    {{"k", key}})
                 .toString(),
             QStringLiteral("0|0|0|0|0|0"));
    // A second save edits that movement.
    d.qryKRDispo.edit();
    d.qryKRDispo.fieldByName(QStringLiteral("DISPOCOMMENTS")).setValue(QStringLiteral("moved"));
    d.qryKRDispo.fieldByName(QStringLiteral("NEXTDISPODAY")).setValue(QDateTime(QDate(2027, 2, 9), QTime(0, 0)));
    hv::ui::Action::updateAll();
    {
      ScopedMessageResponder answers;
      click(button("btnSaveDispo"));
    }
    // Still one movement, now carrying the new comments and date.
    QCOMPARE(moves(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COMMENTS FROM KRMOVE WHERE FK_DISPO = :k"), {{"k", key}}).toString(),
             QStringLiteral("moved"));
    QVERIFY(scalar(QStringLiteral("SELECT SCHMOVDATE FROM KRMOVE WHERE FK_DISPO = :k"), {{"k", key}})
                .toString()
                .startsWith(QStringLiteral("2027-02-09")));
  }

  // A disposition's Save So Far stores the disposition, its movement and
  // its audit row together. When the movement's write fails (the disk is
  // full by then) none of them is stored: the disposition stays in edit
  // with what was typed, and a second Save So Far once the disk has room
  // stores all three.
  void dispositionStoredWithItsMovement_data() {
    QTest::addColumn<bool>("added");  // a new disposition, or one stored with its movement
    QTest::addColumn<bool>("fails");
    QTest::newRow("new, stored") << true << false;
    QTest::newRow("new, the movement's write fails") << true << true;
    QTest::newRow("edited, stored") << false << false;
    QTest::newRow("edited, the movement's write fails") << false << true;
  }
  void dispositionStoredWithItsMovement() {
    QFETCH(bool, added);
    QFETCH(bool, fails);
    TdtmKarrow &d = s->dm();
    const QString dispoKey = QStringLiteral("TDISPOKEY0000000000091");
    // The edited rows: a disposition and its movement already stored with "as stored".
    if (!added) {
      own(QStringLiteral("INSERT INTO KRDISPO (CASENO, BOOKNO, MNINO, DISPODESC, ENTRYBYOFF, OFFICERNO, "
                         "DISPOCOMMENTS, UNIQUEKEY) VALUES (:c, :b, :e, 'HEARING', 'OFFICER', '100', 'as stored', :k)"),
          {{"c", kCase}, {"b", book}, {"e", person}, {"k", dispoKey}});
      own(QStringLiteral("INSERT INTO KRMOVE (MOVENO, MOVEINT, BOOKNO, ECSOID, DEST, COMMENTS, COURT, MOVETYPE, "
                         "MOVELINK, FK_DISPO, UNIQUEKEY) VALUES ('MOV0091', 91, :b, :e, 'Disposition Move', "
                         "'as stored', 'NONE', 'D', :k, :k, 'TMOVEKEY00000000000091')"),
          {{"b", book}, {"e", person}, {"k", dispoKey}});
      editCaseOnDisposition(dispoKey);
      // A QVERIFY failing inside the helper returns only from the helper, so the test stops here
      // itself.
      if (QTest::currentTestFailed()) return;
      // Puts the stored disposition into edit.
      d.qryKRDispo.edit();
      d.qryKRDispo.fieldByName(QStringLiteral("DISPOCOMMENTS")).setValue(QStringLiteral("typed"));
      hv::ui::Action::updateAll();
    } else {
      // The new row: a disposition with an officer, so the save has no officer to refuse.
      newDisposition(QStringLiteral("HEARING"));
      frame->dblcEntryByOff->pick(0);
      d.qryKRDispo.fieldByName(QStringLiteral("DISPOCOMMENTS")).setValue(QStringLiteral("typed"));
    }
    // The audit note differs: "Add Disposition: " for a new row, "Save Disposition: " for an
    // edited one.
    const QString note = (added ? QStringLiteral("Add Disposition: ") : QStringLiteral("Save Disposition: ")) +
                         QStringLiteral("HEARING - Case Record Window");
    // Three counts as text: dispositions with "typed", movements with "typed" linked to them, and
    // the audit rows of the note.
    auto stored = [&] {
      return QStringList{
          scalar(QStringLiteral("SELECT COUNT(*) FROM KRDISPO WHERE CASENO = :c AND BOOKNO = :b AND DISPOCOMMENTS = "
                                "'typed'"),
                 {{"c", kCase}, {"b", book}})
              .toString(),
          scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE m JOIN KRDISPO k ON k.UNIQUEKEY = m.FK_DISPO WHERE "
                                "k.CASENO = :c AND k.BOOKNO = :b AND m.COMMENTS = 'typed' AND m.DEST = 'Disposition "
                                "Move'"),
                 {{"c", kCase}, {"b", book}})
              .toString(),
          QString::number(audits(note))};
    };
    // The disk fills as the movement is written.
    hv::db::DataSet &movement = added ? static_cast<hv::db::DataSet &>(d.qryKRMove) : d.qryGeneric;
    // The data set's own beforePost is kept, to be chained and put back.
    const hv::db::DataSet::Handler kept = movement.beforePost;
    // Puts the handler back and stops failing writes on any exit, including a failed check.
    auto restore = qScopeGuard([&] {
      movement.beforePost = kept;
      hv::test::stopFailingWrites();
    });
    if (fails)
      movement.beforePost = [kept](hv::db::DataSet &ds) {
        if (kept) kept(ds);
        hv::test::failWritesTo(QStringLiteral("JAIL.db"));
      };
    {
      ScopedMessageResponder answers;
      click(button("btnSaveDispo"));
      if (fails) {
        // One message, naming the JAIL database as full.
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY2(answers.texts().front().contains(QStringLiteral("The database JAIL is full")),
                 qPrintable(answers.texts().front()));
      } else {
        // A new disposition is told of its movement; an edited one saves silently.
        QCOMPARE(answers.texts(), added ? QStringList{QStringLiteral(
                                              "A movement record has been created for this disposition.\r\n\r\nNOTE: "
                                              "You can see it on the Inmate Record - Move / Transportation tab.")}
                                        : QStringList());
      }
    }
    if (!fails) {
      // All three stored and the disposition back out of edit.
      QCOMPARE(stored(), (QStringList{"1", "1", "1"}));
      QVERIFY(!editing(d.qryKRDispo));
      return;
    }
    // Nothing of the failed save remains: no disposition, movement or audit row.
    QCOMPARE(stored(), (QStringList{"0", "0", "0"}));
    QVERIFY(editing(d.qryKRDispo));
    // The officer's typing is still in the row.
    QCOMPARE(d.qryKRDispo.fieldByName(QStringLiteral("DISPOCOMMENTS")).asString(), QStringLiteral("typed"));
    QCOMPARE(d.qryKRDispo.fieldByName(QStringLiteral("DISPODESC")).asString(), QStringLiteral("HEARING"));
    // The disk has room again before the second Save So Far.
    movement.beforePost = kept;
    hv::test::stopFailingWrites();
    {
      ScopedMessageResponder answers;
      click(button("btnSaveDispo"));
    }
    QCOMPARE(stored(), (QStringList{"1", "1", "1"}));
    // One movement for the case: the failed attempt left no second one.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE m JOIN KRDISPO k ON k.UNIQUEKEY = m.FK_DISPO WHERE "
                                   "k.CASENO = :c AND k.BOOKNO = :b"),
                    {{"c", kCase}, {"b", book}})
                 .toInt(),
             1);
  }

  // The look-up of a disposition's movement leaves the shared query
  // closed: while the officer is told of the movement the save created,
  // and after, nothing of it stays open for the next read.
  void movementLookUpLeavesTheSharedQueryClosed() {
    TdtmKarrow &d = s->dm();
    addHearing();
    // A stored disposition without a movement, so its save creates one.
    editCaseOnDisposition(QStringLiteral("TDISPOKEY0000000000001"));
    if (QTest::currentTestFailed()) return;
    // Changing the description puts it in edit.
    typeInto(frame->dbedtDispoDesc, QStringLiteral("ARRAIGNMENT"));
    QVERIFY(editing(d.qryKRDispo));
    QStringList told;
    QList<bool> openWhileTold;
    {
      // Notes whether the shared query is open at the moment each message is shown.
      const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
        told << r.text;
        openWhileTold << d.qryGeneric.active();
        return int(hv::ui::mrOk);
      });
      // Puts the earlier responder back when this block ends.
      auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
      click(button("btnSaveDispo"));
    }
    QCOMPARE(told, QStringList{QStringLiteral("A movement record has been created for this disposition.\r\n\r\nNOTE: "
                                              "You can see it on the Inmate Record - Move / Transportation tab.")});
    // One message, and the shared query closed while it showed.
    QCOMPARE(openWhileTold, QList<bool>{false});
    // Still closed after the save.
    QVERIFY(!d.qryGeneric.active());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE FK_DISPO = 'TDISPOKEY0000000000001'")).toInt(), 1);
  }

  // ---- Adding a case through the record view and the real case window -----------------

  // Add Record on the Cases tab opens the real case window on the new row:
  // Save And Exit stores a new case with what was typed (the booking's
  // other cases untouched, also on a booking without cases); the window's
  // close box or Cancel stores nothing. One save of the new case (Save And
  // Exit, its button or Alt+X) writes one audit row about it, the add's.
  void addsACaseThroughTheRealFrame_data() {
    // how is the way the window is left: "save", "Alt+X", "close box" or "cancel".
    QTest::addColumn<QString>("how");
    // withoutCases opens the view on another booking that has had all its cases removed.
    QTest::addColumn<bool>("withoutCases");
    QTest::addColumn<bool>("stored");
    QTest::newRow("save and exit") << "save" << false << true;
    QTest::newRow("save and exit, booking without cases") << "save" << true << true;
    QTest::newRow("Alt+X") << "Alt+X" << false << true;
    QTest::newRow("close box") << "close box" << false << false;
    QTest::newRow("cancel button") << "cancel" << false << false;
  }
  void addsACaseThroughTheRealFrame() {
    QFETCH(QString, how);
    QFETCH(bool, withoutCases);
    QFETCH(bool, stored);
    QString target = book;
    if (withoutCases) {
      // The lowest booking number other than the demo one that is neither juvenile nor NAMERELEAS.
      target = scalar(QStringLiteral("SELECT MIN(BOOKNO) FROM KARROW WHERE BOOKNO <> :b AND IFNULL(JUVENILE, 0) = 0 AND "
                                     "IFNULL(NAMERELEAS, 0) = 0"),
                      {{"b", book}})
                   .toString();
      QVERIFY(!target.isEmpty());
      // The child rows go before KRCASE, emptying the booking of cases.
      for (const char *table : {"KRCHARGE", "KRDISPO", "KRVICTIM", "KRCASE"})
        own(QStringLiteral("DELETE FROM %1 WHERE BOOKNO = :b").arg(QLatin1String(table)), {{"b", target}});
      // The view is opened again on that booking's Cases tab.
      view.reset();
      view = s->open(QStringLiteral("DEMO_FA"), Mode::Current, target);
      QVERIFY(view);
      view->NavigateTabs(dfkCase);
    }
    auto cases = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :b"), {{"b", target}}).toInt();
    };
    // The summed length of case and offense numbers of the booking's cases: any change to another
    // case changes it, and one new case adds exactly its own length.
    auto others = [&] {
      return scalar(QStringLiteral("SELECT COALESCE(SUM(LENGTH(CASENO || COALESCE(OFFENSENO, ''))), 0) FROM KRCASE "
                                   "WHERE BOOKNO = :b"),
                    {{"b", target}})
          .toInt();
    };
    const int before = cases(), othersBefore = others();
    // Rows anywhere with no booking or case number; this must not change.
    const int blank = scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE COALESCE(BOOKNO, '') = '' OR "
                                            "COALESCE(CASENO, '') = ''"))
                          .toInt();
    bool shown = false;
    hv::test::whenModal([&](QWidget *w) {
      auto *f = w->findChild<TfraCases *>();
      QVERIFY(f);
      shown = true;
      hv::ui::Action::updateAll();
      QLineEdit *offense = f->dbedtOffenseNo;
      // The new case takes the offense number at once, without Edit Case Record.
      QVERIFY(offense->isEnabled() && !offense->isReadOnly());
      offense->setFocus();
      QTest::keyClicks(offense, QStringLiteral("OFF-ADDED-1"));
      QTest::keyClick(offense, Qt::Key_Tab);
      hv::ui::Action::updateAll();
      if (how == QLatin1String("save"))
        QTest::mouseClick(f->btnSaveAndExit, Qt::LeftButton);
      else if (how == QLatin1String("Alt+X")) {
        // The window must be active for Alt+X to reach its shortcut.
        QApplication::setActiveWindow(w);
        QTest::keyClick(offense, Qt::Key_X, Qt::AltModifier);
      }
      else if (how == QLatin1String("cancel"))
        QTest::mouseClick(f->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
      else
        w->close();
    });
    // Yes answers "Add new CASE record?".
    ScopedMessageResponder answers({hv::ui::mrYes});
    hv::ui::Action::updateAll();
    TfraRecViewButtons *buttons = view->fraKRInmRecView1->fraCasesGenericGrid.buttons;
    // Add Record on the Cases tab opens the case window, handled above.
    QTest::mouseClick(buttons->bbAddRecord, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(shown);
    // The first message is the add question.
    QCOMPARE(answers.texts().value(0), QStringLiteral("Add new CASE record?"));
    QCOMPARE(cases(), before + (stored ? 1 : 0));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :b AND OFFENSENO = 'OFF-ADDED-1' AND "
                                   "CASENO LIKE 'CASE%' AND ECSOID IS NOT NULL"),
                    {{"b", target}})
                 .toInt(),
             stored ? 1 : 0);
    // "CASE0000OFF-ADDED-1" is 19 characters, the length an 8-character case number plus
    // "OFF-ADDED-1" adds.
    QCOMPARE(others(), othersBefore + (stored ? QStringLiteral("CASE0000OFF-ADDED-1").size() : 0));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE COALESCE(BOOKNO, '') = '' OR "
                                   "COALESCE(CASENO, '') = ''"))
                 .toInt(),
             blank);
    // One "Add Case Record" row for a stored case.
    QCOMPARE(audits(QStringLiteral("Add Case Record")), stored ? 1 : 0);
    // The new case's rows: the add's alone.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT_TABLE = 'KRCASE' AND KEY3 IN "
                                   "(SELECT CASENO FROM KRCASE WHERE BOOKNO = :b AND OFFENSENO = 'OFF-ADDED-1')"),
                    {{"b", target}})
                 .toInt(),
             stored ? 1 : 0);
  }

  // ---- Saving the detail rows ---------------------------------------------------------------

  // Another disposition is reached only through the panel's Save So Far:
  // without an officer the move is refused with its message; with one the
  // disposition is saved with its audit row and movement.
  void movingTheDispositionGrid_data() {
    QTest::addColumn<bool>("withOfficer");
    QTest::newRow("without an officer") << false;
    QTest::newRow("with an officer") << true;
  }
  void movingTheDispositionGrid() {
    QFETCH(bool, withOfficer);
    // The stored first disposition, to move the grid to.
    own(QStringLiteral("INSERT INTO KRDISPO (CASENO, BOOKNO, MNINO, DISPONO, DISPODESC, ENTRYBYOFF, OFFICERNO, "
                       "NEXTDISPODAY, UNIQUEKEY) VALUES (:c, :b, :e, 'DISPO0001', 'FIRST', 'DEPUTY HALE', '411', "
                       "'2027-01-05 00:00:00', 'TDISPOKEY0000000000001')"),
        {{"b", book}, {"e", person}, {"c", kCase}});
    // A second disposition in Insert, typed but not saved.
    newDisposition(QStringLiteral("SECOND"));
    TdtmKarrow &d = s->dm();
    if (withOfficer) frame->dblcEntryByOff->pick(0);
    hv::ui::DataGrid *grid = frame->dbgDispositions;
    // The row that is not current: row 1 when row 0 is current, else row 0.
    const int other = d.qryKRDispo.recNo() == 0 ? 1 : 0;
    ScopedMessageResponder answers;
    // A click on that row's first cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(other, 0)).center());
    QApplication::processEvents();
    // How many "SECOND" rows reached the database.
    const int stored = scalar(QStringLiteral("SELECT COUNT(*) FROM KRDISPO WHERE CASENO = :c AND BOOKNO = :b AND "
                                             "DISPODESC = 'SECOND'"),
                              {{"c", kCase}, {"b", book}})
                           .toInt();
    if (!withOfficer) {
      QCOMPARE(answers.texts(), QStringList{QStringLiteral("Officer Name is Needed for a disposition, please enter "
                                                          "info under Disposition tab.")});
      QCOMPARE(stored, 0);
      // Refused: the row stays in Insert with its description.
      QCOMPARE(d.qryKRDispo.state(), hv::db::DataSetState::Insert);
      QCOMPARE(d.qryKRDispo.fieldByName(QStringLiteral("DISPODESC")).asString(), QStringLiteral("SECOND"));
    } else {
      QCOMPARE(stored, 1);
      // With an officer the move saves it, with its add row and a movement.
      QCOMPARE(audits(QStringLiteral("Add Disposition: SECOND - Case Record Window")), 1);
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE M JOIN KRDISPO D ON M.FK_DISPO = D.UNIQUEKEY WHERE "
                                     "D.DISPODESC = 'SECOND' AND D.CASENO = :c"),
                      {{"c", kCase}})
                   .toInt(),
               1);
      // After the save the list is back in Browse.
      QCOMPARE(d.qryKRDispo.state(), hv::db::DataSetState::Browse);
    }
    ScopedMessageResponder closing;
    QTest::mouseClick(frame->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
  }

  // The disposition grid shows its entry and next-disposition times whole;
  // the victims grid the entry time and the victim's person number. Each
  // named column of the grid's first row is wide enough for its text, even
  // in bold type (the victims' rows draw in bold).
  void gridColumnsShowWhole_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("fields");
    // A disposition with entry and next times late in the day.
    QTest::newRow("disposition times")
        << QStringLiteral("INSERT INTO KRDISPO (CASENO, BOOKNO, MNINO, DISPONO, DISPODESC, ENTRYDATE, ENTRYTIME, "
                          "ENTRYBYOFF, OFFICERNO, NEXTDISPODAY, NEXTDISPOTIME, UNIQUEKEY) VALUES (:c, :b, :e, "
                          "'DISPO0001', 'WIDE', '2026-12-10 00:00:00', '1899-12-30 22:58:58', 'DEPUTY HALE', '411', "
                          "'2026-12-21 00:00:00', '1899-12-30 23:48:48', 'TDISPOKEY0000000000007')")
        << 3 << QStringLiteral("dbgDispositions") << QStringList{QStringLiteral("ENTRYTIME"), QStringLiteral("NEXTDISPOTIME")};
    // A victim entered late in the day, with a full person number.
    QTest::newRow("victim time and number")
        << QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, "
                          "ENTRYDATE, ENTRYTIME, UNIQUEKEY) VALUES (:b, :e, :c, 'HCSO24MNI999999', 'NEIGHBOR', 1, "
                          "'2026-12-01 00:00:00', '1899-12-30 22:58:58', 'TVICTIMKEY000000000007')")
        << 4 << QStringLiteral("dbgVictims") << QStringList{QStringLiteral("ENTRYTIME"), QStringLiteral("VICECSOID")};
    // A charge with a six-figure bond, shown as money.
    QTest::newRow("charge number and bond")
        << QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, CASENO, BOOKNO, ECSOID, FSN, FSDESC, COUNTS, "
                          "BONDCHARGEAMOUNT, PublicRecord, UNIQUEKEY) VALUES ('CHRG0008', 8, :c, :b, :e, '812.014', "
                          "'TEST CHARGE', 1, 250000, 1, 'TCHGCHRG00080000000000')")
        << 0 << QStringLiteral("dbgCharges") << QStringList{QStringLiteral("CHARGENO"), QStringLiteral("BONDCHARGEAMOUNT")};
  }
  void gridColumnsShowWhole() {
    QFETCH(QString, row);
    QFETCH(int, page);
    QFETCH(QString, grid);
    QFETCH(QStringList, fields);
    // Each row's SQL uses the same three placeholders.
    own(row, {{"b", book}, {"e", person}, {"c", kCase}});
    openFrame();
    showPage(page);
    auto *g = frame->findChild<hv::ui::DataGrid *>(grid);
    QVERIFY(g);
    QVERIFY(g->model()->rowCount() >= 1);
    // Measured in bold, the widest the grids draw.
    QFont bold = g->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (const QString &field : fields) {
      const int column = g->columnOfField(field);
      QVERIFY(column >= 0);
      // The text the model draws in the first row.
      const QString shown = g->dataModel()->displayText(0, column);
      QVERIFY2(!shown.isEmpty(), qPrintable(field));
      // Six pixels over the text width; e.g. 60 pixels of text needs a 66-pixel column.
      const int needed = metrics.horizontalAdvance(shown) + 6;
      QVERIFY2(g->columnWidth(column) >= needed, qPrintable(QStringLiteral("%1: %2 px for \"%3\" (%4)")
                                                               .arg(field)
                                                               .arg(g->columnWidth(column))
                                                               .arg(shown)
                                                               .arg(needed)));
    }
    ScopedMessageResponder answers;
    QTest::mouseClick(frame->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
  }

  // The case level stands beside its description, neither covering the
  // other, with its code shown.
  void caseLevelBesideItsDescription() {
    openFrame();
    click(button("btnEditCaseRecord"));
    showPage(0);
    const QRect level = frame->dblcCaseLevel->geometry();
    const QRect desc = frame->dbedtStatusDesc->geometry();
    // The level's right edge must lie left of the description's left edge.
    QVERIFY2(level.right() < desc.left(), qPrintable(QStringLiteral("level %1..%2, description %3..%4")
                                                         .arg(level.left()).arg(level.right()).arg(desc.left()).arg(desc.right())));
    // At least 20 pixels more than the width of "FEL".
    QVERIFY(level.width() >= frame->dblcCaseLevel->fontMetrics().horizontalAdvance(QStringLiteral("FEL")) + 20);
    // The combo shows the case's code "FEL".
    QCOMPARE(frame->dblcCaseLevel->currentText(), QStringLiteral("FEL"));
    ScopedMessageResponder answers;
    QTest::mouseClick(frame->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
  }

  // A victim being edited is saved, with its audit row, before the grid
  // moves to another.
  void movingTheVictimsGridSavesTheVictim() {
    addVictims(2);
    openFrame();
    // The victim right, given before Edit Case Record and the update of actions.
    s->dm().xsAddVictimAccessLevel = QStringLiteral("FA");
    showPage(4);
    click(button("btnEditCaseRecord"));
    hv::ui::Action::updateAll();
    TdtmKarrow &d = s->dm();
    // The key of the victim that gets the typed address.
    const QString first = d.qryVictims.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    typeInto(frame->dbedtVictimEmail, QStringLiteral("moved@example.org"));
    QVERIFY(editing(d.qryVictims));
    hv::ui::DataGrid *grid = frame->dbgVictims;
    // The row that is not current.
    const int other = d.qryVictims.recNo() == 0 ? 1 : 0;
    ScopedMessageResponder answers;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(other, 0)).center());
    QApplication::processEvents();
    // The first victim's address is stored by the move.
    QCOMPARE(scalar(QStringLiteral("SELECT EMAIL_ADDRESS FROM KRVICTIM WHERE UNIQUEKEY = :k"), {{"k", first}}).toString(),
             QStringLiteral("moved@example.org"));
    QCOMPARE(audits(QStringLiteral("Save Victim Record - Case Record Window")), 1);
    // The grid moved to the other victim.
    QVERIFY(d.qryVictims.fieldByName(QStringLiteral("UNIQUEKEY")).asString() != first);
    QTest::mouseClick(frame->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
  }

  // A victim another workstation deleted meanwhile, typed into during Edit
  // Case Record: one message, then the list is read again, so the victim
  // is no longer listed nor shown in the panel, and nothing is written.
  void victimDeletedElsewhereLeavesTheList() {
    hv::test::ownSql([&] {
      hv::db::Connection mni;
      mni.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("MNI")));
      // A person in the person index, so the panel shows the victim's last name.
      mni.execute(QStringLiteral("INSERT INTO MNI (ECSOID, LNAME, FNAME, DOB, UNIQUEKEY) VALUES ('GONE-VICTIM', "
                                 "'NOLAND', 'EDGAR', '1970-04-02 00:00:00', 'GoneVictimMniKey000001')"));
      return 0;
    });
    // The only victim of the case, that person.
    own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, "
                       "ENTRYDATE, UNIQUEKEY) VALUES (:b, :e, :c, 'GONE-VICTIM', 'FRIEND', 0, '2026-12-01 00:00:00', "
                       "'TVICTIMKEY000000000001')"),
        {{"b", book}, {"e", person}, {"c", kCase}});
    openFrame();
    TdtmKarrow &d = s->dm();
    d.xsAddVictimAccessLevel = QStringLiteral("FA");
    showPage(4);
    click(button("btnEditCaseRecord"));
    hv::ui::Action::updateAll();
    hv::ui::DataGrid *grid = frame->dbgVictims;
    QCOMPARE(grid->model()->rowCount(), 1);
    auto *lastName = frame->findChild<QLabel *>(QStringLiteral("lblVicVICLNAME"));
    QVERIFY(lastName);
    // The panel shows the person before the delete.
    QCOMPARE(lastName->text(), QStringLiteral("NOLAND"));
    // Deleted after Edit Case Record, as another workstation would.
    own(QStringLiteral("DELETE FROM KRVICTIM WHERE UNIQUEKEY = 'TVICTIMKEY000000000001'"));
    ScopedMessageResponder answers;
    frame->dbedtVictimEmail->setFocus();
    // Typing into the gone victim triggers the message on the first key.
    QTest::keyClicks(frame->dbedtVictimEmail, QStringLiteral("abc"));
    QApplication::processEvents();
    QCOMPARE(answers.texts(), QStringList{QStringLiteral(
                                  "The record was not found: another user has deleted it meanwhile. This change was "
                                  "not saved.")});
    // The list was read again: no rows, empty panel and email box.
    QCOMPARE(grid->model()->rowCount(), 0);
    QCOMPARE(lastName->text(), QString());
    QVERIFY(frame->dbedtVictimEmail->text().isEmpty());
    // Another key brings no second message and no edit.
    QTest::keyClicks(frame->dbedtVictimEmail, QStringLiteral("d"));
    QApplication::processEvents();
    QCOMPARE(answers.texts().size(), 1);
    QVERIFY(!editing(d.qryVictims));
    // Nothing was written back.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRVICTIM WHERE CASENO = :c"), {{"c", kCase}}).toInt(), 0);
    QCOMPARE(audits(QStringLiteral("Save Victim Record - Case Record Window")), 0);
  }

  // Edit Case Record starts on the victims and dispositions as stored: one
  // another workstation deleted since the window opened is no longer listed.
  void editCaseRecordReadsTheListsAgain() {
    addHearing();
    addVictims(1);
    openFrame();
    TdtmKarrow &d = s->dm();
    showPage(4);
    // Both lists read once as the window opened.
    QCOMPARE(frame->dbgVictims->model()->rowCount(), 1);
    QCOMPARE(d.qryKRDispo.recordCount(), 1);
    // Both deleted after the window read them.
    own(QStringLiteral("DELETE FROM KRVICTIM WHERE CASENO = :c"), {{"c", kCase}});
    own(QStringLiteral("DELETE FROM KRDISPO WHERE CASENO = :c"), {{"c", kCase}});
    ScopedMessageResponder answers;
    // Edit Case Record reads both lists again, without a message.
    click(button("btnEditCaseRecord"));
    QApplication::processEvents();
    QVERIFY(editing(d.qryCases));
    QCOMPARE(frame->dbgVictims->model()->rowCount(), 0);
    QCOMPARE(d.qryKRDispo.recordCount(), 0);
    QVERIFY(answers.texts().isEmpty());
  }

  // ---- A pending edit is never dropped or stored unseen ---------------------------------------

  // View Charge (its button or a double click on the charge) over a case
  // being edited: the charge editor is left by Cancel, Esc or an untouched
  // Save And Exit, and the typed case value is still there, stored with
  // the case window's own audit row (as Add Charge stores it) before the
  // charge editor read the case again.
  void viewChargeKeepsTheTypedCaseValues_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("leave");
    // Two ways of opening the editor, times three ways of leaving it: six rows.
    for (bool doubleClick : {false, true})
      for (const char *leave : {"cancel", "esc", "save and exit"})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(doubleClick ? "double click" : "View Charge",
                                                              QLatin1String(leave))))
            << doubleClick << QString::fromLatin1(leave);
  }
  void viewChargeKeepsTheTypedCaseValues() {
    QFETCH(bool, doubleClick);
    QFETCH(QString, leave);
    // The charge the editor opens.
    addCharge(QStringLiteral("CHG0001"), QStringLiteral("316.193"), 0);
    openFrame();
    click(button("btnEditCaseRecord"));
    // A case value typed and not saved when the editor opens.
    typeInto(frame->dbedtOffenseNo, QStringLiteral("AUDIT-TYPED-99"));
    TdtmKarrow &d = s->dm();
    QVERIFY(editing(d.qryCases));
    QString opened;
    // Records which window opened and leaves it in the row's way.
    hv::test::whenModal([&](QWidget *w) {
      opened = w->objectName();
      if (leave == QLatin1String("cancel"))
        QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Cancel")), Qt::LeftButton);
      else if (leave == QLatin1String("esc"))
        QTest::keyClick(w, Qt::Key_Escape);
      else
        QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Save And Exit")), Qt::LeftButton);
    });
    ScopedMessageResponder answers;
    if (doubleClick) {
      hv::ui::DataGrid *grid = frame->dbgCharges;
      // The centre of the first charge's FSN cell.
      const QPoint at = grid->visualRect(grid->model()->index(0, grid->columnOfField(QStringLiteral("FSN")))).center();
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    } else {
      click(button("btnViewCharge"));
    }
    QApplication::processEvents();
    QCOMPARE(opened, QStringLiteral("frmKRCharges"));
    // No message shown.
    QVERIFY2(answers.texts().isEmpty(), qPrintable(answers.texts().join(u'|')));
    // The typed value is still in the box and the field.
    QCOMPARE(frame->dbedtOffenseNo->text(), QStringLiteral("AUDIT-TYPED-99"));
    QCOMPARE(d.qryCases.fieldByName(QStringLiteral("OFFENSENO")).asString(), QStringLiteral("AUDIT-TYPED-99"));
    // It was stored before the editor opened.
    QCOMPARE(caseValue(QStringLiteral("OFFENSENO")).toString(), QStringLiteral("AUDIT-TYPED-99"));
    // With the window's save row, and no cancel row.
    QCOMPARE(audits(QStringLiteral("Save Case Record - Case Record Window")), 1);
    QCOMPARE(audits(QStringLiteral("Cancel Case Record - Case Record Window")), 0);
    // Closing afterwards keeps the stored value.
    click(frame->fraJailCloseCancelBtn->bbButton);
    QCOMPARE(caseValue(QStringLiteral("OFFENSENO")).toString(), QStringLiteral("AUDIT-TYPED-99"));
  }

  // Delete Charge on a charge another workstation changed since the grid
  // showed it: told once, before any question; the charge stays as the
  // other workstation stored it, no audit row.
  void deleteOfAChargeChangedElsewhere() {
    addCharge(QStringLiteral("CHG0001"), QStringLiteral("316.193"), 0);
    // The key addCharge builds for CHG0001.
    const QString key = (QStringLiteral("TCHG") + QStringLiteral("CHG0001")).leftJustified(22, u'0');
    openFrame();
    // Changed after the grid read it.
    own(QStringLiteral("UPDATE KRCHARGE SET FSDESC = 'CHANGED ELSEWHERE' WHERE UNIQUEKEY = :u"), {{"u", key}});
    // Two Yes answers are ready in case a question is asked.
    ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrYes});
    click(button("btnDeleteCharge"));
    // Only the changed-row message is shown: no question came before it.
    QCOMPARE(answers.texts(), QStringList{hv::db::rowChangedMessage()});
    QCOMPARE(scalar(QStringLiteral("SELECT FSDESC FROM KRCHARGE WHERE UNIQUEKEY = :u"), {{"u", key}}).toString(),
             QStringLiteral("CHANGED ELSEWHERE"));
    // No delete row for any charge.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 LIKE 'Delete Charge Record%'")).toInt(),
             0);
  }

  // A charge another workstation deleted while the case window showed it:
  // acting on it (View Charge, a double click, a check box of the grid,
  // Delete Charge, or typing into the charge editor or saving it, opened
  // before the delete) tells the officer once that it no longer exists,
  // writes no audit row, and the grid reads its charges again without it.
  // A case being edited keeps its typed values: neither stored nor dropped.
  void chargeDeletedElsewhere_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("caseTyped");
    // Four ways of acting in the case window, each with the case untouched or typed: eight rows.
    for (const char *way : {"view charge", "double click", "check box", "delete charge"})
      for (bool caseTyped : {false, true})
        QTest::newRow(qPrintable(QStringLiteral("%1, case %2").arg(QLatin1String(way),
                                                                  caseTyped ? QStringLiteral("typed") : QStringLiteral("untouched"))))
            << QString::fromLatin1(way) << caseTyped;
    // Two ways inside the editor, with the case untouched.
    QTest::newRow("typing in the editor") << "editor typing" << false;
    QTest::newRow("saving in the editor") << "editor saving" << false;
  }
  void chargeDeletedElsewhere() {
    QFETCH(QString, way);
    QFETCH(bool, caseTyped);
    addCharge(QStringLiteral("CHG0001"), QStringLiteral("316.193"), 0);
    addCharge(QStringLiteral("CHG0002"), QStringLiteral("843.02"), 0);
    // DV 0 on both charges, so a click on the box would set it.
    own(QStringLiteral("UPDATE KRCHARGE SET DV = 0 WHERE CASENO = :c"), {{"c", kCase}});
    // The key addCharge builds for CHG0002, the charge deleted.
    const QString goneKey = (QStringLiteral("TCHG") + QStringLiteral("CHG0002")).leftJustified(22, u'0');
    auto deleteElsewhere = [&] {
      own(QStringLiteral("DELETE FROM KRCHARGE WHERE UNIQUEKEY = :u"), {{"u", goneKey}});
    };
    openFrame();
    TdtmKarrow &d = s->dm();
    const QString storedOffense = caseValue(QStringLiteral("OFFENSENO")).toString();
    if (caseTyped) {
      click(button("btnEditCaseRecord"));
      typeInto(frame->dbedtOffenseNo, QStringLiteral("TYPED-77"));
      QVERIFY(editing(d.qryCases));
    }
    hv::ui::DataGrid *grid = frame->dbgCharges;
    const bool inEditor = way.startsWith(QLatin1String("editor"));
    // Outside the editor the charge is deleted before the click; the editor ways delete it after
    // the editor opens.
    if (!inEditor) deleteElsewhere();
    ScopedMessageResponder answers;
    QString opened;
    bool editorClosedItself = false;
    // Where no editor is to open, the watch outlives this test unused: it
    // then acts on nothing of a later one.
    auto watching = std::make_shared<bool>(true);
    auto stopWatching = qScopeGuard([watching] { *watching = false; });
    hv::test::whenModal([&, watching](QWidget *w) {
      if (!*watching) return;
      opened = w->objectName();
      auto *editor = qobject_cast<TfrmKRCharges *>(w);
      if (inEditor && editor) {
        // Edit Charge Record, then the delete elsewhere.
        QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Edit Charge Record")), Qt::LeftButton);
        deleteElsewhere();
        if (way == QLatin1String("editor typing")) {
          editor->dbedtCounts->setFocus();
          editor->dbedtCounts->selectAll();
          // Typing into counts meets the gone row; events are processed twice before checking that
          // the editor closed itself.
          QTest::keyClicks(editor->dbedtCounts, QStringLiteral("23"));
          QApplication::processEvents();
          QApplication::processEvents();
          editorClosedItself = !w->isVisible();
        } else {
          QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Save And Exit")), Qt::LeftButton);
        }
      }
      // Any editor still open is cancelled.
      if (w->isVisible()) QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Cancel")), Qt::LeftButton);
    });
    // CHG0002 made current; its row number places the clicks.
    QVERIFY(d.qryCharges.locate(QStringLiteral("CHARGENO"), QStringLiteral("CHG0002")));
    const int row = d.qryCharges.recNo();
    if (way == QLatin1String("check box")) {
      const int column = grid->columnOfField(QStringLiteral("DV"));
      QVERIFY(column >= 0);
      // The DV cell of CHG0002.
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
    } else if (way == QLatin1String("double click")) {
      const QPoint at = grid->visualRect(grid->model()->index(row, grid->columnOfField(QStringLiteral("FSN")))).center();
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    } else if (way == QLatin1String("delete charge")) {
      click(button("btnDeleteCharge"));
    } else {
      click(button("btnViewCharge"));
    }
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    // An editor opens only in the editor ways; in the others the charge is found gone before one
    // opens.
    QCOMPARE(opened, inEditor ? QStringLiteral("frmKRCharges") : QString());
    if (way == QLatin1String("editor typing")) QVERIFY(editorClosedItself);
    // The case window tells it as the charge's own news; the charge editor,
    // where the officer's typing met the delete, tells that his change was
    // not saved.
    QCOMPARE(answers.texts(),
             QStringList{way == QLatin1String("editor typing") ? hv::db::rowGoneMessage()
                                  : QStringLiteral("This charge no longer exists: another user has deleted it.")});
    QCOMPARE(audits(QStringLiteral("Delete Charge Record CHG0002")), 0);
    // The grid shows the charges as stored.
    QVERIFY(!editing(d.qryCharges));
    // The grid read again holds one charge.
    QCOMPARE(d.qryCharges.recordCount(), 1);
    QVERIFY(!d.qryCharges.locate(QStringLiteral("CHARGENO"), QStringLiteral("CHG0002")));
    QCOMPARE(grid->model()->rowCount(), 1);
    // The case as the officer left it.
    QCOMPARE(editing(d.qryCases), caseTyped);
    if (caseTyped) {
      QCOMPARE(frame->dbedtOffenseNo->text(), QStringLiteral("TYPED-77"));
      QCOMPARE(d.qryCases.fieldByName(QStringLiteral("OFFENSENO")).asString(), QStringLiteral("TYPED-77"));
    }
    // The stored offense number is unchanged.
    QCOMPARE(caseValue(QStringLiteral("OFFENSENO")).toString(), storedOffense);
    QCOMPARE(audits(QStringLiteral("Save Case Record - Case Record Window")), 0);
    QCOMPARE(audits(QStringLiteral("Cancel Case Record - Case Record Window")), 0);
    click(frame->fraJailCloseCancelBtn->bbButton);
  }

  // View Charge after Edit Case Record with nothing typed stores nothing
  // and writes no row.
  void viewChargeOverAnUntouchedEditWritesNothing() {
    addCharge(QStringLiteral("CHG0001"), QStringLiteral("316.193"), 0);
    openFrame();
    click(button("btnEditCaseRecord"));
    QVERIFY(editing(s->dm().qryCases));
    // Esc leaves the editor.
    hv::test::whenModal([&](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    ScopedMessageResponder answers;
    click(button("btnViewCharge"));
    QApplication::processEvents();
    QVERIFY2(answers.texts().isEmpty(), qPrintable(answers.texts().join(u'|')));
    // Nothing typed, so no save row.
    QCOMPARE(audits(QStringLiteral("Save Case Record - Case Record Window")), 0);
    click(frame->fraJailCloseCancelBtn->bbButton);
  }

  // A victim being edited stays as typed when the officer leaves the
  // Victims page and comes back: nothing is stored until the window's save,
  // and Cancel throws it away with its cancel row.
  void victimsPageKeepsThePendingVictim() {
    addVictims(1);
    typeVictimEmail();
    TdtmKarrow &d = s->dm();
    // Away to page 0 and back to the Victims page.
    showPage(0);
    showPage(4);
    QVERIFY(editing(d.qryVictims));
    QCOMPARE(frame->dbedtVictimEmail->text(), QStringLiteral("typed@example.org"));
    auto stored = [&] {
      return scalar(QStringLiteral("SELECT IFNULL(EMAIL_ADDRESS, '') FROM KRVICTIM WHERE UNIQUEKEY = :k"),
                    {{"k", QStringLiteral("TVICTIMKEY000000000011")}})
          .toString();
    };
    // Not stored while the page changed.
    QCOMPARE(stored(), QString());
    ScopedMessageResponder answers;
    // Cancel on the window.
    click(frame->fraJailCloseCancelBtn->bbButton);
    QVERIFY(!window->isVisible());
    QCOMPARE(stored(), QString());
    QCOMPARE(audits(QStringLiteral("Save Victim Record - Case Record Window")), 0);
    // The typed victim is thrown away with one cancel row.
    QCOMPARE(audits(QStringLiteral("Cancel Victim Record - Case Record Window")), 1);
  }

  // Add Victim From MNI and View From MNI read the victims again: a victim
  // being typed is saved first, with its audit row, never stored unseen
  // nor overwritten by the new victim (the person search picks
  // "VICTIM-NEW" for Add, nobody for View).
  void victimActionsSaveTheVictimBeingTyped_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("View From MNI") << "btnViewFormMNI";
    QTest::newRow("Add Victim From MNI") << "btnAddVictimFromMNI";
  }
  void victimActionsSaveTheVictimBeingTyped() {
    QFETCH(QString, action);
    const bool adding = action == QLatin1String("btnAddVictimFromMNI");
    addVictims(1);
    // Link libraries are unloaded so the test library installed next is the one loaded.
    UnloadLinkLibraries();
    hv::test::LoadedDouble link(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    QVERIFY(link.isLoaded());
    // The person the search answers: "VICTIM-NEW" for Add, none for View.
    link.fn<void (*)(const char *)>("TestDouble_SetAnswer")(adding ? "VICTIM-NEW" : "");
    typeVictimEmail();
    TdtmKarrow &d = s->dm();
    if (adding)
      hv::test::whenModal([](QWidget *w) {
        // Add asks for a relationship; OK takes it.
        if (auto *relationship = qobject_cast<hv::ui::LookupDialog *>(w)) relationship->okButton()->click();
      });
    {
      ScopedMessageResponder answers;
      click(frame->findChild<QWidget *>(action));
      // No message says "refused".
      QVERIFY2(!answers.texts().join(u'|').contains(QStringLiteral("refused")), qPrintable(answers.texts().join(u'|')));
    }
    // The first victim keeps its person and has the typed address.
    QCOMPARE(scalar(QStringLiteral("SELECT VICECSOID || '|' || EMAIL_ADDRESS FROM KRVICTIM WHERE UNIQUEKEY = :k"),
                    {{"k", QStringLiteral("TVICTIMKEY000000000011")}})
                 .toString(),
             QStringLiteral("VICTIM-1|typed@example.org"));
    // Saved once, with its row.
    QCOMPARE(audits(QStringLiteral("Save Victim Record - Case Record Window")), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRVICTIM WHERE CASENO = :c AND BOOKNO = :b AND VICECSOID = "
                                   "'VICTIM-NEW'"),
                    {{"c", kCase}, {"b", book}})
                 .toInt(),
             adding ? 1 : 0);
    // No victim left in edit.
    QVERIFY(!editing(d.qryVictims));
    // No answers the question the close may ask.
    ScopedMessageResponder closing({hv::ui::mrNo});
    click(frame->fraJailCloseCancelBtn->bbButton);
  }

  // Add Victim From MNI checks "already on the victims list" on the list
  // the window read, then asks for the relationship: another workstation
  // that lists the same person on the case meanwhile is found again where
  // the victim is stored (under the case's lock): told once, the person
  // listed once, no audit row of the add. Nobody listing meanwhile, the
  // victim is stored with its audit row.
  void victimListedWhileTheRelationshipIsPicked_data() {
    QTest::addColumn<bool>("listedMeanwhile");
    QTest::newRow("nobody meanwhile") << false;
    QTest::newRow("listed meanwhile") << true;
  }
  void victimListedWhileTheRelationshipIsPicked() {
    QFETCH(bool, listedMeanwhile);
    UnloadLinkLibraries();
    hv::test::LoadedDouble link(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    QVERIFY(link.isLoaded());
    // The search answers "VICTIM-NEW".
    link.fn<void (*)(const char *)>("TestDouble_SetAnswer")("VICTIM-NEW");
    openFrame();
    TdtmKarrow &d = s->dm();
    d.xsAddVictimAccessLevel = QStringLiteral("FA");
    showPage(4);
    click(button("btnEditCaseRecord"));
    hv::ui::Action::updateAll();
    hv::test::whenModal([&](QWidget *w) {
      auto *relationship = qobject_cast<hv::ui::LookupDialog *>(w);
      if (!relationship) return;
      // While the relationship is being picked, another workstation lists the same person.
      if (listedMeanwhile)
        own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, "
                           "ENTRYDATE, UNIQUEKEY) VALUES (:b, :e, :c, 'VICTIM-NEW', 'SPOUSE', 0, '2026-12-01 00:00:00', "
                           "'TVICTIMKEY000000000099')"),
            {{"b", book}, {"e", person}, {"c", kCase}});
      relationship->okButton()->click();
    });
    QStringList told;
    {
      ScopedMessageResponder answers;
      click(button("btnAddVictimFromMNI"));
      told = answers.texts();
    }
    QCOMPARE(told, listedMeanwhile ? QStringList{QStringLiteral("This person is already on the victims list.")}
                                   : QStringList());
    // The person is listed once either way.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRVICTIM WHERE CASENO = :c AND BOOKNO = :b AND VICECSOID = "
                                   "'VICTIM-NEW'"),
                    {{"c", kCase}, {"b", book}})
                 .toInt(),
             1);
    // An add row only when this window stored the victim.
    QCOMPARE(audits(QStringLiteral("Add Victim Record: VICTIM-NEW")), listedMeanwhile ? 0 : 1);
    QVERIFY(!editing(d.qryVictims));
    // The list shows the victims as stored.
    QVERIFY(d.qryVictims.locate(QStringLiteral("VICECSOID"), QStringLiteral("VICTIM-NEW")));
    ScopedMessageResponder closing({hv::ui::mrNo});
    click(frame->fraJailCloseCancelBtn->bbButton);
  }

  // Save And Exit (its button or Esc) with a disposition that has no
  // officer: the save says why, and the window stays open with the
  // disposition as typed; nothing of it is stored, no movement made.
  void dispositionWithoutOfficerKeepsTheWindow_data() {
    QTest::addColumn<bool>("esc");
    QTest::newRow("Save And Exit") << false;
    QTest::newRow("Esc") << true;
  }
  void dispositionWithoutOfficerKeepsTheWindow() {
    QFETCH(bool, esc);
    auto moves = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    };
    const int movesBefore = moves();
    // A disposition in Insert without an officer.
    newDisposition(QStringLiteral("NO OFFICER"));
    TdtmKarrow &d = s->dm();
    {
      // Ok for the officer message, No for a question that may follow.
      ScopedMessageResponder answers({hv::ui::mrOk, hv::ui::mrNo});
      if (esc)
        QTest::keyClick(window.get(), Qt::Key_Escape);
      else
        click(button("btnSaveAndExit"));
      QApplication::processEvents();
      QVERIFY2(answers.texts().contains(QStringLiteral("Officer Name is Needed for a disposition, please enter info "
                                                       "under Disposition tab.")),
               qPrintable(answers.texts().join(u'|')));
    }
    QVERIFY(window->isVisible());
    // The disposition stays in Insert as typed.
    QCOMPARE(d.qryKRDispo.state(), hv::db::DataSetState::Insert);
    QCOMPARE(d.qryKRDispo.fieldByName(QStringLiteral("DISPODESC")).asString(), QStringLiteral("NO OFFICER"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRDISPO WHERE CASENO = :c AND BOOKNO = :b"),
                    {{"c", kCase}, {"b", book}})
                 .toInt(),
             0);
    // No movement made.
    QCOMPARE(moves(), movesBefore);
    ScopedMessageResponder closing;
    click(frame->fraJailCloseCancelBtn->bbButton);
    QVERIFY(!window->isVisible());
    // The disposition was never stored: no cancel row for it.
    QCOMPARE(audits(QStringLiteral("Cancel Disposition Record - Case Record Window")), 0);
  }

  // A click on a disposition grid title while a disposition is being typed
  // sorts nothing: the officer is told and the disposition stays.
  void dispositionTitleClickKeepsTheDisposition() {
    newDisposition(QStringLiteral("TYPED DISPO"));
    TdtmKarrow &d = s->dm();
    // The order before the click, to compare after.
    const QString order = GetOrderByTrimmed(&d.qryKRDispo);
    ScopedMessageResponder answers;
    clickTitle(frame->dbgDispositions, QStringLiteral("DISPODESC"));
    // One refusal message.
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("The list cannot be sorted while a record in it is being "
                                                         "edited. Save or cancel the record first.")});
    QCOMPARE(d.qryKRDispo.state(), hv::db::DataSetState::Insert);
    QCOMPARE(d.qryKRDispo.fieldByName(QStringLiteral("DISPODESC")).asString(), QStringLiteral("TYPED DISPO"));
    QCOMPARE(frame->dbedtDispoDesc->text(), QStringLiteral("TYPED DISPO"));
    // The list's order is unchanged.
    QCOMPARE(GetOrderByTrimmed(&d.qryKRDispo), order);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRDISPO WHERE CASENO = :c AND BOOKNO = :b"),
                    {{"c", kCase}, {"b", book}})
                 .toInt(),
             0);
    ScopedMessageResponder closing;
    click(frame->fraJailCloseCancelBtn->bbButton);
  }

  // One click on a check box cell of the charges grid toggles it and saves
  // the charge at once, with its audit row.
  void chargeGridCheckBoxes_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("Exclude From LiveScan") << "ExcludeFromLiveScan";
    QTest::newRow("Public") << "PublicRecord";
    QTest::newRow("Domestic Violence") << "DV";
    QTest::newRow("Hate Crime") << "HC";
  }
  void chargeGridCheckBoxes() {
    QFETCH(QString, field);
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 0);
    addCharge(QStringLiteral("CHRG0002"), QStringLiteral("843.02"), 0);
    // DV, HC and ExcludeFromLiveScan at 0 on both charges; PublicRecord is 1 from addCharge.
    own(QStringLiteral("UPDATE KRCHARGE SET DV = 0, HC = 0, ExcludeFromLiveScan = 0 WHERE CASENO = :c"), {{"c", kCase}});
    openFrame();
    // The public right, so the PublicRecord cell can be toggled.
    s->dm().xsMakeRecordPublic = QStringLiteral("FA");
    hv::ui::Action::updateAll();
    auto value = [&](const QString &charge) {
      return scalar(QStringLiteral("SELECT COALESCE(%1, 0) FROM KRCHARGE WHERE CHARGENO = :n AND CASENO = :c").arg(field),
                    {{"n", charge}, {"c", kCase}})
          .toInt();
    };
    // The second charge's value before: 1 for PublicRecord, 0 for the others.
    const int before = value(QStringLiteral("CHRG0002"));
    hv::ui::DataGrid *grid = frame->dbgCharges;
    const int column = grid->columnOfField(field);
    QVERIFY(column >= 0);
    ScopedMessageResponder answers;
    // The second charge's cell: one click selects the row and toggles the box.
    grid->scrollTo(grid->model()->index(1, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, column)).center());
    QApplication::processEvents();
    // Toggled: 1 becomes 0, 0 becomes 1.
    QCOMPARE(value(QStringLiteral("CHRG0002")), before ? 0 : 1);
    // The first charge is untouched.
    QCOMPARE(value(QStringLiteral("CHRG0001")), field == QLatin1String("PublicRecord") ? 1 : 0);
    QCOMPARE(audits(QStringLiteral("Save Charge Record CHRG0002 - Case Record Window")), 1);
    // Saved at once, not left in edit.
    QVERIFY(!editing(s->dm().qryCharges));
  }

  // "Exclude From Livescan" on the case marks the case only: its charges are
  // stored excluded, each with its audit row, by the case's save and with it;
  // Cancel leaves them as stored; a charge another workstation holds refuses
  // the whole save (told once), nothing stored, the tick kept.
  void excludeFromLivescanFollowsTheCaseSave_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Save So Far") << "save";
    QTest::newRow("Save, a charge held elsewhere") << "held";
  }
  void excludeFromLivescanFollowsTheCaseSave() {
    QFETCH(QString, way);
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 0);
    addCharge(QStringLiteral("CHRG0002"), QStringLiteral("843.02"), 0);
    own(QStringLiteral("UPDATE KRCHARGE SET ExcludeFromLiveScan = 0 WHERE CASENO = :c"), {{"c", kCase}});
    own(QStringLiteral("UPDATE KRCASE SET ExcludeFromLivescan = 0 WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
    // The key addCharge builds for CHRG0002.
    const QString heldKey = QStringLiteral("TCHGCHRG00020000000000");
    hv::db::Connection &jail = s->karrow().jail();
    // Only the "held" row plants a lock on that charge; the guard drops it on exit.
    if (way == QLatin1String("held")) hv::test::plantForeignRecordLock(jail, QStringLiteral("KRCHARGE"), heldKey);
    auto release = qScopeGuard([&] { hv::test::dropForeignRecordLock(jail, QStringLiteral("KRCHARGE"), heldKey); });
    auto excluded = [&](const QString &charge) {
      return scalar(QStringLiteral("SELECT COALESCE(ExcludeFromLiveScan, 0) FROM KRCHARGE WHERE CHARGENO = :n AND "
                                   "CASENO = :c"),
                    {{"n", charge}, {"c", kCase}})
          .toInt();
    };
    auto chargeAudits = [&] {
      return audits(QStringLiteral("Save Charge Record CHRG0001 - Case Record Window")) +
             audits(QStringLiteral("Save Charge Record CHRG0002 - Case Record Window"));
    };
    openFrame();
    click(button("btnEditCaseRecord"));
    ScopedMessageResponder answers;
    // Ticks the case's box while editing.
    QTest::mouseClick(frame->dbchkExcludeFromLivescan, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(frame->dbchkExcludeFromLivescan->isChecked());
    // The tick alone stores nothing.
    QCOMPARE(excluded(QStringLiteral("CHRG0001")) + excluded(QStringLiteral("CHRG0002")), 0);
    QCOMPARE(chargeAudits(), 0);
    if (way == QLatin1String("cancel")) {
      QTest::mouseClick(frame->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
      QApplication::processEvents();
      QVERIFY(!window->isVisible());
      QCOMPARE(caseValue(QStringLiteral("COALESCE(ExcludeFromLivescan, 0)")).toInt(), 0);
      QCOMPARE(excluded(QStringLiteral("CHRG0001")) + excluded(QStringLiteral("CHRG0002")), 0);
      QCOMPARE(chargeAudits(), 0);
      return;
    }
    click(button("btnSaveSoFar"));
    if (way == QLatin1String("save")) {
      QCOMPARE(answers.texts(), QStringList{});
      QCOMPARE(caseValue(QStringLiteral("COALESCE(ExcludeFromLivescan, 0)")).toInt(), 1);
      QCOMPARE(excluded(QStringLiteral("CHRG0001")), 1);
      QCOMPARE(excluded(QStringLiteral("CHRG0002")), 1);
      QCOMPARE(audits(QStringLiteral("Save Charge Record CHRG0001 - Case Record Window")), 1);
      QCOMPARE(audits(QStringLiteral("Save Charge Record CHRG0002 - Case Record Window")), 1);
      QCOMPARE(audits(QStringLiteral("Save Case Record - Case Record Window")), 1);
      QVERIFY(!editing(s->dm().qryCharges));
    } else {
      QCOMPARE(answers.texts().size(), 1);
      // The single message names KRCHARGE.
      QVERIFY(answers.texts().front().contains(QStringLiteral("Table Name: KRCHARGE")));
      QCOMPARE(caseValue(QStringLiteral("COALESCE(ExcludeFromLivescan, 0)")).toInt(), 0);
      QCOMPARE(excluded(QStringLiteral("CHRG0001")) + excluded(QStringLiteral("CHRG0002")), 0);
      QCOMPARE(chargeAudits(), 0);
      // Nothing stored, not even the case.
      QCOMPARE(audits(QStringLiteral("Save Case Record - Case Record Window")), 0);
      // The officer's tick and the case's edit are kept.
      QVERIFY(editing(s->dm().qryCases));
      QVERIFY(frame->dbchkExcludeFromLivescan->isChecked());
    }
    ScopedMessageResponder closing({hv::ui::mrNo});
    QTest::mouseClick(frame->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
  }

  // The statute (teal) and counts (purple) stand out on a plain row; on the
  // current row they read as the row's other cells do (teal on the
  // highlight's blue was barely readable, 1.3:1).
  void chargeColoursReadOnTheCurrentRow() {
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 0);
    openFrame();
    hv::ui::DataGrid *grid = frame->dbgCharges;
    const int other = grid->columnOfField(QStringLiteral("FSDESC"));
    QVERIFY(other >= 0);
    // The foreground of FSDESC on the current row.
    const QColor rowText = grid->cellStyle(0, other, true).foreground;
    // It equals the palette's highlighted text colour.
    QCOMPARE(rowText, grid->palette().color(QPalette::Active, QPalette::HighlightedText));
    for (const auto &[name, plain] : {std::pair{QStringLiteral("FSN"), QColor(0, 128, 128)},
                                      std::pair{QStringLiteral("COUNTS"), QColor(128, 0, 128)}}) {
      const int column = grid->columnOfField(name);
      QVERIFY(column >= 0);
      // Teal (0, 128, 128) for FSN and purple (128, 0, 128) for COUNTS on a plain row; on the
      // current row, the row's text colour.
      QCOMPARE(grid->cellStyle(0, column, false).foreground, plain);
      QCOMPARE(grid->cellStyle(0, column, true).foreground, rowText);
    }
  }

  // Delete Charge and Delete Victim write their audit rows in the delete's
  // transaction: an audit row that cannot be written keeps the row, and the
  // failure names the handler.
  void deleteAndItsAuditRowTogether_data() {
    QTest::addColumn<bool>("charge");
    QTest::newRow("charge") << true;
    QTest::newRow("victim") << false;
  }
  void deleteAndItsAuditRowTogether() {
    QFETCH(bool, charge);
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 0);
    own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, ENTRYDATE, "
                       "UNIQUEKEY) VALUES (:b, :e, :c, 'VICTIM-1', 'FRIEND', 0, '2026-12-01 00:00:00', "
                       "'TVICTIMKEY000000000021')"),
        {{"b", book}, {"e", person}, {"c", kCase}});
    // Refuses any audit row whose note begins "Delete ".
    own(QStringLiteral("CREATE TRIGGER test_refuse_delete_audit BEFORE INSERT ON JAILTRANSLOG WHEN NEW.NOTE2 LIKE "
                       "'Delete %' BEGIN SELECT RAISE(ABORT, 'audit refused'); END"));
    openFrame();
    TdtmKarrow &d = s->dm();
    // The delete and juvenile rights, given before Edit Case Record.
    d.xsDeleteChargesAccess = QStringLiteral("FA");
    d.xsDeleteVictimAccessLevel = QStringLiteral("FA");
    d.xsKRViewJuvenileInfoAccessLevel = QStringLiteral("FA");
    click(button("btnEditCaseRecord"));
    auto rows = [&] {
      return charge ? scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE CASENO = :c"), {{"c", kCase}}).toInt()
                    : scalar(QStringLiteral("SELECT COUNT(*) FROM KRVICTIM WHERE CASENO = :c"), {{"c", kCase}}).toInt();
    };
    QCOMPARE(rows(), 1);
    // The victim is deleted from the Victims page.
    if (!charge) showPage(4);
    hv::ui::Action::updateAll();
    // Two Yes answers for the delete's questions.
    ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrYes});
    click(button(charge ? "btnDeleteCharge" : "btnDeleteVictim"));
    // The row is kept; the messages are printed on failure.
    QVERIFY2(rows() == 1, qPrintable(answers.texts().join(u'|')));
    // The last message carries the trigger's text.
    const QString failure = answers.texts().last();
    QVERIFY2(failure.contains(QStringLiteral("audit refused")), qPrintable(failure));
    if (!charge)
      QVERIFY2(failure.endsWith(QStringLiteral(" / procedure: TfraCases.actDeleteVictimExecute")), qPrintable(failure));
    // The trigger is dropped and the delete tried again with fresh answers.
    own(QStringLiteral("DROP TRIGGER test_refuse_delete_audit"));
    answers.clear();
    answers.addAnswer(hv::ui::mrYes);
    answers.addAnswer(hv::ui::mrYes);
    hv::ui::Action::updateAll();
    click(button(charge ? "btnDeleteCharge" : "btnDeleteVictim"));
    QCOMPARE(rows(), 0);
    // Deleted with one delete row.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 LIKE 'Delete %'")).toInt(), 1);
    ScopedMessageResponder closing;
    QTest::mouseClick(frame->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
  }

  // Close after Save So Far with nothing changed writes no second row.
  void closeAfterSaveSoFarWritesOnce() {
    openFrame();
    click(button("btnEditCaseRecord"));
    typeInto(frame->dbedtOffenseNo, QStringLiteral("OFF-SAVED-1"));
    ScopedMessageResponder answers;
    click(button("btnSaveSoFar"));
    // Stored with one save row.
    QCOMPARE(caseValue(QStringLiteral("OFFENSENO")).toString(), QStringLiteral("OFF-SAVED-1"));
    QCOMPARE(audits(QStringLiteral("Save Case Record - Case Record Window")), 1);
    click(frame->fraJailCloseCancelBtn->bbButton);
    // Close adds no second row.
    QCOMPARE(audits(QStringLiteral("Save Case Record - Case Record Window")), 1);
  }

  // Close on a case nobody touched writes nothing: numbers never set stay
  // unset, and no "Save Case Record" row.
  void closeOnAnUntouchedCaseWritesNothing() {
    openFrame();
    // The total of audit rows before the close.
    const int logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    ScopedMessageResponder answers;
    // Nothing edited, so the button reads Close.
    QCOMPARE(frame->fraJailCloseCancelBtn->ButtonType(), TButtonType::btClose);
    click(frame->fraJailCloseCancelBtn->bbButton);
    QVERIFY(!window->isVisible());
    QCOMPARE(audits(QStringLiteral("Save Case Record - Case Record Window")), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows);
    // Numbers never set stay NULL.
    for (const char *column : {"ARROFFNO", "ADDBYNO", "PRINTBYNO"})
      QVERIFY2(caseValue(QLatin1String(column)).isNull(), column);
  }

  // A record being added and given up was never stored: nothing happened
  // to it, so no cancel row is written (its number names no record; the
  // next one stored takes it). One row per editor of the case window and
  // per way it is given up.
  void givingUpANewRecordWritesNoCancelRow_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("way");
    QTest::newRow("case, the window's Cancel") << "case" << "window";
    QTest::newRow("disposition, Cancel Disposition") << "disposition" << "Cancel Disposition";
    QTest::newRow("disposition, the window's Cancel") << "disposition" << "window";
  }
  void givingUpANewRecordWritesNoCancelRow() {
    QFETCH(QString, record);
    QFETCH(QString, way);
    const auto count = [&](const char *table) {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BOOKNO = :b").arg(QLatin1String(table)),
                    {{"b", book}})
          .toInt();
    };
    // Cases and dispositions of the booking before.
    const int cases = count("KRCASE"), dispositions = count("KRDISPO");
    const int logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    if (record == QLatin1String("case")) {
      QString caseNo;
      hv::test::whenModal([&](QWidget *w) {
        auto *f = w->findChild<TfraCases *>();
        QVERIFY(f);
        // The new case is in Insert, and the button reads Cancel.
        QCOMPARE(s->dm().qryCases.state(), hv::db::DataSetState::Insert);
        caseNo = s->dm().qryCases.fieldByName(QStringLiteral("CASENO")).asString();
        QCOMPARE(f->fraJailCloseCancelBtn->ButtonType(), TButtonType::btCancel);
        QTest::mouseClick(f->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
      });
      // Yes for the add question, No for a later one.
      ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrNo});
      view->actAddCases->execute();
      // The new case had a number while being added.
      QVERIFY(!caseNo.isEmpty());
    } else {
      newDisposition(QStringLiteral("GIVEN UP"));
      QCOMPARE(s->dm().qryKRDispo.state(), hv::db::DataSetState::Insert);
      ScopedMessageResponder answers;
      if (way == QLatin1String("window")) {
        click(frame->fraJailCloseCancelBtn->bbButton);
        QVERIFY(!window->isVisible());
      } else {
        click(button("btnCancelDisposition"));
        QVERIFY(!editing(s->dm().qryKRDispo));
        click(frame->fraJailCloseCancelBtn->bbButton);
        QVERIFY(!window->isVisible());
      }
    }
    QCOMPARE(count("KRCASE"), cases);
    QCOMPARE(count("KRDISPO"), dispositions);
    QCOMPARE(audits(QStringLiteral("Cancel Disposition Record - Case Record Window")), 0);
    QCOMPARE(audits(QStringLiteral("Cancel Disposition - Case Record Window")), 0);
    QCOMPARE(audits(QStringLiteral("Cancel Case Record - Case Record Window")), 0);
    // No audit row of any kind.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows);
  }

  // Delete Disposition: the disposition, its movement and the audit row
  // are stored together; an audit row that cannot be written keeps the
  // disposition.
  void deleteDispositionWithItsRow_data() {
    QTest::addColumn<bool>("auditRefused");
    QTest::newRow("deleted") << false;
    QTest::newRow("audit row refused") << true;
  }
  void deleteDispositionWithItsRow() {
    QFETCH(bool, auditRefused);
    addHearing();
    // A movement linked to the disposition by MOVELINK.
    own(QStringLiteral("INSERT INTO KRMOVE (BOOKNO, MOVENO, MOVEINT, MOVELINK, UNIQUEKEY) VALUES (:b, 'DISPO-MOVE', "
                       "991, 'TDISPOKEY0000000000001', 'TDISPOMOVE000000000001')"),
        {{"b", book}});
    openFrame();
    showPage(3);
    QVERIFY(s->dm().qryKRDispo.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("TDISPOKEY0000000000001")));
    // Refuses every audit row, created after the window opened.
    if (auditRefused)
      own(QStringLiteral("CREATE TRIGGER test_refuse_audit BEFORE INSERT ON JAILTRANSLOG BEGIN SELECT RAISE(ABORT, "
                         "'refused by the test'); END"));
    {
      // Yes, Yes and Ok for the delete's questions and its message.
      ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrYes, hv::ui::mrOk});
      click(button("btnDeleteDisposition"));
      // The trigger's text shows exactly when the audit row is refused.
      QVERIFY2(answers.texts().join(u'|').contains(QStringLiteral("refused by the test")) == auditRefused,
               qPrintable(answers.texts().join(u'|')));
    }
    if (auditRefused) own(QStringLiteral("DROP TRIGGER test_refuse_audit"));
    // 1 when kept (refused), 0 when deleted.
    const int kept = auditRefused ? 1 : 0;
    const hv::db::ParamValues dispo{{"k", QStringLiteral("TDISPOKEY0000000000001")}};
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRDISPO WHERE UNIQUEKEY = :k"), dispo).toInt(), kept);
    // The movement goes or stays with the disposition.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE MOVELINK = :k"), dispo).toInt(), kept);
    QCOMPARE(audits(QStringLiteral("Delete Disposition: HEARING")), 1 - kept);
    // The list shows the dispositions as stored.
    QCOMPARE(s->dm().qryKRDispo.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("TDISPOKEY0000000000001")),
             auditRefused);
  }

  // Delete Disposition and Delete Victim on a row another workstation
  // deleted: told once as the row's news, before either question; nothing
  // written, and the list shows the rows as stored.
  void deleteOfARowDeletedElsewhere_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("told");
    QTest::newRow("disposition") << "KRDISPO" << 3 << "btnDeleteDisposition"
                                 << "This disposition no longer exists: another user has deleted it.";
    QTest::newRow("victim") << "KRVICTIM" << 4 << "btnDeleteVictim"
                            << "This victim no longer exists: another user has deleted it.";
  }
  void deleteOfARowDeletedElsewhere() {
    QFETCH(QString, table);
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(QString, told);
    addHearing();
    addVictims(1);
    openFrame();
    TdtmKarrow &d = s->dm();
    d.xsDeleteVictimAccessLevel = QStringLiteral("FA");
    d.xsKRViewJuvenileInfoAccessLevel = QStringLiteral("FA");
    hv::db::DataSet &rows = table == QLatin1String("KRDISPO") ? static_cast<hv::db::DataSet &>(d.qryKRDispo)
                                                              : static_cast<hv::db::DataSet &>(d.qryVictims);
    // Only the victim row enters Edit Case Record first.
    if (table == QLatin1String("KRVICTIM")) click(this->button("btnEditCaseRecord"));
    showPage(page);
    QCOMPARE(rows.recordCount(), 1);
    const QString key = rows.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    // Deleted after the page showed the row.
    own(QStringLiteral("DELETE FROM %1 WHERE UNIQUEKEY = :k").arg(table), {{"k", key}});
    const int logBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    QStringList texts;
    {
      ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrYes, hv::ui::mrOk});
      // this->button reaches the member function, which the local QString named button hides.
      click(this->button(button.toLatin1().constData()));
      texts = answers.texts();
    }
    // One message, the row's own, before any question.
    QCOMPARE(texts, QStringList{told});
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logBefore);
    // The list was read again without the row.
    QCOMPARE(rows.recordCount(), 0);
  }

  // A word typed into a disposition or a victim another workstation deleted
  // after the case went into edit: the first key tells the officer once
  // that the record is gone and the list is read again; the other keys
  // tell nothing more, and nothing is written (the row stays deleted, no
  // audit row), neither by the typing nor by the case's Cancel.
  void typingIntoARowDeletedElsewhere_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("box");
    QTest::newRow("disposition") << "KRDISPO" << 3 << "dbedtDispoDesc";
    QTest::newRow("victim") << "KRVICTIM" << 4 << "dbedtVictimEmail";
  }
  void typingIntoARowDeletedElsewhere() {
    QFETCH(QString, table);
    QFETCH(int, page);
    QFETCH(QString, box);
    addHearing();
    addVictims(1);
    openFrame();
    TdtmKarrow &d = s->dm();
    d.xsKRViewJuvenileInfoAccessLevel = QStringLiteral("FA");
    hv::db::DataSet &rows = table == QLatin1String("KRDISPO") ? static_cast<hv::db::DataSet &>(d.qryKRDispo)
                                                              : static_cast<hv::db::DataSet &>(d.qryVictims);
    click(button("btnEditCaseRecord"));
    showPage(page);
    QCOMPARE(rows.recordCount(), 1);
    const QString key = rows.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    own(QStringLiteral("DELETE FROM %1 WHERE UNIQUEKEY = :k").arg(table), {{"k", key}});
    const int logBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    auto *edit = frame->findChild<hv::ui::DBEdit *>(box);
    QVERIFY(edit);
    const QString shown = edit->text();
    QStringList texts;
    {
      // Seven Ok answers are ready, though one message is expected.
      ScopedMessageResponder answers({hv::ui::mrOk, hv::ui::mrOk, hv::ui::mrOk, hv::ui::mrOk, hv::ui::mrOk,
                                      hv::ui::mrOk, hv::ui::mrOk});
      edit->setFocus();
      QTest::keyClicks(edit, QStringLiteral("TYPED"));
      QApplication::processEvents();
      texts = answers.texts();
    }
    QCOMPARE(texts.size(), 1);
    // After the message the list is read again: the gone row is no longer
    // listed and the box shows no row at all (nothing typed kept).
    QVERIFY(!shown.isEmpty() || table == QLatin1String("KRVICTIM"));
    QCOMPARE(rows.recordCount(), 0);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UNIQUEKEY = :k").arg(table), {{"k", key}}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logBefore);
    {
      ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrOk, hv::ui::mrOk});
      // Cancel on the window, answering any question with Yes and Ok.
      click(frame->fraJailCloseCancelBtn->bbButton);
    }
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UNIQUEKEY = :k").arg(table), {{"k", key}}).toInt(), 0);
  }

  // The disposition's pickers (officer and code) look as the panel's other
  // boxes do: read-only (window colour, a pale drop arrow) while the case
  // is not being edited and they take nothing; input fields (white, a dark
  // arrow) once Edit Case Record opens them.
  void dispositionPickersLookAsTheyTakeInput() {
    addHearing();
    openFrame();
    showPage(3);
    QVERIFY(frame->pnlDispositionRecord->isEnabled());
    const QPalette standard = QApplication::palette();
    // The lightness of disabled button text, the scale for the arrows.
    const int off = standard.color(QPalette::Disabled, QPalette::ButtonText).lightness();
    const auto looks = [&](bool takesInput) {
      QApplication::processEvents();
      for (hv::ui::DBLookupCombo *c : {frame->dblcEntryByOff, frame->dblcDispoCode}) {
        const QColor inside = hv::test::mostDrawnColour(c, 4, -24);
        // Inside: Base colour when taking input, Window colour when read-only.
        QVERIFY2(inside == (takesInput ? standard.color(QPalette::Base) : standard.color(QPalette::Window)),
                 qPrintable(c->objectName() + u' ' + inside.name()));
        const int arrow = hv::test::darkestDrawnColour(c, -20, -3).lightness();
        // Input: the arrow at least 60 darker than off; read-only: at most 10 darker. E.g. off 160
        // gives ≤ 100 and ≥ 150.
        QVERIFY2(takesInput ? arrow <= off - 60 : arrow >= off - 10,
                 qPrintable(QStringLiteral("%1: arrow %2, off %3").arg(c->objectName()).arg(arrow).arg(off)));
      }
      // As the panel's other boxes look.
      QCOMPARE(frame->dbedtDispoDesc->palette().color(QPalette::Base),
               takesInput ? standard.color(QPalette::Base) : standard.color(QPalette::Window));
    };
    looks(false);
    click(button("btnEditCaseRecord"));
    showPage(3);
    looks(true);
    ScopedMessageResponder answers({hv::ui::mrYes});
    click(frame->fraJailCloseCancelBtn->bbButton);
  }

  // ---- Bond options -----------------------------------------------------------------------------

  // Bond by judge after ticking and unticking No Bond: the judge's name and
  // amount take input again.
  void judgeAfterNoBond() {
    openFrame();
    showPage(1);
    click(button("btnEditCaseRecord"));
    // Ticked and unticked No Bond.
    click(frame->dbchkNoBond);
    click(frame->dbchkNoBond);
    // The judge amount still takes no input.
    QVERIFY(!frame->OvcDbBondAmountJudge->isEnabled());
    click(frame->dbchkBondByJudge);
    // Ticking the judge opens the name and amount.
    QVERIFY(frame->dblcBondJudgeName->isEnabled());
    QVERIFY(frame->OvcDbBondAmountJudge->isEnabled());
    typeInto(frame->OvcDbBondAmountJudge, QStringLiteral("2500"));
    // The typed amount reaches the field.
    QCOMPARE(s->dm().qryCases.fieldByName(QStringLiteral("BONDJUDGEAMOUNT")).asFloat(), 2500.0);
  }

  // An amount the money column cannot hold, or a negative one, is refused
  // with a message and the box keeps the amount it held (the one stored,
  // or none); amounts show as money.
  void bondAmountsAreMoney_data() {
    // before is stored as the judge amount; QVariant() stores NULL.
    QTest::addColumn<QVariant>("before");  // the case's stored amount
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    const QVariant none(0.0), held(8734.56);
    QTest::newRow("1500") << none << "1500" << "" << 1500.0 << "$1,500.00";
    QTest::newRow("cents") << none << "1234567.5" << "" << 1234567.5 << "$1,234,567.50";
    // The largest amount the column holds.
    QTest::newRow("the largest") << none << "999999999999.99" << "" << 999999999999.99 << "$999,999,999,999.99";
    QTest::newRow("0 over a stored amount") << held << "0" << "" << 0.0 << "$0.00";
    // One cent above it is refused, and the box keeps what it held.
    QTest::newRow("a cent more") << none << "1000000000000" << "Judge Bond Amount can be at most $999,999,999,999.99."
                                 << 0.0 << "$0.00";
    QTest::newRow("1e20") << none << "1e20" << "Judge Bond Amount can be at most $999,999,999,999.99." << 0.0
                          << "$0.00";
    QTest::newRow("1e308") << none << "1e308" << "Judge Bond Amount can be at most $999,999,999,999.99." << 0.0
                           << "$0.00";
    QTest::newRow("negative") << none << "-5" << "Negative values are not allowed" << 0.0 << "$0.00";
    QTest::newRow("negative over a stored amount")
        << held << "-5000" << "Negative values are not allowed" << 8734.56 << "$8,734.56";
    QTest::newRow("a cent more over a stored amount")
        << held << "1000000000000" << "Judge Bond Amount can be at most $999,999,999,999.99." << 8734.56
        << "$8,734.56";
    // With no amount stored, a refused negative leaves the box empty; asFloat reads the NULL field
    // as 0.0.
    QTest::newRow("no amount stored, negative")
        << QVariant() << "-1" << "Negative values are not allowed" << 0.0 << "";
  }
  void bondAmountsAreMoney() {
    QFETCH(QVariant, before);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    own(QStringLiteral("UPDATE KRCASE SET BONDJUD = 1, BONDJUDGEAMOUNT = :a WHERE UNIQUEKEY = :k"),
        {{"a", before}, {"k", kCaseKey}});
    openFrame();
    showPage(1);
    click(button("btnEditCaseRecord"));
    ScopedMessageResponder answers;
    typeInto(frame->OvcDbBondAmountJudge, typed);
    // The row's message, or none.
    QCOMPARE(answers.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(s->dm().qryCases.fieldByName(QStringLiteral("BONDJUDGEAMOUNT")).asFloat(), stored);
    QCOMPARE(frame->OvcDbBondAmountJudge->text(), shown);
    // Cleared before the save.
    answers.clear();
    click(button("btnSaveSoFar"));
    // The save stores what the field held.
    QCOMPARE(caseValue(QStringLiteral("BONDJUDGEAMOUNT")).toDouble(), stored);
  }

  // The officer side's amount is named in its messages by the site's name
  // for that side, whole.
  void officerBondAmountNamedBySiteLabel_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("message");
    QTest::newRow("default") << "" << "LEO Bond Amount can be at most $999,999,999,999.99.";
    QTest::newRow("two words") << "Pretrial Officer"
                               << "Pretrial Officer Bond Amount can be at most $999,999,999,999.99.";
  }
  void officerBondAmountNamedBySiteLabel() {
    QFETCH(QString, label);
    QFETCH(QString, message);
    // The label is written only for the row that has one; the default row keeps "LEO".
    if (!label.isEmpty()) setShared(QStringLiteral("UserStrings"), QStringLiteral("BondByLabel"), label);
    own(QStringLiteral("UPDATE KRCASE SET BONDLEO = 1 WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
    openFrame();
    showPage(1);
    click(button("btnEditCaseRecord"));
    ScopedMessageResponder answers;
    // 1e20 exceeds the column.
    typeInto(frame->dbedtBondAmountLEO, QStringLiteral("1e20"));
    QCOMPARE(answers.texts(), QStringList{message});
  }

  // Back on the Bond Options page after the case changed underneath (an
  // import set the officer's side), the page does what Edit Case Record
  // does there: the side's options open, the amount is checked.
  void bondPageRepeatsTheEditSteps() {
    // A charge with bond 100.
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 100);
    openFrame();
    click(button("btnEditCaseRecord"));
    // The officer side is off, so its options are closed.
    QVERIFY(!frame->gbLEOOptions->isEnabled());
    TdtmKarrow &d = s->dm();
    // The edit is cancelled so the row can be read again.
    d.qryCases.cancel();
    // Officer side at 5, which differs from the charges' 100.
    own(QStringLiteral("UPDATE KRCASE SET BONDLEO = 1, BONDLEOAMOUNT = 5 WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
    RefreshAndRelocate(&d.qryCases);
    // Cleared so the page must compute it again.
    d.xbCaseBond = false;
    showPage(1);
    // The page opens the side's options.
    QVERIFY(frame->gbLEOOptions->isEnabled());
    QVERIFY(d.xbLeoBond);
    // 5 against 100 shows red.
    QVERIFY(frame->dbedtBondAmountLEO->styleSheet().contains(QStringLiteral("#ff0000")));
  }


  // ---- Site settings of the case window ------------------------------------------------------

  // Without the court interface the transmit button and status are hidden
  // and no transmit question follows a save; with ImportOffenseCharges = 1
  // the import button is hidden and, without reports, reads "N/A".
  void caseSettings_data() {
    QTest::addColumn<bool>("courtInterface");
    QTest::addColumn<int>("importOffenseCharges");
    QTest::newRow("defaults") << true << 0;
    QTest::newRow("court interface off") << false << 0;
    QTest::newRow("import offense charges 1") << true << 1;
  }
  void caseSettings() {
    QFETCH(bool, courtInterface);
    QFETCH(int, importOffenseCharges);
    dtmSharedINI->WriteBooleanValue(QStringLiteral("CourtInterface"), QStringLiteral("Enabled"), courtInterface);
    dtmSharedINI->WriteIntegerValue(QStringLiteral("Karrow"), QStringLiteral("ImportOffenseCharges"),
                                    importOffenseCharges);
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 0);
    openFrame();
    QCOMPARE(frame->btnTransmitToCourt->isVisible(), courtInterface);
    QCOMPARE(frame->dbedtTransmitStatus->isVisible(), courtInterface);
    QCOMPARE(frame->btnImportArrestCharges->isVisible(), importOffenseCharges == 0);
    // "N/A" is checked only when the inmate has no reports.
    if (importOffenseCharges == 1 && !frame->xbInmateHaveArrestReports)
      QCOMPARE(frame->actImportArrestCharges->text(), QStringLiteral("N/A"));
    click(button("btnEditCaseRecord"));
    typeInto(frame->dbedtOffenseNo, QStringLiteral("OFF-SETTINGS"));
    ScopedMessageResponder answers({hv::ui::mrNo});
    click(button("btnSaveAndExit"));
    // The transmit question after the save.
    const bool asked = answers.texts().contains(QStringLiteral(
        "This case has not been transmitted to the court. Are you ready to transmit to court?, click [Yes] otherwise "
        "answer [No]"));
    QCOMPARE(asked, courtInterface);
    QCOMPARE(caseValue(QStringLiteral("OFFENSENO")).toString(), QStringLiteral("OFF-SETTINGS"));
    // Settings put back for later tests.
    dtmSharedINI->WriteBooleanValue(QStringLiteral("CourtInterface"), QStringLiteral("Enabled"), true);
    dtmSharedINI->WriteIntegerValue(QStringLiteral("Karrow"), QStringLiteral("ImportOffenseCharges"), 0);
  }

  // Without the person-index library, Add Victim From MNI says the library
  // could not be loaded, naming no folder of the machine and no handler,
  // and what to ask the administrator.
  void addVictimWithoutTheLibrary() {
    // Removed, then unloaded, so the next use must load it from disk.
    QFile::remove(s->karrow().suite().layout().libDir() + QStringLiteral("/Ravlin.so"));
    UnloadLinkLibraries();
    openFrame();
    s->dm().xsAddVictimAccessLevel = QStringLiteral("FA");
    showPage(4);
    click(button("btnEditCaseRecord"));
    ScopedMessageResponder answers;
    click(button("btnAddVictimFromMNI"));
    QCOMPARE(answers.texts(),
             QStringList{QStringLiteral("Ravlin.so could not be loaded. Ask your system administrator to install it in the "
                                        "suite's library folder.")});
  }

  // ---- Victims -------------------------------------------------------------------------------

  void juvenileVictimMasked_data() {
    QTest::addColumn<QString>("juvenileRight");
    QTest::addColumn<bool>("masked");
    QTest::newRow("XX") << "XX" << true;
    QTest::newRow("FA") << "FA" << false;
  }
  void juvenileVictimMasked() {
    QFETCH(QString, juvenileRight);
    QFETCH(bool, masked);
    hv::test::ownSql([&] {
      hv::db::Connection mni;
      mni.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("MNI")));
      mni.execute(QStringLiteral("INSERT INTO MNI (ECSOID, LNAME, FNAME, DOB, SSN, UNIQUEKEY) VALUES ('JUV-VICTIM2', "
                                 "'YOUNG', 'VICTIM', :d, '123-45-6789', 'JuvenileVictimMniKey02')"),
                  {{QStringLiteral("d"), QDateTime(QDate::currentDate().addYears(-12), QTime(0, 0))}});
      return 0;
    });
    own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, "
                       "ENTRYDATE, UNIQUEKEY) VALUES (:b, :e, :c, 'JUV-VICTIM2', 'FRIEND', 0, :d, "
                       "'TVICTIMKEY000000000001')"),
        {{"b", book}, {"e", person}, {"c", kCase}, {"d", QDateTime(QDate::currentDate(), QTime(0, 0))}});
    openFrame();
    // The juvenile right: XX masks, FA shows.
    s->dm().xsKRViewJuvenileInfoAccessLevel = juvenileRight;
    showPage(4);
    hv::ui::DataGrid *grid = frame->dbgVictims;
    QCOMPARE(grid->model()->rowCount(), 1);
    const int last = grid->columnOfField(QStringLiteral("VICLNAME"));
    const QString shown = grid->model()->index(0, last).data().toString();
    // The last name shows "[JUVENILE]" only when masked.
    QCOMPARE(shown == QLatin1String("[JUVENILE]"), masked);
    QLabel *ssn = frame->findChild<QLabel *>(QStringLiteral("lblVicSSN"));
    QVERIFY(ssn);
    // The SSN label is masked the same way.
    QCOMPARE(ssn->text() == QLatin1String("[JUVENILE]"), masked);
  }

  // ---- Pictures for the docs (taken when HALVERN_SCREENSHOT_DIR is set) --------------

  void screenshots() {
    setShared(QStringLiteral("UserStrings"), QStringLiteral("BondLEOOption2"), QStringLiteral("Release on recognizance"));
    setShared(QStringLiteral("UserStrings"), QStringLiteral("BondLEOOption3"), QStringLiteral("Cash bond"));
    setShared(QStringLiteral("UserStrings"), QStringLiteral("BondJudgeOption2"), QStringLiteral("Cash only"));
    setShared(QStringLiteral("UserStrings"), QStringLiteral("BondJudgeOption3"), QStringLiteral("Any bond"));
    setShared(QStringLiteral("UserStrings"), QStringLiteral("BondJudgeOption4"), QStringLiteral("Property bond"));
    addCharge(QStringLiteral("CHRG0001"), QStringLiteral("812.014"), 1000);
    addCharge(QStringLiteral("CHRG0002"), QStringLiteral("843.02"), 500);
    own(QStringLiteral("UPDATE KRCASE SET BONDLEO = 1, BONDLEOAMOUNT = 1500, LEO_ROR = 1, BONDLEOAUTH = 'SGT. RHODES', "
                       "OFFENSENO = 'HCSO26000412', ARRESTNO = 'HCSO26ARR000412', ARROFFNAME = 'DEPUTY HALE', "
                       "COMMENTS = 'Transported from the east district.' WHERE UNIQUEKEY = :k"),
        {{"k", kCaseKey}});
    // A victim taken from the booking's first visitor; with no visitor no row is inserted.
    own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, ENTRYDATE, "
                       "ENTRYTIME, UNIQUEKEY) SELECT :b, :e, :c, VECSOID, 'NEIGHBOR', 1, '2026-12-01 00:00:00', "
                       "'1899-12-30 10:15:00', 'TVICTIMKEY000000000009' FROM KRVISIT WHERE INM_BOOKNO = :b LIMIT 1"),
        {{"b", book}, {"e", person}, {"c", kCase}});
    own(QStringLiteral("INSERT INTO KRDISPO (CASENO, BOOKNO, MNINO, DISPONO, DISPOCODE, DISPOCODEDESC, DISPODESC, "
                       "ENTRYDATE, ENTRYTIME, OFFICERNO, ENTRYBYOFF, DISPOCOMMENTS, NEXTDISPODAY, NEXTDISPOTIME, "
                       "UNIQUEKEY) VALUES (:c, :b, :e, 'DISPO0001', 'CONT', 'Continued', 'ARRAIGNMENT CONTINUED', "
                       "'2026-12-10 00:00:00', '1899-12-30 09:00:00', '411', 'DEPUTY HALE', 'Reset by the court', "
                       "'2026-12-21 00:00:00', '1899-12-30 09:30:00', 'TDISPOKEY0000000000009')"),
        {{"b", book}, {"e", person}, {"c", kCase}});
    openFrame();  // at 1024 x 740, as on a 1024 x 768 screen
    // One picture name per page, in tab order.
    const char *names[] = {"case-record", "case-bond-options", "case-first-appearance", "case-disposition",
                           "case-victims", "case-comments"};
    click(button("btnEditCaseRecord"));
    for (int page = 0; page < 6; ++page) {
      showPage(page);
      // One picture per page, in edit.
      hv::test::saveScreenshot(window.get(), QLatin1String(names[page]));
    }
    ScopedMessageResponder answers;
    QTest::mouseClick(frame->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
  }

  // ---- The window's scratch rich-text editor ---------------------------------------

  void tempEditReadsStoredText_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("plain");
    QTest::newRow("rtf") << "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Tahoma;}}\\f0 Was \\b calm\\b0\\par "
                            "Caf\\'e9 visit\\par}"
                         << "Was calm\nCaf\u00e9 visit";
    QTest::newRow("plain") << "Two\nlines" << "Two\nlines";
    QTest::newRow("html") << "<html><body><p>One</p><p><b>Two</b></p></body></html>" << "One\nTwo";
  }
  void tempEditReadsStoredText() {
    QFETCH(QString, stored);
    QFETCH(QString, plain);
    TfrmDetails details;
    // Each stored form reduces to its plain text.
    details.SetTempEditText(stored);
    QCOMPARE(details.reTempEdit->toPlainText(), plain);
  }

  // ---- Keys --------------------------------------------------------------------------------

  void oneOwnerPerKey() {
    openFrame();
    for (int page = 0; page < frame->pgctrlCaseRecordEdit->count(); ++page) {
      showPage(page);
      // Each page checked before edit; the list is printed on failure.
      QVERIFY2(hv::ui::ambiguousShortcuts(window.get()).isEmpty(),
               qPrintable(QStringLiteral("page %1: ").arg(page) + hv::ui::ambiguousShortcuts(window.get()).join(u',')));
    }
    click(button("btnEditCaseRecord"));
    for (int page = 0; page < frame->pgctrlCaseRecordEdit->count(); ++page) {
      showPage(page);
      // And again in edit, where more boxes take input.
      QVERIFY(hv::ui::ambiguousShortcuts(window.get()).isEmpty());
    }
    ScopedMessageResponder answers;
    QTest::mouseClick(frame->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
  }
};

// QTEST_MAIN builds the application object and runs every private slot.
QTEST_MAIN(TestCasesFrame)
#include "test_casesframe.moc"
