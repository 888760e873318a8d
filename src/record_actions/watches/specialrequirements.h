#pragma once
// Special requirements of the inmate in view (dietary and others, each
// valid for a period): the "Special Requirement" window with its checks
// (a requirement, a start date, no second requirement of the kind active
// today) and the add, edit and delete actions.
#include <QString>
#include <functional>

#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"
#include "record_actions/bookingcontext.h"

class QPushButton;
namespace hv::ui {
class DBDateTimePicker;
class DBLookupCombo;
class DBMemo;
}  // namespace hv::ui
namespace hv::db {
class DataSet;
}

class TfrmSpecialRequirement : public TOrnThemeForm {
  Q_OBJECT
 public:
  // On the current row of the requirement list (being edited or inserted)
  // of the booking row `bookingKey`.
  TfrmSpecialRequirement(hv::db::DataSet &requirement, const QString &bookingKey, bool requirementEnabled,
                         bool activeRequirement, QWidget *parent = nullptr);
  ~TfrmSpecialRequirement() override;

  hv::ui::DBLookupCombo *cbRequirement = nullptr;
  hv::ui::DBDateTimePicker *dtpStartDate = nullptr, *dtpEndDate = nullptr;
  hv::ui::DBMemo *mmComments = nullptr;
  QPushButton *btnSave = nullptr, *btnCancel = nullptr;

  // Stores the row (the window closes) or tells why not (the window stays).
  std::function<bool()> store;

  // A save found the row deleted by another workstation (and told so):
  // nothing is left to store, the window only shows the officer's values
  // and leaves without asking.
  void RowDeletedElsewhere();
  bool rowDeleted() const { return rowDeleted_; }

  void SaveClick();
  bool CanSave();
  // A date picker's exit: an end date before the start date becomes the
  // start date.
  void DatePickerExit();

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  hv::db::DataSet &requirement_;
  QString bookingKey_;
  bool active_;
  bool rowDeleted_ = false;
  // The requirement follows the booking in view: held, with no save
  // offered, once the booking is found released or deleted elsewhere.
  TViewOnlyHolds following_{this};
};

// The requirement window on the current requirement row; OK posts the row
// (with `alsoWrite` in the same transaction) and gives true, anything else
// cancels its edit or insert.
bool ShowSpecialRequirementDialog(const TBookingActionContext &context, bool requirementEnabled, bool activeRequirement,
                                  const std::function<void()> &alsoWrite = {});

// Rows of other requirements of the same kind active today for the booking row.
bool DuplicateActiveRequirement(TdtmKarrow &karrow, const QString &bookingKey, const QString &requirementKey,
                                const QString &rowKey);

bool AddSpecialRequirementEnabled(const TBookingActionContext &context);
// View mode does not stop it (only a released booking does).
bool EditSpecialRequirementEnabled(const TBookingActionContext &context);
bool DeleteSpecialRequirementEnabled(const TBookingActionContext &context);

// Reopens the list: `activeIndex` 0 requirements active today, 1 the others.
void RefreshSpecialRequirements(const TBookingActionContext &context, int activeIndex);

bool AddSpecialRequirementExecute(const TBookingActionContext &context);
// `activeList`: the list shows the active requirements (their dates may change).
bool EditSpecialRequirementExecute(const TBookingActionContext &context, bool activeList);
bool DeleteSpecialRequirementExecute(const TBookingActionContext &context);
