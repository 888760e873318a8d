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
#include <QAbstractButton>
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

  // After Save So Far the record view stays open for more changes. Another
  // workstation then changes only what a pick brings along (a code's or
  // status's description, a work release type's colour): the pick rests
  // on it as shown, so it is refused once, the other workstation's value
  // stays stored and shown, and the save that follows stores nothing.
  void pickAfterSaveSoFarRestsOnWhatItBrings_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("first");      // picked and saved first
    QTest::addColumn<QString>("elsewhere");  // the other workstation's SET
    QTest::addColumn<QString>("column");     // the column it changed
    QTest::addColumn<QString>("theirs");     // its value
    QTest::addColumn<QString>("picked");     // picked after the save
    QTest::newRow("Classification Code over its description")
        << "wwDBLookupComboDlg1" << "General population" << "CLASSCODEDESC = 'Set elsewhere'" << "CLASSCODEDESC"
        << "Set elsewhere" << "Protective custody";
    QTest::newRow("Inmate Status over its description")
        << "lkplstInmateStatus" << "Pre-trial" << "INMATESTATUSDESC = 'Set elsewhere'" << "INMATESTATUSDESC"
        << "Set elsewhere" << "Sentenced";
    QTest::newRow("Work Release Type over its colour")
        << "dlstWorkRelease" << "DAY" << "workrelcolor = '255'" << "workrelcolor" << "255" << "NIGHT";
  }
  void pickAfterSaveSoFarRestsOnWhatItBrings() {
    QFETCH(QString, combo);
    QFETCH(QString, first);
    QFETCH(QString, elsewhere);
    QFETCH(QString, column);
    QFETCH(QString, theirs);
    QFETCH(QString, picked);
    own(QStringLiteral("UPDATE KARROW SET WORKRELEASE = 1, WORKRELTYPE = NULL, workrelcolor = NULL, CLASSCODE = NULL, "
                       "CLASSCODEDESC = NULL, INMATESTATUS = NULL, INMATESTATUSDESC = NULL WHERE BOOKNO = :k"),
        {{"k", s->book()}});
    std::unique_ptr<TfrmKRInmRecView> view;
    {
      ScopedMessageResponder opening;
      view = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current, s->book());
      QVERIFY(view);
      view->NavigateTabs(TfrmKRInmRecView::tiClassification);
    }
    view->activateWindow();
    QApplication::setActiveWindow(view.get());
    QApplication::processEvents();
    auto *lookup = view->findChild<hv::ui::DBLookupCombo *>(combo);
    QVERIFY(lookup && lookup->isEnabled());
    {
      ScopedMessageResponder none;
      recordview_test::PickFromTheList(lookup, first);
      QAbstractButton *save = hv::test::findButton(view.get(), QStringLiteral("Save So Far"));
      QVERIFY(save && save->isEnabled());
      QTest::mouseClick(save, Qt::LeftButton);
      QApplication::processEvents();
      QCOMPARE(none.texts(), QStringList{});
    }
    QCOMPARE(view->Booking().state(), hv::db::DataSetState::Browse);
    own(QStringLiteral("UPDATE KARROW SET %1 WHERE BOOKNO = :k").arg(elsewhere), {{"k", s->book()}});
    const QString rowSql = QStringLiteral("SELECT * FROM KARROW WHERE BOOKNO = :k");
    const QString storedBefore = recordview_test::RowsText(s->rv(), rowSql, {{"k", s->book()}});
    const int logBefore = logRows();
    QStringList told;
    {
      ScopedMessageResponder answers;
      recordview_test::PickFromTheList(lookup, picked);
      told = answers.texts();
    }
    QCOMPARE(told, QStringList{kChangedElsewhere});
    QCOMPARE(view->Booking().fieldByName(column).asString(), theirs);
    {
      ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo});
      if (view->actSaveInmateSoFar->isEnabled()) view->actSaveInmateSoFar->trigger();
      QApplication::processEvents();
    }
    QCOMPARE(recordview_test::RowsText(s->rv(), rowSql, {{"k", s->book()}}), storedBefore);
    QCOMPARE(logRows(), logBefore);
    view->hide();
  }
};

QTEST_MAIN(TestRefusedPicks)
#include "test_refusedpicks.moc"
