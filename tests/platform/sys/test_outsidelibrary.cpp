#include <QTest>

#include "platform/sys/outsidelibrary.h"

using namespace hv::sys;

namespace {
QString doublesFolder() { return qEnvironmentVariable("HALVERN_BINARY_DIR") + QStringLiteral("/testlibs"); }
}  // namespace

class TestOutsideLibrary : public QObject {
  Q_OBJECT
 private slots:
  void names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("platform");
    QTest::newRow("dll") << "Ravlin.dll" << true << "Ravlin.so";
    QTest::newRow("DLL upper") << "FENMOOR.DLL" << true << "FENMOOR.so";
    QTest::newRow("no extension") << "Tesmor" << true << "Tesmor";
    QTest::newRow("slash") << "lib/Ravlin.dll" << false << "lib/Ravlin.so";
    QTest::newRow("backslash") << "lib\\Ravlin.dll" << false << "lib\\Ravlin.so";
    QTest::newRow("rooted") << "/usr/lib/x.so" << false << "/usr/lib/x.so";
    QTest::newRow("dots") << "..Ravlin.dll" << false << "..Ravlin.so";
    QTest::newRow("drive") << "C:Ravlin.dll" << false << "C:Ravlin.so";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("blank") << "  " << false << "  ";
  }
  void names() {
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QFETCH(QString, platform);
    QCOMPARE(isPlainLibraryName(name), plain);
    QCOMPARE(platformLibraryName(name), platform);
  }

  void pathIn() {
    QCOMPARE(libraryPathIn(QStringLiteral("/suite/Lib/"), QStringLiteral("Ravlin.dll")), QStringLiteral("/suite/Lib/Ravlin.so"));
    QCOMPARE(libraryPathIn(QStringLiteral("/suite/Lib"), QStringLiteral("Ravlin.dll")), QStringLiteral("/suite/Lib/Ravlin.so"));
  }

  // The double is named "HalvernSample.so"; the suite calls it "HalvernSample.dll".
  void loadsFromTheFolderAndCallsAnEntryPoint() {
    OutsideLibrary lib;
    QVERIFY2(lib.load(doublesFolder(), QStringLiteral("HalvernSample.dll")), qPrintable(lib.errorText()));
    QCOMPARE(lib.path(), doublesFolder() + QStringLiteral("/HalvernSample.so"));
    auto answer = lib.function<int (*)()>("SampleAnswer");
    auto set = lib.function<void (*)(int)>("TestDouble_SetAnswer");
    QVERIFY(answer && set);
    set(7);
    QCOMPARE(answer(), 7);
    QVERIFY(!lib.symbol("NoSuchEntry"));
    QVERIFY(lib.errorText().contains(QStringLiteral("NoSuchEntry")));
    lib.unload();
    QVERIFY(!lib.isLoaded());
  }

  void refusesWhatIsNotInTheFolder() {
    OutsideLibrary lib;
    QTemporaryDir empty;
    // Not in the folder: the working folder and the loader's search path are never tried.
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(doublesFolder());
    QVERIFY(!lib.load(empty.path(), QStringLiteral("HalvernSample.dll")));
    QDir::setCurrent(oldCwd);
    QCOMPARE(lib.path(), empty.path() + QStringLiteral("/HalvernSample.so"));
    QVERIFY(!lib.errorText().isEmpty());
    // A name with a folder part is refused before anything is loaded.
    QVERIFY(!lib.load(empty.path(), doublesFolder() + QStringLiteral("/HalvernSample.so")));
    QVERIFY(!lib.isLoaded());
    QVERIFY(!lib.load(empty.path(), QStringLiteral("../testlibs/HalvernSample.so")));
    QVERIFY(!lib.isLoaded());
    // No folder configured.
    QVERIFY(!lib.load(QString(), QStringLiteral("HalvernSample.dll")));
  }
};

QTEST_GUILESS_MAIN(TestOutsideLibrary)
#include "test_outsidelibrary.moc"
