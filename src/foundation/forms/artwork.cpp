#include "foundation/forms/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

const QColor kBlue(0x2F, 0x60, 0xBB);
const QColor kDeep(0x1B, 0x3A, 0x78);
const QColor kGold(0xC9, 0xA2, 0x3F);

QPainterPath starPath(const QPointF &c, qreal outer, qreal inner, int points) {
  QPainterPath p;
  for (int i = 0; i < points * 2; ++i) {
    const qreal r = (i % 2 == 0) ? outer : inner;
    const qreal a = -M_PI / 2 + i * M_PI / points;
    const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
    if (i == 0) p.moveTo(pt);
    else p.lineTo(pt);
  }
  p.closeSubpath();
  return p;
}

}  // namespace

QPixmap ProductArtwork(const QSize &size) {
  QPixmap pm(size);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(QPointF(0, 0), QSizeF(size));

  QLinearGradient field(r.topLeft(), r.bottomLeft());
  field.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
  field.setColorAt(0.55, QColor(0xF2, 0xF6, 0xFC));
  field.setColorAt(1.0, QColor(0xD9, 0xE4, 0xF5));
  p.fillRect(r, field);

  // Sweeping bands along the bottom.
  for (int i = 0; i < 3; ++i) {
    QPainterPath band;
    const qreal y = r.height() * (0.78 + 0.06 * i);
    band.moveTo(0, y);
    band.cubicTo(r.width() * 0.35, y - r.height() * 0.16, r.width() * 0.65, y + r.height() * 0.10, r.width(), y - r.height() * 0.08);
    band.lineTo(r.width(), r.height());
    band.lineTo(0, r.height());
    band.closeSubpath();
    QColor c = kBlue;
    c.setAlpha(40 + 30 * i);
    p.fillPath(band, c);
  }

  // The badge: a seven-pointed star in a ring.
  const qreal badge = qMin(r.height() * 0.52, r.width() * 0.25);
  const QPointF centre(r.width() - badge * 0.72, r.height() * 0.42);
  QRadialGradient glow(centre, badge);
  glow.setColorAt(0.0, QColor(255, 255, 255, 0));
  glow.setColorAt(0.7, QColor(0x2F, 0x60, 0xBB, 28));
  glow.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(centre, badge, badge);

  const qreal ring = badge * 0.62;
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kDeep, qMax<qreal>(1.5, badge * 0.035)));
  p.drawEllipse(centre, ring, ring);
  p.setPen(QPen(kGold, qMax<qreal>(1.0, badge * 0.018)));
  p.drawEllipse(centre, ring * 0.93, ring * 0.93);

  QLinearGradient metal(centre - QPointF(0, ring), centre + QPointF(0, ring));
  metal.setColorAt(0.0, QColor(0xF3, 0xDA, 0x8C));
  metal.setColorAt(1.0, kGold);
  p.setBrush(metal);
  p.setPen(QPen(QColor(0x8A, 0x6A, 0x1E), qMax<qreal>(1.0, badge * 0.012)));
  p.drawPath(starPath(centre, ring * 0.85, ring * 0.42, 7));
  p.setBrush(kBlue);
  p.setPen(Qt::NoPen);
  p.drawEllipse(centre, ring * 0.30, ring * 0.30);
  p.setBrush(Qt::white);
  p.drawPath(starPath(centre, ring * 0.20, ring * 0.09, 5));
  return pm;
}
