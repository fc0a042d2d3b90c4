// The shape of every line on its way to the server: one protocol command,
// never more, within the protocol's 512 bytes.
#pragma once

#include "base/String.h"

// What MakeServerLine had to leave out.
enum class ServerLineCut {
    none,
    lineBreak,  // text after a CR, LF or NUL inside the line
    length,     // bytes beyond MaxServerLine
};

// The most a line may hold before its CR LF.
constexpr int MaxServerLine = 510;

// The line as it is written to the socket: cut at its first CR, LF or NUL (a
// line end of its own is dropped the same way, so no text can start a second
// command), at most MaxServerLine bytes, then CR LF. Empty when nothing is
// left to send. cut, when given, says what was dropped besides a line end.
CString MakeServerLine(const CString& line, ServerLineCut* cut = nullptr);

// Text from others that a reply repeats: every CR, LF and NUL becomes a blank.
CString FlattenReplyText(const CString& text);
