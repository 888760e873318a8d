#pragma once
// A test aid beside the preview's interceptor (preview.h): while a tap
// lives, every document a report generates (for the preview, a printer or
// a file) is also given to it with the report's name, so that a test
// driving the program's windows reads what they print. The last one made
// is heard; taps nest.
#include <QString>

#include <functional>

namespace hv::report {

struct Document;

class DocumentTap {
 public:
  explicit DocumentTap(std::function<void(const QString &report, const Document &doc)> tap);
  ~DocumentTap();
  DocumentTap(const DocumentTap &) = delete;
  DocumentTap &operator=(const DocumentTap &) = delete;

  // Gives `doc` to the tap living now, if any.
  static void tell(const QString &report, const Document &doc);

 private:
  std::function<void(const QString &, const Document &)> previous_;
};

}  // namespace hv::report
