#include "foundation/access/accessforms.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

QValidator::State TUpperCaseValidator::validate(QString &input, int &) const {
  input = input.toUpper();
  return Acceptable;
}

void SetupPasswordEdit(QLineEdit *edit, int maxLength) {
  edit->setValidator(new TUpperCaseValidator(edit));
  edit->setEchoMode(QLineEdit::Password);
  edit->setMaxLength(maxLength);
}

QFrame *MakeButtonPanel(QWidget *parent, const QString &actionCaption, const char *actionName, QPushButton **action,
                        QPushButton **cancel) {
  auto *panel = new QFrame(parent);
  panel->setObjectName(QStringLiteral("pnlButtons"));
  auto *layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 6, 0, 0);
  layout->addStretch();
  *action = new QPushButton(actionCaption, panel);
  (*action)->setObjectName(QString::fromLatin1(actionName));
  *cancel = new QPushButton(QStringLiteral("Cancel"), panel);
  (*cancel)->setObjectName(QStringLiteral("btnCancel"));
  for (QPushButton *b : {*action, *cancel}) {
    b->setAutoDefault(false);
    layout->addWidget(b);
  }
  return panel;
}

QPixmap NolvaneLogo(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::black);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A seven-pointed star, the suite's badge, in gold with a dark centre.
  const QPointF c(size / 2.0, size / 2.0);
  const double outer = size * 0.46, inner = size * 0.22;
  QPainterPath star;
  for (int i = 0; i < 14; ++i) {
    const double r = (i % 2 == 0) ? outer : inner;
    const double a = -M_PI / 2 + i * M_PI / 7;
    const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    i == 0 ? star.moveTo(pt) : star.lineTo(pt);
  }
  star.closeSubpath();
  p.setPen(QPen(QColor(120, 90, 20), 1));
  p.setBrush(QColor(212, 175, 55));
  p.drawPath(star);
  p.setBrush(QColor(20, 24, 40));
  p.setPen(QPen(QColor(240, 220, 150), 1));
  p.drawEllipse(c, size * 0.17, size * 0.17);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(std::max(6, int(size * 0.2)));
  p.setFont(f);
  p.setPen(QColor(240, 220, 150));
  p.drawText(QRectF(c.x() - size * 0.17, c.y() - size * 0.17, size * 0.34, size * 0.34), Qt::AlignCenter,
             QStringLiteral("N"));
  return pm;
}
