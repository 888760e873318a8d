#pragma once
// Keep-from details: one keep-from entry (current or deleted) with the
// other person's numbers, names, place, the entry's type, comments and
// picture. An officer with the add-keep-from right changes the type, the
// comments and the picture; closing copies type and comments to the
// mirrored entry on the other person's list.
#include <QPointer>

#include "booking_data/viewonlyholds.h"
#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "foundation/forms/themeforms.h"

class QFrame;
class QLabel;
class QPushButton;
class QWidget;
namespace hv::ui {
class Action;
class DBEdit;
class DBImage;
class DBLookupCombo;
class DBMemo;
}  // namespace hv::ui

class TfrmKPFROM : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmKPFROM(QWidget *parent = nullptr);
  ~TfrmKPFROM() override;

  QString xsAddKeepFromAccess;
  QString FCallerUserName;
  QString FKeepFromRecordUniqueKey;
  bool FViewOnlyAccess = false;
  bool FDeleted = false;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJail;
  TNvMSQuery qryKeepFromSelectedRecord, qryKeepFromHistory, qryKeepFromTypes, qryGeneric, qryJailTransLog;
  // The entry shown: the current or the deleted one.
  TNvMSQuery *dsKeepFromSelectedRecord = nullptr;

  QWidget *pnlKeepFromDetails = nullptr;
  hv::ui::DBEdit *edtBookNo = nullptr, *edtMNINo = nullptr, *edtFirstName = nullptr, *edtMiddleName = nullptr,
                 *edtLastName = nullptr, *edtFacility = nullptr, *edtCellNo = nullptr;
  hv::ui::DBLookupCombo *cboKeepFromType = nullptr;
  hv::ui::DBImage *imgPhoto = nullptr;
  QLabel *lblNoPhoto = nullptr;
  hv::ui::DBMemo *redKeepFromComments = nullptr;
  QWidget *pnlDeletedInfo = nullptr;
  hv::ui::DBMemo *edtDeleteReason = nullptr;
  hv::ui::DBEdit *edtDeleteDate = nullptr;
  hv::ui::Action *actChangeKeepFromMNIPicture = nullptr, *actSpellCheck = nullptr;
  QPushButton *bbClose = nullptr;

  // The officer may change the entry (add right "FA", not view-only, the
  // booking in view not found released or deleted elsewhere).
  bool Editable() const;
  void UpdateControls();
  void actChangeKeepFromMNIPictureExecute();
  void actSpellCheckExecute();
  // Writes what changed (and the mirrored entry); true when the dialog
  // may close.
  bool bbCloseClick();

  // Opens the entry (FKeepFromRecordUniqueKey, current or deleted).
  void Load();

  // Shows one keep-from entry; the dialog's modal result.
  static int ViewKPFromRec(const QString &uniqueKey, const QString &callerUserName, bool viewOnly, bool deleted);

 protected:
  void showEvent(QShowEvent *e) override;
  // Esc is no way out of the window.
  void keyPressEvent(QKeyEvent *e) override;

 private:
  void ShowPicture(bool hasPicture);
  QString TextOf(const char *field) const;
  QString FOriginalComments, FOriginalType;
  bool shown_ = false;
  // The entry follows the booking in view: held once it is found released
  // or deleted elsewhere while the window is open.
  TViewOnlyHolds following_{this};
};
