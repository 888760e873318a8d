// Changes on the Cases tab and in the case window decided by what the
// officer saw, carried out on the case as stored: another workstation's
// change made meanwhile is never undone nor written past. Bond Satisfied,
// Fine Satisfied and the Exclude From Live Scan box set the opposite of
// the value shown, and so do the other one-click flags of the booking's
// windows; Delete refuses a case changed elsewhere; Add Charge and a new
// disposition read the case again; Cancel after Add Charge names no
// charge number; Save So Far over an untouched case writes no audit row;
// Import Arrest Charges imports a report into a case once, and an import
// that brings nothing new writes nothing.
#include <array>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/sqlcapturetap.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_details/cases/faCases.h"
#include "record_details/cases/fmKRCharges.h"
#include "record_details/dmJailArrest.h"
#include "record_view/casedetailframes.h"
#include "record_view/fmDetails.h"
#include "recordview_fixture.h"
#include "support/otherworkstation.h"
#include "support/sessioncheckpause.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

using hv::ui::ScopedMessageResponder;
using recordview_test::Mode;

namespace {
const QString kCase = QStringLiteral("CASE0092");
const QString kCaseKey = QStringLiteral("TCASEKEY00000000000092");
const QString kAlreadySet =
    QStringLiteral("Another user has changed this record meanwhile: it already holds what you chose. Nothing was saved.");
const QString kCaseClosed = QStringLiteral(
    "A change can't be made to a canceled, closed or dismissed case. To do so, contact \r\nyour Supervisor.");
const QString kChangedElsewhere =
    QStringLiteral("The record was changed by another user meanwhile. This change was not saved.");
const QString kCaseGone =
    QStringLiteral("The case was not found: another user has deleted it meanwhile. This change was not saved.");
// The same told by an action that had changed nothing yet.
const QString kCaseNoLongerExists = QStringLiteral("This case no longer exists: another user has deleted it.");
// The report imported into the case by another workstation meanwhile.
const QString kImportedHere = QStringLiteral(
    "Arrest No TESTARR0092 has been imported into this Inmate Case \r\nby another user meanwhile. \r\n\nImport "
    "Aborted!");
}  // namespace

class TestCasesAsStored : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server rows
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  std::unique_ptr<TfrmKRInmRecView> view;
  std::unique_ptr<TfrmDetails> window;
  TfraCases *frame = nullptr;
  QString book, person, bookingKey;

  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { s->execute(sql, p); });
  }
  QVariant caseValue(const QString &column) {
    return scalar(QStringLiteral("SELECT %1 FROM KRCASE WHERE UNIQUEKEY = :k").arg(column), {{"k", kCaseKey}});
  }
  int audits(const QString &note) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note}}).toInt();
  }
  int logRows() { return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(); }
  int rowsUnderCase(const char *table) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CASENO = :c AND BOOKNO = :b").arg(QLatin1String(table)),
                  {{"c", kCase}, {"b", book}})
        .toInt();
  }
  // The other workstation changes the case under its record lock, as a
  // program of the suite does.
  void changeElsewhere(const QString &column, const QVariant &value) {
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    hv::test::OtherWorkstation other(jail(), QStringLiteral("KRCASE"), kCaseKey);
    other.change(column, value);
  }
  void deleteElsewhere() {
    hv::test::SessionCheckPause pause;
    hv::test::OtherWorkstation other(jail(), QStringLiteral("KRCASE"), kCaseKey);
    other.remove();
  }
  // The jail database as another workstation reaches it.
  QString jail() const {
    return hv::test::connectionStringFor(server.get(), s->karrow().suite(), QStringLiteral("JAIL"));
  }
  void openFrame() { recordview_test::OpenCaseWindow(s->dm(), book, kCaseKey, window, frame); }
  void click(QWidget *w) { recordview_test::ClickEnabled(w); }
  QWidget *button(const char *name) { return frame->findChild<QWidget *>(QLatin1String(name)); }
  void showPage(int index) {
    frame->pgctrlCaseRecordEdit->setCurrentIndex(index);
    QApplication::processEvents();
    hv::ui::Action::updateAll();
  }
  // Import Arrest Charges in the case window, every charge of the report
  // `report` chosen in the Arrest Reports window; `during` runs once that
  // window's checks have passed, as the import starts; `before` as the
  // officer is about to press Import. The texts told by the import;
  // `*started`: whether the import started; `opened` once the case window
  // is open, before Import Arrest Charges is pressed.
  QStringList importThroughTheCaseWindow(const QString &report, bool shownImported, const std::function<void()> &during,
                                         const std::function<void()> &before, bool *started,
                                         const std::function<void()> &opened = {}) {
    openFrame();
    if (opened) opened();
    QStringList texts;
    *started = false;
    hv::test::whenModal([&](QWidget *picker) {
      auto *grid = picker->findChild<hv::ui::DataGrid *>(QStringLiteral("dbgArrests"));
      QVERIFY(grid);
      if (shownImported) {
        auto *box = picker->findChild<QCheckBox *>(QStringLiteral("chkShowImported"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(box->isChecked());
      }
      QVERIFY(grid->dataSet()->locate(QStringLiteral("ARRESTNO"), report));
      QApplication::processEvents();
      QTest::mouseClick(hv::test::findButton(picker, QStringLiteral("Select ALL Charges")), Qt::LeftButton);
      const hv::db::SqlCaptureTap tap([&](const QString &sql) {
        // The report's bond read first as the import starts.
        if (*started || !sql.contains(QStringLiteral("JUDBOND, JUDNONE"))) return;
        *started = true;
        if (during) during();
      });
      if (before) before();
      ScopedMessageResponder answers;
      QTest::mouseClick(hv::test::findButton(picker, QStringLiteral("Import Arrest Charges")), Qt::LeftButton);
      texts = answers.texts();
      // A refusal of the window's own checks leaves it open.
      if (auto *dialog = qobject_cast<QDialog *>(picker); dialog && dialog->isVisible()) dialog->done(hv::ui::mrAbort);
    });
    {
      ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo});
      click(button("btnImportArrestCharges"));
    }
    window.reset();
    frmDetails = nullptr;
    frame = nullptr;
    return texts;
  }

 private slots:
  void init() {
    RECORDVIEW_SUITE_FOR_ROW(s, server);
    RegisterCaseDetailFrames();
    book = s->demoBooking();
    person = scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    bookingKey = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    own(QStringLiteral("UPDATE KARROW SET PublicRecord = 0 WHERE BOOKNO = :b"), {{"b", book}});
    own(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, ACTIVE, CANCEL, Seal, STATUS, "
                       "COURTCASENUM, OBTS, TransmitStatusKey, BONDLEO, BONDLEOAMOUNT, BONDJUD, BONDJUDGEAMOUNT, "
                       "BONDSATISFIED, FINESATISFIED, ExcludeFromLiveScan, CASEGROUP, UNIQUEKEY) VALUES (:c, 92, :b, "
                       ":e, 1, 0, 0, 'FEL', 'CC-2', 'OBTS2', 1, 0, 0, 0, 0, 0, 0, 0, 0, :k)"),
        {{"c", kCase}, {"b", book}, {"e", person}, {"k", kCaseKey}});
    view = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(view);
    view->NavigateTabs(TfrmKRInmRecView::tiCases);
  }
  void cleanup() {
    window.reset();
    frmDetails = nullptr;
    frame = nullptr;
    view.reset();
    RegisterDetailFrame(dfkCase, nullptr);
    RegisterDetailFrame(dfkAllVictims, nullptr);
    s.reset();
    server.reset();
  }

  // Bond Satisfied, Fine Satisfied (the cases grid's popup menu) and the
  // Exclude From Live Scan box set the opposite of what the tab shows:
  // after another workstation set the flag, the click leaves it set,
  // writes nothing and tells the officer once; the tab then shows the
  // case as stored. Unchanged elsewhere, the click sets it.
  void togglesSetTheOppositeOfWhatIsShown_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("setElsewhere");
    for (const char *column : {"BONDSATISFIED", "FINESATISFIED", "ExcludeFromLiveScan"}) {
      QTest::addRow("%s", column) << QString::fromLatin1(column) << false;
      QTest::addRow("%s, set by another workstation meanwhile", column) << QString::fromLatin1(column) << true;
    }
    // The same through the FreeTDS driver.
    for (const char *column : {"BONDSATISFIED", "FINESATISFIED", "ExcludeFromLiveScan"}) {
      QTest::addRow("%s, SQL Server", column) << QString::fromLatin1(column) << false;
      QTest::addRow("%s, set by another workstation meanwhile, SQL Server", column) << QString::fromLatin1(column)
                                                                                    << true;
    }
  }
  void togglesSetTheOppositeOfWhatIsShown() {
    QFETCH(QString, column);
    QFETCH(bool, setElsewhere);
    TdtmKarrow &d = s->dm();
    RefreshAndRelocate(&d.qryCases);
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    QVERIFY(!d.qryCases.fieldByName(column).asBoolean());  // the tab shows it not set
    if (setElsewhere) changeElsewhere(column, true);
    const int logBefore = logRows();
    ScopedMessageResponder boxes;
    if (column == QLatin1String("ExcludeFromLiveScan")) {
      hv::ui::DataGrid *grid = view->fraKRInmRecView1->fraCasesGenericGrid.grid->wwDBGrid1;
      const QModelIndex box = grid->dataModel()->index(d.qryCases.recNo(), grid->columnOfField(column));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(box).center());
    } else {
      QAction *item = nullptr;
      const QString caption =
          column == QLatin1String("BONDSATISFIED") ? QStringLiteral("Bond Satisfied") : QStringLiteral("Fine Satisfied");
      for (QAction *a : view->pmCases->actions())
        if (a->text() == caption) item = a;
      QVERIFY(item);
      QVERIFY(item->isEnabled());
      item->trigger();
    }
    QApplication::processEvents();
    QCOMPARE(boxes.texts(), setElsewhere ? QStringList{kAlreadySet} : QStringList());
    QCOMPARE(caseValue(column).toInt(), 1);
    QCOMPARE(d.qryCases.state(), hv::db::DataSetState::Browse);
    if (setElsewhere) {
      QCOMPARE(logRows(), logBefore);
      // The tab shows the case as stored.
      QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
      QVERIFY(d.qryCases.fieldByName(column).asBoolean());
    }
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
  }

  // The Exclude From Live Scan box rests on the case as the grid shows it:
  // a shown flag another workstation changed meanwhile refuses the click
  // (told once, nothing written, no audit row); a column the grid does not
  // show, changed meanwhile (the stored bond total), is kept: the click
  // writes only the flag it sets.
  void excludeBoxRestsOnTheCaseAsShown_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("refused");
    QTest::newRow("Bond Satisfied set meanwhile") << QStringLiteral("BONDSATISFIED") << QVariant(1) << true;
    QTest::newRow("No Bond set meanwhile") << QStringLiteral("BONDNONE") << QVariant(1) << true;
    QTest::newRow("the stored bond total changed meanwhile") << QStringLiteral("BONDAMOUNT") << QVariant(999.0) << false;
  }
  void excludeBoxRestsOnTheCaseAsShown() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(bool, refused);
    TdtmKarrow &d = s->dm();
    RefreshAndRelocate(&d.qryCases);
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    QVERIFY(!d.qryCases.fieldByName(QStringLiteral("ExcludeFromLiveScan")).asBoolean());
    changeElsewhere(column, value);
    const int logBefore = logRows();
    ScopedMessageResponder boxes;
    hv::ui::DataGrid *grid = view->fraKRInmRecView1->fraCasesGenericGrid.grid->wwDBGrid1;
    const QModelIndex box = grid->dataModel()->index(d.qryCases.recNo(), grid->columnOfField(QStringLiteral("ExcludeFromLiveScan")));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(box).center());
    QApplication::processEvents();
    QCOMPARE(boxes.texts(), refused ? QStringList{kChangedElsewhere} : QStringList());
    QCOMPARE(caseValue(QStringLiteral("ExcludeFromLiveScan")).toInt(), refused ? 0 : 1);
    QCOMPARE(caseValue(column).toDouble(), value.toDouble());
    if (refused) QCOMPARE(logRows(), logBefore);
    QCOMPARE(d.qryCases.state(), hv::db::DataSetState::Browse);
  }

  // The other one-click flags of the booking's windows set the opposite of
  // what the window shows, as the tab's do: the booking's and a charge's
  // Public Record label, the charges grid's boxes, Seal Case and an issued
  // item's Returned. Set by another workstation meanwhile, the click leaves
  // it set, writes nothing (no audit row) and tells the officer once;
  // unchanged elsewhere, the click sets it.
  void flagsOfTheWindowsSetTheOppositeOfWhatIsShown_data() {
    QTest::addColumn<QString>("where");   // the window and control clicked
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("setElsewhere");
    const QList<std::array<const char *, 3>> flags{
        {"booking Public Record label", "KARROW", "PublicRecord"},
        {"charge editor Public Record label", "KRCHARGE", "PublicRecord"},
        {"charges grid DV", "KRCHARGE", "DV"},
        {"charges grid HC", "KRCHARGE", "HC"},
        {"charges grid Public Record", "KRCHARGE", "PublicRecord"},
        {"charges grid Exclude From LiveScan", "KRCHARGE", "ExcludeFromLiveScan"},
        {"Seal Case", "KRCASE", "Seal"},
        {"Change Returned Status", "KRISSUEDPROP", "Returned"}};
    for (const auto &[where, table, column] : flags) {
      QTest::addRow("%s", where) << QString::fromLatin1(where) << QString::fromLatin1(table)
                                 << QString::fromLatin1(column) << false;
      QTest::addRow("%s, set by another workstation meanwhile", where)
          << QString::fromLatin1(where) << QString::fromLatin1(table) << QString::fromLatin1(column) << true;
    }
  }
  void flagsOfTheWindowsSetTheOppositeOfWhatIsShown() {
    QFETCH(QString, where);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, setElsewhere);
    TdtmKarrow &d = s->dm();
    d.xsMakeRecordPublic = QStringLiteral("FA");
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, BOOKNO, CASENO, ECSOID, FSN, FSDESC, COUNTS, DV, HC, "
                       "PublicRecord, ExcludeFromLiveScan, UNIQUEKEY) VALUES ('CHRG0001', 1, :b, :c, :e, '810.02', "
                       "'BURGLARY', 1, 0, 0, 0, 0, 'TCHARGEKEY000000000092')"),
        {{"b", book}, {"c", kCase}, {"e", person}});
    own(QStringLiteral("INSERT INTO KRISSUEDPROP (BOOKNO, Item, Quantity, Returned, UniqueKey) VALUES (:b, 'TEST BLANKET', "
                       "1, 0, 'TISSUEDKEY000000000092')"),
        {{"b", book}});
    if (where == QLatin1String("Seal Case")) {
      dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("Seal Cases"), true);
      hv::test::ownSql([&] {
        hv::db::Connection c;
        c.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("UserAccess")));
        c.execute(QStringLiteral("DELETE FROM AccessV4 WHERE PerNo = '9001' AND Suite = 'JAIL' AND Module = 'KARROW' AND "
                                 "Section = 'SEAL'"));
        c.execute(QStringLiteral("INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) VALUES "
                                 "('9001', 'JAIL', 'KARROW', 'SEAL', 'FA', '9001SEAL00000000000000')"));
        return 0;
      });
    }
    const QString key = table == QLatin1String("KARROW")         ? bookingKey
                        : table == QLatin1String("KRCHARGE")     ? QStringLiteral("TCHARGEKEY000000000092")
                        : table == QLatin1String("KRISSUEDPROP") ? QStringLiteral("TISSUEDKEY000000000092")
                                                                 : kCaseKey;
    const auto stored = [&] {
      return scalar(QStringLiteral("SELECT COALESCE(%1, 0) FROM %2 WHERE UNIQUEKEY = :k").arg(column, table), {{"k", key}})
          .toInt();
    };
    QCOMPARE(stored(), 0);
    // The window the officer works in, showing the flag not set.
    std::unique_ptr<TfrmKRCharges> editor;
    QWidget *target = nullptr;
    QPoint at;
    bool doubleClick = false;
    if (where == QLatin1String("booking Public Record label")) {
      target = view->fraKRInmRecView1->lblPublicRecord;
      doubleClick = true;
    } else if (where == QLatin1String("Change Returned Status")) {
      view->NavigateTabs(TfrmKRInmRecView::tiProperty);
      QVERIFY(d.qryKRIssuedProp.locate(QStringLiteral("UniqueKey"), key));
      target = hv::test::findButton(view.get(), QStringLiteral("Change Returned Status"));
    } else if (where == QLatin1String("charge editor Public Record label")) {
      SetParamsAndOpen(&d.qryCases, QStringLiteral("BookNo"), book);
      QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
      d.xsKRCASENO = kCase;
      SetParamsAndOpen(&d.qryCharges, QStringLiteral("BookNo;CaseNo"), QVariantList{book, kCase});
      d.xsKRCHARGENO = QStringLiteral("CHRG0001");
      editor = std::make_unique<TfrmKRCharges>();
      editor->show();
      QApplication::processEvents();
      target = editor->lblPublicRecord;
      doubleClick = true;
    } else {
      openFrame();
      if (where == QLatin1String("Seal Case")) {
        target = frame->btnSealCase;
      } else {
        hv::ui::DataGrid *grid = frame->dbgCharges;
        const QModelIndex box = grid->model()->index(0, grid->columnOfField(column));
        QVERIFY(box.isValid());
        grid->scrollTo(box);
        target = grid->viewport();
        at = grid->visualRect(box).center();
      }
    }
    QVERIFY(target);
    hv::ui::Action::updateAll();
    QVERIFY2(target->isEnabled(), qPrintable(where));
    if (setElsewhere) {
      hv::test::SessionCheckPause pause;  // a second workstation on purpose
      hv::test::OtherWorkstation other(jail(), table, key);
      other.change(column, true);
    }
    const int logBefore = logRows();
    ScopedMessageResponder boxes;
    if (at.isNull()) at = target->rect().center();
    if (doubleClick)
      QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    else
      QTest::mouseClick(target, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    QCOMPARE(boxes.texts(), setElsewhere ? QStringList{kAlreadySet} : QStringList());
    if (where == QLatin1String("Seal Case") && !setElsewhere) click(button("btnSaveSoFar"));  // sealing is saved with the case
    QCOMPARE(stored(), 1);
    if (setElsewhere) QCOMPARE(logRows(), logBefore);
    if (editor) editor->done(hv::ui::mrCancel);
  }

  // Open, Close and Cancel of the cases grid's popup menu act on the case
  // as the tab shows it: a case another workstation opened, closed or
  // cancelled meanwhile is left as stored, the officer is told once, no
  // audit row is written and the tab shows the case as stored. Unchanged
  // elsewhere, the item acts.
  void caseStateRestsOnTheCaseAsShown_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("activeShown");       // the case as the tab shows it
    QTest::addColumn<int>("otherActive");        // stored elsewhere meanwhile; -1: nothing
    QTest::addColumn<int>("otherCancel");
    QTest::addColumn<int>("expectActive");       // stored afterwards
    QTest::addColumn<int>("expectCancel");
    QTest::addRow("Close") << "Close" << true << -1 << -1 << 0 << 0;
    QTest::addRow("Close after a cancel made elsewhere") << "Close" << true << 0 << 1 << 0 << 1;
    QTest::addRow("Cancel") << "Cancel" << true << -1 << -1 << 0 << 1;
    QTest::addRow("Cancel after a close made elsewhere") << "Cancel" << true << 0 << 0 << 0 << 0;
    QTest::addRow("Open") << "Open" << false << -1 << -1 << 1 << 0;
    QTest::addRow("Open after a cancel made elsewhere") << "Open" << false << 0 << 1 << 0 << 1;
    QTest::addRow("Close, SQL Server") << "Close" << true << -1 << -1 << 0 << 0;
    QTest::addRow("Close after a cancel made elsewhere, SQL Server") << "Close" << true << 0 << 1 << 0 << 1;
    QTest::addRow("Cancel, SQL Server") << "Cancel" << true << -1 << -1 << 0 << 1;
    QTest::addRow("Cancel after a close made elsewhere, SQL Server") << "Cancel" << true << 0 << 0 << 0 << 0;
    QTest::addRow("Open, SQL Server") << "Open" << false << -1 << -1 << 1 << 0;
    QTest::addRow("Open after a cancel made elsewhere, SQL Server") << "Open" << false << 0 << 1 << 0 << 1;
  }
  void caseStateRestsOnTheCaseAsShown() {
    QFETCH(QString, item);
    QFETCH(bool, activeShown);
    QFETCH(int, otherActive);
    QFETCH(int, otherCancel);
    QFETCH(int, expectActive);
    QFETCH(int, expectCancel);
    TdtmKarrow &d = s->dm();
    own(QStringLiteral("UPDATE KRCASE SET ACTIVE = :a, CANCEL = 0 WHERE UNIQUEKEY = :k"),
        {{"a", activeShown}, {"k", kCaseKey}});
    RefreshAndRelocate(&d.qryCases);
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    hv::ui::Action::updateAll();
    QAction *menuItem = nullptr;
    for (QAction *a : view->pmCases->actions())
      if (a->text() == item) menuItem = a;
    QVERIFY(menuItem);
    QVERIFY(menuItem->isEnabled());
    const bool changed = otherActive >= 0;
    if (changed) {
      changeElsewhere(QStringLiteral("ACTIVE"), otherActive);
      changeElsewhere(QStringLiteral("CANCEL"), otherCancel);
    }
    const int logBefore = logRows();
    ScopedMessageResponder boxes({hv::ui::mrYes});
    menuItem->trigger();
    QApplication::processEvents();
    QCOMPARE(boxes.texts().filter(QStringLiteral("another user")),
             changed ? QStringList{kChangedElsewhere} : QStringList());
    QCOMPARE(caseValue(QStringLiteral("ACTIVE")).toInt(), expectActive);
    QCOMPARE(caseValue(QStringLiteral("CANCEL")).toInt(), expectCancel);
    QCOMPARE(d.qryCases.state(), hv::db::DataSetState::Browse);
    if (changed) {
      QCOMPARE(logRows(), logBefore);
      QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
      QCOMPARE(int(d.qryCases.fieldByName(QStringLiteral("CANCEL")).asBoolean()), otherCancel);
    }
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
  }

  // Open, Close, Cancel, Bond Satisfied and Fine Satisfied of the cases
  // grid's popup menu on a case another workstation deleted after the tab
  // read it: told once, nothing written, and the tab then shows the cases
  // as stored: the deleted case is no longer listed, and the bond totals
  // under the grid no longer count it.
  void caseDeletedElsewhereLeavesTheTab_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("activeShown");
    for (const char *suffix : {"", ", SQL Server"}) {
      QTest::addRow("Close%s", suffix) << "Close" << true;
      QTest::addRow("Cancel%s", suffix) << "Cancel" << true;
      QTest::addRow("Open%s", suffix) << "Open" << false;
      QTest::addRow("Bond Satisfied%s", suffix) << "Bond Satisfied" << true;
      QTest::addRow("Fine Satisfied%s", suffix) << "Fine Satisfied" << true;
    }
  }
  void caseDeletedElsewhereLeavesTheTab() {
    QFETCH(QString, item);
    QFETCH(bool, activeShown);
    TdtmKarrow &d = s->dm();
    TfraRecViewButtons *b = view->fraKRInmRecView1->fraCasesGenericGrid.buttons;
    hv::ui::DataGrid *grid = view->fraKRInmRecView1->fraCasesGenericGrid.grid->wwDBGrid1;
    const auto totals = [&] {
      return QStringList{b->lblLEOBondAmount->text(), b->lblJudgeBondAmount->text(), b->lblBondsTotalAmount->text(),
                         grid->footerText(QStringLiteral("BONDLEOAMOUNT")),
                         grid->footerText(QStringLiteral("TOTALBONDS"))};
    };
    // The totals without this case's bond.
    RefreshAndRelocate(&d.qryCases);
    const QStringList without = totals();
    own(QStringLiteral("UPDATE KRCASE SET ACTIVE = :a, BONDLEO = 1, BONDLEOAMOUNT = 7654321 WHERE UNIQUEKEY = :k"),
        {{"a", activeShown}, {"k", kCaseKey}});
    RefreshAndRelocate(&d.qryCases);
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    hv::ui::Action::updateAll();
    QVERIFY2(totals() != without, qPrintable(totals().join(u'/')));
    QAction *menuItem = nullptr;
    for (QAction *a : view->pmCases->actions())
      if (a->text() == item) menuItem = a;
    QVERIFY(menuItem);
    QVERIFY(menuItem->isEnabled());
    deleteElsewhere();
    const auto before = s->tableDigests();
    ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
    menuItem->trigger();
    QApplication::processEvents();
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().front().contains(QStringLiteral("another user has deleted it")),
             qPrintable(boxes.texts().front()));
    QCOMPARE(s->tableDigests(), before);
    QCOMPARE(d.qryCases.state(), hv::db::DataSetState::Browse);
    // The tab shows the cases as stored.
    QVERIFY(!d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    QCOMPARE(totals(), without);
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
  }

  // The cases grid's Exclude From Live Scan box on a case (or one of its
  // charges) another workstation holds: nothing is written and the officer
  // is told of the lock once, as the popup's Bond Satisfied tells it.
  void excludeBoxRefusedByALockIsTold_data() {
    QTest::addColumn<QString>("table");
    QTest::addRow("case held elsewhere") << "KRCASE";
    QTest::addRow("a charge of the case held elsewhere") << "KRCHARGE";
  }
  void excludeBoxRefusedByALockIsTold() {
    QFETCH(QString, table);
    const QString chargeKey = QStringLiteral("TCHARGEKEY000000000092");
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, BOOKNO, CASENO, ECSOID, ExcludeFromLiveScan, UNIQUEKEY) "
                       "VALUES ('CHRG0001', 1, :b, :c, :e, 0, :k)"),
        {{"b", book}, {"c", kCase}, {"e", person}, {"k", chargeKey}});
    TdtmKarrow &d = s->dm();
    RefreshAndRelocate(&d.qryCases);
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    hv::test::OtherWorkstation other(jail(), table,
                                     table == QLatin1String("KRCASE") ? kCaseKey : chargeKey);
    QVERIFY(other.edit());
    const int logBefore = logRows();
    ScopedMessageResponder boxes;
    hv::ui::DataGrid *grid = view->fraKRInmRecView1->fraCasesGenericGrid.grid->wwDBGrid1;
    const QString column = QStringLiteral("ExcludeFromLiveScan");
    const QModelIndex box = grid->dataModel()->index(d.qryCases.recNo(), grid->columnOfField(column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(box).center());
    QApplication::processEvents();
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().constFirst().contains(QStringLiteral("The requested lock could not be granted")),
             qPrintable(boxes.texts().constFirst()));
    QCOMPARE(caseValue(column).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT ExcludeFromLiveScan FROM KRCHARGE WHERE UNIQUEKEY = :k"), {{"k", chargeKey}})
                 .toInt(),
             0);
    QCOMPARE(logRows(), logBefore);
    QCOMPARE(d.qryCases.state(), hv::db::DataSetState::Browse);
  }

  // A charge's save whose bond would follow to a case another workstation
  // holds is refused with the lock's message; the charge keeps the
  // officer's values, its lock and the ways to save it. The case window
  // then shows the case view only: saved again, while the other
  // workstation still holds the case or after it let go, the charge is not
  // stored alone (its case's bond would no longer follow the charges): told
  // once each time, nothing stored, the officer's values kept.
  void chargeSaveRefusedByTheCaseLockIsNotStoredAlone() {
    const QString chargeKey = QStringLiteral("TCHARGEKEY000000000092");
    own(QStringLiteral("UPDATE KRCASE SET BONDLEO = 1, BONDLEOAMOUNT = 100 WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, BOOKNO, CASENO, ECSOID, FSN, FSDESC, COUNTS, "
                       "BONDCHARGEAMOUNT, UNIQUEKEY) VALUES ('CHRG0001', 1, :b, :c, :e, '810.02', 'BURGLARY', 1, 100, :k)"),
        {{"b", book}, {"c", kCase}, {"e", person}, {"k", chargeKey}});
    openFrame();
    TdtmKarrow &d = s->dm();
    QVERIFY(d.qryCharges.locate(QStringLiteral("UNIQUEKEY"), chargeKey));
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    std::unique_ptr<hv::test::OtherWorkstation> other;
    bool refusedInEdit = false, savable = false, closed = false;
    QString typedAfterRefusal;
    QStringList told, toldAgain, toldAfterLetGo;
    QString typedAtTheEnd;
    hv::test::whenModal([&](QWidget *w) {
      auto *editor = qobject_cast<TfrmKRCharges *>(w);
      if (!editor) return;
      QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Edit Charge Record")), Qt::LeftButton);
      recordview_test::TypeInto(editor->dbedtBondAmount, QStringLiteral("600"));
      // The other workstation takes the case meanwhile.
      other = std::make_unique<hv::test::OtherWorkstation>(
          jail(), QStringLiteral("KRCASE"), kCaseKey);
      QVERIFY(other->edit());
      {
        ScopedMessageResponder answers({hv::ui::mrYes});
        QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Save So Far")), Qt::LeftButton);
        QApplication::processEvents();
        told = answers.texts().filter(QStringLiteral("lock"));
      }
      hv::ui::Action::updateAll();
      refusedInEdit = d.qryCharges.state() == hv::db::DataSetState::Edit;
      typedAfterRefusal = editor->dbedtBondAmount->text();
      QAbstractButton *saveSoFar = hv::test::findButton(w, QStringLiteral("Save So Far"));
      QAbstractButton *saveAndExit = hv::test::findButton(w, QStringLiteral("Save And Exit"));
      savable = saveSoFar && saveSoFar->isEnabled() && saveAndExit && saveAndExit->isEnabled() &&
                editor->dbedtBondAmount->isEnabled();
      if (savable) {
        {
          ScopedMessageResponder answers({hv::ui::mrYes});
          QTest::mouseClick(saveAndExit, Qt::LeftButton);
          QApplication::processEvents();
          toldAgain = answers.texts();
        }
        // The other workstation lets the case go.
        other.reset();
        hv::ui::Action::updateAll();
        if (w->isVisible()) {
          ScopedMessageResponder answers({hv::ui::mrYes});
          QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Save So Far")), Qt::LeftButton);
          QApplication::processEvents();
          toldAfterLetGo = answers.texts();
        }
        typedAtTheEnd = editor->dbedtBondAmount->text();
      }
      closed = !w->isVisible();
      if (w->isVisible()) {
        ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrYes});
        QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Cancel")), Qt::LeftButton);
      }
    });
    click(button("btnViewCharge"));
    QApplication::processEvents();
    QCOMPARE(told.size(), 1);
    QVERIFY(refusedInEdit);
    QVERIFY2(typedAfterRefusal.contains(QStringLiteral("600")), qPrintable(typedAfterRefusal));
    QVERIFY(savable);
    const QString notAlone = QStringLiteral(
        "The case's bond follows its charges' bonds, and this window shows the case view only (another user was "
        "editing it). Nothing was saved: close the case window and open it again to save this charge.");
    QCOMPARE(toldAgain, QStringList{notAlone});
    QCOMPARE(toldAfterLetGo, QStringList{notAlone});
    QVERIFY2(typedAtTheEnd.contains(QStringLiteral("600")), qPrintable(typedAtTheEnd));
    QVERIFY(!closed);
    // Nothing stored: the charge and the case's bond still agree.
    QCOMPARE(scalar(QStringLiteral("SELECT BONDCHARGEAMOUNT FROM KRCHARGE WHERE UNIQUEKEY = :k"), {{"k", chargeKey}})
                 .toDouble(),
             100.0);
    QCOMPARE(caseValue(QStringLiteral("BONDLEOAMOUNT")).toDouble(), 100.0);
    other.reset();
  }

  // A case whose judge bond agrees with its charges' bonds: the charge
  // editor's Save So Far with a new bond follows it without a question.
  // Another workstation then changes the case's bond while the officer
  // types the next one: Save So Far is refused (told once, nothing
  // stored); Save So Far again asks "Synchonize bond amount totals??" over
  // the case as now stored (No: the charge alone is stored, the other
  // workstation's bond stays). The same through FreeTDS.
  void bondFollowAfterARefusalAsksAgain_data() {
    QTest::addColumn<bool>("sqlServer");  // the row's name says it
    QTest::newRow("embedded suite") << false;
    QTest::newRow("SQL Server") << true;
  }
  void bondFollowAfterARefusalAsksAgain() {
    const QString chargeKey = QStringLiteral("TCHARGEKEY000000000093");
    own(QStringLiteral("UPDATE KRCASE SET BONDJUD = 1, BONDJUDGEAMOUNT = 500 WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, BOOKNO, CASENO, ECSOID, FSN, FSDESC, COUNTS, "
                       "BONDCHARGEAMOUNT, UNIQUEKEY) VALUES ('CHRG0001', 1, :b, :c, :e, '810.02', 'BURGLARY', 1, 500, :k)"),
        {{"b", book}, {"c", kCase}, {"e", person}, {"k", chargeKey}});
    openFrame();
    QVERIFY(s->dm().qryCharges.locate(QStringLiteral("UNIQUEKEY"), chargeKey));
    const auto stored = [&] {
      return QStringLiteral("%1|%2")
          .arg(scalar(QStringLiteral("SELECT BONDCHARGEAMOUNT FROM KRCHARGE WHERE UNIQUEKEY = :k"), {{"k", chargeKey}})
                   .toDouble())
          .arg(caseValue(QStringLiteral("BONDJUDGEAMOUNT")).toDouble());
    };
    QStringList asked;
    const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      asked << r.text;
      return r.buttons.testFlag(hv::ui::mbNo) ? int(hv::ui::mrNo) : int(hv::ui::mrOk);
    });
    const auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
    QStringList first, refused, again;
    QString afterFirst, afterRefusal;
    bool edited = false;
    if (server) server->clearLog();
    hv::test::whenModal([&](QWidget *w) {
      auto *editor = qobject_cast<TfrmKRCharges *>(w);
      if (!editor) return;
      edited = true;
      const auto saveSoFar = [&](QStringList &told) {
        asked.clear();
        click(editor->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
        told = asked;
      };
      click(editor->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
      recordview_test::TypeInto(editor->dbedtBondAmount, QStringLiteral("600"));
      saveSoFar(first);
      afterFirst = stored();
      click(editor->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
      recordview_test::TypeInto(editor->dbedtBondAmount, QStringLiteral("700"));
      changeElsewhere(QStringLiteral("BONDJUDGEAMOUNT"), 5555.0);
      saveSoFar(refused);
      afterRefusal = stored();
      saveSoFar(again);
      if (w->isVisible()) click(editor->findChild<QWidget *>(QStringLiteral("btnCancel")));
    });
    click(button("btnViewCharge"));
    QApplication::processEvents();
    QVERIFY(edited);
    QCOMPARE(first, QStringList());
    QCOMPARE(afterFirst, QStringLiteral("600|600"));
    QCOMPARE(refused, QStringList{kChangedElsewhere});
    QCOMPARE(afterRefusal, QStringLiteral("600|5555"));
    QCOMPARE(again, QStringList{QStringLiteral("Synchonize bond amount totals??")});
    QCOMPARE(stored(), QStringLiteral("700|5555"));
    QCOMPARE(audits(QStringLiteral("Save Case Bond - Charge Record Window")), 1);
    if (server) {
      // The case's bond was written through the server.
      QVERIFY(!server->requests().filter(QStringLiteral("UPDATE"), Qt::CaseInsensitive).filter(QStringLiteral("KRCASE")).isEmpty());
      const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
      QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
      QCOMPARE(server->sessionsInTransaction(), QStringList());
    }
    QVERIFY(!s->dm().dbJAIL.inTransaction());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
  }

  // Delete on the Cases tab rests on the case as the tab shows it: a case
  // another workstation changed meanwhile is not deleted (nor its charges),
  // the officer is told once, no audit row is written and the tab shows
  // the case as stored. Unchanged, the case goes with its charges.
  void deleteOfACaseChangedElsewhere_data() {
    QTest::addColumn<QString>("column");  // what the other workstation changes; empty: nothing
    QTest::addColumn<QVariant>("value");
    QTest::newRow("unchanged") << QString() << QVariant();
    QTest::newRow("court case number changed elsewhere") << "COURTCASENUM" << QVariant(QStringLiteral("CC-9"));
    QTest::newRow("bond satisfied elsewhere") << "BONDSATISFIED" << QVariant(true);
    QTest::newRow("a null set elsewhere") << "STATUSDESC" << QVariant(QStringLiteral("FELONY"));
  }
  void deleteOfACaseChangedElsewhere() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, BOOKNO, CASENO, ECSOID, UNIQUEKEY) VALUES "
                       "('CHRG0001', 1, :b, :c, :e, 'TCHARGEKEY000000000092')"),
        {{"b", book}, {"c", kCase}, {"e", person}});
    TdtmKarrow &d = s->dm();
    RefreshAndRelocate(&d.qryCases);
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    if (!column.isEmpty()) changeElsewhere(column, value);
    const int logBefore = logRows();
    QStringList told;
    {
      ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrYes, hv::ui::mrYes});
      QAbstractButton *del = view->fraKRInmRecView1->fraCasesGenericGrid.buttons->bbDeleteRecord;
      hv::ui::Action::updateAll();
      click(del);
      told = answers.texts().filter(QStringLiteral("another user"));
    }
    const bool changed = !column.isEmpty();
    QCOMPARE(caseValue(QStringLiteral("COUNT(*)")).toInt(), changed ? 1 : 0);
    QCOMPARE(rowsUnderCase("KRCHARGE"), changed ? 1 : 0);
    QCOMPARE(audits(QStringLiteral("Delete Case Record")), changed ? 0 : 1);
    if (changed) {
      QCOMPARE(logRows(), logBefore);
      QCOMPARE(told.size(), 1);
      QVERIFY2(told.front().startsWith(kChangedElsewhere), qPrintable(told.front()));
      // The tab shows the case as stored.
      QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
      QCOMPARE(d.qryCases.fieldByName(column).value().toString(), value.toString());
    } else {
      QCOMPARE(told, QStringList());
    }
  }

  // Delete on the Cases tab asks its questions on what the case holds
  // (the charges' question only when it has charges); another workstation
  // that stores a charge, a disposition with its court movement or a
  // victim under the case while a question is on screen, or takes one
  // away, refuses the delete once the questions are answered: told once,
  // nothing deleted, no audit row, the case and its rows shown as stored.
  // Nothing changed meanwhile, the case goes with what it holds.
  void deleteRestsOnWhatTheCaseHolds_data() {
    QTest::addColumn<bool>("withCharge");   // the case holds a charge when the tab reads it
    QTest::addColumn<QString>("meanwhile"); // what the other workstation stores or deletes
    QTest::addColumn<int>("atQuestion");    // the question (1 = the first) on screen meanwhile
    for (const char *suite : {"", ", SQL Server"}) {
      QTest::addRow("nothing meanwhile%s", suite) << false << "" << 1;
      QTest::addRow("a charge stored while asked%s", suite) << false << "charge" << 1;
      QTest::addRow("a disposition and its movement stored while asked%s", suite) << false << "disposition" << 2;
      QTest::addRow("a victim stored while asked%s", suite) << true << "victim" << 3;
      QTest::addRow("a second charge stored while the charges are asked about%s", suite) << true << "charge" << 1;
      QTest::addRow("the charge deleted while asked%s", suite) << true << "no charge" << 2;
    }
  }
  void deleteRestsOnWhatTheCaseHolds() {
    QFETCH(bool, withCharge);
    QFETCH(QString, meanwhile);
    QFETCH(int, atQuestion);
    const QString chargeSql = QStringLiteral(
        "INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, BOOKNO, CASENO, ECSOID, UNIQUEKEY) VALUES (:n, :i, :b, :c, :e, :k)");
    if (withCharge)
      own(chargeSql, {{"n", "CHRG0001"}, {"i", 1}, {"b", book}, {"c", kCase}, {"e", person}, {"k", "TCHARGEKEY000000000092"}});
    TdtmKarrow &d = s->dm();
    RefreshAndRelocate(&d.qryCases);
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    const auto countsNow = [&] {
      return QStringLiteral("%1 %2 %3 %4")
          .arg(rowsUnderCase("KRCHARGE"))
          .arg(rowsUnderCase("KRDISPO"))
          .arg(rowsUnderCase("KRVICTIM"))
          .arg(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE MOVELINK = 'TDISPOKEY0000000000092'")).toInt());
    };
    const auto storeMeanwhile = [&] {
      if (meanwhile == QLatin1String("charge"))
        own(chargeSql, {{"n", "CHRG0002"}, {"i", 2}, {"b", book}, {"c", kCase}, {"e", person}, {"k", "TCHARGEKEY000000000093"}});
      else if (meanwhile == QLatin1String("no charge"))
        own(QStringLiteral("DELETE FROM KRCHARGE WHERE UNIQUEKEY = 'TCHARGEKEY000000000092'"));
      else if (meanwhile == QLatin1String("disposition")) {
        own(QStringLiteral("INSERT INTO KRDISPO (BOOKNO, CASENO, DISPODESC, UNIQUEKEY) VALUES (:b, :c, 'CONTINUED', "
                           "'TDISPOKEY0000000000092')"),
            {{"b", book}, {"c", kCase}});
        own(QStringLiteral("INSERT INTO KRMOVE (MOVENO, MOVEINT, BOOKNO, ECSOID, DEST, MOVETYPE, COURT, MOVELINK, "
                           "FK_DISPO, COMPLETE, CANCELED, UNIQUEKEY) VALUES ('MOV0092', 92, :b, :e, 'Disposition Move', "
                           "'D', 'NONE', 'TDISPOKEY0000000000092', 'TDISPOKEY0000000000092', 0, 0, "
                           "'TDISPOMOVEKEY000000092')"),
            {{"b", book}, {"e", person}});
      } else if (meanwhile == QLatin1String("victim"))
        own(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, CASENO, ECSOID, VICECSOID, UNIQUEKEY) VALUES (:b, :c, :e, "
                           "'VICTIM92', 'TVICTIMKEY000000000092')"),
            {{"b", book}, {"c", kCase}, {"e", person}});
    };
    const QString before = countsNow();
    const int logBefore = logRows();
    // The officer answers Yes to every question; the other workstation
    // works while the question `atQuestion` is on screen.
    QStringList asked;
    int question = 0;
    const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      asked << r.text;
      if (r.buttons == hv::ui::mbYesNo && ++question == atQuestion && !meanwhile.isEmpty()) storeMeanwhile();
      return r.buttons == hv::ui::mbYesNo ? int(hv::ui::mrYes) : int(hv::ui::mrOk);
    });
    {
      auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
      QAbstractButton *del = view->fraKRInmRecView1->fraCasesGenericGrid.buttons->bbDeleteRecord;
      hv::ui::Action::updateAll();
      click(del);
    }
    const QStringList told = asked.filter(QStringLiteral("another user"), Qt::CaseInsensitive);
    if (meanwhile.isEmpty()) {
      QCOMPARE(caseValue(QStringLiteral("COUNT(*)")).toInt(), 0);
      QCOMPARE(audits(QStringLiteral("Delete Case Record")), 1);
      QCOMPARE(told, QStringList());
      return;
    }
    // Nothing deleted, nothing logged; the other workstation's rows stay.
    QCOMPARE(caseValue(QStringLiteral("COUNT(*)")).toInt(), 1);
    QVERIFY(countsNow() != before || meanwhile == QLatin1String("no charge"));
    QCOMPARE(audits(QStringLiteral("Delete Case Record")), 0);
    QCOMPARE(logRows(), logBefore);
    QCOMPARE(told, QStringList{QStringLiteral("Another user has changed the charges, dispositions, victims or movements "
                                              "of this case meanwhile. Nothing was deleted.")});
    QVERIFY(d.qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE MOVELINK = 'TDISPOKEY0000000000092'")).toInt(),
             meanwhile == QLatin1String("disposition") ? 1 : 0);
  }

  // Delete Charge asks its question on the case as the window loaded it:
  // another workstation that closes or cancels the case while the question
  // is on screen keeps the charge (refused once in the case's words, no
  // audit row); the case left open, the charge goes.
  void deleteChargeRestsOnTheCaseAsStored_data() {
    QTest::addColumn<QString>("column");  // what the other workstation sets meanwhile; empty: nothing
    QTest::addColumn<QVariant>("value");
    for (const char *suite : {"", ", SQL Server"}) {
      QTest::addRow("nothing meanwhile%s", suite) << QString() << QVariant();
      QTest::addRow("closed while asked%s", suite) << "ACTIVE" << QVariant(false);
      QTest::addRow("cancelled while asked%s", suite) << "CANCEL" << QVariant(true);
    }
  }
  void deleteChargeRestsOnTheCaseAsStored() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, BOOKNO, CASENO, ECSOID, UNIQUEKEY) VALUES "
                       "('CHRG0001', 1, :b, :c, :e, 'TCHARGEKEY000000000092')"),
        {{"b", book}, {"c", kCase}, {"e", person}});
    openFrame();
    QVERIFY(s->dm().qryCharges.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("TCHARGEKEY000000000092")));
    QStringList asked;
    const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      asked << r.text;
      if (r.buttons == hv::ui::mbYesNo && !column.isEmpty()) changeElsewhere(column, value);
      return r.buttons == hv::ui::mbYesNo ? int(hv::ui::mrYes) : int(hv::ui::mrOk);
    });
    {
      auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
      click(button("btnDeleteCharge"));
    }
    const bool changed = !column.isEmpty();
    QCOMPARE(asked.size(), changed ? 2 : 1);
    QVERIFY2(asked.front().startsWith(QStringLiteral("Delete Charge Record: CHRG0001")), qPrintable(asked.front()));
    if (changed) QCOMPARE(asked.back(), kCaseClosed);
    QCOMPARE(rowsUnderCase("KRCHARGE"), changed ? 1 : 0);
    QCOMPARE(audits(QStringLiteral("Delete Charge Record CHRG0001")), changed ? 0 : 1);
  }

  // Add Charge on a case another workstation closed, cancelled or deleted
  // after the window loaded it: refused with one message (the refusal's
  // own words, no handler named) before anything opens; no charge, no
  // audit row. A deleted case is told as such, no change being said lost
  // (nothing was changed yet); so does Edit Case Record.
  void addChargeOnACaseChangedElsewhere_data() {
    QTest::addColumn<QString>("elsewhere");  // closed, cancelled, deleted
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("press");
    QTest::newRow("closed") << "closed" << kCaseClosed << "btnAddCharge";
    QTest::newRow("cancelled") << "cancelled" << kCaseClosed << "btnAddCharge";
    QTest::newRow("deleted") << "deleted" << kCaseNoLongerExists << "btnAddCharge";
    QTest::newRow("deleted, Edit Case Record") << "deleted" << kCaseNoLongerExists << "btnEditCaseRecord";
  }
  void addChargeOnACaseChangedElsewhere() {
    QFETCH(QString, elsewhere);
    QFETCH(QString, told);
    QFETCH(QString, press);
    openFrame();
    if (elsewhere == QLatin1String("closed"))
      changeElsewhere(QStringLiteral("ACTIVE"), false);
    else if (elsewhere == QLatin1String("cancelled"))
      changeElsewhere(QStringLiteral("CANCEL"), true);
    else
      deleteElsewhere();
    const int logBefore = logRows();
    QString opened;
    auto watching = std::make_shared<bool>(true);
    auto stopWatching = qScopeGuard([watching] { *watching = false; });
    hv::test::whenModal([&, watching](QWidget *w) {
      if (!*watching) return;
      opened = w->objectName();
      if (w->isVisible()) QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Cancel")), Qt::LeftButton);
    });
    ScopedMessageResponder answers({hv::ui::mrYes});
    click(button(press.toLatin1().constData()));
    QCOMPARE(opened, QString());
    // Told in its own words, as every refusal, in a Warning box.
    QCOMPARE(answers.texts(), QStringList{told});
    QCOMPARE(answers.requests().front().kind, hv::ui::MsgKind::Warning);
    QCOMPARE(rowsUnderCase("KRCHARGE"), 0);
    QCOMPARE(logRows(), logBefore);
  }

  // A new disposition on a case another workstation deleted while it was
  // being typed: Save refuses it in its transaction with one message; no
  // disposition, no movement, no audit row.
  void newDispositionOnACaseDeletedMeanwhile() {
    openFrame();
    TdtmKarrow &d = s->dm();
    showPage(3);
    click(button("btnEditCaseRecord"));
    {
      ScopedMessageResponder answers({hv::ui::mrYes});
      click(button("btnAddNewDisposition"));
    }
    QCOMPARE(d.qryKRDispo.state(), hv::db::DataSetState::Insert);
    d.qryKRDispo.fieldByName(QStringLiteral("DISPODESC")).setValue(QStringLiteral("HEARING"));
    frame->dblcEntryByOff->pick(0);
    // Another workstation deletes the case (the suite's cleanup takes no
    // lock of the case this window holds).
    own(QStringLiteral("DELETE FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", kCaseKey}});
    const int logBefore = logRows();
    const int movesBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    ScopedMessageResponder answers;
    click(button("btnSaveDispo"));
    QCOMPARE(answers.texts().size(), 1);
    QVERIFY2(answers.texts().front().startsWith(kCaseGone), qPrintable(answers.texts().front()));
    QCOMPARE(rowsUnderCase("KRDISPO"), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{"b", book}}).toInt(), movesBefore);
    QCOMPARE(logRows(), logBefore);
  }

  // Cancel after Add Charge (the case window's) or Add Another Charge (the
  // charge window's): no charge is stored, and giving up a charge that was
  // never stored writes no cancel row (nor one naming its number, which the
  // next charge stored takes).
  void cancelledAddedChargeWritesNoCancelRow_data() {
    QTest::addColumn<bool>("another");
    QTest::newRow("Add Charge") << false;
    QTest::newRow("Add Another Charge") << true;
  }
  void cancelledAddedChargeWritesNoCancelRow() {
    QFETCH(bool, another);
    if (another)
      own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, BOOKNO, CASENO, ECSOID, FSN, FSDESC, COUNTS, DV, HC, "
                         "PublicRecord, ExcludeFromLiveScan, BONDCHARGEAMOUNT, UNIQUEKEY) VALUES ('CHRG0001', 1, :b, :c, "
                         ":e, '810.02', 'BURGLARY', 1, 0, 0, 0, 0, 0, 'TCHARGEKEY000000000092')"),
          {{"b", book}, {"c", kCase}, {"e", person}});
    openFrame();
    const int chargesBefore = rowsUnderCase("KRCHARGE");
    const int cancelRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 LIKE 'Cancel Charge Record%'")).toInt();
    QString chargeNo;
    bool added = false;
    hv::test::whenModal([&](QWidget *w) {
      if (!qobject_cast<TfrmKRCharges *>(w)) return;
      if (another) {
        QTest::mouseClick(hv::test::findButton(w, QStringLiteral("&Edit Charge Record")), Qt::LeftButton);
        QApplication::processEvents();
        hv::ui::Action::updateAll();
        // The statute list the new charge opens with is left unchosen.
        hv::test::whenModal([](QWidget *list) { QTest::keyClick(list, Qt::Key_Escape); }, w);
        QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("btnAddAnotherCharge")), Qt::LeftButton);
        QApplication::processEvents();
      }
      added = s->dm().qryCharges.state() == hv::db::DataSetState::Insert;
      chargeNo = s->dm().qryCharges.fieldByName(QStringLiteral("CHARGENO")).asString();
      hv::ui::Action::updateAll();
      QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Cancel")), Qt::LeftButton);
    });
    ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrYes, hv::ui::mrNo, hv::ui::mrNo});
    if (another)
      click(button("btnViewCharge"));
    else
      click(button("btnAddCharge"));
    QVERIFY(added);
    QCOMPARE(chargeNo, another ? QStringLiteral("CHRG0002") : QStringLiteral("CHRG0001"));
    QCOMPARE(rowsUnderCase("KRCHARGE"), chargesBefore);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 LIKE 'Cancel Charge Record%'")).toInt(),
             cancelRows);
  }

  // One charge, two workstations: the charge editor's Edit Charge Record
  // opens its fields, and the charge's first change takes the charge's
  // record lock, as every edit of a row does. While the window holds it the
  // other workstation cannot edit the charge; Save And Exit stores the
  // officer's counts and lets it go. A charge the other workstation edits
  // first: the officer's first change is told the lock once, nothing is
  // stored, no audit row, and the other workstation keeps its edit.
  void oneChargeEditedByOneWorkstationAtATime_data() {
    QTest::addColumn<bool>("otherFirst");
    for (const char *suite : {"", ", SQL Server"}) {
      QTest::addRow("this window first%s", suite) << false;
      QTest::addRow("the other workstation first%s", suite) << true;
    }
  }
  void oneChargeEditedByOneWorkstationAtATime() {
    QFETCH(bool, otherFirst);
    const QString chargeKey = QStringLiteral("TCHARGEKEY000000000092");
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, BOOKNO, CASENO, ECSOID, FSN, FSDESC, COUNTS, "
                       "BONDCHARGEAMOUNT, UNIQUEKEY) VALUES ('CHRG0001', 1, :b, :c, :e, '810.02', 'BURGLARY', 1, 0, :k)"),
        {{"b", book}, {"c", kCase}, {"e", person}, {"k", chargeKey}});
    auto counts = [&] {
      return scalar(QStringLiteral("SELECT COUNTS FROM KRCHARGE WHERE UNIQUEKEY = :k"), {{"k", chargeKey}}).toInt();
    };
    openFrame();
    TdtmKarrow &d = s->dm();
    QVERIFY(d.qryCharges.locate(QStringLiteral("UNIQUEKEY"), chargeKey));
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    hv::test::OtherWorkstation other(jail(), QStringLiteral("KRCHARGE"), chargeKey);
    if (otherFirst) QVERIFY(other.edit());
    const int logBefore = logRows();
    bool opened = false, otherRefused = false;
    QStringList told;
    hv::test::whenModal([&](QWidget *w) {
      auto *editor = qobject_cast<TfrmKRCharges *>(w);
      if (!editor) return;
      opened = true;
      ScopedMessageResponder answers;
      QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Edit Charge Record")), Qt::LeftButton);
      recordview_test::TypeInto(editor->dbedtCounts, QStringLiteral("7"));
      if (!otherFirst) otherRefused = !other.couldEdit();
      QAbstractButton *saveAndExit = hv::test::findButton(w, QStringLiteral("Save And Exit"));
      if (saveAndExit && saveAndExit->isEnabled()) QTest::mouseClick(saveAndExit, Qt::LeftButton);
      QApplication::processEvents();
      told = answers.texts();
      if (w->isVisible()) QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Cancel")), Qt::LeftButton);
    });
    click(button("btnViewCharge"));
    QApplication::processEvents();
    QVERIFY(opened);
    if (otherFirst) {
      QCOMPARE(told.size(), 1);
      QVERIFY2(told.constFirst().contains(QStringLiteral("The requested lock could not be granted")),
               qPrintable(told.constFirst()));
      QCOMPARE(counts(), 1);
      QCOMPARE(logRows(), logBefore);
      other.change(QStringLiteral("COUNTS"), 3);
      QCOMPARE(counts(), 3);
    } else {
      QCOMPARE(told, QStringList());
      QVERIFY(otherRefused);
      QCOMPARE(counts(), 7);
      // Let go with the window's save.
      QVERIFY(other.couldEdit());
    }
    QVERIFY(d.qryCharges.state() == hv::db::DataSetState::Browse);
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
  }

  // Import Arrest Charges decides on the case as stored, read again under
  // its lock in the import's transaction, not on the case the window
  // loaded: a report another workstation imported into the case after the
  // Arrest Reports window's checks (two workstations importing it at once),
  // or after that window read the reports and before the officer pressed
  // Import, is refused as imported into this case (not another), and so is
  // an import into a case closed, cancelled or
  // deleted meanwhile: one message, nothing written, no audit row, the
  // report's charges on the case once. The report's charges are imported
  // as stored when the import starts, not as the window read them. The
  // report imported again into its case with nothing new changes no row
  // and writes no audit row.
  void importRestsOnTheCaseAsStored_data() {
    QTest::addColumn<QString>("elsewhere");  // what another workstation does as the import starts
    QTest::addColumn<QString>("told");       // the one message of the import; empty: none
    QTest::addColumn<int>("charges");        // the case's charges afterwards
    QTest::newRow("the same report imported meanwhile") << "imported" << kImportedHere << 2;
    QTest::newRow("the same report imported before the Import press") << "imported first" << kImportedHere << 2;
    QTest::newRow("case closed meanwhile") << "closed" << kCaseClosed << 0;
    QTest::newRow("case cancelled meanwhile") << "cancelled" << kCaseClosed << 0;
    QTest::newRow("case deleted meanwhile") << "deleted" << kCaseGone << 0;
    QTest::newRow("imported again, nothing new") << "again" << QString() << 2;
    // The report as the arrest program stores it when the import starts.
    QTest::newRow("a charge's bond changed on the report meanwhile") << "bond" << QString() << 2;
    QTest::newRow("a charge deleted from the report meanwhile")
        << "charge deleted"
        << "A charge chosen from the arrest report was not found: another user has deleted it meanwhile. This change "
           "was not saved."
        << 0;
    QTest::newRow("the same report imported meanwhile, SQL Server") << "imported" << kImportedHere << 2;
    QTest::newRow("the same report imported before the Import press, SQL Server")
        << "imported first" << kImportedHere << 2;
  }
  void importRestsOnTheCaseAsStored() {
    QFETCH(QString, elsewhere);
    QFETCH(QString, told);
    QFETCH(int, charges);
    const QString report = QStringLiteral("TESTARR0092"), reportKey = QStringLiteral("TESTARRKEY000000000092");
    hv::test::ownSql([&] {
      hv::db::Connection arrest;
      arrest.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("ARREST")));
      arrest.execute(QStringLiteral("INSERT INTO Arrest (ARRESTTYPE, WARSTATUS, ARRESTNO, ECSOID, FINISHED, ARR_DATE, "
                                    "ARR_TIME, UNIQUEKEY) VALUES ('A', 'N', :a, :e, 'X', '2026-12-01 00:00:00', "
                                    "'02:15', :k)"),
                     {{"a", report}, {"e", person}, {"k", reportKey}});
      int n = 0;
      for (const auto &[code, ecsoid] : {std::pair{"A", person}, std::pair{"V", QStringLiteral("TVICTIM0092")}})
        arrest.execute(QStringLiteral("INSERT INTO Arr_Per (ArrestReportUniqueFKey, ARRESTNO, ARRESTTYPE, CODE, "
                                      "ECSOID, LNAME, UNIQUEKEY) VALUES (:k, :a, 'A', :c, :e, 'PERSON', :u)"),
                       {{"k", reportKey}, {"a", report}, {"c", QLatin1String(code)}, {"e", ecsoid},
                        {"u", QStringLiteral("TESTARRPER0000000092%1").arg(++n)}});
      for (const auto &[fsn, desc] : {std::pair{"812.014", "THEFT"}, std::pair{"810.02", "BURGLARY"}})
        arrest.execute(QStringLiteral("INSERT INTO Arr_Afss (ARRESTNO, CHARGENUM, FSN, COUNTS, FSDESC, BONDAMT, "
                                      "UNIQUEKEY) VALUES (:a, '1', :f, 1, :d, 500, :u)"),
                       {{"a", report}, {"f", QLatin1String(fsn)}, {"d", QLatin1String(desc)},
                        {"u", QStringLiteral("TESTAFSS000000000092%1").arg(++n)}});
      return 0;
    });
    TdtmJailArrest arrestModule;
    bool picked = false;
    auto importReport = [&](bool shownImported, const std::function<void()> &during,
                            const std::function<void()> &before = {}) {
      return importThroughTheCaseWindow(report, shownImported, during, before, &picked);
    };
    const QString caseRow = QStringLiteral("SELECT * FROM KRCASE WHERE UNIQUEKEY = :k");
    const QString victimRows = QStringLiteral("SELECT * FROM KRVICTIM WHERE BOOKNO = :b AND CASENO = :c");
    if (elsewhere == QLatin1String("again")) {
      // The first import stores the case's report, charges and victim, each
      // with its audit row, beside the import's start and end rows.
      const int logFirst = logRows();
      QCOMPARE(importReport(false, {}), QStringList());
      QVERIFY(picked);
      QCOMPARE(rowsUnderCase("KRCHARGE"), 2);
      QCOMPARE(rowsUnderCase("KRVICTIM"), 1);
      QCOMPARE(logRows(), logFirst + 6);
    }
    const QString caseBefore = recordview_test::RowsText(*s, caseRow, {{"k", kCaseKey}});
    const QString victimsBefore = recordview_test::RowsText(*s, victimRows, {{"b", book}, {"c", kCase}});
    const int logBefore = logRows();
    const auto otherWorkstation = [&] {
      hv::test::SessionCheckPause pause;  // a second workstation on purpose
      hv::test::OtherWorkstation other(jail(), QStringLiteral("KRCASE"), kCaseKey);
      if (elsewhere.startsWith(QLatin1String("imported"))) {
        // The other workstation's import of the same report: the case's
        // arrest number and the report's charges.
        other.change(QStringLiteral("ARRESTNO"), report);
        const char *statutes[] = {"812.014", "810.02"};
        for (int n = 1; n <= 2; ++n)
          own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, BOOKNO, CASENO, ECSOID, FSN, COUNTS, "
                             "UNIQUEKEY) VALUES (:n, :i, :b, :c, :e, :f, 1, :k)"),
              {{"n", QStringLiteral("CHRG000%1").arg(n)}, {"i", n}, {"b", book}, {"c", kCase}, {"e", person},
               {"f", QLatin1String(statutes[n - 1])}, {"k", QStringLiteral("TCHARGEKEY00000000009%1").arg(n)}});
      } else if (elsewhere == QLatin1String("closed")) {
        other.change(QStringLiteral("ACTIVE"), false);
      } else if (elsewhere == QLatin1String("cancelled")) {
        other.change(QStringLiteral("CANCEL"), true);
      } else if (elsewhere == QLatin1String("deleted")) {
        other.remove();
      } else if (elsewhere == QLatin1String("bond") || elsewhere == QLatin1String("charge deleted")) {
        hv::test::ownSql([&] {
          hv::db::Connection arrest;
          arrest.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("ARREST")));
          return arrest.execute(elsewhere == QLatin1String("bond")
                                    ? QStringLiteral("UPDATE Arr_Afss SET BONDAMT = 750 WHERE ARRESTNO = :a AND FSN = '810.02'")
                                    : QStringLiteral("DELETE FROM Arr_Afss WHERE ARRESTNO = :a AND FSN = '810.02'"),
                                {{"a", report}});
        });
      }
    };
    const bool first = elsewhere == QLatin1String("imported first");
    const QStringList texts = first ? importReport(false, {}, otherWorkstation)
                                    : importReport(elsewhere == QLatin1String("again"), otherWorkstation);
    QCOMPARE(texts, told.isEmpty() ? QStringList() : QStringList{told});
    QVERIFY(picked);
    QCOMPARE(rowsUnderCase("KRCHARGE"), charges);
    for (const char *fsn : {"812.014", "810.02"})
      QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = :c AND FSN = :f"),
                     {{"b", book}, {"c", kCase}, {"f", QLatin1String(fsn)}})
                  .toInt() <= 1);
    QCOMPARE(logRows(), told.isEmpty() && elsewhere != QLatin1String("again") ? logBefore + 6 : logBefore);
    if (elsewhere == QLatin1String("bond"))
      QCOMPARE(scalar(QStringLiteral("SELECT BONDCHARGEAMOUNT FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = :c AND FSN = "
                                     "'810.02'"),
                      {{"b", book}, {"c", kCase}})
                   .toDouble(),
               750.0);
    if (elsewhere == QLatin1String("again")) {
      QCOMPARE(recordview_test::RowsText(*s, caseRow, {{"k", kCaseKey}}), caseBefore);
      QCOMPARE(recordview_test::RowsText(*s, victimRows, {{"b", book}, {"c", kCase}}), victimsBefore);
    } else if (!told.isEmpty()) {
      QCOMPARE(rowsUnderCase("KRVICTIM"), 0);
    }
    // The import let go of the case's lock.
    if (elsewhere != QLatin1String("deleted")) {
      hv::test::SessionCheckPause pause;
      hv::test::OtherWorkstation other(jail(), QStringLiteral("KRCASE"), kCaseKey);
      QVERIFY(other.couldEdit());
    }
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
  }

  // Import Arrest Charges of a report with an officer's bond of 1000 into
  // a case whose officer's bond (300) agrees with its charge's: the
  // report's bond is added to the case's. Another workstation that set the
  // case's bond to 5555 while the report was picked leaves a case that no
  // longer agrees with its charges: the import sets the report's bond, as
  // it does on any such case, and adds nothing to a bond the officer's
  // window never showed.
  void importedBondRestsOnTheCaseBondAsStored_data() {
    QTest::addColumn<double>("shown");       // the case's officer's bond as the case window opens
    QTest::addColumn<double>("setFirst");    // set elsewhere once it is open, before Import; 0: none
    QTest::addColumn<bool>("changedMeanwhile");
    QTest::addColumn<double>("expected");  // the case's officer's bond afterwards
    QTest::newRow("agreeing, unchanged") << 300.0 << 0.0 << false << 1300.0;
    QTest::newRow("the case's bond changed meanwhile") << 300.0 << 0.0 << true << 1000.0;
    QTest::newRow("the case's bond changed meanwhile, SQL Server") << 300.0 << 0.0 << true << 1000.0;
    // The case window worked the bond out as it opened; another workstation
    // changed it before Import Arrest Charges was pressed (the window read
    // the case again since): the case as stored decides.
    QTest::newRow("shown not agreeing, agreeing when imported") << 400.0 << 300.0 << false << 1300.0;
    QTest::newRow("shown agreeing, not agreeing when imported") << 300.0 << 400.0 << false << 1000.0;
    QTest::newRow("shown not agreeing, agreeing when imported, SQL Server") << 400.0 << 300.0 << false << 1300.0;
  }
  void importedBondRestsOnTheCaseBondAsStored() {
    QFETCH(double, shown);
    QFETCH(double, setFirst);
    QFETCH(bool, changedMeanwhile);
    QFETCH(double, expected);
    const QString report = QStringLiteral("TESTARR0093"), reportKey = QStringLiteral("TESTARRKEY000000000093");
    own(QStringLiteral("UPDATE KRCASE SET BONDLEO = 1, BONDLEOAMOUNT = :a WHERE UNIQUEKEY = :k"),
        {{"a", shown}, {"k", kCaseKey}});
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, BOOKNO, CASENO, ECSOID, FSN, FSDESC, COUNTS, "
                       "BONDCHARGEAMOUNT, UNIQUEKEY) VALUES ('CHRG0001', 1, :b, :c, :e, '810.02', 'BURGLARY', 1, 300, "
                       "'TCHARGEKEY000000000094')"),
        {{"b", book}, {"c", kCase}, {"e", person}});
    hv::test::ownSql([&] {
      hv::db::Connection arrest;
      arrest.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("ARREST")));
      arrest.execute(QStringLiteral("INSERT INTO Arrest (ARRESTTYPE, WARSTATUS, ARRESTNO, ECSOID, FINISHED, ARR_DATE, "
                                    "ARR_TIME, LEO_ROR, LEOBOND, UNIQUEKEY) VALUES ('A', 'N', :a, :e, 'X', "
                                    "'2026-12-01 00:00:00', '02:15', 1, 1000, :k)"),
                     {{"a", report}, {"e", person}, {"k", reportKey}});
      arrest.execute(QStringLiteral("INSERT INTO Arr_Per (ArrestReportUniqueFKey, ARRESTNO, ARRESTTYPE, CODE, ECSOID, "
                                    "LNAME, UNIQUEKEY) VALUES (:k, :a, 'A', 'A', :e, 'PERSON', 'TESTARRPER00000000931')"),
                     {{"k", reportKey}, {"a", report}, {"e", person}});
      arrest.execute(QStringLiteral("INSERT INTO Arr_Afss (ARRESTNO, CHARGENUM, FSN, COUNTS, FSDESC, BONDAMT, UNIQUEKEY) "
                                    "VALUES (:a, '1', '812.014', 1, 'THEFT', 0, 'TESTAFSS00000000009301')"),
                     {{"a", report}});
      return 0;
    });
    TdtmJailArrest arrestModule;
    bool picked = false;
    const QStringList texts = importThroughTheCaseWindow(
        report, false,
        [&] {
          if (changedMeanwhile) changeElsewhere(QStringLiteral("BONDLEOAMOUNT"), 5555.0);
        },
        {}, &picked,
        [&] {
          if (setFirst != 0) changeElsewhere(QStringLiteral("BONDLEOAMOUNT"), setFirst);
        });
    QVERIFY(picked);
    QCOMPARE(texts, QStringList());
    QCOMPARE(rowsUnderCase("KRCHARGE"), 2);
    QCOMPARE(caseValue(QStringLiteral("BONDLEOAMOUNT")).toDouble(), expected);
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
  }

  // Save So Far after Edit Case Record with nothing changed writes no
  // "Save Case Record" row and lets the case go.
  void saveSoFarOnAnUntouchedEditWritesNothing() {
    openFrame();
    click(button("btnEditCaseRecord"));
    const int logBefore = logRows();
    ScopedMessageResponder answers;
    click(button("btnSaveSoFar"));
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(audits(QStringLiteral("Save Case Record - Case Record Window")), 0);
    QCOMPARE(logRows(), logBefore);
    QVERIFY(s->dm().qryCases.state() == hv::db::DataSetState::Browse);
    // Another workstation may take the case now.
    hv::test::SessionCheckPause pause;
    hv::test::OtherWorkstation other(jail(), QStringLiteral("KRCASE"), kCaseKey);
    QVERIFY(other.couldEdit());
  }
};

QTEST_MAIN(TestCasesAsStored)
#include "test_casesasstored.moc"
