// The ignore list and the flood guard: what passes, what is dropped, what the server is asked
// to silence, and what the settings keep.
#include "FakeNetworkWindow.h"

#include "base/Clock.h"
#include "base/RegistryStore.h"
#include "core/CurrentOutput.h"
#include "core/FriendLevel.h"
#include "core/GlobalState.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "core/Idiots.h"
#include "irc/MessageTree.h"
#include "core/SilenceList.h"
#include "core/IdiotInfoDlg.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/TempConfig.h"
#include "ui/MessageBox.h"
#include "ui/ListBox.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A fixed wall-clock start makes entry dates predictable: the save test expects exactly Start + 9
// * 86400 + 10 for an entry added nine days and ten seconds in.
constexpr time_t Start = 1700000000;

// Hands its deliveries to the ignore list (the one the test holds now), as the main window does.
class FilterWnd : public CWnd {
public:
    // Keeps a reference to the test's unique_ptr, not to the list inside it. A fixture can
    // therefore replace the list after this window is registered, as FullIdiotsTest does, and
    // deliveries reach the new one. The pointer has to outlive the window and must not be empty
    // when a message arrives.
    explicit FilterWnd(std::unique_ptr<Idiots>& idiots) : m_idiots(idiots)
    {
        CreateEx(0, nullptr, "filter", WS_POPUP, 0, 0, 1, 1, nullptr, 0);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Other window messages, including those sent during CreateEx, take the normal path. Only
        // UM_IrcNotify carries the two pointers that are cast below.
        if (message != UM_IrcNotify) return CWnd::WindowProc(message, wParam, lParam);
        return m_idiots->FilterMessage(reinterpret_cast<CIRCMessage*>(wParam), reinterpret_cast<IRCNotifyDelivery*>(lParam));
    }

private:
    std::unique_ptr<Idiots>& m_idiots;
};

// Stands for every window after the ignore list.
class LaterWnd : public CWnd {
public:
    LaterWnd() { CreateEx(0, nullptr, "later", WS_POPUP, 0, 0, 1, 1, nullptr, 0); }
    // Raw lines in order of arrival. A line the ignore list dropped never gets here, so the tests
    // measure dropping by what is missing.
    std::vector<std::string> seen;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != UM_IrcNotify) return CWnd::WindowProc(message, wParam, lParam);
        auto* m = reinterpret_cast<CIRCMessage*>(wParam);
        seen.push_back(m->m_raw.str());
        // Passing the delivery on keeps the chain going. Each window has to do this itself, and a
        // filter drops a message by not doing it.
        return IRCNotifyList::DeliverNext(reinterpret_cast<IRCNotifyDelivery*>(lParam), m);
    }
};

// Builds the path a server line takes: Deliver classifies it, the tree collects the windows that
// asked for its kind, the filter window hands it to the ignore list, and whatever passes is
// recorded by the later window. Members are destroyed in reverse order, so both windows go before
// the list pointer that the filter refers to.
class IdiotsTest : public ::testing::Test {
protected:
    IdiotsTest()
    {
        // The registry key and the clock have to be set before the list is made, because its
        // constructor loads the entries from the settings and drops old ones by their date.
        m_app.SetRegistryKey("Orvanne");
        ClockForTests::SetWallTime(Start);
        BuildMessageTree(m_tree);
        idiots = std::make_unique<Idiots>();
        m_filter = std::make_unique<FilterWnd>(idiots);
        // The filter registers for three kinds and the later window once. The tests depend on the
        // filter being reached first; otherwise Seen() would also hold lines that the list goes on
        // to drop.
        for (DWORD kind : {0x1, 0x3, 0x4}) {
            IRCNotifyRequest filter(kind, m_filter->GetSafeHwnd(), 0, 31000);
            m_tree.AddRequest(filter);
        }
        IRCNotifyRequest later(0, m_later.GetSafeHwnd(), 0, 0);
        m_tree.AddRequest(later);
        // The observer captures this fixture, so the destructor has to clear it before the notes
        // vector is gone.
        SetCurrentOutputObserver([this](const CString& text) { notes.push_back(text.str()); });
    }

    ~IdiotsTest() override
    {
        // These are process-wide: the observer, the friend lookup, the clock, the silences and the
        // connected flag. Left as they are, they would leak into the next test. The current nick
        // is not among them, so a test that sets it puts it back itself.
        SetCurrentOutputObserver(nullptr);
        SetFriendLevelLookup(nullptr);
        ClockForTests::Release();
        g_silenceList.Clear();
        g_state.connected = 0;
    }

    // Delivers a raw server line through the ignore list to the later window.
    void Deliver(const std::string& line)
    {
        CIRCMessage base;
        base.m_raw = line.c_str();
        CIRCMessage* m = base.Classify();
        // A failed ASSERT in a helper returns from the helper only. The test goes on and then
        // fails on its own counts, which is why the line is printed here.
        ASSERT_NE(m, nullptr) << line;
        IRCNotifyList::DeliverNext(m_tree.CollectTargets(*m), m);
    }

    const std::vector<std::string>& Seen() const { return m_later.seen; }

    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    HeadlessBoxes boxes;
    std::unique_ptr<Idiots> idiots;
    std::vector<std::string> notes;
    FakeNetworkWindow network;

private:
    IRCNotifyList m_tree;
    std::unique_ptr<FilterWnd> m_filter;
    LaterWnd m_later;
};

// The two \x01 bytes around the text are what make this PRIVMSG a CTCP. Sent without them, the
// same kind of line does not count towards a flood.
const std::string Ctcp = ":bob!b@dsl-1.example.net PRIVMSG kestrin :\x01VERSION\x01";

TEST_F(IdiotsTest, FiveCTCPsWithinTenSecondsAddAnEntryAndDropTheFifth)
{
    // The five arrive at 0, 2, 4, 6 and 8 seconds. The fifth is still within ten seconds of the
    // first, so it makes the entry and is itself dropped, leaving four seen.
    for (int i = 0; i < 5; ++i) {
        Deliver(Ctcp);
        ClockForTests::Advance(2000);
    }
    EXPECT_EQ(Seen().size(), 4u);
    ASSERT_EQ(idiots->GetCount(), 1);
    IdiotEntry& entry = idiots->GetAt(0);
    EXPECT_EQ(entry.m_reason, "Automatic flood detect");
    // The entry's mask is wider than the address: any nick, the same user name, and the first host
    // label replaced by a star. The silence sent to the server further down keeps the full host.
    EXPECT_EQ(entry.MasksText(), "*!b@*.example.net");
    EXPECT_EQ(entry.NicksText(), "bob");
    // The literal is split after \x03 because a hex escape takes every hex digit that follows, so
    // the zeros would otherwise become part of the escape.
    EXPECT_EQ(notes, (std::vector<std::string>{"\x03" "00- Flooding: \x08\x03" "00bob\x03" "00\x08 (b@dsl-1.example.net) added to idiot-list in Prefs."}));
    // From now on the list catches bob, and the server is asked to silence him.
    Deliver(":bob!b@dsl-1.example.net PRIVMSG kestrin :hello");
    EXPECT_EQ(Seen().size(), 4u);
    EXPECT_EQ(network.lines, (std::vector<std::string>{"SILENCE +*!b@dsl-1.example.net"}));
}

TEST_F(IdiotsTest, CTCPsSpreadOverMoreThanTenSecondsPass)
{
    // At three seconds apart, five CTCPs span twelve seconds. No ten-second stretch holds more
    // than four (0, 3, 6 and 9), so the limit of five is not reached however long this goes on.
    for (int i = 0; i < 8; ++i) {
        Deliver(Ctcp);
        ClockForTests::Advance(3000);
    }
    EXPECT_EQ(Seen().size(), 8u);
    EXPECT_EQ(idiots->GetCount(), 0);
}

// One server line and whether repeating it is a flood.
struct FloodCase {
    std::string line;
    bool counts;
};

class FloodKindTest : public IdiotsTest, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(FloodKindTest, OnlyNickChangesAndCTCPsCount)
{
    // Ten copies are sent without advancing the clock. If the kind counts, four pass, the fifth
    // adds the entry and the list drops the rest, giving 4; if not, all 10 arrive.
    for (int i = 0; i < 10; ++i) Deliver(GetParam().line);
    EXPECT_EQ(Seen().size(), GetParam().counts ? 4u : 10u) << GetParam().line;
}

// The plain lines and the CTCPs differ by the \x01 bytes, not by the command: PRIVMSG and NOTICE
// appear on both sides. The ACTION literal is split because A is a hex digit and would be read
// into the escape.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FloodKindTest,
    ::testing::Values(FloodCase{":bob!b@h.example.net PRIVMSG kestrin :hello", false},
                      FloodCase{":bob!b@h.example.net PRIVMSG #k :hello", false},
                      FloodCase{":bob!b@h.example.net NOTICE kestrin :hello", false},
                      FloodCase{":bob!b@h.example.net QUIT :bye", false},
                      FloodCase{":bob!b@h.example.net NICK :bobby", true},
                      FloodCase{":bob!b@h.example.net PRIVMSG #k :\x01" "ACTION waves\x01", true},
                      FloodCase{":bob!b@h.example.net PRIVMSG kestrin :\x01PING 123\x01", true},
                      FloodCase{":bob!b@h.example.net NOTICE kestrin :\x01VERSION xyz\x01", true}));

TEST_F(IdiotsTest, OwnCTCPsComingBackNeverCountAsAFlood)
{
    // Offers and CTCPs to our own nick return through the server; the user must not end up on
    // their own list.
    g_state.currentNick = "kestrin";
    // Eight in one burst is well past the limit of five, so only the sender's nick being our own
    // can explain that they all pass.
    for (int i = 0; i < 8; ++i)
        Deliver(":kestrin!k@home.example.net PRIVMSG kestrin :\x01" "DCC SEND big.bin 2130706433 5000 10\x01");
    // Put back by hand, since the fixture's destructor does not reset the nick.
    g_state.currentNick = "";
    EXPECT_EQ(Seen().size(), 8u);
    EXPECT_EQ(idiots->GetCount(), 0);
    EXPECT_TRUE(notes.empty());
}

TEST_F(IdiotsTest, WhileOurOwnComeBackAStrangersBurstIsStillAFlood)
{
    g_state.currentNick = "kestrin";
    // The two senders alternate, so this also shows that our own messages neither add to the count
    // of another sender nor restart it: bob is caught at his fifth, as he would be alone.
    for (int i = 0; i < 5; ++i) {
        Deliver(":kestrin!k@home.example.net PRIVMSG kestrin :\x01VERSION\x01");
        Deliver(Ctcp);
    }
    g_state.currentNick = "";
    // All of ours, and bob's first four.
    EXPECT_EQ(Seen().size(), 9u);
    ASSERT_EQ(idiots->GetCount(), 1);
    EXPECT_EQ(idiots->GetAt(0).NicksText(), "bob");
}

TEST_F(IdiotsTest, FloodsAreCountedPerUserAndHost)
{
    // Both senders share a host, and eight CTCPs arrive in one burst. A count kept by host alone
    // would trip at the fifth; counted apart, each sender stays at four.
    for (int i = 0; i < 4; ++i) {
        Deliver(Ctcp);
        Deliver(":eve!e@dsl-1.example.net PRIVMSG kestrin :\x01VERSION\x01");
    }
    EXPECT_EQ(Seen().size(), 8u);
}

TEST_F(IdiotsTest, FriendsPassEvenWhenAnEntryWouldCatchThem)
{
    IRCAddress bob;
    bob.Parse("bob!b@dsl-1.example.net");
    idiots->AddAddress(bob, "User-specified /ignore", FALSE);
    // The lookup receives the full nick!user@host address. Bob has level 1 and passes, while bob2
    // has level 0 and is caught by the same entry, *!b@*.example.net. That second line proves that
    // the entry is active.
    SetFriendLevelLookup([](const CString& address) { return address == "bob!b@dsl-1.example.net" ? 1 : 0; });
    Deliver(":bob!b@dsl-1.example.net PRIVMSG kestrin :hello");
    Deliver(":bob2!b@dsl-2.example.net PRIVMSG kestrin :hello");
    EXPECT_EQ(Seen(), (std::vector<std::string>{":bob!b@dsl-1.example.net PRIVMSG kestrin :hello"}));
}

TEST_F(IdiotsTest, AMaskIsSilencedOncePerConnection)
{
    IRCAddress bob;
    bob.Parse("bob!b@dsl-1.example.net");
    idiots->AddAddress(bob, "User-specified /ignore", FALSE);
    Deliver(":bob!b@dsl-1.example.net PRIVMSG kestrin :one");
    Deliver(":bob!b@dsl-1.example.net PRIVMSG kestrin :two");
    // A new nick with the same user and host is already covered by *!b@dsl-1.example.net, so three
    // dropped messages produce one SILENCE line.
    Deliver(":bobby!b@dsl-1.example.net PRIVMSG kestrin :three");
    EXPECT_TRUE(Seen().empty());
    EXPECT_EQ(network.lines, (std::vector<std::string>{"SILENCE +*!b@dsl-1.example.net"}));
    g_silenceList.Clear();  // a new connection
    // With the record of silences empty, the same mask counts as new and is sent a second time.
    Deliver(":bob!b@dsl-1.example.net PRIVMSG kestrin :four");
    EXPECT_EQ(network.lines.size(), 2u);
}

TEST_F(IdiotsTest, RemovingAnEntryWhileConnectedLiftsItsSilences)
{
    IRCAddress bob, eve;
    bob.Parse("bob!b@dsl-1.example.net");
    eve.Parse("eve!e@elsewhere.org");
    idiots->AddAddress(bob, "r", FALSE);
    idiots->AddAddress(eve, "r", FALSE);
    Deliver(":bob!b@dsl-1.example.net PRIVMSG kestrin :one");
    Deliver(":eve!e@elsewhere.org PRIVMSG kestrin :one");
    // Connected is set only now because it matters for the removal: the SILENCE lines were sent
    // without it, but lifting them depends on it.
    g_state.connected = 1;
    // Clears the two SILENCE + lines, so that the comparison below sees only what the removal
    // sends.
    network.lines.clear();
    idiots->RemoveEntry(0);
    EXPECT_EQ(network.lines, (std::vector<std::string>{"SILENCE -*!b@dsl-1.example.net"}));
    // Only the masks that belong to the removed entry are lifted. Eve's silence stays, and her
    // entry moves down to index 0, which is why the second removal also uses 0.
    EXPECT_EQ(g_silenceList.Masks(), (std::vector<CString>{"*!e@elsewhere.org"}));
    ASSERT_EQ(idiots->GetCount(), 1);
    EXPECT_EQ(idiots->GetAt(0).NicksText(), "eve");

    g_state.connected = 0;
    network.lines.clear();
    idiots->RemoveEntry(0);
    // Without a connection there is no server to ask, yet the entry is still removed.
    EXPECT_TRUE(network.lines.empty());
    EXPECT_EQ(idiots->GetCount(), 0);
}

TEST_F(IdiotsTest, TheWatchCatchesAnotherUserNameOnTheSameHostsAndToughensTheMask)
{
    IRCAddress bob;
    bob.Parse("bob!b@dsl-1.example.net");
    idiots->AddAddress(bob, "r", FALSE);
    // 899 seconds is one short of the fifteen-minute watch (900). Carl's user name does not match
    // *!b@*.example.net, but his host does, so the watch replaces the user name with a star and
    // adds his nick to the same entry.
    ClockForTests::Advance(899 * 1000);
    Deliver(":carl!c@dsl-9.example.net PRIVMSG kestrin :hi");
    EXPECT_TRUE(Seen().empty());
    IdiotEntry& entry = idiots->GetAt(0);
    EXPECT_EQ(entry.MasksText(), "*!*@*.example.net");
    EXPECT_EQ(entry.NicksText(), "bob, carl");
    // The history gains a block with the new mask and the address that caused it, so a maintainer
    // of the text format has to keep these line breaks and labels.
    EXPECT_NE(entry.m_history.Find("\r\nToughened mask: *!*@*.example.net\r\nIdiot: carl!c@dsl-9.example.net\r\n\r\n"), -1);
}

TEST_F(IdiotsTest, TheWatchEndsAfterFifteenMinutes)
{
    IRCAddress bob;
    bob.Parse("bob!b@dsl-1.example.net");
    idiots->AddAddress(bob, "r", FALSE);
    // One second past the 900: the watch is over, so carl passes and the mask keeps its user name.
    ClockForTests::Advance(901 * 1000);
    Deliver(":carl!c@dsl-9.example.net PRIVMSG kestrin :hi");
    EXPECT_EQ(Seen().size(), 1u);
    EXPECT_EQ(idiots->GetAt(0).MasksText(), "*!b@*.example.net");
}

TEST_F(IdiotsTest, AddingAnAddressTheListHoldsMergesIntoItsEntry)
{
    IRCAddress bob, bob2;
    bob.Parse("bob!b@dsl-1.example.net");
    bob2.Parse("robert!b@dsl-7.example.net");
    idiots->AddAddress(bob, "User-specified /ignore", FALSE);
    // The mask made for bob, *!b@*.example.net, already catches robert on dsl-7. Only his nick is
    // new; the entry count and the first reason stay as they were.
    idiots->AddAddress(bob2, "another reason", FALSE);
    ASSERT_EQ(idiots->GetCount(), 1);
    const IdiotEntry& entry = idiots->GetAt(0);
    EXPECT_EQ(entry.m_reason, "User-specified /ignore");
    EXPECT_EQ(entry.NicksText(), "bob, robert");
    // Find must return more than 0, not just something other than -1, so the history has to hold
    // some text ahead of this block.
    EXPECT_EQ(entry.m_history.Find("\r\nIgnored mask: *!b@*.example.net\r\nIdiot: bob!b@dsl-1.example.net\r\nReason: User-specified /ignore\r\n\r\n") > 0, true);
}

TEST_F(IdiotsTest, ANickMaskIsKeptAsItIs)
{
    IRCAddress mask;
    mask.Parse("pest!*@*");
    // An address that names only a nick is not widened. Both deliveries below share user and host,
    // so nothing but the nick can tell the caught one from the one that passes.
    idiots->AddAddress(mask, "Ignore during DCC", TRUE);
    ASSERT_EQ(idiots->GetCount(), 1);
    EXPECT_EQ(idiots->GetAt(0).MasksText(), "pest!*@*");
    Deliver(":pest!any@where.org PRIVMSG kestrin :hi");
    Deliver(":other!any@where.org PRIVMSG kestrin :hi");
    EXPECT_EQ(Seen(), (std::vector<std::string>{":other!any@where.org PRIVMSG kestrin :hi"}));
}

TEST_F(IdiotsTest, TheListIsSavedAndOldEntriesWithoutHoldAreDropped)
{
    IRCAddress a, b, c;
    a.Parse("old!o@old.example.net");
    b.Parse("kept!k@kept.example.org");
    c.Parse("new!n@new.example.com");
    idiots->AddAddress(a, "old one", FALSE);
    idiots->AddAddress(b, "kept one", FALSE);
    // The first two entries have the same age, so the hold flag alone decides which of them
    // survives the load below.
    idiots->GetAt(1).m_hold = 1;
    // Ages count in whole days. The first load comes 9 days and 10 seconds after the first two
    // adds, which is 9 and keeps them; one day later it is 10, and the entry without hold goes.
    ClockForTests::Advance((9 * 86400 + 10) * 1000ULL);
    idiots->AddAddress(c, "new one", FALSE);
    idiots->Save();

    // Nine whole days and a bit: still there. Ten: gone, unless held.
    {
        Idiots loaded;
        ASSERT_EQ(loaded.GetCount(), 3);
    }
    ClockForTests::Advance(86400 * 1000ULL);
    Idiots loaded;
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetAt(0).m_reason, "kept one");
    EXPECT_EQ(loaded.GetAt(0).m_hold, 1);
    EXPECT_EQ(loaded.GetAt(0).MasksText(), "*!k@*.example.org");
    EXPECT_EQ(loaded.GetAt(0).m_history, idiots->GetAt(1).m_history);
    EXPECT_EQ(loaded.GetAt(1).NicksText(), "new");
    EXPECT_EQ(loaded.GetAt(1).m_date, int(Start + 9 * 86400 + 10));
    // Settings names start with the entry's index in three digits, then the field and its own
    // two-digit index. This is the first mask of entry 2, the third one added.
    EXPECT_EQ(AfxGetApp()->GetProfileString("Idiots", "002Mask00"), "*!n@*.example.com");
    // Still 3 although the load kept 2: dropping old entries while loading does not write the
    // settings back.
    EXPECT_EQ(int(AfxGetApp()->GetProfileInt("Idiots", "Count", 0)), 3);
}

// The list holds what the settings can number; an add beyond it is refused with a note, so
// that what is saved is what the next start loads.
class FullIdiotsTest : public IdiotsTest {
protected:
    // A list of Idiots::MaxEntries entries, as a start-up loads it.
    FullIdiotsTest()
    {
        // Writes the settings directly under the names that the list loads. Three-digit indexes
        // run from 000 to 999, which is where the limit of 1000 entries comes from.
        CWinApp* app = AfxGetApp();
        app->WriteProfileInt("Idiots", "Count", Idiots::MaxEntries);
        for (int i = 0; i < Idiots::MaxEntries; ++i) {
            CString name, text;
            name.Format("%03iHold", i);
            // No date is written for these entries, so hold is what keeps the load from dropping
            // them by age.
            app->WriteProfileInt("Idiots", name, 1);
            name.Format("%03iMaskCount", i);
            app->WriteProfileInt("Idiots", name, 1);
            name.Format("%03iMask00", i);
            text.Format("*!u@*.d%i.net", i);
            app->WriteProfileString("Idiots", name, text);
            name.Format("%03iNickCount", i);
            app->WriteProfileInt("Idiots", name, 1);
            name.Format("%03iNick00", i);
            text.Format("n%i", i);
            app->WriteProfileString("Idiots", name, text);
        }
        // The base constructor already made a list from empty settings. This one replaces it and
        // loads what was just written; the filter window follows because it refers to the pointer.
        idiots = std::make_unique<Idiots>();
    }

    // True only if exactly one note holds the text, so a note that is repeated fails just like one
    // that is missing.
    bool Told(const std::string& part) const
    {
        return std::count_if(notes.begin(), notes.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; }) ==
               1;
    }
};

TEST_F(FullIdiotsTest, AnAddBeyondTheLastEntryIsRefusedWithANote)
{
    ASSERT_EQ(idiots->GetCount(), Idiots::MaxEntries);
    IRCAddress eve;
    eve.Parse("eve!e@elsewhere.org");
    // Eve matches none of the loaded masks, so she would need a new entry, and the call reports
    // the refusal by returning false. Merging into an existing entry needs no room in the list and
    // still returns true.
    EXPECT_FALSE(idiots->AddAddress(eve, "User-specified /ignore", FALSE));
    EXPECT_EQ(idiots->GetCount(), Idiots::MaxEntries);
    EXPECT_TRUE(Told("The idiot-list in Prefs is full (1000 entries): eve!e@elsewhere.org was not added.")) << notes.size();

    // Someone already on the list is still added to their entry.
    IRCAddress known;
    known.Parse("other!u@host.d7.net");
    EXPECT_TRUE(idiots->AddAddress(known, "again", FALSE));
    EXPECT_EQ(idiots->GetAt(7).NicksText(), "n7, other");

    idiots->Save();
    Idiots loaded;
    EXPECT_EQ(loaded.GetCount(), Idiots::MaxEntries);
    EXPECT_EQ(int(AfxGetApp()->GetProfileInt("Idiots", "Count", 0)), Idiots::MaxEntries);
    EXPECT_EQ(loaded.GetAt(7).NicksText(), "n7, other");
}

TEST_F(FullIdiotsTest, AFloodWithNoRoomLeftIsDroppedAndToldOnce)
{
    // The fifth to eighth are dropped although no entry could be made for them, so a full list
    // does not let a flood through. One note covers all four.
    for (int i = 0; i < 8; ++i) Deliver(Ctcp);
    EXPECT_EQ(Seen().size(), 4u);
    EXPECT_EQ(idiots->GetCount(), Idiots::MaxEntries);
    EXPECT_EQ(notes, (std::vector<std::string>{"\x03" "00- The idiot-list in Prefs is full (1000 entries): "
                                               "bob!b@dsl-1.example.net was not added. Remove some to make room."}));
    // Room again: the next flood is added.
    idiots->RemoveEntry(0);
    // Twenty seconds is more than the ten-second window, so the earlier burst no longer counts and
    // bob needs five new CTCPs. The fifth takes the place freed above, at the last index, 999.
    ClockForTests::Advance(20000);
    for (int i = 0; i < 5; ++i) Deliver(Ctcp);
    EXPECT_EQ(idiots->GetCount(), Idiots::MaxEntries);
    EXPECT_EQ(idiots->GetAt(Idiots::MaxEntries - 1).NicksText(), "bob");
}

TEST_F(IdiotsTest, AnEntryKeepsAtMostAHundredNicks)
{
    // The addresses n0 to n99 differ only in the nick, so they all fall under one mask and fill
    // one entry to its limit of 100.
    for (int i = 0; i < Idiots::MaxNicks; ++i) {
        IRCAddress address;
        address.Parse(CString("n") + CString(std::to_string(i).c_str()) + "!b@dsl-1.example.net");
        EXPECT_TRUE(idiots->AddAddress(address, "r", FALSE)) << i;
    }
    ASSERT_EQ(idiots->GetCount(), 1);
    IRCAddress one_more, known;
    one_more.Parse("late!b@dsl-1.example.net");
    EXPECT_FALSE(idiots->AddAddress(one_more, "r", FALSE));
    EXPECT_EQ(int(idiots->GetAt(0).m_nicks.size()), Idiots::MaxNicks);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("The idiot-list entry that catches late!b@dsl-1.example.net is full (at most 100 masks and "
                            "100 nicks): its new mask or nick was not added."),
              std::string::npos);
    // A nick it has already is no add.
    known.Parse("n5!b@dsl-2.example.net");
    // The mask covers n5 on dsl-2 as well, and the nick is present, so nothing has to be added.
    // The call succeeds even though the entry is full.
    EXPECT_TRUE(idiots->AddAddress(known, "r", FALSE));

    idiots->Save();
    Idiots loaded;
    ASSERT_EQ(loaded.GetCount(), 1);
    EXPECT_EQ(loaded.GetAt(0).m_nicks, idiots->GetAt(0).m_nicks);
}

TEST_F(IdiotsTest, AnUnchangedListIsNotWritten)
{
    idiots->Save();
    // The default of -1 comes back only when the value does not exist, which tells "never written"
    // from a written count of 0.
    EXPECT_EQ(int(AfxGetApp()->GetProfileInt("Idiots", "Count", -1)), -1);
}

TEST_F(IdiotsTest, AKindWithoutASenderIsABugAndPassesOn)
{
    // The answer has to be set up before FilterMessage runs, because the box is shown and answered
    // inside that call.
    boxes.ExpectBox(IDOK);
    CIRCMessage base;
    base.m_raw = ":irc.example.net 001 kestrin :Welcome";
    CIRCMessage* m = base.Classify();
    ASSERT_NE(m, nullptr);
    // Uses a tree of its own with just the later window, and calls the filter directly. That way
    // the list gets a kind it was not registered for, and the single line seen shows that it
    // passed the message on.
    IRCNotifyList tree;
    BuildMessageTree(tree);
    LaterWnd later;
    IRCNotifyRequest request(0, later.GetSafeHwnd(), 0, 0);
    tree.AddRequest(request);
    idiots->FilterMessage(m, tree.CollectTargets(*m));
    EXPECT_EQ(later.seen.size(), 1u);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find("Idiots 561"), -1);
}

TEST_F(IdiotsTest, TheListShowsNicksMasksAndReasonAndKeepsTheSelection)
{
    CWnd parent;
    parent.CreateEx(0, nullptr, "prefs", WS_POPUP, 0, 0, 400, 300, nullptr, 0);
    CListBox list;
    // The rows separate nicks, masks and reason with tabs, which the list box lays out as columns
    // only with LBS_USETABSTOPS.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_USETABSTOPS, RECT{0, 0, 300, 200}, &parent, 1150));
    IRCAddress bob, eve;
    bob.Parse("bob!b@dsl-1.example.net");
    eve.Parse("eve!e@elsewhere.org");
    idiots->AddAddress(bob, "User-specified /ignore", FALSE);
    idiots->AddAddress(eve, "Automatic flood detect", FALSE);
    idiots->FillList(list);
    ASSERT_EQ(list.GetCount(), 2);
    CString row;
    list.GetText(1, row);
    EXPECT_EQ(row, "eve\t*!e@elsewhere.org\tAutomatic flood detect");
    list.SetCurSel(1);
    // Removing entry 0 leaves a single row, so index 1 no longer exists. After the refill, the
    // selection has to be on eve at row 0 and not lost.
    idiots->RemoveEntry(0);
    idiots->FillList(list);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetCurSel(), 0);
}

class IdiotInfoTest : public IdiotsTest {
protected:
    IdiotInfoTest()
    {
        IRCAddress bob;
        bob.Parse("bob!b@dsl-1.example.net");
        idiots->AddAddress(bob, "User-specified /ignore", FALSE);
        // Saving clears the entry's modified flag. The cancel test needs it to start at 0 to show
        // that the dialog did not set it.
        idiots->Save();
    }
    HeadlessDialogs dialogs;
};

TEST_F(IdiotInfoTest, ShowsTheEntryAndTakesBackOnlyTheHoldBox)
{
    // The script is queued first because DoModal does not return until the dialog closes. It runs
    // while the dialog is open.
    dialogs.ExpectDialog("Idiot information", [](DialogDriver& d) {
        d.SetCheck(1173, 1);
        d.Click(IDOK);
    });
    IdiotEntry& entry = idiots->GetAt(0);
    EXPECT_EQ(CIdiotInfoDlg(entry).DoModal(), IDOK);
    // The controls are read from a record of the dialog, since its windows are gone once DoModal
    // returns.
    const ShownDialog& shown = dialogs.Dialogs().at(0);
    EXPECT_EQ(shown.Control(1170)->text, "*!b@*.example.net");
    EXPECT_EQ(shown.Control(1171)->text, "bob");
    EXPECT_EQ(shown.Control(1172)->text, entry.LastEncounterText());
    EXPECT_EQ(shown.Control(1174)->text, entry.m_history);
    EXPECT_EQ(shown.Control(1173)->text, "Hold (keep this info even after a period of disuse)");
    EXPECT_EQ(entry.m_hold, 1);
    // The flag marks the entry as changed, so a changed hold box does not look like an unchanged
    // list when it is saved.
    EXPECT_EQ(entry.m_modified, 1);
}

TEST_F(IdiotInfoTest, TabAndShiftTabLeaveTheReadOnlyHistoryBox)
{
    dialogs.ExpectDialog("Idiot information", [](DialogDriver& d) {
        // Focus starts in the history box. Tab moves to OK; the first Shift+Tab goes back into the
        // history box and the second leaves it for the hold box, so the box is left in both
        // directions.
        SetFocus(d.Item(1174));
        d.Key(VK_TAB);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
        d.Key(VK_TAB, VK_SHIFT);
        d.Key(VK_TAB, VK_SHIFT);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1173);
        d.Key(VK_ESCAPE);
    });
    EXPECT_EQ(CIdiotInfoDlg(idiots->GetAt(0)).DoModal(), IDCANCEL);
}

TEST_F(IdiotInfoTest, CancelOrAnUnchangedBoxChangesNothing)
{
    // Two scripts are queued and used in order: the first ticks the box and cancels, the second
    // presses OK without touching it. Neither may change the hold or set the modified flag.
    dialogs.ExpectDialog("Idiot information", [](DialogDriver& d) {
        d.SetCheck(1173, 1);
        d.Click(IDCANCEL);
    });
    dialogs.ExpectDialog("Idiot information", [](DialogDriver& d) { d.Click(IDOK); });
    IdiotEntry& entry = idiots->GetAt(0);
    EXPECT_EQ(CIdiotInfoDlg(entry).DoModal(), IDCANCEL);
    EXPECT_EQ(CIdiotInfoDlg(entry).DoModal(), IDOK);
    EXPECT_EQ(entry.m_hold, 0);
    EXPECT_EQ(entry.m_modified, 0);
}

}  // namespace
