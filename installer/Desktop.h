// The setup program and the uninstaller talk to the user through boxes only, so both need a
// desktop to run on.
#pragma once

// True when a display is named (KESTRIN_DISPLAY, DISPLAY or WAYLAND_DISPLAY); otherwise says
// plainly on stderr that the program needs one, and returns false.
bool HasDesktop(const char* program);
