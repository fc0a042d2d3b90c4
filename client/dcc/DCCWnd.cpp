/*
 * Shows one file transfer as text, a rate line and a progress bar. The sockets push byte counts
 * in; each report stores them, samples the rate and asks for a repaint, and OnPaint draws from the
 * stored members alone. A one-second timer samples as well, so the rate also falls while no
 * reports come. A send starts with a listener that SetDataSocket swaps for the data socket, while
 * a receive has its reader from the start. Complete and Error drop the socket pointers, so closing
 * the window afterwards has nothing left to cancel.
 */
#include "dcc/DCCWnd.h"

#include "base/Clock.h"
#include "core/ReportBug.h"
#include "dcc/DCCDataSocket.h"
#include "dcc/DCCFormat.h"
#include "dcc/DCCListenSocket.h"
#include "dcc/DCCReadSocket.h"
#include "gfx/Rect.h"
#include "ui/ClientDC.h"
#include "ui/Cursor.h"
#include "ui/PaintDC.h"
#include "ui/ProgressCtrl.h"
#include "ui/SystemMetrics.h"
#include "windows/SwitchBarWnd.h"

namespace {

constexpr UINT_PTR kRateTimer = 1;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFace = RGB(192, 192, 192);

CString FileTitle(const CString& path)
{
    // The later separator of either kind wins: "C:\a/b.txt" has them at 2 and 4, so the title is
    // "b.txt". Without one both searches give -1 and the path is used whole.
    const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return cut < 0 ? path : path.Mid(cut + 1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDCCWnd, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDCCWnd::CDCCWnd(ULONGLONG total, CDCCReadSocket* reader, const CString& nick, const CString& path)
    : m_nick(nick), m_path(path), m_receiving(TRUE), m_reader(reader), m_total(total)
{
}

CDCCWnd::CDCCWnd(ULONGLONG total, CDCCListenSocket* listener, const CString& nick, const CString& path)
    : m_nick(nick), m_path(path), m_receiving(FALSE), m_listener(listener), m_total(total)
{
}

// Defined here because m_progress needs the complete CProgressCtrl to delete it, and the header
// only declares that class.
CDCCWnd::~CDCCWnd() = default;

BOOL CDCCWnd::Create()
{
    return CMDIChildWnd::Create(nullptr, FileTitle(m_path) + " - " + m_nick, PLUMWND_FIXED_VISIBLE, rectDefault, nullptr);
}

// Measures the font first, since the window size, the text rows and the bar's place all follow
// from m_lineHeight and m_columnWidth. Returning -1 makes the creation fail.
int CDCCWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(166)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(167)), TRUE);
    // The face's smallest size.
    m_font.CreatePointFont(80, "MS Sans Serif");
    {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(&m_font);
        m_lineHeight = dc.GetTextExtent("AJKLpywm").cy;
        // The column is sized by a sample text plus 20 pixels of space; the window is two such
        // columns wide.
        m_columnWidth = dc.GetTextExtent("Bytes acknowledged: 9.9 Mb").cx + 20;
        dc.SelectObject(old);
    }
    const int scroll = GetSystemMetrics(SM_CYHSCROLL);
    const int width = 2 * m_columnWidth;
    const int height = 4 * m_lineHeight + 10 + scroll;
    SizeClientTo(width, height);
    m_progress = std::make_unique<CProgressCtrl>();
    // The bar lies below four text rows: with a line height of 13 it starts at 62.
    const int top = 4 * m_lineHeight + 10;
    if (!m_progress->Create(WS_CHILD | WS_VISIBLE, RECT{0, top, width + 1, top + 1 + scroll}, this, ProgressId))
        return -1;
    m_progress->SetRange32(0, ProgressRange);
    m_progress->SetPos(0);
    // A transfer that stops sends no more reports: the rate is looked at again every second.
    SetTimer(kRateTimer, 1000, nullptr);
    return 0;
}

int CDCCWnd::GetDCCId() const
{
    if (m_receiving || m_sendConnected || !m_listener)
        return -1;
    return m_listener->GetPort();
}

int CDCCWnd::GetSocketPort() const
{
    if (m_receiving || !m_listener) {
        ReportBug("DCCWnd.cpp", 373);
        return 0;
    }
    return m_listener->GetPort();
}

BOOL CDCCWnd::AcceptResume(const CString& nick, ULONGLONG position)
{
    // A position equal to the total is accepted. Once the peer has connected it is too late,
    // because the listener that keeps the position is gone.
    if (m_sendConnected || m_receiving || !m_listener || m_finished || m_total < position)
        return FALSE;
    // Only the peer the file was offered to may move where its send starts.
    if (nick.CompareNoCase(m_nick) != 0)
        return FALSE;
    m_listener->SetResumePosition(position);
    return TRUE;
}

// Brings the switch-bar button, the bar and the text up to date. Each is checked first, as a
// report may come while that part does not exist.
void CDCCWnd::ShowProgress(ULONGLONG value)
{
    if (g_switchBar && g_switchBar->FindIndex(this) >= 0)
        g_switchBar->SetWindowValues(this, LONGLONG(value), LONGLONG(m_total));
    if (m_progress && m_progress->m_hWnd) {
        // Scales to the bar's range in double, so that the product cannot overflow: 2,500,000 of
        // 10,000,000 bytes gives 2500. An empty file stays at 0 instead of dividing by zero, and a
        // count above the total is held at the full bar.
        const int position = m_total == 0 ? 0 : int(double(std::min(value, m_total)) * ProgressRange / double(m_total));
        m_progress->SetPos(position);
    }
    if (m_hWnd)
        Invalidate(FALSE);
}

void CDCCWnd::Sample()
{
    // A send is rated by what the peer acknowledged, not by what was handed to the socket. The
    // time is in whole seconds.
    m_rate.Sample(m_receiving ? m_done : m_acknowledged, GetTickCount64() / 1000);
}

void CDCCWnd::SetSendProgress(ULONGLONG sent, ULONGLONG acknowledged)
{
    m_done = sent;
    m_acknowledged = acknowledged;
    Sample();
    ShowProgress(acknowledged);
}

void CDCCWnd::SetReceived(ULONGLONG received)
{
    m_done = received;
    Sample();
    ShowProgress(received);
}

void CDCCWnd::MarkConnected()
{
    m_receiveStarted = TRUE;
    if (m_hWnd)
        Invalidate(FALSE);
}

// From here on GetDCCId gives -1 and AcceptResume refuses, since the start of the send can no
// longer move.
void CDCCWnd::SetDataSocket(CDCCDataSocket* socket)
{
    m_listener = nullptr;
    m_data = socket;
    m_sendConnected = TRUE;
    if (m_hWnd)
        Invalidate(FALSE);
}

// Only forgets the pointers; the window does not delete its sockets.
void CDCCWnd::DropSockets()
{
    m_reader = nullptr;
    m_data = nullptr;
    m_listener = nullptr;
}

void CDCCWnd::Complete()
{
    // This also keeps the text of an earlier Error, which sets the same flag. Error has no such
    // test, so it can replace "Completed OK".
    if (m_finished)
        return;
    m_finished = TRUE;
    DropSockets();
    m_status = "Completed OK";
    if (m_hWnd) {
        Invalidate(FALSE);
        FlashActivity();
    }
}

void CDCCWnd::Error(const CString& text)
{
    DropSockets();
    m_finished = TRUE;
    m_status = text;
    if (m_hWnd) {
        Invalidate(FALSE);
        FlashActivity();
    }
}

void CDCCWnd::OnTimer(UINT_PTR id)
{
    if (id != kRateTimer) {
        CPlumWnd::OnTimer(id);
        return;
    }
    // The timer ends itself on its first tick after the end of the transfer.
    if (m_finished) {
        KillTimer(kRateTimer);
        return;
    }
    // Repaints only when the new sample changed the rate, so an unchanged window is not redrawn
    // every second.
    const LONGLONG before = m_rate.Get();
    Sample();
    if (m_rate.Get() != before)
        Invalidate(FALSE);
}

CString CDCCWnd::RateLine() const
{
    const LONGLONG rate = m_rate.Get();
    if (rate < 0 || m_done == 0 || (!m_receiving && m_acknowledged == 0))
        return CString();
    // Catches a rate of 0 before it could become the divisor below.
    if (rate < 1)
        return "Stalled";
    const ULONGLONG progress = m_receiving ? m_done : m_acknowledged;
    // Held at 0, because an unsigned difference would wrap to a huge time if more than the total
    // had arrived. With 600,000 bytes left at 20,000 a second, the line gives 30 seconds.
    const ULONGLONG left = m_total > progress ? m_total - progress : 0;
    CString line;
    line.Format("Time left: %s (%s/s)", FormatDuration(left / ULONGLONG(rate)), FormatSize(ULONGLONG(rate)));
    return line;
}

void CDCCWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Fills the whole client area itself, which is why the callers can invalidate without erasing.
    dc.FillSolidRect(&client, kFace);
    CFont* old = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    const int h = m_lineHeight;
    CString line;
    line.Format(m_receiving ? "Data read: %s" : "Data sent: %s", FormatSize(m_done));
    dc.TextOut(5, 5, line);
    if (!m_receiving) {
        line.Format("Data acknowledged: %s", FormatSize(m_acknowledged));
        dc.TextOut(5, h + 5, line);
    }
    line.Format("Total file size: %s", FormatSize(m_total));
    dc.TextOut(5, 2 * h + 5, line);
    const CString rate = RateLine();
    if (!rate.IsEmpty()) {
        dc.SetTextColor(rate == "Stalled" ? kRed : kBlack);
        dc.TextOut(5, 3 * h + 5, rate);
        dc.SetTextColor(kBlack);
    }
    if (m_finished) {
        dc.SetTextColor(kRed);
        // The outcome wraps within the right column over the height of three rows; DT_NOPREFIX
        // keeps an "&" in an error text from turning into an underline.
        CRect area(m_columnWidth, 5, 2 * m_columnWidth - 5, 3 * h + 5);
        dc.DrawText(m_status, &area, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    } else {
        const char* status = m_receiving ? (m_receiveStarted ? "Connected OK" : "Attempting to connect")
                                         : (m_sendConnected ? "Connected OK" : "Waiting for connection");
        dc.TextOut(m_columnWidth, 5, status);
    }
    dc.SelectObject(old);
}

// At most one of the three pointers is set at a time, and none after the transfer has ended, when
// this does nothing.
void CDCCWnd::CancelTransfer()
{
    // Each hands itself to the release; none calls back into the window.
    if (m_reader)
        m_reader->Cancel();
    else if (m_data)
        m_data->Abort();
    else if (m_listener)
        m_listener->Stop();
    DropSockets();
}

void CDCCWnd::OnDestroy()
{
    KillTimer(kRateTimer);
    // The sockets are let go before the window is gone, so that they do not report to it
    // afterwards.
    CancelTransfer();
    CPlumWnd::OnDestroy();
}
