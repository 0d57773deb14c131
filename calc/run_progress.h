// A listener to a long run of trials.
#pragma once

#include "platform/errors.h"

// Step is called every kRunProgressSteps trial steps, counted across trials, with the
// number of trials finished so far. An Exception thrown from Step ends the run the way
// an error does: the results stay as they were before the run.
class RunProgress {
 public:
  virtual ~RunProgress() = default;
  virtual void Step(int trials_done) = 0;
};

constexpr int kRunProgressSteps = 4096;

// Raised when the user stops a run.
class ERunCancelled : public Exception {
 public:
  ERunCancelled() : Exception(QStringLiteral("Расчёт прерван")) {}
};
