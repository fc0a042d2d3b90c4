/*
 * Turns the IRC messages delivered to the main frame into output lines, windows, sounds, boxes and
 * answers to the server. Subscribe asks for the message types; OnIrcNotify then tells by the
 * subscription's id whether a message answers a request of the client's own, and leaves the rest
 * to ByType and OnNumeric. A handler finishes by passing the message on, ending its delivery or
 * handing it to another receiver. m_handled, carried by the message, keeps one receiver from
 * showing what another has shown. Boxes and tips are queued and run later from ShowDeferredBoxes,
 * outside the delivery.
 */
#include "core/MainFrameHandler.h"

#include "base/Clock.h"
#include "base/Time.h"
#include "core/CTCPResponse.h"
#include "core/ConnectProgress.h"
#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "core/Idiots.h"
#include "core/InterClientFrame.h"
#include "core/NetworkControl.h"
#include "core/NetworkWnd.h"
#include "core/Notify.h"
#include "core/PrivateMessages.h"
#include "core/RegistrationNick.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "windows/CellText.h"
#include "windows/ChanWnd.h"
#include "dcc/DCCAddress.h"
#include "dcc/DCCChatListenSocket.h"
#include "dcc/DCCControl.h"
#include "dcc/DataDumpSocket.h"
#include "irc/ColourCodes.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/MessagePrefs.h"
#include "irc/ServerFeatures.h"
#include "irc/imCTCPMessage.h"
#include "irc/imCTCPReply.h"
#include "irc/imChannelCTCP.h"
#include "irc/imChannelJoin.h"
#include "irc/imChannelName.h"
#include "irc/imConnect.h"
#include "irc/imDCCAccept.h"
#include "irc/imDCCChat.h"
#include "irc/imDCCOffer.h"
#include "irc/imDCCResume.h"
#include "irc/imDisconnect.h"
#include "irc/imError.h"
#include "irc/imInvite.h"
#include "irc/imKill.h"
#include "irc/imNick.h"
#include "irc/imNickMode.h"
#include "irc/imPrivateCTCP.h"
#include "irc/imPrivateMe.h"
#include "irc/imPrivateMessage.h"
#include "irc/imPrivateNotice.h"
#include "irc/imServerNotice.h"
#include "irc/imServerNumeric.h"
#include "schemes/SoundSystem.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "windows/MOTDWindow.h"
#include "windows/MotdList.h"
#include "windows/MessageWnd.h"
#include "windows/OneShotDialog.h"
#include "windows/SwitchBarWnd.h"

#include <string>
#include <vector>

namespace {

// Far below the 8000 to 30000 of the other subscriptions, for handlers that serve as a fallback
// when nothing else has marked the message as handled.
constexpr int PassOnPriority = -10000;

CString C(int slot)
{
    return MessageColour(slot);
}

// "- " and the nick in colour 5 between nick marks, the rest in colour 13.
CString Head(const CString& nick)
{
    CString head;
    head.Format("%s- \x08%s%s%s\x08", C(13), C(5), AfterColourCode(nick), C(13));
    return head;
}

void Play(const char* event)
{
    if (g_soundSystem)
        g_soundSystem->Play(event);
}

LRESULT PassOn(CIRCMessage* message, IRCNotifyDelivery* cursor)
{
    return IRCNotifyList::DeliverNext(cursor, message);
}

// Receivers further along do not get the message. This is for answers to requests the client made
// by itself, which the user should not see, and for a rename that is refused.
LRESULT End(CIRCMessage* message, IRCNotifyDelivery* cursor)
{
    IRCNotifyList::EndDelivery(cursor, message);
    return 0;
}

// The channel a reply names: the first of its parameters that is one, else its last parameter.
CString ReplyChannel(const C_imServerNumeric& reply)
{
    // With the parameters "me", "=" and "#chat" the loop returns "#chat". Without a channel among
    // them the last one that is not empty is returned, or an empty text if there is none.
    CString last;
    for (const CString& param : reply.m_replyParams) {
        if (param.IsEmpty())
            continue;
        if (IsChannelChar(param[0]))
            return param;
        last = param;
    }
    return last;
}

// A nick we can go on using as ours: one word that every line about us and every command we
// send carries whole.
bool IsUsableNick(const CString& nick)
{
    if (nick.IsEmpty())
        return false;
    for (const char ch : nick.view()) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test against the
        // blank; as unsigned values they are accepted.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte <= ' ' || byte == 0x7F || ch == '!' || ch == '@' || ch == ',')
            return false;
    }
    return true;
}

// The server renamed us to a nick that cannot be ours: we keep the old one, say so (the bytes as
// they came), and no window follows the change.
LRESULT RefuseOwnNick(C_imNick* nick, IRCNotifyDelivery* cursor)
{
    WriteToCurrentOutput(CellText(C(14) + "! The server renamed you to [") + CellText::Verbatim(nick->m_newNick, C(13)) +
                         CellText(C(14) + "], which cannot be a nickname (control characters, blanks or address marks); you stay " +
                         g_state.currentNick + "."));
    return End(nick, cursor);
}

}  // namespace

CMainFrameHandler::CMainFrameHandler(CWnd& frame) : m_frame(frame)
{
}

void CMainFrameHandler::Subscribe()
{
    // The frame subscribes more than once to some types, so one message can arrive several times
    // under different ids. Ids are kept where a handler has to tell these arrivals apart.
    auto add = [this](DWORD type, int flags, int priority, int numeric = 0) {
        return IRCNotifyRequest::Add(type, &m_frame, flags, priority, nullptr, nullptr, nullptr, numeric);
    };
    const int numericMatch = IRCNotifyRequest::matchNumeric;
    add(C_imDisconnect::Type, 0, 20000);
    add(C_imConnect::Type, 0, 20000);
    add(C_imDCCOffer::Type, 0, 10000);
    add(C_imDCCChat::Type, 0, 10000);
    add(C_imNick::Type, 0, 30000);
    // This subscription answers a CTCP request, whether or not anyone shows it. The later one at
    // PassOnPriority brings the same message again so that it can be shown.
    m_ctcpRequest = add(C_imCTCPMessage::Type, 0, 30000);
    add(C_imServerNumeric::Type, 0, PassOnPriority);
    m_isonRequest = add(C_imServerNumeric::Type, numericMatch, 30000, 303);
    m_motdStartRequest = add(C_imServerNumeric::Type, numericMatch, 8000, 375);
    add(C_imServerNotice::Type, 0, PassOnPriority);
    add(C_imCTCPReply::Type, 0, PassOnPriority);
    m_lowCtcpRequest = add(C_imCTCPMessage::Type, 0, PassOnPriority);
    add(C_imDCCResume::Type, 0, 10000);
    add(C_imDCCAccept::Type, 0, 10000);
    add(C_imKill::Type, 0, 30000);
    add(C_imInvite::Type, 0, PassOnPriority);
    add(C_imError::Type, 0, PassOnPriority);
    add(C_imNickMode::Type, 0, PassOnPriority);
}

// Cancels a subscription and zeroes the caller's variable, so a second call does nothing. If the
// network window has already gone, only the id is forgotten.
void CMainFrameHandler::Drop(int& request)
{
    if (request != 0 && IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveNotifyRequest, WPARAM(request), 0);
    request = 0;
}

void CMainFrameHandler::Write(const CString& line, int missingPaneLine)
{
    // Reported once in the handler's life, and through the queue, so that no box opens in the
    // middle of a delivery. The line itself is still handed on below.
    if (!g_state.currentOutput && !m_missingPaneReported) {
        m_missingPaneReported = true;
        Defer([missingPaneLine] { ReportBug("MainFrm", missingPaneLine); });
    }
    WriteToCurrentOutput(line);
}

// The function runs after the current message has been dealt with, so it must hold copies of what
// it needs and no references into the message.
void CMainFrameHandler::Defer(std::function<void()> box)
{
    m_boxes.push_back(std::move(box));
    // One posted message is enough for the whole queue. With more than one entry it is already on
    // its way, and while boxes are showing the running loop will find the new entry.
    if (m_boxes.size() == 1 && !m_showingBoxes && m_frame.m_hWnd)
        ::PostMessage(m_frame.m_hWnd, UM_ShowBoxes, 0, 0);
}

void CMainFrameHandler::ShowDeferredBoxes()
{
    // A box's own loop may bring more: the outermost call shows them all, in order.
    if (m_showingBoxes)
        return;
    m_showingBoxes = true;
    while (!m_boxes.empty()) {
        // Taken off the queue before it runs, because the box's message loop can deliver messages
        // that add entries to the same queue.
        const std::function<void()> box = std::move(m_boxes.front());
        m_boxes.pop_front();
        box();
    }
    m_showingBoxes = false;
}

void CMainFrameHandler::ShowTip(UINT tip)
{
    // insert reports false for a tip that was asked for before, so each tip is queued at most
    // once.
    if (!m_tipsAsked.insert(tip).second)
        return;
    Defer([tip] {
        COneShotDialog dialog(tip, AfxGetMainWnd());
        dialog.DoModal();
    });
}

void CMainFrameHandler::ShowKillBox(const C_imKill& kill)
{
    CString caption, text;
    KillBox(kill, caption, text);
    ShowKillBox(caption, text);
}

void CMainFrameHandler::ShowKillBox(const CString& caption, const CString& text)
{
    // A kill can be announced both by a KILL message and by the ERROR line that closes the
    // connection. While one box is waiting or open, another is dropped and not queued.
    if (m_killBoxWaiting)
        return;
    m_killBoxWaiting = true;
    Defer([this, caption, text] {
        m_frame.MessageBox(text, caption, MB_OK | MB_ICONWARNING);
        m_killBoxWaiting = false;
    });
}

// ISON replies do not say which request they answer, so m_isonOrigins keeps one entry per request
// in the order of sending. With User and then NotifyPoll queued, the first 303 is shown and the
// second goes to g_notify. A request made while offline gets no reply and must leave no entry.
void CMainFrameHandler::CountIsonRequest()
{
    if (g_state.connected)
        m_isonOrigins.push_back(IsonOrigin::User);
}

void CMainFrameHandler::MarkNotifyPoll()
{
    m_isonOrigins.push_back(IsonOrigin::NotifyPoll);
}

void CMainFrameHandler::RequestWhois(const CString& nick)
{
    // A second request before the first one's end would leave the first subscription behind.
    Drop(m_whoisRequest);
    m_whoisNick = nick;
    // Subscribed before the line is sent, so that no part of the answer is missed. There is no
    // filter on the numeric, since a WHOIS is answered by several; OnConnectWhois picks out the
    // ones it wants.
    m_whoisRequest = IRCNotifyRequest::Add(C_imServerNumeric::Type, &m_frame, 0, 20000, nullptr, nullptr, nullptr, 0);
    SendIRCLine("WHOIS " + nick);
}

void CMainFrameHandler::StartInfoLookup(const CString& nick)
{
    // Anyone may ask: one lookup at a time, and not more often than the interval, so that nobody
    // can make the client flood itself off the server with WHOIS.
    const ULONGLONG now = GetTickCount64();
    // A request within the interval is dropped without an answer. The flag is needed because
    // before the first lookup there is no earlier time to compare with.
    if (m_infoLookupStarted && now - m_lastInfoLookup < InfoLookupInterval)
        return;
    m_infoLookupStarted = true;
    m_lastInfoLookup = now;
    Drop(m_infoWhoisRequest);
    m_infoNick = nick;
    m_infoWhoisRequest = IRCNotifyRequest::Add(C_imServerNumeric::Type, &m_frame, 0, 20000, nullptr, nullptr, nullptr, 0);
    SendIRCLine("WHOIS " + nick);
}

LRESULT CMainFrameHandler::OnIrcNotify(CIRCMessage* message, IRCNotifyDelivery* cursor)
{
    // The id names the subscription that brought the message. A request variable is 0 while
    // nothing is subscribed, so the tests below also ask for a nonzero id; otherwise an id of 0
    // would match an unused one.
    const int id = cursor->CurrentId();
    Idiots* idiots = g_state.userPrefs ? g_state.userPrefs->GetIdiots() : nullptr;
    // The filter comes first, so a message it takes causes neither a reply nor a window.
    if (idiots && idiots->IsFilterRequest(id))
        return idiots->FilterMessage(message, cursor);
    auto* reply = message->m_type == C_imServerNumeric::Type ? static_cast<C_imServerNumeric*>(message) : nullptr;
    if (id == m_isonRequest && id != 0)
        return OnIsonReply(message, cursor, id);
    if (id == m_ctcpRequest && id != 0) {
        auto* ctcp = static_cast<C_imCTCPMessage*>(message);
        // Answered at once and then passed on, since the sender needs the reply even if the user
        // has a window that shows the request.
        CTCPReply(ctcp->m_address.nick, ctcp->m_ctcpType, ctcp->m_ctcpArgs);
        if (ctcp->m_ctcpType == "PWUSERINFO")
            StartInfoLookup(ctcp->m_address.nick);
        return PassOn(message, cursor);
    }
    if (id == m_infoWhoisRequest && id != 0 && reply)
        return OnInfoWhois(reply, cursor);
    if (id == m_whoisRequest && id != 0 && reply)
        return OnConnectWhois(reply, cursor);
    return ByType(message, cursor, id);
}

LRESULT CMainFrameHandler::OnIsonReply(CIRCMessage* message, IRCNotifyDelivery* cursor, int id)
{
    auto* reply = dynamic_cast<C_imServerNumeric*>(message);
    if (!reply || reply->m_numeric != 303) {
        ReportBug("MainFrm", 188);
        return PassOn(message, cursor);
    }
    // An empty queue or a User entry means that the reply is for the screen. It then goes through
    // ByType, which marks it as handled, so the general numeric subscription does not show it a
    // second time.
    if (!m_isonOrigins.empty()) {
        const IsonOrigin origin = m_isonOrigins.front();
        m_isonOrigins.pop_front();
        if (origin == IsonOrigin::NotifyPoll) {
            if (g_notify)
                g_notify->HandleReply(reply->m_replyText);
            return End(reply, cursor);
        }
    }
    return ByType(reply, cursor, id);
}

LRESULT CMainFrameHandler::OnInfoWhois(C_imServerNumeric* reply, IRCNotifyDelivery* cursor)
{
    // Other WHOIS answers can arrive while this lookup is open. They are told apart by the nick
    // alone, without regard to case.
    if (reply->m_replyParams[0].CompareNoCase(m_infoNick) != 0)
        return PassOn(reply, cursor);
    if (reply->m_numeric == 311) {
        const UINT port = AnnouncedPort(reply->m_replyText);
        // 0 means that the description announces no port. The 311 then goes to OtherWhoisReply and
        // is ended there like the rest of the answer.
        if (port != 0) {
            CString line;
            line.Format("%s is being sent the \"Your Info\" text", Head(reply->m_replyParams[0]));
            Write(line);
            const CUserPrefs* prefs = g_state.userPrefs;
            std::vector<CString> info;
            // The receiver can tell the six fields only by their place, so the order must stay.
            // Without preferences six empty texts keep the frame in the same shape.
            if (prefs)
                info = {prefs->m_Age, prefs->m_Description, prefs->m_Email, prefs->m_RealName, prefs->m_Location, prefs->m_Sex};
            else
                info.assign(6, CString());
            CDataDumpSocket::Send(reply->m_replyParams[2], port, InterClientFrame::Make("UInf", info));
            // Only this reply is finished. The subscription stays until the 318, so that the
            // remaining lines of the answer are kept from the screen too.
            return End(reply, cursor);
        }
    }
    return OtherWhoisReply(reply, cursor, m_infoWhoisRequest);
}

LRESULT CMainFrameHandler::OnConnectWhois(C_imServerNumeric* reply, IRCNotifyDelivery* cursor)
{
    // Works like OnInfoWhois, but for the user's own request: the announced port gets a chat offer
    // in place of the user's details.
    if (reply->m_replyParams[0].CompareNoCase(m_whoisNick) != 0)
        return PassOn(reply, cursor);
    const UINT port = reply->m_numeric == 311 ? AnnouncedPort(reply->m_replyText) : 0;
    if (port != 0) {
        OfferInterClientChat(reply->m_replyParams[2], port);
        return End(reply, cursor);
    }
    return OtherWhoisReply(reply, cursor, m_whoisRequest);
}

void CMainFrameHandler::OfferInterClientChat(const CString& host, UINT port)
{
    CDCCChatListenSocket* listener = nullptr;
    try {
        // The socket has to listen before anything is sent, because the frame carries its port. If
        // it cannot, the constructor throws the reason as text, which is shown, and the other
        // client is not contacted.
        listener = new CDCCChatListenSocket(m_whoisNick);
    } catch (const CString& text) {
        CString line;
        line.Format("%s! %s", C(14), text);
        Write(line);
        return;
    }
    // The number DCC offers carry: the first part of the dotted address in the highest byte, as
    // the other client reads it.
    const uint32_t address = OwnAddressNumber();
    if (address == 0)
        ReportBug("MainFrm", 389);
    CString number, listening;
    number.Format("%u", unsigned(address));
    listening.Format("%i", listener->GetPort());
    CDataDumpSocket::Send(host, port, InterClientFrame::Make("DCCc", {g_state.currentNick, number, listening}),
                          listener->GetOutputPane());
}

// Takes the three DCC types that ByType gives it. The last branch casts without a test, so a
// further type would need a branch of its own.
void CMainFrameHandler::HandDCC(CIRCMessage* message, int preAccepted)
{
    if (!g_dccControl)
        return;
    if (message->m_type == C_imDCCOffer::Type) {
        auto* offer = static_cast<C_imDCCOffer*>(message);
        // An offer window waits for the user: the sound and the tip say so.
        if (g_dccControl->OnSendOffer(offer->m_address, offer->m_filename, offer->m_size, offer->m_ip, offer->m_port,
                                      preAccepted)) {
            Play("New message or DCC request");
            ShowTip(61222);
        }
    } else if (message->m_type == C_imDCCChat::Type) {
        auto* chat = static_cast<C_imDCCChat*>(message);
        g_dccControl->OnChatOffer(chat->m_address, chat->m_ip, chat->m_port);
    } else {
        auto* resume = static_cast<C_imDCCResume*>(message);
        g_dccControl->OnResumeRequest(resume->m_address, resume->m_filename, resume->m_port, resume->m_position);
    }
}

// Handles the rest of a WHOIS answer for both lookups, with request naming the subscription to
// drop at the end.
LRESULT CMainFrameHandler::OtherWhoisReply(C_imServerNumeric* reply, IRCNotifyDelivery* cursor, int& request)
{
    const int numeric = reply->m_numeric;
    if (numeric == 318) {
        Drop(request);
        return End(reply, cursor);
    }
    // What remains for End is 310 to 313, 317 and 319. A 312 therefore stays hidden, while a 301
    // (away) or a 315 goes on to the other receivers.
    if ((numeric >= 314 && numeric <= 316) || numeric < 310 || numeric > 319)
        return PassOn(reply, cursor);
    return End(reply, cursor);
}

LRESULT CMainFrameHandler::ByType(CIRCMessage* message, IRCNotifyDelivery* cursor, int id)
{
    // Read once at the start: the cases below may set m_handled themselves before the message is
    // passed on.
    const bool unshown = message->m_handled == 0;
    CString line;
    switch (message->m_type) {
    case C_imInvite::Type:
        if (unshown) {
            auto* invite = static_cast<C_imInvite*>(message);
            line.Format("%s invites you to channel \x02%s\x02.", Head(invite->m_address.nick), invite->m_channel);
            Write(line);
        }
        break;
    case C_imServerNumeric::Type:
        return OnNumeric(static_cast<C_imServerNumeric*>(message), cursor, id);
    case C_imError::Type: {
        const CString& error = static_cast<C_imError*>(message)->m_errorText;
        if (unshown) {
            line.Format("%s- %s", C(13), error);
            Write(line);
        }
        // Tried even if the line was already shown elsewhere, because the box explains why the
        // connection ended.
        CString caption, text;
        if (ErrorKillBox(error, caption, text))
            ShowKillBox(caption, text);
        break;
    }
    case C_imServerNotice::Type:
        if (unshown) {
            line.Format("%s- [Server] %s", C(13), static_cast<C_imServerNotice*>(message)->m_noticeText);
            Write(line);
        }
        break;
    case C_imKill::Type:
        ShowKillBox(*static_cast<C_imKill*>(message));
        break;
    case C_imChannelJoin::Type:
        if (unshown) {
            auto* join = static_cast<C_imChannelJoin*>(message);
            // Our own join means a channel we have no window for yet; anyone else's is just a
            // line.
            if (join->m_address.nick == g_state.currentNick) {
                // The window deletes itself after its last message, or when it cannot open.
                (new CChanWnd(join->m_channel))->Create();
                Play("New channel window opens");
            } else {
                line.Format("%s has joined \x02%s\x02", Head(join->m_address.nick), join->m_channel);
                Write(line);
            }
            message->m_handled = 1;
        }
        break;
    case C_imNick::Type: {
        auto* nick = static_cast<C_imNick*>(message);
        if (nick->m_address.nick == g_state.currentNick) {
            if (!IsUsableNick(nick->m_newNick))
                return RefuseOwnNick(nick, cursor);
            // Set before the message is passed on, so that the receivers after this one already
            // find the new nick.
            g_state.currentNick = nick->m_newNick;
        }
        break;
    }
    case C_imDisconnect::Type:
        Play("Disconnect");
        // Everyone goes offline, the services down.
        if (g_notify)
            g_notify->Poll();
        // No answers will come on a closed connection. Clearing m_infoLookupStarted also lets the
        // next connection begin a lookup without waiting out the interval.
        Drop(m_infoWhoisRequest);
        Drop(m_whoisRequest);
        m_infoLookupStarted = false;
        // A leftover entry would be matched with the first ISON reply of the next connection and
        // send it to the wrong place.
        m_isonOrigins.clear();
        break;
    case C_imConnect::Type:
        m_isonOrigins.clear();
        m_nickAttempts = 0;
        if (g_notify)
            g_notify->Reset();
        break;
    case C_imCTCPReply::Type:
        if (unshown) {
            auto* reply = static_cast<C_imCTCPReply*>(message);
            // A PING reply brings back the time we sent, in seconds: sent at 1000 and answered at
            // 1003 gives 3. Other types get -1 and are shown as text, as is a time that lies in
            // the future or so far back that the distance exceeds an int.
            const int sent = reply->m_ctcpType == "PING" ? ParseInt(reply->m_ctcpArgs) : -1;
            const long long distance = sent >= 0 ? (long long)GetWallTime() - sent : -1;
            if (distance >= 0 && distance <= 0x7FFFFFFF)
                line.Format("%s : round-trip distance \x02%i\x02 second(s)", Head(reply->m_address.nick), int(distance));
            else
                line.Format("%s\x02 %s\x02 reply: %s", Head(reply->m_address.nick), reply->m_ctcpType, reply->m_ctcpArgs);
            Write(line);
        }
        break;
    case C_imNickMode::Type:
        if (unshown) {
            line.Format("%s- Your user modes have altered: \x02%s\x02.", C(13), static_cast<C_imNickMode*>(message)->m_flags);
            Write(line);
        }
        break;
    case C_imPrivateMessage::Type:
    case C_imPrivateMe::Type:
        if (unshown) {
            // Nobody has a window for this sender yet: the conversation gets one, which shows the
            // message and goes on with its delivery.
            auto* window = new CMessageWnd(static_cast<C_imPRIVMSG*>(message)->m_address);
            // Without a window the message stays unhandled and is passed on as usual.
            if (!window->Create())
                break;
            if (g_switchBar)
                g_switchBar->MinimizeWindow(window);
            Play("New message or DCC request");
            ShowTip(61221);
            // The window takes this handler's place with the same cursor, so the message must not
            // be passed on here as well.
            return ::SendMessage(window->m_hWnd, UM_IrcNotify, reinterpret_cast<WPARAM>(message), reinterpret_cast<LPARAM>(cursor));
        }
        break;
    case C_imPrivateNotice::Type:
        if (unshown) {
            auto* notice = static_cast<C_imPrivateNotice*>(message);
            const CString& nick = notice->m_address.nick;
            line.Format("%s-%s\x08%s\x08%s- %s%s", C(0), C(5), AfterColourCode(nick), C(0), C(1),
                        AfterColourCode(notice->m_noticeText));
            Write(line, 1085);
            Play("Notice received");
            // A nick beginning with "serv", in upper or lower case, gets the line and the sound
            // but no tip.
            if (nick.Left(4).CompareNoCase("serv") != 0)
                ShowTip(61231);
        }
        break;
    case C_imPrivateCTCP::Type:
    case C_imChannelCTCP::Type:
        if (unshown) {
            auto* ctcp = static_cast<C_imCTCPMessage*>(message);
            line.Format("%s [CTCP %s] %s", Head(ctcp->m_address.nick), ctcp->m_ctcpType, ctcp->m_ctcpArgs);
            Write(line);
            ShowTip(61237);
        }
        break;
    case C_imDCCOffer::Type:
    case C_imDCCChat::Type:
    case C_imDCCResume::Type:
        // DCC messages come again under the low-priority CTCP subscription; without this test each
        // offer would be handed over twice.
        if (id != m_lowCtcpRequest) {
            // Read before it is overwritten: the old value tells the DCC control whether an
            // earlier receiver had already taken the offer.
            const int preAccepted = message->m_handled;
            message->m_handled = 1;
            HandDCC(message, preAccepted);
        }
        break;
    default:
        break;
    }
    return PassOn(message, cursor);
}

LRESULT CMainFrameHandler::OnNumeric(C_imServerNumeric* reply, IRCNotifyDelivery* cursor, int id)
{
    const int numeric = reply->m_numeric;
    const bool unshown = reply->m_handled == 0;
    // An unhandled name list is split into one message per name. One that arrives already handled
    // is written as a single line by the last branch.
    if (numeric == 353 && unshown) {
        reply->m_handled = 1;
        DispatchNames(*reply);
    } else if (numeric == 375 && id == m_motdStartRequest) {
        OnMotdStart(*reply);
    } else if (numeric == 372 && id == m_motdLineRequest && id != 0) {
        OnMotdLine(*reply);
    } else if ((numeric == 433 || numeric == 432) && unshown && !g_state.connected) {
        // A nickname taken or one the server will not have (too long, say): while registering,
        // both ask for another.
        ChooseNick(*reply);
    } else if (unshown || numeric == 353) {
        // An empty line means there is nothing to show, as for 318 and 372, but the reply still
        // counts as handled.
        const CString line = NumericLine(*reply);
        if (!line.IsEmpty())
            Write(line);
        reply->m_handled = 1;
    }
    return PassOn(reply, cursor);
}

// Gives each name in the list a message of its own, as if the server had sent ":name NAME
// #channel", and sends it through the network window. "@ann bob" becomes two messages, the first
// with "@ann" as its sender, so the prefix is still there for the receiver.
void CMainFrameHandler::DispatchNames(const C_imServerNumeric& reply)
{
    const CString channel = ReplyChannel(reply);
    const std::string_view names = reply.m_replyText.view();
    std::size_t at = 0;
    while (at < names.size()) {
        std::size_t end = names.find(' ', at);
        if (end == std::string_view::npos)
            end = names.size();
        // Equal positions mean two blanks in a row or one at the start, which hold no name.
        if (end > at) {
            CIRCMessage base;
            base.m_sender = CString(names.substr(at, end - at));
            base.m_command = "NAME";
            base.m_params[0] = channel;
            base.m_raw = ":" + base.m_sender + " NAME " + channel;
            ::SendMessage(g_state.networkWnd, UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imChannelName(std::move(base))), 0);
        }
        at = end + 1;
    }
}

void CMainFrameHandler::OnMotdStart(const C_imServerNumeric& reply)
{
    // "- server Message of the day -": the server's name follows the dash and blank. A text too
    // short to hold one names no server; the sender of the reply is the server then.
    const CString& text = reply.m_replyText;
    // "- alpha Message of the day -" loses its first two characters and is cut at the next blank,
    // leaving "alpha".
    CString server = text.GetLength() > 2 ? text.Mid(2).SpanExcluding(" ") : CString();
    if (server.IsEmpty())
        server = reply.m_sendingServer;
    m_motdServer = server;
    // A window whose MOTD never ended (the connection went first) would take this one's lines
    // before they reach the frame.
    if (g_motdWindow)
        g_motdWindow->RemoveRequests();
    // Only the first 372 matters to the frame, so this subscription lasts from the start of a
    // message of the day to its first line. Dropping an old one first keeps two from being open
    // together.
    Drop(m_motdLineRequest);
    m_motdLineRequest =
        IRCNotifyRequest::Add(C_imServerNumeric::Type, &m_frame, IRCNotifyRequest::matchNumeric, 8000, nullptr, nullptr, nullptr, 372);
}

void CMainFrameHandler::OnMotdLine(const C_imServerNumeric& reply)
{
    // Dropped at once: the following lines are for the window, which has its own subscription.
    Drop(m_motdLineRequest);
    if (g_motdWindow)
        g_motdWindow->DestroyWindow();
    // The list is asked before the user's setting, so it gets to see the first line even when
    // these windows are hidden.
    if (!g_motdList || !g_motdList->CheckFirstLine(m_motdServer, reply.m_replyText))
        return;
    if (g_state.userPrefs && g_state.userPrefs->m_HideMOTDs)
        return;
    auto* window = new CMOTDWindow;
    if (!window->Create())
        return;
    // The window's subscription came after this line's receivers were chosen: it gets the line here.
    window->AddMotdLine(reply.m_replyText);
}

// Called for a 432 or 433 while registering. Each refusal leads to one new NICK line, until the
// limit ends the attempt.
void CMainFrameHandler::ChooseNick(const C_imServerNumeric& refusal)
{
    // The first nickname refused starts a new registration's count.
    if (g_state.currentNick == RegistrationNick())
        m_nickAttempts = 0;
    if (m_nickAttempts >= NickAttempts) {
        // Once: what the server still says of the attempt it has been told about changes nothing.
        if (m_nickAttempts++ > NickAttempts)
            return;
        CString text;
        text.Format("The server refused every nickname tried, the last \"%s\" (%s). Set other nicknames and connect "
                    "again.",
                    g_state.currentNick, refusal.m_replyText);
        // The attempt ends here: the server would only wait for a nickname until it drops us.
        SendIRCLine("QUIT");
        if (g_networkControl && g_networkControl->GetNetworkWnd())
            g_networkControl->GetNetworkWnd()->CloseSocket();
        ReportAttemptEnded(text);
        return;
    }
    ++m_nickAttempts;
    const CString none[3];
    // Stored before it is sent, since the next refusal starts from currentNick. Without
    // preferences three empty names make NextNick just add an underscore.
    g_state.currentNick = NextNick(g_state.currentNick, g_state.userPrefs ? g_state.userPrefs->m_Nickname : none,
                                   g_serverFeatures.NickLength());
    SendIRCLine("NICK " + g_state.currentNick);
}

// Goes through the user's nicknames in order and then lengthens the first. With "ann", "" and
// "bob", a refused "ann" gives "bob", "bob" gives "ann_", and "ann_", which is not in the list,
// gives "ann__".
CString CMainFrameHandler::NextNick(const CString& current, const CString (&nicknames)[3], int longest)
{
    int slot = -1;
    for (int i = 0; i < 3 && slot < 0; ++i) {
        if (!nicknames[i].IsEmpty() && current == nicknames[i])
            slot = i;
    }
    if (slot < 0)
        return FitNick(current + "_", longest);
    for (int next = slot + 1; next < 3; ++next) {
        if (!nicknames[next].IsEmpty())
            return FitNick(nicknames[next], longest);
    }
    return FitNick((nicknames[0].IsEmpty() ? current : nicknames[0]) + "_", longest);
}

// A limit below 1 means that none is known. With a limit of 9, "longnames_" becomes "longname_",
// and the next try, "longname__", becomes "longnam__".
CString CMainFrameHandler::FitNick(const CString& nick, int longest)
{
    if (longest < 1 || nick.GetLength() <= longest)
        return nick;
    // The underscores at the end stay and what comes before them gives way, so that each try
    // still differs from the one before.
    int underscores = 0;
    while (underscores < nick.GetLength() && nick[nick.GetLength() - 1 - underscores] == '_')
        ++underscores;
    // No room for anything but underscores, so as many as fit are returned.
    if (underscores >= longest)
        return nick.Right(longest);
    return nick.Left(longest - underscores) + nick.Right(underscores);
}

// Reads the port from the four hexadecimal digits after "[IS": "[IS1f90] text" gives 8080. Returns
// 0 when the mark is absent, the text is too short or a digit is wrong. Four digits cannot exceed
// 65535.
UINT CMainFrameHandler::AnnouncedPort(const CString& description)
{
    if (description.GetLength() < 7 || description.Left(3) != "[IS")
        return 0;
    UINT port = 0;
    for (int i = 3; i < 7; ++i) {
        const char ch = description[i];
        UINT digit;
        if (ch >= '0' && ch <= '9')
            digit = UINT(ch - '0');
        else if (ch >= 'a' && ch <= 'f')
            digit = UINT(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F')
            digit = UINT(ch - 'A' + 10);
        else
            return 0;
        port = port * 16 + digit;
    }
    return port;
}

// Builds the text for a numeric; an empty result means that no line is written. In the WHOIS
// numerics the first parameter is the nick being described.
CString CMainFrameHandler::NumericLine(const C_imServerNumeric& reply)
{
    const CString* p = reply.m_replyParams;
    const CString& text = reply.m_replyText;
    CString line;
    switch (reply.m_numeric) {
    case 301:
        line.Format("%s is away: %s", Head(p[0]), text);
        break;
    case 310:
        line.Format("%s is a helper (HelpOp)", Head(p[0]));
        break;
    case 311: {
        // A client of ours puts its inter-client port in front of the description.
        CString description = text;
        const int close = text.Find(']');
        // Cut only if the bracket is closed; otherwise the description is shown whole.
        if (text.Left(3) == "[IS" && close >= 0)
            description = text.Mid(close + 1);
        line.Format("%s is %s@%s * %s", Head(p[0]), p[1], p[2], description);
        break;
    }
    case 312:
        line.Format("%s using server %s (%s)", Head(p[0]), p[1], text);
        break;
    case 313:
        line.Format("%s is an IRC Operator", Head(p[0]));
        break;
    case 317:
        line.Format("%s idle %s seconds, signed on %s", Head(p[0]), p[1], ServerTimeText(p[2], "%A at %H:%M"));
        break;
    case 318:
    case 372:
        break;
    case 319:
        line.Format("%s on: %s", Head(p[0]), text);
        break;
    case 329:
        line.Format("%s- Channel %s opened at %s", C(13), p[0], ServerTimeText(p[1], "%H:%M on %A %d %B %Y"));
        break;
    case 353: {
        line = C(13) + "- " + ReplyChannel(reply) + " ";
        const std::string_view names = text.view();
        std::size_t at = 0;
        while (at < names.size()) {
            std::size_t end = names.find(' ', at);
            if (end == std::string_view::npos)
                end = names.size();
            const ServerFeatures::Member member = g_serverFeatures.SplitName(CString(names.substr(at, end - at)));
            if (member.nick.IsEmpty()) {
            } else if (member.op) {
                line += "\x02" + member.nick + "\x02 ";
            } else if (member.voice) {
                line += "\x1f" + member.nick + "\x1f ";
            } else {
                line += member.nick + " ";
            }
            at = end + 1;
        }
        break;
    }
    default:
        line = C(13) + "- ";
        // Unknown numerics show their parameters and text as they came, leaving out empty
        // parameters so that no double blanks appear.
        for (const CString& param : reply.m_replyParams) {
            if (!param.IsEmpty())
                line += param + " ";
        }
        line += text;
        break;
    }
    return line;
}

// Recognises a kill in the text of an ERROR message. When it returns FALSE, caption and text have
// not been touched.
BOOL CMainFrameHandler::ErrorKillBox(const CString& error, CString& caption, CString& text)
{
    // "KILLed by <killer>: <message>"; a killer with a dot in its name is a server.
    constexpr std::string_view mark = "KILLed by ";
    const std::string_view line = error.view();
    if (line.substr(0, mark.size()) != mark)
        return FALSE;
    // "KILLed by oper: spam" gives the killer "oper" and the message "spam". The blank is part of
    // the search, so a bare colon inside the killer's name does not end it. Without the separator
    // the whole rest is the killer and the message is empty.
    const std::size_t colon = line.find(": ", mark.size());
    const CString killer(line.substr(mark.size(), colon == std::string_view::npos ? colon : colon - mark.size()));
    const CString message = colon == std::string_view::npos ? CString() : CString(line.substr(colon + 2));
    KillBox(killer, killer.Find('.') >= 0, message, caption, text);
    return TRUE;
}

void CMainFrameHandler::KillBox(const C_imKill& kill, CString& caption, CString& text)
{
    // A user who kills is given as nick!user@host, so a killer without "!" is taken for a server.
    // For a user only the nick is shown.
    const bool byServer = kill.m_killer.Find('!') < 0;
    IRCAddress address;
    if (!byServer)
        address.Parse(kill.m_killer);
    KillBox(byServer ? kill.m_killer : address.nick, byServer, kill.m_reason, caption, text);
}

void CMainFrameHandler::KillBox(const CString& killer, bool byServer, const CString& message, CString& caption,
                                CString& text)
{
    constexpr const char* ghostMark = "Ghost command used by ";
    // The two NickServ messages are looked for before the killer is considered, so they get their
    // own explanation whether a server or a user sent the kill.
    if (message.Find("NickServ Enforcement") >= 0) {
        caption = "NickServ kill";
        text = "You were just \"killed\" (disconnected from the IRC network) by NickServ, which enforces nickname "
               "ownership on DALnet.\n\nChances are that you were using somebody else's nickname, but this can also "
               "happen very occasionally with your own nicknames if NickServ is lagged from you.";
    } else if (const int at = message.Find(ghostMark); at >= 0) {
        caption = "NickServ ghost";
        // The name runs up to the next blank or closing bracket: "(Ghost command used by ann)"
        // gives "ann".
        const CString ghoster = message.Mid(at + int(std::char_traits<char>::length(ghostMark))).SpanExcluding(" )");
        text.Format("You were just \"ghosted\" (disconnected from the IRC network) by %s. Most likely, this is because "
                    "you were using their registered nickname; in future, stick to your own nicknames. If you were "
                    "using one of -your- registered nicknames, then you should go to a help channel, and explain what "
                    "happened.",
                    ghoster);
    } else if (byServer) {
        caption = "Server kill";
        text.Format("You were just \"killed\" (disconnected from the IRC network) by the server %s. The message is:\n\n"
                    "%s\n\nAt the time of writing, this usually occurs only if there is a lot of lag and you have just "
                    "changed server. You can avoid the problem by using a different nickname on an unlagged server.\n\n"
                    "There are other reasons for this such as if you are abusing the IRC network and the server "
                    "detected it. If you were not, simply connect again.",
                    killer, message);
    } else {
        caption = "You've been /killed";
        text.Format("You were just \"killed\" (disconnected from the IRC network) by %s. The message is:\n\n%s\n\n"
                    "Normally, you are /killed only when you do something wrong (although mistakes can be made). Try "
                    "to avoid repeating whatever action you might have recently taken that's against network "
                    "policies.",
                    killer, message);
    }
}
