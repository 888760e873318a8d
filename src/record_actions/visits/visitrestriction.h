#pragma once
// Visitation restrictions of the inmate in view: the restriction dialog
// "Inmate Visitation Restriction", adding, editing and cancelling a
// restriction (a restriction stops visits: the booking's ALLOWVISIT is
// cleared with it and set again when it is cancelled, in one transaction),
// and the visitation status shown beside them.
#include <QDate>
#include <QString>
#include <functional>

#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"
#include "record_actions/bookingcontext.h"

class QLabel;
class QPushButton;
namespace hv::ui {
class DBDateTimePicker;
class DBMemo;
}  // namespace hv::ui
namespace hv::db {
class DataSet;
}

class TfrmVisitRestriction : public TOrnThemeForm {
  Q_OBJECT
 public:
  // On the current row of the restriction log (being edited or inserted).
  explicit TfrmVisitRestriction(hv::db::DataSet &restriction, QWidget *parent = nullptr);

  QLabel *lblExpireDate = nullptr;
  hv::ui::DBDateTimePicker *dtpExpireDate = nullptr;
  hv::ui::DBMemo *mmComment = nullptr;
  QPushButton *btnSave = nullptr, *btnCancel = nullptr;

  void SaveClick();

 private:
  void UpdateSave();
  hv::db::DataSet &restriction_;
  QDate rememberedExpireDate_;
  // The restriction follows the booking in view: held, with no save
  // offered, once the booking is found released or deleted elsewhere.
  TViewOnlyHolds following_{this};
};

// The right JAIL / JAILVISIT / EDITRESTRICTION of the booking side's officer.
QString EditInmateVisitRestrictionAccess(const TBookingActionContext &context);

// "Add &Restriction": editable record, the booking right "FA" and the
// classification or restriction right "FA".
bool AddVisitRestrictionEnabled(const TBookingActionContext &context, const QString &editRestrictionAccess);
// "&Edit Restriction" and "Ca&ncel Restriction": the same with an active
// restriction current in the log.
bool EditVisitRestrictionEnabled(const TBookingActionContext &context, const QString &editRestrictionAccess);

// The actions: refused while the inmate has visitors in the building; the
// change, the booking's ALLOWVISIT and the audit row are written together
// or not at all. True when written.
bool AddVisitRestrictionExecute(const TBookingActionContext &context);
bool EditVisitRestrictionExecute(const TBookingActionContext &context);
bool CancelVisitRestrictionExecute(const TBookingActionContext &context);

// The routines behind them (the log is read again first: at most one
// restriction is active).
bool AddVisitRestriction(const TBookingActionContext &context);
bool EditVisitRestriction(const TBookingActionContext &context);
bool CancelVisitRestriction(const TBookingActionContext &context);

// The visitation status of the booking: image 4 "Visitation Allowed" or
// image 3 "Visitation Restricted". The display remembers what it showed
// and calls `show` only when the value changed.
class TVisitationStatusDisplay {
 public:
  using Show = std::function<void(int imageIndex, const QString &caption)>;
  explicit TVisitationStatusDisplay(Show show) : show_(std::move(show)) {}
  // From ALLOWVISIT of the current booking row.
  void Refresh(const TBookingActionContext &context);
  void Refresh(bool visitationAllowed);
  static int ImageIndex(bool allowed) { return allowed ? 4 : 3; }
  static QString Caption(bool allowed);

 private:
  Show show_;
  int shown_ = -1;  // -1 nothing yet, else 0 / 1
};
