/*
 * Places the tooltip at the control's lower left corner in screen coordinates and reads the note
 * back from QToolTip's application-wide state.
 */
#include "platform/hint.h"

#include <QToolTip>
#include <QWidget>

namespace {

constexpr int kHintMilliseconds = 2000;

}  // namespace

void ShowHint(QWidget* control, const QString& text) {
  const QPoint below = control->mapToGlobal(QPoint(0, control->height()));
  QToolTip::showText(below, text, control, QRect(), kHintMilliseconds);
}

QString ShownHint() {
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}
