// The flag of a session that ended, the same on every platform.
#include "platform/interrupt.h"

#include <atomic>

namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> g_end_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the flag");

}  // namespace

void RequestEndOfInput() { g_end_requested.store(true); }

bool EndOfInputRequested() { return g_end_requested.load(); }
