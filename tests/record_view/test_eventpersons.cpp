// The persons involved in an event, through the event window on the demo
// suite: a person already listed is refused, officers and visitors come
// from their own searches, deleting needs the right and takes the
// person's incident copy and event copy along in one transaction with its
// audit row, and the statement editor's caption and saving.
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmEVNPerStatement.h"
#include "record_details/events/fmEvnPersonsSelec.h"
#include "record_view/fmDetails.h"
#include "support/testsql.h"
#include "support/uitest.h"

using events_test::EventSuite;
using hv::ui::ScopedMessageResponder;

class TestEventPersons : public QObject {
  Q_OBJECT
  std::unique_ptr<EventSuite> s;

  int persons(const QString &eventKey) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k"), {{"k", eventKey}}).toInt();
  }
  void revokeDeleteRight() {
    hv::test::ownSql([&] {
      hv::db::Connection c;
      c.setConnectionString(s->rv().karrow().suite().connectionString(QStringLiteral("UserAccess")));
      c.execute(QStringLiteral("DELETE FROM AccessV4 WHERE PerNo = '9001' AND Module = 'KARROW' AND Section = "
                               "'KRDELETEEVENTS'"));
      return 0;
    });
  }
  // Clicks the grid's row of the person.
  static void clickPerson(TfraEvents &f, const QString &personNo) {
    hv::db::DataSet *ds = f.dgrdEVNPer->dataSet();
    QVERIFY(ds->locate(QStringLiteral("PERECSOID"), personNo));
    const int row = ds->recNo();
    const QRect cell = f.dgrdEVNPer->visualRect(f.dgrdEVNPer->model()->index(row, 3));
    QTest::mouseClick(f.dgrdEVNPer->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(ds->fieldByName(QStringLiteral("PERECSOID")).asString(), personNo);
  }
  // Adds a person through the person dialog: the kind, then the search row
  // whose `field` is `value`. The search dialog's caption.
  static QString addThroughDialog(TfraEvents &f, TfrmDetails &w, QRadioButton *TfrmEvnPersonsSelection::*kind,
                                  const QString &field, const QString &value, bool cancelAfter) {
    QString searchCaption;
    hv::test::whenModal(
        [&](QWidget *d) {
          auto *dialog = qobject_cast<TfrmEvnPersonsSelection *>(d);
          if (!dialog) return;
          (dialog->*kind)->setChecked(true);
          hv::test::whenModal(
              [&](QWidget *search) {
                searchCaption = search->windowTitle();
                auto *dlg = qobject_cast<TwwPersonSearchDlg *>(search);
                if (!dlg || !dlg->grid->dataSet()->locate(field, value)) {
                  search->close();
                  return;
                }
                QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
              },
              d);
          QTest::mouseClick(dialog->Button1, Qt::LeftButton);
          if (cancelAfter && dialog->isVisible()) QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        },
        &w);
    QTest::mouseClick(f.pbAddInc_Per, Qt::LeftButton);
    return searchCaption;
  }

 private slots:
  void init() { s = std::make_unique<EventSuite>(); }
  void cleanup() { s.reset(); }

  // A person already on the event is refused with the dialog's own words
  // and the dialog stays for another choice.
  void duplicatePersonRefused() {
    const QString key = s->addEvent();
    s->selectEvent(key);
    ScopedMessageResponder boxes;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      addThroughDialog(f, w, &TfrmEvnPersonsSelection::rbInmate, QStringLiteral("ECSOID"), s->person(), true);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QVERIFY(boxes.texts().contains(QStringLiteral("This person is already on the list.  Please select another. \r\nONE")));
    QCOMPARE(persons(key), 1);
  }

  // Officers and visitors come from their searches with their own
  // numbers; each gets a copy of the event.
  void officerAndVisitorAdded_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addRow("officer") << "O" << "Search for Officers";
    QTest::addRow("visitor") << "V" << "Search for Visitors";
  }
  void officerAndVisitorAdded() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    const bool officer = kind == QLatin1String("O");
    const QString id = officer ? QStringLiteral("9002")
                               : s->scalar(QStringLiteral("SELECT VECSOID FROM KRVISIT V JOIN MNI..MNI M ON M.ECSOID = "
                                                          "V.VECSOID ORDER BY VECSOID LIMIT 1"))
                                     .toString();
    QVERIFY(!id.isEmpty());
    const QString last =
        officer ? QStringLiteral("Marsh")
                : s->scalar(QStringLiteral("SELECT LNAME FROM MNI..MNI WHERE ECSOID = :e"), {{"e", id}}).toString();
    const QString key = s->addEvent();
    s->selectEvent(key);
    ScopedMessageResponder boxes;
    QString got;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      got = addThroughDialog(f, w, officer ? &TfrmEvnPersonsSelection::rbOfficer : &TfrmEvnPersonsSelection::rbVisitor,
                             officer ? QStringLiteral("PERNO") : QStringLiteral("VECSOID"), id, false);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(got, caption);
    QCOMPARE(s->scalar(QStringLiteral("SELECT PERSONTYPE || '|' || LNAME || '|' || IFNULL(INVOVLED_BOOKNO, '') || '|' || "
                                      "EVNT_GENERATED FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND PERECSOID = :p"),
                       {{"k", key}, {"p", id}})
                 .toString(),
             kind + u'|' + last + QStringLiteral("||1"));
    // The copy of an event for someone without a booking: no booking, no
    // number, the person's own number, the source's key.
    QCOMPARE(s->scalar(QStringLiteral("SELECT IFNULL(BOOKNO, '') || '|' || IFNULL(EVENTNO, '') || '|' || EVENTINT FROM "
                                      "KREVENT WHERE LINK_TO_KREVNPER = :k AND ECSOID = :p"),
                       {{"k", key}, {"p", id}})
                 .toString(),
             QStringLiteral("||0"));
    QCOMPARE(s->audits(QStringLiteral("View Event Persons Involved")), 1);
  }

  // Without the delete right: the rights message, no row gone, no audit row.
  void deleteNeedsTheRight() {
    revokeDeleteRight();
    const QString key = s->addEvent();
    s->addPerson(key, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Lena"));
    s->selectEvent(key);
    ScopedMessageResponder boxes({hv::ui::mrYes});
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      clickPerson(f, QStringLiteral("9002"));
      QTest::mouseClick(f.pbDelInc_Per, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("You do not have access to delete events.")});
    QCOMPARE(persons(key), 2);
    QCOMPARE(s->audits(QStringLiteral("Delete Persons Involved")), 0);
  }

  // A person with an incident copy and an event copy: Yes deletes all
  // three with the audit row; a delete that fails halfway leaves all
  // three and no audit row; No leaves everything.
  void deleteTakesTheCopiesAlong_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("deleted");
    QTest::addRow("yes") << int(hv::ui::mrYes) << false << true;
    QTest::addRow("yes, failing halfway") << int(hv::ui::mrYes) << true << false;
    QTest::addRow("no") << int(hv::ui::mrNo) << false << false;
  }
  void deleteTakesTheCopiesAlong() {
    QFETCH(int, answer);
    QFETCH(bool, fails);
    QFETCH(bool, deleted);
    const QString key = s->addEvent();
    s->addPerson(key, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Lena"),
                 {{"EVNT_GENERATED", 1}, {"INCDNT_GENERATED", 1}});
    s->execute(QStringLiteral("INSERT INTO KRINCPER (EVNT_UNIQUEKEY, PERECSOID, PERSONTYPE, INCIDENTNO, UNIQUEKEY) VALUES "
                              "(:k, '9002', 'O', 'JIN-T', 'INCIDENTPERSONCOPY0001')"),
               {{"k", key}});
    s->execute(QStringLiteral("INSERT INTO KREVENT (EVENTNO, EVENTINT, BOOKNO, ECSOID, LINK_TO_KREVNPER, UNIQUEKEY) VALUES "
                              "('', 0, '', '9002', :k, 'EVENTCOPYFOROFFICER001')"),
               {{"k", key}});
    if (fails)
      s->execute(QStringLiteral("CREATE TRIGGER fail_copy_delete BEFORE DELETE ON KREVENT WHEN OLD.UNIQUEKEY = "
                                "'EVENTCOPYFOROFFICER001' BEGIN SELECT RAISE(ABORT, 'disk failure'); END"));
    s->selectEvent(key);
    ScopedMessageResponder boxes({answer});
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      clickPerson(f, QStringLiteral("9002"));
      QTest::keyClick(f.dgrdEVNPer, Qt::Key_Delete);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QVERIFY2(boxes.texts().value(0).startsWith(QLatin1String("Delete person: [Marsh, Lena ]  from Event#: [")),
             qPrintable(boxes.texts().value(0)));
    if (fails) QVERIFY(boxes.texts().value(1).endsWith(QLatin1String(" / Procedure : TdtmKarrow.DeleteIncPerson")));
    const int left = deleted ? 0 : 1;
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND PERECSOID = '9002'"),
                       {{"k", key}})
                 .toInt(),
             left);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE UNIQUEKEY = 'INCIDENTPERSONCOPY0001'")).toInt(), left);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE UNIQUEKEY = 'EVENTCOPYFOROFFICER001'")).toInt(), left);
    QCOMPARE(s->audits(QStringLiteral("Delete Persons Involved")), deleted ? 1 : 0);
    QCOMPARE(persons(key), deleted ? 1 : 2);
  }

  // The statement editor's caption names the person and the event; closed
  // without typing it writes nothing, edited it saves with its audit row.
  void statement_data() {
    QTest::addColumn<bool>("edit");
    QTest::addRow("looked at") << false;
    QTest::addRow("edited") << true;
  }
  void statement() {
    QFETCH(bool, edit);
    const QString key = s->addEvent();
    s->addPerson(key, QStringLiteral("I"), QStringLiteral("MNI-DOE"), QStringLiteral("DOE"), QStringLiteral("JOHN"),
                 {{"MNAME", "A"}, {"LINKTOEVN", "EVN0001"}});
    s->selectEvent(key);
    QString caption, closeCaption;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      clickPerson(f, QStringLiteral("MNI-DOE"));
      hv::test::whenModal(
          [&](QWidget *d) {
            auto *editor = qobject_cast<TfrmEVNPerStatement *>(d);
            if (!editor) return;
            caption = editor->windowTitle();
            if (edit) {
              QTest::mouseClick(editor->btnEdit, Qt::LeftButton);
              QTest::keyClicks(editor->reStatement, QStringLiteral("I saw it."));
            }
            closeCaption = editor->btnSaveExit->text();
            QTest::mouseClick(editor->btnSaveExit, Qt::LeftButton);
          },
          &w);
      QTest::mouseClick(f.pbIncState, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(caption, QStringLiteral("STATEMENT FROM DOE, JOHN A . EVENT NUMBER [EVN0001 ]"));
    QCOMPARE(closeCaption, edit ? QStringLiteral("Save && E&xit") : QStringLiteral("&Close"));
    QCOMPARE(s->audits(QStringLiteral("Update Event Person Statement")), edit ? 1 : 0);
    QCOMPARE(s->audits(QStringLiteral("View Event Person Statement")), 1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT IFNULL(STATEMENT, '') FROM KREVNPER WHERE PERECSOID = 'MNI-DOE'")).toString(),
             edit ? QStringLiteral("I saw it.") : QString());
  }
};

QTEST_MAIN(TestEventPersons)
#include "test_eventpersons.moc"
