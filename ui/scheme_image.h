// The scheme's picture written to a file: PNG, or the vector format for a name ending
// in its suffix. Raises Exception when the file cannot be written.
#pragma once

#include <QString>

class QGraphicsScene;

void SaveSchemeImage(QGraphicsScene& scene, const QString& file_name);

// The vector format beside PNG: "svg" where Qt SVG is built, "pdf" (Qt Gui writes it)
// where it is not, as on Windows.
QString SchemeVectorSuffix();
