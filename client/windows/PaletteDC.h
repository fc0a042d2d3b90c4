// CPaletteDC: the paint context of a window that draws palettised pictures: the global palette
// is realised for the window and selected into the context when it is made.
#pragma once

#include "ui/PaintDC.h"

class CPaletteDC : public CPaintDC {
public:
    explicit CPaletteDC(CWnd* wnd);
};
