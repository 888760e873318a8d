#include "record_details/cases/fmKRCharges.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include "booking_data/dmJailGetNextNumber.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/toggleflag.h"
#include "foundation/dialogs/choicedialogs.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/spelling/spellcheck.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formposition.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "record_details/cases/casesinternal.h"

using namespace cases_detail;
using hv::db::DataSet;
using hv::ui::Action;

namespace {

bool sharedBool(const char *group, const char *key, bool def) {
  return dtmSharedINI ? dtmSharedINI->GetBooleanValue(QLatin1String(group), QLatin1String(key), def) : def;
}

void warn(const std::exception &e, const QString &procedure) {
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: ") + procedure);
}

}  // namespace

TfrmKRCharges::TfrmKRCharges(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmKRCharges"));
  // A record's window: Enter in a field runs none of its commands.
  setWithoutDefaultButton();
  resize(hv::ui::sizeWithinScreen(this, QSize(1024, 740)));
  TdtmKarrow &d = dm();
  DataSet *q = &d.qryCharges;
  auto *h = new QHBoxLayout(this);
  pgcCharges = new QTabWidget(this);
  pgcCharges->setObjectName(QStringLiteral("pgcCharges"));
  tsChargeRecord = new QWidget;
  auto *rv = new QVBoxLayout(tsChargeRecord);
  gbChargeInfo = new QGroupBox(QStringLiteral("Charge Info"), tsChargeRecord);
  gbChargeInfo->setObjectName(QStringLiteral("gbChargeInfo"));
  gbChargeInfo->setEnabled(false);
  auto *g = new QGridLayout(gbChargeInfo);
  int row = 0;
  auto edit = [this, q, g, &row](const char *caption, const char *field, const char *name, bool readOnly) {
    auto *e = new hv::ui::DBEdit(gbChargeInfo);
    e->setObjectName(QLatin1String(name));
    e->setDataSet(q);
    e->setDataField(QLatin1String(field));
    e->setEditorReadOnly(readOnly);
    g->addWidget(new QLabel(QLatin1String(caption), gbChargeInfo), row, 0);
    g->addWidget(e, row, 1);
    ++row;
    return e;
  };
  dbedtFSN = edit("Charge No:", "FSN", "dbedtFSN", true);
  dbedtFSDesc = edit("Charge Description:", "FSDESC", "dbedtFSDesc", true);
  dbedtChargeCode = edit("Charge Code:", "FCICCODEV", "dbedtChargeCode", true);
  dbedtAON = edit("AON", "AON", "dbedtAON", true);
  dbedtACL = edit("Arrest Charge Level:", "ACL", "dbedtACL", true);
  lblACLDesc = new QLabel(gbChargeInfo);
  lblACLDesc->setObjectName(QStringLiteral("lblACLDesc"));
  lblACLDesc->hide();
  dbedtACD = edit("Arrest Charge Degree:", "ACD", "dbedtACD", true);
  lblACDDesc = new QLabel(gbChargeInfo);
  lblACDDesc->setObjectName(QStringLiteral("lblACDDesc"));
  lblACDDesc->hide();
  auto combo = [this, q, g, &row](const char *caption, const char *field, const char *name, DataSet *table,
                                  const char *lookupField, const char *descField) {
    auto *c = new hv::ui::DBLookupCombo(gbChargeInfo);
    c->setObjectName(QLatin1String(name));
    if (table) c->setLookupTable(table);
    c->setLookupField(QLatin1String(lookupField));
    c->setSelected({hv::ui::DataColumn(QLatin1String(lookupField), 10), hv::ui::DataColumn(QLatin1String(descField), 30)});
    c->setDataSet(q);
    c->setDataField(QLatin1String(field));
    g->addWidget(new QLabel(QLatin1String(caption), gbChargeInfo), row, 0);
    g->addWidget(c, row, 1);
    ++row;
    return c;
  };
  dblcGOC = combo("General Code:", "GOC", "dblcGOC", dtmJAILCFG ? &dtmJAILCFG->tblCFGGOC : nullptr, "GOC", "DESCRIPTION");
  dbedtGOCDesc = edit("", "GOCDESC", "dbedtGOCDesc", true);
  dbedtCounts = edit("Counts:", "COUNTS", "dbedtCounts", false);
  dbedtCounts->installEventFilter(this);
  dblcStatus = combo("Status:", "CHRGDISPO", "dblcStatus", dtmJAILCFG ? &dtmJAILCFG->tblCFGCHRST : nullptr,
                     "CHARGE_STATUS_CODE", "CHARGE_STATUS_DESC");
  dbedtStatusDesc = edit("", "STATUSDESC", "dbedtStatusDesc", true);
  dbedtBondAmount = edit("Bond Amount:", "BONDCHARGEAMOUNT", "dbedtBondAmount", false);
  ShowAsMoney(dbedtBondAmount);
  connect(dbedtBondAmount, &hv::ui::DBEdit::exited, this, [this] {
    hv::ui::runGuarded([this] {
      if (dm().qryCharges.fieldByName(QStringLiteral("BONDCHARGEAMOUNT")).asFloat() < FStoredBond)
        hv::ui::warningBox(QStringLiteral("Bond amount has been decreased."));
    });
  });
  auto check = [this, q](const char *caption, const char *field, const char *name) {
    auto *b = new hv::ui::DBCheckBox(QLatin1String(caption), gbChargeInfo);
    b->setObjectName(QLatin1String(name));
    b->setDataSet(q);
    b->setDataField(QLatin1String(field));
    return b;
  };
  auto *checks = new QHBoxLayout;
  dbchkDV = check("Domestic Violence:", "DV", "dbchkDV");
  dbchkHC = check("Hate Crime:", "HC", "dbchkHC");
  dbchkExcludeFromLivescan = check("Exclude from Livescan", "ExcludeFromLiveScan", "dbchkExcludeFromLivescan");
  for (QWidget *w : {static_cast<QWidget *>(dbchkDV), static_cast<QWidget *>(dbchkHC),
                     static_cast<QWidget *>(dbchkExcludeFromLivescan)})
    checks->addWidget(w);
  // The label works under the rights as soon as the window shows, before
  // (and without) Edit: it lives outside the charge's group.
  lblPublicRecord = new QLabel(QStringLiteral("Public Record"), tsChargeRecord);
  lblPublicRecord->setObjectName(QStringLiteral("lblPublicRecord"));
  lblPublicRecord->setToolTip(QStringLiteral("Double Click Set Record Public or Not"));
  lblPublicRecord->setAlignment(Qt::AlignCenter);
  lblPublicRecord->setMinimumWidth(140);
  lblPublicRecord->installEventFilter(this);
  lblPublicRecord->setEnabled(false);
  checks->addStretch(1);
  g->addLayout(checks, row++, 0, 1, 2);
  connect(dbchkExcludeFromLivescan, &QCheckBox::clicked, this, [this] {
    hv::ui::runGuarded([this] {
      DataSet &c = dm().qryCases;
      // A case held view-only (no right, or another workstation holds it:
      // told once already) keeps its own box.
      if (!dbchkExcludeFromLivescan->isChecked() || (!editing(c) && c.readOnly())) return;
      // The case's box is cleared as the case window showed it, and the
      // case's edit rests on the bond a later save asks about as shown: a
      // case another workstation excluded (or cleared), or whose bond it
      // changed, since is told once and shown as stored, and the tick is
      // given up with it.
      if (!EditAsShown(c, {QStringLiteral("ExcludeFromLivescan"), QStringLiteral("BONDLEO"), QStringLiteral("BONDJUD"),
                           QStringLiteral("BONDNONE"), QStringLiteral("BONDLEOAMOUNT"),
                           QStringLiteral("BONDJUDGEAMOUNT"), QStringLiteral("BONDAMOUNT")})) {
        set(dm().qryCharges, "ExcludeFromLiveScan", false);
        return;
      }
      set(c, "ExcludeFromLivescan", false);
    });
  });
  // A code taken from the list brings its description along; a list left
  // without a pick, or a pick the charge refused (another workstation
  // changed it meanwhile: told, the stored code shown again), changes
  // nothing and the description stored stays.
  dblcGOC->link().setAlsoWrites({QStringLiteral("GOCDESC")});
  dblcStatus->link().setAlsoWrites({QStringLiteral("STATUSDESC")});
  connect(dblcGOC, &hv::ui::DBLookupCombo::closeUp, this, [this](bool picked) {
    if (!picked) return;
    hv::ui::runGuarded([this] {
      DataSet &ch = dm().qryCharges;
      if (!editing(ch)) ch.edit();
      set(ch, "GOCDESC",
          dblcGOC->currentText().trimmed().isEmpty() || !dtmJAILCFG ? QString()
                                                                    : text(dtmJAILCFG->tblCFGGOC, "DESCRIPTION"));
    });
  });
  connect(dblcStatus, &hv::ui::DBLookupCombo::closeUp, this, [this](bool picked) {
    if (!picked) return;
    hv::ui::runGuarded([this] {
      DataSet &ch = dm().qryCharges;
      if (!editing(ch)) ch.edit();
      set(ch, "STATUSDESC",
          dblcStatus->currentText().trimmed().isEmpty() || !dtmJAILCFG
              ? QString()
              : text(dtmJAILCFG->tblCFGCHRST, "CHARGE_STATUS_DESC"));
    });
  });
  rv->addWidget(gbChargeInfo);
  auto *bh = new QHBoxLayout;
  btnSelectCharge = new QPushButton(QStringLiteral("Select Charge"), tsChargeRecord);
  btnSelectCharge->setObjectName(QStringLiteral("btnSelectCharge"));
  btnAddAnotherCharge = new QPushButton(QStringLiteral("Add Another Charge"), tsChargeRecord);
  btnAddAnotherCharge->setObjectName(QStringLiteral("btnAddAnotherCharge"));
  btnSelectCharge->setEnabled(false);
  btnAddAnotherCharge->setEnabled(false);
  connect(btnSelectCharge, &QPushButton::clicked, this, [this] { hv::ui::runGuarded([this] { PickStatute(); }); });
  connect(btnAddAnotherCharge, &QPushButton::clicked, this,
          [this] { hv::ui::runGuarded([this] { AddAnotherCharge(); }); });
  bh->addWidget(btnSelectCharge);
  bh->addWidget(btnAddAnotherCharge);
  bh->addSpacing(20);
  bh->addWidget(lblPublicRecord);
  bh->addStretch(1);
  rv->addLayout(bh);
  rv->addWidget(new QLabel(QStringLiteral(" You Can View Items While You Add Them Above"), tsChargeRecord));
  dbgCaseCharges = new hv::ui::DataGrid(tsChargeRecord);
  dbgCaseCharges->setObjectName(QStringLiteral("dbgCaseCharges"));
  dbgCaseCharges->setColumns({{QStringLiteral("PublicRecord"), 6, QStringLiteral("Public")},
                              {QStringLiteral("FSN"), 12, QStringLiteral("Statute")},
                              {QStringLiteral("FCICCODEV"), 10, QStringLiteral("Charge Code")},
                              {QStringLiteral("FSDESC"), 36, QStringLiteral("Charge Description")},
                              {QStringLiteral("DV"), 5, QStringLiteral("DV ?")},
                              {QStringLiteral("HC"), 5, QStringLiteral("HC ?")},
                              {QStringLiteral("COUNTS"), 6, QStringLiteral("Counts")}});
  dbgCaseCharges->onCalcCellColors = [](hv::ui::DataGrid &, const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
    if (cell.fieldName == QLatin1String("PublicRecord") && flag(dm().qryCharges, "PublicRecord"))
      style.background = clLime;
  };
  dbgCaseCharges->setDataSet(q);
  dbgCaseCharges->setFocusPolicy(Qt::NoFocus);
  // Moving to another charge saves the one being edited as Save So Far
  // does (every check, its audit row, the case's bond); a refused save
  // keeps the row.
  dbgCaseCharges->onBeforeRowChange = [this](hv::ui::DataGrid &) {
    SaveRecord();
    return !Editing();
  };
  connect(dbgCaseCharges, &hv::ui::DataGrid::currentRowChanged, this, [this] { ShowPublicRecordState(); });
  // The charge read again as stored (the edit's read, another workstation
  // having changed it) shows its flag at once, as the bound boxes do.
  connect(q, &DataSet::rowChanged, this, [this] { ShowPublicRecordState(); });
  rv->addWidget(dbgCaseCharges, 1);
  pgcCharges->addTab(tsChargeRecord, QStringLiteral("Charge Record"));
  tsChargeComments = new QWidget;
  auto *cv = new QVBoxLayout(tsChargeComments);
  dbmemComments = new hv::ui::DBMemo(tsChargeComments);
  dbmemComments->setObjectName(QStringLiteral("dbmemComments"));
  dbmemComments->setDataSet(q);
  dbmemComments->setDataField(QStringLiteral("COMMENTS"));
  dbmemComments->setEditorReadOnly(true);
  dbmemComments->installEventFilter(this);
  cv->addWidget(dbmemComments);
  pgcCharges->addTab(tsChargeComments, QStringLiteral("Charge Comments"));
  connect(pgcCharges, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 0) SetACL_ACD_Desc();
  });
  h->addWidget(pgcCharges, 1);

  auto *panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("pnlChargeButtons"));
  auto *pv = new QVBoxLayout(panel);
  auto make = [this, panel, pv](Action *&a, const QString &caption, const char *name, std::function<void()> run) {
    a = new Action(caption, this);
    a->setObjectName(QLatin1String(name));
    a->setOnExecute([run] { hv::ui::runGuarded(run); });
    a->setOnUpdate([this] { updateActions(); });
    auto *b = new hv::ui::ActionButton(a, panel);
    b->setObjectName(QStringLiteral("btn") + QLatin1String(name).mid(3));
    b->setMinimumSize(140, 40);
    pv->addWidget(b);
    return b;
  };
  make(actEditChargeRecord, QStringLiteral("&Edit Charge Record"), "actEditChargeRecord", [this] {
    if (!MayChange()) return;
    gbChargeInfo->setEnabled(true);
    btnSelectCharge->setEnabled(true);
    btnAddAnotherCharge->setEnabled(true);
    dbmemComments->setEditorReadOnly(false);
    if (pgcCharges->currentWidget() == tsChargeComments)
      dbmemComments->setFocus();
    else
      btnSelectCharge->setFocus();
  });
  make(actSaveSoFar, QStringLiteral("&Save So Far"), "actSaveSoFar", [this] { SaveRecord(); });
  btnCancel = make(actCancel, QStringLiteral("Cancel"), "actCancel", [this] { done(hv::ui::mrCancel); });
  // Esc presses Cancel, except while the comments have the focus.
  setCancelButton(btnCancel);
  make(actSaveAndExit, QStringLiteral("Save And E&xit"), "actSaveAndExit", [this] {
    SaveRecord();
    if (!FSaveRefused) done(hv::ui::mrOk);
  });
  make(actSpellCheck, QStringLiteral("Spell Chec&k"), "actSpellCheck", [this] {
    if (text(dm().qryCharges, "COMMENTS").isEmpty()) {
      hv::ui::informationBox(QStringLiteral("There are no comments to spell check."));
      return;
    }
    if (dbmemComments->editorReadOnly() || !dtmSpellCheck || !dtmSpellCheck->Engine()) return;
    hv::ui::SpellCheckDialog dialog(dtmSpellCheck->Engine(), dbmemComments, this);
    dialog.exec();
  });
  actSaveSoFar->setEnabled(false);
  actSaveAndExit->setEnabled(false);
  pv->addStretch(1);
  h->addWidget(panel);
  mnuStatute = new QAction(QStringLiteral("Statute"), this);
  mnuStatute->setObjectName(QStringLiteral("mnuStatute"));
  mnuStatute->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuStatute->setShortcutContext(Qt::WindowShortcut);
  connect(mnuStatute, &QAction::triggered, this, [this] {
    hv::ui::runGuarded([this] {
      if (gbChargeInfo->isEnabled()) PickStatute();
    });
  });
  addAction(mnuStatute);

  if (dtmJAILCFG) {
    for (DataSet *t : {static_cast<DataSet *>(&dtmJAILCFG->tblCFGCHRST), static_cast<DataSet *>(&dtmJAILCFG->tblFSS_AFIS),
                       static_cast<DataSet *>(&dtmJAILCFG->tblCFGGOC)}) {
      if (t->active())
        t->refresh();
      else
        t->open();
    }
  }
  ShowPublicRecordState();
  // A charge another workstation deleted meanwhile: the first edit that
  // finds it gone tells the officer (its own error); the charge is then
  // only shown, and the editor closes so that the case window reads its
  // charges again.
  dm().qryCharges.onRowGone = [this](const hv::db::RowNotChangedError &) {
    if (FChargeGone) return;
    FChargeGone = true;
    FGoneHold.hold({&dm().qryCharges}, QStringLiteral("another workstation has deleted it"));
    QMetaObject::invokeMethod(this, [this] { done(hv::ui::mrCancel); }, Qt::QueuedConnection);
  };
}

TfrmKRCharges::~TfrmKRCharges() {
  dm().qryCharges.onRowGone = nullptr;
  FGoneHold.release();
}

bool TfrmKRCharges::Editing() const { return editing(dm().qryCharges); }

bool TfrmKRCharges::MayChange() const { return MayChangeCharges() && !dm().qryCharges.viewOnly(); }

void TfrmKRCharges::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  TdtmKarrow &d = dm();
  setWindowTitle(QStringLiteral("Charge # [") + d.xsKRCHARGENO.trimmed() + QStringLiteral("] / Inmate: [") +
                 d.xsInmateFullName + QStringLiteral("] Book No # [") + d.xsKRNO + QStringLiteral(" ]"));
  if (dtmSpellCheck) dtmSpellCheck->InitializeSpellChecker(d.xsKRUserName, dbmemComments);
  lblPublicRecord->setEnabled(MayChange() && fa(d.xsMakeRecordPublic));
  FStoredBond = d.qryCharges.active() && !d.qryCharges.isEmpty()
                    ? d.qryCharges.fieldByName(QStringLiteral("BONDCHARGEAMOUNT")).asFloat()
                    : 0;
  SetACL_ACD_Desc();
  ShowPublicRecordState();
  updateActions();
}

void TfrmKRCharges::updateActions() {
  const bool may = MayChange();
  if (!may && (gbChargeInfo->isEnabled() || lblPublicRecord->isEnabled())) {
    // Held for viewing only meanwhile (a lock refused to a box of this
    // window, told once): nothing of the charge takes input any more.
    gbChargeInfo->setEnabled(false);
    btnSelectCharge->setEnabled(false);
    btnAddAnotherCharge->setEnabled(false);
    dbmemComments->setEditorReadOnly(true);
    lblPublicRecord->setEnabled(false);
  }
  actEditChargeRecord->setEnabled(may);
  actSaveSoFar->setEnabled(may);
  actSaveAndExit->setEnabled(may);
  actSpellCheck->setEnabled(Editing() && pgcCharges->currentWidget() == tsChargeComments);
}

QString TfrmKRCharges::LevelText(const QString &acl) {
  const QString a = acl.trimmed().toUpper();
  return a == QLatin1String("F") ? QStringLiteral("FELONY") : a == QLatin1String("M") ? QStringLiteral("MISDEMEANOR") : QString();
}

QString TfrmKRCharges::DegreeText(const QString &acd) {
  const QString a = acd.trimmed().toUpper();
  if (a == QLatin1String("A")) return QStringLiteral("FIRST DEGREE");
  if (a == QLatin1String("B")) return QStringLiteral("SECOND DEGREE");
  if (a == QLatin1String("C")) return QStringLiteral("THIRD DEGREE");
  return {};
}

void TfrmKRCharges::SetACL_ACD_Desc() {
  DataSet &ch = dm().qryCharges;
  lblACLDesc->setText(LevelText(text(ch, "ACL")));
  lblACDDesc->setText(DegreeText(text(ch, "ACD")));
}

void TfrmKRCharges::ShowPublicRecordState() {
  const bool pub = flag(dm().qryCharges, "PublicRecord");
  lblPublicRecord->setText(pub ? QStringLiteral("Public Record") : QStringLiteral("Not Public Record"));
  lblPublicRecord->setStyleSheet(QStringLiteral("font-size: 10pt; background: %1;")
                                     .arg(pub ? clLime.name() : clSilver.name()));
}

bool TfrmKRCharges::eventFilter(QObject *watched, QEvent *event) {
  if (watched == lblPublicRecord && event->type() == QEvent::MouseButtonDblClick && lblPublicRecord->isEnabled()) {
    hv::ui::runGuarded([this] {
      TdtmKarrow &d = dm();
      DataSet &ch = d.qryCharges;
      if (!hasRow(ch) && !editing(ch)) return;
      if (!SetOppositeOfShown(ch, QStringLiteral("PublicRecord"), ShownFlag(ch, QStringLiteral("PublicRecord")))) {
        ShowPublicRecordState();
        return;
      }
      PostChargeWithAudit(QString());
      ShowPublicRecordState();
    });
    return true;
  }
  if (watched == dbedtCounts && event->type() == QEvent::FocusOut) dbedtCounts->setStyleSheet(QString());
  if (watched == dbmemComments && event->type() == QEvent::FocusIn) setCancelButton(nullptr);
  if (watched == dbmemComments && event->type() == QEvent::FocusOut) setCancelButton(btnCancel);
  return TOrnThemeForm::eventFilter(watched, event);
}

bool TfrmKRCharges::ChargeExistsOnCase(const QString &bookNo, const QString &caseNo, const QString &fsn) {
  TdtmKarrow &d = dm();
  // The charge's own saved row is left out: re-picking its statute is no
  // duplicate.
  OpenScratchQuery(d.qryGeneric,
                   QStringLiteral("Select ChargeNo \nfrom KRCharge\nwhere BookNo = :bookNo\nand CaseNo = :caseNo\nand "
                                  "FSN = :fsn\nand ChargeNo <> :chargeNo"),
                   {{QStringLiteral("bookNo"), bookNo},
                    {QStringLiteral("caseNo"), caseNo},
                    {QStringLiteral("fsn"), fsn},
                    {QStringLiteral("chargeNo"), text(d.qryCharges, "CHARGENO")}});
  const bool exists = !d.qryGeneric.isEmpty();
  d.qryGeneric.close();
  return exists;
}

bool TfrmKRCharges::ApplyStatute(const QString &fsn, const QString &desc, const QString &code, const QString &chargeNum,
                                 const QString &acl, const QString &acd, const QString &aon) {
  TdtmKarrow &d = dm();
  DataSet &ch = d.qryCharges;
  if (!sharedBool("Booking", "AllowDuplicateChargesOnCase", true) &&
      ChargeExistsOnCase(text(bookingRow(), "BOOKNO"), text(ch, "CASENO"), fsn)) {
    hv::ui::warningBox(QStringLiteral("This Charge has already been added to this Case.\r\nPlease choose another Charge."));
    return false;
  }
  // The pick replaces the statute the editor shows: a charge another
  // workstation gave another statute (or level, degree, code) since is
  // told once and read again, and nothing is picked.
  static const QStringList kStatuteColumns{QStringLiteral("FSN"),          QStringLiteral("FSDESC"), QStringLiteral("FCICCODEV"),
                                           QStringLiteral("CHARGECATNUM"), QStringLiteral("ACL"),    QStringLiteral("ACD"),
                                           QStringLiteral("AON")};
  if (!editing(ch) && !EditAsShown(ch, kStatuteColumns)) {
    SetACL_ACD_Desc();
    return false;
  }
  set(ch, "FSN", fsn);
  set(ch, "FSDESC", desc);
  set(ch, "FCICCODEV", code);
  set(ch, "CHARGECATNUM", chargeNum);
  set(ch, "ACL", acl);
  set(ch, "ACD", acd);
  set(ch, "AON", aon);
  SetACL_ACD_Desc();
  return true;
}

bool TfrmKRCharges::PickStatute() {
  if (!dtmJAILCFG) return false;
  DataSet &statutes = dtmJAILCFG->tblFSS_AFIS;
  if (!statutes.active()) statutes.open();
  statutes.first();
  hv::ui::LookupDialog dialog(this);
  dialog.setObjectName(QStringLiteral("dlgSelectCharge"));
  dialog.setWindowTitle(QStringLiteral("Select A Charge"));
  dialog.setDataSet(&statutes);
  dialog.setColumns({{QStringLiteral("FSN"), 14, QStringLiteral("Charge")},
                     {QStringLiteral("FCICCODEV"), 10, QStringLiteral("Charge Code")},
                     {QStringLiteral("FSDESC"), 50, QStringLiteral("Charge Description")}});
  dialog.setUpperCaseSearch(true);
  if (!dialog.execute()) return false;
  return ApplyStatute(text(statutes, "FSN"), text(statutes, "FSDESC"), text(statutes, "FCICCODEV"),
                      text(statutes, "CHARGENUM"), text(statutes, "ACL"), text(statutes, "ACD"), text(statutes, "AON"));
}

void TfrmKRCharges::SaveRecord() {
  TdtmKarrow &d = dm();
  DataSet &ch = d.qryCharges;
  DataSet &c = d.qryCases;
  FSaveRefused = false;
  auto refuse = [&](QWidget *focus) {
    FSaveRefused = true;
    setResult(0);
    if (focus) focus->setFocus();
  };
  bool casePosted = false;
  // The case's columns this save set from the officer's answers to its
  // questions: they rest on the case as it was shown when he answered.
  QStringList answered;
  try {
    if (BookingIniProvider::GetChargeCountsAreMandatory() && text(ch, "COUNTS").trimmed().isEmpty()) {
      hv::ui::warningBox(QStringLiteral("Charge counts are mandatory."));
      dbedtCounts->setStyleSheet(QStringLiteral("background: yellow;"));
      refuse(dbedtCounts);
      return;
    }
    if (!editing(ch)) return;
    // A charge is counted once or more.
    if (!ch.fieldByName(QStringLiteral("COUNTS")).isNull() && ch.fieldByName(QStringLiteral("COUNTS")).asInteger() < 1) {
      hv::ui::warningBox(QStringLiteral("Counts must be 1 or more."));
      refuse(dbedtCounts);
      return;
    }
    // A negative bond, or one the column cannot hold, is refused as the
    // case's own bond amounts are.
    if (!MoneyFieldsFit(ch, {{"BONDCHARGEAMOUNT", QStringLiteral("Bond Amount")}})) {
      refuse(dbedtBondAmount);
      return;
    }
    const QString caseNo = text(ch, "CASENO");
    // The case's charge bonds as they will be once this charge is stored:
    // the charge and the case's bond are then written together.
    OpenScratchQuery(d.qryGetTotalFinesAndBonds, d.qryGetTotalFinesAndBonds.sqlText(),
                     {{QStringLiteral("BOOKNO"), text(bookingRow(), "BOOKNO")}, {QStringLiteral("CASENO"), caseNo}});
    double totalBonds = d.qryGetTotalFinesAndBonds.fieldByName(QStringLiteral("TotalBonds")).asFloat();
    d.qryGetTotalFinesAndBonds.close();
    // The charges' bonds as stored before this save.
    const double storedTotal = totalBonds;
    if (ch.state() == hv::db::DataSetState::Edit) {
      OpenScratchQuery(d.qryGeneric, QStringLiteral("Select BONDCHARGEAMOUNT From KRCHARGE Where UNIQUEKEY = :UniqueKey"),
                       {{QStringLiteral("UniqueKey"), text(ch, "UNIQUEKEY")}});
      if (!d.qryGeneric.isEmpty()) totalBonds -= d.qryGeneric.fieldByName(QStringLiteral("BONDCHARGEAMOUNT")).asFloat();
      d.qryGeneric.close();
    }
    totalBonds += ch.fieldByName(QStringLiteral("BONDCHARGEAMOUNT")).asFloat();
    // The case's bond follows that total: one it could not hold is refused
    // before anything is asked or stored.
    if (!MoneyFits(totalBonds)) {
      hv::ui::informationBox(QStringLiteral("The bond amounts of this case's charges would total ") +
                             MoneyText(totalBonds) + QStringLiteral("; a case's bond can be at most ") +
                             LargestMoneyText() + QStringLiteral("."));
      refuse(dbedtBondAmount);
      return;
    }
    // The case's bond is set or followed only where the case may be
    // changed. A case this window holds view-only (another workstation held
    // it, told once already) cannot take its bond along: a charge whose
    // save would set or change the case's bond is not stored alone, and
    // the officer keeps his values.
    const bool caseChangeable = editing(c) || !c.readOnly();
    if (!caseChangeable) {
      const bool bondSet = flag(c, "BONDLEO") || flag(c, "BONDJUD");
      const char *side = flag(c, "BONDLEO") ? "BONDLEOAMOUNT" : flag(c, "BONDJUD") ? "BONDJUDGEAMOUNT" : nullptr;
      const bool wouldAsk = !bondSet && qRound64(totalBonds * 100) != 0;
      const bool wouldFollow = bondSet && qRound64(totalBonds) != 0 && totalBonds > 0 && side &&
                               qRound64(c.fieldByName(QLatin1String(side)).asFloat() * 100) != qRound64(totalBonds * 100);
      if (wouldAsk || wouldFollow) {
        hv::ui::warningBox(QStringLiteral(
            "The case's bond follows its charges' bonds, and this window shows the case view only (another user was "
            "editing it). Nothing was saved: close the case window and open it again to save this charge."));
        refuse(dbedtBondAmount);
        return;
      }
    }
    if (caseChangeable && !flag(c, "BONDLEO") && !flag(c, "BONDJUD") && qRound64(totalBonds * 100) != 0 &&
        hv::ui::messageDlg(QStringLiteral("Case Bond Amount and type have not been set. Do you wish to set now?"),
                           hv::ui::MsgKind::Warning, hv::ui::mbYesNo) == hv::ui::mrYes) {
      const int side = ShowButtonChoiceDialog(QStringLiteral("Bond Selection"),
                                              QStringLiteral("Select the Bond Type for these charges."), 0,
                                              {QStringLiteral(" Leo Bond"), QStringLiteral(" Judge Bond")});
      // The answers rest on a case with no bond set, as it was shown.
      if (!EditAsShown(c, {QStringLiteral("BONDLEO"), QStringLiteral("BONDJUD"), QStringLiteral("BONDLEOAMOUNT"),
                           QStringLiteral("BONDJUDGEAMOUNT")})) {
        refuse(dbedtBondAmount);
        return;
      }
      if (side == 1) {
        d.xbLeoBond = true;
        d.xbJudgeBond = false;
        QInputDialog input(this);
        input.setObjectName(QStringLiteral("dlgLEOBondAuthority"));
        input.setWindowTitle(QStringLiteral("LEO Bond Authority"));
        input.setLabelText(QStringLiteral("Enter Name of LEO Bond Authority"));
        // Typed by the officer: never cut, as every typed value.
        if (input.exec() == QDialog::Accepted) c.fieldByName(QStringLiteral("BONDLEOAUTH")).setValue(input.textValue());
        set(c, "BONDLEOAMOUNT", totalBonds);
        set(c, "BONDLEO", true);
        set(c, "BONDJUD", false);
        answered << QStringLiteral("BONDLEOAUTH") << QStringLiteral("BONDLEOAMOUNT") << QStringLiteral("BONDLEO")
                 << QStringLiteral("BONDJUD");
      } else if (side == 2) {
        d.xbJudgeBond = true;
        d.xbLeoBond = false;
        if (dtmJAILCFG) {
          hv::ui::LookupDialog judges(this);
          judges.setObjectName(QStringLiteral("dlgSelectJudge"));
          judges.setWindowTitle(QStringLiteral("select a Judge"));
          judges.setDataSet(&dtmJAILCFG->tblCFGJUDGE);
          judges.setColumns({{QStringLiteral("JUDGE"), 20, QStringLiteral("Judge")}});
          if (judges.execute()) set(c, "BONJUDNAME", text(dtmJAILCFG->tblCFGJUDGE, "JUDGE"));
        }
        set(c, "BONDJUDGEAMOUNT", totalBonds);
        set(c, "BONDLEO", false);
        set(c, "BONDJUD", true);
        answered << QStringLiteral("BONJUDNAME") << QStringLiteral("BONDJUDGEAMOUNT") << QStringLiteral("BONDLEO")
                 << QStringLiteral("BONDJUD");
      }
    }
    // The case's bond follows its charges' (never below 0).
    if (caseChangeable && qRound64(totalBonds) != 0 && totalBonds > 0 && (flag(c, "BONDLEO") || flag(c, "BONDJUD"))) {
      // The amount followed is the one the case showed when the officer
      // was asked: changed elsewhere since, the save is refused (told
      // once, the case read again) and the next save asks again.
      // A case whose bond agreed with its charges' bonds as stored (or
      // whose charges had none) follows them without the question. That
      // is worked out here, on each save, from the case as this window
      // shows it now (read again after a refusal): never taken from an
      // earlier save or an earlier visit of the case window, after which
      // another workstation may have set a bond of its own.
      auto follow = [&](const char *field) {
        const double amount = c.fieldByName(QLatin1String(field)).asFloat();
        d.xbCaseBond = CaseBondAgreesWithCharges(amount, storedTotal);
        if (qRound64(amount * 100) == qRound64(totalBonds * 100)) return true;
        if (d.xbCaseBond ||
            hv::ui::messageDlg(QStringLiteral("Synchonize bond amount totals??"), hv::ui::MsgKind::Warning,
                               hv::ui::mbYesNo) == hv::ui::mrYes) {
          if (!EditAsShown(c, {QLatin1String(field), QStringLiteral("BONDLEO"), QStringLiteral("BONDJUD")})) return false;
          set(c, field, totalBonds);
          answered << QLatin1String(field) << QStringLiteral("BONDLEO") << QStringLiteral("BONDJUD");
        }
        return true;
      };
      // The side the case shows now (set elsewhere since the window was
      // opened, the case read again after a refusal, it is the stored one).
      if (!(flag(c, "BONDLEO") ? follow("BONDLEOAMOUNT") : flag(c, "BONDJUD") ? follow("BONDJUDGEAMOUNT") : true)) {
        refuse(dbedtBondAmount);
        return;
      }
    }
    // The charge, its audit row and the case's bond: one transaction.
    PostChargeWithAudit(QString(), [&] {
      if (!editing(c)) return;
      PostCaseWithAudit(QStringLiteral("Save Case Bond - Charge Record Window"));
      casePosted = true;
    });
    // The charge as stored, as the case window shows its case after a
    // save: the save wrote only what the officer changed, and a column
    // another writer changed meanwhile (one that does not wait for the
    // charge's lock) shows as it now stands, in every control and the list.
    if (!editing(ch)) RefreshAndRelocate(&ch);
    FStoredBond = ch.fieldByName(QStringLiteral("BONDCHARGEAMOUNT")).asFloat();
    // Whether the case's amount now matches its charges'.
    const char *side = flag(c, "BONDLEO") ? "BONDLEOAMOUNT" : flag(c, "BONDJUD") ? "BONDJUDGEAMOUNT" : nullptr;
    if (side)
      d.xbCaseBond = qRound64(totalBonds * 100) == 0 ||
                     qRound64(c.fieldByName(QLatin1String(side)).asFloat() * 100) == qRound64(totalBonds * 100);
  } catch (const std::exception &e) {
    if (d.qryGetTotalFinesAndBonds.active()) d.qryGetTotalFinesAndBonds.close();
    if (d.qryGeneric.active()) d.qryGeneric.close();
    if (casePosted) {
      // The case's post went with the rolled-back transaction: the case
      // shows what is stored. The lock its post let go was dropped as the
      // transaction ended (once: a second drop would reach a table that is
      // gone, or another holder's since).
      try {
        RefreshAndRelocate(&c);
      } catch (...) {
      }
    }
    // Refused (the case or the charge changed by another user meanwhile),
    // nothing was saved: the answers given for it are given back, the case
    // showing its bond as stored, so that the next save works the bond out
    // again and asks. The case's other changes (the Livescan tick) stay, in
    // edit under the lock it holds.
    if (!casePosted && !answered.isEmpty() && d.qryCases.state() == hv::db::DataSetState::Edit &&
        dynamic_cast<const hv::db::RowNotChangedError *>(&e)) {
      int kept = 0;
      {
        d.qryCases.SetKeepLock(true);
        const auto letGo = qScopeGuard([&d] { d.qryCases.SetKeepLock(false); });
        try {
          kept = RestOnStoredRow(d.qryCases, answered);
        } catch (...) {
        }
      }
      if (kept == 0) {
        try {
          if (d.qryCases.state() == hv::db::DataSetState::Edit) d.qryCases.cancel();
        } catch (...) {
        }
      }
    }
    FSaveRefused = editing(ch);
    if (FSaveRefused) setResult(0);
    warn(e, QStringLiteral("SaveRecord"));
  }
}

void TfrmKRCharges::CancelRecord() {
  TdtmKarrow &d = dm();
  DataSet &ch = d.qryCharges;
  try {
    // A charge being added (Add Charge, Add Another Charge) was never
    // stored: giving it up writes no cancel row.
    const QString chargeNo = text(ch, "CHARGENO");
    CancelWithItsRow(ch, [&] {
      WriteCaseAudit(text(d.qryCases, "CASENO"), QStringLiteral("Cancel Charge Record ") + chargeNo,
                     QStringLiteral("KRCHARGE"), etCancel);
    });
  } catch (const std::exception &e) {
    warn(e, QStringLiteral("CancelRecord"));
  }
}

void TfrmKRCharges::AddAnotherCharge() {
  TdtmKarrow &d = dm();
  DataSet &ch = d.qryCharges;
  if (editing(ch)) {
    SaveRecord();
    if (editing(ch)) return;
  }
  if (hasRow(ch) && text(ch, "FSN").trimmed().isEmpty()) {
    hv::ui::informationBox(QStringLiteral("You must enter a Charge for this \r\nCharge # : ") + text(ch, "CHARGENO") +
                           QStringLiteral(" before entering another."));
    return;
  }
  try {
    // Asks "Add new CHARGE record?" and appends the charge with its number.
    if (!d.AddCharges()) return;
    lblACLDesc->clear();
    lblACDDesc->clear();
    setWindowTitle(QStringLiteral("CHARGE # ") + d.xsKRCHARGENO);
    FStoredBond = 0;
    PickStatute();
    ShowPublicRecordState();
  } catch (const std::exception &) {
    hv::ui::warningBox(QStringLiteral("Error adding record. Please try again."));
    if (editing(ch)) ch.cancel();
  }
}

void TfrmKRCharges::SetChargesFocus() { btnSelectCharge->setFocus(); }

void TfrmKRCharges::done(int r) {
  if (FClosing) return;
  if (r != hv::ui::mrOk) CancelRecord();
  FClosing = true;
  if (dtmJAILCFG && dtmJAILCFG->tblCFGCHRST.active()) dtmJAILCFG->tblCFGCHRST.close();
  TOrnThemeForm::done(r);
}

int ViewCharges(bool *toldGone) {
  if (toldGone) *toldGone = false;
  return hv::ui::runModalRoutine(QStringLiteral(" / procedure: TfrmKRCharges.ViewCharges"), [toldGone] {
    TfrmKRCharges form;
    // The charge follows the booking as its case does: found released or
    // deleted elsewhere, the window says so in its title.
    TViewOnlyHolds following(&form);
    following.followBooking({&dm().qryCharges}, [] { hv::ui::Action::updateAll(); });
    const int result = form.exec();
    following.release();
    if (toldGone) *toldGone = form.ChargeGone();
    return result;
  });
}
