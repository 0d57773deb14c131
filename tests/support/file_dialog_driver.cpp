#include "tests/support/file_dialog_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// A dialog still open after this long is stuck (a path it will not take): the test
// fails, and the dialogs are closed so that the action returns.
constexpr int kDeadlineMs = 30000;

bool InsideFileDialog(const QWidget* widget) {
  for (const QObject* o = widget->parent(); o; o = o->parent())
    if (qobject_cast<const QFileDialog*>(o)) return true;
  return false;
}

// Down arrows in the file type list until the filter is the current one.
void ChooseFilter(QFileDialog* dialog, const QString& filter) {
  auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  if (!types) return;
  types->setFocus();
  QTest::keyClick(types, Qt::Key_Home);
  for (int i = 0; i < types->count() && types->currentText() != filter; ++i)
    QTest::keyClick(types, Qt::Key_Down);
}

}  // namespace

FileDialogRun AnswerFileDialog(const QString& path, const std::function<void()>& action) {
  return AnswerFileDialog(path, QString(), action);
}

FileDialogRun AnswerFileDialog(const QString& path, const QString& filter,
                               const std::function<void()>& action) {
  FileDialogRun run;
  QTimer watcher;
  watcher.setInterval(5);
  const QDeadlineTimer deadline(kDeadlineMs);
  bool stuck = false;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (deadline.hasExpired()) {
      if (!stuck)
        ADD_FAILURE() << "a dialog is still open after " << kDeadlineMs / 1000
                      << " s: " << modal->windowTitle().toStdString() << " (path "
                      << path.toStdString() << ")";
      stuck = true;
      modal->close();
      return;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      ++run.dialogs;
      run.title = dialog->windowTitle();
      run.filters = dialog->nameFilters();
      run.save_mode = dialog->acceptMode() == QFileDialog::AcceptSave;
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name) run.proposed_name = name->text();
      if (path.isEmpty() || !name) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
      }
      if (!filter.isEmpty()) ChooseFilter(dialog, filter);
      // Set rather than typed: the completer's popup would take the Enter.
      name->setText(path);
      QTest::keyClick(name, Qt::Key_Return);
      return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return;
    if (InsideFileDialog(box)) {  // replace the existing file
      QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
      return;
    }
    run.boxes.push_back(
        {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())});
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  watcher.start();
  action();
  QApplication::processEvents();
  watcher.stop();
  return run;
}
