// The parameters of a MODE line after the target and the flags.
#pragma once

#include "base/String.h"

// params[2] on, up to and including the first empty one, into the 14 slots
// of modeParams (the rest stay empty).
void CopyModeParams(const CString* params, CString* modeParams);
