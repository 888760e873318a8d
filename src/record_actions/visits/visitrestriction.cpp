/*
 * Runs the visitation-restriction actions on the booking's restriction log
 * (qryKRVisitRestrictionLog) and the booking row. Add and Edit put a log row into insert or edit,
 * let TfrmVisitRestriction edit it, and on OK hand it to writeTogether. writeTogether locks the
 * rows, writes the log row, the booking's ALLOWVISIT and the audit row in one transaction, then
 * reads the log again. Cancel takes the same path without the dialog. A restriction counts as
 * active while its Status is 0; Add clears ALLOWVISIT, Cancel writes Status 2 and sets ALLOWVISIT
 * again, and TVisitationStatusDisplay turns ALLOWVISIT into an image and caption.
 */
#include "record_actions/visits/visitrestriction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"
#include "record_actions/dialogparts.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace hv::ui;

namespace {

// Table name written into each audit row of these actions.
const QString kRestrictionTable = QStringLiteral("KRVisitRestrictionLog");
// Shown both by the scan of the log in AddVisitRestriction and when writeTogether catches
// AlreadyActive.
const QString kAlreadyActive =
    QStringLiteral("There is already an active restriction.  Only one restriction can be active at a time.");

// Raised inside the transaction when another workstation added an active
// restriction meanwhile.
struct AlreadyActive : std::runtime_error {
  // writeTogether catches this type before std::exception, so the officer gets kAlreadyActive as
  // information rather than a warning with the exception text.
  AlreadyActive() : std::runtime_error("already active") {}
};

TNvMSQuery &restrictions(const TBookingActionContext &c) { return c.karrow.qryKRVisitRestrictionLog; }

QString bookNo(const TBookingActionContext &c) { return c.bookingRow().fieldByName(QStringLiteral("BOOKNO")).asString(); }

// The booking's restriction log as stored now.
void rereadLog(const TBookingActionContext &c) {
  TNvMSQuery &log = restrictions(c);
  // The current row's UniqueKey is kept before closing so the reopened log returns to the same
  // row; a closed or empty log gives no key, and the log stays where opening puts it.
  const QString key = log.active() && !log.isEmpty() ? log.fieldByName(QStringLiteral("UniqueKey")).asString() : QString();
  log.close();
  SetParamsAndOpen(&log, QStringLiteral("BookNo"), bookNo(c));
  if (!key.isEmpty()) log.locate(QStringLiteral("UniqueKey"), key);
}

int activeRestrictions(const TBookingActionContext &c) {
  // Counts Status 0 rows as stored in the database, not in the open log, so a restriction another
  // workstation added after the log was read is counted too; qryGeneric is closed again before
  // returning.
  OpenScratchQuery(c.karrow.qryGeneric,
                   QStringLiteral("SELECT COUNT(*) AS Counted FROM KRVisitRestrictionLog WHERE BookNo = :BookNo AND Status = 0"),
                   {{QStringLiteral("BookNo"), bookNo(c)}});
  const int n = c.karrow.qryGeneric.fieldByName(QStringLiteral("Counted")).asInteger();
  c.karrow.qryGeneric.close();
  return n;
}

bool showDialog(DataSet &row) {
  // Modal on the current log row; true only for OK, which SaveClick sets once the expire date
  // passes its check.
  TfrmVisitRestriction form(row);
  return form.exec() == mrOk;
}

bool granted(const QString &l) { return TBookingActionContext::granted(l); }

// Takes the record locks (`lock`, outside the transaction), then writes
// the restriction log's row and, when given, the booking row with `work`
// in one transaction. A refusal or failure is shown and leaves both as
// stored. True when written; the log is then read again.
bool writeTogether(const TBookingActionContext &c, DataSet *booking, const std::function<void()> &lock,
                   const std::function<void()> &work) {
  TNvMSQuery &log = restrictions(c);
  // The log row always takes part; the booking row only when given, so an Edit touches the log
  // alone.
  QList<DataSet *> rows{&log};
  if (booking) rows << booking;
  // On any failure, every row still in edit or insert is cancelled, so both show their stored
  // values and the new row of an Add is dropped.
  const auto leaveAsStored = [&] {
    for (DataSet *r : rows) CancelIfEditing(*r);
  };
  try {
    // The locks are taken before the transaction opens; a lock refused throws into the same
    // handlers below, and nothing is written.
    if (lock) lock();
    InBookingTransaction(c.karrow, rows, work);
  } catch (const AlreadyActive &) {
    leaveAsStored();
    informationBox(kAlreadyActive);
    return false;
  } catch (const std::exception &e) {
    leaveAsStored();
    warningBox(exceptionText(e));
    return false;
  }
  // Read again only after success, so the log shows the committed row and stays on it.
  rereadLog(c);
  return true;
}

}  // namespace

// ---- The dialog ------------------------------------------------------------------

TfrmVisitRestriction::TfrmVisitRestriction(DataSet &restriction, QWidget *parent)
    : TOrnThemeForm(parent), restriction_(restriction) {
  setObjectName(QStringLiteral("frmVisitRestriction"));
  setWindowTitle(QStringLiteral("Inmate Visitation Restriction"));
  setMinimumWidth(440);
  auto *outer = new QVBoxLayout(this);
  lblExpireDate =
      new QLabel(QStringLiteral("Select Expire Date (Leave blank for an indefinite restriction period.)"), this);
  dtpExpireDate = new DBDateTimePicker(PickerKind::Date, this);
  dtpExpireDate->setObjectName(QStringLiteral("dtpExpireDate"));
  // Bound to the row it was given, so the picker edits ExpireDate of the log's current row
  // directly.
  dtpExpireDate->setDataSet(&restriction_);
  dtpExpireDate->setDataField(QStringLiteral("ExpireDate"));
  lblExpireDate->setBuddy(dtpExpireDate->lineEdit());
  outer->addWidget(lblExpireDate);
  outer->addWidget(dtpExpireDate, 0, Qt::AlignLeft);
  auto *commentLabel = new QLabel(QStringLiteral("Comment"), this);
  mmComment = new DBMemo(this);
  mmComment->setObjectName(QStringLiteral("mmComment"));
  mmComment->setDataSet(&restriction_);
  mmComment->setDataField(QStringLiteral("Comment"));
  commentLabel->setBuddy(mmComment);
  outer->addWidget(commentLabel);
  outer->addWidget(mmComment, 1);
  const TSaveCancelButtons buttons = AddSaveCancelButtons(this, outer, false);
  btnSave = buttons.save;
  btnCancel = buttons.cancel;
  const hv::db::Field &expire = restriction_.fieldByName(QStringLiteral("ExpireDate"));
  // The stored date is kept so UpdateSave can offer Save only when the picked date differs; a null
  // stored date leaves a null QDate, which matches an empty picker.
  if (!expire.isNull()) rememberedExpireDate_ = expire.asDateTime().date();
  connect(btnSave, &QPushButton::clicked, this, &TfrmVisitRestriction::SaveClick);
  // During construction the window is not visible and the memo has no focus, so loading the stored
  // comment does not enable Save; later typing does, unless the booking hold is on.
  connect(mmComment, &QPlainTextEdit::textChanged, this, [this] {
    if ((mmComment->hasFocus() || isVisible()) && !following_.holding()) btnSave->setEnabled(true);
  });
  connect(dtpExpireDate, &DateTimePicker::valueChanged, this, &TfrmVisitRestriction::UpdateSave);
  // Once the booking is found released or deleted elsewhere, Save is disabled; the holding()
  // checks in the other handlers keep it that way.
  following_.followBooking({&restriction_}, [this] { btnSave->setEnabled(false); });
  dtpExpireDate->setFocus();
}

void TfrmVisitRestriction::UpdateSave() {
  if (following_.holding()) return;
  // An empty picker maps to a null QDate, so clearing a stored date counts as a change. This
  // method only ever enables Save: picking the remembered date again leaves it as it was.
  const QDate picked = dtpExpireDate->isEmpty() ? QDate() : dtpExpireDate->date();
  if (picked != rememberedExpireDate_) btnSave->setEnabled(true);
}

void TfrmVisitRestriction::SaveClick() {
  // Committed first so the check below and the row see the value the officer typed.
  dtpExpireDate->commit();
  // Empty means indefinite and passes; otherwise only tomorrow or later passes, so today is
  // refused and the window stays open with the value.
  if (!dtpExpireDate->isEmpty() && dtpExpireDate->date() <= QDate::currentDate()) {
    informationBox(QStringLiteral("The expire date must fall after today's date."));
    return;
  }
  setModalResult(mrOk);
}

// ---- Rights -----------------------------------------------------------------------

QString EditInmateVisitRestrictionAccess(const TBookingActionContext &c) {
  // "XX" is returned when the access module is absent.
  return dtmAccess ? dtmAccess->GetAccessLevel(c.karrow.xsKRUserName, QStringLiteral("JAIL"), QStringLiteral("JAILVISIT"),
                                               QStringLiteral("EDITRESTRICTION"))
                   : QStringLiteral("XX");
}

bool AddVisitRestrictionEnabled(const TBookingActionContext &c, const QString &editRestrictionAccess) {
  // Needs an editable record, the booking right, and either the classification right or the
  // restriction right from EditInmateVisitRestrictionAccess.
  return c.editable() && granted(c.karrow.xsKRAccessLevel) &&
         (granted(c.karrow.xsKRCLASSIAccessLevel) || granted(editRestrictionAccess));
}

bool EditVisitRestrictionEnabled(const TBookingActionContext &c, const QString &editRestrictionAccess) {
  TNvMSQuery &log = restrictions(c);
  // Also needs the log's current row to be active (Status 0); a closed or empty log disables Edit
  // and Cancel.
  return AddVisitRestrictionEnabled(c, editRestrictionAccess) && log.active() && !log.isEmpty() &&
         log.fieldByName(QStringLiteral("Status")).asInteger() == 0;
}

// ---- The routines -------------------------------------------------------------------

bool AddVisitRestriction(const TBookingActionContext &c) {
  TNvMSQuery &log = restrictions(c);
  // Read again before the scan, so rows stored by other workstations since the log was opened are
  // seen; every row is checked, not only the current one.
  rereadLog(c);
  for (log.first(); !log.eof(); log.next()) {
    if (log.fieldByName(QStringLiteral("Status")).asInteger() == 0) {
      informationBox(kAlreadyActive);
      return false;
    }
  }
  DataSet &booking = c.bookingRow();
  // Returns false without opening the dialog when the row cannot be appended.
  if (!AppendOrTell(log)) return false;
  log.fieldByName(QStringLiteral("BookNo")).setValue(bookNo(c));
  log.fieldByName(QStringLiteral("Status")).setValue(0);
  log.fieldByName(QStringLiteral("EnteredOn")).setValue(QDateTime::currentDateTime());
  log.fieldByName(QStringLiteral("EnteredByPerNo")).setValue(c.officerPerNo);
  // Cancel drops the insert with its prefilled fields.
  if (!showDialog(log)) {
    CancelIfEditing(log);
    return false;
  }
  // Read before the transaction: the booking row is locked and written only while visits are
  // allowed, so an ALLOWVISIT already cleared is left untouched.
  const bool clearAllowVisit = booking.fieldByName(QStringLiteral("ALLOWVISIT")).asBoolean();
  return writeTogether(
      c, &booking,
      [&] {
        if (clearAllowVisit) booking.edit();
      },
      [&] {
        // Checked again inside the transaction, because another workstation may have added an
        // active restriction after the scan; throwing rolls back and writeTogether shows
        // kAlreadyActive.
        if (activeRestrictions(c) > 0) throw AlreadyActive();
        log.post();
        if (clearAllowVisit) {
          booking.fieldByName(QStringLiteral("ALLOWVISIT")).setAsBoolean(false);
          booking.post();
        }
        // The audit row is written in the same transaction after the post, with the log row's
        // UniqueKey as it then stands.
        c.auditBooking(log.fieldByName(QStringLiteral("UniqueKey")).asString(), QStringLiteral("Add Visit Restriction"),
                       kRestrictionTable, etAdd);
      });
}

bool EditVisitRestriction(const TBookingActionContext &c) {
  TNvMSQuery &log = restrictions(c);
  if (!log.active() || log.isEmpty()) return false;
  try {
    // The row goes into edit before the dialog opens; if that is refused, the reason is shown and
    // no dialog appears.
    log.edit();
  } catch (const std::exception &e) {
    warningBox(exceptionText(e));
    return false;
  }
  if (!showDialog(log)) {
    CancelIfEditing(log);
    return false;
  }
  // No booking row and no lock step: the log row is already in edit, and an edit leaves ALLOWVISIT
  // unchanged.
  return writeTogether(c, nullptr, {}, [&] {
    log.post();
    c.auditBooking(log.fieldByName(QStringLiteral("UniqueKey")).asString(), QStringLiteral("Edit Visit Restriction"),
                   kRestrictionTable, etUpdate);
  });
}

bool CancelVisitRestriction(const TBookingActionContext &c) {
  TNvMSQuery &log = restrictions(c);
  if (!log.active() || log.isEmpty()) return false;
  if (messageDlg(QStringLiteral("Are you sure you want to cancel the visitation restriction and allow visits?"),
                 MsgKind::Confirmation, mbYesNo) != mrYes)
    return false;
  DataSet &booking = c.bookingRow();
  return writeTogether(
      c, &booking,
      [&] {
        // Both rows enter edit before the transaction; if either is refused, nothing is written
        // and writeTogether cancels whichever row did enter edit.
        log.edit();
        booking.edit();
      },
      [&] {
        // Status 2 takes the row out of the active set, because only Status 0 counts; who
        // cancelled it and when are recorded with it.
        log.fieldByName(QStringLiteral("Status")).setValue(2);
        log.fieldByName(QStringLiteral("CancelOn")).setValue(QDateTime::currentDateTime());
        log.fieldByName(QStringLiteral("CancelByPerNo")).setValue(c.officerPerNo);
        const QString key = log.fieldByName(QStringLiteral("UniqueKey")).asString();
        log.post();
        // Visits are allowed again whatever ALLOWVISIT held before.
        booking.fieldByName(QStringLiteral("ALLOWVISIT")).setAsBoolean(true);
        booking.post();
        c.auditBooking(key, QStringLiteral("Cancel Visit Restriction"), kRestrictionTable, etCancel);
      });
}

bool AddVisitRestrictionExecute(const TBookingActionContext &c) {
  // Only Add makes this check, and it asks by the inmate number xsKRNO.
  if (c.karrow.InmateVisitorsAreCurrentlyVisiting(c.karrow.xsKRNO)) {
    informationBox(QStringLiteral(
        "The inmate has active visitors.  Visits cannot be restricted while an inmate has active visitors"));
    return false;
  }
  return AddVisitRestriction(c);
}

bool EditVisitRestrictionExecute(const TBookingActionContext &c) { return EditVisitRestriction(c); }

bool CancelVisitRestrictionExecute(const TBookingActionContext &c) { return CancelVisitRestriction(c); }

// ---- Status ------------------------------------------------------------------------

QString TVisitationStatusDisplay::Caption(bool allowed) {
  return allowed ? QStringLiteral("Visitation Allowed") : QStringLiteral("Visitation Restricted");
}

void TVisitationStatusDisplay::Refresh(bool allowed) {
  // Maps the flag to 0 or 1 to compare with shown_, whose starting -1 lets the first call through.
  // Example: Refresh(true), Refresh(true), Refresh(false) calls show_ twice, with (4, "Visitation
  // Allowed") and then (3, "Visitation Restricted").
  const int v = allowed ? 1 : 0;
  if (v == shown_) return;
  shown_ = v;
  // shown_ is updated even when no show_ callback was given.
  if (show_) show_(ImageIndex(allowed), Caption(allowed));
}

void TVisitationStatusDisplay::Refresh(const TBookingActionContext &c) {
  TdtmKarrow &k = c.karrow;
  // A closed or empty booking table leaves the display as last shown.
  if (!k.tblKarrow.active() || k.tblKarrow.isEmpty()) return;
  Refresh(k.tblKarrow.fieldByName(QStringLiteral("ALLOWVISIT")).asBoolean());
}
