#include "foundation/forms/startupwait.h"

#include <QLabel>
#include <QPointer>

#include "foundation/forms/jailwindows.h"
#include "foundation/forms/splash.h"
#include "platform/db/connection.h"

namespace {

// The caption that showed before the wait, on the window that shows the
// wait now.
struct Shown {
  QPointer<QLabel> label;
  QString before;
};

Shown &shown() {
  static Shown s;
  return s;
}

QLabel *startupCaption() {
  if (frmSplash) return frmSplash->lblPrimaryCaption;
  if (frmJail_Progress) return frmJail_Progress->lblProcess;
  return nullptr;
}

}  // namespace

QString TStartupDatabaseWait::WaitingText() const {
  return QStringLiteral("Waiting for the database: another program is writing it (at most %1 seconds)...")
      .arg(waitMs_ / 1000);
}

TStartupDatabaseWait::TStartupDatabaseWait(int waitMs) : waitMs_(waitMs), wait_(waitMs) {
  auto previous = std::make_shared<std::function<void(bool)>>();
  const QString text = WaitingText();
  previousHook_ = hv::db::busyWaitHook();
  hv::db::setBusyWaitHook([previous, text](bool waiting) {
    Shown &s = shown();
    if (waiting) {
      if (QLabel *label = startupCaption()) {
        s.label = label;
        s.before = label->text();
        label->setText(text);
        label->show();
        label->repaint();
      }
      if (*previous) (*previous)(waiting);
      return;
    }
    if (*previous) (*previous)(waiting);
    if (s.label) {
      s.label->setText(s.before);
      s.label->repaint();
      s.label = nullptr;
    }
  });
  *previous = previousHook_;
}

TStartupDatabaseWait::~TStartupDatabaseWait() { hv::db::setBusyWaitHook(previousHook_); }
