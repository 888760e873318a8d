#pragma once
// "Work Log for <name>": the days of work credit of the booking open in
// the record view. An officer with the work-log right (and full access to
// the booking) adds one day or a range of days with the inmate's trusty
// status, deletes one day or all of them; each change commits with its
// audit rows or not at all.
#include <QDate>
#include <QPointer>

#include "booking_data/karrowlookupdialog.h"
#include "foundation/forms/themeforms.h"

class QPushButton;
namespace hv::ui {
class Action;
class ActionButton;
class DataGrid;
}  // namespace hv::ui

class TfrmWorkLog : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmWorkLog(QWidget *parent = nullptr);
  ~TfrmWorkLog() override;

  hv::ui::DataGrid *dbgrdInmateWorkLogs = nullptr;
  hv::ui::Action *actFormCaption, *actInsertDate, *actInsertDateRange, *actDeleteSelectedDate, *actDeleteAll;
  hv::ui::ActionButton *bbInsert, *bbInsertRange, *bbDelete, *bbDeleteAll;
  QPushButton *bbClose = nullptr;
  // "Select Trusty Status" over the active trusty statuses.
  TKarrowLookupDialog dlstSelectTrustyType;

  void actInsertDateExecute();
  void actInsertDateRangeExecute();
  void actDeleteSelectedDateExecute();
  void actDeleteAllExecute();
  // The four actions need the work-log right and full access to the booking.
  bool CanEdit() const;
  // No day of the range has a row yet and the range does not start before
  // the book date; otherwise the reason is shown and the answer is false.
  bool WorkLogDatesAvailable(const QDate &FirstDate, const QDate &LastDate);

 protected:
  void showEvent(QShowEvent *e) override;
  void done(int r) override;

 private:
  void FormCreate();
  void FormShow();
  void FormClose();
  void actFormCaptionUpdate();
  // Inserts one row per day from `first` to `last` with the chosen status,
  // each with its audit row, in one transaction; the list then shows the
  // last new row.
  void InsertDays(const QDate &first, const QDate &last, const QString &status, const QString &description,
                  const QString &auditTable, const QString &note);
  // Deletes the list's current day as the list read it (under its record
  // lock): a day changed since raises the changed message; false when it
  // is gone already.
  bool DeleteShownDay();
  // Asks for the trusty status; false on Cancel.
  bool ChooseTrustyStatus(QString &status, QString &description);
  void ShowError(const QString &procedure);
  // A change that failed: the list shows what is stored, then the error.
  // Called inside the handler of the failure.
  void ShowChangeError(const QString &procedure);
  bool shown_ = false;
};

extern QPointer<TfrmWorkLog> frmWorkLog;

// Opens the work-log window for the booking in use, modally; frees it.
int ShowWorkLog();
