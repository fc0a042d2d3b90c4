// CInputWnd: the one-line edit at the foot of a chat window. It keeps the last 32 lines sent,
// completes nicks with Tab, types IRC formatting codes from control keys, holds at most 450
// characters, scrolls its window's text pane from the keyboard, takes the colours of its
// window's scheme, and hands each line to its
// parent window on Enter: a WM_CHAR 13 (lParam 0) sent to the parent, which reads the line with
// GetWindowText before the input line clears itself.
#pragma once

#include "ui/Edit.h"

#include <memory>

class CBrush;
class COutputWnd;

class CInputWnd : public CEdit {
public:
    enum { HistorySize = 32, MaxLength = 450 };

    // pane: the text pane the scroll keys act on; may be null.
    explicit CInputWnd(COutputWnd* pane);
    ~CInputWnd() override;

    void AddToHistory(const CString& text);

    // Ctrl+C, Ctrl+X, Ctrl+V (cut to the length limit) and Ctrl+I (underline) are taken here,
    // before the key becomes a character.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    // The colours of the window's scheme: entry 1 of its colour map on its background. Without
    // a scheme, the system's.
    LRESULT OnCtlColor(WPARAM hdc, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    void HistoryBack();
    void HistoryForward();
    void ShowEntry(const CString& text);
    void CompleteNick();
    void InsertCode(char code);

    CString m_history[HistorySize];
    int m_browse = 0;
    int m_next = 0;
    COutputWnd* m_pane;
    std::unique_ptr<CBrush> m_brush;
};
