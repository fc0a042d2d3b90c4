/*
 * Pins down the string class by its results: clamped positions and counts, search and replace,
 * code page 1252 case rules, formatting, direct buffer access and comparison. Most tests build a
 * string, change it step by step and check it after a step, so later expectations depend on
 * earlier ones. Out-of-range arguments are expected to be clamped or to give an empty result
 * rather than fail. Text with a zero byte keeps its full length when stored with a count, but
 * compares only up to that byte.
 */
#include "base/Cp1252.h"
#include "base/String.h"

#include <gtest/gtest.h>

TEST(String, ExtractionClampsOutOfRangeCounts)
{
    // A negative start becomes 0 and the count is kept, so -5, 2 gives "ab" rather than nothing. A
    // count past the end is cut to what remains, and a start at or beyond the length, 6, gives an
    // empty string.
    const CString s("abcdef");
    struct Case { int first, count; const char* want; } cases[] = {
        {0, 3, "abc"}, {2, 100, "cdef"}, {-5, 2, "ab"}, {6, 1, ""}, {10, 2, ""}, {3, -1, ""}, {3, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.Mid(c.first, c.count), c.want) << c.first << "," << c.count;
    EXPECT_EQ(s.Mid(4), "ef");
    EXPECT_EQ(s.Mid(-1), "abcdef");
    EXPECT_EQ(s.Left(-2), "");
    EXPECT_EQ(s.Left(99), "abcdef");
    EXPECT_EQ(s.Right(2), "ef");
    EXPECT_EQ(s.Right(99), "abcdef");
    EXPECT_EQ(s.Right(-1), "");
    EXPECT_EQ(s.GetAt(99), '\0');
}

TEST(String, DeleteAndInsertClamp)
{
    CString s("hello world");
    // Deleting past the end stops at the end, leaving "hello"; a start of -3 then counts as 0 and
    // takes the "h". Below, inserting at 100 appends and inserting at -1 goes to the front.
    s.Delete(5, 100);
    EXPECT_EQ(s, "hello");
    s.Delete(-3, 1);
    EXPECT_EQ(s, "ello");
    s.Insert(100, "!");
    s.Insert(-1, 'H');
    EXPECT_EQ(s, "Hello!");
}

TEST(String, SearchAndReplace)
{
    CString s("a:b:c");
    EXPECT_EQ(s.Find(':'), 1);
    EXPECT_EQ(s.Find(':', 2), 3);
    EXPECT_EQ(s.Find(':', 50), -1);
    EXPECT_EQ(s.Find("b:"), 2);
    EXPECT_EQ(s.Find(""), 0);
    EXPECT_EQ(s.ReverseFind(':'), 3);
    // The answer is the earliest position in the string, not that of the first character in the
    // set: "b" at 2 wins over "c" at 4.
    EXPECT_EQ(s.FindOneOf("cb"), 2);
    // Replacements are not searched again, or a colon replaced by two would never finish. An empty
    // search text, below, replaces nothing, although Find places it at 0.
    EXPECT_EQ(s.Replace(":", "::"), 2);
    EXPECT_EQ(s, "a::b::c");
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Remove(':'), 4);
    EXPECT_EQ(s, "abc");
}

TEST(String, CaseFoldingCoversCodePage1252)
{
    CString s("abc\xE9\xFF\x9A\xF7\xDF");  // é ÿ š ÷ ß
    s.MakeUpper();
    // Most accented letters differ from their capitals by 0x20, but FF goes to 9F and 9A to 8A. F7
    // is a sign and DF has no capital in the code page, so both stay.
    EXPECT_EQ(s, "ABC\xC9\x9F\x8A\xF7\xDF");
    EXPECT_EQ(CString("J\xD6RG").CompareNoCase("j\xF6rg"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_TRUE(IsCharAlpha('\xE9'));
    EXPECT_FALSE(IsCharAlpha('\xD7'));  // ×
    EXPECT_TRUE(IsCharAlphaNumeric('7'));
}

TEST(String, FormatTakesCStringArguments)
{
    CString name("world"), s;
    // The CString goes to %s as an object, without a cast, next to plain numbers.
    s.Format("%s %i %08i %x %c", name, 42, 7, 255, 'z');
    EXPECT_EQ(s, "world 42 00000007 ff z");
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
    CString big;
    big.Format("%s", CString('x', 5000));
    EXPECT_EQ(big.GetLength(), 5000);
    // Lengths on both sides of 512, where a formatting buffer of that size would run out once the
    // terminator is counted. The check on the last two characters shows that no tail was lost.
    for (int length : {510, 511, 512, 513}) {
        big.Format("%s!", CString('y', length - 1));
        EXPECT_EQ(big.GetLength(), length);
        EXPECT_EQ(big.Right(2), "y!");
    }
}

TEST(String, TrimAndSpans)
{
    CString s("  \tword \r\n");
    s.TrimLeft();
    s.TrimRight();
    EXPECT_EQ(s, "word");
    CString t("xxabxx");
    t.TrimLeft('x');
    t.TrimRight("x");
    EXPECT_EQ(t, "ab");
    EXPECT_EQ(CString("123abc").SpanIncluding("0123456789"), "123");
    EXPECT_EQ(CString("abc,def").SpanExcluding(","), "abc");
    EXPECT_EQ(CString("abc").SpanExcluding(","), "abc");
}

TEST(String, BufferAccess)
{
    CString s;
    char* p = s.GetBuffer(10);
    // A buffer asked for 10 characters also has room for the terminator, hence 11. ReleaseBuffer
    // without a count then takes the length from the terminator.
    std::snprintf(p, 11, "%s", "hi");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "hi");
    EXPECT_EQ(s.GetLength(), 2);
    p = s.GetBufferSetLength(3);
    p[2] = '!';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s.GetAt(2), '!');
}

TEST(String, StringTableLookup)
{
    CString s("old");
    // The table is a lookup function that returns null for an unknown id; a failed load then
    // empties the string instead of keeping the earlier text.
    RegisterStringTable([](UINT id) -> const char* { return id == 104 ? "Windows sockets initialization failed." : nullptr; });
    EXPECT_TRUE(s.LoadString(104));
    EXPECT_EQ(s, "Windows sockets initialization failed.");
    EXPECT_FALSE(s.LoadString(5));
    EXPECT_TRUE(s.IsEmpty());
    // The registration is shared beyond this test, so it is taken back before other tests run.
    RegisterStringTable(nullptr);
}

TEST(String, EmbeddedBytesAndComparisons)
{
    CString a("b"), b("a");
    EXPECT_TRUE(b < a);
    EXPECT_TRUE(a != b);
    EXPECT_EQ(a + b + 'c' + "d", "bacd");
    // The cast makes the argument a text pointer, so that the constructor taking text is chosen.
    CString n(static_cast<const char*>(nullptr));
    EXPECT_TRUE(n.IsEmpty());
    CString part("abc", 2);
    EXPECT_EQ(part, "ab");
}

TEST(String, EqualityWithTextAgreesWithCompare)
{
    // Text compares up to its first 0, on both sides, and null reads as empty.
    const std::string embedded("AB\0C", 4);
    // The embedded string holds 4 bytes but reads as "AB" here, so it equals "AB" and neither
    // "ABC" nor "A".
    const struct { CString s; const char* text; bool equal; } cases[] = {
        {CString("JOIN"), "JOIN", true},
        {CString("JOIN"), "JOINS", false},
        {CString("JOINS"), "JOIN", false},
        {CString("JOIN"), "join", false},
        {CString("JOIN"), "JOIM", false},
        {CString(""), "", true},
        {CString(""), nullptr, true},
        {CString("x"), nullptr, false},
        {CString(embedded), "AB", true},
        {CString(embedded), "ABC", false},
        {CString(embedded), "A", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // Both operand orders and both operators are checked against Compare, so none of them can
        // drift from the others.
        EXPECT_EQ(c.s.Compare(c.text) == 0, c.equal);
        EXPECT_EQ(c.s == c.text, c.equal);
        EXPECT_EQ(c.text == c.s, c.equal);
        EXPECT_EQ(c.s != c.text, !c.equal);
        EXPECT_EQ(c.text != c.s, !c.equal);
    }
}

TEST(String, SetStringTakesACountedPart)
{
    CString s("old text");
    s.SetString("abcdef", 3);
    EXPECT_EQ(s, "abc");
    // The count decides, not the zero byte, so all 3 bytes are stored. Counts of 0 and below give
    // an empty string.
    s.SetString("a\0b", 3);
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s.GetAt(2), 'b');
    s.SetString("abc", 0);
    EXPECT_TRUE(s.IsEmpty());
    s.SetString("abc", -2);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(String, MakeUpperLeavesTheNeighboursOfTheLettersAlone)
{
    // The characters just outside each letter range catch a bound that is off by one: "@" and "["
    // around A to Z, "`" and "{" around a to z, and DF just before E0.
    CString s("@AZ[`az{\x7F\x80\xDF\xE0\xFE\xFF");
    s.MakeUpper();
    EXPECT_EQ(s, "@AZ[`AZ{\x7F\x80\xDF\xC0\xDE\x9F");
}
