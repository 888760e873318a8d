#pragma once
// "Arrest Reports": the inmate's arrest reports and served warrants from
// the arrest-report database, the charges and victims of the report in
// view, and the import of the chosen charges (with the report's victims
// and bond decision) into the current case.
#include <QStringList>

#include "foundation/forms/themeforms.h"

class QCheckBox;
class QPushButton;
namespace hv::ui {
class DataGrid;
}

class TfrmKRArrestReports : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmKRArrestReports(QWidget *parent = nullptr);
  ~TfrmKRArrestReports() override;

  hv::ui::DataGrid *dbgArrests = nullptr, *dbgCharges = nullptr, *dbgVictims = nullptr;
  QCheckBox *chkShowImported = nullptr;
  QPushButton *BitBtnImportArrestCharges = nullptr, *btnSelectAllCharges = nullptr, *btnClose = nullptr;

  // The import of the chosen charges (the button and a double-click on a
  // report); false when refused or failed.
  bool BitBtnImportArrestChargesClick();
  void SelectAllCharges();
  void ShowImportedRecords(bool show);

  void done(int r) override;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void SortBy(const QString &field);
  void ShowListsOfTheReport();
  QString FOrder;
  QString FHiddenFilter;
  QStringList FMarkOrder;  // keys of the charges in the order they were marked
};

// Creates the picker, shows it modally and frees it; its modal result (3
// after a warning on an unexpected error).
int ViewArrestReportsList();
