/*
 * Sends a REGISTER request to ChanServ and waits for the answer while the dialog stays open.
 * OnInitDialog asks for private notices from ChanServ, which then arrive through OnIrcNotify;
 * TakeNotice compares their text with known phrases and, on a match, shows a box and ends the
 * dialog. The m_sent flag, set by OnRegister, links the two halves: until then notices are passed
 * on unread. OnDestroy withdraws the request for notices.
 */
#include "dialogs/UnregisteredChannelDlg.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/ServicesHost.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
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
#include "windows/ChanWnd.h"
#include "windows/SwitchBarWnd.h"

namespace {

constexpr int kPriority = 20000;

using D = CUnregisteredChannelDlg;
// The description, password and Register button start disabled and are opened in OnInitDialog. In
// the password label "&&" shows as a single "&", because that label lacks SS_NOPREFIX.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 7, 7, 226, 18,
     "This channel is not registered. A channel operator can register it here; you become its founder.",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 7, 30, 100, 9, "Brief description", SS_LEFT},
    {"EDIT", D::kDescription, 7, 40, 226, 12, "", WS_TABSTOP | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 7, 57, 200, 9, "Password (make this up && write it down)", SS_LEFT},
    {"EDIT", D::kPassword, 7, 67, 120, 12, "", WS_TABSTOP | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL},
    {"BUTTON", D::kRegister, 127, 88, 50, 14, "Register", WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON},
    {"BUTTON", IDOK, 183, 88, 50, 14, "Close", WS_TABSTOP | BS_DEFPUSHBUTTON},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 240, 108,
                             "Unregistered channel", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CUnregisteredChannelDlg::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

using ServicesReplies::Has;

}  // namespace

BEGIN_MESSAGE_MAP(CUnregisteredChannelDlg, CDialog)
    ON_WM_DESTROY()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
    ON_BN_CLICKED(kRegister, OnRegister)
END_MESSAGE_MAP()

CUnregisteredChannelDlg::CUnregisteredChannelDlg(const CString& channel, bool withoutPassword, CWnd* parent)
    : CDialog(kTemplate, parent), m_channel(channel), m_withoutPassword(withoutPassword)
{
}

BOOL CUnregisteredChannelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    IRCAddress mask;
    mask.Parse(ServicesSenderMask("ChanServ"));
    IRCNotifyRequest::Add(C_imPrivateNotice::Type, this, IRCNotifyRequest::matchSender, kPriority, &mask, nullptr,
                          nullptr, 0);
    // Without a switch bar, or when no channel window is found, window is null and the controls
    // stay disabled, just as they do for a user who is not an operator.
    auto* window = g_switchBar ? dynamic_cast<CChanWnd*>(g_switchBar->FindChannelWindow(m_channel)) : nullptr;
    if (window && window->IsOp()) {
        for (int id : {int(kRegister), int(kDescription), int(kPassword)})
            GetDlgItem(id)->EnableWindow(TRUE);
    }
    // This has to follow the loop above, which would enable the password field again.
    if (m_withoutPassword)
        GetDlgItem(kPassword)->EnableWindow(FALSE);
    return TRUE;
}

void CUnregisteredChannelDlg::OnDestroy()
{
    // The request made in OnInitDialog carries a pointer to this dialog, so it is withdrawn while
    // the object still exists. The message is sent, not posted, so that it has been handled before
    // destruction goes on. The window test covers a network window that is already gone.
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
    CDialog::OnDestroy();
}

// Keeps both fields in members because TakeNotice needs the password later, when the answer
// arrives. For "#tea" with password "leaf" and description "Tea talk" the request reads "REGISTER
// #tea leaf Tea talk"; without a password it is "REGISTER #tea Tea talk". The description comes
// last because it may contain blanks.
void CUnregisteredChannelDlg::OnRegister()
{
    GetDlgItemText(kDescription, m_description);
    GetDlgItemText(kPassword, m_password);
    if (m_withoutPassword)
        SendIRCLine("PRIVMSG ChanServ :REGISTER " + m_channel + " " + m_description);
    else
        SendIRCLine("PRIVMSG ChanServ :REGISTER " + m_channel + " " + m_password + " " + m_description);
    // One request per dialog: the button stays disabled even if the answer matches none of the
    // known phrases, and the user then has to close the dialog by hand.
    GetDlgItem(kRegister)->EnableWindow(FALSE);
    m_sent = true;
}

// Each path hands the message on exactly once: DeliverNext lets other receivers see it,
// EndDelivery stops at this dialog. A notice that TakeNotice does not recognise must go on, or it
// would be lost to the others.
LRESULT CUnregisteredChannelDlg::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    if (message->m_type != C_imPrivateNotice::Type) {
        ReportBug(__FILE__, __LINE__);
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    if (!TakeNotice(message->m_text))
        return IRCNotifyList::DeliverNext(cursor, message);
    IRCNotifyList::EndDelivery(cursor, message);
    return 0;
}

bool CUnregisteredChannelDlg::TakeNotice(const CString& received)
{
    // Before Register nothing ChanServ says answers it: a refusal of another request (the
    // page's access query) must not close the dialog as if it were this one's.
    if (!m_sent)
        return false;
    const CString text = ServicesReplies::Plain(received);
    const char* caption = nullptr;
    const char* box = nullptr;
    UINT icon = MB_ICONWARNING;
    if (Has(text, "You must be using a registered nickname") || Has(text, "You must be logged into an account")) {
        caption = "Nickname not registered";
        box = "Before you can register a channel, you must register your nickname.\n\nYou can do that from the "
              "Prefs/Nicknames box.";
    } else if (Has(text, "You must be a channel operator")) {
        caption = "Not a channel operator";
        box = "You can't register a channel unless you are a channel operator there (your name is shown in bold type "
              "on the list).";
    } else if (Has(text, "already registered")) {
        // Tested before the success phrases, since "already registered under your account"
        // contains one of them and would otherwise be taken for a success.
        caption = "Channel already registered";
        box = "That channel is already registered.\n\nSomebody must have registered it just after you opened this "
              "dialog box.";
    } else if (Has(text, "successfully registered under your account") || Has(text, "registered under your account")) {
        // The password is stored only once ChanServ has confirmed it, so a refused request leaves
        // the preferences as they were. A registration without a password has nothing to store.
        if (g_state.userPrefs && !m_withoutPassword)
            g_state.userPrefs->SetChannelPassword(m_channel, m_password);
        caption = "Channel registered";
        box = "Channel registered successfully.\n\nAlthough Kestrin will keep track of the password for you, you should "
              "write it down right away, somewhere safe, in case your computer has problems and you need to reinstall "
              "Kestrin.";
        icon = MB_ICONINFORMATION;
    } else {
        // An unknown text leaves the dialog open and still waiting, as ChanServ may send further
        // notices.
        return false;
    }
    MessageBox(box, caption, MB_OK | icon);
    EndDialog(0);
    return true;
}
