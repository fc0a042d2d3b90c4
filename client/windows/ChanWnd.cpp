/*
 * Runs one channel's window: it turns the channel's IRC messages into display lines and the user's
 * input into messages and commands. OnCreate subscribes to the message types, OnIrcNotify receives
 * them, LineFor formats each one and updates state, and Show sends the result to the pane and,
 * while logging, to the log. Lines the user sends are dispatched back through the network window,
 * so they arrive by that same path. m_logging stands for an open log file, and m_parted for a
 * channel already left, so that closing the window sends no PART.
 */
#include "windows/ChanWnd.h"

#include "base/FileSystem.h"
#include "base/Time.h"
#include "commands/CommandProcessor.h"
#include "commands/MessageCapture.h"
#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "core/MainFrm.h"
#include "core/MessageLines.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/Timer.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "dialogs/Favourites.h"
#include "dialogs/StringRequestDlg.h"
#include "irc/ColourCodes.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/imChannelCTCP.h"
#include "irc/imChannelJoin.h"
#include "irc/imChannelKick.h"
#include "irc/imChannelMe.h"
#include "irc/imChannelMessage.h"
#include "irc/imChannelMode.h"
#include "irc/imChannelNotice.h"
#include "irc/imChannelPart.h"
#include "irc/imChannelTopic.h"
#include "irc/imConnect.h"
#include "irc/imDisconnect.h"
#include "irc/imNick.h"
#include "irc/imPRIVMSG.h"
#include "irc/imQuit.h"
#include "irc/imServerNumeric.h"
#include "schemes/SoundSystem.h"
#include "script/UserMenu.h"
#include "ui/Cursor.h"
#include "ui/FileDialog.h"
#include "ui/MDIFrameWnd.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "ui/WindowApi.h"
#include "windows/CellText.h"
#include "windows/ChannelButtons.h"
#include "windows/ChildPlacement.h"
#include "windows/ControlBarWnd.h"
#include "windows/InputWnd.h"
#include "windows/NamesList.h"
#include "windows/OutputBuffer.h"
#include "windows/OutputWnd.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kPriority = 8000;
constexpr int kQuitPriority = 13000;
constexpr int kConnectionPriority = 20000;
constexpr UINT_PTR kSplitTimer = 1;
constexpr UINT_PTR kSplitServersTimer = 2;
constexpr int kSplitQuiet = 3;         // seconds after the last split quit
constexpr int kSplitRemembered = 60;   // seconds a split stays announced
constexpr int kButtonsWidth = 100;
constexpr int kInputHeight = 25;
constexpr const char* kTimeFormat = "%H:%M on %A %d %B %Y";
constexpr const char* kNotInFileNames = ":\\/+<>*?";

// Both timer helpers do nothing while there is no g_timer, so callers need no test of their own.
void RemoveTimer(HWND window, UINT_PTR id)
{
    if (g_timer)
        g_timer->RemoveWindowTimer(window, id);
}

void AddTimer(HWND window, int seconds, UINT_PTR id)
{
    if (g_timer)
        g_timer->AddWindowTimer(window, seconds, id);
}

// Set while a kick box is up: a server that kicks us from many channels at once gets one box, the
// other kicks become lines.
bool g_kickBoxUp = false;

}  // namespace

BEGIN_MESSAGE_MAP(CChanWnd, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_CHAR()
    ON_WM_RBUTTONUP()
    ON_WM_GETMINMAXINFO()
    ON_WM_TIMER()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
    ON_MESSAGE(UM_KickedOut, OnKickedOut)
    ON_MESSAGE(CChannelButtons::UM_ChannelIsOperator, OnIsOperator)
    ON_MESSAGE(CChannelButtons::UM_ChannelIsLogging, OnIsLogging)
    ON_MESSAGE(CChannelButtons::UM_ChannelButton, OnChannelButton)
    ON_MESSAGE(COutputWnd::UM_SchemeChanged, OnSchemeChanged)
END_MESSAGE_MAP()

CChanWnd::CChanWnd(const CString& channel) : m_channel(channel)
{
    // The pane must exist before the input, which takes a plain pointer to it. These are only the
    // objects; their windows are made in OnCreate.
    m_pane = std::make_unique<COutputWnd>(1);
    m_input = std::make_unique<CInputWnd>(m_pane.get());
    m_names = std::make_unique<CNamesList>(channel);
    m_buttons = std::make_unique<CChannelButtons>(channel);
    m_pane->SetChannelName(channel);
}

CChanWnd::~CChanWnd()
{
    // The input goes first because it was given a pointer to the pane, so the pane has to outlive
    // it.
    m_input.reset();
    m_pane.reset();
    m_names.reset();
    m_buttons.reset();
}

BOOL CChanWnd::Create()
{
    // This size serves when there are no preferences to give a saved position.
    RECT wanted{0, 0, 400, 300};
    if (g_state.userPrefs) {
        wanted = g_state.userPrefs->GetChannelPosition(m_channel);
        m_logging = g_state.userPrefs->GetChannelLogging(m_channel);
    }
    CMDIFrameWnd* frame = g_mainFrame ? g_mainFrame : dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    const HWND client = frame ? frame->m_hWndMDIClient : nullptr;
    if (!client) {
        // No window was created that could own the object, so it deletes itself. It must therefore
        // have been made with new, and the caller must not touch it after FALSE.
        delete this;
        return FALSE;
    }
    {
        RECT area{};
        ::GetClientRect(client, &area);
        wanted = FitSavedRect(wanted, area.right, area.bottom);
    }
    // The saved wish to log is held in a local while the window is being made. With m_logging
    // already set, a line shown or a window destroyed in the meantime would use a log file that is
    // not open yet.
    const int logging = m_logging;
    m_logging = 0;
    if (!CMDIChildWnd::Create(nullptr, m_channel, PLUMWND_HIDDEN, wanted, frame))
        return FALSE;
    // Frames may place a child off by their borders: it ends on the rectangle asked for.
    MoveExactly(*this, wanted);
    // OpenLog reports into the pane, so it has to wait until Create has made the child windows.
    if (logging)
        OpenLog();
    ShowWindow(SW_SHOWNORMAL);
    MDIActivate();
    return TRUE;
}

int CChanWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(159)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(168)), TRUE);
    // A placeholder size for all four children; OnSize gives them their real places.
    const RECT small{0, 0, 10, 10};
    if (!m_pane->Create(small, this, PaneId) ||
        !m_input->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, small, this, InputId) ||
        !m_names->Create(small, this, NamesId) || !m_buttons->Create(small, this, ButtonsId))
        return -1;

    struct ByChannel {
        DWORD type;
        const char* prefix;
    };
    // The prefix is put before the channel name to form the target to match: for "#chat" the "@"
    // rows listen for "@#chat", which is text sent to the channel's operators only. LineFor marks
    // those lines by the same character.
    const ByChannel byChannel[] = {
        {C_imChannelMessage::Type, ""}, {C_imChannelNotice::Type, ""}, {C_imChannelNotice::Type, "@"},
        {C_imChannelMessage::Type, "@"}, {C_imChannelMe::Type, ""},    {C_imChannelJoin::Type, ""},
        {C_imChannelPart::Type, ""},    {C_imChannelKick::Type, ""},   {C_imChannelMode::Type, ""},
        {C_imChannelTopic::Type, ""},
    };
    for (const ByChannel& r : byChannel)
        IRCNotifyRequest::AddByChannel(r.type, this, kPriority, r.prefix + m_channel);
    // 332 carries the topic, 333 who set it and when, 329 when the channel was created. LineFor
    // has a branch for these three, so a numeric added here needs one there too.
    for (const int numeric : {332, 333, 329})
        IRCNotifyRequest::AddByNumeric(this, kPriority, m_channel, numeric);
    // Quits and nick changes name no channel, so they are requested without a filter, and LineFor
    // uses the names list to drop those of people who are not here.
    IRCNotifyRequest::Add(C_imQuit::Type, this, 0, kQuitPriority, nullptr, nullptr, nullptr, 0);
    IRCNotifyRequest::Add(C_imNick::Type, this, 0, kPriority, nullptr, nullptr, nullptr, 0);
    const CString sound = "SOUND";
    IRCNotifyRequest::Add(C_imChannelCTCP::Type, this, IRCNotifyRequest::matchChannel | IRCNotifyRequest::matchText,
                          kPriority, nullptr, &m_channel, &sound, 0);
    IRCNotifyRequest::Add(C_imDisconnect::Type, this, 0, kConnectionPriority, nullptr, nullptr, nullptr, 0);
    IRCNotifyRequest::Add(C_imConnect::Type, this, 0, kConnectionPriority, nullptr, nullptr, nullptr, 0);
    // A window opened while offline starts with its input disabled; the connect message enables
    // it.
    if (!g_state.connected)
        m_input->EnableWindow(FALSE);
    return 0;
}

void CChanWnd::OnDestroy()
{
    // The position is read relative to the parent window, so without a parent there is nothing
    // sensible to save.
    if (GetParent() && g_state.userPrefs)
        g_state.userPrefs->SetChannelPosition(m_channel, RectInParent(*this));
    // This must come before CloseLog, which sets m_logging to 0; in the other order a logged
    // channel would be remembered as not logged.
    if (g_state.userPrefs)
        g_state.userPrefs->SetChannelLogging(m_channel, m_logging);
    if (m_logging)
        CloseLog();
    // After our own part or a kick the server has already removed us, and m_parted keeps a second
    // PART from being sent.
    if (g_state.connected && !m_parted)
        SendIRCLine("PART " + m_channel);
    // currentOutput is a plain pointer to the pane, which goes away with this window, so it is
    // moved to the control bar's pane or cleared.
    if (g_state.currentOutput == m_pane.get())
        g_state.currentOutput = g_controlBar ? g_controlBar->GetOutputPane() : nullptr;
    // The subscriptions from OnCreate refer to this object by pointer. SendMessage returns only
    // after the request has been handled, so they are dealt with before the object can go away.
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
    // The timers are registered under the window handle, so they are removed while the handle is
    // still valid.
    RemoveTimer(m_hWnd, kSplitTimer);
    RemoveTimer(m_hWnd, kSplitServersTimer);
    CPlumWnd::OnDestroy();
}

void CChanWnd::OnSize(UINT type, int cx, int cy)
{
    CPlumWnd::OnSize(type, cx, cy);
    // WM_SIZE can arrive before OnCreate has made the children.
    if (!m_pane->m_hWnd)
        return;
    // A client area of 400 by 300 gives a pane of 300 by 275 with the input in the 25 rows below
    // it. The right-hand 100 columns hold the buttons, with the names list under them.
    const int w = cx - kButtonsWidth;
    m_pane->MoveWindow(0, 0, w, cy - kInputHeight);
    m_input->MoveWindow(0, cy - kInputHeight, w, kInputHeight);
    m_names->MoveWindow(w, CChannelButtons::Height, kButtonsWidth, cy - CChannelButtons::Height);
    m_buttons->MoveWindow(w, 0, kButtonsWidth, CChannelButtons::Height);
}

void CChanWnd::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CPlumWnd::OnGetMinMaxInfo(info);
    // The least width leaves room for the pane beside the 100 columns of names and buttons, so the
    // width computed in OnSize stays positive.
    info->ptMinTrackSize.x = 250;
    info->ptMinTrackSize.y = 200;
}

void CChanWnd::OnSetFocus(CWnd* oldWnd)
{
    CPlumWnd::OnSetFocus(oldWnd);
    // Output meant for the current window follows the focus to this pane, while the keyboard focus
    // itself goes on to the input.
    g_state.currentOutput = m_pane.get();
    if (m_input->m_hWnd)
        m_input->SetFocus();
}

void CChanWnd::OnChar(UINT ch, UINT repeat, UINT flags)
{
    // Enter runs the line that stands in the input. Other characters that reach this window are
    // posted to the input, with repeat count and flags packed into one value again as WM_CHAR
    // carries them.
    if (ch == '\r') {
        CString text;
        m_input->GetWindowText(text);
        RunLine(text);
        return;
    }
    m_input->PostMessage(WM_CHAR, ch, MAKELPARAM(repeat, flags));
}

void CChanWnd::OnRButtonUp(UINT, CPoint point)
{
    // The click arrives in client coordinates, while the menu is placed by screen coordinates.
    ClientToScreen(&point);
    if (g_state.userPrefs)
        if (UserMenu* menu = g_state.userPrefs->GetUserMenu(UserMenu::Channel))
            menu->Show(point.x, point.y, CString(), m_channel);
}

BOOL CChanWnd::CompleteNick(CString& prefix) const
{
    return m_names->m_hWnd && m_names->Complete(prefix);
}

// Gives an empty code when there are no preferences; a line built with it then starts in the
// converter's default colour 1.
CString CChanWnd::Colour(int slot) const
{
    return g_state.userPrefs ? g_state.userPrefs->ColourCode(slot) : CString();
}

// ---- What the channel says -------------------------------------------------------------------

LRESULT CChanWnd::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    message->m_handled = 1;
    // The handle is copied because handling the message may end with this window destroyed, and
    // then members can no longer be read. For the same reason nothing after the check uses the
    // object.
    const HWND self = m_hWnd;
    const CString line = LineFor(message);
    if (!line.IsEmpty() && ::IsWindow(self))
        Show(line);
    // The message goes on to the next subscriber even when it produced no line here.
    return IRCNotifyList::DeliverNext(cursor, message);
}

void CChanWnd::Show(const CString& line, bool log)
{
    // Converted once for both uses: the pane gets the styled cells and the log only their
    // characters.
    const CellText cells(line);
    m_pane->AddText(cells);
    if (log && m_logging)
        WriteLogCells(cells);
    FlashActivity();
}

CString CChanWnd::LineFor(CIRCMessage* message)
{
    // The result is a line with formatting codes in it, or an empty one when nothing is to be
    // shown. The byte 8 before and after a nick toggles CellNick in the converter, and MarkWord
    // leaves such cells in their own colour.
    const CString C0 = Colour(0), C5 = Colour(5), C13 = Colour(13);
    CString line;
    switch (message->m_type) {
    case C_imServerNumeric::Type: {
        auto* reply = static_cast<C_imServerNumeric*>(message);
        const CString* p = reply->m_replyParams;
        if (reply->m_numeric == 329) {
            line.Format("%s- Channel %s opened at %s", C13, p[0], ServerTimeText(p[1], kTimeFormat));
        } else if (reply->m_numeric == 333) {
            line.Format("%s- Topic set by %s\x08%s\x08%s at %s", C13, C5, p[1], C13, ServerTimeText(p[2], kTimeFormat));
        } else {
            if (reply->m_numeric != 332)
                ReportBug("ChanWnd", 535);
            // Text that directly follows a colour code goes through AfterColourCode, because the
            // converter takes digits there as part of the number: code 1 followed by "2pm" would
            // read as colour 12 and the text "pm".
            line.Format("%s# Channel topic: %s%s", Colour(7), C0, AfterColourCode(reply->m_replyText));
            UpdateTopic(reply->m_replyText);
        }
        break;
    }
    case C_imChannelTopic::Type: {
        auto* topic = static_cast<C_imChannelTopic*>(message);
        const CString C7 = Colour(7);
        // Without a nick there is nobody to name as the setter, so the line uses the wording of
        // the topic reply.
        if (!topic->m_address.nick.IsEmpty())
            line.Format("%s# %s\x08%s\x08%s sets topic to: %s%s", C7, C5, topic->m_address.nick, C7, C0,
                        AfterColourCode(topic->m_topic));
        else
            line.Format("%s# Channel topic: %s%s", C7, C0, AfterColourCode(topic->m_topic));
        UpdateTopic(topic->m_topic);
        break;
    }
    case C_imChannelJoin::Type: {
        const IRCAddress& a = static_cast<C_imChannelJoin*>(message)->m_address;
        line.Format("%s# Joins: %s\x08%s\x08%s (%s@%s)", Colour(2), C5, a.nick, C0, a.user, a.host);
        break;
    }
    case C_imChannelPart::Type: {
        auto* part = static_cast<C_imChannelPart*>(message);
        const IRCAddress& a = part->m_address;
        if (!part->m_reason.IsEmpty())
            line.Format("%s# Parts: %s\x08%s\x08%s (%s@%s) (%s)", Colour(3), C5, a.nick, C0, a.user, a.host, part->m_reason);
        else
            line.Format("%s# Parts: %s\x08%s\x08%s (%s@%s)", Colour(3), C5, a.nick, C0, a.user, a.host);
        // Our own part: m_parted stops OnDestroy from sending PART again, and the close is posted
        // rather than done here so that the delivery of this message can finish first.
        if (a.nick == g_state.currentNick) {
            m_parted = 1;
            PostMessage(WM_CLOSE);
        }
        break;
    }
    case C_imQuit::Type: {
        auto* quit = static_cast<C_imQuit*>(message);
        const CString& nick = quit->m_address.nick;
        // This needs the nick to be still on the names list when the quit gets here; otherwise the
        // quit counts as somebody else's and shows nothing.
        if (m_names->FindNick(nick) < 0)
            break;
        if (IsSplitQuit(quit->m_quitMessage))
            line = SplitQuit(nick, quit->m_quitMessage);
        else
            line.Format("%s# Quits: %s\x08%s\x08%s (%s)", Colour(4), C5, nick, C0, quit->m_quitMessage);
        break;
    }
    case C_imNick::Type: {
        auto* nick = static_cast<C_imNick*>(message);
        // Either name will do, since the names list may have taken over the new nick before or
        // after this window is told.
        if (m_names->FindNick(nick->m_address.nick) < 0 && m_names->FindNick(nick->m_newNick) < 0)
            break;
        const CString C6 = Colour(6);
        line.Format("%s# %s\x08%s\x08%s changes nick to %s\x08%s", C6, C5, nick->m_address.nick, C6, C5, nick->m_newNick);
        break;
    }
    case C_imChannelKick::Type: {
        auto* kick = static_cast<C_imChannelKick*>(message);
        const CString& kicker = kick->m_address.nick;
        // A reason that is just the kicker's nick says nothing new, so the line leaves it out.
        if (kick->m_reason != kicker)
            line.Format("%s# Kicked: %s\x08%s\x08%s (by %s\x08%s\x08%s: %s)", Colour(4), C5, kick->m_kickedNick, C0, C5,
                        kicker, C0, kick->m_reason);
        else
            line.Format("%s# Kicked: %s\x08%s\x08%s (by %s\x08%s\x08%s)", Colour(4), C5, kick->m_kickedNick, C0, C5,
                        kicker, C0);
        if (kick->m_kickedNick == g_state.currentNick && !m_kickPending) {
            // The box waits until this delivery is over; the window closes once it is answered.
            m_parted = 1;
            // m_kickPending lets only one kick lead to a box. Kicker and reason are copied into
            // members because the posted message carries neither, and the IRC message is gone by
            // the time it is handled.
            m_kickPending = true;
            m_kickedBy = kicker;
            m_kickReason = kick->m_reason;
            PostMessage(UM_KickedOut);
        }
        break;
    }
    case C_imChannelMode::Type: {
        auto* mode = static_cast<C_imChannelMode*>(message);
        const CString C8 = Colour(8);
        // A mode change that comes from a server has no nick, so the raw sender is shown instead.
        const CString& who = mode->m_address.nick.IsEmpty() ? mode->m_sender : mode->m_address.nick;
        line.Format("%s# %s\x08%s\x08%s changes mode: %s%s", C8, C5, who, C8, C0, AfterColourCode(mode->m_flags));
        for (const CString& param : mode->m_modeParams) {
            // The first empty parameter marks the end of those in use.
            if (param.IsEmpty())
                break;
            line += " " + param;
        }
        break;
    }
    case C_imChannelMessage::Type: {
        auto* said = static_cast<C_imChannelMessage*>(message);
        const CString& nick = said->m_address.nick;
        const CString text = Colour(nick == g_state.currentNick ? 11 : 0);
        CString ops;
        // A target such as "@#chat" reached only the operators, and the "(@)" in front tells the
        // reader so.
        if (said->m_params[0].Left(1) == "@")
            ops.Format("%s(@) ", C13);
        line.Format("%s%s<%s\x08%s\x08%s> %s", ops, text, C5, nick, text, said->m_messageText);
        break;
    }
    case C_imChannelNotice::Type: {
        auto* notice = static_cast<C_imChannelNotice*>(message);
        // The mark is the first character of the target: "#chat" shows as (#) and "@#chat" as (@).
        // An empty target counts as '#'.
        const char mark = notice->m_params[0].IsEmpty() ? '#' : notice->m_params[0][0];
        line.Format("%s-%s\x08%s\x08%s(%c)- %s%s", C0, C5, notice->m_address.nick, C0, mark, Colour(1),
                    AfterColourCode(notice->m_noticeText));
        break;
    }
    case C_imChannelMe::Type: {
        auto* action = static_cast<C_imChannelMe*>(message);
        const CString& nick = action->m_address.nick;
        const CString text = Colour(nick == g_state.currentNick ? 11 : 0);
        const CString& act = action->m_ctcpArgs;
        // An action that begins with an apostrophe or comma is joined to the nick: "'s back" from
        // Bob reads "* Bob's back", while "waves" gets a space, as in "* Bob waves".
        const bool joined = act.IsEmpty() || act[0] == '\'' || act[0] == ',';
        line.Format("%s* %s\x08%s\x08%s%s%s", text, C5, nick, text, joined ? "" : " ", AfterColourCode(act));
        break;
    }
    case C_imChannelCTCP::Type: {
        auto* ctcp = static_cast<C_imChannelCTCP*>(message);
        if (ctcp->m_ctcpType.CompareNoCase("SOUND") != 0)
            ReportBug("ChanWnd", 593);
        const CString& nick = ctcp->m_address.nick;
        const CString text = Colour(nick == g_state.currentNick ? 11 : 0);
        const CString& args = ctcp->m_ctcpArgs;
        // The file name ends at the first space and the rest is shown as an action. "ding.wav 's
        // here" plays ding.wav and reads "'s here" right behind the nick; for other text the space
        // stays in front. With no space the whole argument is the file and the line says who plays
        // it.
        const int space = args.Find(' ');
        CString file = args;
        if (space < 0) {
            line.Format("%s- %s\x08%s\x08%s plays %s", text, C5, nick, text, args);
        } else {
            file = args.Left(space);
            CString rest = args.Mid(space);
            if (rest.GetLength() > 1 && (rest[1] == '\'' || rest[1] == ','))
                rest = rest.Mid(1);
            line.Format("%s* %s\x08%s\x08%s%s", text, C5, nick, text, AfterColourCode(rest));
        }
        // The name comes from another user: only a sound file inside the sound folder plays.
        if (g_soundSystem)
            g_soundSystem->PlayRequest(file);
        break;
    }
    // The window stays open while offline, only its input is blocked, so the history remains
    // readable.
    case C_imDisconnect::Type:
        line.Format("%s- Disconnected from server", C13);
        m_input->EnableWindow(FALSE);
        break;
    case C_imConnect::Type:
        // After a reconnect the server no longer has us in the channel, so it is joined again. No
        // line is shown here.
        SendIRCLine("JOIN " + m_channel);
        m_input->EnableWindow(TRUE);
        break;
    default: {
        // The type is split into its four bytes, lowest first, so 0x04030201 prints as 1/2/3/4.
        const unsigned type = unsigned(message->m_type);
        line.Format("Invalid message [%i/%i/%i/%i] Fulltext[%s]", int(type & 0xFF), int((type >> 8) & 0xFF),
                    int((type >> 16) & 0xFF), int((type >> 24) & 0xFF), message->m_raw);
        break;
    }
    }
    return line;
}

void CChanWnd::UpdateTopic(const CString& topic)
{
    // Converting the topic to cells drops its formatting codes, which a title bar could only show
    // as stray characters. m_topic keeps the text with its codes, so that SetTopic offers it for
    // editing as it was set.
    const CellText cells(topic);
    std::string plain;
    for (int i = 0; i < cells.GetLength() && !IsControlCell(*cells.GetCell(i)); ++i)
        plain += char(cells.GetCell(i)->ch);
    CString title;
    title.Format("%s - %s", m_channel, CString(std::move(plain)));
    SetWindowText(title);
    m_topic = topic;
    // A favourite channel's list shows the last topic seen.
    if (CFavourites* favourites = g_state.userPrefs ? g_state.userPrefs->GetFavourites() : nullptr) {
        if (const int index = favourites->Find(m_channel); index >= 0)
            favourites->SetTopic(index, topic);
    }
}

// Takes a quit text for a server split when it is exactly two words with the same number of dots,
// at least two each. "irc.a.net irc.b.net" has 2 and 2 and passes; "see you" has none, and
// "irc.a.net hub.x.b.net" has 2 and 3, so both are ordinary quits.
BOOL CChanWnd::IsSplitQuit(const CString& text)
{
    const int space = text.Find(' ');
    if (space < 0 || text.Find(' ', space + 1) >= 0)
        return FALSE;
    const std::string_view all = text.view();
    const auto left = std::count(all.begin(), all.begin() + space, '.');
    const auto right = std::count(all.begin() + space + 1, all.end(), '.');
    return left == right && left >= 2;
}

// Gathers the quits of one split into a single list. The first quit announces the two servers and
// starts the timer; later ones add their nick and return an empty line. With quits at 0, 2 and 4
// seconds, OnTimer shows the list at about 7 seconds and forgets the servers some 60 seconds after
// that.
CString CChanWnd::SplitQuit(const CString& nick, const CString& text)
{
    CString line;
    if (m_split) {
        // Removing and adding the timer restarts the three seconds, so the list waits until the
        // quits have stopped.
        RemoveTimer(m_hWnd, kSplitTimer);
        AddTimer(m_hWnd, kSplitQuiet, kSplitTimer);
        m_splitNicks += " " + nick;
        return line;
    }
    // The same pair of servers is announced only once while it is remembered, but its nicks are
    // still collected and listed.
    if (text != m_splitServers) {
        const int space = text.Find(' ');
        line.Format("%s! Split between servers \x02%s\x02 and \x02%s", Colour(9), text.Left(space), text.Mid(space + 1));
        m_splitServers = text;
    }
    m_splitNicks = nick;
    m_split = 1;
    AddTimer(m_hWnd, kSplitQuiet, kSplitTimer);
    return line;
}

void CChanWnd::OnTimer(UINT_PTR id)
{
    if (id == kSplitTimer) {
        CString line;
        line.Format("%s# Split: %s", Colour(9), m_splitNicks);
        // false keeps this summary out of the log file; it goes to the pane only.
        Show(line, false);
        // Clearing the flag lets the next split quit start a new list. The servers stay
        // remembered, and their timer starts afresh from here.
        m_split = 0;
        m_splitNicks.Empty();
        RemoveTimer(m_hWnd, kSplitTimer);
        RemoveTimer(m_hWnd, kSplitServersTimer);
        AddTimer(m_hWnd, kSplitRemembered, kSplitServersTimer);
    } else if (id == kSplitServersTimer) {
        m_splitServers.Empty();
    }
}

LRESULT CChanWnd::OnKickedOut(WPARAM, LPARAM)
{
    CString kicked;
    if (m_kickReason != m_kickedBy)
        kicked.Format("You have been kicked out of channel %s by %s. (%s)", m_channel, m_kickedBy, m_kickReason);
    else
        kicked.Format("You have been kicked out of channel %s by %s.", m_channel, m_kickedBy);
    // MessageBox runs its own message loop, in which this window may be closed and other windows
    // may get their kicks. The handle is therefore kept in a local and tested afterwards, before
    // the object is used again.
    const HWND self = m_hWnd;
    if (g_kickBoxUp) {
        // Told in the main pane, which stays when this window closes.
        const CString line = Colour(14) + "! " + kicked;
        // With no pane in the control bar the line goes to the current output, unless that is this
        // pane, which is about to close.
        if (g_controlBar && g_controlBar->GetOutputPane())
            g_controlBar->GetOutputPane()->AddText(CellText(line));
        else if (g_state.currentOutput != m_pane.get())
            WriteToCurrentOutput(line);
        PostMessage(WM_CLOSE);
        return 0;
    }
    // The flag is set before the box opens, because the other kicks are handled while it is up.
    g_kickBoxUp = true;
    MessageBox(kicked + "\n\nUnless you have also been banned, you can re-join the channel using the Join window or "
                        "/join command in the normal way.",
               "Kicked out of channel", MB_OK | MB_ICONWARNING);
    g_kickBoxUp = false;
    if (::IsWindow(self))
        PostMessage(WM_CLOSE);
    return 0;
}

LRESULT CChanWnd::OnSchemeChanged(WPARAM, LPARAM)
{
    if (m_names->m_hWnd)
        m_names->Resort();
    return 0;
}

// ---- What the user says ------------------------------------------------------------------------

void CChanWnd::RunLine(CString text)
{
    if (text.IsEmpty())
        return;
    // For MUCK users ":waves" becomes "/me waves", and a leading quote is dropped, so "\"hello" is
    // sent as "hello".
    if (g_state.userPrefs && g_state.userPrefs->m_MUCKSupport) {
        if (text[0] == ':')
            text = "/me " + text.Mid(1);
        else if (text[0] == '"')
            text = text.Mid(1);
    }
    // Tested again because a lone quote leaves nothing, and the next line reads the first
    // character.
    if (text.IsEmpty())
        return;
    if (text[0] != '/') {
        SayToChannel(text);
        return;
    }
    // The length test makes text[3] readable. "/me waves" sends "waves", while "/me's back" keeps
    // the apostrophe, from which the display knows to join the text to the nick.
    if (text.GetLength() >= 4 && text.Left(3).CompareNoCase("/me") == 0 &&
        (text[3] == ' ' || text[3] == '\'' || text[3] == ',')) {
        SendToChannel(text[3] == ' ' ? text.Mid(4) : text.Mid(3), "ACTION");
        return;
    }
    if (text.GetLength() >= 7 && text.Left(6).CompareNoCase("/sound") == 0 && text[6] == ' ') {
        // In "/sound ding.wav hello" the file is "ding.wav" and the rest " hello" with its space,
        // so that file + rest gives the argument back. It is sent only if the file exists here
        // too; otherwise a note appears in this pane alone.
        const CString argument = text.Mid(7);
        const int space = argument.Find(' ');
        const CString file = space < 0 ? argument : argument.Left(space);
        const CString rest = space < 0 ? CString() : argument.Mid(space);
        if (g_soundSystem && g_soundSystem->FileExists(file)) {
            SendToChannel(file + rest, "SOUND");
        } else {
            CString note;
            note.Format("%s- You don't have \x02%s\x02 [or sound is off].", Colour(13), file);
            m_pane->AddText(CellText(note));
        }
        return;
    }
    RunCommand(text);
}

void CChanWnd::SayToChannel(const CString& text)
{
    // The text goes through the /msg command, and the capture gives back what that command sent,
    // which may differ from what was typed. The channel name is passed through ProtectPercents but
    // the user's text is not, so percent signs in it are left to the command processor.
    StartMessageCapture();
    RunCommand("/msg " + ProtectPercents(m_channel) + " " + text);
    CString sent;
    if (!EndMessageCapture(sent))
        return;
    const CString sender = OwnAddress().Format();
    // The command has done the sending, so these lines are only dispatched for display; calling
    // SendIRCLine here would say everything twice.
    for (const MessageLine& line : MessageLines("PRIVMSG", m_channel, sent))
        DispatchOwn(sender, line.text, nullptr);
}

// Sends the text itself, without the command processor, so percent signs go out as typed.
// MessageLines may split a long text; each part is sent and then shown before the next one.
void CChanWnd::SendToChannel(const CString& text, const char* ctcpWord)
{
    const std::vector<MessageLine> lines = MessageLines("PRIVMSG", m_channel, text, ctcpWord);
    if (lines.empty()) {
        CString note;
        note.Format("%s! The channel name %s leaves no room for text in a message.", Colour(14), m_channel);
        m_pane->AddText(CellText(note));
        return;
    }
    const CString sender = OwnAddress().Format();
    for (const MessageLine& line : lines) {
        SendIRCLine(line.line);
        DispatchOwn(sender, line.text, ctcpWord);
    }
}

void CChanWnd::DispatchOwn(const CString& sender, const CString& text, const char* ctcpWord)
{
    if (!g_state.connected || !::IsWindow(g_state.networkWnd))
        return;
    // The user's own line comes back through the subscribers, as the others see it.
    CIRCMessage own;
    own.m_sender = sender;
    own.m_command = "PRIVMSG";
    own.m_params[0] = m_channel;
    // A CTCP message is wrapped in bytes of value 1, as in "\x01" "ACTION waves" "\x01"; with
    // empty text the space after the word is left out.
    own.m_text = ctcpWord ? "\x01" + CString(ctcpWord) + (text.IsEmpty() ? "" : " ") + text + "\x01" : text;
    // own lives only until this method returns, so the subscribers must be done by then.
    // SendMessage waits for them; a posted message would not.
    if (CIRCMessage* message = C_imPRIVMSG::Classify(own))
        ::SendMessage(g_state.networkWnd, UM_DispatchMessage, reinterpret_cast<WPARAM>(message), 0);
}

void CChanWnd::RunCommand(const CString& line)
{
    if (!g_commandProcessor)
        return;
    ob<COutputWnd> sink(m_pane.get());
    g_commandProcessor->ProcessLine(line, m_channel, CString(), &sink);
}

// Differs from RunCommand in passing no channel: the lines built by the button handlers name the
// channel themselves.
void CChanWnd::RunChannelCommand(const CString& line)
{
    if (!g_commandProcessor)
        return;
    ob<COutputWnd> sink(m_pane.get());
    g_commandProcessor->ProcessLine(line, CString(), CString(), &sink);
}

// ---- The log -------------------------------------------------------------------------------------

CString CChanWnd::LogFileName(const CString& channel)
{
    // Characters that file names cannot hold, '+' and control characters are dropped: "#c++/help"
    // gives "logs\\#chelp.log". Dropping the slashes and colons also keeps a channel name from
    // pointing to another folder.
    CString name = "logs\\";
    for (const char ch : channel.view()) {
        if (!std::strchr(kNotInFileNames, ch) && static_cast<unsigned char>(ch) >= 32)
            name += ch;
    }
    return name + ".log";
}

void CChanWnd::OpenLog()
{
    m_logging = 1;
    const CString path = LogFileName(m_channel);
    ::CreateDirectory("logs", nullptr);
    // Open or create, never emptying a log that is there: it grows at its end.
    if (!m_log.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyWrite)) {
        // Back to 0 before anything else, so that Show does not write to a file that never opened.
        m_logging = 0;
        CString note;
        note.Format("%s- The log file %s couldn't be opened.", Colour(14), path);
        m_pane->AddText(CellText(note));
        return;
    }
    try {
        // An existing log opens at its start, and writing there would overwrite the oldest lines.
        m_log.SeekToEnd();
    } catch (CFileException* e) {
        e->Delete();
    }
    // The buttons ask for the logging state through OnIsLogging, so they are redrawn once
    // m_logging has its new value.
    if (m_buttons->m_hWnd)
        m_buttons->Invalidate(FALSE);
    const CString line = CTime::GetCurrentTime().Format("- [Log start:%H:%M on %A %d %B %Y]");
    WriteLogLine(line);
    m_pane->AddText(CellText(line));
}

void CChanWnd::CloseLog()
{
    // Cleared first, so nothing shown from here on is logged. The end line is still written,
    // because WriteLogLine does not look at the flag.
    m_logging = 0;
    const CString line = CTime::GetCurrentTime().Format("- [Log end:%H:%M on %A %d %B %Y]");
    m_pane->AddText(CellText(line));
    WriteLogLine(line);
    // Abort closes the file without throwing, where Close could throw on an error and would need a
    // handler here.
    m_log.Abort();
    if (m_buttons->m_hWnd)
        m_buttons->Invalidate(FALSE);
}

void CChanWnd::ToggleLog()
{
    if (m_logging)
        CloseLog();
    else
        OpenLog();
}

void CChanWnd::WriteLogLine(const CString& text)
{
    try {
        const CString line = text + "\r\n";
        m_log.Write(line.c_str(), UINT(line.GetLength()));
    } catch (CFileException* e) {
        e->Delete();
        // The note goes straight to the pane, since Show would try to log it and fail again. The
        // literal is split after \x02 because the F of "Failed" would otherwise be read as another
        // hex digit of the escape.
        m_pane->AddText(CellText("- \x02" "Failed to write to log.\x02 You may be out of disk space. If that's the case, "
                                 "you should fix it right away..."));
    }
}

void CChanWnd::WriteLogCells(const CellText& cells)
{
    std::string plain;
    for (int i = 0; i < cells.GetLength(); ++i) {
        const Cell& cell = *cells.GetCell(i);
        if (IsControlCell(cell)) {
            // A control cell with code 0 is skipped; one with another code, such as the end cell,
            // ends the line.
            if (cell.ch != 0)
                break;
            continue;
        }
        plain += char(cell.ch);
    }
    WriteLogLine(CString(std::move(plain)));
}

void CChanWnd::SaveContents()
{
    CString name = LogFileName(m_channel);
    // Takes off the four characters of ".log", so the dialog suggests the log's name with its own
    // extension. OFN_NOCHANGEDIR below matters because the log path is relative: a changed current
    // folder would send later logs elsewhere.
    name = name.Left(name.GetLength() - 4);
    CFileDialog dialog(FALSE, "txt", name, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       "Text files (*.txt)|*.txt||", this);
    dialog.m_ofn.lpstrTitle = "Save Window Contents As";
    if (dialog.DoModal() == IDOK)
        SaveContentsTo(dialog.GetPathName());
}

BOOL CChanWnd::SaveContentsTo(const CString& path)
{
    // The whole history, however long: the buffer grows until the text fits with room to spare.
    std::vector<char> buffer(128000);
    int length = 0;
    for (;;) {
        length = m_pane->GetText(buffer.data(), int(buffer.size()));
        // A length this close to the buffer size may mean that the text was cut. With 128000
        // bytes, up to 127996 is accepted; anything longer is read again into 256000.
        if (length < int(buffer.size()) - 3)
            break;
        buffer.resize(buffer.size() * 2);
    }
    CFile file;
    // modeCreate empties a file that is already there. The dialog in SaveContents asks about that
    // first, but a direct caller of this method gets no question.
    bool saved = file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    if (saved) {
        try {
            file.Write(buffer.data(), UINT(length));
            // Close belongs inside the try because it can throw as well. After a failure Abort
            // releases the file without throwing, and the user gets the same note as when the file
            // could not be opened.
            file.Close();
        } catch (CFileException* e) {
            e->Delete();
            file.Abort();
            saved = false;
        }
    }
    if (saved)
        m_pane->AddText(CellText("- Window contents saved."));
    else
        m_pane->AddText(CellText("- \x02" "Failed to save window contents.\x02 You may be out of disk space, or you may "
                                 "be attempting to save somewhere you don't have access."));
    return saved;
}

// ---- The channel's buttons -----------------------------------------------------------------------

BOOL CChanWnd::IsOp(const CString& nick) const
{
    // An empty nick stands for ourselves. The answer is no as long as the names list has no
    // window.
    return m_names->m_hWnd && m_names->IsOp(nick.IsEmpty() ? g_state.currentNick : nick);
}

void CChanWnd::SetTopic()
{
    // Mode t reserves the topic for operators, so without it anyone in the channel may set one.
    if (!IsOp() && m_buttons->IsModeOn('t'))
        return;
    // The dialog starts with the current topic, codes included. The answer goes through
    // ProtectPercents because it is text to be taken literally, not a command line to be expanded.
    CStringRequestDlg dialog("Set topic", "Enter the new topic for the channel. Topics show up in the window title bar.",
                             this, m_topic.c_str());
    if (dialog.DoModal() == IDOK)
        RunChannelCommand("/topic " + ProtectPercents(m_channel) + " " + ProtectPercents(dialog.m_answer));
}

void CChanWnd::SetKey()
{
    if (!IsOp())
        return;
    CStringRequestDlg dialog("Set channel key",
                             "Enter the key (password) you'd like to require people to know before they can enter the channel.",
                             this);
    if (dialog.DoModal() == IDOK)
        RunChannelCommand("/mode " + ProtectPercents(m_channel) + " +k " + ProtectPercents(dialog.m_answer));
}

void CChanWnd::SetLimit()
{
    if (!IsOp())
        return;
    CStringRequestDlg dialog("Set channel limit",
                             "Enter the maximum number of people that are allowed in the channel at a time.", this);
    if (dialog.DoModal() == IDOK)
        RunChannelCommand("/mode " + ProtectPercents(m_channel) + " +l " + ProtectPercents(dialog.m_answer));
}

void CChanWnd::SetMode(const CString& letters, BOOL on, const CString& argument)
{
    if (!IsOp())
        return;
    // Builds lines such as "/mode #chat -t" or, with an argument, "/mode #chat +l 20".
    CString line = "/mode " + ProtectPercents(m_channel) + (on ? " +" : " -") + letters;
    if (!argument.IsEmpty())
        line += " " + ProtectPercents(argument);
    RunChannelCommand(line);
}

void CChanWnd::ShowChanInfo()
{
    RunChannelCommand("/ChanInfo " + ProtectPercents(m_channel));
}

LRESULT CChanWnd::OnIsOperator(WPARAM, LPARAM)
{
    return IsOp();
}

LRESULT CChanWnd::OnIsLogging(WPARAM, LPARAM)
{
    return m_logging;
}

LRESULT CChanWnd::OnChannelButton(WPARAM wParam, LPARAM)
{
    const char code = char(wParam);
    switch (code) {
    case 'T':
        SetTopic();
        break;
    case 'L':
        ToggleLog();
        break;
    case 'S':
        SaveContents();
        break;
    case 'I':
        ShowChanInfo();
        break;
    default: {
        CString letters, argument;
        BOOL on = FALSE;
        // ModeChange is asked first and may supply the whole change, argument included. Only when
        // it gives none do 'k' and 'l' ask the user for a value. The codes are case-sensitive: 'L'
        // above toggles the log, 'l' is the user limit.
        if (m_buttons->ModeChange(code, letters, on, argument))
            SetMode(letters, on, argument);
        else if (code == 'k')
            SetKey();
        else if (code == 'l')
            SetLimit();
        break;
    }
    }
    return 0;
}
