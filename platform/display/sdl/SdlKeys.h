// The desktop's keys as virtual-key codes, and typed text as the characters it holds.
#pragma once

#include "base/Types.h"

#include <string>

// The VK_ code of an SDL key code; 0 for a key the program has no code for.
UINT VirtualKeyFromSdl(int sdlKey);
// The code points of typed text (UTF-8; a byte that is no part of a valid sequence is taken as
// code page 1252).
std::u32string TypedCharacters(const char* text);
