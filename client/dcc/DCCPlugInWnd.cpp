/*
 * Shows a plug-in's picture for one transfer and passes control between the user, the plug-in and
 * the receive. Open builds the window and enters it in g_transfers, where Find looks it up for
 * host calls; SetTransfer attaches the receive and SetProgress moves the bar. Pointer messages go
 * to the button strip or to the plug-in. The strip's buttons and the host functions share the same
 * three actions, each built on the one before. Where the window stops the receive, it clears
 * m_socket before Cancel, so that the receive is not cancelled twice.
 */
#include "dcc/DCCPlugInWnd.h"

#include "base/File.h"
#include "core/GlobalState.h"
#include "core/Idiots.h"
#include "core/RecentSenders.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "dcc/DCCPlugIn.h"
#include "dcc/DCCReadToPlugIn.h"
#include "irc/IRCAddress.h"
#include "pwDCCPlugIn.h"
#include "ui/Cursor.h"
#include "ui/MessageBox.h"
#include "ui/PaintDC.h"
#include "ui/ProgressCtrl.h"
#include "ui/SystemMetrics.h"
#include "ui/WinApp.h"
#include "windows/SwitchBarWnd.h"

#include <algorithm>
#include <vector>

namespace {

// The transfer table: every open transfer window, in the order they were made.
std::vector<CDCCPlugInWnd*> g_transfers;

}  // namespace

BEGIN_MESSAGE_MAP(CDCCPlugInWnd, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

HWND CDCCPlugInWnd::Open(CDCCPlugIn* plugIn, intptr_t handle, intptr_t width, intptr_t height, PlugInBitmap* out,
                         bool progressBar, bool buttonStrip)
{
    // Counted in 64 bits: a negative or huge side must not wrap into an allowed size.
    if (!plugIn || !out || width <= 0 || height <= 0 || width > ::GetSystemMetrics(SM_CXFULLSCREEN) ||
        height > ::GetSystemMetrics(SM_CYFULLSCREEN) || (long long)width * height * 4 > kMaxBytes)
        return nullptr;
    auto bitmap = std::make_unique<RawBitmap>(int(width), int(height), TRUE);
    // This pointer stays usable after the move below, because the window then owns the bitmap; it
    // supplies the stride and the bits for out.
    RawBitmap* pixels = bitmap.get();
    auto* window = new CDCCPlugInWnd(plugIn, handle, std::move(bitmap), progressBar, buttonStrip);
    if (!window->CMDIChildWnd::Create(nullptr, "Should be nick and filename", PLUMWND_FIXED_VISIBLE, rectDefault,
                                      nullptr))
        return nullptr;  // the framework deletes a window whose creation failed
    // Entered only after creation succeeded, so Find cannot return a window that never came up.
    g_transfers.push_back(window);
    plugIn->AddWindow(window->m_hWnd);
    *out = PlugInBitmap{width, height, pixels->GetStride(), pixels->DetachBits()};
    return window->m_hWnd;
}

CDCCPlugInWnd* CDCCPlugInWnd::Find(const CDCCPlugIn* plugIn, intptr_t handle)
{
    for (CDCCPlugInWnd* window : g_transfers) {
        if (window->m_plugIn == plugIn && window->m_handle == handle)
            return window;
    }
    return nullptr;
}

CDCCPlugInWnd::CDCCPlugInWnd(CDCCPlugIn* plugIn, intptr_t handle, std::unique_ptr<RawBitmap> bitmap,
                             bool progressBar, bool buttonStrip)
    : m_bitmap(std::move(bitmap)), m_handle(handle), m_plugIn(plugIn), m_progressBar(progressBar)
{
    if (buttonStrip) {
        // Host is a private base, so the reference is formed here, inside the class, where the
        // conversion is allowed.
        ButtonBar::Host& host = *this;
        m_strip.reset(new ButtonBar(*this, host, "DCCPlugInWnd", "PW-DCC", "PW-DCCD", "PW-DCCO"));
        // Each button is 41 pixels wide with one pixel between neighbours, and the letter is the
        // code that Act switches on.
        m_strip->AddButton('D', {RECT{0, 1, 41, 18}});
        m_strip->AddButton('I', {RECT{42, 1, 83, 18}});
        m_strip->AddButton('C', {RECT{84, 1, 125, 18}});
    }
}

int CDCCPlugInWnd::OnCreate(LPCREATESTRUCT cs)
{
    // A result of -1 makes the creation fail, and Open then returns null.
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(166)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(167)), TRUE);
    const int scroll = ::GetSystemMetrics(SM_CYHSCROLL);
    const int width = m_bitmap->GetWidth();
    // A picture 100 pixels high with both extras and a scroll bar height of 17 needs 100 + 17 + 19
    // = 136 pixels. The progress bar then starts at 136 - 17 = 119, directly below the picture.
    const int height = m_bitmap->GetHeight() + (m_progressBar ? scroll : 0) + (m_strip ? StripHeight : 0);
    SizeClientTo(width, height);
    if (m_progressBar) {
        m_progress = std::make_unique<CProgressCtrl>();
        if (!m_progress->Create(WS_CHILD | WS_VISIBLE, RECT{0, height - scroll, width, height + 1}, this, ProgressId))
            return -1;
        m_progress->SetRange32(0, ProgressRange);
        m_progress->SetPos(0);
    }
    if (m_strip)
        m_strip->StartTimer();
    return 0;
}

void CDCCPlugInWnd::OnPaint()
{
    CPaintDC dc(this);
    if (m_strip)
        m_strip->Paint(dc);
    // The picture starts below the strip; ToPlugIn takes the same offset off the pointer's y
    // again.
    m_bitmap->Draw(&dc, 0, m_strip ? StripHeight : 0);
}

void CDCCPlugInWnd::DrawResting(CDC& dc)
{
    m_strip->Normal().Draw(&dc, 0, 0);
}

void CDCCPlugInWnd::Act(char code)
{
    switch (code) {
    case 'C': CloseTransfer(); break;
    case 'D': DeleteTransfer(); break;
    case 'I': DeleteAndIgnore(); break;
    default: ReportBug("DCCPlugInWnd", __LINE__); break;
    }
}

BOOL CDCCPlugInWnd::ToPlugIn(UINT message, LPARAM lParam)
{
    int code = 0;
    switch (message) {
    case WM_LBUTTONDOWN: code = PW_EVENT_LEFT_DOWN; break;
    case WM_LBUTTONUP: code = PW_EVENT_LEFT_UP; break;
    case WM_RBUTTONDOWN: code = PW_EVENT_RIGHT_DOWN; break;
    case WM_RBUTTONUP: code = PW_EVENT_RIGHT_UP; break;
    case WM_MOUSEMOVE: code = PW_EVENT_MOVE; break;
    default: return FALSE;
    }
    const CPoint point = CPoint::FromLParam(lParam);
    // With a strip, a click at client y 30 reaches the plug-in as 11, the row in its own picture.
    m_plugIn->SendTransferEvent(m_handle, code, point.x, point.y - (m_strip ? StripHeight : 0));
    return TRUE;
}

// The order decides who gets a message: the strip first, then the plug-in, then the base class.
// What the strip handles ends here, while what the plug-in was told still goes on to the base
// class, so the result of ToPlugIn is not needed.
LRESULT CDCCPlugInWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_strip) {
        const bool pointer = message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
                             message == WM_LBUTTONDBLCLK;
        // While a strip button holds the mouse, every move and the release are the strip's,
        // wherever the pointer is: the capture always ends.
        const bool inStrip = CPoint::FromLParam(lParam).y < StripHeight || m_strip->IsPressed();
        // WM_CANCELMODE and WM_TIMER carry no position in lParam, so they are offered to the strip
        // without the inStrip test.
        if ((pointer && inStrip) || message == WM_CANCELMODE || message == WM_TIMER) {
            if (m_strip->HandleMessage(message, wParam, lParam))
                return 0;
        }
        // Right clicks on the strip bypass the plug-in, which would otherwise get a negative y.
        if ((message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) && CPoint::FromLParam(lParam).y < StripHeight)
            return CPlumWnd::WindowProc(message, wParam, lParam);
    }
    ToPlugIn(message, lParam);
    return CPlumWnd::WindowProc(message, wParam, lParam);
}

void CDCCPlugInWnd::SetTransfer(CDCCReadToPlugIn* socket, ULONGLONG size, const CString& path, const CString& nick)
{
    m_socket = socket;
    m_size = size;
    m_path = path;
    m_nick = nick;
    if (m_progress)
        m_progress->SetPos(0);
    // The later of the two kinds of slash counts. For "in\a.txt" cut is 2 and the caption starts
    // with "a.txt"; without a slash cut is -1 and Mid(0) keeps the whole name.
    const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    SetWindowText(path.Mid(cut + 1) + " - " + nick);
    if (g_switchBar)
        g_switchBar->Invalidate();
}

void CDCCPlugInWnd::SetProgress(ULONGLONG received)
{
    if (g_switchBar && g_switchBar->FindIndex(this) >= 0)
        g_switchBar->SetWindowValues(this, LONGLONG(received), LONGLONG(m_size));
    if (m_progress && m_progress->m_hWnd) {
        // Capped, so that surplus bytes leave the bar at its end. 250 of 1000 bytes give position
        // 2500; the product is formed in double, where a huge file cannot overflow it, and size 0
        // is kept away from the division.
        const ULONGLONG done = std::min(received, m_size);
        m_progress->SetPos(m_size == 0 ? 0 : int(double(done) * ProgressRange / double(m_size)));
    }
}

void CDCCPlugInWnd::CloseTransfer()
{
    if (CDCCReadToPlugIn* socket = m_socket) {
        m_socket = nullptr;
        socket->Cancel();
    }
    // Posted, not sent: the caller may be this window's own button handling, and DeleteTransfer
    // still reads m_path after this returns.
    PostMessage(WM_CLOSE);
}

void CDCCPlugInWnd::DeleteTransfer()
{
    // The receive ends before the removal, since Windows normally refuses to delete a file that is
    // still open. m_path is empty until SetTransfer has run, and then the window just closes.
    CloseTransfer();
    if (m_path.IsEmpty())
        return;
    try {
        CFile::Remove(m_path);
    } catch (CFileException* e) {
        e->Delete();
        CWnd* main = AfxGetMainWnd();
        ::MessageBox(main ? main->m_hWnd : nullptr,
                     "Kestrin attempted to delete the file, but failed. You should remove the file yourself using the "
                     "standard Windows facilities.",
                     "DCC transfer delete failure", MB_OK | MB_ICONEXCLAMATION);
    }
}

void CDCCPlugInWnd::DeleteAndIgnore()
{
    DeleteTransfer();
    Idiots* idiots = g_state.userPrefs ? g_state.userPrefs->GetIdiots() : nullptr;
    if (!idiots || m_nick.IsEmpty())
        return;
    IRCAddress address;
    CString seen;
    // A recently seen full address is preferred; without one the entry covers the nick with any
    // user and host, such as "bob!*@*".
    if (g_recentSenders.FindByNick(m_nick, seen)) {
        address.Parse(seen);
        idiots->AddAddress(address, "Ignore during DCC", FALSE);
    } else {
        address.Parse(m_nick + "!*@*");
        idiots->AddAddress(address, "Ignore during DCC", TRUE);
    }
}

void CDCCPlugInWnd::OnDestroy()
{
    if (m_strip)
        m_strip->StopTimer();
    CPlumWnd::OnDestroy();
    const auto entry = std::find(g_transfers.begin(), g_transfers.end(), this);
    if (entry == g_transfers.end())
        ReportBug("DCCPlugInHost", 42);
    else
        g_transfers.erase(entry);
    m_plugIn->RemoveWindow(m_hWnd);
    // Comes after the window has left the table: Cancel tells the plug-in, and a host call made in
    // answer no longer finds this window.
    if (CDCCReadToPlugIn* socket = m_socket) {
        m_socket = nullptr;
        socket->Cancel();
    }
}
