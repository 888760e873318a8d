// Deleting from an event while another workstation (a connection of its
// own to the jail database) edits a row the delete takes along, through
// the real windows (the event window's persons Delete, the record view's
// Delete Event):
// - a person's event copy or incident copy held elsewhere refuses the
//   person's delete: told once, nothing deleted, no audit row, and the
//   other workstation's save goes through;
// - the event's own inmate takes the event, its copies, its incident and
//   the reports and warnings filed under it along: any of them held
//   elsewhere refuses all of it; nothing held, all of it goes, with an
//   audit row for each report and warning, the window and the record
//   view's list show the event gone, and the booking's next event of that
//   number starts with no warnings;
// - the same on SQL Server (the TDS test server);
// - a row the delete takes along changed by another workstation, the row
//   the officer chose after the window read it, or what it takes along
//   while he is asked, refuses all of it: told once, nothing deleted, no
//   audit row, the other workstation's change stays.
#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "platform/db/connection.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "record_details/events/faEvents.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecView.h"
#include "support/otherworkstation.h"
#include "support/sessioncheckpause.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

using events_test::EventSuite;
using hv::test::OtherWorkstation;
using hv::ui::ScopedMessageResponder;

namespace {

const QString kHeld = QStringLiteral("The record is already being edited.");
const QString kOwnerQuestion = QStringLiteral(
    "You are trying to delete the original inmate involved in the incident.  Deleting this inmate will cause this "
    "event and incident to be deleted.\r\n\r\n Continue?");

// The rows the tests make, by key.
const QString kIncidentCopy = QStringLiteral("INCIDENTPERSONCOPY0001");
const QString kOfficerCopy = QStringLiteral("EVENTCOPYFOROFFICER001");
const QString kIncident = QStringLiteral("INCIDENTOFTHEEVENT0001");
const QString kInmateCopy = QStringLiteral("EVENTCOPYFORINMATE0001");
const QString kReport = QStringLiteral("REPORTOFTHEEVENT000001");
const QString kWarning = QStringLiteral("WARNINGOFTHEEVENT00001");
const QString kCopyWarning = QStringLiteral("WARNINGOFTHECOPY000001");

}  // namespace

class TestEventDeleteLocks : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;
  std::unique_ptr<EventSuite> s;
  std::unique_ptr<hv::test::SessionCheckPause> pause_;
  std::unique_ptr<OtherWorkstation> other_;
  QString event_, eventNo_;

  QString jailConnection() {
    return server ? server->connectionString(QStringLiteral("JAIL"))
                  : s->rv().karrow().suite().connectionString(QStringLiteral("JAIL"));
  }
  int count(const QString &table, const QString &where) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), {{"e", event_}}).toInt();
  }
  int rowsOf(const QString &table, const QString &key) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UNIQUEKEY = :k").arg(table), {{"k", key}}).toInt();
  }
  int lockTables() {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt();
  }
  bool prepare(bool sqlServer) {
    if (sqlServer) {
      [&] { EVENTS_ON_SQL_SERVER(s, server); }();
      if (QTest::currentTestFailed() || !s || !server || !server->ready()) return false;
    } else {
      s = std::make_unique<EventSuite>();
    }
    event_ = s->addEvent();
    eventNo_ = s->scalar(QStringLiteral("SELECT EVENTNO FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", event_}}).toString();
    return true;
  }
  // Everything eventWithAllItHolds() made is still stored (the event's
  // person rows: `persons`), and no delete wrote an audit row.
  void nothingOfTheEventDeleted(int persons) {
    QCOMPARE(rowsOf(QStringLiteral("KREVENT"), event_), 1);
    QCOMPARE(rowsOf(QStringLiteral("KREVENT"), kInmateCopy), 1);
    QCOMPARE(rowsOf(QStringLiteral("KRINCIDE"), kIncident), 1);
    QCOMPARE(count(QStringLiteral("KREVNPER"), QStringLiteral("EVNT_UNIQUEKEY = :e")), persons);
    QCOMPARE(rowsOf(QStringLiteral("KRDISPLN"), kReport), 1);
    QCOMPARE(rowsOf(QStringLiteral("KRTICKET"), kWarning), 1);
    QCOMPARE(rowsOf(QStringLiteral("KRTICKET"), kCopyWarning), 1);
    for (const char *note : {"Delete Persons Involved", "Delete Event Record", "Delete Disciplinary Record",
                             "Delete Ticket Record"})
      QCOMPARE(s->audits(QLatin1String(note)), 0);
  }
  // An officer on the event with a copy of it and a copy in its incident.
  void officerWithCopies() {
    s->addPerson(event_, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Lena"),
                 {{"EVNT_GENERATED", 1}, {"INCDNT_GENERATED", 1}});
    s->execute(QStringLiteral("INSERT INTO KRINCPER (EVNT_UNIQUEKEY, PERECSOID, PERSONTYPE, INCIDENTNO, UNIQUEKEY) "
                              "VALUES (:e, '9002', 'O', 'JIN-T', :k)"),
               {{"e", event_}, {"k", kIncidentCopy}});
    s->execute(QStringLiteral("INSERT INTO KREVENT (EVENTNO, EVENTINT, BOOKNO, ECSOID, LINK_TO_KREVNPER, LOCATION, "
                              "UNIQUEKEY) VALUES ('', 0, '', '9002', :e, 'DAYROOM', :k)"),
               {{"e", event_}, {"k", kOfficerCopy}});
  }
  // Everything an event of two inmates holds: an incident, the other
  // inmate's copy with a warning of its own, a disciplinary report and a
  // warning of the event.
  void eventWithAllItHolds() {
    s->addPerson(event_, QStringLiteral("I"), QStringLiteral("OTHER-INMATE"), QStringLiteral("Voss"),
                 QStringLiteral("Ira"), {{"EVNT_GENERATED", 1}, {"INVOVLED_BOOKNO", "OTHERBOOK"}});
    s->execute(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, EVNT_UNIQUEKEY, NARRATIVE, UNIQUEKEY) VALUES ('JIN-T', "
                              ":e, 'AS LOADED', :k)"),
               {{"e", event_}, {"k", kIncident}});
    s->execute(QStringLiteral("INSERT INTO KREVENT (EVENTNO, EVENTINT, BOOKNO, ECSOID, LINK_TO_KREVNPER, LOCATION, "
                              "UNIQUEKEY) VALUES ('EV-C1', 1, 'OTHERBOOK', 'OTHER-INMATE', :e, 'DAYROOM', :k)"),
               {{"e", event_}, {"k", kInmateCopy}});
    s->execute(QStringLiteral("INSERT INTO KRDISPLN (DISPLNNO, DISPLNINT, EVENTNO, BOOKNO, MNINO, AGENCY, UNIQUEKEY) "
                              "VALUES ('DSP0001', 1, :n, :b, :p, 'DAYROOM', :k)"),
               {{"n", eventNo_}, {"b", s->book()}, {"p", s->person()}, {"k", kReport}});
    const QString warning = QStringLiteral(
        "INSERT INTO KRTICKET (TICKETNO, TICKETINT, BOOKNO, ECSOID, EVENTNO, LOCATION, UNIQUEKEY) VALUES (:t, 1, :b, "
        ":p, :n, 'DAYROOM', :k)");
    s->execute(warning, {{"t", "TCK001"}, {"b", s->book()}, {"p", s->person()}, {"n", eventNo_}, {"k", kWarning}});
    s->execute(warning, {{"t", "TCK001"}, {"b", "OTHERBOOK"}, {"p", "OTHER-INMATE"}, {"n", "EV-C1"}, {"k", kCopyWarning}});
  }
  // The other workstation editing the row `key` of `table`.
  void heldElsewhere(const QString &table, const QString &key) {
    pause_ = std::make_unique<hv::test::SessionCheckPause>();  // a second workstation on purpose
    other_ = std::make_unique<OtherWorkstation>(jailConnection(), table, key);
    QVERIFY2(other_->edit(), "the other workstation could not edit its row");
  }
  // Clicks the grid's row of the person.
  static void clickPerson(TfraEvents &f, const QString &personNo) {
    hv::db::DataSet *ds = f.dgrdEVNPer->dataSet();
    QVERIFY(ds->locate(QStringLiteral("PERECSOID"), personNo));
    const QRect cell = f.dgrdEVNPer->visualRect(f.dgrdEVNPer->model()->index(ds->recNo(), 3));
    QTest::mouseClick(f.dgrdEVNPer->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // The event window: Edit Record, the person's row, Delete (asked Yes),
  // then Exit when the window is still up. Whether it was; `standsOn`,
  // when given, the person the grid's current row shows after the Delete.
  bool deletePersonThroughWindow(const QString &personNo, QString *standsOn = nullptr) {
    s->selectEvent(event_);
    bool stillUp = true;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      clickPerson(f, personNo);
      QTest::mouseClick(f.pbDelInc_Per, Qt::LeftButton);
      QApplication::processEvents();
      if (standsOn) {
        hv::db::DataSet *ds = f.dgrdEVNPer->dataSet();
        const int row = f.dgrdEVNPer->currentIndex().row();
        *standsOn = row == ds->recNo() ? ds->fieldByName(QStringLiteral("PERECSOID")).asString()
                                       : QStringLiteral("grid row %1, data row %2").arg(row).arg(ds->recNo());
      }
      stillUp = w.isVisible();
      if (stillUp) QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    return stillUp;
  }

 private slots:
  void cleanup() {
    other_.reset();
    pause_.reset();
    s.reset();
    server.reset();  // after the suite's modules, which sign out through it
  }

  // An officer's delete from the event takes his event copy and incident
  // copy along; either held elsewhere refuses it all, and the persons list
  // stays on the officer.
  void personDeleteRefusedWhileACopyIsHeld_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("column");
    QTest::addRow("event copy") << false << "KREVENT" << kOfficerCopy << "LOCATION";
    QTest::addRow("incident copy") << false << "KRINCPER" << kIncidentCopy << "PERSONTYPE";
    QTest::addRow("event copy, SQL Server") << true << "KREVENT" << kOfficerCopy << "LOCATION";
  }
  void personDeleteRefusedWhileACopyIsHeld() {
    QFETCH(bool, sqlServer);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, column);
    if (!prepare(sqlServer)) return;
    officerWithCopies();
    heldElsewhere(table, key);
    if (QTest::currentTestFailed()) return;
    ScopedMessageResponder boxes({hv::ui::mrYes});
    QString standsOn;
    QVERIFY(deletePersonThroughWindow(QStringLiteral("9002"), &standsOn));
    // The grid stays on the person chosen.
    QCOMPARE(standsOn, QStringLiteral("9002"));
    QCOMPARE(boxes.texts().size(), 2);
    QVERIFY2(boxes.texts().value(0).startsWith(QLatin1String("Delete person: [Marsh, Lena ]")),
             qPrintable(boxes.texts().value(0)));
    QVERIFY2(boxes.texts().value(1).contains(kHeld), qPrintable(boxes.texts().value(1)));
    // Nothing deleted, no audit row.
    QCOMPARE(count(QStringLiteral("KREVNPER"), QStringLiteral("EVNT_UNIQUEKEY = :e AND PERECSOID = '9002'")), 1);
    QCOMPARE(rowsOf(QStringLiteral("KRINCPER"), kIncidentCopy), 1);
    QCOMPARE(rowsOf(QStringLiteral("KREVENT"), kOfficerCopy), 1);
    QCOMPARE(s->audits(QStringLiteral("Delete Persons Involved")), 0);
    // The other workstation's save goes through.
    other_->change(column, QStringLiteral("V"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE UNIQUEKEY = :k").arg(column, table), {{"k", key}}).toString(),
             QStringLiteral("V"));
    QCOMPARE(lockTables(), 0);
  }

  // The event's own inmate deleted: the event with everything it holds,
  // or, with any of it held elsewhere, nothing.
  void ownInmateDeleteTakesAllOrNothing_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::addColumn<QString>("table");  // held elsewhere; none when empty
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("column");
    QTest::addRow("nothing held") << false << QString() << QString() << QString();
    QTest::addRow("the incident held") << false << "KRINCIDE" << kIncident << "NARRATIVE";
    QTest::addRow("the other inmate's copy held") << false << "KREVENT" << kInmateCopy << "LOCATION";
    QTest::addRow("a disciplinary report held") << false << "KRDISPLN" << kReport << "AGENCY";
    QTest::addRow("a warning held") << false << "KRTICKET" << kWarning << "LOCATION";
    QTest::addRow("the copy's warning held") << false << "KRTICKET" << kCopyWarning << "LOCATION";
    QTest::addRow("nothing held, SQL Server") << true << QString() << QString() << QString();
    QTest::addRow("the incident held, SQL Server") << true << "KRINCIDE" << kIncident << "NARRATIVE";
  }
  void ownInmateDeleteTakesAllOrNothing() {
    QFETCH(bool, sqlServer);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, column);
    if (!prepare(sqlServer)) return;
    eventWithAllItHolds();
    const bool held = !table.isEmpty();
    if (held) heldElsewhere(table, key);
    if (QTest::currentTestFailed()) return;
    ScopedMessageResponder boxes({hv::ui::mrYes});
    const bool windowUp = deletePersonThroughWindow(s->person());
    QCOMPARE(boxes.texts().value(0), kOwnerQuestion);
    if (held) {
      QCOMPARE(boxes.texts().size(), 2);
      QVERIFY2(boxes.texts().value(1).contains(kHeld), qPrintable(boxes.texts().value(1)));
    } else {
      // The delete committed: nothing else to tell.
      QCOMPARE(boxes.texts(), QStringList{kOwnerQuestion});
    }
    const int left = held ? 1 : 0;
    QCOMPARE(rowsOf(QStringLiteral("KREVENT"), event_), left);
    QCOMPARE(rowsOf(QStringLiteral("KREVENT"), kInmateCopy), left);
    QCOMPARE(rowsOf(QStringLiteral("KRINCIDE"), kIncident), left);
    QCOMPARE(count(QStringLiteral("KREVNPER"), QStringLiteral("EVNT_UNIQUEKEY = :e")), 2 * left);
    QCOMPARE(rowsOf(QStringLiteral("KRDISPLN"), kReport), left);
    QCOMPARE(rowsOf(QStringLiteral("KRTICKET"), kWarning), left);
    QCOMPARE(rowsOf(QStringLiteral("KRTICKET"), kCopyWarning), left);
    QCOMPARE(s->audits(QStringLiteral("Delete Persons Involved")), 1 - left);
    QCOMPARE(s->audits(QStringLiteral("Delete Disciplinary Record")), 1 - left);
    QCOMPARE(s->audits(QStringLiteral("Delete Ticket Record")), 2 * (1 - left));
    // The window of an event deleted closes; the record view's list shows
    // the events as stored.
    QCOMPARE(windowUp, held);
    QCOMPARE(s->dm().qryEvent.locate(QStringLiteral("UNIQUEKEY"), event_), held);
    if (held) {
      other_->change(column, QStringLiteral("CHANGED"));
      QCOMPARE(s->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE UNIQUEKEY = :k").arg(column, table), {{"k", key}})
                   .toString(),
               QStringLiteral("CHANGED"));
      QCOMPARE(lockTables(), 0);
      return;
    }
    QCOMPARE(lockTables(), 0);
    // The booking's next event of that number starts with no warnings.
    event_ = s->addEvent({{"EVENTNO", eventNo_}});
    s->selectEvent(event_);
    QString warnings;
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      warnings = f.bbViewOrPrintTickets->text();
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(warnings, QStringLiteral("[0] Infraction Warnings"));
  }

  // The record view's Delete Event on the source event: a warning held
  // elsewhere refuses it all; nothing held, the reports and warnings go
  // with the event, each with its audit row.
  void recordViewDeleteEvent_data() {
    QTest::addColumn<bool>("held");
    QTest::addRow("nothing held") << false;
    QTest::addRow("a warning held") << true;
  }
  void recordViewDeleteEvent() {
    QFETCH(bool, held);
    if (!prepare(false)) return;
    eventWithAllItHolds();
    if (held) heldElsewhere(QStringLiteral("KRTICKET"), kWarning);
    if (QTest::currentTestFailed()) return;
    auto w = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current, s->book());
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiEvents);
    QVERIFY(s->dm().qryEvent.locate(QStringLiteral("UNIQUEKEY"), event_));
    ScopedMessageResponder boxes({hv::ui::mrYes});
    w->actDeleteEvent->execute();
    QVERIFY2(boxes.texts().value(0).startsWith(QLatin1String("Deleting the original inmate event")),
             qPrintable(boxes.texts().value(0)));
    const int left = held ? 1 : 0;
    if (held) {
      QCOMPARE(boxes.texts().size(), 2);
      QVERIFY2(boxes.texts().value(1).contains(kHeld), qPrintable(boxes.texts().value(1)));
    } else {
      QCOMPARE(boxes.texts().size(), 1);
    }
    QCOMPARE(rowsOf(QStringLiteral("KREVENT"), event_), left);
    QCOMPARE(rowsOf(QStringLiteral("KRDISPLN"), kReport), left);
    QCOMPARE(rowsOf(QStringLiteral("KRTICKET"), kWarning), left);
    QCOMPARE(rowsOf(QStringLiteral("KRTICKET"), kCopyWarning), left);
    QCOMPARE(s->audits(QStringLiteral("Delete Event Record")), 1 - left);
    QCOMPARE(s->audits(QStringLiteral("Delete Disciplinary Record")), 1 - left);
    QCOMPARE(s->audits(QStringLiteral("Delete Ticket Record")), 2 * (1 - left));
    QCOMPARE(s->dm().qryEvent.locate(QStringLiteral("UNIQUEKEY"), event_), held);
    w.reset();
    if (held) other_->change(QStringLiteral("LOCATION"), QStringLiteral("CHANGED"));
    QCOMPARE(lockTables(), 0);
  }

  // The event window's Delete on the event's own inmate and the record
  // view's Delete Event on the source event, with one row changed
  // elsewhere: the row chosen after the list was read, or a row taken
  // along while the officer is asked.
  void deleteOfRowsChangedElsewhere_data() {
    QTest::addColumn<bool>("recordView");
    QTest::addColumn<bool>("whileAsked");
    QTest::addColumn<QString>("table");
    // "event": the event; "person", "other": the inmate's own person row
    // of the event, the other inmate's.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("column");
    QTest::addRow("window, the inmate's row") << false << false << "KREVNPER" << "person" << "ADDRESS";
    QTest::addRow("window, the event it shows") << false << false << "KREVENT" << "event" << "LOCATION";
    QTest::addRow("window, the incident while asked") << false << true << "KRINCIDE" << kIncident << "NARRATIVE";
    QTest::addRow("window, another person while asked") << false << true << "KREVNPER" << "other" << "ADDRESS";
    QTest::addRow("window, the copy's warning while asked") << false << true << "KRTICKET" << kCopyWarning << "LOCATION";
    QTest::addRow("window, the event typed into, the incident while asked")
        << false << true << "KRINCIDE" << kIncident << "NARRATIVE";
    QTest::addRow("record view, the event") << true << false << "KREVENT" << "event" << "LOCATION";
    QTest::addRow("record view, the other inmate's copy while asked")
        << true << true << "KREVENT" << kInmateCopy << "LOCATION";
    QTest::addRow("record view, a report while asked") << true << true << "KRDISPLN" << kReport << "AGENCY";
    // The rows taken along read and deleted as read through the FreeTDS driver.
    QTest::addRow("window, the event it shows, SQL Server") << false << false << "KREVENT" << "event" << "LOCATION";
    QTest::addRow("window, the incident while asked, SQL Server")
        << false << true << "KRINCIDE" << kIncident << "NARRATIVE";
    QTest::addRow("record view, the other inmate's copy while asked, SQL Server")
        << true << true << "KREVENT" << kInmateCopy << "LOCATION";
  }
  void deleteOfRowsChangedElsewhere() {
    QFETCH(bool, recordView);
    QFETCH(bool, whileAsked);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, column);
    // The officer's own change to the event, not yet saved: a refused
    // delete leaves it to him.
    const bool typed = QString::fromLatin1(QTest::currentDataTag()).contains(QLatin1String("typed"));
    if (!prepare(hv::test::sqlServerRow())) return;
    eventWithAllItHolds();
    if (key == QLatin1String("event")) key = event_;
    if (key == QLatin1String("person") || key == QLatin1String("other"))
      key = s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KREVNPER WHERE EVNT_UNIQUEKEY = :e AND PERECSOID %1 :p")
                          .arg(key == QLatin1String("person") ? QStringLiteral("=") : QStringLiteral("<>")),
                      {{"e", event_}, {"p", s->person()}})
                .toString();
    QVERIFY(!key.isEmpty());
    const QString changed = QStringLiteral("CHANGED ELSEWHERE");
    const auto changeElsewhere = [&] {
      s->execute(QStringLiteral("UPDATE %1 SET %2 = :v WHERE UNIQUEKEY = :k").arg(table, column),
                 {{"v", changed}, {"k", key}});
    };
    // The officer's answers: Yes to every question, the change made while
    // the first is shown when asked for.
    QStringList texts;
    const auto previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      texts << r.text;
      if (texts.size() == 1 && whileAsked) changeElsewhere();
      return int(hv::ui::mrYes);
    });
    const auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
    if (recordView) {
      auto w = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current, s->book());
      QVERIFY(w);
      w->NavigateTabs(TfrmKRInmRecView::tiEvents);
      QVERIFY(s->dm().qryEvent.locate(QStringLiteral("UNIQUEKEY"), event_));
      if (!whileAsked) changeElsewhere();
      w->actDeleteEvent->execute();
      QVERIFY2(texts.value(0).startsWith(QLatin1String("Deleting the original inmate event")), qPrintable(texts.value(0)));
      QVERIFY(s->dm().qryEvent.locate(QStringLiteral("UNIQUEKEY"), event_));
    } else {
      s->selectEvent(event_);
      bool stillUp = false;
      QString comments;
      QStringList told;
      s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
        QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
        if (typed) {
          f.dmmComments->setFocus();
          QTest::keyClicks(f.dmmComments, QStringLiteral(" TYPED"));
        }
        clickPerson(f, s->person());
        if (!whileAsked) changeElsewhere();
        QTest::mouseClick(f.pbDelInc_Per, Qt::LeftButton);
        QApplication::processEvents();
        stillUp = w.isVisible();
        comments = s->dm().qryEvent.fieldByName(QStringLiteral("COMMENTS")).asString();
        told = texts;
        if (stillUp) QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
      });
      QVERIFY(stillUp);
      if (typed) QVERIFY2(comments.endsWith(QLatin1String(" TYPED")), qPrintable(comments));
      texts = told;
      QCOMPARE(texts.value(0), kOwnerQuestion);
    }
    // Told once that the record changed; nothing deleted, no audit row.
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts.value(1).contains(hv::db::rowChangedMessage()), qPrintable(texts.value(1)));
    nothingOfTheEventDeleted(2);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(s->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE UNIQUEKEY = :k").arg(column, table), {{"k", key}})
                 .toString(),
             changed);
    QCOMPARE(lockTables(), 0);
    // No lock of the refused delete outlives it: another workstation can
    // edit the event.
    heldElsewhere(QStringLiteral("KREVENT"), event_);
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
  }

  // The other persons of the event are on the window's list: the delete of
  // the event's own inmate takes them along as the list showed them. One
  // changed or deleted by another workstation after the list showed it
  // refuses all of it before the question.
  void deleteOfAShownPersonChangedElsewhere_data() {
    QTest::addColumn<bool>("deleted");
    QTest::addRow("changed") << false;
    QTest::addRow("deleted") << true;
    // The persons as shown read and compared through the FreeTDS driver.
    QTest::addRow("changed, SQL Server") << false;
    QTest::addRow("deleted, SQL Server") << true;
  }
  void deleteOfAShownPersonChangedElsewhere() {
    QFETCH(bool, deleted);
    if (!prepare(hv::test::sqlServerRow())) return;
    eventWithAllItHolds();
    const QString other =
        s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KREVNPER WHERE EVNT_UNIQUEKEY = :e AND PERECSOID <> :p"),
                  {{"e", event_}, {"p", s->person()}})
            .toString();
    QVERIFY(!other.isEmpty());
    ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrYes, hv::ui::mrYes});
    s->selectEvent(event_);
    bool stillUp = false, otherShown = false;
    QStringList told;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      otherShown = s->dm().qryEvnPer.locate(QStringLiteral("UNIQUEKEY"), other);
      clickPerson(f, s->person());
      if (deleted)
        s->execute(QStringLiteral("DELETE FROM KREVNPER WHERE UNIQUEKEY = :k"), {{"k", other}});
      else
        s->execute(QStringLiteral("UPDATE KREVNPER SET ADDRESS = 'CHANGED ELSEWHERE' WHERE UNIQUEKEY = :k"),
                   {{"k", other}});
      QTest::mouseClick(f.pbDelInc_Per, Qt::LeftButton);
      QApplication::processEvents();
      stillUp = w.isVisible();
      told = answers.texts();
      if (stillUp) QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QVERIFY(otherShown);
    QVERIFY(stillUp);
    // Told once, before any question; nothing deleted, no audit row.
    QCOMPARE(told.size(), 1);
    const QString expected = deleted ? hv::db::rowGoneMessage() : hv::db::rowChangedMessage();
    QVERIFY2(told.value(0).contains(expected), qPrintable(told.value(0)));
    nothingOfTheEventDeleted(deleted ? 1 : 2);
    if (QTest::currentTestFailed()) return;
    if (!deleted)
      QCOMPARE(s->scalar(QStringLiteral("SELECT ADDRESS FROM KREVNPER WHERE UNIQUEKEY = :k"), {{"k", other}}).toString(),
               QStringLiteral("CHANGED ELSEWHERE"));
    QCOMPARE(lockTables(), 0);
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
  }
};

QTEST_MAIN(TestEventDeleteLocks)
#include "test_eventdeletelocks.moc"
