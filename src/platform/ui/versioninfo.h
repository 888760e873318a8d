#pragma once
// Version information of program files and the modules loaded in the
// process. The running program's version block comes from the build
// (HALVERN_VERSION) and the application's names; a program may register a
// fuller block. A shared library's version is the one its file name
// carries after ".so." (libQt6Core.so.6.4.2: "6.4.2").
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <stdexcept>

namespace hv::ui {

// The items of a version block, numbered as the program's code reads them.
enum class VersionItem {
  CompanyName = 0,
  FileDescription = 1,
  FileVersion = 2,
  InternalName = 3,
  LegalCopyright = 4,
  LegalTrademarks = 5,
  OriginalFilename = 6,
  ProductName = 7,
  ProductVersion = 8,
  Comments = 9
};
QString versionItemKey(VersionItem item);  // "FileVersion", ...

class VersionInfoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the version block of one file.
class VersionInfo {
 public:
  static constexpr const char *kNotAvailable = "Value Not Available";
  // The program's "DataAccessMethod": the two ways this build reaches the
  // suite's databases.
  static constexpr const char *kDataAccessMethods = "SQL Server (ODBC), embedded suite (SQLite)";

  VersionInfo() = default;
  explicit VersionInfo(const QString &filePath) { setFilePath(filePath); }

  void setFilePath(const QString &filePath);
  QString filePath() const { return path_; }
  bool hasBlock() const { return hasBlock_; }

  // An item or key of the block; "Value Not Available" when the block
  // lacks it. Throws VersionInfoError when the file has no block.
  QString item(VersionItem item) const;
  QString value(const QString &key) const;
  // The same, "Value Not Available" also when the file has no block.
  QString itemOrNotAvailable(VersionItem item) const;
  QString valueOrNotAvailable(const QString &key) const;

  // Registers the block of a file (the running program's, or a file the
  // program knows more about). Keys as versionItemKey() gives them, plus
  // any custom keys.
  static void registerBlock(const QString &filePath, const QMap<QString, QString> &block);
  // The block of the running program as it stands.
  static QMap<QString, QString> programBlock();

 private:
  QString path_;
  bool hasBlock_ = false;
  QMap<QString, QString> block_;
};

// A file's full path with links resolved (the absolute path when the
// file does not exist).
QString expandedFilePath(const QString &path);

// The version a shared library's file name carries ("" when none).
QString versionFromSoname(const QString &fileName);

// One module (program file or shared library) mapped into this process.
struct LoadedModule {
  QString name;      // file name
  QString fullPath;  // as mapped
};
// Modules of this process, in the order they are mapped; throws
// VersionInfoError when the process's map cannot be read. `mapsFile` is
// the map to read ("/proc/self/maps").
QVector<LoadedModule> loadedModules(const QString &mapsFile = QStringLiteral("/proc/self/maps"));

}  // namespace hv::ui
