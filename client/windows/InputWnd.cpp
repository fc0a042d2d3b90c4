/*
 * Adds history, nick completion, formatting codes and pane scrolling to a one-line edit.
 * PreTranslateMessage sees a key first and takes some Ctrl combinations, OnKeyDown handles history
 * and scrolling, and OnChar handles Enter, Tab, control codes and the length limit; what they
 * leave goes to CEdit. The history is a ring: m_next is the slot written next, m_browse the entry
 * on show, and the two being equal means that no browsing is going on.
 */
#include "windows/InputWnd.h"

#include "base/Utf8.h"
#include "core/RecentSenders.h"
#include "gfx/Brush.h"
#include "gfx/Cp1252Unicode.h"
#include "gfx/DC.h"
#include "media/MessageBeep.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeManager.h"
#include "ui/ControlMessageMap.h"
#include "ui/Keyboard.h"
#include "windows/OutputWnd.h"
#include "windows/PlumWnd.h"

BEGIN_MESSAGE_MAP(CInputWnd, CEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_MESSAGE(OCM_CTLCOLOREDIT, OnCtlColor)
END_MESSAGE_MAP()

namespace {

bool ControlHeld()
{
    return GetKeyState(VK_CONTROL) < 0;
}

int Wrap(int index)
{
    // Adding the size first keeps the remainder positive: -1 gives 31, and 32 gives 0.
    return (index + CInputWnd::HistorySize) % CInputWnd::HistorySize;
}

}  // namespace

CInputWnd::CInputWnd(COutputWnd* pane) : m_pane(pane), m_brush(std::make_unique<CBrush>()) {}

// Defined here because CBrush is an incomplete type in the header, and unique_ptr needs the full
// type to delete it.
CInputWnd::~CInputWnd() = default;

void CInputWnd::AddToHistory(const CString& text)
{
    // Once the ring is full, this overwrites the oldest line. Setting m_browse to m_next also ends
    // any browsing.
    m_history[m_next] = text;
    m_next = Wrap(m_next + 1);
    m_browse = m_next;
}

void CInputWnd::InsertCode(char code)
{
    const char text[2] = {code, '\0'};
    ReplaceSel(text, FALSE);
}

void CInputWnd::OnChar(UINT ch, UINT repeat, UINT flags)
{
    switch (ch) {
    case '\r': {
        CString text;
        GetWindowText(text);
        if (text.IsEmpty())
            return;
        AddToHistory(text);
        // The parent may close itself, and this edit with it, while it runs the line.
        const HWND self = m_hWnd;
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_CHAR, '\r', 0);
        // The check uses the local handle, since this object may be gone by now and its members
        // must not be read.
        if (::IsWindow(self))
            SetWindowText("");
        return;
    }
    // Control characters arrive as the letter's place in the alphabet: 2 is Ctrl+B, 11 Ctrl+K, 18
    // Ctrl+R and 19 Ctrl+S.
    case 2:
        InsertCode('\x02');
        return;
    case 11:
        InsertCode('\x03');
        return;
    case 18:
        InsertCode('\x16');
        return;
    case 19:
        InsertCode('\x0f');
        return;
    case '\t':
        CompleteNick();
        return;
    // Backspace arrives as a character too and must get past the limit, or a full line could not
    // be shortened.
    case '\b':
        break;
    // At 449 bytes a two-byte character would make 451 and is refused, while a one-byte character
    // still fits.
    default:
        // The limit counts bytes; a character that does not fit whole is refused.
        if (GetWindowTextLength() + int(TypedCharBytes(ch).size()) > MaxLength) {
            MessageBeep(UINT(-1));
            return;
        }
        break;
    }
    CEdit::OnChar(ch, repeat, flags);
}

void CInputWnd::CompleteNick()
{
    int start = 0, end = 0;
    GetSel(start, end);
    if (start != end) {
        MessageBeep(UINT(-1));
        return;
    }
    CString text;
    GetWindowText(text);
    // Walks back from the caret to the last space or comma: in "hi,Bo" with the caret at 5, from
    // stops at 3 and the prefix is "Bo".
    int from = start;
    while (from > 0 && text[from - 1] != ' ' && text[from - 1] != ',')
        --from;
    CString prefix = text.Mid(from, start - from);
    const CString typed = prefix;
    auto* window = dynamic_cast<CPlumWnd*>(GetParent());
    BOOL found = window && window->CompleteNick(prefix);
    if (!found) {
        // The window's attempt works on prefix in place, so the typed letters are restored before
        // the recent senders are tried.
        prefix = typed;
        found = g_recentSenders.CompletePrefix(prefix);
    }
    // The selection is empty here, so ReplaceSel inserts at the caret and the letters already
    // typed stay.
    if (found)
        ReplaceSel(prefix, FALSE);
    else
        MessageBeep(UINT(-1));
}

void CInputWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Up and Down return, so the edit does not move its caret for them; the paging keys, Home and
    // End also go on to CEdit.
    switch (key) {
    case VK_UP:
        HistoryBack();
        return;
    case VK_DOWN:
        HistoryForward();
        return;
    case VK_PRIOR:
        if (m_pane)
            m_pane->PageUp();
        break;
    case VK_NEXT:
        if (m_pane)
            m_pane->PageDown();
        break;
    case VK_HOME:
        if (m_pane && ControlHeld())
            m_pane->ScrollToTop();
        break;
    case VK_END:
        if (m_pane && ControlHeld())
            m_pane->ScrollToBottom();
        break;
    default:
        break;
    }
    CEdit::OnKeyDown(key, repeat, flags);
}

void CInputWnd::ShowEntry(const CString& text)
{
    SetWindowText(text);
    // The whole entry is selected, so typing replaces it.
    SetSel(0, -1);
}

void CInputWnd::HistoryBack()
{
    // With m_next at 5, a draft goes into slot 5, m_next becomes 6 and m_browse steps back to 5.
    // The common step below then shows slot 4, the line before the draft, and Down returns to the
    // draft.
    if (m_browse == m_next) {
        CString text;
        GetWindowText(text);
        if (!text.IsEmpty()) {
            // The unsent line is kept as the newest entry.
            AddToHistory(text);
            m_browse = Wrap(m_browse - 1);
        }
    }
    // An empty slot, or arriving at m_next, means there is nothing older to show, so the step is
    // undone.
    m_browse = Wrap(m_browse - 1);
    if (m_browse != m_next && !m_history[m_browse].IsEmpty())
        ShowEntry(m_history[m_browse]);
    else
        m_browse = Wrap(m_browse + 1);
}

void CInputWnd::HistoryForward()
{
    // When not browsing, Down puts the unsent line into the history and empties the edit. Text
    // equal to the slot at m_next, which an earlier Down may have shown, is not stored again.
    if (m_browse == m_next) {
        CString text;
        GetWindowText(text);
        if (!text.IsEmpty() && text != m_history[m_browse])
            AddToHistory(text);
        SetWindowText("");
        return;
    }
    m_browse = Wrap(m_browse + 1);
    ShowEntry(m_history[m_browse]);
}

BOOL CInputWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || msg->hwnd != m_hWnd || !ControlHeld())
        return CEdit::PreTranslateMessage(msg);
    switch (msg->wParam) {
    case 'C': {
        // The pane's selection, unless text of the line itself is selected.
        int start = 0, end = 0;
        GetSel(start, end);
        if (start == end && m_pane && m_pane->HasSelection())
            m_pane->CopySelection();
        else
            SendMessage(WM_COPY);
        return TRUE;
    }
    case 'X':
        SendMessage(WM_CUT);
        return TRUE;
    // Pasted text does not come through OnChar, so the limit is applied to the whole line
    // afterwards.
    case 'V': {
        SendMessage(WM_PASTE);
        CString text;
        GetWindowText(text);
        if (text.GetLength() > MaxLength)
            SetWindowText(CString(text.view().substr(0, Utf8Prefix(text.view(), MaxLength))));
        return TRUE;
    }
    case 'I':
        InsertCode('\x1f');
        return TRUE;
    default:
        return CEdit::PreTranslateMessage(msg);
    }
}

LRESULT CInputWnd::OnCtlColor(WPARAM hdc, LPARAM)
{
    const CScheme* scheme = g_schemeManager ? g_schemeManager->FindSchemeFor(GetParent()) : nullptr;
    if (!scheme)
        return 0;
    if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(hdc))) {
        dc->SetTextColor(scheme->GetColourMap().GetColour(1));
        dc->SetBkColor(scheme->GetBackgroundColour());
    }
    // The system paints with the returned handle after this method ends, so a member keeps the
    // brush alive until the next request replaces it.
    m_brush = std::make_unique<CBrush>(scheme->GetBackgroundColour());
    return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(*m_brush));
}
