// CMainFrameHandler: the main frame's catch-all for IRC traffic. What no chat window showed reaches
// the frame last and is written to the current output pane; through its high-priority
// subscriptions the handler also acts before the windows: it follows nick changes, picks another
// nick when ours is taken during registration, answers kills with a box, starts the MOTD window,
// answers "PWUSERINFO" requests and completes inter-client connections. It keeps the frame's
// subscription ids and the state of the lookups it started.
#pragma once

#include "base/Int64.h"
#include "base/String.h"
#include "base/Types.h"

#include <deque>
#include <functional>
#include <set>

class CIRCMessage;
class CWnd;
class C_imKill;
class C_imServerNumeric;
class IRCNotifyDelivery;

class CMainFrameHandler {
public:
    // Other users may ask for our information; the WHOIS this costs goes out at most this often.
    static constexpr ULONGLONG InfoLookupInterval = 10000;
    // Nicks tried after the first one is refused during one registration; then the attempt ends
    // and the connect dialog says why.
    static constexpr int NickAttempts = 5;

    explicit CMainFrameHandler(CWnd& frame);
    CMainFrameHandler(const CMainFrameHandler&) = delete;
    CMainFrameHandler& operator=(const CMainFrameHandler&) = delete;

    // The frame's subscriptions of the one-shot start-up, in their order.
    void Subscribe();
    // UM_IrcNotify: finishes the delivery or passes it on; the result of the delivery.
    LRESULT OnIrcNotify(CIRCMessage* message, IRCNotifyDelivery* cursor);

    // UM_ShowBoxes: the boxes and tips that server lines asked for, shown now that their
    // delivery is over.
    void ShowDeferredBoxes();

    // The ISON command sent a request (counted only while connected).
    void CountIsonRequest();
    // The notify list sent its ISON poll; its reply goes to the notify list, not the pane.
    void MarkNotifyPoll();
    // A WHOIS whose user line tells where another client of ours listens (the PlumConnect command).
    void RequestWhois(const CString& nick);

    // The nick to try when the current one is taken: the next of the three nicknames (empty ones
    // skipped), after the last the first with "_", and "_" appended to any other; each made to
    // fit the server's longest nick (FitNick).
    static CString NextNick(const CString& current, const CString (&nicknames)[3], int longest = 9);
    // A nick cut to the longest the server takes: its characters before the closing underscores
    // give way ("abcdefghi_" at 9 is "abcdefgh_").
    static CString FitNick(const CString& nick, int longest);
    // The pane line of a numeric reply; empty for those that show none.
    static CString NumericLine(const C_imServerNumeric& reply);
    // The caption and text of the box that tells the user of a kill.
    static void KillBox(const C_imKill& kill, CString& caption, CString& text);
    // The same for a server that tells of a kill only in its ERROR ("KILLed by oper: reason");
    // FALSE for any other error.
    static BOOL ErrorKillBox(const CString& error, CString& caption, CString& text);
    // The port another client of ours announces at the start of its WHOIS description
    // ("[IS" and four hex digits), 0 when there is none.
    static UINT AnnouncedPort(const CString& description);

    int GetCTCPRequest() const { return m_ctcpRequest; }
    int GetInfoWhoisRequest() const { return m_infoWhoisRequest; }
    int GetWhoisRequest() const { return m_whoisRequest; }
    int GetMotdLineRequest() const { return m_motdLineRequest; }
    const CString& GetMotdServer() const { return m_motdServer; }
    // ISON replies still awaited, oldest first.
    int PendingIsonReplies() const { return int(m_isonOrigins.size()); }

private:
    enum class IsonOrigin { User, NotifyPoll };

    LRESULT ByType(CIRCMessage* message, IRCNotifyDelivery* cursor, int id);
    LRESULT OnNumeric(C_imServerNumeric* reply, IRCNotifyDelivery* cursor, int id);
    LRESULT OnIsonReply(CIRCMessage* message, IRCNotifyDelivery* cursor, int id);
    // Steps for the replies to the two kinds of WHOIS the client makes itself.
    LRESULT OnInfoWhois(C_imServerNumeric* reply, IRCNotifyDelivery* cursor);
    LRESULT OnConnectWhois(C_imServerNumeric* reply, IRCNotifyDelivery* cursor);
    // The replies of such a WHOIS other than its user line: the end drops the subscription; what
    // is no part of a WHOIS answer goes on to the user.
    // Listens for a DCC chat with the WHOIS nick and tells the other client where, in a "DCCc" frame.
    void OfferInterClientChat(const CString& host, UINT port);
    // A DCC offer or resume request, handed to the DCC control; preAccepted: an earlier
    // subscriber had handled it.
    void HandDCC(CIRCMessage* message, int preAccepted);
    LRESULT OtherWhoisReply(C_imServerNumeric* reply, IRCNotifyDelivery* cursor, int& request);
    void StartInfoLookup(const CString& nick);
    // Another nick while registering, after a 433 or 432; after NickAttempts the attempt ends.
    void ChooseNick(const C_imServerNumeric& refusal);
    void OnMotdStart(const C_imServerNumeric& reply);
    void OnMotdLine(const C_imServerNumeric& reply);
    void DispatchNames(const C_imServerNumeric& reply);
    // Boxes asked for by server input never open inside the line's delivery (a nested loop there
    // would let the server pile them up): they wait for the frame's loop. A tip is asked for at
    // most once a run, a kill box only while none is waiting or open.
    void Defer(std::function<void()> box);
    void ShowTip(UINT tip);
    void ShowKillBox(const C_imKill& kill);
    void ShowKillBox(const CString& caption, const CString& text);
    // The box's text by who killed us (a nick, or a server's name) and the message.
    static void KillBox(const CString& killer, bool byServer, const CString& message, CString& caption, CString& text);
    // A line with no pane to show it: reported once a run.
    void Write(const CString& line, int missingPaneLine = 621);
    // Removes a subscription the handler made and clears its id.
    static void Drop(int& request);

    CWnd& m_frame;
    int m_ctcpRequest = 0;
    CString m_infoNick;
    int m_infoWhoisRequest = 0;
    int m_whoisRequest = 0;
    CString m_whoisNick;
    CString m_motdServer;
    int m_motdStartRequest = 0;
    int m_motdLineRequest = 0;
    int m_lowCtcpRequest = 0;
    int m_isonRequest = 0;
    // Who sent each ISON still unanswered; replies come back in the order the requests went out.
    std::deque<IsonOrigin> m_isonOrigins;
    ULONGLONG m_lastInfoLookup = 0;
    bool m_infoLookupStarted = false;
    int m_nickAttempts = 0;
    std::deque<std::function<void()>> m_boxes;
    bool m_showingBoxes = false;
    bool m_killBoxWaiting = false;
    std::set<UINT> m_tipsAsked;
    bool m_missingPaneReported = false;
};
