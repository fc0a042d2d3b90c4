/*
 * Cuts CTCP text into type and arguments without copying, and offers small tests on targets and
 * words.
 */
#include "irc/CTCPText.h"

#include "irc/IRCMessage.h"

CTCPView ViewCTCP(const CString& text)
{
    // substr(1) would throw on empty text, so that case starts at 0 and gives two empty views.
    std::string_view body = text.view().substr(text.IsEmpty() ? 0 : 1);
    if (!body.empty() && body.back() == '\x01')
        body.remove_suffix(1);
    const std::size_t blank = body.find(' ');
    if (blank == std::string_view::npos)
        return {body, {}};
    // Only the first blank splits: "\x01PING 1 2\x01" gives "PING" and "1 2".
    return {body.substr(0, blank), body.substr(blank + 1)};
}

void SplitCTCP(const CString& text, CString& type, CString& args)
{
    const CTCPView view = ViewCTCP(text);
    type = CString(view.type);
    args = CString(view.args);
}

bool IsPrivateCTCPTarget(const CString& target)
{
    return !target.IsEmpty() && !IsChannelChar(target.c_str()[0]);
}

bool EqualsWordNoCase(std::string_view text, std::string_view word)
{
    // Equal lengths let the loop index word by text's size.
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char a = text[i], b = word[i];
        if (a >= 'a' && a <= 'z')
            a = char(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z')
            b = char(b - 'a' + 'A');
        if (a != b)
            return false;
    }
    return true;
}
