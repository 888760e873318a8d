/*
 * Builds a plain listing layout: a title band with the agency name and report title, then one
 * detail band per header row. That band prints a memo of the header fields, followed by a
 * subreport for each ListingBlock, nested to any depth through the block's details. Every memo
 * fills its text from FieldsText on its pipeline's current record, printing "NAME: value" pairs
 * separated by four spaces.
 */
#include "reports/bookingreports/genericlisting.h"

#include <QDateTime>

#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "reports/inmatedetails/inmatedetails.h"

namespace hv::bookingreports {

using namespace hv::report;

namespace {

constexpr double kWidth = 195.9;  // Letter less the margins

// Recursive: each block becomes a subreport with a bold caption and a field memo, and its children
// are placed inside its own detail band.
void addBlock(Band &band, double top, const ListingBlock &block) {
  SubReport &sub = band.subReport(block.pipeline).at(4, top, kWidth - 4, 6);
  Section &s = sub.section();
  s.title().setHeight(7);
  s.title().label(block.caption).at(0, 1, 120, 5).bold();
  Band &d = s.detail();
  d.setHeight(8);
  Pipeline *p = block.pipeline;
  d.memo(QString()).at(0, 0.5, kWidth - 8, 5).size(9).onGetText([p](const TextEvent &, QString &t) {
    t = FieldsText(*p);
  });
  double below = 6.5;
  // Children are stacked 7 mm apart from 6.5 mm, with the closing rule below the last one. For
  // example, one child sits at 6.5 and the rule at 13.5; with no children the rule is at 6.5.
  for (const ListingBlock &child : block.details) {
    addBlock(d, below, child);
    below += 7;
  }
  d.hLine(0, below, kWidth - 8, 0.1);
}

}  // namespace

// Built once on first call. The order of the list is the order the header prints its fields.
const QStringList &DefaultHeaderFields() {
  static const QStringList fields = {
      QStringLiteral("BOOKNO"),   QStringLiteral("ECSOID"),   QStringLiteral("LNAME"),    QStringLiteral("FNAME"),
      QStringLiteral("MNAME"),    QStringLiteral("TITLE"),    QStringLiteral("DOB"),      QStringLiteral("RACE"),
      QStringLiteral("SEX"),      QStringLiteral("SSN"),      QStringLiteral("FACILITY"), QStringLiteral("CELLLOCATION"),
      QStringLiteral("BOOKDATE"), QStringLiteral("BOOKTIME"), QStringLiteral("RELDATE"),  QStringLiteral("RELTIME")};
  return fields;
}

// Returns an empty string when the pipeline has no current record. With no names given, every
// field of the pipeline is listed and empty ones are dropped. With names given, fields the
// pipeline lacks are skipped, and empty ones still print. For example, BOOKNO "123" with a null
// RELDATE gives "BOOKNO: 123    RELDATE: ".
QString FieldsText(const Pipeline &pipeline, const QStringList &fields) {
  if (!pipeline.hasCurrentRecord()) return {};
  const QStringList names = fields.isEmpty() ? pipeline.fieldNames() : fields;
  QStringList parts;
  for (const QString &name : names) {
    if (!pipeline.hasField(name)) continue;
    const QVariant v = pipeline.value(name);
    // Byte-array values such as images are never listed.
    if (v.typeId() == QMetaType::QByteArray) continue;
    // A null value is treated as empty without asking the pipeline for display text; other values
    // use that text, trimmed.
    const QString text = v.isNull() ? QString() : pipeline.displayText(name).trimmed();
    // A row's block shows the fields that hold something; named header
    // fields show even when empty.
    if (text.isEmpty() && fields.isEmpty()) continue;
    parts << name + QStringLiteral(": ") + text;
  }
  return parts.join(QStringLiteral("    "));
}

void BuildGenericListing(Report &report, const QString &title, Pipeline *header, const QStringList &headerFields,
                         const QVector<ListingBlock> &details) {
  report.setDocumentTitle(title);
  report.page().setPaper(Paper::Letter).setMargins(10, 10, 10, 15);
  report.setPipeline(header);
  Band &t = report.title();
  t.setHeight(16);
  t.label(QString()).named(QStringLiteral("lblAgency")).at(0, 0, kWidth, 6).size(12).bold().align(Qt::AlignHCenter)
      .onGetText([](const TextEvent &, QString &text) { text = hv::inmatedetails::AgencyName(); });
  t.label(title).named(QStringLiteral("lblTitle")).at(0, 7, kWidth, 7).size(14).bold().align(Qt::AlignHCenter);
  Band &d = report.detail();
  d.setHeight(10);
  // The list is copied so the callback does not hold a reference to the caller's list, which may
  // be a temporary.
  const QStringList fields = headerFields;
  d.memo(QString()).named(QStringLiteral("mmHeader")).at(0, 0, kWidth, 5).onGetText(
      [header, fields](const TextEvent &, QString &text) { text = FieldsText(*header, fields); });
  d.hLine(0, 6.5, kWidth, 0.3);
  // Blocks sit at 8, 15, 22 and so on. With one block, top ends at 15 and the band height at 16.
  double top = 8;
  for (const ListingBlock &block : details) {
    addBlock(d, top, block);
    top += 7;
  }
  d.setHeight(top + 1);
  Band &f = report.pageFooter();
  f.setHeight(8);
  f.systemVar(SystemVar::PrintDateTime).at(0, 2, 60, 5).size(8);
  // kWidth − 60 = 135.9, so the right-aligned page text ends at the right margin.
  f.systemVar(SystemVar::PageSetDesc).at(kWidth - 60, 2, 60, 5).size(8).align(Qt::AlignRight);
}

}  // namespace hv::bookingreports
