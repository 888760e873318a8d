/*
 * Builds and prints the "Total Days Worked" report. The constructor lays the report out once,
 * reading from the ppHrsWrk pipeline. PrintDaysWorked asks for a date range, opens the days-worked
 * query for the booking in use, fills the header labels from the booking and the trusty-status
 * table, and prints. The report, the query module and the range dialog live for one call only and
 * are freed at its end, whether it printed, found no days or failed.
 */
#include "reports/worklog/fmInMateDaysWorked.h"

#include <QLabel>
#include <QWidget>

#include <memory>

#include "booking_data/dmKarrow.h"
#include "foundation/forms/entrydialogs.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "reports/inmatedetails/inmatedetails.h"
#include "reports/worklog/dmWorkLog.h"

using namespace hv::report;
using namespace hv::inmatedetails;

// ppHrsWrk is declared before ppDaysWorked, so the pipeline exists when build() points the report
// at it.
TfrmInMateDaysWorked::TfrmInMateDaysWorked(QObject *owner)
    : QObject(owner), ppHrsWrk(QStringLiteral("ppHrsWrk")), ppDaysWorked(QStringLiteral("ppDaysWorked")) {
  setObjectName(QStringLiteral("frmInMateDaysWorked"));
  build();
}

TfrmInMateDaysWorked::~TfrmInMateDaysWorked() = default;

void TfrmInMateDaysWorked::build() {
  Report &r = ppDaysWorked;
  r.setDocumentTitle(QStringLiteral("Total Days Worked"));
  // Positions are millimetres: letter width 215.9 less two 6.35 margins leaves the 203.2 that the
  // header and summary lines span.
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 6.35);
  // Five columns of 40.64 fill that width exactly (5 × 40.64 = 203.2); AcrossFirst puts
  // consecutive days side by side before starting the next row.
  r.page().setColumns(5, 40.64).setColumnOrder(ColumnOrder::AcrossFirst);
  r.setPipeline(&ppHrsWrk);

  Band &h = r.pageHeader();
  h.setHeight(48);
  const QImage logo = AgencyLogo();
  h.image(logo).named(QStringLiteral("ppImage1")).at(0, 0, 25, 25);
  h.image(logo).named(QStringLiteral("ppImage2")).at(178.2, 0, 25, 25);
  // The agency name is fetched when the text is asked for at print time, not once at build.
  h.label(QString()).named(QStringLiteral("ppDBText1")).at(30, 2, 143.2, 7).size(14).bold().align(Qt::AlignHCenter)
      .onGetText([](const TextEvent &, QString &t) { t = AgencyName(); });
  h.label(QStringLiteral("Total Days Worked")).at(30, 11, 143.2, 7).size(13).bold().align(Qt::AlignHCenter);
  // Makes a bold caption and, 1 mm to its right, an empty value label, and returns the value label
  // so its text can be set before printing; for "Book Number:" the caption spans x 0 to 25 and the
  // value starts at 26.
  auto pair = [&h](const QString &caption, double x, double y, double labelW, double valueW, const char *name) {
    h.label(caption).at(x, y, labelW, 5).bold();
    return &h.label(QString()).named(QLatin1String(name)).at(x + labelW + 1, y, valueW, 5);
  };
  ppBookNo = pair(QStringLiteral("Book Number:"), 0, 28, 25, 45, "ppBookNo");
  ppName = &h.label(QString()).named(QStringLiteral("ppName")).at(75, 28, 128, 5).bold();
  ppInsNo = pair(QStringLiteral("MNI:"), 0, 34, 10, 45, "ppInsNo");
  ppCellNo = pair(QStringLiteral("Cell No:"), 75, 34, 16, 40, "ppCellNo");
  pplblCategory = pair(QStringLiteral("Trusty Status:"), 0, 40, 27, 20, "pplblCategory");
  pplblDescription = pair(QStringLiteral("Trusty Status Desc:"), 75, 40, 37, 90, "pplblDescription");
  h.hLine(0, 46.5, 203.2);

  Band &d = r.detail();
  d.setHeight(6);
  d.dbText(QStringLiteral("WORKLOGDATE")).named(QStringLiteral("ppDBText2")).at(2, 0.5, 36, 5).format(QStringLiteral("ddddd"));

  Band &s = r.summary();
  s.setHeight(10);
  s.hLine(0, 1, 203.2);
  s.label(QStringLiteral("Total Days Worked:")).at(0, 3, 38, 5).bold();
  // Counts the WORKLOGDATE values of the rows printed, which is the total of credited days.
  s.count(QStringLiteral("WORKLOGDATE")).named(QStringLiteral("ppDBCalc1")).at(40, 3, 20, 5).bold();

  Band &f = r.pageFooter();
  f.setHeight(8);
  f.label(QStringLiteral("User Name:")).at(0, 2, 20, 5);
  ppUserName = &f.label(QString()).named(QStringLiteral("ppUserName")).at(21, 2, 60, 5);
  f.label(QStringLiteral("Printed On:")).at(120, 2, 22, 5);
  f.systemVar(SystemVar::PrintDateTime).at(143, 2, 60, 5);
}

namespace {
// Field text with surrounding blanks removed, used for every booking field that reaches the query
// or the header.
QString trimmedField(hv::db::DataSet &ds, const char *name) {
  return ds.fieldByName(QLatin1String(name)).asString().trimmed();
}
}  // namespace

void PrintDaysWorked(QWidget *owner) {
  // Owned by the caller's window, freed at the end in any case.
  QObject scope(owner);
  // The report is a child of scope, so it is freed when scope is destroyed at return.
  auto *report = new TfrmInMateDaysWorked(&scope);
  std::unique_ptr<TfrmDateTimeEntry> range(new TfrmDateTimeEntry(owner));
  // The global points at this module only for the duration of this call.
  dtmInmateWrkLog = new TdtmInmateWrkLog(&scope);
  TNvMSQuery &days = dtmInmateWrkLog->qryWorkLog;
  try {
    // The time row is hidden and only the dates are read below, so these times never reach the
    // query.
    range->setTimeRowVisible(false);
    range->edtFromTime->setTime(QTime(0, 1));
    range->edtToTime->setTime(QTime(12, 59));
    range->setWindowTitle(QStringLiteral("Select a Date Range"));
    if (range->exec() == hv::ui::mrOk) {
      hv::db::DataSet &booking = BookingInUse();
      const QString bookNo = trimmedField(booking, "BOOKNO");
      const QString trusty = trimmedField(booking, "TRUSTYSTATUS");
      days.close();
      // The parameter names match the query's text: BOOKNO, StartDate and EndDate.
      days.paramByName(QStringLiteral("BOOKNO")).value = bookNo;
      // The range as dates, not as texts of the desktop's date format.
      days.paramByName(QStringLiteral("StartDate")).value = range->edtFromDate->date();
      days.paramByName(QStringLiteral("EndDate")).value = range->edtToDate->date();
      days.open();
      // The trusty-status table is shared; it is opened if needed, and its current row is saved
      // before the lookup and restored after it.
      TNvMSQuery &statuses = dtmJAILCFG->qryCFGTRUSTYSTATUS;
      if (!statuses.active()) statuses.open();
      // An empty result only warns; nothing is printed.
      if (days.isEmpty()) {
        hv::ui::warningBox(QStringLiteral("No work days found for Book Number ") + bookNo);
      } else {
        const int position = statuses.recNo();
        report->ppHrsWrk.setDataSet(&days);
        report->ppBookNo->setCaption(bookNo);
        report->ppName->setCaption(trimmedField(booking, "LNAME") + QStringLiteral(", ") + trimmedField(booking, "FNAME") +
                                   u' ' + trimmedField(booking, "MNAME"));
        report->ppInsNo->setCaption(trimmedField(booking, "ECSOID"));
        report->ppCellNo->setCaption(trimmedField(booking, "CELLNO"));
        report->ppUserName->setCaption(dtmKarrow->xsKRUserName);
        report->pplblCategory->setCaption(trusty);
        QString description;
        // An empty status skips the lookup, and a status not found in the table also leaves the
        // description empty.
        if (!trusty.isEmpty() && statuses.locate(QStringLiteral("TRUSTY_STATUS"), trusty))
          description = statuses.fieldByName(QStringLiteral("TRUSTY_STATUS_DESC")).asString();
        report->pplblDescription->setCaption(description);
        if (position >= 0) statuses.setRecNo(position);
        report->ppDaysWorked.print(owner);
      }
    }
  } catch (...) {
    // Any failure ends in an error box with the arrow cursor restored; the cleanup below still
    // runs.
    const QString text = hv::ui::exceptionText(std::current_exception());
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::errorBox(text);
  }
  // The query is closed before its module is deleted, and the global is cleared so it never points
  // at a freed module.
  days.close();
  range.reset();
  delete dtmInmateWrkLog;
  dtmInmateWrkLog = nullptr;
}
