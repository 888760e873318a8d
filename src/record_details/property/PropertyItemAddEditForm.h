#pragma once
// The property item form: adds items to a property group one after
// another, or shows one item for editing or read-only. An item has a type,
// a quantity or (cash) an amount, a description, comments and an optional
// photo, and is stored in a container of the group's location, kept by the
// inmate, or (cash) placed in the inmate account. Each save writes its rows
// in one transaction of the jail connection.
#include <QDateTime>
#include <QDialog>
#include <QPoint>

#include <functional>
#include <memory>

#include "record_details/property/PropertyItemCommon.h"

class IReportMaster;
class IUserInformation;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class TPropertyContainerPicker;
class TValidationList;
class TViewOnlyHolds;
namespace hv::db {
class Connection;
}

enum TInputMode { imAdd = 0, imEdit = 1, imViewOnly = 2 };

// Raised while the form is made when the location has no container for a
// new or edited item; the caller shows nothing more.
class EPropertyFormAborted : public std::exception {
 public:
  const char *what() const noexcept override { return "aborted"; }
};

class TfrmPropertyAddEdit : public QDialog {
  Q_OBJECT
 public:
  // The item type that is cash.
  static constexpr int kCashType = 20001;

  TfrmPropertyAddEdit(QWidget *AOwner, IReportMaster *appInfoProvider, IUserInformation *userInfo,
                      const TPropertyGroup &aPropertyGroup, const QPoint &aPositionGuides,
                      std::function<void()> aOnAfterItemAdded, const QString &itemKey, TInputMode aInputMode);
  ~TfrmPropertyAddEdit() override;

  QComboBox *cboItemType = nullptr;
  QSpinBox *spnQuantity = nullptr;
  QDoubleSpinBox *edtCashAmount = nullptr;
  QLineEdit *txtDescription = nullptr;
  QPlainTextEdit *memComments = nullptr;
  QCheckBox *chkKeptByInmate = nullptr, *chkInInmateAccount = nullptr;
  QLabel *imgPhoto = nullptr, *lblNoImage = nullptr, *lblLocation = nullptr;
  QPushButton *btnAddPhoto = nullptr, *btnClearPhoto = nullptr;
  TPropertyContainerPicker *picker = nullptr;
  QPushButton *btnSaveAndAddAnother = nullptr, *btnSaveAndClose = nullptr, *btnCancel = nullptr;
  QStatusBar *statusBar = nullptr;
  QLabel *pnlCount = nullptr, *pnlLastItem = nullptr, *pnlContainer = nullptr;

  TInputMode InputMode() const { return FInputMode; }
  // The photo from a JPEG file (as "Add / Change" loads it); false when the
  // file cannot be read as a picture.
  bool LoadPhotoFile(const QString &fileName);
  bool HasPhoto() const { return !FImage.isEmpty(); }
  // A save found the edited item deleted by someone else.
  bool ItemGone() const { return FItemGone; }
  // A save found the group moved to another location by someone else: the
  // form went over to the group as stored (its location and containers).
  bool GroupMoved() const { return FGroupMoved; }

  // Chooses the photo file for "Add / Change"; tests put their own in.
  static std::function<QString(QWidget *parent)> ChoosePhotoFile;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void buildForm();
  void loadItemTypes();
  // False when the item is no longer stored.
  bool loadItem();
  void itemTypeChanged();
  void keptOrAccountChanged(QCheckBox *changed);
  void setQuantity(int quantity);
  bool isCash() const;
  int itemTypeId() const;
  bool validate();
  // Writes the item; false when nothing was written (a refusal told the
  // officer already).
  bool saveNewItem();
  bool saveEditedItem();
  // The new item's rows, in the save's transaction.
  void insertItem(const QString &key, bool kept, bool cash, int container, const QString &containerName);
  // Runs a save in one transaction of the jail connection with the
  // containers items go `into` held under their record locks; a refusal
  // (or a container another workstation holds) is told, nothing is
  // written, the container lists are read again and the officer's values
  // stay. False then, with the refusal's reason in `refusal`.
  bool inTransactionUnlessRefused(const QList<TPropertyContainer> &into, const std::function<void()> &save,
                                  QString *refusal = nullptr);
  // Takes the edited item's record lock (the form is not made without it).
  void lockItem();
  void writePhoto(hv::db::Connection &tx, bool newRow);
  void saveAndAddAnother();
  void saveAndClose();
  void clearInputs();
  void setInputsEnabled(bool enabled);
  // The group as stored now, after a save found it moved to another
  // location: its location, and the containers offered there (read again
  // by the refused save).
  void followGroupMoved();
  // The booking turned view-only, or a save found the group or the item
  // deleted elsewhere: no save is offered any more, the typed values stay
  // shown and Cancel leaves without asking.
  void offerNoSave();
  void updateLabel();

  IReportMaster *FAppInfoProvider;
  IUserInformation *FUserInfo;
  QString FGroupNumber, FBookNo, FMniNumber;
  int FLocationId;
  QString FLocationCode;
  std::function<void()> FOnAfterItemAdded;
  hv::db::Connection *FDbConnection;
  QPoint FStartingPositionGuides;
  int FEnteredCount = 0;
  QString FLastTypeAndDescription, FLastContainer;
  std::unique_ptr<TValidationList> FValidationRuleList;
  QByteArray FImage;  // the photo's JPEG bytes
  QDateTime FImageTime;
  bool FImageChanged = false;
  bool FItemGone = false;
  bool FGroupMoved = false;
  bool FSaveOffered = true;
  QString FItemKey;
  TInputMode FInputMode;
  int FPreviousQuantity = 1;
  double FPreviousCash = 0;
  // The item as loaded (edit): where it was stored.
  int FLoadedLocationId = 0, FLoadedContainerId = 0;
  // The item's own values as loaded (PropertyItemShownColumns): a save
  // rests on them.
  QVariantMap FLoadedValues;
  std::unique_ptr<TdmPropertyCommon> FCommon;
  // The record lock of the item being edited, held while the form is open
  // (also let go when the form cannot be made).
  struct TItemLock {
    hv::db::Connection *connection = nullptr;
    QString key;
    ~TItemLock();
  };
  std::unique_ptr<TItemLock> FItemLock;
  // The form follows the booking's view-only state while it is open.
  std::unique_ptr<TViewOnlyHolds> FFollowing;
};

// Each makes the form, shows it modally and frees it; false when the form
// could not be opened (no containers, the item gone or being edited
// elsewhere, after telling the officer) or its item was found deleted.
// `groupMoved`, when given, tells whether the form found the group moved
// to another location meanwhile.
bool ShowPropertyItemForAdd(IReportMaster *appInfoProvider, IUserInformation *userInfo, const TPropertyGroup &group,
                            std::function<void()> onAfterItemAdded, const QPoint &positionGuides,
                            bool *groupMoved = nullptr);
bool ShowPropertyItemForEdit(IReportMaster *appInfoProvider, IUserInformation *userInfo, const TPropertyGroup &group,
                             const QString &itemKey, std::function<void()> onAfterItemAdded,
                             const QPoint &positionGuides, bool *groupMoved = nullptr);
bool ShowPropertyItemReadOnly(IReportMaster *appInfoProvider, IUserInformation *userInfo, const TPropertyGroup &group,
                              const QString &itemKey, std::function<void()> onAfterItemAdded,
                              const QPoint &positionGuides);
