/*
 * Splits CTCP text into its type word and arguments, and tells private targets from channels.
 */
#include "core/CTCPText.h"

#include "core/IRCMessage.h"

void SplitCTCP(const CString& text, CString& type, CString& args)
{
    std::string_view body = text.view().substr(1);
    if (!body.empty() && body.back() == '\x01')
        body.remove_suffix(1);
    // Only the first blank divides: "PING 12 34" gives "PING" and "12 34".
    const std::size_t blank = body.find(' ');
    if (blank == std::string_view::npos) {
        type = CString(body);
        args.Empty();
    } else {
        type = CString(body.substr(0, blank));
        args = CString(body.substr(blank + 1));
    }
}

bool IsPrivateCTCPTarget(const CString& target)
{
    return !target.IsEmpty() && !IsChannelChar(target.c_str()[0]);
}
