/*
 * Runs the main window's life: its key table, a start-up in two halves, mouse and key commands,
 * and the shutdown. OnCreate starts the timers; OnTimer moves m_startupPhase from Waiting through
 * BarsMade to Done, calling StartupBeforeSplashCloses and then StartupAfterSplashCloses, so that
 * the message loop keeps running between the two. IRC lines arrive as UM_IrcNotify and go to
 * m_irc, which is subscribed in the first half. OnClose sends the QUIT, and OnDestroy saves the
 * position and stops the timers. Services such as g_timer and g_notify are globals, tested for
 * null before use.
 */
#include "core/MainFrm.h"

#include "dialogs/Favourites.h"
#include "dialogs/FirstRunWizard.h"
#include "dialogs/TipOfTheDayDlg.h"

#include "base/Clock.h"
#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "core/LoaderWindow.h"
#include "core/Notify.h"
#include "core/PlumwickApp.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/Timer.h"
#include "core/UpdateCheck.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "dcc/DCCControl.h"
#include "dcc/SCControl.h"
#include "dialogs/Favourites.h"
#include "gfx/DC.h"
#include "gfx/Palette.h"
#include "irc/IRCMessage.h"
#include "media/AudioDevice.h"
#include "schemes/SoundSystem.h"
#include "script/ModuleControl.h"
#include "script/UserMenu.h"
#include "ui/Accelerator.h"
#include "ui/Capture.h"
#include "ui/Keyboard.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "ui/WindowFromPoint.h"
#include "windows/ControlBarWnd.h"
#include "windows/GlobalPalette.h"
#include "windows/NotifyWindow.h"
#include "windows/OneShotDialog.h"
#include "windows/OpenUrl.h"
#include "windows/OutputBuffer.h"
#include "windows/SwitchBarWnd.h"
#include "windows/WebInfoCheck.h"

// Set by the constructor, so it can be non-null while the frame has no window yet.
CMainFrame* g_mainFrame = nullptr;

namespace {

// Editing and window commands of the keyboard: they go to the window with the focus.
constexpr WORD EditCopy = 0xE122;
constexpr WORD EditCut = 0xE123;
constexpr WORD EditPaste = 0xE125;
constexpr WORD EditUndo = 0xE12B;
constexpr WORD NextPane = 0xE150;
constexpr WORD PrevPane = 0xE151;

// Units differ here: the two intervals and SplashWaitLimit are milliseconds, PollSeconds is
// seconds because it goes to g_timer and not to SetTimer.
constexpr UINT TickInterval = 50;
constexpr UINT StartupInterval = 100;
constexpr int PollSeconds = 30;
constexpr ULONGLONG SplashWaitLimit = 10000;

WORD Key(UINT key)
{
    return WORD(key);
}

// An entry matches only with exactly its modifiers, so F6, Ctrl+F6 and Ctrl+Shift+F6 are three
// separate commands. The function keys run on without a gap, F2 as 32772 up to F12 as 32782;
// FunctionKeyLine relies on that, as it gets the key number by subtraction.
const ACCEL kKeys[] = {
    {FVIRTKEY | FCONTROL, 'C', EditCopy},
    {FVIRTKEY | FCONTROL, Key(VK_INSERT), EditCopy},
    {FVIRTKEY | FCONTROL, 'V', EditPaste},
    {FVIRTKEY | FSHIFT, Key(VK_INSERT), EditPaste},
    {FVIRTKEY | FSHIFT, Key(VK_DELETE), EditCut},
    {FVIRTKEY | FCONTROL, 'X', EditCut},
    {FVIRTKEY | FCONTROL, 'Z', EditUndo},
    {FVIRTKEY | FCONTROL, Key(VK_F6), NextPane},
    {FVIRTKEY | FCONTROL | FSHIFT, Key(VK_F6), PrevPane},
    {FVIRTKEY, Key(VK_F2), 32772},
    {FVIRTKEY, Key(VK_F3), 32773},
    {FVIRTKEY, Key(VK_F4), 32774},
    {FVIRTKEY, Key(VK_F5), 32775},
    {FVIRTKEY, Key(VK_F6), 32776},
    {FVIRTKEY, Key(VK_F7), 32777},
    {FVIRTKEY, Key(VK_F8), 32778},
    {FVIRTKEY, Key(VK_F9), 32779},
    {FVIRTKEY, Key(VK_F10), 32780},
    {FVIRTKEY, Key(VK_F11), 32781},
    {FVIRTKEY, Key(VK_F12), 32782},
};

// Registered under the same id that Create gives to LoadFrame, which loads the accelerator table
// by that id. The array stands before kRegistration because objects in one source file are
// initialised in the order they are written.
const ResourceEntry kResources[] = {AcceleratorResource(CMainFrame::ResourceId, kKeys)};
const ResourceRegistration kRegistration(kResources);

const char* const kTutorialQuestion =
    "Before you start filling out your settings for the program, it'll make things easier if you understand the basic "
    "concepts of IRC chat.\n\nA brief, easy-to-understand introduction will be provided in your Web browser if you "
    "click Yes. The tutorial also covers Kestrin basics, so even if you're already an expert IRC user it will be of "
    "interest.\n\nWould you like to view the tutorial now?";
const char* const kTutorialError =
    "There was a problem opening the tutorial.\n\nCheck your web browser is set up correctly; you should be able to "
    "type a URL into the Run box (from the Windows Start menu) and have it load.\n\nYou can view the tutorial any "
    "time; see Help within the program.";
const char* const kExpertQuestion =
    "Do you consider yourself to be knowledgeable about IRC and IRC software? (If so, Kestrin will turn off some of "
    "its more obvious help dialogs right away; otherwise you can turn them off individually as they appear.)";

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_RBUTTONUP()
    ON_WM_PARENTNOTIFY()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_QUERYNEWPALETTE()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
    ON_MESSAGE(UM_UpdateCheck, OnUpdateCheck)
    ON_MESSAGE(UM_ShowBoxes, OnShowBoxes)
    ON_COMMAND_RANGE(CMainFrame::FirstUserMenuCommand, CMainFrame::LastUserMenuCommand, OnUserMenu)
    ON_COMMAND(CMainFrame::HelpFinderCommand, OnHelpFinder)
    ON_COMMAND_RANGE(CMainFrame::FirstKeyCommand, CMainFrame::LastKeyCommand, OnFunctionKey)
    ON_COMMAND_RANGE(EditCopy, EditUndo, OnEditCommand)
    ON_COMMAND(NextPane, OnNextPane)
    ON_COMMAND(PrevPane, OnPrevPane)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_irc(*this)
{
    // m_irc is already constructed when this runs: its constructor has the frame by reference but
    // cannot find it through the global.
    g_mainFrame = this;
}

CMainFrame::~CMainFrame()
{
    delete g_globalPalette;
    g_globalPalette = nullptr;
    // Their windows went with the frame's; each clears its global.
    delete g_controlBar;
    delete g_switchBar;
    // Clears the global only if it still points to this frame, so destroying one frame does not
    // hide another that has taken its place.
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

BOOL CMainFrame::Create()
{
    return LoadFrame(ResourceId, DWORD(WS_OVERLAPPEDWINDOW) | FWS_ADDTOTITLE);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // Hidden until start-up has placed it; the title stays the application's name.
    cs.style &= ~LONG(DWORD(WS_VISIBLE) | DWORD(FWS_ADDTOTITLE));
    return CMDIFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIFrameWnd::OnCreate(cs) == -1)
        return -1;
    // Drives g_timer: each of these messages becomes one Tick call in OnTimer. A timer that cannot
    // be started is reported but does not stop the window from being created.
    m_tickTimer = SetTimer(TickTimer, TickInterval);
    if (!m_tickTimer)
        ReportBug("MainFrm", 128);
    m_startupTimer = SetTimer(StartupTimer, StartupInterval);
    if (!m_startupTimer)
        ReportBug("MainFrm", 129);
    // This one is kept by g_timer and not by SetTimer, so OnDestroy takes it back with
    // RemoveWindowTimer where the others need KillTimer.
    if (g_timer)
        g_timer->AddWindowTimer(m_hWnd, PollSeconds, PollTimer);
    return 0;
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    switch (id) {
    case TickTimer:
        if (g_timer)
            g_timer->Tick();
        return;
    case PollTimer:
        if (g_notify)
            g_notify->Poll();
        return;
    case StartupTimer:
        if (m_startupPhase == StartupPhase::Waiting) {
            // Until start-up elsewhere sets the flag, each tick ends here and the next one, about
            // 100 ms later, looks again.
            if (!g_startupDone)
                return;
            StartupBeforeSplashCloses();
            m_startupPhase = StartupPhase::BarsMade;
            // The wait is counted from the end of the first half, so the time spent making the
            // bars does not use up the limit. With the splash still open, a tick after 9,900 ms
            // returns and one after 10,000 ms goes on.
            m_splashWaitStart = GetTickCount64();
        }
        if (m_startupPhase == StartupPhase::BarsMade) {
            // Looked at again on the next tick: the GUI thread never waits for the splash, and a
            // splash that does not go keeps the program from its work only so long.
            if (CLoaderWindow::IsSplashOpen() && GetTickCount64() - m_splashWaitStart < SplashWaitLimit)
                return;
            // Set before the call, because the second half opens modal dialogs whose own message
            // loops deliver timer messages; a tick arriving then must not start it again.
            m_startupPhase = StartupPhase::Done;
            StartupAfterSplashCloses();
        }
        return;
    default:
        ReportBug("MainFrm", 1415);
        return;
    }
}

void CMainFrame::StartupBeforeSplashCloses()
{
    ::SendMessage(g_state.networkWnd, UM_SetMainWindow, reinterpret_cast<WPARAM>(this), 0);
    // The sound server is asked for its output now that the frame shows, so that the first sound
    // does not wait for it.
    PrepareAudioDevice();
    // The connect button works while the splash is still up, so the handler listens from now on
    // (a nick in use during that registration is answered, its MOTD shown).
    m_irc.Subscribe();
    if (CDC* dc = GetDC()) {
        SelectAppPalette(dc);
        ReleaseDC(dc);
    }
    // An MFC frame accepts docked bars only on the sides enabled here, so this comes before the
    // bars are made.
    EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    // The bars set their globals as they are made; one that cannot be made is gone again.
    if (!(new CControlBarWnd)->Create(this))
        delete g_controlBar;
    if (!(new CSwitchBarWnd)->Create(this))
        delete g_switchBar;
}

void CMainFrame::StartupAfterSplashCloses()
{
    // Stopped first, since the dialogs further down keep dispatching messages for as long as they
    // are open. The zeroed id tells OnDestroy that nothing is left to kill.
    if (m_startupTimer && !KillTimer(StartupTimer))
        ReportBug("MainFrm", 1125);
    m_startupTimer = 0;

    // The bars claim their room only when the frame is laid out again.
    CRect rect;
    GetWindowRect(&rect);
    // Moving a window to the size it already has sends no WM_SIZE, so the width goes up by one and
    // back, say 800 to 801 to 800. Only the second move repaints.
    MoveWindow(rect.left, rect.top, rect.Width() + 1, rect.Height(), FALSE);
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    CWinApp* app = AfxGetApp();
    // Reads what SavePosition wrote. Maximising comes after the moves, so that the rectangle they
    // set remains the one the window is restored to.
    if (app && app->GetProfileInt("Positions", "Maximised", 0) != 0)
        ShowWindow(SW_SHOWMAXIMIZED);

    if (g_state.userPrefs)
        g_state.userPrefs->GetFavourites()->AutoJoin();
    if (g_state.userPrefs && g_state.userPrefs->m_ShowNotifyPeople && !g_notifyWindow)
        (new CNotifyWindow)->Create();
    if (g_state.userPrefs && g_state.userPrefs->GetModules())
        g_state.userPrefs->GetModules()->RunInitFunctions();
    if (g_scControl)
        g_scControl->StartAll();
    if (g_dccControl)
        g_dccControl->StartPlugIns();
    // At most once a week; the request runs on a thread of its own.
    StartWebInfoCheck();
    // A dialog the user opened in the meantime (the frame is disabled under it) keeps the
    // front: pulled over it, it would hold the keyboard unseen.
    if (IsWindowEnabled())
        SetForegroundWindow();

    // An empty first nickname is the sign of a first run: the questions and the wizard then take
    // the place of the tip of the day.
    if (g_state.userPrefs && !g_state.userPrefs->m_Nickname[0].IsEmpty())
        CTipOfTheDayDlg::ShowNext(this);
    else
        FirstRun();
    // Comes after either branch; the calls before it that open modal boxes return only once those
    // are closed, so the dialogs follow one another.
    COneShotDialog(LastWelcomeTip, this).DoModal();
}

void CMainFrame::FirstRun()
{
    // The page is opened only after a Yes, and the error box appears only if that opening fails; a
    // No skips both.
    if (MessageBox(kTutorialQuestion, "Welcome to Kestrin. But first...", MB_YESNO | MB_ICONQUESTION) == IDYES &&
        !OpenUrl(g_programFolder + "Tutorial\\index.html"))
        MessageBox(kTutorialError, "URL Error", MB_OK | MB_ICONWARNING);
    // No is the default button, so pressing Enter without reading leaves the help dialogs on.
    if (MessageBox(kExpertQuestion, "Are you an expert?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        if (CWinApp* app = AfxGetApp()) {
            for (UINT tip : ExpertTips) {
                CString entry;
                // The entry name is the tip's number in decimal: a tip with id 150 is stored as
                // "150" with the value 1, in the section COneShotDialog uses.
                entry.Format("%i", int(tip));
                app->WriteProfileInt(COneShotDialog::kSection, entry, 1);
            }
        }
    }
    RunFirstRunWizard(this);
    // The answers are kept at once: the next start must not ask again.
    if (g_state.userPrefs)
        g_state.userPrefs->Save();
}

void CMainFrame::OnRButtonUp(UINT flags, CPoint point)
{
    // The menu wants screen coordinates, while the message carries client ones. The capture taken
    // in OnParentNotify brings the release here even when the pointer has left the background, and
    // it is let go before the menu opens, as a popup menu needs the mouse itself.
    ClientToScreen(&point);
    ReleaseCapture();
    m_rightButtonCapture = 0;
    UserMenu* menu = g_state.userPrefs ? g_state.userPrefs->GetUserMenu(UserMenu::Background) : nullptr;
    if (menu)
        menu->Show(point.x, point.y, "", "");
    CMDIFrameWnd::OnRButtonUp(flags, point);
}

void CMainFrame::OnParentNotify(UINT message, LPARAM lParam)
{
    // The MDI client covers the background and receives the press itself; the frame learns of it
    // only through this notification, with the event in the low word and the point in the frame's
    // client coordinates.
    if (LOWORD(message) == WM_RBUTTONDOWN) {
        POINT point = CPoint::FromLParam(lParam);
        constexpr UINT skip = CWP_SKIPINVISIBLE | CWP_SKIPDISABLED;
        // Only a press on the empty background: not on a bar, nor on a chat window in the MDI client.
        if (ChildWindowFromPointEx(m_hWnd, point, skip) == m_hWndMDIClient) {
            ::ClientToScreen(m_hWnd, &point);
            ::ScreenToClient(m_hWndMDIClient, &point);
            // ChildWindowFromPointEx returns the parent itself when no child lies at the point.
            // Getting the MDI client back therefore means that no visible, enabled chat window is
            // there.
            if (ChildWindowFromPointEx(m_hWndMDIClient, point, skip) == m_hWndMDIClient) {
                SetCapture();
                m_rightButtonCapture = 1;
            }
        }
    }
    CMDIFrameWnd::OnParentNotify(message, lParam);
}

void CMainFrame::OnClose()
{
    if (g_soundSystem)
        g_soundSystem->Disable();
    // Sent before the base class closes the frame, while the window still exists. Without
    // preferences the reason is empty and the line is just "QUIT :".
    if (g_state.connected)
        SendIRCLine("QUIT :" + (g_state.userPrefs ? g_state.userPrefs->m_QuitMessage : CString()));
    CMDIFrameWnd::OnClose();
}

void CMainFrame::SavePosition()
{
    CWinApp* app = AfxGetApp();
    WINDOWPLACEMENT placement{};
    // A frame that was never placed leaves the stored values as they are, so a start that broke
    // off early does not overwrite the user's position.
    if (!m_placed || !app || !GetWindowPlacement(&placement))
        return;
    // The normal position is the restored rectangle even while the window is maximised. A window
    // restored at 100,50 to 900,650 and now maximised stores 100, 50, 800, 600 and Maximised 1; a
    // minimised one stores 0 there.
    const CRect normal(placement.rcNormalPosition);
    app->WriteProfileInt("Positions", "Left", normal.left);
    app->WriteProfileInt("Positions", "Top", normal.top);
    app->WriteProfileInt("Positions", "Width", normal.Width());
    app->WriteProfileInt("Positions", "Height", normal.Height());
    app->WriteProfileInt("Positions", "Maximised", placement.showCmd == SW_SHOWMAXIMIZED ? 1 : 0);
}

void CMainFrame::OnDestroy()
{
    // The plug-ins' windows close, the list is saved and the libraries unloaded, while the frame is whole.
    if (g_scControl)
        g_scControl->Destroy();
    // Must come before the handle is gone, because GetWindowPlacement needs the live window.
    SavePosition();
    CMDIFrameWnd::OnDestroy();
    ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
    if (!KillTimer(TickTimer))
        ReportBug("MainFrm", 1475);
    m_tickTimer = 0;
    // Still set only if the frame goes before start-up reached its second half.
    if (m_startupTimer)
        KillTimer(StartupTimer);
    m_startupTimer = 0;
    if (g_timer)
        g_timer->RemoveWindowTimer(m_hWnd, PollTimer);
}

BOOL CMainFrame::OnQueryNewPalette()
{
    RealizeAppPalette(this);
    return TRUE;
}

LRESULT CMainFrame::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    return m_irc.OnIrcNotify(reinterpret_cast<CIRCMessage*>(wParam), reinterpret_cast<IRCNotifyDelivery*>(lParam));
}

LRESULT CMainFrame::OnUpdateCheck(WPARAM wParam, LPARAM lParam)
{
    ShowUpdateCheckResult(wParam, lParam);
    return 0;
}

LRESULT CMainFrame::OnShowBoxes(WPARAM, LPARAM)
{
    m_irc.ShowDeferredBoxes();
    return 0;
}

void CMainFrame::OnUserMenu(UINT id)
{
    // The command id alone decides which menu it belongs to; an id that no menu claims is ignored.
    if (UserMenu* menu = UserMenuForCommand(g_state.userPrefs, int(id)))
        menu->OnCommand(int(id));
}

void CMainFrame::OnHelpFinder()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0, HELP_FINDER);
}

CString CMainFrame::FunctionKeyLine(UINT id)
{
    // The id is unsigned, so one below the base would wrap round in the subtraction. The empty
    // result tells OnFunctionKey to run nothing; an id of FirstKeyBase + 5 gives "/KeyF5".
    if (id < FirstKeyBase || id > LastKeyCommand) {
        ReportBug("MainFrm", 1550);
        return CString();
    }
    CString line;
    line.Format("/KeyF%i", int(id - FirstKeyBase));
    return line;
}

void CMainFrame::OnFunctionKey(UINT id)
{
    const CString line = FunctionKeyLine(id);
    if (!line.IsEmpty())
        RunKeyLine(line);
}

void CMainFrame::RunKeyLine(const CString& line)
{
    if (!g_commandProcessor)
        return;
    ob<COutputWnd> pane(g_state.currentOutput);
    // Lets a key's command run with no output pane open: what it prints goes to this local buffer,
    // which ends with the function.
    COutputBuffer nowhere;
    g_commandProcessor->ProcessLine(line, "", "", g_state.currentOutput ? &pane : &nowhere);
}

void CMainFrame::OnEditCommand(UINT id)
{
    UINT message = 0;
    switch (id) {
    case EditCopy:
        message = WM_COPY;
        break;
    case EditCut:
        message = WM_CUT;
        break;
    case EditPaste:
        message = WM_PASTE;
        break;
    case EditUndo:
        message = WM_UNDO;
        break;
    // The message map sends the whole range from EditCopy to EditUndo here, including ids between
    // them that have no case, such as 0xE124; those do nothing.
    default:
        return;
    }
    // The frame has no text of its own, so Ctrl+V becomes a WM_PASTE to whichever window has the
    // keyboard. The handle is null when no window of this thread has the focus, and the command is
    // then dropped.
    if (HWND focus = ::GetFocus())
        ::SendMessage(focus, message, 0, 0);
}

void CMainFrame::OnNextPane()
{
    MDINext();
}

void CMainFrame::OnPrevPane()
{
    MDIPrev();
}
