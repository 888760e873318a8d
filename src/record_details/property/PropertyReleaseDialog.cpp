/*
 * Shows the chosen property items in two lists, the ones that will be released and the ones that
 * cannot be, and asks who receives them. The receiver is either typed into the name box or picked
 * from the master name index. A picked person's number is kept with the name, and typing
 * afterwards drops that number again. The release button stays disabled until there is an item and
 * a non-blank name. On acceptance the name and number are copied into ReleaseTo, which
 * ShowPropertyReleaseDialog hands back to its caller.
 */
#include "record_details/property/PropertyReleaseDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "booking_data/dmJailMNI.h"
#include "booking_data/userinformationinterface.h"
#include "devices/links/linklibraries.h"
#include "foundation/text/textroutines.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "record_details/property/PropertyDialogParts.h"

namespace {
// Shown while no picked person's number goes with the name; the edit handler compares the label
// against it to know whether a number is held.
const QString kNoMni = QStringLiteral("<No MNI Number>");

QLabel *blueHeading(const QString &text, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  QFont f = l->font();
  f.setUnderline(true);
  f.setBold(true);
  l->setFont(f);
  l->setStyleSheet(QStringLiteral("color: blue;"));
  return l;
}
}  // namespace

// Uses the shared generic query of the MNI data module. It is closed before its SQL is replaced
// and closed again after reading, so it is left idle for its next user.
QString PropertyReleasePersonName(const QString &mniNumber) {
  TdtmJailMNI &mni = JailMNI();  // made on first use
  TNvMSQuery &q = mni.qryGeneric;
  q.close();
  q.setSqlText(QStringLiteral("SELECT Title, LName, MName, FName FROM MNI (READUNCOMMITTED) WHERE ECSOID = :ECSOID"));
  q.paramByName(QStringLiteral("ECSOID")).value = mniNumber;
  q.open();
  QString name;
  // No matching row leaves the name empty, which PickPerson treats as no choice.
  if (!q.isEmpty())
    name = FormatPersonName(q.fieldByName(QStringLiteral("FName")).asString(),
                            q.fieldByName(QStringLiteral("MName")).asString(),
                            q.fieldByName(QStringLiteral("LName")).asString(),
                            q.fieldByName(QStringLiteral("Title")).asString());
  q.close();
  return name;
}

TfrmPropertyRelease::TfrmPropertyRelease(QWidget *AOwner, IUserInformation *aUserInfo,
                                         const QList<TItemForRelease> &Items, const QString &inmateName)
    : QDialog(AOwner), FUserInfo(aUserInfo), FItemsList(Items) {
  setObjectName(QStringLiteral("frmPropertyRelease"));
  setWindowTitle(QStringLiteral("Release Inmate Property"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  resize(486, 578);
  auto *v = new QVBoxLayout(this);
  v->addWidget(blueHeading(QStringLiteral("Inmate"), this));
  lblInmateName = new QLabel(inmateName, this);
  lblInmateName->setObjectName(QStringLiteral("lblInmateName"));
  v->addWidget(lblInmateName);
  v->addWidget(blueHeading(QStringLiteral("Release To"), this));
  auto *g = new QGridLayout;
  g->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 0);
  txtReleaseTo = new QLineEdit(this);
  txtReleaseTo->setObjectName(QStringLiteral("txtReleaseTo"));
  // The name goes into the items' RELEASENAME, varchar(50): a longer name
  // would fail the whole release at the server.
  txtReleaseTo->setMaxLength(50);
  g->addWidget(txtReleaseTo, 0, 1);
  btnPick = new QPushButton(QStringLiteral("Pick"), this);
  btnPick->setObjectName(QStringLiteral("btnPick"));
  // Only the release button is default, so Enter in the name box presses Release Property when it
  // is enabled.
  btnPick->setAutoDefault(false);
  g->addWidget(btnPick, 0, 2);
  g->addWidget(new QLabel(QStringLiteral("MNI Number:"), this), 1, 0);
  lblMni = new QLabel(this);
  lblMni->setObjectName(QStringLiteral("lblMni"));
  g->addWidget(lblMni, 1, 1);
  v->addLayout(g);
  lists = new TPropertyItemLists(QStringLiteral("Items to release"), QStringLiteral("Can't Be Released"),
                                 QStringLiteral("released"), this);
  v->addWidget(lists, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnRelease = new QPushButton(QStringLiteral("Release Property"), this);
  btnRelease->setObjectName(QStringLiteral("btnRelease"));
  btnRelease->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  buttons->addWidget(btnRelease);
  buttons->addWidget(btnCancel);
  v->addLayout(buttons);

  // Typed text is upper case; typing drops a picked person's number.
  connect(txtReleaseTo, &QLineEdit::textEdited, this, [this](const QString &t) {
    if (t != t.toUpper()) {
      // The cursor position is restored because setText moves it to the end.
      const int pos = txtReleaseTo->cursorPosition();
      txtReleaseTo->setText(t.toUpper());
      txtReleaseTo->setCursorPosition(pos);
    }
    if (lblMni->text() != kNoMni) {
      lblMni->setText(kNoMni);
      FSelectedMni.clear();
    }
    updateReleaseButton();
  });
  connect(btnPick, &QPushButton::clicked, this, [this] { PickPerson(); });
  connect(btnRelease, &QPushButton::clicked, this, [this] {
    // The name is stored untrimmed. The number is empty unless a person was picked and the name
    // has not been edited since.
    ReleaseTo.PersonName = txtReleaseTo->text();
    ReleaseTo.MniNumber = FSelectedMni;
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Filled before the first button update, which reads the item count.
  lists->Fill(FItemsList);
  updateReleaseButton();
  txtReleaseTo->setFocus();
}

void TfrmPropertyRelease::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  // Focus is set again after showing, because showing the dialog can move it.
  txtReleaseTo->setFocus();
}

void TfrmPropertyRelease::updateReleaseButton() {
  // A name made only of blanks keeps the button disabled.
  btnRelease->setEnabled(lists->ItemCount() > 0 && !txtReleaseTo->text().trimmed().isEmpty());
}

void TfrmPropertyRelease::PickPerson() {
  try {
    // Without user information, an empty user name is passed to the index.
    const QString user = FUserInfo ? FUserInfo->GetCurrentUser().UserName : QString();
    const QString number = LinkMasterNameIndex(QString(), user, QStringLiteral("Jail Booking Record"), false);
    // An empty number means nothing was picked, so the box and the label stay as they were.
    if (number.isEmpty()) return;
    const QString name = PropertyReleasePersonName(number);
    if (name.isEmpty()) return;
    txtReleaseTo->setText(name);
    lblMni->setText(number);
    FSelectedMni = number;
    updateReleaseButton();
  } catch (...) {
    // Any exception is shown in an error box naming this handler, and the dialog stays open.
    hv::ui::handlerErrorBox(std::current_exception(), QStringLiteral(" / procedure: TfrmPropertyRelease.btnPickClick"));
  }
}

void ShowPropertyReleaseDialog(const QString &inmateName, const QList<TItemForRelease> &Items,
                               IUserInformation *aUserInfo, TMniResult &result) {
  // Reset first, so a cancelled dialog gives an empty name.
  result = TMniResult();
  TfrmPropertyRelease dialog(QApplication::activeWindow(), aUserInfo, Items, inmateName);
  if (dialog.exec() == QDialog::Accepted) result = dialog.ReleaseTo;
}
