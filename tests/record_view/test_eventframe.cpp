// The event window on the demo suite, through the real frame: the minimal
// information a save needs, the buttons of an event with and without a
// linked incident and by the officer's rights, Save And Exit acting on its
// click alone, the choice of the fourth question's spell check, a listed
// location replacing the old free text, and the window's keys.
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextCursor>
#include <QTest>
#include <QPrintDialog>

#include "booking_data/dmKarrow.h"
#include "devices/sentencing/sentencinglibrary.h"
#include "events_fixture.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/report/reporterror.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmEVNPerStatement.h"
#include "record_details/events/fmEvnPersonsSelec.h"
#include "record_view/fmDetails.h"
#include "reports/bookingreports/bookingreportholders.h"
#include "support/otherworkstation.h"
#include "support/sessioncheckpause.h"
#include "support/testdouble.h"
#include "support/testsql.h"
#include "support/uitest.h"

using events_test::EventSuite;
using hv::ui::ScopedMessageResponder;
using recordview_test::Mode;
Q_DECLARE_METATYPE(Mode)

namespace {

const QString kNotAllInfo = QStringLiteral("Not all info has been entered.");

// Fills what a save needs as the officer does: the occurrence date typed,
// the reporting officer and a location chosen from their lists.
void fillMinimalInfo(TfraEvents &f) {
  QApplication::setActiveWindow(f.window());
  f.dtpOccurFromDate->lineEdit()->setFocus();
  QTest::keyClicks(f.dtpOccurFromDate->lineEdit(), QStringLiteral("12/01/2026"));
  QTest::keyClick(f.dtpOccurFromDate->lineEdit(), Qt::Key_Tab);
  hv::ui::DBLookupCombo *officer = f.dlsReportOff;
  QVERIFY(officer->lookupTable()->locate(QStringLiteral("PERNO"), QStringLiteral("9002")));
  officer->pick(officer->lookupTable()->recNo());
  f.dlsIncidentLocation->pick(0);
}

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

  // Print Event prints what the window shows: comments typed into the
  // event in edit are stored first, as Save So Far stores them, then
  // printed; the event stays in edit for what the officer types next.
  void printEventPrintsTheTypedComments() {
    s = std::make_unique<EventSuite>();
    const QString key = s->addEvent({{"COMMENTS", "Fight at the evening meal."}});
    s->selectEvent(key);
    const int saves = s->audits(QStringLiteral("Save So Far"));
    const int prints = s->audits(QStringLiteral("Inmate Reports, Incidents"));
    ScopedMessageResponder boxes;
    QStringList printed;
    hv::report::PreviewWindow::setInterceptor([&printed](hv::report::PreviewWindow &p) {
      printed << (p.viewer().document() ? p.viewer().document()->text() : QString());
    });
    auto restore = qScopeGuard([] { hv::report::PreviewWindow::setInterceptor({}); });
    bool editingAfter = false;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QApplication::setActiveWindow(&w);
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      f.pgctrlEvents->setCurrentIndex(2);
      f.dmmComments->setFocus();
      f.dmmComments->moveCursor(QTextCursor::End);
      QTest::keyClicks(f.dmmComments, QStringLiteral(" PRINTME"));
      QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
      QTRY_COMPARE(printed.size(), 1);
      editingAfter = s->dm().qryEvent.state() == hv::db::DataSetState::Edit;
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(printed.size(), 1);
    QVERIFY2(printed.first().contains(QStringLiteral("PRINTME")), qPrintable(printed.first().left(600)));
    QCOMPARE(eventValue(key, "COMMENTS").toString(), QStringLiteral("Fight at the evening meal. PRINTME"));
    QVERIFY(editingAfter);
    QCOMPARE(s->audits(QStringLiteral("Save So Far")), saves + 1);
    QCOMPARE(s->audits(QStringLiteral("Inmate Reports, Incidents")), prints + 1);
    QCOMPARE(boxes.texts(), QStringList{});
  }

  // The incident print's audit row says it printed: one row once the
  // report was previewed, none when the printer's dialog is cancelled or
  // the preview fails (the failure told once).
  void printEventAuditedOnlyWhenPrinted_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("rows");
    QTest::newRow("previewed") << "preview" << 1;
    QTest::newRow("printer's dialog cancelled") << "cancel" << 0;
    QTest::newRow("preview fails") << "fail" << 0;
  }
  void printEventAuditedOnlyWhenPrinted() {
    QFETCH(QString, how);
    QFETCH(int, rows);
    s = std::make_unique<EventSuite>();
    const QString key = s->addEvent({{"COMMENTS", "Shouting at the gate."}});
    s->selectEvent(key);
    const int prints = s->audits(QStringLiteral("Inmate Reports, Incidents"));
    ScopedMessageResponder boxes;
    int previews = 0;
    hv::report::PreviewWindow::setInterceptor([&previews, how](hv::report::PreviewWindow &) {
      if (how == QStringLiteral("fail")) throw hv::report::ReportError(QStringLiteral("preview refused by the test"));
      ++previews;
    });
    auto restore = qScopeGuard([] {
      hv::report::PreviewWindow::setInterceptor({});
      if (dtmKRInmateDetailsEventReport)
        dtmKRInmateDetailsEventReport->rptEvent.printOptions().deviceType = QStringLiteral("Screen");
    });
    bool dialogShown = false;
    if (how == QStringLiteral("cancel")) {
      // The report held as the print finds it, set to the printer.
      if (!dtmKRInmateDetailsEventReport)
        dtmKRInmateDetailsEventReport = new TdtmKRInmateDetailsEventReport(QCoreApplication::instance());
      dtmKRInmateDetailsEventReport->rptEvent.printOptions().deviceType = QStringLiteral("Printer");
    }
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QApplication::setActiveWindow(&w);
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      if (how == QStringLiteral("cancel"))
        hv::test::whenModal([&dialogShown](QWidget *d) {
          auto *dialog = qobject_cast<QPrintDialog *>(d);
          if (!dialog) return;
          dialogShown = true;
          dialog->reject();
        }, &w);
      QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
      QTRY_VERIFY(previews > 0 || dialogShown || !boxes.texts().isEmpty());
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(previews, how == QStringLiteral("preview") ? 1 : 0);
    QCOMPARE(dialogShown, how == QStringLiteral("cancel"));
    QCOMPARE(s->audits(QStringLiteral("Inmate Reports, Incidents")), prints + rows);
    if (how == QStringLiteral("fail")) {
      QCOMPARE(boxes.texts().size(), 1);
      QVERIFY2(boxes.texts().front().contains(QStringLiteral("preview refused by the test")),
               qPrintable(boxes.texts().front()));
    } else {
      QCOMPARE(boxes.texts(), QStringList{});
    }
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

  // An officer's list emptied with Delete or Backspace takes his number
  // with it: the event is not stored with the number of an officer it no
  // longer shows.
  void officerEmptiedTakesHisNumber_data() {
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<QString>("nameColumn");
    QTest::addColumn<QString>("numberColumn");
    QTest::addColumn<int>("key");
    QTest::newRow("reporting officer, Delete") << "dlsReportOff" << "REPOFFNAME" << "REPOFFNO" << int(Qt::Key_Delete);
    QTest::newRow("supervisor, Backspace") << "dlsSupervisorName" << "SUPOFFNAME" << "SUPOFFNO" << int(Qt::Key_Backspace);
  }
  void officerEmptiedTakesHisNumber() {
    QFETCH(QString, chooser);
    QFETCH(QString, nameColumn);
    QFETCH(QString, numberColumn);
    QFETCH(int, key);
    s = std::make_unique<EventSuite>();
    ScopedMessageResponder boxes;
    const QString eventKey = s->addEvent({{nameColumn.toLatin1().constData(), QStringLiteral("Marsh, Lena")},
                                          {numberColumn.toLatin1().constData(), QStringLiteral("9002")}});
    s->selectEvent(eventKey);
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      auto *officer = f.findChild<hv::ui::DBLookupCombo *>(chooser);
      QVERIFY(officer);
      QVERIFY(!officer->shownText().isEmpty());
      officer->setFocus();
      QTest::keyClick(officer, Qt::Key(key));
      QVERIFY(officer->shownText().isEmpty());
      QTest::mouseClick(f.bbSaveEvent, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QVERIFY(eventValue(eventKey, nameColumn.toLatin1().constData()).isNull());
    QVERIFY(eventValue(eventKey, numberColumn.toLatin1().constData()).isNull());
  }

  // Save So Far and Save And Exit over an edit in which nothing was typed
  // save nothing and write no row; a typed change is saved with one.
  void saveWritesARowOnlyForAChange_data() {
    QTest::addColumn<bool>("andExit");
    QTest::addColumn<bool>("typed");
    QTest::newRow("Save So Far, nothing typed") << false << false;
    QTest::newRow("Save So Far, typed") << false << true;
    QTest::newRow("Save And Exit, nothing typed") << true << false;
    QTest::newRow("Save And Exit, typed") << true << true;
  }
  void saveWritesARowOnlyForAChange() {
    QFETCH(bool, andExit);
    QFETCH(bool, typed);
    s = std::make_unique<EventSuite>();
    ScopedMessageResponder boxes;
    const QString key = s->addEvent();
    s->selectEvent(key);
    const QString note = andExit ? QStringLiteral("Save and Exit") : QStringLiteral("Save So Far");
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      if (typed) {
        f.pgctrlEvents->setCurrentIndex(2);
        f.dmmComments->setFocus();
        QTest::keyClicks(f.dmmComments, QStringLiteral("Ice"));
      }
      QTest::mouseClick(andExit ? f.bbSaveAndExit : f.bbSaveEvent, Qt::LeftButton);
      // Save So Far keeps the event in edit (and locked) for what comes next.
      QVERIFY(s->dm().qryEvent.state() ==
              (andExit ? hv::db::DataSetState::Browse : hv::db::DataSetState::Edit));
      if (!andExit) QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(s->audits(note), typed ? 1 : 0);
    QCOMPARE(eventValue(key, "COMMENTS").toString().contains(QStringLiteral("Ice")), typed);
  }

  // A date typed into Occur From Date or Occur To Date and saved at once
  // by the side button's Alt key (which leaves the picker where it is) is
  // stored with the event and its audit row; a date no datetime column
  // holds is told once, nothing is stored and the window stays.
  void typedDateSavedByTheButtonsAltKey_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    for (const char *key : {"Alt+X", "Alt+S"})
      for (const char *column : {"OCCURFROMD", "OCCURTOD"})
        for (const char *typed : {"12/10/2026", "1/1/1700"})
          QTest::addRow("%s, %s, %s", key, column, typed) << key << column << typed;
  }
  void typedDateSavedByTheButtonsAltKey() {
    QFETCH(QString, key);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    const bool refused = typed == QLatin1String("1/1/1700");
    const bool andExit = key == QLatin1String("Alt+X");
    s = std::make_unique<EventSuite>();
    const QString eventKey = s->addEvent({{"OCCURTOD", "2026-12-20 00:00:00"}});
    s->selectEvent(eventKey);
    const QVariant before = eventValue(eventKey, column.toLatin1().constData());
    const QString note = andExit ? QStringLiteral("Save and Exit") : QStringLiteral("Save So Far");
    ScopedMessageResponder boxes;
    bool openAfter = false;
    QVariant storedThen;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QApplication::setActiveWindow(&w);
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      hv::ui::DBDateTimePicker *picker = column == QLatin1String("OCCURTOD") ? f.dtpOccurToDate : f.dtpOccurFromDate;
      QApplication::setActiveWindow(&w);
      picker->lineEdit()->setFocus();
      picker->lineEdit()->selectAll();
      QTest::keyClicks(picker->lineEdit(), typed);
      QTest::keyClick(&w, andExit ? Qt::Key_X : Qt::Key_S, Qt::AltModifier);
      hv::test::runEventLoop(300);  // a button's Alt key clicks it a moment later
      openAfter = w.isVisible();
      storedThen = eventValue(eventKey, column.toLatin1().constData());
      if (w.isVisible()) QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    const QStringList told =
        refused ? QStringList{QStringLiteral("'1/1/1700' is not a valid date: dates before 1/1/1753 or after 12/31/9999 "
                                             "cannot be stored.")}
                : QStringList{};
    QCOMPARE(boxes.texts(), told);
    QCOMPARE(openAfter, refused || !andExit);
    QCOMPARE(storedThen.toDateTime(), refused ? before.toDateTime() : QDateTime(QDate(2026, 12, 10), QTime(0, 0)));
    QCOMPARE(s->audits(note), refused ? 0 : 1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
  }

  // Save So Far, and the Statement button, a double click on a person and
  // Add Incident Report, which store the event first, leave the window
  // taking input: it keeps the event's record lock throughout, so another
  // workstation cannot take the row, and what the officer types next is
  // saved.
  void saveSoFarKeepsTheEventLocked_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("typed");
    for (const char *way : {"save so far", "statement", "double click", "add incident"})
      for (bool typed : {false, true})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(way),
                                                             typed ? QStringLiteral("typed") : QStringLiteral("untouched"))))
            << QString::fromLatin1(way) << typed;
  }
  void saveSoFarKeepsTheEventLocked() {
    QFETCH(QString, way);
    QFETCH(bool, typed);
    s = std::make_unique<EventSuite>();
    ScopedMessageResponder boxes;
    const QString key = s->addEvent({{"OCCURTOT", QVariant()}});
    s->selectEvent(key);
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    hv::test::OtherWorkstation other(s->rv().karrow().suite().connectionString(QStringLiteral("JAIL")),
                                     QStringLiteral("KREVENT"), key);
    bool takesInput = false, otherCouldEdit = true;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QApplication::setActiveWindow(&w);
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      if (typed) {
        f.pgctrlEvents->setCurrentIndex(2);
        f.dmmComments->setFocus();
        QTest::keyClicks(f.dmmComments, QStringLiteral("Ice"));
        f.pgctrlEvents->setCurrentIndex(0);
      }
      if (way == QLatin1String("save so far")) {
        QTest::mouseClick(f.bbSaveEvent, Qt::LeftButton);
      } else if (way == QLatin1String("add incident")) {
        boxes.addAnswer(hv::ui::mrYes);
        QTest::mouseClick(f.bbAddIncident, Qt::LeftButton);
      } else {
        hv::test::whenModal(
            [](QWidget *d) {
              if (auto *editor = qobject_cast<TfrmEVNPerStatement *>(d)) editor->btnSaveExit->click();
            },
            &w);
        if (way == QLatin1String("statement")) {
          QTest::mouseClick(f.pbIncState, Qt::LeftButton);
        } else {
          hv::db::DataSet *persons = f.dgrdEVNPer->dataSet();
          QVERIFY(persons->locate(QStringLiteral("PERECSOID"), s->person()));
          const QRect cell = f.dgrdEVNPer->visualRect(f.dgrdEVNPer->model()->index(persons->recNo(), 3));
          QTest::mouseDClick(f.dgrdEVNPer->viewport(), Qt::LeftButton, {}, cell.center());
        }
      }
      QApplication::processEvents();
      takesInput = f.dtpOccurToTime->isEnabled() && !f.dtpOccurToTime->isReadOnly();
      otherCouldEdit = other.edit();
      // Held elsewhere meanwhile (as it would be, had the other
      // workstation taken it), a typed time is refused aloud or saved,
      // never taken and dropped.
      QApplication::setActiveWindow(&w);
      f.dtpOccurToTime->lineEdit()->setFocus();
      QTest::keyClicks(f.dtpOccurToTime->lineEdit(), QStringLiteral("10:30"));
      QTest::keyClick(f.dtpOccurToTime->lineEdit(), Qt::Key_Tab);
      if (otherCouldEdit) other.cancel();
      QTest::mouseClick(f.bbSaveAndExit, Qt::LeftButton);
      if (w.isVisible()) QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QVERIFY(takesInput);
    QVERIFY2(!otherCouldEdit, "another workstation took the event while the window took input");
    const bool incident = way == QLatin1String("add incident");
    QStringList told = boxes.texts();
    if (incident) {
      // The question, then (without an incident window in this program)
      // the word that the new incident cannot be shown.
      QCOMPARE(told.value(0), QStringLiteral("Add New Incident Report To Global Incidents?"));
      told.removeFirst();
      told.removeAll(QStringLiteral("The incident report window is not available in this version."));
    }
    QCOMPARE(told, QStringList());
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :k"), {{"k", key}}).toInt(),
             incident ? 1 : 0);
    // The event's own store before the incident writes no row of its own.
    QCOMPARE(s->audits(QStringLiteral("Add Incident Report")), incident ? 1 : 0);
    QCOMPARE(s->audits(QStringLiteral("Save So Far")), !incident && typed ? 1 : 0);
    QVERIFY2(eventValue(key, "OCCURTOT").toString().contains(QStringLiteral("10:30")),
             qPrintable(eventValue(key, "OCCURTOT").toString()));
    QCOMPARE(eventValue(key, "COMMENTS").toString().contains(QStringLiteral("Ice")), typed);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
  }

  // Edit Record writes its audit row as the audit readers know it.
  // Another workstation changes the event's boxes and comments while the
  // window shows it: Edit Record reads the event again and shows it as
  // stored, so the officer ticks what he sees; Save So Far stores his
  // ticks over the values he saw and keeps what he left alone as the
  // other workstation stored it.
  void boxesRestOnTheEventAsShown_data() {
    QTest::addColumn<QStringList>("clicked");
    QTest::newRow("Incident") << QStringList{QStringLiteral("INCIDENT")};
    QTest::newRow("all three") << QStringList{QStringLiteral("INCIDENT"), QStringLiteral("DISCIPLINE"),
                                              QStringLiteral("USEOFFORCE")};
  }
  void boxesRestOnTheEventAsShown() {
    QFETCH(QStringList, clicked);
    s = std::make_unique<EventSuite>();
    ScopedMessageResponder boxes;
    const QString key = s->addEvent({{"INCIDENT", 1}, {"DISCIPLINE", 0}, {"USEOFFORCE", 0}, {"COMMENTS", "Fight"}});
    s->selectEvent(key);
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    const QMap<QString, bool> theirs{{QStringLiteral("INCIDENT"), false},
                                     {QStringLiteral("DISCIPLINE"), true},
                                     {QStringLiteral("USEOFFORCE"), true}};
    QMap<QString, bool> shownBefore, shownAfter;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      const QMap<QString, hv::ui::DBCheckBox *> box{{QStringLiteral("INCIDENT"), f.chkIncident},
                                                    {QStringLiteral("DISCIPLINE"), f.chkDiscipline},
                                                    {QStringLiteral("USEOFFORCE"), f.chkUseOfForce}};
      for (auto it = box.begin(); it != box.end(); ++it) shownBefore.insert(it.key(), it.value()->isChecked());
      {
        hv::test::OtherWorkstation other(s->rv().karrow().suite().connectionString(QStringLiteral("JAIL")),
                                         QStringLiteral("KREVENT"), key);
        for (auto it = theirs.begin(); it != theirs.end(); ++it) other.change(it.key(), it.value());
        other.change(QStringLiteral("COMMENTS"), QStringLiteral("Moved to C block"));
      }
      QApplication::setActiveWindow(&w);
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      for (auto it = box.begin(); it != box.end(); ++it) shownAfter.insert(it.key(), it.value()->isChecked());
      for (const QString &c : clicked) QTest::mouseClick(box.value(c), Qt::LeftButton);
      QTest::mouseClick(f.bbSaveEvent, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(boxes.texts(), QStringList());
    for (auto it = theirs.begin(); it != theirs.end(); ++it) {
      QCOMPARE(shownBefore.value(it.key()), it.key() == QLatin1String("INCIDENT"));
      QCOMPARE(shownAfter.value(it.key()), it.value());
      QCOMPARE(eventValue(key, qPrintable(it.key())).toBool(), clicked.contains(it.key()) ? !it.value() : it.value());
    }
    QCOMPARE(eventValue(key, "COMMENTS").toString(), QStringLiteral("Moved to C block"));
  }

  void editRecordAudit() {
    s = std::make_unique<EventSuite>();
    ScopedMessageResponder boxes;
    const QString key = s->addEvent();
    s->selectEvent(key);
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      QVERIFY(!f.dtpOccurFromDate->isEnabled());
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      QVERIFY(f.dtpOccurFromDate->isEnabled());
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(s->scalar(QStringLiteral("SELECT EVENT_TABLE FROM JAILTRANSLOG WHERE NOTE2 = 'Edit Incidents'")).toString(),
             QStringLiteral("KRINCIDE"));
  }

  // A new event from the record view's Add Record: what was stored
  // decides what stays, not how the window closed. An event left as the
  // add stored it goes with its person row and leaves no audit row, by the
  // close box, Esc or Cancel alike; one saved, copied to another inmate or
  // given an incident stays with its copies and incident, and its "Add
  // Event Record" row.
  void addedEventKeptByWhatWasStored_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<bool>("kept");
    for (const char *closing : {"close box", "escape", "cancel"}) {
      QTest::addRow("untouched, %s", closing) << "" << closing << false;
      QTest::addRow("saved so far, %s", closing) << "save" << closing << true;
    }
    QTest::addRow("copied, close box") << "copy" << "close box" << true;
    QTest::addRow("copied, cancel") << "copy" << "cancel" << true;
    QTest::addRow("incident, close box") << "incident" << "close box" << true;
    QTest::addRow("incident, escape") << "incident" << "escape" << true;
    // The inmate's own row deleted in the window takes the event along.
    QTest::addRow("own person deleted") << "delete own" << "close box" << false;
  }
  void addedEventKeptByWhatWasStored() {
    QFETCH(QString, work);
    QFETCH(QString, closing);
    QFETCH(bool, kept);
    s = std::make_unique<EventSuite>();
    TdtmKarrow &dm = s->dm();
    const QString other = hv::test::ownSql([&] {
      return s->scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO <> :b AND FACICODE = :f AND "
                                      "IFNULL(NAMERELEAS, 0) = 0 ORDER BY BOOKNO LIMIT 1"),
                       {{"b", s->book()}, {"f", dm.xsFacilityID.trimmed()}})
          .toString();
    });
    QVERIFY(!other.isEmpty());
    auto count = [&](const QString &sql) { return s->scalar(sql, {{"b", s->book()}}).toInt(); };
    const int events = count(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = :b"));
    const int persons = count(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE LINKTOKR = :b"));
    auto w = s->rv().open(QStringLiteral("DEMO_FA"), Mode::Current, s->book());
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiEvents);
    dm.xsKRINSIDAccessLevel = QStringLiteral("FA");
    QString key;
    bool closed = false;
    hv::test::whenModal([&](QWidget *d) {
      auto *window = qobject_cast<TfrmDetails *>(d);
      TfraEvents *f = window ? window->findChild<TfraEvents *>() : nullptr;
      if (!f) return;
      key = dm.qryEvent.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
      if (!work.isEmpty()) fillMinimalInfo(*f);
      if (work == QLatin1String("save")) QTest::mouseClick(f->bbSaveEvent, Qt::LeftButton);
      if (work == QLatin1String("copy"))
        events_test::addPersonThroughDialog(*f, window, QStringLiteral("I"), QStringLiteral("ECSOID"), other);
      if (work == QLatin1String("incident")) QTest::mouseClick(f->bbAddIncident, Qt::LeftButton);
      if (work == QLatin1String("delete own")) {
        QVERIFY(f->dgrdEVNPer->dataSet()->locate(QStringLiteral("PERECSOID"), dm.xsKRMNINO));
        QTest::mouseClick(f->pbDelInc_Per, Qt::LeftButton);
        closed = !window->isVisible();
        if (closed) return;
      }
      if (closing == QLatin1String("close box"))
        window->close();
      else if (closing == QLatin1String("escape"))
        QTest::keyClick(window, Qt::Key_Escape);
      else
        QTest::mouseClick(f->bbEXIT, Qt::LeftButton);
      closed = !window->isVisible();
    });
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
    w->actAddEvent->update();
    QVERIFY(w->actAddEvent->execute());
    QVERIFY(closed);
    QVERIFY(!key.isEmpty());
    QVERIFY2(!boxes.texts().contains(kNotAllInfo), qPrintable(boxes.texts().join(u'|')));
    auto byKey = [&](const QString &sql) { return s->scalar(sql, {{"k", key}}).toInt(); };
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = :b")), events + (kept ? 1 : 0));
    QCOMPARE(byKey(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE UNIQUEKEY = :k")), kept ? 1 : 0);
    QCOMPARE(byKey(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE EVNT_UNIQUEKEY = :k")),
             !kept ? 0 : work == QLatin1String("copy") ? 2 : 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE LINKTOKR = :b")),
             persons + (!kept ? 0 : work == QLatin1String("copy") ? 2 : 1));
    QCOMPARE(byKey(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE LINK_TO_KREVNPER = :k")),
             work == QLatin1String("copy") ? 1 : 0);
    QCOMPARE(byKey(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :k")),
             work == QLatin1String("incident") ? 1 : 0);
    QCOMPARE(s->audits(QStringLiteral("Add Event Record")), kept ? 1 : 0);
    QCOMPARE(dm.qryEvent.locate(QStringLiteral("UNIQUEKEY"), key), kept);
  }

  // Edit Record records the edit it begins (the event's lock taken), and
  // only that: pressed on an event already being edited (a new one, opened
  // for input at once; a second press) it begins nothing and writes no
  // "Edit Incidents" row. A new event's Add Record answered after another
  // workstation deleted the booking's events, the one the tab stands on
  // among them, goes the same way.
  void editRecordRecordsOnlyAnEditItBegan_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("recorded");
    QTest::addRow("stored event, one press") << "stored" << 1 << 1;
    QTest::addRow("stored event, two presses") << "stored" << 2 << 1;
    QTest::addRow("new event") << "new" << 1 << 0;
    QTest::addRow("new event, the events deleted elsewhere while asked") << "new, deleted" << 1 << 0;
  }
  void editRecordRecordsOnlyAnEditItBegan() {
    QFETCH(QString, event);
    QFETCH(int, presses);
    QFETCH(int, recorded);
    s = std::make_unique<EventSuite>();
    TdtmKarrow &dm = s->dm();
    const QString shown = s->addEvent();
    const int before = s->audits(QStringLiteral("Edit Incidents"));
    auto press = [&](TfraEvents &f) {
      for (int i = 0; i < presses; ++i) QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    };
    QStringList asked;
    if (event == QLatin1String("stored")) {
      s->selectEvent(shown);
      ScopedMessageResponder boxes;
      s->openEvent([&](TfraEvents &f, TfrmDetails &) { press(f); });
      asked = boxes.texts();
    } else {
      auto w = s->rv().open(QStringLiteral("DEMO_FA"), Mode::Current, s->book());
      QVERIFY(w);
      w->NavigateTabs(TfrmKRInmRecView::tiEvents);
      QVERIFY(dm.qryEvent.locate(QStringLiteral("UNIQUEKEY"), shown));
      const bool deleting = event.contains(QLatin1String("deleted"));
      const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
        asked << r.text;
        if (deleting && r.text == QLatin1String("Add new EVENT record?")) {
          const hv::test::TestOwnSql own;
          s->execute(QStringLiteral("DELETE FROM KREVNPER WHERE EVNT_UNIQUEKEY IN (SELECT UNIQUEKEY FROM KREVENT WHERE "
                                    "BOOKNO = :b)"),
                     {{"b", s->book()}});
          s->execute(QStringLiteral("DELETE FROM KREVENT WHERE BOOKNO = :b"), {{"b", s->book()}});
        }
        return int(hv::ui::mrYes);
      });
      auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
      bool opened = false;
      hv::test::whenModal([&](QWidget *d) {
        auto *window = qobject_cast<TfrmDetails *>(d);
        TfraEvents *f = window ? window->findChild<TfraEvents *>() : nullptr;
        if (!f) return;
        opened = true;
        press(*f);
      });
      w->actAddEvent->update();
      QVERIFY(w->actAddEvent->execute());
      QVERIFY(opened);
      asked.removeAll(QStringLiteral("Add new EVENT record?"));
    }
    QCOMPARE(asked, QStringList());
    QCOMPARE(s->audits(QStringLiteral("Edit Incidents")) - before, recorded);
    const hv::test::TestOwnSql own;
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVNPER p WHERE NOT EXISTS (SELECT 1 FROM KREVENT e WHERE "
                                      "e.UNIQUEKEY = p.EVNT_UNIQUEKEY)"))
                 .toInt(),
             0);
  }

  // A new event gives every bit column of its table a value, the ones the
  // program names and a site's own column it does not know alike.
  void addedEventStoresEveryFlag() {
    s = std::make_unique<EventSuite>();
    TdtmKarrow &dm = s->dm();
    {
      const hv::test::TestOwnSql own;
      s->rv().karrow().jail().execute(QStringLiteral("ALTER TABLE KREVENT ADD COLUMN SITEFLAG bit"));
    }
    auto w = s->rv().open(QStringLiteral("DEMO_FA"), Mode::Current, s->book());
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiEvents);
    QString key;
    hv::test::whenModal([&](QWidget *d) {
      auto *window = qobject_cast<TfrmDetails *>(d);
      TfraEvents *f = window ? window->findChild<TfraEvents *>() : nullptr;
      if (!f) return;
      key = dm.qryEvent.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
      fillMinimalInfo(*f);
      QTest::mouseClick(f->bbSaveEvent, Qt::LeftButton);
      QTest::mouseClick(f->bbEXIT, Qt::LeftButton);
    });
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
    w->actAddEvent->update();
    QVERIFY(w->actAddEvent->execute());
    QVERIFY(!key.isEmpty());
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", key}}).toInt(), 1);
    QCOMPARE(recordview_test::unsetFlags(s->rv(), QStringLiteral("KREVENT"), key), QStringList());
  }

  // A reporting officer stored on the event who has left the employee
  // list shows as stored and lets the event be saved, a person and an
  // incident be added, without being chosen again.
  void storedOfficerNoLongerListed_data() {
    QTest::addColumn<QString>("action");
    QTest::addRow("save and exit") << "save and exit";
    QTest::addRow("add person") << "add person";
    QTest::addRow("add incident") << "add incident";
  }
  void storedOfficerNoLongerListed() {
    QFETCH(QString, action);
    s = std::make_unique<EventSuite>();
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM EMPMAST..EMPMAST WHERE PERNO = '7707'")).toInt(), 0);
    const QString key = s->addEvent({{"REPOFFNAME", "Harrow, Old Retired"}, {"REPOFFNO", "7707"}, {"COMMENTS", "a"}});
    s->selectEvent(key);
    ScopedMessageResponder boxes({hv::ui::mrNo});
    QString shown, number;
    bool dialog = false;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      shown = f.dlsReportOff->shownText();
      // The list opened and closed without a choice keeps him.
      f.dlsReportOff->showPopup();
      f.dlsReportOff->hidePopup();
      hv::test::runEventLoop(50);
      number = f.edtReportOffNo->text();
      if (action == QLatin1String("save and exit")) {
        QTest::mouseClick(f.bbSaveAndExit, Qt::LeftButton);
      } else if (action == QLatin1String("add person")) {
        hv::test::whenModal(
            [&](QWidget *d) {
              dialog = qobject_cast<TfrmEvnPersonsSelection *>(d) != nullptr;
              d->close();
            },
            &w);
        QTest::mouseClick(f.pbAddInc_Per, Qt::LeftButton);
      } else {
        QTest::mouseClick(f.bbAddIncident, Qt::LeftButton);
      }
      if (w.isVisible()) QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(shown, QStringLiteral("Harrow, Old Retired"));
    QCOMPARE(number, QStringLiteral("7707"));
    QVERIFY2(!boxes.texts().contains(kNotAllInfo), qPrintable(boxes.texts().join(u'|')));
    if (action == QLatin1String("add person")) QVERIFY(dialog);
    if (action == QLatin1String("add incident"))
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Add New Incident Report To Global Incidents?")});
    QCOMPARE(eventValue(key, "REPOFFNAME").toString(), QStringLiteral("Harrow, Old Retired"));
    QCOMPARE(eventValue(key, "REPOFFNO").toString(), QStringLiteral("7707"));
  }

  // The persons' buttons answer Alt keys of their own, and no key of the
  // window has two owners.
  void personButtonKeys() {
    s = std::make_unique<EventSuite>();
    const QString key = s->addEvent();
    s->selectEvent(key);
    ScopedMessageResponder boxes({hv::ui::mrNo});
    QStringList opened, ambiguous;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      ambiguous = hv::ui::ambiguousShortcuts(&w);
      for (Qt::Key k : {Qt::Key_R, Qt::Key_T}) {
        QApplication::setActiveWindow(&w);
        hv::test::whenModal(
            [&](QWidget *d) {
              opened << QString::fromLatin1(d->metaObject()->className());
              d->close();
            },
            &w, 300);
        QTest::keyClick(&w, k, Qt::AltModifier);
        hv::test::runEventLoop(400);
      }
      QApplication::setActiveWindow(&w);
      QTest::keyClick(&w, Qt::Key_L, Qt::AltModifier);
      hv::test::runEventLoop(400);  // a button's Alt key clicks it a moment later
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(ambiguous, QStringList{});
    QCOMPARE(opened, (QStringList{QStringLiteral("TfrmEvnPersonsSelection"), QStringLiteral("TfrmEVNPerStatement")}));
    // Alt+L is Delete: the owner's own row asks before the event goes.
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().front().startsWith(QLatin1String("You are trying to delete the original inmate")),
             qPrintable(boxes.texts().front()));
  }

  // Adjust Gain Or Loss Days: a current booking needs the sentence
  // adjustment right and the booking right; a released one also the right
  // to edit released bookings; a read-only view never. Where it is
  // enabled its click hands the booking to the sentencing library, also on
  // a released booking's event, which is never edited.
  void gainAndLossDays_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("adjustRight");
    QTest::addColumn<QString>("editReleased");
    QTest::addColumn<bool>("enabled");
    QTest::addRow("current") << Mode::Current << true << "XX" << true;
    QTest::addRow("current, no adjustment right") << Mode::Current << false << "FA" << false;
    QTest::addRow("released") << Mode::Released << true << "FA" << true;
    QTest::addRow("released, no released-edit right") << Mode::Released << true << "XX" << false;
    QTest::addRow("released, no adjustment right") << Mode::Released << false << "FA" << false;
    QTest::addRow("read-only view") << Mode::ViewOnly << true << "FA" << false;
  }
  void gainAndLossDays() {
    QFETCH(Mode, mode);
    QFETCH(bool, adjustRight);
    QFETCH(QString, editReleased);
    QFETCH(bool, enabled);
    UnloadSentencingDll();
    const auto unload = qScopeGuard([] { UnloadSentencingDll(); });
    s = std::make_unique<EventSuite>(QStringLiteral("DEMO_FA"), mode);
    if (!adjustRight)
      hv::test::ownSql([&] {
        hv::db::Connection c;
        c.setConnectionString(s->rv().karrow().suite().connectionString(QStringLiteral("UserAccess")));
        c.execute(QStringLiteral("DELETE FROM AccessV4 WHERE PerNo = '9001' AND Module = 'SENTENCING' AND Section = "
                                 "'ADJUST_SENTENCE'"));
        return 0;
      });
    const QString path = s->rv().karrow().suite().installTestLibrary(QStringLiteral("Corduff2.so"));
    hv::test::LoadedDouble lib(path, true);
    TdtmKarrow &dm = s->dm();
    dm.xsEditReleasedInmate = editReleased;
    const QString key = s->addEvent();
    s->selectEvent(key);
    ScopedMessageResponder boxes;
    bool seen = false, clickable = false;
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      f.actAdjustGainDays->update();
      seen = f.actAdjustGainDays->isEnabled();
      clickable = f.btnAdjustGainDays->isEnabled() && f.btnAdjustGainDays->isVisible();
      QTest::mouseClick(f.btnAdjustGainDays, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(seen, enabled);
    QCOMPARE(clickable, enabled);
    QCOMPARE(lib.intOf("TestDouble_AdjustCalls"), enabled ? 1 : 0);
    if (enabled) {
      QCOMPARE(lib.wideOf("TestDouble_BookNo"), s->book());
      QCOMPARE(lib.wideOf("TestDouble_Reserved"), QString());
      QCOMPARE(lib.wideOf("TestDouble_UserName"), QStringLiteral("DEMO_FA"));
    }
    QCOMPARE(boxes.texts(), QStringList{});
  }

  // Without the sentencing library in the library folder, Adjust Gain Or
  // Loss Days says that it could not be loaded.
  void gainAndLossDaysWithoutTheLibrary() {
    UnloadSentencingDll();
    s = std::make_unique<EventSuite>(QStringLiteral("DEMO_FA"), Mode::Current);
    const QString key = s->addEvent();
    s->selectEvent(key);
    ScopedMessageResponder boxes;
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      f.actAdjustGainDays->update();
      QVERIFY(f.btnAdjustGainDays->isEnabled());
      QTest::mouseClick(f.btnAdjustGainDays, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Corduff2.so could not be loaded.")});
  }

  // At 1024 pixels the window shows all seven use-of-force questions, and
  // the persons grid every column, person numbers whole.
  void allInSightAt1024() {
    ScopedMessageResponder boxes;
    s = std::make_unique<EventSuite>();
    const QString key = s->addEvent();
    s->addPerson(key, QStringLiteral("I"), QStringLiteral("HCSO10MNI000123"), QStringLiteral("Other"),
                 QStringLiteral("Inmate"));
    s->selectEvent(key);
    QStringList hidden;
    QString gridSizes;
    bool numberWhole = false, gridWhole = false;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      w.resize(1024, 740);
      f.pgctrlEvents->setCurrentIndex(1);
      QApplication::processEvents();
      QTabBar *bar = f.tabUseOfForce->tabBar();
      for (int i = 0; i < bar->count(); ++i) {
        if (!bar->rect().contains(bar->tabRect(i)) ||
            bar->tabRect(i).width() < bar->fontMetrics().horizontalAdvance(QString(bar->tabText(i)).remove(u'&')))
          hidden << bar->tabText(i);
        // The question itself, whole, above its comments.
        f.tabUseOfForce->setCurrentIndex(i);
        QApplication::processEvents();
        const QList<QLabel *> labels = f.tabUseOfForce->widget(i)->findChildren<QLabel *>();
        bool whole = false;
        for (QLabel *l : labels)
          whole |= l->text() == bar->tabToolTip(i) && l->width() >= l->fontMetrics().horizontalAdvance(l->text());
        if (!whole) hidden << bar->tabToolTip(i);
      }
      f.pgctrlEvents->setCurrentIndex(0);
      QApplication::processEvents();
      hv::ui::DataGrid *g = f.dgrdEVNPer;
      gridWhole = g->horizontalHeader()->length() <= g->viewport()->width();
      gridSizes = QStringLiteral("%1 > %2").arg(g->horizontalHeader()->length()).arg(g->viewport()->width());
      int mni = -1;
      for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("MNI No.")) mni = c;
      numberWhole = mni >= 0 && g->columnWidth(mni) > g->fontMetrics().horizontalAdvance(QStringLiteral("HCSO10MNI000123"));
      // Every value shown whole (the entry time with its seconds).
      for (int r = 0; r < g->model()->rowCount(); ++r)
        for (int c = 1; c < g->model()->columnCount(); ++c) {
          const QString shown = g->model()->index(r, c).data().toString();
          if (g->columnWidth(c) < g->fontMetrics().horizontalAdvance(shown) + 4) hidden << shown;
        }
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u'|')));
    QVERIFY2(gridWhole, qPrintable(gridSizes));
    QVERIFY(numberWhole);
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
