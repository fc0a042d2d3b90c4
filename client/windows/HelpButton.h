// CHelpButton: the picture help button that dialogs carry in a corner. It lights up under the
// mouse, shows its pressed picture while pressed over it, and every release that ends a press
// opens the help topic of the dialog that holds it.
#pragma once

#include "ui/Button.h"
#include "windows/RawBitmap.h"

class CHelpButton : public CButton {
public:
    // Loads the normal, pressed and hovered pictures "PW-Help", "PW-HelpD" and "PW-HelpO".
    CHelpButton();

    // The button paints itself; the owner-draw request draws nothing.
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnCancelMode();
    void OnPaint();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void Draw(const RawBitmap& image);
    // While pressed: the pressed picture inside the button's window, the normal one outside.
    void TrackPress(CPoint point);
    bool CursorInside(CPoint client) const;
    // The help topic of the dialog that holds the button.
    UINT HelpId() const;

    RawBitmap m_normal;
    RawBitmap m_pressed;
    RawBitmap m_hovered;
    BOOL m_down = FALSE;
    BOOL m_hover = FALSE;
    BOOL m_showingPressed = FALSE;
    BOOL m_timerStarted = FALSE;
};
