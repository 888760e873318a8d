#pragma once
// Errors of the data platform. Every failure of a connection, a statement
// or a dataset operation is a DbError carrying the server's (or the
// embedded suite's) message.
#include <QString>

#include <stdexcept>

namespace hv::db {

class DbError : public std::runtime_error {
 public:
  explicit DbError(const QString &message, int nativeCode = 0)
      : std::runtime_error(message.toStdString()), message_(message), nativeCode_(nativeCode) {}
  const QString &message() const { return message_; }
  int nativeCode() const { return nativeCode_; }
  // Name of the error class, as the exception reporter lists it.
  virtual const char *className() const { return "EDatabaseError"; }

 private:
  QString message_;
  int nativeCode_;
};

// A write that could not get the database within the bounded wait (another
// program holds it for writing). Nothing was changed; the action may be
// tried again.
class DbBusyError : public DbError {
 public:
  using DbError::DbError;
  const char *className() const override { return "EDatabaseBusyError"; }
};

}  // namespace hv::db
