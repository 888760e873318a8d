#pragma once
// The silent exception: it ends the operation under way (a post refused by
// a before-post check, a step the user called off) without a message of
// its own; handlers and the application's exception handler let it pass
// unreported.
#include <exception>

namespace hv::sys {

class EAbort : public std::exception {
 public:
  const char *what() const noexcept override { return "Operation aborted"; }
  // Name of the error class, as the exception reporter lists it.
  virtual const char *className() const { return "EAbort"; }
};

[[noreturn]] inline void Abort() { throw EAbort(); }

}  // namespace hv::sys
