// The join window against a real ngircd, with a second user played by the test: each page joins
// its channel, "Who's there?" shows who is in one, and the all-channels search lists the
// server's channels by the page's rules.
#include "ClientSide.h"

#include "core/Utilities.h"
#include "dialogs/Favourites.h"
#include "dialogs/JoinAll.h"
#include "dialogs/JoinFavourites.h"
#include "dialogs/JoinMajor.h"
#include "dialogs/JoinSpecific.h"
#include "dialogs/JoinWindow.h"
#include "dialogs/MajorChannels.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/LineClient.h"
#include "support/NgircdTest.h"
#include "ui/WinThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// OpenOn hands these values to SetActivePage as page indexes, so their order has to match the
// order of the pages in the sheet: SpecificPage is 0 and AllPage is 3.
enum Page { SpecificPage, FavouritesPage, MajorPage, AllPage };

// Each test starts with the client registered at the server and the table of major channels
// loaded. The helpers keep the client's message loop turning while a test waits, since the client
// and the second user share one thread.
class JoinWindowServerTest : public ClientServerTest {
protected:
    void SetUp() override
    {
        ClientServerTest::SetUp();
        // A skip or fatal failure in the base class only returns from its own SetUp, so it has to
        // be asked for here before the client is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Seen before: the pages' tips stay away.
        for (const char* tip : {"61229", "61230"})
            AfxGetApp()->WriteProfileInt(COneShotDialog::kSection, tip, 1);
        // Owned by the fixture through the global pointer and deleted in TearDown, which
        // googletest runs even when SetUp stops early; deleting null is then harmless.
        g_majorChannels = new CMajorChannels(CString(KESTRIN_PROGRAM_DIR "/MajorChannels.dat"));
        WatchedConnectDlg dialog;
        ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
        ASSERT_EQ(g_state.connected, 1);
    }
    void TearDown() override
    {
        // The window goes first, while the client it belongs to still exists, and the pumping lets
        // whatever the close has posted be handled before the base class tears down.
        if (g_joinWindow) {
            g_joinWindow->SendMessage(WM_CLOSE);
            PumpPending();
        }
        ClientServerTest::TearDown();
        delete g_majorChannels;
        g_majorChannels = nullptr;
    }

    // The driver is bound to the page's own window rather than the sheet, so control ids are
    // looked up on that page. The null check is an EXPECT because ASSERT macros cannot be used in
    // a function that returns a value.
    DialogDriver OpenOn(Page page)
    {
        CJoinWindow::Open();
        EXPECT_NE(g_joinWindow, nullptr);
        g_joinWindow->GetSheet().SetActivePage(page);
        PumpPending();
        return DialogDriver(g_joinWindow->GetSheet().GetActivePage()->m_hWnd);
    }
    ::testing::AssertionResult Joined(const char* channel)
    {
        // The channel window appears once the server has answered the JOIN, so the loop must run
        // while waiting.
        if (PumpUntil([&] { return client->ChannelWindow(channel) != nullptr; })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no window for " << channel;
    }
    ::testing::AssertionResult Other(LineClient& other, const std::string& line, const std::string& until)
    {
        // Sends a line as the second user and reads until a reply contains the given text. A
        // failed send is returned at once instead of waiting for a reply that cannot come. For a
        // JOIN the text is " 366 ", the numeric that ends the names list, so the user is in the
        // channel by then.
        return WhilePumping([&] {
            if (auto sent = other.Send(line); !sent) return sent;
            return other.ReadUntil([&](const std::string& l) { return l.find(until) != std::string::npos; });
        });
    }
    CFavourites& Favourites() { return *g_state.userPrefs->GetFavourites(); }
};

// The blocks build on each other through the favourites list: #named lands at index 0, #kept at 1
// and #test at 2. Reordering them changes the expected indexes and the item count.
TEST_F(JoinWindowServerTest, EachPageJoinsItsChannel)
{
    {
        DialogDriver specific = OpenOn(SpecificPage);
        specific.SetText(CJoinSpecific::kChannel, "#named");
        specific.SetCheck(CJoinSpecific::kAddToFavourites, 1);
        specific.Click(CJoinSpecific::kJoin);
        ASSERT_TRUE(Joined("#named"));
        EXPECT_EQ(Favourites().Find("#named"), 0);
        EXPECT_EQ(specific.Text(CJoinSpecific::kChannel), "") << "ready for the next channel";
        EXPECT_EQ(specific.Checked(CJoinSpecific::kAddToFavourites), 0);
        // Return in the channel edit joins as "Join" does.
        specific.SetText(CJoinSpecific::kChannel, "#returned");
        ::SendMessage(specific.Item(CJoinSpecific::kChannel), WM_CHAR, '\r', 0);
        ASSERT_TRUE(Joined("#returned"));
        // Find gives -1 for a channel that is not in the list; the box was cleared by the previous
        // join, so this one adds nothing.
        EXPECT_EQ(Favourites().Find("#returned"), -1);
        // And so does the key itself, through the dialog handling that the program's own loop
        // gives every message, which would otherwise keep Return for a default button.
        specific.SetText(CJoinSpecific::kChannel, "#pressed");
        CWnd::FromHandle(specific.Dialog())->GetTopLevelParent()->SetForegroundWindow();
        ::SetFocus(specific.Item(CJoinSpecific::kChannel));
        // The key goes in as keyboard input, unlike the WM_CHAR above, so focus has to be on the
        // edit beforehand and the message has to be taken from the queue below.
        HeadlessDisplay::Active()->Key(VK_RETURN);
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message taken by the pre-translation must not be dispatched as well, or it would
            // be handled twice.
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
        ASSERT_TRUE(Joined("#pressed"));
    }
    {
        Favourites().Add("#kept");
        DialogDriver favourites = OpenOn(FavouritesPage);
        // Two items: #named from the first block and #kept, at index 1.
        ASSERT_EQ(favourites.Items(CJoinFavourites::kList).size(), 2u);
        EXPECT_FALSE(favourites.Enabled(CJoinFavourites::kJoin)) << "nothing selected";
        favourites.Select(CJoinFavourites::kList, 1);
        ASSERT_TRUE(favourites.Enabled(CJoinFavourites::kJoin));
        favourites.Click(CJoinFavourites::kJoin);
        ASSERT_TRUE(Joined("#kept"));
    }
    {
        DialogDriver major = OpenOn(MajorPage);
        ASSERT_GE(major.Items(CJoinMajor::kCategories).size(), 2u);
        major.Select(CJoinMajor::kCategories, 0);
        major.Select(CJoinMajor::kSubcategories, 1);
        // This rests on the data file loaded in SetUp: the second subcategory of the first
        // category holds one channel, #test.
        ASSERT_EQ(major.Items(CJoinMajor::kChannels).size(), 1u);
        EXPECT_FALSE(major.Enabled(CJoinMajor::kJoin));
        major.Select(CJoinMajor::kChannels, 0);
        major.Click(CJoinMajor::kJoin);
        ASSERT_TRUE(Joined("#test"));
        // The answer is set up before the click because the box comes up while the click is being
        // handled.
        client->boxes.ExpectBox(IDOK);
        major.Click(CJoinMajor::kAdd);
        ASSERT_EQ(client->boxes.Shown().size(), 1u);
        EXPECT_EQ(client->boxes.Shown()[0].caption, "Added to favourite channels");
        EXPECT_EQ(Favourites().Find("#test"), 2);
    }
    {
        LineClient bob;
        ASSERT_TRUE(bob.Connect(Server().Port()));
        ASSERT_TRUE(bob.Register("bob"));
        ASSERT_TRUE(Other(bob, "JOIN #bobs", " 366 "));
        ASSERT_TRUE(Other(bob, "TOPIC #bobs :Bob's corner", "TOPIC"));
        DialogDriver all = OpenOn(AllPage);
        all.Click(CJoinAll::kSearch);
        EXPECT_FALSE(all.Enabled(CJoinAll::kSearch)) << "a search runs";
        ASSERT_TRUE(PumpUntil([&] { return all.Enabled(CJoinAll::kSearch); }));
        const auto rows = all.Items(CJoinAll::kList);
        // A row is the name, topic and number of people, separated by tabs. Bob is alone in the
        // channel, hence 1, and must stay connected, since a channel vanishes with its last
        // member.
        const auto bobs = std::find(rows.begin(), rows.end(), CString("#bobs\tBob's corner\t1"));
        ASSERT_NE(bobs, rows.end()) << rows.size() << " rows";
        all.Select(CJoinAll::kList, int(bobs - rows.begin()));
        all.Click(CJoinAll::kJoin);
        ASSERT_TRUE(Joined("#bobs"));
    }
}

TEST_F(JoinWindowServerTest, WhosThereShowsThePeopleInTheChannelOnceItsListEnds)
{
    LineClient bob;
    ASSERT_TRUE(bob.Connect(Server().Port()));
    ASSERT_TRUE(bob.Register("bob"));
    ASSERT_TRUE(Other(bob, "JOIN #crowd", " 366 "));
    DialogDriver specific = OpenOn(SpecificPage);
    specific.SetText(CJoinSpecific::kChannel, "#crowd");
    client->boxes.ExpectBox(IDOK);
    specific.Click(CJoinSpecific::kWho);
    ASSERT_TRUE(PumpUntil([&] { return client->boxes.Shown().size() == 1; }));
    EXPECT_EQ(client->boxes.Shown()[0].caption, "People visible in channel");
    // The @ marks bob as operator, having created the channel by joining first; a space follows
    // each name.
    EXPECT_EQ(client->boxes.Shown()[0].text, "@bob ");
    EXPECT_EQ(client->ChannelWindow("#crowd"), nullptr) << "asking joins nothing";

    // A channel nobody is in answers with an empty list.
    specific.SetText(CJoinSpecific::kChannel, "#nobody");
    client->boxes.ExpectBox(IDOK);
    specific.Click(CJoinSpecific::kWho);
    // Shown keeps the earlier box, so the second one brings the count to 2 and sits at index 1.
    ASSERT_TRUE(PumpUntil([&] { return client->boxes.Shown().size() == 2; }));
    EXPECT_EQ(client->boxes.Shown()[1].text, "");
}

TEST_F(JoinWindowServerTest, ASearchKeepsThePeopleCountsFilterAndNamesThePageAllows)
{
    // Counts: #one 1, #two 2 (topic "all about boats"), #three 3.
    std::vector<std::unique_ptr<LineClient>> people;
    const struct { const char* channel; int count; } channels[] = {{"#one", 1}, {"#two", 2}, {"#three", 3}};
    for (int i = 0; i < 3; ++i) {
        // The connections are kept until the test ends, or the counts would fall. Client i joins
        // the channels whose count exceeds i: p0 joins all three, p1 joins #two and #three, p2
        // joins #three.
        people.push_back(std::make_unique<LineClient>());
        ASSERT_TRUE(people.back()->Connect(Server().Port()));
        ASSERT_TRUE(people.back()->Register("p" + std::to_string(i)));
        for (const auto& c : channels)
            if (i < c.count) ASSERT_TRUE(Other(*people.back(), std::string("JOIN ") + c.channel, " 366 "));
    }
    ASSERT_TRUE(Other(*people[0], "TOPIC #two :all about BOATS", "TOPIC"));
    const struct {
        const char* minimum;
        const char* maximum;
        int including;
        const char* filter;
        std::vector<CString> channels;
    } cases[] = {
        {"0", "1000", 0, "", {"#one", "#three", "#two", "&SERVER"}},  // ngircd's own, with nobody
        {"2", "3", 0, "", {"#three", "#two"}},  // both ends count
        {"0", "2", 0, "", {"#one", "#two", "&SERVER"}},
        {"0", "1000", 1, "Boat", {"#two"}},      // the topic, without regard to case
        {"0", "1000", 1, "THR", {"#three"}},     // the name, without regard to case
        {"0", "1000", 0, "nothing", {"#one", "#three", "#two", "&SERVER"}},  // the filter waits for its choice
    };
    DialogDriver all = OpenOn(AllPage);
    for (const auto& c : cases) {
        // The page is shared by all cases, so each one sets every field and leaves nothing over
        // from the case before.
        all.SetText(CJoinAll::kMinimum, c.minimum);
        all.SetText(CJoinAll::kMaximum, c.maximum);
        all.SetText(CJoinAll::kFilter, c.filter);
        all.Click(c.including ? CJoinAll::kNamesIncluding : CJoinAll::kAllNames);
        all.Click(CJoinAll::kSearch);
        ASSERT_TRUE(PumpUntil([&] { return all.Enabled(CJoinAll::kSearch); }));
        std::vector<CString> found;
        for (const CString& row : all.Items(CJoinAll::kList))
            found.push_back(CJoinWindow::RowChannel(row));
        // Sorted because the server's listing order is not fixed; the expected lists are in the
        // same order, with # before &.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.channels) << c.minimum << "-" << c.maximum << " " << c.filter;
    }
}

}  // namespace
