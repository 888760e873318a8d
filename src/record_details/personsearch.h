#pragma once
// The search dialog of the person dialogs (event persons, incident
// persons): a "search by" choice, the search text in capitals, the list
// with whole rows selected, and room for buttons of the caller's own (the
// inmate search's "Show Active Inmates" and the like).
#include <QDialog>
#include <QList>
#include <QPair>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
namespace hv::db {
class DataSet;
}
namespace hv::ui {
class DataGrid;
struct DataColumn;
}  // namespace hv::ui

class TwwPersonSearchDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TwwPersonSearchDlg(QWidget *parent = nullptr);
  // The list, its columns and the "search by" choices (field, label).
  void Setup(hv::db::DataSet *list, const QList<hv::ui::DataColumn> &columns,
             const QList<QPair<QString, QString>> &searchBy);
  // Forgets the list (the grid shows nothing).
  void ClearList();
  // A button of the caller's, left of OK and Cancel, `width` pixels wide.
  QPushButton *AddUserButton(const QString &caption, int width);
  QComboBox *cboSearchBy = nullptr;
  QLineEdit *edtSearch = nullptr;
  hv::ui::DataGrid *grid = nullptr;
  QPushButton *btnOK = nullptr, *btnCancel = nullptr;

 private:
  void search(const QString &text);
  hv::db::DataSet *list_ = nullptr;
  QHBoxLayout *buttons_ = nullptr;
  int userButtons_ = 0;
};
