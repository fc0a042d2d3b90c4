// Attaching device contexts to windows' back buffers. Internal to the window manager.
#pragma once

#include "ui/Paint.h"

#include <memory>

class CDC;
class Surface;

// Points dc at the window's buffer: the client area, or the whole window. The buffer is held
// in keep so that the context can never draw into freed memory. FALSE for a window that is gone.
BOOL AttachClientDC(HWND hwnd, CDC& dc, std::shared_ptr<Surface>& keep);
BOOL AttachWindowDC(HWND hwnd, CDC& dc, std::shared_ptr<Surface>& keep);
// BeginPaint/EndPaint on a context owned by the caller (CPaintDC).
BOOL BeginPaintOn(HWND hwnd, CDC& dc, PAINTSTRUCT& paint, std::shared_ptr<Surface>& keep);
void EndPaintOn(HWND hwnd, CDC& dc);
