// CThumbWheel: a drum drawn from a bitmap strip that turns as the mouse drags it up and down,
// with a push button on its right (from x 20) that sends the parent WM_COMMAND with the
// control's id when clicked.
#pragma once

#include "ui/Wnd.h"
#include "windows/RawBitmap.h"

class CThumbWheel : public CWnd {
public:
    // The strip the drum is drawn from; the wheel keeps a copy.
    void SetStrip(const RawBitmap& strip);
    // The row of the strip shown at the top, always within the strip.
    int GetPosition() const { return m_position; }
    void SetPosition(int position);

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCancelMode();
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    static constexpr int kButtonLeft = 20;
    void Draw(BOOL pressedLook);
    void Release(CPoint point);

    RawBitmap m_strip;
    BOOL m_pressed = FALSE;
    int m_pressX = 0;
    int m_pressY = 0;
    int m_lastY = 0;
    int m_position = 0;
};
