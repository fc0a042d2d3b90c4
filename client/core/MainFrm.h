// CMainFrame: the client's one top-level window, the MDI frame that holds every chat window with
// the button bar above and the switch bar below. It is also the client's clock (its 50 ms timer
// ticks the timer manager), does the one-shot work that follows the first display, catches the
// IRC traffic nobody else showed (CMainFrameHandler), and owns the function-key and user-menu
// commands. It is made hidden and without a menu; start-up places and shows it.
#pragma once

#include "core/MainFrameHandler.h"
#include "ui/MDIFrameWnd.h"

class CMainFrame : public CMDIFrameWnd {
public:
    // The frame's resource: its accelerators and its title.
    static constexpr UINT ResourceId = 128;
    // Timers of the window itself, and the timer manager's 30-second one.
    static constexpr UINT_PTR StartupTimer = 1;
    static constexpr UINT_PTR TickTimer = 999;
    static constexpr UINT_PTR PollTimer = 2;
    // The commands of the function keys F2 to F12; the key's number is the id less FirstKeyBase.
    static constexpr UINT FirstKeyCommand = 32772;
    static constexpr UINT LastKeyCommand = 32782;
    static constexpr UINT FirstKeyBase = 32770;
    // The four user menus' command blocks (each menu keeps 100 ids).
    static constexpr UINT FirstUserMenuCommand = 0x5000;
    static constexpr UINT LastUserMenuCommand = 0x5000 + 4 * 100 - 1;
    static constexpr UINT HelpFinderCommand = 57671;
    // The one-shot tips a self-declared expert never sees: notices, private messages, DCC offers
    // and CTCP messages.
    static constexpr UINT ExpertTips[] = {61231, 61221, 61222, 61237};
    static constexpr UINT LastWelcomeTip = 61234;

    CMainFrame();
    ~CMainFrame() override;

    // Creates the hidden frame titled with the application's name; FALSE when it cannot.
    BOOL Create();

    // The line a function-key command runs ("/KeyF7" for F7); empty, after a bug report, for an id
    // that is no function key.
    static CString FunctionKeyLine(UINT id);

    // Called by the ISON command, the notify list and the PlumConnect command.
    void CountIsonRequest() { m_irc.CountIsonRequest(); }
    void MarkNotifyPoll() { m_irc.MarkNotifyPoll(); }
    void RequestWhois(const CString& nick) { m_irc.RequestWhois(nick); }

    CMainFrameHandler& GetIrcHandler() { return m_irc; }
    // Start-up has put the frame where the settings say: from now on its end saves its place.
    // Before that its place is no choice of the user's, and saving it would lose theirs.
    void MarkPlaced() { m_placed = true; }
    // Whether the one-shot work after the first display has been done.
    BOOL IsStartupDone() const { return m_startupPhase == StartupPhase::Done; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnTimer(UINT_PTR id);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnParentNotify(UINT message, LPARAM lParam);
    void OnDestroy();
    void OnClose();
    BOOL OnQueryNewPalette();
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowBoxes(WPARAM wParam, LPARAM lParam);
    void OnUserMenu(UINT id);
    void OnHelpFinder();
    void OnFunctionKey(UINT id);
    void OnEditCommand(UINT id);
    void OnNextPane();
    void OnPrevPane();

    // Runs a function key's line through the command processor, on the current output pane.
    virtual void RunKeyLine(const CString& line);

    DECLARE_MESSAGE_MAP()

private:
    enum class StartupPhase { Waiting, BarsMade, Done };

    // The one-shot work, in two parts: what needs only the finished start-up, and what waits
    // for the splash to have gone as well.
    void StartupBeforeSplashCloses();
    void StartupAfterSplashCloses();
    // The first-run questions and the wizard, for a user with no nickname yet.
    void FirstRun();
    void SavePosition();

    CMainFrameHandler m_irc;
    StartupPhase m_startupPhase = StartupPhase::Waiting;
    UINT_PTR m_startupTimer = 0;
    ULONGLONG m_splashWaitStart = 0;
    UINT_PTR m_tickTimer = 0;
    int m_rightButtonCapture = 0;
    bool m_placed = false;
};

// The one main frame; null before it is made and after it has gone.
extern CMainFrame* g_mainFrame;
