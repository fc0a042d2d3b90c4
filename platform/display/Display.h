// The display behind the window manager: it shows top-level windows and brings their input.
// One backend is active per process; the window manager talks to it only through this interface.
#pragma once

#include "base/Types.h"

#include <memory>
#include <optional>
#include <string>

class Surface;
struct HICON__;

class Display {
public:
    virtual ~Display() = default;

    virtual const char* Name() const = 0;

    // The area top-level windows live in (a maximised top-level window fills it).
    virtual RECT ScreenRect() const = 0;

    // Top-level windows, in screen co-ordinates. Called on the window's own thread.
    virtual void CreateSurface(HWND window, const RECT& rect) = 0;
    // A popup that is never activated (a menu, a combo box's list): shown above the others,
    // undecorated, and leaving the keyboard focus where it was.
    virtual void CreatePopupSurface(HWND window, const RECT& rect) { CreateSurface(window, rect); }
    virtual void MoveSurface(HWND window, const RECT& rect) = 0;
    virtual void ShowSurface(HWND window, bool visible) = 0;
    virtual void DestroySurface(HWND window) = 0;
    virtual void MinimizeSurface(HWND, bool) {}
    // The window's title as the desktop lists it (the window draws its own caption).
    virtual void SetSurfaceTitle(HWND, const char*) {}
    // Brings the window to the front of the desktop.
    virtual void RaiseSurface(HWND) {}
    // The window's composed image, as large as the window. Called on the window's own thread
    // whenever what it shows has changed; the display keeps the image and may show it later.
    virtual void Present(HWND window, std::shared_ptr<const Surface> image) = 0;
    // The mouse pointer's picture (null: none). From any thread.
    virtual void SetCursor(HICON__*) {}

    // The clipboard's text, in code page 1252 with CR LF line ends. From any thread.
    virtual bool SetClipboardText(const std::string& text) = 0;
    virtual std::optional<std::string> GetClipboardText() = 0;

    // A descriptor that is readable while input waits, or -1. Message loops poll it and call
    // ProcessEvents, which turns what arrived into messages posted to the windows' threads.
    virtual int EventFd() const { return -1; }
    virtual void ProcessEvents() {}

    // The answer to a message box when this display gives it without showing a box (a headless
    // display answers every box); nothing when the caller has to run the box itself.
    virtual std::optional<int> AnswerMessageBox(HWND owner, const char* text, const char* caption, UINT type) = 0;

    // Hands a document (a file's path or URL) or a web address to the desktop's opener. 0 when
    // the viewer has it; otherwise the opener's failure status (base/DesktopOpener.h).
    virtual int OpenDocument(const char* target) = 0;
};

// The process's display: chosen on first use from KESTRIN_DISPLAY ("headless", "sdl"); without
// that variable, sdl when a desktop display is configured (DISPLAY or WAYLAND_DISPLAY), else
// headless. When sdl cannot start, headless, with a note on stderr.
Display& GetDisplay();
