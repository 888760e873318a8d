#pragma once
// The sound device the recorder records from and plays back on, in the
// recorder's format (unsigned 8-bit mono, 22,050 samples per second).
// The workstation's device goes through Qt Multimedia (QtAudioDevice);
// tests put a device of their own in its place.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace hv::capture {

class AudioDevice : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~AudioDevice() override = default;

  // Starts recording; samples arrive through `captured`. False with
  // `error` set when the device cannot record.
  virtual bool startRecording(QString *error) = 0;
  // Stops recording; the samples still held are delivered first.
  virtual void stopRecording() = 0;

  // Plays `samples`; `finished` comes when all were played. False with
  // `error` set when the device cannot play.
  virtual bool startPlaying(const QByteArray &samples, QString *error) = 0;
  virtual void stopPlaying() = 0;
  // Samples played since startPlaying.
  virtual qint64 playedBytes() const = 0;

 signals:
  void captured(const QByteArray &samples);
  void finished();
};

// The default input and output of the workstation through Qt Multimedia.
class QtAudioDevice : public AudioDevice {
  Q_OBJECT
 public:
  explicit QtAudioDevice(QObject *parent = nullptr);
  ~QtAudioDevice() override;

  bool startRecording(QString *error) override;
  void stopRecording() override;
  bool startPlaying(const QByteArray &samples, QString *error) override;
  void stopPlaying() override;
  qint64 playedBytes() const override;

 private:
  struct Private;
  std::unique_ptr<Private> d;
};

// Makes the device a new recorder uses (the workstation's by default).
using AudioDeviceFactory = std::function<AudioDevice *(QObject *parent)>;
AudioDeviceFactory setAudioDeviceFactory(AudioDeviceFactory factory);
AudioDevice *createAudioDevice(QObject *parent);

}  // namespace hv::capture
