// The exact analysis window as a user meets it: opened by the real key or menu command
// (any action that ends with the window shown), found, closed with Esc. The window is
// not modal and there is one of it per main window.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "ui/analysis_window.h"

// The analysis window while it is shown, else null.
inline Tform_analysis* ShownAnalysisWindow() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == QLatin1String("form_analysis") && window->isVisible())
      return static_cast<Tform_analysis*>(window);
  return nullptr;
}

// Runs `open` and returns the window it showed, or null when none came up.
inline Tform_analysis* OpenAnalysisWindow(const std::function<void()>& open) {
  open();
  const bool shown = QTest::qWaitFor([] { return ShownAnalysisWindow() != nullptr; }, 300);
  return shown ? ShownAnalysisWindow() : nullptr;
}

// Esc where the focus is in the window, as a user closes it; whether it went.
inline bool CloseAnalysisWindow(Tform_analysis& window) {
  QWidget* focus = window.focusWidget();
  QTest::keyClick(focus && focus->window() == &window ? focus : &window, Qt::Key_Escape);
  return !window.isVisible();
}

// Opens the window by `open`, runs `inside` with it and closes it; whether it opened.
inline bool WithAnalysisWindow(const std::function<void()>& open,
                               const std::function<void(Tform_analysis&)>& inside) {
  Tform_analysis* window = OpenAnalysisWindow(open);
  if (!window) return false;
  inside(*window);
  if (!CloseAnalysisWindow(*window)) {
    ADD_FAILURE() << "Esc left the analysis window open";
    window->close();
  }
  return true;
}
