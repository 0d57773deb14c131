/*
 * Carries the control at fault from the scope an exception leaves to the error display that runs
 * later. The destructor of FocusOnError fills one shared slot during unwinding, and
 * FocusFailedControl empties it.
 */
#include "platform/error_focus.h"

#include <QLineEdit>
#include <exception>

#include "platform/grid.h"

namespace {

struct PendingFocus {
  QPointer<QWidget> control;
  int col = -1;
  int row = -1;
};

PendingFocus pending;

}  // namespace

FocusOnError::FocusOnError() : uncaught_(std::uncaught_exceptions()) {}

FocusOnError::~FocusOnError() {
  if (std::uncaught_exceptions() > uncaught_ && control_) pending = {control_, col_, row_};
}

void FocusOnError::Set(QWidget* control) {
  control_ = control;
  // Drops the cell of a grid named earlier.
  col_ = row_ = -1;
}

void FocusOnError::Set(TStringGrid* grid, int col, int row) {
  control_ = grid;
  col_ = col;
  row_ = row;
}

void ForgetErrorFocus() {
  pending = {};
}

void FocusFailedControl() {
  const PendingFocus target = pending;
  // Emptied before the focus moves, so events set off by the move find no target and this one is
  // used once.
  pending = {};
  if (!target.control || !target.control->isVisible()) return;
  target.control->activateWindow();
  if (auto* grid = qobject_cast<TStringGrid*>(target.control.data())) {
    grid->EditCell(target.col, target.row);
    return;
  }
  target.control->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(target.control.data())) edit->selectAll();
}
