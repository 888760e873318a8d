/*
 * Works out a report's paper, orientation, margins and columns as sizes in millimetres, and as the
 * Qt page size and layout a printing device is given. The setters only store values and return the
 * object for chaining; all sizes are computed from them when asked for, so a change made at run
 * time shows in the next call to paperSize, bodyWidth or the column getters.
 */
#include "platform/report/pagesetup.h"

#include <QMarginsF>

namespace hv::report {

namespace {
// The portrait width and height of each paper. A custom paper returns its size exactly as set, and
// the return after the switch covers a value outside the enum.
QSizeF portraitSize(Paper p, const QSizeF &custom) {
  switch (p) {
    case Paper::Letter: return {215.9, 279.4};
    case Paper::Legal: return {215.9, 355.6};
    case Paper::A4: return {210.0, 297.0};
    case Paper::A5: return {148.0, 210.0};
    case Paper::Executive: return {184.15, 266.7};
    case Paper::IdCard: return {53.98, 85.6};
    case Paper::Custom: return custom;
  }
  return custom;
}
}  // namespace

PageSetup &PageSetup::setPaper(Paper p) {
  paper_ = p;
  return *this;
}

PageSetup &PageSetup::setPaperSize(double widthMm, double heightMm) {
  paper_ = Paper::Custom;
  custom_ = QSizeF(widthMm, heightMm);
  return *this;
}

PageSetup &PageSetup::setOrientation(Orientation o) {
  orientation_ = o;
  return *this;
}

PageSetup &PageSetup::setMargins(double left, double top, double right, double bottom) {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  return *this;
}

PageSetup &PageSetup::setMarginLeft(double mm) {
  left_ = mm;
  return *this;
}
PageSetup &PageSetup::setMarginTop(double mm) {
  top_ = mm;
  return *this;
}
PageSetup &PageSetup::setMarginRight(double mm) {
  right_ = mm;
  return *this;
}
PageSetup &PageSetup::setMarginBottom(double mm) {
  bottom_ = mm;
  return *this;
}

PageSetup &PageSetup::setColumns(int count, double widthMm) {
  // Keeps at least one column, so columnWidth never divides by zero.
  columns_ = qMax(1, count);
  columnWidth_ = widthMm;
  return *this;
}

PageSetup &PageSetup::setColumnPositions(const QList<double> &leftEdgesMm) {
  columnPositions_ = leftEdgesMm;
  return *this;
}

PageSetup &PageSetup::setColumnOrder(ColumnOrder order) {
  columnOrder_ = order;
  return *this;
}

QSizeF PageSetup::paperSize() const {
  const QSizeF s = portraitSize(paper_, custom_);
  const bool landscapeShaped = s.width() > s.height();
  // Landscape turns a portrait-shaped paper, so A4 becomes 297 by 210. A custom paper set wider
  // than tall stays as set under portrait.
  if (orientation_ == Orientation::Landscape && !landscapeShaped) return s.transposed();
  if (orientation_ == Orientation::Portrait && landscapeShaped && paper_ != Paper::Custom) return s.transposed();
  return s;
}

double PageSetup::columnWidth() const {
  // An explicit width wins. Otherwise the body is split evenly, so Letter with 6.35 mm margins and
  // two columns gives (215.9 - 12.7) / 2 = 101.6 mm.
  if (columnWidth_ > 0) return columnWidth_;
  return bodyWidth() / columns_;
}

double PageSetup::columnLeft(int column) const {
  // A listed position wins for its column; columns beyond the list fall back to the even spread.
  if (column < columnPositions_.size()) return columnPositions_[column];
  if (columns_ <= 1) return left_;
  // Columns spread evenly: the first at the left margin, the last ending at
  // the right margin.
  const double gap = columns_ > 1 ? (bodyWidth() - columns_ * columnWidth()) / (columns_ - 1) : 0;
  // Three 60 mm columns on a 203.2 mm body leave a gap of 11.6, so column 2 starts at 6.35 + 2 *
  // 71.6 = 149.55 and ends at the right margin. Columns too wide for the body get no negative gap
  // and simply abut.
  return left_ + column * (columnWidth() + qMax(0.0, gap));
}

QPageSize PageSetup::qPageSize() const {
  switch (paper_) {
    case Paper::Letter: return QPageSize(QPageSize::Letter);
    case Paper::Legal: return QPageSize(QPageSize::Legal);
    case Paper::A4: return QPageSize(QPageSize::A4);
    case Paper::A5: return QPageSize(QPageSize::A5);
    case Paper::Executive: return QPageSize(QPageSize::Executive);
    default: break;
  }
  // Papers with no Qt id here, such as the ID card and custom sizes, become an exact size that is
  // always portrait-shaped; pageLayout supplies the orientation.
  const QSizeF s = portraitSize(paper_, custom_);
  const QSizeF portrait = s.width() > s.height() ? s.transposed() : s;
  return QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QPageLayout PageSetup::pageLayout() const {
  const QSizeF s = paperSize();
  return QPageLayout(qPageSize(), s.width() > s.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace hv::report
