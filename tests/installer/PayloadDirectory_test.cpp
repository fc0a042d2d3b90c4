// The payload's directory is outside input: the layout the builder writes is read back whole,
// and every damaged or hostile directory is refused before anything is read through it.
#include "PayloadDirectory.h"
#include "PayloadWriter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds installer images in memory, a 2000-byte program followed by a tab-separated directory,
// and checks which of them PayloadDirectory takes. Hand-made images go from Entry through
// WithDirectory to Parses, which hands over just the tail of the image, while the first test goes
// through PayloadWriter and a file on disk. Directories made by WithDirectory start at offset
// 2000, right after the program, and the base offsets and sizes in the cases are chosen around
// that number. The last test turns to the writer and checks that it keeps to the same limits.
const std::string kProgram(2000, 'P');

// A program image followed by a directory whose body (everything between the base offset's
// tab and the closing tab) is given; D is computed as the builder does.
std::string WithDirectory(const std::string& base, const std::string& body, const std::string& closing = "\t")
{
    // D counts this text and the closing "end" but not its own digits. Base "2000" with an empty
    // body gives six bytes, the number and two tabs, so D is 9 and the image ends in "9end". D
    // follows whatever text is passed, so a case with a bad body or no closing tab still has a
    // matching D and fails for its own reason.
    const std::string text = base + "\t" + body + closing;
    return kProgram + text + std::to_string(text.size() + 3) + "end";
}

std::string Entry(const std::string& name, const std::string& folder, const std::string& size)
{
    // Every field ends in a tab, even an empty folder, so an entry for "a" of size 10 is six
    // bytes. The size stays a string so that cases can pass signs, letters or numbers too large
    // for an integer.
    return name + "\t" + folder + "\t" + size + "\t";
}

bool Parses(const std::string& file, PayloadDirectory& directory)
{
    // An image shorter than the limit is passed whole. The full size goes along with the tail,
    // since offsets in the directory count from the start of the file, not from the start of the
    // tail.
    const std::size_t take = std::min<std::size_t>(file.size(), PayloadDirectory::kMaxText);
    return directory.Parse(std::string_view(file).substr(file.size() - take), file.size());
}

TEST(PayloadDirectoryTest, TheBuildersLayoutReadsBackWithOffsetsInOrder)
{
    PayloadWriter writer(kProgram);
    ASSERT_TRUE(writer.Add({"kestrin", "", std::string(5000, 'k')}));
    ASSERT_TRUE(writer.Add({"Welcome.txt", "Tutorial\\IRC", "hello"}));
    // Both name and folder are at the 39-character limit and the content is empty, so the longest
    // fields and a file of no bytes are read back too.
    ASSERT_TRUE(writer.Add({std::string(39, 'n'), std::string(39, 'f'), ""}));
    std::string installer;
    ASSERT_TRUE(writer.Finish(installer)) << writer.Error();

    TempDir dir;
    dir.Write("kestrin-setup", installer);
    PayloadDirectory directory;
    ASSERT_TRUE(directory.Read(dir / "kestrin-setup")) << directory.Error();
    const auto& entries = directory.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "kestrin");
    EXPECT_EQ(entries[0].folder, "");
    // Compressed files lie back to back from the end of the program, so each offset is the
    // previous offset plus the previous compressed size.
    EXPECT_EQ(entries[0].offset, kProgram.size());
    EXPECT_EQ(entries[1].folder, "Tutorial\\IRC");
    EXPECT_EQ(entries[1].offset, entries[0].offset + entries[0].size);
    EXPECT_EQ(entries[2].offset, entries[1].offset + entries[1].size);
    EXPECT_EQ(installer.substr(entries[1].offset, entries[1].size), PayloadWriter::Compress("hello"));
    EXPECT_EQ(directory.TotalSize(), entries[0].size + entries[1].size + entries[2].size);
}

TEST(PayloadDirectoryTest, AnEmptyListIsADirectoryOfNoFiles)
{
    PayloadDirectory directory;
    // The base offset equals the directory's own start, 2000, which is the highest one accepted:
    // 2001 is refused among the cases below.
    ASSERT_TRUE(Parses(WithDirectory("2000", ""), directory)) << directory.Error();
    EXPECT_TRUE(directory.Entries().empty());
}

struct Case {
    const char* what;
    std::string file;
    bool accepted;
};

TEST(PayloadDirectoryTest, DamagedAndHostileDirectoriesAreRefused)
{
    const std::string ok = Entry("a", "", "10");
    std::string many, tooMany;
    // Each entry takes five bytes, so 257 of them make 1285 bytes of text and as many bytes of
    // file data. Both stay below the 2047 and 2000 byte limits, which leaves the entry count as
    // the one reason for refusal.
    for (int i = 0; i < 256; ++i)
        many += Entry("f", "", "5");
    tooMany = many + Entry("f", "", "5");
    std::string longText = WithDirectory("0", ok);
    // Limits are tested from both sides where possible. With base 1990, sizes 5 and 5 end at 2000,
    // just where the directory starts, and pass; 5 and 6 end at 2001 and are refused. The 20-digit
    // size does not fit in 64 bits, while the 15-digit one does but reaches far past the file.
    const std::vector<Case> cases = {
        {"a good directory", WithDirectory("0", ok), true},
        {"the last three bytes are not \"end\"", WithDirectory("0", ok) + "x", false},
        {"\"End\" in capitals", [&] { std::string f = WithDirectory("0", ok); f.back() = 'D'; return f; }(), false},
        {"no tab among the 7 bytes before \"end\"", kProgram + "0\t\t1234567end", false},
        {"a file of nothing but \"end\"", "end", false},
        {"a file of ten bytes without a tab", "1234567end", false},
        {"D not a number", kProgram + "1000\t\t\t12a4end", false},
        {"D with a sign", kProgram + "1000\t\t\t-9end", false},
        {"D that makes the text longer than 2047", kProgram + "1000\t\t\t2045end", false},
        {"D far larger than the file", "1000\t\t\t999999end", false},
        {"D of a text longer than the file", "1000\t\t\t2000end", false},
        {"the list not closed by an empty field", WithDirectory("0", ok, ""), false},
        {"a list that stops inside an entry", WithDirectory("0", "a\t\t"), false},
        {"the base offset not a number", WithDirectory("x", ok), false},
        {"the base offset with a blank", WithDirectory(" 1000", ok), false},
        {"the base offset past the directory", WithDirectory("2001", ""), false},
        {"a 39-character name", WithDirectory("0", Entry(std::string(39, 'n'), "", "10")), true},
        {"a 40-character name", WithDirectory("0", Entry(std::string(40, 'n'), "", "10")), false},
        {"a 39-character sub-folder", WithDirectory("0", Entry("a", std::string(39, 'f'), "10")), true},
        {"a 40-character sub-folder", WithDirectory("0", Entry("a", std::string(40, 'f'), "10")), false},
        {"an empty name", WithDirectory("0", Entry("", "", "10")), false},
        {"the name \"..\"", WithDirectory("0", Entry("..", "", "10")), false},
        {"the name \".\"", WithDirectory("0", Entry(".", "", "10")), false},
        {"a name with a slash", WithDirectory("0", Entry("../evil", "", "10")), false},
        {"a name with a backslash", WithDirectory("0", Entry("a\\b", "", "10")), false},
        {"a name with a drive", WithDirectory("0", Entry("C:evil", "", "10")), false},
        {"a name with a control byte", WithDirectory("0", Entry("a\x01", "", "10")), false},
        {"a name with a line break", WithDirectory("0", Entry("a\nb", "", "10")), false},
        {"a sub-folder of two parts", WithDirectory("0", Entry("a", "Tutorial\\IRC", "10")), true},
        {"a sub-folder going up", WithDirectory("0", Entry("a", "..\\..\\etc", "10")), false},
        {"a sub-folder ending in \"..\"", WithDirectory("0", Entry("a", "Logs\\..", "10")), false},
        {"a sub-folder with a leading separator", WithDirectory("0", Entry("a", "\\etc", "10")), false},
        {"a sub-folder with an empty part", WithDirectory("0", Entry("a", "Logs\\\\x", "10")), false},
        {"a sub-folder with a trailing separator", WithDirectory("0", Entry("a", "Logs\\", "10")), false},
        {"an absolute sub-folder", WithDirectory("0", Entry("a", "/etc", "10")), false},
        {"a sub-folder on a drive", WithDirectory("0", Entry("a", "C:\\x", "10")), false},
        {"a compressed size of 5", WithDirectory("0", Entry("a", "", "5")), true},
        {"a compressed size of 4 leaves no stream", WithDirectory("0", Entry("a", "", "4")), false},
        {"a compressed size of 0", WithDirectory("0", Entry("a", "", "0")), false},
        {"a size with a sign", WithDirectory("0", Entry("a", "", "+10")), false},
        {"a size that is not a number", WithDirectory("0", Entry("a", "", "10x")), false},
        {"a file that runs into the directory", WithDirectory("2000", Entry("a", "", "5")), false},
        {"a file that runs into the directory",
         WithDirectory("1990", Entry("a", "", "10") + Entry("b", "", "11")), false},
        {"a file one byte into the directory",
         WithDirectory("1990", Entry("a", "", "5") + Entry("b", "", "6")), false},
        {"files that end exactly at the directory",
         WithDirectory("1990", Entry("a", "", "5") + Entry("b", "", "5")), true},
        {"a huge size", WithDirectory("0", Entry("a", "", "999999999999999")), false},
        {"a size too long to add", WithDirectory("0", Entry("a", "", "99999999999999999999")), false},
        {"256 files, as many as the table holds", WithDirectory("0", many), true},
        {"257 files, more than the table holds", WithDirectory("0", tooMany), false},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps entries or an error of an earlier case from meeting the
        // checks below.
        PayloadDirectory directory;
        EXPECT_EQ(Parses(c.file, directory), c.accepted) << c.what << ": " << directory.Error();
        // A refusal must leave no entries behind, not even those read before the bad one, and must
        // give a reason.
        if (!c.accepted) {
            EXPECT_TRUE(directory.Entries().empty()) << c.what;
            EXPECT_FALSE(directory.Error().empty()) << c.what;
        }
    }
}

TEST(PayloadDirectoryTest, AMissingOrShortFileIsRefused)
{
    TempDir dir;
    dir.Write("short", "end");
    PayloadDirectory directory;
    EXPECT_FALSE(directory.Read(dir / "short"));
    EXPECT_FALSE(directory.Read(dir / "missing"));
    EXPECT_FALSE(directory.Error().empty());
}

TEST(PayloadDirectoryTest, TheWriterRefusesWhatTheReaderWould)
{
    PayloadWriter writer(kProgram);
    // Each of these breaks a rule of its own, so Add refuses it at once, before Finish is called.
    EXPECT_FALSE(writer.Add({std::string(40, 'n'), "", "x"}));
    EXPECT_FALSE(writer.Add({"a", "..\\x", "x"}));
    EXPECT_FALSE(writer.Add({"a/b", "", "x"}));
    // Long names fill the 2047 bytes long before the table's 256 entries.
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(writer.Add({std::string(30, char('a' + i % 26)) + std::to_string(i), "", "x"}));
    // The names alone come to 1910 bytes and their tabs to 180, already over 2047 with just 60
    // entries. Add accepts each one, so the total length is what makes Finish fail, and the number
    // in the message confirms it.
    std::string installer;
    EXPECT_FALSE(writer.Finish(installer));
    EXPECT_NE(writer.Error().find("2047"), std::string::npos) << writer.Error();
}

}  // namespace
