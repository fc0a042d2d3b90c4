// IRC colour codes in text: 0x03, a foreground number, and optionally a comma
// and a background number.
#pragma once

#include "base/String.h"

// Removes every colour code: 0x03, at most two digits, then a comma and at
// most two digits only when a digit follows the comma. Digits beyond those
// belong to the text ("\x03" "04" "2 apples" keeps "2 apples").
void StripColourCodes(CString& text);
