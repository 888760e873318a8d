#pragma once
// Pieces the printed paper forms share: the page (US Letter, the forms'
// margins), the agency's name as given and trimmed, the logos read when a
// form prints, a caption over an answer line, and a field of the row being
// printed as text.
#include <QString>
#include <QVariant>

#include "platform/report/items.h"
#include "platform/report/layout.h"
#include "platform/report/report.h"

namespace hv::jailforms {

constexpr double kMargin = 6.35;
// The printable width of a Letter page with the forms' margins.
constexpr double kWidth = 215.9 - 2 * kMargin;

// Letter, portrait, the forms' margins (and the given bottom one), one
// column, Arial 10.
void SetUpForm(hv::report::Report &r, const QString &documentTitle, double bottomMargin = kMargin);

// The agency's name as the configuration gives it, and trimmed.
QString AgencyNameUntrimmed();
QString AgencyNameTrimmed();

// The logo at both ends of `band` with the trimmed agency name between
// them, the logos read each time the band prints.
void LogoHeading(hv::report::Band &band, const hv::report::TextHandler &agencyName);

// A field of the current row as text (empty for NULL or a field the row
// does not have).
QString FieldText(const hv::report::Pipeline &row, const QString &field);

// A caption at (x, y) followed by a line to x + width; returns the line's
// left end.
double CaptionLine(hv::report::Band &band, const QString &caption, double x, double y, double width,
                   double pt = 10);
// A bare answer line.
void AnswerLine(hv::report::Band &band, double x, double y, double width);
// A bold caption with a value beside it (a label filled by `text`).
hv::report::Label &CaptionValue(hv::report::Band &band, const QString &caption, double x, double y, double width,
                                hv::report::TextHandler text);

}  // namespace hv::jailforms
