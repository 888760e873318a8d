// The persons involved in an event, through the event window on the demo
// suite: a person already listed is refused, officers and visitors come
// from their own searches, deleting needs the right and takes the
// person's incident copy and event copy along in one transaction with its
// audit row, and the statement editor's caption and saving.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "tds/tdstestserver.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmEVNPerStatement.h"
#include "record_details/events/fmEvnPersonsSelec.h"
#include "record_details/personsearch.h"
#include "record_view/fmDetails.h"
#include "support/foreignlock.h"
#include "support/otherworkstation.h"
#include "support/longvalues.h"
#include "support/sessioncheckpause.h"
#include "support/testsql.h"
#include "support/uitest.h"

using events_test::EventSuite;
using hv::ui::ScopedMessageResponder;

class TestEventPersons : public QObject {
  Q_OBJECT
  std::unique_ptr<EventSuite> s;
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server row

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
  // Opens the selected event, Edit Record, and the statement of the person
  // `personNo` by the Statement button; `act` runs on the statement editor,
  // which it closes. The event window is then left by Cancel.
  void onStatement(const QString &personNo, const std::function<void(TfrmEVNPerStatement &)> &act) {
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      clickPerson(f, personNo);
      hv::test::whenModal(
          [&](QWidget *d) {
            if (auto *editor = qobject_cast<TfrmEVNPerStatement *>(d)) act(*editor);
          },
          &w);
      QTest::mouseClick(f.pbIncState, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
  }
 private slots:
  void init() { s = std::make_unique<EventSuite>(); }
  void cleanup() {
    s.reset();
    server.reset();  // after the suite's modules, which sign out through it
  }

  // A person already on the event is refused with the dialog's own words
  // and the dialog stays for another choice.
  void duplicatePersonRefused() {
    const QString key = s->addEvent();
    s->selectEvent(key);
    ScopedMessageResponder boxes;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      events_test::addPersonThroughDialog(f, &w, QStringLiteral("I"), QStringLiteral("ECSOID"), s->person());
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QVERIFY(boxes.texts().contains(QStringLiteral("This person is already on the list.  Please select another. \r\nONE")));
    QCOMPARE(persons(key), 1);
  }

  // Another workstation adds the same officer to the event while this one
  // has the person dialog up (its list read before): choosing him is
  // refused with the dialog's own words, once, on the persons as stored;
  // he is on the event once, the list shows him, and the dialog stays for
  // another choice (then cancelled). On the embedded suite and on SQL
  // Server through the FreeTDS driver.
  void personAddedElsewhereMeanwhileIsNotAddedTwice_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::addRow("embedded suite") << false;
    QTest::addRow("SQL Server") << true;
  }
  void personAddedElsewhereMeanwhileIsNotAddedTwice() {
    QFETCH(bool, sqlServer);
    if (sqlServer) EVENTS_ON_SQL_SERVER(s, server);
    const QString key = s->addEvent();
    s->selectEvent(key);
    auto officerRows = [&] {
      return s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND PERECSOID = '9002'"),
                       {{"k", key}})
          .toInt();
    };
    ScopedMessageResponder boxes;
    bool listedAfter = false;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      events_test::addPersonThroughDialog(f, &w, QStringLiteral("O"), QStringLiteral("PERNO"), QStringLiteral("9002"), [&] {
        s->addPerson(key, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Dana"));
      });
      listedAfter = s->dm().qryEvnPer.locate(QStringLiteral("PERECSOID"), QStringLiteral("9002"));
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(boxes.texts().filter(QStringLiteral("This person is already on the list.")),
             QStringList{QStringLiteral("This person is already on the list.  Please select another. \r\nONE")});
    QVERIFY2(boxes.texts().filter(QStringLiteral("More than one record found.")).isEmpty(),
             qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(officerRows(), 1);
    QVERIFY(listedAfter);
    if (server) {
      const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
      QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
  }

  // The persons grid: the Incident column shows the image of a person
  // copied into the incident report (11) or given a copy of the event
  // (12) and nothing for others; every cell takes the colour of the
  // person's type, except the owner's Entry Date, grey with black text.
  void gridImagesAndColours() {
    const QString key = s->addEvent();
    s->addPerson(key, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Lena"),
                 {{"EVNT_GENERATED", 1}});
    s->addPerson(key, QStringLiteral("V"), QStringLiteral("VIS-0001"), QStringLiteral("Vale"), QStringLiteral("Vera"),
                 {{"EVNT_GENERATED", 1}, {"INCDNT_GENERATED", 1}});
    s->addPerson(key, QStringLiteral("I"), QStringLiteral("MNI-NEW"), QStringLiteral("New"), QStringLiteral("Ned"));
    s->selectEvent(key);
    struct Seen {
      QColor dateBack, dateText, nameText;
      qint64 image = 0;
      bool drawn = false;
    };
    QHash<QString, Seen> seen;
    qint64 incidentImage = 0, copyImage = 0;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      w.resize(1024, 740);
      hv::ui::DataGrid *g = f.dgrdEVNPer;
      hv::db::DataSet *ds = g->dataSet();
      QCOMPARE(ds->recordCount(), 4);
      incidentImage = f.imlPersons.value(11).cacheKey();
      copyImage = f.imlPersons.value(12).cacheKey();
      const int image = g->columnOfField(QStringLiteral("imgflag")), date = g->columnOfField(QStringLiteral("ST_DATE")),
                last = g->columnOfField(QStringLiteral("LNAME"));
      // The grid as painted, with no row selected.
      g->clearSelection();
      g->setCurrentIndex(QModelIndex());
      QApplication::processEvents();
      const QImage painted = g->viewport()->grab().toImage();
      for (int row = 0; row < ds->recordCount(); ++row) {
        const QString person = ds->valueAt(row, ds->fieldByName(QStringLiteral("PERECSOID")).index()).toString();
        Seen &v = seen[person];
        const hv::ui::CellStyle d = g->cellStyle(row, date, false), n = g->cellStyle(row, last, false);
        v.dateBack = d.background;
        v.dateText = d.foreground;
        v.nameText = n.foreground;
        v.image = g->cellImage(row, image).isNull() ? 0 : g->cellImage(row, image).cacheKey();
        // Something other than the background is drawn in the cell.
        const QRect cell = g->visualRect(g->model()->index(row, image)).adjusted(1, 1, -2, -2);
        const QColor base = painted.pixelColor(cell.topLeft() + QPoint(1, 1));
        for (int x = cell.left(); x <= cell.right() && !v.drawn; ++x)
          for (int y = cell.top(); y <= cell.bottom() && !v.drawn; ++y) v.drawn = painted.pixelColor(x, y) != base;
      }
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QVERIFY(incidentImage != 0 && copyImage != 0 && incidentImage != copyImage);
    const QColor grey(128, 128, 128), black(0, 0, 0), red(255, 0, 0), green(0, 128, 0), navy(0, 0, 128);
    // The owner.
    QCOMPARE(seen[s->person()].dateBack, grey);
    QCOMPARE(seen[s->person()].dateText, black);
    QCOMPARE(seen[s->person()].nameText, red);
    QCOMPARE(seen[s->person()].image, copyImage);
    // The others, in their colours everywhere.
    QCOMPARE(seen[QStringLiteral("9002")].dateText, green);
    QCOMPARE(seen[QStringLiteral("9002")].nameText, green);
    QVERIFY(seen[QStringLiteral("9002")].dateBack != grey);
    QCOMPARE(seen[QStringLiteral("9002")].image, copyImage);
    QVERIFY(seen[QStringLiteral("9002")].drawn);
    QCOMPARE(seen[QStringLiteral("VIS-0001")].dateText, navy);
    QCOMPARE(seen[QStringLiteral("VIS-0001")].nameText, navy);
    QCOMPARE(seen[QStringLiteral("VIS-0001")].image, incidentImage);
    QVERIFY(seen[QStringLiteral("VIS-0001")].drawn);
    QCOMPARE(seen[QStringLiteral("MNI-NEW")].dateText, red);
    QCOMPARE(seen[QStringLiteral("MNI-NEW")].nameText, red);
    QCOMPARE(seen[QStringLiteral("MNI-NEW")].image, 0);
    QVERIFY(!seen[QStringLiteral("MNI-NEW")].drawn);
  }

  // The inmate search offers every field of the inmates' list to search by.
  void inmateSearchFields() {
    const QString key = s->addEvent();
    s->selectEvent(key);
    ScopedMessageResponder boxes;
    QStringList fields;
    QString caption;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      hv::test::whenModal(
          [&](QWidget *d) {
            auto *dialog = qobject_cast<TfrmEvnPersonsSelection *>(d);
            if (!dialog) return;
            hv::test::whenModal(
                [&](QWidget *search) {
                  caption = search->windowTitle();
                  if (auto *dlg = qobject_cast<TwwPersonSearchDlg *>(search))
                    for (int i = 0; i < dlg->cboSearchBy->count(); ++i) fields << dlg->cboSearchBy->itemText(i);
                  QTest::mouseClick(qobject_cast<TwwPersonSearchDlg *>(search)->btnCancel, Qt::LeftButton);
                },
                d);
            QTest::mouseClick(dialog->Button1, Qt::LeftButton);
            if (dialog->isVisible()) QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
          },
          &w);
      QTest::mouseClick(f.pbAddInc_Per, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(caption, QStringLiteral("Search for Inmates"));
    QCOMPARE(fields, (QStringList{"Book No.", "MNI No.", "Last Name", "First Name", "Middle Name", "Race", "Sex", "Height",
                                  "Weight", "Hair", "Eyes", "SSN"}));
  }

  // Officers and visitors come from their searches with their own
  // numbers; each gets a copy of the event.
  void officerAndVisitorAdded_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("sqlServer");
    QTest::addRow("officer") << "O" << "Search for Officers" << false;
    QTest::addRow("visitor") << "V" << "Search for Visitors" << false;
    // Every suite connection through the FreeTDS driver to the TDS test
    // server (tests/support/tds), as at a site.
    QTest::addRow("officer, SQL Server") << "O" << "Search for Officers" << true;
  }
  void officerAndVisitorAdded() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(bool, sqlServer);
    if (sqlServer) EVENTS_ON_SQL_SERVER(s, server);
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
      got = events_test::addPersonThroughDialog(f, &w, kind, officer ? QStringLiteral("PERNO") : QStringLiteral("VECSOID"),
                                                id);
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
    if (server) {
      const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
      QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
  }

  // A person added to the event from another booking, the employees or a
  // visitor's master name record is stored with each of the source's texts
  // longer than the event person's column cut to it: the columns both
  // tables have by the same name, wider in the source (found from the
  // schema, each filled to its own width).
  void copiedPersonCutToTheColumns_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("database");  // of the source table
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");  // the source's column of the person
    QTest::addColumn<QString>("field");  // searched by
    QTest::addRow("inmate") << "I" << "JAIL" << "KARROW" << "ECSOID" << "ECSOID";
    QTest::addRow("officer") << "O" << "EMPMAST" << "EMPMAST" << "PERNO" << "PERNO";
    QTest::addRow("visitor") << "V" << "MNI" << "MNI_ADD" << "ECSOID" << "VECSOID";
  }
  void copiedPersonCutToTheColumns() {
    QFETCH(QString, kind);
    QFETCH(QString, database);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, field);
    const QString id =
        kind == QLatin1String("O") ? QStringLiteral("9002")
        : kind == QLatin1String("I")
            ? s->scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE ECSOID <> :p AND NAMERELEAS = 0 AND FACICODE = "
                                       "(SELECT FACICODE FROM KARROW WHERE BOOKNO = :b) ORDER BY BOOKNO LIMIT 1"),
                        {{"p", s->person()}, {"b", s->book()}})
                  .toString()
            : s->scalar(QStringLiteral("SELECT VECSOID FROM KRVISIT V JOIN MNI..MNI_ADD A ON A.ECSOID = V.VECSOID ORDER BY "
                                       "VECSOID LIMIT 1"))
                  .toString();
    QVERIFY(!id.isEmpty());
    QHash<QString, int> widths, into;
    QStringList wider;
    hv::test::ownSql([&] {
      hv::db::Connection jail, source;
      jail.setConnectionString(s->rv().karrow().suite().connectionString(QStringLiteral("JAIL")));
      source.setConnectionString(s->rv().karrow().suite().connectionString(database));
      into = hv::test::textColumnWidths(jail, QStringLiteral("KREVNPER"));
      widths = hv::test::textColumnWidths(source, table);
      wider = hv::test::widerColumns(widths, into, {key});
      for (const QString &column : wider)
        source.execute(QStringLiteral("UPDATE %1 SET \"%2\" = :v WHERE %3 = :p").arg(table, column, key),
                       {{QStringLiteral("v"), hv::test::namedValue(column, widths.value(column))},
                        {QStringLiteral("p"), id}});
      return 0;
    });
    QVERIFY(!wider.isEmpty());
    const QString event = s->addEvent();
    s->selectEvent(event);
    ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      events_test::addPersonThroughDialog(f, &w, kind, field, id);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QVERIFY2(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k AND PERECSOID = :p"),
                       {{"k", event}, {"p", id}})
                     .toInt() == 1,
             qPrintable(boxes.texts().join(u'|')));
    for (const QString &column : wider) {
      const QString stored = s->scalar(QStringLiteral("SELECT IFNULL(\"%1\", '') FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k "
                                                      "AND PERECSOID = :p")
                                           .arg(column),
                                       {{"k", event}, {"p", id}})
                                 .toString();
      QVERIFY2(stored == hv::test::namedValue(column, widths.value(column)).left(into.value(column)),
               qPrintable(column + QStringLiteral(": ") + stored));
    }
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
  // three with the audit row; a delete that fails halfway, or one that
  // reaches no row (a copy another user's statement deleted between the
  // read and the delete, on a server), leaves all three and no audit row;
  // No leaves everything.
  void deleteTakesTheCopiesAlong_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("trigger");  // in the way of a copy's delete
    QTest::addColumn<bool>("deleted");
    QTest::addRow("yes") << int(hv::ui::mrYes) << QString() << true;
    QTest::addRow("yes, failing halfway")
        << int(hv::ui::mrYes)
        << QStringLiteral("CREATE TRIGGER fail_copy_delete BEFORE DELETE ON KREVENT WHEN OLD.UNIQUEKEY = "
                          "'EVENTCOPYFOROFFICER001' BEGIN SELECT RAISE(ABORT, 'disk failure'); END")
        << false;
    QTest::addRow("yes, the incident copy's delete reaching no row")
        << int(hv::ui::mrYes)
        << QStringLiteral("CREATE TRIGGER skip_copy_delete BEFORE DELETE ON KRINCPER WHEN OLD.UNIQUEKEY = "
                          "'INCIDENTPERSONCOPY0001' BEGIN SELECT RAISE(IGNORE); END")
        << false;
    QTest::addRow("yes, the event copy's delete reaching no row")
        << int(hv::ui::mrYes)
        << QStringLiteral("CREATE TRIGGER skip_copy_delete BEFORE DELETE ON KREVENT WHEN OLD.UNIQUEKEY = "
                          "'EVENTCOPYFOROFFICER001' BEGIN SELECT RAISE(IGNORE); END")
        << false;
    QTest::addRow("no") << int(hv::ui::mrNo) << QString() << false;
  }
  void deleteTakesTheCopiesAlong() {
    QFETCH(int, answer);
    QFETCH(QString, trigger);
    QFETCH(bool, deleted);
    const bool fails = !trigger.isEmpty();
    const QString key = s->addEvent();
    s->addPerson(key, QStringLiteral("O"), QStringLiteral("9002"), QStringLiteral("Marsh"), QStringLiteral("Lena"),
                 {{"EVNT_GENERATED", 1}, {"INCDNT_GENERATED", 1}});
    s->execute(QStringLiteral("INSERT INTO KRINCPER (EVNT_UNIQUEKEY, PERECSOID, PERSONTYPE, INCIDENTNO, UNIQUEKEY) VALUES "
                              "(:k, '9002', 'O', 'JIN-T', 'INCIDENTPERSONCOPY0001')"),
               {{"k", key}});
    s->execute(QStringLiteral("INSERT INTO KREVENT (EVENTNO, EVENTINT, BOOKNO, ECSOID, LINK_TO_KREVNPER, UNIQUEKEY) VALUES "
                              "('', 0, '', '9002', :k, 'EVENTCOPYFOROFFICER001')"),
               {{"k", key}});
    if (fails) s->execute(trigger);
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
    // A delete reaching no row is another user's change, told in its own
    // words; any other failure names the routine it met.
    if (trigger.contains(QLatin1String("RAISE(IGNORE)")))
      QCOMPARE(boxes.texts().value(1),
               QStringLiteral("The record was changed by another user meanwhile. This change was not saved."));
    else if (fails)
      QCOMPARE(boxes.texts().value(1), QStringLiteral("disk failure / Procedure : TdtmKarrow.DeleteIncPerson"));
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
    onStatement(QStringLiteral("MNI-DOE"), [&](TfrmEVNPerStatement &editor) {
      caption = editor.windowTitle();
      if (edit) {
        QTest::mouseClick(editor.btnEdit, Qt::LeftButton);
        QTest::keyClicks(editor.reStatement, QStringLiteral("I saw it."));
      }
      closeCaption = editor.btnSaveExit->text();
      QTest::mouseClick(editor.btnSaveExit, Qt::LeftButton);
    });
    QCOMPARE(caption, QStringLiteral("STATEMENT FROM DOE, JOHN A . EVENT NUMBER [EVN0001 ]"));
    QCOMPARE(closeCaption, edit ? QStringLiteral("Save && E&xit") : QStringLiteral("&Close"));
    QCOMPARE(s->audits(QStringLiteral("Update Event Person Statement")), edit ? 1 : 0);
    QCOMPARE(s->audits(QStringLiteral("View Event Person Statement")), 1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT IFNULL(STATEMENT, '') FROM KREVNPER WHERE PERECSOID = 'MNI-DOE'")).toString(),
             edit ? QStringLiteral("I saw it.") : QString());
  }

  // A statement whose row another workstation holds (a program of its own
  // here, or another computer) tells the lock once, at the first key typed
  // after Edit; from then on the editor only shows the statement: no Edit,
  // no save, the text takes no key, and Close stores nothing.
  void statementHeldElsewhereIsOnlyShown_data() {
    QTest::addColumn<bool>("otherComputer");
    QTest::addRow("another workstation") << false;
    QTest::addRow("another computer") << true;
  }
  void statementHeldElsewhereIsOnlyShown() {
    QFETCH(bool, otherComputer);
    const QString key = s->addEvent();
    const QString personKey = s->addPerson(key, QStringLiteral("I"), QStringLiteral("MNI-DOE"), QStringLiteral("DOE"),
                                           QStringLiteral("JOHN"), {{"STATEMENT", "Saw it."}});
    s->selectEvent(key);
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    std::unique_ptr<hv::test::OtherWorkstation> other;
    if (otherComputer) {
      hv::test::plantForeignRecordLock(s->rv().karrow().jail(), QStringLiteral("KREVNPER"), personKey);
    } else {
      other = std::make_unique<hv::test::OtherWorkstation>(
          s->rv().karrow().suite().connectionString(QStringLiteral("JAIL")), QStringLiteral("KREVNPER"), personKey);
      QVERIFY(other->edit());
    }
    auto release = qScopeGuard([&] {
      if (otherComputer) hv::test::dropForeignRecordLock(s->rv().karrow().jail(), QStringLiteral("KREVNPER"), personKey);
    });
    ScopedMessageResponder boxes;
    bool editOffered = false, editOfferedAfter = true, takesKeys = true, pending = true;
    QString shown, closeCaption;
    QStringList told;
    onStatement(QStringLiteral("MNI-DOE"), [&](TfrmEVNPerStatement &editor) {
      editOffered = editor.btnEdit->isEnabled();
      QTest::mouseClick(editor.btnEdit, Qt::LeftButton);
      QTest::keyClicks(editor.reStatement, QStringLiteral("abc"));
      QApplication::processEvents();
      told = boxes.texts();
      editOfferedAfter = editor.btnEdit->isEnabled();
      QTest::mouseClick(editor.btnEdit, Qt::LeftButton);
      editor.reStatement->setFocus();
      QTest::keyClicks(editor.reStatement, QStringLiteral("def"));
      takesKeys = !editor.reStatement->isReadOnly() && editor.pnlStatement->isEnabled();
      shown = editor.reStatement->toPlainText();
      pending = s->dm().qryEvnPer.state() != hv::db::DataSetState::Browse;
      closeCaption = editor.btnSaveExit->text();
      QTest::mouseClick(editor.btnSaveExit, Qt::LeftButton);
      if (editor.isVisible()) editor.QDialog::done(hv::ui::mrCancel);
    });
    QVERIFY(editOffered);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.front().contains(QLatin1String("The record is already being edited.")), qPrintable(told.front()));
    // A warning, as every failure of the editor is told, naming where.
    QCOMPARE(int(boxes.requests().front().kind), int(hv::ui::MsgKind::Warning));
    QVERIFY2(told.front().endsWith(QLatin1String(" / procedure: TfrmEVNPerStatement.btnEditClick")),
             qPrintable(told.front()));
    QCOMPARE(boxes.texts(), told);
    QVERIFY(!editOfferedAfter);
    QVERIFY(!takesKeys);
    QCOMPARE(shown, QStringLiteral("Saw it."));
    QVERIFY(!pending);
    QCOMPARE(closeCaption, QStringLiteral("&Close"));
    QCOMPARE(s->audits(QStringLiteral("Update Event Person Statement")), 0);
    QCOMPARE(s->scalar(QStringLiteral("SELECT STATEMENT FROM KREVNPER WHERE UNIQUEKEY = :k"), {{"k", personKey}}).toString(),
             QStringLiteral("Saw it."));
    if (other) other->cancel();
  }
};

QTEST_MAIN(TestEventPersons)
#include "test_eventpersons.moc"
