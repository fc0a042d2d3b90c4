/*
 * Turns mouse input into a row offset and repaints the strip from that row. The column where the
 * button went down decides the whole gesture: from kButtonLeft on it presses the push button, left
 * of it it drags the drum. The mouse is captured at the press, and both a button-up and a
 * cancelled mode end in Release.
 */
#include "windows/ThumbWheel.h"

#include "ui/Capture.h"
#include "ui/ClientDC.h"
#include "ui/Cursor.h"
#include "ui/PaintDC.h"

BEGIN_MESSAGE_MAP(CThumbWheel, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CThumbWheel::SetStrip(const RawBitmap& strip)
{
    m_strip = strip;
    // The new strip may have fewer rows, so the old position is wrapped again.
    SetPosition(m_position);
}

void CThumbWheel::SetPosition(int position)
{
    // A true modulo: however far the drum turns, the row stays inside the strip.
    const int height = m_strip.GetHeight();
    // The remainder of a negative number is negative, hence the second step: with height 50,
    // position -3 gives -3, then 47. A strip without rows stays at 0, which avoids a division by
    // zero.
    m_position = height > 0 ? ((position % height) + height) % height : 0;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CThumbWheel::Draw(BOOL pressedLook)
{
    CClientDC dc(this);
    m_strip.DrawWave(&dc, 0, 0, m_position, pressedLook);
}

void CThumbWheel::OnLButtonDown(UINT, CPoint point)
{
    SetCapture();
    m_pressed = TRUE;
    m_pressX = point.x;
    m_pressY = point.y;
    m_lastY = point.y;
    if (point.x >= kButtonLeft)
        Draw(TRUE);
    else
        ::SetCursor(nullptr);
}

void CThumbWheel::OnMouseMove(UINT, CPoint point)
{
    if (!m_pressed)
        return;
    if (m_pressX >= kButtonLeft) {
        RECT client{};
        GetClientRect(&client);
        const bool inside = point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
        Draw(inside ? TRUE : FALSE);
        return;
    }
    // Dragging upward turns the drum forward. The pointer cannot be put back at the press
    // point here, so each move counts from the last one instead.
    SetPosition(m_position + m_lastY - point.y);
    // Moving from y 40 to y 37 has added 3; the next move counts from 37.
    m_lastY = point.y;
    Draw(FALSE);
}

void CThumbWheel::Release(CPoint point)
{
    if (!m_pressed)
        return;
    if (GetCapture() == this)
        ReleaseCapture();
    m_pressed = FALSE;
    if (m_pressX >= kButtonLeft) {
        Draw(FALSE);
        if (point.x >= kButtonLeft) {
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
        }
    } else {
        ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
}

void CThumbWheel::OnLButtonUp(UINT, CPoint point)
{
    Release(point);
}

void CThumbWheel::OnCancelMode()
{
    // An x of 0 lies left of the button, so a cancelled press is drawn released but sends no
    // command.
    Release(CPoint(0, 0));
}

void CThumbWheel::OnPaint()
{
    CPaintDC dc(this);
    m_strip.DrawWave(&dc, 0, 0, m_position, FALSE);
}
