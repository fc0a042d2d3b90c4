// The channel-information window as a user reaches it on a real X server: connected to a
// network of ngircd and anope, "/ChanInfo #chan" typed into the command line opens the window
// with ChanServ's page, which fills from anope's answers. Bare display.
#include "Framework.h"
#include "support/ServicesNetwork.h"
#include "support/XInput.h"
#include "tests/gui/KestrinOnX.h"
#include "ui/NonClient.h"
#include "windows/ControlBarWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const RECT kCommandLine{20, 420, 520, 460};

std::string More(uint16_t port)
{
    const auto d = [](int v) { return KestrinOnX::Dword(v); };
    return "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=" + d(port) +
           "\n\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Channels]\n\"Count\"=" + d(1) +
           "\n\"00000000Name\"=\"~CommandLine\"\n\"00000000Password\"=\"\"\n\"00000000Logging\"=" + d(0) +
           "\n\"00000000PositionLeft\"=" + d(kCommandLine.left) + "\n\"00000000PositionTop\"=" + d(kCommandLine.top) +
           "\n\"00000000PositionRight\"=" + d(kCommandLine.right) + "\n\"00000000PositionBottom\"=" + d(kCommandLine.bottom) +
           "\n\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n\"Hide MOTDs\"=" + d(1) +
           "\n\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Services]\n\"Host\"=\"\"\n\"SenderHost\"=\"" +
           AnopeServices::kHost + "\"\n\"IdentifyDomain\"=\"127.0.0.1\"\n";
}

bool IsActiveCaption(COLORREF c)
{
    return std::abs(int(GetRValue(c)) - 8) <= 40 && std::abs(int(GetGValue(c)) - 66) <= 40 &&
           std::abs(int(GetBValue(c)) - 168) <= 40;
}

// The box of the active caption's blues inside an area, left out what lies in `skip`; empty
// when there are fewer than `least`.
RECT ActiveCaptionBox(const Surface& s, const RECT& area, const RECT& skip, int least)
{
    RECT box{area.right, area.bottom, area.left, area.top};
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (x >= skip.left && x < skip.right && y >= skip.top && y < skip.bottom) continue;
            if (!IsActiveCaption(s.GetPixel(x, y))) continue;
            ++count;
            box = RECT{std::min(box.left, LONG(x)), std::min(box.top, LONG(y)), std::max(box.right, LONG(x + 1)),
                       std::max(box.bottom, LONG(y + 1))};
        }
    return count >= least ? box : RECT{};
}

bool ConnectDialogShows(const std::string& display)
{
    for (const XTopWindow& w : XProgramWindows(display, "kestrin"))
        if (w.mapped && w.title == "Connect") return true;
    return false;
}

}  // namespace

TEST(ChanInfoGuiTest, ChanInfoTypedShowsChanServsPageFilledFromAnope)
{
    if (const std::string missing = KestrinOnX::Missing(false); !missing.empty()) GTEST_SKIP() << missing << "; gui test skipped";
    if (!ServicesNetwork::Available())
        GTEST_SKIP() << "ngircd or anope is not installed (Debian packages \"ngircd\", \"anope\"); gui test skipped";
    ServicesNetwork network;
    ASSERT_TRUE(network.Start());
    KestrinOnX kestrin;
    // The tip about notices was seen before: ChanServ's words that go on to the main window
    // would show it over the page.
    constexpr int kNoticeTip = 61231;
    ASSERT_TRUE(kestrin.Start(false, KestrinOnX::Settings(More(network.server->Port()), {kNoticeTip})));
    const std::string& x = kestrin.Name();

    const FrameLayout frame = ComputeFrame(WS_OVERLAPPEDWINDOW, 0, KestrinOnX::kWidth, KestrinOnX::kHeight);
    const POINT client = kestrin.Frame(frame.client.left, frame.client.top);
    const int clientWidth = frame.client.right - frame.client.left;
    const FrameLayout edge = ComputeFrame(WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, clientWidth, 200);
    const POINT documents{client.x + edge.client.left, client.y + CControlBarWnd::Height + edge.client.top};
    const RECT workspace{documents.x, documents.y, client.x + clientWidth - 10, kestrin.Frame(0, KestrinOnX::kHeight - 40).y};

    ASSERT_TRUE(XClickAt(x, client.x + 20, client.y + 17)) << "the X test extension (libXtst) is missing";
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return ConnectDialogShows(x); })) << "no connect dialog";
    ASSERT_TRUE(XPressKey(x, "Return"));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] { return !ConnectDialogShows(x); }))
        << "the connect dialog did not close: the client did not register";

    ASSERT_TRUE(XClickAt(x, client.x + clientWidth - 200, client.y + 20));
    const RECT commandLine{documents.x + kCommandLine.left, documents.y + kCommandLine.top, documents.x + kCommandLine.right,
                           documents.y + kCommandLine.bottom};
    const RECT commandCaption{commandLine.left + 4, commandLine.top + 4, commandLine.right - 40, commandLine.top + 18};
    kestrin.WaitForScreen("the command line", [&](const Surface& s) { return CountNear(s, RGB(8, 66, 168), 40, commandCaption) > 500; });
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(XTypeText(x, "/ChanInfo #guiinfo"));
    ASSERT_TRUE(XPressKey(x, "Return"));

    // The new window is the active one. ChanServ's answer writes "(Channel unregistered)" into
    // the description, whose row then holds more dark text than the empty "Registered:" row of
    // the same width above it.
    kestrin.WaitForScreen("the channel-information window with ChanServ's answer", [&](const Surface& s) {
        const RECT caption = ActiveCaptionBox(s, workspace, commandLine, 500);
        if (caption.right <= caption.left) return false;
        const RECT registered{caption.left + 95, caption.bottom + 37, caption.left + 380, caption.bottom + 59};
        const RECT description{caption.left + 95, caption.bottom + 111, caption.left + 380, caption.bottom + 133};
        return CountNear(s, RGB(0, 0, 0), 60, description) > CountNear(s, RGB(0, 0, 0), 60, registered) + 150;
    });
    kestrin.Save("gui-ChanInfo-Main.png");
    ASSERT_FALSE(HasFailure());
}
