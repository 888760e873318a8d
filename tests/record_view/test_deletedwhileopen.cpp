// A record another workstation deletes while a window of this one has it
// open, on the demo suite through the real windows.
//
// The incident report: every write of its form and of the windows it opens
// (the report's save, charges, narratives, statements, persons, approval)
// finds the report gone before anything of it is stored. The officer is
// told once, no row of the report and no audit row is written, and the
// form only shows from then on: its title ends " - view only: deleted",
// its change commands are off, and Exit leaves at once.
//
// A window whose row goes while the officer edits it (the incident form,
// the incident statement, the event person statement): its save is
// refused and told once, what was typed stays shown with no save offered,
// and then every way out (its button, Esc, the close box) leaves, writing
// and asking nothing.
#include <QTest>

#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "foundation/db/dbhelpers.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_details/dmKRIncident.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmKRDISPLN.h"
#include "record_details/events/fmKRDISPLNedit.h"
#include "record_details/events/fmEVNPerStatement.h"
#include "record_details/incidents/fmIncStatement.h"
#include "record_details/incidents/fmKRIncNarrative.h"
#include "record_details/incidents/fmKRIncident.h"
#include "record_details/incidents/fmPersonsSelec.h"
#include "record_details/personsearch.h"
#include "record_details/cases/faCases.h"
#include "record_details/property/faPropertyRec.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recorddetailframes.h"
#include "record_view/recordentrypoints.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

using hv::test::clickMenu;
using hv::test::activate;
using events_test::EventSuite;
using hv::db::DataSet;
using hv::ui::ScopedMessageResponder;

namespace {

const QString kOpen = QStringLiteral("JIN26000001");  // the demo booking's own report, open
const QString kReportGone = QStringLiteral("This incident no longer exists: another user has deleted it.");
const QString kPersonGone = QStringLiteral("This person involved no longer exists: another user has deleted it.");
const QString kNothingSaved = QStringLiteral(" Nothing was saved.");
const QString kDeletedMark = QStringLiteral(" - view only: deleted");
const QString kTyped = QStringLiteral(" GONE");

// What the officer was told: the texts of the boxes that ask nothing.
QStringList told(const ScopedMessageResponder &boxes) {
  QStringList texts;
  for (const hv::ui::MessageRequest &r : boxes.requests())
    if (r.kind != hv::ui::MsgKind::Confirmation && r.buttons == hv::ui::mbOK) texts << r.text;
  return texts;
}

// ... and the kinds of those boxes.
QList<hv::ui::MsgKind> toldKinds(const ScopedMessageResponder &boxes) {
  QList<hv::ui::MsgKind> kinds;
  for (const hv::ui::MessageRequest &r : boxes.requests())
    if (r.kind != hv::ui::MsgKind::Confirmation && r.buttons == hv::ui::mbOK) kinds << r.kind;
  return kinds;
}

// Leaves `window` by `way`: "button" (`button` clicked), "Esc" (in
// `typedInto`), "close box".
void leaveBy(QWidget *window, QWidget *typedInto, const QString &way, const std::function<void()> &button) {
  if (way == QLatin1String("button"))
    button();
  else if (way == QLatin1String("Esc"))
    QTest::keyClick(typedInto, Qt::Key_Escape);
  else
    window->close();
  QApplication::processEvents();
  hv::ui::Action::updateAll();
}

// What a window did when its save met its row gone, and when it was left.
struct Leaving {
  bool reached = false;
  QStringList toldFirst, toldAll;  // after the first way out; in all
  bool stayed = false;             // the first way out left the window open
  QString title;                   // its title then
  bool saveOffered = true;         // a save still offered then
  bool typedShown = false;         // what the officer typed still shown then
  bool left = false;               // the second way out left it
  QMap<QString, QByteArray> before, after;
};

}  // namespace

class TestDeletedWhileOpen : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server rows
  std::unique_ptr<EventSuite> s;
  std::shared_ptr<bool> watching_;

  TdtmKRIncident &incident() { return KRIncident(); }
  int count(const QString &sql, const hv::db::ParamValues &p = {}) { return s->scalar(sql, p).toInt(); }
  // Another workstation deletes the report (only the report: its persons,
  // charges and narratives stay stored), past any lock this one holds.
  void deleteReportElsewhere() {
    s->execute(QStringLiteral("DELETE FROM KRINCIDE WHERE INCIDENTNO = :n"), {{QStringLiteral("n"), kOpen}});
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE WHERE INCIDENTNO = :n"), {{QStringLiteral("n"), kOpen}}),
             0);
  }
  void deleteRowElsewhere(const QString &table, const QString &key) {
    s->execute(QStringLiteral("DELETE FROM %1 WHERE UNIQUEKEY = :k").arg(table), {{QStringLiteral("k"), key}});
  }
  QString addNarrative(bool finished) {
    const QString key = QStringLiteral("TESTGONENARRATIVE").leftJustified(22, u'0');
    s->execute(QStringLiteral("INSERT INTO krinc_nar (uniquekey, incidentno, type, narrative, adddate, addtime, editdate, "
                              "edittime, reptaker, officername, finished) VALUES (:k, :n, 'I', 'Text', "
                              "'2026-11-02 00:00:00', '1899-12-30 16:00:00', '2026-11-02 00:00:00', "
                              "'1899-12-30 16:00:00', 'DEMO_FA', 'Holbrook, Avery J', :f)"),
               {{QStringLiteral("k"), key}, {QStringLiteral("n"), kOpen}, {QStringLiteral("f"), finished ? 1 : 0}});
    return key;
  }
  // Runs `act` on the first modal window of class `W` the form opens
  // (another one is closed).
  template <class W>
  void onModal(TfrmKRIncident &form, bool &reached, const std::function<void(W &)> &act) {
    hv::test::whenModal(
        [&reached, act, watching = watching_](QWidget *w) {
          // A watch the row did not use ends with it.
          if (!*watching) return;
          if (auto *window = qobject_cast<W *>(w)) {
            reached = true;
            act(*window);
          }
          if (w->isVisible())
            if (auto *d = qobject_cast<QDialog *>(w)) d->done(hv::ui::mrAbort);
        },
        &form);
  }
  // Adds officer 9004, who is not on the report, through the persons
  // dialog of the form's Add.
  void addOfficerThroughDialog(TfrmKRIncident &form, bool &reached) {
    onModal<TfrmPersonsSelection>(form, reached, [](TfrmPersonsSelection &d) {
      QTest::mouseClick(d.rbOfficer, Qt::LeftButton);
      hv::test::whenModal(
          [](QWidget *w) {
            if (auto *search = qobject_cast<TwwPersonSearchDlg *>(w)) {
              search->cboSearchBy->setCurrentIndex(search->cboSearchBy->findData(QStringLiteral("PERNO")));
              QTest::keyClicks(search->edtSearch, QStringLiteral("9004"));
              QTest::mouseClick(search->btnOK, Qt::LeftButton);
            }
          },
          &d);
      QTest::mouseClick(d.btnOk, Qt::LeftButton);
    });
    QTest::mouseClick(form.btnAddPerson, Qt::LeftButton);
  }

  // Adds a narrative through the form's Add; an editor that opens gets a
  // text and the reporting officer 9001, and is saved and done.
  void addNarrativeThroughEditor(TfrmKRIncident &form, bool &reached) {
    onModal<TfrmKRIncNarrative>(form, reached, [](TfrmKRIncNarrative &e) {
      activate(&e);
      DataSet &emp = KRIncident().tblEmpMast;
      for (int r = 0; r < emp.recordCount(); ++r)
        if (emp.valueAt(r, emp.fieldByName(QStringLiteral("PERNO")).index()).toString() == QLatin1String("9001"))
          e.dlcOfficer->pick(r);
      e.reNarrative->setFocus();
      QTest::keyClicks(e.reNarrative, kTyped);
      hv::ui::Action::updateAll();
      if (e.btnSaveDone->isEnabled()) QTest::mouseClick(e.btnSaveDone, Qt::LeftButton);
    });
    QVERIFY(form.btnAddNarrative->isEnabled());
    QTest::mouseClick(form.btnAddNarrative, Qt::LeftButton);
  }

 private slots:
  void init() {
    watching_ = std::make_shared<bool>(true);
    s = std::make_unique<EventSuite>();
    RegisterIncidentScreens();
  }
  void cleanup() {
    *watching_ = false;
    TdtmKRIncident::RegisterIncidentForm(nullptr);
    RegisterViewIncidentFromEvent(nullptr);
    s.reset();
    server.reset();  // after the suite's modules, which sign out through it
  }

  // Each write of the incident report's form and of the windows it opens,
  // the report deleted by another workstation (its persons, charges and
  // narratives left stored): told once, nothing stored (no row, no audit
  // row), the form only shows from then on, and Exit leaves.
  void writeOfAReportDeletedElsewhere_data() {
    QTest::addColumn<QString>("act");
    QTest::addColumn<bool>("sqlServer");
    for (const char *act : {"save", "add charge", "edit charge", "delete charge", "add narrative",
                            "narrative save so far", "statement", "add person", "delete person", "approve"})
      QTest::newRow(act) << QString::fromLatin1(act) << false;
    // Through FreeTDS: the report read in the write's transaction, under
    // its lock.
    for (const char *act : {"save", "delete charge", "statement"})
      QTest::addRow("%s, SQL Server", act) << QString::fromLatin1(act) << true;
  }
  void writeOfAReportDeletedElsewhere() {
    QFETCH(QString, act);
    QFETCH(bool, sqlServer);
    if (sqlServer) EVENTS_ON_SQL_SERVER(s, server);
    const QString charge = QStringLiteral("TESTGONECHARGE").leftJustified(22, u'0');
    s->execute(QStringLiteral("INSERT INTO KRINCCHG (INCIDENTNO, TYPEOFCHARGE, SHORTDESCRIPTION, PENALTY, UNIQUEKEY) "
                              "VALUES (:n, 'FIGHT', 'Fighting', '10 DAYS', :k)"),
               {{QStringLiteral("n"), kOpen}, {QStringLiteral("k"), charge}});
    const QString officer = QStringLiteral("TESTGONEOFFICER").leftJustified(22, u'0');
    s->execute(QStringLiteral("INSERT INTO KRINCPER (INCIDENTNO, PERECSOID, LNAME, FNAME, PERSONTYPE, UNIQUEKEY) VALUES "
                              "(:n, 'GONE01', 'OFFICER', 'GONE', 'O', :k)"),
               {{QStringLiteral("n"), kOpen}, {QStringLiteral("k"), officer}});
    const QString narrative = addNarrative(act != QLatin1String("narrative save so far"));
    // Every narrative finished, so that the report may be approved.
    if (act == QLatin1String("approve"))
      s->execute(QStringLiteral("UPDATE krinc_nar SET finished = 1 WHERE incidentno = :n"), {{QStringLiteral("n"), kOpen}});
    auto form = events_test::openIncidentForm(*s, kOpen);
    const QString shown = form->windowTitle();
    QVERIFY2(shown.contains(QLatin1String(" Book No # [")), qPrintable(shown));
    if (act == QLatin1String("save") || act.contains(QLatin1String("charge")) ||
        act == QLatin1String("add narrative")) {
      clickMenu(form->mnuMain, form->actEdit);
      QVERIFY(form->pnlGeneral->isEnabled());
    }
    if (act == QLatin1String("save")) {
      form->edtShortDesc->setFocus();
      QTest::keyClick(form->edtShortDesc, Qt::Key_End);
      QTest::keyClicks(form->edtShortDesc, kTyped);
      QCOMPARE(incident().tblIncide.state(), hv::db::DataSetState::Edit);
    }
    hv::ui::Action::updateAll();
    ScopedMessageResponder boxes;
    QMap<QString, QByteArray> before;
    const auto goNow = [&] {
      deleteReportElsewhere();
      before = s->rv().tableDigests();
    };
    bool reached = false, childStayed = false, childLeft = false;
    QString childTitle;
    if (act == QLatin1String("save")) {
      goNow();
      clickMenu(form->mnuMain, form->actExit);
    } else if (act.contains(QLatin1String("charge"))) {
      form->pgcIncident->setCurrentWidget(form->tsCharges);
      QVERIFY(incident().qryIncChrg.locate(QStringLiteral("UNIQUEKEY"), charge));
      goNow();
      hv::ui::Action::updateAll();
      // A charge dialog that opens gets a description, and OK.
      onModal<TfrmIncCharge>(*form, reached, [&](TfrmIncCharge &d) {
        d.edtDescription->setFocus();
        QTest::keyClicks(d.edtDescription, kTyped);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
      });
      QAbstractButton *b = act == QLatin1String("add charge")    ? form->btnAddCharge
                           : act == QLatin1String("edit charge") ? form->btnEditCharge
                                                                 : form->btnDeleteCharge;
      QVERIFY(b->isEnabled());
      QTest::mouseClick(b, Qt::LeftButton);
    } else if (act == QLatin1String("add narrative")) {
      form->pgcIncident->setCurrentWidget(form->tsNarrative);
      goNow();
      hv::ui::Action::updateAll();
      addNarrativeThroughEditor(*form, reached);
    } else if (act == QLatin1String("narrative save so far")) {
      form->pgcIncident->setCurrentWidget(form->tsNarrative);
      QVERIFY(incident().qryIncNar.locate(QStringLiteral("uniquekey"), narrative));
      onModal<TfrmKRIncNarrative>(*form, reached, [&](TfrmKRIncNarrative &e) {
        activate(&e);
        QTest::mouseClick(e.btnEdit, Qt::LeftButton);
        e.reNarrative->setFocus();
        QTest::keyClick(e.reNarrative, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(e.reNarrative, kTyped);
        hv::ui::Action::updateAll();
        QVERIFY(e.btnSaveSoFar->isEnabled());
        goNow();
        QTest::mouseClick(e.btnSaveSoFar, Qt::LeftButton);
        QApplication::processEvents();
        hv::ui::Action::updateAll();
        childStayed = e.isVisible() && e.reNarrative->toPlainText().endsWith(kTyped) && !e.btnSaveSoFar->isEnabled() &&
                      !e.btnSaveDone->isEnabled();
        childTitle = e.windowTitle();
        QTest::mouseClick(e.btnClose, Qt::LeftButton);
        childLeft = !e.isVisible();
      });
      hv::ui::Action::updateAll();
      QTest::mouseClick(form->btnViewNarrative, Qt::LeftButton);
    } else if (act == QLatin1String("statement")) {
      form->pgcIncident->setCurrentWidget(form->tsPersons);
      QVERIFY(incident().qryIncPer.locate(QStringLiteral("UNIQUEKEY"), officer));
      onModal<TfrmIncStatement>(*form, reached, [&](TfrmIncStatement &e) {
        activate(&e);
        QTest::mouseClick(e.btnEdit, Qt::LeftButton);
        e.reStatement->setFocus();
        QTest::keyClicks(e.reStatement, kTyped);
        goNow();
        QTest::mouseClick(e.btnClose, Qt::LeftButton);
        QApplication::processEvents();
        childStayed = e.isVisible() && e.reStatement->toPlainText().endsWith(kTyped) &&
                      e.btnClose->text() == QLatin1String("&Close");
        childTitle = e.windowTitle();
        QTest::mouseClick(e.btnClose, Qt::LeftButton);
        childLeft = !e.isVisible();
      });
      hv::ui::Action::updateAll();
      QTest::mouseClick(form->btnStatement, Qt::LeftButton);
    } else if (act == QLatin1String("add person")) {
      form->pgcIncident->setCurrentWidget(form->tsPersons);
      goNow();
      hv::ui::Action::updateAll();
      QVERIFY(form->btnAddPerson->isEnabled());
      addOfficerThroughDialog(*form, reached);
    } else if (act == QLatin1String("delete person")) {
      form->pgcIncident->setCurrentWidget(form->tsPersons);
      QVERIFY(incident().qryIncPer.locate(QStringLiteral("UNIQUEKEY"), officer));
      goNow();
      hv::ui::Action::updateAll();
      QVERIFY(form->btnDeletePerson->isEnabled());
      QTest::mouseClick(form->btnDeletePerson, Qt::LeftButton);
    } else if (act == QLatin1String("approve")) {
      goNow();
      hv::ui::Action::updateAll();
      QVERIFY(form->actMarkApproved->isEnabled());
      form->actMarkApproved->trigger();
    }
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    if (act == QLatin1String("narrative save so far") || act == QLatin1String("statement")) {
      // The window the write was made in stays, showing what was typed and
      // offering no save, its title saying why; its Close leaves.
      QVERIFY(reached);
      QVERIFY2(childStayed, qPrintable(childTitle));
      QVERIFY2(childTitle.endsWith(kDeletedMark), qPrintable(childTitle));
      QVERIFY(childLeft);
    }
    // Told once, in the refusal's own words (a save was refused; the charge
    // dialog's first key only began an edit), in a Warning box.
    QCOMPARE(told(boxes), QStringList{kReportGone + (act == QLatin1String("edit charge") ? QString() : kNothingSaved)});
    QCOMPARE(toldKinds(boxes), QList<hv::ui::MsgKind>{hv::ui::MsgKind::Warning});
    // Nothing stored: no row of the report, no audit row.
    QCOMPARE(s->rv().tableDigests(), before);
    // The report was read in the write's own transaction, under its lock.
    if (server)
      QVERIFY(!server->requests().filter(QStringLiteral("FROM KRINCIDE WITH (UPDLOCK, HOLDLOCK)"), Qt::CaseInsensitive).isEmpty());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE WHERE INCIDENTNO = :n"), {{QStringLiteral("n"), kOpen}}),
             0);
    // The form only shows from now on.
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), shown + kDeletedMark);
    // Its pages list nothing of a report that is gone.
    for (hv::ui::DataGrid *g : {form->dbgrdPersonsInvolved, form->dbgrdNarratives, form->dbgrdCharges})
      QVERIFY2(g->model()->rowCount() == 0, qPrintable(g->objectName()));
    for (hv::ui::Action *a : {form->actEdit, form->actAddPersonInvolved, form->actDeletePersonInvolved,
                              form->actMNIRecord, form->actAddCharge, form->actDeleteCharge, form->actEditCharge,
                              form->actAddNarrative, form->actDeleteNarrative, form->actMarkApproved})
      QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QCOMPARE(form->actExit->text(), QStringLiteral("E&xit"));
    // Exit leaves at once, telling and writing nothing more.
    clickMenu(form->mnuMain, form->actExit);
    QApplication::processEvents();
    QVERIFY(!form->isVisible());
    QCOMPARE(told(boxes).size(), 1);
    QCOMPARE(s->rv().tableDigests(), before);
  }

  // The report deleted elsewhere with all its rows, found so by a write
  // (the persons dialog's, or the save on Exit): the form keeps the title it
  // showed, marked at its end, and its pages list nothing of the report, so
  // that nothing offered tells the deletion again. Once the form goes, the
  // incident module lists another report's rows as stored.
  void pagesOfAReportDeletedElsewhere_data() {
    QTest::addColumn<QString>("act");
    QTest::newRow("add person") << QStringLiteral("add person");
    QTest::newRow("save") << QStringLiteral("save");
  }
  void pagesOfAReportDeletedElsewhere() {
    QFETCH(QString, act);
    addNarrative(true);
    auto form = events_test::openIncidentForm(*s, kOpen);
    activate(form.get());
    const QString shown = form->windowTitle();
    QVERIFY2(shown.contains(QLatin1String(" For Inmate: [")) && shown.contains(QLatin1String(" Book No # [")),
             qPrintable(shown));
    QVERIFY(form->dbgrdNarratives->model()->rowCount() > 0);
    QVERIFY(form->dbgrdPersonsInvolved->model()->rowCount() > 0);
    if (act == QLatin1String("save")) {
      clickMenu(form->mnuMain, form->actEdit);
      form->edtShortDesc->setFocus();
      QTest::keyClick(form->edtShortDesc, Qt::Key_End);
      QTest::keyClicks(form->edtShortDesc, kTyped);
    }
    ScopedMessageResponder boxes;
    for (const char *table : {"KRINCIDE", "KRINCPER", "KRINCCHG", "krinc_nar"})
      s->execute(QStringLiteral("DELETE FROM %1 WHERE INCIDENTNO = :n").arg(QLatin1String(table)),
                 {{QStringLiteral("n"), kOpen}});
    bool reached = false;
    if (act == QLatin1String("add person")) {
      form->pgcIncident->setCurrentWidget(form->tsPersons);
      hv::ui::Action::updateAll();
      addOfficerThroughDialog(*form, reached);
      QVERIFY(reached);
    } else {
      clickMenu(form->mnuMain, form->actExit);
    }
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    const QStringList refusal = told(boxes);
    QVERIFY2(refusal.size() == 1 && refusal.first().startsWith(kReportGone), qPrintable(refusal.join(u'/')));
    QVERIFY(form->isVisible());
    // The title still names the inmate and the booking.
    QCOMPARE(form->windowTitle(), shown + kDeletedMark);
    // Each page as the report now is: no person, narrative or charge; the
    // general information as read, or as the officer typed it.
    for (QWidget *page : {form->tsGeneral, form->tsPersons, form->tsNarrative, form->tsCharges}) {
      form->pgcIncident->setCurrentWidget(page);
      QApplication::processEvents();
    }
    hv::ui::Action::updateAll();
    for (hv::ui::DataGrid *g : {form->dbgrdPersonsInvolved, form->dbgrdNarratives, form->dbgrdCharges})
      QVERIFY2(g->model()->rowCount() == 0, qPrintable(g->objectName()));
    if (act == QLatin1String("save"))
      QVERIFY2(form->edtShortDesc->text().endsWith(kTyped), qPrintable(form->edtShortDesc->text()));
    QVERIFY(!form->actStatement->isEnabled());
    // View on the narrative page finds nothing to view: the deletion is not
    // told again.
    form->pgcIncident->setCurrentWidget(form->tsNarrative);
    hv::ui::Action::updateAll();
    boxes.clear();
    QTest::mouseClick(form->btnViewNarrative, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("There are no narratives to view.")});
    // Exit leaves; the next report opened lists its stored rows.
    boxes.clear();
    clickMenu(form->mnuMain, form->actExit);
    QApplication::processEvents();
    QVERIFY(!form->isVisible());
    QVERIFY(boxes.texts().isEmpty());
    form.reset();
    const QString other = QStringLiteral("JIN26000002");
    const int persons = count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n"),
                              {{QStringLiteral("n"), other}});
    QVERIFY(persons > 0);
    auto next = events_test::openIncidentForm(*s, other);
    QCOMPARE(next->dbgrdPersonsInvolved->model()->rowCount(), persons);
    QVERIFY2(!next->windowTitle().contains(kDeletedMark), qPrintable(next->windowTitle()));
  }

  // A window whose row another workstation deletes while the officer edits
  // it: the first way out tries the save, which is refused and told once;
  // the window stays, showing what was typed, titled view-only and
  // offering no save; the second way out leaves at once. Nothing stored,
  // no audit row.
  void waysOutOfARowDeletedWhileEdited_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    const QStringList formWays{QStringLiteral("button"), QStringLiteral("close box")};
    const QStringList statementWays{QStringLiteral("button"), QStringLiteral("Esc"), QStringLiteral("close box")};
    for (const char *window : {"incident form", "incident statement", "event person statement"}) {
      const QStringList &ways = QLatin1String(window) == QLatin1String("incident form") ? formWays : statementWays;
      for (const QString &first : ways)
        for (const QString &second : ways)
          QTest::addRow("%s, %s, then %s", window, qPrintable(first), qPrintable(second))
              << QString::fromLatin1(window) << first << second;
    }
  }
  void waysOutOfARowDeletedWhileEdited() {
    QFETCH(QString, window);
    QFETCH(QString, first);
    QFETCH(QString, second);
    Leaving run;
    QString gone;
    // Leaves the window twice; `typed` holds what was typed, `saveOffered`
    // tells whether a save is still offered.
    const auto leaveTwice = [&](QWidget *w, QWidget *typedInto, const std::function<void()> &button,
                                const std::function<bool()> &typedShown, const std::function<bool()> &saveOffered) {
      run.reached = true;
      run.before = s->rv().tableDigests();
      ScopedMessageResponder boxes;
      leaveBy(w, typedInto, first, button);
      run.toldFirst = told(boxes);
      run.stayed = w->isVisible();
      run.title = w->windowTitle();
      run.saveOffered = saveOffered();
      run.typedShown = typedShown();
      if (w->isVisible()) leaveBy(w, typedInto, second, button);
      run.left = !w->isVisible();
      run.toldAll = told(boxes);
      run.after = s->rv().tableDigests();
    };
    if (window == QLatin1String("incident form")) {
      gone = kReportGone;
      auto form = events_test::openIncidentForm(*s, kOpen);
      activate(form.get());
      clickMenu(form->mnuMain, form->actEdit);
      form->edtShortDesc->setFocus();
      QTest::keyClick(form->edtShortDesc, Qt::Key_End);
      QTest::keyClicks(form->edtShortDesc, kTyped);
      QCOMPARE(incident().tblIncide.state(), hv::db::DataSetState::Edit);
      deleteReportElsewhere();
      leaveTwice(
          form.get(), form->edtShortDesc, [&] { clickMenu(form->mnuMain, form->actExit); },
          [&] { return form->edtShortDesc->text().endsWith(kTyped); },
          [&] { return form->actExit->text() != QLatin1String("E&xit"); });
    } else if (window == QLatin1String("incident statement")) {
      gone = kPersonGone;
      auto form = events_test::openIncidentForm(*s, kOpen);
      form->pgcIncident->setCurrentWidget(form->tsPersons);
      QVERIFY(!incident().qryIncPer.isEmpty());
      const QString person = incident().qryIncPer.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
      bool reached = false;
      onModal<TfrmIncStatement>(*form, reached, [&](TfrmIncStatement &e) {
        activate(&e);
        QTest::mouseClick(e.btnEdit, Qt::LeftButton);
        e.reStatement->setFocus();
        QTest::keyClick(e.reStatement, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(e.reStatement, kTyped);
        deleteRowElsewhere(QStringLiteral("KRINCPER"), person);
        leaveTwice(
            &e, e.reStatement, [&] { QTest::mouseClick(e.btnClose, Qt::LeftButton); },
            [&] { return e.reStatement->toPlainText().endsWith(kTyped); },
            [&] { return e.btnClose->text() != QLatin1String("&Close") || e.btnEdit->isEnabled(); });
      });
      hv::ui::Action::updateAll();
      QTest::mouseClick(form->btnStatement, Qt::LeftButton);
      QVERIFY(reached);
      ScopedMessageResponder quiet;
      clickMenu(form->mnuMain, form->actExit);
    } else {
      gone = kPersonGone;
      const QString event = s->addEvent();
      const QString person = s->addPerson(event, QStringLiteral("I"), QStringLiteral("MNI-DOE"), QStringLiteral("DOE"),
                                          QStringLiteral("JOHN"), {{"LINKTOEVN", "EVN0001"}});
      s->selectEvent(event);
      ScopedMessageResponder quiet;
      s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
        QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
        DataSet *ds = f.dgrdEVNPer->dataSet();
        QVERIFY(ds->locate(QStringLiteral("PERECSOID"), QStringLiteral("MNI-DOE")));
        const QRect cell = f.dgrdEVNPer->visualRect(f.dgrdEVNPer->model()->index(ds->recNo(), 3));
        QTest::mouseClick(f.dgrdEVNPer->viewport(), Qt::LeftButton, {}, cell.center());
        hv::test::whenModal(
            [&](QWidget *d) {
              if (auto *e = qobject_cast<TfrmEVNPerStatement *>(d)) {
                activate(e);
                QTest::mouseClick(e->btnEdit, Qt::LeftButton);
                e->reStatement->setFocus();
                QTest::keyClicks(e->reStatement, kTyped);
                deleteRowElsewhere(QStringLiteral("KREVNPER"), person);
                leaveTwice(
                    e, e->reStatement, [e] { QTest::mouseClick(e->btnSaveExit, Qt::LeftButton); },
                    [e] { return e->reStatement->toPlainText().endsWith(kTyped); },
                    [e] { return e->btnSaveExit->text() != QLatin1String("&Close") || e->btnEdit->isEnabled(); });
              }
              if (d->isVisible())
                if (auto *dialog = qobject_cast<QDialog *>(d)) dialog->done(hv::ui::mrAbort);
            },
            &w);
        QTest::mouseClick(f.pbIncState, Qt::LeftButton);
        QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
      });
    }
    QVERIFY(run.reached);
    // The save refused, told once.
    QCOMPARE(run.toldFirst, QStringList{gone + kNothingSaved});
    // What was typed stays shown, the window only shows it, no save offered.
    QVERIFY(run.stayed);
    QVERIFY2(run.title.endsWith(kDeletedMark), qPrintable(run.title));
    QVERIFY(run.typedShown);
    QVERIFY(!run.saveOffered);
    // The second way out leaves, telling nothing more.
    QVERIFY(run.left);
    QCOMPARE(run.toldAll, run.toldFirst);
    // Nothing stored, no audit row.
    QCOMPARE(run.after, run.before);
  }

  // An event another workstation deleted while its window was open, the
  // window turned by the action that met it: the buttons that check the
  // event's info first say the event is gone, not that its info is
  // missing.
  void buttonsOfAnEventDeletedElsewhere_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("View Linked Incident Report") << "View Linked Incident Report";
    QTest::newRow("Adjust Gain Or Loss Days") << "Adjust Gain Or Loss Days";
  }
  void buttonsOfAnEventDeletedElsewhere() {
    QFETCH(QString, button);
    const QString eventGone = QStringLiteral("This event no longer exists: another user has deleted it.");
    const QString event = s->addEvent();
    s->execute(QStringLiteral("UPDATE KRINCIDE SET EVNT_UNIQUEKEY = :k, LINK_EVNTNO = (SELECT EVENTNO FROM KREVENT "
                              "WHERE UNIQUEKEY = :k) WHERE INCIDENTNO = :n"),
               {{QStringLiteral("k"), event}, {QStringLiteral("n"), kOpen}});
    s->selectEvent(event);
    bool reached = false;
    QStringList first, then;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      hv::ui::Action::updateAll();
      QPushButton *edit = f.bbEdtEvent;
      QAbstractButton *pressed = button == QLatin1String("View Linked Incident Report")
                                     ? static_cast<QAbstractButton *>(f.bbViewIncident)
                                     : static_cast<QAbstractButton *>(f.btnAdjustGainDays);
      QVERIFY(edit->isEnabled());
      QVERIFY2(pressed->isEnabled(), "offered before the deletion");
      deleteRowElsewhere(QStringLiteral("KREVENT"), event);
      {
        ScopedMessageResponder boxes;
        QTest::mouseClick(edit, Qt::LeftButton);
        hv::test::runEventLoop(50);
        first = told(boxes);
      }
      hv::ui::Action::updateAll();
      QVERIFY2(w.windowTitle().endsWith(kDeletedMark), qPrintable(w.windowTitle()));
      if (pressed->isEnabled()) {
        reached = true;
        ScopedMessageResponder boxes;
        QTest::mouseClick(pressed, Qt::LeftButton);
        hv::test::runEventLoop(50);
        then = told(boxes);
      }
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(first.size(), 1);
    QVERIFY2(first.first().contains(QLatin1String("another user has deleted it")), qPrintable(first.first()));
    // The button, still offered, tells the deletion, once.
    QVERIFY(reached);
    QCOMPARE(then, QStringList{eventGone});
  }

  // A refusal met by a handler of a booking record's window (another
  // workstation deleted the record meanwhile) is news for the officer:
  // told once, in its own words and in a Warning box, naming no handler,
  // whichever window met it.
  void refusalToldInItsOwnWords_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("expected");
    const QString rowGone =
        QStringLiteral("The record was not found: another user has deleted it meanwhile. This change was not saved.");
    QTest::newRow("incident report, Exit saving an edit") << "incident" << kReportGone + kNothingSaved;
    QTest::newRow("incident persons, Add Person") << "incident persons" << kReportGone + kNothingSaved;
    QTest::newRow("disciplinary report, Save So Far") << "disciplinary" << rowGone;
    QTest::newRow("property, Edit Record") << "property" << rowGone;
    // Nothing was changed yet: no change is said to be lost.
    QTest::newRow("case, Add Charge") << "case" << QStringLiteral("This case no longer exists: another user has deleted it.");
  }
  void refusalToldInItsOwnWords() {
    QFETCH(QString, window);
    QFETCH(QString, expected);
    QStringList texts;
    QList<hv::ui::MsgKind> kinds;
    bool reached = false;
    // The boxes told from another workstation's deletion on.
    std::unique_ptr<ScopedMessageResponder> boxes;
    const auto deleted = [&](const std::function<void()> &remove) {
      remove();
      boxes = std::make_unique<ScopedMessageResponder>();
    };
    const auto taken = [&] {
      QVERIFY2(boxes, "the record was deleted elsewhere");
      texts = told(*boxes);
      kinds = toldKinds(*boxes);
    };
    if (window.startsWith(QLatin1String("incident"))) {
      auto form = events_test::openIncidentForm(*s, kOpen);
      if (window == QLatin1String("incident")) {
        clickMenu(form->mnuMain, form->actEdit);
        form->edtShortDesc->setFocus();
        QTest::keyClick(form->edtShortDesc, Qt::Key_End);
        QTest::keyClicks(form->edtShortDesc, kTyped);
        deleted([&] { deleteReportElsewhere(); });
        clickMenu(form->mnuMain, form->actExit);
        reached = true;
      } else {
        form->pgcIncident->setCurrentWidget(form->tsPersons);
        deleted([&] { deleteReportElsewhere(); });
        hv::ui::Action::updateAll();
        addOfficerThroughDialog(*form, reached);
      }
      QApplication::processEvents();
      taken();
      clickMenu(form->mnuMain, form->actExit);
    } else if (window == QLatin1String("disciplinary")) {
      const QString event = s->addEvent();
      s->selectEvent(event);
      const QString report = QStringLiteral("TESTGONEDISPLN").leftJustified(22, u'0');
      s->execute(QStringLiteral("INSERT INTO KRDISPLN (DISPLNNO, DISPLNINT, EVENTNO, BOOKNO, MNINO, INCIDENT_DATE, "
                                "INCIDENT_TIME, UNIQUEKEY) SELECT 'DSP0001', 1, EVENTNO, :b, :p, '2026-12-01 00:00:00', "
                                "'1899-12-30 08:00:00', :k FROM KREVENT WHERE UNIQUEKEY = :e"),
                 {{QStringLiteral("b"), s->book()}, {QStringLiteral("p"), s->person()},
                  {QStringLiteral("k"), report}, {QStringLiteral("e"), event}});
      s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
        hv::test::whenModal(
            [&](QWidget *d) {
              if (auto *list = qobject_cast<TfrmKRDISPLN *>(d)) {
                hv::test::whenModal(
                    [&](QWidget *e) {
                      if (auto *ed = qobject_cast<TfrmKRDISPLNedit *>(e)) {
                        auto *agency = ed->findChild<hv::ui::DBEdit *>(QStringLiteral("dbeAGENCY"));
                        QVERIFY(agency);
                        QTest::keyClicks(agency, QStringLiteral("X"));
                        deleted([&] { deleteRowElsewhere(QStringLiteral("KRDISPLN"), report); });
                        clickMenu(ed->mmMain, ed->SAVESOFAR1);
                        QApplication::processEvents();
                        reached = true;
                        taken();
                      }
                      if (e->isVisible()) e->close();
                    },
                    list);
                QTest::mouseClick(list->btnEdit, Qt::LeftButton);
              }
              if (d->isVisible()) d->close();
            },
            &w);
        QTest::mouseClick(f.bbDisciplinaryForms, Qt::LeftButton);
        QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
      });
    } else {
      RegisterRecordDetailFrames();
      const auto unregistered = qScopeGuard([] {
        for (int k : {dfkCase, dfkProperty, dfkMedicalScreening, dfkAllVictims}) RegisterDetailFrame(k, nullptr);
      });
      TdtmKarrow &d = s->dm();
      // The record opened from its tab of the record view; another
      // workstation deletes it (a property group with its items, a case
      // alone) as the window opens.
      const bool property = window == QLatin1String("property");
      auto view = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current, s->book());
      QVERIFY(view);
      view->NavigateTabs(property ? TfrmKRInmRecView::tiProperty : TfrmKRInmRecView::tiCases);
      QApplication::processEvents();
      DataSet &rows = property ? static_cast<DataSet &>(d.qryProperty) : static_cast<DataSet &>(d.qryCases);
      QVERIFY2(rows.active() && !rows.isEmpty(), "the demo booking lists a record on the tab");
      rows.first();
      const QString number = rows.fieldByName(QLatin1String(property ? "PROPERTYNO" : "CASENO")).asString();
      const QString key = rows.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
      hv::test::whenModal([&](QWidget *w) {
        if (w->findChild<TfraPropertyRec *>() || w->findChild<TfraCases *>()) {
          deleted([&] {
            if (property)
              s->execute(QStringLiteral("DELETE FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = :p"),
                         {{QStringLiteral("b"), s->book()}, {QStringLiteral("p"), number}});
            deleteRowElsewhere(rows.updatingTable(), key);
          });
          // A charge editor that opens is left as it opened.
          if (!property)
            hv::test::whenModal(
                [watching = watching_](QWidget *editor) {
                  if (*watching) editor->hide();
                },
                w);
          recordview_test::ClickEnabled(
              hv::test::findButton(w, property ? QStringLiteral("Edit Record") : QStringLiteral("Add Charge")));
          QApplication::processEvents();
          reached = true;
          taken();
        }
        if (w->isVisible())
          if (auto *dialog = qobject_cast<QDialog *>(w)) dialog->done(hv::ui::mrAbort);
      });
      TRecordTabGrid &grid =
          property ? view->fraKRInmRecView1->fraKRGenericGrid5 : view->fraKRInmRecView1->fraCasesGenericGrid;
      recordview_test::ClickEnabled(grid.buttons->bbViewRecord);
      QApplication::processEvents();
    }
    QVERIFY(reached);
    QCOMPARE(texts, QStringList{expected});
    QCOMPARE(kinds, QList<hv::ui::MsgKind>{hv::ui::MsgKind::Warning});
  }
  // The event's linked report deleted by another workstation while the
  // event window is open: "View Linked Incident Report" tells it once,
  // opens no report, writes nothing (no row, no audit row), and is no
  // longer offered.
  void linkedReportDeletedElsewhere_data() {
    QTest::addColumn<bool>("whileShown");
    QTest::newRow("before the click") << false;
    // Deleted while the report is shown: its approval tells it; back in
    // the event window, the report is not offered again.
    QTest::newRow("while the report is shown") << true;
  }
  void linkedReportDeletedElsewhere() {
    QFETCH(bool, whileShown);
    const QString event = s->addEvent();
    s->execute(QStringLiteral("UPDATE KRINCIDE SET EVNT_UNIQUEKEY = :k, LINK_EVNTNO = (SELECT EVENTNO FROM KREVENT "
                              "WHERE UNIQUEKEY = :k) WHERE INCIDENTNO = :n"),
               {{QStringLiteral("k"), event}, {QStringLiteral("n"), kOpen}});
    s->selectEvent(event);
    ScopedMessageResponder boxes;
    bool offeredBefore = false, offeredAfter = true, reportOpened = false;
    QStringList toldByClick;
    QList<hv::ui::MsgKind> kindsByClick;
    QMap<QString, QByteArray> before, after;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      hv::ui::Action::updateAll();
      offeredBefore = f.bbViewIncident->isEnabled();
      const auto deleteReport = [&] {
        for (const char *table : {"KRINCIDE", "KRINCPER", "KRINCCHG", "krinc_nar"})
          s->execute(QStringLiteral("DELETE FROM %1 WHERE INCIDENTNO = :n").arg(QLatin1String(table)),
                     {{QStringLiteral("n"), kOpen}});
        before = s->rv().tableDigests();
      };
      if (!whileShown) deleteReport();
      auto alive = std::make_shared<bool>(true);
      hv::test::whenModal(
          [&, alive](QWidget *m) {
            if (!*alive) return;
            if (auto *form = qobject_cast<TfrmKRIncident *>(m)) {
              reportOpened = true;
              if (whileShown) {
                deleteReport();
                hv::ui::Action::updateAll();
                form->actMarkApproved->trigger();
                QApplication::processEvents();
              }
              clickMenu(form->mnuMain, form->actExit);
            }
          },
          &w);
      const auto from = boxes.requests().size();
      QTest::mouseClick(f.bbViewIncident, Qt::LeftButton);
      *alive = false;
      QApplication::processEvents();
      hv::ui::Action::updateAll();
      after = s->rv().tableDigests();
      // What the officer was told (the approval's question aside).
      for (const hv::ui::MessageRequest &r : boxes.requests().mid(from)) {
        if (r.buttons != hv::ui::mbOK) continue;
        toldByClick << r.text;
        kindsByClick << r.kind;
      }
      offeredAfter = f.bbViewIncident->isEnabled();
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QVERIFY(offeredBefore);
    // The approval's refusal says that nothing was saved.
    QCOMPARE(toldByClick, QStringList{whileShown ? kReportGone + QStringLiteral(" Nothing was saved.") : kReportGone});
    QCOMPARE(kindsByClick, QList<hv::ui::MsgKind>{hv::ui::MsgKind::Warning});
    QCOMPARE(reportOpened, whileShown);
    QCOMPARE(after, before);
    QVERIFY(!offeredAfter);
  }

  // A report form shown over no stored report (its report gone before it
  // showed) writes nothing: its persons and narratives are refused, told
  // once, and no row of them nor audit row is stored.
  void formWithoutStoredReport_data() {
    QTest::addColumn<QString>("act");
    QTest::newRow("add person") << QStringLiteral("add person");
    QTest::newRow("add narrative") << QStringLiteral("add narrative");
  }
  void formWithoutStoredReport() {
    QFETCH(QString, act);
    auto form = events_test::openIncidentForm(*s, QString());
    QVERIFY(incident().tblIncide.isEmpty());
    const QMap<QString, QByteArray> before = s->rv().tableDigests();
    ScopedMessageResponder boxes;
    bool reached = false;
    if (act == QLatin1String("add person")) {
      form->pgcIncident->setCurrentWidget(form->tsPersons);
      hv::ui::Action::updateAll();
      QVERIFY(form->btnAddPerson->isEnabled());
      addOfficerThroughDialog(*form, reached);
    } else {
      clickMenu(form->mnuMain, form->actEdit);
      form->pgcIncident->setCurrentWidget(form->tsNarrative);
      hv::ui::Action::updateAll();
      addNarrativeThroughEditor(*form, reached);
    }
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    // No person or narrative of no incident, nor any other row or audit
    // row, is stored; the officer is told once.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = ''")) +
                 count(QStringLiteral("SELECT COUNT(*) FROM krinc_nar WHERE incidentno = ''")),
             0);
    QCOMPARE(s->rv().tableDigests(), before);
    QCOMPARE(told(boxes), QStringList{kReportGone + kNothingSaved});
    // Exit leaves, telling and writing nothing more.
    clickMenu(form->mnuMain, form->actExit);
    QApplication::processEvents();
    QVERIFY(!form->isVisible());
    QCOMPARE(told(boxes).size(), 1);
    QCOMPARE(s->rv().tableDigests(), before);
  }
};

QTEST_MAIN(TestDeletedWhileOpen)
#include "test_deletedwhileopen.moc"
