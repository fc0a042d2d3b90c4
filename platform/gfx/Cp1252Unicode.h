// Bytes to Unicode code points and back: text is drawn by code point, typed characters come in
// as code points, and the desktop speaks UTF-8. A run of bytes that is valid UTF-8 as a whole
// stands for the characters it encodes; any other run is code page 1252, one character a byte.
#pragma once

#include "base/Types.h"
#include "base/Utf8.h"

#include <string>
#include <string_view>

// Bytes without a character of their own (0x81, 0x8D, 0x8F, 0x90, 0x9D) give their own value.
char32_t Cp1252ToUnicode(BYTE ch);
// The byte for a code point, or -1 when code page 1252 has none.
int UnicodeToCp1252(char32_t codePoint);

// The character text starts with, read as UTF-8 (utf8) or as code page 1252; never 0 bytes for
// a text that is not empty.
Utf8Char ShownChar(std::string_view text, bool utf8);

std::string Utf8FromCp1252(std::string_view text);
// The text as the desktop wants it: valid UTF-8 as it stands, anything else from code page 1252.
std::string DesktopUtf8(std::string_view text);

// A typed character as WM_CHAR carries it: below 0x100 a code page 1252 character (the same as
// Unicode from 0xA0 on), from 0x100 on a Unicode code point. Its bytes in the program's text are
// UTF-8; empty for a value that is no character.
std::string TypedCharBytes(UINT ch);
