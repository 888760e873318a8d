// The copies of an event for its persons and the incident report made from
// an event, through the event window on the demo suite: the narrative the
// incident starts with, the copy for an inmate, an officer and an inmate
// without a booking (released, or never booked: told, not copied), nobody
// copied twice, persons added to the event's
// incident on the officer's Yes, and the incident's audit row written only
// with a new incident.
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_details/dmKRIncident.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmEvnPersonsSelec.h"
#include "record_view/fmDetails.h"
#include "support/failingwrites.h"
#include "support/longvalues.h"
#include "support/otherworkstation.h"
#include "support/sessioncheckpause.h"
#include "tds/tdstestserver.h"
#include "support/testsql.h"
#include "support/uitest.h"

using events_test::EventSuite;
using hv::ui::ScopedMessageResponder;

namespace {

const QString kAddIncident = QStringLiteral("Add New Incident Report To Global Incidents?");

// Clicks "Add Person" and cancels the person dialog: the copy step runs.
void addPersonCancelled(TfraEvents &f, TfrmDetails &w) {
  hv::test::whenModal(
      [](QWidget *d) {
        if (auto *dialog = qobject_cast<TfrmEvnPersonsSelection *>(d)) QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
      },
      &w);
  QTest::mouseClick(f.pbAddInc_Per, Qt::LeftButton);
}

// Edit Record, and `text` typed over the event's comments.
void editComments(TfraEvents &f, const QString &text) {
  QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
  f.pgctrlEvents->setCurrentIndex(2);
  f.dmmComments->setFocus();
  f.dmmComments->selectAll();
  QTest::keyClicks(f.dmmComments, text);
  f.pgctrlEvents->setCurrentIndex(0);
}

}  // namespace

class TestEventCopies : public QObject {
  Q_OBJECT
  std::unique_ptr<EventSuite> s;
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server rows

  int copies(const QString &eventKey, const QString &person) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE LINK_TO_KREVNPER = :k AND ECSOID = :p"),
                     {{"k", eventKey}, {"p", person}})
        .toInt();
  }
  // Another inmate's event with this booking's inmate among its persons,
  // and this inmate's copy of it (which holds no persons of its own); a
  // third inmate of the facility, on none of them.
  struct CopyOfAnEvent {
    QString ownerBook, owner, newPerson, source, copy;
  };
  CopyOfAnEvent copyOfAnotherInmatesEvent() {
    const auto others = hv::test::ownSql([&] {
      return s->rv().karrow().jail().select(
          QStringLiteral("SELECT BOOKNO, ECSOID FROM KARROW WHERE BOOKNO <> :b AND FACICODE = :f AND IFNULL(NAMERELEAS, 0) "
                         "= 0 ORDER BY BOOKNO LIMIT 2"),
          {{"b", s->book()}, {"f", s->dm().xsFacilityID.trimmed()}});
    });
    if (others.rows.size() != 2) return {};
    CopyOfAnEvent c;
    c.ownerBook = others.rows[0].value(0).toString();
    c.owner = others.rows[0].value(1).toString();
    c.newPerson = others.rows[1].value(1).toString();
    c.source = s->addEvent({{"BOOKNO", c.ownerBook}, {"ECSOID", c.owner}});
    s->execute(QStringLiteral("UPDATE KREVNPER SET PERECSOID = :o, INVOVLED_BOOKNO = :b, LINKTOKR = :b, LINKINMNI = :o WHERE "
                              "EVNT_UNIQUEKEY = :k"),
               {{"o", c.owner}, {"b", c.ownerBook}, {"k", c.source}});
    s->addPerson(c.source, QStringLiteral("I"), s->person(), QStringLiteral("This"), QStringLiteral("Inmate"),
                 {{"EVNT_GENERATED", 1}, {"INVOVLED_BOOKNO", s->book()}, {"LINKTOKR", c.ownerBook}, {"LINKINMNI", c.owner}});
    c.copy = s->addEvent({{"LINK_TO_KREVNPER", c.source}});
    s->execute(QStringLiteral("DELETE FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k"), {{"k", c.copy}});
    return c;
  }
  void cfg(const QString &sql) {
    hv::db::Connection c;
    c.setConnectionString(s->rv().karrow().suite().cfgConnectionString());
    hv::test::ownSql([&] { c.execute(sql); });
  }

 private slots:
  void initTestCase() { hv::test::installFailingWrites(); }
  void init() { s = std::make_unique<EventSuite>(); }
  void cleanup() {
    s.reset();
    server.reset();  // after the suite's modules, which sign out through it
  }

  // The first place of treatment that holds names it; the sections follow
  // one another separated by an empty line, rich text read as its text.
  void narrative_data() {
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<QString>("place");
    QTest::addRow("only Hospital E.R.") << "HOSPITAL_ER" << "HOSPITAL_ER";
    QTest::addRow("jail hospital first") << "JAILHOSPITAL,EMS,HOSPITAL_ER" << "JAIL HOSPITAL";
    QTest::addRow("E.M.S. before the hospital") << "EMS,HOSPITAL_ER,MEDICALCLINIC" << "E.M.S.";
    QTest::addRow("medical clinic") << "MEDICALCLINIC" << "MEDICAL CLINIC";
    QTest::addRow("none") << "" << "N/A";
  }
  void narrative() {
    QFETCH(QString, ticked);
    QFETCH(QString, place);
    QVariantMap columns{{"STAFFINJURIES", "{\\rtf1\\ansi Cut on the \\b left\\b0  hand.\\par}"},
                        {"INMATEINJURIES", "Bruises"},
                        {"COMMENTS", "Fight"}};
    for (const QString &f : ticked.split(u',', Qt::SkipEmptyParts)) columns.insert(f, 1);
    const QString key = s->addEvent(columns);
    s->selectEvent(key);
    const QStringList sections = TfraEvents::EventNarrative().split(QStringLiteral("\r\n\r\n"));
    QCOMPARE(sections.size(), 10);
    QCOMPARE(sections[0], QStringLiteral("INJURIES SUFFERED BY STAFF: Cut on the left hand."));
    QCOMPARE(sections[1], QStringLiteral("INJURIES SUSTAINED BY THE INMATE DURING THE INCIDENT: Bruises"));
    QCOMPARE(sections[4], QStringLiteral("WHERE WAS TREATMENT RECEIVED?: ") + place);
    QCOMPARE(sections[9], QStringLiteral("EVENT COMMENTS: Fight"));
  }

  // "Add Incident Report": Yes makes the incident with the narrative and
  // the number service's next number, the button reads "Incident Report
  // Exist" and the audit row names the new incident; No, or a number that
  // cannot be had, leaves no incident, no caption, no audit row and the
  // next number as it was. The same at a site, through SQL Server.
  void incidentFromTheEvent_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("numberFails");
    QTest::addColumn<bool>("made");
    QTest::addColumn<bool>("sqlServer");
    QTest::addRow("yes") << int(hv::ui::mrYes) << false << true << false;
    QTest::addRow("no") << int(hv::ui::mrNo) << false << false << false;
    QTest::addRow("yes, no number") << int(hv::ui::mrYes) << true << false << false;
    QTest::addRow("yes, SQL Server") << int(hv::ui::mrYes) << false << true << true;
    QTest::addRow("yes, no number, SQL Server") << int(hv::ui::mrYes) << true << false << true;
  }
  void incidentFromTheEvent() {
    QFETCH(int, answer);
    QFETCH(bool, numberFails);
    QFETCH(bool, made);
    QFETCH(bool, sqlServer);
    if (sqlServer) EVENTS_ON_SQL_SERVER(s, server);
    auto nextNumber = [&] {
      return hv::test::ownSql([&] {
        hv::db::Connection c;
        c.setConnectionString(s->rv().karrow().suite().cfgConnectionString());
        const auto rs = c.select(QStringLiteral("SELECT NEXTNUMBER FROM CfgNextNumber WHERE TYPE = 'JIN'"));
        return rs.rows.empty() ? -1 : rs.rows.front().value(0).toInt();
      });
    };
    if (numberFails) cfg(QStringLiteral("UPDATE CfgNextNumber SET NUMBERFORMAT = 'BAD' WHERE TYPE = 'JIN'"));
    const int next = nextNumber();
    const QString key = s->addEvent({{"HOSPITAL_ER", 1}, {"COMMENTS", "Fight"}});
    s->selectEvent(key);
    if (server) server->clearLog();
    ScopedMessageResponder boxes({answer});
    QString caption;
    bool addEnabled = true;
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      QTest::mouseClick(f.bbAddIncident, Qt::LeftButton);
      caption = f.bbAddIncident->text();
      addEnabled = f.bbAddIncident->isEnabled();
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(boxes.texts().value(0), kAddIncident);
    QCOMPARE(caption, made ? QStringLiteral("Incident Report Exist") : QStringLiteral("&Add Incident Report"));
    QCOMPARE(addEnabled, !made);
    const QString number =
        s->scalar(QStringLiteral("SELECT INCIDENTNO FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :k"), {{"k", key}}).toString();
    QCOMPARE(number.isEmpty(), !made);
    QCOMPARE(s->audits(QStringLiteral("Add Incident Report")), made ? 1 : 0);
    QCOMPARE(nextNumber(), made ? next + 1 : next);
    // Without a number the officer reads why, the service's own words (at a
    // site they travel in the procedure's output parameter).
    if (numberFails)
      QVERIFY2(boxes.texts().value(1).contains(
                   QLatin1String("Description: The number format 'BAD' of number type 'JIN' has no number part.")),
               qPrintable(boxes.texts().join(u'|')));
    if (server) {
      // The number came from the server's procedure; nothing was refused.
      QVERIFY(!server->requests().filter(QStringLiteral("nvsp_GetNextNumber"), Qt::CaseInsensitive).isEmpty());
      const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
      QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
      QVERIFY(!s->dm().dbJAIL.inTransaction());
    }
    if (made) {
      QCOMPARE(s->scalar(QStringLiteral("SELECT KEY3 || '|' || EVENT_TABLE FROM JAILTRANSLOG WHERE NOTE2 = 'Add Incident "
                                        "Report'"))
                   .toString(),
               number + QStringLiteral("|KRINCIDE"));
      QVERIFY(s->scalar(QStringLiteral("SELECT NARRATIVE FROM KRINCIDE WHERE INCIDENTNO = :n"), {{"n", number}})
                  .toString()
                  .contains(QLatin1String("\r\n\r\nWHERE WAS TREATMENT RECEIVED?: HOSPITAL_ER\r\n\r\n")));
    }
  }

  // Every text Add Incident Report copies into a narrower column of the
  // incident or of its persons is cut to it, and the incident is stored:
  // the booking's columns the incident and its persons have by the same
  // name, the event persons' columns the incident's persons have (all
  // found from the schema, each source filled to its own width), and the
  // reporting officer's last name from the employee table.
  void addIncidentCutsEveryCopyToItsColumn() {
    const QStringList keys{QStringLiteral("BOOKNO"), QStringLiteral("ECSOID"), QStringLiteral("UNIQUEKEY")};
    struct Copy {
      QString table, into;
      QStringList columns;
      QHash<QString, int> widths, intoWidths;
    };
    QList<Copy> copies{{QStringLiteral("KARROW"), QStringLiteral("KRINCIDE")},
                       {QStringLiteral("KARROW"), QStringLiteral("KRINCPER")},
                       {QStringLiteral("KREVNPER"), QStringLiteral("KRINCPER")}};
    // The bookings are filled before the booking is opened.
    s.reset();
    s = std::make_unique<EventSuite>(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current, QString(),
                                     [&](const hv::test::TempSuite &suite) {
                                       hv::db::Connection jail;
                                       jail.setConnectionString(suite.jailConnectionString());
                                       for (Copy &c : copies) {
                                         c.widths = hv::test::textColumnWidths(jail, c.table);
                                         c.intoWidths = hv::test::textColumnWidths(jail, c.into);
                                         c.columns = hv::test::widerColumns(c.widths, c.intoWidths, keys);
                                         if (c.table != QLatin1String("KARROW")) continue;
                                         for (const QString &column : c.columns)
                                           hv::test::ownSql([&] {
                                             jail.execute(QStringLiteral("UPDATE KARROW SET \"%1\" = :v").arg(column),
                                                          {{"v", hv::test::namedValue(column, c.widths.value(column))}});
                                           });
                                       }
                                     });
    QVERIFY(!copies[0].columns.isEmpty() && !copies[1].columns.isEmpty() && !copies[2].columns.isEmpty());
    // The reporting officer, an employee whose last name fills its column.
    hv::db::Connection emp;
    emp.setConnectionString(s->rv().karrow().suite().connectionString(QStringLiteral("EMPMAST")));
    const QHash<QString, int> empWidths = hv::test::textColumnWidths(emp, QStringLiteral("EMPMAST"));
    const QString lname = hv::test::namedValue(QStringLiteral("LNAME"), empWidths.value(QStringLiteral("LNAME")));
    hv::test::ownSql([&] {
      emp.execute(QStringLiteral("UPDATE EMPMAST SET NAME = 'CUT, OFFICER', LNAME = :l WHERE PERNO = '9002'"), {{"l", lname}});
    });
    const QString key = s->addEvent({{"REPOFFNAME", QStringLiteral("CUT, OFFICER")}, {"REPOFFNO", QStringLiteral("9002")}});
    s->addPerson(key, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Lena"));
    for (const QString &column : copies[2].columns)
      s->execute(QStringLiteral("UPDATE KREVNPER SET \"%1\" = :v WHERE EVNT_UNIQUEKEY = :k").arg(column),
                 {{"v", hv::test::namedValue(column, copies[2].widths.value(column))}, {"k", key}});
    s->selectEvent(key);
    ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      QTest::mouseClick(f.bbAddIncident, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    const QString number =
        s->scalar(QStringLiteral("SELECT INCIDENTNO FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :k"), {{"k", key}}).toString();
    QVERIFY2(!number.isEmpty(), qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(s->scalar(QStringLiteral("SELECT REPTOFFLNAME FROM KRINCIDE WHERE INCIDENTNO = :n"), {{"n", number}}).toString(),
             lname.left(copies[0].intoWidths.value(QStringLiteral("REPTOFFLNAME"))));
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n"), {{"n", number}}).toInt(), 2);
    // The inmate's row takes the booking's values, the officer's the
    // event person's; a column the path does not fill stays empty.
    const QString rows[] = {QStringLiteral("INCIDENTNO = :n"), QStringLiteral("INCIDENTNO = :n AND PERECSOID = :p"),
                            QStringLiteral("INCIDENTNO = :n AND PERECSOID = '9002'")};
    for (int i = 0; i < copies.size(); ++i) {
      const Copy &c = copies[i];
      for (const QString &column : c.columns) {
        const QString cut = hv::test::namedValue(column, c.widths.value(column)).left(c.intoWidths.value(column));
        const QString stored =
            s->scalar(QStringLiteral("SELECT IFNULL(\"%1\", '') FROM %2 WHERE %3").arg(column, c.into, rows[i]),
                      {{"n", number}, {"p", s->person()}})
                .toString();
        QVERIFY2(stored.isEmpty() || stored == cut, qPrintable(c.table + u'.' + column + QStringLiteral(" into ") + c.into +
                                                                 QStringLiteral(": ") + stored));
      }
    }
  }

  // Add Incident Report over an event whose store fails (a full disk)
  // tells the officer once and makes no incident: the typed values stay in
  // edit under the event's lock, which no other workstation can take, and
  // are stored by the next save.
  void incidentOverAFailingSaveKeepsTheEvent() {
    const QString key = s->addEvent({{"COMMENTS", "before"}});
    s->selectEvent(key);
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    hv::test::OtherWorkstation other(s->rv().karrow().suite().connectionString(QStringLiteral("JAIL")),
                                     QStringLiteral("KREVENT"), key);
    ScopedMessageResponder boxes({hv::ui::mrYes});
    QStringList told;
    QString pending;
    bool editing = false, otherCouldEdit = true;
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      editComments(f, QStringLiteral("after"));
      hv::test::failWritesTo(QStringLiteral("JAIL.db"));
      QTest::mouseClick(f.bbAddIncident, Qt::LeftButton);
      hv::test::stopFailingWrites();
      told = boxes.texts();
      boxes.clear();
      editing = s->dm().qryEvent.state() == hv::db::DataSetState::Edit;
      pending = s->dm().qryEvent.fieldByName(QStringLiteral("COMMENTS")).asString();
      otherCouldEdit = other.couldEdit();
      QTest::mouseClick(f.bbSaveAndExit, Qt::LeftButton);
    });
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.value(0), kAddIncident);
    QVERIFY2(told.value(1).endsWith(QLatin1String(" / procedure: TfraEvents.bbAddIncidentClick")),
             qPrintable(told.value(1)));
    QVERIFY(editing);
    QCOMPARE(pending, QStringLiteral("after"));
    QVERIFY2(!otherCouldEdit, "another workstation took the event after the failed save");
    QCOMPARE(boxes.texts(), QStringList{});
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :k"), {{"k", key}}).toInt(), 0);
    QCOMPARE(s->audits(QStringLiteral("Add Incident Report")), 0);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COMMENTS FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", key}}).toString(),
             QStringLiteral("after"));
  }

  // Add Incident Report on an event the window only shows (no Edit
  // Record) while another workstation works on it: the incident is made
  // from the event as stored, under the event's lock, which is let go
  // afterwards; a lock another workstation holds is told and nothing is
  // made; an incident another program makes while the officer answers the
  // persons question is never doubled, and the window then shows the
  // event's incident as existing; an event deleted elsewhere, or left
  // without what an incident needs, makes none.
  void incidentFromAnEventOnlyShown_data() {
    QTest::addColumn<QString>("elsewhere");
    QTest::newRow("event saved elsewhere") << QStringLiteral("saved");
    QTest::newRow("event held elsewhere") << QStringLiteral("held");
    QTest::newRow("incident made elsewhere meanwhile") << QStringLiteral("made");
    QTest::newRow("event deleted elsewhere") << QStringLiteral("deleted");
    QTest::newRow("reporting officer cleared elsewhere") << QStringLiteral("cleared");
  }
  void incidentFromAnEventOnlyShown() {
    QFETCH(QString, elsewhere);
    const QString key = s->addEvent({{"COMMENTS", "As first read"}});
    s->addPerson(key, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Lena"));
    s->selectEvent(key);
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    hv::test::OtherWorkstation other(s->rv().karrow().suite().connectionString(QStringLiteral("JAIL")),
                                     QStringLiteral("KREVENT"), key);
    QStringList told;
    bool otherCouldEditMeanwhile = true;
    hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      told << r.text;
      if (r.text.startsWith(QLatin1String("There are other persons involved"))) {
        otherCouldEditMeanwhile = other.couldEdit();
        if (elsewhere == QLatin1String("made"))
          s->execute(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, EVNT_UNIQUEKEY, UNIQUEKEY) VALUES "
                                    "('JIN26-88', :b, :k, 'INCIDENTMADEELSEWHERE1')"),
                     {{"b", s->book()}, {"k", key}});
      }
      return int(hv::ui::mrYes);
    });
    hv::db::DataSetState stateAfter = hv::db::DataSetState::Inactive;
    bool addEnabledAfter = false, viewEnabledAfter = false;
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      if (elsewhere == QLatin1String("saved")) other.change(QStringLiteral("COMMENTS"), QStringLiteral("Saved elsewhere"));
      if (elsewhere == QLatin1String("held")) QVERIFY(other.edit());
      if (elsewhere == QLatin1String("deleted")) {
        QVERIFY(other.edit());
        other.remove();
      }
      if (elsewhere == QLatin1String("cleared")) {
        QVERIFY(other.edit());
        other.cancel();
        other.change(QStringLiteral("REPOFFNO"), QVariant());
      }
      QVERIFY(f.bbAddIncident->isEnabled());
      QTest::mouseClick(f.bbAddIncident, Qt::LeftButton);
      stateAfter = s->dm().qryEvent.state();
      addEnabledAfter = f.bbAddIncident->isEnabled();
      viewEnabledAfter = f.bbViewIncident->isEnabled();
      if (elsewhere == QLatin1String("held")) other.cancel();
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    hv::ui::setMessageResponder(previous);
    QCOMPARE(told.value(0), kAddIncident);
    QCOMPARE(stateAfter, hv::db::DataSetState::Browse);
    const bool hasIncident = elsewhere == QLatin1String("saved") || elsewhere == QLatin1String("made");
    QCOMPARE(addEnabledAfter, !hasIncident);
    QCOMPARE(viewEnabledAfter, hasIncident);
    if (elsewhere == QLatin1String("deleted")) {
      QCOMPARE(told, (QStringList{kAddIncident, QStringLiteral("This event no longer exists: another user has deleted it.")}));
      QCOMPARE(s->audits(QStringLiteral("Add Incident Report")), 0);
      QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :k"), {{"k", key}}).toInt(), 0);
      return;
    }
    QVERIFY2(other.couldEdit(), "the event's lock was kept");
    const auto incidents = [&] {
      return s->scalar(QStringLiteral("SELECT GROUP_CONCAT(INCIDENTNO) FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :k"), {{"k", key}})
          .toString();
    };
    if (elsewhere == QLatin1String("saved")) {
      QVERIFY(!otherCouldEditMeanwhile);
      const QString number = incidents();
      QVERIFY(!number.isEmpty() && !number.contains(u','));
      QVERIFY(s->scalar(QStringLiteral("SELECT NARRATIVE FROM KRINCIDE WHERE INCIDENTNO = :n"), {{"n", number}})
                  .toString()
                  .contains(QLatin1String("Saved elsewhere")));
      QCOMPARE(s->audits(QStringLiteral("Add Incident Report")), 1);
      return;
    }
    QCOMPARE(s->audits(QStringLiteral("Add Incident Report")), 0);
    if (elsewhere == QLatin1String("cleared")) {
      QCOMPARE(told, (QStringList{kAddIncident, QStringLiteral("Not all info has been entered.")}));
      QCOMPARE(incidents(), QString());
      return;
    }
    QCOMPARE(told.size(), elsewhere == QLatin1String("held") ? 2 : 3);
    if (elsewhere == QLatin1String("held")) {
      QVERIFY2(told.value(1).contains(QLatin1String("lock")), qPrintable(told.value(1)));
      QCOMPARE(incidents(), QString());
      return;
    }
    QCOMPARE(told.value(2), QStringLiteral("Another user has just made the incident report JIN26-88 of this event: no "
                                           "second one was made. / Procedure : TdtmKRIncident.AddIncidentFromOutside"));
    QCOMPARE(incidents(), QStringLiteral("JIN26-88"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE EVNT_UNIQUEKEY = :k"), {{"k", key}}).toInt(), 0);
  }

  // The copy for an officer: no booking, no number, his personnel number;
  // for an inmate: a number of his own booking; an inmate without a
  // booking gets none. Nobody is copied twice.
  void copies() {
    const QString key = s->addEvent();
    const auto other = hv::test::ownSql([&] {
      return s->rv().karrow().jail().select(
          QStringLiteral("SELECT BOOKNO, ECSOID FROM KARROW WHERE BOOKNO <> :b AND IFNULL(NAMERELEAS, 0) = 0 ORDER BY "
                         "BOOKNO LIMIT 1"),
          {{"b", s->book()}});
    });
    const QString otherBook = other.rows.front().value(0).toString(), otherPerson = other.rows.front().value(1).toString();
    s->addPerson(key, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Lena"));
    s->addPerson(key, QStringLiteral("I"), otherPerson, QStringLiteral("Other"), QStringLiteral("Inmate"));
    s->addPerson(key, QStringLiteral("I"), QStringLiteral("NO-BOOKING"), QStringLiteral("Gone"), QStringLiteral("Person"));
    // A second officer: copies made for officers have no booking and no
    // number, and there may be any number of them.
    const QString secondOfficer = hv::test::ownSql([&] {
      hv::db::Connection emp;
      emp.setConnectionString(s->rv().karrow().suite().connectionString(QStringLiteral("EMPMAST")));
      return emp.select(QStringLiteral("SELECT PERNO FROM EMPMAST WHERE PERNO <> '9002' ORDER BY PERNO LIMIT 1"))
          .rows.front()
          .value(0)
          .toString();
    });
    s->addPerson(key, QStringLiteral("O"), secondOfficer, QStringLiteral("Second"), QStringLiteral("Officer"));
    const int otherEvents =
        s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = :b"), {{"b", otherBook}}).toInt();
    s->selectEvent(key);
    ScopedMessageResponder boxes;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      addPersonCancelled(f, w);
      addPersonCancelled(f, w);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    // The person without a booking is told about on each try.
    const QString noBooking =
        QStringLiteral("Inmate [Gone, Person] has no booking: no copy of this event was made for this inmate.");
    QCOMPARE(boxes.texts(), (QStringList{noBooking, noBooking}));
    QCOMPARE(copies(key, QStringLiteral("9002")), 1);
    QCOMPARE(copies(key, secondOfficer), 1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT IFNULL(BOOKNO, '') || '|' || IFNULL(EVENTNO, '') || '|' || EVENTINT FROM "
                                      "KREVENT WHERE LINK_TO_KREVNPER = :k AND ECSOID = '9002'"),
                       {{"k", key}})
                 .toString(),
             QStringLiteral("||0"));
    QCOMPARE(copies(key, otherPerson), 1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT BOOKNO FROM KREVENT WHERE LINK_TO_KREVNPER = :k AND ECSOID = :p"),
                       {{"k", key}, {"p", otherPerson}})
                 .toString(),
             otherBook);
    QVERIFY(s->scalar(QStringLiteral("SELECT EVENTNO FROM KREVENT WHERE LINK_TO_KREVNPER = :k AND ECSOID = :p"),
                      {{"k", key}, {"p", otherPerson}})
                .toString()
                .startsWith(QLatin1String("EVN")));
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = :b"), {{"b", otherBook}}).toInt(),
             otherEvents + 1);
    QCOMPARE(copies(key, QStringLiteral("NO-BOOKING")), 0);
    QCOMPARE(s->scalar(QStringLiteral("SELECT INVOVLED_BOOKNO || '|' || EVNT_GENERATED FROM KREVNPER WHERE "
                                      "EVNT_UNIQUEKEY = :k AND PERECSOID = :p"),
                       {{"k", key}, {"p", otherPerson}})
                 .toString(),
             otherBook + QStringLiteral("|1"));
  }

  // An inmate of the event who is not in custody (released: his booking is
  // in the history; or never booked) gets no copy: the officer is told who
  // and why, in words of his own, and nothing of the event is written for
  // that person.
  void inmateNotInCustodyGetsNoCopy_data() {
    QTest::addColumn<bool>("released");
    QTest::addColumn<QString>("told");
    QTest::addRow("released") << true
                              << "Inmate [Released, Rita] has been released: no copy of this event was made for this inmate.";
    QTest::addRow("never booked") << false
                                  << "Inmate [Released, Rita] has no booking: no copy of this event was made for this inmate.";
  }
  void inmateNotInCustodyGetsNoCopy() {
    QFETCH(bool, released);
    QFETCH(QString, told);
    QString person = QStringLiteral("NEVER-BOOKED");
    if (released) {
      person = s->scalar(QStringLiteral("SELECT ECSOID FROM KRHISTO WHERE ECSOID NOT IN (SELECT ECSOID FROM KARROW "
                                        "WHERE ECSOID IS NOT NULL) ORDER BY ECSOID LIMIT 1"))
                   .toString();
      QVERIFY2(!person.isEmpty(), "the demo suite has a released inmate not booked again");
    }
    const QString key = s->addEvent();
    s->addPerson(key, QStringLiteral("I"), person, QStringLiteral("Released"), QStringLiteral("Rita"));
    const int events = s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT")).toInt();
    s->selectEvent(key);
    ScopedMessageResponder boxes;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      addPersonCancelled(f, w);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(boxes.texts(), QStringList{told});
    QCOMPARE(copies(key, person), 0);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT")).toInt(), events);
    QCOMPARE(s->scalar(QStringLiteral("SELECT IFNULL(EVNT_GENERATED, 0) FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND "
                                      "PERECSOID = :p"),
                       {{"k", key}, {"p", person}})
                 .toInt(),
             0);
  }

  // With an incident for the event, each person not yet in it is offered
  // once; Yes adds the person with the event's key and own booking.
  void personsOfferedToTheIncident() {
    const QString key = s->addEvent();
    s->addPerson(key, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Lena"));
    s->execute(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, EVNT_UNIQUEKEY, UNIQUEKEY) VALUES ('JIN26-77', :b, "
                              ":k, 'INCIDENTOFTHEEVENT0001')"),
               {{"b", s->book()}, {"k", key}});
    s->selectEvent(key);
    ScopedMessageResponder boxes({hv::ui::mrYes});
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      addPersonCancelled(f, w);
      addPersonCancelled(f, w);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Add this inmate to incident report JIN26-77 ?")});
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = 'JIN26-77' AND PERECSOID = '9002' "
                                      "AND EVNT_UNIQUEKEY = :k AND IFNULL(INVOLVED_BOOKNO, '') = ''"),
                       {{"k", key}})
                 .toInt(),
             1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT INCIDENTNO || '|' || INCDNT_GENERATED FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k "
                                      "AND PERECSOID = '9002'"),
                       {{"k", key}})
                 .toString(),
             QStringLiteral("JIN26-77|1"));
  }

  // The copy decides on the persons as read before its questions: another
  // workstation that copies a person, adds him to the incident or deletes
  // the event while "Add this inmate to incident report ...?" is on
  // screen, or deletes the event while the person dialog is up, refuses
  // the whole copy (or the person's add) once it is answered: told once,
  // nothing written over what the other workstation stored, nothing
  // stored under an event that is gone; a deleted event's window then
  // turns view-only. On the embedded suite and through FreeTDS.
  void copyRestsOnThePersonsAsAsked_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("sqlServer");
    for (bool sqlServer : {false, true}) {
      const char *suite = sqlServer ? ", SQL Server" : "";
      QTest::addRow("copied elsewhere while asked%s", suite) << "copied" << sqlServer;
      QTest::addRow("added to the incident elsewhere while asked%s", suite) << "incident" << sqlServer;
      QTest::addRow("event deleted while asked%s", suite) << "deleted" << sqlServer;
      QTest::addRow("event deleted while the person dialog is up%s", suite) << "deleted in the dialog" << sqlServer;
    }
  }
  void copyRestsOnThePersonsAsAsked() {
    QFETCH(QString, meanwhile);
    QFETCH(bool, sqlServer);
    if (sqlServer) EVENTS_ON_SQL_SERVER(s, server);
    const QString question = QStringLiteral("Add this inmate to incident report JIN26-77 ?");
    const QString changed =
        QStringLiteral("Another user has changed the persons involved in this event meanwhile. No copy of the event was made.");
    const QString gone = QStringLiteral("This event no longer exists: another user has deleted it. Nothing was saved.");
    const QString key = s->addEvent();
    const bool inDialog = meanwhile == QLatin1String("deleted in the dialog");
    if (!inDialog) {
      s->addPerson(key, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Lena"));
      s->execute(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, EVNT_UNIQUEKEY, UNIQUEKEY) VALUES ('JIN26-77', "
                                ":b, :k, 'INCIDENTOFTHEEVENT0001')"),
                 {{"b", s->book()}, {"k", key}});
    }
    const auto elsewhere = [&] {
      if (meanwhile == QLatin1String("copied")) {
        // The other workstation's own copy for the officer, without the
        // incident.
        s->execute(QStringLiteral("INSERT INTO KREVENT (UNIQUEKEY, LINK_TO_KREVNPER, BOOKNO, ECSOID, EVENTNO, EVENTINT) "
                                  "VALUES ('COPYMADEELSEWHERE00001', :k, '', '9002', '', 0)"),
                   {{"k", key}});
        s->execute(QStringLiteral("UPDATE KREVNPER SET EVNT_GENERATED = 1 WHERE EVNT_UNIQUEKEY = :k AND PERECSOID = '9002'"),
                   {{"k", key}});
      } else if (meanwhile == QLatin1String("incident")) {
        s->execute(QStringLiteral("INSERT INTO KRINCPER (UNIQUEKEY, INCIDENTNO, EVNT_UNIQUEKEY, PERECSOID, PERSONTYPE) "
                                  "VALUES ('PERSONADDEDELSEWHERE01', 'JIN26-77', :k, '9002', 'O')"),
                   {{"k", key}});
        s->execute(QStringLiteral("UPDATE KREVNPER SET INCDNT_GENERATED = 1, INCIDENTNO = 'JIN26-77' WHERE EVNT_UNIQUEKEY "
                                  "= :k AND PERECSOID = '9002'"),
                   {{"k", key}});
      } else {
        // The event with what hangs on it, as a delete of the event takes it.
        for (const char *table : {"KRINCPER", "KRINCIDE", "KREVNPER"})
          s->execute(QStringLiteral("DELETE FROM %1 WHERE EVNT_UNIQUEKEY = :k").arg(QLatin1String(table)), {{"k", key}});
        s->execute(QStringLiteral("DELETE FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", key}});
      }
    };
    s->selectEvent(key);
    if (server) server->clearLog();
    QStringList told;
    const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      told << r.text;
      if (r.text == question) {
        elsewhere();
        return int(hv::ui::mrYes);
      }
      return int(hv::ui::mrOk);
    });
    auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
    QString title;
    bool editOffered = true;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      if (inDialog)
        events_test::addPersonThroughDialog(f, &w, QStringLiteral("O"), QStringLiteral("PERNO"), QStringLiteral("9002"),
                                            elsewhere);
      else
        addPersonCancelled(f, w);
      hv::test::runEventLoop(50);
      title = w.windowTitle();
      editOffered = f.bbSaveEvent->isEnabled();
      if (w.isVisible()) QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    restore.dismiss();
    hv::ui::setMessageResponder(previous);
    const auto count = [&](const QString &sql) { return s->scalar(sql, {{"k", key}}).toInt(); };
    const bool deleted = meanwhile.startsWith(QLatin1String("deleted"));
    QStringList expected;
    if (!inDialog) expected << question;
    expected << (deleted ? gone : changed);
    QCOMPARE(told, expected);
    // The officer's copy and incident person were not made; what the other
    // workstation stored stays as it stored it.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE LINK_TO_KREVNPER = :k")),
             meanwhile == QLatin1String("copied") ? 1 : 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE EVNT_UNIQUEKEY = :k")),
             meanwhile == QLatin1String("incident") ? 1 : 0);
    if (deleted) {
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k")), 0);
      QVERIFY2(title.endsWith(QStringLiteral(" - view only: deleted")), qPrintable(title));
      QVERIFY(!editOffered);
    } else {
      QCOMPARE(s->scalar(QStringLiteral("SELECT IFNULL(EVNT_GENERATED, 0) || '|' || IFNULL(INCDNT_GENERATED, 0) || '|' || "
                                        "IFNULL(INCIDENTNO, '') FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND PERECSOID = "
                                        "'9002'"),
                         {{"k", key}})
                   .toString(),
               meanwhile == QLatin1String("copied") ? QStringLiteral("1|0|") : QStringLiteral("0|1|JIN26-77"));
    }
    if (server) {
      const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
      QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
      QVERIFY(!s->dm().dbJAIL.inTransaction());
    }
  }

  // On the copy an inmate holds of another inmate's event, the persons
  // shown are the source event's: one of them is refused as already
  // listed, a new one joins the source event and gets one copy of it; an
  // incident made from the copy leaves the persons shown; the person the
  // copy was made for is not deleted from it.
  void onACopy_data() {
    QTest::addColumn<QString>("step");
    QTest::addRow("a listed person") << "listed";
    QTest::addRow("a new person") << "new";
    QTest::addRow("an incident") << "incident";
    QTest::addRow("the copy's own person deleted") << "own row";
  }
  void onACopy() {
    QFETCH(QString, step);
    const CopyOfAnEvent c = copyOfAnotherInmatesEvent();
    QVERIFY(!c.source.isEmpty());
    const QString &owner = c.owner, &newPerson = c.newPerson, &source = c.source, &copy = c.copy;
    auto persons = [&](const QString &k) {
      return s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k"), {{"k", k}}).toInt();
    };
    auto copiesOf = [&](const QString &k) {
      return s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE LINK_TO_KREVNPER = :k"), {{"k", k}}).toInt();
    };
    s->selectEvent(copy);
    ScopedMessageResponder boxes({hv::ui::mrYes});
    int shownBefore = 0, shownAfter = 0;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      shownBefore = f.dgrdEVNPer->dataSet()->recordCount();
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      if (step == QLatin1String("incident")) {
        // A change pending, so that the incident's post saves it.
        f.pgctrlEvents->setCurrentIndex(2);
        f.dmmComments->setFocus();
        QTest::keyClicks(f.dmmComments, QStringLiteral(" more"));
        f.pgctrlEvents->setCurrentIndex(0);
        QTest::mouseClick(f.bbAddIncident, Qt::LeftButton);
      } else if (step == QLatin1String("own row")) {
        QVERIFY(f.dgrdEVNPer->dataSet()->locate(QStringLiteral("PERECSOID"), s->person()));
        QTest::mouseClick(f.pbDelInc_Per, Qt::LeftButton);
      } else {
        events_test::addPersonThroughDialog(f, &w, QStringLiteral("I"), QStringLiteral("ECSOID"),
                                            step == QLatin1String("listed") ? owner : newPerson);
      }
      shownAfter = f.dgrdEVNPer->dataSet()->recordCount();
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(shownBefore, 2);
    QCOMPARE(persons(copy), 0);
    QCOMPARE(copiesOf(copy), 0);
    if (step == QLatin1String("listed")) {
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("This person is already on the list.  Please select another. \r\nONE")});
      QCOMPARE(persons(source), 2);
      QCOMPARE(copiesOf(source), 1);
      QCOMPARE(shownAfter, 2);
    } else if (step == QLatin1String("new")) {
      QCOMPARE(boxes.texts(), QStringList{});
      QCOMPARE(persons(source), 3);
      QCOMPARE(copiesOf(source), 2);
      QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE LINK_TO_KREVNPER = :k AND ECSOID = :p"),
                         {{"k", source}, {"p", newPerson}})
                   .toInt(),
               1);
      QCOMPARE(shownAfter, 3);
    } else if (step == QLatin1String("own row")) {
      // Deleting him would delete the copy open in the window: refused,
      // nothing deleted, no audit row.
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("This event is this person's copy of another inmate's event. To "
                                                         "take the person off the event, delete the person from that "
                                                         "inmate's event.")});
      QCOMPARE(persons(source), 2);
      QCOMPARE(copiesOf(source), 1);
      QCOMPARE(s->audits(QStringLiteral("Delete Persons Involved")), 0);
      QCOMPARE(shownAfter, 2);
    } else {
      QCOMPARE(boxes.texts().value(0), kAddIncident);
      QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :k"), {{"k", copy}}).toInt(), 1);
      QCOMPARE(s->scalar(QStringLiteral("SELECT COMMENTS FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", copy}}).toString(),
               QStringLiteral(" more"));
      QCOMPARE(shownAfter, 2);
    }
  }

  // A person added while another inmate's copy of an event is shown
  // belongs to the source event: his row, and the incident person the
  // copy step makes of him when the source event has an incident, carry
  // the source event's number, booking and inmate. An incident made later
  // from the source event, on its own booking, takes him with the others
  // it marks (one stored earlier with the copy's links too), each linked to
  // the source event.
  void personAddedOnACopyBelongsToTheSource_data() {
    QTest::addColumn<bool>("incidentFirst");
    QTest::addRow("the source has an incident") << true;
    QTest::addRow("an incident made later") << false;
  }
  void personAddedOnACopyBelongsToTheSource() {
    QFETCH(bool, incidentFirst);
    const CopyOfAnEvent c = copyOfAnotherInmatesEvent();
    QVERIFY(!c.source.isEmpty());
    const QString &ownerBook = c.ownerBook, &owner = c.owner, &newPerson = c.newPerson, &source = c.source,
                  &copy = c.copy;
    const QString thisPerson = s->person();
    const QString sourceNo =
        s->scalar(QStringLiteral("SELECT EVENTNO FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", source}}).toString();
    if (incidentFirst)
      s->execute(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, ECSOID, EVNT_UNIQUEKEY, LINK_EVNTNO, UNIQUEKEY) "
                                "VALUES ('JIN26-88', :b, :e, :k, :n, 'INCIDENTOFTHESOURCE001')"),
                 {{"b", ownerBook}, {"e", owner}, {"k", source}, {"n", sourceNo}});
    const QString sourceLinks = sourceNo + u'|' + ownerBook + u'|' + owner;
    // A person stored earlier with this booking's links, as the copy's
    // Add Person once stored them (not yet copied when the source has an
    // incident: the copy step then puts him into it).
    s->addPerson(source, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Lena"),
                 {{"EVNT_GENERATED", incidentFirst ? 0 : 1}, {"LINKTOKR", s->book()}, {"LINKINMNI", thisPerson}});

    // On this booking, the copy shown: Add Person takes the new inmate.
    s->selectEvent(copy);
    {
      ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
      s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
        QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
        events_test::addPersonThroughDialog(f, &w, QStringLiteral("I"), QStringLiteral("ECSOID"), newPerson);
        QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
      });
      const QString question = QStringLiteral("Add this inmate to incident report JIN26-88 ?");
      QCOMPARE(boxes.texts(), incidentFirst ? (QStringList{question, question}) : QStringList());
    }
    QCOMPARE(s->scalar(QStringLiteral("SELECT LINKTOEVN || '|' || LINKTOKR || '|' || LINKINMNI || '|' || EVNT_GENERATED "
                                      "FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND PERECSOID = :p"),
                       {{"k", source}, {"p", newPerson}})
                 .toString(),
             sourceLinks + QStringLiteral("|1"));

    if (!incidentFirst) {
      // On the owner's booking, the source event: an incident with its
      // other persons.
      s->openBooking(ownerBook);
      s->selectEvent(source);
      ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
      s->openEvent([&](TfraEvents &f, TfrmDetails &) {
        QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
        QTest::mouseClick(f.bbAddIncident, Qt::LeftButton);
        QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
      });
      QCOMPARE(boxes.texts().value(0), kAddIncident);
    }
    const QString incident = s->scalar(QStringLiteral("SELECT INCIDENTNO FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :k"),
                                       {{"k", source}})
                                 .toString();
    QVERIFY(!incident.isEmpty());
    QCOMPARE(s->scalar(QStringLiteral("SELECT LINKTOEVN || '|' || LINKTOKR || '|' || LINKINMNI FROM KRINCPER WHERE "
                                      "INCIDENTNO = :n AND PERECSOID = :p"),
                       {{"n", incident}, {"p", newPerson}})
                 .toString(),
             sourceLinks);
    // Every person marked as in the incident is in it.
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND INCDNT_GENERATED = 1 "
                                      "AND INCIDENTNO = :n AND PERECSOID NOT IN (SELECT PERECSOID FROM KRINCPER WHERE "
                                      "INCIDENTNO = :n)"),
                       {{"k", source}, {"n", incident}})
                 .toInt(),
             0);
    if (!incidentFirst)
      QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n AND PERECSOID IN (:a, :b, "
                                        ":c)"),
                         {{"n", incident}, {"a", owner}, {"b", thisPerson}, {"c", newPerson}})
                   .toInt(),
               3);
    QCOMPARE(s->scalar(QStringLiteral("SELECT LINKTOEVN || '|' || LINKTOKR || '|' || LINKINMNI FROM KRINCPER WHERE "
                                      "INCIDENTNO = :n AND PERECSOID = '9002'"),
                       {{"n", incident}})
                 .toString(),
             sourceLinks);
  }

  // A save or a copy that fails while persons are added tells the officer
  // once, stores nothing, and keeps what he typed; done again, the person
  // gets one copy.
  void failingCopyShowsOneBox_data() {
    QTest::addColumn<QString>("failing");
    QTest::addRow("the save before the copy") << "save";
    QTest::addRow("the copy") << "copy";
  }
  void failingCopyShowsOneBox() {
    QFETCH(QString, failing);
    const QString key = s->addEvent({{"COMMENTS", "before"}});
    s->addPerson(key, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Lena"));
    if (failing == QLatin1String("copy"))
      s->execute(QStringLiteral("CREATE TRIGGER fail_event_copy BEFORE INSERT ON KREVENT WHEN NEW.LINK_TO_KREVNPER = :k "
                                "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                     .replace(QStringLiteral(":k"), u'\'' + key + u'\''));
    s->selectEvent(key);
    ScopedMessageResponder boxes;
    QStringList first;
    QString pending;
    bool dialogShown = false;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      editComments(f, QStringLiteral("after"));
      if (failing == QLatin1String("save")) hv::test::failWritesTo(QStringLiteral("JAIL.db"));
      hv::test::whenModal(
          [&](QWidget *d) {
            dialogShown = true;
            if (auto *dialog = qobject_cast<TfrmEvnPersonsSelection *>(d)) QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
          },
          &w, 300);
      QTest::mouseClick(f.pbAddInc_Per, Qt::LeftButton);
      hv::test::runEventLoop(400);
      hv::test::stopFailingWrites();
      first = boxes.texts();
      pending = s->dm().qryEvent.fieldByName(QStringLiteral("COMMENTS")).asString();
      boxes.clear();
      if (failing == QLatin1String("copy")) s->execute(QStringLiteral("DROP TRIGGER fail_event_copy"));
      // Again.
      hv::test::whenModal(
          [&](QWidget *d) {
            if (auto *dialog = qobject_cast<TfrmEvnPersonsSelection *>(d)) QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
          },
          &w);
      QTest::mouseClick(f.pbAddInc_Per, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(first.size(), 1);
    QVERIFY2(first.front().endsWith(QLatin1String(" / procedure: TfraEvents.pbAddInc_PerClick")), qPrintable(first.front()));
    QCOMPARE(dialogShown, failing != QLatin1String("save"));
    QCOMPARE(pending, QStringLiteral("after"));
    QCOMPARE(boxes.texts(), QStringList{});
    QCOMPARE(s->scalar(QStringLiteral("SELECT COMMENTS FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", key}}).toString(),
             QStringLiteral("after"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE LINK_TO_KREVNPER = :k"), {{"k", key}}).toInt(), 1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT EVNT_GENERATED FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND PERECSOID = "
                                      "'9002'"),
                       {{"k", key}})
                 .toInt(),
             1);
  }
};

QTEST_MAIN(TestEventCopies)
#include "test_eventcopies.moc"
