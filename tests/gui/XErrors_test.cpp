// X errors on a real X server: a request on a window that has gone is reported on stderr and the
// program goes on; boxes and windows that come and go while they are raised and focused, many
// times over, cause none at all.
#include "tests/gui/DesktopSession.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

class XErrorsTest : public DesktopSession {};

bool XWindowGone(const std::string& x, unsigned long id)
{
    for (const XTopWindow& window : XProcessWindows(x, getpid())) {
        if (window.id == id)
            return false;
    }
    return true;
}

TEST_P(XErrorsTest, ARequestOnAGoneWindowIsReportedAndTheProgramGoesOn)
{
    RunOnDesktop([](const std::string& x) {
        auto* window = new CFrameWnd;
        ASSERT_TRUE(window->Create(nullptr, "Short-lived", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 300}));
        const std::optional<XTopWindow> shown = WaitForShown(x, "Short-lived");
        ASSERT_TRUE(shown);
        window->DestroyWindow();
        ASSERT_TRUE(WaitFor("the X window's end", [&] { return XWindowGone(x, shown->id); }));

        // The toolkit of the display takes every X error of the process for a moment while it
        // waits on a window of its own; an error that comes then is its own, so the request is
        // made again a few times.
        std::string said;
        for (int tries = 0; tries < 10 && said.find("X error") == std::string::npos; ++tries) {
            if (tries > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            testing::internal::CaptureStderr();
            const bool raised = XRaiseById(x, shown->id);
            said += testing::internal::GetCapturedStderr();
            ASSERT_TRUE(raised);
        }
        EXPECT_NE(said.find("X error"), std::string::npos) << said;
        EXPECT_NE(said.find("BadWindow"), std::string::npos) << said;

        auto* next = new CFrameWnd;
        ASSERT_TRUE(next->Create(nullptr, "After the error", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 300}));
        EXPECT_TRUE(WaitForShown(x, "After the error"));
        next->DestroyWindow();
    });
}

// Answers the box that a round opened, once it is up.
void AnswerBox(HWND owner, UINT, UINT_PTR id, DWORD)
{
    const HWND box = GetActiveWindow();
    if (box && box != owner && IsWindowVisible(box)) {
        KillTimer(owner, id);
        SendMessage(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
}

TEST_P(XErrorsTest, BoxesAndWindowsThatComeAndGoWhileRaisedAndFocusedCauseNoXError)
{
    RunOnDesktop([](const std::string& x) {
        auto* frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 700, 560}));
        ASSERT_TRUE(WaitForShown(x, "Kestrin"));
        auto* sdl = dynamic_cast<SdlDisplay*>(&GetDisplay());

        testing::internal::CaptureStderr();
        for (int round = 0; round < 120; ++round) {
            auto* passing = new CFrameWnd;
            const int at = 60 + (round % 7) * 20;
            ASSERT_TRUE(passing->Create(nullptr, "Passing", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                        RECT{at, at, at + 300, at + 160}, frame));
            SetForegroundWindow(passing->m_hWnd);
            passing->SetWindowText(("Passing " + std::to_string(round)).c_str());
            BringWindowToTop(frame->m_hWnd);
            SetActiveWindow(passing->m_hWnd);
            PumpPending();
            passing->DestroyWindow();
            if (round % 6 == 0) {
                frame->SetTimer(7, 10, &AnswerBox);
                EXPECT_EQ(frame->MessageBox("Would you like Kestrin to check for updates?", "Update check", MB_OK), IDOK);
            }
            PumpPending();
        }
        // A last window shown: the display has been through every answer of the server before it,
        // errors included.
        auto* last = new CFrameWnd;
        ASSERT_TRUE(last->Create(nullptr, "Last", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{300, 300, 500, 400}));
        EXPECT_TRUE(WaitForShown(x, "Last"));
        EXPECT_TRUE(WaitFor("the display's catching up", [&] { return sdl->Presented(); }));
        last->DestroyWindow();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("X error"), std::string::npos) << said;
        frame->DestroyWindow();
    });
}

INSTANTIATE_TEST_SUITE_P(Desktops, XErrorsTest, ::testing::Values(Desktop::Bare, Desktop::Managed), DesktopName);

}  // namespace
