/*
 * Sends packed strings through a real file and back, then feeds the reader damaged ones. The
 * fixture writes raw bytes into a temporary folder, reads one string and turns a thrown text into
 * a return value, so good and bad input are checked the same way. The bad cases share one expected
 * message, however the bytes fall short.
 */
#include "core/Utilities.h"

#include "base/File.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

const char* const ModuleEnd = "Unexpected end of file when loading a module.";

// Lowest byte first, so LE(4) gives 04 00 00 00; going through unsigned lets negative lengths be
// shifted as plain bits.
std::string LE(int32_t n)
{
    uint32_t u = uint32_t(n);
    return std::string{char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
}

class PackedStringTest : public ::testing::Test {
protected:
    CString Path() const { return CString(m_dir / "module.bin"); }

    // Reads one packed string from a file holding contents; the thrown text, or "" when none.
    std::string ReadError(const std::string& contents, CString* out = nullptr)
    {
        m_dir.Write("module.bin", contents);
        CFile file(Path(), CFile::modeRead);
        CString value = "untouched";
        try {
            ReadPackedString(file, value);
        } catch (const CString& text) {
            EXPECT_EQ(value, "untouched");  // nothing half-read is stored
            return text.c_str();
        }
        if (out)
            *out = value;
        return "";
    }

    TempDir m_dir;
};

TEST_F(PackedStringTest, WriteThenReadBack)
{
    // The inner NUL shows that the length, not a terminator, ends the text; 70000 needs more than
    // two length bytes.
    const CString texts[] = {"", "Init", CString(std::string("nul\0inside\xFF", 11)), CString(std::string(70000, 'm'))};
    {
        CFile file(Path(), CFile::modeCreate | CFile::modeWrite);
        for (const CString& t : texts)
            WritePackedString(file, t);
    }
    // Twelve bytes are the empty string's bare length, the length 4 and its four letters.
    EXPECT_EQ(m_dir.Read("module.bin").substr(0, 12), LE(0) + LE(4) + "Init");
    CFile file(Path(), CFile::modeRead);
    for (const CString& t : texts) {
        CString back;
        ReadPackedString(file, back);
        EXPECT_EQ(back, t);
    }
}

struct BadCase {
    const char* name;
    std::string contents;
};

// GoogleTest prints a failing case through this, by name instead of by its bytes.
std::ostream& operator<<(std::ostream& os, const BadCase& c)
{
    return os << c.name;
}

class PackedStringBadTest : public PackedStringTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(PackedStringBadTest, ThrowsTheModuleMessage)
{
    EXPECT_EQ(ReadError(GetParam().contents), ModuleEnd) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PackedStringBadTest, ::testing::Values(
    BadCase{"empty file", ""},
    BadCase{"end inside the length", std::string("\x05\x00", 2)},
    BadCase{"end inside the text", LE(10) + "short"},
    BadCase{"negative length", LE(-1) + "abc"},
    BadCase{"most negative length", LE(INT32_MIN) + "abc"},
    BadCase{"huge length", LE(INT32_MAX) + "abc"},
    BadCase{"one byte too many", LE(4) + "abc"}));

// The good side of "one byte too many": three bytes promised, three there.
TEST_F(PackedStringTest, LengthThatFitsExactlyIsRead)
{
    CString value;
    EXPECT_EQ(ReadError(LE(3) + "abc", &value), "");
    EXPECT_EQ(value, "abc");
}

}  // namespace
