#pragma once
// The jurisdiction billing window of a booking: starts a new billing
// period for another jurisdiction, clears the jurisdiction (ending the
// open period) and deletes periods. Each change of the booking row, the
// periods and its audit row commit together or not at all.
#include <QString>

#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace hv::ui {
class DataGrid;
class DateTimePicker;
class DBLookupCombo;
class LookupDialog;
}  // namespace hv::ui
namespace hv::db {
class DataSet;
class RowNotChangedError;
}

class TfrmChangeJurisdiction : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmChangeJurisdiction(QWidget *parent = nullptr);
  ~TfrmChangeJurisdiction() override;

  hv::ui::DBLookupCombo *cbJurisdiction = nullptr;
  hv::ui::DateTimePicker *edtEffectiveDate = nullptr, *edtEffectiveTime = nullptr;
  QPlainTextEdit *mmNewJurisdictionComments = nullptr;
  QPushButton *btnSave = nullptr, *btnCancel = nullptr, *btnSpellCheck = nullptr, *btnEdit = nullptr, *btnSaveChanges = nullptr, *btnClear = nullptr, *btnDelete = nullptr;
  hv::ui::DataGrid *dbgJurisdictionHistory = nullptr;
  // The agency list the history's code column is edited through.
  hv::ui::LookupDialog *dlgJurisdictionCode = nullptr;

  // "&Save": the new period.
  void actSaveExecute();
  // "Clear &Jurisdiction and Terminate Billing".
  void ClearJurisdiction();
  // "&Edit Record": the grid becomes editable until the row changes.
  void EditRecord();
  // "S&ave Changes": the edited history row, and the booking's current
  // jurisdiction when the row is the current period.
  void SaveChanges();
  // "&Delete Record": the history row in the grid.
  void DeleteRecord();
  // The code of the history row in the grid, chosen from the agency list
  // (while the grid is editable); True when a code was chosen.
  bool EditJurisdictionCode();
  // The comments of the history row in the grid ("double-click to view"):
  // read-only, or editable while the grid is editable; True when edited
  // comments were put into the row.
  bool ViewComments();
  // The enabled state of the actions from the rights and the rows.
  void UpdateActions();
  bool RightsComplete() const;
  // Whether the window may change the booking's jurisdiction: not while
  // the booking is only shown (opened for viewing, or held view-only by
  // the record view: released or deleted elsewhere meanwhile), and only
  // with every right.
  bool MayChange() const;

 private:
  void ResetNewJurisdiction();
  void ShowError(const std::exception &e, const QString &handler);
  // A change refused because the booking or its history changed, or the
  // booking went, elsewhere since shown: told once.
  void ShowRefusal(const hv::db::RowNotChangedError &e);
  hv::db::DataSet &Booking() const;

  QString OldJurisdictionCode;
  bool FGridEditable = false;
  // The period's code and name as Edit Record found them: its audit row
  // names them when the edit is saved.
  QString FEditedCode, FEditedName;
  void SetGridEditable(bool on);
  // Follows the booking in view: found released or deleted elsewhere, the
  // window says so in its title and offers no change.
  TViewOnlyHolds following_{this};
};
