#include "devices/capture/wavefile.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QtEndian>

namespace hv::capture {
namespace {

void putU32(QByteArray &b, quint32 v) {
  char c[4];
  qToLittleEndian(v, c);
  b.append(c, 4);
}
void putU16(QByteArray &b, quint16 v) {
  char c[2];
  qToLittleEndian(v, c);
  b.append(c, 2);
}
quint32 u32At(const QByteArray &b, qint64 at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 u16At(const QByteArray &b, qint64 at) { return qFromLittleEndian<quint16>(b.constData() + at); }

QString notRecorderWave(const QString &path) {
  return QStringLiteral("\"%1\" is not an 8-bit mono wave file of 22,050 samples per second.").arg(path);
}

struct Layout {
  qint64 factAt = -1;
  qint64 dataSizeAt = -1;
  qint64 dataStart = -1;
  qint64 dataSize = 0;
};

// Walks the chunks of a RIFF WAVE header; the data chunk must be the last.
bool parse(const QByteArray &head, qint64 fileSize, Layout &out) {
  if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return false;
  bool formatOk = false;
  qint64 at = 12;
  while (at + 8 <= head.size()) {
    const QByteArray id = head.mid(at, 4);
    const qint64 size = u32At(head, at + 4);
    if (id == "fmt ") {
      if (size < 16 || at + 8 + 16 > head.size()) return false;
      const qint64 f = at + 8;
      formatOk = u16At(head, f) == 1 && u16At(head, f + 2) == 1 && u32At(head, f + 4) == kWaveSampleRate &&
                 u32At(head, f + 8) == kWaveSampleRate && u16At(head, f + 12) == 1 && u16At(head, f + 14) == 8;
    } else if (id == "fact") {
      if (size >= 4) out.factAt = at + 8;
    } else if (id == "data") {
      out.dataSizeAt = at + 4;
      out.dataStart = at + 8;
      out.dataSize = fileSize - out.dataStart;  // the data chunk runs to the end
      return formatOk && out.dataSize >= 0;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace

QByteArray blankWave() {
  QByteArray b;
  b.append("RIFF");
  putU32(b, 50);  // the bytes after this field
  b.append("WAVE");
  b.append("fmt ");
  putU32(b, 18);
  putU16(b, 1);  // PCM
  putU16(b, 1);  // mono
  putU32(b, kWaveSampleRate);
  putU32(b, kWaveSampleRate);  // bytes per second
  putU16(b, 1);                // block alignment
  putU16(b, 8);                // bits per sample
  putU16(b, 0);                // no extra format bytes
  b.append("fact");
  putU32(b, 4);
  putU32(b, 0);
  b.append("data");
  putU32(b, 0);
  return b;
}

qint64 waveBytesToMs(qint64 bytes) { return bytes * 1000 / kWaveSampleRate; }
qint64 waveMsToBytes(qint64 ms) { return ms * kWaveSampleRate / 1000; }

WaveFile::~WaveFile() { close(); }

bool WaveFile::writeBlank(const QString &path, QString *error) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(blankWave()) != 58 || !f.commit()) {
    if (error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, f.errorString());
    return false;
  }
  return true;
}

bool WaveFile::open(const QString &path, QString *error) {
  close();
  file_.setFileName(path);
  if (!file_.open(QIODevice::ReadWrite)) {
    if (error) *error = QStringLiteral("Cannot open \"%1\": %2").arg(path, file_.errorString());
    return false;
  }
  const QByteArray head = file_.read(4096);
  Layout l;
  if (!parse(head, file_.size(), l)) {
    file_.close();
    if (error) *error = notRecorderWave(path);
    return false;
  }
  factAt_ = l.factAt;
  dataSizeAt_ = l.dataSizeAt;
  dataStart_ = l.dataStart;
  dataSize_ = l.dataSize;
  return writeSizes(error);
}

void WaveFile::close() {
  if (file_.isOpen()) file_.close();
}

bool WaveFile::append(const QByteArray &samples, QString *error) {
  if (!file_.isOpen()) {
    if (error) *error = QStringLiteral("No wave file is open.");
    return false;
  }
  if (samples.isEmpty()) return true;
  // A RIFF file holds at most 4 GB; the recorder stops growing it there.
  if (dataStart_ + dataSize_ + samples.size() > qint64(0xFFFFFFFE)) {
    if (error) *error = QStringLiteral("The recording has reached the largest size of a wave file.");
    return false;
  }
  if (!file_.seek(dataStart_ + dataSize_) || file_.write(samples) != samples.size()) {
    if (error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(file_.fileName(), file_.errorString());
    return false;
  }
  dataSize_ += samples.size();
  return writeSizes(error);
}

bool WaveFile::writeSizes(QString *error) {
  auto put = [this](qint64 at, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    return file_.seek(at) && file_.write(c, 4) == 4;
  };
  // The data chunk is the last one, so an odd size needs no pad byte.
  const quint32 riff = quint32(dataStart_ + dataSize_ - 8);
  bool ok = put(riffSizeAt_, riff) && put(dataSizeAt_, quint32(dataSize_));
  if (ok && factAt_ >= 0) ok = put(factAt_, quint32(dataSize_));  // one sample per byte
  ok = ok && file_.flush();
  if (!ok && error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(file_.fileName(), file_.errorString());
  return ok;
}

QByteArray WaveFile::readSamples(const QString &path, QString *error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Cannot open \"%1\": %2").arg(path, f.errorString());
    return {};
  }
  const QByteArray all = f.readAll();
  Layout l;
  if (!parse(all.left(4096), all.size(), l)) {
    if (error) *error = notRecorderWave(path);
    return {};
  }
  const quint32 declared = u32At(all, l.dataSizeAt);
  return all.mid(l.dataStart, qMin<qint64>(declared, l.dataSize));
}

}  // namespace hv::capture
