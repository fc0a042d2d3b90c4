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

#include <algorithm>
#include <cctype>
#include <map>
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

// The selected entry stays selected while others come, go and change nicks before it, after it
// and at either end of the list.
TEST_F(NamesListTest, TheSelectionStaysOnItsPersonWhileOthersChange)
{
    const std::vector<std::string> lines = {
        ":zoe!z@h NICK :zora",        ":aaron!a@h NICK :abe",     ":zora!z@h NICK :aaa",
        ":abe!a@h PART #kestrin",     ":zz!z@h JOIN #kestrin",    ":aa!a@h JOIN #kestrin",
        ":zz!z@h QUIT :gone",         ":op!o@h KICK #kestrin aa", ":op!o@h MODE #kestrin +v aaa",
        ":aaa!z@h NICK :zzzz",
    };
    Names({"@op", "aaron", "mia", "zoe"});
    list->SetCurSel(list->FindNick("mia"));
    for (const std::string& line : lines) {
        Line(line);
        ASSERT_GE(list->GetCurSel(), 0) << line;
        EXPECT_EQ(list->GetNickAt(list->GetCurSel()), "mia") << line;
    }
    EXPECT_EQ(Entries(), (Items{"oop", "vzzzz", "zmia"}));
}

TEST_F(NamesListTest, TheSelectedPersonStaysSelectedUnderANewNick)
{
    Names({"@op", "aaron", "mia", "zoe"});
    list->SetCurSel(list->FindNick("mia"));
    Line(":mia!m@h NICK :amy");  // moves up the list
    ASSERT_GE(list->GetCurSel(), 0);
    EXPECT_EQ(list->GetNickAt(list->GetCurSel()), "amy");
    Line(":op!o@h NICK :zed");  // an operator keeps the rank and stays where operators are
    Line(":amy!m@h NICK :zack");  // moves down past others
    ASSERT_GE(list->GetCurSel(), 0);
    EXPECT_EQ(list->GetNickAt(list->GetCurSel()), "zack");
    EXPECT_EQ(Entries(), (Items{"ozed", "zaaron", "zzack", "zzoe"}));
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

// Churn: each case starts from a NAMES reply and ends with the list in rank then name order,
// every nick once, whatever case the lines give it.
struct ChurnCase {
    const char* name;
    std::vector<std::string> names;
    std::vector<std::string> lines;
    Items entries;
};

void PrintTo(const ChurnCase& c, std::ostream* os)
{
    *os << c.name;
}

class NamesChurnTest : public NamesListTest, public ::testing::WithParamInterface<ChurnCase> {};

TEST_P(NamesChurnTest, TheListKeepsItsOrderAndCount)
{
    Names(GetParam().names);
    for (const std::string& line : GetParam().lines) Line(line);
    EXPECT_EQ(Entries(), GetParam().entries);
    EXPECT_EQ(list->GetCount(), int(GetParam().entries.size()));
    // Every entry is found where it stands, under any case.
    for (int i = 0; i < list->GetCount(); ++i) {
        CString upper = list->GetNickAt(i);
        upper.MakeUpper();
        EXPECT_EQ(list->FindNick(upper), i) << upper.str();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NamesChurnTest,
    ::testing::Values(
        ChurnCase{"ANickChangeOfCaseOnlyKeepsTheRank", {"@Bob", "al", "+cy"}, {":Bob!b@h NICK :bob"}, {"obob", "vcy", "zal"}},
        ChurnCase{"ARenamedVoiceMovesWithinItsRank", {"+zed", "+mia", "al"}, {":zed!z@h NICK :aaron"}, {"vaaron", "vmia", "zal"}},
        ChurnCase{"RenamedThenLeftUnderTheNewNick",
                  {"@op", "bea", "cal", "dan"},
                  {":cal!c@h NICK :wcal", ":wcal!c@h PART #kestrin :bye", ":cal!c@h JOIN #kestrin"},
                  {"oop", "zbea", "zcal", "zdan"}},
        ChurnCase{"AJoinUnderAnotherCaseIsNoSecondEntry", {"bea", "Cal"}, {":CAL!c@h JOIN #kestrin"}, {"zbea", "zCal"}},
        ChurnCase{"ModesMoveBetweenRanksAndBack",
                  {"ann", "bob", "cat"},
                  {":op!o@h MODE #kestrin +ov cat bob", ":op!o@h MODE #kestrin +v cat", ":op!o@h MODE #kestrin -o cat",
                   ":op!o@h MODE #kestrin +o ann"},
                  {"oann", "vbob", "vcat"}},
        ChurnCase{"KicksQuitsAndPartsOfTheFirstAndLast",
                  {"@aa", "@zz", "mm", "+bb", "yy"},
                  {":aa!a@h KICK #kestrin zz :out", ":yy!y@h QUIT :gone", ":aa!a@h PART #kestrin", ":bb!b@h NICK :zzz"},
                  {"vzzz", "zmm"}}),
    [](const ::testing::TestParamInfo<ChurnCase>& info) { return std::string(info.param.name); });

// Thousands of changes in a channel of hundreds, checked against a plain model of the channel:
// operators, then voiced people, then the rest, each by name without regard to case.
TEST_F(NamesListTest, ALongChurnEndsAsAModelOfTheChannelSays)
{
    struct Member {
        std::string nick;
        bool op = false, voice = false;
    };
    std::map<std::string, Member> model;  // by lower-case nick
    auto lower = [](std::string s) {
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    auto nickOf = [](unsigned n) {
        std::string nick = "n";
        for (int i = 0; i < 3; ++i, n /= 26) nick += char((i == 1 ? 'A' : 'a') + n % 26);
        return nick;
    };
    std::vector<std::string> names;
    for (unsigned i = 0; i < 400; ++i) {
        const std::string nick = nickOf(i * 7);
        const bool op = i % 10 == 0, voice = i % 7 == 0;
        model[lower(nick)] = Member{nick, op, voice};
        names.push_back(std::string(op ? "@" : "") + (voice ? "+" : "") + nick);
    }
    Names(names);
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 17576u; };
    for (int step = 0; step < 3000; ++step) {
        const std::string someone = nickOf(next());
        const auto here = model.find(lower(someone));
        switch (step % 5) {
        case 0:  // joins under the case the server gives
            Line(":" + someone + "!u@h JOIN #kestrin");
            if (here == model.end()) model[lower(someone)] = Member{someone};
            break;
        case 1:  // parts
            Line(":" + someone + "!u@h PART #kestrin");
            if (here != model.end()) model.erase(here);
            break;
        case 2: {  // takes a new nick, perhaps one that differs only in case
            const std::string to = step % 3 ? nickOf(next()) : lower(someone);
            // A server renames no one to a nick that someone else has.
            if (lower(to) != lower(someone) && model.contains(lower(to)))
                break;
            Line(":" + someone + "!u@h NICK :" + to);
            if (here != model.end()) {
                Member moved = here->second;
                moved.nick = to;
                model.erase(here);
                model[lower(to)] = moved;
            }
            break;
        }
        case 3:  // is given or loses operator or voice
            if (here != model.end()) {
                const bool on = step % 2, op = step % 3 == 0;
                Line(std::string(":op!o@h MODE #kestrin ") + (on ? "+" : "-") + (op ? "o " : "v ") + here->second.nick);
                (op ? here->second.op : here->second.voice) = on;
            }
            break;
        default:  // quits
            Line(":" + someone + "!u@h QUIT :gone");
            if (here != model.end()) model.erase(here);
            break;
        }
    }
    std::vector<const Member*> order;
    for (const auto& [key, member] : model) order.push_back(&member);
    std::stable_sort(order.begin(), order.end(), [](const Member* a, const Member* b) {
        const int ra = a->op ? 0 : a->voice ? 1 : 2, rb = b->op ? 0 : b->voice ? 1 : 2;
        return ra < rb;
    });
    Items expected;
    for (const Member* m : order) expected.push_back(std::string(1, m->op ? (m->voice ? 'O' : 'o') : m->voice ? 'v' : 'z') + m->nick);
    EXPECT_EQ(Entries(), expected);
    ASSERT_EQ(list->GetCount(), int(model.size()));
    for (const auto& [key, member] : model) {
        EXPECT_EQ(bool(list->IsOp(member.nick.c_str())), member.op) << member.nick;
        EXPECT_EQ(bool(list->IsVoiced(member.nick.c_str())), member.voice) << member.nick;
    }
}

}  // namespace
