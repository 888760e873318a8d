#pragma once
// Output devices: what a generated document is sent to. Every device
// draws the same pages; new kinds of output (rich text, spreadsheets) are
// added by deriving from OutputDevice and registering a factory under a
// device type name.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

#include "platform/report/document.h"

class QPaintDevice;
class QPainter;
class QPrinter;

namespace hv::report {

struct PrintOptions;

// Draws a page with its top left corner at the painter's origin, at the
// given resolution in device pixels per millimetre.
void paintPage(QPainter &painter, const Page &page, double pixelsPerMm);

// Where the texts of a page print on a device, placed as paintPage places
// them: each from its first to its last glyph (blanks around it print
// nothing), one line high, in millimetres from the page's top left corner.
struct PrintedText {
  QString text;
  QRectF box;
};
std::vector<PrintedText> printedTexts(const Page &page, const QPaintDevice *device);
// The texts of a document that touch or overlap a neighbour on their line
// (less than `gapMm` apart) as the device places them, one description
// each ("page 1: "Name:" and "DOE" (0.10 mm apart)"); empty when none do.
QStringList touchingTexts(const Document &doc, const QPaintDevice *device, double gapMm = 0.5);
// The texts of a document whose drawn boxes overlap another text's box
// anywhere on their page (a value printed over its neighbour or over the
// line below), as the device places them; empty when none do.
QStringList overlappingTexts(const Document &doc, const QPaintDevice *device);

class OutputDevice {
 public:
  virtual ~OutputDevice();
  virtual QString type() const = 0;
  // Sends the document; raises ReportError when the output fails.
  virtual void output(const Document &doc) = 0;
};

// The text each page prints, in reading order.
class TextDevice : public OutputDevice {
 public:
  QString type() const override { return QStringLiteral("Text"); }
  void output(const Document &doc) override;
  const QStringList &pages() const { return pages_; }
  QString text() const { return pages_.join(QStringLiteral("\n\f\n")); }

 private:
  QStringList pages_;
};

// The pages as pictures.
class ImageDevice : public OutputDevice {
 public:
  explicit ImageDevice(double dpi = 96) : dpi_(dpi) {}
  QString type() const override { return QStringLiteral("Image"); }
  void output(const Document &doc) override;
  const QVector<QImage> &images() const { return images_; }
  static QImage renderPage(const Document &doc, int page, double dpi);

 private:
  double dpi_;
  QVector<QImage> images_;
};

class PdfDevice : public OutputDevice {
 public:
  explicit PdfDevice(QString fileName) : fileName_(std::move(fileName)) {}
  QString type() const override { return QStringLiteral("PDF"); }
  void output(const Document &doc) override;

 private:
  QString fileName_;
};

// A printer set up by the caller (or by the print dialog): prints the page
// range the printer asks for.
class PrinterDevice : public OutputDevice {
 public:
  explicit PrinterDevice(QPrinter *printer) : printer_(printer) {}
  QString type() const override { return QStringLiteral("Printer"); }
  void output(const Document &doc) override;
  // Paper and orientation of the document, no margins.
  static void applyPageSetup(QPrinter &printer, const Document &doc);

 private:
  QPrinter *printer_;
};

// Device types by name, for Report::print(). "PDF" and "Text" (the text
// written to fileName) are registered from the start; "Screen" and
// "Printer" are handled by the report itself.
using DeviceFactory = std::function<std::unique_ptr<OutputDevice>(const PrintOptions &options)>;
void registerDevice(const QString &type, DeviceFactory factory);
std::unique_ptr<OutputDevice> createDevice(const QString &type, const PrintOptions &options);
QStringList deviceTypes();

}  // namespace hv::report
