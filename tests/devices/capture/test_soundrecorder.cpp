// The audio recorder fed by a generated tone in place of the microphone:
// the buttons, the wave files it writes (checked with sox), saving under a
// name, and the clock.
#include "devices/capture/audiodevice.h"
#include "devices/capture/fmSoundRcr.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "support/uitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

using namespace hv::capture;

namespace {

// Test double of the sound device: records a 440 Hz tone handed over by
// the test, and keeps what it is asked to play.
class ToneDevice : public AudioDevice {
 public:
  using AudioDevice::AudioDevice;
  bool recording = false;
  bool playing = false;
  QByteArray played;
  qint64 playedSoFar = 0;
  qint64 phase = 0;

  bool startRecording(QString *) override { return recording = true; }
  void stopRecording() override { recording = false; }
  bool startPlaying(const QByteArray &samples, QString *) override {
    played = samples;
    playedSoFar = 0;
    return playing = true;
  }
  void stopPlaying() override { playing = false; }
  qint64 playedBytes() const override { return playedSoFar; }

  // `ms` milliseconds of the tone, as the microphone would deliver them.
  QByteArray feed(qint64 ms) {
    QByteArray b;
    const qint64 n = ms * 22050 / 1000;
    for (qint64 i = 0; i < n; ++i, ++phase)
      b.append(char(quint8(128 + std::lround(100 * std::sin(2 * M_PI * 440 * phase / 22050.0)))));
    emit captured(b);
    return b;
  }
  void finishPlaying() {
    playedSoFar = played.size();
    playing = false;
    emit finished();
  }
};

ToneDevice *tone(TfrmSoundRcr &w) { return static_cast<ToneDevice *>(w.Device()); }

QString enabledButtons(TfrmSoundRcr &w) {
  QStringList on;
  for (QPushButton *b : {w.btnRecord, w.btnAppend, w.btnPlay, w.btnPause, w.btnStop, w.btnClear, w.btnSave})
    if (b->isEnabled()) on << b->text();
  return on.join(u' ');
}

void click(TfrmSoundRcr &w, const QString &caption) {
  QAbstractButton *b = hv::test::findButton(&w, caption);
  QVERIFY2(b && b->isEnabled(), qPrintable(caption));
  QTest::mouseClick(b, Qt::LeftButton);
}

// Records `ms` milliseconds of the tone with Record and Stop.
QByteArray recordTone(TfrmSoundRcr &w, qint64 ms) {
  click(w, "Record");
  const QByteArray fed = tone(w)->feed(ms);
  click(w, "Stop");
  return fed;
}

QByteArray fileBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
quint32 u32(const QByteArray &b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 u16(const QByteArray &b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

QString soxInfo(const QString &option, const QString &file) {
  QProcess p;
  p.start(QStringLiteral("soxi"), {option, file});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

class TestSoundRecorder : public QObject {
  Q_OBJECT
  QTemporaryDir temp;
  hv::capture::AudioDeviceFactory previous;

 private slots:
  void initTestCase() {
    previous = setAudioDeviceFactory([](QObject *parent) { return new ToneDevice(parent); });
  }
  void cleanupTestCase() { setAudioDeviceFactory(previous); }

  void startsFromBlankWave() {
    TfrmSoundRcr w(nullptr, temp.path() + u'/');
    const QByteArray b = fileBytes(w.WorkingFile());
    QCOMPARE(b.size(), 58);
    QCOMPARE(b.left(4), QByteArray("RIFF"));
    QCOMPARE(u32(b, 4), 50u);
    QCOMPARE(b.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(u32(b, 16), 18u);
    QCOMPARE(u16(b, 20), quint16(1));   // PCM
    QCOMPARE(u16(b, 22), quint16(1));   // mono
    QCOMPARE(u32(b, 24), 22050u);
    QCOMPARE(u32(b, 28), 22050u);
    QCOMPARE(u16(b, 32), quint16(1));
    QCOMPARE(u16(b, 34), quint16(8));
    QCOMPARE(b.mid(38, 4), QByteArray("fact"));
    QCOMPARE(u32(b, 42), 4u);
    QCOMPARE(u32(b, 46), 0u);
    QCOMPARE(b.mid(50, 4), QByteArray("data"));
    QCOMPARE(u32(b, 54), 0u);
    QCOMPARE(w.windowTitle(), QStringLiteral("Audio Recorder"));
    QCOMPARE(w.edFilename->text(), QStringLiteral("AudioFile.wav"));
    QVERIFY(QFileInfo(w.Filepath()).fileName().startsWith(QStringLiteral("Audio")));
  }

  void buttons_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("start") << QStringList{} << "Record";
    QTest::newRow("record") << QStringList{"Record"} << "Stop Save";
    QTest::newRow("stop") << QStringList{"Record", "Stop"} << "Record Append Play Clear Save";
    QTest::newRow("append") << QStringList{"Record", "Stop", "Append"} << "Stop Save";
    QTest::newRow("play") << QStringList{"Record", "Stop", "Play"} << "Pause Stop Save";
    QTest::newRow("pause") << QStringList{"Record", "Stop", "Play", "Pause"} << "Play Stop Save";
    QTest::newRow("played to the end") << QStringList{"Record", "Stop", "Play", "end"}
                                       << "Record Append Play Clear Save";
    QTest::newRow("clear") << QStringList{"Record", "Stop", "Clear"} << "Record";
    QTest::newRow("record again") << QStringList{"Record", "Stop", "Clear", "Record"} << "Stop Save";
  }
  void buttons() {
    QFETCH(QStringList, steps);
    QFETCH(QString, enabled);
    TfrmSoundRcr w(nullptr, temp.path() + u'/');
    w.show();
    for (const QString &s : steps) {
      if (s == u"end") {
        tone(w)->finishPlaying();
        continue;
      }
      click(w, s);
      if (s == u"Record" || s == u"Append") tone(w)->feed(300);
    }
    QCOMPARE(enabledButtons(w), enabled);
    QVERIFY(w.btnCancel->isEnabled());
    QVERIFY2(hv::ui::ambiguousShortcuts(&w).isEmpty(), qPrintable(hv::ui::ambiguousShortcuts(&w).join(u'\n')));
  }

  void playsFromTheBar() {
    TfrmSoundRcr w(nullptr, temp.path() + u'/');
    w.show();
    const QByteArray fed = recordTone(w, 2000);
    hv::test::runEventLoop(20);
    QCOMPARE(w.barMedia->maximum(), 2000);
    w.barMedia->setValue(1000);
    QCOMPARE(w.lblTime->text(), QStringLiteral("00:01"));
    click(w, "Play");
    QCOMPARE(tone(w)->played, fed.mid(22050));
  }

  void appendKeepsValidHeader() {
    if (QStandardPaths::findExecutable(QStringLiteral("soxi")).isEmpty())
      QSKIP("sox is not installed (Debian package sox)");
    TfrmSoundRcr w(nullptr, temp.path() + u'/');
    w.show();
    QByteArray fed = recordTone(w, 1000);
    click(w, "Append");
    fed += tone(w)->feed(500);
    fed += tone(w)->feed(1);  // an odd number of samples
    click(w, "Stop");
    const QByteArray b = fileBytes(w.WorkingFile());
    QCOMPARE(b.size(), 58 + fed.size());
    QCOMPARE(u32(b, 4), quint32(b.size() - 8));
    QCOMPARE(u32(b, 46), quint32(fed.size()));
    QCOMPARE(u32(b, 54), quint32(fed.size()));
    QCOMPARE(b.mid(58), fed);
    QCOMPARE(soxInfo(QStringLiteral("-r"), w.WorkingFile()), QStringLiteral("22050"));
    QCOMPARE(soxInfo(QStringLiteral("-c"), w.WorkingFile()), QStringLiteral("1"));
    QCOMPARE(soxInfo(QStringLiteral("-b"), w.WorkingFile()), QStringLiteral("8"));
    QCOMPARE(soxInfo(QStringLiteral("-e"), w.WorkingFile()), QStringLiteral("Unsigned Integer PCM"));
    QCOMPARE(soxInfo(QStringLiteral("-s"), w.WorkingFile()), QString::number(fed.size()));
    hv::test::runEventLoop(20);
    QCOMPARE(w.lblLength->text(), QStringLiteral("00:02"));
  }

  void savesUnderName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension") << "Interview" << "Interview.wav";
    QTest::newRow("other extension") << "Interview.mp3" << "Interview.wav";
    QTest::newRow("default name") << "AudioFile.wav" << "AudioFile.wav";
  }
  void savesUnderName() {
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QString folder;
    {
      TfrmSoundRcr w(nullptr, temp.path() + u'/');
      folder = w.Filepath();
      hv::test::whenModal([&](QWidget *) {
        recordTone(w, 700);
        w.edFilename->setText(typed);
        w.mmComments->setPlainText(QStringLiteral("Statement of the witness"));
        click(w, "Save");
      });
      QCOMPARE(w.exec(), int(hv::ui::mrOk));
      QCOMPARE(w.Filename(), folder + u'/' + saved);
      QCOMPARE(fileBytes(w.Filename()).size(), 58 + 700 * 22050 / 1000);
      QCOMPARE(w.Comments(), QStringLiteral("Statement of the witness"));
    }
    QVERIFY2(!QFileInfo::exists(folder), "the working folder goes with the window");
  }

  void invalidNameStaysOpen() {
    TfrmSoundRcr w(nullptr, temp.path() + u'/');
    hv::ui::ScopedMessageResponder boxes;
    w.show();
    recordTone(w, 100);
    w.edFilename->setText(QStringLiteral("a:b"));
    click(w, "Save");
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY(boxes.texts().first().startsWith(QStringLiteral("A filename cannot contain")));
    QVERIFY(w.isVisible());
    QVERIFY(w.Filename().isEmpty());
  }

  void failedRenameStaysOpen() {
    TfrmSoundRcr w(nullptr, temp.path() + u'/');
    hv::ui::ScopedMessageResponder boxes;
    w.show();
    recordTone(w, 100);
    QVERIFY(QDir().mkpath(w.Filepath() + QStringLiteral("/Taken.wav/inside")));
    w.edFilename->setText(QStringLiteral("Taken"));
    click(w, "Save");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Unable to save the audio file. \n\rPlease check the filename.")});
    QVERIFY(w.isVisible());
    QVERIFY(QFileInfo::exists(w.WorkingFile()));
    QDir(w.Filepath() + QStringLiteral("/Taken.wav")).removeRecursively();
  }

  void saveStaysOffAfterClear() {
    TfrmSoundRcr w(nullptr, temp.path() + u'/');
    w.show();
    recordTone(w, 200);
    click(w, "Clear");
    QVERIFY(!w.btnSave->isEnabled());
    w.edFilename->setText(QStringLiteral("Interview"));
    QVERIFY(!w.btnSave->isEnabled());
    w.edFilename->clear();
    w.edFilename->setText(QStringLiteral("Other"));
    QVERIFY(!w.btnSave->isEnabled());
    click(w, "Record");
    QVERIFY(w.btnSave->isEnabled());
    w.edFilename->clear();
    QVERIFY(!w.btnSave->isEnabled());
  }

  void clock_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("shown");
    QTest::newRow("59.6 s") << qint64(59600) << "01:00";
    QTest::newRow("59.499 s") << qint64(59499) << "00:59";
    QTest::newRow("0") << qint64(0) << "00:00";
    QTest::newRow("61.5 s") << qint64(61500) << "01:02";
    QTest::newRow("99:59") << qint64(99 * 60000 + 59000) << "99:59";
    QTest::newRow("100 minutes wrap") << qint64(100 * 60000) << "00:00";
  }
  void clock() {
    QFETCH(qint64, ms);
    QFETCH(QString, shown);
    QCOMPARE(SoundTimeText(ms), shown);
  }

  void lengthOfARecording() {
    TfrmSoundRcr w(nullptr, temp.path() + u'/');
    w.show();
    recordTone(w, 59600);
    hv::test::runEventLoop(20);
    QCOMPARE(w.lblLength->text(), QStringLiteral("01:00"));
    QCOMPARE(w.lblTime->text(), QStringLiteral("00:00"));
    hv::test::saveScreenshot(&w, QStringLiteral("audio-recorder"));
  }
};

QTEST_MAIN(TestSoundRecorder)
#include "test_soundrecorder.moc"
