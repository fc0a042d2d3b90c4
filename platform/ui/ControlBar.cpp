/*
 * Docks bars by letting them share one rectangle: on WM_SIZEPARENT a bar places itself at the top
 * or bottom of what is left and shrinks the rectangle for those asked after it. CDialogBar::Create
 * measures its template to get the default size, makes the window and its controls, then has the
 * frame lay out again, which is what moves the bar into place.
 */
#include "ui/ControlBar.h"

#include "gfx/Font.h"
#include "ui/DialogItems.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL)
{
    CSize size = m_sizeDefault;
    if (stretch) {
        // Stays zero without a parent, so a stretched bar then has width 0.
        RECT client{};
        if (CWnd* parent = GetParent())
            ::GetClientRect(parent->m_hWnd, &client);
        size.cx = client.right - client.left;
    }
    return size;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* layout = reinterpret_cast<SIZEPARENTPARAMS*>(lParam);
    // A bar with neither alignment bit takes no space and is not moved.
    if (!layout || !(m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)))
        return 0;
    RECT& r = layout->rect;
    const CSize size = CalcFixedLayout(TRUE, TRUE);
    const int width = r.right - r.left;
    // A bar gets no more than is left: one 40 high with 25 remaining becomes 25. The inner max
    // keeps the clamp's upper bound from falling below 0 when the rectangle is inverted.
    const int height = std::clamp<int>(size.cy, 0, std::max<int>(0, r.bottom - r.top));
    // With 0 to 300 left and a height of 40, a bottom bar starts at 260 and the rectangle then
    // ends at 260.
    const int top = (m_dwStyle & CBRS_ALIGN_TOP) ? r.top : r.bottom - height;
    ::SetWindowPos(m_hWnd, nullptr, r.left, top, std::max(0, width), height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_dwStyle & CBRS_ALIGN_TOP)
        r.top += height;
    else
        r.bottom -= height;
    return 0;
}

void CControlBar::RelayoutFrame()
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent()))
        frame->RecalcLayout();
}

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id)
{
    return Create(parent, MAKEINTRESOURCE(templateId), style, id);
}

BOOL CDialogBar::Create(CWnd* parent, LPCTSTR templateName, UINT style, UINT id)
{
    const DialogTemplate* t = FindDialogTemplate(nullptr, templateName);
    if (!t || !parent || m_hWnd)
        return FALSE;
    // Set before RelayoutFrame, as OnSizeParent passes over a bar without alignment bits.
    m_dwStyle = style & CBRS_ALIGN_ANY;
    CFont font;
    // CreatePointFont counts in tenths of a point, so 8 becomes 80.
    font.CreatePointFont((t->pointSize ? t->pointSize : 8) * 10, t->fontFace && *t->fontFace ? t->fontFace : "MS Sans Serif");
    const SIZE base = DialogBaseUnits(static_cast<HFONT>(font.m_hObject));
    const RECT r = DialogUnitsToPixels(RECT{0, 0, t->cx, t->cy}, base);
    m_sizeDefault = CSize(r.right - r.left, r.bottom - r.top);
    const DWORD windowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    if (!CreateEx(0, nullptr, "", windowStyle, 0, 0, m_sizeDefault.cx, m_sizeDefault.cy, parent->m_hWnd, id))
        return FALSE;
    if (!CreateDialogItems(this, *t, base, static_cast<HFONT>(font.m_hObject)))
        return FALSE;
    RelayoutFrame();
    return TRUE;
}

BOOL CDialogBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* parent = GetParent())
        ::SendMessage(parent->m_hWnd, WM_COMMAND, wParam, lParam);
    // Reported as handled whatever the parent made of it, and even without a parent.
    return TRUE;
}
