// Pictures for scheme drawing tests: made of given colours, placed in a
// scheme, and the scheme drawn to read a pixel back.
#pragma once

#include "schemes/Scheme.h"
#include "schemes/SchemeImage.h"
#include "windows/AlphaImage.h"
#include "windows/RgbImage.h"

#include <initializer_list>

// An opaque picture of one colour per pixel, given row by row.
inline AlphaImage Picture(int width, int height, std::initializer_list<COLORREF> colours)
{
    AlphaImage image(width, height);
    BYTE* p = image.GetBits();
    for (COLORREF c : colours) {
        *p++ = 255;
        *p++ = GetBValue(c);
        *p++ = GetGValue(c);
        *p++ = GetRValue(c);
    }
    return image;
}

// An image item of the scheme, not yet in its draw order.
inline CSchemeImage* AddImage(CScheme& scheme, const char* name, const AlphaImage& picture, CSchemePlacement topLeft,
                              CSchemePlacement bottomRight)
{
    auto* item = new CSchemeImage(name, &scheme);
    item->SetImage(picture);
    item->GetTopLeft() = topLeft;
    item->GetBottomRight() = bottomRight;
    scheme.AddItem(item);
    return item;
}

inline CSchemePlacement At(int x, int y)
{
    return CSchemePlacement(x, 0, 0, y, 0, 0);
}

// The scheme drawn over a whole pane of that size.
inline COLORREF PixelAfterDraw(const CScheme& scheme, int x, int y, int width = 8, int height = 6)
{
    RgbImage target(width, height);
    scheme.Draw(target, nullptr, FALSE, width, height, 0, 0);
    return target.GetPixel(x, y);
}
