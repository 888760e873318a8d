/*
 * Keeps the booking's special requirements, on the current row of qrySpecialRequirements. Add and
 * Edit put that row into insert or edit, then ShowSpecialRequirementDialog runs
 * TfrmSpecialRequirement on it with a store callback. The callback posts the row, after the
 * caller's extra writes (last-modified fields, audit row), in one transaction, and puts the window
 * on hold when the row proves deleted elsewhere. CanSave checks type, start date and, through
 * DuplicateActiveRequirement, a second current row of the same type. After a save the list is
 * reopened with the ActiveIndex it had; Delete removes the row and writes its audit row in one
 * booking transaction.
 */
#include "record_actions/watches/specialrequirements.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/translog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"
#include "record_actions/dialogparts.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace hv::ui;

namespace {

// Table name written into each audit row of these actions.
const QString kRequirementTable = QStringLiteral("KRSpecReq");

// Every action works on this one query: its current row is the one the window edits and the list
// shows.
TNvMSQuery &requirements(const TBookingActionContext &c) { return c.karrow.qrySpecialRequirements; }

bool hasRow(const TBookingActionContext &c) { return requirements(c).active() && !requirements(c).isEmpty(); }

QString bookingKey(const TBookingActionContext &c) {
  // The booking row's UNIQUEKEY, stored as FK_KRUniqueKey and used by the duplicate check.
  return c.bookingRow().fieldByName(QStringLiteral("UNIQUEKEY")).asString();
}

QString loginPerNo(const TBookingActionContext &c) {
  // Person number of the logged-in user from the access module, or the context's officerPerNo when
  // that module is absent.
  return dtmAccess ? dtmAccess->GetLoginPERNO(c.karrow.xsKRUserName) : c.officerPerNo;
}

bool granted(const QString &l) { return TBookingActionContext::granted(l); }

int currentIndex(const TBookingActionContext &c) {
  // The ActiveIndex the list was last opened with, handed back to RefreshSpecialRequirements so a
  // reread keeps the same selection of rows.
  return requirements(c).paramByName(QStringLiteral("ActiveIndex")).value.toInt();
}

}  // namespace

// ---- The window ----------------------------------------------------------------------

TfrmSpecialRequirement::TfrmSpecialRequirement(DataSet &requirement, const QString &bookingKey, bool requirementEnabled,
                                               bool activeRequirement, QWidget *parent)
    : TOrnThemeForm(parent), requirement_(requirement), bookingKey_(bookingKey), active_(activeRequirement) {
  setObjectName(QStringLiteral("frmSpecialRequirement"));
  setWindowTitle(QStringLiteral("Special Requirement"));
  setMinimumWidth(460);
  // The configuration table is closed and reopened ordered by MealService, then Description, each
  // time a window is built, so the lookup list shows in that order.
  hv::db::Table &configured = dtmJAILCFG->tblCfgSpecialRequirements;
  configured.close();
  SetTableOrderFields(&configured, QStringLiteral("MealService, Description"));
  configured.open();

  auto *outer = new QVBoxLayout(this);
  auto *grid = new QGridLayout;
  auto *reqLabel = new QLabel(QStringLiteral("Select Requirement"), this);
  cbRequirement = new DBLookupCombo(this);
  cbRequirement->setObjectName(QStringLiteral("cbRequirement"));
  cbRequirement->setLookupTable(&configured);
  // Choosing a requirement stores its configured UniqueKey into the row's FK_SRUniqueKey; the list
  // shows Description and MealService as a check box.
  cbRequirement->setLookupField(QStringLiteral("UniqueKey"));
  DataColumn meal(QStringLiteral("MealService"), 12, QStringLiteral("Meal Service"));
  meal.checkBox = CheckBoxMode::Auto;
  cbRequirement->setSelected({{QStringLiteral("Description"), 40, QStringLiteral("Description")}, meal});
  cbRequirement->setDataSet(&requirement_);
  cbRequirement->setDataField(QStringLiteral("FK_SRUniqueKey"));
  // requirementEnabled decides only whether the type can be chosen; the dates follow
  // activeRequirement.
  cbRequirement->setEnabled(requirementEnabled);
  reqLabel->setBuddy(cbRequirement);
  grid->addWidget(reqLabel, 0, 0);
  grid->addWidget(cbRequirement, 0, 1, 1, 3);
  dtpStartDate = new DBDateTimePicker(PickerKind::Date, this);
  dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
  dtpEndDate = new DBDateTimePicker(PickerKind::Date, this);
  dtpEndDate->setObjectName(QStringLiteral("dtpEndDate"));
  const QList<QPair<DBDateTimePicker *, const char *>> pickers{{dtpStartDate, "StartDate"}, {dtpEndDate, "EndDate"}};
  for (const auto &p : pickers) {
    p.first->setDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    p.first->setDataSet(&requirement_);
    p.first->setDataField(QLatin1String(p.second));
    // Dates are read-only for a requirement not edited as active, and CanSave then skips all its
    // checks.
    p.first->setEnabled(activeRequirement);
    // Its exit runs whatever the officer does next (leaves it, or saves
    // from it by Enter or the Save button's Alt key).
    connect(p.first, &DBDateTimePicker::exited, this, &TfrmSpecialRequirement::DatePickerExit);
  }
  grid->addWidget(new QLabel(QStringLiteral("Start Date"), this), 1, 0);
  grid->addWidget(dtpStartDate, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("End Date"), this), 1, 2);
  grid->addWidget(dtpEndDate, 1, 3);
  outer->addLayout(grid);
  auto *commentLabel = new QLabel(QStringLiteral("Comment: "), this);
  mmComments = new DBMemo(this);
  mmComments->setObjectName(QStringLiteral("mmComments"));
  mmComments->setDataSet(&requirement_);
  mmComments->setDataField(QStringLiteral("Comments"));
  commentLabel->setBuddy(mmComments);
  outer->addWidget(commentLabel);
  outer->addWidget(mmComments, 1);
  const TSaveCancelButtons buttons = AddSaveCancelButtons(this, outer, false);
  btnSave = buttons.save;
  btnCancel = buttons.cancel;
  connect(btnSave, &QPushButton::clicked, this, &TfrmSpecialRequirement::SaveClick);
  // Binding the controls above fires these signals during construction, while the window is not
  // yet visible, so unchanged values do not offer Save; nor do changes during the booking hold.
  auto enableSave = [this] {
    if (isVisible() && !following_.holding()) btnSave->setEnabled(true);
  };
  connect(cbRequirement, &DBLookupCombo::lookupValueChanged, this, enableSave);
  connect(dtpStartDate, &DateTimePicker::valueChanged, this, enableSave);
  connect(dtpEndDate, &DateTimePicker::valueChanged, this, enableSave);
  connect(mmComments, &QPlainTextEdit::textChanged, this, enableSave);
  // Closing the lookup with no text disables Save.
  connect(cbRequirement, &DBLookupCombo::closeUp, this, [this](bool) {
    if (cbRequirement->currentText().isEmpty()) btnSave->setEnabled(false);
  });
  following_.followBooking({&requirement_}, [this] { btnSave->setEnabled(false); });
}

TfrmSpecialRequirement::~TfrmSpecialRequirement() = default;

void TfrmSpecialRequirement::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  // Focus goes to the requirement only when it can be changed; otherwise the window's default
  // focus stands.
  if (cbRequirement->isEnabled()) cbRequirement->setFocus();
}

void TfrmSpecialRequirement::DatePickerExit() {
  // Only while the row is being edited or inserted; otherwise the fields are not touched.
  if (requirement_.state() != DataSetState::Edit && requirement_.state() != DataSetState::Insert) return;
  dtpStartDate->commit();
  dtpEndDate->commit();
  const hv::db::Field &start = requirement_.fieldByName(QStringLiteral("StartDate"));
  hv::db::Field &end = requirement_.fieldByName(QStringLiteral("EndDate"));
  // An end before the start is moved up to the start. Example: start day 10, end day 5 gives end
  // day 10; a null on either side leaves both.
  if (!end.isNull() && !start.isNull() && end.asDateTime() < start.asDateTime()) end.setValue(start.value());
}

bool TfrmSpecialRequirement::CanSave() {
  // Rows not edited as active save without any check.
  if (!active_) return true;
  dtpStartDate->commit();
  dtpEndDate->commit();
  // The commits above let these checks read the typed dates.
  const QString requirementKey = requirement_.fieldByName(QStringLiteral("FK_SRUniqueKey")).asString();
  if (requirementKey.isEmpty()) {
    informationBox(QStringLiteral("A requirement must be selected to save the record."));
    return false;
  }
  if (requirement_.fieldByName(QStringLiteral("StartDate")).isNull()) {
    informationBox(QStringLiteral("A start date must be selected to save the record."));
    return false;
  }
  // The row's own UniqueKey is passed so the row being edited is not counted as its own duplicate.
  if (DuplicateActiveRequirement(*dtmKarrow, bookingKey_, requirementKey,
                                 requirement_.fieldByName(QStringLiteral("UniqueKey")).asString())) {
    informationBox(
        QStringLiteral("Duplicate active requirements are not allowed.  Please select another requirement."));
    return false;
  }
  return true;
}

void TfrmSpecialRequirement::RowDeletedElsewhere() {
  // ShowSpecialRequirementDialog reads this flag after exec to read the list again; the hold keeps
  // the typed values shown with no save offered.
  rowDeleted_ = true;
  following_.hold({&requirement_}, QStringLiteral("another workstation has deleted it"));
  btnSave->setEnabled(false);
}

void TfrmSpecialRequirement::SaveClick() {
  // store is called only after the checks pass.
  if (!CanSave()) return;
  // A save refused stays here with the officer's values shown.
  if (store && !store()) {
    // A refused save that left the row out of edit leaves nothing to save, so the window closes as
    // cancelled.
    if (!IsEditing(requirement_)) reject();
    return;
  }
  setModalResult(mrOk);
}

// ---- Routines ----------------------------------------------------------------------

bool DuplicateActiveRequirement(TdtmKarrow &karrow, const QString &bookingKey, const QString &requirementKey,
                                const QString &rowKey) {
  // Other rows of this booking with the same requirement whose date range holds today. A null
  // StartDate or EndDate counts as today, so a row with a past start and no end is current, while
  // one that ended before today is not.
  OpenScratchQuery(karrow.qryGeneric,
                   QStringList{QStringLiteral("SELECT UniqueKey FROM KRSpecialRequirements"),
                               QStringLiteral("WHERE FK_KRUniqueKey = :BookingKey"),
                               QStringLiteral("AND FK_SRUniqueKey = :RequirementKey"),
                               QStringLiteral("AND UniqueKey <> :RowKey"),
                               QStringLiteral("AND dbo.JustTheDate(GETDATE ()) BETWEEN ISNULL (StartDate, "
                                              "dbo.JustTheDate(GETDATE())) AND ISNULL (EndDate, "
                                              "dbo.JustTheDate(GETDATE()))")}
                       .join(u'\n'),
                   {{QStringLiteral("BookingKey"), bookingKey},
                    {QStringLiteral("RequirementKey"), requirementKey},
                    {QStringLiteral("RowKey"), rowKey}});
  // Any row found is a duplicate; qryGeneric is closed again either way.
  const bool found = !karrow.qryGeneric.isEmpty();
  karrow.qryGeneric.close();
  return found;
}

bool ShowSpecialRequirementDialog(const TBookingActionContext &c, bool requirementEnabled, bool activeRequirement,
                                  const std::function<void()> &alsoWrite) {
  TNvMSQuery &r = requirements(c);
  int result = mrCancel;
  bool gone = false;
  {
    // The window exists only in this block; its result and the deleted flag are copied out before
    // the row is cancelled or the list is read again.
    TfrmSpecialRequirement form(r, bookingKey(c), requirementEnabled, activeRequirement);
    // A refused save keeps the row in edit (its values and its lock) for
    // the window; Cancel drops it. A row another user changed meanwhile is
    // read again as stored under the officer's changes: told once, the
    // next Save stores them. One another user deleted meanwhile is gone:
    // told once, the window then offers no save.
    form.store = [&] {
      // Only a row that was in edit, and so was stored before, is checked with RowGone after a
      // failure; an inserted row never is.
      const bool stored = r.state() == DataSetState::Edit;
      // The key is read before the post so that, after a failure, RowGone looks for the row the
      // officer was editing.
      const QString key = r.fieldByName(QStringLiteral("UniqueKey")).asString();
      try {
        // alsoWrite runs inside the transaction before the post, so its field changes are posted
        // with the row and its audit row commits or rolls back with it.
        PostInTransaction(c.karrow.dbJAIL, r, [&] {
          if (alsoWrite) alsoWrite();
          r.post();
        }, {});
      } catch (const std::exception &e) {
        warningBox(exceptionText(e));
        // Only when the row is still in edit and RowGone reports it gone is the window put on
        // hold; other failures leave it open for another Save.
        if (stored && IsEditing(r) && RowGone(r, key)) form.RowDeletedElsewhere();
        return false;
      }
      return true;
    };
    result = form.exec();
    gone = form.rowDeleted();
  }
  if (result != mrOk) {
    // Cancel drops the insert or edit, and with it the row's lock.
    CancelIfEditing(r);
    // The list shows what is stored: without the row gone.
    if (gone) RefreshSpecialRequirements(c, currentIndex(c));
    return false;
  }
  return true;
}

bool AddSpecialRequirementEnabled(const TBookingActionContext &c) {
  // Add: the add right, the booking right and an editable record.
  return granted(c.karrow.xsAddSpecialRequirementsAccess) && granted(c.karrow.xsKRAccessLevel) && c.editable();
}

bool EditSpecialRequirementEnabled(const TBookingActionContext &c) {
  // Edit uses the add right too, and needs an unreleased booking and a current row rather than an
  // editable record.
  return granted(c.karrow.xsAddSpecialRequirementsAccess) && granted(c.karrow.xsKRAccessLevel) && !c.released() &&
         hasRow(c);
}

bool DeleteSpecialRequirementEnabled(const TBookingActionContext &c) {
  // Delete has its own right, with the booking right and an editable record.
  return granted(c.karrow.xsDeleteSpecialRequirementsAccess) && granted(c.karrow.xsKRAccessLevel) && c.editable();
}

void RefreshSpecialRequirements(const TBookingActionContext &c, int activeIndex) {
  TNvMSQuery &r = requirements(c);
  r.close();
  // Reopened for the inmate number xsKRNO with the given ActiveIndex.
  SetParamsAndOpen(&r, QStringLiteral("BookNo;ActiveIndex"), QVariantList{c.karrow.xsKRNO, activeIndex});
}

bool AddSpecialRequirementExecute(const TBookingActionContext &c) {
  // The right and the release are checked again, because this routine does not rely on the Enabled
  // check.
  if (!granted(c.karrow.xsAddSpecialRequirementsAccess) || c.released()) return false;
  TNvMSQuery &r = requirements(c);
  // A list not opened yet is opened with ActiveIndex 0, so the append has an open query.
  if (!r.active()) RefreshSpecialRequirements(c, 0);
  const QString perNo = loginPerNo(c);
  // One time stamp serves AddedOn and LastModifiedOn, so a new row carries the same value in both.
  const QDateTime now = QDateTime::currentDateTime();
  if (!AppendOrTell(r)) return false;
  r.fieldByName(QStringLiteral("FK_KRUniqueKey")).setValue(bookingKey(c));
  r.fieldByName(QStringLiteral("AddedByPerno")).setValue(perNo);
  r.fieldByName(QStringLiteral("AddedOn")).setValue(now);
  r.fieldByName(QStringLiteral("LastModifiedOn")).setValue(now);
  r.fieldByName(QStringLiteral("LastModifiedBy")).setValue(perNo);
  // Type and dates are both enabled; the audit row is written in the save's transaction.
  const bool saved = ShowSpecialRequirementDialog(c, true, true, [&] {
    c.auditBooking(r.fieldByName(QStringLiteral("UniqueKey")).asString(), QStringLiteral("Add Special Req Record"),
                   kRequirementTable, etAdd);
  });
  // The list is read again only after a save; a cancel already dropped the insert.
  if (saved) RefreshSpecialRequirements(c, currentIndex(c));
  return saved;
}

bool EditSpecialRequirementExecute(const TBookingActionContext &c, bool activeList) {
  if (!granted(c.karrow.xsAddSpecialRequirementsAccess) || c.released() || !hasRow(c)) return false;
  TNvMSQuery &r = requirements(c);
  try {
    // The row goes into edit before the window opens; if that is refused, the reason is shown and
    // nothing opens.
    r.edit();
  } catch (const std::exception &e) {
    warningBox(exceptionText(e));
    return false;
  }
  // Kept to find the row again after the list is read again.
  const QString key = r.fieldByName(QStringLiteral("UniqueKey")).asString();
  // A requirement stored without its type (another program's row) can be
  // given one here: its save asks for it, so the list is offered; one that
  // has its type keeps it.
  const bool untyped = r.fieldByName(QStringLiteral("FK_SRUniqueKey")).asString().trimmed().isEmpty();
  // Dates can be edited only in the active list; the type only there, and only when it is missing.
  const bool saved = ShowSpecialRequirementDialog(c, activeList && untyped, activeList, [&] {
    // The last-modified fields are set at save time inside the transaction, not when the window
    // opened.
    r.fieldByName(QStringLiteral("LastModifiedOn")).setValue(QDateTime::currentDateTime());
    r.fieldByName(QStringLiteral("LastModifiedBy")).setValue(loginPerNo(c));
    c.auditBooking(key, QStringLiteral("Update Special Req Record"), kRequirementTable, etUpdate);
  });
  if (saved) {
    RefreshSpecialRequirements(c, currentIndex(c));
    // After the reread, the cursor is moved back onto the edited row.
    r.locate(QStringLiteral("UniqueKey"), key);
  }
  return saved;
}

bool DeleteSpecialRequirementExecute(const TBookingActionContext &c) {
  if (!granted(c.karrow.xsDeleteSpecialRequirementsAccess) || c.released() || !hasRow(c)) return false;
  if (messageDlg(QStringLiteral("Are you sure you want to delete the selected record?"), MsgKind::Confirmation,
                 mbYesNo) != mrYes)
    return false;
  TNvMSQuery &r = requirements(c);
  // The key is taken before deleteRecord, because the current row then leaves the query.
  const QString key = r.fieldByName(QStringLiteral("UniqueKey")).asString();
  try {
    // The delete and its audit row share one booking transaction; on failure the reason is shown
    // and false is returned.
    InBookingTransaction(c.karrow, {&r}, [&] {
      r.deleteRecord();
      c.auditBooking(key, QStringLiteral("Delete Special Req Record"), kRequirementTable, etDelete);
    });
  } catch (const std::exception &e) {
    warningBox(exceptionText(e));
    return false;
  }
  return true;
}
