#include "report/report_pictures.h"

#include <qcustomplot.h>
#include <QBuffer>
#include <QSvgGenerator>

QByteArray Svg(QSizeF size, const std::function<void(QPaintDevice&)>& paint) {
  QByteArray svg;
  QBuffer buffer(&svg);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setResolution(96);
  generator.setSize(size.toSize());
  generator.setViewBox(QRectF(QPointF(0, 0), size));
  paint(generator);
  return svg;
}

QByteArray ChartSvg(QCustomPlot& chart, QSize drawn, QSizeF shown) {
  return Svg(shown, [&](QPaintDevice& device) {
    QCPPainter painter(&device);
    // Every pen at least one pixel of the drawing wide, nothing cached as a bitmap.
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNonCosmetic);
    painter.scale(shown.width() / drawn.width(), shown.height() / drawn.height());
    chart.toPainter(&painter, drawn.width(), drawn.height());
  });
}

QSizeF FitWidth(QSizeF size, double width) {
  if (size.width() <= width || size.width() <= 0) return size;
  return size * (width / size.width());
}
