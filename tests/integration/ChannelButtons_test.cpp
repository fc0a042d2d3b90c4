// A channel's button bar against a real ngircd: the modes the server reports to the bar's MODE
// query (the key and the limit with them), the changes it relays, and the disconnect that
// clears them.
#include "ClientSide.h"

#include "core/Utilities.h"
#include "support/ButtonBarProbe.h"
#include "support/NgircdTest.h"
#include "windows/ChannelButtons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

class ChannelButtonsServerTest : public NgircdTest {
protected:
    void SetUp() override
    {
        NgircdTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        client = std::make_unique<ClientSide>(false);
        client->Configure(0, "127.0.0.1", Server().Port());
        ASSERT_TRUE(window.CreateEx(0, nullptr, "#bars", WS_POPUP, RECT{0, 0, 100, 79}, nullptr, 0));
    }
    void TearDown() override
    {
        bar.reset();
        window.DestroyWindow();
        client.reset();
        NgircdTest::TearDown();
    }

    // Waits until the server has relayed a line holding `part` to the client.
    ::testing::AssertionResult Relayed(const std::string& part)
    {
        const auto& raws = client->watcher->raws;
        if (PumpUntil([&] {
                return std::any_of(raws.begin(), raws.end(), [&](const std::string& r) { return r.find(part) != std::string::npos; });
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "never relayed: " << part;
    }

    std::unique_ptr<ClientSide> client;
    CWnd window;
    std::unique_ptr<CChannelButtons> bar;
};

TEST_F(ChannelButtonsServerTest, TheBarFollowsTheModesTheServerReportsAndRelays)
{
    WatchedConnectDlg dialog;
    ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
    ASSERT_EQ(g_state.connected, 1);
    // The first to join is the channel's operator.
    SendIRCLine("JOIN #bars");
    ASSERT_TRUE(Relayed(" 366 "));
    SendIRCLine("MODE #bars +kl secret 25");
    ASSERT_TRUE(Relayed("MODE #bars +kl"));

    // Made now, the bar asks the server, whose 324 reply brings the key and the limit.
    bar = std::make_unique<CChannelButtons>("#bars");
    ASSERT_TRUE(bar->Create(RECT{0, 0, 100, 79}, &window, 0x4003));
    ASSERT_TRUE(PumpUntil([&] { return bar->IsModeOn('k') && bar->IsModeOn('l'); }));
    EXPECT_EQ(bar->GetKey(), "secret");
    EXPECT_EQ(bar->GetLimit(), 25);
    EXPECT_EQ(ModesHeld(*bar), "kl");

    // A change with parameters for other modes before the limit's.
    SendIRCLine("MODE #bars -k+ovml secret kestrin kestrin 40");
    ASSERT_TRUE(PumpUntil([&] { return !bar->IsModeOn('k') && bar->IsModeOn('m'); }));
    EXPECT_EQ(bar->GetLimit(), 40);
    EXPECT_EQ(bar->GetKey(), "");

    SendIRCLine("QUIT :bye");
    ASSERT_TRUE(PumpUntil([&] { return g_state.connected == 0; }));
    EXPECT_EQ(ModesHeld(*bar), "");
}

}  // namespace
