#pragma once
// The frame and the building blocks of the booking reports' container
// layouts: the title band (a double rule under the agency's logos and
// name, the report's title and the facility), the title repeated at the
// top of every page after the first, the footer, rows of captions with
// their values, column captions over their values, counts and the range
// texts.
#include <QString>
#include <QVector>

#include "platform/report/items.h"

namespace hv::report {
class Band;
class Pipeline;
class Report;
}  // namespace hv::report

class TfrmKarrowReports;

namespace hv::bookingreports {

struct KarrowFrame {
  QString title;
  hv::report::Pipeline *master = nullptr;
  bool landscape = false;
  bool tallBottom = false;     // a 19.05 mm bottom margin
  bool facility = true;        // the master's FACILITY under the title
  bool repeatTitle = true;     // the title at the top of pages 2 and on
  // No rule of these layouts reads the page count, and the engine
  // completes "Page N of M" once the pages are known: one pass prints the
  // same pages in half the time.
  bool twoPass = false;
};
// Sets a layout up in the container's frame; returns where the title
// band's own items may start.
double BuildKarrowFrame(TfrmKarrowReports &c, hv::report::Report &r, const KarrowFrame &f);

// A value of a row: a field (with its display format and text rule), or a
// computed text (no field, a rule), or a check box.
struct Value {
  QString caption;
  QString field;
  double width = 20;
  hv::report::TextHandler text = {};
  QString format = {};
  bool check = false;
  QString name = {};
  hv::report::Pipeline *pipeline = nullptr;
};

// Captions and their values one after another from `left` at `top`, each
// value `width` wide and 3 mm before the next caption; returns the right
// end.
double CaptionRow(hv::report::Band &b, double left, double top, const QVector<Value> &values);
// Column captions (bold) and, in another band, the values under them.
double ColumnCaptions(hv::report::Band &b, double left, double top, const QVector<Value> &columns);
void ColumnValues(hv::report::Band &b, double left, double top, const QVector<Value> &columns);

// A caption with the number of rows of `master` (empty when it has none).
double RecordCount(TfrmKarrowReports &c, hv::report::Band &b, const QString &caption, double left, double top,
                   hv::report::Pipeline *master);
// A caption with the count of rows of the band's scope (a group's rows in
// its footer, every row in the summary); with a field, only the rows where
// it is not null.
hv::report::Variable &RowCount(hv::report::Band &b, const QString &caption, double left, double top,
                               const QString &field = {});

// "From:" and "To:" with the range's dates (and times when `times`);
// returns the right end. The six items are named lblFrom, lblTo,
// varFromDate, varToDate, varFromTime, varToTime.
double RangeLine(TfrmKarrowReports &c, hv::report::Band &b, double left, double top, bool times);

// The container's name rules: the inmate's name of a row (with or without
// the suffix), in italics for a released person who is not in custody again.
hv::report::TextHandler NameRule(TfrmKarrowReports &c, hv::report::Pipeline *row, bool suffix = true);
hv::report::TextHandler ReleasedNameRule(TfrmKarrowReports &c, hv::report::Pipeline *row);
// The rules on a field's value.
hv::report::TextHandler CellBlank(TfrmKarrowReports &c);
hv::report::TextHandler CellNull(TfrmKarrowReports &c);
hv::report::TextHandler BedCut(TfrmKarrowReports &c);
hv::report::TextHandler Dorm(TfrmKarrowReports &c);
hv::report::TextHandler NotAvailable(TfrmKarrowReports &c, const QString &field);
hv::report::TextHandler Court(TfrmKarrowReports &c);
hv::report::TextHandler Comments(TfrmKarrowReports &c, const QString &ruleName);
hv::report::TextHandler DaysHoursMinutesRule(TfrmKarrowReports &c, const QString &ruleName);
hv::report::TextHandler HoursMinutesRule(TfrmKarrowReports &c, const QString &ruleName);
hv::report::TextHandler ShortDate();
hv::report::TextHandler ShortDateTime();

}  // namespace hv::bookingreports
