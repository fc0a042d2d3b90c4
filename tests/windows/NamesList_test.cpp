// The nick list of a channel through real deliveries of the network window: its order by
// operator and voice status and by name, the NAMES filling, the mode strings it follows (the key
// taking its parameter when removed too), the events that add, remove and rename people, and its
// entries measured again after a scheme change.
#include "windows/NamesList.h"

#include "tests/core/NetworkTestBed.h"

#include "irc/ModeChanges.h"
#include "irc/imConnect.h"
#include "irc/imDisconnect.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeFont.h"
#include "schemes/SchemeManager.h"
#include "support/ScriptedServer.h"
#include "windows/GlyphFont.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class NamesListTest : public NetworkTestBed {
protected:
    NamesListTest()
    {
        g_state.currentNick = "kestrin";
        EXPECT_TRUE(window.CreateEx(0, nullptr, "#kestrin", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 300}, nullptr, 0));
        list = std::make_unique<CNamesList>("#kestrin");
        EXPECT_TRUE(list->Create(RECT{100, 0, 200, 300}, &window, 0x4002));
    }
    ~NamesListTest() override
    {
        list.reset();
        window.DestroyWindow();
        PumpPending();
    }

    // The names of a NAMES reply, one by one as the main frame hands them on, then its end.
    void Names(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) Receive((":" + name + " NAME #kestrin").c_str());
        Receive(":irc.test 366 kestrin #kestrin :End of /NAMES list.");
    }
    // A reconnect: the list empties and takes the next NAMES reply.
    void Refill(const std::vector<std::string>& names)
    {
        Window().SendMessage(UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imDisconnect(0)), 0);
        Window().SendMessage(UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imConnect(0)), 0);
        Names(names);
    }
    void Line(const std::string& line) { Receive(line.c_str()); }

    // Each entry as its rank letter and nick ("obob").
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < list->GetCount(); ++i) {
            CString item;
            list->GetText(i, item);
            entries.push_back(item.Left(item.GetLength() - 1).str());
        }
        return entries;
    }

    CWnd window;
    std::unique_ptr<CNamesList> list;
};

using Items = std::vector<std::string>;

TEST_F(NamesListTest, OperatorsComeFirstThenVoicedPeopleThenTheRestEachByName)
{
    Names({"carol", "+bob", "@dave", "@alice", "+Aaron", "zed"});
    EXPECT_EQ(Entries(), (Items{"oalice", "odave", "vAaron", "vbob", "zcarol", "zzed"}));
    EXPECT_TRUE(list->IsOp("ALICE"));
    EXPECT_TRUE(list->IsVoiced("bob"));
    EXPECT_FALSE(list->IsOp("nobody"));

    // The NAMES reply has ended: a stray name no longer lands in the list.
    Receive(":@mallory NAME #kestrin");
    EXPECT_EQ(list->FindNick("mallory"), -1);
}

TEST_F(NamesListTest, ModeStringsMoveTheNicksTheirParametersName)
{
    const struct {
        const char* mode;
        Items expected;
    } cases[] = {
        {"+o bob", {"Obob", "ocarol", "zalice", "zdave"}},
        {"-v bob", {"ocarol", "zalice", "zbob", "zdave"}},
        // A key removed names the key again: bob is the op target, not "key".
        {"-k+o key bob", {"Obob", "ocarol", "zalice", "zdave"}},
        {"+kol key alice 10", {"oalice", "ocarol", "vbob", "zdave"}},
        // A limit removed takes no parameter: dave is the voice target.
        {"-l+v dave", {"ocarol", "vbob", "vdave", "zalice"}},
        {"+b-o *!*@bad.example carol", {"vbob", "zalice", "zcarol", "zdave"}},
        // Parameters run out: nothing moves, nothing breaks.
        {"+ov alice", {"oalice", "ocarol", "vbob", "zdave"}},
        {"+o nobody", {"ocarol", "vbob", "zalice", "zdave"}},
    };
    for (const auto& c : cases) {
        Refill({"alice", "+bob", "@carol", "dave"});
        Line(std::string(":carol!c@example.org MODE #kestrin ") + c.mode);
        EXPECT_EQ(Entries(), c.expected) << c.mode;
        // The server's 324 reply to a MODE query is read the same way.
        Refill({"alice", "+bob", "@carol", "dave"});
        Line(std::string(":irc.test 324 kestrin #kestrin ") + c.mode);
        EXPECT_EQ(Entries(), c.expected) << "324 " << c.mode;
    }
}

TEST_F(NamesListTest, TheParserPairsEveryLetterWithItsParameter)
{
    const std::vector<ModeChange> changes = ParseModeChanges("-k+o-l+lv", {"key", "bob", "25", "carol"});
    ASSERT_EQ(changes.size(), 5u);
    const struct {
        char letter;
        bool on;
        const char* param;
    } expected[] = {{'k', false, "key"}, {'o', true, "bob"}, {'l', false, ""}, {'l', true, "25"}, {'v', true, "carol"}};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].letter, expected[i].letter) << i;
        EXPECT_EQ(changes[i].on, expected[i].on) << i;
        EXPECT_EQ(changes[i].param, expected[i].param) << i;
    }
}

TEST_F(NamesListTest, JoinsPartsQuitsKicksAndNickChangesKeepTheListTrue)
{
    Names({"@alice", "+bob", "carol", "kestrin"});
    // The user's own join does not add the user a second time; another's join adds them.
    Line(":kestrin!k@example.org JOIN #kestrin");
    Line(":erin!e@example.org JOIN :#kestrin");
    EXPECT_EQ(Entries(), (Items{"oalice", "vbob", "zcarol", "zerin", "zkestrin"}));

    // A nick change keeps the rank; one of someone not here changes nothing.
    Line(":bob!b@example.org NICK :robert");
    Line(":stranger!s@example.org NICK :other");
    EXPECT_EQ(Entries(), (Items{"oalice", "vrobert", "zcarol", "zerin", "zkestrin"}));

    Line(":carol!c@example.org PART #kestrin :later");
    Line(":erin!e@example.org QUIT :gone");
    Line(":alice!a@example.org KICK #kestrin robert :behave");
    // A quit of someone not here is no error.
    Line(":stranger!s@example.org QUIT :bye");
    EXPECT_EQ(Entries(), (Items{"oalice", "zkestrin"}));

    // Selection survives a move to another rank.
    list->SetCurSel(list->FindNick("kestrin"));
    Line(":alice!a@example.org MODE #kestrin +o kestrin");
    EXPECT_EQ(list->GetNickAt(list->GetCurSel()), "kestrin");
}

TEST_F(NamesListTest, EverySignOfTheServersPrefixComesOffTheNick)
{
    // Founders, protected users and operators are operators; a halfop is neither operator nor
    // voiced; several signs come from a server that tells every status, a whole address from
    // one that tells every host.
    Names({"~alice", "&bob", "@%+carol", "%dave!d@example.org", "+erin", "%+frank"});
    EXPECT_EQ(Entries(), (Items{"oalice", "obob", "Ocarol", "verin", "vfrank", "zdave"}));
    // So they are found when they change nick or leave.
    Line(":dave!d@example.org NICK :david");
    Line(":carol!c@example.org QUIT :gone");
    EXPECT_EQ(Entries(), (Items{"oalice", "obob", "verin", "vfrank", "zdavid"}));

    // A server with signs of its own says so in its 005 reply; "%" is then no sign of its, and
    // the next connection starts from the usual signs again.
    Receive(":irc.test 005 kestrin PREFIX=(Yov)!@+ NICKLEN=12 :are supported by this server");
    Refill({"!zed", "@!yan", "+xena"});
    EXPECT_EQ(Entries(), (Items{"oyan", "vxena", "zzed"}));
    Connect("127.0.0.1", ScriptedServer::ClosedPort());
    Refill({"%wes"});
    EXPECT_EQ(Entries(), (Items{"zwes"}));
}

TEST_F(NamesListTest, ADisconnectEmptiesTheListAndTheNextConnectFillsItAgain)
{
    Names({"@alice", "bob"});
    Window().SendMessage(UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imDisconnect(0)), 0);
    EXPECT_EQ(list->GetCount(), 0);
    Window().SendMessage(UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imConnect(0)), 0);
    Names({"+bob", "carol"});
    EXPECT_EQ(Entries(), (Items{"vbob", "zcarol"}));
}

TEST_F(NamesListTest, CompletionFillsInTheOneMatchingNickAndNothingWhenSeveralMatch)
{
    Names({"@alice", "albert", "bob"});
    const struct {
        const char* prefix;
        BOOL result;
        const char* after;
    } cases[] = {{"B", TRUE, "ob"}, {"al", TRUE, ""}, {"ali", TRUE, "ce"}, {"x", FALSE, "x"}};
    for (const auto& c : cases) {
        CString prefix = c.prefix;
        EXPECT_EQ(list->Complete(prefix), c.result) << c.prefix;
        EXPECT_EQ(prefix, c.after) << c.prefix;
    }
}

TEST_F(NamesListTest, ASchemeWithAnotherFontHeightGivesTheEntriesTheirNewHeight)
{
    g_schemeManager = new CSchemeManager;
    list->Resort();
    CScheme& scheme = *g_schemeManager->GetScheme(0);
    const int before = scheme.GetFont(0)->GetHeight();
    EXPECT_EQ(list->GetItemHeight(0), before);
    CSchemeFont& font = scheme.GetTextFont();
    font.Set(font.GetFace(), font.GetSize() * 3, font.GetAntiAlias(), font.GetAlternate());
    const int after = scheme.GetFont(0)->GetHeight();
    ASSERT_NE(after, before);
    Names({"@alice", "bob"});
    list->Resort();
    EXPECT_EQ(list->GetItemHeight(0), after);
    EXPECT_EQ(Entries(), (Items{"oalice", "zbob"}));
    list.reset();
    delete g_schemeManager;
    g_schemeManager = nullptr;
}

}  // namespace
