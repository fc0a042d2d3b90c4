// The lines of a DCC chat or telnet stream. Bytes collect in a 2048-byte buffer; a carriage
// return or a line feed ends a line, and one line feed right after a line end is dropped (so CR
// LF, LF and CR each end one line, LF LF only one), wherever the reads cut the stream. A telnet
// server's WILL and DO are refused (DONT, WONT) and taken out of the text; other commands stay. A full buffer without a
// line end means the peer speaks something else.
#pragma once

#include "base/String.h"

#include <string>
#include <string_view>
#include <vector>

class DCCChatLines {
public:
    static constexpr int Capacity = 2048;

    // How many bytes the next read may bring.
    int Room() const { return Capacity - int(m_buffer.size()); }

    // Takes bytes that arrived (at most Room()); complete lines are added to lines and the
    // telnet answers to reply. FALSE when the buffer is full and holds no line end.
    bool Add(std::string_view data, std::vector<CString>& lines, std::string& reply);

private:
    std::string m_buffer;
    // The last byte taken ended a line: a line feed now is its second half. At the start too.
    bool m_afterLineEnd = true;
    // The bytes before this have been read; a telnet request cut short waits here.
    std::size_t m_scanned = 0;
};
