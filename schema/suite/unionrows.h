#pragma once
// The embedded suite keeps the rows of a view over two tables with the same
// columns (current and released bookings) in a table of its own, kept in
// step by triggers, and serves the view from that table. SQLite cannot look
// up a few rows of a UNION ALL view on the right of a LEFT JOIN without
// copying the whole view first; a view over one table it can.
#include <QString>

namespace hv::schema {

class SqliteFile;

// Replaces `view` (SELECT * FROM first UNION ALL SELECT * FROM second) by a
// view over the table `<view>_Rows`, filled from both tables and kept in
// step with them. Rows are identified by their UNIQUEKEY within their table.
void keepUnionViewAsRows(SqliteFile &db, const QString &view, const QString &first, const QString &second);

}  // namespace hv::schema
