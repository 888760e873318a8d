#include "platform/report/items.h"

#include "platform/picture/pictureblob.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include "platform/report/barcode.h"
#include "platform/report/engine_p.h"
#include "platform/report/format.h"
#include "platform/report/layout.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"

namespace hv::report {

namespace {

QStringList wrapParagraph(const QString &para, const QFont &unit, double widthUnits) {
  QStringList out;
  if (para.isEmpty()) {
    out << QString();
    return out;
  }
  QTextLayout tl(para, unit);
  QTextOption opt;
  opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  tl.setTextOption(opt);
  tl.beginLayout();
  for (;;) {
    QTextLine line = tl.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(qMax(1.0, widthUnits));
    QString text = para.mid(line.textStart(), line.textLength());
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    out << text;
  }
  tl.endLayout();
  return out;
}

// A field's text (or a text its handler makes) that does not wrap ends
// within its item's width: a line longer than that is cut there, ending in
// an ellipsis, so a long value never prints over the item beside it.
// Fixed captions, totals and system values print as the layout gives them.
QString withinWidth(const QString &line, const QFontMetricsF &fm, double widthUnits) {
  if (fm.horizontalAdvance(line) <= widthUnits) return line;
  QString cut = fm.elidedText(line, Qt::ElideRight, widthUnits);
  // No blank before the ellipsis.
  if (cut.endsWith(QChar(0x2026))) {
    cut.chop(1);
    while (!cut.isEmpty() && cut.back().isSpace()) cut.chop(1);
    cut += QChar(0x2026);
  }
  return cut;
}

Primitive shapePrim(Primitive::Kind kind, const QRectF &r, const QColor &pen, double penWidth, Qt::PenStyle style,
                    const QColor &brush) {
  Primitive p;
  p.kind = kind;
  p.rect = r;
  p.penColor = pen;
  p.penWidth = penWidth;
  p.penStyle = style;
  p.brushColor = brush;
  return p;
}

double lineHeightMm(const QFont &font) { return QFontMetricsF(unitFont(font)).lineSpacing() / kUnitsPerMm; }

Pipeline &requirePipeline(const Item &item) {
  Pipeline *p = item.pipeline();
  if (!p) throw ReportError(QStringLiteral("%1: no data pipeline").arg(item.describe()));
  return *p;
}

}  // namespace

// ---------------------------------------------------------------- Item

Item::Item(Band *band) : band_(band) {}
Item::~Item() = default;

Report &Item::report() const { return band_->report(); }

QString Item::describe() const { return name_.isEmpty() ? QString::fromLatin1(kind()) : name_; }

Pipeline *Item::pipeline() const { return pipeline_ ? pipeline_ : band_->section().pipeline(); }

// ---------------------------------------------------------------- TextItem

QFont TextItem::font() const {
  QFont f = report().defaultFont();
  if (!family_.isEmpty()) f.setFamily(family_);
  if (size_ > 0) f.setPointSizeF(size_);
  if (bold_ >= 0) f.setBold(bold_ == 1);
  if (italic_ >= 0) f.setItalic(italic_ == 1);
  if (underline_ >= 0) f.setUnderline(underline_ == 1);
  return f;
}

void TextItem::setFont(const QFont &f) {
  family_ = f.family();
  size_ = f.pointSizeF();
  bold_ = f.bold() ? 1 : 0;
  italic_ = f.italic() ? 1 : 0;
  underline_ = f.underline() ? 1 : 0;
}

double TextItem::textWidth(const QString &text) const {
  return QFontMetricsF(unitFont(font())).horizontalAdvance(text) / kUnitsPerMm;
}

QString TextItem::finalText(GenContext &ctx, QVariant *value) {
  QVariant v;
  QString t;
  ctx.guard(describe(), [&] {
    v = rawValue(ctx);
    t = text(ctx, v);
  });
  if (onGetText_ && pageFormat().isEmpty()) {
    const QString before = t;
    if (!ctx.guard(describe(), [&] { onGetText_(TextEvent{report(), *this, v}, t); })) t = before;
  }
  if (value) *value = v;
  return t;
}

void TextItem::generate(GenContext &ctx, ItemOutput &out) {
  const QString pf = pageFormat();
  layout(ctx, pf.isEmpty() ? finalText(ctx) : QString(), out, pf);
}

const TextItem::Measured &TextItem::measure(const QFont &f) {
  if (measured_.lineHeight <= 0 || !(measured_.font == f) || measured_.font.family() != f.family()) {
    measured_.font = f;
    measured_.unit = unitFont(f);
    measured_.metrics.emplace(measured_.unit);
    measured_.lineHeight = measured_.metrics->lineSpacing() / kUnitsPerMm;
    measured_.wrapWidth = -1;
    measured_.wrapped.clear();
    measured_.fitWidth = -1;
    measured_.fitted.clear();
  }
  return measured_;
}

QStringList TextItem::wrapped(const QString &para, double widthUnits) {
  if (measured_.wrapWidth != widthUnits) {
    measured_.wrapWidth = widthUnits;
    measured_.wrapped.clear();
  }
  const auto known = measured_.wrapped.constFind(para);
  if (known != measured_.wrapped.constEnd()) return known.value();
  const QStringList lines = wrapParagraph(para, measured_.unit, widthUnits);
  if (measured_.wrapped.size() >= 1024) measured_.wrapped.clear();
  measured_.wrapped.insert(para, lines);
  return lines;
}

QString TextItem::fitted(const QString &line, double widthUnits) {
  if (measured_.fitWidth != widthUnits) {
    measured_.fitWidth = widthUnits;
    measured_.fitted.clear();
  }
  const auto known = measured_.fitted.constFind(line);
  if (known != measured_.fitted.constEnd()) return known.value();
  const QString shown = withinWidth(line, *measured_.metrics, widthUnits);
  if (measured_.fitted.size() >= 1024) measured_.fitted.clear();
  measured_.fitted.insert(line, shown);
  return shown;
}

void TextItem::layout(GenContext &, const QString &textIn, ItemOutput &out, const QString &pageFmt, int deferred) {
  const QRectF g = geometry();
  const QFont f = font();
  const double lineH = measure(f).lineHeight;
  QString t = textIn;
  t.remove(u'\r');
  QStringList lines;
  if (!pageFmt.isEmpty() || deferred) {
    lines << QString();
  } else if (!t.isEmpty()) {
    // A field, or a text its handler makes (a name from its parts).
    const bool printsData = dynamic_cast<const DbText *>(this) || (onGetText_ && dynamic_cast<const Label *>(this));
    for (const QString &para : t.split(u'\n')) {
      if (wordWrap_) lines << wrapped(para, g.width() * kUnitsPerMm);
      else if (printsData) lines << fitted(para, g.width() * kUnitsPerMm);
      else lines << para;
    }
  }
  if (!stretch_ && wordWrap_) {
    const int fit = qMax(1, int((g.height() + 0.01) / lineH));
    while (lines.size() > fit) lines.removeLast();
  }
  const int n = int(lines.size());
  out.height = stretch_ ? qMax(g.height(), n * lineH) : g.height();
  double off = 0;
  if (!stretch_) {
    if (alignment_ & Qt::AlignVCenter) off = (g.height() - n * lineH) / 2;
    else if (alignment_ & Qt::AlignBottom) off = g.height() - n * lineH;
    off = qMax(0.0, off);
  }
  out.prims.reserve(out.prims.size() + size_t(n) + (background_.isValid() ? 1 : 0));
  if (background_.isValid()) {
    out.prims.push_back(
        shapePrim(Primitive::Kind::Rect, QRectF(0, 0, g.width(), out.height), Qt::transparent, 0, Qt::NoPen, background_));
  }
  for (int i = 0; i < n; ++i) {
    Primitive p;
    p.kind = Primitive::Kind::Text;
    p.rect = QRectF(0, off + i * lineH, g.width(), lineH);
    p.text = lines[i];
    p.font = f;
    p.color = color_;
    p.align = int(alignment_ & Qt::AlignHorizontal_Mask);
    p.pageFormat = pageFmt;
    p.deferredText = deferred;
    out.prims.push_back(std::move(p));
  }
}

// ---------------------------------------------------------------- Label, DbText

Label::Label(Band *band, QString caption) : TextFluent<Label>(band), caption_(std::move(caption)) {}

DbText::DbText(Band *band, QString field) : TextFluent<DbText>(band), field_(std::move(field)) {}

QVariant DbText::rawValue(GenContext &) { return requirePipeline(*this).value(field_); }

QString DbText::text(GenContext &, const QVariant &value) {
  if (displayFormat().isEmpty()) return requirePipeline(*this).displayText(field_);
  return formatValue(value, displayFormat());
}

// ---------------------------------------------------------------- SystemVar

SystemVar::SystemVar(Band *band, Kind kind) : TextFluent<SystemVar>(band), var_(kind) {}

QVariant SystemVar::rawValue(GenContext &) {
  switch (var_) {
    case PrintDate: return report().printDateTime().date();
    case PrintTime:
    case PrintDateTime: return report().printDateTime();
    default: return report().pageNo();
  }
}

QString SystemVar::text(GenContext &, const QVariant &) {
  const QDateTime now = report().printDateTime();
  if (!displayFormat().isEmpty()) return formatDateTime(now, displayFormat());
  switch (var_) {
    case PrintDate: return formatDateTime(now, QStringLiteral("ddddd"));
    case PrintTime: return formatDateTime(now, QStringLiteral("t"));
    case PrintDateTime: return formatDateTime(now, QStringLiteral("ddddd t"));
    default: return {};
  }
}

QString SystemVar::pageFormat() const {
  switch (var_) {
    case PageNumber: return QStringLiteral("%1");
    case PageCount: return QStringLiteral("%2");
    case PageSetDesc: return displayFormat().isEmpty() ? QStringLiteral("Page %1 of %2") : displayFormat();
    case PageNumberDesc: return displayFormat().isEmpty() ? QStringLiteral("Page %1") : displayFormat();
    default: return {};
  }
}

// ---------------------------------------------------------------- Variable

Variable::Variable(Band *band) : TextFluent<Variable>(band) {}

QVariant addValues(const QVariant &a, const QVariant &b) {
  if (isNullValue(a)) return b;
  if (isNullValue(b)) return a;
  auto whole = [](const QVariant &v) {
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::Short ||
           t == QMetaType::Long || t == QMetaType::Bool;
  };
  if (whole(a) && whole(b)) return QVariant(a.toLongLong() + b.toLongLong());
  return QVariant(a.toDouble() + b.toDouble());
}

void Variable::add(const QVariant &share) { value_ = addValues(value_, share); }

QString Variable::currentText(GenContext &ctx) { return finalText(ctx); }

QString Variable::text(GenContext &, const QVariant &value) { return formatValue(value, displayFormat()); }

void Variable::generate(GenContext &ctx, ItemOutput &out) {
  if (!lookAhead_ || reset_ == Reset::Page || reset_ == Reset::Column) {
    TextItem::generate(ctx, out);
    return;
  }
  const int id = ctx.nextDeferred++;
  ctx.pendingLookAhead.emplace_back(this, id);
  layout(ctx, QString(), out, {}, id);
}

// ---------------------------------------------------------------- CheckBox

CheckBox::CheckBox(Band *band, QString field) : TextFluent<CheckBox>(band), field_(std::move(field)) {}

QVariant CheckBox::rawValue(GenContext &) {
  if (field_.isEmpty()) return fixed_;
  return requirePipeline(*this).value(field_);
}

void CheckBox::generate(GenContext &ctx, ItemOutput &out) {
  const QRectF g = geometry();
  QVariant v;
  const QString caption = finalText(ctx, &v);
  const double s = qMin(box_, qMin(g.width(), g.height()));
  out.height = g.height();
  Primitive box = shapePrim(Primitive::Kind::CheckBox, QRectF(0, (g.height() - s) / 2, s, s), color(), 0.2,
                            Qt::SolidLine, QColor());
  box.checked = field_.isEmpty() ? fixed_ : isTrueValue(v);
  out.prims.push_back(box);
  if (caption.isEmpty()) return;
  const double lineH = lineHeightMm(font());
  Primitive p;
  p.kind = Primitive::Kind::Text;
  p.rect = QRectF(s + 1, qMax(0.0, (g.height() - lineH) / 2), qMax(1.0, g.width() - s - 1), lineH);
  p.text = caption;
  p.font = font();
  p.color = color();
  out.prims.push_back(p);
}

// ---------------------------------------------------------------- Image

Image::Image(Band *band) : Fluent<Image, Item>(band) {}

void Image::generate(GenContext &ctx, ItemOutput &out) {
  const QRectF g = geometry();
  out.height = g.height();
  QImage img = image_;
  if (!field_.isEmpty()) {
    ctx.guard(describe(), [&] {
      const QVariant v = requirePipeline(*this).value(field_);
      hv::picture::Picture picture;
      if (!isNullValue(v)) hv::picture::PictureBlobReader(v.toByteArray()).assignTo(picture);
      img = picture.image();
    });
  }
  if (!img.isNull()) {
    QRectF target(0, 0, g.width(), g.height());
    if (fit_ == ImageFit::KeepAspect) {
      const double scale = qMin(g.width() / img.width(), g.height() / img.height());
      const QSizeF s(img.width() * scale, img.height() * scale);
      target = QRectF((g.width() - s.width()) / 2, (g.height() - s.height()) / 2, s.width(), s.height());
    } else if (fit_ == ImageFit::Natural) {
      const double pxPerMmX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() / 1000.0 : 96 / 25.4;
      const double pxPerMmY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() / 1000.0 : 96 / 25.4;
      QSizeF s(img.width() / pxPerMmX, img.height() / pxPerMmY);
      if (s.width() > g.width() || s.height() > g.height()) {
        const QSizeF keep(qMin(s.width(), g.width()), qMin(s.height(), g.height()));
        const QRect cut(qRound((s.width() - keep.width()) / 2 * pxPerMmX), qRound((s.height() - keep.height()) / 2 * pxPerMmY),
                        qRound(keep.width() * pxPerMmX), qRound(keep.height() * pxPerMmY));
        img = img.copy(cut);
        s = keep;
      }
      target = QRectF((g.width() - s.width()) / 2, (g.height() - s.height()) / 2, s.width(), s.height());
    }
    Primitive p;
    p.kind = Primitive::Kind::Image;
    p.rect = target;
    p.image = img;
    out.prims.push_back(p);
  }
  if (frame_) {
    out.prims.push_back(
        shapePrim(Primitive::Kind::Rect, QRectF(0, 0, g.width(), g.height()), Qt::black, 0.2, Qt::SolidLine, QColor()));
  }
}

// ---------------------------------------------------------------- Shape

Shape::Shape(Band *band, ShapeKind kind) : Fluent<Shape, Item>(band), kind_(kind) {}

void Shape::generate(GenContext &, ItemOutput &out) {
  const double w = geometry().width();
  const double h = out.height > 0 ? out.height : geometry().height();
  out.height = h;
  switch (kind_) {
    case ShapeKind::Rectangle:
    case ShapeKind::RoundRect: {
      Primitive p = shapePrim(Primitive::Kind::Rect, QRectF(0, 0, w, h), penColor_, penWidth_, penStyle_, brush_);
      p.brushStyle = brushStyle_;
      p.radius = kind_ == ShapeKind::RoundRect ? radius_ : 0;
      out.prims.push_back(p);
      break;
    }
    case ShapeKind::Ellipse:
      out.prims.push_back(shapePrim(Primitive::Kind::Ellipse, QRectF(0, 0, w, h), penColor_, penWidth_, penStyle_, brush_));
      break;
    case ShapeKind::HLine:
      out.prims.push_back(shapePrim(Primitive::Kind::Line, QRectF(0, 0, w, 0), penColor_, penWidth_, penStyle_, QColor()));
      break;
    case ShapeKind::VLine:
      out.prims.push_back(shapePrim(Primitive::Kind::Line, QRectF(0, 0, 0, h), penColor_, penWidth_, penStyle_, QColor()));
      break;
    case ShapeKind::Line:
      out.prims.push_back(shapePrim(Primitive::Kind::Line, QRectF(0, 0, w, h), penColor_, penWidth_, penStyle_, QColor()));
      break;
  }
}

// ---------------------------------------------------------------- Barcode

Barcode::Barcode(Band *band, QString field) : Fluent<Barcode, Item>(band), field_(std::move(field)) {}

void Barcode::generate(GenContext &ctx, ItemOutput &out) {
  const QRectF g = geometry();
  out.height = g.height();
  QString text = text_;
  if (!field_.isEmpty()) ctx.guard(describe(), [&] { text = formatValue(requirePipeline(*this).value(field_)).trimmed(); });
  if (text.isEmpty()) return;
  const QVector<int> widths = code128Widths(text);
  int modules = 0;
  for (int w : widths) modules += w;
  QFont f = report().defaultFont();
  f.setPointSizeF(textSize_);
  const double textH = showText_ ? lineHeightMm(f) : 0;
  const double barH = qMax(1.0, g.height() - textH);
  const double module = g.width() / modules;
  double x = 0;
  for (int i = 0; i < widths.size(); ++i) {
    const double w = widths[i] * module;
    if (i % 2 == 0) {
      out.prims.push_back(shapePrim(Primitive::Kind::Rect, QRectF(x, 0, w, barH), Qt::black, 0, Qt::NoPen, Qt::black));
    }
    x += w;
  }
  if (showText_) {
    Primitive p;
    p.kind = Primitive::Kind::Text;
    p.rect = QRectF(0, barH, g.width(), textH);
    p.text = text;
    p.font = f;
    p.align = Qt::AlignHCenter;
    out.prims.push_back(p);
  }
}

// ---------------------------------------------------------------- SubReport

SubReport::SubReport(Band *band) : Fluent<SubReport, Item>(band), section_(std::make_unique<Section>(&band->report())) {}
SubReport::~SubReport() = default;

}  // namespace hv::report
