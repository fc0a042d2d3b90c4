/*
 * Writes scheme files through SchemeFileWriter, or builds their bytes by hand, and checks what
 * SchemeFileReader makes of them. The helpers assemble a container from the inside out: fields and
 * lengths form entries, entries form a body, and the deflated body follows a 24-byte header. The
 * fixture stores such bytes in a temporary folder and turns the CString the reader throws into a
 * plain string, so a refusal can be compared with its expected reason.
 */
#include "schemes/SchemeFileReader.h"
#include "schemes/SchemeFileWriter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Least significant byte first: 72 becomes 48 00 00 00 in hex. The casts keep the low eight bits
// of each shifted value.
std::string U32(uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// Cuts or pads to exactly 32 bytes. A text of 32 or more characters fills the field and leaves no
// NUL at its end.
std::string Field(const std::string& text)
{
    std::string f = text.substr(0, 32);
    f.resize(32, '\0');
    return f;
}

// The header is 32 + 32 + 4 = 68 bytes, so an entry with four bytes of data takes 72.
std::string Entry(const std::string& name, const std::string& type, const std::string& data)
{
    return Field(name) + Field(type) + U32(uint32_t(data.size())) + data;
}

std::string Deflate(const std::string& body)
{
    // compressBound gives the worst-case length, so the buffer cannot be too small; compress2 then
    // overwrites size with the length it used, and the resize drops the rest.
    uLongf size = compressBound(uLong(body.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
              uLong(body.size()), 9);
    out.resize(size);
    return out;
}

// A container as another program could write it: any count and stated size.
std::string Container(uint32_t count, const std::string& body, uint32_t statedSize)
{
    // The length 16 takes in the literal's closing NUL, which is part of the magic. With the two
    // numbers the header is 24 bytes, and the deflated stream starts at offset 24.
    return std::string("Scheme file 1.0", 16) + U32(count) + U32(statedSize) + Deflate(body);
}

std::string Container(uint32_t count, const std::string& body)
{
    return Container(count, body, uint32_t(body.size()));
}

class SchemeFileTest : public ::testing::Test {
protected:
    // The reason a file is refused, or "" when it reads.
    std::string Refusal(const std::string& contents)
    {
        m_dir.Write("x.KestrinScheme", contents);
        try {
            SchemeFileReader reader(Path().c_str());
        } catch (const CString& reason) {
            return reason.c_str();
        }
        return "";
    }
    std::string Path() const { return m_dir / "x.KestrinScheme"; }

    TempDir m_dir;
};

TEST_F(SchemeFileTest, EntriesWrittenReadBackWithTheirNamesTypesAndData)
{
    const std::string name32(32, 'n');
    {
        SchemeFileWriter writer(Path().c_str(), 3);
        writer.AddEntry("MinVersion", "NUMBER", 4, "\x01\0\0\0");
        writer.AddEntry(name32.c_str(), "URL", 3, "ab\0");
        writer.AddEntry("Empty", "X", 0, nullptr);
        writer.Close();
    }
    // The folder holds nothing but the target, so no temporary file is left behind after Close.
    EXPECT_EQ(m_dir.List(), std::vector<std::string>{"x.KestrinScheme"});
    // The empty entry is last: its header ends the body, which the format refuses.
    EXPECT_EQ(Refusal(m_dir.Read("x.KestrinScheme")), "Scheme file corrupt");

    {
        SchemeFileWriter writer(Path().c_str(), 2);
        writer.AddEntry(name32.c_str(), "URL", 3, "ab\0");
        writer.AddEntry("MinVersion", "NUMBER", 4, "\x01\0\0\0");
        writer.Close();
    }
    SchemeFileReader reader(Path().c_str());
    ASSERT_EQ(reader.GetCount(), 2);
    // All 32 characters come back although the stored field has no room for a terminator.
    EXPECT_EQ(reader.GetName(0), name32.c_str());
    EXPECT_EQ(reader.GetType(0), "URL");
    ASSERT_EQ(reader.GetLength(0), 3u);
    EXPECT_EQ(std::memcmp(reader.GetData(0), "ab\0", 3), 0);
    EXPECT_EQ(reader.GetName(1), "MinVersion");
    EXPECT_EQ(reader.GetLength(1), 4u);
}

TEST_F(SchemeFileTest, AnUnfinishedWriteLeavesTheOldFile)
{
    m_dir.Write("x.KestrinScheme", "old contents");
    {
        // The inner block destroys the writer before the checks, so what its destructor leaves on
        // disk is covered too.
        SchemeFileWriter writer(Path().c_str(), 1);
        writer.AddEntry("a", "b", 1, "c");
        // No Close: an error left the saving function.
    }
    EXPECT_EQ(m_dir.Read("x.KestrinScheme"), "old contents");
    EXPECT_EQ(m_dir.List(), std::vector<std::string>{"x.KestrinScheme"});
}

TEST_F(SchemeFileTest, SavingLeavesFilesNamedLikeATemporaryFileAlone)
{
    m_dir.Write("x.KestrinScheme.tmp", "someone's file");
    m_dir.Write("X.KESTRINSCHEME.TMP", "another");
    SchemeFileWriter writer(Path().c_str(), 1);
    writer.AddEntry("a", "b", 1, "c");
    writer.Close();
    EXPECT_EQ(Refusal(m_dir.Read("x.KestrinScheme")), "");
    EXPECT_EQ(m_dir.Read("x.KestrinScheme.tmp"), "someone's file");
    EXPECT_EQ(m_dir.Read("X.KESTRINSCHEME.TMP"), "another");
    // The scheme and the two bystanders. The count relies on a file system that tells the two
    // temporary-like names apart by case.
    EXPECT_EQ(m_dir.List().size(), 3u);
}

TEST_F(SchemeFileTest, AFileThatCannotBeCreatedIsReported)
{
    try {
        SchemeFileWriter writer((m_dir / "no/such/folder/x.KestrinScheme").c_str(), 1);
        FAIL() << "no error";
    } catch (const CString& reason) {
        EXPECT_EQ(reason, "Failed to create scheme file");
    }
}

struct BadFile {
    const char* what;
    std::string contents;
    const char* reason;
};

class DamagedFiles : public SchemeFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(DamagedFiles, AreRefusedWithTheReason)
{
    EXPECT_EQ(Refusal(GetParam().contents), GetParam().reason) << GetParam().what;
}

const std::string kOne = Entry("a", "b", "data");

// The stated sizes 73 and 71 lie one either side of the true 72. Cutting at 30 leaves six bytes of
// the stream, and the damage at 26 begins two bytes into it. In the wrapping row the length is
// 2^32 - 68; added to the 68 bytes of header before it, a 32-bit sum comes to 0, so a check on
// that sum alone would let it pass.
INSTANTIATE_TEST_SUITE_P(
    SchemeFile, DamagedFiles,
    ::testing::Values(
        BadFile{"empty", "", "Scheme file corrupt"},
        BadFile{"short header", "Scheme file", "Scheme file corrupt"},
        BadFile{"other magic", std::string("Scheme file 2.0", 16) + U32(0) + U32(0), "Not a valid scheme file"},
        BadFile{"magic without its NUL", "Scheme file 1.0X" + U32(1) + U32(72) + Deflate(kOne),
                "Not a valid scheme file"},
        BadFile{"no body size", std::string("Scheme file 1.0", 16) + U32(1), "Scheme file corrupt"},
        BadFile{"stated size beyond the data", Container(1, kOne, uint32_t(kOne.size() + 1)), "Scheme file corrupt"},
        BadFile{"data beyond the stated size", Container(1, kOne, uint32_t(kOne.size() - 1)),
                "Error decompressing scheme file"},
        BadFile{"stream cut short", Container(1, kOne).substr(0, 30), "Error decompressing scheme file"},
        BadFile{"stream damaged", Container(1, kOne).replace(26, 4, "XXXX"), "Error decompressing scheme file"},
        BadFile{"last entry without data", Container(2, kOne + Entry("c", "d", "")), "Scheme file corrupt"},
        BadFile{"more entries stated", Container(2, kOne), "Scheme file corrupt"},
        BadFile{"fewer entries stated", Container(1, kOne + kOne), "Scheme file corrupt"},
        BadFile{"length beyond the body", Container(1, Field("a") + Field("b") + U32(100) + "data"),
                "Scheme file corrupt"},
        // A length that wraps a 32-bit position back onto the body's end.
        BadFile{"length wrapping the position",
                Container(2, Field("a") + Field("b") + U32(0xFFFFFFFFu - 67) + "dd" + kOne), "Scheme file corrupt"},
        BadFile{"a huge stated size from a small file", Container(1, kOne, 0xFFFFFFF0u), "Scheme file corrupt"},
        BadFile{"a huge entry count", Container(0xFFFFFFFFu, kOne), "Scheme file corrupt"}));

TEST_F(SchemeFileTest, AMissingFileIsAnError)
{
    try {
        SchemeFileReader reader((m_dir / "absent.KestrinScheme").c_str());
        FAIL() << "no error";
    } catch (const CString& reason) {
        EXPECT_EQ(reason, "Error loading scheme file");
    }
}

}  // namespace
