// The user preferences that the message model reads.
#pragma once

#include "base/String.h"

// The "Strip colours" preference ("Misc"); off while there are no preferences.
bool StripColoursPreference();

// The colour code of preference colour slot n (0 to 15).
CString MessageColour(int n);
