// Typed text on its way to a channel or a user, as the PRIVMSG (or NOTICE) lines that carry it
// whole. The server relays each line to the others with our prefix put before it and cuts what
// goes past 512 bytes, so a long text is split, at a blank where one is near the end, into lines
// that arrive whole.
#pragma once

#include "base/String.h"

#include <vector>

struct MessageLine {
    CString line;  // the protocol line, without CR LF
    CString text;  // the part of the text it carries
};

// The longest prefix the server may put before a line it relays from us (":nick!~user@host "),
// counting the longest host a server gives out.
int OwnRelayPrefixLength();

// The lines for text to target. With a CTCP word each line is that request ("\x01" "ACTION
// ...\x01"). A line break in the text starts a new line (no text may start a second command).
// Empty when the command and target leave no room for text at all: the caller says so.
std::vector<MessageLine> MessageLines(const char* command, const CString& target, const CString& text,
                                      const char* ctcpWord = nullptr, int prefixLength = OwnRelayPrefixLength());
