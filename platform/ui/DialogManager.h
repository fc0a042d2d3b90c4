// The dialog manager: finding a dialog's controls, their tab order and groups, and the keys a
// dialog handles for them (Tab and Shift+Tab, the arrows within a group, Enter for the default
// button, Escape for Cancel, Alt with an underlined letter, or the letter alone while the focus
// is on a control that takes no characters). A control keeps a key it asks for in its answer
// to WM_GETDLGCODE for that key.
#pragma once

#include "ui/Messages.h"

#include <vector>

// The dialog's direct child with that id, or null.
HWND GetDlgItem(HWND dialog, int id);
// Whether `window` lies inside `parent` (any depth).
BOOL IsChild(HWND parent, HWND window);

// The dialog's controls in tab order: its children in the order they were made, each child
// that has WS_EX_CONTROLPARENT (a page in a sheet) replaced by its own controls.
std::vector<HWND> DialogControls(HWND dialog);
// The next (or previous) control after `control` that is visible, enabled and a tab stop,
// wrapping around; from null, the first (or last). Null when there is none. A radio group is
// entered at its checked button.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The siblings that form the control's group: from the nearest control with WS_GROUP at or
// before it, up to the next one with WS_GROUP.
std::vector<HWND> GetDlgGroupItems(HWND control);
// The next (or previous) visible, enabled control of the control's group, wrapping around.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Moves the focus to a control as the keyboard does: an edit's text is selected.
void GotoDlgItem(HWND control);

// Handles the dialog keys of a message for the dialog or one of its controls; TRUE when the
// message was used up and must not be dispatched.
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
