/*
 * Shows nicks in a sorted list and turns mouse clicks on them into actions. The list box itself
 * keeps the strings; painting, the user menu and the double-click command read the nick back by
 * index. Both mouse handlers let the list box settle the selection first, then act on the selected
 * item, and do nothing without a selection or without user preferences.
 */
#include "windows/NotifyList.h"

#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "gfx/DC.h"
#include "gfx/SysColors.h"
#include "script/UserMenu.h"
#include "ui/ControlMessageMap.h"
#include "windows/DoubleClickCommand.h"
#include "windows/RgbImage.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Space between the list's edge and the nick.
constexpr int kIndent = 3;

}  // namespace

BEGIN_MESSAGE_MAP(CNotifyList, CListBox)
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CNotifyList::CNotifyList() : m_font("Arial", 12, TRUE, FALSE, FALSE, FALSE)
{
    m_font.RenderGlyphs();
}

BOOL CNotifyList::Create(const RECT& rect, CWnd* parent, UINT id)
{
    // LBS_HASSTRINGS makes the owner-drawn box store the text, which GetText and the sorting rely
    // on.
    return CListBox::Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWFIXED |
                                LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                            rect, parent, id);
}

void CNotifyList::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    // With LBS_OWNERDRAWFIXED the height is asked for once, during creation, so the font has to be
    // ready before Create.
    item->itemHeight = UINT(m_font.GetHeight());
}

void CNotifyList::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    const RECT& r = item->rcItem;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (!dc || width <= 0 || height <= 0)
        return;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    RgbImage image(width, height);
    image.Fill(0, 0, width, height, selected ? GetSysColor(COLOR_HIGHLIGHT) : kWhite);
    const int index = int(item->itemID);
    // An empty list box that gets the focus asks for item -1 to be drawn; it then gets the
    // background alone.
    if (index >= 0 && index < GetCount()) {
        CString nick;
        GetText(index, nick);
        m_font.DrawText(image, kIndent, 0, nick, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : kBlack, COLORREF(-1),
                        TRUE);
    }
    image.Draw(dc, r.left, r.top, 0, 0, width, height);
}

void CNotifyList::OnRButtonUp(UINT, CPoint point)
{
    // Selected as a left click would select it, so that the menu's nick is the one shown chosen.
    const LPARAM at = MAKELPARAM(point.x, point.y);
    SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    // The button-up ends the mouse capture that the list box takes on the button-down.
    SendMessage(WM_LBUTTONUP, 0, at);
    const int selected = GetCurSel();
    UserMenu* menu = g_state.userPrefs ? g_state.userPrefs->GetUserMenu(UserMenu::User) : nullptr;
    if (selected < 0 || !menu)
        return;
    CString nick;
    GetText(selected, nick);
    POINT screen = point;
    ClientToScreen(&screen);
    // Tracked modally: the list may be gone when this returns.
    menu->Show(screen.x, screen.y, nick, CString());
}

void CNotifyList::OnLButtonDblClk(UINT, CPoint)
{
    Default();
    const int selected = GetCurSel();
    if (selected < 0 || !g_state.userPrefs)
        return;
    CString nick;
    GetText(selected, nick);
    RunDoubleClickCommand("", nick);
}
