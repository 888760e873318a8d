/*
 * Lets the user pick the target container for a set of property items, showing which items can be
 * moved and which cannot. It works on the global dmPropertyCommon, which ShowSwitchContainerDialog
 * creates before building the dialog. The dialog connects that instance, and the container picker
 * lists from it. The switch button follows the picker's selection through the picker's
 * OnValueChanged hook. After the dialog closes, SelectedContainer reports the choice unless the
 * dialog was rejected.
 */
#include "record_details/property/PropertySwitchContainerDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "record_details/property/PropertyDialogParts.h"

TfrmPropertySwitchContainer::TfrmPropertySwitchContainer(QWidget *AOwner, const TPropertyGroup &groupInfo,
                                                         IReportMaster *connectionProvider,
                                                         const QList<TItemForRelease> &Items,
                                                         IUserInformation *aUserInfo)
    : QDialog(AOwner), FUserInfo(aUserInfo), FItemsList(Items) {
  setObjectName(QStringLiteral("frmPropertySwitchContainer"));
  setWindowTitle(QStringLiteral("Switch Container"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  resize(493, 686);
  // Needs dmPropertyCommon set before the dialog is built; the picker below uses the same
  // instance.
  dmPropertyCommon->SetConnection(connectionProvider);
  auto *v = new QVBoxLayout(this);
  auto *inmate = new QLabel(QStringLiteral("Inmate"), this);
  inmate->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; text-decoration: underline;"));
  v->addWidget(inmate);
  lblInmateName = new QLabel(groupInfo.InmateName, this);
  lblInmateName->setObjectName(QStringLiteral("lblInmateName"));
  v->addWidget(lblInmateName);
  auto *search = new QLabel(QStringLiteral("Search for container or select from available containers"), this);
  search->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; text-decoration: underline;"));
  v->addWidget(search);
  picker = new TPropertyContainerPicker(*dmPropertyCommon, QStringLiteral("Unused"), this);
  v->addWidget(picker, 1);
  lists = new TPropertyItemLists(QStringLiteral("Items to move"), QStringLiteral("Can't Be Moved"),
                                 QStringLiteral("moved"), this);
  v->addWidget(lists, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnSwitch = new QPushButton(QStringLiteral("Switch Container"), this);
  btnSwitch->setObjectName(QStringLiteral("btnSwitch"));
  btnSwitch->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  buttons->addWidget(btnSwitch);
  buttons->addWidget(btnCancel);
  v->addLayout(buttons);

  connect(btnSwitch, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // rejected fires for Cancel, Esc and the close box alike, so every way out marks the dialog
  // cancelled and drops the picked container.
  connect(this, &QDialog::rejected, this, [this] {
    cancelled_ = true;
    picker->ClearSelection();
  });
  // The picker's own handler is kept and called first, then the button is updated; replacing the
  // handler outright would lose what the picker does on a change.
  auto previous = picker->FSelectedContainerId.OnValueChanged;
  picker->FSelectedContainerId.OnValueChanged = [this, previous] {
    if (previous) previous();
    updateSwitchButton();
  };
  // The picker is loaded after the hook is installed, so any selection change it makes also
  // reaches the switch button.
  picker->Reload(groupInfo.LocationId, groupInfo.BookingNumber);
  lists->Fill(FItemsList);
  updateSwitchButton();
}

void TfrmPropertySwitchContainer::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  picker->txtSearch->setFocus();
}

void TfrmPropertySwitchContainer::updateSwitchButton() {
  // Enabled only with at least one item counted by the lists and a container picked.
  btnSwitch->setEnabled(lists->ItemCount() > 0 && picker->FSelectedContainerId.HasValue());
}

std::unique_ptr<TContainerInfo> TfrmPropertySwitchContainer::SelectedContainer() const {
  // Value is read only after HasValue, so it cannot raise. The result is nullptr after a rejection
  // or when no container is picked.
  if (cancelled_ || !picker->FSelectedContainerId.HasValue()) return nullptr;
  return std::make_unique<TContainerInfo>(picker->FSelectedContainerId.Value(), picker->SelectedContainerName());
}

std::unique_ptr<TContainerInfo> ShowSwitchContainerDialog(const TPropertyGroup &group,
                                                          IReportMaster *connectionProvider,
                                                          const QList<TItemForRelease> &Items,
                                                          IUserInformation *userInfo) {
  // dm is declared before the dialog, so it is destroyed after the dialog; its destructor then
  // clears the global, which still points at it.
  auto dm = std::make_unique<TdmPropertyCommon>();
  dmPropertyCommon = dm.get();
  TfrmPropertySwitchContainer dialog(QApplication::activeWindow(), group, connectionProvider, Items, userInfo);
  // A rejected dialog returns nothing without asking the picker.
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  return dialog.SelectedContainer();
}
