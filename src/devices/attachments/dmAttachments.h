#pragma once
// The attachments of one owner record: the list, new rows, file contents
// moved between disk and the attachment table in pieces of 512,000 bytes,
// saving to files and folders, opening with the desktop's program for the
// file's type, and a small icon per file type.
#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <stdexcept>

#include "devices/attachments/utAttachmentInfo.h"
#include "foundation/db/nvdatasets.h"

class QFile;

// A web link or a file that cannot (or may not) be opened.
class ENvURLOpenError : public std::runtime_error {
 public:
  explicit ENvURLOpenError(const QString &message) : std::runtime_error(message.toStdString()) {}
  QString Message() const { return QString::fromStdString(what()); }
};

// A temporary copy that cannot (or may not) be opened.
class EOSError : public std::runtime_error {
 public:
  explicit EOSError(const QString &message) : std::runtime_error(message.toStdString()) {}
  QString Message() const { return QString::fromStdString(what()); }
};

// Progress of a transfer: the data module, the percentage done, the text.
using TNvProgressEvent = std::function<void(QObject *Sender, quint8 APercentDone, const QString &AMsg)>;

class TdtmAttachments : public QObject {
  Q_OBJECT
 public:
  // Contents move in pieces of this many bytes.
  static constexpr qint64 ChunkSize = 512000;

  explicit TdtmAttachments(QObject *owner = nullptr);
  ~TdtmAttachments() override;  // deletes the temporary copies

  TNvMSQuery *qryAttachmentList;
  TNvMSQuery *qryOneAttachment;
  QList<QIcon> ilAttachmentIcons;  // entry 0: the default icon

  hv::db::Connection *Connection() const { return connection_; }
  void SetConnection(hv::db::Connection *c);
  QString TableName() const { return FTableName; }
  void SetTableName(const QString &name);
  QString AttachedToFKeyFields() const { return FAttachedToFKeyFields; }
  void SetAttachedToFKeyFields(const QString &fields);
  QString AttachedToFKey() const { return FAttachedToFKey; }
  // Rebuilds the list for the owner's key values (";" between them, one
  // per key column); empty closes the list.
  void SetAttachedToFKey(const QString &keys);
  QString AdditionalFieldsForDisplay() const { return FAdditionalFieldsForDisplay; }
  void SetAdditionalFieldsForDisplay(const QString &fields);
  QString UserFKey() const { return FUserFKey; }
  void SetUserFKey(const QString &key) { FUserFKey = key; }
  int RecordCount() const;
  TNvAttachmentInfoList &AttachmentList();
  TNvAttachmentInfo &CurrentAttachment();

  std::function<void(hv::db::DataSet &)> OnAttachmentBeforeInsert, OnAttachmentAdded, OnAttachmentBeforeDelete;
  std::function<void()> OnAttachmentsUpdated;

  // Opens a file or web address with the desktop's program for it; true
  // when one was started. Tests put a recorder here.
  std::function<bool(const QUrl &)> ShellOpen;

  QString CreateAttachmentRecord();
  bool LoadAttachmentFromFile(const QString &AUniqueKey, const QString &AFileName, const TNvProgressEvent &AOnProgress = {});
  bool SaveAttachmentToFile(const QString &AUniqueKey, const QString &AFileName, const TNvProgressEvent &AOnProgress = {});
  bool SaveAttachmentsToFolder(const QStringList &AUniqueKeys, const QString &APath, bool AMakeFileNamesUnique,
                               const TNvProgressEvent &AOnProgress = {});
  bool SaveAttachmentsToFolder(const TNvAttachmentInfoList &AList, const QString &APath, bool AMakeFileNamesUnique,
                               const TNvProgressEvent &AOnProgress = {});
  void OpenAttachment(const QString &AUniqueKey, const TNvProgressEvent &AOnProgress = {});
  QString AddURLAttachment(const QString &AURL);
  // AJPEGImage: the JPEG file's bytes.
  QString AddImageAttachment(const QByteArray &AJPEGImage, const QString &AFileName);
  void RefreshDataSet();
  bool DataSetActive() const;
  bool LocateAttachment(const QString &AUniqueKey);
  static QString CleanFileName(const QString &AFileName) { return ::CleanFileName(AFileName); }
  bool IsVarbinaryField();

  // The list's file-type icon of the current row (an index into
  // ilAttachmentIcons).
  int IconIndex();
  int IconIndexOf(const QString &fileName);
  // The temporary copies made by OpenAttachment.
  const QStringList &TempFiles() const { return FTempFiles; }

 private:
  void ListOpened();
  void RebuildWhere();
  bool OpenHead(const QString &key);
  TNvMSQuery *qryHead;
  bool LoadVarbinary(const QString &key, QFile &file, const TNvProgressEvent &progress);
  bool LoadTextPointer(const QString &key, QFile &file, const TNvProgressEvent &progress);
  bool LoadInPlace(const QString &key, QFile &file, const TNvProgressEvent &progress);
  QString AddInTransaction(const QString &fileName, const QByteArray &contents, const QString &comments);
  void OpenOnDesktop(const QUrl &url);
  QString Table() const;
  void ShowElapsed(const QElapsedTimer &timer);

  hv::db::Connection *connection_ = nullptr;
  QStringList FTempFiles;
  QStringList FHeldTimes;  // told once the caller's transaction committed
  QList<QMetaObject::Connection> FTransactionLinks;
  QHash<QString, int> FIconTypes;
  QString FAttachedToFKey, FAttachedToFKeyFields = QStringLiteral("AttachedToFKey"), FTableName = QStringLiteral("Attachments"),
                           FUserFKey, FAdditionalFieldsForDisplay;
  QStringList FKeyFields{QStringLiteral("AttachedToFKey")}, FKeyValues, FDisplayFields;
  TNvAttachmentInfoList FAttachmentList;
  TNvAttachmentInfo FCurrentAttachment;
  bool FResetQueryForAdditionalDisplayFields = false;
};
