// How long a test waits for a window to come up: far beyond what it takes, so that
// the wait also holds on a loaded machine; a window that never comes fails there.
#pragma once

constexpr int kWindowWaitMs = 30000;
