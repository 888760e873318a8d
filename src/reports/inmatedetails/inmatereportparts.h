#pragma once
// Bands the inmate-detail report layouts share: the title with the agency's
// name and logo at both ends and the inmate's name, the page header with
// the booking's numbers, the "Printed On:" / "User Name:" footer, and a
// signature with its line and caption. Their text handlers are guarded
// (GuardedHandler) and named `handlerPrefix` + the handler.
#include <QString>

#include <functional>

#include "platform/report/report.h"

namespace hv::inmatedetails {

// A text handler that shows its own error with `procedure` named.
hv::report::TextHandler GuardedText(const QString &procedure,
                                    std::function<void(const hv::report::TextEvent &, QString &)> body);

// Title band: logos left and right, the agency's name, `title` and the
// inmate's name (first, middle, last and title of the booking pipeline).
void AddInmateReportTitle(hv::report::Report &r, const QString &title, hv::report::Pipeline *karrow,
                          std::function<QString()> agencyName, const QString &handlerPrefix);
// Page header: "Booking No:", "MNI No:", "Cell No:", "DOB:".
void AddBookingPageHeader(hv::report::Report &r, hv::report::Pipeline *karrow);
// Page footer: print date and time, the booking side's user name, page of
// pages.
void AddPrintedOnFooter(hv::report::Report &r, const QString &handlerPrefix);
// A signature picture of `set` at (x, y), its line below and `caption`.
void AddSignature(hv::report::Band &band, const QString &caption, hv::report::Pipeline *set, double x, double y,
                  const char *image, const char *line, const char *label);

}  // namespace hv::inmatedetails
