// The lines of a chat or telnet stream, as reads deliver them.
#include "dcc/DCCChatLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The reads go one after another into the same splitter; lines and reply are the total after the
// last of them.
struct LinesCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> lines;
    std::string reply;
};

TEST(DCCChatLinesTest, LineEndsAndTelnetRequests)
{
    // Kept as strings so that they can be joined with "+". Requests are refused in kind: WILL is
    // answered with DONT and DO with WONT, each followed by the same option byte.
    const std::string IAC = "\xff", WILL = "\xfb", DO = "\xfd", WONT = "\xfc", DONT = "\xfe", SB = "\xfa";
    // What a "\n" does depends on the byte before it. After a lone "\r" or "\n" it adds no line,
    // but after a complete "\r\n" it ends an empty one: "a\r\n\nb\n" gives "a", "" and "b". The
    // cases split over two reads show that this is remembered between calls.
    const LinesCase cases[] = {
        {"cr lf", {"hi\r\nthere\r\n"}, {"hi", "there"}, ""},
        {"lf", {"a\nb\n"}, {"a", "b"}, ""},
        {"cr", {"a\rb\r"}, {"a", "b"}, ""},
        {"lf lf ends one line", {"a\n\nb\n"}, {"a", "b"}, ""},
        {"cr cr ends two", {"a\r\rb\r"}, {"a", "", "b"}, ""},
        {"cr and lf in two reads", {"a\r", "\nb\n"}, {"a", "b"}, ""},
        {"lf and lf in two reads", {"a\n", "\nb\n"}, {"a", "b"}, ""},
        {"cr lf lf", {"a\r\n\nb\n"}, {"a", "", "b"}, ""},
        {"cr lf and lf in two reads", {"a\r\n", "\nb\n"}, {"a", "", "b"}, ""},
        {"a leading lf", {"\nhi\n"}, {"hi"}, ""},
        {"a line in pieces", {"hel", "lo wor", "ld\n"}, {"hello world"}, ""},
        {"no end yet", {"waiting"}, {}, ""},
        {"will echo", {IAC + WILL + "\x01" + "login: \r\n"}, {"login: "}, IAC + DONT + "\x01"},
        {"do terminal type", {"x" + IAC + DO + "\x18" + "y\n"}, {"xy"}, IAC + WONT + "\x18"},
        {"a request in two reads", {IAC + WILL, "\x03" "ok\n"}, {"ok"}, IAC + DONT + "\x03"},
        {"other commands stay", {IAC + SB + "\x18" + "z\n"}, {IAC + SB + "\x18" + "z"}, ""},
        // The IAC left after a refused request was read already: a later read does not make it
        // the start of another request.
        {"a read after a refusal", {IAC + IAC + DO + "\x01", WILL + "\x03\n"}, {IAC + WILL + "\x03"},
         IAC + WONT + "\x01"},
        {"requests back to back", {IAC + WILL + "\x01" + IAC + WILL + "\x03" + IAC + DO + "\x1f" + "\n"}, {""},
         IAC + DONT + "\x01" + IAC + DONT + "\x03" + IAC + WONT + "\x1f"},
    };
    for (const LinesCase& c : cases) {
        // A new splitter for each case, since a half-read line or a pending line end would carry
        // over into the next.
        DCCChatLines splitter;
        std::vector<CString> lines;
        std::string reply;
        for (const std::string& read : c.reads)
            EXPECT_TRUE(splitter.Add(read, lines, reply)) << c.name;
        std::vector<std::string> got;
        for (const CString& line : lines)
            got.push_back(line.str());
        // Lines are compared as raw bytes, because telnet commands that are not answered stay in
        // the text.
        EXPECT_EQ(got, c.lines) << c.name;
        EXPECT_EQ(reply, c.reply) << c.name;
    }
}

TEST(DCCChatLinesTest, AFullBufferWithoutALineEndIsRefused)
{
    DCCChatLines splitter;
    std::vector<CString> lines;
    std::string reply;
    EXPECT_TRUE(splitter.Add(std::string(DCCChatLines::Capacity - 1, 'x'), lines, reply));
    EXPECT_EQ(splitter.Room(), 1);
    // One place is left for two bytes and neither ends the line, so Add returns false and delivers
    // no line.
    EXPECT_FALSE(splitter.Add("yz", lines, reply));
    EXPECT_TRUE(lines.empty());

    // A full buffer that ends a line is fine, and makes room again.
    DCCChatLines ending;
    // Exactly Capacity bytes, the last one a line end. The check for one line below relies on the
    // first half having left the shared vector empty.
    EXPECT_TRUE(ending.Add(std::string(DCCChatLines::Capacity - 1, 'x') + "\n", lines, reply));
    ASSERT_EQ(lines.size(), 1u);
    // The line end takes up room in the buffer but is not part of the line, hence one less than
    // Capacity.
    EXPECT_EQ(lines[0].GetLength(), DCCChatLines::Capacity - 1);
    EXPECT_EQ(ending.Room(), DCCChatLines::Capacity);
}

}  // namespace
