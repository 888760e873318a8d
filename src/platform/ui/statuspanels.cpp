#include "platform/ui/statuspanels.h"

#include <QLabel>
#include <QPainter>
#include <QStatusBar>

namespace hv::ui {

namespace {
constexpr const char *kPanelIndex = "hvStatusPanel";

// A panel is as wide as its given width, or its text where that is wider.
// A window too narrow for every text shrinks the panels; a panel too
// narrow for its text ends it with "..." (the whole text in its tool tip),
// so that no panel is drawn over another.
class StatusPanel : public QLabel {
 public:
  StatusPanel(const QString &text, int width, QWidget *parent) : QLabel(text, parent), width_(width) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  int textWidth() const {
    const QMargins m = contentsMargins();
    // Two pixels more than the text's advance: drawn text may take a
    // fraction of a pixel more.
    return fontMetrics().horizontalAdvance(text()) + 2 + m.left() + m.right() + 2 * textIndent();
  }
  QSize minimumSizeHint() const override {
    return QSize(qMin(textWidth(), fontMetrics().horizontalAdvance(QStringLiteral("Wxxx..."))), QLabel::minimumSizeHint().height());
  }
  QSize sizeHint() const override { return QSize(qMax(width_, textWidth()), QLabel::sizeHint().height()); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    drawFrame(&p);
    const QRect r = contentsRect().adjusted(textIndent(), 0, -textIndent(), 0);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
    setToolTip(shown == text() ? QString() : text());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, shown);
  }

 private:
  int textIndent() const { return fontMetrics().horizontalAdvance(u'x') / 2; }
  int width_;
};
}  // namespace

QLabel *addStatusPanel(QStatusBar *bar, int width, const QString &text) {
  const int index = statusPanelCount(bar);
  auto *label = new StatusPanel(text, width, bar);
  label->setProperty(kPanelIndex, index);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setTextFormat(Qt::PlainText);
  label->resize(label->sizeHint());
  // Panels fill the bar from the left as the suite's status bars do.
  bar->insertWidget(index, label);
  return label;
}

QList<QLabel *> statusPanels(const QStatusBar *bar) {
  QList<QLabel *> panels;
  const auto labels = bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
  for (QLabel *l : labels) {
    const QVariant v = l->property(kPanelIndex);
    if (!v.isValid()) continue;
    const int i = v.toInt();
    if (panels.size() <= i) panels.resize(i + 1);
    panels[i] = l;
  }
  panels.removeAll(nullptr);
  return panels;
}

int statusPanelCount(const QStatusBar *bar) { return int(statusPanels(bar).size()); }

QString statusPanelText(const QStatusBar *bar, int index) {
  const auto panels = statusPanels(bar);
  return index >= 0 && index < panels.size() ? panels[index]->text() : QString();
}

void setStatusPanelText(QStatusBar *bar, int index, const QString &text) {
  while (statusPanelCount(bar) <= index) addStatusPanel(bar, 100);
  QLabel *panel = statusPanels(bar)[index];
  panel->setText(text);
  panel->updateGeometry();
}

}  // namespace hv::ui
