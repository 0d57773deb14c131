// Watches for a top-level window by its objectName while an action runs (a modal window
// blocks inside the action, a modeless one stays after it) and closes it.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Whether a window named `name` was shown during `action` (or is still up after it); it is
// closed once seen.
inline bool WindowShownBy(const QString& name, const std::function<void()>& action) {
  bool seen = false;
  auto close_if_up = [&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->objectName() == name && window->isVisible()) {
        seen = true;
        window->close();
      }
  };
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, close_if_up);
  poll.start();
  action();
  QApplication::processEvents();
  close_if_up();
  return seen;
}
