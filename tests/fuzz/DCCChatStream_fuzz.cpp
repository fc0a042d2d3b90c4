// Label: dcc
// What a DCC chat or telnet peer sends, in pieces as reads deliver them, through the chat's line
// splitter. Nothing may crash or grow without bound; no line holds a line end; every telnet
// answer is a whole refusal (IAC, DONT or WONT, option); and a stream cut differently gives the
// same lines and answers.
//
// Input: first byte: the size of the first piece less one; second: the size of the others less
// one. The rest is the stream.
#include "dcc/DCCChatLines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Feeds the stream in pieces; false when the splitter refused it (a full buffer).
bool Split(std::string_view stream, std::size_t first, std::size_t others, std::vector<CString>& lines,
           std::string& reply)
{
    DCCChatLines splitter;
    std::size_t at = 0;
    std::size_t piece = first;
    while (at < stream.size()) {
        if (splitter.Room() <= 0)
            std::abort();
        const std::size_t take = std::min({piece, stream.size() - at, std::size_t(splitter.Room())});
        if (!splitter.Add(stream.substr(at, take), lines, reply))
            return false;
        if (splitter.Room() > DCCChatLines::Capacity || splitter.Room() < 0)
            std::abort();
        at += take;
        piece = others;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);
    std::vector<CString> lines, whole;
    std::string reply, wholeReply;
    const bool fits = Split(stream, std::size_t(data[0]) + 1, std::size_t(data[1]) + 1, lines, reply);
    for (const CString& line : lines) {
        if (line.Find('\r') >= 0 || line.Find('\n') >= 0 || line.GetLength() >= DCCChatLines::Capacity)
            std::abort();
    }
    if (reply.size() % 3 != 0)
        std::abort();
    for (std::size_t i = 0; i < reply.size(); i += 3) {
        const auto command = static_cast<unsigned char>(reply[i + 1]);
        if (static_cast<unsigned char>(reply[i]) != 255 || (command != 254 && command != 252))
            std::abort();
    }
    // Read at once (as far as the buffer goes), the stream gives the same lines.
    const bool wholeFits = Split(stream, DCCChatLines::Capacity, DCCChatLines::Capacity, whole, wholeReply);
    if (fits != wholeFits || (fits && (whole != lines || wholeReply != reply)))
        std::abort();
    return 0;
}
