// Turning raw input into messages, and the key state behind it. Internal to the window manager.
#pragma once

#include "ui/Input.h"

class ThreadQueue;

// The next message made from the thread's raw input; false when none is left.
bool TakeInput(ThreadQueue& queue, MSG& msg);

// The calling thread's key state, as of the input it has taken.
void SetThreadKey(UINT vk, bool down);
bool ThreadKeyDown(UINT vk);
// MK_ flags for mouse messages from the thread's key state.
WPARAM MouseKeyFlags();
// The process-wide state, as the input arrives.
void SetAsyncKey(UINT vk, bool down);
// Where the mouse was last seen, screen co-ordinates.
POINT LastMousePoint();
void SetLastMousePoint(POINT p);
