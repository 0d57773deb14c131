// The colour scale of the nodes' importance: one hue from light to dark, so that it
// reads the same without colour vision; and the ink that stays readable on it.
#pragma once

#include <QColor>

// share 0 the lightest, 1 the darkest; clamped.
QColor ImportanceTint(double share);
// Dark ink on a light fill, white on a dark one.
QColor InkOn(const QColor& fill);
