// Typed text split into lines the server relays whole.
#include "core/MessageLines.h"

#include "base/Utf8.h"
#include "core/GlobalState.h"
#include "core/ServerLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kPrefix = 80;  // what the server puts before a relayed line, in these tests

std::vector<std::string> Lines(const std::vector<MessageLine>& lines)
{
    std::vector<std::string> out;
    for (const MessageLine& l : lines)
        out.push_back(l.line.str());
    return out;
}

// Words of text, in a sentence long enough to need splitting.
std::string Words(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " w" : "w") + std::to_string(i);
    return text;
}

TEST(MessageLines, AShortTextIsOneLine)
{
    EXPECT_EQ(Lines(MessageLines("PRIVMSG", "bob", "hi there", nullptr, kPrefix)),
              std::vector<std::string>{"PRIVMSG bob :hi there"});
    // The literal is split after \x01 because a hex escape takes in as many hex digits as follow:
    // "\x01ACTION" would begin with \x01AC and not with the byte 1 and the letter A. With an empty
    // text, no blank follows ACTION.
    EXPECT_EQ(Lines(MessageLines("PRIVMSG", "bob", "waves", "ACTION", kPrefix)),
              std::vector<std::string>{"PRIVMSG bob :\x01" "ACTION waves\x01"});
    EXPECT_EQ(Lines(MessageLines("PRIVMSG", "bob", "", "ACTION", kPrefix)),
              std::vector<std::string>{"PRIVMSG bob :\x01" "ACTION\x01"});
}

struct SplitCase {
    const char* name;
    std::string text;
    const char* ctcp;
};

class MessageLinesSplit : public ::testing::TestWithParam<SplitCase> {};

// Every line fits once the server's prefix is before it, and the pieces give the text back.
TEST_P(MessageLinesSplit, EveryLineArrivesWholeAndNothingIsLost)
{
    const SplitCase& c = GetParam();
    const std::vector<MessageLine> lines = MessageLines("PRIVMSG", "#kestrin", c.text.c_str(), c.ctcp, kPrefix);
    // A case that fitted into one line would pass the checks below without testing any splitting.
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const MessageLine& l : lines) {
        EXPECT_LE(kPrefix + l.line.GetLength(), MaxServerLine) << l.line.str();
        EXPECT_NE(l.text.GetLength(), 0);
        const std::string head = std::string("PRIVMSG #kestrin :") + (c.ctcp ? std::string("\x01") + c.ctcp + " " : "");
        EXPECT_EQ(l.line.str(), head + l.text.str() + (c.ctcp ? "\x01" : ""));
        // Whole characters are asked for when the input was valid UTF-8 to begin with.
        if (IsValidUtf8(c.text))
            EXPECT_TRUE(IsValidUtf8(l.text.view())) << "no character split: " << l.text.str();
        joined += l.text.str();
    }
    std::string expected = c.text;
    std::string collapsed;  // a text split at a blank loses that blank only
    for (const MessageLine& l : lines)
        collapsed += (collapsed.empty() ? "" : " ") + l.text.str();
    // A text with blanks is cut at them and each cut drops one, so joining with a blank gives it
    // back. A text without blanks is cut inside the run and loses nothing, so its pieces are
    // simply put together.
    if (c.text.find(' ') != std::string::npos)
        EXPECT_EQ(collapsed, expected);
    else
        EXPECT_EQ(joined, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageLinesSplit,
    ::testing::Values(SplitCase{"words", Words(120), nullptr},
                      SplitCase{"one_long_word", std::string(900, 'x'), nullptr},
                      SplitCase{"euro_signs", [] {
                                    // 300 signs of three bytes make 900. The room for a piece is
                                    // 510 - 80 - 18 = 412 bytes, which holds 137 signs and one
                                    // byte over, so a cut by bytes alone would split a character.
                                    std::string euros;
                                    for (int i = 0; i < 300; ++i)
                                        euros += "\xE2\x82\xAC";
                                    return euros;
                                }(), nullptr},
                      SplitCase{"action", Words(120), "ACTION"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageLines, AWordIsNotCutWhenABlankIsNear)
{
    // 400 + 1 + 30 = 431 bytes do not fit into the 417 there are. The room ends among the b's, so
    // the cut moves back to the blank and the second word stays whole.
    const std::string text = std::string(400, 'a') + " " + std::string(30, 'b');
    const std::vector<MessageLine> lines = MessageLines("PRIVMSG", "bob", text.c_str(), nullptr, kPrefix);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text.str(), std::string(400, 'a'));
    EXPECT_EQ(lines[1].text.str(), std::string(30, 'b'));
}

TEST(MessageLines, APieceEndsBetweenCharacters)
{
    // 510 - 80 for the prefix - 13 for "PRIVMSG bob :" leaves 417 bytes: the euro sign would
    // take the 417th to 419th.
    const std::string euro = "\xE2\x82\xAC";
    const std::string text = std::string(416, 'a') + euro + "bc";
    const std::vector<MessageLine> lines = MessageLines("PRIVMSG", "bob", text.c_str(), nullptr, kPrefix);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text.str(), std::string(416, 'a'));
    EXPECT_EQ(lines[1].text.str(), euro + "bc");
    // Code page 1252 text is cut where the room ends.
    const std::string cp1252 = std::string(416, 'a') + "\xE9\xE9";
    EXPECT_EQ(MessageLines("PRIVMSG", "bob", cp1252.c_str(), nullptr, kPrefix)[0].text.str(), std::string(416, 'a') + "\xE9");
}

TEST(MessageLines, ALineBreakStartsANewLineInsteadOfACommand)
{
    // The \r\n counts as one break and leaves no empty line between "one" and the next piece. QUIT
    // ends up as text after the colon of a new PRIVMSG.
    EXPECT_EQ(Lines(MessageLines("PRIVMSG", "bob", "one\r\nQUIT :bye\nthree", nullptr, kPrefix)),
              (std::vector<std::string>{"PRIVMSG bob :one", "PRIVMSG bob :QUIT :bye", "PRIVMSG bob :three"}));
}

TEST(MessageLines, ATargetThatLeavesNoRoomIsRefused)
{
    // The target alone brings the line to 8 + 500 + 2 = 510 bytes, and the prefix comes on top.
    // The answer is an empty list, not a shortened target.
    EXPECT_TRUE(MessageLines("PRIVMSG", std::string(500, 'n').c_str(), "hi", nullptr, kPrefix).empty());
}

TEST(MessageLines, TheOwnPrefixCountsNickUserAndTheLongestHost)
{
    g_state.currentNick = "kestrin";
    g_state.userName = "kuser";
    // The fixed part is 17 characters and the host is reckoned at 63, which makes 80. The names
    // are global state and are emptied again for the tests that follow.
    EXPECT_EQ(OwnRelayPrefixLength(), int(std::string(":kestrin!~kuser@ ").size()) + 63);
    g_state.currentNick.Empty();
    g_state.userName.Empty();
}

}  // namespace
