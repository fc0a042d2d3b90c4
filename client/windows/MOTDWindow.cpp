/*
 * Shows the lines of numeric 372 in a text pane until numeric 376 arrives. OnCreate builds the
 * pane and then asks for the two numerics; the network window's notifications reach OnIrcNotify,
 * which adds the text and, at 376, withdraws the requests but leaves the window open. g_motdWindow
 * follows the object's lifetime, set in the constructor and cleared in the destructor.
 */
#include "windows/MOTDWindow.h"

#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/imServerNumeric.h"
#include "ui/Cursor.h"
#include "windows/OutputWnd.h"

CMOTDWindow* g_motdWindow = nullptr;

namespace {

constexpr UINT kPaneId = 16385;
constexpr int kPriority = 20000;
constexpr int kMotdLine = 372;
constexpr int kEndOfMotd = 376;

}  // namespace

BEGIN_MESSAGE_MAP(CMOTDWindow, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
END_MESSAGE_MAP()

CMOTDWindow::CMOTDWindow()
{
    g_motdWindow = this;
}

CMOTDWindow::~CMOTDWindow()
{
    // If a newer window has taken over the pointer, destroying the older one must not clear it.
    if (g_motdWindow == this)
        g_motdWindow = nullptr;
}

BOOL CMOTDWindow::Create()
{
    return CMDIChildWnd::Create(nullptr, "Server information (MOTD)", PLUMWND_VISIBLE, rectDefault, nullptr);
}

int CMOTDWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(189)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(188)), TRUE);
    m_pane = std::make_unique<COutputWnd>(1);
    // The 10 by 10 rectangle is a placeholder that OnSize replaces. Returning -1 from WM_CREATE
    // makes the window's creation fail.
    if (!m_pane->Create(RECT{0, 0, 10, 10}, this, kPaneId)) {
        m_pane.reset();
        return -1;
    }
    for (const int numeric : {kMotdLine, kEndOfMotd})
        IRCNotifyRequest::Add(C_imServerNumeric::Type, this, IRCNotifyRequest::matchNumeric, kPriority, nullptr,
                              nullptr, nullptr, numeric);
    return 0;
}

void CMOTDWindow::OnSize(UINT type, int cx, int cy)
{
    CPlumWnd::OnSize(type, cx, cy);
    // WM_SIZE can arrive before OnCreate has made the pane.
    if (m_pane && m_pane->m_hWnd)
        m_pane->MoveWindow(0, 0, cx, cy);
}

void CMOTDWindow::OnDestroy()
{
    CPlumWnd::OnDestroy();
    RemoveRequests();
}

void CMOTDWindow::RemoveRequests()
{
    // The requests were registered with this pointer, so the same pointer identifies them for
    // removal, both at 376 and on destruction.
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
}

LRESULT CMOTDWindow::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    if (message->m_type != C_imServerNumeric::Type) {
        ReportBug("MOTDWindow", 63);
    } else {
        const auto* numeric = static_cast<const C_imServerNumeric*>(message);
        if (numeric->m_numeric == kMotdLine) {
            // MOTD lines start with "- "; Mid gives nothing for a shorter text.
            if (m_pane)
                m_pane->AddText(CellText(numeric->m_replyText.Mid(2)));
        } else if (numeric->m_numeric == kEndOfMotd) {
            RemoveRequests();
            if (m_pane) {
                m_pane->AddText(CellText(""));
                m_pane->AddText(CellText("This window gives information about the current server. It is not used "
                                         "for anything else, so feel free to close it."));
            }
        } else {
            ReportBug("MOTDWindow", 77);
        }
    }
    // Delivery ends in this window; the message is not passed on with DeliverNext.
    IRCNotifyList::EndDelivery(cursor, message);
    return 0;
}
