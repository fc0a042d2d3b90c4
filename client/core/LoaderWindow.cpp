/*
 * Draws and times a start-up splash on its own thread while other threads feed it. The static
 * calls reach the window through g_loaderWindow and read or change its shared fields, or post it a
 * message, with g_loaderWindowLock held throughout. A timer drives the window itself: OnTimer lets
 * Frame move the strip and destroys the window once Frame returns false. OnCreate publishes the
 * window in g_loaderWindow; OnDestroy withdraws it, after writing the loading time and before
 * ending the message loop.
 */
#include "core/LoaderWindow.h"

#include "base/Clock.h"
#include "base/SingleLock.h"
#include "gfx/Rect.h"
#include "ui/Activation.h"
#include "ui/ClientDC.h"
#include "ui/PaintDC.h"
#include "ui/SystemMetrics.h"
#include "ui/WinApp.h"

#include <algorithm>
#include <cstring>

CLoaderWindow* g_loaderWindow = nullptr;
CCriticalSection g_loaderWindowLock;

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 420;
constexpr int kStatusX = 292;
constexpr int kStatusY = 244;
constexpr int kStatusBottom = 292;
constexpr int kStripY = 356;
constexpr int kSlotPitch = 69;
constexpr UINT_PTR kFrameTimer = 1;
// How often the loop looks at the clock; the strip itself moves every kFramePeriod.
constexpr UINT kFrameWait = 40;
constexpr ULONGLONG kFramePeriod = 300;
// Each slot back from the newest is this much older; two ages are drawn paler.
constexpr int kAgeStep = 85;
// Divided by kAgeStep these are 6 and 7 slots back. A picture stands unpaled for six frames, is
// redrawn paler twice and keeps the second shade until its slot is filled again.
constexpr int kPaleAges[] = {510, 595};
constexpr UINT UM_CloseNow = WM_APP + 0x114;

constexpr int kPictureBytes = CLoaderWindow::kPictureSide * CLoaderWindow::kPictureSide * 3;

// Squeezes a colour byte towards white. At age 510 it is b * 171 / 256 + 84, so 0 becomes 84 and
// 255 becomes 254; at 595 it is b * 86 / 256 + 169, giving 169 and 254. Neither age can overflow
// the byte.
BYTE Pale(BYTE b, int age)
{
    return BYTE((681 - age) * b / 256 + (age + 86) % 256);
}

// Runs f on the splash under the lock, when there is one.
template <typename F>
void WithSplash(F&& f)
{
    // The lock stays held while f runs, so f must not wait for the loader thread: its handlers
    // take the same lock, and neither side would go on.
    CSingleLock lock(&g_loaderWindowLock, TRUE);
    if (g_loaderWindow != nullptr)
        f(*g_loaderWindow);
}

}  // namespace

BEGIN_MESSAGE_MAP(CLoaderWindow, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_MESSAGE(UM_CloseNow, OnCloseNow)
END_MESSAGE_MAP()

CLoaderWindow::CLoaderWindow() : m_slots(kSlots, RawBitmap(kPictureSide, kPictureSide, TRUE))
{
    // -1 keeps Frame from paling a slot that has not had a picture yet.
    std::fill(std::begin(m_slotPicture), std::end(m_slotPicture), -1);
}

CLoaderWindow::~CLoaderWindow()
{
    // Covers a window destroyed without OnDestroy having run. The comparison leaves the pointer
    // alone if it names another splash.
    CSingleLock lock(&g_loaderWindowLock, TRUE);
    if (g_loaderWindow == this)
        g_loaderWindow = nullptr;
}

BOOL CLoaderWindow::CreateSplash()
{
    // On a 1920 x 1080 screen this gives 960 - 300 = 660 and 540 - 210 = 330.
    const int left = GetSystemMetrics(SM_CXSCREEN) / 2 - kWidth / 2;
    const int top = GetSystemMetrics(SM_CYSCREEN) / 2 - kHeight / 2;
    if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, "Loading screen for Kestrin", WS_POPUP, left, top, kWidth, kHeight,
                  nullptr, 0))
        return FALSE;
    // Painted from the thread's loop, so that whoever waits for the window waits no longer.
    ShowWindow(SW_SHOWNA);
    return TRUE;
}

int CLoaderWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_background.LoadResource("TitleScreen");
    m_font.CreatePointFont(90, "MS Sans Serif");
    CWinApp* app = AfxGetApp();
    // The stored counts only tell whether pictures are to be expected. Without an application
    // object the sum stays 0.
    ULONGLONG expected = 0;
    for (const char* section : {"SC Plug-ins", "Modules", "DCC Plug-ins"})
        expected += app != nullptr ? app->GetProfileInt(section, "Count", 0) : 0;
    {
        CSingleLock lock(&g_loaderWindowLock, TRUE);
        g_loaderWindow = this;
        // No pictures will come: the strip runs from the start.
        if (expected == 0)
            StartStrip(GetTickCount64() + kFramePeriod);
        m_interrupted = 0;
    }
    SetTimer(kFrameTimer, kFrameWait);
    return 0;
}

void CLoaderWindow::OnDestroy()
{
    CWnd::OnDestroy();
    bool record = false;
    ULONGLONG elapsed = 0;
    {
        CSingleLock lock(&g_loaderWindowLock, TRUE);
        // Without a started strip m_stripStart is still 0 and the difference would be the system's
        // uptime, not a loading time. The profile is written after the lock is released, so other
        // threads do not wait for it.
        record = !m_interrupted && m_stripStarted;
        elapsed = GetTickCount64() - m_stripStart;
    }
    if (record) {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileInt("misc", "Loading time", int(std::min<ULONGLONG>(elapsed, 0x7FFFFFFF)));
    }
    // Only now is the splash gone for the other threads: whoever waits for it to close finds
    // the loading time written.
    {
        CSingleLock lock(&g_loaderWindowLock, TRUE);
        if (g_loaderWindow == this)
            g_loaderWindow = nullptr;
    }
    PostQuitMessage(0);
}

void CLoaderWindow::OnPaint()
{
    CPaintDC dc(this);
    m_background.Draw(&dc, 0, 0);
    DrawSlots(dc);
    CString status;
    {
        // The text is copied out so that the lock is not held while drawing. The slots need no
        // lock, since only this thread touches them.
        CSingleLock lock(&g_loaderWindowLock, TRUE);
        status = m_status;
    }
    CFont* old = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(kStatusX, kStatusY, status);
    dc.SelectObject(old);
}

void CLoaderWindow::OnTimer(UINT_PTR id)
{
    if (id != kFrameTimer)
        return;
    // Every fourth tick, so about every 160 ms.
    if ((++m_frames & 3) == 0)
        RaiseOtherWindows();
    if (!Frame()) {
        DestroyWindow();
        return;
    }
}

void CLoaderWindow::OnClose()
{
    CSingleLock lock(&g_loaderWindowLock, TRUE);
    // The base handler is not called, as it would destroy the window at once. The request is only
    // noted here, and Frame acts on it when the strip has run out.
    m_closeRequested = 1;
    if (!m_stripStarted)
        StartStrip(GetTickCount64() + kFramePeriod);
}

LRESULT CLoaderWindow::OnCloseNow(WPARAM, LPARAM)
{
    CloseUnrecorded();
    return 0;
}

void CLoaderWindow::CloseUnrecorded()
{
    {
        // Must come before DestroyWindow, because OnDestroy runs inside that call and reads the
        // flag to decide whether to record the time.
        CSingleLock lock(&g_loaderWindowLock, TRUE);
        m_interrupted = 1;
    }
    if (m_hWnd)
        DestroyWindow();
}

bool CLoaderWindow::Frame()
{
    {
        CSingleLock lock(&g_loaderWindowLock, TRUE);
        const ULONGLONG now = GetTickCount64();
        if (now < m_nextFrame)
            return true;
        const int count = int(m_pictures.size());
        // The counter goes on past the last picture: with 4 pictures it has to reach 14, which
        // lets white slots push the pictures along before the window closes.
        if (m_closeRequested && m_nextPicture > count + 9)
            return false;
        // Counted from now and not from the frame that was due, so a late tick is not followed by
        // a burst of frames.
        m_nextFrame = now + kFramePeriod;
        // The next picture goes in while there is one, then white slots. Until the settings are
        // loaded a strip without a waiting picture stands still, and neither the counter nor the
        // ring moves.
        if (m_nextPicture < count)
            FillSlot(m_ringPosition, m_nextPicture, 0);
        else if (m_settingsLoaded)
            FillSlot(m_ringPosition, -1, 0);
        else
            return true;
        for (const int age : kPaleAges) {
            // kSlots is added to keep the left side of % from going negative: at ring position 2
            // the ages give slots (2 + 9 - 6) % 9 = 5 and (2 + 9 - 7) % 9 = 4.
            const int slot = (m_ringPosition + kSlots - age / kAgeStep) % kSlots;
            if (m_slotPicture[slot] >= 0)
                FillSlot(slot, m_slotPicture[slot], age);
        }
        ++m_nextPicture;
        m_ringPosition = (m_ringPosition + 1) % kSlots;
    }
    // The global palette belongs to the GUI thread; at 24 bits the slots need none.
    CClientDC dc(this);
    DrawSlots(dc);
    return true;
}

void CLoaderWindow::RaiseOtherWindows()
{
    // Until SetMainWindow is called this is null, and the main frame, if visible, counts as an
    // interruption too.
    HWND main = nullptr;
    {
        CSingleLock lock(&g_loaderWindowLock, TRUE);
        main = m_mainWindow;
    }
    bool below = false;
    bool interrupted = false;
    std::vector<HWND> raise;
    // Walks from the top of the window order down, so what follows the splash lies beneath it. The
    // windows are collected first because raising one changes the order being walked.
    for (HWND window = ::GetWindow(m_hWnd, GW_HWNDFIRST); window; window = ::GetWindow(window, GW_HWNDNEXT)) {
        if (window == m_hWnd) {
            below = true;
            continue;
        }
        if (!::IsWindowVisible(window))
            continue;
        interrupted = interrupted || window != main;
        // Every time: a click on the splash puts it back over a box that was raised before, and
        // a box left beneath it would hold start-up up for good.
        if (below)
            raise.push_back(window);
    }
    if (interrupted) {
        CSingleLock lock(&g_loaderWindowLock, TRUE);
        m_interrupted = 1;
    }
    // The lowest first, so that they keep their order among themselves (a box over the frame).
    // Posted to the windows' own thread: the splash never waits for the GUI thread.
    for (auto window = raise.rbegin(); window != raise.rend(); ++window)
        ::SetForegroundWindow(*window);
}

// The caller holds the lock. Another call starts the time afresh, as the first picture does even
// when the strip is already running.
void CLoaderWindow::StartStrip(ULONGLONG firstFrame)
{
    m_stripStarted = true;
    m_stripStart = GetTickCount64();
    m_nextFrame = firstFrame;
}

void CLoaderWindow::AppendPicture(const RawBitmap* picture)
{
    auto copy = std::make_unique<RawBitmap>(kPictureSide, kPictureSide, TRUE);
    if (picture != nullptr) {
        // Whatever its size and depth, what fits of it goes into a white 48 x 48 picture.
        BYTE* to = copy->DetachBits();
        const BYTE* from = picture->GetBits();
        // A 64 x 32 picture gives its left 48 columns and all 32 rows; the other 16 rows stay as
        // the new bitmap had them.
        const int width = std::min(picture->GetWidth(), kPictureSide);
        const int height = std::min(picture->GetHeight(), kPictureSide);
        for (int y = 0; from != nullptr && y < height; ++y) {
            const BYTE* row = from + std::size_t(y) * std::size_t(picture->GetStride());
            BYTE* out = to + std::size_t(y) * std::size_t(copy->GetStride());
            if (picture->IsTrueColour()) {
                std::memcpy(out, row, std::size_t(width) * 3);
                continue;
            }
            // Without true colour each byte is an index into the colour table, and the bytes are
            // written blue first.
            for (int x = 0; x < width; ++x) {
                const RGBQUAD& c = picture->GetColours()[row[x]];
                out[3 * x] = c.rgbBlue;
                out[3 * x + 1] = c.rgbGreen;
                out[3 * x + 2] = c.rgbRed;
            }
        }
    }
    m_pictures.push_back(std::move(copy));
    if (m_pictures.size() == 1) {
        StartStrip(0);
        m_nextFrame = GetTickCount64();
    }
}

// The caller holds the lock, because m_pictures can grow from another thread. A row of 48 pixels
// takes 144 bytes, a multiple of four, so rows aligned to four bytes have no padding and the
// picture is handled as one block.
void CLoaderWindow::FillSlot(int slot, int picture, int age)
{
    BYTE* to = m_slots[std::size_t(slot)].DetachBits();
    m_slotPicture[slot] = picture;
    if (picture < 0) {
        std::memset(to, 255, kPictureBytes);
        return;
    }
    const BYTE* from = m_pictures[std::size_t(picture)]->GetBits();
    if (age == 0) {
        std::memcpy(to, from, kPictureBytes);
        return;
    }
    // Always paled from the kept picture, not from the slot, so the two steps do not add up.
    for (int i = 0; i < kPictureBytes; ++i)
        to[i] = Pale(from[i], age);
}

void CLoaderWindow::DrawSlots(CDC& dc)
{
    // Nine slots fill the width exactly: 8 * 69 + 48 = 600.
    for (int i = 0; i < kSlots; ++i)
        m_slots[std::size_t(i)].Draw(&dc, i * kSlotPitch, kStripY);
}

bool CLoaderWindow::IsSplashOpen()
{
    CSingleLock lock(&g_loaderWindowLock, TRUE);
    return g_loaderWindow != nullptr;
}

void CLoaderWindow::SetStatus(LPCTSTR text)
{
    WithSplash([&](CLoaderWindow& splash) {
        splash.m_status = text;
        // Only the status area is repainted. Nothing is erased first, since OnPaint draws the
        // background over the old text.
        const CRect line(kStatusX, kStatusY, kWidth, kStatusBottom);
        splash.InvalidateRect(&line, FALSE);
    });
}

void CLoaderWindow::SetSettingsLoaded()
{
    WithSplash([](CLoaderWindow& splash) { splash.m_settingsLoaded = 1; });
}

void CLoaderWindow::SetMainWindow(HWND window)
{
    WithSplash([&](CLoaderWindow& splash) { splash.m_mainWindow = window; });
}

void CLoaderWindow::AddPicture(LPCTSTR, LPCTSTR, LPCTSTR, const RawBitmap* picture)
{
    WithSplash([&](CLoaderWindow& splash) { splash.AppendPicture(picture); });
}

void CLoaderWindow::AddModulePicture(LPCTSTR name, LPCTSTR author, LPCTSTR copyright, const RawBitmap* picture)
{
    if (picture != nullptr)
        AddPicture(name, author, copyright, picture);
}

void CLoaderWindow::Close()
{
    // Posted, not sent: OnClose takes the lock held here, so a send would leave both threads
    // waiting for each other.
    WithSplash([](CLoaderWindow& splash) { splash.PostMessage(WM_CLOSE); });
}

void CLoaderWindow::CloseNow()
{
    WithSplash([](CLoaderWindow& splash) { splash.PostMessage(UM_CloseNow); });
}

bool CLoaderWindow::GetState(State& state)
{
    // One lock for all the fields, so that they belong to the same moment. Without a splash, state
    // is left as it was.
    CSingleLock lock(&g_loaderWindowLock, TRUE);
    if (g_loaderWindow == nullptr)
        return false;
    const CLoaderWindow& splash = *g_loaderWindow;
    state.status = splash.m_status;
    state.pictures = int(splash.m_pictures.size());
    state.nextPicture = splash.m_nextPicture;
    state.interrupted = splash.m_interrupted;
    state.closeRequested = splash.m_closeRequested;
    return true;
}
