// The display behind the window manager: it shows top-level windows and brings their input.
// One backend is active per process; the window manager talks to it only through this interface.
#pragma once

#include "base/Types.h"

#include <memory>
#include <optional>
#include <string>

class Surface;
struct HICON__;

// How the desktop is to treat a top-level window, as its style says.
struct SurfaceStyle {
    std::string title;     // the window's text: UTF-8, or code page 1252 where it is not valid UTF-8
    HWND owner = nullptr;  // the top-level window it belongs to (a dialog's, a box's)
    bool caption = false;  // a title bar: the window manager's where one runs
    bool sizable = false;  // a sizing border: the desktop may size it
    bool popup = false;    // never active (a menu, a drop list): placed by the program alone, undecorated,
                           // above the others, the keyboard focus staying where it was
    bool listed = true;    // in the desktop's lists of windows (tool windows are not)
};

enum class SurfacePlacement { Normal, Minimized, Maximized };

class Display {
public:
    virtual ~Display() = default;

    virtual const char* Name() const = 0;

    // The area top-level windows live in (a maximised top-level window fills it).
    virtual RECT ScreenRect() const = 0;
    // The smallest rectangle around every monitor of the desktop.
    virtual RECT VirtualScreenRect() const { return ScreenRect(); }

    // A window manager draws the title bars and borders of top-level windows with a caption,
    // so the framework draws none of its own for them: their rectangle is what the program
    // shows, the manager's frame lies around it.
    virtual bool DecoratesCaptions() const { return false; }

    // Top-level windows, in screen co-ordinates. Called on the window's own thread.
    virtual void CreateSurface(HWND window, const RECT& rect, const SurfaceStyle& style) = 0;
    virtual void MoveSurface(HWND window, const RECT& rect) = 0;
    // The desktop put the window there itself (the user moved or sized it through the window
    // manager): the display takes note and asks for nothing.
    virtual void KeepSurfaceRect(HWND window, const RECT& rect) { MoveSurface(window, rect); }
    virtual void ShowSurface(HWND window, bool visible) = 0;
    virtual void DestroySurface(HWND window) = 0;
    // Minimised, maximised (the rectangle follows by MoveSurface where no manager does it) or
    // neither.
    virtual void PlaceSurface(HWND, SurfacePlacement) {}
    // The window's title as the desktop lists it and the window manager shows it.
    virtual void SetSurfaceTitle(HWND, const char*) {}
    // The window is a modal box of its owner (or no longer one).
    virtual void SetSurfaceModal(HWND, bool) {}
    // Brings the window to the front of the desktop and gives it the keyboard.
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
