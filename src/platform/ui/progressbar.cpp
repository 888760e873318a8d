#include "platform/ui/progressbar.h"

namespace hv::ui {

void StepProgressBar::setPosition(int v) {
  setValue(qBound(minimum(), v, maximum()));
  if (isVisible()) repaint();
}

void StepProgressBar::stepIt() {
  int v = value() + step_;
  if (v > maximum()) v = minimum() + (v - maximum());
  setPosition(v);
}

}  // namespace hv::ui
