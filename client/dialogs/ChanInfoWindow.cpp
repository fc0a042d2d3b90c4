/*
 * Builds the information window for one channel and decides which pages it carries. Open looks for
 * an existing window through the switch bar before making a new one; creation then runs OnCreate,
 * which fills m_sheet with the first pages. The main page later reports the access level to
 * SetAccessLevel, which may add the three lists. The sheet is given plain pointers, while the
 * window owns the pages.
 */
#include "dialogs/ChanInfoWindow.h"

#include "core/GlobalState.h"
#include "dialogs/ChanInfoAKICKs.h"
#include "dialogs/ChanInfoAOPs.h"
#include "dialogs/ChanInfoBans.h"
#include "dialogs/ChanInfoSOPs.h"
#include "dialogs/ChanInfoMain.h"
#include "ui/Cursor.h"
#include "ui/WinApp.h"
#include "windows/ChanWnd.h"
#include "windows/SwitchBarWnd.h"

namespace {

constexpr int kLargeIcon = 188;
constexpr int kSmallIcon = 189;

}  // namespace

BEGIN_MESSAGE_MAP(CChanInfoWindow, CPlumWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CChanInfoWindow::CChanInfoWindow(const CString& channel) : m_sheet("Chan info", AfxGetMainWnd()), m_channel(channel) {}

// Defined here, where the page classes are complete: the header only forward-declares them, and
// unique_ptr needs the full type to delete one.
CChanInfoWindow::~CChanInfoWindow() = default;

CChanInfoWindow* CChanInfoWindow::Find(const CString& channel)
{
    if (!g_switchBar)
        return nullptr;
    for (int i = 0; i < g_switchBar->GetButtonCount(); ++i) {
        // Other kinds of window fail the cast and are skipped. Case is ignored, so #Chan finds the
        // window of #chan.
        auto* window = dynamic_cast<CChanInfoWindow*>(g_switchBar->GetButtonWindow(i));
        if (window && window->m_channel.CompareNoCase(channel) == 0)
            return window;
    }
    return nullptr;
}

void CChanInfoWindow::Open(const CString& channel)
{
    if (CChanInfoWindow* open = Find(channel)) {
        if (g_switchBar)
            g_switchBar->RestoreWindow(open);
        return;
    }
    // A refused Create has deleted the window; nothing is touched after it.
    auto* window = new CChanInfoWindow(channel);
    window->Create();
}

BOOL CChanInfoWindow::Create()
{
    return CMDIChildWnd::Create(nullptr, m_channel + ": Information", PLUMWND_FIXED_VISIBLE, rectDefault, nullptr);
}

CString CChanInfoWindow::GetClassWord() const
{
    return "CChanInfoWindow";
}

int CChanInfoWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(kSmallIcon)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(kLargeIcon)), TRUE);
    if (g_state.servicesUp) {
        m_main = std::make_unique<CChanInfoMain>(m_channel, this);
        m_sheet.AddPage(m_main.get());
    }
    // Op status is read once, as the window opens; with no chat window for the channel the ban
    // page gets false.
    auto* chat = g_switchBar ? dynamic_cast<CChanWnd*>(g_switchBar->FindChannelWindow(m_channel)) : nullptr;
    m_bans = std::make_unique<CChanInfoBans>(m_channel, chat && chat->IsOp());
    m_sheet.AddPage(m_bans.get());
    return HoldSheet(m_sheet) ? 0 : -1;
}

void CChanInfoWindow::SetAccessLevel(int level)
{
    // From the initial -99, a first level of 1 brings read-only lists, and a later 5 only updates
    // m_accessLevel. The m_lists[0] test prevents a second set when the level falls to 0 and rises
    // again.
    if (m_accessLevel < 1 && level >= 1 && !m_lists[0]) {
        const bool mayEdit = level >= 2;
        m_lists[0] = std::make_unique<CChanInfoAOPs>(m_channel, mayEdit);
        m_lists[1] = std::make_unique<CChanInfoSOPs>(m_channel, mayEdit);
        m_lists[2] = std::make_unique<CChanInfoAKICKs>(m_channel, mayEdit);
        for (auto& page : m_lists)
            m_sheet.AddPage(page.get());
    }
    m_accessLevel = level;
}
