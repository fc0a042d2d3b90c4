// Input for another program on an X server, as a user gives it: pointer moves, clicks, drags and
// key presses through the server's test extension (libXtst, loaded when needed). Every call
// returns false when the display or the extension cannot be reached.
#pragma once

#include <string>
#include <vector>

// Moves the pointer to the screen point and clicks the left button.
bool XClickAt(const std::string& display, int x, int y);
// The same with another button (1 left, 2 middle, 3 right), clicked `count` times in a row.
bool XClickButtonAt(const std::string& display, int x, int y, int button, int count = 1);
// Moves the pointer to the screen point.
bool XMovePointer(const std::string& display, int x, int y);
// Presses the left button at (x1, y1), moves to (x2, y2) in steps, and releases it there.
bool XDrag(const std::string& display, int x1, int y1, int x2, int y2);
// Presses and releases the key of a key symbol name ("Return", "Escape", "a"). A chord of names
// joined by "+" ("Control_L+c", "Alt_L+Down") holds the first keys while the last is pressed.
bool XPressKey(const std::string& display, const char* keysym);
// Types the text as a user would, key by key (ASCII letters, digits, blanks and punctuation;
// shifted characters are typed with the Shift key held).
bool XTypeText(const std::string& display, const std::string& text);
// Presses and releases the keys of key symbols by name, one after the other ("c", "eacute",
// "EuroSign", "space"). A symbol that the keyboard map lacks (Xvfb's map has few beyond ASCII) is
// put on a spare key code first, where it stays for the X server's life, so that a program still
// reading earlier presses finds them as they were typed.
bool XTypeKeysyms(const std::string& display, const std::vector<std::string>& names);
