// Extracting the payload's files: what is inflated equals what was packed, lands where the
// directory says with the right mode, and a damaged stream, a hostile size or a link on the
// way leaves the old file (or none) and nothing outside the installation folder.
#include "PayloadDirectory.h"
#include "PayloadFiles.h"
#include "PayloadWriter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// These 14 bytes stand in front of the packed data, so their length is the offset Pack gives its
// entry.
const std::string kProgram = "program image\n";

// Pack builds the installer in memory and Extract writes it to disk before reading it back, so
// Pack has to run first; Extract(Pack(...)) gives that order.
class PayloadFilesTest : public ::testing::Test {
protected:
    // Writes an installer holding one file whose compressed form is passed through damage.
    PayloadEntry Pack(const PayloadWriter::File& file,
                      const std::function<std::string(std::string)>& damage = [](std::string s) { return s; })
    {
        // damage gets the whole packed form, with the size in its first four bytes. The entry
        // takes its own size from the result, so a shortened or lengthened stream still agrees
        // with its entry and the failure has to come from inflating.
        const std::string packed = damage(PayloadWriter::Compress(file.data));
        installer = kProgram + packed + "padding";
        return {file.name, file.folder, packed.size(), kProgram.size()};
    }
    bool Extract(const PayloadEntry& entry)
    {
        dir.Write("kestrin-setup", installer);
        FolderHandle folder;
        EXPECT_TRUE(folder.Open(dir / "home/Kestrin", TRUE));
        PayloadFiles files(dir / "kestrin-setup");
        // Inflating needs what ReadPayloadFile fetched, so it is skipped when the read fails. The
        // error is copied out because files ends with this call.
        const bool ok = files.ReadPayloadFile(entry) && files.InflatePayloadFile(entry, folder);
        error = files.Error();
        return ok;
    }
    mode_t Mode(const std::string& relative)
    {
        struct stat st{};
        // lstat reports a link itself, not its target. If it fails, the zeroed st gives mode 0,
        // which no test expects.
        lstat((dir / relative).c_str(), &st);
        return st.st_mode & 0777;
    }

    TempDir dir;
    std::string installer;
    std::string error;
};

TEST_F(PayloadFilesTest, FilesLandWhereTheDirectorySaysWithTheirModes)
{
    std::string big;
    // i is unsigned because 299999 * 7919 is about 2.38 billion, more than a 32-bit int holds.
    for (unsigned i = 0; i < 300000; ++i)
        big += char('a' + (i * 7919) % 26);
    PayloadWriter writer(kProgram);
    ASSERT_TRUE(writer.Add({"kestrin", "", big}));
    ASSERT_TRUE(writer.Add({"Welcome.txt", "Tutorial\\IRC", "hello"}));
    ASSERT_TRUE(writer.Add({"Empty", "Logs", ""}));
    ASSERT_TRUE(writer.Finish(installer));
    dir.Write("kestrin-setup", installer);

    PayloadDirectory directory;
    ASSERT_TRUE(directory.Read(dir / "kestrin-setup"));
    FolderHandle folder;
    ASSERT_TRUE(folder.Open(dir / "home/Kestrin", TRUE));
    PayloadFiles files(dir / "kestrin-setup");
    // One PayloadFiles object takes the entries in turn, so state left by one file would show in
    // the next.
    for (const PayloadEntry& entry : directory.Entries())
        ASSERT_TRUE(files.ReadPayloadFile(entry) && files.InflatePayloadFile(entry, folder)) << files.Error();

    EXPECT_EQ(dir.Read("home/Kestrin/kestrin"), big);
    EXPECT_EQ(dir.Read("home/Kestrin/Tutorial/IRC/Welcome.txt"), "hello");
    EXPECT_EQ(dir.Read("home/Kestrin/Logs/Empty"), "");
    EXPECT_EQ(Mode("home/Kestrin/kestrin"), 0755u);
    EXPECT_EQ(Mode("home/Kestrin/Tutorial/IRC/Welcome.txt"), 0644u);
    EXPECT_EQ(dir.List("home/Kestrin"), (std::vector<std::string>{"Logs", "Tutorial", "kestrin"}));
}

struct Damage {
    const char* what;
    std::function<std::string(std::string)> apply;
};

TEST_F(PayloadFilesTest, ADamagedOrHostileStreamKeepsTheOldFile)
{
    // Stores size lowest byte first: 20001 is 0x4E21 and becomes 21 4E 00 00. The inner lambda
    // holds its own copy of size because it runs after setSize has returned.
    auto setSize = [](uint32_t size) {
        return [size](std::string s) {
            for (int i = 0; i < 4; ++i)
                s[std::size_t(i)] = char(size >> (8 * i));
            return s;
        };
    };
    const std::string data(20000, 'x');
    // Behind the four size bytes come the zlib header at 4 and 5, the compressed data from 6 on
    // and a four-byte checksum at the end. So s[4] = 0 ruins the header, the change to s[6] hits
    // the data, and cutting six bytes takes the checksum and two bytes of data.
    const std::vector<Damage> cases = {
        {"a stream that inflates to fewer bytes than its size says", setSize(20001)},
        {"a stream that inflates to more bytes than its size says", setSize(19999)},
        {"a size far beyond what the stream can hold", setSize(0xFFFFFFFFu)},
        {"a stream cut short", [](std::string s) { return s.substr(0, s.size() - 6); }},
        {"a wrong checksum", [](std::string s) { s.back() = char(s.back() ^ 1); return s; }},
        {"a damaged stream", [](std::string s) { s[6] = char(s[6] ^ 0x55); return s; }},
        {"bytes after the stream", [](std::string s) { return s + "xx"; }},
        {"no zlib header", [](std::string s) { s[4] = 0; return s; }},
    };
    for (const Damage& c : cases) {
        dir.MakeFolder("home");
        dir.MakeFolder("home/Kestrin");
        // Written again in each round, so a case that replaced the file cannot spoil the next one.
        dir.Write("home/Kestrin/notes.txt", "old");
        EXPECT_FALSE(Extract(Pack({"notes.txt", "", data}, c.apply))) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(dir.Read("home/Kestrin/notes.txt"), "old") << c.what;
        EXPECT_EQ(dir.List("home/Kestrin"), (std::vector<std::string>{"notes.txt"})) << c.what;
    }
    // The same data undamaged does replace the old file, so the refusals above come from the
    // damage and not from the setup.
    EXPECT_TRUE(Extract(Pack({"notes.txt", "", data})));
    EXPECT_EQ(dir.Read("home/Kestrin/notes.txt"), data);
}

TEST_F(PayloadFilesTest, AnEntryPastTheEndOfTheFileIsNotRead)
{
    PayloadEntry entry = Pack({"a", "", "text"});
    // Seven bytes of padding follow the stream, so the entry now ends 93 bytes past the end of the
    // file.
    entry.size += 100;
    EXPECT_FALSE(Extract(entry));
    entry = Pack({"a", "", "text"});
    // This is 2^64 - 3. Adding a size n wraps round to n - 3, which a bounds check on the plain
    // sum would take for a valid end.
    entry.offset = ~uint64_t(0) - 2;
    EXPECT_FALSE(Extract(entry));
}

TEST_F(PayloadFilesTest, LinksOnTheWayAreNeverFollowed)
{
    dir.MakeFolder("home");
    dir.MakeFolder("home/Kestrin");
    dir.MakeFolder("elsewhere");
    ASSERT_EQ(symlink((dir / "elsewhere").c_str(), (dir / "home/Kestrin/Logs").c_str()), 0);
    EXPECT_FALSE(Extract(Pack({"a.txt", "Logs", "text"})));
    EXPECT_TRUE(dir.List("elsewhere").empty());

    // A link in the target's place is replaced by the file, never written through.
    dir.Write("elsewhere/victim", "theirs");
    ASSERT_EQ(symlink((dir / "elsewhere/victim").c_str(), (dir / "home/Kestrin/b.txt").c_str()), 0);
    EXPECT_TRUE(Extract(Pack({"b.txt", "", "mine"}))) << error;
    EXPECT_EQ(dir.Read("elsewhere/victim"), "theirs");
    EXPECT_EQ(dir.Read("home/Kestrin/b.txt"), "mine");

    // Names that would climb out are refused even when they do not come from a directory.
    EXPECT_FALSE(Extract(Pack({"..", "", "x"})));
    EXPECT_FALSE(Extract(Pack({"x", "..\\..", "x"})));
    // Two levels above home/Kestrin is this temporary folder, so an "x" that climbed out would be
    // a fourth name here.
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"elsewhere", "home", "kestrin-setup"}));
}

TEST_F(PayloadFilesTest, AKilledExtractionsTemporaryFilesGoAtTheNextRun)
{
    dir.MakeFolder("home");
    dir.MakeFolder("home/Kestrin");
    dir.MakeFolder("home/Kestrin/Logs");
    // The name a temporary file has while a.txt is written: a dot, the target's name, a dot and
    // six more characters.
    dir.Write("home/Kestrin/Logs/.a.txt.Zz9Yy8", "half");
    dir.Write("home/Kestrin/Logs/a.txt", "old");
    FolderHandle folder;
    ASSERT_TRUE(folder.Open(dir / "home/Kestrin", FALSE));
    PayloadFiles::RemoveLeftovers({"a.txt", "Logs", 10, 0}, folder);
    EXPECT_EQ(dir.List("home/Kestrin/Logs"), (std::vector<std::string>{"a.txt"}));
    // A folder that is not there is passed over and not created, as the listing below shows.
    PayloadFiles::RemoveLeftovers({"a.txt", "Missing", 10, 0}, folder);
    EXPECT_EQ(dir.List("home/Kestrin"), (std::vector<std::string>{"Logs"}));
}

}  // namespace
