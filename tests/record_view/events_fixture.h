#pragma once
// A booking of the demo suite opened for the event screens: the demo
// officer signed in, the event record registered, one event of the
// booking made to order, and the event window opened over it with a
// callback that acts on the real frame while the window runs.
#include <QVariantMap>

#include <functional>
#include <memory>

#include "recordview_fixture.h"

class TfraEvents;
class TfrmDetails;
class TfrmKRIncident;
namespace hv::test {
class TdsTestServer;
}

namespace events_test {

class EventSuite {
 public:
  // Prepares `bookNo` (the demo booking when empty) for `login`.
  // `prepare` runs on the new suite before the data modules are made.
  explicit EventSuite(const QString &login = QStringLiteral("DEMO_FA"), recordview_test::Mode mode =
                                                                            recordview_test::Mode::Current,
                      const QString &bookNo = QString(),
                      const std::function<void(const hv::test::TempSuite &)> &prepare = {});
  ~EventSuite();

  recordview_test::RecordViewSuite &rv() { return *rv_; }
  TdtmKarrow &dm();
  QVariant scalar(const QString &sql, const hv::db::ParamValues &params = {});
  void execute(const QString &sql, const hv::db::ParamValues &params = {});
  int audits(const QString &note2);
  QString book() const { return book_; }
  QString person() const { return person_; }

  // Prepares another booking for the same officer: the events opened from
  // now on are that booking's.
  void openBooking(const QString &bookNo);

  // A new event of the booking with the inmate's own person row; `columns`
  // overwrite the event's values. Its key.
  QString addEvent(const QVariantMap &columns = {});
  // A person row of the event.
  QString addPerson(const QString &eventKey, const QString &type, const QString &id, const QString &last,
                    const QString &first, const QVariantMap &columns = {});
  // Opens the booking's events on this one.
  void selectEvent(const QString &eventKey);
  // Opens the event window over the selected event and runs `act` on its
  // frame once it is up; the window's modal result. `act` closes the
  // window (or the test closes it after).
  int openEvent(const std::function<void(TfraEvents &, TfrmDetails &)> &act, bool addMode = false);

 private:
  std::unique_ptr<recordview_test::RecordViewSuite> rv_;
  QString login_;
  recordview_test::Mode mode_;
  QString book_, person_;
  int next_ = 100;
};

// Clicks the frame's Add Person; in the person dialog takes the type
// ("I", "O", "V"), runs the search and chooses the row whose `field` is
// `value` (the search is closed when there is none), then cancels the
// dialog if it is still up (a person refused). The search's caption.
// `meanwhile` runs once the person dialog is up, before its OK (another
// workstation's change while the officer chooses).
QString addPersonThroughDialog(TfraEvents &frame, QWidget *window, const QString &type, const QString &field,
                               const QString &value, const std::function<void()> &meanwhile = {});

// The demo officer's suite with every connection at a TDS test server
// started into `server` (SQL Server through the real FreeTDS driver);
// `*notServed` says why not. Tests use EVENTS_ON_SQL_SERVER.
std::unique_ptr<EventSuite> OnSqlServer(std::unique_ptr<hv::test::TdsTestServer> &server, QString *notServed);

// The incident form over the incident `no` of the incident module, for
// `user` at `access` (for viewing only when `viewOnly`), shown (not modal)
// with its commands brought up to date.
std::unique_ptr<TfrmKRIncident> openIncidentForm(EventSuite &suite, const QString &no,
                                                 const QString &user = QStringLiteral("DEMO_FA"),
                                                 const QString &access = QStringLiteral("FA"), bool viewOnly = false);

// The first modal window other than `except` that is up within a while
// (the message and search dialogs the frame opens).
QWidget *waitForModal(QWidget *except, int timeoutMs = 3000);

}  // namespace events_test

// In a test: replaces `suite` (a std::unique_ptr<EventSuite>) with one at a
// TDS test server started into `server`; the test ends there (skipped or
// failed, as HV_NEED_TDS_SERVER says) when the server cannot run.
#define EVENTS_ON_SQL_SERVER(suite, server)                                  \
  do {                                                                      \
    (suite).reset();                                                        \
    QString notServed_;                                                     \
    (suite) = events_test::OnSqlServer((server), &notServed_);              \
    HV_NEED_TDS_SERVER(*(server));                                          \
    QVERIFY2(notServed_.isEmpty(), qPrintable(notServed_));                 \
    QCOMPARE((suite)->dm().dbJAIL.dialect(), hv::db::Dialect::SqlServer);   \
  } while (0)
