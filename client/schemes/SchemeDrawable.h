// CSchemeDrawable: an item with a rectangle that can be painted: image, fade
// box or hot spot. Its two corners follow the window size.
#pragma once

#include "base/Types.h"
#include "schemes/SchemeItem.h"
#include "schemes/SchemePlacement.h"

class CSchemeHotspot;
class RgbImage;

class CSchemeDrawable : public CSchemeItem {
public:
    using CSchemeItem::CSchemeItem;

    // Paints into target, which shows the pane from (-xOffset, -yOffset);
    // width and height are the whole pane's. hover is the hot spot under the
    // mouse, or null.
    virtual void Draw(RgbImage& target, const CSchemeHotspot* hover, BOOL mouseDown, int width, int height,
                      int xOffset, int yOffset) const = 0;

    CSchemePlacement& GetTopLeft() { return m_topLeft; }
    CSchemePlacement& GetBottomRight() { return m_bottomRight; }
    const CSchemePlacement& GetTopLeft() const { return m_topLeft; }
    const CSchemePlacement& GetBottomRight() const { return m_bottomRight; }

    // The rectangle for a pane size, shifted by the offsets.
    RECT GetRect(int width, int height, int xOffset, int yOffset) const;

protected:
    CSchemePlacement m_topLeft;
    CSchemePlacement m_bottomRight;
};
