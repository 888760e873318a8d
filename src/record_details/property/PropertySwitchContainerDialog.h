#pragma once
// "Switch Container": the property items chosen for a container change,
// those that cannot be moved apart, and the target container among the
// containers of the group's location that are free or already used by
// this inmate. Returns the chosen container; the caller moves the items.
#include <QDialog>
#include <QList>

#include <memory>

#include "record_details/property/PropertyItemCommon.h"

class IReportMaster;
class IUserInformation;
class QLabel;
class QPushButton;
class TPropertyContainerPicker;
class TPropertyItemLists;

class TfrmPropertySwitchContainer : public QDialog {
  Q_OBJECT
 public:
  TfrmPropertySwitchContainer(QWidget *AOwner, const TPropertyGroup &groupInfo, IReportMaster *connectionProvider,
                              const QList<TItemForRelease> &Items, IUserInformation *aUserInfo);

  QLabel *lblInmateName = nullptr;
  TPropertyContainerPicker *picker = nullptr;
  TPropertyItemLists *lists = nullptr;
  QPushButton *btnSwitch = nullptr, *btnCancel = nullptr;

  // The chosen container (none after Cancel).
  std::unique_ptr<TContainerInfo> SelectedContainer() const;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void updateSwitchButton();
  IUserInformation *FUserInfo;
  QList<TItemForRelease> FItemsList;
  bool cancelled_ = false;
};

// Shows the dialog; the chosen container (owned by the caller), or none.
std::unique_ptr<TContainerInfo> ShowSwitchContainerDialog(const TPropertyGroup &group,
                                                          IReportMaster *connectionProvider,
                                                          const QList<TItemForRelease> &Items,
                                                          IUserInformation *userInfo);
