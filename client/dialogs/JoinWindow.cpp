/*
 * Hosts the four channel pages in one sheet and gives them shared helpers for joining, keeping
 * favourites and reading list rows. A names query runs through ShowNames, which subscribes to two
 * numerics and sends NAMES; OnIrcNotify then gathers the replies in m_names and shows them at the
 * end numeric. The global g_joinWindow lets the static AskWho reach the open window. Subscriptions
 * are dropped when a list ends and when the window is destroyed.
 */
#include "dialogs/JoinWindow.h"

#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "dialogs/Favourites.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyDelivery.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/imServerNumeric.h"
#include "ui/Cursor.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "windows/OneWindow.h"
#include "windows/ChildPlacement.h"

CJoinWindow* g_joinWindow = nullptr;

namespace {

constexpr int kLargeIcon = 186;
constexpr int kSmallIcon = 187;
constexpr int kNamesReply = 353;
constexpr int kEndOfNames = 366;

}  // namespace

BEGIN_MESSAGE_MAP(CJoinWindow, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
END_MESSAGE_MAP()

CJoinWindow::CJoinWindow() : m_sheet("Join channel", AfxGetMainWnd())
{
    g_joinWindow = this;
}

CJoinWindow::~CJoinWindow()
{
    // The favourites edited here reach the registry now.
    if (g_state.userPrefs)
        g_state.userPrefs->Save();
    // Cleared only when it still points here, so destroying an older window cannot wipe the
    // pointer to a newer one.
    if (g_joinWindow == this)
        g_joinWindow = nullptr;
}

BOOL CJoinWindow::Create()
{
    return CMDIChildWnd::Create(nullptr, "Join channel", PLUMWND_FIXED_VISIBLE, rectDefault, nullptr);
}

void CJoinWindow::Open()
{
    OpenOneWindow(g_joinWindow);
}

// For "#plum\t12\tFruit" the tab is found at 5, so the first five characters, "#plum", are
// returned. A row without a tab is returned whole.
CString CJoinWindow::RowChannel(const CString& row)
{
    const int tab = row.Find('\t');
    return tab < 0 ? row : row.Left(tab);
}

CString CJoinWindow::SelectedChannel(CListBox& list)
{
    const int row = list.GetCurSel();
    // GetCurSel gives a negative value when no row is selected.
    if (row < 0)
        return CString();
    CString text;
    list.GetText(row, text);
    return RowChannel(text);
}

void CJoinWindow::AskWho(const CString& channel)
{
    if (!channel.IsEmpty() && g_joinWindow)
        g_joinWindow->ShowNames(channel);
}

void CJoinWindow::AddToFavourites(CWnd& owner, const CString& channel)
{
    // Either the preferences or their list may be null; then nothing is added and no box claims
    // that it was.
    CFavourites* favourites = g_state.userPrefs ? g_state.userPrefs->GetFavourites() : nullptr;
    if (!favourites)
        return;
    favourites->Add(channel);
    owner.MessageBox("The selected channel has been added to your list of favourite channels.\n\nYou can see and "
                     "manipulate the list from the \"Favourite channels\" tab on the dialog box.",
                     "Added to favourite channels", MB_OK | MB_ICONINFORMATION);
}

void CJoinWindow::Join(const CString& channel)
{
    SendIRCLine("JOIN " + channel);
}

int CJoinWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(kSmallIcon)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(kLargeIcon)), TRUE);
    // The pages go in before the sheet's window is created, in the order listed here.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&m_specific, &m_favourites, &m_major, &m_all})
        m_sheet.AddPage(page);
    // Returning -1 from the WM_CREATE handler makes the window's creation fail.
    if (!m_sheet.Create(this, WS_CHILD | WS_VISIBLE, 0))
        return -1;
    m_sheet.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceAroundSheet(m_sheet, PositionName);
    return 0;
}

void CJoinWindow::OnDestroy()
{
    // Recorded before the base class handles the destruction, while the window still has its
    // rectangle.
    if (g_state.userPrefs)
        g_state.userPrefs->SetChannelPosition(PositionName, RectInParent(*this));
    CPlumWnd::OnDestroy();
    // Requests are registered under this object's address, so they must go before the object does;
    // otherwise a later reply could be delivered to a window that no longer exists.
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
}

void CJoinWindow::ShowNames(const CString& channel)
{
    m_namesShown = 0;
    // Both requests are in place before NAMES is sent, so that no reply can arrive unclaimed.
    IRCNotifyRequest::AddByNumeric(this, kPriority, channel, kNamesReply);
    IRCNotifyRequest::AddByNumeric(this, kPriority, channel, kEndOfNames);
    SendIRCLine("NAMES " + channel);
}

LRESULT CJoinWindow::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    // The type test is what permits the static_cast below; another kind of message is reported and
    // passed on.
    if (message->m_type != C_imServerNumeric::Type) {
        ReportBug("JoinWindow", 1);
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    const auto* numeric = static_cast<const C_imServerNumeric*>(message);
    CString shown;
    BOOL show = FALSE;
    if (numeric->m_numeric == kNamesReply) {
        // Long lists come in several replies: "ann bob" followed by "cy" gathers as "ann bob cy ".
        m_names += numeric->m_replyText + " ";
    } else if (numeric->m_numeric == kEndOfNames) {
        // Only the first end numeric after a ShowNames call shows a box; further ones are ignored
        // until the next call resets the flag.
        if (!m_namesShown) {
            m_namesShown = 1;
            if (::IsWindow(g_state.networkWnd))
                ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
            // Emptied before the box: replies arriving while it is up start the next list.
            shown = m_names;
            show = TRUE;
            m_names.Empty();
        }
    } else {
        ReportBug("JoinWindow", 2);
    }
    IRCNotifyList::EndDelivery(cursor, message);
    // After the delivery: the box's own loop may deliver further lines.
    if (show)
        MessageBox(shown, "People visible in channel", MB_OK);
    return 0;
}
