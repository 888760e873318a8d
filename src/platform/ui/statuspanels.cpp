#include "platform/ui/statuspanels.h"

#include <QLabel>
#include <QStatusBar>

namespace hv::ui {

namespace {
constexpr const char *kPanelIndex = "hvStatusPanel";
}

QLabel *addStatusPanel(QStatusBar *bar, int width, const QString &text) {
  const int index = statusPanelCount(bar);
  auto *label = new QLabel(text, bar);
  label->setProperty(kPanelIndex, index);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setFixedWidth(width);
  label->setTextFormat(Qt::PlainText);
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
  statusPanels(bar)[index]->setText(text);
}

}  // namespace hv::ui
