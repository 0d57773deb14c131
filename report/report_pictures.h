// The report's pictures, recorded from the windows' own drawing code: as SVG where Qt
// SVG is built, as a Qt picture of the same painter commands where it is not (Windows).
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <functional>
#include <memory>

class QCustomPlot;
class QPaintDevice;
class QPainter;

// A recorded picture, drawn into any painter as vectors.
class PictureRenderer {
 public:
  explicit PictureRenderer(const QByteArray& recorded);
  ~PictureRenderer();
  PictureRenderer(const PictureRenderer&) = delete;
  PictureRenderer& operator=(const PictureRenderer&) = delete;
  // The whole picture scaled into `target`.
  void Render(QPainter* painter, const QRectF& target) const;

 private:
  struct Recorded;
  std::unique_ptr<Recorded> recorded_;
};

// What `paint` draws on a device `size` CSS pixels large (96 per inch), recorded.
QByteArray Svg(QSizeF size, const std::function<void(QPaintDevice&)>& paint);
// The chart drawn as at `drawn` pixels (its own layout at that size), scaled to `shown`.
QByteArray ChartSvg(QCustomPlot& chart, QSize drawn, QSizeF shown);
// `size` scaled down to at most `width` wide, keeping its shape.
QSizeF FitWidth(QSizeF size, double width);
