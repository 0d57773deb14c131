// What a long run of trials tells the window while it runs, and how it is stopped.
#pragma once

#include "platform/errors.h"

// Told every kProgressSteps steps of the trials (counted across trials, so a single
// long trial is reached too). Cancelling is the hook raising an Exception, which ends
// the run like any error.
class RunProgress {
 public:
  virtual ~RunProgress() = default;
  virtual void Step(int trials_done) = 0;
};

constexpr int kProgressSteps = 4096;

// Raised when the user stops a run.
class ERunCancelled : public Exception {
 public:
  ERunCancelled() : Exception(QStringLiteral("Расчёт прерван")) {}
};
