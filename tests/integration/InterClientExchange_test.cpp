// Two clients' inter-client listeners on loopback: one offers a DCC chat to the other, which
// answers with its "Your Info" text; each frame arrives as it was sent.
#include "ClientSide.h"

#include "base/Clock.h"
#include "core/InterClientFrame.h"
#include "core/InterClientListener.h"
#include "dcc/DataDumpSocket.h"
#include "core/UserInfoReceiver.h"
#include "irc/imDCCChat.h"
#include "support/RecordingUserInfoPage.h"

#include <string>
#include <vector>

namespace {

class ChatOffers : public CWnd {
public:
    ChatOffers()
    {
        CreateEx(0, nullptr, "offers", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
        IRCNotifyRequest::Add(C_imDCCChat::Type, this, 0, 10000, nullptr, nullptr, nullptr, 0);
    }
    std::vector<std::string> offers;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != UM_IrcNotify) return CWnd::WindowProc(message, wParam, lParam);
        auto* chat = reinterpret_cast<C_imDCCChat*>(wParam);
        offers.push_back(chat->m_address.Format().str() + " " + chat->m_ip.str() + " " + std::to_string(chat->m_port));
        return IRCNotifyList::DeliverNext(reinterpret_cast<IRCNotifyDelivery*>(lParam), chat);
    }
};

TEST(InterClientExchange, AChatOfferOneWayAndUserInformationTheOther)
{
    ClientSide client(false);
    ChatOffers offers;
    CInterClientListener ann, bob;
    ASSERT_TRUE(ann.Listen("127.0.0.1"));
    ASSERT_TRUE(bob.Listen("127.0.0.1"));
    ASSERT_NE(ann.GetPort(), bob.GetPort());

    // Ann offers Bob a chat on her port 5000 (her address as the decimal number of 127.0.0.1).
    ASSERT_TRUE(CDataDumpSocket::Send("127.0.0.1", bob.GetPort(),
                                            InterClientFrame::Make("DCCc", {"ann", "2130706433", "5000"})));
    ASSERT_TRUE(PumpUntil([&] { return offers.offers.size() == 1; }));
    EXPECT_EQ(offers.offers[0], "ann!x@(PlumConnect) 2130706433 5000");

    // Ann asked for Bob's information; his client sends it to her listener.
    RecordingUserInfoPage page;
    g_userInfoRequestTime = GetTickCount64();
    const std::vector<CString> info{"41", "Builds kites", "bob@example.org", "Bob Example", "Hull", "m"};
    ASSERT_TRUE(CDataDumpSocket::Send("127.0.0.1", ann.GetPort(), InterClientFrame::Make("UInf", info)));
    ASSERT_TRUE(PumpUntil([&] { return !page.received.empty(); }));
    EXPECT_EQ(page.received, info);
    EXPECT_EQ(ann.GetOpenCount() + bob.GetOpenCount(), 0);
    EXPECT_FALSE(client.HasNote("Ignoring PlumConnect requests"));
}

}  // namespace
