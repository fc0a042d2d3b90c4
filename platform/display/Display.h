// The display behind the window manager: it shows top-level windows and brings their input.
// One backend is active per process; the window manager talks to it only through this interface.
#pragma once

#include "base/Types.h"

#include <optional>

class Display {
public:
    virtual ~Display() = default;

    virtual const char* Name() const = 0;

    // The area top-level windows live in (a maximised top-level window fills it).
    virtual RECT ScreenRect() const = 0;

    // Top-level windows, in screen co-ordinates. Called on the window's own thread.
    virtual void CreateSurface(HWND window, const RECT& rect) = 0;
    virtual void MoveSurface(HWND window, const RECT& rect) = 0;
    virtual void ShowSurface(HWND window, bool visible) = 0;
    virtual void DestroySurface(HWND window) = 0;

    // A descriptor that is readable while input waits, or -1. Message loops poll it and call
    // ProcessEvents, which turns what arrived into messages posted to the windows' threads.
    virtual int EventFd() const { return -1; }
    virtual void ProcessEvents() {}

    // The answer to a message box when this display gives it without showing a box (a headless
    // display answers every box); nothing when the caller has to run the box itself.
    virtual std::optional<int> AnswerMessageBox(HWND owner, const char* text, const char* caption, UINT type) = 0;

    // Opens a document (a help file) in the desktop's viewer.
    virtual void OpenDocument(const char* path) = 0;
};

// The process's display: chosen on first use from KESTRIN_DISPLAY ("headless", "sdl"); without
// that variable, headless unless a desktop display is configured.
Display& GetDisplay();
