/*
 * Runs static windows: Proc keeps an icon and a bitmap handle, and Paint chooses by type between
 * filled boxes, frames, etched lines, owner drawing, pictures and text. For the icon type the
 * window text names the picture, both at creation and whenever the text is set. Icons from text
 * and from messages alike pass through SetIcon, which may resize the window. Click and enable
 * notices go to the parent only with SS_NOTIFY.
 */
#include "ui/StaticControl.h"

#include "gfx/DC.h"
#include "ui/ControlLook.h"
#include "ui/ControlWnd.h"
#include "ui/Cursor.h"
#include "ui/Static.h"

#include <cstdlib>

namespace {

// A template names a static's picture by its text: "#123" or a plain number is an id.
LPCTSTR ResourceNameOf(const char* text)
{
    // Null tells the callers that there is no picture to load, and they then leave the icon alone.
    if (!text || !*text)
        return nullptr;
    const char* digits = text[0] == '#' ? text + 1 : text;
    char* end = nullptr;
    const long id = std::strtol(digits, &end, 10);
    // The whole text must be a number from 1 to 65535, as an id has only 16 bits. "#123" gives id
    // 123, while "12a" and "70000" are returned unchanged as names, with any leading "#" kept.
    if (end != digits && *end == '\0' && id > 0 && id < 0x10000)
        return MAKEINTRESOURCE(id);
    return text;
}

}  // namespace

LRESULT StaticControl::Proc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (Type() == SS_ICON) {
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (LPCTSTR name = ResourceNameOf(cs ? cs->lpszName : nullptr))
                SetIcon(LoadIcon(nullptr, name));
        }
        return 0;
    case WM_NCHITTEST:
        // HTTRANSPARENT passes the mouse on to the window beneath, so a plain label does not
        // swallow clicks. With SS_NOTIFY the static must take them itself, or the button messages
        // below would not arrive.
        return (Style() & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETTEXT:
        if (Type() == SS_ICON) {
            if (LPCTSTR name = ResourceNameOf(reinterpret_cast<const char*>(lParam)))
                SetIcon(LoadIcon(nullptr, name));
        }
        // The text is passed on even when it has just been used as a picture name.
        return HandleCommon(message, wParam, lParam);
    case STM_SETICON: {
        // Read before SetIcon overwrites it: the sender gets the former handle back, and it is not
        // destroyed here.
        HICON__* previous = m_icon;
        SetIcon(reinterpret_cast<HICON__*>(wParam));
        Redraw();
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(m_icon);
    case STM_SETIMAGE: {
        LRESULT previous = 0;
        // Types other than bitmap, icon and cursor store nothing and return 0.
        if (wParam == IMAGE_BITMAP) {
            previous = reinterpret_cast<LRESULT>(m_bitmap);
            m_bitmap = reinterpret_cast<HBITMAP__*>(lParam);
        } else if (wParam == IMAGE_ICON || wParam == IMAGE_CURSOR) {
            previous = reinterpret_cast<LRESULT>(m_icon);
            SetIcon(reinterpret_cast<HICON__*>(lParam));
        }
        Redraw();
        return previous;
    }
    case STM_GETIMAGE:
        // Any type but IMAGE_BITMAP gets the icon slot.
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(m_bitmap) : reinterpret_cast<LRESULT>(m_icon);
    case WM_LBUTTONDOWN:
        if (Style() & SS_NOTIFY)
            Notify(STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (Style() & SS_NOTIFY)
            Notify(STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        // Disabled text is drawn differently, so the change has to be repainted whether or not the
        // parent is told.
        Redraw();
        if (Style() & SS_NOTIFY)
            Notify(wParam ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    default:
        return HandleCommon(message, wParam, lParam);
    }
}

// Stores the handle for any type, but resizes only an icon static without SS_CENTERIMAGE, where
// the picture is centred in the given box instead. It does not redraw; the STM_ messages do that
// themselves.
void StaticControl::SetIcon(HICON__* icon)
{
    m_icon = icon;
    // An icon static takes the size of its picture (a template's box is only roughly that).
    if (Type() != SS_ICON || (Style() & SS_CENTERIMAGE))
        return;
    // A handle without icon data leaves the size as it was. SWP_NOMOVE makes the two zeros for the
    // place count for nothing.
    if (const auto data = GetIconData(reinterpret_cast<HICON>(icon)))
        SetWindowPos(Handle(), nullptr, 0, 0, data->image.colour.Width(), data->image.colour.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void StaticControl::Paint()
{
    PaintClient([&](CDC& dc, const RECT& client) {
        const bool enabled = IsEnabled();
        const DWORD type = Type();
        switch (type) {
        case SS_BLACKRECT: dc.FillSolidRect(&client, RGB(0, 0, 0)); break;
        case SS_GRAYRECT: dc.FillSolidRect(&client, Look::kShadow); break;
        case SS_WHITERECT: dc.FillSolidRect(&client, RGB(255, 255, 255)); break;
        case SS_BLACKFRAME: dc.FillSolidRect(&client, Look::kFace); Look::Frame(dc, client, RGB(0, 0, 0)); break;
        case SS_GRAYFRAME: dc.FillSolidRect(&client, Look::kFace); Look::Frame(dc, client, Look::kShadow); break;
        case SS_ETCHEDFRAME: dc.FillSolidRect(&client, Look::kFace); Look::DrawEdge(dc, client, Look::Edge::Etched); break;
        case SS_WHITEFRAME: dc.FillSolidRect(&client, Look::kFace); Look::Frame(dc, client, RGB(255, 255, 255)); break;
        // The groove is a dark line with a light one directly below, at the top edge; the
        // remaining height is plain face colour.
        case SS_ETCHEDHORZ:
            dc.FillSolidRect(&client, Look::kFace);
            dc.FillSolidRect(client.left, client.top, client.right - client.left, 1, Look::kShadow);
            dc.FillSolidRect(client.left, client.top + 1, client.right - client.left, 1, Look::kHighlight);
            break;
        case SS_ETCHEDVERT:
            dc.FillSolidRect(&client, Look::kFace);
            dc.FillSolidRect(client.left, client.top, 1, client.bottom - client.top, Look::kShadow);
            dc.FillSolidRect(client.left + 1, client.top, 1, client.bottom - client.top, Look::kHighlight);
            break;
        // Nothing is filled beforehand, so whoever draws the item must cover the background too.
        // itemState tells it only whether the static is disabled.
        case SS_OWNERDRAW: {
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_STATIC;
            item.CtlID = Id();
            item.itemAction = ODA_DRAWENTIRE;
            item.itemState = enabled ? 0u : UINT(ODS_DISABLED);
            item.hwndItem = Handle();
            item.hDC = dc.m_hDC;
            item.rcItem = client;
            SendDrawItem(Handle(), item);
            break;
        }
        case SS_ICON:
        case SS_BITMAP: {
            dc.FillSolidRect(&client, Look::kFace);
            const bool centre = (Style() & SS_CENTERIMAGE) != 0;
            // An icon static without an icon falls back to the bitmap, while a bitmap static
            // ignores any icon it holds.
            if (m_icon && type == SS_ICON) {
                // Centring reckons with a 32-pixel icon: a client 100 wide puts it at (100 - 32) /
                // 2 = 34.
                const int x = centre ? (client.right - 32) / 2 : 0, y = centre ? (client.bottom - 32) / 2 : 0;
                dc.DrawIcon(x, y, reinterpret_cast<HICON>(m_icon));
            } else if (m_bitmap) {
                BITMAP info{};
                // Supplies the bitmap's size; if the handle cannot be queried, only the background
                // is painted.
                if (GetObject(reinterpret_cast<HGDIOBJ>(m_bitmap), sizeof info, &info)) {
                    CDC memory;
                    memory.CreateCompatibleDC(&dc);
                    memory.SelectObject(reinterpret_cast<HGDIOBJ>(m_bitmap));
                    // A bitmap larger than the window gets a negative start, so its middle shows:
                    // 120 pixels in a client of 100 begin at -10.
                    const int x = centre ? (client.right - info.bmWidth) / 2 : 0;
                    const int y = centre ? (client.bottom - info.bmHeight) / 2 : 0;
                    dc.BitBlt(x, y, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
                }
            }
            break;
        }
        default: {
            dc.FillSolidRect(&client, Look::kFace);
            const CString text = Text();
            // Types other than centre and right, among them the single-line ones, are aligned
            // left.
            UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
            if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)
                format |= DT_SINGLELINE;
            else
                format |= DT_WORDBREAK;
            if (Style() & SS_NOPREFIX)
                format |= DT_NOPREFIX;
            // DT_VCENTER works only together with DT_SINGLELINE, so wrapped text stays at the top
            // even with SS_CENTERIMAGE.
            if ((Style() & SS_CENTERIMAGE) && (format & DT_SINGLELINE))
                format |= DT_VCENTER;
            RECT area = client;
            // Keeps the text clear of the edge that is drawn at the end.
            if (HasBorder() || (Style() & SS_SUNKEN))
                area = RECT{client.left + 2, client.top + 1, client.right - 2, client.bottom - 1};
            if (enabled) {
                dc.SetTextColor(Look::kText);
                dc.DrawText(text, &area, format | DT_EXPANDTABS);
            } else {
                Look::DisabledText(dc, text, text.GetLength(), area, format | DT_EXPANDTABS);
            }
            break;
        }
        }
        // Drawn last, because the fills above cover the whole client area and would wipe it out.
        if (HasBorder() || (Style() & SS_SUNKEN))
            Look::DrawEdge(dc, client, Look::Edge::ThinSunken);
    });
}
