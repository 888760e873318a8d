/*
 * Builds the two dialogs shown while adding a visitor and the free functions that run them
 * modally. TfrmAddVisitor shows the visitor's and inmate's names over four warning panels, and
 * ConfirmAddVisitorWarnings fills it, shows only the flagged panels and answers true only when
 * Continue closes it. TfrmJVDisallowedExpiration edits an expiration date, time and comment. Its
 * OK handler validates them, calls the caller's `store` when one is set, and only then closes.
 * ShowDisallowedExpirationDialog preloads the values and copies Chosen() back on OK.
 */
#include "booking_data/addvisitorforms.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/ui/datetimepicker.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/refusal.h"

namespace {

// A warning panel: a red title over its text.
QFrame *warningPanel(QWidget *parent, const char *name, const QString &title, const QString &text) {
  // The panel and its labels are children of `parent`, so the dialog owns and deletes them. The
  // title is bold and red, and the body wraps to the dialog's width.
  auto *panel = new QFrame(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFrameShape(QFrame::StyledPanel);
  auto *lay = new QVBoxLayout(panel);
  auto *caption = new QLabel(title, panel);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  caption->setStyleSheet(QStringLiteral("color: red;"));
  auto *body = new QLabel(text, panel);
  body->setWordWrap(true);
  lay->addWidget(caption);
  lay->addWidget(body);
  return panel;
}

}  // namespace

// All four warning panels are built here and start out shown. ShowWarnings decides which stay
// visible, so it must run before exec.
TfrmAddVisitor::TfrmAddVisitor(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmAddVisitor"));
  setWindowTitle(QStringLiteral("Adding Visitor"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto *lay = new QVBoxLayout(this);
  auto *names = new QGridLayout;
  lblVisitorName = new QLabel(this);
  lblInmateName = new QLabel(this);
  QFont bold = lblVisitorName->font();
  bold.setBold(true);
  lblVisitorName->setFont(bold);
  lblInmateName->setFont(bold);
  names->addWidget(new QLabel(QStringLiteral("Visitor:"), this), 0, 0);
  names->addWidget(lblVisitorName, 0, 1);
  names->addWidget(new QLabel(QStringLiteral("Inmate:"), this), 1, 0);
  names->addWidget(lblInmateName, 1, 1);
  names->setColumnStretch(1, 1);
  lay->addLayout(names);
  // The visible panels stack top-down, 8 pixels apart.
  auto *panels = new QVBoxLayout;
  panels->setSpacing(8);
  pnlKeepFrom = warningPanel(this, "pnlKeepFrom", QStringLiteral("Keep From Warning"),
                             QStringLiteral("Visitor is currently on Keep From list for this inmate."));
  pnlVictim = warningPanel(this, "pnlVictim", QStringLiteral("Victim Warning"),
                           QStringLiteral("This person is or was a victim of the inmate."));
  pnlBanned = warningPanel(this, "pnlBanned", QStringLiteral("Banned Visitor Warning"),
                           QStringLiteral("This person is banned from visitation. The status will be Banned."));
  pnlWasIncarcerated = warningPanel(this, "pnlWasIncarcerated", QStringLiteral("Was In Jail Warning"),
                                    QStringLiteral("This person has been in jail before."));
  // The order these are added fixes the order on screen: keep-from, victim, banned, was-in-jail.
  // The order of ShowWarnings' arguments has no effect on it.
  for (QFrame *p : {pnlKeepFrom, pnlVictim, pnlBanned, pnlWasIncarcerated}) panels->addWidget(p);
  lay->addLayout(panels);
  lay->addSpacing(8);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnCancel = new QPushButton(QStringLiteral("&Cancel Adding Visitor"), this);
  btnOk = new QPushButton(QStringLiteral("C&ontinue Adding  Visitor"), this);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnOk);
  lay->addLayout(buttons);
  // The modal result set here is what exec() returns, and ConfirmAddVisitorWarnings compares it
  // with mrOk.
  connect(btnOk, &QPushButton::clicked, this, [this] { setModalResult(hv::ui::mrOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { setModalResult(hv::ui::mrCancel); });
  setCancelButton(btnCancel);
  setDefaultButton(btnOk);
  setMinimumWidth(420);
}

void TfrmAddVisitor::ShowWarnings(bool keepFrom, bool wasInJail, bool banned, bool victim) {
  pnlKeepFrom->setVisible(keepFrom);
  pnlVictim->setVisible(victim);
  pnlBanned->setVisible(banned);
  pnlWasIncarcerated->setVisible(wasInJail);
  // Hidden panels take no room in the layout, so resizing to the size hint shrinks the dialog to
  // the visible warnings.
  adjustSize();
}

// For example, with only `banned` set, only the banned panel shows. Continue answers true. Cancel
// or the title-bar close give a result other than mrOk, so they answer false.
bool ConfirmAddVisitorWarnings(const QString &inmateName, const QString &visitorName, bool keepFrom, bool wasInJail,
                               bool banned, bool victim) {
  TfrmAddVisitor dialog;
  dialog.lblInmateName->setText(inmateName);
  dialog.lblVisitorName->setText(visitorName);
  dialog.ShowWarnings(keepFrom, wasInJail, banned, victim);
  return dialog.exec() == hv::ui::mrOk;
}

TfrmJVDisallowedExpiration::TfrmJVDisallowedExpiration(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmJVDisallowedExpiration"));
  setWindowTitle(QStringLiteral("Disallowed Visitation Expiration"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto *lay = new QVBoxLayout(this);
  auto *grid = new QGridLayout;
  edtDisallowedExpirationDate = new hv::ui::DateTimePicker(hv::ui::PickerKind::Date, this);
  edtDisallowedExpirationDate->setObjectName(QStringLiteral("edtDisallowedExpirationDate"));
  edtExpirationTime = new hv::ui::DateTimePicker(hv::ui::PickerKind::Time, this);
  edtExpirationTime->setObjectName(QStringLiteral("edtExpirationTime"));
  auto *dateCaption = new QLabel(QStringLiteral("Expiration &Date: "), this);
  dateCaption->setBuddy(edtDisallowedExpirationDate);
  auto *timeCaption = new QLabel(QStringLiteral("Expiration &Time: "), this);
  timeCaption->setBuddy(edtExpirationTime);
  grid->addWidget(dateCaption, 0, 0);
  grid->addWidget(edtDisallowedExpirationDate, 0, 1);
  grid->addWidget(timeCaption, 1, 0);
  grid->addWidget(edtExpirationTime, 1, 1);
  // The stretch sits in the empty third column, so the pickers keep their natural width at the
  // left as the dialog widens.
  grid->setColumnStretch(2, 1);
  lay->addLayout(grid);
  auto *commentCaption = new QLabel(QStringLiteral("Co&mment:"), this);
  dbREDisallowedComment = new QTextEdit(this);
  dbREDisallowedComment->setObjectName(QStringLiteral("dbREDisallowedComment"));
  dbREDisallowedComment->setAcceptRichText(true);
  commentCaption->setBuddy(dbREDisallowedComment);
  lay->addWidget(commentCaption);
  // Stretch factor 1 gives the comment box all the extra height when the dialog is resized.
  lay->addWidget(dbREDisallowedComment, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("&Ok"), this);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  lay->addLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, &TfrmJVDisallowedExpiration::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, [this] { setModalResult(hv::ui::mrCancel); });
  setCancelButton(btnCancel);
  setDefaultButton(btnOk);
  // Once the followed booking is found released or deleted, OK is disabled. btnOkClick checks that
  // state first, so nothing can be stored after that point.
  following_.followBooking({}, [this] { btnOk->setEnabled(false); });
  resize(420, 300);
}

// The date is taken at midnight, and the time is carried on the fixed base date 1899-12-30, so
// each keeps only its own part. The comment is read as plain text, so any rich formatting pasted
// in is dropped.
TDisallowProperties TfrmJVDisallowedExpiration::Chosen() const {
  return {QDateTime(edtDisallowedExpirationDate->date(), QTime(0, 0)),
          QDateTime(QDate(1899, 12, 30), edtExpirationTime->time()), dbREDisallowedComment->toPlainText()};
}

void TfrmJVDisallowedExpiration::btnOkClick() {
  if (!btnOk->isEnabled()) return;
  // Both pickers are committed before their text and values are checked below.
  edtDisallowedExpirationDate->commit();
  edtExpirationTime->commit();
  if (edtDisallowedExpirationDate->text().trimmed().isEmpty() || edtExpirationTime->text().trimmed().isEmpty() ||
      edtDisallowedExpirationDate->isEmpty() || edtExpirationTime->isEmpty()) {
    hv::ui::warningBox(QStringLiteral("Expiration Date and Time must be entered."));
    return;
  }
  // The comparison is on the date alone, so today is refused whatever the time. For example, with
  // today as the 10th, the 10th is refused and the 11th passes.
  if (edtDisallowedExpirationDate->date() <= QDate::currentDate()) {
    hv::ui::warningBox(QStringLiteral("Expiration Date must be set to a date in the future."));
    return;
  }
  // Refused (the booking released or deleted elsewhere, the visitor
  // changed meanwhile): told once; the officer's values stay shown.
  if (store && !hv::ui::storeOrTell([this] { store(Chosen()); })) return;
  setModalResult(hv::ui::mrOk);
}

// An invalid incoming date or time leaves that picker at its own default. On any close other than
// OK, Cancelled is true and `properties` is left untouched.
void ShowDisallowedExpirationDialog(TDisallowProperties &properties, bool &Cancelled,
                                    const std::function<void(const TDisallowProperties &)> &store) {
  TfrmJVDisallowedExpiration dialog;
  if (properties.ExpirationDate.isValid()) dialog.edtDisallowedExpirationDate->setDate(properties.ExpirationDate.date());
  if (properties.ExpirationTime.isValid()) dialog.edtExpirationTime->setTime(properties.ExpirationTime.time());
  dialog.dbREDisallowedComment->setPlainText(properties.Comments);
  dialog.store = store;
  Cancelled = dialog.exec() != hv::ui::mrOk;
  if (Cancelled) return;
  properties = dialog.Chosen();
}
