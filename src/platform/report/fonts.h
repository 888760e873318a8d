#pragma once
// The faces the layouts name. Layouts are written for "Arial", "Times New
// Roman" and "Courier New" (and the PDF standard names Helvetica, Times and
// Courier); a PDF file prints them in the standard fonts. So that the
// preview, the printer and the PDF file place every text alike, each of
// these names resolves on every machine to a face with the same character
// widths: Liberation Sans, Serif and Mono (Debian package
// fonts-liberation2, installed by the set-up) unless the machine has the
// named face itself.
#include <QString>

namespace hv::report {

// Makes the names above resolve to their metric-compatible faces. Called
// when the first report is created; safe to call again.
void useMetricCompatibleFonts();

// The metric-compatible face that stands for a face name (empty when the
// name is none of the above).
QString metricCompatibleFamily(const QString &family);

}  // namespace hv::report
