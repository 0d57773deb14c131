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
  delete dialog_;
}

bool AnalysisProgress::Poll() {
  const qint64 elapsed = clock_.elapsed();
  if (!dialog_) {
    if (elapsed < kShowAfterMs) return true;
    dialog_ = new QProgressDialog(owner_);
    dialog_->setObjectName(QStringLiteral("form_progress"));
    dialog_->setWindowTitle(QStringLiteral("Расчёт"));
    dialog_->setCancelButtonText(QStringLiteral("Отмена"));
    dialog_->setAccessibleName(QStringLiteral("Ход расчёта"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setMinimumDuration(0);
    dialog_->setRange(0, 0);  // no count: a busy bar
    // Esc rejects the dialog, which by itself would only hide it.
    QObject::connect(dialog_, &QDialog::rejected, dialog_, &QProgressDialog::cancel);
    dialog_->setMinimumWidth(320);
    dialog_->show();
  } else if (elapsed - last_update_ms_ < kUpdateEveryMs) {
    return true;
  }
  last_update_ms_ = elapsed;
  dialog_->setLabelText(
      QStringLiteral("Точный расчёт надёжности\nПрошло: %1").arg(DurationText(elapsed / 1000)));
  QApplication::processEvents();
  return !dialog_->wasCanceled();
}
