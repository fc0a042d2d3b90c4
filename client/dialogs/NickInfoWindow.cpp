/*
 * Builds a document window for one nickname whose property sheet holds three pages. Open allocates
 * the window, and Create leads to OnCreate, which makes the pages and puts the sheet in place; a
 * failure there reaches Open's caller as a null pointer.
 */
#include "dialogs/NickInfoWindow.h"

#include "dialogs/NickInfoNickserv.h"
#include "dialogs/NickInfoUserinfo.h"
#include "dialogs/NickInfoWhois.h"
#include "ui/Cursor.h"
#include "ui/WinApp.h"

namespace {

constexpr int kLargeIcon = 188;
constexpr int kSmallIcon = 189;

}  // namespace

BEGIN_MESSAGE_MAP(CNickInfoWindow, CPlumWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CNickInfoWindow::CNickInfoWindow(const CString& nick, int firstPage)
    : m_sheet("Nick info", AfxGetMainWnd()), m_nick(nick), m_firstPage(firstPage)
{
}

// Defaulted here and not in the header, because the unique_ptr members need the page classes
// complete to delete them.
CNickInfoWindow::~CNickInfoWindow() = default;

CNickInfoWindow* CNickInfoWindow::Open(const CString& nick, int firstPage)
{
    auto* window = new CNickInfoWindow(nick, firstPage);
    // A refused Create has deleted the window.
    return window->Create() ? window : nullptr;
}

BOOL CNickInfoWindow::Create()
{
    return CMDIChildWnd::Create(nullptr, m_nick + ": Information", PLUMWND_FIXED_VISIBLE, rectDefault, nullptr);
}

CString CNickInfoWindow::GetClassWord() const
{
    return "CNickInfoWindow";
}

int CNickInfoWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(kSmallIcon)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(kLargeIcon)), TRUE);
    m_whois = std::make_unique<CNickInfoWhois>(m_nick);
    m_nickserv = std::make_unique<CNickInfoNickserv>(m_nick);
    m_more = std::make_unique<CNickInfoUserinfo>(m_nick);
    // The adding order gives the page numbers: it must match kWhoisPage 0, kNickServPage 1 and
    // kMorePage 2, as m_firstPage picks by number.
    m_sheet.AddPage(m_whois.get());
    m_sheet.AddPage(m_nickserv.get());
    m_sheet.AddPage(m_more.get());
    m_sheet.SetActivePage(m_firstPage);
    return HoldSheet(m_sheet) ? 0 : -1;
}
