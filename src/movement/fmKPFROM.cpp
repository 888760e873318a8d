#include "movement/fmKPFROM.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/access/dmaccess.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/translog.h"
#include "foundation/spelling/spellcheck.h"
#include "movement/fmSelectMugShot.h"
#include "platform/db/dberror.h"
#include "platform/db/heldedit.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/dbimage.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "platform/ui/wayout.h"
#include "platform/ui/refusal.h"

using hv::db::DataSetState;
using hv::db::FieldDef;
using hv::db::FieldType;

namespace {

QStringList keepFromSql(const char *table, const char *deletedColumns) {
  return {QStringLiteral("Select"),
          QStringLiteral("K.[BOOKNO], K.[ECSOID], K.[KPF_BOOKNO], K.[KPF_MNINO], K.[LNAME], "),
          QStringLiteral("K.[FNAME], K.[MNAME], K.[FACILITY], K.[CELLNO], K.[KPFROM_INM_PIC], "),
          QStringLiteral("K.[KPFROM_COMMENTS], K.[VIC_UPDATE], K.[UNIQUEKEY], K.KeepFromType,"),
          QLatin1String(deletedColumns),
          QStringLiteral("FROM"),
          QStringLiteral("  [%1] as K").arg(QLatin1String(table)),
          QStringLiteral("Where "),
          QStringLiteral("  K.UniqueKey = :UniqueKey"),
          QStringLiteral("Order By"),
          QStringLiteral("  K.LName, K.FName")};
}

void defineKeepFromFields(TNvMSQuery &q) {
  struct F {
    const char *name;
    FieldType type;
    int size;
    bool readOnly;
  };
  static const F fields[] = {{"BOOKNO", FieldType::String, 15, false},        {"ECSOID", FieldType::String, 15, false},
                             {"KPF_BOOKNO", FieldType::String, 15, false},    {"KPF_MNINO", FieldType::String, 15, false},
                             {"LNAME", FieldType::String, 30, false},         {"FNAME", FieldType::String, 30, false},
                             {"MNAME", FieldType::String, 30, false},         {"FACILITY", FieldType::String, 45, false},
                             {"CELLNO", FieldType::String, 45, false},        {"KPFROM_INM_PIC", FieldType::Blob, 0, false},
                             {"KPFROM_COMMENTS", FieldType::Memo, 0, false},  {"VIC_UPDATE", FieldType::Boolean, 0, false},
                             {"UNIQUEKEY", FieldType::String, 22, false},     {"KeepFromType", FieldType::String, 22, false},
                             {"Comment", FieldType::String, 0, true},         {"DeleteDate", FieldType::DateTime, 0, true}};
  for (const F &f : fields) q.addFieldDef(FieldDef{QLatin1String(f.name), f.type, f.size, f.readOnly, {}, {}});
}

hv::ui::DBEdit *readOnlyEdit(QWidget *parent, hv::db::DataSet *ds, const char *field, const char *name) {
  auto *e = new hv::ui::DBEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setDataSet(ds);
  e->setDataField(QLatin1String(field));
  e->setEditorReadOnly(true);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
  e->setPalette(p);
  return e;
}

}  // namespace

TfrmKPFROM::TfrmKPFROM(QWidget *parent)
    : TOrnThemeForm(parent),
      NvConfigInfo(this),
      dbJail(this),
      qryKeepFromSelectedRecord(this),
      qryKeepFromHistory(this),
      qryKeepFromTypes(this),
      qryGeneric(this),
      qryJailTransLog(this) {
  setObjectName(QStringLiteral("frmKPFROM"));
  setWindowTitle(QStringLiteral("Keep From Details"));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(624, 610);

  SetupSuiteConnection(dbJail, QStringLiteral("dbJail"), &NvConfigInfo, QStringLiteral("JAIL"));
  auto bind = [this](TNvMSQuery &q, const char *name) {
    q.setObjectName(QLatin1String(name));
    q.setConnection(&dbJail);
  };
  bind(qryKeepFromSelectedRecord, "qryKeepFromSelectedRecord");
  qryKeepFromSelectedRecord.setSql(keepFromSql("KRKPFROM", "'' as Comment, cast(Null as DateTime) as DeleteDate"));
  defineKeepFromFields(qryKeepFromSelectedRecord);
  bind(qryKeepFromHistory, "qryKeepFromHistory");
  qryKeepFromHistory.setSql(keepFromSql("KeepFromHistory", "K.Comment, K.DeleteDate"));
  defineKeepFromFields(qryKeepFromHistory);
  bind(qryKeepFromTypes, "qryKeepFromTypes");
  qryKeepFromTypes.setSqlText(QStringLiteral("Select * from CfgKeepFromTypes (READUNCOMMITTED)"));
  qryKeepFromTypes.addFieldDef(FieldDef{QStringLiteral("Description"), FieldType::String, 20, false, {}, {}});
  qryKeepFromTypes.addFieldDef(FieldDef{QStringLiteral("UniqueKey"), FieldType::String, 25, false, {}, {}});
  qryKeepFromTypes.setReadOnly(true);
  bind(qryGeneric, "qryGeneric");
  bind(qryJailTransLog, "qryJailTransLog");
  qryJailTransLog.setSql({QStringLiteral("Select top 5"),
                          QStringLiteral("[KEY1], [KEY2], [KEY3], [NOTE1], [NOTE2], [NOTE3], [USER_ID], "),
                          QStringLiteral("[USER_KEY], [EVENT], [EVENT_TABLE], [EVENT_STAMP], [EVENT_DATE], "),
                          QStringLiteral("[EVENT_TIME], [UNIQUEKEY]"), QStringLiteral("From"),
                          QStringLiteral("  JailTransLog (READUNCOMMITTED)")});
  dsKeepFromSelectedRecord = &qryKeepFromSelectedRecord;

  actChangeKeepFromMNIPicture = new hv::ui::Action(QStringLiteral("Change &MNI Picture"), this);
  actChangeKeepFromMNIPicture->setObjectName(QStringLiteral("actChangeKeepFromMNIPicture"));
  actChangeKeepFromMNIPicture->setOnExecute([this] { actChangeKeepFromMNIPictureExecute(); });
  actChangeKeepFromMNIPicture->setOnUpdate([this] { UpdateControls(); });
  actSpellCheck = new hv::ui::Action(QStringLiteral("Spell Chec&k"), this);
  actSpellCheck->setObjectName(QStringLiteral("actSpellCheck"));
  actSpellCheck->setOnExecute([this] { actSpellCheckExecute(); });
  actSpellCheck->setOnUpdate([this] { UpdateControls(); });

  auto *outer = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  auto *details = new QGroupBox(QStringLiteral("Details"), this);
  pnlKeepFromDetails = details;
  pnlKeepFromDetails->setObjectName(QStringLiteral("pnlKeepFromDetails"));
  auto *form = new QFormLayout(details);
  hv::db::DataSet *ds = dsKeepFromSelectedRecord;
  edtBookNo = readOnlyEdit(details, ds, "KPF_BOOKNO", "edtBookNo");
  edtMNINo = readOnlyEdit(details, ds, "KPF_MNINO", "edtMNINo");
  edtFirstName = readOnlyEdit(details, ds, "FNAME", "edtFirstName");
  edtMiddleName = readOnlyEdit(details, ds, "MNAME", "edtMiddleName");
  edtLastName = readOnlyEdit(details, ds, "LNAME", "edtLastName");
  edtFacility = readOnlyEdit(details, ds, "FACILITY", "edtFacility");
  edtCellNo = readOnlyEdit(details, ds, "CELLNO", "edtCellNo");
  form->addRow(QStringLiteral("Book No:"), edtBookNo);
  form->addRow(QStringLiteral("MNI No:"), edtMNINo);
  form->addRow(QStringLiteral("First Name:"), edtFirstName);
  form->addRow(QStringLiteral("Middle Name:"), edtMiddleName);
  form->addRow(QStringLiteral("Last Name:"), edtLastName);
  form->addRow(QStringLiteral("Facility:"), edtFacility);
  form->addRow(QStringLiteral("Cell No:"), edtCellNo);
  cboKeepFromType = new hv::ui::DBLookupCombo(details);
  cboKeepFromType->setObjectName(QStringLiteral("cboKeepFromType"));
  cboKeepFromType->setLookupTable(&qryKeepFromTypes);
  cboKeepFromType->setLookupField(QStringLiteral("Description"));
  cboKeepFromType->setDataSet(ds);
  cboKeepFromType->setDataField(QStringLiteral("KeepFromType"));
  form->addRow(QStringLiteral("Type: "), cboKeepFromType);
  top->addWidget(details, 1);

  auto *photo = new QFrame(this);
  photo->setFrameShape(QFrame::Box);
  photo->setFrameShadow(QFrame::Sunken);
  photo->setObjectName(QStringLiteral("bvlPhoto"));
  auto *photoLayout = new QVBoxLayout(photo);
  imgPhoto = new hv::ui::DBImage(photo);
  imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
  imgPhoto->setDataSet(ds);
  imgPhoto->setDataField(QStringLiteral("KPFROM_INM_PIC"));
  imgPhoto->setMinimumSize(220, 260);
  lblNoPhoto = new QLabel(QStringLiteral("No Photo Available"), photo);
  lblNoPhoto->setObjectName(QStringLiteral("lblNoPhoto"));
  lblNoPhoto->setAlignment(Qt::AlignCenter);
  lblNoPhoto->setMinimumSize(220, 260);
  photoLayout->addWidget(imgPhoto);
  photoLayout->addWidget(lblNoPhoto);
  top->addWidget(photo);
  connect(imgPhoto, &hv::ui::DBImage::pictureChanged, this, [this](bool has) { ShowPicture(has); });
  outer->addLayout(top, 1);

  outer->addWidget(new QLabel(QStringLiteral("Comments:"), this));
  auto *bottom = new QHBoxLayout;
  redKeepFromComments = new hv::ui::DBMemo(this);
  redKeepFromComments->setObjectName(QStringLiteral("redKeepFromComments"));
  redKeepFromComments->setDataSet(ds);
  redKeepFromComments->setDataField(QStringLiteral("KPFROM_COMMENTS"));
  redKeepFromComments->setEditorReadOnly(true);
  redKeepFromComments->setClearSelectionOnChange(true);
  bottom->addWidget(redKeepFromComments, 1);
  pnlDeletedInfo = new QGroupBox(QStringLiteral("Deleted"), this);
  pnlDeletedInfo->setObjectName(QStringLiteral("pnlDeletedInfo"));
  auto *deleted = new QVBoxLayout(pnlDeletedInfo);
  edtDeleteReason = new hv::ui::DBMemo(pnlDeletedInfo);
  edtDeleteReason->setObjectName(QStringLiteral("edtDeleteReason"));
  edtDeleteReason->setDataSet(ds);
  edtDeleteReason->setDataField(QStringLiteral("Comment"));
  edtDeleteReason->setEditorReadOnly(true);
  edtDeleteDate = readOnlyEdit(pnlDeletedInfo, ds, "DeleteDate", "edtDeleteDate");
  deleted->addWidget(new QLabel(QStringLiteral("Reason for Deletion"), pnlDeletedInfo));
  deleted->addWidget(edtDeleteReason, 1);
  deleted->addWidget(new QLabel(QStringLiteral("Deletion Date"), pnlDeletedInfo));
  deleted->addWidget(edtDeleteDate);
  pnlDeletedInfo->hide();
  bottom->addWidget(pnlDeletedInfo, 1);
  outer->addLayout(bottom, 1);

  auto *buttons = new QHBoxLayout;
  auto *change = new hv::ui::ActionButton(actChangeKeepFromMNIPicture, this);
  change->setObjectName(QStringLiteral("btnChangeKeepFromMNIPicture"));
  auto *spell = new hv::ui::ActionButton(actSpellCheck, this);
  spell->setObjectName(QStringLiteral("btnSpellCheck"));
  bbClose = new QPushButton(QStringLiteral("&Close"), this);
  bbClose->setObjectName(QStringLiteral("bbClose"));
  // Close is the window's one way out: the close box and Alt+F4 store the
  // entry as it does, and keep the window, with the officer's text, when
  // the store is refused.
  const auto leave = [this] {
    if (bbCloseClick()) done(hv::ui::mrAbort);
  };
  connect(bbClose, &QPushButton::clicked, this, leave);
  hv::ui::setWayOut(this, leave);
  buttons->addWidget(change);
  buttons->addWidget(spell);
  buttons->addStretch(1);
  buttons->addWidget(bbClose);
  outer->addLayout(buttons);

  // Connected when the dialog is created.
  dbJail.open();
}

TfrmKPFROM::~TfrmKPFROM() {
  if (dtmSpellCheck && dtmSpellCheck->AddictAutoLiveSpell() &&
      dtmSpellCheck->AddictAutoLiveSpell()->control() == redKeepFromComments)
    dtmSpellCheck->AddictAutoLiveSpell()->detach();
}

QString TfrmKPFROM::TextOf(const char *field) const {
  hv::db::Field *f = dsKeepFromSelectedRecord->findField(QLatin1String(field));
  return f ? f->asString() : QString();
}

bool TfrmKPFROM::Editable() const {
  return xsAddKeepFromAccess == QLatin1String("FA") && !FViewOnlyAccess && !following_.holding();
}

void TfrmKPFROM::UpdateControls() {
  const bool editable = Editable();
  actChangeKeepFromMNIPicture->setEnabled(editable);
  pnlKeepFromDetails->setEnabled(editable);
  if (redKeepFromComments->editorReadOnly() == editable) redKeepFromComments->setEditorReadOnly(!editable);
  actSpellCheck->setEnabled(editable && !redKeepFromComments->toPlainText().trimmed().isEmpty());
}

void TfrmKPFROM::ShowPicture(bool hasPicture) {
  // The one goes before the other shows: the two never stand together,
  // which would stretch the window to hold both.
  (hasPicture ? static_cast<QWidget *>(lblNoPhoto) : imgPhoto)->setVisible(false);
  (hasPicture ? static_cast<QWidget *>(imgPhoto) : lblNoPhoto)->setVisible(true);
}

void TfrmKPFROM::Load() {
  if (!qryKeepFromTypes.active()) qryKeepFromTypes.open();
  TNvMSQuery *other = FDeleted ? &qryKeepFromSelectedRecord : &qryKeepFromHistory;
  dsKeepFromSelectedRecord = FDeleted ? &qryKeepFromHistory : &qryKeepFromSelectedRecord;
  other->close();
  for (hv::ui::DBEdit *e : {edtBookNo, edtMNINo, edtFirstName, edtMiddleName, edtLastName, edtFacility, edtCellNo,
                            edtDeleteDate})
    e->setDataSet(dsKeepFromSelectedRecord);
  edtDeleteReason->setDataSet(dsKeepFromSelectedRecord);
  cboKeepFromType->setDataSet(dsKeepFromSelectedRecord);
  imgPhoto->setDataSet(dsKeepFromSelectedRecord);
  redKeepFromComments->setDataSet(dsKeepFromSelectedRecord);
  pnlDeletedInfo->setVisible(FDeleted);
  dsKeepFromSelectedRecord->close();
  dsKeepFromSelectedRecord->paramByName(QStringLiteral("UNIQUEKEY")).value = FKeepFromRecordUniqueKey;
  dsKeepFromSelectedRecord->open();
  if (dsKeepFromSelectedRecord->isEmpty())
    throw hv::db::DbError(QStringLiteral("The keep from record no longer exists."));
  FOriginalComments = TextOf("KPFROM_COMMENTS");
  FOriginalType = TextOf("KeepFromType");
  ShowPicture(imgPhoto->hasPicture());
  following_.followBooking({dsKeepFromSelectedRecord}, [this] { UpdateControls(); });
}

void TfrmKPFROM::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  if (shown_) return;
  shown_ = true;
  try {
    // Spelling follows the officer's own dictionaries and settings.
    if (dtmSpellCheck) dtmSpellCheck->InitializeSpellChecker(FCallerUserName, redKeepFromComments);
  } catch (const std::exception &ex) {
    hv::ui::handlerErrorBox(ex, QStringLiteral(" / procedure: TfrmKPFROM.FormShow"));
  }
  UpdateControls();
}

void TfrmKPFROM::keyPressEvent(QKeyEvent *e) {
  // The window has no Cancel: Esc leaves the entry as it is, neither
  // stored nor dropped, until Close or the close box decides.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    e->accept();
    return;
  }
  TOrnThemeForm::keyPressEvent(e);
}

void TfrmKPFROM::actChangeKeepFromMNIPictureExecute() {
  try {
    if (!Editable()) return;
    TNvMSQuery &ds = *dsKeepFromSelectedRecord;
    const QByteArray picture = ShowMugshotsForPerson(TextOf("KPF_MNINO"));
    // Nothing chosen (closed without Ok, no mug shots, a row without a
    // picture), or the picture the entry already holds: the entry keeps
    // its picture and nothing is logged.
    if (picture.isEmpty() || picture == ds.fieldByName(QStringLiteral("KPFROM_INM_PIC")).asBytes()) return;
    if (ds.state() == DataSetState::Browse) ds.edit();
    ds.fieldByName(QStringLiteral("KPFROM_INM_PIC")).setValue(picture);
    TnvTransEvent ev;
    ev.sKEY1 = TextOf("BOOKNO");
    ev.sKEY2 = TextOf("KPF_BOOKNO");
    ev.sKEY3 = TextOf("KPF_MNINO");
    ev.sEVENT_TABLE = QStringLiteral("KRKPFROM");
    ev.nvEVENT = etUpdate;
    ev.sNOTE1 = QStringLiteral("Karrow Module");
    ev.sNOTE2 = QStringLiteral("Change MNI Picture (Keep From Details)");
    ev.sUSER_ID = FCallerUserName;
    ev.sUSER_KEY = dtmAccess ? dtmAccess->GetLoginPERNO(FCallerUserName) : QString();
    // The picture and its audit row are written together.
    PostInTransaction(dbJail, ds, [this, &ev] {
      QString error;
      if (!WriteTransLogToOpenDataSet(&qryJailTransLog, ev, &error)) throw hv::db::DbError(error);
    });
    ShowPicture(imgPhoto->hasPicture());
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKPFROM.actChangeKeepFromMNIPictureExecute"));
  }
}

void TfrmKPFROM::actSpellCheckExecute() {
  if (redKeepFromComments->toPlainText().trimmed().isEmpty()) {
    hv::ui::informationBox(QStringLiteral("There are no comments to spell check."));
    return;
  }
  if (redKeepFromComments->editorReadOnly() || !dtmSpellCheck || !dtmSpellCheck->Engine()) return;
  hv::ui::SpellCheckDialog dialog(dtmSpellCheck->Engine(), redKeepFromComments, this);
  dialog.exec();
}

bool TfrmKPFROM::bbCloseClick() {
  TNvMSQuery &ds = *dsKeepFromSelectedRecord;
  // An edit held since the booking was found gone elsewhere cannot be
  // stored (the officer was told): it goes with the window.
  const bool pending = hv::db::changePending(ds);
  const QString comments = TextOf("KPFROM_COMMENTS");
  const QString type = TextOf("KeepFromType");
  // The mirrored entry follows only what the officer changed here, and
  // never takes empty comments: the other inmate's own stay.
  const bool mirror = Editable() && !comments.isEmpty() && (comments != FOriginalComments || type != FOriginalType);
  if (!pending && !mirror) return true;
  QString stage = QStringLiteral(" / procedure: TfrmKPFROM.bbCloseClick");
  try {
    PostInTransaction(dbJail, ds, [&] {
      if (!mirror) return;
      stage = QStringLiteral(" / procedure: TfrmKPFROM.GoLateralTransferComments");
      dbJail.execute(QStringLiteral("UPDATE KRKPFROM SET KPFROM_COMMENTS = :KPFROM_COMMENTS, KeepFromType = :KeepFromType "
                                    "WHERE ECSOID = :KPF_MNINO AND KPF_MNINO = :MNINO"),
                     {{QStringLiteral("KPFROM_COMMENTS"), comments.isEmpty() ? QVariant() : QVariant(comments)},
                      {QStringLiteral("KeepFromType"), type.isEmpty() ? QVariant() : QVariant(type)},
                      {QStringLiteral("KPF_MNINO"), TextOf("KPF_MNINO")},
                      {QStringLiteral("MNINO"), TextOf("ECSOID")}});
    });
    FOriginalComments = comments;
    FOriginalType = type;
    return true;
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, stage);
    // The officer may stay and try again, or give the change up and leave
    // (two officers each holding one entry of the pair would otherwise
    // keep each other in).
    if (hv::ui::messageDlg(QStringLiteral("The comments could not be saved. Close without saving the changes?"),
                           hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo, hv::ui::mbNo) != hv::ui::mrYes)
      return false;
    try {
      if (ds.state() == hv::db::DataSetState::Edit || ds.state() == hv::db::DataSetState::Insert) ds.cancel();
    } catch (const std::exception &c) {
      hv::ui::handlerErrorBox(c, QStringLiteral(" / procedure: TfrmKPFROM.bbCloseClick"));
      return false;
    }
    return true;
  }
}

int TfrmKPFROM::ViewKPFromRec(const QString &uniqueKey, const QString &callerUserName, bool viewOnly, bool deleted) {
  int result = hv::ui::mrAbort;
  try {
    auto dialog = std::make_unique<TfrmKPFROM>();
    dialog->FDeleted = deleted;
    dialog->FKeepFromRecordUniqueKey = uniqueKey;
    dialog->FCallerUserName = callerUserName;
    dialog->FViewOnlyAccess = viewOnly;
    dialog->Load();
    dialog->xsAddKeepFromAccess =
        dtmAccess ? dtmAccess->GetAccessLevel(callerUserName, QStringLiteral("JAIL"), QStringLiteral("KARROW"),
                                              QStringLiteral("ADD_KEEP_FROM"))
                  : QStringLiteral("XX");
    dialog->UpdateControls();
    result = dialog->exec();
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKPFROM.ViewKPFromRec"));
    result = hv::ui::mrAbort;
  }
  return result;
}
