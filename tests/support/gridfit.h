#pragma once
// Whether the officer can read a data grid as it is sized now: each
// column's title inside its title cell (on the lines the grid gives its
// titles), each value inside its column, and every column inside the grid
// (no scrolling sideways to reach one).
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "platform/ui/datagrid.h"

namespace hv::test {

// The cut titles, values and columns of `grid` (each with the column's
// title), over its first `rows` rows.
inline QStringList columnsCut(hv::ui::DataGrid *grid, int rows = 50) {
  constexpr int margin = 3;  // the grid's own inner margin of a cell
  QStringList problems;
  const auto *model = grid->dataModel();
  auto *header = grid->titleHeader();
  const int right = grid->viewport()->width();
  for (int c = 0; c < model->columnCount(); ++c) {
    if (grid->isColumnHidden(c)) continue;
    const QString title = model->column(c).title;
    const int width = grid->columnWidth(c);
    const int left = header->sectionPosition(c);
    if (left + width > right)
      problems << QStringLiteral("\"%1\" ends at %2 px in %3 px").arg(title).arg(left + width).arg(right);
    const QRect cell = grid->titleRect(c).adjusted(margin, 1, -margin, -1);
    const QRect need = QFontMetrics(header->font())
                           .boundingRect(QRect(cell.topLeft(), QSize(cell.width(), 10000)),
                                         int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap), title);
    if (need.width() > cell.width() || need.height() > cell.height())
      problems << QStringLiteral("title \"%1\" needs %2x%3 px in %4x%5")
                      .arg(title)
                      .arg(need.width())
                      .arg(need.height())
                      .arg(cell.width())
                      .arg(cell.height());
    if (model->isCheckBoxColumn(c)) continue;
    for (int r = 0; r < qMin(rows, model->rowCount()); ++r) {
      const QString shown = model->displayText(r, c);
      const int needed = QFontMetrics(grid->cellStyle(r, c, false).font).horizontalAdvance(shown) + 2 * margin;
      if (needed > width) {
        problems << QStringLiteral("\"%1\" shows \"%2\" (%3 px) in %4 px").arg(title, shown).arg(needed).arg(width);
        break;
      }
    }
  }
  return problems;
}

// The contrast ratio of two colours (1 for the same colour up to 21 for
// black on white), from their relative luminance.
inline double contrastRatio(const QColor &a, const QColor &b) {
  auto luminance = [](const QColor &c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// A data cell as the grid draws it now: its background (read beside its
// text, which starts at the left) and the contrast of its text, the
// pixel that stands out most from that background.
struct DrawnCell {
  QColor background;
  double textContrast = 1;
};
inline DrawnCell drawnCell(hv::ui::DataGrid *grid, int row, int column) {
  const QImage shot = grid->viewport()->grab().toImage();
  const QRect cell(grid->columnViewportPosition(column), grid->rowViewportPosition(row), grid->columnWidth(column),
                   grid->rowHeight(row));
  DrawnCell drawn;
  drawn.background = shot.pixelColor(cell.right() - 3, cell.center().y());
  for (int y = cell.top() + 1; y < cell.bottom(); ++y)
    for (int x = cell.left() + 1; x < cell.right() - 1; ++x)
      drawn.textContrast = std::max(drawn.textContrast, contrastRatio(shot.pixelColor(x, y), drawn.background));
  return drawn;
}

}  // namespace hv::test
