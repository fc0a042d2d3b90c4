/*
 * Realises the application palette for the window before selecting it into the paint context.
 */
#include "windows/PaletteDC.h"

#include "windows/GlobalPalette.h"

CPaletteDC::CPaletteDC(CWnd* wnd) : CPaintDC(wnd)
{
    RealizeAppPalette(wnd);
    SelectAppPalette(this);
}
