/*
 * Runs the Change Inmate Jurisdiction window over the booking in view and the jurisdiction history
 * module this window creates. Four commands change data, each through inOneTransaction on the
 * booking module's connection, with its audit row: saving a new jurisdiction, clearing it,
 * deleting a period and saving a period edited in the grid. Save and Clear first check under the
 * booking's edit lock that the open periods and the code still match what the window showed.
 * Delete compares the stored periods with the shown ones. A RowNotChangedError from these checks
 * goes to ShowRefusal and other errors go to ShowError. MayChange gates every command
 * UpdateActions enables.
 */
#include "booking_data/fmChangeJurisdiction.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "booking_data/dmJurisdictionHistory.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/translog.h"
#include "foundation/jail/errorlog.h"
#include "foundation/spelling/spellcheck.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "platform/db/dberror.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"

using hv::db::Connection;
using hv::db::DataSet;
using namespace hv::ui;

namespace {

// The table name recorded in the audit rows of the history changes.
const QString kHistoryTable = QStringLiteral("JurisdictionHistory.Adt");

// dtmKarrow must exist while this window is open, since it is dereferenced without a check.
TdtmKarrow &dm() { return *dtmKarrow; }

// The booking's change, its billing periods and its audit row in one
// transaction on the booking data module's connection. A failure leaves
// the booking row as stored.
template <class Work>
void inOneTransaction(DataSet &booking, Work &&work) {
  // The work gets this connection so that the history queries it switches onto it run inside the
  // same transaction.
  Connection &tx = dm().dbJAIL;
  tx.startTransaction();
  try {
    work(tx);
    tx.commit();
  } catch (const BookingGoneError &) {
    // Released or deleted elsewhere: the record view keeps showing the
    // booking as it was, held; reading it again would empty it.
    tx.rollback();
    // The edited booking row goes back to its shown values and is not read again.
    if (booking.state() != hv::db::DataSetState::Browse) booking.cancel();
    throw;
  } catch (...) {
    tx.rollback();
    // Any other failure cancels the row and reads it again as stored. A failure of that re-read is
    // swallowed, so the original error is the one rethrown.
    if (booking.state() != hv::db::DataSetState::Browse) booking.cancel();
    try {
      RefreshAndRelocate(&booking);
    } catch (...) {
    }
    throw;
  }
}

// The open periods of the history as a window shows them (key and code).
QStringList openPeriodsShown(DataSet &rows) {
  // Builds one "key|code" string per period with no EndDate, sorted so that it compares equal to
  // the same strings built from the stored rows. Example: period A (open, code X) and period B
  // (ended) give ["A|X"].
  QStringList shown;
  for (int row = 0; row < rows.recordCount(); ++row) {
    const DataSet::DisplayRow at(rows, row);
    if (rows.fieldByName(QStringLiteral("EndDate")).isNull())
      shown << rows.fieldByName(QStringLiteral("UniqueKey")).asString() + u'|' +
                   rows.fieldByName(QStringLiteral("JurisdictionCode")).asString();
  }
  shown.sort();
  return shown;
}

// A change decided on the booking's jurisdiction and its open period as
// shown: read again under the booking's lock (the booking in edit), in the
// transaction that writes. Another workstation's change meanwhile is
// refused, not ended unseen.
void requireAsShown(Connection &tx, DataSet &booking, const QString &shownCode, const QStringList &shownOpen) {
  QStringList storedOpen;
  // Runs on tx, inside the transaction that writes, after both callers have put the booking in
  // edit.
  const auto open = tx.select(QStringLiteral("SELECT UniqueKey, JurisdictionCode FROM JURISDICTIONHISTORY WHERE "
                                             "BookNo = :BookNo AND EndDate IS NULL"),
                              {{QStringLiteral("BookNo"), booking.fieldByName(QStringLiteral("BOOKNO")).asString()}});
  for (const auto &r : open.rows) storedOpen << r.value(0).toString() + u'|' + r.value(1).toString();
  storedOpen.sort();
  // Refused when an open period was added, ended or recoded, or when the booking's code moved.
  // Example: shown ["A|X"] against stored ["A|X","C|Y"] is refused.
  if (storedOpen != shownOpen || booking.fieldByName(QStringLiteral("JURISDICTIONCODE")).asString() != shownCode)
    throw hv::db::RowNotChangedError(hv::db::rowChangedMessage());
}

// The periods of the history as a window shows them (their keys).
QStringList periodsShown(DataSet &rows) {
  QStringList shown;
  for (int row = 0; row < rows.recordCount(); ++row) {
    const DataSet::DisplayRow at(rows, row);
    shown << rows.fieldByName(QStringLiteral("UniqueKey")).asString();
  }
  shown.sort();
  return shown;
}

// The booking's periods as stored, read in the transaction `tx`.
QStringList periodsStored(Connection &tx, const QString &bookNo) {
  // Every period's key, sorted, so that DeleteRecord can compare it with the shown keys minus the
  // deleted one.
  QStringList stored;
  const auto periods = tx.select(QStringLiteral("SELECT UniqueKey FROM JURISDICTIONHISTORY WHERE BookNo = :BookNo"),
                                 {{QStringLiteral("BookNo"), bookNo}});
  for (const auto &r : periods.rows) stored << r.value(0).toString();
  stored.sort();
  return stored;
}

// The date alone, in the user's short locale format, for the messages.
QString shortDate(const QDateTime &d) { return QLocale().toString(d.date(), QLocale::ShortFormat); }

}  // namespace

TfrmChangeJurisdiction::TfrmChangeJurisdiction(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmChangeJurisdiction"));
  setWindowTitle(QStringLiteral("Change Inmate Jurisdiction"));
  setMinimumSize(780, 580);
  // The edit right is looked up once per window. With no access module it is "XX", which
  // RightsComplete never accepts.
  dm().xsEditJurisdictionHistoryAccess =
      dtmAccess ? dtmAccess->GetAccessLevel(dm().xsKRUserName, QStringLiteral("JAIL"), QStringLiteral("KARROW"),
                                            QStringLiteral("EditJurRecords"))
                : QStringLiteral("XX");
  // The history module is owned by this window and published as the global. The destructor clears
  // the global only while it still names this module.
  auto *history = new TdtmJurisdictionHistory(this);
  dtmJurisdictionHistory = history;

  auto *outer = new QVBoxLayout(this);
  auto *newBox = new QGroupBox(QStringLiteral("New Jurisdiction"), this);
  auto *newLayout = new QVBoxLayout(newBox);
  auto *row = new QHBoxLayout;
  auto *comboLabel = new QLabel(QStringLiteral("New Jurisdiction to Bill"), newBox);
  cbJurisdiction = new DBLookupCombo(newBox);
  cbJurisdiction->setObjectName(QStringLiteral("cbJurisdiction"));
  // The combo and the code dialog share this agency query. Later locate calls move its current
  // row.
  cbJurisdiction->setLookupTable(&JailCfg2().qryCfgAgncy_Select);
  cbJurisdiction->setLookupField(QStringLiteral("Org_Abbrev"));
  cbJurisdiction->setSelected({{QStringLiteral("Org"), 40, QStringLiteral("Organization")},
                               {QStringLiteral("Org_Abbrev"), 6, QStringLiteral("Abbreviation")}});
  comboLabel->setBuddy(cbJurisdiction);
  row->addWidget(comboLabel);
  row->addWidget(cbJurisdiction, 1);
  edtEffectiveDate = new DateTimePicker(PickerKind::Date, newBox);
  edtEffectiveDate->setObjectName(QStringLiteral("edtEffectiveDate"));
  edtEffectiveTime = new DateTimePicker(PickerKind::Time, newBox);
  edtEffectiveTime->setObjectName(QStringLiteral("edtEffectiveTime"));
  row->addWidget(new QLabel(QStringLiteral("Effective Date"), newBox));
  row->addWidget(edtEffectiveDate);
  row->addWidget(new QLabel(QStringLiteral("Effective Time"), newBox));
  row->addWidget(edtEffectiveTime);
  newLayout->addLayout(row);
  newLayout->addWidget(new QLabel(QStringLiteral("Transfer Comments"), newBox));
  mmNewJurisdictionComments = new QPlainTextEdit(newBox);
  mmNewJurisdictionComments->setObjectName(QStringLiteral("mmNewJurisdictionComments"));
  newLayout->addWidget(mmNewJurisdictionComments);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  btnSave = new QPushButton(QStringLiteral("&Save"), newBox);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), newBox);
  btnSpellCheck = new QPushButton(QStringLiteral("S&pell Check"), newBox);
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnSpellCheck);
  newLayout->addLayout(buttons);
  outer->addWidget(newBox);

  auto *currentBox = new QGroupBox(QStringLiteral("Current Jurisdiction"), this);
  auto *currentLayout = new QHBoxLayout(currentBox);
  btnClear = new QPushButton(QStringLiteral("Clear &Jurisdiction and Terminate Billing"), currentBox);
  currentLayout->addWidget(btnClear);
  currentLayout->addStretch();
  outer->addWidget(currentBox);

  auto *historyBox = new QGroupBox(QStringLiteral("Jurisdiction History"), this);
  auto *historyLayout = new QVBoxLayout(historyBox);
  dbgJurisdictionHistory = new DataGrid(historyBox);
  dbgJurisdictionHistory->setObjectName(QStringLiteral("dbgJurisdictionHistory"));
  dbgJurisdictionHistory->setDataSet(&history->qryJurisdictionHistory_Select);
  {
    // While editable, dates and times edit in the grid; the code and the
    // comments through their dialogs (a double click).
    const auto column = [](const char *field, int width, const char *title, DateTimeEditor editor, bool readOnly) {
      DataColumn c(QLatin1String(field), width, QLatin1String(title));
      c.dateTimeEditor = editor;
      c.readOnly = readOnly;
      return c;
    };
    const auto dt = DateTimeEditor::DateTime;
    // The code and comment cells are read-only in the grid and change through EditJurisdictionCode
    // and ViewComments on activation. The date and time cells edit in place.
    dbgJurisdictionHistory->setColumns({column("JurisdictionCode", 10, "Jurisdiction Code", dt, true),
                                        column("StartDate", 12, "Start Date", DateTimeEditor::Date, false),
                                        column("StartTime", 10, "Start Time", DateTimeEditor::Time, false),
                                        column("EndDate", 12, "End Date", DateTimeEditor::Date, false),
                                        column("EndTime", 10, "End Time", DateTimeEditor::Time, false),
                                        column("Comments", 40, "Comments (double-click to view)", dt, true)});
  }
  // The grid starts with no way to edit. SetGridEditable switches the triggers and the model's
  // editability together.
  dbgJurisdictionHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgJurisdictionHistory->setFitColumnsToContents(true);
  historyLayout->addWidget(dbgJurisdictionHistory);
  dlgJurisdictionCode = new LookupDialog(this);
  dlgJurisdictionCode->setObjectName(QStringLiteral("dlgJurisdictionCode"));
  dlgJurisdictionCode->setWindowTitle(QStringLiteral("Jurisdiction Code"));
  dlgJurisdictionCode->setDataSet(&JailCfg2().qryCfgAgncy_Select);
  dlgJurisdictionCode->setColumns({{QStringLiteral("Org"), 50, QStringLiteral("Organization")},
                                   {QStringLiteral("Org_Abbrev"), 4, QStringLiteral("Abbreviation")}});
  dlgJurisdictionCode->grid()->setFitColumnsToContents(true);
  // Activation dispatches on the current cell's column: the code opens the agency dialog, the
  // comments open the viewer, and other columns do nothing.
  connect(dbgJurisdictionHistory, &hv::ui::DataGrid::rowActivated, this, [this](int) {
    const QModelIndex index = dbgJurisdictionHistory->currentIndex();
    const QString field = dbgJurisdictionHistory->columns().value(index.column()).fieldName;
    if (field.compare(QLatin1String("JurisdictionCode"), Qt::CaseInsensitive) == 0) EditJurisdictionCode();
    else if (field.compare(QLatin1String("Comments"), Qt::CaseInsensitive) == 0) ViewComments();
  });
  auto *historyButtons = new QHBoxLayout;
  historyButtons->addStretch();
  btnSaveChanges = new QPushButton(QStringLiteral("S&ave Changes"), historyBox);
  btnEdit = new QPushButton(QStringLiteral("&Edit Record"), historyBox);
  btnDelete = new QPushButton(QStringLiteral("&Delete Record"), historyBox);
  historyButtons->addWidget(btnSaveChanges);
  historyButtons->addWidget(btnEdit);
  historyButtons->addWidget(btnDelete);
  historyLayout->addLayout(historyButtons);
  outer->addWidget(historyBox, 1);

  setCancelButton(btnCancel);
  connect(btnSave, &QPushButton::clicked, this, [this] { actSaveExecute(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    try {
      // The cancel row records a change given up: a pending edit of the
      // booking, or a new jurisdiction chosen and not saved. Leaving a
      // window in which nothing was changed (always so when it only shows
      // the booking) writes nothing.
      const bool pending = Booking().state() != hv::db::DataSetState::Browse;
      const bool chosen = !cbJurisdiction->lookupValue().toString().isEmpty();
      // The edit is cancelled before the audit row is written, so a failure while writing still
      // leaves the edit dropped.
      if (pending) Booking().cancel();
      // A booking found released or deleted elsewhere (the officer was
      // told) had nothing left that could be saved: nothing given up.
      if ((pending || chosen) && HeldBookingViewOnlyReason().isEmpty())
        dm().WriteKarrowTransLog(Booking().fieldByName(QStringLiteral("BOOKNO")).asString(),
                                 Booking().fieldByName(QStringLiteral("ECSOID")).asString(),
                                 Booking().fieldByName(QStringLiteral("JURISDICTION")).asString(),
                                 QStringLiteral("Cancel (Change Jurisdiction)"), kHistoryTable, etCancel);
    } catch (const std::exception &e) {
      ShowError(e, QStringLiteral("btnCancelClick"));
    }
    // The window closes as cancelled even after an error has been shown.
    setModalResult(mrCancel);
  });
  connect(btnClear, &QPushButton::clicked, this, [this] { ClearJurisdiction(); });
  connect(btnSpellCheck, &QPushButton::clicked, this, [this] {
    if (mmNewJurisdictionComments->toPlainText().trimmed().isEmpty()) {
      informationBox(QStringLiteral("There are no comments to spell check."));
      return;
    }
    // Without a spell engine the button does nothing.
    if (!dtmSpellCheck || !dtmSpellCheck->Engine()) return;
    SpellCheckDialog dialog(dtmSpellCheck->Engine(), mmNewJurisdictionComments, this);
    dialog.exec();
  });
  connect(mmNewJurisdictionComments, &QPlainTextEdit::textChanged, this, [this] { UpdateActions(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRecord(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditRecord(); });
  connect(btnSaveChanges, &QPushButton::clicked, this, [this] { SaveChanges(); });
  // The history is read and written on the booking module's connection, so
  // that a changed period and the booking row commit together.
  history->qryJurisdictionHistory_Select.setConnection(&dm().dbJAIL);
  // Moving to another row turns grid editing off, so editing again needs Edit Record.
  history->qryJurisdictionHistory_Select.afterScroll = [this](DataSet &) {
    if (FGridEditable) SetGridEditable(false);
  };
  // A period being edited (from its first change in the grid) cannot be
  // deleted: the commands follow its state.
  connect(&history->qryJurisdictionHistory_Select, &DataSet::stateChanged, this, [this] { UpdateActions(); });
  // A period changed in the grid is saved as Save Changes saves it (its
  // check, the question, the booking's jurisdiction and its audit row)
  // before another row is reached; a refused or cancelled save keeps the
  // row.
  dbgJurisdictionHistory->onBeforeRowChange = [this](hv::ui::DataGrid &) {
    // The row change is allowed only when SaveChanges left the history in Browse: saved, put back
    // by the range check, or with nothing pending. Answering Cancel to its question keeps the row.
    SaveChanges();
    return dtmJurisdictionHistory &&
           dtmJurisdictionHistory->qryJurisdictionHistory_Select.state() == hv::db::DataSetState::Browse;
  };
  // The effective date and time show only while a jurisdiction is chosen, and clearing the choice
  // hides them again.
  connect(cbJurisdiction, &DBLookupCombo::lookupValueChanged, this, [this] {
    const bool chosen = !cbJurisdiction->lookupValue().toString().isEmpty();
    edtEffectiveDate->setVisible(chosen);
    edtEffectiveTime->setVisible(chosen);
    UpdateActions();
  });

  // Showing: the agencies, the booking's periods, the new-period controls.
  try {
    // Reopened so that the agency list is current when the window shows.
    JailCfg2().qryCfgAgncy_Select.close();
    JailCfg2().qryCfgAgncy_Select.open();
    // The code as shown. Save and Clear refuse when the stored booking no longer carries it.
    OldJurisdictionCode = Booking().fieldByName(QStringLiteral("JURISDICTIONCODE")).asString();
    history->qryJurisdictionHistory_Select.paramByName(QStringLiteral("BookNo")).value = dm().xsKRNO;
    history->qryJurisdictionHistory_Select.open();
    following_.followBooking({&history->qryJurisdictionHistory_Select}, [this] { UpdateActions(); });
    // Live spell checking with the officer's own dictionaries, kept in the
    // officer's folder under the suite configuration folder.
    if (dtmSpellCheck) dtmSpellCheck->InitializeSpellChecker(dm().xsKRUserName, mmNewJurisdictionComments);
    ResetNewJurisdiction();
  } catch (const std::exception &e) {
    // A failure while showing is logged and shown, and the window still opens.
    ShowError(e, QStringLiteral("FormShow"));
  }
}

TfrmChangeJurisdiction::~TfrmChangeJurisdiction() {
  if (dtmJurisdictionHistory && dtmJurisdictionHistory->parent() == this) dtmJurisdictionHistory = nullptr;
}

DataSet &TfrmChangeJurisdiction::Booking() const {
  // Every handler reaches the booking through here. With none in view, the DbError goes to that
  // handler's catch.
  if (!dm().xsJailTableInUse) throw hv::db::DbError(QStringLiteral("No booking is in view."));
  return *dm().xsJailTableInUse;
}

void TfrmChangeJurisdiction::ShowError(const std::exception &e, const QString &handler) {
  // The message names the handler. It is logged, the cursor is reset from any wait cursor, and a
  // warning is shown.
  const QString message = exceptionText(e) + QStringLiteral(" / procedure: TfrmChangeJurisdiction.") + handler;
  WriteErrorLog(QStringLiteral("N/A"), message, 0);
  setScreenCursor(Qt::ArrowCursor);
  warningBox(message);
}

bool TfrmChangeJurisdiction::RightsComplete() const {
  // All three must be "FA": the jurisdiction-history right, the booking access level, and, for a
  // released booking only, the released-inmate edit right.
  const QLatin1String fa("FA");
  return dm().xsEditJurisdictionHistoryAccess == fa && dm().xsKRAccessLevel == fa &&
         (!dm().xbIsRelease || dm().xsEditReleasedInmate == fa);
}

bool TfrmChangeJurisdiction::MayChange() const {
  return !dm().xbViewMode && HeldBookingViewOnlyReason().isEmpty() && RightsComplete();
}

void TfrmChangeJurisdiction::ResetNewJurisdiction() {
  // The effective date and time start at now and stay hidden until a jurisdiction is chosen.
  const QDateTime now = QDateTime::currentDateTime();
  edtEffectiveDate->setDate(now.date());
  edtEffectiveTime->setTime(now.time());
  edtEffectiveDate->setVisible(false);
  edtEffectiveTime->setVisible(false);
  mmNewJurisdictionComments->clear();
  const bool editable = MayChange();
  for (QWidget *w : {static_cast<QWidget *>(cbJurisdiction), static_cast<QWidget *>(edtEffectiveDate),
                     static_cast<QWidget *>(edtEffectiveTime), static_cast<QWidget *>(mmNewJurisdictionComments)})
    w->setEnabled(editable);
  dlgJurisdictionCode->setEnabled(editable);
  UpdateActions();
}

bool TfrmChangeJurisdiction::EditJurisdictionCode() {
  try {
    // Works only in grid-edit mode, and only when ResetNewJurisdiction enabled the dialog
    // (MayChange).
    if (!FGridEditable || !dlgJurisdictionCode->isEnabled() || !dtmJurisdictionHistory) return false;
    DataSet &rows = dtmJurisdictionHistory->qryJurisdictionHistory_Select;
    if (rows.isEmpty()) return false;
    DataSet &agencies = JailCfg2().qryCfgAgncy_Select;
    if (!agencies.active()) agencies.open();
    // Moves the agency query to the period's code before the dialog. After acceptance, its current
    // row is the chosen agency read below.
    agencies.locate(QStringLiteral("Org_Abbrev"), rows.fieldByName(QStringLiteral("JurisdictionCode")).asString());
    if (!dlgJurisdictionCode->execute()) return false;
    // The edit starts only on an accepted choice, so closing the dialog leaves the row untouched.
    if (rows.state() == hv::db::DataSetState::Browse) rows.edit();
    rows.fieldByName(QStringLiteral("JurisdictionCode"))
        .setAsString(agencies.fieldByName(QStringLiteral("Org_Abbrev")).asString());
    rows.fieldByName(QStringLiteral("Jurisdiction")).setAsString(agencies.fieldByName(QStringLiteral("Org")).asString());
    UpdateActions();
    return true;
  } catch (const std::exception &e) {
    ShowError(e, QStringLiteral("dbgJurisdictionHistoryJurisdictionCodeCustomDlg"));
    return false;
  }
}

bool TfrmChangeJurisdiction::ViewComments() {
  try {
    if (!dtmJurisdictionHistory) return false;
    DataSet &rows = dtmJurisdictionHistory->qryJurisdictionHistory_Select;
    if (rows.isEmpty()) return false;
    // Editable only in grid-edit mode with full rights. Otherwise the viewer is read-only with a
    // single Close button.
    const bool editable = FGridEditable && MayChange();
    QDialog viewer(this);
    viewer.setObjectName(QStringLiteral("dlgComments"));
    viewer.setWindowTitle(QStringLiteral("Comments"));
    auto *layout = new QVBoxLayout(&viewer);
    auto *text = new QPlainTextEdit(&viewer);
    text->setObjectName(QStringLiteral("mmComments"));
    text->setPlainText(rows.fieldByName(QStringLiteral("Comments")).asString());
    text->setReadOnly(!editable);
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(&viewer);
    if (editable) {
      buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
      buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    } else {
      buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    }
    connect(buttons, &QDialogButtonBox::accepted, &viewer, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &viewer, &QDialog::reject);
    layout->addWidget(buttons);
    viewer.resize(480, 300);
    if (viewer.exec() != QDialog::Accepted || !editable) return false;
    // Unchanged text puts nothing into edit, so no save question follows.
    if (text->toPlainText() == rows.fieldByName(QStringLiteral("Comments")).asString()) return false;
    if (rows.state() == hv::db::DataSetState::Browse) rows.edit();
    rows.fieldByName(QStringLiteral("Comments")).setAsString(text->toPlainText());
    UpdateActions();
    return true;
  } catch (const std::exception &e) {
    ShowError(e, QStringLiteral("dbgJurisdictionHistoryDblClick"));
    return false;
  }
}

void TfrmChangeJurisdiction::UpdateActions() {
  const bool editable = MayChange();
  const bool rows = dtmJurisdictionHistory && !dtmJurisdictionHistory->qryJurisdictionHistory_Select.isEmpty();
  bool otherCounty = false;
  try {
    // When the booking cannot be read, OTHERCOUNTY stays false, which turns Clear off.
    otherCounty = Booking().fieldByName(QStringLiteral("OTHERCOUNTY")).asBoolean();
  } catch (...) {
  }
  btnSave->setEnabled(editable && !cbJurisdiction->lookupValue().toString().isEmpty());
  // Clear needs OTHERCOUNTY and at least one period. Delete is off while a period is in edit. Edit
  // and Save Changes alternate with grid-edit mode.
  btnClear->setEnabled(editable && rows && otherCounty);
  const bool editing = dtmJurisdictionHistory &&
                       dtmJurisdictionHistory->qryJurisdictionHistory_Select.state() != hv::db::DataSetState::Browse;
  btnDelete->setEnabled(editable && rows && !editing);
  btnEdit->setEnabled(editable && rows && !FGridEditable);
  btnSaveChanges->setEnabled(editable && rows && FGridEditable);
  btnSpellCheck->setEnabled(editable && !mmNewJurisdictionComments->toPlainText().isEmpty());
}

void TfrmChangeJurisdiction::actSaveExecute() {
  try {
    if (!MayChange()) return;
    DataSet &booking = Booking();
    const QString code = cbJurisdiction->lookupValue().toString();
    // Nothing happens with no choice or when the chosen code is already the current one.
    if (code.isEmpty() || code == OldJurisdictionCode) return;
    const QDate effective = edtEffectiveDate->date();
    const QDateTime bookDate = booking.fieldByName(QStringLiteral("BookDate")).asDateTime();
    const QDateTime relDate = booking.fieldByName(QStringLiteral("RelDate")).asDateTime();
    // For a released booking, the date must lie between the booking and release dates, both
    // inclusive. Otherwise it must only not precede the booking date. An invalid booking or
    // release date skips its bound. Example: a booking date D with an effective date of D-1 is
    // refused.
    if (dm().xbIsRelease) {
      if ((bookDate.isValid() && effective < bookDate.date()) || (relDate.isValid() && effective > relDate.date())) {
        informationBox(QStringLiteral("The effective dates must be between the booking date of ") + shortDate(bookDate) +
                       QStringLiteral(" and the release date of ") + shortDate(relDate) + QStringLiteral("."));
        return;
      }
    } else if (bookDate.isValid() && effective < bookDate.date()) {
      informationBox(QStringLiteral("The effective date must be same or later than the booking date of ") +
                     shortDate(bookDate) + QStringLiteral("."));
      return;
    }
    // A new period cannot start before the open one: closing it would give
    // it an end before its start.
    TdtmJurisdictionHistory &history = *dtmJurisdictionHistory;
    const QDateTime start(effective, edtEffectiveTime->time());
    const auto open = dm().dbJAIL.select(
        QStringLiteral("SELECT StartDate, StartTime FROM JURISDICTIONHISTORY WHERE BookNo = :BookNo AND EndDate IS NULL "
                       "ORDER BY StartDate DESC, StartTime DESC"),
        {{QStringLiteral("BookNo"), booking.fieldByName(QStringLiteral("BOOKNO")).asString()}});
    if (!open.rows.empty()) {
      const QDateTime openDate = open.rows.front().value(0).toDateTime();
      // The latest open period is the first row of the descending order. Its start joins
      // StartDate's date with StartTime's time. Example: a start of D 08:00 refuses a new start of
      // D 07:00 and accepts D 08:00.
      const QDateTime openStart(openDate.date(), open.rows.front().value(1).toDateTime().time());
      if (start < openStart) {
        informationBox(QStringLiteral("The effective date must be same or later than the start of the current jurisdiction of ") +
                       QLocale().toString(openStart, QLocale::ShortFormat) + QStringLiteral("."));
        return;
      }
    }
    // A code not found in the agency list still saves, with an empty name.
    const int agency = JailCfg2().qryCfgAgncy_Select.locate(QStringLiteral("Org_Abbrev"), code) ? 1 : 0;
    const QString name = agency ? JailCfg2().qryCfgAgncy_Select.fieldByName(QStringLiteral("Org")).asString() : QString();
    const QString bookNo = booking.fieldByName(QStringLiteral("BOOKNO")).asString();
    const QString mniNo = booking.fieldByName(QStringLiteral("ECSOID")).asString();
    // The open period as this window shows it: the one the new period ends.
    const QStringList shownOpen = openPeriodsShown(history.qryJurisdictionHistory_Select);
    // The cursor goes back to the arrow after a commit here, or in ShowRefusal or ShowError.
    setScreenCursor(Qt::WaitCursor);
    try {
      inOneTransaction(booking, [&](Connection &tx) {
        // The order is fixed: the lock through edit, the check, the booking row, the open period
        // ended, the new period, then the audit row, all on tx.
        if (booking.state() == hv::db::DataSetState::Browse) booking.edit();
        requireAsShown(tx, booking, OldJurisdictionCode, shownOpen);
        booking.fieldByName(QStringLiteral("JURISDICTIONCODE")).setAsString(code);
        booking.fieldByName(QStringLiteral("JURISDICTION")).setAsString(name);
        // A set OTHERCOUNTY is what turns Clear on in UpdateActions.
        booking.fieldByName(QStringLiteral("OTHERCOUNTY")).setValue(true);
        booking.post();
        {
          // The update runs on tx for this block.
          ConnectionSwitch use(history.qryJurisdictionHistory_Update, &tx);
          history.qryJurisdictionHistory_Update.paramByName(QStringLiteral("BookingNumber")).value = bookNo;
          // The open period ends at the new start. EndDate holds the date at midnight and EndTime
          // holds the time on a fixed date, the same split as StartDate and StartTime below.
          history.qryJurisdictionHistory_Update.paramByName(QStringLiteral("EndDate")).value = QDateTime(effective, QTime(0, 0));
          history.qryJurisdictionHistory_Update.paramByName(QStringLiteral("EndTime")).value =
              QDateTime(QDate(1899, 12, 30), edtEffectiveTime->time());
          ExecSQL(&history.qryJurisdictionHistory_Update);
        }
        {
          TNvMSQuery &insert = history.qryJurisdictionHistory_Insert;
          ConnectionSwitch use(insert, &tx);
          const hv::db::ParamValues values = {{QStringLiteral("BookingNumber"), bookNo},
                                              {QStringLiteral("MNINumber"), mniNo},
                                              {QStringLiteral("StartDate"), QDateTime(effective, QTime(0, 0))},
                                              {QStringLiteral("StartTime"), QDateTime(QDate(1899, 12, 30), edtEffectiveTime->time())},
                                              {QStringLiteral("JurisdictionCode"), code},
                                              {QStringLiteral("Jurisdiction"), name},
                                              {QStringLiteral("Comments"), mmNewJurisdictionComments->toPlainText()},
                                              {QStringLiteral("UniqueKey"), GenerateUniqueKey()}};
          // Each named parameter receives its value. The key is generated fresh for the new row.
          for (const auto &[param, value] : values) insert.paramByName(param).value = value;
          ExecSQL(&insert);
        }
        dm().WriteKarrowTransLog(bookNo, code, name, QStringLiteral("Save (Change Jurisdiction)"), kHistoryTable, etUpdate);
      });
    } catch (const hv::db::RowNotChangedError &e) {
      // Told once; the officer's choice kept to be saved again.
      ShowRefusal(e);
      return;
    }
    // Reached only after the commit, and the window closes as OK.
    setScreenCursor(Qt::ArrowCursor);
    setModalResult(mrOk);
  } catch (const std::exception &e) {
    ShowError(e, QStringLiteral("actSaveExecute"));
  }
}

void TfrmChangeJurisdiction::ShowRefusal(const hv::db::RowNotChangedError &e) {
  setScreenCursor(Qt::ArrowCursor);
  // May throw when no booking is in view. The caller's outer catch then reports it.
  DataSet &booking = Booking();
  // Released or deleted elsewhere: the booking stays shown as it was, held
  // (every command here goes off). Changed elsewhere: the booking and its
  // history are shown as stored now.
  if (!dynamic_cast<const BookingGoneError *>(&e)) {
    // The booking was read again as the transaction rolled back.
    OldJurisdictionCode = booking.fieldByName(QStringLiteral("JURISDICTIONCODE")).asString();
    // A period being edited in the grid keeps the officer's values.
    if (dtmJurisdictionHistory &&
        dtmJurisdictionHistory->qryJurisdictionHistory_Select.state() == hv::db::DataSetState::Browse) {
      // Closing and opening read the history again as stored.
      dtmJurisdictionHistory->qryJurisdictionHistory_Select.close();
      dtmJurisdictionHistory->qryJurisdictionHistory_Select.open();
    }
  }
  UpdateActions();
  warningBox(exceptionText(e));
}

void TfrmChangeJurisdiction::ClearJurisdiction() {
  try {
    // The same conditions as in UpdateActions: rights, at least one period and OTHERCOUNTY set.
    // The history module therefore exists here.
    if (!btnClear->isEnabled()) return;
    DataSet &booking = Booking();
    const QString bookNo = booking.fieldByName(QStringLiteral("BOOKNO")).asString();
    const QString mniNo = booking.fieldByName(QStringLiteral("ECSOID")).asString();
    const QStringList shownOpen = openPeriodsShown(dtmJurisdictionHistory->qryJurisdictionHistory_Select);
    try {
      inOneTransaction(booking, [&](Connection &tx) {
        if (booking.state() == hv::db::DataSetState::Browse) booking.edit();
        // The billing the officer saw is the one ended.
        requireAsShown(tx, booking, OldJurisdictionCode, shownOpen);
        booking.fieldByName(QStringLiteral("OTHERCOUNTY")).setValue(false);
        booking.fieldByName(QStringLiteral("JURISDICTIONCODE")).setAsString(QString());
        booking.fieldByName(QStringLiteral("JURISDICTION")).setAsString(QString());
        booking.post();
        // The routine frees the module it finds; the window keeps its own.
        TdtmJurisdictionHistory *own = dtmJurisdictionHistory;
        dtmJurisdictionHistory = nullptr;
        try {
          // CloseBillingRecord runs on tx, so the billing end commits or rolls back with the
          // booking change.
          CloseBillingRecord(bookNo, &tx);
        } catch (...) {
          // The pointer is restored on both paths, before the rethrow and after success.
          dtmJurisdictionHistory = own;
          throw;
        }
        dtmJurisdictionHistory = own;
        dm().WriteKarrowTransLog(bookNo, mniNo, QString(), QStringLiteral("Clear Jurisdiction and Terminate Billing"),
                                 QStringLiteral("KARROW"), etUpdate);
      });
    } catch (const hv::db::RowNotChangedError &e) {
      ShowRefusal(e);
      return;
    }
    setModalResult(mrOk);
  } catch (const std::exception &e) {
    ShowError(e, QStringLiteral("btnClearJurisdictionClick"));
  }
}

void TfrmChangeJurisdiction::DeleteRecord() {
  try {
    if (!btnDelete->isEnabled() || !dtmJurisdictionHistory) return;
    DataSet &rows = dtmJurisdictionHistory->qryJurisdictionHistory_Select;
    if (rows.isEmpty()) return;
    // Decided on the rows shown. The transaction then checks the stored history against this.
    const bool last = rows.recordCount() == 1;
    // Deleting the only period also clears the booking's jurisdiction, as the question tells.
    if (last) {
      if (messageDlg(QStringLiteral("You are about to delete the last Jurisdiction record for this \r\nInmate. If you continue, "
                                    "the system will automatically clear the \r\nJurisdiction and Terminate billing. Do you "
                                    "want to continue?"),
                     MsgKind::Confirmation, mbYesNo) != mrYes)
        return;
    } else if (messageDlg(QStringLiteral("You are about to delete an existing Jurisdiction Billing record.  \r\nContinue with "
                                         "Delete?"),
                          MsgKind::Confirmation, MsgButtons(mbYes) | mbCancel) != mrYes) {
      return;
    }
    DataSet &booking = Booking();
    const QString code = rows.fieldByName(QStringLiteral("JurisdictionCode")).asString();
    const QString name = rows.fieldByName(QStringLiteral("Jurisdiction")).asString();
    // The periods the officer saw left once this one is deleted: none when
    // he was asked about the last one.
    QStringList othersShown = periodsShown(rows);
    // Example: shown keys [A, B] with B deleted give othersShown [A]. The stored keys after the
    // delete must be exactly [A], or the delete is refused and rolled back.
    othersShown.removeOne(rows.fieldByName(QStringLiteral("UniqueKey")).asString());
    // Records whether edit was taken here, so that after the commit only that lock is released and
    // an edit already pending is kept.
    bool lockTaken = false;
    try {
      inOneTransaction(booking, [&](Connection &tx) {
        // Under the booking's lock, so that no period is begun or ended
        // meanwhile.
        if (booking.state() == hv::db::DataSetState::Browse) {
          booking.edit();
          lockTaken = true;
        }
        // The period as shown: one another workstation changed or deleted
        // meanwhile is refused, nothing deleted.
        rows.deleteRecord();
        // Whether it was the last is decided on the history as stored: a
        // period added or deleted elsewhere since it was shown is refused.
        if (periodsStored(tx, booking.fieldByName(QStringLiteral("BOOKNO")).asString()) != othersShown)
          throw hv::db::RowNotChangedError(hv::db::rowChangedMessage());
        // Only the last period clears and posts the booking. Otherwise the booking row is only
        // locked.
        if (last) {
          booking.fieldByName(QStringLiteral("OTHERCOUNTY")).setValue(false);
          booking.fieldByName(QStringLiteral("JURISDICTIONCODE")).setAsString(QString());
          booking.fieldByName(QStringLiteral("JURISDICTION")).setAsString(QString());
          booking.post();
        }
        dm().WriteKarrowTransLog(code, name, QString(), QStringLiteral("Delete Jurisdiction Record"), kHistoryTable,
                                 etDelete);
      });
    } catch (const hv::db::RowNotChangedError &e) {
      // Told once; the history (and the booking) shown as stored, or the
      // booking held from now on when it went elsewhere.
      ShowRefusal(e);
      return;
    } catch (...) {
      // Nothing deleted: the history shown as stored.
      try {
        // The rollback kept the period stored, and the refresh shows it again.
        rows.refresh();
      } catch (...) {
      }
      throw;
    }
    // The lock was taken only to decide: nothing of the booking changed.
    if (lockTaken && booking.state() == hv::db::DataSetState::Edit) booking.cancel();
    // Read again after the commit, so the grid drops the deleted period and shows changes made
    // elsewhere.
    rows.refresh();
    if (last) {
      // With no period left there is no current code, and the new-jurisdiction controls reset.
      OldJurisdictionCode.clear();
      ResetNewJurisdiction();
    }
    UpdateActions();
  } catch (const ENvDBLockError &e) {
    // Another workstation holds the period: told once, nothing deleted.
    warningBox(exceptionText(e));
  } catch (const std::exception &e) {
    ShowError(e, QStringLiteral("btnDeleteRecordClick"));
  }
}

void TfrmChangeJurisdiction::SetGridEditable(bool on) {
  // Keeps the flag, the model's editability and the edit triggers in step. UpdateActions then
  // swaps Edit and Save Changes.
  FGridEditable = on;
  dbgJurisdictionHistory->dataModel()->setEditable(on);
  // In edit mode a double click, the edit key or any typed key begins editing a cell.
  dbgJurisdictionHistory->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                   QAbstractItemView::AnyKeyPressed
                                             : QAbstractItemView::NoEditTriggers);
  UpdateActions();
}

void TfrmChangeJurisdiction::EditRecord() {
  try {
    if (!btnEdit->isEnabled()) return;
    // btnEdit is on only when the history module exists and has rows.
    DataSet &rows = dtmJurisdictionHistory->qryJurisdictionHistory_Select;
    // Only the grid opens for input (the period's lock is taken at its
    // first change): the edit's audit row is written with the change it
    // saves, in its transaction, never for an edit left unchanged.
    FEditedCode = rows.fieldByName(QStringLiteral("JurisdictionCode")).asString();
    FEditedName = rows.fieldByName(QStringLiteral("Jurisdiction")).asString();
    // The grid now takes input, and any move to another row turns it off through afterScroll.
    SetGridEditable(true);
  } catch (const std::exception &e) {
    ShowError(e, QStringLiteral("btnEditRecordClick"));
  }
}

void TfrmChangeJurisdiction::SaveChanges() {
  if (!dtmJurisdictionHistory) return;
  DataSet &rows = dtmJurisdictionHistory->qryJurisdictionHistory_Select;
  // With no pending change (the row in Browse) there is nothing to save, which also covers a row
  // change without an edit.
  if (rows.state() == hv::db::DataSetState::Browse) return;
  try {
    DataSet &booking = Booking();
    // The row must lie within the booking's stay.
    const QDateTime bookDate = booking.fieldByName(QStringLiteral("BookDate")).asDateTime();
    const QDateTime relDate = booking.fieldByName(QStringLiteral("RelDate")).asDateTime();
    const QDateTime startDate = rows.fieldByName(QStringLiteral("StartDate")).asDateTime();
    const hv::db::Field &endDateField = rows.fieldByName(QStringLiteral("EndDate"));
    // The start must not precede the booking date, and for a released booking a set end must not
    // follow the release date. Invalid dates skip their bound. Example: release on R with a period
    // end of R+1 is invalid, and the edit is dropped.
    const bool valid = (!bookDate.isValid() || bookDate.date() <= startDate.date()) &&
                       (!dm().xbIsRelease || endDateField.isNull() || !relDate.isValid() ||
                        relDate.date() >= endDateField.asDateTime().date());
    if (!valid) {
      informationBox(dm().xbIsRelease
                         ? QStringLiteral("The effective dates must be between the booking date of ") + shortDate(bookDate) +
                               QStringLiteral(" and the release date of ") + shortDate(relDate) + QStringLiteral(".")
                         : QStringLiteral("The effective date must be same or later than the booking date of ") +
                               shortDate(bookDate) + QStringLiteral("."));
      rows.cancel();
      SetGridEditable(false);
      return;
    }
    // Answering Cancel leaves the row in edit and the grid still editable.
    if (messageDlg(QStringLiteral("You are about to make a change to an existing\r\n Jurisdiction Billing record.  Continue "
                                  "with change?"),
                   MsgKind::Confirmation, MsgButtons(mbYes) | mbCancel) != mrYes)
      return;
    const QString code = rows.fieldByName(QStringLiteral("JurisdictionCode")).asString();
    // The name is looked up again from the code, so a code missing from the agency list leaves an
    // empty name.
    const QString name = JailCfg2().qryCfgAgncy_Select.locate(QStringLiteral("Org_Abbrev"), code)
                             ? JailCfg2().qryCfgAgncy_Select.fieldByName(QStringLiteral("Org")).asString()
                             : QString();
    rows.fieldByName(QStringLiteral("Jurisdiction")).setAsString(name);
    // The current period: open, or now lies within it.
    const hv::db::Field &endTimeField = rows.fieldByName(QStringLiteral("EndTime"));
    const QDateTime start(startDate.date(), rows.fieldByName(QStringLiteral("StartTime")).asDateTime().time());
    const QDateTime end(endDateField.asDateTime().date(), endTimeField.asDateTime().time());
    const QDateTime now = QDateTime::currentDateTime();
    // Current means open (no end date and no end time) or now between start and end. Example: a
    // period from S to E with now after E is not current. Only a current period copies its code to
    // the booking.
    const bool current = (endDateField.isNull() && endTimeField.isNull()) || (now >= start && now <= end);
    const QString mniNo = rows.fieldByName(QStringLiteral("MNINo")).asString();
    inOneTransaction(booking, [&](Connection &) {
      try {
        // A failed post puts the period back before the rollback, so the grid shows the stored
        // values.
        rows.post();
      } catch (...) {
        rows.cancel();
        throw;
      }
      if (current) {
        if (booking.state() == hv::db::DataSetState::Browse) booking.edit();
        booking.fieldByName(QStringLiteral("JURISDICTIONCODE")).setAsString(code);
        booking.fieldByName(QStringLiteral("JURISDICTION")).setAsString(name);
        booking.fieldByName(QStringLiteral("OTHERCOUNTY")).setValue(true);
        booking.post();
      }
      // Two audit rows: the values before editing, kept by EditRecord, and those after.
      dm().WriteKarrowTransLog(FEditedCode, FEditedName, QString(), QStringLiteral("Edit Jurisdiction Record"), kHistoryTable,
                               etUpdate);
      dm().WriteKarrowTransLog(mniNo, code, name, QStringLiteral("Update Jurisdiction Record"), kHistoryTable, etUpdate);
    });
    SetGridEditable(false);
    // A current period's code becomes the code Save and Clear check the stored booking against.
    if (current) OldJurisdictionCode = code;
  } catch (const std::exception &e) {
    // Any failure reads the history again, ignoring a failure of that read, ends grid editing and
    // reports the error.
    try {
      rows.refresh();
    } catch (...) {
    }
    SetGridEditable(false);
    ShowError(e, QStringLiteral("btnSaveChangesClick"));
  }
}
