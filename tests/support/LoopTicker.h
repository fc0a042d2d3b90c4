// Wakes the loop every few milliseconds, so that a wait whose condition changes inside a socket
// notification (which posts nothing) looks at it again soon.
#pragma once

#include "ui/Wnd.h"

class LoopTicker : public CWnd {
public:
    LoopTicker()
    {
        CreateEx(0, nullptr, "ticker", WS_POPUP, 0, 0, 1, 1, nullptr, 0);
        SetTimer(1, 10);
    }
};
