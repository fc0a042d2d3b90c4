/*
 * Turns appended lines of cells into a wrapped, scrolled and selectable picture. AddText puts
 * cells in the ring; OnPaint renews backdrop, layout and wrapping when the scheme or client size
 * has changed, then composes backdrop, hot spot picture and text in a scratch image and copies
 * that to the window. Scroll positions count discarded rows too, while the ring's row numbers
 * start at the oldest row held, so GetDiscarded() is subtracted on the way from one to the other.
 * The mouse handlers find cells with the row geometry of the last paint and change the selection
 * and hot spot state that the next paint shows.
 */
#include "windows/OutputWnd.h"

#include "core/GlobalState.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeHotspot.h"
#include "schemes/SchemeImage.h"
#include "schemes/SchemeManager.h"
#include "schemes/SchemeSound.h"
#include "schemes/SchemeAction.h"
#include "schemes/SoundSystem.h"
#include "script/UserMenu.h"
#include "base/Utf8.h"
#include "gfx/Cp1252Unicode.h"
#include "gfx/Rect.h"
#include "ui/Capture.h"
#include "ui/Clipboard.h"
#include "ui/Cursor.h"
#include "ui/Keyboard.h"
#include "ui/MessageBox.h"
#include "ui/PaintDC.h"
#include "ui/ScrollBar.h"
#include "windows/CommandLineWindow.h"
#include "windows/ControlBarWnd.h"
#include "windows/GlyphBatch.h"
#include "windows/GlyphFont.h"
#include "windows/OpenUrl.h"
#include "windows/RgbImage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace {

constexpr DWORD kStyle = 0x50200000;  // child, visible, vertical scroll bar
constexpr int kLinkCursor = 188;
constexpr COLORREF kNoColour = COLORREF(-1);

// Panes made before any scheme manager, or in tests without one, use this.
CScheme& FallbackScheme()
{
    static CScheme scheme;
    return scheme;
}

// Brings a cell index back into the ring, so a walk can cross its physical end. Such walks compare
// with != and not <, because the end index may be the smaller number.
int Wrap(int index)
{
    return CellRing::Wrap(index, CellRing::CellCapacity);
}

}  // namespace

// The handlers are not virtual: one that has no entry here is not called.
BEGIN_MESSAGE_MAP(COutputWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_SETCURSOR()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()

COutputWnd::COutputWnd(int mode) : m_mode(mode)
{
    if (g_schemeManager)
        g_schemeManager->AddWindow(this);
}

COutputWnd::~COutputWnd()
{
    if (g_schemeManager)
        g_schemeManager->RemoveWindow(this);
    // General output falls back to the control bar's pane.
    if (g_state.currentOutput == this)
        g_state.currentOutput = g_controlBar && g_controlBar->GetOutputPane() != this ? g_controlBar->GetOutputPane() : nullptr;
    // The window goes while this is still a COutputWnd with its members alive, so messages sent
    // during the teardown find valid state.
    DestroyWindow();
}

BOOL COutputWnd::Create(const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, "Kestrin - COutputWnd", kStyle, rect, parent, id);
}

// The scheme is looked up by the parent, and the answer can change between calls. m_scheme
// therefore remembers the one that the current layout was made for.
CScheme* COutputWnd::CurrentScheme() const
{
    return g_schemeManager ? g_schemeManager->FindSchemeFor(GetParent()) : &FallbackScheme();
}

// The text box and the character widths of the scheme, for the client size.
void COutputWnd::LoadLayout()
{
    if (!m_scheme)
        m_scheme = CurrentScheme();
    RECT client{};
    // Without a window the client size stays 0 by 0. The lower limits of 1 below keep line height,
    // page and text width usable as divisors and wrap widths.
    if (m_hWnd)
        GetClientRect(&client);
    const int w = client.right, h = client.bottom;
    const CSchemeMargins& margins = m_scheme->GetMargins();
    m_text = RECT{margins.GetTopLeft().GetX(w, h), margins.GetTopLeft().GetY(w, h),
                  margins.GetBottomRight().GetX(w, h), margins.GetBottomRight().GetY(w, h)};
    m_firstOffset = margins.GetExtraValue1();
    // Kept relative to the first row's offset: extra values of 4 and 20 give 16, and RowLeft adds
    // 4 + 16 for a continuation row.
    m_continuationIndent = margins.GetExtraValue2() - m_firstOffset;
    m_lineHeight = std::max(1, m_scheme->GetFont(0)->GetHeight());
    const int textHeight = std::max<int>(0, m_text.bottom - m_text.top);
    // Rounded up, so that a partly visible row counts: a text height of 100 with rows of 16 gives
    // 115 / 16 = 7.
    m_linesPerPage = std::max(1, (textHeight + m_lineHeight - 1) / m_lineHeight);
    for (int variant = 0; variant < 5; ++variant) {
        const GlyphFont* font = m_scheme->GetFont(variant);
        // Control characters are shown as the letters 64 further on, so
        // they take those letters' room.
        for (int c = 0; c < 256; ++c)
            m_widths[variant][c] = font->GetCharWidth(BYTE(c < 32 ? c + 64 : c));
    }
    const int textWidth = std::max<int>(1, m_text.right - m_text.left - m_firstOffset);
    // The callback reads m_scheme at the time of the call, so it measures with the scheme the pane
    // has then, not the one it had here.
    m_ring.SetLayout(&m_widths, textWidth, m_continuationIndent,
                     [this](int variant, char32_t codePoint) { return m_scheme->GetFont(variant)->GetCodePointWidth(codePoint); });
}

void COutputWnd::AddText(CellText line)
{
    if (g_suppressOutput)
        return;
    // Text may come before the first paint, and the ring needs widths to wrap it.
    if (!m_scheme)
        LoadLayout();
    line.MarkLinks();
    m_ring.Append(line);
    // History dropped to make room may have taken the selected cells with it.
    if (m_selected || m_selecting) {
        const auto [first, last] = SelectionSpan();
        const int oldest = m_ring.RowStart(0);
        const int held = CellRing::Distance(oldest, m_ring.GetWriteIndex());
        // Both ends are measured from the oldest cell. If that is cell 100, a selection from 90 to
        // 120 has its start nearly a full ring away and its end at 20, so it has lost its
        // beginning. One that was dropped whole lies at or past the held length.
        if (CellRing::Distance(oldest, first) > CellRing::Distance(oldest, last) || CellRing::Distance(oldest, last) >= held)
            DropSelection();
    }
    UpdateScrollBar();
    if (m_hWnd)
        InvalidateRect(nullptr, FALSE);
}

void COutputWnd::Clear()
{
    m_ring.Clear();
    m_scrollPos = 0;
    DropSelection();
    EndHotspot();
    // An empty history is at its bottom, so the lines that follow are kept in view again.
    m_follow = true;
    UpdateScrollBar();
    if (m_hWnd)
        Invalidate(FALSE);
}

int COutputWnd::GetText(char* buffer, int size) const
{
    return m_ring.GetText(buffer, size);
}

void COutputWnd::CheckScheme()
{
    CScheme* scheme = CurrentScheme();
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    // LoadLayout below renews only the measures; this flag makes the next paint rebuild the
    // backdrop and wrap the rows anew.
    m_layoutValid = false;
    // m_hot is an index into the backdrop's list, so it is given up before the list is.
    EndHotspot();
    m_backdrop.reset();
    LoadLayout();
    if (m_hWnd) {
        Invalidate(TRUE);
        if (CWnd* parent = GetParent())
            parent->SendMessage(UM_SchemeChanged);
    }
}

// The top row when the newest row is at the foot of the page. With 10 rows discarded, 100 held and
// 7 to a page it is 103; a history shorter than a page gives 10.
int COutputWnd::BottomPosition() const
{
    return std::max(m_ring.GetDiscarded(), TotalRows() - m_linesPerPage);
}

void COutputWnd::UpdateScrollBar()
{
    const int low = m_ring.GetDiscarded();
    if (m_follow)
        m_scrollPos = BottomPosition();
    // Rows may have been discarded since the last call. A view scrolled back to text that is gone
    // moves to the oldest row held.
    m_scrollPos = std::clamp(m_scrollPos, low, std::max(low, TotalRows() - 1));
    if (!m_hWnd)
        return;
    // A scroll bar stops at the range's end - page + 1. With the range ending at TotalRows() - 1
    // that is TotalRows() - m_linesPerPage, the same row as BottomPosition() for a history longer
    // than a page.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, low, std::max(low, TotalRows() - 1),
                    UINT(m_linesPerPage), m_scrollPos, 0};
    SetScrollInfo(SB_VERT, &info, TRUE);
}

void COutputWnd::Scroll(UINT code, int thumb)
{
    const int low = m_ring.GetDiscarded(), total = TotalRows(), page = m_linesPerPage;
    int pos = m_scrollPos;
    switch (code) {
    case SB_LINEUP: if (pos > low) --pos; break;
    case SB_LINEDOWN: if (pos < total - page) ++pos; break;
    // A page step is one row short of a page, so one row stays in sight: with 7 rows, 50 goes up
    // to 44 or down to 56.
    case SB_PAGEUP: pos = std::max(low, pos - page + 1); break;
    case SB_PAGEDOWN: pos = std::max(low, std::min(pos + page - 1, total - page)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = thumb; break;
    case SB_TOP: pos = low; break;
    case SB_BOTTOM: pos = BottomPosition(); break;
    // Other codes, such as SB_ENDSCROLL, move nothing and must not touch m_follow.
    default: return;
    }
    // May still be out of range when it comes from the thumb; UpdateScrollBar clamps it, or sets
    // the exact bottom when following.
    m_scrollPos = pos;
    // At the bottom, also when the history is shorter than a page.
    m_follow = pos >= BottomPosition();
    UpdateScrollBar();
    if (m_hWnd)
        Invalidate(FALSE);
}

void COutputWnd::PageUp()
{
    Scroll(SB_PAGEUP, 0);
}

void COutputWnd::PageDown()
{
    Scroll(SB_PAGEDOWN, 0);
}

void COutputWnd::ScrollToTop()
{
    Scroll(SB_TOP, 0);
}

void COutputWnd::ScrollToBottom()
{
    Scroll(SB_BOTTOM, 0);
}

void COutputWnd::OnVScroll(UINT code, UINT position, CScrollBar*)
{
    int thumb = int(position);
    if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
        // The message carries 16 bits; the history counts further.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        // If the query fails, the 16-bit position from the message is used.
        if (GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS))
            thumb = info.nTrackPos;
    }
    Scroll(code, thumb);
}

void COutputWnd::OnSize(UINT, int, int)
{
    // OnPaint compares the client size with the one it last laid out and rebuilds there, so a size
    // that is passed without a paint costs nothing.
    Invalidate(FALSE);
}

BOOL COutputWnd::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased. OnPaint copies a complete picture, and erasing before it
    // would flicker.
    return TRUE;
}

void COutputWnd::OnSetFocus(CWnd*)
{
    if (m_mode != 0 && GetParent())
        GetParent()->SetFocus();
}

// The background with the scheme drawn once per scheme and size, and each hot
// spot's pictures for mouse over and mouse down, cut to the pane.
std::shared_ptr<const COutputWnd::Backdrop> COutputWnd::MakeBackdrop(const CScheme& scheme, int w, int h)
{
    auto backdrop = std::make_shared<Backdrop>();
    backdrop->background = std::make_unique<RgbImage>(w, h);
    RgbImage& background = *backdrop->background;
    scheme.Draw(background, nullptr, FALSE, w, h, 0, 0);
    const CRect pane(0, 0, w, h);
    const CSchemeDrawOrder& order = scheme.GetDrawOrder();
    for (int position = 0; position < order.GetCount() && backdrop->hotspots.size() < CScheme::MaxItems; ++position) {
        const auto* item = dynamic_cast<const CSchemeHotspot*>(order.GetItem(position));
        // Items of other kinds have no mouse states to prepare.
        if (!item)
            continue;
        Hotspot hotspot{item, nullptr, nullptr};
        for (int state = 1; state <= 2; ++state) {
            const CSchemeImage* image = item->GetImage(state);
            if (!image)
                continue;
            const RECT r = image->GetRect(w, h, 0, 0);
            CRect part;
            if (!part.IntersectRect(&r, pane))
                continue;
            // The picture starts as a copy of the background under it, so whatever the image
            // leaves uncovered matches its surroundings when OnPaint copies the picture over them.
            auto picture = std::make_unique<RgbImage>(part.Width(), part.Height());
            background.Blit(*picture, 0, 0, part.left, part.top, part.Width(), part.Height());
            // Placed by the full pane size and shifted by the visible part's corner: an image at
            // 200, 50 lands at 0, 0, while one cut off at x = -5 keeps that -5.
            image->Draw(*picture, nullptr, FALSE, w, h, -part.left, -part.top);
            (state == 1 ? hotspot.over : hotspot.down) = std::move(picture);
            (state == 1 ? hotspot.overAt : hotspot.downAt) = part.TopLeft();
        }
        // Kept even without pictures, as the item can still have a sound or an action.
        backdrop->hotspots.push_back(std::move(hotspot));
    }
    return backdrop;
}

// Taken from another pane of the same scheme and size where there is one: twenty maximised
// channel windows need one full-size background, not twenty.
void COutputWnd::BuildBackground()
{
    using Key = std::tuple<std::uint64_t, int, int>;
    // The weak entries keep no backdrop alive: it goes with the last pane that holds it, and the
    // next call sweeps out the dead entry.
    static thread_local std::map<Key, std::weak_ptr<const Backdrop>> shared;
    std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
    // The serial and not the address, because a new scheme can be given the address of a deleted
    // one.
    const Key key{m_scheme->GetSerial(), m_clientWidth, m_clientHeight};
    // Let go before the lookup and the build, so an old background that no other pane shares is
    // freed before a second full-size image is made.
    m_backdrop.reset();
    m_backdrop = shared[key].lock();
    if (!m_backdrop) {
        m_backdrop = MakeBackdrop(*m_scheme, m_clientWidth, m_clientHeight);
        shared[key] = m_backdrop;
    }
    // The new list may be shorter than the one m_hot was an index into.
    if (m_hot >= HotspotCount())
        m_hot = -1;
}

namespace {

// The image a pane composes its paint in before one copy to its window: one for all the panes
// of the thread, as large as the largest, since a paint is over before the next begins.
RgbImage& Scratch(int width, int height)
{
    static thread_local std::unique_ptr<RgbImage> scratch;
    if (!scratch || scratch->GetWidth() < width || scratch->GetHeight() < height) {
        // Each side grows by itself: 800 by 600 asked for 600 by 900 becomes 800 by 900. Panes of
        // different shapes then do not keep replacing the image.
        const int w = std::max(width, scratch ? scratch->GetWidth() : 0);
        const int h = std::max(height, scratch ? scratch->GetHeight() : 0);
        scratch.reset();
        scratch = std::make_unique<RgbImage>(w, h);
    }
    // May be larger than asked for and still holds the last paint's pixels, so the caller must
    // fill the area it copies out.
    return *scratch;
}

}  // namespace

void COutputWnd::OnPaint()
{
    // Made before the early returns: beginning the paint validates the window, and without that
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    CScheme* scheme = CurrentScheme();
    if (scheme != m_scheme || !m_layoutValid || !m_backdrop || client.right != m_clientWidth
        || client.bottom != m_clientHeight) {
        // Scheme and size are stored first, because BuildBackground makes its key from them.
        m_scheme = scheme;
        m_clientWidth = client.right;
        m_clientHeight = client.bottom;
        BuildBackground();
        LoadLayout();
        // Scrolled back, the view keeps its top row's text in sight.
        const int top = m_ring.RowStart(std::max(0, m_scrollPos - m_ring.GetDiscarded()));
        // Wrapping renumbers the rows but leaves the cells where they are, so the view is
        // remembered by its top row's first cell. If row 40 began at that cell and it is now in
        // row 55, the view goes to 55 plus the discarded rows.
        m_ring.Rewrap();
        if (!m_follow)
            m_scrollPos = m_ring.GetDiscarded() + m_ring.RowOf(top);
        m_layoutValid = true;
        UpdateScrollBar();
    }
    CRect area;
    const CRect pane(0, 0, m_clientWidth, m_clientHeight);
    if (!area.IntersectRect(&dc.m_ps.rcPaint, pane))
        return;
    const int aw = area.Width(), ah = area.Height();
    RgbImage& work = Scratch(m_clientWidth, m_clientHeight);
    m_backdrop->background->Blit(work, area.left, area.top, area.left, area.top, aw, ah);
    // A spot that is held down while the mouse is elsewhere shows the plain background, as if
    // released.
    if (m_hot >= 0 && m_hotOver) {
        const Hotspot& hot = m_backdrop->hotspots[m_hot];
        RgbImage* picture = m_hotDown ? hot.down.get() : hot.over.get();
        const POINT at = m_hotDown ? hot.downAt : hot.overAt;
        // Copied whole even where it reaches outside the area, since the last step takes just the
        // area to the window.
        if (picture)
            picture->Blit(work, at.x, at.y, 0, 0, picture->GetWidth(), picture->GetHeight());
    }
    DrawText(work, area);
    work.Draw(&dc, area.left, area.top, area.left, area.top, aw, ah);
}

// One past the row's last cell. For the last row this asks for the start of row GetRowCount(),
// which RowStart must therefore accept.
int COutputWnd::RowEnd(int row) const
{
    return m_ring.RowStart(row + 1);
}

// Drawing and hit testing both start a row here, so a click meets the cell that is seen.
int COutputWnd::RowLeft(int row) const
{
    return m_text.left + m_firstOffset + (m_ring.IsContinuation(row) ? m_continuationIndent : 0);
}

void COutputWnd::DrawText(RgbImage& image, const RECT& area)
{
    const int rows = m_ring.GetRowCount();
    const int first = std::max(0, m_scrollPos - m_ring.GetDiscarded());
    const int textHeight = m_text.bottom - m_text.top;
    const bool toBottom = m_scrollPos > m_ring.GetDiscarded() || rows - first >= m_linesPerPage;
    // A full page is set against the bottom edge and cuts its top row: a height of 100 and 7 rows
    // of 16 give 100 - 112 - 1 = -13. A short history starts at the top. RowAt uses the stored
    // value, so it matches what was last painted.
    m_yOffset = toBottom ? textHeight - m_lineHeight * m_linesPerPage - 1 : -1;
    GlyphBatch batch;
    for (int row = first, y = m_text.top + m_yOffset; row < rows && y < m_text.bottom; ++row, y += m_lineHeight) {
        // Rows outside the area are not drawn, but y must still advance past them.
        if (y + m_lineHeight > area.top && y < area.bottom)
            DrawRow(image, row, y);
    }
    batch.Flush();
}

void COutputWnd::DrawRow(RgbImage& image, int row, int y)
{
    const CSchemeColourMap& map = m_scheme->GetColourMap();
    // Runs of cells that look alike are drawn as one text. A run of a code page 1252 line goes
    // to the font as UTF-8, so that bytes that happen to form a sequence still show as theirs.
    std::string run;
    bool runCp1252 = false;
    int runX = 0;
    GlyphFont* runFont = nullptr;
    COLORREF runFg = 0, runBg = 0;
    // Draws the gathered text at the run's own place, font and colours, so it has to be called
    // before any of these are replaced.
    auto flush = [&] {
        if (!run.empty()) {
            const std::string text = runCp1252 ? Utf8FromCp1252(run) : run;
            runFont->DrawText(image, runX, y, text.data(), int(text.size()), runFg, runBg);
        }
        run.clear();
        runCp1252 = false;
    };

    int x = RowLeft(row);
    const int end = RowEnd(row);
    for (int i = m_ring.RowStart(row); i != end; i = Wrap(i + 1)) {
        const Cell& cell = m_ring.At(i);
        if (IsEndCell(cell))
            break;
        // Takes no room; HitTest skips the same cells, which keeps both in step.
        if (IsControlCell(cell))
            continue;
        if ((cell.style & CellUtf8) && IsUtf8Continuation(cell.ch)) {
            // The rest of a character whose first cell is in the run: drawn with it.
            if (!run.empty())
                run += char(cell.ch);
            continue;
        }
        // A character is selected when any of its bytes is.
        bool selected = IsSelected(i);
        // CharEnd is the character's last cell, so a character of one byte leaves the loop at once
        // and a longer one has its remaining bytes tested.
        for (int k = i; !selected && k != m_ring.CharEnd(i);) {
            k = Wrap(k + 1);
            selected = IsSelected(k);
        }
        BYTE colour = cell.colour;
        // Selection swaps the two halves: 0x04, colour 4 without a background, becomes 0x40,
        // colour 0 on colour 4.
        if (selected)
            colour = BYTE(colour << 4 | colour >> 4);
        const int low = colour & 15, high = colour >> 4;
        COLORREF fg, bg;
        if (cell.style & CellReverse) {
            fg = map.GetColour(high);
            bg = map.GetColour(low);
        } else {
            fg = map.GetColour(low);
            // A high half of 0 means no background of its own. A reversed cell has one in either
            // case.
            bg = high ? map.GetColour(high) : kNoColour;
        }
        GlyphFont* font = m_scheme->GetFont(CellRing::FontVariant(cell));
        char ch = char(cell.ch);
        if (cell.ch < 32) {
            // A control character stored as text: its letter on a grey of the first two colours.
            ch = char(cell.ch + 64);
            const COLORREF a = map.GetColour(0), b = map.GetColour(1);
            fg = b;
            bg = RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
                     (GetBValue(a) + GetBValue(b)) / 2);
        }
        if (run.empty() || font != runFont || fg != runFg || bg != runBg) {
            flush();
            runX = x;
            runFont = font;
            runFg = fg;
            runBg = bg;
        }
        run += ch;
        // Bytes below 0x80 are the same in both encodings, so the run needs converting only once
        // it holds a higher one.
        runCp1252 = runCp1252 || (cell.ch >= 0x80 && !(cell.style & CellUtf8));
        x += m_ring.CellWidth(i);
    }
    flush();
}

// In a ring of 1000 cells, an anchor at 950 and an end at 30 are 80 apart and stay in that order.
// The other way round they are 920 apart, more than half, so the drag went backwards and the two
// are swapped.
std::pair<int, int> COutputWnd::SelectionSpan() const
{
    // Of the two ways round the ring from anchor to end, the shorter.
    if (CellRing::Distance(m_anchor, m_end) > CellRing::CellCapacity / 2)
        return {m_end, m_anchor};
    return {m_anchor, m_end};
}

bool COutputWnd::IsSelected(int cell) const
{
    if (!m_selecting && !m_selected)
        return false;
    const auto [first, last] = SelectionSpan();
    // A cell before the first is almost a full ring away from it, so one comparison rules out both
    // sides, even when the selection crosses the ring's end.
    return CellRing::Distance(first, cell) <= CellRing::Distance(first, last);
}

void COutputWnd::DropSelection()
{
    // A finished selection holds no capture, and one held for a hot spot must be left alone.
    if (m_selecting && m_hWnd && GetCapture() == this)
        ReleaseCapture();
    if ((m_selecting || m_selected) && m_hWnd)
        Invalidate(FALSE);
    m_selecting = m_selected = false;
    m_anchor = m_end = 0;
}

int COutputWnd::RowAt(int y) const
{
    const int offset = y - m_text.top - m_yOffset;
    // Tested before the division, which rounds towards zero: -5 / 16 would be 0 and hit the first
    // row.
    if (offset < 0)
        return -1;
    // With the text's top at 10, an offset of -13 and rows of 16, y = 30 gives 33 / 16, the third
    // row in view.
    const int row = std::max(0, m_scrollPos - m_ring.GetDiscarded()) + offset / m_lineHeight;
    return row < m_ring.GetRowCount() ? row : -1;
}

int COutputWnd::HitTest(CPoint point) const
{
    const int row = RowAt(point.y);
    if (row < 0)
        return -1;
    const int x = point.x - RowLeft(row);
    if (x < 0)
        return -1;
    int right = 0;
    const int end = RowEnd(row);
    for (int i = m_ring.RowStart(row); i != end; i = Wrap(i + 1)) {
        const Cell& cell = m_ring.At(i);
        if (IsEndCell(cell))
            return -1;
        if (IsControlCell(cell))
            continue;
        right += m_ring.CellWidth(i);
        // The right edge belongs to the next cell: with two cells 8 wide, x = 7 is the first and x
        // = 8 the second.
        if (right > x)
            return i;
    }
    return -1;
}

// Where hot spots overlap, the one that comes first in the draw order is taken.
int COutputWnd::HotspotAt(CPoint point) const
{
    for (int i = 0; i < HotspotCount(); ++i) {
        if (CRect(m_backdrop->hotspots[i].item->GetRect(m_clientWidth, m_clientHeight, 0, 0)).PtInRect(point))
            return i;
    }
    return -1;
}

// The item's own sound goes before the named system one. The callers use slot 0 for mouse over, 1
// for down and 2 for up.
void COutputWnd::PlayHotspotSound(int slot, const char* event) const
{
    if (m_hot < 0)
        return;
    if (const CSchemeSound* sound = m_backdrop->hotspots[m_hot].item->GetSound(slot))
        sound->Play();
    else if (g_soundSystem)
        g_soundSystem->Play(event);
}

void COutputWnd::EndHotspot()
{
    if (m_hot >= 0 && GetCapture() == this && m_hWnd)
        ReleaseCapture();
    m_hot = -1;
    m_hotOver = m_hotDown = false;
}

void COutputWnd::OnLButtonDown(UINT, CPoint point)
{
    // A hot spot under the mouse takes the press, so neither a link nor a selection starts there.
    if (m_hot >= 0 && m_hotOver) {
        m_hotDown = true;
        Invalidate(FALSE);
        PlayHotspotSound(1, "Button down");
        return;
    }
    int cell = HitTest(point);
    if (cell >= 0 && (m_ring.At(cell).style & CellLink))
        return;  // a link opens when the button comes up
    // The control bar's pane is where a newcomer first clicks: somewhere to type commands.
    if (g_controlBar && g_controlBar->GetOutputPane() == this && !g_commandLineWindow) {
        CCommandLineWindow::Open();
        return;
    }
    if (m_selecting) {
        ReportBug(__FILE__, __LINE__);
        return;
    }
    DropSelection();
    if (cell < 0) {
        // Right of a row's end: the last cell before the next row.
        const int below = RowAt(point.y + m_lineHeight);
        if (below < 0)
            return;
        // The row below is probed at its left edge; if cell 500 is found there, the selection
        // starts at 499.
        const int found = HitTest(CPoint(RowLeft(below), point.y + m_lineHeight));
        if (found < 0)
            return;
        cell = found == 0 ? 0 : Wrap(found - 1);
    }
    // Keeps the moves and the button's release coming here when the mouse leaves the pane.
    SetCapture();
    m_selecting = true;
    // The span includes both ends, so a press alone already selects this cell.
    m_anchor = m_end = cell;
    Invalidate(FALSE);
}

void COutputWnd::OnMouseMove(UINT, CPoint point)
{
    if (m_selecting) {
        // Past a row's end the point moves left, and past the text's left
        // edge up a row to its right end, until it meets a cell.
        CPoint p = point;
        int cell = HitTest(p);
        // Stops without a cell once it is above the client area or out of steps; m_end then keeps
        // its last value.
        for (int steps = 0; cell < 0 && p.y >= 0 && steps < 100000; ++steps) {
            if (p.x < m_text.left) {
                p.y -= m_lineHeight;
                p.x = m_text.right;
            } else {
                p.x -= 4;
            }
            cell = HitTest(p);
        }
        if (cell >= 0 && cell != m_end) {
            m_end = cell;
            Invalidate(FALSE);
        }
        return;
    }
    if (m_hot >= 0) {
        const bool over = CRect(m_backdrop->hotspots[m_hot].item->GetRect(m_clientWidth, m_clientHeight, 0, 0)).PtInRect(point);
        if (m_hotOver && !over) {
            m_hotOver = false;
            Invalidate(FALSE);
            // Left with the button down, the spot stays tracked and keeps the capture, so coming
            // back presses it again. Left with the button up, it is given up.
            if (m_hotDown) {
                PlayHotspotSound(2, "Button up");
            } else {
                EndHotspot();
            }
        } else if (!m_hotOver && over && m_hotDown) {
            m_hotOver = true;
            Invalidate(FALSE);
            PlayHotspotSound(1, "Button down");
        }
    }
    // Asked again and not in an else, because the spot may just have been given up over another
    // one, which this same move then takes.
    if (m_hot < 0) {
        const int hot = HotspotAt(point);
        if (hot >= 0) {
            m_hot = hot;
            m_hotOver = true;
            // Without the capture a move straight out of the pane would not arrive, and the spot
            // would stay lit.
            SetCapture();
            Invalidate(FALSE);
            PlayHotspotSound(0, "Mouse over button");
        }
    }
}

void COutputWnd::OnLButtonUp(UINT, CPoint point)
{
    if (m_selecting) {
        m_selecting = false;
        m_selected = true;
        ReleaseCapture();
        CopySelection();
        Invalidate(FALSE);
        return;
    }
    if (m_hot >= 0 && m_hotDown) {
        // Cleared before the action runs, so a paint during it no longer shows the spot as
        // pressed.
        m_hotDown = false;
        if (m_hotOver) {
            if (const CSchemeAction* action = m_backdrop->hotspots[m_hot].item->GetAction())
                action->Run(this);
            // The action may have changed the scheme and with it the hot spots.
            if (m_hot >= 0)
                PlayHotspotSound(2, "Button up");
        } else {
            // Released away from the spot: no action, and the tracking ends.
            EndHotspot();
        }
        Invalidate(FALSE);
        return;
    }
    // A press on a link starts no selection, so its release gets this far.
    const int cell = HitTest(point);
    if (cell >= 0 && (m_ring.At(cell).style & CellLink))
        OpenLink(cell);
}

// The run of cells with that style bit around cell, at most limit long.
CString COutputWnd::CollectRun(int cell, BYTE style, int limit) const
{
    // The walk back must stop here: before the oldest cell the ring holds no earlier text.
    const int oldest = m_ring.RowStart(0);
    int start = cell;
    while (start != oldest && (m_ring.At(start - 1).style & style) && !IsControlCell(m_ring.At(start - 1)))
        start = Wrap(start - 1);
    std::string text;
    // The limit counts from the start of the run, so a hit far into a long one still gives its
    // beginning.
    for (int i = start; i != m_ring.GetWriteIndex() && int(text.size()) < limit; i = Wrap(i + 1)) {
        const Cell& c = m_ring.At(i);
        if (!(c.style & style) || IsControlCell(c) || c.ch == 0)
            break;
        text += char(c.ch);
    }
    return CString(std::move(text));
}

void COutputWnd::OpenLink(int cell)
{
    CString url = CollectRun(cell, CellLink, 511);
    // Without a scheme in front, the opener could take the address for a file name.
    if (url.Left(4) == "www.")
        url = "http://" + url;
    if (!OpenUrl(url))
        MessageBox("There was a problem executing the given URL.\n\nCheck your web browser is set up correctly; you "
                   "should be able to type a URL into the Run box (from the Windows Start menu) and have it load.",
                   "URL Error", MB_OK | MB_ICONWARNING);
}

void COutputWnd::CopySelection()
{
    if (!m_selecting && !m_selected)
        return;
    const auto [first, last] = SelectionSpan();
    const CString text = m_ring.Text(first, last);
    if (!OpenClipboard(m_hWnd)) {
        MessageBox("Cannot open the Clipboard");
        return;
    }
    if (!EmptyClipboard()) {
        CloseClipboard();
        MessageBox("Cannot open the Clipboard");
        return;
    }
    // CF_TEXT ends with a zero, hence the + 1, and the clipboard takes only movable memory.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, std::size_t(text.GetLength()) + 1);
    if (block) {
        std::memcpy(GlobalLock(block), text.c_str(), std::size_t(text.GetLength()) + 1);
        GlobalUnlock(block);
    }
    // Once it is accepted the block belongs to the system; it is freed here only if it was
    // refused.
    if (!block || !SetClipboardData(CF_TEXT, block)) {
        MessageBox("Cannot set the Clipboard data");
        if (block)
            GlobalFree(block);
    }
    // Reached after a failure too, since other programs cannot open the clipboard until it is
    // closed.
    CloseClipboard();
}

void COutputWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == 'C' && GetKeyState(VK_CONTROL) < 0 && m_selected) {
        CopySelection();
        return;
    }
    CWnd::OnKeyDown(key, repeat, flags);
}

void COutputWnd::OnRButtonUp(UINT flags, CPoint point)
{
    if (m_selecting)
        return;
    const int cell = HitTest(point);
    if (cell >= 0 && (m_ring.At(cell).style & CellNick)) {
        const CString nick = CollectRun(cell, CellNick, 99);
        // A copy, which stays valid if the pane goes while the menu is open.
        const CString channel = m_channelName;
        UserMenu* menu = g_state.userPrefs ? g_state.userPrefs->GetUserMenu(UserMenu::Both) : nullptr;
        if (menu) {
            POINT at = point;
            ClientToScreen(&at);
            // Tracked modally: the pane may be gone when this returns.
            menu->Show(at.x, at.y, nick, channel);
        }
        return;
    }
    // Elsewhere the click is the parent's, with the point changed to its client coordinates by way
    // of the screen's.
    if (CWnd* parent = GetParent()) {
        POINT at = point;
        ClientToScreen(&at);
        parent->ScreenToClient(&at);
        parent->SendMessage(WM_RBUTTONUP, flags, MAKELPARAM(at.x, at.y));
    }
}

BOOL COutputWnd::OnSetCursor(CWnd*, UINT hitTest, UINT)
{
    // Over the scroll bar and other parts outside the client area, the default handling picks the
    // cursor.
    if (hitTest != HTCLIENT)
        return BOOL(Default());
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(&at);
    const CPoint point(at.x, at.y);
    const int cell = HitTest(point);
    HCURSOR cursor;
    if (cell >= 0 && (m_ring.At(cell).style & CellLink)) {
        cursor = LoadCursor(nullptr, MAKEINTRESOURCE(kLinkCursor));
        if (!cursor)
            cursor = LoadCursor(nullptr, IDC_HAND);
    } else {
        cursor = LoadCursor(nullptr, CRect(m_text).PtInRect(point) ? IDC_IBEAM : IDC_ARROW);
    }
    SetCursor(cursor);
    // TRUE ends the handling, so no later step replaces the cursor just set.
    return TRUE;
}

void COutputWnd::OnCancelMode()
{
    // The button's release may never arrive now, so an unfinished drag is dropped; a finished
    // selection stays.
    if (m_selecting)
        DropSelection();
    if (GetCapture() == this)
        ReleaseCapture();
    // Tested before m_hot is cleared, because the lit picture has to be painted over.
    if (m_hot >= 0)
        Invalidate(FALSE);
    m_hotDown = false;
    m_hot = -1;
    m_hotOver = false;
}
