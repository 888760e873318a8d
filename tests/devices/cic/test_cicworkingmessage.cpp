// The "Working..." window of the CIC wanted-person check, run through
// ShowCicWorkingMessage with the facade double: log-in, query, the stored
// request and the reply, each time limit, and what every ending leaves.
#include <QTest>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "booking_data/dmKarrow.h"
#include "cic_fixture.h"
#include "devices/cic/cicservice.h"
#include "devices/cic/cicworkingmessageform.h"
#include "foundation/access/dmaccess.h"
#include "foundation/access/fmlogindialog.h"
#include "foundation/config/inifile.h"
#include "foundation/jail/errorlog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/shortcutcheck.h"
#include "support/testsql.h"
#include "support/uitest.h"

namespace {

// Runs `f` on the window once it is up.
void onForm(const std::function<void(TfrmCicWorkingMessageForm &)> &f) {
  // The zero delay queues the lambda for the next pass of the event loop, so it runs only after
  // the test has gone on into ShowCicWorkingMessage. That is why every test calls onForm first.
  // The scan skips windows of this type that are not visible.
  QTimer::singleShot(0, [f] {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *form = qobject_cast<TfrmCicWorkingMessageForm *>(w); form && form->isVisible()) f(*form);
  });
}

// Every limit shortened, so that the endings run at once.
void shortTimers(TfrmCicWorkingMessageForm &form) {
  // These values replace 30000 ms for the log-in and CIC limits and 2000 ms for the wait after
  // log-in (see theWindowAndItsTimers). tmrStartup keeps its 100 ms.
  form.tmrLogin.setInterval(50);
  form.tmrCic.setInterval(50);
  form.tmrAfterLogin.setInterval(5);
}

// The log-in expects this password when no officer has signed in through the login window and no
// CIC/FallbackPassword setting exists. It appears in the facade log as "Invoke
// LogIn(DEMO_FA|<password>)".
const QString kBuiltInPassword = QStringLiteral("Qe7vLm2PwT9rXa4NbH6sKd3YuF8cJg5Z");

// The KARROW fields of the booking chosen in init. Later checks compare them with the stored
// request and with the query parameters.
struct Booking {
  QString bookNo, uniqueKey, lName, fName, mName, sex;
};

}  // namespace

class TestCicWorkingMessage : public QObject {
  Q_OBJECT
  std::unique_ptr<cic_test::CicSuite> s_;
  // The service is handed to ShowCicWorkingMessage. After each ending, the tests check that it
  // holds no observer and no log-in callback.
  std::shared_ptr<TCicService> service_;
  Booking booking_;

  // Counts every row of CICRequest. The tests compare the counts taken before and after a call to
  // tell whether a request was stored.
  int requestRows() { return s_->scalar(QStringLiteral("SELECT COUNT(*) FROM CICRequest")).toInt(); }
  // QStringList::contains matches whole entries only, so line must equal a complete entry of the
  // facade double's call log.
  bool called(const QString &line) { return s_->facade().calls().contains(line); }

 private slots:
  // Each test starts from a new suite and a new service, so facade settings and call logs never
  // carry over from one test to the next.
  void init() {
    s_ = std::make_unique<cic_test::CicSuite>();
    const hv::test::TestOwnSql own;
    // Only bookings with a middle name, a sex and a DOB qualify, because the query parameters
    // checked later hold each of these. Ordering by BOOKNO makes the choice the same on every run.
    const auto rs = s_->jail().select(
        QStringLiteral("SELECT BOOKNO, UNIQUEKEY, LNAME, FNAME, MNAME, SEX FROM KARROW WHERE MNAME <> '' AND SEX <> '' "
                       "AND DOB IS NOT NULL ORDER BY BOOKNO"));
    // Without a suitable booking the test stops here instead of failing later on an empty row.
    QVERIFY(!rs.rows.empty());
    const auto &r = rs.rows.front();
    booking_ = {r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                r.value(3).toString(), r.value(4).toString(), r.value(5).toString()};
    s_->useBooking(booking_.bookNo);
    service_ = std::make_shared<TCicService>();
    // Default log-in mode 2, which the data rows describe as completing on a thread of the
    // library. Mode 1 completes at once and mode 0 never completes.
    s_->facade().setLoginMode(2);
    s_->facade().setInitialized(true);
    // The request key returned by the query window. The stored row and the matching reply both use
    // it, and an empty answer stands for a cancelled query.
    s_->facade().setQueryAnswer("REQ-100");
    // Clears whatever setting up the suite logged, so that the checks see only the calls made by
    // the test.
    s_->facade().clearCalls();
  }
  void cleanup() {
    service_.reset();
    s_.reset();
  }

  // The values are copied inside the callback because the window is gone by the time
  // ShowCicWorkingMessage returns.
  void theWindowAndItsTimers() {
    int startup = 0, login = 0, cic = 0, wait = 0;
    bool waitOnce = false, frameless = false, noKeys = false;
    QSize size;
    QString caption;
    onForm([&](TfrmCicWorkingMessageForm &form) {
      startup = form.tmrStartup.interval();
      login = form.tmrLogin.interval();
      cic = form.tmrCic.interval();
      wait = form.tmrAfterLogin.interval();
      waitOnce = form.tmrAfterLogin.isSingleShot();
      frameless = form.windowFlags().testFlag(Qt::FramelessWindowHint);
      size = form.size();
      caption = form.lblMessage->text();
      noKeys = hv::ui::ambiguousShortcuts(&form).isEmpty();
      hv::test::saveScreenshot(&form, QStringLiteral("cic-working"));
      // Closing the window without a result makes ShowCicWorkingMessage return false, as checked
      // below.
      form.reject();
    });
    // Records every message box raised while it is in scope. Other tests read the recorded boxes
    // through requests() and texts().
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!ShowCicWorkingMessage(service_));
    QCOMPARE(startup, 100);
    QCOMPARE(login, 30000);
    QCOMPARE(cic, 30000);
    QCOMPARE(wait, 2000);
    QVERIFY(waitOnce);
    QVERIFY(frameless);
    QCOMPARE(size, QSize(189, 39));
    QCOMPARE(caption, QStringLiteral("Working..."));
    QVERIFY(noKeys);
  }

  void logInQueryStoreAndReply_data() {
    QTest::addColumn<int>("loginMode");
    // The request names the booking side's officer (who may differ from
    // the one the access module signed in).
    QTest::addColumn<QString>("bookingOfficer");
    QTest::newRow("log-in completes at once") << 1 << "DEMO_FA";
    QTest::newRow("log-in completes on a thread of the library") << 2 << "DEMO_FA";
    QTest::newRow("another officer on the booking side") << 1 << "DEMO_LA";
  }
  void logInQueryStoreAndReply() {
    QFETCH(int, loginMode);
    QFETCH(QString, bookingOfficer);
    // The log-in always sends DEMO_FA (see the LogIn check below), whatever bookingOfficer holds.
    // Only the stored EmpMast_FKey follows the officer set on the booking side.
    s_->facade().setLoginMode(loginMode);
    dtmKarrow->xsKRUserName = bookingOfficer;
    // An older query's reply first: ignored.
    s_->facade().addReplyAfterQuery("REQ-OLD", "RESP-0");
    // Both replies arrive after the query. The reply for REQ-OLD must be skipped, and only the
    // REQ-100 reply ends the window with success.
    s_->facade().addReplyAfterQuery("REQ-100", "RESP-1");
    onForm(shortTimers);
    hv::ui::ScopedMessageResponder boxes;
    const int before = requestRows();
    QVERIFY(ShowCicWorkingMessage(service_));
    // No message box may appear on this path. On failure, the texts of any boxes that did appear
    // are printed.
    QVERIFY2(boxes.requests().isEmpty(), qPrintable(boxes.texts().join(u'\n')));

    const hv::test::TestOwnSql own;
    const auto rows = s_->jail().select(QStringLiteral(
        "SELECT UniqueKey, CICRequest_FKey, EmpMast_FKey, Inmate_FKey, RequestDate FROM CICRequest "
        "WHERE CICRequest_FKey = 'REQ-100'"));
    QCOMPARE(requestRows(), before + 1);
    QCOMPARE(int(rows.rows.size()), 1);
    const auto &r = rows.rows.front();
    // The generated UniqueKey is expected to be 22 characters long.
    QCOMPARE(r.value(0).toString().size(), 22);
    // The officer's PerNo is looked up in the employee database's USERS table. In the "DEMO_LA"
    // row it therefore differs from the signed-in officer's number.
    hv::db::Connection empmast;
    empmast.setConnectionString(s_->suite().empmastConnectionString());
    const QString perNo =
        empmast.select(QStringLiteral("SELECT PerNo FROM USERS WHERE UserName = :u"), {{QStringLiteral("u"), bookingOfficer}})
            .rows.front()
            .value(0)
            .toString();
    QVERIFY(!perNo.isEmpty());
    QCOMPARE(r.value(2).toString(), perNo);
    QCOMPARE(r.value(3).toString(), booking_.uniqueKey);
    QVERIFY(!r.value(4).isNull());

    const QStringList calls = s_->facade().calls();
    QVERIFY2(calls.contains(QStringLiteral("Invoke LogIn(DEMO_FA|") + kBuiltInPassword + QLatin1Char(')')),
             qPrintable(calls.join(u'\n')));
    // The DOB text of the booking's jail record, which must be sent unchanged as BirthDate.
    const QString dob = dtmKarrow->xsJailTableInUse->fieldByName(QStringLiteral("DOB")).asString();
    QVERIFY(!dob.isEmpty());
    // For example, Doe, John, Q and M give "Params BirthDate=<dob>;Name=Doe,John,Q;SexCode=M". The
    // names are joined last, first, middle, with commas.
    QVERIFY2(calls.contains(QStringLiteral("Params BirthDate=%1;Name=%2,%3,%4;SexCode=%5")
                                .arg(dob, booking_.lName, booking_.fName, booking_.mName, booking_.sex)),
             qPrintable(calls.join(u'\n')));
    // At least one StateCode must be set, and it must differ from XXXX.
    QVERIFY(std::any_of(calls.begin(), calls.end(), [](const QString &c) {
      return c.startsWith(QStringLiteral("Set StateCode=")) && c != QStringLiteral("Set StateCode=XXXX");
    }));
    // The reply ends the window: logged out, observer and callback gone.
    QCOMPARE(calls.last(), QStringLiteral("Invoke LogOut()"));
    QCOMPARE(service_->observerCount(), size_t(0));
    QVERIFY(!service_->hasLoginCompleteEvent());
  }

  void aCancelledQueryStoresNoRow() {
    // An empty answer from the query window counts as cancelled, so no request is stored and the
    // call returns false.
    s_->facade().setQueryAnswer("");
    onForm(shortTimers);
    hv::ui::ScopedMessageResponder boxes;
    const int before = requestRows();
    QVERIFY(!ShowCicWorkingMessage(service_));
    QCOMPARE(requestRows(), before);
    QVERIFY(called(QStringLiteral("Invoke LogOut()")));  // the log-in had completed
    QCOMPARE(service_->observerCount(), size_t(0));
    QVERIFY(!service_->hasLoginCompleteEvent());
  }

  // Only a reply for another request arrives, so the CIC limit expires. The query was answered, so
  // its row is still stored, and the timeout shows no message box.
  void otherRepliesAreIgnoredAndTheLimitStillHolds() {
    s_->facade().addReplyAfterQuery("REQ-OLD", "RESP-0");
    onForm(shortTimers);
    hv::ui::ScopedMessageResponder boxes;
    const int before = requestRows();
    QVERIFY(!ShowCicWorkingMessage(service_));  // 30 s (here 50 ms) without the reply
    QCOMPARE(requestRows(), before + 1);
    QVERIFY(boxes.requests().isEmpty());
    QVERIFY(called(QStringLiteral("Invoke LogOut()")));
    QCOMPARE(service_->observerCount(), size_t(0));

    // The reply after the limit reaches no window.
    s_->facade().clearCalls();
    // The double's return value is 0, and no facade call follows the late reply.
    QCOMPARE(s_->facade().raiseNewMessage("REQ-100", "RESP-LATE", true), 0);
    // The wait and the event pass let anything the late reply queued run before the call log is
    // checked.
    QTest::qWait(20);
    QCoreApplication::processEvents();
    QVERIFY(s_->facade().calls().isEmpty());
    QVERIFY(service_->IsServiceOk());
  }

  void errorLoggingIn() {
    // With the facade not initialized, the log-in fails. No query parameters are sent, yet LogOut
    // still runs.
    s_->facade().setInitialized(false);
    onForm(shortTimers);
    hv::ui::ScopedMessageResponder boxes;
    const int before = requestRows();
    QVERIFY(!ShowCicWorkingMessage(service_));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Error logging in.")});
    QCOMPARE(requestRows(), before);
    QVERIFY(!called(QStringLiteral("Params Name=")));
    QVERIFY(called(QStringLiteral("Invoke LogOut()")));
    QCOMPARE(service_->observerCount(), size_t(0));
    QVERIFY(!service_->hasLoginCompleteEvent());
  }

  void loginTimedOut() {
    // Only tmrLogin can end this run. It shows "Login timed out." and skips LogOut, because no
    // log-in completed.
    s_->facade().setLoginMode(0);  // never completes
    onForm(shortTimers);
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!ShowCicWorkingMessage(service_));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Login timed out.")});
    QVERIFY(!called(QStringLiteral("Invoke LogOut()")));  // no log-in completed
    QCOMPARE(service_->observerCount(), size_t(0));
    QVERIFY(!service_->hasLoginCompleteEvent());
    // A log-in completing afterwards reaches no window.
    QCOMPARE(s_->facade().fn<int (*)(int)>("TestFacade_RaiseLoginComplete")(1), 0);
    // QTRY_VERIFY polls until the completion is recorded. The count of one box shows that the late
    // completion raised no second message.
    QTRY_VERIFY(service_->LoginResult());
    QCOMPARE(boxes.requests().size(), 1);
  }

  // Each row names the facade method that fails. loggedIn tells whether the log-in had completed
  // before that failure, and so whether LogOut is expected.
  void aServiceErrorReachesTheCaller_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("log-in") << "LogIn" << false;
    QTest::newRow("query window") << "PopUpQueryView" << true;
  }
  void aServiceErrorReachesTheCaller() {
    QFETCH(QString, method);
    QFETCH(bool, loggedIn);
    // The method name goes to the double as a UTF-8 C string, and the call fails with the text
    // checked below.
    s_->facade().fn<void (*)(const char *)>("TestFacade_SetFailingMethod")(method.toUtf8().constData());
    onForm(shortTimers);
    hv::ui::ScopedMessageResponder boxes;
    const int before = requestRows();
    try {
      // The EClrError leaves ShowCicWorkingMessage, yet the checks after the catch show that the
      // observer and the log-in callback were removed.
      ShowCicWorkingMessage(service_);
      QFAIL("no error");
    } catch (const EClrError &e) {
      QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The CIC web service cannot be reached"));
    }
    QCOMPARE(requestRows(), before);
    QCOMPARE(called(QStringLiteral("Invoke LogOut()")), loggedIn);
    QCOMPARE(service_->observerCount(), size_t(0));
    QVERIFY(!service_->hasLoginCompleteEvent());
  }

  void anOfficerWithAPasswordLogsInWithIt() {
    // The officer signs in through the login window, as at start-up.
    QTimer::singleShot(0, [] {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<TfrmLoginDialog *>(w); d && d->isVisible()) {
          // Return after each field moves the dialog on, first past the user name and then past
          // the password.
          QTest::keyClicks(d->edtUserName, QStringLiteral("DEMO_FA"));
          QTest::keyClick(d->edtUserName, Qt::Key_Return);
          QTest::keyClicks(d->edtPassword, cic_test::kOfficerPassword);
          QTest::keyClick(d->edtPassword, Qt::Key_Return);
        }
    });
    // The access module returns the name of the officer who signed in.
    QCOMPARE(dtmAccess->Login(QStringLiteral("Jail Movement Module"), true), QStringLiteral("DEMO_FA"));
    // The log-in then fails at once, but the LogIn call and its password are already in the log,
    // and that call is all this test checks.
    s_->facade().setInitialized(false);
    s_->facade().clearCalls();
    onForm(shortTimers);
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!ShowCicWorkingMessage(service_));
    // The login window takes passwords in capitals.
    QVERIFY2(called(QStringLiteral("Invoke LogIn(DEMO_FA|CICPASS1)")),
             qPrintable(s_->facade().calls().join(u'\n')));
  }

  void theFallbackPassword_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("password");
    QTest::newRow("built in") << QString() << kBuiltInPassword;
    QTest::newRow("the site's own") << "S1te-Own-Pass" << "S1te-Own-Pass";
  }
  void theFallbackPassword() {
    QFETCH(QString, setting);
    QFETCH(QString, password);
    // The "built in" row writes nothing, so CicFallbackPassword returns kBuiltInPassword.
    if (!setting.isEmpty()) {
      hv::config::IniFile ini(s_->suite().iniFile());
      ini.writeString(QStringLiteral("CIC"), QStringLiteral("FallbackPassword"), setting);
      QVERIFY(ini.save());
    }
    QCOMPARE(CicFallbackPassword(), password);
    // Sends the error log into the suite root, so the check at the end reads the file written by
    // this run.
    SetErrorLogFileName(s_->suite().root() + QStringLiteral("/error.log"));
    // The failing log-in raises the "Error logging in." box. Its text, and the error log, are then
    // searched for the password.
    s_->facade().setInitialized(false);
    onForm(shortTimers);
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!ShowCicWorkingMessage(service_));
    QVERIFY(called(QStringLiteral("Invoke LogIn(DEMO_FA|%1)").arg(password)));
    // Never shown, never logged.
    for (const auto &r : boxes.requests()) QVERIFY(!r.text.contains(password));
    QFile log(ErrorLogFileName());
    // A missing log file means nothing was logged, so the check passes.
    if (log.open(QIODevice::ReadOnly)) QVERIFY(!QString::fromUtf8(log.readAll()).contains(password));
  }
};

QTEST_MAIN(TestCicWorkingMessage)
#include "test_cicworkingmessage.moc"
