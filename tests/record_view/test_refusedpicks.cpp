// A row picked from a look-up's list over a value another workstation
// changed since it was shown: the pick is refused once ("The record was
// changed by another user meanwhile. This change was not saved."), the
// look-up shows the stored value, and nothing of the row clicked (an
// officer's number and names, a code's description) reaches the record;
// the save that follows stores nothing and writes no audit row. A list
// closed without a pick changes nothing either and starts no edit. Through
// the real windows: the record view's officer, classification and status
// look-ups, and the incident report's role look-ups.
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "lookuppick.h"
#include "platform/ui/action.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "record_details/dmKRIncident.h"
#include "record_details/incidents/fmKRIncident.h"
#include "record_view/fmKRInmRecView.h"
#include "support/testsql.h"
#include "support/uitest.h"

using events_test::EventSuite;
using hv::ui::ScopedMessageResponder;

namespace {
const QString kChangedElsewhere =
    QStringLiteral("The record was changed by another user meanwhile. This change was not saved.");
const QString kIncident = QStringLiteral("JIN26000001");  // the demo booking's own, open
}  // namespace

class TestRefusedPicks : public QObject {
  Q_OBJECT
  std::unique_ptr<EventSuite> s;

  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { s->execute(sql, p); });
  }
  int logRows() {
    return hv::test::ownSql([&] { return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")); }).toInt();
  }

 private slots:
  void init() { s = std::make_unique<EventSuite>(); }
  void cleanup() { s.reset(); }

  void refusedOrNoPickWritesNothing_data() {
    QTest::addColumn<int>("tab");           // the record view's tab; -1: the incident report
    QTest::addColumn<QString>("combo");     // the look-up's name
    QTest::addColumn<QString>("elsewhere");  // the other workstation's SET; empty: none
    QTest::addColumn<QString>("picked");    // the row clicked; empty: the list closed with Escape
    QTest::addColumn<QString>("shown");     // what the look-up shows after
    const int info = TfrmKRInmRecView::tiInfo, classification = TfrmKRInmRecView::tiClassification;
    QTest::newRow("Searched By over an officer changed elsewhere")
        << info << "wwDBLkpSearchBy" << "SEARCHBY = 'HERNANDEZ, ANTHONY J', SEARCHEDBYNO = '1005'" << "ABBOTT, KEVIN"
        << "HERNANDEZ, ANTHONY J";
    QTest::newRow("Photo By over an officer changed elsewhere")
        << info << "wwDBLkpPhotoBy" << "PHOTOBY = 'SCOTT, DANIELLE A', PHOTOBYNO = '1003'" << "BAKER, GREGORY A"
        << "SCOTT, DANIELLE A";
    QTest::newRow("Searched By closed without a pick") << info << "wwDBLkpSearchBy" << "" << "" << "";
    QTest::newRow("Classification Code over a code changed elsewhere")
        << classification << "wwDBLookupComboDlg1" << "CLASSCODE = 'PC', CLASSCODEDESC = 'Protective custody'"
        << "Disciplinary segregation" << "Protective custody";
    QTest::newRow("Inmate Status over a status changed elsewhere")
        << classification << "lkplstInmateStatus" << "INMATESTATUS = 'HD', INMATESTATUSDESC = 'Hold for other agency'"
        << "Sentenced" << "Hold for other agency";
    QTest::newRow("Classification Code closed without a pick")
        << classification << "wwDBLookupComboDlg1" << "" << "" << "";
    QTest::newRow("incident's lieutenant over one changed elsewhere")
        << -1 << "dlcRole4" << "LIEUTENANTALLNAME = 'Marsh, Lena', LIEUTENANTPERNO = '9002'" << "Castell, Priya S"
        << "Marsh, Lena";
    QTest::newRow("incident's lieutenant closed without a pick") << -1 << "dlcRole4" << "" << "" << "";
  }
  void refusedOrNoPickWritesNothing() {
    QFETCH(int, tab);
    QFETCH(QString, combo);
    QFETCH(QString, elsewhere);
    QFETCH(QString, picked);
    QFETCH(QString, shown);
    const bool incident = tab < 0;
    const QString rowSql = incident ? QStringLiteral("SELECT * FROM KRINCIDE WHERE INCIDENTNO = :k")
                                    : QStringLiteral("SELECT * FROM KARROW WHERE BOOKNO = :k");
    const QString key = incident ? kIncident : s->book();
    std::unique_ptr<TfrmKRInmRecView> view;
    std::unique_ptr<TfrmKRIncident> form;
    QWidget *window = nullptr;
    hv::db::DataSet *row = nullptr;
    {
      ScopedMessageResponder opening;
      if (incident) {
        form = events_test::openIncidentForm(*s, kIncident, QStringLiteral("DEMO_FA"), QStringLiteral("FA"), false);
        QTest::mouseClick(form->mnuMain, Qt::LeftButton, {}, form->mnuMain->actionGeometry(form->actEdit).center());
        QVERIFY(form->pnlGeneral->isEnabled());
        window = form.get();
        row = &KRIncident().tblIncide;
      } else {
        view = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current, s->book());
        QVERIFY(view);
        view->NavigateTabs(tab);
        window = view.get();
        row = &view->Booking();
      }
    }
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    auto *lookup = window->findChild<hv::ui::DBLookupCombo *>(combo);
    QVERIFY(lookup);
    if (!elsewhere.isEmpty())
      own(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :k")
              .arg(incident ? QStringLiteral("KRINCIDE") : QStringLiteral("KARROW"), elsewhere,
                   incident ? QStringLiteral("INCIDENTNO") : QStringLiteral("BOOKNO")),
          {{"k", key}});
    const QString storedBefore = recordview_test::RowsText(s->rv(), rowSql, {{"k", key}});
    const int logBefore = logRows();
    QStringList told;
    {
      ScopedMessageResponder answers;
      recordview_test::PickFromTheList(lookup, picked);
      told = answers.texts();
    }
    QCOMPARE(told, elsewhere.isEmpty() ? QStringList() : QStringList{kChangedElsewhere});
    if (!elsewhere.isEmpty()) QCOMPARE(lookup->shownText(), shown);
    // Nothing was taken: no edit is left open for a save to store.
    const hv::db::DataSetState stateAfterPick = row->state();
    // The save the officer presses next.
    {
      ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo});
      if (incident) {
        QTest::mouseClick(form->mnuMain, Qt::LeftButton, {}, form->mnuMain->actionGeometry(form->actExit).center());
      } else if (view->actSaveInmateSoFar->isEnabled()) {
        view->actSaveInmateSoFar->trigger();
      }
      QApplication::processEvents();
    }
    QCOMPARE(recordview_test::RowsText(s->rv(), rowSql, {{"k", key}}), storedBefore);
    QCOMPARE(logRows(), logBefore);
    QCOMPARE(stateAfterPick, hv::db::DataSetState::Browse);
    if (view) view->hide();
    if (form) form->hide();
  }
};

QTEST_MAIN(TestRefusedPicks)
#include "test_refusedpicks.moc"
