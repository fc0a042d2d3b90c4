// Input from the display: what the user does, as raw events that the window manager turns into
// window messages on the thread that owns the window concerned. Displays (and tests, through the
// headless display) call PostRawInput from any thread.
#pragma once

#include "ui/Messages.h"

struct RawInput {
    enum class Kind {
        MouseMove,
        MouseDown,
        MouseUp,
        Wheel,
        KeyDown,
        KeyUp,
        Char,        // one typed character
        Activate,    // the desktop gave a top-level window the input focus
        Deactivate,  // the desktop took it away (newForeground: another of ours, or null)
        Close,       // the desktop asks a top-level window to close
        Moved,       // the desktop moved, sized, maximised or restored a top-level window
        Lost,        // the desktop lost what a top-level window showed: it is composed again
    };
    enum : int { Left = 0, Right = 1, Middle = 2 };

    Kind kind = Kind::MouseMove;
    HWND window = nullptr;  // the top-level window (not for mouse and keys)
    HWND newForeground = nullptr;
    POINT pt{};     // screen co-ordinates (mouse)
    int button = Left;
    int wheel = 0;  // Wheel: signed, WHEEL_DELTA per notch away from the user
    UINT key = 0;   // KeyDown/KeyUp: a VK_ code; Char: as WM_CHAR carries it (gfx/Cp1252Unicode.h)
    RECT rect{};    // Moved: the new rectangle on the screen
    DWORD placement = 0;  // Moved: WS_MAXIMIZE or WS_MINIMIZE when it is so now
    bool raise = false;  // Activate: the program asked for it, so the display brings the window up too
};

// Queues the event for the thread it belongs to: mouse input for the window with the mouse
// capture or else the top-level window under the point, keys and characters for the foreground
// window. Events that belong to no window are dropped (the key state still follows them).
void PostRawInput(const RawInput& input);
