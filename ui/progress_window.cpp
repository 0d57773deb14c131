/*
 * Shows progress from inside the calculation itself, with no second thread. The constructor starts
 * the clock and publishes the object through the caller's pointer; the run then reports through
 * Step. Step creates the dialog once the run has lasted long enough, refreshes it at a limited
 * rate, lets Qt deliver events and turns a pressed cancel button into ERunCancelled. The
 * destructor clears the pointer and deletes the dialog, so leaving by that exception closes the
 * window too.
 */
#include "ui/progress_window.h"

#include <QApplication>

namespace {

constexpr qint64 kUpdateEveryMs = 50;  // how often the window takes its events

}  // namespace

// Minutes are padded to two digits only after an hour: 3599 gives "59:59", 3600 gives "1:00:00".
QString DurationText(qint64 seconds) {
  const qint64 h = seconds / 3600;
  const qint64 m = seconds / 60 % 60;
  const qint64 s = seconds % 60;
  const QString mm_ss = QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
  if (h == 0) return mm_ss;
  return QStringLiteral("%1:%2:%3")
      .arg(h)
      .arg(m, 2, 10, QLatin1Char('0'))
      .arg(s, 2, 10, QLatin1Char('0'));
}

ProgressWindow::ProgressWindow(QWidget* owner, int ntests, RunProgress*& slot)
    : owner_(owner), ntests_(ntests), slot_(slot) {
  clock_.start();
  slot_ = this;
}

ProgressWindow::~ProgressWindow() {
  // Cleared first, so that nothing can reach this object through the slot once it is gone.
  slot_ = nullptr;
  delete dialog_;
}

void ProgressWindow::Step(int trials_done) {
  const qint64 elapsed = clock_.elapsed();
  if (!dialog_) {
    if (elapsed < kShowAfterMs) return;
    Show();
  } else if (elapsed - last_update_ms_ < kUpdateEveryMs) {
    return;
  }
  last_update_ms_ = elapsed;
  Update(trials_done, elapsed);
  // The run occupies the thread that handles events; without this call the cancel button would not
  // respond.
  QApplication::processEvents();
  if (dialog_->wasCanceled()) throw ERunCancelled();
}

QProgressDialog* NewProgressDialog(QWidget* owner, int maximum) {
  auto* dialog = new QProgressDialog(owner);
  dialog->setObjectName(QStringLiteral("form_progress"));
  dialog->setWindowTitle(QStringLiteral("Расчёт"));
  dialog->setCancelButtonText(QStringLiteral("Отмена"));
  dialog->setAccessibleName(QStringLiteral("Ход расчёта"));
  dialog->setWindowModality(Qt::ApplicationModal);
  // Reaching the maximum must not reset or hide the dialog; the code that created it decides when
  // it goes.
  dialog->setAutoReset(false);
  dialog->setAutoClose(false);
  dialog->setMinimumDuration(0);
  dialog->setRange(0, maximum);
  // Esc rejects the dialog, which by itself would only hide it.
  QObject::connect(dialog, &QDialog::rejected, dialog, &QProgressDialog::cancel);
  dialog->setMinimumWidth(320);
  dialog->show();
  return dialog;
}

void ProgressWindow::Show() {
  dialog_ = NewProgressDialog(owner_, ntests_);
}

void ProgressWindow::Update(int trials_done, qint64 elapsed_ms) {
  QString text = QStringLiteral("Выполнено опытов: %1 из %2\nПрошло: %3")
                     .arg(trials_done)
                     .arg(ntests_)
                     .arg(DurationText(elapsed_ms / 1000));
  if (trials_done > 0) {
    // Assumes the remaining trials go at the average pace so far: 200 of 1000 done in 3000 ms
    // leaves 3000 * 800 / 200 = 12000 ms. The branch above keeps zero out of the divisor.
    const double left_ms = static_cast<double>(elapsed_ms) * (ntests_ - trials_done) / trials_done;
    text += QStringLiteral("\nОсталось: около %1")
                .arg(DurationText(static_cast<qint64>(left_ms / 1000 + 0.5)));
  } else {
    text += QStringLiteral("\nОсталось: пока неизвестно");
  }
  dialog_->setLabelText(text);
  dialog_->setValue(trials_done);
}
