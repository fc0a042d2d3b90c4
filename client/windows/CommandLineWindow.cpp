/*
 * Runs a one-line document window that accepts only lines beginning with a slash and hands them to
 * g_commandProcessor. Open checks for a main frame and makes the window; Create fits the saved
 * place into the MDI client, cuts it to one line and only then shows it. OnDestroy saves the
 * frame's place for the next Create. g_commandLineWindow is set by the constructor and reset by
 * the destructor.
 */
#include "windows/CommandLineWindow.h"

#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "ui/Cursor.h"
#include "ui/MDIFrameWnd.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "windows/ChildPlacement.h"
#include "windows/InputWnd.h"
#include "windows/OutputBuffer.h"

CCommandLineWindow* g_commandLineWindow = nullptr;

namespace {

constexpr UINT kInputId = 0x4000;
constexpr int kInputHeight = 25;

// Null also when the frame has no MDI client yet, since Create measures that client to place the
// window.
CMDIFrameWnd* MainFrame()
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    return frame && frame->m_hWndMDIClient ? frame : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCommandLineWindow, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_SETFOCUS()
    ON_WM_CHAR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCommandLineWindow::CCommandLineWindow()
{
    g_commandLineWindow = this;
}

CCommandLineWindow::~CCommandLineWindow()
{
    // The test keeps the destructor of an older window from clearing the pointer to a newer one.
    if (g_commandLineWindow == this)
        g_commandLineWindow = nullptr;
}

CCommandLineWindow* CCommandLineWindow::Open()
{
    // Without a frame to hold it the window would be made only to be thrown away.
    if (!MainFrame())
        return nullptr;
    // A window refused on creation deletes itself.
    auto* window = new CCommandLineWindow;
    return window->Create() ? window : nullptr;
}

BOOL CCommandLineWindow::Create()
{
    CMDIFrameWnd* frame = MainFrame();
    if (!frame)
        return FALSE;
    RECT client{};
    ::GetClientRect(frame->m_hWndMDIClient, &client);
    RECT place = g_state.userPrefs ? g_state.userPrefs->GetChannelPosition(PlaceName) : RECT{0, 0, 300, 60};
    place = FitSavedRect(place, client.right, client.bottom);
    if (!CMDIChildWnd::Create(nullptr, "Command line", PLUMWND_HIDDEN, place, frame))
        return FALSE;
    // A place never saved is a document window's default, many lines high: the window keeps
    // only its corner and width.
    place.bottom = place.top + OneLineHeight();
    // OneLineHeight measures the real frame, so this step has to follow creation. The window is
    // still hidden, so the correcting moves are not seen.
    MoveExactly(*this, place);
    ShowWindow(SW_SHOWNORMAL);
    MDIActivate();
    return TRUE;
}

int CCommandLineWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(189)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(188)), TRUE);
    m_input = std::make_unique<CInputWnd>(nullptr);
    // The 10 by 10 size is only a start; OnSize stretches the line over the client area. Returning
    // -1 makes the window's creation fail.
    if (!m_input->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{0, 0, 10, 10}, this, kInputId))
        return -1;
    return 0;
}

void CCommandLineWindow::OnSize(UINT type, int cx, int cy)
{
    CPlumWnd::OnSize(type, cx, cy);
    // The tests cover a size message that comes while there is no input line.
    if (m_input && m_input->m_hWnd)
        m_input->MoveWindow(0, 0, cx, cy);
}

// The frame's own share plus the input line: a window 60 high with a client area 30 high gives 30
// + 25 = 55.
int CCommandLineWindow::OneLineHeight() const
{
    RECT window{}, client{};
    GetWindowRect(&window);
    GetClientRect(&client);
    return (window.bottom - window.top) - client.bottom + kInputHeight;
}

void CCommandLineWindow::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CPlumWnd::OnGetMinMaxInfo(info);
    // One line high, whatever the frame: only the width can change.
    const LONG height = OneLineHeight();
    info->ptMinTrackSize = POINT{150, height};
    info->ptMaxTrackSize.y = height;
}

void CCommandLineWindow::OnSetFocus(CWnd*)
{
    // The window takes no typing itself, so the focus goes on to the input line.
    if (m_input && m_input->m_hWnd)
        m_input->SetFocus();
}

void CCommandLineWindow::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (ch != '\r' || !m_input) {
        CPlumWnd::OnChar(ch, repeat, flags);
        return;
    }
    CString text;
    m_input->GetWindowText(text);
    // IsEmpty comes first so that text[0] is not read from an empty line; Enter on an empty line
    // therefore brings up the same box.
    if (text.IsEmpty() || text[0] != '/') {
        ::MessageBox(m_hWnd, "You can only type / commands in this command-line box.", "Invalid command",
                     MB_ICONWARNING);
        return;
    }
    if (g_commandProcessor) {
        ob<COutputWnd> sink(g_state.currentOutput);
        g_commandProcessor->ProcessLine(text, "", "", &sink);
    }
}

void CCommandLineWindow::OnDestroy()
{
    // Saved while the window handle still exists, and in the parent's client coordinates, the same
    // ones Create passes to MoveExactly.
    if (g_state.userPrefs)
        g_state.userPrefs->SetChannelPosition(PlaceName, RectInParent(*this));
    CPlumWnd::OnDestroy();
}
