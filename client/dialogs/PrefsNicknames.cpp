/*
 * Shows the three nicknames and runs a registration as a small state machine, driven by IRC
 * messages and two timers. Register keeps the password aside and either asks NickServ at once or
 * first changes nick; OnIrcNotify then sends the request when the change arrives, and passes
 * NickServ's notices to TakeNotice, which judges them. Subscribe replaces the whole set of awaited
 * messages at each step. The steps share m_registering, m_row and m_pendingPassword, and an
 * outcome clears the flag and the password before its message box opens, because messages keep
 * arriving while the box is up.
 */
#include "dialogs/PrefsNicknames.h"

#include "base/Resource.h"
#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/ServicesHost.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "dialogs/NickChangeDlg.h"
#include "dialogs/NickInfoWindow.h"
#include "dialogs/NickRegisterDlg.h"
#include "irc/IRCAddress.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/ServicesReplies.h"
#include "irc/imNick.h"
#include "irc/imPrivateNotice.h"
#include "irc/imServerNumeric.h"
#include "irc/imServicesDown.h"
#include "irc/imServicesUp.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"
#include "windows/OutputBuffer.h"

#include <cstdlib>

namespace {

constexpr int kHelp = 1002;
constexpr int kPriority = 20000;
// The IRC numeric a server sends when the nickname asked for is held by someone else.
constexpr int kNickInUse = 433;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kShown = SS_LEFT | SS_NOPREFIX | SS_SUNKEN;

using P = CPrefsNicknames;
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 8, 328, 18,
     "These are the nicknames Kestrin uses, the second and third when the first is taken. Register a nickname "
     "with NickServ so that nobody else can use it.",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 38, 90, 9, "Normal nickname", SS_LEFT},
    {"STATIC", P::kNick1, 100, 36, 96, 12, "", kShown},
    {"BUTTON", P::kChange1, 202, 35, 42, 14, "Change...", kButton},
    {"BUTTON", P::kRegister1, 248, 35, 44, 14, "Register...", kButton},
    {"BUTTON", P::kInfo1, 296, 35, 40, 14, "Info...", kButton},
    {"STATIC", 0xFFFF, 8, 60, 90, 9, "Alternate nickname", SS_LEFT},
    {"STATIC", P::kNick1 + 1, 100, 58, 96, 12, "", kShown},
    {"BUTTON", P::kChange1 + 3, 202, 57, 42, 14, "Change...", kButton},
    {"BUTTON", P::kRegister1 + 3, 248, 57, 44, 14, "Register...", kButton},
    {"BUTTON", P::kInfo1 + 3, 296, 57, 40, 14, "Info...", kButton},
    {"STATIC", 0xFFFF, 8, 82, 90, 9, "Second alternate", SS_LEFT},
    {"STATIC", P::kNick1 + 2, 100, 80, 96, 12, "", kShown},
    {"BUTTON", P::kChange1 + 6, 202, 79, 42, 14, "Change...", kButton},
    {"BUTTON", P::kRegister1 + 6, 248, 79, 44, 14, "Register...", kButton},
    {"BUTTON", P::kInfo1 + 6, 296, 79, 40, 14, "Info...", kButton},
    {"STATIC", 0xFFFF, 8, 108, 328, 26,
     "\"Register...\" and \"Info...\" work while the network's services are up. Registering switches you to the "
     "nickname first.",
     SS_LEFT | SS_NOPREFIX},
    {"BUTTON", kHelp, 322, 186, 14, 13, "IDD_PAGE_PREFS_NICKNAMES", WS_TABSTOP | BS_OWNERDRAW},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Nicks", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CPrefsNicknames::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

// NickServ gets the first request and at most two timed repeats. A third demand to wait counts as
// a notice that was not understood.
constexpr int kMostRetries = 2;
constexpr const char* kProblem = "Problem registering nick";

using ServicesReplies::Has;

// NickServ's word that the nick is now registered: the classic "is now registered", or anope's
// "Nickname NICK registered." (its greeting on a registered nick says "is registered", which
// is not this).
bool SaysRegistered(const CString& text)
{
    if (Has(text, "is now registered"))
        return true;
    CString trimmed = text;
    trimmed.TrimRight();
    // The lengths 9 and 12 are those of the two literals, spaces included. "Nickname Bob
    // registered." passes, while "Nickname Bob is already registered." is turned down by its " is
    // ". Trailing blanks are trimmed first, as they would spoil the comparison at the end.
    return trimmed.Left(9) == "Nickname " && trimmed.Right(12) == " registered." && !Has(trimmed, " is ");
}

// Anope's refusal of a nick used for too short a time ("You must have been using this nick for at
// least 30 seconds to register."): the seconds to wait, or 0 for any other text.
int SecondsToWait(const CString& text)
{
    static const char kWords[] = "must have been using this nick for at least ";
    const int at = text.Find(kWords);
    if (at < 0)
        return 0;
    // sizeof counts the closing zero, so 1 is taken off to land on the first digit. atoi stops at
    // the blank after the number: "30 seconds to register." gives 30.
    const int seconds = std::atoi(text.Mid(at + int(sizeof kWords) - 1).c_str());
    // Anything outside 1 to 3600 counts as no wait at all, which also bounds the retry timer at
    // 3600 * 1000 + 200 = 3600200 ms.
    return seconds > 0 && seconds <= 3600 ? seconds : 0;
}

void SendRegister(const CString& password)
{
    // The first colon opens the last IRC parameter, which may contain blanks, so the command and
    // the password travel as one text.
    SendIRCLine("PRIVMSG " + ServicesAddress("NickServ") + " :register " + password);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPrefsNicknames, CPropertyPage)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
    ON_CONTROL_RANGE(BN_CLICKED, CPrefsNicknames::kChange1, CPrefsNicknames::kLastButton, OnButton)
END_MESSAGE_MAP()

CPrefsNicknames::CPrefsNicknames() : CPropertyPage(kTemplate) {}

void CPrefsNicknames::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kHelp, m_help);
    // The nicks are shown only; "Change..." is the way to edit them.
    if (!dx->m_bSaveAndValidate && g_state.userPrefs)
        for (int row = 0; row < 3; ++row)
            SetDlgItemText(kNick1 + row, g_state.userPrefs->m_Nickname[row]);
}

BOOL CPrefsNicknames::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    UpdateData(FALSE);
    // The present state comes from g_state and later changes come as messages, so the page
    // subscribes even when no registration is running.
    EnableServiceButtons(g_state.servicesUp ? TRUE : FALSE);
    Subscribe(Wait::Nothing);
    return TRUE;
}

BOOL CPrefsNicknames::OnKillActive()
{
    Stop();
    return CPropertyPage::OnKillActive();
}

void CPrefsNicknames::OnDestroy()
{
    // Done before the base class call, while the window the timers belong to is still there. A
    // second call after OnKillActive does no harm, as Stop just resets state.
    Stop();
    CPropertyPage::OnDestroy();
}

void CPrefsNicknames::Stop()
{
    // A registration in progress is abandoned without a word; its password was never stored.
    if (m_hWnd) {
        KillTimer(kAnswerTimer);
        KillTimer(kRetryTimer);
    }
    // The requests carry a pointer to this page, so they have to be withdrawn before the page goes
    // away.
    DropSubscriptions();
    m_registering = false;
    m_expectSync = false;
    m_pendingPassword.Empty();
}

// Change is left alone, because editing a stored nick needs no services. For row 1 the ids are
// 1008 + 3 = 1011 and 1009 + 3 = 1012.
void CPrefsNicknames::EnableServiceButtons(BOOL on)
{
    for (int row = 0; row < 3; ++row)
        for (int id : {kRegister1 + 3 * row, kInfo1 + 3 * row})
            if (CWnd* button = GetDlgItem(id))
                button->EnableWindow(on);
}

void CPrefsNicknames::DropSubscriptions()
{
    // SendMessage returns once the network window has handled the request, so the old
    // subscriptions are dealt with before Subscribe adds new ones.
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
}

void CPrefsNicknames::Subscribe(Wait wait)
{
    // Starting from nothing keeps a message type from being subscribed twice and lets callers name
    // just the step that comes next.
    DropSubscriptions();
    IRCNotifyRequest::Add(C_imServicesDown::Type, this, 0, kPriority, nullptr, nullptr, nullptr, 0);
    IRCNotifyRequest::Add(C_imServicesUp::Type, this, 0, kPriority, nullptr, nullptr, nullptr, 0);
    // A nick change can end in two ways, so both are awaited: the change itself, or numeric 433
    // refusing it.
    if (wait == Wait::NickChange) {
        IRCNotifyRequest::Add(C_imNick::Type, this, 0, kPriority, nullptr, nullptr, nullptr, 0);
        IRCNotifyRequest::Add(C_imServerNumeric::Type, this, IRCNotifyRequest::matchNumeric, kPriority, nullptr,
                              nullptr, nullptr, kNickInUse);
    } else if (wait == Wait::Answer) {
        IRCAddress mask;
        // Notices are matched by sender, so a private notice from someone else cannot pass for
        // NickServ's answer.
        mask.Parse(ServicesSenderMask("NickServ"));
        IRCNotifyRequest::Add(C_imPrivateNotice::Type, this, IRCNotifyRequest::matchSender, kPriority, &mask, nullptr,
                              nullptr, 0);
    }
}

void CPrefsNicknames::OnButton(UINT id)
{
    // Three buttons to a row: id 1011 is 1011 - 1007 = 4, which gives row 1 and remainder 1,
    // Register.
    const int row = int(id - kChange1) / 3;
    switch (int(id - kChange1) % 3) {
    case 0: Change(row); break;
    case 1: Register(row); break;
    default: Info(row); break;
    }
}

void CPrefsNicknames::Change(int row)
{
    CNickChangeDlg dialog(this);
    // The page may be destroyed while the modal dialog is open, so its window is tested before
    // members are used further.
    if (dialog.DoModal() != IDOK || !g_state.userPrefs || !::IsWindow(m_hWnd))
        return;
    g_state.userPrefs->m_Nickname[row] = dialog.m_nickname;
    // Here the password is stored at once, since the user is stating one that goes with the nick;
    // Register has to wait for NickServ's word.
    g_state.userPrefs->m_NickPassword[row] = dialog.m_password;
    UpdateData(FALSE);
}

void CPrefsNicknames::Info(int row)
{
    // An empty slot has no nick to ask about, so no window opens.
    if (g_state.userPrefs && !g_state.userPrefs->m_Nickname[row].IsEmpty())
        CNickInfoWindow::Open(g_state.userPrefs->m_Nickname[row], CNickInfoWindow::kNickServPage);
}

void CPrefsNicknames::Register(int row)
{
    if (!g_state.userPrefs || g_state.userPrefs->m_Nickname[row].IsEmpty())
        return;
    CNickRegisterDlg dialog(this);
    if (dialog.DoModal() != IDOK || !::IsWindow(m_hWnd))
        return;
    // Kept aside: the slot's password changes only when NickServ says the nick is registered.
    m_pendingPassword = dialog.m_password;
    m_registering = true;
    m_expectSync = false;
    m_unknownNotice = false;
    m_retries = 0;
    m_row = row;
    // These 20 seconds cover the nick change and NickServ's answer together, as AskNickServ does
    // not start the timer again.
    SetTimer(kAnswerTimer, kAnswerMs);
    const CString& nick = g_state.userPrefs->m_Nickname[row];
    if (g_state.currentNick == nick) {
        // Already that nick: the server announces no change, so NickServ is asked at once.
        AskNickServ();
        return;
    }
    // Subscribed before the command goes out, so the server's reply cannot slip past the page.
    Subscribe(Wait::NickChange);
    if (g_commandProcessor) {
        ob<COutputWnd> sink(g_state.currentOutput);
        g_commandProcessor->ProcessLine("/nick " + ProtectPercents(nick), CString(), CString(), &sink);
    }
}

void CPrefsNicknames::AskNickServ()
{
    // The subscription moves on to notices before the request is sent, so the answer finds the
    // page listening.
    Subscribe(Wait::Answer);
    SendRegister(m_pendingPassword);
}

// Each path settles the delivery: DeliverNext passes the message on to later receivers,
// EndDelivery keeps it from them. A new branch has to do one or the other.
LRESULT CPrefsNicknames::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    const DWORD type = message->m_type;
    if (type == C_imServicesDown::Type || type == C_imServicesUp::Type) {
        EnableServiceButtons(type == C_imServicesUp::Type ? TRUE : FALSE);
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    if (type == C_imNick::Type) {
        // Other nick changes arrive here too, so the new nick is compared with the wanted slot.
        // While waiting for Bob, a change to Bob2 is just passed on.
        if (m_registering && g_state.userPrefs &&
            static_cast<C_imNick*>(message)->m_newNick == g_state.userPrefs->m_Nickname[m_row])
            AskNickServ();
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    // Found by dynamic_cast and not by m_type, so a class derived from C_imServerNumeric is
    // accepted as well.
    if (auto* numeric = dynamic_cast<C_imServerNumeric*>(message); numeric && numeric->m_numeric == kNickInUse) {
        // The reply is kept from later receivers even if no registration is running any more.
        IRCNotifyList::EndDelivery(cursor, message);
        if (!m_registering)
            return 0;
        m_registering = false;
        m_pendingPassword.Empty();
        Subscribe(Wait::Nothing);
        MessageBox("That nickname couldn't be registered because it is currently in use.", kProblem,
                   MB_OK | MB_ICONWARNING);
        return 0;
    }
    if (type == C_imPrivateNotice::Type) {
        if (!TakeNotice(message->m_text))
            return IRCNotifyList::DeliverNext(cursor, message);
        IRCNotifyList::EndDelivery(cursor, message);
        return 0;
    }
    // Reached by a message type that Subscribe does not ask for, or by a numeric other than 433.
    // It is reported and still passed on.
    ReportBug(__FILE__, __LINE__);
    return IRCNotifyList::DeliverNext(cursor, message);
}

bool CPrefsNicknames::TakeNotice(const CString& received)
{
    const CString text = ServicesReplies::Plain(received);
    // Tested first, because m_registering is already false by the time the sync notice follows a
    // success. Other notices in between are passed on.
    if (m_expectSync) {
        if (!Has(text, "Next database sync is in"))
            return false;
        m_expectSync = false;
        Subscribe(Wait::Nothing);
        return true;
    }
    if (!m_registering)
        return false;
    if (SaysRegistered(text)) {
        m_registering = false;
        if (g_state.userPrefs)
            g_state.userPrefs->m_NickPassword[m_row] = m_pendingPassword;
        m_pendingPassword.Empty();
        // The subscription to NickServ's notices is left in place for the sync notice, and the
        // flag is set before the box opens because that notice may arrive while the box is up.
        m_expectSync = true;
        MessageBox("Nickname registered successfully.\n\nThe nickname's now yours; be warned that if you don't use it "
                   "for around a month (25 days at time of writing) it will become available for others again.",
                   "Nick registered OK", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    if (Has(text, "already registered")) {
        m_registering = false;
        m_pendingPassword.Empty();
        Subscribe(Wait::Nothing);
        MessageBox("That nickname could not be registered; it is already owned by somebody else. Choose another "
                   "nickname.",
                   kProblem, MB_OK | MB_ICONSTOP);
        return true;
    }
    // A result of 0 means the text was no demand to wait, and it falls through to the unknown
    // notices.
    if (const int seconds = SecondsToWait(text); seconds && m_retries < kMostRetries) {
        // Asked again once the nick is old enough; the wait for the answer starts over then.
        ++m_retries;
        // Without this the 20 second limit would run out in the middle of a 30 second wait and end
        // the registration.
        KillTimer(kAnswerTimer);
        // A demand for 30 seconds gives 30 * 1000 + 200 = 30200 ms; the extra 200 ms put the
        // repeat just past the limit.
        SetTimer(kRetryTimer, UINT(seconds) * 1000 + 200);
        return true;
    }
    // Some other word of NickServ's (a greeting on the nick change, say): it goes on to the main
    // window and the dialogue waits on for its answer.
    m_unknownNotice = true;
    return false;
}

void CPrefsNicknames::OnTimer(UINT_PTR id)
{
    // A window timer keeps firing until it is killed, so this makes both timers fire once.
    KillTimer(id);
    if (id == kRetryTimer) {
        // The registration may have ended during the wait, and then there is no password left to
        // send.
        if (m_registering) {
            SetTimer(kAnswerTimer, kAnswerMs);
            // SendRegister is enough here, because the subscription to NickServ's notices still
            // stands.
            SendRegister(m_pendingPassword);
        }
        return;
    }
    if (id != kAnswerTimer) {
        ReportBug(__FILE__, __LINE__);
        return;
    }
    // The outcomes in TakeNotice and the nick-in-use reply leave this timer running, so it can
    // still fire after the registration is over.
    if (!m_registering)
        return;
    m_registering = false;
    m_pendingPassword.Empty();
    Subscribe(Wait::Nothing);
    // The flag separates a NickServ that said something unrecognised from one that stayed silent.
    // A mere greeting sets it too, which is why the text leaves the result open.
    if (m_unknownNotice)
        MessageBox("Kestrin failed to understand a response from NickServ, probably because NickServ's messages have "
                   "changed since this version of Kestrin was released.\n\nYour nick may be registered or it may not; "
                   "please check with NickServ manually.",
                   kProblem, MB_OK | MB_ICONWARNING);
    else
        MessageBox("It's taking rather a long time to register your nickname; perhaps services is lagged.\n\nYou "
                   "should check later whether the nick is registered, and if not, try again.",
                   kProblem, MB_OK | MB_ICONSTOP);
}
