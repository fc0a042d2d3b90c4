// The behaviour of button windows: pressing with the mouse or the space bar, clicks, checks,
// radio groups, drawing in the common look or by the owner.
#pragma once

#include "ui/Control.h"

struct HBITMAP__;
struct HICON__;

class ButtonControl : public Control {
public:
    const char* ClassName() const override { return "Button"; }
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    DWORD Type() const { return Style() & 0x000F; }
    bool IsPushType() const;
    bool IsRadio() const;
    bool IsCheck() const;
    UINT DlgCode() const;

    void Press(bool pressed);
    // The press ended inside the button: the check changes as its kind says, then BN_CLICKED.
    void Click();
    void SetCheck(int check);
    void Paint();
    void PaintPush(CDC& dc, const RECT& client);
    void PaintCheck(CDC& dc, const RECT& client);
    void PaintGroup(CDC& dc, const RECT& client);
    void PaintOwner(CDC& dc, const RECT& client);
    void DrawLabel(CDC& dc, RECT area, UINT format, bool enabled);
    bool ShowsAsDefault() const;

    int m_check = 0;
    bool m_pressed = false;      // drawn pushed in
    bool m_mouseDown = false;    // a press by the mouse is under way
    bool m_spaceDown = false;    // a press by the space bar is under way
    HBITMAP__* m_bitmap = nullptr;
    HICON__* m_icon = nullptr;
};
