#include <QtTest>

#include "platform/sys/sysinfo.h"

using namespace hv::sys;

class TestSysInfo : public QObject {
  Q_OBJECT
 private slots:
  void identity() {
    QVERIFY(!computerName().isEmpty());
    QVERIFY(!userName().isEmpty());
    QVERIFY(isProcessAlive(processId()));
    QVERIFY(!isProcessAlive(0));
    QCOMPARE(fileSystemRoots().value(0), QStringLiteral("/"));
  }
  void noCaseLookup() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Nolvane.Cfg")));
    QFile f(dir.path() + QStringLiteral("/Nolvane.Cfg/Nolvane.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QCOMPARE(resolvePathNoCase(dir.path(), QStringLiteral("NOLVANE.CFG/nolvane.INI")), f.fileName());
    QVERIFY(resolvePathNoCase(dir.path(), QStringLiteral("Nolvane.Cfg/Rivelle.ini")).isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestSysInfo)
#include "test_sysinfo.moc"
