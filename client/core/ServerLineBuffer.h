// The bytes received from the server, cut into lines: a line ends at a line feed, and a
// carriage return just before it belongs to the line end; any other carriage return is text.
// A zero byte ends a line's text. A line longer than the buffer holds is skipped up to its line
// feed, so that the lines after it still arrive; SkippedMark stands in its place among the lines.
#pragma once

#include "base/String.h"

#include <vector>

class ServerLineBuffer {
public:
    static constexpr int Size = 8192;
    // The longest line that arrives whole.
    static constexpr int LongestLine = Size - 1;

    // Where the next read goes, and how many bytes it may take (never 0).
    char* Space() { return m_bytes + m_fill; }
    int Room() const { return Size - m_fill; }

    // Stands among the lines where one too long was skipped, so that whoever tells of it does so
    // in order with the lines around it. No line holds a line feed.
    static constexpr const char* SkippedMark = "\n";

    // Takes `count` bytes just read into Space(), appending each line they complete to
    // `lines`. TRUE when a line too long for the buffer began to be skipped (and its mark was
    // appended).
    BOOL Received(int count, std::vector<CString>& lines);
    // The connection ended: an unfinished last line counts as a line.
    void Finish(std::vector<CString>& lines);

private:
    static void Add(const char* text, int length, std::vector<CString>& lines);

    char m_bytes[Size];
    int m_fill = 0;
    bool m_skipping = false;
};
