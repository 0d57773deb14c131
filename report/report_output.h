// The report written to a file or a printer.
#pragma once

#include <QString>

class QPagedPaintDevice;
class QPrinter;
class ReportDocument;

// A4 portrait with the report's margins.
void SetUpReportPage(QPagedPaintDevice& device);
// PDF, HTML or ODF text by the name's extension (.pdf, .html or .htm, .odt), through a
// temporary file: a file that cannot be written leaves an earlier one as it was.
// Raises Exception saying why.
void SaveReport(ReportDocument& report, const QString& path);
// Raises Exception when the printer fails.
void PrintReport(ReportDocument& report, QPrinter& printer);
