// The scheme's picture written to a file: SVG for a name ending in ".svg", PNG
// otherwise. Raises Exception when the file cannot be written.
#pragma once

#include <QString>

class QGraphicsScene;

void SaveSchemeImage(QGraphicsScene& scene, const QString& file_name);
