#pragma once
// The disciplinary reports of an event: the list of the event's reports
// (the booking data module's qryKRDispln) with adding, viewing or editing,
// deleting and printing a report filled in or blank through the paper
// forms holder. The site's texts of checklist questions 3 and 6 are read
// when the list is made and handed to the editor and to both printouts.
#include <QString>

#include <functional>

#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"

class QPushButton;
namespace hv::ui {
class DataGrid;
}

class TfrmKRDISPLN : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmKRDISPLN(QWidget *parent = nullptr);
  ~TfrmKRDISPLN() override;

  hv::ui::DataGrid *dgrdDispln = nullptr;
  QPushButton *btnAdd = nullptr, *btnEdit = nullptr, *btnDelete = nullptr, *btnClose = nullptr,
              *bbPrintBlankForm = nullptr, *bbPrintReport = nullptr;

  // Shared settings JailIncident/DisciplinaryCheckListQuestion3 and ...6.
  QString xsDisciplinaryCheckListQuestion3, xsDisciplinaryCheckListQuestion6;

  void btnAddClick();
  void btnEditClick();
  void btnDeleteClick();
  void btnCloseClick();
  void bbPrintBlankFormClick();
  void bbPrintReportClick();

  // How the disciplinary report prints: the paper forms holder's filled-in
  // and blank report of qryKRDispln's row with the two question texts;
  // false when the printer's dialog was cancelled (nothing went out).
  // Tests put their own in place.
  using TPrintRoutine = std::function<bool(const QString &question3, const QString &question6)>;
  static TPrintRoutine &PrintWithData();
  static TPrintRoutine &PrintBlank();

 protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  void FormShow();
  void warn(const std::exception &e, const char *handler);
  // The reports follow the booking in view: no longer added or deleted
  // here once it is found released or deleted elsewhere.
  TViewOnlyHolds following_{this};
};

// Shows the list of the event in view modally; the modal result (3 after
// an error).
int ViewDisciplinaryForms();
