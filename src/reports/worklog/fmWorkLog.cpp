/*
 * The work-log window: a grid of the booking's credited days with actions to insert one day,
 * insert a range, delete the selected day and delete all. FormCreate makes a TdtmWorkLog owned by
 * the window and reads the user's edit right. The first show opens the list for the booking row,
 * and closing the window closes it. Each change runs with its audit rows inside InOneTransaction
 * on the module's connection, then the list is refreshed. A failed change refreshes the list
 * before its message is shown.
 */
#include "reports/worklog/fmWorkLog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "booking_data/dmKarrow.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/forms/entrydialogs.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"
#include "reports/inmatedetails/inmatedetails.h"
#include "reports/worklog/dmWorkLog.h"

using hv::db::DataSet;
using namespace hv::ui;
using namespace hv::inmatedetails;

// Set by ShowWorkLog while the window is open; being a QPointer, it becomes null if the window is
// destroyed some other way.
QPointer<TfrmWorkLog> frmWorkLog;

namespace {

// workLog() needs dtmWorkLog to exist, which FormCreate provides.
TdtmKarrow &dm() { return *dtmKarrow; }
DataSet &workLog() { return dtmWorkLog->qryWorkLog_Select; }
// Appended to error texts before the procedure name, giving for example "... / procedure:
// TfrmWorkLog.FormShow".
const QString kProcedure = QStringLiteral(" / procedure: TfrmWorkLog.");

}  // namespace

TfrmWorkLog::TfrmWorkLog(QWidget *parent) : TOrnThemeForm(parent), dlstSelectTrustyType(this) {
  setObjectName(QStringLiteral("frmWorkLog"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
  actFormCaption = new Action(this);
  // The caption action has no button; it retitles the window on each action update cycle.
  actFormCaption->setOnUpdate([this] { actFormCaptionUpdate(); });
  actInsertDate = new Action(QStringLiteral("&Insert Date"), this);
  actInsertDateRange = new Action(QStringLiteral("Insert Date &Range"), this);
  actDeleteSelectedDate = new Action(QStringLiteral("&Delete Selected Date"), this);
  actDeleteAll = new Action(QStringLiteral("Delete &All"), this);
  actInsertDate->setOnExecute([this] { actInsertDateExecute(); });
  actInsertDateRange->setOnExecute([this] { actInsertDateRangeExecute(); });
  actDeleteSelectedDate->setOnExecute([this] { actDeleteSelectedDateExecute(); });
  actDeleteAll->setOnExecute([this] { actDeleteAllExecute(); });
  for (Action *a : {actInsertDate, actInsertDateRange, actDeleteSelectedDate, actDeleteAll}) {
    // Each edit action's enabled state is recomputed from CanEdit on every update, so rights and
    // view-only state can change while the window is open.
    a->setOnUpdate([this, a] { a->setEnabled(CanEdit()); });
    addAction(a);
  }
  addAction(actFormCaption);

  auto *layout = new QVBoxLayout(this);
  dbgrdInmateWorkLogs = new DataGrid(this);
  dbgrdInmateWorkLogs->setObjectName(QStringLiteral("dbgrdInmateWorkLogs"));
  layout->addWidget(dbgrdInmateWorkLogs, 1);
  auto *buttons = new QHBoxLayout;
  bbInsert = new ActionButton(actInsertDate, this);
  bbInsertRange = new ActionButton(actInsertDateRange, this);
  bbDelete = new ActionButton(actDeleteSelectedDate, this);
  bbDeleteAll = new ActionButton(actDeleteAll, this);
  bbClose = new QPushButton(QStringLiteral("&Close"), this);
  for (QPushButton *b : {static_cast<QPushButton *>(bbInsert), static_cast<QPushButton *>(bbInsertRange),
                         static_cast<QPushButton *>(bbDelete), static_cast<QPushButton *>(bbDeleteAll)})
    buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(bbClose);
  layout->addLayout(buttons);
  // Close ends the window with mrOk and is also the form's cancel button.
  connect(bbClose, &QPushButton::clicked, this, [this] { setModalResult(mrOk); });
  setCancelButton(bbClose);

  dlstSelectTrustyType.Caption = QStringLiteral("Select Trusty Status");
  dlstSelectTrustyType.UpperCaseSearch = true;
  dlstSelectTrustyType.Selected = {DataColumn(QStringLiteral("TRUSTY_STATUS"), 7, QStringLiteral("Status")),
                                   DataColumn(QStringLiteral("TRUSTY_STATUS_DESC"), 50, QStringLiteral("Description"))};
  resize(720, 460);
  // A failure in FormCreate is reported, and the window is still built and shown.
  try {
    FormCreate();
  } catch (...) {
    ShowError(QStringLiteral("FormCreate"));
  }
}

TfrmWorkLog::~TfrmWorkLog() = default;

void TfrmWorkLog::FormCreate() {
  // The module is a child of the window, so it lives as long as the window; its destructor clears
  // the global.
  dtmWorkLog = new TdtmWorkLog(this);
  // Without dtmAccess the level is "XX", which is not "FA", so CanEdit is false and every edit
  // action stays disabled.
  dm().xsEditWorkLogAccess = dtmAccess ? dtmAccess->GetAccessLevel(dm().xsKRUserName, QStringLiteral("JAIL"),
                                                                    QStringLiteral("KARROW"), QStringLiteral("EditWorkRecords"))
                                       : QStringLiteral("XX");
  dbgrdInmateWorkLogs->setDataSet(&workLog());
  dbgrdInmateWorkLogs->setColumns({DataColumn(QStringLiteral("WorkLogDate"), 15, QStringLiteral("Days of Work Credit")),
                                   DataColumn(QStringLiteral("TrustyType"), 12, QStringLiteral("Trusty Status")),
                                   DataColumn(QStringLiteral("TrustyTypeDescription"), 50,
                                              QStringLiteral("Trusty Description"))});
  // Without dtmJAILCFG no lookup table is set, and ChooseTrustyStatus refuses while LookupTable is
  // null, so no day can be inserted.
  if (dtmJAILCFG) dlstSelectTrustyType.LookupTable = &dtmJAILCFG->qryFilteredCFGTRUSTYSTATUS;
}

void TfrmWorkLog::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  // FormShow runs only at the first show, not each time the window is shown again.
  if (shown_) return;
  shown_ = true;
  try {
    FormShow();
  } catch (...) {
    ShowError(QStringLiteral("FormShow"));
  }
  // Updating all actions after opening makes the caption and the buttons reflect the opened list.
  Action::updateAll();
}

void TfrmWorkLog::FormShow() {
  workLog().close();
  // The list is always reopened with the BOOKNO of BookingRow, so it shows only that booking's
  // days.
  workLog().paramByName(QStringLiteral("BookNo")).value = BookingRow().fieldByName(QStringLiteral("BOOKNO")).asString();
  workLog().open();
  actFormCaptionUpdate();
}

void TfrmWorkLog::done(int r) {
  try {
    // FormClose runs before the base done(), so the list is closed however the window ends.
    FormClose();
  } catch (...) {
    ShowError(QStringLiteral("FormClose"));
  }
  TOrnThemeForm::done(r);
}

void TfrmWorkLog::FormClose() {
  // Guarded because FormCreate may have failed before the module was made.
  if (dtmWorkLog) workLog().close();
}

void TfrmWorkLog::actFormCaptionUpdate() {
  try {
    DataSet *booking = dm().xsJailTableInUse;
    // Returns quietly when there is no booking, no module or no open booking; the count is 0 while
    // the list is closed, giving "Work Log for <first> <last> - 0 record(s).".
    if (!booking || !dtmWorkLog || !booking->active()) return;
    setWindowTitle(QStringLiteral("Work Log for ") + booking->fieldByName(QStringLiteral("FNAME")).asString() + u' ' +
                   booking->fieldByName(QStringLiteral("LNAME")).asString() + QStringLiteral(" - ") +
                   QString::number(workLog().active() ? workLog().recordCount() : 0) + QStringLiteral(" record(s)."));
  } catch (...) {
    ShowError(QStringLiteral("actFormCaptionUpdate"));
  }
}

bool TfrmWorkLog::CanEdit() const {
  // A booking shown for viewing only credits no days, whatever the rights.
  return dm().xsEditWorkLogAccess == QLatin1String("FA") && dm().xsKRAccessLevel == QLatin1String("FA") &&
         HeldBookingViewOnlyReason().isEmpty();
}

// Must be called from inside a catch handler, since the text comes from std::current_exception.
void TfrmWorkLog::ShowError(const QString &procedure) {
  const QString text = exceptionText(std::current_exception());
  setScreenCursor(Qt::ArrowCursor);
  warningBox(text + kProcedure + procedure);
}

// Refreshes the list first so the grid shows the database's state after the failed change; a
// failure of the refresh is dropped so the original error is the one shown.
void TfrmWorkLog::ShowChangeError(const QString &procedure) {
  try {
    RefreshAndRelocate(&workLog());
  } catch (...) {
  }
  ShowError(procedure);
}

// Two checks in turn on the shared scratch query; each refusal shows its own message and returns
// false.
bool TfrmWorkLog::WorkLogDatesAvailable(const QDate &FirstDate, const QDate &LastDate) {
  TNvMSQuery &q = dm().qryGeneric;
  const QString bookNo = BookingRow().fieldByName(QStringLiteral("BOOKNO")).asString();
  // Closes the scratch query and clears its SQL on every return or throw, so the next user of
  // qryGeneric finds it empty.
  struct Closer {
    TNvMSQuery &q;
    ~Closer() {
      q.close();
      q.setSql({});
    }
  } closer{q};
  // The days already credited in the range.
  OpenScratchQuery(q,
                   QStringLiteral("SELECT COUNT(*) AS Counted FROM WorkLog (NOLOCK)  WHERE BookNo = :BookNo AND "
                                  "dbo.JustTheDate(WorkLogDate) BETWEEN :FirstDate AND :LastDate"),
                   {{QStringLiteral("BookNo"), bookNo},
                    {QStringLiteral("FirstDate"), FirstDate},
                    {QStringLiteral("LastDate"), LastDate}});
  // Any existing row in the range refuses the whole range; the one-day wording is used when both
  // dates are equal.
  if (q.fieldByName(QStringLiteral("Counted")).asInteger() > 0) {
    informationBox(FirstDate != LastDate
                       ? QStringLiteral("The inmate has already been assigned a work log record between the selected "
                                        "dates.  Please select another date range.")
                       : QStringLiteral("The inmate has already been assigned a work log record for the selected date.  "
                                        "Please select another date."));
    return false;
  }
  // Not before the book date, read from the booking's own table (history
  // for a released booking).
  OpenScratchQuery(q,
                   QStringLiteral("SELECT COUNT(*) AS Counted FROM ") + BookingTableInUse() +
                       QStringLiteral(" (NOLOCK)  WHERE BookNo = :BookNo AND ((:FirstDate < dbo.JustTheDate(BookDate)) "
                                      "OR (:LastDate < dbo.JustTheDate(BookDate)))"),
                   {{QStringLiteral("BookNo"), bookNo},
                    {QStringLiteral("FirstDate"), FirstDate},
                    {QStringLiteral("LastDate"), LastDate}});
  // Counts the booking's rows whose book date falls after either chosen date; with book date 3/5,
  // a range 3/4 to 3/6 is refused because 3/4 is earlier.
  if (q.fieldByName(QStringLiteral("Counted")).asInteger() != 0) {
    informationBox(QStringLiteral("A work log entry cannot be added before the inmate's book date.  Please ensure this "
                                  "is the correct inmate."));
    return false;
  }
  return true;
}

// After the dialog closes with a choice, the status and description are read from the lookup
// table's current row, trimmed.
bool TfrmWorkLog::ChooseTrustyStatus(QString &status, QString &description) {
  if (!dlstSelectTrustyType.LookupTable || !dlstSelectTrustyType.Execute(this)) return false;
  status = dlstSelectTrustyType.LookupTable->fieldByName(QStringLiteral("TRUSTY_STATUS")).asString().trimmed();
  description = dlstSelectTrustyType.LookupTable->fieldByName(QStringLiteral("TRUSTY_STATUS_DESC")).asString().trimmed();
  return true;
}

// Inserts one row per day from first to last inclusive, each with its own audit row, inside
// InOneTransaction on the module's connection.
void TfrmWorkLog::InsertDays(const QDate &first, const QDate &last, const QString &status, const QString &description,
                             const QString &auditTable, const QString &note) {
  const QString bookNo = BookingRow().fieldByName(QStringLiteral("BOOKNO")).asString();
  hv::db::Connection &tx = dtmWorkLog->dbJAIL;
  QString lastKey;
  InOneTransaction(tx, [&] {
    for (QDate day = first; day <= last; day = day.addDays(1)) {
      // The key of the latest row is kept so the list can be placed on the last inserted day after
      // the refresh.
      lastKey = GenerateUniqueKey();
      // Each day is stored at midnight, and the audit row records it as M/d/yyyy.
      const QDateTime stamp(day, QTime(0, 0));
      tx.execute(QStringLiteral("INSERT INTO WorkLog (BookNo, WorkLogDate, WorkLogId, TrustyType, TrustyTypeDescription, "
                                "UniqueKey) VALUES (:BookNo, :WorkLogDate, :WorkLogId, :TrustyType, "
                                ":TrustyTypeDescription, :UniqueKey)"),
                 {{QStringLiteral("BookNo"), bookNo},
                  {QStringLiteral("WorkLogDate"), stamp},
                  {QStringLiteral("WorkLogId"), GenerateUniqueKey()},
                  {QStringLiteral("TrustyType"), status},
                  {QStringLiteral("TrustyTypeDescription"), description},
                  {QStringLiteral("UniqueKey"), lastKey}});
      WriteKarrowTransLogIn(tx, bookNo, stamp.toString(QStringLiteral("M/d/yyyy")), QString(), note, auditTable, etAdd);
    }
  });
  RefreshAndRelocate(&workLog());
  // For a range of 3/1 to 3/3 the list ends on the row of 3/3.
  workLog().locate(QStringLiteral("UniqueKey"), lastKey);
}

void TfrmWorkLog::actInsertDateExecute() {
  try {
    const QDate date = GetDateEntry(QStringLiteral("Work Log"), QStringLiteral("Set date for Work Credit."),
                                    QDate::currentDate());
    // An invalid date means the entry was cancelled.
    if (!date.isValid()) return;
    if (!WorkLogDatesAvailable(date, date)) return;
    QString status, description;
    if (!ChooseTrustyStatus(status, description)) return;
    // A single date is audited under WORKLOG, while a range is audited under KRWORKLOG.
    InsertDays(date, date, status, description, QStringLiteral("WORKLOG"), QStringLiteral("Insert Date (Work Log)"));
    // The lookup table is set back to its first row only after a successful insert.
    dlstSelectTrustyType.LookupTable->first();
  } catch (...) {
    ShowChangeError(QStringLiteral("bbInsertClick"));
  }
}

void TfrmWorkLog::actInsertDateRangeExecute() {
  try {
    QDate first = QDate::currentDate(), last = QDate::currentDate();
    if (GetDateRangeEntry(QStringLiteral("Work Log"), QStringLiteral("Set date range for Work Credit."), first, last) !=
        mrOk)
      return;
    // Thrown so that ShowChangeError shows the message like any other failed change.
    if (last < first) throw hv::db::DbError(QStringLiteral("Starting Date must be less than Ending Date."));
    if (!WorkLogDatesAvailable(first, last)) return;
    QString status, description;
    if (!ChooseTrustyStatus(status, description)) return;
    // Inclusive count: 3/1 to 3/3 gives daysTo 2 plus 1, so 3 days and a confirmation; one or two
    // days go in without asking.
    const qint64 days = first.daysTo(last) + 1;
    if (days > 2 &&
        messageDlg(QStringLiteral("You are about to give this inmate ") + QString::number(days) +
                       QStringLiteral(" new Work Log records and they all will be of type \"") + status +
                       QStringLiteral(" - ") + description + QStringLiteral("\".\r\n\r\nContinue?"),
                   MsgKind::Warning, MsgButtons(mbYes) | mbCancel) != mrYes)
      return;
    InsertDays(first, last, status, description, QStringLiteral("KRWORKLOG"),
               QStringLiteral("Insert Date Range (Work Log)"));
    dlstSelectTrustyType.LookupTable->first();
  } catch (...) {
    ShowChangeError(QStringLiteral("bbInsertRangeClick"));
  }
}

// Deletes the grid's current row. RowChangedError is passed on to the caller, while
// RowNotChangedError gives false, which callers treat as a day already gone. Any other exception
// also propagates.
bool TfrmWorkLog::DeleteShownDay() {
  try {
    workLog().deleteRecord();
    return true;
  } catch (const hv::db::RowChangedError &) {
    throw;
  } catch (const hv::db::RowNotChangedError &) {
    return false;
  }
}

void TfrmWorkLog::actDeleteSelectedDateExecute() {
  try {
    if (workLog().isEmpty()) return;
    if (messageDlg(QStringLiteral("Are you sure you want to delete the selected Work Log record?"), MsgKind::Confirmation,
                   mbYesNo) != mrYes)
      return;
    // Book number and date are read before the delete, while the current row is still the one
    // being deleted, for the audit row.
    const QString bookNo = workLog().fieldByName(QStringLiteral("BookNo")).asString();
    const QString day = workLog().fieldByName(QStringLiteral("WorkLogDate")).asDateTime().toString(QStringLiteral("M/d/yyyy"));
    hv::db::Connection &tx = dtmWorkLog->dbJAIL;
    InOneTransaction(tx, [&] {
      // The day as the list shows it: a day another officer changed
      // meanwhile is refused, one he deleted is told as such.
      if (!DeleteShownDay()) throw hv::db::DbError(QStringLiteral("The selected Work Log record was deleted meanwhile."));
      WriteKarrowTransLogIn(tx, bookNo, day, QString(), QStringLiteral("Delete Date (Work Log)"),
                            QStringLiteral("KRWORKLOG"), etDelete);
    });
    // The refresh runs only after the transaction succeeded; a failure reaches ShowChangeError,
    // which refreshes instead.
    RefreshAndRelocate(&workLog());
  } catch (...) {
    ShowChangeError(QStringLiteral("bbDeleteClick"));
  }
}

void TfrmWorkLog::actDeleteAllExecute() {
  try {
    // The confirmation comes before the empty check, so it is asked even when the list has no
    // rows.
    if (messageDlg(QStringLiteral("You are about to remove ALL Work Log records for the inmate.\r\nContinue?"),
                   MsgKind::Warning, MsgButtons(mbYes) | mbCancel) != mrYes)
      return;
    if (workLog().isEmpty()) return;
    // Every row of the list, each with its audit row, in one transaction.
    struct Day {
      QString bookNo, date;
    };
    hv::db::Connection &tx = dtmWorkLog->dbJAIL;
    InOneTransaction(tx, [&] {
      // Each day as the list shows it: one another officer changed
      // meanwhile refuses the whole; one he deleted is gone already (no
      // audit row of ours).
      workLog().first();
      // After a successful delete the loop reads the current row again without next(); only a day
      // already gone is stepped over with next(). The loop ends when the list is empty or past its
      // last row.
      while (!workLog().isEmpty() && !workLog().eof()) {
        const Day d{workLog().fieldByName(QStringLiteral("BookNo")).asString(),
                    workLog().fieldByName(QStringLiteral("WorkLogDate")).asDateTime().toString(QStringLiteral("M/d/yyyy"))};
        if (!DeleteShownDay()) {
          workLog().next();
          continue;
        }
        WriteKarrowTransLogIn(tx, d.bookNo, d.date, QString(), QStringLiteral("Delete Date Range (Work Log)"),
                              QStringLiteral("KRWORKLOG"), etDelete);
      }
    });
    RefreshAndRelocate(&workLog());
  } catch (...) {
    ShowChangeError(QStringLiteral("bbDeleteAllClick"));
  }
}

// Shows the window modally and returns its result, or mrAbort when making or running it throws;
// the window is deleted and the pointer cleared in both cases.
int ShowWorkLog() {
  try {
    frmWorkLog = new TfrmWorkLog();
    const int result = frmWorkLog->exec();
    delete frmWorkLog.data();
    frmWorkLog = nullptr;
    return result;
  } catch (...) {
    const QString text = exceptionText(std::current_exception());
    delete frmWorkLog.data();
    frmWorkLog = nullptr;
    setScreenCursor(Qt::ArrowCursor);
    warningBox(text + kProcedure + QStringLiteral("ShowWorkLog"));
    return mrAbort;
  }
}
