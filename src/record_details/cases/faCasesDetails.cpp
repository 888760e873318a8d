// The detail rows of the case record frame: the charges grid of the Case
// Record page, the Disposition page (each disposition schedules its next
// court date as a movement of the inmate) and the Victims List page.
#include <QActionGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "booking_data/caseasstored.h"
#include "booking_data/dmJailEmpMast.h"
#include "foundation/db/dbhelpers.h"
#include "platform/db/dberror.h"
#include "platform/db/heldedit.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/toggleflag.h"
#include "foundation/grid/nvgridsorter.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_details/cases/casesinternal.h"
#include "record_details/cases/faCases.h"
#include "record_details/cases/fmKRCharges.h"

using namespace cases_detail;
using hv::db::DataSet;
using hv::ui::Action;

namespace {

const QString kJuvenile = QStringLiteral("[JUVENILE]");
const QString kOfficerNeededText =
    QStringLiteral("Officer Name is Needed for a disposition, please enter info under Disposition tab.");
// A charge another workstation deleted: the news of the charge itself, not
// of a change of the officer's (he changed nothing in this window).
const QString kChargeGone = QStringLiteral("This charge no longer exists: another user has deleted it.");

// The victim panel's read-only person boxes: field, caption; masked boxes
// of a juvenile show "[JUVENILE]", the others stay empty.
struct PersonBox {
  const char *field;
  const char *caption;
  bool masked;
};
const PersonBox kPersonBoxes[] = {
    {"VICLNAME", "Last Name", true},      {"VICFNAME", "First Name", true},
    {"VICMNAME", "Middle Name", true},    {"SSN", "SSN", true},
    {"SEX", "Gender", false},             {"RACE", "Race", false},
    {"EYES", "Eyes", true},               {"HAIR", "Hair", false},
    {"HEIGHT", "Height", false},          {"WEIGHT", "Weight", false},
    {"ADDRESS", "Address", true},         {"CITY", "City", false},
    {"STATE", "State", false},            {"ZIP", "Zip Code", true},
    {"PHONE", "Telephone", true},         {"DOB", "DOB", true},
    {"PLACEOFBIRTH", "Place Of Birth", true}, {"CITIZENSHIP", "Citizenship", true},
    {"DRIVERLICENSENO", "Driver License No.", true}, {"FBI_ID", "FBI ID", false},
    {"HENRY", "Henry", true},             {"OCA_ID", "OCA ID", true},
    {"PRINTS", "Prints", true},           {"SID", "SID", true},
    {"STATE_ID", "State ID", true}};

}  // namespace

void TfraCases::buildDetailActions() {
  auto make = [this](Action *&a, const QString &caption, const char *name, void (TfraCases::*run)()) {
    a = new Action(caption, this);
    a->setObjectName(QLatin1String(name));
    const QByteArray handler = QByteArray(name) + "Execute";
    a->setOnExecute([this, run, handler] { Guarded(handler.constData(), [this, run] { (this->*run)(); }); });
    a->setOnUpdate([this] { updateActions(); });
  };
  make(actViewCharge, QStringLiteral("&View Charge"), "actViewCharge", &TfraCases::actViewChargeExecute);
  make(actAddCharge, QStringLiteral("&Add Charge"), "actAddCharge", &TfraCases::actAddChargeExecute);
  make(actDeleteCharge, QStringLiteral("Delete Charge"), "actDeleteCharge", &TfraCases::actDeleteChargeExecute);
  make(actAddNewDisposition, QStringLiteral("Add New Disposition"), "actAddNewDisposition",
       &TfraCases::actAddNewDispositionExecute);
  make(actSaveDispo, QStringLiteral("Save So Far"), "actSaveDispo", &TfraCases::actSaveDispoExecute);
  make(actCancelDisposition, QStringLiteral("Cancel Disposition"), "actCancelDisposition",
       &TfraCases::actCancelDispositionExecute);
  make(actDeleteDisposition, QStringLiteral("Delete Disposition"), "actDeleteDisposition",
       &TfraCases::actDeleteDispositionExecute);
  actDispositionSort = new Action(QStringLiteral("Sort"), this);
  actDispositionSort->setObjectName(QStringLiteral("actDispositionSort"));
  actDispositionSort->setOnUpdate([this] { updateActions(); });
  make(actAddVictimFromMNI, QStringLiteral("&Add Victim From MNI"), "actAddVictimFromMNI",
       &TfraCases::actAddVictimFromMNIExecute);
  make(actDeleteVictim, QStringLiteral("&Delete Victim"), "actDeleteVictim", &TfraCases::actDeleteVictimExecute);
  make(actViewFormMNI, QStringLiteral("&View From MNI"), "actViewFormMNI", &TfraCases::actViewFormMNIExecute);
}

void TfraCases::updateDetailActions() {
  TdtmKarrow &d = dm();
  const bool view = d.xbViewMode, released = d.xbIsRelease, module = fa(d.xsKRAccessLevel);
  // A case another workstation holds (told once) takes no row added or
  // deleted here either, nor one of a booking found released or deleted
  // elsewhere since it was shown, nor a case found deleted elsewhere; its
  // rows are still shown.
  const bool held = CaseLockRefused() || !HeldRecordViewOnlyReason().isEmpty();
  const bool releasedOk = (!released || fa(d.xsEditReleasedInmate)) && !held;
  const bool charges = CaseHasCharge();
  actViewCharge->setEnabled(charges);
  actAddCharge->setEnabled(!view && fa(d.xsAdd_EditChargesAccess) && module && releasedOk);
  actDeleteCharge->setEnabled(!view && charges && fa(d.xsDeleteChargesAccess) && module && releasedOk);
  dbgCharges->setEnabled(!view && charges);
  const bool dispoEditing = editing(d.qryKRDispo);
  const bool caseRight = fa(d.xsAdd_EditCasesAccess);
  const bool dispoRow = hasRow(d.qryKRDispo);
  actAddNewDisposition->setEnabled(caseRight && !dispoEditing && !view && !held);
  // A disposition held since its save found the booking released or
  // deleted elsewhere is shown as the officer left it, and no more saved
  // or given up here: the window's way out drops it.
  const bool dispoPending = hv::db::changePending(d.qryKRDispo);
  actSaveDispo->setEnabled(dispoPending);
  actCancelDisposition->setEnabled(dispoPending);
  actDeleteDisposition->setEnabled(caseRight && dispoRow && !dispoEditing && !view && !held);
  actDispositionSort->setEnabled(dispoRow && !dispoEditing);
  pnlDispositionRecord->setEnabled(caseRight && (dispoRow || dispoEditing) && !view);
  const bool panel = pnlVictimRecord->isEnabled();
  actAddVictimFromMNI->setEnabled(!view && fa(d.xsAddVictimAccessLevel) && module && releasedOk && panel);
  actDeleteVictim->setEnabled(!view && fa(d.xsDeleteVictimAccessLevel) && module &&
                              fa(d.xsKRViewJuvenileInfoAccessLevel) && releasedOk && panel && hasRow(d.qryVictims));
  actViewFormMNI->setEnabled(d.xsViewVictimAccessLevel != QLatin1String("XX") && !VictimMasked());
  updateVictimEditors();
}

// ------------------------------------------------------------------ charges

void TfraCases::actViewChargeExecute() {
  TdtmKarrow &d = dm();
  DataSet &c = d.qryCases;
  // A charge another workstation deleted is not opened (nor the case saved
  // for it): the officer is told, and the grid no longer shows it.
  if (CurrentChargeGone()) return;
  // The charge editor writes the case's bond with the charge and the case
  // is read again afterwards: typed case values are first saved through
  // the window's own save (its checks, its audit row); an edit in which
  // nothing was typed is let go without a row.
  if (c.state() == hv::db::DataSetState::Edit && !c.modified()) c.cancel();
  if (editing(c)) {
    if (HoldOnCaseLevel()) {
      ShowCaseLevelRequired(true);
      return;
    }
    if (!SaveCaseRecord()) return;
  }
  d.xsKRCHARGENO = text(d.qryCharges, "CHARGENO");
  const QString key = text(d.qryCharges, "UNIQUEKEY");
  bool toldGone = false;
  ViewCharges(&toldGone);
  AfterChargeEditor(key, toldGone);
}

bool TfraCases::CurrentChargeGone() {
  DataSet &ch = dm().qryCharges;
  if (!hasRow(ch) || editing(ch) || !RowGone(ch, text(ch, "UNIQUEKEY"))) return false;
  hv::ui::warningBox(kChargeGone);
  ReadChargesAgain();
  return true;
}

bool TfraCases::EditChargeUnderLock() {
  DataSet &ch = dm().qryCharges;
  if (editing(ch)) return true;
  try {
    ch.edit();
  } catch (const std::exception &) {
    // Deleted by another workstation: told once, and gone from the grid.
    if (CurrentChargeGone()) return false;
    throw;
  }
  return true;
}

void TfraCases::ReadChargesAgain() {
  DataSet &ch = dm().qryCharges;
  if (!ch.active() || editing(ch)) return;
  RefreshAndRelocate(&ch);
}

void TfraCases::AfterChargeEditor(const QString &viewedKey, bool toldGone) {
  TdtmKarrow &d = dm();
  // The charge the editor showed, deleted elsewhere meanwhile, leaves the
  // grid; the officer hears it once.
  if (!viewedKey.isEmpty() && !editing(d.qryCharges) && RowGone(d.qryCharges, viewedKey)) {
    if (!toldGone) hv::ui::warningBox(kChargeGone);
    ReadChargesAgain();
  }
  // A case change the charge editor left unsaved stays for this window's
  // Save or Cancel; otherwise the case shows the bond the charges gave it.
  if (!editing(d.qryCases)) RefreshAndRelocate(&d.qryCases);
  EvaluateCurrentBond();
}

void TfraCases::actAddChargeExecute() {
  RequireCaseNotHeldElsewhere();
  TdtmKarrow &d = dm();
  if (HoldOnCaseLevel()) {
    ShowCaseLevelRequired(true);
    actEditCaseRecord->execute();
    return;
  }
  SavePendingCase();
  if (d.AddCharges()) {
    ViewCharges();
    AfterChargeEditor();
  }
}

void TfraCases::actDeleteChargeExecute() {
  TdtmKarrow &d = dm();
  if (!hasRow(d.qryCharges)) {
    hv::ui::informationBox(QStringLiteral("No records to delete."));
    return;
  }
  RequireCaseNotHeldElsewhere();
  // The charge is read again as stored, under its lock, before the officer
  // is asked about it: one another workstation deleted is told as such.
  DataSet &ch = d.qryCharges;
  const bool wasEditing = editing(ch);
  // The delete rests on the charge as the grid showed it: one another
  // workstation changed since is told once and stays.
  QStringList shown;
  for (const auto &f : ch.fields())
    if (!f->calculated() && !f->originColumn().isEmpty() && f->dataType() != hv::db::FieldType::Blob)
      shown << f->fieldName();
  if (!EditAsShown(ch, shown, [this] { return EditChargeUnderLock(); })) return;
  // Its lock is let go when the charge stays (No, or a refused delete).
  const auto releaseLock = qScopeGuard([&] {
    if (!wasEditing && ch.state() == hv::db::DataSetState::Edit && !ch.modified()) ch.cancel();
  });
  const QString chargeNo = text(ch, "CHARGENO");
  const QString caseNo = text(d.qryCases, "CASENO");
  // The delete and its audit row: one transaction.
  d.DeleteCharges([&] {
    WriteCaseAudit(caseNo, QStringLiteral("Delete Charge Record ") + chargeNo, QStringLiteral("KRCHARGE"), etDelete);
  });
}

void TfraCases::ChargesGridClicked(const QModelIndex &index) {
  TdtmKarrow &d = dm();
  DataSet &ch = d.qryCharges;
  if (!hasRow(ch)) return;
  // One click on a check box cell toggles it and saves the charge at once,
  // with its audit row, for an officer who may change charges (and not
  // once another workstation holds the case).
  const QList<hv::ui::DataColumn> columns = dbgCharges->columns();
  const QString field = index.isValid() && index.column() < columns.size() ? columns.at(index.column()).fieldName
                                                                           : QString();
  static const QStringList kChecks{QStringLiteral("ExcludeFromLiveScan"), QStringLiteral("PublicRecord"),
                                   QStringLiteral("DV"), QStringLiteral("HC")};
  const bool mayChange =
      ChargesChangeable() && (field != QLatin1String("PublicRecord") || fa(d.xsMakeRecordPublic));
  if (kChecks.contains(field) && mayChange && index.row() == ch.recNo()) {
    RequireCaseNotHeldElsewhere();
    // The box as the grid shows it is switched (the charge read again
    // under its lock; one deleted meanwhile told as such).
    if (!SetOppositeOfShown(ch, field, ShownFlag(ch, field), [this] { return EditChargeUnderLock(); })) return;
  }
  // The case's own box follows for an officer who may change the case.
  if (CaseChangeable() && !flag(ch, "ExcludeFromLiveScan") && flag(d.qryCases, "ExcludeFromLivescan")) {
    if (!editing(d.qryCases)) d.qryCases.edit();
    set(d.qryCases, "ExcludeFromLivescan", false);
  }
  // A check box changed in the grid is saved at once.
  if (editing(ch)) PostChargeWithAudit(QStringLiteral(" - Case Record Window"));
}

void TfraCases::setupChargesGrid() {
  QList<hv::ui::DataColumn> columns = CaseChargeColumns();
  columns.prepend({QStringLiteral("ExcludeFromLiveScan"), 7, QStringLiteral("Exclude From LiveScan")});
  dbgCharges->setColumns(columns);
  dbgCharges->setTitleLines(2);
  // The charge's bond shows as money, as the charge editor shows it.
  auto moneyBond = [] {
    if (hv::db::Field *f = dm().qryCharges.findField(QStringLiteral("BONDCHARGEAMOUNT")))
      f->onGetText = [](const hv::db::Field &v) { return v.isNull() ? QString() : MoneyText(v.asFloat()); };
  };
  moneyBond();
  connect(&dm().qryCharges, &DataSet::rowsReset, this, moneyBond);
  dbgCharges->onCalcCellColors = [](hv::ui::DataGrid &, const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
    DataSet &ch = dm().qryCharges;
    const QString &n = cell.fieldName;
    if ((n == QLatin1String("DV") || n == QLatin1String("HC")) && flag(ch, n == QLatin1String("DV") ? "DV" : "HC"))
      style.background = clRed;
    else if (n == QLatin1String("PublicRecord") && flag(ch, "PublicRecord"))
      style.background = clLime;
    else if (n == QLatin1String("FSN") && !cell.highlight)  // the current row keeps its own text colour
      style.foreground = clTeal;
    else if (n == QLatin1String("COUNTS") && !cell.highlight)
      style.foreground = clPurple;
    else if (n == QLatin1String("COMMENTS") && !text(ch, "COMMENTS").isEmpty())
      style.font.setItalic(true);
  };
  dbgCharges->setDataSet(&dm().qryCharges);
  connect(dbgCharges, &QAbstractItemView::clicked, this,
          [this](const QModelIndex &index) { Guarded("dbgChargesCellClick", [&] { ChargesGridClicked(index); }); });
  // Moving to another charge never saves one by the way: a charge left in
  // edit is saved with its audit row first.
  dbgCharges->onBeforeRowChange = [this](hv::ui::DataGrid &) {
    Guarded("dbgChargesCellClick", [this] {
      if (editing(dm().qryCharges)) PostChargeWithAudit(QStringLiteral(" - Case Record Window"));
    });
    return !editing(dm().qryCharges);
  };
  connect(dbgCharges, &hv::ui::DataGrid::rowActivated, this, [this] { actViewCharge->execute(); });
}

// ------------------------------------------------------------- dispositions

void TfraCases::buildDispositionPage() {
  tsDisposition = new QWidget;
  tsDisposition->setObjectName(QStringLiteral("tsDisposition"));
  auto *v = new QVBoxLayout(tsDisposition);
  TdtmKarrow &d = dm();
  DataSet *q = &d.qryKRDispo;
  dbgDispositions = new hv::ui::DataGrid(tsDisposition);
  dbgDispositions->setObjectName(QStringLiteral("dbgDispositions"));
  dbgDispositions->setTitleLines(2);
  dbgDispositions->setColumns({{QStringLiteral("DISPODESC"), 30, QStringLiteral("Disposition Instructions")},
                               {QStringLiteral("ENTRYDATE"), 10, QStringLiteral("Date"), QStringLiteral("Entry")},
                               {QStringLiteral("ENTRYTIME"), 11, QStringLiteral("Time"), QStringLiteral("Entry")},
                               {QStringLiteral("NEXTDISPODAY"), 10, QStringLiteral("Date"), QStringLiteral("Next Disposition")},
                               {QStringLiteral("NEXTDISPOTIME"), 11, QStringLiteral("Time"), QStringLiteral("Next Disposition")},
                               {QStringLiteral("DISPOCODE"), 8, QStringLiteral("Code")},
                               {QStringLiteral("DISPOCODEDESC"), 20, QStringLiteral("Code Description")},
                               {QStringLiteral("ENTRYBYOFF"), 20, QStringLiteral("Officer"), QStringLiteral("Entry by")},
                               {QStringLiteral("OFFICERNO"), 8, QStringLiteral("No"), QStringLiteral("Entry by")}});
  dbgDispositions->setDataSet(q);
  // Another disposition is reached only once the one being edited is saved
  // through "Save So Far" (its officer, audit row and movement).
  dbgDispositions->onBeforeRowChange = [this](hv::ui::DataGrid &) {
    actSaveDispoExecute();
    return !editing(dm().qryKRDispo);
  };
  v->addWidget(dbgDispositions, 1);

  pnlDispositionRecord = new QGroupBox(QStringLiteral("Disposition"), tsDisposition);
  pnlDispositionRecord->setObjectName(QStringLiteral("pnlDispositionRecord"));
  pnlDispositionRecord->setEnabled(false);
  auto *g = new QGridLayout(pnlDispositionRecord);
  auto edit = [q, this](const char *field, const char *name, bool readOnly) {
    auto *e = new hv::ui::DBEdit(pnlDispositionRecord);
    e->setObjectName(QLatin1String(name));
    e->setDataSet(q);
    e->setDataField(QLatin1String(field));
    e->setEditorReadOnly(readOnly);
    return e;
  };
  auto picker = [q, this](hv::ui::PickerKind kind, const char *field, const char *name, bool readOnly) {
    auto *p = new hv::ui::DBDateTimePicker(kind, pnlDispositionRecord);
    p->setObjectName(QLatin1String(name));
    p->setDataSet(q);
    p->setDataField(QLatin1String(field));
    p->setEditorReadOnly(readOnly);
    return p;
  };
  auto label = [this](const char *caption) { return new QLabel(QLatin1String(caption), pnlDispositionRecord); };
  dbedtDispoDesc = edit("DISPODESC", "dbedtDispoDesc", false);
  g->addWidget(label("Short Disposition Description"), 0, 0);
  g->addWidget(dbedtDispoDesc, 0, 1, 1, 3);
  g->addWidget(label("Entry Date"), 1, 0);
  g->addWidget(picker(hv::ui::PickerKind::Date, "ENTRYDATE", "dbdtEntryDate", true), 1, 1);
  g->addWidget(label("Entry Time"), 1, 2);
  g->addWidget(picker(hv::ui::PickerKind::Time, "ENTRYTIME", "dbdtEntryTime", true), 1, 3);
  dbdtNextDispoDay = picker(hv::ui::PickerKind::Date, "NEXTDISPODAY", "dbdtNextDispoDay", false);
  dbdtNextDispoTime = picker(hv::ui::PickerKind::Time, "NEXTDISPOTIME", "dbdtNextDispoTime", false);
  g->addWidget(label("Next Disposition Day"), 2, 0);
  g->addWidget(dbdtNextDispoDay, 2, 1);
  g->addWidget(label("Next Disposition Time"), 2, 2);
  g->addWidget(dbdtNextDispoTime, 2, 3);
  dblcEntryByOff = new hv::ui::DBLookupCombo(pnlDispositionRecord);
  dblcEntryByOff->setObjectName(QStringLiteral("dblcEntryByOff"));
  dblcEntryByOff->setComboStyle(hv::ui::DBLookupCombo::Style::DropDown);
  dblcEntryByOff->setLookupTable(&JailEmpMast().tblEmpMast);
  dblcEntryByOff->setLookupField(QStringLiteral("NAME"));
  dblcEntryByOff->setSelected({hv::ui::DataColumn(QStringLiteral("NAME"), 30, QStringLiteral("Name")),
                               hv::ui::DataColumn(QStringLiteral("PERNO"), 10, QStringLiteral("Per No"))});
  dblcEntryByOff->setDataSet(q);
  dblcEntryByOff->setDataField(QStringLiteral("ENTRYBYOFF"));
  connect(dblcEntryByOff, &hv::ui::DBLookupCombo::closeUp, this,
          [this](bool picked) {
            if (picked) Guarded("DispositionOfficerPicked", [this] { DispositionOfficerPicked(); });
          });
  dbedtOfficerNo = edit("OFFICERNO", "dbedtOfficerNo", true);
  g->addWidget(label("Entry by Officer"), 3, 0);
  g->addWidget(dblcEntryByOff, 3, 1);
  g->addWidget(label("Officer No"), 3, 2);
  g->addWidget(dbedtOfficerNo, 3, 3);
  dblcDispoCode = new hv::ui::DBLookupCombo(pnlDispositionRecord);
  dblcDispoCode->setObjectName(QStringLiteral("dblcDispoCode"));
  if (dtmJAILCFG) dblcDispoCode->setLookupTable(&dtmJAILCFG->tblCFGDispoCodes);
  dblcDispoCode->setLookupField(QStringLiteral("DISPOCODE"));
  dblcDispoCode->setSelected({hv::ui::DataColumn(QStringLiteral("DISPOCODE"), 10, QStringLiteral("Code")),
                              hv::ui::DataColumn(QStringLiteral("DISPOCODEDESC"), 30, QStringLiteral("Description"))});
  dblcDispoCode->setDataSet(q);
  dblcDispoCode->setDataField(QStringLiteral("DISPOCODE"));
  connect(dblcDispoCode, &hv::ui::DBLookupCombo::closeUp, this,
          [this](bool picked) {
            if (picked) Guarded("DispositionCodePicked", [this] { DispositionCodePicked(); });
          });
  dbedtDispoCodeDesc = edit("DISPOCODEDESC", "dbedtDispoCodeDesc", true);
  g->addWidget(label("Dispo Code"), 4, 0);
  g->addWidget(dblcDispoCode, 4, 1);
  g->addWidget(label("Dispo Code Description"), 4, 2);
  g->addWidget(dbedtDispoCodeDesc, 4, 3);
  dbmemDispoComments = new hv::ui::DBMemo(pnlDispositionRecord);
  dbmemDispoComments->setObjectName(QStringLiteral("dbmemDispoComments"));
  dbmemDispoComments->setDataSet(q);
  dbmemDispoComments->setDataField(QStringLiteral("DISPOCOMMENTS"));
  dbmemDispoComments->setClearSelectionOnChange(true);
  dbmemDispoComments->setMaximumHeight(80);
  dbmemDispoComments->installEventFilter(this);
  g->addWidget(label("Disposition Comments"), 5, 0);
  g->addWidget(dbmemDispoComments, 5, 1, 1, 3);
  v->addWidget(pnlDispositionRecord);

  auto *buttons = new QHBoxLayout;
  for (Action *a : {actAddNewDisposition, actSaveDispo, actCancelDisposition, actDeleteDisposition}) {
    auto *b = new hv::ui::ActionButton(a, tsDisposition);
    b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
    buttons->addWidget(b);
  }
  auto *sort = new QToolButton(tsDisposition);
  sort->setObjectName(QStringLiteral("btnDispositionSort"));
  sort->setDefaultAction(actDispositionSort);
  sort->setPopupMode(QToolButton::InstantPopup);
  pmDispositionSort = new QMenu(sort);
  auto *group = new QActionGroup(pmDispositionSort);
  const std::pair<const char *, const char *> items[] = {{"By Description", "DISPODESC"},
                                                         {"By Entry Date / Time", "Entry"},
                                                         {"By Next Disposition Date / Time", "Next Disposition"},
                                                         {"By Officer", "ENTRYBYOFF"},
                                                         {"By Officer No.", "OFFICERNO"},
                                                         {"By Code", "DISPOCODE"},
                                                         {"By Code Description", "DISPOCODEDESC"}};
  for (const auto &[caption, sortName] : items) {
    QAction *a = pmDispositionSort->addAction(QLatin1String(caption));
    a->setCheckable(true);
    group->addAction(a);
    const QString name = QLatin1String(sortName);
    FSortItems.append({name, a});
    connect(a, &QAction::triggered, this, [this, name] { Guarded("SortDispositions", [&] { SortDispositions(name, true); }); });
    if (name == QLatin1String("Next Disposition")) a->setChecked(true);
  }
  sort->setMenu(pmDispositionSort);
  buttons->addWidget(sort);
  buttons->addStretch(1);
  v->addLayout(buttons);
  pgctrlCaseRecordEdit->addTab(tsDisposition, QStringLiteral("Disposition"));
  pnlDispositionRecord->installEventFilter(this);
}

void TfraCases::SortDispositions(const QString &name, bool descending) {
  try {
    FGridSorter->SetSortOrder(name, descending);
  } catch (const std::exception &e) {
    LogError(QStringLiteral("SortDispositions"), e);
  }
}

void TfraCases::GridAfterSort(const QString &sortField) {
  const QString field = sortField.toUpper();
  for (auto &[name, item] : FSortItems) {
    const QString n = name.toUpper();
    bool match = n == field;
    if (n == QLatin1String("ENTRY")) match = field == QLatin1String("ENTRY") || field == QLatin1String("ENTRYDATE");
    if (n == QLatin1String("NEXT DISPOSITION"))
      match = field == QLatin1String("NEXT DISPOSITION") || field == QLatin1String("NEXTDISPODAY");
    item->setChecked(match);
  }
}

void TfraCases::actAddNewDispositionExecute() {
  RequireCaseNotHeldElsewhere();
  TdtmKarrow &d = dm();
  try {
    if (hv::ui::messageDlg(QStringLiteral("Are You Sure You Want To Add A Disposition?"), hv::ui::MsgKind::Confirmation,
                           hv::ui::mbYesNo) != hv::ui::mrYes)
      return;
    const QString caseNo = text(d.qryCases, "CASENO");
    SavePendingCase();
    d.xsKRCASENO = caseNo;
    d.qryKRDispo.append();
    set(d.qryKRDispo, "CASENO", d.xsKRCASENO);
    set(d.qryKRDispo, "BOOKNO", d.xsKRNO);
    set(d.qryKRDispo, "MNINO", d.xsKRMNINO);
    pnlDispositionRecord->setEnabled(true);
    dbedtDispoDesc->setFocus();
  } catch (const std::exception &e) {
    LogError(QStringLiteral("bbAddDispoClick"), e);
  }
}

bool TfraCases::DispositionOfficerMissing(bool focus) {
  DataSet &q = dm().qryKRDispo;
  if (!hasRow(q) && !editing(q)) return false;
  if (!text(q, "ENTRYBYOFF").trimmed().isEmpty()) return false;
  hv::ui::informationBox(kOfficerNeededText);
  if (focus) dblcEntryByOff->setFocus();
  return true;
}

bool TfraCases::CheckForMovementRecord(const QString &sUniqueKey) {
  TdtmKarrow &d = dm();
  OpenScratchQuery(d.qryGeneric, QStringLiteral("Select bookno from krmove where FK_DISPO = :FK_DISPO"),
                   {{QStringLiteral("FK_DISPO"), sUniqueKey}});
  // The shared query is left closed, as every other use leaves it.
  const bool found = !d.qryGeneric.isEmpty();
  d.qryGeneric.close();
  return found;
}

void TfraCases::actSaveDispoExecute() {
  TdtmKarrow &d = dm();
  DataSet &q = d.qryKRDispo;
  try {
    if (text(q, "ENTRYBYOFF").trimmed().isEmpty()) {
      hv::ui::informationBox(kOfficerNeededText);
      FTabGuard = true;
      pgctrlCaseRecordEdit->setCurrentIndex(3);
      FCurrentTab = 3;
      FTabGuard = false;
      dblcEntryByOff->setFocus();
      return;
    }
    if (!editing(q)) return;
    const bool added = q.state() == hv::db::DataSetState::Insert;
    const QString caseNo = text(d.qryCases, "CASENO");
    const QString desc = text(q, "DISPODESC");
    // The disposition, its movement and its audit row are stored together
    // or not at all; what a new movement takes from elsewhere (the
    // facility, asked for when the inmate has none) is read first.
    const bool moved = !added && CheckForMovementRecord(text(q, "UNIQUEKEY"));
    TdtmKarrow::TDispositionMove move;
    if (!moved && !d.PrepareDispositionMove(d.xsKRNO, move)) {
      if (d.qryGeneric.active()) d.qryGeneric.close();
      return;
    }
    // A new disposition (and its movement) rests on its case as stored:
    // one deleted meanwhile takes none, read again in the transaction
    // under the case's lock.
    const QString caseKey =
        added && d.qryCases.state() != hv::db::DataSetState::Insert ? text(d.qryCases, "UNIQUEKEY") : QString();
    QStringList caseLock = LockCaseForRowsUnder(d, caseKey);
    const auto unlockCase = qScopeGuard([&] { UnlockRecords(&d.dbJAIL, caseLock); });
    PostInTransaction(d.dbJAIL, d.qryKRDispo, [&] {
      RequireCaseAsStored(d, caseKey, false);
      WriteCaseAudit(caseNo,
                     (added ? QStringLiteral("Add Disposition: ") : QStringLiteral("Save Disposition: ")) + desc +
                         QStringLiteral(" - Case Record Window"),
                     QStringLiteral("KRDISPO"), added ? etAdd : etUpdate);
      const QString key = text(q, "UNIQUEKEY");
      if (moved)
        d.UpdateDispositionMove(key);
      else
        d.WriteDispositionMove(d.xsKRNO, move);
    });
    RefreshAndRelocate(&q);
    if (!moved)
      hv::ui::informationBox(QStringLiteral("A movement record has been created for this disposition.\r\n\r\nNOTE: You "
                                            "can see it on the Inmate Record - Move / Transportation tab."));
    if (d.qryGeneric.active()) d.qryGeneric.close();
  } catch (const std::exception &e) {
    if (d.qryGeneric.active()) d.qryGeneric.close();
    LogError(QStringLiteral("bbSaveDispoClick"), e);
  }
}

void TfraCases::actCancelDispositionExecute() {
  TdtmKarrow &d = dm();
  // A disposition being added was never stored: no row.
  CancelWithItsRow(d.qryKRDispo, [&] {
    WriteCaseAudit(text(d.qryCases, "CASENO"), QStringLiteral("Cancel Disposition - Case Record Window"),
                   QStringLiteral("KRDISPO"), etCancel);
  });
}

void TfraCases::actDeleteDispositionExecute() {
  RequireCaseNotHeldElsewhere();
  TdtmKarrow &d = dm();
  try {
    const QString desc = text(d.qryKRDispo, "DISPODESC");
    // The row goes with the delete, in its transaction.
    d.DeleteDispo([&] {
      WriteCaseAudit(text(d.qryCases, "CASENO"), QStringLiteral("Delete Disposition: ") + desc,
                     QStringLiteral("KRDISPO"), etDelete);
    });
  } catch (const std::exception &e) {
    LogError(QStringLiteral("bbDeleteDispoClick"), e);
    // Nothing was deleted: the list shows the dispositions as stored.
    try {
      if (d.qryKRDispo.active() && !editing(d.qryKRDispo)) d.qryKRDispo.refresh();
    } catch (const std::exception &) {
    }
  }
}

void TfraCases::DispositionCodePicked() {
  DataSet &q = dm().qryKRDispo;
  if (!hasRow(q) && !editing(q)) return;
  if (!DispositionOrVictimTakesInput(q)) return;
  if (!editing(q)) q.edit();
  if (dblcDispoCode->currentText().trimmed().isEmpty() || !dtmJAILCFG)
    set(q, "DISPOCODEDESC", QString());
  else
    set(q, "DISPOCODEDESC", text(dtmJAILCFG->tblCFGDispoCodes, "DISPOCODEDESC"));
}

void TfraCases::DispositionOfficerPicked() {
  DataSet &q = dm().qryKRDispo;
  if (!hasRow(q) && !editing(q)) return;
  if (!DispositionOrVictimTakesInput(q)) return;
  if (!editing(q)) q.edit();
  DataSet &emp = JailEmpMast().tblEmpMast;
  if (dblcEntryByOff->currentText().trimmed().isEmpty() || !hasRow(emp))
    set(q, "OFFICERNO", QString());
  else
    set(q, "OFFICERNO", text(emp, "PERNO"));
}

// ------------------------------------------------------------------ victims

bool TfraCases::VictimMasked() {
  TdtmKarrow &d = dm();
  return d.xsKRViewJuvenileInfoAccessLevel == QLatin1String("XX") && hasRow(d.qryVictims) &&
         flag(d.qryVictims, "IsJuvenile");
}

void TfraCases::buildVictimsPage() {
  tsVictims = new QWidget;
  tsVictims->setObjectName(QStringLiteral("tsVictims"));
  auto *v = new QVBoxLayout(tsVictims);
  TdtmKarrow &d = dm();
  DataSet *q = &d.qryVictims;
  pnlVictimRecord = new QGroupBox(QStringLiteral("Victim"), tsVictims);
  pnlVictimRecord->setObjectName(QStringLiteral("pnlVictimRecord"));
  pnlVictimRecord->setEnabled(false);
  auto *g = new QGridLayout(pnlVictimRecord);
  int i = 0;
  for (const PersonBox &p : kPersonBoxes) {
    auto *value = new QLabel(pnlVictimRecord);
    value->setObjectName(QStringLiteral("lblVic") + QLatin1String(p.field));
    value->setFrameShape(QFrame::StyledPanel);
    value->setMinimumWidth(90);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(new QLabel(QLatin1String(p.caption), pnlVictimRecord), i / 5 * 2, i % 5);
    g->addWidget(value, i / 5 * 2 + 1, i % 5);
    victimPersonBoxes.append({QLatin1String(p.field), value});
    ++i;
  }
  int row = (i + 4) / 5 * 2;
  auto edit = [q, this](const char *field, const char *name) {
    auto *e = new hv::ui::DBEdit(pnlVictimRecord);
    e->setObjectName(QLatin1String(name));
    e->setDataSet(q);
    e->setDataField(QLatin1String(field));
    return e;
  };
  auto *phone = new QGroupBox(QStringLiteral("Phone Type"), pnlVictimRecord);
  auto *ph = new QHBoxLayout(phone);
  rbPhone = new QRadioButton(QStringLiteral(" Phone"), phone);
  rbPager = new QRadioButton(QStringLiteral(" Pager"), phone);
  rbPhone->setObjectName(QStringLiteral("rbPhone"));
  rbPager->setObjectName(QStringLiteral("rbPager"));
  ph->addWidget(rbPhone);
  ph->addWidget(rbPager);
  auto writePhoneType = [this](int type) {
    Guarded("rgPhoneTypeClick", [&] {
      DataSet &vq = dm().qryVictims;
      if (!hasRow(vq)) return;
      if (!DispositionOrVictimTakesInput(vq)) {
        showPhoneType();
        return;
      }
      if (!editing(vq)) vq.edit();
      set(vq, "VICTIMPHONETYPE", type);
    });
  };
  connect(rbPhone, &QRadioButton::clicked, this, [writePhoneType] { writePhoneType(0); });
  connect(rbPager, &QRadioButton::clicked, this, [writePhoneType] { writePhoneType(1); });
  g->addWidget(phone, row, 0, 2, 1);
  dbedtVictimEmail = edit("EMAIL_ADDRESS", "dbedtVictimEmail");
  dbedtVictimLanguage = edit("VICTIMLANGUAGE", "dbedtVictimLanguage");
  dbedtVictimPin = edit("VICTIMPINCODE", "dbedtVictimPin");
  g->addWidget(new QLabel(QStringLiteral("Email"), pnlVictimRecord), row, 1);
  g->addWidget(dbedtVictimEmail, row + 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Language"), pnlVictimRecord), row, 2);
  g->addWidget(dbedtVictimLanguage, row + 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Deactivate Pin Code"), pnlVictimRecord), row, 3);
  g->addWidget(dbedtVictimPin, row + 1, 3);
  dbchkNotifyOfRelease = new hv::ui::DBCheckBox(QStringLiteral("Notify of Release"), pnlVictimRecord);
  dbchkNotifyOfRelease->setObjectName(QStringLiteral("dbchkNotifyOfRelease"));
  dbchkNotifyOfRelease->setDataSet(q);
  dbchkNotifyOfRelease->setDataField(QStringLiteral("NOTIFYOFREL"));
  g->addWidget(dbchkNotifyOfRelease, row + 1, 4);
  row += 2;
  dblcRelationship = new hv::ui::DBLookupCombo(pnlVictimRecord);
  dblcRelationship->setObjectName(QStringLiteral("dblcRelationship"));
  if (dtmJAILCFG) dblcRelationship->setLookupTable(&dtmJAILCFG->tblCfgRelationship);
  dblcRelationship->setLookupField(QStringLiteral("RELATIONSHIP"));
  dblcRelationship->setDataSet(q);
  dblcRelationship->setDataField(QStringLiteral("RELATIONSHIP"));
  g->addWidget(new QLabel(QStringLiteral("Relationship"), pnlVictimRecord), row, 0);
  g->addWidget(dblcRelationship, row + 1, 0);
  dbmemVictimMessage = new hv::ui::DBMemo(pnlVictimRecord);
  dbmemVictimMessage->setObjectName(QStringLiteral("dbmemVictimMessage"));
  dbmemVictimMessage->setDataSet(q);
  dbmemVictimMessage->setDataField(QStringLiteral("MESSAGE"));
  dbmemVictimMessage->setClearSelectionOnChange(true);
  dbmemVictimMessage->setMaximumHeight(60);
  dbmemVictimMessage->installEventFilter(this);
  g->addWidget(new QLabel(QStringLiteral("Message:"), pnlVictimRecord), row, 1);
  g->addWidget(dbmemVictimMessage, row + 1, 1, 1, 4);
  v->addWidget(pnlVictimRecord);

  dbgVictims = new hv::ui::DataGrid(tsVictims);
  dbgVictims->setObjectName(QStringLiteral("dbgVictims"));
  dbgVictims->setColumns({{QStringLiteral("ENTRYDATE"), 10, QStringLiteral("Entry Date")},
                          {QStringLiteral("ENTRYTIME"), 11, QStringLiteral("Entry Time")},
                          {QStringLiteral("VICECSOID"), 17, QStringLiteral("Victim MNI No.")},
                          {QStringLiteral("VICLNAME"), 16, QStringLiteral("Last Name")},
                          {QStringLiteral("VICFNAME"), 14, QStringLiteral("First Name")},
                          {QStringLiteral("VICMNAME"), 12, QStringLiteral("Middle Name")},
                          {QStringLiteral("RELATIONSHIP"), 14, QStringLiteral("Relationship")},
                          {QStringLiteral("SEX"), 4, QStringLiteral("Sex")},
                          {QStringLiteral("SSN"), 11, QStringLiteral("SSN")},
                          {QStringLiteral("NOTIFYOFREL"), 8, QStringLiteral("Notify On Release")}});
  // Every column in sight at 1024 pixels: each as wide as its title (on two
  // lines) and its values, the person's number whole.
  dbgVictims->setTitleLines(2);
  dbgVictims->setFitTitlesOnTwoLines(true);
  dbgVictims->setFitColumnsToContents(true);
  dbgVictims->setMaskHandler([](const hv::db::Field &field) -> std::optional<QString> {
    TdtmKarrow &dd = dm();
    DataSet &vq = dd.qryVictims;
    if (dd.xsKRViewJuvenileInfoAccessLevel != QLatin1String("XX") || !flag(vq, "IsJuvenile")) return std::nullopt;
    const QString n = field.fieldName().toUpper();
    if (n == QLatin1String("AGE") || n == QLatin1String("STATE") || n == QLatin1String("SEX")) return QString();
    return kJuvenile;
  });
  dbgVictims->onCalcCellColors = [](hv::ui::DataGrid &, const hv::ui::CellInfo &, hv::ui::CellStyle &style) {
    const QString sex = text(dm().qryVictims, "SEX").trimmed().toUpper();
    style.foreground = sex == QLatin1String("F") ? clGreen : sex == QLatin1String("M") ? clNavy : QColor(Qt::black);
    style.font.setBold(true);
  };
  dbgVictims->setDataSet(q);
  // Another victim is reached only once the one being edited is saved,
  // with its audit row.
  dbgVictims->onBeforeRowChange = [this](hv::ui::DataGrid &) {
    Guarded("dbgVictimsRowChange", [this] { SaveVictim(); });
    return !editing(dm().qryVictims);
  };
  connect(dbgVictims, &hv::ui::DataGrid::currentRowChanged, this, [this] { showVictimPanel(); });
  // A list read again (a victim found deleted elsewhere) shows the row it
  // lands on, or an empty panel when no victim is left.
  connect(q, &DataSet::rowsReset, this, [this] { showVictimPanel(); });
  v->addWidget(dbgVictims, 1);
  auto *legend = new QHBoxLayout;
  for (const auto &[caption, colour] : {std::pair{"Female", clGreen}, std::pair{"Male", clNavy},
                                       std::pair{"Unknown", QColor(Qt::black)}}) {
    auto *l = new QLabel(QLatin1String(caption), tsVictims);
    l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour.name()));
    legend->addWidget(l);
  }
  legend->addStretch(1);
  for (Action *a : {actAddVictimFromMNI, actDeleteVictim, actViewFormMNI}) {
    auto *b = new hv::ui::ActionButton(a, tsVictims);
    b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
    legend->addWidget(b);
  }
  v->addLayout(legend);
  pgctrlCaseRecordEdit->addTab(tsVictims, QStringLiteral("Victims List"));
  connect(pgctrlCaseRecordEdit, &QTabWidget::currentChanged, this,
          [this](int index) { Guarded("pgctrlCaseRecordEditChange", [&] { TabChanged(index); }); });
}

void TfraCases::showVictimPanel() {
  TdtmKarrow &d = dm();
  DataSet &q = d.qryVictims;
  const bool row = hasRow(q);
  const bool masked = VictimMasked();
  for (auto &[fieldName, box] : victimPersonBoxes) {
    QString value;
    bool maskedBox = false;
    for (const PersonBox &p : kPersonBoxes)
      if (fieldName == QLatin1String(p.field)) maskedBox = p.masked;
    if (masked)
      value = maskedBox ? kJuvenile : QString();
    else if (row) {
      hv::db::Field *f = q.findField(fieldName);
      value = f ? f->displayText() : QString();
    }
    box->setText(value);
  }
  showPhoneType();
  updateVictimEditors();
}

void TfraCases::showPhoneType() {
  DataSet &q = dm().qryVictims;
  const bool shown = hasRow(q) && !VictimMasked();
  const int phoneType = shown ? q.fieldByName(QStringLiteral("VICTIMPHONETYPE")).asInteger() : 0;
  rbPhone->setChecked(shown && phoneType == 0);
  rbPager->setChecked(shown && phoneType == 1);
}

bool TfraCases::DispositionOrVictimTakesInput(const DataSet &row) const {
  return editing(dm().qryCases) || editing(row);
}

void TfraCases::updateVictimEditors() {
  if (!dbmemVictimMessage) return;
  TdtmKarrow &d = dm();
  const bool masked = VictimMasked();
  DataSet *q = &d.qryVictims;
  // A juvenile's details stay hidden from an officer without the right:
  // the editors leave the row and show the mask.
  for (hv::ui::DBEdit *e : {dbedtVictimEmail, dbedtVictimLanguage, dbedtVictimPin}) {
    if (masked) {
      if (e->link().dataSet()) e->setDataSet(nullptr);
      if (e->text() != kJuvenile) e->setText(kJuvenile);
    } else if (!e->link().dataSet()) {
      e->setDataSet(q);
    }
  }
  if (masked) {
    if (dbmemVictimMessage->link().dataSet()) dbmemVictimMessage->setDataSet(nullptr);
    if (dbmemVictimMessage->toPlainText() != kJuvenile) dbmemVictimMessage->setPlainText(kJuvenile);
    if (dblcRelationship->link().dataSet()) dblcRelationship->setDataSet(nullptr);
    if (dblcRelationship->currentText() != kJuvenile) dblcRelationship->setEditText(kJuvenile);
  } else {
    if (!dbmemVictimMessage->link().dataSet()) dbmemVictimMessage->setDataSet(q);
    if (!dblcRelationship->link().dataSet()) dblcRelationship->setDataSet(q);
  }
  const bool allowed = !d.xbViewMode && fa(d.xsAddVictimAccessLevel) && fa(d.xsKRAccessLevel) &&
                       (!d.xbIsRelease || fa(d.xsEditReleasedInmate)) && hasRow(d.qryVictims) && !masked;
  dbmemVictimMessage->setEditorReadOnly(!allowed);
  for (QWidget *w : {static_cast<QWidget *>(rbPhone), static_cast<QWidget *>(rbPager),
                     static_cast<QWidget *>(dbedtVictimEmail), static_cast<QWidget *>(dbchkNotifyOfRelease),
                     static_cast<QWidget *>(dblcRelationship), static_cast<QWidget *>(dbedtVictimLanguage),
                     static_cast<QWidget *>(dbedtVictimPin)}) {
    w->setEnabled(allowed);
    // The text editors turn silver; check and radio boxes keep their
    // captions readable. Set only when it changes: setting a style sheet
    // polishes the widget again, and this runs in the update pass.
    const QString sheet = allowed ? QString() : QStringLiteral("background: silver;");
    if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) && w->styleSheet() != sheet) w->setStyleSheet(sheet);
  }
}

void TfraCases::actAddVictimFromMNIExecute() {
  RequireCaseNotHeldElsewhere();
  TdtmKarrow &d = dm();
  hv::ui::BusyCursor busy;
  const QString caseNo = text(d.qryCases, "CASENO");
  SavePendingCase();
  // The list is read again with the new victim: one being typed is saved
  // first, with its audit row.
  SaveVictim();
  if (editing(d.qryVictims)) return;  // the save was refused and told
  // The victim and its audit row: one transaction.
  d.AddVictimFromMNI([&] {
    WriteCaseAudit(caseNo, QStringLiteral("Add Victim Record: ") + d.xsVICMNINO, QStringLiteral("KRVICTIM"), etAdd);
  });
  showVictimPanel();
}

void TfraCases::actDeleteVictimExecute() {
  RequireCaseNotHeldElsewhere();
  TdtmKarrow &d = dm();
  DataSet &q = d.qryVictims;
  if (!hasRow(q)) return;
  // One deleted elsewhere is told once, before any question, and the list
  // shows the victims as stored.
  if (!StillStoredBeforeEditor(d.qryVictims, text(q, "UNIQUEKEY"), kVictimGone)) return;
  const QString name = text(q, "VICLNAME") + QStringLiteral(", ") + text(q, "VICFNAME") + u' ' + text(q, "VICMNAME");
  if (hv::ui::messageDlg(QStringLiteral("Delete victim: ") + name + QStringLiteral(" from the list?"),
                         hv::ui::MsgKind::Warning, hv::ui::mbYesNo) != hv::ui::mrYes ||
      hv::ui::messageDlg(QStringLiteral("Are you sure?"), hv::ui::MsgKind::Warning, hv::ui::mbYesNo) != hv::ui::mrYes)
    return;
  hv::ui::BusyCursor busy;
  const QString person = text(q, "VICECSOID");
  const QString caseNo = text(d.qryCases, "CASENO");
  // The delete and its audit row: one transaction.
  d.dbJAIL.startTransaction();
  try {
    q.deleteRecord();
    WriteCaseAudit(caseNo, QStringLiteral("Delete Victim Record: ") + person, QStringLiteral("KRVICTIM"), etDelete);
    d.dbJAIL.commit();
  } catch (...) {
    try {
      d.dbJAIL.rollback();
    } catch (...) {
    }
    // The victim is still stored: the list shows it again.
    try {
      RefreshAndRelocate(&q);
    } catch (...) {
    }
    showVictimPanel();
    throw;
  }
  showVictimPanel();
}

void TfraCases::SaveVictim() {
  TdtmKarrow &d = dm();
  if (!editing(d.qryVictims)) return;
  const QString caseNo = text(d.qryCases, "CASENO");
  PostInTransaction(d.dbJAIL, d.qryVictims, [&] {
    WriteCaseAudit(caseNo, QStringLiteral("Save Victim Record - Case Record Window"), QStringLiteral("KRVICTIM"),
                   etUpdate);
  });
}

void TfraCases::actViewFormMNIExecute() {
  hv::ui::BusyCursor busy;
  // The victims are read again after the person's record: a victim being
  // typed is saved first, with its audit row.
  SaveVictim();
  dm().ViewVictimMNIRecord();
  showVictimPanel();
}
