// An MDI frame with two chat-like children on a real X server: the sdl display shows them, a
// screenshot of the X screen is checked for its size and the colours a desktop program's
// windows have (captions, frames, buttons, smoothed text), and saved for a person to look at.
#include "Framework.h"
#include "display/sdl/SdlDisplay.h"
#include "support/ChildProcess.h"
#include "support/Pump.h"
#include "support/SurfaceCheck.h"
#include "support/XvfbServer.h"
#include "tests/gui/ScreenImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

namespace {

const COLORREF kNickColour = RGB(0, 0, 160);
// The program's icons of channel and private-message windows.
constexpr int kChannelSmallIcon = 159, kChannelLargeIcon = 168, kPrivateSmallIcon = 156, kPrivateLargeIcon = 169;
const COLORREF kNoticeColour = RGB(200, 0, 0);

// A pane of chat lines, as the chat windows show them.
class LinesPane : public CWnd {
public:
    explicit LinesPane(std::vector<std::pair<COLORREF, const char*>> lines) : m_lines(std::move(lines)) {}

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(255, 255, 255));
        CFont font;
        font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        int y = 4;
        for (const auto& [colour, text] : m_lines) {
            dc.SetTextColor(colour);
            dc.TextOut(6, y, text);
            y += 17;
        }
        dc.SelectObject(old);
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::pair<COLORREF, const char*>> m_lines;
};

BEGIN_MESSAGE_MAP(LinesPane, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class ChatChild : public CMDIChildWnd {
public:
    // With the program's small and large icons for this kind of window.
    ChatChild(std::vector<std::pair<COLORREF, const char*>> lines, int smallIcon, int largeIcon)
        : m_pane(std::move(lines)), m_smallIcon(smallIcon), m_largeIcon(largeIcon)
    {
    }

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CMDIChildWnd::OnCreate(cs) == -1)
            return -1;
        SetIcon(LoadIcon(nullptr, MAKEINTRESOURCE(m_smallIcon)), FALSE);
        SetIcon(LoadIcon(nullptr, MAKEINTRESOURCE(m_largeIcon)), TRUE);
        m_pane.Create(nullptr, "pane", WS_CHILD | WS_VISIBLE | WS_VSCROLL, RECT{0, 0, 10, 10}, this, 0x4001);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 30, 0};
        m_pane.SetScrollInfo(SB_VERT, &info);
        return 0;
    }
    void OnSize(UINT type, int cx, int cy)
    {
        CMDIChildWnd::OnSize(type, cx, cy);
        if (m_pane.m_hWnd)
            m_pane.MoveWindow(0, 0, cx, cy);
    }
    DECLARE_MESSAGE_MAP()

private:
    LinesPane m_pane;
    int m_smallIcon, m_largeIcon;
};

BEGIN_MESSAGE_MAP(ChatChild, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

// Shades of grey between black and white: the smoothed edges of black text on white.
int CountGreys(const Surface& image, const RECT& area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = image.GetPixel(x, y);
            const int r = GetRValue(c);
            n += r == GetGValue(c) && r == GetBValue(c) && r > 30 && r < 225;
        }
    }
    return n;
}

void ShowAndCheck(const std::string& xDisplay, const std::string& pngPath)
{
    SdlDisplay* sdl = StartSdlDisplay(xDisplay);
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;
    const RECT screen = sdl->ScreenRect();
    EXPECT_EQ(screen.right - screen.left, 1024);
    EXPECT_EQ(screen.bottom - screen.top, 768);

    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 30, 840, 630}));
    const HWND frameHwnd = frame->m_hWnd;
    auto* channel = new ChatChild({{RGB(0, 0, 0), "* Now talking in #kestrin"},
                                   {kNoticeColour, "- Topic is: Welcome to the test channel"},
                                   {kNickColour, "<alice> Hello everybody, how is the weather?"},
                                   {RGB(0, 0, 0), "<bob> Sunny here, thanks for asking."}},
                                  kChannelSmallIcon, kChannelLargeIcon);
    ASSERT_TRUE(channel->Create(nullptr, "#kestrin - Welcome to the test channel", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                RECT{10, 10, 470, 330}, frame));
    auto* query = new ChatChild({{kNickColour, "<alice> Did you get the file?"}, {RGB(0, 0, 0), "<me> Yes, all 1,024 bytes of it."}},
                                kPrivateSmallIcon, kPrivateLargeIcon);
    ASSERT_TRUE(query->Create(nullptr, "alice (alice@example.org)", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                              RECT{250, 200, 730, 500}, frame));

    const Surface shot = ShootActiveFrame(sdl, xDisplay, frameHwnd, RECT{40, 30, 840, 630});
    ASSERT_FALSE(shot.IsEmpty());
    CString error;
    ASSERT_TRUE(WritePng(shot, pngPath.c_str(), &error)) << error.c_str();
    std::cout << "screenshot: " << pngPath << std::endl;

    EXPECT_EQ(shot.Width(), 1024);
    EXPECT_EQ(shot.Height(), 768);
    // The frame: active caption, grey borders and buttons, the workspace behind the children.
    const RECT frameArea{40, 30, 840, 630};
    EXPECT_EQ(shot.GetPixel(44, 35), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_GT(CountPixels(shot, GetSysColor(COLOR_BTNFACE), frameArea), 3000);
    EXPECT_GT(CountPixels(shot, GetSysColor(COLOR_APPWORKSPACE), frameArea), 50000);
    // The active child's caption runs from dark to light blue; the other child's is grey.
    EXPECT_GT(CountNear(shot, RGB(8, 66, 168), 40, frameArea), 1000);
    RECT channelRect, queryRect;
    channel->GetWindowRect(&channelRect);
    query->GetWindowRect(&queryRect);
    EXPECT_EQ(shot.GetPixel(queryRect.left + 4, queryRect.top + 5), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(shot.GetPixel(channelRect.left + 4, channelRect.top + 5), GetSysColor(COLOR_INACTIVECAPTION));
    // Text in the panes: the coloured lines and smoothed black letters.
    EXPECT_GT(CountNear(shot, kNoticeColour, 10, channelRect), 40);
    EXPECT_GT(CountNear(shot, kNickColour, 10, queryRect), 40);
    EXPECT_GT(CountGreys(shot, channelRect), 100);
    // Each caption shows the program's icon for its window: the frame the program's own.
    auto captionIcon = [&](CWnd* window, HICON icon) {
        RECT r;
        window->GetWindowRect(&r);
        const POINT at = CaptionIconAt(window->GetStyle(), window->GetExStyle(), r.right - r.left, r.bottom - r.top);
        return IconPixelsShown(shot, icon, POINT{r.left + at.x, r.top + at.y}, 16);
    };
    for (const auto& [window, icon] : {std::pair<CWnd*, int>{frame, IDR_MAINFRAME}, {channel, kChannelSmallIcon}, {query, kPrivateSmallIcon}}) {
        const auto [shown, opaque] = captionIcon(window, LoadIcon(nullptr, MAKEINTRESOURCE(icon)));
        EXPECT_GT(opaque, 80) << "icon " << icon;
        EXPECT_EQ(shown, opaque) << "icon " << icon;
    }
    // Nothing outside the frame: the X root stays black.
    EXPECT_EQ(shot.GetPixel(900, 700), RGB(0, 0, 0));
    DestroyWindow(frameHwnd);
    PumpPending();
}

TEST(MdiFrameGuiTest, AnMdiFrameWithTwoChildrenShowsOnARealXServer)
{
    PhotographOnXvfb("gui-MdiFrame.png", ShowAndCheck);
}

}  // namespace
