// Enter in the record view: the window has no default button. Enter on a
// tab's list acts on its row as the tab's View Record button does (a
// double click acts the same); a list without such an action takes Enter
// for nothing; Enter after a click on a tab presses no button; a button
// that has the focus takes Enter. "View Inmate MNI", the first button of
// the window, never runs unless pressed.
#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "assessments/MedicalScreeningSharedFrame.h"
#include "booking_data/dmKarrow.h"
#include "foundation/forms/entrydialogs.h"
#include "record_details/cases/faCases.h"
#include "record_details/cases/fmKRCharges.h"
#include "record_details/events/faEvents.h"
#include "record_details/property/faPropertyRec.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/messagebox.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recorddetailframes.h"
#include "recordview_fixture.h"
#include "support/testsql.h"
#include "support/uitest.h"

using hv::ui::ScopedMessageResponder;
using recordview_test::Mode;

class TestEnterKeys : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  std::unique_ptr<TfrmKRInmRecView> view;

  TfraKRInmRecView &frame() { return *view->fraKRInmRecView1; }
  // The tab's list: its grid frame and the tab it is on.
  TRecordTabGrid *tabGrid(const QString &list) {
    TfraKRInmRecView &f = frame();
    const QMap<QString, TRecordTabGrid *> grids{
        {"property", &f.fraKRGenericGrid5},      {"issued property", &f.fraKRGenericGrid10},
        {"medical screening", &f.fraKRGenericGrid2}, {"visitors", &f.fraKRGenericGrid6},
        {"cases", &f.fraCasesGenericGrid},       {"events", &f.fraKRGenericGrid4},
        {"transportation", &f.fraKRGenericGrid1}, {"officer log", &f.fraKRGenericGrid7},
        {"all victims", &f.fraKRGenericGrid8},   {"special requirements", &f.fraKRGenericGrid9},
        {"incidents", &f.fraKRGenericGrid11}};
    return grids.value(list);
  }
  void showTab(int tab) {
    view->NavigateTabs(tab);
    QApplication::processEvents();
    hv::ui::Action::updateAll();
  }
  int auditRows() {
    return hv::test::ownSql([&] { return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")); }).toInt();
  }
  // What `act` did: the class of each modal window it opened (each closed
  // again at once), then the number of audit rows it wrote (a view writes
  // its "View ... Record" row; the visitor's opens no window).
  QStringList effectOf(const std::function<void()> &act) {
    const int before = auditRows();
    QStringList done = windowsOpenedBy(act);
    done << QStringLiteral("audit rows: %1").arg(auditRows() - before);
    return done;
  }
  // Enter where the focus is in the shown record window `w`: the class of
  // each modal window it opened (closed again at once; the watch ends with
  // the Enter, so that it takes no window of a later step), the texts of
  // the boxes it told, "closed" when `w` went, and the audit rows written.
  QStringList enterInWindow(QWidget *w) {
    ScopedMessageResponder boxes;
    const int before = auditRows();
    QStringList seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&seen, &poll, w] {
      QWidget *d = QApplication::activeModalWidget();
      if (!d || d == w || !d->isVisible()) return;
      poll.stop();
      seen << QString::fromLatin1(d->metaObject()->className());
      if (auto *dd = qobject_cast<QDialog *>(d)) dd->QDialog::done(hv::ui::mrCancel);
    });
    poll.start();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    poll.stop();
    seen << boxes.texts();
    if (!w->isVisible()) seen << QStringLiteral("closed");
    seen << QStringLiteral("audit rows: %1").arg(auditRows() - before);
    return seen;
  }
  // Runs `act`; the class of each modal window it opened (each closed
  // again at once).
  QStringList windowsOpenedBy(const std::function<void()> &act) {
    QStringList opened;
    auto watching = std::make_shared<bool>(true);
    std::function<void()> watch;
    watch = [&opened, watching, &watch, this] {
      hv::test::whenModal(
          [&opened, watching, &watch](QWidget *w) {
            if (!*watching) return;
            opened << QString::fromLatin1(w->metaObject()->className());
            w->close();
            if (w->isVisible()) static_cast<QDialog *>(w)->QDialog::done(hv::ui::mrCancel);
            watch();
          },
          view.get(), 1500);
    };
    watch();
    act();
    QApplication::processEvents();
    *watching = false;
    // The record view is the active window again once what it opened has
    // closed.
    if (!view->isActiveWindow()) {
      view->activateWindow();
      if (!QTest::qWaitForWindowActive(view.get())) qWarning("the record view is not active again");
    }
    return opened;
  }
  void enter() {
    QWidget *at = QApplication::focusWidget();
    QVERIFY(at);
    QTest::keyClick(at, Qt::Key_Return);
    QApplication::processEvents();
  }
  // A click on the first row's first cell: it selects the row and gives
  // the list the focus.
  void clickFirstRow(hv::ui::DataGrid *g) {
    QVERIFY(g->isVisible());
    QVERIFY2(g->model() && g->model()->rowCount() > 0, qPrintable(g->objectName() + " lists no row"));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
    QApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g));
  }
  void clickTab(QTabWidget *tabs, int index) {
    QTabBar *bar = tabs->findChild<QTabBar *>();
    QVERIFY(bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QApplication::processEvents();
    QCOMPARE(tabs->currentIndex(), index);
  }

  // The officer was on View Inmate MNI before (Qt would keep a button
  // that had the focus as the window's default); how often it is pressed
  // from then on.
  std::shared_ptr<int> fromViewInmateMni() {
    auto pressed = std::make_shared<int>(0);
    auto *mni = qobject_cast<QPushButton *>(frame().bbViewFromMNI);
    if (!mni) return nullptr;
    connect(mni, &QPushButton::clicked, this, [pressed] { ++*pressed; });
    mni->setFocus();
    QApplication::processEvents();
    return pressed;
  }

 private slots:
  void init() {
    s = std::make_unique<recordview_test::RecordViewSuite>();
    RegisterRecordDetailFrames();
    view = s->open(QStringLiteral("DEMO_FA"), Mode::Current, s->demoBooking());
    QVERIFY(view);
    view->show();
    view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view.get()));
  }
  void cleanup() {
    if (view) view->hide();
    view.reset();
    frmDetails = nullptr;
    for (int k : {dfkCase, dfkProperty, dfkEvent, dfkMedicalScreening, dfkAllVictims, dfkVisitor, dfkMovement})
      RegisterDetailFrame(k, nullptr);
    s.reset();
  }

  void enterOnAListActsOnItsRow_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("list");
    // Whether the list acts on its row (its View Record button's action).
    QTest::addColumn<bool>("acts");
    using V = TfrmKRInmRecView;
    QTest::newRow("property") << int(V::tiProperty) << "property" << true;
    QTest::newRow("issued property") << int(V::tiProperty) << "issued property" << true;
    QTest::newRow("medical screening") << int(V::tiMedical) << "medical screening" << true;
    QTest::newRow("visitors") << int(V::tiVisitors) << "visitors" << true;
    QTest::newRow("cases") << int(V::tiCases) << "cases" << true;
    QTest::newRow("events") << int(V::tiEvents) << "events" << true;
    QTest::newRow("transportation") << int(V::tiTransportation) << "transportation" << true;
    QTest::newRow("officer log") << int(V::tiOfficerLog) << "officer log" << true;
    QTest::newRow("all victims") << int(V::tiAllVictims) << "all victims" << true;
    QTest::newRow("special requirements") << int(V::tiSpecialRequirements) << "special requirements" << true;
    QTest::newRow("incidents") << int(V::tiIncidents) << "incidents" << true;
    QTest::newRow("available skills") << int(V::tiClassification) << "available skills" << false;
    QTest::newRow("the inmate's skills") << int(V::tiClassification) << "inmate skills" << false;
  }
  void enterOnAListActsOnItsRow() {
    QFETCH(int, tab);
    QFETCH(QString, list);
    QFETCH(bool, acts);
    TfraKRInmRecView &f = frame();
    const std::shared_ptr<int> mniPressed = fromViewInmateMni();
    QVERIFY(mniPressed);
    showTab(tab);
    hv::ui::DataGrid *grid = nullptr;
    QAbstractButton *viewButton = nullptr;
    if (TRecordTabGrid *g = tabGrid(list)) {
      if (list == QLatin1String("issued property")) clickTab(f.pgcProperty, 1);
      grid = g->grid->wwDBGrid1;
      viewButton = g->buttons->bbViewRecord;
    } else {
      f.pgcClassification->setCurrentWidget(f.tsSkills);
      QApplication::processEvents();
      grid = list == QLatin1String("available skills") ? f.grdAvailableSkills : f.grdInmateSkills;
    }
    if (QTest::currentTestFailed()) return;
    // What the tab's View Record button opens on the row.
    QStringList byButton{QStringLiteral("audit rows: 0")}, toldByButton;
    if (acts) {
      clickFirstRow(grid);
      if (QTest::currentTestFailed()) return;
      QVERIFY(viewButton && viewButton->isVisible() && viewButton->isEnabled());
      ScopedMessageResponder boxes;
      byButton = effectOf([&] { QTest::mouseClick(viewButton, Qt::LeftButton); });
      QVERIFY2(byButton != QStringList{QStringLiteral("audit rows: 0")}, "View Record does something");
      toldByButton = boxes.texts();
    }
    clickFirstRow(grid);
    if (QTest::currentTestFailed()) return;
    ScopedMessageResponder boxes;
    const QStringList byEnter = effectOf([&] { enter(); });
    QCOMPARE(byEnter, byButton);
    // (The visitor's view tells that the master name index's library is
    // missing here, as View Inmate MNI would: the button was not pressed.)
    QCOMPARE(boxes.texts(), toldByButton);
    QCOMPARE(*mniPressed, 0);
    // A double click acts as Enter does.
    if (acts) {
      const QStringList byDoubleClick = effectOf([&] {
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
      });
      QCOMPARE(byDoubleClick, byButton);
    }
  }

  // Enter in a field of a record's window, being edited, presses none of
  // the window's buttons (the case window's View Charge, the charge
  // window's Select Charge, the event window's Adjust Gain Or Loss Days):
  // nothing opens, nothing is told or stored, the window stays. A dialog
  // whose code names its default button keeps Enter for it.
  void enterInARecordFieldPressesNoButton_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("effect");
    const QStringList none{QStringLiteral("audit rows: 0")};
    QTest::newRow("case") << "case" << none;
    QTest::newRow("charge") << "charge" << none;
    QTest::newRow("event") << "event" << none;
    QTest::newRow("medical screening") << "medical screening" << none;
    QTest::newRow("property") << "property" << none;
    QTest::newRow("date entry (OK named default)") << "date entry" << QStringList{QStringLiteral("closed: OK")};
  }
  void enterInARecordFieldPressesNoButton() {
    QFETCH(QString, window);
    QFETCH(QStringList, effect);
    if (window == QLatin1String("date entry")) {
      QStringList seen;
      hv::test::whenModal([&](QWidget *w) {
        auto *form = qobject_cast<TfrmDateEntry *>(w);
        QVERIFY(form);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        form->DateControl->setFocus();
        enter();
        if (!form->isVisible()) seen << QStringLiteral("closed: %1").arg(form->result() == hv::ui::mrOk ? "OK" : "other");
        else form->bbCancel->click();
      });
      GetDateEntry(QStringLiteral("Release Date"), QStringLiteral("Enter the release date."), QDate(2023, 2, 1));
      QCOMPARE(seen, effect);
      return;
    }
    // Enter in `field` of the shown `w`, once `edit` is clicked: what it
    // opened, told, stored, and whether the window went.
    QStringList seen;
    auto enterIn = [&](QWidget *w, QAbstractButton *edit, QWidget *field) {
      QVERIFY(edit && field);
      hv::ui::Action::updateAll();
      QVERIFY2(edit->isEnabled(), qPrintable(edit->text()));
      QTest::mouseClick(edit, Qt::LeftButton);
      QApplication::processEvents();
      field->setFocus();
      QApplication::processEvents();
      QVERIFY2(field->isEnabled(), qPrintable(field->objectName()));
      seen << enterInWindow(w);
    };
    auto leave = [](QWidget *w) {
      if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) d->done(hv::ui::mrAbort);
    };
    const QMap<QString, QPair<int, QString>> lists{
        {"case", {TfrmKRInmRecView::tiCases, "cases"}},
        {"charge", {TfrmKRInmRecView::tiCases, "cases"}},
        {"event", {TfrmKRInmRecView::tiEvents, "events"}},
        {"medical screening", {TfrmKRInmRecView::tiMedical, "medical screening"}},
        {"property", {TfrmKRInmRecView::tiProperty, "property"}}};
    showTab(lists[window].first);
    TRecordTabGrid *g = tabGrid(lists[window].second);
    clickFirstRow(g->grid->wwDBGrid1);
    if (QTest::currentTestFailed()) return;
    bool shown = false;
    hv::test::whenModal([&](QWidget *w) {
      shown = true;
      const auto left = qScopeGuard([&] { leave(w); });
      hv::ui::Action::updateAll();
      if (window == QLatin1String("case") || window == QLatin1String("charge")) {
        auto *c = w->findChild<TfraCases *>();
        QVERIFY(c);
        if (window == QLatin1String("case")) {
          enterIn(w, w->findChild<QAbstractButton *>(QStringLiteral("btnEditCaseRecord")), c->dbedtOffenseNo);
          return;
        }
        QAbstractButton *viewCharge = hv::test::findButton(c, QStringLiteral("&View Charge"));
        QVERIFY(viewCharge && viewCharge->isEnabled());
        bool chargeShown = false;
        hv::test::whenModal(
            [&](QWidget *cw) {
              auto *charges = qobject_cast<TfrmKRCharges *>(cw);
              if (!charges) return;
              chargeShown = true;
              const auto leftCharge = qScopeGuard([&] { leave(cw); });
              enterIn(cw, hv::test::findButton(cw, QStringLiteral("&Edit Charge Record")), charges->dbedtCounts);
            },
            w);
        QTest::mouseClick(viewCharge, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY2(chargeShown, "the case lists no charge");
      } else if (window == QLatin1String("event")) {
        auto *e = w->findChild<TfraEvents *>();
        QVERIFY(e);
        enterIn(w, e->bbEdtEvent, e->dtpOccurToTime->lineEdit());
      } else if (window == QLatin1String("medical screening")) {
        auto *m = w->findChild<TfraMedicalScreeningShared *>();
        QVERIFY(m);
        enterIn(w, m->btnEdit, m->dbedtInmateDocName);
      } else {
        auto *p = w->findChild<TfraPropertyRec *>();
        QVERIFY(p);
        enterIn(w, hv::test::findButton(p, QStringLiteral("&Edit Record")), p->edtRecOffNo);
      }
    });
    ScopedMessageResponder opening;
    QTest::mouseClick(g->buttons->bbViewRecord, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(shown);
    QCOMPARE(seen, effect);
  }

  // In a record's window too, a click on a tab leaves the focus on no
  // button: Enter right after it presses none, though the officer was on a
  // button of the window's side column before (the case window's View
  // Charge, the event window's Print Event). Nothing opens, nothing is
  // told or stored, the window stays.
  void enterAfterATabClickInARecordWindowPressesNoButton_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tab");
    QTest::newRow("case") << "case" << "&View Charge" << "Comments";
    QTest::newRow("event") << "event" << "&Print Event" << "Comments";
  }
  void enterAfterATabClickInARecordWindowPressesNoButton() {
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, tab);
    const bool isCase = window == QLatin1String("case");
    showTab(isCase ? TfrmKRInmRecView::tiCases : TfrmKRInmRecView::tiEvents);
    TRecordTabGrid *g = tabGrid(isCase ? QStringLiteral("cases") : QStringLiteral("events"));
    clickFirstRow(g->grid->wwDBGrid1);
    if (QTest::currentTestFailed()) return;
    QStringList seen;
    bool shown = false;
    hv::test::whenModal([&](QWidget *w) {
      shown = true;
      const auto left = qScopeGuard([w] {
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) d->done(hv::ui::mrAbort);
      });
      hv::ui::Action::updateAll();
      QTabWidget *tabs = isCase ? w->findChild<TfraCases *>()->pgctrlCaseRecordEdit : w->findChild<TfraEvents *>()->pgctrlEvents;
      QVERIFY(tabs);
      QAbstractButton *b = hv::test::findButton(w, button);
      QVERIFY2(b && b->isEnabled(), qPrintable(button));
      b->setFocus();
      QApplication::processEvents();
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(b));
      int index = -1;
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).remove(u'&') == tab) index = i;
      QVERIFY2(index >= 0, qPrintable(tab));
      clickTab(tabs, index);
      if (QTest::currentTestFailed()) return;
      QWidget *at = QApplication::focusWidget();
      QVERIFY(at);
      if (qobject_cast<QAbstractButton *>(at)) seen << QStringLiteral("focus on %1").arg(at->objectName());
      seen << enterInWindow(w);
    });
    ScopedMessageResponder opening;
    QTest::mouseClick(g->buttons->bbViewRecord, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(shown);
    QCOMPARE(seen, QStringList{QStringLiteral("audit rows: 0")});
  }

  // A click on a tab leaves the focus on no button: Enter right after it
  // presses none, wherever the focus was before (a list of the page left,
  // or View Inmate MNI). A button that has the focus takes Enter.
  void enterAfterATabClickPressesNoButton_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("from a list") << "list";
    QTest::newRow("from View Inmate MNI") << "button";
  }
  void enterAfterATabClickPressesNoButton() {
    QFETCH(QString, before);
    TfraKRInmRecView &f = frame();
    const std::shared_ptr<int> mniPressed = fromViewInmateMni();
    QVERIFY(mniPressed);
    showTab(TfrmKRInmRecView::tiCases);
    if (before == QLatin1String("list")) {
      clickFirstRow(f.fraCasesGenericGrid.grid->wwDBGrid1);
    } else {
      f.bbViewFromMNI->setFocus();
      QApplication::processEvents();
    }
    if (QTest::currentTestFailed()) return;
    ScopedMessageResponder boxes;
    for (int tab : {int(TfrmKRInmRecView::tiProperty), int(TfrmKRInmRecView::tiEvents), int(TfrmKRInmRecView::tiInfo)}) {
      clickTab(f.pgctrlInmateRecView, tab);
      if (QTest::currentTestFailed()) return;
      QVERIFY2(!qobject_cast<QAbstractButton *>(QApplication::focusWidget()),
               qPrintable(QApplication::focusWidget()->objectName()));
      const QStringList opened = windowsOpenedBy([&] { enter(); });
      QCOMPARE(opened, QStringList());
    }
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(*mniPressed, 0);
    // The officer's own choice of a button by the focus: Enter presses it.
    showTab(TfrmKRInmRecView::tiCases);
    QAbstractButton *viewButton = f.fraCasesGenericGrid.buttons->bbViewRecord;
    clickFirstRow(f.fraCasesGenericGrid.grid->wwDBGrid1);
    viewButton->setFocus();
    QApplication::processEvents();
    QCOMPARE(windowsOpenedBy([&] { enter(); }).size(), 1);
    QCOMPARE(*mniPressed, 0);
  }
};

QTEST_MAIN(TestEnterKeys)
#include "test_enterkeys.moc"
