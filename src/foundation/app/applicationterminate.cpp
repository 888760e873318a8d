#include "foundation/app/applicationterminate.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

std::function<void()> &handler() {
  static std::function<void()> h;
  return h;
}

}  // namespace

void TerminateApplication() {
  if (handler()) {
    handler()();
    return;
  }
  if (auto *app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

std::function<void()> SetTerminateApplicationHandler(std::function<void()> h) {
  std::function<void()> previous = std::move(handler());
  handler() = std::move(h);
  return previous;
}
