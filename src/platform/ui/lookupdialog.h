#pragma once
// Lookup dialog: the rows of a dataset in a grid with a search box above
// it. Typing in the search box moves to the first row whose search column
// starts with the text (without regard to case). OK (or Enter, or a double
// click) returns the chosen row, on which the dataset then stands; Cancel
// returns nothing and puts the dataset back on the row it was on. With
// several rows allowed, a click marks or unmarks a row.
#include <QDialog>

#include <optional>

#include "platform/db/dataset.h"
#include "platform/ui/datagrid.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace hv::ui {

class LookupDialog : public QDialog {
  Q_OBJECT
 public:
  explicit LookupDialog(QWidget *parent = nullptr);

  void setDataSet(hv::db::DataSet *ds) { grid_->setDataSet(ds); }
  hv::db::DataSet *dataSet() const { return grid_->dataSet(); }
  void setColumns(const QList<DataColumn> &columns);
  // The column searched (its field name); the first column unless set.
  void setSearchField(const QString &fieldName) { searchField_ = fieldName; }
  void setMultiSelect(bool on) { grid_->setMultiSelect(on); }
  // Typed search text shown in capitals (the search itself ignores case).
  void setUpperCaseSearch(bool on) { upperCase_ = on; }
  bool upperCaseSearch() const { return upperCase_; }

  // Shows the dialog modally (opening the dataset when it is closed).
  std::optional<int> execute();
  // The marked rows, in row order (several rows allowed).
  QList<int> selectedRows() const { return grid_->selectedRows(); }

  DataGrid *grid() const { return grid_; }
  QLineEdit *searchEdit() const { return search_; }
  QPushButton *okButton() const { return ok_; }
  QPushButton *cancelButton() const { return cancel_; }

 protected:
  void showEvent(QShowEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void search(const QString &text);
  void updateButtons();

  DataGrid *grid_;
  QLabel *label_;
  QLineEdit *search_;
  QPushButton *ok_;
  QPushButton *cancel_;
  QString searchField_;
  bool upperCase_ = false;
};

}  // namespace hv::ui
