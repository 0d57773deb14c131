// The network file: the network tables and the parameter fields as a JSON document
// ("format": "velmarin-network", "version": 1). Reading checks the whole document and
// gives either all of it or the first problem found.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "calc/element_choice.h"
#include "model/network.h"
#include "model/repair_intensities.h"

// Files larger than this are refused before they are parsed.
constexpr qint64 kMaxNetworkFileBytes = 1024 * 1024;

struct NetworkParameters {
  int start = 0;
  int end = 0;
  int trials = 0;
  int intervals = 0;
  bool restoration = false;
  double restoration_intensity = 0;
  // Optional keys: the random state runs start from (none: from the clock), and how a
  // step picks the failing element (absent: the list walk).
  std::optional<std::uint32_t> seed;
  ElementChoice element_choice = ElementChoice::kList;
};

struct NetworkFile {
  ConnMatrix connectivity = {};
  double node_intensities[kNodeCount] = {};
  double link_intensity = 0;
  NetworkParameters parameters;
  // Optional key "repair_intensities": an object from element name ("узел 3",
  // "связь 2-1") to a finite number ≥ 0, written only when some element has its own;
  // `all` is not part of the file.
  RepairIntensities repair;
};

// The ranges a file's counts must lie in: those the parameter fields accept.
struct NetworkFileLimits {
  int max_trials = 0;
  int max_intervals = 0;
};

// UTF-8 JSON; every double is written so that reading it gives it back bit for bit.
QByteArray WriteNetworkFile(const NetworkFile& file);

// An empty text when `bytes` is a good file (then `out` holds it); otherwise the first
// problem, e.g. "connectivity[3][7]: ожидается целое число", and `out` is untouched.
QString ReadNetworkFile(const QByteArray& bytes, const NetworkFileLimits& limits, NetworkFile& out);
