// The event window on the demo suite, through the real frame: the minimal
// information a save needs, the buttons of an event with and without a
// linked incident and by the officer's rights, Save And Exit acting on its
// click alone, the choice of the fourth question's spell check, a listed
// location replacing the old free text, and the window's keys.
#include <QGroupBox>
#include <QTabWidget>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_details/events/faEvents.h"
#include "record_view/fmDetails.h"
#include "support/uitest.h"

using events_test::EventSuite;
using hv::ui::ScopedMessageResponder;
using recordview_test::Mode;

namespace {

const QString kNotAllInfo = QStringLiteral("Not all info has been entered.");

}  // namespace

class TestEventFrame : public QObject {
  Q_OBJECT
  std::unique_ptr<EventSuite> s;

  QString locationKey() {
    return s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM CFGMOVE ORDER BY DESCRIPT LIMIT 1")).toString();
  }
  QVariant eventValue(const QString &key, const char *column) {
    return s->scalar(QStringLiteral("SELECT %1 FROM KREVENT WHERE UNIQUEKEY = :k").arg(QLatin1String(column)), {{"k", key}});
  }

 private slots:
  void cleanup() { s.reset(); }

  // Occurrence date, officer name and number, and a location (listed or
  // old) let Save And Exit close the window; anything less keeps it open
  // with one message.
  void minimalInformation_data() {
    QTest::addColumn<bool>("date");
    QTest::addColumn<bool>("officer");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("old");
    QTest::addColumn<bool>("passes");
    QTest::addRow("all, old location") << true << true << false << "DAYROOM" << true;
    QTest::addRow("only a listed location") << true << true << true << "" << true;
    QTest::addRow("neither location") << true << true << false << "" << false;
    QTest::addRow("no occurrence date") << false << true << true << "" << false;
    QTest::addRow("no officer") << true << false << true << "" << false;
  }
  void minimalInformation() {
    QFETCH(bool, date);
    QFETCH(bool, officer);
    QFETCH(bool, listed);
    QFETCH(QString, old);
    QFETCH(bool, passes);
    s = std::make_unique<EventSuite>();
    QVariantMap columns{{"LOCATION", old.isEmpty() ? QVariant() : QVariant(old)},
                        {"FK_CFGMOVE", listed ? QVariant(locationKey()) : QVariant()}};
    if (!date) columns.insert(QStringLiteral("OCCURFROMD"), QVariant());
    if (!officer) {
      columns.insert(QStringLiteral("REPOFFNAME"), QVariant());
      columns.insert(QStringLiteral("REPOFFNO"), QVariant());
    }
    const QString key = s->addEvent(columns);
    s->selectEvent(key);
    ScopedMessageResponder boxes;
    bool stayedOpen = false;
    const int result = s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QVERIFY(f.bbSaveAndExit->isEnabled());
      QTest::mouseClick(f.bbSaveAndExit, Qt::LeftButton);
      stayedOpen = w.isVisible();
    });
    QCOMPARE(stayedOpen, !passes);
    QCOMPARE(boxes.texts(), passes ? QStringList{} : QStringList{kNotAllInfo});
    if (passes) QCOMPARE(result, int(hv::ui::mrAbort));
  }

  // An event with a linked incident shows the disabled "Incident Report
  // Exist" and may open the incident; one without may make one. Without
  // full rights only the lists and printing are offered.
  void buttons_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("addCaption");
    // edit, save, save and exit, view incident, add incident, warnings, discipline, print
    QTest::addColumn<QString>("enabled");
    QTest::addRow("no incident") << "DEMO_FA" << "current" << false << "&Add Incident Report" << "11101111";
    QTest::addRow("linked incident") << "DEMO_FA" << "current" << true << "Incident Report Exist" << "11110111";
    QTest::addRow("limited rights") << "DEMO_LA" << "current" << false << "&Add Incident Report" << "00000111";
    QTest::addRow("read-only view") << "DEMO_FA" << "view" << true << "Incident Report Exist" << "00010111";
  }
  void buttons() {
    QFETCH(QString, login);
    QFETCH(QString, mode);
    QFETCH(bool, linked);
    QFETCH(QString, addCaption);
    QFETCH(QString, enabled);
    s = std::make_unique<EventSuite>(login, mode == QLatin1String("view") ? Mode::ViewOnly : Mode::Current);
    const QString key = s->addEvent();
    const QString eventNo = eventValue(key, "EVENTNO").toString();
    if (linked)
      s->execute(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, LINK_EVNTNO, EVNT_UNIQUEKEY, UNIQUEKEY) VALUES "
                                "('JIN26-99999', :b, :n, :k, 'LINKEDINCIDENT00000001')"),
                 {{"b", s->book()}, {"n", eventNo}, {"k", key}});
    s->selectEvent(key);
    QString got, caption, title;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      for (QPushButton *b : {f.bbEdtEvent, f.bbSaveEvent, f.bbSaveAndExit, f.bbViewIncident, f.bbAddIncident,
                             f.bbViewOrPrintTickets, f.bbDisciplinaryForms})
        got += b->isEnabled() ? u'1' : u'0';
      f.actPrintEvent->update();
      got += f.actPrintEvent->isEnabled() ? u'1' : u'0';
      caption = f.bbAddIncident->text();
      title = w.windowTitle();
      QVERIFY2(hv::ui::ambiguousShortcuts(&w).isEmpty(), qPrintable(hv::ui::ambiguousShortcuts(&w).join(u',')));
    });
    QCOMPARE(got, enabled);
    QCOMPARE(caption, addCaption);
    QCOMPARE(title, QStringLiteral("Event Record # [") + eventNo + QStringLiteral("] / Inmate: [") +
                        s->dm().xsInmateFullName + QStringLiteral("] Book No # [") + s->book() + QStringLiteral(" ]"));
  }

  // Tabbing onto Save And Exit saves nothing and keeps the window; its
  // click saves the change with its audit row and closes.
  void saveAndExitActsOnItsClick() {
    s = std::make_unique<EventSuite>();
    const QString key = s->addEvent({{"COMMENTS", "before"}});
    s->selectEvent(key);
    const int audits = s->audits(QStringLiteral("Save and Exit"));
    ScopedMessageResponder boxes;
    QVariant afterTab;
    bool openAfterTab = false;
    const int result = s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      f.pgctrlEvents->setCurrentIndex(2);
      f.dmmComments->setFocus();
      f.dmmComments->selectAll();
      QTest::keyClicks(f.dmmComments, QStringLiteral("after"));
      f.bbSaveAndExit->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      afterTab = eventValue(key, "COMMENTS");
      openAfterTab = w.isVisible();
      QTest::mouseClick(f.bbSaveAndExit, Qt::LeftButton);
    });
    QCOMPARE(afterTab.toString(), QStringLiteral("before"));
    QVERIFY(openAfterTab);
    QCOMPARE(result, int(hv::ui::mrAbort));
    QCOMPARE(eventValue(key, "COMMENTS").toString(), QStringLiteral("after"));
    QCOMPARE(s->audits(QStringLiteral("Save and Exit")), audits + 1);
    QCOMPARE(boxes.texts(), QStringList{});
  }

  // Cancel drops the change; Escape in a memo does not close the window.
  void cancelDropsChanges() {
    s = std::make_unique<EventSuite>();
    ScopedMessageResponder boxes;
    const QString key = s->addEvent({{"COMMENTS", "kept"}});
    s->selectEvent(key);
    bool openAfterEscape = false;
    const int result = s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      f.pgctrlEvents->setCurrentIndex(2);
      f.dmmComments->setFocus();
      QTest::keyClicks(f.dmmComments, QStringLiteral(" changed"));
      QTest::keyClick(f.dmmComments, Qt::Key_Escape);
      openAfterEscape = w.isVisible();
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QVERIFY(openAfterEscape);
    QCOMPARE(result, int(hv::ui::mrAbort));
    QCOMPARE(eventValue(key, "COMMENTS").toString(), QStringLiteral("kept"));
    QCOMPARE(s->dm().qryEvent.state(), hv::db::DataSetState::Browse);
  }

  // The fourth question's spell check asks which text; Cancel changes
  // nothing and checks nothing. An empty answer has nothing to check.
  void spellCheckOfTheFourthQuestion_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("messages");
    QTest::addRow("tab 4, cancel") << "4" << " Cancel " << QStringList{};
    QTest::addRow("tab 4, empty type of treatment")
        << "4" << " Type of Treatment Notes " << QStringList{QStringLiteral("There are no comments to spell check.")};
    QTest::addRow("tab 1, empty answer") << "1" << "" << QStringList{QStringLiteral("There are no comments to spell check.")};
  }
  void spellCheckOfTheFourthQuestion() {
    QFETCH(QString, page);
    QFETCH(QString, choice);
    QFETCH(QStringList, messages);
    s = std::make_unique<EventSuite>();
    const QString key = s->addEvent({{"MEDICALTREATMENTOFFERED", "Ice pack"}});
    s->selectEvent(key);
    ScopedMessageResponder boxes;
    QString question;
    bool spellWindow = false;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      f.pgctrlEvents->setCurrentIndex(1);
      f.tabUseOfForce->setCurrentIndex(page.toInt() - 1);
      f.actSpellCheck->update();
      QVERIFY(f.actSpellCheck->isEnabled());
      if (!choice.isEmpty())
        hv::test::whenModal(
            [&](QWidget *d) {
              question = d->windowTitle();
              if (QAbstractButton *b = hv::test::findButton(d, choice)) b->click();
              hv::test::whenModal([&](QWidget *other) {
                spellWindow = true;
                other->close();
              }, &w, 500);
            },
            &w);
      QTest::mouseClick(f.bbSpellCheck, Qt::LeftButton);
      hv::test::runEventLoop(600);
      QCOMPARE(s->dm().qryEvent.fieldByName(QStringLiteral("MEDICALTREATMENTOFFERED")).asString(), QStringLiteral("Ice pack"));
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    if (!choice.isEmpty()) QCOMPARE(question, QStringLiteral("Spell Check Options"));
    QVERIFY(!spellWindow);
    QCOMPARE(boxes.texts(), messages);
    QCOMPARE(eventValue(key, "MEDICALTREATMENTOFFERED").toString(), QStringLiteral("Ice pack"));
  }

  // Choosing a listed location clears the old free text; choosing the
  // reporting officer fills his number.
  void choosers() {
    s = std::make_unique<EventSuite>();
    ScopedMessageResponder boxes;
    const QString key = s->addEvent({{"REPOFFNAME", QVariant()}, {"REPOFFNO", QVariant()}});
    s->selectEvent(key);
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      hv::ui::DBLookupCombo *place = f.dlsIncidentLocation;
      QVERIFY(place->lookupTable() && place->lookupTable()->recordCount() > 0);
      place->pick(0);
      hv::ui::DBLookupCombo *officer = f.dlsReportOff;
      QVERIFY(officer->lookupTable()->locate(QStringLiteral("PERNO"), QStringLiteral("9002")));
      officer->pick(officer->lookupTable()->recNo());
      QTest::mouseClick(f.bbSaveEvent, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(eventValue(key, "LOCATION").toString(), QString());
    QCOMPARE(eventValue(key, "FK_CFGMOVE").toString(), locationKey());
    QCOMPARE(eventValue(key, "REPOFFNO").toString(), QStringLiteral("9002"));
    QCOMPARE(eventValue(key, "REPOFFNAME").toString(), QStringLiteral("Marsh, Lena"));
    QCOMPARE(s->audits(QStringLiteral("Save So Far")), 1);
  }

  // Edit Record writes its audit row as the audit readers know it.
  void editRecordAudit() {
    s = std::make_unique<EventSuite>();
    ScopedMessageResponder boxes;
    const QString key = s->addEvent();
    s->selectEvent(key);
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      QVERIFY(f.grpInfo->isEnabled());
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(s->scalar(QStringLiteral("SELECT EVENT_TABLE FROM JAILTRANSLOG WHERE NOTE2 = 'Edit Incidents'")).toString(),
             QStringLiteral("KRINCIDE"));
  }

  // Pictures of the window's pages, the person dialog and the statement
  // editor on the demo event of several persons (HALVERN_SCREENSHOT_DIR).
  void screenshots() {
    ScopedMessageResponder boxes;
    s = std::make_unique<EventSuite>();
    const QString key = s->scalar(QStringLiteral("SELECT EVNT_UNIQUEKEY FROM KRINCIDE WHERE INCIDENTNO = 'JIN26000090'"))
                            .toString();
    const QString book =
        s->scalar(QStringLiteral("SELECT BOOKNO FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", key}}).toString();
    QVERIFY(!book.isEmpty());
    s.reset();
    s = std::make_unique<EventSuite>(QStringLiteral("DEMO_FA"), Mode::Current, book);
    s->selectEvent(key);
    int persons = 0;
    QString addCaption;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      w.resize(1024, 740);
      persons = f.dgrdEVNPer->dataSet()->recordCount();
      addCaption = f.bbAddIncident->text();
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      hv::test::saveScreenshot(&w, QStringLiteral("event-record"));
      f.pgctrlEvents->setCurrentIndex(1);
      f.tabUseOfForce->setCurrentIndex(3);
      hv::test::saveScreenshot(&w, QStringLiteral("event-use-of-force"));
      f.pgctrlEvents->setCurrentIndex(2);
      hv::test::saveScreenshot(&w, QStringLiteral("event-comments"));
      f.pgctrlEvents->setCurrentIndex(0);
      hv::test::whenModal(
          [](QWidget *d) {
            hv::test::saveScreenshot(d, QStringLiteral("event-person-dialog"));
            if (QAbstractButton *b = hv::test::findButton(d, QStringLiteral("Cancel"))) b->click();
          },
          &w);
      QTest::mouseClick(f.pbAddInc_Per, Qt::LeftButton);
      hv::test::whenModal(
          [](QWidget *d) {
            hv::test::saveScreenshot(d, QStringLiteral("event-statement"));
            d->close();
          },
          &w);
      QTest::mouseClick(f.pbIncState, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(persons, 3);
    QCOMPARE(addCaption, QStringLiteral("Incident Report Exist"));
  }
};

QTEST_MAIN(TestEventFrame)
#include "test_eventframe.moc"
