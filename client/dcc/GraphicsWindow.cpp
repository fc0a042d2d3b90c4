/*
 * Shows a bitmap whose pixels an SC plug-in draws, and reports mouse events and the window's end
 * to that plug-in. Open checks the size, makes bitmap and window, enters the window in the
 * plug-in's list and only then hands out the pixel address. A posted UM_Refresh leads through
 * OnRefresh to OnPaint. The window owns the bitmap but not the plug-in, which must outlive it.
 */
#include "dcc/GraphicsWindow.h"

#include "dcc/SCPlugIn.h"
#include "pwSCPlugIn.h"
#include "ui/PaintDC.h"
#include "ui/SystemMetrics.h"

BEGIN_MESSAGE_MAP(CGraphicsWindow, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_DESTROY()
    ON_MESSAGE(UM_Refresh, OnRefresh)
END_MESSAGE_MAP()

HWND CGraphicsWindow::Open(CSCPlugIn* plugIn, const CString& title, intptr_t width, intptr_t height,
                           PlugInBitmap* out)
{
    // Counted in 64 bits: a negative or huge side must not wrap into an allowed size.
    if (!plugIn || !out || width <= 0 || height <= 0 || width > ::GetSystemMetrics(SM_CXFULLSCREEN) ||
        height > ::GetSystemMetrics(SM_CYFULLSCREEN) || (long long)width * height * 4 > kMaxBytes)
        return nullptr;
    // The raw pointer is kept because the window takes over the bitmap, and its pixels are needed
    // once more below. The size limit counts 4 bytes a pixel: 512 x 512 gives exactly 0x100000 and
    // passes, 513 x 512 does not.
    auto bitmap = std::make_unique<RawBitmap>(int(width), int(height), TRUE);
    RawBitmap* pixels = bitmap.get();
    auto* window = new CGraphicsWindow(std::move(bitmap), title, plugIn);
    if (!window->CMDIChildWnd::Create(nullptr, title, PLUMWND_FIXED_VISIBLE, rectDefault, nullptr))
        return nullptr;  // the framework deletes a window whose creation failed
    // Entered at once, so that the plug-in's end destroys this window before its library is freed.
    plugIn->AddWindow(window->m_hWnd);
    *out = PlugInBitmap{width, height, pixels->GetStride(), pixels->DetachBits()};
    return window->m_hWnd;
}

CGraphicsWindow::CGraphicsWindow(std::unique_ptr<RawBitmap> bitmap, const CString& title, CSCPlugIn* plugIn)
    : m_bitmap(std::move(bitmap)), m_plugIn(plugIn), m_name(title)
{
}

int CGraphicsWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    // A window without a title is named by its handle in hexadecimal.
    if (m_name.IsEmpty())
        m_name.Format("%x", unsigned(reinterpret_cast<uintptr_t>(m_hWnd)));
    SizeClientTo(m_bitmap->GetWidth(), m_bitmap->GetHeight());
    return 0;
}

void CGraphicsWindow::OnPaint()
{
    CPaintDC dc(this);
    m_bitmap->Draw(&dc, 0, 0);
}

void CGraphicsWindow::OnLButtonDown(UINT flags, CPoint point)
{
    // The plug-in hears of the click before the base class handles it, with the point in client
    // coordinates, which are also picture coordinates because the bitmap is drawn at 0, 0.
    m_plugIn->SendEvent(m_hWnd, PW_EVENT_LEFT_DOWN, point.x, point.y);
    CPlumWnd::OnLButtonDown(flags, point);
}

void CGraphicsWindow::OnLButtonUp(UINT flags, CPoint point)
{
    m_plugIn->SendEvent(m_hWnd, PW_EVENT_LEFT_UP, point.x, point.y);
    CPlumWnd::OnLButtonUp(flags, point);
}

void CGraphicsWindow::OnRButtonDown(UINT flags, CPoint point)
{
    m_plugIn->SendEvent(m_hWnd, PW_EVENT_RIGHT_DOWN, point.x, point.y);
    CPlumWnd::OnRButtonDown(flags, point);
}

void CGraphicsWindow::OnRButtonUp(UINT flags, CPoint point)
{
    m_plugIn->SendEvent(m_hWnd, PW_EVENT_RIGHT_UP, point.x, point.y);
    CPlumWnd::OnRButtonUp(flags, point);
}

void CGraphicsWindow::OnMouseMove(UINT flags, CPoint point)
{
    m_plugIn->SendEvent(m_hWnd, PW_EVENT_MOVE, point.x, point.y);
    CPlumWnd::OnMouseMove(flags, point);
}

void CGraphicsWindow::OnDestroy()
{
    // Always while the library is still loaded (its windows go before it does), so the
    // plug-in can stop its drawing threads before the pixels are freed.
    m_plugIn->SendEvent(m_hWnd, PW_EVENT_DESTROYED, 0, 0);
    // Taken off the list only after the event. CloseWindows relies on the list getting shorter,
    // though it also removes the handle itself.
    m_plugIn->RemoveWindow(m_hWnd);
    CPlumWnd::OnDestroy();
}

LRESULT CGraphicsWindow::OnRefresh(WPARAM, LPARAM)
{
    // Only marks the window for painting, so several refreshes in a row can end in a single
    // OnPaint. Nothing is erased, since the picture covers the client area.
    Invalidate(FALSE);
    return 0;
}
