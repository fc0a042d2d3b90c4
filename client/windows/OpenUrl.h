// Opens a web address in the desktop's browser (recorded instead in headless
// mode). The address goes to the opener as one argument, never through a shell.
#pragma once

#include "base/String.h"

// FALSE when the address could not be handed to the opener.
BOOL OpenUrl(const CString& url);
