#include "assessmenthub/fmAssesSelection.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include "assessments/assessmentrecord.h"
#include "assessments/common/assessmentcommon.h"
#include "assessments/custody/custodyscoring.h"
#include "assessments/custody/fmInitialCustody.h"
#include "assessments/fmKRInmateAssessment.h"
#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/dialogs/choicedialogs.h"
#include "foundation/jail/errorlog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/sqldialect.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_actions/classification/assessmenthub.h"
#include "reports/dmSignatures.h"
#include "userforms/dmUserDefForms.h"
#include "userforms/fmClassificationInterview.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using hv::ui::Action;
using hv::ui::ActionButton;
using hv::ui::DataColumn;
using hv::ui::DataGrid;

namespace {

const QString kClass = QStringLiteral("TfrmAssesSelection.");
constexpr char kAssessmentAuditTable[] = "KARROW";
constexpr char kCustodyTable[] = "KRCUSTODYASSESS";
constexpr char kNoRecordsToView[] = "No records to view";
constexpr char kNoRecordsAvailable[] = "There are no records available to view.";
constexpr char kCustodyGone[] = "This custody classification no longer exists: another user has deleted it.";
constexpr char kConfirmDelete[] = "Are you sure you want to delete the selected record?";

TdtmKarrow &dm() { return *dtmKarrow; }
bool fa(const QString &level) { return level.trimmed() == QLatin1String("FA"); }
bool hasRows(const DataSet &ds) { return ds.active() && !ds.isEmpty(); }
QString text(const DataSet &ds, const char *field) { return ds.fieldByName(QLatin1String(field)).asString(); }

// A handler's error: to the error log and a warning (ReportHandlerError),
// or the warning only.
void report(const char *handler) { hv::assessments::ReportHandlerError(kClass + QLatin1String(handler)); }
void warn(const char *handler) { hv::assessments::WarnHandlerError(kClass + QLatin1String(handler)); }

// One audit row of an assessment record, its keys the row's booking and
// person.
void audit(const DataSet &row, const char *personField, TnvTransEventType event, const char *table, const char *note) {
  dm().WriteKarrowTransLog(text(row, "BOOKNO"), text(row, personField), QString(), QLatin1String(note),
                           QLatin1String(table), event);
}

// Asks before a delete; on Yes the row goes with its audit row, in one
// transaction. A failed delete leaves the row as stored.
bool confirmAndDelete(TNvMSQuery &rows, const char *personField, const char *table, const char *note) {
  if (!hasRows(rows)) {
    hv::ui::warningBox(QLatin1String(kNoRecordsAvailable));
    return false;
  }
  if (hv::ui::messageDlg(QLatin1String(kConfirmDelete), hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) !=
      hv::ui::mrYes)
    return false;
  TNvSQLDatabase &db = dm().dbJAIL;
  db.startTransaction();
  try {
    audit(rows, personField, etDelete, table, note);
    rows.deleteRecord();
    db.commit();
  } catch (...) {
    try {
      db.rollback();
    } catch (...) {
    }
    RefreshAndRelocate(&rows);
    throw;
  }
  return true;
}

// A new interview that could not be stored is let go: the list shows the
// interviews as stored, with no row that was never written (the failed
// post put it back as new).
void DropUnstoredRow(DataSet &rows) {
  try {
    if (rows.active() && rows.state() == DataSetState::Insert) rows.cancel();
  } catch (...) {
  }
}

// Reads the list's current row again as stored: one another workstation
// has deleted meanwhile is told with `goneText`, with the list as it now
// stands (false).
bool StillStored(DataSet &row, const char *goneText) {
  const QString key = text(row, "UNIQUEKEY");
  RefreshAndRelocate(&row);
  if (hasRows(row) && text(row, "UNIQUEKEY") == key) return true;
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  hv::ui::warningBox(QLatin1String(goneText));
  return false;
}

// The booking row in use: the booking master's current row.
DataSet &bookingRow() {
  if (DataSet *b = dm().xsJailTableInUse) return *b;
  return dm().tblKarrow;
}

}  // namespace

TfrmAssesSelection::TfrmAssesSelection(bool useDefForm, bool defaultFormPREA, QWidget *parent)
    : TOrnThemeForm(parent), FUseDefForm(useDefForm), FDefaultFormPREA(defaultFormPREA) {
  setObjectName(QStringLiteral("frmAssesSelection"));
  setWindowTitle(QStringLiteral("Records Selection"));
  dm().xbNewAssessment = false;
  custodyMode_ = dm().xbCustodyAssessment;
  buildActions();
  buildLayout();
  wireUpdates();
  following_.followBooking({}, [] { Action::updateAll(); });
  resize(516, 477);
  if (custodyMode_) {
    // The custody records' columns, the date and time whole, in sight
    // without scrolling sideways: the window widens as far as they need.
    dbgCustody->setFitColumnsToContents(true);
    const int columns = dbgCustody->horizontalHeader()->length();
    dbgCustody->setMinimumWidth(columns + 2 * dbgCustody->frameWidth() +
                                dbgCustody->verticalScrollBar()->sizeHint().width());
  }
}

TfrmAssesSelection::~TfrmAssesSelection() = default;

void TfrmAssesSelection::buildActions() {
  auto action = [this](const char *caption, const char *name, void (TfrmAssesSelection::*handler)()) {
    auto *a = new Action(QLatin1String(caption), this);
    a->setObjectName(QLatin1String(name));
    a->setOnExecute([this, handler] { (this->*handler)(); });
    return a;
  };
  actAddRecord = action("&Add New Record", "actAddRecord", &TfrmAssesSelection::actAddRecordExecute);
  actViewRecord = action("&View Record", "actViewRecord", &TfrmAssesSelection::actViewRecordExecute);
  actDeleteRecord = action("&Delete Record", "actDeleteRecord", &TfrmAssesSelection::actDeleteRecordExecute);
  actCopyRecord = action("&Copy Record", "actCopyRecord", &TfrmAssesSelection::actCopyRecordExecute);
  // The site's own form is designed where it is opened, by an officer
  // holding the jail configuration right (it changes the jail's
  // configuration, not the booking).
  if (!custodyMode_ && !FUseDefForm && fa(dm().xsJailCFGAccessLevel))
    actDesignForm = action("Desi&gn Form", "actDesignForm", &TfrmAssesSelection::actDesignFormExecute);
  // Alt+C is Copy Record's; Close is also the Esc key.
  actClose = new Action(QStringLiteral("Cl&ose"), this);
  actClose->setObjectName(QStringLiteral("actClose"));
  actClose->setOnExecute([this] { setModalResult(hv::ui::mrCancel); });
  actAddCustodyAssessRec =
      action("&Add Record", "actAddCustodyAssessRec", &TfrmAssesSelection::actAddCustodyAssessRecExecute);
  actViewCustodyAssessRec =
      action("&View Record", "actViewCustodyAssessRec", &TfrmAssesSelection::actViewCustodyAssessRecExecute);
  actDeleteCustodyAssessRec =
      action("&Delete Record", "actDeleteCustodyAssessRec", &TfrmAssesSelection::actDeleteCustodyAssessRecExecute);
  if (custodyMode_) {
    // The custody commands own their keys in this mode; the buttons show
    // them.
    actAddCustodyAssessRec->setShortcut(QKeySequence(QStringLiteral("Alt+A")));
    actViewCustodyAssessRec->setShortcut(QKeySequence(QStringLiteral("Alt+V")));
    actDeleteCustodyAssessRec->setShortcut(QKeySequence(QStringLiteral("Alt+D")));
    for (Action *a : {actAddCustodyAssessRec, actViewCustodyAssessRec, actDeleteCustodyAssessRec}) {
      a->setShortcutContext(Qt::WindowShortcut);
      addAction(a);
    }
  }
}

void TfrmAssesSelection::buildLayout() {
  auto *h = new QHBoxLayout(this);
  dbgInterview = new DataGrid(this);
  dbgInterview->setObjectName(QStringLiteral("dbgInterview"));
  dbgInterview->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgInterview->setDataSet(&dm().qryAsses);
  dbgInterview->setColumns({DataColumn(QStringLiteral("ASSESSDATE"), 18, QStringLiteral("Assessment Date")),
                            DataColumn(QStringLiteral("ASSESSTIME"), 18, QStringLiteral("Assessment Time"))});
  dbgCustody = new DataGrid(this);
  dbgCustody->setObjectName(QStringLiteral("dbgCustody"));
  dbgCustody->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgCustody->setDataSet(&dm().qryKRCUSTODYASSESS);
  // The type and status show as words.
  dbgCustody->setColumns({DataColumn(QStringLiteral("CLASSIFICATIONTYPE"), 7, QStringLiteral("Type")),
                          DataColumn(QStringLiteral("BOOKNO"), 17, QStringLiteral("Book No.")),
                          DataColumn(QStringLiteral("SUPERVISORAPPROVAL"), 11, QStringLiteral("Status")),
                          DataColumn(QStringLiteral("CUSTASSESSDATETIME"), 20, QStringLiteral("Date / Time"))});
  dbgCustody->setMaskHandler([](const hv::db::Field &f) -> std::optional<QString> {
    if (f.fieldName().compare(QLatin1String("CLASSIFICATIONTYPE"), Qt::CaseInsensitive) == 0)
      return hv::custody::ClassificationTypeText(f.asString());
    if (f.fieldName().compare(QLatin1String("SUPERVISORAPPROVAL"), Qt::CaseInsensitive) == 0)
      return hv::custody::ApprovalStatusText(f.asString());
    return std::nullopt;
  });
  h->addWidget(dbgInterview, 1);
  h->addWidget(dbgCustody, 1);
  dbgInterview->setVisible(!custodyMode_);
  dbgCustody->setVisible(custodyMode_);

  auto *panel = new QVBoxLayout;
  auto button = [this, panel](Action *a, const char *name) {
    auto *b = new ActionButton(a, this);
    b->setObjectName(QLatin1String(name));
    panel->addWidget(b);
    return b;
  };
  btnAdd = button(actAddRecord, "btnAdd");
  btnView = button(actViewRecord, "btnView");
  btnDelete = button(actDeleteRecord, "btnDelete");
  btnCopy = button(actCopyRecord, "btnCopy");
  if (actDesignForm) btnDesignForm = button(actDesignForm, "btnDesignForm");
  panel->addStretch(1);
  btnClose = button(actClose, "btnClose");
  h->addLayout(panel);
  setCancelButton(btnClose);

  if (custodyMode_) {
    setWindowTitle(QStringLiteral("Custody Assessment Records Selection"));
    btnCopy->setVisible(false);
    btnAdd->setAction(actAddCustodyAssessRec);
    btnView->setAction(actViewCustodyAssessRec);
    btnDelete->setAction(actDeleteCustodyAssessRec);
    for (ActionButton *b : {btnAdd, btnView, btnDelete}) b->setCaptionKeyOwnedElsewhere(true);
  }
  auto activated = [this] { (custodyMode_ ? actViewCustodyAssessRec : actViewRecord)->execute(); };
  connect(dbgInterview, &DataGrid::rowActivated, this, activated);
  connect(dbgCustody, &DataGrid::rowActivated, this, activated);

  // The interviews' order, offered on the interview list.
  pmSort = new QMenu(this);
  pmSort->setObjectName(QStringLiteral("pmSort"));
  miByDate = pmSort->addAction(QStringLiteral("By Date"));
  miByDate->setObjectName(QStringLiteral("miByDate"));
  miByTime = pmSort->addAction(QStringLiteral("By Time"));
  miByTime->setObjectName(QStringLiteral("miByTime"));
  auto *order = new QActionGroup(pmSort);
  for (QAction *a : {miByDate, miByTime}) {
    a->setCheckable(true);
    order->addAction(a);
  }
  miByDate->setChecked(true);
  connect(miByDate, &QAction::triggered, this, [this] { SortBy(miByDate, QStringLiteral("ASSESSDATE")); });
  connect(miByTime, &QAction::triggered, this, [this] { SortBy(miByTime, QStringLiteral("ASSESSTIME")); });
  dbgInterview->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dbgInterview, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { pmSort->popup(dbgInterview->viewport()->mapToGlobal(at)); });
}

void TfrmAssesSelection::wireUpdates() {
  TdtmKarrow &d = dm();
  // Neither opened for viewing nor found released or deleted elsewhere
  // while the record view shows it.
  auto shownOnly = [&d] { return d.xbViewMode || !HeldBookingViewOnlyReason().isEmpty(); };
  auto interviewEdit = [&d, shownOnly] {
    return !shownOnly() && !d.xbIsRelease && fa(d.xsAddEditAssessmentAccess) && fa(d.xsKRAccessLevel);
  };
  for (Action *a : {actAddRecord, actCopyRecord, actDeleteRecord})
    a->setOnUpdate([a, interviewEdit] { a->setEnabled(interviewEdit()); });
  actViewRecord->setOnUpdate([this, &d] { actViewRecord->setEnabled(fa(d.xsViewAssessmentAccess)); });
  auto guarded = [](Action *a, std::function<bool()> rule, const char *handler) {
    a->setOnUpdate([a, rule, handler] {
      try {
        a->setEnabled(rule());
      } catch (...) {
        warn(handler);
      }
    });
  };
  guarded(
      actAddCustodyAssessRec,
      [&d, shownOnly] {
        if (shownOnly()) return false;
        if (d.xbIsRelease) return fa(d.xsAddEditCustodyAssess) && fa(d.xsEditReleasedInmate);
        return fa(d.xsAddEditCustodyAssess) && fa(d.xsKRAccessLevel);
      },
      "actAddCustodyAssessRecUpdate");
  guarded(
      actDeleteCustodyAssessRec,
      [&d, shownOnly] {
        if (!hasRows(d.qryKRCUSTODYASSESS) || shownOnly()) return false;
        if (d.xbIsRelease)
          return fa(d.xsDeleteCustodyAssess) && fa(d.xsEditReleasedInmate) && fa(d.xsKRAccessLevel);
        return fa(d.xsDeleteCustodyAssess) && fa(d.xsKRAccessLevel);
      },
      "actDeleteCustodyAssessRecUpdate");
  guarded(
      actViewCustodyAssessRec, [&d] { return fa(d.xsViewCustodyAssess) && hasRows(d.qryKRCUSTODYASSESS); },
      "actViewCustodyAssessRecUpdate");
  actClose->setOnUpdate([this] { actClose->setEnabled(true); });
  if (actDesignForm)
    actDesignForm->setOnUpdate([this, &d] { actDesignForm->setEnabled(fa(d.xsJailCFGAccessLevel)); });
}

void TfrmAssesSelection::SortBy(QAction *item, const QString &orderBy) {
  SetOrderByIfChanged(&dm().qryAsses, orderBy);
  item->setChecked(true);
}

QString TfrmAssesSelection::LookUpSpn(const QString &mniNo) {
  TNvMSQuery &q = JailMNI().qryGeneric;
  q.close();
  q.setSqlText(QStringLiteral("SELECT id FROM mni_id WHERE mnino = :mnino AND typefkey = :typefkey"));
  q.paramByName(QStringLiteral("mnino")).value = mniNo;
  q.paramByName(QStringLiteral("typefkey")).value = QLatin1String(kSpnIdentificationType);
  QString spn;
  try {
    q.open();
    if (!q.isEmpty()) spn = q.fieldByName(QStringLiteral("ID")).asString();
  } catch (...) {
    q.close();
    q.setSqlText(QString());
    throw;
  }
  q.close();
  q.setSqlText(QString());
  return spn;
}

QString TfrmAssesSelection::PrimaryAgency() {
  DataSet &agencies = dtmMastCfg->tblCFGAGNCY;
  if (!agencies.active()) agencies.open();
  // Read without moving the table: its moves reload the agency's logos.
  const int primary = agencies.fieldByName(QStringLiteral("PRIMARY")).index();
  const int org = agencies.fieldByName(QStringLiteral("ORG")).index();
  for (int r = 0; r < agencies.recordCount(); ++r)
    if (agencies.valueAt(r, primary).toBool()) return agencies.valueAt(r, org).toString();
  return QLatin1String(kNoPrimaryAgency);
}

void TfrmAssesSelection::actAddRecordExecute() {
  TdtmKarrow &d = dm();
  try {
    if (!fa(d.xsKRCLASSIAccessLevel)) {
      hv::ui::informationBox(QStringLiteral("No Rights"));
      return;
    }
    const QDate today = QDate::currentDate();
    const QString spn = LookUpSpn(d.xsKRMNINO);
    const QString agency = PrimaryAgency();
    DataSet &booking = bookingRow();
    TNvMSQuery &row = d.qryAsses;
    row.append();
    // A text longer than the interview's column (a religion of 25 characters
    // into RELEGION of 15, an agency's name, an SPN) is cut to it, as the
    // interview can hold it.
    auto copy = [&](const char *from, const char *to) {
      row.fieldByName(QLatin1String(to)).setValueCutToColumn(booking.fieldByName(QLatin1String(from)).value());
    };
    for (const char *f : {"LNAME", "FNAME", "MNAME", "BOOKNO", "SEX", "RACE", "HEIGHT", "EYES", "HAIR", "PLACEOFBIRTH",
                          "SID"})
      copy(f, f);
    copy("RELIGION", "RELEGION");
    copy("PHYSICALADDRESS", "INMATE_ADDRESS");
    copy("PHONENO", "INMATE_PHONENO");
    const hv::db::Field &dob = booking.fieldByName(QStringLiteral("DOB"));
    if (!dob.isNull()) row.fieldByName(QStringLiteral("DOB")).setValue(QDateTime(dob.asDateTime().date(), QTime(0, 0)));
    for (const char *f : {"WEIGHT", "AGE"}) {
      const hv::db::Field &n = booking.fieldByName(QLatin1String(f));
      if (!n.isNull()) row.fieldByName(QLatin1String(f)).setValue(n.asInteger());
    }
    row.fieldByName(QStringLiteral("SPN")).setValueCutToColumn(spn);
    hv::assessments::InitializeNewAssessment(row, d.xsKRNO, d.xsKRMNINO);
    for (const char *f : {"DATE_INMATESIGN", "DATE_OFFICERINTERVIEW"})
      row.fieldByName(QLatin1String(f)).setValue(QDateTime(today, QTime(0, 0)));
    row.fieldByName(QStringLiteral("AGENCY")).setValueCutToColumn(agency);
    PostInTransaction(d.dbJAIL, row, [&row] {
      audit(row, "ECSOID", etAdd, kAssessmentAuditTable, "Add Assessment Record");
    });
    OpenRecord();
  } catch (...) {
    DropUnstoredRow(d.qryAsses);
    report("actAddRecordExecute");
  }
}

void TfrmAssesSelection::actViewRecordExecute() {
  try {
    TNvMSQuery &row = dm().qryAsses;
    if (!hasRows(row)) {
      hv::ui::informationBox(QLatin1String(kNoRecordsToView));
      return;
    }
    hv::ui::ScreenCursorOverride wait(Qt::WaitCursor);
    // The list was read when the window opened: the interview is read
    // again as stored.
    if (!StillStored(row, hv::assessments::kInterviewGone)) return;
    // Written as the interview is shown: a site form refused before
    // anything is shown was not viewed.
    OpenRecord(false, [&row] { audit(row, "ECSOID", etView, kAssessmentAuditTable, "View Assessment Record"); });
  } catch (...) {
    report("actViewRecordExecute");
  }
}

void TfrmAssesSelection::actDesignFormExecute() {
  try {
    if (!fa(dm().xsJailCFGAccessLevel)) {
      hv::ui::informationBox(QStringLiteral("No Rights"));
      return;
    }
    OpenRecord(true);
  } catch (...) {
    report("actDesignFormExecute");
  }
}

void TfrmAssesSelection::OpenRecord(bool design, const std::function<void()> &shown) {
  if (FUseDefForm) {
    if (shown) shown();
    if (FDefaultFormPREA)
      TfrmKRInmateAssessment_PREA::ViewInmateAssessment();
    else
      TfrmKRInmateAssessment::ViewInmateAssessment();
    return;
  }
  DataSet &forms = dtmJAILCFG->qryCfg_UserDef_Forms;
  bool useSignatures = false;
  if (dtmSharedINI &&
      dtmSharedINI->GetBooleanValue(QStringLiteral("JailReports"), QStringLiteral("CaptureSignatures"), false))
    useSignatures = Signatures().ReportsUsed(QStringLiteral("9"));
  TNvUserFormPrint print(UserFormReportFile(text(forms, "FORM_NAME")), QStringLiteral("UKEY"), true,
                         dm().qryAsses.fieldByName(QStringLiteral("UNIQUEKEY")).value(), useSignatures,
                         QStringLiteral("Jail Signature Reports"), QStringLiteral("9"));
  ShowClassificationInterview(design, &forms.fieldByName(QStringLiteral("FORM_DFM")), &dm().qryAsses,
                              [this] { LogAssessmentPrint(); }, &print, &dtmMastCfg->tblEmpMast, shown);
}

void TfrmAssesSelection::LogAssessmentPrint() {
  audit(dm().qryAsses, "ECSOID", etPrint, hv::assessments::kAssessmentTable, "Print Inmate Assessment Report");
}

void TfrmAssesSelection::actDeleteRecordExecute() {
  try {
    confirmAndDelete(dm().qryAsses, "ECSOID", kAssessmentAuditTable, "Delete Assessment Record");
  } catch (...) {
    report("actDeleteRecordExecute");
  }
}

void TfrmAssesSelection::actCopyRecordExecute() {
  TdtmKarrow &d = dm();
  try {
    // Copying makes a new interview: the right that adding asks for.
    if (!fa(d.xsKRCLASSIAccessLevel)) {
      hv::ui::informationBox(QStringLiteral("No Rights"));
      return;
    }
    TNvMSQuery &row = d.qryAsses;
    if (!hasRows(row)) {
      hv::ui::informationBox(QLatin1String(kNoRecordsToView));
      return;
    }
    // The interview is copied as stored: read again under its lock (one
    // another workstation holds or has deleted meanwhile is told, and
    // nothing is copied), the lock let go once its values are taken.
    const bool wasEditing = row.pendingEdit();
    {
      TViewOnlyHolds refused;
      if (!EditUnderLock(row, QLatin1String(hv::assessments::kInterviewGone), refused,
                         [](const std::exception &) { warn("actCopyRecordExecute"); })) {
        if (refused.holding()) RefreshAndRelocate(&row);
        return;
      }
    }
    QList<QPair<QString, QVariant>> values;
    for (const auto &f : row.fields())
      if (f->fieldName().toUpper() != QLatin1String("UNIQUEKEY") && !f->calculated())
        values.append({f->fieldName(), f->value()});
    if (!wasEditing) row.cancel();
    row.append();
    for (const auto &v : values) row.fieldByName(v.first).setValue(v.second);
    PostInTransaction(d.dbJAIL, row, [&row] {
      audit(row, "ECSOID", etAdd, kAssessmentAuditTable, "Copy Assessment Record");
    });
  } catch (...) {
    DropUnstoredRow(d.qryAsses);
    warn("actCopyRecordExecute");
  }
}

void TfrmAssesSelection::actAddCustodyAssessRecExecute() {
  TdtmKarrow &d = dm();
  auto clearFlags = [&d] { d.xbNewAssessment = d.xbNewAssessmentModify = d.xbCustodyReClass = false; };
  try {
    clearFlags();
    const int choice = ShowButtonChoiceDialog(
        QStringLiteral("Assessment Options"), QStringLiteral("Select the type of Assessment you want to create."), 0,
        {QStringLiteral(" &Cancel "), QStringLiteral(" &Reclass "), QStringLiteral(" &Modified Initial "),
         QStringLiteral(" &Initial ")});
    if (choice == 2)
      d.xbCustodyReClass = true;
    else if (choice == 3)
      d.xbNewAssessmentModify = true;
    else if (choice == 4)
      d.xbNewAssessment = true;
    else
      return;
    DataSet &booking = bookingRow();
    auto flag = [&booking](const char *f) { return booking.fieldByName(QLatin1String(f)).asBoolean(); };
    const QString current =
        hv::custody::CurrentClassificationFromFlags(flag("HIGHOBSERVATION"), flag("CLOSEOBSERVATION"),
                                                    flag("LOWOBSERVATION"));
    const QDateTime now = QDateTime::currentDateTime();
    const QString lastText = d.GetLastReclassDate(text(booking, "BOOKNO"));
    QDateTime last = lastText.isEmpty() ? QDateTime() : hv::sys::strToDateTime(lastText);
    if (!last.isValid()) last = now;
    DataSet &row = d.qryKRCUSTODYASSESS;
    row.append();
    row.fieldByName(QStringLiteral("CUSTASSESSDATETIME")).setValue(now);
    row.fieldByName(QStringLiteral("BOOKNO")).setValue(booking.fieldByName(QStringLiteral("BOOKNO")).value());
    row.fieldByName(QStringLiteral("MNINO")).setValue(booking.fieldByName(QStringLiteral("ECSOID")).value());
    row.fieldByName(QStringLiteral("SUPERVISORAPPROVAL")).setValue(QString());
    row.fieldByName(QStringLiteral("CLASSIFICATIONTYPE"))
        .setValue(d.xbNewAssessment ? QStringLiteral("I")
                                    : d.xbNewAssessmentModify ? QStringLiteral("IM") : QStringLiteral("R"));
    for (const char *f : {"FEDERAL", "DOC"})
      row.fieldByName(QLatin1String(f)).setValue(booking.fieldByName(QLatin1String(f)).value());
    if (!current.isEmpty()) row.fieldByName(QStringLiteral("CURRENTCLASSIFICATION")).setValue(current);
    row.fieldByName(QStringLiteral("LASTCLASSIFICATIONDATETIME")).setValue(last);
    frmInitialCustody = new TfrmInitialCustody(true);
    frmInitialCustody->exec();
    delete frmInitialCustody.data();
    frmInitialCustody = nullptr;
    // A window that closed without saving leaves no half-made row behind.
    if (row.state() == DataSetState::Insert) row.cancel();
    clearFlags();
  } catch (...) {
    clearFlags();
    if (frmInitialCustody) delete frmInitialCustody.data();
    report("actAddCustodyAssessRecExecute");
  }
}

void TfrmAssesSelection::actViewCustodyAssessRecExecute() {
  TdtmKarrow &d = dm();
  try {
    DataSet &row = d.qryKRCUSTODYASSESS;
    if (!hasRows(row)) {
      hv::ui::informationBox(QLatin1String(kNoRecordsToView));
      return;
    }
    hv::ui::ScreenCursorOverride wait(Qt::WaitCursor);
    // Read again as stored, as the interviews are.
    if (!StillStored(row, kCustodyGone)) return;
    audit(row, "MNINO", etView, kCustodyTable, "View Initial Custody Assessment Record");
    // The custody window itself puts the row into edit, and only for an
    // officer who may change it.
    const QString type = text(row, "CLASSIFICATIONTYPE").trimmed();
    d.xbNewAssessment = type == QLatin1String("I");
    d.xbCustodyReClass = type == QLatin1String("R");
    d.xbNewAssessmentModify = type == QLatin1String("IM");
    const QString key = text(row, "UNIQUEKEY");
    bool toldGone = false;
    ViewInitialCustody(&toldGone);
    d.xbNewAssessment = d.xbNewAssessmentModify = d.xbCustodyReClass = false;
    // One deleted elsewhere meanwhile is no longer listed (told once).
    StillListedAfterEditor(d.qryKRCUSTODYASSESS, key, kCustodyGone, toldGone);
  } catch (...) {
    d.xbNewAssessment = d.xbNewAssessmentModify = d.xbCustodyReClass = false;
    report("actViewCustodyAssessRecExecute");
  }
}

void TfrmAssesSelection::actDeleteCustodyAssessRecExecute() {
  try {
    confirmAndDelete(dm().qryKRCUSTODYASSESS, "MNINO", kCustodyTable, "Delete Custody Assessment Record");
  } catch (...) {
    report("actDeleteCustodyAssessRecExecute");
  }
}

int TfrmAssesSelection::ShowAssessmentSelection(bool AUseDefaultForm, bool ADefaultFormPREA) {
  TfrmAssesSelection w(AUseDefaultForm, ADefaultFormPREA);
  return w.exec();
}

void TfrmAssesSelection::Install() { RegisterShowAssessmentSelection(&TfrmAssesSelection::ShowAssessmentSelection); }
