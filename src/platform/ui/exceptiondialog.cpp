#include "platform/ui/exceptiondialog.h"

#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace hv::ui {

ExceptionDialog::ExceptionDialog(const hv::sys::DialogRequest &request, QWidget *parent) : QDialog(parent) {
  const auto &o = request.options;
  setObjectName(QStringLiteral("ExceptionDialog"));
  setWindowTitle(QApplication::applicationDisplayName().isEmpty() ? QApplication::applicationName()
                                                                  : QApplication::applicationDisplayName());
  if (o.showInTopMostMode) setWindowFlag(Qt::WindowStaysOnTopHint);

  auto *icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
  auto *heading = new QLabel(tr("The program has encountered a problem."), this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  auto *message = new QLabel(request.info.message, this);
  message->setObjectName(QStringLiteral("message"));
  message->setWordWrap(true);
  message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto *top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->addWidget(heading);
  texts->addWidget(message);
  top->addLayout(texts, 1);

  send_ = new QCheckBox(tr("Send this error report"), this);
  send_->setChecked(o.sendReportChecked);
  send_->setVisible(o.showSendReportOption);
  screenshot_ = new QCheckBox(tr("Attach a screenshot"), this);
  screenshot_->setChecked(o.attachScreenshotChecked && request.hasScreenshot);
  screenshot_->setEnabled(request.hasScreenshot);
  screenshot_->setVisible(o.showAttachScreenshotOption && o.sendScreenshot);
  const bool hasShot = request.hasScreenshot;
  connect(send_, &QCheckBox::toggled, screenshot_, [this, hasShot](bool on) { screenshot_->setEnabled(on && hasShot); });

  auto *reproduceLabel = new QLabel(tr("What were you doing when the problem occurred? (optional)"), this);
  reproduce_ = new QPlainTextEdit(this);
  reproduce_->setObjectName(QStringLiteral("reproduce"));
  reproduce_->setMaximumHeight(70);
  reproduceLabel->setVisible(o.appendReproduceText);
  reproduce_->setVisible(o.appendReproduceText);

  details_ = new QPlainTextEdit(request.reportText, this);
  details_->setObjectName(QStringLiteral("details"));
  details_->setReadOnly(true);
  details_->setLineWrapMode(QPlainTextEdit::NoWrap);
  details_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  details_->setMinimumHeight(260);
  details_->hide();

  countdown_ = new QLabel(this);
  countdown_->setObjectName(QStringLiteral("countdown"));
  detailsButton_ = new QPushButton(tr("&Details >>"), this);
  detailsButton_->setVisible(o.showDetailsButton);
  detailsButton_->setAutoDefault(false);
  connect(detailsButton_, &QPushButton::clicked, this, [this] {
    details_->setVisible(!details_->isVisible());
    detailsButton_->setText(details_->isVisible() ? tr("&Details <<") : tr("&Details >>"));
    if (timer_) timer_->stop();
    countdown_->clear();
    adjustSize();
  });
  terminate_ = new QPushButton(tr("&Terminate Program"), this);
  terminate_->setAutoDefault(false);
  terminate_->setVisible(request.showTerminateButton);
  connect(terminate_, &QPushButton::clicked, this, [this] {
    terminateChosen_ = true;
    accept();
  });
  ok_ = new QPushButton(tr("&Continue"), this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(detailsButton_);
  buttons->addWidget(countdown_, 1);
  buttons->addWidget(terminate_);
  buttons->addWidget(ok_);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(send_);
  layout->addWidget(screenshot_);
  layout->addWidget(reproduceLabel);
  layout->addWidget(reproduce_);
  layout->addWidget(details_, 1);
  layout->addLayout(buttons);

  secondsLeft_ = o.autoCloseDialogSecs;
  if (secondsLeft_ > 0) {
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &ExceptionDialog::tick);
    // Typing a description or changing a choice stops the countdown.
    const auto stop = [this] {
      timer_->stop();
      countdown_->clear();
    };
    connect(reproduce_, &QPlainTextEdit::textChanged, this, stop);
    connect(send_, &QCheckBox::toggled, this, stop);
    connect(screenshot_, &QCheckBox::toggled, this, stop);
    timer_->start();
    countdown_->setText(tr("Closes in %n second(s)", nullptr, secondsLeft_));
  }
}

void ExceptionDialog::tick() {
  if (--secondsLeft_ <= 0) {
    timer_->stop();
    accept();
    return;
  }
  countdown_->setText(tr("Closes in %n second(s)", nullptr, secondsLeft_));
}

hv::sys::DialogResult ExceptionDialog::choice() const {
  hv::sys::DialogResult r;
  r.send = send_->isChecked();
  r.attachScreenshot = screenshot_->isChecked() && screenshot_->isEnabled();
  r.reproduceText = reproduce_->toPlainText();
  r.terminate = terminateChosen_;
  return r;
}

void ExceptionDialog::done(int r) {
  answered_ = true;
  QDialog::done(r);
}

hv::sys::DialogResult ExceptionDialog::ask(const hv::sys::DialogRequest &request) {
  ExceptionDialog dlg(request, QApplication::activeWindow());
  execOutlivingItsWindow(dlg, [&dlg] { return dlg.answered_; });
  return dlg.choice();
}

}  // namespace hv::ui
