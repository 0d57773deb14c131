// Runs a step from the event loop every few milliseconds until it returns true: it
// answers a menu or a dialog that an action opens and waits in, however long the
// dialog takes to come up.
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
  Answer(const Answer&) = delete;
  Answer& operator=(const Answer&) = delete;
  bool Done() const { return !timer_.isActive(); }

 private:
  std::function<bool()> step_;
  QTimer timer_;
};
