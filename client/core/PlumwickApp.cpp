#include "core/PlumwickApp.h"

#include "base/Clock.h"
#include "base/FileSystem.h"
#include "base/RegistryStore.h"
#include "commands/BuiltInCommands.h"
#include "commands/ChatWindowOpener.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "core/IdentListener.h"
#include "core/InterClientListener.h"
#include "core/LoaderThread.h"
#include "core/LoaderWindow.h"
#include "core/MainFrm.h"
#include "core/NetworkControl.h"
#include "core/RegistryMove.h"
#include "core/Timer.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "dialogs/MajorChannels.h"
#include "gfx/Palette.h"
#include "net/Sockets.h"
#include "schemes/SchemeManager.h"
#include "script/FilePlayer.h"
#include "script/ModuleControl.h"
#include "script/ScriptEventWnd.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptFiles.h"
#include "script/SystemVariables.h"
#include "script/Tokeniser.h"
#include "ui/MDIFrameWnd.h"
#include "ui/MessageBox.h"
#include "ui/SystemMetrics.h"
#include "ui/Wnd.h"
#include "windows/GlobalPalette.h"
#include "windows/HelpTopics.h"
#include "windows/MessageWnd.h"
#include "windows/MotdList.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

int g_initialisationFailed = 0;
int g_startupDone = 0;

namespace {

constexpr UINT KeyF1 = 0x70;
// Marks the copy of an F1 key-up that the application posts to itself.
constexpr LPARAM MarkedF1 = 0x12345678;
constexpr ULONGLONG HelpInterval = 250;
// The framework's help ids of the application and of the main frame.
constexpr DWORD_PTR AppHelpId = 0x20000;
constexpr DWORD_PTR MainFrameHelpId = 0x20080;

template <typename T>
void Delete(T*& object)
{
    delete object;
    object = nullptr;
}

}  // namespace

CPlumwickApp::CPlumwickApp()
    : CWinApp("Kestrin")
{
}

BOOL CPlumwickApp::InitInstance()
{
    m_saveFailures.Start();
    if (!MoveRegistryData()) {
        g_initialisationFailed = 1;
        MessageBox(nullptr,
                   "There was a problem moving registry data from the old to the new registry key. Kestrin's "
                   "settings could not be initialised.\n\nIf this problem does not go away, uninstall or delete "
                   "Kestrin and use RegEdit to delete the HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin folder "
                   "from the registry. Then reinstall.",
                   "Error!", MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    SetRegistryKey("Orvanne");
    g_timer = new Timer;

    // Help opens in the help file's window type "r".
    if (m_pszHelpFilePath) {
        CString path = CString(m_pszHelpFilePath) + ">r";
        free(const_cast<char*>(m_pszHelpFilePath));
        m_pszHelpFilePath = strdup(path);
    }

    SetUpProgramFolder();
    srand(unsigned(GetWallTime()));

    if (!StartSockets()) {
        AfxMessageBox("Windows sockets initialization failed.", MB_OK);
        return FALSE;
    }
    Enable3dControls();
    LoadStdProfileSettings(4);

    g_globalPalette = CreateGlobalPalette();
    // The splash shows on a thread of its own; a splash that cannot show
    // holds nothing up.
    CLoaderThread::Start();
    // Waits for the full-screen effect, COM's one user: initialise COM.
    g_networkControl = new CNetworkControl;
    g_schemeManager = new CSchemeManager;
    if (!CreateMainFrame()) return FALSE;
    if (m_pMainWnd) CLoaderWindow::SetMainWindow(m_pMainWnd->GetSafeHwnd());
    auto* commands = new CommandGroup;
    AddBuiltInCommands(*commands);
    g_commandProcessor = new CommandProcessor;
    g_commandProcessor->InsertGroup(commands, 0);
    g_openPrivateWindow = &CMessageWnd::Open;
    g_isCommandWord = [](const CString& word) { return g_commandProcessor && g_commandProcessor->IsCommand(word); };
    g_systemVariables = new SystemVariables;
    CLoaderWindow::SetStatus("Loading settings...");

    g_state.userPrefs = new CUserPrefs;
    CLoaderWindow::SetSettingsLoaded();
    CLoaderWindow::SetStatus("Initialising parser...");
    // (The recent senders are a static list, empty from the start.)
    g_scriptGrammar = new ScriptGrammar;
    CLoaderWindow::SetStatus("Loading help channels...");
    // A damaged category file is named in a box; the page shows what was read. One that is not
    // there at all is said by the page that needs it.
    g_majorChannels = new CMajorChannels(g_programFolder + "MajorChannels.dat");
    if (!g_majorChannels->IsMissing())
        g_majorChannels->ReportError();
    CLoaderWindow::SetStatus("Kestrin v1.51 coming right up...");

    g_scriptFiles = new ScriptFiles;
    g_filePlayer = new FilePlayer;

    g_motdList = new CMotdList;
    PlaceMainFrame();
    // Reactions and script timers need their window once the frame is placed. Without an MDI
    // frame none is made; a window refused on creation deletes itself. Scripts then simply get
    // no reactions.
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd); frame && frame->m_hWndMDIClient)
        (new CScriptEventWnd)->Create();

    // With no main window there is no loop to run: ending here lets the
    // framework go straight to ExitInstance, which saves and takes the
    // objects down as on any other exit.
    if (!m_pMainWnd) return FALSE;

    g_startupDone = 1;
    // The splash closes itself once its pictures have had their turn.
    CLoaderWindow::Close();
    return TRUE;
}

int CPlumwickApp::ExitInstance()
{
    // Normally long gone; an exit during start-up takes it down at once.
    CLoaderThread::Finish();
    // Waits for the full-screen effect: uninitialise COM.
    if (!g_initialisationFailed) {
        // The main frame takes the palette down with it; without one, exit does.
        Delete(g_globalPalette);
        Delete(g_filePlayer);
        // While the preferences exist. Output with no pane left to show it is dropped.
        if (g_state.userPrefs && g_state.userPrefs->GetModules())
            g_state.userPrefs->GetModules()->RunShutdownFunctions();
        Delete(g_state.userPrefs);
        Delete(g_networkControl);
        Delete(g_commandProcessor);
        Delete(g_systemVariables);
        Delete(g_scriptGrammar);
        Delete(g_majorChannels);
        Delete(g_scriptFiles);
        Delete(g_motdList);
        Delete(g_interClientListener);
        Delete(g_identListener);
        Delete(g_timer);
        Delete(g_schemeManager);
        // What the objects wrote as they went must be in the files before the
        // program ends, or the user hears that it is not.
        RegistryStore::FlushAll();
    }
    m_saveFailures.Stop();
    m_saveFailures.ShowPending(true);
    const int code = CWinApp::ExitInstance();
    return code == 0 && RegistryStore::WriteFailing() ? 1 : code;
}

BOOL CPlumwickApp::CreateMainFrame()
{
    // A refused frame deletes itself. It is made without a menu bar, so there
    // is none to remove.
    auto* frame = new CMainFrame;
    if (!frame->Create())
        return FALSE;
    m_pMainWnd = frame;
    return TRUE;
}

void CPlumwickApp::PlaceMainFrame()
{
    if (!m_pMainWnd)
        return;
    const int height = int(GetProfileInt("Positions", "Height", 400));
    const int width = int(GetProfileInt("Positions", "Width", 600));
    const int top = int(GetProfileInt("Positions", "Top", 10));
    const int left = int(GetProfileInt("Positions", "Left", 10));
    const int screenLeft = GetSystemMetrics(SM_XVIRTUALSCREEN), screenTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT screen{screenLeft, screenTop, screenLeft + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      screenTop + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    const RECT place = OnScreen(left, top, width, height, screen);
    m_pMainWnd->SetWindowPos(nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    m_pMainWnd->ShowWindow(SW_RESTORE);
    m_pMainWnd->UpdateWindow();
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd))
        frame->MarkPlaced();
}

RECT CPlumwickApp::OnScreen(int left, int top, int width, int height, const RECT& screen)
{
    // The settings are a file anyone can edit: any numbers may come.
    const auto fit = [](int start, int length, LONG low, LONG high, LONG& from, LONG& to) {
        // A screen of no size is one the display could not tell: then the place stays.
        if (high <= low) {
            from = start;
            to = LONG(std::clamp(0LL + start + length, 0LL + INT_MIN, 0LL + INT_MAX));
            return;
        }
        length = std::clamp(length, 1, high - low);
        from = std::clamp(start, low, high - length);
        to = from + length;
    };
    RECT place{};
    fit(left, width, screen.left, screen.right, place.left, place.right);
    fit(top, height, screen.top, screen.bottom, place.top, place.bottom);
    return place;
}

BOOL CPlumwickApp::MoveRegistryData()
{
    return MoveOldSettings();
}

BOOL CPlumwickApp::StartSockets()
{
    return AfxSocketInit();
}

void CPlumwickApp::SetUpProgramFolder()
{
    SetCurrentDirectory(GetProgramFolder());
    std::vector<char> buffer(MAX_PATH);
    DWORD length = GetCurrentDirectory(DWORD(buffer.size()), buffer.data());
    if (length >= buffer.size()) {
        buffer.resize(length);
        length = GetCurrentDirectory(DWORD(buffer.size()), buffer.data());
    }
    // The client writes its paths with backslashes; the case stays as it is
    // (the file system tells case apart).
    CString folder(buffer.data(), int(length));
    folder.Replace('/', '\\');
    folder.TrimRight('\\');
    g_programFolder = folder + "\\";
}

bool CPlumwickApp::HelpAllowed() const
{
    return !m_lastHelpTime || GetTickCount64() - *m_lastHelpTime >= HelpInterval;
}

void CPlumwickApp::WinHelp(DWORD_PTR data, UINT command)
{
    if (!HelpAllowed()) return;
    m_lastHelpTime = GetTickCount64();
    if (data == AppHelpId || data == MainFrameHelpId)
        OpenHelp(0, HELP_FINDER);
    else
        OpenHelp(data, command);
}

void CPlumwickApp::OpenHelp(DWORD_PTR data, UINT command)
{
    ShowHelp(data, command);
}

BOOL CPlumwickApp::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYUP && msg->wParam == KeyF1) {
        if (msg->lParam == MarkedF1) {
            if (HelpAllowed()) WinHelp(0, HELP_FINDER);
            return FALSE;
        }
        // Without a main window the copy comes back through the thread's queue.
        ::PostMessage(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr, WM_KEYUP, KeyF1, MarkedF1);
    }
    if (SaveFailureReport::IsNotice(*msg)) {
        m_saveFailures.ShowPending(false);
        return TRUE;
    }
    return CWinApp::PreTranslateMessage(msg);
}
