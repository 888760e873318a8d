#pragma once
// "Release Inmate Property": which of the chosen property items will be
// released and which cannot be, and to whom they go: a person picked from
// the master name index or a name typed in. Returns the person; the caller
// writes the release.
#include <QDialog>
#include <QList>

#include "record_details/property/PropertyItemCommon.h"

class IUserInformation;
class QLabel;
class QLineEdit;
class QPushButton;
class TPropertyItemLists;

class TfrmPropertyRelease : public QDialog {
  Q_OBJECT
 public:
  TfrmPropertyRelease(QWidget *AOwner, IUserInformation *aUserInfo, const QList<TItemForRelease> &Items,
                      const QString &inmateName);

  QLabel *lblInmateName = nullptr, *lblMni = nullptr;
  QLineEdit *txtReleaseTo = nullptr;
  TPropertyItemLists *lists = nullptr;
  QPushButton *btnPick = nullptr, *btnRelease = nullptr, *btnCancel = nullptr;

  TMniResult ReleaseTo;

  // Pick: the person index, then the person's name from it.
  void PickPerson();

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void updateReleaseButton();
  QString FSelectedMni;
  IUserInformation *FUserInfo;
  QList<TItemForRelease> FItemsList;
};

// Shows the dialog; `result` holds the person after "Release Property",
// an empty name otherwise.
void ShowPropertyReleaseDialog(const QString &inmateName, const QList<TItemForRelease> &Items,
                               IUserInformation *aUserInfo, TMniResult &result);

// The person's name as the release records it ("LAST TITLE, FIRST
// MIDDLE"), read from the master name index; empty when there is no such
// person.
QString PropertyReleasePersonName(const QString &mniNumber);
