/*
 * Adds a watch to the watch log of the booking in view, picks or changes its type, suspends or
 * resumes it, and completes it. Every action works on the current row of the data module's
 * watch-log query. An added or edited watch is posted by the watch-type window in one transaction
 * with its audit row. A suspension or resumption writes an officer-log entry and the watch's flag
 * in one transaction. The enabling checks build on each other: Edit needs Add's rights, and
 * Suspend and Complete need Edit's. Each successful action re-reads the list and stays on its
 * watch.
 */
#include "record_actions/watches/watchlog.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/toggleflag.h"
#include "foundation/db/translog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/copiedvalue.h"
#include "platform/db/sqldialect.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formposition.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"
#include "platform/ui/refusal.h"
#include "record_actions/dialogparts.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace hv::ui;

namespace {

// The table named in the audit rows of watch adds and edits.
const QString kWatchTable = QStringLiteral("KRWatchLog");

// The current row of this query is the watch every action works on.
TNvMSQuery &watches(const TBookingActionContext &c) { return c.karrow.qryKRWatchLog; }

// A closed list counts as having no watch, so no flag is read from it.
bool hasWatch(const TBookingActionContext &c) { return watches(c).active() && !watches(c).isEmpty(); }

// What Suspend and Set Complete are decided on: the watch as the list
// shows it (its type, start and end, whether complete; Suspend compares
// its flag itself).
QStringList watchEndShown() {
  return {QStringLiteral("Complete"), QStringLiteral("WatchEnd"), QStringLiteral("WatchTypeFKey"),
          QStringLiteral("WatchStart")};
}

bool field(DataSet &ds, const char *name) { return ds.fieldByName(QLatin1String(name)).asBoolean(); }

void openWatches(const TBookingActionContext &c) {
  // An open list is left as it is, keeping its rows and its current watch.
  if (!watches(c).active()) SetParamsAndOpen(&watches(c), QStringLiteral("BookNo"), c.karrow.xsKRNO);
}

}  // namespace

// ---- Watch types ------------------------------------------------------------------

TfrmWatchType::TfrmWatchType(DataSet &watch, QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmWatchType"));
  setWindowTitle(QStringLiteral("Watch Types"));
  setMinimumWidth(320);
  // Closed and opened again so that the lookup lists watch types as now stored; the destructor
  // closes it.
  dtmJAILCFG->qryCfgWatchType.close();
  dtmJAILCFG->qryCfgWatchType.open();
  auto *outer = new QVBoxLayout(this);
  auto *label = new QLabel(QStringLiteral("Select Watch Type"), this);
  cbWatchType = new DBLookupCombo(this);
  cbWatchType->setObjectName(QStringLiteral("cbWatchType"));
  cbWatchType->setLookupTable(&dtmJAILCFG->qryCfgWatchType);
  cbWatchType->setLookupField(QStringLiteral("UniqueKey"));
  cbWatchType->setSelected({{QStringLiteral("Description"), 40, QStringLiteral("Description")}});
  cbWatchType->setDataSet(&watch);
  cbWatchType->setDataField(QStringLiteral("WatchTypeFKey"));
  label->setBuddy(cbWatchType);
  outer->addWidget(label);
  outer->addWidget(cbWatchType);
  const TSaveCancelButtons buttons = AddSaveCancelButtons(this, outer, false);
  btnSave = buttons.save;
  btnCancel = buttons.cancel;
  connect(btnSave, &QPushButton::clicked, this, &TfrmWatchType::SaveClick);
  connect(cbWatchType, &DBLookupCombo::lookupValueChanged, this, [this] {
    // While the hold is on, a new pick cannot offer the save again.
    if (!following_.holding()) btnSave->setEnabled(true);
  });
  connect(cbWatchType, &DBLookupCombo::closeUp, this, [this](bool) { WatchTypeCloseUp(); });
  // Once the booking is found released or deleted elsewhere, Save is turned off and the officer's
  // pick stays shown.
  following_.followBooking({&watch}, [this] { btnSave->setEnabled(false); });
  cbWatchType->setFocus();
}

TfrmWatchType::~TfrmWatchType() { dtmJAILCFG->qryCfgWatchType.close(); }

void TfrmWatchType::WatchTypeCloseUp() {
  // An emptied pick takes Save away; SaveClick still checks the lookup value itself.
  if (cbWatchType->currentText().isEmpty()) btnSave->setEnabled(false);
}

void TfrmWatchType::SaveClick() {
  if (cbWatchType->lookupValue().toString().isEmpty()) {
    informationBox(QStringLiteral("A watch type must be selected to save the record."));
    return;
  }
  // Refused (the booking released or deleted elsewhere, the watch changed
  // meanwhile): told once; the window stays with the pick.
  if (!storeOrTell(store)) return;
  setModalResult(mrOk);
}

TfrmSuspendWatchLogMemo::TfrmSuspendWatchLogMemo(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("SuspendWatchLogMemo"));
  setWindowTitle(QStringLiteral("Suspend Watch Log Reason"));
  auto *outer = new QVBoxLayout(this);
  mmReason = new QPlainTextEdit(this);
  mmReason->setObjectName(QStringLiteral("mmReason"));
  outer->addWidget(mmReason, 1);
  const TSaveCancelButtons buttons = AddSaveCancelButtons(this, outer, true, "&OK");
  btnOk = buttons.save;
  btnCancel = buttons.cancel;
  // OK closes the window with nothing checked, so an empty reason is accepted.
  setButtonModalResult(btnOk, mrOk);
  // No dataset is followed, only the booking: once it is held, OK is off and the reason is
  // read-only.
  following_.followBooking({}, [this] {
    btnOk->setEnabled(false);
    mmReason->setReadOnly(true);
  });
  // Wide enough for a window manager to show the whole title.
  setMinimumWidth(hv::ui::titleWidth(this));
  mmReason->setFocus();
}

bool ShowWatchTypeDialog(const TBookingActionContext &c, const std::function<void()> &alsoWrite) {
  TNvMSQuery &w = watches(c);
  int result = mrCancel;
  {
    // The form lives in its own scope, so its destructor closes the watch-type lookup before the
    // row's edit is cancelled.
    TfrmWatchType form(w);
    // The watch and its audit row together; refused, the officer's pick
    // stays in the window (and in edit under the row's lock).
    form.store = [&] { PostInTransaction(c.karrow.dbJAIL, w, alsoWrite); };
    result = form.exec();
  }
  // Cancel or the close box cancels the row's pending insert or edit, so the row is not left open.
  if (result != mrOk) {
    CancelIfEditing(w);
    return false;
  }
  return true;
}

// ---- Enabling ---------------------------------------------------------------------

bool AddWatchEnabled(const TBookingActionContext &c) {
  // The module's access level must be granted, and the context must allow changes.
  return TBookingActionContext::granted(c.karrow.xsKRAccessLevel) && c.editable();
}

bool EditWatchEnabled(const TBookingActionContext &c) {
  // A completed watch cannot be edited, and with this check it can be neither suspended nor
  // completed again.
  return AddWatchEnabled(c) && hasWatch(c) && !field(watches(c), "Complete");
}

bool SuspendWatchEnabled(const TBookingActionContext &c, const QString &suspendWatchAccess) {
  return EditWatchEnabled(c) && TBookingActionContext::granted(suspendWatchAccess);
}

bool CompleteWatchEnabled(const TBookingActionContext &c, const QString &completeWatchAccess) {
  return EditWatchEnabled(c) && TBookingActionContext::granted(completeWatchAccess);
}

QString SuspendWatchCaption(const TBookingActionContext &c, bool enabled) {
  // A suspended watch shows "UnS&uspend" only when the action is enabled; a disabled action always
  // reads "S&uspend".
  return enabled && hasWatch(c) && field(watches(c), "Suspend") ? QStringLiteral("UnS&uspend") : QStringLiteral("S&uspend");
}

// ---- Actions ----------------------------------------------------------------------

bool AddWatchExecute(const TBookingActionContext &c) {
  TNvMSQuery &w = watches(c);
  // The list is opened on the booking before the append, so the new row joins it.
  openWatches(c);
  DataSet &booking = c.bookingRow();
  // When the append is refused, the action ends with nothing written.
  if (!AppendOrTell(w)) return false;
  // The watch type is left to the window; the rest comes from the booking row in use, the clock
  // and the officer.
  w.fieldByName(QStringLiteral("BookNo")).setValue(booking.fieldByName(QStringLiteral("BOOKNO")).value());
  w.fieldByName(QStringLiteral("EcsoId")).setValue(booking.fieldByName(QStringLiteral("ECSOID")).value());
  w.fieldByName(QStringLiteral("WatchStart")).setValue(QDateTime::currentDateTime());
  w.fieldByName(QStringLiteral("WatchStartPerNo")).setValue(c.officerPerNo);
  w.fieldByName(QStringLiteral("Suspend")).setAsBoolean(false);
  w.fieldByName(QStringLiteral("Complete")).setAsBoolean(false);
  QString key;
  const bool saved = ShowWatchTypeDialog(c, [&] {
    // Read inside the write that goes with the post, in its transaction, and kept to find the
    // watch after the re-read.
    key = w.fieldByName(QStringLiteral("UniqueKey")).asString();
    c.auditBooking(key, QStringLiteral("Add Watch"), kWatchTable, etAdd);
  });
  if (!saved) return false;
  RefreshAndRelocate(&w);
  // The re-read may move the current row, so the new watch is found again by its key.
  w.locate(QStringLiteral("UniqueKey"), key);
  return true;
}

bool EditWatchExecute(const TBookingActionContext &c) {
  TNvMSQuery &w = watches(c);
  if (!hasWatch(c)) return false;
  try {
    // The edit takes the row's lock; a refusal is shown, and no window opens.
    w.edit();
  } catch (const std::exception &e) {
    warningBox(exceptionText(e));
    return false;
  }
  const QString key = w.fieldByName(QStringLiteral("UniqueKey")).asString();
  if (!ShowWatchTypeDialog(c, [&] { c.auditBooking(key, QStringLiteral("Edit Watch"), kWatchTable, etUpdate); }))
    return false;
  RefreshAndRelocate(&w);
  return true;
}

void FillLogDormInfo(const TBookingActionContext &c) { c.karrow.FillOfficerLogHousing(); }

bool SuspendWatchExecute(const TBookingActionContext &c) {
  TdtmKarrow &k = c.karrow;
  TNvMSQuery &w = watches(c);
  if (!hasWatch(c)) return false;
  // The direction is decided on the flag as shown: true resumes the watch, false suspends it.
  const bool suspended = field(w, "Suspend");
  // Each direction has its own log-code key; with no key set, the lookup finds no row and the
  // message below is shown.
  const QString key = dtmSharedINI->GetStringValue(
      QStringLiteral("Karrow"),
      suspended ? QStringLiteral("WatchUnsuspendLogCodeKey") : QStringLiteral("WatchSuspendLogCodeKey"), QString());
  OpenScratchQuery(k.qryGeneric, QStringLiteral("Select LogCode, CodeDesc FROM CfgLog WHERE UniqueKey = :Key"),
                   {{QStringLiteral("Key"), key}});
  // The scratch query is closed on every way out, a thrown error included.
  auto closeGeneric = qScopeGuard([&k] { k.qryGeneric.close(); });
  if (k.qryGeneric.isEmpty()) {
    informationBox(QStringLiteral("The watch suspension status cannot be changed.  The log code to use for "
                                  "suspension/unsuspension has not been set in Jail Configuration.  "));
    return false;
  }
  const QVariant logCode = k.qryGeneric.fieldByName(QStringLiteral("LogCode")).value();
  const QVariant codeDesc = k.qryGeneric.fieldByName(QStringLiteral("CodeDesc")).value();
  QString reason;
  // Only a suspension asks for a reason; Cancel ends the action before any lock or write.
  if (!suspended) {
    TfrmSuspendWatchLogMemo memo;
    if (memo.exec() != mrOk) return false;
    reason = memo.mmReason->toPlainText();
  }
  TNvMSQuery &log = k.qryOfficerLog;
  DataSet &booking = c.bookingRow();
  try {
    // The watch row's lock first, outside the transaction; a watch another
    // workstation suspended (or resumed), completed or ended meanwhile is
    // told and left.
    if (!SetOppositeOfShown(w, QStringLiteral("Suspend"), suspended,
                            [&w] { return EditAsShown(w, watchEndShown()); }))
      return false;
    const QString logNo = dtmMastCfg->GetNextNumber(QStringLiteral("JLG"), QString());
    // The log is opened only when it is closed.
    if (!log.active()) log.open();
    log.append();
    const QDateTime now = QDateTime::currentDateTime();
    auto set = [&log](const char *name, const QVariant &v) { hv::db::setCopied(log, QLatin1String(name), v); };
    // The reason is the officer's own text, never cut.
    if (!suspended) log.fieldByName(QStringLiteral("LOGENTRY")).setValue(reason);
    set("JAILLOGNO", logNo);
    set("DATE", QDateTime(now.date(), QTime(0, 0)));
    set("TIME", QDateTime(hv::db::timeOnlyDate(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
    set("OFFICER", c.officerName);
    set("PERNO", c.officerPerNo);
    set("USERNAME", dtmAccess && !dtmAccess->UserName().isEmpty() ? dtmAccess->UserName() : k.xsKRUserName);
    log.fieldByName(QStringLiteral("PRIORITY")).setAsBoolean(false);
    set("LOGCODE", logCode);
    set("CODEDESC", codeDesc);
    set("FACICODE", k.xsFacilityID);
    set("FACILITY", k.xsFacilityDesc);
    const hv::db::Field &cellKey = booking.fieldByName(QStringLiteral("CELLKEY"));
    // Housing is filled in only when the booking has a non-empty cell key.
    if (!cellKey.isNull() && !cellKey.asString().isEmpty()) FillLogDormInfo(c);
    set("OccurrenceDateTime", now);
    set("WatchLogFKey", w.fieldByName(QStringLiteral("UniqueKey")).value());
    const hv::db::Field &cellNo = booking.fieldByName(QStringLiteral("CELLNO"));
    if (!cellNo.isNull()) set("CellNo", cellNo.value());
    // The log row is posted first, then the flipped flag. Both are in one transaction, so a
    // failure stores neither.
    InBookingTransaction(k, {&log, &w}, [&] {
      log.post();
      w.fieldByName(QStringLiteral("Suspend")).setAsBoolean(!suspended);
      w.post();
    });
  } catch (const std::exception &e) {
    // Whatever stage failed, both rows leave insert or edit, so neither stays open after the
    // message.
    CancelIfEditing(log);
    CancelIfEditing(w);
    warningBox(exceptionText(e));
    return false;
  }
  // Re-read so that the new flag, and with it the caption, shows.
  RefreshAndRelocate(&w);
  return true;
}

bool CompleteWatchExecute(const TBookingActionContext &c) {
  TNvMSQuery &w = watches(c);
  if (!hasWatch(c)) return false;
  try {
    // A watch another workstation completed meanwhile keeps its end and
    // officer: told, nothing written.
    if (!EditAsShown(w, watchEndShown())) return false;
    // The end time, the ending officer and the Complete flag are posted together, with no audit
    // row.
    w.fieldByName(QStringLiteral("WatchEnd")).setValue(QDateTime::currentDateTime());
    w.fieldByName(QStringLiteral("WatchEndPerNo")).setValue(c.officerPerNo);
    w.fieldByName(QStringLiteral("Complete")).setAsBoolean(true);
    w.post();
  } catch (const std::exception &e) {
    // A failed post drops the edit, so the watch goes back to its stored values.
    CancelIfEditing(w);
    warningBox(exceptionText(e));
    return false;
  }
  RefreshAndRelocate(&w);
  return true;
}
