// The scheme's picture written to a file: PNG, or the vector format for a name ending
// in its suffix. Raises Exception when the file cannot be written.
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

// The vector format beside PNG: "svg" where Qt SVG is built, "pdf" (Qt Gui writes it)
// where it is not, as on Windows.
QString SchemeVectorSuffix();
