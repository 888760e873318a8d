#pragma once
// Paper, orientation, margins and columns of a report, in millimetres.
// Everything may be changed at run time before printing (for example from
// a label printer's configuration row).
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

namespace hv::report {

enum class Paper { Letter, Legal, A4, A5, Executive, IdCard, Custom };
enum class Orientation { Portrait, Landscape };
// How records fill the columns: down the first column, then the next
// (the default), or left to right across a row of columns, then the next
// row.
enum class ColumnOrder { DownFirst, AcrossFirst };

class PageSetup {
 public:
  PageSetup &setPaper(Paper p);
  // A paper of its own size (cards, label sheets); width and height as the
  // paper is fed.
  PageSetup &setPaperSize(double widthMm, double heightMm);
  PageSetup &setOrientation(Orientation o);
  PageSetup &setMargins(double left, double top, double right, double bottom);
  PageSetup &setMarginLeft(double mm);
  PageSetup &setMarginTop(double mm);
  PageSetup &setMarginRight(double mm);
  PageSetup &setMarginBottom(double mm);
  // Columns of the data area. width 0 divides the area evenly; positions,
  // when given, are the left edges of the columns measured from the left
  // edge of the paper (one per column).
  PageSetup &setColumns(int count, double widthMm = 0);
  PageSetup &setColumnPositions(const QList<double> &leftEdgesMm);
  PageSetup &setColumnOrder(ColumnOrder order);

  Paper paper() const { return paper_; }
  Orientation orientation() const { return orientation_; }
  // The paper as printed: landscape makes the longer side the width.
  QSizeF paperSize() const;
  double marginLeft() const { return left_; }
  double marginTop() const { return top_; }
  double marginRight() const { return right_; }
  double marginBottom() const { return bottom_; }
  int columns() const { return columns_; }
  ColumnOrder columnOrder() const { return columnOrder_; }
  double columnWidth() const;
  double columnLeft(int column) const;  // from the paper's left edge
  // Printable width between the side margins.
  double bodyWidth() const { return paperSize().width() - left_ - right_; }

  QPageSize qPageSize() const;
  QPageLayout pageLayout() const;  // full page, no margins: the report draws its own

 private:
  Paper paper_ = Paper::Letter;
  QSizeF custom_{215.9, 279.4};
  Orientation orientation_ = Orientation::Portrait;
  double left_ = 6.35, top_ = 6.35, right_ = 6.35, bottom_ = 6.35;
  int columns_ = 1;
  double columnWidth_ = 0;
  QList<double> columnPositions_;
  ColumnOrder columnOrder_ = ColumnOrder::DownFirst;
};

}  // namespace hv::report
