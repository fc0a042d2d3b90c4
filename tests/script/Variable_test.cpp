/*
 * Checks a script value made of typed components: how its type is derived from a variable name,
 * how it is copied and compared, and how it is stored in a module file. The storage cases compare
 * exact bytes, send a value of every kind through Write and Read, and then feed Read damaged input
 * through ThrownBy. A value is stored as a component count followed by a kind number and the data
 * of each component.
 */
#include "script/Variable.h"

#include "base/File.h"
#include "support/HeadlessBoxes.h"
#include "support/MemoryFile.h"
#include "ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads into a fresh variable and returns the error text. When nothing is thrown it returns a
// marker that equals none of the expected errors, so a read that wrongly succeeds fails the
// comparison.
CString ThrownBy(const std::string& bytes)
{
    MemoryFile file(bytes);
    CVariable v;
    try {
        v.Read(file);
    } catch (const CString& message) {
        return message;
    }
    return "<nothing thrown>";
}

TEST(Variable, DefaultIsTypedAndEmpty)
{
    CVariable v;
    EXPECT_FALSE(v.IsText());
    EXPECT_EQ(v.GetCount(), 0);
    EXPECT_EQ(v.GetTypeString(), "");
}

TEST(Variable, SetTypeReadsLeadingTypeLetters)
{
    // Letters are read up to the first capital or the end of the name, with "a" and the letter
    // after it forming one array type. "asafNames" gives "as" and "af" and stops at N. An empty
    // name is accepted, but "Name" is not, as its capital comes before any type letter.
    const struct { const char* name; const char* type; const char* error; } cases[] = {
        {"", "", nullptr},
        {"sSysServer", "s", nullptr},
        {"iSysHandled", "i", nullptr},
        {"aiCounts", "ai", nullptr},
        {"sisPair", "sis", nullptr},
        {"asafNames", "asaf", nullptr},
        {"fCallback", "f", nullptr},
        {"s", "s", nullptr},
        {"isx", "is", "Invalid type in variable name; expecting i,f,s, or a."},
        {"sxName", "s", "Invalid type in variable name; expecting i,f,s, or a."},
        {"Name", "", "Invalid type in variable name; expecting i,f,s, or a."},
        {"abc", "", "Invalid type in variable name; expecting i,f,or s after a."},
        {"sa", "s", "Invalid type in variable name; expecting i,f,or s after a."},
    };
    for (const auto& c : cases) {
        CVariable v;
        CString thrown;
        try {
            v.SetType(c.name);
        } catch (const CString& message) {
            thrown = message;
        }
        // Checked after an exception too: components read before the bad letter stay, so "isx"
        // leaves "is" and "sa" leaves "s".
        EXPECT_EQ(v.GetTypeString(), c.type) << c.name;
        EXPECT_EQ(thrown, c.error ? c.error : "") << c.name;
    }
}

TEST(Variable, CopiesAreDeep)
{
    CVariable a;
    a.SetType("asList");
    a.GetComponent(0).strs.Add("x");
    CVariable b = a;
    b.GetComponent(0).strs.Add("y");
    EXPECT_EQ(a.GetComponent(0).strs.GetCount(), 1);
    EXPECT_EQ(b.GetComponent(0).strs.GetCount(), 2);
    // Appending a variable to itself must take only the components it had before the call: one
    // "as" becomes two.
    a.Append(a);
    EXPECT_EQ(a.GetTypeString(), "asas");
}

TEST(Variable, AReadOfTheWrongKindIsABugAndGivesNothing)
{
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    CVariable v;
    v.AddInteger(5);
    // The component is an integer, so asking for a string reports the mistake in a box and returns
    // an empty string instead of a converted "5".
    EXPECT_EQ(v.GetString(), "");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(std::string(boxes.Shown()[0].text.c_str()).find("Variable 211"), std::string::npos);
}

TEST(Variable, ArrayEqualityIsContainment)
{
    VariableComponent x, xy;
    x.kind = xy.kind = kindStringArray;
    x.strs.Add("x");
    xy.strs.Add("x");
    xy.strs.Add("y");
    // The comparison has a direction: the only element of x is found in xy, but the "y" of xy is
    // missing from x.
    EXPECT_TRUE(x.Equals(xy));
    EXPECT_FALSE(xy.Equals(x));

    VariableComponent s, i;
    s.kind = kindString;
    i.kind = kindInteger;
    // Components of different kinds are unequal, even with nothing assigned to either.
    EXPECT_FALSE(s.Equals(i));
    s.str = "Abc";
    VariableComponent t = s;
    t.str = "abc";
    EXPECT_FALSE(s.Equals(t));
}

TEST(Variable, WritesTheModuleFileForm)
{
    CVariable v;
    v.AddString("ab");
    VariableComponent nums;
    nums.kind = kindIntegerArray;
    nums.nums.Add(1);
    nums.nums.Add(2);
    v.AddComponent();
    // Assigning the whole component brings its kind along with its elements.
    v.GetComponent(1) = nums;
    MemoryFile file;
    v.Write(file);
    // Two components: kind 0 with length 2 and the text "ab", then kind 4 with 2 elements, 1 and
    // 2.
    EXPECT_EQ(file.Bytes(), Words({2, 0, 2}) + "ab" + Words({4, 2, 1, 2}));
}

TEST(Variable, RoundTripsEveryKind)
{
    CVariable v;
    // Nine letters make six components, s, i, f, as, ai and af, which is why the indexes below run
    // from 0 to 5. An empty string inside an array, a negative number and the largest 32-bit
    // integer are among the values.
    v.SetType("sifasaiaf");
    v.GetComponent(0).str = "text";
    v.GetComponent(1).num = -7;
    v.GetComponent(2).func = "OnJoin";
    v.GetComponent(3).strs.Add("");
    v.GetComponent(3).strs.Add("two words");
    v.GetComponent(4).nums.Add(2147483647);
    v.GetComponent(5).funcs.Add("F");
    MemoryFile file;
    v.Write(file);
    MemoryFile in(file.Bytes());
    CVariable back;
    back.Read(in);
    ASSERT_EQ(back.GetTypeString(), "sifasaiaf");
    for (int i = 0; i < v.GetCount(); ++i)
        EXPECT_TRUE(back.GetComponent(i).Equals(v.GetComponent(i))) << i;
    // The reader must stop exactly at the end; leftover bytes would be taken for the start of
    // whatever is stored next.
    EXPECT_EQ(in.GetPosition(), in.GetLength());
}

TEST(Variable, CorruptOrShortFilesThrowAndAllocateNothingHuge)
{
    const char* eof = "Unexpected end of file when loading a module.";
    const char* corrupt = "Loading module file failed because it is corrupt (not a valid module file).";
    // Counts and lengths have to be checked against the bytes left before memory is reserved. An
    // array count of 0x40000000 times four bytes is 2 to the power 32, which wraps to 0 in 32-bit
    // arithmetic and would look harmless. In the last entry a valid integer comes first, so the
    // bad kind -1 is met only at the second component.
    const struct { std::string bytes; const char* error; } cases[] = {
        {"", eof},
        {Words({1, 0}) + std::string("\x05\x00", 2), eof},          // ends inside a length
        {Words({1, 0, 10}) + "abc", eof},                           // ends inside a string
        {Words({1, 0, -1}), eof},                                   // negative length
        {Words({1, 0, 0x7FFFFFFF}) + "abc", eof},                   // length beyond the file
        {Words({-3}), eof},                                         // negative count
        {Words({0x7FFFFFFF, 1, 5}), eof},                           // count beyond the file
        {Words({1, 4, 0x40000000, 1}), eof},                        // array count beyond the file
        {Words({1, 3, 0x20000000}), eof},
        {Words({1, 6, 0}), corrupt},                                // no such kind
        {Words({2, 1, 5, -1, 0}), corrupt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThrownBy(c.bytes), c.error);
}

}  // namespace
