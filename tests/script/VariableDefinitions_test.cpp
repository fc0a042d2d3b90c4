/*
 * Checks the table that gives script variables an id, a type, an access level and a value, both
 * while it is edited in memory and when it is stored in a module file. The file cases build their
 * bytes by hand with Words and Packed, pass them to Read through ThrownByRead and compare the
 * thrown text, an empty text meaning success. Two layouts are covered: one with a value for every
 * variable, and one where some variables come without a value. A refused read must leave the table
 * as it was before the call.
 */
#include "script/VariableDefinitions.h"

#include "script/Interpreter.h"

#include "support/HeadlessBoxes.h"
#include "support/MemoryFile.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

namespace {

// Expected both for a table cut short and for a count of -1 or 2000000000, which the bytes that
// follow cannot back up.
const char* const kEndOfFile = "Unexpected end of file when loading a module.";

// Turns the outcome of a read into text that can be compared. The table belongs to the caller, who
// can then look at what the read left in it. Only a thrown CString is caught; an exception of
// another type goes on to the test framework.
CString ThrownByRead(const std::string& bytes, bool version10, VariableDefinitions& table)
{
    MemoryFile file(bytes);
    try {
        table.Read(file, version10);
    } catch (const CString& message) {
        return message;
    }
    return "";
}

// Stored form of a string: a 32-bit length, then the characters with no terminator. Packed("x") is
// therefore the number 1 followed by one byte.
std::string Packed(const char* text)
{
    std::string s = Words({int32_t(strlen(text))});
    return s + text;
}

TEST(VariableDefinitions, AddTypesTheValueFromTheName)
{
    VariableDefinitions table;
    table.Add("aiList", 7);
    ASSERT_EQ(table.GetCount(), 1);
    CVariable* value = nullptr;
    int access = -1;
    ASSERT_TRUE(table.GetById(7, &value, &access));
    EXPECT_EQ(value->GetTypeString(), "ai");
    // The name's leading "ai" makes one integer array component, which starts without elements.
    EXPECT_EQ(value->GetComponent(0).nums.GetCount(), 0);
    EXPECT_EQ(access, 1);
    EXPECT_EQ(table.GetIdByName("aiList"), 7);
    // Lookup by name is case-sensitive, and 0 is the answer for a name that is not there.
    EXPECT_EQ(table.GetIdByName("ailist"), 0);
    EXPECT_FALSE(table.GetById(8, &value, &access));
}

// The type is taken from the name's leading letters, and "Name" starts with a capital, so there is
// none. The count must still be 0 after the exception, so no untyped entry may stay behind.
TEST(VariableDefinitions, ABadTypeThrowsAndAddsNothing)
{
    VariableDefinitions table;
    CString thrown;
    try {
        table.Add("Name", 1);
    } catch (const CString& message) {
        thrown = message;
    }
    EXPECT_EQ(thrown, "Invalid type in variable name; expecting i,f,s, or a.");
    EXPECT_EQ(table.GetCount(), 0);
}

TEST(VariableDefinitions, RemovingOneKeepsTheOthersIdsAndValues)
{
    VariableDefinitions table;
    table.Add("sA", 1);
    table.Add("sB", 2);
    table.Add("sC", 3);
    CVariable* b = nullptr;
    int access = 0;
    ASSERT_TRUE(table.GetById(2, &b, &access));
    b->GetComponent(0).str = "bee";
    table.Add("sD", 4);  // a later Add must not move what GetById handed out
    EXPECT_EQ(b->GetString(), "bee");
    table.Remove("sA");
    CVariable* value = nullptr;
    // The value is fetched again by its id, because Remove shifts the positions: sB moves from 1
    // to 0 and sC from 2 to 1, while their ids stay 2 and 3.
    ASSERT_TRUE(table.GetById(2, &value, &access));
    EXPECT_EQ(value->GetString(), "bee");
    EXPECT_TRUE(table.GetById(3, &value, &access));
    EXPECT_FALSE(table.GetById(1, &value, &access));
    EXPECT_EQ(table.FindName("sC"), 1);
}

TEST(VariableDefinitions, UnknownNamesAreBugReportsAndChangeNothing)
{
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    boxes.ExpectBox(IDOK);
    VariableDefinitions table;
    table.Add("sA", 1);
    MemoryFile out;
    // Writing clears the changed flag, so if it were set at the end, the failed Remove or
    // SetAccess would have done it.
    table.Write(out);
    // Differs from "sA" only in case and still counts as unknown. This call and the SetAccess
    // below account for one box each.
    table.Remove("sa");
    table.SetAccess("sZ", 0);
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.GetAccess(0), 1);
    EXPECT_FALSE(table.IsChanged());
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST(VariableDefinitions, FillListShowsTheAccessWhenAsked)
{
    HeadlessBoxes boxes;
    CWinApp app("Kestrin");
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, nullptr, "page", WS_POPUP, RECT{0, 0, 200, 200}, nullptr, 0));
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 150, 150}, &page, 1));
    // Must be gone after the first FillList, which replaces the contents of the list instead of
    // adding to them. The second call shows the same for the lines of the first.
    list.AddString("stale");
    VariableDefinitions table;
    table.Add("sName", 1);
    table.Add("iRead", 2);
    table.Add("iAny", 3);
    table.SetAccess("iRead", 0);
    table.SetAccess("iAny", 2);
    // Joins the lines in list order with a bar after each, so one comparison covers text, order
    // and number of lines.
    auto lines = [&] {
        std::string text;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString line;
            list.GetText(i, line);
            text += line.c_str();
            text += "|";
        }
        return text;
    };
    table.FillList(list, true);
    EXPECT_EQ(lines(), "sName [ModW]|iRead [Read]|iAny [AnyW]|");
    table.FillList(list, false);
    EXPECT_EQ(lines(), "sName|iRead|iAny|");
}

TEST(VariableDefinitions, WritesFormatOneZeroAndReadsItBack)
{
    VariableDefinitions table;
    table.Add("sNameP", 4);
    table.Add("iCount", 9);
    table.SetAccess("iCount", 2);
    CVariable* v = nullptr;
    int access = 0;
    table.GetById(4, &v, &access);
    v->GetComponent(0).str = "x";
    table.GetById(9, &v, &access);
    v->GetComponent(0).num = 5;
    MemoryFile out;
    table.Write(out);
    EXPECT_FALSE(table.IsChanged());
    // The leading 2 is the number of variables. The first has id 4, access 1, its name, then one
    // component of kind 0 whose text has length 1. The second has id 9, access 2, its name, then
    // one component of kind 1 holding 5.
    const std::string expected = Words({2, 4, 1}) + Packed("sNameP") + Words({1, 0}) + Packed("x") +
                                 Words({9, 2}) + Packed("iCount") + Words({1, 1, 5});
    EXPECT_EQ(out.Bytes(), expected);

    VariableDefinitions back;
    EXPECT_EQ(ThrownByRead(out.Bytes(), true, back), "");
    EXPECT_FALSE(back.IsChanged());
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetAccess(1), 2);
    back.GetById(4, &v, &access);
    EXPECT_EQ(v->GetString(), "x");
    back.GetById(9, &v, &access);
    EXPECT_EQ(v->GetInteger(), 5);
}

TEST(VariableDefinitions, FormatOneOneStoresOnlyPersistentValues)
{
    // Here iCount ends after its name, with no component count behind it. The reader must still
    // give it the type from its name and the value 0. Read with the other flag, these bytes would
    // run out where iCount's value should be.
    const std::string bytes = Words({2, 4, 1}) + Packed("sNameP") + Words({1, 0}) + Packed("x") +
                              Words({9, 1}) + Packed("iCount");
    VariableDefinitions table;
    EXPECT_EQ(ThrownByRead(bytes, false, table), "");
    CVariable* v = nullptr;
    int access = 0;
    ASSERT_TRUE(table.GetById(4, &v, &access));
    EXPECT_EQ(v->GetString(), "x");
    ASSERT_TRUE(table.GetById(9, &v, &access));
    EXPECT_EQ(v->GetTypeString(), "i");
    EXPECT_EQ(v->GetInteger(), 0);
}

TEST(VariableDefinitions, DamagedTablesAreRefusedAndTheOldOneKept)
{
    const std::string good = Words({1, 4, 1}) + Packed("sNameP") + Words({1, 0}) + Packed("x");
    // Each entry pairs a layout with the error it must give. Access 7 is refused, while 0, 1 and 2
    // are in use in the tests above. The iCount entry stores the integers 5 and 6, so its type is
    // "ii" instead of "i"; the asListP entry stores no component at all, so its type is empty.
    const struct { std::string bytes; bool version10; const char* error; } cases[] = {
        {Words({-1}), true, kEndOfFile},
        {Words({2000000000}), true, kEndOfFile},
        {Words({1, 4, 7}) + Packed("sNameP") + Words({1, 0}) + Packed("x"), true,
         "Loading module file failed because it is corrupt (not a valid module file)."},
        {Words({1, 4, 1}) + Packed("Name"), false, "Invalid type in variable name; expecting i,f,s, or a."},
        // A stored value must be of its name's type: a script reads it as that.
        {Words({1, 4, 1}) + Packed("Name") + Words({1, 0}) + Packed("x"), true,
         "Invalid type in variable name; expecting i,f,s, or a."},
        {Words({1, 4, 1}) + Packed("sNameP") + Words({1, 1, 5}), false,
         "Loading module file failed because it is corrupt (the variable sNameP holds a value of type \"i\")."},
        {Words({1, 4, 1}) + Packed("iCount") + Words({2, 1, 5, 1, 6}), true,
         "Loading module file failed because it is corrupt (the variable iCount holds a value of type \"ii\")."},
        {Words({1, 4, 1}) + Packed("asListP") + Words({0}), true,
         "Loading module file failed because it is corrupt (the variable asListP holds a value of type \"\")."},
    };
    for (const auto& c : cases) {
        VariableDefinitions table;
        table.Add("iKept", 1);
        EXPECT_EQ(ThrownByRead(c.bytes, c.version10, table), c.error);
        EXPECT_EQ(table.GetCount(), 1);
        EXPECT_EQ(table.GetName(0), "iKept");
    }
    // Nor more than a script could make: an array one element over, a string one byte over.
    std::string array = Words({1, 4, 1}) + Packed("aiList") + Words({1, 4, Interpreter::kMaxElements + 1});
    // All the promised bytes are supplied, four per integer, so the refusal comes from the size
    // limit and not from running out of data.
    array.append(std::size_t(Interpreter::kMaxElements + 1) * 4, '\0');
    std::string text = Words({1, 4, 1}) + Packed("sText") + Words({1, 0, Interpreter::kMaxString + 1});
    text.append(std::size_t(Interpreter::kMaxString + 1), 'x');
    for (const std::string* bytes : {&array, &text}) {
        VariableDefinitions table;
        const CString expected = "Loading module file failed because it is corrupt (the variable " +
                                 CString(bytes == &array ? "aiList" : "sText") + " holds more than a script may make";
        // Only the start of the message is compared, up to the length of the expected text; what
        // follows it is left open.
        EXPECT_EQ(ThrownByRead(*bytes, true, table).Left(expected.GetLength()), expected);
        EXPECT_EQ(table.GetCount(), 0);
    }
    // The most a script may make loads.
    array = Words({1, 4, 1}) + Packed("aiList") + Words({1, 4, Interpreter::kMaxElements});
    array.append(std::size_t(Interpreter::kMaxElements) * 4, '\0');
    VariableDefinitions full;
    EXPECT_EQ(ThrownByRead(array, true, full), "");

    // A cut anywhere inside a good table.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        VariableDefinitions table;
        EXPECT_EQ(ThrownByRead(good.substr(0, cut), true, table), kEndOfFile) << cut;
    }
}

}  // namespace
