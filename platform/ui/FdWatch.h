// Watching file descriptors from a thread's message loop.
// The sockets layer registers its descriptors here; the loop polls them together with
// its wake-up descriptor, timers and display events, and calls the handlers on the
// thread that registered them.
#pragma once

#include <functional>

enum : unsigned { FdRead = 1, FdWrite = 2, FdError = 4, FdHangup = 8 };

using FdHandler = std::function<void(unsigned ready)>;

// Watches a descriptor from the calling thread's message loop (also inside nested modal loops).
// Handlers run one at a time from GetMessage/PeekMessage/modal loops; FdError and FdHangup are
// reported whether asked for or not, as poll() does. A watch is not polled while its own handler
// runs (say, inside a message box it opened), so a handler is never re-entered.
// Returns 0 for a negative descriptor or an empty handler.
int WatchFd(int fd, unsigned events, FdHandler handler);  // returns an id > 0
// Both act on watches of the calling thread; unknown ids are ignored.
void ChangeFdWatch(int id, unsigned events);              // 0 = pause the watch
void UnwatchFd(int id);                                   // safe from inside the handler, even its own
