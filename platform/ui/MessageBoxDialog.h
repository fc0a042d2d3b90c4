// Message boxes drawn as dialogs of our own, for displays that show windows: the icon, the
// text, the button set with its default button, and the caption. Escape and the close box
// give the box's escape answer (MessageBoxEscapeAnswer), except on a Yes/No or an Abort/Retry/
// Ignore box, which they leave open: only a button answers it.
#pragma once

#include "ui/Messages.h"

// Runs the box modally over its owner and returns the button chosen.
int ShowMessageBoxDialog(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
