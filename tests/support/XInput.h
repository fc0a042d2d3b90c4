// Input for another program on an X server, as a user gives it: pointer clicks and key presses
// through the server's test extension (libXtst, loaded when needed).
#pragma once

#include <string>

// Moves the pointer to the screen point and clicks the left button; false without the extension.
bool XClickAt(const std::string& display, int x, int y);
// Presses and releases the key of a key symbol name ("Return", "Escape", "a"); false without it.
bool XPressKey(const std::string& display, const char* keysym);
