// Reading the services bots' answers: their own layouts, older layouts and hostile texts.
#include "irc/ServicesReplies.h"

#include <gtest/gtest.h>

#include <string>

using namespace ServicesReplies;

// Plain has to take out bold, underline, reverse, italic, the plain code and colours. A colour
// code goes together with its numbers, so "\x03" with "04,01" leaves nothing in front of "#chan".
TEST(ServicesRepliesTest, PlainDropsEveryFormattingCodeAndKeepsTheText)
{
    // The literal is split after \x03 because a hex escape takes in all the hex digits that follow
    // it; written in one piece, "04" would become part of the escape.
    EXPECT_EQ(Plain("\x02#chan\x02 is the founder of \x1F\x03" "04,01#chan\x0F."), CString("#chan is the founder of #chan."));
    EXPECT_EQ(Plain("\x16reversed\x1D italic"), CString("reversed italic"));
    EXPECT_EQ(Plain(""), CString(""));
    // A colour code's number is its own; digits after two belong to the text.
    EXPECT_EQ(Plain("\x03" "123 apples"), CString("3 apples"));
}

TEST(ServicesRepliesTest, InfoFieldReadsBothLayoutsByTrimmedKey)
{
    struct Case {
        const char* text;
        bool read;
        const char* key;
        const char* value;
    } cases[] = {
        {"Founder    : alice", true, "Founder", "alice"},
        {"        Founder: alice", true, "Founder", "alice"},
        {"Mode Lock  : +nt-s", true, "Mode Lock", "+nt-s"},
        {"     Registered: Dec 13 13:00:00 2026 UTC (5 seconds ago)", true, "Registered",
         "Dec 13 13:00:00 2026 UTC (5 seconds ago)"},
        {"URL        : http://example.test/a:b", true, "URL", "http://example.test/a:b"},
        {"    Description:", true, "Description", ""},
        {"no colon at all", false, "", ""},
        {": value without a key", false, "", ""},
        {"    : blanks only before it", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        CString key, value;
        EXPECT_EQ(InfoField(c.text, key, value), c.read) << c.text;
        // After a failed read the test says nothing about key and value, so a caller should look
        // at them only when InfoField returned true.
        if (!c.read) continue;
        EXPECT_EQ(key, CString(c.key)) << c.text;
        EXPECT_EQ(value, CString(c.value)) << c.text;
    }
    // A line as long as a server line reads without trouble.
    CString key, value;
    const std::string longValue(500, 'x');
    EXPECT_TRUE(InfoField(CString(("Description: " + longValue).c_str()), key, value));
    EXPECT_EQ(value.GetLength(), 500);
}

// Each text goes through both readers, so an ACC answer must stay unknown to StatusLevel and the
// other way round. AccLevel finds the number with the channel before or after the word ACC, and 12
// is no level. Both a refusal and "no access" read as 0, which is different from kUnknownLevel.
TEST(ServicesRepliesTest, AccessLevelsFromAccAndStatusAnswers)
{
    struct Case {
        const char* text;
        int acc;
        int status;
    } cases[] = {
        {"#chan ACC alice 5", 5, kUnknownLevel},
        {"ACC #chan alice -1", -1, kUnknownLevel},
        {"ACC #chan alice 3  ", 3, kUnknownLevel},
        {"ACC #chan alice 12", kUnknownLevel, kUnknownLevel},
        {"ACC", kUnknownLevel, kUnknownLevel},
        {"", kUnknownLevel, kUnknownLevel},
        {"alice is the founder of #chan.", kUnknownLevel, 5},
        {"alice matches access entry alice, which has privilege SOP.", kUnknownLevel, 2},
        {"alice matches access entry *!*@h, which has privilege AOP.", kUnknownLevel, 1},
        {"alice has no access in #chan.", kUnknownLevel, 0},
        {"Access denied.", kUnknownLevel, 0},
        {"Channel #chan isn't registered.", kUnknownLevel, kUnknownLevel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccLevel(c.text), c.acc) << c.text;
        EXPECT_EQ(StatusLevel(c.text), c.status) << c.text;
    }
    EXPECT_TRUE(IsUnknownCommand("Unknown command ACC. \"/msg ChanServ HELP\" for help."));
    EXPECT_FALSE(IsUnknownCommand("ACC #chan alice 0"));
}

// A number outside the known levels gives a null pointer and no text, so the result needs a check
// before it is used as a string. Levels 4 and 5 share one text.
TEST(ServicesRepliesTest, LevelTextsAndNoneOutsideThem)
{
    EXPECT_STREQ(LevelText(-1), "AKICKed");
    EXPECT_STREQ(LevelText(0), "Normal");
    EXPECT_STREQ(LevelText(3), "(no ID)");
    EXPECT_STREQ(LevelText(4), "Founder,ID");
    EXPECT_STREQ(LevelText(5), "Founder,ID");
    EXPECT_EQ(LevelText(6), nullptr);
    EXPECT_EQ(LevelText(kUnknownLevel), nullptr);
}

// An entry needs a number in front, with or without a dot, and a word after it. That word becomes
// the key and what follows becomes rest without its leading blanks, so "7" alone and the column
// titles are not entries.
TEST(ServicesRepliesTest, ListEntriesReadByColumn)
{
    struct Case {
        const char* text;
        bool read;
        const char* key;
        const char* rest;
    } cases[] = {
        {"  1     bob", true, "bob", ""},
        {"  2     *!*@bad.host  flooding", true, "*!*@bad.host", "flooding"},
        {"3 carol (carol@somewhere.test)", true, "carol", "(carol@somewhere.test)"},
        {"12. dave", true, "dave", ""},
        {"  Number  Mask", false, "", ""},
        {"AOP list for #chan:", false, "", ""},
        {"7", false, "", ""},
        {"7     ", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        CString key, rest;
        EXPECT_EQ(ListEntry(c.text, key, rest), c.read) << c.text;
        if (!c.read) continue;
        EXPECT_EQ(key, CString(c.key)) << c.text;
        EXPECT_EQ(rest, CString(c.rest)) << c.text;
    }
}
