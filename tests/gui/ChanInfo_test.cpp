// The channel-information window as a user reaches it on a real X server: connected to a
// network of ngircd and anope, "/ChanInfo #chan" typed into the command line opens the window
// with ChanServ's page, which fills from anope's answers. Bare display.
#include "tests/gui/ServicesOnX.h"

#include <gtest/gtest.h>

#include <string>

using namespace ServicesOnX;

// The tip about notices was seen before: ChanServ's words that go on to the main window would
// show it over the page.
class ChanInfoGuiTest : public ServicesGuiTest {
protected:
    static constexpr int kNoticeTip = 61231;
    ChanInfoGuiTest() : ServicesGuiTest({kNoticeTip}) {}
};

TEST_F(ChanInfoGuiTest, ChanInfoTypedShowsChanServsPageFilledFromAnope)
{
    const std::string& x = kestrin.Name();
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
