/*
 * Runs a conversation with one partner in two directions. Incoming messages reach OnIrcNotify
 * through the requests made in Subscribe; Describe turns each into a coloured line and updates the
 * window's state, and Show puts the line in the pane. Typed text goes from OnChar to RunLine,
 * which picks an action, a sound, a command or plain text, and the sending methods show what they
 * sent. m_partner ties both directions together: it supplies the request mask, the target of each
 * send and the title, so a new nick requires new requests.
 */
#include "windows/MessageWnd.h"

#include "base/Clock.h"
#include "commands/CommandProcessor.h"
#include "commands/MessageCapture.h"
#include "core/GlobalState.h"
#include "core/MessageLines.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "irc/ColourCodes.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/MessagePrefs.h"
#include "irc/imConnect.h"
#include "irc/imDisconnect.h"
#include "irc/imNick.h"
#include "irc/imPrivateCTCP.h"
#include "irc/imPrivateMe.h"
#include "irc/imPrivateMessage.h"
#include "irc/imPrivateNotice.h"
#include "irc/imQuit.h"
#include "irc/imServerNumeric.h"
#include "schemes/SoundSystem.h"
#include "script/UserMenu.h"
#include "ui/Cursor.h"
#include "ui/MDIFrameWnd.h"
#include "windows/CellText.h"
#include "windows/ControlBarWnd.h"
#include "windows/InputWnd.h"
#include "windows/OutputBuffer.h"
#include "windows/OutputWnd.h"
#include "windows/SwitchBarWnd.h"

#include <cstring>

namespace {

constexpr UINT kInputId = 0x4000;
constexpr UINT kPaneId = 0x4001;
// The input line takes this fixed strip at the bottom and the pane gets the rest.
constexpr int kInputHeight = 25;
constexpr int kPriority = 8000;
constexpr int kConnectionPriority = 20000;
constexpr int kAwayReply = 301;
// A minute of talking to an away partner shows the partner's away reply again.
constexpr ULONGLONG kAwayReminder = 60000;

CString C(int slot)
{
    return MessageColour(slot);
}

// An action's text as it follows the nick: after a blank, unless it is empty or goes on the
// nick ("'s", ","). It follows a colour code, so a leading comma must not read as one.
CString ActionTail(const CString& text)
{
    if (text.IsEmpty())
        return text;
    // "waves" becomes " waves", while "'s here" stays attached to the nick.
    if (text[0] == '\'' || text[0] == ',')
        return AfterColourCode(text);
    return " " + text;
}

// A sound request's argument: the file, and what the sender says with it (from the first blank
// on, the blank included).
void SplitSound(const CString& argument, CString& file, CString& rest)
{
    // "ding.wav hello all" has its blank at 8, giving "ding.wav" and " hello all". Keeping the
    // blank in rest means that file + rest is the argument again, which SendSound relies on.
    const int blank = argument.Find(' ');
    file = blank < 0 ? argument : argument.Left(blank);
    rest = blank < 0 ? CString() : argument.Mid(blank);
}

// The line of a sound request: "plays" the file, or the words said with it as an action.
CString SoundLine(const CString& colour, const CString& nick, const CString& file, const CString& rest)
{
    CString line;
    // Mid(1) drops the blank that SplitSound kept, and ActionTail decides afresh whether one
    // belongs there, so words such as "'s here" still join the nick.
    if (rest.IsEmpty())
        line.Format("%s- %s\x08%s\x08%s plays %s", colour, C(5), nick, colour, file);
    else
        line.Format("%s* %s\x08%s\x08%s%s", colour, C(5), nick, colour, ActionTail(rest.Mid(1)));
    return line;
}

bool StartsWithCommand(const CString& text, const char* word, const char* followers)
{
    const int n = int(std::strlen(word));
    // The character after the word must be one of the followers, so "/menu" is not taken for
    // "/me", and a bare "/me" fails the length test. The test for '\0' is needed because strchr
    // also finds the terminator of followers.
    return text.GetLength() > n && text.Left(n).CompareNoCase(word) == 0 && text[n] != '\0' && std::strchr(followers, text[n]);
}

}  // namespace

BEGIN_MESSAGE_MAP(CMessageWnd, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_RBUTTONUP()
    ON_WM_GETMINMAXINFO()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
END_MESSAGE_MAP()

CMessageWnd::CMessageWnd(const IRCAddress& partner) : m_partner(partner) {}

CMessageWnd::~CMessageWnd()
{
    // The input was built with a raw pointer to the pane, so it goes first.
    m_input.reset();
    m_pane.reset();
}

BOOL CMessageWnd::Create()
{
    return CMDIChildWnd::Create(nullptr, m_partner.nick, PLUMWND_HIDDEN, rectDefault, nullptr);
}

CPlumWnd* CMessageWnd::Open(const CString& nick)
{
    IRCAddress partner;
    partner.nick = nick;
    // The real user and host are filled in when the partner's first message or action arrives and
    // Describe stores its address.
    partner.user = "*";
    partner.host = "*";
    auto* window = new CMessageWnd(partner);
    if (!window->Create())
        return nullptr;
    // Create leaves the window hidden. The switch bar brings it up if there is one; otherwise it
    // is shown and activated here.
    if (g_switchBar) {
        g_switchBar->RestoreWindow(window);
    } else {
        window->ShowWindow(SW_SHOW);
        if (CMDIFrameWnd* frame = window->GetMDIFrame())
            frame->MDIActivate(window);
    }
    return window;
}

int CMessageWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(156)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(169)), TRUE);
    m_pane = std::make_unique<COutputWnd>(1);
    if (!m_pane->Create(RECT{0, 0, 10, 10}, this, kPaneId))
        return -1;
    // The pane must exist already, because the input line is given a pointer to it.
    m_input = std::make_unique<CInputWnd>(m_pane.get());
    if (!m_input->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{0, 0, 10, 10}, this, kInputId))
        return -1;
    // A window opened while offline starts with its input disabled; the connect message enables it
    // in Describe.
    if (!g_state.connected)
        m_input->EnableWindow(FALSE);
    // Subscribing comes last, so that notifications find the pane and the input ready.
    Subscribe();
    return 0;
}

void CMessageWnd::Subscribe()
{
    IRCAddress mask;
    // The mask fixes the nick and leaves user and host open, since these may be unknown or change
    // between sessions.
    mask.Parse(m_partner.nick + "!*@*");
    for (const DWORD type : {C_imPrivateMessage::Type, C_imPrivateNotice::Type, C_imPrivateMe::Type, C_imQuit::Type,
                             C_imNick::Type})
        IRCNotifyRequest::Add(type, this, IRCNotifyRequest::matchSender, kPriority, &mask, nullptr, nullptr, 0);
    const CString sound = "SOUND";
    // Asking for the text "SOUND" as well as the sender narrows this request to one kind of CTCP,
    // the kind Describe can show.
    IRCNotifyRequest::Add(C_imPrivateCTCP::Type, this, IRCNotifyRequest::matchSender | IRCNotifyRequest::matchText,
                          kPriority, &mask, nullptr, &sound, 0);
    // An away reply is sent by the server, so the partner's mask cannot select it. The request
    // takes every 301, and OnIrcNotify and Describe compare the nick in its first parameter.
    IRCNotifyRequest::Add(C_imServerNumeric::Type, this, IRCNotifyRequest::matchNumeric, kPriority, nullptr, nullptr,
                          nullptr, kAwayReply);
    for (const DWORD type : {C_imDisconnect::Type, C_imConnect::Type})
        IRCNotifyRequest::Add(type, this, 0, kConnectionPriority, nullptr, nullptr, nullptr, 0);
}

void CMessageWnd::RemoveRequests()
{
    // This drops the connection requests along with the partner's, so a caller that keeps the
    // window open must call Subscribe afterwards.
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
}

void CMessageWnd::UpdateTitle()
{
    CString title;
    // Create sets the nick alone as title. If the partner of a window made by Open changes nick
    // before writing, the title reads "nick (*@*)".
    title.Format("%s (%s@%s)", m_partner.nick, m_partner.user, m_partner.host);
    SetWindowText(title);
}

void CMessageWnd::OnSize(UINT type, int cx, int cy)
{
    CPlumWnd::OnSize(type, cx, cy);
    // With cy = 300 the pane gets the top 275 pixels and the input line starts at 275. Either
    // child may still be missing when the first WM_SIZE comes.
    if (m_pane && m_pane->m_hWnd)
        m_pane->MoveWindow(0, 0, cx, cy - kInputHeight);
    if (m_input && m_input->m_hWnd)
        m_input->MoveWindow(0, cy - kInputHeight, cx, kInputHeight);
}

void CMessageWnd::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CPlumWnd::OnGetMinMaxInfo(info);
    // Set after the base class has run, so that this minimum is the one that stands.
    info->ptMinTrackSize = POINT{150, 100};
}

void CMessageWnd::OnSetFocus(CWnd*)
{
    // Makes this pane the current output while the window is in use, then hands the keyboard to
    // the input line. OnDestroy has to undo the first part.
    g_state.currentOutput = m_pane.get();
    if (m_input && m_input->m_hWnd)
        m_input->SetFocus();
}

void CMessageWnd::OnRButtonUp(UINT, CPoint point)
{
    if (!g_state.userPrefs)
        return;
    // The mouse message gives client coordinates, but the menu is placed in screen coordinates.
    ClientToScreen(&point);
    if (UserMenu* menu = g_state.userPrefs->GetUserMenu(UserMenu::User))
        menu->Show(point.x, point.y, m_partner.nick, "");
}

void CMessageWnd::OnDestroy()
{
    CPlumWnd::OnDestroy();
    // g_state holds a plain pointer, which would dangle once the pane is gone. It falls back to
    // the control bar's pane, or to null without a control bar.
    if (m_pane && g_state.currentOutput == m_pane.get())
        g_state.currentOutput = g_controlBar ? g_controlBar->GetOutputPane() : nullptr;
    RemoveRequests();
}

void CMessageWnd::Show(const CString& line)
{
    if (m_pane)
        m_pane->AddText(CellText(line));
}

LRESULT CMessageWnd::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    // Away replies come for everyone the user asks about; only the partner's belong here.
    const bool othersAway = message->m_type == C_imServerNumeric::Type &&
                            static_cast<const C_imServerNumeric*>(message)->m_numeric == kAwayReply &&
                            static_cast<const C_imServerNumeric*>(message)->m_replyParams[0].CompareNoCase(m_partner.nick) != 0;
    if (!othersAway)
        message->m_handled = 1;
    // Describe must run even for messages that give no line, because it also follows nick changes,
    // renews the title and switches the input on and off.
    const CString line = Describe(*message);
    if (!line.IsEmpty())
        Show(line);
    FlashActivity();
    return IRCNotifyList::DeliverNext(cursor, message);
}

CString CMessageWnd::Describe(CIRCMessage& message)
{
    CString line;
    switch (message.m_type) {
    case C_imServerNumeric::Type: {
        const auto& reply = static_cast<const C_imServerNumeric&>(message);
        if (reply.m_numeric != kAwayReply) {
            ReportBug("MessageWnd", 360);
        } else if (reply.m_replyParams[0].CompareNoCase(m_partner.nick) == 0) {
            // While m_awayShown is 1, a further away reply leaves the line empty and so shows
            // nothing.
            if (!m_awayShown)
                line.Format("%s- \x08%s%s%s\x08 is away: %s", C(13), C(5), m_partner.nick, C(13), reply.m_replyText);
            m_awayShown = 1;
            m_lastSendTick = 0;
        }
        break;
    }
    case C_imNick::Type: {
        const auto& nick = static_cast<const C_imNick&>(message);
        line.Format("%s# %s\x08%s\x08%s changes nick to %s\x08%s", C(6), C(5), nick.m_address.nick, C(6), C(5),
                    nick.m_newNick);
        // The partner's old name no longer reaches this window: listen for the new one.
        RemoveRequests();
        // The nick has to change between the two calls, as Subscribe builds its mask from it. User
        // and host stay as they were.
        m_partner.nick = nick.m_newNick;
        Subscribe();
        UpdateTitle();
        break;
    }
    case C_imDisconnect::Type:
        line.Format("%s- Disconnected from server", C(13));
        // The requests are kept through a disconnection, so the same window carries on when the
        // connect message enables its input again.
        if (m_input)
            m_input->EnableWindow(FALSE);
        break;
    case C_imConnect::Type:
        if (m_input)
            m_input->EnableWindow(TRUE);
        break;
    case C_imQuit::Type: {
        const auto& quit = static_cast<const C_imQuit&>(message);
        // A quit changes neither the requests nor the input, so the conversation can resume here
        // if the nick comes back.
        line.Format("%s# Quits: %s\x08%s\x08%s (%s)", C(4), C(5), quit.m_address.nick, C(0), quit.m_quitMessage);
        break;
    }
    case C_imPrivateMessage::Type: {
        const auto& pm = static_cast<const C_imPrivateMessage&>(message);
        line.Format("%s<%s\x08%s\x08%s> %s", C(0), C(5), pm.m_address.nick, C(0), pm.m_messageText);
        // Takes the whole address, which replaces the "*" placeholders of a window made by Open
        // and keeps the title current.
        m_partner = pm.m_address;
        UpdateTitle();
        break;
    }
    case C_imPrivateNotice::Type: {
        const auto& notice = static_cast<const C_imPrivateNotice&>(message);
        // The notice text directly follows the code from C(1), so it needs AfterColourCode; a
        // private message has "> " in between.
        line.Format("%s-%s\x08%s\x08%s- %s%s", C(0), C(5), notice.m_address.nick, C(0), C(1),
                    AfterColourCode(notice.m_noticeText));
        break;
    }
    case C_imPrivateMe::Type: {
        const auto& action = static_cast<const C_imPrivateMe&>(message);
        line.Format("%s* %s\x08%s\x08%s%s", C(0), C(5), action.m_address.nick, C(0), ActionTail(action.m_ctcpArgs));
        m_partner = action.m_address;
        UpdateTitle();
        break;
    }
    case C_imPrivateCTCP::Type: {
        const auto& ctcp = static_cast<const C_imPrivateCTCP&>(message);
        if (ctcp.m_ctcpType.CompareNoCase("SOUND") != 0)
            ReportBug("MessageWnd", 274);
        CString file, rest;
        SplitSound(ctcp.m_ctcpArgs, file, rest);
        const bool own = ctcp.m_address.nick == g_state.currentNick;
        // The line is made whether or not the sound can be played. Slot 11 is the one the sending
        // methods use for the user's own lines.
        line = SoundLine(C(own ? 11 : 0), ctcp.m_address.nick, file, rest);
        // The name comes from another user: only a sound file of the sound folder may play.
        if (g_soundSystem)
            g_soundSystem->PlayRequest(file);
        break;
    }
    default:
        ReportBug("MessageWnd", 366);
        break;
    }
    return line;
}

void CMessageWnd::OnChar(UINT ch, UINT repeat, UINT flags)
{
    // Enter takes the complete text from the input line, so the other characters need no
    // collecting here and go to the base class.
    if (ch != '\r' || !m_input) {
        CPlumWnd::OnChar(ch, repeat, flags);
        return;
    }
    CString text;
    m_input->GetWindowText(text);
    RunLine(text);
}

void CMessageWnd::RunLine(CString text)
{
    if (text.IsEmpty())
        return;
    // With this preference on, ":waves" becomes "/me waves" and a leading double quote is dropped,
    // before the command tests below see the text.
    if (g_state.userPrefs && g_state.userPrefs->m_MUCKSupport) {
        if (text[0] == ':')
            text = "/me " + text.Mid(1);
        else if (text[0] == '"')
            text = text.Mid(1);
    }
    // "/me" and "/sound" are caught ahead of the command processor, so that they go to this
    // partner and appear in this pane.
    if (StartsWithCommand(text, "/me", " ',")) {
        // A blank after "/me" is a separator and is skipped, but an apostrophe or comma belongs to
        // the action: "/me's cat" sends "'s cat".
        SendAction(text.Mid(text[3] == ' ' ? 4 : 3));
    } else if (StartsWithCommand(text, "/sound", " ")) {
        SendSound(text.Mid(7));
    } else if (!text.IsEmpty() && text[0] == '/') {
        if (g_commandProcessor) {
            // Gives the processor this pane for the command's output.
            ob<COutputWnd> sink(m_pane.get());
            g_commandProcessor->ProcessLine(text, "", m_partner.nick, &sink);
        }
    } else {
        SendText(text);
    }
}

void CMessageWnd::SendText(const CString& text)
{
    if (!g_commandProcessor)
        return;
    // Through the command processor's /msg, so that a script's msg sees the line.
    StartMessageCapture();
    // The capture must already be running when ProcessLine executes the /msg, and is closed right
    // after it.
    ob<COutputWnd> sink(m_pane.get());
    g_commandProcessor->ProcessLine("/msg " + ProtectPercents(m_partner.nick) + " " + text, "", m_partner.nick,
                                    &sink);
    CString sent;
    // The line shown is built from the captured text, not from what was typed, so a script's
    // change is visible. Without a captured message nothing is shown.
    if (!EndMessageCapture(sent))
        return;
    for (const MessageLine& part : MessageLines("PRIVMSG", m_partner.nick, sent)) {
        CString line;
        line.Format("%s<%s\x08%s\x08%s> %s", C(11), C(5), g_state.currentNick, C(11), part.text);
        Show(line);
    }
    // After the away reply, every line brings another; a minute of talking shows it once more.
    const ULONGLONG now = GetTickCount64();
    if (m_lastSendTick == 0)
        m_lastSendTick = now;
    else if (now - m_lastSendTick > kAwayReminder)
        m_awayShown = 0;
}

void CMessageWnd::SendAction(const CString& action)
{
    // A long action may be split; each part is sent and shown in turn, part.line being the form
    // for the server and part.text the readable one.
    for (const MessageLine& part : MessageLines("PRIVMSG", m_partner.nick, action, "ACTION")) {
        SendIRCLine(part.line);
        CString line;
        line.Format("%s* %s\x08%s\x08%s%s", C(11), C(5), g_state.currentNick, C(11), ActionTail(part.text));
        Show(line);
    }
}

void CMessageWnd::SendSound(const CString& argument)
{
    CString file, rest;
    SplitSound(argument, file, rest);
    // Checked before anything is sent, so a missing file or an absent sound system gives a local
    // note and the partner receives nothing.
    if (!g_soundSystem || !g_soundSystem->FileExists(file)) {
        CString note;
        note.Format("%s- You don't have \x02%s\x02 [or sound is off].", C(13), file);
        Show(note);
        return;
    }
    const std::vector<MessageLine> lines = MessageLines("PRIVMSG", m_partner.nick, file + rest, "SOUND");
    // A split request would separate the file name from some of its words, so anything but exactly
    // one line is refused.
    if (lines.size() != 1) {
        CString note;
        note.Format("%s! Nothing was sent: a sound and its words must fit in one line to the server.", C(14));
        Show(note);
        return;
    }
    SendIRCLine(lines.front().line);
    Show(SoundLine(C(11), g_state.currentNick, file, rest));
    // The user's own choice is played with Play; a name received from the partner goes through
    // PlayRequest instead.
    g_soundSystem->Play(file);
}
