#include "platform/ui/reportingapplication.h"

#include "platform/ui/exceptiondialog.h"

#include "platform/db/connection.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

namespace hv::ui {

namespace {

constexpr int kMaxControlText = 100;

QWidget *activeTopLevel() {
  if (QWidget *w = QApplication::activeWindow()) return w;
  if (QWidget *w = QApplication::activeModalWidget()) return w;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isWindow()) return w;
  return nullptr;
}

QString controlText(QWidget *w) {
  if (auto *e = qobject_cast<QLineEdit *>(w)) return e->echoMode() == QLineEdit::Normal ? e->text() : QString();
  if (auto *b = qobject_cast<QAbstractButton *>(w)) return b->text();
  if (auto *c = qobject_cast<QComboBox *>(w)) return c->currentText();
  if (auto *l = qobject_cast<QLabel *>(w)) return l->text();
  if (auto *t = qobject_cast<QTextEdit *>(w)) return t->toPlainText().left(kMaxControlText);
  if (auto *p = qobject_cast<QPlainTextEdit *>(w)) return p->toPlainText().left(kMaxControlText);
  return w->windowTitle();
}

}  // namespace

ReportingApplication::ReportingApplication(int &argc, char **argv) : QApplication(argc, argv) {
  auto &reporter = hv::sys::ExceptionReporter::instance();
  installReporterUi(reporter);
  reporter.applicationStarted();
  // A write waiting for a database another program is writing shows the
  // hourglass for the (bounded) wait.
  hv::db::setBusyWaitHook([](bool waiting) {
    if (!qApp) return;
    if (waiting)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  });
}

bool ReportingApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    hv::sys::ExceptionReporter::instance().reportCurrentException();
  }
  return false;
}

hv::sys::ActiveControls describeActiveControls() {
  hv::sys::ActiveControls ac;
  if (QWidget *w = activeTopLevel()) {
    ac.formClass = QString::fromLatin1(w->metaObject()->className());
    ac.formText = w->windowTitle();
  }
  if (QWidget *f = QApplication::focusWidget()) {
    ac.controlClass = QString::fromLatin1(f->metaObject()->className());
    ac.controlText = controlText(f);
  }
  if (const QScreen *s = QGuiApplication::primaryScreen())
    ac.displayMode = QStringLiteral("%1x%2, %3 bit").arg(s->size().width()).arg(s->size().height()).arg(s->depth());
  return ac;
}

QByteArray activeWindowScreenshot(bool activeWindowOnly) {
  QPixmap shot;
  QWidget *w = activeTopLevel();
  if (activeWindowOnly && w) {
    shot = w->grab();
  } else if (QScreen *s = QGuiApplication::primaryScreen()) {
    shot = s->grabWindow(0);
  }
  if (shot.isNull()) return {};
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  shot.save(&buf, "PNG");
  return png;
}

void installReporterUi(hv::sys::ExceptionReporter &reporter) {
  reporter.setDialogProvider(&ExceptionDialog::ask);
  reporter.setScreenshotProvider(&activeWindowScreenshot);
  reporter.setActiveControlsProvider(&describeActiveControls);
  reporter.setMessageProvider([](const hv::sys::ExceptionInfo &info) {
    const QString title =
        QApplication::applicationDisplayName().isEmpty() ? QApplication::applicationName() : QApplication::applicationDisplayName();
    QMessageBox::critical(QApplication::activeWindow(), title, info.message);
  });
}

}  // namespace hv::ui
