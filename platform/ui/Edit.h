// CEdit: the edit control, single-line (scrolling sideways as the text grows) or multi-line
// (Return and Tab type into it; in a dialog they work the dialog, and Ctrl+Enter and Ctrl+Tab
// type them). Setting a single-line edit's text from code sends EN_CHANGE. The last step of
// typing, a cut, a paste or an undoable replacement can be undone (Ctrl+Z, EM_UNDO); the right
// button offers Undo, Cut, Copy, Paste, Delete and Select All.
#pragma once

#include "ui/ControlWnd.h"

// ES_LEFT is zero, so it cannot be tested with &; it is what remains when neither ES_CENTER nor
// ES_RIGHT is set.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_OEMCONVERT = 0x0400;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

// The values are the Win32 numbers, so code that sends edit messages by number reaches the same
// handlers.
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETRECT = 0x00B2;
constexpr UINT EM_SCROLL = 0x00B5;
constexpr UINT EM_LINESCROLL = 0x00B6;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_GETLINE = 0x00C4;
constexpr UINT EM_LIMITTEXT = 0x00C5;
// A second name for the same number: one case label serves both, and a switch that listed both
// would not compile.
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;
constexpr UINT EM_SETTABSTOPS = 0x00CB;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EM_POSFROMCHAR = 0x00D6;
constexpr UINT EM_CHARFROMPOS = 0x00D7;

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_ERRSPACE = 0x0500;
constexpr WORD EN_MAXTEXT = 0x0501;
constexpr WORD EN_HSCROLL = 0x0601;
constexpr WORD EN_VSCROLL = 0x0602;

// Holds no text or selection of its own. The methods below become messages to m_hWnd, so the
// window has to exist before their answers mean anything.
class CEdit : public CControlWnd {
public:
    CEdit() : CControlWnd("Edit") {}

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl("", style, rect, parent, id); }

    void GetSel(int& start, int& end) const
    {
        // The control writes through the two pointers as DWORD, so the offsets arrive in full
        // width here and are converted afterwards.
        DWORD s = 0, e = 0;
        ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        start = int(s);
        end = int(e);
    }
    // Start in the low word, end in the high word. The control caps both at 65535, so a longer
    // text needs the two-argument form.
    DWORD GetSel() const { return DWORD(::SendMessage(m_hWnd, EM_GETSEL, 0, 0)); }
    void SetSel(int start, int end, BOOL noScroll = FALSE)
    {
        // A start of -1 drops the selection and an end of -1 means the end of the text, so
        // SetSel(0, -1) selects everything. EM_SETSEL itself does not scroll, hence the second
        // message.
        SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end));
        if (!noScroll)
            SendMessage(EM_SCROLLCARET);
    }
    // The words are widened through short so that 0xFFFF becomes -1 again. This suits offsets up
    // to 32767; larger ones turn negative and take on the special meanings.
    void SetSel(DWORD selection, BOOL noScroll = FALSE) { SetSel(int(short(LOWORD(selection))), int(short(HIWORD(selection))), noScroll); }
    // With canUndo FALSE the control also forgets the undo step it already held.
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, WPARAM(canUndo), reinterpret_cast<LPARAM>(text)); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    BOOL CanUndo() const { return BOOL(::SendMessage(m_hWnd, EM_CANUNDO, 0, 0)); }
    // FALSE when the edit is read-only or there is nothing to undo. A second call redoes what the
    // first one undid.
    BOOL Undo() { return BOOL(SendMessage(EM_UNDO)); }
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
    // Counts bytes, so three two-byte UTF-8 characters use up six. Zero means the largest limit,
    // and text already in the control is not shortened.
    void LimitText(int chars = 0) { SendMessage(EM_LIMITTEXT, WPARAM(chars)); }
    void SetLimitText(UINT chars) { SendMessage(EM_SETLIMITTEXT, chars); }
    UINT GetLimitText() const { return UINT(::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return BOOL(SendMessage(EM_SETREADONLY, WPARAM(readOnly))); }
    BOOL GetModify() const { return BOOL(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, WPARAM(modified)); }
    int GetLineCount() const { return int(::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
    // -1 asks for the line that holds the caret; a line that does not exist gives -1.
    int LineIndex(int line = -1) const { return int(::SendMessage(m_hWnd, EM_LINEINDEX, WPARAM(line), 0)); }
    // Takes a character offset, not a line number: in a multi-line "ab\r\ncde", offset 4 gives 3,
    // the length of "cde".
    int LineLength(int charIndex = -1) const { return int(::SendMessage(m_hWnd, EM_LINELENGTH, WPARAM(charIndex), 0)); }
    // Here -1 means the line where the selection starts, which can differ from the caret's line
    // that LineIndex uses.
    int LineFromChar(int charIndex = -1) const { return int(::SendMessage(m_hWnd, EM_LINEFROMCHAR, WPARAM(charIndex), 0)); }
    // Copies at most `maxLength` characters of the line (no terminating zero) and returns how many.
    int GetLine(int line, LPTSTR buffer, int maxLength) const
    {
        if (!buffer || maxLength <= 0)
            return 0;
        *reinterpret_cast<WORD*>(buffer) = WORD(maxLength < 2 ? 2 : maxLength);
        // The control reads the room from the first word of the buffer, then writes the line over
        // it.
        return int(::SendMessage(m_hWnd, EM_GETLINE, WPARAM(line), reinterpret_cast<LPARAM>(buffer)));
    }
    int GetFirstVisibleLine() const { return int(::SendMessage(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0)); }
    void LineScroll(int lines, int chars = 0) { SendMessage(EM_LINESCROLL, WPARAM(chars), LPARAM(lines)); }
    // The BYTE cast keeps a character from 0x80 up from being sign-extended: 0x95 is sent as 149,
    // not as a huge value. Zero shows the text again.
    void SetPasswordChar(TCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, WPARAM(BYTE(ch))); }
    TCHAR GetPasswordChar() const { return TCHAR(::SendMessage(m_hWnd, EM_GETPASSWORDCHAR, 0, 0)); }
    BOOL SetTabStops(int count, const int* stops) { return BOOL(SendMessage(EM_SETTABSTOPS, WPARAM(count), reinterpret_cast<LPARAM>(stops))); }
    // Client coordinates, which can be negative for a character scrolled out of view.
    CPoint PosFromChar(UINT charIndex) const { return CPoint::FromLParam(::SendMessage(m_hWnd, EM_POSFROMCHAR, charIndex, 0)); }
    int CharFromPos(CPoint p) const { return int(::SendMessage(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(p.x, p.y))); }
};
