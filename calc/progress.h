// The way a long calculation lets its caller show progress and cancel it.
#pragma once

#include <functional>

#include "platform/errors.h"

// Called now and then during a calculation; returning false cancels it.
using KeepGoing = std::function<bool()>;

// Raised out of a calculation whose KeepGoing returned false.
class ECalculationCancelled : public Exception {
 public:
  ECalculationCancelled();
};

// Calls keep_going (when set) every `every`-th tick and raises when it says stop.
class ProgressTicker {
 public:
  explicit ProgressTicker(const KeepGoing& keep_going, int every = 256)
      : keep_going_(keep_going), every_(every) {}
  void Tick() {
    if (++count_ < every_) return;
    count_ = 0;
    if (keep_going_ && !keep_going_()) throw ECalculationCancelled();
  }

 private:
  const KeepGoing& keep_going_;
  int every_;
  int count_ = 0;
};
