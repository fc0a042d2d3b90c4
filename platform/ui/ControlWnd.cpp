/*
 * A control object is tied here to a window whose behaviour is chosen by class name: creation
 * turns system borders and scroll bars into the control's own flags, and unhandled messages go to
 * CallControl. The Send functions settle who answers an owner-draw message, the parent window or
 * the control's object.
 */
#include "ui/ControlWnd.h"

#include "gfx/Font.h"
#include "ui/Control.h"
#include "ui/Subclass.h"

#include <map>

BOOL CControlWnd::CreateControl(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id, DWORD exStyle)
{
    return CreateEx(exStyle, m_className, text, style | WS_CHILD, rect, parent, id);
}

BOOL CControlWnd::SubclassWindow(HWND hwnd)
{
    return ::SubclassWindow(*this, hwnd);
}

BOOL CControlWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    return ::SubclassDlgItem(*this, id, parent);
}

HWND CControlWnd::UnsubclassWindow()
{
    return ::UnsubclassWindow(*this);
}

void CControlWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CControlWnd::GetFont() const
{
    // The wrappers handed out here live as long as the thread, one per font handle.
    thread_local std::map<HGDIOBJ, std::unique_ptr<CFont>> wrappers;
    // The window itself is asked, so a font set by a bare WM_SETFONT is found as well; null means
    // that it reports no font.
    HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    if (!handle)
        return nullptr;
    std::unique_ptr<CFont>& slot = wrappers[handle];
    if (!slot) {
        slot = std::make_unique<CFont>();
        slot->Attach(handle);
    }
    return slot.get();
}

void CControlWnd::DrawItem(LPDRAWITEMSTRUCT) {}
void CControlWnd::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CControlWnd::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CControlWnd::DeleteItem(LPDELETEITEMSTRUCT) {}

LRESULT CControlWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallControl(m_hWnd, m_className, message, wParam, lParam);
}

BOOL CControlWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    DWORD style = DWORD(cs.style);
    DWORD ex = cs.dwExStyle;
    // The old bits must be read before they are cleared below. A style of WS_BORDER | WS_VSCROLL,
    // for instance, ends as WS_EX_FLATBORDER | WS_EX_FLATVSCROLL with both style bits gone.
    if ((style & WS_BORDER) || (ex & (DWORD(WS_EX_CLIENTEDGE) | DWORD(WS_EX_STATICEDGE))))
        ex |= WS_EX_FLATBORDER;
    if (style & WS_VSCROLL)
        ex |= WS_EX_FLATVSCROLL;
    if (style & WS_HSCROLL)
        ex |= WS_EX_FLATHSCROLL;
    cs.style = LONG(style & ~(WS_BORDER | WS_VSCROLL | WS_HSCROLL));
    cs.dwExStyle = ex & ~(DWORD(WS_EX_CLIENTEDGE) | DWORD(WS_EX_STATICEDGE));
    return CWnd::PreCreateWindow(cs);
}

void CControlWnd::PostNcDestroy()
{
    // Only an object made with new may set m_autoDelete, and nothing may touch a member after this
    // line.
    if (m_autoDelete)
        delete this;
}

namespace {

CControlWnd* ObjectOf(HWND control)
{
    // The cast gives null for a window whose object is of another class, so callers must test the
    // result.
    return dynamic_cast<CControlWnd*>(CWnd::FromHandle(control));
}

}  // namespace

BOOL SendDrawItem(HWND control, DRAWITEMSTRUCT& item)
{
    // A nonzero answer means the parent drew the item. The ON_WM_DRAWITEM thunk returns TRUE
    // whatever its handler did, so such a parent answers for its other owner-drawn controls too.
    if (HWND parent = GetParent(control); parent && SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)))
        return TRUE;
    if (CControlWnd* object = ObjectOf(control)) {
        object->DrawItem(&item);
        return TRUE;
    }
    return FALSE;
}

void SendMeasureItem(HWND control, MEASUREITEMSTRUCT& item)
{
    if (HWND parent = GetParent(control); parent && SendMessage(parent, WM_MEASUREITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)))
        return;
    if (CControlWnd* object = ObjectOf(control))
        object->MeasureItem(&item);
}

int SendCompareItem(HWND control, COMPAREITEMSTRUCT& item)
{
    // Here the object comes before the parent: 0 is a real answer (equal) and could not signal
    // "not handled".
    if (CControlWnd* object = ObjectOf(control))
        return object->CompareItem(&item);
    HWND parent = GetParent(control);
    return parent ? int(SendMessage(parent, WM_COMPAREITEM, item.CtlID, reinterpret_cast<LPARAM>(&item))) : 0;
}

void SendDeleteItem(HWND control, DELETEITEMSTRUCT& item)
{
    if (HWND parent = GetParent(control); parent && SendMessage(parent, WM_DELETEITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)))
        return;
    if (CControlWnd* object = ObjectOf(control))
        object->DeleteItem(&item);
}
