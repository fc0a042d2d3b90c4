// CMOTDWindow: the document window that shows a server's message of the day. It collects the
// MOTD lines (numeric 372) into its text pane and stops listening at the end of the MOTD (376).
// At most one exists at a time.
#pragma once

#include "windows/PlumWnd.h"

#include <memory>

class COutputWnd;

class CMOTDWindow : public CPlumWnd {
public:
    CMOTDWindow();
    ~CMOTDWindow() override;

    using CMDIChildWnd::Create;
    // Opens the window, visible, titled "Server information (MOTD)".
    virtual BOOL Create();

    COutputWnd* GetPane() const { return m_pane.get(); }
    // Shows one MOTD line (the text of a 372 reply).
    void AddMotdLine(const CString& replyText);
    CString GetClassWord() const override { return "CMOTDWindow"; }
    // Takes no more lines: its MOTD ended, or a new one has begun.
    void RemoveRequests();

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<COutputWnd> m_pane;
};

// The MOTD window while it exists, else null.
extern CMOTDWindow* g_motdWindow;
