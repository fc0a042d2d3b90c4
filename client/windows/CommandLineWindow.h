// CCommandLineWindow: a one-line document window for slash commands only; what they write goes
// to the current output pane. At most one is open; it comes back where it was last closed.
#pragma once

#include "windows/PlumWnd.h"

#include <memory>

class CInputWnd;

class CCommandLineWindow : public CPlumWnd {
public:
    CCommandLineWindow();
    ~CCommandLineWindow() override;

    using CMDIChildWnd::Create;
    // Opens the window at its saved place, shown and active.
    virtual BOOL Create();
    // Makes and opens one (a click on the control bar's pane); null when it cannot open.
    static CCommandLineWindow* Open();

    CString GetClassWord() const override { return "CCommandLineWindow"; }
    CInputWnd* GetInput() const { return m_input.get(); }

    // Where the window's place is kept in the channel settings.
    static constexpr const char* PlaceName = "~CommandLine";

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnSetFocus(CWnd* oldWnd);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The outer height that leaves the input line its one line.
    int OneLineHeight() const;

    std::unique_ptr<CInputWnd> m_input;
};

// The open command-line window, null when there is none.
extern CCommandLineWindow* g_commandLineWindow;
