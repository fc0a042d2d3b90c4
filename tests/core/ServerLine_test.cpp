/*
 * Feeds raw texts to MakeServerLine and compares the returned bytes and the reported cut reason
 * with a table. A text loses one trailing line end, stops at the first CR, LF or NUL left inside
 * it, is held to 510 bytes and then gets CR LF, which makes 512 at most. A text with nothing
 * before its first break gives an empty result without CR LF. FlattenReplyText is tested apart: it
 * replaces breaks instead of cutting there.
 */
#include "core/ServerLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LineCase {
    std::string given;
    std::string wire;
    ServerLineCut cut;
};

class ServerLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ServerLineTest, BecomesOneProtocolLine)
{
    const LineCase& c = GetParam();
    ServerLineCut cut = ServerLineCut::none;
    // The length is passed along because one case holds a NUL, where a plain C string would end.
    const CString wire = MakeServerLine(CString(c.given.data(), int(c.given.size())), &cut);
    EXPECT_EQ(wire.str(), c.wire);
    EXPECT_EQ(cut, c.cut);
}

const std::string Long(std::size_t n, char ch = 'x')
{
    return std::string(n, ch);
}

// With 508 letters and a three-byte character, byte 510 falls inside the character, so all of it
// goes and 508 remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerLineTest,
    ::testing::Values(LineCase{"PRIVMSG #k :hi", "PRIVMSG #k :hi\r\n", ServerLineCut::none},
                      LineCase{"PRIVMSG #k :hi\r\n", "PRIVMSG #k :hi\r\n", ServerLineCut::none},
                      LineCase{"PRIVMSG #k :hi\n", "PRIVMSG #k :hi\r\n", ServerLineCut::none},
                      // A received lone CR echoed back must not start a second command.
                      LineCase{"PRIVMSG #k :a\rQUIT :bye", "PRIVMSG #k :a\r\n", ServerLineCut::lineBreak},
                      LineCase{"PRIVMSG #k :a\r\nQUIT\r\n", "PRIVMSG #k :a\r\n", ServerLineCut::lineBreak},
                      LineCase{"PRIVMSG #k :a\nQUIT", "PRIVMSG #k :a\r\n", ServerLineCut::lineBreak},
                      LineCase{std::string("PRIVMSG #k :a\0QUIT", 18), "PRIVMSG #k :a\r\n", ServerLineCut::lineBreak},
                      LineCase{Long(510), Long(510) + "\r\n", ServerLineCut::none},
                      LineCase{Long(511), Long(510) + "\r\n", ServerLineCut::length},
                      LineCase{Long(600) + "\r\n", Long(510) + "\r\n", ServerLineCut::length},
                      // A cut never splits a UTF-8 character; code page 1252 bytes are cut where the limit falls.
                      LineCase{Long(507) + "\xE2\x82\xAC", Long(507) + "\xE2\x82\xAC\r\n", ServerLineCut::none},
                      LineCase{Long(508) + "\xE2\x82\xAC", Long(508) + "\r\n", ServerLineCut::length},
                      LineCase{Long(509) + "\xE2\x82\xAC", Long(509) + "\r\n", ServerLineCut::length},
                      LineCase{Long(509) + "\xC3\xA9", Long(509) + "\r\n", ServerLineCut::length},
                      LineCase{Long(509) + "\xE9\xE9", Long(509) + "\xE9\r\n", ServerLineCut::length},
                      LineCase{"", "", ServerLineCut::none},
                      LineCase{"\r\nQUIT", "", ServerLineCut::lineBreak}));

TEST(ServerLine, RepeatedTextLosesItsLineBreaks)
{
    // CR, LF and NUL become one space apiece, so the six bytes stay six.
    EXPECT_EQ(FlattenReplyText(CString("a\r\nb\0c", 6)).str(), "a  b c");
    EXPECT_EQ(FlattenReplyText("plain").str(), "plain");
}

}  // namespace
