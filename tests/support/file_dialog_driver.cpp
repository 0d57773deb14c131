#include "tests/support/file_dialog_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

bool InsideFileDialog(const QWidget* widget) {
  for (const QObject* o = widget->parent(); o; o = o->parent())
    if (qobject_cast<const QFileDialog*>(o)) return true;
  return false;
}

}  // namespace

FileDialogRun AnswerFileDialog(const QString& path, const std::function<void()>& action) {
  FileDialogRun run;
  QTimer watcher;
  watcher.setInterval(5);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      ++run.dialogs;
      run.title = dialog->windowTitle();
      run.filters = dialog->nameFilters();
      run.save_mode = dialog->acceptMode() == QFileDialog::AcceptSave;
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (path.isEmpty() || !name) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
      }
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
