/*
 * Shows one open menu level as a popup window and turns its mouse messages into calls on the
 * tracker, which makes the choices. Open copies the menu's items, sizes the window with Measure
 * and creates it; after that, painting and hit testing both work from that copy. ItemHeight is the
 * shared rule for the vertical layout: Measure adds the heights up and ItemRect walks them, so
 * what is drawn and what the mouse hits agree. The tracker sets the highlight and calls Close,
 * after which the object deletes itself.
 */
#include "ui/MenuWindow.h"

#include "display/Display.h"
#include "gfx/DC.h"
#include "ui/ControlLook.h"
#include "ui/DialogMessages.h"
#include "ui/MenuTracker.h"
#include "ui/Paint.h"
#include "ui/TextMeasure.h"

#include <algorithm>

namespace {

constexpr int kBorder = 3;    // the raised edge and a pixel of face
constexpr int kGutter = 20;   // room for the check mark
constexpr int kAccelGap = 24; // between a label and its shortcut
constexpr int kArrow = 18;    // room for a submenu's arrow
constexpr int kSeparator = 9;

int ItemHeight(const MenuItemData& item)
{
    if (item.flags & MF_SEPARATOR)
        return kSeparator;
    // The text's height plus 6, but at least 17: a 13-pixel font gives 19.
    return std::max(17, TextMeasure::For(Look::GuiFont()).height + 6);
}

// The label without its mnemonic marks, as it shows.
std::string Shown(const std::string& label)
{
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        // A mark is dropped and the character after it is kept whatever it is, so "&File" gives
        // "File" and "A && B" gives "A & B". A lone mark at the very end stays.
        if (label[i] == '&' && i + 1 < label.size())
            ++i;
        out += label[i];
    }
    return out;
}

void Split(const CString& text, std::string& label, std::string& accel)
{
    const std::string s = text.str();
    const std::size_t tab = s.find('\t');
    // "Open\tCtrl+O" splits into "Open" and "Ctrl+O". With no tab, find gives npos, so the whole
    // text is the label and the shortcut is empty.
    label = s.substr(0, tab);
    accel = tab == std::string::npos ? std::string() : s.substr(tab + 1);
}

}  // namespace

SIZE MenuWindow::Measure(const std::vector<MenuItemData>& items)
{
    const TextMeasure& m = TextMeasure::For(Look::GuiFont());
    int labelWidth = 0, accelWidth = 0, height = 0;
    for (const MenuItemData& item : items) {
        height += ItemHeight(item);
        std::string label, accel;
        Split(item.text, label, accel);
        const std::string shown = Shown(label);
        labelWidth = std::max(labelWidth, m.Width(shown.c_str(), int(shown.size())));
        accelWidth = std::max(accelWidth, m.Width(accel.c_str(), int(accel.size())));
    }
    // The shortcut column takes room only if some item has one. With a widest label of 60 and a
    // widest shortcut of 40 this is 20 + 60 + 24 + 40 + 18 = 162, and 168 with both borders.
    const int width = kGutter + labelWidth + (accelWidth ? kAccelGap + accelWidth : 0) + kArrow;
    return SIZE{std::max(width, 80) + 2 * kBorder, std::max(height, 8) + 2 * kBorder};
}

MenuWindow* MenuWindow::Open(MenuTracker* tracker, HMENU menu, POINT at, HWND owner)
{
    std::optional<std::vector<MenuItemData>> items = MenuItems(menu);
    if (!items)
        return nullptr;
    const SIZE size = Measure(*items);
    const RECT screen = GetDisplay().ScreenRect();
    // std::clamp needs its upper bound no lower than its lower one, hence the inner max: a menu
    // wider than the screen starts at the left edge. On a screen 1024 wide, a 168-wide menu asked
    // for at 1000 opens at 856.
    const int x = std::clamp(int(at.x), int(screen.left), std::max(int(screen.left), int(screen.right - size.cx)));
    const int y = std::clamp(int(at.y), int(screen.top), std::max(int(screen.top), int(screen.bottom - size.cy)));
    auto* window = new MenuWindow;
    window->m_tracker = tracker;
    window->m_menu = menu;
    window->m_items = std::move(*items);
    // A popup is owned by a top-level window, so a control given as owner is replaced by the first
    // ancestor that is not a child.
    while (owner && (GetWindowStyle(owner) & WS_CHILD))
        owner = ::GetParent(owner);
    // Neither the style nor the way it is shown activates the menu, so the owner's window stays
    // the active one.
    if (!window->CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, nullptr, "", WS_POPUP, x, y, size.cx, size.cy, owner, 0))
        return nullptr;  // a failed creation has deleted the object
    ::ShowWindow(window->m_hWnd, SW_SHOWNOACTIVATE);
    return window;
}

// Client co-ordinates. The index must be valid, as it is not checked. After a 19-pixel item and a
// separator, item 2 starts at 3 + 19 + 9 = 31.
RECT MenuWindow::ItemRect(int index) const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    int y = kBorder;
    for (int i = 0; i < index; ++i)
        y += ItemHeight(m_items[std::size_t(i)]);
    return RECT{kBorder, y, client.right - kBorder, y + ItemHeight(m_items[std::size_t(index)])};
}

RECT MenuWindow::ItemScreenRect(int index) const
{
    RECT r = ItemRect(index);
    POINT origin{0, 0};
    ::ClientToScreen(m_hWnd, &origin);
    return RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
}

bool MenuWindow::Contains(POINT screen) const
{
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    return screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom;
}

// Separators give -1 as well, but disabled items give their index, so the caller has to test for
// them. The right and bottom edges are excluded, so a point between two neighbouring items belongs
// to just one.
int MenuWindow::ItemAt(POINT screen) const
{
    if (!Contains(screen))
        return -1;
    for (int i = 0; i < int(m_items.size()); ++i) {
        const RECT r = ItemScreenRect(i);
        if (screen.y >= r.top && screen.y < r.bottom && screen.x >= r.left && screen.x < r.right)
            return (m_items[std::size_t(i)].flags & MF_SEPARATOR) ? -1 : i;
    }
    return -1;
}

void MenuWindow::SetHighlight(int index)
{
    // Mouse moves within one item cause no repaint.
    if (index == m_highlight)
        return;
    m_highlight = index;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void MenuWindow::Close()
{
    // The flag goes up first because destroying the window that holds the mouse sends
    // WM_CAPTURECHANGED, which would otherwise be reported to the tracker as a loss. PostNcDestroy
    // deletes the object, so the caller must not use its pointer afterwards.
    m_closing = true;
    ::DestroyWindow(m_hWnd);
}

LRESULT MenuWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // Claims the erase as done: Paint fills the whole client area itself, and a separate erase
        // would flicker.
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: {
        // While the mouse is held, points left of or above the window come in as negative numbers.
        // The casts to short keep the sign: 0xFFFB is -5, not 65531.
        POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
        ::ClientToScreen(m_hWnd, &p);
        if (m_tracker)
            m_tracker->Mouse(message, p);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the mouse; if that is this one, nothing was lost.
        if (m_tracker && !m_closing && reinterpret_cast<HWND>(lParam) != m_hWnd)
            m_tracker->Lost();
        return 0;
    case WM_CANCELMODE:
        if (m_tracker && !m_closing)
            m_tracker->Lost();
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void MenuWindow::Paint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hWnd, &ps);
    CDC* dc = CDC::FromHandle(hdc);
    if (dc) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        dc->FillSolidRect(&client, Look::kFace);
        Look::DrawEdge(*dc, client, Look::Edge::Raised);
        // PaintItem counts on this font being selected, and puts it back after a bold item.
        dc->SelectObject(reinterpret_cast<HGDIOBJ>(Look::GuiFont()));
        dc->SetBkMode(TRANSPARENT);
        for (int i = 0; i < int(m_items.size()); ++i)
            PaintItem(*dc, i);
    }
    if (hdc)
        EndPaint(m_hWnd, &ps);
}

void MenuWindow::PaintItem(CDC& dc, int index)
{
    const MenuItemData& item = m_items[std::size_t(index)];
    const RECT r = ItemRect(index);
    if (item.flags & MF_SEPARATOR) {
        // Two one-pixel lines, dark above light, look like a groove. A separator from 22 to 31 has
        // them at 25 and 26.
        const int y = (r.top + r.bottom) / 2 - 1;
        dc.FillSolidRect(r.left, y, r.right - r.left, 1, Look::kShadow);
        dc.FillSolidRect(r.left, y + 1, r.right - r.left, 1, Look::kHighlight);
        return;
    }
    const bool disabled = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    const bool hot = index == m_highlight;
    if (hot)
        dc.FillSolidRect(&r, Look::kSelection);
    // A disabled item is grey, in relief unless it lies on the selection.
    const bool relief = disabled && !hot;
    const COLORREF ink = disabled ? Look::kGrayText : hot ? Look::kSelectionText : Look::kText;
    // Draws the glyphs once, or twice for relief: first a light copy one pixel right and down,
    // then the ink over it. The other order would let the light copy cover the ink.
    auto glyphs = [&](auto&& draw) {
        if (relief)
            draw(1, Look::kHighlight);
        draw(0, ink);
    };
    if (item.flags & MF_CHECKED) {
        glyphs([&](int d, COLORREF colour) {
            Look::CheckMark(dc, RECT{r.left + d, r.top + d, r.left + kGutter + d, r.bottom + d}, colour);
        });
    }
    std::string label, accel;
    Split(item.text, label, accel);
    // Declared outside the block so that the font lives until the text below has been drawn.
    CFont bold;
    if (item.flags & MF_DEFAULT) {
        // The default item shows in bold.
        LOGFONT lf{};
        GetObject(reinterpret_cast<HGDIOBJ>(Look::GuiFont()), sizeof lf, &lf);
        lf.lfWeight = FW_BOLD;
        bold.CreateFontIndirect(&lf);
        dc.SelectObject(&bold);
    }
    glyphs([&](int d, COLORREF colour) {
        dc.SetTextColor(colour);
        RECT text{r.left + kGutter + d, r.top + d, r.right - kArrow + d, r.bottom + d};
        dc.DrawText(label.c_str(), int(label.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        // Ends where the arrow column begins, so shortcuts line up whether or not an item has a
        // submenu. DT_NOPREFIX shows an ampersand as it is, which matches Measure, where only the
        // label loses its marks.
        if (!accel.empty())
            dc.DrawText(accel.c_str(), int(accel.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        if (item.submenu)
            Look::Arrow(dc, RECT{r.right - kArrow + d, r.top + d, r.right - 4 + d, r.bottom + d}, Look::Direction::Right, colour);
    });
    // The bold font is destroyed on return, so it must be out of the DC by then.
    if (item.flags & MF_DEFAULT)
        dc.SelectObject(reinterpret_cast<HGDIOBJ>(Look::GuiFont()));
}
