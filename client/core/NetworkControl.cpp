/*
 * Turns each line received from the server into a message object and hands it to the subscribers
 * whose requests match. HandleLine logs the line, answers PING on the spot, builds ERROR and
 * prefixless NOTICE messages itself and leaves the rest to CIRCMessage::Classify; these paths all
 * end in Dispatch, which asks the tree for the targets. Replies travel the other way, through the
 * network window's UM_SendLine handler. The window, tree and log are shared by the methods, so the
 * constructor readies them before lines can arrive.
 */
#include "core/NetworkControl.h"

#include "base/Clock.h"
#include "base/Time.h"
#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "core/Idiots.h"
#include "irc/MessagePrefs.h"
#include "irc/MessageTree.h"
#include "irc/ServerFeatures.h"
#include "core/NetworkWnd.h"
#include "core/PrivateMessages.h"
#include "core/ServerLineBuffer.h"
#include "core/SuppressOutput.h"
#include "core/UserPrefs.h"
#include "irc/imChannelJoin.h"
#include "irc/imError.h"
#include "irc/imPrivateMe.h"
#include "irc/imPrivateMessage.h"
#include "irc/imPrivateNotice.h"
#include "irc/imServerNotice.h"
#include "irc/imServerNumeric.h"
#include "ui/WinApp.h"

#include <string_view>

CNetworkControl* g_networkControl = nullptr;

namespace {

// The names reply, which the main window takes before the channel windows.
constexpr int NamesReply = 353;

// The command word of a line and where it starts (after an optional prefix).
std::string_view CommandOf(std::string_view line, std::size_t& start)
{
    // A start of 0 also tells HandleLine that the line had no prefix. In ":srv  001 me" the blank
    // is at 4, start becomes 6 and the result is "001". A prefix with nothing after it gives an
    // empty command, which matches no special case.
    start = 0;
    if (!line.empty() && line[0] == ':') {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos)
            return {};
        start = line.find_first_not_of(' ', blank);
        if (start == std::string_view::npos)
            return {};
    }
    const std::size_t end = line.find(' ', start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace

CNetworkControl::CNetworkControl()
{
    g_networkControl = this;
    m_networkWnd = std::make_unique<CNetworkWnd>(this);
    m_tree = std::make_unique<IRCNotifyList>();
    BuildMessageTree(*m_tree);
    // Virtual dispatch stops at this class during construction, so an override in a derived class
    // is not run here.
    CreateLinkWindow();

    CWinApp* app = AfxGetApp();
    if (app && app->GetProfileInt("Misc", "Logging", 0) != 0)
        m_log.Open(ConnectionLog::FileName(CTime(GetWallTime())));
}

CNetworkControl::~CNetworkControl()
{
    g_state.networkWnd = nullptr;
    // The window goes while the tree and log still exist, because its socket and handlers reach
    // both through this object.
    m_networkWnd.reset();
    m_tree.reset();
    if (g_networkControl == this)
        g_networkControl = nullptr;
}

BOOL CNetworkControl::CreateLinkWindow()
{
    m_networkWnd->CreateEx(0, nullptr, "Network Subsystem Linkage", 0, 0, 0, 10, 10, nullptr, 0);
    g_state.networkWnd = m_networkWnd->GetSafeHwnd();
    return TRUE;
}

void CNetworkControl::HandleLine(CString line)
{
    if (line.IsEmpty())
        return;
    // The mark stands in for a dropped line, so it is reported but neither logged nor dispatched.
    if (line == ServerLineBuffer::SkippedMark) {
        CString note;
        note.Format("%s! A line from the server longer than %i bytes was skipped.", MessageColour(14),
                    ServerLineBuffer::LongestLine);
        WriteToCurrentOutput(note);
        return;
    }
    // Cleared as it is reported, so one forgotten flag gives one warning and not one for every
    // later line.
    if (g_suppressOutput != 0) {
        g_suppressOutput = 0;
        CString warning;
        warning.Format("%s! \"Suppress output\" was not correctly unset in a script.", MessageColour(14));
        WriteToCurrentOutput(warning);
    }
    m_log.Received(line);

    const std::string_view text = line.view();
    std::size_t start = 0;
    const std::string_view command = CommandOf(text, start);
    // Subscribers never see a PING. Passing the text from start on drops the prefix, so ":srv PING
    // :x" reaches Answer as "PING :x".
    if (command == "PING") {
        Answer(CString(text.substr(start)));
        return;
    }
    if (start == 0 && command == "ERROR") {
        // "ERROR :text"; the colon is optional.
        std::size_t from = std::min(text.size(), std::size_t(6));
        if (from < text.size() && text[from] == ':')
            ++from;
        // For "ERROR :Bye" from moves from 6 to 7 and the text is "Bye". A bare "ERROR" has 5
        // bytes, so the min keeps substr within range and the text is empty.
        Dispatch(new C_imError(CString(text.substr(from))));
        return;
    }
    if (start == 0 && command == "NOTICE") {
        // A notice without a prefix: the server's own, before registration.
        CIRCMessage base;
        base.m_raw = line;
        base.m_command = "NOTICE";
        const std::size_t colon = text.find(':');
        base.m_text = colon == std::string_view::npos ? line : CString(text.substr(colon + 1));
        Dispatch(new C_imServerNotice(std::move(base)));
        return;
    }
    CIRCMessage base;
    // The move ends the use of text and command, which are views into line; the NOTICE branch
    // copies instead because it still reads text.
    base.m_raw = std::move(line);
    CIRCMessage* message = base.Classify();
    // What the server supports is known before anyone sees the reply that tells it.
    if (message && message->m_type == C_imServerNumeric::Type)
        g_serverFeatures.Read(*static_cast<C_imServerNumeric*>(message));
    Dispatch(message);
}

void CNetworkControl::Answer(const CString& ping)
{
    // ping: the line from its command word on. "PING :token" and "PING token"
    // are answered with the same argument; a bare PING with the nick.
    const std::string_view text = ping.view();
    const std::size_t colon = text.find(':');
    CString reply;
    if (colon != std::string_view::npos) {
        reply = CString("PONG ") + CString(text.substr(colon));
    } else {
        // Index 4 is just past "PING": "PING abc" finds 5, while a bare "PING" finds nothing.
        const std::size_t argument = text.find_first_not_of(' ', 4);
        if (argument != std::string_view::npos)
            reply = CString("PONG ") + CString(text.substr(argument));
        else
            reply = CString("PONG :") + g_state.currentNick;
    }
    // SendMessage returns after OnSendLine has run, and that handler frees the heap string.
    if (m_networkWnd && m_networkWnd->GetSafeHwnd())
        m_networkWnd->SendMessage(UM_SendLine, WPARAM(reply.GetLength()), reinterpret_cast<LPARAM>(new CString(reply)));
}

void CNetworkControl::Dispatch(CIRCMessage* message)
{
    if (message == nullptr)
        return;
    // Delivery owns the message from here on, so the caller must not touch it after Dispatch.
    IRCNotifyList::DeliverNext(m_tree->CollectTargets(*message), message);
}

int CNetworkControl::AddRequest(IRCNotifyRequest* request)
{
    const int id = m_tree->AddRequest(*request);
    delete request;
    return id;
}

void CNetworkControl::RemoveRequest(int id)
{
    m_tree->RemoveRequest(id);
}

void CNetworkControl::RemoveWindowRequests(CWnd* window)
{
    // Requests are found by window handle, so call this while the window still has one.
    if (window)
        m_tree->RemoveWindow(window->GetSafeHwnd());
}

void CNetworkControl::RegisterMainWindow(CWnd* main)
{
    m_mainWindow = main ? main->GetSafeHwnd() : nullptr;
    if (!m_mainWindow)
        return;
    // Higher priorities are served first: the ignore list at 31000, the names reply at 30000, and
    // these kinds at -10000, after the chat windows.
    const DWORD mainKinds[] = {C_imChannelJoin::Type, C_imPrivateMessage::Type, C_imPrivateMe::Type,
                               C_imPrivateNotice::Type};
    for (DWORD type : mainKinds)
        AddRequest(new IRCNotifyRequest(type, m_mainWindow, 0, MainWindowPriority));
    auto* names = new IRCNotifyRequest(C_imServerNumeric::Type, m_mainWindow, IRCNotifyRequest::matchNumeric,
                                       NamesReplyPriority);
    // Set before AddRequest, which deletes the object it is given.
    names->m_numeric = NamesReply;
    AddRequest(names);

    // The ignore list subscribes only if the user preferences already exist at this point.
    if (g_state.userPrefs && g_state.userPrefs->GetIdiots())
        g_state.userPrefs->GetIdiots()->Subscribe(*this, m_mainWindow, IgnoreListPriority);
}

CString CNetworkControl::TypeName(int code) const
{
    return m_tree->NameOf(DWORD(code));
}
