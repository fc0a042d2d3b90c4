// The desktop's keys as virtual-key codes, and typed text as code page 1252 characters.
#pragma once

#include "base/Types.h"

#include <string>

// The VK_ code of an SDL key code; 0 for a key the program has no code for.
UINT VirtualKeyFromSdl(int sdlKey);
// The characters of UTF-8 text that code page 1252 has; the others become '?'.
std::string Cp1252FromUtf8(const char* text);
std::string Utf8FromCp1252(const std::string& text);
