/*
 * Exercises LinkMasterNameIndex and LinkMasterBusinessIndex against a test double library
 * installed into a temporary suite's library folder. The tests check the load error text, the
 * answer returned, the arguments that reach the library and whether the library stays loaded. Each
 * test places the program in the suite through ProgramInSuite and installs or removes the library
 * file. It then inspects the double through LoadedDouble, whose TestDouble_ exports record calls
 * and set the next answer. cleanup unloads the link libraries after every test, so each test
 * starts with nothing loaded.
 */
#include <QTest>

#include "devices/links/linklibraries.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/testdouble.h"

namespace {

// Sets the text the double hands back from its next lookup, through its TestDouble_SetAnswer
// export.
void setAnswer(const hv::test::LoadedDouble &lib, const char *text) {
  lib.fn<void (*)(const char *)>("TestDouble_SetAnswer")(text);
}

// Holds what a nested LinkMasterNameIndex call returned from inside the double. The test seeds it
// with "unset", so an empty result afterwards shows the nested call ran and got "".
QString reentered;
// Handed to the double as its during-call hook, so it runs while the outer LinkMasterNameIndex is
// still inside the library.
void callAgain(void *) { reentered = LinkMasterNameIndex(QString(), QStringLiteral("X"), QStringLiteral("again"), false); }

}  // namespace

class TestLinkLibraries : public QObject {
  Q_OBJECT
  hv::test::TempSuite suite_{hv::test::TempSuite::Empty};

 private slots:
  // Runs after every test function, so the next test loads its library afresh instead of finding
  // one kept loaded by picksAPersonAndStaysLoaded.
  void cleanup() { UnloadLinkLibraries(); }

  void missingLibraryCouldNotBeLoaded() {
    hv::test::ProgramInSuite place(suite_);
    // Without the file the load must fail; the message names only the file, not the folder it was
    // looked for in.
    QFile::remove(suite_.layout().libDir() + QStringLiteral("/Ravlin.so"));
    try {
      LinkMasterNameIndex(QString(), QStringLiteral("DEMO_FA"), QStringLiteral("Inmate Keep From List"), false);
      QFAIL("no error");
    } catch (const ELinkLibraryError &e) {
      // The library by its name: no folder of the machine shows.
      QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("Ravlin.so could not be loaded. Ask your system administrator to install it in the "
                                                                     "suite's library folder."));
    }
    // The busy flag is cleared after a failure: the next call tries again.
    try {
      // A second load error, rather than a quiet empty result, shows the call went back to
      // loading.
      LinkMasterNameIndex(QString(), QStringLiteral("DEMO_FA"), QString(), false);
      QFAIL("no error");
    } catch (const ELinkLibraryError &) {
    }
  }

  void missingExportIsALoadError() {
    hv::test::ProgramInSuite place(suite_);
    // The no-link-export variant loads but lacks the lookup export, and it must give the same
    // message as a missing file.
    const QString path = suite_.installTestLibrary(QStringLiteral("Ravlin.so"), QStringLiteral("no-link-export"));
    try {
      LinkMasterNameIndex(QString(), QStringLiteral("DEMO_FA"), QString(), false);
      QFAIL("no error");
    } catch (const ELinkLibraryError &e) {
      QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("Ravlin.so could not be loaded. Ask your system administrator to install it in the "
                                                                     "suite's library folder."));
    }
    // Removed so later tests in this run do not pick up the incomplete variant.
    QFile::remove(path);
  }

  void picksAPersonAndStaysLoaded() {
    hv::test::ProgramInSuite place(suite_);
    const QString path = suite_.installTestLibrary(QStringLiteral("Ravlin.so"));
    // No answer has been set in the double yet, so the first lookup comes back empty.
    QCOMPARE(LinkMasterNameIndex(QString(), QStringLiteral("DEMO_FA"), QStringLiteral("Inmate Keep From List"), false),
             QString());  // nothing chosen
    hv::test::LoadedDouble lib(path);
    QVERIFY(lib.isLoaded());  // still loaded (UnloadAfter false)
    setAnswer(lib, "MNI0000123456789012345678999");  // longer than the buffer: cut at 24
    // Only the first 24 characters return: the answer has 28, so its last four ("8999" minus
    // nothing before) are dropped.
    QCOMPARE(LinkMasterNameIndex(QStringLiteral("M1"), QStringLiteral("DEMO_FA"), QStringLiteral("Jail Booking"), false),
             QStringLiteral("MNI0000123456789012345678999").left(24));
    // Both lookups reached the same loaded copy, so its counter reads 2.
    QCOMPARE(lib.intOf("TestDouble_Calls"), 2);
    QCOMPARE(lib.textOf("TestDouble_LastNumber"), QStringLiteral("M1"));
    QCOMPARE(lib.textOf("TestDouble_LastUser"), QStringLiteral("DEMO_FA"));
    QCOMPARE(lib.textOf("TestDouble_LastDescription"), QStringLiteral("Jail Booking"));
    // A second call while the library's screen is up returns "" without calling it.
    setAnswer(lib, "M77");
    // Arms the hook so the double calls callAgain from inside the next lookup.
    lib.fn<void (*)(void (*)(void *), void *)>("TestDouble_SetDuringCall")(&callAgain, nullptr);
    reentered = QStringLiteral("unset");
    // The outer call still gets M77, while the nested call made during it returns "" without
    // reaching the library.
    QCOMPARE(LinkMasterNameIndex(QString(), QStringLiteral("DEMO_FA"), QString(), false), QStringLiteral("M77"));
    QCOMPARE(reentered, QString());
    // Three, not four: the nested call never reached the double.
    QCOMPARE(lib.intOf("TestDouble_Calls"), 3);
    // Disarms the hook so the double keeps no pointer into this test after it ends.
    lib.fn<void (*)(void (*)(void *), void *)>("TestDouble_SetDuringCall")(nullptr, nullptr);
  }

  void unloadAfterFreesTheLibrary() {
    hv::test::ProgramInSuite place(suite_);
    const QString path = suite_.installTestLibrary(QStringLiteral("Ravlin.so"));
    // With UnloadAfter true the library is freed once the call returns, which loaded() checks by
    // path.
    QCOMPARE(LinkMasterNameIndex(QString(), QStringLiteral("U"), QString(), true), QString());
    QVERIFY(!hv::test::LoadedDouble::loaded(path));
  }

  void businessIndexPassesTheType() {
    hv::test::ProgramInSuite place(suite_);
    // The business index uses its own library file, separate from Ravlin.so.
    const QString path = suite_.installTestLibrary(QStringLiteral("Ravmont.so"));
    QCOMPARE(LinkMasterBusinessIndex(QString(), QStringLiteral("DEMO_FA"), QStringLiteral("Case Bond Company"),
                                     QStringLiteral("TYPEKEY"), false),
             QString());
    hv::test::LoadedDouble lib(path);
    setAnswer(lib, "B42");
    QCOMPARE(LinkMasterBusinessIndex(QString(), QStringLiteral("DEMO_FA"), QStringLiteral("Case Bond Company"),
                                     QStringLiteral("TYPEKEY"), false),
             QStringLiteral("B42"));
    // The fourth argument reaches the library as its type.
    QCOMPARE(lib.textOf("TestDouble_LastType"), QStringLiteral("TYPEKEY"));
  }
};

QTEST_MAIN(TestLinkLibraries)
#include "test_linklibraries.moc"
