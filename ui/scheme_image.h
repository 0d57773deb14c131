// The scheme's picture written to a file: SVG for a name ending in ".svg", PNG
// otherwise. Raises Exception when the file cannot be written.
#pragma once

#include <QRectF>
#include <QString>

#include "model/network.h"

class QGraphicsScene;
class QPainter;

void SaveSchemeImage(QGraphicsScene& scene, const QString& file_name);

// Paints the scheme of these tables as the scheme window draws it (no path chosen)
// into `target` of any painter; start or end -1 for none, `importance` as
// TSchemeView::ShowNetwork takes it.
void PaintScheme(QPainter& painter, const QRectF& target, const ConnMatrix& matrix,
                 const double (&rates)[kNodeCount], int start, int end, const double* importance);
