// Handing one message to a window object. Internal to the window manager.
#pragma once

#include "ui/Messages.h"

class CWnd;

// Calls the window procedure of a window of the calling thread; 0 when the window is gone.
// The window's object stays alive until the outermost delivery to it returns, even when a
// handler destroys the window.
LRESULT DeliverMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The message being delivered on this thread (for CWnd::Default), or null.
const MSG* CurrentDelivery();

// Milliseconds of the loop's monotonic clock, for MSG::time.
DWORD MessageTime();

// A window of the calling thread has had its last message: when it was the thread's main
// window, the thread's loop is asked to end.
void NotifyWindowGone(CWnd* wnd);

// Lets the modal loops of the calling thread notice that a window has gone.
void WakeModalLoops();
