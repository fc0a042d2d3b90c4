#include "script/ScriptEventWnd.h"

#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/Timer.h"
#include "core/UserPrefs.h"
#include "irc/IRCAddress.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "script/ReactionList.h"
#include "script/SystemVariables.h"
#include "script/Variable.h"
#include "windows/OutputBuffer.h"
#include "windows/OutputWnd.h"

#include <algorithm>
#include <climits>

CScriptEventWnd* ScriptEventWindow = nullptr;

namespace {

struct EventName {
    const char* name;
    DWORD code;
};

// Tried in this order.
constexpr EventName kEvents[] = {
    {"PRIVMSG", 0x1},           {"CHANNELEVENT", 0x2},    {"NOTICE", 0x3},           {"GLOBALEVENT", 0x4},
    {"INVITE", 0x5},            {"SERVERNUMERIC", 0x6},   {"NETSYSTEM", 0x7},        {"ERROR", 0x8},
    {"SERVERNOTICE", 0x9},      {"KILL", 0xA},            {"NORMALPM", 0x101},       {"CTCPMESSAGE", 0x201},
    {"CHANNELJOIN", 0x102},     {"CHANNELPART", 0x202},   {"CHANNELKICK", 0x302},    {"CHANNELMODE", 0x402},
    {"CHANNELNAME", 0x502},     {"CHANNELTOPIC", 0x602},  {"NORMALNOTICE", 0x103},   {"CTCPREPLY", 0x203},
    {"NICK", 0x104},            {"QUIT", 0x204},          {"DISCONNECT", 0x107},     {"CONNECT", 0x207},
    {"SERVICESDOWN", 0x307},    {"SERVICESUP", 0x407},    {"PRIVATEMESSAGE", 0x10101}, {"CHANNELMESSAGE", 0x20101},
    {"PRIVATEME", 0x10201},     {"CHANNELME", 0x20201},   {"PRIVATECTCP", 0x30201},  {"CHANNELCTCP", 0x40201},
    {"DCCOFFER", 0x50201},      {"DCCREQUEST", 0x60201},  {"DCCCHAT", 0x70201},      {"DCCRESUME", 0x80201},
    {"DCCACCEPT", 0x90201},     {"PRIVATENOTICE", 0x10103}, {"CHANNELNOTICE", 0x20103},
};

// How deeply reactions are running inside each other right now, over all of them.
int g_reactionNesting = 0;

struct NestingGuard {
    NestingGuard() { ++g_reactionNesting; }
    ~NestingGuard() { --g_reactionNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// A reaction that runs while another one's handler is still running (its own line came back,
// or the loop served a server line while it waited) puts the system variables back as it found
// them, so that the outer handler and its message never see the inner message's values.
class SavedVariables {
public:
    explicit SavedVariables(bool nested)
    {
        if (!nested || !g_systemVariables)
            return;
        CVariable* value = nullptr;
        int access = 0;
        for (int n = 1; g_systemVariables->GetVariable(n, &value, &access); ++n)
            m_values.push_back(*value);
    }
    ~SavedVariables()
    {
        CVariable* value = nullptr;
        int access = 0;
        for (size_t i = 0; g_systemVariables && i < m_values.size(); ++i) {
            if (g_systemVariables->GetVariable(int(i) + 1, &value, &access))
                *value = m_values[i];
        }
    }
    SavedVariables(const SavedVariables&) = delete;
    SavedVariables& operator=(const SavedVariables&) = delete;

private:
    std::vector<CVariable> m_values;
};

// The script timers whose run has not returned yet: one that waits for an answer while the loop
// goes on ticking would otherwise pile up a question every period. Kept outside the window, which
// may go while a run waits.
std::vector<UINT_PTR> g_runningTimers;

struct TimerRun {
    explicit TimerRun(UINT_PTR id) : id(id) { g_runningTimers.push_back(id); }
    ~TimerRun() { g_runningTimers.erase(std::find(g_runningTimers.begin(), g_runningTimers.end(), id)); }
    TimerRun(const TimerRun&) = delete;
    TimerRun& operator=(const TimerRun&) = delete;
    UINT_PTR id;
};

// A key is a command word: blanks typed around it are no part of it.
CString Key(CString word)
{
    word.TrimLeft(' ');
    word.TrimRight(' ');
    return word;
}

// The text before the next "/" of rest, which loses it and the "/"; false when there is none.
bool NextPiece(CString& rest, CString& piece)
{
    const int slash = rest.Find('/');
    if (slash < 0)
        return false;
    piece = rest.Left(slash);
    rest = rest.Mid(slash + 1);
    return true;
}

// The number its leading digits make (none: 0; too many: the largest int).
int LeadingNumber(const CString& text)
{
    long long n = 0;
    for (const char* p = text.c_str(); *p >= '0' && *p <= '9' && n <= INT_MAX / 10; ++p)
        n = n * 10 + (*p - '0');
    return n > INT_MAX ? INT_MAX : int(n);
}

CellText Prefix(const char* tag)
{
    CString codes[4];
    if (g_state.userPrefs) {
        codes[0] = codes[2] = g_state.userPrefs->ColourCode(14);
        codes[1] = codes[3] = g_state.userPrefs->ColourCode(13);
    }
    CString prefix;
    prefix.Format("\x03%s[%s%s%s]%s ", codes[0].c_str(), codes[1].c_str(), tag, codes[2].c_str(), codes[3].c_str());
    return CellText(prefix);
}

// The two integers <continue, handled> of a reaction's result decide; anything else passes on.
void Finish(const CVariable& result, CIRCMessage* message, IRCNotifyDelivery* cursor)
{
    if (result.GetTypeString() == "ii") {
        if (result.GetComponent(1).num != 0)
            message->m_handled = 1;
        if (result.GetComponent(0).num == 0) {
            IRCNotifyList::EndDelivery(cursor, message);
            return;
        }
    }
    IRCNotifyList::DeliverNext(cursor, message);
}

// A reaction nested too deeply is not run; the message goes on to the others.
bool TooDeep(const CString& what, const char* tag, CIRCMessage* message, IRCNotifyDelivery* cursor)
{
    if (g_reactionNesting < CScriptEventWnd::MaxNesting)
        return false;
    ob<COutputWnd> pane(g_state.currentOutput);
    obp<COutputBuffer> sink(&pane, [tag] { return Prefix(tag); });
    CString note;
    note.Format("Reactions were nested %d deep: %s was not run again for this message.", CScriptEventWnd::MaxNesting,
                what.c_str());
    sink.Write(CellText(note));
    IRCNotifyList::DeliverNext(cursor, message);
    return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CScriptEventWnd, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
END_MESSAGE_MAP()

CScriptEventWnd::CScriptEventWnd()
{
    ScriptEventWindow = this;
}

CScriptEventWnd::~CScriptEventWnd()
{
    if (ScriptEventWindow == this)
        ScriptEventWindow = nullptr;
}

BOOL CScriptEventWnd::Create()
{
    return CMDIChildWnd::Create(nullptr, "ScriptEventWnd",
                                WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                rectDefault, nullptr);
}

int CScriptEventWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIChildWnd::OnCreate(cs) == -1)
        return -1;
    if (g_state.userPrefs)
        g_state.userPrefs->GetReactions()->Subscribe(m_hWnd);
    return 0;
}

void CScriptEventWnd::OnSize(UINT type, int cx, int cy)
{
    CMDIChildWnd::OnSize(type, cx, cy);
}

void CScriptEventWnd::OnDestroy()
{
    CMDIChildWnd::OnDestroy();
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
    // The stored reactions were withdrawn with the rest; they must not withdraw ids again
    // that the tree may give to others.
    if (g_state.userPrefs)
        g_state.userPrefs->GetReactions()->Detach(m_hWnd);
    m_reactionHandlers.clear();
    m_reactionIds.clear();
    // The timer manager must not go on sending to a window that has gone.
    if (g_timer) {
        for (const int id : m_timerIds)
            g_timer->RemoveWindowTimer(m_hWnd, UINT_PTR(id));
    }
    m_timerHandlers.clear();
    m_timerIds.clear();
}

DWORD CScriptEventWnd::EventCode(const CString& name)
{
    for (const EventName& event : kEvents) {
        if (name.CompareNoCase(event.name) == 0)
            return event.code;
    }
    return 0;
}

int CScriptEventWnd::AddReaction(const CString& eventName, const CString& filter, int priority,
                                 const CString& function)
{
    const DWORD code = EventCode(eventName);
    if (code == 0)
        return 0;
    CString rest = filter;
    CString mask, channel, text, numeric;
    if (!NextPiece(rest, mask) || !NextPiece(rest, channel) || !NextPiece(rest, text) || !NextPiece(rest, numeric))
        return 0;
    if (priority > MaxPriority)
        return 0;
    int flags = 0;
    IRCAddress address;
    if (!mask.IsEmpty()) {
        address.Parse(mask);
        flags |= IRCNotifyRequest::matchSender;
    }
    if (!numeric.IsEmpty())
        flags |= IRCNotifyRequest::matchNumeric;
    if (!channel.IsEmpty())
        flags |= IRCNotifyRequest::matchChannel;
    if (!text.IsEmpty())
        flags |= IRCNotifyRequest::matchText;
    const int id = IRCNotifyRequest::Add(code, this, flags, priority, &address, &channel, &text,
                                         LeadingNumber(numeric));
    m_reactionIds.push_back(id);
    m_reactionHandlers.push_back(Key(function));
    return 1;
}

void CScriptEventWnd::RemoveReaction(const CString& name)
{
    const CString function = Key(name);
    for (size_t i = m_reactionHandlers.size(); i-- > 0;) {
        if (m_reactionHandlers[i].CompareNoCase(function) != 0)
            continue;
        const int id = m_reactionIds[i];
        m_reactionHandlers.erase(m_reactionHandlers.begin() + std::ptrdiff_t(i));
        m_reactionIds.erase(m_reactionIds.begin() + std::ptrdiff_t(i));
        if (::IsWindow(g_state.networkWnd))
            ::SendMessage(g_state.networkWnd, UM_RemoveNotifyRequest, WPARAM(id), 0);
    }
}

int CScriptEventWnd::AddTimer(int seconds, const CString& function)
{
    if (seconds < 1)
        return 0;
    // The timer manager reads the period of this id in milliseconds.
    if (UINT_PTR(m_nextTimerId) == Timer::Milliseconds)
        ++m_nextTimerId;
    const int id = m_nextTimerId++;
    m_timerHandlers.push_back(Key(function));
    m_timerIds.push_back(id);
    if (g_timer)
        g_timer->AddWindowTimer(m_hWnd, seconds, UINT_PTR(id));
    return 1;
}

void CScriptEventWnd::RemoveTimer(const CString& name)
{
    const CString function = Key(name);
    for (size_t i = m_timerHandlers.size(); i-- > 0;) {
        if (m_timerHandlers[i].CompareNoCase(function) != 0)
            continue;
        if (g_timer)
            g_timer->RemoveWindowTimer(m_hWnd, UINT_PTR(m_timerIds[i]));
        m_timerHandlers.erase(m_timerHandlers.begin() + std::ptrdiff_t(i));
        m_timerIds.erase(m_timerIds.begin() + std::ptrdiff_t(i));
    }
}

void CScriptEventWnd::OnTimer(UINT_PTR id)
{
    if (std::find(g_runningTimers.begin(), g_runningTimers.end(), id) != g_runningTimers.end())
        return;
    const TimerRun running(id);
    // A handler may add or remove timers, its own included: run what was due when the tick came.
    std::vector<CString> due;
    for (size_t i = 0; i < m_timerIds.size(); ++i) {
        if (UINT_PTR(m_timerIds[i]) == id)
            due.push_back(m_timerHandlers[i]);
    }
    for (const CString& function : due) {
        if (!g_commandProcessor)
            return;
        ob<COutputWnd> pane(g_state.currentOutput);
        obp<COutputBuffer> sink(&pane, [] { return Prefix("/OnTimer"); });
        CVariable value;
        value.SetText("");
        g_commandProcessor->Dispatch(function, &value, "", "", &sink, &value);
    }
}

LRESULT CScriptEventWnd::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    const int id = cursor->CurrentId();
    for (size_t i = 0; i < m_reactionIds.size(); ++i) {
        if (m_reactionIds[i] == id) {
            // The handler may remove this very reaction: work with a copy of its name.
            const CString function = m_reactionHandlers[i];
            RunReaction(function, "/On", message, cursor);
            return 0;
        }
    }
    if (g_state.userPrefs)
        g_state.userPrefs->GetReactions()->Deliver(message, cursor);
    else
        IRCNotifyList::DeliverNext(cursor, message);
    return 0;
}

namespace {

// Runs body with the message exported and a prefixed sink on the current pane; false, with the
// message passed on, when it cannot run.
// (A template, not a std::function: this runs for every message a reaction takes.)
template <class Body>
bool RunExported(const CString& what, const char* tag, CIRCMessage* message, IRCNotifyDelivery* cursor, Body&& body)
{
    if (!g_commandProcessor) {
        IRCNotifyList::DeliverNext(cursor, message);
        return false;
    }
    if (TooDeep(what, tag, message, cursor))
        return false;
    const SavedVariables outer(g_reactionNesting > 0);
    NestingGuard nesting;
    message->SetScriptVariables();
    ob<COutputWnd> pane(g_state.currentOutput);
    obp<COutputBuffer> sink(&pane, [tag] { return Prefix(tag); });
    body(&sink);
    return true;
}

}  // namespace

void CScriptEventWnd::RunReaction(const CString& function, const char* tag, CIRCMessage* message,
                                  IRCNotifyDelivery* cursor)
{
    CVariable value;
    value.SetText("");
    const bool ran = RunExported(function, tag, message, cursor, [&](COutputBuffer* sink) {
        g_commandProcessor->Dispatch(function, &value, "", "", sink, &value);
        message->GetScriptVariables();
    });
    if (ran)
        Finish(value, message, cursor);
}

void CScriptEventWnd::RunReactionLine(const CString& line, const char* tag, CIRCMessage* message,
                                      IRCNotifyDelivery* cursor)
{
    const bool ran = RunExported(line, tag, message, cursor,
                                 [&](COutputBuffer* sink) { g_commandProcessor->ProcessLine(line, "", "", sink); });
    if (ran)
        IRCNotifyList::DeliverNext(cursor, message);
}
