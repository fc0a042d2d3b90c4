/*
 * Shows a server's channel list that arrives one reply at a time. OnSearch takes the fields,
 * registers the page for three numerics and sends LIST; the replies come back through OnIrcNotify,
 * where RowFor decides which become rows, until the end numeric. The disabled Search button
 * doubles as the sign that a listing is running. The requests are registered with this page's
 * pointer, so they are removed when the listing ends, the page is left or its window is destroyed.
 */
#include "dialogs/JoinAll.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/NetworkControl.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "dialogs/JoinWindow.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyDelivery.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/imServerNumeric.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Static.h"
#include "windows/OneShotDialog.h"

#include <cstdlib>

namespace {

constexpr UINT kTemplate = 233;
constexpr int kHelp = 1002;
constexpr UINT kTip = 61229;
constexpr int kListStart = 321;
constexpr int kListEntry = 322;
constexpr int kListEnd = 323;

// WS_GROUP on the first radio button and on the filter edit encloses the two radio buttons, so
// they exclude each other and DDX_Radio numbers them 0 and 1. The buttons that need a channel
// start disabled, as the list starts empty.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 10, 4, 70, 9, "Channel name", SS_LEFT},
    {"STATIC", 0xFFFF, 85, 4, 150, 9, "Topic", SS_LEFT},
    {"STATIC", 0xFFFF, 285, 4, 40, 9, "People", SS_LEFT},
    {"LISTBOX", CJoinAll::kList, 8, 14, 328, 104, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS},
    {"BUTTON", 0xFFFF, 8, 122, 240, 60, "Search options", BS_GROUPBOX},
    {"BUTTON", CJoinAll::kAllNames, 16, 134, 70, 10, "All names", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {"BUTTON", CJoinAll::kNamesIncluding, 16, 148, 70, 10, "Names including:", BS_AUTORADIOBUTTON},
    {"EDIT", CJoinAll::kFilter, 90, 146, 150, 12, "", WS_TABSTOP | WS_GROUP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 16, 166, 60, 9, "Minimum people", SS_LEFT},
    {"EDIT", CJoinAll::kMinimum, 78, 164, 40, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 130, 166, 60, 9, "Maximum people", SS_LEFT},
    {"EDIT", CJoinAll::kMaximum, 192, 164, 40, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", CJoinAll::kSearch, 256, 126, 80, 14, "Search", WS_TABSTOP},
    {"BUTTON", CJoinAll::kAdd, 256, 144, 80, 14, "Add to favourites", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", CJoinAll::kWho, 256, 162, 80, 14, "Who's there?", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", CJoinAll::kJoin, 8, 186, 90, 14, "Join selected channel", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", kHelp, 322, 186, 14, 13, "IDD_PAGE_JOIN_ALL", WS_TABSTOP | BS_OWNERDRAW},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "All channels", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
// Registers the template under its number during static initialisation, before a page can be
// constructed with it. It must stay below kResources, which it reads.
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CJoinAll, CPropertyPage)
    ON_BN_CLICKED(CJoinAll::kSearch, OnSearch)
    ON_LBN_SELCHANGE(CJoinAll::kList, OnSelChange)
    ON_BN_CLICKED(CJoinAll::kAdd, OnAdd)
    ON_BN_CLICKED(CJoinAll::kWho, OnWho)
    ON_BN_CLICKED(CJoinAll::kJoin, OnJoin)
    ON_WM_DESTROY()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
END_MESSAGE_MAP()

CJoinAll::CJoinAll() : CPropertyPage(kTemplate) {}

// Moves the fields to and from the members. Each DDV check directly follows the DDX_Text of its
// own field, because a failed check puts the focus back on the control exchanged last.
void CJoinAll::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kHelp, m_help);
    DDX_Control(dx, kList, m_list);
    DDX_Text(dx, kMaximum, m_maximum);
    DDV_MinMaxInt(dx, m_maximum, 1, 1000);
    DDX_Text(dx, kMinimum, m_minimum);
    DDV_MinMaxInt(dx, m_minimum, 0, 1000);
    DDX_Text(dx, kFilter, m_filter);
    DDX_Radio(dx, kAllNames, m_filterChoice);
}

// A version of 4 gives 40, which is below 45, and 5 gives 50, which passes. Without a network
// control the answer is FALSE and a search uses the plain LIST.
BOOL CJoinAll::RangedListSupported()
{
    // The number is whole: "dal4.5" reads as 4.
    return g_networkControl && g_networkControl->m_servicesVersion * 10 >= 45;
}

BOOL CJoinAll::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    COneShotDialog tip(kTip, this);
    tip.DoModal();
    // The stops match the captions at x 10, 85 and 285: 85 - 10 = 75 and 285 - 10 = 275.
    const int stops[] = {75, 275};
    m_list.SetTabStops(2, stops);
    return TRUE;
}

BOOL CJoinAll::OnKillActive()
{
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    // The requests go first, so that replies still under way no longer reach the page. The button
    // must be tested before it is enabled below, since its state is the only record of a running
    // listing.
    RemoveRequests();
    // A server that took a ranged request is told to stop sending the rest.
    if (!GetDlgItem(kSearch)->IsWindowEnabled() && RangedListSupported())
        SendIRCLine("LIST >999");
    GetDlgItem(kSearch)->EnableWindow(TRUE);
    return TRUE;
}

void CJoinAll::OnDestroy()
{
    // Done while the window still exists, so that no request outlives it.
    RemoveRequests();
    CPropertyPage::OnDestroy();
}

void CJoinAll::RemoveRequests()
{
    // IsWindow covers a network window that is not there. SendMessage returns only after the
    // request has been handled, so callers may go on to destroy the page.
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
}

void CJoinAll::OnSearch()
{
    // Input that fails the range checks stops the search here, with the old rows still in the
    // list.
    if (!UpdateData(TRUE))
        return;
    m_list.ResetContent();
    // Emptying the list from code sends no LBN_SELCHANGE, so the buttons are updated by hand.
    UpdateButtons();
    GetDlgItem(kSearch)->EnableWindow(FALSE);
    // The requests are in place before LIST is sent, so the first reply already finds them.
    for (int numeric : {kListEntry, kListEnd, kListStart})
        IRCNotifyRequest::Add(C_imServerNumeric::Type, this, IRCNotifyRequest::matchNumeric, CJoinWindow::kPriority,
                              nullptr, nullptr, nullptr, numeric);
    if (RangedListSupported()) {
        CString line;
        line.Format("LIST >%i <%i *%s*", m_minimum, m_maximum, static_cast<const char*>(m_filter));
        SendIRCLine(line);
    } else {
        SendIRCLine("LIST");
    }
}

// Applies the rules in turn, each returning an empty string to drop the channel. With limits 10
// and 50, choice 1 and filter "Help", a reply for "#HelpDesk" with 25 people passes: "#helpdesk"
// contains "help", and the row is "#HelpDesk", the topic and 25, separated by tabs. Comparison
// uses lower-case copies, so the row keeps the server's spelling.
CString CJoinAll::RowFor(const C_imServerNumeric& reply) const
{
    const CString& channel = reply.m_replyParams[0];
    const int people = std::atoi(reply.m_replyParams[1]);
    // Both limits are inclusive, and they are applied here for a ranged listing as well, so a
    // plain LIST obeys them too.
    if (people < m_minimum || people > m_maximum)
        return CString();
    CString name = channel;
    name.MakeLower();
    if (g_state.userPrefs && g_state.userPrefs->m_SkipXRatedChannels
        && (name.Find("sex") >= 0 || name.Find("fuck") >= 0))
        return CString();
    if (name.Find('!') >= 0)
        return CString();
    if (m_filterChoice == 1) {
        CString filter = m_filter;
        filter.MakeLower();
        CString topic = reply.m_replyText;
        topic.MakeLower();
        if (name.Find(filter) < 0 && topic.Find(filter) < 0)
            return CString();
    }
    CString row;
    row.Format("%s\t%s\t%i", static_cast<const char*>(channel), static_cast<const char*>(reply.m_replyText), people);
    return row;
}

LRESULT CJoinAll::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    // Only server numerics were asked for. Another type is reported and passed on to the next
    // receiver, whereas a numeric ends its delivery here.
    if (message->m_type != C_imServerNumeric::Type) {
        ReportBug("JoinAll", 1);
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    const auto& reply = *static_cast<const C_imServerNumeric*>(message);
    if (reply.m_numeric == kListEntry) {
        if (const CString row = RowFor(reply); !row.IsEmpty())
            m_list.AddTabbedString(row);
    } else if (reply.m_numeric == kListEnd) {
        // The end numeric closes the search: the requests go and the button, disabled since
        // OnSearch, allows a new one.
        RemoveRequests();
        GetDlgItem(kSearch)->EnableWindow(TRUE);
    } else if (reply.m_numeric != kListStart) {
        ReportBug("JoinAll", 2);
    }
    IRCNotifyList::EndDelivery(cursor, message);
    return 0;
}

void CJoinAll::UpdateButtons()
{
    // GetCurSel is negative when no row is selected, so row 0 counts as a selection.
    const BOOL selected = m_list.GetCurSel() >= 0;
    for (int id : {kAdd, kWho, kJoin})
        GetDlgItem(id)->EnableWindow(selected);
}

void CJoinAll::OnSelChange()
{
    UpdateButtons();
}

void CJoinAll::OnAdd()
{
    if (const CString channel = CJoinWindow::SelectedChannel(m_list); !channel.IsEmpty())
        CJoinWindow::AddToFavourites(*this, channel);
}

void CJoinAll::OnWho()
{
    // No test for an empty name here, unlike OnAdd and OnJoin; the button is enabled only while a
    // row is selected.
    CJoinWindow::AskWho(CJoinWindow::SelectedChannel(m_list));
}

void CJoinAll::OnJoin()
{
    if (const CString channel = CJoinWindow::SelectedChannel(m_list); !channel.IsEmpty())
        CJoinWindow::Join(channel);
}
