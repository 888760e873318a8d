#include "platform/report/devices.h"
#include "platform/report/exportdevices.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <vector>

#include "platform/report/pdffile.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"

namespace hv::report {

namespace {
QRectF units(const QRectF &mm) {
  return QRectF(mm.left() * kUnitsPerMm, mm.top() * kUnitsPerMm, mm.width() * kUnitsPerMm, mm.height() * kUnitsPerMm);
}

QPen penOf(const Primitive &p) {
  if (p.penWidth <= 0 || p.penStyle == Qt::NoPen) return QPen(Qt::NoPen);
  QPen pen(p.penColor, p.penWidth * kUnitsPerMm, p.penStyle);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

void paintDocument(QPaintDevice &device, const std::function<bool()> &newPage, const Document &doc, double pixelsPerMm,
                   int fromPage, int toPage) {
  QPainter painter;
  if (!painter.begin(&device)) throw ReportError(QStringLiteral("The output could not be started."));
  bool firstPage = true;
  for (int i = fromPage; i <= toPage; ++i) {
    if (!firstPage && !newPage()) throw ReportError(QStringLiteral("The output could not be completed."));
    firstPage = false;
    paintPage(painter, doc.pages[size_t(i)], pixelsPerMm);
  }
  painter.end();
}

QMap<QString, DeviceFactory> &registry() {
  static QMap<QString, DeviceFactory> r = [] {
    QMap<QString, DeviceFactory> m;
    m.insert(QStringLiteral("PDF"), [](const PrintOptions &o) { return std::make_unique<PdfDevice>(o.fileName); });
    m.insert(QStringLiteral("Text"), [](const PrintOptions &o) -> std::unique_ptr<OutputDevice> {
      class TextFile : public TextDevice {
       public:
        explicit TextFile(QString f) : file_(std::move(f)) {}
        void output(const Document &doc) override {
          TextDevice::output(doc);
          QFile f(file_);
          if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ReportError(QStringLiteral("Cannot write the file %1: %2").arg(file_, f.errorString()));
          f.write(text().toUtf8());
        }

       private:
        QString file_;
      };
      return std::make_unique<TextFile>(o.fileName);
    });
    m.insert(QStringLiteral("RTF"), [](const PrintOptions &o) { return std::make_unique<RtfDevice>(o.fileName); });
    m.insert(QStringLiteral("XLSReport"), [](const PrintOptions &o) { return std::make_unique<XlsxDevice>(o.fileName); });
    return m;
  }();
  return r;
}
}  // namespace

namespace {
// The fonts a page prints in, made for the painter's device once: a font
// made anew for every text would be looked up, and its glyphs measured,
// again each time.
struct DeviceFont {
  QFont font;
  QFontMetricsF metrics;
  double ascent;
};
const DeviceFont &deviceFont(const QFont &font, const QPaintDevice *device) {
  thread_local QHash<int, QHash<QFont, DeviceFont>> cache;  // by the device's resolution
  // The fonts asked for last: a page's texts take turns in a few fonts,
  // and comparing a font costs less than hashing it.
  struct Recent {
    int dpi;
    QFont font;
    const DeviceFont *made;
  };
  thread_local std::vector<Recent> recent;
  const int dpi = device ? device->logicalDpiY() : 0;
  for (const Recent &r : recent)
    if (r.dpi == dpi && r.font == font) return *r.made;
  auto &fonts = cache[dpi];
  auto it = fonts.constFind(font);
  if (it == fonts.constEnd()) {
    recent.clear();  // an insert may move the cached fonts
    if (fonts.size() > 64) fonts.clear();
    const QFont f = device ? QFont(unitFont(font), device) : unitFont(font);
    const QFontMetricsF metrics = device ? QFontMetricsF(f, device) : QFontMetricsF(f);
    it = fonts.insert(font, DeviceFont{f, metrics, metrics.ascent()});
  }
  if (recent.size() >= 4) recent.erase(recent.begin());
  recent.push_back({dpi, font, &*it});
  return *it;
}

// Where a text starts on its base line (in units): at the left of its
// rectangle, or right-aligned or centred by its advance `w` (measured
// only when `measure` or the alignment needs it).
QPointF textOrigin(const Primitive &p, const QRectF &r, const DeviceFont &df, bool measure, double &w) {
  double x = r.left();
  w = 0;
  if (measure || p.align & (Qt::AlignRight | Qt::AlignHCenter)) {
    w = df.metrics.horizontalAdvance(p.text);
    if (p.align & Qt::AlignRight) x = r.right() - w;
    else if (p.align & Qt::AlignHCenter) x = r.left() + (r.width() - w) / 2;
  }
  return {x, r.top() + df.ascent};
}
}  // namespace

std::vector<PrintedText> printedTexts(const Page &page, const QPaintDevice *device) {
  std::vector<PrintedText> out;
  for (const Primitive &p : page.items) {
    if (p.kind != Primitive::Kind::Text || p.text.trimmed().isEmpty()) continue;
    const QRectF r = units(p.rect);
    const DeviceFont &df = deviceFont(p.font, device);
    double w = 0;
    const QPointF origin = textOrigin(p, r, df, true, w);
    // Blanks around the text print nothing.
    const QString leading = p.text.left(p.text.indexOf(p.text.trimmed().front()));
    const double start = origin.x() + df.metrics.horizontalAdvance(leading);
    const double ink = df.metrics.horizontalAdvance(p.text.trimmed());
    const QRectF box(start / kUnitsPerMm, r.top() / kUnitsPerMm, ink / kUnitsPerMm, df.metrics.height() / kUnitsPerMm);
    out.push_back({p.text, box});
  }
  return out;
}

void paintPage(QPainter &painter, const Page &page, double pixelsPerMm) {
  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  painter.scale(pixelsPerMm / kUnitsPerMm, pixelsPerMm / kUnitsPerMm);
  // A PDF file in the standard fonts takes texts as they are.
  auto *pdf = dynamic_cast<PdfFile *>(painter.device());
  for (const Primitive &p : page.items) {
    const QRectF r = units(p.rect);
    switch (p.kind) {
      case Primitive::Kind::Text: {
        if (p.text.isEmpty()) break;
        const DeviceFont &df = deviceFont(p.font, painter.device());
        const bool measured = p.align & (Qt::AlignRight | Qt::AlignHCenter) || df.font.underline() || df.font.strikeOut();
        double w = 0;
        const QPointF origin = textOrigin(p, r, df, measured, w);
        if (pdf) {
          pdf->drawText(painter.transform(), origin, p.text, df.font, p.color, w);
          break;
        }
        painter.setFont(df.font);
        painter.setPen(p.color);
        painter.drawText(origin, p.text);
        break;
      }
      case Primitive::Kind::Line:
        painter.setPen(penOf(p));
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
      case Primitive::Kind::Rect:
        painter.setPen(penOf(p));
        painter.setBrush(p.brushColor.isValid() ? QBrush(p.brushColor, p.brushStyle) : QBrush(Qt::NoBrush));
        if (p.radius > 0) painter.drawRoundedRect(r, p.radius * kUnitsPerMm, p.radius * kUnitsPerMm);
        else painter.drawRect(r);
        break;
      case Primitive::Kind::Ellipse:
        painter.setPen(penOf(p));
        painter.setBrush(p.brushColor.isValid() ? QBrush(p.brushColor, p.brushStyle) : QBrush(Qt::NoBrush));
        painter.drawEllipse(r);
        break;
      case Primitive::Kind::Image: painter.drawImage(r, p.image); break;
      case Primitive::Kind::CheckBox: {
        painter.setPen(penOf(p));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        if (p.checked) {
          const double in = r.width() * 0.2;
          const QRectF m = r.adjusted(in, in, -in, -in);
          QPen tick = penOf(p);
          tick.setWidthF(qMax(tick.widthF(), r.width() * 0.12));
          painter.setPen(tick);
          painter.drawLine(m.topLeft(), m.bottomRight());
          painter.drawLine(m.topRight(), m.bottomLeft());
        }
        break;
      }
    }
  }
  painter.restore();
}

OutputDevice::~OutputDevice() = default;

void TextDevice::output(const Document &doc) {
  pages_.clear();
  for (int i = 0; i < doc.pageCount(); ++i) pages_ << doc.pageText(i);
}

QImage ImageDevice::renderPage(const Document &doc, int page, double dpi) {
  const double pxPerMm = dpi / 25.4;
  const QSizeF mm = doc.pageSize();
  QImage img(qMax(1, qRound(mm.width() * pxPerMm)), qMax(1, qRound(mm.height() * pxPerMm)), QImage::Format_RGB32);
  img.setDotsPerMeterX(qRound(pxPerMm * 1000));
  img.setDotsPerMeterY(qRound(pxPerMm * 1000));
  img.fill(Qt::white);
  if (page >= 0 && page < doc.pageCount()) {
    QPainter painter(&img);
    paintPage(painter, doc.pages[size_t(page)], pxPerMm);
  }
  return img;
}

void ImageDevice::output(const Document &doc) {
  images_.clear();
  for (int i = 0; i < doc.pageCount(); ++i) images_ << renderPage(doc, i, dpi_);
}

void PdfDevice::output(const Document &doc) {
  QFile probe(fileName_);
  if (fileName_.isEmpty() || !probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw ReportError(QStringLiteral("Cannot write the file %1: %2").arg(fileName_, probe.errorString()));
  probe.close();
  constexpr int kDpi = 600;
  // Texts in the standard fonts when they can print every character (the
  // file is written many times faster); otherwise with embedded fonts.
  bool standardFonts = true;
  for (const Page &page : doc.pages)
    for (const Primitive &p : page.items)
      if (p.kind == Primitive::Kind::Text && !PdfFile::canPrint(p.text)) standardFonts = false;
  if (standardFonts) {
    PdfFile file(fileName_, doc.pageSetup.pageLayout(), kDpi);
    file.setTitle(doc.title);
    file.setCreator(QStringLiteral("Halvern"));
    if (doc.pageCount() > 0) paintDocument(file, [&file] { return file.newPage(); }, doc, kDpi / 25.4, 0, doc.pageCount() - 1);
    if (!file.finish())
      throw ReportError(QStringLiteral("Cannot write the file %1: %2").arg(fileName_, file.errorString()));
    return;
  }
  QPdfWriter writer(fileName_);
  writer.setResolution(kDpi);
  writer.setTitle(doc.title);
  writer.setCreator(QStringLiteral("Halvern"));
  writer.setPageLayout(doc.pageSetup.pageLayout());
  if (doc.pageCount() == 0) return;
  paintDocument(writer, [&writer] { return writer.newPage(); }, doc, writer.resolution() / 25.4, 0, doc.pageCount() - 1);
}

void PrinterDevice::applyPageSetup(QPrinter &printer, const Document &doc) {
  printer.setFullPage(true);
  printer.setPageLayout(doc.pageSetup.pageLayout());
  printer.setDocName(doc.title);
}

void PrinterDevice::output(const Document &doc) {
  if (doc.pageCount() == 0) return;
  int from = 0, to = doc.pageCount() - 1;
  if (printer_->printRange() == QPrinter::PageRange && printer_->fromPage() > 0) {
    from = qBound(0, printer_->fromPage() - 1, to);
    to = qBound(from, (printer_->toPage() > 0 ? printer_->toPage() : doc.pageCount()) - 1, to);
  }
  paintDocument(*printer_, [this] { return printer_->newPage(); }, doc, printer_->resolution() / 25.4, from, to);
}

void registerDevice(const QString &type, DeviceFactory factory) { registry().insert(type, std::move(factory)); }

std::unique_ptr<OutputDevice> createDevice(const QString &type, const PrintOptions &options) {
  auto it = registry().constFind(type);
  if (it == registry().constEnd()) return nullptr;
  return it.value()(options);
}

QStringList deviceTypes() { return registry().keys(); }

QStringList touchingTexts(const Document &doc, const QPaintDevice *device, double gapMm) {
  QStringList faults;
  for (int page = 0; page < doc.pageCount(); ++page) {
    const std::vector<PrintedText> texts = printedTexts(doc.pages[size_t(page)], device);
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t j = i + 1; j < texts.size(); ++j) {
        const QRectF a = texts[i].box, b = texts[j].box;
        // The same line: their heights overlap by more than a third.
        const double shared = qMin(a.bottom(), b.bottom()) - qMax(a.top(), b.top());
        if (shared <= qMin(a.height(), b.height()) / 3) continue;
        const double gap = qMax(b.left() - a.right(), a.left() - b.right());
        if (gap < gapMm)
          faults << QStringLiteral("page %1: \"%2\" and \"%3\" (%4 mm apart)")
                        .arg(page + 1)
                        .arg(texts[i].text, texts[j].text)
                        .arg(gap, 0, 'f', 2);
      }
  }
  return faults;
}

QStringList overlappingTexts(const Document &doc, const QPaintDevice *device) {
  // Boxes that only touch (lines of one memo, a text right after another)
  // do not overlap.
  constexpr double kTouch = 0.05;
  QStringList faults;
  for (int page = 0; page < doc.pageCount(); ++page) {
    const std::vector<PrintedText> texts = printedTexts(doc.pages[size_t(page)], device);
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t j = i + 1; j < texts.size(); ++j) {
        const QRectF shared = texts[i].box.intersected(texts[j].box);
        if (shared.width() > kTouch && shared.height() > kTouch)
          faults << QStringLiteral("page %1: \"%2\" and \"%3\"").arg(page + 1).arg(texts[i].text, texts[j].text);
      }
  }
  return faults;
}

}  // namespace hv::report
