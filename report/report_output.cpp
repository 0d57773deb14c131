/*
 * Sends a finished report to a file or a printer and turns failures into an Exception with a
 * message for the user. PDF goes through the same Paint as printing, page by page, while HTML and
 * ODF are built in memory and written in one piece.
 */
#include "report/report_output.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include "platform/errors.h"
#include "report/report_document.h"

namespace {

[[noreturn]] void FailSave(const QString& path, const QString& why) {
  throw Exception(QStringLiteral("Не удалось сохранить отчёт в файл \"%1\": %2").arg(path, why));
}

void WritePdf(ReportDocument& report, QIODevice& file) {
  QPdfWriter pdf(&file);
  // Has to come before Paint, which takes the page and body size from the device.
  SetUpReportPage(pdf);
  pdf.setTitle(report.Document().metaInformation(QTextDocument::DocumentTitle));
  pdf.setCreator(QStringLiteral("Velmarin"));
  if (!report.Paint(pdf)) throw Exception(QStringLiteral("PDF не записан"));
}

}  // namespace

void SetUpReportPage(QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(20, 15, 15, 12), QPageLayout::Millimeter));
}

void SaveReport(ReportDocument& report, const QString& path) {
  const QString type = QFileInfo(path).suffix().toLower();
  // Checked before the file is opened, so an unknown type touches nothing on disk. The lower case
  // lets ".PDF" through.
  if (type != QLatin1String("pdf") && type != QLatin1String("html") &&
      type != QLatin1String("htm") && type != QLatin1String("odt"))
    FailSave(path, QStringLiteral("тип файла задаётся расширением .pdf, .html или .odt"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) FailSave(path, file.errorString());
  try {
    if (type == QLatin1String("pdf")) {
      WritePdf(report, file);
    } else {
      const QByteArray bytes = type == QLatin1String("odt") ? report.Odt() : report.Html().toUtf8();
      if (file.write(bytes) != bytes.size()) throw Exception(file.errorString());
    }
  } catch (const Exception& failed) {
    file.cancelWriting();
    // The inner exceptions carry the bare reason; the path is added here.
    FailSave(path, failed.Message());
  }
  if (!file.commit()) FailSave(path, file.errorString());
}

// The page layout is used as the printer has it: SetUpReportPage is not called here.
void PrintReport(ReportDocument& report, QPrinter& printer) {
  // Painting may go through while the printer itself has failed, so its state is asked as well.
  if (report.Paint(printer) && printer.printerState() != QPrinter::Error) return;
  const QString name = printer.printerName();
  throw Exception(name.isEmpty()
                      ? QStringLiteral("Не удалось напечатать отчёт")
                      : QStringLiteral("Не удалось напечатать отчёт на принтере «%1»").arg(name));
}
