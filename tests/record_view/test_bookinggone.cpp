// A booking released or deleted on another workstation while this one
// only looks at it in the record view: the edit the officer then starts
// (typing in a field, a check box) finds the row gone. The officer is told
// so once, nothing is written (no audit row naming no booking), the
// typed value is stored nowhere, and the window can be closed.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include "assessmenthub/fmAssesSelection.h"
#include "assessments/MedicalScreeningSharedFrame.h"
#include "assessments/custody/fmInitialCustody.h"
#include "assessments/fmKRInmateAssessment.h"
#include "assessments/suicide/fmSuiQuestions.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/addvisitorforms.h"
#include "booking_data/fmKRCellAssigment.h"
#include "movement/fmKPFROM.h"
#include "record_actions/classification/assessmenthub.h"
#include "booking_data/fmChangeJurisdiction.h"
#include "platform/ui/datetimepicker.h"
#include "record_actions/visits/scheduledvisits.h"
#include "record_actions/visits/visitrestriction.h"
#include "record_actions/watches/specialrequirements.h"
#include "record_actions/watches/watchlog.h"
#include "record_details/dmKRIncident.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmKRDISPLN.h"
#include "record_details/events/fmKRDISPLNedit.h"
#include "record_details/events/fmMinorWarning.h"
#include "record_details/events/fmTicketSelection.h"
#include "record_details/incidents/fmKRIncident.h"
#include "record_details/property/PropertyItemAddEditForm.h"
#include "foundation/forms/jailwindows.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/medicalscreeningdetail.h"
#include "record_view/recorddetailframes.h"
#include "record_view/recordentrypoints.h"
#include "reports/logs/fmOfficerLogView.h"
#include "userforms/dmUserDefForms.h"
#include "userforms/fmClassificationInterview.h"
#include "recordview_fixture.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

using recordview_test::Mode;
using recordview_test::RecordViewSuite;

// The record view's windows, registered for one row of a table.
static auto windowsRegistered() {
  RegisterRecordDetailFrames();
  TfrmAssesSelection::Install();
  return qScopeGuard([] {
    for (int kind : {dfkMedicalScreening, dfkProperty, dfkCase, dfkEvent, dfkAllVictims})
      RegisterDetailFrame(kind, nullptr);
    TdtmKRIncident::RegisterIncidentForm(nullptr);
    RegisterViewIncidentFromEvent(nullptr);
    RegisterShowAssessmentSelection({});
    // Its connections are those of the suite that goes after the row.
    delete dtmUserDefForms;
  });
}

class TestBookingGone : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;  // rows named "..., SQL Server"
  std::unique_ptr<RecordViewSuite> s;

  QString rows(const QString &sql) { return recordview_test::RowsText(*s, sql); }
  QString stored() {
    return rows(QStringLiteral("SELECT * FROM KARROW ORDER BY UNIQUEKEY")) + u'#' +
           rows(QStringLiteral("SELECT * FROM KRHISTO ORDER BY UNIQUEKEY")) + u'#' +
           rows(QStringLiteral("SELECT * FROM JAILTRANSLOG WHERE NOTE2 NOT LIKE 'View%' ORDER BY 1"));
  }

  // Another workstation releases the inmate (the row moves to the
  // history) or deletes the booking `key`.
  void goElsewhere(bool released, const QString &key) {
    const hv::test::TestOwnSql own;
    auto &jail = s->karrow().jail();
    if (released)
      jail.execute(QStringLiteral("INSERT INTO KRHISTO SELECT * FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", key}});
    jail.execute(QStringLiteral("DELETE FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", key}});
  }
  QString goneText(bool released) {
    return released ? QStringLiteral("This inmate has been released by another user meanwhile.")
                    : QStringLiteral("This booking no longer exists: another user has deleted it.");
  }
  // The boxes told (not asked): only the one saying the booking is gone
  // and, when a save was pressed (`saving`), that nothing was saved (an
  // Edit pressed saves nothing). It is a Warning, as in every window.
  void toldOnceNothingSaved(const hv::ui::ScopedMessageResponder &boxes, bool released, bool saving = true) {
    QList<hv::ui::MessageRequest> told;
    QStringList texts;
    for (const auto &r : boxes.requests())
      if (r.orderedButtons().size() <= 1) {
        told << r;
        texts << r.text;
      }
    QVERIFY2(told.size() == 1, qPrintable(texts.join(u'/')));
    QCOMPARE(told.first().kind, hv::ui::MsgKind::Warning);
    QCOMPARE(told.first().effectiveCaption(), QStringLiteral("Warning"));
    const QString text = told.first().text;
    if (saving)
      QVERIFY2(text.startsWith(goneText(released) + QStringLiteral(" Nothing was saved.")), qPrintable(text));
    else
      QVERIFY2(text.startsWith(goneText(released)) && !text.contains(QStringLiteral("Nothing was saved")),
               qPrintable(text));
  }
  // The Close button closes the window without a question, writing nothing.
  void closesQuietly(TfrmKRInmRecView &view, const QString &before) {
    hv::ui::ScopedMessageResponder leaving({hv::ui::mrOk, hv::ui::mrOk});
    QTest::mouseClick(view.fraKRInmRecView1->fraJailButton->bbButton, Qt::LeftButton);
    QApplication::processEvents();
    if (view.isVisible()) view.close();
    QVERIFY2(leaving.texts().isEmpty(), qPrintable(leaving.texts().join(u'/')));
    QVERIFY(!view.isVisible());
    QCOMPARE(stored(), before);
  }

  // The button of the command captioned `command` in `view`.
  static hv::ui::ActionButton *commandButton(QWidget *view, const QString &command) {
    for (auto *b : view->findChildren<hv::ui::ActionButton *>())
      if (b->action() && b->action()->text().remove(u'&') == command) return b;
    return nullptr;
  }
  // Runs `act`; whether a window other than `view` opened meanwhile (it
  // is closed at once).
  static bool opensAWindow(QWidget *view, const std::function<void()> &act) {
    QPointer<QWidget> opened;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, &watch, [&opened, view] {
      QWidget *w = QApplication::activeModalWidget();
      if (w && w != view && w->isVisible()) {
        opened = w;
        w->close();
      }
    });
    watch.start();
    act();
    QApplication::processEvents();
    watch.stop();
    return !opened.isNull();
  }

  void revokeEditReleased() { recordview_test::RevokeEditReleased(*s); }
  // The booking `book` with one watch running and one visitor allowed and
  // not in (the test's own statements, on `jail`).
  void watchAndVisitor(hv::db::Connection &jail, const QString &book) {
    const QString person =
        s->scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    jail.execute(QStringLiteral("DELETE FROM KRWatchLog WHERE BookNo = :b"), {{"b", book}});
    jail.execute(QStringLiteral("INSERT INTO KRWatchLog (BookNo, EcsoId, WatchTypeFKey, WatchStart, Suspend, Complete, "
                                "UniqueKey) VALUES (:b, :e, '3IkVo1IKpHJqqnLDKn|db1', '2026-12-14 13:00:15', 0, 0, "
                                "'TESTWATCH000000000001')"),
                 {{"b", book}, {"e", person}});
    jail.execute(QStringLiteral("DELETE FROM KRVISIT WHERE INM_BOOKNO = :b"), {{"b", book}});
    jail.execute(QStringLiteral("INSERT INTO KRVISIT (INM_BOOKNO, VECSOID, LNAME, FNAME, ACTIVE, ALLOWED, STATUS, "
                                "UNIQUEKEY) VALUES (:b, 'TESTVISITOR00000000001', 'VISITOR', 'TEST', 0, 1, 1, "
                                "'TESTVISIT0000000000001')"),
                 {{"b", book}});
  }
  // The record view of the demo booking (its key in `key`) opened by
  // DEMO_FA, who may not change released bookings, turned to `tab`.
  std::unique_ptr<TfrmKRInmRecView> openOnTab(int tab, QString &key) {
    revokeEditReleased();
    const QString book = s->demoBooking();
    std::unique_ptr<TfrmKRInmRecView> view;
    hv::ui::ScopedMessageResponder opening;
    view = s->open(QStringLiteral("DEMO_FA"), Mode::Current, book);
    if (!view) return view;
    key = s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    view->NavigateTabs(tab);
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    return view;
  }
  // Rows of `commands` (a command's caption and the tab whose page shows
  // it), each with the booking released and with it deleted elsewhere.
  static void commandRows(std::initializer_list<std::pair<const char *, int>> commands) {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("released");  // else deleted
    for (const auto &[command, tab] : commands)
      for (bool released : {true, false})
        QTest::addRow("%s, %s", command, released ? "released" : "deleted")
            << QString::fromLatin1(command) << tab << released;
  }
  // The record view of the demo booking with a watch running and a
  // visitor allowed and not in (and what `more` stores: the test's own
  // statements, on `jail`), opened on `tab` (the booking's key in `key`);
  // `button` the button of `command` there (null when the page shows
  // none).
  std::unique_ptr<TfrmKRInmRecView> openOnCommand(
      const QString &command, int tab, QString &key, hv::ui::ActionButton *&button,
      const std::function<void(hv::db::Connection &jail, const QString &book)> &more = {}) {
    button = nullptr;
    const QString book = s->demoBooking();
    {
      const hv::test::TestOwnSql own;
      auto &jail = s->karrow().jail();
      watchAndVisitor(jail, book);
      if (more) more(jail, book);
    }
    auto view = openOnTab(tab, key);
    if (!view) return view;
    recordview_test::TurnToTab(*view, tab);
    hv::ui::Action::updateAll();
    button = commandButton(view.get(), command);
    return view;
  }
  // Runs `act` on the record window the next click opens; whatever `act`
  // leaves up is closed by the window's Close or Cancel button (the
  // officer gives up what it holds), else hidden. Returns the wait for the
  // window, to be stopped when none came.
  QPointer<QTimer> onRecordWindow(const std::function<void(QWidget *)> &act, QWidget *except) {
    auto *poll = new QTimer(this);
    poll->setInterval(10);
    QPointer<QWidget> skip(except);
    connect(poll, &QTimer::timeout, poll, [poll, skip, act] {
      QWidget *w = QApplication::activeModalWidget();
      if (!w || w == skip.data() || !w->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      act(w);
      QApplication::processEvents();
      hv::ui::Action::updateAll();
      // The officer gives up what the window still holds.
      hv::ui::ScopedMessageResponder leaving(QList<int>(4, hv::ui::mrNo));
      for (const char *leave : {"Close", "Cancel"})
        if (w->isVisible())
          if (QAbstractButton *b = hv::test::findButton(w, QString::fromLatin1(leave)); b && b->isEnabled()) {
            QTest::mouseClick(b, Qt::LeftButton);
            QApplication::processEvents();
          }
      if (w->isVisible()) w->hide();
    });
    poll->start();
    return poll;
  }

  // A window opened from the record view, for the table of windows that
  // follow the booking found gone while they are open.
  struct Follower {
    int tab = TfrmKRInmRecView::tiInfo;            // the record view's tab it is opened from
    std::function<void()> prepare;                 // rows it needs, stored before the record view opens
    std::function<void(TfrmKRInmRecView &)> open;  // the command that opens it (or the first window on the way)
    std::function<void(QWidget *)> through;        // in a window on the way: opens the next
    std::function<bool(QWidget *)> isIt;
    std::function<QList<QObject *>(QWidget *)> offers;  // its Edit and change commands
    std::function<void(QWidget *)> edit;   // a value typed before the booking goes (a window that can be in edit)
    std::function<void(QWidget *)> leave;  // its own way out
  };
  static void click(QAbstractButton *b) {
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  static void clickAt(QAbstractButton *b) {
    QVERIFY(b);
    b->setFocus();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
  }
  static void typeText(QWidget *box, const QString &text) {
    QVERIFY(box);
    box->setFocus();
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, text);
  }
  // The hub of the assessment records: its current row `key` of `rows`
  // is opened by View.
  static std::function<void(QWidget *)> viewInHub(hv::db::DataSet &rows, const QString &key) {
    return [&rows, key](QWidget *w) {
      auto *hub = qobject_cast<TfrmAssesSelection *>(w);
      QVERIFY(hub);
      hv::ui::Action::updateAll();
      QVERIFY(rows.locate(QStringLiteral("UNIQUEKEY"), key));
      hv::ui::Action::updateAll();
      click(hub->btnView);
    };
  }
  // The record view on the Visitors tab of the demo booking, which allows
  // visits and has one visitor with one visit scheduled in two days.
  std::unique_ptr<TfrmKRInmRecView> openOnVisitorWithAVisit(QString &key) {
    const QString book = s->demoBooking();
    {
      const hv::test::TestOwnSql own;
      auto &jail = s->karrow().jail();
      jail.execute(QStringLiteral("DELETE FROM KRVISIT WHERE INM_BOOKNO = :b"), {{"b", book}});
      jail.execute(QStringLiteral("INSERT INTO KRVISIT (INM_BOOKNO, VECSOID, LNAME, FNAME, ACTIVE, ALLOWED, STATUS, "
                                  "UNIQUEKEY) VALUES (:b, 'TESTVISITOR00000000001', 'VISITOR', 'TEST', 0, 1, 1, "
                                  "'TESTVISIT0000000000001')"),
                   {{"b", book}});
      jail.execute(QStringLiteral("INSERT INTO KRVisitScheduled (UniqueKey, KRVisitFKey, ScheduledDateTime) VALUES "
                                  "('TESTSCHED0000000000001', 'TESTVISIT0000000000001', :when)"),
                   {{"when", QDate::currentDate().addDays(2).toString(Qt::ISODate) + QStringLiteral(" 10:00:00")}});
      jail.execute(QStringLiteral("UPDATE KARROW SET ALLOWVISIT = 1 WHERE BOOKNO = :b"), {{"b", book}});
    }
    return openOnTab(TfrmKRInmRecView::tiVisitors, key);
  }
  QMap<QString, Follower> followers() {
    const QString book = s->demoBooking();
    const QString person =
        s->scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    TdtmKarrow &dm = s->dm();
    QMap<QString, Follower> map;
    {
      Follower f;
      f.tab = TfrmKRInmRecView::tiIncidents;
      f.open = [](TfrmKRInmRecView &v) {
        QVERIFY(KRIncident().qryMainGridIncidents.locate(QStringLiteral("INCIDENTNO"), QStringLiteral("JIN26000001")));
        hv::ui::Action::updateAll();
        QVERIFY(v.actViewIncident->execute());
      };
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmKRIncident *>(w) != nullptr; };
      f.offers = [](QWidget *w) {
        auto *form = qobject_cast<TfrmKRIncident *>(w);
        return QList<QObject *>{form->actEdit, form->actAddPersonInvolved};
      };
      f.edit = [](QWidget *w) {
        auto *form = qobject_cast<TfrmKRIncident *>(w);
        QVERIFY(form->actEdit->execute());
        typeText(form->edtShortDesc, QStringLiteral(" GONE"));
        QVERIFY(form->dm().tblIncide.state() == hv::db::DataSetState::Edit);
      };
      f.leave = [](QWidget *w) { qobject_cast<TfrmKRIncident *>(w)->actExit->execute(); };
      map.insert(QStringLiteral("incident form"), f);
    }
    {
      Follower f;
      const QString key = QStringLiteral("FOLLOWASSES00000000001");
      f.tab = TfrmKRInmRecView::tiClassification;
      f.prepare = [this, book, person, key] {
        s->execute(QStringLiteral("INSERT INTO KRASSES (BOOKNO, ECSOID, ASSESSDATE, ASSESSTIME, UNIQUEKEY) VALUES (:b, "
                                  ":e, '2026-12-01 00:00:00', '1899-12-30 08:00:00', :k)"),
                   {{"b", book}, {"e", person}, {"k", key}});
      };
      f.open = [](TfrmKRInmRecView &v) { QVERIFY(v.actAssessment->execute()); };
      f.through = viewInHub(dm.qryAsses, key);
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmKRInmateAssessment *>(w) != nullptr; };
      f.offers = [](QWidget *w) { return QList<QObject *>{w->findChild<QWidget *>(QStringLiteral("pnlQuestions"))}; };
      f.edit = [](QWidget *w) {
        clickAt(qobject_cast<TfrmKRInmateAssessment *>(w)->AnswerBox(QStringLiteral("ESCAPED")));
      };
      f.leave = [](QWidget *w) { qobject_cast<TfrmKRInmateAssessment *>(w)->actExit->trigger(); };
      map.insert(QStringLiteral("housing interview"), f);
    }
    {
      Follower f = map.value(QStringLiteral("housing interview"));
      f.open = [](TfrmKRInmRecView &v) {
        QMenu *forms = v.ClassificationInterviews1;
        QVERIFY2(forms && !forms->actions().isEmpty(), "the site has no interview form");
        forms->actions().first()->trigger();
      };
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmClassificationInterview *>(w) != nullptr; };
      const auto name = [](QWidget *w) { return w->findChild<hv::ui::DBEdit *>(QStringLiteral("edtNokName")); };
      f.offers = [name](QWidget *w) { return QList<QObject *>{name(w)}; };
      f.edit = [name](QWidget *w) { typeText(name(w), QStringLiteral("GONE")); };
      f.leave = [](QWidget *w) { click(hv::test::findButton(w, QStringLiteral("Close"))); };
      map.insert(QStringLiteral("site interview form"), f);
    }
    {
      Follower f;
      const QString key = QStringLiteral("FOLLOWCUSTODY000000001");
      f.tab = TfrmKRInmRecView::tiClassification;
      f.prepare = [this, book, person, key] {
        s->execute(QStringLiteral("INSERT INTO KRCUSTODYASSESS (UNIQUEKEY, CUSTASSESSDATETIME, BOOKNO, MNINO, "
                                  "CLASSIFICATIONTYPE, SENTENCED) VALUES (:k, '2026-12-01 09:00:00', :b, :e, 'I', 0)"),
                   {{"k", key}, {"b", book}, {"e", person}});
      };
      f.open = [](TfrmKRInmRecView &v) { QVERIFY(v.actCustodyAssessment->execute()); };
      f.through = viewInHub(dm.qryKRCUSTODYASSESS, key);
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmInitialCustody *>(w) != nullptr; };
      f.offers = [](QWidget *w) {
        auto *form = qobject_cast<TfrmInitialCustody *>(w);
        return QList<QObject *>{form->bbSaveAndExit, form->bbSaveSoFar,
                                form->findChild<QWidget *>(QStringLiteral("dbchkSENTENCED"))};
      };
      f.edit = [](QWidget *w) { clickAt(w->findChild<QAbstractButton *>(QStringLiteral("dbchkSENTENCED"))); };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmInitialCustody *>(w)->bbCancel); };
      map.insert(QStringLiteral("custody classification"), f);
    }
    // The records of the interviews and of the custody classifications.
    for (const char *records : {"interview records", "custody records"}) {
      const bool custody = QLatin1String(records) == QLatin1String("custody records");
      Follower f = map.value(custody ? QStringLiteral("custody classification") : QStringLiteral("housing interview"));
      f.through = nullptr;
      f.edit = nullptr;
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmAssesSelection *>(w) != nullptr; };
      f.offers = [custody](QWidget *w) {
        auto *hub = qobject_cast<TfrmAssesSelection *>(w);
        if (custody) return QList<QObject *>{hub->btnAdd, hub->btnDelete};
        return QList<QObject *>{hub->btnAdd, hub->btnCopy, hub->btnDelete};
      };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmAssesSelection *>(w)->btnClose); };
      map.insert(QString::fromLatin1(records), f);
    }
    {
      Follower f;
      f.tab = TfrmKRInmRecView::tiClassification;
      f.open = [](TfrmKRInmRecView &v) {
        dtmKarrow->xsSuicideTestAccess = QStringLiteral("FA");
        v.actSuicideTest->update();
        QVERIFY(v.actSuicideTest->execute());
      };
      f.through = [](QWidget *w) {
        if (auto *options = qobject_cast<TfrmCFGSuicTestOptions *>(w)) {
          options->cbTemplate->pick(0);
          click(options->bbOK);
        } else {
          click(hv::test::findButton(w, QStringLiteral("New Suicide Test")));
        }
      };
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmSuiQuestions *>(w) != nullptr; };
      f.offers = [](QWidget *w) { return QList<QObject *>{qobject_cast<TfrmSuiQuestions *>(w)->bbStart}; };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmSuiQuestions *>(w)->bbExit); };
      map.insert(QStringLiteral("suicide test"), f);
    }
    {
      Follower f;
      f.tab = TfrmKRInmRecView::tiClassification;
      f.prepare = [this, book, person] {
        const QString other =
            s->scalar(QStringLiteral("SELECT MIN(BOOKNO) FROM KARROW WHERE BOOKNO <> :b"), {{"b", book}}).toString();
        const QString otherPerson =
            s->scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", other}}).toString();
        s->execute(QStringLiteral("INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, "
                                  "UNIQUEKEY) VALUES (:b, :e, :kb, :km, 'OTHER', 'TEST', 'FOLLOWKEEPFROM00000001')"),
                   {{"b", book}, {"e", person}, {"kb", other}, {"km", otherPerson}});
      };
      f.open = [](TfrmKRInmRecView &v) {
        hv::ui::Action::updateAll();
        QVERIFY(v.actViewKeepFromRec->execute());
      };
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmKPFROM *>(w) != nullptr; };
      f.offers = [](QWidget *w) {
        auto *form = qobject_cast<TfrmKPFROM *>(w);
        return QList<QObject *>{form->actChangeKeepFromMNIPicture, form->pnlKeepFromDetails};
      };
      f.edit = [](QWidget *w) {
        auto *form = qobject_cast<TfrmKPFROM *>(w);
        typeText(form->redKeepFromComments, QStringLiteral("GONE"));
        QVERIFY(form->dsKeepFromSelectedRecord->state() == hv::db::DataSetState::Edit);
      };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmKPFROM *>(w)->bbClose); };
      map.insert(QStringLiteral("keep-from"), f);
    }
    {
      Follower f;
      f.tab = TfrmKRInmRecView::tiVisitors;
      f.prepare = [this, book] {
        s->execute(QStringLiteral("INSERT INTO KRVISIT (INM_BOOKNO, VECSOID, LNAME, FNAME, ACTIVE, ALLOWED, STATUS, "
                                  "UNIQUEKEY) VALUES (:b, 'FOLLOWVISITOR000000001', 'VISITOR', 'TEST', 0, 1, 1, "
                                  "'FOLLOWVISIT00000000001')"),
                   {{"b", book}});
        s->execute(QStringLiteral("UPDATE KARROW SET ALLOWVISIT = 1 WHERE BOOKNO = :b"), {{"b", book}});
      };
      f.open = [](TfrmKRInmRecView &v) {
        hv::ui::Action::updateAll();
        QVERIFY(v.actScheduleVisits->execute());
      };
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmScheduledVisits *>(w) != nullptr; };
      f.offers = [](QWidget *w) {
        auto *form = qobject_cast<TfrmScheduledVisits *>(w);
        return QList<QObject *>{form->btnAdd, form->btnEdit, form->btnDelete};
      };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmScheduledVisits *>(w)->btnClose); };
      map.insert(QStringLiteral("scheduled visits"), f);
    }
    {
      Follower f;
      f.open = [](TfrmKRInmRecView &v) {
        dtmKarrow->xsChangeJurisdictionAccess = QStringLiteral("FA");
        dtmKarrow->xsEditJurisdictionHistoryAccess = QStringLiteral("FA");
        hv::ui::Action::updateAll();
        QVERIFY(v.actChangeJurisdiction->execute());
      };
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmChangeJurisdiction *>(w) != nullptr; };
      f.offers = [](QWidget *w) {
        auto *form = qobject_cast<TfrmChangeJurisdiction *>(w);
        return QList<QObject *>{form->btnSave, form->btnEdit};
      };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmChangeJurisdiction *>(w)->btnCancel); };
      map.insert(QStringLiteral("change jurisdiction"), f);
    }
    {
      Follower f;
      f.open = [](TfrmKRInmRecView &v) {
        dtmKarrow->xsCellAssignmentsAccess = QStringLiteral("FA");
        hv::ui::Action::updateAll();
        QVERIFY(v.actAssignCell->execute());
      };
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmKRCellAssigment *>(w) != nullptr; };
      f.offers = [](QWidget *w) { return QList<QObject *>{qobject_cast<TfrmKRCellAssigment *>(w)->bbAssignCell}; };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmKRCellAssigment *>(w)->BitBtnCancel); };
      map.insert(QStringLiteral("cell assignment"), f);
    }
    {
      Follower f;
      f.tab = TfrmKRInmRecView::tiSpecialRequirements;
      f.open = [](TfrmKRInmRecView &v) {
        hv::ui::Action::updateAll();
        QVERIFY(v.fraKRInmRecView1->fraKRGenericGrid9.add->execute());
      };
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmSpecialRequirement *>(w) != nullptr; };
      f.offers = [](QWidget *w) { return QList<QObject *>{qobject_cast<TfrmSpecialRequirement *>(w)->btnSave}; };
      f.edit = [](QWidget *w) {
        typeText(qobject_cast<TfrmSpecialRequirement *>(w)->mmComments, QStringLiteral("GONE"));
      };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmSpecialRequirement *>(w)->btnCancel); };
      map.insert(QStringLiteral("special requirement"), f);
    }
    // A visitation restriction added, and one edited.
    for (const char *name : {"visit restriction", "visit restriction edit"}) {
      Follower f;
      const bool editing = QLatin1String(name) == QLatin1String("visit restriction edit");
      f.tab = TfrmKRInmRecView::tiClassification;  // its Specials page shows the restrictions
      f.prepare = [this, book, editing] {
        s->execute(QStringLiteral("DELETE FROM KRVisitRestrictionLog WHERE BookNo = :b"), {{"b", book}});
        if (!editing) return;
        // Active: visits stop with it.
        s->execute(QStringLiteral("INSERT INTO KRVisitRestrictionLog (BookNo, Status, EnteredOn, EnteredByPerNo, "
                                  "Comment, UniqueKey) VALUES (:b, 0, '2026-12-01 09:00:00', '9001', 'NO VISITS', "
                                  "'FOLLOWRESTRICT00000001')"),
                   {{"b", book}});
        s->execute(QStringLiteral("UPDATE KARROW SET ALLOWVISIT = 0 WHERE BOOKNO = :b"), {{"b", book}});
      };
      f.open = [editing](TfrmKRInmRecView &v) {
        hv::ui::Action::updateAll();
        QVERIFY((editing ? v.actEditVisitRestriction : v.actAddVisitRestriction)->execute());
      };
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmVisitRestriction *>(w) != nullptr; };
      f.offers = [](QWidget *w) {
        auto *form = qobject_cast<TfrmVisitRestriction *>(w);
        return QList<QObject *>{form->btnSave, form->mmComment};
      };
      f.edit = [](QWidget *w) { typeText(qobject_cast<TfrmVisitRestriction *>(w)->mmComment, QStringLiteral(" GONE")); };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmVisitRestriction *>(w)->btnCancel); };
      map.insert(QString::fromLatin1(name), f);
    }
    // A watch added, and the reason of a running watch's suspension (an
    // officer-log entry).
    {
      Follower f;
      f.tab = TfrmKRInmRecView::tiClassification;
      f.prepare = [this, book, person] {
        s->execute(QStringLiteral("DELETE FROM KRWatchLog WHERE BookNo = :b"), {{"b", book}});
        s->execute(QStringLiteral("INSERT INTO KRWatchLog (BookNo, EcsoId, WatchTypeFKey, WatchStart, Suspend, Complete, "
                                  "UniqueKey) VALUES (:b, :e, '3IkVo1IKpHJqqnLDKn|db1', '2026-12-14 13:00:15', 0, 0, "
                                  "'FOLLOWWATCH00000000001')"),
                   {{"b", book}, {"e", person}});
      };
      f.open = [](TfrmKRInmRecView &v) {
        hv::ui::Action::updateAll();
        QVERIFY(v.actAddWatch->execute());
      };
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmWatchType *>(w) != nullptr; };
      f.offers = [](QWidget *w) { return QList<QObject *>{qobject_cast<TfrmWatchType *>(w)->btnSave}; };
      f.edit = [](QWidget *w) { qobject_cast<TfrmWatchType *>(w)->cbWatchType->pick(0); };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmWatchType *>(w)->btnCancel); };
      map.insert(QStringLiteral("watch"), f);
      f.open = [](TfrmKRInmRecView &v) {
        hv::ui::Action::updateAll();
        QVERIFY(v.actSuspendWatch->execute());
      };
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmSuspendWatchLogMemo *>(w) != nullptr; };
      f.offers = [](QWidget *w) {
        auto *form = qobject_cast<TfrmSuspendWatchLogMemo *>(w);
        return QList<QObject *>{form->btnOk, form->mmReason};
      };
      f.edit = [](QWidget *w) {
        typeText(qobject_cast<TfrmSuspendWatchLogMemo *>(w)->mmReason, QStringLiteral("GONE TO COURT"));
      };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmSuspendWatchLogMemo *>(w)->btnCancel); };
      map.insert(QStringLiteral("suspension reason"), f);
    }
    // The officer-log entry linked to the inmate: it only shows it (no
    // change to offer).
    {
      Follower f;
      f.tab = TfrmKRInmRecView::tiOfficerLog;
      f.open = [](TfrmKRInmRecView &v) {
        hv::ui::Action::updateAll();
        QVERIFY(v.fraKRInmRecView1->fraKRGenericGrid7.view->execute());
      };
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmOfficerLogView *>(w) != nullptr; };
      f.offers = [](QWidget *) { return QList<QObject *>{}; };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmOfficerLogView *>(w)->btnClose); };
      map.insert(QStringLiteral("officer log entry"), f);
    }
    {
      Follower f;
      f.tab = TfrmKRInmRecView::tiEvents;
      f.open = [](TfrmKRInmRecView &v) {
        recordview_test::ClickEnabled(v.fraKRInmRecView1->fraKRGenericGrid4.buttons->bbViewRecord);
      };
      f.through = [](QWidget *w) {
        auto *event = w->findChild<TfraEvents *>();
        QVERIFY(event);
        click(event->bbDisciplinaryForms);
      };
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmKRDISPLN *>(w) != nullptr; };
      f.offers = [](QWidget *w) {
        auto *form = qobject_cast<TfrmKRDISPLN *>(w);
        return QList<QObject *>{form->btnAdd, form->btnDelete};
      };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmKRDISPLN *>(w)->btnClose); };
      map.insert(QStringLiteral("disciplinary list"), f);
      f.through = [](QWidget *w) {
        auto *event = w->findChild<TfraEvents *>();
        QVERIFY(event);
        click(event->bbViewOrPrintTickets);
      };
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmTicketSelection *>(w) != nullptr; };
      f.offers = [](QWidget *w) {
        auto *form = qobject_cast<TfrmTicketSelection *>(w);
        return QList<QObject *>{form->btnAdd, form->btnDelete};
      };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmTicketSelection *>(w)->btnClose); };
      map.insert(QStringLiteral("warnings list"), f);
    }
    // The editors of a warning and of a disciplinary report, opened from
    // the event's lists: each event of the booking carries one of each.
    const auto eventRows = [this, book, person] {
      const auto events = s->karrow().jail().select(
          QStringLiteral("SELECT EVENTNO, UNIQUEKEY FROM KREVENT WHERE BOOKNO = :b"), {{"b", book}});
      int n = 900;
      for (const auto &e : events.rows) {
        ++n;
        const QString eventNo = e.value(0).toString(), eventKey = e.value(1).toString();
        s->execute(QStringLiteral("INSERT INTO KRTICKET (TICKETNO, TICKETINT, BOOKNO, ECSOID, EVENTNO, LNAME, FNAME, "
                                  "[DATE], [TIME], LOCATION, COMMENTS, UNIQUEKEY) VALUES (:n, :i, :b, :p, :e, 'Doe', "
                                  "'John', '2026-12-01 00:00:00', '1899-12-30 08:00:00', 'DAYROOM', 'WARNED', :k)"),
                   {{"n", QStringLiteral("TCK%1").arg(n)},
                    {"i", n},
                    {"b", book},
                    {"p", person},
                    {"e", eventNo},
                    {"k", QStringLiteral("GONETICKET%1").arg(n).leftJustified(22, u'0')}});
        s->execute(QStringLiteral("INSERT INTO KRDISPLN (DISPLNNO, DISPLNINT, EVENTNO, BOOKNO, MNINO, INCIDENT_DATE, "
                                  "INCIDENT_TIME, STMT_OF_FACTS, LINKEVENT_UNIQUEKEY, UNIQUEKEY) VALUES (:n, :i, :e, :b, "
                                  ":p, '2026-12-01 00:00:00', '1899-12-30 08:00:00', 'FACTS', :l, :k)"),
                   {{"n", QStringLiteral("DSP%1").arg(n, 4, 10, QLatin1Char('0'))},
                    {"i", n},
                    {"e", eventNo},
                    {"b", book},
                    {"p", person},
                    {"l", eventKey},
                    {"k", QStringLiteral("GONEDISPLN%1").arg(n).leftJustified(22, u'0')}});
      }
    };
    // The windows on the way: the event, then its list of warnings or of
    // disciplinary reports, whose current row is opened.
    const auto throughToEditor = [](bool warning) {
      return [warning](QWidget *w) {
        if (auto *reports = qobject_cast<TfrmKRDISPLN *>(w)) click(reports->btnEdit);
        else if (auto *warnings = qobject_cast<TfrmTicketSelection *>(w)) click(warnings->btnEdit);
        else if (auto *event = w->findChild<TfraEvents *>())
          click(warning ? event->bbViewOrPrintTickets : event->bbDisciplinaryForms);
      };
    };
    {
      Follower f;
      f.tab = TfrmKRInmRecView::tiEvents;
      f.prepare = eventRows;
      f.open = [](TfrmKRInmRecView &v) {
        recordview_test::ClickEnabled(v.fraKRInmRecView1->fraKRGenericGrid4.buttons->bbViewRecord);
      };
      f.through = throughToEditor(true);
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmMinorWarning *>(w) != nullptr; };
      f.offers = [](QWidget *w) {
        auto *form = qobject_cast<TfrmMinorWarning *>(w);
        return QList<QObject *>{form->actSaveSoFar, form->actSaveAndExit, form->actSpellCheck};
      };
      f.edit = [](QWidget *w) {
        auto *form = qobject_cast<TfrmMinorWarning *>(w);
        click(form->btnEdit);
        typeText(form->dbmRemarks, QStringLiteral(" MORE"));
        QVERIFY(dtmKarrow->qryKRTickets.state() == hv::db::DataSetState::Edit);
      };
      f.leave = [](QWidget *w) { click(qobject_cast<TfrmMinorWarning *>(w)->btnClose); };
      map.insert(QStringLiteral("warning editor"), f);
      f.through = throughToEditor(false);
      f.isIt = [](QWidget *w) { return qobject_cast<TfrmKRDISPLNedit *>(w) != nullptr; };
      f.offers = [](QWidget *w) {
        auto *form = qobject_cast<TfrmKRDISPLNedit *>(w);
        return QList<QObject *>{form->SAVESOFAR1, form->SaveAndExit1, form->SpellCheck1, form->BitBtn1};
      };
      f.edit = [](QWidget *w) {
        auto *form = qobject_cast<TfrmKRDISPLNedit *>(w);
        typeText(form->findChild<QWidget *>(QStringLiteral("dbeSTMT_OF_FACTS")), QStringLiteral(" TYPED"));
        QVERIFY(dtmKarrow->qryKRDispln.state() == hv::db::DataSetState::Edit);
      };
      f.leave = [](QWidget *w) {
        auto *form = qobject_cast<TfrmKRDISPLNedit *>(w);
        QTest::mouseClick(form->mmMain, Qt::LeftButton, {}, form->mmMain->actionGeometry(form->EXIT1).center());
      };
      map.insert(QStringLiteral("disciplinary report"), f);
    }
    return map;
  }
 private slots:
  void init() {
    QString notServed;
    s = std::make_unique<RecordViewSuite>(hv::test::TdsTestServer::servingSqlServerRows(server, &notServed));
    if (!hv::test::sqlServerRow()) return;
    HV_NEED_TDS_SERVER(*server);
    QVERIFY2(notServed.isEmpty(), qPrintable(notServed));
  }
  void cleanup() {
    QApplication::processEvents();
    s.reset();
    server.reset();
  }

  // Release Inmate on a booking gone meanwhile: told once, before any
  // question of the release; nothing written, the booking still shown,
  // the window closable.
  void releaseOfABookingGoneElsewhere_data() {
    QTest::addColumn<bool>("released");
    QTest::newRow("released") << true;
    QTest::newRow("deleted") << false;
  }
  void releaseOfABookingGoneElsewhere() {
    QFETCH(bool, released);
    const QString book = s->demoBooking();
    auto view = s->openQuietly(QStringLiteral("DEMO_FA"), Mode::Current, book);
    QVERIFY(view);
    const QString key = s->bookingKey(book);
    recordview_test::TurnToTab(*view, TfrmKRInmRecView::tiRelease);
    hv::ui::Action::updateAll();
    const QString name = view->fraKRInmRecView1->dbedtOtherJurisdiction->text();
    QAbstractButton *release = view->fraKRInmRecView1->bbReleaseInmate;
    QVERIFY(release->isVisible() && release->isEnabled());
    goElsewhere(released, key);
    const QString before = stored();

    // Every question answered yes, so that any the release asks shows.
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    // The record locks held while a box waits for the officer.
    QList<int> locksWhileTold;
    hv::ui::MessageGuard previous;
    previous = hv::ui::setMessageGuard([&](const hv::ui::MessageRequest &r) {
      if (previous) previous(r);
      locksWhileTold << s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'"))
                            .toInt();
    });
    const auto unguard = qScopeGuard([&] { hv::ui::setMessageGuard(previous); });
    // A window the release might open is closed; the watch ends with this
    // row, so it never meets the next row's windows.
    QTimer closeModal;
    closeModal.setInterval(10);
    connect(&closeModal, &QTimer::timeout, &closeModal, [v = view.get()] {
      QWidget *w = QApplication::activeModalWidget();
      if (w && w != v && w->isVisible()) w->close();
    });
    closeModal.start();
    QTest::mouseClick(release, Qt::LeftButton);
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    QVERIFY2(boxes.texts().size() == 1, qPrintable(boxes.texts().join(u'/')));
    QVERIFY2(boxes.texts().first().startsWith(goneText(released) + QStringLiteral(" Nothing was saved.")),
             qPrintable(boxes.texts().first()));
    QCOMPARE(locksWhileTold, QList<int>{0});
    QCOMPARE(view->fraKRInmRecView1->dbedtOtherJurisdiction->text(), name);
    QVERIFY(!view->actReleaseInmate->isEnabled());
    // The button shows the release off; the jurisdiction window only shows.
    QVERIFY(!release->isEnabled());
    QCOMPARE(view->fraKRInmRecView1->btnChangeJurisdiction->text(), QStringLiteral("View"));
    QCOMPARE(stored(), before);
    closesQuietly(*view, before);
  }

  // A record of the booking written from the open record view after
  // another workstation released the inmate or deleted the booking: the
  // write, whichever window sends it, finds the booking gone (the officer
  // may not change released bookings): told once, as for the booking's own
  // fields, nothing written (no audit row either), and the booking then
  // held view-only. An officer who may change released bookings is refused
  // as well: the booking was shown in custody.
  void recordOfABookingGoneElsewhere_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("elsewhere");  // released, deleted, released (the officer may change it)
    for (const char *change : {"medical screening add", "medical screening edit", "medical screening delete",
                               "property add", "case excluded from live scan", "movement delete"})
      for (const char *elsewhere : {"released", "deleted"})
        QTest::addRow("%s, %s", elsewhere, change) << QString::fromLatin1(change) << QString::fromLatin1(elsewhere);
    // Each write's refusal through the FreeTDS driver: the booking read
    // in the write's transaction on the server.
    for (const char *change : {"medical screening add", "medical screening edit", "property add",
                               "case excluded from live scan", "movement delete"})
      QTest::addRow("released, %s, SQL Server", change) << QString::fromLatin1(change) << QStringLiteral("released");
    QTest::addRow("deleted, movement delete, SQL Server") << QStringLiteral("movement delete") << QStringLiteral("deleted");
    for (const char *change : {"medical screening add", "medical screening delete"})
      QTest::addRow("released, may change released bookings, %s", change)
          << QString::fromLatin1(change) << QStringLiteral("released, may change");
  }
  void recordOfABookingGoneElsewhere() {
    QFETCH(QString, change);
    QFETCH(QString, elsewhere);
    const bool released = elsewhere.startsWith(QLatin1String("released"));
    const bool mayChange = elsewhere.endsWith(QLatin1String("may change"));
    RegisterMedicalScreeningDetail();
    RegisterPropertyDetailFrame();
    const auto unregister = qScopeGuard([] {
      RegisterDetailFrame(dfkMedicalScreening, nullptr);
      RegisterDetailFrame(dfkProperty, nullptr);
    });
    if (!mayChange) revokeEditReleased();
    const QString book = s->demoBooking();
    auto view = s->openQuietly(QStringLiteral("DEMO_FA"), Mode::Current, book);
    QVERIFY(view);
    TdtmKarrow &dm = s->dm();
    TfraKRInmRecView &f = *view->fraKRInmRecView1;
    const QString key = s->bookingKey(book);
    const bool medical = change.startsWith(QLatin1String("medical"));
    const int tab = medical                                  ? TfrmKRInmRecView::tiMedical
                    : change.startsWith(QLatin1String("property")) ? TfrmKRInmRecView::tiProperty
                    : change.startsWith(QLatin1String("case"))     ? TfrmKRInmRecView::tiCases
                                                                   : TfrmKRInmRecView::tiTransportation;
    recordview_test::TurnToTab(*view, tab);
    TRecordTabGrid &grid = medical                                          ? f.fraKRGenericGrid2
                           : tab == TfrmKRInmRecView::tiProperty            ? f.fraKRGenericGrid5
                           : tab == TfrmKRInmRecView::tiCases               ? f.fraCasesGenericGrid
                                                                            : f.fraKRGenericGrid1;
    hv::ui::Action::updateAll();
    goElsewhere(released, key);
    const auto before = s->tableDigests();
    if (server) server->clearLog();

    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    // A record window: an added record is refused before the window
    // opens, an edit when it starts; where the window still takes the
    // officer's values, they are typed and saved.
    bool opened = false;
    QPointer<QTimer> waiting;
    const auto stopWaiting = qScopeGuard([&] { delete waiting.data(); });
    if (change == QLatin1String("medical screening add") || change == QLatin1String("medical screening edit")) {
      const bool add = change.endsWith(QLatin1String("add"));
      waiting = onRecordWindow(
          [&](QWidget *w) {
            auto *frame = w->findChild<TfraMedicalScreeningShared *>();
            opened = true;
            QVERIFY(frame);
            if (!add) QTest::mouseClick(frame->btnEdit, Qt::LeftButton);
            if (dm.qryMedical.state() == hv::db::DataSetState::Browse) return;
            frame->dbedtInmateDocName->setFocus();
            QTest::keyClicks(frame->dbedtInmateDocName, QStringLiteral("DR. GONE"));
            QTest::mouseClick(frame->btnSaveAndExit, Qt::LeftButton);
          },
          view.get());
      recordview_test::ClickEnabled(add ? grid.buttons->bbAddRecord : grid.buttons->bbViewRecord);
      if (!add) QVERIFY(opened);
    } else if (change == QLatin1String("property add")) {
      const QString officerName =
          s->scalar(QStringLiteral("SELECT NAME FROM [EMPMAST].dbo.[EMPMAST] WHERE PERNO = '9002'")).toString();
      QVERIFY(!officerName.isEmpty());
      waiting = onRecordWindow(
          [&](QWidget *w) {
            auto *officer = w->findChild<hv::ui::DBLookupCombo *>(QStringLiteral("cboRecOffName"));
            opened = true;
            QVERIFY(officer);
            QTest::mouseClick(officer->lineEdit(), Qt::LeftButton);
            QTest::keyClick(officer->lineEdit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(officer->lineEdit(), officerName);
            QTest::keyClick(officer->lineEdit(), Qt::Key_Tab);
            hv::ui::Action::updateAll();
            if (QAbstractButton *save = hv::test::findButton(w, QStringLiteral("&Save So Far")))
              QTest::mouseClick(save, Qt::LeftButton);
          },
          view.get());
      recordview_test::ClickEnabled(grid.buttons->bbAddRecord);
    } else if (change == QLatin1String("case excluded from live scan")) {
      QVERIFY(dm.qryCases.active() && !dm.qryCases.isEmpty());
      QVERIFY(!dm.qryCases.fieldByName(QStringLiteral("ExcludeFromLiveScan")).asBoolean());
      hv::ui::DataGrid *cases = grid.grid->wwDBGrid1;
      const QModelIndex box =
          cases->dataModel()->index(dm.qryCases.recNo(), cases->columnOfField(QStringLiteral("ExcludeFromLiveScan")));
      QTest::mouseClick(cases->viewport(), Qt::LeftButton, {}, cases->visualRect(box).center());
      QApplication::processEvents();
    } else {
      recordview_test::ClickEnabled(grid.buttons->bbDeleteRecord);
    }
    QApplication::processEvents();
    hv::ui::Action::updateAll();

    QStringList told;
    for (const auto &r : boxes.requests())
      if (r.orderedButtons().size() <= 1) told << r.text;
    QVERIFY2(told.size() == 1, qPrintable(told.join(u'/')));
    // An added record is refused before its window opens.
    if (change.endsWith(QLatin1String(" add"))) QVERIFY(!opened);
    // The medical screening's Edit press, which saves nothing, is told only
    // why.
    const bool editPressed = change == QLatin1String("medical screening edit");
    QVERIFY2(told.first().startsWith(goneText(released) + (editPressed ? QString() : QStringLiteral(" Nothing was saved."))),
             qPrintable(told.first()));
    if (editPressed) QCOMPARE(told.first(), goneText(released));
    const auto after = s->tableDigests();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
      QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(after, before);
    // The booking is then held view-only: its records offer no change.
    QVERIFY(!grid.buttons->bbAddRecord->isEnabled());
    QVERIFY(!grid.buttons->bbDeleteRecord->isEnabled());
    QCOMPARE(view->fraKRInmRecView1->fraJailButton->bbButton->text(), QStringLiteral("&Close"));
    // The booking was read through the server, which refused nothing and
    // was left with no transaction open.
    if (server)
      QVERIFY2(!server->requests().filter(QStringLiteral("FROM KARROW"), Qt::CaseInsensitive).isEmpty(),
               qPrintable(server->requests().join(u'\n')));
    HV_SERVER_LEFT_NOTHING_OPEN(server);
    QVERIFY(!dm.dbJAIL.inTransaction());
  }

  // A record window opened from the record view before another
  // workstation released the inmate or deleted the booking: the window's
  // Edit finds the booking gone, or (`saving`) the window was taken into
  // edit before and its save finds it gone. The officer is told once (an
  // Edit press, which saves nothing, is told only why); the
  // window then follows the booking's view-only state: its Edit is no
  // longer offered (a save pressed in edit is pressed once; the edit,
  // with the officer's values, stays, and no save of them is offered
  // again), its title says why, and nothing is written. Each way out
  // (`leave`: its Close or Cancel, Esc, the close box) then leaves at once,
  // asking and telling nothing and writing no cancel row.
  void windowOpenWhenTheBookingGoes_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("released");  // else deleted
    QTest::addColumn<QString>("saving");  // the save pressed in edit; none: Edit pressed
    QTest::addColumn<QString>("leave");   // Close (its Close or Cancel button), Esc, close box
    const char *const windows[] = {"medical screening", "transportation", "property", "case", "event"};
    for (const char *window : windows)
      for (bool released : {true, false})
        QTest::addRow("%s, %s", window, released ? "released" : "deleted")
            << QString::fromLatin1(window) << released << QString() << QStringLiteral("Close");
    for (const char *window : windows) {
      for (const char *saving : {"Save So Far", "Save And Exit"})
        for (bool released : {true, false})
          QTest::addRow("%s in edit, %s, %s", window, saving, released ? "released" : "deleted")
              << QString::fromLatin1(window) << released << QString::fromLatin1(saving) << QStringLiteral("Close");
      // (Esc is no way out of the transportation window.)
      for (const char *leave : {"Esc", "close box"})
        if (qstrcmp(window, "transportation") != 0 || qstrcmp(leave, "Esc") != 0)
          QTest::addRow("%s in edit, Save So Far, released, %s", window, leave)
              << QString::fromLatin1(window) << true << QStringLiteral("Save So Far") << QString::fromLatin1(leave);
    }
    // The case window with a disposition of the case in edit: the case's
    // save stores it through the disposition's own save.
    for (bool released : {true, false})
      QTest::addRow("case disposition in edit, Save So Far, %s", released ? "released" : "deleted")
          << QStringLiteral("case disposition") << released << QStringLiteral("Save So Far") << QStringLiteral("Close");
  }
  // The text the officer types into `box` (a line or a memo, turned to
  // its page first) of a window in edit; returns what the box then shows.
  static QString typeInto(QWidget *box, const QString &text) {
    for (QWidget *p = box; p; p = p->parentWidget())
      if (auto *pages = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
        if (pages->indexOf(p) >= 0) pages->setCurrentWidget(p);
    QApplication::processEvents();
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
      recordview_test::TypeInto(line, text);
      return line->text();
    }
    auto *memo = qobject_cast<QPlainTextEdit *>(box);
    if (!memo) return {};
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, text);
    return memo->toPlainText();
  }
  static QWidget *typedBox(QWidget *w, const char *name) {
    if (auto *box = w->findChild<QWidget *>(QString::fromLatin1(name))) return box;
    auto *medical = w->findChild<TfraMedicalScreeningShared *>();
    return medical ? medical->dbedtInmateDocName : nullptr;
  }
  // The buttons of `w` captioned `caption` (a window may show a panel's
  // own save beside its own).
  static QList<QAbstractButton *> captioned(QWidget *w, const QString &caption) {
    QList<QAbstractButton *> found;
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
      if (b->text().remove(u'&') == caption) found << b;
    return found;
  }
  static QString shownIn(QWidget *box) {
    if (auto *line = qobject_cast<QLineEdit *>(box)) return line->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(box)) return memo->toPlainText();
    return {};
  }
  void windowOpenWhenTheBookingGoes() {
    QFETCH(QString, window);
    QFETCH(bool, released);
    QFETCH(QString, saving);
    QFETCH(QString, leave);
    RegisterRecordDetailFrames();
    RegisterMedicalScreeningDetail();
    const auto unregister = qScopeGuard([] {
      for (int kind : {dfkMedicalScreening, dfkProperty, dfkCase, dfkEvent, dfkAllVictims})
        RegisterDetailFrame(kind, nullptr);
    });
    struct Kind {
      int tab;
      TRecordTabGrid *grid;
      const char *edit;   // the window's Edit button
      const char *typed;  // a box the officer types into in edit
    };
    const QMap<QString, int> tabs{{QStringLiteral("medical screening"), TfrmKRInmRecView::tiMedical},
                                  {QStringLiteral("transportation"), TfrmKRInmRecView::tiTransportation},
                                  {QStringLiteral("property"), TfrmKRInmRecView::tiProperty},
                                  {QStringLiteral("case"), TfrmKRInmRecView::tiCases},
                                  {QStringLiteral("case disposition"), TfrmKRInmRecView::tiCases},
                                  {QStringLiteral("event"), TfrmKRInmRecView::tiEvents}};
    if (window == QLatin1String("case disposition"))
      s->execute(QStringLiteral(
                     "INSERT INTO KRDISPO (CASENO, BOOKNO, MNINO, DISPONO, DISPODESC, ENTRYDATE, ENTRYTIME, OFFICERNO, "
                     "ENTRYBYOFF, UNIQUEKEY) SELECT CASENO, BOOKNO, ECSOID, 'DISPO0001', 'HEARING SET', "
                     "'2026-12-01 00:00:00', '1899-12-30 08:00:00', '9001', 'DEMO OFFICER', 'GONEDISPO0000000000001' "
                     "FROM KRCASE WHERE BOOKNO = :b ORDER BY CASENO LIMIT 1"),
                 {{"b", s->demoBooking()}});
    QString key;
    const auto view = openOnTab(tabs.value(window), key);
    QVERIFY(view);
    TfraKRInmRecView &f = *view->fraKRInmRecView1;
    const QMap<QString, Kind> kinds{
        {QStringLiteral("medical screening"),
         {TfrmKRInmRecView::tiMedical, &f.fraKRGenericGrid2, "Edit Medical Record", "dbedtInmateDocName"}},
        {QStringLiteral("transportation"),
         {TfrmKRInmRecView::tiTransportation, &f.fraKRGenericGrid1, "Edit Transportation", "mmoComments"}},
        {QStringLiteral("property"), {TfrmKRInmRecView::tiProperty, &f.fraKRGenericGrid5, "Edit Record", "memComments"}},
        {QStringLiteral("case"),
         {TfrmKRInmRecView::tiCases, &f.fraCasesGenericGrid, "Edit Case Record", "dbmemComments"}},
        {QStringLiteral("case disposition"),
         {TfrmKRInmRecView::tiCases, &f.fraCasesGenericGrid, "Edit Case Record", "dbedtDispoDesc"}},
        {QStringLiteral("event"), {TfrmKRInmRecView::tiEvents, &f.fraKRGenericGrid4, "Edit Record", "dmmComments"}},
    };
    const Kind kind = kinds.value(window);
    QCOMPARE(view->ActiveTab(), kind.tab);
    QMap<QString, QByteArray> before;
    const QString cancelRows =
        QStringLiteral("SELECT * FROM JAILTRANSLOG WHERE NOTE2 LIKE 'Cancel%' ORDER BY 1");
    QString cancelledBefore;
    // A question on the way to the save (a move date in the past, say) the
    // officer answers Yes: the save goes on to the booking's check.
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, saving.isEmpty() ? hv::ui::mrOk : hv::ui::mrYes));
    bool opened = false, offeredAtOpen = false, offeredAfter = true, saveOfferedAfter = false, stayedOpen = false,
         leftAtOnce = false;
    QString titleAtOpen, titleAfter, typed, shownAfter;
    QStringList askedLeaving;
    hv::test::whenModal(
        [&](QWidget *w) {
          opened = true;
          // Whatever this leaves up (a check failed) goes, so that the
          // test goes on.
          const auto hidden = qScopeGuard([w] {
            if (w->isVisible()) w->hide();
          });
          QApplication::processEvents();
          hv::ui::Action::updateAll();
          QAbstractButton *edit = hv::test::findButton(w, QString::fromLatin1(kind.edit));
          QVERIFY(edit);
          offeredAtOpen = edit->isVisible() && edit->isEnabled();
          titleAtOpen = w->windowTitle();
          QAbstractButton *press = edit;
          if (!saving.isEmpty()) {
            // In edit (a field typed) before the booking goes.
            QTest::mouseClick(edit, Qt::LeftButton);
            QApplication::processEvents();
            hv::ui::Action::updateAll();
            press = nullptr;
            for (QAbstractButton *b : captioned(w, saving))
              if (b->isVisible() && b->isEnabled()) press = b;
            QVERIFY2(press, qPrintable(saving));
            QWidget *box = typedBox(w, kind.typed);
            QVERIFY(box);
            typed = typeInto(box, QStringLiteral("DR OTHER"));
            QVERIFY2(typed.contains(QStringLiteral("DR OTHER")), qPrintable(typed));
            hv::ui::Action::updateAll();
            QVERIFY(press->isEnabled());
          }
          goElsewhere(released, key);
          before = s->tableDigests();
          cancelledBefore = rows(cancelRows);
          // The officer presses Edit (or the save), and again while it is
          // offered.
          for (int pressed = 0; pressed < (saving.isEmpty() ? 2 : 1) && press->isEnabled(); ++pressed) {
            QTest::mouseClick(press, Qt::LeftButton);
            QApplication::processEvents();
            hv::ui::Action::updateAll();
          }
          offeredAfter = edit->isEnabled();
          titleAfter = w->windowTitle();
          stayedOpen = w->isVisible();
          if (!saving.isEmpty()) {
            // A failed save keeps the officer's values shown; no save of
            // them is offered again.
            if (QWidget *box = typedBox(w, kind.typed)) shownAfter = shownIn(box);
            for (const char *save : {"Save So Far", "Save And Exit"})
              for (QAbstractButton *b : captioned(w, QString::fromLatin1(save)))
                saveOfferedAfter = saveOfferedAfter || b->isEnabled();
          }
          hv::ui::ScopedMessageResponder leaving(QList<int>(4, hv::ui::mrYes));
          // One press of the window's Close (or Cancel), of Esc or of the
          // close box leaves it.
          QAbstractButton *closing = nullptr;
          for (const char *caption : {"Close", "Cancel"})
            if (QAbstractButton *b = hv::test::findButton(w, QString::fromLatin1(caption)); b && b->isEnabled()) {
              closing = b;
              break;
            }
          if (leave == QLatin1String("Close")) {
            if (closing) QTest::mouseClick(closing, Qt::LeftButton);
          } else if (leave == QLatin1String("Esc")) {
            // Away from the memo typed into, where Esc is no way out.
            QWidget *at = closing ? static_cast<QWidget *>(closing) : w;
            at->setFocus();
            QTest::keyClick(at, Qt::Key_Escape);
          } else {
            w->close();
          }
          QApplication::processEvents();
          leftAtOnce = !w->isVisible();
          askedLeaving = leaving.texts();
          if (w->isVisible()) w->close();
        },
        view.get());
    recordview_test::ClickEnabled(kind.grid->buttons->bbViewRecord);
    QApplication::processEvents();
    QVERIFY(opened);
    QVERIFY2(offeredAtOpen, "the window offered Edit as it opened");
    toldOnceNothingSaved(boxes, released, !saving.isEmpty());
    if (QTest::currentTestFailed()) return;
    QVERIFY(!offeredAfter);
    if (!saving.isEmpty()) {
      QVERIFY2(stayedOpen, "the refused save left the window");
      QCOMPARE(shownAfter, typed);
      QVERIFY2(!saveOfferedAfter, "a save is offered again");
    }
    // Leaving asks and tells nothing more, in one press.
    QVERIFY2(askedLeaving.isEmpty(), qPrintable(askedLeaving.join(u'/')));
    QVERIFY(leftAtOnce || !stayedOpen);
    QCOMPARE(titleAfter, titleAtOpen + (released ? QStringLiteral(" - view only: released")
                                                 : QStringLiteral(" - view only: deleted")));
    const int wide = recordview_test::TitleBarWidth(titleAfter);
    QVERIFY2(wide <= recordview_test::kTitleBarRoom, qPrintable(QStringLiteral("%1 px: %2").arg(wide).arg(titleAfter)));
    QCOMPARE(rows(cancelRows), cancelledBefore);
    QCOMPARE(s->tableDigests(), before);
    // The record view itself offers no change of the booking's records.
    QVERIFY(!kind.grid->buttons->bbAddRecord->isEnabled());
    QVERIFY(!kind.grid->buttons->bbDeleteRecord->isEnabled());
  }

  // The Property tab's release buttons of a booking held view-only since
  // another workstation released the inmate: no longer offered, like the
  // tab's Add and Delete Record (no question asked for a release that
  // cannot happen).
  void propertyReleaseOfABookingGoneElsewhere_data() {
    QTest::addColumn<bool>("released");
    QTest::newRow("released") << true;
    QTest::newRow("deleted") << false;
  }
  void propertyReleaseOfABookingGoneElsewhere() {
    QFETCH(bool, released);
    RegisterPropertyDetailFrame();
    const auto unregister = qScopeGuard([] { RegisterDetailFrame(dfkProperty, nullptr); });
    QString key;
    const auto view = openOnTab(TfrmKRInmRecView::tiProperty, key);
    QVERIFY(view);
    TfraKRInmRecView &f = *view->fraKRInmRecView1;
    QAbstractButton *toRelative = hv::test::findButton(&f, QStringLiteral("Release To Relative"));
    QAbstractButton *toInmate = hv::test::findButton(&f, QStringLiteral("Release To Inmate"));
    QVERIFY(toRelative && toInmate);
    QVERIFY(toRelative->isVisible() && toInmate->isVisible());
    QVERIFY(toInmate->isEnabled());
    goElsewhere(released, key);
    const auto before = s->tableDigests();
    // The first change the officer asks for finds the booking gone.
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    recordview_test::ClickEnabled(f.fraKRGenericGrid5.buttons->bbAddRecord);
    const int asked = int(boxes.texts().size());
    QVERIFY2(boxes.texts().last().startsWith(goneText(released)), qPrintable(boxes.texts().join(u'/')));
    QVERIFY(!f.fraKRGenericGrid5.buttons->bbAddRecord->isEnabled());
    QVERIFY(!toRelative->isEnabled());
    QVERIFY(!toInmate->isEnabled());
    // Pressed anyway, nothing is asked or told.
    for (QAbstractButton *b : {toRelative, toInmate}) {
      QTest::mouseClick(b, Qt::LeftButton);
      QApplication::processEvents();
    }
    QVERIFY2(boxes.texts().size() == asked, qPrintable(boxes.texts().join(u'/')));
    QCOMPARE(s->tableDigests(), before);
  }

  // The property window's item form open when the booking goes: its save
  // is told once, its title says so, no save is offered again, the typed
  // values stay shown, and its way out leaves at once, asking nothing and
  // writing nothing.
  void propertyItemFormOpenWhenTheBookingGoes_data() {
    QTest::addColumn<bool>("released");  // else deleted
    QTest::addColumn<QString>("saving");
    QTest::addColumn<QString>("leave");  // Cancel or Esc
    QTest::addColumn<QString>("opening");  // the property window's button that opens the form
    for (bool released : {true, false})
      for (const char *saving : {"Save and Close", "Save and Add Another"})
        for (const char *leave : {"Cancel", "Esc"})
          QTest::addRow("%s, %s, %s", released ? "released" : "deleted", saving, leave)
              << released << QString::fromLatin1(saving) << QString::fromLatin1(leave) << QStringLiteral("Add Items");
    // An item of the group, changed in the form View Item opens.
    for (bool released : {true, false})
      for (const char *leave : {"Cancel", "Esc"})
        QTest::addRow("View Item, %s, Save and Close, %s", released ? "released" : "deleted", leave)
            << released << QStringLiteral("Save and Close") << QString::fromLatin1(leave) << QStringLiteral("View Item");
  }
  void propertyItemFormOpenWhenTheBookingGoes() {
    QFETCH(bool, released);
    QFETCH(QString, saving);
    QFETCH(QString, leave);
    QFETCH(QString, opening);
    const bool adding = opening == QLatin1String("Add Items");
    RegisterPropertyDetailFrame();
    const auto unregister = qScopeGuard([] { RegisterDetailFrame(dfkProperty, nullptr); });
    QString key;
    const auto view = openOnTab(TfrmKRInmRecView::tiProperty, key);
    QVERIFY(view);
    TfraKRInmRecView &f = *view->fraKRInmRecView1;
    QMap<QString, QByteArray> before;
    QString cancelledBefore;
    const QString cancelRows = QStringLiteral("SELECT * FROM JAILTRANSLOG WHERE NOTE2 LIKE 'Cancel%' ORDER BY 1");
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrOk));
    bool opened = false, formOpened = false, saveOfferedAfter = true, stayedOpen = false, leftAtOnce = false;
    int itemLocksLeft = -1;  // the item's lock (the form that changes an item takes it), once all is left
    QString titleAtOpen, titleAfter, shownAfter;
    QStringList askedLeaving;
    hv::test::whenModal(
        [&](QWidget *w) {
          opened = true;
          const auto hidden = qScopeGuard([w] {
            if (w->isVisible()) w->hide();
          });
          QApplication::processEvents();
          hv::ui::Action::updateAll();
          QAbstractButton *addItems = hv::test::findButton(w, opening);
          QVERIFY(addItems && addItems->isEnabled());
          hv::test::whenModal(
              [&](QWidget *d) {
                auto *form = qobject_cast<TfrmPropertyAddEdit *>(d);
                QVERIFY(form);
                formOpened = true;
                const auto gone = qScopeGuard([d] {
                  if (d->isVisible()) d->hide();
                });
                titleAtOpen = form->windowTitle();
                if (adding) {
                  form->cboItemType->setCurrentIndex(0);
                } else {
                  QVERIFY2(form->txtDescription->isEnabled(), qPrintable(titleAtOpen));
                  form->txtDescription->selectAll();
                  form->txtDescription->del();
                }
                QTest::keyClicks(form->txtDescription, QStringLiteral("GOLD RING"));
                QAbstractButton *press =
                    saving.startsWith(QLatin1String("Save and Close")) ? form->btnSaveAndClose : form->btnSaveAndAddAnother;
                QVERIFY(press->isEnabled());
                goElsewhere(released, key);
                before = s->tableDigests();
                cancelledBefore = rows(cancelRows);
                // Pressed, and each save again while it is offered.
                QTest::mouseClick(press, Qt::LeftButton);
                QApplication::processEvents();
                for (QAbstractButton *again : {form->btnSaveAndAddAnother, form->btnSaveAndClose})
                  if (again->isEnabled()) QTest::mouseClick(again, Qt::LeftButton);
                QApplication::processEvents();
                stayedOpen = form->isVisible();
                titleAfter = form->windowTitle();
                shownAfter = form->txtDescription->text();
                saveOfferedAfter = form->btnSaveAndAddAnother->isEnabled() || form->btnSaveAndClose->isEnabled();
                hv::ui::ScopedMessageResponder leaving(QList<int>(4, hv::ui::mrYes));
                if (leave == QLatin1String("Cancel")) {
                  QTest::mouseClick(form->btnCancel, Qt::LeftButton);
                } else {
                  form->btnCancel->setFocus();
                  QTest::keyClick(form->btnCancel, Qt::Key_Escape);
                }
                QApplication::processEvents();
                leftAtOnce = !form->isVisible();
                askedLeaving = leaving.texts();
              },
              w);
          QTest::mouseClick(addItems, Qt::LeftButton);
          QApplication::processEvents();
          if (w->isVisible()) w->close();
        },
        view.get());
    recordview_test::ClickEnabled(f.fraKRGenericGrid5.buttons->bbViewRecord);
    QApplication::processEvents();
    itemLocksLeft =
        s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK-%KRPITEMS.%'")).toInt();
    QVERIFY(opened);
    QVERIFY(formOpened);
    toldOnceNothingSaved(boxes, released);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(stayedOpen, "the refused save left the form");
    QCOMPARE(shownAfter, QStringLiteral("GOLD RING"));
    QVERIFY2(!saveOfferedAfter, "a save is offered again");
    QCOMPARE(titleAfter, titleAtOpen + (released ? QStringLiteral(" - view only: released")
                                                 : QStringLiteral(" - view only: deleted")));
    QVERIFY2(askedLeaving.isEmpty(), qPrintable(askedLeaving.join(u'/')));
    QVERIFY(leftAtOnce);
    QCOMPARE(itemLocksLeft, 0);
    QCOMPARE(rows(cancelRows), cancelledBefore);
    QCOMPARE(s->tableDigests(), before);
  }

  // Once a change has found the booking released or deleted elsewhere
  // (told once, the booking then held view-only), the commands of the
  // watch log, the visitors and the property are off like the tabs' own
  // Add and Delete: none asks its question or tells the refusal again.
  void commandsOfABookingGoneElsewhere_data() {
    commandRows({{"Add Watch", TfrmKRInmRecView::tiClassification},
                 {"Edit Watch", TfrmKRInmRecView::tiClassification},
                 {"Suspend", TfrmKRInmRecView::tiClassification},
                 {"Set Complete", TfrmKRInmRecView::tiClassification},
                 {"Add Restriction", TfrmKRInmRecView::tiVisitors},
                 {"Schedule Visits", TfrmKRInmRecView::tiVisitors},
                 {"Disallow", TfrmKRInmRecView::tiVisitors},
                 {"Change Returned Status", TfrmKRInmRecView::tiProperty},
                 {"Release To Relative", TfrmKRInmRecView::tiProperty},
                 {"Release To Inmate", TfrmKRInmRecView::tiProperty}});
  }
  void commandsOfABookingGoneElsewhere() {
    QFETCH(QString, command);
    QFETCH(int, tab);
    QFETCH(bool, released);
    RegisterPropertyDetailFrame();
    const auto unregister = qScopeGuard([] { RegisterDetailFrame(dfkProperty, nullptr); });
    // A watch running, a visitor allowed and not in, visits allowed, a
    // blanket issued and not returned.
    QString key;
    hv::ui::ActionButton *button = nullptr;
    const auto view = openOnCommand(command, tab, key, button, [](hv::db::Connection &jail, const QString &book) {
      jail.execute(QStringLiteral("UPDATE KARROW SET ALLOWVISIT = 1 WHERE BOOKNO = :b"), {{"b", book}});
      jail.execute(QStringLiteral("DELETE FROM KRISSUEDPROP WHERE BOOKNO = :b"), {{"b", book}});
      jail.execute(QStringLiteral("INSERT INTO KRISSUEDPROP (BOOKNO, Item, Quantity, Returned, UniqueKey) VALUES (:b, "
                                  "'TEST BLANKET', 1, 0, 'TESTISSUED000000000001')"),
                   {{"b", book}});
    });
    QVERIFY(view);
    QVERIFY2(button, qPrintable(command));
    auto *action = qobject_cast<hv::ui::Action *>(button->action());
    QVERIFY(action);
    QVERIFY2(action->isEnabled(), "on while the booking is in custody");

    goElsewhere(released, key);
    const auto before = s->tableDigests();
    // The first change the officer asks for (a property record) finds the
    // booking gone.
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    recordview_test::TurnToTab(*view, TfrmKRInmRecView::tiProperty);
    recordview_test::ClickEnabled(view->fraKRInmRecView1->fraKRGenericGrid5.buttons->bbAddRecord);
    const int asked = int(boxes.texts().size());
    QVERIFY2(asked > 0 && boxes.texts().last().startsWith(goneText(released)), qPrintable(boxes.texts().join(u'/')));
    recordview_test::TurnToTab(*view, tab);
    hv::ui::Action::updateAll();
    QVERIFY(!action->isEnabled());
    QVERIFY(!button->isEnabled());
    // Asked for anyway (its key), nothing is asked, told or opened.
    bool ran = true;
    QVERIFY(!opensAWindow(view.get(), [&] { ran = action->execute(); }));
    QVERIFY(!ran);
    QVERIFY2(boxes.texts().size() == asked, qPrintable(boxes.texts().join(u'/')));
    QCOMPARE(s->tableDigests(), before);
  }

  // The change commands of a record window (the property group's items
  // and release, the case's charges and dispositions, the event's edit
  // and incident report) once the booking is held view-only since a
  // change found it released or deleted elsewhere: off, in a window open
  // at that moment as in one opened afterwards; the officer told once,
  // nothing written.
  void windowCommandsOfABookingGoneElsewhere_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("released");     // else deleted
    QTest::addColumn<bool>("openedAfter");  // the window opened after the booking was found gone
    const std::pair<const char *, const char *> commands[] = {
        {"property", "Add Items"},       {"property", "Delete Item"},     {"property", "Release All Items"},
        {"case", "Add Charge"},          {"case", "Delete Charge"},       {"case", "Add New Disposition"},
        {"case", "Scan Arrest Reports"},
        {"event", "Edit Record"},        {"event", "Add Incident Report"}};
    for (const auto &[window, command] : commands)
      for (bool openedAfter : {false, true})
        for (bool released : {true, false})
          QTest::addRow("%s, %s, %s, %s", window, command, openedAfter ? "opened after" : "open before",
                        released ? "released" : "deleted")
              << QString::fromLatin1(window) << QString::fromLatin1(command) << released << openedAfter;
  }
  void windowCommandsOfABookingGoneElsewhere() {
    QFETCH(QString, window);
    QFETCH(QString, command);
    QFETCH(bool, released);
    QFETCH(bool, openedAfter);
    RegisterRecordDetailFrames();
    const auto unregister = qScopeGuard([] {
      for (int kind : {dfkProperty, dfkCase, dfkEvent, dfkAllVictims}) RegisterDetailFrame(kind, nullptr);
    });
    const QMap<QString, int> tabs{{QStringLiteral("property"), TfrmKRInmRecView::tiProperty},
                                  {QStringLiteral("case"), TfrmKRInmRecView::tiCases},
                                  {QStringLiteral("event"), TfrmKRInmRecView::tiEvents}};
    const QMap<QString, QString> edits{{QStringLiteral("property"), QStringLiteral("Edit Record")},
                                       {QStringLiteral("case"), QStringLiteral("Edit Case Record")},
                                       {QStringLiteral("event"), QStringLiteral("Edit Record")}};
    QString key;
    const auto view = openOnTab(tabs.value(window), key);
    QVERIFY(view);
    TfraKRInmRecView &f = *view->fraKRInmRecView1;
    TRecordTabGrid *grid = window == QLatin1String("property") ? &f.fraKRGenericGrid5
                           : window == QLatin1String("case")   ? static_cast<TRecordTabGrid *>(&f.fraCasesGenericGrid)
                                                               : &f.fraKRGenericGrid4;
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    QByteArray before;
    const auto digest = [this] {
      QByteArray all;
      for (const auto &d : s->tableDigests()) all += d;
      return all;
    };
    if (openedAfter) {
      // A change of the record view (a property record added) finds the
      // booking gone first.
      goElsewhere(released, key);
      recordview_test::TurnToTab(*view, TfrmKRInmRecView::tiProperty);
      recordview_test::ClickEnabled(f.fraKRGenericGrid5.buttons->bbAddRecord);
      QVERIFY2(!boxes.texts().isEmpty() && boxes.texts().last().startsWith(goneText(released)),
               qPrintable(boxes.texts().join(u'/')));
      recordview_test::TurnToTab(*view, tabs.value(window));
      before = digest();
    }
    const int toldBefore = int(boxes.texts().size());
    bool opened = false, onAtOpen = false, onAfter = true;
    QString marked;
    int told = 0;
    hv::test::whenModal(
        [&](QWidget *w) {
          opened = true;
          QApplication::processEvents();
          hv::ui::Action::updateAll();
          QAbstractButton *b = hv::test::findButton(w, command);
          if (!b) return;
          onAtOpen = b->isEnabled();
          if (!openedAfter) {
            goElsewhere(released, key);
            before = digest();
            // The officer's Edit finds the booking gone (told once).
            if (QAbstractButton *edit = hv::test::findButton(w, edits.value(window)); edit && edit->isEnabled()) {
              QTest::mouseClick(edit, Qt::LeftButton);
              QApplication::processEvents();
            }
          }
          hv::ui::Action::updateAll();
          QApplication::processEvents();
          told = int(boxes.texts().size());
          onAfter = b->isEnabled();
          marked = w->windowTitle();
          hv::ui::ScopedMessageResponder leaving(QList<int>(4, hv::ui::mrNo));
          for (const char *leave : {"Close", "Cancel"})
            if (QAbstractButton *c = hv::test::findButton(w, QString::fromLatin1(leave)); c && c->isEnabled()) {
              QTest::mouseClick(c, Qt::LeftButton);
              QApplication::processEvents();
              break;
            }
          if (w->isVisible()) w->close();
        },
        view.get());
    recordview_test::ClickEnabled(grid->buttons->bbViewRecord);
    QApplication::processEvents();
    QVERIFY(opened);
    if (!openedAfter) {
      QVERIFY2(onAtOpen, "on while the booking is in custody");
      QVERIFY2(told == toldBefore + 1, qPrintable(boxes.texts().join(u'/')));
      QVERIFY2(boxes.texts().last().startsWith(goneText(released)), qPrintable(boxes.texts().join(u'/')));
    } else {
      QVERIFY2(told == toldBefore, qPrintable(boxes.texts().join(u'/')));
    }
    QVERIFY2(!onAfter, "still offered once the booking is held");
    QVERIFY2(marked.endsWith(released ? QStringLiteral(" - view only: released") : QStringLiteral(" - view only: deleted")),
             qPrintable(marked));
    QCOMPARE(digest(), before);
  }

  // Keep From Details opened before another workstation released the
  // inmate or deleted the booking: the officer's first key in its comments
  // finds the booking gone. It is told once, in the Warning every window
  // tells it in, saying why and no more (the key only began an edit:
  // nothing was being saved); nothing is written and the window follows
  // the booking.
  void firstKeyInKeepFromMeetsTheBookingGone_data() {
    QTest::addColumn<bool>("released");  // else deleted
    QTest::newRow("released") << true;
    QTest::newRow("deleted") << false;
  }
  void firstKeyInKeepFromMeetsTheBookingGone() {
    QFETCH(bool, released);
    const auto unregister = windowsRegistered();
    const Follower w = followers().value(QStringLiteral("keep-from"));
    QVERIFY(w.open);
    w.prepare();
    QString key;
    const auto view = openOnTab(w.tab, key);
    QVERIFY(view);
    hv::ui::ScopedMessageResponder boxes(QList<int>(4, hv::ui::mrOk));
    bool reached = false;
    QString titleAtOpen, titleAfter;
    QMap<QString, QByteArray> before;
    hv::test::whenModal(
        [&](QWidget *m) {
          auto *form = qobject_cast<TfrmKPFROM *>(m);
          if (!form) return;
          reached = true;
          QApplication::processEvents();
          hv::ui::Action::updateAll();
          titleAtOpen = form->windowTitle();
          goElsewhere(released, key);
          before = s->tableDigests();
          typeText(form->redKeepFromComments, QStringLiteral("GONE"));
          QApplication::processEvents();
          hv::ui::Action::updateAll();
          titleAfter = form->windowTitle();
          hv::ui::ScopedMessageResponder leaving(QList<int>(4, hv::ui::mrYes));
          click(form->bbClose);
          QApplication::processEvents();
          if (form->isVisible()) form->done(hv::ui::mrAbort);
        },
        view.get());
    w.open(*view);
    QApplication::processEvents();
    QVERIFY2(reached, "the window did not open");
    toldOnceNothingSaved(boxes, released, false);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(titleAfter, titleAtOpen + (released ? QStringLiteral(" - view only: released")
                                                 : QStringLiteral(" - view only: deleted")));
    QCOMPARE(s->tableDigests(), before);
  }

  // A window opened from the record view that had no part in the write
  // that found the booking released or deleted elsewhere (the write tells
  // the officer once): from then on it follows the booking's view-only
  // state. Its Edit and change commands are no longer offered, its title
  // says why, it tells nothing more, and a value typed before (a window in
  // edit) is held: no save of it is offered and the window's own way out
  // leaves at once, asking nothing and writing nothing (no cancel row).
  // A window the record view still opens afterwards (`after`) offers no
  // change from the start, its title saying why. An interview in edit
  // whose own way out is the write that finds the booking gone (`itsExit`)
  // tells it once, and leaves at once with no further question.
  void windowOpenFollowsTheBookingGone_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("released");  // else deleted
    QTest::addColumn<bool>("after");     // opened after the booking went, else open when it goes
    QTest::addColumn<bool>("itsExit");   // the window's way out meets it, else a write of the record view
    for (const char *window : {"incident form", "interview records", "housing interview", "site interview form",
                               "custody records", "custody classification", "suicide test", "keep-from",
                               "scheduled visits", "cell assignment", "special requirement", "disciplinary list",
                               "warnings list", "warning editor", "disciplinary report", "visit restriction",
                               "visit restriction edit", "watch", "suspension reason", "officer log entry"})
      for (bool released : {true, false})
        QTest::addRow("%s, %s", window, released ? "released" : "deleted")
            << QString::fromLatin1(window) << released << false << false;
    // Those the record view still opens once the booking went.
    for (const char *window : {"incident form", "interview records", "housing interview", "custody records",
                               "custody classification", "suicide test", "keep-from", "disciplinary list",
                               "warnings list", "warning editor", "disciplinary report", "officer log entry"})
      for (bool released : {true, false})
        QTest::addRow("%s, %s, opened after", window, released ? "released" : "deleted")
            << QString::fromLatin1(window) << released << true << false;
    for (const char *window : {"housing interview", "site interview form"})
      for (bool released : {true, false})
        QTest::addRow("%s, %s, its exit meets it", window, released ? "released" : "deleted")
            << QString::fromLatin1(window) << released << false << true;
  }
  void windowOpenFollowsTheBookingGone() {
    QFETCH(QString, window);
    QFETCH(bool, released);
    QFETCH(bool, after);
    QFETCH(bool, itsExit);
    const auto unregister = windowsRegistered();
    const QMap<QString, Follower> table = followers();
    QVERIFY(table.contains(window));
    const Follower w = table.value(window);
    if (w.prepare) w.prepare();
    QString key;
    const auto view = openOnTab(w.tab, key);
    QVERIFY(view);
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrOk));
    bool reached = false, leftAtOnce = false;
    int offers = -1;
    QStringList offeredAtOpen, offeredAfter, askedLeaving, toldAfter;
    QString titleAtOpen, titleAfter, met;
    QMap<QString, QByteArray> before, afterLeaving;
    const auto commandName = [](QObject *c) {
      const QString name = c->objectName();
      if (auto *a = qobject_cast<QAction *>(c); a && name.isEmpty()) return a->text();
      if (auto *b = qobject_cast<QAbstractButton *>(c); b && name.isEmpty()) return b->text();
      return name;
    };
    const auto offered = [&](QWidget *m) {
      QStringList on;
      for (QObject *c : w.offers(m)) {
        if (!c) on << QStringLiteral("(missing)");
        else if (c->property("enabled").toBool() && !c->property("readOnly").toBool()) on << commandName(c);
      }
      return on;
    };
    // Another workstation releases or deletes the booking, and a write of
    // the record view (not of the window) finds it gone.
    const auto goAndMeet = [&] {
      goElsewhere(released, key);
      before = s->tableDigests();
      if (itsExit) return;
      try {
        s->dm().dbJAIL.execute(QStringLiteral("UPDATE KRVISIT SET LNAME = LNAME WHERE 1 = 0"));
      } catch (const std::exception &e) {
        met = QString::fromUtf8(e.what());
      }
      QApplication::processEvents();
      hv::ui::Action::updateAll();
    };
    if (after) goAndMeet();
    int toldBefore = 0;
    const auto inWindow = [&](QWidget *m) {
      reached = true;
      QApplication::processEvents();
      hv::ui::Action::updateAll();
      if (w.edit && !after) {
        w.edit(m);
        QApplication::processEvents();
        hv::ui::Action::updateAll();
      }
      offeredAtOpen = offered(m);
      offers = int(w.offers(m).size());
      titleAtOpen = m->windowTitle();
      // Opened after the booking went, it tells nothing from the start.
      if (!after) {
        toldBefore = int(boxes.texts().size());
        goAndMeet();
      }
      offeredAfter = offered(m);
      titleAfter = m->windowTitle();
      // Every way out: the window's own, pressed once.
      hv::ui::ScopedMessageResponder leaving(QList<int>(4, hv::ui::mrYes));
      w.leave(m);
      QApplication::processEvents();
      leftAtOnce = !m->isVisible();
      askedLeaving = leaving.texts();
      afterLeaving = s->tableDigests();
      toldAfter = boxes.texts().mid(toldBefore);
      if (m->isVisible())
        if (auto *d = qobject_cast<QDialog *>(m)) d->done(hv::ui::mrAbort);
    };
    std::function<void(QWidget *)> onModal = [&](QWidget *m) {
      if (w.isIt(m)) {
        inWindow(m);
        return;
      }
      // A window on the way: it opens the next, and is left after.
      hv::test::whenModal(onModal, m);
      if (w.through) w.through(m);
      hv::ui::ScopedMessageResponder leaving(QList<int>(4, hv::ui::mrNo));
      if (auto *d = qobject_cast<QDialog *>(m); d && d->isVisible()) d->done(hv::ui::mrAbort);
    };
    hv::test::whenModal(onModal, view.get());
    w.open(*view);
    QApplication::processEvents();
    QVERIFY2(reached, "the window did not open");
    const QString mark = released ? QStringLiteral(" - view only: released") : QStringLiteral(" - view only: deleted");
    if (after) {
      QVERIFY2(offeredAtOpen.isEmpty(), qPrintable(offeredAtOpen.join(u',')));
      QVERIFY2(titleAtOpen.endsWith(mark), qPrintable(titleAtOpen));
    } else {
      // All it offers (a window that only shows its record offers none).
      QVERIFY2(!offeredAtOpen.contains(QStringLiteral("(missing)")) && offeredAtOpen.size() == offers,
               qPrintable(offeredAtOpen.join(u',') + u'/' + boxes.texts().join(u'/')));
      if (!itsExit) QCOMPARE(titleAfter, titleAtOpen + mark);
    }
    // Told once, by the write that met it.
    if (itsExit) {
      QVERIFY2(askedLeaving.size() == 1 && askedLeaving.first().startsWith(goneText(released)),
               qPrintable(askedLeaving.join(u'/')));
    } else {
      QVERIFY2(met.startsWith(goneText(released)), qPrintable(met));
      QVERIFY2(offeredAfter.isEmpty(), qPrintable(offeredAfter.join(u',')));
      QVERIFY2(titleAfter.endsWith(mark), qPrintable(titleAfter));
      QVERIFY2(askedLeaving.isEmpty(), qPrintable(askedLeaving.join(u'/')));
    }
    QVERIFY2(toldAfter.isEmpty(), qPrintable(toldAfter.join(u'/')));
    QVERIFY(leftAtOnce);
    QCOMPARE(afterLeaving, before);
  }

  // The window's own write finds the booking gone (the warning's and the
  // disciplinary report's editors: each of their saves): told once, the
  // typed values stay shown with nothing offered to store them, and its way
  // out then leaves at once, nothing asked and nothing written.
  void ownWriteMeetsTheBookingGone_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("released");  // else deleted
    QTest::addColumn<QString>("saving");  // the editor's save pressed (its only write where none)
    for (const char *window : {"suicide test", "special requirement", "change jurisdiction"})
      for (bool released : {true, false})
        QTest::addRow("%s, %s", window, released ? "released" : "deleted")
            << QString::fromLatin1(window) << released << QString();
    // The suicide test's other writes: an answer ticked in a run under
    // way, and Start pressed on a window that has none.
    for (const char *saving : {"answer", "Start"})
      for (bool released : {true, false})
        QTest::addRow("suicide test, %s, %s", saving, released ? "released" : "deleted")
            << QStringLiteral("suicide test") << released << QString::fromLatin1(saving);
    for (const char *window : {"warning editor", "disciplinary report"})
      for (const char *saving : {"Save So Far", "Save And Exit"})
        for (bool released : {true, false})
          QTest::addRow("%s, %s, %s", window, saving, released ? "released" : "deleted")
              << QString::fromLatin1(window) << released << QString::fromLatin1(saving);
  }
  void ownWriteMeetsTheBookingGone() {
    QFETCH(QString, window);
    QFETCH(bool, released);
    QFETCH(QString, saving);
    const bool soFar = saving == QLatin1String("Save So Far");
    const auto unregister = windowsRegistered();
    const Follower w = followers().value(window);
    QVERIFY(w.isIt);
    if (w.prepare) w.prepare();
    QString key;
    const auto view = openOnTab(w.tab, key);
    QVERIFY(view);
    const QString typed = QStringLiteral("SAID SO AT INTAKE");
    // The officer's values, the window's write, and what is shown of them.
    std::function<void(QWidget *)> edit, write;
    std::function<QPlainTextEdit *(QWidget *)> comments;
    std::function<QList<QObject *>(QWidget *)> saves;
    if (window == QLatin1String("warning editor")) {
      comments = [](QWidget *m) { return qobject_cast<TfrmMinorWarning *>(m)->dbmRemarks; };
      edit = [&](QWidget *m) {
        auto *form = qobject_cast<TfrmMinorWarning *>(m);
        click(form->btnEdit);
        typeText(form->dbmRemarks, typed);
      };
      write = [soFar](QWidget *m) {
        auto *form = qobject_cast<TfrmMinorWarning *>(m);
        click(soFar ? form->btnSaveSoFar : form->btnSaveAndExit);
      };
      saves = [](QWidget *m) {
        auto *form = qobject_cast<TfrmMinorWarning *>(m);
        return QList<QObject *>{form->btnSaveSoFar, form->btnSaveAndExit, form->btnEdit};
      };
    } else if (window == QLatin1String("disciplinary report")) {
      comments = [](QWidget *m) { return m->findChild<QPlainTextEdit *>(QStringLiteral("dbeSTMT_OF_FACTS")); };
      edit = [&](QWidget *m) { typeText(m->findChild<QWidget *>(QStringLiteral("dbeSTMT_OF_FACTS")), typed); };
      write = [soFar](QWidget *m) {
        auto *form = qobject_cast<TfrmKRDISPLNedit *>(m);
        QAction *save = soFar ? form->SAVESOFAR1 : form->SaveAndExit1;
        QTest::mouseClick(form->mmMain, Qt::LeftButton, {}, form->mmMain->actionGeometry(save).center());
      };
      saves = [](QWidget *m) {
        auto *form = qobject_cast<TfrmKRDISPLNedit *>(m);
        return QList<QObject *>{form->SAVESOFAR1, form->SaveAndExit1};
      };
    } else if (window == QLatin1String("change jurisdiction")) {
      // A new jurisdiction chosen with its transfer comments, saved.
      comments = [](QWidget *m) { return qobject_cast<TfrmChangeJurisdiction *>(m)->mmNewJurisdictionComments; };
      edit = [&](QWidget *m) {
        auto *form = qobject_cast<TfrmChangeJurisdiction *>(m);
        const QString shown = dtmKarrow->tblKarrow.fieldByName(QStringLiteral("JURISDICTIONCODE")).asString();
        form->cbJurisdiction->setLookupValue(shown == QLatin1String("HCSO") ? QStringLiteral("APD") : QStringLiteral("HCSO"));
        form->UpdateActions();
        typeText(form->mmNewJurisdictionComments, typed);
      };
      write = [](QWidget *m) { click(qobject_cast<TfrmChangeJurisdiction *>(m)->btnSave); };
      saves = [](QWidget *m) {
        auto *form = qobject_cast<TfrmChangeJurisdiction *>(m);
        return QList<QObject *>{form->btnSave, form->btnClear, form->btnEdit, form->btnDelete};
      };
    } else if (window == QLatin1String("suicide test")) {
      comments = [](QWidget *m) { return qobject_cast<TfrmSuiQuestions *>(m)->dbmmoComments; };
      edit = [&](QWidget *m) {
        auto *form = qobject_cast<TfrmSuiQuestions *>(m);
        if (saving == QLatin1String("Start")) return;
        click(form->bbStart);
        QApplication::processEvents();
        if (saving == QLatin1String("answer")) return;
        clickAt(form->rbYes);
        typeText(form->dbmmoComments, typed);
      };
      write = [&](QWidget *m) {
        auto *form = qobject_cast<TfrmSuiQuestions *>(m);
        if (saving == QLatin1String("answer")) clickAt(form->rbYes);
        else if (saving == QLatin1String("Start")) click(form->bbStart);
        else click(form->bbNext);
      };
      saves = [](QWidget *m) {
        auto *form = qobject_cast<TfrmSuiQuestions *>(m);
        return QList<QObject *>{form->bbNext, form->bbFinish, form->bbStart, form->rbYes};
      };
    } else {
      comments = [](QWidget *m) { return qobject_cast<TfrmSpecialRequirement *>(m)->mmComments; };
      edit = [&](QWidget *m) {
        auto *form = qobject_cast<TfrmSpecialRequirement *>(m);
        form->cbRequirement->pick(0);
        form->dtpStartDate->setDate(QDate::currentDate());
        typeText(form->mmComments, typed);
      };
      write = [](QWidget *m) { click(qobject_cast<TfrmSpecialRequirement *>(m)->btnSave); };
      saves = [](QWidget *m) { return QList<QObject *>{qobject_cast<TfrmSpecialRequirement *>(m)->btnSave}; };
    }
    // Typed text only where the officer typed some before the write.
    const bool typedFirst = window != QLatin1String("suicide test") || saving.isEmpty();
    bool reached = false, stayed = false, leftAtOnce = false, bookingStillShown = false;
    QStringList told, askedLeaving, stillOffered;
    QString shownAfter, titleAfter;
    // The suicide test: the answer shown and the questions counted once the write was refused.
    bool answerShown = false;
    QString questionsOf;
    QMap<QString, QByteArray> before, afterLeaving;
    std::function<void(QWidget *)> onModal = [&](QWidget *m) {
      if (w.isIt(m)) {
        reached = true;
        QApplication::processEvents();
        edit(m);
        QApplication::processEvents();
        goElsewhere(released, key);
        before = s->tableDigests();
        {
          hv::ui::ScopedMessageResponder boxes(QList<int>(4, hv::ui::mrOk));
          write(m);
          QApplication::processEvents();
          told = boxes.texts();
        }
        hv::ui::Action::updateAll();
        stayed = m->isVisible();
        shownAfter = comments(m)->toPlainText();
        // The record view behind still shows the booking as it was.
        bookingStillShown = dtmKarrow->tblKarrow.active() && !dtmKarrow->tblKarrow.isEmpty() &&
                            !dtmKarrow->tblKarrow.fieldByName(QStringLiteral("LNAME")).asString().isEmpty();
        titleAfter = m->windowTitle();
        if (auto *form = qobject_cast<TfrmSuiQuestions *>(m)) {
          answerShown = form->rbYes->isChecked() || form->rbNo->isChecked();
          questionsOf = form->lblOf->text();
        }
        for (QObject *c : saves(m))
          if (c->property("enabled").toBool()) stillOffered << c->objectName();
        hv::ui::ScopedMessageResponder leaving(QList<int>(4, hv::ui::mrYes));
        w.leave(m);
        QApplication::processEvents();
        leftAtOnce = !m->isVisible();
        askedLeaving = leaving.texts();
        afterLeaving = s->tableDigests();
        if (m->isVisible())
          if (auto *d = qobject_cast<QDialog *>(m)) d->done(hv::ui::mrAbort);
        return;
      }
      hv::test::whenModal(onModal, m);
      if (w.through) w.through(m);
      hv::ui::ScopedMessageResponder leaving(QList<int>(4, hv::ui::mrNo));
      if (auto *d = qobject_cast<QDialog *>(m); d && d->isVisible()) d->done(hv::ui::mrAbort);
    };
    hv::test::whenModal(onModal, view.get());
    // Whatever the window shows once it is gone.
    hv::ui::ScopedMessageResponder afterwards(QList<int>(4, hv::ui::mrOk));
    w.open(*view);
    QApplication::processEvents();
    QVERIFY2(reached, "the window did not open");
    QVERIFY2(afterwards.texts().isEmpty(), qPrintable(afterwards.texts().join(u'/')));
    QVERIFY2(told.size() == 1 && told.first().startsWith(goneText(released)), qPrintable(told.join(u'/')));
    // The suicide test tells it in the booking's words, as every window
    // tells it (no handler's name).
    if (window == QLatin1String("suicide test"))
      QCOMPARE(told.first(), goneText(released) + QStringLiteral(" Nothing was saved."));
    QVERIFY(bookingStillShown);
    QVERIFY2(stayed, "the window closed on the refused write");
    if (typedFirst) QVERIFY2(shownAfter.contains(typed), qPrintable(shownAfter));
    // An answer that was not stored is not shown as given; no run, no count of its questions.
    if (saving == QLatin1String("answer")) QVERIFY(!answerShown);
    if (saving == QLatin1String("Start")) QCOMPARE(questionsOf, QStringLiteral("?"));
    QVERIFY2(titleAfter.endsWith(released ? QStringLiteral(" - view only: released")
                                          : QStringLiteral(" - view only: deleted")),
             qPrintable(titleAfter));
    QVERIFY2(stillOffered.isEmpty(), qPrintable(stillOffered.join(u',')));
    QVERIFY2(askedLeaving.isEmpty(), qPrintable(askedLeaving.join(u'/')));
    QVERIFY(leftAtOnce);
    QCOMPARE(afterLeaving, before);
  }

  void editOfABookingGoneElsewhere_data() {
    QTest::addColumn<bool>("released");  // else deleted
    QTest::addColumn<QString>("start");  // how the officer starts the edit
    QTest::addColumn<bool>("turned");    // the Info tab turned to after the release, else shown before
    for (bool released : {true, false})
      for (bool turned : {false, true})
        for (const char *start : {"typed, Tab", "typed, Alt+S", "check box"})
          QTest::addRow("%s, %s%s", released ? "released" : "deleted", turned ? "tab turned, " : "", start)
              << released << QString::fromLatin1(start) << turned;
  }
  void editOfABookingGoneElsewhere() {
    QFETCH(bool, released);
    QFETCH(QString, start);
    QFETCH(bool, turned);
    const QString book = s->demoBooking();
    auto view = s->openQuietly(QStringLiteral("DEMO_FA"), Mode::Current, book);
    QVERIFY(view);
    const QString key = s->bookingKey(book);
    QVERIFY(!key.isEmpty());
    auto turnToInfo = [&] {
      const QStringList told = recordview_test::TurnToTab(*view, TfrmKRInmRecView::tiInfo);
      QVERIFY2(told.isEmpty(), qPrintable(told.join(u'/')));
    };
    if (turned) view->NavigateTabs(TfrmKRInmRecView::tiMedical);
    else turnToInfo();
    const QString name = view->fraKRInmRecView1->dbedtOtherJurisdiction->text();
    QVERIFY(!name.isEmpty());
    auto *doc = view->findChild<hv::ui::DBEdit *>(QStringLiteral("dbedtDOCNumber"));
    auto *box = view->findChild<hv::ui::DBCheckBox *>(QStringLiteral("dbchkbxJuvenile"));
    QVERIFY(doc && box);
    hv::ui::Action::updateAll();

    // Another workstation releases the inmate (the row moves to the
    // history) or deletes the booking.
    {
      const hv::test::TestOwnSql own;
      auto &jail = s->karrow().jail();
      if (released)
        jail.execute(QStringLiteral("INSERT INTO KRHISTO SELECT * FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", key}});
      jail.execute(QStringLiteral("DELETE FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", key}});
    }
    const QString before = stored();
    if (turned) turnToInfo();
    hv::ui::Action::updateAll();
    QVERIFY(doc->isVisible() && box->isVisible() && box->isEnabled());

    hv::ui::ScopedMessageResponder boxes({hv::ui::mrOk, hv::ui::mrOk, hv::ui::mrOk, hv::ui::mrOk});
    if (start == QLatin1String("check box")) {
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    } else {
      doc->setFocus();
      QTest::mouseClick(doc, Qt::LeftButton);
      QTest::keyClicks(doc, QStringLiteral("AFTERGONE"));
      if (start == QLatin1String("typed, Tab"))
        QTest::keyClick(doc, Qt::Key_Tab);
      else
        QTest::keyClick(doc, Qt::Key_S, Qt::AltModifier);
    }
    QApplication::processEvents();
    hv::ui::Action::updateAll();

    // One message: the booking is gone.
    const QString gone = released ? QStringLiteral("This inmate has been released by another user meanwhile.")
                                  : QStringLiteral("This booking no longer exists: another user has deleted it.");
    QVERIFY2(boxes.texts().size() == 1, qPrintable(boxes.texts().join(u'/')));
    QVERIFY2(boxes.texts().first().contains(gone), qPrintable(boxes.texts().first()));
    // The first key or tick only began the edit: told why, in the Warning
    // every window tells it in.
    QVERIFY2(!boxes.texts().first().contains(QStringLiteral("Nothing was saved")), qPrintable(boxes.texts().first()));
    QCOMPARE(boxes.requests().first().effectiveCaption(), QStringLiteral("Warning"));
    // The window does not turn into a new, empty booking.
    QVERIFY(view->fraKRInmRecView1->fraJailButton->bbButton->text() == QStringLiteral("&Close"));
    // The jurisdiction window it opens only shows the booking.
    QCOMPARE(view->fraKRInmRecView1->btnChangeJurisdiction->text(), QStringLiteral("View"));
    QCOMPARE(view->fraKRInmRecView1->dbedtOtherJurisdiction->text(), name);
    QVERIFY2(!doc->text().contains(QStringLiteral("AFTERGONE")), qPrintable(doc->text()));
    QCOMPARE(stored(), before);
    // The Info controls then only show the booking, as in view mode (the
    // mug-shot list would fetch and store another picture).
    QVERIFY(!view->fraKRInmRecView1->dlstMugType->isEnabled());
    QVERIFY(!box->isEnabled());

    // Nothing more is told and nothing written: a Status box takes no
    // click, and the jurisdiction window only shows the booking (nothing
    // to choose or save; leaving it writes no audit row).
    {
      hv::ui::ScopedMessageResponder more({hv::ui::mrOk, hv::ui::mrOk, hv::ui::mrOk, hv::ui::mrOk});
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
      QApplication::processEvents();
      QPushButton *pick = view->fraKRInmRecView1->btnChangeJurisdiction;
      bool opened = false, choosable = true;
      if (pick->isEnabled()) {
        hv::test::whenModal([&](QWidget *w) {
          opened = true;
          auto *jurisdiction = w->findChild<QComboBox *>(QStringLiteral("cbJurisdiction"));
          choosable = jurisdiction && jurisdiction->isEnabled();
          if (choosable) {
            jurisdiction->setFocus();
            QTest::keyClick(jurisdiction, Qt::Key_Down);
          }
          if (QAbstractButton *save = hv::test::findButton(w, QStringLiteral("Save")); save && save->isEnabled())
            QTest::mouseClick(save, Qt::LeftButton);
          if (w->isVisible())
            if (QAbstractButton *cancel = hv::test::findButton(w, QStringLiteral("Cancel")))
              QTest::mouseClick(cancel, Qt::LeftButton);
          if (w->isVisible()) w->close();
        });
        QTest::mouseClick(pick, Qt::LeftButton);
        QApplication::processEvents();
        // The window opened offers nothing to choose.
        QVERIFY(!opened || !choosable);
      }
      QVERIFY2(more.texts().isEmpty(), qPrintable(more.texts().join(u'/')));
      QCOMPARE(view->fraKRInmRecView1->dbedtOtherJurisdiction->text(), name);
      QCOMPARE(stored(), before);
    }

    // Every way out stays open: the Close button closes the window without
    // a question, writing nothing.
    hv::ui::ScopedMessageResponder leaving({hv::ui::mrOk, hv::ui::mrOk});
    QAbstractButton *close = view->fraKRInmRecView1->fraJailButton->bbButton;
    QTest::mouseClick(close, Qt::LeftButton);
    QApplication::processEvents();
    if (view->isVisible()) view->close();
    QVERIFY2(leaving.texts().isEmpty(), qPrintable(leaving.texts().join(u'/')));
    QVERIFY(!view->isVisible());
    QCOMPARE(stored(), before);
  }

  // The Public Record label of a booking another workstation released or
  // deleted: the first double-click tells it once; the booking then held
  // view-only, a double-click does nothing, as in a booking opened only to
  // be viewed.
  void publicRecordOfABookingGoneElsewhere_data() {
    QTest::addColumn<bool>("released");
    QTest::newRow("released") << true;
    QTest::newRow("deleted") << false;
  }
  void publicRecordOfABookingGoneElsewhere() {
    QFETCH(bool, released);
    QString key;
    const auto view = openOnTab(TfrmKRInmRecView::tiInfo, key);
    QVERIFY(view);
    QLabel *label = view->fraKRInmRecView1->lblPublicRecord;
    const QString shown = label->text();
    goElsewhere(released, key);
    const auto before = s->tableDigests();
    hv::ui::ScopedMessageResponder boxes(QList<int>(4, hv::ui::mrOk));
    QTest::mouseDClick(label, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY2(boxes.texts().size() == 1 && boxes.texts().first().startsWith(goneText(released)),
             qPrintable(boxes.texts().join(u'/')));
    boxes.clear();
    QTest::mouseDClick(label, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'/')));
    QCOMPARE(label->text(), shown);
    QCOMPARE(s->tableDigests(), before);
  }

  // A watch or a visitation restriction added as the first change after
  // another workstation released the inmate or deleted the booking: told
  // once in a plain warning (never the program's error report), nothing
  // written, nothing opened.
  void addOfABookingGoneElsewhere_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("released");  // else deleted
    for (bool released : {true, false}) {
      const char *how = released ? "released" : "deleted";
      QTest::addRow("Add Watch, %s", how) << "Add Watch" << int(TfrmKRInmRecView::tiClassification) << released;
      QTest::addRow("Add Restriction, %s", how) << "Add Restriction" << int(TfrmKRInmRecView::tiVisitors) << released;
    }
  }
  void addOfABookingGoneElsewhere() {
    QFETCH(QString, command);
    QFETCH(int, tab);
    QFETCH(bool, released);
    QString key;
    const auto view = openOnTab(tab, key);
    QVERIFY(view);
    recordview_test::TurnToTab(*view, tab);
    hv::ui::Action::updateAll();
    hv::ui::ActionButton *button = commandButton(view.get(), command);
    QVERIFY2(button, qPrintable(command));
    auto *action = qobject_cast<hv::ui::Action *>(button->action());
    QVERIFY(action && action->isEnabled());
    goElsewhere(released, key);
    const auto before = s->tableDigests();
    QStringList reported;
    const auto previous =
        hv::ui::setApplicationExceptionHandler([&](const std::exception_ptr &e) { reported << hv::ui::exceptionText(e); });
    const auto restore = qScopeGuard([&] { hv::ui::setApplicationExceptionHandler(previous); });
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    const bool opened = opensAWindow(view.get(), [&] { action->execute(); });
    QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'/')));
    QVERIFY(!opened);
    QVERIFY2(boxes.texts().size() == 1 && boxes.texts().first().startsWith(goneText(released)),
             qPrintable(boxes.texts().join(u'/')));
    QCOMPARE(s->tableDigests(), before);
  }

  // The "Scheduled Visit" window's Save meets the booking released or
  // deleted elsewhere: told once, the window stays with the typed date,
  // marked, its Save off; Cancel then leaves, nothing written.
  void scheduledVisitSaveMeetsTheBookingGone_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("released");  // else deleted
    for (const char *command : {"Add Visitation", "Edit Visitation"})
      for (bool released : {true, false})
        QTest::addRow("%s, %s", command, released ? "released" : "deleted") << QString::fromLatin1(command) << released;
  }
  void scheduledVisitSaveMeetsTheBookingGone() {
    QFETCH(QString, command);
    QFETCH(bool, released);
    QString key;
    const auto view = openOnVisitorWithAVisit(key);
    QVERIFY(view);
    hv::ui::ActionButton *schedule = commandButton(view.get(), QStringLiteral("Schedule Visits"));
    QVERIFY(schedule && schedule->isEnabled());
    const QDate typed = QDate::currentDate().addDays(5);
    QMap<QString, QByteArray> before, afterLeaving;
    QStringList told, askedLeaving;
    bool reached = false, stayed = false, saveOffered = true, leftAtOnce = false;
    QDate shown;
    QString title;
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrOk));
    std::function<void(QWidget *)> onList = [&](QWidget *list) {
      hv::test::whenModal(
          [&](QWidget *m) {
            auto *form = qobject_cast<TfrmScheduledVisitsEdit *>(m);
            QVERIFY(form);
            reached = true;
            form->dtpVisitDate->setDate(typed);
            goElsewhere(released, key);
            before = s->tableDigests();
            const qsizetype toldBefore = boxes.texts().size();
            QTest::mouseClick(form->btnSave, Qt::LeftButton);
            QApplication::processEvents();
            told = boxes.texts().mid(toldBefore);
            hv::ui::Action::updateAll();
            stayed = form->isVisible();
            shown = form->dtpVisitDate->date();
            title = form->windowTitle();
            saveOffered = form->btnSave->isEnabled();
            const qsizetype askedBefore = boxes.texts().size();
            QTest::mouseClick(form->btnCancel, Qt::LeftButton);
            QApplication::processEvents();
            leftAtOnce = !form->isVisible();
            askedLeaving = boxes.texts().mid(askedBefore);
            afterLeaving = s->tableDigests();
            if (form->isVisible()) form->done(hv::ui::mrAbort);
          },
          list);
      QAbstractButton *press = hv::test::findButton(list, command);
      QVERIFY(press && press->isEnabled());
      QTest::mouseClick(press, Qt::LeftButton);
      QApplication::processEvents();
      if (list->isVisible()) list->close();
    };
    hv::test::whenModal(onList, view.get());
    QTest::mouseClick(schedule, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(reached);
    QVERIFY2(told.size() == 1 && told.first().startsWith(goneText(released)), qPrintable(told.join(u'/')));
    QVERIFY2(stayed, "the window closed on the refused save");
    QCOMPARE(shown, typed);
    QVERIFY2(title.endsWith(released ? QStringLiteral(" - view only: released") : QStringLiteral(" - view only: deleted")),
             qPrintable(title));
    QVERIFY(!saveOffered);
    QVERIFY2(askedLeaving.isEmpty(), qPrintable(askedLeaving.join(u'/')));
    QVERIFY(leftAtOnce);
    QCOMPARE(afterLeaving, before);
  }

  // The "Watch Types" window of Add Watch and Edit Watch, and the
  // "Disallowed Visitation Expiration" window of Disallow, whose save
  // meets the booking released or deleted elsewhere: told once, the window
  // stays with the officer's pick or typed values, marked, its save off;
  // Cancel then leaves at once, nothing asked, nothing written.
  void dialogSaveMeetsTheBookingGone_data() {
    commandRows({{"Add Watch", TfrmKRInmRecView::tiClassification},
                 {"Edit Watch", TfrmKRInmRecView::tiClassification},
                 {"Disallow", TfrmKRInmRecView::tiVisitors}});
  }
  void dialogSaveMeetsTheBookingGone() {
    QFETCH(QString, command);
    QFETCH(int, tab);
    QFETCH(bool, released);
    // A watch running, a visitor allowed and not in.
    QString key;
    hv::ui::ActionButton *button = nullptr;
    const auto view = openOnCommand(command, tab, key, button);
    QVERIFY(view);
    QVERIFY2(button && button->isEnabled(), qPrintable(command));
    const QString comment = QStringLiteral("Threatened the visitor");
    QMap<QString, QByteArray> before, afterLeaving;
    QStringList told, askedLeaving;
    bool reached = false, stayed = false, saveOffered = true, leftAtOnce = false;
    QString chosen, shown, title;
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    hv::test::whenModal(
        [&](QWidget *m) {
          auto *types = qobject_cast<TfrmWatchType *>(m);
          auto *expiry = qobject_cast<TfrmJVDisallowedExpiration *>(m);
          QVERIFY(types || expiry);
          reached = true;
          QAbstractButton *save = types ? static_cast<QAbstractButton *>(types->btnSave) : expiry->btnOk;
          QAbstractButton *cancel = types ? static_cast<QAbstractButton *>(types->btnCancel) : expiry->btnCancel;
          // The officer's pick or typed values.
          const auto current = [&] {
            return types ? types->cbWatchType->lookupValue().toString() : expiry->dbREDisallowedComment->toPlainText();
          };
          if (types) {
            const QString stored = current();
            for (int row = 0; row < 4 && current() == stored; ++row) types->cbWatchType->pick(row);
          } else {
            expiry->edtDisallowedExpirationDate->setDate(QDate::currentDate().addDays(5));
            expiry->edtExpirationTime->setTime(QTime(10, 0));
            expiry->dbREDisallowedComment->setFocus();
            QTest::keyClicks(expiry->dbREDisallowedComment, comment);
          }
          chosen = current();
          goElsewhere(released, key);
          before = s->tableDigests();
          const qsizetype toldBefore = boxes.texts().size();
          QTest::mouseClick(save, Qt::LeftButton);
          QApplication::processEvents();
          told = boxes.texts().mid(toldBefore);
          hv::ui::Action::updateAll();
          stayed = m->isVisible();
          shown = current();
          title = m->windowTitle();
          saveOffered = save->isEnabled();
          const qsizetype askedBefore = boxes.texts().size();
          QTest::mouseClick(cancel, Qt::LeftButton);
          QApplication::processEvents();
          leftAtOnce = !m->isVisible();
          askedLeaving = boxes.texts().mid(askedBefore);
          afterLeaving = s->tableDigests();
          if (m->isVisible()) qobject_cast<QDialog *>(m)->done(hv::ui::mrAbort);
        },
        view.get());
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(reached);
    QVERIFY(!chosen.isEmpty());
    QVERIFY2(told.size() == 1 && told.first().startsWith(goneText(released)), qPrintable(told.join(u'/')));
    QVERIFY2(stayed, "the window closed on the refused save");
    QCOMPARE(shown, chosen);
    QVERIFY2(title.endsWith(released ? QStringLiteral(" - view only: released") : QStringLiteral(" - view only: deleted")),
             qPrintable(title));
    QVERIFY(!saveOffered);
    QVERIFY2(askedLeaving.isEmpty(), qPrintable(askedLeaving.join(u'/')));
    QVERIFY(leftAtOnce);
    QCOMPARE(afterLeaving, before);
    // Nothing more is told once the window has gone.
    QCOMPARE(boxes.texts().size(), told.size() + (command == QLatin1String("Disallow") ? 1 : 0));
  }

  // The Scheduled Visits window open when another workstation releases the
  // inmate or deletes the booking: its first change is refused in one plain
  // warning (never the program's error report), nothing is written, and
  // the window then offers no change.
  void scheduledVisitsOpenWhenTheBookingGoes_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("released");  // else deleted
    for (const char *command : {"Add Visitation", "Edit Visitation", "Delete Visitation"})
      for (bool released : {true, false})
        QTest::addRow("%s, %s", command, released ? "released" : "deleted") << QString::fromLatin1(command) << released;
  }
  void scheduledVisitsOpenWhenTheBookingGoes() {
    QFETCH(QString, command);
    QFETCH(bool, released);
    QString key;
    const auto view = openOnVisitorWithAVisit(key);
    QVERIFY(view);
    hv::ui::ActionButton *schedule = commandButton(view.get(), QStringLiteral("Schedule Visits"));
    QVERIFY(schedule && schedule->isEnabled());
    QStringList reported;
    const auto previous =
        hv::ui::setApplicationExceptionHandler([&](const std::exception_ptr &e) { reported << hv::ui::exceptionText(e); });
    const auto restore = qScopeGuard([&] { hv::ui::setApplicationExceptionHandler(previous); });
    QMap<QString, QByteArray> before;
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    bool opened = false, offeredAtOpen = false, offeredAfter = true;
    int toldFirst = -1;
    hv::test::whenModal(
        [&](QWidget *w) {
          opened = true;
          QAbstractButton *press = hv::test::findButton(w, command);
          QVERIFY(press);
          offeredAtOpen = press->isEnabled();
          goElsewhere(released, key);
          before = s->tableDigests();
          QTest::mouseClick(press, Qt::LeftButton);
          QApplication::processEvents();
          toldFirst = int(boxes.texts().size());
          offeredAfter = false;
          for (const char *change : {"Add Visitation", "Edit Visitation", "Delete Visitation"})
            if (QAbstractButton *b = hv::test::findButton(w, QString::fromLatin1(change)))
              offeredAfter = offeredAfter || b->isEnabled();
          // Pressed again anyway: nothing more.
          QTest::mouseClick(press, Qt::LeftButton);
          QApplication::processEvents();
          if (QAbstractButton *close = hv::test::findButton(w, QStringLiteral("Close")))
            QTest::mouseClick(close, Qt::LeftButton);
          QApplication::processEvents();
          if (w->isVisible()) w->close();
        },
        view.get());
    QTest::mouseClick(schedule, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(opened);
    QVERIFY(offeredAtOpen);
    QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'/')));
    // The delete's own question first, then the one refusal.
    QStringList told = boxes.texts();
    if (command == QLatin1String("Delete Visitation")) {
      QVERIFY(!told.isEmpty());
      QCOMPARE(told.takeFirst(), QStringLiteral("Are you sure you want to delete the scheduled visitation?"));
      --toldFirst;
    }
    QVERIFY2(told.size() == 1 && toldFirst == 1, qPrintable(told.join(u'/')));
    QVERIFY2(told.first().startsWith(goneText(released)), qPrintable(told.first()));
    QVERIFY2(!offeredAfter, "a change is still offered");
    QCOMPARE(s->tableDigests(), before);
  }
};

QTEST_MAIN(TestBookingGone)
#include "test_bookinggone.moc"
