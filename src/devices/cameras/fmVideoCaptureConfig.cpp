/*
 * A modal form for choosing a video device and keeping the list of IP cameras. The device box
 * lists the grabber device names the host supplies (one per line) merged with the IP camera names
 * from FIPCameras, sorted case-insensitively, with a fixed add item last. FDeviceName follows the
 * chosen device across each rebuild of that list, and UpdatePanels reads it to show either the
 * capture panel (input, size and subtype boxes the host fills) or the IP camera panel (URL, user
 * name, password). Camera edits go into FIPCameras when the choice moves away or on OK. done()
 * commits them on OK; any other result reloads the cameras and restores the device shown when the
 * form opened.
 */
#include "devices/cameras/fmVideoCaptureConfig.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/access/dmaccess.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"

// The last item of the device box; DeviceChosen and CloseWithOK recognise it by its text alone.
const QString TfrmVideoCaptureConfig::AddIPCameraItem = QStringLiteral("<Add IP Camera>");

namespace {

// Accepts CRLF or LF line ends and drops empty lines, so "A\r\n\r\nB" gives ["A", "B"].
QStringList linesOf(const QString &text) {
  QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
  lines.removeAll(QString());
  return lines;
}

// Signals are blocked so that clearing and refilling the box sends no index-change signal to its
// listeners.
void setItems(QComboBox *box, const QStringList &items) {
  const QSignalBlocker block(box);
  box->clear();
  box->addItems(items);
}

}  // namespace

TfrmVideoCaptureConfig::TfrmVideoCaptureConfig(QWidget *parent) : TOrnThemeForm(parent) {
  setWindowTitle(QStringLiteral("Video Capture Configuration"));
  setFormPosition(hv::ui::FormPosition::MainFormCenter);
  FIPCameras = std::make_unique<TNvIPCameraSettings>();
  // With no dtmAccess this is false. It decides whether the add item is enabled, whether the
  // camera fields are writable and whether a camera can be deleted.
  FCanEditIPCameras = dtmAccess && dtmAccess->GetAccessLevel(dtmAccess->UserName(), QStringLiteral("JAIL"),
                                                             QStringLiteral("JAILCFG"),
                                                             QStringLiteral("RUN")) == QLatin1String("FA");

  auto *outer = new QVBoxLayout(this);
  // With a fixed size the window follows its layout's size hint, so hiding one panel shrinks the
  // form; UpdatePanels calls adjustSize for this.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  auto *top = new QFormLayout;
  cbVideoDevice = new QComboBox(this);
  cbVideoDevice->setMinimumContentsLength(28);
  auto *lblDevice = new QLabel(QStringLiteral("Video &Device"), this);
  lblDevice->setBuddy(cbVideoDevice);
  top->addRow(lblDevice, cbVideoDevice);
  outer->addLayout(top);

  pnlCapture = new QWidget(this);
  auto *capture = new QFormLayout(pnlCapture);
  capture->setContentsMargins(0, 0, 0, 0);
  cbVideoInput = new QComboBox(pnlCapture);
  cbVideoSize = new QComboBox(pnlCapture);
  cbVideoSubtype = new QComboBox(pnlCapture);
  lblVideoInput = new QLabel(QStringLiteral("Video &Input"), pnlCapture);
  lblVideoSize = new QLabel(QStringLiteral("Video &Size"), pnlCapture);
  lblVideoSubtype = new QLabel(QStringLiteral("Video Sub&type"), pnlCapture);
  lblVideoInput->setBuddy(cbVideoInput);
  lblVideoSize->setBuddy(cbVideoSize);
  lblVideoSubtype->setBuddy(cbVideoSubtype);
  capture->addRow(lblVideoInput, cbVideoInput);
  capture->addRow(lblVideoSize, cbVideoSize);
  capture->addRow(lblVideoSubtype, cbVideoSubtype);
  outer->addWidget(pnlCapture);

  pnlIPCamera = new QWidget(this);
  auto *ip = new QFormLayout(pnlIPCamera);
  ip->setContentsMargins(0, 0, 0, 0);
  edtURL = new QLineEdit(pnlIPCamera);
  edtURL->setMaxLength(100);
  edtUserName = new QLineEdit(pnlIPCamera);
  edtUserName->setMaxLength(25);
  edtPassword = new QLineEdit(pnlIPCamera);
  edtPassword->setMaxLength(15);
  edtPassword->setEchoMode(QLineEdit::Password);  // stored as typed, never shown
  QList<QLabel *> labels{lblDevice, lblVideoInput, lblVideoSize, lblVideoSubtype};
  for (const auto &[caption, edit] : {std::pair{QStringLiteral("IP Camera URL:"), edtURL},
                                      std::pair{QStringLiteral("User Name (optional):"), edtUserName},
                                      std::pair{QStringLiteral("Password (optional):"), edtPassword}}) {
    labels << new QLabel(caption, pnlIPCamera);
    ip->addRow(labels.last(), edit);
  }
  outer->addWidget(pnlIPCamera);
  // The three parts' fields line up.
  int labelWidth = 0;
  // The widest label's hint becomes every label's minimum width; labels hidden with their panel
  // still count.
  for (QLabel *l : labels) labelWidth = std::max(labelWidth, l->sizeHint().width());
  for (QLabel *l : labels) l->setMinimumWidth(labelWidth);

  auto *buttons = new QHBoxLayout;
  btnDeleteIPCamera = new QPushButton(QStringLiteral("Delete IP Camera"), this);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addWidget(btnDeleteIPCamera);
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  outer->addLayout(buttons);
  hv::ui::setButtonModalResult(btnOK, hv::ui::mrOk);
  hv::ui::setButtonModalResult(btnCancel, hv::ui::mrCancel);
  setCancelButton(btnCancel);
  setDefaultButton(btnOK);

  ComboBoxTimer = new QTimer(this);
  // SetVideoDevice restarts this one-shot timer, so several calls within 50 ms lead to a single
  // UpdatePanels.
  ComboBoxTimer->setSingleShot(true);
  ComboBoxTimer->setInterval(50);
  connect(ComboBoxTimer, &QTimer::timeout, this, [this] { UpdatePanels(); });
  // activated is sent only for a choice the user makes, never for setCurrentIndex, so the code's
  // own selection changes never reach DeviceChosen.
  connect(cbVideoDevice, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { hv::ui::runGuarded([&] { DeviceChosen(index); }); });
  connect(btnDeleteIPCamera, &QPushButton::clicked, this, [this] { hv::ui::runGuarded([&] { DeleteIPCamera(); }); });

  RebuildDeviceList();
  UpdatePanels();
}

TfrmVideoCaptureConfig::~TfrmVideoCaptureConfig() = default;

QStringList TfrmVideoCaptureConfig::VideoDevices() const {
  QStringList items;
  for (int i = 0; i < cbVideoDevice->count(); ++i) items << cbVideoDevice->itemText(i);
  return items;
}

void TfrmVideoCaptureConfig::RebuildDeviceList() {
  QStringList names = linesOf(FVideoGrabberDevices) + FIPCameras->CameraNames();
  std::sort(names.begin(), names.end(),
            [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  // With no devices the list becomes ["", add item], so a real position always comes before the
  // add item and index count - 2 is never negative.
  if (names.isEmpty()) names << QString();
  names << AddIPCameraItem;
  setItems(cbVideoDevice, names);
  // Without the right to change IP cameras the officer only chooses.
  if (auto *model = qobject_cast<QStandardItemModel *>(cbVideoDevice->model()))
    if (QStandardItem *add = model->item(cbVideoDevice->count() - 1))
      add->setEnabled(FCanEditIPCameras);
}

void TfrmVideoCaptureConfig::SelectName(const QString &name) {
  const QSignalBlocker block(cbVideoDevice);
  // findText gives -1 for a name that is missing, which leaves the box with no current item.
  cbVideoDevice->setCurrentIndex(cbVideoDevice->findText(name, Qt::MatchExactly));
}

void TfrmVideoCaptureConfig::SetVideoDevicesText(const QString &text) {
  // The index is taken before the rebuild, which can shift items or remove the one chosen.
  const int remembered = cbVideoDevice->currentIndex();
  FVideoGrabberDevices = text;
  try {
    FIPCameras->CheckCameraConflict(text);
  } catch (const ENvIPCameraConflict &) {
    // A camera conflict is reported, but the new text is still kept and the list rebuilt.
    hv::ui::handleApplicationException(std::current_exception());
  }
  RebuildDeviceList();
  const int count = cbVideoDevice->count();
  // count > 1 means at least one real device besides the add item; the first one becomes the
  // device.
  if (FDeviceName.isEmpty() && count > 1) FDeviceName = cbVideoDevice->itemText(0);
  const QSignalBlocker block(cbVideoDevice);
  if (cbVideoDevice->findText(FDeviceName, Qt::MatchExactly) >= 0)
    SelectName(FDeviceName);
  else if (remembered >= count - 1)
    cbVideoDevice->setCurrentIndex(std::max(count - 2, 0));
  else if (count > 0)
    cbVideoDevice->setCurrentIndex(0);
  UpdatePanels();
}

int TfrmVideoCaptureConfig::VideoDevice() const { return cbVideoDevice->currentIndex(); }

void TfrmVideoCaptureConfig::SetVideoDevice(int index) {
  {
    const QSignalBlocker block(cbVideoDevice);
    cbVideoDevice->setCurrentIndex(index);
  }
  FDeviceName = cbVideoDevice->currentText();
  // Signals are blocked, so no DeviceChosen runs and no OnVideoDeviceChanged fires; the panels
  // update once the timer has elapsed.
  ComboBoxTimer->start();
}

void TfrmVideoCaptureConfig::SetDeviceName(const QString &name) {
  FDeviceName = name;
  SelectName(name);
  UpdatePanels();
}

QStringList TfrmVideoCaptureConfig::VideoInputs() const {
  QStringList l;
  for (int i = 0; i < cbVideoInput->count(); ++i) l << cbVideoInput->itemText(i);
  return l;
}
QStringList TfrmVideoCaptureConfig::VideoSizes() const {
  QStringList l;
  for (int i = 0; i < cbVideoSize->count(); ++i) l << cbVideoSize->itemText(i);
  return l;
}
QStringList TfrmVideoCaptureConfig::VideoSubtypes() const {
  QStringList l;
  for (int i = 0; i < cbVideoSubtype->count(); ++i) l << cbVideoSubtype->itemText(i);
  return l;
}
void TfrmVideoCaptureConfig::SetVideoInputs(const QStringList &items) { setItems(cbVideoInput, items); }
void TfrmVideoCaptureConfig::SetVideoSizes(const QStringList &items) { setItems(cbVideoSize, items); }
void TfrmVideoCaptureConfig::SetVideoSubtypes(const QStringList &items) { setItems(cbVideoSubtype, items); }
int TfrmVideoCaptureConfig::VideoInput() const { return cbVideoInput->currentIndex(); }
int TfrmVideoCaptureConfig::VideoSize() const { return cbVideoSize->currentIndex(); }
int TfrmVideoCaptureConfig::VideoSubtype() const { return cbVideoSubtype->currentIndex(); }
void TfrmVideoCaptureConfig::SetVideoInput(int index) { cbVideoInput->setCurrentIndex(index); }
void TfrmVideoCaptureConfig::SetVideoSize(int index) { cbVideoSize->setCurrentIndex(index); }
void TfrmVideoCaptureConfig::SetVideoSubtype(int index) { cbVideoSubtype->setCurrentIndex(index); }

void TfrmVideoCaptureConfig::UpdatePanels() {
  // An index of -1 means FDeviceName is a grabber device or empty, and the capture panel is shown.
  const int camera = FIPCameras->GetIndexByName(FDeviceName);
  FIsIpCamera = camera >= 0;
  pnlIPCamera->setVisible(FIsIpCamera);
  pnlCapture->setVisible(!FIsIpCamera);
  btnDeleteIPCamera->setVisible(FIsIpCamera);
  btnDeleteIPCamera->setEnabled(FIsIpCamera && FCanEditIPCameras);
  // The fields stay visible without the right, but they cannot be changed.
  for (QLineEdit *e : {edtURL, edtUserName, edtPassword}) e->setReadOnly(!FCanEditIPCameras);
  if (FIsIpCamera) {
    edtURL->setText(FIPCameras->GetURL(camera));
    edtUserName->setText(FIPCameras->GetUserName(camera));
    edtPassword->setText(FIPCameras->GetPassword(camera));
  } else {
    const std::pair<QLabel *, QComboBox *> rows[] = {
        {lblVideoInput, cbVideoInput}, {lblVideoSize, cbVideoSize}, {lblVideoSubtype, cbVideoSubtype}};
    for (const auto &[label, box] : rows) {
      // A capture box the host left empty is disabled together with its label.
      label->setEnabled(box->count() > 0);
      box->setEnabled(box->count() > 0);
    }
  }
  adjustSize();
}

void TfrmVideoCaptureConfig::StoreFields(const QString &name) {
  // Without the right, or when the name is not an IP camera, the fields are not stored, so edits
  // to a grabber device name are never written.
  if (!FCanEditIPCameras || FIPCameras->GetIndexByName(name) < 0) return;
  FIPCameras->UpdateCameraInfo(name, edtURL->text(), edtUserName->text(), edtPassword->text());
}

bool TfrmVideoCaptureConfig::AskCameraName(QWidget *parent, QString &name) {
  // A local modal form: the widgets it parents are freed when it goes out of scope, which is why
  // the text is read before returning.
  TOrnThemeForm prompt(parent);
  prompt.setWindowTitle(QStringLiteral("Enter Camera Name"));
  prompt.setFormPosition(hv::ui::FormPosition::MainFormCenter);
  auto *layout = new QVBoxLayout(&prompt);
  layout->addWidget(new QLabel(QStringLiteral("Enter a name for the new IP camera"), &prompt));
  auto *edit = new QLineEdit(&prompt);
  edit->setObjectName(QStringLiteral("edtCameraName"));
  edit->setMaxLength(25);
  layout->addWidget(edit);
  auto *buttons = new QHBoxLayout;
  auto *ok = new QPushButton(QStringLiteral("OK"), &prompt);
  auto *cancel = new QPushButton(QStringLiteral("Cancel"), &prompt);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  hv::ui::setButtonModalResult(ok, hv::ui::mrOk);
  hv::ui::setButtonModalResult(cancel, hv::ui::mrCancel);
  prompt.setCancelButton(cancel);
  prompt.setDefaultButton(ok);
  if (prompt.exec() != hv::ui::mrOk) return false;
  name = edit->text();
  return true;
}

void TfrmVideoCaptureConfig::DeviceChosen(int index) {
  const QString chosen = cbVideoDevice->itemText(index);
  // Fires for every choice, the add item included, and before any state changes.
  if (OnVideoDeviceChanged) OnVideoDeviceChanged(chosen);
  // The camera being left has its fields stored while FDeviceName still names it; after the
  // reassignment below, the edits would go to the wrong camera or be lost.
  StoreFields(FDeviceName);
  if (chosen != AddIPCameraItem) {
    FDeviceName = chosen;
    UpdatePanels();
    return;
  }
  if (!FCanEditIPCameras) {
    // The add item is refused: the box returns to the previous device.
    SelectName(FDeviceName);
    return;
  }
  for (;;) {
    QString name;
    // An empty name is no camera: taken as cancelling.
    if (!AskCameraName(this, name) || name.trimmed().isEmpty()) {
      SelectName(FDeviceName);
      UpdatePanels();
      return;
    }
    const QStringList items = VideoDevices();
    // The check is case-insensitive and covers every item, so "cam1" clashes with "CAM1", and a
    // name equal to the add item's text is refused too.
    const bool exists = std::any_of(items.cbegin(), items.cend(),
                                    [&](const QString &item) { return item.compare(name, Qt::CaseInsensitive) == 0; });
    if (exists) {
      hv::ui::informationBox(QStringLiteral("A camera with that name already exists. Please enter a different name."));
      continue;
    }
    // The new camera starts with empty fields; its values reach FIPCameras only through
    // StoreFields.
    FIPCameras->AddCameraAndMark(name);
    RebuildDeviceList();
    FDeviceName = name;
    SelectName(name);
    edtURL->clear();
    edtUserName->clear();
    edtPassword->clear();
    UpdatePanels();
    return;
  }
}

void TfrmVideoCaptureConfig::DeleteIPCamera() {
  if (!FIsIpCamera || !FCanEditIPCameras) return;
  if (hv::ui::messageDlg(QStringLiteral("Are you sure you want to remove this camera from the list?"),
                         hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo, hv::ui::mbNone, this) != hv::ui::mrYes)
    return;
  // For example, with ["A", "B", "C", add], deleting "B" at index 1 leaves ["A", "C", add] and
  // selects "C". Deleting the only camera leaves ["", add] and selects the blank item.
  const int index = cbVideoDevice->currentIndex();
  FIPCameras->DeleteCameraAndMark(FDeviceName);
  RebuildDeviceList();
  // The item at the same place, never the add item.
  const int last = cbVideoDevice->count() - 2;
  const int select = std::clamp(index, 0, std::max(last, 0));
  {
    const QSignalBlocker block(cbVideoDevice);
    cbVideoDevice->setCurrentIndex(select);
  }
  FDeviceName = cbVideoDevice->currentText();
  UpdatePanels();
}

void TfrmVideoCaptureConfig::showEvent(QShowEvent *e) {
  // The device shown on opening, which CloseOtherwise restores.
  FOriginalDeviceName = cbVideoDevice->currentText();
  UpdatePanels();
  TOrnThemeForm::showEvent(e);
  cbVideoDevice->setFocus();
}

void TfrmVideoCaptureConfig::CloseWithOK() {
  const QString chosen = cbVideoDevice->currentText();
  // With the add item still current, the last real device is kept.
  if (chosen != AddIPCameraItem) FDeviceName = chosen;
  StoreFields(FDeviceName);
  try {
    // A commit error is reported. The cameras are then reloaded from storage anyway, so the list
    // shows what was actually stored.
    FIPCameras->CommitChanges();
  } catch (...) {
    hv::ui::handleApplicationException(std::current_exception());
  }
  FIPCameras->GetCameras();
  RebuildDeviceList();
  SelectName(FDeviceName);
}

void TfrmVideoCaptureConfig::CloseOtherwise() {
  // Reloading the cameras drops every unsaved addition, deletion and field edit.
  FDeviceName = FOriginalDeviceName;
  FIPCameras->GetCameras();
  RebuildDeviceList();
  SelectName(FDeviceName);
}

void TfrmVideoCaptureConfig::done(int r) {
  // runGuarded takes any exception from the close handling, so the base done still closes the form
  // with the given result.
  hv::ui::runGuarded([&] { r == hv::ui::mrOk ? CloseWithOK() : CloseOtherwise(); });
  TOrnThemeForm::done(r);
}
