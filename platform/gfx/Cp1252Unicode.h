// Code page 1252 bytes to Unicode code points and back: text is drawn by code point, and typed
// characters come in as code points.
#pragma once

#include "base/Types.h"

// Bytes without a character of their own (0x81, 0x8D, 0x8F, 0x90, 0x9D) give their own value.
char32_t Cp1252ToUnicode(BYTE ch);
// The byte for a code point, or -1 when code page 1252 has none.
int UnicodeToCp1252(char32_t codePoint);
