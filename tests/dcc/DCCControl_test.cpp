// The DCC control: its rules as the settings keep them, which rule takes a file, and what it does
// with each offer that other users send through the server.
#include "DCCTestBed.h"

#include "core/Idiots.h"
#include "core/UserPrefs.h"
#include "support/DccSenderPeer.h"

#include <memory>

namespace {

class DCCControlTest : public DCCTestBed {
protected:
    int Ignored() const { return g_state.userPrefs->GetIdiots()->GetCount(); }
    std::vector<std::string> PlainNotesFrom(std::size_t from) const { return PlainNotes(from); }
};

// Rule 0 is the catch-all that exists with nothing stored; added rules follow it as 1, 2 and so
// on. JPG is given no folder, yet reads back rule 0's "dcc/" after the save.
TEST_F(DCCControlTest, NoSettingsGiveOneRuleForAllFilesAndRulesLastAcrossASave)
{
    g_dccControl->SetTypeFolder(0, "dcc/");
    ASSERT_EQ(g_dccControl->GetTypeCount(), 1);
    EXPECT_EQ(g_dccControl->GetTypeName(0), "(All other types)");
    EXPECT_EQ(g_dccControl->GetTypeAction(0), DCCRule::SaveToFolder);
    EXPECT_EQ(g_dccControl->GetTypeFolder(0), "dcc/");

    g_dccControl->AddType("JPG");
    g_dccControl->SetTypeAction(1, DCCRule::SaveAndRunHelper);
    g_dccControl->SetTypeHelper(1, "viewer");
    g_dccControl->AddType("ZIP");
    g_dccControl->SetTypeFolder(2, "archives\\");
    g_dccControl->SetAllow(CDCCControl::AllowFriends);
    g_dccControl->SetAutomatic(CDCCControl::AskUnlessFriend);
    g_dccControl->Save();
    const CDCCControl again;
    ASSERT_EQ(again.GetTypeCount(), 3);
    EXPECT_EQ(again.GetTypeName(1), "JPG");
    EXPECT_EQ(again.GetTypeAction(1), DCCRule::SaveAndRunHelper);
    EXPECT_EQ(again.GetTypeHelper(1), "viewer");
    EXPECT_EQ(again.GetTypeFolder(1), "dcc/");
    EXPECT_EQ(again.GetTypeFolder(2), "archives\\");
    EXPECT_EQ(again.GetAllow(), CDCCControl::AllowFriends);
    EXPECT_EQ(again.GetAutomatic(), CDCCControl::AskUnlessFriend);
}

TEST_F(DCCControlTest, RuleZeroCannotBeRemoved)
{
    // The box has to be announced before the call that shows it. Its text names a source file, as
    // the report of a failed internal check does, and the rule stays.
    ExpectBox(IDOK);
    g_dccControl->RemoveType(0);
    EXPECT_EQ(g_dccControl->GetTypeCount(), 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find("DCCControl.cpp"), -1) << boxes.Shown()[0].text;
}

TEST_F(DCCControlTest, AFileGoesByItsUpperCasedExtension)
{
    g_dccControl->AddType("JPG");
    g_dccControl->SetTypeFolder(1, "/pictures");
    g_dccControl->AddType("jpg");
    g_dccControl->SetTypeFolder(2, "/never");
    g_dccControl->AddType("TAR");
    g_dccControl->SetTypeFolder(3, "/archives/");
    const struct {
        const char* name;
        int rule;
        const char* path;
    } cases[] = {
        {"a.b.JPG", 1, "/pictures\\a.b.JPG"},
        {"a.jpg", 1, "/pictures\\a.jpg"},
        {"a.tar", 3, "/archives/a.tar"},
        {"a.tar.gz", 0, ""},
        {"README", 0, ""},
        {"jpg", 0, ""},
        {"trailing.", 0, ""},
    };
    // An empty path in the table stands for the downloads folder, which rule 0 uses while no
    // folder is set for it. The join puts a backslash after "/pictures" but nothing after
    // "/archives/", which already ends in a separator.
    for (const auto& c : cases) {
        CString path;
        EXPECT_EQ(g_dccControl->ReceivePath(c.name, FALSE, path), c.rule) << c.name;
        if (*c.path)
            EXPECT_EQ(path, c.path) << c.name;
        else
            EXPECT_EQ(path, CDCCControl::JoinPath(Downloads().c_str(), c.name)) << c.name;
    }
    CString path;
    // With TRUE the extension is passed over: a.jpg goes to rule 0 although a JPG rule exists.
    EXPECT_EQ(g_dccControl->ReceivePath("a.jpg", TRUE, path), 0);
}

TEST_F(DCCControlTest, PoliciesFriendsAndExistingFilesDecideWhetherToAsk)
{
    using D = CDCCControl::Decision;
    const int everybody = CDCCControl::AllowEverybody, nobody = CDCCControl::AllowNobody,
              friends = CDCCControl::AllowFriends;
    const int ask = CDCCControl::AskAlways, unlessFriend = CDCCControl::AskUnlessFriend, never = CDCCControl::AskNever;
    // The rows read as a chain of checks. A pre-accepted offer passes the allow policy, so
    // {nobody, ask, 0, true, 0} starts. Otherwise the policy can drop it: level 5 does not help
    // against nobody, and friends needs a level of 1 or more. Then automatic chooses between
    // asking and starting. A nonzero existing turns a start into a question, even for a
    // pre-accepted offer: {nobody, ask, 0, true, 7} asks.
    const struct {
        int allow, automatic, level;
        bool preAccepted;
        ULONGLONG existing;
        D decision;
    } cases[] = {
        {everybody, ask, 0, false, 0, D::Ask},
        {everybody, never, 0, false, 0, D::Start},
        {everybody, never, 0, false, 10, D::Ask},
        {everybody, unlessFriend, 0, false, 0, D::Ask},
        {everybody, unlessFriend, 2, false, 0, D::Start},
        {everybody, unlessFriend, 2, false, 1, D::Ask},
        {nobody, never, 5, false, 0, D::Drop},
        {nobody, ask, 0, true, 0, D::Start},
        {nobody, ask, 0, true, 7, D::Ask},
        {friends, never, 0, false, 0, D::Drop},
        {friends, unlessFriend, 1, false, 0, D::Start},
        {friends, ask, 1, false, 0, D::Ask},
        {friends, ask, 0, true, 0, D::Start},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDCCControl::Decide(c.allow, c.automatic, c.level, c.preAccepted, c.existing), c.decision)
            << c.allow << " " << c.automatic << " " << c.level << " " << c.preAccepted << " " << c.existing;
}

// A hostile offer and what becomes of it: a note in the pane (its words), the sender ignored, or
// an offer window. Nothing is ever written, and no box shows.
struct HostileCase {
    // The name is also the end of the sender's nick and the name of the test, so it must be unique
    // and made of letters and digits. Port, size and address are text so that missing, negative or
    // wordy values can be sent as they are.
    const char* name;
    const char* file;
    const char* port;
    const char* size;
    const char* address;
    const char* note;  // "" for none
    bool ignored;
    bool asks;
};

// GoogleTest finds this by the argument's type and prints the name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

// One byte over the 255 that a name may have. It has to outlive the test parameters, as
// HostileCase keeps just a pointer to its text.
const std::string kLongName(256, 'a');

class DCCHostileOffers : public DCCControlTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(DCCHostileOffers, AreRefusedWithANoteOrIgnored)
{
    const HostileCase& c = GetParam();
    const TempDir above;
    folder.MakeFolder("downloads");
    const std::size_t before = notes.size();
    Offer(std::string("eve") + c.name, c.file, c.port, c.size, c.address);
    const std::vector<std::string> shown = PlainNotesFrom(before);
    if (*c.note) {
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_NE(shown[0].find(c.note), std::string::npos) << shown[0];
    } else {
        // shown.front() is evaluated only when the check fails, and then there is a note to show.
        EXPECT_TRUE(shown.empty()) << c.name << ": " << shown.front();
    }
    EXPECT_EQ(Ignored(), c.ignored ? 1 : 0) << c.name;
    EXPECT_EQ(Windows<CDCCQueryWnd>().size(), c.asks ? 1u : 0u) << c.name;
    EXPECT_TRUE(Windows<CDCCWnd>().empty()) << c.name;
    // The downloads folder and its parent are both listed, so a file that got out through a path
    // in the name would be noticed too.
    EXPECT_EQ(folder.List("downloads"), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(folder.List(), std::vector<std::string>{"downloads"}) << c.name;
    EXPECT_TRUE(boxes.Shown().empty()) << c.name;
}

// The name is judged after its path is cut off: ../../etc/passwd asks, dir/. is a folder's name,
// dir/ leaves nothing, and c:\x\lpt1 comes down to a device. Device names and system port 80 get
// the sender ignored; the other refusals give a note. A size of 5000000000 is beyond 32 bits and
// still fine, while 99999999999999999999 fits no 64-bit number. The address 4294967296 is 2^32,
// one past the last IPv4 value. The Control name is written in two pieces because b is a hex digit
// and would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Offers, DCCHostileOffers,
    ::testing::Values(
        HostileCase{"Fine", "fine.txt", "6000", "10", "2130706433", "", false, true},
        HostileCase{"Path", "../../etc/passwd", "6000", "10", "2130706433", "", false, true},
        HostileCase{"DotDot", "..", "6000", "10", "2130706433", "the name is a folder's", false, false},
        HostileCase{"Dot", "dir/.", "6000", "10", "2130706433", "the name is a folder's", false, false},
        HostileCase{"Folder", "dir/", "6000", "10", "2130706433", "it has no name", false, false},
        HostileCase{"Drive", "c:boot.ini", "6000", "10", "2130706433", "the name starts with a drive", false, false},
        HostileCase{"Device", "COM1", "6000", "10", "2130706433", "", true, false},
        HostileCase{"DeviceWithPath", "c:\\x\\lpt1", "6000", "10", "2130706433", "", true, false},
        HostileCase{"Control", "\"a\x07" "b\"", "6000", "10", "2130706433", "control characters", false, false},
        HostileCase{"Long", kLongName.c_str(),
                    "6000", "10", "2130706433", "longer than 255 bytes", false, false},
        HostileCase{"NegativeSize", "f.txt", "6000", "-5", "2130706433", "its size is missing or no number", false, false},
        HostileCase{"WordSize", "f.txt", "6000", "lots", "2130706433", "its size is missing or no number", false, false},
        HostileCase{"HugeSize", "f.txt", "6000", "99999999999999999999", "2130706433", "its size is missing", false, false},
        HostileCase{"NoSize", "f.txt", "6000", "", "2130706433", "its size is missing", false, false},
        HostileCase{"ZeroSize", "f.txt", "6000", "0", "2130706433", "", false, true},
        HostileCase{"Beyond4GiB", "f.iso", "6000", "5000000000", "2130706433", "", false, true},
        HostileCase{"Passive", "f.txt", "0", "10", "2130706433", "passive DCC (port 0) is not supported", false, false},
        HostileCase{"SystemPort", "f.txt", "80", "10", "2130706433", "", true, false},
        HostileCase{"ZeroAddress", "f.txt", "6000", "10", "0", "its address is no IPv4 address", false, false},
        HostileCase{"DottedAddress", "f.txt", "6000", "10", "127.0.0.1", "its address is no IPv4 address", false, false},
        HostileCase{"WideAddress", "f.txt", "6000", "10", "4294967296", "its address is no IPv4 address", false, false}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST_F(DCCControlTest, AnOfferOfTheServersOwnAddressAndPortIsRefused)
{
    // The scripted server is on loopback as well, so its port is what makes the offer point back
    // at it.
    const std::string port = std::to_string(server.Port());
    Offer("mallory", "motd.txt", port, "10");
    EXPECT_TRUE(HasNote("it names the IRC server's own address and port"));
    EXPECT_TRUE(Windows<CDCCQueryWnd>().empty());
    // A chat offer there would type the user's lines to the server.
    Receive((":mallory!m@h PRIVMSG kestrin :\x01" "DCC CHAT chat 2130706433 " + port + "\x01").c_str());
    EXPECT_TRUE(Windows<CDCCChatWnd>().empty());
    EXPECT_EQ(PlainNotes().size(), 2u);
}

TEST_F(DCCControlTest, AnOfferTheUserNeedsToSeeOpensMinimisedWithSoundAndTip)
{
    Audio().Clear();
    Offer("bob", "notes.txt", "6000", "1234");
    CDCCQueryWnd* query = OnlyWindow<CDCCQueryWnd>();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->GetAcceptText(), "Accept (new file)");
    EXPECT_EQ(query->GetOffer().size, 1234u);
    EXPECT_EQ(query->GetOffer().port, 6000);
    ASSERT_NE(g_switchBar, nullptr);
    // Hidden and active at once: the window does not come forward, and its entry in the switch bar
    // is marked instead.
    EXPECT_TRUE(g_switchBar->IsHidden(query));
    EXPECT_TRUE(g_switchBar->HasActivity(query));
    CString title;
    query->GetWindowText(title);
    EXPECT_EQ(title, "notes.txt - bob");
    EXPECT_EQ(Sounds(), std::vector<std::string>{SoundName(kMessageSound)});
}

TEST_F(DCCControlTest, AnOfferTheUserLetsStartRunsAtOnce)
{
    g_dccControl->SetAutomatic(CDCCControl::AskNever);
    // The sender has to listen before the offer is made, because the offer carries its port and
    // the transfer window is there as soon as Offer returns.
    DccSenderPeer sender({4096});
    Offer("bob", "auto.bin", std::to_string(sender.Port()), "4096");
    CDCCWnd* window = OnlyWindow<CDCCWnd>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return window->IsFinished(); }));
    EXPECT_EQ(window->GetStatus(), "Completed OK");
    EXPECT_EQ(Downloaded("auto.bin"), DccSenderPeer::Bytes(0, 4096));
    EXPECT_TRUE(Windows<CDCCQueryWnd>().empty());
}

TEST_F(DCCControlTest, AnOfferTheAllowPolicyRefusesLeavesNoTrace)
{
    // Even with "start at once", a refused offer opens nothing, writes nothing and says nothing;
    // the sender is not ignored either.
    g_dccControl->SetAutomatic(CDCCControl::AskNever);
    folder.MakeFolder("downloads");
    const struct {
        int allow;
        bool starts;
    } cases[] = {
        {CDCCControl::AllowNobody, false},
        {CDCCControl::AllowFriends, false},
        {CDCCControl::AllowEverybody, true},
    };
    // The refusing policies come first, since the window of the accepted offer would spoil the
    // later counts of 0. A new name per row keeps an earlier file from being taken for this one.
    // In the last row IsDownloaded holds without waiting for data: the file is made when the
    // transfer starts.
    for (const auto& c : cases) {
        g_dccControl->SetAllow(c.allow);
        const std::string name = "gift" + std::to_string(c.allow) + ".bin";
        const std::size_t before = notes.size();
        Offer("stranger", name, "6000", "100");
        EXPECT_EQ(IsDownloaded(name), c.starts) << c.allow;
        EXPECT_EQ(Windows<CDCCWnd>().size(), c.starts ? 1u : 0u) << c.allow;
        EXPECT_TRUE(Windows<CDCCQueryWnd>().empty()) << c.allow;
        if (!c.starts)
            EXPECT_TRUE(PlainNotesFrom(before).empty()) << c.allow;
    }
    EXPECT_EQ(Ignored(), 0);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCControlTest, AFileThatCannotBeMadeIsANoteWhenNobodyAsked)
{
    g_dccControl->SetAutomatic(CDCCControl::AskNever);
    // The folder does not exist and the receive does not make it, so creating the file fails.
    g_dccControl->SetTypeFolder(0, (folder / "missing/deeper").c_str());
    Offer("bob", "auto.bin", "6000", "10");
    EXPECT_TRUE(HasNote("could not be received: Couldn't create the file."));
    EXPECT_TRUE(Windows<CDCCWnd>().empty());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCControlTest, ABurstOfOffersEndsInTheFloodGuard)
{
    // Twelve has to be more than Idiots::FloodCount. Offers up to that limit may open a window
    // each; past it the sender is ignored, with a single entry however many offers follow.
    for (int i = 0; i < 12; ++i)
        Offer("flood", "file" + std::to_string(i) + ".txt", "6000", "10");
    EXPECT_LE(Windows<CDCCQueryWnd>().size(), std::size_t(Idiots::FloodCount));
    EXPECT_EQ(Ignored(), 1);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
