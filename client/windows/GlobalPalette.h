// The client's global palette: the 256 colours of the "GlobalPalette" resource. At 24 bits per
// pixel selecting it changes no colours, but painting code selects it as the program always
// has, and colours given by palette index resolve through it.
#pragma once

#include "base/Types.h"

class CDC;
class CPalette;
class CWnd;

// Null until the application creates it at start-up; the main frame deletes it (exit does
// when there is no main frame).
extern CPalette* g_globalPalette;

// A new palette from the "GlobalPalette" resource of type "PlumPalette"; null, reported with
// ReportBug, when the resource is missing or damaged.
CPalette* CreateGlobalPalette();

// Selects the global palette into a context (as a background palette); nothing while there is none.
void SelectAppPalette(CDC* dc);
// Selects and realises the global palette in the window's client context.
void RealizeAppPalette(CWnd* window);
