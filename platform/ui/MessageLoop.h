// Messages and the message loop. Every thread that creates windows has its own queue;
// the loop waits on posted messages, sends from other threads, timers, watched
// descriptors (FdWatch.h) and display input.
#pragma once

#include "ui/Messages.h"
#include "ui/Timers.h"

// Calls the window's procedure and returns its result; 0 when the window is gone. Re-entrant
// to any depth. For a window of another thread it waits until that thread has handled the
// message, handling messages sent to this thread meanwhile.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// SendMessage for callers that skip windows that have gone: FALSE, with no call made, when
// the window (or its object) has gone; otherwise TRUE and the handler's result in *result.
// Checks and calls a window of this thread after a single look-up.
BOOL SendMessageIfAlive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Queues a message for the window's thread (FIFO per thread); safe from any thread. A null
// window posts to the calling thread. FALSE when the window or its thread has gone.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the calling thread's loop end with WM_QUIT once its posted messages are handled.
void PostQuitMessage(int exitCode);

// Waits for the next message: sends from other threads and descriptor handlers run inside;
// then posted messages, WM_QUIT, WM_PAINT (only when nothing is posted) and WM_TIMER come
// back. Returns 0 for WM_QUIT. `first`/`last` 0 take every message.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
// Like GetMessage without waiting: FALSE when nothing is there.
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
