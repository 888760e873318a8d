/*
 * Tests the lookup and reading of the suite's Nolvane.ini. setSuiteSearchPlaces fixes the program
 * file, the program's file-system root and the roots searched last, so GetNolvaneIniFileName and
 * TNolvaneIni look only inside a fresh temporary folder; init sets these places for each test, and
 * cleanup clears them with nullopt. Each test writes candidate files and checks several things:
 * which file is chosen, how DataProvider, Paths, Server and Paging values read, and that setters
 * throw unless the matching override flag is on. Other tests check how a connection-string overlay
 * and the library path are built.
 */
#include <QTest>

#include "foundation/config/nolvaneini.h"

#include <functional>
#include <memory>

using hv::config::SuiteSearchPlaces;

namespace {

// A complete suite file holding the connection string, three paths, the server key and paging
// switched on; write() uses it when no content is given.
const QByteArray kSuiteIni =
    "[DataProvider]\r\nConnStr=Data Source=SRV;Initial Catalog=CFG;Integrated Security=SSPI\r\n"
    "[Paths]\r\nHelpPath=/srv/help\r\nLogPath=/srv/log\r\nLibPath=Lib\r\n"
    "[Server]\r\nServerKey=KEY7\r\n[Paging]\r\nEnabled=1\r\n";

}  // namespace

// A suite laid out in a temporary folder: the program in
// <tmp>/Apps/NOLVANE.APP/Jail, the program's file-system root <tmp>/fsroot
// and the roots searched last <tmp>/r1, <tmp>/r2, <tmp>/r3.
class TestNolvaneIni : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> tmp_;

  // Joins a relative name to the temporary folder with '/', the separator that every expected path
  // here uses.
  QString path(const QString &rel) const { return tmp_->path() + u'/' + rel; }
  // Creates any missing folders, writes the bytes and returns the full path for comparison. A
  // failed write stops the whole run with qFatal, since no later check would mean anything.
  QString write(const QString &rel, const QByteArray &data = kSuiteIni) const {
    const QString p = path(rel);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(p));
    f.write(data);
    return p;
  }
  // The installed program sits one folder below NOLVANE.APP, which is under Apps.
  QString program() const { return path(QStringLiteral("Apps/NOLVANE.APP/Jail/Halvern")); }
  // After fsroot, the roots are searched in the order r1, r2, r3, as searchOrder checks.
  void placeProgram(const QString &programFile) const {
    hv::config::setSuiteSearchPlaces(SuiteSearchPlaces{
        programFile, path(QStringLiteral("fsroot")),
        {path(QStringLiteral("r1")), path(QStringLiteral("r2")), path(QStringLiteral("r3"))}});
  }

 private slots:
  // Every test gets a new folder holding only the program's folder, so no Nolvane.ini exists until
  // the test writes one.
  void init() {
    tmp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp_->isValid());
    QDir().mkpath(QFileInfo(program()).absolutePath());
    placeProgram(program());
  }
  void cleanup() {
    hv::config::setSuiteSearchPlaces(std::nullopt);
    tmp_.reset();
  }

  // Each row pairs a program location with the expected file: Nolvane.Cfg beside the Apps folder
  // that holds NOLVANE.APP. Folder and file names match in any case, and the NOLVANE.APP nearest
  // the root decides.
  void findsTheFileBesideTheApplicationsFolder_data() {
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("iniFile");
    QTest::newRow("as installed") << "Apps/NOLVANE.APP/Jail/Halvern" << "Apps/Nolvane.Cfg/Nolvane.ini";
    QTest::newRow("names in other case") << "Apps/nolvane.app/Jail/Halvern" << "Apps/NOLVANE.CFG/NOLVANE.INI";
    QTest::newRow("program directly in NOLVANE.APP") << "Apps/NOLVANE.APP/Halvern" << "Apps/nolvane.cfg/nolvane.ini";
    QTest::newRow("first NOLVANE.APP counts") << "Apps/NOLVANE.APP/x/NOLVANE.APP/Halvern" << "Apps/Nolvane.Cfg/Nolvane.ini";
  }
  // A copy under fsroot also exists, so the file beside Apps must win over the file-system root.
  // The free function and a TNolvaneIni built for the same program agree, and neither treats the
  // file as mobile.
  void findsTheFileBesideTheApplicationsFolder() {
    QFETCH(QString, programFile);
    QFETCH(QString, iniFile);
    const QString ini = write(iniFile);
    write(QStringLiteral("fsroot/Nolvane.Cfg/Nolvane.ini"));
    QDir().mkpath(QFileInfo(path(programFile)).absolutePath());
    QCOMPARE(GetNolvaneIniFileName(path(programFile)), ini);
    placeProgram(path(programFile));
    TNolvaneIni config;
    QCOMPARE(config.NolvaneIni(), ini);
    QVERIFY(!config.IsMobile());
  }

  // A RIVELLE.INI in the program's own folder is chosen over the suite file and makes IsMobile
  // true; its DataProvider value is the one read.
  void mobileFileBesideTheProgramWins() {
    write(QStringLiteral("Apps/Nolvane.Cfg/Nolvane.ini"));
    const QString mobile = write(QStringLiteral("Apps/NOLVANE.APP/Jail/RIVELLE.INI"),
                                 "[DataProvider]\nConnStr=Data Source=MOBILE\n");
    QCOMPARE(GetNolvaneIniFileName(program()), mobile);
    TNolvaneIni config;
    QCOMPARE(config.NolvaneIni(), mobile);
    QVERIFY(config.IsMobile());
    QCOMPARE(config.ConnectionString(), QStringLiteral("Data Source=MOBILE"));
  }

  // Each row lists the roots that hold a file and the root expected: fsroot before r1, and among
  // r1 to r3 the first that has the file.
  void searchOrder_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root of the program's file system") << QStringList{"fsroot", "r1"} << "fsroot";
    QTest::newRow("first root that has it") << QStringList{"r2", "r3"} << "r2";
    QTest::newRow("only the last root") << QStringList{"r3"} << "r3";
  }
  void searchOrder() {
    QFETCH(QStringList, present);
    QFETCH(QString, expected);
    for (const QString &root : present) write(root + QStringLiteral("/Nolvane.Cfg/Nolvane.ini"));
    // With only r2 and r3 holding files, r2 is expected, so a Nolvane.Cfg folder alone is passed
    // over.
    QDir().mkpath(path(QStringLiteral("r1/Nolvane.Cfg")));  // a folder without the file
    QCOMPARE(GetNolvaneIniFileName(program()), path(expected + QStringLiteral("/Nolvane.Cfg/Nolvane.ini")));
  }

  // No NOLVANE.APP lies above bin/Halvern, so the search uses the current folder, and that file
  // wins over the copy in r1. The current folder is put back before QCOMPARE, so a failure cannot
  // leave it changed.
  void withoutApplicationsFolderUsesTheCurrentFolder() {
    const QString ini = write(QStringLiteral("work/Nolvane.Cfg/Nolvane.ini"));
    write(QStringLiteral("r1/Nolvane.Cfg/Nolvane.ini"));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(path(QStringLiteral("work"))));
    const QString found = GetNolvaneIniFileName(path(QStringLiteral("bin/Halvern")));
    QDir::setCurrent(before);
    QCOMPARE(found, ini);
  }

  // When no candidate exists anywhere, both the free function and the TNolvaneIni constructor
  // throw EIniFileException.
  void noFileAnywhere() {
    try {
      GetNolvaneIniFileName(program());
      QFAIL("no error");
    } catch (const EIniFileException &e) {
      QCOMPARE(e.message(), QStringLiteral("Nolvane.ini not found."));
    }
    QVERIFY_THROWS_EXCEPTION(EIniFileException, TNolvaneIni());
  }

  // Section and key names in other case, blanks around =, a broken line and leading marker bytes
  // still read. With no Paging section, paging is off, and both override flags start off.
  void readsTheValues() {
    write(QStringLiteral("Apps/Nolvane.Cfg/Nolvane.ini"),
          "\xEF\xBB\xBF[dataprovider]\r\nCONNSTR = Data Source=SRV;Initial Catalog=CFG\r\n"
          "this line is broken\r\n[PATHS]\r\nhelppath=/srv/help\r\nLogPath=/srv/log\r\n"
          "[server]\r\nserverkey=KEY7\r\n");
    TNolvaneIni config;
    QCOMPARE(config.ConnectionString(), QStringLiteral("Data Source=SRV;Initial Catalog=CFG"));
    QCOMPARE(config.HelpFilePath(), QStringLiteral("/srv/help"));
    QCOMPARE(config.LogFilePath(), QStringLiteral("/srv/log"));
    QCOMPARE(config.ServerKey(), QStringLiteral("KEY7"));
    QVERIFY(!config.PagingEnabled());
    QVERIFY(!config.OverrideIniFileName());
    QVERIFY(!config.OverrideSettings());
  }

  // Paging is on for any non-zero number and off for 0, a non-number or a missing key.
  void pagingSwitch_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("1") << QByteArray("Enabled=1") << true;
    QTest::newRow("2") << QByteArray("Enabled=2") << true;
    QTest::newRow("0") << QByteArray("Enabled=0") << false;
    QTest::newRow("not a number") << QByteArray("Enabled=yes") << false;
    QTest::newRow("missing") << QByteArray("Other=1") << false;
  }
  void pagingSwitch() {
    QFETCH(QByteArray, line);
    QFETCH(bool, enabled);
    // ConnStr=x=1 gives a non-empty connection string, which construction requires, as
    // missingConnectionString shows.
    write(QStringLiteral("Apps/Nolvane.Cfg/Nolvane.ini"), "[DataProvider]\nConnStr=x=1\n[Paging]\n" + line + "\n");
    QCOMPARE(TNolvaneIni().PagingEnabled(), enabled);
  }

  // An empty ConnStr makes construction throw, and the message names the file's full path and
  // DataProvider.ConnStr.
  void missingConnectionString() {
    const QString ini = write(QStringLiteral("Apps/Nolvane.Cfg/Nolvane.ini"), "[DataProvider]\nConnStr=\n[Paths]\n");
    try {
      TNolvaneIni config;
      QFAIL("no error");
    } catch (const EIniFileException &e) {
      QCOMPARE(e.message(), QStringLiteral("Database connection information not found in ") + ini +
                                QStringLiteral(" (DataProvider.ConnStr)"));
    }
  }

  // Each row gives a property name, a setter call for it, and the value the property should report
  // once the call is allowed.
  void overrideValuesNeedTheFlag_data() {
    using Setter = std::function<void(TNolvaneIni &)>;
    QTest::addColumn<QString>("property");
    QTest::addColumn<Setter>("set");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("ConnectionString") << "ConnectionString"
                                      << Setter([](TNolvaneIni &c) { c.setConnectionString("Data Source=X"); })
                                      << QVariant(QStringLiteral("Data Source=X"));
    QTest::newRow("HelpFilePath") << "HelpFilePath" << Setter([](TNolvaneIni &c) { c.setHelpFilePath("/h"); })
                                  << QVariant(QStringLiteral("/h"));
    QTest::newRow("IsMobile") << "IsMobile" << Setter([](TNolvaneIni &c) { c.setIsMobile(true); }) << QVariant(true);
    QTest::newRow("LogFilePath") << "LogFilePath" << Setter([](TNolvaneIni &c) { c.setLogFilePath("/l"); })
                                 << QVariant(QStringLiteral("/l"));
    QTest::newRow("PagingEnabled") << "PagingEnabled" << Setter([](TNolvaneIni &c) { c.setPagingEnabled(false); })
                                   << QVariant(false);
    QTest::newRow("ServerKey") << "ServerKey" << Setter([](TNolvaneIni &c) { c.setServerKey("K9"); })
                               << QVariant(QStringLiteral("K9"));
    QTest::newRow("LibPathUnexpanded") << "LibPathUnexpanded"
                                       << Setter([](TNolvaneIni &c) { c.setLibPathUnexpanded("/x"); })
                                       << QVariant(QStringLiteral("/x"));
  }
  // Without OverrideSettings, each setter throws std::runtime_error naming the property and leaves
  // the value from the file in place. With the flag on, the new value is reported.
  void overrideValuesNeedTheFlag() {
    using Setter = std::function<void(TNolvaneIni &)>;
    QFETCH(QString, property);
    QFETCH(Setter, set);
    QFETCH(QVariant, value);
    write(QStringLiteral("Apps/Nolvane.Cfg/Nolvane.ini"));
    TNolvaneIni config;
    // QObject::property looks the value up by name, so each row's name must match the name
    // TNolvaneIni exposes.
    const QVariant before = config.property(qPrintable(property));
    try {
      set(config);
      QFAIL("no error");
    } catch (const std::runtime_error &e) {
      QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Cannot set %1 when OverrideSettings is False").arg(property));
    }
    QCOMPARE(config.property(qPrintable(property)), before);

    config.setOverrideSettings(true);
    set(config);
    QCOMPARE(config.property(qPrintable(property)), value);
    // Dropping the override reads the file again.
    config.setOverrideSettings(false);
    // For every property but IsMobile, the file's value comes back once the flag is off.
    if (property != QLatin1String("IsMobile")) QCOMPARE(config.property(qPrintable(property)), before);
  }

  // setNolvaneIni throws unless OverrideIniFileName is on. Once it is on, a path that does not
  // exist is refused with its name in the message, and an existing file is taken and read.
  void chosenFile() {
    write(QStringLiteral("Apps/Nolvane.Cfg/Nolvane.ini"));
    const QString other = write(QStringLiteral("elsewhere/Test.ini"), "[DataProvider]\nConnStr=Data Source=TEST\n");
    TNolvaneIni config;
    try {
      config.setNolvaneIni(other);
      QFAIL("no error");
    } catch (const std::runtime_error &e) {
      QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Cannot set NolvaneIni when OverrideIniFileName is False"));
    }
    config.setOverrideIniFileName(true);
    const QString missing = path(QStringLiteral("elsewhere/None.ini"));
    try {
      config.setNolvaneIni(missing);
      QFAIL("no error");
    } catch (const EIniFileException &e) {
      QCOMPARE(e.message(), QStringLiteral("File not found: '%1'").arg(missing));
    }
    config.setNolvaneIni(other);
    QCOMPARE(config.ConnectionString(), QStringLiteral("Data Source=TEST"));
    // Back to the discovered file.
    config.setOverrideIniFileName(false);
    // Clearing the flag drops the chosen file: the discovered path and its KEY7 come back.
    QCOMPARE(config.NolvaneIni(), path(QStringLiteral("Apps/Nolvane.Cfg/Nolvane.ini")));
    QCOMPARE(config.ServerKey(), QStringLiteral("KEY7"));
  }

  // With Deferred loading nothing is read until Loaded(). The values set under both overrides are
  // kept, and NolvaneIni stays empty, so no file has to exist.
  void deferredLoadingWithOverrides() {
    // Nothing on disk: everything comes from the owner.
    TNolvaneIni config(nullptr, TNolvaneIni::Loading::Deferred);
    config.setOverrideIniFileName(true);
    config.setOverrideSettings(true);
    config.setConnectionString(QStringLiteral("Data Source=S"));
    config.setIsMobile(true);
    config.Loaded();
    QCOMPARE(config.ConnectionString(), QStringLiteral("Data Source=S"));
    QVERIFY(config.IsMobile());
    QVERIFY(config.NolvaneIni().isEmpty());
  }

  // The overlay works on ';'-separated name=value items. A name with an empty value removes its
  // item. A name matched in any case replaces the value in place, keeping the original spelling.
  // Any other name is appended, and quoted or braced values keep their inner ';'.
  void overlay_data() {
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<QString>("expected");
    QTest::newRow("remove and append") << "Data Source=S;Connect Timeout=30"
                                       << "Connect Timeout=;Application Name=Movements"
                                       << "Data Source=S;Application Name=Movements";
    QTest::newRow("name in other case replaces in place") << "Data Source=S;User ID=a;Password=b"
                                                          << "user id=u" << "Data Source=S;User ID=u;Password=b";
    QTest::newRow("removing a missing name adds nothing") << "Data Source=S" << "Integrated Security=;User ID=u"
                                                          << "Data Source=S;User ID=u";
    // Empty items stay in place, but the trailing ';' goes: a=1;;b=2; comes back as a=1;;b=2.
    QTest::newRow("empty items kept, trailing separator dropped") << "a=1;;b=2;" << "" << "a=1;;b=2";
    QTest::newRow("on an empty string") << "" << "User ID=u;Password=p" << "User ID=u;Password=p";
    QTest::newRow("quoted value keeps its separator") << "Data Source=S" << "Password=\"a;b\""
                                                      << "Data Source=S;Password=\"a;b\"";
    QTest::newRow("braced value replaced") << "Data Source=S;PWD={x;y}" << "pwd={z}" << "Data Source=S;PWD={z}";
    // Both junk, which has no '=', and =x, which has no name, are dropped, so the original comes
    // back unchanged.
    QTest::newRow("item without a name ignored") << "Data Source=S" << "junk;=x" << "Data Source=S";
  }
  void overlay() {
    QFETCH(QString, original);
    QFETCH(QString, overlay);
    QFETCH(QString, expected);
    QCOMPARE(TNolvaneIni::ApplyConnectionStringOverlay(original, overlay), expected);
  }

  void connectionStringCarriesTheOverlay() {
    write(QStringLiteral("Apps/Nolvane.Cfg/Nolvane.ini"));
    TNolvaneIni config;
    config.setConnectionStringOverlay(QStringLiteral("Integrated Security=;User ID=svc;Password=pw"));
    // The overlay applies to what ConnectionString returns: Integrated Security=SSPI is removed
    // from kSuiteIni's value, and User ID and Password are appended.
    QCOMPARE(config.ConnectionString(), QStringLiteral("Data Source=SRV;Initial Catalog=CFG;User ID=svc;Password=pw"));
  }

  // A LibPath starting with one slash or backslash resolves under fsroot. A relative one resolves
  // from the folder holding Nolvane.ini, so ..\Lib\Ext climbs from Nolvane.Cfg to Apps, and both
  // results use '/'. A network path or a drive path comes back unchanged.
  void libraryFolder_data() {
    QTest::addColumn<QString>("unexpanded");
    QTest::addColumn<QString>("expected");  // <tmp> stands for the temporary folder
    QTest::newRow("rooted, backslash") << "\\Lib" << "<tmp>/fsroot/Lib";
    QTest::newRow("rooted, slash") << "/Lib" << "<tmp>/fsroot/Lib";
    QTest::newRow("relative") << "Lib" << "<tmp>/Apps/Nolvane.Cfg/Lib";
    QTest::newRow("relative upward") << "..\\Lib\\Ext" << "<tmp>/Apps/Lib/Ext";
    QTest::newRow("network") << "\\\\server\\share\\Lib" << "\\\\server\\share\\Lib";
    QTest::newRow("drive") << "E:\\Lib" << "E:\\Lib";
  }
  void libraryFolder() {
    QFETCH(QString, unexpanded);
    QFETCH(QString, expected);
    QDir().mkpath(path(QStringLiteral("fsroot")));
    write(QStringLiteral("Apps/Nolvane.Cfg/Nolvane.ini"),
          "[DataProvider]\nConnStr=x=1\n[Paths]\nLibPath=" + unexpanded.toUtf8() + "\n");
    TNolvaneIni config;
    QCOMPARE(config.LibPathUnexpanded(), unexpanded);
    // expected is the fetched local copy, so replace() fills in the temporary folder for this row
    // only.
    QCOMPARE(config.LibPath(), expected.replace(QLatin1String("<tmp>"), tmp_->path()));
  }
  // Outside libraries load from this folder only: it ends with one "/".
  void libraryFolderForLoading() {
    // Without any Nolvane.ini the call returns an empty string instead of throwing.
    QCOMPARE(hv::config::GetLibraryFolder(), QString());  // no configuration file yet
    write(QStringLiteral("Apps/Nolvane.Cfg/Nolvane.ini"), "[DataProvider]\nConnStr=x=1\n[Paths]\nLibPath=Lib\\\n");
    QCOMPARE(hv::config::GetLibraryFolder(), path(QStringLiteral("Apps/Nolvane.Cfg/Lib/")));
  }
};

QTEST_GUILESS_MAIN(TestNolvaneIni)
#include "test_nolvaneini.moc"
