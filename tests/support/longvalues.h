#pragma once
// Long values for the layout tests: every text column of some rows filled
// to its width, so that a test can check that what a report prints of
// them stays within its place.
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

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

// The sized text columns of a table (upper-case names) and the characters
// each holds, as the schema declares them.
QHash<QString, int> textColumnWidths(hv::db::Connection &c, const QString &table);
// The columns both tables have by the same name whose column in `from` is
// wider than the one in `to`: where a copy from one into the other must
// be cut. `skipped` are left out (the keys a copy takes whole).
QStringList widerColumns(const QHash<QString, int> &from, const QHash<QString, int> &to, const QStringList &skipped = {});
// A value of `width` characters that starts with the column's name, so
// that each column's value is its own.
QString namedValue(const QString &column, int width);

}  // namespace hv::test
