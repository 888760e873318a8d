// The incident persons dialog on the demo suite, driven through its real
// windows: the primary inmate needs any level of the right but "XX", a
// person already listed is refused, an inmate added to an incident made
// from an event joins the event's persons and gets a copy of the event
// that keeps its listed location (the incident's links read from the
// database when its row is not open), a person deleted with the form's
// Delete button leaves the incident and its event mark, a failure on the
// way stores nothing, visitors come from the master name index, and Cancel
// is audited.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "foundation/db/dbhelpers.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "record_details/dmKRIncident.h"
#include "record_details/incidents/fmKRIncident.h"
#include "record_details/incidents/fmPersonsSelec.h"
#include "platform/ui/action.h"
#include "platform/ui/modalresult.h"
#include "record_details/personsearch.h"
#include "support/longvalues.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

using events_test::EventSuite;
using hv::ui::ScopedMessageResponder;

namespace {

const QString kPrimaryQuestion = QStringLiteral("Is this the primary inmate for this Incident Report?");
const QString kNoRights = QStringLiteral("No Rights To Add Primary Inmate To Incident Report");
const QString kAlreadyListed = QStringLiteral("This person is already listed, please \r\nselect another one.");

}  // namespace

class TestIncidentPersons : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;
  std::unique_ptr<EventSuite> s;
  int next_ = 0;

  // A new incident of the booking; linked to the event when one is given.
  QString addIncident(const QString &eventKey = QString()) {
    const QString no = QStringLiteral("JINT%1").arg(++next_, 4, 10, QLatin1Char('0'));
    const QString eventNo =
        eventKey.isEmpty()
            ? QString()
            : s->scalar(QStringLiteral("SELECT EVENTNO FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", eventKey}}).toString();
    s->execute(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, ECSOID, EVNT_UNIQUEKEY, LINK_EVNTNO, PRIMARYTYPE, "
                              "REPTONDATE, SHORTDESC, COMPLETED, FACICODE, UNIQUEKEY) VALUES (:n, :b, :e, :k, :en, 'I', "
                              "'2026-12-01 00:00:00', 'Test incident', 0, :f, :u)"),
               {{"n", no},
                {"b", eventKey.isEmpty() ? QString() : s->book()},
                {"e", eventKey.isEmpty() ? QString() : s->person()},
                {"k", eventKey.isEmpty() ? QVariant() : QVariant(eventKey)},
                {"en", eventNo},
                {"f", s->dm().xsFacilityID},
                {"u", QStringLiteral("TESTINCIDENT%1").arg(next_).leftJustified(22, u'0')}});
    TdtmKRIncident &inc = KRIncident();
    inc.xsIncidentNo = no;
    inc.xsUserName = QStringLiteral("DEMO_FA");
    inc.xsFacilityCode = s->dm().xsFacilityID;
    SetParamsAndOpen(&inc.tblIncide, QStringLiteral("INCIDENTNO"), no);
    SetParamsAndOpen(&inc.qryIncPer, QStringLiteral("INCIDENTNO"), no);
    return no;
  }
  void setPrimaryRight(const QString &level) {
    hv::test::ownSql([&] {
      hv::db::Connection c;
      c.setConnectionString(s->rv().karrow().suite().connectionString(QStringLiteral("UserAccess")));
      c.execute(QStringLiteral("DELETE FROM AccessV4 WHERE PerNo = '9001' AND Module = 'JAILINSID' AND Section = "
                               "'ADD_PRIMARY_INM'"));
      if (!level.isEmpty())
        c.execute(QStringLiteral("INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) VALUES ('9001', "
                                 "'JAIL', 'JAILINSID', 'ADD_PRIMARY_INM', :l, 'TestAddPrimaryInmRight')"),
                  {{QStringLiteral("l"), level}});
      return 0;
    });
  }
  // Another inmate at the facility: booking and person number.
  QPair<QString, QString> otherInmate() {
    const auto rs = s->rv().karrow().jail().select(
        QStringLiteral("SELECT TOP 1 BOOKNO, ECSOID FROM KARROW WHERE ISNULL(NAMERELEAS, 0) = 0 AND FACICODE = :f AND "
                       "BOOKNO <> :b AND ECSOID <> :e ORDER BY BOOKNO"),
        {{QStringLiteral("f"), s->dm().xsFacilityID}, {QStringLiteral("b"), s->book()}, {QStringLiteral("e"), s->person()}});
    return {rs.rows.front().value(0).toString(), rs.rows.front().value(1).toString()};
  }
  int count(const QString &sql, const hv::db::ParamValues &p) { return s->scalar(sql, p).toInt(); }

  // Adds a person through the dialog: the kind clicked, OK, then in the
  // search the "search by" choice `field` and `value` typed, and OK. The
  // key the dialog answers; the search's caption in `caption`.
  QString addThroughDialog(QRadioButton *TfrmPersonsSelection::*kind, const QString &field, const QString &value,
                           QString *caption = nullptr, bool cancel = false) {
    QString key = QStringLiteral("not emptied");
    hv::test::whenModal([&, kind](QWidget *d) {
      auto *dialog = qobject_cast<TfrmPersonsSelection *>(d);
      if (!dialog) return;
      hv::test::saveScreenshot(dialog, QStringLiteral("incident-persons-dialog"));
      if (cancel) {
        QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        return;
      }
      QTest::mouseClick(dialog->*kind, Qt::LeftButton);
      hv::test::whenModal(
          [&](QWidget *w) {
            auto *search = qobject_cast<TwwPersonSearchDlg *>(w);
            if (!search) return;
            if (caption) *caption = search->windowTitle();
            search->cboSearchBy->setCurrentIndex(search->cboSearchBy->findData(field));
            QTest::keyClicks(search->edtSearch, value);
            hv::db::DataSet *list = search->grid->dataSet();
            if (!list || list->fieldByName(field).asString().trimmed() != value) {
              QTest::mouseClick(search->btnCancel, Qt::LeftButton);
              return;
            }
            if (value == s->book()) hv::test::saveScreenshot(search, QStringLiteral("incident-persons-search"));
            QTest::mouseClick(search->btnOK, Qt::LeftButton);
          },
          d);
      QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    });
    AddIncidentPerson(KRIncident(), key, nullptr);
    return key;
  }

 private slots:
  void init() { s = std::make_unique<EventSuite>(); }
  void cleanup() {
    if (dtmKRIncident) {
      dtmKRIncident->tblIncide.close();
      dtmKRIncident->qryIncPer.close();
    }
    s.reset();
    server.reset();
  }

  // Made the primary inmate: any level but "XX" may; "XX" and no entry are
  // refused with the rights message and nothing is stored.
  void primaryInmateRight_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("added");
    QTest::addRow("FA") << "FA" << true;
    QTest::addRow("LA") << "LA" << true;
    QTest::addRow("XX") << "XX" << false;
    QTest::addRow("no entry") << "" << false;
  }
  void primaryInmateRight() {
    QFETCH(QString, level);
    QFETCH(bool, added);
    setPrimaryRight(level);
    const QString no = addIncident();
    ScopedMessageResponder boxes({hv::ui::mrYes});
    const QString key = addThroughDialog(&TfrmPersonsSelection::rbInmate, QStringLiteral("BOOKNO"), s->book());
    QCOMPARE(boxes.texts().value(0), kPrimaryQuestion);
    const int persons = count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n"), {{"n", no}});
    const QString primary =
        s->scalar(QStringLiteral("SELECT IFNULL(ECSOID, '') || '|' || IFNULL(BOOKNO, '') FROM KRINCIDE WHERE INCIDENTNO = :n"),
                  {{"n", no}})
            .toString();
    if (added) {
      QCOMPARE(boxes.texts().size(), 1);
      QCOMPARE(persons, 1);
      QCOMPARE(primary, s->person() + u'|' + s->book());
      QCOMPARE(s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRINCPER WHERE INCIDENTNO = :n"), {{"n", no}}).toString(), key);
      QCOMPARE(s->scalar(QStringLiteral("SELECT PERSONTYPE || '|' || INVOLVED_BOOKNO || '|' || LINKINMNI || '|' || LINKTOKR "
                                        "FROM KRINCPER WHERE INCIDENTNO = :n"),
                         {{"n", no}})
                   .toString(),
               QStringLiteral("I|%1|%2|%1").arg(s->book(), s->person()));
      // The open list shows the new person.
      QVERIFY(KRIncident().qryIncPer.locate(QStringLiteral("UNIQUEKEY"), key));
    } else {
      QCOMPARE(boxes.texts(), (QStringList{kPrimaryQuestion, kNoRights}));
      QCOMPARE(persons, 0);
      QCOMPARE(primary, QStringLiteral("|"));
      QVERIFY(key.isEmpty());
    }
  }

  // Not the primary inmate: added without the right, the primary stays.
  void notPrimaryNeedsNoRight() {
    setPrimaryRight(QStringLiteral("XX"));
    const QString no = addIncident();
    ScopedMessageResponder boxes({hv::ui::mrNo});
    const QString key = addThroughDialog(&TfrmPersonsSelection::rbInmate, QStringLiteral("BOOKNO"), s->book());
    QCOMPARE(boxes.texts(), QStringList{kPrimaryQuestion});
    QVERIFY(!key.isEmpty());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n AND PERECSOID = :p"),
                   {{"n", no}, {"p", s->person()}}),
             1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT IFNULL(ECSOID, '') FROM KRINCIDE WHERE INCIDENTNO = :n"), {{"n", no}}).toString(),
             QString());
  }

  // An inmate added to the incident is stored with each text of the
  // booking longer than the incident person's column cut to it: the
  // columns both have by the same name, wider (found from the schema, each
  // filled to its own width).
  void inmateCutToTheColumns() {
    hv::db::Connection jail;
    jail.setConnectionString(s->rv().karrow().suite().connectionString(QStringLiteral("JAIL")));
    const QHash<QString, int> into = hv::test::textColumnWidths(jail, QStringLiteral("KRINCPER"));
    const QHash<QString, int> widths = hv::test::textColumnWidths(jail, QStringLiteral("KARROW"));
    const QStringList wider = hv::test::widerColumns(widths, into, {QStringLiteral("BOOKNO"), QStringLiteral("ECSOID")});
    QVERIFY(!wider.isEmpty());
    for (const QString &column : wider)
      s->execute(QStringLiteral("UPDATE KARROW SET \"%1\" = :v WHERE BOOKNO = :b").arg(column),
                 {{"v", hv::test::namedValue(column, widths.value(column))}, {"b", s->book()}});
    const QString no = addIncident();
    ScopedMessageResponder boxes({hv::ui::mrNo});
    addThroughDialog(&TfrmPersonsSelection::rbInmate, QStringLiteral("BOOKNO"), s->book());
    QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n AND PERECSOID = :p"),
                   {{"n", no}, {"p", s->person()}}) == 1,
             qPrintable(boxes.texts().join(u'|')));
    for (const QString &column : wider) {
      const QString stored =
          s->scalar(QStringLiteral("SELECT IFNULL(\"%1\", '') FROM KRINCPER WHERE INCIDENTNO = :n AND PERECSOID = :p").arg(column),
                    {{"n", no}, {"p", s->person()}})
              .toString();
      QVERIFY2(stored.isEmpty() || stored == hv::test::namedValue(column, widths.value(column)).left(into.value(column)),
               qPrintable(column + QStringLiteral(": ") + stored));
    }
  }

  // An officer added to the incident is stored with each text of his
  // employee row longer than the incident person's column cut to it (a
  // visitor's master name record has no text wider than the person's
  // columns).
  void officerCutToTheColumns() {
    const QString id = QStringLiteral("9002");
    QHash<QString, int> widths, into;
    QStringList wider;
    hv::test::ownSql([&] {
      hv::db::Connection jail, employees;
      jail.setConnectionString(s->rv().karrow().suite().connectionString(QStringLiteral("JAIL")));
      employees.setConnectionString(s->rv().karrow().suite().connectionString(QStringLiteral("EMPMAST")));
      into = hv::test::textColumnWidths(jail, QStringLiteral("KRINCPER"));
      widths = hv::test::textColumnWidths(employees, QStringLiteral("EMPMAST"));
      wider = hv::test::widerColumns(widths, into, {QStringLiteral("PERNO")});
      for (const QString &column : wider)
        employees.execute(QStringLiteral("UPDATE EMPMAST SET \"%1\" = :v WHERE PERNO = :p").arg(column),
                          {{QStringLiteral("v"), hv::test::namedValue(column, widths.value(column))},
                           {QStringLiteral("p"), id}});
      return 0;
    });
    QVERIFY(!wider.isEmpty());
    const QString no = addIncident();
    ScopedMessageResponder boxes({hv::ui::mrNo});
    addThroughDialog(&TfrmPersonsSelection::rbOfficer, QStringLiteral("PERNO"), id);
    QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n AND PERECSOID = :p"),
                   {{"n", no}, {"p", id}}) == 1,
             qPrintable(boxes.texts().join(u'|')));
    for (const QString &column : wider) {
      const QString stored =
          s->scalar(QStringLiteral("SELECT IFNULL(\"%1\", '') FROM KRINCPER WHERE INCIDENTNO = :n AND PERECSOID = :p").arg(column),
                    {{"n", no}, {"p", id}})
              .toString();
      QVERIFY2(stored == hv::test::namedValue(column, widths.value(column)).left(into.value(column)),
               qPrintable(column + QStringLiteral(": ") + stored));
    }
  }

  // A person already listed: the dialog's words, nothing added, no key;
  // for each kind of person.
  void duplicateRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addRow("inmate") << "I";
    QTest::addRow("officer") << "O";
  }
  void duplicateRefused() {
    QFETCH(QString, kind);
    const bool inmate = kind == QLatin1String("I");
    const QString no = addIncident();
    const QString id = inmate ? s->person() : QStringLiteral("9002");
    s->execute(QStringLiteral("INSERT INTO KRINCPER (INCIDENTNO, PERECSOID, PERSONTYPE, LNAME, UNIQUEKEY) VALUES (:n, :p, "
                              ":t, 'LISTED', 'TESTLISTEDPERSON000001')"),
               {{"n", no}, {"p", id}, {"t", kind}});
    ScopedMessageResponder boxes({hv::ui::mrYes});
    const QString key =
        inmate ? addThroughDialog(&TfrmPersonsSelection::rbInmate, QStringLiteral("ECSOID"), id)
               : addThroughDialog(&TfrmPersonsSelection::rbOfficer, QStringLiteral("PERNO"), id);
    QCOMPARE(boxes.texts(), QStringList{kAlreadyListed});
    QVERIFY(key.isEmpty());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n"), {{"n", no}}), 1);
  }

  // The same inmate added by another workstation while the dialog asks
  // whether he is the primary inmate (after the person was chosen, before
  // the addition is stored): refused with the dialog's words, listed once,
  // no key, no audit row of an addition.
  void duplicateAddedElsewhereMeanwhile_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::addRow("embedded") << false;
    // The duplicate read under its key range lock through the FreeTDS driver.
    QTest::addRow("SQL Server") << true;
  }
  void duplicateAddedElsewhereMeanwhile() {
    QFETCH(bool, sqlServer);
    if (sqlServer) {
      [&] { EVENTS_ON_SQL_SERVER(s, server); }();
      if (QTest::currentTestFailed() || !s || !server || !server->ready()) return;
    }
    const QString jail = server ? server->connectionString(QStringLiteral("JAIL"))
                                : s->rv().karrow().suite().connectionString(QStringLiteral("JAIL"));
    const QString no = addIncident();
    QStringList told;
    const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      told << r.text;
      if (r.text != kPrimaryQuestion) return int(hv::ui::mrOk);
      hv::test::ownSql([&] {
        hv::db::Connection other;
        other.setConnectionString(jail);
        other.execute(QStringLiteral("INSERT INTO KRINCPER (INCIDENTNO, PERECSOID, PERSONTYPE, LNAME, UNIQUEKEY) VALUES "
                                     "(:n, :p, 'I', 'ELSEWHERE', 'TESTELSEWHEREPERSON001')"),
                      {{QStringLiteral("n"), no}, {QStringLiteral("p"), s->person()}});
        return 0;
      });
      return int(hv::ui::mrNo);
    });
    auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
    const QString key = addThroughDialog(&TfrmPersonsSelection::rbInmate, QStringLiteral("ECSOID"), s->person());
    QCOMPARE(told, (QStringList{kPrimaryQuestion, kAlreadyListed}));
    QVERIFY(key.isEmpty());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n AND PERECSOID = :p"),
                   {{"n", no}, {"p", s->person()}}),
             1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE KEY1 = :n AND NOTE2 = 'Add Persons Involved'"),
                   {{"n", no}}),
             0);
    // The open list shows the person as stored.
    QVERIFY(KRIncident().qryIncPer.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("TESTELSEWHEREPERSON001")));
    // On SQL Server the duplicate was read under a key range lock.
    if (server) QVERIFY(server->requests().join(u'\n').contains(QLatin1String("UPDLOCK, HOLDLOCK")));
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }

  // An incident made from an event: an added inmate is never asked about
  // the primary inmate, joins the event's persons and gets a copy of the
  // event on his own booking, numbered there, linked to the source and at
  // the same listed location; an officer joins the event's persons only.
  // The incident's links come from its row in the incident module, or,
  // when that row is not open, from the database.
  void linkedEventMirrored_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("incidentOpen");
    QTest::addRow("inmate") << "I" << true;
    QTest::addRow("officer") << "O" << true;
    QTest::addRow("inmate, incident row not open") << "I" << false;
  }
  void linkedEventMirrored() {
    QFETCH(QString, kind);
    QFETCH(bool, incidentOpen);
    const bool inmate = kind == QLatin1String("I");
    const QString location = s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM CFGMOVE ORDER BY DESCRIPT LIMIT 1")).toString();
    QVERIFY(!location.isEmpty());
    const QString eventKey = s->addEvent({{"FK_CFGMOVE", location}, {"LOCATION", "DAYROOM B"}});
    const QString no = addIncident(eventKey);
    if (!incidentOpen) KRIncident().tblIncide.close();
    const auto other = otherInmate();
    const QString id = inmate ? other.second : QStringLiteral("9002");
    const int copiesBefore = count(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = :b"), {{"b", other.first}});
    ScopedMessageResponder boxes;
    QString caption;
    const QString key =
        inmate ? addThroughDialog(&TfrmPersonsSelection::rbInmate, QStringLiteral("BOOKNO"), other.first, &caption)
               : addThroughDialog(&TfrmPersonsSelection::rbOfficer, QStringLiteral("PERNO"), id, &caption);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(caption, inmate ? QStringLiteral("Search For Inmates") : QStringLiteral("Search for Officers"));
    QVERIFY(!key.isEmpty());
    QCOMPARE(s->scalar(QStringLiteral("SELECT EVNT_UNIQUEKEY || '|' || LINKTOEVN || '|' || LINKTOKR || '|' || LINKINMNI FROM "
                                      "KRINCPER WHERE UNIQUEKEY = :k"),
                       {{"k", key}})
                 .toString(),
             eventKey + u'|' +
                 s->scalar(QStringLiteral("SELECT EVENTNO FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", eventKey}}).toString() +
                 u'|' + s->book() + u'|' + s->person());
    QCOMPARE(s->scalar(QStringLiteral("SELECT PERSONTYPE || '|' || INCIDENTNO || '|' || EVNT_GENERATED || INCDNT_GENERATED || "
                                      "'|' || IFNULL(INVOVLED_BOOKNO, '') FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND "
                                      "PERECSOID = :p"),
                       {{"k", eventKey}, {"p", id}})
                 .toString(),
             kind + u'|' + no + QStringLiteral("|11|") + (inmate ? other.first : QString()));
    if (inmate) {
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = :b"), {{"b", other.first}}), copiesBefore + 1);
      QCOMPARE(s->scalar(QStringLiteral("SELECT ECSOID || '|' || FK_CFGMOVE || '|' || LOCATION || '|' || REPOFFNAME || '|' || "
                                        "(EVENTNO = 'EVN' || substr('0000' || EVENTINT, -4)) FROM KREVENT WHERE "
                                        "LINK_TO_KREVNPER = :k AND BOOKNO = :b"),
                         {{"k", eventKey}, {"b", other.first}})
                   .toString(),
               id + u'|' + location + QStringLiteral("|DAYROOM B|Holbrook, Avery J|1"));
    } else {
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE LINK_TO_KREVNPER = :k"), {{"k", eventKey}}), 0);
    }
  }

  // A person who is not the primary inmate, deleted from an incident made
  // from an event with the form's Delete button: after Yes the person
  // leaves the incident, stays among the event's persons no longer marked
  // as in an incident, and the deletion is audited; after No nothing
  // changes.
  void linkedPersonDeleted_data() {
    QTest::addColumn<int>("answer");
    QTest::addRow("Yes") << int(hv::ui::mrYes);
    QTest::addRow("No") << int(hv::ui::mrNo);
  }
  void linkedPersonDeleted() {
    QFETCH(int, answer);
    const bool deleted = answer == hv::ui::mrYes;
    const QString eventKey = s->addEvent();
    const QString no = addIncident(eventKey);
    {
      ScopedMessageResponder adding;
      QVERIFY(!addThroughDialog(&TfrmPersonsSelection::rbOfficer, QStringLiteral("PERNO"), QStringLiteral("9002")).isEmpty());
    }
    const hv::db::ParamValues person{{"k", eventKey}, {"p", QStringLiteral("9002")}};
    const QString flagSql =
        QStringLiteral("SELECT INCDNT_GENERATED FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND PERECSOID = :p");
    QCOMPARE(count(flagSql, person), 1);
    TdtmKRIncident &inc = KRIncident();
    inc.xsAccessLevel = QStringLiteral("FA");
    inc.xbViewOnly = false;
    const int auditsBefore = s->audits(QStringLiteral("Delete Persons Involved"));
    TfrmKRIncident form(inc);
    form.show();
    form.pgcIncident->setCurrentWidget(form.tsPersons);
    QApplication::processEvents();
    QVERIFY(inc.qryIncPer.locate(QStringLiteral("PERECSOID"), QStringLiteral("9002")));
    hv::ui::Action::updateAll();
    QVERIFY(form.btnDeletePerson->isEnabled());
    ScopedMessageResponder boxes({answer});
    QTest::mouseClick(form.btnDeletePerson, Qt::LeftButton);
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().startsWith(QStringLiteral("Delete person: [")) &&
                 boxes.texts().first().endsWith(QStringLiteral("from Incident#: [") + no + QStringLiteral("] ?")),
             qPrintable(boxes.texts().first()));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n AND PERECSOID = '9002'"), {{"n", no}}),
             deleted ? 0 : 1);
    QCOMPARE(count(flagSql, person), deleted ? 0 : 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND PERECSOID = :p"), person), 1);
    QCOMPARE(s->audits(QStringLiteral("Delete Persons Involved")) - auditsBefore, deleted ? 1 : 0);
  }

  // A failure on the way (the event copy cannot be stored): nothing of the
  // person, its event row or the copy is stored, and the officer is told.
  void failureHalfwayWritesNothing() {
    const QString eventKey = s->addEvent();
    const QString no = addIncident(eventKey);
    const auto other = otherInmate();
    s->execute(QStringLiteral("CREATE TRIGGER fail_event_copy BEFORE INSERT ON KREVENT WHEN NEW.LINK_TO_KREVNPER = '%1' "
                              "BEGIN SELECT RAISE(ABORT, 'disk failure'); END")
                   .arg(eventKey));
    ScopedMessageResponder boxes;
    const QString key = addThroughDialog(&TfrmPersonsSelection::rbInmate, QStringLiteral("BOOKNO"), other.first);
    s->execute(QStringLiteral("DROP TRIGGER fail_event_copy"));
    QVERIFY(key.isEmpty());
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().endsWith(QLatin1String(" On TfrmPersonsSelection.AddSelectedPerson")),
             qPrintable(boxes.texts().first()));
    QVERIFY(boxes.texts().first().contains(QLatin1String("disk failure")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n"), {{"n", no}}), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND PERECSOID = :p"),
                   {{"k", eventKey}, {"p", other.second}}),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE LINK_TO_KREVNPER = :k"), {{"k", eventKey}}), 0);
    // The open list does not show a person that is not stored.
    QCOMPARE(KRIncident().qryIncPer.recordCount(), 0);
  }

  // A visitor comes from the master name index with his own number, names
  // and descriptors, in the incident and in the event's persons.
  void visitorAdded() {
    const QString id = s->scalar(QStringLiteral("SELECT VECSOID FROM KRVISIT V JOIN MNI..MNI M ON M.ECSOID = V.VECSOID "
                                                "ORDER BY VECSOID LIMIT 1"))
                           .toString();
    QVERIFY(!id.isEmpty());
    const QString last = s->scalar(QStringLiteral("SELECT LNAME FROM MNI..MNI WHERE ECSOID = :e"), {{"e", id}}).toString();
    const QString eventKey = s->addEvent();
    const QString no = addIncident(eventKey);
    ScopedMessageResponder boxes;
    QString caption;
    const QString key = addThroughDialog(&TfrmPersonsSelection::rbVisitor, QStringLiteral("VECSOID"), id, &caption);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(caption, QStringLiteral("Search for Visitors"));
    QVERIFY(!key.isEmpty());
    QCOMPARE(s->scalar(QStringLiteral("SELECT PERSONTYPE || '|' || PERECSOID || '|' || LNAME FROM KRINCPER WHERE UNIQUEKEY = :k"),
                       {{"k", key}})
                 .toString(),
             QStringLiteral("V|%1|%2").arg(id, last));
    QCOMPARE(s->scalar(QStringLiteral("SELECT PERSONTYPE || '|' || LNAME FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND "
                                      "PERECSOID = :p"),
                       {{"k", eventKey}, {"p", id}})
                 .toString(),
             QStringLiteral("V|") + last);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE LINK_TO_KREVNPER = :k"), {{"k", eventKey}}), 0);
    Q_UNUSED(no);
  }

  // Cancel: no person, no key, and the audit row of the incident.
  void cancelAudited() {
    const QString no = addIncident();
    ScopedMessageResponder boxes;
    const QString key = addThroughDialog(&TfrmPersonsSelection::rbInmate, QString(), QString(), nullptr, true);
    QVERIFY(key.isEmpty());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Cancel Add Persons Involved' AND KEY1 = "
                                  ":n AND EVENT_TABLE = 'KRINCIDE'"),
                   {{"n", no}}),
             1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n"), {{"n", no}}), 0);
  }
};

QTEST_MAIN(TestIncidentPersons)
#include "test_incidentpersons.moc"
