// Answers the file dialog an action opens as a user would: chooses the filter (when
// given) in its file type list, puts the path into its file name field and presses
// Enter (an empty path presses Esc), confirms replacing an existing file, and reads and
// closes the error boxes that follow; a question box before or after it is answered "Да".
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "tests/support/error_box_capture.h"

struct FileDialogRun {
  int dialogs = 0;  // file dialogs seen
  QString title;
  QStringList filters;
  QString proposed_name;  // in the file name field when the dialog opened
  QString folder;         // the dialog's folder when it opened
  bool save_mode = false;
  std::vector<CapturedBox> boxes;
};

FileDialogRun AnswerFileDialog(const QString& path, const std::function<void()>& action);
FileDialogRun AnswerFileDialog(const QString& path, const QString& filter,
                               const std::function<void()>& action);
