// Process-wide values, each read and written whole.
#include "webproxy/proxy_state.h"

#include <atomic>

#include "webproxy/proxy_prefs.h"

namespace {
// Two independent values, each atomic, so threads may read or set either without a lock; no order
// between the two is promised.
std::atomic<int> serverPort{-1};
std::atomic<uint32_t> lastPageMode{kPageModeUntranslated};
}  // namespace

int ServerPort() { return serverPort; }
void SetServerPort(int port) { serverPort = port; }
uint32_t LastPageMode() { return lastPageMode; }
void SetLastPageMode(uint32_t mode) { lastPageMode = mode; }
