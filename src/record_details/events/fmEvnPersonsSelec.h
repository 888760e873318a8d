#pragma once
// The person dialog of an event's persons involved: the kind of person
// (inmate of the facility, officer, visitor), then a search over the
// matching list; the chosen person is appended to the event's persons.
#include <QDialog>

#include <optional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace hv::db {
class DataSet;
}
namespace hv::ui {
class DataGrid;
struct DataColumn;
}  // namespace hv::ui

// The search dialog of the person dialog: a "search by" choice, the
// search text in capitals, and the list with whole rows selected.
class TwwPersonSearchDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TwwPersonSearchDlg(QWidget *parent = nullptr);
  // The list, its columns and the "search by" choices (field, label).
  void Setup(hv::db::DataSet *list, const QList<hv::ui::DataColumn> &columns,
             const QList<QPair<QString, QString>> &searchBy);
  QComboBox *cboSearchBy = nullptr;
  QLineEdit *edtSearch = nullptr;
  hv::ui::DataGrid *grid = nullptr;
  QPushButton *btnOK = nullptr, *btnCancel = nullptr;

 private:
  void search(const QString &text);
  hv::db::DataSet *list_ = nullptr;
};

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
  void AddSelectedPerson();

  // Inmate "I", officer "O", visitor "V".
  QString PersonType() const;

 private:
  hv::db::DataSet *searchList_ = nullptr;
};

// Creates the dialog for the event, shows it modally and frees it.
int ShowEventPersonsDialog(const QString &eventUniqueKey);
