#pragma once
// The attachments frame that record screens embed: a tool bar, the grid of
// the owner record's attachments with a file-type icon, the ways to add an
// attachment (a file, the scanner, the clipboard, a web link, the sound
// recorder, a camera), and opening, saving, deleting an attachment and
// editing its comments. Each frame owns its own attachments data module.
//
// Hosts set, in this order: Connection, TableName, AttachedToFKey,
// UserFKey, AccessDelete, EditingEnabled.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "devices/attachments/dmAttachments.h"
#include "foundation/access/nvuseraccesslib.h"
#include "platform/db/sqldialect.h"

class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QToolButton;
class TNvGridSorter;

namespace hv::ui {
class Action;
class DataGrid;
}  // namespace hv::ui

namespace hv::attachments {

// The largest attachment, in bytes, an attachment table can hold: SQL
// Server's varbinary(max) (and image) hold 2,147,483,647 bytes; the
// embedded suite holds what SQLite's value limit leaves after the row's
// other columns (RowReserve bytes for the key, owner, name and dates).
qint64 LargestStorableAttachment(hv::db::Dialect dialect);
// SQLite's limit on one value (and one row) of this library, in bytes.
qint64 SqliteValueLimit();
inline constexpr qint64 SqlServerLargestValue = 2147483647;
inline constexpr qint64 RowReserve = 65536;

}  // namespace hv::attachments

class TfraAttachments : public QWidget {
  Q_OBJECT
 public:
  explicit TfraAttachments(QWidget *parent = nullptr);
  ~TfraAttachments() override;

  // Forwarded to the data module.
  hv::db::Connection *Connection() const { return FdtmAttachments->Connection(); }
  void SetConnection(hv::db::Connection *c) { FdtmAttachments->SetConnection(c); }
  QString TableName() const { return FdtmAttachments->TableName(); }
  void SetTableName(const QString &name) { FdtmAttachments->SetTableName(name); }
  QString AdditionalFieldsForDisplay() const { return FdtmAttachments->AdditionalFieldsForDisplay(); }
  void SetAdditionalFieldsForDisplay(const QString &fields) { FdtmAttachments->SetAdditionalFieldsForDisplay(fields); }
  QString AttachedToFKeyFields() const { return FdtmAttachments->AttachedToFKeyFields(); }
  void SetAttachedToFKeyFields(const QString &fields) { FdtmAttachments->SetAttachedToFKeyFields(fields); }
  QString AttachedToFKey() const { return FdtmAttachments->AttachedToFKey(); }
  // Lists the owner's attachments and updates the actions.
  void SetAttachedToFKey(const QString &keys);
  QString UserFKey() const { return FdtmAttachments->UserFKey(); }
  void SetUserFKey(const QString &key) { FdtmAttachments->SetUserFKey(key); }
  int RecordCount() const { return FdtmAttachments->RecordCount(); }
  TdtmAttachments *dtmAttachments() const { return FdtmAttachments.get(); }

  // The data module's events; OnAttachmentsUpdated comes after the frame
  // has brought its actions up to date.
  std::function<void(hv::db::DataSet &)> &OnAttachmentAdded() { return FdtmAttachments->OnAttachmentAdded; }
  std::function<void(hv::db::DataSet &)> &OnAttachmentBeforeInsert() { return FdtmAttachments->OnAttachmentBeforeInsert; }
  std::function<void(hv::db::DataSet &)> &OnAttachmentBeforeDelete() { return FdtmAttachments->OnAttachmentBeforeDelete; }
  std::function<void()> OnAttachmentsUpdated;

  TNvAccessLevel AccessDelete() const { return FAccessDelete; }
  void SetAccessDelete(TNvAccessLevel level);
  bool EditingEnabled() const { return FEditingEnabled; }
  void SetEditingEnabled(bool enabled);

  // Fires as the add menu opens (a host may hide items).
  std::function<void(TfraAttachments &)> OnBeforeAddPopup;

  // Insert (any shift state) adds from a file and Ctrl+V from the
  // clipboard, while adding is allowed; the key is then consumed.
  bool KeyUp(int key, Qt::KeyboardModifiers modifiers);
  // Focuses the frame, then the grid when it can take the focus.
  void SetFocus();

  // Handlers.
  void tbAddClick();
  void actAddFromFileExecute();
  void actAddImageFromScannerExecute();
  void actAddImageFromClipboardExecute();
  void actAddURLExecute();
  void actSoundExecute();
  void actPictureExecute();
  void actOpenExecute();
  void actSaveAsExecute();
  void actDeleteExecute();
  void actEditCommentsExecute();
  // Reloads the list when the frame is on screen; a hidden frame (on a
  // page that is not shown) does nothing.
  void actRefreshExecute();
  void UpdateActions();

  // Boxes and questions (overridable).
  virtual void ShowInformation(const QString &text);
  virtual void ShowError(const QString &text);
  virtual bool Confirm(const QString &text);
  virtual bool InputFileNameQuery(const QString &caption, const QString &prompt, QString &value);
  virtual bool InputURLQuery(const QString &caption, const QString &prompt, QString &value);
  // False, after telling the officer, when the table cannot hold a file of
  // this size.
  virtual bool CheckAttachmentSize(const QString &FileName, qint64 Size);

  // The controls.
  QToolButton *tbAdd = nullptr;
  QToolButton *tbOpen = nullptr;
  QToolButton *tbSaveAs = nullptr;
  QToolButton *tbDelete = nullptr;
  QToolButton *tbEditComments = nullptr;
  QToolButton *tbRefresh = nullptr;
  hv::ui::DataGrid *wdgrAttachments = nullptr;
  QMenu *pmGridMenu = nullptr;
  QMenu *pmAddSourceMenu = nullptr;
  // The file dialogs, made for each use and gone once closed: a dialog
  // kept would go on watching the folders it showed. Each opens in the
  // folder it was last left in.
  QPointer<QFileDialog> OpenDialog();
  QPointer<QFileDialog> SaveDialog();
  QFrame *pnlProgress = nullptr;
  QLabel *lblProgress = nullptr;
  QProgressBar *ProgressBar = nullptr;
  TNvGridSorter *GridSorter() const { return FGridSorter; }

  // Tool bar and grid-menu commands.
  hv::ui::Action *actAdd = nullptr;
  hv::ui::Action *actOpen = nullptr;
  hv::ui::Action *actSaveAs = nullptr;
  hv::ui::Action *actDelete = nullptr;
  hv::ui::Action *actEditComments = nullptr;
  hv::ui::Action *actRefresh = nullptr;
  // The add menu's items.
  hv::ui::Action *actAddFromFile = nullptr;
  hv::ui::Action *actAddImageFromScanner = nullptr;
  hv::ui::Action *actAddImageFromClipboard = nullptr;
  hv::ui::Action *actAddURL = nullptr;
  hv::ui::Action *actSound = nullptr;
  hv::ui::Action *actPicture = nullptr;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *e) override;

 private:
  bool OnScreen() const;
  // A name for a captured picture: asked until it is a valid file name,
  // then given the extension ".jpg"; false when cancelled.
  bool AskPictureName(const QString &prompt, QString &name);
  // Runs `work` with the hour-glass and the progress panel.
  void WithProgress(const std::function<void(const TNvProgressEvent &)> &work);
  // Runs `work` with the progress panel in one transaction of the
  // connection: all of it is stored, or (on an error, which passes on)
  // none of it.
  void TransferInTransaction(const std::function<void(const TNvProgressEvent &)> &work);
  // A new row holding the picture, in one transaction; the list then
  // shows it.
  void StorePicture(const QByteArray &jpeg, const QString &name);
  bool HasRows() const;
  void ListUpdated();

  std::unique_ptr<TdtmAttachments> FdtmAttachments;
  TNvGridSorter *FGridSorter = nullptr;
  // The folders the file dialogs were last left in.
  QString FOpenFolder, FSaveFolder;
  QPointer<QFileDialog> NewFileDialog(const QString &title, const char *name, QString &folder);
  TNvAccessLevel FAccessDelete = salFull;
  bool FEditingEnabled = true;
  bool sorted_ = false;
};
