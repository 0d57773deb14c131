/*
 * Draws the network scheme into a file or onto a caller's painter. SaveSchemeImage chooses by
 * suffix between PNG and the one vector format of this build, SVG or PDF. Each route renders the
 * same SchemeRect area, so the outputs show the same part of the scene. In the file routes a
 * failure to open, paint or write ends in the exception thrown by Refuse.
 */
#include "ui/scheme_image.h"

#include <QFile>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#ifdef VELMARIN_SVG
#include <QSvgGenerator>
#else
#include <QPdfWriter>
#endif

#include "platform/errors.h"
#include "ui/scheme_layout.h"
#include "ui/scheme_view.h"

namespace {

[[noreturn]] void Refuse(const QString& file_name) {
  throw Exception(QStringLiteral("Не удалось сохранить изображение в файл %1").arg(file_name));
}

#ifdef VELMARIN_SVG
void SaveVector(QGraphicsScene& scene, const QString& file_name) {
  QFile file(file_name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Refuse(file_name);
  const QRectF rect = SchemeRect();
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setSize(rect.size().toSize());
  // The drawing is moved to start at (0, 0), wherever SchemeRect begins in the scene.
  svg.setViewBox(QRectF(QPointF(0, 0), rect.size()));
  svg.setTitle(QStringLiteral("Схема сети"));
  QPainter painter;
  if (!painter.begin(&svg)) Refuse(file_name);
  scene.render(&painter, QRectF(QPointF(0, 0), rect.size()), rect);
  // Painting has to end before the file is closed, because the generator completes its output
  // then.
  painter.end();
  file.close();
  // Checked after close(), since buffered data may fail to reach the disk only at that point.
  if (file.error() != QFileDevice::NoError) Refuse(file_name);
}
#else
// One page the size of the scheme, a point a scene unit.
void SaveVector(QGraphicsScene& scene, const QString& file_name) {
  QFile file(file_name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Refuse(file_name);
  const QRectF rect = SchemeRect();
  QPdfWriter pdf(&file);
  pdf.setTitle(QStringLiteral("Схема сети"));
  pdf.setPageSize(QPageSize(rect.size(), QPageSize::Point));
  // Without margins the paintable width and height used below cover the whole page.
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&pdf)) Refuse(file_name);
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(0, 0, pdf.width(), pdf.height()), rect);
  painter.end();
  file.close();
  if (file.error() != QFileDevice::NoError) Refuse(file_name);
}
#endif

// Draws at twice the scene size: a 600 by 400 scene would give 1200 by 800 pixels.
void SavePng(QGraphicsScene& scene, const QString& file_name) {
  const QRectF rect = SchemeRect();
  constexpr int kScale = 2;
  QImage image((rect.size() * kScale).toSize(), QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels, so the background must be filled before drawing.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(image.rect()), rect);
  painter.end();
  if (!image.save(file_name, "PNG")) Refuse(file_name);
}

}  // namespace

QString SchemeVectorSuffix() {
#ifdef VELMARIN_SVG
  return QStringLiteral("svg");
#else
  return QStringLiteral("pdf");
#endif
}

void SaveSchemeImage(QGraphicsScene& scene, const QString& file_name) {
  // Case is ignored, and any other suffix, or none, gets PNG data.
  if (file_name.endsWith(QLatin1Char('.') + SchemeVectorSuffix(), Qt::CaseInsensitive))
    SaveVector(scene, file_name);
  else
    SavePng(scene, file_name);
}

void PaintScheme(QPainter& painter, const QRectF& target, const ConnMatrix& matrix,
                 const double (&rates)[kNodeCount], int start, int end, const double* importance) {
  // A temporary view that is never shown builds its own scene, so no view on screen is touched. It
  // is still a widget and needs a running QApplication.
  TSchemeView view;
  view.ShowNetwork(matrix, rates, start, end, importance);
  // Saved and restored so that the render hint doesn't leak into the caller's further painting.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  view.scene()->render(&painter, target, SchemeRect());
  painter.restore();
}
