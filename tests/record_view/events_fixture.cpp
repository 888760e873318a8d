/*
 * Builds event-screen tests on top of a record-view suite: the constructor signs the officer in,
 * prepares a booking and registers the event detail frame, and the destructor undoes that
 * registration before tearing the suite down. Test data goes straight into KREVENT and KREVNPER
 * through parameterised inserts whose column lists come from default maps merged with caller
 * overrides. Each event and person key is drawn from one shared counter. The event window and its
 * person dialogs are driven through handlers queued with hv::test::whenModal before the click or
 * call that opens them, so each handler acts while that modal loop is running.
 */
#include "events_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "platform/ui/action.h"
#include "platform/ui/modalresult.h"
#include "record_details/dmKRIncident.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmEvnPersonsSelec.h"
#include "record_details/incidents/fmKRIncident.h"
#include "record_details/personsearch.h"
#include "record_view/eventdetails.h"
#include "record_view/fmDetails.h"
#include "record_view/recordviewhost.h"
#include "reports/dmSignatures.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

namespace events_test {

EventSuite::EventSuite(const QString &login, recordview_test::Mode mode, const QString &bookNo,
                       const std::function<void(const hv::test::TempSuite &)> &prepare)
    : rv_(std::make_unique<recordview_test::RecordViewSuite>(prepare)), login_(login), mode_(mode) {
  // Signing in comes before the booking is prepared, so the access levels the preparation reads
  // are this login's.
  rv_->signIn(login);
  rv_->dm().xsKRUserName = login;
  openBooking(bookNo);
  // Done last, after the booking is current, so any event window opened later finds the event
  // frame registered.
  InstallEventDetailFrame();
}

void EventSuite::openBooking(const QString &bookNo) {
  TdtmKarrow &k = rv_->dm();
  TRecordViewRequest r;
  r.LoginName = login_;
  r.Released = mode_ == recordview_test::Mode::Released;
  r.ViewOnly = mode_ == recordview_test::Mode::ViewOnly;
  // An empty bookNo picks the suite's first released booking in Released mode and the first
  // current adult booking otherwise.
  r.BookNo = !bookNo.isEmpty() ? bookNo : r.Released ? rv_->releasedBooking() : rv_->demoBooking();
  PrepareBookingForRecordView(r);
  // The booking and person numbers are read back from the module after preparation, not copied
  // from the request, so later inserts use exactly what the record view loaded.
  book_ = k.xsKRNO;
  person_ = k.xsKRMNINO;
}

EventSuite::~EventSuite() {
  // Unregistering the event frame comes before the suite is released, so no later lookup of
  // dfkEvent reaches a frame type tied to this suite.
  RegisterDetailFrame(dfkEvent, nullptr);
  delete dtmSignatures;  // made on first use, on this suite's connections
  rv_.reset();
}

TdtmKarrow &EventSuite::dm() { return rv_->dm(); }
QVariant EventSuite::scalar(const QString &sql, const hv::db::ParamValues &params) { return rv_->scalar(sql, params); }
void EventSuite::execute(const QString &sql, const hv::db::ParamValues &params) { rv_->execute(sql, params); }

// Counts the audit-log rows whose NOTE2 equals note2, so tests can compare counts taken before and
// after an action.
int EventSuite::audits(const QString &note2) {
  return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{QStringLiteral("n"), note2}}).toInt();
}

QString EventSuite::addEvent(const QVariantMap &columns) {
  // next_ is shared with addPerson and starts at 100, so the first event gets 101 and its inmate
  // person row 102.
  const int n = ++next_;
  // For n = 101 this gives "TESTEVENT101" right-padded with '0' to 22 characters, and the event
  // number below becomes "EVN0101".
  const QString key = QStringLiteral("TESTEVENT%1").arg(n).leftJustified(22, u'0');
  QVariantMap v{{QStringLiteral("EVENTNO"), QStringLiteral("EVN%1").arg(n, 4, 10, QLatin1Char('0'))},
                {QStringLiteral("EVENTINT"), n},
                {QStringLiteral("BOOKNO"), book_},
                {QStringLiteral("ECSOID"), person_},
                {QStringLiteral("REPORTDATE"), QStringLiteral("2026-12-01 00:00:00")},
                {QStringLiteral("REPORTTIME"), QStringLiteral("1899-12-30 08:30:00")},
                {QStringLiteral("OCCURFROMD"), QStringLiteral("2026-12-01 00:00:00")},
                {QStringLiteral("OCCURFROMT"), QStringLiteral("1899-12-30 08:00:00")},
                {QStringLiteral("REPOFFNAME"), QStringLiteral("Holbrook, Avery J")},
                {QStringLiteral("REPOFFNO"), QStringLiteral("9001")},
                {QStringLiteral("LOCATION"), QStringLiteral("DAYROOM")},
                {QStringLiteral("INCIDENT"), 0},
                {QStringLiteral("DISCIPLINE"), 0},
                {QStringLiteral("USEOFFORCE"), 0},
                {QStringLiteral("JAILHOSPITAL"), 0},
                {QStringLiteral("HOSPITAL_ER"), 0},
                {QStringLiteral("EMS"), 0},
                {QStringLiteral("MEDICALCLINIC"), 0},
                {QStringLiteral("UNIQUEKEY"), key}};
  // Overrides replace a default of the same name or add a new column.
  for (auto it = columns.begin(); it != columns.end(); ++it) v[it.key()] = it.value();
  QStringList names, binds;
  hv::db::ParamValues params;
  // QVariantMap iterates in key order, so the column list, the bind list and the parameters stay
  // aligned one for one.
  for (auto it = v.begin(); it != v.end(); ++it) {
    names << it.key();
    binds << u':' + it.key();
    params.append({it.key(), it.value()});
  }
  execute(QStringLiteral("INSERT INTO KREVENT (%1) VALUES (%2)").arg(names.join(u','), binds.join(u',')), params);
  // The inmate's name is looked up in both the current and the released booking tables, so this
  // works for a booking of either kind; the first row found is used.
  const auto name = rv_->karrow().jail().select(
      QStringLiteral("SELECT LNAME, FNAME, MNAME FROM KARROW WHERE BOOKNO = :b UNION ALL SELECT LNAME, FNAME, MNAME "
                     "FROM KRHISTO WHERE BOOKNO = :b"),
      {{QStringLiteral("b"), book_}});
  // Each new event gets the booking's own inmate as person type "I", marked as made with the
  // event.
  addPerson(key, QStringLiteral("I"), person_, name.rows.front().value(0).toString(), name.rows.front().value(1).toString(),
            {{QStringLiteral("EVNT_GENERATED"), 1}, {QStringLiteral("INVOVLED_BOOKNO"), book_}});
  return key;
}

QString EventSuite::addPerson(const QString &eventKey, const QString &type, const QString &id, const QString &last,
                              const QString &first, const QVariantMap &columns) {
  const QString key = QStringLiteral("TESTPERSON%1").arg(++next_).leftJustified(22, u'0');
  // The event number is read back from KREVENT, so the event row must already exist; an override
  // of EVENTNO in addEvent is picked up here.
  const QString eventNo =
      scalar(QStringLiteral("SELECT EVENTNO FROM KREVENT WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), eventKey}}).toString();
  QVariantMap v{{QStringLiteral("EVNT_UNIQUEKEY"), eventKey},
                {QStringLiteral("LINKTOEVN"), eventNo},
                {QStringLiteral("LINKTOKR"), book_},
                {QStringLiteral("LINKINMNI"), person_},
                {QStringLiteral("PERSONTYPE"), type},
                {QStringLiteral("PERECSOID"), id},
                {QStringLiteral("LNAME"), last},
                {QStringLiteral("FNAME"), first},
                {QStringLiteral("ST_DATE"), QStringLiteral("2026-12-01 00:00:00")},
                {QStringLiteral("ST_TIME"), QStringLiteral("1899-12-30 08:40:00")},
                {QStringLiteral("EVNT_GENERATED"), 0},
                {QStringLiteral("INCDNT_GENERATED"), 0},
                {QStringLiteral("UNIQUEKEY"), key}};
  // Same merge and aligned insert as addEvent, here for the person table.
  for (auto it = columns.begin(); it != columns.end(); ++it) v[it.key()] = it.value();
  QStringList names, binds;
  hv::db::ParamValues params;
  for (auto it = v.begin(); it != v.end(); ++it) {
    names << it.key();
    binds << u':' + it.key();
    params.append({it.key(), it.value()});
  }
  execute(QStringLiteral("INSERT INTO KREVNPER (%1) VALUES (%2)").arg(names.join(u','), binds.join(u',')), params);
  return key;
}

void EventSuite::selectEvent(const QString &eventKey) {
  TdtmKarrow &k = dm();
  // Closed before the parameter is set so that opening reads the rows of book_ again.
  k.qryEvent.close();
  k.qryEvent.paramByName(QStringLiteral("BookNo")).value = book_;
  k.qryEvent.open();
  // Makes the event with this key the current row, which the event window opens over.
  k.qryEvent.locate(QStringLiteral("UNIQUEKEY"), eventKey);
}

int EventSuite::openEvent(const std::function<void(TfraEvents &, TfrmDetails &)> &act, bool addMode) {
  // Registered before ViewDetails so it runs once the modal window is up; a modal of another type
  // is left alone.
  hv::test::whenModal([act](QWidget *w) {
    auto *window = qobject_cast<TfrmDetails *>(w);
    if (!window) return;
    auto *frame = window->findChild<TfraEvents *>();
    if (frame) act(*frame, *window);
    // If act left the window open it is closed with abort, so ViewDetails always gets a modal
    // result to return.
    if (window->isVisible()) window->done(hv::ui::mrAbort);
  });
  return ViewDetails(dfkEvent, addMode);
}

QString addPersonThroughDialog(TfraEvents &frame, QWidget *window, const QString &type, const QString &field,
                               const QString &value, const std::function<void()> &meanwhile) {
  // Filled only if a search window comes up inside the person dialog; otherwise it is returned
  // empty.
  QString caption;
  hv::test::whenModal(
      [&](QWidget *d) {
        auto *dialog = qobject_cast<TfrmEvnPersonsSelection *>(d);
        if (!dialog) return;
        QRadioButton *kind = type == QLatin1String("O")   ? dialog->rbOfficer
                             : type == QLatin1String("V") ? dialog->rbVisitor
                                                          : dialog->rbInmate;
        kind->setChecked(true);
        if (meanwhile) meanwhile();
        // Queued with the person dialog as parent before Button1 is clicked, so it runs on the
        // search window that click opens.
        hv::test::whenModal(
            [&](QWidget *search) {
              caption = search->windowTitle();
              auto *dlg = qobject_cast<TwwPersonSearchDlg *>(search);
              // With no search dialog, or no row whose field matches value, the search is closed
              // without a choice.
              if (!dlg || !dlg->grid->dataSet()->locate(field, value)) {
                search->close();
                return;
              }
              QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
            },
            d);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        // A dialog still showing after Button1 means the person was not taken, so it is cancelled
        // to end its modal loop.
        if (dialog->isVisible()) QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
      },
      window);
  // The outer handler is queued before this click, so the whole dialog sequence runs inside this
  // call.
  QTest::mouseClick(frame.pbAddInc_Per, Qt::LeftButton);
  return caption;
}

std::unique_ptr<TfrmKRIncident> openIncidentForm(EventSuite &suite, const QString &no, const QString &user,
                                                 const QString &access, bool viewOnly) {
  // The module fields are set before the table is opened so the form reads them as it builds.
  suite.rv().signIn(user);
  TdtmKRIncident &inc = KRIncident();
  inc.xsUserName = user;
  inc.xsAccessLevel = access;
  inc.xsIncidentNo = no;
  inc.xbViewOnly = viewOnly;
  SetParamsAndOpen(&inc.tblIncide, QStringLiteral("INCIDENTNO"), no);
  auto form = std::make_unique<TfrmKRIncident>(inc);
  form->show();
  // The form is not modal, so pending events are processed and action states refreshed before the
  // caller inspects its commands.
  QApplication::processEvents();
  hv::ui::Action::updateAll();
  return form;
}

QWidget *waitForModal(QWidget *except, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  // Polls for the modal, processing events for at most 20 ms each turn; nullptr when none other
  // than except is visible by timeoutMs.
  while (clock.elapsed() < timeoutMs) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QWidget *w = QApplication::activeModalWidget();
    if (w && w != except && w->isVisible()) return w;
  }
  return nullptr;
}

std::unique_ptr<EventSuite> OnSqlServer(std::unique_ptr<hv::test::TdsTestServer> &server, QString *notServed) {
  // Builds the suite for the demo officer on the current demo booking, with the connection
  // preparation supplied by the TDS server helper.
  return std::make_unique<EventSuite>(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current, QString(),
                                      hv::test::TdsTestServer::serving(server, notServed));
}

}  // namespace events_test
