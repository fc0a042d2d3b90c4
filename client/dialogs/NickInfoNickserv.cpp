/*
 * Runs a page that queries NickServ about one nick and turns its notices into fields. Opening the
 * page subscribes to NickServ's notices, sends the request and starts a timer; OnIrcNotify then
 * passes each notice to TakeNotice, which updates the members and writes them to the controls. The
 * end line or the timer leads to EndOfInfo, which unlocks the editing controls for the user's own
 * nick. A password change subscribes again and waits under its own flag and timer. Both waits
 * share one subscription, so the code that ends one has to consider the other.
 */
#include "dialogs/NickInfoNickserv.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/ServicesHost.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "dialogs/NickInfoWhois.h"
#include "dialogs/NickRegisterDlg.h"
#include "dialogs/StringRequestDlg.h"
#include "irc/IRCAddress.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/ServicesReplies.h"
#include "irc/imPrivateNotice.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"
#include "ui/WinApp.h"
#include "windows/OpenUrl.h"

namespace {

constexpr int kPriority = 20000;
constexpr DWORD kShownStyle = WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
// The edits start read-only and the buttons disabled; EndOfInfo releases them only for a nick the
// user owns and is using.
constexpr DWORD kEditStyle = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kButtonStyle = WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON;

using N = CNickInfoNickserv;
const DialogItemTemplate kItems[] = {
    {"EDIT", N::kStatus, 6, 5, 242, 12, "", kShownStyle},
    {"STATIC", 0xFFFF, 6, 21, 60, 9, "Registered", SS_LEFT},
    {"EDIT", N::kRegistered, 70, 20, 178, 12, "", kShownStyle},
    {"STATIC", 0xFFFF, 6, 36, 60, 9, "Last seen", SS_LEFT},
    {"EDIT", N::kSeenAddress, 70, 35, 178, 12, "", kShownStyle},
    {"EDIT", N::kSeenTime, 70, 50, 178, 12, "", kShownStyle},
    {"STATIC", 0xFFFF, 6, 67, 60, 9, "Web site", SS_LEFT},
    {"EDIT", N::kUrl, 70, 66, 120, 12, "", kEditStyle},
    {"BUTTON", N::kGo, 194, 65, 22, 14, "Go", kButtonStyle},
    {"BUTTON", N::kSetUrl, 220, 65, 28, 14, "Set", kButtonStyle},
    {"STATIC", 0xFFFF, 6, 84, 60, 9, "Nick kill", SS_LEFT},
    {"BUTTON", N::kKillOff, 70, 83, 40, 12, "Off", WS_GROUP | WS_TABSTOP | WS_DISABLED | BS_AUTORADIOBUTTON},
    {"BUTTON", N::kKillOn, 114, 83, 40, 12, "On", WS_DISABLED | BS_AUTORADIOBUTTON},
    {"BUTTON", N::kSetKill, 220, 82, 28, 14, "Set", kButtonStyle},
    {"STATIC", 0xFFFF, 6, 101, 60, 9, "Memos", SS_LEFT | WS_GROUP},
    {"BUTTON", N::kForward, 70, 100, 28, 12, "To", WS_TABSTOP | WS_DISABLED | BS_AUTOCHECKBOX},
    {"EDIT", N::kForwardNick, 100, 100, 90, 12, "", kEditStyle},
    {"BUTTON", N::kSetForward, 220, 99, 28, 14, "Set", kButtonStyle},
    {"BUTTON", N::kChangePassword, 6, 116, 80, 14, "Change password...", kButtonStyle},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 254, 134, "NickServ", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CNickInfoNickserv::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

using ServicesReplies::Has;

}  // namespace

BEGIN_MESSAGE_MAP(CNickInfoNickserv, CPropertyPage)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
    ON_BN_CLICKED(kSetUrl, OnSetUrl)
    ON_BN_CLICKED(kSetKill, OnSetKill)
    ON_BN_CLICKED(kSetForward, OnSetForward)
    ON_BN_CLICKED(kChangePassword, OnChangePassword)
    ON_BN_CLICKED(kGo, OnGoUrl)
    ON_EN_CHANGE(kForwardNick, OnForwardChange)
END_MESSAGE_MAP()

CNickInfoNickserv::CNickInfoNickserv(const CString& nick) : CPropertyPage(kTemplate), m_nick(nick) {}

CNickInfoNickserv::~CNickInfoNickserv() = default;

BOOL CNickInfoNickserv::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetWindowText(m_nick + " Nickname Information");
    Subscribe();
    SendIRCLine("PRIVMSG " + ServicesAddress("NickServ") + " :info " + m_nick);
    m_infoRunning = true;
    // The first answer gets the long wait of 20 seconds; each notice taken after that restarts the
    // same timer with the short one.
    SetTimer(kQuietTimer, kAnswerMs);
    // WriteControls skips a negative m_kill, so 0 is put in for this one call to show Off checked,
    // and -1 (not known) comes back afterwards.
    m_kill = 0;
    WriteControls();
    m_kill = -1;
    return TRUE;
}

void CNickInfoNickserv::OnDestroy()
{
    // The requests are registered under this page's pointer, so they must be gone before the page
    // is.
    DropSubscriptions();
    CPropertyPage::OnDestroy();
}

void CNickInfoNickserv::Subscribe()
{
    // Dropping first keeps one request at a time: the password button can be used again while an
    // earlier change still waits, and a second request would deliver each notice twice.
    DropSubscriptions();
    IRCAddress mask;
    mask.Parse(ServicesSenderMask("NickServ"));
    IRCNotifyRequest::Add(C_imPrivateNotice::Type, this, IRCNotifyRequest::matchSender, kPriority, &mask, nullptr,
                          nullptr, 0);
}

void CNickInfoNickserv::DropSubscriptions()
{
    // The removal goes by the page's pointer, and SendMessage returns only when the network window
    // has handled it. Without that window there is nobody to ask.
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
}

void CNickInfoNickserv::Enable(int id, BOOL on)
{
    if (CWnd* item = GetDlgItem(id))
        item->EnableWindow(on);
}

void CNickInfoNickserv::ReadControls()
{
    if (!m_hWnd)
        return;
    GetDlgItemText(kUrl, m_url);
    GetDlgItemText(kForwardNick, m_forwardNick);
    // When neither radio button is checked, m_kill keeps the value it had.
    m_kill = IsDlgButtonChecked(kKillOn) ? 1 : IsDlgButtonChecked(kKillOff) ? 0 : m_kill;
    m_forward = IsDlgButtonChecked(kForward) ? 1 : 0;
}

void CNickInfoNickserv::WriteControls()
{
    if (!m_hWnd)
        return;
    SetDlgItemText(kStatus, m_status);
    SetDlgItemText(kRegistered, m_registered);
    SetDlgItemText(kSeenAddress, m_seenAddress);
    SetDlgItemText(kSeenTime, m_seenTime);
    SetDlgItemText(kUrl, m_url);
    SetDlgItemText(kForwardNick, m_forwardNick);
    if (m_kill >= 0)
        CheckRadioButton(kKillOff, kKillOn, m_kill ? kKillOn : kKillOff);
    CheckDlgButton(kForward, m_forward);
}

// Reached from NickServ's end line and from the quiet timer alike, so it must not rely on any
// particular field having arrived.
void CNickInfoNickserv::EndOfInfo()
{
    m_infoRunning = false;
    KillTimer(kQuietTimer);
    // A password change still needs the same subscription for its answer.
    if (!m_changingPassword)
        DropSubscriptions();
    // Nothing has told of nick kill by now, so not known becomes off.
    if (m_kill == -1)
        m_kill = 0;
    WriteControls();
    if (!g_state.userPrefs)
        return;
    // A slot unlocks the page only when it names this nick, holds a password for it, and the nick
    // is the one in use now. Looking up somebody else, or one's own second nick while using the
    // first, leaves the page read-only.
    for (int slot = 0; slot < 3; ++slot) {
        if (g_state.userPrefs->m_Nickname[slot].CompareNoCase(m_nick) != 0 ||
            g_state.userPrefs->m_NickPassword[slot].IsEmpty() || g_state.currentNick.CompareNoCase(m_nick) != 0)
            continue;
        for (int id : {kSetUrl, kSetKill, kSetForward, kChangePassword, kKillOff, kKillOn, kForward})
            Enable(id, TRUE);
        for (int id : {kUrl, kForwardNick})
            static_cast<CEdit*>(GetDlgItem(id))->SetReadOnly(FALSE);
        break;
    }
}

LRESULT CNickInfoNickserv::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    // Every path from here hands the delivery on once: DeliverNext for what the page does not
    // take, EndDelivery for what it does.
    if (message->m_type != C_imPrivateNotice::Type) {
        ReportBug(__FILE__, __LINE__);
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    // Text the user has typed is fetched first, because TakeNotice may end in WriteControls, which
    // would put the older member values over it.
    ReadControls();
    if (!TakeNotice(message->m_text))
        return IRCNotifyList::DeliverNext(cursor, message);
    IRCNotifyList::EndDelivery(cursor, message);
    return 0;
}

bool CNickInfoNickserv::TakeNotice(const CString& received)
{
    const CString text = ServicesReplies::Plain(received);
    // The password answer is looked for first; a notice that is neither of its outcomes falls
    // through to the INFO reading below.
    if (m_changingPassword) {
        if (Has(text, "Password changed.") || (Has(text, "Password for ") && Has(text, " changed"))) {
            m_changingPassword = false;
            KillTimer(kPasswordTimer);
            DropSubscriptions();
            bool stored = false;
            // The stored password changes only now that NickServ has confirmed it, and only in the
            // first slot with this nick. Without preferences or a matching slot nothing is stored,
            // and that is reported.
            for (int slot = 0; g_state.userPrefs && slot < 3 && !stored; ++slot)
                if (g_state.userPrefs->m_Nickname[slot].CompareNoCase(m_nick) == 0) {
                    g_state.userPrefs->m_NickPassword[slot] = m_newPassword;
                    stored = true;
                }
            if (!stored)
                ReportBug(__FILE__, __LINE__);
            return true;
        }
        if (Has(text, "Access denied")) {
            // The wait is closed before the box opens, since the box runs a message loop in which
            // the timer or another notice could arrive. The slot still holds the old password.
            m_changingPassword = false;
            KillTimer(kPasswordTimer);
            DropSubscriptions();
            MessageBox("Unfortunately it wasn't possible to change your password. The old password remains.\n\nIf this "
                       "is causing problems, you'd better sort it out using manual NickServ commands.",
                       "Problem changing password", MB_OK | MB_ICONWARNING);
            return true;
        }
    }
    // Once INFO has ended, further notices are left to the other receivers.
    if (!m_infoRunning)
        return false;
    // This ending bypasses EndOfInfo, so the editing controls stay locked for a nick without
    // registration.
    if (Has(text, "not registered") || Has(text, "isn't registered")) {
        m_status = "(Nick not registered)";
        m_seenAddress = "See /whois for";
        m_seenTime = "available info";
        WriteControls();
        m_infoRunning = false;
        KillTimer(kQuietTimer);
        DropSubscriptions();
        return true;
    }
    if (Has(text, "End of Info")) {
        EndOfInfo();
        return true;
    }
    bool taken = true;
    CString key, value;
    // These lines change no field but still count as taken: they are kept from the other receivers
    // and restart the quiet timer.
    if (Has(text, "(Currently on IRC)") || Has(text, "Time now") || Has(text, "is currently online")) {
        // Nothing to show.
    } else if (Has(text, "Memos forward to: ")) {
        // The nick stands in bold: what precedes the first bold code.
        m_forward = 1;
        CString after = received.Mid(received.Find(':') + 1);
        after.TrimLeft();
        const int bold = after.Find('\x02');
        m_forwardNick = bold < 0 ? CString() : after.Left(bold);
    } else if (text.Left(4) == "*** " && Has(text, " is ")) {
        // Takes what follows the first " is ": in "*** Bob is Robert" it stands at 7, so the text
        // from 11 on, "Robert", becomes the status.
        m_status = CNickInfoWhois::WithoutMarker(text.Mid(text.Find(" is ") + 4));
    } else if (ServicesReplies::InfoField(text, key, value)) {
        // Bots word the same field differently, hence the paired keys. A field with an unknown key
        // changes nothing but is still taken.
        if (key == "URL") {
            m_url = value;
            // Go depends only on a web site being given, so it works for other people's nicks too.
            Enable(kGo, !value.IsEmpty());
        } else if (key == "Last seen address" || key == "Online from") {
            m_seenAddress = value;
        } else if (key == "Last seen time" || key == "Last seen") {
            m_seenTime = value;
        } else if (key == "Time registered" || key == "Registered") {
            m_registered = value;
        } else if (key == "Options") {
            // The option can only switch nick kill on; its absence leaves m_kill alone.
            if (Has(value, "Protection") || Has(value, "Kill"))
                m_kill = 1;
        } else if (Has(text, "nick kill enforce")) {
            m_kill = 1;
        }
    } else if (Has(text, "nick kill enforce")) {
        m_kill = 1;
    } else if (text.Left(m_nick.GetLength() + 4).CompareNoCase(m_nick + " is ") == 0) {
        // The same sentence without the stars: for the nick "Bob" the first 3 + 4 = 7 characters
        // are compared with "Bob is ", and the rest is the status.
        m_status = CNickInfoWhois::WithoutMarker(text.Mid(m_nick.GetLength() + 4));
    } else {
        // An unknown line does not restart the quiet timer, so unrelated notices cannot prolong
        // the wait.
        taken = false;
    }
    if (!taken)
        return false;
    WriteControls();
    // Setting a timer with the same id replaces it, so the 3 seconds count from the latest line
    // taken: if that comes after 2 seconds, INFO ends at about 5.
    SetTimer(kQuietTimer, kQuietMs);
    return true;
}

void CNickInfoNickserv::OnSetUrl()
{
    ReadControls();
    SendIRCLine("PRIVMSG NickServ :set url " + m_url);
}

void CNickInfoNickserv::OnSetKill()
{
    ReadControls();
    SendIRCLine(m_kill != 0 ? "PRIVMSG NickServ :set kill on" : "PRIVMSG NickServ :set kill off");
}

void CNickInfoNickserv::OnSetForward()
{
    ReadControls();
    if (!m_forward) {
        // With the box unticked a dash goes out in place of a nick; whatever the edit holds is
        // ignored and no password is asked for.
        SendIRCLine("PRIVMSG MemoServ :set forward -");
        return;
    }
    CStringRequestDlg ask("Set forward", "Enter the password for the nickname you are forwarding memos to.", this);
    // The page may be destroyed while the modal dialog runs, so its window is checked before
    // anything is sent.
    if (ask.DoModal() != IDOK || !::IsWindow(m_hWnd))
        return;
    SendIRCLine("PRIVMSG MemoServ :set forward " + m_forwardNick + " " + ask.m_answer);
}

void CNickInfoNickserv::OnChangePassword()
{
    CNickRegisterDlg dialog(this);
    if (dialog.DoModal() != IDOK || !::IsWindow(m_hWnd))
        return;
    // The new password and the flag are set before the command goes out, because TakeNotice needs
    // both to recognise the answer and store the password.
    m_newPassword = dialog.m_password;
    m_changingPassword = true;
    Subscribe();
    SendIRCLine("PRIVMSG NickServ :set passwd " + m_newPassword);
    // NickServ may never say: the wait ends, and its words (if any) go to the main window.
    SetTimer(kPasswordTimer, kAnswerMs);
}

void CNickInfoNickserv::OnGoUrl()
{
    ReadControls();
    OpenNetworkUrl(m_url);
}

void CNickInfoNickserv::OnForwardChange()
{
    ReadControls();
    // The tick follows the text: typing a nick sets it, and emptying the edit clears it.
    m_forward = m_forwardNick.IsEmpty() ? 0 : 1;
    CheckDlgButton(kForward, m_forward);
}

void CNickInfoNickserv::OnTimer(UINT_PTR id)
{
    // Window timers repeat until killed; this makes each wait fire once.
    KillTimer(id);
    if (id == kQuietTimer && m_infoRunning)
        EndOfInfo();
    if (id == kPasswordTimer && m_changingPassword) {
        m_changingPassword = false;
        // While INFO still runs, its notices come through the same subscription, so that must
        // stay.
        if (!m_infoRunning)
            DropSubscriptions();
    }
}
