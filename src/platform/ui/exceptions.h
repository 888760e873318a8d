#pragma once
// What happens to an error that no handler of the program caught: Qt does
// not let exceptions travel through its event loop, so the places where the
// platform calls into the program's handlers (actions, timers of the
// platform) catch everything and hand it to the application's exception
// handler. By default that handler shows the error's text in an error box;
// the exception reporter installs its own.
#include <QString>

#include <exception>
#include <functional>

namespace hv::ui {

// The text of an error: what() of a std::exception, a fixed text otherwise.
QString exceptionText(const std::exception_ptr &e);
QString exceptionText(const std::exception &e);

using ExceptionHandler = std::function<void(const std::exception_ptr &)>;
// Installs the handler (an empty function restores the default); returns
// the previous one.
ExceptionHandler setApplicationExceptionHandler(ExceptionHandler handler);
// Hands an uncaught error to the application's handler. Never throws.
void handleApplicationException(const std::exception_ptr &e);

// Runs `f`; an exception escaping it goes to handleApplicationException.
template <class F>
void runGuarded(F &&f) noexcept {
  try {
    f();
  } catch (...) {
    handleApplicationException(std::current_exception());
  }
}

}  // namespace hv::ui
