/*
 * Both entry points run the same modal Qt dialog in a different accept mode. It opens in the
 * folder of the last accepted choice, and when saving it keeps the default suffix in step with the
 * selected filter. Cancelling leaves the remembered folder alone.
 */
#include "platform/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// "png" from "Изображение PNG (*.png)"; empty for "(*)".
QString FilterSuffix(const QString& filter) {
  // Takes what follows "(*." up to a blank or the closing bracket, so "(*.jpg *.jpeg)" gives
  // "jpg".
  static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^ )]+)"));
  const QRegularExpressionMatch match = pattern.match(filter);
  return match.hasMatch() ? match.captured(1) : QString();
}

QString last_folder;  // of the file chosen last, for this run of the program only

QString Ask(QWidget* parent, const QString& title, const QString& filters,
            QFileDialog::AcceptMode mode, const QString& proposed_name) {
  // An absolute proposed name overrides the remembered folder.
  QFileDialog dialog(parent, title, QDir(last_folder).filePath(proposed_name), filters);
  dialog.setObjectName(QStringLiteral("FileDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(mode);
  // Saving has to accept a name that does not exist yet.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  if (mode == QFileDialog::AcceptSave) {
    // filterSelected reports only later choices, so the suffix of the first filter, active at the
    // start, is set here.
    dialog.setDefaultSuffix(FilterSuffix(filters.section(QStringLiteral(";;"), 0, 0)));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterSuffix(filter)); });
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  const QString chosen = dialog.selectedFiles().constFirst();
  last_folder = QFileInfo(chosen).absolutePath();
  return chosen;
}

}  // namespace

QString AskFileToOpen(QWidget* parent, const QString& title, const QString& filters,
                      const QString& proposed_name) {
  return Ask(parent, title, filters, QFileDialog::AcceptOpen, proposed_name);
}

QString AskFileToSave(QWidget* parent, const QString& title, const QString& filters,
                      const QString& proposed_name) {
  return Ask(parent, title, filters, QFileDialog::AcceptSave, proposed_name);
}
