#include "tests/support/file_dialog_driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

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
  QPointer<QFileDialog> answered;  // its Enter is on its way
  QTimer watcher;
  watcher.setInterval(5);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      if (dialog == answered) return;
      ++run.dialogs;
      run.title = dialog->windowTitle();
      run.filters = dialog->nameFilters();
      run.save_mode = dialog->acceptMode() == QFileDialog::AcceptSave;
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name) run.proposed_name = name->text();
      run.folder = dialog->directory().absolutePath();
      if (path.isEmpty() || !name) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
      }
      if (!filter.isEmpty()) ChooseFilter(dialog, filter);
      // Set rather than typed: the completer's popup would take the Enter. A file the
      // dialog selected in its list is dropped first, as typing a name drops it.
      if (auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView")))
        list->clearSelection();
      name->setText(path);
      // Pressed from the event loop, so that this watcher can answer the question
      // whether to replace an existing file, which the Enter opens.
      answered = dialog;
      QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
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
    QAbstractButton* answer = box->button(QMessageBox::Ok);
    for (QAbstractButton* button : box->buttons())  // a question is answered "Да"
      if (!answer && box->buttonRole(button) == QMessageBox::YesRole) answer = button;
    QTest::mouseClick(answer, Qt::LeftButton);
  });
  watcher.start();
  action();
  QApplication::processEvents();
  watcher.stop();
  return run;
}
