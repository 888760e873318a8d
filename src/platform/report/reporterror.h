#pragma once
// Errors of the report engine: a layout that cannot be generated or an
// output that cannot be written. Errors raised by text and calculation
// handlers are caught by the engine and passed to the report's error
// handler instead, so that printing goes on.
#include <QString>

#include <stdexcept>

namespace hv::report {

class ReportError : public std::runtime_error {
 public:
  explicit ReportError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &message() const { return message_; }

 private:
  QString message_;
};

}  // namespace hv::report
