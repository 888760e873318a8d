#pragma once
// A PDF file drawn with QPainter, written page by page as the pages end.
// Texts print in the PDF standard fonts (Helvetica, Times, Courier and their
// bold and italic faces, which every reader has) as whole strings in the
// Windows Latin-1 character set, so that a report of thousands of pages is
// written in a fraction of the time a file with embedded fonts takes.
// Texts with other characters need a writer that embeds fonts: ask
// canPrint() first.
#include <QPageLayout>
#include <QPaintDevice>
#include <QString>
#include <QTransform>

#include <memory>

namespace hv::report {

class PdfFile : public QPaintDevice {
 public:
  // The file is created (or emptied) at once; dpi is the device's
  // resolution in the painter's device coordinates.
  PdfFile(const QString &fileName, const QPageLayout &layout, int dpi = 600);
  ~PdfFile() override;

  void setTitle(const QString &title);
  void setCreator(const QString &creator);

  // Ends the page being drawn and starts the next.
  bool newPage();
  // Writes the rest of the file and closes it; false when the file could
  // not be written (errorString() says why). Called by the destructor when
  // not called before.
  bool finish();
  QString errorString() const;
  int pageCount() const;

  // Prints a line of text with its base line starting at `origin`, mapped
  // by `transform`, without the glyph layout a painter does first (the
  // standard fonts' own widths place the glyphs). `width`, in the same
  // coordinates, is the length of the underline or strike-out line.
  void drawText(const QTransform &transform, const QPointF &origin, const QString &text, const QFont &font,
                const QColor &color, double width = 0);

  // True when every character of `text` prints in the standard fonts.
  static bool canPrint(const QString &text);

  QPaintEngine *paintEngine() const override;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  class Engine;
  struct Private;
  std::unique_ptr<Private> d;
  std::unique_ptr<Engine> engine_;
};

}  // namespace hv::report
