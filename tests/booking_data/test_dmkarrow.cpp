// The booking data module as start-up creates it on the demo suite: its
// creation, the interfaces it hands to detail screens, the audit rows of
// booking actions, the 400 ms wait before the booking list's detail
// queries follow it, the guard against a module built with an open
// connection, the handlers of its datasets, the booking side's access
// levels and the facility chooser.
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include "booking_data/dmKarrow.h"
#include "foundation/app/applicationterminate.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "karrow_fixture.h"
#include "platform/db/dberror.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "support/testsql.h"

using hv::db::DataSet;
using karrow_test::KarrowSuite;

// Qt test object whose private slots QTest runs in declaration order against one shared suite, so
// later slots inherit what earlier ones leave behind, such as the user name, the open booking list
// and the master links that sortAndMasterDetail clears at its end.
class TestDmKarrow : public QObject {
  Q_OBJECT
  std::unique_ptr<KarrowSuite> s;
  // Counts calls to the terminate-application handler installed in initTestCase, so a test can see
  // that the module asked the program to quit without the test process ending.
  int terminations = 0;

  // Every test reaches the module through the suite; createdAtStartUp checks that this is the same
  // object as the global dtmKarrow.
  TdtmKarrow &dm() { return s->karrow(); }
  // Runs a one-value query on the suite and returns it as text; named parameters such as ":b" are
  // bound from the map.
  QString text(const QString &sql, const hv::db::ParamValues &p = {}) { return s->scalar(sql, p).toString(); }
  // Picks the lowest booking number that has a row both in the given table and in KARROW, so
  // detail tests use a booking the list can show. The table name goes into the SQL text as is, so
  // callers pass fixed table names.
  QString bookingWith(const char *table) {
    return text(QStringLiteral("SELECT TOP 1 T.BOOKNO FROM %1 T JOIN KARROW K ON K.BOOKNO = T.BOOKNO ORDER BY T.BOOKNO")
                    .arg(QLatin1String(table)));
  }
  // The filter macro is changed only while the list is closed, and reopening it puts the list on
  // its first row, which starts the detail refresh timer (see
  // detailRefreshWaitsForAPauseInScrolling).
  void openGrid(const QString &filter) {
    dm().qryKarrow_MainGrid.close();
    dm().qryKarrow_MainGrid.macroByName(QStringLiteral("UserFilter")).value = filter;
    dm().qryKarrow_MainGrid.open();
  }
  // Runs `answer` on the modal look-up dialog once it shows.
  void onDialog(std::function<void(hv::ui::LookupDialog &)> answer) {
    // A zero-delay single shot runs only once control is back in an event loop, which here is the
    // modal dialog's own loop started by Execute. A failing QVERIFY inside the lambda returns from
    // the lambda, not from the test slot.
    QTimer::singleShot(0, this, [answer] {
      auto *dialog = qobject_cast<hv::ui::LookupDialog *>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      answer(*dialog);
    });
  }

 private slots:
  // The handler only counts requests, so a module that asks to terminate does not end the test
  // run.
  void initTestCase() {
    s = std::make_unique<KarrowSuite>();
    SetTerminateApplicationHandler([this] { ++terminations; });
  }
  // The handler is cleared before the suite is destroyed; once the suite is gone the global module
  // pointer must be null.
  void cleanupTestCase() {
    SetTerminateApplicationHandler({});
    s.reset();
    QVERIFY(!dtmKarrow);
  }

  // Runs first, so it sees the module exactly as start-up left it, before any other slot changes
  // fields, sorts or links.
  void createdAtStartUp() {
    QCOMPARE(dtmKarrow, &dm());
    QVERIFY(!dm().cicService);
    // The booking source in use starts as the one over the single-booking table, not the one over
    // the list.
    QCOMPARE(dm().xsJailDataSourceInUse, &dm().dtsKarrow);
    QCOMPARE(dm().dtsKarrow.dataSet(), &dm().tblKarrow);
    QCOMPARE(dm().dtsJailHistory.dataSet(), &dm().qryKRHisto);
    // The flag the open-connection guard reads; builtWithAnOpenConnection sets it to true for a
    // moment to trigger the warning.
    QVERIFY(!dm().xbBuiltWithDBConnected);
    QCOMPARE(dm().dbJAIL.ProgramName(), QStringLiteral("JAIL"));
    QCOMPARE(dm().dbJAIL.Options.Provider, QStringLiteral("SQLOLEDB.1"));
    QVERIFY(!dm().dbJAIL.loginPrompt());
    QCOMPARE(dm().dbJAIL.databaseName(), QStringLiteral("JAIL"));

    // The tables an expungement walks: 30, two of them twice.
    QCOMPARE(dm().aTablesToBeExpungment.front(), QStringLiteral("KRVISIT"));
    QCOMPARE(dm().aTablesToBeExpungment.back(), QStringLiteral("KRHISTO"));
    const QStringList tables(dm().aTablesToBeExpungment.begin(), dm().aTablesToBeExpungment.end());
    QCOMPARE(tables.count(QStringLiteral("KRVICTIM")), 2);
    QCOMPARE(tables.count(QStringLiteral("KRINCPER")), 2);
    // No entry in the expungement list is empty.
    QCOMPARE(tables.count(QString()), 0);

    // The TableName and AdditionalFields macros fill the list's SQL. AdditionalFields ends in a
    // comma and a space so it can sit in front of the remaining columns. ConfinmentDays counts
    // both the booking day and today: a booking made yesterday gives 1 + 1 = 2.
    QCOMPARE(dm().qryKarrow_MainGrid.macroByName(QStringLiteral("TableName")).value, QStringLiteral("Karrow"));
    QCOMPARE(
        dm().qryKarrow_MainGrid.macroByName(QStringLiteral("AdditionalFields")).value,
        QStringLiteral("(DATEDIFF(day,dbo.JustTheDate(BOOKDATE),dbo.JustTheDate(GETDATE())) + 1) as ConfinmentDays, "));
    // The list wraps its select in an outer select. The line two after "Where" holds the
    // UserFilter macro, so a filter has to start with a connective, as the "AND BOOKNO IN ..."
    // text in sortAndMasterDetail does.
    QVERIFY(dm().qryKarrow_MainGrid.sql().first().startsWith(QLatin1String("Select * from ( Select ")));
    QCOMPARE(dm().qryKarrow_MainGrid.sql().at(dm().qryKarrow_MainGrid.sql().indexOf(QStringLiteral("Where")) + 2),
             QStringLiteral("  &UserFilter"));
    // The released-booking query is sorted on BOOKNO alone.
    QCOMPARE(GetOrderByTrimmed(&dm().qryKRHisto), QStringLiteral("BOOKNO"));

    // Money in the program: the symbol in front, a minus before it.
    QCOMPARE(hv::sys::formatSettings().currencyFormat, 0);
    QCOMPARE(hv::sys::formatSettings().negCurrFormat, 1);
    QCOMPARE(hv::sys::formatCurrency(-1250.5), QStringLiteral("-$1,250.50"));

    QVERIFY(!dm().tmrMasterDetailRefresh.isActive());
    QCOMPARE(dm().tmrMasterDetailRefresh.interval(), 400);
    // These two queries run on the configuration module's connections, not on the module's own
    // dbJAIL.
    QCOMPARE(dm().qryGetPropertyType.connection(), &dtmJAILCFG->dbCFG);
    QCOMPARE(dm().qryCalcTotalFines.connection(), &dtmJAILCFG->dbJail);
    QVERIFY(dm().KeepFromAtCellLevel());  // no shared setting: the default
    QVERIFY(!dm().ShowWitnessSignatures());

    // The scheduled visits of a group show date and time in the program's
    // short formats.
    const QString bookNo =
        text(QStringLiteral("SELECT TOP 1 V.INM_BOOKNO FROM KRVisitScheduled S JOIN KRVISIT V"
                            " ON V.UNIQUEKEY = S.KRVisitFKey ORDER BY V.INM_BOOKNO"));
    // Opens the group-visit query on a booking that has a scheduled visit, so the field whose
    // format is checked belongs to an open dataset.
    SetParamsAndOpen(&dm().qryGroupScheduleVisitVisitors, QStringLiteral("BookNo"), bookNo);
    const auto &fs = hv::sys::formatSettings();
    QCOMPARE(dm().qryGroupScheduleVisitVisitors.fieldByName(QStringLiteral("ScheduledDateTime")).displayFormat(),
             fs.shortDateFormat + u' ' + fs.shortTimeFormat);
  }

  // Views the module through three interfaces. The current user's name comes from xsKRUserName and
  // the user id stays empty. The facility the report master gives comes from xsFacilityDesc and
  // xsFacilityID.
  void interfacesOfTheModule() {
    dm().xsKRUserName = QStringLiteral("DEMO_FA");
    dm().xsFacilityID = QStringLiteral("MAIN");
    dm().xsFacilityDesc = QStringLiteral("Halvern County Main Jail");
    IUserInformation &user = dm();
    const TUserInformation current = user.GetCurrentUser();
    QCOMPARE(current.UserName, QStringLiteral("DEMO_FA"));
    QVERIFY(current.UserId.isEmpty());
    ITransLogData &log = dm();
    QCOMPARE(log.GetLogModuleName(), QStringLiteral("Karrow Module"));
    QCOMPARE(log.GetLogTable(), &dm().qryJailTransLog);
    IReportMaster &master = dm();
    QCOMPARE(master.GetDatabaseConnection(), &dm().dbJAIL);
    const TFacilityInformation facility = master.GetFacility();
    QCOMPARE(facility.FacilityName, QStringLiteral("Halvern County Main Jail"));
    QCOMPARE(facility.FacilityId, QStringLiteral("MAIN"));
  }

  // The log dataset is closed first, so WriteKarrowTransLog has to open it itself; the active
  // check after the call proves it did. The three keys land in KEY1 to KEY3, the module name in
  // NOTE1, the action text in NOTE2, the user name and the officer's person number in USER_ID and
  // USER_KEY, and the action kind in EVENT, with a 22-character UNIQUEKEY.
  void auditRowOfABookingAction() {
    dm().xsKRUserName = QStringLiteral("DEMO_FA");
    dm().qryJailTransLog.close();
    // The stamp is read back to whole seconds, so the lower bound is set one second early to keep
    // a write in the same second from comparing as earlier.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    dm().WriteKarrowTransLog(QStringLiteral("HCSO26KRN000001"), QStringLiteral("HCSO26MNI000001"),
                             QStringLiteral("CASE0001"), QStringLiteral("View Case Record"), QStringLiteral("KRCASE"),
                             etView);
    QVERIFY(dm().qryJailTransLog.active());
    const auto rs = s->jail().select(QStringLiteral(
        "SELECT KEY1, KEY2, KEY3, NOTE1, NOTE2, NOTE3, USER_ID, USER_KEY, EVENT, EVENT_TABLE, EVENT_STAMP, UNIQUEKEY"
        " FROM JAILTRANSLOG WHERE NOTE2 = 'View Case Record'"));
    QCOMPARE(int(rs.rows.size()), 1);
    const auto &r = rs.rows.front();
    QCOMPARE(r.value(0).toString(), QStringLiteral("HCSO26KRN000001"));
    QCOMPARE(r.value(1).toString(), QStringLiteral("HCSO26MNI000001"));
    QCOMPARE(r.value(2).toString(), QStringLiteral("CASE0001"));
    QCOMPARE(r.value(3).toString(), QStringLiteral("Karrow Module"));
    // NOTE3 is left empty.
    QVERIFY(r.value(5).toString().isEmpty());
    QCOMPARE(r.value(6).toString(), QStringLiteral("DEMO_FA"));
    QCOMPARE(r.value(7).toString(), QStringLiteral("9001"));  // the officer's person number
    QCOMPARE(r.value(8).toInt(), int(etView));
    QCOMPARE(r.value(9).toString(), QStringLiteral("KRCASE"));
    QVERIFY(QDateTime::fromString(r.value(10).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss")) >= before);
    QCOMPARE(r.value(11).toString().size(), 22);
    // Another row on the open log dataset.
    dm().WriteKarrowTransLog(QStringLiteral("B"), QStringLiteral("M"), QString(), QStringLiteral("Add Event Record"),
                             QStringLiteral("KREVENT"), etAdd);
    // EVENT holds the action kind as its number, and etAdd reads back as 0.
    QCOMPARE(text(QStringLiteral("SELECT EVENT FROM JAILTRANSLOG WHERE NOTE2 = 'Add Event Record'")),
             QStringLiteral("0"));
  }

  // Renaming the log table away makes the insert fail, and the DbError must come out of
  // WriteKarrowTransLog to the caller. Afterwards the table is renamed back for the slots that
  // follow.
  void auditErrorReachesTheCaller() {
    dm().qryJailTransLog.close();
    hv::test::ownSql([&] { return s->jail().execute(QStringLiteral("ALTER TABLE JAILTRANSLOG RENAME TO JAILTRANSLOG_AWAY")); });
    QVERIFY_THROWS_EXCEPTION(hv::db::DbError,
                             dm().WriteKarrowTransLog(QStringLiteral("B"), QStringLiteral("M"), QString(),
                                                      QStringLiteral("Lost"), QStringLiteral("KARROW"), etUpdate));
    hv::test::ownSql([&] { return s->jail().execute(QStringLiteral("ALTER TABLE JAILTRANSLOG_AWAY RENAME TO JAILTRANSLOG")); });
  }

  // Each move of the list restarts the 400 ms timer, so the detail queries refresh only after the
  // list has stood still for a full interval. Ten moves 25 ms apart take about 250 ms, under 400,
  // and bring no refresh. Exactly one refresh follows, and 600 ms later there is still only one.
  void detailRefreshWaitsForAPauseInScrolling() {
    QSignalSpy refreshed(&dm(), &TdtmKarrow::detailTablesRefreshed);
    openGrid(QString());  // opening stands on the first row: one refresh
    // More than 12 rows means each of the ten next() calls below lands on a new row, starting from
    // the first.
    QVERIFY(dm().qryKarrow_MainGrid.recordCount() > 12);
    QVERIFY(dm().tmrMasterDetailRefresh.isActive());
    QTRY_COMPARE_WITH_TIMEOUT(refreshed.count(), 1, 2000);
    refreshed.clear();

    // Ten scrolls within 300 ms give one refresh, 400 ms after the last.
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < 10; ++i) {
      dm().qryKarrow_MainGrid.next();
      QVERIFY(dm().tmrMasterDetailRefresh.isActive());
      QTest::qWait(25);
    }
    QVERIFY(burst.elapsed() < 400);
    QCOMPARE(refreshed.count(), 0);
    QElapsedTimer pause;
    pause.start();
    QTRY_COMPARE_WITH_TIMEOUT(refreshed.count(), 1, 2000);
    // The lower bound sits 100 ms under the interval, leaving slack for timer delivery.
    QVERIFY(pause.elapsed() >= 300);
    QTest::qWait(600);
    QCOMPARE(refreshed.count(), 1);
    // Once it has fired the timer is idle again and keeps its interval, so each burst of scrolling
    // gives one refresh.
    QVERIFY(!dm().tmrMasterDetailRefresh.isActive());
    QCOMPARE(dm().tmrMasterDetailRefresh.interval(), 400);

    // The details follow the row the list stands on.
    const QString bookNo = dm().qryKarrow_MainGrid.fieldByName(QStringLiteral("BOOKNO")).asString();
    // After the refresh the charges follow the current row's BOOKNO, and the previous bookings
    // follow its ECSOID.
    QVERIFY(dm().qryInmatesCharges.active());
    QCOMPARE(dm().qryInmatesCharges.paramByName(QStringLiteral("BOOKNO")).value.toString(), bookNo);
    QVERIFY(dm().qryPrevBookings.active());
    QCOMPARE(dm().qryPrevBookings.paramByName(QStringLiteral("ECSOID")).value.toString(),
             dm().qryKarrow_MainGrid.fieldByName(QStringLiteral("ECSOID")).asString());
  }

  // With no booking source set, RefreshDetailTablesInUse only shows a warning, which the responder
  // records instead of showing, and the closed charges query stays closed. The source is put back
  // at the end for the slots that follow.
  void refreshWithoutABookingListSource() {
    hv::ui::ScopedMessageResponder boxes;
    dm().xsJailDataSourceInUse = nullptr;
    dm().qryInmatesCharges.close();
    dm().RefreshDetailTablesInUse();
    QCOMPARE(
        boxes.texts(),
        QStringList{QStringLiteral("Warning.. RefreshDetailsTablesInUse() called and \r\nxsDatatSourceInUse = nil")});
    QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Warning);
    QVERIFY(!dm().qryInmatesCharges.active());
    dm().xsJailDataSourceInUse = &dm().dtsKarrow;
  }

  // Each row names a dataset by its object name together with the warning its scroll handler
  // shows. The first three share one wording and the released-booking query has its own.
  void builtWithAnOpenConnection_data() {
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("warning");
    const QString built = QStringLiteral(
        "You built the Application with the DB connected, please close \r\nand rebuild with DB disconnected.");
    QTest::newRow("booking list") << "qryKarrow_MainGrid" << built;
    QTest::newRow("booking row") << "tblKarrow" << built;
    QTest::newRow("one booking") << "QryKarrow_SelectOne" << built;
    QTest::newRow("released booking")
        << "qryKRHisto"
        << "You build the Application with the DB connected, please close \r\nand rebuild with DB disconnected !!";
  }
  // Each dataset's parameters get real values so that opening lands on a row: UNIQUEKEY parameters
  // get the key of the released-booking row, and every other parameter gets its booking number.
  // Opening with the flag set shows the warning once and asks once to terminate.
  void builtWithAnOpenConnection() {
    QFETCH(QString, dataset);
    QFETCH(QString, warning);
    DataSet *ds = nullptr;
    for (DataSet *d : dm().DataSets())
      if (d->objectName() == dataset) ds = d;
    QVERIFY(ds);
    const QString bookNo = text(QStringLiteral("SELECT TOP 1 BOOKNO FROM KRHISTO ORDER BY BOOKNO"));
    for (auto &p : ds->params())
      p.value = p.name.compare(QLatin1String("UNIQUEKEY"), Qt::CaseInsensitive) == 0
                    ? s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRHISTO WHERE BOOKNO = :b"),
                                {{QStringLiteral("b"), bookNo}})
                    : QVariant(bookNo);
    ds->close();
    // Stopped first so that the idle timer afterwards shows the guarded open started no detail
    // refresh. A normal open of the list does start it (see
    // detailRefreshWaitsForAPauseInScrolling).
    dm().tmrMasterDetailRefresh.stop();
    terminations = 0;
    dm().xbBuiltWithDBConnected = true;
    {
      hv::ui::ScopedMessageResponder boxes;
      ds->open();  // the first scroll
      QCOMPARE(boxes.texts(), QStringList{warning});
    }
    // Cleared right after the open, so later opens in other slots do not trigger the guard.
    dm().xbBuiltWithDBConnected = false;
    QCOMPARE(terminations, 1);
    QVERIFY(!dm().tmrMasterDetailRefresh.isActive());
    ds->close();
  }

  // Appending fills the new row's UNIQUEKEY with 22 characters, ENTRYDATE with today at midnight,
  // and ENTRYTIME with the current time of day. Each append is cancelled, so nothing reaches the
  // tables.
  void newRowsGetTheirKeys() {
    const QString bookNo = bookingWith("KRDISPO");
    SetParamsAndOpen(&dm().qryKRDispo, QStringLiteral("BookNo;CaseNo"),
                     QVariantList{bookNo, text(QStringLiteral("SELECT TOP 1 CASENO FROM KRDISPO WHERE BOOKNO = :b"),
                                               {{QStringLiteral("b"), bookNo}})});
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    dm().qryKRDispo.append();
    QCOMPARE(dm().qryKRDispo.fieldByName(QStringLiteral("UNIQUEKEY")).asString().size(), 22);
    QCOMPARE(dm().qryKRDispo.fieldByName(QStringLiteral("ENTRYDATE")).asDateTime(),
             QDateTime(QDate::currentDate(), QTime(0, 0)));
    const QDateTime entered = dm().qryKRDispo.fieldByName(QStringLiteral("ENTRYTIME")).asDateTime();
    QCOMPARE(entered.date(), QDate(1899, 12, 30));  // a time of day as the suite stores it
    // If the clock passed midnight after `before` was taken, `before` falls on another day and the
    // time comparison is skipped.
    QVERIFY(entered.time() >= before.time() || before.date() != QDate::currentDate());
    dm().qryKRDispo.cancel();

    SetParamsAndOpen(&dm().qryCases, QStringLiteral("BookNo"), bookNo);
    dm().qryCases.append();
    const QString key = dm().qryCases.fieldByName(QStringLiteral("UniqueKey")).asString();
    QCOMPARE(key.size(), 22);
    dm().qryCases.cancel();
    // A second append after a cancel gets a different key, so the cancelled key is not handed out
    // again.
    dm().qryCases.append();
    QVERIFY(dm().qryCases.fieldByName(QStringLiteral("UniqueKey")).asString() != key);
    dm().qryCases.cancel();
  }

  // Posting an edit to an event reopens its people, tickets and discipline lists. The people list
  // follows the posted event's UNIQUEKEY, the tickets its event number and the discipline list the
  // booking. The edited comment must also reach KREVENT.
  void eventPostReopensItsLists() {
    const QString bookNo = bookingWith("KREVENT");
    SetParamsAndOpen(&dm().qryEvent, QStringLiteral("BookNo"), bookNo);
    QVERIFY(!dm().qryEvent.isEmpty());
    dm().qryKRTickets.close();
    dm().qryKRDispln.close();
    dm().qryEvnPer.close();
    dm().qryEvent.edit();
    dm().qryEvent.fieldByName(QStringLiteral("COMMENTS")).setAsString(QStringLiteral("Reviewed"));
    dm().qryEvent.post();
    const QString eventKey = dm().qryEvent.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    QVERIFY(dm().qryEvnPer.active() && dm().qryKRTickets.active() && dm().qryKRDispln.active());
    QCOMPARE(dm().qryEvnPer.paramByName(QStringLiteral("EVNT_UNIQUEKEY")).value.toString(), eventKey);
    QCOMPARE(dm().qryEvnPer.recordCount(), 1);
    QCOMPARE(dm().qryEvnPer.fieldByName(QStringLiteral("imgflag")).asInteger(), 12);  // the event's own inmate
    QCOMPARE(dm().qryKRTickets.paramByName(QStringLiteral("EventNo")).value.toString(), QStringLiteral("EVN0001"));
    QCOMPARE(dm().qryKRDispln.paramByName(QStringLiteral("BookNo")).value.toString(), bookNo);
    QCOMPARE(
        text(QStringLiteral("SELECT COMMENTS FROM KREVENT WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), eventKey}}),
        QStringLiteral("Reviewed"));
  }

  // Inserts one property item with an image row pointing at it by FK_UNIQUEKEY. Opening the
  // property query must then open the item list on that property number, with the item showing its
  // image bytes and "Yes" in Photo. Opening a visit must open its visit log with every row of that
  // booking.
  void propertyAndVisitorsBringTheirDetails() {
    const QString bookNo = bookingWith("KRIPROP");
    s->jail().execute(
        QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, PROPERTYNO, BOOKNO, DESCRIPTION, UNIQUEKEY) VALUES"
                       " ('PROPITEM0001', 'PROP0001', :b, 'WALLET', 'prop-item-test-0001')"),
        {{QStringLiteral("b"), bookNo}});
    hv::test::ownSql([&] {
      return s->jail().execute(
          QStringLiteral("INSERT INTO KRIMAGES (FK_UNIQUEKEY, PIMAGE, IMAGE_TYPE, AddedOn, UNIQUEKEY) VALUES"
                         " ('prop-item-test-0001', x'FFD8FF', 'Property', '2026-12-01 10:00:00', 'prop-image-test-1')"));
    });
    dm().qryPropItems.close();
    SetParamsAndOpen(&dm().qryProperty, QStringLiteral("BOOKNO"), bookNo);
    QVERIFY(dm().qryPropItems.active());
    // The item list follows the property number of the property row it stands on, here the one the
    // inserted item uses.
    QCOMPARE(dm().qryPropItems.paramByName(QStringLiteral("PropertyNo")).value.toString(), QStringLiteral("PROP0001"));
    QCOMPARE(dm().qryPropItems.recordCount(),
             s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
                       {{QStringLiteral("b"), bookNo}})
                 .toInt());
    QVERIFY(dm().qryPropItems.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("prop-item-test-0001")));
    QCOMPARE(dm().qryPropItems.fieldByName(QStringLiteral("PIMAGE")).asBytes(), QByteArray::fromHex("FFD8FF"));
    QCOMPARE(dm().qryPropItems.fieldByName(QStringLiteral("Photo")).asString(), QStringLiteral("Yes"));

    const QString visited = text(QStringLiteral("SELECT TOP 1 BOOKNO FROM KRVSTLOG ORDER BY BOOKNO"));
    dm().qryVstLog.close();
    SetParamsAndOpen(&dm().qryVisit, QStringLiteral("BOOKNO"), visited);
    QVERIFY(dm().qryVstLog.active());
    QCOMPARE(dm().qryVstLog.recordCount(), s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRVSTLOG WHERE BOOKNO = :b"),
                                                     {{QStringLiteral("b"), visited}})
                                               .toInt());
  }

  // SetSort stores the order text in xsActualIndex and applies it while keeping the query open;
  // the second call puts the ascending order back. SetJailMasterFields2 ties the cases query to
  // the list's source on BookNo. At the end every master link is cleared and the timer stopped, so
  // later opens no longer follow the list.
  void sortAndMasterDetail() {
    SetParamsAndOpen(&dm().qryCases, QStringLiteral("BookNo"), bookingWith("KRCASE"));
    dm().SetSort(&dm().qryCases, QStringLiteral("c.CaseInt DESC"));
    QCOMPARE(dm().xsActualIndex, QStringLiteral("c.CaseInt DESC"));
    QCOMPARE(GetOrderByTrimmed(&dm().qryCases), QStringLiteral("c.CaseInt DESC"));
    QVERIFY(dm().qryCases.active());
    dm().SetSort(&dm().qryCases, QStringLiteral("c.CaseInt"));

    dm().SetJailMasterFields2();
    auto *link = hv::db::MasterDetailLink::of(&dm().qryCases);
    QVERIFY(link);
    QCOMPARE(link->masterSource(), &dm().dtsKarrow_MainGrid);
    QCOMPARE(link->masterFields(), QStringLiteral("BookNo"));
    // A second call keeps the same link object, because the link is only set where it differs.
    dm().SetJailMasterFields2();  // set only where it differs: the same link
    QCOMPARE(hv::db::MasterDetailLink::of(&dm().qryCases), link);

    // Filtering to bookings that have cases means the second row's case count is a real
    // comparison.
    openGrid(QStringLiteral("AND BOOKNO IN (SELECT BOOKNO FROM KRCASE)"));
    QVERIFY(dm().qryKarrow_MainGrid.recordCount() > 1);
    dm().qryKarrow_MainGrid.next();
    const QString second = dm().qryKarrow_MainGrid.fieldByName(QStringLiteral("BOOKNO")).asString();
    QCOMPARE(dm().qryCases.paramByName(QStringLiteral("BookNo")).value.toString(), second);
    QCOMPARE(dm().qryCases.recordCount(),
             s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :b"), {{QStringLiteral("b"), second}})
                 .toInt());
    for (DataSet *d : dm().DataSets())
      if (auto *l = hv::db::MasterDetailLink::of(d)) l->setMasterSource(nullptr);
    dm().tmrMasterDetailRefresh.stop();
  }

  // FillBookingSideAccessLevels stores the login as xsKRUserName and then asks the callback about
  // one module and section at a time, always with the same login and suite. The fake callback
  // grants three rights and answers "XX" to everything else, so each level that is not granted
  // must come out "XX".
  void bookingSideAccessLevels() {
    const QMap<QString, QString> granted{{QStringLiteral("KARROW/RUN"), QStringLiteral("FA")},
                                         {QStringLiteral("JAILCLASSI/RUN"), QStringLiteral("LA")},
                                         {QStringLiteral("KARROW/BOOK_INMATE"), QStringLiteral("FA")}};
    QStringList asked;
    dm().FillBookingSideAccessLevels(QStringLiteral("DEMO_LA"), [&](const QString &login, const QString &suite,
                                                                    const QString &module, const QString &section) {
      asked << login + u'/' + suite;
      return granted.value(module + u'/' + section, QStringLiteral("XX"));
    });
    QCOMPARE(dm().xsKRUserName, QStringLiteral("DEMO_LA"));
    QVERIFY(asked.size() > 10);
    QCOMPARE(asked.removeDuplicates(), int(asked.size()) - 1);
    QCOMPARE(asked.front(), QStringLiteral("DEMO_LA/JAIL"));
    QCOMPARE(dm().xsKRAccessLevel, QStringLiteral("FA"));
    QCOMPARE(dm().xsKRCLASSIAccessLevel, QStringLiteral("LA"));
    QCOMPARE(dm().xsBookInmateAccess, QStringLiteral("FA"));
    for (const QString *level :
         {&dm().xsKRINSIDAccessLevel, &dm().xsKRINFIRMAccessLevel, &dm().xsKRTRANSAccessLevel,
          &dm().xsJailCFGAccessLevel, &dm().xsKRVISITAccessLevel, &dm().xsKRSENTEAccessLevel, &dm().xsKRRELAccessLevel,
          &dm().xsExpungementAccess, &dm().xsHeadCountDiscrepAccess, &dm().xKRsArchiveInmatesAccess,
          &dm().xsKRUnArchiveInmatesAccess, &dm().xsPrepareForDiscrepAccess, &dm().xsEditSpecialRequirementsAccess})
      QCOMPARE(*level, QStringLiteral("XX"));

    // Through the access data module: the officer's rows of the rights.
    hv::db::Connection rights;
    // A separate connection writes the officer's rights into the UserAccess database. The call
    // below without a callback reads them from there.
    rights.setConnectionString(s->suite().connectionString(QStringLiteral("UserAccess")));
    rights.execute(
        QStringLiteral("INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) VALUES"
                       " ('9004', 'JAIL', 'KARROW', 'RUN', 'FA', 'booking-run-test-00001'),"
                       " ('9004', 'JAIL', 'JAILSENTE', 'RUN', 'LA', 'booking-run-test-00002')"));
    dm().FillBookingSideAccessLevels(QStringLiteral("DEMO_NOJUV"));
    QCOMPARE(dm().xsKRAccessLevel, QStringLiteral("FA"));
    QCOMPARE(dm().xsKRSENTEAccessLevel, QStringLiteral("LA"));
    QCOMPARE(dm().xsKRTRANSAccessLevel, QStringLiteral("FA"));  // the movement module's run right
    // With no row for classification, its level comes out "XX", as in the callback case above.
    QCOMPARE(dm().xsKRCLASSIAccessLevel, QStringLiteral("XX"));
  }

  // The keep-from row's record view: every field read-only, the comment as
  // formatted text, the picture at its own size.
  void keepFromRecordView() {
    // Stores a 37 by 23 PNG and an HTML comment on one keep-from row, then opens the query on that
    // person. The record view shown by Execute must present the comment without tags and the
    // picture at 37 by 23. A query with no rows makes Execute throw DbError.
    const QString key = text(QStringLiteral("SELECT TOP 1 UNIQUEKEY FROM KRKPFROM ORDER BY UNIQUEKEY"));
    const QString ecsoid = text(QStringLiteral("SELECT ECSOID FROM KRKPFROM WHERE UNIQUEKEY = :K"), {{QStringLiteral("K"), key}});
    QImage picture(37, 23, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    s->jail().execute(QStringLiteral("UPDATE KRKPFROM SET KPFROM_INM_PIC = :P, KPFROM_COMMENTS = :C WHERE UNIQUEKEY = :K"),
                      {{QStringLiteral("P"), png},
                       {QStringLiteral("C"), QStringLiteral("<p>Keep <b>apart</b> at all times</p>")},
                       {QStringLiteral("K"), key}});
    DataSet &q = dm().qryKpFrom;
    q.close();
    q.paramByName(QStringLiteral("ECSOID")).value = ecsoid;
    q.open();
    QVERIFY(q.locate(QStringLiteral("UNIQUEKEY"), key));
    const QString lastName = q.fieldByName(QStringLiteral("LNAME")).asString();

    bool seen = false;
    // Runs inside the dialog's own event loop. The checks happen there, and reject makes Execute
    // return Rejected; `seen` proves the checks ran at all.
    QTimer::singleShot(0, this, [&] {
      auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Keep From"));
      auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("LNAME"));
      QVERIFY(name && name->isReadOnly());
      QCOMPARE(name->text(), lastName);
      auto *comment = dialog->findChild<QTextBrowser *>(QStringLiteral("KPFROM_COMMENTS"));
      QVERIFY(comment);
      QCOMPARE(comment->toPlainText(), QStringLiteral("Keep apart at all times"));
      auto *photo = dialog->findChild<QLabel *>(QStringLiteral("KPFROM_INM_PIC"));
      QVERIFY(photo);
      QCOMPARE(photo->pixmap().size(), QSize(37, 23));
      seen = true;
      dialog->reject();
    });
    QCOMPARE(dm().dlgViewKPFrom.Execute(), int(QDialog::Rejected));
    QVERIFY(seen);

    // Nothing to show is an error, not an empty window.
    q.close();
    q.paramByName(QStringLiteral("ECSOID")).value = QStringLiteral("NO SUCH PERSON");
    q.open();
    QVERIFY_THROWS_EXCEPTION(hv::db::DbError, dm().dlgViewKPFrom.Execute());
    q.close();
  }

  // The chooser lists the facility table in two titled columns. OK confirms the row found by
  // typing, and Execute returns true with the table standing on that row. Cancel returns false and
  // puts the table back on the row it stood on, even after the grid moved to the first row.
  void facilityChooser() {
    TKarrowLookupDialog &chooser = dm().dlstSelectFaci;
    QCOMPARE(chooser.Caption, QStringLiteral("Select Your Facility"));
    QCOMPARE(chooser.LookupTable, &dtmJAILCFG->tblCFGFACI);
    QCOMPARE(chooser.Selected.size(), 2);
    QCOMPARE(chooser.Selected[0].fieldName, QStringLiteral("FACILITYID"));
    QCOMPARE(chooser.Selected[0].width, 11);
    QCOMPARE(chooser.Selected[0].title, QStringLiteral("Facility"));
    QCOMPARE(chooser.Selected[1].fieldName, QStringLiteral("FACILITYDESC"));
    QCOMPARE(chooser.Selected[1].width, 50);
    QCOMPARE(chooser.Selected[1].title, QStringLiteral("Description"));

    // OK on the facility found by typing its code: the table stands on it.
    const QString wanted = text(QStringLiteral("SELECT FACILITYID FROM CFGFACI ORDER BY FACILITYID DESC"));
    onDialog([&](hv::ui::LookupDialog &d) {
      QCOMPARE(d.windowTitle(), QStringLiteral("Select Your Facility"));
      QVERIFY(d.maximumHeight() <= 209);
      QVERIFY(d.cancelButton()->isVisible());
      QTest::keyClicks(d.searchEdit(), wanted.toLower());
      // The search box shows typed text in upper case, so a code typed in lower case still finds
      // its row.
      QCOMPARE(d.searchEdit()->text(), wanted.toUpper());
      d.okButton()->click();
    });
    QVERIFY(chooser.Execute());
    QCOMPARE(dtmJAILCFG->tblCFGFACI.fieldByName(QStringLiteral("FACILITYID")).asString(), wanted);
    QVERIFY(!dtmJAILCFG->tblCFGFACI.fieldByName(QStringLiteral("FACILITYDESC")).asString().isEmpty());

    // Cancel: nothing chosen, the table back on its row.
    onDialog([](hv::ui::LookupDialog &d) {
      d.grid()->dataSet()->first();
      d.cancelButton()->click();
    });
    QVERIFY(!chooser.Execute());
    QCOMPARE(dtmJAILCFG->tblCFGFACI.fieldByName(QStringLiteral("FACILITYID")).asString(), wanted);
  }

  // The relationship chooser hides Cancel, so a choice must be made. Execute returns true only
  // when the table has a row to choose.
  void relationshipMustBeChosen() {
    QCOMPARE(dm().lkpdlgRelationship.Caption, QStringLiteral("Select Relationship To Inmate"));
    QCOMPARE(dm().lkpdlgRelationship.LookupTable, &dtmJAILCFG->tblCfgRelationship);
    dtmJAILCFG->tblCfgRelationship.open();
    const bool hasRows = !dtmJAILCFG->tblCfgRelationship.isEmpty();
    onDialog([](hv::ui::LookupDialog &d) {
      QVERIFY(!d.cancelButton()->isVisible());
      d.okButton()->click();
    });
    QCOMPARE(dm().lkpdlgRelationship.Execute(), hasRows);
  }
};

// QTEST_MAIN makes the application object that the timers, dialogs and modal loops above need,
// then runs the slots.
QTEST_MAIN(TestDmKarrow)
#include "test_dmkarrow.moc"
