/*
 * Turns window messages into edits of an EditBuffer and paints the result. Proc receives the
 * messages; typing, pasting, deleting and EM_REPLACESEL meet in UserReplace, which folds case,
 * replaces the selection and calls Changed. Changed lays out the lines before it scrolls and
 * repaints, because positions are read from the line table. The view is kept as m_firstLine in
 * lines and m_scrollX in pixels, and layout, hit testing and painting all measure with CharWidth
 * so that they agree. A parent may destroy the window while it handles a notification, hence the
 * IsWindow tests between two of them.
 */
#include "ui/EditControl.h"

#include "base/Cp1252.h"
#include "base/Utf8.h"
#include "gfx/Brush.h"
#include "gfx/Cp1252Unicode.h"
#include "gfx/DC.h"
#include "ui/Capture.h"
#include "ui/Clipboard.h"
#include "ui/ControlLook.h"
#include "ui/Edit.h"
#include "ui/EditContextMenu.h"
#include "ui/Keyboard.h"
#include "ui/ScrollBar.h"
#include "ui/TextMeasure.h"
#include "ui/WindowInternal.h"

#include <algorithm>
#include <cstring>

namespace {

// Pixels left free at each side of the text. Paint lets its clip reach one pixel into them, so a
// caret standing at the very edge still shows.
constexpr int kPadX = 2;

// Null reads as empty. A single-line edit keeps only what precedes the first CR or LF, so
// "ab\r\ncd" becomes "ab".
std::string TextFor(const char* text, bool multiLine)
{
    std::string s = text ? text : "";
    if (!multiLine) {
        const std::size_t end = s.find_first_of("\r\n");
        if (end != std::string::npos)
            s.resize(end);
    }
    return s;
}

}  // namespace

bool EditControl::MultiLine() const
{
    return (Style() & ES_MULTILINE) != 0;
}

// Read from the window style each time, so EM_SETREADONLY works at once without a copy to keep in
// step.
bool EditControl::ReadOnly() const
{
    return (Style() & ES_READONLY) != 0;
}

const TextMeasure& EditControl::Measure() const
{
    return TextMeasure::For(Font());
}

int EditControl::LineHeight() const
{
    // At least 1, because VisibleLines and OffsetAt divide by it.
    return std::max(1, Measure().height);
}

RECT EditControl::TextArea() const
{
    RECT r{};
    GetClientRect(Handle(), &r);
    r = Look::Inset(r, EdgeWidth());
    // The bar's strip comes off before the padding, matching the rectangle UpdateScrollBar gives
    // it.
    if (ExStyle() & WS_EX_FLATVSCROLL)
        r.right -= FlatScrollBar::kSize;
    r.left += kPadX;
    r.right -= kPadX;
    if (MultiLine()) {
        r.top += 1;
    } else {
        // A single line sits in the middle of the box.
        const int spare = (r.bottom - r.top) - LineHeight();
        // A box 24 high with a line of 16 leaves 8 spare, so the text starts 4 lower. A line
        // taller than the box starts at the top.
        r.top += std::max(0, spare / 2);
        r.bottom = r.top + LineHeight();
    }
    // A very small window would otherwise give a rectangle with negative width or height.
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    return r;
}

int EditControl::VisibleLines() const
{
    const RECT area = TextArea();
    // Counts whole lines only, though Paint also draws a line cut off at the bottom. At least 1,
    // so paging always moves.
    return std::max(1, (area.bottom - area.top) / LineHeight());
}

// x is the pen position measured from the start of the line without scrolling; only a tab's width
// depends on it. The offset must lie before the end of the text, and size receives the bytes to
// step over.
int EditControl::CharWidth(int offset, int x, int* size) const
{
    const TextMeasure& m = Measure();
    const std::string& text = m_buffer.Text();
    // Called even for a hidden text, since it is what fills in size.
    const int width = m.CharAt(text, std::size_t(offset), m_buffer.Utf8(), size);
    // A hidden text shows one password character for each of its characters.
    if (m_passwordSet)
        return m.Width(m_password);
    if (text[std::size_t(offset)] == '\t' && MultiLine()) {
        const int tab = 8 * m.average;
        // Advances to the next multiple of eight average widths. With an average of 7 the stops
        // are 56 apart: at x 60 the tab is 112 - 60 = 52 wide, and at exactly 56 it takes a full
        // 56.
        return (x / tab + 1) * tab - x;
    }
    return width;
}

int EditControl::XOf(int offset) const
{
    // Needs a line table that fits the current text, so Relayout has to run first after a change.
    const EditBuffer::Line& line = m_buffer.Lines()[std::size_t(m_buffer.LineOf(offset))];
    int x = 0;
    // Stopping at line.end puts an offset inside a line break at the end of its line.
    for (int i = line.start; i < std::min(offset, line.end);) {
        int size = 1;
        x += CharWidth(i, x, &size);
        i += size;
    }
    return x;
}

int EditControl::OffsetAt(POINT p) const
{
    const RECT area = TextArea();
    const auto& lines = m_buffer.Lines();
    int index = MultiLine() ? m_firstLine + (p.y - area.top) / LineHeight() : 0;
    // Integer division rounds towards zero, so a point 5 pixels above the area would still count
    // as the first visible line. Choosing the line before it lets a drag above the text scroll up.
    if (p.y < area.top && MultiLine())
        index = m_firstLine - 1;
    index = std::clamp(index, 0, int(lines.size()) - 1);
    const EditBuffer::Line& line = lines[std::size_t(index)];
    const int target = p.x - area.left + m_scrollX;
    int left = 0;
    for (int i = line.start; i < line.end;) {
        int size = 1;
        const int right = left + CharWidth(i, left, &size);
        // Picks the nearer gap: for a character from 10 to 20, a target of 14 gives the offset
        // before it and 15 the one after it.
        if (target < (left + right) / 2)
            return i;
        left = right;
        i += size;
    }
    return line.end;
}

void EditControl::Relayout()
{
    const RECT area = TextArea();
    // Lines wrap only when the edit has no means of scrolling sideways.
    const bool wrap = MultiLine() && !(Style() & ES_AUTOHSCROLL) && !(ExStyle() & WS_EX_FLATHSCROLL);
    // Layout takes 0 to mean no wrapping, so a wrapping edit with no room passes 1 instead.
    const int width = wrap ? std::max(1, int(area.right - area.left)) : 0;
    m_buffer.Layout(MultiLine(), width, [&](int x, int offset) {
        int size = 1;
        return x + CharWidth(offset, x, &size);
    });
    m_layoutWidth = width;
    // When lines disappear the view moves back with them: 30 lines with 10 visible allow a first
    // line of at most 20.
    const int maxFirst = std::max(0, int(m_buffer.Lines().size()) - VisibleLines());
    m_firstLine = std::clamp(m_firstLine, 0, maxFirst);
    UpdateScrollBar();
}

void EditControl::UpdateScrollBar()
{
    if (!(ExStyle() & WS_EX_FLATVSCROLL))
        return;
    RECT client{};
    GetClientRect(Handle(), &client);
    const int inset = EdgeWidth();
    m_vbar.vertical = true;
    m_vbar.rect = RECT{client.right - inset - FlatScrollBar::kSize, client.top + inset, client.right - inset, client.bottom - inset};
    m_vbar.min = 0;
    // The range holds line indexes and includes the last: 30 lines give 0 to 29, and with a page
    // of 10 the position ends at 20.
    m_vbar.max = std::max(0, int(m_buffer.Lines().size()) - 1);
    m_vbar.page = VisibleLines();
    m_vbar.pos = m_firstLine;
}

// Takes any number and clamps it, so callers may pass values past either end. The caret stays
// where it is.
void EditControl::ScrollLines(int first)
{
    const int maxFirst = std::max(0, int(m_buffer.Lines().size()) - VisibleLines());
    first = std::clamp(first, 0, maxFirst);
    if (first == m_firstLine)
        return;
    m_firstLine = first;
    UpdateScrollBar();
    Redraw();
}

// Moves the view only as far as needed and may change m_scrollX without repainting, so callers
// follow it with Redraw.
void EditControl::ScrollToCaret()
{
    const RECT area = TextArea();
    const int caret = m_buffer.Caret();
    if (MultiLine()) {
        const int line = m_buffer.LineOf(caret);
        if (line < m_firstLine)
            ScrollLines(line);
        else if (line >= m_firstLine + VisibleLines())
            ScrollLines(line - VisibleLines() + 1);
    }
    const int width = area.right - area.left;
    const int x = XOf(caret);
    // Jumps rather than creeps, so that typing does not scroll at every character. With width 100
    // and the caret at 130, m_scrollX becomes 55 and the caret stands at 75, with a quarter of the
    // width free to its right.
    if (x - m_scrollX > width - 1)
        m_scrollX = x - width * 3 / 4;
    else if (x < m_scrollX)
        m_scrollX = std::max(0, x - width / 4);
    if (m_layoutWidth > 0)
        m_scrollX = 0;  // wrapped text never scrolls sideways
    m_scrollX = std::max(0, m_scrollX);
}

void EditControl::Changed()
{
    m_modified = true;
    // Must precede ScrollToCaret, which looks the caret up in the line table.
    Relayout();
    ScrollToCaret();
    Redraw();
    Notify(EN_UPDATE);
    if (IsWindow(Handle()))
        Notify(EN_CHANGE);
}

void EditControl::UserReplace(std::string text, EditBuffer::UndoAs undo)
{
    // Folding the bytes of UTF-8 characters as code page 1252 would break them: only their
    // ASCII letters fold.
    const bool ascii = IsValidUtf8(text);
    // Text that is not valid UTF-8 folds byte by byte, so 0xE9 becomes 0xC9; in valid UTF-8 the
    // bytes from 0x80 up stay as they are.
    auto fold = [&](char (*to)(char)) {
        for (char& c : text)
            if (!ascii || static_cast<unsigned char>(c) < 0x80)
                c = to(c);
    };
    if (Style() & ES_UPPERCASE)
        fold(Cp1252ToUpper);
    else if (Style() & ES_LOWERCASE)
        fold(Cp1252ToLower);
    const bool nothingToDo = text.empty() && !m_buffer.HasSelection();
    if (nothingToDo) {
        // An empty replacement of nothing sends no notifications, but one that cannot be undone
        // still drops the old step, as ReplaceSelection would.
        if (undo == EditBuffer::UndoAs::Nothing)
            m_buffer.ForgetUndo();
        return;
    }
    const bool whole = m_buffer.ReplaceSelection(text, undo);
    Changed();
    // Sent last, when the part that fitted is already in the text.
    if (!whole && IsWindow(Handle()))
        Notify(EN_MAXTEXT);
}

// Leaves the view alone, so selecting everything does not jump to the end.
void EditControl::Select(int start, int end)
{
    m_buffer.SetSel(start, end);
    Redraw();
}

std::string EditControl::Selected() const
{
    return m_buffer.Text().substr(std::size_t(m_buffer.SelStart()), std::size_t(m_buffer.SelEnd() - m_buffer.SelStart()));
}

void EditControl::Copy()
{
    if (!m_buffer.HasSelection() || m_passwordSet)
        return;
    if (!OpenClipboard(Handle()))
        return;
    EmptyClipboard();
    const std::string text = Selected();
    // The clipboard wants a movable block, and CF_TEXT ends at a zero byte, hence the extra one.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (block) {
        std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        // Once SetClipboardData succeeds the system owns the block; it is freed here only on
        // failure.
        if (!SetClipboardData(CF_TEXT, block))
            GlobalFree(block);
    }
    CloseClipboard();
}

void EditControl::Paste()
{
    if (ReadOnly() || !OpenClipboard(Handle()))
        return;
    std::string text;
    if (HGLOBAL block = GetClipboardData(CF_TEXT)) {
        if (const char* data = static_cast<const char*>(GlobalLock(block)))
            text = TextFor(data, MultiLine());
        GlobalUnlock(block);
    }
    // Closed before UserReplace, whose notifications run the parent's code; until then nobody else
    // could open the clipboard. With no text to paste, the selection stays as it is.
    CloseClipboard();
    if (!text.empty())
        UserReplace(text);
}

void EditControl::Cut()
{
    if (ReadOnly() || !m_buffer.HasSelection())
        return;
    // Copy reads the selection, so it has to come before the text is removed.
    Copy();
    UserReplace("");
}

void EditControl::Clear(EditBuffer::UndoAs undo)
{
    if (ReadOnly() || !m_buffer.HasSelection())
        return;
    UserReplace("", undo);
}

void EditControl::ContextMenu(std::optional<POINT> screen)
{
    const HWND self = Handle();
    if (GetFocus() != self)
        SetFocus(self);
    // Taking the focus notifies the parent, which may have destroyed the window.
    if (!IsWindow(self))
        return;
    if (!screen) {
        // From the keyboard: at the caret.
        const LPARAM at = Proc(EM_POSFROMCHAR, WPARAM(m_buffer.Caret()), 0);
        // The shorts restore negative coordinates, and adding a line height opens the menu below
        // the caret's line rather than over it.
        POINT p{short(LOWORD(at)), short(HIWORD(at)) + LineHeight()};
        ClientToScreen(self, &p);
        screen = p;
    }
    EditMenuState state;
    state.canUndo = m_buffer.CanUndo();
    state.readOnly = ReadOnly();
    state.hidden = m_passwordSet;
    state.selection = m_buffer.HasSelection();
    state.everythingSelected = m_buffer.SelStart() == 0 && m_buffer.SelEnd() == m_buffer.Length();
    const UINT command = TrackEditMenu(self, *screen, state);
    // Messages are handled while the menu is open, so the window may be gone when it closes.
    if (!command || !IsWindow(self))
        return;
    // Select All needs the range 0 to -1; the other commands take no parameters.
    if (command == EM_SETSEL)
        SendMessage(self, EM_SETSEL, 0, -1);
    else
        SendMessage(self, command, 0, 0);
}

bool EditControl::Undo()
{
    if (ReadOnly() || !m_buffer.Undo())
        return false;
    // The buffer has changed its text and selection but not its lines, so this goes through the
    // same relayout and notifications as an edit.
    Changed();
    return true;
}

void EditControl::KeyDown(UINT key)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const int caret = m_buffer.Caret();
    const auto& lines = m_buffer.Lines();
    const int lineIndex = m_buffer.LineOf(caret);
    // Refers into the line table, which any edit rebuilds, so the cases below use it only before
    // they change the text.
    const EditBuffer::Line& line = lines[std::size_t(lineIndex)];
    auto moveTo = [&](int to) {
        // Without Shift, Left or Right first collapses a selection to its edge on that side
        // instead of moving a character beyond it.
        if (!shift && m_buffer.HasSelection() && (key == VK_LEFT || key == VK_RIGHT) && !control)
            to = key == VK_LEFT ? m_buffer.SelStart() : m_buffer.SelEnd();
        m_buffer.MoveCaret(to, shift);
        ScrollToCaret();
        Redraw();
    };
    // Keeps the caret's x and lets OffsetAt find the nearest gap, since a column number would not
    // line up when letters differ in width.
    auto lineMove = [&](int delta) {
        const int target = std::clamp(lineIndex + delta, 0, int(lines.size()) - 1);
        const RECT area = TextArea();
        const POINT p{area.left + XOf(caret) - m_scrollX, area.top + (target - m_firstLine) * LineHeight()};
        moveTo(OffsetAt(p));
    };
    switch (key) {
    case VK_LEFT:
        moveTo(control ? m_buffer.PreviousWord(caret) : m_buffer.PreviousChar(caret));
        break;
    case VK_RIGHT:
        moveTo(control ? m_buffer.NextWord(caret) : m_buffer.NextChar(caret));
        break;
    case VK_HOME:
        moveTo(control ? 0 : line.start);
        break;
    case VK_END:
        moveTo(control ? m_buffer.Length() : line.end);
        break;
    case VK_UP:
        if (MultiLine())
            lineMove(-1);
        break;
    case VK_DOWN:
        if (MultiLine())
            lineMove(1);
        break;
    case VK_PRIOR:
        if (MultiLine())
            lineMove(-VisibleLines());
        break;
    case VK_NEXT:
        if (MultiLine())
            lineMove(VisibleLines());
        break;
    case VK_DELETE:
        if (shift)
            Cut();
        else if (!ReadOnly()) {
            // With nothing selected, the next character is selected first, and a CR LF counts as
            // one. At the end of the text that selects nothing, and Clear returns without a
            // change.
            if (!m_buffer.HasSelection())
                m_buffer.MoveCaret(m_buffer.NextChar(caret), true);
            Clear(EditBuffer::UndoAs::Typing);
        }
        break;
    case VK_TAB:
        // In a dialog Tab moves on, so Ctrl+Tab is how a tab gets typed.
        if (control && MultiLine() && !ReadOnly())
            UserReplace("\t", EditBuffer::UndoAs::Typing);
        break;
    case VK_INSERT:
        if (control)
            Copy();
        else if (shift)
            Paste();
        break;
    default:
        break;
    }
}

// The control codes come before the read-only test so that selecting and copying still work there;
// Paste, Cut and Undo make that test themselves.
void EditControl::Char(UINT ch)
{
    switch (ch) {
    case 1:  // Ctrl+A
        Select(0, -1);
        return;
    case 3:  // Ctrl+C
        Copy();
        return;
    case 22:  // Ctrl+V
        Paste();
        return;
    case 24:  // Ctrl+X
        Cut();
        return;
    case 26:  // Ctrl+Z
        Undo();
        return;
    default:
        break;
    }
    if (ReadOnly())
        return;
    constexpr auto typing = EditBuffer::UndoAs::Typing;
    if (ch == 8) {
        // Backspace selects the previous character, or a whole line break, and then removes the
        // selection like any other.
        if (!m_buffer.HasSelection()) {
            const int caret = m_buffer.Caret();
            if (caret == 0)
                return;
            m_buffer.MoveCaret(m_buffer.PreviousChar(caret), true);
        }
        UserReplace("", typing);
        return;
    }
    // Ctrl+Enter arrives as LF and Enter as CR; both put in CR LF.
    if (ch == '\r' || ch == '\n') {
        if (MultiLine())
            UserReplace("\r\n", typing);
        return;
    }
    if (ch == '\t') {
        if (MultiLine())
            UserReplace("\t", typing);
        return;
    }
    if (ch < 32)
        return;
    // Filters typed characters only; pasted text does not pass through here.
    if ((Style() & ES_NUMBER) && !(ch >= '0' && ch <= '9'))
        return;
    std::string bytes = TypedCharBytes(ch);
    // An empty string passed on would delete the selection, so a character that yields no bytes is
    // dropped.
    if (!bytes.empty())
        UserReplace(std::move(bytes), typing);
}

UINT EditControl::DlgCode(const MSG* msg) const
{
    UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // A dialog may ask without a message at hand, and then gets the general answer.
    if (!MultiLine() || !msg || msg->message != WM_KEYDOWN)
        return code;
    // Tab and Enter belong to the dialog; with Ctrl (or ES_WANTRETURN) they type here.
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (msg->wParam == VK_TAB && control && !ReadOnly())
        code |= DLGC_WANTTAB;
    if (msg->wParam == VK_RETURN && ((Style() & ES_WANTRETURN) || (control && !ReadOnly())))
        code |= DLGC_WANTALLKEYS;
    return code;
}

void EditControl::OnVScroll(UINT code, int position)
{
    const int page = VisibleLines();
    int first = m_firstLine;
    switch (code) {
    case SB_LINEUP: --first; break;
    case SB_LINEDOWN: ++first; break;
    case SB_PAGEUP: first -= page; break;
    case SB_PAGEDOWN: first += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: first = position; break;
    case SB_TOP: first = 0; break;
    // Past the last valid position on purpose; ScrollLines clamps it.
    case SB_BOTTOM: first = int(m_buffer.Lines().size()); break;
    // Other codes, such as the end of scrolling, neither move the view nor notify.
    default: return;
    }
    ScrollLines(first);
    Notify(EN_VSCROLL);
}

LRESULT EditControl::Proc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND self = Handle();
    switch (message) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        m_buffer.SetText(TextFor(cs ? cs->lpszName : "", MultiLine()));
        if (Style() & ES_PASSWORD) {
            m_password = '*';
            m_passwordSet = true;
        }
        // Comes after the password setting, because hidden characters have a different width.
        Relayout();
        return 0;
    }
    case WM_SIZE:
    case WM_SETFONT: {
        // The common handler runs first so that the lines are measured with the new font.
        const LRESULT r = message == WM_SETFONT ? HandleCommon(message, wParam, lParam) : 0;
        Relayout();
        ScrollToCaret();
        Redraw();
        return r;
    }
    case WM_GETDLGCODE:
        return DlgCode(reinterpret_cast<const MSG*>(lParam));
    case WM_SETTEXT:
        m_buffer.SetText(TextFor(reinterpret_cast<const char*>(lParam), MultiLine()));
        // Text set from code counts as unmodified, and the view returns to the start together with
        // the caret.
        m_modified = false;
        m_firstLine = 0;
        m_scrollX = 0;
        Relayout();
        Redraw();
        // Code that sets a single-line edit's text hears of it like any change.
        if (!MultiLine()) {
            Notify(EN_UPDATE);
            if (IsWindow(self))
                Notify(EN_CHANGE);
        }
        return TRUE;
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // wParam counts the terminating zero: a buffer of 4 receives "hel" from "hello" and
        // returns 3.
        const std::size_t n = std::min<std::size_t>(m_buffer.Text().size(), wParam - 1);
        std::memcpy(buffer, m_buffer.Text().data(), n);
        buffer[n] = '\0';
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return m_buffer.Length();
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = DWORD(m_buffer.SelStart());
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = DWORD(m_buffer.SelEnd());
        // Each offset has 16 bits here, so larger ones are capped instead of wrapping round; the
        // pointers above get the full values.
        return MAKELRESULT(std::min(m_buffer.SelStart(), 0xFFFF), std::min(m_buffer.SelEnd(), 0xFFFF));
    case EM_SETSEL:
        Select(int(wParam), int(lParam));
        return 0;
    case EM_SCROLLCARET:
        ScrollToCaret();
        Redraw();
        return TRUE;
    case EM_REPLACESEL:
        UserReplace(TextFor(reinterpret_cast<const char*>(lParam), MultiLine()),
                    wParam ? EditBuffer::UndoAs::Step : EditBuffer::UndoAs::Nothing);
        return 0;
    case EM_LIMITTEXT:
        // Capped before the cast: 0xFFFFFFFF would become -1, although SetLimit treats that as the
        // largest limit too.
        m_buffer.SetLimit(int(std::min<WPARAM>(wParam, 0x7FFFFFFE)));
        return 0;
    case EM_GETLIMITTEXT:
        return m_buffer.Limit();
    case EM_SETREADONLY:
        // The first mask is taken out of the style and the second put in, so exactly one of them
        // holds ES_READONLY.
        ModifyWindowStyle(self, wParam ? 0u : DWORD(ES_READONLY), wParam ? DWORD(ES_READONLY) : 0u);
        Redraw();
        return TRUE;
    case EM_GETMODIFY:
        return m_modified;
    case EM_SETMODIFY:
        m_modified = wParam != 0;
        return 0;
    case EM_CANUNDO:
        return m_buffer.CanUndo();
    case EM_UNDO:
    case WM_UNDO:
        return Undo();
    case EM_EMPTYUNDOBUFFER:
        m_buffer.ForgetUndo();
        return 0;
    case EM_GETLINECOUNT:
        return MultiLine() ? LRESULT(m_buffer.Lines().size()) : 1;
    case EM_LINEINDEX: {
        const int line = int(wParam) == -1 ? m_buffer.LineOf(m_buffer.Caret()) : int(wParam);
        const auto& lines = m_buffer.Lines();
        return line >= 0 && line < int(lines.size()) ? lines[std::size_t(line)].start : -1;
    }
    case EM_LINELENGTH: {
        const int at = int(wParam) == -1 ? m_buffer.Caret() : int(wParam);
        if (at < 0 || at > m_buffer.Length())
            return 0;
        const EditBuffer::Line& line = m_buffer.Lines()[std::size_t(m_buffer.LineOf(at))];
        return line.end - line.start;
    }
    case EM_LINEFROMCHAR: {
        const int at = int(wParam) == -1 ? m_buffer.SelStart() : int(wParam);
        return m_buffer.LineOf(std::clamp(at, 0, m_buffer.Length()));
    }
    case EM_GETLINE: {
        char* buffer = reinterpret_cast<char*>(lParam);
        const auto& lines = m_buffer.Lines();
        const int index = MultiLine() ? int(wParam) : 0;
        if (!buffer || index < 0 || index >= int(lines.size()))
            return 0;
        WORD room = 0;
        // Copied out before the text overwrites it, and with memcpy because a char buffer need not
        // be aligned for a WORD.
        std::memcpy(&room, buffer, sizeof room);
        const EditBuffer::Line& line = lines[std::size_t(index)];
        const int n = std::min<int>(room, line.end - line.start);
        std::memcpy(buffer, m_buffer.Text().data() + line.start, std::size_t(n));
        return n;
    }
    case EM_GETFIRSTVISIBLELINE:
        return MultiLine() ? m_firstLine : 0;
    case EM_LINESCROLL:
        if (MultiLine())
            ScrollLines(m_firstLine + int(lParam));
        return TRUE;
    case EM_SCROLL:
        OnVScroll(UINT(wParam), 0);
        return TRUE;
    case EM_SETPASSWORDCHAR:
        m_password = char(wParam);
        m_passwordSet = wParam != 0;
        // The password character has its own width, so the positions have to be measured again.
        Relayout();
        Redraw();
        return 0;
    case EM_GETPASSWORDCHAR:
        return m_passwordSet ? BYTE(m_password) : 0;
    case EM_SETTABSTOPS:
        return TRUE;
    case EM_POSFROMCHAR: {
        const int at = std::clamp(int(wParam), 0, m_buffer.Length());
        const RECT area = TextArea();
        const int x = area.left + XOf(at) - m_scrollX;
        const int y = area.top + (m_buffer.LineOf(at) - m_firstLine) * LineHeight();
        return MAKELRESULT(x, y);
    }
    case EM_CHARFROMPOS: {
        const int at = OffsetAt(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
        return MAKELRESULT(at, m_buffer.LineOf(at));
    }
    case WM_COPY:
        Copy();
        return 0;
    case WM_CUT:
        Cut();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Clear();
        return 0;
    case WM_KEYDOWN:
        KeyDown(UINT(wParam));
        return 0;
    case WM_CHAR:
        Char(UINT(wParam));
        return 0;
    case WM_SETFOCUS:
        Redraw();
        Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (m_dragging) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this
            // procedure before it returns.
            m_dragging = false;
            ReleaseCapture();
        }
        Redraw();
        Notify(EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
        if (GetFocus() != self)
            SetFocus(self);
        // SetFocus notifies the parent, which may have destroyed the window.
        if (!IsWindow(self))
            return 0;
        auto scroll = [&](UINT code, int position) { OnVScroll(code, position); };
        // The scroll bar lies inside the client area, so it gets the click first; otherwise the
        // click would also move the caret.
        if ((ExStyle() & WS_EX_FLATVSCROLL) && m_vbar.ButtonDown(self, p, scroll))
            return 0;
        const int at = OffsetAt(p);
        if (message == WM_LBUTTONDBLCLK) {
            // The anchor goes to the start of the word and the caret to its end. No drag begins,
            // so moving the mouse leaves the word selected.
            Select(m_buffer.WordStart(at), m_buffer.WordEnd(at));
            return 0;
        }
        m_buffer.MoveCaret(at, (wParam & MK_SHIFT) != 0);
        m_dragging = true;
        // With the mouse captured, the drag goes on outside the window, where coordinates may be
        // negative; hence the casts through short.
        SetCapture(self);
        ScrollToCaret();
        Redraw();
        return 0;
    }
    case WM_MOUSEMOVE: {
        const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
        if (m_vbar.MouseMove(self, p, [&](UINT code, int position) { OnVScroll(code, position); }))
            return 0;
        if (m_dragging) {
            m_buffer.MoveCaret(OffsetAt(p), true);
            ScrollToCaret();
            Redraw();
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
        if (m_vbar.ButtonUp(self, p, [&](UINT code, int position) { OnVScroll(code, position); }))
            return 0;
        if (m_dragging) {
            m_dragging = false;
            ReleaseCapture();
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. When another takes it, no button release
        // will arrive here, so the drag and the bar's tracking end now.
        if (reinterpret_cast<HWND>(lParam) != self) {
            m_dragging = false;
            m_vbar.Cancel(self);
        }
        return 0;
    case WM_TIMER:
        if (m_vbar.Timer(self, wParam, [&](UINT code, int position) { OnVScroll(code, position); }))
            return 0;
        return HandleCommon(message, wParam, lParam);
    case WM_RBUTTONUP: {
        POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
        // WM_CONTEXTMENU carries screen coordinates, unlike the button message.
        ClientToScreen(self, &p);
        SendMessage(self, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(self), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_CONTEXTMENU:
        // An lParam of -1 means the menu was called up from the keyboard and there is no point to
        // use.
        ContextMenu(lParam == -1 ? std::nullopt : std::optional<POINT>(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}));
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), short(HIWORD(wParam)));
        return 0;
    case WM_MOUSEWHEEL:
        if (MultiLine() && m_buffer.Lines().size() > std::size_t(VisibleLines())) {
            // One notch is 120 and moves three lines: a delta of -240 gives two notches down, so
            // the first line rises by 6. The division comes first, so less than a full notch does
            // not scroll.
            ScrollLines(m_firstLine - short(HIWORD(wParam)) / WHEEL_DELTA * 3);
            return 0;
        }
        return HandleCommon(message, wParam, lParam);
    case WM_PAINT:
        Paint();
        return 0;
    default:
        return HandleCommon(message, wParam, lParam);
    }
}

void EditControl::AskColours(CDC& dc, COLORREF& back, COLORREF& ink) const
{
    const HWND parent = ::GetParent(Handle());
    if (!parent)
        return;
    // Set beforehand, so a parent that leaves the text colour alone gives the same ink back below.
    dc.SetTextColor(ink);
    const auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessage(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(Handle())));
    LOGBRUSH chosen{};
    // Only a solid brush has one colour to fill with; for any other answer both colours keep their
    // defaults.
    if (!brush || GetObject(brush, sizeof chosen, &chosen) != sizeof chosen || chosen.lbStyle != BS_SOLID)
        return;
    back = chosen.lbColor;
    ink = dc.GetTextColor();
}

void EditControl::Paint()
{
    PaintClient([&](CDC& dc, const RECT& client) {
        const bool enabled = IsEnabled();
        const bool focused = HasFocus();
        COLORREF back = enabled && !ReadOnly() ? Look::kField : Look::kFace;
        COLORREF ink = Look::kText;
        if (enabled && !ReadOnly())
            AskColours(dc, back, ink);
        dc.FillSolidRect(&client, back);
        const RECT area = TextArea();
        RECT clip = area;
        clip.left -= kPadX - 1;
        clip.right += kPadX - 1;
        // Saved so that RestoreDC can lift the clip again before the border and the scroll bar,
        // which lie outside the text area, are drawn.
        dc.SaveDC();
        dc.IntersectClipRect(&clip);
        const auto& lines = m_buffer.Lines();
        const std::string& text = m_buffer.Text();
        const TextMeasure& m = Measure();
        const int h = LineHeight();
        const int selStart = m_buffer.SelStart(), selEnd = m_buffer.SelEnd();
        const bool showSel = focused || (Style() & ES_NOHIDESEL);
        for (int i = m_firstLine; i < int(lines.size()); ++i) {
            const int y = area.top + (i - m_firstLine) * h;
            if (y >= area.bottom)
                break;
            const EditBuffer::Line& line = lines[std::size_t(i)];
            int x = 0;
            for (int at = line.start; at < line.end;) {
                int size = 1;
                const int next = x + CharWidth(at, x, &size);
                // Selection is tested character by character on the first byte, which suffices
                // because the buffer keeps both ends on character starts.
                const bool selected = showSel && at >= selStart && at < selEnd;
                const int left = area.left + x - m_scrollX;
                if (selected) {
                    const RECT cell{left, y, area.left + next - m_scrollX, y + h};
                    dc.FillSolidRect(&cell, Look::kSelection);
                }
                // A tab has no glyph, only its selected background; in a hidden text it shows the
                // password character like the rest.
                if (text[std::size_t(at)] != '\t' || m_passwordSet) {
                    dc.SetTextColor(!enabled ? Look::kGrayText : selected ? Look::kSelectionText : ink);
                    // One character: a lone byte is never valid UTF-8, so it shows as code page 1252.
                    if (m_passwordSet)
                        dc.TextOut(left, y, &m_password, 1);
                    else
                        dc.TextOut(left, y, text.data() + at, size);
                }
                x = next;
                at += size;
            }
            // A selected line break shows as a little room after the line.
            if (showSel && line.end >= selStart && line.end < selEnd && m_buffer.BreakAt(line.end)) {
                const RECT cell{area.left + x - m_scrollX, y, area.left + x - m_scrollX + m.average, y + h};
                dc.FillSolidRect(&cell, Look::kSelection);
            }
        }
        // The caret is painted here as a bar one pixel wide, so moving it or changing the focus
        // needs a Redraw.
        if (focused && enabled) {
            const int caret = m_buffer.Caret();
            const int line = m_buffer.LineOf(caret);
            const int y = area.top + (line - m_firstLine) * h;
            const int x = area.left + XOf(caret) - m_scrollX;
            // A caret scrolled out above or below is skipped.
            if (y >= area.top && y < area.bottom)
                dc.FillSolidRect(x, y, 1, h, ink);
        }
        dc.RestoreDC(-1);
        if (HasBorder())
            Look::DrawEdge(dc, client, Look::Edge::Sunken);
        if (ExStyle() & WS_EX_FLATVSCROLL)
            m_vbar.Draw(dc, enabled);
    });
}
