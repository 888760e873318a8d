#pragma once
// The suite configuration file. Every program of the suite reads one
// machine-wide file, Nolvane.Cfg/Nolvane.ini, found from the program's own
// folder; a mobile terminal reads Rivelle.ini beside the program instead.
//
// Finding the file (GetNolvaneIniFileName), for a program in folder F:
//   1. F/Rivelle.ini when it exists;
//   2. else F cut before the first "NOLVANE.APP" (any case) +
//      "Nolvane.Cfg/Nolvane.ini" (a program in /srv/Apps/NOLVANE.APP/Jail
//      reads /srv/Apps/Nolvane.Cfg/Nolvane.ini); without "NOLVANE.APP" in F,
//      "Nolvane.Cfg/Nolvane.ini" below the current folder;
//   3. else "Nolvane.Cfg/Nolvane.ini" at the root (mount point) of the file
//      system that holds F;
//   4. else the same below each root of hv::sys::fileSystemRoots(), in order;
//   5. else EIniFileException "Nolvane.ini not found.".
// Folder and file names are matched without regard to case, as on the
// Windows workstations that share the same folders.
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// A configuration file that cannot be found or read, or lacks what the
// program needs.
class EIniFileException : public std::runtime_error {
 public:
  explicit EIniFileException(const QString &message);
  const QString &message() const { return message_; }
  // Name of the error class, as the exception reporter lists it.
  virtual const char *className() const { return "EIniFileException"; }

 private:
  QString message_;
};

namespace hv::config {

// Where the search for the configuration file looks: the running program's
// file, the root of the file system that holds a folder, and the roots
// searched last. Tests lay out a suite in a temporary folder and point the
// search at it.
struct SuiteSearchPlaces {
  QString programFilePath;  // empty: the running program
  QString fileSystemRoot;   // the root for every folder; empty: the real mount point
  QStringList roots;        // the roots searched last, in order
};
// Replaces the machine's places; std::nullopt restores them.
void setSuiteSearchPlaces(std::optional<SuiteSearchPlaces> places);
QString suiteProgramFilePath();
QString suiteFileSystemRootOf(const QString &path);
QStringList suiteFileSystemRoots();

// Splits a connection string at ";" into its items; a ";" inside a quoted
// value ("...", '...' or {...}) belongs to the value. Empty items between
// two separators are kept, none is added for a trailing separator.
QStringList splitConnectionString(const QString &text);

}  // namespace hv::config

// The path of the configuration file in use for a program file (the running
// program when `AFileName` is empty); EIniFileException when there is none.
QString GetNolvaneIniFileName(const QString &AFileName = QString());

// Reader of the suite configuration file: finds it, reads it once and
// exposes its values. Per-program configuration components derive from it.
class TNolvaneIni : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool OverrideIniFileName READ OverrideIniFileName WRITE setOverrideIniFileName)
  Q_PROPERTY(bool OverrideSettings READ OverrideSettings WRITE setOverrideSettings)
  Q_PROPERTY(bool PagingEnabled READ PagingEnabled WRITE setPagingEnabled)
  Q_PROPERTY(bool IsMobile READ IsMobile WRITE setIsMobile)
  Q_PROPERTY(QString NolvaneIni READ NolvaneIni WRITE setNolvaneIni)
  Q_PROPERTY(QString ConnectionString READ ConnectionString WRITE setConnectionString)
  Q_PROPERTY(QString ConnectionStringOverlay READ ConnectionStringOverlay WRITE setConnectionStringOverlay)
  Q_PROPERTY(QString HelpFilePath READ HelpFilePath WRITE setHelpFilePath)
  Q_PROPERTY(QString LogFilePath READ LogFilePath WRITE setLogFilePath)
  Q_PROPERTY(QString ServerKey READ ServerKey WRITE setServerKey)
  Q_PROPERTY(QString LibPath READ LibPath STORED false)
  Q_PROPERTY(QString LibPathUnexpanded READ LibPathUnexpanded WRITE setLibPathUnexpanded)

 public:
  // Now: the file is found and read at once (a component created in code).
  // Deferred: the owner first restores the override flags and values, as
  // from a saved form, then calls Loaded().
  enum class Loading { Now, Deferred };
  explicit TNolvaneIni(QObject *parent = nullptr, Loading loading = Loading::Now);

  // Runs the loading steps: mobile detection and reading (unless
  // OverrideSettings), discovery (unless OverrideIniFileName).
  virtual void Loaded();

  bool OverrideIniFileName() const { return overrideIniFileName_; }
  void setOverrideIniFileName(bool value);
  bool OverrideSettings() const { return overrideSettings_; }
  void setOverrideSettings(bool value);

  bool PagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool value);
  bool IsMobile() const { return isMobile_; }
  void setIsMobile(bool value);
  QString NolvaneIni() const { return nolvaneIni_; }
  void setNolvaneIni(const QString &value);
  // The base connection string with the overlay laid on it.
  QString ConnectionString() const;
  void setConnectionString(const QString &value);
  QString ConnectionStringOverlay() const { return connectionStringOverlay_; }
  void setConnectionStringOverlay(const QString &value) { connectionStringOverlay_ = value; }
  QString HelpFilePath() const { return helpFilePath_; }
  void setHelpFilePath(const QString &value);
  QString LogFilePath() const { return logFilePath_; }
  void setLogFilePath(const QString &value);
  QString ServerKey() const { return serverKey_; }
  void setServerKey(const QString &value);
  // LibPathUnexpanded as a folder: "\\server\share" and "X:\..." unchanged,
  // a rooted "\Lib" or "/Lib" on the root of the file system that holds the
  // configuration file, anything else relative to the configuration folder.
  QString LibPath() const;
  QString LibPathUnexpanded() const { return libPathUnexpanded_; }
  void setLibPathUnexpanded(const QString &value);

  // `Original` with the items of `Overlay` laid on it: an item with a value
  // sets that name (in place, or appended), an item with an empty value
  // removes the name. Names compare without regard to case.
  static QString ApplyConnectionStringOverlay(const QString &Original, const QString &Overlay);

 protected:
  // Reads the values from the file NolvaneIni (unless OverrideSettings).
  virtual void ReadIniFile();

 private:
  void detectMobile();
  // Sets an overridden value; only while OverrideSettings is on.
  template <typename T>
  void setOverridden(const char *property, T &field, const T &value);

  bool loading_ = false;
  bool overrideIniFileName_ = false;
  bool overrideSettings_ = false;
  bool pagingEnabled_ = false;
  bool isMobile_ = false;
  QString nolvaneIni_;
  QString baseConnectionString_;
  QString connectionStringOverlay_;
  QString helpFilePath_;
  QString logFilePath_;
  QString serverKey_;
  QString libPathUnexpanded_;
};

namespace hv::config {
// The suite's library folder (the configuration file's LibPath) with a
// trailing "/": the only folder outside libraries are loaded from. Empty
// when no configuration file is found.
QString GetLibraryFolder();
}  // namespace hv::config
