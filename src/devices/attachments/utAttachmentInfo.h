#pragma once
// One attachment as handed to callers, the owning list of them, the
// file-type icons and the file-name routines used beside them.
#include <QDateTime>
#include <QIcon>
#include <QString>

#include <memory>
#include <vector>

struct TNvAttachmentInfo {
  QString UniqueKey;
  QString FileName;
  qint64 Size = 0;
  QDateTime DateAdded;
  QString Comments;
  QString AddedByFKey;
  QIcon Icon;
};

// Owns its items.
class TNvAttachmentInfoList {
 public:
  using Items = std::vector<std::unique_ptr<TNvAttachmentInfo>>;
  int Count() const { return int(items_.size()); }
  TNvAttachmentInfo *Add(std::unique_ptr<TNvAttachmentInfo> item);
  TNvAttachmentInfo *Insert(int index, std::unique_ptr<TNvAttachmentInfo> item);
  // Takes the item out of the list; the caller owns it.
  std::unique_ptr<TNvAttachmentInfo> Extract(TNvAttachmentInfo *item);
  TNvAttachmentInfo *First() const { return items_.empty() ? nullptr : items_.front().get(); }
  TNvAttachmentInfo *Last() const { return items_.empty() ? nullptr : items_.back().get(); }
  TNvAttachmentInfo *GetItem(int index) const { return items_.at(size_t(index)).get(); }
  void SetItem(int index, std::unique_ptr<TNvAttachmentInfo> item) { items_.at(size_t(index)) = std::move(item); }
  void Clear() { items_.clear(); }

  class TNvAttachmentListEnumerator {
   public:
    explicit TNvAttachmentListEnumerator(Items::const_iterator it) : it_(it) {}
    TNvAttachmentInfo *GetCurrent() const { return it_->get(); }
    TNvAttachmentInfo *operator*() const { return GetCurrent(); }
    TNvAttachmentListEnumerator &operator++() {
      ++it_;
      return *this;
    }
    bool operator!=(const TNvAttachmentListEnumerator &o) const { return it_ != o.it_; }

   private:
    Items::const_iterator it_;
  };
  TNvAttachmentListEnumerator begin() const { return TNvAttachmentListEnumerator(items_.cbegin()); }
  TNvAttachmentListEnumerator end() const { return TNvAttachmentListEnumerator(items_.cend()); }

 private:
  Items items_;
};

// The user's own temporary folder (made private to the user when missing;
// empty when it cannot be had safely), with a trailing "/" when asked.
QString GetTempFolder(bool IncludeDelimiter);

// The name, behind the temporary folder when asked; while a file of that
// name exists, " (2)", " (3)", ... is put before its extension.
QString MakeUniqueFileName(const QString &FileName, bool InTempFolder);

// The name without any of the characters \ / : * ? < > |.
QString CleanFileName(const QString &AFileName);

// The icons of a file's type (from its MIME type and the icon theme; a
// program or an .ico file gives its own kind's icon). False when none.
bool GetFileTypeIcon(const QString &FileName, QIcon &LargeIcon, QIcon &SmallIcon);
