/*
 * Shows a chat or telnet session in a text pane above an input line, and turns typed lines into
 * commands or outgoing text. The window opens with its input disabled; OnConnected enables it,
 * OnError and OnClosed disable it again. The listener and socket are plain pointers to objects
 * that schedule their own release, so each side clears the other's pointer when it goes. Incoming
 * lines arrive through OnLine; typed ones go from OnChar to RunLine, which runs a command or sends
 * and echoes the text.
 */
#include "dcc/DCCChatWnd.h"

#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "dcc/DCCChatListenSocket.h"
#include "dcc/DCCChatSocket.h"
#include "irc/MessagePrefs.h"
#include "script/UserMenu.h"
#include "ui/Cursor.h"
#include "windows/CellText.h"
#include "windows/ControlBarWnd.h"
#include "windows/InputWnd.h"
#include "windows/OutputBuffer.h"
#include "windows/OutputWnd.h"

namespace {

constexpr UINT kInputId = 0x4000;
constexpr UINT kPaneId = 0x4001;
constexpr int kInputHeight = 25;

CString C(int slot)
{
    return MessageColour(slot);
}

// An action as peers send it over a chat: the text in a CTCP ACTION, which some peers put behind
// the word "CTCP_MESSAGE".
bool IsCtcpAction(CString text, CString& action)
{
    static const char kCtcpWord[] = "CTCP_MESSAGE ";
    // sizeof counts the terminator, hence the minus one: 13 characters are compared and cut.
    if (text.Left(int(sizeof kCtcpWord) - 1) == kCtcpWord)
        text = text.Mid(int(sizeof kCtcpWord) - 1);
    // The literal is split because \x01A would be read as part of one longer hex escape. The least
    // length is 8: seven characters in front and the closing \x01.
    if (text.GetLength() < 8 || text.Left(7) != "\x01" "ACTION" || text[text.GetLength() - 1] != '\x01')
        return false;
    // With \x01ACTION waves\x01, 14 characters, this takes 6 from index 7: " waves", leading space
    // included.
    action = text.Mid(7, text.GetLength() - 8);
    return true;
}

CString Line(const char* format, const CString& nick, const CString& text)
{
    CString line;
    // The formats must take five strings in this order: colour 0, colour 5, nick, colour 0, text.
    line.Format(format, C(0), C(5), nick, C(0), text);
    return line;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDCCChatWnd, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CDCCChatWnd::CDCCChatWnd(const CString& name, int telnetPort) : m_name(name), m_telnetPort(telnetPort) {}

CDCCChatWnd::~CDCCChatWnd()
{
    // The input was built on the pane's plain pointer, so it goes first.
    m_input.reset();
    m_pane.reset();
}

BOOL CDCCChatWnd::Create()
{
    CString title;
    if (m_telnetPort != 0)
        title.Format("%s %i - Telnet", m_name, m_telnetPort);
    else
        title = m_name + " - DCC Chat";
    return CMDIChildWnd::Create(nullptr, title, PLUMWND_VISIBLE, rectDefault, nullptr);
}

int CDCCChatWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(156)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(169)), TRUE);
    m_pane = std::make_unique<COutputWnd>(1);
    if (!m_pane->Create(RECT{0, 0, 10, 10}, this, kPaneId))
        return -1;
    m_input = std::make_unique<CInputWnd>(m_pane.get());
    if (!m_input->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{0, 0, 10, 10}, this, kInputId))
        return -1;
    // Nothing can be typed until OnConnected.
    m_input->EnableWindow(FALSE);
    return 0;
}

void CDCCChatWnd::OnSize(UINT type, int cx, int cy)
{
    CPlumWnd::OnSize(type, cx, cy);
    // A size message can come before OnCreate has made the children. With cy 300 the pane gets 275
    // and the input the last 25.
    if (m_pane && m_pane->m_hWnd)
        m_pane->MoveWindow(0, 0, cx, cy - kInputHeight);
    if (m_input && m_input->m_hWnd)
        m_input->MoveWindow(0, cy - kInputHeight, cx, kInputHeight);
}

void CDCCChatWnd::OnSetFocus(CWnd*)
{
    g_state.currentOutput = m_pane.get();
    if (m_input && m_input->m_hWnd)
        m_input->SetFocus();
}

void CDCCChatWnd::OnRButtonUp(UINT, CPoint point)
{
    if (!g_state.userPrefs)
        return;
    ClientToScreen(&point);
    if (UserMenu* menu = g_state.userPrefs->GetUserMenu(UserMenu::User))
        menu->Show(point.x, point.y, m_name, "");
}

void CDCCChatWnd::OnDestroy()
{
    CPlumWnd::OnDestroy();
    // The global must not outlive the pane it points to; the control bar's pane takes over if
    // there is one.
    if (m_pane && g_state.currentOutput == m_pane.get())
        g_state.currentOutput = g_controlBar ? g_controlBar->GetOutputPane() : nullptr;
    // Stop clears the other side's window pointer, so neither calls back here while the window
    // goes down.
    if (m_listener)
        m_listener->Stop();
    if (m_socket)
        m_socket->Stop();
    m_listener = nullptr;
    m_socket = nullptr;
}

void CDCCChatWnd::Show(const CString& line)
{
    if (m_pane)
        m_pane->AddText(CellText(line));
}

void CDCCChatWnd::ShowNote(int slot, const CString& text)
{
    Show("- " + C(slot) + text);
}

void CDCCChatWnd::EnableInput(BOOL enable)
{
    if (m_input && m_input->m_hWnd)
        m_input->EnableWindow(enable);
}

void CDCCChatWnd::DropSocket(CDCCChatSocket* socket)
{
    if (m_socket == socket)
        m_socket = nullptr;
}

void CDCCChatWnd::OnConnected(CDCCChatSocket* socket)
{
    if (socket)
        m_socket = socket;
    // The listener finishes by itself once its OnAccept returns from here.
    m_listener = nullptr;
    m_connected = TRUE;
    ShowNote(13, "Connected.");
    EnableInput(TRUE);
    FlashActivity();
}

void CDCCChatWnd::OnError(const CString& text)
{
    ShowNote(14, text);
    m_listener = nullptr;
    m_socket = nullptr;
    m_connected = FALSE;
    EnableInput(FALSE);
}

void CDCCChatWnd::OnClosed()
{
    m_listener = nullptr;
    m_socket = nullptr;
    m_connected = FALSE;
    EnableInput(FALSE);
    ShowNote(13, "The connection was closed.");
}

bool CDCCChatWnd::IsMe(const CString& text, CString& action)
{
    // "/me" alone gives an empty action and "/me waves" gives " waves", while "/mean" is no
    // action.
    if (text.Left(3) != "/me" || (text.GetLength() > 3 && text[3] != ' '))
        return false;
    action = text.Mid(3);
    return true;
}

void CDCCChatWnd::OnLine(const CString& text)
{
    CString action;
    if (IsCtcpAction(text, action) || IsMe(text, action))
        Show(Line("%s* %s\x08%s\x08%s%s", m_name, action));
    else
        Show(Line("%s<%s\x08%s\x08%s> %s", m_name, text));
    FlashActivity();
}

void CDCCChatWnd::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (ch != '\r' || !m_input) {
        CPlumWnd::OnChar(ch, repeat, flags);
        return;
    }
    CString text;
    m_input->GetWindowText(text);
    RunLine(text);
}

void CDCCChatWnd::RunLine(const CString& text)
{
    if (text.IsEmpty())
        return;
    CString action;
    const bool me = IsMe(text, action);
    // "/me" goes on to the peer; other slash lines run as commands with this pane for output and
    // need no connection.
    if (text[0] == '/' && !me) {
        if (g_commandProcessor) {
            ob<COutputWnd> sink(m_pane.get());
            g_commandProcessor->ProcessLine(text, "", m_name, &sink);
        }
        return;
    }
    if (!m_socket) {
        ReportBug("DCCChatWnd.cpp", 264);
        return;
    }
    // Peers take an action over a chat as a CTCP ACTION; a telnet server gets what was typed.
    if (me && m_telnetPort == 0)
        m_socket->SendLine("\x01" "ACTION" + action + "\x01");
    else
        m_socket->SendLine(text);
    // The action still begins with its space, so its format has none before the text.
    if (me)
        Show(Line("%s* %s\x08%s\x08%s%s", g_state.currentNick, action));
    else
        Show(Line("%s<%s\x08%s\x08%s> %s", g_state.currentNick, text));
}
