// The record-details window: the frame kinds (none, the visitor refresh
// with its audit row, a movement added on an empty list, a kind without a
// record), the hosted frame's calls in order, the grid colours of each tab,
// a failing colour rule warned once, and the "Working..." display centred
// on its owner.
#include <QLabel>
#include <QTest>
#include <QTextEdit>

#include "booking_data/dmKarrow.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "devices/links/linklibraries.h"
#include "movement/faTrasportation.h"
#include "platform/ui/action.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_view/fmDetails.h"
#include "recordview_fixture.h"
#include "support/uitest.h"

using recordview_test::Mode;

namespace {

// A hosted frame that records the window's calls in a log of the test's
// own, which outlives the frame.
class RecordingFrame : public QWidget, public IDetailFrameControl {
 public:
  // The frame binds `calls` to the caller's list by reference and owns nothing. The window may
  // delete the frame, so the list must outlive it, and its entries stay readable afterwards.
  explicit RecordingFrame(QStringList *log) : calls(*log) {}
  QStringList &calls;
  // Returned from OnContainerCloseQuery. When false, the window refuses to close;
  // hostedFrameCallsInOrder relies on this to see a refused close.
  bool allowClose = true;
  // The bool argument is written as 1 or 0, so opening in add mode logs "show:1", as the expected
  // logs in hostedFrameCallsInOrder require.
  void OnContainerShow(bool inAddMode) override { calls << QStringLiteral("show:%1").arg(inAddMode); }
  // Logs the modal result the window asks to close with. done(mrOk) logs "closeQuery:1" and
  // done(mrCancel) logs "closeQuery:2".
  bool OnContainerCloseQuery(int result) override {
    calls << QStringLiteral("closeQuery:%1").arg(result);
    return allowClose;
  }
  // The frame places itself: the parent is cast to TfrmDetails unchecked, so it must be given only
  // a details window. hostedFrameCallsInOrder checks that the frame's parent is then that window.
  void OnContainerSetup(QWidget *parent) override {
    calls << QStringLiteral("setup");
    static_cast<TfrmDetails *>(parent)->HostFrame(this);
  }
  // The last call of a full cycle, so a shown-and-closed frame logs four entries: setup, show,
  // closeQuery, afterHide.
  void OnContainerAfterHide() override { calls << QStringLiteral("afterHide"); }
};

// A test frame for a kind: hosted as the case frame is, it closes with
// `result` once shown (a real window, closed as its buttons would), after
// `work` (what the officer stores meanwhile).
void registerClosingFrame(int kind, int result, QStringList *log, std::function<void()> work = {}) {
  // `result`, `log` and `work` are captured by value because the registration outlives this call.
  // `log` must stay valid until cleanup unregisters the kind.
  RegisterDetailFrame(kind, [result, log, work](TfrmDetails &window, bool) {
    // The hook runs once the window is modal, so `work` writes while the window is shown and
    // before `done` closes it with `result`.
    hv::test::whenModal([result, work](QWidget *d) {
      if (work) work();
      static_cast<TfrmDetails *>(d)->done(result);
    });
    // ViewDetails returns this routine's value, so kinds() expects `result` back: 1 for a
    // registered OK frame.
    return window.ShowSelfPlacingFrame(new RecordingFrame(log));
  });
}

// Every kind a test may register. cleanup clears each one so that a registration made in one test
// cannot reach the next.
const QList<int> kFrameKinds{dfkProperty, dfkMedicalScreening, dfkCase, dfkEvent, dfkAllVictims};

// Expected grid colours as RGB triples, compared with QColor equality in colours().
const QColor aqua(0, 255, 255), yellow(255, 255, 0), red(255, 0, 0), silver(192, 192, 192), lime(0, 255, 0),
    gray(128, 128, 128);

}  // namespace

// Each test function gets a fresh suite and a freshly opened record view from init(), and
// cleanup() tears both down again.
class TestDetails : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  std::unique_ptr<TfrmKRInmRecView> w;

  // Counts the audit rows carrying `note2`. Tests read it before and after an action and compare
  // the difference.
  int audits(const QString &note2) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note2}}).toInt();
  }

 private slots:
  void init() {
    s = std::make_unique<recordview_test::RecordViewSuite>();
    // The person index's link library, for the visitor refresh.
    s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so"));
    // Absorbs any message box raised while the view opens, so opening never blocks on a dialog.
    hv::ui::ScopedMessageResponder boxes;
    w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
  }
  // Registrations and link libraries are process-wide, so they are cleared first. The window is
  // hidden and released before the suite that opened it.
  void cleanup() {
    for (int kind : kFrameKinds) RegisterDetailFrame(kind, nullptr);
    UnloadLinkLibraries();
    if (w) w->hide();
    w.reset();
    s.reset();
  }

  void kinds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("emptyTab");
    QTest::addColumn<bool>("registered");  // a test frame closing with OK (1)
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    const QStringList noRecord{QStringLiteral("There are no records available to view.")};
    auto missing = [](const char *what) { return QStringList{QLatin1String(what) + QStringLiteral(" is not available in this version.")}; };
    // Kinds 3 and 99 return 0 with no message: nothing is opened and nothing is said.
    QTest::addRow("3, a tab without details") << 3 << false << false << 0 << none;
    QTest::addRow("99, no such kind") << 99 << false << false << 0 << none;
    QTest::addRow("4, visitor") << 4 << false << false << 0 << none;
    // With the tab's rows deleted, the kind returns 2 and reports the no-record message instead of
    // opening anything.
    QTest::addRow("4, no visitor") << 4 << true << false << 2 << noRecord;
    QTest::addRow("8, no movement") << 8 << true << false << 2 << noRecord;
    // An unregistered frame kind returns 2 with "<what> is not available in this version." built
    // by `missing`.
    QTest::addRow("1, property frame not registered") << 1 << false << false << 2 << missing("The property record");
    QTest::addRow("2, screening frame not registered")
        << 2 << false << false << 2 << missing("The medical screening record");
    QTest::addRow("5, case frame not registered") << 5 << false << false << 2 << missing("The case record");
    QTest::addRow("5, no case, frame not registered") << 5 << true << false << 2 << missing("The case record");
    QTest::addRow("7, events frame not registered") << 7 << false << false << 2 << missing("The event record");
    QTest::addRow("12, victims list not registered")
        << 12 << false << false << 2 << missing("The list of all victims on the inmate's cases");
    QTest::addRow("1, property frame registered") << 1 << false << true << 1 << none;
    QTest::addRow("5, case frame registered") << 5 << false << true << 1 << none;
    // Registered but without a record, the frame is never shown. calls stays empty because result
    // is 2, not OK.
    QTest::addRow("5, no case, frame registered") << 5 << true << true << 2 << noRecord;
    QTest::addRow("7, events frame registered") << 7 << false << true << 1 << none;
  }
  void kinds() {
    QFETCH(int, kind);
    QFETCH(bool, emptyTab);
    QFETCH(bool, registered);
    QFETCH(int, result);
    QFETCH(QStringList, messages);
    TdtmKarrow &dm = s->dm();
    // Kinds 3 and 99 have no tab of their own and go to the info tab; every other kind is used
    // directly as the tab index, e.g. kind 8 navigates to tab 8.
    const int tab = kind == 3 || kind == 99 ? TfrmKRInmRecView::tiInfo : kind;
    if (emptyTab) {
      // All three tables are emptied for the book whatever the kind, so each emptyTab row finds
      // its own list empty.
      s->execute(QStringLiteral("DELETE FROM KRVISIT WHERE INM_BOOKNO = :b"), {{"b", dm.xsKRNO}});
      s->execute(QStringLiteral("DELETE FROM KRMOVE WHERE BOOKNO = :b"), {{"b", dm.xsKRNO}});
      s->execute(QStringLiteral("DELETE FROM KRCASE WHERE BOOKNO = :b"), {{"b", dm.xsKRNO}});
    }
    QStringList calls;
    // Registered before navigating, so the tab and its actions already see the frame.
    if (registered) registerClosingFrame(kind, hv::ui::mrOk, &calls);
    w->NavigateTabs(tab);
    // Counted after navigation, so only what ViewDetails writes is measured.
    const int before = audits(QStringLiteral("View Visitor Record"));
    const int allBefore = s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    hv::ui::ScopedMessageResponder boxes;
    QCOMPARE(ViewDetails(kind, false), result);
    QCOMPARE(boxes.texts(), messages);
    // The visitor is refreshed from the person index: one audit row, no
    // window. No other kind writes anything.
    QCOMPARE(audits(QStringLiteral("View Visitor Record")) - before, kind == 4 && !emptyTab ? 1 : 0);
    // A global count, so an audit row written under any other note would also fail the row.
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt() - allBefore,
             kind == 4 && !emptyTab ? 1 : 0);
    // A registered frame is shown only for a record.
    QCOMPARE(calls.size(), registered && result == hv::ui::mrOk ? 4 : 0);
    // The details window is gone once ViewDetails returns, whatever the kind or result.
    QVERIFY(!frmDetails);
  }

  void movementAddedOnAnEmptyList() {
    TdtmKarrow &dm = s->dm();
    s->execute(QStringLiteral("DELETE FROM KRMOVE WHERE BOOKNO = :b"), {{"b", dm.xsKRNO}});
    w->NavigateTabs(TfrmKRInmRecView::tiTransportation);
    QVERIFY(dm.qryKRMove.isEmpty());
    QString caption;
    bool hasFrame = false;
    hv::test::whenModal([&](QWidget *window) {
      caption = window->windowTitle();
      hasFrame = window->findChild<TfraTrasportation *>() != nullptr;
      // Every shortcut in the movement window must be unique.
      QCOMPARE(hv::ui::ambiguousShortcuts(window), QStringList());
      static_cast<TfrmDetails *>(window)->done(hv::ui::mrCancel);
    });
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    QCOMPARE(ViewDetails(dfkMovement, true), int(hv::ui::mrCancel));
    QVERIFY(hasFrame);
    // The caption starts with the new movement's number, which is only known to begin with "MOV".
    QVERIFY2(caption.startsWith(QStringLiteral("Transportation Record # [MOV")), qPrintable(caption));
    QVERIFY(caption.endsWith(QStringLiteral("] / Inmate: [%1] Book No # [%2 ]").arg(dm.xsInmateFullName, dm.xsKRNO)));
  }

  // The demo book keeps its movements here. Answering No to the question means no window is made
  // and mrCancel is returned.
  void movementRefusedAddReturnsCancel() {
    w->NavigateTabs(TfrmKRInmRecView::tiTransportation);
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo});
    QCOMPARE(ViewDetails(dfkMovement, true), int(hv::ui::mrCancel));
    QVERIFY(!frmDetails);
  }

  void movementInView() {
    TdtmKarrow &dm = s->dm();
    w->NavigateTabs(TfrmKRInmRecView::tiTransportation);
    QVERIFY(!dm.qryKRMove.isEmpty());
    // Read before the view so both the caption and the list's position afterwards can be checked
    // against it.
    const QString moveNo = dm.qryKRMove.fieldByName(QStringLiteral("MOVENO")).asString();
    QString caption;
    hv::test::whenModal([&](QWidget *window) {
      caption = window->windowTitle();
      hv::test::saveScreenshot(window, QStringLiteral("record-view-movement-details"));
      static_cast<TfrmDetails *>(window)->done(hv::ui::mrOk);
    });
    hv::ui::ScopedMessageResponder boxes;
    QCOMPARE(ViewDetails(dfkMovement, false), int(hv::ui::mrOk));
    QCOMPARE(caption, QStringLiteral("Transportation Record # [%1] / Inmate: [%2] Book No # [%3 ]")
                          .arg(moveNo, dm.xsInmateFullName, dm.xsKRNO));
    // The list is back on the same movement.
    QCOMPARE(dm.qryKRMove.fieldByName(QStringLiteral("MOVENO")).asString(), moveNo);
  }

  // RecordingFrame logs every call the window makes, so the log shows the window's order of calls.
  void hostedFrameCallsInOrder() {
    w->NavigateTabs(TfrmKRInmRecView::tiCases);
    QVERIFY(!s->dm().qryCases.isEmpty());
    // The routine only makes the frame; every call the frame records is
    // the window's.
    QPointer<RecordingFrame> frame;
    QStringList calls;
    RegisterDetailFrame(dfkCase, [&](TfrmDetails &window, bool) {
      frame = new RecordingFrame(&calls);
      // The first close attempt is refused, so the window must stay visible after done(mrCancel).
      frame->allowClose = false;
      return window.ShowSelfPlacingFrame(frame);
    });
    QStringList seenWhileShown;
    hv::test::whenModal([&](QWidget *window) {
      auto *d = static_cast<TfrmDetails *>(window);
      // reTempEdit must exist but stay hidden while a frame is hosted.
      QVERIFY(d->reTempEdit && !d->reTempEdit->isVisible());
      QCOMPARE(frame->parentWidget(), window);  // placed by its own set-up
      d->done(hv::ui::mrCancel);  // refused by the frame
      QVERIFY(d->isVisible());
      seenWhileShown = calls;
      // Now the second done(mrOk) is accepted and completes the cycle with closeQuery:1 and
      // afterHide.
      frame->allowClose = true;
      d->done(hv::ui::mrOk);
    });
    QCOMPARE(ViewDetails(dfkCase, true), int(hv::ui::mrOk));
    // Captured while the window is still shown: the refused close is logged, but afterHide is not
    // yet.
    QCOMPARE(seenWhileShown, (QStringList{QStringLiteral("setup"), QStringLiteral("show:1"), QStringLiteral("closeQuery:2")}));
    QCOMPARE(calls, (QStringList{QStringLiteral("setup"), QStringLiteral("show:1"), QStringLiteral("closeQuery:2"),
                                 QStringLiteral("closeQuery:1"), QStringLiteral("afterHide")}));
    QVERIFY(!frame);  // the frame died with the window
  }

  // The view and add actions of a kind whose frame is not registered stay
  // disabled and write nothing, even when run directly; registered, they
  // enable and work: OK stores the new record with its audit row, Cancel
  // leaves no row and no audit row.
  void actionsFollowTheirFrame_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("bookColumn");
    QTest::addColumn<QString>("note2");
    QTest::addRow("property") << int(dfkProperty) << "KRIPROP" << "BOOKNO" << "Add Property Record";
    QTest::addRow("medical screening") << int(dfkMedicalScreening) << "KRMEDI" << "BOOKNO" << "Add Medical Screening Record";
    QTest::addRow("case") << int(dfkCase) << "KRCASE" << "BOOKNO" << "Add Case Record";
    QTest::addRow("event") << int(dfkEvent) << "KREVENT" << "BOOKNO" << "Add Event Record";
  }
  void actionsFollowTheirFrame() {
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(QString, bookColumn);
    QFETCH(QString, note2);
    TdtmKarrow &dm = s->dm();
    const QString book = dm.xsKRNO;
    w->NavigateTabs(kind);
    dm.xsKRINSIDAccessLevel = QStringLiteral("FA");  // the events right, filled by the host
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    // Property, case and event have their own window actions; any other kind, here medical
    // screening, uses the generic grid's view action.
    hv::ui::Action *view = kind == dfkProperty ? w->actViewProperty
                           : kind == dfkCase   ? w->actViewCases
                           : kind == dfkEvent  ? w->actViewEvent
                                               : f.fraKRGenericGrid2.view;
    hv::ui::Action *add = kind == dfkProperty ? w->actAddProperty
                          : kind == dfkCase   ? w->actAddCases
                          : kind == dfkEvent  ? w->actAddEvent
                                              : f.fraKRGenericGrid2.add;
    auto rows = [&] {
      return s->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :b").arg(table, bookColumn), {{"b", book}}).toInt();
    };
    auto allAudits = [&] { return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(); };
    // KRMOVE is counted too, so an add of another kind that also wrote a movement would fail the
    // row.
    auto moves = [&] { return s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{"b", book}}).toInt(); };
    const int rowsBefore = rows(), auditsBefore = allAudits(), movesBefore = moves();

    // Not registered: disabled, and nothing written when run anyway.
    {
      // Answers Yes to any question, so a refusal could only come from the disabled actions.
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
      // update() re-evaluates the enabled state, which depends on whether the kind's frame is
      // registered.
      view->update();
      add->update();
      QVERIFY(!view->isEnabled());
      QVERIFY(!add->isEnabled());
      // execute() on a disabled action returns false and runs nothing.
      QVERIFY(!add->execute());
      QVERIFY(!view->execute());
      QVERIFY(boxes.texts().isEmpty());
      // A direct call of the case and event handlers, as a menu would.
      if (kind == dfkCase) w->actAddCasesExecute();
      if (kind == dfkEvent) w->actAddEventExecute();
      if (kind == dfkCase || kind == dfkEvent)
        QCOMPARE(boxes.texts(), QStringList{kind == dfkCase ? QStringLiteral("The case record is not available in this version.")
                                                            : QStringLiteral("The event record is not available in this version.")});
    }
    QCOMPARE(rows(), rowsBefore);
    QCOMPARE(allAudits(), auditsBefore);
    QCOMPARE(moves(), movesBefore);

    // Registered, the officer cancels the new record: nothing stays.
    QStringList calls;
    // Registering the frame now enables the add action after update().
    registerClosingFrame(kind, hv::ui::mrCancel, &calls);
    add->update();
    QVERIFY(add->isEnabled());
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      QVERIFY(add->execute());
    }
    // The frame is set up first, then shown in add mode.
    QCOMPARE(calls.first(), QStringLiteral("setup"));
    QVERIFY(calls.contains(QStringLiteral("show:1")));
    QCOMPARE(rows(), rowsBefore);
    QCOMPARE(allAudits(), auditsBefore);
    QCOMPARE(moves(), movesBefore);
    // After Cancel, no data set may be left inserting or editing.
    const QList<hv::db::DataSet *> sets{&dm.qryProperty, &dm.qryMedical, &dm.qryCases, &dm.qryEvent};
    for (hv::db::DataSet *d : sets)
      QVERIFY(d->state() != hv::db::DataSetState::Insert && d->state() != hv::db::DataSetState::Edit);

    // Registered, the officer keeps it: one row, one audit row naming it.
    // A new event is kept for what was stored in it, not for how its
    // window closed: the officer saves a comment.
    calls.clear();
    // The work runs only for events: without a stored change, a new event is not kept even when
    // the window closes with OK.
    registerClosingFrame(kind, hv::ui::mrOk, &calls, [&dm, kind] {
      if (kind != dfkEvent) return;
      dm.qryEvent.edit();
      dm.qryEvent.fieldByName(QStringLiteral("COMMENTS")).setAsString(QStringLiteral("Kept"));
      dm.qryEvent.post();
    });
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      QVERIFY(add->execute());
    }
    QCOMPARE(rows(), rowsBefore + 1);
    QCOMPARE(audits(note2), 1);
    // Medical screening is the remaining case, so it is the default.
    const QString numberColumn = kind == dfkProperty ? QStringLiteral("PROPERTYNO")
                                 : kind == dfkCase   ? QStringLiteral("CASENO")
                                 : kind == dfkEvent  ? QStringLiteral("EVENTNO")
                                                     : QStringLiteral("MEDICALNO");
    // Every "NO" becomes "INT": PROPERTYNO gives PROPERTYINT and MEDICALNO gives MEDICALINT, the
    // column that orders the numbers.
    const QString intColumn = QString(numberColumn).replace(QStringLiteral("NO"), QStringLiteral("INT"));
    // Takes the book's record with the highest integer, which is the one just added.
    const QString newest = s->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :b ORDER BY %4 DESC LIMIT 1")
                                         .arg(numberColumn, table, bookColumn, intColumn),
                                     {{"b", book}})
                               .toString();
    QCOMPARE(s->scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note2}}).toString(), newest);
    for (hv::db::DataSet *d : sets)
      QVERIFY(d->state() != hv::db::DataSetState::Insert && d->state() != hv::db::DataSetState::Edit);
    // Viewing it shows the frame and leaves its audit row.
    view->update();
    QVERIFY(view->isEnabled());
    calls.clear();
    QVERIFY(view->execute());
    // Viewing the new record runs a full frame cycle: setup, show, closeQuery, afterHide.
    QCOMPARE(calls.size(), 4);
  }

  void colours_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("strikeOut");
    // An invalid QColor, expected where the rule sets no colour.
    const QColor none;
    const int move = TfrmKRInmRecView::tiTransportation, cases = TfrmKRInmRecView::tiCases,
              med = TfrmKRInmRecView::tiMedical;
    // One row marked both done and cancelled: the cancellation wins, striking out CANCELED in
    // silver and leaving COMPLETE without colour.
    QTest::addRow("move done and cancelled: CANCELED") << move << "UPDATE KRMOVE SET COMPLETE = 1, CANCELED = 1 WHERE BOOKNO = :b"
                                                       << "CANCELED" << silver << none << false << true;
    QTest::addRow("move done and cancelled: COMPLETE") << move << "UPDATE KRMOVE SET COMPLETE = 1, CANCELED = 1 WHERE BOOKNO = :b"
                                                       << "COMPLETE" << none << none << false << false;
    QTest::addRow("move done") << move << "UPDATE KRMOVE SET COMPLETE = 1, CANCELED = 0 WHERE BOOKNO = :b" << "COMPLETE"
                               << aqua << none << false << false;
    QTest::addRow("first appearance") << move << "UPDATE KRMOVE SET FIRSTAPPEAR = 1 WHERE BOOKNO = :b" << "FIRSTAPPEAR"
                                      << yellow << none << false << false;
    // A cancelled case greys and bolds its columns even while ACTIVE is 1, instead of the active
    // lime background.
    QTest::addRow("cancelled case: ACTIVE") << cases << "UPDATE KRCASE SET CANCEL = 1, ACTIVE = 1 WHERE BOOKNO = :b"
                                            << "ACTIVE" << none << silver << true << false;
    QTest::addRow("cancelled case: CASENO") << cases << "UPDATE KRCASE SET CANCEL = 1, ACTIVE = 1 WHERE BOOKNO = :b"
                                            << "CASENO" << none << silver << true << false;
    QTest::addRow("active case") << cases << "UPDATE KRCASE SET CANCEL = 0, ACTIVE = 1 WHERE BOOKNO = :b" << "ACTIVE"
                                 << lime << none << false << false;
    QTest::addRow("closed case") << cases << "UPDATE KRCASE SET CANCEL = 0, ACTIVE = 0 WHERE BOOKNO = :b" << "ACTIVE"
                                 << none << gray << false << false;
    QTest::addRow("no bond") << cases << "UPDATE KRCASE SET CANCEL = 0, BONDNONE = 1 WHERE BOOKNO = :b" << "BONDNONE" << red
                             << none << false << false;
    QTest::addRow("bond satisfied") << cases << "UPDATE KRCASE SET CANCEL = 0, BONDSATISFIED = 1 WHERE BOOKNO = :b"
                                    << "BONDSATISFIED" << lime << none << false << false;
    QTest::addRow("medicine") << med << "UPDATE KRMEDI SET USEMEDICINE = 1 WHERE BOOKNO = :b" << "USEMEDICINE" << aqua
                              << none << false << false;
    QTest::addRow("alcohol") << med << "UPDATE KRMEDI SET ALCOHOLABUSE = 1 WHERE BOOKNO = :b" << "ALCOHOLABUSE" << yellow
                             << none << false << false;
    QTest::addRow("drugs") << med << "UPDATE KRMEDI SET DRUGUSAGE = 1 WHERE BOOKNO = :b" << "DRUGUSAGE" << red << none
                           << false << false;
    QTest::addRow("no drugs") << med << "UPDATE KRMEDI SET DRUGUSAGE = 0 WHERE BOOKNO = :b" << "DRUGUSAGE" << none << none
                              << false << false;
  }
  void colours() {
    QFETCH(int, tab);
    QFETCH(QString, update);
    QFETCH(QString, field);
    QFETCH(QColor, background);
    QFETCH(QColor, foreground);
    QFETCH(bool, bold);
    QFETCH(bool, strikeOut);
    // The rows are updated before navigating so the grid reads the new values.
    s->execute(update, {{"b", s->dm().xsKRNO}});
    w->NavigateTabs(tab);
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    // The medical tab uses the remaining grid, fraKRGenericGrid2.
    TfraKRGenericGrid *grid = tab == TfrmKRInmRecView::tiTransportation ? f.fraKRGenericGrid1.grid
                              : tab == TfrmKRInmRecView::tiCases        ? f.fraCasesGenericGrid.grid
                                                                        : f.fraKRGenericGrid2.grid;
    hv::ui::CellInfo cell;
    cell.fieldName = field;
    // The field comes from the grid's own data set, and QVERIFY fails if the column is missing.
    cell.field = grid->DataSource()->dataSet()->findField(field);
    QVERIFY(cell.field);
    hv::ui::CellStyle style;
    grid->wwDBGrid1CalcCellColors(cell, style);
    QCOMPARE(style.background, background);
    QCOMPARE(style.foreground, foreground);
    QCOMPARE(style.font.bold(), bold);
    QCOMPARE(style.font.strikeOut(), strikeOut);
    // A colour rule that threw would be counted here. Zero means every rule evaluated.
    QCOMPARE(grid->ColourFailures(), 0);
  }

  void aFailingColourRuleWarnsOnceThenLogs() {
    TdtmKarrow &dm = s->dm();
    dm.qryEvent.close();
    // A query with only three columns leaves the USEOFFORCE rule without the field it reads, so
    // the rule fails.
    dm.qryEvent.setSql({QStringLiteral("SELECT EVENTNO, BOOKNO, UNIQUEKEY FROM KREVENT"), QStringLiteral("WHERE BOOKNO = :BookNo")});
    w->NavigateTabs(TfrmKRInmRecView::tiEvents);
    TfraKRGenericGrid *grid = w->fraKRInmRecView1->fraKRGenericGrid4.grid;
    hv::ui::ScopedMessageResponder boxes;
    hv::ui::CellInfo cell;
    cell.fieldName = QStringLiteral("USEOFFORCE");  // a column whose rule reads a field the query lacks
    cell.field = dm.qryEvent.findField(QStringLiteral("EVENTNO"));
    hv::ui::CellStyle style;
    // Two failures inside the paint path raise no box: the warning is deferred.
    grid->wwDBGrid1CalcCellColors(cell, style);
    grid->wwDBGrid1CalcCellColors(cell, style);
    QCOMPARE(boxes.texts(), QStringList());  // never inside the paint
    // Running the event loop lets the deferred warning appear. The third failure afterwards is
    // only counted, so 3 failures give 1 box.
    hv::test::runEventLoop(50);
    grid->wwDBGrid1CalcCellColors(cell, style);
    hv::test::runEventLoop(50);
    QCOMPARE(grid->ColourFailures(), 3);
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY(boxes.texts().first().endsWith(QStringLiteral(" / procedure: TfraKRGenericGrid.wwDBGrid1CalcCellColors")));
  }

  // Widening the window by 150 pixels and running FrameResize must leave every column's width
  // unchanged.
  void resizingKeepsColumnWidths() {
    w->NavigateTabs(TfrmKRInmRecView::tiTransportation);
    hv::ui::DataGrid *grid = w->fraKRInmRecView1->fraKRGenericGrid1.grid->wwDBGrid1;
    QList<int> widths;
    for (int c = 0; c < grid->model()->columnCount(); ++c) widths << grid->columnWidth(c);
    w->resize(w->width() + 150, w->height());
    QApplication::processEvents();
    w->fraKRInmRecView1->fraKRGenericGrid1.grid->FrameResize();
    QList<int> after;
    for (int c = 0; c < grid->model()->columnCount(); ++c) after << grid->columnWidth(c);
    QCOMPARE(after, widths);
  }

  // The owner sits away from the screen origin, so centring on the screen instead of on the owner
  // would fail the check.
  void busyDisplayCentredOnAMovedOwner() {
    QWidget owner;
    owner.setGeometry(340, 260, 600, 400);
    owner.show();
    QApplication::processEvents();
    TBusyDisplay busy(&owner);
    busy.Show();
    QWidget *window = busy.Window();
    QVERIFY(window->isVisible());
    // The busy window has a fixed size of 189 by 39.
    QCOMPARE(window->size(), QSize(189, 39));
    const QPoint centre = window->frameGeometry().center();
    // A tolerance of 2 allows for rounding when the two centres of different sizes are compared.
    QVERIFY2((centre - owner.frameGeometry().center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
    QCOMPARE(window->findChild<QLabel *>()->text(), QStringLiteral("Working..."));
    busy.Hide();
    QVERIFY(!window->isVisible());
  }
};

// Creates the application object the widgets need and runs every slot of TestDetails.
QTEST_MAIN(TestDetails)
#include "test_details.moc"
