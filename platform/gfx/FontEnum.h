// Listing the faces a device context can draw: the installed scalable families, and the face
// names the client stores (Arial, Fixedsys, ...) wherever the family they stand for is installed.
// Faces that were bitmap-only keep that nature here, with their fixed heights.
#pragma once

#include "base/Types.h"
#include "gfx/GdiTypes.h"

struct HDC__;
typedef HDC__* HDC;

enum : DWORD { RASTER_FONTTYPE = 0x0001, DEVICE_FONTTYPE = 0x0002, TRUETYPE_FONTTYPE = 0x0004 };

// Return 0 to stop the enumeration.
typedef int (*FONTENUMPROC)(const LOGFONT* logFont, const TEXTMETRIC* metrics, DWORD fontType, LPARAM lParam);

// Without a family: each face once, in an order that is the same on every call (names compared
// without regard to case). With a family: that face once when scalable, or once per height when a
// raster face (lfHeight negative: the character height in pixels); nothing when it is unknown.
// Returns the last value the callback gave, or 1 when it was never called. The device context may
// be null: every context offers the same faces.
int EnumFontFamilies(HDC hdc, LPCTSTR family, FONTENUMPROC proc, LPARAM lParam);
