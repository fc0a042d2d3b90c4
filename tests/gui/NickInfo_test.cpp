// The nick-information window as a user reaches it on a real X server: "/NickInfo nick" typed
// into the command line opens the WHOIS page filled from the server's answer; clicks on the
// "NickServ" and "More" tabs show NickServ's page and the page of personal details. Bare display.
#include "tests/gui/ServicesOnX.h"

#include <gtest/gtest.h>

#include <string>

using namespace ServicesOnX;

using NickInfoGuiTest = ServicesGuiTest;

TEST_F(NickInfoGuiTest, NickInfoTypedShowsTheWhoisAnswerAndTheMoreTab)
{
    const std::string& x = kestrin.Name();
    // NickServ is online on this network: its WHOIS has an address, a server and a name.
    ASSERT_TRUE(XTypeText(x, "/NickInfo NickServ"));
    ASSERT_TRUE(XPressKey(x, "Return"));

    // The new window is the active one; the server's answer writes the address and the server
    // in dark text into the rows under the tabs.
    RECT caption{};
    kestrin.WaitForScreen("the nick-information window with the WHOIS answer", [&](const Surface& s) {
        caption = ActiveCaptionBox(s, screen.workspace, screen.commandLine, 500);
        if (caption.right <= caption.left) return false;
        const RECT rows{caption.left + 95, caption.bottom + 45, caption.left + 380, caption.bottom + 100};
        return CountNear(s, RGB(0, 0, 0), 60, rows) > 300;
    });
    ASSERT_FALSE(HasFailure());
    kestrin.Save("gui-NickInfo-Whois.png");
    // The WHOIS page's address row, whose text the NickServ page does not have there.
    const RECT addressRow{caption.left + 95, caption.bottom + 45, caption.left + 380, caption.bottom + 60};
    int whoisDark = 0;
    kestrin.WaitForScreen("the WHOIS page still", [&](const Surface& s) {
        whoisDark = CountNear(s, RGB(0, 0, 0), 60, addressRow);
        return true;
    });

    // The second tab: NickServ calls its own nick unregistered; the address text is gone.
    ASSERT_TRUE(XClickAt(x, caption.left + 80, caption.bottom + 18));
    kestrin.WaitForScreen("the NickServ page", [&](const Surface& s) {
        return CountNear(s, RGB(0, 0, 0), 60, addressRow) < whoisDark - 60;
    });
    kestrin.Save("gui-NickInfo-NickServ.png");
    ASSERT_FALSE(HasFailure());

    // The third tab: the More page's description box brings a scroll bar where the WHOIS
    // page has only the page's gray.
    ASSERT_TRUE(XClickAt(x, caption.left + 170, caption.bottom + 18));
    kestrin.WaitForScreen("the More page", [&](const Surface& s) {
        const RECT scrollBar{caption.left + 362, caption.bottom + 140, caption.left + 380, caption.bottom + 240};
        return CountNear(s, RGB(0, 0, 0), 60, scrollBar) > 60;
    });
    kestrin.Save("gui-NickInfo-More.png");
    ASSERT_FALSE(HasFailure());
}
