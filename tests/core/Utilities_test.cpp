/*
 * These tests pin down the text helpers for wildcard matching, number parsing, mask checks,
 * filtering and path shortening. The larger ones are tables: each row goes as a parameter to one
 * TEST_P body, and a stream operator makes the row readable in test names and failures. The
 * helpers are called with plain arguments, except that StripPrefix also depends on the global
 * g_programFolder, which its fixture replaces and restores.
 */
#include "core/Utilities.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <string>

namespace {

struct MatchCase {
    const char* text;
    const char* pattern;
    BOOL expected;
};

// Test names stay printable: bytes outside ASCII are shown as \xNN.
std::string Printable(const char* text)
{
    std::string r;
    for (const char* p = text; *p; ++p) {
        // Where char is signed, a byte such as 0xC0 is negative and would print as FFFFFFC0. Going
        // through unsigned char gives \xC0.
        unsigned char ch = static_cast<unsigned char>(*p);
        if (ch >= 0x20 && ch < 0x7F) {
            r += char(ch);
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", ch);
            r += hex;
        }
    }
    return r;
}

// GoogleTest finds this operator by argument lookup and uses it to print the parameter, so it has
// to stay in the same namespace as MatchCase.
std::ostream& operator<<(std::ostream& os, const MatchCase& c)
{
    return os << '"' << Printable(c.text) << "\" ~ \"" << Printable(c.pattern) << '"';
}

class WildcardMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WildcardMatchTest, Matches)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(WildcardMatch(c.text, c.pattern), c.expected) << '"' << c.text << "\" ~ \"" << c.pattern << '"';
}

// A pattern must cover the whole text, case is ignored and "*" may stand for nothing. In "abab"
// against "*ab", the first "ab" leaves two characters over, so the matcher has to go back and let
// the star take them.
INSTANTIATE_TEST_SUITE_P(Cases, WildcardMatchTest, ::testing::Values(
    MatchCase{"Joe", "joe", 1},
    MatchCase{"joe", "j*", 1},
    MatchCase{"joe", "*e", 1},
    MatchCase{"joe", "o*", 0},
    MatchCase{"joe", "jo", 0},
    MatchCase{"jo", "joe", 0},
    MatchCase{"", "*", 1},
    MatchCase{"", "", 1},
    MatchCase{"x", "", 0},
    MatchCase{"", "a*", 0},
    // A later occurrence of a literal piece must be reachable.
    MatchCase{"abab", "*ab", 1},
    MatchCase{"abxb", "a*b", 1},
    MatchCase{"x.example.net.example.net", "*.example.net", 1},
    MatchCase{"x.example.net.example.org", "*.example.net", 0},
    MatchCase{"Nick!User@Host.Example.NET", "nick!*@*.example.net", 1},
    MatchCase{"nick!user@host", "*!*@*", 1},
    MatchCase{"nick@host", "*!*@*", 0},
    MatchCase{"aXbXc", "a**c", 1},
    MatchCase{"abc", "a*b*c*", 1},
    MatchCase{"abcd", "a*b*c", 0},
    // "?" is an ordinary character.
    MatchCase{"a?c", "a?c", 1},
    MatchCase{"abc", "a?c", 0},
    // Code page 1252 letters above 0x7F fold too: À/à, Ö/ö, Š/š, Ÿ/ÿ.
    MatchCase{"\xC0nne", "\xE0*", 1},
    MatchCase{"J\xD6RG", "j\xF6rg", 1},
    MatchCase{"\x8A" "ek", "\x9A" "EK", 1},
    MatchCase{"\xFF", "\x9F", 1},
    // Non-letters do not fold onto each other.
    MatchCase{"\xD7", "\xF7", 0}));

TEST(WildcardMatch, ManyStarsStayFast)
{
    // Exponential backtracking would never finish on this input.
    std::string text(5000, 'a');
    // Without a "b" in the text every way of placing the stars fails, which is the worst case for
    // backtracking. The second check adds the "b" and must match, so a matcher that simply gives
    // up on long input fails too.
    EXPECT_EQ(WildcardMatch(CString(text), "*a*a*a*a*a*a*a*a*a*a*b"), 0);
    EXPECT_EQ(WildcardMatch(CString(text + "b"), "*a*a*a*a*a*a*a*a*a*a*b"), 1);
}

TEST(WildcardMatch, APartEndsWhereItsViewEnds)
{
    // The bytes after the part must not take part in the match.
    const std::string_view line = "nick!user@host";
    EXPECT_EQ(WildcardMatchPart(line.substr(0, 4), "n*k"), 1);
    EXPECT_EQ(WildcardMatchPart(line.substr(0, 4), "*r"), 0);
    // Reading on past the four characters of "nick" would find "!user@host" and wrongly match.
    EXPECT_EQ(WildcardMatchPart(line.substr(0, 4), "nick!*"), 0);
    EXPECT_EQ(WildcardMatchPart(line.substr(5, 4), "USER"), 1);
    // The line has 14 characters, so this view is empty but still valid; a start beyond 14 would
    // throw.
    EXPECT_EQ(WildcardMatchPart(line.substr(14), "*"), 1);
    EXPECT_EQ(WildcardMatchPart(line.substr(14), ""), 1);
    EXPECT_EQ(WildcardMatchPart(line.substr(14), "?"), 0);
}

struct IntCase {
    const char* text;
    int expected;
};

std::ostream& operator<<(std::ostream& os, const IntCase& c)
{
    return os << '"' << c.text << '"';
}

class ParseIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseIntTest, Parses)
{
    EXPECT_EQ(ParseInt(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Malformed or overflowing text gives -1, but an empty text or a lone "-" gives 0. One trailing
// space is accepted, two are not. Leading zeros do not count towards overflow, so the number of
// digits alone cannot decide it. The lowest int is written as a subtraction because 2147483648
// does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(Cases, ParseIntTest, ::testing::Values(
    IntCase{"42", 42},
    IntCase{"42 ", 42},
    IntCase{"42  ", -1},
    IntCase{" 42", -1},
    IntCase{"4 2", -1},
    IntCase{"-7", -7},
    IntCase{"7-", -1},
    IntCase{"+7", -1},
    IntCase{"--7", -1},
    IntCase{"", 0},
    IntCase{"-", 0},
    IntCase{"0", 0},
    IntCase{"007", 7},
    IntCase{"12a", -1},
    IntCase{"2147483647", 2147483647},
    IntCase{"-2147483648", -2147483647 - 1},
    IntCase{"2147483648", -1},
    IntCase{"-2147483649", -1},
    IntCase{"4294967296", -1},
    IntCase{"99999999999999999999999999999999999999999999", -1},
    IntCase{"-99999999999999999999999999999999999999999999", -1},
    IntCase{"00000000000000000000000000000000000000000012", 12}));

TEST(IsValidMask, RequiresBangBeforeAt)
{
    EXPECT_EQ(IsValidMask("nick!user@host"), 1);
    EXPECT_EQ(IsValidMask("*!*@*"), 1);
    // Both separators are present, but in the wrong order, so looking for each one separately
    // would not be enough.
    EXPECT_EQ(IsValidMask("nick@user!host"), 0);
    EXPECT_EQ(IsValidMask("nick!user"), 0);
    EXPECT_EQ(IsValidMask("user@host"), 0);
    EXPECT_EQ(IsValidMask(""), 0);
}

TEST(KeepAlphanumerics, KeepsOnlyAsciiLettersAndDigits)
{
    // The byte 0xC0 is a letter in code page 1252 and is dropped all the same, while the "x" after
    // it stays.
    EXPECT_EQ(KeepAlphanumerics("#Chan-nel_42 \xC0x!"), "Channel42x");
    EXPECT_EQ(KeepAlphanumerics(""), "");
}

class StripPrefixTest : public ::testing::Test {
protected:
    // The folder is a global shared with the other tests in the program, so the old value is kept
    // and put back in TearDown, which runs even after a failed check.
    void SetUp() override { m_saved = g_programFolder; g_programFolder = "/opt/Kestrin Home\\"; }
    void TearDown() override { g_programFolder = m_saved; }
    CString m_saved;
};

TEST_F(StripPrefixTest, StripsFolderAndKeepsCase)
{
    EXPECT_EQ(StripPrefix("/opt/Kestrin Home\\Plugins\\Fractal.so"), "Plugins\\Fractal.so");
    // The comparison ignores case and treats both slashes as equal, yet the part returned keeps
    // its own spelling and slashes.
    EXPECT_EQ(StripPrefix("/OPT/kestrin home/Schemes/Blue.Scheme"), "Schemes/Blue.Scheme");
    EXPECT_EQ(StripPrefix("/opt/Other\\Fractal.so"), "/opt/Other\\Fractal.so");
    EXPECT_EQ(StripPrefix("/opt/Kestrin Home"), "/opt/Kestrin Home");
    // The separator at the end of the folder is part of the prefix, so a sibling folder whose name
    // merely starts the same is left alone.
    EXPECT_EQ(StripPrefix("/opt/Kestrin HomeX\\a"), "/opt/Kestrin HomeX\\a");
}

}  // namespace
