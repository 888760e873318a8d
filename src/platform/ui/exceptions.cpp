#include "platform/ui/exceptions.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"

#include <QDebug>

namespace hv::ui {

namespace {
ExceptionHandler &handler() {
  static ExceptionHandler h;
  return h;
}
}  // namespace

QString exceptionText(const std::exception &e) { return QString::fromUtf8(e.what()); }

QString exceptionText(const std::exception_ptr &e) {
  if (!e) return {};
  try {
    std::rethrow_exception(e);
  } catch (const std::exception &x) {
    return exceptionText(x);
  } catch (...) {
    return QStringLiteral("Unknown error.");
  }
}

ExceptionHandler setApplicationExceptionHandler(ExceptionHandler h) {
  ExceptionHandler old = std::move(handler());
  handler() = std::move(h);
  return old;
}

void handleApplicationException(const std::exception_ptr &e) {
  try {
    if (const ExceptionHandler &h = handler()) {
      h(e);
      return;
    }
    // A refusal (the record changed or gone elsewhere) is no fault of the
    // program: told as every window tells it.
    try {
      std::rethrow_exception(e);
    } catch (const std::exception &x) {
      caughtErrorBox(x, exceptionText(x));
      return;
    } catch (...) {
    }
    errorBox(exceptionText(e));
  } catch (...) {
    qWarning().noquote() << "Error while reporting an error:" << exceptionText(e);
  }
}

}  // namespace hv::ui
