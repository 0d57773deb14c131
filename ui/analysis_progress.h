// The progress window of a long exact calculation, the run's window without a count:
// shown once the calculation has lasted about a second, with the time elapsed and
// "Отмена" (also Esc), after which the calculation's KeepGoing says stop.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

#include "calc/progress.h"

class AnalysisProgress {
 public:
  static constexpr qint64 kShowAfterMs = 1000;
  // How long a calculation lasts before the window shows (kShowAfterMs); a test that
  // needs the window whatever the machine's speed shortens it.
  static void SetShowAfterMs(qint64 ms) { show_after_ms_ = ms; }

  explicit AnalysisProgress(QWidget* owner);
  ~AnalysisProgress();
  AnalysisProgress(const AnalysisProgress&) = delete;
  AnalysisProgress& operator=(const AnalysisProgress&) = delete;

  const KeepGoing& keep_going() const { return keep_going_; }

 private:
  bool Poll();

  static inline qint64 show_after_ms_ = kShowAfterMs;
  QWidget* owner_;
  QElapsedTimer clock_;
  qint64 last_update_ms_ = 0;
  QPointer<QProgressDialog> dialog_;
  KeepGoing keep_going_;
};
