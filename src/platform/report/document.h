#pragma once
// A generated report: pages of drawing primitives positioned in
// millimetres. Every output device (preview, printer, PDF, images, text)
// draws the same document, so what the preview shows is what prints.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/report/pagesetup.h"

namespace hv::report {

struct Primitive {
  enum class Kind { Text, Line, Rect, Ellipse, Image, CheckBox };
  // Moved, not copied, when the pages' lists grow (QFont has no move of
  // its own; its copy only shares the font's data).
  Primitive() = default;
  Primitive(const Primitive &) = default;
  Primitive(Primitive &&) noexcept = default;
  Primitive &operator=(const Primitive &) = default;
  Primitive &operator=(Primitive &&) noexcept = default;
  ~Primitive() = default;

  Kind kind = Kind::Text;
  // Millimetres from the page's top left corner (from the band's while the
  // engine builds a band). A line runs from the top left to the bottom
  // right corner of its rectangle.
  QRectF rect;

  // Text: one line, drawn at the top of rect with the horizontal
  // alignment; font's point size is the size printed.
  QString text;
  QFont font;
  QColor color = Qt::black;
  int align = Qt::AlignLeft;

  // Lines and shapes (and the frame of a check box).
  QColor penColor = Qt::black;
  double penWidth = 0.2;  // millimetres; 0 draws no outline
  Qt::PenStyle penStyle = Qt::SolidLine;
  QColor brushColor;  // invalid: not filled
  Qt::BrushStyle brushStyle = Qt::SolidPattern;
  double radius = 0;  // rounded corners of a rectangle, millimetres

  QImage image;
  bool checked = false;

  // Used while the report is generated: a text completed when the whole
  // document is known ("%1" page number, "%2" page count), and a text
  // filled in at the end of a group or report (look-ahead totals).
  QString pageFormat;
  int deferredText = 0;
};

struct Page {
  std::vector<Primitive> items;
};

struct Document {
  QString title;
  PageSetup pageSetup;
  std::vector<Page> pages;
  // Where page numbering starts again (indexes of pages; empty: at the
  // first page only). Page texts count within their set.
  std::vector<int> pageSetStarts;

  int pageCount() const { return int(pages.size()); }
  QSizeF pageSize() const { return pageSetup.paperSize(); }
  // The text a page prints, line by line in reading order (top to bottom,
  // left to right); check boxes read "[X]" or "[ ]".
  QString pageText(int page) const;
  // All pages' text, pages separated by a form feed line.
  QString text() const;
};

}  // namespace hv::report

namespace hv::report {

// Drawing works in hundredths of a millimetre, so that fonts get whole
// pixel sizes and text measures the same on every device.
constexpr double kUnitsPerMm = 100.0;
// The font with its point size turned into a pixel size in those units.
QFont unitFont(const QFont &font);

}  // namespace hv::report
