#pragma once
// The watch log of the inmate in view: adding a watch and choosing its
// type ("Watch Types"), suspending and resuming it with an officer-log
// entry written together with the watch's flag, and completing it.
#include <QString>
#include <functional>

#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"
#include "record_actions/bookingcontext.h"

class QPlainTextEdit;
class QPushButton;
namespace hv::ui {
class DBLookupCombo;
}
namespace hv::db {
class DataSet;
}

class TfrmWatchType : public TOrnThemeForm {
  Q_OBJECT
 public:
  // On the current row of the watch log (being edited or inserted).
  explicit TfrmWatchType(hv::db::DataSet &watch, QWidget *parent = nullptr);
  ~TfrmWatchType() override;

  hv::ui::DBLookupCombo *cbWatchType = nullptr;
  QPushButton *btnSave = nullptr, *btnCancel = nullptr;

  // "&Save": a type must be chosen; then stores the watch (`store`, when
  // set) and closes with OK; refused, tells why and stays open with the
  // officer's pick.
  void SaveClick();
  void WatchTypeCloseUp();
  // Writes the watch and its audit row, together; raises when refused.
  std::function<void()> store;

 private:
  // The watch follows the booking in view: held, with no save offered,
  // once the booking is found released or deleted elsewhere.
  TViewOnlyHolds following_{this};
};

// The reason of a suspension ("Suspend Watch Log Reason").
class TfrmSuspendWatchLogMemo : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmSuspendWatchLogMemo(QWidget *parent = nullptr);
  QPlainTextEdit *mmReason = nullptr;
  QPushButton *btnOk = nullptr, *btnCancel = nullptr;

 private:
  // Follows the booking in view: the reason typed stays shown, but no
  // suspension is offered once the booking is found released or deleted
  // elsewhere.
  TViewOnlyHolds following_{this};
};

// The watch-type window on the current watch row; its Save posts the row
// (with `alsoWrite`, the audit row, in one transaction) and gives true; a
// refused save is told in the window, which stays with the officer's pick;
// leaving it otherwise cancels the row's edit or insert.
bool ShowWatchTypeDialog(const TBookingActionContext &context, const std::function<void()> &alsoWrite = {});

// "Add &Watch" / "&Edit Watch" / "S&uspend" / "Set Comple&te".
bool AddWatchEnabled(const TBookingActionContext &context);
bool EditWatchEnabled(const TBookingActionContext &context);
bool SuspendWatchEnabled(const TBookingActionContext &context, const QString &suspendWatchAccess);
bool CompleteWatchEnabled(const TBookingActionContext &context, const QString &completeWatchAccess);
// "UnS&uspend" for an enabled action on a suspended watch, else "S&uspend".
QString SuspendWatchCaption(const TBookingActionContext &context, bool enabled);

bool AddWatchExecute(const TBookingActionContext &context);
bool EditWatchExecute(const TBookingActionContext &context);
// Suspends a running watch (asking the reason) or resumes a suspended one:
// the officer-log entry (log code from the shared settings) and the
// watch's flag are written together. True when written.
bool SuspendWatchExecute(const TBookingActionContext &context);
bool CompleteWatchExecute(const TBookingActionContext &context);

// The dorm of the inmate's cell into the officer-log row being written.
void FillLogDormInfo(const TBookingActionContext &context);
