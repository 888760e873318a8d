#pragma once
// The property record of a booking in the record-details window: where a
// property group is stored (location), when and by whom it was received,
// who it was returned to, its comments, and the grid of its items with
// add, view/edit and delete; and the release workflows: items released to
// a person, the whole group released to the inmate or a relative, undone,
// items unreleased, items moved to another container.
//
// The frame edits the booking data module's datasets: qryProperty (the
// group, its current row) and qryPropItems (its items).
#include <QFrame>
#include <QList>
#include <QStringList>

#include <memory>

#include "booking_data/viewonlyholds.h"
#include "record_details/detailframecontrol.h"
#include "record_details/property/PropertyItemCommon.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class TdtmKarrow;
namespace hv::db {
class DataSet;
}
namespace hv::ui {
class Action;
class DataGrid;
class DBDateTimePicker;
class DBEdit;
class DBLookupCombo;
class DBMemo;
class LookupDialog;
}  // namespace hv::ui

class TfraPropertyRec : public QFrame, public IDetailFrameControl {
  Q_OBJECT
 public:
  explicit TfraPropertyRec(QWidget *parent = nullptr);
  ~TfraPropertyRec() override;

  // ---- The host window --------------------------------------------------
  void InitializePropGUI();
  void OnContainerShow(bool inAddMode) override;
  bool OnContainerCloseQuery(int ContainerModalResult) override;
  void OnContainerSetup(QWidget *aParentForm) override;
  void OnContainerAfterHide() override;
  // The item form's callback: the items read again.
  void AfterItemAdded();

  // ---- Screen -------------------------------------------------------------
  QTabWidget *pgcProperty = nullptr;
  QWidget *tsPropertyRecord = nullptr, *tsComments = nullptr;
  QGroupBox *gbPropertyInfo = nullptr, *gbItems = nullptr, *gbRelease = nullptr;
  hv::ui::DBDateTimePicker *dtpRecDate = nullptr, *dtpRecTime = nullptr, *dtpRetDate = nullptr, *dtpRetTime = nullptr;
  hv::ui::DBLookupCombo *cboRecOffName = nullptr, *cboRetOffName = nullptr;
  hv::ui::DBEdit *edtRecOffNo = nullptr, *edtLocation = nullptr, *edtReleasedTo = nullptr, *edtReleaseMni = nullptr,
                 *edtRetOffNo = nullptr;
  QToolButton *btnLocation = nullptr;
  QCheckBox *chkReleaseAll = nullptr;
  hv::ui::DataGrid *grdItems = nullptr;
  hv::ui::DBMemo *memComments = nullptr;
  QMenu *mnuItems = nullptr;

  hv::ui::Action *actEditRecord = nullptr, *actSaveSoFar = nullptr, *actSaveAndExit = nullptr, *actCancel = nullptr,
                 *actAddItems = nullptr, *actDeleteItem = nullptr, *actViewItem = nullptr, *actSelectAll = nullptr,
                 *actClearSelected = nullptr, *actPrint = nullptr, *actSpellCheck = nullptr,
                 *actReleaseSelectedItem = nullptr, *actUnrelease = nullptr, *actReleaseAllProperties = nullptr,
                 *actReleaseToRelative = nullptr, *actReleaseToInmate = nullptr, *actSwapContainer = nullptr,
                 *actChooseLocation = nullptr;

  // ---- Steps the actions run (tests reach the dialogs through them) --------
  // The location dialog's choice (the row of the property locations), as
  // its close-up handles it.
  void LocationChosen(int locationKey, const QString &location, const QString &code);
  // The dialog over the property locations; applies the choice.
  void ChooseLocation();
  // A receiving or returning officer chosen (or the name emptied): the
  // personnel number follows.
  void OfficerChosen(hv::ui::DBLookupCombo *combo, const char *numberField);
  // The group as the item form and the container dialog see it.
  TPropertyGroup CurrentGroup() const;
  // The chosen items (the current one when none is marked), by key.
  QStringList ChosenItemKeys(bool currentWhenNone) const;

  // Unreleases every item of the group and clears its release: the items
  // go back into their containers, refused (TPropertyRefusal) when another inmate's property is in one.
  void GoUnreleasePropertyItems(const QString &sBookno, const QString &sPropertyNo);
  // The containers the group's items are stored in (kept items aside).
  QList<TPropertyContainer> GroupContainers(const QString &sBookno, const QString &sPropertyNo) const;

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  void buildScreen();
  void buildActions();
  // Opens (or closes) the group's fields: the receiving data, location and
  // comments only through Edit Record (`group`), the return data through
  // the release box as well.
  void SetEditable(bool on, bool group = true);
  // Edit Record's rule: the officer may change the group's own data.
  bool MayEditGroup() const;
  // The booking's records may be changed here: neither released nor opened
  // read-only, nor found released or deleted elsewhere since it was shown
  // (nor the group the window shows found deleted elsewhere).
  bool BookingOpen() const;
  // Puts the group into edit for the officer's own command (Edit Record,
  // the release box): its lock taken and the group read again, which must
  // still hold every value the window showed. Changed by another
  // workstation meanwhile: told once, no edit, the group and its items
  // shown as stored; false.
  bool EditGroupAsShown();
  bool Save();
  void CancelEdit();
  void AddItems();
  void ViewItem();
  void DeleteItems();
  void PrintReport();
  void SpellCheck();
  // The checks every release of items makes first (each refusal a warning).
  bool ItemsMayBeReleased() const;
  void ReleaseSelectedItems();
  // The "Release To" cell: the current item released to a person picked
  // in the person index.
  void PickReleaseToPerson();
  void UnreleaseItems();
  void ReleaseAllToggled();
  void ReleaseToInmate();
  void ReleaseToRelative();
  // The group released to that person (no number: none stored) with its
  // unreleased items, or only the items `listed` when given (those the
  // release dialog said it releases), its containers given back and the
  // audit row `note`, in one transaction. False when items stayed held
  // (money the dialog could not release): the group is then not released,
  // and its return date, time and officer stay as stored.
  bool ReleaseGroupTo(const QString &name, const QString &mni, const QString &note,
                      const QStringList *listed = nullptr);
  // After a group release, done or refused: the group and its items as
  // stored, the release box as the group holds it.
  void ShowGroupAsStored(const QString &keepKey);
  bool KeepsGroupEdit() const;
  void SwapContainer();
  // The containers of the booking's items given back where they are empty.
  void GiveContainersBack();
  // The chosen items (marked rows) as release or container-change lines.
  QList<TItemForRelease> CollectItems(bool forRelease, bool all) const;
  void ReloadItems(const QString &keepKey = QString());
  // Locks all items of the group for the scope of `work`; the locks are
  // let go through the record locks' own release, and only then is a
  // refusal met meanwhile told (so that no other workstation is refused
  // while the officer reads it).
  void WithItemsLocked(const std::function<void()> &work);
  // The items `keys` and their group as stored now, read on the jail
  // connection (in the change's transaction, under the items' locks):
  // TPropertyRefusal with the reason when an item is gone, released, moved
  // or otherwise changed since the window showed it, or its group is gone
  // or released.
  // `wholeItem`: also its own values as shown (type, quantity,
  // description, comments, cash), for a change that takes the whole item
  // (its delete).
  void CheckStoredItems(const QStringList &keys, bool wholeItem = false) const;
  // The group as stored now: the reason it can no longer be released
  // (gone, or released by another user), or none.
  QString StoredGroupRefusal() const;
  // Another workstation deleted the window's group (a group being added
  // here is not stored yet).
  bool GroupDeletedElsewhere() const;
  // Runs a change of stored rows; a refusal is told, nothing of the change
  // is written and the window shows the rows as stored. False when refused.
  bool UnlessRefused(const std::function<void()> &change);
  // A refusal told; the window shows the rows as stored. Under the items'
  // locks it waits until they are let go.
  void ShowRefusal(const QString &reason);
  // The group (unless it is being edited here) and its items as stored.
  void ShowAsStored();
  // `tell` now, or once the items' locks are let go when they are held.
  void TellUnlocked(const std::function<void()> &tell);
  // The same with the change in one transaction of the jail connection;
  // the containers items are put `into` are held under their record locks
  // meanwhile (the change claims them in its transaction).
  bool ChangeInTransaction(const std::function<void()> &change, const QList<TPropertyContainer> &into = {});
  bool ReceiptComplete() const;
  bool GroupReleased() const;
  bool HasItems() const;
  bool Editing() const;
  // The group row shows a value in that column.
  bool filled(const char *field) const;
  bool ReceivingOfficerGiven() const;
  bool MovableItemChosen() const;
  bool ReleasedItemChosen() const;
  QString InmateName() const;
  QPoint ItemFormGuide() const;
  void warn(const QString &handler);

  TdtmKarrow &dm_;
  bool editable_ = false;
  TViewOnlyHolds viewOnly_{this};
  // The group another workstation holds: told once, then only shown.
  std::unique_ptr<TLockRefusalHold> groupLock_;
  bool GroupLockRefused() const { return groupLock_ && groupLock_->refused(); }
  hv::ui::LookupDialog *dlgLocations_ = nullptr;
  // While WithItemsLocked holds the items' locks: what is told after.
  int itemsLocked_ = 0;
  QList<std::function<void()>> afterUnlock_;
};
