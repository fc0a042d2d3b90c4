/*
 * Shows the server's WHOIS answer for one nick, built up one numeric reply at a time. Opening the
 * page subscribes and sends the query; OnIrcNotify picks out the replies about this nick, stores
 * each in a member and rewrites the controls. Numeric 318 ends the answer and the subscription.
 * The button subscribes afresh and asks again in a form that reaches the user's own server.
 * SignedOnText and WithoutMarker are helpers without state, and the NickServ page uses the latter
 * too.
 */
#include "dialogs/NickInfoWhois.h"

#include "base/Resource.h"
#include "base/Time.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "irc/IRCCase.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/imServerNumeric.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/Static.h"

#include <charconv>

namespace {

constexpr int kPriority = 20000;
constexpr DWORD kShownStyle = WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
// The boxes are disabled because they only display: WriteControls ticks them, the user cannot.
constexpr DWORD kFlagStyle = WS_DISABLED | BS_AUTOCHECKBOX;
// Times past the year 9999 are no sign-on time: the local-time reading has none for them.
constexpr long long kLatestTime = 253402300799LL;

using W = CNickInfoWhois;
const DialogItemTemplate kItems[] = {
    {"EDIT", W::kStatus, 6, 5, 242, 12, "", kShownStyle},
    {"STATIC", 0xFFFF, 6, 21, 50, 9, "Address", SS_LEFT},
    {"EDIT", W::kAddress, 58, 20, 190, 12, "", kShownStyle},
    {"STATIC", 0xFFFF, 6, 36, 50, 9, "Channels", SS_LEFT},
    {"EDIT", W::kChannels, 58, 35, 190, 12, "", kShownStyle},
    {"STATIC", 0xFFFF, 6, 51, 50, 9, "Server", SS_LEFT},
    {"EDIT", W::kServer, 58, 50, 190, 12, "", kShownStyle},
    {"STATIC", 0xFFFF, 6, 66, 50, 9, "Signed on", SS_LEFT},
    {"EDIT", W::kSignedOn, 58, 65, 190, 12, "", kShownStyle},
    {"STATIC", 0xFFFF, 6, 81, 50, 9, "Idle time", SS_LEFT},
    {"EDIT", W::kIdle, 58, 80, 120, 12, "", kShownStyle},
    {"BUTTON", W::kGetInfo, 182, 79, 66, 14, "Get this info", WS_TABSTOP | BS_PUSHBUTTON},
    {"BUTTON", W::kOperator, 6, 100, 70, 12, "IRC Operator", kFlagStyle},
    {"BUTTON", W::kHelper, 86, 100, 70, 12, "Helper", kFlagStyle},
    {"BUTTON", W::kAdmin, 166, 100, 70, 12, "Admin", kFlagStyle},
    {"BUTTON", W::kSa, 6, 115, 70, 12, "SA", kFlagStyle},
    {"BUTTON", W::kRegistered, 86, 115, 70, 12, "Registered", kFlagStyle},
    {"BUTTON", W::kCsop, 166, 115, 70, 12, "CSop", kFlagStyle},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 254, 134, "/whois", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CNickInfoWhois::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CNickInfoWhois, CPropertyPage)
    ON_WM_DESTROY()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
    ON_BN_CLICKED(kGetInfo, OnGetInfo)
END_MESSAGE_MAP()

CNickInfoWhois::CNickInfoWhois(const CString& nick) : CPropertyPage(kTemplate), m_nick(nick) {}

CNickInfoWhois::~CNickInfoWhois() = default;

CString CNickInfoWhois::SignedOnText(const CString& seconds)
{
    const std::string& text = seconds.str();
    long long value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number in range: "12x" fails because reading stops before its
    // end, and an overflowing number fails through error. Each failure gives an empty text, which
    // leaves the field blank.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > kLatestTime)
        return CString();
    return CTime(time_t(value)).Format("%A at %H:%M");
}

CString CNickInfoWhois::WithoutMarker(const CString& name)
{
    // "[ISabc]Bob" has its bracket at 6, so the result is "Bob". A name without the marker, or
    // with no closing bracket, comes back unchanged.
    if (name.Left(3) != "[IS")
        return name;
    const int close = name.Find(']');
    return close < 0 ? name : name.Mid(close + 1);
}

BOOL CNickInfoWhois::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_helper = m_operator = 0;
    WriteControls();
    Subscribe();
    SendIRCLine("WHOIS " + m_nick);
    return TRUE;
}

void CNickInfoWhois::OnDestroy()
{
    DropSubscriptions();
    CPropertyPage::OnDestroy();
}

void CNickInfoWhois::Subscribe()
{
    // The request names no sender and no numeric, so OnIrcNotify has to sort the replies by nick
    // and number itself.
    IRCNotifyRequest::Add(C_imServerNumeric::Type, this, 0, kPriority, nullptr, nullptr, nullptr, 0);
}

void CNickInfoWhois::DropSubscriptions()
{
    // Removes what was registered under this page's pointer; it can be called again when nothing
    // is left, as happens when the page closes after a finished WHOIS.
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
}

void CNickInfoWhois::OnGetInfo()
{
    // A second click while waiting would deliver every reply twice.
    DropSubscriptions();
    Subscribe();
    ReadControls();
    // Channel replies are appended, so the old list must go or it would appear twice; the other
    // texts are simply replaced. It is emptied after ReadControls, which would otherwise bring it
    // back from the edit.
    m_channels.Empty();
    WriteControls();
    // The first argument selects the server to ask. Giving the nick there reaches the server the
    // user is connected to, which knows the idle time.
    SendIRCLine("WHOIS " + m_nick + " " + m_nick);
}

void CNickInfoWhois::ReadControls()
{
    if (!m_hWnd)
        return;
    GetDlgItemText(kAddress, m_address);
    GetDlgItemText(kChannels, m_channels);
    GetDlgItemText(kIdle, m_idle);
    GetDlgItemText(kServer, m_server);
    GetDlgItemText(kSignedOn, m_signedOn);
    GetDlgItemText(kStatus, m_status);
}

void CNickInfoWhois::WriteControls()
{
    if (!m_hWnd)
        return;
    SetDlgItemText(kAddress, m_address);
    SetDlgItemText(kChannels, m_channels);
    SetDlgItemText(kIdle, m_idle);
    SetDlgItemText(kServer, m_server);
    SetDlgItemText(kSignedOn, m_signedOn);
    SetDlgItemText(kStatus, m_status);
    CheckDlgButton(kHelper, m_helper);
    CheckDlgButton(kOperator, m_operator);
    CheckDlgButton(kAdmin, m_admin);
    CheckDlgButton(kCsop, m_csop);
    CheckDlgButton(kRegistered, m_registered);
    CheckDlgButton(kSa, m_sa);
}

LRESULT CNickInfoWhois::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    auto* reply = dynamic_cast<C_imServerNumeric*>(message);
    // The subscription asks for numerics only, so any other message is reported as a bug and
    // passed on.
    if (!reply) {
        ReportBug(__FILE__, __LINE__);
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    const CString* p = reply->m_replyParams;
    // Another window's nick (its WHOIS or the More page's "no such nick") is not this page's.
    if (!IRCEqualNoCase(p[0].view(), m_nick.view()))
        return IRCNotifyList::DeliverNext(cursor, message);
    ReadControls();
    switch (reply->m_numeric) {
    case 307: m_registered = 1; break;
    case 308: m_admin = 1; break;
    case 309: m_sa = 1; break;
    case 310: m_helper = 1; break;
    case 311:
        // Joins user and host: "bob" and "example" become "bob@example". The reply's text is the
        // real name, which serves as the status.
        m_address = p[1] + "@" + p[2];
        m_status = WithoutMarker(reply->m_replyText);
        break;
    case 312: m_server = p[1]; break;
    case 313: m_operator = 1; break;
    case 317:
        // A missing idle time leaves the field blank; "42" becomes "42 seconds".
        m_idle = p[1].IsEmpty() ? CString() : p[1] + " seconds";
        m_signedOn = SignedOnText(p[2]);
        break;
    case 318:
        // The answer is complete. Nothing needs writing, since each earlier reply has already
        // updated the controls.
        DropSubscriptions();
        IRCNotifyList::EndDelivery(cursor, message);
        return 0;
    // A long channel list can come in several replies, so each adds to the text.
    case 319: m_channels += reply->m_replyText; break;
    case 401: m_status = "(Not currently online)"; break;
    case 999: m_csop = 1; break;
    // Other numerics about this nick go on to the next receiver and leave the page untouched.
    default: return IRCNotifyList::DeliverNext(cursor, message);
    }
    WriteControls();
    IRCNotifyList::EndDelivery(cursor, message);
    return 0;
}
