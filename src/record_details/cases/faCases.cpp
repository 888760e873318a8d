// The case record frame as a whole: its pages and right-hand column, its
// set-up in the record-details window, rights, the Case Record page's
// general information, the First Appearance and Comments pages, saving and
// closing, transmitting to court, sealing and the arrest-report scan.
#include "record_details/cases/faCases.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "booking_data/caseasstored.h"
#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "devices/reports/nvreportlist.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/toggleflag.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/grid/nvgridsorter.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/spelling/spellcheck.h"
#include "foundation/validation/jailpermissions.h"
#include "platform/db/dberror.h"
#include "platform/db/heldedit.h"
#include "platform/db/readagain.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/dbchoices.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formposition.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/progressbar.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "platform/ui/refusal.h"
#include "record_details/cases/casesinternal.h"
#include "record_details/cases/fmKRArrestReports.h"
#include "record_details/dmJailArrest.h"
#include "reports/inmatedetails/inmatedetails.h"

using namespace cases_detail;
using hv::db::DataSet;
using hv::ui::Action;

namespace {

const QString kCaseLevelRequired = QStringLiteral(
    "If you have added charges, Case Level is required. Please enter info under CASE RECORD tab.");

bool sharedBool(const char *group, const char *key, bool def) {
  return dtmSharedINI ? dtmSharedINI->GetBooleanValue(QLatin1String(group), QLatin1String(key), def) : def;
}
int sharedInt(const char *group, const char *key, int def) {
  return dtmSharedINI ? dtmSharedINI->GetIntegerValue(QLatin1String(group), QLatin1String(key), def) : def;
}
QString sharedText(const char *group, const char *key, const QString &def) {
  return dtmSharedINI ? dtmSharedINI->GetStringValue(QLatin1String(group), QLatin1String(key), def) : def;
}

// Every data-aware editor of `panel` of the kinds given begins an edit of
// its row by itself (`on`), or takes input only while its row is edited.
template <class... Editors>
void SetPanelAutoEdit(QWidget *panel, bool on) {
  const auto follow = [&](auto editors) {
    for (auto *e : editors)
      if (e->autoEdit() != on) e->setAutoEdit(on);
  };
  (follow(panel->findChildren<Editors *>()), ...);
}

}  // namespace

namespace cases_detail {

bool MaySealCase() {
  return JailPermissionsReader::HasSetSealedFullAccess() && BookingRecordsViewOnlyReason(dm()).isEmpty() &&
         HeldRecordViewOnlyReason().isEmpty();
}

void OpenCaseVictims(const QString &bookNo, const QString &caseNo) {
  DataSet &v = dm().qryVictims;
  v.close();
  // Booking and case are bound, never pasted into the statement.
  v.macroByName(QStringLiteral("Where")).value = QStringLiteral("v.BookNo = :VicBookNo AND v.CaseNo = :VicCaseNo");
  v.setSql(v.sql());
  v.paramByName(QStringLiteral("VicBookNo")).value = bookNo;
  v.paramByName(QStringLiteral("VicCaseNo")).value = caseNo;
  v.open();
}

void WriteCaseAudit(const QString &key3, const QString &note, const QString &table, TnvTransEventType event) {
  DataSet &b = bookingRow();
  TdtmKarrow &d = dm();
  const QString book = hasRow(b) ? text(b, "BOOKNO") : d.xsKRNO;
  const QString person = hasRow(b) ? text(b, "ECSOID") : d.xsKRMNINO;
  // An audit row that cannot be written fails the change it belongs to
  // (inside a transaction: the whole of it).
  d.WriteKarrowTransLogIn(d.dbJAIL, book, person, key3, note, table, event);
}

hv::ui::DBCheckBox *FieldCheckBox(const QString &caption, DataSet *ds, const char *field, const QString &name,
                                  QWidget *parent) {
  auto *b = new hv::ui::DBCheckBox(caption, parent);
  b->setObjectName(name);
  b->setDataSet(ds);
  b->setDataField(QLatin1String(field));
  return b;
}

QString MoneyText(double amount) {
  // "$,0.00;-$,0.00": thousands separated, two decimals, the sign before "$".
  const QString digits = QLocale(QLocale::English, QLocale::UnitedStates).toString(std::abs(amount), 'f', 2);
  return (amount < 0 && digits != QLatin1String("0.00") ? QStringLiteral("-$") : QStringLiteral("$")) + digits;
}

void ShowAsMoney(hv::ui::DBEdit *box) {
  box->setDisplayText([](const hv::db::Field &f) { return MoneyText(f.asFloat()); });
}

bool MoneyFits(double amount) {
  // Compared in cents: what the officer sees is what is checked.
  return std::isfinite(amount) && amount >= 0 && amount < 1e13 &&
         std::llround(amount * 100) <= std::llround(kLargestMoney * 100);
}

QString LargestMoneyText() { return MoneyText(kLargestMoney); }

QString MoneyRefusal(double amount, const QString &caption) {
  return amount < 0 ? QStringLiteral("Negative values are not allowed")
                    : caption + QStringLiteral(" can be at most ") + LargestMoneyText() + QStringLiteral(".");
}

QString OfficerBondAmountCaption() {
  return sharedText("UserStrings", "BondByLabel", QStringLiteral("LEO")) + QStringLiteral(" Bond Amount");
}

bool MoneyFieldsFit(DataSet &ds, const QList<QPair<const char *, QString>> &fields) {
  for (const auto &[name, caption] : fields) {
    hv::db::Field *f = ds.findField(QLatin1String(name));
    if (!f || f->isNull()) continue;
    const double amount = f->asFloat();
    if (MoneyFits(amount)) continue;
    hv::ui::informationBox(MoneyRefusal(amount, caption));
    return false;
  }
  return true;
}

// The charges' columns, every one of them in sight in a case window at
// 1024 pixels (their titles take two lines).
QList<hv::ui::DataColumn> CaseChargeColumns() {
  // As wide as the numbers they show ("CHRG0001", "2925.14"): with every
  // title whole, all the columns stay in sight.
  return {{QStringLiteral("CHARGENO"), 9, QStringLiteral("Charge No")},
          {QStringLiteral("PublicRecord"), 5, QStringLiteral("Public")},
          {QStringLiteral("FSN"), 8, QStringLiteral("Statute")},
          {QStringLiteral("BONDCHARGEAMOUNT"), 12, QStringLiteral("Charge Bond Amount")},
          {QStringLiteral("FCICCODEV"), 7, QStringLiteral("Charge Code")},
          {QStringLiteral("FSDESC"), 11, QStringLiteral("Charge Description")},
          {QStringLiteral("DV"), 7, QStringLiteral("Domestic Violence ?")},
          {QStringLiteral("HC"), 6, QStringLiteral("Hate Crime ?")},
          {QStringLiteral("COUNTS"), 5, QStringLiteral("Counts")},
          {QStringLiteral("STATUSDESC"), 9, QStringLiteral("Status Description")}};
}

namespace {

// Posts `ds` (a new row taking its `kind` number as it is stored), then
// `audit(added)` and `alongside`, in one transaction: a failed save leaves
// the row new (or in edit) with the officer's values.
void PostNumberedWithAudit(TNvMSQuery &ds, TRecordNumberKind kind, const std::function<void(bool added)> &audit,
                           const std::function<void()> &alongside, const std::function<void()> &before = {}) {
  const bool added = ds.state() == hv::db::DataSetState::Insert;
  PostInTransaction(
      dm().dbJAIL, ds,
      [&] {
        if (before) before();
        if (added)
          PostWithRecordNumber(ds, kind);
        else
          ds.post();
      },
      [&] {
        audit(added);
        if (alongside) alongside();
      });
}

}  // namespace

void PostChargeWithAudit(const QString &note, const std::function<void()> &alongside) {
  TdtmKarrow &d = dm();
  DataSet &ch = d.qryCharges;
  const QString caseNo = text(d.qryCases, "CASENO");
  // An edit in which nothing of the charge changed stores nothing, so no
  // audit row says it was saved: it is let go (and its lock with it); what
  // goes along with it (the case's bond) is still stored.
  if (ch.state() == hv::db::DataSetState::Edit && !ch.modified()) {
    ch.cancel();
    if (alongside) alongside();
    return;
  }
  // A new charge rests on its case as stored: open, not cancelled, still
  // there, read again in the charge's transaction under the case's lock.
  const bool added = ch.state() == hv::db::DataSetState::Insert;
  const QString caseKey =
      added && d.qryCases.state() != hv::db::DataSetState::Insert ? text(d.qryCases, "UNIQUEKEY") : QString();
  QStringList caseLock = LockCaseForRowsUnder(d, caseKey);
  const auto unlockCase = qScopeGuard([&] { UnlockRecords(&d.dbJAIL, caseLock); });
  PostNumberedWithAudit(
      dm().qryCharges, TRecordNumberKind::Charge,
      [&](bool added) {
        WriteCaseAudit(caseNo,
                       (added ? QStringLiteral("Add Charge Record ") : QStringLiteral("Save Charge Record ")) +
                           text(ch, "CHARGENO") + note,
                       QStringLiteral("KRCHARGE"), added ? etAdd : etUpdate);
      },
      alongside, [&] { RequireCaseAsStored(d, caseKey, true); });
}

void PostCaseWithAudit(const QString &note, TnvTransEventType event, const std::function<void()> &alongside) {
  TdtmKarrow &d = dm();
  DataSet &c = d.qryCases;
  const QString caseNo = text(c, "CASENO");
  // The first appearance marked done by this save: the booking's first
  // appearances still open are completed with it, and only then.
  bool firstAppearanceDone = editing(c) && flag(c, "FIRSTAPPEARANCEDONE");
  if (firstAppearanceDone && c.state() == hv::db::DataSetState::Edit) {
    const auto stored = d.dbJAIL.select(QStringLiteral("SELECT FIRSTAPPEARANCEDONE FROM KRCASE WHERE UNIQUEKEY = :UNIQUEKEY"),
                                        {{QStringLiteral("UNIQUEKEY"), text(c, "UNIQUEKEY")}});
    firstAppearanceDone = stored.rows.empty() || !stored.rows.front().value(0).toBool();
  }
  // The case excluded from Livescan by this save takes its charges along:
  // every charge not excluded yet is locked first (one another workstation
  // holds refuses the whole save, before anything is written) and stored
  // excluded, with its audit row, in the case's transaction.
  bool excluding = editing(c) && flag(c, "ExcludeFromLivescan");
  if (excluding && c.state() == hv::db::DataSetState::Edit) {
    const auto stored = d.dbJAIL.select(QStringLiteral("SELECT ExcludeFromLivescan FROM KRCASE WHERE UNIQUEKEY = :UNIQUEKEY"),
                                        {{QStringLiteral("UNIQUEKEY"), text(c, "UNIQUEKEY")}});
    excluding = stored.rows.empty() || !stored.rows.front().value(0).toBool();
  }
  QStringList chargeKeys, chargeLocks;
  const auto unlockCharges = qScopeGuard([&] { UnlockRecords(&d.dbJAIL, chargeLocks); });
  const QString chargesNotExcluded = QStringLiteral(
      "FROM KRCHARGE WHERE BOOKNO = :BOOKNO AND CASENO = :CASENO AND COALESCE(ExcludeFromLiveScan, 0) = 0");
  const hv::db::ParamValues ofCase{{QStringLiteral("BOOKNO"), text(c, "BOOKNO")}, {QStringLiteral("CASENO"), caseNo}};
  if (excluding) {
    for (const auto &row : d.dbJAIL.select(QStringLiteral("SELECT UNIQUEKEY ") + chargesNotExcluded, ofCase).rows)
      chargeKeys << row.value(0).toString();
    if (!chargeKeys.isEmpty()) chargeLocks = LockRecords(&d.dbJAIL, QStringLiteral("KRCHARGE"), chargeKeys);
  }
  const auto excludeCharges = [&] {
    for (const QString &key : std::as_const(chargeKeys)) {
      // Read again under the lock: one excluded meanwhile is left as it is.
      hv::db::ParamValues one = ofCase;
      one.append({QStringLiteral("UNIQUEKEY"), key});
      const auto rs = d.dbJAIL.select(
          QStringLiteral("SELECT CHARGENO ") + chargesNotExcluded + QStringLiteral(" AND UNIQUEKEY = :UNIQUEKEY"), one);
      if (rs.rows.empty()) continue;
      hv::db::ParamValues set = one;
      set.append({QStringLiteral("EXCLUDE"), true});
      if (d.dbJAIL.execute(QStringLiteral("UPDATE KRCHARGE SET ExcludeFromLiveScan = :EXCLUDE WHERE BOOKNO = :BOOKNO "
                                          "AND CASENO = :CASENO AND UNIQUEKEY = :UNIQUEKEY AND "
                                          "COALESCE(ExcludeFromLiveScan, 0) = 0"),
                           set) != 1)
        continue;
      WriteCaseAudit(caseNo,
                     QStringLiteral("Save Charge Record ") + rs.rows.front().value(0).toString() +
                         QStringLiteral(" - Case Record Window"),
                     QStringLiteral("KRCHARGE"), etUpdate);
    }
  };
  QStringList moves, lockNames;
  if (firstAppearanceDone) moves = d.LockPendingInmMoves(text(c, "BOOKNO"), lockNames);
  const auto unlock = qScopeGuard([&] { UnlockRecords(&d.dbJAIL, lockNames); });
  int completed = 0;
  // A case added from the Cases tab is stored with the add's own row: its
  // first save writes no second row for the same change.
  const bool addedRowWaiting = c.state() == hv::db::DataSetState::Insert &&
                               TFirstStoreStep::waitingFor(TRecordNumberKind::Case, text(c, "UNIQUEKEY"));
  PostNumberedWithAudit(
      d.qryCases, TRecordNumberKind::Case,
      [&](bool added) {
        if (added && addedRowWaiting) return;
        // A new case is stored with the number it got.
        WriteCaseAudit(added ? text(c, "CASENO") : caseNo, note, QStringLiteral("KRCASE"), event);
      },
      [&] {
        excludeCharges();
        if (alongside) alongside();
        if (!moves.isEmpty()) completed = d.SetPendingInmMovesDone(moves);
      });
  // The charges as now stored, shown (a save inside another's transaction
  // is stored only with it: its owner shows them).
  if (!chargeKeys.isEmpty() && !d.dbJAIL.inTransaction() && d.qryCharges.active() && !editing(d.qryCharges))
    RefreshAndRelocate(&d.qryCharges);
  // Told once the save is stored (a save inside another's transaction is
  // stored only with it) and the movements are free for other workstations.
  if (completed > 0 && !d.dbJAIL.inTransaction()) {
    UnlockRecords(&d.dbJAIL, lockNames);
    lockNames.clear();
    hv::ui::informationBox(QStringLiteral("Related First Appearance Pending Movements have been set as Completed"));
  }
}

void SavePendingCase() {
  DataSet &c = dm().qryCases;
  // An edit in which nothing was changed is let go: nothing is stored, so
  // no audit row says it was.
  if (c.state() == hv::db::DataSetState::Edit && !c.modified()) c.cancel();
  if (editing(c)) PostCaseWithAudit(QStringLiteral("Save Case Record - Case Record Window"));
}

}  // namespace cases_detail

// ---------------------------------------------------------------- creation

TfraCases::TfraCases(QWidget *AOwner) : QFrame(AOwner) {
  setObjectName(QStringLiteral("fraCases"));
  buildActions();
  auto *h = new QHBoxLayout(this);
  h->setContentsMargins(2, 2, 2, 2);
  pgctrlCaseRecordEdit = new QTabWidget(this);
  pgctrlCaseRecordEdit->setObjectName(QStringLiteral("pgctrlCaseRecordEdit"));
  buildCaseRecordPage();
  buildBondPage();
  buildFirstAppearancePage();
  buildDispositionPage();
  buildVictimsPage();
  buildCommentsPage();
  setupChargesGrid();
  h->addWidget(pgctrlCaseRecordEdit, 1);
  auto *column = new QFrame(this);
  buildButtonColumn(column);
  h->addWidget(column);

  // The pickers and read-only boxes take the width the layout gives them,
  // not the width of the longest entry of their lists: the window keeps
  // its size whatever the lists hold.
  for (QComboBox *c : findChildren<QComboBox *>()) {
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
  }
  for (hv::ui::DBLookupCombo *c : findChildren<hv::ui::DBLookupCombo *>()) {
    c->setMinimumWidth(100);
    c->setSizePolicy(QSizePolicy::Ignored, c->sizePolicy().verticalPolicy());
  }
  for (auto &[field, box] : victimPersonBoxes) box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The case is in browse until Edit Case Record, a picker, a memo or a
  // check box puts it into edit: a key typed into one of its text boxes
  // (after a save, say) begins no edit of its own.
  for (hv::ui::DBEdit *e : findChildren<hv::ui::DBEdit *>())
    if (e->link().dataSet() == &dm().qryCases) e->setAutoEdit(false);
  // So do the disposition and victim panels: their boxes take a key only
  // while the case is being edited (Edit Case Record) or their own row is
  // (a new disposition, a picker began it); a key, a pick or a click
  // after a save (or before Edit Case Record) begins no edit of a
  // disposition or victim, in any of their boxes, pickers or check boxes.
  const auto panelsFollowTheCase = [this] {
    const bool on = editing(dm().qryCases);
    for (QWidget *panel : {static_cast<QWidget *>(pnlDispositionRecord), static_cast<QWidget *>(pnlVictimRecord)})
      SetPanelAutoEdit<hv::ui::DBEdit, hv::ui::DBMemo, hv::ui::DBDateTimePicker, hv::ui::DBLookupCombo,
                       hv::ui::DBComboBox, hv::ui::DBCheckBox, hv::ui::DBRadioGroup>(panel, on);
  };
  connect(&dm().qryCases, &DataSet::stateChanged, this, panelsFollowTheCase);
  panelsFollowTheCase();
  // The case level stands before its description at the width of its codes.
  dblcCaseLevel->setSizePolicy(QSizePolicy::Fixed, dblcCaseLevel->sizePolicy().verticalPolicy());
  dblcCaseLevel->setFixedWidth(100);

  // The disposition grid's sorter.
  FGridSorter = new TNvGridSorter(this, dbgDispositions);
  FGridSorter->AltSortDefs = {
      QStringLiteral("Next Disposition=dbo.JustTheDate(NEXTDISPODAY), dbo.JustTheTime(NEXTDISPOTIME)"),
      QStringLiteral("Entry=dbo.JustTheDate(ENTRYDATE), dbo.JustTheTime(ENTRYTIME)"),
      QStringLiteral("Entry by=EntryByOff, OFFICERNO")};
  FGridSorter->AfterSort = [this](TNvGridSorter &s) { GridAfterSort(s.SortFieldName()); };

  xbCourtInterfaceEnable = sharedBool("CourtInterface", "Enabled", true);
  xiImportOffenseChrgs = sharedInt("Karrow", "ImportOffenseCharges", 0);
  actImportArrestCharges->setVisible(xiImportOffenseChrgs == 0);
  if (!xbCourtInterfaceEnable) {
    actTransmitToCourt->setVisible(false);
    lblTransmitStatus->hide();
    dbedtTransmitStatus->hide();
  }
  const bool bondForms = sharedBool("JailReports", "EnableCaseBondFormsButton", false);
  btnBondForms->setVisible(bondForms);
  if (bondForms) {
    const QString caseKey = text(dm().qryCases, "UNIQUEKEY");
    NvStateBondRpt = new TNvReportList(this);
    NvSuperiorBondRpt = new TNvReportList(this);
    NvStateBondRpt->SetReportNum(caseKey);
    NvSuperiorBondRpt->SetReportNum(caseKey);
    NvStateBondRpt->BeforePrint = [this](QObject *report) {
      FBondFormReport = qobject_cast<TNvReportInfo *>(report);
      PrepareStateBondForm();
    };
    NvSuperiorBondRpt->BeforePrint = [this](QObject *report) {
      FBondFormReport = qobject_cast<TNvReportInfo *>(report);
      PrepareSuperiorBondForm();
    };
    try {
      hv::db::Connection *cfg = dtmJAILCFG ? &dtmJAILCFG->dbCFG : nullptr;
      NvStateBondRpt->BuildReportsMenu(cfg, QStringLiteral("JAIL"), {QStringLiteral("STATEBONDFORM")}, pmBondForms,
                                       rkSingleRecord);
      NvSuperiorBondRpt->BuildReportsMenu(cfg, QStringLiteral("JAIL"), {QStringLiteral("SUPERIORBONDFORM")},
                                          pmBondForms, rkSingleRecord);
    } catch (const std::exception &e) {
      LogError(QStringLiteral("Create"), e);
    }
  }
}

TfraCases::~TfraCases() = default;

void TfraCases::buildActions() {
  auto make = [this](Action *&a, const QString &caption, const char *name, void (TfraCases::*run)()) {
    a = new Action(caption, this);
    a->setObjectName(QLatin1String(name));
    const QByteArray handler = QByteArray(name) + "Execute";
    a->setOnExecute([this, run, handler] { Guarded(handler.constData(), [this, run] { (this->*run)(); }); });
    a->setOnUpdate([this] { updateActions(); });
  };
  make(actEditCaseRecord, QStringLiteral("&Edit Case Record"), "actEditCaseRecord", &TfraCases::actEditCaseRecordExecute);
  make(actImportArrestCharges, QStringLiteral("&Import Arrest Charges"), "actImportArrestCharges",
       &TfraCases::actImportArrestChargesExecute);
  make(actScanArrestReports, QStringLiteral("Scan Arrest &Reports"), "actScanArrestReports",
       &TfraCases::actScanArrestReportsExecute);
  make(actSealCase, QStringLiteral("Seal Case"), "actSealCase", &TfraCases::actSealCaseExecute);
  make(actSpellCheck, QStringLiteral("Spell Chec&k"), "actSpellCheck", &TfraCases::actSpellCheckExecute);
  make(actTransmitToCourt, QStringLiteral("Transmit To Court"), "actTransmitToCourt",
       &TfraCases::actTransmitToCourtExecute);
  make(actSaveSoFar, QStringLiteral("&Save So Far"), "actSaveSoFar", &TfraCases::actSaveSoFarExecute);
  actSaveAndExit = new Action(QStringLiteral("Save And E&xit"), this);
  actSaveAndExit->setObjectName(QStringLiteral("actSaveAndExit"));
  actSaveAndExit->setOnExecute([this] { Guarded("actSaveAndExitExecute", [this] { actSaveAndExitExecute(false); }); });
  actSaveAndExit->setOnUpdate([this] { updateActions(); });
  buildDetailActions();
  actClose = new Action(QStringLiteral("&Close"), this);
  actClose->setObjectName(QStringLiteral("actClose"));
  actClose->setOnExecute([this] {
    Guarded("actCloseExecute", [this] {
      // While something is being edited the button cancels: the window
      // closes and throws the edits away.
      if (AnyEditing())
        CloseWith(hv::ui::mrCancel);
      else
        actSaveAndExitExecute(true);
    });
  });
}

void TfraCases::buildButtonColumn(QWidget *column) {
  column->setObjectName(QStringLiteral("pnlCaseButtons"));
  column->setAutoFillBackground(true);
  QPalette p = column->palette();
  p.setColor(QPalette::Window, Qt::black);
  column->setPalette(p);
  auto *v = new QVBoxLayout(column);
  // Narrow side margins: the buttons take the column's width, so that the
  // longest caption ("Import Arrest Charges") stands clear of its edges.
  const QMargins margins = v->contentsMargins();
  v->setContentsMargins(3, margins.top(), 3, margins.bottom());
  QList<QWidget *> buttons;
  auto button = [column, v, &buttons](Action *a, const char *name) {
    auto *b = new hv::ui::ActionButton(a, column);
    b->setObjectName(QLatin1String(name));
    v->addWidget(b);
    buttons << b;
    return b;
  };
  button(actEditCaseRecord, "btnEditCaseRecord");
  btnImportArrestCharges = button(actImportArrestCharges, "btnImportArrestCharges");
  button(actScanArrestReports, "btnScanArrestReports");
  btnSealCase = button(actSealCase, "btnSealCase");
  button(actSpellCheck, "btnSpellCheck");
  btnBondForms = new QToolButton(column);
  btnBondForms->setObjectName(QStringLiteral("btnBondForms"));
  btnBondForms->setText(QStringLiteral("&Bond Forms"));
  btnBondForms->setPopupMode(QToolButton::InstantPopup);
  btnBondForms->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  buttons << btnBondForms;
  pmBondForms = new QMenu(btnBondForms);
  pmBondForms->setObjectName(QStringLiteral("pmBondForms"));
  btnBondForms->setMenu(pmBondForms);
  v->addWidget(btnBondForms);
  btnTransmitToCourt = button(actTransmitToCourt, "btnTransmitToCourt");
  button(actSaveSoFar, "btnSaveSoFar");
  btnSaveAndExit = button(actSaveAndExit, "btnSaveAndExit");
  // Every caption a button of the column can carry, the import button's
  // three among them.
  QStringList captions{QStringLiteral("&Import Arrest Charges"), QStringLiteral("No Arrest Charges"),
                       QStringLiteral("N/A"), btnBondForms->text()};
  for (QWidget *b : buttons)
    if (auto *push = qobject_cast<QPushButton *>(b)) captions << push->text();
  const int least = qMax(140, hv::ui::captionClearWidth(btnSaveAndExit, captions));
  for (QWidget *b : buttons) b->setMinimumSize(least, 40);
  lblSealed = new QLabel(QStringLiteral("Sealed"), column);
  lblSealed->setObjectName(QStringLiteral("lblSealed"));
  lblSealed->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 14pt;"));
  lblSealed->setAlignment(Qt::AlignCenter);
  lblSealed->hide();
  v->addWidget(lblSealed);
  v->addStretch(1);
  fraJailCloseCancelBtn = new TfraJailButton(column);
  fraJailCloseCancelBtn->setObjectName(QStringLiteral("fraJailCloseCancelBtn"));
  fraJailCloseCancelBtn->setButtonType(TButtonType::btClose);
  hv::ui::setButtonClickHandler(fraJailCloseCancelBtn->bbButton, [this] { actClose->execute(); });
  v->addWidget(fraJailCloseCancelBtn);
}

void TfraCases::buildCaseRecordPage() {
  tsCaseRecord = new QWidget;
  tsCaseRecord->setObjectName(QStringLiteral("tsCaseRecord"));
  auto *v = new QVBoxLayout(tsCaseRecord);
  DataSet *c = &dm().qryCases;
  gbGeneralInformation = new QGroupBox(QStringLiteral("General Information"), tsCaseRecord);
  gbGeneralInformation->setObjectName(QStringLiteral("gbGeneralInformation"));
  gbGeneralInformation->setEnabled(false);
  auto *g = new QGridLayout(gbGeneralInformation);
  int row = 0, col = 0;
  auto put = [g, &row, &col](QWidget *label, QWidget *w) {
    g->addWidget(label, row, col * 2);
    g->addWidget(w, row, col * 2 + 1);
    if (++col == 3) {
      col = 0;
      ++row;
    }
  };
  auto box = [this, c](const QString &caption, const char *field, const char *name, bool readOnly) {
    auto *e = new hv::ui::DBEdit(gbGeneralInformation);
    e->setObjectName(QLatin1String(name));
    e->setDataSet(c);
    e->setDataField(QLatin1String(field));
    e->setEditorReadOnly(readOnly);
    return std::make_pair(e, new QLabel(caption, gbGeneralInformation));
  };
  auto edit = [box, put](const QString &caption, const char *field, const char *name, bool readOnly = false) {
    const auto made = box(caption, field, name, readOnly);
    put(made.second, made.first);
    return made;
  };
  auto officer = [this, c, put](const QString &caption, const char *field, const char *name, const char *number) {
    auto *combo = new hv::ui::DBLookupCombo(gbGeneralInformation);
    combo->setObjectName(QLatin1String(name));
    combo->setComboStyle(hv::ui::DBLookupCombo::Style::DropDown);
    combo->setLookupTable(&JailEmpMast().tblEmpMast);
    combo->setLookupField(QStringLiteral("NAME"));
    combo->setSelected({hv::ui::DataColumn(QStringLiteral("NAME"), 30, QStringLiteral("Name")),
                        hv::ui::DataColumn(QStringLiteral("PERNO"), 10, QStringLiteral("Per No"))});
    combo->setDataSet(c);
    combo->setDataField(QLatin1String(field));
    // A pick writes the officer's number with the name (OfficerPicked).
    combo->link().setAlsoWrites({QLatin1String(number)});
    connect(combo, &hv::ui::DBLookupCombo::closeUp, this,
            [this, combo, number](bool picked) {
              if (picked) Guarded("OfficerPicked", [&] { OfficerPicked(combo, number); });
            });
    put(new QLabel(caption, gbGeneralInformation), combo);
    return combo;
  };
  // Each officer or agency picker stands at the start of its row, with its
  // number beside it, in the widest column: the names show whole.
  dbedtCourtCaseNum = edit(QStringLiteral("Court Case #"), "COURTCASENUM", "dbedtCourtCaseNum").first;
  dbedtOffenseNo = edit(QStringLiteral("Offense No."), "OFFENSENO", "dbedtOffenseNo").first;
  dbedtArrestNo = edit(QStringLiteral("Arrest No."), "ARRESTNO", "dbedtArrestNo").first;
  dblcArrOffName = officer(QStringLiteral("Arresting Officer"), "ARROFFNAME", "dblcArrOffName", "ARROFFNO");
  dbedtArrOffNo = edit(QStringLiteral("Officer No."), "ARROFFNO", "dbedtArrOffNo", true).first;
  auto obts = edit(QStringLiteral("OBTS"), "OBTS", "dbedtOBTS");
  dbedtOBTS = obts.first;
  lblOBTS = static_cast<QLabel *>(obts.second);
  lblOBTS->setObjectName(QStringLiteral("lblOBTS"));
  dblcAgencyName = new hv::ui::DBLookupCombo(gbGeneralInformation);
  dblcAgencyName->setObjectName(QStringLiteral("dblcAgencyName"));
  dblcAgencyName->setComboStyle(hv::ui::DBLookupCombo::Style::DropDown);
  if (dtmMastCfg) dblcAgencyName->setLookupTable(&dtmMastCfg->tblCFGAGNCY);
  dblcAgencyName->setLookupField(QStringLiteral("ORG"));
  dblcAgencyName->setDataSet(c);
  dblcAgencyName->setDataField(QStringLiteral("AGENCYNAME"));
  // A pick or a name typed writes the agency's number with it.
  dblcAgencyName->link().setAlsoWrites({QStringLiteral("AGENCY")});
  connect(dblcAgencyName, &hv::ui::DBLookupCombo::closeUp, this,
          [this](bool picked) {
            if (picked) Guarded("AgencyPicked", [this] { AgencyPicked(); });
          });
  connect(dblcAgencyName, &hv::ui::DBLookupCombo::exited, this,
          [this] { Guarded("AgencyTyped", [this] { AgencyTyped(); }); });
  put(new QLabel(QStringLiteral("Arresting Agency"), gbGeneralInformation), dblcAgencyName);
  dbedtAgency = edit(QStringLiteral("Agency No."), "AGENCY", "dbedtAgency", true).first;
  dbedtAgencyNo = edit(QStringLiteral("Agency Code"), "AGENCYNO", "dbedtAgencyNo").first;
  dblcAddBy = officer(QStringLiteral("Add By"), "ADDBY", "dblcAddBy", "ADDBYNO");
  dbedtAddByNo = edit(QStringLiteral("Add By No."), "ADDBYNO", "dbedtAddByNo", true).first;
  dbdtArrDate = new hv::ui::DBDateTimePicker(hv::ui::PickerKind::Date, gbGeneralInformation);
  dbdtArrDate->setObjectName(QStringLiteral("dbdtArrDate"));
  dbdtArrDate->setDataSet(c);
  dbdtArrDate->setDataField(QStringLiteral("ARR_DATE"));
  put(new QLabel(QStringLiteral("Arrest Date"), gbGeneralInformation), dbdtArrDate);
  dblcPrintBy = officer(QStringLiteral("Print By"), "PRINTBY", "dblcPrintBy", "PRINTBYNO");
  dbedtPrintByNo = edit(QStringLiteral("Print By No."), "PRINTBYNO", "dbedtPrintByNo", true).first;
  dbdtArrTime = new hv::ui::DBDateTimePicker(hv::ui::PickerKind::Time, gbGeneralInformation);
  dbdtArrTime->setObjectName(QStringLiteral("dbdtArrTime"));
  dbdtArrTime->setDataSet(c);
  dbdtArrTime->setDataField(QStringLiteral("ARR_TIME"));
  put(new QLabel(QStringLiteral("Arrest Time"), gbGeneralInformation), dbdtArrTime);
  g->setColumnStretch(1, 2);
  g->setColumnStretch(3, 1);
  g->setColumnStretch(5, 1);
  auto check = [c](const QString &caption, const char *field, const char *name, QWidget *parent) {
    return FieldCheckBox(caption, c, field, QLatin1String(name), parent);
  };
  auto *checks = new QWidget(gbGeneralInformation);
  auto *ch = new QHBoxLayout(checks);
  ch->setContentsMargins(0, 0, 0, 0);
  dbchkCivilCase = check(QStringLiteral("Civil Case"), "CaseCivilFlag", "dbchkCivilCase", checks);
  dbchkFAD = check(QStringLiteral("FAD"), "FIRSTAPPEARANCEDONE", "dbchkFAD", checks);
  dbchkExcludeFromLivescan =
      check(QStringLiteral("Exclude From Livescan"), "ExcludeFromLivescan", "dbchkExcludeFromLivescan", checks);
  for (QWidget *w : {static_cast<QWidget *>(dbchkCivilCase), static_cast<QWidget *>(dbchkFAD),
                     static_cast<QWidget *>(dbchkExcludeFromLivescan)})
    ch->addWidget(w);
  ch->addStretch(1);
  connect(dbchkExcludeFromLivescan, &QCheckBox::clicked, this,
          [this] { Guarded("ExcludeFromLivescanClicked", [this] { ExcludeFromLivescanClicked(); }); });
  ++row;
  g->addWidget(checks, row, 0, 1, 6);
  ++row;
  // The court's transmit status and the fingerprint record number on a row
  // of their own: their long captions leave the columns above to the
  // names and numbers.
  auto *court = new QHBoxLayout;
  const auto transmit = box(QStringLiteral("Court Transmit Status:"), "TransmitStatusKeyDescription",
                            "dbedtTransmitStatus", true);
  dbedtTransmitStatus = transmit.first;
  lblTransmitStatus = transmit.second;
  const auto fingerprint = box(QStringLiteral("Fingerprint Record #:"), "FingerPrintDeviceRecordNumber",
                               "dbedtFingerPrintRecord", true);
  dbedtFingerPrintRecord = fingerprint.first;
  for (QWidget *w : {static_cast<QWidget *>(transmit.second), static_cast<QWidget *>(transmit.first),
                     static_cast<QWidget *>(fingerprint.second), static_cast<QWidget *>(fingerprint.first)})
    court->addWidget(w);
  court->addStretch(1);
  g->addLayout(court, row, 0, 1, 6);
  v->addWidget(gbGeneralInformation);

  gbCaseLevel = new QGroupBox(QStringLiteral("Case Level"), tsCaseRecord);
  gbCaseLevel->setObjectName(QStringLiteral("gbCaseLevel"));
  gbCaseLevel->setEnabled(false);
  auto *lh = new QHBoxLayout(gbCaseLevel);
  dblcCaseLevel = new hv::ui::DBLookupCombo(gbCaseLevel);
  dblcCaseLevel->setObjectName(QStringLiteral("dblcCaseLevel"));
  if (dtmJAILCFG) dblcCaseLevel->setLookupTable(&dtmJAILCFG->tblCFGCASST);
  dblcCaseLevel->setLookupField(QStringLiteral("CASE_STATUS_CODE"));
  dblcCaseLevel->setSelected({hv::ui::DataColumn(QStringLiteral("CASE_STATUS_CODE"), 8, QStringLiteral("Level")),
                              hv::ui::DataColumn(QStringLiteral("CASE_STATUS_DESC"), 30, QStringLiteral("Description"))});
  dblcCaseLevel->setDataSet(c);
  dblcCaseLevel->setDataField(QStringLiteral("STATUS"));
  // A pick writes the level's description with it (CaseLevelPicked).
  dblcCaseLevel->link().setAlsoWrites({QStringLiteral("STATUSDESC")});
  connect(dblcCaseLevel, &hv::ui::DBLookupCombo::closeUp, this,
          [this](bool picked) {
            if (picked) Guarded("CaseLevelPicked", [this] { CaseLevelPicked(); });
          });
  dbedtStatusDesc = new hv::ui::DBEdit(gbCaseLevel);
  dbedtStatusDesc->setObjectName(QStringLiteral("dbedtStatusDesc"));
  dbedtStatusDesc->setDataSet(c);
  dbedtStatusDesc->setDataField(QStringLiteral("STATUSDESC"));
  dbedtStatusDesc->setEditorReadOnly(true);
  lh->addWidget(dblcCaseLevel);
  lh->addWidget(dbedtStatusDesc, 1);
  v->addWidget(gbCaseLevel);

  // The charges of the case.
  auto *chargesBox = new QGroupBox(QStringLiteral("Charges"), tsCaseRecord);
  auto *cv = new QVBoxLayout(chargesBox);
  dbgCharges = new hv::ui::DataGrid(chargesBox);
  dbgCharges->setObjectName(QStringLiteral("dbgCharges"));
  cv->addWidget(dbgCharges, 1);
  auto *buttons = new QHBoxLayout;
  for (Action *a : {actViewCharge, actAddCharge, actDeleteCharge}) {
    auto *b = new hv::ui::ActionButton(a, chargesBox);
    b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  cv->addLayout(buttons);
  v->addWidget(chargesBox, 1);
  pgctrlCaseRecordEdit->addTab(tsCaseRecord, QStringLiteral("Case Record"));
}

void TfraCases::buildFirstAppearancePage() {
  tsFirstAppearance = new QWidget;
  tsFirstAppearance->setObjectName(QStringLiteral("tsFirstAppearance"));
  auto *v = new QVBoxLayout(tsFirstAppearance);
  DataSet *c = &dm().qryCases;
  gbFirstAppearance = new QGroupBox(QStringLiteral("First Appearance"), tsFirstAppearance);
  gbFirstAppearance->setObjectName(QStringLiteral("gbFirstAppearance"));
  gbFirstAppearance->setEnabled(false);
  auto *fv = new QVBoxLayout(gbFirstAppearance);
  auto check = [c](const QString &caption, const char *field, const char *name, QWidget *parent) {
    return FieldCheckBox(caption, c, field, QLatin1String(name), parent);
  };
  auto picker = [c](hv::ui::PickerKind kind, const char *field, QWidget *parent) {
    auto *p = new hv::ui::DBDateTimePicker(kind, parent);
    p->setObjectName(QStringLiteral("dbdt") + QLatin1String(field));
    p->setDataSet(c);
    p->setDataField(QLatin1String(field));
    return p;
  };
  auto *arraign = new QGroupBox(QStringLiteral("Arraignment"), gbFirstAppearance);
  auto *ag = new QGridLayout(arraign);
  ag->addWidget(check(QStringLiteral("County Court"), "ARRAIGCOUNTYCOURT", "dbchkArraigCountyCourt", arraign), 0, 0);
  ag->addWidget(picker(hv::ui::PickerKind::Date, "ARRAIGCOUNTYCOURTDATE", arraign), 0, 1);
  ag->addWidget(picker(hv::ui::PickerKind::Time, "ARRAIGCOUNTYCOURTTIME", arraign), 0, 2);
  ag->addWidget(check(QStringLiteral("Circuit Court"), "ARRAIGCIRCUITCOURT", "dbchkArraigCircuitCourt", arraign), 1, 0);
  ag->addWidget(picker(hv::ui::PickerKind::Date, "ARRAIGCIRCUITCOURTDATE", arraign), 1, 1);
  ag->addWidget(picker(hv::ui::PickerKind::Time, "ARRAIGCIRCUITCOURTTIME", arraign), 1, 2);
  ag->setColumnStretch(3, 1);
  fv->addWidget(arraign);
  auto *attorney = new QGroupBox(QStringLiteral("Defendant advised of right to an attorney"), gbFirstAppearance);
  auto *atg = new QGridLayout(attorney);
  dbchkPublicDefender =
      check(QStringLiteral("Public Defender Assigned"), "PUBLICDEFENDERASSIGNED", "dbchkPublicDefender", attorney);
  dbchkGivesUpAttorney =
      check(QStringLiteral("Gives up right to attorney"), "GIVESUPATTORNEY", "dbchkGivesUpAttorney", attorney);
  dbchkRetainPrivate =
      check(QStringLiteral("Will Retain Private Attorney"), "RETAINPRIVATEATTORNEY", "dbchkRetainPrivate", attorney);
  atg->addWidget(dbchkPublicDefender, 0, 0);
  atg->addWidget(dbchkGivesUpAttorney, 1, 0);
  atg->addWidget(dbchkRetainPrivate, 2, 0);
  atg->addWidget(check(QStringLiteral("States unable to afford attorney"), "STATESUNABLEAFFORDATTOR",
                       "dbchkUnableToAfford", attorney),
                 0, 1);
  atg->addWidget(check(QStringLiteral("Undecided on attorney"), "UNDECIDEDONATTORN", "dbchkUndecided", attorney), 1, 1);
  atg->addWidget(check(QStringLiteral("Does not qualify for attorney"), "NOTQUALIFYFORATTORN", "dbchkNotQualify",
                       attorney),
                 2, 1);
  lblAttorneyName = new QLabel(QStringLiteral("Attorney Name"), attorney);
  dbedtAttorneyName = new hv::ui::DBEdit(attorney);
  dbedtAttorneyName->setObjectName(QStringLiteral("dbedtAttorneyName"));
  dbedtAttorneyName->setDataSet(c);
  dbedtAttorneyName->setDataField(QStringLiteral("AttorneyName"));
  atg->addWidget(lblAttorneyName, 3, 0);
  atg->addWidget(dbedtAttorneyName, 3, 1);
  // Each of the pair clears the other when ticked, and the attorney's name
  // goes when neither is left ticked: the click rests on both as shown.
  dbchkRetainPrivate->link().setAlsoWrites({QStringLiteral("PUBLICDEFENDERASSIGNED"), QStringLiteral("AttorneyName")});
  dbchkPublicDefender->link().setAlsoWrites({QStringLiteral("RETAINPRIVATEATTORNEY"), QStringLiteral("AttorneyName")});
  connect(dbchkRetainPrivate, &QCheckBox::clicked, this,
          [this] { Guarded("ExclusivePair", [this] { ExclusivePair(dbchkRetainPrivate, "PUBLICDEFENDERASSIGNED"); }); });
  connect(dbchkPublicDefender, &QCheckBox::clicked, this,
          [this] { Guarded("ExclusivePair", [this] { ExclusivePair(dbchkPublicDefender, "RETAINPRIVATEATTORNEY"); }); });
  fv->addWidget(attorney);
  auto *cause = new QGroupBox(QStringLiteral("I have examined the evidence in this case and find"), gbFirstAppearance);
  auto *cg = new QHBoxLayout(cause);
  dbchkProbableCause = check(QStringLiteral("Probable cause"), "PROBABLECAUSE", "dbchkProbableCause", cause);
  dbchkNoProbableCause = check(QStringLiteral("No probable cause"), "NOPROBABLECAUSE", "dbchkNoProbableCause", cause);
  cg->addWidget(dbchkProbableCause);
  cg->addWidget(dbchkNoProbableCause);
  cg->addStretch(1);
  dbchkProbableCause->link().setAlsoWrites({QStringLiteral("NOPROBABLECAUSE")});
  dbchkNoProbableCause->link().setAlsoWrites({QStringLiteral("PROBABLECAUSE")});
  connect(dbchkProbableCause, &QCheckBox::clicked, this,
          [this] { Guarded("ExclusivePair", [this] { ExclusivePair(dbchkProbableCause, "NOPROBABLECAUSE"); }); });
  connect(dbchkNoProbableCause, &QCheckBox::clicked, this,
          [this] { Guarded("ExclusivePair", [this] { ExclusivePair(dbchkNoProbableCause, "PROBABLECAUSE"); }); });
  fv->addWidget(cause);
  fv->addStretch(1);
  v->addWidget(gbFirstAppearance);
  pgctrlCaseRecordEdit->addTab(tsFirstAppearance, QStringLiteral("First Appearance"));
}

void TfraCases::buildCommentsPage() {
  tsComments = new QWidget;
  tsComments->setObjectName(QStringLiteral("tsComments"));
  auto *v = new QVBoxLayout(tsComments);
  dbmemComments = new hv::ui::DBMemo(tsComments);
  dbmemComments->setObjectName(QStringLiteral("dbmemComments"));
  dbmemComments->setDataSet(&dm().qryCases);
  dbmemComments->setDataField(QStringLiteral("COMMENTS"));
  dbmemComments->setEditorReadOnly(true);
  dbmemComments->setClearSelectionOnChange(true);
  dbmemComments->installEventFilter(this);
  v->addWidget(dbmemComments);
  pgctrlCaseRecordEdit->addTab(tsComments, QStringLiteral("Comments"));
}

// ---------------------------------------------------------- the host window

void TfraCases::OnContainerSetup(QWidget *aParentForm) {
  FSettingUp = true;
  FParentForm = aParentForm;
  TdtmKarrow &d = dm();
  if (aParentForm) {
    setParent(aParentForm);
    if (aParentForm->layout()) aParentForm->layout()->addWidget(this);
    aParentForm->installEventFilter(this);
    show();
  }
  btnSealCase->setVisible(BookingIniProvider::GetAllowSealCase());
  actSealCase->setEnabled(MaySealCase());
  ShowSealState();

  d.xsKRCASENO = text(d.qryCases, "CASENO");
  FVictimsWhereBefore = d.qryVictims.macroByName(QStringLiteral("Where")).value;
  FVictimsOpenBefore = d.qryVictims.active();
  try {
    OpenCaseVictims(d.xsKRNO, d.xsKRCASENO);
    SetParamsAndOpenMany({&d.qryCharges, &d.qryKRDispo}, QStringLiteral("BookNo;CaseNo"),
                         QVariantList{d.xsKRNO, d.xsKRCASENO});
    if (dtmJailArrest) SetParamsAndOpen(&dtmJailArrest->qryArrest, QStringLiteral("ECSOID"), d.xsKRMNINO);
  } catch (const std::exception &e) {
    LogError(QStringLiteral("OnContainerSetup"), e);
  }
  try {
    if (dtmMastCfg) {
      SetTableOrderFields(&dtmMastCfg->tblCFGAGNCY, QStringLiteral("ORG"));
      if (!dtmMastCfg->tblCFGAGNCY.active()) dtmMastCfg->tblCFGAGNCY.open();
    }
    TdtmJailEmpMast &emp = JailEmpMast();
    if (emp.tblEmpMast.active())
      emp.tblEmpMast.refresh();
    else
      emp.tblEmpMast.open();
    if (dtmJAILCFG) {
      for (DataSet *t : {static_cast<DataSet *>(&dtmJAILCFG->tblCfgRelationship),
                         static_cast<DataSet *>(&dtmJAILCFG->tblCFGCASST),
                         static_cast<DataSet *>(&dtmJAILCFG->tblCFGJUDGE),
                         static_cast<DataSet *>(&dtmJAILCFG->tblCFGDispoCodes)})
        if (!t->active()) t->open();
    }
  } catch (const std::exception &e) {
    LogError(QStringLiteral("OnContainerSetup"), e);
  }
  RefreshCaseInfo();
  // Without the right to change them, the case and its rows are only shown.
  // Sealing is a right of its own: it keeps the case row open to the
  // officer who has it, unless the booking's records are only shown.
  FCaseLock.reset();
  FViewOnly.release();
  const QString caseReason = BookingViewOnlyReason(d, {d.xsAdd_EditCasesAccess});
  FViewOnly.hold({&d.qryCases}, MaySealCase() ? QString() : caseReason);
  FViewOnly.hold({&d.qryKRDispo, &d.qryVictims}, caseReason);
  FViewOnly.hold({&d.qryCharges}, BookingViewOnlyReason(d, {d.xsAdd_EditChargesAccess}));
  // A case another workstation holds is only shown from then on, with its
  // charges, dispositions and victims: the window writes nothing of it.
  FCaseLock = std::make_unique<TLockRefusalHold>(
      d.qryCases, QList<DataSet *>{&d.qryCharges, &d.qryKRDispo, &d.qryVictims}, FViewOnly);
  InitializeCaseSecurity();
  SetupBondChkBxes();
  const QString by = sharedText("UserStrings", "BondByLabel", QStringLiteral("LEO"));
  gbLEOOptions->setTitle(QStringLiteral("BOND ") + by.toUpper() + QStringLiteral(" OPTIONS"));
  dbchkBondByLEO->setText(QStringLiteral("Bond By ") + by.toUpper());
  lblLEOBondAuthority->setText(by + QStringLiteral(" Bond Authority"));
  officerBondAmountCaption_ = OfficerBondAmountCaption();
  gbTypeLEOBond->setTitle(QStringLiteral("Type of ") + by + QStringLiteral(" Bond"));
  FrameEnter();
  if (aParentForm)
    aParentForm->setWindowTitle(QStringLiteral("Case Record # [") + d.xsKRCASENO + QStringLiteral("] / Inmate: [") +
                                d.xsInmateFullName + QStringLiteral("] Book No # [") + d.xsKRNO + QStringLiteral(" ]"));
  if (aParentForm) {
    // The window takes its designed size, within the screen's available
    // area, at every opening (whatever the lists shown make the editors
    // ask for).
    // The pages may still hold the room the pickers asked for as their
    // lists filled, before they were told to take the layout's width (the
    // pages' own requests to lay out again wait for the window to be
    // shown): every part of the frame is measured afresh.
    for (QWidget *c : findChildren<QWidget *>()) c->updateGeometry();
    if (aParentForm->layout()) aParentForm->layout()->activate();
    aParentForm->resize(hv::ui::sizeWithinScreen(aParentForm, QSize(1024, 740)));
  }
  FSettingUp = false;
  Action::updateAll();
}

void TfraCases::OnContainerShow(bool inAddMode) {
  // Shown: the designed size again, within the screen (the editors' lists
  // have filled meanwhile).
  // Now that they are on the screen, the pages lay out first, so that
  // their room is what they ask for now, not what they asked for before.
  if (FParentForm) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    FParentForm->resize(hv::ui::sizeWithinScreen(FParentForm, QSize(1024, 740)));
  }
  if (inAddMode) actEditCaseRecord->execute();
}

bool TfraCases::OnContainerCloseQuery(int ContainerModalResult) {
  TdtmKarrow &d = dm();
  // The window's close box and Esc from outside the frame count as Cancel.
  const bool cancel = ContainerModalResult == hv::ui::mrCancel || ContainerModalResult == 0;
  // Cancel always works: the officer may throw the edits away, charges or
  // no case level. Keeping them needs the case level.
  // An officer who may not change the case has nothing to complete: he is
  // never held.
  if (!cancel && CaseChangeable() && !IsCaseLevelOk() && CaseHasCharge()) {
    hv::ui::informationBox(kCaseLevelRequired);
    return false;
  }
  try {
    if (cancel) {
      CancelPendingRecords();
      return true;
    }
    const QString caseNo = text(d.qryCases, "CASENO");
    for (const PendingRecord &p : PendingRecords()) {
      if (!hv::db::changePending(*p.ds)) continue;
      const QString note = QString::fromLatin1(p.what);
      if (p.ds == &d.qryCases) {
        PostCaseWithAudit(QStringLiteral("Save Case Record - Case Record Window"));
      } else if (p.ds == &d.qryCharges && p.ds->state() == hv::db::DataSetState::Insert) {
        PostChargeWithAudit(QStringLiteral(" - Case Record Window"));
      } else if (p.ds == &d.qryKRDispo) {
        // A disposition is stored only through its own save: its officer,
        // its audit row and its movement. Refused, the window stays.
        actSaveDispoExecute();
        if (editing(d.qryKRDispo)) return false;
      } else {
        PostInTransaction(d.dbJAIL, *p.ds, [&] {
          WriteCaseAudit(caseNo, QStringLiteral("Save ") + note + QStringLiteral(" - Case Record Window"),
                         QLatin1String(p.table), etUpdate);
        });
      }
    }
  } catch (const std::exception &e) {
    LogError(QStringLiteral("OnContainerCloseQuery"), e);
    return false;
  }
  return true;
}

QVector<TfraCases::PendingRecord> TfraCases::PendingRecords() const {
  TdtmKarrow &d = dm();
  return {{&d.qryCases, "KRCASE", "Case Record"},
          {&d.qryVictims, "KRVICTIM", "Victim Record"},
          {&d.qryKRDispo, "KRDISPO", "Disposition Record"},
          {&d.qryCharges, "KRCHARGE", "Charge Record"}};
}

void TfraCases::CancelPendingRecords() {
  TdtmKarrow &d = dm();
  const QString caseNo = text(d.qryCases, "CASENO");
  for (const PendingRecord &p : PendingRecords()) {
    // The cancel row first: when it cannot be written (a full disk)
    // the officer's values stay in edit, under the window's lock, with
    // the message, and Cancel can be pressed again. A case, victim,
    // disposition or charge being added was never stored: no row.
    CancelWithItsRow(*p.ds, [&] {
      WriteCaseAudit(caseNo,
                     QStringLiteral("Cancel ") + QString::fromLatin1(p.what) + QStringLiteral(" - Case Record Window"),
                     QLatin1String(p.table), etCancel);
    });
  }
}

void TfraCases::OnContainerAfterHide() {
  TdtmKarrow &d = dm();
  // The inmate's pending-cases flag follows the cases only where this
  // window could have changed one: an officer who only looked writes
  // nothing.
  const bool mayHaveChanged = CaseChangeable();
  try {
    // A window hidden around its way out (its owner closed it, a refused
    // Save And Exit then closed from outside) still decides what it left
    // pending, as its Cancel does: dropped, with the cancel row, before
    // anything closes or reads those rows again. The record's lock goes
    // with it.
    CancelPendingRecords();
  } catch (const std::exception &e) {
    LogError(QStringLiteral("OnContainerAfterHide"), e);
  }
  FCaseLock.reset();
  FViewOnly.release();
  try {
    if (mayHaveChanged) d.CheckIfCasesPending();
    d.qryVictims.close();
    d.qryKRDispo.close();
    if (dtmJailArrest) dtmJailArrest->qryArrest.close();
    // The record view's victims list comes back as it was.
    d.qryVictims.macroByName(QStringLiteral("Where")).value = FVictimsWhereBefore;
    d.qryVictims.setSql(d.qryVictims.sql());
    if (FVictimsOpenBefore) d.qryVictims.open();
    RefreshQueryAndRelocate(&d.qryCases, true);
  } catch (const std::exception &e) {
    LogError(QStringLiteral("OnContainerAfterHide"), e);
  }
}

bool TfraCases::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress && watched == FParentForm) {
    auto *k = static_cast<QKeyEvent *>(event);
    // Esc presses "Save And Exit", unless a memo editor has the focus;
    // with nothing to save it leaves as Close does (an officer who may
    // only look at the case is never held in the window).
    if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
      if (!FMemoHasFocus) {
        if (AnyEditing())
          actSaveAndExit->execute();
        else
          actClose->execute();
      }
      return true;
    }
  }
  if (event->type() == QEvent::FocusIn &&
      (watched == dbmemComments || watched == dbmemBondCondComments || watched == dbmemDispoComments ||
       watched == dbmemVictimMessage))
    MemoEntered(static_cast<QWidget *>(watched));
  else if (event->type() == QEvent::FocusOut &&
           (watched == dbmemComments || watched == dbmemBondCondComments || watched == dbmemDispoComments ||
            watched == dbmemVictimMessage))
    MemoLeft();
  return QFrame::eventFilter(watched, event);
}

// ------------------------------------------------------------ rights, state

bool TfraCases::Editing(DataSet &ds) const { return editing(ds); }

// A case, disposition or victim the officer may still save. One held
// since its save found the booking released or deleted elsewhere keeps
// its values shown, but no save of it is offered, and Close, Esc and the
// close box leave without a word (the hold drops it as the window goes).
bool TfraCases::AnyEditing() const {
  TdtmKarrow &d = dm();
  return hv::db::changePending(d.qryCases) || hv::db::changePending(d.qryKRDispo) ||
         hv::db::changePending(d.qryVictims);
}

bool TfraCases::CaseHasCharge() { return hasRow(dm().qryCharges); }

bool TfraCases::CaseLockRefused() const { return FCaseLock && FCaseLock->refused(); }

bool TfraCases::CaseChangeable() const { return MayChangeCase() && !CaseLockRefused(); }

bool TfraCases::ChargesChangeable() const { return MayChangeCharges() && !CaseLockRefused(); }

void TfraCases::RequireCaseNotHeldElsewhere() {
  TdtmKarrow &d = dm();
  TNvMSQuery &c = d.qryCases;
  if (editing(c) || !hasRow(c)) return;  // this window holds the case's lock, or there is no case
  try {
    UnlockRecords(&d.dbJAIL, LockRecords(&d.dbJAIL, QStringLiteral("KRCASE"), {text(c, "UNIQUEKEY")}));
  } catch (const ENvDBLockError &e) {
    if (c.onLockRefused) c.onLockRefused(e);
    throw;
  }
  // A lock is had on a row that is gone too: a case another workstation
  // deleted meanwhile takes nothing (and nothing was changed yet).
  if (!CaseAsStoredRefusal(d, text(c, "UNIQUEKEY"), false).isEmpty())
    throw hv::db::RowNotChangedError(CaseNoLongerExistsText());
}

bool TfraCases::IsCaseLevelOk() {
  return !dblcCaseLevel->currentText().trimmed().isEmpty() || !text(dm().qryCases, "STATUS").trimmed().isEmpty() ||
         !BookingIniProvider::GetCaseLevelMandatory(true);
}

bool TfraCases::IsCaseSealed() { return flag(dm().qryCases, "Seal"); }

void TfraCases::InitializeCaseSecurity() {
  TdtmKarrow &d = dm();
  pgctrlCaseRecordEdit->setCurrentIndex(0);
  FCurrentTab = 0;
  if (fa(d.xsKRAccessLevel) && !d.xbIsRelease && !d.xbViewMode) {
    CheckIfAnyArrestReport(d.xsKRMNINO, QStringLiteral("OUT"));
    gbLEOOptions->setEnabled(flag(d.qryCases, "BONDLEO"));
    gbJudgeOptions->setEnabled(flag(d.qryCases, "BONDJUD") || flag(d.qryCases, "BONDNONE"));
    dbchkFAD->setEnabled(fa(d.xsAdd_EditCasesAccess));
  }
  if (dtmAccess) {
    d.xsViewVictimAccessLevel =
        dtmAccess->GetAccessLevel(d.xsKRUserName, QStringLiteral("JAIL"), QStringLiteral("KARROW"), QStringLiteral("VIEW_VICTIM"));
    d.xsAddVictimAccessLevel =
        dtmAccess->GetAccessLevel(d.xsKRUserName, QStringLiteral("JAIL"), QStringLiteral("KARROW"), QStringLiteral("ADD_VICTIM"));
    d.xsDeleteVictimAccessLevel = dtmAccess->GetAccessLevel(d.xsKRUserName, QStringLiteral("JAIL"),
                                                            QStringLiteral("KARROW"), QStringLiteral("DELETE_VICTIM"));
    d.xsKRViewJuvenileInfoAccessLevel =
        dtmAccess->GetAccessLevel(d.xsKRUserName, QStringLiteral("JAIL"), QStringLiteral("ALL_APPS"), QStringLiteral("VIEWJUV"));
    FCanSetSealedAccessLevel =
        dtmAccess->GetAccessLevel(d.xsKRUserName, QStringLiteral("JAIL"), QStringLiteral("KARROW"), QStringLiteral("SEAL"));
  }
  d.xsKRCHARGENO.clear();
}

void TfraCases::updateActions() {
  if (!dtmKarrow) return;
  TdtmKarrow &d = dm();
  const bool view = d.xbViewMode, released = d.xbIsRelease;
  const bool module = fa(d.xsKRAccessLevel), caseRight = fa(d.xsAdd_EditCasesAccess);
  actEditCaseRecord->setEnabled(CaseChangeable());
  // Nothing of a case another workstation holds, nor of a booking found
  // released or deleted elsewhere since it was shown, nor of the case
  // found deleted elsewhere, is offered.
  const bool held = CaseLockRefused() || !HeldRecordViewOnlyReason().isEmpty();
  if (held) actSealCase->setEnabled(false);
  const bool importRights =
      caseRight && fa(d.xsImportArrestChargesAccess) && module && !released && !view && !held;
  actImportArrestCharges->setEnabled(importRights && xiImportOffenseChrgs == 0 && xbInmateHaveArrestReports);
  actScanArrestReports->setEnabled(importRights);
  const bool anyEditing = AnyEditing();
  actSaveSoFar->setEnabled(anyEditing);
  actSaveAndExit->setEnabled(anyEditing);
  fraJailCloseCancelBtn->setButtonType(anyEditing ? TButtonType::btCancel : TButtonType::btClose);
  actClose->setText(anyEditing ? QStringLiteral("&Cancel") : QStringLiteral("&Close"));
  if (xbCourtInterfaceEnable) {
    bool transmit = false;
    if (!view) {
      if (released)
        transmit = fa(d.xsEditReleasedInmate) && caseRight && module &&
                   d.qryCases.active() && d.qryCases.fieldByName(QStringLiteral("TransmitStatusKey")).asInteger() == 1 &&
                   CaseHasCharge();
      else
        transmit = caseRight && module;
    }
    actTransmitToCourt->setEnabled(transmit && !held);
    const int status = hasRow(d.qryCases) ? d.qryCases.fieldByName(QStringLiteral("TransmitStatusKey")).asInteger() : 1;
    const QColor colour = status == 3 ? clGreen : status == 2 ? clNavy : clRed;
    // Set only when it changes: this runs in the update pass.
    const QString sheet = QStringLiteral("color: %1; font-weight: bold;").arg(colour.name());
    if (dbedtTransmitStatus->styleSheet() != sheet) dbedtTransmitStatus->setStyleSheet(sheet);
  }
  const int tab = pgctrlCaseRecordEdit->currentIndex();
  const bool caseEditing = hv::db::changePending(d.qryCases);
  actSpellCheck->setEnabled((caseEditing && (tab == 1 || tab == 5)) || tab == 3 ||
                            (hv::db::changePending(d.qryVictims) && tab == 4));
  // The attorney's name belongs to a private attorney or a public defender.
  if (tab == 2) {
    const bool named = flag(d.qryCases, "RETAINPRIVATEATTORNEY") || flag(d.qryCases, "PUBLICDEFENDERASSIGNED");
    dbedtAttorneyName->setEnabled(named);
    lblAttorneyName->setEnabled(named);
  }
  btnBondForms->setEnabled(btnBondForms->isVisible() && CaseHasCharge() &&
                           !text(d.qryCases, "BondPaidByNo").trimmed().isEmpty());
  updateDetailActions();
}

void TfraCases::ShowSealState() {
  const bool sealed = IsCaseSealed();
  actSealCase->setText(sealed ? QStringLiteral("Unseal Case") : QStringLiteral("Seal Case"));
  lblSealed->setVisible(sealed);
}

void TfraCases::RefreshCaseInfo() {
  try {
    // A case being added stays the row the frame edits: re-reading the
    // cases would drop it.
    if (dm().qryCases.state() != hv::db::DataSetState::Insert) RefreshAndRelocate(&dm().qryCases);
    ShowSealState();
  } catch (const std::exception &e) {
    LogError(QStringLiteral("RefreshCaseInfo"), e);
  }
}

void TfraCases::FrameEnter() {
  TdtmKarrow &d = dm();
  d.xsKRCASENO = text(d.qryCases, "CASENO");
  EvaluateCurrentBond();
  xsOBTSCustomCaption = sharedText("UserStrings", "FingerPrintLabel", QStringLiteral("OBTS"));
  lblOBTS->setText(xsOBTSCustomCaption);
}

void TfraCases::EvaluateCurrentBond() {
  TdtmKarrow &d = dm();
  if (flag(d.qryCases, "BONDLEO")) {
    d.xbCaseBond = CheckAndSetCaseBond(QStringLiteral("Leo"));
    d.xbLeoBond = true;
    d.xbJudgeBond = false;
  }
  if (flag(d.qryCases, "BONDJUD")) {
    d.xbCaseBond = CheckAndSetCaseBond(QStringLiteral("Judge"));
    d.xbLeoBond = false;
    d.xbJudgeBond = true;
  }
}

void TfraCases::SetCasesEdit() {
  TdtmKarrow &d = dm();
  if (!fa(d.xsAdd_EditCasesAccess)) return;
  for (QWidget *w : {static_cast<QWidget *>(gbGeneralInformation), static_cast<QWidget *>(gbBond),
                     static_cast<QWidget *>(gbFirstAppearance), static_cast<QWidget *>(pnlDispositionRecord),
                     static_cast<QWidget *>(gbCaseLevel), static_cast<QWidget *>(pnlVictimRecord)})
    w->setEnabled(true);
  dbmemComments->setEditorReadOnly(false);
  switch (pgctrlCaseRecordEdit->currentIndex()) {
    case 0: dbedtCourtCaseNum->setFocus(); break;
    case 1: BondSideSteps(); break;
    case 2: dbchkGivesUpAttorney->setFocus(); break;
    case 3: dbgDispositions->setFocus(); break;
    case 4: dbgVictims->setFocus(); break;
    default: break;
  }
  updateVictimEditors();
}

void TfraCases::BondSideSteps() {
  TdtmKarrow &d = dm();
  if (flag(d.qryCases, "BONDLEO")) gbLEOOptions->setEnabled(true);
  if (flag(d.qryCases, "BONDJUD")) {
    gbJudgeOptions->setEnabled(true);
    dblcBondJudgeName->setEnabled(true);
    OvcDbBondAmountJudge->setEnabled(true);
  }
  if (flag(d.qryCases, "BONDNONE")) gbJudgeOptions->setEnabled(true);
  EvaluateCurrentBond();
}

void TfraCases::actEditCaseRecordExecute() {
  TdtmKarrow &d = dm();
  // The case's lock first: a case another workstation holds opens nothing
  // for input.
  if (hasRow(d.qryCases) && !editing(d.qryCases)) {
    try {
      const hv::ui::BeginningEdit beginning;
      d.qryCases.edit();
    } catch (const hv::db::RowGoneError &) {
      // Nothing was changed yet: the case is told gone, not a change lost.
      throw hv::db::RowNotChangedError(CaseNoLongerExistsText());
    }
    // The edit starts on the case's dispositions and victims as stored,
    // not as they were listed when the window opened.
    for (DataSet *list : {static_cast<DataSet *>(&d.qryKRDispo), static_cast<DataSet *>(&d.qryVictims)})
      if (list->active() && !editing(*list)) hv::db::ReadListAgain(*list);
  }
  SetCasesEdit();
}

// ------------------------------------------------------------------ saving

bool TfraCases::SaveCaseRecord() {
  TdtmKarrow &d = dm();
  hv::ui::BusyCursor busy;
  try {
    DataSet &c = d.qryCases;
    d.xdBONJUDAMOUNTTOTAL = 0;
    d.xdBONLEOAMOUNTTOTAL = 0;
    d.xdBONDAMOUNTSTOTAL = 0;
    CheckAndSetCaseBond(dbchkBondByLEO->isChecked() ? QStringLiteral("Leo") : QStringLiteral("Judge"));
    // What the save sets itself.
    QList<QPair<const char *, QVariant>> sets;
    if (text(c, "COURTCASENUM").trimmed().isEmpty()) sets.append({"COURTCASENUM", QStringLiteral("000-0000")});
    // A number without its officer's name is cleared (one never set stays
    // as it is: an untouched case is not written).
    for (const auto &[name, number] : {std::pair{"ARROFFNAME", "ARROFFNO"}, std::pair{"ADDBY", "ADDBYNO"},
                                       std::pair{"PRINTBY", "PRINTBYNO"}})
      if (text(c, name).trimmed().isEmpty() && !text(c, number).isEmpty()) sets.append({number, QString()});
    if (!sharedBool("CaseOptions", "BondFineEditable", true)) {
      OpenScratchQuery(d.qryGetTotalFinesAndBonds, d.qryGetTotalFinesAndBonds.sqlText(),
                       {{QStringLiteral("BOOKNO"), text(bookingRow(), "BOOKNO")},
                        {QStringLiteral("CASENO"), text(c, "CASENO")}});
      sets.append({"TOTALBONDS", d.qryGetTotalFinesAndBonds.fieldByName(QStringLiteral("TotalBonds")).value()});
      sets.append({"TOTALFINES", d.qryGetTotalFinesAndBonds.fieldByName(QStringLiteral("TotalFines")).value()});
      d.qryGetTotalFinesAndBonds.close();
    }
    // A case that is only being looked at, and that the save would not
    // change, is neither edited (its lock: another workstation may be
    // editing it) nor written again (nor audited again): Close after a
    // view or after Save So Far leaves it as it is.
    bool toSave = editing(c);
    for (int i = 0; !toSave && i < sets.size(); ++i)
      toSave = c.fieldByName(QLatin1String(sets[i].first)).value() != sets[i].second;
    if (toSave) {
      if (!editing(c)) c.edit();
      for (const auto &[field, value] : std::as_const(sets)) set(c, field, value);
      if (!MoneyFieldsFit(c, {{"BONDLEOAMOUNT", officerBondAmountCaption_},
                              {"BONDJUDGEAMOUNT", QStringLiteral("Judge Bond Amount")}}))
        return false;
      // An edit in which nothing of the case changed stores nothing, so no
      // audit row says it was saved: it is let go (and its lock with it).
      if (c.state() == hv::db::DataSetState::Edit && !c.modified())
        c.cancel();
      else
        PostCaseWithAudit(QStringLiteral("Save Case Record - Case Record Window"));
    }
    SaveVictim();
    if (editing(d.qryKRDispo)) actSaveDispoExecute();
    RefreshAndRelocate(&d.qryCases);
    ShowSealState();
    return !editing(d.qryKRDispo);
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfraCases.SaveCaseRecord"));
    return false;
  }
}

bool TfraCases::HoldOnCaseLevel() { return !IsCaseLevelOk() && CaseHasCharge(); }

void TfraCases::ShowCaseLevelRequired(bool withMessage) {
  if (withMessage) hv::ui::informationBox(kCaseLevelRequired);
  FTabGuard = true;
  pgctrlCaseRecordEdit->setCurrentIndex(0);
  FCurrentTab = 0;
  FTabGuard = false;
  SetCasesEdit();
  dblcCaseLevel->setFocus();
}

void TfraCases::actSaveSoFarExecute() {
  if (HoldOnCaseLevel()) {
    ShowCaseLevelRequired(true);
    actEditCaseRecord->execute();
    return;
  }
  SaveCaseRecord();
}

void TfraCases::actSaveAndExitExecute(bool fromClose) {
  // Closing a case the officer may only look at saves and asks nothing.
  if (fromClose && !CaseChangeable() && !AnyEditing()) {
    CloseWith(hv::ui::mrAbort);
    return;
  }
  if (HoldOnCaseLevel()) {
    ShowCaseLevelRequired(false);
  } else {
    // Closing a record that is only being looked at saves nothing.
    if (!fromClose || CaseChangeable()) {
      // A refused save (a disposition without its officer, an amount out
      // of range, an error) keeps the window open on the officer's values.
      if (!SaveCaseRecord()) return;
      CheckCaseNeedsToBESendToCourt();
    }
  }
  CloseWith(hv::ui::mrAbort);
}

void TfraCases::CloseWith(int modalResult) {
  if (auto *dialog = qobject_cast<QDialog *>(FParentForm.data())) dialog->done(modalResult);
}

// ------------------------------------------------------- transmit and seal

void TfraCases::CheckCaseNeedsToBESendToCourt() {
  TdtmKarrow &d = dm();
  if (!xbCourtInterfaceEnable || !fa(d.xsAdd_EditCasesAccess) || !fa(d.xsKRAccessLevel) || d.xbIsRelease ||
      d.xbViewMode || !CaseHasCharge())
    return;
  const int status = d.qryCases.fieldByName(QStringLiteral("TransmitStatusKey")).asInteger();
  if (status != 1 && status != 0) return;
  if (hv::ui::messageDlg(QStringLiteral("This case has not been transmitted to the court. Are you ready to transmit "
                                        "to court?, click [Yes] otherwise answer [No]"),
                         hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) == hv::ui::mrYes)
    actTransmitToCourt->execute();
}

void TfraCases::actTransmitToCourtExecute() {
  TdtmKarrow &d = dm();
  try {
    DataSet &c = d.qryCases;
    SavePendingCase();
    if (sharedBool("Booking", "OBTSOnCaseMandatory", true) && text(c, "OBTS").trimmed().isEmpty()) {
      hv::ui::informationBox(xsOBTSCustomCaption +
                             QStringLiteral(" number must be provided before transmitting the case to the court."));
      return;
    }
    int status = c.fieldByName(QStringLiteral("TransmitStatusKey")).asInteger();
    if (status == 0) status = 1;
    auto markPending = [&] {
      // Decided on the transmit status as shown: one another workstation or
      // the court interface changed meanwhile is told, not written over.
      if (!EditAsShown(c, {QStringLiteral("TransmitStatusKey")})) return;
      set(c, "TransmitStatusKey", 2);
      PostCaseWithAudit(QStringLiteral("Transmit Case To Court - Case Record Window"), etSent);
    };
    if (status == 1) {
      if (hv::ui::messageDlg(QStringLiteral("Are you sure you have added all the charges for this case?\r\n Click [Yes] "
                                            "to transmit the case to the Court, or click [No] to add additional "
                                            "charges."),
                             hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) == hv::ui::mrYes)
        markPending();
    } else if (status == 2) {
      if (hv::ui::messageDlg(QStringLiteral("This Case had already been transmitted to the Court; do you really want "
                                            "to retransmit?"),
                             hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) == hv::ui::mrYes)
        markPending();
    } else if (status == 3) {
      hv::ui::informationBox(
          QStringLiteral("This Case is in the process of being transmitted to the Court and can not be retransmitted."));
    }
    RefreshAndRelocate(&c);
  } catch (const std::exception &e) {
    LogError(QStringLiteral("actTransmitToCourtExecute"), e);
  }
}

void TfraCases::actSealCaseExecute() {
  TdtmKarrow &d = dm();
  if (!MaySealCase() || d.qryCases.readOnly()) return;
  SetOppositeOfShown(d.qryCases, QStringLiteral("Seal"), ShownFlag(d.qryCases, QStringLiteral("Seal")));
  ShowSealState();
}

// ------------------------------------------------------- First Appearance

void TfraCases::ExclusivePair(hv::ui::DBCheckBox *ticked, const char *otherField) {
  DataSet &c = dm().qryCases;
  // The click began the edit on the pair as shown; refused, the box took
  // no click.
  if (!editing(c)) return;
  if (ticked->isChecked()) {
    set(c, otherField, false);
    return;
  }
  // The attorney's name belongs to a private attorney or a public
  // defender: leaving the last of them empties it.
  const bool attorneyPair = ticked == dbchkRetainPrivate || ticked == dbchkPublicDefender;
  if (attorneyPair && !flag(c, "RETAINPRIVATEATTORNEY") && !flag(c, "PUBLICDEFENDERASSIGNED") &&
      !text(c, "AttorneyName").isEmpty())
    set(c, "AttorneyName", QString());
}

void TfraCases::ExcludeFromLivescanClicked() {
  // The tick marks the case only; its charges are excluded with the case's
  // save (and left as they are when the edit is cancelled).
  DataSet &c = dm().qryCases;
  if (dbchkExcludeFromLivescan->isChecked() && hasRow(c) && !editing(c)) c.edit();
}

// ------------------------------------------------------------ the pickers

void TfraCases::OfficerPicked(hv::ui::DBLookupCombo *combo, const char *numberField) {
  DataSet &c = dm().qryCases;
  if (!hasRow(c)) return;
  if (!editing(c)) c.edit();
  const QString picked = combo->currentText().trimmed();
  DataSet &emp = JailEmpMast().tblEmpMast;
  QString number;
  if (!picked.isEmpty() && hasRow(emp) && text(emp, "NAME").trimmed().compare(picked, Qt::CaseInsensitive) == 0)
    number = text(emp, "PERNO");
  set(c, numberField, number);
}

void TfraCases::AgencyPicked() {
  DataSet &c = dm().qryCases;
  if (!hasRow(c)) return;
  if (!editing(c)) c.edit();
  if (dblcAgencyName->currentText().trimmed().isEmpty() || !dtmMastCfg)
    set(c, "AGENCY", QString());
  else
    set(c, "AGENCY", text(dtmMastCfg->tblCFGAGNCY, "ORG_ABBREV"));
}

void TfraCases::AgencyTyped() {
  // The agency number goes with the name typed: a listed agency's own, and
  // none for a name no listed agency has (the number kept would name the
  // agency shown before).
  DataSet &c = dm().qryCases;
  if (!hasRow(c) || !editing(c)) return;
  DataSet *agencies = dblcAgencyName->lookupTable();
  const int row = dblcAgencyName->currentText().trimmed().isEmpty() ? -1 : dblcAgencyName->lookupRow();
  const hv::db::Field *abbrev =
      row >= 0 && agencies && agencies->active() ? agencies->findField(QStringLiteral("ORG_ABBREV")) : nullptr;
  set(c, "AGENCY", abbrev ? agencies->valueAt(row, abbrev->index()).toString() : QString());
}

void TfraCases::CaseLevelPicked() {
  DataSet &c = dm().qryCases;
  if (!hasRow(c)) return;
  if (!dblcCaseLevel->currentText().trimmed().isEmpty() && dtmJAILCFG) {
    if (!editing(c)) c.edit();
    set(c, "STATUSDESC", text(dtmJAILCFG->tblCFGCASST, "CASE_STATUS_DESC"));
  }
  SaveCaseRecord();
}

// ---------------------------------------------------------------- arrests

void TfraCases::CheckIfAnyArrestReport(const QString &sMNINO, const QString &sInOrOut) {
  Q_UNUSED(sMNINO);
  TdtmKarrow &d = dm();
  const bool in = sInOrOut == QLatin1String("IN");
  std::unique_ptr<TfrmJail_Progress> progress;
  try {
    if (in) {
      progress = std::make_unique<TfrmJail_Progress>();
      frmJail_Progress = progress.get();
      progress->lblProcess->setText(QStringLiteral("Please Wait While Scanning For Inmate") + d.xsKRNO.trimmed() +
                                    QStringLiteral(" Arrest Reports. (This may take a while depending on network "
                                                   "speed)"));
      progress->prgJAIL->setMaximum(100);
      progress->prgJAIL->setValue(0);
      progress->prgJAIL->setStep(20);
      progress->show();
    }
    // Without the arrest-report database the inmate has no reports.
    DataSet *reports = dtmJailArrest ? &dtmJailArrest->qryArrest : nullptr;
    if (reports) RefreshQueryAndRelocate(reports, true);
    if (progress) progress->prgJAIL->stepIt();
    xbInmateHaveArrestReports = reports && hasRow(*reports);
    if (xbInmateHaveArrestReports) {
      if (dtmJailArrest->qryArr_Afss.active()) dtmJailArrest->qryArr_Afss.refresh();
      actImportArrestCharges->setText(QStringLiteral("&Import Arrest Charges"));
      if (in) {
        const int count = reports->recordCount();
        if (progress) progress->close();
        frmJail_Progress = nullptr;
        progress.reset();
        if (hv::ui::messageDlg(QStringLiteral("           [") + QString::number(count) +
                                   QStringLiteral("] Arrest Reports Found ! \r\n\r\nDo You Want To Select One Now For "
                                                  "Importing ?"),
                               hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) == hv::ui::mrYes)
          actImportArrestCharges->execute();
        else
          hv::ui::informationBox(QStringLiteral("You have selected not to import now. If you want to import later, you "
                                                "\r\ncan press the [Import Arrest Reports] button'"));
      }
    } else {
      actImportArrestCharges->setText(xiImportOffenseChrgs == 1 ? QStringLiteral("N/A")
                                                                : QStringLiteral("No Arrest Charges"));
      if (progress) {
        progress->close();
        frmJail_Progress = nullptr;
        progress.reset();
      }
      if (in && xiImportOffenseChrgs == 0) hv::ui::informationBox(QStringLiteral("No Arrest Reports Found !"));
    }
  } catch (const std::exception &e) {
    if (progress) frmJail_Progress = nullptr;
    LogError(QStringLiteral("CheckIfAnyArrestReport"), e);
  }
  if (progress) frmJail_Progress = nullptr;
}

void TfraCases::actScanArrestReportsExecute() {
  if (hv::ui::messageDlg(QStringLiteral("Do you want to continue with arrest reports scanning?"),
                         hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes)
    return;
  CheckIfAnyArrestReport(dm().xsKRMNINO, QStringLiteral("IN"));
}

void TfraCases::actImportArrestChargesExecute() {
  RequireCaseNotHeldElsewhere();
  if (SaveCaseRecord()) GoImportCharges();
}

void TfraCases::GoImportCharges() {
  TdtmKarrow &d = dm();
  try {
    QString message;
    if (d.CaseCloseOrCancel(message))
      hv::ui::warningBox(message);
    else
      ViewArrestReportsList();
    if (d.qryCharges.active()) d.qryCharges.refresh();
    RefreshAndRelocate(&d.qryCases);
    if (d.qryVictims.active()) d.qryVictims.refresh();
  } catch (const std::exception &e) {
    LogError(QStringLiteral("GoImportCharges"), e);
  }
}

// ------------------------------------------------------------ spell check

void TfraCases::actSpellCheckExecute() {
  // The user's spelling folder, with the dictionary files in place.
  QString editorText;
  QWidget *editor = nullptr;
  bool writable = false;
  TdtmKarrow &d = dm();
  switch (pgctrlCaseRecordEdit->currentIndex()) {
    case 1:
      editorText = text(d.qryCases, "BONDCONDCOMMENTS");
      editor = dbmemBondCondComments;
      writable = !dbmemBondCondComments->editorReadOnly() && gbBond->isEnabled();
      break;
    case 3:
      editorText = text(d.qryKRDispo, "DISPOCOMMENTS");
      editor = dbmemDispoComments;
      writable = pnlDispositionRecord->isEnabled();
      break;
    case 4:
      editorText = text(d.qryVictims, "MESSAGE");
      editor = dbmemVictimMessage;
      writable = pnlVictimRecord->isEnabled() && !dbmemVictimMessage->editorReadOnly();
      break;
    case 5:
      editorText = text(d.qryCases, "COMMENTS");
      editor = dbmemComments;
      writable = !dbmemComments->editorReadOnly();
      break;
    default: return;
  }
  if (editorText.isEmpty()) {
    hv::ui::informationBox(QStringLiteral("There are no comments to spell check."));
    return;
  }
  if (!writable || !dtmSpellCheck || !dtmSpellCheck->Engine()) return;
  dtmSpellCheck->InitializeSpellChecker(d.xsKRUserName, editor);
  hv::ui::SpellCheckDialog dialog(dtmSpellCheck->Engine(), editor, this);
  dialog.exec();
}

// ------------------------------------------------------------------- tabs

void TfraCases::TabChanging(int from, int to, bool &allow) {
  Q_UNUSED(to);
  allow = true;
  if (HoldOnCaseLevel()) {
    hv::ui::informationBox(kCaseLevelRequired);
    allow = false;
    return;
  }
  if (from == 3 && DispositionOfficerMissing(true)) allow = false;
}

void TfraCases::TabChanged(int index) {
  if (FTabGuard) return;
  bool allow = true;
  if (index != FCurrentTab) TabChanging(FCurrentTab, index, allow);
  if (!allow) {
    FTabGuard = true;
    pgctrlCaseRecordEdit->setCurrentIndex(FCurrentTab);
    FTabGuard = false;
    if (FCurrentTab == 3) dblcEntryByOff->setFocus();
    return;
  }
  FCurrentTab = index;
  TdtmKarrow &d = dm();
  if (index == 4) {
    // A victim being edited stays as typed, for its own save or cancel.
    if (d.qryVictims.active() && !editing(d.qryVictims)) d.qryVictims.refresh();
    showVictimPanel();
  }
  if (index == 1) {
    d.xsKRCASENO = text(d.qryCases, "CASENO");
    if (!d.xbCaseBond) BondSideSteps();
    ShowBondPaidBy();
  }
  Action::updateAll();
}

void TfraCases::MemoEntered(QWidget *memo) {
  FMemoHasFocus = true;
  DataSet &c = dm().qryCases;
  if ((memo == dbmemComments && !dbmemComments->editorReadOnly()) ||
      (memo == dbmemBondCondComments && gbBond->isEnabled()))
    if (hasRow(c) && !editing(c) && !c.readOnly()) Guarded("MemoEntered", [&c] { c.edit(); });
}

void TfraCases::MemoLeft() { FMemoHasFocus = false; }

// ------------------------------------------------------------------ errors

void TfraCases::Guarded(const char *name, const std::function<void()> &run) {
  hv::inmatedetails::GuardedHandler(QStringLiteral("TfraCases.") + QLatin1String(name), run);
}

void TfraCases::LogError(const QString &procedure, const std::exception &e) {
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfraCases.") + procedure);
}

void TfraCases::Audit(const QString &table, const QString &note, int event, const QString &key3) {
  WriteCaseAudit(key3.isEmpty() ? text(dm().qryCases, "CASENO") : key3, note, table, TnvTransEventType(event));
}
