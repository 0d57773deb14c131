#include "platform/file_dialog.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {

// "png" from "Изображение PNG (*.png)"; empty for "(*)".
QString FilterSuffix(const QString& filter) {
  static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^ )]+)"));
  const QRegularExpressionMatch match = pattern.match(filter);
  return match.hasMatch() ? match.captured(1) : QString();
}

QString Ask(QWidget* parent, const QString& title, const QString& filters,
            QFileDialog::AcceptMode mode, const QString& proposed_name) {
  QFileDialog dialog(parent, title, proposed_name, filters);
  dialog.setObjectName(QStringLiteral("FileDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  if (mode == QFileDialog::AcceptSave) {
    dialog.setDefaultSuffix(FilterSuffix(filters.section(QStringLiteral(";;"), 0, 0)));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterSuffix(filter)); });
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace

QString AskFileToOpen(QWidget* parent, const QString& title, const QString& filters) {
  return Ask(parent, title, filters, QFileDialog::AcceptOpen, QString());
}

QString AskFileToSave(QWidget* parent, const QString& title, const QString& filters,
                      const QString& proposed_name) {
  return Ask(parent, title, filters, QFileDialog::AcceptSave, proposed_name);
}
