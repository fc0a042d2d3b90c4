// Running the calling thread's message loop in tests, with a reaper: a bounded wait that fails
// the test instead of hanging.
#pragma once

#include <chrono>
#include <functional>

// Dispatches messages until `done` holds. When it does not within `limit`, the test fails and
// false comes back. WM_QUIT ends the wait early (posted again for the caller).
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Dispatches whatever is there now, without waiting.
void PumpPending();
