// Events: handles that threads set and wait for.
#pragma once

#include "base/Handle.h"

// A manual-reset event stays set until ResetEvent; an auto-reset one lets one
// wait through and resets itself. Names are ignored: events are not shared
// between processes.
HANDLE CreateEvent(LPVOID securityAttributes, BOOL manualReset, BOOL initialState, LPCTSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
