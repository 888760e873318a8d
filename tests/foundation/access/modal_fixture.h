#pragma once
// Driving modal windows from a test: each step waits for the next modal
// window of its kind and acts on it, from the event loop that window runs.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace access_test {

class ModalScript {
 public:
  using Step = std::function<void(QWidget *)>;
  // Adds a step for the next modal window whose class inherits `className`.
  ModalScript &then(const char *className, Step act) {
    state_->steps.push_back({className, std::move(act)});
    return *this;
  }
  // Starts watching; the steps run while the code under test shows its
  // windows. The watching ends when every step has run or at the time-out.
  void start(int timeoutMs = 10000) {
    auto state = state_;
    auto *timer = new QTimer(QCoreApplication::instance());
    state->clock.start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [state, timer, timeoutMs] {
      if (state->steps.empty() || state->clock.elapsed() > timeoutMs) {
        if (!state->steps.empty())
          state->errors << QStringLiteral("no %1 window came up").arg(QString::fromLatin1(state->steps.front().className));
        timer->stop();
        timer->deleteLater();
        return;
      }
      if (state->busy) return;
      QWidget *w = QApplication::activeModalWidget();
      if (!w || !w->isVisible() || !w->inherits(state->steps.front().className)) return;
      Step act = std::move(state->steps.front().act);
      state->steps.erase(state->steps.begin());
      // Acted on from a timer of its own (the watching timer does not run
      // again while it is busy); the next step waits until this one is done.
      state->busy = true;
      QPointer<QWidget> target(w);
      QTimer::singleShot(0, w, [state, act, target] {
        if (target) act(target);
        state->busy = false;
      });
    });
    timer->start();
  }
  bool done() const { return state_->steps.empty(); }
  QStringList errors() const { return state_->errors; }

 private:
  struct Entry {
    const char *className;
    Step act;
  };
  struct State {
    std::vector<Entry> steps;
    bool busy = false;
    QElapsedTimer clock;
    QStringList errors;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace access_test
