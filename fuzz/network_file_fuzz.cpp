// Any bytes given to the network file reader: it never crashes, refuses with a
// problem text or gives a file whose values lie in their ranges, and a file it gives
// is written and read back unchanged.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "model/network_file.h"

namespace {

const NetworkFileLimits kLimits{20000, 499};

// Doubles compared by value: the JSON reader gives no negative zero.
bool Same(const NetworkFile& a, const NetworkFile& b) {
  for (int i = 0; i < kNodeCount; ++i)
    if (a.node_intensities[i] != b.node_intensities[i]) return false;
  return std::memcmp(&a.connectivity, &b.connectivity, sizeof a.connectivity) == 0 &&
         a.link_intensity == b.link_intensity && a.parameters.start == b.parameters.start &&
         a.parameters.end == b.parameters.end && a.parameters.trials == b.parameters.trials &&
         a.parameters.intervals == b.parameters.intervals &&
         a.parameters.restoration == b.parameters.restoration &&
         a.parameters.restoration_intensity == b.parameters.restoration_intensity;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  NetworkFile file;
  file.link_intensity = -1;
  const QString problem = ReadNetworkFile(bytes, kLimits, file);
  if (!problem.isEmpty()) {
    FUZZ_CHECK(file.link_intensity == -1, "a refused file changed the destination");
    return 0;
  }
  for (const double rate : file.node_intensities) FUZZ_CHECK(std::isfinite(rate), "infinite rate");
  FUZZ_CHECK(std::isfinite(file.link_intensity), "infinite link rate");
  FUZZ_CHECK(std::isfinite(file.parameters.restoration_intensity), "infinite restoration");
  FUZZ_CHECK(file.parameters.start >= 0 && file.parameters.start < kNodeCount, "start node");
  FUZZ_CHECK(file.parameters.end >= 0 && file.parameters.end < kNodeCount, "end node");
  FUZZ_CHECK(file.parameters.trials <= kLimits.max_trials, "too many trials");
  FUZZ_CHECK(file.parameters.intervals >= 0 && file.parameters.intervals <= kLimits.max_intervals,
             "intervals out of range");
  NetworkFile again;
  FUZZ_CHECK(ReadNetworkFile(WriteNetworkFile(file), kLimits, again).isEmpty(),
             "a written file is refused");
  FUZZ_CHECK(Same(file, again), "a written file reads back changed");
  return 0;
}
