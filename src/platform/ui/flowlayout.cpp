#include "platform/ui/flowlayout.h"

#include <QWidget>

namespace hv::ui {

FlowLayout::FlowLayout(QWidget *parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), hSpacing_(horizontalSpacing), vSpacing_(verticalSpacing) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem *item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem *item) { items_.append(item); }
int FlowLayout::count() const { return int(items_.size()); }
QLayoutItem *FlowLayout::itemAt(int index) const { return items_.value(index); }
QLayoutItem *FlowLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}
Qt::Orientations FlowLayout::expandingDirections() const { return {}; }
bool FlowLayout::hasHeightForWidth() const { return true; }
int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
  // The widest item decides how narrow the layout may become.
  QSize size;
  for (const QLayoutItem *item : items_)
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
  // All items on one row.
  int width = 0, height = 0, shown = 0;
  for (const QLayoutItem *item : items_) {
    if (item->isEmpty()) continue;
    const QSize s = item->sizeHint();
    width += s.width() + (shown++ ? hSpacing_ : 0);
    height = qMax(height, s.height());
  }
  const QMargins m = contentsMargins();
  return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const {
  const QMargins m = contentsMargins();
  const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  int x = area.x(), y = area.y(), rowHeight = 0;
  // The items of the current row, placed once the row's height is known
  // (each centred on it).
  QList<QPair<QLayoutItem *, QRect>> row;
  auto flush = [&] {
    if (apply)
      for (const auto &p : row)
        p.first->setGeometry(QRect(QPoint(p.second.x(), y + (rowHeight - p.second.height()) / 2), p.second.size()));
    row.clear();
  };
  for (QLayoutItem *item : items_) {
    if (item->isEmpty()) continue;
    QSize s = item->sizeHint().expandedTo(item->minimumSize());
    s.setWidth(qMin(s.width(), qMax(area.width(), item->minimumSize().width())));
    if (x > area.x() && x + s.width() > area.x() + area.width()) {
      flush();
      x = area.x();
      y += rowHeight + vSpacing_;
      rowHeight = 0;
    }
    if (item->hasHeightForWidth()) s.setHeight(qMax(item->minimumSize().height(), item->heightForWidth(s.width())));
    row.append({item, QRect(QPoint(x, 0), s)});
    x += s.width() + hSpacing_;
    rowHeight = qMax(rowHeight, s.height());
  }
  flush();
  return y + rowHeight - rect.y() + m.bottom();
}

}  // namespace hv::ui
