// The audio recorder through the workstation's real sound path (Qt
// Multimedia on PulseAudio): a PulseAudio server of the test's own with a
// null sink to play into and a 440 Hz sine source to record from. Skipped,
// with the reason, where pulseaudio cannot start.
#include "devices/capture/fmSoundRcr.h"
#include "platform/ui/messagebox.h"
#include "support/uitest.h"

#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// One pulseaudio server serves the whole test case; when skipReason is set, the recording test
// skips with that text instead of failing.
class TestSoundRecorderPulse : public QObject {
  Q_OBJECT
  QTemporaryDir home;
  QProcess server;
  QString skipReason;

 private slots:
  void initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) {
      skipReason = QStringLiteral("pulseaudio is not installed (Debian package pulseaudio)");
      return;
    }
    // The socket lives in the temporary home, and its appearance on disk is taken as the sign that
    // the server is ready.
    const QString socket = home.filePath(QStringLiteral("native"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and XDG_RUNTIME_DIR point at the temporary folder, so the server keeps its runtime
    // files there and not in the user's own.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    server.setProcessEnvironment(env);
    server.setProcessChannelMode(QProcess::MergedChannels);
    // -n keeps the default startup script from loading, so only the three modules given here
    // exist. --exit-idle-time=-1 keeps the server up while idle.
    server.start(QStringLiteral("pulseaudio"),
                 {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                  QStringLiteral("--use-pid-file=no"),
                  QStringLiteral("--load=module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket),
                  QStringLiteral("--load=module-null-sink sink_name=halvern_null"),
                  QStringLiteral("--load=module-sine-source source_name=halvern_tone frequency=440")});
    // waitForStarted only shows that the process launched, not that its modules loaded.
    if (!server.waitForStarted(10000)) {
      skipReason = QStringLiteral("pulseaudio cannot start: ") + server.errorString();
      return;
    }
    // Waits up to 20 s for the socket or for the process to end. Merged channels let readAll below
    // return the server's own exit messages.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket) || server.state() != QProcess::Running, 20000);
    if (server.state() != QProcess::Running) {
      skipReason = QStringLiteral("pulseaudio cannot start: ") + QString::fromLocal8Bit(server.readAll());
      return;
    }
    // The address is set for this process only once the server is known to run, so the recorder's
    // audio client connects to it.
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + socket));
  }
  void cleanupTestCase() {
    if (server.state() == QProcess::Running) {
      server.terminate();
      // If terminate is ignored for 10 s, the server is killed.
      if (!server.waitForFinished(10000)) server.kill();
    }
  }

  void recordsAndPlaysThroughPulseAudio() {
    if (!skipReason.isEmpty()) QSKIP(qPrintable(skipReason));
    QTemporaryDir temp;
    TfrmSoundRcr w(nullptr, temp.path() + u'/');
    // Message boxes from the recorder are captured, and after each step their texts must be empty;
    // any error text becomes the failure message.
    hv::ui::ScopedMessageResponder boxes;
    w.show();
    QTest::mouseClick(w.btnRecord, Qt::LeftButton);
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    QTRY_VERIFY_WITH_TIMEOUT(w.LengthMs() >= 500, 20000);
    QTest::mouseClick(w.btnStop, Qt::LeftButton);
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'\n')));

    QFile f(w.WorkingFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // 58 is the header size read here; 22050 / 2 = 11025 more bytes must follow it.
    QVERIFY(b.size() >= 58 + 22050 / 2);
    // The little-endian 32-bit length at byte 54 must equal every byte after the header; for
    // example, a 11083-byte file must hold 11025.
    QCOMPARE(qFromLittleEndian<quint32>(b.constData() + 54), quint32(b.size() - 58));
    // The sine source is heard: the samples swing well away from silence (128).
    int low = 255, high = 0;
    // Each byte after the header is read as unsigned, so the range runs from 0 to 255.
    for (int i = 58; i < b.size(); ++i) {
      low = qMin(low, int(quint8(b[i])));
      high = qMax(high, int(quint8(b[i])));
    }
    // Silence stays near 128, so a spread above 40 shows the tone was recorded.
    QVERIFY2(high - low > 40, qPrintable(QStringLiteral("%1..%2").arg(low).arg(high)));
    if (!QStandardPaths::findExecutable(QStringLiteral("soxi")).isEmpty()) {
      QProcess soxi;
      // Only when soxi is installed is the sample rate checked against 22050.
      soxi.start(QStringLiteral("soxi"), {QStringLiteral("-r"), w.WorkingFile()});
      soxi.waitForFinished(20000);
      QCOMPARE(soxi.readAllStandardOutput().trimmed(), QByteArray("22050"));
    }

    // Played back into the null sink to its end: Stop is pressed by itself.
    QTest::mouseClick(w.btnPlay, Qt::LeftButton);
    // Play enables Stop. Stop then turns itself off when playback ends, which frees Play and
    // Record again.
    QVERIFY(w.btnStop->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!w.btnStop->isEnabled(), 30000);
    QVERIFY(w.btnPlay->isEnabled());
    QVERIFY(w.btnRecord->isEnabled());
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
  }
};

QTEST_MAIN(TestSoundRecorderPulse)
#include "test_soundrecorder_pulse.moc"
