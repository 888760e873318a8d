#pragma once
// Scheduled visits of one visitor row of the inmate in view: the list
// window "Scheduled Visits", the edit window "Scheduled Visit" with its
// checks (a time frame not in the past, no second visit for the visitor in
// the same time frame), and the record view's "Schedule Visits" action.
#include <QDateTime>
#include <QString>

#include <functional>

#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"
#include "record_actions/bookingcontext.h"

class QPushButton;
namespace hv::ui {
class DataGrid;
class DBDateTimePicker;
}  // namespace hv::ui
namespace hv::db {
class DataSet;
}

// Shared setting Karrow/ScheduleMultipleVisitsOptions: how many visits a
// visitor may have scheduled.
enum class TScheduleVisitsOption {
  OnePerPersonPerDay = 0,  // one per visitor person (whichever inmate) per day
  OnePerVisitorRowPerDay = 1,
  OnePerVisitorRowPerDayAndTime = 2
};
TScheduleVisitsOption ScheduleMultipleVisitsOption();

// The time a new scheduled visit is proposed for: the next full hour after
// one hour from `now` (13:40 gives 14:00, 23:30 gives 00:00 of the next day).
QDateTime ProposedVisitStart(const QDateTime &now);

// Scheduled visits (not confirmed no-shows, not the row `rowKey`) that
// stand in the way of a visit of the visitor row `visitKey` at `when`
// under `option`.
int CountConflictingScheduledVisits(TdtmKarrow &karrow, TScheduleVisitsOption option, const QString &visitKey, const QString &rowKey,
                                    const QDateTime &when);

class TfrmScheduledVisitsEdit : public TOrnThemeForm {
  Q_OBJECT
 public:
  // On the current row of `visits` (being edited or inserted).
  TfrmScheduledVisitsEdit(hv::db::DataSet &visits, const QString &visitKey, QWidget *parent = nullptr);

  hv::ui::DBDateTimePicker *dtpVisitDate = nullptr, *dtpVisitTime = nullptr;
  QPushButton *btnSave = nullptr, *btnCancel = nullptr;

  // "&Save": once the checks pass, stores the visit (`store`, when set)
  // and closes with OK; otherwise, or when the store is refused, tells why
  // and stays open with the officer's date and time.
  void SaveClick();
  bool CanSave();
  // Writes the visit and its audit row, together; raises when refused.
  std::function<void()> store;

 private:
  hv::db::DataSet &visits_;
  QString visitKey_;
  // Follows the booking in view: a save refused because the booking was
  // released or deleted elsewhere leaves the window showing the typed
  // visit, with nothing offered to store it.
  TViewOnlyHolds following_{this};
};

class TfrmScheduledVisits : public TOrnThemeForm {
  Q_OBJECT
 public:
  TfrmScheduledVisits(const TBookingActionContext &context, const QString &visitFKey, bool readOnly,
                      QWidget *parent = nullptr);
  ~TfrmScheduledVisits() override;

  hv::ui::DataGrid *dbgScheduledVisits = nullptr;
  QPushButton *btnAdd = nullptr, *btnEdit = nullptr, *btnDelete = nullptr, *btnClose = nullptr;

  void AddClick();
  void EditClick();
  void DeleteClick();

 private:
  void OfferChangesWhileBookingMayChange();
  TBookingActionContext context_;
  QString visitKey_;
  // The visits follow the booking in view: no longer changed here once it
  // is found released or deleted elsewhere while the window is open.
  TViewOnlyHolds following_{this};
};

// The scheduled-visit list of one visitor row (modal).
void ShowScheduledVisits(const TBookingActionContext &context, const QString &visitFKey, bool readOnly);
// The edit window on a new scheduled visit of the visitor row / on the
// current one of qryScheduledVisits. Saved: the row and its audit row are
// written together and true is returned.
bool AddScheduledVisit(const TBookingActionContext &context, const QString &visitFKey);
bool EditScheduledVisit(const TBookingActionContext &context);
// Deletes every scheduled visit of the visitor row, each with its audit
// row, inside the caller's open transaction (a visitor row taken off the
// list takes its scheduled visits with it).
void DeleteScheduledVisitsOfVisitor(const TBookingActionContext &context, const QString &visitFKey);

// The record view's "Sch&edule Visits" action on the current visitor row
// (qryVisit).
bool ScheduleVisitsEnabled(const TBookingActionContext &context);
void ScheduleVisitsExecute(const TBookingActionContext &context);
