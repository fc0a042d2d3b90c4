// Icons and cursors: a colour picture with an 8-bit mask (coverage: 0 transparent, 255 opaque)
// and, for cursors, a hot spot. Handles are checked; built-in standard ones are never destroyed.
#pragma once

#include "base/Types.h"
#include "gfx/ResourceId.h"
#include "gfx/Surface.h"

#include <memory>
#include <vector>

struct HICON__;
typedef HICON__* HICON;
typedef HICON HCURSOR;

struct IconImage {
    Surface colour;
    std::vector<BYTE> mask;  // Width() x Height(), rows top down
};

struct IconData {
    IconImage image;
    IconImage small;  // a picture drawn for the small size (16 x 16), when the icon has one
    POINT hotSpot{0, 0};
    bool cursor = false;
    // The picture to draw at a size: the small one when it has exactly that size.
    const IconImage& For(int width, int height) const;
};

// A new icon or cursor from a picture; null when the mask does not match the picture's size.
HICON CreateIconFromImage(IconImage image, POINT hotSpot, bool cursor);
// The same with a picture of its own for the small size (an empty one for none).
HICON CreateIconFromImages(IconImage image, IconImage small, POINT hotSpot, bool cursor);
// The same for the built-in pictures, which DestroyIcon leaves alone.
HICON CreatePermanentIcon(IconImage image, POINT hotSpot, bool cursor);
// Frees an icon made by CreateIconFromImage; standard ones stay. FALSE for a bad handle.
BOOL DestroyIcon(HICON icon);
inline BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }
// The picture behind a handle, or null for one that is not a live icon's.
std::shared_ptr<const IconData> GetIconData(HICON icon);

// The standard cursors and icons, drawn by the program itself.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK

// Null for an id that is not a standard one.
HCURSOR LoadStandardCursor(LPCTSTR id);
HICON LoadStandardIcon(LPCTSTR id);
