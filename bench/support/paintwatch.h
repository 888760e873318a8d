#pragma once
// Notes the first paint of a chosen widget after it is armed (target set,
// painted cleared): the benchmarks time a window up to the moment its
// content is painted.
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>

namespace hv::bench {

class PaintWatch : public QObject {
 public:
  QWidget *target = nullptr;
  bool painted = false;
  std::function<void()> onPaint;
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Paint && target && o == target && !painted) {
      painted = true;
      if (onPaint) onPaint();
    }
    return false;
  }
};

}  // namespace hv::bench
