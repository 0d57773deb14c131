// Where the scheme places its nodes: on a circle, node 0 at the top, clockwise.
#pragma once

#include <QPointF>
#include <QRectF>
#include <cmath>

constexpr double kNodeRadius = 16;
constexpr double kCircleRadius = 135;

inline QPointF NodeCentre(int node) {
  constexpr double kPi = 3.14159265358979323846;
  const double angle = -kPi / 2 + node * 2 * kPi / 10;
  return {kCircleRadius * std::cos(angle), kCircleRadius * std::sin(angle)};
}

// The picture with room for the loop marks and the legend underneath.
inline QRectF SchemeRect() {
  return {-190, -180, 380, 390};
}
