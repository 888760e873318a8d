#include <QTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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
  // Which mounted file systems the search for the suite's configuration
  // looks at, on a machine described by its mount list and a sysfs tree:
  // sda fixed, sdb a removable stick, sr0 an optical drive, nvme0n1 fixed.
  void fileSystemRootsOfAMachine_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("searched");
    QTest::newRow("fixed disk") << "/srv" << "/dev/sda2" << "ext4" << true;
    QTest::newRow("fixed disk under /mnt") << "/mnt/data" << "/dev/nvme0n1p3" << "xfs" << true;
    QTest::newRow("network share under /mnt") << "/mnt/suite" << "//server/suite" << "cifs" << true;
    QTest::newRow("nfs share") << "/net/suite" << "server:/suite" << "nfs4" << true;
    QTest::newRow("whole fixed disk") << "/data" << "/dev/sda" << "ext4" << true;
    QTest::newRow("stick under /media") << "/media/officer/STICK" << "/dev/sdb1" << "vfat" << false;
    QTest::newRow("stick under /run/media") << "/run/media/officer/STICK" << "/dev/sdb1" << "vfat" << false;
    QTest::newRow("stick mounted elsewhere") << "/mnt/stick" << "/dev/sdb1" << "vfat" << false;
    QTest::newRow("whole removable disk") << "/mnt/whole" << "/dev/sdb" << "exfat" << false;
    QTest::newRow("optical drive") << "/mnt/cdrom" << "/dev/sr0" << "iso9660" << false;
    QTest::newRow("optical drive, other type") << "/mnt/dvd" << "/dev/sr0" << "ext2" << false;
    QTest::newRow("anything under /media") << "/media/share" << "//server/share" << "cifs" << false;
    QTest::newRow("memory file system") << "/scratch" << "tmpfs" << "tmpfs" << false;
    QTest::newRow("system folder") << "/proc" << "proc" << "proc" << false;
    QTest::newRow("run folder") << "/run/user/1000" << "tmpfs" << "ext4" << false;
  }
  void fileSystemRootsOfAMachine() {
    QFETCH(QString, root);
    QFETCH(QString, device);
    QFETCH(QString, type);
    QFETCH(bool, searched);
    QTemporaryDir sysfs;
    const auto write = [&](const QString &file, const QByteArray &text) {
      QVERIFY(QDir(sysfs.path()).mkpath(QFileInfo(sysfs.filePath(file)).path()));
      QFile f(sysfs.filePath(file));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(text);
    };
    write("devices/pci0/ata1/block/sda/removable", "0\n");
    write("devices/pci0/ata1/block/sda/sda2/partition", "2\n");
    write("devices/pci0/usb1/block/sdb/removable", "1\n");
    write("devices/pci0/usb1/block/sdb/sdb1/partition", "1\n");
    write("devices/pci0/nvme/block/nvme0n1/removable", "0\n");
    write("devices/pci0/nvme/block/nvme0n1/nvme0n1p3/partition", "3\n");
    write("devices/pci0/ata2/block/sr0/removable", "1\n");
    QVERIFY(QDir(sysfs.path()).mkpath("class/block"));
    for (const char *link : {"sda/sda2", "sda", "sdb/sdb1", "sdb", "nvme0n1/nvme0n1p3", "sr0"}) {
      const QString target = QString::fromLatin1(link);
      const QString disk = target.section(u'/', 0, 0);
      const QString dir = disk.startsWith(QLatin1String("sd")) && disk == QLatin1String("sdb") ? "usb1"
                          : disk.startsWith(QLatin1String("nvme"))                               ? "nvme"
                          : disk == QLatin1String("sr0")                                         ? "ata2"
                                                                                                 : "ata1";
      QVERIFY(QFile::link(sysfs.filePath("devices/pci0/" + dir + "/block/" + target),
                          sysfs.filePath("class/block/" + target.section(u'/', -1))));
    }
    const QList<MountEntry> mounts{{QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4")},
                                   {root, device, type}};
    const QStringList roots = fileSystemRoots(mounts, sysfs.path());
    QCOMPARE(roots.value(0), QStringLiteral("/"));
    QCOMPARE(roots.contains(root), searched);
    QCOMPARE(roots.size(), searched ? 2 : 1);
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
