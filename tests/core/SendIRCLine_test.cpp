/*
 * Checks that SendIRCLine passes a line unchanged, even an empty one, to the network window, here
 * a fake that records what it gets.
 */
#include "core/Utilities.h"

#include "FakeNetworkWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(SendIRCLine, HandsTheLineToTheNetworkWindow)
{
    FakeNetworkWindow network;
    SendIRCLine("PRIVMSG #kestrin :hello");
    SendIRCLine("");
    EXPECT_EQ(network.lines, (std::vector<std::string>{"PRIVMSG #kestrin :hello", ""}));
}

TEST(SendIRCLine, WithoutANetworkWindowNothingHappens)
{
    // The leak checker would report a string that nobody freed.
    HWND gone;
    {
        FakeNetworkWindow network;
        gone = network.GetSafeHwnd();
        network.DestroyWindow();
        // Stores a handle that is not null but whose window is destroyed; the null handle follows
        // below.
        g_state.networkWnd = gone;
        SendIRCLine("PRIVMSG #kestrin :lost");
        EXPECT_TRUE(network.lines.empty());
    }
    g_state.networkWnd = nullptr;
    SendIRCLine("PRIVMSG #kestrin :lost");
}

}  // namespace
