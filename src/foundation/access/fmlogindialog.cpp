#include "foundation/access/fmlogindialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "foundation/access/accessforms.h"
#include "foundation/access/signinroutines.h"
#include "platform/ui/formposition.h"

namespace {
constexpr int kBevelWidth = 1;

QFrame *panel(QWidget *parent, const char *name) {
  auto *f = new QFrame(parent);
  f->setObjectName(QString::fromLatin1(name));
  f->setFrameStyle(QFrame::Panel | QFrame::Raised);
  f->setLineWidth(kBevelWidth);
  return f;
}
}  // namespace

TfrmLoginDialog::TfrmLoginDialog(QWidget *AOwner)
    : TOrnStartupForm(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmLoginDialog"));
  setWindowTitle(QStringLiteral("Ornwick Login"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(5, 5, 5, 5);
  outer->setSpacing(0);
  outer->setSizeConstraint(QLayout::SetFixedSize);

  pnlLogin = panel(this, "pnlLogin");
  auto *loginLayout = new QVBoxLayout(pnlLogin);
  loginLayout->setContentsMargins(0, 0, 0, 0);  // inside the panel's bevel
  loginLayout->setSpacing(0);

  pnlNameAndPassword = panel(pnlLogin, "pnlNameAndPassword");
  auto *grid = new QGridLayout(pnlNameAndPassword);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  lblUserName = new QLabel(QStringLiteral("&User Name:"), pnlNameAndPassword);
  edtUserName = new QLineEdit(pnlNameAndPassword);
  edtUserName->setObjectName(QStringLiteral("edtUserName"));
  edtUserName->setValidator(new TUpperCaseValidator(edtUserName));
  lblUserName->setBuddy(edtUserName);
  lblPassword = new QLabel(QStringLiteral("&Password:"), pnlNameAndPassword);
  edtPassword = new QLineEdit(pnlNameAndPassword);
  edtPassword->setObjectName(QStringLiteral("edtPassword"));
  SetupPasswordEdit(edtPassword, hv::access::kMaxPasswordLength);
  lblPassword->setBuddy(edtPassword);
  edtUserName->setMinimumWidth(160);
  pnlImage = new QFrame(pnlNameAndPassword);
  pnlImage->setObjectName(QStringLiteral("pnlImage"));
  pnlImage->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnlImage->setAutoFillBackground(true);
  QPalette pal = pnlImage->palette();
  pal.setColor(QPalette::Window, Qt::black);
  pnlImage->setPalette(pal);
  auto *imageLayout = new QVBoxLayout(pnlImage);
  imageLayout->setContentsMargins(2, 2, 2, 2);
  imgNolvane = new QLabel(pnlImage);
  imgNolvane->setObjectName(QStringLiteral("imgNolvane"));
  imgNolvane->setPixmap(NolvaneLogo(56));
  imageLayout->addWidget(imgNolvane);
  grid->addWidget(pnlImage, 0, 0, 2, 1);
  grid->addWidget(lblUserName, 0, 1);
  grid->addWidget(edtUserName, 0, 2);
  grid->addWidget(lblPassword, 1, 1);
  grid->addWidget(edtPassword, 1, 2);
  loginLayout->addWidget(pnlNameAndPassword);

  pnlRequestChangePassword = panel(pnlLogin, "pnlRequestChangePassword");
  auto *requestLayout = new QHBoxLayout(pnlRequestChangePassword);
  requestLayout->setContentsMargins(10, 4, 10, 4);
  ckRequestChangePassword = new QCheckBox(QStringLiteral("&Change password after login"), pnlRequestChangePassword);
  ckRequestChangePassword->setObjectName(QStringLiteral("ckRequestChangePassword"));
  requestLayout->addWidget(ckRequestChangePassword);
  loginLayout->addWidget(pnlRequestChangePassword);
  outer->addWidget(pnlLogin);

  // Enter is handled per control (see eventFilter), not by a default button.
  pnlButtons = MakeButtonPanel(this, QStringLiteral("&Login"), "btnLogin", &btnLogin, &btnCancel);
  outer->addWidget(pnlButtons);

  connect(btnLogin, &QPushButton::clicked, this, [this] { btnLoginClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  setCancelButton(btnCancel);
  edtUserName->installEventFilter(this);
  edtPassword->installEventFilter(this);
  ckRequestChangePassword->installEventFilter(this);

  SetAllowChangePassword(false);
}

void TfrmLoginDialog::SetAllowChangePassword(bool AValue) {
  FAllowChangePassword = AValue;
  // The login panel's layout then holds the name-and-password panel, plus
  // the request panel when it is offered, inside the panel's bevel, and the
  // window sizes itself to it.
  pnlRequestChangePassword->setVisible(AValue);
}

bool TfrmLoginDialog::RequestChangePassword() const { return ckRequestChangePassword->isChecked(); }

void TfrmLoginDialog::btnLoginClick() {
  xbModalResult = true;
  accept();
}

void TfrmLoginDialog::showEvent(QShowEvent *e) {
  // Wide enough for the window manager to show the whole title, which
  // names the module signing in (the dialog takes its layout's size, so
  // the panel is given the width).
  const QMargins m = layout()->contentsMargins();
  pnlLogin->setMinimumWidth(hv::ui::titleWidth(this) - m.left() - m.right());
  layout()->activate();
  TOrnStartupForm::showEvent(e);
  if (QWidget *main = hv::ui::mainForm(); main && main != this && main->isEnabled()) {
    FDisabledMainWindow = main;
    main->setEnabled(false);
  }
  xbModalResult = false;
  edtUserName->setFocus();
  activateWindow();
}

void TfrmLoginDialog::hideEvent(QHideEvent *e) {
  if (FDisabledMainWindow) FDisabledMainWindow->setEnabled(true);
  FDisabledMainWindow.clear();
  TOrnStartupForm::hideEvent(e);
}

bool TfrmLoginDialog::eventFilter(QObject *watched, QEvent *e) {
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(e)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == edtUserName && enter) {
      focusNextChild();
      return true;
    }
    if ((watched == edtPassword || watched == ckRequestChangePassword) && enter) {
      btnLogin->click();
      return true;
    }
    if (watched == edtPassword && key == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  return TOrnStartupForm::eventFilter(watched, e);
}

bool ShowLoginDialog(const QString &ACaption, bool AAllowChangePassword, QString &AUserName,
                     bool &ARequestChangePassword, QString &APassword) {
  auto dialog = std::make_unique<TfrmLoginDialog>();
  dialog->setWindowTitle(QStringLiteral("Ornwick Login: ") + ACaption);
  dialog->SetAllowChangePassword(AAllowChangePassword);
  dialog->exec();
  AUserName = dialog->edtUserName->text();
  APassword = dialog->edtPassword->text();
  ARequestChangePassword = dialog->RequestChangePassword();
  return dialog->LoginPressed();
}
