// CSchemeHotspot: a rectangle that reacts to the mouse, with an image for each
// state (normal, mouse over, mouse down), a sound for mouse over, down and up,
// and an action run on a click. References are item indices, -1 for none.
#pragma once

#include "schemes/SchemeDrawable.h"

class CSchemeAction;
class CSchemeImage;
class CSchemeSound;

class CSchemeHotspot : public CSchemeDrawable {
public:
    // From a "HOTSPOT" entry, naming items the scheme holds already; a name
    // of no item of the right kind is none. Throws "Scheme file corrupt".
    CSchemeHotspot(const BYTE* data, DWORD length, const CString& name, CScheme* scheme);
    CSchemeHotspot(const CSchemeHotspot& item, CScheme* scheme);
    CSchemeHotspot(const CString& name, CScheme* scheme);

    void Write(SchemeFileWriter& file) const override;
    CSchemeItem* Copy(CScheme* scheme) const override;
    // The image of the state the hot spot is in, or nothing.
    void Draw(RgbImage& target, const CSchemeHotspot* hover, BOOL mouseDown, int width, int height, int xOffset,
              int yOffset) const override;

    // state: 0 normal, 1 mouse over, 2 mouse down.
    CSchemeImage* GetImage(int state) const;
    // slot: 0 mouse over, 1 button down, 2 button up.
    CSchemeSound* GetSound(int slot) const;
    CSchemeAction* GetAction() const;
    void SetImage(int state, const CString& name);
    void SetSound(int slot, const CString& name);
    void SetAction(const CString& name);

    // The scheme removed item index: later indices move down, this one goes.
    void ItemRemoved(int index);

private:
    static bool CheckSlot(int slot);

    int m_image[3] = {-1, -1, -1};
    int m_sound[3] = {-1, -1, -1};
    int m_action = -1;
};
