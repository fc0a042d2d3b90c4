/*
 * Fills a page with a user's personal details, which can be answered in two ways. Opening it sends
 * a CTCP request to the nick, claims the global g_userInfoPage and subscribes to the server's
 * numeric 401. SetUserInfo puts arriving details into the edits, while OnIrcNotify turns a 401 for
 * this nick into an offline note. Closing the page withdraws both the subscription and the claim.
 */
#include "dialogs/NickInfoUserinfo.h"

#include "base/Clock.h"
#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "irc/IRCCase.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/imServerNumeric.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/Static.h"
#include "ui/WinApp.h"

namespace {

constexpr int kPriority = 20000;
constexpr int kNoSuchNick = 401;
constexpr DWORD kShownStyle = WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;

using U = CNickInfoUserinfo;
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 6, 6, 40, 9, "Name", SS_LEFT},
    {"EDIT", U::kName, 50, 5, 198, 12, "", kShownStyle},
    {"STATIC", 0xFFFF, 6, 21, 40, 9, "Email", SS_LEFT},
    {"EDIT", U::kEmail, 50, 20, 198, 12, "", kShownStyle},
    {"STATIC", 0xFFFF, 6, 36, 40, 9, "Age", SS_LEFT},
    {"EDIT", U::kAge, 50, 35, 60, 12, "", kShownStyle},
    {"STATIC", 0xFFFF, 130, 36, 30, 9, "Sex", SS_LEFT},
    {"EDIT", U::kSex, 162, 35, 86, 12, "", kShownStyle},
    {"STATIC", 0xFFFF, 6, 51, 40, 9, "Place", SS_LEFT},
    {"EDIT", U::kPlace, 50, 50, 198, 12, "", kShownStyle},
    {"EDIT", U::kDescription, 6, 66, 242, 62, "", WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 254, 134, "More [Kestrin users only]", "MS Sans Serif", 8,
                             kItems};

const ResourceEntry kResources[] = {DialogResource(CNickInfoUserinfo::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CNickInfoUserinfo, CPropertyPage)
    ON_WM_DESTROY()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
END_MESSAGE_MAP()

CNickInfoUserinfo::CNickInfoUserinfo(const CString& nick) : CPropertyPage(kTemplate), m_nick(nick) {}

CNickInfoUserinfo::~CNickInfoUserinfo()
{
    // A second call after OnDestroy does nothing, as Forget clears the pointer only while it still
    // names this page.
    Forget();
}

BOOL CNickInfoUserinfo::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The \x01 bytes at both ends mark the text as CTCP. The escape stops before the P because
    // that is no hexadecimal digit; a command starting with A to F would be swallowed into it.
    SendIRCLine("PRIVMSG " + m_nick + " :\x01PWUSERINFO\x01");
    g_userInfoRequestTime = GetTickCount64();
    // There is one claim for the whole program, so opening another page takes it from this one.
    g_userInfoPage = this;
    IRCNotifyRequest::Add(C_imServerNumeric::Type, this, IRCNotifyRequest::matchNumeric, kPriority, nullptr, nullptr,
                          nullptr, kNoSuchNick);
    return TRUE;
}

void CNickInfoUserinfo::Forget()
{
    // A newer page may wait for its own answer: only this page's claim goes.
    if (g_userInfoPage == this)
        g_userInfoPage = nullptr;
}

void CNickInfoUserinfo::OnDestroy()
{
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
    Forget();
    CPropertyPage::OnDestroy();
}

void CNickInfoUserinfo::SetUserInfo(const CString (&fields)[FieldCount])
{
    // Details that arrive without a window to show them are dropped.
    if (!m_hWnd)
        return;
    // The ids must stand in the order of the incoming fields: fields[0] goes to kAge and fields[3]
    // to kName.
    const int ids[FieldCount] = {kAge, kDescription, kEmail, kName, kPlace, kSex};
    for (int i = 0; i < FieldCount; ++i)
        SetDlgItemText(ids[i], fields[i]);
}

LRESULT CNickInfoUserinfo::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    CString name;
    // The name edit doubles as the state: once it holds a name or the offline note, a later 401 is
    // passed on and does not overwrite it.
    GetDlgItemText(kName, name);
    auto* reply = dynamic_cast<C_imServerNumeric*>(message);
    // Only the server's "no such nick" for this page's nick tells that it is offline.
    if (!reply || !name.IsEmpty() || !IRCEqualNoCase(reply->m_replyParams[0].view(), m_nick.view()))
        return IRCNotifyList::DeliverNext(cursor, message);
    SetDlgItemText(kName, "(Not currently online)");
    IRCNotifyList::EndDelivery(cursor, message);
    return 0;
}
