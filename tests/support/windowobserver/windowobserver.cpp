// A test aid loaded into a real program (LD_PRELOAD) that the test starts
// as a child process: it watches the program's dialogs and lets the test
// answer them, so that the program's own main body runs unchanged.
//
// On standard output, one line each:
//   shown: <class> | <title> | <the dialog's visible label texts, joined by " / ">
//   waiting: 1     the dialog is still open once the events pending when it
//                  showed are handled (0: it closed on its own meanwhile)
//   closed         the dialog closed
//   answered       a line "answer" came on standard input while a dialog was
//                  open: its default button was clicked
//   cancelled      a line "cancel" came while a dialog was open: it was
//                  closed as its Cancel closes it (rejected)
//   no dialog      such a line came while none was open
// Dialogs of the classes HALVERN_OBSERVER_IGNORE lists (comma-separated,
// such as the start-up splash window) are left out.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

QPointer<QDialog> current;

void say(const QString &line) {
  std::fprintf(stdout, "%s\n", qPrintable(line));
  std::fflush(stdout);
}

// After `passes` rounds of the event loop, whether the dialog is still open.
void checkStillOpen(QPointer<QDialog> dialog, int passes) {
  if (passes > 0) {
    QTimer::singleShot(0, qApp, [dialog, passes] { checkStillOpen(dialog, passes - 1); });
    return;
  }
  say(QStringLiteral("waiting: %1").arg(dialog && dialog->isVisible() ? 1 : 0));
}

class Observer : public QObject {
 protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Show) {
      auto *d = qobject_cast<QDialog *>(o);
      static const QStringList ignored =
          qEnvironmentVariable("HALVERN_OBSERVER_IGNORE").split(u',', Qt::SkipEmptyParts);
      if (d && ignored.contains(QString::fromLatin1(d->metaObject()->className()))) return false;
      if (d && d->isWindow() && d != current) {
        current = d;
        QStringList texts;
        for (QLabel *l : d->findChildren<QLabel *>())
          if (!l->text().isEmpty() && l->isVisibleTo(d)) texts << l->text().simplified();
        say(QStringLiteral("shown: %1 | %2 | %3")
                .arg(QString::fromLatin1(d->metaObject()->className()), d->windowTitle(), texts.join(QStringLiteral(" / "))));
        QObject::connect(d, &QDialog::finished, qApp, [] { say(QStringLiteral("closed")); });
        checkStillOpen(d, 20);
      }
    }
    return false;
  }
};

void answer() {
  char buf[256];
  const ssize_t n = ::read(0, buf, sizeof buf);
  if (n <= 0) return;
  if (!current || !current->isVisible()) {
    say(QStringLiteral("no dialog"));
    return;
  }
  if (QByteArray(buf, int(n)).trimmed() == "cancel") {
    say(QStringLiteral("cancelled"));
    current->reject();
    return;
  }
  QPushButton *button = nullptr;
  for (QPushButton *b : current->findChildren<QPushButton *>()) {
    if (!b->isVisibleTo(current)) continue;
    if (b->isDefault()) {
      button = b;
      break;
    }
    if (!button) button = b;
  }
  say(QStringLiteral("answered"));
  if (button) button->click();
  else current->reject();
}

void install() {
  auto *observer = new Observer;
  observer->setParent(qApp);
  qApp->installEventFilter(observer);
  auto *input = new QSocketNotifier(0, QSocketNotifier::Read, qApp);
  QObject::connect(input, &QSocketNotifier::activated, qApp, [] { answer(); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
