#include "platform/report/documenttap.h"

#include "platform/report/document.h"

namespace hv::report {

namespace {
std::function<void(const QString &, const Document &)> &tapFunction() {
  static std::function<void(const QString &, const Document &)> tap;
  return tap;
}
}  // namespace

DocumentTap::DocumentTap(std::function<void(const QString &, const Document &)> tap) : previous_(std::move(tapFunction())) {
  tapFunction() = std::move(tap);
}

DocumentTap::~DocumentTap() { tapFunction() = std::move(previous_); }

void DocumentTap::tell(const QString &report, const Document &doc) {
  if (tapFunction()) tapFunction()(report, doc);
}

}  // namespace hv::report
