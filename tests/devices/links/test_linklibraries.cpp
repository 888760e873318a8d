#include <QtTest>

#include <dlfcn.h>

#include "devices/links/linklibraries.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"

namespace {

// The test side of a link-library double: the same loaded file, reached
// through its test-only exports.
struct DoubleControl {
  void *handle = nullptr;
  explicit DoubleControl(const QString &path) { handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD); }
  ~DoubleControl() {
    if (handle) dlclose(handle);
  }
  template <typename F>
  F fn(const char *name) const { return reinterpret_cast<F>(dlsym(handle, name)); }
  void setAnswer(const char *text) const { fn<void (*)(const char *)>("TestDouble_SetAnswer")(text); }
  int calls() const { return fn<int (*)()>("TestDouble_Calls")(); }
  QString last(const char *what) const { return QString::fromUtf8(fn<const char *(*)()>(what)()); }
};

QString reentered;
void callAgain(void *) { reentered = LinkMasterNameIndex(QString(), QStringLiteral("X"), QStringLiteral("again"), false); }

}  // namespace

class TestLinkLibraries : public QObject {
  Q_OBJECT
  hv::test::TempSuite suite_{hv::test::TempSuite::Empty};

 private slots:
  void cleanup() { UnloadLinkLibraries(); }

  void missingLibraryNamesThePathTried() {
    hv::test::ProgramInSuite place(suite_);
    QFile::remove(suite_.layout().libDir() + QStringLiteral("/Ravlin.so"));
    try {
      LinkMasterNameIndex(QString(), QStringLiteral("DEMO_FA"), QStringLiteral("Inmate Keep From List"), false);
      QFAIL("no error");
    } catch (const ELinkLibraryError &e) {
      QCOMPARE(QString::fromStdString(e.what()), suite_.layout().libDir() + QStringLiteral("/Ravlin.so not found"));
    }
    // The busy flag is cleared after a failure: the next call tries again.
    try {
      LinkMasterNameIndex(QString(), QStringLiteral("DEMO_FA"), QString(), false);
      QFAIL("no error");
    } catch (const ELinkLibraryError &) {
    }
  }

  void missingExportIsALoadError() {
    hv::test::ProgramInSuite place(suite_);
    const QString path = suite_.installTestLibrary(QStringLiteral("Ravlin.so"), QStringLiteral("no-link-export"));
    try {
      LinkMasterNameIndex(QString(), QStringLiteral("DEMO_FA"), QString(), false);
      QFAIL("no error");
    } catch (const ELinkLibraryError &e) {
      QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("Error loading ") + path);
    }
    QFile::remove(path);
  }

  void picksAPersonAndStaysLoaded() {
    hv::test::ProgramInSuite place(suite_);
    const QString path = suite_.installTestLibrary(QStringLiteral("Ravlin.so"));
    QCOMPARE(LinkMasterNameIndex(QString(), QStringLiteral("DEMO_FA"), QStringLiteral("Inmate Keep From List"), false),
             QString());  // nothing chosen
    DoubleControl lib(path);
    QVERIFY(lib.handle);  // still loaded (UnloadAfter false)
    lib.setAnswer("MNI0000123456789012345678999");  // longer than the buffer: cut at 24
    QCOMPARE(LinkMasterNameIndex(QStringLiteral("M1"), QStringLiteral("DEMO_FA"), QStringLiteral("Jail Booking"), false),
             QStringLiteral("MNI0000123456789012345678999").left(24));
    QCOMPARE(lib.calls(), 2);
    QCOMPARE(lib.last("TestDouble_LastNumber"), QStringLiteral("M1"));
    QCOMPARE(lib.last("TestDouble_LastUser"), QStringLiteral("DEMO_FA"));
    QCOMPARE(lib.last("TestDouble_LastDescription"), QStringLiteral("Jail Booking"));
    // A second call while the library's screen is up returns "" without calling it.
    lib.setAnswer("M77");
    lib.fn<void (*)(void (*)(void *), void *)>("TestDouble_SetDuringCall")(&callAgain, nullptr);
    reentered = QStringLiteral("unset");
    QCOMPARE(LinkMasterNameIndex(QString(), QStringLiteral("DEMO_FA"), QString(), false), QStringLiteral("M77"));
    QCOMPARE(reentered, QString());
    QCOMPARE(lib.calls(), 3);
    lib.fn<void (*)(void (*)(void *), void *)>("TestDouble_SetDuringCall")(nullptr, nullptr);
  }

  void unloadAfterFreesTheLibrary() {
    hv::test::ProgramInSuite place(suite_);
    const QString path = suite_.installTestLibrary(QStringLiteral("Ravlin.so"));
    QCOMPARE(LinkMasterNameIndex(QString(), QStringLiteral("U"), QString(), true), QString());
    QVERIFY(!dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD));
  }

  void businessIndexPassesTheType() {
    hv::test::ProgramInSuite place(suite_);
    const QString path = suite_.installTestLibrary(QStringLiteral("Ravmont.so"));
    QCOMPARE(LinkMasterBusinessIndex(QString(), QStringLiteral("DEMO_FA"), QStringLiteral("Case Bond Company"),
                                     QStringLiteral("TYPEKEY"), false),
             QString());
    DoubleControl lib(path);
    lib.setAnswer("B42");
    QCOMPARE(LinkMasterBusinessIndex(QString(), QStringLiteral("DEMO_FA"), QStringLiteral("Case Bond Company"),
                                     QStringLiteral("TYPEKEY"), false),
             QStringLiteral("B42"));
    QCOMPARE(lib.last("TestDouble_LastType"), QStringLiteral("TYPEKEY"));
  }
};

QTEST_MAIN(TestLinkLibraries)
#include "test_linklibraries.moc"
