// The crime-information-center service over the facade double: its
// configuration, the wanted-person query, log-in and the observers of new
// replies, which always run on the main thread.
#include <QTest>

#include <QThread>
#include <QWidget>

#include "cic_fixture.h"
#include "devices/cic/cicservice.h"
#include "platform/ui/messagebox.h"

namespace {
// The exception text read as UTF-8, for comparison with QString messages.
QString text(const std::exception &e) { return QString::fromUtf8(e.what()); }
}  // namespace

class TestCicService : public QObject {
  Q_OBJECT

 private slots:
  // Each row removes one of the four address rows; the message must name that row's endpoint.
  void aMissingAddressRowIsNamed_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("message");
    QTest::newRow("cic") << "CIC_WEB_SERVICE_URL" << "Could not load address for CIC Service Endpoint";
    QTest::newRow("config") << "CONFIG_WEB_SERVICE_URL" << "Could not load address for Config Service Endpoint";
    QTest::newRow("messaging") << "MESSAGING_WEB_SERVICE_URL" << "Could not load address for Messaging Service Endpoint";
    QTest::newRow("switch") << "SWITCH_WEB_SERVICE_URL" << "Could not load address for Switch Service Endpoint";
  }
  void aMissingAddressRowIsNamed() {
    QFETCH(QString, row);
    QFETCH(QString, message);
    cic_test::CicSuite s;
    s.removeAddress(row);
    try {
      TCicService service;
      // Reached only if the constructor did not throw.
      QFAIL("no error");
    } catch (const std::runtime_error &e) {
      QCOMPARE(text(e), message);
    }
    // A failed configuration must leave no facade created in the library.
    QVERIFY(!s.facade().fn<int (*)()>("TestFacade_HasFacade")());
  }

  void anEmptyAddressIsNotConfigured() {
    cic_test::CicSuite s;
    // A row that exists but holds an empty address gives the general not-configured message,
    // unlike a missing row.
    s.setAddress(QStringLiteral("SWITCH_WEB_SERVICE_URL"), QString());
    try {
      TCicService service;
      QFAIL("no error");
    } catch (const std::runtime_error &e) {
      QCOMPARE(text(e), QStringLiteral("The CIC Service is not configured"));
    }
  }

  void theDemoSuiteHasNoAddresses() {
    // With false no address rows are written, so the count is 0 and construction must throw.
    cic_test::CicSuite s(false);
    QCOMPARE(s.scalar(QStringLiteral("SELECT COUNT(*) FROM CfgWebServices")).toInt(), 0);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, TCicService());
  }

  void createsTheFacadeWithTheFourAddresses() {
    cic_test::CicSuite s;
    TCicService service;
    QVERIFY(service.IsServiceOk());
    const QStringList calls = s.facade().calls();
    // The four addresses go to the facade joined by '|', in the order cic, config, messaging,
    // switch; the refresh interval of 5 and both handlers are set as well.
    QVERIFY2(calls.contains(QStringLiteral("Create Nolvane.CIC.Facade.CICFacade(https://cic.example/cic|"
                                           "https://cic.example/config|https://cic.example/messaging|"
                                           "https://cic.example/switch)")),
             qPrintable(calls.join(u'\n')));
    QVERIFY(calls.contains(QStringLiteral("Set MessageRefreshIntervalSeconds=5")));
    QVERIFY(calls.contains(QStringLiteral("Handler DidReceiveNewMessage")));
    QVERIFY(calls.contains(QStringLiteral("Handler LoginComplete")));
    QCOMPARE(service.facade().GetMessageRefreshIntervalSeconds(), 5);
    QString message;
    // Before any log-in the last error is errNoUserLoggedIn.
    QCOMPARE(service.GetLastError(message), errNoUserLoggedIn);
    QString perNo = QStringLiteral("x"), queryId = QStringLiteral("x"), header = QStringLiteral("x"),
            body = QStringLiteral("x");
    // The out values start as "x" to show that a failed GetResponse empties all four.
    QVERIFY(!service.GetResponse(QStringLiteral("K"), QDateTime::currentDateTime(), perNo, queryId, header, body));
    QVERIFY(perNo.isEmpty() && queryId.isEmpty() && header.isEmpty() && body.isEmpty());
    service.SetServiceIsNotOk();
    QVERIFY(!service.IsServiceOk());
  }

  void theWantedPersonQuery_data() {
    QTest::addColumn<QStringList>("person");  // last, first, middle, date of birth, sex
    QTest::addColumn<QString>("params");
    // Name is always sent as last,first,middle, even with empty parts. BirthDate and SexCode
    // appear only when given, with the entries joined by ';'.
    QTest::newRow("no middle name, no date, no sex") << QStringList{"Doe", "John", "", "", ""} << "Name=Doe,John,";
    QTest::newRow("all") << QStringList{"Doe", "John", "Q", "01/02/1980", "M"}
                         << "BirthDate=01/02/1980;Name=Doe,John,Q;SexCode=M";
    QTest::newRow("only a last name") << QStringList{"Doe", "", "", "", "F"} << "Name=Doe,,;SexCode=F";
  }
  void theWantedPersonQuery() {
    QFETCH(QStringList, person);
    QFETCH(QString, params);
    cic_test::CicSuite s;
    TCicService service;
    QWidget owner;
    // winId gives the widget a native window; that handle is what the facade must receive as the
    // owner.
    const quintptr handle = owner.winId();
    s.facade().setQueryAnswer("REQ-1");
    // Cleared so that only the calls made by the query are checked.
    s.facade().clearCalls();
    QCOMPARE(service.QueryWantedByName(person[0], person[1], person[2], person[3], person[4], &owner),
             QStringLiteral("REQ-1"));
    const QStringList calls = s.facade().calls();
    QVERIFY2(calls.contains(QStringLiteral("Params ") + params), qPrintable(calls.join(u'\n')));
    // The query window for a wanted person by name and date of birth (16),
    // owned by the window, blocking.
    QVERIFY2(calls.contains(QStringLiteral("Invoke PopUpQueryView(%1|16|true)").arg(handle)),
             qPrintable(calls.join(u'\n')));
    // A cancelled query window gives no request id; the dictionary starts empty again.
    s.facade().setQueryAnswer("");
    QCOMPARE(service.QueryWantedByName(QStringLiteral("Roe"), QStringLiteral("Ann"), QString(), QString(), QString(), &owner),
             QString());
    QVERIFY(s.facade().calls().contains(QStringLiteral("Params Name=Roe,Ann,")));
  }

  void logInAndOut() {
    cic_test::CicSuite s;
    TCicService service;
    // Mode 2 makes completion arrive from a library thread, which tests the hand-over to the main
    // thread.
    s.facade().setLoginMode(2);  // completes from a thread of the library
    QVERIFY(!service.LoginResult());
    bool onMainThread = false;
    int completed = 0;
    // Counts completions and records whether the callback ran on the application's thread.
    service.SetLoginCompleteEvent([&] {
      ++completed;
      onMainThread = QThread::currentThread() == qApp->thread();
    });
    s.facade().clearCalls();
    service.Login(QStringLiteral("DEMO_FA"), QStringLiteral("pw"), QStringLiteral("TX"));
    QCOMPARE(service.LoginName(), QStringLiteral("DEMO_FA"));
    QVERIFY(s.facade().calls().contains(QStringLiteral("Set StateCode=TX")));
    QVERIFY(s.facade().calls().contains(QStringLiteral("Invoke LogIn(DEMO_FA|pw)")));
    // QTRY waits, because completion reaches the main thread only through the event loop.
    QTRY_COMPARE(completed, 1);
    QVERIFY(onMainThread);
    QVERIFY(service.LoginResult());
    QCOMPARE(service.LoginResult()->Message(), QStringLiteral("Logged in"));
    QCOMPARE(service.LoginResult()->ResultType(), rtSuccess);
    // The same result also has to be an ILoginResult, which carries the subtype.
    auto login = std::dynamic_pointer_cast<ILoginResult>(service.LoginResult());
    QVERIFY(login);
    QCOMPARE(login->SubType(), ltSucceeded);
    QVERIFY(login->ExtendedData().isEmpty());  // null in the library
    QVERIFY(service.Initialized());

    // With the callback cleared, a second completion still stores its result but must leave
    // completed at 1.
    service.ClearLoginCompleteEvent();
    service.Login(QStringLiteral("DEMO_FA"), QStringLiteral("pw"), QStringLiteral("TX"));
    QVERIFY(!service.LoginResult());  // forgotten until the new one completes
    QTRY_VERIFY(service.LoginResult());
    QCOMPARE(completed, 1);

    service.Logout();
    QVERIFY(s.facade().calls().contains(QStringLiteral("Invoke LogOut()")));
    // Logging out clears the stored log-in name.
    QCOMPARE(service.LoginName(), QString());
  }

  void twoObserversInOrderOnTheMainThread() {
    cic_test::CicSuite s;
    TCicService service;
    QObject first, second;
    QStringList seen;
    bool allOnMain = true;
    // Builds one observer event with the given object and the method name; the handler records its
    // label, the key and the query id.
    auto observer = [&](QObject *o, const QString &name) {
      TCICNewResponseEvent e;
      e.Object = o;
      e.Method = "ReceivedCicNotification";
      e.Handler = [&, name](const QString &key, const QString &queryId) {
        seen << name + QLatin1Char(' ') + key + QLatin1Char(' ') + queryId;
        allOnMain = allOnMain && QThread::currentThread() == qApp->thread();
      };
      return e;
    };
    service.AddObserver(observer(&first, QStringLiteral("first")));
    service.AddObserver(observer(&second, QStringLiteral("second")));
    // With ownThread true the message is raised from a library thread; 0 is the export's success
    // result.
    QCOMPARE(s.facade().raiseNewMessage("REQ-7", "RESP-1", true), 0);
    QVERIFY(seen.isEmpty());  // queued for the main thread
    QTRY_COMPARE(seen.size(), 2);
    // Observers hear the reply in the order they were added, with the response id as key and the
    // request id as query id.
    QCOMPARE(seen, (QStringList{QStringLiteral("first RESP-1 REQ-7"), QStringLiteral("second RESP-1 REQ-7")}));
    QVERIFY(allOnMain);

    // A removed observer hears nothing more; removal compares object and method.
    service.RemoveObserver(observer(&first, QStringLiteral("other")));
    seen.clear();
    QCOMPARE(s.facade().raiseNewMessage("REQ-8", "RESP-2", true), 0);
    QTRY_COMPARE(seen.size(), 1);
    QCOMPARE(seen, QStringList{QStringLiteral("second RESP-2 REQ-8")});
  }

  void anObserverErrorIsShownAndTheOthersStillHear() {
    cic_test::CicSuite s;
    TCicService service;
    QObject o, other;
    // The throwing observer is added first, to show that its error does not stop the next one.
    service.AddObserver({&o, "ReceivedCicNotification",
                         [](const QString &, const QString &) { throw std::runtime_error("no link"); }});
    QStringList seen;
    service.AddObserver({&other, "ReceivedCicNotification", [&](const QString &key, const QString &) { seen << key; }});
    hv::ui::ScopedMessageResponder boxes;
    QCOMPARE(s.facade().raiseNewMessage("REQ-9", "RESP-3", true), 0);
    QTRY_COMPARE(seen, QStringList{QStringLiteral("RESP-3")});  // the next observer still hears
    // Exactly one error box appears; its text appends the handler name and the exception text in
    // brackets after the fixed message.
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Error);
    QCOMPARE(boxes.requests().front().text,
             QStringLiteral("There was a problem establishing a link to the CIC Service. Please verify your Web "
                            "Services configuration is correct and try again.\r\n\r\n[Exception in "
                            "DidReceiveNewMessage no link]"));
    // An observer error also marks the service as not OK.
    QVERIFY(!service.IsServiceOk());
  }

  void noEventReachesADestroyedService() {
    cic_test::CicSuite s;
    QStringList seen;
    QObject o;
    {
      TCicService service;
      service.AddObserver({&o, "M", [&](const QString &key, const QString &) { seen << key; }});
      // The event is queued and the service is then destroyed before the event loop runs.
      QCOMPARE(s.facade().raiseNewMessage("REQ-1", "RESP-1", true), 0);  // queued, not yet delivered
    }
    // The wait and processEvents let any queued delivery run; none reaches the observer, and the
    // handler is unregistered.
    QTest::qWait(20);
    QCoreApplication::processEvents();
    QVERIFY(seen.isEmpty());
    QVERIFY(s.facade().calls().contains(QStringLiteral("NoHandler DidReceiveNewMessage")));
  }

  void selectMessageAsksForTheRequest() {
    cic_test::CicSuite s;
    TCicService service;
    s.facade().clearCalls();
    // The double answers with the asked request id, the response id SELECTED and a NAM tag.
    const auto m = service.SelectMessage(QStringLiteral("REQ-5"));
    QVERIFY(m);
    QCOMPARE(m->RequestID(), QStringLiteral("REQ-5"));
    QCOMPARE(m->ResponseID(), QStringLiteral("SELECTED"));
    QCOMPARE(m->TagSet()->GetTag(QStringLiteral("NAM"))->GetAsString(), QStringLiteral("DOE,JOHN"));
    // The request id reaches the facade inside the SelectMessage call, exactly as logged here.
    QVERIFY(s.facade().calls().contains(QStringLiteral("Invoke SelectMessage(0|[]|REQ-5|true)")));
  }
};

QTEST_MAIN(TestCicService)
#include "test_cicservice.moc"
