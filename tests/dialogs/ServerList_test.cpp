// "Servers.List" as users bring it and as the "Add server to list..." dialog extends it.
#include "dialogs/ServerList.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One line of the file and what parsing must give. When listed is false the other fields are
// placeholders that the test never compares.
struct LineCase {
    const char* line;
    bool listed;
    const char* name;
    const char* host;
    // 0 is the expected value wherever the text after the host gives no usable port; the line is
    // still listed.
    UINT port;
};

class ServerListLine : public testing::TestWithParam<LineCase> {};

TEST_P(ServerListLine, ReadsAsTheListShowsIt)
{
    ServerList::Entry entry;
    const LineCase& c = GetParam();
    // An assertion rather than an expectation, so that a wrong verdict ends the case before the
    // entry's fields are compared.
    ASSERT_EQ(bool(ServerList::ParseLine(c.line, entry)), c.listed) << c.line;
    if (!c.listed)
        return;
    EXPECT_EQ(entry.name, c.name);
    EXPECT_EQ(entry.host, c.host);
    EXPECT_EQ(entry.port, c.port) << c.line;
}

// The cases keep only the pointers from c_str(), so these strings must have static lifetime and be
// defined above the instantiation. A name of 255 characters is accepted, one of 256 refuses the
// whole line.
const std::string kLongName = std::string(256, 'n') + "/host:6667";
const std::string kName255(255, 'n');
const std::string kLongestName = kName255 + "/host:6667";

// The first slash ends the name, so "Two/a/b:7000" gives host "a/b". A port is taken whole or not
// at all: "6667abc" gives 0, not 6667, and 65536 gives 0 while 65535 stands. Only a missing slash,
// an empty line or an overlong name keeps a line out of the list.
INSTANTIATE_TEST_SUITE_P(
    Lines, ServerListLine,
    testing::Values(LineCase{"Libera/irc.libera.chat:6667", true, "Libera", "irc.libera.chat", 6667},
                    LineCase{"Plain/host:1", true, "Plain", "host", 1},
                    LineCase{"Top/host:65535", true, "Top", "host", 65535},
                    LineCase{"Zero/host:0", true, "Zero", "host", 0},
                    LineCase{"Beyond/host:65536", true, "Beyond", "host", 0},
                    LineCase{"Huge/host:99999999999999999999", true, "Huge", "host", 0},
                    LineCase{"Negative/host:-1", true, "Negative", "host", 0},
                    LineCase{"Words/host:6667abc", true, "Words", "host", 0},
                    LineCase{"NoPort/host", true, "NoPort", "host", 0},
                    LineCase{"Empty/host:", true, "Empty", "host", 0},
                    LineCase{"Two/a/b:7000", true, "Two", "a/b", 7000},
                    LineCase{"no slash here:6667", false, "", "", 0},
                    LineCase{"", false, "", "", 0},
                    LineCase{kLongestName.c_str(), true, kName255.c_str(), "host", 6667},
                    LineCase{kLongName.c_str(), false, "", "", 0}));

TEST(ServerList, ReadsCrLfAndLfLinesAndSkipsWhatIsNoEntry)
{
    TempDir dir;
    // Four lines with three kinds of ending: CR LF, LF alone, and none at the end of the file. The
    // second has no slash and is dropped, so entries[1] comes from the third line.
    dir.Write("Servers.List", "One/a.example:6667\r\nnot an entry\nTwo/b.example:7000\nThree/c.example:1");
    std::vector<ServerList::Entry> entries;
    ASSERT_TRUE(ServerList::Read((dir / "Servers.List").c_str(), entries));
    ASSERT_EQ(entries.size(), 3u);
    // Also shows that the CR is gone before the port is read.
    EXPECT_EQ(entries[0].port, 6667u);
    EXPECT_EQ(entries[1].host, "b.example");
    EXPECT_EQ(entries[2].name, "Three");
    EXPECT_EQ(ServerList::Row(entries[1]), "Two\tb.example:7000");
}

TEST(ServerList, AMissingFileIsNotReadAndNotCreatedByAdding)
{
    TempDir dir;
    std::vector<ServerList::Entry> entries;
    EXPECT_FALSE(ServerList::Read((dir / "Servers.List").c_str(), entries));
    // Adding needs a file that is already there; the failed call must not leave one behind, which
    // the next check confirms.
    EXPECT_FALSE(ServerList::Append((dir / "Servers.List").c_str(), {"A", "a.example", 6667}));
    EXPECT_FALSE(dir.Exists("Servers.List"));
}

TEST(ServerList, AddingKeepsEveryLineAlsoAfterALastLineWithoutItsEnd)
{
    TempDir dir;
    // Both beginnings must end as the same bytes: the first needs a line end put in before the new
    // entry, the second must not gain an empty line.
    for (const std::string& before : {std::string("Old/old.example:6667"), std::string("Old/old.example:6667\r\n")}) {
        dir.Write("Servers.List", before);
        ASSERT_TRUE(ServerList::Append((dir / "Servers.List").c_str(), {"New net", "new.example", 7000}));
        EXPECT_EQ(dir.Read("Servers.List"), "Old/old.example:6667\r\nNew net/new.example:7000\r\n");
    }
}

struct EntryCase {
    const char* name;
    const char* host;
    // Wider than 16 bits, so that 65536 reaches the check as itself instead of wrapping to 0.
    UINT port;
    bool accepted;
};

class ServerListEntry : public testing::TestWithParam<EntryCase> {};

// What the dialog accepts reads back as the same entry; what would not is refused.
TEST_P(ServerListEntry, AcceptedEntriesReadBackUnchanged)
{
    const EntryCase& c = GetParam();
    // An empty text means the entry is accepted; otherwise it names the problem.
    const CString problem = ServerList::CheckEntry(c.name, c.host, c.port);
    ASSERT_EQ(problem.IsEmpty(), c.accepted) << c.name << " " << problem;
    if (!c.accepted)
        return;
    TempDir dir;
    // The file has to exist, even empty, because Append fails on a missing one.
    dir.Write("Servers.List", "");
    ASSERT_TRUE(ServerList::Append((dir / "Servers.List").c_str(), {c.name, c.host, c.port}));
    std::vector<ServerList::Entry> entries;
    ASSERT_TRUE(ServerList::Read((dir / "Servers.List").c_str(), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, c.name);
    EXPECT_EQ(entries[0].host, c.host);
    EXPECT_EQ(entries[0].port, c.port);
}

// A colon is fine in a name, since the slash ends it, but not in a host. The dialog is stricter
// than the reader: port 0 and a host without a dot, such as "localhost", are refused here.
INSTANTIATE_TEST_SUITE_P(Entries, ServerListEntry,
                         testing::Values(EntryCase{"My network: main", "irc.example.net", 6667, true},
                                         EntryCase{"Slashed/name", "irc.example.net", 6667, false},
                                         EntryCase{"Tab\tname", "irc.example.net", 6667, false},
                                         EntryCase{"Line\r\nbreak", "irc.example.net", 6667, false},
                                         EntryCase{"Line\nbreak", "irc.example.net", 6667, false},
                                         EntryCase{"", "irc.example.net", 6667, false},
                                         EntryCase{"Net", "", 6667, false},
                                         EntryCase{"Net", "irc.example.net:1", 6667, false},
                                         EntryCase{"Net", "irc.example/net", 6667, false},
                                         EntryCase{"Net", "localhost", 6667, false},
                                         EntryCase{"Net", "irc example.net", 6667, false},
                                         EntryCase{"Net", "irc.example.net\r\n", 6667, false},
                                         EntryCase{"Net", "irc.example.net", 0, false},
                                         EntryCase{"Net", "irc.example.net", 65536, false},
                                         EntryCase{"Net", "irc.example.net", 65535, true}));

TEST(ServerList, TheShippedListNamesTheLocalNetworkFirst)
{
    std::vector<ServerList::Entry> entries;
    // The path is joined by literal concatenation, so the macro must expand to a string literal.
    ASSERT_TRUE(ServerList::Read(KESTRIN_PROGRAM_DIR "/Servers.List", entries));
    // Must stop the test on failure, as entries[0] is read next.
    ASSERT_GT(entries.size(), 1u);
    EXPECT_EQ(entries[0].host, "127.0.0.1");
    EXPECT_EQ(entries[0].port, 7000u);
    // Reading turns an unusable port into 0 without dropping the line, so this finds a mistyped
    // port anywhere in the list.
    for (const ServerList::Entry& entry : entries)
        EXPECT_NE(entry.port, 0u) << entry.name;
}

}  // namespace
