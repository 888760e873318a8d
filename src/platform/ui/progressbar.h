#pragma once
// A progress bar that advances in steps, painting at once so that it moves
// while the main thread works.
#include <QProgressBar>

namespace hv::ui {

class StepProgressBar : public QProgressBar {
  Q_OBJECT
 public:
  explicit StepProgressBar(QWidget *parent = nullptr) : QProgressBar(parent) { setValue(minimum()); }

  int step() const { return step_; }
  void setStep(int step) { step_ = step; }
  // Advances by one step; past the maximum it starts again from the minimum.
  void stepIt();
  // Sets the position, clamped to the range, and paints it now.
  void setPosition(int value);

 private:
  int step_ = 10;
};

}  // namespace hv::ui
