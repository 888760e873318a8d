#pragma once
// Code 128 symbols.
#include <QString>
#include <QVector>

namespace hv::report {

// The widths, in modules, of the bars and spaces of a Code 128 symbol of
// the text (bar first; start, check and stop characters included, no quiet
// zone). All-digit texts of even length use code set C, everything else
// code set B; characters code set B cannot hold print as "?".
QVector<int> code128Widths(const QString &text);

}  // namespace hv::report
