#include "irc/IRCAddress.h"

#include "core/Utilities.h"

void IRCAddress::Parse(const CString& prefix)
{
    // The fields are cut straight from the prefix: one of our own is copied first.
    if (&prefix == &nick || &prefix == &user || &prefix == &host) {
        const CString copy(prefix);
        Parse(copy);
        return;
    }
    const int bang = prefix.Find('!');
    const int at = prefix.Find('@');
    if (bang < 0 || at < 0) {
        nick = prefix;
        user.Empty();
        if (prefix.Find('.') >= 0)
            host = "<server>";
        else
            host.Empty();
        return;
    }
    const char* text = prefix.c_str();
    nick.SetString(text, bang);
    host.SetString(text + at + 1, prefix.GetLength() - at - 1);
    // The text comes from servers and from what users type ("a@b!c",
    // "a!b!c@d"): an "@" before the "!" leaves no user part, and odd shapes
    // are kept as they are rather than reported.
    if (at > bang)
        user.SetString(text + bang + 1, at - bang - 1);
    else
        user.Empty();
}

CString IRCAddress::Format() const
{
    CString text;
    text.GetBuffer(nick.GetLength() + user.GetLength() + host.GetLength() + 2);
    text.ReleaseBuffer(0);
    text += nick;
    text += '!';
    text += user;
    text += '@';
    text += host;
    return text;
}

BOOL IRCAddress::MatchesMask(const CString& text) const
{
    // Split at the first "!" and the last "@"; a missing mark leaves its parts empty.
    const int bang = text.Find('!');
    const int at = text.ReverseFind('@');
    const bool hasHost = at >= 0 && at > bang;
    const int nickEnd = bang >= 0 ? bang : (hasHost ? at : text.GetLength());
    // The pieces are read in place: this runs for every sender filter a line meets.
    const std::string_view t = text.view();
    const std::string_view textNick = t.substr(0, std::size_t(nickEnd));
    const std::string_view textUser = bang >= 0 && hasHost ? t.substr(std::size_t(bang + 1), std::size_t(at - bang - 1))
                                                           : std::string_view();
    const std::string_view textHost = hasHost ? t.substr(std::size_t(at + 1)) : std::string_view();
    return WildcardMatchPart(textNick, nick.view()) && WildcardMatchPart(textHost, host.view()) &&
           WildcardMatchPart(textUser, user.view());
}

BOOL IRCAddress::IsNumericHost() const
{
    bool digit = false;
    for (char ch : host.view()) {
        if (ch >= '0' && ch <= '9')
            digit = true;
        else if (ch != '.' && ch != '*')
            return FALSE;
    }
    return digit;
}

IRCAddress IRCAddress::AnyNickMask() const
{
    IRCAddress mask = *this;
    mask.nick = CString('*');
    return mask;
}

IRCAddress IRCAddress::AnyUserMask() const
{
    IRCAddress mask = *this;
    mask.user = CString('*');
    return mask;
}

IRCAddress IRCAddress::MakeHostMask() const
{
    IRCAddress mask = *this;
    const int lastDot = host.ReverseFind('.');
    if (IsNumericHost()) {
        if (lastDot >= 0)
            mask.host = host.Left(lastDot) + ".*";
        return mask;
    }
    if (lastDot < 0)
        return mask;
    const CString head = host.Left(lastDot);
    const int headDot = head.ReverseFind('.');
    if (headDot < 0)
        return mask;
    // *. followed by the last two labels.
    mask.host = "*" + host.Mid(headDot);
    return mask;
}
