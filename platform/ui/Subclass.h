// Putting another C++ object on an existing window: the program's own class takes over a
// control that a dialog made from its template (DDX_Control, SubclassDlgItem). The window and
// its control state stay as they are; only the object that gets its messages changes.
#pragma once

#include "ui/Messages.h"

class CWnd;

// `object` (holding no window) gets hwnd's messages from now on. The object the window had
// before lets go of it; when the dialog made that object it is deleted once it is no longer in
// use. FALSE when the window is gone or the object already holds one.
BOOL SubclassWindow(CWnd& object, HWND hwnd);
// The same for the dialog item `id` of parent.
BOOL SubclassDlgItem(CWnd& object, UINT id, CWnd* parent);
// The object lets go of its window, which then has no object to take its messages until
// another one subclasses it. Returns the window.
HWND UnsubclassWindow(CWnd& object);
