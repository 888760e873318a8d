// The record window's keep-from list, cell and transfer actions, property
// release and issued property, and its File > Identifications menu, each
// run through the window on a demo booking.
#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <dlfcn.h>

#include <tuple>

#include "../record_actions/booking_in_view.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/fmKRCellAssigment.h"
#include "movement/fmKPFROM.h"
#include "devices/links/linklibraries.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/sqlcapturetap.h"
#include "platform/db/sqltokens.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_actions/property/propertyactions.h"
#include "record_view/fmDetails.h"
#include "record_view/recorddetailframes.h"
#include "recordview_fixture.h"
#include "reports/labels/identificationsmenu.h"
#include "support/failingwrites.h"
#include "support/foreignlock.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

using recordview_test::Mode;

// Each test starts from init(), which builds the suite and, for data rows run against SQL Server,
// the TDS test server; cleanup() drops both. Helpers read and write through ownSql, windows open
// through openOn, and separate connections play another workstation.
class TestKeepProp : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server rows
  // The suite behind every helper, new for each test, so rows one test writes do not reach the
  // next.
  std::unique_ptr<recordview_test::RecordViewSuite> s;

  // Every read the test itself makes goes through ownSql; the tests that listen with a
  // SqlCaptureTap wrap their own probes the same way.
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  // The same for statements without a result; the callable returns 0 only so ownSql has a value to
  // hand back.
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] {
      s->execute(sql, p);
      return 0;
    });
  }
  // Another workstation's statements, through a connection of its own.
  void elsewhere(const QStringList &statements) {
    // A fresh connection to the suite's JAIL database per call, closed on return, so these
    // statements are written apart from the record view's own connection, as another workstation's
    // would be.
    hv::db::Connection other;
    other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
    for (const QString &sql : statements) hv::test::ownSql([&] { return other.execute(sql); });
  }
  // Tests read this count before acting and compare afterwards, since the demo data may already
  // hold rows with the same note.
  int audits(const QString &note2) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note2}}).toInt();
  }
  QString bookingOf(const QString &ecsoid) {
    return scalar(QStringLiteral("SELECT BOOKNO FROM KARROW WHERE ECSOID = :e"), {{"e", ecsoid}}).toString();
  }
  // The person number of a booking; an empty string when no KARROW row matches, since a null
  // QVariant converts to an empty QString.
  QString ecsoidOf(const QString &book) {
    return scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
  }
  // One keep-from row (person -> other).
  QString keepFrom(const QString &book, const QString &person, const QString &otherBook, const QString &other,
                   const QString &last) {
    // A function-level static, so keys stay unique across every test of the run: the third call
    // makes TESTKPF000000000000003, seven letters and fifteen digits, 22 characters in all.
    static int n = 0;
    const QString key = QStringLiteral("TESTKPF%1").arg(++n, 15, 10, QLatin1Char('0'));
    // An empty booking number is bound as a null QVariant, so BOOKNO or KPF_BOOKNO is stored as
    // NULL; entries against a person without a current booking use this.
    own(QStringLiteral("INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, UNIQUEKEY) "
                       "VALUES (:b, :e, :kb, :km, :l, 'TEST', :k)"),
        {{"b", book.isEmpty() ? QVariant() : QVariant(book)},
         {"e", person},
         {"kb", otherBook.isEmpty() ? QVariant() : QVariant(otherBook)},
         {"km", other},
         {"l", last},
         {"k", key}});
    return key;
  }
  // The first free bed, reserved for the booking as a reservation stores
  // it; its key (empty: no bed free).
  QString reserveABedFor(const QString &book) {
    // The booking's KARROW key is what a reservation stores in ReserveBookFKey; the move key is a
    // fixed test value.
    const QString key = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    // MIN picks the lowest-keyed bed that is available and held for nobody; with none, MIN yields
    // NULL, toString gives an empty string, and nothing is written.
    const QString bed =
        scalar(QStringLiteral("SELECT MIN(UNIQUEKEY) FROM CFGBED WHERE AVAILABLE = 1 AND ReserveBookFKey IS NULL")).toString();
    if (!bed.isEmpty())
      own(QStringLiteral("UPDATE CFGBED SET ReserveBookFKey = :k, ReserveMoveFKey = 'TESTRESERVEMOVE0000001' WHERE "
                         "UNIQUEKEY = :bed"),
          {{"k", key}, {"bed", bed}});
    return bed;
  }
  void setKpFrom(const QString &book, bool on) {
    own(QStringLiteral("UPDATE KARROW SET KPFROM = :v WHERE BOOKNO = :b"), {{"v", on}, {"b", book}});
  }
  // A NULL flag reads as 0, so a flag never set and one cleared compare alike.
  int kpFrom(const QString &book) {
    return scalar(QStringLiteral("SELECT COALESCE(KPFROM, 0) FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toInt();
  }
  // Counts entries on the person's own list, keyed by ECSOID; entries on other lists that name him
  // are not counted.
  int rowsOf(const QString &person) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM WHERE ECSOID = :e"), {{"e", person}}).toInt();
  }
  // The officer's click on Options > Cell > `item` of the record view's
  // menu bar (the Cell menu opened by his Right arrow).
  static void clickCellMenu(TfrmKRInmRecView &w, QAction *item) {
    // clickMenu opens Options from the menu bar as a mouse click would.
    hv::test::clickMenu(w.mnKRRecord, w.mnuOptions->menuAction());
    QApplication::processEvents();
    QVERIFY(w.mnuOptions->isVisible());
    // Cell is made the highlighted item of the open Options menu and Right then opens its submenu;
    // the QVERIFYs check each popup is up before the item is clicked. A failed QVERIFY here
    // returns from this helper only, so the caller's later checks are what fail the test.
    w.mnuOptions->setActiveAction(w.mnuCell->menuAction());
    QTest::keyClick(w.mnuOptions, Qt::Key_Right);
    QApplication::processEvents();
    QVERIFY(w.mnuCell->isVisible());
    // The item is clicked at the centre of its rectangle in the Cell submenu.
    QTest::mouseClick(w.mnuCell, Qt::LeftButton, {}, w.mnuCell->actionGeometry(item).center());
  }
  // Opens the record view as DEMO_FA on a current booking; boxes raised while opening go to a
  // responder that ends with this call, the window is moved to the requested tab, and actions are
  // refreshed so their enabled state is current. A null pointer is passed on when the suite could
  // not open the window, and callers check it.
  std::unique_ptr<TfrmKRInmRecView> openOn(const QString &book, int tab) {
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, book);
    if (w) w->NavigateTabs(tab);
    hv::ui::Action::updateAll();
    return w;
  }
  // Another workstation releases the inmate (the row moved to the booking
  // history) or deletes the booking.
  void goElsewhere(bool released, const QString &key) {
    // SELECT * copies the KARROW row column for column into KRHISTO, so the two tables' columns
    // must line up; the KARROW row is deleted in both cases.
    if (released) own(QStringLiteral("INSERT INTO KRHISTO SELECT * FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", key}});
    own(QStringLiteral("DELETE FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", key}});
  }
  // The boxes told (not asked): only one, a warning saying the booking
  // went and nothing was saved.
  static void toldOnceBookingGone(const hv::ui::ScopedMessageResponder &boxes, bool released) {
    QStringList told;
    QList<hv::ui::MsgKind> kinds;
    // Boxes with at most one button were told; questions, with two or more, are skipped, so a Yes
    // answered on the way to the failure does not count.
    for (const auto &r : boxes.requests())
      if (r.orderedButtons().size() <= 1) {
        told << r.text;
        kinds << r.kind;
      }
    const QString gone = released ? QStringLiteral("This inmate has been released by another user meanwhile. Nothing was saved.")
                                  : QStringLiteral("This booking no longer exists: another user has deleted it. Nothing was saved.");
    QVERIFY2(told == QStringList{gone}, qPrintable(told.join(u'|')));
    // The one told box must also be a Warning, not an Error or Information box.
    QCOMPARE(kinds, QList<hv::ui::MsgKind>{hv::ui::MsgKind::Warning});
  }
  // The keep-from pair of the first two of `books`: the entry AAA on the
  // first one's list, its mirror BBB on the other's, both bookings
  // flagged, the reason for a delete mandatory; the record view of the
  // first on its Classification tab, the entry current.
  struct ShownPair {
    // a and b are the two bookings, ea and eb their person numbers, mine the entry on a's list and
    // mirror the matching entry on b's.
    QString a, b, ea, eb, mine, mirror;
    int history = 0, logRows = 0;  // KeepFromHistory and JAILTRANSLOG rows once shown
  };
  // Clears KRKPFROM so the pair is the only keep-from data. history is counted before the window
  // opens; logRows is counted after it opened and the entry was located, so audit rows written by
  // the opening belong to the baseline and only the delete's rows would show against it.
  std::unique_ptr<TfrmKRInmRecView> showPair(const QStringList &books, ShownPair &p) {
    p.a = books[0];
    p.b = books[1];
    p.ea = ecsoidOf(p.a);
    p.eb = ecsoidOf(p.b);
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    p.mine = keepFrom(p.a, p.ea, p.b, p.eb, QStringLiteral("AAA"));
    p.mirror = keepFrom(p.b, p.eb, p.a, p.ea, QStringLiteral("BBB"));
    setKpFrom(p.a, true);
    setKpFrom(p.b, true);
    // Reasons are mandatory, so every delete of the pair passes through DeleteKeepFromReasonInput.
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("KeepFromDeletedCommentsMandatory"), true);
    p.history = scalar(QStringLiteral("SELECT COUNT(*) FROM KeepFromHistory")).toInt();
    auto w = openOn(p.a, TfrmKRInmRecView::tiClassification);
    // Null when the window did not open or the entry is not in its list; the callers' QVERIFY(w)
    // then fails.
    if (!w || !s->dm().qryKpFrom.locate(QStringLiteral("UNIQUEKEY"), p.mine)) return nullptr;
    p.logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    return w;
  }
  // The person-index library's test double, loaded while this lives; it
  // answers the next person search with `answer`.
  struct PersonSearch {
    void *handle;
    // RTLD_NOW resolves every symbol at load; a failed load leaves handle null, which the tests
    // check before answering.
    explicit PersonSearch(const QString &path) : handle(dlopen(QFile::encodeName(path).constData(), RTLD_NOW)) {}
    ~PersonSearch() {
      // The program's own loaded link libraries are let go first, then the test's handle is
      // closed, so the next test loads the library afresh.
      UnloadLinkLibraries();
      if (handle) dlclose(handle);
    }
    void answer(const QString &person) const {
      // Looks up TestDouble_SetAnswer in the loaded library and passes the person number as UTF-8;
      // an empty number makes the next search come back with nobody, as the rows where the picker
      // is cancelled need.
      reinterpret_cast<void (*)(const char *)>(dlsym(handle, "TestDouble_SetAnswer"))(person.toUtf8().constData());
    }
  };
  // The keep-from list's own Add Record button, its page shown.
  static QAbstractButton *keepFromAddButton(TfrmKRInmRecView &w) {
    TfraKRInmRecView &f = *w.fraKRInmRecView1;
    // The keep-from page is made current and actions refreshed first, so the button is on screen
    // with its current enabled state.
    f.pgcClassification->setCurrentWidget(f.tsKeepFromList);
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    QAbstractButton *add = nullptr;
    for (QAbstractButton *button : f.tsKeepFromList->findChildren<QAbstractButton *>())
      if (button->text().remove(u'&') == QLatin1String("Add Record")) add = button;
    return add;
  }
  QStringList currentBookings(int n) {
    QStringList out;
    hv::test::ownSql([&] {
      // Neither juvenile nor released, NULL counting as 0, in BOOKNO order; only the first n rows
      // are kept. Callers index the result directly, so the demo data must hold at least as many
      // such bookings as they use.
      const auto rs = s->dm().dbJAIL.select(QStringLiteral(
          "SELECT BOOKNO FROM KARROW WHERE COALESCE(JUVENILE, 0) = 0 AND COALESCE(NAMERELEAS, 0) = 0 ORDER BY BOOKNO"));
      for (const auto &r : rs.rows)
        if (out.size() < n) out << r.value(0).toString();
      return 0;
    });
    return out;
  }

  // In the cell assignment window: a free bed, not reserved, of a cell
  // other than `ownCell`, with room, of no custody level and not held for
  // maintenance, made current; false when the suite has none.
  static bool pickFreeBedElsewhere(TfrmKRCellAssigment &cells, int ownCell) {
    // A free bed is available and reserved for nobody; the loop stops on the first one, leaving it
    // current so the window's Assign acts on it.
    auto freeBed = [&] {
      for (cells.qryCfgBed.first(); !cells.qryCfgBed.eof(); cells.qryCfgBed.next())
        if (cells.qryCfgBed.fieldByName(QStringLiteral("AVAILABLE")).asBoolean() &&
            cells.qryCfgBed.fieldByName(QStringLiteral("ReserveBookFKey")).asString().isEmpty())
          return true;
      return false;
    };
    auto freeCell = [&] {
      for (cells.QryCfgCell.first(); !cells.QryCfgCell.eof(); cells.QryCfgCell.next()) {
        const auto &c = cells.QryCfgCell;
        // The cell must be another than the booking's own, not held for maintenance, with no
        // custody level, and have room: ALLOW 2 with ONCELL 1 qualifies, 2 with 2 does not. Only
        // then are its beds searched.
        if (c.fieldByName(QStringLiteral("CELLKEY")).asInteger() != ownCell &&
            !c.fieldByName(QStringLiteral("MaintenanceHold")).asBoolean() &&
            c.fieldByName(QStringLiteral("CfgCustodyLevelsFKey")).asString().isEmpty() &&
            c.fieldByName(QStringLiteral("ALLOW")).asInteger() > c.fieldByName(QStringLiteral("ONCELL")).asInteger() &&
            freeBed())
          return true;
      }
      return false;
    };
    // Each dorm is tried in turn; the search stops at the first match, leaving dorm, cell and bed
    // current together.
    for (cells.qryCfgDorms.first(); !cells.qryCfgDorms.eof(); cells.qryCfgDorms.next())
      if (freeCell()) return true;
    return false;
  }

 private slots:
  void initTestCase() { hv::test::installFailingWrites(); }
  // Builds s and server for the current data row; unassignRestsOnTheCellAsShown checks that a
  // server exists exactly in its SQL Server row.
  void init() { RECORDVIEW_SUITE_FOR_ROW(s, server); }
  void cleanup() {
    // The suite is dropped before the server.
    s.reset();
    server.reset();
  }

  // ---- Identifications ------------------------------------------------------------

  void identificationsMenuInTheFileMenu() {
    auto w = openOn(s->demoBooking(), TfrmKRInmRecView::tiInfo);
    QVERIFY(w);
    QVERIFY(w->IdentificationsMenu);
    // The first item of the menu bar is the File menu, and the Identifications submenu sits in it.
    QCOMPARE(w->mnKRRecord->actions().first()->text(), QStringLiteral("Fi&le"));
    QVERIFY(w->mnuFile->actions().contains(w->IdentificationsMenu->IDs1->menuAction()));
    // No placeholder arm-band menu is left under Options.
    for (QAction *a : w->mnuOptions->actions()) QVERIFY(a->text() != QStringLiteral("Arm Band"));
    // The window's arm-band menu pointer is the very object the Identifications menu owns.
    QCOMPARE(w->miInmateTagArm, w->IdentificationsMenu->miInmateTagArm);
    // One item per configured label printer; the submenu entry is visible only when there is at
    // least one.
    const int printers = scalar(QStringLiteral("SELECT COUNT(*) FROM CfgLabelPrinters")).toInt();
    QCOMPARE(w->miInmateTagArm->actions().size(), printers);
    QCOMPARE(w->miInmateTagArm->menuAction()->isVisible(), printers > 0);
    // No two items of the window share an accelerator.
    QCOMPARE(hv::ui::ambiguousShortcuts(w.get()), QStringList());
  }

  // ---- Keep-from ---------------------------------------------------------------------

  void deleteKeepFromPair_data() {
    QTest::addColumn<bool>("ownOther");      // the inmate has a second entry
    QTest::addColumn<bool>("otherOther");    // the other person has a second entry
    QTest::addColumn<bool>("otherBooked");   // the other person has a current booking
    // One entry on each list, the other person booked: both rows go and both flags drop to 0.
    QTest::newRow("last on both") << false << false << true;
    // A second entry on the inmate's own list keeps his flag at 1 and his comment editor writable.
    QTest::newRow("not last here") << true << false << true;
    // A second entry on the other person's list keeps that person's flag at 1.
    QTest::newRow("not last there") << false << true << true;
    // The other person has no booking: his rows carry a NULL booking and he has no flag to check.
    QTest::newRow("other without booking") << false << false << false;
  }
  void deleteKeepFromPair() {
    QFETCH(bool, ownOther);
    QFETCH(bool, otherOther);
    QFETCH(bool, otherBooked);
    // Up to four current bookings; a keeps from b, and the third is the other party of the extra
    // ZZZ entries.
    const QStringList books = currentBookings(4);
    const QString a = books[0], b = books[1], third = books[2];
    // Without a booking the other person gets a made-up number and an empty booking, which
    // keepFrom stores as NULL.
    const QString ea = ecsoidOf(a), eb = otherBooked ? ecsoidOf(b) : QStringLiteral("TESTNOBOOKING");
    const QString bookB = otherBooked ? b : QString();
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    const QString mine = keepFrom(a, ea, bookB, eb, QStringLiteral("AAA"));
    const QString mirror = keepFrom(bookB, eb, a, ea, QStringLiteral("BBB"));
    if (ownOther) keepFrom(a, ea, third, ecsoidOf(third), QStringLiteral("ZZZ"));
    if (otherOther) keepFrom(bookB, eb, third, ecsoidOf(third), QStringLiteral("ZZZ"));
    setKpFrom(a, true);
    if (otherBooked) setKpFrom(b, true);
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("KeepFromDeletedCommentsMandatory"), true);
    // Baseline of delete audit rows, read before the window opens.
    const int deleted = audits(QStringLiteral("Delete Keep From Record"));

    auto w = openOn(a, TfrmKRInmRecView::tiClassification);
    TdtmKarrow &dm = s->dm();
    QVERIFY(dm.qryKpFrom.locate(QStringLiteral("UNIQUEKEY"), mine));
    QString asked;
    // Replaces the reason prompt: it records the reason it was handed, sets a fixed one and
    // returns true, as an officer who typed it and pressed OK.
    w->DeleteKeepFromReasonInput = [&](QString &reason) {
      asked = reason;
      reason = QStringLiteral("Moved to another county");
      return true;
    };
    hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
    QVERIFY(w->actDeleteKeepFrom->execute());
    // One question, naming the entry as "last, first".
    QCOMPARE(yes.texts(), QStringList{QStringLiteral("Delete AAA, TEST from Keep From list?")});
    // The prompt is handed an empty reason to start from.
    QCOMPARE(asked, QString());

    // Both rows gone, both in the history with the reason.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM WHERE UNIQUEKEY IN (:a, :b)"), {{"a", mine}, {"b", mirror}})
                 .toInt(),
             0);
    // Both deleted rows are copied into the history with the typed reason as Comment.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KeepFromHistory WHERE UNIQUEKEY IN (:a, :b) AND Comment = "
                                   "'Moved to another county'"),
                    {{"a", mine}, {"b", mirror}})
                 .toInt(),
             2);
    // With the ZZZ entry kept the inmate still has one row and his flag stays 1; otherwise the
    // flag is cleared.
    QCOMPARE(rowsOf(ea), ownOther ? 1 : 0);
    QCOMPARE(kpFrom(a), ownOther ? 1 : 0);
    // The other person's flag is only checked when he is booked; it stays 1 only if he had an
    // extra entry of his own.
    if (otherBooked) QCOMPARE(kpFrom(b), otherOther ? 1 : 0);
    // Two delete audit rows for the pair, and exactly one of them is keyed by the inmate's booking
    // and person.
    QCOMPARE(audits(QStringLiteral("Delete Keep From Record")), deleted + 2);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Delete Keep From Record' AND "
                                   "KEY1 = :a AND KEY2 = :ea"),
                    {{"a", a}, {"ea", ea}})
                 .toInt(),
             1);
    // The comment editor is read-only once the list is empty and writable while an entry is left.
    QCOMPARE(w->fraKRInmRecView1->dbmmKeepFrom->isReadOnly(), !ownOther);
    QCOMPARE(dm.qryKpFrom.recordCount(), ownOther ? 1 : 0);
  }

  void addKeepFrom_data() {
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QString>("editRight");
    QTest::addColumn<bool>("hadRows");
    // A person is picked and the officer may edit keep-from entries.
    QTest::newRow("added") << true << "FA" << false;
    // Picked without the edit right: the entry is still added.
    QTest::newRow("added without the edit right") << true << "LA" << false;
    // The picker comes back with nobody and the list was empty: nothing added, the flag stays 0.
    QTest::newRow("picker cancelled, no rows") << false << "FA" << false;
    // The picker comes back with nobody but an earlier entry exists: nothing added, and the flag
    // ends at 1 because an entry is listed, although it was cleared before the window opened.
    QTest::newRow("picker cancelled, rows kept") << false << "LA" << true;
  }
  void addKeepFrom() {
    QFETCH(bool, picked);
    QFETCH(QString, editRight);
    QFETCH(bool, hadRows);
    const QStringList books = currentBookings(3);
    const QString a = books[0], b = books[1], ea = ecsoidOf(a), eb = ecsoidOf(b);
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    if (hadRows) keepFrom(a, ea, books[2], ecsoidOf(books[2]), QStringLiteral("ZZZ"));
    // The flag is cleared first, so its value afterwards shows what the add set.
    setKpFrom(a, false);
    const int added = audits(QStringLiteral("Add Keep From Record"));
    auto w = openOn(a, TfrmKRInmRecView::tiClassification);
    // The edit right is set on the data module after the window opened and before the add.
    s->dm().xsEditKeepFromAccess = editRight;
    // installTestLibrary puts the test double in the suite's library folder under the library's
    // own name; the handle lets the test set the answer.
    PersonSearch search(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")));
    QVERIFY(search.handle);
    search.answer(picked ? eb : QString());
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    QVERIFY(w->actAddKeepFrom->execute());
    // One own entry more when picked, plus the earlier one when the row had it.
    QCOMPARE(rowsOf(ea), (picked ? 1 : 0) + (hadRows ? 1 : 0));
    // The audit row only for a pair added, naming the new entry's booking.
    QCOMPARE(audits(QStringLiteral("Add Keep From Record")), added + (picked ? 1 : 0));
    // KEY3 of the newest add audit row is the other person's booking.
    if (picked)
      QCOMPARE(scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = 'Add Keep From Record' ORDER BY ROWID "
                                     "DESC LIMIT 1"))
                   .toString(),
               b);
    // KPFROM follows the list; the edit right only opens the editors.
    QCOMPARE(kpFrom(a), picked || hadRows ? 1 : 0);
    // The editors open only with FA and at least one entry, so the LA row adds an entry yet leaves
    // the comment editor read-only and the group disabled.
    const bool editors = editRight == QLatin1String("FA") && (picked || hadRows);
    QCOMPARE(w->fraKRInmRecView1->dbmmKeepFrom->isReadOnly(), !editors);
    QCOMPARE(w->fraKRInmRecView1->grpbxKeepFrom->isEnabled(), editors);
  }

  // Without the person-index library, Add Record says plainly that it
  // could not be loaded and what to ask the administrator (the site's
  // set-up, no handler named); nothing is stored.
  void addKeepFromWithoutTheLibrary() {
    const QStringList books = currentBookings(2);
    const QString a = books[0], ea = ecsoidOf(a);
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    setKpFrom(a, false);
    // Deleting the library file and unloading the loaded libraries makes the next load fail.
    QFile::remove(s->karrow().suite().layout().libDir() + QStringLiteral("/Ravlin.so"));
    UnloadLinkLibraries();
    const int added = audits(QStringLiteral("Add Keep From Record"));
    auto w = openOn(a, TfrmKRInmRecView::tiClassification);
    // FA so the add is allowed and only the absent library stops it.
    s->dm().xsEditKeepFromAccess = QStringLiteral("FA");
    hv::ui::ScopedMessageResponder boxes;
    // execute's result is not checked; the box, the rows, the audit count and the flag are.
    w->actAddKeepFrom->execute();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Ravlin.so could not be loaded. Ask your system administrator to "
                                                       "install it in the suite's library folder.")});
    QCOMPARE(rowsOf(ea), 0);
    QCOMPARE(audits(QStringLiteral("Add Keep From Record")), added);
    QCOMPARE(kpFrom(a), 0);
  }

  // Add Record of a pair whose write fails: its audit row refused (the
  // pair and its row commit together) or the disk full. Told once, with
  // the cause; nothing of the pair stored, no audit row, the booking's
  // flag as it was.
  void addKeepFromFailureToldOnceNothingStored_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("told");
    QTest::newRow("audit row refused") << "audit" << "audit row refused";
    QTest::newRow("disk full") << "disk" << "full";
  }
  void addKeepFromFailureToldOnceNothingStored() {
    QFETCH(QString, failure);
    QFETCH(QString, told);
    const QStringList books = currentBookings(2);
    const QString a = books[0], b = books[1], ea = ecsoidOf(a), eb = ecsoidOf(b);
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    setKpFrom(a, false);
    setKpFrom(b, false);
    // This trigger aborts only the insert of the add's audit row; rows with any other note still
    // go through.
    if (failure == QLatin1String("audit"))
      own(QStringLiteral("CREATE TRIGGER test_refuse_keepfrom_row BEFORE INSERT ON JAILTRANSLOG WHEN NEW.NOTE2 = "
                         "'Add Keep From Record' BEGIN SELECT RAISE(ABORT, 'audit row refused'); END"));
    // The scope guard drops the trigger on every exit, even after a failed check, so later tests
    // write audit rows normally; IF EXISTS covers the disk row, where no trigger was made.
    auto dropTrigger = qScopeGuard([&] { own(QStringLiteral("DROP TRIGGER IF EXISTS test_refuse_keepfrom_row")); });
    auto w = openOn(a, TfrmKRInmRecView::tiClassification);
    PersonSearch search(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")));
    QVERIFY(search.handle);
    search.answer(eb);
    // Total audit rows before the press, to show later that none of any note was added.
    const int logBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    // Yes for the first question, then OK for up to three told boxes.
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk, hv::ui::mrOk, hv::ui::mrOk});
    // The disk row makes writes fail to both the data file and tempdb, where the record locks are
    // kept, from the click on.
    if (failure == QLatin1String("disk")) hv::test::failWritesTo(QStringList{QStringLiteral("JAIL.db"), QStringLiteral("tempdb.db")});
    QAbstractButton *add = keepFromAddButton(*w);
    QVERIFY(add);
    // The add is started by clicking the list's own button, as an officer would.
    recordview_test::ClickEnabled(add);
    QApplication::processEvents();
    // Writes work again before the checks read the database.
    hv::test::stopFailingWrites();
    QCOMPARE(boxes.texts().size(), 1);
    // The one box carries the cause: the trigger's text or a full disk.
    QVERIFY2(boxes.texts().front().contains(told), qPrintable(boxes.texts().front()));
    QCOMPARE(rowsOf(ea), 0);
    QCOMPARE(rowsOf(eb), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logBefore);
    QCOMPARE(kpFrom(a), 0);
    QCOMPARE(kpFrom(b), 0);
  }

  // Add Record refused because the person is already on the inmate's
  // list as stored (another workstation listed him after the list was
  // read, or while the same-cell question was on screen): told once,
  // nothing added, and the list then shows the entry as stored.
  void addRefusedAsListedShowsTheListAsStored_data() {
    QTest::addColumn<bool>("whileAsked");  // listed while the same-cell question is up
    QTest::newRow("listed before the press") << false;
    QTest::newRow("listed while the cell question is asked") << true;
  }
  void addRefusedAsListedShowsTheListAsStored() {
    QFETCH(bool, whileAsked);
    const QStringList books = currentBookings(2);
    const QString a = books[0], b = books[1], ea = ecsoidOf(a), eb = ecsoidOf(b);
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    setKpFrom(a, false);
    setKpFrom(b, false);
    // Both in one cell: the add asks before it writes.
    own(QStringLiteral("UPDATE KARROW SET CELLKEY = 4711, CELLNO = 'T-1' WHERE BOOKNO IN (:a, :b)"), {{"a", a}, {"b", b}});
    const int added = audits(QStringLiteral("Add Keep From Record"));
    auto w = openOn(a, TfrmKRInmRecView::tiClassification);
    s->dm().xsEditKeepFromAccess = QStringLiteral("FA");
    // The list opens empty, before the other workstation's entry.
    QCOMPARE(s->dm().qryKpFrom.recordCount(), 0);
    PersonSearch search(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")));
    QVERIFY(search.handle);
    search.answer(eb);
    QString listed;
    // The other workstation's entry from a to b, through its own connection; its key is fixed so
    // the list can be checked for it afterwards.
    const auto listElsewhere = [&] {
      elsewhere({QStringLiteral("INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, UNIQUEKEY) "
                                "VALUES ('%1', '%2', '%3', '%4', 'LISTED', 'ELSEWHERE', 'TESTLISTEDELSEWHERE001')")
                     .arg(a, ea, b, eb)});
      listed = QStringLiteral("TESTLISTEDELSEWHERE001");
    };
    // In the first row the entry exists before the button is pressed.
    if (!whileAsked) listElsewhere();
    // BoxListener sees each box's text as it is shown, before the answer; in the second row the
    // same-cell question triggers the insert.
    const hv::ui::BoxListener asked([&](const QString &text) {
      if (whileAsked && text.contains(QStringLiteral("is actually living in Cell"))) listElsewhere();
    });
    // Yes to the same-cell question, OK to what is told.
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk, hv::ui::mrOk});
    QAbstractButton *add = keepFromAddButton(*w);
    QVERIFY(add);
    recordview_test::ClickEnabled(add);
    QApplication::processEvents();
    QStringList told = boxes.texts();
    // Only the second row's boxes include the same-cell question; it is removed so both rows
    // compare the one refusal. In the first row the refusal comes before any question.
    if (whileAsked) {
      QVERIFY2(told.value(0).contains(QStringLiteral("is actually living in Cell")), qPrintable(told.join(u'|')));
      told.removeFirst();
    }
    QCOMPARE(told, QStringList{QStringLiteral("Enemy is already on Keep From list of Inmate.")});
    // Nothing added: only the other workstation's entry, no mirror of
    // ours, no audit row.
    QCOMPARE(rowsOf(ea), 1);
    // No mirror entry was made on the other person's list.
    QCOMPARE(rowsOf(eb), 0);
    QCOMPARE(audits(QStringLiteral("Add Keep From Record")), added);
    // The list shows it as stored.
    QCOMPARE(s->dm().qryKpFrom.recordCount(), 1);
    // The list was read again: its one row carries the other workstation's key.
    QCOMPARE(s->dm().qryKpFrom.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), listed);
    // The grid shows that one row too.
    QCOMPARE(w->fraKRInmRecView1->grdKeepFrom->model()->rowCount(), 1);
  }

  // The entry shown was deleted by another workstation after the list was
  // read: the delete is refused and told, nothing of it written (no history
  // copy, no audit row, the mirror entry and the booking flag kept).
  void deleteKeepFromDeletedMeanwhile() {
    const QStringList books = currentBookings(2);
    // showPair clears KRKPFROM, builds the pair from the two bookings and opens the window on the
    // entry.
    ShownPair shown;
    auto w = showPair(books, shown);
    QVERIFY(w);
    const auto &[a, b, ea, eb, mine, mirror, history, logRows] = shown;
    {
      // A scoped connection deletes the shown entry and is closed before the press.
      hv::db::Connection other;
      other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
      hv::test::ownSql([&] {
        return other.execute(QStringLiteral("DELETE FROM KRKPFROM WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), mine}});
      });
    }
    // A reason is always given, so the refusal cannot come from an empty or cancelled reason.
    w->DeleteKeepFromReasonInput = [&](QString &reason) {
      reason = QStringLiteral("Moved to another county");
      return true;
    };
    // Yes to the question, OK to the refusal.
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
    w->actDeleteKeepFrom->execute();
    // Checked over all box texts joined, so it passes whichever box carries the refusal.
    QVERIFY2(boxes.texts().join(u'|').contains(QStringLiteral("another user has deleted it meanwhile")),
             qPrintable(boxes.texts().join(u'|')));
    // The mirror stays, the history and the audit log are as showPair counted them, and both flags
    // stay 1.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM WHERE UNIQUEKEY = :k"), {{"k", mirror}}).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KeepFromHistory")).toInt(), history);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows);
    QCOMPARE(kpFrom(a), 1);
    QCOMPARE(kpFrom(b), 1);
    // The list shows the entries as stored.
    QVERIFY(!s->dm().qryKpFrom.locate(QStringLiteral("UNIQUEKEY"), mine));
  }

  // Delete Record rests on the entry as the officer saw it: another
  // workstation changing it (any column the list, the comment or the
  // entry's window shows), holding it or its mirror, before the question or
  // while the question and the reason are on screen, keeps both rows.
  void deleteRestsOnTheEntryAsShown_data() {
    QTest::addColumn<QString>("when");    // "before", "question" (answered), "reason"
    QTest::addColumn<QString>("change");  // the other workstation's statement, :k the entry, :m the mirror
    QTest::addColumn<QString>("lockOn");  // "entry", "mirror" or empty
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<int>("flagAfter");   // the inmate's KPFROM afterwards
    // The statements bind :k to the shown entry and :m to its mirror; both are bound in every run,
    // used or not.
    const QString name = QStringLiteral("UPDATE KRKPFROM SET LNAME = 'ELSEWHERE' WHERE UNIQUEKEY = :k");
    const QString comment = QStringLiteral("UPDATE KRKPFROM SET KPFROM_COMMENTS = 'Fought in the yard' WHERE UNIQUEKEY = :k");
    const QString cell = QStringLiteral("UPDATE KRKPFROM SET CELLNO = 'B-12', FACILITY = 'ANNEX' WHERE UNIQUEKEY = :k");
    const QString type = QStringLiteral("UPDATE KRKPFROM SET KeepFromType = 'GANG' WHERE UNIQUEKEY = :k");
    const QString mirrorComment = QStringLiteral("UPDATE KRKPFROM SET KPFROM_COMMENTS = 'Other side' WHERE UNIQUEKEY = :m");
    // The name changed before the press: refused, both rows kept, the flag still 1.
    QTest::newRow("name changed before the question") << "before" << name << "" << false << 1;
    // The comment changed while the question is on screen.
    QTest::newRow("comment changed while asked") << "question" << comment << "" << false << 1;
    QTest::newRow("cell changed while the reason is asked") << "reason" << cell << "" << false << 1;
    QTest::newRow("type changed while the reason is asked") << "reason" << type << "" << false << 1;
    // Another workstation holds a lock on the entry while the reason is asked.
    QTest::newRow("entry held elsewhere while asked") << "reason" << QString() << "entry" << false << 1;
    // Or on the mirror.
    QTest::newRow("mirror held elsewhere while asked") << "reason" << QString() << "mirror" << false << 1;
    // The mirror on the other person's list goes with the entry as it was
    // read at the press: changed, deleted or stored while asked, nothing
    // is deleted.
    const QString mirrorCell = QStringLiteral("UPDATE KRKPFROM SET CELLNO = 'B-14' WHERE UNIQUEKEY = :m");
    const QString mirrorType = QStringLiteral("UPDATE KRKPFROM SET KeepFromType = 'GANG' WHERE UNIQUEKEY = :m");
    const QString mirrorGone = QStringLiteral("DELETE FROM KRKPFROM WHERE UNIQUEKEY = :m");
    // Changed before the press, so the mirror is read already changed: the delete goes ahead and
    // the inmate's flag drops to 0.
    QTest::newRow("mirror's comment changed before the press") << "before" << mirrorComment << "" << true << 0;
    QTest::newRow("mirror's comment changed while asked") << "reason" << mirrorComment << "" << false << 1;
    QTest::newRow("mirror's cell changed while the question is asked") << "question" << mirrorCell << "" << false << 1;
    QTest::newRow("mirror's type changed while the reason is asked") << "reason" << mirrorType << "" << false << 1;
    // The mirror deleted while asked: refused, only the entry is left.
    QTest::newRow("mirror deleted while the reason is asked") << "reason" << mirrorGone << "" << false << 1;
    // strike() handles MIRROR itself: the mirror is removed before the press and stored again
    // while the reason is asked.
    QTest::newRow("mirror stored while the reason is asked") << "reason" << QStringLiteral("MIRROR") << "" << false << 1;
    // ADD lists another entry of the inmate while asked: the pair is still deleted, and the new
    // entry keeps the flag at 1.
    QTest::newRow("another entry listed while asked") << "reason" << QStringLiteral("ADD") << "" << true << 1;
    // The same through FreeTDS.
    QTest::newRow("nothing changed, SQL Server") << "reason" << QString() << "" << true << 0;
    QTest::newRow("comment changed while asked, SQL Server") << "question" << comment << "" << false << 1;
    QTest::newRow("mirror's comment changed while asked, SQL Server") << "reason" << mirrorComment << "" << false << 1;
    QTest::newRow("mirror stored while the reason is asked, SQL Server")
        << "reason" << QStringLiteral("MIRROR") << "" << false << 1;
    QTest::newRow("mirror held elsewhere while asked, SQL Server") << "reason" << QString() << "mirror" << false << 1;
  }
  void deleteRestsOnTheEntryAsShown() {
    QFETCH(QString, when);
    QFETCH(QString, change);
    QFETCH(QString, lockOn);
    QFETCH(bool, deleted);
    QFETCH(int, flagAfter);
    const QStringList books = currentBookings(3);
    ShownPair shown;
    auto w = showPair(books, shown);
    QVERIFY(w);
    const auto &[a, b, ea, eb, mine, mirror, history, logRows] = shown;
    hv::db::Connection other;
    // connectionStringFor gives the TDS server's string when the row runs one and the suite's JAIL
    // database otherwise, so the other workstation writes to the same data as the record view.
    other.setConnectionString(hv::test::connectionStringFor(server.get(), s->karrow().suite(), QStringLiteral("JAIL")));
    // "MIRROR": the entry has no mirror when the officer presses Delete;
    // another workstation stores it while he is asked.
    if (change == QLatin1String("MIRROR")) own(QStringLiteral("DELETE FROM KRKPFROM WHERE UNIQUEKEY = :m"), {{"m", mirror}});
    // Applies the row's change once, at the moment `when` names: before the press, as the question
    // appears, or inside the reason prompt.
    const auto strike = [&] {
      // A foreign lock is planted on the entry or the mirror when the row names one.
      if (!lockOn.isEmpty()) hv::test::plantForeignRecordLock(other, QStringLiteral("KRKPFROM"), lockOn == "entry" ? mine : mirror);
      if (change == QLatin1String("ADD"))
        keepFrom(a, ea, books[2], ecsoidOf(books[2]), QStringLiteral("ZZZ"));
      else if (change == QLatin1String("MIRROR"))
        hv::test::ownSql([&] {
          return other.execute(QStringLiteral("INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, "
                                              "UNIQUEKEY) VALUES (:b, :e, :kb, :km, 'BBB', 'TEST', :m)"),
                               {{QStringLiteral("b"), b}, {QStringLiteral("e"), eb}, {QStringLiteral("kb"), a},
                                {QStringLiteral("km"), ea}, {QStringLiteral("m"), mirror}});
        });
      else if (!change.isEmpty())
        hv::test::ownSql([&] { return other.execute(change, {{QStringLiteral("k"), mine}, {QStringLiteral("m"), mirror}}); });
    };
    // The foreign lock is removed on every exit, so a failed check does not leave the row held for
    // the next test.
    auto unlock = qScopeGuard([&] {
      if (!lockOn.isEmpty())
        hv::test::dropForeignRecordLock(other, QStringLiteral("KRKPFROM"), lockOn == "entry" ? mine : mirror);
    });
    // "before": the change is made right away, after the window read the list and before the
    // press.
    if (when == QLatin1String("before")) strike();
    // "question": strikes as the yes/no question appears, before it is answered.
    const hv::ui::BoxListener asked([&](const QString &text) {
      if (when == QLatin1String("question") && text.startsWith(QStringLiteral("Delete AAA"))) strike();
    });
    w->DeleteKeepFromReasonInput = [&](QString &reason) {
      // "reason": strikes inside the prompt, after the question was answered.
      if (when == QLatin1String("reason")) strike();
      reason = QStringLiteral("Moved to another county");
      return true;
    };
    // The list's own Delete Record button.
    hv::ui::ActionButton *button = nullptr;
    // Finds the ActionButton bound to actDeleteKeepFrom on the keep-from page, so the delete is
    // started by a click on screen; if several match, the last wins.
    for (auto *b : w->fraKRInmRecView1->tsKeepFromList->findChildren<hv::ui::ActionButton *>())
      if (b->action() == w->actDeleteKeepFrom) button = b;
    // The button must exist and be enabled, or the click would do nothing.
    QVERIFY(button && button->isEnabled());
    // Yes to the question and OK to one told box.
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
    QTest::mouseClick(button, Qt::LeftButton);

    const QString question = QStringLiteral("Delete AAA, TEST from Keep From list?");
    QStringList told = boxes.texts();
    // The first box is always the question; it is removed so told holds only what came after.
    QCOMPARE(told.value(0), question);
    told.removeFirst();
    const int pair = scalar(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM WHERE UNIQUEKEY IN (:a, :b)"), {{"a", mine}, {"b", mirror}})
                         .toInt();
    // Deleted rows: nothing told, both rows gone, both copied into the history, and delete audit
    // rows written.
    if (deleted) {
      QCOMPARE(told, QStringList{});
      QCOMPARE(pair, 0);
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KeepFromHistory")).toInt(), history + 2);
      QCOMPARE(audits(QStringLiteral("Delete Keep From Record")) > 0, true);
    } else {
      // Told once; both rows stay as the other workstation left them;
      // nothing in the history, no audit row; the list shows the entry as
      // stored.
      const bool mirrorDeleted = change.startsWith(QLatin1String("DELETE"));
      // Exactly one box after the question.
      QCOMPARE(told.size(), 1);
      // The text names the cause: a lock held elsewhere, the mirror deleted, or a change made
      // meanwhile.
      QVERIFY2(told.front().contains(!lockOn.isEmpty() ? QStringLiteral("The record is already being edited.")
                                     : mirrorDeleted   ? QStringLiteral("another user has deleted it meanwhile")
                                                       : QStringLiteral("changed by another user meanwhile")),
               qPrintable(told.front()));
      // The second box, the refusal, is not an Error box.
      QCOMPARE(boxes.requests().at(1).kind == hv::ui::MsgKind::Error, false);
      // mirrorDeleted holds only for the row whose statement starts with DELETE; then one row of
      // the pair is left, otherwise both, and the entry itself is always there.
      QCOMPARE(pair, mirrorDeleted ? 1 : 2);
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM WHERE UNIQUEKEY = :a"), {{"a", mine}}).toInt(), 1);
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KeepFromHistory")).toInt(), history);
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows);
      QCOMPARE(kpFrom(b), 1);
      // For the name change the list shows the other workstation's last name, so it was read again
      // after the refusal.
      if (change.contains(QStringLiteral("LNAME"))) {
        QVERIFY(s->dm().qryKpFrom.locate(QStringLiteral("UNIQUEKEY"), mine));
        QCOMPARE(s->dm().qryKpFrom.fieldByName(QStringLiteral("LNAME")).asString(), QStringLiteral("ELSEWHERE"));
      }
    }
    // The inmate's flag as the row expects: 0 only where the pair went and nothing else is listed.
    QCOMPARE(kpFrom(a), flagAfter);
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
  }

  void reasonRefused_data() {
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("messages");
    const QString yesNo = QStringLiteral("Delete AAA, TEST from Keep From list?");
    // The prompt cancelled: only the question, nothing deleted.
    QTest::newRow("cancelled") << false << 5 << QStringList{yesNo};
    // An empty reason while reasons are mandatory: only the question, no other box.
    QTest::newRow("empty") << true << 0 << QStringList{yesNo};
    // 8001 characters, one past the 8000 allowed: a second box tells the limit.
    QTest::newRow("8001 characters")
        << true << 8001 << QStringList{yesNo, QStringLiteral("Comment cannot be longer than 8000 characters")};
  }
  void reasonRefused() {
    QFETCH(bool, answered);
    QFETCH(int, length);
    QFETCH(QStringList, messages);
    const QStringList books = currentBookings(2);
    const QString a = books[0], b = books[1], ea = ecsoidOf(a), eb = ecsoidOf(b);
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    keepFrom(a, ea, b, eb, QStringLiteral("AAA"));
    keepFrom(b, eb, a, ea, QStringLiteral("BBB"));
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("KeepFromDeletedCommentsMandatory"), true);
    const int deleted = audits(QStringLiteral("Delete Keep From Record"));
    auto w = openOn(a, TfrmKRInmRecView::tiClassification);
    w->DeleteKeepFromReasonInput = [&](QString &reason) {
      // A reason of `length` 'x' characters, returned as given (true) or cancelled (false).
      reason = QString(length, QLatin1Char('x'));
      return answered;
    };
    hv::ui::ScopedMessageResponder yes({hv::ui::mrYes, hv::ui::mrOk});
    w->actDeleteKeepFrom->execute();
    QCOMPARE(yes.texts(), messages);
    // Both rows of the pair remain, and no delete audit row was written.
    QCOMPARE(rowsOf(ea) + rowsOf(eb), 2);
    QCOMPARE(audits(QStringLiteral("Delete Keep From Record")), deleted);
  }

  void deleteAnsweredNoAndRights() {
    const QStringList books = currentBookings(2);
    const QString a = books[0], b = books[1], ea = ecsoidOf(a), eb = ecsoidOf(b);
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    keepFrom(a, ea, b, eb, QStringLiteral("AAA"));
    keepFrom(b, eb, a, ea, QStringLiteral("BBB"));
    auto w = openOn(a, TfrmKRInmRecView::tiClassification);
    hv::ui::ScopedMessageResponder no({hv::ui::mrNo});
    // Answered No: execute still returns true and the entry stays.
    QVERIFY(w->actDeleteKeepFrom->execute());
    QCOMPARE(rowsOf(ea), 1);
    // Released or read-only records keep add and delete: they follow the rights only.
    s->dm().xbViewMode = true;
    hv::ui::Action::updateAll();
    // In view mode Delete and Add stay enabled, following the access rights only, while Enable is
    // off.
    QVERIFY(w->actDeleteKeepFrom->isEnabled());
    QVERIFY(w->actAddKeepFrom->isEnabled());
    QVERIFY(!w->actEnableKeepFrom->isEnabled());
    s->dm().xbViewMode = false;
    // LA as the delete access disables Delete.
    s->dm().xsDeleteKeepFromAccess = QStringLiteral("LA");
    hv::ui::Action::updateAll();
    QVERIFY(!w->actDeleteKeepFrom->isEnabled());
  }

  void keepFromGridColour() {
    const QStringList books = currentBookings(2);
    const QString a = books[0], b = books[1], ea = ecsoidOf(a), eb = ecsoidOf(b);
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    keepFrom(a, ea, b, eb, QStringLiteral("AAA"));
    // The second entry names a person without a booking, stored with a NULL booking.
    keepFrom(a, ea, QString(), QStringLiteral("TESTNOBOOKING"), QStringLiteral("BBB"));
    auto w = openOn(a, TfrmKRInmRecView::tiClassification);
    hv::ui::DataGrid &g = *w->fraKRInmRecView1->grdKeepFrom;
    // The grid must have a colour handler set.
    QVERIFY(g.onCalcCellColors);
    TdtmKarrow &dm = s->dm();
    // AAA's other person has a current booking, and its calcInJail cell is painted red; BBB's has
    // none, and its cell is not.
    for (const auto &[last, red] : {std::pair{QStringLiteral("AAA"), true}, std::pair{QStringLiteral("BBB"), false}}) {
      QVERIFY(dm.qryKpFrom.locate(QStringLiteral("LNAME"), last));
      hv::ui::CellInfo cell;
      // The cell is described by its field and field name, and the handler is called as the grid
      // calls it for the current row.
      cell.field = &dm.qryKpFrom.fieldByName(QStringLiteral("calcInJail"));
      cell.fieldName = QStringLiteral("calcInJail");
      hv::ui::CellStyle style;
      g.onCalcCellColors(g, cell, style);
      QCOMPARE(style.background == QColor(Qt::red), red);
      // Any other column of the same row gets no background at all.
      hv::ui::CellInfo other = cell;
      other.field = &dm.qryKpFrom.fieldByName(QStringLiteral("LNAME"));
      other.fieldName = QStringLiteral("LNAME");
      hv::ui::CellStyle plain;
      g.onCalcCellColors(g, other, plain);
      QVERIFY(!plain.background.isValid());
    }
  }

  // On the Deleted Keep From page View Record (the button, a double
  // click, Enter) opens the deleted entry selected there, not the current
  // list's entry.
  void deletedPageViewsTheSelectedDeletedEntry_data() {
    QTest::addColumn<QString>("gesture");
    QTest::newRow("View Record") << "button";
    QTest::newRow("double click") << "double";
    QTest::newRow("Enter") << "enter";
  }
  void deletedPageViewsTheSelectedDeletedEntry() {
    QFETCH(QString, gesture);
    const QStringList books = currentBookings(4);
    const QString a = books[0], ea = ecsoidOf(a);
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    // The history is emptied so the deleted page lists only the two rows made here.
    own(QStringLiteral("DELETE FROM KeepFromHistory"));
    keepFrom(a, ea, books[1], ecsoidOf(books[1]), QStringLiteral("CURRENT"));
    // i = 2 gives DELETED-A against books[2], i = 3 gives DELETED-B against books[3]; the keys end
    // in 002 and 003 and are 22 characters long.
    for (int i : {2, 3})
      own(QStringLiteral("INSERT INTO KeepFromHistory (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, Comment, "
                         "DeleteDate, UNIQUEKEY) VALUES (:b, :e, :kb, :km, :l, 'TEST', 'Released', '2026-01-02 10:00:00', :k)"),
          {{"b", a}, {"e", ea}, {"kb", books[i]}, {"km", ecsoidOf(books[i])},
           {"l", i == 2 ? QStringLiteral("DELETED-A") : QStringLiteral("DELETED-B")},
           {"k", QStringLiteral("TESTKPFDELETED00000%1").arg(i, 3, 10, QLatin1Char('0'))}});
    auto w = openOn(a, TfrmKRInmRecView::tiClassification);
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    f.pgcClassification->setCurrentWidget(f.tsKeepFromList);
    // The page shows the deleted entries' grid, so View Record acts on it.
    f.pgcKeepFrom->setCurrentWidget(f.grdDeletedKeepFrom);
    hv::ui::DataGrid &grid = *f.grdDeletedKeepFrom;
    QCOMPARE(s->dm().qryDeletedKeepFrom.recordCount(), 2);
    // The officer picks the second deleted entry.
    const QPoint second = grid.visualRect(grid.model()->index(1, 0)).center();
    // Clicking the second row, model row 1, makes it current in qryDeletedKeepFrom, as its last
    // name then shows.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(s->dm().qryDeletedKeepFrom.fieldByName(QStringLiteral("LNAME")).asString(), QStringLiteral("DELETED-B"));
    QString opened;
    // The window View Record opens is recorded by class name and closed at once.
    hv::test::whenModal([&](QWidget *window) {
      opened = QLatin1String(window->metaObject()->className());
      window->close();
    });
    hv::ui::ScopedMessageResponder boxes;
    if (gesture == QLatin1String("button")) {
      auto *view = hv::test::findButton(f.tsKeepFromList, QStringLiteral("View Record"));
      QVERIFY(view);
      QTest::mouseClick(view, Qt::LeftButton);
    } else if (gesture == QLatin1String("double")) {
      QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, second);
    } else {
      grid.setFocus();
      QTest::keyClick(&grid, Qt::Key_Return);
    }
    QVERIFY(!opened.isEmpty());
    // The view's audit row names books[3], the other person of the second deleted entry, not the
    // current list's books[1].
    QCOMPARE(scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = 'View Keep From Record' ORDER BY "
                                   "rowid DESC LIMIT 1"))
                 .toString(),
             books[3]);
    // Back on the current list, View Record opens its entry.
    f.pgcKeepFrom->setCurrentWidget(f.grdKeepFrom);
    // Closes the next window at once.
    hv::test::whenModal([](QWidget *window) { window->close(); });
    QTest::mouseClick(hv::test::findButton(f.tsKeepFromList, QStringLiteral("View Record")), Qt::LeftButton);
    // Now the current entry's other booking, books[1].
    QCOMPARE(scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = 'View Keep From Record' ORDER BY "
                                   "rowid DESC LIMIT 1"))
                 .toString(),
             books[1]);
    w->hide();
  }

  void screenshots() {
    const QStringList books = currentBookings(3);
    const QString a = books[0], ea = ecsoidOf(a);
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    // Two entries: one against a booked person, one against a person without a booking.
    keepFrom(a, ea, books[1], ecsoidOf(books[1]), QStringLiteral("HOLLOWAY"));
    keepFrom(a, ea, QString(), QStringLiteral("TESTNOBOOKING"), QStringLiteral("MARSH"));
    // A reserved bed, so the reserved-location box has text.
    reserveABedFor(a);
    auto w = openOn(a, TfrmKRInmRecView::tiClassification);
    // A fixed size so the screenshots come out the same each run.
    w->resize(1020, 740);
    QTabWidget *pages = w->fraKRInmRecView1->pgcClassification;
    pages->setCurrentWidget(w->fraKRInmRecView1->tsKeepFromList);
    QCOMPARE(pages->tabText(pages->currentIndex()), QStringLiteral("Keep From List"));
    hv::test::saveScreenshot(w.get(), QStringLiteral("record-view-keepfrom-list"));
    // The Housing page's groups sit in the page's scroll area.
    pages->setCurrentIndex(0);
    QCOMPARE(pages->tabText(0), QStringLiteral("Housing"));
    // The reserved bed shows in the reserved-location box.
    QVERIFY(!w->mmReservedLocation->toPlainText().isEmpty());
    hv::test::saveScreenshot(w.get(), QStringLiteral("record-view-reserved-cell"));
    w->hide();
    // Makes the property record the property tab will show.
    propertyBooking();
    // The property window is there, as in the program.
    RegisterPropertyDetailFrame();
    // The property frame's registration is undone at exit so later tests see none.
    const auto unregister = qScopeGuard([] { RegisterDetailFrame(dfkProperty, nullptr); });
    auto p = openOn(s->demoBooking(), TfrmKRInmRecView::tiProperty);
    p->resize(1020, 740);
    hv::test::saveScreenshot(p.get(), QStringLiteral("record-view-property-release"));
  }

  // ---- Cells ----------------------------------------------------------------------------

  void unassign_data() {
    QTest::addColumn<QString>("failAt");
    // Unassign writes everything.
    QTest::newRow("written") << QString();
    // A trigger refuses any update of the booking row.
    QTest::newRow("booking row refused") << QStringLiteral("KARROW");
    // A trigger refuses any update of the keep-from rows.
    QTest::newRow("keep-from rows refused") << QStringLiteral("KRKPFROM");
  }
  void unassign() {
    QFETCH(QString, failAt);
    // The lowest booking in a configured cell with a bed, not released.
    const QString book = scalar(QStringLiteral("SELECT MIN(BOOKNO) FROM KARROW WHERE IFNULL(CELLKEY, 0) > 0 AND "
                                               "IFNULL(BED, '') <> '' AND IFNULL(NAMERELEAS, 0) = 0 AND CELLKEY IN (SELECT CELLKEY FROM CFGCELL)"))
                             .toString();
    QVERIFY(!book.isEmpty());
    const int cell = scalar(QStringLiteral("SELECT CELLKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    const QString bed = scalar(QStringLiteral("SELECT BED FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    const QString person = ecsoidOf(book);
    // Someone keeps from this inmate: his row names the inmate's cell.
    const QStringList books = currentBookings(3);
    // A current booking other than this one keeps from the inmate, so its entry names the inmate's
    // cell.
    const QString other = books[0] == book ? books[1] : books[0];
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    keepFrom(other, ecsoidOf(other), book, person, QStringLiteral("AAA"));
    // C1 and F1 on the entry naming the inmate; a successful unassign clears both, leaving "|".
    own(QStringLiteral("UPDATE KRKPFROM SET CELLNO = 'C1', FACILITY = 'F1' WHERE KPF_MNINO = :p"), {{"p", person}});
    // Five readings compared as a list: the booking's move count, the cell's ONCELL, the bed's
    // AVAILABLE, the booking's "CELLKEY|BED|CELLNO", and the entry's "CELLNO|FACILITY".
    auto state = [&] {
      return QStringList{
          scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{"b", book}}).toString(),
          scalar(QStringLiteral("SELECT ONCELL FROM CFGCELL WHERE CELLKEY = :c"), {{"c", cell}}).toString(),
          scalar(QStringLiteral("SELECT AVAILABLE FROM CFGBED WHERE CELLKEY = :c AND BEDNO = :n"), {{"c", cell}, {"n", bed}})
              .toString(),
          scalar(QStringLiteral("SELECT CONCAT(IFNULL(CELLKEY, ''), '|', IFNULL(BED, ''), '|', IFNULL(CELLNO, '')) FROM "
                                "KARROW WHERE BOOKNO = :b"),
                 {{"b", book}})
              .toString(),
          scalar(QStringLiteral("SELECT CONCAT(IFNULL(CELLNO, ''), '|', IFNULL(FACILITY, '')) FROM KRKPFROM WHERE "
                                "KPF_MNINO = :p"),
                 {{"p", person}})
              .toString()};
    };
    // ONCELL 2 and the bed taken give known starting values: a successful unassign leaves ONCELL 1
    // and AVAILABLE 1.
    own(QStringLiteral("UPDATE CFGCELL SET ONCELL = 2 WHERE CELLKEY = :c"), {{"c", cell}});
    own(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 0 WHERE CELLKEY = :c AND BEDNO = :n"), {{"c", cell}, {"n", bed}});
    const QStringList before = state();
    // The trigger aborts every update of the named table with the text "refused here", which the
    // told message must carry.
    if (!failAt.isEmpty())
      own(QStringLiteral("CREATE TRIGGER test_refuse BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'refused here'); END")
              .arg(failAt));
    auto w = openOn(book, TfrmKRInmRecView::tiClassification);
    QVERIFY(w->actUnAssignCell->isEnabled());
    QString error;
    hv::ui::ScopedMessageResponder boxes;
    // execute returns true in every row; the outcome is read from the data.
    QVERIFY(w->actUnAssignCell->execute());
    const QStringList after = state();
    if (failAt.isEmpty()) {
      // One more move, one fewer on the cell (2 becomes 1), the bed free, and neither the booking
      // nor the entry left with a cell.
      QCOMPARE(after[0].toInt(), before[0].toInt() + 1);
      QCOMPARE(after[1].toInt(), before[1].toInt() - 1);
      QCOMPARE(after[2], QStringLiteral("1"));
      QCOMPARE(after[3], QStringLiteral("||"));
      QCOMPARE(after[4], QStringLiteral("|"));
      // The newest cell move, MOVETYPE 'C', has a DEST beginning "Remove From Cell".
      QCOMPARE(scalar(QStringLiteral("SELECT DEST FROM KRMOVE WHERE BOOKNO = :b AND MOVETYPE = 'C' ORDER BY MOVEINT DESC "
                                     "LIMIT 1"),
                      {{"b", book}})
                   .toString()
                   .startsWith(QStringLiteral("Remove From Cell")),
               true);
      // The cell movement's flags are stored, none left NULL: not released,
      // no victim update, not an update, not a first appearance.
      QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(RELEASED, 'null') || '|' || IFNULL(VIC_UPDATE, 'null') || '|' || "
                                     "IFNULL([UPDATE], 'null') || '|' || IFNULL(FIRSTAPPEAR, 'null') FROM KRMOVE "
                                     "WHERE BOOKNO = :b AND MOVETYPE = 'C' ORDER BY MOVEINT DESC LIMIT 1"),
                      {{"b", book}})
                   .toString(),
               QStringLiteral("0|0|0|0"));
    } else {
      // A refused unassign leaves all five readings as they were and the booking back in Browse
      // with its cell.
      QCOMPARE(after, before);
      QVERIFY(boxes.texts().join(QString()).contains(QStringLiteral("refused here")));
      QVERIFY(s->dm().tblKarrow.state() == hv::db::DataSetState::Browse);
      QVERIFY(!s->dm().tblKarrow.fieldByName(QStringLiteral("CELLKEY")).isNull());
      // The trigger is dropped once this path's checks are done.
      own(QStringLiteral("DROP TRIGGER test_refuse"));
    }
    // A booking without a cell: only the message.
    hv::ui::ScopedMessageResponder info;
    // In the written row the booking now has no cell, so a second Unassign only tells that.
    if (failAt.isEmpty()) {
      QVERIFY(w->actUnAssignCell->execute());
      QCOMPARE(info.texts(), QStringList{QStringLiteral("Unable to unassign.  No cell has been assigned to this inmate.")});
    }
  }

  // Unassign Cell rests on the cell the record view shows: another
  // workstation that moved the inmate to another cell and bed meanwhile
  // refuses it in one Warning, nothing written (no movement, no count, no
  // bed, no audit row, no lock), and the booking is shown as stored; the
  // next Unassign Cell takes him out of the cell he holds now.
  void unassignRestsOnTheCellAsShown_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("embedded") << false;
    QTest::newRow("SQL Server") << true;
  }
  void unassignRestsOnTheCellAsShown() {
    QFETCH(bool, sqlServer);
    // The server exists exactly for the SQL Server row.
    QCOMPARE(bool(server), sqlServer);
    const QString book = s->demoBooking();
    // In bed 1 of cell A-103 as the record view opens; bed 2 of B-101 is free.
    own(QStringLiteral("UPDATE KARROW SET CELLKEY = 10103, BED = '1010301', CELLNO = 'A-103*Bed 1' WHERE BOOKNO = :b"),
        {{"b", book}});
    // Cell 10103 counts one occupant and its bed is taken; bed 1110102 is free and cell 11101
    // counts one, so the other workstation's move raises it to 2.
    own(QStringLiteral("UPDATE CFGCELL SET ONCELL = 1 WHERE CELLKEY = 10103"));
    own(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 0 WHERE BEDNO = 1010301"));
    own(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 1 WHERE BEDNO = 1110102"));
    own(QStringLiteral("UPDATE CFGCELL SET ONCELL = 1 WHERE CELLKEY = 11101"));
    // The window reads the booking in cell 10103 here.
    auto w = openOn(book, TfrmKRInmRecView::tiClassification);
    QVERIFY(w->actUnAssignCell->isEnabled());
    // Another workstation moves him to bed 2 of B-101.
    elsewhere({QStringLiteral("UPDATE CFGCELL SET ONCELL = 0 WHERE CELLKEY = 10103"),
               QStringLiteral("UPDATE CFGBED SET AVAILABLE = 1 WHERE BEDNO = 1010301"),
               QStringLiteral("UPDATE CFGCELL SET ONCELL = 2 WHERE CELLKEY = 11101"),
               QStringLiteral("UPDATE CFGBED SET AVAILABLE = 0 WHERE BEDNO = 1110102"),
               QStringLiteral("UPDATE KARROW SET CELLKEY = 11101, BED = '1110102', CELLNO = 'B-101*Bed 2' WHERE BOOKNO = '%1'")
                   .arg(book)});
    // The other workstation moved the inmate through its own connection: cell 10103 back to 0 with
    // its bed free, cell 11101 at 2 with bed 1110102 taken, the booking in "B-101*Bed 2". The
    // window still shows the cell it read.
    QCOMPARE(s->dm().tblKarrow.fieldByName(QStringLiteral("CELLNO")).asString(), QStringLiteral("A-103*Bed 1"));
    // Joins both cells' counts, both beds' AVAILABLE and the booking's CELLNO with '|', for
    // example "0|2|1|0|B-101*Bed 2" after the refusal.
    const auto placement = [&] {
      return scalar(QStringLiteral("SELECT (SELECT ONCELL FROM CFGCELL WHERE CELLKEY = 10103) || '|' || (SELECT ONCELL FROM "
                                   "CFGCELL WHERE CELLKEY = 11101) || '|' || (SELECT AVAILABLE FROM CFGBED WHERE BEDNO = "
                                   "1010301) || '|' || (SELECT AVAILABLE FROM CFGBED WHERE BEDNO = 1110102) || '|' || (SELECT "
                                   "IFNULL(CELLNO, '') FROM KARROW WHERE BOOKNO = :b)"),
                    {{"b", book}})
          .toString();
    };
    // Digests of every table, so the refusal can be shown to have written nothing anywhere.
    const auto before = s->tableDigests();
    {
      // Four Yes answers, so no question stalls the press.
      hv::ui::ScopedMessageResponder boxes(QList<int>(4, hv::ui::mrYes));
      clickCellMenu(*w, w->actUnAssignCell);
      QApplication::processEvents();
      // The one box is the change warning, and it is a Warning.
      QCOMPARE(boxes.texts(),
               QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not saved.")});
      QCOMPARE(boxes.requests().first().kind, hv::ui::MsgKind::Warning);
    }
    QCOMPARE(s->tableDigests(), before);
    // The placement exactly as the other workstation left it.
    QCOMPARE(placement(), QStringLiteral("0|2|1|0|B-101*Bed 2"));
    // The booking shown as stored.
    QCOMPARE(s->dm().tblKarrow.fieldByName(QStringLiteral("CELLNO")).asString(), QStringLiteral("B-101*Bed 2"));
    QVERIFY(s->dm().tblKarrow.state() == hv::db::DataSetState::Browse);
    // No record lock table left in tempdb.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
    // Pressed again, on the cell he holds.
    {
      hv::ui::ScopedMessageResponder boxes(QList<int>(4, hv::ui::mrYes));
      clickCellMenu(*w, w->actUnAssignCell);
      QApplication::processEvents();
      // The second press tells nothing.
      QCOMPARE(boxes.texts(), QStringList());
    }
    // Cell 11101 back to 1 (2 less the inmate), bed 1110102 free, and no cell number on the
    // booking.
    QCOMPARE(placement(), QStringLiteral("0|1|1|1|"));
    // The movement names the cell he really left.
    QCOMPARE(scalar(QStringLiteral("SELECT DEST FROM KRMOVE WHERE BOOKNO = :b AND MOVETYPE = 'C' ORDER BY MOVEINT DESC "
                                   "LIMIT 1"),
                    {{"b", book}})
                 .toString(),
             QStringLiteral("Remove From Cell - B-101*Bed 2"));
  }

  // Unassign Cell on a booking another workstation released or deleted:
  // told once, as a warning in the booking's words.
  void unassignCellOfABookingGoneElsewhere_data() {
    QTest::addColumn<bool>("released");  // else deleted
    QTest::newRow("released") << true;
    QTest::newRow("deleted") << false;
  }
  void unassignCellOfABookingGoneElsewhere() {
    QFETCH(bool, released);
    // The lowest booking that is neither juvenile nor released and sits in a configured cell.
    const QString book = scalar(QStringLiteral("SELECT MIN(BOOKNO) FROM KARROW WHERE IFNULL(JUVENILE, 0) = 0 AND "
                                               "IFNULL(NAMERELEAS, 0) = 0 AND CELLKEY IN (SELECT CELLKEY FROM CFGCELL)"))
                             .toString();
    QVERIFY(!book.isEmpty());
    const QString key = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    auto w = openOn(book, TfrmKRInmRecView::tiClassification);
    // FA for cell assignments, so the action is enabled whatever the demo login holds.
    s->dm().xsCellAssignmentsAccess = QStringLiteral("FA");
    hv::ui::Action::updateAll();
    hv::ui::Action *command = w->actUnAssignCell;
    QVERIFY(command->isEnabled());
    // The booking goes away after the window read it and while the action is enabled.
    goElsewhere(released, key);
    // Digests taken after the booking went, so only the action's writes could change them.
    const auto before = s->tableDigests();
    // Eight Yes answers, so any question on the way is answered.
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    command->execute();
    QApplication::processEvents();
    toldOnceBookingGone(boxes, released);
    QCOMPARE(s->tableDigests(), before);
  }

  // A booking opened only to be viewed shows its keep-from entries
  // read-only: no comment typed, no picture changed.
  void keepFromEntryOfABookingOnlyViewed() {
    const QStringList books = currentBookings(2);
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    keepFrom(books[0], ecsoidOf(books[0]), books[1], ecsoidOf(books[1]), QStringLiteral("AAA"));
    std::unique_ptr<TfrmKRInmRecView> w;
    {
      hv::ui::ScopedMessageResponder opening;
      // Opened ViewOnly inside its own scope, so boxes raised while opening are caught there and
      // not counted below.
      w = s->open(QStringLiteral("DEMO_FA"), Mode::ViewOnly, books[0]);
    }
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    hv::ui::Action::updateAll();
    // Start values opposite to the expected ones, so a handler that never ran fails.
    bool reached = false, commentsTakeInput = true, pictureOffered = true;
    hv::test::whenModal([&](QWidget *m) {
      // Only the keep-from entry window is handled; any other modal is left alone.
      auto *form = qobject_cast<TfrmKPFROM *>(m);
      if (!form) return;
      reached = true;
      hv::ui::Action::updateAll();
      commentsTakeInput = !form->redKeepFromComments->isReadOnly();
      pictureOffered = form->actChangeKeepFromMNIPicture->isEnabled();
      form->reject();
    });
    hv::ui::ScopedMessageResponder boxes;
    // View Record opens the entry window modally; the handler above reads it and rejects it.
    QVERIFY(w->actViewKeepFromRec->execute());
    QVERIFY(reached);
    QVERIFY(!commentsTakeInput);
    QVERIFY(!pictureOffered);
    QCOMPARE(boxes.texts(), QStringList());
  }

  // Assign Cell (its cell picker cancelled) and Unassign Cell hold the
  // keep-from rows of the inmate while they work and let them go; the
  // inmate's number is bound in every statement they send, never written
  // into its text.
  void cellActionsBindTheInmatesNumber_data() {
    QTest::addColumn<bool>("assign");
    QTest::newRow("Assign Cell") << true;
    QTest::newRow("Unassign Cell") << false;
  }
  void cellActionsBindTheInmatesNumber() {
    QFETCH(bool, assign);
    // The lowest booking in a configured cell with a bed, not released.
    const QString book = scalar(QStringLiteral("SELECT MIN(BOOKNO) FROM KARROW WHERE IFNULL(CELLKEY, 0) > 0 AND "
                                               "IFNULL(BED, '') <> '' AND IFNULL(NAMERELEAS, 0) = 0 AND CELLKEY IN "
                                               "(SELECT CELLKEY FROM CFGCELL)"))
                             .toString();
    QVERIFY(!book.isEmpty());
    const QString person = ecsoidOf(book);
    const QStringList books = currentBookings(3);
    // A current booking other than this one; the inmate keeps from it.
    const QString other = books[0] == book ? books[1] : books[0];
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    const QString row = keepFrom(book, person, other, ecsoidOf(other), QStringLiteral("AAA"));
    // Record lock tables carry ".KRKPFROM." and the entry's key in their names.
    const QString lockOfRow = QStringLiteral(".KRKPFROM.") + row;
    // Read on the booking's connection: Unassign Cell asks inside its
    // transaction.
    const auto rowLocked = [&] {
      // The lock tables are read through dbJAIL, the connection the actions work in, inside
      // ownSql.
      const auto rs = hv::test::ownSql([&] {
        return s->dm().dbJAIL.select(QStringLiteral("SELECT name FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'"));
      });
      return std::any_of(rs.rows.cbegin(), rs.rows.cend(),
                         [&](const auto &r) { return r.value(0).toString().contains(lockOfRow); });
    };
    auto w = openOn(book, TfrmKRInmRecView::tiClassification);
    hv::ui::Action *action = assign ? w->actAssignCell : w->actUnAssignCell;
    QVERIFY(action->isEnabled());
    QStringList sent;
    bool heldAtWork = false;
    {
      // The tap sees every statement the program sends while it lives; for Unassign, the first
      // KRMOVE insert marks a moment inside the work, so the lock is checked there.
      const hv::db::SqlCaptureTap tap([&](const QString &tsql) {
        sent << tsql;
        if (!assign && tsql.startsWith(QLatin1String("INSERT")) && tsql.contains(QLatin1String("KRMOVE")))
          heldAtWork = rowLocked();
      });
      if (assign)
        hv::test::whenModal([&](QWidget *d) {
          heldAtWork = rowLocked();
          QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
        });
      hv::ui::ScopedMessageResponder boxes;
      QVERIFY(action->execute());
      // Nothing told: the picker's cancel is not an error.
      QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    }
    // The entry was locked during the work and is free afterwards.
    QVERIFY(heldAtWork);
    QVERIFY(!rowLocked());
    QVERIFY(!sent.isEmpty());
    // StatementsHolding lists captured statements whose text contains the person number; there
    // must be none.
    const QStringList holding = recordview_test::StatementsHolding(sent, {person});
    QVERIFY2(holding.isEmpty(), qPrintable(holding.join(u'\n')));
  }

  // Assign Cell on a booking another workstation released or deleted
  // while the cell window was open: told once, in the booking's words, as
  // a warning; nothing of the placement written, the record view telling
  // nothing more after the window.
  void assignCellOfABookingGoneElsewhere_data() {
    // Eight rows: released or deleted, for each of the four setups below.
    QTest::addColumn<bool>("released");  // else deleted
    QTest::addColumn<bool>("inCell");
    QTest::addColumn<bool>("reserved");  // a bed of its cell reserved for it
    QTest::addColumn<bool>("reserving");  // Reserve Cell, else Assign Cell
    // The first write that meets the booking gone: its own row, the move
    // out of its cell, the cancel of its reservation (the question
    // answered yes), the reservation's movement.
    for (bool released : {true, false})
      for (const auto &[name, inCell, reserved, reserving] :
           {std::tuple{"without a cell", false, false, false}, std::tuple{"in a cell", true, false, false},
            std::tuple{"in a cell, a bed reserved", true, true, false},
            std::tuple{"Reserve Cell, without a cell", false, false, true}})
        QTest::addRow("%s, %s", released ? "released" : "deleted", name) << released << inCell << reserved << reserving;
  }
  void assignCellOfABookingGoneElsewhere() {
    QFETCH(bool, released);
    QFETCH(bool, inCell);
    QFETCH(bool, reserved);
    QFETCH(bool, reserving);
    // The lowest booking not juvenile or released, at a facility with configured cells, and in a
    // configured cell or in none as the row needs.
    const QString book =
        scalar(QStringLiteral("SELECT MIN(BOOKNO) FROM KARROW WHERE IFNULL(JUVENILE, 0) = 0 AND "
                              "IFNULL(NAMERELEAS, 0) = 0 AND FACICODE IN (SELECT FACILITYID FROM CFGCELL) AND ") +
               (inCell ? QStringLiteral("IFNULL(CELLKEY, 0) IN (SELECT CELLKEY FROM CFGCELL)")
                       : QStringLiteral("IFNULL(CELLKEY, 0) = 0")))
            .toString();
    QVERIFY(!book.isEmpty());
    const QString key =
        scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    // No bed held for another inmate, so no question of it on the way.
    own(QStringLiteral("UPDATE CFGBED SET ReserveBookFKey = NULL"));
    // The booking's own cell, 0 when it has none; pickFreeBedElsewhere avoids it.
    const int ownCell = scalar(QStringLiteral("SELECT IFNULL(CELLKEY, 0) FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    // Every bed of the booking's own cell is reserved for it in the reserved rows.
    if (reserved)
      own(QStringLiteral("UPDATE CFGBED SET ReserveBookFKey = :k WHERE CELLKEY = :c"), {{"k", key}, {"c", ownCell}});
    auto w = openOn(book, TfrmKRInmRecView::tiClassification);
    s->dm().xsCellAssignmentsAccess = QStringLiteral("FA");
    hv::ui::Action::updateAll();
    hv::ui::Action *command = reserving ? w->actReserveCell : w->actAssignCell;
    QVERIFY(command->isEnabled());
    // Digests of every table but JAILTRANSLOG, which is left out of the comparison.
    const auto others = [&] {
      auto d = s->tableDigests();
      d.remove(QStringLiteral("JAIL.JAILTRANSLOG"));
      return d;
    };
    QMap<QString, QByteArray> before;
    bool reached = false, picked = false, closed = false;
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    hv::test::whenModal([&](QWidget *m) {
      auto *cells = qobject_cast<TfrmKRCellAssigment *>(m);
      if (!cells) return;
      reached = true;
      // ChooseButton is replaced so any choice the cell window offers is answered with 3, with no
      // dialog shown.
      cells->ChooseButton = [](const QString &, const QString &, const QStringList &) { return 3; };
      picked = pickFreeBedElsewhere(*cells, ownCell);
      // With no free bed elsewhere the window is rejected, and the QVERIFY on picked then fails
      // with its message.
      if (!picked) {
        cells->reject();
        return;
      }
      // The booking goes after a bed is picked and before Assign is pressed, so the assignment's
      // first write meets it gone.
      goElsewhere(released, key);
      // Digests taken after the booking went, so only the assignment's writes could change them.
      before = others();
      QTest::mouseClick(cells->bbAssignCell, Qt::LeftButton);
      QApplication::processEvents();
      // The cell window closes itself after telling; it is rejected only if it stayed open.
      closed = !cells->isVisible();
      if (!closed) cells->reject();
    });
    QVERIFY(command->execute());
    QApplication::processEvents();
    QVERIFY(reached);
    QVERIFY2(picked, "no free bed of another cell in the demo suite");
    // One told Warning, worded for a released or a deleted booking.
    toldOnceBookingGone(boxes, released);
    QVERIFY(closed);
    // No table other than the audit log changed.
    QCOMPARE(others(), before);
  }

  // Assign Cell (and so the placement of a transfer) moves the inmate's
  // entries on the other inmates' keep-from lists with him, in the same
  // transaction: all of it is stored, or, when another workstation holds
  // one of those entries, nothing is (told once as a lock is told, no
  // audit row, no lock of ours left).
  void assignCellTakesTheOtherListsAlong_data() {
    QTest::addColumn<bool>("held");      // one of the others' entries held elsewhere
    QTest::addColumn<bool>("transfer");  // Transfer To Facility, else Assign Cell
    QTest::newRow("the others' entries free") << false << false;
    QTest::newRow("an entry held by another workstation") << true << false;
    QTest::newRow("transfer, the others' entries free") << false << true;
    QTest::newRow("transfer, an entry held by another workstation") << true << true;
    // The same through FreeTDS.
    QTest::newRow("the others' entries free, SQL Server") << false << false;
    QTest::newRow("an entry held by another workstation, SQL Server") << true << false;
  }
  void assignCellTakesTheOtherListsAlong() {
    QFETCH(bool, held);
    QFETCH(bool, transfer);
    const QString book =
        scalar(QStringLiteral("SELECT MIN(BOOKNO) FROM KARROW WHERE COALESCE(JUVENILE, 0) = 0 AND "
                              "COALESCE(NAMERELEAS, 0) = 0 AND FACICODE IN (SELECT FACILITYID FROM CFGCELL) AND "
                              "COALESCE(CELLKEY, 0) IN (SELECT CELLKEY FROM CFGCELL)"))
            .toString();
    QVERIFY(!book.isEmpty());
    const QString person = ecsoidOf(book);
    QStringList others = currentBookings(4);
    // removeAll drops the booking itself from the list, so others[0] and others[1] are two other
    // inmates.
    others.removeAll(book);
    own(QStringLiteral("DELETE FROM KRKPFROM"));
    // No bed reserved for anyone, so no reservation question comes up.
    own(QStringLiteral("UPDATE CFGBED SET ReserveBookFKey = NULL"));
    // The inmate on the lists of two others, who are on none of his (no
    // keep-away question on the way).
    const QString first = keepFrom(others[0], ecsoidOf(others[0]), book, person, QStringLiteral("AAA"));
    // Two entries on two other lists name the inmate.
    const QString second = keepFrom(others[1], ecsoidOf(others[1]), book, person, QStringLiteral("BBB"));
    // Every entry starts at OLD FACILITY and OLD-1, so a move shows as a change.
    own(QStringLiteral("UPDATE KRKPFROM SET FACILITY = 'OLD FACILITY', CELLNO = 'OLD-1'"));
    // The inmate's present cell, which the picked bed must be outside.
    const int ownCell = scalar(QStringLiteral("SELECT COALESCE(CELLKEY, 0) FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    auto w = openOn(book, TfrmKRInmRecView::tiClassification);
    s->dm().xsCellAssignmentsAccess = QStringLiteral("FA");
    hv::ui::Action::updateAll();
    hv::ui::Action *command = transfer ? w->actTransferToFacility : w->actAssignCell;
    QVERIFY(command->isEnabled());
    // The booking's facility, picked in the transfer rows.
    const QString facility = s->dm().xsFacilityID;
    hv::db::Connection other;
    other.setConnectionString(hv::test::connectionStringFor(server.get(), s->karrow().suite(), QStringLiteral("JAIL")));
    // Keep-from lock tables but the other workstation's.
    const auto ourLocks = [&] {
      // second is the entry locked elsewhere in the held rows, so a lock name containing its key
      // is left out of the count.
      return scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%.KRKPFROM.%' AND "
                                   "name NOT LIKE :held"),
                    {{"held", QStringLiteral("%") + second + QStringLiteral("%")}})
          .toInt();
    };
    // Baseline of assignment audit rows.
    const int assigned = audits(QStringLiteral("Assign (Cell Assignment)"));
    QMap<QString, QByteArray> before;
    bool reached = false, picked = false;
    // OK for told boxes.
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrOk));
    const auto onCells = [&](QWidget *m) {
      auto *cells = qobject_cast<TfrmKRCellAssigment *>(m);
      if (!cells) return;
      reached = true;
      cells->ChooseButton = [](const QString &, const QString &, const QStringList &) { return 3; };
      picked = pickFreeBedElsewhere(*cells, ownCell);
      if (!picked) {
        cells->reject();
        return;
      }
      // The foreign lock goes on the second entry after the bed is picked and before Assign.
      if (held) hv::test::plantForeignRecordLock(other, QStringLiteral("KRKPFROM"), second);
      // Digests after the lock is planted, so only the assignment's writes could change them.
      before = s->tableDigests();
      // Boxes shown so far are cleared, so only those raised by Assign are checked.
      boxes.clear();
      QTest::mouseClick(cells->bbAssignCell, Qt::LeftButton);
      QApplication::processEvents();
      if (cells->isVisible()) cells->reject();
    };
    if (transfer)
      // The facility picked: the booking's own, whose cells the demo has.
      hv::test::whenModal([&](QWidget *d) {
        // The booking's own facility is made current, the cell window's handler is armed under the
        // facility window, and the facility window is accepted through a queued call so this
        // handler returns first.
        QVERIFY(dtmJAILCFG->tblCFGFACI.locate(QStringLiteral("FACILITYID"), facility));
        hv::test::whenModal(onCells, d);
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
      });
    else
      hv::test::whenModal(onCells);
    QVERIFY(command->execute());
    QApplication::processEvents();
    QVERIFY(reached);
    QVERIFY2(picked, "no free bed of another cell in the demo suite");
    QStringList told;
    QList<hv::ui::MsgKind> kinds;
    // Told boxes only: those with at most one button.
    for (const auto &r : boxes.requests())
      if (r.orderedButtons().size() <= 1) {
        told << r.text;
        kinds << r.kind;
      }
    // "FACILITY|CELLNO" of the row whose column equals value, for example "OLD FACILITY|OLD-1"
    // before a move.
    const auto placedAs = [&](const QString &table, const QString &column, const QString &value) {
      return scalar(QStringLiteral("SELECT FACILITY FROM %1 WHERE %2 = :v").arg(table, column), {{"v", value}}).toString() +
             u'|' +
             scalar(QStringLiteral("SELECT CELLNO FROM %1 WHERE %2 = :v").arg(table, column), {{"v", value}}).toString();
    };
    const auto listed = [&](const QString &key) { return placedAs(QStringLiteral("KRKPFROM"), QStringLiteral("UNIQUEKEY"), key); };
    if (held) {
      // One told box, worded as a lock is told, and it is a Warning.
      QVERIFY2(told.size() == 1 && told.front().contains(QStringLiteral("The record is already being edited.")),
               qPrintable(told.join(u'|')));
      QCOMPARE(kinds, QList<hv::ui::MsgKind>{hv::ui::MsgKind::Warning});
      // Nothing written anywhere, no assignment audit row, the first entry at its old place and
      // the booking in its old cell.
      QCOMPARE(s->tableDigests(), before);
      QCOMPARE(audits(QStringLiteral("Assign (Cell Assignment)")), assigned);
      QCOMPARE(listed(first), QStringLiteral("OLD FACILITY|OLD-1"));
      QCOMPARE(scalar(QStringLiteral("SELECT CELLKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toInt(), ownCell);
      // The foreign lock is dropped only in the held rows.
      hv::test::dropForeignRecordLock(other, QStringLiteral("KRKPFROM"), second);
    } else {
      QVERIFY2(told.isEmpty(), qPrintable(told.join(u'|')));
      // One assignment audit row, and the booking in another cell.
      QCOMPARE(audits(QStringLiteral("Assign (Cell Assignment)")), assigned + 1);
      const QString where = placedAs(QStringLiteral("KARROW"), QStringLiteral("BOOKNO"), book);
      QVERIFY(scalar(QStringLiteral("SELECT CELLKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toInt() != ownCell);
      // The booking has a cell number, so the text does not end in '|'.
      QVERIFY2(!where.endsWith(u'|'), qPrintable(where));
      // Both entries naming the inmate carry the booking's new facility and cell.
      QCOMPARE(listed(first), where);
      QCOMPARE(listed(second), where);
    }
    // No keep-from lock of the record view's is left either way.
    QCOMPARE(ourLocks(), 0);
  }

  // Assign Cell on a full disk (the data and the record locks alike): told
  // once, that the database is full and nothing was saved; nothing of the
  // placement written.
  void assignCellOnAFullDiskToldOnce() {
    const QString book =
        scalar(QStringLiteral("SELECT MIN(BOOKNO) FROM KARROW WHERE IFNULL(JUVENILE, 0) = 0 AND "
                              "IFNULL(NAMERELEAS, 0) = 0 AND FACICODE IN (SELECT FACILITYID FROM CFGCELL) AND "
                              "IFNULL(CELLKEY, 0) IN (SELECT CELLKEY FROM CFGCELL)"))
            .toString();
    QVERIFY(!book.isEmpty());
    // No bed reserved for anyone, so no reservation question comes up.
    own(QStringLiteral("UPDATE CFGBED SET ReserveBookFKey = NULL"));
    const int ownCell = scalar(QStringLiteral("SELECT IFNULL(CELLKEY, 0) FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    auto w = openOn(book, TfrmKRInmRecView::tiClassification);
    s->dm().xsCellAssignmentsAccess = QStringLiteral("FA");
    hv::ui::Action::updateAll();
    QVERIFY(w->actAssignCell->isEnabled());
    QMap<QString, QByteArray> before;
    bool reached = false, picked = false;
    QStringList told;
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    hv::test::whenModal([&](QWidget *m) {
      auto *cells = qobject_cast<TfrmKRCellAssigment *>(m);
      if (!cells) return;
      reached = true;
      cells->ChooseButton = [](const QString &, const QString &, const QStringList &) { return 3; };
      picked = pickFreeBedElsewhere(*cells, ownCell);
      if (!picked) {
        cells->reject();
        return;
      }
      // Digests taken before writes start failing.
      before = s->tableDigests();
      boxes.clear();
      // Both the data file and tempdb refuse writes, so record locks cannot be taken either.
      hv::test::failWritesTo(QStringList{QStringLiteral("JAIL.db"), QStringLiteral("tempdb.db")});
      QTest::mouseClick(cells->bbAssignCell, Qt::LeftButton);
      QApplication::processEvents();
      if (cells->isVisible()) cells->reject();
    });
    QVERIFY(w->actAssignCell->execute());
    QApplication::processEvents();
    // Writes work again before the checks read the database.
    hv::test::stopFailingWrites();
    for (const auto &r : boxes.requests())
      if (r.orderedButtons().size() <= 1) told << r.text;  // told, not asked
    QVERIFY(reached);
    QVERIFY2(picked, "no free bed of another cell in the demo suite");
    // Exactly one told box; the failure message joins them with separators.
    QVERIFY2(told.size() == 1, qPrintable(told.join(QStringLiteral("\n----\n"))));
    QVERIFY2(told.front().startsWith(QStringLiteral("The database ")) &&
                 told.front().contains(QStringLiteral(" is full: nothing was saved.")),
             qPrintable(told.front()));
    // The message speaks of the database being full, not of a transaction log.
    QVERIFY2(!told.front().contains(QStringLiteral("transaction log")), qPrintable(told.front()));
    QCOMPARE(s->tableDigests(), before);
  }

  void transferNeedsTwoFacilities_data() {
    QTest::addColumn<bool>("single");
    QTest::newRow("one facility") << true;
    QTest::newRow("several") << false;
  }
  void transferNeedsTwoFacilities() {
    QFETCH(bool, single);
    const QString book = s->demoBooking();
    // Deletes every facility but the booking's own, leaving one.
    if (single)
      own(QStringLiteral("DELETE FROM CFGFACI WHERE FACILITYID <> (SELECT FACICODE FROM KARROW WHERE BOOKNO = :b)"),
          {{"b", book}});
    dtmJAILCFG->tblCFGFACI.close();
    auto w = openOn(book, TfrmKRInmRecView::tiClassification);
    // Transfer and reserve at another facility are enabled only with at least two facilities.
    QCOMPARE(w->actTransferToFacility->isEnabled(), !single);
    QCOMPARE(w->actReserveCellAtFacility->isEnabled(), !single);
    // The transfer action is not among the window's pending actions.
    QVERIFY(!w->pendingActions.contains(w->actTransferToFacility));
  }

  void cellHistoryAndReservation() {
    const QString book = s->demoBooking();
    auto w = openOn(book, TfrmKRInmRecView::tiClassification);
    // Every cell move of the booking is deleted, so the history is empty.
    own(QStringLiteral("DELETE FROM KRMOVE WHERE BOOKNO = :b AND MOVETYPE = 'C'"), {{"b", book}});
    hv::ui::ScopedMessageResponder info;
    QVERIFY(w->actCellHistory->execute());
    QCOMPARE(info.texts(), QStringList{QStringLiteral("There is no history available.")});
    // The title carries the booking number.
    QCOMPARE(w->windowTitle(), QStringLiteral("Inmate Record [Book No # ") + book + QStringLiteral(" ]"));
    // Nothing reserved: unreserve only says so.
    w->ShowReservedCell();
    QCOMPARE(w->mmReservedLocation->toPlainText(), QString());
    info.clear();
    QVERIFY(w->actUnreserveCell->execute());
    QCOMPARE(info.texts(), QStringList{QStringLiteral("Unable to unreserve.  No cell has been reserved to this inmate.")});
  }

  void reserveAtFacilityCancelled() {
    const QString book = s->demoBooking();
    auto w = openOn(book, TfrmKRInmRecView::tiClassification);
    TdtmKarrow &dm = s->dm();
    // The facility id and description before, to show the cancel left them.
    const QString id = dm.xsFacilityID, desc = dm.xsFacilityDesc;
    const QString moves = scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{"b", book}}).toString();
    QVERIFY(w->actReserveCellAtFacility->isEnabled());
    QString caption;
    hv::test::whenModal([&](QWidget *d) {
      caption = d->windowTitle();
      // Rejected through a queued call, so the handler returns before the window closes.
      QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
    });
    QVERIFY(w->actReserveCellAtFacility->execute());
    QCOMPARE(caption, QStringLiteral("Select Your Facility"));
    QCOMPARE(dm.xsFacilityID, id);
    QCOMPARE(dm.xsFacilityDesc, desc);
    // No movement written.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{"b", book}}).toString(), moves);
    QCOMPARE(w->mmReservedLocation->toPlainText(), QString());
  }

  void unreserve_data() {
    QTest::addColumn<bool>("auditRefused");
    QTest::newRow("cancelled with its audit row") << false;
    QTest::newRow("audit row refused: the reservation stays") << true;
  }
  void unreserve() {
    QFETCH(bool, auditRefused);
    const QString book = s->demoBooking();
    // A bed reserved for the booking, written straight to CFGBED.
    const QString bed = reserveABedFor(book);
    QVERIFY(!bed.isEmpty());
    auto w = openOn(book, TfrmKRInmRecView::tiClassification);
    // Reads the reservation into the window's box.
    w->ShowReservedCell();
    const QString reserved = w->mmReservedLocation->toPlainText();
    QVERIFY(!reserved.isEmpty());
    // In the refused row a trigger refuses every audit insert.
    if (auditRefused)
      own(QStringLiteral("CREATE TRIGGER test_refuse BEFORE INSERT ON JAILTRANSLOG BEGIN SELECT RAISE(ABORT, 'no log'); END"));
    const int before = audits(QStringLiteral("Cancel Reservation (Cell Assignment)"));
    // Yes to the question, OK to a told box.
    hv::ui::ScopedMessageResponder yes({hv::ui::mrYes, hv::ui::mrOk});
    QVERIFY(w->actUnreserveCell->execute());
    QCOMPARE(yes.texts().first(), QStringLiteral("Are you sure you want to unreserve the cell?"));
    const bool stillReserved =
        !scalar(QStringLiteral("SELECT ReserveBookFKey FROM CFGBED WHERE UNIQUEKEY = :bed"), {{"bed", bed}}).isNull();
    // The reservation stays exactly when its audit row was refused, the two being written
    // together.
    QCOMPARE(stillReserved, auditRefused);
    if (auditRefused) {
      own(QStringLiteral("DROP TRIGGER test_refuse"));
      QVERIFY(yes.texts().join(QString()).contains(QStringLiteral("no log")));
      // The box keeps showing the reservation.
      QCOMPARE(w->mmReservedLocation->toPlainText(), reserved);
    } else {
      QCOMPARE(audits(QStringLiteral("Cancel Reservation (Cell Assignment)")), before + 1);
      // KEY3 of the newest cancel row holds the reserved location as the window showed it.
      QCOMPARE(scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = 'Cancel Reservation (Cell Assignment)' "
                                     "ORDER BY ROWID DESC LIMIT 1"))
                   .toString(),
               reserved);
      QCOMPARE(w->mmReservedLocation->toPlainText(), QString());
    }
  }

  // ---- Property ------------------------------------------------------------------------

  void releaseRefusedForIncompleteRecord_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("toInmate");
    // Four receive columns, each for release to the inmate and to a relative: eight rows.
    for (const char *c : {"RECDATE", "RECTIME", "RECOFFNO", "RECOFFNAME"}) {
      QTest::addRow("%s to inmate", c) << QString::fromLatin1(c) << true;
      QTest::addRow("%s to relative", c) << QString::fromLatin1(c) << false;
    }
  }
  void releaseRefusedForIncompleteRecord() {
    QFETCH(QString, column);
    QFETCH(bool, toInmate);
    const QString book = propertyBooking();
    QVERIFY(!book.isEmpty());
    // Clears one receive field; the column name is formatted into the text.
    own(QStringLiteral("UPDATE KRIPROP SET %1 = NULL WHERE UNIQUEKEY = 'TESTPROP00000000000001'").arg(column));
    // The relative dialog is replaced by a callback that always picks a fixed person, so only the
    // incomplete record can stop the release.
    RegisterPropertyReleaseDialog([](const QString &, const QList<TItemForRelease> &, TdtmKarrow &, TMniResult &r) {
      r = TMniResult{QStringLiteral("DOE, JANE"), QStringLiteral("TESTMNI")};
    });
    auto w = openOn(book, TfrmKRInmRecView::tiProperty);
    QVERIFY(locateProperty());
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    QVERIFY((toInmate ? w->actReleaseToInmate : w->actReleasePropertyToReleative)->execute());
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("Cannot release or return property from an incomplete record.\r\n\r\nPossible "
                                        "causes are Receive Date, Receive Time, Receiving Officer Name or Personnel No "
                                        "have not been filled in.")});
    // The record stays unreleased.
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(PROPRELEASE, 0) FROM KRIPROP WHERE UNIQUEKEY = 'TESTPROP00000000000001'"))
                 .toInt(),
             0);
    // The dialog registration is cleared for the next test.
    RegisterPropertyReleaseDialog({});
  }

  void releaseToRelativeAndInmate_data() {
    QTest::addColumn<bool>("toInmate");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("money");  // the second item is cash
    QTest::newRow("to inmate") << true << false << false;
    QTest::newRow("to relative") << false << false << false;
    QTest::newRow("relative dialog cancelled") << false << true << false;
    QTest::newRow("to inmate, with money") << true << false << true;
    QTest::newRow("to relative, with money") << false << false << true;
  }
  void releaseToRelativeAndInmate() {
    QFETCH(bool, toInmate);
    QFETCH(bool, cancelled);
    QFETCH(bool, money);
    const QString book = propertyBooking();
    if (money)
      own(QStringLiteral("UPDATE KRPITEMS SET CASH = 1, CASHAMOUNT = 40 WHERE UNIQUEKEY = 'TESTPITEM0000000000002'"));
    QList<TItemForRelease> offered;
    // Records the items offered; on the cancelled row it leaves r untouched, which the release
    // takes as a cancel.
    RegisterPropertyReleaseDialog([&](const QString &, const QList<TItemForRelease> &items, TdtmKarrow &, TMniResult &r) {
      offered = items;
      if (!cancelled) r = TMniResult{QStringLiteral("DOE, JANE"), QStringLiteral("TESTMNI")};
    });
    const int audit = audits(QStringLiteral("Release Property"));
    auto w = openOn(book, TfrmKRInmRecView::tiProperty);
    QVERIFY(locateProperty());
    TdtmKarrow &dm = s->dm();
    const QString propertyNo = dm.qryProperty.fieldByName(QStringLiteral("PROPERTYNO")).asString();
    // The record's item count: two, from propertyBooking.
    const int items = scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = :p"),
                             {{"b", book}, {"p", propertyNo}})
                          .toInt();
    hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
    QVERIFY((toInmate ? w->actReleaseToInmate : w->actReleasePropertyToReleative)->execute());
    QCOMPARE(yes.texts(), QStringList{QStringLiteral("Are you sure you want to release this Property Record?")});
    // The relative dialog is offered every item of the record.
    if (!toInmate) QCOMPARE(offered.size(), items);
    // Items go to the inmate's own person number, or to the person picked in the dialog.
    const QString mni = toInmate ? ecsoidOf(book) : QStringLiteral("TESTMNI");
    const bool done = !cancelled;
    // Money the dialog could not release keeps the record held.
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(PROPRELEASE, 0) FROM KRIPROP WHERE BOOKNO = :b AND PROPERTYNO = :p"),
                    {{"b", book}, {"p", propertyNo}})
                 .toInt(),
             done && !(money && !toInmate) ? 1 : 0);
    // One audit row when the release went through, none when cancelled; the record stays held when
    // money goes to a relative, so to a relative with money PROPRELEASE stays 0 and to the inmate
    // with money it is 1.
    QCOMPARE(audits(QStringLiteral("Release Property")), audit + (done ? 1 : 0));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = :p AND RELEASE = 1 "
                                   "AND RELEASETOMNI = :m"),
                    {{"b", book}, {"p", propertyNo}, {"m", mni}})
                 .toInt(),
             done ? items - (money && !toInmate ? 1 : 0) : 0);
    if (!toInmate && done) {
      // What the dialog said it releases, and nothing else: the money
      // stays unreleased.
      int listed = 0;
      // Items offered without an error message are the ones the dialog can release.
      for (const TItemForRelease &item : offered) listed += item.ErrorMessage.isEmpty() ? 1 : 0;
      QCOMPARE(listed, items - (money ? 1 : 0));
      QCOMPARE(scalar(QStringLiteral("SELECT RELEASE FROM KRPITEMS WHERE UNIQUEKEY = 'TESTPITEM0000000000002'")).toInt(),
               money ? 0 : 1);
    }
    // KEY3 of the newest release row is the person the items went to.
    if (done)
      QCOMPARE(scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = 'Release Property' ORDER BY ROWID DESC "
                                     "LIMIT 1"))
                   .toString(),
               mni);
    // The items are unlocked afterwards: another officer can lock them.
    hv::db::Connection second;
    second.setConnectionString(s->karrow().suite().jailConnectionString());
    // The items are lockable again from another connection.
    QVERIFY(itemsLockable(second, book));
    RegisterPropertyReleaseDialog({});
  }

  // A release the database refuses is told once the items are free
  // again: while the officer reads the box another officer can lock them.
  void refusedReleaseToldWithTheItemsFree() {
    const QString book = propertyBooking();
    // The trigger refuses only the release's audit row.
    own(QStringLiteral("CREATE TRIGGER test_refuse_release BEFORE INSERT ON JAILTRANSLOG WHEN NEW.NOTE2 = "
                       "'Release Property' BEGIN SELECT RAISE(ABORT, 'release refused'); END"));
    // Dropped on every exit, so later tests release normally.
    auto dropTrigger = qScopeGuard([&] { own(QStringLiteral("DROP TRIGGER test_refuse_release")); });
    auto w = openOn(book, TfrmKRInmRecView::tiProperty);
    QVERIFY(locateProperty());
    const QString propertyNo = s->dm().qryProperty.fieldByName(QStringLiteral("PROPERTYNO")).asString();
    hv::db::Connection second;
    second.setConnectionString(s->karrow().suite().jailConnectionString());
    QStringList texts;
    QList<bool> itemsFree;
    // Records each box's text and whether another connection can lock the items at that moment,
    // then answers Yes.
    const hv::ui::MessageResponder previous =
        hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
          texts << r.text;
          itemsFree << itemsLockable(second, book);
          return int(hv::ui::mrYes);
        });
    // The previous responder is put back on exit.
    auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
    QVERIFY(w->actReleaseToInmate->execute());
    // The question and then the refusal.
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts[0], QStringLiteral("Are you sure you want to release this Property Record?"));
    QVERIFY2(texts[1].contains(QStringLiteral("release refused")), qPrintable(texts[1]));
    // Held while asking, free while telling the failure.
    QCOMPARE(itemsFree, (QList<bool>{false, true}));
    // The record and its items are still unreleased.
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(PROPRELEASE, 0) FROM KRIPROP WHERE BOOKNO = :b AND PROPERTYNO = :p"),
                    {{"b", book}, {"p", propertyNo}})
                 .toInt(),
             0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = :p AND RELEASE = 1"),
                    {{"b", book}, {"p", propertyNo}})
                 .toInt(),
             0);
  }

  void releaseWhileAnotherProgramHoldsTheRecord() {
    const QString book = propertyBooking();
    auto w = openOn(book, TfrmKRInmRecView::tiProperty);
    QVERIFY(locateProperty());
    TdtmKarrow &dm = s->dm();
    const QString key = dm.qryProperty.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const QString propertyNo = dm.qryProperty.fieldByName(QStringLiteral("PROPERTYNO")).asString();
    // RowHeldElsewhere holds the record's row from another connection while it lives; ok() reports
    // whether the hold was taken.
    record_actions_test::RowHeldElsewhere held(s->karrow().suite().jailConnectionString(), QStringLiteral("KRIPROP"), key);
    QVERIFY(held.ok());
    const int audit = audits(QStringLiteral("Release Property"));
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    QVERIFY(w->actReleaseToInmate->execute());
    // The question and then a non-empty refusal.
    QCOMPARE(boxes.texts().size(), 2);
    QVERIFY(!boxes.texts().last().isEmpty());
    // No audit row; the record and its items unreleased.
    QCOMPARE(audits(QStringLiteral("Release Property")), audit);
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(PROPRELEASE, 0) FROM KRIPROP WHERE UNIQUEKEY = :k"), {{"k", key}}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = :p AND RELEASE = 1"),
                    {{"b", book}, {"p", propertyNo}})
                 .toInt(),
             0);
  }

  // Release To Inmate or To Relative on a record the tab shows unreleased
  // after another workstation released it: refused with one message once
  // asked, that officer's return date, time, name and number stay, no
  // audit row, and the tab shows the record as stored.
  void releaseOfARecordReleasedElsewhere_data() {
    QTest::addColumn<bool>("toInmate");
    QTest::newRow("to inmate") << true;
    QTest::newRow("to relative") << false;
  }
  void releaseOfARecordReleasedElsewhere() {
    QFETCH(bool, toInmate);
    const QString book = propertyBooking();
    RegisterPropertyReleaseDialog([](const QString &, const QList<TItemForRelease> &, TdtmKarrow &, TMniResult &r) {
      r = TMniResult{QStringLiteral("DOE, JANE"), QStringLiteral("TESTMNI")};
    });
    auto unregister = qScopeGuard([] { RegisterPropertyReleaseDialog({}); });
    auto w = openOn(book, TfrmKRInmRecView::tiProperty);
    QVERIFY(locateProperty());
    TdtmKarrow &dm = s->dm();
    // The tab read the record unreleased.
    QVERIFY(!dm.qryProperty.fieldByName(QStringLiteral("PROPRELEASE")).asBoolean());
    // The other workstation, through a connection of its own.
    const QString released = QStringLiteral(
        "UPDATE KRIPROP SET PROPRELEASE = 1, RETDATE = '2026-11-30', RETTIME = '1899-12-30 16:45:00', RETOFFNAME = 'CPL. "
        "OTHER', RETOFFNO = '7777', RELEASETONAME = 'ROE, RICHARD', RELEASETOMNINO = 'MNI-ROE' WHERE UNIQUEKEY = "
        "'TESTPROP00000000000001'");
    {
      // The other workstation releases the record through its own connection, closed at the end of
      // the block.
      hv::db::Connection other;
      other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
      hv::test::ownSql([&] { return other.execute(released); });
    }
    // The stored return fields joined with '|', to show the refused release kept them.
    const auto stored = [&] {
      return scalar(QStringLiteral("SELECT RETDATE || '|' || RETTIME || '|' || RETOFFNAME || '|' || RETOFFNO || '|' || "
                                   "RELEASETONAME FROM KRIPROP WHERE UNIQUEKEY = 'TESTPROP00000000000001'"))
          .toString();
    };
    const QString before = stored();
    const int audit = audits(QStringLiteral("Release Property"));
    const int logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    // Yes to the question, OK to the refusal.
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
    QVERIFY((toInmate ? w->actReleaseToInmate : w->actReleasePropertyToReleative)->execute());
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("Are you sure you want to release this Property Record?"),
                                         QStringLiteral("Selected Property record is already release")}));
    QCOMPARE(stored(), before);
    QCOMPARE(audits(QStringLiteral("Release Property")), audit);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows);
    // No item of the record released.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE PROPERTYNO = 'TP-0001' AND RELEASE = 1")).toInt(), 0);
    // The tab read the record again: released, with the other officer's name.
    QVERIFY(dm.qryProperty.fieldByName(QStringLiteral("PROPRELEASE")).asBoolean());
    QCOMPARE(dm.qryProperty.fieldByName(QStringLiteral("RETOFFNAME")).asString(), QStringLiteral("CPL. OTHER"));
    hv::db::Connection second;
    second.setConnectionString(s->karrow().suite().jailConnectionString());
    QVERIFY(itemsLockable(second, book));
  }

  // Release To Relative: while the dialog lists the items, a program that
  // takes no record lock releases, deletes or changes one of them. The release is
  // refused with that item and what became of it, in the officer's words;
  // nothing of it is written, no audit row, the items free afterwards.
  void relativeReleaseOfAnItemChangedMeanwhile_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("reason");
    QTest::newRow("released") << "UPDATE KRPITEMS SET RELEASE = 1, RELEASENAME = 'ROE, RICHARD' WHERE UNIQUEKEY = "
                                 "'TESTPITEM0000000000002'"
                              << "The property item has been released. Nothing was saved.";
    QTest::newRow("deleted") << "DELETE FROM KRPITEMS WHERE UNIQUEKEY = 'TESTPITEM0000000000002'"
                             << "This property item no longer exists: another user has deleted it. Nothing was saved.";
    const QString changed = QStringLiteral("The property item has been moved or changed by another user. Nothing was saved.");
    QTest::newRow("quantity changed") << "UPDATE KRPITEMS SET QTY = QTY + 1 WHERE UNIQUEKEY = 'TESTPITEM0000000000002'"
                                      << changed;
    QTest::newRow("description changed")
        << "UPDATE KRPITEMS SET DESCRIPTION = 'RING (2 GOLD, 2 SILVER)' WHERE UNIQUEKEY = 'TESTPITEM0000000000002'"
        << changed;
  }
  void relativeReleaseOfAnItemChangedMeanwhile() {
    QFETCH(QString, meanwhile);
    QFETCH(QString, reason);
    const QString book = propertyBooking();
    QString listedSecond;
    // Runs while the dialog would list the items: remembers how item 2 was listed, lets another
    // connection apply the row's statement, then picks a fixed person.
    RegisterPropertyReleaseDialog([&](const QString &, const QList<TItemForRelease> &items, TdtmKarrow &, TMniResult &r) {
      for (const TItemForRelease &item : items)
        if (item.BookMark.toString() == QLatin1String("TESTPITEM0000000000002")) listedSecond = item.ItemDescription;
      hv::db::Connection other;
      other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
      hv::test::ownSql([&] { return other.execute(meanwhile); });
      r = TMniResult{QStringLiteral("DOE, JANE"), QStringLiteral("TESTMNI")};
    });
    // The dialog registration is cleared on every exit.
    auto unregister = qScopeGuard([] { RegisterPropertyReleaseDialog({}); });
    auto w = openOn(book, TfrmKRInmRecView::tiProperty);
    QVERIFY(locateProperty());
    const int audit = audits(QStringLiteral("Release Property"));
    // Items of the record released to the picked person; there must be none.
    const QString releasedToDoe =
        QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE PROPERTYNO = 'TP-0001' AND RELEASETOMNI = 'TESTMNI'");
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
    QVERIFY(w->actReleasePropertyToReleative->execute());
    QVERIFY(!listedSecond.isEmpty());
    QCOMPARE(boxes.texts().size(), 2);
    QCOMPARE(boxes.texts()[0], QStringLiteral("Are you sure you want to release this Property Record?"));
    // The message starts with item 2 as the dialog listed it, then a blank line (\r\n twice), then
    // the reason.
    QVERIFY2(boxes.texts()[1].startsWith(listedSecond + QStringLiteral("\r\n\r\n")), qPrintable(boxes.texts()[1]));
    QVERIFY2(boxes.texts()[1].contains(reason), qPrintable(boxes.texts()[1]));
    QCOMPARE(scalar(releasedToDoe).toInt(), 0);
    // Shared checks; a failing QCOMPARE inside returns only from the helper, so currentTestFailed
    // is asked next.
    releaseRefusedLeftTheRecord(book, audit);
    if (QTest::currentTestFailed()) return;
  }

  // Release To Inmate rests on the record's items as the tab read them
  // with the record: after it showed the record, another workstation
  // released, deleted, changed or added an item. The release is refused
  // with that item and what became of it; nothing of it is written (the
  // other items stay held, the record unreleased), no audit row, the items
  // free afterwards. The tab then holds the items as stored, and a second
  // Release To Inmate releases them.
  void inmateReleaseOfItemsChangedMeanwhile_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("namesItem");  // the message starts with the item as it was read
    // The WHERE clause shared by the rows on item 2.
    const QString item2 = QStringLiteral(" WHERE UNIQUEKEY = 'TESTPITEM0000000000002'");
    QTest::newRow("released") << "UPDATE KRPITEMS SET RELEASE = 1, RELEASENAME = 'ROE, RICHARD'" + item2
                              << "The property item has been released. Nothing was saved." << true;
    QTest::newRow("deleted") << "DELETE FROM KRPITEMS" + item2
                             << "This property item no longer exists: another user has deleted it. Nothing was saved."
                             << true;
    const QString changed = QStringLiteral("The property item has been moved or changed by another user. Nothing was saved.");
    QTest::newRow("quantity changed") << "UPDATE KRPITEMS SET QTY = QTY + 1" + item2 << changed << true;
    QTest::newRow("description changed") << "UPDATE KRPITEMS SET DESCRIPTION = 'RING (2 GOLD, 2 SILVER)'" + item2
                                         << changed << true;
    // A third item, TPI-9, added to the record; the message then names no item.
    QTest::newRow("added") << "INSERT INTO KRPITEMS (PROPITEMNO, PROPERTYNO, BOOKNO, QTY, DESCRIPTION, RELEASE, "
                              "UNIQUEKEY) SELECT 'TPI-9', 'TP-0001', BOOKNO, 1, 'BELT', 0, 'TESTPITEM0000000000009' "
                              "FROM KRIPROP WHERE UNIQUEKEY = 'TESTPROP00000000000001'"
                           << "An item has been added to this property record by another user. Nothing was saved."
                           << false;
  }
  void inmateReleaseOfItemsChangedMeanwhile() {
    QFETCH(QString, meanwhile);
    QFETCH(QString, reason);
    QFETCH(bool, namesItem);
    const QString book = propertyBooking();
    auto w = openOn(book, TfrmKRInmRecView::tiProperty);
    QVERIFY(locateProperty());
    TdtmKarrow &dm = s->dm();
    // Applied after the tab read the record.
    elsewhere({meanwhile});
    const int audit = audits(QStringLiteral("Release Property"));
    const QString toInmate = QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE PROPERTYNO = 'TP-0001' AND RELEASE = 1 "
                                            "AND RELEASETOMNI = :m");
    const QString items = QStringLiteral("SELECT UNIQUEKEY, QTY, DESCRIPTION, RELEASE, RELEASENAME FROM KRPITEMS WHERE "
                                         "PROPERTYNO = 'TP-0001' ORDER BY UNIQUEKEY");
    // The items as stored before the press, to show the refusal wrote nothing.
    const QString itemsBefore = recordview_test::RowsText(*s, items);
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      QVERIFY(w->actReleaseToInmate->execute());
      QCOMPARE(boxes.texts().size(), 2);
      QCOMPARE(boxes.texts()[0], QStringLiteral("Are you sure you want to release this Property Record?"));
      const QString told = boxes.texts()[1];
      // The message ends with the reason for the change.
      QVERIFY2(told.endsWith(reason), qPrintable(told));
      // Item 2 as read is "1 TEST ITEM 2", its quantity and description as propertyBooking stored
      // them; the added row's message does not start so.
      QVERIFY2(namesItem == told.startsWith(QStringLiteral("1 TEST ITEM 2")), qPrintable(told));
    }
    // Nothing released to the inmate's own person number.
    QCOMPARE(scalar(toInmate, {{"m", dm.xsKRMNINO}}).toInt(), 0);
    // The items exactly as the other workstation left them.
    QCOMPARE(recordview_test::RowsText(*s, items), itemsBefore);
    releaseRefusedLeftTheRecord(book, audit);
    if (QTest::currentTestFailed()) return;
    // Read again as stored, the record is released with what it holds now.
    {
      // A second press, after the tab read the items again.
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      QVERIFY(w->actReleaseToInmate->execute());
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Are you sure you want to release this Property Record?")});
    }
    // No item left unreleased, NULL counting as unreleased.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE PROPERTYNO = 'TP-0001' AND IFNULL(RELEASE, 0) = 0"))
                 .toInt(),
             0);
    // One audit row, for the second press.
    QCOMPARE(audits(QStringLiteral("Release Property")), audit + 1);
  }

  // Release To Inmate (and To Relative) rests on the record itself as the
  // tab read it: after the tab showed the record, another workstation set
  // its return (receipt) fields, changed its comments, released it or
  // deleted it. The release is refused with one message; nothing of it is
  // written (the record and its items stay as the other left them), no
  // audit row, the items free afterwards, and the tab shows the record as
  // stored. A record changed but still held is then released by a second
  // press. The booking itself released or deleted elsewhere (its record
  // untouched) is told as the booking's news, and the booking is then held:
  // the release is no longer offered.
  void inmateReleaseOfAGroupChangedMeanwhile_data() {
    QTest::addColumn<QStringList>("meanwhile");
    QTest::addColumn<QString>("reason");  // empty: released as usual
    QTest::addColumn<bool>("secondReleases");
    QTest::addColumn<bool>("toInmate");  // else to a relative
    QTest::addColumn<bool>("held");      // the booking held view-only afterwards
    // The WHERE clause for the test record.
    const QString group = QStringLiteral(" WHERE UNIQUEKEY = 'TESTPROP00000000000001'");
    const QString receipt = QStringLiteral(
        "RETDATE = '2026-11-30', RETTIME = '1899-12-30 16:45:00', RETOFFNAME = 'CPL. OTHER', RETOFFNO = '7777', "
        "RELEASETONAME = 'ROE, RICHARD', RELEASETOMNINO = 'MNI-ROE'");
    // The text every row with a changed record expects.
    const QString changed = QStringLiteral("The record was changed by another user meanwhile. This change was not saved.");
    // Return fields set elsewhere: refused, then released by a second press.
    QTest::newRow("receipt set") << QStringList{"UPDATE KRIPROP SET " + receipt + group} << changed << true << true
                                 << false;
    QTest::newRow("receipt set, to a relative") << QStringList{"UPDATE KRIPROP SET " + receipt + group} << changed << true
                                                << false << false;
    QTest::newRow("comments changed") << QStringList{"UPDATE KRIPROP SET COMMENTS = 'SEEN BY CPL. OTHER'" + group}
                                      << changed << true << true << false;
    // Released elsewhere: refused with its own text, and no second release.
    QTest::newRow("released") << QStringList{"UPDATE KRIPROP SET PROPRELEASE = 1, " + receipt + group}
                              << "Selected Property record is already release" << false << true << false;
    // Deleted elsewhere with its items: refused, and the tab no longer lists it.
    QTest::newRow("deleted") << QStringList{"DELETE FROM KRPITEMS WHERE PROPERTYNO = 'TP-0001'", "DELETE FROM KRIPROP" + group}
                             << "This property record no longer exists: another user has deleted it. Nothing was saved."
                             << false << true << false;
    // Nothing changed: released at the first press.
    QTest::newRow("untouched") << QStringList() << QString() << false << true << false;
    // The booking of the record, released (moved to the history) or
    // deleted by another workstation; the record stays as it was.
    const QString booking = "BOOKNO = (SELECT BOOKNO FROM KRIPROP" + group + ")";
    const QString releasedElsewhere =
        QStringLiteral("This inmate has been released by another user meanwhile. Nothing was saved.");
    const QString deletedElsewhere =
        QStringLiteral("This booking no longer exists: another user has deleted it. Nothing was saved.");
    // Booking released or deleted, to the inmate and to a relative: four rows, each leaving the
    // booking held.
    for (bool toInmate : {true, false}) {
      const char *to = toInmate ? "" : ", to a relative";
      QTest::addRow("booking released elsewhere%s", to)
          << QStringList{"INSERT INTO KRHISTO SELECT * FROM KARROW WHERE " + booking, "DELETE FROM KARROW WHERE " + booking}
          << releasedElsewhere << false << toInmate << true;
      QTest::addRow("booking deleted elsewhere%s", to)
          << QStringList{"DELETE FROM KARROW WHERE " + booking} << deletedElsewhere << false << toInmate << true;
    }
  }
  void inmateReleaseOfAGroupChangedMeanwhile() {
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, reason);
    QFETCH(bool, secondReleases);
    QFETCH(bool, toInmate);
    QFETCH(bool, held);
    const QString book = propertyBooking();
    // The relative dialog always picks a fixed person, so only the change made elsewhere can stop
    // the release.
    RegisterPropertyReleaseDialog([](const QString &, const QList<TItemForRelease> &, TdtmKarrow &, TMniResult &r) {
      r = TMniResult{QStringLiteral("DOE, JANE"), QStringLiteral("TESTMNI")};
    });
    auto unregister = qScopeGuard([] { RegisterPropertyReleaseDialog({}); });
    auto w = openOn(book, TfrmKRInmRecView::tiProperty);
    hv::ui::Action *release = toInmate ? w->actReleaseToInmate : w->actReleasePropertyToReleative;
    QVERIFY(locateProperty());
    TdtmKarrow &dm = s->dm();
    // The row's statements through another connection, after the tab read the record; none for the
    // untouched row.
    elsewhere(meanwhile);
    const QString groupColumns = QStringLiteral("PROPRELEASE, RETDATE, RETTIME, RETOFFNAME, RETOFFNO, RELEASETONAME, "
                                                "RELEASETOMNINO, COMMENTS");
    const QString groupSql = "SELECT " + groupColumns + " FROM KRIPROP WHERE UNIQUEKEY = 'TESTPROP00000000000001'";
    const QString itemsSql = QStringLiteral("SELECT UNIQUEKEY, QTY, DESCRIPTION, RELEASE, RELEASENAME, RELEASETOMNI FROM "
                                            "KRPITEMS WHERE PROPERTYNO = 'TP-0001' ORDER BY UNIQUEKEY");
    // The record and its items as stored before the press, to show a refusal wrote nothing.
    const QString groupBefore = recordview_test::RowsText(*s, groupSql);
    const QString itemsBefore = recordview_test::RowsText(*s, itemsSql);
    const int audit = audits(QStringLiteral("Release Property"));
    const int logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    const QString question = QStringLiteral("Are you sure you want to release this Property Record?");
    // Offered at the press: nothing has found the booking gone yet.
    hv::ui::Action::updateAll();
    QVERIFY(release->isEnabled());
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      QVERIFY(release->execute());
      // Only the question when released, otherwise the question and the row's reason.
      QCOMPARE(boxes.texts(), reason.isEmpty() ? QStringList{question} : (QStringList{question, reason}));
      // The refusal in the Warning every window tells it in.
      if (!reason.isEmpty()) QCOMPARE(boxes.requests().last().effectiveCaption(), QStringLiteral("Warning"));
    }
    // The tab's dataset is back in Browse after either outcome.
    QVERIFY(dm.qryProperty.state() == hv::db::DataSetState::Browse);
    hv::db::Connection second;
    second.setConnectionString(s->karrow().suite().jailConnectionString());
    // The items are lockable from another connection.
    QVERIFY(itemsLockable(second, book));
    if (reason.isEmpty()) {
      // Untouched row: the record released, both items to the inmate's own number, one audit row,
      // and the test ends.
      QCOMPARE(scalar(QStringLiteral("SELECT PROPRELEASE FROM KRIPROP WHERE UNIQUEKEY = 'TESTPROP00000000000001'")).toInt(),
               1);
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE PROPERTYNO = 'TP-0001' AND RELEASE = 1 AND "
                                     "RELEASETOMNI = :m"),
                      {{"m", dm.xsKRMNINO}})
                   .toInt(),
               2);
      QCOMPARE(audits(QStringLiteral("Release Property")), audit + 1);
      return;
    }
    // Record and items unchanged, and no audit row of any note.
    QCOMPARE(recordview_test::RowsText(*s, groupSql), groupBefore);
    QCOMPARE(recordview_test::RowsText(*s, itemsSql), itemsBefore);
    QCOMPARE(audits(QStringLiteral("Release Property")), audit);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows);
    // The tab shows the record as stored (a record deleted is no longer
    // listed).
    const bool listed = locateProperty();
    // Listed exactly when the record still exists.
    QCOMPARE(listed, !groupBefore.isEmpty());
    if (listed) {
      const auto shown = [&](const char *c) { return dm.qryProperty.fieldByName(QLatin1String(c)).value(); };
      // What the tab shows, joined with '|', against the stored row, NULLs read as 0 or an empty
      // string.
      QCOMPARE(QStringList({QString::number(shown("PROPRELEASE").toBool()), shown("RETOFFNAME").toString(),
                            shown("RELEASETONAME").toString(), shown("COMMENTS").toString()})
                   .join(u'|'),
               recordview_test::RowsText(*s, QStringLiteral("SELECT IFNULL(PROPRELEASE, 0), IFNULL(RETOFFNAME, ''), "
                                                            "IFNULL(RELEASETONAME, ''), IFNULL(COMMENTS, '') FROM "
                                                            "KRIPROP WHERE UNIQUEKEY = 'TESTPROP00000000000001'")));
    }
    // A booking found gone is held: neither release is offered again, and
    // pressed anyway neither asks or tells anything.
    hv::ui::Action::updateAll();
    for (hv::ui::Action *a : {w->actReleaseToInmate, w->actReleasePropertyToReleative}) {
      // Rows that do not expect the booking held leave the loop at once.
      if (!held) break;
      QVERIFY(!a->isEnabled());
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      // A disabled action's execute returns false and shows nothing.
      QVERIFY(!a->execute());
      QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'/')));
    }
    QCOMPARE(recordview_test::RowsText(*s, groupSql), groupBefore);
    QCOMPARE(audits(QStringLiteral("Release Property")), audit);
    // Only rows whose record is still held go on to a second release.
    if (!secondReleases) return;
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      QVERIFY(release->execute());
      QCOMPARE(boxes.texts(), QStringList{question});
    }
    QCOMPARE(scalar(QStringLiteral("SELECT PROPRELEASE FROM KRIPROP WHERE UNIQUEKEY = 'TESTPROP00000000000001'")).toInt(), 1);
    QCOMPARE(audits(QStringLiteral("Release Property")), audit + 1);
  }

  // A booking number with a quote in it: Release To Inmate holds the
  // record's items while it asks, releases them and the record, and lets
  // them go; no statement it sends holds the number in its text.
  void inmateReleaseOfABookingNumberWithAQuote() {
    const QString numbered = propertyBooking();
    // A number with a quote in it: "O'B-" and the last 11 characters of the old number.
    const QString book = QStringLiteral("O'B-") + numbered.right(11);
    // The booking is moved to that number before the window opens.
    recordview_test::RenumberBooking(*s, numbered, book);
    auto w = openOn(book, TfrmKRInmRecView::tiProperty);
    QVERIFY(locateProperty());
    const int audit = audits(QStringLiteral("Release Property"));
    hv::db::Connection second;
    second.setConnectionString(s->karrow().suite().jailConnectionString());
    QStringList sent, texts;
    QList<bool> itemsFree;
    {
      // Every statement the program sends while the tap lives is captured.
      const hv::db::SqlCaptureTap tap([&sent](const QString &sql) { sent << sql; });
      const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
        texts << r.text;
        // The lock probe quotes the number into its own statement, so it runs inside ownSql, as
        // the test's own statements do.
        itemsFree << hv::test::ownSql([&] { return itemsLockable(second, book); });
        return int(hv::ui::mrYes);
      });
      auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
      QVERIFY(w->actReleaseToInmate->execute());
    }
    QCOMPARE(texts, QStringList{QStringLiteral("Are you sure you want to release this Property Record?")});
    // One box, asked while the release held the items.
    QCOMPARE(itemsFree, QList<bool>{false});
    // Both items and the record released, with one audit row.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = 'TP-0001' AND "
                                   "RELEASE = 1"),
                    {{"b", book}})
                 .toInt(),
             2);
    QCOMPARE(scalar(QStringLiteral("SELECT PROPRELEASE FROM KRIPROP WHERE UNIQUEKEY = 'TESTPROP00000000000001'")).toInt(), 1);
    QCOMPARE(audits(QStringLiteral("Release Property")), audit + 1);
    QVERIFY(itemsLockable(second, book));
    QVERIFY(!sent.isEmpty());
    // No captured statement contains the number.
    const QStringList holding = recordview_test::StatementsHolding(sent, {book});
    QVERIFY2(holding.isEmpty(), qPrintable(holding.join(u'\n')));
  }

  // Delete Record on a record without items: another workstation stores
  // an item in it while the question is up. The record stays with its
  // item (told why), no audit row.
  void deleteKeepsARecordGivenAnItemMeanwhile() {
    const QString book = propertyBooking();
    // The record has no items, so Delete goes on to its question.
    own(QStringLiteral("DELETE FROM KRPITEMS WHERE PROPERTYNO = 'TP-0001'"));
    auto w = openOn(book, TfrmKRInmRecView::tiProperty);
    QVERIFY(locateProperty());
    const int audit = audits(QStringLiteral("Delete Property Record"));
    QStringList texts;
    const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      texts << r.text;
      // At the first box, the question, another connection stores an item in the record.
      if (texts.size() == 1) {
        hv::db::Connection other;
        other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
        hv::test::ownSql([&] {
          return other.execute(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, PROPERTYNO, BOOKNO, QTY, DESCRIPTION, "
                                              "RELEASE, UNIQUEKEY) VALUES ('TPI-9', 'TP-0001', :b, 1, 'BELT', 0, "
                                              "'TESTPITEM0000000000009')"),
                               {{QStringLiteral("b"), book}});
        });
      }
      return int(hv::ui::mrYes);
    });
    auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
    QVERIFY(w->actDeleteProperty->execute());
    // The question and then the refusal, each with its line breaks as the program shows them.
    QCOMPARE(texts, (QStringList{QStringLiteral("Are you sure you want to delete the selected Property \r\nRecord?"),
                                 QStringLiteral("This property record has items related to it. You cannot delete this\r"
                                                "record until the items are deleted.")}));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRIPROP WHERE UNIQUEKEY = 'TESTPROP00000000000001'")).toInt(), 1);
    QCOMPARE(audits(QStringLiteral("Delete Property Record")), audit);
    // The record is still listed.
    QVERIFY(s->dm().qryProperty.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("TESTPROP00000000000001")));
  }

  void propertyAuditRowsOnlyOnceDone_data() {
    QTest::addColumn<bool>("add");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rows");
    // Add answered No: no add audit row.
    QTest::newRow("add declined") << true << int(hv::ui::mrNo) << 0;
    QTest::newRow("delete declined") << false << int(hv::ui::mrNo) << 0;
    // Delete confirmed: one row, and the record is gone.
    QTest::newRow("delete confirmed") << false << int(hv::ui::mrYes) << 1;
  }
  void propertyAuditRowsOnlyOnceDone() {
    QFETCH(bool, add);
    QFETCH(int, answer);
    QFETCH(int, rows);
    const QString book = propertyBooking();
    own(QStringLiteral("DELETE FROM KRPITEMS WHERE PROPERTYNO = 'TP-0001'"));
    const QString note = add ? QStringLiteral("Add Property Record") : QStringLiteral("Delete Property Record");
    const int before = audits(note);
    // A stand-in for the property frame: the officer keeps the record.
    RegisterDetailFrame(dfkProperty, [](TfrmDetails &, bool) { return int(hv::ui::mrOk); });
    // The property frame was registered as a callback returning mrOk with no window; the
    // registration is undone at exit.
    const auto unregister = qScopeGuard([] { RegisterDetailFrame(dfkProperty, nullptr); });
    auto w = openOn(book, TfrmKRInmRecView::tiProperty);
    QVERIFY(locateProperty());
    // The row's answer to the one question.
    hv::ui::ScopedMessageResponder boxes({answer});
    QVERIFY((add ? w->actAddProperty : w->actDeleteProperty)->execute());
    QCOMPARE(boxes.texts().size(), 1);
    QCOMPARE(audits(note), before + rows);
    // The record stays unless the delete was confirmed.
    if (!add)
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRIPROP WHERE UNIQUEKEY = 'TESTPROP00000000000001'")).toInt(),
               1 - rows);
    // KEY3 holds the record's number when a row was written.
    if (rows)
      QCOMPARE(scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = :n ORDER BY ROWID DESC LIMIT 1"),
                      {{"n", note}})
                   .toString(),
               QStringLiteral("TP-0001"));
  }

  void addIssuedCancelledWritesNoAuditRow() {
    auto w = openOn(s->demoBooking(), TfrmKRInmRecView::tiProperty);
    const int before = audits(QStringLiteral("Add Issued Property Record"));
    const int rows = scalar(QStringLiteral("SELECT COUNT(*) FROM KRISSUEDPROP")).toInt();
    QString caption;
    // The issue window is recorded by its title and rejected through a queued call.
    hv::test::whenModal([&](QWidget *d) {
      caption = d->windowTitle();
      QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
    });
    QVERIFY(w->actAddIssuedProperty->execute());
    QCOMPARE(caption, QStringLiteral("Select Property to Issue"));
    // No audit row and no issued property row.
    QCOMPARE(audits(QStringLiteral("Add Issued Property Record")), before);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRISSUEDPROP")).toInt(), rows);
  }

  void relativeReleaseShowsTheReleaseDialog() {
    // No registration: the program's own release dialog opens.
    RegisterPropertyReleaseDialog({});
    const QString book = propertyBooking();
    auto w = openOn(book, TfrmKRInmRecView::tiProperty);
    QVERIFY(locateProperty());
    QVERIFY(w->actReleasePropertyToReleative->isEnabled());
    QVERIFY(w->actReleaseToInmate->isEnabled());
    // The officer cancels the dialog: nothing is released.
    QString caption;
    hv::test::whenModal([&](QWidget *d) {
      caption = d->windowTitle();
      QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
    });
    hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
    QVERIFY(w->actReleasePropertyToReleative->execute());
    // The release dialog opened, and nothing was released.
    QCOMPARE(caption, QStringLiteral("Release Inmate Property"));
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(PROPRELEASE, 0) FROM KRIPROP WHERE UNIQUEKEY = 'TESTPROP00000000000001'"))
                 .toInt(),
             0);
  }

  void issuedPropertyReturnedTwice() {
    const QString book = s->demoBooking();
    own(QStringLiteral("INSERT INTO KRISSUEDPROP (BOOKNO, Item, Quantity, Returned, UniqueKey) VALUES (:b, 'TEST BLANKET', 1, "
                       "0, 'TESTISSUED000000000001')"),
        {{"b", book}});
    auto w = openOn(book, TfrmKRInmRecView::tiProperty);
        TdtmKarrow &dm = s->dm();
    // The row is located before each action, since the actions work on the current row.
    QVERIFY(dm.qryKRIssuedProp.locate(QStringLiteral("UniqueKey"), QStringLiteral("TESTISSUED000000000001")));
    // First toggle: Returned 1 and the receiving officer's number filled.
    QVERIFY(w->actChangeReturnedStatus->execute());
    QCOMPARE(scalar(QStringLiteral("SELECT Returned FROM KRISSUEDPROP WHERE UniqueKey = 'TESTISSUED000000000001'")).toInt(), 1);
    QVERIFY(!scalar(QStringLiteral("SELECT ReceivedByPerNo FROM KRISSUEDPROP WHERE UniqueKey = 'TESTISSUED000000000001'"))
                 .isNull());
    QVERIFY(dm.qryKRIssuedProp.locate(QStringLiteral("UniqueKey"), QStringLiteral("TESTISSUED000000000001")));
    // Second toggle: Returned back to 0 and the number cleared.
    QVERIFY(w->actChangeReturnedStatus->execute());
    QCOMPARE(scalar(QStringLiteral("SELECT Returned FROM KRISSUEDPROP WHERE UniqueKey = 'TESTISSUED000000000001'")).toInt(), 0);
    QVERIFY(scalar(QStringLiteral("SELECT ReceivedByPerNo FROM KRISSUEDPROP WHERE UniqueKey = 'TESTISSUED000000000001'"))
                .isNull());
    // Delete answered No writes nothing; Yes deletes with its audit row.
    const int audit = audits(QStringLiteral("Delete Issued Property Record"));
    QVERIFY(dm.qryKRIssuedProp.locate(QStringLiteral("UniqueKey"), QStringLiteral("TESTISSUED000000000001")));
    {
      hv::ui::ScopedMessageResponder no({hv::ui::mrNo});
      // Answered No: no audit row, and the row is still listed.
      QVERIFY(w->actDeleteIssuedProperty->execute());
    }
    QCOMPARE(audits(QStringLiteral("Delete Issued Property Record")), audit);
    QVERIFY(dm.qryKRIssuedProp.locate(QStringLiteral("UniqueKey"), QStringLiteral("TESTISSUED000000000001")));
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      // Answered Yes: one audit row and the row gone.
      QVERIFY(w->actDeleteIssuedProperty->execute());
    }
    QCOMPARE(audits(QStringLiteral("Delete Issued Property Record")), audit + 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRISSUEDPROP WHERE UniqueKey = 'TESTISSUED000000000001'")).toInt(), 0);
  }

  // Delete Record under the issued property rests on the whole row as the
  // tab read it: one another workstation changed meanwhile (its stored
  // item text, which the tab does not show) is kept, told once, with no
  // audit row.
  void issuedPropertyChangedElsewhereIsKept() {
    const QString book = s->demoBooking();
    own(QStringLiteral("INSERT INTO KRISSUEDPROP (BOOKNO, Item, Quantity, Returned, UniqueKey) VALUES (:b, 'TEST BLANKET', 1, "
                       "0, 'TESTISSUED000000000002')"),
        {{"b", book}});
    auto w = openOn(book, TfrmKRInmRecView::tiProperty);
    TdtmKarrow &dm = s->dm();
    QVERIFY(dm.qryKRIssuedProp.locate(QStringLiteral("UniqueKey"), QStringLiteral("TESTISSUED000000000002")));
    // Item is changed after the tab read the row; the tab does not show this column.
    own(QStringLiteral("UPDATE KRISSUEDPROP SET Item = 'CHANGED ELSEWHERE' WHERE UniqueKey = 'TESTISSUED000000000002'"));
    const int audit = audits(QStringLiteral("Delete Issued Property Record"));
    QStringList told;
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes, hv::ui::mrOk});
      QTabWidget *pages = w->fraKRInmRecView1->pgcProperty;
      // Clicks the second tab of the property pages, index 1, where issued property is listed.
      QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
      QCOMPARE(pages->currentIndex(), 1);
      hv::ui::Action::updateAll();
      // The grid's own Delete Record button, which must be visible and enabled.
      QAbstractButton *del = w->fraKRInmRecView1->fraKRGenericGrid10.buttons->bbDeleteRecord;
      QVERIFY(del->isVisible() && del->isEnabled());
      QTest::mouseClick(del, Qt::LeftButton);
      // Only boxes mentioning another user are counted.
      told = yes.texts().filter(QStringLiteral("another user"));
    }
    // The changed row is kept as the other workstation left it.
    QCOMPARE(scalar(QStringLiteral("SELECT Item FROM KRISSUEDPROP WHERE UniqueKey = 'TESTISSUED000000000002'")).toString(),
             QStringLiteral("CHANGED ELSEWHERE"));
    QCOMPARE(audits(QStringLiteral("Delete Issued Property Record")), audit);
    QCOMPARE(told.size(), 1);
  }

 private:
  // Whether another officer (the connection `second`) can lock the
  // booking's property items now.
  static bool itemsLockable(hv::db::Connection &second, const QString &book) {
    // quotedSqlString quotes the booking number into the WHERE text.
    const QString where = QStringLiteral("BOOKNO = ") + hv::db::quotedSqlString(book);
    // Locks and at once unlocks the booking's items through the given connection; any exception,
    // such as the items being held elsewhere, returns false, and a successful probe leaves nothing
    // held.
    try {
      LockRowsWhere(&second, QStringLiteral("KRPITEMS"), where);
      UnlockRowsWhere(&second, QStringLiteral("KRPITEMS"), where);
    } catch (...) {
      return false;
    }
    return true;
  }
  // A refused release of the test record: the record unreleased, no
  // "Release Property" row beyond `audit`, its items free for another
  // workstation.
  void releaseRefusedLeftTheRecord(const QString &book, int audit) {
    // The record unreleased, no release audit row beyond `audit`, and the items lockable from
    // another connection.
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(PROPRELEASE, 0) FROM KRIPROP WHERE UNIQUEKEY = 'TESTPROP00000000000001'"))
                 .toInt(),
             0);
    QCOMPARE(audits(QStringLiteral("Release Property")), audit);
    hv::db::Connection second;
    second.setConnectionString(s->karrow().suite().jailConnectionString());
    QVERIFY(itemsLockable(second, book));
  }
  // The demo booking with a complete, unreleased property record of two
  // items (the record current in the window once it is located).
  QString propertyBooking() {
    const QString book = s->demoBooking();
    // The record and its two items are inserted only when the record is not there yet, so repeat
    // calls in one suite reuse them.
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM KRIPROP WHERE UNIQUEKEY = 'TESTPROP00000000000001'")).toInt() == 0) {
      own(QStringLiteral("INSERT INTO KRIPROP (PROPERTYNO, BOOKNO, ECSOID, PROPRELEASE, UNIQUEKEY) VALUES ('TP-0001', :b, "
                         ":e, 0, 'TESTPROP00000000000001')"),
          {{"b", book}, {"e", ecsoidOf(book)}});
      // Two items, TPI-1 and TPI-2, each of quantity 1; the key is TESTPITEM0000000000 and i
      // padded to three digits, so i = 2 gives TESTPITEM0000000000002.
      for (int i = 1; i <= 2; ++i)
        own(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, PROPERTYNO, BOOKNO, ECSOID, QTY, DESCRIPTION, RELEASE, "
                           "UNIQUEKEY) VALUES (:n, 'TP-0001', :b, :e, 1, :d, 0, :k)"),
            {{"n", QStringLiteral("TPI-%1").arg(i)},
             {"b", book},
             {"e", ecsoidOf(book)},
             {"d", QStringLiteral("TEST ITEM %1").arg(i)},
             {"k", QStringLiteral("TESTPITEM0000000000%1").arg(i, 3, 10, QLatin1Char('0'))}});
    }
    // Called every time, so an earlier step that cleared a receive field or released the record is
    // undone.
    completeProperty(book);
    return book;
  }
  // Makes the test record current in the property dataset; false when it is not listed.
  bool locateProperty() { return s->dm().qryProperty.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("TESTPROP00000000000001")); }
  void completeProperty(const QString &book) {
    // Fills the receive date, time, officer number and name, and marks the booking's records
    // unreleased.
    own(QStringLiteral("UPDATE KRIPROP SET RECDATE = '2026-12-01', RECTIME = '1899-12-30 10:00:00', RECOFFNO = '1001', "
                       "RECOFFNAME = 'TEST OFFICER', PROPRELEASE = 0 WHERE BOOKNO = :b"),
        {{"b", book}});
    // Every item of the booking unreleased and not cash.
    own(QStringLiteral("UPDATE KRPITEMS SET RELEASE = 0, CASH = 0 WHERE BOOKNO = :b"), {{"b", book}});
  }
};

RECORD_ACTIONS_TEST_MAIN(TestKeepProp)
#include "test_keepprop.moc"
