// For the platform's own code: handing a document or a web address to the desktop's
// opener, xdg-open, which starts the viewer the user chose for it.
#pragma once

#include "base/Types.h"

// The opener's exit status when it could not start a viewer (1 bad request, 2 no such file,
// 3 a tool it needs is missing, 4 the viewer failed); 127 when there is no opener. 0 when it
// succeeded, or when it was still at work after `waitMilliseconds`: some openers stay until
// the viewer closes, so an opener that has not failed by then is taken to have opened it.
// The caller waits no longer than that; the opener runs on by itself.
int RunDesktopOpener(const char* target, DWORD waitMilliseconds);
