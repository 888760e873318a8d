#include "record_details/cases/fmKRVictimsList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/spelling/spellcheck.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "record_details/cases/casesinternal.h"

using namespace cases_detail;
using hv::db::DataSet;

namespace {

const QString kJuvenile = QStringLiteral("[JUVENILE]");
// Boxes per line of the record panel: three, so that each value (the
// person and arrest numbers among them) shows whole.
constexpr int kPerRow = 3;

struct Box {
  const char *field;
  const char *caption;
  bool masked;  // shows "[JUVENILE]" for a hidden juvenile (else empty)
};
const Box kBoxes[] = {{"VICECSOID", "Victim MNI No.", true}, {"VICLNAME", "Last Name", true},
                      {"VICFNAME", "First Name", true},      {"VICMNAME", "Middle Name", true},
                      {"ENTRYDATE", "Entry Date", true},     {"ENTRYTIME", "Entry Time", true},
                      {"SSN", "SSN", true},                  {"SEX", "Sex", false},
                      {"RACE", "Race", false},               {"EYES", "Eyes", true},
                      {"HAIR", "Hair", false},               {"HEIGHT", "Height", false},
                      {"WEIGHT", "Weight", false},           {"DOB", "DOB", true},
                      {"AGE", "AGE", false},                 {"HENRY", "Henry", true},
                      {"OCA_ID", "OCA ID", true},            {"SID", "SID", true},
                      {"STATE_ID", "ID State", true},        {"PRINTS", "Prints", true},
                      {"CITIZENSHIP", "Citizen Ship", true}, {"PLACEOFBIRTH", "Place Of Birth", true},
                      {"DRIVERLICENSENO", "Driver License No", true}, {"ADDRESS", "Address", true},
                      {"CITY", "City", false},               {"STATE", "State", false},
                      {"ZIP", "Zip", true},                  {"PHONE", "Phone", true},
                      {"ARRESTNO", "Link To Arrest", true},  {"CASENO", "Link To Case No", false}};

QString phoneText(const QString &digits) {
  QString d;
  for (QChar c : digits)
    if (c.isDigit()) d += c;
  if (d.size() == 10) return QStringLiteral("(%1)%2-%3").arg(d.left(3), d.mid(3, 3), d.mid(6));
  if (d.size() == 7) return QStringLiteral("%1-%2").arg(d.left(3), d.mid(3));
  return digits;
}

}  // namespace

TfrmKRVictimsList::TfrmKRVictimsList(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmKRVictimsList"));
  setWindowTitle(QStringLiteral("All Victims On Inmate Cases"));
  resize(900, 600);
  DataSet *q = &dm().qryVictims;
  auto *v = new QVBoxLayout(this);
  dbgVictims = new hv::ui::DataGrid(this);
  dbgVictims->setObjectName(QStringLiteral("dbgVictims"));
  dbgVictims->setColumns({{QStringLiteral("CASENO"), 10, QStringLiteral("Case No")},
                          {QStringLiteral("VICECSOID"), 14, QStringLiteral("Victim MNI No.")},
                          {QStringLiteral("VICLNAME"), 16, QStringLiteral("Last Name")},
                          {QStringLiteral("VICFNAME"), 14, QStringLiteral("First Name")},
                          {QStringLiteral("RELATIONSHIP"), 14, QStringLiteral("Relationship")}});
  dbgVictims->setMaskHandler([this](const hv::db::Field &field) -> std::optional<QString> {
    if (!Masked()) return std::nullopt;
    return field.fieldName().toUpper() == QLatin1String("CASENO") ? std::nullopt : std::optional<QString>(kJuvenile);
  });
  dbgVictims->setFitColumnsToContents(true);
  dbgVictims->setMaximumHeight(140);
  connect(dbgVictims, &hv::ui::DataGrid::currentRowChanged, this, [this] { showVictim(); });
  v->addWidget(dbgVictims);
  pnlVictim = new QWidget(this);
  pnlVictim->setObjectName(QStringLiteral("pnlVictim"));
  pnlVictim->setEnabled(false);
  auto *g = new QGridLayout(pnlVictim);
  int i = 0;
  for (const Box &b : kBoxes) {
    auto *value = new QLabel(pnlVictim);
    value->setObjectName(QStringLiteral("lbl") + QLatin1String(b.field));
    value->setFrameShape(QFrame::StyledPanel);
    value->setMinimumWidth(110);
    g->addWidget(new QLabel(QLatin1String(b.caption), pnlVictim), i / kPerRow, (i % kPerRow) * 2);
    g->addWidget(value, i / kPerRow, (i % kPerRow) * 2 + 1);
    valueBoxes.append({QLatin1String(b.field), value});
    ++i;
  }
  for (int c = 0; c < kPerRow; ++c) g->setColumnStretch(c * 2 + 1, 1);
  int row = (i + kPerRow - 1) / kPerRow;
  dbchkNotifyOfRelease = new hv::ui::DBCheckBox(QStringLiteral("Notify of Release"), pnlVictim);
  dbchkNotifyOfRelease->setObjectName(QStringLiteral("dbchkNotifyOfRelease"));
  dbchkNotifyOfRelease->setDataSet(q);
  dbchkNotifyOfRelease->setDataField(QStringLiteral("NOTIFYOFREL"));
  g->addWidget(dbchkNotifyOfRelease, row, 0, 1, 2);
  dblcRelationship = new hv::ui::DBLookupCombo(pnlVictim);
  dblcRelationship->setObjectName(QStringLiteral("dblcRelationship"));
  if (dtmJAILCFG) dblcRelationship->setLookupTable(&dtmJAILCFG->tblCfgRelationship);
  dblcRelationship->setLookupField(QStringLiteral("RELATIONSHIP"));
  dblcRelationship->setDataSet(q);
  dblcRelationship->setDataField(QStringLiteral("RELATIONSHIP"));
  g->addWidget(new QLabel(QStringLiteral("Relationship"), pnlVictim), row, 2);
  g->addWidget(dblcRelationship, row, 3);
  row += 3;
  g->addWidget(new QLabel(QStringLiteral("Message To Be Transmitted"), pnlVictim), row, 0, 1, 2);
  dbmemMessage = new hv::ui::DBMemo(pnlVictim);
  dbmemMessage->setObjectName(QStringLiteral("dbmemMessage"));
  dbmemMessage->setDataSet(q);
  dbmemMessage->setDataField(QStringLiteral("MESSAGE"));
  dbmemMessage->setMaximumHeight(80);
  g->addWidget(dbmemMessage, row + 1, 0, 1, 2 * kPerRow);
  v->addWidget(pnlVictim, 1);
  auto *h = new QHBoxLayout;
  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnViewFromMNI = new QPushButton(QStringLiteral("View From MNI"), this);
  btnViewFromMNI->setObjectName(QStringLiteral("btnViewFromMNI"));
  btnEdit = new QPushButton(QStringLiteral("Edit"), this);
  btnEdit->setObjectName(QStringLiteral("btnEdit"));
  btnSpellCheck = new QPushButton(QStringLiteral("Spell Chec&k"), this);
  btnSpellCheck->setObjectName(QStringLiteral("btnSpellCheck"));
  btnSpellCheck->setEnabled(false);
  for (QPushButton *b : {btnViewFromMNI, btnEdit, btnSpellCheck}) h->addWidget(b);
  h->addStretch(1);
  h->addWidget(btnClose);
  v->addLayout(h);
  hv::ui::setButtonClickHandler(btnClose, [this] { done(hv::ui::mrAbort); });
  hv::ui::setButtonClickHandler(btnEdit, [this] { EditClick(); });
  hv::ui::setButtonClickHandler(btnViewFromMNI, [this] { ViewFromMNIClick(); });
  hv::ui::setButtonClickHandler(btnSpellCheck, [this] { SpellCheckClick(); });
  dbgVictims->setDataSet(q);
  // Edit is offered while no victim is being edited, whatever began or
  // ended the edit.
  editOffered_ = connect(q, &DataSet::stateChanged, this, [this] { showEditOffered(); });
  // Another victim is reached only once the one being edited is saved,
  // with its audit row; the next one waits for Edit.
  dbgVictims->onBeforeRowChange = [this](hv::ui::DataGrid &) {
    try {
      SaveVictim();
    } catch (const std::exception &e) {
      hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRVictimsList.dbgVictimsRowChange"));
    }
    return !editing(dm().qryVictims);
  };
}

TfrmKRVictimsList::~TfrmKRVictimsList() { disconnect(editOffered_); }

void TfrmKRVictimsList::SaveVictim() {
  TdtmKarrow &d = dm();
  DataSet &q = d.qryVictims;
  if (!editing(q)) return;
  // An edit in which nothing changed is let go without a row.
  if (q.state() == hv::db::DataSetState::Edit && !q.modified()) {
    q.cancel();
    pnlVictim->setEnabled(false);
    btnSpellCheck->setEnabled(false);
    return;
  }
  const QString book = text(q, "BOOKNO"), person = text(q, "VICECSOID"), caseNo = text(q, "CASENO");
  PostInTransaction(d.dbJAIL, d.qryVictims, [&] {
    d.WriteKarrowTransLogIn(d.dbJAIL, book, person, caseNo, QStringLiteral("Save Victim Record"),
                            QStringLiteral("Victims"), etUpdate);
  });
  pnlVictim->setEnabled(false);
  btnSpellCheck->setEnabled(false);
}

void TfrmKRVictimsList::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  if (dtmJAILCFG && !dtmJAILCFG->tblCfgRelationship.active()) dtmJAILCFG->tblCfgRelationship.open();
  TdtmKarrow &d = dm();
  if (dtmSpellCheck) dtmSpellCheck->InitializeSpellChecker(d.xsKRUserName, dbmemMessage);
  // The officer's victim rights as they stand now.
  if (dtmAccess) {
    d.xsAddVictimAccessLevel = dtmAccess->GetAccessLevel(d.xsKRUserName, QStringLiteral("JAIL"), QStringLiteral("KARROW"),
                                                         QStringLiteral("ADD_VICTIM"));
    d.xsViewVictimAccessLevel = dtmAccess->GetAccessLevel(d.xsKRUserName, QStringLiteral("JAIL"),
                                                          QStringLiteral("KARROW"), QStringLiteral("VIEW_VICTIM"));
  }
  showVictim();
}

bool TfrmKRVictimsList::Masked() {
  TdtmKarrow &d = dm();
  return d.xsKRViewJuvenileInfoAccessLevel == QLatin1String("XX") && flag(d.qryVictims, "IsJuvenile");
}

bool TfrmKRVictimsList::MayEdit() {
  TdtmKarrow &d = dm();
  return !d.xbViewMode && fa(d.xsAddVictimAccessLevel) && fa(d.xsKRAccessLevel) &&
         (!d.xbIsRelease || fa(d.xsEditReleasedInmate)) && hasRow(d.qryVictims);
}

void TfrmKRVictimsList::showVictim() {
  DataSet &q = dm().qryVictims;
  const bool masked = Masked();
  for (auto &[fieldName, box] : valueBoxes) {
    bool maskedBox = false;
    for (const Box &b : kBoxes)
      if (fieldName == QLatin1String(b.field)) maskedBox = b.masked;
    QString value;
    if (masked) {
      value = maskedBox ? kJuvenile : QString();
    } else if (hasRow(q)) {
      hv::db::Field *f = q.findField(fieldName);
      value = f ? f->displayText() : QString();
      if (fieldName == QLatin1String("PHONE")) value = phoneText(value);
    }
    box->setText(value);
  }
  // A hidden juvenile's message and relationship stay hidden too.
  dbmemMessage->setVisible(!masked);
  dblcRelationship->setVisible(!masked);
  showEditOffered();
  btnViewFromMNI->setEnabled(hasRow(q) && !masked && dm().xsViewVictimAccessLevel != QLatin1String("XX"));
}

void TfrmKRVictimsList::showEditOffered() {
  btnEdit->setEnabled(MayEdit() && !Masked() && !editing(dm().qryVictims));
}

void TfrmKRVictimsList::Audit(const QString &table, const QString &note, int event) {
  DataSet &q = dm().qryVictims;
  dm().WriteKarrowTransLog(text(q, "BOOKNO"), text(q, "VICECSOID"), text(q, "CASENO"), note, table,
                           TnvTransEventType(event));
}

void TfrmKRVictimsList::EditClick() {
  try {
    // Edit asks the same as adding a victim does: the right, a booking
    // still held (or the right to edit a released one), and no view-only
    // record.
    // A victim already being edited is not begun again (nor written again
    // in the log).
    DataSet &q = dm().qryVictims;
    if (!MayEdit() || Masked() || editing(q)) return;
    const QString key = text(q, "UNIQUEKEY");
    try {
      q.edit();
    } catch (const std::exception &) {
      // A victim another workstation deleted has nothing to edit: told
      // once, and the list shows the victims as stored.
      if (!StillStoredBeforeEditor(dm().qryVictims, key, kVictimGone)) {
        showVictim();
        return;
      }
      throw;
    }
    btnSpellCheck->setEnabled(true);
    pnlVictim->setEnabled(true);
    Audit(QStringLiteral("Victims"), QStringLiteral("Edit Victim Record"), etUpdate);
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRVictimsList.EditClick"));
  }
}

void TfrmKRVictimsList::ViewFromMNIClick() {
  try {
    // The victims are read again after the person's record: the victim
    // being edited is saved first, with its audit row.
    SaveVictim();
    {
      hv::ui::BusyCursor busy;
      dm().ViewVictimMNIRecord();
    }
    Audit(QStringLiteral("MNI"), QStringLiteral("View From MNI Victim"), etView);
    showVictim();
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRVictimsList.ViewFromMNIClick"));
  }
}

void TfrmKRVictimsList::SpellCheckClick() {
  if (text(dm().qryVictims, "MESSAGE").isEmpty()) {
    hv::ui::informationBox(QStringLiteral("There are no comments to spell check."));
    return;
  }
  if (!dtmSpellCheck || !dtmSpellCheck->Engine()) return;
  hv::ui::SpellCheckDialog dialog(dtmSpellCheck->Engine(), dbmemMessage, this);
  dialog.exec();
}

void TfrmKRVictimsList::VicSort(const QString &sSortBy) { Q_UNUSED(sSortBy); }

void TfrmKRVictimsList::done(int r) {
  TdtmKarrow &d = dm();
  try {
    SaveVictim();
    dbgVictims->setDataSet(nullptr);
    // The victims list of the booking comes back as the record view shows it.
    if (d.qryVictims.active()) RefreshAndRelocate(&d.qryVictims);
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRVictimsList.FormClose"));
    // The victim could not be saved: the officer may stay and try again, or
    // throw the change away and close.
    if (!editing(d.qryVictims) ||
        hv::ui::messageDlg(QStringLiteral("The victim could not be saved. Close without saving the changes?"),
                           hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes)
      return;
    try {
      // A victim being added was never stored: no row.
      CancelWithItsRow(d.qryVictims,
                       [&] { Audit(QStringLiteral("Victims"), QStringLiteral("Cancel Victim Record"), etCancel); });
      dbgVictims->setDataSet(nullptr);
      if (d.qryVictims.active()) RefreshAndRelocate(&d.qryVictims);
    } catch (const std::exception &again) {
      hv::ui::handlerErrorBox(again, QStringLiteral(" / procedure: TfrmKRVictimsList.FormClose"));
    }
  }
  TOrnThemeForm::done(r);
}

int ViewVictimQuickRecordDialog() {
  return hv::ui::runModalRoutine(QStringLiteral(" / procedure: TfrmKRVictimsList.ViewVictimQuickRecord"), [] {
    TfrmKRVictimsList form;
    return form.exec();
  });
}
