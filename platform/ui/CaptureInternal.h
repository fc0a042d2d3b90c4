// The capture, whatever thread holds it. Internal to the window manager.
#pragma once

#include "ui/Messages.h"

HWND ProcessCapture();
// The window has gone: it loses the capture without a message.
void ForgetCapture(HWND gone);
