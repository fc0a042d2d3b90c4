/*
 * Paints a button from three pictures and turns mouse messages into a help request. The first move
 * starts a window timer, whose ticks notice that the cursor has left, since an uncaptured window
 * gets no moves from outside. A press captures the mouse, so TrackPress can swap pictures as the
 * cursor crosses the edge, and the release passes the dialog's help id to the application. State
 * changes draw straight to a client DC; OnPaint goes back to the normal picture.
 */
#include "windows/HelpButton.h"

#include "core/ReportBug.h"
#include "core/Timer.h"
#include "gfx/Rect.h"
#include "schemes/SoundSystem.h"
#include "ui/Capture.h"
#include "ui/Cursor.h"
#include "ui/ClientDC.h"
#include "ui/Dialog.h"
#include "ui/PaintDC.h"
#include "ui/WinApp.h"

BEGIN_MESSAGE_MAP(CHelpButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_CANCELMODE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CHelpButton::CHelpButton()
{
    m_normal.LoadResource("PW-Help");
    m_pressed.LoadResource("PW-HelpD");
    m_hovered.LoadResource("PW-HelpO");
}

void CHelpButton::DrawItem(LPDRAWITEMSTRUCT)
{
}

void CHelpButton::Draw(const RawBitmap& image)
{
    CClientDC dc(this);
    image.Draw(&dc, 0, 0);
}

bool CHelpButton::CursorInside(CPoint client) const
{
    // The window's rectangle, as the screen sees it.
    POINT screen = client;
    // With the mouse captured, client can be negative or past the edge, so the comparison is made
    // in screen coordinates.
    ClientToScreen(&screen);
    CRect window;
    GetWindowRect(&window);
    return window.PtInRect(screen);
}

UINT CHelpButton::HelpId() const
{
    const CDialog* dialog = dynamic_cast<const CDialog*>(GetParent());
    return dialog ? dialog->m_nIDHelp : 0;
}

void CHelpButton::TrackPress(CPoint point)
{
    const bool inside = CursorInside(point);
    // Draws just when the cursor crosses the edge, which works as long as m_showingPressed matches
    // the picture on screen.
    if (inside && !m_showingPressed) {
        Draw(m_pressed);
        m_showingPressed = TRUE;
    } else if (!inside && m_showingPressed) {
        Draw(m_normal);
        m_showingPressed = FALSE;
    }
}

void CHelpButton::OnMouseMove(UINT, CPoint point)
{
    // The flag keeps later moves from adding a second timer and tells OnDestroy that there is one
    // to remove. While g_timer is null, the next move tries again.
    if (!m_timerStarted && g_timer) {
        g_timer->AddWindowTimer(m_hWnd, 100, Timer::Milliseconds);
        m_timerStarted = TRUE;
    }
    if (m_down) {
        TrackPress(point);
        return;
    }
    if (!m_hover) {
        PlaySoundEvent("Mouse over button");
        Draw(m_hovered);
        m_hover = TRUE;
    }
}

void CHelpButton::OnLButtonDown(UINT, CPoint point)
{
    if (m_down) {
        ReportBug("HelpButton", 170);
        return;
    }
    PlaySoundEvent("Button down");
    SetCapture();
    m_down = TRUE;
    m_hover = FALSE;
    // Cleared first, so that TrackPress sees a change and draws the pressed picture at once.
    m_showingPressed = FALSE;
    TrackPress(point);
}

void CHelpButton::OnLButtonUp(UINT, CPoint point)
{
    if (!m_down)
        return;
    ReleaseCapture();
    m_down = FALSE;
    if (!m_showingPressed)
        Invalidate(FALSE);
    m_showingPressed = FALSE;
    // The resting look under the cursor, without the hover sound.
    if (CursorInside(point)) {
        Draw(m_hovered);
        m_hover = TRUE;
    } else {
        Draw(m_normal);
        m_hover = FALSE;
    }
    PlaySoundEvent("Button up");
    // The offset marks a dialog's topic: template 138 gives 0x2008A. Without a dialog as parent
    // the id is plain 0x20000, which has no entry in the topic table.
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(HelpId() + 0x20000, HELP_CONTEXT);
}

void CHelpButton::OnTimer(UINT_PTR)
{
    // A press clears m_hover, so the ticks leave the picture to TrackPress until the release.
    if (!m_hover)
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT window{};
    GetWindowRect(&window);
    const bool inside = cursor.x >= window.left && cursor.x < window.right && cursor.y >= window.top && cursor.y < window.bottom;
    if (!inside) {
        Draw(m_normal);
        m_hover = FALSE;
    }
}

void CHelpButton::OnCancelMode()
{
    m_down = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
}

void CHelpButton::OnPaint()
{
    CPaintDC dc(this);
    m_normal.Draw(&dc, 0, 0);
    // The normal picture is showing now, so the next move must be free to light the button again.
    m_hover = FALSE;
}

void CHelpButton::OnDestroy()
{
    if (m_timerStarted && g_timer)
        g_timer->RemoveWindowTimer(m_hWnd, Timer::Milliseconds);
    m_timerStarted = FALSE;
    CButton::OnDestroy();
}
