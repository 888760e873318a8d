/*
 * Sets up the page frame shared by the container's booking layouts and supplies the pieces they
 * are built from. BuildKarrowFrame runs first on a Report: it fixes paper, margins, orientation
 * and master pipeline, fills the title band, adds the repeated page title and the footer, and
 * returns the y where callers continue. The row helpers pass each Value to placeValue, which picks
 * a check box, a computed label or a data-bound text. Most text rules are registered by name
 * through c.rule and read shared state when text is fetched: the global dtmKarrow, c.xRange,
 * c.AgencyName and the pipelines they are given.
 */
#include "reports/bookingreports/karrowframe.h"

#include "booking_data/dmKarrow.h"
#include "platform/report/format.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/sharedbands.h"
#include "reports/bookingreports/layoutrules.h"
#include "reports/inmatedetails/inmatedetails.h"
#include "reports/labels/fmKarrowReports.h"

using namespace hv::report;

namespace hv::bookingreports {

// Always returns 22. y is reset to 19.5 for the double rule whatever the facility line does, and
// 19.5 + 2.5 = 22, which is half a millimetre above the title band's bottom at 22.5.
double BuildKarrowFrame(TfrmKarrowReports &c, Report &r, const KarrowFrame &f) {
  r.setDocumentTitle(f.title);
  r.setDefaultFont(QFont(QStringLiteral("Arial"), 8));
  // Margins are 6.35 mm on every side; tallBottom raises only the bottom one to 19.05 mm.
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, f.tallBottom ? 19.05 : 6.35);
  if (f.landscape) r.page().setOrientation(Orientation::Landscape);
  r.setTwoPass(f.twoPass);
  r.setPipeline(f.master);
  const double width = bodyWidth(r);

  Band &t = r.title();
  agencyHeading(t, width, hv::inmatedetails::AgencyLogo(),
                c.rule(QStringLiteral("lblAgencyNameGetText"), [&c](const TextEvent &, QString &s) { s = c.AgencyName(); }),
                0, 18);
  centredText(t, f.title, width, 8.5, 6, 12).named(QStringLiteral("lblTitle"));
  double y = 15;
  if (f.facility) {
    // The facility text is inset 25 mm on each side, so it spans width - 50 under the title.
    t.dbText(QStringLiteral("FACILITY"))
        .named(QStringLiteral("dbtFacility"))
        .at(25, y, width - 50, 4.5)
        .size(9)
        .bold()
        .align(Qt::AlignHCenter);
  }
  y = 19.5;
  doubleRule(t, y, width);
  t.setHeight(y + 3);

  if (f.repeatTitle) {
    Band &h = r.pageHeader();
    // The first page already shows the title in the title band, so this header starts on page two.
    h.setPrintOnFirstPage(false);
    h.setHeight(8);
    centredText(h, f.title, width, 0.5, 5, 10).named(QStringLiteral("lblPageTitle"));
    h.hLine(0, 6.5, width);
  }
  printedOnFooter(r, c.rule(QStringLiteral("varUserNameGetText"), [](const TextEvent &, QString &s) {
                    s = dtmKarrow ? dtmKarrow->xsKRUserName : QString();
                  }));
  return y + 2.5;
}

namespace {
// Each item is 4.2 mm tall. The check flag wins over the field test. An empty field gives a plain
// label filled only by v.text, and anything else is data-bound text with an optional format and
// rule. The returned reference is the concrete item, so callers may cast it back to CheckBox.
Item &placeValue(Band &b, const Value &v, double x, double top) {
  if (v.check) {
    CheckBox &box = b.checkBox(v.field, v.pipeline).at(x, top, v.width, 4.2);
    if (!v.name.isEmpty()) box.named(v.name);
    return box;
  }
  if (v.field.isEmpty()) {
    Label &l = b.label(QString()).at(x, top, v.width, 4.2);
    if (v.text) l.onGetText(v.text);
    if (!v.name.isEmpty()) l.named(v.name);
    return l;
  }
  DbText &d = b.dbText(v.field, v.pipeline).at(x, top, v.width, 4.2);
  if (!v.format.isEmpty()) d.format(v.format);
  if (v.text) d.onGetText(v.text);
  if (!v.name.isEmpty()) d.named(v.name);
  return d;
}
}  // namespace

double CaptionRow(Band &b, double left, double top, const QVector<Value> &values) {
  double x = left;
  for (const Value &v : values) {
    // captionAt returns the x just past the caption. An empty caption puts the value right after
    // the previous gap, as for a description beside its code. A check box does not get a caption
    // here; it takes the caption itself below.
    if (!v.caption.isEmpty() && !v.check) x = captionAt(b, v.caption, x, top, 4.2);
    Value shown = v;
    if (v.check) shown.field = v.field;
    Item &item = placeValue(b, shown, x, top);
    if (v.check) static_cast<CheckBox &>(item).caption(v.caption);
    x += v.width + 3;
  }
  return x;
}

// ColumnValues steps by the same widths and the same 1.5 mm gap. Captions and values therefore
// line up only when both get the same left and the same vector.
double ColumnCaptions(Band &b, double left, double top, const QVector<Value> &columns) {
  double x = left;
  for (const Value &v : columns) {
    b.label(v.caption).bold().at(x, top, v.width, 4.2);
    x += v.width + 1.5;
  }
  return x;
}

void ColumnValues(Band &b, double left, double top, const QVector<Value> &columns) {
  double x = left;
  for (const Value &v : columns) {
    Value shown = v;
    Item &item = placeValue(b, shown, x, top);
    if (v.check) static_cast<CheckBox &>(item).caption(QString());
    x += v.width + 1.5;
  }
}

double RecordCount(TfrmKarrowReports &c, Band &b, const QString &caption, double left, double top, Pipeline *master) {
  const double x = captionAt(b, caption, left, top, 4.2);
  b.label(QString()).named(QStringLiteral("lblRecordCount")).at(x, top, 20, 4.2).onGetText(
      c.rule(QStringLiteral("lblRecordCountGetText"), [master](const TextEvent &, QString &t) {
        // This is evaluated each time the text is fetched. A null or inactive master, or zero
        // rows, leaves the label empty rather than printing 0.
        const int n = master && master->active() ? master->recordCount() : 0;
        t = n > 0 ? QString::number(n) : QString();
      }));
  return x + 20;
}

Variable &RowCount(Band &b, const QString &caption, double left, double top, const QString &field) {
  const double x = captionAt(b, caption, left, top, 4.2);
  return b.count(field).at(x, top, 20, 4.2);
}

double RangeLine(TfrmKarrowReports &c, Band &b, double left, double top, bool times) {
  // Builds a handler that reads one member of c.xRange through a pointer-to-member when the text
  // is fetched. The container is captured by reference and must outlive the report.
  auto value = [&c](QString TKarrowReportRange::*part) {
    return [&c, part](const TextEvent &, QString &t) { t = c.xRange.*part; };
  };
  double x = left;
  const struct {
    const char *caption, *label, *date, *time;
    QString TKarrowReportRange::*datePart;
    QString TKarrowReportRange::*timePart;
  } ends[] = {{"From:", "lblFrom", "varFromDate", "varFromTime", &TKarrowReportRange::StartDate, &TKarrowReportRange::StartTime},
              {"To:", "lblTo", "varToDate", "varToTime", &TKarrowReportRange::EndDate, &TKarrowReportRange::EndTime}};
  // For each end: the caption, then an 18 mm date advancing x by 19, then with times a 16 mm time
  // advancing by 17, then 3 mm. Worked: with times, each end adds 39 after its caption. Rule names
  // are the item name plus GetText.
  for (const auto &e : ends) {
    x = captionAt(b, QLatin1String(e.caption), x, top, 4.2, QLatin1String(e.label));
    b.label(QString()).named(QLatin1String(e.date)).at(x, top, 18, 4.2).onGetText(
        c.rule(QLatin1String(e.date) + QStringLiteral("GetText"), value(e.datePart)));
    x += 19;
    if (times) {
      b.label(QString()).named(QLatin1String(e.time)).at(x, top, 16, 4.2).onGetText(
          c.rule(QLatin1String(e.time) + QStringLiteral("GetText"), value(e.timePart)));
      x += 17;
    }
    x += 3;
  }
  return x;
}

TextHandler NameRule(TfrmKarrowReports &c, Pipeline *row, bool suffix) {
  // row is dereferenced without a check when the text is fetched, so it must point to a live
  // pipeline then. suffix picks both the rule name and whether the suffix is printed.
  return c.rule(suffix ? QStringLiteral("varInmateNameGetText") : QStringLiteral("varNameNoSuffixGetText"),
                [row, suffix](const TextEvent &, QString &t) { t = PersonNameOf(*row, suffix); });
}

TextHandler ReleasedNameRule(TfrmKarrowReports &c, Pipeline *row) {
  return c.rule(QStringLiteral("varReleasedInmateNameGetText"), [row](const TextEvent &e, QString &t) {
    t = PersonNameOf(*row, true);
    // Italics for a person not in custody again.
    auto *label = const_cast<TextItem *>(dynamic_cast<const TextItem *>(&e.item));
    if (label && row->hasField(QStringLiteral("IsActiveInmate")))
      label->setItalic(row->displayText(QStringLiteral("IsActiveInmate")).trimmed() != u"1");
  });
}

namespace {
TextHandler onValue(TfrmKarrowReports &c, const QString &name, QString (*f)(const QVariant &)) {
  return c.rule(name, [f](const TextEvent &e, QString &t) { t = f(e.value); });
}
}  // namespace

TextHandler CellBlank(TfrmKarrowReports &c) { return onValue(c, QStringLiteral("CellBlankGetText"), CellBlankRule); }
TextHandler CellNull(TfrmKarrowReports &c) { return onValue(c, QStringLiteral("CellNullGetText"), CellNullRule); }
TextHandler BedCut(TfrmKarrowReports &c) { return onValue(c, QStringLiteral("CellBedCutGetText"), BedCutRule); }
// The dorm rule does not guard itself.
TextHandler Dorm(TfrmKarrowReports &) {
  // The handler is returned as is rather than through c.rule, so no rule name is given and the
  // container goes unused.
  return [](const TextEvent &e, QString &t) { t = DormRule(e.value); };
}
TextHandler NotAvailable(TfrmKarrowReports &c, const QString &field) {
  return onValue(c, field + QStringLiteral("GetText"), NotAvailableRule);
}
TextHandler Court(TfrmKarrowReports &c) { return onValue(c, QStringLiteral("CourtGetText"), CourtRule); }
TextHandler Comments(TfrmKarrowReports &c, const QString &ruleName) {
  return c.rule(ruleName, [](const TextEvent &e, QString &t) {
    // Only a null value changes the text; otherwise the memo's own text stays.
    if (isNullValue(e.value)) t = QStringLiteral("No comments available.");
  });
}
TextHandler DaysHoursMinutesRule(TfrmKarrowReports &c, const QString &ruleName) {
  return onValue(c, ruleName, DaysHoursMinutes);
}
TextHandler HoursMinutesRule(TfrmKarrowReports &c, const QString &ruleName) {
  return onValue(c, ruleName, HoursMinutes);
}
TextHandler ShortDate() {
  return [](const TextEvent &e, QString &t) {
    t = isNullValue(e.value) ? QString() : formatDateTime(e.value.toDateTime(), QStringLiteral("ddddd"));
  };
}
TextHandler ShortDateTime() {
  return [](const TextEvent &e, QString &t) {
    t = isNullValue(e.value) ? QString() : formatDateTime(e.value.toDateTime(), QStringLiteral("ddddd t"));
  };
}

}  // namespace hv::bookingreports
