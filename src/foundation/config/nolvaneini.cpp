#include "foundation/config/nolvaneini.h"

#include "foundation/config/inifile.h"
#include "platform/sys/sysinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

EIniFileException::EIniFileException(const QString &message)
    : std::runtime_error(message.toStdString()), message_(message) {}

namespace hv::config {

namespace {

std::optional<SuiteSearchPlaces> &placesOverride() {
  static std::optional<SuiteSearchPlaces> places;
  return places;
}

const QString kConfigFolder = QStringLiteral("Nolvane.Cfg");
const QString kConfigFile = QStringLiteral("Nolvane.ini");
const QString kMobileFile = QStringLiteral("Rivelle.ini");

// The configuration file below `folder`, found without regard to case.
QString configFileBelow(const QString &folder) {
  const QString found = hv::sys::resolvePathNoCase(folder, kConfigFolder + u'/' + kConfigFile);
  if (found.isEmpty() || !QFileInfo(found).isFile()) return {};
  return QFileInfo(found).absoluteFilePath();
}

QString mobileFileIn(const QString &folder) {
  const QString found = hv::sys::findEntryNoCase(folder, kMobileFile);
  if (found.isEmpty() || !QFileInfo(found).isFile()) return {};
  return QFileInfo(found).absoluteFilePath();
}

QString programFolder() { return QFileInfo(suiteProgramFilePath().trimmed()).absolutePath(); }

qsizetype nameEnd(const QString &item) { return item.indexOf(u'='); }

QString itemName(const QString &item) {
  const qsizetype eq = nameEnd(item);
  return eq < 0 ? QString() : item.left(eq).trimmed();
}

}  // namespace

void setSuiteSearchPlaces(std::optional<SuiteSearchPlaces> places) { placesOverride() = std::move(places); }

QString suiteProgramFilePath() {
  const auto &o = placesOverride();
  if (o && !o->programFilePath.isEmpty()) return o->programFilePath;
  return hv::sys::programFilePath();
}

QString suiteFileSystemRootOf(const QString &path) {
  const auto &o = placesOverride();
  if (o && !o->fileSystemRoot.isEmpty()) return o->fileSystemRoot;
  const QStorageInfo storage(path);
  return storage.isValid() ? storage.rootPath() : QStringLiteral("/");
}

QStringList suiteFileSystemRoots() {
  const auto &o = placesOverride();
  return o ? o->roots : hv::sys::fileSystemRoots();
}

QStringList splitConnectionString(const QString &text) {
  QStringList items;
  QString cur;
  bool afterName = false;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text[i];
    if (c == u';') {
      items << cur;
      cur.clear();
      afterName = false;
      ++i;
      continue;
    }
    cur += c;
    ++i;
    if (c != u'=' || afterName) continue;
    afterName = true;
    while (i < n && text[i] == u' ') cur += text[i++];
    if (i >= n || (text[i] != u'"' && text[i] != u'\'' && text[i] != u'{')) continue;
    // A quoted value runs to its closing quote; a doubled one is part of it.
    const QChar close = text[i] == u'{' ? QChar(u'}') : text[i];
    cur += text[i++];
    while (i < n) {
      const QChar d = text[i++];
      cur += d;
      if (d != close) continue;
      if (i < n && text[i] == close) {
        cur += text[i++];
        continue;
      }
      break;
    }
  }
  if (!cur.isEmpty()) items << cur;
  return items;
}

}  // namespace hv::config

using namespace hv::config;

QString GetNolvaneIniFileName(const QString &AFileName) {
  const QString file = AFileName.trimmed().isEmpty() ? suiteProgramFilePath() : AFileName.trimmed();
  const QString folder = QFileInfo(file).absolutePath().trimmed();

  if (const QString mobile = mobileFileIn(folder); !mobile.isEmpty()) return mobile;

  const qsizetype cut = folder.indexOf(QLatin1String("NOLVANE.APP"), 0, Qt::CaseInsensitive);
  const QString base = cut < 0 ? QDir::currentPath() : folder.left(cut);
  if (const QString found = configFileBelow(base); !found.isEmpty()) return found;

  if (const QString found = configFileBelow(suiteFileSystemRootOf(folder)); !found.isEmpty()) return found;

  for (const QString &root : suiteFileSystemRoots())
    if (const QString found = configFileBelow(root); !found.isEmpty()) return found;

  throw EIniFileException(QStringLiteral("Nolvane.ini not found."));
}

TNolvaneIni::TNolvaneIni(QObject *parent, Loading loading) : QObject(parent), loading_(loading == Loading::Deferred) {
  if (!loading_) Loaded();
}

void TNolvaneIni::Loaded() {
  loading_ = false;
  detectMobile();
  if (!overrideIniFileName_) nolvaneIni_ = GetNolvaneIniFileName(suiteProgramFilePath());
  ReadIniFile();
}

void TNolvaneIni::detectMobile() {
  if (overrideSettings_) return;
  isMobile_ = !mobileFileIn(programFolder()).isEmpty();
}

void TNolvaneIni::ReadIniFile() {
  if (overrideSettings_) return;
  IniFile ini;
  QString error;
  if (!ini.load(nolvaneIni_, &error)) throw EIniFileException(error);
  pagingEnabled_ = ini.readInteger(QStringLiteral("Paging"), QStringLiteral("Enabled"), 0) != 0;
  baseConnectionString_ = ini.readString(QStringLiteral("DataProvider"), QStringLiteral("ConnStr"));
  helpFilePath_ = ini.readString(QStringLiteral("Paths"), QStringLiteral("HelpPath"));
  logFilePath_ = ini.readString(QStringLiteral("Paths"), QStringLiteral("LogPath"));
  libPathUnexpanded_ = ini.readString(QStringLiteral("Paths"), QStringLiteral("LibPath"));
  serverKey_ = ini.readString(QStringLiteral("Server"), QStringLiteral("ServerKey"));
  if (baseConnectionString_.isEmpty())
    throw EIniFileException(QStringLiteral("Database connection information not found in ") + nolvaneIni_ +
                            QStringLiteral(" (DataProvider.ConnStr)"));
}

void TNolvaneIni::setOverrideIniFileName(bool value) {
  const bool was = overrideIniFileName_;
  overrideIniFileName_ = value;
  if (loading_) return;
  detectMobile();
  if (was && !value) {
    nolvaneIni_ = GetNolvaneIniFileName(suiteProgramFilePath());
    ReadIniFile();
  }
}

void TNolvaneIni::setOverrideSettings(bool value) {
  const bool was = overrideSettings_;
  overrideSettings_ = value;
  if (!loading_ && was && !value) ReadIniFile();
}

void TNolvaneIni::setNolvaneIni(const QString &value) {
  if (!overrideIniFileName_) throw std::runtime_error("Cannot set NolvaneIni when OverrideIniFileName is False");
  if (!QFileInfo(value).isFile()) throw EIniFileException(QStringLiteral("File not found: '%1'").arg(value));
  nolvaneIni_ = value;
  if (!loading_) ReadIniFile();
}

template <typename T>
void TNolvaneIni::setOverridden(const char *property, T &field, const T &value) {
  if (!overrideSettings_)
    throw std::runtime_error(std::string("Cannot set ") + property + " when OverrideSettings is False");
  field = value;
}

void TNolvaneIni::setPagingEnabled(bool value) { setOverridden("PagingEnabled", pagingEnabled_, value); }

void TNolvaneIni::setIsMobile(bool value) { setOverridden("IsMobile", isMobile_, value); }

QString TNolvaneIni::ConnectionString() const {
  return ApplyConnectionStringOverlay(baseConnectionString_, connectionStringOverlay_);
}

void TNolvaneIni::setConnectionString(const QString &value) { setOverridden("ConnectionString", baseConnectionString_, value); }

void TNolvaneIni::setHelpFilePath(const QString &value) { setOverridden("HelpFilePath", helpFilePath_, value); }

void TNolvaneIni::setLogFilePath(const QString &value) { setOverridden("LogFilePath", logFilePath_, value); }

void TNolvaneIni::setServerKey(const QString &value) { setOverridden("ServerKey", serverKey_, value); }

void TNolvaneIni::setLibPathUnexpanded(const QString &value) { setOverridden("LibPathUnexpanded", libPathUnexpanded_, value); }

QString TNolvaneIni::LibPath() const {
  const QString &l = libPathUnexpanded_;
  if (l.size() >= 2 && (l.startsWith(QLatin1String("\\\\")) || l.startsWith(QLatin1String("//")) || l[1] == u':'))
    return l;
  const QString folder = QFileInfo(nolvaneIni_).absolutePath();
  QString rel = l;
  rel.replace(u'\\', u'/');
  if (rel.startsWith(u'/')) return QDir::cleanPath(suiteFileSystemRootOf(folder) + rel);
  return QDir::cleanPath(folder + u'/' + rel);
}

QString TNolvaneIni::ApplyConnectionStringOverlay(const QString &Original, const QString &Overlay) {
  QStringList items = splitConnectionString(Original);
  for (const QString &over : splitConnectionString(Overlay)) {
    const QString name = itemName(over);
    if (name.isEmpty()) continue;
    const QString value = over.mid(nameEnd(over) + 1);
    qsizetype at = -1;
    for (qsizetype i = 0; i < items.size() && at < 0; ++i)
      if (itemName(items[i]).compare(name, Qt::CaseInsensitive) == 0) at = i;
    if (!value.isEmpty()) {
      if (at >= 0)
        items[at] = items[at].left(nameEnd(items[at]) + 1) + value;
      else
        items << over;
    } else if (at >= 0) {
      items.removeAt(at);
    }
  }
  return items.join(u';');
}

namespace hv::config {
QString GetLibraryFolder() {
  try {
    TNolvaneIni ini;
    QString folder = ini.LibPath();
    if (folder.isEmpty()) return QString();
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
  } catch (const std::exception &) {
    return QString();
  }
}
}  // namespace hv::config
