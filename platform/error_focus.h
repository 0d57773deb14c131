// The control an error is about gets the focus once the error box has closed: the
// code that reads a control names it, and when an error escapes while it is named,
// the error display focuses it with its text selected.
#pragma once

#include <QPointer>
#include <QWidget>

class TStringGrid;

class FocusOnError {
 public:
  FocusOnError();
  ~FocusOnError();
  FocusOnError(const FocusOnError&) = delete;
  FocusOnError& operator=(const FocusOnError&) = delete;

  // The control read next; a grid with the cell read next.
  void Set(QWidget* control);
  void Set(TStringGrid* grid, int col, int row);

 private:
  QPointer<QWidget> control_;
  int col_ = -1;
  int row_ = -1;
  int uncaught_ = 0;
};

// Forgets a focus left by an error that was not shown.
void ForgetErrorFocus();
// Focuses the control named when the last error escaped, if any, and forgets it.
void FocusFailedControl();
