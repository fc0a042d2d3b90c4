/*
 * Turns pointer messages into press and hover states and draws each change straight into the
 * window. HandleMessage routes a message to its handler; m_down, m_inside and m_pressedCode hold
 * the press, m_hoveredCode the hover. Paint rebuilds the picture from the same state, so a handler
 * must keep that state in step with what it draws. StartTimer has an effect only once the window
 * and g_timer exist.
 */
#include "windows/ButtonBar.h"

#include "core/ReportBug.h"
#include "core/Timer.h"
#include "gfx/DC.h"
#include "schemes/SoundSystem.h"
#include "ui/Capture.h"
#include "ui/ClientDC.h"
#include "ui/Cursor.h"
#include "ui/Messages.h"
#include "ui/Wnd.h"

namespace {

void DrawClipped(CDC& dc, const CRgn& region, const RawBitmap& image)
{
    // Intersecting keeps any clip the caller already set, so a paint stays inside its update area;
    // SaveDC and RestoreDC undo the narrowing before the caller draws on.
    const int saved = dc.SaveDC();
    dc.SelectClipRgn(const_cast<CRgn*>(&region), RGN_AND);
    image.Draw(&dc, 0, 0);
    dc.RestoreDC(saved);
}

}  // namespace

// source is kept as a pointer, so its text must outlive the bar, as the window and the host must.
ButtonBar::ButtonBar(CWnd& window, Host& host, const char* source, const char* normal, const char* pressed,
                     const char* hovered)
    : m_window(window), m_host(host), m_source(source)
{
    m_normal.LoadResource(normal);
    m_pressed.LoadResource(pressed);
    m_hovered.LoadResource(hovered);
}

ButtonBar::~ButtonBar()
{
    StopTimer();
}

void ButtonBar::AddButton(char code, std::initializer_list<RECT> rects)
{
    // Each button has its own allocation, so a region pointer from RegionOf stays valid when the
    // list grows.
    auto button = std::make_unique<Button>();
    button->code = code;
    // CombineRgn needs an existing region to write into, so it starts empty; without rectangles
    // the button can never be hit.
    button->region.CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rects) {
        CRgn part;
        part.CreateRectRgnIndirect(&r);
        button->region.CombineRgn(&button->region, &part, RGN_OR);
    }
    m_buttons.push_back(std::move(button));
}

char ButtonBar::HitTest(POINT point) const
{
    for (const auto& button : m_buttons) {
        if (button->region.PtInRegion(point))
            return button->code;
    }
    return 0;
}

const CRgn* ButtonBar::RegionOf(char code) const
{
    for (const auto& button : m_buttons) {
        if (button->code == code)
            return &button->region;
    }
    return nullptr;
}

const CRgn* ButtonBar::Lookup(char code, int line) const
{
    const CRgn* region = RegionOf(code);
    if (!region)
        ReportBug(m_source, line);
    return region;
}

void ButtonBar::DrawButton(char code, const RawBitmap& image)
{
    const CRgn* region = Lookup(code, __LINE__);
    if (!region || !m_window.GetSafeHwnd())
        return;
    CClientDC dc(&m_window);
    DrawClipped(dc, *region, image);
}

void ButtonBar::DrawRestingButton(char code)
{
    const CRgn* region = Lookup(code, __LINE__);
    if (!region || !m_window.GetSafeHwnd())
        return;
    CClientDC dc(&m_window);
    dc.SelectClipRgn(const_cast<CRgn*>(region), RGN_AND);
    m_host.DrawResting(dc);
}

BOOL ButtonBar::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CPoint point = CPoint::FromLParam(lParam);
    switch (message) {
    case WM_MOUSEMOVE:
        OnMouseMove(point);
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second click is a press of its own
        OnLButtonDown(point);
        return TRUE;
    case WM_LBUTTONUP:
        OnLButtonUp(point);
        return TRUE;
    case WM_CANCELMODE:
        OnCancelMode();
        return TRUE;
    case WM_TIMER:
        if (wParam != Timer::Milliseconds)
            return FALSE;
        OnTimer();
        return TRUE;
    default:
        return FALSE;
    }
}

void ButtonBar::OnMouseMove(CPoint point)
{
    // During a press only the pressed button reacts, and it sounds and redraws only when the
    // cursor crosses its edge.
    if (m_down) {
        const CRgn* region = Lookup(m_pressedCode, __LINE__);
        if (!region)
            return;
        const BOOL inside = region->PtInRegion(point);
        if (inside && !m_inside) {
            PlaySoundEvent("Button down");
            m_inside = TRUE;
            DrawButton(m_pressedCode, m_pressed);
        } else if (!inside && m_inside) {
            PlaySoundEvent("Button up");
            m_inside = FALSE;
            DrawRestingButton(m_pressedCode);
        }
        return;
    }
    char code = HitTest(point);
    // A button that takes no hover counts as empty space, which ends the look of the button
    // hovered before it.
    if (code && !m_host.TakesHover(code))
        code = 0;
    if (code == m_hoveredCode)
        return;
    if (m_hoveredCode)
        DrawRestingButton(m_hoveredCode);
    m_hoveredCode = code;
    if (code) {
        DrawButton(code, m_hovered);
        PlaySoundEvent("Mouse over button");
    }
}

void ButtonBar::OnLButtonDown(CPoint point)
{
    const char code = HitTest(point);
    if (!code || m_down || !m_host.TakesPress(code))
        return;
    PlaySoundEvent("Button down");
    m_window.SetCapture();
    m_down = TRUE;
    m_inside = TRUE;
    m_pressedCode = code;
    DrawButton(code, m_pressed);
}

void ButtonBar::OnLButtonUp(CPoint point)
{
    if (!m_down)
        return;
    m_down = FALSE;
    // m_inside comes from the press or the last mouse move, not from this point; it is saved
    // because the state is cleared before Act runs.
    const BOOL inside = m_inside;
    m_inside = FALSE;
    if (::GetCapture() == m_window.GetSafeHwnd())
        ::ReleaseCapture();
    // The hover look stays only on a button still under the cursor.
    if (m_hoveredCode) {
        const CRgn* hovered = RegionOf(m_hoveredCode);
        if (!hovered || !hovered->PtInRegion(point))
            m_hoveredCode = 0;
    }
    m_window.Invalidate(FALSE);
    PlaySoundEvent("Button up");
    if (inside && Lookup(m_pressedCode, __LINE__))
        m_host.Act(m_pressedCode);
}

// Ends a press without calling Act: a button-up that follows finds m_down FALSE and does nothing.
void ButtonBar::OnCancelMode()
{
    m_down = FALSE;
    m_inside = FALSE;
    if (::GetCapture() == m_window.GetSafeHwnd())
        ::ReleaseCapture();
    m_window.Invalidate(FALSE);
}

void ButtonBar::OnTimer()
{
    if (!m_hoveredCode || !m_window.GetSafeHwnd())
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    RECT window{};
    m_window.GetWindowRect(&window);
    // Both positions are in screen coordinates. Mouse moves handle leaving a button within the
    // window; this covers a cursor outside it, where no moves arrive without capture.
    const bool inside = cursor.x >= window.left && cursor.x < window.right && cursor.y >= window.top &&
                        cursor.y < window.bottom;
    if (inside)
        return;
    const char code = m_hoveredCode;
    m_hoveredCode = 0;
    DrawRestingButton(code);
}

void ButtonBar::Paint(CDC& dc)
{
    m_host.DrawResting(dc);
    // A pressed button that was dragged off gives 0, so only the resting bar shows.
    const char code = m_down ? (m_inside ? m_pressedCode : 0) : m_hoveredCode;
    if (const CRgn* region = code ? RegionOf(code) : nullptr)
        DrawClipped(dc, *region, m_down ? m_pressed : m_hovered);
}

void ButtonBar::StartTimer()
{
    if (!g_timer || !m_window.GetSafeHwnd() || m_timerWindow)
        return;
    // The handle is kept so that StopTimer removes the timer from the window it was set on, and so
    // that a second start does nothing.
    m_timerWindow = m_window.GetSafeHwnd();
    g_timer->AddWindowTimer(m_timerWindow, 100, Timer::Milliseconds);
}

void ButtonBar::StopTimer()
{
    if (m_timerWindow && g_timer)
        g_timer->RemoveWindowTimer(m_timerWindow, Timer::Milliseconds);
    m_timerWindow = nullptr;
}
