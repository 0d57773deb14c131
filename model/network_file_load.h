// Opening a network file from disk, with the texts the window and the command line
// show when it cannot be read or is refused.
#pragma once

#include "model/network_file.h"

// Reads at most kMaxNetworkFileBytes; raises an Exception "Не удалось открыть сеть из
// файла "<path>": <problem>" and leaves `out` untouched when the file cannot be read
// or is no good network file.
void LoadNetworkFile(const QString& path, const NetworkFileLimits& limits, NetworkFile& out);
