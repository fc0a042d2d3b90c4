#include "core/MessageLines.h"

#include "base/Utf8.h"
#include "core/GlobalState.h"
#include "core/ServerLine.h"

#include <string_view>

namespace {

// Servers give out host names of at most 63 characters.
constexpr int kLongestHost = 63;

// Where to end a piece of at most room bytes of rest: after the last blank in its second half,
// else at the last character boundary (a room too small for even one character cuts it).
std::size_t PieceEnd(std::string_view rest, std::size_t room)
{
    if (rest.size() <= room)
        return rest.size();
    const std::size_t blank = rest.rfind(' ', room);
    if (blank != std::string_view::npos && blank >= room / 2)
        return blank;
    const std::size_t end = Utf8Prefix(rest, room);
    return end > 0 ? end : room;
}

}  // namespace

int OwnRelayPrefixLength()
{
    // ":" nick "!~" user "@" host " "
    return 1 + g_state.currentNick.GetLength() + 2 + g_state.userName.GetLength() + 1 + kLongestHost + 1;
}

std::vector<MessageLine> MessageLines(const char* command, const CString& target, const CString& text,
                                      const char* ctcpWord, int prefixLength)
{
    CString head;
    head.Format("%s %s :", command, target);
    CString tail;
    if (ctcpWord) {
        head += '\x01';
        head += ctcpWord;
        tail = "\x01";
    }
    const int room = MaxServerLine - prefixLength - head.GetLength() - tail.GetLength() - (ctcpWord ? 1 : 0);
    std::vector<MessageLine> lines;
    if (room < 1)
        return lines;
    auto add = [&](std::string_view piece) {
        MessageLine out;
        out.text = CString(piece.data(), int(piece.size()));
        out.line = head;
        if (ctcpWord && !piece.empty())
            out.line += ' ';
        out.line += out.text;
        out.line += tail;
        lines.push_back(std::move(out));
    };
    const std::string_view all = text.view();
    std::size_t at = 0;
    while (at < all.size()) {
        const std::size_t lineEnd = all.find_first_of(std::string_view("\r\n\0", 3), at);
        std::string_view rest = all.substr(at, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - at);
        at = lineEnd == std::string_view::npos ? all.size() : lineEnd + 1;
        while (!rest.empty()) {
            const std::size_t end = PieceEnd(rest, std::size_t(room));
            add(rest.substr(0, end));
            rest.remove_prefix(end);
            // The blank the text was split at belongs to neither piece.
            if (!rest.empty() && rest.front() == ' ')
                rest.remove_prefix(1);
        }
    }
    if (lines.empty())
        add({});
    return lines;
}
