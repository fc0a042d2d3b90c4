// The server-links window as a user reaches it on a real X server: connected to a network of
// ngircd and anope's server, "/links" typed into the command line opens the tree of the two;
// a click on a server and "Change to selected server" (Tab, Space) open the connect dialog for
// it. Bare display.
#include "tests/gui/ServicesOnX.h"

#include <gtest/gtest.h>

#include <string>

using namespace ServicesOnX;

using ServerLinksGuiTest = ServicesGuiTest;

TEST_F(ServerLinksGuiTest, LinksTypedShowTheTreeAndChangeToSelectedServerOpensConnect)
{
    const std::string& x = kestrin.Name();
    ASSERT_TRUE(XTypeText(x, "/links"));
    ASSERT_TRUE(XPressKey(x, "Return"));

    // The new window is the active one; its tree shows the two servers' names in dark text.
    RECT caption{};
    kestrin.WaitForScreen("the server-links window with its tree", [&](const Surface& s) {
        caption = ActiveCaptionBox(s, screen.workspace, screen.commandLine, 500);
        if (caption.right <= caption.left) return false;
        const RECT tree{caption.left, caption.bottom + 2, caption.right, caption.bottom + 60};
        return CountNear(s, RGB(0, 0, 0), 90, tree) > 150;
    });
    ASSERT_FALSE(HasFailure());
    kestrin.Save("gui-Links.png");

    // The first server of the tree, then the button after it.
    ASSERT_TRUE(XClickAt(x, caption.left + 40, caption.bottom + 12));
    ASSERT_TRUE(XPressKey(x, "Tab"));
    ASSERT_TRUE(XPressKey(x, "space"));
    EXPECT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return ConnectDialogShows(x); }))
        << "Change to selected server opened no connect dialog";
    // The box is in front and has the keys: Escape closes it.
    ASSERT_TRUE(XPressKey(x, "Escape"));
    EXPECT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return !ConnectDialogShows(x); }))
        << "Escape did not close the connect dialog";
}
