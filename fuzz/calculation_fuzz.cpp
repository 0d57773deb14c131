// A whole Calculate command on an arbitrary connection matrix, intensities and
// parameters: it ends, writes nothing outside its tables, and either fills the
// results and the chart or raises the one error its input calls for.
//
// Input bytes, in order (missing bytes read as 0): 4 bytes seed of the random source;
// restoration flag; start node; end node; trial count code; 2 bytes interval count;
// restoration intensity code; 100 matrix entries, row by row; 10 node intensity codes;
// the link intensity code.
#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "app/mfUnit.h"
#include "calc/trials.h"
#include "fuzz/fuzz_check.h"
#include "platform/convert.h"
#include "platform/crt.h"
#include "tests/support/probe.h"
#include "tests/support/simple_paths.h"

namespace {

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Positive intensities lie in [0.01, 100]: with the restoration intensity at most
// 0.005, a step then removes an element with a chance of at least 2/3, and no failure
// interval comes near the redraw limit, so a trial ends after a few dozen steps. The
// codes above 239 give the values that the trials treat specially.
constexpr double kLowRate = 0.01;
constexpr double kHighRate = 100;

// Codes 240 to 245: zero, negative, one so small that the failure draw is redrawn
// until it turns negative, one whose sum with another overflows, a very large one.
constexpr double kSpecialRates[] = {0, -0.001, -1, 1e-300, 1e308, 1e300};
constexpr int kFirstSpecial = 240;

double Rate(std::uint8_t code) {
  if (code < kFirstSpecial) return kLowRate * std::pow(kHighRate / kLowRate, code / 239.0);
  if (code < kFirstSpecial + 6) return kSpecialRates[code - kFirstSpecial];
  return 1;
}

bool Ordinary(double rate) {
  return rate >= kLowRate && rate <= kHighRate;
}

int MatrixEntry(std::uint8_t code) {
  const int kind = code % 16;
  if (kind < 8) return 0;
  if (kind < 14) return 1;
  return kind == 14 ? 2 : -1;
}

constexpr int kTrialCounts[] = {1, 2, 3, 1, 0, -3, kMaxTrials + 1, 2};
constexpr double kRepairSpeeds[] = {0.001, 0.0001, 0.005, 0.02, 0, -1, 0.003, 1e-7};
constexpr double kUntouched = -12345.678;  // what bar_values hold before the run

struct Input {
  std::uint32_t seed = 0;
  bool restoration = false;
  int jstart = 0;
  int jend = 0;
  int ntests = 0;
  int nbars = 0;
  double repair_speed = 0;
};

Input Decode(Bytes& bytes) {
  Input in;
  for (int i = 0; i < 4; ++i) in.seed = in.seed << 8 | bytes.Next();
  in.restoration = bytes.Next() & 1;
  in.jstart = bytes.Next() % kNodeCount;
  in.jend = bytes.Next() % kNodeCount;
  in.ntests = kTrialCounts[bytes.Next() % 8];
  const int wide = bytes.Next() | bytes.Next() << 8;
  in.nbars = wide % (kMaxBars + 6) - 3;  // -3 to 502
  in.repair_speed = kRepairSpeeds[bytes.Next() % 8];
  for (auto& row : connectivity)
    for (int& entry : row) entry = MatrixEntry(bytes.Next());
  for (double& rate : node_rates) rate = Rate(bytes.Next());
  link_rate = Rate(bytes.Next());
  return in;
}

// What the run must end in, worked out from the input alone: the one error named,
// or else results (or, where `math_error_allowed`, a floating-point error).
struct Verdict {
  const std::type_info* error = nullptr;
  const char* why = "";
  bool math_error_allowed = false;
  bool read_done = true;  // the parameters were stored
  bool simulated = true;  // the trials started on this input's matrix
};

Verdict Expected(const Input& in) {
  if (in.ntests > kMaxTrials || in.nbars < 0 || in.nbars >= kMaxBars)
    return {&typeid(EConvertError), "count not refused at the read", false, false, false};
  const auto paths = SimplePaths(connectivity, in.jstart, in.jend, kMaxPaths + 1);
  if (paths.size() > kMaxPaths)
    return {&typeid(ETooManyPaths), "145th path not refused", false, true, false};
  const auto items = DefinedFailureItems(paths, connectivity, node_rates, link_rate);
  if (items.size() > kMaxFailureItems)
    return {&typeid(ETooManyFailureItems), "46th item not refused"};
  bool negative = link_rate < 0 && !paths.empty();  // every path has a link
  for (const ItemRecord& item : items) negative = negative || item.rate < 0;
  if (negative) return {&typeid(ENegativeRate), "negative intensity not refused"};
  if (paths.empty() || in.ntests < 1)
    return {&typeid(EInvalidOp), "no path or no trial, yet no 0/0"};
  bool ordinary = in.nbars >= 1 && Ordinary(link_rate);
  for (const NodePath& path : paths)
    for (int n : path) ordinary = ordinary && Ordinary(node_rates[n]);
  return {nullptr, "", !ordinary};
}

// Rows 0..K-1 distinct nodes then -1, every later row all -1.
bool WellFormed(const PathTable& table) {
  bool ended = false;
  for (const auto& row : table) {
    ended = ended || row[0] == -1;
    unsigned seen = 0;
    bool gap = false;
    for (int slot : row) {
      if (slot == -1) {
        gap = true;
        continue;
      }
      if (ended || gap || slot < 0 || slot >= kNodeCount || (seen & 1u << slot)) return false;
      seen |= 1u << slot;
    }
  }
  return true;
}

int math_error_reports = 0;
void CountMathError(const char*, const char*) {
  ++math_error_reports;
}

TForm1* form = nullptr;

// `simulated`: the run got as far as the trials, which damage copies of this matrix.
void CheckTables(TForm1Probe& probe, const ConnMatrix& matrix, bool simulated, int nbars_after) {
  FUZZ_CHECK(WellFormed(probe.paths()), "path table out of shape");
  FUZZ_CHECK(WellFormed(probe.saved_paths()), "saved path table out of shape");
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c) {
      const int entry = probe.work_matrix()[r][c];
      FUZZ_CHECK(!simulated || entry == 0 || entry == matrix[r][c], "work matrix gained an entry");
      FUZZ_CHECK(connectivity[r][c] == matrix[r][c], "the run changed the network");
      FUZZ_CHECK(probe.link_listed()[r][c] == 0 || (probe.link_listed()[r][c] == 1 && r > c),
                 "link mark outside the entries below the diagonal");
    }
  for (int flag : probe.node_listed()) FUZZ_CHECK(flag == 0 || flag == 1, "node mark not 0/1");
  for (int k = std::max(nbars_after + 1, 0); k < kMaxBars; ++k)
    FUZZ_CHECK(probe.bar_values()[k] == kUntouched, "bar height written beyond the intervals");
}

void CheckResults(TForm1Probe& probe, int nbars) {
  const double tolerance = 1e-9 * std::max({1.0, std::fabs(probe.Tmax()), std::fabs(probe.Tc())});
  FUZZ_CHECK(std::isfinite(probe.Tc()) && std::isfinite(probe.Tmax()), "results not finite");
  FUZZ_CHECK(probe.Tc() <= probe.Tmax() + tolerance, "mean above the longest time");
  FUZZ_CHECK(probe.Tmin() >= 0, "negative Tmin shown");
  FUZZ_CHECK(probe.paths() == probe.saved_paths(), "paths not put back");
  FUZZ_CHECK(form->text_Tc->Text() == FloatToStr(probe.Tc()), "Tc not shown");
  FUZZ_CHECK(form->text_Tmax->Text() == FloatToStr(probe.Tmax()), "Tmax not shown");
  FUZZ_CHECK(form->bgChart->Series(0)->Count() == nbars, "one bar per interval");
  const int samples = form->bgChart->Series(1)->Count();
  FUZZ_CHECK(samples == 5 * nbars || samples == 5 * nbars + 1, "five curve points per interval");
  FUZZ_CHECK(form->bgChart->BottomAxis()->Maximum() == probe.Tmax(), "axis not at Tmax");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(*argc, *argv);
  DecimalSeparator = QLatin1Char('.');
  report_math_error = CountMathError;
  form = new TForm1(nullptr);  // on the heap, so that a write past its end is caught
  // One ordinary run first, so that the tables hold what a run leaves in them.
  form->edit_ntests->setText(QStringLiteral("10"));
  form->btnModelingClick(form->btnModeling);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  const Input in = Decode(bytes);
  ConnMatrix matrix = connectivity;
  const Verdict expect = Expected(in);

  TForm1Probe probe(*form);
  std::fill(std::begin(probe.bar_values()), std::end(probe.bar_values()), kUntouched);
  random_source.seed(in.seed);
  math_error_reports = 0;
  form->CheckBox1->setChecked(in.restoration);
  form->edit_jstart->setText(IntToStr(in.jstart));
  form->edit_jend->setText(IntToStr(in.jend));
  form->edit_ntests->setText(IntToStr(in.ntests));
  form->edit_nbars->setText(IntToStr(in.nbars));
  form->edit_repair_speed->setText(FloatToStr(in.repair_speed));
  const int nbars_before = probe.nbars();

  const std::type_info* raised = nullptr;
  try {
    form->btnModelingClick(form->btnModeling);
  } catch (const Exception& error) {
    raised = &typeid(error);
  }

  FUZZ_CHECK(form->btnModeling->isEnabled(), "button left disabled");
  CheckTables(probe, matrix, expect.simulated, expect.read_done ? in.nbars : nbars_before);
  // A negative intensity on a path is refused, so no exponent of the curve is positive.
  FUZZ_CHECK(math_error_reports == 0, "exp or ln out of range");

  if (expect.error) {
    FUZZ_CHECK(raised && *raised == *expect.error, expect.why);
    return 0;
  }
  const bool math_error =
      raised && (*raised == typeid(EInvalidOp) || *raised == typeid(EZeroDivide) ||
                 *raised == typeid(EOverflow));
  // Besides, only a run whose every trial ended at a negative time (Tmax 0) has no curve.
  FUZZ_CHECK(!raised || (math_error && (expect.math_error_allowed || probe.Tmax() == 0)),
             "unexpected error");
  if (raised) return 0;
  FUZZ_CHECK(
      TableRows(probe.saved_paths()) ==
          [&] {
            auto paths = SimplePaths(matrix, in.jstart, in.jend);
            std::sort(paths.begin(), paths.end());
            return paths;
          }(),
      "path table differs from the simple paths");
  CheckResults(probe, in.nbars);
  return 0;
}
