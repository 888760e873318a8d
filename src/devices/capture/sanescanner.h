#pragma once
// Scanners through SANE: the scanners the workstation knows, the settings
// a scan is made with (mode, resolution, paper source), and one scan that
// keeps the first page the scanner delivers.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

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

  // Scans and returns the first page; a document feeder's further pages
  // are cancelled. A null picture with `error` set when the scan fails.
  // Runs on any one thread at a time.
  QImage scanFirstPage(QString *error);

 private:
  explicit ScanDevice(void *handle) : handle_(handle) {}
  int optionIndex(const QString &name) const;
  void *handle_ = nullptr;
};

}  // namespace hv::capture
