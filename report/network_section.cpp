// 1. The network: its picture as the scheme window draws it, the connection matrix,
// the intensities, the start and end node.
#include <QPainter>

#include "platform/convert.h"
#include "report/report.h"
#include "report/report_pictures.h"
#include "ui/scheme_image.h"
#include "ui/scheme_layout.h"

namespace {

// The picture's width in the report; its height follows from the scheme's proportions.
constexpr double kSchemeWidth = 300;

void Scheme(const ReportInput& input, ReportDocument& report) {
  const AnalysisInput& n = input.network;
  // One factor for both sides keeps the proportions: a scheme of 600 by 400 would become 300 by
  // 200.
  const QSizeF size = SchemeRect().size() * (kSchemeWidth / SchemeRect().width());
  // The painter lives only inside the callback, so painting has ended before Svg uses the result.
  // A null tint is passed when the input is not tinted.
  report.Picture(QStringLiteral("scheme.png"), size, Svg(size, [&](QPaintDevice& device) {
                   QPainter painter(&device);
                   PaintScheme(painter, QRectF(QPointF(0, 0), size), n.matrix, n.rates, n.start,
                               n.end, input.tinted ? input.tint : nullptr);
                 }));
}

// As the "Таблицы" tab shows it: entry [r][c] in row r, column c.
void Matrix(const ConnMatrix& matrix, ReportDocument& report) {
  QStringList header{QStringLiteral("Из \\ в")};
  // One flag per column, kept in step with the header: the column of row labels is text, the
  // kNodeCount columns after it are numbers.
  std::vector<bool> numeric{false};
  for (int c = 0; c < kNodeCount; ++c) {
    header << IntToStr(c);
    numeric.push_back(true);
  }
  std::vector<QStringList> rows;
  for (int r = 0; r < kNodeCount; ++r) {
    QStringList row{IntToStr(r)};
    // Each direction is read separately, so a matrix that is not symmetric is shown as it is.
    for (int c = 0; c < kNodeCount; ++c) row << IntToStr(matrix[r][c]);
    rows.push_back(row);
  }
  report.Table(header, rows, numeric, 55);
}

// With the tab's digits: 11 decimals for a node, 10 for the links.
void Intensities(const AnalysisInput& n, ReportDocument& report) {
  std::vector<QStringList> rows;
  for (int node = 0; node < kNodeCount; ++node)
    rows.push_back({QStringLiteral("узел %1").arg(node),
                    FloatToStrF(n.rates[node], TFloatFormat::ffFixed, 10, 11)});
  // All links share one intensity, so a single row stands for them.
  rows.push_back(
      {QStringLiteral("каждая связь"), FloatToStrF(n.link_rate, TFloatFormat::ffFixed, 9, 10)});
  report.Table({QStringLiteral("Элемент"), QStringLiteral("Интенсивность отказов")}, rows,
               {false, true}, 50);
}

}  // namespace

// Prints the input as given, with no calculation that could refuse it. Each subheading must
// directly precede its table, since the document is filled in call order.
void NetworkSection(const ReportInput& input, ReportDocument& report) {
  const AnalysisInput& n = input.network;
  report.Heading(QStringLiteral("Сеть"));
  report.Paragraph(QStringLiteral("Десять узлов (0–9), связи по матрице связей. Надёжность "
                                  "оценивается между начальным узлом %1 и конечным узлом %2.")
                       .arg(n.start)
                       .arg(n.end));
  Scheme(input, report);
  report.Subheading(QStringLiteral("Матрица связей"));
  Matrix(n.matrix, report);
  report.Subheading(QStringLiteral("Интенсивности отказов"));
  Intensities(n, report);
}
