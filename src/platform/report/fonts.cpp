#include "platform/report/fonts.h"

#include <QFont>
#include <QStringList>

#include <mutex>

namespace hv::report {

namespace {
struct Face {
  const char *name;
  const char *metricCompatible;
};
constexpr Face kFaces[] = {
    {"Arial", "Liberation Sans"},          {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},    {"Courier", "Liberation Mono"},
};
}  // namespace

QString metricCompatibleFamily(const QString &family) {
  for (const Face &f : kFaces)
    if (family.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return QLatin1String(f.metricCompatible);
  return {};
}

void useMetricCompatibleFonts() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A substitute is used only where the machine lacks the named face,
    // and before the desktop's own guess (which may be a wider face).
    for (const Face &f : kFaces) {
      const QString name = QLatin1String(f.name);
      QStringList subs = QFont::substitutes(name);
      subs.removeAll(QLatin1String(f.metricCompatible));
      subs.prepend(QLatin1String(f.metricCompatible));
      QFont::removeSubstitutions(name);
      QFont::insertSubstitutions(name, subs);
    }
  });
}

}  // namespace hv::report
