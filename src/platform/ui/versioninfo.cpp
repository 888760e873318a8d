#include "platform/ui/versioninfo.h"

#include "platform/sys/sysinfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace hv::ui {

namespace {

QMap<QString, QMap<QString, QString>> &registry() {
  static QMap<QString, QMap<QString, QString>> r;
  return r;
}

}  // namespace

QString expandedFilePath(const QString &path) {
  const QFileInfo fi(path);
  const QString c = fi.canonicalFilePath();
  return c.isEmpty() ? fi.absoluteFilePath() : c;
}

QString versionItemKey(VersionItem item) {
  switch (item) {
    case VersionItem::CompanyName: return QStringLiteral("CompanyName");
    case VersionItem::FileDescription: return QStringLiteral("FileDescription");
    case VersionItem::FileVersion: return QStringLiteral("FileVersion");
    case VersionItem::InternalName: return QStringLiteral("InternalName");
    case VersionItem::LegalCopyright: return QStringLiteral("LegalCopyright");
    case VersionItem::LegalTrademarks: return QStringLiteral("LegalTrademarks");
    case VersionItem::OriginalFilename: return QStringLiteral("OriginalFilename");
    case VersionItem::ProductName: return QStringLiteral("ProductName");
    case VersionItem::ProductVersion: return QStringLiteral("ProductVersion");
    case VersionItem::Comments: return QStringLiteral("Comments");
  }
  return {};
}

void VersionInfo::registerBlock(const QString &filePath, const QMap<QString, QString> &block) {
  registry()[expandedFilePath(filePath)] = block;
}

QMap<QString, QString> VersionInfo::programBlock() {
  const QString path = expandedFilePath(hv::sys::programFilePath());
  QMap<QString, QString> b;
  b[QStringLiteral("FileVersion")] = QStringLiteral(HALVERN_VERSION);
  b[QStringLiteral("ProductVersion")] = QStringLiteral(HALVERN_VERSION);
  b[QStringLiteral("OriginalFilename")] = QFileInfo(path).fileName();
  b[QStringLiteral("InternalName")] = QFileInfo(path).completeBaseName();
  b[QStringLiteral("FileDescription")] = QCoreApplication::applicationName();
  b[QStringLiteral("DataAccessMethod")] = QLatin1String(kDataAccessMethods);
  if (!QCoreApplication::organizationName().isEmpty()) {
    b[QStringLiteral("ProductName")] = QCoreApplication::organizationName();
    b[QStringLiteral("CompanyName")] = QCoreApplication::organizationName();
  }
  const auto it = registry().constFind(path);
  if (it != registry().constEnd())
    for (auto k = it->constBegin(); k != it->constEnd(); ++k) b[k.key()] = k.value();
  return b;
}

void VersionInfo::setFilePath(const QString &filePath) {
  path_ = filePath;
  block_.clear();
  hasBlock_ = false;
  if (filePath.isEmpty()) return;
  const QString c = expandedFilePath(filePath);
  if (c == expandedFilePath(hv::sys::programFilePath())) {
    block_ = programBlock();
    hasBlock_ = true;
    return;
  }
  const auto it = registry().constFind(c);
  if (it != registry().constEnd()) {
    block_ = *it;
    hasBlock_ = true;
    return;
  }
  const QString v = versionFromSoname(QFileInfo(c).fileName());
  if (!v.isEmpty() && QFileInfo::exists(c)) {
    block_[QStringLiteral("FileVersion")] = v;
    block_[QStringLiteral("ProductVersion")] = v;
    block_[QStringLiteral("OriginalFilename")] = QFileInfo(c).fileName();
    hasBlock_ = true;
  }
}

QString VersionInfo::value(const QString &key) const {
  if (!hasBlock_)
    throw VersionInfoError(QStringLiteral("No version information in \"%1\".").arg(path_).toStdString());
  return block_.value(key, QString::fromLatin1(kNotAvailable));
}

QString VersionInfo::item(VersionItem item) const { return value(versionItemKey(item)); }

QString VersionInfo::valueOrNotAvailable(const QString &key) const {
  return hasBlock_ ? value(key) : QString::fromLatin1(kNotAvailable);
}

QString VersionInfo::itemOrNotAvailable(VersionItem item) const { return valueOrNotAvailable(versionItemKey(item)); }

QString versionFromSoname(const QString &fileName) {
  static const QRegularExpression re(QStringLiteral("\\.so\\.(\\d+(?:\\.\\d+)*)$"));
  const auto m = re.match(fileName);
  return m.hasMatch() ? m.captured(1) : QString();
}

QVector<LoadedModule> loadedModules(const QString &mapsFile) {
  QFile f(mapsFile);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    throw VersionInfoError(QStringLiteral("Cannot read the module list of the process (%1).").arg(f.errorString())
                               .toStdString());
  QVector<LoadedModule> modules;
  QSet<QString> seen;
  // Lines: address perms offset dev inode [path]
  const QString program = expandedFilePath(hv::sys::programFilePath());
  // The map reports no size: read it to its end, line by line.
  const QList<QByteArray> lines = f.readAll().split('\n');
  for (const QByteArray &raw : lines) {
    const QString line = QString::fromLocal8Bit(raw).trimmed();
    const int slash = int(line.indexOf(u'/'));
    if (slash < 0) continue;
    QString path = line.mid(slash);
    if (path.endsWith(QLatin1String(" (deleted)"))) path.chop(10);
    const QString name = QFileInfo(path).fileName();
    const bool library = name.contains(QLatin1String(".so"));
    if (!library && path != program) continue;
    if (seen.contains(path)) continue;
    seen.insert(path);
    modules.push_back({name, path});
  }
  return modules;
}

}  // namespace hv::ui
