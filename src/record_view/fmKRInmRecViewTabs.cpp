// The record window's opening, its tabs loaded when entered with the rights
// read there, the window-level security and the View menu.
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include "booking_data/dmCell.h"
#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/dmSentencingNew.h"
#include "booking_data/krmainmenu.h"
#include "devices/attachmentsframe/faAttachments.h"
#include "devices/cic/cicservice.h"
#include "foundation/access/nvuseraccesslib.h"
#include "devices/reports/reportoutput.h"
#include "devices/sentencing/sentencinglibrary.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/db/boundmacro.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/grid/nvgridsorter.h"
#include "foundation/jail/krlib.h"
#include "platform/db/sqltokens.h"
#include "platform/sys/daynumber.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/spelling/spellcheck.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/dbimage.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/formposition.h"
#include "platform/ui/modalform.h"
#include "platform/ui/progressbar.h"
#include "platform/ui/statuspanels.h"
#include "platform/ui/versioninfo.h"
#include "record_details/dmKRIncident.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recordviewinternal.h"

using hv::db::DataSet;
using hv::ui::Action;
using hv::ui::DataColumn;

namespace recordview {
// Set by FormCreate to the booking's KPFROMCOMMENTS value, trimmed, as it stood when the window
// opened. It stays empty when the booking has no such field.
QString gKeepFromCommentBaseline;
// Default sentencing library name. Each entry to the Sentence tab replaces it with the shared
// setting Sentencing/DLLName, which falls back to this same name.
QString gSentencingLibraryName = QStringLiteral("Corduff2.dll");
}  // namespace recordview

using namespace recordview;

namespace {

// Exact, case-sensitive match: only "FA" passes. An empty level, "fa" or any other text counts as
// no full right.
bool fa(const QString &level) { return level == QLatin1String("FA"); }

// Does nothing once FormCreate has hidden the progress form and cleared frmJail_Progress, so calls
// after opening are harmless.
void stepProgress() {
  if (frmJail_Progress && frmJail_Progress->prgJAIL) frmJail_Progress->prgJAIL->stepIt();
}

// Without the shared settings module the caller's default is returned. A label read through this
// keeps its built-in text, for example "Other ID".
QString shared(const char *group, const char *key, const QString &def) {
  return dtmSharedINI ? dtmSharedINI->GetStringValue(QLatin1String(group), QLatin1String(key), def) : def;
}
// Same fallback as shared(): with no shared settings module the given default decides, for example
// false for the fingerprint interface.
bool sharedBool(const char *group, const char *key, bool def) {
  return dtmSharedINI ? dtmSharedINI->GetBooleanValue(QLatin1String(group), QLatin1String(key), def) : def;
}

}  // namespace

// ---- Construction ---------------------------------------------------------------------

TfrmKRInmRecView::TfrmKRInmRecView(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmKRInmRecView"));
  // A placeholder caption: FormShow replaces it with the booking number the first time the window
  // is shown.
  setWindowTitle(QStringLiteral("Inmate XXXXXX"));
  // The booking's own window, not a dialog: Enter in a list acts on its
  // row, never on a button the officer did not choose.
  setWithoutDefaultButton();
  // The designed sizes; FormCreate may shrink both to fit the screen's available area.
  setMinimumSize(1012, 740);
  resize(1073, 761);
  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  // The frame that holds every tab, grid and button. It must exist before buildActions, which
  // binds actions to its buttons and grids.
  fraKRInmRecView1 = new TfraKRInmRecView(this);
  v->addWidget(fraKRInmRecView1);
  // buildActions runs before buildMenu because the menus only add the actions made here.
  buildActions();
  buildMenu();
  v->setMenuBar(mnKRRecord);
  wireFields();
  wireReportMenus();
  wireClassificationActions();
  // The global points at this window before FormCreate runs. The destructor clears it only if it
  // still points here.
  frmKRInmRecView = this;
  // May throw; the exception leaves the constructor and reaches the caller, as in
  // ViewInmateRecord.
  FormCreate();
  wireCaseActions();
  wireVisitorActions();
  wireIncidentPrinting();
  // Must come after every wire step. Each change action's update handler is captured as it stands
  // now, so a handler installed later would replace the wrapper instead of being wrapped.
  offerChangesOnlyWhereRecordsMayChange();
  // A booking released or deleted on another workstation while this one
  // shows it: the edit that finds it gone tells the officer (BookingGone).
  for (TNvMSQuery *b : {&dtmKarrow->tblKarrow, &dtmKarrow->qryKRHisto})
    b->onRowGone = [this](const hv::db::RowNotChangedError &) { BookingGone(); };
  // And so does a write of one of its records, whatever window sends it.
  bookingStoredCheck_ = std::make_unique<hv::db::WriteCheck>(
      [this](hv::db::Connection &sender, const QVector<hv::db::WriteTarget> &targets) {
        // Called for writes on any connection. The destructor resets this check first, so no write
        // reaches a window being torn down.
        CheckBookingStoredBeforeWrite(sender, targets);
      });
}

// Before a write that touches the booking's records, counts the booking's stored row and calls
// BookingGone, which throws and so stops the write, when the row is no longer there. Each write is
// checked at most once per open transaction on the reading connection.
void TfrmKRInmRecView::CheckBookingStoredBeforeWrite(hv::db::Connection &sender,
                                                     const QVector<hv::db::WriteTarget> &targets) {
  TdtmKarrow &dm = *dtmKarrow;
  // Returns when the check is already running (its own COUNT goes through a connection), when the
  // booking is already known gone, when the records are already held view-only, or when a new
  // booking has no stored row yet.
  if (checkingBooking_ || !bookingGone_.isEmpty() || bookingRecords_.holding() || dm.xbInsertMode) return;
  bool covered = false;
  for (hv::db::WriteTarget t : targets) {
    // The target is a copy, so the caller's list is unchanged. A target naming no database is
    // taken as one on the sender's database, upper-cased.
    if (t.database.isEmpty()) t.database = sender.databaseName().toUpper();
    // Becomes true as soon as any one target is not allowed while the booking is held. Two
    // targets, one allowed and one not, still require the check.
    covered = covered || !WriteAllowedWhileBookingHeld(t);
  }
  if (!covered) return;
  hv::db::DataSet &b = Booking();
  hv::db::Connection *stored = b.connection();
  // The key is read only from an open booking that has a row; otherwise there is nothing to count.
  const hv::db::Field *keyField = b.active() && !b.isEmpty() ? b.findField(QStringLiteral("UNIQUEKEY")) : nullptr;
  // An inserted booking has no stored row yet, so a zero count would wrongly report it gone.
  if (!stored || !keyField || b.state() == hv::db::DataSetState::Insert) return;
  // Read through the transaction that writes, when it is on the booking's
  // database.
  hv::db::Connection *reader =
      sender.inTransaction() && sender.databaseName() == stored->databaseName() ? &sender : stored;
  // This transaction was already checked on this connection: later writes in it skip the query.
  if (reader->inTransaction() && bookingCheckedIn_ == reader) return;
  checkingBooking_ = true;
  // Clears the re-entry flag on every way out, including a failed COUNT or the throw from
  // BookingGone.
  const auto done = qScopeGuard([this] { checkingBooking_ = false; });
  const QString key = keyField->asString();
  auto count = [&](const char *table) {
    // The table name is spliced in from the fixed choice below; the key goes in only as the bound
    // :k parameter.
    return ExecuteScalar(reader, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UNIQUEKEY = :k").arg(QLatin1String(table)),
                         {key})
        .toInt();
  };
  // Read where the booking was when it was shown (opened released, or
  // released in this window: the history). One shown in custody and
  // released elsewhere meanwhile is gone for this window, whatever the
  // officer's rights: a write of its row would find no row, and a write
  // of one of its records would change a booking the officer no longer sees.
  if (count(dm.xbIsRelease ? "KRHISTO" : "KARROW") == 0) BookingGone();
  // Only reached when the row was found, because BookingGone throws. A found row inside a
  // transaction is remembered so the same transaction is not queried again.
  if (reader->inTransaction()) {
    // Cleared on the connection's next commit or rollback, so a new transaction is checked afresh.
    bookingCheckedIn_ = reader;
    const auto forget = [this] { bookingCheckedIn_.clear(); };
    connect(reader, &hv::db::Connection::afterCommit, this, forget, Qt::SingleShotConnection);
    connect(reader, &hv::db::Connection::afterRollback, this, forget, Qt::SingleShotConnection);
  }
}

// Re-reads the shown booking only when it is open, browsing and not empty, so an edit in progress
// is never discarded. A booking whose row RowGone reports gone is left as shown; one without a
// UNIQUEKEY field is refreshed anyway.
void TfrmKRInmRecView::RefreshShownBooking(hv::db::DataSet &b) {
  if (!b.active() || b.state() != hv::db::DataSetState::Browse || b.isEmpty()) return;
  const hv::db::Field *key = b.findField(QStringLiteral("UNIQUEKEY"));
  if (key && RowGone(b, key->asString())) return;
  b.refresh();
}

// Always throws. The first call records why the booking is gone, holds it and its records
// view-only, greys the Info controls and throws BookingGoneError for the officer. Every later call
// throws a DbError naming the data set and that same reason.
void TfrmKRInmRecView::BookingGone() {
  TdtmKarrow &dm = *dtmKarrow;
  hv::db::DataSet &b = Booking();
  if (bookingGone_.isEmpty()) {
    // Released: the row was moved to the booking history.
    bool released = false;
    // Only the custody table can have been released elsewhere; for any other booking data set, or
    // without a key field, the booking is reported as deleted.
    if (&b == &dm.tblKarrow)
      if (const hv::db::Field *key = b.findField(QStringLiteral("UNIQUEKEY"))) {
        // A lookup that fails leaves released false, so the booking is reported as deleted rather
        // than the error reaching the officer.
        try {
          released = ExecuteScalar(b.connection(), QStringLiteral("SELECT COUNT(*) FROM KRHISTO WHERE UNIQUEKEY = :k"),
                                   {key->asString()})
                         .toInt() > 0;
        } catch (const std::exception &) {
        }
      }
    bookingGone_ = released ? QStringLiteral("another workstation has released the inmate")
                            : QStringLiteral("another workstation has deleted it");
    // The reason becomes the hold's text, which later refusals and the DbError below repeat.
    bookingHold_.hold({&b}, bookingGone_);
    // Every window open from this one follows at once, and says why.
    bookingRecords_.holdFromNow(bookingGone_, released ? QStringLiteral("released")
                                                       : QStringLiteral("deleted"));
    // The Info controls as a booking opened only to be viewed shows them.
    ShowInfoOnly();
    // Re-runs every action's update handler now, so the change commands wrapped by
    // offerChangesOnlyWhereRecordsMayChange turn off at once.
    hv::ui::Action::updateAll();
    // An Edit press or the first key only began an edit: nothing was being
    // saved, and the officer is told only why nothing may change.
    const QString why = released ? QStringLiteral("This inmate has been released by another user meanwhile.")
                                 : QStringLiteral("This booking no longer exists: another user has deleted it.");
    // When the throw interrupts the start of an edit, the message has no " Nothing was saved.",
    // since nothing was being saved.
    throw BookingGoneError(hv::ui::beginningEdit() ? why : why + QStringLiteral(" Nothing was saved."));
  }
  // Second and later calls, for example another post of the same row, get this short message
  // naming the data set and the recorded reason.
  throw hv::db::DbError(QStringLiteral("%1: This record is open for viewing only: %2. Nothing was changed.")
                            .arg(b.name(), bookingGone_));
}

// Wraps the update handler of every command that can change the booking or its records. Each one
// is then forced off whenever the booking's records are held view-only, whatever its own rule
// decided.
void TfrmKRInmRecView::offerChangesOnlyWhereRecordsMayChange() {
  // The commands of the window that change the booking or one of its
  // records: Release Inmate and each tab's Add, Edit and Delete Record.
  TfraKRInmRecView &f = *fraKRInmRecView1;
  // Only actions already bound at this point are collected; actions bound to these buttons later
  // are not wrapped.
  QList<Action *> changing{actReleaseInmate, actAddKeepFrom, actDeleteKeepFrom};
  // Takes the action each Add and Delete button carries now, skipping any button whose action is
  // not an Action.
  for (TRecordTabGrid *g : {&f.fraKRGenericGrid5, &f.fraKRGenericGrid10, &f.fraKRGenericGrid2, &f.fraKRGenericGrid6,
                            &f.fraCasesGenericGrid, &f.fraKRGenericGrid4, &f.fraKRGenericGrid1, &f.fraKRGenericGrid7,
                            &f.fraKRGenericGrid8, &f.fraKRGenericGrid9, &f.fraKRGenericGrid11})
    for (hv::ui::ActionButton *b : {g->buttons->bbAddRecord, g->buttons->bbDeleteRecord})
      if (auto *a = qobject_cast<Action *>(b->action())) changing << a;
  // The special requirements' view button edits the requirement.
  if (auto *a = qobject_cast<Action *>(f.fraKRGenericGrid9.buttons->bbViewRecord->action())) changing << a;
  // A booking held view-only (view mode, or released without the right to
  // edit released bookings) offers none of them: the hold would refuse
  // what they write. Decided from the hold the window keeps, after the
  // command's own rule.
  QSet<Action *> done;
  for (Action *a : changing) {
    // Skips null entries and actions already wrapped. A shared action wrapped twice would capture
    // the first wrapper as its own rule.
    if (!a || done.contains(a)) continue;
    done.insert(a);
    // The command's own rule, captured once here, runs first; without one the command starts
    // enabled. The hold check after it has the last word.
    a->setOnUpdate([this, a, own = a->updateHandler()] {
      if (own)
        own();
      else
        a->setEnabled(true);
      if (bookingRecords_.holding()) a->setEnabled(false);
    });
  }
}

// The write check goes first so no write callback reaches members being destroyed. The row-gone
// callbacks, which capture this window, are cleared only while the data module still exists.
TfrmKRInmRecView::~TfrmKRInmRecView() {
  bookingStoredCheck_.reset();
  // The report bridges and the printer list go with the window.
  FDynamicMenus.clear();
  NvReports.reset();
  FInmateCasesReport.reset();
  if (frmKRInmRecView == this) frmKRInmRecView = nullptr;
  if (dtmKarrow)
    for (TNvMSQuery *b : {&dtmKarrow->tblKarrow, &dtmKarrow->qryKRHisto}) b->onRowGone = nullptr;
}

// The data set named by xsJailTableInUse when one is set, otherwise the custody table. Every read
// and hold of "the booking" goes through here.
hv::db::DataSet &TfrmKRInmRecView::Booking() const {
  TdtmKarrow &dm = *dtmKarrow;
  return dm.xsJailTableInUse ? *dm.xsJailTableInUse : dm.tblKarrow;
}

// Looks at both booking tables, whichever one Booking() returns. An edit or insert in either
// counts.
bool TfrmKRInmRecView::BookingEdited() const {
  const auto editing = [](const DataSet &ds) {
    return ds.state() == hv::db::DataSetState::Edit || ds.state() == hv::db::DataSetState::Insert;
  };
  return editing(dtmKarrow->tblKarrow) || editing(dtmKarrow->qryKRHisto);
}

// A current booking shown for changes; not one held view-only since it was
// found released or deleted elsewhere.
bool TfrmKRInmRecView::Editable() const {
  // Released, view-mode and held bookings are all not editable.
  return !dtmKarrow->xbIsRelease && !dtmKarrow->xbViewMode && !bookingRecords_.holding();
}

int TfrmKRInmRecView::ActiveTab() const { return fraKRInmRecView1->pgctrlInmateRecView->currentIndex(); }

// An empty text when there is no access module; the empty text never passes fa(). Rights are read
// for the logged-in user under the JAIL application.
QString TfrmKRInmRecView::right(const char *module, const char *section) const {
  if (!dtmAccess) return QString();
  return dtmAccess->GetAccessLevel(dtmKarrow->xsKRUserName, QStringLiteral("JAIL"), QLatin1String(module),
                                   QLatin1String(section));
}

// A placeholder command, kept off by its own update handler. Later wiring may bind real actions to
// the same buttons.
Action *TfrmKRInmRecView::pending(const QString &caption) {
  auto *a = new Action(caption, this);
  a->setOnUpdate([a] { a->setEnabled(false); });
  pendingActions.append(a);
  return a;
}

void TfrmKRInmRecView::buildActions() {
  TfraKRInmRecView &f = *fraKRInmRecView1;
  // Window-wide shortcuts, so the key works from any control. Each one goes through NavigateTabs
  // and its insert-mode check.
  auto tab = [this](const QString &caption, const QKeySequence &key, int index) {
    auto *a = new Action(caption, this);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    a->setOnExecute([this, index] { NavigateTabs(index); });
    addAction(a);
    return a;
  };
  // Keys run F2 to F12 for the first eleven tabs, then Ctrl+F11, Ctrl+F12, Shift+F1 and Shift+F2.
  acTabsInfo = tab(QStringLiteral("Info"), QKeySequence(Qt::Key_F2), tiInfo);
  acTabProperty = tab(QStringLiteral("Property"), QKeySequence(Qt::Key_F3), tiProperty);
  acTabsMedical = tab(QStringLiteral("Medical"), QKeySequence(Qt::Key_F4), tiMedical);
  acTabsClassification = tab(QStringLiteral("Classification"), QKeySequence(Qt::Key_F5), tiClassification);
  acTabsVisitors = tab(QStringLiteral("Visitors"), QKeySequence(Qt::Key_F6), tiVisitors);
  acTabsCases = tab(QStringLiteral("Cases"), QKeySequence(Qt::Key_F7), tiCases);
  acTabsSentence = tab(QStringLiteral("Sentence"), QKeySequence(Qt::Key_F8), tiSentence);
  acTabsEvents = tab(QStringLiteral("Events"), QKeySequence(Qt::Key_F9), tiEvents);
  acTabsMove = tab(QStringLiteral("Transportation"), QKeySequence(Qt::Key_F10), tiTransportation);
  acTabsRelease = tab(QStringLiteral("Release"), QKeySequence(Qt::Key_F11), tiRelease);
  acTabsOfficerLog = tab(QStringLiteral("Releated Officer Log"), QKeySequence(Qt::Key_F12), tiOfficerLog);
  acAttachments = tab(QStringLiteral("Attachments"), QKeySequence(Qt::CTRL | Qt::Key_F11), tiAttachments);
  acTabsAllVictims = tab(QStringLiteral("View All Victims"), QKeySequence(Qt::CTRL | Qt::Key_F12), tiAllVictims);
  acTabsSpecialRequirements =
      tab(QStringLiteral("Special Requirements"), QKeySequence(Qt::SHIFT | Qt::Key_F1), tiSpecialRequirements);
  acTabsIncidents = tab(QStringLiteral("Incidents"), QKeySequence(Qt::SHIFT | Qt::Key_F2), tiIncidents);

  // The three style commands act as a radio group: running one sets the tab shape and document
  // mode, then checks only itself. The lambda reads the three members when it runs, after all are
  // assigned.
  auto style = [this](const QString &caption, QTabWidget::TabShape shape, bool documentMode) {
    auto *a = new Action(caption, this);
    a->setCheckable(true);
    a->setOnExecute([this, a, shape, documentMode] {
      fraKRInmRecView1->pgctrlInmateRecView->setTabShape(shape);
      fraKRInmRecView1->pgctrlInmateRecView->setDocumentMode(documentMode);
      for (Action *o : {acGUIToTabs, actGUIToButtons, actGUIToFlat}) o->setChecked(o == a);
    });
    return a;
  };
  acGUIToTabs = style(QStringLiteral("Tabs"), QTabWidget::Rounded, false);
  actGUIToButtons = style(QStringLiteral("Buttons"), QTabWidget::Triangular, false);
  actGUIToFlat = style(QStringLiteral("Flat"), QTabWidget::Rounded, true);
  // Rounded tabs without document mode are checked at start, matching the tab widget's designed
  // look.
  acGUIToTabs->setChecked(true);

  actHelp = new Action(QStringLiteral("Help"), this);
  // Both F1 and Alt+F1 open the help.
  actHelp->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_F1), QKeySequence(Qt::Key_F1)});
  actHelp->setShortcutContext(Qt::WindowShortcut);
  actHelp->setOnExecute([] {
    ShowHelpContents(dtmKarrow->NvConfigInfo.GetHelpPath(QStringLiteral("JAIL")), QStringLiteral("Bastrel_Booking.chm"));
  });
  addAction(actHelp);
  actAbout = pending(QStringLiteral("&About"));

  acAddInmate = new Action(QStringLiteral("Add From MNI"), this);
  acAddInmate->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
  acAddInmate->setShortcutContext(Qt::WindowShortcut);
  acAddInmate->setOnExecute([this] { acAddInmateExecute(); });
  // acAddInmateUpdate sets this command's state, which the save commands read through isEnabled().
  acAddInmate->setOnUpdate([this] { acAddInmateUpdate(); });
  addAction(acAddInmate);
  acViewInmate = new Action(QStringLiteral("View Inmate MNI"), this);
  acViewInmate->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
  acViewInmate->setShortcutContext(Qt::WindowShortcut);
  acViewInmate->setOnExecute([this] { acViewInmateExecute(); });
  acViewInmate->setOnUpdate([this] {
    // Off for the "XX" access level and while a new booking row is being inserted.
    acViewInmate->setEnabled(dtmKarrow->xsKRAccessLevel != QLatin1String("XX") &&
                             dtmKarrow->tblKarrow.state() != hv::db::DataSetState::Insert);
  });
  addAction(acViewInmate);

  // The save commands are on only while a booking table is being edited, its records are not held,
  // the officer has FA, and Add From MNI is off.
  auto saveUpdate = [this](Action *a, const char *name) {
    a->setOnUpdate([this, a, name] {
      try {
        TdtmKarrow &dm = *dtmKarrow;
        // Called here so Add From MNI is current before its enabled state is read.
        acAddInmateUpdate();  // its state decides, whatever the order of the update pass
        // a held booking is open for viewing only: nothing of it may be saved
        a->setEnabled(BookingEdited() && !bookingRecords_.holding() && fa(dm.xsKRAccessLevel) &&
                      !acAddInmate->isEnabled());
      } catch (const std::exception &e) {
        // Any failure is rethrown with the procedure named, for example "… / procedure:
        // TfrmKRInmRecView.actSaveAndExitUpdate".
        throw std::runtime_error((hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TfrmKRInmRecView.") +
                                  QLatin1String(name))
                                     .toStdString());
      }
    });
  };
  actSaveInmateSoFar = new Action(QStringLiteral("&Save So Far"), this);
  actSaveInmateSoFar->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
  actSaveInmateSoFar->setShortcutContext(Qt::WindowShortcut);
  actSaveInmateSoFar->setOnExecute([this] { actSaveInmateSoFarExecute(); });
  saveUpdate(actSaveInmateSoFar, "actSaveInmateSoFarUpdate");
  addAction(actSaveInmateSoFar);
  actSaveAndExit = new Action(QStringLiteral("Save And E&xit"), this);
  actSaveAndExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_E));
  actSaveAndExit->setShortcutContext(Qt::WindowShortcut);
  actSaveAndExit->setOnExecute([this] { actSaveAndExitExecute(); });
  saveUpdate(actSaveAndExit, "actSaveAndExitUpdate");
  addAction(actSaveAndExit);
  actInmateRecordCancel = new Action(QStringLiteral("&Close"), this);
  actInmateRecordCancel->setOnExecute([this] { actInmateRecordCancelExecute(); });
  actInmateRecordCancel->setOnUpdate([this] {
    // The shared button reads Cancel while a booking table is edited and Close otherwise. It is
    // set only when the type differs.
    const TButtonType want = BookingEdited() ? TButtonType::btCancel : TButtonType::btClose;
    if (fraKRInmRecView1->fraJailButton->ButtonType() != want) fraKRInmRecView1->fraJailButton->setButtonType(want);
  });

  actPrintCompleteInmateRecord = pending(QStringLiteral("Print"));
  actFingerPrintInterface = pending(QStringLiteral("Fingerprint Interface"));
  actFingerPrints = pending(QStringLiteral("Fingerprints"));
  // A real command with no update handler: ShowInfoOnly and SetInitialRecordSecurity set its state
  // directly.
  actChangeBookDate = new Action(QStringLiteral("Change Booking Date"), this);
  actChangeBookDate->setOnExecute([this] { ChangeBookDate(); });
  actAssessment = pending(QStringLiteral("Classification Interview"));
  actSuicideTest = pending(QStringLiteral("Suicide Test"));
  actTransferToFacility = pending(QStringLiteral("Transfer To Facility"));
  actCustodyAssessment = pending(QStringLiteral("Custody Assessment"));
  wireReleaseAction();
  acViewVictimRec = new Action(QStringLiteral("View Record"), this);
  acViewVictimRec->setOnExecute([] {
    // An empty victims list only tells the officer; otherwise the victim detail view opens for the
    // current row.
    if (dtmKarrow->qryVictims.isEmpty())
      hv::ui::informationBox(QStringLiteral("There are no records available to view."));
    else
      ViewDetails(dfkAllVictims, false);
  });
  acViewVictimRec->setOnUpdate([this] {
    // Needs the victim detail frame registered and at least one victim row.
    acViewVictimRec->setEnabled(DetailFrameRegistered(dfkAllVictims) && !dtmKarrow->qryVictims.isEmpty());
  });

  // The buttons of the vertical group.
  f.bbViewFromMNI->setAction(acViewInmate);
  f.bbKRAddFromMNI->setAction(acAddInmate);
  f.bbSaveSoFarInmateRecord->setAction(actSaveInmateSoFar);
  f.bbSaveAndExit->setAction(actSaveAndExit);
  f.bbPrintInmateRecord->setAction(actPrintCompleteInmateRecord);
  f.bbFingerprintInterface->setAction(actFingerPrintInterface);
  f.bbFingerprints->setAction(actFingerPrints);
  // The close action closes the window itself, after its audit row.
  hv::ui::setButtonClickHandler(f.fraJailButton->bbButton, [this] { actInmateRecordCancel->execute(); });
  // Off at start; enterReleaseTab turns it on only for a current booking with release and FA
  // access.
  f.bbReleaseInmate->setEnabled(false);

  // The tab grids' buttons: their actions come with the tabs' record
  // screens; the All Victims view opens the victims list.
  for (TRecordTabGrid *g : {&f.fraKRGenericGrid5, &f.fraKRGenericGrid10, &f.fraKRGenericGrid2, &f.fraKRGenericGrid6,
                            &f.fraCasesGenericGrid, &f.fraKRGenericGrid4, &f.fraKRGenericGrid1, &f.fraKRGenericGrid7,
                            &f.fraKRGenericGrid8, &f.fraKRGenericGrid9, &f.fraKRGenericGrid11}) {
    // The All Victims grid views through the real victim command; every other grid starts with
    // placeholders until its tab's record screens bind real ones.
    g->view = g == &f.fraKRGenericGrid8 ? acViewVictimRec : pending(QStringLiteral("View Record"));
    g->add = pending(QStringLiteral("Add Record"));
    g->del = pending(QStringLiteral("Delete Record"));
    // The buttons are bound through the grid's view, add and del members, which the rowActivated
    // handler also reads when a row is activated.
    g->buttons->bbViewRecord->setAction(g->view);
    g->buttons->bbAddRecord->setAction(g->add);
    g->buttons->bbDeleteRecord->setAction(g->del);
  }
  // A double click on a tab's list, or Enter in it, acts on its row as
  // the tab's View Record button does (the special requirements' Edit
  // Record), with the action the button has when it is pressed.
  for (TRecordTabGrid *g : {&f.fraKRGenericGrid5, &f.fraKRGenericGrid10, &f.fraKRGenericGrid2, &f.fraKRGenericGrid6,
                            &f.fraCasesGenericGrid, &f.fraKRGenericGrid4, &f.fraKRGenericGrid1, &f.fraKRGenericGrid7,
                            &f.fraKRGenericGrid8, &f.fraKRGenericGrid9, &f.fraKRGenericGrid11})
    connect(g->grid->wwDBGrid1, &hv::ui::DataGrid::rowActivated, this, [g] { g->view->execute(); });
}

// Builds the View menu (tab commands, a separator, the three styles), the Options menu with its
// Questionnaires submenu, and Help. The actions must already exist.
void TfrmKRInmRecView::buildMenu() {
  mnKRRecord = new QMenuBar(this);
  mnKRRecord->setObjectName(QStringLiteral("mnKRRecord"));
  mnuView = mnKRRecord->addMenu(QStringLiteral("&View"));
  for (Action *a : {acTabsInfo, acTabProperty, acTabsMedical, acTabsClassification, acTabsVisitors, acTabsCases,
                    acTabsSentence, acTabsEvents, acTabsMove, acTabsRelease, acTabsOfficerLog, acAttachments,
                    acTabsAllVictims, acTabsSpecialRequirements, acTabsIncidents})
    mnuView->addAction(a);
  mnuView->addSeparator();
  for (Action *a : {acGUIToTabs, actGUIToButtons, actGUIToFlat}) mnuView->addAction(a);
  mnuOptions = mnKRRecord->addMenu(QStringLiteral("&Options"));
  mnuOptions->addAction(actChangeBookDate);
  miQuestionnaires = mnuOptions->addMenu(QStringLiteral("Questionnaires"));
  miQuestionnaires->addAction(actAssessment);
  miQuestionnaires->addAction(actSuicideTest);
  mnuOptions->addAction(actTransferToFacility);
  mnuOptions->addAction(actPrintCompleteInmateRecord);
  mnuHelp = mnKRRecord->addMenu(QStringLiteral("&Help"));
  mnuHelp->addAction(actHelp);
  mnuHelp->addAction(actAbout);
  // Called last, once the menus it may extend exist.
  wireKeepPropActions();
}

// ---- Opening --------------------------------------------------------------------------

void TfrmKRInmRecView::FormCreate() {
  TdtmKarrow &dm = *dtmKarrow;
  TfraKRInmRecView &f = *fraKRInmRecView1;
  // The tab widget is expected to start on Info; any other designed page only warns, and Info is
  // set further down.
  if (f.pgctrlInmateRecView->currentIndex() != tiInfo)
    hv::ui::warningBox(QStringLiteral(
        "Warning.  This application was built with a Page other than the Info page selected.\r\nOperation may be "
        "unstable or buggy."));
  // Holds a failure from the first group of steps so rights, security, attachments and grids are
  // still set up. It is rethrown once the progress form is hidden.
  std::exception_ptr failure;
  try {
    DataSet &booking = Booking();
    // Baseline of the keep-from comments; empty when the booking has no such field.
    gKeepFromCommentBaseline = booking.findField(QStringLiteral("KPFROMCOMMENTS"))
                                   ? booking.fieldByName(QStringLiteral("KPFROMCOMMENTS")).asString().trimmed()
                                   : QString();
    try {
      NvReports = std::make_unique<TnvReportOutput>();
      NvReports->SetLibraryFileName(hv::config::GetLibraryFolder() + QStringLiteral("Pallwick.dll"));
      // On a small screen the designed size and minimum give way to the
      // screen's available area.
      const QSize fit = hv::ui::sizeWithinScreen(this, QSize(1020, 820));
      // boundedTo keeps the smaller of each dimension. For example, with a fit of 1000x700 the
      // minimum becomes 1000x700; with 1020x820 it stays 1012x740.
      setMinimumSize(minimumSize().boundedTo(fit));
      resize(fit);
      // The running bond totals start at zero for this booking; UpdateBondLabels shows them.
      dm.xdBONJUDAMOUNTTOTAL = dm.xdBONLEOAMOUNTTOTAL = dm.xdBONDAMOUNTSTOTAL = 0;
      // The book number, MNI number and name copied here are the keys every tab's queries use.
      dm.xsKRNO = booking.fieldByName(QStringLiteral("BOOKNO")).asString();
      dm.xsKRMNINO = booking.fieldByName(QStringLiteral("ECSOID")).asString();
      dm.xsInmateFullName = booking.fieldByName(QStringLiteral("FullName")).asString();
      stepProgress();
      const bool current = !dm.xbIsRelease && !dm.xbViewMode && !dm.xbInsertMode;
      // Only a current booking shown from the custody table, with a row, has its mugshot
      // synchronised and its age updated.
      if (current && &booking == &dm.tblKarrow && !booking.isEmpty()) {
        dm.Synch_MUG_W_MNI(dm.xsKRMNINO, QStringLiteral("F"), QString(), false);
        // Shows either the photo or the no-mugshot label, never both.
        const bool picture = !booking.fieldByName(QStringLiteral("INMPICTURE")).isNull();
        f.imgKRInmatePhoto->setVisible(picture);
        f.lblNoMugshot->setVisible(!picture);
        UpdateAgeFromBirthDate();
      }
      ShowPublicRecordLabel();
      f.pgctrlInmateRecView->setCurrentIndex(tiInfo);
      stepProgress();
    } catch (...) {
      failure = std::current_exception();
    }
    stepProgress();
    // Rights are read before security is applied, because SetInitialRecordSecurity decides from
    // them.
    readCreationRights();
    SetInitialRecordSecurity();
    stepProgress();
    InitializeReleaseCheckBoxes();
    UpdateCheckBoxesAndWarnignLights();
    stepProgress();
    // Read from the shared settings; off when missing.
    xbFingerPrintInterfaceActive = sharedBool("FingerPrintInterface", "FingerPrintEnabled", false);
    // The booking's attachments.
    TfraAttachments &attachments = *f.fraAttachments1;
    attachments.SetConnection(&dm.dbJAIL);
    attachments.SetTableName(QStringLiteral("KRAttachments"));
    attachments.SetAttachedToFKey(Booking().fieldByName(QStringLiteral("BOOKNO")).asString());
    attachments.SetUserFKey(dtmAccess ? dtmAccess->GetLoginPERNO(dm.xsKRUserName) : QString());
    // Attachment deletion follows the officer's delete right as an access level; editing needs the
    // full level for the modify right.
    attachments.SetAccessDelete(AccessLevelFromText(xsDeleteAttachmentsAccess));
    attachments.SetEditingEnabled(AccessLevelFromText(xsModifyAttachmentsAccess) == salFull);
    // Holds the negation of the booking's ALLOWVISIT flag; it is true when the custody table is
    // closed or empty.
    FVisitationAllowedStatus = dm.tblKarrow.active() && !dm.tblKarrow.isEmpty()
                                   ? !dm.tblKarrow.fieldByName(QStringLiteral("ALLOWVISIT")).asBoolean()
                                   : true;
    setupGrids();
    // The employee master is re-read when already open and opened otherwise, so staff look-ups are
    // current.
    if (dtmMastCfg) {
      if (dtmMastCfg->tblEmpMast.active())
        dtmMastCfg->tblEmpMast.refresh();
      else
        dtmMastCfg->tblEmpMast.open();
    }
    if (frmJail_Progress) {
      frmJail_Progress->hide();
      // Cleared after hiding, so later progress steps in this window do nothing.
      frmJail_Progress = nullptr;
    }
    // The held failure leaves here and is reported by the handler below with this procedure named.
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception &e) {
    // The cases report is made on the failing path too, before the rethrow, so it exists either
    // way.
    FInmateCasesReport = std::make_unique<TnvReportOutput>();
    FInmateCasesReport->SetLibraryFileName(QStringLiteral("Pallmere.dll"));
    throw std::runtime_error(
        (hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TfrmKRInmRecView.FormCreate")).toStdString());
  }
  FInmateCasesReport = std::make_unique<TnvReportOutput>();
  FInmateCasesReport->SetLibraryFileName(QStringLiteral("Pallmere.dll"));
}

// Recomputes the age from DOB and writes it only when it differs from the stored AGE. A failure
// cancels the edit it began and is swallowed.
void TfrmKRInmRecView::UpdateAgeFromBirthDate() {
  // The age follows the birth date. Only a changed age is written; a post
  // that fails gives the row back as stored (its lock with it), silently.
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &k = dm.tblKarrow;
  try {
    if (k.fieldByName(QStringLiteral("DOB")).isNull()) return;
    const QDate dob = k.fieldByName(QStringLiteral("DOB")).asDateTime().date();
    const QDate today = QDate::currentDate();
    // Years between the dates, less one if this year's birthday is still to come. The day is
    // clamped to the month's length: born 29 Feb 2000, on 28 Feb 2023 the birthday counts as 28
    // Feb and the age is 23; on 27 Feb it is 22.
    int age = today.year() - dob.year();
    if (QDate(today.year(), dob.month(), std::min(dob.day(), QDate(today.year(), dob.month(), 1).daysInMonth())) > today)
      --age;
    const hv::db::Field &field = k.fieldByName(QStringLiteral("AGE"));
    // An unchanged age causes no write and no row lock.
    if (!field.isNull() && field.asInteger() == age) return;
    // Starts and posts its own edit only from browse. In an edit already under way the value is
    // set and left for the officer's save.
    const bool wasBrowsing = k.state() == hv::db::DataSetState::Browse;
    if (wasBrowsing) k.edit();
    k.fieldByName(QStringLiteral("AGE")).setValue(age);
    if (wasBrowsing) k.post();
  } catch (...) {
    // Gives the row back as stored when the set or the post failed.
    try {
      if (k.state() == hv::db::DataSetState::Edit) k.cancel();
    } catch (...) {
    }
  }
}

// Rights read once at opening for the booking as a whole; the tab rights are read as each tab is
// entered.
void TfrmKRInmRecView::readCreationRights() {
  TdtmKarrow &dm = *dtmKarrow;
  dm.xsChangeJurisdictionAccess = right("KARROW", "CHANGE_JURIS");
  dm.xsFingerPrint = right("KARROW", "FINGER_PRINT");
  dm.xsViewMedicalScreening = right("KARROW", "VIEW_SCREENING");
  dm.xsEditReleasedInmate = right("KARROW", "EDIT_RELEASED");
  dm.xsMakeRecordPublic = right("KARROW", "PUBLICRECORD");
  xsSuspendWatchAccess = right("KARROW", "SUSPEND_WATCH");
  xsCompleteWatchAccess = right("KARROW", "COMPLETE_WATCH");
  xsEditInmateVisitRestrictionAccess = right("JAILVISIT", "EDITRESTRICTION");
  // A setting in the shared settings file, not a user right.
  FCaptureFingerPrints = sharedBool("Karrow", "CaptureFingerPrints", false);
  dm.xsCanEditBookDate = right("KARROW", "Modify_Booking_Date");
  xsDeleteAttachmentsAccess = right("KARROW", "DEL_ATTACHMENTS");
  xsModifyAttachmentsAccess = right("KARROW", "Modify_Attachments");
  // The Questionnaires menu is live from every tab.
  ReadInterviewRights();
}

// Binds each tab grid to its data source with columns given as field, width and title. The Officer
// Log date and time share a grouped title. Title-click sorting is also attached to four grids.
void TfrmKRInmRecView::setupGrids() {
  TdtmKarrow &dm = *dtmKarrow;
  TfraKRInmRecView &f = *fraKRInmRecView1;
  using C = DataColumn;
  // Shorthand for the literal field names and titles below.
  auto s = [](const char *n) { return QLatin1String(n); };
  f.fraKRGenericGrid5.grid->SetDataSource(
      &dm.dtsProperty, {C(s("PROPERTYNO"), 10, s("Property No")), C(s("RECDATE"), 10, s("Date")),
                        C(s("RECTIME"), 11, s("Time")), C(s("LOCATION"), 20, s("Property Room")),
                        C(s("PROPRELEASE"), 8, s("Released")), C(s("COMMENTS"), 30, s("Comments"))});
  f.fraKRGenericGrid10.grid->SetDataSource(
      &dm.dtsKRIssuedProp, {C(s("Item"), 20, s("Item")), C(s("Size"), 10, s("Size")), C(s("Quantity"), 6, s("Qty")),
                            C(s("IssuedOnDisp"), 10, s("Issued On")), C(s("IssuedByName"), 20, s("Issued By")),
                            C(s("Returned"), 8, s("Returned")), C(s("ReceivedOnDisp"), 10, s("Returned On"))});
  f.fraKRGenericGrid2.grid->SetDataSource(
      &dm.dtsMedical, {C(s("MEDICALNO"), 10, s("Screening No")), C(s("RPTDATE"), 10, s("Report Date")),
                       C(s("RPTTIME"), 11, s("Report Time")), C(s("USEMEDICINE"), 8, s("Medication")),
                       C(s("ALCOHOLABUSE"), 8, s("Alcohol")), C(s("DRUGUSAGE"), 8, s("Drugs")),
                       C(s("MEDICALHISTBY"), 20, s("Screened By"))});
  f.fraKRGenericGrid2.grid->ShowLegend({s("Med Needed"), s("Drug or Alcohol Abuse"), s("Med Needed / Alcohol / Drug User")});
  f.fraKRGenericGrid6.grid->SetDataSource(
      &dm.dtsVisit, {C(s("LNAME"), 15, s("Last Name")), C(s("FNAME"), 12, s("First Name")),
                     C(s("RELATIONSHIP"), 12, s("Relationship")), C(s("ACTIVE"), 6, s("Active")),
                     C(s("CanVisit"), 6, s("Can Visit")), C(s("ISVICTIM"), 6, s("Victim")),
                     C(s("WARRANT"), 6, s("Warrant")), C(s("ScheduledDate"), 10, s("Next Visit"))});
  f.fraKRGenericGrid6.grid->ShowLegend({});
  QList<C> cases{C(s("CASENO"), 10, s("Case No")),       C(s("COURTCASENUM"), 14, s("Court Case")),
                 C(s("CASE_STATE"), 9, s("State")),       C(s("ACTIVE"), 6, s("Active")),
                 C(s("BONDNONE"), 8, s("No Bond")),       C(s("BONDLEO"), 9, s("Bond LEO?")),
                 C(s("BONDLEOAMOUNT"), 10, s("LEO Amount")), C(s("BONDJUD"), 9, s("Bond Judge?")),
                 C(s("BONDJUDGEAMOUNT"), 10, s("Judge Amount")), C(s("BONDSATISFIED"), 6, s("Satisfied")),
                 C(s("TOTALBONDS"), 10, s("Total Bonds")), C(s("SENTENCE_STATUS"), 12, s("Sentence")),
                 C(s("IsSealed"), 7, s("Sealed"))};
  // Drops the last column, IsSealed, when sealing cases is not allowed, so it must stay last in
  // the list.
  if (!BookingIniProvider::GetAllowSealCase()) cases.removeLast();
  f.fraCasesGenericGrid.grid->SetDataSource(&dm.dtsCases, cases);
  f.fraCasesGenericGrid.grid->ShowLegend({s("Pending Cases"), s("Closed Cases"), s("Canceled Cases")});
  // The footer shows the booking's bond totals that UpdateBondLabels writes.
  f.fraCasesGenericGrid.grid->wwDBGrid1->setFooterVisible(true);
  f.fraKRGenericGrid4.grid->SetDataSource(
      &dm.dtsEvent, {C(s("EVENTNO"), 10, s("Event No")), C(s("REPORTDATE"), 10, s("Report Date")),
                     C(s("REPORTTIME"), 11, s("Time")), C(s("INCIDENT"), 7, s("Incident")),
                     C(s("DISCIPLINE"), 7, s("Discipline")), C(s("USEOFFORCE"), 7, s("Use Of Force")),
                     C(s("REPOFFNAME"), 20, s("Reported By")), C(s("COMMENTS"), 30, s("Comments"))});
  f.fraKRGenericGrid4.grid->ShowLegend({});
  f.fraKRGenericGrid1.grid->SetDataSource(
      &dm.dtsMove, {C(s("MOVENO"), 9, s("Move No")), C(s("SCHMOVDATE"), 10, s("Scheduled")),
                    C(s("SCHMOVTIME"), 11, s("Time")), C(s("DEST"), 25, s("Destination")),
                    C(s("COMPLETE"), 6, s("Done")), C(s("CANCELED"), 8, s("Cancelled")),
                    C(s("FIRSTAPPEAR"), 6, s("First App.")), C(s("JUDGE"), 15, s("Judge")),
                    C(s("COMMENTS"), 25, s("Comments"))});
  f.fraKRGenericGrid1.grid->ShowLegend({s("First Appearance and EscapeRisk")});
  f.fraKRGenericGrid7.grid->SetDataSource(
      &dm.dtsJL_KR_XRef, {C(s("JAILOGNO"), 10, s("Log No")), C(s("DATE"), 10, s("Date"), s("Date/Time")),
                          C(s("TIME"), 11, s("Time"), s("Date/Time")),
                          C(s("LOGCODE"), 8, s("Code")), C(s("CODEDESC"), 25, s("Log Classification")),
                          C(s("OFFICER"), 20, s("Officer")), C(s("FACILITY"), 20, s("Facility"))});
  f.fraKRGenericGrid7.grid->ShowLegend({});
  // Two title lines leave room for the grouped "Date/Time" title above Date and Time.
  f.fraKRGenericGrid7.grid->wwDBGrid1->setTitleLines(2);
  f.fraKRGenericGrid8.grid->SetDataSource(
      &dm.dtsVictims, {C(s("CASENO"), 10, s("Case No")), C(s("VICLNAME"), 15, s("Last Name")),
                       C(s("VICFNAME"), 12, s("First Name")), C(s("RELATIONSHIP"), 12, s("Relationship")),
                       C(s("NOTIFYOFREL"), 6, s("Notify")), C(s("PHONE"), 13, s("Phone"))});
  f.fraKRGenericGrid8.grid->ShowLegend({});
  f.fraKRGenericGrid9.grid->SetDataSource(
      &dm.dtsSpecialRequirements, {C(s("Description"), 25, s("Requirement")), C(s("StartDate"), 10, s("Start")),
                                   C(s("EndDate"), 10, s("End")), C(s("MealService"), 6, s("Meal")),
                                   C(s("AddedByName"), 20, s("Added By")), C(s("Comments"), 30, s("Comments"))});
  f.fraKRGenericGrid9.grid->ShowLegend({});
  f.fraKRGenericGrid11.grid->SetDataSource(
      &KRIncident().dtsMainGridIncidents,
      {C(s("INCIDENTNO"), 12, s("Incident No")), C(s("REPTONDATE"), 10, s("Reported On")),
       C(s("REPORTONTIME"), 11, s("Time")), C(s("INCDATE"), 10, s("Occurred")), C(s("SHORTDESC"), 30, s("Description")),
       C(s("INCLOCATION"), 20, s("Location")), C(s("REPOFFICERALLNAME"), 20, s("Reporting Officer")),
       C(s("HasDispln"), 6, s("Discipline"))});
  f.fraKRGenericGrid11.grid->ShowLegend({});
  for (TfraKRGenericGrid *g : {f.fraKRGenericGrid5.grid, f.fraKRGenericGrid10.grid})
    if (g != f.fraKRGenericGrid5.grid) g->ShowLegend({});
  f.fraKRGenericGrid5.grid->ShowLegend({});
  f.grdWatchLog->setDataSet(&dm.qryKRWatchLog);
  f.grdWatchLog->setColumns({C(s("WatchDesc"), 20, s("Watch")), C(s("WatchStart"), 16, s("Started")),
                             C(s("WatchEnd"), 16, s("Ended")), C(s("Suspend"), 9, s("Suspended")),
                             C(s("Complete"), 7, s("Complete"))});
  f.grdVisitRestriction->setDataSet(&dm.qryKRVisitRestrictionLog);
  f.grdVisitRestriction->setColumns({C(s("EnteredOn"), 16, s("Entered")), C(s("EnteredByName"), 20, s("By")),
                                     C(s("ExpireDateDisp"), 10, s("Expires")), C(s("Comment"), 30, s("Comment"))});
  f.grdKeepFrom->setDataSet(&dm.qryKpFrom);
  f.grdKeepFrom->setColumns({C(s("LNAME"), 15, s("Last Name")), C(s("FNAME"), 12, s("First Name")),
                             C(s("MNAME"), 10, s("Middle")), C(s("FACILITY"), 20, s("Facility")),
                             C(s("CELLNO"), 8, s("Cell")), C(s("KPFROM_COMMENTS"), 30, s("Comments")),
                             C(s("calcInJail"), 6, s("In Jail"))});
  f.grdDeletedKeepFrom->setDataSet(&dm.qryDeletedKeepFrom);
  f.grdDeletedKeepFrom->setColumns({C(s("LNAME"), 15, s("Last Name")), C(s("FNAME"), 12, s("First Name")),
                                    C(s("MNAME"), 10, s("Middle"))});
  f.grdInmateSkills->setDataSet(&dm.qryInmateSkills);
  f.grdInmateSkills->setColumns({C(s("Description"), 30, s("Inmate Skills"))});
  f.grdAvailableSkills->setDataSet(&dm.qryInmateAvailibleSkills);
  f.grdAvailableSkills->setColumns({C(s("Description"), 30, s("Available Skills"))});
  f.grdCicReplies->setDataSet(&dm.qryCicReplies);

  // Title-click sorting of four grids; a date and its time are two sort keys.
  MedicalScreeningGridSorter = new TNvGridSorter(this, f.fraKRGenericGrid2.grid->wwDBGrid1);
  // Each entry reads "column title=sort keys": sorting by that title orders by both fields in
  // turn.
  MedicalScreeningGridSorter->AltSortDefs = {QStringLiteral("Report Date/Time=RPTDATE, RPTTIME")};
  MoveGridSorter = new TNvGridSorter(this, f.fraKRGenericGrid1.grid->wwDBGrid1);
  MoveGridSorter->AltSortDefs = {QStringLiteral("Schedule=SCHMOVDATE, SCHMOVTIME")};
  PropertyGridSorter = new TNvGridSorter(this, f.fraKRGenericGrid5.grid->wwDBGrid1);
  PropertyGridSorter->AltSortDefs = {QStringLiteral("Date/Time=RECDATE, RECTIME"),
                                     QStringLiteral("Property Room=LOCATIONCODE, LOCATION")};
  OfficerLogGridSorter = new TNvGridSorter(this, f.fraKRGenericGrid7.grid->wwDBGrid1);
  OfficerLogGridSorter->AltSortDefs = {QStringLiteral("Date/Time=DATE DESC, TIME DESC"),
                                       QStringLiteral("Log Classification=LOGCODE, CODEDESC")};
  // Runs before each Officer Log sort, so the Date/Time keys can be flipped or reset.
  OfficerLogGridSorter->BeforeSort = [this](TNvGridSorter &sorter) { OfficerLogGridBeforeSort(sorter); };
  // The sorter's title click, told which column is being sorted first.
  hv::ui::DataGrid *logGrid = f.fraKRGenericGrid7.grid->wwDBGrid1;
  // Keeps whatever title handler the grid had once the sorter was attached, so the wrapper records
  // the column and then still sorts.
  auto sorterClick = logGrid->onTitleButtonClick;
  logGrid->onTitleButtonClick = [this, sorterClick](hv::ui::DataGrid &grid, const QString &name) {
    // Read by OfficerLogGridBeforeSort to know whether Date/Time was the column clicked.
    FOfficerLogSortColumn = name;
    if (sorterClick) sorterClick(grid, name);
  };
}

// For the Officer Log's Date/Time entry: clicking that column passes both of its keys through
// ToggleSortDirection together; clicking any other column puts the entry back to descending. No
// Date/Time entry leaves the sort unchanged.
void TfrmKRInmRecView::OfficerLogGridBeforeSort(TNvGridSorter &sorter) {
  const int at = [&] {
    for (int i = 0; i < sorter.AltSortDefs.size(); ++i)
      if (sorter.AltSortDefs[i].section(u'=', 0, 0).toUpper() == QLatin1String("DATE/TIME")) return i;
    return -1;
  }();
  // No entry titled Date/Time (in any case): nothing to adjust.
  if (at < 0) return;
  if (FOfficerLogSortColumn.toUpper() != QLatin1String("DATE/TIME")) {
    // Reset to newest first, so the next Date/Time click starts from descending.
    sorter.AltSortDefs[at] = QStringLiteral("DATE/TIME=DATE DESC, TIME DESC");
    return;
  }
  // Both keys change direction together: the date and its time of day.
  const QString entry = sorter.AltSortDefs[at];
  const int eq = entry.indexOf(u'=');
  QStringList keys = entry.mid(eq + 1).split(u',');
  for (QString &k : keys) k = ToggleSortDirection(k.trimmed());
  // The title and "=" are kept and the toggled keys are rejoined. "Date/Time=DATE DESC, TIME DESC"
  // becomes "Date/Time=" followed by each trimmed key as toggled.
  sorter.AltSortDefs[at] = entry.left(eq + 1) + keys.join(QStringLiteral(", "));
}

void TfrmKRInmRecView::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  // FormShow runs only on the first show; showing the window again does not re-read it.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TfrmKRInmRecView::FormShow() {
  TdtmKarrow &dm = *dtmKarrow;
  TfraKRInmRecView &f = *fraKRInmRecView1;
  try {
    setWindowTitle(QStringLiteral("Inmate Record [Book No # ") + dm.xsKRNO + QStringLiteral(" ]"));
    // Each table is opened only when closed, so an open one keeps its current row.
    if (!dtmJAILCFG->qryFilteredCFGTRUSTYSTATUS.active()) dtmJAILCFG->qryFilteredCFGTRUSTYSTATUS.open();
    if (!dm.tblKarrow.active()) dm.tblKarrow.open();
    SetStatusPanels();
    // The Medical tab is visible only with the full right to view screenings.
    f.pgctrlInmateRecView->setTabVisible(tiMedical, fa(dm.xsViewMedicalScreening));
    // The CIC page (index 2 of the release pages) needs a user name, the full CIC run right and a
    // booking still in custody.
    const bool cic = dtmAccess && !dm.xsKRUserName.isEmpty() &&
                     fa(dtmAccess->GetAccessLevel(dm.xsKRUserName, QStringLiteral("CIC"), QStringLiteral("CIC"),
                                                  QStringLiteral("RUN"))) &&
                     !dm.xbIsRelease;
    f.pgcRelease->setTabVisible(2, cic);
    // The labels take the site's wording from the shared strings, or the built-in default.
    f.lblOther1->setText(shared("JailUserStrings", "IDOther1", QStringLiteral("Other ID")));
    f.lblDOCNumber->setText(shared("UserStrings", "DOCNumberLabel", QStringLiteral("DOC Number")));
    SetupSpellChecking();
  } catch (const std::exception &e) {
    throw std::runtime_error(
        (hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TfrmKRInmRecView.FormShow")).toStdString());
  }
}

void TfrmKRInmRecView::SetStatusPanels() {
  TdtmKarrow &dm = *dtmKarrow;
  QStatusBar *bar = fraKRInmRecView1->barKRMainMenu;
  hv::ui::setStatusPanelText(bar, 0, dm.xsKRUserName);
  hv::ui::setStatusPanelText(bar, 1, dm.xsKRAccessLevel);
  hv::ui::setStatusPanelText(bar, 2, GetAgencyInfo(QStringLiteral("NAME")).trimmed());
  hv::ui::setStatusPanelText(bar, 3, RecordViewVersionText());
}

void TfrmKRInmRecView::SetupSpellChecking() {
  // Each officer's dictionaries and settings live in his own folder below
  // the suite configuration folder (the spelling module's per-user folder).
  if (dtmSpellCheck) dtmSpellCheck->InitializeSpellChecker(dtmKarrow->xsKRUserName, fraKRInmRecView1->dbmmKeepFrom);
}

// ---- Security --------------------------------------------------------------------------

QList<QWidget *> TfrmKRInmRecView::InfoControls() const {
  // The Info tab controls that SetInitialRecordSecurity enables only for an FA officer on a
  // current booking; the country look-up is then set to follow the ICE box.
  const TfraKRInmRecView &f = *fraKRInmRecView1;
  return {f.dbchlbxAdult,   f.dbchkbxJuvenile, f.DBChkbxFedInmate, f.dbchkICE,
          f.dckDOC,         f.dlstMugType,     f.lblICECountryDesc, f.dbedtBookBy,
          f.wwDBLkpPhotoBy, f.wwDBLkpSearchBy, f.wwDBLkpFingerPrintsBy, f.dbereligion,
          f.lkpMaritalStatus, f.lkpINSCountryCode};
}

QList<QWidget *> TfrmKRInmRecView::IdentifierControls() const {
  // Identifier boxes opened by the "Pick" step, also for a released booking when the officer may
  // edit released bookings.
  const TfraKRInmRecView &f = *fraKRInmRecView1;
  return {f.dbedtOtherJurisdiction, f.dbedtICENumber, f.dbedtSID, f.dbedtDOCNumber, f.dbedtOther1};
}

void TfrmKRInmRecView::ShowInfoOnly() {
  // Disables every Info and identifier control, the public-record label and Change Booking Date.
  // It is both the starting point of the security and the view-only look set by BookingGone.
  TfraKRInmRecView &f = *fraKRInmRecView1;
  for (QWidget *w : InfoControls()) w->setEnabled(false);
  f.btnChangeJurisdiction->setText(QStringLiteral("View"));
  // The identifiers (ICE, SID, DOC number, other ID) take input only where
  // the booking may be changed.
  for (QWidget *w : IdentifierControls()) w->setEnabled(false);
  f.lblPublicRecord->setEnabled(false);
  actChangeBookDate->setEnabled(false);
}

void TfrmKRInmRecView::SetInitialRecordSecurity() {
  TdtmKarrow &dm = *dtmKarrow;
  TfraKRInmRecView &f = *fraKRInmRecView1;
  const QList<QWidget *> info = InfoControls(), identifiers = IdentifierControls();
  // Starts from everything off; the steps below turn on only what the booking and the officer's
  // rights allow.
  ShowInfoOnly();
  // A booking only shown (view mode, or released without the right to
  // edit released bookings) is held view-only, so that no field or side
  // path of the window can change it.
  bookingHold_.release();
  bookingRecords_.release();
  bookingHold_.hold({&Booking()}, BookingRecordsViewOnlyReason(dm));
  // And so is every record of the booking, whatever window of this one
  // writes it (the attachments, the work log, the logs, the side dialogs).
  bookingRecords_.hold(BookingRecordsViewOnlyReason(dm));
  // The inmate's skills are records of the booking too: given and taken
  // only by an officer who may change the booking.
  const bool skillsWritable = BookingViewOnlyReason(dm).isEmpty();
  f.btnAddSkillToInmate->setEnabled(skillsWritable);
  f.btnRemoveSkillFromInmate->setEnabled(skillsWritable);
  // View mode keeps everything as ShowInfoOnly left it.
  if (dm.xbViewMode) return;
  auto pick = [&f, &identifiers] {
    f.btnChangeJurisdiction->setText(QStringLiteral("Pick"));
    for (QWidget *w : identifiers) w->setEnabled(true);
  };
  if (dm.xbIsRelease) {
    // A released booking opens only the identifiers, and only with both the general FA level and
    // the right to edit released bookings; the Info controls stay off.
    if (fa(dm.xsKRAccessLevel) && fa(dm.xsEditReleasedInmate)) pick();
    return;
  }
  if (fa(dm.xsKRAccessLevel)) {
    for (QWidget *w : info) w->setEnabled(true);
    // The country look-up goes with the ICE box.
    f.lkpINSCountryCode->setEnabled(f.dbchkICE->isChecked());
    pick();
    // Changing the booking date needs its own full right on top of the FA level.
    actChangeBookDate->setEnabled(fa(dm.xsCanEditBookDate));
  }
}

// ---- Tabs -------------------------------------------------------------------------------

bool TfrmKRInmRecView::pgctrlInmateRecViewChanging() {
  // Only a booking being inserted is checked. Leaving the tab is refused until an inmate with a
  // non-blank MNI number is attached.
  TdtmKarrow &dm = *dtmKarrow;
  if (!dm.xbInsertMode) return true;
  DataSet &booking = Booking();
  if (!booking.isEmpty() && !booking.fieldByName(QStringLiteral("ECSOID")).asString().trimmed().isEmpty()) return true;
  hv::ui::warningBox(QStringLiteral(
      "This record has no inmate associated with it or has corrupted data.\r If this is a new record, you need to add "
      "an inmate from the MNI.\r If this is an existing record, delete the corrupted inmate record and\r add a new "
      "one. (For more information, contact your Supervisor.)"));
  return false;
}

// The check runs only when moving to a different tab; choosing the current tab reloads it. The
// navigating_ flag keeps tabClicked from handling the change a second time.
void TfrmKRInmRecView::NavigateTabs(int iIndex) {
  QTabWidget *pages = fraKRInmRecView1->pgctrlInmateRecView;
  if (iIndex != pages->currentIndex() && !pgctrlInmateRecViewChanging()) return;
  navigating_ = true;
  pages->setCurrentIndex(iIndex);
  navigating_ = false;
  previousTab_ = pages->currentIndex();
  pgctrlInmateRecViewChange();
}

// Handles a click on a tab. A refused change goes back to the last accepted tab, with navigating_
// set so that switch is not handled again.
void TfrmKRInmRecView::tabClicked(int index) {
  QTabWidget *pages = fraKRInmRecView1->pgctrlInmateRecView;
  if (navigating_) return;
  if (!pgctrlInmateRecViewChanging()) {
    navigating_ = true;
    pages->setCurrentIndex(previousTab_);
    navigating_ = false;
    return;
  }
  previousTab_ = index;
  pgctrlInmateRecViewChange();
}

// Every tab entry first re-reads the shown custody row, then loads the tab. Any error is shown in
// a box instead of leaving the handler.
void TfrmKRInmRecView::pgctrlInmateRecViewChange() {
  TdtmKarrow &dm = *dtmKarrow;
  // What stops the tab's work (the booking gone or held elsewhere when its
  // typed change posts, a database that cannot be read) is told as any
  // handler tells it; the Sentence tab still ends on Info.
  try {
    RefreshShownBooking(dm.tblKarrow);
    loadTab(ActiveTab());
  } catch (const std::exception &e) {
    hv::ui::caughtErrorBox(e, hv::ui::exceptionText(e));
    // A failed Sentence tab is left for Info directly rather than through NavigateTabs, which
    // would refresh and load again.
    if (ActiveTab() == tiSentence) {
      // Back on Info without reading the booking again: what failed would
      // only be told twice.
      navigating_ = true;
      fraKRInmRecView1->pgctrlInmateRecView->setCurrentIndex(tiInfo);
      navigating_ = false;
      previousTab_ = tiInfo;
    }
  }
}

// Classification custody rights, read under the JAILCLASSI module each time the Classification tab
// is entered.
void TfrmKRInmRecView::ReadCustodyRights() {
  TdtmKarrow &dm = *dtmKarrow;
  const std::pair<QString *, const char *> classi[] = {
      {&dm.xsAddEditCustodyAssess, "AddEditCustRecs"},
      {&dm.xsDeleteCustodyAssess, "DeleteCustRecs"},
      {&dm.xsViewCustodyAssess, "ViewCustRecs"},
      {&dm.xsOverrideRecommendedCustodyLevel, "OverrideCustody"},
      {&dm.xsApproveDisapproveOverride, "ApproveOverride"}};
  for (const auto &r : classi) *r.first = right("JAILCLASSI", r.second);
}

// The questionnaire rights, read at opening for the Options menu and again on the Classification
// tab.
void TfrmKRInmRecView::ReadInterviewRights() {
  TdtmKarrow &dm = *dtmKarrow;
  const std::pair<QString *, const char *> karrow[] = {{&dm.xsViewAssessmentAccess, "VIEW_ASSESSMENT"},
                                                       {&dm.xsAddEditAssessmentAccess, "ADDEDIT_ASSESS"},
                                                       {&dm.xsDeleteAssessmentAccess, "DEL_ASSESSMENT"},
                                                       {&dm.xsPrintAssessmentAccess, "PRINTASSESSMENT"},
                                                       {&dm.xsSuicideTestAccess, "SUICIDE_TEST"}};
  for (const auto &r : karrow) *r.first = right("KARROW", r.second);
}

// Opens the entered tab's queries for this booking and reads that tab's rights fresh each time, so
// a right changed meanwhile applies on the next entry. Info loads nothing.
void TfrmKRInmRecView::loadTab(int index) {
  TdtmKarrow &dm = *dtmKarrow;
  TfraKRInmRecView &f = *fraKRInmRecView1;
  // Sets the named parameter and opens the query, for example BookNo to the booking number.
  auto open = [](DataSet &q, const char *param, const QString &value) {
    SetParamsAndOpen(&q, QLatin1String(param), value);
  };
  // Stores the user's level for one module and section into a rights field.
  auto k = [this](QString &field, const char *module, const char *section) { field = right(module, section); };
  switch (index) {
    case tiInfo:
      break;
    case tiProperty:
      open(dm.qryProperty, "BookNo", dm.xsKRNO);
      k(dm.xsAddProperty, "KARROW", "ADD_PROPERTY");
      k(dm.xsDeleteProperty, "KARROW", "DELETE_PROPERTY");
      k(dm.xsViewProperty, "KARROW", "VIEW_PROPERTY");
      k(dm.xsReleaseProperty, "KARROW", "RELEASEPROPERTY");
      open(dm.qryKRIssuedProp, "BookNo", dm.xsKRNO);
      break;
    case tiMedical: {
      open(dm.qryMedical, "BookNo", dm.xsKRNO);
      k(dm.xsAddMedicalScreening, "KARROW", "ADD_SCREENING");
      k(dm.xsDeleteMedicalScreening, "KARROW", "DEL_SCREENING");
      k(dm.xsViewMedicalScreening, "KARROW", "VIEW_SCREENING");
      // Without the full right the grid and its buttons are hidden and the no-access label shows
      // instead.
      const bool may = fa(dm.xsViewMedicalScreening);
      f.fraKRGenericGrid2.grid->setVisible(may);
      f.fraKRGenericGrid2.buttons->setVisible(may);
      f.lblNoAccessMedical->setVisible(!may);
      break;
    }
    case tiClassification: {
      // The Classification tab always opens on its first page.
      f.pgcClassification->setCurrentIndex(0);
      if (dtmSpellCheck) dtmSpellCheck->InitializeSpellChecker(dm.xsKRUserName, f.dbmmKeepFrom);
      // Keep-from lists follow the inmate's MNI number, not the booking number.
      open(dm.qryKpFrom, "ECSOID", dm.xsKRMNINO);
      open(dm.qryDeletedKeepFrom, "ECSOID", dm.xsKRMNINO);
      SetParamsAndOpenMany({&dm.qryKRWatchLog, &dm.qryKRVisitRestrictionLog}, QStringLiteral("BookNo"), dm.xsKRNO);
      ShowVisitationStatus();
      const std::pair<QString *, const char *> karrow[] = {
          {&dm.xsAddKeepFromAccess, "ADD_KEEP_FROM"},
          {&dm.xsEditKeepFromAccess, "EDIT_KEEP_FROM"},
          {&dm.xsDeleteKeepFromAccess, "DELETE_KEEPFROM"},
          {&dm.xsEnableKeepFromAccess, "ENABLE_KEEPFROM"},
          {&dm.xsTransferInmateAccess, "TRANSFER_INMATE"},
          {&dm.xsCellAssignmentsAccess, "ASSIGN_CELL"},
          {&dm.xsReserveCellAccess, "RESERVE"},
          {&dm.xsUnReserveCellAccess, "UNRESERVE"},
          {&dm.xsOverwriteReservedCellAccess, "RESERVE_OVER"},
          {&dm.xsOverrideCellCustodyAssignmentsAccess, "CELL_CUST_ASSIG"}};
      for (const auto &r : karrow) *r.first = right("KARROW", r.second);
      ReadInterviewRights();
      ReadCustodyRights();
      enableClassificationFields();
      // The classification look-up tables are opened only when closed.
      for (DataSet *q : {static_cast<DataSet *>(&dtmJAILCFG->tblCFGCLASS),
                         static_cast<DataSet *>(&dtmJAILCFG->qryCFGTRUSTYSTATUS),
                         static_cast<DataSet *>(&dtmJAILCFG->tblCFGWORKREL),
                         static_cast<DataSet *>(&dtmJAILCFG->tblImateStatus)})
        if (!q->active()) q->open();
      ShowWorkReleaseColour(Booking().fieldByName(QStringLiteral("workrelcolor")).asString());
      f.LoadInmateSkills();
      break;
    }
    case tiVisitors:
      open(dm.qryVisit, "BookNo", dm.xsKRNO);
      // Visitor rights and the warning are read only when the shown booking is the custody table;
      // otherwise the earlier values stay.
      if (&Booking() == &dm.tblKarrow) {
        k(dm.xsAddVisitorsAccess, "JAILVISIT", "ADD_VISITORS");
        k(dm.xsDeleteVisitorsAccess, "JAILVISIT", "DELETE_VISITORS");
        k(dm.xsAllowOrDisallowAccess, "JAILVISIT", "ALLOW_DISALLOW");
        k(dm.xsAddVisitorAsVictim, "KARROW", "AddVisitorAsVic");
        // Warns only for a booking with a row whose ALLOWVISIT is false.
        f.lblNotVisitAllowedWarning->setVisible(!dm.tblKarrow.isEmpty() &&
                                                !dm.tblKarrow.fieldByName(QStringLiteral("ALLOWVISIT")).asBoolean());
      }
      break;
    case tiCases: {
      open(dm.qryCases, "BookNo", dm.xsKRNO);
      const std::pair<QString *, const char *> rights[] = {
          {&dm.xsAdd_EditCasesAccess, "ADD_EDIT_CASES"},   {&dm.xsDeleteCasesAccess, "DELETE_CASES"},
          {&dm.xsCloseCasesAccess, "CLOSE_CASES"},         {&dm.xsOpenCasesAccess, "OPEN_CASES"},
          {&dm.xsCancelCasesAccess, "CANCEL_CASES"},       {&dm.xsImportArrestChargesAccess, "IMPORT_CHARGES"},
          {&dm.xsImportOffenseCharges, "IMPORT_OFFENSE"},  {&dm.xsAdd_EditChargesAccess, "ADD_EDIT_CHARGE"},
          {&dm.xsDeleteChargesAccess, "DELETE_CHARGES"},   {&dm.xsAddVisitorAsVictim, "AddVisitorAsVic"}};
      for (const auto &r : rights) *r.first = right("KARROW", r.second);
      // The bond-by wording retitles two columns; with "Deputy" they read "Bond Deputy?" and
      // "Deputy Amount". The default "LEO" gives "Bond LEO?" and "LEO Amount".
      const QString by = shared("UserStrings", "BondByLabel", QStringLiteral("LEO"));
      hv::ui::DataGrid *grid = f.fraCasesGenericGrid.grid->wwDBGrid1;
      QList<DataColumn> cols = grid->columns();
      for (DataColumn &c : cols) {
        if (c.fieldName == QLatin1String("BONDLEO")) c.title = QStringLiteral("Bond ") + by + u'?';
        if (c.fieldName == QLatin1String("BONDLEOAMOUNT")) c.title = by + QStringLiteral(" Amount");
      }
      // The edited copy is written back; changing the copy alone would not change the grid.
      grid->setColumns(cols);
      UpdateBondLabels();
      break;
    }
    case tiSentence:
      open(dm.qryCases, "BookNo", dm.xsKRNO);
      // A booking held since it went elsewhere keeps the officer's typing
      // on screen (he was told it cannot be stored) and is not posted again.
      if ((Booking().state() == hv::db::DataSetState::Edit || Booking().state() == hv::db::DataSetState::Insert) &&
          !bookingRecords_.holding())
        Booking().post();
      gSentencingLibraryName = shared("Sentencing", "DLLName", QStringLiteral("Corduff2.dll"));
      // The sentence window of the sentencing library; without the library
      // (the officer is told what is wrong) straight back to Info.
      if (OpenSentencingLibrary(gSentencingLibraryName)) {
        DataSet &booking = Booking();
        // Passes the text's UTF-16 buffer, which is valid only while that QString lives. The user
        // name is copied to a local so its buffer outlives the call.
        auto wide = [](const QString &t) { return reinterpret_cast<const char16_t *>(t.utf16()); };
        const QString userName = dm.xsKRUserName;
        // The fifth argument is 1 for a booking only viewed or held, the last is 1 for a released
        // booking; otherwise both are 0.
        SentencingDll::ShowSentenceForm(
            wide(dm.xsKRNO), wide(dm.xsKRMNINO), wide(dm.xsInmateFullName),
            hv::sys::dayNumberFromDateTime(booking.fieldByName(QStringLiteral("BookTimeStamp")).asDateTime()),
            wide(userName), dm.xbViewMode || bookingRecords_.holding() ? 1 : 0, dm.xbIsRelease ? 1 : 0);
        // A booking only shown keeps its weekender flag as stored.
        if (!dm.xbViewMode && !bookingRecords_.holding())
          SentencingNew().UpdateWeekenderStatus(dm.tblKarrow.fieldByName(QStringLiteral("BookNo")).asString());
        // Re-reads the booking so the window shows what the sentence window stored.
        RefreshShownBooking(booking);
      }
      // The Sentence tab never stays selected. Info loads nothing, so this only refreshes the
      // custody row.
      NavigateTabs(tiInfo);
      break;
    case tiEvents:
      open(dm.qryEvent, "BookNo", dm.xsKRNO);
      break;
    case tiTransportation:
      // The move list is limited to this booking through a bound parameter rather than spliced
      // text.
      AddWhereToQuery(&dm.qryKRMove, QStringLiteral("M.BOOKNO = :MOVEBOOKNO"),
                      {{QStringLiteral("MOVEBOOKNO"), dm.xsKRNO}});
      break;
    case tiRelease:
      enterReleaseTab();
      break;
    case tiOfficerLog:
      open(dm.qryJL_KR_XRef, "BookNo", dm.xsKRNO);
      break;
    case tiAttachments:
      // The attachments are re-read on every entry and take the focus.
      f.fraAttachments1->actRefreshExecute();
      f.fraAttachments1->SetFocus();
      break;
    case tiAllVictims:
      k(dm.xsViewVictimAccessLevel, "KARROW", "VIEW_VICTIM");
      k(dm.xsAddVictimAccessLevel, "KARROW", "ADD_VICTIM");
      k(dm.xsDeleteVictimAccessLevel, "KARROW", "DELETE_VICTIM");
      k(dm.xsKRViewJuvenileInfoAccessLevel, "ALL_APPS", "VIEWJUV");
      // Closed before its Where macro changes, then reopened with the booking number bound.
      dm.qryVictims.close();
      SetBoundMacro(dm.qryVictims, QStringLiteral("Where"), QStringLiteral("v.BookNo = :VicBookNo"),
                    {{QStringLiteral("VicBookNo"), dm.xsKRNO}});
      dm.qryVictims.open();
      break;
    case tiSpecialRequirements:
      dm.qrySpecialRequirements.close();
      dm.qrySpecialRequirements.paramByName(QStringLiteral("BookNo")).value = dm.xsKRNO;
      // The radio group's checked id picks active or inactive requirements; with none checked (-1)
      // it is 0.
      dm.qrySpecialRequirements.paramByName(QStringLiteral("ActiveIndex")).value =
          qMax(0, f.rgActiveSpecialRequirements->checkedId());
      dm.qrySpecialRequirements.open();
      k(dm.xsAddSpecialRequirementsAccess, "KARROW", "ADD_SPEC_REQ");
      k(dm.xsDeleteSpecialRequirementsAccess, "KARROW", "DEL_SPEC_REQ");
      break;
    case tiIncidents:
      enterIncidentsTab();
      break;
    default:
      break;
  }
}

void TfrmKRInmRecView::ShowVisitationStatus() {
  TdtmKarrow &dm = *dtmKarrow;
  // A closed-out or empty custody table counts as visits not allowed.
  const bool allowed = !dm.tblKarrow.isEmpty() && dm.tblKarrow.fieldByName(QStringLiteral("ALLOWVISIT")).asBoolean();
  RefreshVisitationStatus(allowed);
}

void TfrmKRInmRecView::enableClassificationFields() {
  TdtmKarrow &dm = *dtmKarrow;
  TfraKRInmRecView &f = *fraKRInmRecView1;
  // True for a current booking, and for a released one only with the full right to edit released
  // bookings.
  const bool releasedOk = !dm.xbIsRelease || fa(dm.xsEditReleasedInmate);
  f.dbmmKeepFrom->setReadOnly(true);
  f.grpbxKeepFrom->setEnabled(false);
  f.dbchkEnableKpFrm->setEnabled(false);
  // Keep-from editing opens only outside view mode, with at least one keep-from row, both full
  // rights and the released rule above.
  if (!dm.xbViewMode && !dm.qryKpFrom.isEmpty() && fa(dm.xsEditKeepFromAccess) && fa(dm.xsKRAccessLevel) && releasedOk) {
    f.dbmmKeepFrom->setReadOnly(false);
    f.grpbxKeepFrom->setEnabled(true);
    f.dbchkEnableKpFrm->setEnabled(true);
  }
  const QList<QWidget *> groups{f.grpbxSpecial,   f.grpLastReclass, f.chkbxTrusty,    f.grpbxTrusty,
                                f.dcbxWorkRelease, f.gbxWorkReleaseType, f.grpbxClassCode, f.grpbxCustody,
                                f.grpbxSecurity,  f.grpInmateStatus};
  // The classification groups need FA for both the general and classification levels, outside view
  // mode.
  const bool on = !dm.xbViewMode && fa(dm.xsKRAccessLevel) && fa(dm.xsKRCLASSIAccessLevel) && releasedOk;
  for (QWidget *w : groups) w->setEnabled(on);
  if (on) {
    // Within the enabled groups, the work-release type follows its check box and the trusty group
    // follows the trusty box.
    f.gbxWorkReleaseType->setEnabled(f.dcbxWorkRelease->isChecked());
    f.grpbxTrusty->setEnabled(f.chkbxTrusty->isChecked());
  }
}

void TfrmKRInmRecView::enterReleaseTab() {
  TdtmKarrow &dm = *dtmKarrow;
  TfraKRInmRecView &f = *fraKRInmRecView1;
  // The link is made as the tab is entered; the tab read again after a
  // refused release keeps it (and its message), without a second box.
  if (!keepCicLink_) {
    f.lblCicMessage->clear();
    try {
      dm.cicService = std::make_shared<TCicService>();
    } catch (const std::exception &) {
      // A failed link leaves no service, so the wanted check below stays off.
      dm.cicService.reset();
      const QString text = QStringLiteral(
          "There was a problem establishing a link to the CIC Service. Please verify your Web Services configuration "
          "is correct and try again.");
      f.lblCicMessage->setText(text);
      hv::ui::errorBox(text);
    }
  }
  // Enabled only with a service that reports itself working.
  f.btnCicWanted->setEnabled(dm.cicService && dm.cicService->GetIsServiceOk());
  dm.xsInmateHoldAccessLevel = right("KARROW", "INMATE_HOLD");
  f.dbxHoldImate->setEnabled(fa(dm.xsInmateHoldAccessLevel));
  f.dbxHoldExt->setEnabled(fa(dm.xsInmateHoldAccessLevel));
  // All release controls start off; the branches below turn on only what the booking and rights
  // allow.
  f.grpKRReleaseInfo->setEnabled(false);
  f.bbReleaseInmate->setEnabled(false);
  f.grpbxReaseComments->setEnabled(false);
  if (dtmSpellCheck) dtmSpellCheck->InitializeSpellChecker(dm.xsKRUserName, f.dbmmReleaseComments);
  if (!dm.xbViewMode) {
    if (dm.xbIsRelease) {
      // A released booking opens its release details and comments, but never the release button.
      const bool on = fa(dm.xsKRRELAccessLevel) && fa(dm.xsEditReleasedInmate) && fa(dm.xsKRAccessLevel);
      f.grpKRReleaseInfo->setEnabled(on);
      f.grpbxReaseComments->setEnabled(on);
    } else if (fa(dm.xsKRRELAccessLevel) && fa(dm.xsKRAccessLevel)) {
      f.grpKRReleaseInfo->setEnabled(true);
      f.bbReleaseInmate->setEnabled(true);
      f.grpbxReaseComments->setEnabled(true);
    }
  }
  // The flag is stored with the booking only where the officer may change
  // the booking; a viewer is only told.
  const bool store = BookingViewOnlyReason(dm).isEmpty();
  f.pnlReleaseFlag->setText(dm.CheckIfCasesPending(store) ? QStringLiteral("This inmate has pending cases.")
                                                     : QStringLiteral("There are no pending cases."));
}

// Rebuilds the incidents query for this inmate: the line after the "WHERE" line becomes "1 = 1".
// The inmate filter then matches incidents on the inmate's number, through a person row or through
// an MNI link.
void TfrmKRInmRecView::enterIncidentsTab() {
  TdtmKRIncident &inc = KRIncident();
  DataSet &q = inc.qryMainGridIncidents;
  if (q.active()) q.close();
  QStringList sql = q.sql();
  // Needs "WHERE" as an exact line of its own with a line after it; otherwise the text is left
  // unchanged.
  const int where = sql.indexOf(QStringLiteral("WHERE"));
  if (where >= 0 && where + 1 < sql.size()) {
    sql[where + 1] = QStringLiteral("1 = 1");
    q.setSql(sql);
  }
  // The inmate's number is bound, once for each place it is compared.
  q.macroByName(QStringLiteral("KarrowFilter")).value = QString();
  const QString who = dtmKarrow->xsKRMNINO;
  // The same number is bound under three distinct names, one for each place it is compared.
  SetBoundMacro(q, QStringLiteral("UserFilter"),
                QStringLiteral("AND (I.Ecsoid = :IncEcsoid OR I.IncidentNo IN (SELECT IncidentNo FROM KRIncPer a "
                               "(READUNCOMMITTED) WHERE PerEcsoid = :IncPerEcsoid OR LinkInMNI = :IncLinkEcsoid))"),
                {{QStringLiteral("IncEcsoid"), who}, {QStringLiteral("IncPerEcsoid"), who}, {QStringLiteral("IncLinkEcsoid"), who}});
  q.open();
  // What the incident window stores (an incident changed, made from an
  // event, its persons) shows in the list once the window closes.
  if (!incidentsWatched_) {
    incidentsWatched_ = true;
    connect(&inc, &TdtmKRIncident::IncidentFormClosed, this, [this] { ReadIncidentsAgain(); });
  }
}

// Reloads the incidents list and returns to the incident that was current, if it is still listed.
// Errors are shown in a box, since this runs from a signal.
void TfrmKRInmRecView::ReadIncidentsAgain() {
  DataSet &q = KRIncident().qryMainGridIncidents;
  // Empty when the list was closed or empty, so no locate is tried.
  const QString current = q.active() && !q.isEmpty() ? q.fieldByName(QStringLiteral("INCIDENTNO")).asString() : QString();
  try {
    enterIncidentsTab();
    if (!current.isEmpty()) q.locate(QStringLiteral("INCIDENTNO"), current);
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRInmRecView.ReadIncidentsAgain"));
  }
}

void TfrmKRInmRecView::UpdateBondLabels() {
  // The bond totals of the cases: the labels under the grid show the
  // module's running totals, the grid's footers the booking's totals.
  TdtmKarrow &dm = *dtmKarrow;
  TfraRecViewButtons *b = fraKRInmRecView1->fraCasesGenericGrid.buttons;
  // US dollar format with two decimals: 1234.5 shows as "$1,234.50".
  auto money = [](double v) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toCurrencyString(v, QStringLiteral("$"), 2);
  };
  // The labels show the module's running totals, which FormCreate set to zero.
  b->lblLEOBondAmount->setText(money(dm.xdBONLEOAMOUNTTOTAL));
  b->lblJudgeBondAmount->setText(money(dm.xdBONJUDAMOUNTTOTAL));
  b->lblBondsTotalAmount->setText(money(dm.xdBONDAMOUNTSTOTAL));
  for (QLabel *l : {b->lblLEOBondAmount, b->lblJudgeBondAmount, b->lblBondsTotalAmount}) l->show();
  hv::ui::DataGrid *grid = fraKRInmRecView1->fraCasesGenericGrid.grid->wwDBGrid1;
  // The footers are computed afresh for the booking and MNI number on every Cases entry.
  grid->setFooterText(QStringLiteral("BONDLEOAMOUNT"), money(KRMainMenu::CalculateLEOBondTotal(dm.xsKRNO, dm.xsKRMNINO)));
  grid->setFooterText(QStringLiteral("BONDJUDGEAMOUNT"), money(KRMainMenu::CalculateJUDGEBondTotal(dm.xsKRNO, dm.xsKRMNINO)));
  grid->setFooterText(QStringLiteral("TOTALBONDS"), money(KRMainMenu::CalculateBondTotal(dm.xsKRNO, dm.xsKRMNINO)));
}

// ---- The unit routine -----------------------------------------------------------------

int ViewInmateRecord() {
  // Abort unless the window runs to its end; a window whose construction or show throws also gives
  // abort.
  int result = hv::ui::mrAbort;
  try {
    TfrmKRInmRecView window;
    // Runs the window modally; the window is destroyed when this block ends.
    result = window.exec();
  } catch (const std::exception &e) {
    if (frmJail_Progress) {
      // Hides a progress form left up by a failure during opening, before the error is shown.
      frmJail_Progress->hide();
      frmJail_Progress = nullptr;
    }
    hv::ui::handlerErrorBox(e, QStringLiteral(" / function: ViewInmateRecord"));
    result = hv::ui::mrAbort;
  }
  return result;
}
