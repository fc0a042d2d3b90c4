// The switch bar on a real X server: an MDI frame with the bar along its bottom and buttons in
// each of their looks (active, hidden, with news, with a transfer's progress), photographed
// from the X screen, checked for those looks and saved for a person to look at.
#include "Framework.h"
#include "display/sdl/SdlDisplay.h"
#include "support/ChildProcess.h"
#include "support/Pump.h"
#include "support/SurfaceCheck.h"
#include "support/XvfbServer.h"
#include "tests/gui/ScreenImage.h"
#include "windows/PlumWnd.h"
#include "windows/SwitchBarWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

namespace {

class Doc : public CPlumWnd {
public:
    Doc(const char* word, LPCTSTR icon) : m_word(word), m_icon(icon) {}
    BOOL Open(CMDIFrameWnd* frame, const char* title, const RECT& rect)
    {
        return CMDIChildWnd::Create(nullptr, title, PLUMWND_VISIBLE, rect, frame);
    }
    CString GetClassWord() const override { return m_word; }

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CPlumWnd::OnCreate(cs) == -1)
            return -1;
        SetIcon(LoadIcon(nullptr, m_icon), FALSE);
        return 0;
    }
    void OnPaint()
    {
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(255, 255, 255));
    }
    DECLARE_MESSAGE_MAP()

private:
    CString m_word;
    LPCTSTR m_icon;
};

BEGIN_MESSAGE_MAP(Doc, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void ShowAndCheck(const std::string& xDisplay, const std::string& pngPath)
{
    SdlDisplay* sdl = StartSdlDisplay(xDisplay);
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;

    const RECT frameRect{40, 30, 840, 630};
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, frameRect));
    const HWND frameHwnd = frame->m_hWnd;
    frame->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    auto* bar = new CSwitchBarWnd;
    ASSERT_TRUE(bar->Create(frame));

    auto* channel = new Doc("CChanWnd", IDI_INFORMATION);
    ASSERT_TRUE(channel->Open(frame, "#kestrin - Welcome to the test channel", RECT{10, 10, 400, 250}));
    auto* query = new Doc("CMessageWnd", IDI_QUESTION);
    ASSERT_TRUE(query->Open(frame, "alice (alice@example.org)", RECT{60, 60, 450, 300}));
    auto* transfer = new Doc("CDCCWnd", IDI_WARNING);
    ASSERT_TRUE(transfer->Open(frame, "holiday-photos.zip", RECT{110, 110, 500, 350}));
    auto* hidden = new Doc("CMessageWnd", IDI_ERROR);
    ASSERT_TRUE(hidden->Open(frame, "bob", RECT{160, 160, 550, 400}));
    auto* active = new Doc("CChanWnd", IDI_APPLICATION);
    ASSERT_TRUE(active->Open(frame, "#linux - All things penguin", RECT{210, 200, 600, 440}));

    bar->MinimizeWindow(hidden);
    bar->MarkActivity(query);  // not hidden, no preference: stays black
    bar->MinimizeWindow(query);
    bar->MarkActivity(query);  // hidden: red
    bar->SetWindowValues(transfer, 4'500'000'000LL, 6'000'000'000LL);
    frame->MDIActivate(active);

    const Surface shot = ShootActiveFrame(sdl, xDisplay, frameHwnd, frameRect);
    ASSERT_FALSE(shot.IsEmpty());
    CString error;
    ASSERT_TRUE(WritePng(shot, pngPath.c_str(), &error)) << error.c_str();
    std::cout << "screenshot: " << pngPath << std::endl;

    // The bar along the bottom of the frame's client area, in screen co-ordinates.
    CRect barRect;
    bar->GetWindowRect(&barRect);
    CRect client;
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    EXPECT_EQ(barRect.bottom, client.bottom);
    EXPECT_EQ(barRect.Width(), client.Width());
    const int width = bar->GetButtonWidth();
    EXPECT_EQ(width, std::min(170, (barRect.Width() - 50) / 5));
    auto button = [&](int i) { return CRect(barRect.left + i * width, barRect.top, barRect.left + (i + 1) * width, barRect.bottom); };
    auto caption = [&](int i) {
        CRect r = button(i);
        return CRect(r.left + 23, r.top + 2, r.right - 5, r.bottom - 2);
    };
    // The active window's button is pressed: a white face; the others are grey.
    EXPECT_GT(CountPixels(shot, RGB(255, 255, 255), button(4)), width * 8);
    EXPECT_LT(CountPixels(shot, RGB(255, 255, 255), button(0)), width * 3);
    // News for a hidden window: a red title; a hidden window without news: a grey one.
    EXPECT_GT(CountNear(shot, RGB(255, 0, 0), 30, caption(1)), 10);
    EXPECT_GT(CountNear(shot, RGB(128, 128, 128), 20, caption(3)), 10);
    EXPECT_EQ(CountNear(shot, RGB(255, 0, 0), 30, caption(0)), 0);
    // Three quarters of the transfer: a black bar that far, white text over it.
    const int row = barRect.top + 5;
    int last = -1;
    for (int x = button(2).left + 2; x < button(2).right - 2; ++x)
        if (shot.GetPixel(x, row) == RGB(0, 0, 0))
            last = x;
    EXPECT_EQ(last - (button(2).left + 4) + 1, (width - 7) * 3 / 4);
    // The lag at the right end, in black; the hidden windows show nowhere else.
    EXPECT_GT(CountNear(shot, RGB(0, 0, 0), 60, CRect(barRect.right - 45, barRect.top, barRect.right, barRect.bottom)), 5);
    EXPECT_FALSE(hidden->IsWindowVisible());
    EXPECT_FALSE(query->IsWindowVisible());

    DestroyWindow(frameHwnd);
    PumpPending();
    delete bar;
}

TEST(SwitchBarGuiTest, AFrameWithASwitchBarShowsItsButtonsOnARealXServer)
{
    PhotographOnXvfb("gui-SwitchBar.png", ShowAndCheck);
}

}  // namespace
