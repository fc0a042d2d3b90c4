// Window timers: WM_TIMER through the owning thread's queue.
#pragma once

#include "base/Types.h"

typedef void (*TIMERPROC)(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

// Starts or restarts timer `id` of a window of the calling thread; returns `id`, or 0 when the
// window is not a live window of this thread. WM_TIMER comes no sooner than `elapse` ms (at
// least 10) after the previous one, and never piles up: a late timer fires once and is
// re-armed from then. With `proc`, dispatching the WM_TIMER calls it instead of the window.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
