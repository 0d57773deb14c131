/*
 * Turns a share into a colour by blending two neighbouring steps of an eight-step palette, and
 * chooses the ink for a fill by its weighted brightness.
 */
#include "ui/importance_tint.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// ColorBrewer "Purples", light to dark.
const QColor kScale[] = {{242, 240, 247}, {218, 218, 235}, {188, 189, 220}, {158, 154, 200},
                         {128, 125, 186}, {106, 81, 163},  {84, 39, 143},   {63, 0, 125}};

}  // namespace

QColor ImportanceTint(double share) {
  const int last = static_cast<int>(std::size(kScale)) - 1;
  // NaN is replaced first, since clamp would let it through to the integer cast. A share of 0.5
  // gives 3.5, halfway between entries 3 and 4.
  const double at = std::clamp(std::isnan(share) ? 0.0 : share, 0.0, 1.0) * last;
  // The cap keeps low + 1 inside the palette: share 1 gives low 6 and f 1, exactly the last
  // colour.
  const int low = std::min(static_cast<int>(at), last - 1);
  const double f = at - low;
  const QColor& a = kScale[low];
  const QColor& b = kScale[low + 1];
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * f),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * f),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * f));
}

QColor InkOn(const QColor& fill) {
  const double luminance = 0.2126 * fill.redF() + 0.7152 * fill.greenF() + 0.0722 * fill.blueF();
  return luminance < 0.45 ? QColor(Qt::white) : QColor(40, 40, 40);
}
