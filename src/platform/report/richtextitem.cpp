// The rich-text item: paragraphs of styled runs laid out line by line,
// each run printed as a text of its own at its place on the line.
#include <QFontMetricsF>
#include <QTextLayout>

#include "platform/report/engine_p.h"
#include "platform/report/items.h"
#include "platform/report/layout.h"
#include "platform/report/pipeline.h"
#include "platform/report/reporterror.h"
#include "platform/report/richtext.h"

namespace hv::report {

RichText::RichText(Band *band, QString field, QString fixedText)
    : TextFluent<RichText>(band), field_(std::move(field)), text_(std::move(fixedText)) {
  setStretch(true);
}

QVariant RichText::rawValue(GenContext &) {
  if (field_.isEmpty()) return text_;
  Pipeline *p = pipeline();
  if (!p) throw ReportError(QStringLiteral("%1 has no pipeline.").arg(describe()));
  return p->value(field_);
}

QString RichText::text(GenContext &, const QVariant &value) {
  if (value.isNull()) return {};
  if (value.typeId() == QMetaType::QByteArray) {
    // Rich text kept in a binary column: RTF is 7-bit, anything else UTF-8.
    const QByteArray bytes = value.toByteArray();
    return bytes.trimmed().startsWith("{\\rtf") ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
  }
  return value.toString();
}

void RichText::generate(GenContext &ctx, ItemOutput &out) {
  const QRectF g = geometry();
  const QFont base = font();
  const QList<RichParagraph> paragraphs = readRichText(finalText(ctx));
  const double widthUnits = qMax(1.0, g.width() * kUnitsPerMm);
  double y = 0;
  std::vector<Primitive> prims;
  for (const RichParagraph &para : paragraphs) {
    const QString plain = para.plainText();
    QList<QTextLayout::FormatRange> ranges;
    QList<QFont> fonts;
    int pos = 0;
    for (const RichRun &run : para.runs) {
      QFont f = base;
      if (run.bold) f.setBold(true);
      if (run.italic) f.setItalic(true);
      if (run.underline) f.setUnderline(true);
      QTextLayout::FormatRange r;
      r.start = pos;
      r.length = int(run.text.size());
      r.format.setFont(unitFont(f));
      ranges << r;
      fonts << f;
      pos += r.length;
    }
    const QFont unitBase = unitFont(base);
    double lineH = QFontMetricsF(unitBase).lineSpacing() / kUnitsPerMm;
    for (const QFont &f : fonts) lineH = qMax(lineH, QFontMetricsF(unitFont(f)).lineSpacing() / kUnitsPerMm);
    if (plain.isEmpty()) {  // a blank line
      y += lineH;
      continue;
    }
    QTextLayout tl(plain, unitBase);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opt.setTabStopDistance(tabMm_ * kUnitsPerMm);
    tl.setTextOption(opt);
    tl.setFormats(ranges);
    tl.beginLayout();
    for (;;) {
      QTextLine line = tl.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(widthUnits);
      const int lineStart = line.textStart(), lineEnd = line.textStart() + line.textLength();
      // The line's visible end: trailing blanks do not count for alignment.
      int visibleEnd = lineEnd;
      while (visibleEnd > lineStart && plain[visibleEnd - 1].isSpace()) --visibleEnd;
      const double used = line.cursorToX(visibleEnd) / kUnitsPerMm;
      double shift = 0;
      if (para.alignment & Qt::AlignHCenter) shift = (g.width() - used) / 2;
      else if (para.alignment & Qt::AlignRight) shift = g.width() - used;
      shift = qMax(0.0, shift);
      for (int r = 0; r < ranges.size(); ++r) {
        const int from = qMax(lineStart, ranges[r].start);
        const int to = qMin(visibleEnd, ranges[r].start + ranges[r].length);
        if (to <= from) continue;
        // Tabs print as the space up to the next stop: each piece between
        // tabs is a text of its own at its place.
        int piece = from;
        while (piece < to) {
          while (piece < to && plain[piece] == u'\t') ++piece;
          int pieceEnd = piece;
          while (pieceEnd < to && plain[pieceEnd] != u'\t') ++pieceEnd;
          if (pieceEnd > piece) {
            const double x0 = line.cursorToX(piece) / kUnitsPerMm, x1 = line.cursorToX(pieceEnd) / kUnitsPerMm;
            Primitive p;
            p.kind = Primitive::Kind::Text;
            p.rect = QRectF(shift + x0, y, qMax(0.1, x1 - x0 + 0.5), lineH);
            p.text = plain.mid(piece, pieceEnd - piece);
            p.font = fonts[r];
            p.color = color();
            p.align = Qt::AlignLeft;
            prims.push_back(p);
          }
          piece = pieceEnd;
        }
      }
      y += lineH;
    }
    tl.endLayout();
  }
  out.height = qMax(g.height(), y);
  if (background().isValid()) {
    Primitive bg;
    bg.kind = Primitive::Kind::Rect;
    bg.rect = QRectF(0, 0, g.width(), out.height);
    bg.penColor = Qt::transparent;
    bg.penWidth = 0;
    bg.penStyle = Qt::NoPen;
    bg.brushColor = background();
    out.prims.push_back(bg);
  }
  out.prims.insert(out.prims.end(), prims.begin(), prims.end());
}

}  // namespace hv::report
