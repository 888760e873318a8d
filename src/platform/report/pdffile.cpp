/*
 * Writes a PDF 1.4 file directly as a Qt paint device, so report pages drawn with QPainter end up
 * as PDF content streams. The Engine turns each QPainter call into PDF operators appended to
 * Private::content, the stream of the open page; newPage deflates that stream and writes it, and
 * finish writes the fonts, the resource dictionary shared by all pages, the page tree, the
 * catalog, the info dictionary and the cross-reference table. Object numbers are reserved before
 * their objects are written, and offsets holds -1 until each is written. Text uses the standard
 * Type 1 fonts with WinAnsi encoding, and their widths are measured from the Qt font. The expected
 * order is construct, draw, newPage between pages, then finish or destruction.
 */
#include "platform/report/pdffile.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <QTransform>

#include <zlib.h>

#include "platform/report/winansi.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace hv::report {

namespace {

// The character's code in Windows Latin-1, or -1.
int winAnsi(char16_t c) {
  // Tab, newline and carriage return print as a space, so a field with line breaks still prints on
  // one line rather than failing the check in canPrint.
  if (c == u'\t' || c == u'\n' || c == u'\r') return ' ';
  // Printable ASCII and the Latin-1 range from 0xA0 keep their own code; only the 0x80 to 0x9F
  // slots need the table lookup below.
  if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kWinAnsiHigh[i] && kWinAnsiHigh[i] == c) return 0x80 + i;
  return -1;
}

// A number as PDF writes it: up to three decimals, no exponent.
void num(QByteArray &out, double v) {
  if (!std::isfinite(v)) v = 0;
  // Works in integer thousandths, so rounding happens once and no exponent can appear. For 12.5,
  // scaled is 12500, frac 500 is trimmed to 5 with one digit, and the digits are built backwards
  // as "5.21" and reversed to "12.5".
  qint64 scaled = std::llround(v * 1000);
  char buf[32];
  int n = 0;
  const bool negative = scaled < 0;
  if (negative) scaled = -scaled;
  int frac = int(scaled % 1000);
  qint64 whole = scaled / 1000;
  if (frac) {
    int digits = 3;
    while (frac % 10 == 0) frac /= 10, --digits;
    for (int i = 0; i < digits; ++i) buf[n++] = char('0' + frac % 10), frac /= 10;
    buf[n++] = '.';
  }
  do buf[n++] = char('0' + whole % 10), whole /= 10;
  while (whole);
  // A value that rounds to zero, such as -0.0004, prints as "0", not "-0".
  if (negative && (n > 1 || buf[0] != '0')) buf[n++] = '-';
  char text[32];
  for (int i = 0; i < n; ++i) text[i] = buf[n - 1 - i];
  out.append(text, n);
}

void nums(QByteArray &out, std::initializer_list<double> values) {
  for (double v : values) {
    num(out, v);
    out += ' ';
  }
}

void color(QByteArray &out, const QColor &c, const char *op) {
  nums(out, {c.redF(), c.greenF(), c.blueF()});
  out += op;
  out += '\n';
}

void appendPdfString(QByteArray &out, const QString &text) {
  const qsizetype start = out.size();
  // Reserves the worst case of every character escaped plus both parentheses, then truncates to
  // what was written.
  out.resize(start + text.size() * 2 + 2);
  char *w = out.data() + start;
  *w++ = '(';
  for (QChar ch : text) {
    const int code = winAnsi(ch.unicode());
    // Characters outside WinAnsi print as '?'; canPrint lets a caller check for this beforehand.
    const char c = char(code < 0 ? '?' : code);
    if (c == '(' || c == ')' || c == '\\') *w++ = '\\';
    *w++ = c;
  }
  *w++ = ')';
  out.truncate(w - out.constData());
}

QByteArray pdfTextString(const QString &text) {
  // Document information: UTF-16 with its byte-order mark.
  QByteArray s("<FEFF");
  // Each UTF-16 code unit becomes four upper-case hex digits, so 'A' is written as 0041.
  for (QChar ch : text) s += QByteArray::number(ch.unicode(), 16).rightJustified(4, '0').toUpper();
  s += '>';
  return s;
}

QByteArray deflated(const QByteArray &data) {
  uLongf size = compressBound(uLong(data.size()));
  QByteArray out(qsizetype(size), Qt::Uninitialized);
  // On a zlib failure the result is empty rather than partial data.
  if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
                uLong(data.size()), Z_BEST_SPEED) != Z_OK)
    return {};
  out.truncate(qsizetype(size));
  return out;
}

// The standard font that stands for a font.
QByteArray standardFont(const QFont &font) {
  const QString family = font.family().toLower();
  const bool bold = font.weight() >= QFont::DemiBold, italic = font.italic();
  // Monospaced fonts are checked first, so a family named with both "sans" and "mono" maps to
  // Courier.
  if (font.fixedPitch() || family.contains(QLatin1String("courier")) || family.contains(QLatin1String("mono"))) {
    static const char *names[] = {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
    // The four names are indexed by bold as 1 and italic as 2, so bold italic takes the last one.
    return names[(bold ? 1 : 0) + (italic ? 2 : 0)];
  }
  // A family containing "sans" never maps to Times even if it also contains "serif"; anything not
  // matched falls back to Helvetica.
  if (!family.contains(QLatin1String("sans")) &&
      (family.contains(QLatin1String("times")) || family.contains(QLatin1String("roman")) ||
       family.contains(QLatin1String("serif")) || family.contains(QLatin1String("georgia")))) {
    static const char *names[] = {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"};
    return names[(bold ? 1 : 0) + (italic ? 2 : 0)];
  }
  static const char *names[] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"};
  return names[(bold ? 1 : 0) + (italic ? 2 : 0)];
}

}  // namespace

struct PdfFile::Private {
  QFile file;
  QPageLayout layout;
  int dpi = 600;
  QString title, creator;
  bool finished = false;
  bool failed = false;
  QString error;

  // The index is the object number. Reserved objects hold -1 until beginObject stores their file
  // position, and finish uses these positions for the cross-reference table.
  std::vector<qint64> offsets{0};  // by object number; 0 is the free head
  // Reserved by the constructor as objects 1, 2 and 3.
  int catalog = 0, pages = 0, resources = 0;
  QVector<int> pageObjects, contentObjects;
  QByteArray content;  // of the page being drawn
  struct Font {
    QByteArray resource;  // its name on the pages
    int object = 0;
    QByteArray widths;  // of the characters 32 to 255, in thousandths of the size
  };
  QHash<QByteArray, Font> fonts;  // by standard name
  // Keyed by QImage::cacheKey, so the same image printed on many records or pages is stored as one
  // object.
  QHash<qint64, QPair<QByteArray, int>> images;     // image cache key -> resource name, object

  QSizeF pagePoints() const { return layout.fullRectPoints().size(); }

  // Hands out the next object number; the object itself can be written later in any order.
  int reserve() {
    offsets.push_back(-1);
    return int(offsets.size()) - 1;
  }
  void write(const QByteArray &b) {
    // After the first failure every later write is skipped, and fail keeps only the first error
    // message.
    if (!failed && file.write(b) != b.size()) fail(file.errorString());
  }
  void fail(const QString &why) {
    if (!failed) error = why;
    failed = true;
  }
  void beginObject(int n) {
    offsets[size_t(n)] = file.pos();
    write(QByteArray::number(n) + " 0 obj\n");
  }
  void endObject() { write("endobj\n"); }
  void stream(int n, const QByteArray &dict, const QByteArray &data) {
    beginObject(n);
    write("<<" + dict + " /Length " + QByteArray::number(data.size()) + ">>\nstream\n");
    write(data);
    write("\nendstream\n");
    endObject();
  }

  // The resource name of a standard font. The widths of its characters are
  // those of the font the texts were laid out with, so that a reader
  // places the glyphs where the layout measured them.
  QByteArray font(const QFont &f) {
    // Texts take turns in a few fonts (a bold caption, its plain value).
    for (const auto &recent : recentFonts)
      if (recent.first == f) return recent.second;
    // Keeps at most eight recent fonts and evicts the oldest. A miss still finds the resource
    // through fontResource, so eviction only costs a lookup.
    if (recentFonts.size() >= 8) recentFonts.erase(recentFonts.begin());
    recentFonts.emplace_back(f, fontResource(f));
    return recentFonts.back().second;
  }
  std::vector<std::pair<QFont, QByteArray>> recentFonts;

  QByteArray fontResource(const QFont &f) {
    // Fonts are keyed by standard name, so two Qt fonts that map to the same standard font share
    // the widths measured for the first of them.
    const QByteArray name = standardFont(f);
    auto it = fonts.find(name);
    if (it == fonts.end()) {
      QFont measured(f);
      // At a pixel size of 1000 the advances are already in the thousandths of the font size that
      // the Widths array expects; underline, strike-out and hinting are removed so they do not
      // alter the measurement.
      measured.setPixelSize(1000);
      measured.setUnderline(false);
      measured.setStrikeOut(false);
      measured.setHintingPreference(QFont::PreferNoHinting);
      const QFontMetricsF fm(measured);
      QByteArray widths;
      for (int code = 32; code < 256; ++code) {
        // Codes 0x80 to 0x9F are measured with the character the table assigns to them; a zero
        // entry gets width 0.
        const char16_t c = code >= 0x80 && code < 0xA0 ? kWinAnsiHigh[code - 0x80] : char16_t(code);
        num(widths, c ? fm.horizontalAdvance(QChar(c)) : 0);
        widths += code % 16 == 15 ? '\n' : ' ';
      }
      // Resource names run F1, F2 and onward. The object number is reserved now and the font
      // dictionary is written in finish.
      it = fonts.insert(name, Font{"F" + QByteArray::number(fonts.size() + 1), reserve(), widths});
    }
    return it->resource;
  }

  // The resource name of an image, written once however often it prints.
  QByteArray image(const QImage &source) {
    auto it = images.find(source.cacheKey());
    if (it != images.end()) return it->first;
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y)
      pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
    QByteArray mask;
    // Transparency goes into a separate grey soft mask, and the RGB image refers to it through
    // /SMask.
    if (source.hasAlphaChannel()) {
      const QImage alpha = source.convertToFormat(QImage::Format_Alpha8);
      mask.reserve(qsizetype(alpha.width()) * alpha.height());
      for (int y = 0; y < alpha.height(); ++y)
        mask.append(reinterpret_cast<const char *>(alpha.constScanLine(y)), alpha.width());
    }
    const QByteArray size = " /Width " + QByteArray::number(rgb.width()) + " /Height " + QByteArray::number(rgb.height()) +
                            " /BitsPerComponent 8 /Filter /FlateDecode";
    QByteArray smask;
    if (!mask.isEmpty()) {
      const int m = reserve();
      stream(m, "/Type /XObject /Subtype /Image /ColorSpace /DeviceGray" + size, deflated(mask));
      smask = " /SMask " + QByteArray::number(m) + " 0 R";
    }
    const int n = reserve();
    // The image stream is written at once, between page contents, and finish lists it in the
    // shared XObject dictionary under Im1, Im2 and onward.
    stream(n, "/Type /XObject /Subtype /Image /ColorSpace /DeviceRGB" + size + smask, deflated(pixels));
    it = images.insert(source.cacheKey(), {"Im" + QByteArray::number(images.size() + 1), n});
    return it->first;
  }

  void transform(const QTransform &t) {
    // The identity writes nothing, since the page's base matrix already applies.
    if (t.isIdentity()) return;
    // Drawings in a row share one transformation: written once, copied.
    const double m[6] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    // Each drawing sits inside its own q/Q pair, so the cm operator has to be written again every
    // time; only its text is reused when the matrix repeats.
    if (lastTransformText.isEmpty() || !std::equal(m, m + 6, lastTransform)) {
      std::copy(m, m + 6, lastTransform);
      lastTransformText.clear();
      nums(lastTransformText, {m[0], m[1], m[2], m[3], m[4], m[5]});
      lastTransformText += "cm\n";
    }
    content += lastTransformText;
  }
  double lastTransform[6] = {};
  QByteArray lastTransformText;

  // The colour operands of a text, as the last text's when the same.
  void textColor(const QColor &c) {
    // Writes only the operands; the caller appends the operator, rg for text.
    const double rgb[3] = {c.redF(), c.greenF(), c.blueF()};
    if (lastColorText.isEmpty() || !std::equal(rgb, rgb + 3, lastColor)) {
      std::copy(rgb, rgb + 3, lastColor);
      lastColorText.clear();
      nums(lastColorText, {rgb[0], rgb[1], rgb[2]});
    }
    content += lastColorText;
  }
  double lastColor[3] = {};
  QByteArray lastColorText;

  void startPage() {
    content.clear();
    // Device pixels, top down, to PDF points, bottom up.
    const double s = 72.0 / dpi;
    // Scales device pixels to points and flips y. At 600 dpi, s is 0.12, so device y 100 lands 12
    // points below the top of the page.
    nums(content, {s, 0, 0, -s, 0, pagePoints().height()});
    content += "cm\n";
  }
  void endPage() {
    // The content stream is written now, but the page object is only reserved. The page dictionary
    // is written in finish, where pageObjects[i] pairs with contentObjects[i].
    const int c = reserve();
    stream(c, "/Filter /FlateDecode", deflated(content));
    contentObjects << c;
    pageObjects << reserve();
    content.clear();
  }
};

class PdfFile::Engine : public QPaintEngine {
 public:
  Engine(PdfFile *file, PdfFile::Private *d) : QPaintEngine(QPaintEngine::AllFeatures), file_(file), d(d) {}

  // Painting is refused once the file is finished.
  bool begin(QPaintDevice *) override { return !d->finished; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  // Only records state; each drawing writes the pen, brush and transform it needs inside its own
  // q/Q.
  void updateState(const QPaintEngineState &state) override {
    const QPaintEngine::DirtyFlags flags = state.state();
    if (flags & DirtyPen) pen_ = state.pen();
    if (flags & DirtyBrush) brush_ = state.brush();
    if (flags & DirtyFont) font_ = state.font();
    if (flags & DirtyTransform) transform_ = state.transform();
  }

  using QPaintEngine::drawLines;
  using QPaintEngine::drawPolygon;
  using QPaintEngine::drawRects;

  void drawPath(const QPainterPath &path) override {
    QByteArray &out = d->content;
    const bool oddEven = path.fillRule() == Qt::OddEvenFill;
    if (!open(true)) return;
    for (int i = 0; i < path.elementCount(); ++i) {
      const QPainterPath::Element e = path.elementAt(i);
      // Qt stores a cubic segment as a CurveTo followed by two CurveToData elements, so the three
      // are consumed together as one PDF curve.
      if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
        const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
        nums(out, {e.x, e.y, c2.x, c2.y, end.x, end.y});
        out += "c\n";
        i += 2;
      } else {
        nums(out, {e.x, e.y});
        out += e.type == QPainterPath::MoveToElement ? "m\n" : "l\n";
      }
    }
    paint(true, oddEven);
  }

  void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override {
    if (pointCount < 2) return;
    // Polyline mode only strokes and is never filled or closed.
    const bool closed = mode != PolylineMode;
    if (!open(closed)) return;
    QByteArray &out = d->content;
    for (int i = 0; i < pointCount; ++i) {
      nums(out, {points[i].x(), points[i].y()});
      out += i == 0 ? "m\n" : "l\n";
    }
    if (closed) out += "h\n";
    paint(closed, mode == OddEvenMode);
  }

  void drawLines(const QLineF *lines, int lineCount) override {
    // Lines can only be stroked, so nothing is drawn when the pen is empty.
    if (!open(false)) return;
    QByteArray &out = d->content;
    for (int i = 0; i < lineCount; ++i) {
      nums(out, {lines[i].x1(), lines[i].y1()});
      out += "m ";
      nums(out, {lines[i].x2(), lines[i].y2()});
      out += "l\n";
    }
    paint(false, false);
  }

  void drawRects(const QRectF *rects, int rectCount) override {
    if (!open(true)) return;
    QByteArray &out = d->content;
    for (int i = 0; i < rectCount; ++i) {
      // The re operator takes a corner and a size, so rectangles need no path building.
      nums(out, {rects[i].x(), rects[i].y(), rects[i].width(), rects[i].height()});
      out += "re\n";
    }
    paint(true, false);
  }

  void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override {
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
  }

  void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags) override {
    if (image.isNull() || r.isEmpty()) return;
    // A source rectangle smaller than the image is copied first, and that copy is cached as an
    // image of its own.
    const QImage part = sr.toRect() == image.rect() ? image : image.copy(sr.toRect());
    const QByteArray name = d->image(part);
    QByteArray &out = d->content;
    out += "q\n";
    transform();
    // Images are drawn in a unit square; the negative height undoes the page's y flip so the image
    // stands upright, and the origin moves to the rectangle's bottom edge.
    nums(out, {r.width(), 0, 0, -r.height(), r.x(), r.y() + r.height()});
    out += "cm /" + name + " Do\nQ\n";
  }

  void drawTextItem(const QPointF &p, const QTextItem &item) override {
    if (pen_.style() == Qt::NoPen) return;
    // Text is drawn by drawText with the painter's transform; the item's width sizes the underline
    // and strike-out rules.
    file_->drawText(transform_, p, item.text(), item.font(), pen_.color(), item.width());
  }

 private:
  bool stroking() const { return pen_.style() != Qt::NoPen && pen_.color().alpha() > 0; }
  bool filling() const { return brush_.style() != Qt::NoBrush && brush_.color().alpha() > 0; }

  void transform() { d->transform(transform_); }

  // Opens a drawing: false when it would paint nothing.
  bool open(bool fillable) {
    // Returns false when there is neither a visible pen nor a visible brush on a fillable shape,
    // so nothing at all is written.
    if (!stroking() && !(fillable && filling())) return false;
    QByteArray &out = d->content;
    out += "q\n";
    transform();
    if (stroking()) {
      double width = pen_.widthF();
      // A cosmetic pen keeps its width in device pixels whatever the transform, so the width is
      // divided by the transform's scale. Under a scale of 2 the determinant is 4, and a 1 pixel
      // pen is written as 0.5.
      if (pen_.isCosmetic()) {
        const double scale = std::sqrt(std::abs(transform_.determinant()));
        width = (width > 0 ? width : 1.0) / (scale > 0 ? scale : 1.0);
      }
      color(out, pen_.color(), "RG");
      nums(out, {width});
      out += "w ";
      out += pen_.capStyle() == Qt::RoundCap ? "1 J " : pen_.capStyle() == Qt::SquareCap ? "2 J " : "0 J ";
      out += pen_.joinStyle() == Qt::RoundJoin ? "1 j\n" : pen_.joinStyle() == Qt::BevelJoin ? "2 j\n" : "0 j\n";
      if (pen_.style() != Qt::SolidLine) {
        out += '[';
        // Qt gives dash lengths in units of the pen width; a zero width counts as 1.
        const double unit = width > 0 ? width : 1.0;
        for (const qreal dash : pen_.dashPattern()) nums(out, {dash * unit});
        out += "] 0 d\n";
      }
    }
    if (fillable && filling()) color(out, brush_.color(), "rg");
    return true;
  }
  void paint(bool fillable, bool oddEven) {
    QByteArray &out = d->content;
    const bool fill = fillable && filling(), stroke = stroking();
    // The operator follows what open set up: fill and stroke, fill only, or stroke only, with the
    // even-odd variants for Qt's odd-even fill.
    if (fill && stroke) out += oddEven ? "B*\n" : "B\n";
    else if (fill) out += oddEven ? "f*\n" : "f\n";
    else out += "S\n";
    // Closes the q that open wrote, so the pen, colours and transform do not leak into the next
    // drawing.
    out += "Q\n";
  }

  PdfFile *file_;
  PdfFile::Private *d;
  QPen pen_;
  QBrush brush_;
  QFont font_;
  QTransform transform_;
};

PdfFile::PdfFile(const QString &fileName, const QPageLayout &layout, int dpi) : d(std::make_unique<Private>()) {
  d->layout = layout;
  // A non-positive dpi falls back to 600; every device coordinate and the metric values depend on
  // it.
  d->dpi = dpi > 0 ? dpi : 600;
  d->file.setFileName(fileName);
  // An open failure is only recorded. Later writes are skipped, and finish and errorString report
  // the failure.
  if (!d->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) d->fail(d->file.errorString());
  engine_ = std::make_unique<Engine>(this, d.get());
  d->write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  // The catalog, page tree and shared resources are reserved first and written in finish, after
  // the pages that refer to them.
  d->catalog = d->reserve();
  d->pages = d->reserve();
  d->resources = d->reserve();
  // A page is always open, so pageCount is 1 before anything is drawn.
  d->startPage();
}

PdfFile::~PdfFile() {
  if (!d->finished) finish();
}

void PdfFile::setTitle(const QString &title) { d->title = title; }
void PdfFile::setCreator(const QString &creator) { d->creator = creator; }

bool PdfFile::newPage() {
  if (d->finished) return false;
  d->endPage();
  d->startPage();
  // Returns false after finish or once any write has failed.
  return !d->failed;
}

int PdfFile::pageCount() const { return int(d->pageObjects.size()) + (d->finished ? 0 : 1); }

bool PdfFile::finish() {
  if (d->finished) return !d->failed;
  // Closes the open page, so a file with nothing drawn still gets one empty page.
  d->endPage();
  d->finished = true;

  QByteArray fontDict;
  for (auto it = d->fonts.cbegin(); it != d->fonts.cend(); ++it) {
    d->beginObject(it->object);
    d->write("<</Type /Font /Subtype /Type1 /BaseFont /" + it.key() +
             " /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar 255 /Widths [" + it->widths + "]>>\n");
    d->endObject();
    fontDict += " /" + it->resource + ' ' + QByteArray::number(it->object) + " 0 R";
  }
  QByteArray imageDict;
  for (auto it = d->images.cbegin(); it != d->images.cend(); ++it)
    imageDict += " /" + it->first + ' ' + QByteArray::number(it->second) + " 0 R";
  d->beginObject(d->resources);
  d->write("<</ProcSet [/PDF /Text /ImageC]" + (fontDict.isEmpty() ? QByteArray() : " /Font <<" + fontDict + ">>") +
           (imageDict.isEmpty() ? QByteArray() : " /XObject <<" + imageDict + ">>") + ">>\n");
  d->endObject();

  // Every page gets the same media box, which comes from the layout's full rectangle in points.
  const QSizeF pt = d->pagePoints();
  QByteArray mediaBox = "[0 0 ";
  nums(mediaBox, {pt.width(), pt.height()});
  mediaBox += ']';
  QByteArray kids;
  for (int i = 0; i < d->pageObjects.size(); ++i) {
    d->beginObject(d->pageObjects[i]);
    d->write("<</Type /Page /Parent " + QByteArray::number(d->pages) + " 0 R /MediaBox " + mediaBox + " /Resources " +
             QByteArray::number(d->resources) + " 0 R /Contents " + QByteArray::number(d->contentObjects[i]) + " 0 R>>\n");
    d->endObject();
    kids += QByteArray::number(d->pageObjects[i]) + " 0 R ";
  }
  d->beginObject(d->pages);
  d->write("<</Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(d->pageObjects.size()) + ">>\n");
  d->endObject();
  d->beginObject(d->catalog);
  d->write("<</Type /Catalog /Pages " + QByteArray::number(d->pages) + " 0 R>>\n");
  d->endObject();
  // The info object is reserved last, so its number follows all the others.
  const int info = d->reserve();
  d->beginObject(info);
  d->write("<</Title " + pdfTextString(d->title) + " /Creator " + pdfTextString(d->creator) + " /Producer " +
           pdfTextString(d->creator) + " /CreationDate (D:" +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)>>\n");
  d->endObject();

  const qint64 xref = d->file.pos();
  QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(d->offsets.size())) + "\n0000000000 65535 f \n";
  for (size_t n = 1; n < d->offsets.size(); ++n) {
    // A number that was reserved but never written makes the file fail. Its entry still points at
    // offset 0 to keep the table complete.
    if (d->offsets[n] < 0) d->fail(QStringLiteral("object %1 was not written").arg(n));
    // Each entry is a ten-digit offset, a five-digit generation, "n", a space and a newline.
    table += QByteArray::number(qMax<qint64>(0, d->offsets[n])).rightJustified(10, '0') + " 00000 n \n";
  }
  d->write(table);
  d->write("trailer\n<</Size " + QByteArray::number(qsizetype(d->offsets.size())) + " /Root " + QByteArray::number(d->catalog) +
           " 0 R /Info " + QByteArray::number(info) + " 0 R>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
  // A failed flush is reported like any other write error.
  if (!d->failed && !d->file.flush()) d->fail(d->file.errorString());
  d->file.close();
  return !d->failed;
}

QString PdfFile::errorString() const { return d->error; }

void PdfFile::drawText(const QTransform &transform, const QPointF &origin, const QString &text, const QFont &font,
                       const QColor &color, double width) {
  if (text.isEmpty() || color.alpha() == 0 || d->finished) return;
  // The size is in device pixels: a 10 point font at 600 dpi gives 83.333.
  const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * d->dpi / 72.0;
  QByteArray &out = d->content;
  out += "q\n";
  d->transform(transform);
  d->textColor(color);
  out += "rg\nBT /";
  out += d->font(font);
  out += ' ';
  num(out, size);
  // The text matrix flips y back, since the page's base matrix would otherwise draw the glyphs
  // upside down.
  out += " Tf 1 0 0 -1 ";
  nums(out, {origin.x(), origin.y()});
  out += "Tm ";
  appendPdfString(out, text);
  out += " Tj ET\n";
  QVector<double> rules;  // below and through the base line
  // Device y grows downwards, so the underline sits 0.12 of the size below the baseline and the
  // strike-out 0.3 above it.
  if (font.underline()) rules << size * 0.12;
  if (font.strikeOut()) rules << -size * 0.3;
  // Rules are drawn only when the caller gives the text's width, with a line width of one
  // eighteenth of the size but at least 0.5.
  if (!rules.isEmpty() && width > 0) {
    nums(out, {qMax(size / 18.0, 0.5)});
    out += "w ";
    nums(out, {color.redF(), color.greenF(), color.blueF()});
    out += "RG\n";
    for (const double dy : rules) {
      nums(out, {origin.x(), origin.y() + dy});
      out += "m ";
      nums(out, {origin.x() + width, origin.y() + dy});
      out += "l S\n";
    }
  }
  out += "Q\n";
}

// True when every character has a WinAnsi code, including for empty text, so a caller can tell
// beforehand whether drawText would print any '?'.
bool PdfFile::canPrint(const QString &text) {
  for (QChar c : text)
    if (winAnsi(c.unicode()) < 0) return false;
  return true;
}

QPaintEngine *PdfFile::paintEngine() const { return engine_.get(); }

int PdfFile::metric(PaintDeviceMetric metric) const {
  const QSizeF pt = d->pagePoints();
  switch (metric) {
    // Sizes are in device pixels at the file's dpi, so Letter's 612 by 792 points at 600 dpi gives
    // 5100 by 6600.
    case PdmWidth: return qRound(pt.width() * d->dpi / 72.0);
    case PdmHeight: return qRound(pt.height() * d->dpi / 72.0);
    case PdmWidthMM: return qRound(pt.width() * 25.4 / 72.0);
    case PdmHeightMM: return qRound(pt.height() * 25.4 / 72.0);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return d->dpi;
    case PdmDevicePixelRatio: return 1;
    // With a device pixel ratio of 1, this returns the scale factor itself.
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
  }
}

}  // namespace hv::report
