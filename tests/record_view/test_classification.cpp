// The record window's fingerprint actions with their enabling table, the
// movement and screening records' audit rows, the housing recommendation,
// the classification interviews through the assessment records entry
// point, the CIC wanted-person query against a stand-in service, the
// public-record label and the confinement placement forms.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "movement/faTrasportation.h"
#include "assessmenthub/fmAssesSelection.h"
#include "booking_data/dmKarrow.h"
#include "devices/cic/cicserviceinterface.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_actions/classification/assessmenthub.h"
#include "recordview_fixture.h"
#include "support/uitest.h"
#include "../record_actions/booking_in_view.h"

using recordview_test::Mode;

namespace {

// A stand-in CIC service (test double): its log-in fails when told to.
class CicServiceDouble : public ICicService {
 public:
  // What GetIsServiceOk reports. It starts true and turns false only through SetServiceIsNotOk.
  // cicWanted leaves it true only in its third row ("log-in fails").
  bool ok = true;
  // When set, Login throws. The exception text is what the "log-in fails" row expects in square
  // brackets after the configured message.
  bool failLogin = false;
  // notOkCalls counts SetServiceIsNotOk calls and logins counts Login calls. cicWanted checks
  // notOkCalls: 1 after a failing log-in, 0 when the service was never asked.
  int notOkCalls = 0, logins = 0;
  QString GetLoginName() override { return QStringLiteral("cic"); }
  // The call is counted before any throw, so a failed log-in still shows in logins.
  void Login(const QString &, const QString &, const QString &) override {
    ++logins;
    // The message is a std::runtime_error. What() is the bracketed tail of the box text in
    // cicWanted_data's "log-in fails" row.
    if (failLogin) throw std::runtime_error("The remote name could not be resolved");
  }
  void Logout() override {}
  // Never yields a reply: every call returns false and leaves the out-strings untouched.
  bool GetResponse(const QString &, const QDateTime &, QString &, QString &, QString &, QString &) override {
    return false;
  }
  // Returns a value-initialised error code and leaves the text argument as it was.
  TNvDLLErrorCode GetLastError(QString &) override { return TNvDLLErrorCode{}; }
  // No message can be selected; callers get an empty shared_ptr.
  std::shared_ptr<ICICMessage> SelectMessage(const QString &) override { return nullptr; }
  void AddObserver(const TCICNewResponseEvent &) override {}
  void RemoveObserver(const TCICNewResponseEvent &) override {}
  // No login result is ever produced; an empty shared_ptr is returned.
  std::shared_ptr<IResult> GetLoginResult() override { return nullptr; }
  // Always initialised, so only ok decides whether the service counts as usable.
  bool GetInitialized() override { return true; }
  // Reads ok live, so a SetServiceIsNotOk during CicWantedClick shows at once in the enabling that
  // cicWanted checks afterwards.
  bool GetIsServiceOk() override { return ok; }
  // Marks the service down and counts the call. After this, GetIsServiceOk returns false for the
  // rest of the test.
  void SetServiceIsNotOk() override {
    ++notOkCalls;
    ok = false;
  }
  void SetLoginCompleteEvent(const TCICLoginCompleteEvent &) override {}
  void ClearLoginCompleteEvent() override {}
  // Returns an empty string whatever the name arguments or parent widget.
  QString QueryWantedByName(const QString &, const QString &, const QString &, const QString &, const QString &,
                            QWidget *) override {
    return QString();
  }
};

}  // namespace

// A Qt Test class. Each test function, and each data row of a data-driven one, gets a fresh
// RecordViewSuite in init. Cleanup then drops the registered hooks and the CIC service before the
// suite goes.
class TestClassification : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;

  // Counts every JAILTRANSLOG row whose NOTE2 is `note2`, across all bookings. Tests compare it
  // against 0 or 1 right after the one action that may write such a row.
  int audits(const QString &note2) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note2}}).toInt();
  }

  // A demo booking with one custody classification of the given further
  // columns, open on the Classification tab for a full-access officer.
  std::unique_ptr<TfrmKRInmRecView> openWithCustodyRow(const QString &columns, const QString &values) {
    // Each call takes the suite's demo booking; the inserted row and the opened window both use
    // this booking number.
    const QString b = s->demoBooking();
    // `columns` and `values` are spliced into the SQL text, %1 then %2. So values must be SQL
    // literals with their own quotes, e.g. "'C-POD'" for HOUSINGUNIT. The UNIQUEKEY and date are
    // fixed.
    s->execute(QStringLiteral("INSERT INTO KRCUSTODYASSESS (UNIQUEKEY, CUSTASSESSDATETIME, BOOKNO, %1) VALUES "
                              "('TESTCUSTODYASSESS0099', '2026-11-02 09:00:00', :b, %2)")
                   .arg(columns, values),
               {{"b", b}});
    // The window is opened only after the insert, so its Classification data already includes the
    // new row.
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    // Navigates only when the open succeeded. Callers QVERIFY the returned pointer themselves.
    if (w) w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    return w;
  }

 private slots:
  // A new suite per test function (and per data row), so rows inserted by one test are not seen by
  // the next.
  void init() { s = std::make_unique<recordview_test::RecordViewSuite>(); }
  // Hooks are cleared before the suite is reset. The lambdas registered by tests capture locals
  // (calls, reports) that no longer exist once the test function returns.
  void cleanup() {
    RegisterShowAssessmentSelection({});
    RegisterConfinementFormPrinter({});
    // Guarded on s: if init failed, there is no data module to reach. The service pointer is
    // dropped while the module still exists.
    if (s) s->dm().cicService.reset();
    s.reset();
  }

  // Each row sets the two INI switches, the login and the window mode, then names the expected
  // caption and the enabling of both actions. For example, "on, FA released" expects the interface
  // enabled but capture disabled.
  void fingerprintEnabling_data() {
    QTest::addColumn<bool>("interfaceOn");
    QTest::addColumn<bool>("captureOn");
    QTest::addColumn<QString>("login");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("interfaceEnabled");
    QTest::addColumn<bool>("captureEnabled");
    // Switched off, the interface action is captioned "N/A" and disabled. The capture action still
    // follows mode and the CaptureFingerPrints setting.
    QTest::addRow("switched off, FA") << false << true << "DEMO_FA" << int(Mode::Current) << "N/A" << false << true;
    QTest::addRow("switched off, released") << false << false << "DEMO_FA" << int(Mode::Released) << "N/A" << false << false;
    QTest::addRow("on, FA current") << true << true << "DEMO_FA" << int(Mode::Current) << "Fingerprint &Interface" << true << true;
    QTest::addRow("on, FA released") << true << true << "DEMO_FA" << int(Mode::Released) << "Fingerprint &Interface" << true << false;
    QTest::addRow("on, view only") << true << true << "DEMO_FA" << int(Mode::ViewOnly) << "Fingerprint &Interface" << false << false;
    QTest::addRow("on, limited officer") << true << true << "DEMO_LA" << int(Mode::Current) << "Fingerprint &Interface" << false << false;
    QTest::addRow("capture setting off") << true << false << "DEMO_FA" << int(Mode::Current) << "Fingerprint &Interface" << true << false;
  }
  void fingerprintEnabling() {
    QFETCH(bool, interfaceOn);
    QFETCH(bool, captureOn);
    QFETCH(QString, login);
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(bool, interfaceEnabled);
    QFETCH(bool, captureEnabled);
    // Both switches are written before s->open, so the window is built with the row's settings
    // already in place.
    dtmSharedINI->WriteBooleanValue(QStringLiteral("FingerPrintInterface"), QStringLiteral("FingerPrintEnabled"), interfaceOn);
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Karrow"), QStringLiteral("CaptureFingerPrints"), captureOn);
    // An empty responder: any box raised while opening is answered from its (empty) list instead
    // of blocking the test.
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(login, Mode(mode));
    QVERIFY(w);
    // Refreshes every action's enabled state before isEnabled is read; without it the values could
    // still be those of construction.
    hv::ui::Action::updateAll();
    QCOMPARE(w->actFingerPrintInterface->text(), caption);
    QCOMPARE(w->actFingerPrintInterface->isEnabled(), interfaceEnabled);
    QCOMPARE(w->actFingerPrints->isEnabled(), captureEnabled);
    // The interface action must be settled, not left in pendingActions, once updateAll has run.
    QVERIFY(!w->pendingActions.contains(w->actFingerPrintInterface));
    // No two visible shortcuts in the window may clash; the helper's list of clashes must be
    // empty.
    QCOMPARE(hv::ui::ambiguousShortcuts(w.get()), QStringList());
    w->hide();
  }

  // Insert mode with no inmate yet: adding the inmate is offered, but neither fingerprint action
  // is, even with both switches on.
  void newBookingWithoutInmateOffersNoFingerprintAction() {
    dtmSharedINI->WriteBooleanValue(QStringLiteral("FingerPrintInterface"), QStringLiteral("FingerPrintEnabled"), true);
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Karrow"), QStringLiteral("CaptureFingerPrints"), true);
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Insert);
    QVERIFY(w);
    hv::ui::Action::updateAll();
    QVERIFY(w->acAddInmate->isEnabled());
    QVERIFY(!w->actFingerPrintInterface->isEnabled());
    QVERIFY(!w->actFingerPrints->isEnabled());
    w->hide();
  }

  // Two rows: the officer's answer to the delete confirmation, and how many "Delete Move Record"
  // audit rows must follow. A declined delete leaves 0; a confirmed one leaves 1.
  void deletingAMovementIsAuditedOnlyWhenItIsGone_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("auditRows");
    QTest::addRow("declined") << int(hv::ui::mrNo) << 0;
    QTest::addRow("deleted") << int(hv::ui::mrYes) << 1;
  }
  void deletingAMovementIsAuditedOnlyWhenItIsGone() {
    QFETCH(int, answer);
    QFETCH(int, auditRows);
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiTransportation);
    TdtmKarrow &dm = s->dm();
    // Skipped rather than failed when the demo data holds no movement for the booking.
    if (dm.qryKRMove.isEmpty()) QSKIP("the demo booking has no movement");
    // Read before the delete, since the current row is gone afterwards.
    const QString moveNo = dm.qryKRMove.fieldByName(QStringLiteral("MOVENO")).asString();
    // Boxes raised while opening are forgotten and the one answer queued, so the answer goes to
    // the delete confirmation.
    boxes.clear();
    boxes.addAnswer(answer);
    QVERIFY(w->fraKRInmRecView1->fraKRGenericGrid1.del->execute());
    QCOMPARE(audits(QStringLiteral("Delete Move Record")), auditRows);
    // Beyond the count, the audit row's KEY3 must carry the deleted movement's number.
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Delete Move Record' AND KEY3 = :k"),
                       {{"k", moveNo}})
                 .toInt(),
             auditRows);
    w->hide();
  }

  // Units are listed oldest first. Each is inserted one day after the last, so the list's last
  // entry is the newest. An empty newest unit is skipped, so {"A-POD","B-POD",""} still shows
  // B-POD.
  void housingRecommendation_data() {
    QTest::addColumn<QStringList>("units");  // oldest first
    QTest::addColumn<QString>("shown");
    QTest::addRow("none") << QStringList{} << "";
    QTest::addRow("newest") << QStringList{"A-POD", "B-POD"} << "B-POD";
    QTest::addRow("newest empty is passed over") << QStringList{"A-POD", "B-POD", ""} << "B-POD";
  }
  void housingRecommendation() {
    QFETCH(QStringList, units);
    QFETCH(QString, shown);
    const QString b = s->demoBooking();
    // Existing custody rows of the booking are removed, so only this row's units decide the
    // recommendation.
    s->execute(QStringLiteral("DELETE FROM KRCUSTODYASSESS WHERE BOOKNO = :b"), {{"b", b}});
    // For i = 2 the key is TESTCUSTODYASSESS0002 and the time 2026-11-03 08:00. Later i always
    // means a later date.
    for (int i = 0; i < units.size(); ++i)
      s->execute(QStringLiteral("INSERT INTO KRCUSTODYASSESS (UNIQUEKEY, CUSTASSESSDATETIME, BOOKNO, HOUSINGUNIT) VALUES (:k, :d, :b, :h)"),
                 {{"k", QStringLiteral("TESTCUSTODYASSESS%1").arg(i, 4, 10, QLatin1Char('0'))},
                  {"d", QDateTime(QDate(2026, 11, 1 + i), QTime(8, 0))},
                  {"b", b},
                  {"h", units[i]}});
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    // With no units at all the memo shows an empty string.
    QCOMPARE(w->mmAssessRecommend->toPlainText(), shown);
    if (!shown.isEmpty()) {
      hv::ui::Action::updateAll();
      // Sized to fit the 1024 x 768 screen, so the screenshots show what an officer there would
      // see.
      w->resize(1020, 740);
      // On a 1024 x 768 screen the Housing page scrolls down to it.
      QApplication::processEvents();
      // Scrolls the Housing page's scroll area until the memo is in view before the screenshot.
      w->findChild<QScrollArea *>(QStringLiteral("sbHousing"))->ensureWidgetVisible(w->mmAssessRecommend);
      hv::test::saveScreenshot(w.get(), QStringLiteral("record-view-housing-recommendation"));
      w->NavigateTabs(TfrmKRInmRecView::tiRelease);
      // The Release tab's page control is moved to the CIC wanted sheet for the second screenshot.
      w->fraKRInmRecView1->pgcRelease->setCurrentWidget(w->fraKRInmRecView1->tsCicWanted);
      hv::ui::Action::updateAll();
      hv::test::saveScreenshot(w.get(), QStringLiteral("record-view-cic-wanted"));
    }
    w->hide();
  }

  // The hook records each (useDefault, prea) pair it is called with and returns 1, so no real
  // selection window opens.
  void classificationInterviewsCallTheAssessmentRecords() {
    QList<QPair<bool, bool>> calls;
    RegisterShowAssessmentSelection([&calls](bool useDefault, bool prea) {
      calls.append({useDefault, prea});
      return 1;
    });
    hv::ui::ScopedMessageResponder boxes;
    auto w = openWithCustodyRow(QStringLiteral("HOUSINGUNIT"), QStringLiteral("'C-POD'"));
    QVERIFY(w);
    // The PREA interview action must call the hook with {true, true}.
    QVERIFY(w->actDefaultClassificationInterviewPREA->execute());
    QVERIFY(w->actCustodyAssessment->execute());
    // After the custody assessment, the data module's flag is set and its custody query is left
    // closed.
    QVERIFY(s->dm().xbCustodyAssessment);
    QVERIFY(!s->dm().qryKRCUSTODYASSESS.active());
    // The user-defined path comes last and must call the hook with {false, false}. The expected
    // list fixes the order of all three calls.
    w->UserDefinedClassification();
    QCOMPARE(calls, (QList<QPair<bool, bool>>{{true, true}, {true, false}, {false, false}}));
    // The custody row inserted with HOUSINGUNIT 'C-POD' is still what the memo shows after the
    // three calls.
    QCOMPARE(w->mmAssessRecommend->toPlainText(), QStringLiteral("C-POD"));
    w->hide();
  }

  // With the assessment records installed, the Custody Assessment command
  // opens them in custody mode over the booking's classifications.
  void custodyAssessmentOpensTheRecordsWindow() {
    // Installs the real assessment records window, so actCustodyAssessment opens it instead of a
    // hook.
    TfrmAssesSelection::Install();
    hv::ui::ScopedMessageResponder boxes;
    // Classification type 'R' and approval 'P' are expected back from the grid as "Reclass"
    // (column 0) and "Pending" (column 2).
    auto w = openWithCustodyRow(QStringLiteral("CLASSIFICATIONTYPE, SUPERVISORAPPROVAL"), QStringLiteral("'R', 'P'"));
    QVERIFY(w);
    QString title, type, status;
    bool custodyShown = false;
    // Runs for the next modal with w as parent. Any modal that is not the records window is passed
    // over untouched.
    hv::test::whenModal(
        [&](QWidget *shown) {
          auto *hub = qobject_cast<TfrmAssesSelection *>(shown);
          if (!hub) return;
          title = hub->windowTitle();
          custodyShown = hub->dbgCustody->isVisible();
          QAbstractItemModel *m = hub->dbgCustody->model();
          type = m->index(0, 0).data().toString();
          status = m->index(0, 2).data().toString();
          // Closing through btnClose ends the modal loop, so execute below returns and the
          // captured values can be checked.
          QTest::mouseClick(hub->btnClose, Qt::LeftButton);
        },
        w.get());
    QVERIFY(w->actCustodyAssessment->execute());
    QCOMPARE(title, QStringLiteral("Custody Assessment Records Selection"));
    QVERIFY(custodyShown);
    QCOMPARE(type, QStringLiteral("Reclass"));
    QCOMPARE(status, QStringLiteral("Pending"));
    // The custody window must open without any message box along the way.
    QVERIFY(boxes.texts().isEmpty());
    // Cleared here as well as in cleanup, so nothing registered outlives this test.
    RegisterShowAssessmentSelection({});
    w->hide();
  }

  // Opened from the menu before the Classification tab was entered, the
  // custody records window has the officer's rights and no Copy Record.
  void custodyRecordsFromTheMenuBeforeTheTab() {
    // Same window as above, but the Classification tab is never entered: ActiveTab is checked to
    // still be Info.
    TfrmAssesSelection::Install();
    hv::ui::ScopedMessageResponder boxes;
    const QString b = s->demoBooking();
    // A custody row typed 'I' gives the records window a row to act on.
    s->execute(QStringLiteral("INSERT INTO KRCUSTODYASSESS (UNIQUEKEY, CUSTASSESSDATETIME, BOOKNO, CLASSIFICATIONTYPE) "
                              "VALUES ('TESTCUSTODYASSESS0098', '2026-11-02 09:00:00', :b, 'I')"),
               {{"b", b}});
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    QVERIFY(w);
    QCOMPARE(w->ActiveTab(), int(TfrmKRInmRecView::tiInfo));
    bool add = false, view = false, del = false, copyHidden = false;
    hv::test::whenModal(
        [&](QWidget *shown) {
          auto *hub = qobject_cast<TfrmAssesSelection *>(shown);
          if (!hub) return;
          hv::ui::Action::updateAll();
          add = hub->btnAdd->isEnabled();
          view = hub->btnView->isEnabled();
          del = hub->btnDelete->isEnabled();
          // In custody mode Copy is expected hidden, not merely disabled. The interview window
          // below expects it enabled.
          copyHidden = hub->btnCopy->isHidden();
          QTest::mouseClick(hub->btnClose, Qt::LeftButton);
        },
        w.get());
    QVERIFY(w->actCustodyAssessment->execute());
    QVERIFY(add);
    QVERIFY(view);
    QVERIFY(del);
    QVERIFY(copyHidden);
    QVERIFY(boxes.texts().isEmpty());
    w->hide();
  }

  // The interviews and the suicide test are live from every tab as well:
  // opened from Options > Questionnaires on a fresh record view, before the
  // Classification tab was ever shown, an officer with the rights has them
  // on, and the site's form's Records Selection lets the officer view,
  // add, delete and copy.
  void interviewsFromTheMenuBeforeTheTab() {
    // A type-1 user-defined form gives the interviews menu an entry; its first action opens the
    // records window.
    TfrmAssesSelection::Install();
    s->execute(QStringLiteral("INSERT INTO cfg_userdef_forms (FORM_TYPE, FORM_NAME, FORM_DFM, UNIQUEKEY) VALUES "
                              "(1, 'Short Classification Interview', NULL, 'TESTUSERFORM0000000097')"));
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    // Still on Info, so enabling must not depend on the Classification tab having been shown.
    QCOMPARE(w->ActiveTab(), int(TfrmKRInmRecView::tiInfo));
    hv::ui::Action::updateAll();
    // All three questionnaire actions must be enabled for this officer right after opening.
    QVERIFY(w->actAssessment->isEnabled());
    QVERIFY(w->actDefaultClassificationInterviewPREA->isEnabled());
    QVERIFY(w->actSuicideTest->isEnabled());
    bool shown = false, add = false, view = false, del = false, copy = false;
    hv::test::whenModal(
        [&](QWidget *win) {
          auto *hub = qobject_cast<TfrmAssesSelection *>(win);
          if (!hub) return;
          shown = true;
          hv::ui::Action::updateAll();
          add = hub->btnAdd->isEnabled();
          view = hub->btnView->isEnabled();
          del = hub->btnDelete->isEnabled();
          copy = hub->btnCopy->isEnabled();
          QTest::mouseClick(hub->btnClose, Qt::LeftButton);
        },
        w.get());
    // The first menu action is triggered directly; the whenModal callback above records what the
    // window offered.
    QMenu *menu = w->ClassificationInterviews1;
    QVERIFY(menu && !menu->actions().isEmpty());
    menu->actions().at(0)->trigger();
    QVERIFY(shown);
    QVERIFY(add);
    QVERIFY(view);
    QVERIFY(del);
    QVERIFY(copy);
    QVERIFY(boxes.texts().isEmpty());
    w->hide();
  }

  // Type-1 forms become menu actions named ClassificationForm1, ClassificationForm2, …; the type-2
  // row must not appear.
  void theSitesInterviewFormsAreListed() {
    QList<QPair<bool, bool>> calls;
    RegisterShowAssessmentSelection([&calls](bool useDefault, bool prea) {
      calls.append({useDefault, prea});
      return 1;
    });
    s->execute(QStringLiteral("INSERT INTO cfg_userdef_forms (FORM_TYPE, FORM_NAME, FORM_DFM, UNIQUEKEY) VALUES "
                              "(1, 'Intake & Release Interview', NULL, 'TESTUSERFORM0000000002'), "
                              "(2, 'Not An Interview', NULL, 'TESTUSERFORM0000000003')"));
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    QMenu *menu = w->ClassificationInterviews1;
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("Classification Interview(s)"));
    QStringList names, captions;
    // Object names and captions are gathered in menu order.
    for (QAction *a : menu->actions()) {
      names << a->objectName();
      captions << a->text();
    }
    QCOMPARE(names, (QStringList{QStringLiteral("ClassificationForm1"), QStringLiteral("ClassificationForm2")}));
    // The '&' of the form name is doubled in the caption, so Qt shows it literally instead of as a
    // mnemonic.
    QCOMPARE(captions, (QStringList{QStringLiteral("Short Classification Interview"),
                                    QStringLiteral("Intake && Release Interview")}));
    QVERIFY(w->actAssessment->isVisible());
    // The second entry is the inserted form. Triggering it must call the hook once with {false,
    // false}.
    menu->actions().at(1)->trigger();
    QCOMPARE(calls, (QList<QPair<bool, bool>>{{false, false}}));
    // A form renamed in the configuration meanwhile is not found.
    s->execute(QStringLiteral("UPDATE cfg_userdef_forms SET FORM_NAME = 'Renamed' WHERE UNIQUEKEY = 'TESTUSERFORM0000000002'"));
    // The configuration dataset is refreshed so the lookup sees the new name, not its cached rows.
    dtmJAILCFG->qryCfg_UserDef_Forms.refresh();
    // This time the hook is not called (still one call), and one box with the expected text is
    // raised.
    menu->actions().at(1)->trigger();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(boxes.texts().value(0),
             QStringLiteral("The asoicated form was not found.  Please ensure the jail configuration has not been changed."));
    w->hide();
  }

  void theDefaultInterviewsCanBeHidden() {
    // With ShowDefaultAssessmentForm off, the default and PREA interviews are hidden; the suicide
    // test stays visible.
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("ShowDefaultAssessmentForm"), false);
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    QVERIFY(!w->actAssessment->isVisible());
    QVERIFY(!w->actDefaultClassificationInterviewPREA->isVisible());
    QVERIFY(w->actSuicideTest->isVisible());
    // Written back to true because dtmSharedINI is global and later tests would otherwise read
    // false.
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("ShowDefaultAssessmentForm"), true);
    w->hide();
  }

  void cicWanted_data() {
    // 0 leaves the data module without a service. 1 installs one that reports not OK. 2 installs
    // one that reports OK but whose log-in throws.
    QTest::addColumn<int>("service");  // 0 none, 1 not OK, 2 OK with a failing log-in
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("notOkCalls");
    // With no usable service, only the unavailable message is shown and SetServiceIsNotOk is never
    // called.
    QTest::addRow("no service") << 0 << QStringList{"CIC Service is unavailable."} << 0;
    QTest::addRow("service not OK") << 1 << QStringList{"CIC Service is unavailable."} << 0;
    QTest::addRow("log-in fails")
        << 2
        << QStringList{"There was a problem establishing a link to the CIC Service. Please verify your Web Services "
                       "configuration is correct and try again.\r\n\r\n[The remote name could not be resolved]"}
        << 1;
  }
  void cicWanted() {
    QFETCH(int, service);
    QFETCH(QStringList, messages);
    QFETCH(int, notOkCalls);
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    // The object is always built but only installed when service is non-zero. With 0 its counters
    // stay at 0 and still satisfy the notOkCalls column.
    auto cic = std::make_shared<CicServiceDouble>();
    cic->ok = service == 2;
    // Every row's log-in would fail; only row 2 gets far enough to try it.
    cic->failLogin = true;
    if (service) s->dm().cicService = cic;
    hv::ui::Action::updateAll();
    // The button is offered only when an installed service reports OK.
    QCOMPARE(w->fraKRInmRecView1->btnCicWanted->isEnabled(), service == 2);
    // Cleared so that any text afterwards proves the replies were refreshed during this click.
    w->fraKRInmRecView1->lblLastRefreshed->clear();
    boxes.clear();
    // Calls the handler directly; the responder collects every box it raises.
    w->CicWantedClick();
    QCOMPARE(boxes.texts(), messages);
    // A failed log-in marks the service not OK exactly once; the other rows never reach the
    // log-in.
    QCOMPARE(cic->notOkCalls, notOkCalls);
    // The replies are refreshed whenever the service was there to ask.
    QCOMPARE(!w->fraKRInmRecView1->lblLastRefreshed->text().isEmpty(), service == 2);
    hv::ui::Action::updateAll();
    // In every row the button ends disabled. Row 2's ok flag was turned off by the failed log-in.
    QVERIFY(!w->fraKRInmRecView1->btnCicWanted->isEnabled());
    w->hide();
  }

  // The five warning boxes of the Specials page: red when ticked, the
  // button face of their group when not, as the officer sees them and
  // after a click on each.
  void warningBoxesShowRedOrTheButtonFace() {
    // Only VIOLENT is set, so at first that box alone must show red.
    const QString b = s->demoBooking();
    s->execute(QStringLiteral("UPDATE KARROW SET SUICIDEW = 0, ESCAPERISK = 0, SEXOFFENDER = 0, VIOLENT = 1, "
                              "SexualPredator = 0 WHERE BOOKNO = :b"),
               {{"b", b}});
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    f.pgcClassification->setCurrentWidget(f.tsSpecials);
    // The group box's active Button colour is what an unticked box is expected to show. Valid and
    // non-black rules out an unset palette.
    const QColor face = f.grpbxSpecial->palette().color(QPalette::Active, QPalette::Button);
    QVERIFY(face.isValid());
    QVERIFY(face != QColor(Qt::black));
    // What the box shows at its right end, beside its caption.
    auto shown = [](QCheckBox *box) {
      const QImage img = box->grab().toImage();
      return img.pixelColor(img.width() - 3, img.height() / 2);
    };
    const QList<QCheckBox *> five{f.dbchkSuicide, f.dbChkEscaperisk, f.dbchkbxSexOffender, f.dbchkbxViolent,
                                  f.dbchkbxSexPredator};
    // Before any click: Violent red, the other four the group's button face.
    for (QCheckBox *box : five) {
      QApplication::processEvents();
      QCOMPARE(shown(box), box == f.dbchkbxViolent ? QColor(Qt::red) : face);
    }
    // Each box is toggled once. Its colour must follow the new state: a box that was ticked turns
    // to the face, one that was not turns red.
    for (QCheckBox *box : five) {
      const bool was = box->isChecked();
      // Clicked 8 px from the left edge, on the indicator, so the click toggles the box.
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
      QCOMPARE(box->isChecked(), !was);
      QCOMPARE(shown(box), was ? face : QColor(Qt::red));
    }
    // The clicks' changes to the booking are discarded so nothing of them is stored.
    s->dm().tblKarrow.cancel();
    w->hide();
  }

  // The Special Requirements tab lists the active requirements; Inactive
  // lists those that start later or have ended, and Active again the
  // others.
  void specialRequirementsActiveOrInactive() {
    const QString b = s->demoBooking();
    // The requirements link to the booking's KARROW UNIQUEKEY, not its booking number.
    const QString key = s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toString();
    // All rows are removed, so only the three below can be listed.
    s->execute(QStringLiteral("DELETE FROM KRSpecialRequirements"));
    const QDate today = QDate::currentDate();
    // Turns a date into 'yyyy-MM-dd 00:00:00', the form in which the start and end dates are
    // stored.
    auto day = [](const QDate &d) { return QVariant(d.toString(Qt::ISODate) + QStringLiteral(" 00:00:00")); };
    // One row with no dates (active), one that ended 2 days ago and one starting in 3 days; the
    // Comments column repeats the key.
    const struct {
      const char *key;
      QVariant start, end;
    } rows[] = {{"TestSpecReqNow00000001", QVariant(), QVariant()},
                {"TestSpecReqEnded000001", day(today.addDays(-20)), day(today.addDays(-2))},
                {"TestSpecReqLater000001", day(today.addDays(3)), QVariant()}};
    for (const auto &r : rows)
      s->execute(QStringLiteral("INSERT INTO KRSpecialRequirements (UniqueKey, FK_KRUniqueKey, StartDate, EndDate, Comments) "
                                "VALUES (:u, :k, :s, :e, :u)"),
                 {{"u", QString::fromLatin1(r.key)}, {"k", key}, {"s", r.start}, {"e", r.end}});
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    w->NavigateTabs(TfrmKRInmRecView::tiSpecialRequirements);
    QButtonGroup *choice = w->fraKRInmRecView1->rgActiveSpecialRequirements;
    // Walks the requirements query from first to last and sorts the keys, so the comparison
    // ignores the order of the grid.
    auto listed = [&] {
      QStringList keys;
      hv::db::DataSet &q = s->dm().qrySpecialRequirements;
      for (q.first(); !q.eof(); q.next()) keys << q.fieldByName(QStringLiteral("UniqueKey")).asString();
      keys.sort();
      return keys;
    };
    QCOMPARE(choice->button(0)->text(), QStringLiteral("Active"));
    QCOMPARE(choice->button(1)->text(), QStringLiteral("Inactive"));
    QCOMPARE(listed(), QStringList{QStringLiteral("TestSpecReqNow00000001")});
    // Inactive must list both the ended row and the not-yet-started one; Active again lists only
    // the undated row.
    QTest::mouseClick(choice->button(1), Qt::LeftButton);
    QCOMPARE(listed(), (QStringList{QStringLiteral("TestSpecReqEnded000001"), QStringLiteral("TestSpecReqLater000001")}));
    QTest::mouseClick(choice->button(0), Qt::LeftButton);
    QCOMPARE(listed(), QStringList{QStringLiteral("TestSpecReqNow00000001")});
    QCOMPARE(boxes.texts(), QStringList());
    w->hide();
  }

  // Last Reclass and Release Date are dates typed as text. Another
  // workstation stores a date while the officer sees none: his first key
  // (a digit, or "/" for today) is refused
  // once (the real box, which takes the focus from the window while it is
  // up), the field shows the stored date, and Save So Far (or Save And
  // Exit) stores nothing of the key and writes no audit row.
  void dateTypedOverADateStoredElsewhere_data() {
    // field is the KARROW column behind the edit, key the first key typed, andExit which save
    // action is tried.
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("andExit");
    QTest::newRow("Last Reclass, Save So Far") << "LASTRECLASSDATE" << int(Qt::Key_1) << false;
    QTest::newRow("Last Reclass, Save And Exit") << "LASTRECLASSDATE" << int(Qt::Key_1) << true;
    // "/" alone is today's date, when the field takes it.
    QTest::newRow("Release Date, today's key") << "RELDATE" << int(Qt::Key_Slash) << false;
  }
  void dateTypedOverADateStoredElsewhere() {
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(bool, andExit);
    const QString b = s->demoBooking();
    const auto stored = [&] {
      return s->scalar(QStringLiteral("SELECT %1 FROM KARROW WHERE BOOKNO = :b").arg(field), {{"b", b}});
    };
    // Emptied first, so the window opens showing no date in the field.
    s->execute(QStringLiteral("UPDATE KARROW SET %1 = NULL WHERE BOOKNO = :b").arg(field), {{"b", b}});
    std::unique_ptr<TfrmKRInmRecView> w;
    {
      // This responder lives only for the open. Once it goes, a box raised later is a real
      // QMessageBox, which the timer below answers.
      hv::ui::ScopedMessageResponder opening;
      w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    }
    QVERIFY(w);
    const bool release = field == QLatin1String("RELDATE");
    {
      // No web service configured here: the Release tab says so.
      hv::ui::ScopedMessageResponder entering;
      w->NavigateTabs(release ? TfrmKRInmRecView::tiRelease : TfrmKRInmRecView::tiClassification);
    }
    // The window must be active for the key to reach the edit and for the real box to take the
    // focus from it.
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    hv::ui::DBEdit *last = release ? w->fraKRInmRecView1->dedDateOfRelease : w->fraKRInmRecView1->dedLastReclassDate;
    QVERIFY(last->isVisible() && !last->isReadOnly());
    // Guards that the window did not already load a 2026 date before the stored value changes
    // behind it.
    QVERIFY(!last->text().contains(QLatin1String("2026")));
    // The date is stored on the row without the window knowing, as another workstation would.
    s->execute(QStringLiteral("UPDATE KARROW SET %1 = '2026-12-01 00:00:00' WHERE BOOKNO = :b").arg(field), {{"b", b}});
    // Baseline count of all audit rows, compared at the end to prove nothing was written.
    const int auditRows = s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    // Every box that comes up is read and answered with OK.
    QStringList told;
    // Every 10 ms the timer looks for a visible modal QMessageBox, records its text and presses
    // OK. Until a box is up it does nothing.
    QTimer answering;
    answering.setInterval(10);
    connect(&answering, &QTimer::timeout, this, [&told] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      told << box->text();
      QAbstractButton *ok = hv::test::findButton(box, QStringLiteral("OK"));
      // A QVERIFY inside the lambda only returns from the lambda. A missing OK button shows as the
      // comparisons below failing.
      QVERIFY(ok);
      ok->click();
    });
    answering.start();
    last->setFocus();
    // The int column is cast back to Qt::Key, so one row types '1' and another '/'.
    QTest::keyClick(last, Qt::Key(key));
    QApplication::processEvents();
    // Exactly one box, with the other-user message: the key was refused.
    QCOMPARE(told, QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not saved.")});
    // The edit shows the stored value in month/day/year form: '2026-12-01 00:00:00' becomes
    // "12/1/2026".
    QCOMPARE(last->text(), QStringLiteral("12/1/2026"));
    // The officer leaves the field and saves.
    QTest::keyClick(last, Qt::Key_Tab);
    QVERIFY(!last->hasFocus());
    hv::ui::Action::updateAll();
    // Nothing of the key was taken: the edit begun for it was given up, and
    // the save is not offered (nothing to store); its key pressed anyway
    // does nothing.
    QCOMPARE(w->Booking().state(), hv::db::DataSetState::Browse);
    hv::ui::Action *save = andExit ? w->actSaveAndExit : w->actSaveInmateSoFar;
    QVERIFY(!save->isEnabled());
    // Alt+E or Alt+S is pressed anyway; with the action disabled, no save runs and no second box
    // appears.
    QTest::keyClick(w.get(), andExit ? Qt::Key_E : Qt::Key_S, Qt::AltModifier);
    QApplication::processEvents();
    answering.stop();
    QCOMPARE(told.size(), 1);
    QCOMPARE(w->Booking().state(), hv::db::DataSetState::Browse);
    // Save And Exit did not close the window, since no save took place.
    QVERIFY(w->isVisible());
    // The value stored by the other workstation is untouched.
    QCOMPARE(stored().toString(), QStringLiteral("2026-12-01 00:00:00"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), auditRows);
    w->hide();
  }

  // The booking starts not public. The first double-click makes it "Public Record" and stores
  // true; the second turns it back and stores false.
  void publicRecordLabelTogglesTwice() {
    const QString b = s->demoBooking();
    s->execute(QStringLiteral("UPDATE KARROW SET PublicRecord = 0 WHERE BOOKNO = :b"), {{"b", b}});
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    QVERIFY(w);
    QLabel *label = w->fraKRInmRecView1->lblPublicRecord;
    hv::ui::Action::updateAll();
    QVERIFY(label->isEnabled());
    const QStringList expected{"Public Record", "Not Public Record"};
    for (int i = 0; i < 2; ++i) {
      QTest::mouseDClick(label, Qt::LeftButton);
      QCOMPARE(label->text(), expected[i]);
      // The column is read back after each double-click, so each toggle is stored at once, not
      // only on a later save.
      QCOMPARE(s->scalar(QStringLiteral("SELECT PublicRecord FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toBool(), i == 0);
    }
    QCOMPARE(boxes.texts(), QStringList());
    w->hide();
  }

  void publicRecordRefusedByAnotherProgramsLock() {
    const QString b = s->demoBooking();
    s->execute(QStringLiteral("UPDATE KARROW SET PublicRecord = 0 WHERE BOOKNO = :b"), {{"b", b}});
    // The lock below is taken on the booking's KARROW row by its UNIQUEKEY.
    const QString key = s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toString();
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    QVERIFY(w);
    hv::ui::Action::updateAll();
    // Holds the booking row on its own connection to the jail database for as long as `held`
    // lives, i.e. to the end of this test.
    record_actions_test::RowHeldElsewhere held(s->karrow().suite().jailConnectionString(), QStringLiteral("KARROW"), key);
    // The test only proceeds once the lock was actually taken.
    QVERIFY(held.ok());
    boxes.clear();
    QLabel *label = w->fraKRInmRecView1->lblPublicRecord;
    QTest::mouseDClick(label, Qt::LeftButton);
    // The officer hears of the lock; nothing changed, the row is browsing.
    QCOMPARE(boxes.texts().size(), 1);
    QCOMPARE(label->text(), QStringLiteral("Not Public Record"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT PublicRecord FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toBool(), false);
    QCOMPARE(w->Booking().state(), hv::db::DataSetState::Browse);
    w->hide();
  }

  // editable is true only for the full-access officer on a current booking. Released, view-only
  // and the limited officer all expect the add actions disabled.
  void visitAndWatchActionsAreReachableAndFollowTheRights_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("editable");  // the add actions of an editable record with every right
    QTest::addRow("FA current") << "DEMO_FA" << int(Mode::Current) << true;
    QTest::addRow("FA released") << "DEMO_FA" << int(Mode::Released) << false;
    QTest::addRow("FA view only") << "DEMO_FA" << int(Mode::ViewOnly) << false;
    QTest::addRow("limited officer") << "DEMO_LA" << int(Mode::Current) << false;
  }
  void visitAndWatchActionsAreReachableAndFollowTheRights() {
    QFETCH(QString, login);
    QFETCH(int, mode);
    QFETCH(bool, editable);
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(login, Mode(mode));
    QVERIFY(w);
    // Both tabs are entered so that the actions of both pages are built before they are looked
    // for.
    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    w->NavigateTabs(TfrmKRInmRecView::tiSpecialRequirements);
    hv::ui::Action::updateAll();
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    // Each action has its button in the window.
    for (hv::ui::Action *a : {w->actAddWatch, w->actEditWatch, w->actSuspendWatch, w->actWatchComplete,
                              w->actPrintWatch, w->actAddVisitRestriction, w->actEditVisitRestriction,
                              w->actCancelVisitRestriction, w->actScheduleVisits}) {
      bool shown = false;
      for (auto *b : w->findChildren<hv::ui::ActionButton *>())
        if (b->action() == a) shown = true;
      QVERIFY2(shown, qPrintable(a->text()));
      QVERIFY(!w->pendingActions.contains(a));
    }
    QCOMPARE(w->actAddWatch->isEnabled(), editable);
    QCOMPARE(w->actAddVisitRestriction->isEnabled(), editable);
    // The generic grid's own add command follows the same rights as the add actions above.
    QCOMPARE(f.fraKRGenericGrid9.add->isEnabled(), editable);
    QVERIFY(!w->pendingActions.contains(f.fraKRGenericGrid9.add));
    // The related officer log's view is always offered; its add and delete are not.
    QVERIFY(f.fraKRGenericGrid7.view->isEnabled());
    QVERIFY(f.fraKRGenericGrid7.buttons->bbAddRecord->isHidden());
    QCOMPARE(hv::ui::ambiguousShortcuts(w.get()), QStringList());
    w->hide();
  }

  void visitationStatusFollowsTheBooking_data() {
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("caption");
    QTest::addRow("allowed") << true << "Visitation Allowed";
    QTest::addRow("restricted") << false << "Visitation Restricted";
  }
  void visitationStatusFollowsTheBooking() {
    QFETCH(bool, allowed);
    QFETCH(QString, caption);
    const QString b = s->demoBooking();
    // ALLOWVISIT is set before opening, so the label's caption is taken from the stored flag.
    s->execute(QStringLiteral("UPDATE KARROW SET ALLOWVISIT = :a WHERE BOOKNO = :b"), {{"a", allowed}, {"b", b}});
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    QCOMPARE(w->fraKRInmRecView1->lblVisitationStatus->text(), caption);
    w->hide();
  }

  // A new movement whose window is cancelled must leave no "Add Move Record" audit row.
  void addingAMovementThatIsCancelledWritesNoAuditRow() {
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiTransportation);
    hv::ui::Action::updateAll();
    QVERIFY(w->fraKRInmRecView1->fraKRGenericGrid1.add->isEnabled());
    bool closed = false;
    // Polls every 20 ms until a modal QDialog is up, then rejects it. It is a std::function so it
    // can re-arm itself by name.
    std::function<void()> closeIt = [&] {
      if (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *d = qobject_cast<QDialog *>(modal)) {
          d->reject();
          closed = true;
          return;
        }
      }
      QTimer::singleShot(20, closeIt);
    };
    QTimer::singleShot(20, closeIt);
    // The command runs its modal window to the end; the timer above closes it from inside that
    // loop.
    QVERIFY(w->fraKRInmRecView1->fraKRGenericGrid1.add->execute());
    QVERIFY(closed);
    QCOMPARE(audits(QStringLiteral("Add Move Record")), 0);
    w->hide();
  }

  // A movement added and saved (Save And Exit, the past-date question
  // answered yes) is audited once, "Add Move Record" with its own number.
  void addingAMovementThatIsSavedWritesItsAuditRow() {
    // Four yes answers are queued, enough for the past-date question and any other box the save
    // raises.
    hv::ui::ScopedMessageResponder boxes(QList<int>(4, hv::ui::mrYes));
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiTransportation);
    hv::ui::Action::updateAll();
    QVERIFY(w->fraKRInmRecView1->fraKRGenericGrid1.add->isEnabled());
    QString moveNo;
    // The movement number is read from the new row before saving, so it can be matched against the
    // table afterwards.
    hv::test::whenModal([&](QWidget *m) {
      auto *frame = m->findChild<TfraTrasportation *>();
      QVERIFY(frame);
      moveNo = frame->qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("MOVENO")).asString();
      hv::ui::Action::updateAll();
      QVERIFY(frame->actSaveAndExit->execute());
      QApplication::processEvents();
      // If Save And Exit left the window up, it is rejected so execute below can return.
      if (m->isVisible())
        if (auto *d = qobject_cast<QDialog *>(m)) d->reject();
    });
    QVERIFY(w->fraKRInmRecView1->fraKRGenericGrid1.add->execute());
    QVERIFY(!moveNo.isEmpty());
    // xsKRNO is the open booking's number; the saved movement must be stored once under it.
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE MOVENO = :m AND BOOKNO = :b"),
                       {{"m", moveNo}, {"b", s->dm().xsKRNO}})
                 .toInt(),
             1);
    QCOMPARE(audits(QStringLiteral("Add Move Record")), 1);
    // The audit row's KEY3 must be the new movement's number.
    QCOMPARE(s->scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = 'Add Move Record'")).toString(), moveNo);
    w->hide();
  }

  // A movement added from the Transportation tab shows the inmate as a
  // stored movement does: his name, race, sex, date of birth and SSN, from
  // the moment it is added and after Save So Far.
  void addedMovementShowsTheInmate() {
    hv::ui::ScopedMessageResponder boxes(QList<int>(4, hv::ui::mrYes));
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    const QString book = s->dm().xsKRNO;
    // The expected list holds the four name and code columns trimmed, then the placeholders "DOB"
    // and "SSN". Those two fields are checked only for being filled.
    QStringList expected;
    for (const char *column : {"LNAME", "FNAME", "RACE", "SEX"})
      expected << s->scalar(QStringLiteral("SELECT %1 FROM KARROW WHERE BOOKNO = :b").arg(QLatin1String(column)),
                            {{"b", book}})
                      .toString()
                      .trimmed();
    expected << QStringLiteral("DOB") << QStringLiteral("SSN");
    // The demo booking must have a name, a date of birth and an SSN, or the comparison would prove
    // nothing.
    QVERIFY2(!expected.first().isEmpty(), "the demo booking has a name");
    QVERIFY(!s->scalar(QStringLiteral("SELECT DOB FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).isNull());
    QVERIFY(!s->scalar(QStringLiteral("SELECT SSN FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString().isEmpty());
    w->NavigateTabs(TfrmKRInmRecView::tiTransportation);
    hv::ui::Action::updateAll();
    QStringList added, saved;
    hv::test::whenModal([&](QWidget *m) {
      // Reads the window's four line edits, or "no edtX" if an edit is absent. Then for edtDOB and
      // edtSSN it gives "DOB"/"SSN" when filled ("edtDOB".mid(3) is "DOB") and "empty" when not.
      auto shown = [m] {
        QStringList out;
        for (const char *name : {"edtLastName", "edtFirstName", "edtRace", "edtSex"}) {
          auto *e = m->findChild<QLineEdit *>(QLatin1String(name));
          out << (e ? e->text().trimmed() : QStringLiteral("no %1").arg(QLatin1String(name)));
        }
        for (const char *name : {"edtDOB", "edtSSN"}) {
          auto *e = m->findChild<QLineEdit *>(QLatin1String(name));
          out << (e && !e->text().trimmed().isEmpty() ? QString::fromLatin1(name).mid(3) : QStringLiteral("empty"));
        }
        return out;
      };
      // Read as soon as the movement is added, before any save.
      added = shown();
      hv::ui::Action::updateAll();
      // Save So Far is clicked only through ClickEnabled; the second read then shows the inmate
      // after the save.
      recordview_test::ClickEnabled(hv::test::findButton(m, QStringLiteral("Save So Far")));
      QApplication::processEvents();
      saved = shown();
      if (m->isVisible())
        if (auto *d = qobject_cast<QDialog *>(m)) d->reject();
    });
    QVERIFY(w->fraKRInmRecView1->fraKRGenericGrid1.add->execute());
    QCOMPARE(added, expected);
    QCOMPARE(saved, expected);
    w->hide();
  }

  void workLogButtonOpensTheWorkLog() {
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    QString shownTitle;
    // Same polling pattern as above. The class name of the first modal dialog is recorded, then
    // the dialog is rejected.
    std::function<void()> closeIt = [&] {
      if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        shownTitle = d->metaObject()->className();
        d->reject();
        return;
      }
      QTimer::singleShot(20, closeIt);
    };
    QTimer::singleShot(20, closeIt);
    w->bbWorkLog->click();
    // The work log button must open a dialog of class TfrmWorkLog.
    QCOMPARE(shownTitle, QStringLiteral("TfrmWorkLog"));
    w->hide();
  }

  void jurisdictionWithUnsavedChangesAsksFirst() {
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    hv::db::DataSet &b = w->Booking();
    // The booking is put into edit with a changed religion, so the jurisdiction command has
    // unsaved changes to ask about.
    b.edit();
    b.fieldByName(QStringLiteral("RELIGION")).setValue(QStringLiteral("CHANGED"));
    boxes.clear();
    // Cancel is the only queued answer, given to the save-first question.
    boxes.addAnswer(hv::ui::mrCancel);
    hv::ui::Action::updateAll();
    QVERIFY(w->actChangeJurisdiction->execute());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral(
                                "Entering the Jurisdiction Billing form will Save all changes.\r\nSave Changes and continue?")});
    // Cancel: the change stays unsaved, nothing opened.
    QCOMPARE(b.state(), hv::db::DataSetState::Edit);
    QVERIFY(!QApplication::activeModalWidget());
    // The change is dropped so it is not posted when the window goes.
    b.cancel();
    w->hide();
  }

  void trustyBoxPostsAnEditedBooking() {
    const QString b = s->demoBooking();
    s->execute(QStringLiteral("UPDATE KARROW SET TRUSTY = 0 WHERE BOOKNO = :b"), {{"b", b}});
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    QCheckBox *box = w->fraKRInmRecView1->chkbxTrusty;
    // Enabled by hand so the click reaches the box whatever the officer's rights.
    box->setEnabled(true);
    // The booking is already in edit when the box is clicked. The click must post it, leaving
    // Browse and TRUSTY stored as 1.
    w->Booking().edit();
    box->click();
    QCOMPARE(w->Booking().state(), hv::db::DataSetState::Browse);
    QCOMPARE(s->scalar(QStringLiteral("SELECT TRUSTY FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toBool(), true);
    w->hide();
  }

  // Choosing a work-release type stores its colour with the booking and
  // shows it; clearing the type clears the colour box and keeps the stored
  // colour.
  void workReleaseColour_data() {
    QTest::addColumn<QString>("type");  // empty: the type cleared
    QTest::addRow("type chosen") << "NIGHT";
    QTest::addRow("type cleared") << "";
  }
  void workReleaseColour() {
    QFETCH(QString, type);
    const QString b = s->demoBooking();
    // Work release starts as type DAY with colour '111', so both the chosen and the cleared case
    // start from a known stored colour.
    s->execute(QStringLiteral("UPDATE KARROW SET WORKRELEASE = 1, WORKRELTYPE = 'DAY', workrelcolor = '111' WHERE BOOKNO = :b"),
               {{"b", b}});
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    // The colour box shows the stored '111' when the window opens.
    QCOMPARE(f.dlstWorkRelColors->currentText(), QStringLiteral("111"));
    hv::ui::DBLookupCombo *combo = f.dlstWorkRelease;
    if (type.isEmpty()) {
      combo->clearValue();
    } else {
      hv::db::DataSet *types = combo->lookupTable();
      int row = -1;
      // Finds the lookup table row whose WORKRELTYPE equals `type`. The loop stops at the first
      // match; -1 means not found.
      for (int r = 0; r < types->recordCount() && row < 0; ++r)
        if (types->valueAt(r, types->fieldByName(QStringLiteral("WORKRELTYPE")).index()).toString() == type) row = r;
      QVERIFY(row >= 0);
      combo->pick(row);
    }
    // Posted so the stored colour can be read back from KARROW.
    w->Booking().post();
    // A chosen type stores its CFGWORKREL colour. A cleared type keeps '111' stored while the
    // colour box shows an empty string.
    const QString colour = type.isEmpty()
                               ? QStringLiteral("111")
                               : s->scalar(QStringLiteral("SELECT COLOR FROM CFGWORKREL WHERE WORKRELTYPE = :t"), {{"t", type}})
                                     .toString();
    QCOMPARE(s->scalar(QStringLiteral("SELECT workrelcolor FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toString(), colour);
    QCOMPARE(f.dlstWorkRelColors->currentText(), type.isEmpty() ? QString() : colour);
    w->hide();
  }

  // "Inmate Worker Cleared": checking stamps the time; unchecking asks the
  // reason (preset with the officer) and takes the inmate off his programs,
  // or checks the box again when cancelled.
  void inmateWorkerCleared_data() {
    // clearedBefore is the stored state when the window opens; accept is the answer to the reason
    // box, used only when unchecking.
    QTest::addColumn<bool>("clearedBefore");
    QTest::addColumn<bool>("accept");
    QTest::addRow("checked") << false << true;
    QTest::addRow("unchecked, reason given") << true << true;
    QTest::addRow("unchecked, cancelled") << true << false;
  }
  void inmateWorkerCleared() {
    QFETCH(bool, clearedBefore);
    QFETCH(bool, accept);
    const QString b = s->demoBooking();
    const QString stamp = QStringLiteral("2026-01-02 08:00:00");
    // TRUSTY is set so the cleared box is offered. The stamp is stored only when the row starts
    // cleared.
    s->execute(QStringLiteral("UPDATE KARROW SET TRUSTY = 1, ClearForWorkProgram = :c, ClearForWorkProgramTimeStamp = :t "
                              "WHERE BOOKNO = :b"),
               {{"c", clearedBefore}, {"t", clearedBefore ? QVariant(stamp) : QVariant()}, {"b", b}});
    const QString inmate = s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toString();
    // One program assignment, which must be marked removed with the given reason only when the
    // clearance is released.
    s->execute(QStringLiteral("INSERT INTO InmateProgramAssignments (InmateFKey, AssignedOn, UniqueKey) "
                              "VALUES (:i, '2026-01-01 08:00:00', 'TESTPROGRAMASSIGNMENT1')"),
               {{"i", inmate}});
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    QCheckBox *box = w->fraKRInmRecView1->chkbxTrusteeCleared;
    QVERIFY(box->isEnabled() && box->isVisible());
    QCOMPARE(box->isChecked(), clearedBefore);
    QString preset, caption;
    bool asked = false;
    // Takes the reason box, if one comes up. It records the caption and the preset text, saves a
    // screenshot, types the reason and then accepts or rejects.
    hv::test::whenModal([&](QWidget *d) {
      auto *memo = qobject_cast<QInputDialog *>(d);
      if (!memo) return;
      asked = true;
      caption = memo->windowTitle();
      preset = memo->textValue();
      hv::test::saveScreenshot(memo, QStringLiteral("record-view-clearance-released-memo"));
      memo->setTextValue(QStringLiteral("Left the kitchen detail"));
      accept ? memo->accept() : memo->reject();
    });
    // One second of slack before the click, so a stamp written within the same second still
    // counts.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // Clicked on the indicator, 8 px in from the left.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    w->Booking().post();
    QCOMPARE(asked, clearedBefore);
    // The box ends checked when it was just checked, or when the uncheck was cancelled. Before =
    // true with accept = false gives true, so the box is checked again.
    const bool clearedNow = !clearedBefore || !accept;
    QCOMPARE(box->isChecked(), clearedNow);
    QCOMPARE(s->scalar(QStringLiteral("SELECT ClearForWorkProgram FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toInt(),
             clearedNow ? 1 : 0);
    const QVariant storedStamp =
        s->scalar(QStringLiteral("SELECT ClearForWorkProgramTimeStamp FROM KARROW WHERE BOOKNO = :b"), {{"b", b}});
    const int removals =
        s->scalar(QStringLiteral("SELECT COUNT(*) FROM InmateProgramAssignments WHERE InmateFKey = :i AND RemovedOn IS NOT NULL "
                                 "AND RemovalReason = 'Left the kitchen detail'"),
                  {{"i", inmate}})
            .toInt();
    // Newly checked: the stamp must lie between one second before the click and one second after
    // now.
    if (!clearedBefore) {
      const QDateTime at = QDateTime::fromString(storedStamp.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      QVERIFY2(at >= before && at <= QDateTime::currentDateTime().addSecs(1), qPrintable(storedStamp.toString()));
    } else if (accept) {
      // Released with a reason: the stamp is emptied and the box is titled "Clearance Released
      // Memo".
      QVERIFY(storedStamp.isNull());
      QCOMPARE(caption, QStringLiteral("Clearance Released Memo"));
      // The officer's PerNo is read from the users table in EMPMAST. The preset reason must end
      // with it in brackets.
      const QString perNo = s->scalar(QStringLiteral("SELECT PerNo FROM [EMPMAST].dbo.[USERS] WHERE UserName = 'DEMO_FA'")).toString();
      QVERIFY(!perNo.isEmpty());
      QVERIFY2(preset.startsWith(QStringLiteral("Inmate clearance status removed by: ")) &&
                   preset.endsWith(QStringLiteral(" (") + perNo + u')'),
               qPrintable(preset));
    } else {
      // Cancelled: the earlier stamp stays as it was.
      QCOMPARE(storedStamp.toString(), stamp);
    }
    // The assignment is removed, with the typed reason, only when an uncheck was accepted.
    QCOMPARE(removals, clearedBefore && accept ? 1 : 0);
    w->hide();
  }

  // The movement grid's menu: only the cell movements, or every movement
  // not marked released; on an empty list nothing to filter.
  void transportationGridMenu() {
    const QString b = s->demoBooking();
    // A cell move and two others.
    s->execute(QStringLiteral("DELETE FROM KRMOVE WHERE BOOKNO = :b"), {{"b", b}});
    // Each row is number, MOVETYPE and RELEASED: one cell move 'C' and two 'O' moves, the third
    // marked released.
    const char *const rows[][3] = {{"1", "C", "0"}, {"2", "O", "0"}, {"3", "O", "1"}};
    for (const auto &r : rows)
      s->execute(QStringLiteral("INSERT INTO KRMOVE (BOOKNO, MOVENO, MOVEINT, MOVETYPE, RELEASED, UNIQUEKEY) "
                                "VALUES (:b, :n, :i, :t, :r, :k)"),
                 {{"b", b},
                  {"n", QStringLiteral("MOV000") + QLatin1String(r[0])},
                  {"i", QLatin1String(r[0]).toInt()},
                  {"t", QLatin1String(r[1])},
                  {"r", QLatin1String(r[2]).toInt()},
                  {"k", QStringLiteral("TESTMENUMOVE%1").arg(QLatin1String(r[0])).leftJustified(22, u'0')}});
    const int all = 3;
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiTransportation);
    hv::db::DataSet &moves = s->dm().qryKRMove;
    QCOMPARE(moves.recordCount(), all);
    // The movement grid's menu holds exactly two entries.
    QCOMPARE(w->pmTransportation->actions().size(), 2);
    // Filters to cell moves: one row, of type 'C'. The two entries are checked as alternatives.
    w->miShowCellMovements->trigger();
    QCOMPARE(moves.recordCount(), 1);
    QCOMPARE(moves.fieldByName(QStringLiteral("MOVETYPE")).asString(), QStringLiteral("C"));
    QVERIFY(w->miShowCellMovements->isChecked() && !w->miShowAllMovements->isChecked());
    // Show All: the movements of a booking not released, every one here.
    w->miShowAllMovements->trigger();
    QCOMPARE(moves.recordCount(), all);
    QVERIFY(w->miShowAllMovements->isChecked() && !w->miShowCellMovements->isChecked());
    QVERIFY(boxes.texts().isEmpty());
    // An empty list: nothing to filter on.
    s->execute(QStringLiteral("DELETE FROM KRMOVE WHERE BOOKNO = :b"), {{"b", b}});
    // Entering the tab again reloads the now empty list before the filter is tried.
    w->NavigateTabs(TfrmKRInmRecView::tiTransportation);
    w->miShowCellMovements->trigger();
    // On an empty list the cell filter only reports that there is nothing to filter, and its entry
    // stays unchecked.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("There are no records to filter on.")});
    QVERIFY(!w->miShowCellMovements->isChecked());
    w->hide();
  }

  void clearingTheClassificationCodeOrStatusClearsItsDescription_data() {
    QTest::addColumn<bool>("status");
    QTest::addRow("classification code") << false;
    QTest::addRow("inmate status") << true;
  }
  void clearingTheClassificationCodeOrStatusClearsItsDescription() {
    QFETCH(bool, status);
    const QString b = s->demoBooking();
    // Both codes and both descriptions start filled, so a cleared description can be told from an
    // untouched one.
    s->execute(QStringLiteral("UPDATE KARROW SET CLASSCODE = 'GP', CLASSCODEDESC = 'OLD', INMATESTATUS = 'PT', "
                              "INMATESTATUSDESC = 'OLD' WHERE BOOKNO = :b"),
               {{"b", b}});
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    // The data row picks the inmate status look-up or the classification code look-up.
    hv::ui::DBLookupCombo *combo = status ? w->fraKRInmRecView1->lkplstInmateStatus : w->fraKRInmRecView1->wwDBLookupComboDlg1;
    // The officer empties the look-up: the clear itself begins the edit.
    combo->clearValue();
    hv::db::DataSet &row = w->Booking();
    QCOMPARE(row.state(), hv::db::DataSetState::Edit);
    // Emptying the code blanks the matching description column of the booking in the same edit.
    QCOMPARE(row.fieldByName(QLatin1String(status ? "INMATESTATUSDESC" : "CLASSCODEDESC")).asString(), QString());
    // The edit is cancelled so the blanked values are not stored.
    row.cancel();
    w->hide();
  }

  // protective picks the form. printed is what the hook reports, and only a printed form writes
  // its audit row.
  void confinementPlacementFormsPrintWithTheirAuditRow_data() {
    QTest::addColumn<bool>("protective");
    QTest::addColumn<bool>("printed");
    QTest::addRow("protective") << true << true;
    QTest::addRow("administrative") << false << true;
    QTest::addRow("not printed") << true << false;
  }
  void confinementPlacementFormsPrintWithTheirAuditRow() {
    QFETCH(bool, protective);
    QFETCH(bool, printed);
    QStringList reports;
    // Records each report name asked for and returns the row's printed flag as the print result.
    RegisterConfinementFormPrinter([&reports, printed](const QString &name) {
      reports << name;
      return printed;
    });
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    (protective ? w->actConfinementProtective : w->actConfinementAdministrative)->execute();
    // Each action asks for its own report: rptProtective or rptAdministrative.
    QCOMPARE(reports, QStringList{protective ? "rptProtective" : "rptAdministrative"});
    // The audit note is the fixed prefix plus the placement type, e.g. "…, Confinement Placement,
    // Protective".
    const QString note = QStringLiteral("Inmate Reports, Forms, Confinement Placement, ") +
                         (protective ? QStringLiteral("Protective") : QStringLiteral("Administrative"));
    QCOMPARE(audits(note), printed ? 1 : 0);
    w->hide();
  }
};

// The generated moc file is included right after, as Q_OBJECT classes declared in a .cpp file
// need.
RECORD_ACTIONS_TEST_MAIN(TestClassification)
#include "test_classification.moc"
