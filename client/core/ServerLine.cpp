#include "core/ServerLine.h"

#include "base/Utf8.h"

#include <string_view>

CString MakeServerLine(const CString& line, ServerLineCut* cut)
{
    const std::string_view text = line.view();
    std::size_t end = text.find_first_of(std::string_view("\r\n\0", 3));
    ServerLineCut what = ServerLineCut::none;
    if (end == std::string_view::npos) {
        end = text.size();
    } else {
        // A single line end ("\n" or "\r\n") closing the line loses nothing.
        const std::string_view rest = text.substr(end);
        if (rest != "\n" && rest != "\r\n")
            what = ServerLineCut::lineBreak;
    }
    if (end > std::size_t(MaxServerLine)) {
        // Never half a character: the server would pass the broken bytes on.
        end = Utf8Prefix(text.substr(0, end), MaxServerLine);
        what = ServerLineCut::length;
    }
    if (cut)
        *cut = what;
    if (end == 0)
        return CString();
    std::string wire;
    wire.reserve(end + 2);
    wire.append(text.substr(0, end));
    wire += "\r\n";
    return CString(std::move(wire));
}

CString FlattenReplyText(const CString& text)
{
    std::string flat = text.str();
    for (char& ch : flat) {
        if (ch == '\r' || ch == '\n' || ch == '\0')
            ch = ' ';
    }
    return CString(std::move(flat));
}
