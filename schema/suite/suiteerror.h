#pragma once
// A failure while making a suite: a folder or file that cannot be written,
// a schema statement that fails, an unusable suite folder.
#include <QString>

#include <stdexcept>

namespace hv::schema {

class SuiteError : public std::runtime_error {
 public:
  explicit SuiteError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &message() const { return message_; }

 private:
  QString message_;
};

}  // namespace hv::schema
