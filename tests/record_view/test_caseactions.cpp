// The Cases, Events, Incidents and All Victims actions of the record
// window on a demo booking: what each enables on by mode, right and case
// state; the sealed-case guard and what a sealed case shows; a new case
// with its first-appearance movement; deleting a case; deleting an event's
// copy and its source; the audit rows of each, written only for what was
// done; the entry points still to come; juvenile victims hidden in the
// grid's data.
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "foundation/settings/dmsharedini.h"
#include "record_details/dmKRIncident.h"
#include "platform/db/connection.h"
#include "platform/db/sqlcapturetap.h"
#include "platform/sys/abort.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_view/fmDetails.h"
#include "record_view/recordentrypoints.h"
#include "recordview_fixture.h"
#include "support/testsql.h"
#include "support/uitest.h"

using recordview_test::Mode;
// Registers Mode with Qt's meta-type system, so a Mode value can be held in a QVariant.
Q_DECLARE_METATYPE(Mode)

class TestCaseActions : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;

  // Sends the test's own query through hv::test::ownSql and returns the suite's scalar result.
  // Data rows call it to read the database directly instead of through the window's datasets.
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  // The statement counterpart of scalar. It runs through the same hv::test::ownSql wrapper and
  // returns nothing.
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { s->execute(sql, p); });
  }
  // Counts JAILTRANSLOG rows with the given NOTE2. The ':k = ''' branch lets a key3 bound as an
  // empty string match every KEY3. A case or event number narrows the count to that record, for
  // example audits("Add Case Record", caseNo).
  int audits(const QString &note2, const QString &key3 = QString()) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n AND (:k = '' OR KEY3 = :k)"),
                  {{QStringLiteral("n"), note2}, {QStringLiteral("k"), key3}})
        .toInt();
  }
  // Takes a right of the demo suite's away.
  void revoke(const QString &perNo, const QString &section) {
    // Opens a separate Connection on the suite's UserAccess connection string. It deletes the
    // person's AccessV4 rows for the section under suite JAIL and module KARROW. The lambda
    // returns 0 only so that ownSql has a value to hand back.
    hv::test::ownSql([&] {
      hv::db::Connection c;
      c.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("UserAccess")));
      c.execute(QStringLiteral("DELETE FROM AccessV4 WHERE PerNo = :p AND Suite = 'JAIL' AND Module = 'KARROW' AND Section = :s"),
                {{QStringLiteral("p"), perNo}, {QStringLiteral("s"), section}});
      return 0;
    });
  }
  // Grants level FA by inserting an AccessV4 row through its own UserAccess connection, like
  // revoke.
  void grant(const QString &perNo, const QString &section) {
    hv::test::ownSql([&] {
      hv::db::Connection c;
      c.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("UserAccess")));
      // UniqueKey is perNo plus section, padded on the right with '0' to 22 characters. For
      // example, "9001" and "KRDELETEEVENTS" make 18 characters plus four zeros. A pair that is
      // already longer is kept whole, because leftJustified does not truncate here.
      c.execute(QStringLiteral("INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) "
                               "VALUES (:p, 'JAIL', 'KARROW', :s, 'FA', :k)"),
                {{QStringLiteral("p"), perNo},
                 {QStringLiteral("s"), section},
                 {QStringLiteral("k"), (perNo + section).leftJustified(22, u'0')}});
      return 0;
    });
  }
  // The demo booking's case with the lowest CASEINT. When the booking has no case, the invalid
  // QVariant converts to an empty string, which callers check with QVERIFY.
  QString firstCaseKey() {
    return scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRCASE WHERE BOOKNO = :b ORDER BY CASEINT LIMIT 1"),
                  {{QStringLiteral("b"), s->demoBooking()}})
        .toString();
  }
  // Opens the record window as DEMO_FA in the given mode. It moves to the tab only when the window
  // opened, and returns an empty pointer otherwise for the caller to check.
  std::unique_ptr<TfrmKRInmRecView> openOnTab(int tab, Mode mode = Mode::Current) {
    auto w = s->open(QStringLiteral("DEMO_FA"), mode);
    if (w) w->NavigateTabs(tab);
    return w;
  }
  // update() comes first so the enabled state reflects the data module flags the test set after
  // the window opened, not the state computed earlier.
  static bool enabled(hv::ui::Action *a) {
    a->update();
    return a->isEnabled();
  }

 private slots:
  // A new suite for every test function, so nothing one data row stored in the database or the
  // data module reaches the next.
  void init() {
    s = std::make_unique<recordview_test::RecordViewSuite>();
    // Stand-ins for the case and event frames: the officer keeps the record
    // (a new event is kept for what was stored in it: he saves a comment).
    RegisterDetailFrame(dfkCase, [](TfrmDetails &, bool) { return int(hv::ui::mrOk); });
    RegisterDetailFrame(dfkEvent, [](TfrmDetails &, bool addMode) {
      hv::db::DataSet &event = dtmKarrow->qryEvent;
      // Only an add on an open, non-empty event dataset is written. A view call returns OK without
      // touching the row.
      if (addMode && event.active() && !event.isEmpty()) {
        event.edit();
        event.fieldByName(QStringLiteral("COMMENTS")).setAsString(QStringLiteral("Kept"));
        event.post();
      }
      return int(hv::ui::mrOk);
    });
  }
  // Unregisters both detail frames before the suite is destroyed, so the next init registers from
  // nothing.
  void cleanup() {
    for (int kind : {int(dfkCase), int(dfkEvent)}) RegisterDetailFrame(kind, nullptr);
    s.reset();
  }

  // ---- Enabling ----------------------------------------------------------------------

  void caseEnabling_data() {
    // Besides the two modes that set flags, "current" leaves both the release and view flags off.
    QTest::addColumn<QString>("mode");      // current, released, view
    // Only "none" gives the access strings XX. The other three values are full rights with one
    // level changed.
    QTest::addColumn<QString>("rights");    // all, none, booking-LA, no-released
    // "fad" is an active case whose first appearance is done. "none" deletes every case of the
    // booking.
    QTest::addColumn<QString>("caseState");  // active, closed, cancelled, fad, none
    // add, delete, open, close, cancel, bond, fine, first appearance
    QTest::addColumn<QString>("expected");
    // Each character of expected is one action in the order above. For example, "11110110" for a
    // closed case means add, delete, open, close, bond and fine are on, and cancel and first
    // appearance are off.
    QTest::addRow("current active") << "current" << "all" << "active" << "11011111";
    QTest::addRow("current closed") << "current" << "all" << "closed" << "11110110";
    QTest::addRow("current cancelled") << "current" << "all" << "cancelled" << "11110110";
    QTest::addRow("current active, first appearance done") << "current" << "all" << "fad" << "11011110";
    QTest::addRow("current, no case") << "current" << "all" << "none" << "11000000";
    QTest::addRow("current, no rights") << "current" << "none" << "active" << "00000000";
    // A booking level of LA turns off only add and delete. The six state actions stay as for full
    // rights.
    QTest::addRow("current, booking level LA") << "current" << "booking-LA" << "active" << "00011111";
    QTest::addRow("released, may edit released") << "released" << "all" << "active" << "11011111";
    QTest::addRow("released, may not edit released") << "released" << "no-released" << "active" << "00000000";
    QTest::addRow("read-only view") << "view" << "all" << "active" << "00000000";
  }
  void caseEnabling() {
    QFETCH(QString, mode);
    QFETCH(QString, rights);
    QFETCH(QString, caseState);
    QFETCH(QString, expected);
    // The key is read before the "none" row deletes every case. The UPDATE below then matches no
    // row and changes nothing.
    const QString key = firstCaseKey();
    QVERIFY(!key.isEmpty());
    if (caseState == QLatin1String("none"))
      own(QStringLiteral("DELETE FROM KRCASE WHERE BOOKNO = :b"), {{QStringLiteral("b"), s->demoBooking()}});
    // A case with its first appearance done still counts as active.
    const bool active = caseState == QLatin1String("active") || caseState == QLatin1String("fad");
    own(QStringLiteral("UPDATE KRCASE SET ACTIVE = :a, CANCEL = :c, FIRSTAPPEARANCEDONE = :f WHERE UNIQUEKEY = :k"),
        {{QStringLiteral("a"), active},
         {QStringLiteral("c"), caseState == QLatin1String("cancelled")},
         {QStringLiteral("f"), caseState == QLatin1String("fad")},
         {QStringLiteral("k"), key}});
    auto w = openOnTab(TfrmKRInmRecView::tiCases);
    QVERIFY(w);
    TdtmKarrow &dm = s->dm();
    // With no case left there is nothing to locate, so the check runs only when the list has rows.
    if (!dm.qryCases.isEmpty()) QVERIFY(dm.qryCases.locate(QStringLiteral("UNIQUEKEY"), key));
    const QString fa = QStringLiteral("FA"), xx = QStringLiteral("XX");
    const bool all = rights != QLatin1String("none");
    // The six case rights move together. Rights "booking-LA" and "no-released" still give them FA,
    // because only "none" gives XX.
    for (QString *r : {&dm.xsAdd_EditCasesAccess, &dm.xsDeleteCasesAccess, &dm.xsOpenCasesAccess,
                       &dm.xsCloseCasesAccess, &dm.xsCancelCasesAccess, &dm.xsKRCLASSIAccessLevel})
      *r = all ? fa : xx;
    // For booking-LA this gives LA, for "none" XX, and FA otherwise.
    dm.xsKRAccessLevel = rights == QLatin1String("booking-LA") ? QStringLiteral("LA") : all ? fa : xx;
    // Only "no-released" withholds the right to edit a released inmate. That matters only in
    // released mode.
    dm.xsEditReleasedInmate = rights == QLatin1String("no-released") ? xx : fa;
    dm.xbIsRelease = mode == QLatin1String("released");
    dm.xbViewMode = mode == QLatin1String("view");
    QString got;
    for (hv::ui::Action *a : {w->actAddCases, w->actDeleteCases, w->actOpenCase, w->actCloseCase, w->actCancelCase,
                              w->actBondSatisfied, w->actFineSatisfied, w->actFirstAppearance})
      got += enabled(a) ? u'1' : u'0';
    // The mode flags are restored before the comparison, because a failing QCOMPARE returns from
    // the test and would leave the data module in released or view mode.
    dm.xbIsRelease = dm.xbViewMode = false;
    QCOMPARE(got, expected);
    // The tab's buttons are these actions, the popup holds the six others.
    TRecordTabGrid &g = w->fraKRInmRecView1->fraCasesGenericGrid;
    // The grid's Add and Delete buttons follow the first two characters, the add and delete
    // actions.
    QCOMPARE(g.buttons->bbAddRecord->isEnabled(), expected[0] == u'1');
    QCOMPARE(g.buttons->bbDeleteRecord->isEnabled(), expected[1] == u'1');
    // The cases popup menu holds seven entries.
    QCOMPARE(w->pmCases->actions().count(), 7);
    // Only the "current active" row opens the popup and saves its picture. The right-click is
    // emitted on the grid at (40, 30), and the menu is hidden again after the screenshot.
    if (QLatin1String(QTest::currentDataTag()) == QLatin1String("current active")) {
      hv::ui::DataGrid *grid = g.grid->wwDBGrid1;
      emit grid->customContextMenuRequested(QPoint(40, 30));
      hv::test::saveScreenshot(w->pmCases, QStringLiteral("record-view-case-popup"));
      w->pmCases->hide();
    }
    // None of the grid's own add, delete and view handlers is left in the window's pendingActions.
    QVERIFY(!w->pendingActions.contains(g.add) && !w->pendingActions.contains(g.del) &&
            !w->pendingActions.contains(g.view));
    // No two actions in the window share a shortcut.
    QVERIFY(hv::ui::ambiguousShortcuts(w.get()).isEmpty());
  }

  // Here insid is the event right, xsKRINSIDAccessLevel, and booking is xsKRAccessLevel.
  void eventEnabling_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("insid");
    QTest::addColumn<QString>("booking");
    QTest::addColumn<bool>("expected");
    // Add and delete need both rights at FA in current mode. Every other row expects both off.
    QTest::addRow("current, both rights") << "current" << "FA" << "FA" << true;
    QTest::addRow("current, no event right") << "current" << "XX" << "FA" << false;
    QTest::addRow("current, booking LA") << "current" << "FA" << "LA" << false;
    QTest::addRow("released") << "released" << "FA" << "FA" << false;
    QTest::addRow("read-only view") << "view" << "FA" << "FA" << false;
  }
  void eventEnabling() {
    QFETCH(QString, mode);
    QFETCH(QString, insid);
    QFETCH(QString, booking);
    QFETCH(bool, expected);
    auto w = openOnTab(TfrmKRInmRecView::tiEvents);
    TdtmKarrow &dm = s->dm();
    dm.xsKRINSIDAccessLevel = insid;
    dm.xsKRAccessLevel = booking;
    dm.xbIsRelease = mode == QLatin1String("released");
    dm.xbViewMode = mode == QLatin1String("view");
    // All three states are read while the flags are set, before they are restored.
    const bool add = enabled(w->actAddEvent), del = enabled(w->actDeleteEvent), view = enabled(w->actViewEvent);
    dm.xbIsRelease = dm.xbViewMode = false;
    QCOMPARE(add, expected);
    QCOMPARE(del, expected);
    // Viewing an event stays enabled in every row, whatever the mode or rights.
    QVERIFY(view);
  }

  // ---- Sealed cases --------------------------------------------------------------------

  void sealedCase_data() {
    // Whether officer 9001 holds the VIEW_SEALED right.
    QTest::addColumn<bool>("viewSealed");
    QTest::addRow("without the right") << false;
    QTest::addRow("with the right") << true;
  }
  void sealedCase() {
    QFETCH(bool, viewSealed);
    // Sealing is allowed in the booking settings for this test, so the Seal column takes effect.
    BookingIniProvider::SetAllowSealCase(true);
    // The right is granted before the window opens.
    if (viewSealed) grant(QStringLiteral("9001"), QStringLiteral("VIEW_SEALED"));
    const QString key = firstCaseKey();
    own(QStringLiteral("UPDATE KRCASE SET Seal = 1, CASENO = CASENO WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), key}});
    // The case number is read from the database to compare with what the grid shows.
    const QString caseNo =
        scalar(QStringLiteral("SELECT CASENO FROM KRCASE WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), key}}).toString();
    auto w = openOnTab(TfrmKRInmRecView::tiCases);
    TdtmKarrow &dm = s->dm();
    QVERIFY(dm.qryCases.locate(QStringLiteral("UNIQUEKEY"), key));
    // Editing a sealed case is allowed exactly when the officer holds the right.
    QCOMPARE(w->CanEditSealedCase(), viewSealed);
    w->resize(1020, 740);
    // The picture is saved under a different name for each row.
    hv::test::saveScreenshot(w.get(), viewSealed ? QStringLiteral("record-view-cases")
                                                 : QStringLiteral("record-view-cases-sealed"));
    // Viewing the sealed case is enabled only with the right.
    QCOMPARE(enabled(w->actViewCases), viewSealed);

    // The grid's data: only "Sealed?" is there for an officer who may not see it.
    hv::ui::DataGrid *grid = w->fraKRInmRecView1->fraCasesGenericGrid.grid->wwDBGrid1;
    // The current dataset record is used as the model row of the located case.
    const int row = dm.qryCases.recNo();
    const QModelIndex caseCell = grid->dataModel()->index(row, grid->columnOfField(QStringLiteral("CASENO")));
    const QModelIndex sealCell = grid->dataModel()->index(row, grid->columnOfField(QStringLiteral("IsSealed")));
    // Without the right, the CASENO cell shows an empty string.
    QCOMPARE(caseCell.data().toString(), viewSealed ? caseNo : QString());
    // The "Sealed" text shows either way.
    QCOMPARE(sealCell.data().toString(), QStringLiteral("Sealed"));
    // The Sealed cell is painted black only for an officer who may not see the case.
    QCOMPARE(grid->cellStyle(row, sealCell.column(), false).background == QColor(Qt::black), !viewSealed);

    // The amounts under the grid: a sealed case's bond counts only for an
    // officer who may see the case.
    const auto money = [&](const char *column) {
      // Sums a column over the booking, leaving sealed cases out unless :all is 1. IFNULL makes a
      // booking with no amounts give "$0.00". The sum is formatted in US English with two
      // decimals, so 1234.5 becomes "$1,234.50".
      const QVariant sum = scalar(QStringLiteral("SELECT IFNULL(SUM(%1), 0) FROM KRCASE WHERE BOOKNO = :b AND "
                                                 "(:all = 1 OR IFNULL(Seal, 0) = 0)")
                                      .arg(QLatin1String(column)),
                                  {{QStringLiteral("b"), dm.xsKRNO}, {QStringLiteral("all"), viewSealed ? 1 : 0}});
      return QLocale(QLocale::English, QLocale::UnitedStates).toCurrencyString(sum.toDouble(), QStringLiteral("$"), 2);
    };
    TfraRecViewButtons *labels = w->fraKRInmRecView1->fraCasesGenericGrid.buttons;
    QCOMPARE(labels->lblLEOBondAmount->text(), money("BONDLEOAMOUNT"));
    QCOMPARE(labels->lblJudgeBondAmount->text(), money("BONDJUDGEAMOUNT"));
    QCOMPARE(labels->lblBondsTotalAmount->text(), money("BONDAMOUNT"));

    // An edit of the case: refused silently, or run with the bond totals reset.
    dm.xdBONDAMOUNTSTOTAL = dm.xdBONJUDAMOUNTTOTAL = dm.xdBONLEOAMOUNTTOTAL = 12.5;
    bool refused = false;
    // A refused edit raises hv::sys::EAbort out of edit(). No message box is involved.
    try {
      dm.qryCases.edit();
    } catch (const hv::sys::EAbort &) {
      refused = true;
    }
    QCOMPARE(refused, !viewSealed);
    // Only an allowed edit leaves the dataset in Edit state.
    QCOMPARE(dm.qryCases.state() == hv::db::DataSetState::Edit, viewSealed);
    if (viewSealed) {
      QCOMPARE(dm.xdBONDAMOUNTSTOTAL, 0.0);
      // The allowed edit is cancelled so nothing is posted.
      dm.qryCases.cancel();
    }
  }

  // Sets two bond option names in the shared settings before the window opens, so the grid's
  // column titles are built from them.
  void bondOptionColumns() {
    dtmSharedINI->WriteStringValue(QStringLiteral("UserStrings"), QStringLiteral("BondJudgeOption2"),
                                   QStringLiteral("Cash Only"));
    dtmSharedINI->WriteStringValue(QStringLiteral("UserStrings"), QStringLiteral("BondLEOOption3"),
                                   QStringLiteral("Signature"));
    auto w = openOnTab(TfrmKRInmRecView::tiCases);
    hv::ui::DataGrid *grid = w->fraKRInmRecView1->fraCasesGenericGrid.grid->wwDBGrid1;
    auto title = [grid](const char *field) {
      const int c = grid->columnOfField(QLatin1String(field));
      return c < 0 ? QStringLiteral("<none>") : grid->columns().at(c).title;
    };
    // BONDCASH takes the judge's option 2 name with "Judge " in front, and LEO_OPTION3 takes the
    // LEO option 3 name with "LEO " in front.
    QCOMPARE(title("BONDCASH"), QStringLiteral("Judge Cash Only"));
    QCOMPARE(title("LEO_OPTION3"), QStringLiteral("LEO Signature"));
    QCOMPARE(title("BONDANY"), QStringLiteral("<none>"));
    QCOMPARE(title("LEO_ROR"), QStringLiteral("<none>"));
    // The exclude-from-live-scan box is the grid's first column.
    QCOMPARE(grid->columns().first().fieldName, QStringLiteral("ExcludeFromLiveScan"));
  }

  void caseStateActions_data() {
    // which indexes the actions array below: 0 open, 1 close, 2 cancel, 3 bond, 4 fine, 5 first
    // appearance.
    QTest::addColumn<int>("which");  // 3 bond, 4 fine, 1 close, 0 open
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addRow("bond satisfied") << 3 << "BONDSATISFIED" << 0 << 1;
    // A second bond satisfied on a satisfied case turns the flag back to 0.
    QTest::addRow("bond satisfied again") << 3 << "BONDSATISFIED" << 1 << 0;
    QTest::addRow("fine satisfied") << 4 << "FINESATISFIED" << 0 << 1;
    QTest::addRow("close") << 1 << "ACTIVE" << 1 << 0;
    QTest::addRow("open") << 0 << "ACTIVE" << 0 << 1;
  }
  void caseStateActions() {
    QFETCH(int, which);
    QFETCH(QString, column);
    QFETCH(int, before);
    QFETCH(int, after);
    const QString key = firstCaseKey();
    // The column is set to its starting value. CASEGROUP is cleared as well, the value deleteCase
    // sets to 1 for its "refused: sentenced" row.
    own(QStringLiteral("UPDATE KRCASE SET %1 = :v, CASEGROUP = 0 WHERE UNIQUEKEY = :k").arg(column),
        {{QStringLiteral("v"), before}, {QStringLiteral("k"), key}});
    auto w = openOnTab(TfrmKRInmRecView::tiCases);
    QVERIFY(s->dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), key));
    hv::ui::Action *const actions[] = {w->actOpenCase, w->actCloseCase, w->actCancelCase, w->actBondSatisfied,
                                       w->actFineSatisfied, w->actFirstAppearance};
    // A responder with no answers prepared. The action is expected to show no box at all.
    hv::ui::ScopedMessageResponder boxes;
    actions[which]->execute();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM KRCASE WHERE UNIQUEKEY = :k").arg(column), {{QStringLiteral("k"), key}})
                 .toInt(),
             after);
  }

  // With no case, the bond action is disabled. A direct call of CaseStateExecute(3) is still
  // answered with the no-records message.
  void caseStateWithoutCase() {
    own(QStringLiteral("DELETE FROM KRCASE WHERE BOOKNO = :b"), {{QStringLiteral("b"), s->demoBooking()}});
    auto w = openOnTab(TfrmKRInmRecView::tiCases);
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!enabled(w->actBondSatisfied));
    w->CaseStateExecute(3);  // as a menu would call it
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("There are no records available to view.")});
  }

  // ---- Add case and its first appearance ------------------------------------------------

  void addCase_data() {
    QTest::addColumn<QString>("existing");  // the booking's first-appearance movement
    QTest::addColumn<bool>("added");
    // An open first-appearance movement, or one whose COMPLETE and CANCELED were never set, keeps
    // Add Case from adding another. A complete or cancelled one does not.
    QTest::addRow("none") << "none" << true;
    QTest::addRow("open") << "open" << false;
    QTest::addRow("open, flags never set") << "null" << false;
    QTest::addRow("complete") << "complete" << true;
    QTest::addRow("cancelled") << "cancelled" << true;
  }
  void addCase() {
    QFETCH(QString, existing);
    QFETCH(bool, added);
    const QString book = s->demoBooking();
    // Any first-appearance movement of the booking is removed first, so only the row inserted
    // below decides the outcome.
    own(QStringLiteral("DELETE FROM KRMOVE WHERE BOOKNO = :b AND FIRSTAPPEAR = 1"), {{QStringLiteral("b"), book}});
    if (existing != QLatin1String("none")) {
      // A null QVariant binds SQL NULL, which gives the "flags never set" row.
      const QVariant complete = existing == QLatin1String("null") ? QVariant() : QVariant(existing == QLatin1String("complete"));
      const QVariant cancelled = existing == QLatin1String("null") ? QVariant() : QVariant(existing == QLatin1String("cancelled"));
      own(QStringLiteral("INSERT INTO KRMOVE (BOOKNO, MOVENO, MOVEINT, FIRSTAPPEAR, COMPLETE, CANCELED, UNIQUEKEY) "
                         "VALUES (:b, 'FA-TEST', 990, 1, :c, :x, 'FirstAppearanceTest000')"),
          {{QStringLiteral("b"), book}, {QStringLiteral("c"), complete}, {QStringLiteral("x"), cancelled}});
    }
    const int casesBefore =
        scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}}).toInt();
    const int movesBefore =
        scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}}).toInt();
    auto w = openOnTab(TfrmKRInmRecView::tiCases);
    {
      // The responder is scoped so it ends with the action. Its Yes answers the add confirmation.
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      w->actAddCases->execute();
    }
    TdtmKarrow &dm = s->dm();
    // Adding a case leaves the cases dataset in Browse, with nothing pending.
    QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Browse);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}}).toInt(),
             casesBefore + 1);
    // The case with the highest CASEINT is taken as the one just added. Its CASENO is the audit
    // row's KEY3, and its key links the new movement.
    const QString caseNo = scalar(QStringLiteral("SELECT CASENO FROM KRCASE WHERE BOOKNO = :b ORDER BY CASEINT DESC LIMIT 1"),
                                  {{QStringLiteral("b"), book}})
                               .toString();
    const QString caseKey = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRCASE WHERE BOOKNO = :b ORDER BY CASEINT DESC LIMIT 1"),
                                   {{QStringLiteral("b"), book}})
                                .toString();
    QCOMPARE(audits(QStringLiteral("Add Case Record"), caseNo), 1);
    // The Add Case audit row carries EVENT 0.
    QCOMPARE(scalar(QStringLiteral("SELECT EVENT FROM JAILTRANSLOG WHERE NOTE2 = 'Add Case Record'")).toInt(), 0);
    const int moves =
        scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}}).toInt();
    QCOMPARE(moves, movesBefore + (added ? 1 : 0));
    if (added) {
      // The new movement is linked to the case through MOVELINK. It is an uncompleted, uncancelled
      // transport request of type F with the fixed automatic destination text.
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE MOVELINK = :k AND FIRSTAPPEAR = 1 AND "
                                     "TRANSREQ = 1 AND COMPLETE = 0 AND CANCELED = 0 AND MOVETYPE = 'F' AND DEST = "
                                     "'First Appearance Automatic Entry (Complete Schedule When Info Available)'"),
                      {{QStringLiteral("k"), caseKey}})
                   .toInt(),
               1);
      // Numbered as every new movement is: one number per movement of the booking.
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT MOVEINT) FROM KRMOVE WHERE BOOKNO = :b"),
                      {{QStringLiteral("b"), book}})
                   .toInt(),
               moves);
      // The new movement's MOVEINT is the booking's highest.
      QCOMPARE(scalar(QStringLiteral("SELECT MOVEINT FROM KRMOVE WHERE MOVELINK = :k"), {{QStringLiteral("k"), caseKey}}).toInt(),
               scalar(QStringLiteral("SELECT MAX(MOVEINT) FROM KRMOVE WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}})
                   .toInt());
    }
    // Installed again after the add: the guard of the window.
    QVERIFY(dm.qryCases.beforeEdit);
  }

  // Answering No to the add confirmation stores no case and writes no audit row.
  void addCaseDeclined() {
    const QString book = s->demoBooking();
    const int before =
        scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}}).toInt();
    auto w = openOnTab(TfrmKRInmRecView::tiCases);
    hv::ui::ScopedMessageResponder no({hv::ui::mrNo});
    w->actAddCases->execute();
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}}).toInt(),
             before);
    QCOMPARE(audits(QStringLiteral("Add Case Record")), 0);
  }

  // ---- Delete case --------------------------------------------------------------------

  void deleteCase_data() {
    QTest::addColumn<QString>("how");  // done, declined, refused
    QTest::addRow("deleted") << "done";
    QTest::addRow("declined") << "declined";
    QTest::addRow("refused: sentenced") << "refused";
    // The log itself refuses the audit row, by a trigger on JAILTRANSLOG.
    QTest::addRow("audit row refused") << "audit refused";
  }
  void deleteCase() {
    QFETCH(QString, how);
    const QString key = firstCaseKey();
    if (how == QLatin1String("refused"))
      own(QStringLiteral("UPDATE KRCASE SET CASEGROUP = 1 WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), key}});
    const QString caseNo =
        scalar(QStringLiteral("SELECT CASENO FROM KRCASE WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), key}}).toString();
    auto w = openOnTab(TfrmKRInmRecView::tiCases);
    QVERIFY(s->dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), key));
    const bool auditRefused = how == QLatin1String("audit refused");
    // The trigger is created after the window opened and located the case, so only the delete's
    // audit insert is aborted.
    if (auditRefused)
      own(QStringLiteral("CREATE TRIGGER RefuseAudit BEFORE INSERT ON JAILTRANSLOG "
                         "BEGIN SELECT RAISE(ABORT, 'The log refused the row'); END"));
    QStringList told;
    {
      // Declining answers the first box with No. Every other row answers up to four boxes with
      // Yes.
      hv::ui::ScopedMessageResponder answers(how == QLatin1String("declined")
                                                 ? QList<int>{hv::ui::mrNo}
                                                 : QList<int>{hv::ui::mrYes, hv::ui::mrYes, hv::ui::mrYes, hv::ui::mrYes});
      w->actDeleteCases->execute();
      // Only the boxes that mention the transaction log are kept, for the count checked below.
      told = answers.texts().filter(QStringLiteral("transaction log"));
    }
    // The trigger is dropped once the action has run.
    if (auditRefused) own(QStringLiteral("DROP TRIGGER RefuseAudit"));
    const bool gone =
        scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), key}}).toInt() == 0;
    // The case is gone only in the "done" row.
    QCOMPARE(gone, how == QLatin1String("done"));
    // Exactly one audit row accompanies a completed delete, and none accompanies the others.
    QCOMPARE(audits(QStringLiteral("Delete Case Record"), caseNo), gone ? 1 : 0);
    // A delete whose audit row was refused is told once and rolled back
    // whole: the case is listed again.
    QCOMPARE(told.size(), auditRefused ? 1 : 0);
    if (auditRefused) QVERIFY(s->dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), key));
  }

  // The amounts under the cases follow the list after each change the
  // officer makes there: a case deleted, a case added, an amount saved.
  void bondTotalsFollowEachChange() {
    const QString book = s->demoBooking();
    // Every case of the booking gets both bonds and amounts derived from CASEINT, so each case
    // counts differently. For example, CASEINT 2 gives 102, 1002 and 1104.
    own(QStringLiteral("UPDATE KRCASE SET BONDLEO = 1, BONDJUD = 1, BONDLEOAMOUNT = 100 + CASEINT, "
                       "BONDJUDGEAMOUNT = 1000 + CASEINT, BONDAMOUNT = 1100 + 2 * CASEINT WHERE BOOKNO = :b"),
        {{QStringLiteral("b"), book}});
    const QString key = firstCaseKey();
    auto w = openOnTab(TfrmKRInmRecView::tiCases);
    TdtmKarrow &dm = s->dm();
    TfraRecViewButtons *labels = w->fraKRInmRecView1->fraCasesGenericGrid.buttons;
    hv::ui::DataGrid *grid = w->fraKRInmRecView1->fraCasesGenericGrid.grid->wwDBGrid1;
    // counting=true leaves cancelled cases out, through :all = 0. counting=false keeps them.
    // Sealed cases are always left out.
    const auto money = [&](const char *column, bool counting) {
      const QVariant sum = scalar(QStringLiteral("SELECT IFNULL(SUM(%1), 0) FROM KRCASE WHERE BOOKNO = :b AND "
                                                 "IFNULL(Seal, 0) = 0 AND (:all = 1 OR IFNULL(CANCEL, 0) = 0)")
                                      .arg(QLatin1String(column)),
                                  {{QStringLiteral("b"), book}, {QStringLiteral("all"), counting ? 0 : 1}});
      return QLocale(QLocale::English, QLocale::UnitedStates).toCurrencyString(sum.toDouble(), QStringLiteral("$"), 2);
    };
    // The labels are expected to sum every unsealed case, cancelled ones included. The grid
    // footers sum only cases that are not cancelled. The step name is the failure message.
    const auto check = [&](const char *after) {
      QCOMPARE(labels->lblLEOBondAmount->text(), money("BONDLEOAMOUNT", false));
      QCOMPARE(labels->lblJudgeBondAmount->text(), money("BONDJUDGEAMOUNT", false));
      QCOMPARE(labels->lblBondsTotalAmount->text(), money("BONDAMOUNT", false));
      QVERIFY2(grid->footerText(QStringLiteral("BONDLEOAMOUNT")) == money("BONDLEOAMOUNT", true), after);
      QVERIFY2(grid->footerText(QStringLiteral("BONDJUDGEAMOUNT")) == money("BONDJUDGEAMOUNT", true), after);
    };
    // QCOMPARE inside the lambda returns only from the lambda, so currentTestFailed is checked
    // after each call to stop the test.
    check("opened");
    if (QTest::currentTestFailed()) return;

    QVERIFY(dm.qryCases.locate(QStringLiteral("UNIQUEKEY"), key));
    {
      // Up to four Yes answers for the delete's confirmations.
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes, hv::ui::mrYes, hv::ui::mrYes, hv::ui::mrYes});
      w->actDeleteCases->execute();
    }
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), key}}).toInt(), 0);
    check("deleted");
    if (QTest::currentTestFailed()) return;

    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      w->actAddCases->execute();
    }
    check("added");
    if (QTest::currentTestFailed()) return;

    // An amount saved on the case in view.
    dm.qryCases.first();
    dm.qryCases.edit();
    dm.qryCases.fieldByName(QStringLiteral("BONDLEOAMOUNT")).setValue(4321.0);
    dm.qryCases.post();
    check("saved");
  }

  void addAndViewEvent_data() {
    QTest::addColumn<int>("answer");
    QTest::addRow("added") << int(hv::ui::mrYes);
    QTest::addRow("declined") << int(hv::ui::mrNo);
  }
  void addAndViewEvent() {
    QFETCH(int, answer);
    const QString book = s->demoBooking();
    const int before =
        scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}}).toInt();
    auto w = openOnTab(TfrmKRInmRecView::tiEvents);
    TdtmKarrow &dm = s->dm();
    // The event right is set to FA so Add Event is enabled.
    dm.xsKRINSIDAccessLevel = QStringLiteral("FA");
    {
      // The one answer is given to the add confirmation.
      hv::ui::ScopedMessageResponder boxes({answer});
      w->actAddEvent->execute();
    }
    const bool added = answer == hv::ui::mrYes;
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}}).toInt(),
             before + (added ? 1 : 0));
    // After an add, the current event row is the new event, and its EVENTNO is the audit row's
    // key. A declined add expects no "Add Event Record" row at all.
    QCOMPARE(audits(QStringLiteral("Add Event Record"), added ? dm.qryEvent.fieldByName(QStringLiteral("EVENTNO")).asString()
                                                              : QString()),
             added ? 1 : 0);
    // Viewing an event and a case leaves their rows.
    const QString eventNo = dm.qryEvent.fieldByName(QStringLiteral("EVENTNO")).asString();
    w->actViewEvent->execute();
    QCOMPARE(audits(QStringLiteral("View Event Record"), eventNo), 1);
    // The case view is checked on the Cases tab with the case that is current there.
    w->NavigateTabs(TfrmKRInmRecView::tiCases);
    const QString caseNo = dm.qryCases.fieldByName(QStringLiteral("CASENO")).asString();
    w->actViewCases->execute();
    QCOMPARE(audits(QStringLiteral("View Case Record"), caseNo), 1);
  }

  // ---- Delete event ---------------------------------------------------------------------

  void deleteEvent_data() {
    QTest::addColumn<QString>("which");  // copy, source
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("answer");
    // The copy gets a person of its own, so the delete refuses it.
    QTest::addColumn<bool>("personsOnCopy");  // DeleteEventRec refuses the copy
    QTest::addColumn<bool>("deleted");
    QTest::addRow("copy") << "copy" << true << int(hv::ui::mrYes) << false << true;
    QTest::addRow("copy, refused by the event's persons") << "copy" << true << int(hv::ui::mrYes) << true << false;
    QTest::addRow("copy, no right") << "copy" << false << int(hv::ui::mrYes) << false << false;
    QTest::addRow("source") << "source" << true << int(hv::ui::mrYes) << false << true;
    QTest::addRow("source, declined") << "source" << true << int(hv::ui::mrNo) << false << false;
    QTest::addRow("source, no right") << "source" << false << int(hv::ui::mrYes) << false << false;
  }
  void deleteEvent() {
    QFETCH(QString, which);
    QFETCH(bool, right);
    QFETCH(int, answer);
    QFETCH(bool, personsOnCopy);
    QFETCH(bool, deleted);
    // The right is revoked first and granted only when the row asks for it. The officer holds it
    // exactly when right is true.
    revoke(QStringLiteral("9001"), QStringLiteral("KRDELETEEVENTS"));
    if (right) grant(QStringLiteral("9001"), QStringLiteral("KRDELETEEVENTS"));
    const QString book = s->demoBooking();
    // The inmate's ECSOID on this booking, used as the person on this inmate's rows.
    const QString me = scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}}).toString();
    const QString other = QStringLiteral("OTHER-INMATE");
    const bool copy = which == QLatin1String("copy");
    // The source event is the other inmate's when this one holds the copy,
    // and this inmate's when the other holds the copy.
    const QString src = QStringLiteral("EventSourceTestKey0001"), cpy = QStringLiteral("EventCopyTestKey000001");
    // Inserts an event numbered "EV-T<n>" with EVENTINT 900+n. A link holds the source event's
    // key, and a null link makes a source.
    auto event = [&](const QString &key, const QString &bookNo, const QString &ecsoid, const QVariant &link, int n) {
      own(QStringLiteral("INSERT INTO KREVENT (EVENTNO, EVENTINT, BOOKNO, ECSOID, LINK_TO_KREVNPER, UNIQUEKEY) "
                         "VALUES (:no, :i, :b, :e, :l, :k)"),
          {{QStringLiteral("no"), QStringLiteral("EV-T%1").arg(n)},
           {QStringLiteral("i"), 900 + n},
           {QStringLiteral("b"), bookNo},
           {QStringLiteral("e"), ecsoid},
           {QStringLiteral("l"), link},
           {QStringLiteral("k"), key}});
    };
    // Copy row: the source belongs to the other inmate on OTHERBOOK, and this booking holds the
    // copy. Source row: the roles swap.
    event(src, copy ? QStringLiteral("OTHERBOOK") : book, copy ? other : me, QVariant(), 1);
    event(cpy, copy ? book : QStringLiteral("OTHERBOOK"), copy ? me : other, src, 2);
    int n = 0;
    // Each person row gets a key numbered from 1, zero-padded to nine digits, for example
    // "PersonTestKey000000001".
    auto person = [&](const char *table, const QString &eventKey, const QString &who) {
      own(QStringLiteral("INSERT INTO %1 (EVNT_UNIQUEKEY, PERECSOID, UNIQUEKEY) VALUES (:e, :p, :k)")
              .arg(QLatin1String(table)),
          {{QStringLiteral("e"), eventKey},
           {QStringLiteral("p"), who},
           {QStringLiteral("k"), QStringLiteral("PersonTestKey%1").arg(++n, 9, 10, QLatin1Char('0'))}});
    };
    // Both inmates are persons on the source in both person tables, giving two rows in each.
    for (const QString &who : {me, other}) {
      person("KREVNPER", src, who);
      person("KRINCPER", src, who);
    }
    if (personsOnCopy) person("KREVNPER", cpy, me);
    // One incident hangs on the source event.
    own(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, EVNT_UNIQUEKEY, UNIQUEKEY) VALUES ('IN-T1', :e, "
                       "'IncidentTestKey0000001')"),
        {{QStringLiteral("e"), src}});
    // The source, copy and inmate values are bound for every count, whichever of them the where
    // clause uses.
    auto count = [&](const char *table, const QString &where) {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(table), where),
                    {{QStringLiteral("s"), src}, {QStringLiteral("c"), cpy}, {QStringLiteral("me"), me}})
          .toInt();
    };
    // The event on this booking is the one the list locates and deletes. Its number is the audit
    // key.
    const QString mine = copy ? cpy : src;
    const QString eventNo = copy ? QStringLiteral("EV-T2") : QStringLiteral("EV-T1");

    auto w = openOnTab(TfrmKRInmRecView::tiEvents);
    TdtmKarrow &dm = s->dm();
    QVERIFY(dm.qryEvent.locate(QStringLiteral("UNIQUEKEY"), mine));
    hv::ui::ScopedMessageResponder boxes({answer});
    w->actDeleteEvent->execute();
    // Without the right, the only box is the refusal.
    if (!right)
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("You do not have access rights to delete events.")});
    // Deleting a source first warns about the original inmate event.
    if (!copy && right)
      QVERIFY(boxes.texts().first().startsWith(QStringLiteral("Deleting the original inmate event")));

    QCOMPARE(audits(QStringLiteral("Delete Event Record"), eventNo), deleted ? 1 : 0);
    // The copy row goes in both cases when the delete is done. The source's delete takes the other
    // inmate's copy with it.
    QCOMPARE(count("KREVENT", QStringLiteral("UNIQUEKEY = :c")), deleted ? 0 : 1);
    if (copy) {
      // Only this inmate's rows go; the source and the other inmate stay.
      QCOMPARE(count("KREVENT", QStringLiteral("UNIQUEKEY = :s")), 1);
      QCOMPARE(count("KREVNPER", QStringLiteral("EVNT_UNIQUEKEY = :s AND PERECSOID = :me")), deleted ? 0 : 1);
      QCOMPARE(count("KRINCPER", QStringLiteral("EVNT_UNIQUEKEY = :s AND PERECSOID = :me")), deleted ? 0 : 1);
      QCOMPARE(count("KREVNPER", QStringLiteral("EVNT_UNIQUEKEY = :s AND PERECSOID <> :me")), 1);
      QCOMPARE(count("KRINCPER", QStringLiteral("EVNT_UNIQUEKEY = :s AND PERECSOID <> :me")), 1);
      QCOMPARE(count("KRINCIDE", QStringLiteral("EVNT_UNIQUEKEY = :s")), 1);
      if (personsOnCopy) QVERIFY(boxes.texts().contains(QStringLiteral("You can't delete an event with persons in it.")));
    } else {
      // The source takes every inmate's copy, persons and incidents with it.
      QCOMPARE(count("KREVENT", QStringLiteral("UNIQUEKEY = :s")), deleted ? 0 : 1);
      QCOMPARE(count("KREVNPER", QStringLiteral("EVNT_UNIQUEKEY = :s")), deleted ? 0 : 2);
      QCOMPARE(count("KRINCPER", QStringLiteral("EVNT_UNIQUEKEY = :s")), deleted ? 0 : 2);
      QCOMPARE(count("KRINCIDE", QStringLiteral("EVNT_UNIQUEKEY = :s")), deleted ? 0 : 1);
    }
    // The list shows what is stored.
    QCOMPARE(dm.qryEvent.locate(QStringLiteral("UNIQUEKEY"), mine), !deleted);
  }

  // Delete Record of an event another workstation deleted or changed after
  // the list was read: refused, told once in its own words in a Warning
  // box, naming no handler; nothing deleted, no audit row.
  void deleteOfAnEventChangedElsewhereToldInItsOwnWords_data() {
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("expected");
    QTest::addRow("deleted") << "DELETE FROM KREVENT WHERE UNIQUEKEY = :k"
                             << "The record was not found: another user has deleted it meanwhile. This change was not "
                                "saved.";
    QTest::addRow("changed") << "UPDATE KREVENT SET COMMENTS = 'changed elsewhere' WHERE UNIQUEKEY = :k"
                             << "The record was changed by another user meanwhile. This change was not saved.";
  }
  void deleteOfAnEventChangedElsewhereToldInItsOwnWords() {
    QFETCH(QString, elsewhere);
    QFETCH(QString, expected);
    // The delete right is granted so the button is enabled.
    grant(QStringLiteral("9001"), QStringLiteral("KRDELETEEVENTS"));
    const QString key = QStringLiteral("EventGoneTestKey000001");
    // The event is inserted with COMMENTS 'as read' and read into the list before the change
    // below.
    own(QStringLiteral("INSERT INTO KREVENT (EVENTNO, EVENTINT, BOOKNO, ECSOID, COMMENTS, UNIQUEKEY) "
                       "SELECT 'EV-G1', 961, BOOKNO, ECSOID, 'as read', :k FROM KARROW WHERE BOOKNO = :b"),
        {{QStringLiteral("k"), key}, {QStringLiteral("b"), s->demoBooking()}});
    auto w = openOnTab(TfrmKRInmRecView::tiEvents);
    QVERIFY(w);
    TdtmKarrow &dm = s->dm();
    QVERIFY(dm.qryEvent.locate(QStringLiteral("UNIQUEKEY"), key));
    // The change is made after the list was read, outside the window.
    own(elsewhere, {{QStringLiteral("k"), key}});
    hv::ui::ScopedMessageResponder boxes({int(hv::ui::mrYes)});
    // Every action's state is refreshed so the click reaches an enabled button.
    hv::ui::Action::updateAll();
    recordview_test::ClickEnabled(w->fraKRInmRecView1->fraKRGenericGrid4.buttons->bbDeleteRecord);
    QStringList told;
    QList<hv::ui::MsgKind> kinds;
    // Confirmation boxes are skipped. Every other box's text and kind is collected.
    for (const hv::ui::MessageRequest &r : boxes.requests())
      if (r.kind != hv::ui::MsgKind::Confirmation) {
        told << r.text;
        kinds << r.kind;
      }
    QCOMPARE(told, QStringList{expected});
    QCOMPARE(kinds, QList<hv::ui::MsgKind>{hv::ui::MsgKind::Warning});
    QCOMPARE(audits(QStringLiteral("Delete Event Record"), QStringLiteral("EV-G1")), 0);
    // A changed event is still stored, because the delete refused it.
    if (elsewhere.startsWith(QLatin1String("UPDATE")))
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), key}})
                   .toInt(),
               1);
  }

  void sourceEventColour() {
    // Two events for the booking: the source has a null link and the copy a link key.
    own(QStringLiteral("INSERT INTO KREVENT (EVENTNO, EVENTINT, BOOKNO, ECSOID, LINK_TO_KREVNPER, UNIQUEKEY) "
                       "SELECT 'EV-S', 951, BOOKNO, ECSOID, NULL, 'EventSourceColourKey01' FROM KARROW WHERE BOOKNO = :b"),
        {{QStringLiteral("b"), s->demoBooking()}});
    own(QStringLiteral("INSERT INTO KREVENT (EVENTNO, EVENTINT, BOOKNO, ECSOID, LINK_TO_KREVNPER, UNIQUEKEY) "
                       "SELECT 'EV-C', 952, BOOKNO, ECSOID, 'SomeSourceEventKey0001', 'EventCopyColourKey0001' "
                       "FROM KARROW WHERE BOOKNO = :b"),
        {{QStringLiteral("b"), s->demoBooking()}});
    auto w = openOnTab(TfrmKRInmRecView::tiEvents);
    TdtmKarrow &dm = s->dm();
    hv::ui::DataGrid *grid = w->fraKRInmRecView1->fraKRGenericGrid4.grid->wwDBGrid1;
    const int col = grid->columnOfField(QStringLiteral("EVENTNO"));
    QVERIFY(dm.qryEvent.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("EventSourceColourKey01")));
    const int srcRow = dm.qryEvent.recNo();
    QVERIFY(dm.qryEvent.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("EventCopyColourKey0001")));
    const int copyRow = dm.qryEvent.recNo();
    // The source's EVENTNO cell is painted yellow, and the copy's is not.
    QCOMPARE(grid->cellStyle(srcRow, col, false).background, QColor(255, 255, 0));
    QVERIFY(grid->cellStyle(copyRow, col, false).background != QColor(255, 255, 0));
    // The picture shows both rows unselected: the current row on another event.
    for (dm.qryEvent.first(); !dm.qryEvent.eof(); dm.qryEvent.next())
      if (dm.qryEvent.recNo() != srcRow && dm.qryEvent.recNo() != copyRow) break;
    // The window is sized the same way as for the other saved pictures.
    w->resize(1020, 740);
    hv::test::saveScreenshot(w.get(), QStringLiteral("record-view-events-source-and-copy"));
  }

  // ---- Live scan ------------------------------------------------------------------------

  void excludeFromLiveScan_data() {
    QTest::addColumn<QString>("how");  // click, mouse-up (already excluded), sealed, no right, view
    QTest::addColumn<bool>("excluded");
    QTest::addRow("click on the box") << "click" << true;
    QTest::addRow("mouse-up on an excluded case") << "mouse-up" << true;
    QTest::addRow("click on a sealed case without the right") << "sealed" << false;
    QTest::addRow("click without the right to edit cases") << "no right" << false;
    QTest::addRow("click in a read-only view") << "view" << false;
  }
  void excludeFromLiveScan() {
    QFETCH(QString, how);
    QFETCH(bool, excluded);
    const QString key = firstCaseKey();
    const QString book = s->demoBooking();
    const QString caseNo =
        scalar(QStringLiteral("SELECT CASENO FROM KRCASE WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), key}}).toString();
    // Three charges on the first case with ExcludeFromLiveScan 0, keyed "LiveScanChargeKey00000"
    // to "LiveScanChargeKey00002".
    for (int i = 0; i < 3; ++i)
      own(QStringLiteral("INSERT INTO KRCHARGE (BOOKNO, CASENO, CHARGENO, CHARGEINT, ExcludeFromLiveScan, UNIQUEKEY) "
                         "VALUES (:b, :c, :n, :i, 0, :k)"),
          {{QStringLiteral("b"), book},
           {QStringLiteral("c"), caseNo},
           {QStringLiteral("n"), QStringLiteral("CH-T%1").arg(i)},
           {QStringLiteral("i"), 950 + i},
           {QStringLiteral("k"), QStringLiteral("LiveScanChargeKey%1").arg(i, 5, 10, QLatin1Char('0'))}});
    // The mouse-up row starts with the case already excluded, and the sealed row starts with it
    // sealed. No VIEW_SEALED right is granted in this test.
    own(QStringLiteral("UPDATE KRCASE SET ExcludeFromLiveScan = :x, Seal = :s WHERE UNIQUEKEY = :k"),
        {{QStringLiteral("x"), how == QLatin1String("mouse-up")},
         {QStringLiteral("s"), how == QLatin1String("sealed")},
         {QStringLiteral("k"), key}});
    auto w = openOnTab(TfrmKRInmRecView::tiCases);
    TdtmKarrow &dm = s->dm();
    QVERIFY(dm.qryCases.locate(QStringLiteral("UNIQUEKEY"), key));
    dm.xsAdd_EditCasesAccess = how == QLatin1String("no right") ? QStringLiteral("XX") : QStringLiteral("FA");
    dm.xbViewMode = how == QLatin1String("view");
    hv::ui::ScopedMessageResponder boxes;
    if (how == QLatin1String("mouse-up")) {
      // The handler is called directly, and the case stays excluded.
      w->CasesGridExcludeFromLiveScanClick();
    } else {
      hv::ui::DataGrid *grid = w->fraKRInmRecView1->fraCasesGenericGrid.grid->wwDBGrid1;
      const QModelIndex box = grid->dataModel()->index(dm.qryCases.recNo(), grid->columnOfField(QStringLiteral("ExcludeFromLiveScan")));
      // The click lands at the centre of the current case's exclude cell.
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(box).center());
    }
    // View mode is restored before the checks, so a failing compare does not leave it set.
    dm.xbViewMode = false;
    // In no row is a box shown: a refusal is silent.
    QCOMPARE(boxes.texts(), QStringList());
    // Every row ends with the dataset in Browse.
    QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Browse);
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(ExcludeFromLiveScan, 0) FROM KRCASE WHERE UNIQUEKEY = :k"),
                    {{QStringLiteral("k"), key}})
                 .toInt(),
             excluded ? 1 : 0);
    // Every charge follows an excluded case, each one stored.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = :c AND "
                                   "IFNULL(ExcludeFromLiveScan, 0) = 1"),
                    {{QStringLiteral("b"), book}, {QStringLiteral("c"), caseNo}})
                 .toInt(),
             excluded ? scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = :c"),
                               {{QStringLiteral("b"), book}, {QStringLiteral("c"), caseNo}})
                            .toInt()
                      : 0);
  }

  // ---- Incidents and victims ---------------------------------------------------------------

  void incidentAndVictimEntryPoints() {
    auto w = openOnTab(TfrmKRInmRecView::tiIncidents);
    // Viewing an incident from an event is not available until a handler is registered.
    QVERIFY(!ViewIncidentFromEventAvailable());
    {
      hv::ui::ScopedMessageResponder boxes;
      // The All Victims view shows only the not-available message.
      w->actViewVictim->execute();
      QCOMPARE(boxes.texts(),
               QStringList{QStringLiteral("The list of all victims on the inmate's cases is not available in this version.")});
    }
    // Registered: the values reach the window by meaning.
    QList<TIncidentFromEvent> calls;
    // The handler collects each request it receives.
    RegisterViewIncidentFromEvent([&calls](const TIncidentFromEvent &r) { calls << r; });
    TdtmKarrow &dm = s->dm();
    dm.xsKRINSIDAccessLevel = QStringLiteral("FA");
    // An incident for the booking makes the Incidents grid have a row to view.
    own(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, ECSOID, UNIQUEKEY) SELECT 'IN-VIEW', BOOKNO, ECSOID, "
                       "'IncidentViewTestKey001' FROM KARROW WHERE BOOKNO = :b"),
        {{QStringLiteral("b"), s->demoBooking()}});
    // Leaving and re-entering the tab after the insert, before the view runs.
    w->NavigateTabs(TfrmKRInmRecView::tiInfo);
    w->NavigateTabs(TfrmKRInmRecView::tiIncidents);
    // The expected call count depends on whether the grid has a row.
    const bool any = !w->fraKRInmRecView1->fraKRGenericGrid11.grid->wwDBGrid1->dataSet()->isEmpty();
    w->actViewIncident->execute();
    // The handler captures the local list, so it is unregistered before the checks, which may
    // return early.
    RegisterViewIncidentFromEvent(nullptr);
    QCOMPARE(calls.size(), any ? 1 : 0);
    if (any) {
      QCOMPARE(calls[0].userName, QStringLiteral("DEMO_FA"));
      QCOMPARE(calls[0].bookNo, dm.xsKRNO);
      QCOMPARE(calls[0].personNo, dm.xsKRMNINO);
      QCOMPARE(calls[0].accessLevel, QStringLiteral("FA"));
      QCOMPARE(calls[0].facilityId, dm.xsFacilityID);
      // A view from the Incidents tab passes no event key, but does pass an incident number.
      QVERIFY(calls[0].eventKey.isEmpty());
      QVERIFY(!calls[0].incidentNo.isEmpty());
    }
  }

  // A booking number with a quote in it (as a site's numbering may give
  // one): the Transportation, Incidents and All Victims tabs show the
  // booking's rows, and Add Case adds its first-appearance movement, as
  // for any other booking; no statement they send holds the booking's
  // number, nor the inmate's, in its text: they are bound.
  void bookingNumberWithAQuote_data() {
    // -1 runs Add Case on the Cases tab instead of opening a tab.
    QTest::addColumn<int>("tab");  // -1: Add Case on the Cases tab
    QTest::newRow("Transportation") << int(TfrmKRInmRecView::tiTransportation);
    QTest::newRow("Incidents") << int(TfrmKRInmRecView::tiIncidents);
    QTest::newRow("All Victims") << int(TfrmKRInmRecView::tiAllVictims);
    QTest::newRow("Add Case") << -1;
  }
  void bookingNumberWithAQuote() {
    QFETCH(int, tab);
    const QString numbered = s->demoBooking();
    // The incident and victim rows are inserted under the original number. The renumbering below
    // then carries them to the quoted one.
    own(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, ECSOID, UNIQUEKEY) SELECT 'IN-QUOTE', BOOKNO, ECSOID, "
                       "'IncidentQuoteTestKey01' FROM KARROW WHERE BOOKNO = :b"),
        {{QStringLiteral("b"), numbered}});
    own(QStringLiteral("INSERT INTO KRVICTIM (VICTIMID, BOOKNO, ECSOID, CASENO, VICECSOID, ENTRYDATE, UNIQUEKEY) "
                       "SELECT 'VIC-Q', BOOKNO, ECSOID, '', ECSOID, :d, 'VictimQuoteTestKey0001' FROM KARROW "
                       "WHERE BOOKNO = :b"),
        {{QStringLiteral("b"), numbered}, {QStringLiteral("d"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
    // The booking's first-appearance movements are removed so Add Case adds a new one.
    own(QStringLiteral("DELETE FROM KRMOVE WHERE BOOKNO = :b AND FIRSTAPPEAR = 1"), {{QStringLiteral("b"), numbered}});
    // The quoted number is "O'B-" followed by the last eleven characters of the original.
    const QString book = QStringLiteral("O'B-") + numbered.right(11);
    recordview_test::RenumberBooking(*s, numbered, book);
    const QString person =
        scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}}).toString();
    QVERIFY(!person.isEmpty());
    const auto moves = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}}).toInt();
    };
    const int movesBefore = moves();
    // The booking must have movements, so the Transportation count is meaningful.
    QVERIFY(movesBefore > 0);
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, book);
    QVERIFY(w);
    // For Add Case the tab is opened before the tap, so only the add's statements are captured.
    if (tab < 0) w->NavigateTabs(TfrmKRInmRecView::tiCases);
    TdtmKarrow &dm = s->dm();
    QStringList sent;
    {
      // Every statement text sent while the tap lives is collected. Yes answers the add
      // confirmation.
      const hv::db::SqlCaptureTap tap([&sent](const QString &sql) { sent << sql; });
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      if (tab < 0)
        w->actAddCases->execute();
      else
        w->NavigateTabs(tab);
    }
    // The Transportation tab lists every movement of the booking.
    if (tab == TfrmKRInmRecView::tiTransportation) QCOMPARE(dm.qryKRMove.recordCount(), movesBefore);
    if (tab == TfrmKRInmRecView::tiIncidents)
      QVERIFY(KRIncident().qryMainGridIncidents.locate(QStringLiteral("INCIDENTNO"), QStringLiteral("IN-QUOTE")));
    if (tab == TfrmKRInmRecView::tiAllVictims) QVERIFY(dm.qryVictims.locate(QStringLiteral("VICTIMID"), QStringLiteral("VIC-Q")));
    if (tab < 0) {
      // Add Case added exactly one movement, the booking's only first-appearance movement.
      QCOMPARE(moves(), movesBefore + 1);
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b AND FIRSTAPPEAR = 1"),
                      {{QStringLiteral("b"), book}})
                   .toInt(),
               1);
    }
    QVERIFY(!sent.isEmpty());
    // Lists the captured statements whose text holds the booking's or the inmate's value, shown on
    // failure.
    const QStringList holding = recordview_test::StatementsHolding(sent, {book, person});
    QVERIFY2(holding.isEmpty(), qPrintable(holding.join(u'\n')));
  }

  void juvenileVictimsMasked() {
    // A victim of twelve on the booking's first case.
    hv::test::ownSql([&] {
      hv::db::Connection mni;
      mni.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("MNI")));
      mni.execute(QStringLiteral("INSERT INTO MNI (ECSOID, LNAME, FNAME, DOB, UNIQUEKEY) VALUES ('JUV-VICTIM', "
                                 "'YOUNG', 'VICTIM', :d, 'JuvenileVictimMniKey01')"),
                  {{QStringLiteral("d"), QDateTime(QDate::currentDate().addYears(-12), QTime(0, 0))}});
      return 0;
    });
    // The victim row is linked to that person through VICECSOID.
    own(QStringLiteral("INSERT INTO KRVICTIM (VICTIMID, BOOKNO, ECSOID, CASENO, VICECSOID, ENTRYDATE, UNIQUEKEY) "
                       "SELECT 'VIC-T', BOOKNO, ECSOID, '', 'JUV-VICTIM', :d, 'JuvenileVictimTestKey1' FROM KARROW "
                       "WHERE BOOKNO = :b"),
        {{QStringLiteral("b"), s->demoBooking()}, {QStringLiteral("d"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
    auto w = openOnTab(TfrmKRInmRecView::tiAllVictims);
    TdtmKarrow &dm = s->dm();
    hv::ui::DataGrid *grid = w->fraKRInmRecView1->fraKRGenericGrid8.grid->wwDBGrid1;
    int juvenileRow = -1;
    // Every victim row is scanned, and the last one flagged IsJuvenile is kept.
    for (int r = 0; r < dm.qryVictims.recordCount(); ++r) {
      dm.qryVictims.setRecNo(r);
      if (dm.qryVictims.fieldByName(QStringLiteral("IsJuvenile")).asBoolean()) juvenileRow = r;
    }
    QVERIFY(juvenileRow >= 0);
    const QModelIndex name = grid->dataModel()->index(juvenileRow, grid->columnOfField(QStringLiteral("VICLNAME")));
    // The cell's data is read after the right changes, so masking follows the right as it stands
    // at each read.
    dm.xsKRViewJuvenileInfoAccessLevel = QStringLiteral("XX");
    QCOMPARE(name.data().toString(), QStringLiteral("[JUVENILE]"));
    // Even with the right to view victims, viewing a juvenile victim stays disabled without the
    // juvenile right.
    dm.xsViewVictimAccessLevel = QStringLiteral("FA");
    dm.qryVictims.setRecNo(juvenileRow);
    QVERIFY(!enabled(w->acViewVictimRec));
    // With the juvenile right, the real name shows.
    dm.xsKRViewJuvenileInfoAccessLevel = QStringLiteral("FA");
    QVERIFY(name.data().toString() != QStringLiteral("[JUVENILE]"));
  }
};

// Runs every private slot as a test, with init before and cleanup after each.
QTEST_MAIN(TestCaseActions)
#include "test_caseactions.moc"
