/*
 * A repeating timer fires inside the event loop a modal box runs while action() is blocked, so
 * boxes are recorded and closed in the order they appear, and action() can then return.
 */
#include "tests/support/error_box_capture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

std::vector<CapturedBox> CaptureBoxes(const std::function<void()>& action) {
  std::vector<CapturedBox> boxes;
  QTimer watcher;
  watcher.setInterval(5);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    boxes.push_back(
        {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())});
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    // Without an OK button the box is rejected; left open, it would keep action() waiting.
    if (ok)
      QTest::mouseClick(ok, Qt::LeftButton);
    else
      box->reject();
  });
  watcher.start();
  action();
  QApplication::processEvents();
  watcher.stop();
  return boxes;
}
