// The object layer over the facade library's host: values by name, null
// texts, dictionaries, enumerables, events and the version check.
#include <QTest>

#include <QDir>
#include <QFile>
#include <dlfcn.h>

#include "cic_fixture.h"
#include "devices/cic/clrfacade.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/jail/errorlog.h"
#include "support/testsupport.h"

// Each test gets a program folder of its own, holding its own copy of the facade library, so
// library state never passes from one test to the next.
class TestClrFacade : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QString program_, library_;
  std::unique_ptr<cic_test::FacadeDouble> double_;

 private slots:
  void init() {
    // A program folder of its own per test: a library of its own, with its
    // own state.
    static int n = 0;
    // The static counter gives app1, app2 and so on. dlopen of a path that is already loaded
    // returns the existing handle, so reusing one folder would bring back the earlier test's
    // library.
    const QString folder = dir_.path() + QStringLiteral("/app%1").arg(++n);
    // The facade library is looked for beside the program path, under its .so name.
    // aMissingLibraryNamesThePathTried shows the path that was tried.
    program_ = folder + QStringLiteral("/halvern");
    QDir().mkpath(folder);
    hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{program_, QStringLiteral("/"), {}});
    library_ = folder + QStringLiteral("/Nolvane.CIC.Facade.so");
    QVERIFY(QFile::copy(hv::test::binaryDir() + QStringLiteral("/testlibs/Nolvane.CIC.Facade.so"), library_));
    // The double opens the same copy, giving access to its TestFacade_ exports, which set and read
    // the library's state.
    double_ = std::make_unique<cic_test::FacadeDouble>(library_);
    SetErrorLogFileName(dir_.path() + QStringLiteral("/error.log"));
    // Removing the log makes the log checks see only this test's entries.
    QFile::remove(ErrorLogFileName());
  }
  void cleanup() {
    double_.reset();
    // Resetting to nullopt stops one test's program folder from leaking into the next test.
    hv::config::setSuiteSearchPlaces(std::nullopt);
  }

  void startsWithTheProgramsConfigFile() {
    // The assembly is named with .dll, yet the double must report the config file as the program
    // path plus ".config", e.g. ".../app1/halvern.config".
    TFacade bag(QStringLiteral("Nolvane.CIC.Facade.dll"), QStringLiteral("Test.Bag"));
    QCOMPARE(QString::fromUtf8(double_->fn<const char *(*)()>("TestFacade_ConfigFile")()),
             program_ + QStringLiteral(".config"));
    QCOMPARE(bag.ToString(), QStringLiteral("Test.Bag"));
  }

  void propertiesByNameAndNullTexts() {
    TFacade bag(QStringLiteral("Nolvane.CIC.Facade.dll"), QStringLiteral("Test.Bag"));
    auto name = bag.GetProp(QStringLiteral("Name"));
    // A property that was never set reads as null, and as a null QString.
    QVERIFY(name->GetIsNull());  // never set: null
    QCOMPARE(name->GetAsString(), QString());
    name->SetAsString(QStringLiteral("Doe"));
    QVERIFY(!name->GetIsNull());
    QCOMPARE(name->GetAsString(), QStringLiteral("Doe"));
    // Writing an empty QVariant makes the property null again.
    name->SetValue(QVariant());  // a null written back
    QVERIFY(name->GetIsNull());
    QCOMPARE(name->GetAsString(), QString());

    auto count = bag.GetProp(QStringLiteral("Count"));
    count->SetAsInteger(42);
    QCOMPARE(count->GetAsInteger(), 42);
    auto flag = bag.GetProp(QStringLiteral("Flag"));
    flag->SetAsBoolean(true);
    QCOMPARE(flag->GetAsBoolean(), true);
    auto when = bag.GetProp(QStringLiteral("When"));
    // The date-time must come back equal, seconds included.
    const QDateTime t(QDate(2026, 3, 4), QTime(13, 30, 15));
    when->SetAsDateTime(t);
    QCOMPARE(when->GetAsDateTime(), t);
    auto amount = bag.GetProp(QStringLiteral("Amount"));
    amount->SetAsFloat(12.5);
    QCOMPARE(amount->GetAsFloat(), 12.5);
    // An object written and read back is the same object.
    TFacade inner(QStringLiteral("Nolvane.CIC.Facade.dll"), QStringLiteral("Test.Bag"));
    auto child = bag.GetProp(QStringLiteral("Child"));
    child->SetAsClrObject(inner.GetClrObject());
    // Comparing handles shows that the same object came back, not a copy.
    QCOMPARE(child->GetAsClrObject()->handle(), inner.GetClrObject()->handle());
  }

  void aDictionaryReplacesWhatTheNativeOneHeld() {
    TFacade dict(QStringLiteral("Nolvane.CIC.Facade.dll"), QStringLiteral("Test.Dictionary"));
    const ClrObjectPtr o = dict.GetClrObject();
    o->Invoke(QStringLiteral("Add"), {QStringLiteral("A"), QStringLiteral("1")});
    o->Invoke(QStringLiteral("Add"), {QStringLiteral("B"), QStringLiteral("2")});
    o->Invoke(QStringLiteral("Add"), {QStringLiteral("C"), QStringLiteral("3")});
    TStringDictionary native{{QStringLiteral("OLD"), QStringLiteral("x")}, {QStringLiteral("A"), QStringLiteral("9")}};
    // ReadDictionary empties native first: OLD disappears, and A changes from 9 to 1.
    TFacade::ReadDictionary(native, QVariant::fromValue(o));
    const TStringDictionary expected{
        {QStringLiteral("A"), QStringLiteral("1")}, {QStringLiteral("B"), QStringLiteral("2")}, {QStringLiteral("C"), QStringLiteral("3")}};
    QCOMPARE(native, expected);
    // A null source leaves an empty dictionary.
    TFacade::ReadDictionary(native, QVariant());
    QVERIFY(native.isEmpty());
  }

  void enumerablesAndNullValues() {
    TFacade list(QStringLiteral("Nolvane.CIC.Facade.dll"), QStringLiteral("Test.List"));
    const ClrObjectPtr o = list.GetClrObject();
    o->Invoke(QStringLiteral("Add"), {QStringLiteral("one")});
    // A qint64 item reads back as the text "2". The earlier "stale" entry is dropped, because
    // ReadStrings replaces the list.
    o->Invoke(QStringLiteral("Add"), {qint64(2)});
    QStringList strings{QStringLiteral("stale")};
    TFacade::ReadStrings(QVariant::fromValue(o), strings);
    QCOMPARE(strings, (QStringList{QStringLiteral("one"), QStringLiteral("2")}));
    // Walked again from the start.
    TFacade::ReadStrings(QVariant::fromValue(o), strings);
    // Two items rather than four: the second walk restarts the enumeration and again replaces the
    // list.
    QCOMPARE(strings.size(), 2);
    int calls = 0;
    // A null source calls the callback zero times.
    TFacade::EnumerateItems(QVariant(), [&](const QVariant &) { ++calls; });
    QCOMPARE(calls, 0);
  }

  void unknownTypeOrMemberRaises() {
    // An unknown type fails while the TFacade is being constructed. An unknown method fails on
    // Invoke with "No method Nothing".
    QVERIFY_THROWS_EXCEPTION(EClrError, TFacade(QStringLiteral("Nolvane.CIC.Facade.dll"), QStringLiteral("No.Such")));
    TFacade bag(QStringLiteral("Nolvane.CIC.Facade.dll"), QStringLiteral("Test.Bag"));
    try {
      bag.GetClrObject()->Invoke(QStringLiteral("Nothing"));
      QFAIL("no error");
    } catch (const EClrError &e) {
      QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("No method Nothing"));
    }
  }

  void eventsReachTheHandlerAndItsErrorsStayHere() {
    TFacade raiser(QStringLiteral("Nolvane.CIC.Facade.dll"), QStringLiteral("Test.Raiser"));
    const ClrObjectPtr o = raiser.GetClrObject();
    using Args = std::shared_ptr<ISingleReturnEventArgs<TFacade>>;
    // The broker ties the "Ping" event of o to raiser as sender. Its converter wraps the raw
    // argument object and gives nullptr when there is none.
    TEventBroker<IFacade *, Args> broker(o, QStringLiteral("Ping"), &raiser, [](const ClrObjectPtr &a) -> Args {
      return a ? std::make_shared<TSingleReturnEventArgs<TFacade, TFacade>>(a) : nullptr;
    });
    // No handler: nothing happens, success to the library.
    QCOMPARE(o->Invoke(QStringLiteral("Raise"), {true}).toInt(), HVCLR_OK);

    IFacade *seenSender = nullptr;
    QString seenMessage;
    broker.SetOnExecute([&](IFacade *sender, const Args &args) {
      seenSender = sender;
      // The handler reads the Message property of the event's value, which the double sets to
      // "pong".
      seenMessage = args->GetValue()->GetProp(QStringLiteral("Message"))->GetAsString();
    });
    QCOMPARE(o->Invoke(QStringLiteral("Raise"), {true}).toInt(), HVCLR_OK);
    QCOMPARE(seenSender, static_cast<IFacade *>(&raiser));
    QCOMPARE(seenMessage, QStringLiteral("pong"));

    // Arguments without a value give none.
    bool noValue = false;
    // Raise(false) still passes an argument object, but one whose GetValue() is empty. The handler
    // dereferences args and reports the missing value.
    broker.SetOnExecute([&](IFacade *, const Args &args) { noValue = !args->GetValue(); });
    QCOMPARE(o->Invoke(QStringLiteral("Raise"), {false}).toInt(), HVCLR_OK);
    QVERIFY(noValue);

    // A raising handler: success to the library, the error in the log.
    broker.SetOnExecute([](IFacade *, const Args &) { throw std::runtime_error("handler broke"); });
    // The exception stops at the broker, so the library still gets HVCLR_OK. The log records both
    // the exception text and the event name.
    QCOMPARE(o->Invoke(QStringLiteral("Raise"), {true}).toInt(), HVCLR_OK);
    QFile log(ErrorLogFileName());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY2(text.contains(QStringLiteral("handler broke")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Ping")));
  }

  void anotherInterfaceVersionIsRefused() {
    // The double now reports an interface version one above HVCLR_ABI_VERSION, so constructing a
    // TFacade throws EClrIncorrectVersionException.
    double_->fn<void (*)(int)>("TestFacade_SetAbiVersion")(HVCLR_ABI_VERSION + 1);
    try {
      TFacade bag(QStringLiteral("Nolvane.CIC.Facade.dll"), QStringLiteral("Test.Bag"));
      QFAIL("no error");
    } catch (const EClrIncorrectVersionException &e) {
      QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Incorrect version of .NET framework installed"));
    }
  }

  void aMissingRuntimeIsTheVersionError() {
    // A start result of HVCLR_E_INCORRECT_VERSION maps to the version exception, while
    // HVCLR_E_FAIL gives a plain EClrError with its own text.
    double_->fn<void (*)(int)>("TestFacade_SetStartResult")(HVCLR_E_INCORRECT_VERSION);
    QVERIFY_THROWS_EXCEPTION(EClrIncorrectVersionException,
                             TFacade(QStringLiteral("Nolvane.CIC.Facade.dll"), QStringLiteral("Test.Bag")));
    double_->fn<void (*)(int)>("TestFacade_SetStartResult")(HVCLR_E_FAIL);
    try {
      TFacade bag(QStringLiteral("Nolvane.CIC.Facade.dll"), QStringLiteral("Test.Bag"));
      QFAIL("no error");
    } catch (const EClrIncorrectVersionException &) {
      QFAIL("not a version error");
    } catch (const EClrError &e) {
      QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The runtime could not be started"));
    }
  }

  void aMissingLibraryNamesThePathTried() {
    // The double is released and the program is moved to an empty folder, so no copy of the
    // library can be found.
    double_.reset();
    hv::config::setSuiteSearchPlaces(
        hv::config::SuiteSearchPlaces{dir_.path() + QStringLiteral("/empty/halvern"), QStringLiteral("/"), {}});
    try {
      TFacade bag(QStringLiteral("Nolvane.CIC.Facade.dll"), QStringLiteral("Test.Bag"));
      QFAIL("no error");
    } catch (const EClrError &e) {
      // The message begins with the full path that was tried: the program's folder plus the .so
      // name.
      QVERIFY2(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Could not load ") + dir_.path() + QStringLiteral("/empty/Nolvane.CIC.Facade.so")), e.what());
    }
  }
};

QTEST_MAIN(TestClrFacade)
#include "test_clrfacade.moc"
