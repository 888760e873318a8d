#pragma once
// The minor infraction warnings ("tickets") of an event: the list of the
// event's warnings (the booking data module's qryKRTickets) with adding,
// viewing or editing and deleting a warning.
#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"

class QPushButton;
namespace hv::ui {
class DataGrid;
}

class TfrmTicketSelection : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmTicketSelection(QWidget *parent = nullptr);
  ~TfrmTicketSelection() override;

  hv::ui::DataGrid *dgrdTickets = nullptr;
  QPushButton *btnAdd = nullptr, *btnEdit = nullptr, *btnDelete = nullptr, *btnClose = nullptr;

  void btnAddClick();
  void btnEditClick();
  void btnDeleteClick();
  void btnCloseClick();

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void warn(const std::exception &e, const char *handler);
  // The warnings follow the booking in view: no longer added or deleted
  // here once it is found released or deleted elsewhere.
  TViewOnlyHolds following_{this};
};

// Shows the list of the event in view modally; the modal result (3 after
// an error).
int ViewTicketSelection();
