// The report's pictures, recorded as SVG from the windows' own drawing code.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <functional>

class QCustomPlot;
class QPaintDevice;

// What `paint` draws on a device `size` CSS pixels large (96 per inch), as SVG.
QByteArray Svg(QSizeF size, const std::function<void(QPaintDevice&)>& paint);
// The chart drawn as at `drawn` pixels (its own layout at that size), scaled to `shown`.
QByteArray ChartSvg(QCustomPlot& chart, QSize drawn, QSizeF shown);
// `size` scaled down to at most `width` wide, keeping its shape.
QSizeF FitWidth(QSizeF size, double width);
