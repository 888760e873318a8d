#pragma once
// Long values for the layout tests: every text column of some rows filled
// to its width, so that a test can check that what a report prints of
// them stays within its place.
#include <QRegularExpression>
#include <QString>

namespace hv::db {
class Connection;
}

namespace hv::test {

// Wide letters in words of nine, `size` characters long (no blank at
// either end).
QString longValue(int size);
// Sets every text column of at least three characters of the table's rows
// chosen by `where` to its width's long value, but the columns whose names
// `kept` matches (keys, codes the listing selects by). Returns how many
// columns it filled. The statements are the test's own.
int fillTextColumns(hv::db::Connection &c, const QString &table, const QString &where, const QRegularExpression &kept);

}  // namespace hv::test
