/*
 * Opens a cancellable busy window, but only if a calculation outlasts the threshold. The clock
 * starts at construction, and the window appears, updates and notices "Отмена" only inside Poll,
 * so a calculation must call keep_going() often.
 */
#include "ui/analysis_progress.h"

#include <QApplication>

#include "ui/progress_window.h"

namespace {

constexpr qint64 kUpdateEveryMs = 50;  // how often the window takes its events

}  // namespace

AnalysisProgress::AnalysisProgress(QWidget* owner)
    : owner_(owner), keep_going_([this] { return Poll(); }) {
  clock_.start();
}

AnalysisProgress::~AnalysisProgress() {
  // The QPointer is already null if the owner destroyed the window first, and deleting null does
  // nothing.
  delete dialog_;
}

bool AnalysisProgress::Poll() {
  const qint64 elapsed = clock_.elapsed();
  if (!dialog_) {
    if (elapsed < show_after_ms_) return true;
    dialog_ = NewProgressDialog(owner_, 0);  // no count: a busy bar
  } else if (elapsed - last_update_ms_ < kUpdateEveryMs) {
    return true;
  }
  last_update_ms_ = elapsed;
  dialog_->setLabelText(
      QStringLiteral("Точный расчёт надёжности\nПрошло: %1").arg(DurationText(elapsed / 1000)));
  QApplication::processEvents();
  return !dialog_->wasCanceled();
}
