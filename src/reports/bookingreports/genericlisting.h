#pragma once
// The plain listing a booking report holder prints until it has a layout of
// its own: the agency and the report's title, the chosen fields of the
// booking row, then one block per row of each detail pipeline (every field
// of the row as "NAME: value"), nested as the pipelines are linked. The
// layout reads the field names when it prints, so a holder builds it once
// and points its pipelines at any query before printing.
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv::report {
class Pipeline;
class Report;
class Band;
}  // namespace hv::report

namespace hv::bookingreports {

// A detail pipeline of the listing, with the pipelines that are details of it.
struct ListingBlock {
  QString caption;
  hv::report::Pipeline *pipeline = nullptr;
  QVector<ListingBlock> details;
};

// The booking fields a listing shows when the holder names none.
const QStringList &DefaultHeaderFields();

// The fields of the current row as one text: "NAME: value" entries (the
// pipeline's display texts), pictures and other binary values left out;
// `fields` in their order, or every field that holds a value when empty.
QString FieldsText(const hv::report::Pipeline &pipeline, const QStringList &fields = {});

// Lays `report` out as the listing over `header` (the report's pipeline).
void BuildGenericListing(hv::report::Report &report, const QString &title, hv::report::Pipeline *header,
                         const QStringList &headerFields, const QVector<ListingBlock> &details);

}  // namespace hv::bookingreports
