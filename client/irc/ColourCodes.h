// IRC colour codes in text: 0x03, a foreground number, and optionally a comma
// and a background number.
#pragma once

#include "base/String.h"

// Removes every colour code: 0x03, at most two digits, then a comma and at
// most two digits only when a digit follows the comma. Digits beyond those
// belong to the text ("\x03" "04" "2 apples" keeps "2 apples").
void StripColourCodes(CString& text);

// Text from outside (a peer's message, topic, nick...) placed right after a
// colour code. Leading digits would join a code of fewer than two digits or a
// bare 0x03, and a leading comma and digit any code, as its colours, and be
// lost from the text; an empty bold pair keeps them apart. Safe after any
// code, so every piece of remote text that follows one goes through here.
CString AfterColourCode(const CString& text);
