// The tests' answer to a modal window (hv::test::whenModal): a check that
// fails in its callback ends the test as failed at once. The window it ran
// on closes, and so does every modal window the test opens after it, until
// that test ends; the next test's windows are its own again.
#include <QTest>

#include <QDialog>
#include <QProcess>
#include <QTimer>

#include "support/killchild.h"
#include "support/uitest.h"

namespace {

// What a child process runs: a test whose check fails on a dialog.
class FailingCallback : public QObject {
  Q_OBJECT
 private slots:
  void failsOnTheDialog() {
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Visitor"));
    hv::test::whenModal([](QWidget *w) { QCOMPARE(w->windowTitle(), QStringLiteral("Another window")); });
    dialog.exec();
    qInfo("the dialog closed");
    QDialog second;
    second.exec();
    qInfo("the second dialog closed");
  }
  // The windows of the next test stay open until it closes them.
  void nextTestKeepsItsWindow() {
    QDialog dialog;
    QTimer::singleShot(300, &dialog, &QDialog::accept);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
  }
};

}  // namespace

class TestWhenModal : public QObject {
  Q_OBJECT
 private slots:
  void aFailedCheckInTheCallbackEndsTheTest() {
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without the mend the child would wait for its watchdog.
    env.insert(QStringLiteral("QTEST_FUNCTION_TIMEOUT"), QStringLiteral("30000"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--failing-callback")});
    QVERIFY(child.waitForStarted());
    const bool ended = child.waitForFinished(90000);
    if (!ended) hv::test::killAtOnce(child);
    const QString out = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(ended, qPrintable(out));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(out));
    QVERIFY2(out.contains(QLatin1String("FAIL!  : FailingCallback::failsOnTheDialog() Compared values are not the same")),
             qPrintable(out));
    QVERIFY2(out.contains(QLatin1String("the dialog closed")), qPrintable(out));
    QVERIFY2(out.contains(QLatin1String("the second dialog closed")), qPrintable(out));
    QVERIFY2(out.contains(QLatin1String("PASS   : FailingCallback::nextTestKeepsItsWindow()")), qPrintable(out));
    QCOMPARE(child.exitCode(), 1);  // one test failed
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  QApplication app(argc, argv);
  if (argc >= 2 && QByteArray(argv[1]) == "--failing-callback") {
    FailingCallback t;
    char *own[] = {argv[0]};
    return QTest::qExec(&t, 1, own);
  }
  TestWhenModal t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_whenmodal.moc"
