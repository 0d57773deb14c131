#include "ui/scheme_image.h"

#include <QFile>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "platform/errors.h"
#include "ui/scheme_layout.h"
#include "ui/scheme_view.h"

namespace {

[[noreturn]] void Refuse(const QString& file_name) {
  throw Exception(QStringLiteral("Не удалось сохранить изображение в файл %1").arg(file_name));
}

void SaveSvg(QGraphicsScene& scene, const QString& file_name) {
  QFile file(file_name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Refuse(file_name);
  const QRectF rect = SchemeRect();
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setSize(rect.size().toSize());
  svg.setViewBox(QRectF(QPointF(0, 0), rect.size()));
  svg.setTitle(QStringLiteral("Схема сети"));
  QPainter painter;
  if (!painter.begin(&svg)) Refuse(file_name);
  scene.render(&painter, QRectF(QPointF(0, 0), rect.size()), rect);
  painter.end();
  file.close();
  if (file.error() != QFileDevice::NoError) Refuse(file_name);
}

void SavePng(QGraphicsScene& scene, const QString& file_name) {
  const QRectF rect = SchemeRect();
  constexpr int kScale = 2;
  QImage image((rect.size() * kScale).toSize(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(image.rect()), rect);
  painter.end();
  if (!image.save(file_name, "PNG")) Refuse(file_name);
}

}  // namespace

void SaveSchemeImage(QGraphicsScene& scene, const QString& file_name) {
  if (file_name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
    SaveSvg(scene, file_name);
  else
    SavePng(scene, file_name);
}

void PaintScheme(QPainter& painter, const QRectF& target, const ConnMatrix& matrix,
                 const double (&rates)[kNodeCount], int start, int end, const double* importance) {
  TSchemeView view;
  view.ShowNetwork(matrix, rates, start, end, importance);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  view.scene()->render(&painter, target, SchemeRect());
  painter.restore();
}
