// The channel-information window as a user reaches it on a real X server: connected to a
// network of ngircd and anope, "/ChanInfo #chan" typed into the command line opens the window
// with ChanServ's page, which fills from anope's answers. Bare display.
#include "tests/gui/ServicesOnX.h"

#include <gtest/gtest.h>

#include <string>

using namespace ServicesOnX;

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
    ASSERT_TRUE(kestrin.Start(false, KestrinOnX::Settings(Settings(network.server->Port()), {kNoticeTip})));
    const std::string& x = kestrin.Name();

    const Screen screen = Layout(kestrin);
    ConnectAndActivateCommandLine(kestrin, screen);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(XTypeText(x, "/ChanInfo #guiinfo"));
    ASSERT_TRUE(XPressKey(x, "Return"));

    // The new window is the active one. ChanServ's answer writes "(Channel unregistered)" into
    // the description, whose row then holds more dark text than the empty "Registered:" row of
    // the same width above it.
    kestrin.WaitForScreen("the channel-information window with ChanServ's answer", [&](const Surface& s) {
        const RECT caption = ActiveCaptionBox(s, screen.workspace, screen.commandLine, 500);
        if (caption.right <= caption.left) return false;
        const RECT registered{caption.left + 95, caption.bottom + 37, caption.left + 380, caption.bottom + 59};
        const RECT description{caption.left + 95, caption.bottom + 111, caption.left + 380, caption.bottom + 133};
        return CountNear(s, RGB(0, 0, 0), 60, description) > CountNear(s, RGB(0, 0, 0), 60, registered) + 150;
    });
    kestrin.Save("gui-ChanInfo-Main.png");
    ASSERT_FALSE(HasFailure());
}
