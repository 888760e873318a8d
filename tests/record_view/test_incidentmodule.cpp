// The incident data module on the demo suite: an incident made from an
// event (its link, its inmate's whole name, the reporting officer's names,
// the event's persons), an event that has one already, a number the
// number service cannot give, the primary inmate and persons' links
// updated with bound values, the inmate search list without expunged
// names, a juvenile's incident hidden from an officer without the right,
// and the module's lists (events without an incident, the jail history,
// an event's disciplinary reports, the incident types).
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "foundation/db/dbhelpers.h"
#include "record_details/dmKRIncident.h"
#include "support/testsql.h"

using events_test::EventSuite;
using hv::ui::ScopedMessageResponder;

namespace {

const QString kLinked = QStringLiteral(
    "This incident is linked to the Global Incident Reports.\r\n\r\nDo you want to view this report for edit?");
const QString kExportOthers = QStringLiteral(
    "There are other persons involved on this Event in addition to the primary one \r\n do you want to export them to "
    "the Incident Report?");

}  // namespace

class TestIncidentModule : public QObject {
  Q_OBJECT
  std::unique_ptr<EventSuite> s;

  TIncidentFromEventData data(const QString &eventKey) {
    TIncidentFromEventData d;
    d.EventUniqueKey = eventKey;
    d.BookNo = s->book();
    d.MNINo = s->person();
    d.EventNo = s->scalar(QStringLiteral("SELECT EVENTNO FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", eventKey}}).toString();
    d.UserName = QStringLiteral("DEMO_FA");
    d.AccessLevel = QStringLiteral("FA");
    d.LName = QStringLiteral("DOE");
    d.FName = QStringLiteral("JOHN");
    d.MName = QStringLiteral("A");
    d.RepOffName = QStringLiteral("Holbrook, Avery J");
    d.RepOffNo = QStringLiteral("9001");
    d.Hair = QStringLiteral("BRO");
    d.Eyes = QStringLiteral("BLU");
    d.Weight = 180;
    d.FacilityID = s->dm().xsFacilityID;
    d.Narrative = QStringLiteral("EVENT COMMENTS: test");
    d.ReportedOnDate = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    return d;
  }
  int incidents(const QString &eventKey) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :k"), {{"k", eventKey}}).toInt();
  }
  QVariant incidentValue(const QString &eventKey, const char *column) {
    return s->scalar(QStringLiteral("SELECT %1 FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :k").arg(QLatin1String(column)),
                     {{"k", eventKey}});
  }
  void cfg(const QString &sql) {
    hv::db::Connection c;
    c.setConnectionString(s->rv().karrow().suite().cfgConnectionString());
    hv::test::ownSql([&] { c.execute(sql); });
  }

  // No incident, no incident person and no event person marked for the
  // event's new incident.
  void nothingStored(const QString &key, int incidentsBefore) {
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE")).toInt(), incidentsBefore);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE EVNT_UNIQUEKEY = :k"), {{"k", key}}).toInt(), 0);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND INCDNT_GENERATED = 1"),
                       {{"k", key}})
                 .toInt(),
             0);
  }

 private slots:
  void init() { s = std::make_unique<EventSuite>(); }
  void cleanup() { s.reset(); }

  // A new incident carries the event's link, the whole name without a
  // blank after the comma, the officer's names from his employee row (none
  // when no employee has the name) and the inmate as its first person.
  void incidentFromEvent_data() {
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("officer");
    QTest::addColumn<QString>("allName");
    QTest::addColumn<QString>("officerLast");
    QTest::addRow("short name, known officer") << "DOE" << "JOHN" << "A" << "Holbrook, Avery J" << "DOE,JOHN A" << "Holbrook";
    QTest::addRow("long name, unknown officer")
        << "WORTHINGTON-SMYTHERS" << "MAXIMILIANALEXA" << "BARTHOLOMEWJOHN" << "Nobody, Known"
        << "WORTHINGTON-SMYTHERS,MAXIMILIANALEXA BARTHOLOMEWJOHN" << "";
  }
  void incidentFromEvent() {
    QFETCH(QString, last);
    QFETCH(QString, first);
    QFETCH(QString, middle);
    QFETCH(QString, officer);
    QFETCH(QString, allName);
    QFETCH(QString, officerLast);
    const QString key = s->addEvent();
    TIncidentFromEventData d = data(key);
    d.LName = last;
    d.FName = first;
    d.MName = middle;
    d.RepOffName = officer;
    ScopedMessageResponder boxes;
    QVERIFY2(KRIncident().AddIncidentFromOutside(d), qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(incidents(key), 1);
    QCOMPARE(incidentValue(key, "INMATEALLNAME").toString(), allName);
    QCOMPARE(incidentValue(key, "REPTOFFLNAME").toString(), officerLast);
    QCOMPARE(incidentValue(key, "LINK_EVNTNO").toString(), d.EventNo);
    QCOMPARE(incidentValue(key, "PRIMARYTYPE").toString(), QStringLiteral("I"));
    QCOMPARE(incidentValue(key, "BOOKNO").toString(), s->book());
    const QString number = incidentValue(key, "INCIDENTNO").toString();
    QVERIFY(number.startsWith(QLatin1String("JIN")));
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n AND PERECSOID = :p AND "
                                      "EVNT_UNIQUEKEY = :k AND INVOLVED_BOOKNO = :b"),
                       {{"n", number}, {"p", s->person()}, {"k", key}, {"b", s->book()}})
                 .toInt(),
             1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT INCDNT_GENERATED FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND PERSONTYPE = 'I'"),
                       {{"k", key}})
                 .toInt(),
             1);
    // The incident window comes with a later version: the officer is told.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("The incident report window is not available in this version.")});
  }

  // An event that has an incident already asks before anything happens;
  // No opens nothing and makes no second incident.
  void eventWithIncidentAsks() {
    const QString key = s->addEvent();
    {
      ScopedMessageResponder boxes;
      QVERIFY(KRIncident().AddIncidentFromOutside(data(key)));
    }
    ScopedMessageResponder no({hv::ui::mrNo});
    QVERIFY(!KRIncident().AddIncidentFromOutside(data(key)));
    QCOMPARE(no.texts(), QStringList{kLinked});
    QCOMPARE(incidents(key), 1);
  }

  // The event's other persons go along when the officer says so, each with
  // its own descriptors; refused, only the inmate is in the incident.
  void otherPersonsExported_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("persons");
    QTest::addRow("exported") << int(hv::ui::mrYes) << 3;
    QTest::addRow("not exported") << int(hv::ui::mrNo) << 1;
  }
  void otherPersonsExported() {
    QFETCH(int, answer);
    QFETCH(int, persons);
    const QString key = s->addEvent();
    s->addPerson(key, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Lena"),
                 {{"HAIR", "RED"}, {"EYES", "GRN"}});
    s->addPerson(key, QStringLiteral("V"), QStringLiteral("VIS0001"), QStringLiteral("Visitor"), QStringLiteral("Vera"),
                 {{"HAIR", "BLK"}});
    ScopedMessageResponder boxes({answer});
    QVERIFY(KRIncident().AddIncidentFromOutside(data(key)));
    QCOMPARE(boxes.texts().first(), kExportOthers);
    const QString number = incidentValue(key, "INCIDENTNO").toString();
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n"), {{"n", number}}).toInt(), persons);
    if (persons > 1) {
      QCOMPARE(s->scalar(QStringLiteral("SELECT HAIR || EYES FROM KRINCPER WHERE INCIDENTNO = :n AND PERECSOID = '9002'"),
                         {{"n", number}})
                   .toString(),
               QStringLiteral("REDGRN"));
      QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND INCIDENTNO = :n AND "
                                        "INCDNT_GENERATED = 1"),
                         {{"k", key}, {"n", number}})
                   .toInt(),
               3);
    }
  }

  // A failing export of the event's other persons takes the new incident
  // back and is reported once, naming the export.
  void failingExportReportedOnce() {
    const QString key = s->addEvent();
    s->addPerson(key, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Lena"), {});
    s->execute(QStringLiteral("CREATE TRIGGER failExport BEFORE INSERT ON KRINCPER WHEN NEW.PERECSOID = '9002' BEGIN "
                              "SELECT RAISE(ABORT, 'the export failed'); END"));
    const int before = s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE")).toInt();
    ScopedMessageResponder boxes({hv::ui::mrYes});
    QVERIFY(!KRIncident().AddIncidentFromOutside(data(key)));
    s->execute(QStringLiteral("DROP TRIGGER failExport"));
    QCOMPARE(boxes.texts().size(), 2);
    QCOMPARE(boxes.texts().first(), kExportOthers);
    QVERIFY2(boxes.texts().last().contains(QLatin1String("the export failed")), qPrintable(boxes.texts().last()));
    QVERIFY2(boxes.texts().last().endsWith(QLatin1String(" / Procedure : TdtmKRIncident.ExportPersonsInvolveOnEventToIncident")),
             qPrintable(boxes.texts().last()));
    nothingStored(key, before);
  }

  // A number the number service cannot give stops the new incident with
  // the module's warning: no incident, no person, no number stored.
  void failingNumberWritesNothing() {
    const QString key = s->addEvent();
    cfg(QStringLiteral("UPDATE CfgNextNumber SET NUMBERFORMAT = 'BAD' WHERE TYPE = 'JIN'"));
    const int before = s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE")).toInt();
    ScopedMessageResponder boxes;
    QVERIFY(!KRIncident().AddIncidentFromOutside(data(key)));
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().endsWith(QLatin1String(" / Procedure : TdtmKRIncident.AddIncidentFromOutside")),
             qPrintable(boxes.texts().first()));
    nothingStored(key, before);
  }

  // The primary inmate and the persons' links take the values as given:
  // a quote stays a quote, empty values store empty texts.
  void primaryInmateStoredIntact_data() {
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("book");
    QTest::addRow("O'BRIEN") << "O'BRIEN" << "B-1";
    QTest::addRow("cleared") << "" << "";
  }
  void primaryInmateStoredIntact() {
    QFETCH(QString, last);
    QFETCH(QString, book);
    const QString key = s->addEvent();
    {
      ScopedMessageResponder boxes;
      QVERIFY(KRIncident().AddIncidentFromOutside(data(key)));
    }
    const QString number = incidentValue(key, "INCIDENTNO").toString();
    TdtmKRIncident &m = KRIncident();
    QVERIFY(m.GoUpdatePrimaryInmateOnIncidentReport(book, book, last, last, last, QStringLiteral("I"), number));
    QVERIFY(m.GoUpdateIncidentPersonsLink(number, book, book));
    QCOMPARE(incidentValue(key, "INMATELNAME"), QVariant(last));
    QVERIFY(!incidentValue(key, "ECSOID").isNull());
    QCOMPARE(incidentValue(key, "BOOKNO").toString(), book);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n AND LINKTOKR = :b AND "
                                      "LINKINMNI = :b"),
                       {{"n", number}, {"b", book}})
                 .toInt(),
             1);
  }

  // The inmate search list leaves out expunged names, current or all
  // bookings.
  // The module's lists: the booking's events without an incident, the
  // jail history, an event's disciplinary reports with plea and finding
  // spelled out, the incident types by name.
  void lists() {
    TdtmKRIncident &inc = KRIncident();
    const QString linked = s->addEvent();
    const QString free = s->addEvent();
    s->execute(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, ECSOID, EVNT_UNIQUEKEY, LINK_EVNTNO, UNIQUEKEY) "
                              "SELECT 'JINTEST0001', BOOKNO, ECSOID, UNIQUEKEY, EVENTNO, 'TESTINCIDENT0000000001' FROM KREVENT "
                              "WHERE UNIQUEKEY = :k"),
               {{"k", linked}});
    const hv::db::ParamValues booking{{"b", s->book()}, {"e", s->person()}};
    inc.qryInmateEvents.close();
    inc.qryInmateEvents.paramByName(QStringLiteral("BOOKNO")).value = s->book();
    inc.qryInmateEvents.paramByName(QStringLiteral("ECSOID")).value = s->person();
    inc.qryInmateEvents.open();
    QStringList events;
    for (inc.qryInmateEvents.first(); !inc.qryInmateEvents.eof(); inc.qryInmateEvents.next())
      events << inc.qryInmateEvents.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    QVERIFY(events.contains(free));
    QVERIFY(!events.contains(linked));
    QCOMPARE(events.size(), s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT E WHERE BOOKNO = :b AND ECSOID = :e AND "
                                                     "EVENTNO NOT IN (SELECT LINK_EVNTNO FROM KRINCIDE WHERE BOOKNO = :b AND "
                                                     "LINK_EVNTNO IS NOT NULL)"),
                                            booking)
                                .toInt());
    inc.qryInmateEvents.close();

    inc.qryJailHistory.open();
    QCOMPARE(inc.qryJailHistory.recordCount(), s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRHISTO")).toInt());
    inc.qryJailHistory.close();

    s->execute(QStringLiteral("INSERT INTO KRDISPLN (BOOKNO, EVENTNO, DISPLNINT, RULE_NUM, LINKEVENT_UNIQUEKEY, "
                              "INMATE_PLEA_GUILTY, COMMITTEE_FIND_NOTGUILTY, UNIQUEKEY) VALUES (:b, 'EVNT1', 9901, 'R-12', :k, "
                              "1, 1, 'TESTDISPLN000000000001'), (:b, 'EVNT1', 9902, 'R-13', :k, 0, 0, 'TESTDISPLN000000000002')"),
               {{"b", s->book()}, {"k", free}});
    SetParamsAndOpen(&inc.qryMainGridDispln, QStringLiteral("LINKEVENT_UNIQUEKEY"), free);
    QStringList reports;
    for (inc.qryMainGridDispln.first(); !inc.qryMainGridDispln.eof(); inc.qryMainGridDispln.next())
      reports << inc.qryMainGridDispln.fieldByName(QStringLiteral("RULE_NUM")).asString() + u'|' +
                     inc.qryMainGridDispln.fieldByName(QStringLiteral("InmatePlea")).asString() + u'|' +
                     inc.qryMainGridDispln.fieldByName(QStringLiteral("CommitteeFind")).asString();
    reports.sort();
    QCOMPARE(reports, (QStringList{QStringLiteral("R-12|Guilty|Not Guilty"), QStringLiteral("R-13|No Answer|No Answer")}));
    inc.qryMainGridDispln.close();

    inc.tblCfgIncidentTypesForSearch.open();
    QStringList types;
    for (inc.tblCfgIncidentTypesForSearch.first(); !inc.tblCfgIncidentTypesForSearch.eof(); inc.tblCfgIncidentTypesForSearch.next())
      types << inc.tblCfgIncidentTypesForSearch.fieldByName(QStringLiteral("Description")).asString();
    QStringList stored = s->scalar(QStringLiteral("SELECT group_concat(Description, '|') FROM (SELECT Description FROM "
                                                  "CfgIncidentTypes ORDER BY Description)"))
                             .toString()
                             .split(u'|');
    QCOMPARE(types, stored);
    inc.tblCfgIncidentTypesForSearch.close();
  }

  void searchListLeavesOutExpunged_data() {
    QTest::addColumn<bool>("allBookings");
    QTest::addRow("current") << false;
    QTest::addRow("all") << true;
  }
  void searchListLeavesOutExpunged() {
    QFETCH(bool, allBookings);
    s->execute(QStringLiteral("UPDATE KARROW SET LNAME = 'EXPUNGED' WHERE BOOKNO = :b"), {{"b", s->book()}});
    TdtmKRIncident &m = KRIncident();
    m.xsFacilityCode = s->dm().xsFacilityID;
    m.LoadInmateSearchList(allBookings);
    QVERIFY(m.tblKarrow.recordCount() > 0);
    QVERIFY(!m.tblKarrow.locate(QStringLiteral("BOOKNO"), s->book()));
  }

  // A juvenile's incident is hidden from an officer without the juvenile
  // right, and from one whose right cannot be told.
  void juvenileMasking_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("masked");
    QTest::addRow("right") << "DEMO_FA" << "FA" << false;
    QTest::addRow("no right") << "DEMO_NOJUV" << "XX" << true;
    QTest::addRow("unknown officer") << "NOBODY" << "XX" << true;
    QTest::addRow("no officer") << "" << "XX" << true;
  }
  void juvenileMasking() {
    QFETCH(QString, user);
    QFETCH(QString, access);
    QFETCH(bool, masked);
    const QString key = s->addEvent();
    {
      ScopedMessageResponder boxes;
      QVERIFY(KRIncident().AddIncidentFromOutside(data(key)));
    }
    s->execute(QStringLiteral("UPDATE KARROW SET JUVENILE = 1 WHERE BOOKNO = :b"), {{"b", s->book()}});
    TdtmKRIncident &m = KRIncident();
    m.xsUserName = user;
    m.ReadJuvenileAccess();
    QCOMPARE(m.xsJuvenileAccess, access);
    SetParamsAndOpen(&m.tblIncide, QStringLiteral("INCIDENTNO"), incidentValue(key, "INCIDENTNO"));
    QCOMPARE(m.IncidentMaskedForJuvenile(), masked);
    s->execute(QStringLiteral("UPDATE KARROW SET JUVENILE = 0 WHERE BOOKNO = :b"), {{"b", s->book()}});
    m.tblIncide.refresh();
    QVERIFY(!m.IncidentMaskedForJuvenile());
  }

  // The audit log's dataset reads the newest rows the suite's way and the
  // module's audit row names the incident module.
  void auditRow() {
    TdtmKRIncident &m = KRIncident();
    m.xsUserName = QStringLiteral("DEMO_FA");
    m.WriteJailIncidentTransLog(QStringLiteral("JIN-X"), QString(), QString(), QStringLiteral("View Inst. Charge"),
                                QStringLiteral("IncChrg"), etView);
    QCOMPARE(s->scalar(QStringLiteral("SELECT NOTE1 || '/' || USER_ID || '/' || USER_KEY FROM JAILTRANSLOG WHERE KEY1 = "
                                      "'JIN-X'"))
                 .toString(),
             QStringLiteral("Jail Incident Module/DEMO_FA/9001"));
  }
};

QTEST_MAIN(TestIncidentModule)
#include "test_incidentmodule.moc"
