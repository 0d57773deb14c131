// The table of the draws' logarithms against libquadmath's logq, an implementation
// independent of the generator's series: every value must be the double nearest to
// the exact logarithm of the argument the trials form.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "calc/draw_log.h"
#include "calc/trials.h"

namespace {

__extension__ using Quad = __float128;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

Quad Abs(Quad q) {
  return q < 0 ? -q : q;
}

TEST(DrawLogTest, ArgumentIsTheOneTheTrialsForm) {
  for (int draw = 0; draw < kDrawCount; ++draw)
    ASSERT_EQ(DrawArgument(draw), (draw + 0.00001) * kDrawScale) << "draw " << draw;
}

TEST(DrawLogTest, EveryValueIsTheNearestDoubleToTheLogarithm) {
  for (int draw = 0; draw < kDrawCount; ++draw) {
    const Quad exact = logq(Quad(DrawArgument(draw)));
    const double value = DrawLog(draw);
    const double above = std::nextafter(value, kInfinity);
    const double below = std::nextafter(value, -kInfinity);
    // Within half a unit of value's last place on both sides; the oracle's own error
    // (a few units of 2^-113) must leave the decision clear.
    const Quad error = Abs(exact - Quad(value));
    ASSERT_LT(error, Abs(Quad(above) - Quad(value)) / 2) << "draw " << draw;
    ASSERT_LT(error, Abs(Quad(value) - Quad(below)) / 2) << "draw " << draw;
    ASSERT_GT(Abs(Quad(above) - Quad(value)) / 2 - error, Abs(exact) * Quad(0x1p-100))
        << "draw " << draw << " too near a midpoint to decide";
  }
}

// The C library's log is nearly correctly rounded: never more than one unit apart.
TEST(DrawLogTest, CLibraryLogIsAtMostOneUnitApart) {
  int differing = 0;
  for (int draw = 0; draw < kDrawCount; ++draw) {
    const double value = DrawLog(draw);
    const double library = std::log(DrawArgument(draw));
    if (library == value) continue;
    ++differing;
    EXPECT_TRUE(library == std::nextafter(value, kInfinity) ||
                library == std::nextafter(value, -kInfinity))
        << "draw " << draw << ": " << library << " against " << value;
  }
  RecordProperty("differing", differing);
  std::printf("the C library's log differs on %d of %d draws\n", differing, kDrawCount);
}

TEST(DrawLogTest, EndsOfTheRange) {
  EXPECT_LT(DrawLog(0), DrawLog(1));
  EXPECT_GT(DrawLog(kDrawCount - 1), 0.0);  // x = 1.0000000003 just above 1
  // ln(1 + d) = d - d^2/2 + ..., d about 3e-10.
  EXPECT_NEAR(DrawLog(kDrawCount - 1), DrawArgument(kDrawCount - 1) - 1, 1e-19);
  EXPECT_NEAR(DrawLog(0), std::log(0.00001) - std::log(32767.0), 1e-14);
}

}  // namespace
