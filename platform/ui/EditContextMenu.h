// The menu an edit control shows for the right button: Undo, Cut, Copy, Paste, Delete and
// Select All, each greyed while it would do nothing.
#pragma once

#include "ui/Messages.h"

struct EditMenuState {
    bool canUndo = false;
    bool readOnly = false;
    bool hidden = false;  // a password: nothing may be copied out
    bool selection = false;
    bool everythingSelected = false;
};

// Shows the menu at the screen point; returns the message that carries out the command chosen
// (WM_UNDO, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, or EM_SETSEL for Select All), 0 for none.
UINT TrackEditMenu(HWND edit, POINT screen, const EditMenuState& state);
