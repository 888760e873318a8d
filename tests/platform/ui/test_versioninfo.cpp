#include <QTest>

#include <QTemporaryDir>

#include "platform/sys/sysinfo.h"
#include "platform/ui/versioninfo.h"

using namespace hv::ui;

class TestVersionInfo : public QObject {
  Q_OBJECT
 private slots:
  void soname_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("version");
    QTest::newRow("full") << "libQt6Core.so.6.4.2" << "6.4.2";
    QTest::newRow("major") << "libc.so.6" << "6";
    QTest::newRow("three parts") << "libstdc++.so.6.0.30" << "6.0.30";
    QTest::newRow("loader") << "ld-linux-x86-64.so.2" << "2";
    QTest::newRow("none") << "libfoo.so" << "";
    QTest::newRow("not a library") << "halvern" << "";
  }
  void soname() {
    QFETCH(QString, file);
    QFETCH(QString, version);
    QCOMPARE(versionFromSoname(file), version);
  }

  // The program's own block: the build's version and the application's
  // names; a key the block lacks reads "Value Not Available".
  void programBlock() {
    QCoreApplication::setApplicationName(QStringLiteral("Halvern"));
    QCoreApplication::setOrganizationName(QStringLiteral("Nolvane"));
    VersionInfo vi(hv::sys::programFilePath());
    QVERIFY(vi.hasBlock());
    QCOMPARE(vi.item(VersionItem::FileVersion), QStringLiteral(HALVERN_VERSION));
    QCOMPARE(vi.item(VersionItem::FileDescription), QStringLiteral("Halvern"));
    QCOMPARE(vi.item(VersionItem::ProductName), QStringLiteral("Nolvane"));
    // Both ways this build reaches a database.
    QCOMPARE(vi.value(QStringLiteral("DataAccessMethod")),
             QStringLiteral("SQL Server (ODBC), embedded suite (SQLite)"));
    QCOMPARE(vi.value(QStringLiteral("NoSuchKey")), QStringLiteral("Value Not Available"));
    VersionInfo::registerBlock(hv::sys::programFilePath(), {{"DataAccessMethod", "SQLite"}});
    QCOMPARE(VersionInfo(hv::sys::programFilePath()).value(QStringLiteral("DataAccessMethod")),
             QStringLiteral("SQLite"));
    QCOMPARE(VersionInfo(hv::sys::programFilePath()).item(VersionItem::FileVersion),
             QStringLiteral(HALVERN_VERSION));
  }

  // A file without a block cannot be read.
  void noBlock() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tool"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    VersionInfo vi(file);
    QVERIFY(!vi.hasBlock());
    QVERIFY_THROWS_EXCEPTION(VersionInfoError, vi.item(VersionItem::FileVersion));
  }

  // The modules of this process: the program and its shared libraries,
  // with the version their file names carry.
  void modules() {
    const auto list = loadedModules();
    bool program = false, core = false;
    for (const LoadedModule &m : list) {
      if (m.fullPath == QFileInfo(hv::sys::programFilePath()).canonicalFilePath()) program = true;
      if (m.name.startsWith(QLatin1String("libQt6Core.so"))) {
        core = true;
        QCOMPARE(VersionInfo(m.fullPath).item(VersionItem::FileVersion), QStringLiteral(QT_VERSION_STR));
      }
    }
    QVERIFY(program);
    QVERIFY(core);
    QSet<QString> paths;
    for (const LoadedModule &m : list) paths.insert(m.fullPath);
    QCOMPARE(paths.size(), list.size());
    QVERIFY_THROWS_EXCEPTION(VersionInfoError, loadedModules(QStringLiteral("/nonexistent/maps")));
  }
};

QTEST_MAIN(TestVersionInfo)
#include "test_versioninfo.moc"
