/*
 * Keeps the owning list of attachment records and the file-name and icon helpers used beside it.
 * The list holds each item through a unique pointer and hands out raw pointers, which stay valid
 * until the item is extracted, replaced or cleared. Unique names are found by probing the file
 * system. File-type icons come from the MIME database and the icon theme.
 */
#include "devices/attachments/utAttachmentInfo.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include "foundation/help/htmlhelp.h"

TNvAttachmentInfo *TNvAttachmentInfoList::Add(std::unique_ptr<TNvAttachmentInfo> item) {
  items_.push_back(std::move(item));
  return items_.back().get();
}

TNvAttachmentInfo *TNvAttachmentInfoList::Insert(int index, std::unique_ptr<TNvAttachmentInfo> item) {
  // An index out of range is clamped, so -5 inserts at the front and Count()+3 appends.
  auto it = items_.insert(items_.begin() + qBound(0, index, Count()), std::move(item));
  return it->get();
}

// Items are matched by address. A pointer that is not one of the list's items gives null and
// leaves the list unchanged.
std::unique_ptr<TNvAttachmentInfo> TNvAttachmentInfoList::Extract(TNvAttachmentInfo *item) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->get() != item) continue;
    std::unique_ptr<TNvAttachmentInfo> out = std::move(*it);
    items_.erase(it);
    return out;
  }
  return nullptr;
}

QString GetTempFolder(bool IncludeDelimiter) { return GetTempDirectory(IncludeDelimiter); }

namespace {

// Where the extension of the name's last part begins (its dot), or -1.
int extensionStart(const QString &name) {
  const int dot = int(name.lastIndexOf(u'.'));
  const int slash = int(name.lastIndexOf(u'/'));
  // A dot before the last slash belongs to a folder, so "a.b/c" has no extension and gives -1.
  return dot > slash ? dot : -1;
}

}  // namespace

QString MakeUniqueFileName(const QString &FileName, bool InTempFolder) {
  const QString first = InTempFolder ? GetTempFolder(true) + FileName : FileName;
  QString name = first;
  const int ext = extensionStart(first);
  // Each try is built from the first name, so suffixes never pile up: with "report.pdf" and
  // "report (2).pdf" both taken, n=2 fails, n=3 gives "report (3).pdf". A symbolic link whose
  // target is gone still counts as taken, because exists() follows the link.
  for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
    name = ext < 0 ? first + QStringLiteral(" (%1)").arg(n)
                   : first.left(ext) + QStringLiteral(" (%1)").arg(n) + first.mid(ext);
  return name;
}

QString CleanFileName(const QString &AFileName) {
  QString s = AFileName;
  for (const QChar c : QStringLiteral("\\/:*?<>|")) s.remove(c);
  return s;
}

bool GetFileTypeIcon(const QString &FileName, QIcon &LargeIcon, QIcon &SmallIcon) {
  const QMimeDatabase db;
  const QFileInfo info(FileName);
  // An existing file is typed by its contents and its name; a name that is not on disk is typed by
  // its extension alone.
  const QMimeType type = info.exists() ? db.mimeTypeForFile(info) : db.mimeTypeForFile(FileName, QMimeDatabase::MatchExtension);
  QIcon icon = QIcon::fromTheme(type.iconName());
  if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
  // An icon file with no themed icon for its type is shown as itself.
  if (icon.isNull() && info.exists() && type.inherits(QStringLiteral("image/vnd.microsoft.icon"))) icon = QIcon(FileName);
  if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
  LargeIcon = icon;
  SmallIcon = icon;
  return !icon.isNull();
}
