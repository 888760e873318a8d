#pragma once
// The person dialog of an event's persons involved: the kind of person
// (inmate of the facility, officer, visitor), then a search over the
// matching list; the chosen person is appended to the event's persons.
#include <QDialog>

#include <optional>

#include "record_details/personsearch.h"

class QPushButton;
class QRadioButton;
namespace hv::db {
class DataSet;
}

class TfrmEvnPersonsSelection : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmEvnPersonsSelection(QWidget *parent = nullptr);
  ~TfrmEvnPersonsSelection() override;

  QString xsEvent_UniqueKey;
  QRadioButton *rbInmate = nullptr, *rbOfficer = nullptr, *rbVisitor = nullptr;
  QPushButton *Button1 = nullptr, *btnCancel = nullptr;
  TwwPersonSearchDlg *wwPersonSearchDlg = nullptr;

  void Button1Click();
  // The search list of the chosen kind of person.
  void SetDatasetOnDlg();
  bool PersonAlreadyOnList();
  // Appends the chosen person to the event's persons and stores it. False
  // when the person was found stored on the event meanwhile (told; nothing
  // added, the dialog stays for another choice).
  bool AddSelectedPerson();

  // Inmate "I", officer "O", visitor "V".
  QString PersonType() const;

 private:
  hv::db::DataSet *searchList_ = nullptr;
};

// Creates the dialog for the event, shows it modally and frees it.
int ShowEventPersonsDialog(const QString &eventUniqueKey);
