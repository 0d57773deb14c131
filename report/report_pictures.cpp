/*
 * Records drawing code into bytes and replays them later, scaled into a target rectangle. Svg and
 * PictureRenderer exist in two builds with one interface but different bytes, so a recording must
 * be read by the same build that made it.
 */
#include "report/report_pictures.h"

#include <qcustomplot.h>
#include <QBuffer>
#include <QDataStream>
#include <QPainter>
#include <QPicture>
#ifdef VELMARIN_SVG
#include <QSvgGenerator>
#include <QSvgRenderer>
#endif

#ifdef VELMARIN_SVG
struct PictureRenderer::Recorded {
  QSvgRenderer svg;
};

PictureRenderer::PictureRenderer(const QByteArray& recorded)
    : recorded_(std::make_unique<Recorded>()) {
  recorded_->svg.load(recorded);
}

void PictureRenderer::Render(QPainter* painter, const QRectF& target) const {
  recorded_->svg.render(painter, target);
}

QByteArray Svg(QSizeF size, const std::function<void(QPaintDevice&)>& paint) {
  QByteArray svg;
  QBuffer buffer(&svg);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setResolution(96);
  generator.setSize(size.toSize());
  // The size above is rounded to whole pixels; the view box keeps the exact one, in whose units
  // `paint` draws.
  generator.setViewBox(QRectF(QPointF(0, 0), size));
  // The generator writes its output when the painter ends, so `paint` must have ended its painter
  // by the time it returns.
  paint(generator);
  return svg;
}
#else
// The painter commands with the size they were drawn for, replayed scaled.
struct PictureRenderer::Recorded {
  QPicture picture;
  QSizeF size;
};

PictureRenderer::PictureRenderer(const QByteArray& recorded)
    : recorded_(std::make_unique<Recorded>()) {
  QDataStream in(recorded);
  QByteArray data;
  in >> recorded_->size >> data;
  // The picture copies the bytes, so the local array may go.
  recorded_->picture.setData(data.constData(), static_cast<uint>(data.size()));
}

void PictureRenderer::Render(QPainter* painter, const QRectF& target) const {
  const QSizeF size = recorded_->size;
  // An empty size would make the scale below divide by zero.
  if (size.isEmpty()) return;
  painter->save();
  painter->translate(target.topLeft());
  painter->scale(target.width() / size.width(), target.height() / size.height());
  painter->drawPicture(0, 0, recorded_->picture);
  painter->restore();
}

QByteArray Svg(QSizeF size, const std::function<void(QPaintDevice&)>& paint) {
  QPicture picture;
  picture.setBoundingRect(QRect(QPoint(0, 0), size.toSize()));
  paint(picture);
  QByteArray recorded;
  QDataStream out(&recorded, QIODevice::WriteOnly);
  out << size << QByteArray(picture.data(), static_cast<qsizetype>(picture.size()));
  return recorded;
}
#endif

// Defined here because Recorded is an incomplete type in the header, and unique_ptr needs the full
// one to delete it.
PictureRenderer::~PictureRenderer() = default;

QByteArray ChartSvg(QCustomPlot& chart, QSize drawn, QSizeF shown) {
  return Svg(shown, [&](QPaintDevice& device) {
    QCPPainter painter(&device);
    // Every pen at least one pixel of the drawing wide, nothing cached as a bitmap.
    painter.setMode(QCPPainter::pmVectorized);
    // setMode adds a flag to those already set, so both modes hold.
    painter.setMode(QCPPainter::pmNonCosmetic);
    // The chart lays itself out for `drawn` and shrinks as a whole, text included: 1240 by 600
    // shown at 620 by 300 gives a scale of 0.5.
    painter.scale(shown.width() / drawn.width(), shown.height() / drawn.height());
    chart.toPainter(&painter, drawn.width(), drawn.height());
  });
}

QSizeF FitWidth(QSizeF size, double width) {
  // A size that already fits is not enlarged, and a zero width never reaches the division.
  if (size.width() <= width || size.width() <= 0) return size;
  return size * (width / size.width());
}
