#pragma once
// Scanners through SANE: the scanners the workstation knows, the settings
// a scan is made with (mode, resolution, paper source), and one scan that
// keeps the first page the scanner delivers.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <QPair>

#include <functional>
#include <memory>

namespace hv::capture {

struct ScanSource {
  QString name;  // SANE's device name ("test:0", "genesys:libusb:001:004")
  QString vendor;
  QString model;
  QString type;
};

// One setting of a scanner: a list of choices (text or numbers) or a
// number in a range; `value` is the scanner's current value as text.
struct ScanSetting {
  QString name;   // "mode", "resolution", "source"
  QString title;  // the scanner's own title
  QString unit;   // "dpi" for the resolution, else empty
  QStringList choices;
  bool isRange = false;
  int minimum = 0;
  int maximum = 0;
  QString value;
  bool readOnly = false;
};

// SANE started for the lifetime of the object.
class SaneSession {
 public:
  SaneSession();
  ~SaneSession();
  SaneSession(const SaneSession &) = delete;
  SaneSession &operator=(const SaneSession &) = delete;

  bool isLoaded() const { return loaded_; }
  // The scanners attached now (empty when SANE did not start).
  QList<ScanSource> sources() const;

 private:
  bool loaded_ = false;
};

// An open scanner.
class ScanDevice {
 public:
  // Null with `error` set (SANE's text) when the scanner cannot be opened.
  static std::unique_ptr<ScanDevice> open(const QString &name, QString *error);
  ~ScanDevice();
  ScanDevice(const ScanDevice &) = delete;
  ScanDevice &operator=(const ScanDevice &) = delete;

  // The mode, resolution and source settings the scanner has, with their
  // current values (its defaults just after opening).
  QList<ScanSetting> settings() const;
  // False with `error` set when the scanner refuses the value.
  bool setValue(const QString &setting, const QString &value, QString *error);

  // Scans and returns the first page; a null picture with `error` set
  // when the scan fails. finishScan() then ends the scan (a document
  // feeder's further pages are cancelled).
  QImage scanFirstPage(QString *error);
  void finishScan();

 private:
  explicit ScanDevice(void *handle) : handle_(handle) {}
  int optionIndex(const QString &name) const;
  void *handle_ = nullptr;
};

// A scan runs in the scanning program (halvern-scan), a process of its
// own beside this program: a scanner's driver starts threads of its own
// for a scan and stops them at any instant when the scan ends, which can
// leave the process they ran in hung (a driver's thread stopped while it
// held one of the C library's locks). The scanning program opens the
// scanner, applies the settings the officer chose, scans, and writes the
// first page (or the scanner's error) to its output; whatever the driver
// leaves behind ends with that process.
//
// Its output: "IMAGE <bytes>\n" followed by the page as PNG, or
// "ERROR <bytes>\n" followed by the error text in UTF-8.
struct ScanResult {
  QImage page;
  QString error;
};

// Reads a complete result from the start of `output`; false while more
// output is needed. A malformed output is a result with an error.
bool readScanResult(const QByteArray &output, ScanResult *result);
// The output that carries `result`.
QByteArray scanResultOutput(const ScanResult &result);

// The scanning program's arguments: the scanner, then each setting to
// apply, in order, as name=value.
QStringList scanArguments(const QString &device, const QList<QPair<QString, QString>> &settings);

// The scanning program's work, given its arguments (see scanArguments):
// the result, written to `writeResult` as soon as it is known, before the
// scanner is let go. Returns the program's exit code.
int runScan(const QStringList &arguments, const std::function<void(const QByteArray &)> &writeResult);

}  // namespace hv::capture
