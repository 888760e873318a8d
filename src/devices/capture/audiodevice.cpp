/*
 * Records from the default sound input and plays to the default sound output through Qt
 * Multimedia, always in the recorder's format. Recording hands each chunk QAudioSource makes
 * readable to captured. Playback streams a copy of the samples through a QBuffer into a QAudioSink
 * and emits finished once the sink idles at the buffer's end. createAudioDevice makes the
 * installed factory's device, or else a QtAudioDevice.
 */
#include "devices/capture/audiodevice.h"

#include "devices/capture/wavefile.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>

namespace hv::capture {
namespace {

QAudioFormat recorderFormat() {
  QAudioFormat f;
  f.setSampleRate(kWaveSampleRate);
  f.setChannelCount(1);
  f.setSampleFormat(QAudioFormat::UInt8);
  return f;
}

AudioDeviceFactory &factory() {
  // Empty by default, which makes createAudioDevice build a QtAudioDevice.
  static AudioDeviceFactory f;
  return f;
}

}  // namespace

struct QtAudioDevice::Private {
  std::unique_ptr<QAudioSource> source;
  QIODevice *input = nullptr;
  std::unique_ptr<QAudioSink> sink;
  QBuffer playBuffer;
  QByteArray playData;
};

QtAudioDevice::QtAudioDevice(QObject *parent) : AudioDevice(parent), d(new Private) {}

QtAudioDevice::~QtAudioDevice() {
  stopRecording();
  stopPlaying();
}

bool QtAudioDevice::startRecording(QString *error) {
  stopRecording();
  const QAudioDevice dev = QMediaDevices::defaultAudioInput();
  if (dev.isNull()) {
    if (error) *error = QStringLiteral("No sound input device is installed.");
    return false;
  }
  d->source = std::make_unique<QAudioSource>(dev, recorderFormat());
  // Pull mode: the returned QIODevice is drained on each readyRead.
  d->input = d->source->start();
  if (!d->input || d->source->error() != QAudio::NoError) {
    if (error) *error = QStringLiteral("The sound input device \"%1\" cannot record.").arg(dev.description());
    d->source.reset();
    d->input = nullptr;
    return false;
  }
  connect(d->input, &QIODevice::readyRead, this, [this] {
    if (d->input) {
      const QByteArray b = d->input->readAll();
      if (!b.isEmpty()) emit captured(b);
    }
  });
  return true;
}

void QtAudioDevice::stopRecording() {
  if (!d->source) return;
  if (d->input) {
    // Samples still buffered are delivered before the source stops, and are dropped only if empty.
    const QByteArray rest = d->input->readAll();
    if (!rest.isEmpty()) emit captured(rest);
    d->input->disconnect(this);
  }
  d->source->stop();
  d->input = nullptr;
  d->source.reset();
}

bool QtAudioDevice::startPlaying(const QByteArray &samples, QString *error) {
  stopPlaying();
  const QAudioDevice dev = QMediaDevices::defaultAudioOutput();
  if (dev.isNull()) {
    if (error) *error = QStringLiteral("No sound output device is installed.");
    return false;
  }
  // The samples are copied into playData, so playback does not depend on the caller's array
  // staying alive.
  d->playData = samples;
  d->playBuffer.setBuffer(&d->playData);
  d->playBuffer.open(QIODevice::ReadOnly);
  d->sink = std::make_unique<QAudioSink>(dev, recorderFormat());
  connect(d->sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State s) {
    // The sink also goes idle when it runs short of data, so the atEnd check keeps finished to the
    // real end of the samples.
    if (s == QAudio::IdleState && d->sink && d->playBuffer.atEnd()) emit finished();
  });
  d->sink->start(&d->playBuffer);
  if (d->sink->error() != QAudio::NoError) {
    if (error) *error = QStringLiteral("The sound output device \"%1\" cannot play.").arg(dev.description());
    stopPlaying();
    return false;
  }
  return true;
}

void QtAudioDevice::stopPlaying() {
  if (d->sink) {
    d->sink->disconnect(this);
    d->sink->stop();
    d->sink.reset();
  }
  d->playBuffer.close();
}

qint64 QtAudioDevice::playedBytes() const {
  // Microseconds are cut to whole milliseconds before conversion, so anything under 1 ms played
  // reports 0 bytes.
  return d->sink ? waveMsToBytes(d->sink->processedUSecs() / 1000) : 0;
}

AudioDeviceFactory setAudioDeviceFactory(AudioDeviceFactory f) {
  // Returns the previous factory. Passing an empty function restores the default device.
  AudioDeviceFactory old = factory();
  factory() = std::move(f);
  return old;
}

AudioDevice *createAudioDevice(QObject *parent) {
  if (factory()) return factory()(parent);
  return new QtAudioDevice(parent);
}

}  // namespace hv::capture
