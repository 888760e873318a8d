#include <QtTest>

#include "schemacheck_fixture.h"
#include "support/testsupport.h"

using hv::test::platformScalar;

class TestMakeSuite : public QObject {
  Q_OBJECT
 private:
  struct Run {
    int exitCode = -1;
    QString output;
  };
  static Run run(const QStringList &args) {
    QProcess p;
    p.start(hv::test::binaryDir() + QStringLiteral("/bin/halvern-makesuite"), args);
    Run r;
    if (!p.waitForFinished(120000)) return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return r;
  }

 private slots:
  // Made once, kept on the next run, replaced with --force.
  void makesKeepsAndReplaces() {
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/suite");
    const QString jail = QStringLiteral("Provider=SQLite;Data Source=%1/Nolvane.Cfg/JAIL.db").arg(root);
    Run r = run({QStringLiteral("--suite"), root, QStringLiteral("--movements"), QStringLiteral("300"),
                 QStringLiteral("--facilities"), QStringLiteral("2")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(QFileInfo::exists(root + QStringLiteral("/Nolvane.Cfg/Nolvane.ini")));
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).toInt(), 300);
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT COUNT(*) FROM CFGFACI")).toInt(), 2);

    r = run({QStringLiteral("--suite"), root});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.output.contains(QLatin1String("kept")), qPrintable(r.output));
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).toInt(), 300);

    r = run({QStringLiteral("--suite"), root, QStringLiteral("--force"), QStringLiteral("--empty")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).toInt(), 0);
  }

  void badArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no suite") << QStringList{} << 2;
    QTest::newRow("no facilities") << QStringList{"--suite", "@", "--facilities", "0"} << 2;
    QTest::newRow("movements not a number") << QStringList{"--suite", "@", "--movements", "many"} << 2;
    QTest::newRow("semicolon in the folder") << QStringList{"--suite", "@;x"} << 1;
  }
  void badArguments() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    for (QString &a : args) a.replace(u'@', dir.path() + QStringLiteral("/suite"));
    const Run r = run(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY(r.output.contains(QLatin1String("halvern-makesuite:")));
    QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/suite/Nolvane.Cfg/Nolvane.ini")));
  }
};

QTEST_GUILESS_MAIN(TestMakeSuite)
#include "test_makesuite.moc"
