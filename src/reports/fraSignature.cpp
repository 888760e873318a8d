/*
 * Implements the signature frames: a base frame with a caption, a white signature panel,
 * connection and signature status labels and Edit, Accept and Clear buttons, and a pad frame that
 * puts the widget from createPad into that panel and drives the device. A frame moves between Not
 * Accepted, Editing and Accepted, and setSignatureStatus enables only the buttons that fit the
 * current status. Focus, a mouse press or a button click selects a frame: UpdateSelected is called
 * first, then the frame marks itself selected with a thick border. The pad frame adds device work
 * to each step and supplies the signature picture and the binding string for the exported file.
 */
#include "reports/fraSignature.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "reports/signaturepad.h"

namespace hv::reports {

namespace {
// A signature counts with more than this many pen points.
constexpr int kMinPoints = 20;

// Both constructors rethrow any failure through this, as one message that carries the original
// what() text.
std::runtime_error creationError(const std::exception &e) {
  return std::runtime_error(
      (QStringLiteral("There was an unknown error creating the signature.  Please \r\ncontact your system administrator.  Error: ") +
       QString::fromUtf8(e.what()))
          .toStdString());
}

// Centred text in a one-bit image of the given size; writePictures writes these to the pad's LCD.
QImage displayPicture(QSize size, const QString &text) {
  QImage img(size, QImage::Format_Mono);
  img.fill(1);
  QPainter p(&img);
  p.setPen(Qt::black);
  p.drawText(img.rect(), Qt::AlignCenter, text);
  return img;
}
}  // namespace

// ---------------------------------------------------------------- base

TfraSignatureBase::TfraSignatureBase(QWidget *parent, qint16 comPort) : QFrame(parent), ComPort(comPort) {
  try {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    lblCaptureName = new QLabel(tr("Place signature here:"), this);
    layout->addWidget(lblCaptureName);
    pnlSignature = new QFrame(this);
    pnlSignature->setAutoFillBackground(true);
    QPalette pal = pnlSignature->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pnlSignature->setPalette(pal);
    pnlSignature->setMinimumSize(345, 89);
    new QVBoxLayout(pnlSignature);
    pnlSignature->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlSignature, 1);
    auto *bottom = new QHBoxLayout;
    RzConnectionStatus = new QLabel(this);
    RzSignatureStatus = new QLabel(this);
    bottom->addWidget(RzConnectionStatus);
    bottom->addStretch(1);
    bottom->addWidget(RzSignatureStatus);
    layout->addLayout(bottom);
    auto *buttons = new QHBoxLayout;
    pbEditing = new QPushButton(tr("&Edit"), this);
    pbAccept = new QPushButton(tr("&Accept"), this);
    pbClear = new QPushButton(tr("Clea&r"), this);
    // With autoDefault off, the buttons do not become the dialog's default button when they take
    // the focus.
    for (QPushButton *b : {pbEditing, pbAccept, pbClear}) {
      b->setAutoDefault(false);
      buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // A button pressed selects its frame first, as taking the focus does.
    connect(pbEditing, &QPushButton::clicked, this, [this] {
      enterFrame();
      EditClick();
    });
    connect(pbAccept, &QPushButton::clicked, this, [this] {
      enterFrame();
      AcceptClick();
    });
    connect(pbClear, &QPushButton::clicked, this, [this] {
      enterFrame();
      ClearClick();
    });
    // Focus or a mouse press on any button or on the panel selects the frame through eventFilter;
    // the pad frame later adds its pad widget to the same filter.
    for (QWidget *w : {static_cast<QWidget *>(pbEditing), static_cast<QWidget *>(pbAccept),
                       static_cast<QWidget *>(pbClear), static_cast<QWidget *>(pnlSignature)})
      w->installEventFilter(this);
    // Clears caption_ before the label gets its starting text; the frame starts unselected, with
    // the pad shown as not connected and the signature as not accepted.
    setCaptureLabelCaption(QString());
    lblCaptureName->setText(tr("Place signature here:"));
    SetFrameSelected(false);
    setSignaturePadActive(false);
    setSignatureStatus(mtNotAccepted);
  } catch (const std::exception &e) {
    throw creationError(e);
  }
}

TfraSignatureBase::~TfraSignatureBase() = default;

void TfraSignatureBase::setCaptureLabelCaption(const QString &text) {
  caption_ = text;
  lblCaptureName->setText(QStringLiteral(" ") + text + QStringLiteral(" signature:"));
}

void TfraSignatureBase::SetFrameSelected(bool value) {
  selected_ = value;
  setLineWidth(value ? 5 : 1);
}

void TfraSignatureBase::setSignaturePadActive(bool value) {
  padActive_ = value;
  RzConnectionStatus->setPixmap(QPixmap());
  RzConnectionStatus->setText(value ? tr("Connected") : tr("Not Connected"));
  RzConnectionStatus->setStyleSheet(value ? QStringLiteral("color: darkgreen") : QStringLiteral("color: darkred"));
}

// Every button is disabled first and only the allowed ones are enabled again: Accepted allows Edit
// and Clear, Not Accepted only Edit, and Editing Accept and Clear.
void TfraSignatureBase::setSignatureStatus(TSignatureStatus value) {
  status_ = value;
  for (QPushButton *b : {pbEditing, pbAccept, pbClear}) b->setEnabled(false);
  switch (value) {
    case mtAccepted:
      RzSignatureStatus->setText(tr("Accepted"));
      RzSignatureStatus->setStyleSheet(QStringLiteral("color: darkgreen"));
      pbEditing->setEnabled(true);
      pbClear->setEnabled(true);
      break;
    case mtNotAccepted:
      RzSignatureStatus->setText(tr("Not Accepted"));
      RzSignatureStatus->setStyleSheet(QStringLiteral("color: darkred"));
      pbEditing->setEnabled(true);
      break;
    case mtEditing:
      RzSignatureStatus->setText(tr("Editing"));
      RzSignatureStatus->setStyleSheet(QStringLiteral("color: darkblue"));
      pbAccept->setEnabled(true);
      pbClear->setEnabled(true);
      break;
  }
}

// A frame marked selected counts as focused even when neither it nor any child has the focus.
bool TfraSignatureBase::HasFocus() const {
  if (hasFocus() || selected_) return true;
  for (const QWidget *w : findChildren<QWidget *>()) {
    if (w->hasFocus()) return true;
  }
  return false;
}

// Tells the owner without changing selected_, and only while the frame is not selected.
void TfraSignatureBase::notifySelected() {
  if (!selected_ && UpdateSelected) UpdateSelected(this);
}

// Acts once per selection: UpdateSelected runs while the frame is still unselected, then the frame
// marks itself selected; further focus or clicks do nothing until it is deselected.
void TfraSignatureBase::enterFrame() {
  if (!selected_) {
    if (UpdateSelected) UpdateSelected(this);
    SetFrameSelected(true);
  }
}

void TfraSignatureBase::focusInEvent(QFocusEvent *e) {
  QFrame::focusInEvent(e);
  enterFrame();
}

bool TfraSignatureBase::eventFilter(QObject *watched, QEvent *event) {
  // Events are never consumed here.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) enterFrame();
  return QFrame::eventFilter(watched, event);
}

// The base steps only change the status and notify the owner; the pad frame wraps them with device
// calls.
void TfraSignatureBase::EditClick() {
  setSignatureStatus(mtEditing);
  notifySelected();
}
void TfraSignatureBase::AcceptClick() {
  setSignatureStatus(mtAccepted);
  notifySelected();
}
void TfraSignatureBase::ClearClick() {
  setSignatureStatus(mtNotAccepted);
  notifySelected();
}

// ---------------------------------------------------------------- pad frame

TfraSignatureTopaz1By5::TfraSignatureTopaz1By5(QWidget *parent, qint16 comPort) : TfraSignatureBase(parent, comPort) {
  // Without a pad or a connected tablet the constructor returns early and the frame stays not
  // connected, so the later device calls check pad_ and SignaturePadActive().
  try {
    setSignaturePadActive(false);
    pad_ = createPad(comPort, nullptr);
    if (!pad_) return;
    QWidget *w = pad_->widget();
    w->setParent(pnlSignature);
    pnlSignature->layout()->addWidget(w);
    w->installEventFilter(this);
    pad_->setTabletComPort(comPort);
    if (!pad_->TabletConnectQuery()) return;
    // A positive LCD size selects the LCD tablet map and logical area; otherwise the plain area is
    // used and the tablet is cleared.
    lcdDevice_ = pad_->GetLCDSize() > 0;
    setSignaturePadActive(true);
    auto &s = pad_->settings;
    s.displayAnnotateSize = 200;
    s.displayTimeStampSize = 200;
    s.displayAnnotate = true;
    s.displayTimeStamp = true;
    s.saveSigInfo = true;
    s.imageFileFormat = 1;
    s.imageXSize = 422;
    s.imageYSize = 74;
    s.imagePenWidth = 14;
    s.imageTimeStamp = true;
    s.justifyY = 125;
    s.justifyX = 225;
    if (lcdDevice_) {
      pad_->LCDSetTabletMap(0, 240, 64, 100, 0, 1900, 700);
      s.tabletXStart = 400;
      s.tabletXStop = 2400;
      s.tabletYStart = 350;
      s.tabletYStop = 1050;
      s.tabletLogicalXSize = 2000;
      s.tabletLogicalYSize = 700;
      pad_->LCDRefresh(0, 0, 0, 240, 64);
    } else {
      s.tabletXStart = 400;
      s.tabletXStop = 2400;
      s.tabletYStart = 350;
      s.tabletYStop = 950;
      s.tabletLogicalXSize = 2000;
      s.tabletLogicalYSize = 600;
      pad_->ClearTablet();
    }
    pad_->setLCDCaptureMode(2);
  } catch (const std::exception &e) {
    throw creationError(e);
  }
}

// Only a connected pad with SignaturePosition 1 is reset here: the LCD model first gets its
// capture mode and screen restored, then the tablet state is set to 0.
TfraSignatureTopaz1By5::~TfraSignatureTopaz1By5() {
  if (pad_ && SignaturePadActive() && SignaturePosition == 1) {
    if (lcdDevice_) {
      pad_->setTabletState(1);
      pad_->setLCDCaptureMode(1);
      pad_->LCDRefresh(0, 0, 0, 240, 64);
    }
    pad_->setTabletState(0);
  }
  pad_.reset();
}

int TfraSignatureTopaz1By5::NumberOfTablePoints() const { return pad_ ? pad_->NumberOfTabletPoints() : 0; }

// A signature counts only on a connected pad with more than kMinPoints points: 21 points pass, 20
// do not.
bool TfraSignatureTopaz1By5::enoughPoints() const {
  return pad_ && SignaturePadActive() && pad_->NumberOfTabletPoints() > kMinPoints;
}

void TfraSignatureTopaz1By5::writePictures() {
  if (!lcdDevice_) return;
  pad_->LCDWriteBitmap(0, 2, 0, 20, 240, 44, displayPicture({240, 45}, tr("Sign below")));
  pad_->LCDWriteBitmap(0, 2, 0, 0, 140, 20, displayPicture({143, 21}, tr("Please sign")));
}

// The busy cursor covers the status change, the LCD pictures and the tablet clear; the block ends
// before the tablet state is set and the signature window placed, where the window differs for the
// LCD model.
void TfraSignatureTopaz1By5::EditClick() {
  {
    hv::ui::BusyCursor busy;
    TfraSignatureBase::EditClick();
    if (!pad_ || !SignaturePadActive()) return;
    writePictures();
    pad_->ClearTablet();
  }
  pad_->setTabletState(1);
  if (lcdDevice_) {
    pad_->LCDSetWindow(0, 22, 240, 40);
    pad_->SetSigWindow(1, 0, 22, 240, 40);
  } else {
    pad_->SetSigWindow(1, 0, 0, 240, 40);
  }
  if (pad_->widget()) pad_->widget()->update();
}

// With too few points the status stays as it was and the user is asked to sign; otherwise the
// frame becomes Accepted, the tablet state goes to 0 and the LCD is redrawn.
void TfraSignatureTopaz1By5::AcceptClick() {
  if (enoughPoints()) {
    hv::ui::BusyCursor busy;
    TfraSignatureBase::AcceptClick();
    pad_->setTabletState(0);
    if (lcdDevice_) {
      pad_->LCDRefresh(0, 0, 0, 240, 64);
      writePictures();
    }
    if (pad_->widget()) pad_->widget()->update();
    return;
  }
  hv::ui::informationBox(QStringLiteral("Please enter a signature to accept."));
}

// The status changes even without a connected pad; with one, the tablet state goes to 0 and both
// the tablet and signature window 1 are cleared.
void TfraSignatureTopaz1By5::ClearClick() {
  hv::ui::BusyCursor busy;
  TfraSignatureBase::ClearClick();
  if (!pad_ || !SignaturePadActive()) return;
  pad_->setTabletState(0);
  pad_->ClearTablet();
  pad_->ClearSigWindow(1);
  if (lcdDevice_) {
    pad_->LCDRefresh(0, 0, 0, 240, 64);
    writePictures();
  }
}

void TfraSignatureTopaz1By5::SetFrameSelected(bool value) {
  TfraSignatureBase::SetFrameSelected(value);
  // A change of selection while Editing settles the open signature: with enough points the user
  // chooses to accept it or clear it, and with too few it is cleared.
  if (SignatureStatus() != mtEditing) return;
  if (enoughPoints()) {
    const int answer = hv::ui::messageDlg(QStringLiteral("Do you want to accept the ") + CaptureLabelCaption() +
                                              QStringLiteral(" signature?"),
                                          hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo);
    if (answer == hv::ui::mrYes) AcceptClick();
    else ClearClick();
  } else {
    ClearClick();
  }
}

// Empty when the signature does not count. With the image time stamp on, the stamp is placed
// before the bitmap is written; the bytes are kept in bmp_ as well as returned.
QByteArray TfraSignatureTopaz1By5::GetSignatureBMPStream() {
  if (!enoughPoints()) return {};
  pad_->setTabletState(0);
  if (pad_->settings.imageTimeStamp) {
    pad_->settings.imageTimeStampSize = 125;
    pad_->settings.imageTimeStampPosX = 1100;
    pad_->AutoTimeStamp();
  }
  pad_->settings.justifyMode = 4;
  pad_->BitMapBufferWrite();
  bmp_ = pad_->GetBitmapBufferBytes();
  pad_->BitMapBufferClose();
  return bmp_;
}

QString TfraSignatureTopaz1By5::GetBindingInformation() {
  // Empty unless the pad is connected and ExportedFile names a file that exists; the file name
  // becomes the key data, and the signature string is read after the key is finished.
  if (!pad_ || !SignaturePadActive() || ExportedFile.isEmpty() || !QFile::exists(ExportedFile)) return {};
  pad_->setTabletState(0);
  pad_->setAutoKeyData(ExportedFile);
  pad_->AutoKeyFinish();
  pad_->setEncryptionMode(2);
  return pad_->SigString();
}

}  // namespace hv::reports
