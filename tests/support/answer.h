// Answers what an action opens (a menu, a dialog) from the event loop: the step runs
// every 5 ms until it returns true.
#pragma once

#include <QTimer>
#include <functional>
#include <utility>

class Answer {
 public:
  explicit Answer(std::function<bool()> step) : step_(std::move(step)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (step_()) timer_.stop();
    });
    timer_.start(5);
  }
  bool Done() const { return !timer_.isActive(); }

 private:
  std::function<bool()> step_;
  QTimer timer_;
};
