/*
 * Turns a small part of HTML into text lines with formatting codes and shows them in one output
 * pane. The constructor just keeps the page; OnCreate, which runs while Create opens the window,
 * makes the pane and fills it with what Render returns. OnSize then keeps the pane as large as the
 * client area.
 */
#include "windows/WebInfoWindow.h"

#include "irc/ColourCodes.h"
#include "ui/Cursor.h"
#include "windows/CellText.h"
#include "windows/OutputWnd.h"

namespace {

constexpr UINT kPaneId = 0x4001;

// Where `what` starts in `text` from `start` on, without regard to case; -1 when it is not there.
int FindNoCase(const CString& text, const char* what, int start = 0)
{
    // Only the text is lowered, so `what` must be given in lower case.
    CString lower = text;
    lower.MakeLower();
    return lower.Find(what, start);
}

}  // namespace

BEGIN_MESSAGE_MAP(CWebInfoWindow, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CWebInfoWindow::CWebInfoWindow(const CString& page) : m_page(page) {}

// Defined here because the header only declares COutputWnd, and deleting the pane needs the
// complete type.
CWebInfoWindow::~CWebInfoWindow() = default;

BOOL CWebInfoWindow::Create()
{
    return CMDIChildWnd::Create(nullptr, "Information bulletin via the Net",
                                WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, rectDefault,
                                nullptr);
}

int CWebInfoWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(189)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(188)), TRUE);
    m_pane = std::make_unique<COutputWnd>(1);
    CRect client;
    GetClientRect(&client);
    if (!m_pane->Create(client, this, kPaneId)) {
        m_pane.reset();
        return -1;
    }
    for (const CString& line : Render(m_page))
        m_pane->AddText(CellText(line));
    return 0;
}

void CWebInfoWindow::OnSize(UINT type, int cx, int cy)
{
    CPlumWnd::OnSize(type, cx, cy);
    // A size message may come before OnCreate has made the pane.
    if (m_pane && m_pane->m_hWnd)
        m_pane->MoveWindow(0, 0, cx, cy);
}

std::vector<CString> CWebInfoWindow::Render(const CString& page)
{
    std::vector<CString> lines;
    CString text = page;
    CString line;
    // Each pass removes the text before a tag and the tag itself, so the loop must end. "<p>Hi
    // <b>you</b></p>" drops the first tag, collects "Hi ", a bold code, "you" and another bold
    // code, and stores that line at "</p>".
    while (!text.IsEmpty()) {
        if (text[0] != '<') {
            const int next = text.Find('<');
            if (next < 0)
                break;
            line += text.Left(next);
            text = text.Mid(next);
        }
        const int close = text.Find('>');
        if (close < 0)
            break;
        // The tag is compared whole: "<H1>" matches after lowering, but a tag with attributes such
        // as "<p align=left>" falls through and is dropped.
        CString tag = text.Left(close + 1);
        tag.MakeLower();
        text = text.Mid(close + 1);
        if (tag == "<h1>") {
            const int end = FindNoCase(text, "</h1>");
            if (end < 0)
                break;
            // Two digits for the colour, so a heading that starts with one keeps it.
            lines.push_back("\x02\x03" "03" + AfterColourCode(text.Left(end)));
            lines.push_back(CString());
            text = text.Mid(end + 5);
        } else if (tag == "</p>") {
            if (!line.IsEmpty()) {
                line.Replace('\r', ' ');
                line.Replace('\n', ' ');
                // A "\r\n" has become two spaces by now, and this makes them one: "a\r\nb" ends as
                // "a b".
                line.Replace("  ", " ");
                lines.push_back(line);
                line.Empty();
            }
        } else if (tag == "<b>" || tag == "</b>") {
            line += '\x02';
        } else if (tag == "<i>" || tag == "</i>") {
            line += '\x1f';
        }
    }
    return lines;
}
