#include "script/FilePlayer.h"

#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "core/NetworkControl.h"
#include "core/Timer.h"
#include "core/Utilities.h"
#include "irc/ColourCodes.h"
#include "irc/IRCMessage.h"
#include "irc/MessagePrefs.h"
#include "ui/DialogManager.h"
#include "windows/CellText.h"
#include "windows/OutputWnd.h"
#include "windows/PlumWnd.h"
#include "windows/SwitchBarWnd.h"

namespace {

// The child id of a private-message window's text pane.
constexpr int MessagePaneId = 0x4001;

// The text pane of the open private-message window for a nick, or null.
COutputWnd* PrivatePaneFor(const CString& nick)
{
    CPlumWnd* window = g_switchBar ? g_switchBar->FindMessageWindow(nick) : nullptr;
    if (!window)
        return nullptr;
    return dynamic_cast<COutputWnd*>(CWnd::FromHandle(::GetDlgItem(window->GetSafeHwnd(), MessagePaneId)));
}

}  // namespace

FilePlayer* g_filePlayer = nullptr;

FilePlayer::~FilePlayer()
{
    Stop();
}

bool FilePlayer::Start(const CString& target, int seconds, const CString& path)
{
    Stop();
    if (seconds <= 0)
        return true;  // a start without a period is how playback is stopped
    if (!m_file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    m_target = target;
    m_active = 1;
    SendNextLine();
    if (m_active) {
        if (g_timer != nullptr)
            g_timer->AddCallback(&FilePlayer::OnTimer, seconds, reinterpret_cast<UINT_PTR>(this));
        else
            Stop();
    }
    return true;
}

void FilePlayer::Stop()
{
    if (!m_active)
        return;
    m_active = 0;
    if (g_timer != nullptr)
        g_timer->RemoveCallback(&FilePlayer::OnTimer, reinterpret_cast<UINT_PTR>(this));
    m_file.Abort();
}

void FilePlayer::OnTimer(UINT_PTR, UINT_PTR argument)
{
    reinterpret_cast<FilePlayer*>(argument)->SendNextLine();
}

void FilePlayer::SendNextLine()
{
    CString line;
    bool more = false;
    try {
        more = m_file.ReadString(line);
    } catch (CFileException* e) {
        e->Delete();
    }
    if (!more) {
        Stop();
        return;
    }
    // A carriage return inside a line would end the command sent there.
    line.Remove('\r');
    SendIRCLine("PRIVMSG " + m_target + " :" + line);
    ShowSent(line);
}

void FilePlayer::ShowSent(const CString& line)
{
    if (IsChannelChar(m_target.c_str()[0])) {
        // As received: the channel's window, its log and the scripts see it as any line.
        if (g_networkControl)
            g_networkControl->HandleLine(":" + OwnAddress().Format() + " PRIVMSG " + m_target + " :" + line);
        return;
    }
    if (COutputWnd* pane = PrivatePaneFor(m_target)) {
        CString text;
        text.Format("%s<%s\b%s\b%s> %s", MessageColour(11), MessageColour(5), AfterColourCode(g_state.currentNick),
                    MessageColour(11), line);
        pane->AddText(CellText(text));
        return;
    }
    CString text;
    text.Format("%s-> \b%s%s%s\b: %s", MessageColour(0), MessageColour(5), AfterColourCode(m_target),
                MessageColour(0), line);
    WriteToCurrentOutput(text);
}
