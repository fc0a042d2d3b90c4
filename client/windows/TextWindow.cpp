/*
 * Puts an output pane and, when there is an input command, an input line under it into one
 * document window. The constructor makes the child objects first and the window last, because
 * OnCreate runs inside that call and gives the children their windows. From then on Enter turns
 * the input text into a script command, and the end of the window runs the close command. The
 * focus handler makes this pane the program's current output, and OnDestroy takes that back.
 */
#include "windows/TextWindow.h"

#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "ui/Cursor.h"
#include "windows/ControlBarWnd.h"
#include "windows/InputWnd.h"
#include "windows/OutputBuffer.h"
#include "windows/OutputWnd.h"

namespace {

constexpr UINT kInputId = 0x4000;
constexpr UINT kPaneId = 0x4001;
constexpr int kInputHeight = 25;

}  // namespace

BEGIN_MESSAGE_MAP(CTextWindow, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_SETFOCUS()
    ON_WM_CHAR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTextWindow::CTextWindow(const CString& name, const CString& title, const CString& closeCommand,
                         const CString& inputCommand)
    : m_name(name), m_inputCommand(inputCommand), m_closeCommand(closeCommand), m_pane(std::make_unique<COutputWnd>(1))
{
    if (!inputCommand.IsEmpty())
        m_input = std::make_unique<CInputWnd>(m_pane.get());
    Create(title);
}

CTextWindow::~CTextWindow()
{
    // The input line holds a bare pointer to the pane, so it has to go first.
    m_input.reset();
    m_pane.reset();
}

BOOL CTextWindow::Create(const CString& title)
{
    return CMDIChildWnd::Create(nullptr, title, PLUMWND_VISIBLE, rectDefault, nullptr);
}

int CTextWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(191)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(190)), TRUE);
    if (!m_pane->Create(RECT{0, 0, 10, 10}, this, kPaneId))
        return -1;
    if (m_input && !m_input->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{0, 0, 10, 10}, this, kInputId))
        return -1;
    // The handle exists from here on, so the fallback name cannot be made earlier: handle 0x1A2B
    // gives "1a2b".
    if (m_name.IsEmpty())
        m_name.Format("%x", unsigned(reinterpret_cast<uintptr_t>(m_hWnd)));
    return 0;
}

void CTextWindow::OnSize(UINT type, int cx, int cy)
{
    CPlumWnd::OnSize(type, cx, cy);
    // A client height of 200 gives the pane 175 and the input line the 25 below it.
    const int paneHeight = m_input ? cy - kInputHeight : cy;
    if (m_pane->m_hWnd)
        m_pane->MoveWindow(0, 0, cx, paneHeight);
    if (m_input && m_input->m_hWnd)
        m_input->MoveWindow(0, paneHeight, cx, kInputHeight);
}

void CTextWindow::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CPlumWnd::OnGetMinMaxInfo(info);
    info->ptMinTrackSize = POINT{150, 100};
}

void CTextWindow::OnSetFocus(CWnd* oldWnd)
{
    CPlumWnd::OnSetFocus(oldWnd);
    g_state.currentOutput = m_pane.get();
    if (m_input && m_input->m_hWnd)
        m_input->SetFocus();
}

void CTextWindow::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (!m_input)
        return;
    if (ch != '\r') {
        CPlumWnd::OnChar(ch, repeat, flags);
        return;
    }
    CString text;
    m_input->GetWindowText(text);
    if (text.IsEmpty())
        return;
    // With input command "say", name "notes" and text "hi" the line processed is "/say notes hi",
    // and its output lands in this window's pane.
    if (g_commandProcessor) {
        ob<COutputWnd> sink(m_pane.get());
        g_commandProcessor->ProcessLine("/" + m_inputCommand + " " + m_name + " " + text, "", "", &sink);
    }
}

void CTextWindow::OnDestroy()
{
    CPlumWnd::OnDestroy();
    // The pane dies with this object, so the shared pointer moves to the control bar's pane, or to
    // null. This must precede the close command, whose sink takes the current output and would
    // otherwise write to a window being destroyed.
    if (g_state.currentOutput == m_pane.get())
        g_state.currentOutput = g_controlBar ? g_controlBar->GetOutputPane() : nullptr;
    if (!m_closeCommand.IsEmpty()) {
        if (g_commandProcessor) {
            ob<COutputWnd> sink(g_state.currentOutput);
            g_commandProcessor->ProcessLine("/" + m_closeCommand + " " + m_name, "", "", &sink);
        }
    }
}
