#include "schemes/SchemePaintBox.h"

#include "gfx/DC.h"
#include "ui/Paint.h"
#include "ui/Dialog.h"
#include "ui/Subclass.h"

SchemePaintBox* SchemePaintBox::Attach(CDialog* page, UINT id, Painter painter, ClickHandler click)
{
    CWnd* item = page ? page->GetDlgItem(int(id)) : nullptr;
    if (!item)
        return nullptr;
    auto* box = new SchemePaintBox(std::move(painter), std::move(click));
    if (!SubclassWindow(*box, item->m_hWnd)) {
        delete box;
        return nullptr;
    }
    return box;
}

LRESULT SchemePaintBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(m_hWnd, &ps);
        if (CDC* dc = CDC::FromHandle(hdc); dc && m_painter) {
            RECT client{};
            GetClientRect(&client);
            m_painter(*dc, client);
        }
        if (hdc)
            EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (m_click && IsWindowEnabled())
            m_click(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
