// The notify list with the real main frame and network window: its ISON polls reach a scripted
// server, the replies come back through the frame's handler, and what the user sees is the
// current output pane.
#include "MainFrameTestBed.h"

#include "base/Clock.h"
#include "core/Notify.h"
#include "irc/imConnect.h"
#include "irc/imDisconnect.h"
#include "irc/imServicesDown.h"
#include "irc/imServicesUp.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

class NotifyTest : public MainFrameTestBed {
protected:
    void SetUp() override
    {
        OpenFrame();
        ConnectToServer();
        g_state.connected = 1;
        g_state.currentNick = "kestrin";
    }
    void TearDown() override { ClockForTests::Release(); }

    // Polls and returns the line that reached the server.
    std::string Poll()
    {
        const std::size_t before = server.Lines().size();
        g_notify->Poll();
        if (!PumpUntil([&] { return server.Lines().size() > before; })) return {};
        return server.Lines().back();
    }
    void Reply(const std::string& online) { Receive((":irc.kestrin.test 303 kestrin :" + online).c_str()); }

    std::vector<int> OnlineStates() const
    {
        std::vector<int> states;
        for (int i = 1; i < g_notify->GetCount(); ++i) states.push_back(g_notify->IsOnline(i) ? 1 : 0);
        return states;
    }
};

struct ReplyCase {
    const char* online;                 // the reply's text
    std::vector<int> states;            // Bob, [Cat], dora
    std::vector<std::string> pane;      // lines written for it
};

TEST_F(NotifyTest, OnlineMeansNamedInTheReplyComparedAsServersCompareNicks)
{
    for (const char* nick : {"Bob", "[Cat]", "dora"}) ASSERT_TRUE(g_notify->AddNick(nick));
    const std::vector<ReplyCase> cases = {
        // Someone whose nick holds another's does not bring that one online.
        {"Bobby {CAT} Dora", {0, 1, 1}, {"+ Joined IRC: [Cat] dora "}},
        {"{cat}  DORA ", {0, 1, 1}, {}},
        {"bob", {1, 0, 0}, {"+ Joined IRC: Bob ", "+ Left IRC: [Cat] dora "}},
        {"", {0, 0, 0}, {"+ Left IRC: Bob "}},
    };
    for (const ReplyCase& c : cases) {
        EXPECT_EQ(Poll(), "ISON :NickServ Bob [Cat] dora");
        const std::size_t before = notes.size();
        Reply(c.online);
        EXPECT_EQ(OnlineStates(), c.states) << c.online;
        EXPECT_EQ(PlainNotes(before), c.pane) << c.online;
        EXPECT_FALSE(g_notify->IsWaiting());
    }
}

TEST_F(NotifyTest, ThePollsReplyGoesToTheListTheUsersIsonIsShown)
{
    ASSERT_TRUE(g_notify->AddNick("ann"));
    // The poll runs on the frame's 30-second timer; the user asks before its answer is in.
    frame->SendMessage(WM_TIMER, CMainFrame::PollTimer);
    ASSERT_TRUE(PumpUntil([&] { return !server.Lines().empty() && server.Lines().back() == "ISON :NickServ ann"; }));
    frame->CountIsonRequest();
    Reply("ann");
    EXPECT_EQ(PlainNotes(), (std::vector<std::string>{"+ Joined IRC: ann "}));
    Reply("ann bob");
    EXPECT_EQ(PlainNotes(1), (std::vector<std::string>{"- ann bob"}));
    EXPECT_TRUE(g_notify->IsOnline(1));

    // The other way round: the user's reply first, shown; the poll's second, taken.
    frame->CountIsonRequest();
    EXPECT_EQ(Poll(), "ISON :NickServ ann");
    Reply("zed");
    EXPECT_EQ(PlainNotes(2), (std::vector<std::string>{"- zed"}));
    Reply("");
    EXPECT_EQ(PlainNotes(3), (std::vector<std::string>{"+ Left IRC: ann "}));
    EXPECT_EQ(frame->GetIrcHandler().PendingIsonReplies(), 0);
}

TEST_F(NotifyTest, ANewConnectionPollsAtOnceALostOneTakesEveryoneOffline)
{
    ASSERT_TRUE(g_notify->AddNick("ann"));
    EXPECT_EQ(Poll(), "ISON :NickServ ann");
    // The connection is replaced before the answer: the new one polls without waiting for it.
    const std::size_t before = server.Lines().size();
    ::SendMessage(g_state.networkWnd, UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imConnect(1)), 0);
    ASSERT_TRUE(PumpUntil([&] { return server.Lines().size() > before; }));
    EXPECT_EQ(server.Lines().back(), "ISON :NickServ ann");
    Reply("ann");
    EXPECT_TRUE(g_notify->IsOnline(1));

    g_state.connected = 0;
    ::SendMessage(g_state.networkWnd, UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imDisconnect(1)), 0);
    EXPECT_FALSE(g_notify->IsOnline(1));
    EXPECT_FALSE(g_notify->IsWaiting());
}

TEST_F(NotifyTest, TheIsonLineKeepsWithinTheProtocolsLimitCountingItsSpaces)
{
    // "ISON :NickServ six666" is 21 characters; each nine-letter nick adds ten with its space,
    // so after 48 of them the line is 501 long: one more would make 511.
    ASSERT_TRUE(g_notify->AddNick("six666"));
    for (int i = 0; i < 60; ++i) {
        CString nick;
        nick.Format("nick%05i", i);
        ASSERT_TRUE(g_notify->AddNick(nick));
    }
    const std::string line = Poll();
    EXPECT_EQ(line.size(), 501u);
    const std::vector<std::string> words = Words(line.substr(6));
    ASSERT_EQ(words.size(), 50u);
    EXPECT_EQ(words.back(), "nick00047");

    // Those left out are named once someone came or went.
    Reply("nick00000");
    std::string unchecked;
    for (int i = 48; i < 60; ++i) unchecked += "nick000" + std::to_string(i) + " ";
    EXPECT_EQ(PlainNotes(), (std::vector<std::string>{"+ Joined IRC: nick00000 ",
                                                      "! Not checking nicks (notify list too long): " + unchecked}));
}

TEST_F(NotifyTest, AnEmptyListStillWatchesTheServices)
{
    EXPECT_EQ(Poll(), "ISON :NickServ");
}

TEST_F(NotifyTest, ANickAddedWhileAPollIsOutIsPolledNextTimeNotCalledLeftOut)
{
    ASSERT_TRUE(g_notify->AddNick("ann"));
    EXPECT_EQ(Poll(), "ISON :NickServ ann");
    ASSERT_TRUE(g_notify->AddNick("bob"));
    Reply("ann bob");
    EXPECT_EQ(PlainNotes(), (std::vector<std::string>{"+ Joined IRC: ann "}));
    EXPECT_FALSE(g_notify->IsOnline(2));
    EXPECT_EQ(Poll(), "ISON :NickServ ann bob");
    Reply("ann bob");
    EXPECT_EQ(PlainNotes(1), (std::vector<std::string>{"+ Joined IRC: bob "}));
}

TEST_F(NotifyTest, EntryZeroIsTheServicesWatcherAndUserNicksMatchInAnyCase)
{
    EXPECT_FALSE(g_notify->AddNick(""));
    EXPECT_FALSE(g_notify->AddNick("nickserv"));
    EXPECT_TRUE(g_notify->AddNick("ann"));
    EXPECT_TRUE(g_notify->AddNick("Bob"));
    EXPECT_FALSE(g_notify->AddNick("BOB"));
    EXPECT_EQ(g_notify->FindNick("NICKSERV"), -1);
    EXPECT_EQ(g_notify->FindNick("bOb"), 2);
    EXPECT_EQ(g_notify->FindNick("Bo"), -1);

    // Removing the watcher is refused as a bug, and it stays; a user nick goes in any case.
    ExpectBox(IDOK);
    g_notify->RemoveNick("NickServ");
    g_notify->RemoveNick("ANN");
    ASSERT_EQ(g_notify->GetCount(), 2);
    EXPECT_EQ(g_notify->GetNick(0), "NickServ");
    EXPECT_EQ(g_notify->GetNick(1), "Bob");

    // What was saved is the user's nicks, the watcher left out; loaded, it comes first again.
    g_notify->Save();
    EXPECT_EQ(App().GetProfileInt("Notify", "Count", -1), 1u);
    EXPECT_EQ(App().GetProfileString("Notify", "00000000", ""), "Bob");
    EXPECT_EQ(App().GetProfileString("Notify", "00000001", "gone"), "gone");
    Notify loaded;
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetNick(0), "NickServ");
    EXPECT_EQ(loaded.GetNick(1), "Bob");
    EXPECT_FALSE(loaded.IsModified());
}

TEST_F(NotifyTest, AnEmptyStoredNickIsLeftOutWithAWarningAndTheSaveWritesTheListClean)
{
    App().WriteProfileInt("Notify", "Count", 3);
    App().WriteProfileString("Notify", "00000000", "ann");
    App().WriteProfileString("Notify", "00000001", "");
    App().WriteProfileString("Notify", "00000002", "bob");
    ExpectBox(IDOK);
    Notify loaded;
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text.str().rfind("There was a problem loading notify settings", 0), 0u);
    ASSERT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.GetNick(2), "bob");
    EXPECT_TRUE(loaded.IsModified());

    // Nobody is online for want of a nick, and the line has no empty word.
    loaded.Poll();
    ASSERT_TRUE(PumpUntil([&] { return !server.Lines().empty() && server.Lines().back().rfind("ISON", 0) == 0; }));
    EXPECT_EQ(server.Lines().back(), "ISON :NickServ ann bob");

    loaded.Save();
    EXPECT_EQ(App().GetProfileInt("Notify", "Count", -1), 2u);
    EXPECT_EQ(App().GetProfileString("Notify", "00000001", ""), "bob");
    EXPECT_EQ(App().GetProfileString("Notify", "00000002", "gone"), "gone");
}

struct ServicesCase {
    const char* host;  // the "Services" / "Host" setting; null leaves it unset
    const char* target;
};

TEST_F(NotifyTest, TheServicesComingUpIdentifyTheNicksAndTheirGoingIsToldOnce)
{
    const std::vector<ServicesCase> cases = {{nullptr, "NickServ@services.dal.net"}, {"", "NickServ"},
                                             {"services.kestrin.test", "NickServ@services.kestrin.test"}};
    CUserPrefs& prefs = *g_state.userPrefs;
    prefs.m_Nickname[1] = "kes2";
    prefs.m_Nickname[2] = "kes3";
    prefs.m_NickPassword[0] = "secret";
    prefs.m_NickPassword[2] = "pw3";
    RecordingSubscriber& seen = Subscriber();
    for (const ServicesCase& c : cases) {
        if (c.host) App().WriteProfileString("Services", "Host", c.host);
        g_state.connected = 1;
        g_state.identify = 1;
        EXPECT_EQ(Poll(), "ISON :NickServ");
        const std::size_t before = server.Lines().size();
        Reply("nickserv");
        EXPECT_EQ(g_state.servicesUp, 1);
        // The nicks with a password identify; the second one has none.
        ASSERT_TRUE(PumpUntil([&] { return server.Lines().size() >= before + 2; }));
        const std::vector<std::string> sent = server.Lines();
        EXPECT_EQ(sent.size(), before + 2);
        EXPECT_EQ(sent[before], std::string("PRIVMSG ") + c.target + " :IDENTIFY kestrin secret") << c.target;
        EXPECT_EQ(sent[before + 1], std::string("PRIVMSG ") + c.target + " :IDENTIFY kes3 pw3") << c.target;
        EXPECT_EQ(seen.Count(C_imServicesUp::Type), int(&c - &cases[0]) + 1);

        // Still there at the next poll: nothing more.
        Poll();
        Reply("NickServ");
        EXPECT_EQ(seen.Count(C_imServicesUp::Type), int(&c - &cases[0]) + 1);

        g_state.connected = 0;
        ::SendMessage(g_state.networkWnd, UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imDisconnect(1)), 0);
        g_notify->Poll();
        EXPECT_EQ(g_state.servicesUp, 0);
        EXPECT_EQ(seen.Count(C_imServicesDown::Type), int(&c - &cases[0]) + 1);
    }
}

TEST_F(NotifyTest, WithoutTheIdentifySwitchTheServicesAreNotUsed)
{
    g_state.identify = 0;
    const std::size_t before = server.Lines().size();
    Poll();
    Reply("NickServ");
    EXPECT_EQ(g_state.servicesUp, 0);
    PumpPending();
    EXPECT_EQ(server.Lines().size(), before + 1);
}

TEST_F(NotifyTest, APollUnansweredForTwoMinutesResetsTheConnection)
{
    ClockForTests::Freeze(1000000);
    EXPECT_EQ(Poll(), "ISON :NickServ");
    const std::size_t sent = server.Lines().size();
    ClockForTests::Advance(60000);
    EXPECT_EQ(g_notify->TimeSinceReply(), 60000u);
    ClockForTests::Advance(60000);
    g_notify->Poll();
    EXPECT_TRUE(Socket().IsConnected());
    ClockForTests::Advance(1);
    g_notify->Poll();
    EXPECT_FALSE(Socket().IsConnected());
    // Waiting, it never sent a second line.
    EXPECT_EQ(server.Lines().size(), sent);
}

TEST_F(NotifyTest, TheLagIsTheTimeTheLastPollTookToBeAnswered)
{
    ClockForTests::Freeze(1000000);
    Poll();
    ClockForTests::Advance(700);
    Reply("");
    EXPECT_EQ(g_notify->TimeSinceReply(), 700u);
    // A slow poll shows its waiting time once that passes the last lag.
    Poll();
    ClockForTests::Advance(300);
    EXPECT_EQ(g_notify->TimeSinceReply(), 700u);
    ClockForTests::Advance(900);
    EXPECT_EQ(g_notify->TimeSinceReply(), 1200u);
}

}  // namespace
