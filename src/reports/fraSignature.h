#pragma once
// The frame of one signature field of the signature window: the signer's
// role, the pad, the connection and status indicators and the buttons
// "&Edit", "&Accept" and "Clea&r". TfraSignatureBase holds the status and
// selection logic shared by all pads; TfraSignatureTopaz1By5 drives a pad
// through the SignaturePad interface.
#include <QBuffer>
#include <QByteArray>
#include <QFrame>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QFrame;

namespace hv::reports {

class SignaturePad;

enum TSignatureStatus { mtAccepted = 0, mtNotAccepted = 1, mtEditing = 2 };

class TfraSignatureBase : public QFrame {
  Q_OBJECT
 public:
  TfraSignatureBase(QWidget *parent, qint16 comPort);
  ~TfraSignatureBase() override;

  QString CaptureLabelCaption() const { return caption_; }
  void setCaptureLabelCaption(const QString &text);
  bool FrameSelected() const { return selected_; }
  virtual void SetFrameSelected(bool value);
  bool SignaturePadActive() const { return padActive_; }
  void setSignaturePadActive(bool value);
  TSignatureStatus SignatureStatus() const { return status_; }
  void setSignatureStatus(TSignatureStatus value);
  bool HasFocus() const;
  std::function<void(TfraSignatureBase *)> UpdateSelected;

  QString SignatureField, BindingField, ExportedFile;
  qint16 SignatureType = 0, SignaturePosition = 0, ComPort = 0;

  // The signature picture (empty without an accepted signature) and the
  // binding text of the signed file.
  virtual QByteArray GetSignatureBMPStream() = 0;
  virtual QString GetBindingInformation() = 0;

  QPushButton *pbEditing, *pbAccept, *pbClear;
  QLabel *lblCaptureName, *RzSignatureStatus, *RzConnectionStatus;
  QFrame *pnlSignature;

  virtual void EditClick();
  virtual void AcceptClick();
  virtual void ClearClick();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void focusInEvent(QFocusEvent *e) override;
  void enterFrame();
  void notifySelected();

  QByteArray bmp_;

 private:
  bool selected_ = false, padActive_ = false;
  TSignatureStatus status_ = mtNotAccepted;
  QString caption_;
};

class TfraSignatureTopaz1By5 : public TfraSignatureBase {
  Q_OBJECT
 public:
  TfraSignatureTopaz1By5(QWidget *parent, qint16 comPort);
  ~TfraSignatureTopaz1By5() override;

  SignaturePad *pad() const { return pad_.get(); }
  bool hasDisplay() const { return lcdDevice_; }
  int NumberOfTablePoints() const;

  void SetFrameSelected(bool value) override;
  QByteArray GetSignatureBMPStream() override;
  QString GetBindingInformation() override;
  void EditClick() override;
  void AcceptClick() override;
  void ClearClick() override;

 private:
  void writePictures();
  bool enoughPoints() const;

  std::unique_ptr<SignaturePad> pad_;
  bool lcdDevice_ = false;
};

}  // namespace hv::reports
