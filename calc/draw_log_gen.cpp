// Writes the table of ln((draw + 0.00001) * kDrawScale) for every draw of the random
// source, each value the double nearest to the exact logarithm of that double argument.
// The logarithm is summed in quadruple precision (113 bits) as e ln 2 + 2 atanh(z); a
// value whose quadruple sum lies too near a midpoint between two doubles to round
// safely stops the generator.
#include <cmath>
#include <cstdio>

#include "calc/draw_log.h"

namespace {

__extension__ using Quad = __float128;

// 2 atanh(z) = 2 (z + z^3/3 + z^5/5 + ...), |z| < 0.35.
Quad TwiceAtanh(Quad z) {
  const Quad z2 = z * z;
  Quad power = z;
  Quad sum = 0;
  for (int k = 1; k < 200; k += 2) {
    const Quad term = power / k;
    sum += term;
    if (term == 0 || (term < 0 ? -term : term) < (sum < 0 ? -sum : sum) * Quad(1e-40)) break;
    power *= z2;
  }
  return 2 * sum;
}

Quad Ln(double x) {
  static const Quad ln2 = TwiceAtanh(Quad(1) / 3);
  int e = 0;
  double m = std::frexp(x, &e);  // x = m 2^e, m in [0.5, 1)
  if (m < 0.70710678118654752) {
    m *= 2;
    --e;
  }
  const Quad q = m;
  return e * ln2 + TwiceAtanh((q - 1) / (q + 1));
}

// The double nearest to q, or false when q lies within 2^-100 |q| of a midpoint.
bool RoundSafely(Quad q, double& nearest) {
  nearest = static_cast<double>(q);
  const double neighbour = std::nextafter(nearest, Quad(nearest) < q ? 1e300 : -1e300);
  const Quad midpoint = (Quad(nearest) + Quad(neighbour)) / 2;
  const Quad gap = q > midpoint ? q - midpoint : midpoint - q;
  const Quad magnitude = q < 0 ? -q : q;
  return gap > magnitude * Quad(0x1p-100);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_log_gen OUTPUT.cpp\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "// Made by draw_log_gen.\n#include \"calc/draw_log.h\"\n\n");
  std::fprintf(out, "const double kDrawLogs[kDrawCount] = {\n");
  for (int draw = 0; draw < kDrawCount; ++draw) {
    double value = 0;
    if (!RoundSafely(Ln(DrawArgument(draw)), value)) {
      std::fprintf(stderr, "draw_log_gen: ln of draw %d does not round safely\n", draw);
      std::fclose(out);
      std::remove(argv[1]);
      return 1;
    }
    std::fprintf(out, "    %a,\n", value);
  }
  std::fprintf(out, "};\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
