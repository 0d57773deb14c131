// The progress window of a long run: shown once the run has lasted about a second,
// modal over the main window (which goes on repainting under it), with the trials
// done, the time elapsed and the time left, and "Отмена" (also Esc).
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

#include "calc/run_progress.h"

class ProgressWindow : public RunProgress {
 public:
  static constexpr qint64 kShowAfterMs = 1000;

  // Hooks itself into `slot` for as long as it lives.
  ProgressWindow(QWidget* owner, int ntests, RunProgress*& slot);
  ~ProgressWindow() override;
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  void Step(int trials_done) override;

 private:
  void Show();
  void Update(int trials_done, qint64 elapsed_ms);

  QWidget* owner_;
  int ntests_;
  RunProgress*& slot_;
  QElapsedTimer clock_;
  qint64 last_update_ms_ = 0;
  QPointer<QProgressDialog> dialog_;
};

// The shown progress window "Расчёт" with "Отмена" (also Esc); `maximum` 0 for a busy bar.
QProgressDialog* NewProgressDialog(QWidget* owner, int maximum);

// "0:05", "12:34", "1:02:03".
QString DurationText(qint64 seconds);
