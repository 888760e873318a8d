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
  // A process's start identity: the same for one process, another for a
  // process started later, none for a process that has ended.
  void processStartIdentity() {
    const QString own = hv::sys::processStartIdentity(processId());
    QVERIFY(!own.isEmpty());
    QCOMPARE(hv::sys::processStartIdentity(processId()), own);
    QFile bootId(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    QVERIFY(bootId.open(QIODevice::ReadOnly));
    QVERIFY(own.startsWith(QString::fromLatin1(bootId.readAll().trimmed()) + u'/'));
    QThread::msleep(20);
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(child.waitForStarted());
    const qint64 pid = child.processId();
    const QString other = hv::sys::processStartIdentity(pid);
    QVERIFY(!other.isEmpty());
    QVERIFY(other != own);
    child.kill();
    QVERIFY(child.waitForFinished());
    QVERIFY(hv::sys::processStartIdentity(pid).isEmpty());
    QVERIFY(hv::sys::processStartIdentity(0).isEmpty());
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
