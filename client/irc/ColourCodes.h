// IRC colour codes in text: 0x03, a foreground number, and optionally a comma
// and a background number.
#pragma once

#include "base/String.h"

// Removes every colour code: 0x03, at most two digits, then a comma and at
// most two digits only when a digit follows the comma. Digits beyond those
// belong to the text ("\x03" "04" "2 apples" keeps "2 apples").
void StripColourCodes(CString& text);

// Text from outside placed right after a colour code: a leading comma and
// digit would be read as a background colour and lost from the text, so an
// empty bold pair keeps them apart.
CString AfterColourCode(const CString& text);
