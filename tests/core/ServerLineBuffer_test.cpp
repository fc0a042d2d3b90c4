/*
 * Checks how bytes read from a connection become separate lines. The caller asks Room for the free
 * space, copies bytes to Space and reports them with Received, which appends the completed lines;
 * Finish hands over what is left when the connection closes. The helper below drives that sequence
 * for the tests.
 */
#include "core/ServerLineBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Feeds the reads one after another (each split further when the buffer has less room), then
// ends the connection; gives the lines and how many overlong lines began to be skipped.
std::vector<std::string> Cut(const std::vector<std::string>& reads, int* skipped = nullptr, bool finish = true)
{
    ServerLineBuffer buffer;
    std::vector<CString> lines;
    int skips = 0;
    for (const std::string& read : reads) {
        for (std::size_t at = 0; at < read.size();) {
            // No more than Room may be copied at once, so a long read goes in as several pieces
            // and the buffer is asked again after each.
            const std::size_t count = std::min<std::size_t>(std::size_t(buffer.Room()), read.size() - at);
            std::memcpy(buffer.Space(), read.data() + at, count);
            skips += buffer.Received(int(count), lines) ? 1 : 0;
            at += count;
        }
    }
    if (finish) buffer.Finish(lines);
    if (skipped) *skipped = skips;
    std::vector<std::string> out;
    for (const CString& line : lines) out.push_back(line.str());
    return out;
}

using Lines = std::vector<std::string>;

TEST(ServerLineBuffer, CutsAtLineFeedsAndDropsTheCarriageReturnBeforeThem)
{
    EXPECT_EQ(Cut({"A\r\nB\n"}), (Lines{"A", "B"}));
    EXPECT_EQ(Cut({"A\r", "\nB\r\n"}), (Lines{"A", "B"}));
    EXPECT_EQ(Cut({"one\rtwo\r\n"}), (Lines{"one\rtwo"}));
    // Empty lines are dropped, whichever way they end.
    EXPECT_EQ(Cut({"\r\n\n\r\nA\n"}), (Lines{"A"}));
}

TEST(ServerLineBuffer, AZeroByteEndsTheText)
{
    // The length is given because a string built from the literal alone would stop at the zero
    // byte.
    EXPECT_EQ(Cut({std::string("cut\0here\r\nnext\n", 15)}), (Lines{"cut", "next"}));
    EXPECT_EQ(Cut({std::string("\0all gone\n", 10)}), (Lines{}));
}

TEST(ServerLineBuffer, KeepsAnUnfinishedLineUntilItsEndOrTheClose)
{
    EXPECT_EQ(Cut({"par", "tial"}, nullptr, false), (Lines{}));
    EXPECT_EQ(Cut({"par", "tial\n"}, nullptr, false), (Lines{"partial"}));
    // At the close a trailing carriage return is dropped although no line feed followed it.
    EXPECT_EQ(Cut({"A\nERROR :bye\r"}), (Lines{"A", "ERROR :bye"}));
}

TEST(ServerLineBuffer, TheLongestLineArrivesWhole)
{
    const std::string longest(ServerLineBuffer::LongestLine, 'x');
    int skipped = 0;
    EXPECT_EQ(Cut({longest + "\n", "after\n"}, &skipped), (Lines{longest, "after"}));
    EXPECT_EQ(skipped, 0);
}

TEST(ServerLineBuffer, ALongerLineIsSkippedOnceItsMarkInItsPlaceAndTheNextOnesArrive)
{
    const std::string mark = ServerLineBuffer::SkippedMark;
    int skipped = 0;
    // The 30000 characters arrive in several pieces, yet they give one mark and one reported skip.
    EXPECT_EQ(Cut({"before\n" + std::string(30000, 'y') + "\r\nafter\r\n"}, &skipped), (Lines{"before", mark, "after"}));
    EXPECT_EQ(skipped, 1);
    // Cut off by the close while skipping: nothing of it arrives.
    EXPECT_EQ(Cut({"before\n" + std::string(9000, 'z')}, &skipped), (Lines{"before", mark}));
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(Cut({std::string(8192, 'w') + "\n" + std::string(8192, 'v') + "\nlast\n"}, &skipped), (Lines{mark, mark, "last"}));
    EXPECT_EQ(skipped, 2);
}

}  // namespace
