/*
 * Schedules future visits for one visitor row of a booking, working throughout on the karrow's
 * shared scheduled-visits query, which is opened by its KRVisitFKey parameter. The list window
 * opens that query and offers add, edit and delete; add and edit put the query into append or edit
 * state and hand it to editAndSave, which shows the edit window on the pending row. The edit
 * window's Save first checks the picked date and time (present, not in the past, no conflict under
 * the shared INI option) and only then runs the store callback, which posts the row together with
 * its audit row in one transaction. Any other close cancels the pending row, and the list window's
 * destructor drops whatever is still pending and closes the query.
 */
#include "record_actions/visits/scheduledvisits.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "booking_data/dmKarrow.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/translog.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/sqldialect.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/modalform.h"
#include "record_actions/dialogparts.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace hv::ui;

namespace {

// Table name written into every audit row made here.
const QString kScheduledTable = QStringLiteral("KRVISITSCHEDULED");

QString dateTimeText(const QDateTime &dt) { return hv::sys::formatDateTime(QStringLiteral("c"), dt); }

// Every window and routine here shares this one dataset, so whether it is open, appending or
// editing carries over from one call to the next.
TNvMSQuery &visits(const TBookingActionContext &c) { return c.karrow.qryScheduledVisits; }

// Read back from the query's open parameter, so this is the visitor the query was last opened for,
// not necessarily the key a caller holds.
QString visitKeyOf(const TBookingActionContext &c) {
  return visits(c).paramByName(QStringLiteral("KRVisitFKey")).value.toString();
}

// Shows the edit window on the row being added or edited; saved, the row
// and its audit row are written together.
bool editAndSave(const TBookingActionContext &c, const QString &visitKey, const QString &notePrefix, int event) {
  TNvMSQuery &q = visits(c);
  // Stays Cancel unless the form returns OK; the block scopes the form so it is destroyed before
  // the query is cancelled or refreshed below.
  int result = mrCancel;
  {
    TfrmScheduledVisitsEdit form(q, visitKey);
    // Runs only from SaveClick after CanSave passed; the time is read before the post so the audit
    // note carries the value being saved.
    form.store = [&] {
      const QDateTime when = q.fieldByName(QStringLiteral("ScheduledDateTime")).asDateTime();
      // Refused, the officer's date and time stay in edit under the row's
      // lock (a row changed elsewhere read again beneath them).
      PostInTransaction(c.karrow.dbJAIL, q, [&] {
        // The audit row is written inside the same transaction as the post, so the visit row and
        // its audit row are stored together or not at all.
        c.audit(visitKey, QString(), QString(), notePrefix + dateTimeText(when), kScheduledTable, event);
      });
    };
    result = form.exec();
  }
  // Cancel or closing the window drops the pending append or edit, so a new row never stays
  // half-added in the shared query.
  if (result != mrOk) {
    CancelIfEditing(q);
    return false;
  }
  RefreshAndRelocate(&q);
  return true;
}

}  // namespace

TScheduleVisitsOption ScheduleMultipleVisitsOption() {
  // Without the settings module or the key the value is 1. Mapping: 0 is one visit per person per
  // day, 2 is one per visitor row per day and minute, and any other value, 1 included, is one per
  // visitor row per day.
  const int v = dtmSharedINI ? dtmSharedINI->GetIntegerValue(QStringLiteral("Karrow"),
                                                             QStringLiteral("ScheduleMultipleVisitsOptions"), 1)
                             : 1;
  if (v == 0) return TScheduleVisitsOption::OnePerPersonPerDay;
  if (v == 2) return TScheduleVisitsOption::OnePerVisitorRowPerDayAndTime;
  return TScheduleVisitsOption::OnePerVisitorRowPerDay;
}

QDateTime ProposedVisitStart(const QDateTime &now) {
  // One hour ahead, cut back to the whole hour with seconds dropped: 14:37 becomes 15:37 and then
  // 15:00; 23:20 becomes 00:20 and then 00:00 of the next day.
  const QDateTime later = now.addSecs(3600);
  return QDateTime(later.date(), QTime(later.time().hour(), 0));
}

int CountConflictingScheduledVisits(TdtmKarrow &karrow, TScheduleVisitsOption option, const QString &visitKey,
                                    const QString &rowKey, const QDateTime &when) {
  // Days are compared through dbo.JustTheDate against a date literal in the connection's dialect;
  // rows marked ConfirmedNoShow and the row rowKey itself never count.
  const hv::db::Dialect d = karrow.dbJAIL.dialect();
  const QString day = hv::db::dateLiteral(d, when.date());
  QStringList sql{QStringLiteral("SELECT COUNT (*) AS Counted")};
  // Per person: the outer count matches this visitor row only when some visitor row with the same
  // VECSOID has another live scheduled visit that day, so any count above zero means a clash.
  if (option == TScheduleVisitsOption::OnePerPersonPerDay) {
    sql << QStringLiteral(" FROM KRVisit v (READUNCOMMITTED)") << QStringLiteral(" WHERE v.UniqueKey = :VisitKey")
        << QStringLiteral(" AND v.VECSOID IN (")
        << QStringLiteral("  SELECT VECSOID FROM KRVisit (READUNCOMMITTED) WHERE UniqueKey IN (")
        << QStringLiteral("   SELECT KRVisitFKey FROM KRVisitScheduled (READUNCOMMITTED) ")
        << QStringLiteral("    WHERE KRVisitFKey IN (SELECT UniqueKey FROM KRVisit (READUNCOMMITTED) ")
        << QStringLiteral("     WHERE VECSOID IN (SELECT VECSOID FROM KRVisit (READUNCOMMITTED) ")
        << QStringLiteral("      WHERE UniqueKey = :VisitKey2))") << QStringLiteral("  AND UniqueKey <> :RowKey")
        << QStringLiteral("  AND ConfirmedNoShow = 0")
        << QStringLiteral("  AND dbo.JustTheDate (ScheduledDateTime) = %1))").arg(day);
  } else {
    // Per visitor row: other live scheduled rows of this same visitor row on that day.
    sql << QStringLiteral(" FROM KRVisitScheduled s (READUNCOMMITTED) ") << QStringLiteral(" WHERE KRVisitFKey = :VisitKey")
        << QStringLiteral(" AND UniqueKey <> :RowKey") << QStringLiteral(" AND ConfirmedNoShow = 0")
        << QStringLiteral(" AND dbo.JustTheDate (ScheduledDateTime) = %1").arg(day);
    if (option == TScheduleVisitsOption::OnePerVisitorRowPerDayAndTime) {
      // The same time frame is the same minute of that day.
      const QTime from(when.time().hour(), when.time().minute());
      sql << QStringLiteral(" AND ") +
                 hv::db::timeOfDayBetween(d, QStringLiteral("ScheduledDateTime"), from, from.addMSecs(59999));
    }
  }
  hv::db::ParamValues params{{QStringLiteral("VisitKey"), visitKey}, {QStringLiteral("RowKey"), rowKey}};
  // The person query uses the visit key twice, so the second placeholder gets its own binding.
  if (option == TScheduleVisitsOption::OnePerPersonPerDay) params.append({QStringLiteral("VisitKey2"), visitKey});
  // qryGeneric is a shared scratch query; it is closed right after the single count is read.
  OpenScratchQuery(karrow.qryGeneric, sql.join(u'\n'), params);
  const int counted = karrow.qryGeneric.fieldByName(QStringLiteral("Counted")).asInteger();
  karrow.qryGeneric.close();
  return counted;
}

// ---- The edit window --------------------------------------------------------

TfrmScheduledVisitsEdit::TfrmScheduledVisitsEdit(DataSet &visitsSet, const QString &visitKey, QWidget *parent)
    : TOrnThemeForm(parent), visits_(visitsSet), visitKey_(visitKey) {
  setObjectName(QStringLiteral("frmScheduledVisitsEdit"));
  setWindowTitle(QStringLiteral("Scheduled Visit"));
  auto *outer = new QVBoxLayout(this);
  auto *grid = new QGridLayout;
  dtpVisitDate = new DBDateTimePicker(PickerKind::Date, this);
  dtpVisitDate->setObjectName(QStringLiteral("dtpVisitDate"));
  dtpVisitDate->setDisplayFormat(QStringLiteral("ddddd"));
  dtpVisitTime = new DBDateTimePicker(PickerKind::Time, this);
  dtpVisitTime->setObjectName(QStringLiteral("dtpVisitTime"));
  dtpVisitTime->setDisplayFormat(QStringLiteral("t"));
  for (DBDateTimePicker *p : {dtpVisitDate, dtpVisitTime}) {
    // Both pickers edit the same ScheduledDateTime field, one showing its date and the other its
    // time.
    p->setDataSet(&visits_);
    p->setDataField(QStringLiteral("ScheduledDateTime"));
  }
  auto *dateLabel = new QLabel(QStringLiteral("Select Visit Date:"), this);
  auto *timeLabel = new QLabel(QStringLiteral("Select Visit Time:"), this);
  grid->addWidget(dateLabel, 0, 0);
  grid->addWidget(dtpVisitDate, 0, 1);
  grid->addWidget(timeLabel, 1, 0);
  grid->addWidget(dtpVisitTime, 1, 1);
  outer->addLayout(grid);
  const TSaveCancelButtons buttons = AddSaveCancelButtons(this, outer, true);
  btnSave = buttons.save;
  btnCancel = buttons.cancel;
  connect(btnSave, &QPushButton::clicked, this, &TfrmScheduledVisitsEdit::SaveClick);
  dtpVisitDate->setFocus();
  // Once the booking changes under the window, Save is disabled; SaveClick checks that state, so
  // no save goes through afterwards.
  following_.followBooking({&visits_}, [this] { btnSave->setEnabled(false); });
}

bool TfrmScheduledVisitsEdit::CanSave() {
  // Commits whatever is typed in the pickers so the field holds it before it is checked.
  dtpVisitDate->commit();
  dtpVisitTime->commit();
  const hv::db::Field &f = visits_.fieldByName(QStringLiteral("ScheduledDateTime"));
  if (dtpVisitDate->isEmpty() || dtpVisitTime->isEmpty() || f.isNull()) {
    informationBox(QStringLiteral("Please enter a date and time."));
    return false;
  }
  const QDateTime picked = f.asDateTime();
  const QDateTime now = QDateTime::currentDateTime();
  // Compares date first, then time of day: with now at 15:00:30, picking 15:00:00 today is
  // refused.
  if (picked.date() < now.date() || (picked.date() == now.date() && picked.time() < now.time())) {
    informationBox(QStringLiteral("The scheduled time frame cannot be before ") + dateTimeText(now) + QStringLiteral("."));
    return false;
  }
  // The row being saved is excluded from its own conflict count.
  const QString rowKey = visits_.fieldByName(QStringLiteral("UniqueKey")).asString();
  if (CountConflictingScheduledVisits(*dtmKarrow, ScheduleMultipleVisitsOption(), visitKey_, rowKey, picked) > 0) {
    informationBox(QStringLiteral("The visitor already has a visitation scheduled for the selected time frame."));
    return false;
  }
  return true;
}

void TfrmScheduledVisitsEdit::SaveClick() {
  // The enabled check also covers a Save reached while the booking-follow callback has disabled
  // the button.
  if (!btnSave->isEnabled() || !CanSave()) return;
  // A failed store keeps the window open with the row still pending, and no OK result is set.
  if (!storeOrTell(store)) return;
  setModalResult(mrOk);
}

// ---- The list window --------------------------------------------------------

TfrmScheduledVisits::TfrmScheduledVisits(const TBookingActionContext &context, const QString &visitFKey, bool readOnly,
                                         QWidget *parent)
    : TOrnThemeForm(parent), context_(context), visitKey_(visitFKey) {
  setObjectName(QStringLiteral("frmScheduledVisits"));
  setWindowTitle(QStringLiteral("Scheduled Visits"));
  setMinimumSize(420, 320);
  auto *outer = new QHBoxLayout(this);
  dbgScheduledVisits = new DataGrid(this);
  dbgScheduledVisits->setObjectName(QStringLiteral("dbgScheduledVisits"));
  dbgScheduledVisits->setDataSet(&visits(context_));
  DataColumn when(QStringLiteral("ScheduledDateTime"), 22, QStringLiteral("Scheduled Date/Time"));
  when.readOnly = true;
  DataColumn done(QStringLiteral("VisitComplete"), 10, QStringLiteral("Visit Completed"));
  done.readOnly = true;
  dbgScheduledVisits->setColumns({when, done});
  // Both columns, titles whole, in sight without scrolling.
  dbgScheduledVisits->setMinimumWidth(dbgScheduledVisits->horizontalHeader()->length() +
                                      2 * dbgScheduledVisits->frameWidth() +
                                      dbgScheduledVisits->verticalScrollBar()->sizeHint().width());
  outer->addWidget(dbgScheduledVisits, 1);
  auto *buttons = new QVBoxLayout;
  btnAdd = new QPushButton(QStringLiteral("&Add Visitation"), this);
  btnEdit = new QPushButton(QStringLiteral("&Edit Visitation"), this);
  btnDelete = new QPushButton(QStringLiteral("&Delete Visitation"), this);
  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  for (QPushButton *b : {btnAdd, btnEdit, btnDelete}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  outer->addLayout(buttons);
  setButtonModalResult(btnClose, mrCancel);
  setCancelButton(btnClose);
  connect(btnAdd, &QPushButton::clicked, this, &TfrmScheduledVisits::AddClick);
  connect(btnEdit, &QPushButton::clicked, this, &TfrmScheduledVisits::EditClick);
  connect(btnDelete, &QPushButton::clicked, this, &TfrmScheduledVisits::DeleteClick);

  // A read-only list still opens the visits but offers no changes.
  if (readOnly) {
    btnAdd->setEnabled(false);
    btnEdit->setEnabled(false);
    btnDelete->setEnabled(false);
  } else {
    auto level = [&](const char *section) {
      // Without the access module the level is "XX", which granted then judges.
      return dtmAccess ? dtmAccess->GetAccessLevel(context_.karrow.xsKRUserName, QStringLiteral("JAIL"),
                                                   QStringLiteral("KARROW"), QLatin1String(section))
                       : QStringLiteral("XX");
    };
    // Add and edit share the SCHED_VISIT right; delete has its own.
    const bool schedule = TBookingActionContext::granted(level("SCHED_VISIT"));
    btnAdd->setEnabled(schedule);
    btnEdit->setEnabled(schedule);
    btnDelete->setEnabled(TBookingActionContext::granted(level("SCHED_VISIT_DEL")));
  }
  TNvMSQuery &q = visits(context_);
  // Closed first so the extra field definition is in place when the query reopens for this
  // visitor.
  q.close();
  // The computed flag shows as a check box.
  q.addFieldDef(hv::db::FieldDef{QStringLiteral("VisitComplete"), hv::db::FieldType::Boolean, 0, true, {}, {}});
  SetParamsAndOpen(&q, QStringLiteral("KRVisitFKey"), visitKey_);
  // A booking changed elsewhere turns off every change button.
  following_.followBooking({&q}, [this] {
    for (QPushButton *b : {btnAdd, btnEdit, btnDelete}) b->setEnabled(false);
  });
}

TfrmScheduledVisits::~TfrmScheduledVisits() {
  // A visit still pending here is one whose save failed and said so: it
  // goes with the window, as its form's Cancel would drop it.
  try {
    TNvMSQuery &q = visits(context_);
    if (q.pendingEdit()) q.cancel();
    // Closed so the next opener reads afresh; the catch keeps the destructor from throwing.
    q.close();
  } catch (...) {
  }
}

void TfrmScheduledVisits::AddClick() {
  AddScheduledVisit(context_, visitKeyOf(context_));
  OfferChangesWhileBookingMayChange();
}

void TfrmScheduledVisits::EditClick() {
  if (visits(context_).isEmpty()) {
    informationBox(QStringLiteral("There are no records to edit."));
    return;
  }
  EditScheduledVisit(context_);
  OfferChangesWhileBookingMayChange();
}

void TfrmScheduledVisits::OfferChangesWhileBookingMayChange() {
  // A change that found the booking released or deleted elsewhere told the
  // officer so; the booking is then only shown, and nothing here is offered.
  if (HeldBookingViewOnlyReason().isEmpty()) return;
  for (QPushButton *b : {btnAdd, btnEdit, btnDelete}) b->setEnabled(false);
}

void TfrmScheduledVisits::DeleteClick() {
  TNvMSQuery &q = visits(context_);
  if (q.isEmpty()) {
    informationBox(QStringLiteral("There are no records to delete."));
    return;
  }
  // Only rows dated before today are refused; a row for today can be deleted even after its time
  // has passed.
  if (q.fieldByName(QStringLiteral("ScheduledDate")).asDateTime().date() < QDate::currentDate()) {
    informationBox(QStringLiteral("The date has already passed and cannot be deleted."));
    return;
  }
  if (messageDlg(QStringLiteral("Are you sure you want to delete the scheduled visitation?"), MsgKind::Confirmation,
                 mbYesNo) != mrYes)
    return;
  // Key and time are taken before the delete, which leaves the row.
  const QString visitKey = visitKeyOf(context_);
  const QDateTime when = q.fieldByName(QStringLiteral("ScheduledDateTime")).asDateTime();
  try {
    // The delete and its audit row share one transaction; on failure the officer is warned and the
    // booking state is checked again before returning without a refresh.
    InBookingTransaction(context_.karrow, {&q}, [&] {
      q.deleteRecord();
      context_.audit(visitKey, QString(), QString(), QStringLiteral("Delete Scheduled Visit Record for: ") + dateTimeText(when),
                     kScheduledTable, etDelete);
    });
  } catch (const std::exception &e) {
    warningBox(exceptionText(e));
    OfferChangesWhileBookingMayChange();
    return;
  }
  RefreshAndRelocate(&q);
}

// ---- Routines -----------------------------------------------------------------

void DeleteScheduledVisitsOfVisitor(const TBookingActionContext &c, const QString &visitFKey) {
  const hv::db::ParamValues key{{QStringLiteral("KRVisitFKey"), visitFKey}};
  // One audit row is written per scheduled visit, newest first, before a single statement deletes
  // them all.
  const auto rs = c.karrow.dbJAIL.select(
      QStringLiteral("SELECT ScheduledDateTime FROM KRVisitScheduled WHERE KRVisitFKey = :KRVisitFKey "
                     "ORDER BY ScheduledDateTime DESC"),
      key);
  for (const auto &row : rs.rows) {
    const QVariant v = row.value(0);
    // The stored value may come back as a date-time or as text; text goes through the storage-text
    // parser.
    const QDateTime when = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : hv::db::fromStorageText(v.toString());
    c.audit(visitFKey, QString(), QString(), QStringLiteral("Delete Scheduled Visit Record for: ") + dateTimeText(when),
            kScheduledTable, etDelete);
  }
  c.karrow.dbJAIL.execute(QStringLiteral("DELETE FROM KRVisitScheduled WHERE KRVisitFKey = :KRVisitFKey"), key);
}

void ShowScheduledVisits(const TBookingActionContext &context, const QString &visitFKey, bool readOnly) {
  TfrmScheduledVisits form(context, visitFKey, readOnly);
  form.exec();
}

bool AddScheduledVisit(const TBookingActionContext &context, const QString &visitFKey) {
  TNvMSQuery &q = visits(context);
  // Reopens only when the query is closed or open for another visitor, so an open list keeps its
  // rows.
  if (!q.active() || visitKeyOf(context) != visitFKey) {
    q.close();
    SetParamsAndOpen(&q, QStringLiteral("KRVisitFKey"), visitFKey);
  }
  // A refused append changes nothing and returns false.
  if (!AppendOrTell(q)) return false;
  q.fieldByName(QStringLiteral("KRVisitFKey")).setValue(visitFKey);
  // Suggests the next whole hour at least an hour ahead; see ProposedVisitStart.
  q.fieldByName(QStringLiteral("ScheduledDateTime")).setValue(ProposedVisitStart(QDateTime::currentDateTime()));
  return editAndSave(context, visitFKey, QStringLiteral("Add Scheduled Visit Record for: "), etAdd);
}

bool EditScheduledVisit(const TBookingActionContext &context) {
  TNvMSQuery &q = visits(context);
  if (q.isEmpty()) return false;
  try {
    // A refused edit, such as a lock, is shown as a warning and the edit window never opens.
    q.edit();
  } catch (const std::exception &e) {
    warningBox(exceptionText(e));
    return false;
  }
  return editAndSave(context, visitKeyOf(context), QStringLiteral("Edit Scheduled Visit Record for: "), etUpdate);
}

bool ScheduleVisitsEnabled(const TBookingActionContext &c) {
  TdtmKarrow &k = c.karrow;
  // Needs both access rights, an editable booking, an open non-empty booking table that allows
  // visits, and an open non-empty visitor query.
  return TBookingActionContext::granted(k.xsAddVisitorsAccess) && TBookingActionContext::granted(k.xsKRAccessLevel) &&
         c.editable() && k.tblKarrow.active() && !k.tblKarrow.isEmpty() &&
         k.tblKarrow.fieldByName(QStringLiteral("ALLOWVISIT")).asBoolean() && k.qryVisit.active() && !k.qryVisit.isEmpty();
}

void ScheduleVisitsExecute(const TBookingActionContext &c) {
  TdtmKarrow &k = c.karrow;
  if (!k.qryVisit.active() || k.qryVisit.isEmpty()) return;
  // The ban applies to the person (VECSOID) everywhere in the jail; the ALLOWED flag below only
  // applies to this inmate.
  if (k.VisitorIsBanned(k.qryVisit.fieldByName(QStringLiteral("VECSOID")).asString())) {
    warningBox(QStringLiteral("This person is banned from visiting anyone in the Jail and cannot be scheduled for a visit."));
    return;
  }
  if (!k.qryVisit.fieldByName(QStringLiteral("ALLOWED")).asBoolean()) {
    warningBox(QStringLiteral("This person has been disallowed from visiting this Inmate and cannot be schedule for a visit."));
    return;
  }
  ShowScheduledVisits(c, k.qryVisit.fieldByName(QStringLiteral("UniqueKey")).asString(), false);
  // The visitor query is refreshed after the window closes so its row reflects any scheduling
  // changes.
  RefreshAndRelocate(&k.qryVisit);
}
