#pragma once
// What the officer-log and watch-log reports print alike: letter paper with
// the suite's report margins, the agency heading (its logo left and right,
// its name, the report's title) and the footer with the print time, the
// officer who printed and the page.
#include <QString>

#include <functional>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "foundation/forms/themeforms.h"
#include "platform/report/layout.h"
#include "platform/report/report.h"

class QHBoxLayout;
class QPushButton;
namespace hv::ui {
class DateTimePicker;
}

namespace hv::reports {

// Printable width of the log reports (letter, 6.35 mm left and right).
inline constexpr double kLogReportWidth = 215.9 - 2 * 6.35;

// Letter paper, margins top 6.35, bottom 19.05, left and right 6.35 mm,
// two passes, Arial 9; the logos are filled in before each print.
void setupLogReport(hv::report::Report &report, const QString &name, const QString &documentTitle);

// The agency's name as the reports print it (trimmed; read once per
// report holder and kept by the caller).
QString logReportAgencyName();

// Logos at both ends, the agency name and the title (a label named
// `titleName`) at `top` of `band`; returns the bottom of what it placed.
double agencyHeading(hv::report::Band &band, double top, const QString &titleName, const QString &title,
                     std::function<QString()> agencyName);

// "Printed On:" date and time, "User Name:" the officer, "Page n of m".
void printedOnFooter(hv::report::Report &report, std::function<QString()> userName);

// The officer-log entry of a detail: rich text that stretches, "No entry
// is available." when there is none.
hv::report::RichText &logEntryText(hv::report::Band &band, double left, double top, double width);

// A bold caption and its value to its right.
hv::report::Label &logCaption(hv::report::Band &band, const QString &text, double left, double top, double width);

// The selection windows of the log reports.
// Their own jail connection ("JAIL") and their queries on it.
void connectLogQueries(TNvSQLDatabase &db, TNvConfigInfo &config, std::initializer_list<std::pair<TNvMSQuery *, const char *>> queries);
// "&Ok" (the default button, running `onOk`) and "&Cancel" (Escape, modal
// result Cancel) at the bottom right.
QHBoxLayout *okCancelButtons(TOrnThemeForm *form, QPushButton *&ok, QPushButton *&cancel, std::function<void()> onOk);
// Leaving either date picker: the to-date is moved up to the from-date
// when it lies before it.
void keepDatesInOrder(hv::ui::DateTimePicker *from, hv::ui::DateTimePicker *to);

}  // namespace hv::reports
