#pragma once
// The recorder's wave files: unsigned 8-bit mono PCM at 22,050 samples per
// second in a RIFF "WAVE" file with a format chunk of 18 bytes, a "fact"
// chunk and the "data" chunk last. A new recording starts from the blank
// file (58 bytes, no samples); samples are appended to the data chunk and
// the RIFF, fact and data sizes are put right after every append, so that
// the file is a valid wave file whenever a recording stops.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace hv::capture {

inline constexpr int kWaveSampleRate = 22050;  // samples (= bytes) per second

// The 58 bytes of an empty recording.
QByteArray blankWave();

// Milliseconds of sound that `bytes` samples last.
qint64 waveBytesToMs(qint64 bytes);
// The sample (byte) at `ms` milliseconds.
qint64 waveMsToBytes(qint64 ms);

// An open wave file of the recorder's format.
class WaveFile {
 public:
  WaveFile() = default;
  ~WaveFile();
  WaveFile(const WaveFile &) = delete;
  WaveFile &operator=(const WaveFile &) = delete;

  // Writes the blank file to `path` (replacing it). False with `error` set
  // when it cannot be written.
  static bool writeBlank(const QString &path, QString *error = nullptr);

  // Opens a file of the recorder's format for appending. False with
  // `error` set when it cannot be opened or is not such a file.
  bool open(const QString &path, QString *error = nullptr);
  void close();
  bool isOpen() const { return file_.isOpen(); }

  // Appends samples and puts the sizes right. False with `error` set when
  // the disk refuses them.
  bool append(const QByteArray &samples, QString *error = nullptr);

  qint64 sampleBytes() const { return dataSize_; }

  // The samples of a wave file of the recorder's format (empty with
  // `error` set when it is none).
  static QByteArray readSamples(const QString &path, QString *error = nullptr);

 private:
  bool writeSizes(QString *error);

  QFile file_;
  qint64 riffSizeAt_ = 4;
  qint64 factAt_ = -1;       // offset of the fact chunk's value, -1 without one
  qint64 dataSizeAt_ = -1;   // offset of the data chunk's size
  qint64 dataStart_ = -1;    // offset of the first sample
  qint64 dataSize_ = 0;
};

}  // namespace hv::capture
