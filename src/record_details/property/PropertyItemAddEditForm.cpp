/*
 * A dialog to add, edit or view one property item of a booking's property group, with its type,
 * quantity or cash, description, comments, container and photo. The constructor builds the form,
 * loads the item types and opens the container lists for the group's location. Then, by mode, it
 * picks a default container (add), locks and loads the item (edit), or loads it read-only (view).
 * It throws EPropertyFormAborted when it cannot go on, and showForm catches this. Saves run in one
 * transaction under container locks through inTransactionUnlessRefused, which turns refusals and
 * lock errors into a warning and a reload of the containers. The edit lock held in FItemLock is
 * released when the form is destroyed.
 */
#include "record_details/property/PropertyItemAddEditForm.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/reportmasterinterface.h"
#include "booking_data/userinformationinterface.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/db/translog.h"
#include "foundation/validation/validationtools.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/statuspanels.h"
#include "record_details/property/PropertyDialogParts.h"
#include "reports/inmatedetails/inmatedetails.h"

using hv::db::Connection;

// The photo chooser, which can be replaced; an empty name (the dialog cancelled) means nothing was
// chosen.
std::function<QString(QWidget *)> TfrmPropertyAddEdit::ChoosePhotoFile = [](QWidget *parent) {
  return QFileDialog::getOpenFileName(parent, QStringLiteral("Select Picture to Import to Record"), QString(),
                                      QStringLiteral("JPEG files (*.jpg *.jpeg)"));
};

namespace {

// The value of the column `name` (without regard to case) of a row.
QVariant columnValue(const hv::db::ResultSet &rs, const QVector<QVariant> &row, const char *name) {
  // The first column whose name matches wins; a missing column gives an invalid QVariant, which
  // reads as 0, false or an empty string.
  for (int i = 0; i < rs.columns.size(); ++i)
    if (rs.columns[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return row.value(i);
  return {};
}

}  // namespace

TfrmPropertyAddEdit::TfrmPropertyAddEdit(QWidget *AOwner, IReportMaster *appInfoProvider, IUserInformation *userInfo,
                                         const TPropertyGroup &aPropertyGroup, const QPoint &aPositionGuides,
                                         std::function<void()> aOnAfterItemAdded, const QString &itemKey,
                                         TInputMode aInputMode)
    : QDialog(AOwner),
      FAppInfoProvider(appInfoProvider),
      FUserInfo(userInfo),
      FGroupNumber(aPropertyGroup.GroupNumber),
      FBookNo(aPropertyGroup.BookingNumber),
      FMniNumber(aPropertyGroup.MniNumber),
      FLocationId(aPropertyGroup.LocationId),
      FLocationCode(aPropertyGroup.LocationCode),
      FOnAfterItemAdded(std::move(aOnAfterItemAdded)),
      FDbConnection(appInfoProvider->GetDatabaseConnection()),
      FStartingPositionGuides(aPositionGuides),
      FValidationRuleList(std::make_unique<TValidationList>()),
      FItemKey(itemKey),
      FInputMode(aInputMode),
      FCommon(std::make_unique<TdmPropertyCommon>()) {
  dmPropertyCommon = FCommon.get();
  // The connection is set before OpenFor below uses it.
  FCommon->SetConnection(appInfoProvider);
  // The widgets must exist before loadItemTypes fills the combo and the rule below refers to it.
  buildForm();
  loadItemTypes();
  // The rule fails while no type is chosen, which is index -1, the state loadItemTypes leaves.
  FValidationRuleList->Add(new TValidationRule(
      QStringLiteral("Item Type Blank"), QStringLiteral("Item Type must be set."), cboItemType,
      [this](TValidationRule *rule) { rule->SetStatus(cboItemType->currentIndex() < 0 ? vsFailed : vsPassed); }));

  FCommon->OpenFor(FLocationId, FBookNo);
  // Only view mode opens at a location with no containers at all.
  if (FInputMode != imViewOnly && FCommon->qryInmateContainers.isEmpty() && FCommon->qryAvailableContainers.isEmpty()) {
    hv::ui::informationBox(QStringLiteral("The selected property location does not have any available containers."));
    throw EPropertyFormAborted();
  }
  lblLocation->setText(aPropertyGroup.LocationDescription);
  // Defaults for adding; loadItem replaces them when editing or viewing.
  FPreviousQuantity = 1;
  FPreviousCash = 0;
  switch (FInputMode) {
    case imAdd:
      setWindowTitle(QStringLiteral("Add property item to ") + FGroupNumber);
      // Add mode ignores any key it was given; the key is set by the insert.
      FItemKey.clear();
      picker->SelectDefaultContainer();
      break;
    case imEdit:
      setWindowTitle(QStringLiteral("Edit property item in ") + FGroupNumber);
      btnSaveAndAddAnother->hide();
      // The lock comes before the load, so the values shown are ones nobody else can change while
      // the form is open.
      lockItem();
      loadItem();
      // 0 (kept by the inmate, or no container stored) or a container in neither list falls back
      // to the default.
      if (FLoadedContainerId == 0 || !picker->SelectContainer(FLoadedContainerId)) picker->SelectDefaultContainer();
      break;
    case imViewOnly:
      setWindowTitle(QStringLiteral("View property item in ") + FGroupNumber);
      btnSaveAndAddAnother->hide();
      btnSaveAndClose->hide();
      btnCancel->setText(QStringLiteral("Close"));
      // Deleted elsewhere meanwhile: there is nothing to show.
      if (!loadItem()) {
        hv::ui::warningBox(QLatin1String(kPropertyItemDeleted));
        throw EPropertyFormAborted();
      }
      // A view with no stored container, or one no longer listed, chooses nothing.
      if (FLoadedContainerId != 0) picker->SelectContainer(FLoadedContainerId);
      setInputsEnabled(false);
      break;
  }
  // The label is refreshed after the checkboxes are loaded, so an override text shows.
  updateLabel();
  // Found released or deleted elsewhere (by a save of this form or of
  // another window), the booking takes back the saves; the title says so.
  FFollowing = std::make_unique<TViewOnlyHolds>(this);
  FFollowing->followBooking({}, [this] { offerNoSave(); });
}

void TfrmPropertyAddEdit::setInputsEnabled(bool enabled) {
  // Every input the officer can change; the save buttons are handled by offerNoSave.
  for (QWidget *w : std::initializer_list<QWidget *>{cboItemType, spnQuantity, edtCashAmount, txtDescription,
                                                     memComments, chkKeptByInmate, chkInInmateAccount, btnAddPhoto,
                                                     btnClearPhoto})
    w->setEnabled(enabled);
  picker->SetInputsEnabled(enabled);
}

void TfrmPropertyAddEdit::offerNoSave() {
  // Both save handlers check this flag as well as the disabled buttons.
  FSaveOffered = false;
  setInputsEnabled(false);
  btnSaveAndAddAnother->setEnabled(false);
  btnSaveAndClose->setEnabled(false);
  // With saving gone, Enter closes the form.
  btnCancel->setDefault(true);
}

TfrmPropertyAddEdit::~TfrmPropertyAddEdit() {
  // FCommon still exists here; members are destroyed only after this body has run.
  FCommon->qryInmateContainers.close();
  FCommon->qryAvailableContainers.close();
}

TfrmPropertyAddEdit::TItemLock::~TItemLock() {
  // An unlock error is swallowed, since a destructor must not throw.
  try {
    UnlockRowByKey(connection, QStringLiteral("KRPITEMS"), key);
  } catch (...) {
  }
}

void TfrmPropertyAddEdit::lockItem() {
  // Nobody else changes, moves, releases or deletes the item while it is
  // edited here; another officer editing it keeps the form closed.
  bool found = false;
  try {
    // false means no row with that key; a lock error carries the message about whoever holds the
    // lock.
    found = LockRowByKey(FDbConnection, QStringLiteral("KRPITEMS"), FItemKey);
  } catch (const ENvDBLockError &e) {
    hv::ui::warningBox(e.message());
    throw EPropertyFormAborted();
  }
  if (!found) {
    hv::ui::informationBox(kPropertyItemGone);
    throw EPropertyFormAborted();
  }
  // The lock is recorded only once taken, so a failed lock is never unlocked.
  FItemLock = std::make_unique<TItemLock>();
  FItemLock->connection = FDbConnection;
  FItemLock->key = FItemKey;
}

void TfrmPropertyAddEdit::buildForm() {
  setObjectName(QStringLiteral("frmPropertyAddEdit"));
  // A fixed-size dialog that asks for only a title bar.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  resize(933, 428);
  auto *main = new QVBoxLayout(this);
  auto *body = new QHBoxLayout;
  main->addLayout(body, 1);

  // Left: the location and its containers.
  auto *left = new QVBoxLayout;
  lblLocation = new QLabel(this);
  lblLocation->setObjectName(QStringLiteral("lblLocation"));
  QFont bold = lblLocation->font();
  bold.setBold(true);
  lblLocation->setFont(bold);
  left->addWidget(lblLocation);
  picker = new TPropertyContainerPicker(*FCommon, QStringLiteral("Available"), this);
  // Kept by the inmate is checked first; keptOrAccountChanged stops both boxes being checked at
  // once.
  picker->OverrideLabel = [this]() -> QString {
    if (chkKeptByInmate->isChecked()) return QStringLiteral("Property kept by inmate.");
    if (chkInInmateAccount->isChecked()) return QStringLiteral("Cash placed in inmate account.");
    return {};
  };
  left->addWidget(picker, 1);
  body->addLayout(left, 2);

  // Right: the item.
  auto *form = new QFormLayout;
  cboItemType = new QComboBox(this);
  cboItemType->setObjectName(QStringLiteral("cboItemType"));
  form->addRow(QStringLiteral("Item Type"), cboItemType);
  spnQuantity = new QSpinBox(this);
  spnQuantity->setObjectName(QStringLiteral("spnQuantity"));
  // 1 to 10000; setQuantity lowers the minimum to 0 for cash.
  spnQuantity->setRange(1, 10000);
  spnQuantity->setValue(1);
  form->addRow(QStringLiteral("Quantity"), spnQuantity);
  edtCashAmount = new QDoubleSpinBox(this);
  edtCashAmount->setObjectName(QStringLiteral("edtCashAmount"));
  // Up to $9,999,999.99, enabled only for the cash type.
  edtCashAmount->setRange(0, 9999999.99);
  edtCashAmount->setDecimals(2);
  edtCashAmount->setPrefix(QStringLiteral("$"));
  edtCashAmount->setGroupSeparatorShown(true);
  edtCashAmount->setEnabled(false);
  form->addRow(QStringLiteral("Cash Amount"), edtCashAmount);
  txtDescription = new QLineEdit(this);
  txtDescription->setObjectName(QStringLiteral("txtDescription"));
  txtDescription->setMaxLength(100);
  form->addRow(QStringLiteral("Description"), txtDescription);
  memComments = new QPlainTextEdit(this);
  memComments->setObjectName(QStringLiteral("memComments"));
  // Tab moves to the next field instead of being typed into the comments.
  memComments->setTabChangesFocus(true);
  form->addRow(QStringLiteral("Comments"), memComments);
  chkKeptByInmate = new QCheckBox(QStringLiteral("Kept By Inmate"), this);
  chkKeptByInmate->setObjectName(QStringLiteral("chkKeptByInmate"));
  chkInInmateAccount = new QCheckBox(QStringLiteral("Placed in Inmate Account"), this);
  chkInInmateAccount->setObjectName(QStringLiteral("chkInInmateAccount"));
  // Only cash can be placed in the account; itemTypeChanged enables the box.
  chkInInmateAccount->setEnabled(false);
  auto *boxes = new QHBoxLayout;
  boxes->addWidget(chkKeptByInmate);
  boxes->addWidget(chkInInmateAccount);
  boxes->addStretch(1);
  form->addRow(QString(), boxes);
  body->addLayout(form, 3);

  // The photo.
  auto *image = new QGroupBox(QStringLiteral("Image"), this);
  auto *iv = new QVBoxLayout(image);
  imgPhoto = new QLabel(image);
  imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
  imgPhoto->setFixedSize(200, 200);
  imgPhoto->setAlignment(Qt::AlignCenter);
  // The photo and the "No Image" panel are the same size and take turns showing.
  imgPhoto->hide();
  lblNoImage = new QLabel(QStringLiteral("No Image"), image);
  lblNoImage->setObjectName(QStringLiteral("lblNoImage"));
  lblNoImage->setFixedSize(200, 200);
  lblNoImage->setAlignment(Qt::AlignCenter);
  lblNoImage->setFrameShape(QFrame::Panel);
  lblNoImage->setFrameShadow(QFrame::Sunken);
  iv->addWidget(imgPhoto);
  iv->addWidget(lblNoImage);
  auto *ib = new QHBoxLayout;
  btnAddPhoto = new QPushButton(QStringLiteral("Add / Change"), image);
  btnAddPhoto->setObjectName(QStringLiteral("btnAddPhoto"));
  // Photo buttons are not auto-default, so Enter still saves and closes.
  btnAddPhoto->setAutoDefault(false);
  btnClearPhoto = new QPushButton(QStringLiteral("Clear"), image);
  btnClearPhoto->setObjectName(QStringLiteral("btnClearPhoto"));
  btnClearPhoto->setAutoDefault(false);
  ib->addWidget(btnAddPhoto);
  ib->addWidget(btnClearPhoto);
  iv->addLayout(ib);
  iv->addStretch(1);
  body->addWidget(image);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnSaveAndAddAnother = new QPushButton(QStringLiteral("Save and &Add Another"), this);
  btnSaveAndAddAnother->setObjectName(QStringLiteral("btnSaveAndAddAnother"));
  btnSaveAndAddAnother->setAutoDefault(false);
  btnSaveAndClose = new QPushButton(QStringLiteral("&Save and Close"), this);
  btnSaveAndClose->setObjectName(QStringLiteral("btnSaveAndClose"));
  // Enter saves and closes.
  btnSaveAndClose->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  for (QPushButton *b : {btnSaveAndAddAnother, btnSaveAndClose, btnCancel}) buttons->addWidget(b);
  main->addLayout(buttons);
  statusBar = new QStatusBar(this);
  statusBar->setSizeGripEnabled(false);
  // Status panels shrink and end a long text with "..." (the whole text
  // in the tool tip): a long description never widens the form.
  pnlCount = hv::ui::addStatusPanel(statusBar, 110, QStringLiteral("0 Items Entered"));
  pnlLastItem = hv::ui::addStatusPanel(statusBar, 330, QStringLiteral("Last Item Entered:"));
  pnlContainer = hv::ui::addStatusPanel(statusBar, 220, QStringLiteral("Container:"));
  // The count and the container stay readable; the last item gives way.
  pnlCount->setMinimumWidth(110);
  pnlContainer->setMinimumWidth(160);
  pnlCount->setObjectName(QStringLiteral("pnlCount"));
  pnlLastItem->setObjectName(QStringLiteral("pnlLastItem"));
  pnlContainer->setObjectName(QStringLiteral("pnlContainer"));
  main->addWidget(statusBar);

  connect(txtDescription, &QLineEdit::textEdited, this, [this](const QString &t) {
    // Text already in capitals is left as typed; otherwise it is upper-cased with the cursor kept
    // in place.
    if (t == t.toUpper()) return;
    const int pos = txtDescription->cursorPosition();
    txtDescription->setText(t.toUpper());
    txtDescription->setCursorPosition(pos);
  });
  connect(cboItemType, &QComboBox::currentIndexChanged, this, [this] { itemTypeChanged(); });
  connect(chkKeptByInmate, &QCheckBox::clicked, this, [this] { keptOrAccountChanged(chkKeptByInmate); });
  connect(chkInInmateAccount, &QCheckBox::clicked, this, [this] { keptOrAccountChanged(chkInInmateAccount); });
  connect(btnAddPhoto, &QPushButton::clicked, this, [this] {
    // No chooser set, or a cancelled one, does nothing; an unreadable file leaves the current
    // photo and warns.
    const QString file = ChoosePhotoFile ? ChoosePhotoFile(this) : QString();
    if (!file.isEmpty() && !LoadPhotoFile(file))
      hv::ui::warningBox(QStringLiteral("The file \"%1\" is not a picture that can be read.").arg(file));
  });
  connect(btnClearPhoto, &QPushButton::clicked, this, [this] {
    FImage.clear();
    // Marked changed, so an edit save blanks the stored photo.
    FImageChanged = true;
    imgPhoto->clear();
    imgPhoto->hide();
    lblNoImage->show();
    btnClearPhoto->setEnabled(false);
  });
  // Nothing to clear until a photo is shown.
  btnClearPhoto->setEnabled(false);
  connect(btnSaveAndAddAnother, &QPushButton::clicked, this, [this] { saveAndAddAnother(); });
  connect(btnSaveAndClose, &QPushButton::clicked, this, [this] { saveAndClose(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPropertyAddEdit::loadItemTypes() {
  // Item types come from the configuration database when it is present, else from the item's own
  // connection.
  Connection *cfg = dtmJAILCFG ? static_cast<Connection *>(&dtmJAILCFG->dbCFG) : FDbConnection;
  const auto rs = cfg->select(
      QStringLiteral("Select ChoiceId, LongDescr from CfgChoices (READUNCOMMITTED) where GroupId = '20' order by LongDescr"));
  // Filling the combo does not run itemTypeChanged, and it ends with no type chosen.
  const QSignalBlocker block(cboItemType);
  // The long description is shown and the choice id is the item's data.
  for (const auto &row : rs.rows) cboItemType->addItem(row.value(1).toString(), row.value(0).toInt());
  cboItemType->setCurrentIndex(-1);
}

void TfrmPropertyAddEdit::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  // The bottom edge at the guide's height, centred on it.
  if (!FStartingPositionGuides.isNull()) {
    int left = FStartingPositionGuides.x() - frameGeometry().width() / 2;
    int top = qMax(0, FStartingPositionGuides.y() - frameGeometry().height());
    if (left < 0) left = 5;
    move(left, top);
  }
  cboItemType->setFocus();
}

bool TfrmPropertyAddEdit::isCash() const { return itemTypeId() == kCashType; }

int TfrmPropertyAddEdit::itemTypeId() const {
  // 0 when no type is chosen, so that is never the cash type.
  return cboItemType->currentIndex() < 0 ? 0 : cboItemType->currentData().toInt();
}

void TfrmPropertyAddEdit::itemTypeChanged() {
  const bool editable = FInputMode != imViewOnly;
  // Into cash, the quantity is remembered and set to 0, and the last cash amount comes back:
  // quantity 3, then cash, then back to another type gives 3 again.
  if (isCash()) {
    chkInInmateAccount->setEnabled(editable);
    edtCashAmount->setEnabled(editable);
    spnQuantity->setEnabled(false);
    if (spnQuantity->value() > 0) FPreviousQuantity = spnQuantity->value();
    edtCashAmount->setValue(FPreviousCash);
    setQuantity(0);
  } else {
    // Leaving cash unticks the account box and picks the default container again.
    if (chkInInmateAccount->isChecked()) {
      chkInInmateAccount->setChecked(false);
      picker->SelectDefaultContainer();
    }
    chkInInmateAccount->setEnabled(false);
    edtCashAmount->setEnabled(false);
    spnQuantity->setEnabled(editable);
    // Only a positive amount is remembered, so switching back does not restore $0.00.
    if (edtCashAmount->value() > 0) FPreviousCash = edtCashAmount->value();
    setQuantity(FPreviousQuantity);
    edtCashAmount->setValue(0);
  }
  updateLabel();
}

void TfrmPropertyAddEdit::setQuantity(int quantity) {
  // Cash has no quantity (0); anything else is counted from 1.
  spnQuantity->setMinimum(quantity > 0 ? 1 : 0);
  spnQuantity->setValue(quantity);
}

void TfrmPropertyAddEdit::keptOrAccountChanged(QCheckBox *changed) {
  // Ticking one box drops the chosen container and unticks the other; unticking just falls
  // through.
  if (changed->isChecked()) {
    picker->ClearSelection();
    QCheckBox *other = changed == chkKeptByInmate ? chkInInmateAccount : chkKeptByInmate;
    other->setChecked(false);
  }
  // Cash placed in the inmate account is still kept in a container.
  picker->SelectDefaultContainer();
  updateLabel();
}

void TfrmPropertyAddEdit::updateLabel() { picker->UpdateLabel(); }

bool TfrmPropertyAddEdit::LoadPhotoFile(const QString &fileName) {
  QFile f(fileName);
  // An unreadable file, or bytes that are not an image, return false and leave the form as it was.
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = f.readAll();
  QImage image;
  if (!image.loadFromData(bytes)) return false;
  // Bytes starting with the JPEG start marker are kept as read; anything else is re-encoded as
  // JPEG at quality 90.
  if (!bytes.startsWith("\xFF\xD8")) {  // stored as JPEG, whatever was read
    bytes.clear();
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "JPG", 90);
  }
  FImage = bytes;
  FImageTime = QDateTime::currentDateTime();  // when it was chosen
  FImageChanged = true;
  imgPhoto->setPixmap(QPixmap::fromImage(image).scaled(imgPhoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  imgPhoto->show();
  lblNoImage->hide();
  // Clear is enabled except in view mode.
  btnClearPhoto->setEnabled(FInputMode != imViewOnly);
  return true;
}

bool TfrmPropertyAddEdit::loadItem() {
  const auto rs = FDbConnection->select(QStringLiteral("Select * from KRPItems (READUNCOMMITTED) where UniqueKey = :uniqueKey"),
                                        {{QStringLiteral("uniqueKey"), FItemKey}});
  // No row means the item was deleted; the caller decides what to do.
  if (rs.rows.empty()) return false;
  const auto &r = rs.rows.front();
  auto v = [&](const char *name) { return columnValue(rs, r, name); };
  const int type = v("GROUPID").toInt();
  {
    // With signals blocked, itemTypeChanged does not run with the add defaults; the enabled states
    // are set below instead. An unknown type leaves no type chosen.
    const QSignalBlocker block(cboItemType);
    cboItemType->setCurrentIndex(cboItemType->findData(type));
  }
  // Cash by its type or by the stored cash flag.
  const bool cash = type == kCashType || v("CASH").toBool();
  // A null, zero or negative quantity loads as 1.
  FPreviousQuantity = v("QTY").isNull() || v("QTY").toInt() <= 0 ? 1 : v("QTY").toInt();
  FPreviousCash = v("CASHAMOUNT").toDouble();
  const bool editable = FInputMode != imViewOnly;
  setQuantity(cash ? 0 : FPreviousQuantity);
  edtCashAmount->setValue(cash ? FPreviousCash : 0);
  spnQuantity->setEnabled(editable && !cash);
  edtCashAmount->setEnabled(editable && cash);
  chkInInmateAccount->setEnabled(editable && cash);
  txtDescription->setText(v("DESCRIPTION").toString());
  memComments->setPlainText(v("COMMENTS").toString());
  chkKeptByInmate->setChecked(v("KEPTBYINMATE").toBool());
  // Column names may differ in case from the table's; columnValue ignores case.
  chkInInmateAccount->setChecked(v("InInmateAccount").toBool());
  FLoadedLocationId = v("LOCKEY").toInt();
  FLoadedContainerId = v("CONTAINERID").toInt();
  FLoadedValues.clear();
  // A snapshot of the shown columns; saveEditedItem compares it with the stored row before it
  // writes.
  for (const QString &c : PropertyItemShownColumns()) FLoadedValues.insert(c, v(c.toLatin1().constData()));
  const auto photos = FDbConnection->select(
      QStringLiteral("Select * from KrImages (READUNCOMMITTED) where FK_UniqueKey = :fK_UniqueKey and Image_Type = 'Property'"),
      {{QStringLiteral("fK_UniqueKey"), FItemKey}});
  // Only the first photo row is used; bytes that cannot be read leave "No Image".
  if (!photos.rows.empty()) {
    const QByteArray bytes = columnValue(photos, photos.rows.front(), "PIMAGE").toByteArray();
    QImage image;
    if (!bytes.isEmpty() && image.loadFromData(bytes)) {
      FImage = bytes;
      imgPhoto->setPixmap(QPixmap::fromImage(image).scaled(imgPhoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
      imgPhoto->show();
      lblNoImage->hide();
      btnClearPhoto->setEnabled(editable);
    }
  }
  // Loading is not a change, so a save without touching the photo leaves KrImages alone.
  FImageChanged = false;
  return true;
}

bool TfrmPropertyAddEdit::validate() {
  FValidationRuleList->Validate();
  if (FValidationRuleList->AllRulesPassed()) return true;
  // Only the first failing rule is reported, and its widget takes the focus.
  FValidationRuleList->FirstError();
  if (TValidationRule *rule = FValidationRuleList->CurrentError()) {
    hv::ui::errorBox(rule->ErrorMessage());
    if (auto *w = qobject_cast<QWidget *>(rule->NotificationObject())) w->setFocus();
  }
  return false;
}

void TfrmPropertyAddEdit::writePhoto(Connection &tx, bool newRow) {
  // A new image row gets its own key; without user information the adder is empty, and the picture
  // date is when the file was chosen, or now.
  if (newRow) {
    tx.execute(QStringLiteral("Insert into KrImages (UniqueKey, FK_UniqueKey, PImage, Image_Type, AddedBy, AddedOn, "
                              "PictureDate) Values (:uniqueKey, :fK_UniqueKey, :pImage, 'Property', :addedBy, :addedOn, "
                              ":pictureDate)"),
               {{QStringLiteral("uniqueKey"), GenerateUniqueKey()},
                {QStringLiteral("fK_UniqueKey"), FItemKey},
                {QStringLiteral("pImage"), FImage},
                {QStringLiteral("addedBy"), FUserInfo ? FUserInfo->GetCurrentUser().UserName : QString()},
                {QStringLiteral("addedOn"), QDateTime::currentDateTime()},
                {QStringLiteral("pictureDate"), FImageTime.isValid() ? FImageTime : QDateTime::currentDateTime()}});
    return;
  }
  const auto rows = tx.select(
      QStringLiteral("Select UniqueKey from KrImages where FK_UniqueKey = :fK_UniqueKey and Image_Type = 'Property'"),
      {{QStringLiteral("fK_UniqueKey"), FItemKey}});
  // No stored photo: insert one only when there is an image; clearing nothing does nothing.
  if (rows.rows.empty()) {
    if (!FImage.isEmpty()) writePhoto(tx, true);
    return;
  }
  // Clearing keeps the row but nulls its image and picture date.
  const bool cleared = FImage.isEmpty();
  tx.executeOneRow(
      QStringLiteral("Update KrImages set PImage = :pImage, PictureDate = :pictureDate where UniqueKey = :uniqueKey"),
             {{QStringLiteral("pImage"), cleared ? QVariant() : QVariant(FImage)},
              {QStringLiteral("pictureDate"), cleared ? QVariant() : QVariant(QDateTime::currentDateTime())},
              {QStringLiteral("uniqueKey"), rows.rows.front().value(0)}});
}

bool TfrmPropertyAddEdit::saveNewItem() {
  const bool kept = chkKeptByInmate->isChecked();
  const bool cash = isCash();
  // Property kept by the inmate needs no container; anything else does.
  if (!kept && !picker->FSelectedContainerId.HasValue()) {
    hv::ui::warningBox(QStringLiteral("Please select a container."));
    return false;
  }
  const int container = kept ? 0 : picker->FSelectedContainerId.Value();
  const QString containerName = kept ? QString() : picker->SelectedContainerName();
  const QString key = GenerateUniqueKey();
  // The chosen container is locked for the save; kept property locks none.
  const bool stored = inTransactionUnlessRefused(kept ? QList<TPropertyContainer>{}
                                                      : QList<TPropertyContainer>{{FLocationId, container}},
                                                 [&] { insertItem(key, kept, cash, container, containerName); });
  if (!stored) return false;
  // Save and Add Another searches for this container for the next item.
  FLastContainer = kept ? QString() : containerName;
  if (FOnAfterItemAdded) FOnAfterItemAdded();
  return true;
}

void TfrmPropertyAddEdit::insertItem(const QString &key, bool kept, bool cash, int container,
                                     const QString &containerName) {
  {
    // The group as stored now: another officer may have released,
    // deleted or moved it while this form was open; and the container,
    // which another booking's property may have filled meanwhile.
    RequirePropertyGroupOpen(*FDbConnection, FBookNo, FGroupNumber, kPropertyGroupReleased, FLocationId);
    if (!kept) ClaimPropertyContainer(*FDbConnection, {FLocationId, container}, FBookNo);
  }
  {
    int itemInt = 0;
    // The next item number for this booking and group; an empty result throws, so nothing is
    // inserted.
    const QString itemNo = JailGetNextNumber().GetNextNumber(TRecordNumberKind::PropItem, {FBookNo, FGroupNumber},
                                                             itemInt, FDbConnection);
    if (itemNo.isEmpty()) throw hv::db::DbError(QStringLiteral("The next property item number could not be read."));
    // Cash stores no quantity, and other types store no cash amount; kept property stores no
    // container, name or location. The account flag is stored only for cash, and the cheque and
    // money order fields are always false or null.
    FDbConnection->execute(
        QStringLiteral("Insert into KRPItems (PROPITEMNO, PROPITEMINT, PROPERTYNO, BOOKNO, ECSOID, GROUPID, QTY, "
                       "DESCRIPTION, LOCATION, COMMENTS, CASH, CASHAMOUNT, [CHECK], MONEYORDER, CHECKNUMBER, "
                       "MONEYORDERNUM, CONTAINERID, LOCKEY, UNIQUEKEY, KEPTBYINMATE, InInmateAccount) Values "
                       "(:PROPITEMNO, :PROPITEMINT, :PROPERTYNO, :BOOKNO, :ECSOID, :GROUPID, :QTY, :DESCRIPTION, "
                       ":containerName, :COMMENTS, :isCash, :CASHAMOUNT, :CHECK, :MONEYORDER, :CHECKNUMBER, "
                       ":MONEYORDERNUM, :CONTAINERID, :locationId, :UNIQUEKEY, :KEPTBYINMATE, :InInmateAccount)"),
        {{QStringLiteral("PROPITEMNO"), itemNo},
         {QStringLiteral("PROPITEMINT"), itemInt},
         {QStringLiteral("PROPERTYNO"), FGroupNumber},
         {QStringLiteral("BOOKNO"), FBookNo},
         {QStringLiteral("ECSOID"), FMniNumber},
         {QStringLiteral("GROUPID"), QString::number(itemTypeId())},
         {QStringLiteral("QTY"), cash ? QVariant() : QVariant(spnQuantity->value())},
         {QStringLiteral("DESCRIPTION"), txtDescription->text()},
         {QStringLiteral("containerName"), kept ? QVariant() : QVariant(containerName)},
         {QStringLiteral("COMMENTS"), memComments->toPlainText()},
         {QStringLiteral("isCash"), cash},
         {QStringLiteral("CASHAMOUNT"), cash ? QVariant(edtCashAmount->value()) : QVariant()},
         {QStringLiteral("CHECK"), false},
         {QStringLiteral("MONEYORDER"), false},
         {QStringLiteral("CHECKNUMBER"), QVariant()},
         {QStringLiteral("MONEYORDERNUM"), QVariant()},
         {QStringLiteral("CONTAINERID"), kept ? QVariant() : QVariant(container)},
         {QStringLiteral("locationId"), kept ? QVariant() : QVariant(FLocationId)},
         {QStringLiteral("UNIQUEKEY"), key},
         {QStringLiteral("KEPTBYINMATE"), kept},
         {QStringLiteral("InInmateAccount"), cash ? QVariant(chkInInmateAccount->isChecked()) : QVariant()}});
    // The new key is needed so the photo row below points at this item.
    FItemKey = key;
    if (!FImage.isEmpty()) writePhoto(*FDbConnection, true);
  }
}

bool TfrmPropertyAddEdit::saveEditedItem() {
  const bool kept = chkKeptByInmate->isChecked();
  const bool cash = isCash();
  // The account box counts only for cash.
  const bool inAccount = cash && chkInInmateAccount->isChecked();
  // Stored means in a container: neither kept by the inmate nor placed in the account.
  const bool stored = !kept && !inAccount;
  const bool hasContainer = stored && picker->FSelectedContainerId.HasValue();
  const int container = hasContainer ? picker->FSelectedContainerId.Value() : 0;
  // Into another container than the one it was loaded in: that one is
  // held for the save.
  const bool moving = hasContainer && (container != FLoadedContainerId || FLoadedLocationId != FLocationId);
  QString refusal;
  const bool saved = inTransactionUnlessRefused(
      moving ? QList<TPropertyContainer>{{FLocationId, container}} : QList<TPropertyContainer>{}, [&] {
      // The item as stored now, read in the save's transaction: gone or
      // released (or its group released or moved) meanwhile, it is not
      // written.
      const auto asStored = FDbConnection->select(
          QStringLiteral("SELECT i.RELEASE, i.LOCKEY, i.CONTAINERID, p.PROPRELEASE FROM KRPITEMS i WITH (UPDLOCK, "
                         "HOLDLOCK) LEFT JOIN KRIPROP p ON p.BOOKNO = i.BOOKNO AND p.PROPERTYNO = i.PROPERTYNO WHERE "
                         "i.UNIQUEKEY = :uniqueKey"),
          {{QStringLiteral("uniqueKey"), FItemKey}});
      // Each refusal carries the reason that inTransactionUnlessRefused shows.
      if (asStored.rows.empty()) throw TPropertyRefusal{kPropertyItemGone};
      // The item's own values as the window loaded them: another user's
      // change meanwhile is not overwritten.
      if (!PropertyItemStillAsShown(*FDbConnection, FItemKey, FLoadedValues)) throw TPropertyRefusal{kPropertyItemChanged};
      const auto &row = asStored.rows.front();
      // The group's release is checked before the item's own.
      if (row.value(3).toBool()) throw TPropertyRefusal{kPropertyGroupReleased};
      if (row.value(0).toBool()) throw TPropertyRefusal{kPropertyItemReleased};
      // The group must be open at this location only when the item goes into one of its
      // containers.
      if (stored) RequirePropertyGroupOpen(*FDbConnection, FBookNo, FGroupNumber, kPropertyGroupReleased, FLocationId);
      // The stored location and container replace those loaded, so the move checks and status
      // updates below use the database's current values.
      FLoadedLocationId = row.value(1).toInt();
      FLoadedContainerId = row.value(2).toInt();
      // Into another container: one no other inmate's property is in.
      if (hasContainer && (container != FLoadedContainerId || FLoadedLocationId != FLocationId))
        ClaimPropertyContainer(*FDbConnection, {FLocationId, container}, FBookNo);
      FDbConnection->executeOneRow(
          QStringLiteral("Update KRPItems set GROUPID = :GROUPID, QTY = :QTY, DESCRIPTION = :DESCRIPTION, LOCATION = "
                         ":containerDescription, COMMENTS = :COMMENTS, CASHAMOUNT = :CASHAMOUNT, CONTAINERID = "
                         ":CONTAINERID, KEPTBYINMATE = :KEPTBYINMATE, InInmateAccount = :InInmateAccount, Cash = :isCash, "
                         "LocKey = :locationId where UniqueKey = :uniqueKey"),
          {{QStringLiteral("GROUPID"), QString::number(itemTypeId())},
           {QStringLiteral("QTY"), cash ? QVariant() : QVariant(spnQuantity->value())},
           {QStringLiteral("DESCRIPTION"), txtDescription->text()},
           {QStringLiteral("containerDescription"), hasContainer ? QVariant(picker->SelectedContainerName()) : QVariant()},
           {QStringLiteral("COMMENTS"), memComments->toPlainText()},
           {QStringLiteral("CASHAMOUNT"), cash ? QVariant(edtCashAmount->value()) : QVariant()},
           {QStringLiteral("CONTAINERID"), hasContainer ? QVariant(container) : QVariant()},
           {QStringLiteral("KEPTBYINMATE"), kept},
           {QStringLiteral("InInmateAccount"), cash ? QVariant(inAccount) : QVariant()},
           {QStringLiteral("isCash"), cash},
           {QStringLiteral("locationId"), stored ? QVariant(FLocationId) : QVariant()},
           {QStringLiteral("uniqueKey"), FItemKey}});
      if (FImageChanged) writePhoto(*FDbConnection, false);
      // The container the item left is free again when nothing of the
      // inmate is left in it; the one it is in now is in use.
      if (FLoadedContainerId != 0 && (!hasContainer || container != FLoadedContainerId || FLoadedLocationId != FLocationId))
        dtmJAILCFG->SetContainerStatus(FLoadedLocationId ? FLoadedLocationId : FLocationId, FLoadedContainerId,
                                       QStringLiteral("AVAILABLE"), FBookNo, FDbConnection);
      if (hasContainer)
        dtmJAILCFG->SetContainerStatus(FLocationId, container, QStringLiteral("INUSE"), FBookNo, FDbConnection);
    }, &refusal);
  if (!saved) {
    // showForm reports this to the caller.
    FItemGone = refusal == kPropertyItemGone;
    return false;
  }
  if (FOnAfterItemAdded) FOnAfterItemAdded();
  return true;
}

bool TfrmPropertyAddEdit::inTransactionUnlessRefused(const QList<TPropertyContainer> &into,
                                                     const std::function<void()> &save, QString *refusal) {
  try {
    // The container locks are taken before the transaction starts and are held until this try
    // block ends.
    const TPropertyContainerLocks held(FDbConnection, into);
    hv::inmatedetails::InOneTransaction(*FDbConnection, save);
    return true;
  } catch (const TPropertyRefusal &refused) {
    if (refusal) *refusal = refused.reason;
    hv::ui::warningBox(refused.reason);
    // A moved group takes the form to the group's new location.
    if (refused.reason == kPropertyGroupMoved) followGroupMoved();
    // The group or the item is gone: there is nothing left to save into.
    if (refused.reason == kPropertyGroupGone || refused.reason == kPropertyItemGone) offerNoSave();
  } catch (const ENvDBLockError &e) {
    // A container another workstation is filling now.
    hv::ui::warningBox(e.message());
  }
  // The containers as stored now; the officer's values stay.
  const QString shown = picker->txtSearch->text();
  // After any refusal or lock error the containers are read again and a remaining search is run
  // again; a moved group has had its search cleared, so the default container at the new location
  // is chosen.
  picker->Reload(FLocationId, FBookNo);
  if (!shown.trimmed().isEmpty()) picker->Search();
  return false;
}

void TfrmPropertyAddEdit::followGroupMoved() {
  // The group's current location, code and description.
  const auto rs = FDbConnection->select(
      QStringLiteral("SELECT LOCKEY, LOCATION, LOCATIONCODE FROM KRIPROP (READUNCOMMITTED) WHERE BOOKNO = :BOOKNO AND "
                     "PROPERTYNO = :PROPERTYNO"),
      {{QStringLiteral("BOOKNO"), FBookNo}, {QStringLiteral("PROPERTYNO"), FGroupNumber}});
  if (rs.rows.empty()) return;
  const auto &r = rs.rows.front();
  FLocationId = r.value(0).toInt();
  lblLocation->setText(r.value(1).toString());
  FLocationCode = r.value(2).toString();
  // Reported to the caller through GroupMoved.
  FGroupMoved = true;
  // The search was for a container of the location the group left.
  const QSignalBlocker block(picker->txtSearch);
  picker->txtSearch->clear();
  picker->txtSearch->setStyleSheet(QString());
}

void TfrmPropertyAddEdit::saveAndClose() {
  // Nothing is saved once the booking, or the group the window shows, was
  // found released or deleted elsewhere.
  if (!FSaveOffered || !HeldRecordViewOnlyReason().isEmpty()) return;
  try {
    if (FInputMode == imAdd) {
      // In add mode, with no type, description or comments, the form closes as if saved; quantity,
      // cash, photo and checkboxes are not looked at.
      if (cboItemType->currentIndex() < 0 && txtDescription->text().isEmpty() && memComments->toPlainText().isEmpty()) {
        accept();  // nothing entered: nothing to save
        return;
      }
      if (!validate() || !saveNewItem()) return;
    } else if (FInputMode == imEdit) {
      if (!validate() || !saveEditedItem()) return;
    }
    // In view mode nothing is saved and the form closes.
    accept();
  } catch (...) {
    // Any other error is shown, and the form stays open with the officer's values.
    hv::ui::handlerErrorBox(std::current_exception(), QStringLiteral(" / procedure: TfrmPropertyAddEdit.btnSaveAndCloseClick"));
  }
}

void TfrmPropertyAddEdit::saveAndAddAnother() {
  // Nothing is saved once the booking, or the group the window shows, was
  // found released or deleted elsewhere.
  if (!FSaveOffered || !HeldRecordViewOnlyReason().isEmpty()) return;
  try {
    // A failed check or a refused save leaves the inputs for the officer to correct.
    if (!validate() || !saveNewItem()) return;
  } catch (...) {
    hv::ui::handlerErrorBox(std::current_exception(), QStringLiteral(" / procedure: TfrmPropertyAddEdit.btnSaveAndAddAnotherClick"));
    return;
  }
  // The status bar counts the items saved in this window and names the last one and its container.
  ++FEnteredCount;
  FLastTypeAndDescription = cboItemType->currentText() + u' ' + txtDescription->text();
  pnlCount->setText(QStringLiteral("%1 Items Entered").arg(FEnteredCount));
  pnlLastItem->setText(QStringLiteral("Last Item Entered: %1 %2").arg(cboItemType->currentText(), txtDescription->text()));
  pnlContainer->setText(chkKeptByInmate->isChecked() ? QStringLiteral("Kept by Inmate")
                                                     : QStringLiteral("Container: %1").arg(FLastContainer));
  // Reload picks the default container. When the search box is empty, the last container's name is
  // put in it (without a search) and then searched for, so "B2" is chosen again if it is still
  // listed.
  const QString container = FLastContainer;
  clearInputs();
  picker->Reload(FLocationId, FBookNo);
  if (picker->txtSearch->text().isEmpty() && !container.isEmpty()) {
    const QSignalBlocker block(picker->txtSearch);
    picker->txtSearch->setText(container);
  }
  picker->Search();
  cboItemType->setFocus();
}

void TfrmPropertyAddEdit::clearInputs() {
  // Unchoosing the type runs itemTypeChanged, whose values the following lines then reset.
  cboItemType->setCurrentIndex(-1);
  FPreviousQuantity = 1;
  FPreviousCash = 0;
  spnQuantity->setEnabled(true);
  setQuantity(1);
  edtCashAmount->setValue(0);
  edtCashAmount->setEnabled(false);
  txtDescription->clear();
  chkKeptByInmate->setChecked(false);
  chkInInmateAccount->setChecked(false);
  chkInInmateAccount->setEnabled(false);
  memComments->clear();
  FImage.clear();
  FImageChanged = false;
  imgPhoto->clear();
  imgPhoto->hide();
  lblNoImage->show();
  btnClearPhoto->setEnabled(false);
}

namespace {
bool showForm(IReportMaster *appInfoProvider, IUserInformation *userInfo, const TPropertyGroup &group,
              const QString &itemKey, std::function<void()> onAfterItemAdded, const QPoint &positionGuides,
              TInputMode mode, bool *groupMoved = nullptr) {
  // Construction may throw EPropertyFormAborted (no containers, lock refused, item gone); the form
  // is then never shown.
  std::unique_ptr<TfrmPropertyAddEdit> form;
  try {
    form = std::make_unique<TfrmPropertyAddEdit>(QApplication::activeWindow(), appInfoProvider, userInfo, group,
                                                 positionGuides, std::move(onAfterItemAdded), itemKey, mode);
  } catch (const EPropertyFormAborted &) {
    return false;
  }
  // The dialog's result is not used; the return value says only whether the item still exists.
  form->exec();
  if (groupMoved) *groupMoved = form->GroupMoved();
  return !form->ItemGone();
}
}  // namespace

bool ShowPropertyItemForAdd(IReportMaster *appInfoProvider, IUserInformation *userInfo, const TPropertyGroup &group,
                            std::function<void()> onAfterItemAdded, const QPoint &positionGuides, bool *groupMoved) {
  // Adding starts with no item key.
  return showForm(appInfoProvider, userInfo, group, QString(), std::move(onAfterItemAdded), positionGuides, imAdd,
                  groupMoved);
}

bool ShowPropertyItemForEdit(IReportMaster *appInfoProvider, IUserInformation *userInfo, const TPropertyGroup &group,
                             const QString &itemKey, std::function<void()> onAfterItemAdded,
                             const QPoint &positionGuides, bool *groupMoved) {
  return showForm(appInfoProvider, userInfo, group, itemKey, std::move(onAfterItemAdded), positionGuides, imEdit,
                  groupMoved);
}

bool ShowPropertyItemReadOnly(IReportMaster *appInfoProvider, IUserInformation *userInfo, const TPropertyGroup &group,
                              const QString &itemKey, std::function<void()> onAfterItemAdded,
                              const QPoint &positionGuides) {
  // Viewing reports no group move.
  return showForm(appInfoProvider, userInfo, group, itemKey, std::move(onAfterItemAdded), positionGuides, imViewOnly);
}
